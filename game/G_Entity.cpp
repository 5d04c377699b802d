// The entity's states: the record and its reset, state changes with their random draws in a
// fixed order, the rules with their 17 conditions, animation, timed spawns in volleys and the
// angle and frame helpers.
#include "G_Entity.h"

#include "G_EntityGroup.h"
#include "G_Res.h"
#include "G_Res_Perm.h"
#include "G_WeaponDefinitions.h"
#include "U_App.h"
#include "U_Error.h"
#include "U_Math.h"
#include "U_Sprite.h"

#include <cstring>
#include <new>

namespace {
// The file name passed to the assertion reporters.
constexpr const char* kPriv_File = "G_Entity";

// The order must match kPriv_ConditionTexts. G_Entity_ResolveRuleCondition returns index plus one,
// so a stored code of 0 can mean "not yet resolved".
enum Priv_Condition : int {
    kPriv_TrackingPlayer = 0,
    kPriv_NotTrackingPlayer,
    kPriv_Active,
    kPriv_NotActive,
    kPriv_NoAirActive,
    kPriv_NoGroundActive,
    kPriv_NoAirOrGroundActive,
    kPriv_NoPlayersActive,
    kPriv_WithinRange,
    kPriv_NotWithinRange,
    kPriv_AnimationStopped,
    kPriv_VisibilityAtRequired,
    kPriv_TintAtRequired,
    kPriv_ScaleAtRequired,
    kPriv_NumberActive,
    kPriv_FewerActive,
    kPriv_MoreActive,
    kPriv_NumConditions
};

// Rule texts are matched exactly, case included, against these strings.
const char* const kPriv_ConditionTexts[kPriv_NumConditions] = {
    "Is Tracking Player",
    "Is Not Tracking Player",
    "Is Active",
    "Is Not Active",
    "No Destroyable Air Entities Are Active",
    "No Destroyable Ground Entities Are Active",
    "No Destroyable Air or Ground Entities Are Active",
    "No Players Are Active",
    "This Entity is Within Range of a Player",
    "This Entity is Not Within Range of a Player",
    "This Entity's Animation Has Stopped",
    "This Entity's Visibility is at Required Level",
    "This Entity's Tint is at Required Level",
    "This Entity's Scale is at Required Level",
    "Number of This Type of Entity Active",
    "Are Fewer of These Entities Active",
    "Are More of These Entities Active",
};

// Maps a unit's pickup type to its weapon category. Any other type returns kG_GameObject_ID_None,
// which Priv_ChangeState uses to tell pickups from ordinary units.
G_WepDef_Type Priv_WeaponTypeForPickup(G_GameObject_ID inPickupType)
{
    if (inPickupType == kG_Entity_Pickup_Air)
        return kG_WepDef_Type_AirToAir;
    if (inPickupType == kG_Entity_Pickup_Ground)
        return kG_WepDef_Type_AirToGround;
    if (inPickupType == kG_Entity_Pickup_Special)
        return kG_WepDef_Type_Special;
    return kG_GameObject_ID_None;
}
}  // namespace

bool G_Entity_IsDeleteName(const char* inName) { return std::strcmp(inName, "Delete") == 0; }
bool G_Entity_IsDestroyName(const char* inName) { return std::strcmp(inName, "Destroy") == 0; }
// An empty name or "none" means no target state.
bool G_Entity_IsTargetName(const char* inName) { return inName[0] != '\0' && std::strcmp(inName, "none") != 0; }

// C++ % keeps the sign of the left operand, hence the fix-up: -30 gives -30 and then 330, and 725
// gives 5.
int G_Entity_WrapHeading(int inDegrees)
{
    const int wrapped = inDegrees % 360;
    return wrapped < 0 ? wrapped + 360 : wrapped;
}

// The play area size is stored as a float and truncated here to whole pixels.
int G_Entity_PlayAreaWidth() { return U_Utils_TruncateToInt(G_Res_GetPermFloat(kPerm_Float_PlayAreaWidth)); }
int G_Entity_PlayAreaHeight() { return U_Utils_TruncateToInt(G_Res_GetPermFloat(kPerm_Float_PlayAreaHeight)); }

// The lists are nulled first because Reset deletes whatever they point to.
G_Entity::G_Entity() : fUnit(nullptr), fFamily(nullptr)
{
    for (auto& list : fStateSpawnInfoLists)
        list = nullptr;
    Reset();
}

G_Entity::~G_Entity()
{
    for (U_LinkedList* list : fStateSpawnInfoLists)
        Priv_DeleteSpawnInfoList(list);
}

