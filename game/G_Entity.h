// The entity: one live instance of a unit (enemy, ground target, projectile, pick-up,
// splash). Its behaviour is the unit's data: named states entered by timer, counter, rules,
// range and hits; sprite animation and rotation; timed spawns in volleys; movement modes;
// hits and destruction with their drops.
#pragma once
#include "G_Game.h"
#include "G_GameObject.h"
#include "G_UnitDef.h"
#include "G_UnitDefinitions.h"
#include "U_LinkedList.h"

#include <cstdint>

class G_Entity;

// An entity with the unique number it carried when the reference was taken.
struct G_Entity_Ref {
    G_Entity* entity;
    int32_t uniqueNum;
};
constexpr G_Entity_Ref kG_Entity_NoRef = {nullptr, -1};

// The schedule of one spawn set of the current state.
struct G_Entity_SpawnInfo {
    int32_t volleyDelay;
    int32_t lastVolleyTime;
    int32_t remaining;
    int32_t volleySize;
    int32_t entityDelay;
    bool enabled;
};

// Flee targets.
constexpr G_UnitDef_FleeID kG_Entity_Flee_Centre = G_GameObject_MakeID("cega");
constexpr G_UnitDef_FleeID kG_Entity_Flee_NorthRandom = G_GameObject_MakeID("nora");
constexpr G_UnitDef_FleeID kG_Entity_Flee_SouthRandom = G_GameObject_MakeID("sora");

// What a pick-up gives, by its unit's pick-up type.
constexpr G_GameObject_ID kG_Entity_Pickup_Air = G_GameObject_MakeID("air ");
constexpr G_GameObject_ID kG_Entity_Pickup_Ground = G_GameObject_MakeID("grnd");
constexpr G_GameObject_ID kG_Entity_Pickup_Special = G_GameObject_MakeID("spec");
constexpr G_GameObject_ID kG_Entity_Pickup_Shields = G_GameObject_MakeID("shie");
constexpr G_GameObject_ID kG_Entity_Pickup_ExtraLife = G_GameObject_MakeID("exli");
constexpr G_GameObject_ID kG_Entity_Pickup_Coin = G_GameObject_MakeID("coin");
constexpr G_GameObject_ID kG_Entity_Pickup_Multiplier = G_GameObject_MakeID("mult");

// The highest number of state changes one change may chain through its entry counters.
constexpr int kG_Entity_MaxCounterChain = 20;

class G_Entity : public G_GameObject {
public:
    G_Entity();
    // Frees the spawn infos the entity still holds.
    ~G_Entity();
    G_Entity(const G_Entity&) = delete;
    G_Entity& operator=(const G_Entity&) = delete;

    void Reset();
    void SetUnitRef(G_UnitDef* inUnit);
    G_UnitDef_FileData_State* GetCurrentStatePtr() const { return &fUnit->fileData.states[fCurrentState]; }

    void ChangeState(bool inInitial, const char* inName, int inGameTime, bool* outDelete, bool* outDestroy);
    void ProcessRules(int inGameTime, bool* outDelete, bool* outDestroy);
    void Animate(int inGameTime);
    void SpawnControl(int inGameTime);
    int GetAngleFromSpriteInfo() const;
    int GetFrameForAngle(int inDegrees) const;
    void ChangeToWeaponPowerupReleaseState(int inGameTime);

    void DoMovementAI(int inGameTime, bool* outDelete, bool* outDestroy);
    float Hit(float inDamage, G_Game_PlayerNum inPlayer, int inGameTime);
    void Destroy(G_Game_PlayerNum inPlayer, int inGameTime);
    bool CanSpawnOnMedia();
    bool IsWithinGameArea() const;

