// The game's shared types and the queries other game modules make of the running game: the
// game time, the current level and the shadows option. Until the game loop is built they
// answer from values that tests set.
#pragma once
#include "G_GameObject_ID.h"

#include "U_Utils.h"

#include <cstdint>

// Player 0, player 1, or no player.
enum G_Game_PlayerNum : int32_t {
    kG_Game_PlayerNum_None = -1,
    kG_Game_PlayerNum_0 = 0,
    kG_Game_PlayerNum_1 = 1,
};
constexpr int kG_Game_NumPlayers = 2;

enum G_Game_Type : int32_t {
    kG_Game_Type_OnePlayer = 1,
    kG_Game_Type_TwoPlayer = 2,
};

// Live play (inputs read from the devices and recorded), or a film played back.
enum G_Game_Mode : int32_t {
    kG_Game_Mode_Live = 0,
    kG_Game_Mode_Film = 1,
};

// Game frames processed since the current level started.
int G_Game_GameTime_Get();
long G_Game_GetLevelID();
// True before the first game.
bool G_Game_GetShadowsOption();

int G_Game_GetCurrentLevelNumber();
bool G_Game_IsWaitingForLevelToEnd();
bool G_Game_Player_IsAnyActive();
bool G_Game_Player_GetActiveLoc(G_Game_PlayerNum inPlayer, U_Utils_Vector* outLoc);
bool G_Game_Player_GetClosestActive(U_Utils_Vector* inFrom, U_Utils_Vector* outLoc, float* outDistance,
                                    G_Game_PlayerNum* outNumber);
bool G_Game_Player_GetClosestActive(U_Utils_Vector* inFrom, U_Utils_Vector* outLoc);
void G_Game_Player_AdjustScore(G_Game_PlayerNum inPlayer, int inAmount, bool inRaw);
void G_Game_GroundAccuracy_AddTarget();
void G_Game_GroundAccuracy_AddDestroyed();
bool G_Game_GroundAccuracy_CheckForRewardThisLevel();
void G_Game_GroundAccuracy_SetRewardDone();

// For tests, until the game loop sets these itself.
void G_Game_Test_SetLevelNumber(int inLevel);
void G_Game_Test_SetPlayer(G_Game_PlayerNum inPlayer, bool inActive, float inX, float inY);
int G_Game_Test_GetScore(G_Game_PlayerNum inPlayer);
void G_Game_Test_SetGameTime(int inGameTime);
void G_Game_Test_SetLevelID(G_GameObject_ID inLevelID);
void G_Game_Test_SetShadowsOption(bool inShadows);
