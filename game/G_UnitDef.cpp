// The unit definition: defaults, the unit keys and the keys of every state, spawn set and rule
// read in file order, the fix-ups made while reading, and the reading shared with the weapon
// and player definitions.
#include "G_UnitDef.h"

#include "G_Entity.h"

#include "G_Res.h"
#include "U_App.h"
#include "U_Error.h"
#include "U_Mem.h"
#include "U_Token.h"
#include "U_Utils.h"

#include <cmath>
#include <cstring>
#include <new>
#include <string>

namespace {
// File name passed to the repeated-read helper and to the memory-failure report.
constexpr const char* kPriv_File = "G_UnitDefinitions";

// Follows a note with the unit's file name, so that the note can be traced to its file.
void Priv_LogUnitFile(const G_UnitDef* inUnit)
{
    U_App_Log("    Unit File:  \"%s\"\n", G_UnitDef_GetFileName(inUnit));
}

// Reads one spawn set's keys in this order. Each key is searched for from where the previous read
// left off, so the file must list them in the same order.
void Priv_ReadSpawnSet(G_UnitDef_Reader& inReader, const G_UnitDef* inUnit, G_UnitDef_SpawnSet& outSet)
{
    G_UnitDef_Reader& r = inReader;
    G_UnitDef_SpawnSet& s = outSet;
    r.Str("#stateSpawnSetName_STR", s.stateSpawnSetName, sizeof(s.stateSpawnSetName));
    r.ID("#stateSpawnSetSpawn_ID", s.stateSpawnSetSpawn);
    // A set without a unit ID is still kept; only a note is logged.
    if (s.stateSpawnSetSpawn == kG_GameObject_ID_None) {
        U_App_Log("\n    NOTE: A Unit Spawn Set has an unused Unit ID.  Suggest you delete the Spawn Set.");
        Priv_LogUnitFile(inUnit);
    }
    r.Int("#stateSpawnSetXOffset_INT", s.stateSpawnSetXOffset);
    r.Int("#stateSpawnSetYOffset_INT", s.stateSpawnSetYOffset);
    r.Bool("#stateSpawnSetAdjustOffsetForUnitRotation_BOOL", s.stateSpawnSetAdjustOffsetForUnitRotation);
    r.Bool("#stateSpawnSet_AbsoluteCoordinates_BOOL", s.stateSpawnSet_AbsoluteCoordinates);
    r.Int("#stateSpawnSetRateMin_INT", s.stateSpawnSetRateMin);
    r.Int("#stateSpawnSetRateMax_INT", s.stateSpawnSetRateMax);
    // Each Range call comes after both ends of its pair have been read, and is given the max key.
    r.Range("#stateSpawnSetRateMax_INT", s.stateSpawnSetRateMin, s.stateSpawnSetRateMax);
    r.Int("#stateSpawnSetNumInVolleyMin_INT", s.stateSpawnSetNumInVolleyMin);
    r.Int("#stateSpawnSetNumInVolleyMax_INT", s.stateSpawnSetNumInVolleyMax);
    r.Range("#stateSpawnSetNumInVolleyMax_INT", s.stateSpawnSetNumInVolleyMin, s.stateSpawnSetNumInVolleyMax);
    r.Int("#stateSpawnSetDelayBetweenEntitiesMin_INT", s.stateSpawnSetDelayBetweenEntitiesMin);
    r.Int("#stateSpawnSetDelayBetweenEntitiesMax_INT", s.stateSpawnSetDelayBetweenEntitiesMax);
    r.Range("#stateSpawnSetDelayBetweenEntitiesMax_INT", s.stateSpawnSetDelayBetweenEntitiesMin,
            s.stateSpawnSetDelayBetweenEntitiesMax);
    r.Bool("#stateSpawnSetRepeatSpawns_BOOL", s.stateSpawnSetRepeatSpawns);
    r.Bool("#stateSpawnSetDon'tSpawnOffscreen_BOOL", s.stateSpawnSetDontSpawnOffscreen);
    r.Bool("#stateSpawnSetPauseAnyRotationWhileSpawning_BOOL", s.stateSpawnSetPauseAnyRotationWhileSpawning);
    r.Int("#stateSpawnSetTimeToPauseRotationAfterSpawning_INT", s.stateSpawnSetTimeToPauseRotationAfterSpawning);
    r.Bool("#stateSpawnSetSpawnIfFleeing_BOOL", s.stateSpawnSetSpawnIfFleeing);
    r.Bool("#stateSpawnSet_StationaryOption_BOOL", s.stateSpawnSet_StationaryOption);
    r.Bool("#stateSpawnSet_TerrainEffectsOption_BOOL", s.stateSpawnSet_TerrainEffectsOption);
    r.Bool("#stateSpawnSetSetHeading_BOOL", s.stateSpawnSetSetHeading);
    r.Int("#stateSpawnSetHeadingDegrees_INT", s.stateSpawnSetHeadingDegrees);
}

void Priv_ReadSpawnSets(G_UnitDef_Reader& inReader, G_UnitDef* inOutUnit, G_UnitDef_FileData_State& inOutState)
{
    // The state's old list is freed before the new one replaces its pointer, so no sets from an
    // earlier read remain.
    G_UnitDef_Priv_SpawnSetList_Dispose(inOutState.spawnSetListPtr);
    // The count comes from Count, so a missing count key gives no sets. Each set is started from
    // G_UnitDef_SpawnSet_SetToDefaults and then filled by Priv_ReadSpawnSet.
    inOutState.spawnSetListPtr = G_UnitDef_ReadRepeated<G_UnitDef_SpawnSet>(
        inReader, inReader.Count("stateNumSpawnSets_INT"), "#stateSpawnSetSpawn_ID", "statePtr->spawnSetListPtr",
        kPriv_File, G_UnitDef_SpawnSet_SetToDefaults,
        [&](G_UnitDef_SpawnSet& outSet) { Priv_ReadSpawnSet(inReader, inOutUnit, outSet); });
}

void Priv_ReadRules(G_UnitDef_Reader& inReader, G_UnitDef_Rules& outRules)
{
    // numUsed counts the rules that name a unit, not the slots read. With three rules read and one
    // of them without a unit, it ends at 2.
    outRules.numUsed = 0;
    const int32_t count = inReader.Count("#stateNumRules_INT");
    // Only the first kG_UnitDef_MaxNumRules rules are read; any later ones in the file are left
    // unread.
    for (int32_t j = 0; j < count && j < kG_UnitDef_MaxNumRules; ++j) {
        char ruleName[64];
        inReader.Str("#stateRuleName_STR", ruleName, sizeof(ruleName));
        G_UnitDef_Rule& rule = outRules.slots[j];
        inReader.ID("#stateRuleUnit_ID", rule.unitID);
        inReader.Int("#stateRuleRange_INT", rule.range);
        inReader.Str("#stateRuleCondition_STR", rule.condition, sizeof(rule.condition));
        inReader.Str("stateRuleAction_STR", rule.action, sizeof(rule.action));
        // The condition text is resolved to a code once, here at load, and the code is kept with
        // the rule.
        rule.conditionCode = G_Entity_ResolveRuleCondition(rule.condition);
        // Each loaded rule starts with unitFound false.
        rule.unitFound = false;
        if (rule.unitID != kG_GameObject_ID_None)
            ++outRules.numUsed;
    }
}

void Priv_ParseState(G_UnitDef_Reader& r, G_UnitDef* inOutUnit, int inStateIndex)
{
    // inStateIndex must be below kG_UnitDef_MaxNumStates; the caller's loop bound keeps it there.
    G_UnitDef_FileData_State& s = inOutUnit->fileData.states[inStateIndex];
    r.Str("#stateName_STR", s.stateName, sizeof(s.stateName));
    r.Float("#stateOnRange_FLOAT", s.stateOnRange);
    r.Str("#stateOnRangeChangeTo_STR", s.stateOnRangeChangeTo, sizeof(s.stateOnRangeChangeTo));
    r.Str("#stateOnHitChangeTo_STR", s.stateOnHitChangeTo, sizeof(s.stateOnHitChangeTo));
    r.Int("#stateOnHitChangeStateDelay_INT", s.stateOnHitChangeStateDelay);
    r.Int("#stateOnTimerMin_INT", s.stateOnTimerMin);
    r.Int("#stateOnTimerMax_INT", s.stateOnTimerMax);
    // A max below the min is raised to the min, so min 30 and max 10 become 30..30.
    if (s.stateOnTimerMax < s.stateOnTimerMin)
        s.stateOnTimerMax = s.stateOnTimerMin;
    r.Str("#stateOnTimerChangeTo_STR", s.stateOnTimerChangeTo, sizeof(s.stateOnTimerChangeTo));
    // A timer with no state to change to is switched off: after a note, both ends are set to 0.
    if (s.stateOnTimerMax > 0 && s.stateOnTimerChangeTo[0] == 0) {
        U_App_Log("\n    NOTE: A Unit Definition has an unused State Change Timer.");
        Priv_LogUnitFile(inOutUnit);
        s.stateOnTimerMin = 0;
        s.stateOnTimerMax = 0;
    }
    r.Int("#stateOnCounter_INT", s.stateOnCounter);
    r.Str("#stateOnCounterChangeTo_STR", s.stateOnCounterChangeTo, sizeof(s.stateOnCounterChangeTo));
    r.ID("#stateSpriteFace_ID", s.animation.faceID);
    // Checked right after reading. A face naming an unknown sprite is logged and becomes
    // kG_GameObject_ID_None.
    G_UnitDef_Priv_CheckSpriteRef(inOutUnit, &s.animation.faceID, "animation.faceID");
    r.Int("#stateSpriteFrameMin_INT", s.animation.stateSpriteFrameMin);
    r.Int("#stateSpriteFrameMax_INT", s.animation.stateSpriteFrameMax);
    r.Range("#stateSpriteFrameMax_INT", s.animation.stateSpriteFrameMin, s.animation.stateSpriteFrameMax);
    r.Bool("#stateUseParentDirection_BOOL", s.stateUseParentDirection);
    r.Int("#stateRequiredVisibilityPercent_INT", s.stateRequiredVisibilityPercent);
    r.Int("#stateVisibilityDeltaPercent_INT", s.stateVisibilityDeltaPercent);
    r.Int("#stateRequiredScalePercent_INT", s.stateRequiredScalePercent);
    r.Int("#stateScaleDeltaPercent_INT", s.stateScaleDeltaPercent);
    r.Int("#stateTintPercent_INT", s.stateTintPercent);
    r.Int("#stateTintDeltaPercent_INT", s.stateTintDeltaPercent);
    r.Color("#stateTintColor_COLOR", s.stateTintColor);
    r.Bool("#stateDoColorise_BOOL", s.stateDoColorise);
    r.Int("#stateNumDirections_INT", s.animation.numDirections);
    r.Int("#stateFramesPerDirection_INT", s.animation.framesPerDirection);
    r.Int("#stateFrameDelay_INT", s.animation.stateFrameDelay);
    r.Int("#stateFrameDelta_INT", s.animation.stateFrameDelta);
    r.Bool("#stateDoAnimateBackwards_BOOL", s.animation.stateDoAnimateBackwards);
    r.Bool("#stateDoLoopAnimation_BOOL", s.animation.stateDoLoopAnimation);
    r.Bool("#stateContinuousFrameRandomisation_BOOL", s.animation.stateContinuousFrameRandomisation);
    r.Bool("#stateDoRotateToTarget_BOOL", s.animation.stateDoRotateToTarget);
    r.Float("#stateMaxSpeed_FLOAT", s.stateMaxSpeed);
    r.Float("#stateDelta_FLOAT", s.stateDelta);
    r.Float("#stateHoldMaxSpeed_FLOAT", s.stateHoldMaxSpeed);
    r.Float("#stateHoldDelta_FLOAT", s.stateHoldDelta);
    r.ID("#stateFlee_ID", s.stateFlee);
    r.Float("#stateFleeSpeed_FLOAT", s.stateFleeSpeed);
    r.Float("#stateFleeDelta_FLOAT", s.stateFleeDelta);
    // Reads the six sound keys that start "#stateEntrySound", such as "#stateEntrySound_ID".
    r.Sound("stateEntrySound", s.sound.soundSettings);
    r.Int("#stateSoundLoopDelay_INT", s.sound.stateSoundLoopDelay);
    r.Int("#stateSoundMaxNumToPlay_INT", s.sound.stateSoundMaxNumToPlay);
    r.Bool("#stateSoundLoop_BOOL", s.sound.stateSoundLoop);
    r.Bool("#stateSoundAllowOnlyOneInstance_BOOL", s.sound.stateSoundAllowOnlyOneInstance);
    r.Bool("#stateSoundRepeatOnStateChange_BOOL", s.sound.stateSoundRepeatOnStateChange);
    r.Bool("#invulnerableUntilAllChildrenDestroyed_BOOL", s.invulnerableUntilAllChildrenDestroyed);
    r.Bool("#invulnerableUntilOwnerDestroyed_BOOL", s.invulnerableUntilOwnerDestroyed);
    r.Bool("#useOwnersVisibility_BOOL", s.useOwnersVisibility);
    r.Bool("#useOwnersScale_BOOL", s.useOwnersScale);
    r.Bool("#canBeDestroyedOnOwnerDestruction_BOOL", s.canBeDestroyedOnOwnerDestruction);
    r.Bool("#canBeDeletedOnOwnerDeletion_BOOL", s.canBeDeletedOnOwnerDeletion);
    r.Bool("#passHitsToOwner_BOOL", s.passHitsToOwner);
    r.Bool("#visuallyReflectOwnerHits_BOOL", s.visuallyReflectOwnerHits);
    r.Bool("#destroyOwnerOnDestruction_BOOL", s.destroyOwnerOnDestruction);
    r.ID("#collision_Spawn_ID", s.collision_Spawn);
    r.Bool("#collision_RepeatSpawns_BOOL", s.collision_RepeatSpawns);
    r.Int("#collision_SpawnDelay_INT", s.collision_SpawnDelay);
    // The spawn sets sit between the collision keys and the motion-blur keys, so they must be read
    // at this point.
    Priv_ReadSpawnSets(r, inOutUnit, s);
    r.Bool("#state_MotionBlur_Required_BOOL", s.state_MotionBlur_Required);
    r.Bool("#state_MotionBlur_AllowGlowDrawing_BOOL", s.state_MotionBlur_AllowGlowDrawing);
    r.Int("#state_MotionBlur_MinTimeBetweenBlurs_INT", s.state_MotionBlur_MinTimeBetweenBlurs);
    r.Int("#state_MotionBlur_MaxTimeBetweenBlurs_INT", s.state_MotionBlur_MaxTimeBetweenBlurs);
    r.Range("#state_MotionBlur_MaxTimeBetweenBlurs_INT", s.state_MotionBlur_MinTimeBetweenBlurs,
            s.state_MotionBlur_MaxTimeBetweenBlurs);
    r.Float("#state_MotionBlur_InitialVisibilityPercent_FLOAT", s.state_MotionBlur_InitialVisibilityPercent);
    r.Float("#state_MotionBlur_VisibilityDeltaPercent_FLOAT", s.state_MotionBlur_VisibilityDeltaPercent);
    r.ID("#stateParticles_ID", s.stateParticles);
    r.Color("#stateParticlesColor_COLOR", s.stateParticlesColor);
    r.Bool("#stateParticlesRepeat_BOOL", s.stateParticlesRepeat);
    r.Int("#stateParticles_RepeatDelay_INT", s.stateParticles_RepeatDelay);
    r.Int("#stateParticles_MaxNumBursts_INT", s.stateParticles_MaxNumBursts);
    r.Bool("#statePauseVerticalScrolling_BOOL", s.statePauseVerticalScrolling);
    r.Bool("#stateCollides_BOOL", s.stateCollides);
    r.Bool("#stateInvulnerable_ShieldsDoNotDepleteOnCollision_BOOL",
           s.stateInvulnerable_ShieldsDoNotDepleteOnCollision);
    r.Bool("#statePickup_DoNotChangeAppearanceOnStateChange_BOOL", s.statePickup_DoNotChangeAppearanceOnStateChange);
    r.Bool("#stateHunts_BOOL", s.stateHunts);
    r.Bool("#stateCyclicMotion_BOOL", s.stateCyclicMotion);
    r.Bool("#stateHoldPositionToTarget_BOOL", s.stateHoldPositionToTarget);
    r.Bool("#stateReverseDirectionOnReaction_BOOL", s.stateReverseDirectionOnReaction);
    r.Bool("#stateIsTargetable_BOOL", s.stateIsTargetable);
    r.Bool("#stateCollidesWithPlayers_BOOL", s.stateCollidesWithPlayers);
    r.Bool("#stateLockToOwnerLoc_BOOL", s.stateLockToOwnerLoc);
    r.Bool("#stateLinkToOwnerLoc_BOOL", s.stateLinkToOwnerLoc);
    r.Bool("#stateOrbitOwner_BOOL", s.stateOrbitOwner);
    r.Bool("#stateDeleteOnNoActivePlayers_BOOL", s.stateDeleteOnNoActivePlayers);
    r.Bool("#stateDestructOnNoActivePlayers_BOOL", s.stateDestructOnNoActivePlayers);
    r.Bool("#stateDestructIfVerticalScrollingNotPaused_BOOL", s.stateDestructIfVerticalScrollingNotPaused);
    r.Bool("#stateDrawToTerrain_BOOL", s.stateDrawToTerrain);
    r.Bool("#stateDoNotGlowOnCollision_BOOL", s.stateDoNotGlowOnCollision);
    r.Bool("#stateUseThisStateOnShieldDepletion_BOOL", s.stateUseThisStateOnShieldDepletion);
    r.Bool("#stateUseThisStateOnWeaponPowerupRelease_BOOL", s.stateUseThisStateOnWeaponPowerupRelease);
    // Rules are the last keys of a state; the next state's keys are searched for after them.
    Priv_ReadRules(r, s.rules);
}

// Empties every rule slot and sets the count to 0.
void Priv_Rules_SetToDefaults(G_UnitDef_Rules& outRules)
{
    outRules.numUsed = 0;
    for (G_UnitDef_Rule& rule : outRules.slots) {
        rule.unitID = kG_GameObject_ID_None;
        rule.condition[0] = 0;
        rule.action[0] = 0;
        rule.range = 0;
        rule.conditionCode = 0;
        rule.unitFound = false;
    }
}
}  // namespace