// Clears everything an entity carries from one use to the next, freeing any spawn info lists, and
// ends with SetDefaults.
void G_Entity::Reset()
{
    std::memset(fStateEntryCounts, 0, sizeof(fStateEntryCounts));
    fUnit = nullptr;
    fFamily = nullptr;
    for (auto& list : fStateSpawnInfoLists) {
        Priv_DeleteSpawnInfoList(list);
        list = nullptr;
    }
    fOwner = kG_Entity_NoRef;
    fUniqueNum = -1;
    fGroupNum = -1;
    fStateStartTime = 0;
    fCurrentState = -1;
    fHittable = fAnimatingBackwards = fRotating = fAnimationStopped = fSpawningActive = false;
    fAnimating = fPickedUp = fDead = fFleeing = fHasShieldDepletionState = fDestroyed = false;
    fStationary = fTerrainEffects = fHasSpawnSets = fDisposed = false;
    fEntryDelay = fLastHitTime = fLastFrameTime = fRotationPause = fLastHitStateTime = 0;
    fStateTimer = 0;
    fOwnerDistance = 0.0f;
    fOwnerAngle = 0;
    fLastCollisionSpawnTime = fCollisionSpawnCount = 0;
    fLastSoundTime = fSoundCount = fLastBlurTime = fLastParticleTime = fParticleBurstCount = 0;
    fOwnerPlayer = fCreditPlayer = fTargetPlayer = kG_Game_PlayerNum_None;
    fWeaponID = kG_GameObject_ID_None;
    fInitialVelocity = fRequiredVelocity = fVelocityStep = {0.0f, 0.0f};
    fTargetLoc = fOwnerOffset = fOwnerLastLoc = {0.0f, 0.0f};
    fShields = 0.0f;
    fHeading = 0;
    fWalkKey = 0;
    fCollisionFile = -1;
    SetDefaults();
}

// Deletes each info and then the list itself; a null list is ignored.
void G_Entity::Priv_DeleteSpawnInfoList(U_LinkedList* inList)
{
    if (inList == nullptr)
        return;
    G_UnitDef_ForEach<G_Entity_SpawnInfo>(inList, [](G_Entity_SpawnInfo* info) { delete info; });
    delete inList;
}

// For each state that has spawn sets, builds one zeroed spawn info per set, so the info count
// matches the set count. fHasSpawnSets stays true from the first such state until Reset.
// fFollowsSideScroll is cleared only for units on the HUD draw layer and is otherwise left as it
// was.
void G_Entity::SetUnitRef(G_UnitDef* inUnit)
{
    fUnit = inUnit;
    fFamily = G_UnitDef_MasterList_GetFamilyPtrForUnitDef(inUnit);
    if (inUnit->fileData.coreIDs[kG_UnitDef_CoreID_DrawLayer] == kG_GameObject_DrawLayer_HUD)
        fFollowsSideScroll = false;
    for (int s = 0; s < kG_UnitDef_MaxNumStates; ++s) {
        Priv_DeleteSpawnInfoList(fStateSpawnInfoLists[s]);
        fStateSpawnInfoLists[s] = nullptr;
        const U_LinkedList* sets = inUnit->fileData.states[s].spawnSetListPtr;
        if (sets == nullptr)
            continue;
        // Allocation uses nothrow new, so a failure is reported through the assertion instead of
        // an exception.
        fStateSpawnInfoLists[s] = new (std::nothrow) U_LinkedList;
        if (fStateSpawnInfoLists[s] == nullptr)
            U_Assert_MemFailure("fStateSpawnInfoLists[stateCounter]", kPriv_File, __LINE__);
        for (int32_t i = 0; i < sets->GetNumLinks(); ++i) {
            auto* info = new (std::nothrow) G_Entity_SpawnInfo{};
            if (info == nullptr)
                U_Assert_MemFailure("newSpawnInfoPtr", kPriv_File, __LINE__);
            fStateSpawnInfoLists[s]->CreateAndAddLink(info);
        }
        fHasSpawnSets = true;
    }
}

// Caches the sprite frame for the current sprite and frame; it must be refetched whenever either
// one changes.
void G_Entity::Priv_FetchFrameData() { fFrameData = U_Sprite_GetPtrToSpriteFrame(fSpriteID, fFrame); }

// Animate and GetFrameForAngle multiply and divide by these counts, so a state with zero or
// negative counts is rejected as bad data.
void G_Entity::Priv_CheckStateShape() const
{
    const G_UnitDef_Animation& a = GetCurrentStatePtr()->animation;
    if (a.numDirections <= 0)
        U_Assert_DataFailure("statePtr->animation.numDirections > 0", kPriv_File, __LINE__);
    if (a.framesPerDirection <= 0)
        U_Assert_DataFailure("statePtr->animation.framesPerDirection > 0", kPriv_File, __LINE__);
}

