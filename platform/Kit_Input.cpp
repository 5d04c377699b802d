// The kit's input on SDL2: events are pumped by the keyboard poll, keys are reported by kit
// key codes (SDL scancode -> PC scan code and extended flag -> kit code), and the input state
// they feed. The script of events that can stand in for the devices is in
// Kit_Input_Headless.cpp.
#include "Kit_Input.h"

#include "Kit_Headless.h"
#include "Kit_System.h"
#include "Kit_Video.h"

#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <deque>
#include <utility>

// Kit_KeyboardSetGrab makes no grab call when this returns null.
SDL_Window* Kit_Priv_MainWindow();  // Kit_Video.cpp

namespace {
// Scan codes here are below 128, so this bit carries the extended flag. Kit_KeyboardGetRawKey
// splits it off again.
constexpr int kPriv_Extended = 128;
// The limit for both the character queue and the raw key queue; entries beyond 64 are dropped.
constexpr size_t kPriv_MaxQueuedChars = 64;

// One opened device: controller when SDL maps it as a game controller, otherwise joystick.
// instance starts at -1 and becomes the SDL instance ID once a device opens.
struct Priv_Pad {
    SDL_GameController* controller;
    SDL_Joystick* joystick;  // set when the device is a plain joystick
    SDL_JoystickID instance;
};

// Indexed by kit key code (1 to kKit_NumKeyCodes - 1). Held follows the key's state. Pressed
// latches on a first press and stays set until Kit_KeyboardHasBeenPressedClear or
// Kit_KeyboardFlush clears it.
bool sPriv_Held[kKit_NumKeyCodes];
bool sPriv_Pressed[kKit_NumKeyCodes];
std::deque<char> sPriv_Chars;
std::deque<int> sPriv_RawKeys;  // scan code + kPriv_Extended when extended
// Bit n-1 stands for button n, for buttons 1 to 16.
int sPriv_MouseButtons = 0;
// Set on an up-to-down or down-to-up transition and cleared only by the matching read-and-clear
// call.
bool sPriv_MousePressed = false;
bool sPriv_MouseReleased = false;
// The pointer in page coordinates: the last point that mapped onto the page, or a point set
// directly by the input script.
int sPriv_MouseX = 0, sPriv_MouseY = 0;
// Each routine appears once and runs at every keyboard poll, in the order it was added.
std::vector<Kit_PollRoutine> sPriv_Routines;
// When the window system was last asked for new events (SDL's milliseconds).
uint64_t sPriv_LastPump = 0;
Kit_WindowEventHandler sPriv_WindowHandler = nullptr;
// Set by the handler of the termination, interrupt and hang-up signals, which also starts the
// end watch (Kit_System.h).
volatile std::sig_atomic_t sPriv_EndSignalled = 0;
// The window event handler had kDisplayLost.
bool sPriv_DisplayLossReported = false;

// Only sets the flag and tells the end watch. Kit_KeyboardKbhit turns the flag into kEndRequested
// on the polling thread.
void Priv_OnEndSignal(int)
{
    sPriv_EndSignalled = 1;
    Kit_Priv_EndSignalled();
}

// The keyboard grab asked for last (Kit_KeyboardSetGrab).
bool sPriv_GrabWanted = false;

// The devices in SDL's device order as of the last reopen; Kit_JoystickReadButtons indexes by this
// order.
std::vector<Priv_Pad> sPriv_Pads;
bool sPriv_JoysticksOpen = false;
bool sPriv_CursorVisible = true;
// Created the first time each cursor is set and kept for later calls.
SDL_Cursor* sPriv_ArrowCursor = nullptr;
SDL_Cursor* sPriv_WaitCursor = nullptr;

// The PC scan code, plus kPriv_Extended for extended keys, of each SDL scancode the kit
// knows; 0 for the others.
int Priv_ScanFromSdl(SDL_Scancode sc)
{
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        static const int letters[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                        49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
        return letters[sc - SDL_SCANCODE_A];
    }
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0)
        return 2 + (sc - SDL_SCANCODE_1);
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10)
        return 59 + (sc - SDL_SCANCODE_F1);
    switch (sc) {
    case SDL_SCANCODE_ESCAPE: return 1;
    case SDL_SCANCODE_MINUS: return 12;
    case SDL_SCANCODE_EQUALS: return 13;
    case SDL_SCANCODE_BACKSPACE: return 14;
    case SDL_SCANCODE_TAB: return 15;
    case SDL_SCANCODE_LEFTBRACKET: return 26;
    case SDL_SCANCODE_RIGHTBRACKET: return 27;
    case SDL_SCANCODE_RETURN: return 28;
    case SDL_SCANCODE_LCTRL: return 29;
    case SDL_SCANCODE_SEMICOLON: return 39;
    case SDL_SCANCODE_APOSTROPHE: return 40;
    case SDL_SCANCODE_GRAVE: return 41;
    case SDL_SCANCODE_LSHIFT: return 42;
    case SDL_SCANCODE_BACKSLASH: return 43;
    case SDL_SCANCODE_COMMA: return 51;
    case SDL_SCANCODE_PERIOD: return 52;
    case SDL_SCANCODE_SLASH: return 53;
    case SDL_SCANCODE_RSHIFT: return 54;
    case SDL_SCANCODE_KP_MULTIPLY: return 55;
    case SDL_SCANCODE_LALT: return 56;
    case SDL_SCANCODE_SPACE: return 57;
    case SDL_SCANCODE_CAPSLOCK: return 58;
    case SDL_SCANCODE_NUMLOCKCLEAR: return 69 + kPriv_Extended;
    case SDL_SCANCODE_SCROLLLOCK: return 70;
    case SDL_SCANCODE_KP_7: return 71;
    case SDL_SCANCODE_KP_8: return 72;
    case SDL_SCANCODE_KP_9: return 73;
    case SDL_SCANCODE_KP_MINUS: return 74;
    case SDL_SCANCODE_KP_4: return 75;
    case SDL_SCANCODE_KP_5: return 76;
    case SDL_SCANCODE_KP_6: return 77;
    case SDL_SCANCODE_KP_PLUS: return 78;
    case SDL_SCANCODE_KP_1: return 79;
    case SDL_SCANCODE_KP_2: return 80;
    case SDL_SCANCODE_KP_3: return 81;
    case SDL_SCANCODE_KP_0: return 82;
    case SDL_SCANCODE_KP_PERIOD: return 83;
    case SDL_SCANCODE_NONUSBACKSLASH: return 86;
    case SDL_SCANCODE_F11: return 87;
    case SDL_SCANCODE_F12: return 88;
    case SDL_SCANCODE_PAUSE: return 69;
    case SDL_SCANCODE_KP_ENTER: return 28 + kPriv_Extended;
    case SDL_SCANCODE_RCTRL: return 29 + kPriv_Extended;
    case SDL_SCANCODE_KP_DIVIDE: return 53 + kPriv_Extended;
    case SDL_SCANCODE_PRINTSCREEN: return 55 + kPriv_Extended;
    case SDL_SCANCODE_RALT: return 56 + kPriv_Extended;
    case SDL_SCANCODE_HOME: return 71 + kPriv_Extended;
    case SDL_SCANCODE_UP: return 72 + kPriv_Extended;
    case SDL_SCANCODE_PAGEUP: return 73 + kPriv_Extended;
    case SDL_SCANCODE_LEFT: return 75 + kPriv_Extended;
    case SDL_SCANCODE_RIGHT: return 77 + kPriv_Extended;
    case SDL_SCANCODE_END: return 79 + kPriv_Extended;
    case SDL_SCANCODE_DOWN: return 80 + kPriv_Extended;
    case SDL_SCANCODE_PAGEDOWN: return 81 + kPriv_Extended;
    case SDL_SCANCODE_INSERT: return 82 + kPriv_Extended;
    case SDL_SCANCODE_DELETE: return 83 + kPriv_Extended;
    case SDL_SCANCODE_LGUI: return 91 + kPriv_Extended;
    case SDL_SCANCODE_RGUI: return 92 + kPriv_Extended;
    case SDL_SCANCODE_APPLICATION: return 93 + kPriv_Extended;
    default: return 0;
    }
}