// ---- Shared reading of definition texts ----

void G_UnitDef_Reader::Priv_Report(const char* inMessage, const char* inKey)
{
    // Reports the error at the reader's current position.
    U_Token_ReportError(inMessage, fPosition, inKey);
}

// Each read passes the reader's text and position to U_Token with the key; reads go through the
// text in call order.
void G_UnitDef_Reader::ID(const char* inKey, G_GameObject_ID& outID) { U_Token_GetID(fText, fPosition, inKey, outID); }

void G_UnitDef_Reader::Int(const char* inKey, int32_t& outValue)
{
    U_Token_GetInt(fText, fPosition, inKey, outValue);
}

void G_UnitDef_Reader::Float(const char* inKey, float& outValue)
{
    // The position from before the read is kept, so that an error names the place where the key
    // was looked for.
    const int position = fPosition;
    // outValue changes only when the read gives a finite number. NaN or infinity leaves it as it
    // was and reports an error.
    float value = outValue;
    U_Token_GetFloat(fText, fPosition, inKey, value);
    if (std::isfinite(value)) {
        outValue = value;
        return;
    }
    U_Token_ReportError("Invalid Floating Point Value (must be a finite number)", position, inKey);
}

void G_UnitDef_Reader::Bool(const char* inKey, bool& outValue)
{
    U_Token_GetBoolean(fText, fPosition, inKey, outValue);
}

