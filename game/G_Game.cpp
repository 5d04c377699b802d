// The running game's queries, answered from values held here until the game loop exists.
#include "G_Game.h"
#include "U_Math.h"

namespace {
int sPriv_GameTime = 0;
G_GameObject_ID sPriv_LevelID = kG_GameObject_ID_None;
bool sPriv_ShadowsOption = true;
int sPriv_LevelNumber = 1;
struct Priv_Player {
    bool active;
    U_Utils_Vector loc;
    int score;
};
Priv_Player sPriv_Players[kG_Game_NumPlayers] = {};
}  // namespace

int G_Game_GameTime_Get() { return sPriv_GameTime; }
long G_Game_GetLevelID() { return static_cast<long>(sPriv_LevelID); }
bool G_Game_GetShadowsOption() { return sPriv_ShadowsOption; }

void G_Game_Test_SetGameTime(int inGameTime) { sPriv_GameTime = inGameTime; }
void G_Game_Test_SetLevelID(G_GameObject_ID inLevelID) { sPriv_LevelID = inLevelID; }
void G_Game_Test_SetShadowsOption(bool inShadows) { sPriv_ShadowsOption = inShadows; }

int G_Game_GetCurrentLevelNumber() { return sPriv_LevelNumber; }
bool G_Game_IsWaitingForLevelToEnd() { return false; }
bool G_Game_Player_IsAnyActive() { return sPriv_Players[0].active || sPriv_Players[1].active; }

bool G_Game_Player_GetActiveLoc(G_Game_PlayerNum inPlayer, U_Utils_Vector* outLoc)
{
    if (inPlayer < 0 || inPlayer >= kG_Game_NumPlayers || !sPriv_Players[inPlayer].active)
        return false;
    *outLoc = sPriv_Players[inPlayer].loc;
    return true;
}

bool G_Game_Player_GetClosestActive(U_Utils_Vector* inFrom, U_Utils_Vector* outLoc, float* outDistance,
                                    G_Game_PlayerNum* outNumber)
{
    *outLoc = {0.0f, 0.0f};
    *outDistance = 0.0f;
    *outNumber = kG_Game_PlayerNum_None;
    bool found = false;
    for (int p = 0; p < kG_Game_NumPlayers; ++p) {
        if (!sPriv_Players[p].active)
            continue;
        const float dx = sPriv_Players[p].loc.x - inFrom->x;
        const float dy = sPriv_Players[p].loc.y - inFrom->y;
        const float d = U_Math_Sqrt(U_Utils_TruncateToInt(dx * dx + dy * dy));
        if (!found || d < *outDistance) {
            *outLoc = sPriv_Players[p].loc;
            *outDistance = d;
            *outNumber = static_cast<G_Game_PlayerNum>(p);
        }
        found = true;
    }
    return found;
}

bool G_Game_Player_GetClosestActive(U_Utils_Vector* inFrom, U_Utils_Vector* outLoc)
{
    float distance;
    G_Game_PlayerNum number;
    return G_Game_Player_GetClosestActive(inFrom, outLoc, &distance, &number);
}

void G_Game_Player_AdjustScore(G_Game_PlayerNum inPlayer, int inAmount, bool)
{
    if (inPlayer == kG_Game_PlayerNum_0 || inPlayer == kG_Game_PlayerNum_1)
        sPriv_Players[inPlayer].score += inAmount;
}

void G_Game_GroundAccuracy_AddTarget() {}
void G_Game_GroundAccuracy_AddDestroyed() {}
bool G_Game_GroundAccuracy_CheckForRewardThisLevel() { return false; }
void G_Game_GroundAccuracy_SetRewardDone() {}

void G_Game_Test_SetLevelNumber(int inLevel) { sPriv_LevelNumber = inLevel; }
void G_Game_Test_SetPlayer(G_Game_PlayerNum inPlayer, bool inActive, float inX, float inY)
{
    sPriv_Players[inPlayer].active = inActive;
    sPriv_Players[inPlayer].loc = {inX, inY};
}
int G_Game_Test_GetScore(G_Game_PlayerNum inPlayer) { return sPriv_Players[inPlayer].score; }