// Latches only on a change of state, so a second down event for a button that is already held sets
// nothing.
void Priv_MouseButton(int bit, bool down)
{
    if (down && (sPriv_MouseButtons & bit) == 0)
        sPriv_MousePressed = true;
    if (!down && (sPriv_MouseButtons & bit) != 0)
        sPriv_MouseReleased = true;
    sPriv_MouseButtons = down ? (sPriv_MouseButtons | bit) : (sPriv_MouseButtons & ~bit);
}

void Priv_QueueChar(char c)
{
    if (sPriv_Chars.size() < kPriv_MaxQueuedChars)
        sPriv_Chars.push_back(c);
}

// Masking keeps the scan code and extended bit within one byte. Unmapped keys arrive here as 0.
void Priv_RawKeyDown(int scanAndExtended)
{
    if (sPriv_RawKeys.size() < kPriv_MaxQueuedChars)
        sPriv_RawKeys.push_back(scanAndExtended & 0xFF);
}

// Repeats change nothing, so Pressed latches once per physical press. Code 0 (an unmapped key) and
// out-of-range codes are ignored.
void Priv_KeyDown(int code, bool repeat)
{
    if (code <= 0 || code >= kKit_NumKeyCodes)
        return;
    if (!repeat) {
        sPriv_Held[code] = true;
        sPriv_Pressed[code] = true;
    }
}

