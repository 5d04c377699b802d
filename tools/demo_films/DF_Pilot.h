// The scripted pilot: flies a craft as a player would, from what the running game shows. It
// keeps moving, steers clear of enemy fire and hulls, lines up under air targets and puts the
// ground crosshair over ground targets, fires both guns, charges power-ups and lets them go
// before they overload, and picks up coins, shields and weapon drops. It only reads the game;
// its presses go in through the input feed like a player's, so a film of it replays as any other.
#pragma once
#include "G_Game.h"
#include "G_Input.h"

// Forgets what both pilots were doing; call before each game.
void DF_Pilot_Reset();
// The presses of both pilots for this game frame (a G_Input_Feed): nothing for a player whose
// craft is not in play.
void DF_Pilot_Inputs(int inGameFrame, G_Input_PlayerInputs outInputs[kG_Game_NumPlayers]);
