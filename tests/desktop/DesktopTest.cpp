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
constexpr double kEndLimitSeconds = 10;

// How a session ends: where the program is, whether it is sent a termination signal, how the
// X server ends, and how long before the server's end the signal comes (negative: after it).
struct EndCase {
    const char* what;
    bool inGame;
    bool terminate;
    int serverSignal;
    int terminateLeadMs;
};

struct EndOutcome {
    bool reached = false;  // the menu (or the game) was there before the end
    int status = -1;       // wait status; -1 when the program had not ended after the limit
    double seconds = 0;    // from the first of the two events to the end
    bool preferencesSaved = false;  // written by the shut-down, and readable
    std::string log, report;
};

// Starts a game from the menu: the one-player key, then player 1's ground fire (Left Alt),
// which picks the level, until the level's terrain is loading; then play begins.
bool StartAGame(TestXSession& inSession)
{
    if (!inSession.Key("1"))
        return false;
    for (int attempt = 0; attempt < 30; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (inSession.Log().find("Loading Media Mask") != std::string::npos) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            return inSession.ProgramRunning();
        }
        inSession.Key("alt");
    }
    return false;
}

EndOutcome RunEndCase(const EndCase& inCase)
{
    EndOutcome outcome;
    TestXSession session;
    if (!session.StartServer() || !session.StartProgram() || !session.WaitForMainMenu() ||
        (inCase.inGame && !StartAGame(session))) {
        outcome.report = session.Report();
        return outcome;
    }
    outcome.reached = true;
    const auto start = std::chrono::steady_clock::now();
    const auto pause = std::chrono::milliseconds(std::abs(inCase.terminateLeadMs));
    if (inCase.terminate && inCase.terminateLeadMs >= 0) {
        session.SignalProgram(SIGTERM);
        std::this_thread::sleep_for(pause);
    }
    session.KillServer(inCase.serverSignal);
    if (inCase.terminate && inCase.terminateLeadMs < 0) {
        std::this_thread::sleep_for(pause);
        session.SignalProgram(SIGTERM);
    }
    const double lead = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    double waited = 0;
    outcome.status = session.WaitForProgram(kEndLimitSeconds - lead, &waited);
    outcome.seconds = lead + waited;
    outcome.log = session.Log();
    const size_t banner = outcome.log.find(kShutDownBanner);
    const std::string stored = TestReadFile(session.PreferencesPath());
    auto prefs = std::make_unique<U_Prefs>();
    outcome.preferencesSaved =
        banner != std::string::npos && outcome.log.find(kPrefsSaved, banner) != std::string::npos &&
        U_Prefs_ReadRecord(reinterpret_cast<const uint8_t*>(stored.data()), stored.size(), *prefs) &&
        prefs->fBooleans[kU_Prefs_Bool_ConfigDialogShown] != 0;
    outcome.report = session.Report();
    return outcome;
}

std::string Describe(const EndOutcome& inOutcome)
{
    char text[160];
    if (inOutcome.status == -1)
        std::snprintf(text, sizeof(text), "still running after %.0f s", kEndLimitSeconds);
    else if (WIFSIGNALED(inOutcome.status))
        std::snprintf(text, sizeof(text), "killed by signal %d after %.2f s", WTERMSIG(inOutcome.status),
                      inOutcome.seconds);
    else
        std::snprintf(text, sizeof(text), "exit %d after %.2f s", WEXITSTATUS(inOutcome.status), inOutcome.seconds);
    // Where the program met the loss of its display, for the record.
    const size_t banner = inOutcome.log.find(kShutDownBanner);
    const size_t loss = inOutcome.log.find(kDisplayLost);
    const char* met = loss == std::string::npos ? "the loss not met"
                      : banner == std::string::npos || loss < banner ? "the loss met first"
                                                                      : "the loss met in the shut-down";
    return std::string(text) + (inOutcome.preferencesSaved ? ", preferences saved, " : ", preferences NOT saved, ") +
           met;
}

// Runs the cases, a few at once (each on its own display; more would load the machine enough
// to slow every shut-down down), and checks that each ends in order: within the limit, with
// code 0, the whole shut-down sequence run and the preferences written by it, and no word of
// the watchdog.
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
        EXPECT_TRUE(outcome.status != -1 && WIFEXITED(outcome.status) && WEXITSTATUS(outcome.status) == 0)
            << Describe(outcome) << "\n" << outcome.report;
        EXPECT_TRUE(outcome.preferencesSaved) << outcome.report;
        // The sequence ran to its last line; the display may still go in the exit handlers.
        const size_t last = outcome.log.rfind("Shutting Down CorvaneWin32\n");
        EXPECT_TRUE(last != std::string::npos &&
                    (EndsWith(outcome.log, "Shutting Down CorvaneWin32\n") ||
                     EndsWith(outcome.log, std::string("Shutting Down CorvaneWin32\n\n\n") + kDisplayLost + "\n\n")))
            << outcome.report;
        EXPECT_EQ(outcome.log.find("did not finish"), std::string::npos) << outcome.report;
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
        {"terminate and the server ends together", false, true, SIGTERM, 0},
        {"terminate 20 ms before the server ends", false, true, SIGTERM, 20},
        {"terminate 20 ms after the server ended", false, true, SIGTERM, -20},
        {"terminate 200 ms after the server ended", false, true, SIGTERM, -200},
        {"the server ends 300 ms into the shut-down", false, true, SIGTERM, 300},
        {"the server is killed 600 ms into the shut-down", false, true, SIGKILL, 600},
    });
}

// The X server ends and the program is sent nothing: it ends as it would for a log-off.
TEST(DesktopTest, TheDisplayGoingAloneEndsItInOrder)
{
    TEST_X_SESSION_OR_SKIP();
    CheckEndCases({
        {"the server ends at the menu", false, false, SIGTERM, 0},
        {"the server is killed at the menu", false, false, SIGKILL, 0},
    });
}

TEST(DesktopTest, TheDisplayGoingDuringAGameEndsItInOrder)
{
    TEST_X_SESSION_OR_SKIP();
    CheckEndCases({
        {"the server ends in a game", true, false, SIGTERM, 0},
        {"the server is killed in a game", true, false, SIGKILL, 0},
        {"terminate and the server ends together in a game", true, true, SIGTERM, 0},
    });
}