void Priv_KeyUp(int code)
{
    if (code > 0 && code < kKit_NumKeyCodes)
        sPriv_Held[code] = false;
}

// The control characters that the typed-character queue carries besides printable text:
// Backspace, Tab, Enter, Escape, the up arrow as character 30, and the volume keys.
char Priv_ControlChar(SDL_Keycode key)
{
    switch (key) {
    case SDLK_F4: return static_cast<char>(kKit_Char_VolumeUp);
    case SDLK_F3: return static_cast<char>(kKit_Char_VolumeDown);
    case SDLK_BACKSPACE: return 8;
    case SDLK_TAB: return 9;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return 13;
    case SDLK_ESCAPE: return 27;
    case SDLK_UP: return 30;  // the console's recall key
    default: return 0;
    }
}

// With no handler set, window events are dropped.
void Priv_Window(Kit_WindowEvent event)
{
    if (sPriv_WindowHandler != nullptr)
        sPriv_WindowHandler(event);
}

// The window system can still be asked: not headless, its subsystem started and the display
// not lost.
bool Priv_VideoUp() { return !Kit_IsHeadless() && SDL_WasInit(SDL_INIT_VIDEO) != 0 && !Kit_DisplayLost(); }

// Closes every open pad and then, only when joysticks are wanted and the SDL subsystem is up,
// reopens them all. Hot-plugging therefore renumbers the pads, and Kit_JoystickDestroy uses the
// same path to close them.
void Priv_OpenPads()
{
    for (Priv_Pad& pad : sPriv_Pads) {
        if (pad.controller != nullptr)
            SDL_GameControllerClose(pad.controller);
        else if (pad.joystick != nullptr)
            SDL_JoystickClose(pad.joystick);
    }
    sPriv_Pads.clear();
    if (!sPriv_JoysticksOpen || SDL_WasInit(SDL_INIT_JOYSTICK) == 0)
        return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        Priv_Pad pad{nullptr, nullptr, -1};
        if (SDL_IsGameController(i))
            pad.controller = SDL_GameControllerOpen(i);
        if (pad.controller != nullptr)
            pad.instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad.controller));
        else if ((pad.joystick = SDL_JoystickOpen(i)) != nullptr)
            pad.instance = SDL_JoystickInstanceID(pad.joystick);
        if (pad.controller != nullptr || pad.joystick != nullptr)
            sPriv_Pads.push_back(pad);
    }
}

