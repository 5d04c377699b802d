// The kit's system services on SDL2 and POSIX. The headless switch and the message-box sink
// are in Kit_System_Headless.cpp.
#include "Kit_System.h"

#include "Kit_Headless.h"
#include "Kit_Input.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
bool sPriv_SdlStarted = false;
int sPriv_LockFd = -1;
std::string sPriv_AppFolder;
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
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_VIDEO) != 0)
        return false;
    sPriv_SdlStarted = true;
    // Pads are optional: a machine without them, or without the subsystem, plays on.
    SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    return true;
}

void Kit_ShutDown()
{
    if (sPriv_SdlStarted) {
        SDL_Quit();
        sPriv_SdlStarted = false;
    }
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
    if (!Kit_IsHeadless() && sPriv_SdlStarted) {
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
    if (Kit_IsHeadless() || !sPriv_SdlStarted)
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
    if (Kit_IsHeadless() || !sPriv_SdlStarted)
        return 1;
    return SDL_OpenURL(url) == 0 ? 0 : 1;
}

void Kit_Fatal(const char* text)
{
    Kit_KeyboardSetGrab(false);
    Kit_MessageBox("Fatal", text);
    std::_Exit(1);
}
