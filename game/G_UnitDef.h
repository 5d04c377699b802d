// The unit definition: the tagged text of a "unde" tag read key by key into a unit with its
// states, rules and spawn sets, and the text reading that unit, weapon and player definitions
// share (the typed keys in file order, the six-key sound group, the sprite reference check).
#pragma once
#include "G_GameObject_ID.h"
#include "U_LinkedList.h"
#include "U_Error.h"
#include "U_Pak.h"
#include "U_Sound.h"

#include <cstdint>
#include <new>

constexpr int kG_UnitDef_MaxNumStates = 20;
constexpr int kG_UnitDef_MaxNumRules = 5;
constexpr int kG_UnitDef_NumCoreIDs = 20;

// The unit identifiers of the core ID array.
enum G_UnitDef_CoreID : int {
    kG_UnitDef_CoreID_PreviewSprite = 0,  // editorPreviewSpriteFace
    kG_UnitDef_CoreID_HitParticles = 1,
    kG_UnitDef_CoreID_DeletionSpawn = 2,
    kG_UnitDef_CoreID_DrawLayer = 3,
    kG_UnitDef_CoreID_MediaImpactSize = 4,
};

// The unit types set from isGroundBased.
constexpr G_GameObject_ID kG_UnitDef_Type_Ground = G_GameObject_MakeID("grnd");
constexpr G_GameObject_ID kG_UnitDef_Type_Air = G_GameObject_MakeID("air ");

// A flee target identifier, four characters as stored.
typedef G_GameObject_ID G_UnitDef_FleeID;

struct G_UnitDef_SpawnSet {
    char stateSpawnSetName[32];
    G_GameObject_ID stateSpawnSetSpawn;
    int32_t stateSpawnSetXOffset;
    int32_t stateSpawnSetYOffset;
    int32_t stateSpawnSetRateMin;
    int32_t stateSpawnSetRateMax;
    int32_t stateSpawnSetNumInVolleyMin;
    int32_t stateSpawnSetNumInVolleyMax;
    int32_t stateSpawnSetDelayBetweenEntitiesMin;
    int32_t stateSpawnSetDelayBetweenEntitiesMax;
    bool stateSpawnSetAdjustOffsetForUnitRotation;
    bool stateSpawnSet_AbsoluteCoordinates;
    bool stateSpawnSetRepeatSpawns;
    bool stateSpawnSetDontSpawnOffscreen;
    bool stateSpawnSetPauseAnyRotationWhileSpawning;
    int32_t stateSpawnSetTimeToPauseRotationAfterSpawning;
    bool stateSpawnSetSpawnIfFleeing;
    bool stateSpawnSetSetHeading;
    int32_t stateSpawnSetHeadingDegrees;
    bool stateSpawnSet_StationaryOption;
    bool stateSpawnSet_TerrainEffectsOption;
};

struct G_UnitDef_Rule {
    G_GameObject_ID unitID;
    char condition[64];
    char action[64];  // the name of the state to enter
    int32_t range;
    // Resolved once instead of by name every frame: the condition's number plus one (0 while
    // not resolved: a rule made other than by reading is resolved at its first evaluation;
    // -1 for a text that names no condition), and whether the rule's unit has been found in
    // the registry (it stays found: the registry only grows until shut-down).
    int32_t conditionCode;
    bool unitFound;
};

struct G_UnitDef_Rules {
    int32_t numUsed;  // slots whose unit is not "none"
    G_UnitDef_Rule slots[kG_UnitDef_MaxNumRules];
};

struct G_UnitDef_StateSound {
    U_Sound_Settings soundSettings;
    bool stateSoundLoop;
    bool stateSoundAllowOnlyOneInstance;
    bool stateSoundRepeatOnStateChange;
    int32_t stateSoundLoopDelay;
    int32_t stateSoundMaxNumToPlay;
};

struct G_UnitDef_Animation {
    bool stateDoAnimateBackwards;
    bool stateDoLoopAnimation;
    bool stateContinuousFrameRandomisation;
    bool stateDoRotateToTarget;
    G_GameObject_ID faceID;  // stateSpriteFace
    int32_t numDirections;   // stateNumDirections
    int32_t stateSpriteFrameMin;
    int32_t stateSpriteFrameMax;
    int32_t framesPerDirection;  // stateFramesPerDirection
    int32_t stateFrameDelay;
    int32_t stateFrameDelta;
};