void Priv_HandleSdlEvent(const SDL_Event& e)
{
    // While a script runs, key, text and mouse events from the devices are dropped, but window,
    // render and hot-plug events are still handled.
    const bool devices = !Kit_Priv_InputScript_IsActive();
    switch (e.type) {
    case SDL_QUIT:
        Priv_Window(Kit_WindowEvent::kCloseRequested);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            Priv_Window(Kit_WindowEvent::kActivated);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            Priv_Window(Kit_WindowEvent::kDeactivated);
        else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
            Priv_Window(Kit_WindowEvent::kCloseRequested);
        else if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            // A still screen is presented again, never left stale or scaled for the old size.
            Kit_Video_PresentAgain();
        break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        Kit_Video_PresentAgain();
        break;
    // Raw keys and kit key state take only first presses. Control characters are queued on repeats
    // too, so holding Backspace or Up keeps producing characters.
    case SDL_KEYDOWN:
        if (devices) {
            const int scan = Priv_ScanFromSdl(e.key.keysym.scancode);
            if (e.key.repeat == 0)
                Priv_RawKeyDown(scan);
            Priv_KeyDown(Kit_KeyCode_FromScan(scan), e.key.repeat != 0);
            if (char c = Priv_ControlChar(e.key.keysym.sym))
                Priv_QueueChar(c);
        }
        break;
    case SDL_KEYUP:
        if (devices)
            Priv_KeyUp(Kit_KeyCode_FromScan(Priv_ScanFromSdl(e.key.keysym.scancode)));
        break;
    case SDL_TEXTINPUT:
        if (devices)
            // Printable ASCII only: the bytes of other characters in UTF-8 (0xC2 and 0xC3
            // lead many of them) must never reach the queue as volume characters.
            for (const char* p = e.text.text; *p != 0; ++p)
                if (const unsigned char c = static_cast<unsigned char>(*p); c >= 32 && c <= 126)
                    Priv_QueueChar(*p);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Buttons past the 16th (some mice report high numbers) count as none. A press in the
        // black bars beside the page is on no page point and is ignored; a release anywhere
        // lets the button go.
        if (devices && e.button.button >= 1 && e.button.button <= 16) {
            int x = 0, y = 0;
            const bool onPage = Kit_Video_WindowToPage(e.button.x, e.button.y, x, y);
            if (e.type == SDL_MOUSEBUTTONDOWN && !onPage)
                break;
            // SDL button 3 becomes bit 1 << 2 = 4.
            Priv_MouseButton(1 << (e.button.button - 1), e.type == SDL_MOUSEBUTTONDOWN);
            if (onPage) {
                sPriv_MouseX = x;
                sPriv_MouseY = y;
            }
        }
        break;
    case SDL_MOUSEMOTION:
        if (devices) {
            int x = 0, y = 0;
            if (Kit_Video_WindowToPage(e.motion.x, e.motion.y, x, y)) {
                sPriv_MouseX = x;
                sPriv_MouseY = y;
            }
        }
        break;
    // Any device arriving or leaving reopens every pad.
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_JOYDEVICEADDED:
    case SDL_JOYDEVICEREMOVED:
        Priv_OpenPads();
        break;
    default:
        break;
    }
}

// Axes run from about -32768 to 32767, and values within 12000 of centre count as neutral. For
// example, x = -20000 with y = 5000 gives only the left bit.
uint32_t Priv_Direction(int x, int y, uint32_t left, uint32_t right, uint32_t up, uint32_t down)
{
    constexpr int kDeadZone = 12000;
    uint32_t word = 0;
    if (x < -kDeadZone) word |= left;
    if (x > kDeadZone) word |= right;
    if (y < -kDeadZone) word |= up;
    if (y > kDeadZone) word |= down;
    return word;
}
}  // namespace

// The script's entry points into the same state that device events feed, with the same limits and
// latches.
void Kit_Priv_Input_KeyDown(int inCode, bool inRepeat) { Priv_KeyDown(inCode, inRepeat); }
void Kit_Priv_Input_KeyUp(int inCode) { Priv_KeyUp(inCode); }
void Kit_Priv_Input_RawKeyDown(int inScanAndExtended) { Priv_RawKeyDown(inScanAndExtended); }
void Kit_Priv_Input_QueueChar(char inChar) { Priv_QueueChar(inChar); }

void Kit_Priv_Input_MouseButton(int inBit, bool inDown) { Priv_MouseButton(inBit, inDown); }

// Takes page coordinates directly, without the window-to-page mapping.
void Kit_Priv_Input_MouseMove(int inX, int inY)
{
    sPriv_MouseX = inX;
    sPriv_MouseY = inY;
}

void Kit_Priv_Input_WindowEvent(Kit_WindowEvent inEvent) { Priv_Window(inEvent); }

