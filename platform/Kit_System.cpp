// The kit's system services on SDL2 and POSIX, with the loss of the X display and the
// watchdog of a shut-down. The headless switch and the message-box sink are in
// Kit_System_Headless.cpp.
#include "Kit_System.h"

#include "Kit_Headless.h"
#include "Kit_Input.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
bool sPriv_SdlStarted = false;
int sPriv_LockFd = -1;
std::string sPriv_AppFolder;

std::atomic<bool> sPriv_DisplayLost{false};
pthread_t sPriv_MainThread;
std::atomic<bool> sPriv_MainThreadKnown{false};
// The program's own process. SDL forks children of its own (a message box, the start of a web
// browser) that inherit the program's handlers: none of them may act as the program.
pid_t sPriv_MainPid = 0;
// The display's connection (its socket), while there is one: cutting it ends a wait on a
// server that no longer answers.
volatile std::sig_atomic_t sPriv_DisplayFd = -1;

// What the end watch knows, written before it can fire: its handlers only read and write.
// The watch runs in stages on the one alarm of the process:
//  - an end request (an end signal, or the display lost on a thread other than the main one)
//    starts it: the main thread must take the request within kPriv_TakeSeconds;
//  - a request not taken by then lets the display and any message box go, which ends the wait
//    the main thread sits in (it then meets the display's loss and shuts down in order), and
//    gives it the shut-down's own time to end;
//  - the shut-down (Kit_StartEndWatchdog) has its time; when that is up, the process ends.
constexpr unsigned kPriv_TakeSeconds = 2;
constexpr int kPriv_DefaultEndSeconds = 5;
enum : int { kPriv_Watch_Off, kPriv_Watch_Request, kPriv_Watch_Untaken, kPriv_Watch_ShutDown };
volatile std::sig_atomic_t sPriv_WatchStage = kPriv_Watch_Off;
volatile std::sig_atomic_t sPriv_WatchRequests = 0;  // end requests start the watch
volatile std::sig_atomic_t sPriv_EndSeconds = kPriv_DefaultEndSeconds;
volatile std::sig_atomic_t sPriv_EndAsked = 0;
// A line of the watch, formatted ahead.
struct Priv_WatchLine {
    char text[200];
    size_t length;
};
Priv_WatchLine sPriv_WatchdogLine{};    // the shut-down's time is up
Priv_WatchLine sPriv_UntakenLine{};     // a request not taken in time: the display goes
Priv_WatchLine sPriv_UnansweredLine{};  // a request still not taken: the process ends
char sPriv_WatchdogLog[512];

// A message box shown now, and the child process SDL shows it from (in memory shared with the
// child, which writes its own number there). The child ends when the program is asked to end,
// and with the program.
struct Priv_BoxShared {
    std::atomic<pid_t> child;
    std::atomic<int> endAsked;
};
Priv_BoxShared* sPriv_Box = nullptr;
volatile std::sig_atomic_t sPriv_BoxShown = 0;

// A line of the watch to stderr (without its leading blank lines) and to the log.
void Priv_WriteWatchLine(const Priv_WatchLine& inLine)
{
    if (inLine.length < 2)
        return;
    [[maybe_unused]] ssize_t written = ::write(2, inLine.text + 2, inLine.length - 2);
    if (sPriv_WatchdogLog[0] != 0) {
        const int log = ::open(sPriv_WatchdogLog, O_WRONLY | O_APPEND | O_CLOEXEC);
        if (log >= 0) {
            written = ::write(log, inLine.text, inLine.length);
            ::close(log);
        }
    }
}

void Priv_EndBoxChild()
{
    if (sPriv_Box == nullptr)
        return;
    sPriv_Box->endAsked.store(1);
    const pid_t child = sPriv_Box->child.load();
    if (sPriv_BoxShown != 0 && child > 0)
        ::kill(child, SIGKILL);
}

void Priv_OnWatchdog(int)
{
    if (sPriv_WatchStage == kPriv_Watch_Request) {
        // The main thread did not take the request: it waits on a display that does not answer,
        // or in a box. Both go; the shut-down then has its own time.
        sPriv_WatchStage = kPriv_Watch_Untaken;
        Priv_WriteWatchLine(sPriv_UntakenLine);
        Priv_EndBoxChild();
        if (sPriv_DisplayFd >= 0)
            ::shutdown(sPriv_DisplayFd, SHUT_RDWR);
        alarm(static_cast<unsigned>(sPriv_EndSeconds));
        return;
    }
    Priv_WriteWatchLine(sPriv_WatchStage == kPriv_Watch_Untaken ? sPriv_UnansweredLine : sPriv_WatchdogLine);
    ::_exit(1);
}

