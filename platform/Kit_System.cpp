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
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
bool sPriv_SdlStarted = false;
int sPriv_LockFd = -1;
std::string sPriv_AppFolder;

std::atomic<bool> sPriv_DisplayLost{false};
pthread_t sPriv_MainThread;
std::atomic<bool> sPriv_MainThreadKnown{false};

// The watchdog's line and log file, made before it is armed: its signal handler only writes.
char sPriv_WatchdogLine[160];
size_t sPriv_WatchdogLineLength = 0;
char sPriv_WatchdogLog[512];

void Priv_OnWatchdog(int)
{
    [[maybe_unused]] ssize_t written = ::write(2, sPriv_WatchdogLine + 2, sPriv_WatchdogLineLength - 2);
    if (sPriv_WatchdogLog[0] != 0) {
        const int log = ::open(sPriv_WatchdogLog, O_WRONLY | O_APPEND | O_CLOEXEC);
        if (log >= 0) {
            written = ::write(log, sPriv_WatchdogLine, sPriv_WatchdogLineLength);
            ::close(log);
        }
    }
    ::_exit(1);
}

// Xlib calls this when the connection to the X server breaks (the server ended: a log-off or
// a crash). Xlib's own handler ends the process with exit(1), whose exit handlers then call
// the dead connection again (SDL's window and display teardown): a spin inside Xlib, or a
// second error inside exit() and an abort. This one never returns into Xlib: on the main
// thread the program's handler runs its shut-down without the display and ends the process;
// another thread leaves the loss to the main thread's next poll and waits for the end.
int Priv_OnDisplayIOError(Display*)
{
    sPriv_DisplayLost.store(true);
    if (sPriv_MainThreadKnown.load() && pthread_equal(pthread_self(), sPriv_MainThread))
        Kit_Priv_DisplayLost();
    for (;;)
        ::pause();
}

// SDL 2.26 leaves Xlib's default I/O-error handler in place; the kit puts its own there. Xlib
// is SDL's own, loaded by its X11 video driver, and is looked up rather than linked.
void Priv_CatchDisplayLoss()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0)
        return;
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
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
}  // namespace

bool Kit_Init()
{
    if (Kit_IsHeadless())
        return true;
    sPriv_MainThread = pthread_self();
    sPriv_MainThreadKnown.store(true);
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
    Kit_Priv_Video_ForgetWindow();
    Kit_Priv_Input_ReportDisplayLost();
    // Nobody ended the process (no handler yet, or it returned): nothing was started that a
    // shut-down would have to save.
    std::fprintf(stderr, "The connection to the display was lost.\n");
    std::_Exit(0);
}

void Kit_StartEndWatchdog(int inSeconds, const char* inLogPath)
{
    const int length = std::snprintf(sPriv_WatchdogLine, sizeof(sPriv_WatchdogLine),
                                     "\n\nThe shut-down did not finish within %d s: the process ends now.\n",
                                     inSeconds);
    sPriv_WatchdogLineLength = length > 0 ? std::min(size_t(length), sizeof(sPriv_WatchdogLine) - 1) : 0;
    sPriv_WatchdogLog[0] = 0;
    if (inLogPath != nullptr)
        std::snprintf(sPriv_WatchdogLog, sizeof(sPriv_WatchdogLog), "%s", inLogPath);
    struct sigaction action = {};
    action.sa_handler = Priv_OnWatchdog;
    sigemptyset(&action.sa_mask);
    sigaction(SIGALRM, &action, nullptr);
    alarm(static_cast<unsigned>(std::max(inSeconds, 1)));
}

void Kit_StopEndWatchdog() { alarm(0); }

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
    if (!Kit_IsHeadless() && sPriv_SdlStarted && !Kit_DisplayLost()) {
        const Priv_BoxKeyboard keyboard;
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
    if (Kit_IsHeadless() || !sPriv_SdlStarted || Kit_DisplayLost())
        return false;
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, no},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, yes},
    };
    SDL_MessageBoxData data = {SDL_MESSAGEBOX_INFORMATION, Kit_Priv_MainWindow(), title, text, 2, buttons, nullptr};
    int button = 0;
    const Priv_BoxKeyboard keyboard;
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