// Delivers kDisplayLost at most once in the process; without a handler it stays unreported, so a
// later poll can still hand it over.
bool Kit_Priv_Input_ReportDisplayLost()
{
    if (sPriv_DisplayLossReported || sPriv_WindowHandler == nullptr)
        return false;
    sPriv_DisplayLossReported = true;
    sPriv_WindowHandler(Kit_WindowEvent::kDisplayLost);
    return true;
}

// Turns scan code plus extended bit into a kit code. Plain codes are the code itself, except 69,
// which becomes 110. Extended codes come from the switch, for example Up (72 + 128 = 200) becomes
// 97, and extended 69 stays 69. Anything else, including 0 and values above 255, gives 0.
int Kit_KeyCode_FromScan(int x)
{
    if (x <= 0 || x > 255)
        return 0;
    if (x < kPriv_Extended)
        return x == 69 ? 110 : x;
    switch (x - kPriv_Extended) {
    case 28: return 106;
    case 29: return 107;
    case 53: return 108;
    case 56: return 111;
    case 69: return 69;
    case 71: return 96;
    case 72: return 97;
    case 73: return 98;
    case 75: return 99;
    case 77: return 100;
    case 79: return 101;
    case 80: return 102;
    case 81: return 103;
    case 82: return 104;
    case 83: return 105;
    default: return 0;
    }
}

// Text input must be started for SDL to send the SDL_TEXTINPUT events that feed printable
// characters.
void Kit_KeyboardInit()
{
    std::memset(sPriv_Held, 0, sizeof(sPriv_Held));
    std::memset(sPriv_Pressed, 0, sizeof(sPriv_Pressed));
    sPriv_Chars.clear();
    sPriv_RawKeys.clear();
    if (Priv_VideoUp())
        SDL_StartTextInput();
}

// Flushing clears queues and press latches but leaves held keys as they are.
void Kit_KeyboardDestroy() { Kit_KeyboardFlush(); }

// Each poll runs in this order: device events, the script's due events, a display loss, a pending
// end signal, and finally the poll routines.
void Kit_KeyboardKbhit()
{
    if (!Kit_IsHeadless() && SDL_WasInit(SDL_INIT_EVENTS) != 0 && !Kit_DisplayLost()) {
        // Asking the window system is a round of system calls, and a frame polls many times:
        // it is asked at most once a millisecond, while the events already queued are taken
        // at every poll.
        const uint64_t now = SDL_GetTicks64();
        if (now != sPriv_LastPump) {
            sPriv_LastPump = now;
            SDL_PumpEvents();
        }
        SDL_Event e;
        // Drains every queued event, including ones queued before this poll's pump.
        while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            Priv_HandleSdlEvent(e);
    }
    if (Kit_Priv_InputScript_IsActive())
        Kit_Priv_InputScript_Run();
    // A loss met on another thread is handed over here.
    if (Kit_DisplayLost() && !sPriv_DisplayLossReported && sPriv_WindowHandler != nullptr)
        Kit_Priv_DisplayLost();
    // A signal waits for a handler to take it.
    if (sPriv_EndSignalled != 0 && sPriv_WindowHandler != nullptr) {
        // Cleared before the handler runs, so a handler that polls again does not receive the same
        // request twice.
        sPriv_EndSignalled = 0;
        sPriv_WindowHandler(Kit_WindowEvent::kEndRequested);
    }
    // A routine may remove itself while running: walk a copy.
    const std::vector<Kit_PollRoutine> routines = sPriv_Routines;
    for (Kit_PollRoutine routine : routines)
        routine();
}

// Returns 0 for an empty queue. Queued characters are never 0: control characters are queued only
// when non-zero, and text is 32 to 126.
char Kit_KeyboardGet()
{
    if (sPriv_Chars.empty())
        return 0;
    char c = sPriv_Chars.front();
    sPriv_Chars.pop_front();
    return c;
}

bool Kit_KeyboardGetRawKey(Kit_RawKey& outKey)
{
    if (sPriv_RawKeys.empty())
        return false;
    const int x = sPriv_RawKeys.front();
    sPriv_RawKeys.pop_front();
    // Splits the stored byte: 200 gives scan code 72 with the extended flag set.
    outKey = Kit_RawKey{x & (kPriv_Extended - 1), (x & kPriv_Extended) != 0};
    return true;
}