void Priv_InstallWatchdog()
{
    struct sigaction action = {};
    action.sa_handler = Priv_OnWatchdog;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGALRM, &action, nullptr);
}

__attribute__((format(printf, 2, 3))) void Priv_FormatWatchLine(Priv_WatchLine& outLine, const char* inFormat, ...)
{
    va_list args;
    va_start(args, inFormat);
    const int length = std::vsnprintf(outLine.text, sizeof(outLine.text), inFormat, args);
    va_end(args);
    outLine.length = length > 0 ? std::min(size_t(length), sizeof(outLine.text) - 1) : 0;
}

// The lines of the watch for a shut-down of inSeconds.
void Priv_PrepareWatchLines(int inSeconds)
{
    sPriv_EndSeconds = std::max(inSeconds, 1);
    Priv_FormatWatchLine(sPriv_WatchdogLine, "\n\nThe shut-down did not finish within %d s: the process ends now.\n",
                         inSeconds);
    Priv_FormatWatchLine(sPriv_UntakenLine,
                         "\n\nThe request to end was not taken within %u s: the display and any message box are "
                         "let go.\n",
                         kPriv_TakeSeconds);
    Priv_FormatWatchLine(sPriv_UnansweredLine,
                         "\n\nThe request to end was still not taken %d s later: the process ends now, without its "
                         "shut-down.\n",
                         inSeconds);
}

void Priv_SetWatchLog(const char* inLogPath)
{
    if (inLogPath == nullptr)
        return;
    // Written while no handler reads it: an end request reads it only once the watch runs.
    std::snprintf(sPriv_WatchdogLog, sizeof(sPriv_WatchdogLog), "%s", inLogPath);
}

// An end request arrived: the watch starts unless it runs already. Safe in a signal handler.
void Priv_StartRequestWatch()
{
    if (sPriv_WatchRequests == 0 || sPriv_WatchStage != kPriv_Watch_Off)
        return;
    sPriv_WatchStage = kPriv_Watch_Request;
    alarm(kPriv_TakeSeconds);
}

// In a child the program forks through SDL: the end signals end it as they end any program,
// it ends with the program (a box left on the screen would answer to nobody), and a box child
// tells the program its number, or ends at once when the program was asked to end already.
void Priv_AtForkChild()
{
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGALRM})
        std::signal(signal, SIG_DFL);
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (sPriv_BoxShown != 0 && sPriv_Box != nullptr) {
        sPriv_Box->child.store(::getpid());
        if (sPriv_Box->endAsked.load() != 0)
            ::_exit(1);
    }
}

// Xlib calls this when the connection to the X server breaks (the server ended: a log-off or
// a crash). Xlib's own handler ends the process with exit(1), whose exit handlers then call
// the dead connection again (SDL's window and display teardown): a spin inside Xlib, or a
// second error inside exit() and an abort. This one never returns into Xlib. In a child SDL
// forked (the connection is the box's own) the child ends at once, running nothing of the
// program's. On the main thread the program's handler runs its shut-down without the display
// and ends the process; another thread leaves the loss to the main thread's next poll, with
// the end watch started, and waits for the end.
int Priv_OnDisplayIOError(Display*)
{
    if (::getpid() != sPriv_MainPid)
        ::_exit(1);
    sPriv_DisplayLost.store(true);
    if (sPriv_MainThreadKnown.load() && pthread_equal(pthread_self(), sPriv_MainThread))
        Kit_Priv_DisplayLost();
    Priv_StartRequestWatch();
    for (;;)
        ::pause();
}

void* Priv_Xlib() { return dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD); }

