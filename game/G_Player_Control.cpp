// One frame of a player: the defence bonus, the state machine, the inputs (live and recorded,
// or from the film), the weapons, movement with banking and side scroll, the ground crosshair,
// the draw list, and the level-end money counter.
#include "G_Bgnd.h"
#include "G_EntityGroup.h"
#include "G_Film.h"
#include "G_Player.h"
#include "G_Res.h"
#include "G_Text.h"
#include "U_Sound.h"

#include <cstdio>

namespace {
// Indexed by player number. Process compares each entry with the game time for exact equality, so
// the player leaves only on that exact frame.
int sPriv_LeaveGameAt[kG_Game_NumPlayers] = {-1, -1};

// The banking frame after this one: 0 level, 1 to 3 banking left, 4 to 6 banking right.
constexpr int32_t kPriv_BankingTable[7][3] = {
    // neither, left, right
    {0, 1, 4}, {0, 2, 0}, {1, 3, 1}, {2, 3, 2}, {0, 3, 5}, {4, 4, 6}, {5, 5, 6},
};

// One axis of the craft's velocity: pushed by either input up to the maximum, else slowed
// toward rest.
void Priv_Accelerate(float* inOutV, bool inLess, bool inMore, float inDelta, float inMax)
{
    // With both inputs held, the decrease and the increase cancel out, apart from clamping. For
    // example, v = 2.8, delta 0.5, max 3 gives 2.3 and then back to 2.8.
    if (inLess) {
        *inOutV -= inDelta;
        if (*inOutV < -inMax)
            *inOutV = -inMax;
    }
    if (inMore) {
        *inOutV += inDelta;
        if (*inOutV > inMax)
            *inOutV = inMax;
    }
    if (inLess || inMore)
        return;
    // With no input the speed drops by delta toward 0 without crossing it. For example, 0.3 with
    // delta 0.5 becomes 0 rather than -0.2.
    if (*inOutV > 0.0f) {
        *inOutV -= inDelta;
        if (*inOutV < 0.0f)
            *inOutV = 0.0f;
    }
    if (*inOutV < 0.0f) {
        *inOutV += inDelta;
        if (*inOutV > 0.0f)
            *inOutV = 0.0f;
    }
}
}  // namespace

