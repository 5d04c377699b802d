// The program on a real X server with a window manager, as a user's desktop runs it: the first
// start, and the end of a session (a log-off ends the X server, with or without a termination
// signal to the program), at the menu and in a game.
#include "TestSupport.h"
#include "TestXSession.h"
#include "U_Prefs.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {
bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

constexpr const char* kShutDownBanner = "\n\nStarting Shut Down Sequence\n";
constexpr const char* kDisplayLost = "The connection to the display was lost";
constexpr const char* kPrefsSaved = "Data Saved:  \"./ Data/Local/pref/Preferences[pref].pref\"";
// The end watch's lines: the shut-down cut short, and a request to end the program did not take.
constexpr const char* kWatchdogLine = "did not finish";
constexpr const char* kUntakenLine = "The request to end was";
// The time every end must take at most; CORVANE_X_END_LIMIT may give another, to watch a
// build that hangs for longer.
const double kEndLimitSeconds = [] {
    const char* given = std::getenv("CORVANE_X_END_LIMIT");
    return given != nullptr && std::atof(given) > 0 ? std::atof(given) : 10.0;
}();

// Where the program is when the session ends.
enum class Where {
    kMenu,
    kGame,
    kResetQuestion,  // the question whether to reset the high scores (Alt+click on the button)
    kFatalBox,       // a fatal report's box (a pack cut short, met as a game starts)
};

// How a session ends: where the program is, whether it is sent a termination signal, how the
// X server ends (0: it stays), how long before the server's end the signal comes (negative:
// after it), whether the server is frozen before the signal, and the exit code expected.
struct EndCase {
    const char* what;
    Where where;
    bool terminate;
    int serverSignal;
    int terminateLeadMs;
    bool freeze = false;
    int code = 0;
};

struct EndOutcome {
    bool reached = false;  // the program was where the case wants it before the end
    int status = -1;       // wait status; -1 when the program had not ended after the limit
    double seconds = 0;    // from the first of the events to the end of the last process
    double shutDownSeconds = -1;  // from the shut-down's first line to that end (the watchdog's part)
    size_t leftOver = 0;   // processes of the program still there at the limit
    size_t shutDowns = 0;  // shut-down sequences begun
    size_t preferencesWrites = 0;  // by the shut-down
    size_t watchdogLines = 0;      // the end watch's lines of either kind
    bool preferencesSaved = false;  // written by the shut-down, and readable
    std::string log, report;
};

// Starts a game from the menu: the one-player key, then player 1's ground fire (Left Alt),
// which picks the level, until inDone says the game is there.
bool StartAGame(TestXSession& inSession, bool (*inDone)(TestXSession&))
{
    if (!inSession.Key("1"))
        return false;
    for (int attempt = 0; attempt < 30; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (inDone(inSession))
            return true;
        inSession.Key("alt");
    }
    return false;
}

// Play has begun: the level's terrain loaded, and a moment more.
bool InPlay(TestXSession& inSession)
{
    if (inSession.Log().find("Loading Media Mask") == std::string::npos)
        return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    return inSession.ProgramRunning();
}

// A box is on the screen: its process (the program forks one for it) has run a moment.
bool BoxShown(TestXSession& inSession)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (!inSession.ProgramRunning())
            return false;
        if (inSession.ProgramProcesses() >= 2) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1000));
            return inSession.ProgramProcesses() >= 2;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool FatalBoxShown(TestXSession& inSession)
{
    return inSession.Log().find("\n\nFILE ERROR: ") != std::string::npos && BoxShown(inSession);
}