// SDL 2.26 leaves Xlib's default I/O-error handler in place; the kit puts its own there. Xlib
// is SDL's own, loaded by its X11 video driver, and is looked up rather than linked.
void Priv_CatchDisplayLoss()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0)
        return;
    void* xlib = Priv_Xlib();
    if (xlib == nullptr)
        return;
    typedef XIOErrorHandler (*SetIOErrorHandlerFn)(XIOErrorHandler);
    const auto setHandler = reinterpret_cast<SetIOErrorHandlerFn>(dlsym(xlib, "XSetIOErrorHandler"));
    if (setHandler != nullptr)
        setHandler(Priv_OnDisplayIOError);
    dlclose(xlib);
}
}  // namespace

SDL_Window* Kit_Priv_MainWindow();  // Kit_Video.cpp

namespace {
// A box is a window of its own: while it is shown, the keyboard is the box's, then goes back
// to the main window if that held it.
class Priv_BoxKeyboard {
public:
    Priv_BoxKeyboard() : fHeld(Kit_KeyboardGrabWanted())
    {
        if (fHeld)
            Kit_KeyboardSetGrab(false);
    }
    ~Priv_BoxKeyboard()
    {
        if (fHeld)
            Kit_KeyboardSetGrab(true);
    }
    Priv_BoxKeyboard(const Priv_BoxKeyboard&) = delete;
    Priv_BoxKeyboard& operator=(const Priv_BoxKeyboard&) = delete;

private:
    bool fHeld;
};

// A box on the screen. SDL shows it from a child process of its own, which a request to end
// the program ends (the box then counts as answered with its escape button).
class Priv_BoxShown {
public:
    Priv_BoxShown()
    {
        if (sPriv_Box != nullptr)
            sPriv_Box->child.store(0);
        sPriv_BoxShown = 1;
    }
    ~Priv_BoxShown()
    {
        sPriv_BoxShown = 0;
        if (sPriv_Box != nullptr)
            sPriv_Box->child.store(0);
    }
    Priv_BoxShown(const Priv_BoxShown&) = delete;
    Priv_BoxShown& operator=(const Priv_BoxShown&) = delete;
};

// Whether a box can go on the screen: not headless, not without the display, and not once the
// program was asked to end.
bool Priv_CanShowBox() { return !Kit_IsHeadless() && sPriv_SdlStarted && !Kit_DisplayLost() && sPriv_EndAsked == 0; }
}  // namespace

bool Kit_Init()
{
    if (Kit_IsHeadless())
        return true;
    sPriv_MainThread = pthread_self();
    sPriv_MainThreadKnown.store(true);
    sPriv_MainPid = ::getpid();
    if (sPriv_Box == nullptr) {
        void* shared =
            ::mmap(nullptr, sizeof(Priv_BoxShared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared != MAP_FAILED)
            sPriv_Box = new (shared) Priv_BoxShared{{0}, {0}};
        pthread_atfork(nullptr, nullptr, Priv_AtForkChild);
    }
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_VIDEO) != 0)
        return false;
    sPriv_SdlStarted = true;
    Priv_CatchDisplayLoss();
    // Pads are optional: a machine without them, or without the subsystem, plays on.
    SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    return true;
}

void Kit_ShutDown()
{
    if (!sPriv_SdlStarted)
        return;
    sPriv_SdlStarted = false;
    sPriv_DisplayFd = -1;
    if (Kit_DisplayLost()) {
        // SDL's video teardown would call the dead connection: only what needs no display
        // stops (the audio device is closed already by its owner).
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK | SDL_INIT_AUDIO);
        return;
    }
    SDL_Quit();
}

bool Kit_DisplayLost() { return sPriv_DisplayLost.load(); }

void Kit_Priv_DisplayLost()
{
    sPriv_DisplayLost.store(true);
    sPriv_DisplayFd = -1;
    Kit_Priv_Video_ForgetWindow();
    Kit_Priv_Input_ReportDisplayLost();
    // Nobody ended the process (no handler yet, or it returned): nothing was started that a
    // shut-down would have to save.
    std::fprintf(stderr, "The connection to the display was lost.\n");
    std::_Exit(0);
}

void Kit_Priv_NoteDisplayConnection(SDL_Window* inWindow)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (inWindow == nullptr || !SDL_GetWindowWMInfo(inWindow, &info) || info.subsystem != SDL_SYSWM_X11)
        return;
    void* xlib = Priv_Xlib();
    if (xlib == nullptr)
        return;
    typedef int (*ConnectionNumberFn)(Display*);
    const auto connectionNumber = reinterpret_cast<ConnectionNumberFn>(dlsym(xlib, "XConnectionNumber"));
    if (connectionNumber != nullptr)
        sPriv_DisplayFd = connectionNumber(info.info.x11.display);
    dlclose(xlib);
}

