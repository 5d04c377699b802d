// The application services: the log file, the 60-per-second tick count, waits, keyboard
// polling with the software Caps Lock pause toggle, menu events, mouse, cursor, a yes/no box
// and launching a web address.
#pragma once
#include "U_Utils.h"

#include <atomic>
#include <cstdint>

// The window is inactive: written by the window procedure, read by the event polling, the
// game loop and the music pump thread.
extern std::atomic<bool> gWinGamePaused;
// The preferences dialog is open: keeps the music pump running while the window is inactive.
extern std::atomic<bool> gWinIsInOurDialog;

enum U_App_Event_Result : int32_t {
    kU_App_Event_None = 0,
    kU_App_Event_MouseDown = 2,
    kU_App_Event_KeyDown = 4,
    kU_App_Event_MenuBar = 5,
    kU_App_Event_Resume = 6,
    kU_App_Event_Suspend = 7,
    kU_App_Event_Quit = 8,
};

enum U_App_Mouse_Result : int32_t {
    kU_App_Mouse_None = 0,
    kU_App_Mouse_InMenuBar = 1,
    kU_App_Mouse_InContent = 2,
};

enum U_App_MenuBar_Result : int32_t {
    kU_App_MenuBar_None = 0,
    kU_App_MenuBar_Credits = 1,
    kU_App_MenuBar_Quit = 2,
};

// The key number of Caps Lock, the game's pause toggle.
constexpr int kU_App_Key_CapsLock = 58;

void U_App_Init();
void U_App_ShutDown();

// The log: created once, then one line appended per call (the file is reopened each time).
void U_App_Log_Start(const char* inFolder, const char* inFileName);
void U_App_Log(const char* inFormat, ...) __attribute__((format(printf, 1, 2)));
// The log file's path, or NULL while no log is open.
const char* U_App_Log_GetPath();

uint32_t U_App_GetTickCount();
void U_App_Wait(uint32_t inTicks);
// Returns once the tick count reaches inTick. Between looks at the clock the processor is
// given away until the next tick is due (under the virtual clock it reads on at no cost).
void U_App_WaitUntilTick(int64_t inTick);
void CVKeyboardKbhit();

U_App_Event_Result U_App_Event_ProcessNext(bool inUnused, U_App_MenuBar_Result& outMenuResult,
                                           U_App_Mouse_Result& outMouseResult, char& outKey,
                                           U_Utils_IntVector& outPosition);
// 1 for a mouse button held or pressed since the last look, 2 for a typed character, 0 for
// nothing.
int U_App_Event_GetNext(char& outKey);
int U_App_Event_GetNext_Fast(char& outKey);
// Drops the typed characters and a mouse press not yet taken.
void U_App_Event_Clear();
bool U_App_Event_MouseDown();
bool U_App_Event_MouseStillDown();
void U_App_Event_GetMouseLoc(U_Utils_IntVector& outPosition);
bool U_App_Event_IsKeyDown(int inKey);

void U_App_Cursor_Normal();
void U_App_Cursor_Wait();
// A two-button box showing the two labels; true for the first.
bool U_App_Dlg_Std2Option(const char* inTitle, const char* inText, const char* inButton1, const char* inButton2,
                          bool inUnused);
bool U_App_LaunchURL(const char* inAddress);
void U_App_GetAppName(char* outName);
int U_App_GetMenuBarHeight();
void U_App_MenuBar_Load();
void U_App_MenuBar_EnableCustom(bool inEnable);

// For tests: forget the tick base and count, the Caps Lock state and the last paused state.
void U_App_ResetState();
