// A player of a game: the craft on screen, its lives, shields, money, score and bonus
// multiplier, the state machine that makes it wait, appear, die and leave the game, its
// weapons, the per-frame control from live or film input, and the level-end money counter.
#pragma once
#include "G_Game.h"
#include "G_GameObject.h"
#include "G_Input.h"
#include "G_PlayerDefinitions.h"
#include "G_WeaponHandler.h"
#include <cstdint>

class G_Film;

enum G_Player_StateFlag : int32_t {
    kG_Player_State_Leaving = 1,
    kG_Player_State_Waiting = 2,
    kG_Player_State_Destroyed = 3,
    kG_Player_State_Active = 4,
};

// One of 1, 2, 3, 4, 5, 10.
typedef int32_t G_Player_MultiplierValue;

// Lives, money and score are kept within the 32-bit signed range: every sum is taken in 64
// bits and clamped to it.
int32_t G_Player_ClampAdd(int32_t inValue, int64_t inAmount);

class G_Player : public G_GameObject {
public:
    G_Player();
    ~G_Player();
    G_Player(const G_Player&) = delete;
    G_Player& operator=(const G_Player&) = delete;

    // Life cycle and state.
    void SetUpAtNewGameStart(G_Game_PlayerNum inNumber, G_Game_Type inType, int inGameTime, int inLevelNumber);
    void ResetAtLevelStart(long inLevelID, int inGameTime);
    bool InGame() const { return fInGame; }
    bool IsAboutToBeRemovedFromGame() const { return fInGame && fState == kG_Player_State_Leaving; }
    G_Player_StateFlag GetState() const { return fState; }
    bool IsState(G_Player_StateFlag inState) const { return fState == inState; }
    void SetState(G_Player_StateFlag inState, int inGameTime);
    G_Game_PlayerNum GetNumber() const { return fNumber; }
    G_PlayerDef* GetPlayerDefinitionRefPtr() { return fPlayerDefRef; }
    long Level_GetLastIDAchieved() const { return static_cast<long>(fLastLevel); }
    void Priv_ProcessState(int inGameTime, bool inPlayerOneHasAppeared, bool inIsFilm);
    void Priv_Appear(int inGameTime);
    void Hit(float inDamage, int inGameTime);
    void Destroy(int inGameTime);

    // Values.
    void Lives_ResetAtNewGameStart(bool inFirstLevel);
    int Lives_Get() const;
    void Lives_Set(int inLives);
    void Lives_Add(bool inSpawn);
    void Shields_Reset(bool inFull);
    void Shields_IncreasePercentage(float inAmount);
    float Shields_GetPercentage() const;
    void Shields_SetPercentage(float inPercentage);
    void Money_Reset() { Money_Set(0); }
    void Money_Change(int inAmount);
    int Money_Get() const;
    void Money_Set(int inMoney);
    void Score_Reset() { Score_Set(0); }
    int Score_Get() const;
    void Score_Set(int inScore);
    void Score_Adjust(int inPoints, bool inRaw);
    void Multiplier_Advance();
    G_Player_MultiplierValue Multiplier_Get() const { return fMultiplier; }
    void Priv_Multiplier_Reset() { fMultiplier = 1; }
    void Speed_Reset();
    bool IsInvulnerable() const { return fInvulnerable; }
    void SetInvulnerability(bool inOn, bool inLocking);
    bool Cheating_Get() const { return fCheating; }
    void Cheating_Set(bool inCheating) { fCheating = inCheating; }
    void Cheating_GetNextAvailablePermWeapon(G_WepDef_Type inType);
    void PowerupOverload_Reset();
    void PowerupOverload_Process(int inGameTime);

    // Control and drawing.
    void Process(bool inPlayerOneHasAppeared, bool inIsFilm, int inGameTime, G_Film* inFilm, G_Game_Mode inMode,
                 bool inWaitingForLevelEnd);
    void BuildDrawList();
    void Priv_GetInputs(G_Film* inFilm, G_Game_Mode inMode);

    // The level-end money counter.
    void MoneyCounter_Reset();
    bool MoneyCounter_Start(int inGameTime, bool inSecondLine);
    bool MoneyCounter_Process(int inGameTime);
    bool MoneyCounter_IsActive() const { return fCounterState != 0; }

    G_WeaponHandler& Weapons() { return fWeapons; }

    // For tests.
    const char* Test_GetCounterText() const { return fCounterText; }
    int Test_GetCounterTotal() const { return fCounterTotal; }
    int Test_GetCounterState() const { return fCounterState; }
    int Test_GetMultiplierObject() const { return fMultiplierObject; }
    int Test_GetNextExtraLifeScore() const { return fNextExtraLifeScore; }
    bool Test_IsOverloadActive() const { return fOverloadActive; }
    bool Test_HitThisLevel() const { return fHitThisLevel; }
    int Test_GetCrosshairOffset() const { return fCrosshairOffset; }
    float Test_GetMaxSpeed() const { return fMaxSpeed; }

private:
    void Priv_SpawnUnit(G_GameObject_ID inUnit, G_Entity_Ref* outRef = nullptr);
    void Priv_ResetSprite();
    void Priv_ResetPosition();
    void Priv_SpawnMultiplierObject();
    void Priv_PlaceCrosshair(bool inAtBottom);
    void Priv_SetCounterText(int inParts);

    G_PlayerDef* fPlayerDefRef;
    uint32_t fLivesStored;
    int32_t fNextExtraLifeScore;
    int32_t fExtraLifeIncrement;
    float fMaxSpeed;
    float fShieldsStored;
    uint32_t fMoneyStored;
    uint32_t fScoreStored;
    G_Player_MultiplierValue fMultiplier;
    int32_t fMultiplierObject;
    bool fCheating;
    G_GameObject_ID fLastLevel;
    bool fInGame;
    G_Player_StateFlag fState;
    int32_t fStateTime;
    G_Game_PlayerNum fNumber;
    G_Game_Type fGameType;
    bool fInvulnerable;
    bool fInvulnerabilityLocked;
    bool fHitThisLevel;
    bool fShieldWarningGiven;
    int32_t fLastBankingFrameTime;
    // The money counter.
    int32_t fCounterState;
    int32_t fCounterStateTime;
    int32_t fCounterTextBlend;
    int32_t fCounterValuePerUnit;
    int32_t fCounterLastTickTime;
    char fCounterText[256];
    int32_t fCounterMoney;
    int32_t fCounterTotal;
    int32_t fCounterTickAmount;
    int32_t fCounterLineOffset;
    G_Input_PlayerInputs fInputs;
    int32_t fLastHitTime;
    int32_t fLastSpawnOnHitTime;
    int32_t fCrosshairOffset;
    bool fOverloadActive;
    bool fOverloadFlashPending;
    int32_t fOverloadLastWarningTime;
    int32_t fOverloadFramesBetweenWarnings;
    int32_t fOverloadWarningsGiven;
    G_WeaponHandler fWeapons;
};

// Lets the entities touch, hit and pay the game's two players (null for no player); the game
// registers its players when it creates them and clears them before deleting them.
void G_Player_RegisterWithEntities(G_Player* inPlayer0, G_Player* inPlayer1);

// For tests: the player leaves the game at that game time of any level (-1: never).
void G_Player_Test_SetLeaveGameAt(G_Game_PlayerNum inNumber, int inGameTime);
// For tests: while on, hits never lower that player's shields, so its craft is never shot
// down (its power-up can still overload). Unlike the game's own invulnerability it leaves
// the craft free to collect weapon drops.
void G_Player_Test_SetInvulnerable(G_Game_PlayerNum inNumber, bool inOn);
