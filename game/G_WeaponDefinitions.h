// The weapon definitions: every "wede" tag read at start-up into a master list in tag-index
// order, the look-ups (the n-th weapon, the next weapon of a type available at a level) and
// the loading of the resources of the weapons available at a level.
#pragma once
#include "G_GameObject_ID.h"
#include "U_LinkedList.h"
#include "U_Sound.h"

#include <cstdint>

// A weapon type, stored like an identifier.
typedef G_GameObject_ID G_WepDef_Type;
constexpr G_WepDef_Type kG_WepDef_Type_AirToAir = G_GameObject_MakeID("PEAA");
constexpr G_WepDef_Type kG_WepDef_Type_AirToGround = G_GameObject_MakeID("PEAG");
constexpr G_WepDef_Type kG_WepDef_Type_Auxiliary = G_GameObject_MakeID("AUX ");
constexpr G_WepDef_Type kG_WepDef_Type_Special = G_GameObject_MakeID("SPEC");

// The marks of the default weapons ("#default_ID").
constexpr G_GameObject_ID kG_WepDef_Default_Ground = G_GameObject_MakeID("DEAG");
constexpr G_GameObject_ID kG_WepDef_Default_Air = G_GameObject_MakeID("DEAA");

struct G_WepDef_SpawnSet {
    char spawn_Name[32];
    G_GameObject_ID spawn_Unit;  // "none" is passed over when firing
    int32_t spawn_XLoc;
    int32_t spawn_YLoc;
    bool spawn_SetHeading;
    int32_t spawn_Angle;  // 0 to 359
};

struct G_WepDef_Powerup {
    int32_t TimeUntilActivation;
    G_GameObject_ID ActivationSpawn;
    int32_t TimeBetweenPowerLevelChanges;
    int32_t MaxPowerLevel;
    int32_t OverloadTime;
    G_GameObject_ID ReleaseSpawn;
    int32_t TimeBetweenReleaseSpawns;
    bool DoReleaseOnMaxPowerLevel;
};

struct G_WepDef {
    int32_t integrity;
    G_GameObject_ID weaponID;
    G_WepDef_Type type;
    G_GameObject_ID defaultMark;  // "#default_ID"
    char name[32];
    char description1[128];
    char description2[128];
    G_GameObject_ID scoreBarPreview_FaceID;
    int32_t scoreBarPreviewFrame;
    int32_t maxAllowed;
    int32_t minimumLevelAvailable;
    int32_t maximumLevelAvailable;
    G_GameObject_ID player1AppearanceFaceID;
    G_GameObject_ID player2AppearanceFaceID;
    uint16_t playerGlow;
    U_Sound_Settings selectionSound;
    G_GameObject_ID crosshair_FaceID;
    int32_t crosshairFrame;
    G_GameObject_ID crosshair_LockedFaceID;
    int32_t crosshairLockedFrame;
    int32_t crosshairXOffset;
    int32_t crosshairYOffset;
    G_GameObject_ID crosshairSpawnOnActivation;
    int32_t numAmmoInPack;
    int32_t ammoWarnAtCount;
    char ammoWarning[32];
    bool autoRepeat;
    int32_t delayBetweenLaunches;
    int32_t delayBetweenLoadLaunches;
    int32_t shieldIncrease;
    int32_t livesIncrease;
    int32_t invulnerableForTime;
    U_LinkedList* spawnSetListPtr;  // of G_WepDef_SpawnSet, owned; null without spawn sets
    G_WepDef_Powerup powerup_Air;
    G_WepDef_Powerup powerup_Ground;
};

// Registers the module and loads every weapon definition with its progress lines. A text that
// does not parse ends the program.
void G_WepDef_Init();
void G_WepDef_ShutDown();
void G_WepDef_MasterList_Build(bool inShowProgress);

// The n-th definition (from 0); null when there is none.
G_WepDef* G_WepDef_MasterList_GetRefPtrForIndex(int n);
// The weapon of the type available at the level that follows inCurrent in master-list order,
// cycling back to the first; the first with inCurrent "none" or not available; null when no
// weapon of the type is available.
G_WepDef* G_WepDef_MasterList_GetNextRefPtrByType(G_WepDef_Type inType, G_GameObject_ID inCurrent, int inLevel);
// Loads the resources of the air, then ground, then special weapons available at the level
// (1-based), with level useage.
void G_WepDef_LoadResourcesForLevel(int inLevel);

// Reads the text of the weapon into the record (which holds its defaults).
void G_WepDef_Priv_ParseFile(G_GameObject_ID inWeaponID, char* inOutText, G_WepDef* outDef);
// Frees the record's spawn sets, clears it and sets the defaults.
void G_WepDef_SetToDefaults(G_WepDef* inOutDef);
void G_WepDef_Priv_SpawnSet_SetToDefaults(G_WepDef_SpawnSet* outSpawnSet);
// Frees the record with its spawn sets.
void G_WepDef_Dispose(G_WepDef* inDef);
// An angle in degrees brought into 0 to 359 by one turn either way; 0 when still outside.
int32_t G_WepDef_WrapAngle(int32_t inAngle);

// Whether any weapon launches, activates or releases the unit.
bool G_WepDef_IsUnitReferencedInAnyWepDef(G_GameObject_ID inUnitID);

// For tests: appends a definition (owned by the list from then on) as if read from a tag.
void G_WepDef_MasterList_Test_Add(G_WepDef* inDef);
