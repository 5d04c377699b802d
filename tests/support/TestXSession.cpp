// The real program under Xvfb and openbox, driven with the X tools; see TestXSession.h.
#include "TestXSession.h"

#include "TestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <thread>

// The process's environment, which Spawn copies so that a child inherits it with DISPLAY and the
// given names replaced.
extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;

// The program's log: where the start-up stands.
constexpr const char* kPriv_DialogLine = "Presenting Configuration Dialog";
// Seen once the configuration dialog has been answered; WaitForMainMenu stops typing Return after
// it appears.
constexpr const char* kPriv_LoadingLine = "Preparing Loading screen";
// The last module's start-up line. The menu picture line is looked for only after it, so an
// earlier image load does not count.
constexpr const char* kPriv_LastModuleLine = "Manager Init:  Motion Blur";
// The menu loads its background picture as it starts, after the last module of the start-up.
constexpr const char* kPriv_MenuPictureLine = "U_Image_LoadInBuffer";
// The menu's text fades in after its picture; keys typed before it has done may be lost.
constexpr auto kPriv_MenuSettle = std::chrono::milliseconds(1500);

std::string Priv_FindInPath(const std::string& inName)
{
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // An empty PATH entry stands for the current directory, and with PATH unset, /usr/bin and
        // /bin are searched. The first executable match wins, and no match gives an empty string.
        const std::string candidate = (folder.empty() ? "." : folder) + "/" + inName;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    }
    return "";
}

double Priv_SecondsSince(Clock::time_point inStart)
{
    return std::chrono::duration<double>(Clock::now() - inStart).count();
}

std::string Priv_Tail(const std::string& inText, size_t inBytes)
{
    // Keeps the last inBytes characters behind "...", so a 2000-byte log with 1500 kept loses its
    // first 500.
    return inText.size() > inBytes ? "..." + inText.substr(inText.size() - inBytes) : inText;
}

// The live processes of a process group (zombies not counted).
size_t Priv_GroupSize(pid_t inGroup)
{
    size_t count = 0;
    std::error_code error;
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::FILE* stat = std::fopen((entry.path() / "stat").c_str(), "r");
        if (stat == nullptr)
            continue;
        char state = 0;
        int parent = 0, group = 0;
        // Skips the pid and the parenthesised command name, then reads state, parent and process
        // group.
        const int read = std::fscanf(stat, "%*d (%*[^)]) %c %d %d", &state, &parent, &group);
        std::fclose(stat);
        // A process counts when all three fields were read, its group matches, and it is neither a
        // zombie (Z) nor dead (X). Entries that cannot be opened, such as processes that ended
        // during the scan, are skipped.
        if (read == 3 && group == inGroup && state != 'Z' && state != 'X')
            ++count;
    }
    return count;
}

std::vector<std::string> Priv_Words(const std::string& inText)
{
    std::vector<std::string> words;
    std::stringstream in(inText);
    std::string word;
    // Splits on any whitespace, so "ctrl+a Return" gives two keys.
    while (in >> word)
        words.push_back(word);
    return words;
}
}  // namespace

std::string TestXSession::MissingTools()
{
    std::string missing;
    for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop"})
        if (Priv_FindInPath(tool).empty())
            missing += std::string(missing.empty() ? "" : ", ") + tool;
    return missing;
}

TestXSession::TestXSession() : TestXSession(Options{}) {}

TestXSession::TestXSession(const Options& inOptions) : fOptions(inOptions)
{
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "corvane-x-XXXXXX").string();
    // Without a temporary folder, fFolder stays empty: StartServer then refuses, and the
    // destructor has nothing to remove.
    if (::mkdtemp(pattern.data()) == nullptr)
        return;
    fFolder = pattern;
    TestInstallGameDataIn(fFolder, fOptions.withDemoFilms);
    // The program finds its " Data" beside itself: a link where the file system allows one.
    // CORVANE_X_PROGRAM names another build of it to run instead (to compare two builds).
    const char* other = std::getenv("CORVANE_X_PROGRAM");
    const std::string program = other != nullptr && other[0] != 0 ? other : CORVANE_PROGRAM;
    std::error_code error;
    fs::create_hard_link(program, fFolder + "/corvane", error);
    if (error)
        fs::copy_file(program, fFolder + "/corvane", error);
    if (!fOptions.preferencesFrom.empty())
        fs::copy_file(fOptions.preferencesFrom, PreferencesPath(), fs::copy_options::overwrite_existing, error);
}