void G_Entity::ChangeState(bool inInitial, const char* inName, int inGameTime, bool* outDelete, bool* outDestroy)
{
    Priv_ChangeState(inInitial, inName, inGameTime, outDelete, outDestroy, 0);
}

// Both outputs start false. "Delete" and "Destroy" return before any state changes. An unknown
// name leaves the entity untouched. If two states share a name, the last one wins because the
// search does not stop at the first match.
void G_Entity::Priv_ChangeState(bool inInitial, const char* inName, int inGameTime, bool* outDelete,
                                bool* outDestroy, int inDepth)
{
    *outDelete = false;
    *outDestroy = false;
    if (G_Entity_IsDeleteName(inName)) {
        *outDelete = true;
        return;
    }
    if (G_Entity_IsDestroyName(inName)) {
        *outDestroy = true;
        return;
    }
    G_UnitDef_FileData& unit = fUnit->fileData;
    int found = -1;
    for (int s = 0; s < unit.numStatesUsed && s < kG_UnitDef_MaxNumStates; ++s)
        if (std::strcmp(unit.states[s].stateName, inName) == 0)
            found = s;
    if (found < 0)
        return;

    // The old state's orbit and flee flags must be read before fCurrentState is overwritten. A
    // value of -1 means there is no previous state to read.
    bool oldOrbited = false;
    bool oldFled = false;
    if (fCurrentState >= 0) {
        oldOrbited = GetCurrentStatePtr()->stateOrbitOwner;
        oldFled = GetCurrentStatePtr()->stateFlee != kG_GameObject_ID_None;
    }
    const G_GameObject_ID oldSprite = fSpriteID;
    const int32_t oldFrame = fFrame;

    fCurrentState = found;
    // The shape is checked before anything below divides by it.
    Priv_CheckStateShape();
    G_UnitDef_FileData_State& state = unit.states[found];
    fStateStartTime = inGameTime;
    // Counts entries into this state; the on-counter check below compares against this count.
    ++fStateEntryCounts[found];
    fLastCollisionSpawnTime = inGameTime;
    fCollisionSpawnCount = 0;
    fSoundCount = 0;
    fParticleBurstCount = 0;
    fAnimationStopped = false;

    // The random draws happen in a fixed order: timer, then frame or scale, then the spawn-set
    // values. Changing that order changes the generator state that the frame digest records.
    fStateTimer = U_Utils_RandomInt(state.stateOnTimerMin, state.stateOnTimerMax);

    // A pickup shows the next weapon's preview face of its type instead of the state's animation,
    // unless the state keeps its appearance. The cached frame data is dropped.
    const G_WepDef_Type weaponType = Priv_WeaponTypeForPickup(unit.pickup_Type);
    if (weaponType != kG_GameObject_ID_None) {
        if (!state.statePickup_DoNotChangeAppearanceOnStateChange) {
            if (G_WepDef* next =
                    G_WepDef_MasterList_GetNextRefPtrByType(weaponType, fWeaponID, G_Game_GetCurrentLevelNumber())) {
                fWeaponID = next->weaponID;
                fSpriteID = next->scoreBarPreview_FaceID;
                fFrameData = nullptr;
            }
        }
    } else {
        fSpriteID = state.animation.faceID;
        // The frame is reset only on the first state or when the sprite changes. An editor-set
        // heading picks the frame that faces that way; otherwise the frame is drawn at random from
        // the state's range.
        if (inInitial || fSpriteID != oldSprite) {
            if (unit.initialHeadingSetInEditor)
                fFrame = GetFrameForAngle(fHeading);
            else
                fFrame = U_Utils_RandomInt(state.animation.stateSpriteFrameMin, state.animation.stateSpriteFrameMax);
        }
        Priv_FetchFrameData();
    }
    fDrawIntoBackground = state.stateDrawToTerrain;

    if (inInitial) {
        fVisibilityCurrent = static_cast<float>(unit.initialVisibilityPercent);
        fVisibilityTarget = static_cast<float>(state.stateRequiredVisibilityPercent);
        fVisibilityRate = static_cast<float>(state.stateVisibilityDeltaPercent);
        fTintCurrent = fTintTarget = static_cast<float>(state.stateTintPercent);
        fTintRate = static_cast<float>(state.stateTintDeltaPercent);
        // The tolerance spreads around the initial scale. With 100 and a tolerance of 20 the scale
        // is 90 to 110; with a tolerance of 5, 5/2 is 2, giving 98 to 102. A negative result is
        // clamped to 0.
        int scale = unit.initialScalePercent;
        const int tol = unit.initialScalePercentTolerance;
        if (tol != 0)
            scale += U_Utils_RandomInt(-(tol / 2), tol / 2);
        if (scale < 0)
            scale = 0;
        fScaleCurrent = U_Sprite_ConvertScalePercentage(scale);
        fScaleTarget = U_Sprite_ConvertScalePercentage(state.stateRequiredScalePercent);
        fScaleRate = U_Sprite_ConvertScalePercentage(state.stateScaleDeltaPercent);
    }
    // Dimensions are recalculated only when the look could have changed.
    if (inInitial || fSpriteID != oldSprite || fFrame != oldFrame)
        CalculateDimensions();
    fAnimatingBackwards = state.animation.stateDoAnimateBackwards;

    if (state.stateLockToOwnerLoc) {
        fVelocity = fVelocityStep = fRequiredVelocity = {0.0f, 0.0f};
    } else {
        // The speed moves toward stateMaxSpeed by at most stateDelta. Speed 2, max 5, delta 1
        // gives gap 3, step 1, new speed 3. Speed 6, max 5, delta 2 gives gap 1, step 1, new speed
        // 5. fVelocityStep is the change from the current velocity to that speed along h, and
        // fRequiredVelocity is full speed along h.
        const float speed = U_Math_GetSpeedFromVector(&fVelocity);
        int h;
        // The first state uses the inverted heading. Later states keep the orbit angle if the old
        // state orbited its owner, or else the direction of the current velocity.
        if (inInitial) {
            h = fHeading;
            U_Math_InvertAngle(&h);
        } else {
            h = oldOrbited ? fOwnerAngle : U_Math_GetAngleFromVector(&fVelocity);
        }
        const float gap = state.stateMaxSpeed > speed ? state.stateMaxSpeed - speed : speed - state.stateMaxSpeed;
        const float step = state.stateDelta <= gap ? state.stateDelta : gap;
        const float newSpeed = state.stateMaxSpeed > speed ? speed + step : speed - step;
        U_Utils_Vector v;
        U_Math_GetVectorFromAngleAndSpeed(h, newSpeed, &v);
        fVelocityStep = {v.x - fVelocity.x, v.y - fVelocity.y};
        U_Math_GetVectorFromAngleAndSpeed(h, state.stateMaxSpeed, &fRequiredVelocity);
        // Owner offsets are cached only on later changes, not on the first state.
        if (!inInitial)
            G_EG_CacheOwnerLocOffsetsAndAngles(this);
    }

    // A state with a flee target starts fleeing. Leaving a fleeing state stops the flight only if
    // the old state was itself a fleeing one.
    if (state.stateFlee != kG_GameObject_ID_None)
        Priv_Flee(state.stateFlee);
    else if (fFleeing && oldFled)
        fFleeing = false;

    Priv_CheckSpawningAbilityAtStateChange(inGameTime);

    // On the stateOnCounter-th entry (for example the third, when it is 3) the entity moves on to
    // stateOnCounterChangeTo. The count is set to 0 before the jump, so the counter can fire again
    // after that many further entries.
    if (state.stateOnCounter > 0 && fStateEntryCounts[found] == state.stateOnCounter) {
        const char* target = state.stateOnCounterChangeTo;
        if (G_Entity_IsDeleteName(target)) {
            *outDelete = true;
            return;
        }
        if (G_Entity_IsDestroyName(target)) {
            *outDestroy = true;
            return;
        }
        if (G_Entity_IsTargetName(target)) {
            char unitText[5];
            G_GameObject_GetStringID(fUnit->unitID, unitText);
            // A counter that leads back into itself (or round a ring of such states) would
            // never end: the chain is cut, logged, and the entity stays where it is.
            if (inDepth >= kG_Entity_MaxCounterChain) {
                U_App_Log("\nFILE:  State counters of Unit '%s' lead round in a ring at State \"%s\"",
                          unitText, state.stateName);
            } else {
                fStateEntryCounts[found] = 0;
                // The depth argument grows by one per hop, which bounds this recursion.
                Priv_ChangeState(false, target, inGameTime, outDelete, outDestroy, inDepth + 1);
                if (*outDelete || *outDestroy)
                    return;
            }
        }
    }
    // The state is read again because the counter jump may have changed fCurrentState, and
    // fAnimating must follow the state the entity ends in.
    G_UnitDef_FileData_State& now = *GetCurrentStatePtr();
    fAnimating = fSpriteID != kG_GameObject_ID_None && now.animation.stateFrameDelta > 0;
}