// inSize is the size of the caller's buffer, passed on to U_Token_GetString.
void G_UnitDef_Reader::Str(const char* inKey, char* outText, int inSize)
{
    U_Token_GetString(fText, fPosition, inKey, outText, inSize);
}

void G_UnitDef_Reader::Color(const char* inKey, uint16_t& outPixel)
{
    U_Token_GetColor(fText, fPosition, inKey, outPixel);
}

void G_UnitDef_Reader::Sound(const char* inPrefix, U_Sound_Settings& outSound)
{
    // Builds the keys from the prefix: "destructSound" gives "#destructSound_ID",
    // "#destructSound_MinVolume_INT" and so on, read in this order.
    const std::string key = std::string("#") + inPrefix;
    ID((key + "_ID").c_str(), outSound.soundID);
    Int((key + "_MinVolume_INT").c_str(), outSound.minVolume);
    Int((key + "_MaxVolume_INT").c_str(), outSound.maxVolume);
    Int((key + "_Priority_INT").c_str(), outSound.priority);
    Float((key + "_MinPitch_FLOAT").c_str(), outSound.minPitch);
    Float((key + "_MaxPitch_FLOAT").c_str(), outSound.maxPitch);
}

int32_t G_UnitDef_Reader::Count(const char* inKey)
{
    int32_t count = 0;
    // When the key is not found ahead of the position, the count is 0 and nothing is read or
    // reported.
    if (HasKey(inKey))
        Int(inKey, count);
    return count;
}

