// Fatal reports, memory counters, the manager registry and whole runs of the program, the
// ones that end the process in child processes.
#include "G_Game.h"
#include "G_Interface.h"
#include "Kit_Clock.h"
#include "Kit_Input.h"
#include "Kit_Memory.h"
#include "Kit_System.h"
#include "TestEngine.h"
#include "TestSupport.h"
#include "U_App.h"
#include "U_Error.h"
#include "U_Manager.h"
#include "U_Mem.h"
#include "U_Prefs.h"
#include "WinMain.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

namespace {
// The first modules of start-up, enough for a report to run the shut-down sequence.
void StartCore() { TestStartEngine({.boxes = &kTestBoxes_ToFile, .errorHooks = true, .app = true}); }

std::string ReadLog(const TestAppFolder& folder) { return TestReadFile(folder.DataPath("CorvaneWin32.log")); }

// The start-up ends in the main menu: "q" typed now and then quits it once it runs.
std::vector<Kit_ScriptEvent> QuitScript()
{
    std::vector<Kit_ScriptEvent> quit;
    for (uint32_t ms = 0; ms < 600000; ms += 500)
        quit.push_back({ms, Kit_ScriptKind::kChar, 'q', 0, 0, 0});
    return quit;
}

// Answers the preferences dialog of the first start: Enter (its Save) joins the script once
// the dialog is up.
void AnswerPreferencesDialog()
{
    if (!gWinIsInOurDialog.load())
        return;
    Kit_KeyboardRemoveRoutine(AnswerPreferencesDialog);
    std::vector<Kit_ScriptEvent> script = QuitScript();
    script.push_back({Kit_Clock_Milliseconds(), Kit_ScriptKind::kChar, 13, 0, 0, 0});
    Kit_Input_SetScript(script);
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

constexpr const char* kBanner =
    "\n\nStarting Shut Down Sequence\n(You now have 1 second to reach minimum safe distance)\n";
}  // namespace

class FatalTest : public ::testing::Test {
protected:
    // The child shares the parent's temporary folder, so it must be forked, not re-run.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }
    void TearDown() override { Kit_SetMessageBoxSink(nullptr); }
};

TEST_F(FatalTest, EveryReportLogsShowsItsBoxAndShutsDown)
{
    struct Case {
        void (*raise)();
        const char* title;
        const char* loggedTitleAndText;
    };
    const Case cases[] = {
        {[] { U_Assert_MemFailure("ptr", "U_Test", 11); }, "Memory Error",
         "\n\nMEMORY ERROR: Sorry, not enough memory available.\nPlease give the application more memory.\n\n"
         "Failed operation:  ptr\nIn file:    U_Test\nAt line:  11\n\n\n"},
        {[] { U_Assert_ToolFailure("tool", "U_Test", 12); }, "Tool Error",
         "\n\nTOOL ERROR: Sorry, but a major tool failed.\nPlease contact the publisher for help.\n\n"
         "Failed operation:  tool\nIn file:    U_Test\nAt line:  12\n\n\n"},
        {[] { U_Assert_FileFailure("U_Pak_GetString(x)", "WinMain", 669); }, "File Error",
         "\n\nFILE ERROR: A required file could not be loaded.\n\n\n"
         "Failed operation:  U_Pak_GetString(x)\nIn file:    WinMain\nAt line:  669\n\n\n"},
        {[] { U_Assert_DataFailure("data", "U_Test", 14); }, "Data Error",
         "\n\nDATA ERROR: Sorry, but some file data was invalid.\nEnsure that you have a complete installation.\n\n"
         "Failed operation:  data\nIn file:    U_Test\nAt line:  14\n\n\n"},
        {[] { U_Error("Something broke.", false); }, "Error", "\n\nERROR: Something broke.\n\n\n"},
        {[] { U_Error_Mem(); }, "Insufficient Memory",
         "\n\nINSUFFICIENT MEMORY: \nMemory could not be allocated.\n\nPlease ensure that your system has enough "
         "memory for the application.\n\n\n"},
    };
    for (const Case& c : cases) {
        TestAppFolder folder;
        EXPECT_EXIT(
            {
                StartCore();
                c.raise();
            },
            ::testing::ExitedWithCode(1), "");
        const std::string log = ReadLog(folder);
        const size_t report = log.find(c.loggedTitleAndText);
        ASSERT_NE(report, std::string::npos) << c.title << "\n" << log;
        const size_t banner = log.find(kBanner, report);
        EXPECT_NE(banner, std::string::npos) << c.title;
        EXPECT_NE(log.find("Manager Termination:  Memory\n", banner), std::string::npos);
        EXPECT_TRUE(EndsWith(log, "Shutting Down CorvaneWin32\n")) << log;
        EXPECT_EQ(TestReadFile(folder.Path() + "/" + kTestBoxesFile), std::string(c.title) + "\n");
    }
}

TEST_F(FatalTest, MemoryCountsBlocksAndReportsLeaks)
{
    TestAppFolder folder;
    U_App_Log_Start(" Data", nullptr);
    U_Manager_Init();
    U_Mem_Init();
    void* a = U_Mem_Ptr_New(100, true);
    void* b = U_Mem_Ptr_New(20, false);
    void* c = U_Mem_Ptr_New(7, false);
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(U_Mem_Ptr_GetSize(a), 100);
    EXPECT_EQ(U_Mem_Ptr_GetSize(nullptr), 0);
    EXPECT_EQ(static_cast<unsigned char*>(a)[99], 0);
    U_Mem_Ptr_Dispose(a);
    U_Mem_Ptr_Dispose(b);
    U_Mem_Ptr_Dispose(nullptr);

    // A block the kit refuses: NULL, a log line, counters untouched.
    Kit_SetMaxMemSize(1 << 20);
    const U_Mem_Counters before = U_Mem_GetCounters();
    EXPECT_EQ(U_Mem_Ptr_New(2 << 20, false), nullptr);
    const U_Mem_Counters after = U_Mem_GetCounters();
    EXPECT_EQ(after.pointersAllocated, before.pointersAllocated);
    EXPECT_EQ(after.bytesAllocated, before.bytesAllocated);
    Kit_SetMaxMemSize(static_cast<size_t>(-1));

    U_Mem_ShutDown();
    U_Manager_ShutDown();
    const std::string log = ReadLog(folder);
    EXPECT_NE(log.find("\n    MEMORY ALLOCATION FAILURE: 2097152 bytes requested, 1215752191 bytes available\n"),
              std::string::npos);
    EXPECT_NE(log.find("\nDEBUG: Memory leak detected!  (Ignore this if the application exited prematurely)\n"
                       "Num pointers allocated:        3\nAmount of memory allocated:    127\n"
                       "Num pointers deallocated:      2\nAmount of memory deallocated:  120\n"),
              std::string::npos)
        << log;
    U_Mem_Ptr_Dispose(c);
}

TEST_F(FatalTest, ManagerRegistryRefusesDuplicatesAndLogsItsLines)
{
    TestAppFolder folder;
    U_App_Log_Start(" Data", nullptr);
    U_Manager_ShutDown();  // not initialised
    U_Manager_Init();
    U_Manager_Register("Pak", true);
    U_Manager_Register("Pak", true);
    U_Manager_Register(std::string(200, 'n').c_str(), false);
    ASSERT_NE(U_Manager_GetList(), nullptr);
    EXPECT_EQ(U_Manager_GetList()->GetNumLinks(), 3);
    U_Manager_Deregister("Sound", true);
    U_Manager_Deregister("Pak", true);
    U_Manager_ShutDown();
    const std::string log = ReadLog(folder);
    const std::string expected =
        "Manager God termination Not Required (Not Initialised)\n"
        "Manager Init:  Manager God\n"
        "Manager Init:  Pak\n"
        "ERROR:  Manager already initialised.  Manager Name:  \"Pak\"\n"
        "Manager Not Terminated (Was Not Registered):  Sound\n"
        "Manager Termination:  Pak\n"
        "Manager Termination:  Manager God\n";
    EXPECT_TRUE(EndsWith(log, expected)) << log;
}

TEST_F(FatalTest, ProgramStartsAndShutsDownHeadless)
{
    TestAppFolder folder;
    TestInstallGameData(folder);
    EXPECT_EXIT(
        {
            TestUseHeadlessKit();
            Kit_Input_SetScript(QuitScript());
            Kit_KeyboardAddRoutine(AnswerPreferencesDialog);
            std::exit(WinMain(0, nullptr));
        },
        ::testing::ExitedWithCode(0), "");
    const std::string log = ReadLog(folder);
    const char* inOrder[] = {
        "Version:  1.0.2f1,  Feb 24 2003,  10:23:50\n\n\n",
        "Manager Init:  Manager God\n",
        "Manager Init:  Memory\n",
        "Manager Init:  Console\n",
        "Manager Init:  Pak\n",
        "Manager Init:  Preferences\n",
        "Manager Init:  Resource\n",
        "Manager Init:  Notice\n",
        "Manager Init:  Display\n",
        "Manager Init:  Sprite\n",
        "Loading Publisher Logo\n",
        "Manager Init:  Text\n",
        "Manager Init:  Message\n",
        "Presenting Configuration Dialog\n",
        "Preparing Loading screen\n",
        "Manager Init:  Score Bar\n",
        "Manager Init:  Particle\n",
        "Manager Init:  Debris\n",
        "Manager Init:  Motion Blur\n",
        kBanner,
        "Manager Termination:  Console\n",
        "Manager Termination:  Notice\n",
        "Manager Termination:  Preferences\n",
        "Manager Termination:  Resource\n",
        "Manager Termination:  Pak\n",
        "Manager Termination:  Sprite\n",
        "Manager Termination:  Score Bar\n",
        "Manager Termination:  Debris\n",
        "Manager Termination:  Particle\n",
        "Manager Termination:  Motion Blur\n",
        "Manager Termination:  Message\n",
        "Manager Termination:  Text\n",
        "Manager Termination:  Display\n",
        "Manager Termination:  Memory\n",
        "Manager Termination:  Manager God\n",
        "Shutting Down CorvaneWin32\n",
    };
    size_t at = 0;
    for (const char* line : inOrder) {
        const size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << "\n" << log;
        at = found;
    }

    // The dialog was shown once: the next start goes straight on.
    EXPECT_EXIT(
        {
            TestUseHeadlessKit();
            Kit_Input_SetScript(QuitScript());
            std::exit(WinMain(0, nullptr));
        },
        ::testing::ExitedWithCode(0), "");
    const std::string again = ReadLog(folder);
    EXPECT_EQ(again.find("Presenting Configuration Dialog"), std::string::npos) << again;
    EXPECT_NE(again.find("Preparing Loading screen"), std::string::npos) << again;
}

TEST_F(FatalTest, ClosingTheWindowShutsDownWithCodeOne)
{
    TestAppFolder folder;
    TestInstallGameData(folder);
    EXPECT_EXIT(
        {
            TestUseHeadlessKit();
            Kit_Input_SetScript({{0, Kit_ScriptKind::kClose, 0, 0, 0, 0}});
            std::exit(WinMain(0, nullptr) + 100);
        },
        ::testing::ExitedWithCode(1), "");
    const std::string log = ReadLog(folder);
    for (const char* report : {"\n\nERROR: ", "\n\nFILE ERROR: ", "\n\nDATA ERROR: ", "\n\nMEMORY ERROR: ",
                               "\n\nTOOL ERROR: ", "\n\nINSUFFICIENT MEMORY: "})
        EXPECT_EQ(log.find(report), std::string::npos) << log;
    EXPECT_NE(log.find("Manager Termination:  Preferences\n"), std::string::npos) << log;
    EXPECT_TRUE(EndsWith(log, "Shutting Down CorvaneWin32\n"));
}

TEST_F(FatalTest, SecondCopyReturnsAtOnce)
{
    TestAppFolder folder;
    const std::string lockPath = folder.Path() + "/.Lock for Corvane";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    EXPECT_EXIT(
        {
            TestUseHeadlessKit();
            Kit_SetMessageBoxSink(&kTestBoxes_ToFile);
            std::exit(WinMain(0, nullptr) == 0 ? 7 : 8);
        },
        ::testing::ExitedWithCode(7), "");
    ::close(fd);
    EXPECT_FALSE(std::filesystem::exists(folder.DataPath("CorvaneWin32.log")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/" + kTestBoxesFile));
}

TEST_F(FatalTest, StartWithoutPacksStopsOnThePakCheck)
{
    TestAppFolder folder;
    std::filesystem::create_directories(folder.Path() + "/ Data/Paks");
    EXPECT_EXIT(
        {
            TestUseHeadlessKit();
            Kit_SetMessageBoxSink(&kTestBoxes_ToFile);
            std::exit(WinMain(0, nullptr) + 100);
        },
        ::testing::ExitedWithCode(1), "");
    const std::string log = ReadLog(folder);
    EXPECT_NE(log.find("TagID:  'pali'"), std::string::npos) << log;
    EXPECT_EQ(log.find("Manager Init:  Preferences"), std::string::npos);
    EXPECT_TRUE(EndsWith(log, "Shutting Down CorvaneWin32\n"));
}

namespace {
// The child's end of the pipe on which it tells the parent that it got where the case wants.
int sReadyPipe = -1;
std::vector<Kit_ScriptEvent> sAfterDialog;

void TellReady()
{
    if (sReadyPipe < 0)
        return;
    const char ready = 1;
    [[maybe_unused]] const ssize_t written = ::write(sReadyPipe, &ready, 1);
    ::close(sReadyPipe);
    sReadyPipe = -1;
}

// Answers the first start's preferences dialog (Enter, its Save), then plays the case's script.
void SaveDialogThenPlay()
{
    if (!gWinIsInOurDialog.load())
        return;
    Kit_KeyboardRemoveRoutine(SaveDialogThenPlay);
    const uint32_t now = Kit_Clock_Milliseconds();
    std::vector<Kit_ScriptEvent> script = {{now, Kit_ScriptKind::kChar, 13, 0, 0, 0}};
    for (Kit_ScriptEvent e : sAfterDialog) {
        e.atMs += now + 1;
        script.push_back(e);
    }
    Kit_Input_SetScript(script);
}

// The menu's one-player key, then player 1's ground fire, which picks the level.
std::vector<Kit_ScriptEvent> ToALiveGame()
{
    std::vector<Kit_ScriptEvent> script;
    for (uint32_t ms = 0; ms < 600000; ms += 400) {
        script.push_back({ms, Kit_ScriptKind::kChar, '1', 0, 0, 0});
        script.push_back({ms + 100, Kit_ScriptKind::kKeyDown, 56, 0, 0, 0});
        script.push_back({ms + 200, Kit_ScriptKind::kKeyUp, 56, 0, 0, 0});
    }
    return script;
}

void TellReadyInALiveGame()
{
    if (G_Game_IsPlaying() && G_Game_GetMode() == kG_Game_Mode_Live)
        TellReady();
}

// Waits for the child's exit status; -1 (and the child killed) when it does not end in time.
int WaitForChild(pid_t inChild, int inSeconds)
{
    for (int waited = 0; waited < inSeconds * 100; ++waited) {
        int status = 0;
        if (::waitpid(inChild, &status, WNOHANG) == inChild)
            return status;
        ::usleep(10000);
    }
    ::kill(inChild, SIGKILL);
    ::waitpid(inChild, nullptr, 0);
    return -1;
}
}  // namespace

// A log-off, a system shut-down or Ctrl-C sends the program a termination, hang-up or interrupt
// signal: whatever screen runs, the whole shut-down sequence runs (the preferences are written)
// and the process ends with code 0.
TEST_F(FatalTest, EndSignalsRunTheShutDownSequenceWithCodeZero)
{
    struct Case {
        const char* what;
        int signal;
        std::vector<Kit_ScriptEvent> script;  // after the first start's dialog
        std::function<void()> watch;          // calls TellReady once the child is where the case wants
    };
    const std::vector<Kit_ScriptEvent> toGame = ToALiveGame();
    std::vector<Kit_ScriptEvent> scoresKey;
    for (uint32_t ms = 0; ms < 600000; ms += 500)
        scoresKey.push_back({ms, Kit_ScriptKind::kChar, 'h', 0, 0, 0});
    // The menu's high-scores key, swallowed: the menu runs and stays.
    const auto atTheMenu = [] {
        G_Interface_Test_SetActionProbe([](int32_t inAction) {
            if (inAction != kG_Interface_Button_HighScores)
                return false;
            TellReady();
            return true;
        });
    };
    const Case cases[] = {
        {"terminate at the menu", SIGTERM, scoresKey, atTheMenu},
        {"terminate in a game", SIGTERM, toGame, [] { Kit_KeyboardAddRoutine(TellReadyInALiveGame); }},
        {"hang-up at the menu", SIGHUP, scoresKey, atTheMenu},
        {"interrupt in a game", SIGINT, toGame, [] { Kit_KeyboardAddRoutine(TellReadyInALiveGame); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestAppFolder folder;
        TestInstallGameData(folder);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            sReadyPipe = fds[1];
            sAfterDialog = c.script;
            TestUseHeadlessKit();
            c.watch();
            Kit_KeyboardAddRoutine(SaveDialogThenPlay);
            std::exit(WinMain(0, nullptr) + 100);
        }
        ::close(fds[1]);
        pollfd ready = {fds[0], POLLIN, 0};  // a start-up takes a second or two (more under a sanitizer)
        char byte = 0;
        const bool gotThere = ::poll(&ready, 1, 60000) == 1 && ::read(fds[0], &byte, 1) == 1;
        ::close(fds[0]);
        ::kill(child, c.signal);
        const int status = WaitForChild(child, 60);
        ASSERT_NE(status, -1) << "the child did not end";
        EXPECT_TRUE(WIFEXITED(status)) << (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status)) : "");
        EXPECT_EQ(WEXITSTATUS(status), 0);

        const std::string log = ReadLog(folder);
        EXPECT_TRUE(gotThere) << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
        const size_t banner = log.find(kBanner);
        EXPECT_NE(banner, std::string::npos);
        EXPECT_NE(log.find("Manager Termination:  Preferences\n", banner), std::string::npos);
        EXPECT_TRUE(EndsWith(log, "Shutting Down CorvaneWin32\n"));
        // Written at the end: the dialog of the first start has been shown.
        const std::string stored = TestReadFile(folder.DataPath("Local/pref/Preferences[pref].pref"));
        auto prefs = std::make_unique<U_Prefs>();
        ASSERT_TRUE(U_Prefs_ReadRecord(reinterpret_cast<const uint8_t*>(stored.data()), stored.size(), *prefs));
        EXPECT_NE(prefs->fBooleans[kU_Prefs_Bool_ConfigDialogShown], 0);
    }
}

namespace {
// The shut-down step at whose end the display goes, in the child.
size_t sLossAtStep = 0;

// The display lost as the kit meets it, at the end of the chosen step.
void LoseTheDisplayAtTheChosenStep(size_t inStep)
{
    if (inStep != sLossAtStep)
        return;
    Kit_Input_SetScript({{0, Kit_ScriptKind::kDisplayLost, 0, 0, 0, 0}});
    Kit_KeyboardKbhit();
}
}  // namespace

// The display goes while the shut-down sequence runs (a log-off ends the X server as the
// program quits, or after a fatal report): the sequence goes on from the step after the one
// that met the loss. No step runs twice, the sequence is not begun again, the preferences
// are written once, and the process ends with the code of the end it was on.
TEST_F(FatalTest, TheDisplayLostInsideAShutDownStepEndsTheSequenceOnce)
{
    struct Case {
        const char* what;
        size_t step;  // the display goes at the end of this step
        bool fatal;   // the sequence runs for a fatal report rather than the menu's quit
    };
    const size_t last = Main_Test_NumShutDownSteps() - 1;
    const Case cases[] = {
        {"the first step", 0, false},
        {"the step that writes the preferences", 4, false},
        {"the display's own step", last - 3, false},
        {"the last step", last, false},
        {"a fatal report's sequence, its first step", 0, true},
        {"a fatal report's sequence, the display's step", last - 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestAppFolder folder;
        TestInstallGameData(folder);
        sLossAtStep = c.step;
        EXPECT_EXIT(
            {
                if (c.fatal) {
                    StartCore();
                    Kit_SetWindowEventHandler(WinGameWndProc);
                    Main_Test_SetShutDownStepProbe(LoseTheDisplayAtTheChosenStep);
                    U_Error("Something broke.", false);
                }
                TestUseHeadlessKit();
                Kit_Input_SetScript(QuitScript());
                Kit_KeyboardAddRoutine(AnswerPreferencesDialog);
                Main_Test_SetShutDownStepProbe(LoseTheDisplayAtTheChosenStep);
                std::exit(WinMain(0, nullptr) + 100);
            },
            ::testing::ExitedWithCode(c.fatal ? 1 : 0), "");
        const std::string log = ReadLog(folder);
        const size_t banner = log.find(kBanner);
        ASSERT_NE(banner, std::string::npos) << log;
        const std::string sequence = log.substr(banner);
        EXPECT_EQ(TestCountOf(log, kBanner), 1u) << sequence;
        EXPECT_EQ(TestCountOf(sequence, "The connection to the display was lost"), 1u) << sequence;
        // Each module ends once; the memory manager and the registry end in every case.
        std::istringstream lines(sequence);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("Manager Termination:  ", 0) == 0) {
                EXPECT_EQ(TestCountOf(sequence, line + "\n"), 1u) << line;
            }
        }
        EXPECT_EQ(TestCountOf(sequence, "Manager Termination:  Memory\n"), 1u) << sequence;
        EXPECT_EQ(TestCountOf(sequence, "Shutting Down CorvaneWin32\n"), 1u) << sequence;
        if (!c.fatal) {
            EXPECT_EQ(TestCountOf(sequence, "Data Saved:  \"./ Data/Local/pref/Preferences[pref].pref\""), 1u) << sequence;
        }
    }
}

// A pack cut short loses its directory and is skipped at start-up with a log line; when the data
// it held is then missing, the report that ends the program names the pack, at once or when a
// game starts without the player's craft.
TEST_F(FatalTest, ReportsOfMissingDataNameThePackThatWasSkipped)
{
    struct Case {
        const char* pack;
        std::vector<Kit_ScriptEvent> script;  // after the first start's dialog
        const char* report;
    };
    const Case cases[] = {
        {"Corvane Interface.zip", {}, "\n\nERROR: Pak Failure (Couldn't load a stli.)\nTagID:  'pali'\nIndex:  0"},
        {"Corvane Arsenal.zip", ToALiveGame(), "\n\nFILE ERROR: A required file could not be loaded.\n\n\n"
                                               "Failed operation:  fPlayerDefRef\nIn file:    G_Player\nAt line:  150"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pack);
        TestAppFolder folder;
        TestInstallGameData(folder);
        const std::string path = folder.DataPath(std::string("Paks/") + c.pack);
        const std::string whole = TestReadFile(path);
        ASSERT_FALSE(whole.empty());
        std::filesystem::remove(path);
        TestWriteFile(path, whole.substr(0, whole.size() / 2));
        sAfterDialog = c.script;
        EXPECT_EXIT(
            {
                TestUseHeadlessKit();
                Kit_SetMessageBoxSink(&kTestBoxes_ToFile);
                Kit_KeyboardAddRoutine(SaveDialogThenPlay);
                std::exit(WinMain(0, nullptr) + 100);
            },
            ::testing::ExitedWithCode(1), "");
        const std::string log = ReadLog(folder);
        EXPECT_NE(log.find(std::string("Skipping a file, as it could not be opened.  It may be an empty Zip file.  (Only "
                                       "Zip files are supported in the Paks directory)\nOffending File:  \"") +
                           c.pack + "\""),
                  std::string::npos);
        const std::string named =
            std::string("\n\nA pack that could not be opened (it may be damaged) was skipped:  \"") + c.pack + "\"\n\n";
        EXPECT_NE(log.find(c.report + named), std::string::npos) << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
    }
}

// However the end hangs, the process ends once the end watch's time is up, with code 1 and a
// line saying so on stderr and in the log: a shut-down that hangs, an exit handler that hangs
// after the program's own (the runtime's end is part of the shut-down's time), and a request
// to end that the main thread never takes (the watch first lets the display go, in case the
// thread waits on it, then ends the process).
TEST_F(FatalTest, AnEndThatHangsStillEnds)
{
    struct Case {
        const char* what;
        void (*hang)();
        const char* stderrLine;    // a regular expression
        const char* loggedTail;
        int withinSeconds;
    };
    const Case cases[] = {
        {"a shut-down that hangs",
         [] {
             U_App_Log_Start(" Data", nullptr);
             U_App_Log("\n\nStarting Shut Down Sequence\n");
             Kit_StartEndWatchdog(1, U_App_Log_GetPath());
             for (;;)
                 ::pause();
         },
         "The shut-down did not finish within 1 s: the process ends now\\.",
         "\n\nThe shut-down did not finish within 1 s: the process ends now.\n", 5},
        {"an exit handler that hangs after the program's own",
         [] {
             std::atexit([] {
                 for (;;)
                     ::pause();
             });
             TestUseHeadlessKit();
             Kit_Input_SetScript(QuitScript());
             Kit_KeyboardAddRoutine(AnswerPreferencesDialog);
             std::exit(WinMain(0, nullptr) + 100);
         },
         "The shut-down did not finish within 5 s: the process ends now\\.",
         "Shutting Down CorvaneWin32\n\n\nThe shut-down did not finish within 5 s: the process ends now.\n", 15},
        {"a request to end never taken",
         [] {
             U_App_Log_Start(" Data", nullptr);
             Kit_CatchEndSignals();
             Kit_SetEndWatch(1, U_App_Log_GetPath());
             std::raise(SIGTERM);
             for (;;)
                 ::pause();
         },
         "The request to end was not taken within 2 s: the display and any message box are let go\\.",
         "\n\nThe request to end was not taken within 2 s: the display and any message box are let go.\n"
         "\n\nThe request to end was still not taken 1 s later: the process ends now, without its shut-down.\n",
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestAppFolder folder;
        TestInstallGameData(folder);
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EXIT(c.hang(), ::testing::ExitedWithCode(1), c.stderrLine);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(c.withinSeconds));
        const std::string log = ReadLog(folder);
        EXPECT_TRUE(EndsWith(log, c.loggedTail)) << log.substr(log.size() > 600 ? log.size() - 600 : 0);
    }
}