void Kit_KeyboardFlush()
{
    sPriv_Chars.clear();
    sPriv_RawKeys.clear();
    std::memset(sPriv_Pressed, 0, sizeof(sPriv_Pressed));
}

bool Kit_KeyboardIsPressed(int code) { return code > 0 && code < kKit_NumKeyCodes && sPriv_Held[code]; }

bool Kit_KeyboardHasBeenPressedClear(int code)
{
    if (code <= 0 || code >= kKit_NumKeyCodes)
        return false;
    const bool pressed = sPriv_Pressed[code];
    sPriv_Pressed[code] = false;
    return pressed;
}

// The wish is stored even when headless, so Kit_KeyboardGrabWanted reports it either way.
void Kit_KeyboardSetGrab(bool inGrab)
{
    sPriv_GrabWanted = inGrab;
    if (Kit_IsHeadless())
        return;
    // SDL holds the grab only while the window has the focus, drops it when the focus goes and
    // takes it again when the focus comes back. It grabs the keyboard alone: the mouse stays
    // free. Setting what is set already costs nothing.
    if (SDL_Window* window = Kit_Priv_MainWindow())
        SDL_SetWindowKeyboardGrab(window, inGrab ? SDL_TRUE : SDL_FALSE);
}

bool Kit_KeyboardGrabWanted() { return sPriv_GrabWanted; }

// Adding a routine that is already listed does nothing, so each routine runs once per poll.
void Kit_KeyboardAddRoutine(Kit_PollRoutine routine)
{
    if (std::find(sPriv_Routines.begin(), sPriv_Routines.end(), routine) == sPriv_Routines.end())
        sPriv_Routines.push_back(routine);
}

void Kit_KeyboardRemoveRoutine(Kit_PollRoutine routine)
{
    sPriv_Routines.erase(std::remove(sPriv_Routines.begin(), sPriv_Routines.end(), routine), sPriv_Routines.end());
}

// A null handler leaves end signals pending until a handler is set.
void Kit_SetWindowEventHandler(Kit_WindowEventHandler handler) { sPriv_WindowHandler = handler; }
Kit_WindowEventHandler Kit_GetWindowEventHandler() { return sPriv_WindowHandler; }

