// Application services over the kit: log file, ticks, waits, keyboard polling with the
// Caps Lock toggle, menu events, mouse, cursor, boxes and web addresses.
#include "U_App.h"

#include "Kit_Clock.h"
#include "Kit_Input.h"
#include "Kit_Memory.h"
#include "Kit_System.h"

#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

// ProcessNext compares this with the last state it reported, so each change is reported once, as
// Suspend or Resume.
std::atomic<bool> gWinGamePaused{false};
std::atomic<bool> gWinIsInOurDialog{false};

namespace {
// Used as the default log file name, in the log's opening and shut-down lines, and as the name
// copied out by U_App_GetAppName.
constexpr const char* kPriv_AppName = "CorvaneWin32";
constexpr const char* kPriv_PathSeparator = "/";
constexpr size_t kPriv_MaxMemSize = 268435456;
// One tick is 4,266/256 milliseconds.
constexpr uint32_t kPriv_TickLength = 4266;

// Set by U_App_Log_Start and read by every U_App_Log call, which reopens the file by this path; at
// most 255 characters are kept.
char sPriv_LogFilePath[256];
// Set only once the header line is written, so if the file could not be created the log stays
// closed and silent.
bool sPriv_LogOpen = false;

// Starts false, so a window that is already inactive at the first poll yields one Suspend event.
bool sPriv_LastPausedState = false;
// The state U_App_Event_IsKeyDown returns for Caps Lock; sPriv_CapsLockTick is the tick of its
// last flip.
bool sPriv_CapsLockToggle = false;
uint32_t sPriv_CapsLockTick = 0;
// Kept in 1/256 ms: the clock reading at which the current uncounted tick began, with every
// earlier whole tick already added to sPriv_TickCount.
uint32_t sPriv_TickBase = 0;
uint32_t sPriv_TickCount = 0;
bool sPriv_TickStarted = false;

// A button held now, or pressed since the last look: a click that came and went between two
// polls is still a click.
bool Priv_MouseDown()
{
    const bool pressed = Kit_MouseHasBeenPressedClear();
    return pressed || Kit_MouseReadButtons() != 0;
}
}  // namespace

void U_App_Init()
{
    Kit_SetMaxMemSize(kPriv_MaxMemSize);
    Kit_KeyboardInit();
    Kit_MouseInit();
    Kit_JoystickInit();
    const std::string folder = Kit_GetApplicationFolder();
    // Changing into this folder makes relative paths such as the log's "./folder/name" resolve
    // there; if it fails, start-up only reports on stderr and carries on in the current folder.
    if (::chdir(folder.c_str()) != 0)
        std::fprintf(stderr, "Cannot enter the application folder %s\n", folder.c_str());
}

void U_App_ShutDown()
{
    Kit_JoystickDestroy();
    // Logged before the emergency reserve is released and the keyboard flushed.
    U_App_Log("Shutting Down %s", kPriv_AppName);
    U_Utils_EmergencyMem_Release();
    Kit_KeyboardFlush();
}

void U_App_Log_Start(const char* inFolder, const char* inFileName)
{
    U_Utils_String256 name;
    if (inFileName != nullptr)
        U_Utils_String_Safe_strncpy(name, inFileName, 255);
    else
        std::snprintf(name, sizeof(name), "%s.log", kPriv_AppName);
    if (inFolder != nullptr) {
        const std::string path = std::string(".") + kPriv_PathSeparator + inFolder + kPriv_PathSeparator + name;
        U_Utils_String_Safe_strncpy(sPriv_LogFilePath, path.c_str(), 255);
    } else
        U_Utils_String_Safe_strncpy(sPriv_LogFilePath, name, 255);

    // "w+" empties any earlier log and "a+" is tried if that fails; if both fail the log stays
    // closed.
    FILE* file = std::fopen(sPriv_LogFilePath, "w+");
    if (file == nullptr)
        file = std::fopen(sPriv_LogFilePath, "a+");
    if (file == nullptr)
        return;
    const std::time_t now = std::time(nullptr);
    // Stays empty if localtime fails; the strftime format ends in a newline and fprintf adds
    // another, so a blank line follows the header.
    char calendar[64] = "";
    if (const std::tm* local = std::localtime(&now))
        std::strftime(calendar, sizeof(calendar), "%a %b %e %H:%M:%S %Y\n", local);
    std::fprintf(file, "%s log opened %s\n", kPriv_AppName, calendar);
    std::fflush(file);
    std::fclose(file);
    sPriv_LogOpen = true;
}

