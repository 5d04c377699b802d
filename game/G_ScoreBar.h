// The score bar beside the game view: each player's score, ship, spare lives, next three air
// weapons, shield bar and power bar. Its clean picture is kept in the score-bar buffer; only
// the elements whose values changed are restored, drawn into the front buffer and copied
// straight to the window, each on its own.
#pragma once
#include "G_Game.h"
#include "G_WeaponHandler.h"

#include <cstddef>
#include <cstdint>

class G_Player;

// The elements of a block, in drawing order; the first six have a dirty flag of their own
// (the three icons share one).
enum G_ScoreBar_Element : int {
    kG_ScoreBar_Element_Score = 0,
    kG_ScoreBar_Element_Ship = 1,
    kG_ScoreBar_Element_Lives = 2,
    kG_ScoreBar_Element_Icon0 = 3,
    kG_ScoreBar_Element_ShieldBar = 6,
    kG_ScoreBar_Element_PowerBar = 7,
};
constexpr int kG_ScoreBar_NumElements = 8;
constexpr int kG_ScoreBar_NumIcons = 3;

enum G_ScoreBar_Dirty : int {
    kG_ScoreBar_Dirty_Score = 0,
    kG_ScoreBar_Dirty_Ship = 1,
    kG_ScoreBar_Dirty_Lives = 2,
    kG_ScoreBar_Dirty_Icons = 3,
    kG_ScoreBar_Dirty_Shield = 4,
    kG_ScoreBar_Dirty_Power = 5,
};
constexpr int kG_ScoreBar_NumDirtyFlags = 6;

void G_ScoreBar_Init();
void G_ScoreBar_ShutDown();
// Paints the whole bar from its picture and draws both blocks.
void G_ScoreBar_ResetAtLevelStart(G_Player* inPlayer1, G_Player* inPlayer2);
// Takes the players' values and marks what changed; once per game frame.
void G_ScoreBar_Process(G_Player* inPlayer1, G_Player* inPlayer2);
// Redraws the marked elements of both blocks, player 1 first.
void G_ScoreBar_Draw();
// Block 1 for player 2, block 0 for any other number; no clamp. A value that is not a
// number, or infinite, is taken as 0.
void G_ScoreBar_SetShieldBarPercentage(G_Game_PlayerNum inPlayer, float inPercentage);
// The same block choice; below 1.0 shows 0, above 100 shows 100.
void G_ScoreBar_SetPowerBarPercentage(G_Game_PlayerNum inPlayer, float inPercentage);

// What a block reads of its player in a frame.
struct G_ScoreBar_PlayerView {
    bool present;        // in game and not about to leave
    bool active;         // flying (the shield bar rises only then)
    int32_t score;
    int32_t lives;
    float shields;
    float power;
    bool weaponChanged;  // the weapons report a changed air weapon
    G_WepHandler_ScoreBarInfo icons;
};
// The frame step of one block (0 or 1) from its view, as G_ScoreBar_Process does it.
void G_ScoreBar_ProcessBlock(int inBlock, const G_ScoreBar_PlayerView& inView);

// The texts the bar shows: the score with at least seven digits, and the spare lives (the
// lives less the one flying, not below 0, capped by the data when it gives a cap).
void G_ScoreBar_FormatScore(int32_t inScore, char* outText, size_t inSize);
int32_t G_ScoreBar_SpareLives(int32_t inLives);

// For tests: a block as it stands.
struct G_ScoreBar_BlockState {
    int32_t score;
    int32_t lives;
    float shield;
    float power;
    bool present;
    bool dirty[kG_ScoreBar_NumDirtyFlags];
    U_Rect frontRects[kG_ScoreBar_NumElements];
    G_WepHandler_ScoreBarInfo icons;
};
G_ScoreBar_BlockState G_ScoreBar_Test_GetBlock(int inBlock);
