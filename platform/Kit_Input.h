// The kit's input: keyboard polling (which also pumps window events and runs the registered
// polling routines), held keys and pressed-since-last-query latches by kit key code, the
// typed-character queue, mouse, gamepads and the operating-system cursor; plus the script
// of input events that replaces the devices in tests.
#pragma once
#include <cstdint>
#include <vector>

// Kit key codes run from 0 to 127; see Kit_KeyCode_FromScan.
constexpr int kKit_NumKeyCodes = 128;

// Turns a hardware scan code s (7 bits) and its extended flag, x = s + 128 * extended,
// into a kit key code (0 for an extended key the kit does not know).
int Kit_KeyCode_FromScan(int x);

void Kit_KeyboardInit();
void Kit_KeyboardDestroy();
// Pumps window events, updates the input state and runs the polling routines.
void Kit_KeyboardKbhit();
// The next typed character, or 0: printable ASCII, 8 Backspace, 9 Tab, 13 Enter, 27 Escape,
// 30 the up arrow, and the two volume characters below. Compare characters as unsigned char:
// the volume characters lie above 127.
char Kit_KeyboardGet();
// The volume characters: F4 raises the sound volume and F3 lowers it, as in play.
constexpr unsigned char kKit_Char_VolumeUp = 0xC2;
constexpr unsigned char kKit_Char_VolumeDown = 0xC3;
// Empties the typed-character queue and the pressed latches.
void Kit_KeyboardFlush();
bool Kit_KeyboardIsPressed(int code);
// True when the key went down since the last query for it; clears the report.
bool Kit_KeyboardHasBeenPressedClear(int code);
// The next key that went down (repeats not counted) as the hardware reports it: its scan code
// (7 bits) and extended flag, whatever kit code it maps to (0 included). False when none is
// waiting. Kit_KeyboardFlush empties this queue too.
struct Kit_RawKey {
    int scan;
    bool extended;
};
bool Kit_KeyboardGetRawKey(Kit_RawKey& outKey);

// The keyboard taken from the desktop: while the grab is on, every key goes to the window,
// the chords the desktop would act on itself (switching workspaces, say) included, so long as
// the window has the focus; a window that loses the focus gives the keyboard back at once and
// takes it again when the focus returns, unless the grab was turned off in between. The mouse
// is never confined. A message box takes the keyboard while it is shown. Headless, or without
// a window, only the wish is kept.
void Kit_KeyboardSetGrab(bool inGrab);
// What was asked last.
bool Kit_KeyboardGrabWanted();

// Routines run on every poll (the music pump, for one).
typedef void (*Kit_PollRoutine)();
void Kit_KeyboardAddRoutine(Kit_PollRoutine routine);
void Kit_KeyboardRemoveRoutine(Kit_PollRoutine routine);

// Window events seen while pumping; the window procedure of the program handles them.
// kEndRequested: the system asks the program to end (see Kit_CatchEndSignals).
// kDisplayLost: the connection to the display went away (its server ended: a log-off, or a
// crash). From then on the kit makes no call on the display: the window is forgotten, not
// destroyed, no event is pumped, no cursor set, no box shown. The event comes from inside the
// call that met the loss, which cannot go on: the handler must end the process and never
// return (if it does, the kit ends the process itself). A loss met on another thread is
// handed over by the main thread's next poll.
enum class Kit_WindowEvent { kActivated, kDeactivated, kCloseRequested, kEndRequested, kDisplayLost };
typedef void (*Kit_WindowEventHandler)(Kit_WindowEvent event);
void Kit_SetWindowEventHandler(Kit_WindowEventHandler handler);
// The handler set now (NULL for none), so that a modal screen can put its own in front.
Kit_WindowEventHandler Kit_GetWindowEventHandler();
// From now on a termination, interrupt or hang-up signal (a log-off, a system shut-down,
// Ctrl-C in a terminal) no longer ends the process: it is handed to the window event handler
// as kEndRequested by the next poll that finds a handler set (signals that come before that
// poll are handed over as one). A box shown then goes, and the end watch starts (Kit_System.h).
void Kit_CatchEndSignals();

void Kit_MouseInit();
// Non-zero while a mouse button is held.
int Kit_MouseReadButtons();
// True when a button went down (or came up) since the last query; clears the report. A click
// that begins and ends between two polls is reported by both.
bool Kit_MouseHasBeenPressedClear();
bool Kit_MouseHasBeenReleasedClear();
// Forgets the held buttons and both reports (a button released over a dialog never came up
// here).
void Kit_MouseClearButtons();
// The pointer in 640x480 page coordinates, whatever the window's size.
void Kit_MouseReadAbs(int& outX, int& outY);

void Kit_JoystickInit();
void Kit_JoystickDestroy();
int Kit_JoystickPresent();
// The button word of pad n: directions 0x1 left, 0x2 right, 0x4 up, 0x8 down and the same
// again in 0x10..0x80 for the second stick or the hat; buttons 1-12 in bits 12-23.
uint32_t Kit_JoystickReadButtons(int pad);
// Reads the pads' state now, on the calling thread (the main one): what a screen calls before
// Kit_JoystickReadButtons when it watches the pads without pumping window events.
void Kit_JoystickUpdate();

enum class Kit_Cursor { kArrow, kWait };
void Kit_OSCursorShow();
void Kit_OSCursorHide();
void Kit_OSCursorReset();
void Kit_OSCursorSet(Kit_Cursor cursor);
bool Kit_OSCursorIsVisible();

// Scripted input: each event takes effect at the first poll at or after its time on the
// kit's clock. The script replaces the devices while set.
// kRawKeyDown is a key as the hardware reports it, value = scan code + 128 when extended: it
// goes down under its kit code (if any) and joins the raw keys. kDisplayLost is the display's
// loss as the kit meets it (see kDisplayLost above).
enum class Kit_ScriptKind {
    kKeyDown, kKeyUp, kChar, kMouseDown, kMouseUp, kMouseMove, kPadButtons,
    kFocusLost, kFocusGained, kClose, kRawKeyDown, kEndRequest, kDisplayLost
};
struct Kit_ScriptEvent {
    uint32_t atMs;
    Kit_ScriptKind kind;
    int value;   // key code, character, pad number, scan code and extended flag
    int x, y;    // mouse position in page coordinates
    uint32_t buttons;  // pad button word
};
void Kit_Input_SetScript(const std::vector<Kit_ScriptEvent>& script);
void Kit_Input_ClearScript();
bool Kit_Input_ScriptFinished();