bool G_UnitDef_Reader::HasKey(const char* inKey) const { return FindKey(inKey) >= 0; }

int G_UnitDef_Reader::FindKey(const char* inKey) const
{
    // The search starts at the current position, so a key that appears only earlier in the text is
    // not found.
    const char* key = std::strstr(fText + fPosition, inKey);
    // Gives the offset from the start of the text, or -1 when the key is not found.
    return key != nullptr ? static_cast<int>(key - fText) : -1;
}

char* G_UnitDef_GetDefinitionText(int n, U_Pak_TagType inType, G_GameObject_ID& outID)
{
    // outID receives the tag's ID. The result is null when there is no n-th tag of this type.
    void* data = U_Pak_GetPtrToNextTagData(n, inType, outID);
    if (data == nullptr)
        return nullptr;
    auto* text = static_cast<char*>(U_Pak_GetTerminatedString(data));
    // The raw tag data is released here; only the returned text stays with the caller, who frees
    // it with U_Mem_Ptr_Dispose as G_UnitDef_Priv_LoadDef does.
    U_Mem_Ptr_Dispose(data);
    // Token error reporting is set up with the tag's file name before any key is read.
    U_Token_SetUpForParsing(U_Pak_Tag_GetFileName(inType, outID), true);
    return text;
}