// Arms each spawn set on entry. The draws happen in a fixed order: volley delay, volley size, then
// delay between entities. A set is enabled only with a delay of at least 0 and a size above 0.
// Each set overwrites fRotationPause, so the last set's value stands.
void G_Entity::Priv_CheckSpawningAbilityAtStateChange(int inGameTime)
{
    const U_LinkedList* infos = fStateSpawnInfoLists[fCurrentState];
    fSpawningActive = infos != nullptr && infos->GetNumLinks() > 0;
    if (!fSpawningActive)
        return;
    Priv_ForEachSpawnSet([&](G_Entity_SpawnInfo& info, const G_UnitDef_SpawnSet& set) {
        if (set.stateSpawnSetSpawn != kG_GameObject_ID_None) {
            info.volleyDelay = U_Utils_RandomInt(set.stateSpawnSetRateMin, set.stateSpawnSetRateMax);
            info.lastVolleyTime = inGameTime;
            info.volleySize = U_Utils_RandomInt(set.stateSpawnSetNumInVolleyMin, set.stateSpawnSetNumInVolleyMax);
            info.enabled = info.volleyDelay >= 0 && info.volleySize > 0;
            info.remaining = info.volleySize;
            info.entityDelay = U_Utils_RandomInt(set.stateSpawnSetDelayBetweenEntitiesMin,
                                                 set.stateSpawnSetDelayBetweenEntitiesMax);
            fRotationPause = set.stateSpawnSetTimeToPauseRotationAfterSpawning;
        } else {
            info.lastVolleyTime = inGameTime;
            info.volleyDelay = 0;
            info.enabled = false;
            fRotationPause = 0;
        }
        return true;
    });
}