// The watch starts before the handlers are installed, so it is in place before a signal can report
// to it. SA_RESTART makes system calls interrupted by these signals resume.
void Kit_CatchEndSignals()
{
    Kit_Priv_WatchEndRequests();
    struct sigaction action = {};
    action.sa_handler = Priv_OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

void Kit_MouseInit()
{
    Kit_MouseClearButtons();
    sPriv_MouseX = sPriv_MouseY = 0;
}

int Kit_MouseReadButtons() { return sPriv_MouseButtons; }

// Reads the latch and clears it in one step.
bool Kit_MouseHasBeenPressedClear() { return std::exchange(sPriv_MousePressed, false); }
bool Kit_MouseHasBeenReleasedClear() { return std::exchange(sPriv_MouseReleased, false); }

void Kit_MouseClearButtons()
{
    sPriv_MouseButtons = 0;
    sPriv_MousePressed = false;
    sPriv_MouseReleased = false;
}

void Kit_MouseReadAbs(int& outX, int& outY)
{
    outX = sPriv_MouseX;
    outY = sPriv_MouseY;
}

// Headless, the flag is set but no devices are opened; hot-plug events or a later call do the
// opening.
void Kit_JoystickInit()
{
    sPriv_JoysticksOpen = true;
    if (!Kit_IsHeadless())
        Priv_OpenPads();
}

void Kit_JoystickDestroy()
{
    sPriv_JoysticksOpen = false;
    Priv_OpenPads();
}

// A running script always stands in for two pads.
int Kit_JoystickPresent()
{
    if (Kit_Priv_InputScript_IsActive())
        return 2;
    return static_cast<int>(sPriv_Pads.size());
}

void Kit_JoystickUpdate()
{
    if (!Kit_IsHeadless() && !Kit_Priv_InputScript_IsActive() && SDL_WasInit(SDL_INIT_JOYSTICK) != 0) {
        SDL_JoystickUpdate();
        SDL_GameControllerUpdate();
    }
}

// The returned bits are: direction set one at 0x1 left, 0x2 right, 0x4 up, 0x8 down; direction set
// two at 0x10 to 0x80; buttons from 0x1000 upward. A pad index outside the open pads gives 0.
uint32_t Kit_JoystickReadButtons(int pad)
{
    if (Kit_Priv_InputScript_IsActive())
        return Kit_Priv_InputScript_PadButtons(pad);
    if (pad < 0 || pad >= static_cast<int>(sPriv_Pads.size()))
        return 0;
    const Priv_Pad& p = sPriv_Pads[pad];
    uint32_t word = 0;
    if (p.controller != nullptr) {
        SDL_GameController* c = p.controller;
        // The left stick gives the first direction set, the right stick the second; the
        // D-pad gives both, so that either set of bindings answers to it.
        word |= Priv_Direction(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX),
                               SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY), 0x1, 0x2, 0x4, 0x8);
        word |= Priv_Direction(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTX),
                               SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_RIGHTY), 0x10, 0x20, 0x40, 0x80);
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) word |= 0x11;
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) word |= 0x22;
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP)) word |= 0x44;
        if (SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) word |= 0x88;
        static const SDL_GameControllerButton buttons[10] = {
            SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X,
            SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
            SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_LEFTSTICK,
            SDL_CONTROLLER_BUTTON_RIGHTSTICK};
        for (int i = 0; i < 10; ++i)
            if (SDL_GameControllerGetButton(c, buttons[i]))
                word |= 0x1000u << i;
        // Triggers range from 0 to 32767 and count as pressed past 16000. They take bits 0x400000
        // and 0x800000, just after the ten buttons.
        if (SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > 16000) word |= 0x1000u << 10;
        if (SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > 16000) word |= 0x1000u << 11;
    } else if (p.joystick != nullptr) {
        SDL_Joystick* j = p.joystick;
        if (SDL_JoystickNumAxes(j) >= 2)
            word |= Priv_Direction(SDL_JoystickGetAxis(j, 0), SDL_JoystickGetAxis(j, 1), 0x1, 0x2, 0x4, 0x8);
        if (SDL_JoystickNumHats(j) >= 1) {
            const Uint8 hat = SDL_JoystickGetHat(j, 0);
            if (hat & SDL_HAT_LEFT) word |= 0x11;
            if (hat & SDL_HAT_RIGHT) word |= 0x22;
            if (hat & SDL_HAT_UP) word |= 0x44;
            if (hat & SDL_HAT_DOWN) word |= 0x88;
        }
        // Plain joysticks fill at most the 12 button bits, 0x1000 to 0x800000.
        const int numButtons = std::min(SDL_JoystickNumButtons(j), 12);
        for (int i = 0; i < numButtons; ++i)
            if (SDL_JoystickGetButton(j, i))
                word |= 0x1000u << i;
    }
    return word;
}

// The wish is recorded even while the window system is down, so Kit_OSCursorIsVisible reports it.
void Kit_OSCursorShow()
{
    sPriv_CursorVisible = true;
    if (Priv_VideoUp())
        SDL_ShowCursor(SDL_ENABLE);
}

void Kit_OSCursorHide()
{
    sPriv_CursorVisible = false;
    if (Priv_VideoUp())
        SDL_ShowCursor(SDL_DISABLE);
}

void Kit_OSCursorReset() { Kit_OSCursorSet(Kit_Cursor::kArrow); }

// If creating a cursor fails, the slot stays null, nothing is set, and the next call tries again.
void Kit_OSCursorSet(Kit_Cursor cursor)
{
    if (!Priv_VideoUp())
        return;
    SDL_Cursor*& slot = cursor == Kit_Cursor::kWait ? sPriv_WaitCursor : sPriv_ArrowCursor;
    if (slot == nullptr)
        slot = SDL_CreateSystemCursor(cursor == Kit_Cursor::kWait ? SDL_SYSTEM_CURSOR_WAIT : SDL_SYSTEM_CURSOR_ARROW);
    if (slot != nullptr)
        SDL_SetCursor(slot);
}

bool Kit_OSCursorIsVisible() { return sPriv_CursorVisible; }
