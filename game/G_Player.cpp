// The player record: new-game and level-start set-up, the state machine (waiting, active,
// destroyed, leaving), hits, destruction with its coins, lives, score with its extra lives,
// the bonus multiplier and the power-up overload warning.
#include "G_Player.h"
#include "G_EntityGroup.h"
#include "G_Res.h"
#include "G_ScoreBar.h"
#include "G_UnitDefinitions.h"
#include "U_App.h"
#include "U_Error.h"
#include "U_Sound.h"

#include <string>

namespace {
constexpr const char* kPriv_File = "G_Player";

// The protected values are never stored plain.
constexpr uint32_t kPriv_LivesOffset = 0x5A3C96E1u;
// Each protected value is stored as the value plus its offset and read back by subtracting it,
// with unsigned wrap-around. A stored field equal to its offset therefore reads as 0.
constexpr uint32_t kPriv_MoneyOffset = 0x1F2E3D4Cu;
constexpr uint32_t kPriv_ScoreOffset = 0x6B7A8C9Du;
constexpr float kPriv_ShieldsOffset = 317.0f;

// The program's fixed list of levels, whose start notices follow one another.
constexpr int kPriv_NumLevels = 12;

// A 15-bit colour with all three channels at their maximum.
constexpr uint16_t kPriv_White = 0x7FFF;


// Filled by G_Player_RegisterWithEntities. The entity hooks below reach the players only through
// this array.
G_Player* sPriv_Players[kG_Game_NumPlayers] = {nullptr, nullptr};
// Set by tests only: the craft of that player loses no shields when hit.
bool sPriv_TestUnharmed[kG_Game_NumPlayers] = {false, false};

// An object whose permanent ID is None is skipped without complaint. A real ID without a unit
// definition is logged and then asserted.
void Priv_LoadUnitResources(int inObject, const char* inName)
{
    const G_GameObject_ID id = G_Res_GetPermObjectID(inObject);
    if (id == kG_GameObject_ID_None)
        return;
    G_UnitDef* unit = G_UnitDef_MasterList_GetRefPtrForID(id);
    if (unit == nullptr) {
        char text[5];
        G_GameObject_GetStringID(id, text);
        U_App_Log("\n    RESOURCE FAILURE.  Player Resource Loading failed. Could not load Unit Def ID '%s' for \"%s\"",
                  text, inName);
        U_Assert_FileFailure("FALSE", kPriv_File, 2468);
    }
    G_UnitDef_LoadResourcesForUnit(unit);
}
}  // namespace