struct G_UnitDef_FileData_State {
    G_UnitDef_StateSound sound;
    G_UnitDef_Rules rules;

    G_GameObject_ID stateParticles;
    uint16_t stateParticlesColor;
    bool stateParticlesRepeat;
    int32_t stateParticles_RepeatDelay;
    int32_t stateParticles_MaxNumBursts;

    G_GameObject_ID collision_Spawn;
    bool collision_RepeatSpawns;
    int32_t collision_SpawnDelay;

    bool state_MotionBlur_Required;
    bool state_MotionBlur_AllowGlowDrawing;
    int32_t state_MotionBlur_MinTimeBetweenBlurs;
    int32_t state_MotionBlur_MaxTimeBetweenBlurs;
    float state_MotionBlur_InitialVisibilityPercent;
    float state_MotionBlur_VisibilityDeltaPercent;

    G_UnitDef_Animation animation;
    G_UnitDef_FleeID stateFlee;

    bool stateUseParentDirection;
    bool invulnerableUntilAllChildrenDestroyed;
    bool invulnerableUntilOwnerDestroyed;
    bool useOwnersVisibility;
    bool useOwnersScale;
    bool canBeDestroyedOnOwnerDestruction;
    bool canBeDeletedOnOwnerDeletion;
    bool passHitsToOwner;
    bool visuallyReflectOwnerHits;
    bool destroyOwnerOnDestruction;
    bool stateLockToOwnerLoc;
    bool stateLinkToOwnerLoc;
    bool stateOrbitOwner;

    uint16_t stateTintColor;

    bool statePauseVerticalScrolling;
    bool stateCollides;
    bool stateInvulnerable_ShieldsDoNotDepleteOnCollision;
    bool stateHunts;
    bool stateCyclicMotion;
    bool stateReverseDirectionOnReaction;
    bool stateHoldPositionToTarget;
    bool stateDoColorise;
    bool stateIsTargetable;
    bool stateCollidesWithPlayers;
    bool stateDeleteOnNoActivePlayers;
    bool stateDestructOnNoActivePlayers;
    bool stateDestructIfVerticalScrollingNotPaused;
    bool stateDrawToTerrain;
    bool stateDoNotGlowOnCollision;
    bool stateUseThisStateOnWeaponPowerupRelease;
    bool stateUseThisStateOnShieldDepletion;
    bool statePickup_DoNotChangeAppearanceOnStateChange;

    int32_t stateOnTimerMin;
    int32_t stateOnTimerMax;
    int32_t stateOnCounter;
    int32_t stateOnHitChangeStateDelay;
    int32_t stateRequiredScalePercent;
    int32_t stateScaleDeltaPercent;
    int32_t stateRequiredVisibilityPercent;
    int32_t stateVisibilityDeltaPercent;
    int32_t stateTintPercent;
    int32_t stateTintDeltaPercent;

    float stateOnRange;
    float stateHoldMaxSpeed;
    float stateHoldDelta;
    float stateMaxSpeed;
    float stateDelta;
    float stateFleeSpeed;
    float stateFleeDelta;

    char stateName[64];
    char stateOnTimerChangeTo[64];
    char stateOnCounterChangeTo[64];
    char stateOnRangeChangeTo[64];
    char stateOnHitChangeTo[64];

    U_LinkedList* spawnSetListPtr;  // of G_UnitDef_SpawnSet, owned; null without spawn sets
};

struct G_UnitDef_Destruction {
    G_GameObject_ID destructSpawn;
    G_GameObject_ID destructParticle;
    uint16_t destructParticleColor;
    char destructNotice[32];
    int32_t destructNumCoinsToRelease;
    G_GameObject_ID destructCoin;
    G_GameObject_ID destructCoinOnGroupKill;
    bool destructDestroyChildren;
    bool destructDeleteChildren;
    bool destructDrawToTerrain;
    bool destructCreateObstacle;
    bool destructReleaseRandomBonus;
    int32_t score;
    U_Sound_Settings sound;
};

struct G_UnitDef_FileData {
    int32_t numStatesUsed;
    char name[64];
    char familyName[64];
    char description[128];