void G_UnitDef_UnscrambleUnlessFound(char* inOutText, const char* inFirstKey)
{
    // When inFirstKey does not appear, the whole text, by its strlen, is run through
    // U_Utils_String_Encrypt in place; text that contains the key is parsed as it is.
    if (std::strstr(inOutText, inFirstKey) == nullptr)
        U_Utils_String_Encrypt(inOutText, std::strlen(inOutText));
}

void G_UnitDef_CheckSpriteRef(G_GameObject_ID& inOutID, const char* inFileKind, const char* inFileName,
                              const char* inDescription)
{
    // An empty reference, or one that G_Res_CanBeLoaded accepts, is left alone.
    if (inOutID == kG_GameObject_ID_None || G_Res_CanBeLoaded(kG_Res_Type_Sprite, inOutID))
        return;
    char id[5];
    G_GameObject_GetStringID(inOutID, id);
    U_App_Log("\nMISSING SPRITE RESOURCE:  A reference was found to an unknown Sprite Group ('%s').", id);
    // A null file name prints as an empty string.
    U_App_Log("Reference found in %s File:  \"%s\"\n", inFileKind, inFileName != nullptr ? inFileName : "");
    U_App_Log("Reference description:  \"%s\"\n", inDescription);
    U_App_Log("%s", "");
    // The reference is cleared, so later code sees no sprite rather than one it cannot load.
    inOutID = kG_GameObject_ID_None;
}

void G_UnitDef_Priv_CheckSpriteRef(G_UnitDef* inUnit, G_GameObject_ID* inOutField, const char* inDescription)
{
    // The same check, with "Unit" and this unit's file name filled in.
    G_UnitDef_CheckSpriteRef(*inOutField, "Unit", G_UnitDef_GetFileName(inUnit), inDescription);
}

// ---- The unit definition ----

const char* G_UnitDef_GetFileName(const G_UnitDef* inUnit)
{
    const char* name = U_Pak_Tag_GetFileName(kU_Pak_TagType_UnitDef, inUnit->unitID);
    // An empty string stands in for a tag without a file name, so callers can print the result
    // directly.
    return name != nullptr ? name : "";
}

void G_UnitDef_SpawnSet_SetToDefaults(G_UnitDef_SpawnSet* outSpawnSet)
{
    // Zeroed first, then the values that are not zero: no unit, and one entity per volley.
    std::memset(outSpawnSet, 0, sizeof(*outSpawnSet));
    outSpawnSet->stateSpawnSetSpawn = kG_GameObject_ID_None;
    outSpawnSet->stateSpawnSetNumInVolleyMin = 1;
    outSpawnSet->stateSpawnSetNumInVolleyMax = 1;
}

void G_UnitDef_Priv_SpawnSetList_Dispose(U_LinkedList* inList)
{
    if (inList == nullptr)
        return;
    // Each set is deleted as it is unlinked, then the list itself is deleted; a null list does
    // nothing.
    while (inList->GetNumLinks() > 0)
        delete static_cast<G_UnitDef_SpawnSet*>(inList->DeleteFirstLink());
    delete inList;
}