// Moves to the first state with the flag set. If no state has it, nothing changes. Delete or
// Destroy results from that change are discarded.
void G_Entity::Priv_ChangeToFlaggedState(bool G_UnitDef_FileData_State::*inFlag, int inGameTime)
{
    G_UnitDef_FileData& unit = fUnit->fileData;
    for (int s = 0; s < unit.numStatesUsed && s < kG_UnitDef_MaxNumStates; ++s) {
        if (unit.states[s].*inFlag) {
            bool del;
            bool des;
            ChangeState(false, unit.states[s].stateName, inGameTime, &del, &des);
            return;
        }
    }
}

void G_Entity::ChangeToWeaponPowerupReleaseState(int inGameTime)
{
    Priv_ChangeToFlaggedState(&G_UnitDef_FileData_State::stateUseThisStateOnWeaponPowerupRelease, inGameTime);
}

void G_Entity::Priv_ChangeStateOnShieldDepletion(int inGameTime)
{
    Priv_ChangeToFlaggedState(&G_UnitDef_FileData_State::stateUseThisStateOnShieldDepletion, inGameTime);
}

// Returns false when no player is active. A range of 0 never counts as in range, and the distance
// must be strictly less than the range.
bool G_Entity::Priv_CheckWithinRangeOfPlayers(int inRange, U_Utils_Vector* outLoc, G_Game_PlayerNum* outPlayer)
{
    float distance;
    if (!G_Game_Player_GetClosestActive(&fLoc, outLoc, &distance, outPlayer))
        return false;
    return inRange != 0 && static_cast<float>(inRange) > distance;
}

// For the three count conditions, rule.range holds the count to compare against, not a distance.
bool G_Entity::Priv_EvaluateCondition(int inCondition, const G_UnitDef_Rule& inRule)
{
    const long unit = static_cast<long>(inRule.unitID);
    U_Utils_Vector loc;
    G_Game_PlayerNum player;
    switch (inCondition) {
    case kPriv_TrackingPlayer:
        return G_EG_RuleCondition_IsEntityTrackingPlayer(unit, &fLoc, inRule.range);
    case kPriv_NotTrackingPlayer:
        return !G_EG_RuleCondition_IsEntityTrackingPlayer(unit, &fLoc, inRule.range);
    case kPriv_Active:
        return G_EG_RuleCondition_IsEntityActive(unit, &fLoc, inRule.range);
    case kPriv_NotActive:
        return !G_EG_RuleCondition_IsEntityActive(unit, &fLoc, inRule.range);
    case kPriv_NoAirActive:
        return !G_EG_RuleCondition_IsAnyDestroyableAirEntityActive();
    case kPriv_NoGroundActive:
        return !G_EG_RuleCondition_IsAnyDestroyableGroundEntityActive();
    case kPriv_NoAirOrGroundActive:
        return !G_EG_RuleCondition_IsAnyDestroyableAirEntityActive() &&
               !G_EG_RuleCondition_IsAnyDestroyableGroundEntityActive();
    case kPriv_NoPlayersActive:
        return !G_Game_Player_IsAnyActive();
    case kPriv_WithinRange:
        // A range of 0 makes both the within and not-within conditions false.
        return inRule.range != 0 && Priv_CheckWithinRangeOfPlayers(inRule.range, &loc, &player);
    case kPriv_NotWithinRange:
        return inRule.range != 0 && !Priv_CheckWithinRangeOfPlayers(inRule.range, &loc, &player);
    case kPriv_AnimationStopped:
        return fAnimationStopped;
    case kPriv_VisibilityAtRequired:
        return fVisibilityCurrent == fVisibilityTarget;
    case kPriv_TintAtRequired:
        return fTintCurrent == fTintTarget;
    case kPriv_ScaleAtRequired:
        return fScaleCurrent == fScaleTarget;
    case kPriv_NumberActive:
        return G_EG_RuleCondition_GetNumEntitiesActive_ByEntityType(unit) == inRule.range;
    case kPriv_FewerActive:
        return G_EG_RuleCondition_GetNumEntitiesActive_ByEntityType(unit) < inRule.range;
    case kPriv_MoreActive:
        return G_EG_RuleCondition_GetNumEntitiesActive_ByEntityType(unit) > inRule.range;
    default:
        return false;
    }
}