TestXSession::~TestXSession()
{
    // The program and the window manager, both clients of the display, stop before the server.
    // Stop does nothing for a pid that is already -1.
    Stop(fProgram);
    Stop(fWindowManager);
    Stop(fServer);
    if (fFolder.empty())
        return;
    // With CORVANE_X_KEEP set, the folder and its logs are left in place and its path is printed.
    if (std::getenv("CORVANE_X_KEEP") != nullptr) {
        std::fprintf(stderr, "X session kept in %s\n", fFolder.c_str());
        return;
    }
    std::error_code ignored;
    std::filesystem::remove_all(fFolder, ignored);
}

pid_t TestXSession::Spawn(const std::vector<std::string>& inArgs, const std::vector<std::string>& inEnvironment,
                          const std::string& inOutput, const std::string& inDir) const
{
    // Everything the child needs is built before the fork.
    std::vector<std::string> environment;
    // Inherited entries are dropped when a given entry has the same name, and DISPLAY is always
    // dropped, so the child sees this session's display or none.
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool replaced = name == "DISPLAY";
        for (const std::string& given : inEnvironment)
            replaced = replaced || given.substr(0, given.find('=')) == name;
        if (!replaced)
            environment.push_back(entry);
    }
    environment.insert(environment.end(), inEnvironment.begin(), inEnvironment.end());
    if (!fDisplay.empty())
        environment.push_back("DISPLAY=" + fDisplay);
    // argv and envp point into inArgs and environment, which stay alive in the child's copy of
    // memory until execve.
    std::vector<char*> argv, envp;
    for (const std::string& a : inArgs)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (const std::string& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    // A name without a slash is looked up on PATH here, since execve does no search; not finding
    // it returns -1 without forking.
    const std::string program = inArgs[0].find('/') == std::string::npos ? Priv_FindInPath(inArgs[0]) : inArgs[0];
    if (program.empty())
        return -1;

    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child != 0) {
        if (child > 0)
            ::setpgid(child, child);  // the child does the same: whichever comes first
        return child;
    }
    // Its own process group, so that ending it ends what it started, and no signal for the
    // test reaches it.
    ::setpgid(0, 0);
    // A test that dies (a crash, ctest's time-out) takes what it started with it. The signal
    // comes when the thread that started the child ends: sessions live on one thread.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent ended before prctl took effect, the death signal would never come, so the
    // child quits with 125.
    if (::getppid() != parent)
        ::_exit(125);
    // Both stdout and stderr append to inOutput, and stdin reads /dev/null, so no child waits on
    // the terminal.
    const int out = ::open(inOutput.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) {
        ::dup2(out, 1);
        ::dup2(out, 2);
    }
    const int none = ::open("/dev/null", O_RDONLY);
    if (none >= 0)
        ::dup2(none, 0);
    // Exit code 126 means the folder could not be entered; 127 means execve failed.
    if (!inDir.empty() && ::chdir(inDir.c_str()) != 0)
        ::_exit(126);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
}