    G_UnitDef* fUnit;
    G_UnitDef_Family* fFamily;
    int32_t fUniqueNum;
    int32_t fGroupNum;
    int32_t fStateStartTime;
    int32_t fCurrentState;
    bool fHittable;
    int32_t fEntryDelay;
    int32_t fLastHitTime;
    int32_t fStateTimer;
    int32_t fLastFrameTime;
    bool fAnimatingBackwards;
    bool fRotating;
    bool fAnimationStopped;
    bool fSpawningActive;
    int32_t fRotationPause;
    bool fAnimating;
    bool fPickedUp;
    bool fDead;
    bool fFleeing;
    bool fHasShieldDepletionState;
    int32_t fLastCollisionSpawnTime;
    int32_t fCollisionSpawnCount;
    G_Game_PlayerNum fOwnerPlayer;
    G_Game_PlayerNum fCreditPlayer;
    bool fDestroyed;
    float fOwnerDistance;
    int32_t fOwnerAngle;
    int32_t fLastSoundTime;
    int32_t fSoundCount;
    int32_t fLastBlurTime;
    int32_t fLastParticleTime;
    int32_t fParticleBurstCount;
    G_GameObject_ID fWeaponID;
    int32_t fLastHitStateTime;
    U_Utils_Vector fInitialVelocity;
    U_Utils_Vector fRequiredVelocity;
    U_Utils_Vector fVelocityStep;
    G_Game_PlayerNum fTargetPlayer;
    U_Utils_Vector fTargetLoc;
    U_Utils_Vector fOwnerOffset;
    U_Utils_Vector fOwnerLastLoc;
    float fShields;
    int32_t fHeading;
    bool fStationary;
    bool fTerrainEffects;
    bool fHasSpawnSets;
    G_Entity_Ref fOwner;
    int32_t fStateEntryCounts[kG_UnitDef_MaxNumStates];
    U_LinkedList* fStateSpawnInfoLists[kG_UnitDef_MaxNumStates];
    // Set once the group has counted the entity's end, so that no path disposes it twice.
    bool fDisposed;
    // Its place in the walk over all entities: the group's rank above, the entity's sequence
    // in its group below.
    uint64_t fWalkKey;
    // The collision file it is in (-1: none).
    int32_t fCollisionFile;

private:
    void Priv_ChangeState(bool inInitial, const char* inName, int inGameTime, bool* outDelete, bool* outDestroy,
                          int inDepth);
    void Priv_ChangeStateOnShieldDepletion(int inGameTime);
    void Priv_ChangeToFlaggedState(bool G_UnitDef_FileData_State::*inFlag, int inGameTime);
    void Priv_CheckSpawningAbilityAtStateChange(int inGameTime);
    void Priv_CheckStateShape() const;
    static void Priv_DeleteSpawnInfoList(U_LinkedList* inList);
    bool Priv_CheckWithinRangeOfPlayers(int inRange, U_Utils_Vector* outLoc, G_Game_PlayerNum* outPlayer);
    bool Priv_EvaluateCondition(int inCondition, const G_UnitDef_Rule& inRule);
    void Priv_SpawnOne(const G_UnitDef_SpawnSet& inSet, int inGameTime);
    void Priv_SpawnAtLoc(G_GameObject_ID inID);
    void Priv_FetchFrameData();

    void Priv_MoveToTargetLoc();
    void Priv_ConstrainInGameArea();
    void Priv_DoCyclicMotion();
    bool Priv_DoRotationAsRequired(int inGameTime);
    bool Priv_RotateToTargetLoc(int inGameTime);
    void Priv_Flee(G_UnitDef_FleeID inID);
    void Priv_AdjustToRequiredVelocity();
    void Priv_HoldToTarget(const U_Utils_Vector* inTarget);
    void Priv_ReverseFromTarget(const U_Utils_Vector* inTarget, float inDistance);
    void Priv_SpawnDrop();
    // Walks the current state's spawn sets beside their schedules, pair by pair in list order,
    // as far as the shorter list goes; inDo(info, set) returns false to stop.
    template <typename F>
    void Priv_ForEachSpawnSet(F inDo);
};

template <typename F>
void G_Entity::Priv_ForEachSpawnSet(F inDo)
{
    U_LinkedList* infos = fStateSpawnInfoLists[fCurrentState];
    const U_LinkedList* sets = GetCurrentStatePtr()->spawnSetListPtr;
    if (infos == nullptr || sets == nullptr)
        return;
    U_LinkRef infoRef;
    U_LinkRef setRef;
    for (int32_t i = 0; i < infos->GetNumLinks() && i < sets->GetNumLinks(); ++i) {
        auto* info = static_cast<G_Entity_SpawnInfo*>(infos->GetNextLinkObject(infoRef));
        const auto* set = static_cast<const G_UnitDef_SpawnSet*>(sets->GetNextLinkObject(setRef));
        if (!inDo(*info, *set))
            return;
    }
}

// "Delete" and "Destroy": target names that end an entity instead of naming a state.
bool G_Entity_IsDeleteName(const char* inName);
bool G_Entity_IsDestroyName(const char* inName);
// A state target or text that names something: not empty and not "none".
bool G_Entity_IsTargetName(const char* inName);
// A rule's condition text as its resolved code (see G_UnitDef_Rule): the condition's number
// plus one, or -1 when the text names no condition (an empty text is not looked at).
int32_t G_Entity_ResolveRuleCondition(const char* inText);
// A heading reduced into 0..359 by a true modulo.
int G_Entity_WrapHeading(int inDegrees);
// Play-area size from the permanent numbers, truncated.
int G_Entity_PlayAreaWidth();
int G_Entity_PlayAreaHeight();
