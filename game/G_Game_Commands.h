// The game's console commands: the frame counter, the build version, the hidden word that
// allows cheats, and the six hidden cheats with their per-level use counters. The game
// registers them the first time a game is played.
#pragma once

// The build the VERSION command reports.
constexpr const char* kG_Game_BuildVersion = "1.0.2f1";
constexpr const char* kG_Game_BuildDate = "Feb 24 2003";
constexpr const char* kG_Game_BuildTime = "10:23:26";

// Registers the game's commands with the console, in their fixed order; the debugging ones
// carry the do-not-register flag and so never exist at run time.
void G_Game_Commands_Register();

// The five per-level cheat use counters back to 0: at the start of every game and level.
void G_Game_Priv_CheatCounters_Reset();
// At the start of every game: the counters, and no cheat has taken effect.
void G_Game_Commands_ResetAtGameStart();
// A cheat has taken effect in this game, whether or not a player was there to receive it:
// the game counts as cheated and its film cannot replay it.
bool G_Game_Commands_CheatTookEffect();