// Returns the condition index plus one, or -1 for unknown text, keeping 0 free to mean unresolved.
int32_t G_Entity_ResolveRuleCondition(const char* inText)
{
    for (int c = 0; c < kPriv_NumConditions; ++c)
        if (std::strcmp(inText, kPriv_ConditionTexts[c]) == 0)
            return c + 1;
    return -1;
}

// Rules are checked in slot order; the first whose condition holds changes state and ends the
// pass. An unknown rule unit or condition is logged once, and its slot is blanked so later passes
// skip it. unitFound caches a successful unit lookup.
void G_Entity::ProcessRules(int inGameTime, bool* outDelete, bool* outDestroy)
{
    *outDelete = false;
    *outDestroy = false;
    G_UnitDef_FileData_State& state = *GetCurrentStatePtr();
    // The unit's text is made only for a log line.
    char unitText[5];
    for (int slot = 0; slot < kG_UnitDef_MaxNumRules; ++slot) {
        G_UnitDef_Rule& rule = state.rules.slots[slot];
        if (rule.unitID == kG_GameObject_ID_None)
            continue;
        if (!rule.unitFound && G_UnitDef_MasterList_GetRefPtrForID_ByFamily(rule.unitID, fFamily) == nullptr) {
            char ruleText[5];
            G_GameObject_GetStringID(rule.unitID, ruleText);
            G_GameObject_GetStringID(fUnit->unitID, unitText);
            U_App_Log("\nFILE:  Unknown Rule Unit ID ('%s') for Rule %i in State \"%s\" for Unit '%s'", ruleText,
                      slot, state.stateName, unitText);
            rule.unitID = kG_GameObject_ID_None;
            continue;
        }
        rule.unitFound = true;
        if (rule.condition[0] == '\0')
            continue;
        // The resolved code is stored in the rule, so each condition string is looked up at most
        // once. An unknown condition stores -1, which gives a negative index below.
        if (rule.conditionCode == 0)
            rule.conditionCode = G_Entity_ResolveRuleCondition(rule.condition);
        const int condition = rule.conditionCode - 1;
        if (condition < 0) {
            G_GameObject_GetStringID(fUnit->unitID, unitText);
            U_App_Log("\nFILE:  Unknown Rule Unit Condition (\"%s\") for Rule %i in State \"%s\" for Unit '%s'",
                      rule.condition, slot, state.stateName, unitText);
            rule.condition[0] = '\0';
            continue;
        }
        if (Priv_EvaluateCondition(condition, rule)) {
            ChangeState(false, rule.action, inGameTime, outDelete, outDestroy);
            return;
        }
    }
}