void U_App_Log(const char* inFormat, ...)
{
    if (!sPriv_LogOpen || inFormat == nullptr)
        return;
    // Formatted text longer than 1,023 characters is cut off, and each call writes one line with
    // its own newline.
    char line[1024];
    va_list args;
    va_start(args, inFormat);
    std::vsnprintf(line, sizeof(line), inFormat, args);
    va_end(args);
    // Opening and closing the file for every line puts each line on disk even if the process then
    // ends through _Exit, as the error report can.
    FILE* file = std::fopen(sPriv_LogFilePath, "a+");
    if (file == nullptr)
        return;
    std::fprintf(file, "%s\n", line);
    std::fflush(file);
    std::fclose(file);
}

const char* U_App_Log_GetPath() { return sPriv_LogOpen ? sPriv_LogFilePath : nullptr; }

uint32_t U_App_GetTickCount()
{
    // The 32-bit product wraps, but the unsigned subtraction below still gives the right span
    // across a wrap.
    const uint32_t now = Kit_Clock_Milliseconds() * 256u;
    if (!sPriv_TickStarted) {
        sPriv_TickStarted = true;
        sPriv_TickBase = now;
    }
    // Count every whole tick since the base, however long the gap.
    const uint32_t elapsed = now - sPriv_TickBase;
    // Only whole ticks are counted, and the base moves by exactly that many lengths, so the
    // remainder carries over: elapsed 10,000 gives 2 ticks, the base moves 8,532, and the
    // remaining 1,468 count toward the next tick.
    const uint32_t ticks = elapsed / kPriv_TickLength;
    sPriv_TickCount += ticks;
    sPriv_TickBase += ticks * kPriv_TickLength;
    return sPriv_TickCount;
}

void U_App_Wait(uint32_t inTicks) { U_App_WaitUntilTick(int64_t(U_App_GetTickCount()) + inTicks); }

void U_App_WaitUntilTick(int64_t inTick)
{
    while (int64_t(U_App_GetTickCount()) < inTick) {
        // Under the virtual clock the loop reads the clock again at once, without sleeping.
        if (Kit_Clock_IsVirtual())
            continue;
        // Sleep to the start of the next tick (the count has just moved the base to the current
        // one), rounded up to whole milliseconds: no tick is missed and none is counted late.
        const uint32_t intoTick = Kit_Clock_Milliseconds() * 256u - sPriv_TickBase;
        // For example, 1,000 units into a tick leaves 3,266, which gives a sleep of (3,266 + 255)
        // / 256 = 13 ms; a sleep is never shorter than 1 ms.
        const uint32_t left = intoTick < kPriv_TickLength ? kPriv_TickLength - intoTick : 0;
        Kit_Clock_Sleep(std::max<uint32_t>((left + 255) / 256, 1));
    }
}

// Every event reader below calls this first, so a Caps Lock press is seen whichever of them the
// game polls.
void CVKeyboardKbhit()
{
    Kit_KeyboardKbhit();
    if (Kit_KeyboardHasBeenPressedClear(kU_App_Key_CapsLock)) {
        const uint32_t now = U_App_GetTickCount();
        // This is the gap in ticks either way round, and a press within one tick of the last flip
        // is ignored: after a flip at tick 100, a press at 101 is dropped and one at 102 flips.
        const uint32_t since = now > sPriv_CapsLockTick ? now - sPriv_CapsLockTick : sPriv_CapsLockTick - now;
        if (since > 1) {
            sPriv_CapsLockToggle = !sPriv_CapsLockToggle;
            sPriv_CapsLockTick = now;
        }
    }
}

