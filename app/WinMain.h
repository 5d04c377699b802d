// The program's entry and exit: the single-instance check, the window, the music pump
// thread, the start-up order, the hand-over to the menus and the one shut-down sequence.
#pragma once
#include "U_App.h"

// The program: returns 0 at the normal end (and at once when another copy runs).
int WinMain(int argc, char** argv);

// The shut-down sequence. Ends the process with exit code 1 unless the menu loop has
// returned, in which case it returns to WinMain.
void Main_Exit();
bool Main_IsShuttingDown();
// Hands the shut-down sequence to the fatal reports; the program does this first thing.
void Main_InstallErrorHooks();

void Main_Priv_SetGamePaused();
void Main_Priv_ClearGamePaused();