void G_UnitDef_SetStateDefaults(G_UnitDef* inOutUnit, int inStateIndex)
{
    G_UnitDef_FileData_State& s = inOutUnit->fileData.states[inStateIndex];
    // Freed before the memset, which would otherwise wipe the only pointer to the list.
    G_UnitDef_Priv_SpawnSetList_Dispose(s.spawnSetListPtr);
    std::memset(&s, 0, sizeof(s));
    // The defaults that are not zero are set after the memset.
    s.sound.soundSettings = kU_Sound_DefaultSettings;
    s.sound.stateSoundMaxNumToPlay = 1;
    Priv_Rules_SetToDefaults(s.rules);
    s.stateParticles = kG_GameObject_ID_None;
    s.collision_Spawn = kG_GameObject_ID_None;
    s.stateFlee = kG_GameObject_ID_None;
    s.animation.faceID = kG_GameObject_ID_None;
    s.stateRequiredScalePercent = 100;
    s.stateRequiredVisibilityPercent = 100;
}

void G_UnitDef_SetToDefaults(G_UnitDef* inOutUnit)
{
    // The lists are freed before the memset wipes their pointers. So on entry every state's
    // pointer must be null or a live list, which G_UnitDef_Priv_LoadDef ensures by zeroing a new
    // unit first.
    for (G_UnitDef_FileData_State& state : inOutUnit->fileData.states) {
        G_UnitDef_Priv_SpawnSetList_Dispose(state.spawnSetListPtr);
        state.spawnSetListPtr = nullptr;
    }
    std::memset(inOutUnit, 0, sizeof(*inOutUnit));
    // The integrity word and the other non-zero defaults are set after the memset.
    inOutUnit->integrity = kU_Utils_IntegrityWord;
    inOutUnit->unitID = kG_GameObject_ID_None;
    // A first value only; G_UnitDef_Priv_LoadDef sets the type again from isGroundBased after
    // parsing.
    inOutUnit->unitType = kG_UnitDef_Type_Air;
    G_UnitDef_FileData& f = inOutUnit->fileData;
    // One state is in use by default, and it is the only state given a name, "State 1".
    f.numStatesUsed = 1;
    for (G_GameObject_ID& id : f.coreIDs)
        id = kG_GameObject_ID_None;
    f.destruction.destructSpawn = kG_GameObject_ID_None;
    f.destruction.destructParticle = kG_GameObject_ID_None;
    f.destruction.destructCoin = kG_GameObject_ID_None;
    f.destruction.destructCoinOnGroupKill = kG_GameObject_ID_None;
    f.pickup_Type = kG_GameObject_ID_None;
    f.pickup_MultiplierSpawn = kG_GameObject_ID_None;
    f.destruction.sound = kU_Sound_DefaultSettings;
    f.shieldSound = kU_Sound_DefaultSettings;
    f.unshieldedSound = kU_Sound_DefaultSettings;
    f.entryNoticeSound = kU_Sound_DefaultSettings;
    // Defaults for a single unit per group, at full scale and visibility, appearing every time.
    f.numInGroupMin = 1;
    f.numInGroupMax = 1;
    f.initialScalePercent = 100;
    f.initialVisibilityPercent = 100;
    f.appearsPercent = 100;
    // SetStateDefaults disposes each list again, but after the memset every pointer is null, and a
    // null list is skipped.
    for (int i = 0; i < kG_UnitDef_MaxNumStates; ++i)
        G_UnitDef_SetStateDefaults(inOutUnit, i);
    std::strcpy(f.states[0].stateName, "State 1");
}

void G_UnitDef_Dispose(G_UnitDef* inUnit)
{
    // A null unit does nothing.
    if (inUnit == nullptr)
        return;
    for (G_UnitDef_FileData_State& state : inUnit->fileData.states) {
        G_UnitDef_Priv_SpawnSetList_Dispose(state.spawnSetListPtr);
        state.spawnSetListPtr = nullptr;
    }
    // Frees a unit made with new, as G_UnitDef_Priv_LoadDef makes it, after its lists.
    delete inUnit;
}

G_UnitDef* G_UnitDef_Priv_LoadDef(int n)
{
    G_GameObject_ID id = kG_GameObject_ID_None;
    char* text = G_UnitDef_GetDefinitionText(n, kU_Pak_TagType_UnitDef, id);
    if (text == nullptr)
        return nullptr;
    // new without exceptions, so a failure gives null, which is reported through
    // U_Assert_MemFailure with this file's name and line.
    auto* unit = new (std::nothrow) G_UnitDef;
    if (unit == nullptr)
        U_Assert_MemFailure("unitPtr", kPriv_File, __LINE__);
    // Zeroing first makes every spawn-set pointer null, which G_UnitDef_SetToDefaults needs before
    // it disposes lists.
    std::memset(unit, 0, sizeof(*unit));
    G_UnitDef_SetToDefaults(unit);
    G_UnitDef_Priv_ParseFile(id, text, unit);
    // The type is derived from the parsed isGroundBased, so ground units are marked ground and all
    // others air.
    unit->unitType = unit->fileData.isGroundBased ? kG_UnitDef_Type_Ground : kG_UnitDef_Type_Air;
    // The text is not needed once parsed, so it is freed before errors are checked.
    U_Mem_Ptr_Dispose(text);
    // Errors the token reader collected during the whole parse are reported after reading, as one
    // U_Error.
    if (U_Token_WereErrorsFoundInParsing())
        U_Error("A Unit Definition file contained incorrect or missing data.", true);
    return unit;
}