void G_Player::Process(bool inPlayerOneHasAppeared, bool inIsFilm, int inGameTime, G_Film* inFilm, G_Game_Mode inMode,
                       bool inWaitingForLevelEnd)
{
    if (!fInGame)
        return;
    const int t = inGameTime;
    // The per-player leave time is checked before anything else runs this frame. Only player
    // numbers 0 and 1 index the table.
    if ((fNumber == kG_Game_PlayerNum_0 || fNumber == kG_Game_PlayerNum_1) && sPriv_LeaveGameAt[fNumber] == t) {
        fInGame = false;
        return;
    }
    // fHitThisLevel is set as soon as the bonus is paid, so the defence bonus is paid at most once
    // per level. The bonus is the level number times the per-level amount: level 3 with 1000 per
    // level gives 3000, clamped to the 32-bit range.
    if (inWaitingForLevelEnd && !fHitThisLevel) {
        fHitThisLevel = true;
        Priv_SpawnUnit(fPlayerDefRef->active_DefenceBonusObject);
        const int64_t bonus =
            static_cast<int64_t>(G_Game_GetCurrentLevelNumber()) * G_Res_GetPermInt(kPerm_Float_DefenceBonusPerLevel);
        Score_Adjust(G_Player_ClampAdd(0, bonus), false);
    }
    // The state is processed before the inputs are read, so a craft that becomes active this frame
    // already takes input this frame.
    Priv_ProcessState(t, inPlayerOneHasAppeared, inIsFilm);
    Priv_GetInputs(inFilm, inMode);
    // Scaling, overload warnings, tinting, dimensions and glow run in every state. Only the steps
    // after the state check are limited to an active craft.
    DoScaling();
    PowerupOverload_Process(t);
    AdjustVisibilityAndTinting();
    CalculateDimensions();
    Glow_Process();
    if (fState != kG_Player_State_Active)
        return;

    // Weapons fire and switch only while the craft is at full scale, not while it is scaling
    // during entry.
    if (fScaleCurrent == 1.0f) {
        bool spriteChanged = false;
        const G_WepHandler_Result result = fWeapons.Process(&fLoc, fInputs.fireGround, fInputs.fireAir,
                                                            fInputs.switchWeapon, t, &spriteChanged);
        // A weapon change that alters the sprite picks the face for player 1 or player 2 from the
        // current or queued air weapon. The dimensions are then marked dirty, so they are
        // recalculated for the new sprite.
        if (spriteChanged) {
            G_WepDef* air = fWeapons.AirWeapon_GetCurrentOrQueuedWeaponRefPtr();
            if (air != nullptr)
                fSpriteID = fNumber == kG_Game_PlayerNum_1 ? air->player2AppearanceFaceID : air->player1AppearanceFaceID;
            fDimensionsDirty = true;
        }
        if (result == kG_WepHandler_Result_AirPowerupOverloaded) {
            // The overload starts only once, and never while waiting for the level end. It sets
            // the first warning interval, resets the warning count and applies the highlight tint.
            if (fState == kG_Player_State_Active && !inWaitingForLevelEnd && !fOverloadActive) {
                fOverloadActive = true;
                fOverloadFlashPending = true;
                fOverloadLastWarningTime = t;
                fOverloadFramesBetweenWarnings = fPlayerDefRef->powerupOverload_InitialTimeBetweenWarnings;
                fOverloadWarningsGiven = 0;
                fTintColor = fPlayerDefRef->powerupOverload_Hilite;
            }
        } else if (result == kG_WepHandler_Result_PowerupReleaseBegun) {
            PowerupOverload_Reset();
        }
    }

    const float d = fPlayerDefRef->active_VelocityDelta;
    // The vertical axis is driven by up and down, and the horizontal axis by left and right, with
    // one delta and one maximum for both.
    Priv_Accelerate(&fVelocity.y, fInputs.up, fInputs.down, d, fMaxSpeed);
    Priv_Accelerate(&fVelocity.x, fInputs.left, fInputs.right, d, fMaxSpeed);

    // The banking frame moves at most one step per banking delay. Left wins when both left and
    // right are held, and a frame outside 0 to 6 is treated as level.
    if (G_WepHandler_IsPast(t, fLastBankingFrameTime, G_Res_GetPermInt(kPerm_Float_BankingFrameDelay))) {
        fLastBankingFrameTime = t;
        const int column = fInputs.left ? 1 : (fInputs.right ? 2 : 0);
        const int frame = fFrame >= 0 && fFrame <= 6 ? fFrame : 0;
        fFrame = kPriv_BankingTable[frame][column];
    }

    fLoc.x += fVelocity.x;
    fLoc.y += fVelocity.y;
    // Left takes priority over right for the side scroll.
    if (fInputs.left)
        G_Bgnd_AdjustSideScroll(0);
    else if (fInputs.right)
        G_Bgnd_AdjustSideScroll(1);

    const float w = static_cast<float>(G_Res_GetPermInt(kPerm_Float_PlayAreaWidth));
    const float h = static_cast<float>(G_Res_GetPermInt(kPerm_Float_PlayAreaHeight));
    const float top = static_cast<float>(G_Res_GetPermInt(kPerm_Float_PlayerTopLimit));
    const float halfW = static_cast<float>(fHalfDimensions.width);
    const float halfH = static_cast<float>(fHalfDimensions.height);
    // The craft may extend 32 units past either side edge. For example, with halfW 16, x = -20
    // reaches -36, which is below -32, so x is set to -16 and the horizontal speed to 0.
    if (fLoc.x - halfW < -32.0f) {
        fLoc.x = halfW - 32.0f;
        fVelocity.x = 0.0f;
    } else if (fLoc.x + halfW > w + 32.0f) {
        fLoc.x = w - halfW + 32.0f;
        fVelocity.x = 0.0f;
    }
    // This is true only when the craft was pushed past the bottom this frame. Because the speed is
    // zeroed there, holding down re-accelerates the craft by delta each frame and crosses the edge
    // again, so it stays true while down is held.
    bool atBottom = false;
    if (fLoc.y - halfH < top) {
        fLoc.y = top + halfH;
        fVelocity.y = 0.0f;
    } else if (fLoc.y + halfH > h) {
        fLoc.y = h - halfH;
        fVelocity.y = 0.0f;
        atBottom = true;
    }
    // The weapons are moved after clamping, so they follow the final position.
    fWeapons.UpdateLoc(&fLoc);
    Priv_PlaceCrosshair(atBottom);
}