// Alt+click on the menu's high-scores button, with no window manager to take the click: the
// window stands centred on the screen, the button in the middle of the page 346 rows down.
bool AskToResetTheHighScores(TestXSession& inSession)
{
    std::string window;
    if (inSession.RunWithDisplay({"xdotool", "search", "--name", "^Corvane$"}, &window) != 0 || window.empty())
        return false;
    window = window.substr(0, window.find('\n'));
    inSession.RunWithDisplay({"xdotool", "mousemove", "--window", window, "320", "346"});
    inSession.KeyDown("Alt_L");
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    inSession.RunWithDisplay({"xdotool", "click", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    inSession.KeyUp("Alt_L");
    return BoxShown(inSession);
}

// A pack cut to half its length: its data is missing, which a fatal report says when a game
// needs it.
void CutAPackShort(TestXSession& inSession, const std::string& inPack)
{
    const std::string path = inSession.DataPath("Paks/" + inPack);
    const std::string whole = TestReadFile(path);
    std::filesystem::remove(path);
    TestWriteFile(path, whole.substr(0, whole.size() / 2));
}

EndOutcome RunEndCase(const EndCase& inCase)
{
    EndOutcome outcome;
    TestXSession::Options options;
    // Alt+click reaches the game only where no window manager takes it for itself.
    options.windowManager = inCase.where != Where::kResetQuestion;
    TestXSession session(options);
    if (inCase.where == Where::kFatalBox)
        CutAPackShort(session, "Corvane Arsenal.zip");
    bool reached = session.StartServer() && session.StartProgram() && session.WaitForMainMenu();
    if (reached && inCase.where == Where::kGame)
        reached = StartAGame(session, InPlay);
    if (reached && inCase.where == Where::kFatalBox)
        reached = StartAGame(session, FatalBoxShown);
    if (reached && inCase.where == Where::kResetQuestion)
        reached = AskToResetTheHighScores(session);
    if (!reached) {
        outcome.report = session.Report();
        return outcome;
    }
    outcome.reached = true;
    const auto start = std::chrono::steady_clock::now();
    const auto pause = std::chrono::milliseconds(std::abs(inCase.terminateLeadMs));
    if (inCase.freeze) {
        session.SignalServer(SIGSTOP);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    if (inCase.terminate && inCase.terminateLeadMs >= 0) {
        session.SignalProgram(SIGTERM);
        std::this_thread::sleep_for(pause);
    }
    if (inCase.serverSignal != 0)
        session.KillServer(inCase.serverSignal);
    if (inCase.terminate && inCase.terminateLeadMs < 0) {
        std::this_thread::sleep_for(pause);
        session.SignalProgram(SIGTERM);
    }
    const double lead = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double waited = 0;
    outcome.status =
        session.WaitForProgram(kEndLimitSeconds - lead, &waited, kShutDownBanner, &outcome.shutDownSeconds);
    if (inCase.freeze)
        session.SignalServer(SIGCONT);
    outcome.seconds = lead + waited;
    outcome.leftOver = session.LeftOverProcesses();
    outcome.log = session.Log();
    const size_t banner = outcome.log.find(kShutDownBanner);
    const std::string sequence = banner != std::string::npos ? outcome.log.substr(banner) : "";
    outcome.shutDowns = TestCountOf(outcome.log, kShutDownBanner);
    outcome.preferencesWrites = TestCountOf(sequence, kPrefsSaved);
    outcome.watchdogLines = TestCountOf(outcome.log, kWatchdogLine) + TestCountOf(outcome.log, kUntakenLine);
    const std::string stored = TestReadFile(session.PreferencesPath());
    auto prefs = std::make_unique<U_Prefs>();
    outcome.preferencesSaved =
        outcome.preferencesWrites > 0 &&
        U_Prefs_ReadRecord(reinterpret_cast<const uint8_t*>(stored.data()), stored.size(), *prefs) &&
        prefs->fBooleans[kU_Prefs_Bool_ConfigDialogShown] != 0;
    outcome.report = session.Report();
    return outcome;
}

std::string Describe(const EndOutcome& inOutcome)
{
    char text[240];
    if (inOutcome.status == -1)
        std::snprintf(text, sizeof(text), "still running after %.0f s", kEndLimitSeconds);
    else if (WIFSIGNALED(inOutcome.status))
        std::snprintf(text, sizeof(text), "killed by signal %d after %.2f s", WTERMSIG(inOutcome.status),
                      inOutcome.seconds);
    else
        std::snprintf(text, sizeof(text), "exit %d after %.2f s", WEXITSTATUS(inOutcome.status), inOutcome.seconds);
    char counts[200];
    std::snprintf(counts, sizeof(counts),
                  " (%.2f s of shut-down), %zu processes left, %zu shut-downs, %zu preferences writes, "
                  "%zu watch lines",
                  inOutcome.shutDownSeconds, inOutcome.leftOver, inOutcome.shutDowns, inOutcome.preferencesWrites,
                  inOutcome.watchdogLines);
    // Where the program met the loss of its display, for the record.
    const size_t banner = inOutcome.log.find(kShutDownBanner);
    const size_t loss = inOutcome.log.find(kDisplayLost);
    const char* met = loss == std::string::npos ? "the loss not met"
                      : banner == std::string::npos || loss < banner ? "the loss met first"
                                                                      : "the loss met in the shut-down";
    return std::string(text) + counts + (inOutcome.preferencesSaved ? ", preferences saved, " : ", preferences NOT saved, ") +
           met;
}

// Runs the cases, a few at once (each on its own display; more would load the machine enough
// to slow every shut-down down), and checks that each ends in order: within the limit, every
// process of the program gone, with the code expected, the whole shut-down sequence run once
// and the preferences written once by it, and no word of the end watch (but where the server
// was frozen, whose end the watch must let go).
void CheckEndCases(const std::vector<EndCase>& inCases)
{
    constexpr size_t kAtOnce = 3;
    std::vector<EndOutcome> outcomes;
    for (size_t first = 0; first < inCases.size(); first += kAtOnce) {
        std::vector<std::future<EndOutcome>> runs;
        for (size_t i = first; i < std::min(first + kAtOnce, inCases.size()); ++i)
            runs.push_back(std::async(std::launch::async, RunEndCase, inCases[i]));
        for (std::future<EndOutcome>& run : runs)
            outcomes.push_back(run.get());
    }
    for (size_t i = 0; i < inCases.size(); ++i) {
        const EndCase& c = inCases[i];
        const EndOutcome& outcome = outcomes[i];
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(outcome.reached) << outcome.report;
        std::printf("[ desktop  ] %s: %s\n", c.what, Describe(outcome).c_str());
        EXPECT_TRUE(outcome.status != -1 && WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == c.code)
            << Describe(outcome) << "\n" << outcome.report;
        EXPECT_EQ(outcome.leftOver, 0u) << "processes of the program outlived it";
        EXPECT_TRUE(outcome.preferencesSaved) << outcome.report;
        EXPECT_EQ(outcome.shutDowns, 1u) << outcome.report;
        EXPECT_EQ(outcome.preferencesWrites, 1u) << outcome.report;
        // The sequence ran to its last line; the display may still go in the exit handlers.
        EXPECT_TRUE(EndsWith(outcome.log, "Shutting Down CorvaneWin32\n") ||
                    EndsWith(outcome.log, std::string("Shutting Down CorvaneWin32\n\n\n") + kDisplayLost + "\n\n"))
            << outcome.report;
        EXPECT_EQ(outcome.log.find(kWatchdogLine), std::string::npos) << outcome.report;
        if (!c.freeze) {
            EXPECT_EQ(outcome.log.find(kUntakenLine), std::string::npos) << outcome.report;
        }
    }
}
}  // namespace

// The first start on a desktop: the preferences dialog is saved with Return, the menu shows,
// and its quit key ends the program through the whole shut-down sequence.
TEST(DesktopTest, FirstStartReachesTheMenuAndQuitsFromIt)
{
    TEST_X_SESSION_OR_SKIP();
    TestXSession session;
    ASSERT_TRUE(session.StartServer());
    ASSERT_TRUE(session.StartProgram());
    ASSERT_TRUE(session.WaitForMainMenu()) << session.Report();
    EXPECT_FALSE(session.Screenshot(session.Folder() + "/menu").empty());
    ASSERT_TRUE(session.Key("q"));
    const int status = session.WaitForProgram(20);
    ASSERT_NE(status, -1) << "the program did not end\n" << session.Report();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << "\n" << session.Report();
    EXPECT_TRUE(EndsWith(session.Log(), "Shutting Down CorvaneWin32\n")) << session.Report();
    EXPECT_TRUE(std::filesystem::exists(session.PreferencesPath()));
}

// A log-off: the program is asked to end and its X server ends at about the same moment, in
// either order; the later ones reach the shut-down sequence while it runs.
TEST(DesktopTest, TerminatedAtTheMenuAsTheDisplayGoesItEndsInOrder)
{
    TEST_X_SESSION_OR_SKIP();
    CheckEndCases({
        {"terminate and the server ends together", Where::kMenu, true, SIGTERM, 0},
        {"terminate 20 ms before the server ends", Where::kMenu, true, SIGTERM, 20},
        {"terminate 20 ms after the server ended", Where::kMenu, true, SIGTERM, -20},
        {"terminate 200 ms after the server ended", Where::kMenu, true, SIGTERM, -200},
        {"the server ends 300 ms into the shut-down", Where::kMenu, true, SIGTERM, 300},
        {"the server is killed 600 ms into the shut-down", Where::kMenu, true, SIGKILL, 600},
    });
}

// The X server ends and the program is sent nothing: it ends as it would for a log-off.
TEST(DesktopTest, TheDisplayGoingAloneEndsItInOrder)
{
    TEST_X_SESSION_OR_SKIP();
    CheckEndCases({
        {"the server ends at the menu", Where::kMenu, false, SIGTERM, 0},
        {"the server is killed at the menu", Where::kMenu, false, SIGKILL, 0},
    });
}

TEST(DesktopTest, TheDisplayGoingDuringAGameEndsItInOrder)
{
    TEST_X_SESSION_OR_SKIP();
    CheckEndCases({
        {"the server ends in a game", Where::kGame, false, SIGTERM, 0},
        {"the server is killed in a game", Where::kGame, false, SIGKILL, 0},
        {"terminate and the server ends together in a game", Where::kGame, true, SIGTERM, 0},
    });
}

// A box is on the screen when the session ends: the box goes with the program (the question
// counts as answered No, a fatal report ends as one does, with code 1), and the program shuts
// down once.
TEST(DesktopTest, AMessageBoxShownDoesNotHoldTheEnd)
{
    TEST_X_SESSION_OR_SKIP();
    CheckEndCases({
        {"the reset question, the server ends", Where::kResetQuestion, false, SIGTERM, 0},
        {"the reset question, terminate", Where::kResetQuestion, true, 0, 0},
        {"the reset question, terminate 300 ms before the server ends", Where::kResetQuestion, true, SIGTERM, 300},
        {"a fatal report's box, the server ends", Where::kFatalBox, false, SIGTERM, 0, false, 1},
        {"a fatal report's box, terminate", Where::kFatalBox, true, 0, 0, false, 1},
    });
}

// The X server stops answering (frozen) during a game and the program is asked to end: the
// main thread, waiting on the server, cannot take the request; the end watch lets the display
// go, and the program shuts down in order as for a lost display.
TEST(DesktopTest, AServerThatStopsAnsweringDoesNotHoldTheEnd)
{
    TEST_X_SESSION_OR_SKIP();
    CheckEndCases({
        {"the server frozen in a game, terminate", Where::kGame, true, 0, 0, true},
    });
}
