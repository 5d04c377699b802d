// The program's entry and exit: the single-instance check, the window, the music pump
// thread, the start-up order, the hand-over to the menus and the one shut-down sequence.
#pragma once
#include "Kit_Input.h"
#include "U_App.h"

#include <cstddef>

// The program: returns 0 at the normal end (and at once when another copy runs).
int WinMain(int argc, char** argv);

// The shut-down sequence. Ends the process with exit code 1 (0 when the system asked the
// program to end) unless the menu loop has returned, in which case it returns to WinMain.
void Main_Exit();
bool Main_IsShuttingDown();
// The window procedure the program hands the kit (activation, closing, the system's request
// to end, the display's loss).
void WinGameWndProc(Kit_WindowEvent inEvent);
// The core modules of the start-up order: the manager registry, memory, console, tag index,
// preferences, input and the resource registry with the permanent data.
void Main_InitCoreModules();
// The game's modules of the start-up order, with their loading-screen lines: the maths
// tables, the permanent sprites and sounds, the level list (when inWithLevelList), the unit,
// weapon and player definitions, the entity groups, particles, debris, terrain and motion blur.
void Main_InitGameModules(bool inWithLevelList);
// The modules' part of the shut-down sequence, in its order, for those who start the modules
// without the program around them.
void Main_ShutDownModules();
// For tests: the number of steps of the shut-down sequence, and a probe called at the end of
// each step with its number (from 0), as the step's last act (NULL for none).
size_t Main_Test_NumShutDownSteps();
void Main_Test_SetShutDownStepProbe(void (*inProbe)(size_t inStep));
// Hands the shut-down sequence to the fatal reports; the program does this first thing.
void Main_InstallErrorHooks();

void Main_Priv_SetGamePaused();
void Main_Priv_ClearGamePaused();