void G_UnitDef_Priv_ParseFile(G_GameObject_ID inUnitID, char* inOutText, G_UnitDef* outUnit)
{
    outUnit->unitID = inUnitID;
    // This must happen before the reader is made, because the reader reads inOutText as it stands.
    G_UnitDef_UnscrambleUnlessFound(inOutText, "#name_STR");
    G_UnitDef_Reader r(inOutText);
    G_UnitDef_FileData& f = outUnit->fileData;
    G_UnitDef_Destruction& d = f.destruction;

    // The unit's own keys are read first, in file order, then the states.
    r.Str("#name_STR", f.name, sizeof(f.name));
    r.Str("#familyName_STR", f.familyName, sizeof(f.familyName));
    r.Str("#description_STR", f.description, sizeof(f.description));
    r.Int("#numInGroupMin_INT", f.numInGroupMin);
    r.Int("#numInGroupMax_INT", f.numInGroupMax);
    r.Int("#groupDelayMin_INT", f.groupDelayMin);
    r.Int("#groupDelayMax_INT", f.groupDelayMax);
    r.Range("#groupDelayMax_INT", f.groupDelayMin, f.groupDelayMax);
    r.Int("#appearsPercent_INT", f.appearsPercent);
    r.Bool("#deleteExistingEntitiesOfThisTypeOwnedByPlayer_BOOL", f.deleteExistingEntitiesOfThisTypeOwnedByPlayer);
    r.Bool("#doNotSpawnIfTypeAlreadyExists_BOOL", f.doNotSpawnIfTypeAlreadyExists);
    r.Bool("#harmlessToPlayers_BOOL", f.harmlessToPlayers);
    r.Bool("#playerProjectile_BOOL", f.playerProjectile);
    r.Bool("#canBeHitByPlayerProjectile_BOOL", f.canBeHitByPlayerProjectile);
    r.Bool("#terrainEffect_BOOL", f.terrainEffect);
    r.Bool("#constrainInGameArea_BOOL", f.constrainInGameArea);
    r.Bool("#castsShadows_BOOL", f.castsShadows);
    r.Bool("#adjustShadowLocForScaling_BOOL", f.adjustShadowLocForScaling);
    r.Bool("#randomiseInitialLoc_BOOL", f.randomiseInitialLoc);
    r.Bool("#adjustInitialLocForOwnerScale_BOOL", f.adjustInitialLocForOwnerScale);
    r.Bool("#initiallyHuntsClosestPlayer_BOOL", f.initiallyHuntsClosestPlayer);
    r.Bool("#hittableWhenInvisible_BOOL", f.hittableWhenInvisible);
    r.Bool("#initialHeadingSetInEditor_BOOL", f.initialHeadingSetInEditor);
    r.Bool("#fleesNorthOnNoActivePlayers_BOOL", f.fleesNorthOnNoActivePlayers);
    r.Bool("#fleesSouthOnNoActivePlayers_BOOL", f.fleesSouthOnNoActivePlayers);
    r.Bool("#collidesWithGroundObstacles_BOOL", f.collidesWithGroundObstacles);
    r.Bool("#canBeSpawnedOnlyWhenPlayersActive_BOOL", f.canBeSpawnedOnlyWhenPlayersActive);
    r.Bool("#usePreviewAppearanceInPlacementEditor_BOOL", f.usePreviewAppearanceInPlacementEditor);
    r.Bool("#allowStationaryOptionInPlacementEditor_BOOL", f.allowStationaryOptionInPlacementEditor);
    r.Bool("#includeInAirAccuracyCount_BOOL", f.includeInAirAccuracyCount);
    r.Bool("#includeInGroundAccuracyCount_BOOL", f.includeInGroundAccuracyCount);
    r.ID("#editorPreviewSpriteFace_ID", f.coreIDs[kG_UnitDef_CoreID_PreviewSprite]);
    // The preview sprite is checked right after it is read; an unknown one is logged and cleared.
    G_UnitDef_Priv_CheckSpriteRef(outUnit, &f.coreIDs[kG_UnitDef_CoreID_PreviewSprite],
                                  "kG_UnitDef_CoreID_PreviewSprite");
    r.Int("#editorPreviewSpriteFrame_INT", f.editorPreviewSpriteFrame);
    r.ID("#pickup_Type_ID", f.pickup_Type);
    r.ID("#pickup_MultiplierSpawn_ID", f.pickup_MultiplierSpawn);
    r.Int("#pickup_Value_INT", f.pickup_Value);
    r.ID("#destructSpawn_ID", d.destructSpawn);
    // Reads the six "#destructSound" keys in the same order as every other sound.
    r.Sound("destructSound", d.sound);
    r.ID("#destructParticle_ID", d.destructParticle);
    r.Color("#destructParticleColor_COLOR", d.destructParticleColor);
    r.Str("#destructNotice_STR", d.destructNotice, sizeof(d.destructNotice));
    r.Int("#destructNumCoinsToRelease_INT", d.destructNumCoinsToRelease);
    r.ID("#destructCoin_ID", d.destructCoin);
    r.ID("#destructCoinOnGroupKill_ID", d.destructCoinOnGroupKill);
    r.Bool("#destructDestroyChildren_BOOL", d.destructDestroyChildren);
    r.Bool("#destructDeleteChildren_BOOL", d.destructDeleteChildren);
    r.Bool("#destructDrawToTerrain_BOOL", d.destructDrawToTerrain);
    r.Bool("#destructReleaseRandomBonus_BOOL", d.destructReleaseRandomBonus);
    r.Bool("#destructCreateObstacle_BOOL", d.destructCreateObstacle);
    // Destroying children without deleting them is allowed; it is only logged.
    if (d.destructDestroyChildren && !d.destructDeleteChildren) {
        U_App_Log("\n    FYI: A Unit Definition wishes to destroy Children on destruction, but NOT delete willing "
                  "Children on deletion.");
        Priv_LogUnitFile(outUnit);
    }
    r.Float("#shields_MaxAmount_FLOAT", f.shields_MaxAmount);
    r.Float("#shields_LevelIncrement_FLOAT", f.shields_LevelIncrement);
    r.Float("#shields_BaseAmount_FLOAT", f.shields_BaseAmount);
    // The max is raised to the base, so a base of 50 with a max of 20 gives a max of 50.
    if (f.shields_MaxAmount < f.shields_BaseAmount)
        f.shields_MaxAmount = f.shields_BaseAmount;
    r.Int("#score_INT", d.score);
    r.Float("#damage_FLOAT", f.damage);
    r.Int("#initialVisibilityPercent_INT", f.initialVisibilityPercent);
    r.Int("#initialScalePercent_INT", f.initialScalePercent);
    r.Int("#initialScalePercentTolerance_INT", f.initialScalePercentTolerance);
    r.Range("#initialScalePercentTolerance_INT", 0, f.initialScalePercentTolerance);
    r.ID("#drawLayer_ID", f.coreIDs[kG_UnitDef_CoreID_DrawLayer]);
    r.Str("#entryNotice_STR", f.entryNotice, sizeof(f.entryNotice));
    r.Int("#entryNoticeDelay_INT", f.entryNoticeDelay);
    r.Bool("#displayNoticeOnceOnly_BOOL", f.displayNoticeOnceOnly);
    r.Sound("entryNoticeSound", f.entryNoticeSound);
    r.ID("#hitParticles_ID", f.coreIDs[kG_UnitDef_CoreID_HitParticles]);
    r.Bool("#hitParticleDoCircularBurst_BOOL", f.hitParticleDoCircularBurst);
    r.Color("#hitParticlesColor_COLOR", f.hitParticlesColor);
    r.Sound("shieldSound", f.shieldSound);
    r.Sound("unshieldedSound", f.unshieldedSound);
    r.ID("#deletionSpawn_ID", f.coreIDs[kG_UnitDef_CoreID_DeletionSpawn]);
    r.Float("#xOffsetMin_FLOAT", f.xOffsetMin);
    r.Float("#xOffsetMax_FLOAT", f.xOffsetMax);
    r.Float("#yOffsetMin_FLOAT", f.yOffsetMin);
    r.Float("#yOffsetMax_FLOAT", f.yOffsetMax);
    r.Int("#initialHeading_INT", f.initialHeading);
    r.Int("#initialHeadingTolerance_INT", f.initialHeadingTolerance);
    r.Range("#initialHeadingTolerance_INT", 0, f.initialHeadingTolerance);
    r.Bool("#useOwnerHeading_BOOL", f.useOwnerHeading);
    r.Float("#initialSpeedMin_FLOAT", f.initialSpeedMin);
    r.Float("#initialSpeedMax_FLOAT", f.initialSpeedMax);
    r.Bool("#doBurst_BOOL", f.doBurst);
    r.Bool("#doImplode_BOOL", f.doImplode);
    r.Bool("#isGroundBased_BOOL", f.isGroundBased);
    r.Bool("#doDeathSpawnOnAnyMedia_BOOL", f.doDeathSpawnOnAnyMedia);
    r.ID("#mediaImpactSize_ID", f.coreIDs[kG_UnitDef_CoreID_MediaImpactSize]);

    // Count gives 0 when "#numStates_INT" is not found ahead of the position.
    f.numStatesUsed = r.Count("#numStates_INT");
    // Each state up to the count, and never past kG_UnitDef_MaxNumStates, is parsed in turn.
    for (int i = 0; i < f.numStatesUsed && i < kG_UnitDef_MaxNumStates; ++i)
        Priv_ParseState(r, outUnit, i);

    // A unit that asks to destroy or delete children, but has no spawn set in any parsed state,
    // gets a note; nothing is changed.
    if (d.destructDestroyChildren || d.destructDeleteChildren) {
        bool spawns = false;
        // The same bounds as the parse loop. Once one state has a spawn set, the || skips the
        // rest.
        for (int i = 0; i < f.numStatesUsed && i < kG_UnitDef_MaxNumStates; ++i)
            spawns =
                spawns || (f.states[i].spawnSetListPtr != nullptr && f.states[i].spawnSetListPtr->GetNumLinks() > 0);
        if (!spawns) {
            U_App_Log("\n    FYI: A Unit Definition wishes to delete and/or destroy willing Children, but does "
                      "not spawn.");
            Priv_LogUnitFile(outUnit);
        }
    }
}