// The ground crosshair: down held at the bottom pulls it closer, else it slides back out.
void G_Player::Priv_PlaceCrosshair(bool inAtBottom)
{
    if (!fWeapons.IsCrosshairPlaced())
        return;
    // The offset is increased by the step-down amount and capped at the maximum. Otherwise, while
    // the offset is positive, the step-back amount is added and the result floored at 0.
    if (fInputs.down && inAtBottom) {
        const int most = G_Res_GetPermInt(kPerm_Float_CrosshairOffsetMax);
        fCrosshairOffset = G_Player_ClampAdd(fCrosshairOffset, G_Res_GetPermInt(kPerm_Float_CrosshairOffsetStepDown));
        if (fCrosshairOffset > most)
            fCrosshairOffset = most;
    } else if (fCrosshairOffset > 0) {
        fCrosshairOffset = G_Player_ClampAdd(fCrosshairOffset, G_Res_GetPermInt(kPerm_Float_CrosshairOffsetStepBack));
        if (fCrosshairOffset < 0)
            fCrosshairOffset = 0;
    }
    // The offset is updated even when there is no ground weapon. In that case only the placement
    // is skipped.
    G_WepDef* ground = fWeapons.GetCurrentPermWeaponRefPtr(kG_WepDef_Type_AirToGround);
    if (ground == nullptr)
        return;
    G_GameObject* crosshair = fWeapons.GetCrosshair();
    // The dimensions are recalculated before the height is read. The crosshair's y is floored at
    // half its height, so it never goes above the top.
    crosshair->CalculateDimensions();
    float y = fLoc.y + static_cast<float>(ground->crosshairYOffset) + static_cast<float>(fCrosshairOffset);
    const float least = static_cast<float>(crosshair->fDimensions.height / 2);
    if (y < least)
        y = least;
    crosshair->SetLoc(fLoc.x + static_cast<float>(ground->crosshairXOffset), y);
}

void G_Player_Test_SetLeaveGameAt(G_Game_PlayerNum inNumber, int inGameTime)
{
    // Any other player number is ignored.
    if (inNumber == kG_Game_PlayerNum_0 || inNumber == kG_Game_PlayerNum_1)
        sPriv_LeaveGameAt[inNumber] = inGameTime;
}

void G_Player::Priv_GetInputs(G_Film* inFilm, G_Game_Mode inMode)
{
    if (fState != kG_Player_State_Active)
        return;
    // The inputs are cleared each frame, so a key from an earlier frame never carries over, even
    // when the film gives no inputs.
    fInputs = {};
    if (inMode == kG_Game_Mode_Film) {
        if (inFilm != nullptr)
            inFilm->GetInputs(fNumber, &fInputs);
        return;
    }
    // Outside film mode the inputs come from the live cache. When a film is given, the inputs are
    // recorded into it together with the current score.
    G_Input_GetCachedPlayerInputs(fNumber, &fInputs);
    if (inFilm != nullptr)
        inFilm->SetInputs(fNumber, &fInputs, Score_Get());
}

