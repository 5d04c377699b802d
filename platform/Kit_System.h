// The kit's system services: start and stop, single-instance lock, application folder,
// message boxes, web addresses and byte swapping.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

// Starts the kit (SDL's event, video, joystick and game-controller subsystems, or
// nothing when headless). Returns false when the video subsystem cannot start.
bool Kit_Init();
void Kit_ShutDown();
// What went wrong in the kit's last failed call.
const char* Kit_GetLastError();

// True once the connection to the display went away (see kDisplayLost in Kit_Input.h).
bool Kit_DisplayLost();

// The end watch: a program asked to end ends, whatever it waits on. From Kit_CatchEndSignals
// (Kit_Input.h) on, an end request (an end signal, or the display lost on a thread other than
// the main one) that the program has not taken within 2 s (its main thread blocked on a display
// that no longer answers, or in a message box) lets the display and any box go: the main thread
// then meets the display's loss and shuts down as for a log-off. Should it still not have taken
// the request the shut-down's time later, the process ends with exit code 1 without its
// shut-down. Each of these says so in a line on stderr and in the log.
// Kit_SetEndWatch gives the shut-down's time (5 s until set) and the log file (appended to).
void Kit_SetEndWatch(int inSeconds, const char* inLogPath);
// The shut-down has begun: from now on the process ends within inSeconds whatever happens, its
// exit handlers and the runtime's own end included; when it is still running then, a line
// saying so goes to stderr and to the file inLogPath (when given, appended), and the process
// ends with exit code 1 without its exit handlers. A second call starts the time again.
void Kit_StartEndWatchdog(int inSeconds, const char* inLogPath);

// Headless mode: no SDL at all; the window exists only in memory, no device gives input (a
// script still may), message boxes go to the sink or else to stderr, no audio device opens
// unless one is chosen. Chosen before Kit_Init.
void Kit_SetHeadless(bool headless);
bool Kit_IsHeadless();

// Single-instance lock on a lock file in the application folder: 0 when this process
// holds it, non-zero when another copy does.
int Kit_Allow1Instance(const char* lockName);
void Kit_Release1Instance();

// The folder of the executable, or the one a test chose.
std::string Kit_GetApplicationFolder();
void Kit_SetApplicationFolder(const std::string& folder);

// Message boxes, owned by the main window. None is shown once the program was asked to end,
// and one that is shown then goes (a two-option box counts as answered with its second
// button). The sink, when set, receives every box instead
// of the screen (and answers the two-option boxes: onTwoOption when given, else onYesNo).
struct Kit_MessageBoxSink {
    std::function<void(const std::string& title, const std::string& text)> onMessage;
    std::function<bool(const std::string& title, const std::string& text)> onYesNo;
    std::function<bool(const std::string& title, const std::string& text, const std::string& yesLabel,
                       const std::string& noLabel)>
        onTwoOption = nullptr;
};
void Kit_MessageBox(const char* title, const char* text);
// A box with two buttons, "Yes" and "No" unless labelled otherwise (an empty or NULL label
// keeps its default); true when the first is chosen.
bool Kit_MessageBoxYesNo(const char* title, const char* text, const char* yesLabel = nullptr,
                         const char* noLabel = nullptr);
void Kit_SetMessageBoxSink(const Kit_MessageBoxSink* sink);

// Opens an http or https address in the system browser; 0 on success, non-zero otherwise
// (any other scheme is refused).
int Kit_LaunchURL(const char* url);

// The kit's fatal report: shows the text and ends the process with exit code 1.
[[noreturn]] void Kit_Fatal(const char* text);

// Byte swapping.
constexpr uint32_t Kit_SwapULong(uint32_t v)
{
    return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}
constexpr uint16_t Kit_SwapShort(uint16_t v) { return static_cast<uint16_t>((v >> 8) | (v << 8)); }