void Kit_Priv_WatchEndRequests()
{
    sPriv_MainPid = ::getpid();
    if (sPriv_WatchdogLine.length == 0)
        Priv_PrepareWatchLines(kPriv_DefaultEndSeconds);
    Priv_InstallWatchdog();
    sPriv_WatchRequests = 1;
}

void Kit_Priv_EndSignalled()
{
    if (::getpid() != sPriv_MainPid)
        return;
    sPriv_EndAsked = 1;
    Priv_EndBoxChild();
    Priv_StartRequestWatch();
}

void Kit_SetEndWatch(int inSeconds, const char* inLogPath)
{
    Priv_SetWatchLog(inLogPath);
    Priv_PrepareWatchLines(inSeconds);
}

void Kit_StartEndWatchdog(int inSeconds, const char* inLogPath)
{
    alarm(0);
    Kit_SetEndWatch(inSeconds, inLogPath);
    Priv_InstallWatchdog();
    sPriv_WatchStage = kPriv_Watch_ShutDown;
    alarm(static_cast<unsigned>(std::max(inSeconds, 1)));
}

const char* Kit_GetLastError() { return SDL_GetError(); }

int Kit_Allow1Instance(const char* lockName)
{
    if (sPriv_LockFd >= 0)
        return 0;
    std::string path = Kit_GetApplicationFolder() + "/." + lockName;
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return 0;  // No lock file can be made here: run unguarded rather than not at all.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return 1;
    }
    sPriv_LockFd = fd;
    return 0;
}

void Kit_Release1Instance()
{
    if (sPriv_LockFd >= 0) {
        ::close(sPriv_LockFd);
        sPriv_LockFd = -1;
    }
}

std::string Kit_GetApplicationFolder()
{
    if (!sPriv_AppFolder.empty())
        return sPriv_AppFolder;
    char buffer[4096];
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof(buffer) - 1);
    if (n <= 0)
        return ".";
    buffer[n] = 0;
    char* slash = std::strrchr(buffer, '/');
    if (slash == nullptr)
        return ".";
    if (slash == buffer)
        return "/";
    *slash = 0;
    return buffer;
}

void Kit_SetApplicationFolder(const std::string& folder) { sPriv_AppFolder = folder; }

void Kit_MessageBox(const char* title, const char* text)
{
    if (Kit_Priv_Sink_Message(title, text))
        return;
    std::fprintf(stderr, "%s\n%s\n", title, text);
    if (Priv_CanShowBox()) {
        const Priv_BoxKeyboard keyboard;
        const Priv_BoxShown shown;
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, Kit_Priv_MainWindow());
    }
}

bool Kit_MessageBoxYesNo(const char* title, const char* text, const char* yesLabel, const char* noLabel)
{
    const char* yes = yesLabel != nullptr && yesLabel[0] != 0 ? yesLabel : "Yes";
    const char* no = noLabel != nullptr && noLabel[0] != 0 ? noLabel : "No";
    bool answer = false;
    if (Kit_Priv_Sink_YesNo(title, text, yes, no, answer))
        return answer;
    if (!Priv_CanShowBox())
        return false;
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, no},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yes},
    };
    SDL_MessageBoxData data = {SDL_MESSAGEBOX_INFORMATION, Kit_Priv_MainWindow(), title, text, 2, buttons, nullptr};
    int button = 0;
    const Priv_BoxKeyboard keyboard;
    const Priv_BoxShown shown;
    if (SDL_ShowMessageBox(&data, &button) != 0)
        return false;
    return button == 1;
}

int Kit_LaunchURL(const char* url)
{
    if (url == nullptr)
        return 1;
    if (std::strncmp(url, "http://", 7) != 0 && std::strncmp(url, "https://", 8) != 0)
        return 1;
    if (Kit_IsHeadless() || !sPriv_SdlStarted || Kit_DisplayLost())
        return 1;
    return SDL_OpenURL(url) == 0 ? 0 : 1;
}

void Kit_Fatal(const char* text)
{
    Kit_KeyboardSetGrab(false);
    Kit_MessageBox("Fatal", text);
    std::_Exit(1);
}