// Adds in 64 bits and saturates at the int32 limits instead of wrapping. For example, INT32_MAX
// plus 1 gives INT32_MAX, and 5 plus -10 gives -5.
int32_t G_Player_ClampAdd(int32_t inValue, int64_t inAmount)
{
    const int64_t sum = static_cast<int64_t>(inValue) + inAmount;
    if (sum > INT32_MAX)
        return INT32_MAX;
    if (sum < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(sum);
}

// The stored fields start at their offsets, so lives, money, score and shields all read as 0. The
// player starts out Leaving and not in the game.
G_Player::G_Player()
    : fPlayerDefRef(nullptr),
      fLivesStored(kPriv_LivesOffset),
      fNextExtraLifeScore(0),
      fExtraLifeIncrement(0),
      fMaxSpeed(0.0f),
      fShieldsStored(kPriv_ShieldsOffset),
      fMoneyStored(kPriv_MoneyOffset),
      fScoreStored(kPriv_ScoreOffset),
      fMultiplier(1),
      fMultiplierObject(-1),
      fCheating(false),
      fLastLevel(kG_GameObject_ID_None),
      fInGame(false),
      fState(kG_Player_State_Leaving),
      fStateTime(0),
      fNumber(kG_Game_PlayerNum_None),
      fGameType(kG_Game_Type_OnePlayer),
      fInvulnerable(false),
      fInvulnerabilityLocked(false),
      fHitThisLevel(false),
      fShieldWarningGiven(false),
      fLastBankingFrameTime(0),
      fInputs{},
      fLastHitTime(0),
      fLastSpawnOnHitTime(0),
      fCrosshairOffset(0),
      fOverloadActive(false),
      fOverloadFlashPending(false),
      fOverloadLastWarningTime(0),
      fOverloadFramesBetweenWarnings(0),
      fOverloadWarningsGiven(0)
{
    MoneyCounter_Reset();
}

G_Player::~G_Player() = default;

// The recorded time is the starting point for every timer in Priv_ProcessState.
void G_Player::SetState(G_Player_StateFlag inState, int inGameTime)
{
    fState = inState;
    fStateTime = inGameTime;
}

void G_Player::SetUpAtNewGameStart(G_Game_PlayerNum inNumber, G_Game_Type inType, int inGameTime, int inLevelNumber)
{
    fGameType = inType;
    fNumber = inNumber;
    // Player number 1 takes the second player definition, and any other number takes the first.
    const int object = inNumber == kG_Game_PlayerNum_1 ? kPerm_Object_PlayerDef_Player2 : kPerm_Object_PlayerDef_Player1;
    fPlayerDefRef =
        G_PlayerDef_MasterList_GetRefPtrForIndex(G_PlayerDef_MasterList_GetIndexForID(G_Res_GetPermObjectID(object)));
    if (fPlayerDefRef == nullptr)
        U_Assert_FileFailure("fPlayerDefRef", kPriv_File, 150);
    U_App_Log("    Setting Up Player %i", static_cast<int>(inNumber));
    G_PlayerDef_LoadResourcesForDef(fPlayerDefRef);

    fInGame = false;
    const int lines[] = {170, 183};
    // Both players' definitions are loaded whichever player is being set up. A missing definition
    // is logged but does not stop set-up.
    for (int p = 0; p < kG_Game_NumPlayers; ++p) {
        const G_GameObject_ID id = G_Res_GetPermObjectID(kPerm_Object_PlayerDef_Player1 + p);
        if (id == kG_GameObject_ID_None)
            continue;
        const int num = G_PlayerDef_MasterList_GetIndexForID(id);
        if (num == kG_PlayerDef_NoPlayerNumber)
            U_Assert_DataFailure("num not_eq kG_PlayerDef_NoPlayerNumber", kPriv_File, lines[p]);
        G_PlayerDef* def = G_PlayerDef_MasterList_GetRefPtrForIndex(num);
        if (def != nullptr) {
            G_PlayerDef_LoadResourcesForDef(def);
        } else {
            char text[5];
            G_GameObject_GetStringID(id, text);
            U_App_Log("\nFILE: Player. Could not load Player resources for ID '%s'", text);
        }
    }

    static const char* const kNames[] = {
        "kG_Res_PermObjectID_UnitDef_Money_50", "kG_Res_PermObjectID_UnitDef_Money_10",
        "kG_Res_PermObjectID_UnitDef_Money_5", "kG_Res_PermObjectID_UnitDef_Money_1",
        "kG_Res_PermObjectID_UnitDef_MediaImpact_Water_Tiny", "kG_Res_PermObjectID_UnitDef_MediaImpact_Water_Small",
        "kG_Res_PermObjectID_UnitDef_MediaImpact_Water_Medium", "kG_Res_PermObjectID_UnitDef_MediaImpact_Water_Large"};
    // These eight permanent IDs are consecutive from Money_50, and the names are listed in the
    // same order so a failure names the right one.
    for (int i = 0; i < 8; ++i)
        Priv_LoadUnitResources(kG_Res_PermObjectID_UnitDef_Money_50 + i, kNames[i]);
    // All level notices are logged under the first level's name.
    for (int i = 0; i < kPriv_NumLevels; ++i)
        Priv_LoadUnitResources(kG_Res_PermObjectID_UnitDef_Notice_Level_01 + i,
                               "kG_Res_PermObjectID_UnitDef_Notice_Level_01");
    Priv_LoadUnitResources(kG_Res_PermObjectID_UnitDef_Notice_LevelEnd, "kG_Res_PermObjectID_UnitDef_Notice_LevelEnd");
    Priv_LoadUnitResources(kG_Res_PermObjectID_UnitDef_Notice_AllLevelsCompleted,
                           "kG_Res_PermObjectID_UnitDef_Notice_AllLevelsCompleted");
    Priv_LoadUnitResources(kG_Res_PermObjectID_UnitDef_Notice_GameOver, "kG_Res_PermObjectID_UnitDef_Notice_GameOver");
    for (int k = 1; k <= 10; ++k) {
        const std::string name = "kG_Res_PermObjectID_UnitDef_RandomBonus_" + std::to_string(k);
        Priv_LoadUnitResources(kG_Res_PermObjectID_UnitDef_RandomBonus_1 + k - 1, name.c_str());
    }
    static const char* const kMultipliers[] = {
        "kG_Res_PermObjectID_UnitDef_Multiplier_X2", "kG_Res_PermObjectID_UnitDef_Multiplier_X3",
        "kG_Res_PermObjectID_UnitDef_Multiplier_X4", "kG_Res_PermObjectID_UnitDef_Multiplier_X5",
        "kG_Res_PermObjectID_UnitDef_Multiplier_X10"};
    for (int i = 0; i < 5; ++i)
        Priv_LoadUnitResources(kG_Res_PermObjectID_UnitDef_Multiplier_X2 + i, kMultipliers[i]);

    // Player 0 is always in the game; player 1 only in a two-player game. The lives, shields and
    // money resets below depend on this being set first.
    fInGame = inType == kG_Game_Type_TwoPlayer || inNumber == kG_Game_PlayerNum_0;
    // Only a game that starts on level 1 gets the definition's initial lives. A game starting on a
    // later level gets 1.
    Lives_ResetAtNewGameStart(inLevelNumber == 1);
    Money_Reset();
    Score_Reset();
    Priv_Multiplier_Reset();
    fMultiplierObject = -1;
    Shields_Reset(true);
    fWeapons.SetUpAtNewGameStart(inNumber, inGameTime, inLevelNumber);
    Speed_Reset();
    // With false, the shields set just above are kept. Only the hit timers and the warning flag
    // are cleared again.
    Shields_Reset(false);
    fCheating = false;
    MoneyCounter_Reset();
    PowerupOverload_Reset();
    if (fInGame) {
        SetState(kG_Player_State_Waiting, inGameTime);
        fInputs = {};
    } else {
        SetState(kG_Player_State_Leaving, inGameTime);
    }
}

void G_Player::Priv_ResetSprite()
{
    G_WepDef* air = fWeapons.AirWeapon_GetCurrentOrQueuedWeaponRefPtr();
    if (air != nullptr)
        fSpriteID = fNumber == kG_Game_PlayerNum_1 ? air->player2AppearanceFaceID : air->player1AppearanceFaceID;
    fDimensionsDirty = true;
    fFrame = 0;
    fLastBankingFrameTime = 0;
    fDrawLayer = kG_GameObject_DrawLayer_Player;
    CalculateDimensions();
}

void G_Player::Priv_ResetPosition()
{
    // Any game type other than two-player uses the solo start position.
    const bool solo = fGameType != kG_Game_Type_TwoPlayer;
    SetLoc(static_cast<float>(solo ? fPlayerDefRef->entry_soloStartX : fPlayerDefRef->entry_multiStartX),
           static_cast<float>(solo ? fPlayerDefRef->entry_soloStartY : fPlayerDefRef->entry_multiStartY));
    fVelocity = {0.0f, 0.0f};
    fCrosshairOffset = 0;
    PowerupOverload_Reset();
}

void G_Player::ResetAtLevelStart(long inLevelID, int inGameTime)
{
    if (!fInGame)
        return;
    fHitThisLevel = false;
    fWeapons.SetUpForAppearance(true);
    fLastLevel = static_cast<G_GameObject_ID>(inLevelID);
    Priv_ResetSprite();
    Priv_ResetPosition();
    // Entity numbers start again every level: an old number would name some other entity.
    fMultiplierObject = -1;
    SetState(kG_Player_State_Waiting, inGameTime);
    Glow_Stop();
    Money_Reset();
    MoneyCounter_Reset();
    Shields_Reset(true);
    PowerupOverload_Reset();
    fVisibilityCurrent = G_Res_GetPermFloat(kPerm_Float_AppearVisibility);
    fVisibilityTarget = G_Res_GetPermFloat(kPerm_Float_AppearVisibilityTarget);
    fVisibilityRate = G_Res_GetPermFloat(kPerm_Float_AppearVisibilityRate);
    // Films rely on this draw.
    (void)U_Utils_RandomInt(400, 2000);
}

void G_Player::Priv_SpawnUnit(G_GameObject_ID inUnit, G_Entity_Ref* outRef)
{
    // A None unit spawns nothing, and outRef is then left unchanged.
    if (inUnit != kG_GameObject_ID_None)
        G_WepHandler_RequestSpawn(inUnit, fLoc, fNumber, 1.0f, nullptr, outRef);
}

void G_Player::Priv_Appear(int inGameTime)
{
    if (!fInGame)
        return;
    Priv_ResetSprite();
    Priv_ResetPosition();
    SetState(kG_Player_State_Active, inGameTime);
    fVisibilityCurrent = G_Res_GetPermFloat(kPerm_Float_AppearVisibility);
    fVisibilityTarget = G_Res_GetPermFloat(kPerm_Float_AppearVisibilityTarget);
    fVisibilityRate = G_Res_GetPermFloat(kPerm_Float_AppearVisibilityRate);
    Priv_SpawnUnit(fPlayerDefRef->entry_Spawn);
    Priv_SpawnMultiplierObject();
    fWeapons.SetUpForAppearance(false);
}

// Waiting appears after the initial delay. Destroyed waits, takes a life and either reappears or
// starts Leaving. Leaving drops out of the game after the game-over time. Active only ends
// invulnerability.
void G_Player::Priv_ProcessState(int inGameTime, bool inPlayerOneHasAppeared, bool)
{
    if (!fInGame)
        return;
    const int t = inGameTime;
    switch (fState) {
    case kG_Player_State_Leaving:
        if (G_WepHandler_IsPast(t, fStateTime, fPlayerDefRef->gameOverTime))
            fInGame = false;
        break;
    case kG_Player_State_Waiting:
        G_ScoreBar_SetShieldBarPercentage(fNumber, 0.0f);
        if (G_WepHandler_IsPast(t, fStateTime, fPlayerDefRef->entry_InitialDelay))
            Priv_Appear(t);
        break;
    case kG_Player_State_Destroyed: {
        G_ScoreBar_SetShieldBarPercentage(fNumber, 0.0f);
        G_ScoreBar_SetPowerBarPercentage(fNumber, 0.0f);
        // The last life waits finalDyingTime instead of dyingTime. For example, with 1 life, the
        // life goes to 0 after that wait and the player starts Leaving.
        const int wait = Lives_Get() == 1 ? fPlayerDefRef->finalDyingTime : fPlayerDefRef->dyingTime;
        if (!G_WepHandler_IsPast(t, fStateTime, wait))
            break;
        // No life is taken while player one has not yet appeared. In that case a destroyed player
        // with lives left reappears at no cost.
        if (inPlayerOneHasAppeared && Lives_Get() > 0)
            Lives_Set(Lives_Get() - 1);
        if (Lives_Get() > 0) {
            Priv_Appear(t);
            Shields_Reset(true);
        } else {
            SetState(kG_Player_State_Leaving, t);
        }
        break;
    }
    case kG_Player_State_Active:
        // Invulnerability from an appearance lasts entry_InvulnerabilityTime from entering Active.
        // It ends early only if not locked and the level is not ending.
        if (fInvulnerable && !fInvulnerabilityLocked && !G_Game_IsWaitingForLevelToEnd() &&
            G_WepHandler_IsPast(t, fStateTime, fPlayerDefRef->entry_InvulnerabilityTime))
            fInvulnerable = false;
        break;
    }
}

void G_Player::Hit(float inDamage, int inGameTime)
{
    if (fState != kG_Player_State_Active)
        return;
    const int t = inGameTime;
    // Hits closer together than shieldHitDelay are ignored entirely: no damage, glow or spawn.
    if (static_cast<int64_t>(t) < static_cast<int64_t>(fLastHitTime) + fPlayerDefRef->shieldHitDelay)
        return;
    fLastHitTime = t;
    const bool unharmed = (fNumber == kG_Game_PlayerNum_0 || fNumber == kG_Game_PlayerNum_1) && sPriv_TestUnharmed[fNumber];
    if (!fInvulnerable && !unharmed) {
        // The loss is the base percentage times the damage. For example, a base of 10 and damage
        // of 2.5 take 25 points.
        const float loss = static_cast<float>(fPlayerDefRef->shieldBaseHitPercentage) * inDamage;
        if (loss > 0.0f)
            fHitThisLevel = true;
        Shields_SetPercentage(Shields_GetPercentage() - loss);
    }
    // Only shields below zero destroy the craft, so a hit that leaves exactly 0 is survived. This
    // test also runs for invulnerable players.
    if (Shields_GetPercentage() < 0.0f) {
        Destroy(t);
        return;
    }
    Glow_Start(fPlayerDefRef->hitGlowColor, fPlayerDefRef->hitGlowSpeed, false);
    if (!(inDamage > 0.0f))
        return;
    // The on-hit unit is rate-limited by SpawnOnHitInterval, independently of shieldHitDelay.
    if (fPlayerDefRef->active_SpawnOnHit != kG_GameObject_ID_None &&
        static_cast<int64_t>(t) >=
            static_cast<int64_t>(fLastSpawnOnHitTime) + G_Res_GetPermInt(kPerm_Float_SpawnOnHitInterval)) {
        Priv_SpawnUnit(fPlayerDefRef->active_SpawnOnHit);
        fLastSpawnOnHitTime = t;
    }
    // The warning fires once, until the next Shields_Reset clears the flag.
    if (!fShieldWarningGiven &&
        Shields_GetPercentage() <= static_cast<float>(fPlayerDefRef->shieldWarningPercentage)) {
        Priv_SpawnUnit(fPlayerDefRef->active_ShieldWarningObject);
        fShieldWarningGiven = true;
    }
}

void G_Player::Destroy(int inGameTime)
{
    G_EG_DisposePlayersChildren(fNumber);
    Priv_SpawnUnit(fPlayerDefRef->death_Spawn);
    Shields_Reset(false);
    G_ScoreBar_SetShieldBarPercentage(fNumber, 0.0f);
    G_ScoreBar_SetPowerBarPercentage(fNumber, 0.0f);
    // The money drops as coins of 50, 10, 5 and 1; the pool could not hold more of one kind
    // than it has entities.
    static const int kCoinObjects[] = {kG_Res_PermObjectID_UnitDef_Money_50, kG_Res_PermObjectID_UnitDef_Money_10,
                                       kG_Res_PermObjectID_UnitDef_Money_5, kG_Res_PermObjectID_UnitDef_Money_1};
    static const int kCoinValues[] = {50, 10, 5, 1};
    int money = Money_Get();
    // Coins are chosen greedily from the largest value down. For example, 67 drops one 50, one 10,
    // one 5 and two 1s.
    for (int c = 0; c < 4; ++c) {
        const int count = money / kCoinValues[c];
        money -= count * kCoinValues[c];
        const G_GameObject_ID coin = G_Res_GetPermObjectID(kCoinObjects[c]);
        if (coin == kG_GameObject_ID_None)
            continue;
        for (int i = 0; i < count && i < kG_EG_NumPooledEntities; ++i)
            G_WepHandler_RequestSpawn(coin, fLoc, kG_Game_PlayerNum_None, 1.0f, nullptr, nullptr);
    }
    Money_Reset();
    SetState(kG_Player_State_Destroyed, inGameTime);
    // Invulnerability is set here so the craft is protected when it reappears. Priv_ProcessState
    // clears it once the invulnerability time has passed in Active.
    if (fInGame)
        fInvulnerable = true;
    // A multiplier of 1 has no object to dispose of.
    if (fMultiplier > 1) {
        G_EG_DisposeByUniqueEntityNum(fMultiplierObject);
        fMultiplierObject = -1;
        Priv_Multiplier_Reset();
    }
}

void G_Player::Lives_ResetAtNewGameStart(bool inFirstLevel)
{
    if (fInGame) {
        // A definition giving 0 initial lives would leave the player with none from the start.
        Lives_Set(inFirstLevel ? fPlayerDefRef->life_NumInitial : 1);
        fNextExtraLifeScore = fPlayerDefRef->life_InitialRequiredScore;
    } else {
        Lives_Set(0);
        fNextExtraLifeScore = 0;
    }
    fExtraLifeIncrement = 0;
}

// The subtraction wraps in unsigned arithmetic, so a negative count stored by Lives_Set reads back
// unchanged.
int G_Player::Lives_Get() const { return static_cast<int32_t>(fLivesStored - kPriv_LivesOffset); }
void G_Player::Lives_Set(int inLives) { fLivesStored = static_cast<uint32_t>(inLives) + kPriv_LivesOffset; }

void G_Player::Lives_Add(bool inSpawn)
{
    if (!fInGame)
        return;
    int n = G_Player_ClampAdd(Lives_Get(), 1);
    // A life_MaxNum of 0 or less means there is no cap. At the cap, nothing is added and nothing
    // spawns.
    if (fPlayerDefRef->life_MaxNum > 0 && n > fPlayerDefRef->life_MaxNum)
        n = fPlayerDefRef->life_MaxNum;
    if (n <= Lives_Get())
        return;
    if (inSpawn)
        Priv_SpawnUnit(fPlayerDefRef->life_Spawn);
    Lives_Set(n);
}

void G_Player::Shields_Reset(bool inFull)
{
    // Without inFull, an in-game player keeps the current percentage. Only the hit timers and the
    // warning are cleared.
    if (!fInGame)
        Shields_SetPercentage(0.0f);
    else if (inFull)
        Shields_SetPercentage(static_cast<float>(fPlayerDefRef->defaultShieldPercentage));
    fLastHitTime = 0;
    fLastSpawnOnHitTime = 0;
    fShieldWarningGiven = false;
}

void G_Player::Shields_IncreasePercentage(float inAmount)
{
    if (!fInGame || inAmount == 0.0f)
        return;
    // The sum is held within 0 to 100, so a negative amount can drain shields but never below 0.
    float shields = Shields_GetPercentage() + inAmount;
    if (shields < 0.0f)
        shields = 0.0f;
    if (shields > 100.0f)
        shields = 100.0f;
    Shields_SetPercentage(shields);
}

float G_Player::Shields_GetPercentage() const { return fShieldsStored - kPriv_ShieldsOffset; }
void G_Player::Shields_SetPercentage(float inPercentage) { fShieldsStored = inPercentage + kPriv_ShieldsOffset; }

void G_Player::Money_Change(int inAmount)
{
    if (fInGame)
        Money_Set(G_Player_ClampAdd(Money_Get(), inAmount));
}

int G_Player::Money_Get() const { return static_cast<int32_t>(fMoneyStored - kPriv_MoneyOffset); }
void G_Player::Money_Set(int inMoney) { fMoneyStored = static_cast<uint32_t>(inMoney) + kPriv_MoneyOffset; }
int G_Player::Score_Get() const { return static_cast<int32_t>(fScoreStored - kPriv_ScoreOffset); }
void G_Player::Score_Set(int inScore) { fScoreStored = static_cast<uint32_t>(inScore) + kPriv_ScoreOffset; }

void G_Player::Score_Adjust(int inPoints, bool inRaw)
{
    if (!fInGame)
        return;
    // The multiplier applies unless the points are raw. The 64-bit product and ClampAdd keep large
    // values from wrapping.
    const int64_t points = inRaw ? static_cast<int64_t>(inPoints) : static_cast<int64_t>(inPoints) * fMultiplier;
    const int32_t score = G_Player_ClampAdd(Score_Get(), points);
    // At most one life is given per call, even if the new score passes several thresholds. Each
    // threshold is raised by the additional score plus a growing increment. For example, with next
    // 10000, additional 20000 and growth 5000, the next thresholds are 30000 and then 55000.
    if (inPoints > 0 && !inRaw && score > fNextExtraLifeScore) {
        Lives_Add(true);
        fNextExtraLifeScore = G_Player_ClampAdd(
            fNextExtraLifeScore, static_cast<int64_t>(fPlayerDefRef->life_AdditionalRequiredScore) + fExtraLifeIncrement);
        fExtraLifeIncrement = G_Player_ClampAdd(fExtraLifeIncrement, G_Res_GetPermInt(kPerm_Float_ExtraLifeGrowth));
    }
    Score_Set(score);
}

void G_Player::Multiplier_Advance()
{
    if (fState != kG_Player_State_Active || fMultiplier >= 10)
        return;
    // The multiplier steps 1, 2, 3, 4, 5 and then 10, where it stops.
    fMultiplier = fMultiplier >= 5 ? 10 : fMultiplier + 1;
    Priv_SpawnMultiplierObject();
}

void G_Player::Priv_SpawnMultiplierObject()
{
    if (fState != kG_Player_State_Active)
        return;
    int object;
    // A multiplier of 1 has no object, so nothing is spawned or disposed of.
    switch (fMultiplier) {
    case 2: object = kG_Res_PermObjectID_UnitDef_Multiplier_X2; break;
    case 3: object = kG_Res_PermObjectID_UnitDef_Multiplier_X3; break;
    case 4: object = kG_Res_PermObjectID_UnitDef_Multiplier_X4; break;
    case 5: object = kG_Res_PermObjectID_UnitDef_Multiplier_X5; break;
    case 10: object = kG_Res_PermObjectID_UnitDef_Multiplier_X10; break;
    default: return;
    }
    const G_GameObject_ID unit = G_Res_GetPermObjectID(object);
    if (unit == kG_GameObject_ID_None)
        return;
    // The previous multiplier object, or -1 when there is none, is disposed of before the new one
    // is spawned.
    G_EG_DisposeByUniqueEntityNum(fMultiplierObject);
    G_Entity_Ref ref = kG_Entity_NoRef;
    Priv_SpawnUnit(unit, &ref);
    // If the spawn does not fill the reference, this keeps the uniqueNum of kG_Entity_NoRef.
    fMultiplierObject = ref.uniqueNum;
}

void G_Player::Speed_Reset() { fMaxSpeed = fPlayerDefRef != nullptr ? fPlayerDefRef->active_DefaultMaxSpeed : 0.0f; }

void G_Player::SetInvulnerability(bool inOn, bool inLocking)
{
    if (!fInGame)
        return;
    // A locked invulnerability survives unlocking calls. Only a call with inLocking can turn it
    // off, and such a call also clears the lock.
    if (inOn) {
        fInvulnerable = true;
        if (inLocking)
            fInvulnerabilityLocked = true;
    } else if (!fInvulnerabilityLocked || inLocking) {
        fInvulnerable = false;
        fInvulnerabilityLocked = false;
    }
}

void G_Player::Cheating_GetNextAvailablePermWeapon(G_WepDef_Type inType)
{
    const int level = G_Game_GetCurrentLevelNumber();
    if (!fInGame || level <= 0)
        return;
    G_WepDef* current = fWeapons.GetCurrentPermWeaponRefPtr(inType);
    // The next weapon of the type after the current one, looked up by the current level number.
    G_WepDef* next = G_WepDef_MasterList_GetNextRefPtrByType(
        inType, current != nullptr ? current->weaponID : kG_GameObject_ID_None, level);
    fWeapons.ChangeWeapon(inType, next);
}

void G_Player::PowerupOverload_Reset()
{
    fOverloadActive = false;
    fOverloadFlashPending = false;
    fOverloadLastWarningTime = 0;
    fOverloadFramesBetweenWarnings = 0;
    fOverloadWarningsGiven = 0;
    fHidden = false;
    fTintCurrent = fTintTarget = fTintRate = 0.0f;
    // Clearing the tint back to white removes any overload flash still on the craft.
    fTintColor = kPriv_White;
}

void G_Player::PowerupOverload_Process(int inGameTime)
{
    if (fState != kG_Player_State_Active || G_Game_IsWaitingForLevelToEnd()) {
        if (fOverloadActive)
            PowerupOverload_Reset();
        return;
    }
    if (!fOverloadActive)
        return;
    const G_PlayerDef& def = *fPlayerDefRef;
    // The tint fades down by WarningFadePercent each frame. At 0 a flash is pending, and once the
    // interval has passed the tint jumps to 100 and counts a warning. Each interval is one frame
    // shorter, down to the minimum.
    if (fOverloadFlashPending) {
        if (G_WepHandler_IsPast(inGameTime, fOverloadLastWarningTime, fOverloadFramesBetweenWarnings)) {
            fOverloadLastWarningTime = inGameTime;
            // The tint is 0 whenever a flash is pending, so adding 100 always reaches the cap
            // here.
            fTintCurrent += 100.0f;
            if (fTintCurrent >= 100.0f) {
                fTintCurrent = 100.0f;
                fOverloadFlashPending = false;
                const int32_t shorter = G_Player_ClampAdd(fOverloadFramesBetweenWarnings, -1);
                fOverloadFramesBetweenWarnings = shorter < def.powerupOverload_MinimumTimeBetweenWarnings
                                                     ? def.powerupOverload_MinimumTimeBetweenWarnings
                                                     : shorter;
                ++fOverloadWarningsGiven;
                // The last warning destroys the craft instead of playing the sound.
                if (fOverloadWarningsGiven >= def.powerupOverload_NumWarnings) {
                    Destroy(inGameTime);
                    return;
                }
                U_Sound_Play(&def.powerupOverloadSound, true);
            }
        }
    } else {
        fTintCurrent -= def.powerupOverload_WarningFadePercent;
        if (fTintCurrent <= 0.0f) {
            fTintCurrent = 0.0f;
            fOverloadFlashPending = true;
        }
    }
    // The tint is pinned by setting the target equal to the current value with a rate of 0, so
    // only this method changes it.
    fHidden = false;
    fTintTarget = fTintCurrent;
    fTintRate = 0.0f;
    fTintColor = def.powerupOverload_Hilite;
}

// The entities' view of the two players.
namespace {
// Returns null for any number other than the two players.
G_Player* Priv_Get(G_Game_PlayerNum inNumber)
{
    return inNumber == kG_Game_PlayerNum_0 || inNumber == kG_Game_PlayerNum_1 ? sPriv_Players[inNumber] : nullptr;
}

// The lambdas are listed in the order of the G_EG_PlayerHooks fields. Only the first checks for a
// missing player; it reports false rather than dereferencing.
const G_EG_PlayerHooks kPriv_Hooks = {
    [](G_Game_PlayerNum n) {
        G_Player* p = Priv_Get(n);
        return p != nullptr && p->IsState(kG_Player_State_Active);
    },
    [](G_Game_PlayerNum n, U_Rect* outBounds) { Priv_Get(n)->GetBounds(outBounds); },
    [](G_Game_PlayerNum n, U_Utils_Vector* outLoc) { Priv_Get(n)->GetLoc(outLoc); },
    [](G_Game_PlayerNum n, U_Utils_Vector* outLoc, bool* outLit) {
        G_WeaponHandler& weapons = Priv_Get(n)->Weapons();
        weapons.GetCrosshair()->GetLoc(outLoc);
        *outLit = weapons.IsCrosshairLit();
    },
    [](G_Game_PlayerNum n) { Priv_Get(n)->Weapons().Crosshair_Hilite(true); },
    [](G_Game_PlayerNum n, float inDamage, int inGameTime) { Priv_Get(n)->Hit(inDamage, inGameTime); },
    [](G_Game_PlayerNum n) { return Priv_Get(n)->IsInvulnerable(); },
    [](G_Game_PlayerNum n, float inAmount) { Priv_Get(n)->Shields_IncreasePercentage(inAmount); },
    [](G_Game_PlayerNum n) { Priv_Get(n)->Lives_Add(true); },
    [](G_Game_PlayerNum n, int inAmount) { Priv_Get(n)->Money_Change(inAmount); },
    [](G_Game_PlayerNum n) { Priv_Get(n)->Glow_Start(kPriv_White, 6, false); },
    [](G_Game_PlayerNum n) { Priv_Get(n)->Multiplier_Advance(); },
};
}  // namespace

void G_Player_RegisterWithEntities(G_Player* inPlayer0, G_Player* inPlayer1)
{
    sPriv_Players[0] = inPlayer0;
    sPriv_Players[1] = inPlayer1;
    // The hooks are withdrawn only when both players are null.
    G_EG_SetPlayerHooks(inPlayer0 != nullptr || inPlayer1 != nullptr ? &kPriv_Hooks : nullptr);
}

// Only the unharmed flag is set, so the craft still glows and can be destroyed by shields already
// below 0.
void G_Player_Test_SetInvulnerable(G_Game_PlayerNum inNumber, bool inOn)
{
    if (inNumber == kG_Game_PlayerNum_0 || inNumber == kG_Game_PlayerNum_1)
        sPriv_TestUnharmed[inNumber] = inOn;
}
