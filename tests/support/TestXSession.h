// The real program on a real X server: a private Xvfb on a free display number with openbox
// managing it, the program started from a private copy of its folder (packs linked, its own
// preferences, films and log), keys typed with xdotool, screenshots, and everything torn down
// at the end. Tests that need it skip where the tools are not installed. What a session starts
// ends with the thread that started it (and so with a test that dies): a session is used on
// the thread that made it.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// Skips the test where a session cannot run (a machine without the X packages).
#define TEST_X_SESSION_OR_SKIP()                                                     \
    do {                                                                             \
        const std::string missing = TestXSession::MissingTools();                    \
        if (!missing.empty())                                                        \
            GTEST_SKIP() << "needs an X server and window manager; missing: " << missing; \
    } while (false)

class TestXSession {
public:
    struct Options {
        int width = 1024;
        int height = 768;
        bool windowManager = true;      // openbox; false leaves the server unmanaged
        bool withDemoFilms = false;     // the pack of recorded demonstration films too
        std::string preferencesFrom;    // a preferences file to start with (none: the first start's dialog)
        std::vector<std::string> environment;  // NAME=value pairs for the program
    };

    // What is missing on this machine to run a session ("" when nothing is): the X server,
    // the window manager and the X tools the session drives it with.
    static std::string MissingTools();

    // The program is this build's, or the one CORVANE_X_PROGRAM names.
    TestXSession();
    explicit TestXSession(const Options& inOptions);
    // Ends whatever still runs (the program, the window manager, the server) and removes the
    // folder, unless CORVANE_X_KEEP is set in the environment (its path is then printed).
    ~TestXSession();
    TestXSession(const TestXSession&) = delete;
    TestXSession& operator=(const TestXSession&) = delete;

    // Starts the server and, when asked, the window manager; true once both answer.
    bool StartServer(int inSeconds = 60);
    // Starts the program in its folder with DISPLAY set and the dummy audio driver (unless the
    // options' environment sets SDL_AUDIODRIVER).
    bool StartProgram();
    // Waits until the main menu shows, answering the first start's preferences dialog with
    // Return (its Save) on the way. False (with the log's tail in Report()) when it does not.
    bool WaitForMainMenu(int inSeconds = 60);
    // Waits until the log holds inText; false after inSeconds.
    bool WaitForLog(const std::string& inText, int inSeconds);

    // Keys for the focused window (the program's, under the window manager), in xdotool's key
    // names ("Return", "Escape", "1", "ctrl+q"), one press and release each.
    bool Key(const std::string& inKeys);
    bool KeyDown(const std::string& inKey);
    bool KeyUp(const std::string& inKey);
    // Types text as a user would.
    bool Type(const std::string& inText);
    // The whole screen as a picture: PNG when ImageMagick's import is there, else X's own dump
    // (xwd). Returns the path written ("" on failure); inPath without extension.
    std::string Screenshot(const std::string& inPath);
    // Runs a command with this session's DISPLAY; its exit status (-1 when it could not run).
    int RunWithDisplay(const std::vector<std::string>& inArgs, std::string* outOutput = nullptr);

    // Ends the X server (SIGTERM as a log-off does, or SIGKILL) without waiting for it.
    void KillServer(int inSignal = 15);
    // Sends the X server a signal: SIGSTOP freezes it (it no longer answers), SIGCONT thaws it.
    void SignalServer(int inSignal);
    // Sends the program a signal.
    void SignalProgram(int inSignal);
    // Waits for the program to end: its wait status, or -1 when it still runs after inSeconds
    // (it is then killed). outSeconds gets the time waited. Within the same time, whatever the
    // program started (a message box's process) must end too: the number of its processes
    // still there when the time was up is kept for LeftOverProcesses; they are then killed.
    // outSecondsFromMark, when given, gets the time from the moment the log first held inMark
    // (as seen while waiting; 0 when it was there already) to that end (-1 when the log never
    // held it).
    int WaitForProgram(double inSeconds, double* outSeconds = nullptr, const std::string& inMark = "",
                       double* outSecondsFromMark = nullptr);
    bool ProgramRunning() const;
    // The program's processes (its own and those it started) that were still running when the
    // last WaitForProgram ended.
    size_t LeftOverProcesses() const { return fLeftOver; }
    // The processes of the program now, its own included (none once it ended and was waited
    // for).
    size_t ProgramProcesses() const;

    pid_t ProgramPid() const { return fProgram; }
    const std::string& Display() const { return fDisplay; }
    const std::string& Folder() const { return fFolder; }
    std::string DataPath(const std::string& inName) const { return fFolder + "/ Data/" + inName; }
    std::string PreferencesPath() const { return DataPath("Local/pref/Preferences[pref].pref"); }
    std::string Log() const;
    // What went wrong, for a failure message: the last lines of the program's log and output.
    std::string Report() const;

private:
    pid_t Spawn(const std::vector<std::string>& inArgs, const std::vector<std::string>& inEnvironment,
                const std::string& inOutput, const std::string& inDir) const;
    void Stop(pid_t& inOutPid);

    Options fOptions;
    std::string fFolder;
    std::string fDisplay;
    pid_t fServer = -1;
    pid_t fWindowManager = -1;
    pid_t fProgram = -1;
    size_t fLeftOver = 0;
};