    bool doNotSpawnIfTypeAlreadyExists;
    bool deleteExistingEntitiesOfThisTypeOwnedByPlayer;
    bool harmlessToPlayers;
    bool playerProjectile;
    bool canBeHitByPlayerProjectile;
    bool constrainInGameArea;
    bool castsShadows;
    bool initiallyHuntsClosestPlayer;
    bool displayNoticeOnceOnly;
    bool hittableWhenInvisible;
    bool doBurst;
    bool doImplode;
    bool initialHeadingSetInEditor;
    bool isGroundBased;
    bool fleesNorthOnNoActivePlayers;
    bool fleesSouthOnNoActivePlayers;
    bool collidesWithGroundObstacles;
    bool useOwnerHeading;
    bool canBeSpawnedOnlyWhenPlayersActive;
    bool doDeathSpawnOnAnyMedia;
    bool adjustShadowLocForScaling;
    bool randomiseInitialLoc;
    bool adjustInitialLocForOwnerScale;
    bool usePreviewAppearanceInPlacementEditor;
    bool allowStationaryOptionInPlacementEditor;
    bool hitParticleDoCircularBurst;
    bool terrainEffect;
    bool includeInAirAccuracyCount;
    bool includeInGroundAccuracyCount;

    uint16_t hitParticlesColor;

    int32_t numInGroupMin;
    int32_t numInGroupMax;
    int32_t groupDelayMin;
    int32_t groupDelayMax;
    int32_t initialHeading;
    int32_t initialHeadingTolerance;
    int32_t initialScalePercent;
    int32_t initialScalePercentTolerance;
    int32_t initialVisibilityPercent;
    int32_t entryNoticeDelay;
    int32_t editorPreviewSpriteFrame;
    int32_t appearsPercent;

    float xOffsetMin;
    float xOffsetMax;
    float yOffsetMin;
    float yOffsetMax;
    float initialSpeedMin;
    float initialSpeedMax;
    float damage;

    G_GameObject_ID coreIDs[kG_UnitDef_NumCoreIDs];  // indexed by G_UnitDef_CoreID; 5 to 19 "none"

    char entryNotice[256];
    U_Sound_Settings entryNoticeSound;

    float shields_BaseAmount;
    float shields_LevelIncrement;
    float shields_MaxAmount;

    U_Sound_Settings shieldSound;
    U_Sound_Settings unshieldedSound;

    G_UnitDef_Destruction destruction;

    G_GameObject_ID pickup_Type;
    G_GameObject_ID pickup_MultiplierSpawn;
    int32_t pickup_Value;

    G_UnitDef_FileData_State states[kG_UnitDef_MaxNumStates];
};

struct G_UnitDef {
    int32_t integrity;
    G_GameObject_ID unitID;
    G_GameObject_ID unitType;  // kG_UnitDef_Type_Ground or kG_UnitDef_Type_Air
    G_UnitDef_FileData fileData;
};

// Loads the n-th (from 0) "unde" tag into a new record, or null when there is none. A text
// that does not parse ends the program.
G_UnitDef* G_UnitDef_Priv_LoadDef(int n);
// Stores the unit ID, unscrambles the text when it is scrambled, and reads every key.
void G_UnitDef_Priv_ParseFile(G_GameObject_ID inUnitID, char* inOutText, G_UnitDef* outUnit);

// Frees the spawn-set lists of all states, clears the record and sets the defaults.
void G_UnitDef_SetToDefaults(G_UnitDef* inOutUnit);
void G_UnitDef_SetStateDefaults(G_UnitDef* inOutUnit, int inStateIndex);
void G_UnitDef_SpawnSet_SetToDefaults(G_UnitDef_SpawnSet* outSpawnSet);
// Frees every spawn set of the list, then the list; accepts null.
void G_UnitDef_Priv_SpawnSetList_Dispose(U_LinkedList* inList);
// Frees the record with its spawn-set lists.
void G_UnitDef_Dispose(G_UnitDef* inUnit);

// The file name of the unit's tag, or "" when it has none.
const char* G_UnitDef_GetFileName(const G_UnitDef* inUnit);

// Reading the tagged text of a definition: the typed keys in file order from one search
// position, each reported by the parser when missing or malformed. Numbers that are NaN or
// infinite, and integer random ranges whose ends are the wrong way round, are reported as
// well. A float range may run downward: its draw gives a value between 2 max - min and max.
class G_UnitDef_Reader {
public:
    G_UnitDef_Reader(const char* inText) : fText(inText) {}

