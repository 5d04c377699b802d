// The score bar's shown percentages, kept until the score bar draws them.
#include "G_ScoreBar.h"

namespace {
float sPriv_Shield[kG_Game_NumPlayers] = {};
float sPriv_Power[kG_Game_NumPlayers] = {};

int Priv_Block(G_Game_PlayerNum inPlayer) { return inPlayer == kG_Game_PlayerNum_1 ? 1 : 0; }
}  // namespace

void G_ScoreBar_SetShieldBarPercentage(G_Game_PlayerNum inPlayer, float inPercentage)
{
    sPriv_Shield[Priv_Block(inPlayer)] = inPercentage;
}

void G_ScoreBar_SetPowerBarPercentage(G_Game_PlayerNum inPlayer, float inPercentage)
{
    float& shown = sPriv_Power[Priv_Block(inPlayer)];
    shown = inPercentage;
    if (shown < 1.0f)
        shown = 0.0f;
    if (shown > 100.0f)
        shown = 100.0f;
}

float G_ScoreBar_Test_GetPercentage(int inBlock, bool inPower)
{
    if (inBlock < 0 || inBlock >= kG_Game_NumPlayers)
        return 0.0f;
    return inPower ? sPriv_Power[inBlock] : sPriv_Shield[inBlock];
}