// Nothing happens unless the entity is animating with a positive frame delta and no
// rotate-to-target, and more than stateFrameDelay has passed since the last frame. The heading
// picks the direction block: heading 100 with 8 directions gives 100/360*8 = 2.22, so block 2,
// which with 4 frames per direction covers frames 8 to 11.
void G_Entity::Animate(int inGameTime)
{
    const G_UnitDef_Animation& a = GetCurrentStatePtr()->animation;
    if (!fAnimating || a.stateFrameDelta <= 0 || a.stateDoRotateToTarget ||
        inGameTime <= fLastFrameTime + a.stateFrameDelay)
        return;
    const int d = static_cast<int>(static_cast<float>(G_Entity_WrapHeading(fHeading)) / 360.0f *
                                   static_cast<float>(a.numDirections));
    const int first = d * a.framesPerDirection;
    const int last = first + a.framesPerDirection - 1;
    if (a.stateContinuousFrameRandomisation) {
        fFrame = U_Utils_RandomInt(first, last);
    } else if (!fAnimationStopped) {
        // Steps stateFrameDelta frames per call. At an end, a non-looping animation stops. A
        // ping-pong animation turns and steps back one frame (frame 11 goes to 10 in the 8 to 11
        // block). Any other looping animation wraps to the opposite end.
        for (int i = 0; i < a.stateFrameDelta && !fAnimationStopped; ++i) {
            if (!fAnimatingBackwards) {
                if (fFrame == last) {
                    if (!a.stateDoLoopAnimation)
                        fAnimationStopped = true;
                    else if (a.stateDoAnimateBackwards) {
                        fAnimatingBackwards = true;
                        fFrame = last - 1;
                    } else
                        fFrame = first;
                } else
                    ++fFrame;
            } else {
                if (fFrame == first) {
                    if (!a.stateDoLoopAnimation)
                        fAnimationStopped = true;
                    else if (a.stateDoAnimateBackwards) {
                        fAnimatingBackwards = false;
                        fFrame = first + 1;
                    } else
                        fFrame = last;
                } else
                    --fFrame;
            }
        }
    }
    // Once past the gate, the time and dirty flag are updated even if the animation had already
    // stopped.
    fLastFrameTime = inGameTime;
    fDimensionsDirty = true;
    Priv_FetchFrameData();
}

void G_Entity::SpawnControl(int inGameTime)
{
    // Rotation runs on every call, even when nothing spawns.
    Priv_DoRotationAsRequired(inGameTime);
    if (!fSpawningActive)
        return;
    Priv_ForEachSpawnSet([&](G_Entity_SpawnInfo& info, const G_UnitDef_SpawnSet& set) {
        if (set.stateSpawnSetSpawn == kG_GameObject_ID_None || !info.enabled || info.volleyDelay < 0 ||
            (fFleeing && !set.stateSpawnSetSpawnIfFleeing))
            return true;
        // An offscreen volley is dropped only before its first entity, while remaining still
        // equals volleySize. Once a volley has started it finishes.
        if (set.stateSpawnSetDontSpawnOffscreen && info.remaining > 0 && info.remaining >= info.volleySize &&
            !IsWithinGameArea()) {
            info.remaining = 0;
            return true;
        }
        // The delay counts down once per call, and an entity spawns on the call that reaches 0. A
        // delay of 2 waits one call and spawns on the next; a delay of 0 or 1 spawns at once. The
        // next delay is drawn before the spawn.
        if (info.remaining > 0) {
            if (info.entityDelay > 0)
                --info.entityDelay;
            if (info.entityDelay > 0)
                return true;
            --info.remaining;
            info.entityDelay = U_Utils_RandomInt(set.stateSpawnSetDelayBetweenEntitiesMin,
                                                 set.stateSpawnSetDelayBetweenEntitiesMax);
            Priv_SpawnOne(set, inGameTime);
            // A spawn may end this entity (a child destroying its owner): nothing more spawns.
            return !fDead;
        }
        // A set that does not repeat is disabled after its first volley.
        if (!set.stateSpawnSetRepeatSpawns) {
            info.enabled = false;
            return true;
        }
        // A new volley starts once volleyDelay has passed since the last one. Its draws come in a
        // fixed order: entity delay, volley size, then the next volley delay. The rotation pause
        // is only ever raised here.
        if (inGameTime >= info.lastVolleyTime + info.volleyDelay) {
            info.lastVolleyTime = inGameTime;
            info.entityDelay = U_Utils_RandomInt(set.stateSpawnSetDelayBetweenEntitiesMin,
                                                 set.stateSpawnSetDelayBetweenEntitiesMax);
            info.volleySize = U_Utils_RandomInt(set.stateSpawnSetNumInVolleyMin, set.stateSpawnSetNumInVolleyMax);
            info.remaining = info.volleySize;
            info.volleyDelay = U_Utils_RandomInt(set.stateSpawnSetRateMin, set.stateSpawnSetRateMax);
            if (set.stateSpawnSetPauseAnyRotationWhileSpawning &&
                set.stateSpawnSetTimeToPauseRotationAfterSpawning > fRotationPause)
                fRotationPause = set.stateSpawnSetTimeToPauseRotationAfterSpawning;
        }
        return true;
    });
}

