// The score bar as the game sets it: the shield and power percentages each player's block
// shows. Until the score bar is built the values are only kept, for tests to read.
#pragma once
#include "G_Game.h"

// Block 1 for player 2, block 0 for any other number; no clamp.
void G_ScoreBar_SetShieldBarPercentage(G_Game_PlayerNum inPlayer, float inPercentage);
// The same block choice; below 1.0 shows 0, above 100 shows 100.
void G_ScoreBar_SetPowerBarPercentage(G_Game_PlayerNum inPlayer, float inPercentage);
// For tests: the shown shield (false) or power (true) percentage of a block.
float G_ScoreBar_Test_GetPercentage(int inBlock, bool inPower);
