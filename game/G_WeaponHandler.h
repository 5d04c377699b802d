// A player's weapons: the air and ground weapons with their firing cadence, the auxiliary
// weapons, the weapons waiting to take over, the two power-ups (charge while held, release on
// letting go), the ground crosshair, and what the score bar shows of them.
#pragma once
#include "G_Game.h"
#include "G_GameObject.h"
#include "G_WeaponDefinitions.h"
#include "U_LinkedList.h"
#include "U_Utils.h"
#include <cstdint>

enum G_WepHandler_Result : int32_t {
    kG_WepHandler_Result_None = 0,
    kG_WepHandler_Result_AirPowerupOverloaded = 1,
    kG_WepHandler_Result_PowerupReleaseBegun = 2,
};

// One icon of the score bar: a sprite group and frame ("none" shows nothing).
struct G_WepHandler_ScoreBarIcon {
    G_GameObject_ID spriteID;
    int32_t frame;
    bool operator==(const G_WepHandler_ScoreBarIcon&) const = default;
};

// The current air weapon and up to two that the switch input would bring next.
struct G_WepHandler_ScoreBarInfo {
    G_WepHandler_ScoreBarIcon icons[3];
    bool operator==(const G_WepHandler_ScoreBarInfo&) const = default;
};

// Whether game time t lies more than inWait frames after inSince, without overflow for any
// waiting time the data may hold.
inline bool G_WepHandler_IsPast(int inTime, int inSince, int inWait)
{
    return static_cast<int64_t>(inTime) > static_cast<int64_t>(inSince) + inWait;
}

class G_WeaponHandler {
public:
    G_WeaponHandler();
    ~G_WeaponHandler();
    G_WeaponHandler(const G_WeaponHandler&) = delete;
    G_WeaponHandler& operator=(const G_WeaponHandler&) = delete;

    // Ends the program when the data has no default ground weapon or no air weapon for the level.
    void SetUpAtNewGameStart(G_Game_PlayerNum inPlayer, int inGameTime, int inLevelNumber);
    void SetUpForAppearance(bool inLevelStart);
    // Sets, queues (while the slot's power-up is busy) or, for an auxiliary weapon, toggles.
    void ChangeWeapon(G_WepDef_Type inType, G_WepDef* inWeapon);
    G_WepDef* GetCurrentPermWeaponRefPtr(G_WepDef_Type inType);
    G_WepHandler_Result Process(U_Utils_Vector* inLoc, bool inFireGround, bool inFireAir, bool inSwitchWeapon,
                                int inGameTime, bool* outAirWeaponChanged);
    void Crosshair_Hilite(bool inLit);
    void UpdateLoc(U_Utils_Vector* inLoc);
    float AirPowerup_GetPercentage() const { return fAirPowerup.percentage; }
    bool AirWeapon_HasChanged() const { return fAirWeaponChanged; }
    void AirWeapon_GetScoreBarInfo(G_WepHandler_ScoreBarInfo* outInfo);
    G_WepDef* AirWeapon_GetCurrentOrQueuedWeaponRefPtr();
    void BuildDrawList();
    void LogWeapons();

    // The crosshair as the player places it and the entities test it.
    G_GameObject* GetCrosshair() { return &fCrosshair; }
    bool IsCrosshairPlaced() const { return fCrosshairPlaced; }
    bool IsCrosshairLit() const { return fCrosshairLit; }

    struct Priv_WeaponInfo {
        G_WepDef* weapon;
        int32_t lastLaunchTime;
        int32_t lastLoadLaunchTime;
        int32_t ammo;
        int32_t launchCount;
        bool infiniteAmmo;
    };
    struct Priv_Powerup {
        int32_t state;  // 0 idle, 1 charging, 2 overloaded (air only), 3 releasing
        int32_t stateTime;
        int32_t powerEntity;
        int32_t lastLevelTime;
        int32_t powerLevel;
        float percentage;
        int32_t lastReleaseTime;
        int32_t heldFrames;
    };
    // For tests: the state of the air (false) or ground (true) power-up and slot.
    const Priv_Powerup& Test_GetPowerup(bool inGround) const { return inGround ? fGroundPowerup : fAirPowerup; }
    const Priv_WeaponInfo& Test_GetSlot(bool inGround) const { return inGround ? fGroundWeapon : fAirWeapon; }
    U_LinkedList* Test_GetAuxilaryList() { return fWeaponInfo_AuxilaryListPtr; }

private:
    bool Priv_CheckSpawning_Ground(int inGameTime);
    bool Priv_CheckSpawning_Air(int inGameTime);
    bool Priv_CheckSpawning_Auxilary(int inGameTime);
    void Priv_Powerup_Process(bool inGround, int inGameTime, U_Utils_Vector* inLoc,
                              const G_WepDef_Powerup& inPowerup, G_WepHandler_Result* inOutResult);
    void Priv_Powerup_BeginRelease(Priv_Powerup* inOutPowerup, int inGameTime, G_WepHandler_Result* inOutResult);
    void Priv_Spawn_Ground(U_Utils_Vector* inLoc);
    void Priv_Spawn_Air(U_Utils_Vector* inLoc);
    void Priv_Spawn_Auxilary(U_Utils_Vector* inLoc);
    void Priv_SpawnSets(const G_WepDef* inWeapon, U_Utils_Vector* inLoc, float inSpeedFactor);
    void Priv_WeaponInfoList_RemoveObjects(U_LinkedList* inList);
    Priv_WeaponInfo* Priv_WeaponInfoList_GetPtrToWeaponInfo(U_LinkedList* inList, G_GameObject_ID inID);

    U_Utils_Vector fLoc;
    bool fAirWeaponChanged;
    bool fPrevFireGround;
    bool fPrevFireAir;
    bool fPrevSwitchWeapon;
    Priv_Powerup fAirPowerup;
    Priv_Powerup fGroundPowerup;
    G_WepDef* fQueuedAirWeapon;
    G_WepDef* fQueuedGroundWeapon;
    Priv_WeaponInfo fAirWeapon;
    U_LinkedList* fWeaponInfo_AuxilaryListPtr;
    Priv_WeaponInfo fGroundWeapon;
    G_GameObject fCrosshair;
    bool fCrosshairPlaced;
    bool fCrosshairLit;
    G_Game_PlayerNum fPlayerNumber;
    float fCrosshairFadeRate;
};

// First definition in master-list order marked as the default ground ("DEAG") or air ("DEAA")
// weapon, whatever its type; null none.
G_WepDef* G_WepHandler_Priv_GetDefaultWeapon(bool inGround);
// First air weapon that first becomes available at the level; null none.
G_WepDef* G_WepHandler_Priv_GetAirWeaponForLevelStart(int inLevel);
// The available air weapon with the highest first level, the first on a tie; null none.
G_WepDef* G_WepHandler_Priv_GetBestAirWeaponForLevel(int inLevel);

struct G_Entity_Ref;
struct G_WepDef_SpawnSet;
// One spawn request for the player's unit at the location, owned by the player; a spawn set
// adds its heading. outRef may be null.
void G_WepHandler_RequestSpawn(G_GameObject_ID inUnit, const U_Utils_Vector& inLoc, G_Game_PlayerNum inOwner,
                               float inSpeedFactor, const G_WepDef_SpawnSet* inSet, G_Entity_Ref* outRef);