// A child that affects terrain is not spawned by a stationary parent or by one without terrain
// effects. Offsets grow with the parent's scale when the child asks for it.
void G_Entity::Priv_SpawnOne(const G_UnitDef_SpawnSet& inSet, int)
{
    G_UnitDef* spawnUnit = G_UnitDef_MasterList_GetRefPtrForID_ByFamily(inSet.stateSpawnSetSpawn, fFamily);
    if (spawnUnit == nullptr) {
        char idText[5];
        G_GameObject_GetStringID(inSet.stateSpawnSetSpawn, idText);
        U_App_Log("\nERROR: Couldn't get the Unit for Entity Group '%s'", idText);
        return;
    }
    if (spawnUnit->fileData.terrainEffect && (fStationary || !fTerrainEffects))
        return;
    G_EG_SpawnRequest request = kG_EG_DefaultSpawnRequest;
    request.id = spawnUnit->unitID;
    const bool scaleOffsets = fScaleCurrent != 1.0f && spawnUnit->fileData.adjustInitialLocForOwnerScale;
    float x = static_cast<float>(inSet.stateSpawnSetXOffset);
    float y = static_cast<float>(inSet.stateSpawnSetYOffset);
    if (scaleOffsets) {
        x *= fScaleCurrent;
        y *= fScaleCurrent;
    }
    bool headingFromRotation = false;
    // The offset is rotated by the angle the sprite frame faces, optionally turned further by the
    // set's heading, which then also becomes the child's heading. Each rotated component is
    // truncated to whole pixels before fLoc is added.
    if (inSet.stateSpawnSetAdjustOffsetForUnitRotation) {
        int a = GetAngleFromSpriteInfo();
        if (inSet.stateSpawnSetSetHeading) {
            a = G_Entity_WrapHeading(a + inSet.stateSpawnSetHeadingDegrees);
            request.heading = a;
            headingFromRotation = true;
        }
        const float c = U_Math_Cos(a);
        const float s = U_Math_Sin(a);
        request.loc.x = fLoc.x + static_cast<float>(U_Utils_TruncateToInt(x * c - y * s));
        request.loc.y = fLoc.y + static_cast<float>(U_Utils_TruncateToInt(y * c + x * s));
    } else if (inSet.stateSpawnSet_AbsoluteCoordinates) {
        request.loc = {static_cast<float>(inSet.stateSpawnSetXOffset), static_cast<float>(inSet.stateSpawnSetYOffset)};
    } else {
        request.loc = {fLoc.x + x, fLoc.y + y};
    }
    request.setHeading = inSet.stateSpawnSetSetHeading;
    if (!headingFromRotation)
        request.heading = inSet.stateSpawnSetHeadingDegrees;
    request.owner = {this, fUniqueNum};
    request.ownerPlayer = fOwnerPlayer;
    request.stationary = inSet.stateSpawnSet_StationaryOption;
    request.terrainEffects = inSet.stateSpawnSet_TerrainEffectsOption;
    G_EG_RequestSpawn(&request, nullptr, spawnUnit);
}

// With one direction, frames are spread round the circle: 8 frames per direction makes frame 3
// point at 45*3 = 135. Otherwise the direction block decides: 4 directions with 3 frames each
// makes frame 7 block 2, pointing at 180. The integer division drops any remainder, so 7
// directions are 51 degrees apart.
int G_Entity::GetAngleFromSpriteInfo() const
{
    const G_UnitDef_Animation& a = GetCurrentStatePtr()->animation;
    if (a.numDirections <= 0 || a.framesPerDirection <= 0)
        return 0;
    if (a.numDirections == 1)
        return G_Entity_WrapHeading((360 / a.framesPerDirection) * fFrame);
    int d = fFrame / a.framesPerDirection;
    if (d < 0)
        d = 0;
    return G_Entity_WrapHeading((360 / a.numDirections) * d);
}

// Rounds to the nearest direction and returns the first frame of its block. With 8 directions (45
// degrees apart), 100 gives 2.22, so direction 2, and 115 gives 2.56, so direction 3. 350 gives
// 7.78, which rounds to 8 and wraps to 0. -50 gives direction -1, which becomes the last
// direction, 7.
int G_Entity::GetFrameForAngle(int inDegrees) const
{
    const G_UnitDef_Animation& a = GetCurrentStatePtr()->animation;
    const int n = a.numDirections > 0 ? a.numDirections : 1;
    const int step = 360 / n > 0 ? 360 / n : 1;
    const float x = static_cast<float>(inDegrees) / static_cast<float>(step);
    int d = static_cast<int>(x);
    if (x - static_cast<float>(d) >= 0.5f)
        ++d;
    if (d < 0)
        d = n - 1;
    if (d > n - 1)
        d = 0;
    return d * a.framesPerDirection;
}