void G_Player::BuildDrawList()
{
    if (fState != kG_Player_State_Active)
        return;
    fWeapons.BuildDrawList();
    // The shadow pass is drawn first, so the sprite is drawn over it. The shadow flag is left on
    // afterwards.
    fDrawShadow = true;
    fDrawSprite = false;
    Draw();
    fDrawSprite = true;
    fDrawShadow = false;
    Draw();
    fDrawShadow = true;
    // A blend of 32 hides the counter text. Its line offset moves the text down, as it moves the
    // counter unit.
    if (fCounterState != 0 && fCounterTextBlend < 32) {
        G_Text_Settings text;
        G_Text_GetPermTextSetting(30, &text);
        std::snprintf(text.text, sizeof(text.text), "%s", fCounterText);
        text.renderLayer = 15;
        text.clipToGameArea = true;
        text.drawNow = false;
        text.blendAmount = fCounterTextBlend;
        text.y = G_Player_ClampAdd(text.y, fCounterLineOffset);
        G_Text_Draw(&text, nullptr);
    }
}

void G_Player::MoneyCounter_Reset()
{
    fCounterState = 0;
    fCounterStateTime = 0;
    // A blend of 32 keeps the text hidden until state 2 fades it in.
    fCounterTextBlend = 32;
    fCounterValuePerUnit = 0;
    fCounterLastTickTime = 0;
    fCounterText[0] = '\0';
    fCounterMoney = 0;
    fCounterTotal = 0;
    fCounterTickAmount = 0;
    fCounterLineOffset = 0;
}

bool G_Player::MoneyCounter_Start(int inGameTime, bool inSecondLine)
{
    // A player out of the game starts no counter and reports false.
    if (!fInGame)
        return false;
    fCounterState = 1;
    fCounterStateTime = fCounterLastTickTime = inGameTime;
    Priv_SetCounterText(0);
    const int64_t perUnit = G_Res_GetPermInt(kPerm_Float_MoneyValuePerUnit);
    // For example, 10 per unit with growth at level 4 gives 40 per unit. With 25 money the total
    // is 1000. A tick fraction of 0.05 gives a share of 50, and with a smallest tick of 20 the
    // tick is 50, which makes 20 ticks.
    fCounterValuePerUnit = G_Player_ClampAdd(
        0, G_Res_GetPermInt(kPerm_Float_MoneyValueGrowsWithLevel) != 0 ? perUnit * G_Game_GetCurrentLevelNumber() : perUnit);
    fCounterMoney = Money_Get();
    fCounterTotal = G_Player_ClampAdd(0, static_cast<int64_t>(fCounterMoney) * fCounterValuePerUnit);
    fCounterTickAmount = 0;
    if (fCounterTotal > 0) {
        const int smallest = G_Res_GetPermInt(kPerm_Float_TallySmallestTick);
        const int share = U_Utils_TruncateToInt(static_cast<double>(fCounterTotal) *
                                                G_Res_GetPermFloat(kPerm_Float_TallyTickFraction));
        fCounterTickAmount = smallest > share ? smallest : share;
        // Every tick must count something, or the level would never end.
        if (fCounterTickAmount < 1)
            fCounterTickAmount = 1;
    }
    const G_GameObject_ID unit = fPlayerDefRef->active_MoneyCounterSpawn;
    // Without the second line, the offset stays as MoneyCounter_Reset left it.
    if (inSecondLine)
        fCounterLineOffset = G_Res_GetPermInt(kPerm_Float_MoneyCounterSecondLineOffset);
    if (unit != kG_GameObject_ID_None) {
        const U_Utils_Vector at = {G_Res_GetPermFloat(kPerm_Float_MoneyCounterUnitX),
                                   G_Res_GetPermFloat(kPerm_Float_MoneyCounterUnitY) +
                                       static_cast<float>(fCounterLineOffset)};
        G_WepHandler_RequestSpawn(unit, at, fNumber, 1.0f, nullptr, nullptr);
    }
    return true;
}

