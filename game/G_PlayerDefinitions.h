// The player definitions: every "plde" tag read at start-up into a master list in tag-index
// order, the look-ups by identifier and index, and the loading of a craft's resources.
#pragma once
#include "G_GameObject_ID.h"
#include "U_LinkedList.h"
#include "U_Sound.h"

#include <cstdint>

// No such definition.
constexpr int kG_PlayerDef_NoPlayerNumber = -1;

struct G_PlayerDef {
    int32_t integrity;
    G_GameObject_ID playerDefID;  // the identifier of its tag
    char name[32];
    G_GameObject_ID sprite_HighScoreID;
    int32_t sprite_HighScoreFrame;
    G_GameObject_ID sprite_ScoreBarID;
    int32_t sprite_ScoreBarFrame;
    G_GameObject_ID sprite_ScoreBarShieldID;
    int32_t sprite_ScoreBarShieldFrame;
    G_GameObject_ID sprite_ScoreBarPowerID;
    int32_t sprite_ScoreBarPowerFrame;
    int32_t defaultShieldPercentage;
    int32_t shieldWarningPercentage;
    int32_t shieldBaseHitPercentage;
    int32_t shieldHitDelay;
    uint16_t hitGlowColor;
    int32_t hitGlowSpeed;
    int32_t life_MaxNum;  // 0 or less: no limit
    int32_t life_NumInitial;
    int32_t life_InitialRequiredScore;
    int32_t life_AdditionalRequiredScore;
    G_GameObject_ID life_Spawn;
    int32_t waitingTime;
    int32_t filmIntroTime;
    int32_t introTime;
    int32_t gameOverTime;
    int32_t dyingTime;
    int32_t finalDyingTime;
    int32_t entry_InvulnerabilityTime;
    int32_t entry_soloStartX;
    int32_t entry_soloStartY;
    int32_t entry_multiStartX;
    int32_t entry_multiStartY;
    G_GameObject_ID entry_Spawn;
    float entry_StartVelocityX;
    float entry_StartVelocityY;
    float entry_TargetVelocityX;
    float entry_TargetVelocityY;
    float entry_VelocityDelta;
    int32_t entry_InitialDelay;
    G_GameObject_ID death_Spawn;
    int32_t death_Duration;
    G_GameObject_ID active_MoneyCounterSpawn;
    G_GameObject_ID active_SpawnOnHit;
    G_GameObject_ID active_ShieldWarningObject;
    G_GameObject_ID active_DefenceBonusObject;
    float active_DefaultMaxSpeed;
    float active_VelocityDelta;
    int32_t powerupOverload_NumWarnings;
    int32_t powerupOverload_InitialTimeBetweenWarnings;
    int32_t powerupOverload_MinimumTimeBetweenWarnings;
    float powerupOverload_WarningFadePercent;
    uint16_t powerupOverload_Hilite;
    U_Sound_Settings powerupOverloadSound;
};

// Registers the module and loads every player definition with its progress lines. A text that
// does not parse ends the program.
void G_PlayerDef_Init();
void G_PlayerDef_ShutDown();
void G_PlayerDef_MasterList_Build(bool inShowProgress);

// The index of the first definition with the identifier; -1 for "none" or no match.
int G_PlayerDef_MasterList_GetIndexForID(G_GameObject_ID inID);
// The definition at the index (from 0); null for a negative index or one past the end.
G_PlayerDef* G_PlayerDef_MasterList_GetRefPtrForIndex(int inIndex);
// Loads the four sprite groups and the overload sound with level useage, then the resources of
// the seven units the craft spawns.
void G_PlayerDef_LoadResourcesForDef(G_PlayerDef* inDef);

// Reads the text of the definition into the record (which holds its defaults).
void G_PlayerDef_Priv_ParseFile(G_GameObject_ID inID, char* inOutText, G_PlayerDef* outDef);
void G_PlayerDef_SetToDefaults(G_PlayerDef* outDef);

// Whether any definition names the unit in one of its seven unit fields.
bool G_PlayerDef_IsUnitReferencedInAnyPlayerDef(G_GameObject_ID inUnitID);

// For tests: appends a definition (owned by the list from then on) as if read from a tag.
void G_PlayerDef_MasterList_Test_Add(G_PlayerDef* inDef);
