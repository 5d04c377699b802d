// Player input: once per frame the seven inputs of each of the two players are read from the
// keys and gamepad buttons that the preferences assign to them and kept until the next frame.
#pragma once
#include "G_Game.h"

#include <cstdint>

// A player's seven inputs, in this order.
struct G_Input_PlayerInputs {
    bool up;
    bool right;
    bool down;
    bool left;
    bool fireGround;
    bool fireAir;
    bool switchWeapon;
};

void G_Input_Init();
void G_Input_ShutDown();
void G_Input_ResetAtLevelStart();
// Releases all fourteen cached inputs.
void G_Input_Clear();
// Samples both players: keys first, then (when gamepads are enabled) the pads add presses.
void G_Input_CachePlayerInputs();
// Player 0 or 1; any other number is logged and leaves the output as it was.
void G_Input_GetCachedPlayerInputs(G_Game_PlayerNum inPlayer, G_Input_PlayerInputs* outInputs);

// The player's keys that went down since the last call, as inputs (a press that came and
// went between two looks included); for the screens that act once per press. The game's own
// per-frame input never reads them.
void G_Input_TakeKeyPresses(G_Game_PlayerNum inPlayer, G_Input_PlayerInputs* outPresses);

// Where the game takes the input devices over (game start, the console closing, the pause
// ending) and hands them back (game end, the console opening, the pause, error boxes). With
// inTakeKeyboard, and while a live game is played, the window also takes the keyboard from
// the desktop, so that no chord of the game's keys (both fire keys and an arrow, say) reaches
// the desktop's own shortcuts; a film is watched, not played, and takes nothing. The mouse is
// never confined. Handing back always gives the keyboard back.
void G_Input_AssumeControl(bool inTakeKeyboard);
void G_Input_ReleaseControl();
bool G_Input_HasAssumedControl();

// For tests: while set, the keyboard's part of each sample is the feed's answer for the
// current game frame (the pads still add theirs); NULL reads the keyboard again.
typedef void (*G_Input_Feed)(int inGameFrame, G_Input_PlayerInputs outInputs[kG_Game_NumPlayers]);
void G_Input_Test_SetFeed(G_Input_Feed inFeed);