// The counter text with its first parts: the caption, the money, the value, the total.
void G_Player::Priv_SetCounterText(int inParts)
{
    const char* counted = G_Res_GetPermGameString(kPerm_GameString_MoneyCounted);
    const char* value = G_Res_GetPermGameString(kPerm_GameString_MoneyValuePerUnit);
    const char* total = G_Res_GetPermGameString(kPerm_GameString_MoneyTotal);
    const int size = static_cast<int>(sizeof(fCounterText));
    // Any value above 2 shows all four parts.
    if (inParts == 0)
        std::snprintf(fCounterText, size, "%s", counted);
    else if (inParts == 1)
        std::snprintf(fCounterText, size, "%s%i", counted, fCounterMoney);
    else if (inParts == 2)
        std::snprintf(fCounterText, size, "%s%i%s%i", counted, fCounterMoney, value, fCounterValuePerUnit);
    else
        std::snprintf(fCounterText, size, "%s%i%s%i%s%i", counted, fCounterMoney, value, fCounterValuePerUnit, total,
                      fCounterTotal);
}

bool G_Player::MoneyCounter_Process(int inGameTime)
{
    const int t = inGameTime;
    const int step = G_Res_GetPermInt(kPerm_Float_MoneyCounterStepDelay);
    const G_GameObject_ID tick = G_Res_GetPermSoundID(kPerm_Sound_TallyTick);
    auto next = [&](int32_t inState) {
        fCounterState = inState;
        fCounterStateTime = t;
    };
    switch (fCounterState) {
    // In order: 1 waits for the start delay. 2 fades in the text and then shows the money. 3 and 4
    // add the value and then the total. 5 pauses. 6 ticks the total into the score. 7 and 8 are
    // the closing delays.
    case 1:
        if (G_WepHandler_IsPast(t, fCounterStateTime, G_Res_GetPermInt(kPerm_Float_MoneyCounterStartDelay))) {
            next(2);
            U_Sound_Play(tick, 50, 100, false);
        }
        break;
    case 2: {
        const int fade = G_Res_GetPermInt(kPerm_Float_MoneyCounterFadeSteps);
        // Each call lowers the blend by the fade steps, down to 0, which is fully shown.
        if (fade > 0)
            fCounterTextBlend = fCounterTextBlend > fade ? fCounterTextBlend - fade : 0;
        if (G_WepHandler_IsPast(t, fCounterStateTime, step)) {
            next(3);
            U_Sound_Play(tick, 50, 100, false);
            Priv_SetCounterText(1);
        }
        break;
    }
    case 3:
    case 4: {
        // The value per unit, then the total, join the text.
        const int32_t state = fCounterState;
        if (G_WepHandler_IsPast(t, fCounterStateTime, step)) {
            next(state + 1);
            // The no-bonus sound plays when the total joins the text while it is zero.
            const bool nothing = state == 4 && fCounterTotal <= 0;
            U_Sound_Play(nothing ? G_Res_GetPermSoundID(kPerm_Sound_TallyNoBonus) : tick, 50, 100, false);
            Priv_SetCounterText(state - 1);
        }
        break;
    }
    case 5:
        if (G_WepHandler_IsPast(t, fCounterStateTime, step))
            next(6);
        break;
    case 6:
        if (fCounterTotal <= 0) {
            next(7);
        } else if (G_WepHandler_IsPast(t, fCounterLastTickTime, G_Res_GetPermInt(kPerm_Float_MoneyCounterTickInterval))) {
            fCounterLastTickTime = t;
            Score_Adjust(fCounterTickAmount, false);
            fCounterTotal = fCounterTotal > fCounterTickAmount ? fCounterTotal - fCounterTickAmount : 0;
            U_Sound_Play(tick, 50, 100, false);
            Priv_SetCounterText(3);
        }
        break;
    case 7:
        if (G_WepHandler_IsPast(t, fCounterStateTime, G_Res_GetPermInt(kPerm_Float_MoneyCounterEndDelay)))
            next(8);
        break;
    case 8:
        // Once the finish delay has passed, every later call returns true. State 0 and any unknown
        // state return false.
        return G_WepHandler_IsPast(t, fCounterStateTime, G_Res_GetPermInt(kPerm_Float_MoneyCounterFinishDelay));
    default:
        break;
    }
    return false;
}