void TestXSession::Stop(pid_t& inOutPid)
{
    if (inOutPid <= 0)
        return;
    int status = 0;
    // A result of 0 means the child is still running. If it has already ended, this call reaps it
    // and only the group kill below runs.
    if (::waitpid(inOutPid, &status, WNOHANG) == 0) {
        ::kill(-inOutPid, SIGTERM);
        const Clock::time_point start = Clock::now();
        while (::waitpid(inOutPid, &status, WNOHANG) == 0) {
            // After two seconds of waiting on SIGTERM, the group gets SIGKILL and the child is
            // waited for without WNOHANG.
            if (Priv_SecondsSince(start) > 2) {
                ::kill(-inOutPid, SIGKILL);
                ::waitpid(inOutPid, &status, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // Whatever it started in its group goes too.
    ::kill(-inOutPid, SIGKILL);
    if (inOutPid == fServer && !fDisplay.empty()) {
        // A server that was killed leaves its lock and socket behind; they are removed while
        // the lock still names it (another session's server may have taken the number since).
        const std::string number = fDisplay.substr(1);
        // For display ":5" the lock is /tmp/.X5-lock and the socket is /tmp/.X11-unix/X5. The
        // lock's text is the owning server's pid.
        const std::string lock = "/tmp/.X" + number + "-lock";
        if (std::atoi(TestReadFile(lock).c_str()) == inOutPid) {
            std::error_code ignored;
            std::filesystem::remove("/tmp/.X11-unix/X" + number, ignored);
            std::filesystem::remove(lock, ignored);
        }
    }
    // Marking the pid -1 makes later Stop calls, including the destructor's, do nothing.
    inOutPid = -1;
}

bool TestXSession::StartServer(int inSeconds)
{
    if (fFolder.empty() || fServer > 0)
        return false;
    // The server picks a free display number and writes it to the pipe once it listens.
    int fds[2];
    if (::pipe(fds) != 0)
        return false;
    const std::string screen =
        std::to_string(fOptions.width) + "x" + std::to_string(fOptions.height) + "x24";
    // -displayfd makes the server choose a free display number and write it to fds[1]. -noreset
    // keeps the server from resetting when its last client leaves.
    fServer = Spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0", screen, "-nolisten", "tcp",
                     "-noreset"},
                    {}, fFolder + "/xvfb.log", "");
    ::close(fds[1]);
    std::string number;
    const Clock::time_point start = Clock::now();
    // The number is read one character at a time, with polls of 100 ms, until a newline, end of
    // file or the time limit. For example, "5\n" gives ":5".
    while (fServer > 0 && Priv_SecondsSince(start) < inSeconds) {
        pollfd ready = {fds[0], POLLIN, 0};
        if (::poll(&ready, 1, 100) != 1)
            continue;
        char c = 0;
        if (::read(fds[0], &c, 1) != 1 || c == '\n')
            break;
        number += c;
    }
    ::close(fds[0]);
    if (number.empty())
        return false;
    fDisplay = ":" + number;
    if (!fOptions.windowManager)
        return true;

    // The window manager's wait shares the start time with the server's, so inSeconds bounds both
    // together.
    fWindowManager = Spawn({"openbox", "--sm-disable"}, {}, fFolder + "/openbox.log", fFolder);
    // The window manager is up once it names its check window on the root.
    while (fWindowManager > 0 && Priv_SecondsSince(start) < inSeconds) {
        std::string output;
        if (RunWithDisplay({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, &output) == 0 &&
            output.find("window id") != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool TestXSession::StartProgram()
{
    if (fDisplay.empty() || fProgram > 0)
        return false;
    std::vector<std::string> environment = {"SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};
    // Under LeakSanitizer: what the system's libraries keep for good on a real display is
    // theirs (XSessionLeaks.supp).
    const char* leakOptions = std::getenv("LSAN_OPTIONS");
    // An existing LSAN_OPTIONS is kept and the suppressions are added after a colon, so
    // "verbosity=1" becomes "verbosity=1:suppressions=...". Unset or empty gives only the
    // suppressions.
    environment.push_back(std::string("LSAN_OPTIONS=") + (leakOptions != nullptr ? leakOptions : "") +
                          (leakOptions != nullptr && leakOptions[0] != 0 ? ":" : "") +
                          "suppressions=" CORVANE_X_LEAK_SUPPRESSIONS);
    // fOptions.environment comes after the defaults, and Spawn drops inherited entries with the
    // same names.
    environment.insert(environment.end(), fOptions.environment.begin(), fOptions.environment.end());
    fProgram = Spawn({fFolder + "/corvane"}, environment, fFolder + "/program.log", fFolder);
    return fProgram > 0;
}

bool TestXSession::WaitForLog(const std::string& inText, int inSeconds)
{
    const Clock::time_point start = Clock::now();
    while (Priv_SecondsSince(start) < inSeconds) {
        if (Log().find(inText) != std::string::npos)
            return true;
        // A program that has ended gets one last look at its log, since it may have written the
        // line just before ending.
        if (!ProgramRunning())
            return Log().find(inText) != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

bool TestXSession::WaitForMainMenu(int inSeconds)
{
    const Clock::time_point start = Clock::now();
    bool activated = false;
    Clock::time_point lastAnswer{};
    while (Priv_SecondsSince(start) < inSeconds && ProgramRunning()) {
        const std::string log = Log();
        // The window is activated once, when the dialog line first appears; without a window
        // manager only focus is set.
        if (!activated && log.find(kPriv_DialogLine) != std::string::npos) {
            // The window gets the keyboard as a user's click would give it.
            RunWithDisplay({"xdotool", "search", "--sync", "--name", "^Corvane$",
                            fOptions.windowManager ? "windowactivate" : "windowfocus", "--sync"});
            activated = true;
        }
        // Return saves the dialog; it is typed again while the dialog stays.
        if (activated && log.find(kPriv_LoadingLine) == std::string::npos &&
            Clock::now() - lastAnswer > std::chrono::seconds(2)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            Key("Return");
            lastAnswer = Clock::now();
        }
        const size_t lastModule = log.find(kPriv_LastModuleLine);
        // The menu counts as up only when the picture line comes after the last module's line.
        // After the settle time, the result is whether the program still runs.
        if (lastModule != std::string::npos && log.find(kPriv_MenuPictureLine, lastModule) != std::string::npos) {
            std::this_thread::sleep_for(kPriv_MenuSettle);
            return ProgramRunning();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

int TestXSession::RunWithDisplay(const std::vector<std::string>& inArgs, std::string* outOutput)
{
    const std::string output = fFolder + "/tool.out";
    // Output from an earlier tool is removed first, so outOutput holds only this run's output.
    std::filesystem::remove(output);
    const pid_t child = Spawn(inArgs, {}, output, fFolder);
    if (child <= 0)
        return -1;
    int status = 0;
    const Clock::time_point start = Clock::now();
    while (::waitpid(child, &status, WNOHANG) == 0) {
        // A tool waiting on a server that went away gives up here.
        if (Priv_SecondsSince(start) > 10) {
            ::kill(-child, SIGKILL);
            ::waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (outOutput != nullptr)
        *outOutput = TestReadFile(output);
    // A tool killed by a signal, or cut off after ten seconds, gives -1; otherwise the result is
    // its exit status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool TestXSession::Key(const std::string& inKeys)
{
    std::vector<std::string> args = {"xdotool", "key", "--delay", "40"};
    for (const std::string& key : Priv_Words(inKeys))
        args.push_back(key);
    return RunWithDisplay(args) == 0;
}

bool TestXSession::KeyDown(const std::string& inKey) { return RunWithDisplay({"xdotool", "keydown", inKey}) == 0; }

bool TestXSession::KeyUp(const std::string& inKey) { return RunWithDisplay({"xdotool", "keyup", inKey}) == 0; }

bool TestXSession::Type(const std::string& inText)
{
    return RunWithDisplay({"xdotool", "type", "--delay", "60", inText}) == 0;
}

std::string TestXSession::Screenshot(const std::string& inPath)
{
    // import, when it is on PATH, writes a PNG; otherwise xwd writes an X window dump. The
    // extension is added to inPath, and a failed capture returns an empty string.
    if (!Priv_FindInPath("import").empty()) {
        const std::string path = inPath + ".png";
        return RunWithDisplay({"import", "-window", "root", path}) == 0 ? path : "";
    }
    const std::string path = inPath + ".xwd";
    return RunWithDisplay({"xwd", "-root", "-silent", "-out", path}) == 0 ? path : "";
}

void TestXSession::KillServer(int inSignal)
{
    // Only the server's own pid is signalled, not its process group as in Stop.
    if (fServer > 0)
        ::kill(fServer, inSignal);
}

void TestXSession::SignalServer(int inSignal)
{
    if (fServer > 0)
        ::kill(fServer, inSignal);
}

void TestXSession::SignalProgram(int inSignal)
{
    if (fProgram > 0)
        ::kill(fProgram, inSignal);
}

bool TestXSession::ProgramRunning() const
{
    if (fProgram <= 0)
        return false;
    // Still running, or ended and not yet waited for (a zombie).
    char state = 0;
    std::FILE* stat = std::fopen(("/proc/" + std::to_string(fProgram) + "/stat").c_str(), "r");
    if (stat == nullptr)
        return false;
    const int read = std::fscanf(stat, "%*d (%*[^)]) %c", &state);
    std::fclose(stat);
    // The pid counts as running only while its /proc entry exists with a state other than zombie
    // or dead, so a program that ended but is not yet reaped reads as stopped.
    return read == 1 && state != 'Z' && state != 'X';
}

size_t TestXSession::ProgramProcesses() const { return fProgram > 0 ? Priv_GroupSize(fProgram) : 0; }

int TestXSession::WaitForProgram(double inSeconds, double* outSeconds, const std::string& inMark,
                                 double* outSecondsFromMark)
{
    const Clock::time_point start = Clock::now();
    int status = -1;
    // fLeftOver records how many processes of the group were still alive when the wait ended, or 0
    // when none were.
    fLeftOver = 0;
    std::optional<Clock::time_point> marked;
    const auto lookForMark = [&] {
        // The mark time is taken the first time inMark appears in the log, checked every 5 ms, so
        // outSecondsFromMark runs from then until the return.
        if (!inMark.empty() && !marked && Log().find(inMark) != std::string::npos)
            marked = Clock::now();
    };
    while (fProgram > 0) {
        lookForMark();
        // After waitpid reaps the program, its group id is still used to count what it left,
        // within the same inSeconds budget.
        if (::waitpid(fProgram, &status, WNOHANG) == fProgram) {
            // What it started ends with it, within the same time; what is left goes now.
            while ((fLeftOver = Priv_GroupSize(fProgram)) > 0 && Priv_SecondsSince(start) <= inSeconds)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            lookForMark();
            ::kill(-fProgram, SIGKILL);
            fProgram = -1;
            break;
        }
        // On time-out the status is -1, and the processes left are counted before Stop ends the
        // group.
        if (Priv_SecondsSince(start) > inSeconds) {
            status = -1;
            fLeftOver = Priv_GroupSize(fProgram);
            Stop(fProgram);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (outSeconds != nullptr)
        *outSeconds = Priv_SecondsSince(start);
    if (outSecondsFromMark != nullptr)
        *outSecondsFromMark = marked ? Priv_SecondsSince(*marked) : -1;
    return status;
}

std::string TestXSession::Log() const { return TestReadFile(DataPath("CorvaneWin32.log")); }

// Gathers the display and the tails of the program's log and of the program, server and
// window-manager output files into one text.
std::string TestXSession::Report() const
{
    return "display: " + (fDisplay.empty() ? std::string("none") : fDisplay) +
           (fProgram > 0 ? ", program started" : "") + "\nlog: " + Priv_Tail(Log(), 1500) +
           "\noutput: " + Priv_Tail(TestReadFile(fFolder + "/program.log"), 1500) +
           "\nserver: " + Priv_Tail(TestReadFile(fFolder + "/xvfb.log"), 500) +
           "\nwindow manager: " + Priv_Tail(TestReadFile(fFolder + "/openbox.log"), 500);
}