U_App_Event_Result U_App_Event_ProcessNext(bool, U_App_MenuBar_Result& outMenuResult,
                                           U_App_Mouse_Result& outMouseResult, char& outKey,
                                           U_Utils_IntVector& outPosition)
{
    // One event per call: a change of the paused state comes first and is returned alone, then a
    // mouse press, then a typed character.
    CVKeyboardKbhit();
    const bool paused = gWinGamePaused.load();
    if (paused != sPriv_LastPausedState) {
        sPriv_LastPausedState = paused;
        return paused ? kU_App_Event_Suspend : kU_App_Event_Resume;
    }
    U_App_Event_Result result = kU_App_Event_None;
    U_App_Mouse_Result mouse = kU_App_Mouse_None;
    char key = 0;
    // A mouse press wins, and a waiting character stays queued for a later call.
    if (Priv_MouseDown()) {
        int x, y;
        Kit_MouseReadAbs(x, y);
        outPosition.x = x;
        outPosition.y = y;
        result = kU_App_Event_MouseDown;
        mouse = kU_App_Mouse_InContent;
    } else if ((key = Kit_KeyboardGet()) != 0) {
        result = kU_App_Event_KeyDown;
    }
    // Menu events never arise here, and outKey is 0 unless the event is a key.
    outMenuResult = kU_App_MenuBar_None;
    outMouseResult = mouse;
    outKey = result == kU_App_Event_KeyDown ? key : 0;
    return result;
}

int U_App_Event_GetNext_Fast(char& outKey)
{
    CVKeyboardKbhit();
    // Mouse before keyboard, as in ProcessNext; outKey is written only when 2 is returned, and the
    // mouse position is not read.
    if (Priv_MouseDown())
        return 1;
    const char key = Kit_KeyboardGet();
    if (key != 0) {
        outKey = key;
        return 2;
    }
    return 0;
}

int U_App_Event_GetNext(char& outKey) { return U_App_Event_GetNext_Fast(outKey); }

void U_App_Event_Clear()
{
    Kit_KeyboardFlush();
    Kit_MouseHasBeenPressedClear();
}

bool U_App_Event_MouseDown()
{
    CVKeyboardKbhit();
    // Unlike Priv_MouseDown, only a button held now counts; a latched press is neither read nor
    // cleared.
    return Kit_MouseReadButtons() != 0;
}

bool U_App_Event_MouseStillDown() { return U_App_Event_MouseDown(); }

void U_App_Event_GetMouseLoc(U_Utils_IntVector& outPosition)
{
    int x, y;
    Kit_MouseReadAbs(x, y);
    outPosition.x = x;
    outPosition.y = y;
}

bool U_App_Event_IsKeyDown(int inKey)
{
    CVKeyboardKbhit();
    // Caps Lock answers with the software toggle, not with whether the key is physically held.
    if (inKey == kU_App_Key_CapsLock)
        return sPriv_CapsLockToggle;
    return Kit_KeyboardIsPressed(inKey);
}

void U_App_Cursor_Normal()
{
    Kit_OSCursorSet(Kit_Cursor::kArrow);
    Kit_OSCursorShow();
}

void U_App_Cursor_Wait()
{
    Kit_OSCursorSet(Kit_Cursor::kWait);
    Kit_OSCursorShow();
}

bool U_App_Dlg_Std2Option(const char* inTitle, const char* inText, const char* inButton1, const char* inButton2,
                          bool)
{
    // A null title or text becomes an empty string; the button labels are passed on as given.
    return Kit_MessageBoxYesNo(inTitle != nullptr ? inTitle : "", inText != nullptr ? inText : "", inButton1,
                               inButton2);
}

bool U_App_LaunchURL(const char* inAddress) { return Kit_LaunchURL(inAddress) == 0; }

// outName must have room for the name and its terminator.
void U_App_GetAppName(char* outName) { std::strcpy(outName, kPriv_AppName); }

int U_App_GetMenuBarHeight() { return 0; }
void U_App_MenuBar_Load() {}
void U_App_MenuBar_EnableCustom(bool) {}

// The log state and the two global flags are left as they are.
void U_App_ResetState()
{
    sPriv_LastPausedState = false;
    sPriv_CapsLockToggle = false;
    sPriv_CapsLockTick = 0;
    sPriv_TickBase = 0;
    sPriv_TickCount = 0;
    sPriv_TickStarted = false;
}