    void ID(const char* inKey, G_GameObject_ID& outID);
    void Int(const char* inKey, int32_t& outValue);
    void Float(const char* inKey, float& outValue);
    void Bool(const char* inKey, bool& outValue);
    // A missing key leaves the text as it was; the value is cut to inSize - 1 characters.
    void Str(const char* inKey, char* outText, int inSize);
    void Color(const char* inKey, uint16_t& outPixel);
    // The six keys of a sound group: "#<prefix>_ID", "_MinVolume_INT", "_MaxVolume_INT",
    // "_Priority_INT", "_MinPitch_FLOAT", "_MaxPitch_FLOAT".
    void Sound(const char* inPrefix, U_Sound_Settings& outSound);
    // A count that sizes a loop; 0 when the key is missing (not an error).
    int32_t Count(const char* inKey);
    // Whether the key is found from the current position (nothing is reported or read).
    bool HasKey(const char* inKey) const;
    // Where the key is first found from the current position, or -1.
    int FindKey(const char* inKey) const;
    // Reports an integer range read just before as inverted when inMin is above inMax.
    void Range(const char* inMaxKey, int32_t inMin, int32_t inMax)
    {
        if (inMin > inMax)
            Priv_Report("Invalid range (the minimum is above the maximum)", inMaxKey);
    }
    void Range(const char* inMaxKey, float inMin, float inMax) = delete;

    int Position() const { return fPosition; }

private:
    void Priv_Report(const char* inMessage, const char* inKey);

    const char* fText;
    int fPosition = 0;
};

// Walks a list (which may be null) of objects of one type in order.
template <typename T, typename F>
void G_UnitDef_ForEach(const U_LinkedList* inList, F inDo)
{
    if (inList == nullptr)
        return;
    U_LinkRef ref;
    const int32_t count = inList->GetNumLinks();
    for (int32_t i = 0; i < count; ++i)
        inDo(static_cast<T*>(inList->GetNextLinkObject(ref)));
}

// Reads the repeated groups (spawn sets) that a count from the data announces into a new list,
// or null for a count of 0 or less. The count never sizes the work by itself: the groups end at
// the first one whose inProbeKey is not in the text, whose reads then report what is missing,
// and after the first one whose reading does not get past that key (its value or an earlier
// one cut off by the end of the text), which stays in the list: each group read takes at
// least one key of the text, so no count can make the reading run longer than the text.
// inListName and inFile name the list and the module in the report of a failed allocation.
template <typename T, typename Read>
U_LinkedList* G_UnitDef_ReadRepeated(G_UnitDef_Reader& inReader, int32_t inCount, const char* inProbeKey,
                                     const char* inListName, const char* inFile, void (*inSetToDefaults)(T*),
                                     Read inRead)
{
    if (inCount <= 0)
        return nullptr;
    auto* list = new (std::nothrow) U_LinkedList;
    if (list == nullptr)
        U_Assert_MemFailure(inListName, inFile, __LINE__);
    for (int32_t i = 0; i < inCount; ++i) {
        const int probe = inReader.FindKey(inProbeKey);
        if (probe < 0) {
            T missing;
            inSetToDefaults(&missing);
            inRead(missing);
            break;
        }
        auto* element = new (std::nothrow) T;
        if (element == nullptr)
            U_Assert_MemFailure("newSpawnSetPtr", inFile, __LINE__);
        list->CreateAndAddLink(element);
        inSetToDefaults(element);
        inRead(*element);
        if (inReader.Position() <= probe)
            break;
    }
    return list;
}

// Gets the n-th tag of a definition type as a new terminated text (the tag data is freed),
// sets up the parser with its file name and reports on, and unscrambles the text when
// inFirstKey occurs nowhere in it. Null (outID "none") when there is no n-th tag. The caller
// frees the text with U_Mem_Ptr_Dispose.
char* G_UnitDef_GetDefinitionText(int n, U_Pak_TagType inType, G_GameObject_ID& outID);
void G_UnitDef_UnscrambleUnlessFound(char* inOutText, const char* inFirstKey);

// The sprite reference check: a sprite ID that is not "none" and whose group is not in the tag
// index is logged as a missing sprite, found in the file of the given kind ("Unit", "Weapon",
// "Player Def"), and becomes "none".
void G_UnitDef_CheckSpriteRef(G_GameObject_ID& inOutID, const char* inFileKind, const char* inFileName,
                              const char* inDescription);
void G_UnitDef_Priv_CheckSpriteRef(G_UnitDef* inUnit, G_GameObject_ID* inOutField, const char* inDescription);
