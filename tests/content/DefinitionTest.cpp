// The unit, weapon and craft definitions of the data: every key read in the order the game's
// readers search for it, through the engine's tagged-text parser, every value in the form its
// reader takes, and the rules that keep the data safe: ranges, state names, counters, sounds,
// group sizes, and every unit, sprite frame and sound a definition names present in the packs.
// Also writes a contact sheet of every unit and its explosion when CORVANE_CONTACT_SHEET names
// a file.
#include "ContentFixture.h"
#include "G_EntityGroup.h"
#include "G_Input.h"
#include "G_Player.h"
#include "G_PlayerDefinitions.h"
#include "G_Res_Perm.h"
#include "G_UnitDefinitions.h"
#include "G_WeaponDefinitions.h"
#include "Kit_Audio.h"
#include "TestColour.h"
#include "U_Display.h"
#include "U_Music.h"
#include "U_Sound.h"
#include "U_Sprite.h"
#include "U_Math.h"
#include "U_Token.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

using namespace content;

namespace {

// Keys in the order of the readers. A "*Sound" entry stands for the six keys of a sound group.
std::vector<std::string> Keys(const char* inList)
{
    std::vector<std::string> keys;
    std::istringstream in(inList);
    std::string key;
    while (in >> key) {
        // A word longer than "Sound" and ending in it becomes the six keys of a sound group in
        // reader order. For example, "destructSound" gives "destructSound_ID",
        // "destructSound_MinVolume_INT" and so on through "destructSound_MaxPitch_FLOAT". A bare
        // "Sound" stays one key.
        if (key.size() > 5 && key.compare(key.size() - 5, 5, "Sound") == 0) {
            for (const char* part : {"_ID", "_MinVolume_INT", "_MaxVolume_INT", "_Priority_INT", "_MinPitch_FLOAT",
                                     "_MaxPitch_FLOAT"})
                keys.push_back(key + part);
        } else {
            keys.push_back(key);
        }
    }
    return keys;
}

// Unit keys up to and including numStates_INT, the count that decides how many state blocks
// follow.
const std::vector<std::string> kUnitKeys = Keys(
    "name_STR familyName_STR description_STR numInGroupMin_INT numInGroupMax_INT groupDelayMin_INT groupDelayMax_INT "
    "appearsPercent_INT deleteExistingEntitiesOfThisTypeOwnedByPlayer_BOOL doNotSpawnIfTypeAlreadyExists_BOOL "
    "harmlessToPlayers_BOOL playerProjectile_BOOL canBeHitByPlayerProjectile_BOOL terrainEffect_BOOL "
    "constrainInGameArea_BOOL castsShadows_BOOL adjustShadowLocForScaling_BOOL randomiseInitialLoc_BOOL "
    "adjustInitialLocForOwnerScale_BOOL initiallyHuntsClosestPlayer_BOOL hittableWhenInvisible_BOOL "
    "initialHeadingSetInEditor_BOOL fleesNorthOnNoActivePlayers_BOOL fleesSouthOnNoActivePlayers_BOOL "
    "collidesWithGroundObstacles_BOOL canBeSpawnedOnlyWhenPlayersActive_BOOL usePreviewAppearanceInPlacementEditor_BOOL "
    "allowStationaryOptionInPlacementEditor_BOOL includeInAirAccuracyCount_BOOL includeInGroundAccuracyCount_BOOL "
    "editorPreviewSpriteFace_ID editorPreviewSpriteFrame_INT pickup_Type_ID pickup_MultiplierSpawn_ID pickup_Value_INT "
    "destructSpawn_ID destructSound destructParticle_ID destructParticleColor_COLOR destructNotice_STR "
    "destructNumCoinsToRelease_INT destructCoin_ID destructCoinOnGroupKill_ID destructDestroyChildren_BOOL "
    "destructDeleteChildren_BOOL destructDrawToTerrain_BOOL destructReleaseRandomBonus_BOOL destructCreateObstacle_BOOL "
    "shields_MaxAmount_FLOAT shields_LevelIncrement_FLOAT shields_BaseAmount_FLOAT score_INT damage_FLOAT "
    "initialVisibilityPercent_INT initialScalePercent_INT initialScalePercentTolerance_INT drawLayer_ID entryNotice_STR "
    "entryNoticeDelay_INT displayNoticeOnceOnly_BOOL entryNoticeSound hitParticles_ID hitParticleDoCircularBurst_BOOL "
    "hitParticlesColor_COLOR shieldSound unshieldedSound deletionSpawn_ID xOffsetMin_FLOAT xOffsetMax_FLOAT "
    "yOffsetMin_FLOAT yOffsetMax_FLOAT initialHeading_INT initialHeadingTolerance_INT useOwnerHeading_BOOL "
    "initialSpeedMin_FLOAT initialSpeedMax_FLOAT doBurst_BOOL doImplode_BOOL isGroundBased_BOOL "
    "doDeathSpawnOnAnyMedia_BOOL mediaImpactSize_ID numStates_INT");
// Keys of one state up to stateNumSpawnSets_INT. That many spawn-set blocks are read before
// kStateTailKeys continues the same state.
const std::vector<std::string> kStateKeys = Keys(
    "stateName_STR stateOnRange_FLOAT stateOnRangeChangeTo_STR stateOnHitChangeTo_STR stateOnHitChangeStateDelay_INT "
    "stateOnTimerMin_INT stateOnTimerMax_INT stateOnTimerChangeTo_STR stateOnCounter_INT stateOnCounterChangeTo_STR "
    "stateSpriteFace_ID stateSpriteFrameMin_INT stateSpriteFrameMax_INT stateUseParentDirection_BOOL "
    "stateRequiredVisibilityPercent_INT stateVisibilityDeltaPercent_INT stateRequiredScalePercent_INT "
    "stateScaleDeltaPercent_INT stateTintPercent_INT stateTintDeltaPercent_INT stateTintColor_COLOR stateDoColorise_BOOL "
    "stateNumDirections_INT stateFramesPerDirection_INT stateFrameDelay_INT stateFrameDelta_INT "
    "stateDoAnimateBackwards_BOOL stateDoLoopAnimation_BOOL stateContinuousFrameRandomisation_BOOL "
    "stateDoRotateToTarget_BOOL stateMaxSpeed_FLOAT stateDelta_FLOAT stateHoldMaxSpeed_FLOAT stateHoldDelta_FLOAT "
    "stateFlee_ID stateFleeSpeed_FLOAT stateFleeDelta_FLOAT stateEntrySound stateSoundLoopDelay_INT "
    "stateSoundMaxNumToPlay_INT stateSoundLoop_BOOL stateSoundAllowOnlyOneInstance_BOOL "
    "stateSoundRepeatOnStateChange_BOOL invulnerableUntilAllChildrenDestroyed_BOOL invulnerableUntilOwnerDestroyed_BOOL "
    "useOwnersVisibility_BOOL useOwnersScale_BOOL canBeDestroyedOnOwnerDestruction_BOOL canBeDeletedOnOwnerDeletion_BOOL "
    "passHitsToOwner_BOOL visuallyReflectOwnerHits_BOOL destroyOwnerOnDestruction_BOOL collision_Spawn_ID "
    "collision_RepeatSpawns_BOOL collision_SpawnDelay_INT stateNumSpawnSets_INT");
// One spawn set, repeated stateNumSpawnSets times inside a state.
const std::vector<std::string> kSpawnSetKeys = Keys(
    "stateSpawnSetName_STR stateSpawnSetSpawn_ID stateSpawnSetXOffset_INT stateSpawnSetYOffset_INT "
    "stateSpawnSetAdjustOffsetForUnitRotation_BOOL stateSpawnSet_AbsoluteCoordinates_BOOL stateSpawnSetRateMin_INT "
    "stateSpawnSetRateMax_INT stateSpawnSetNumInVolleyMin_INT stateSpawnSetNumInVolleyMax_INT "
    "stateSpawnSetDelayBetweenEntitiesMin_INT stateSpawnSetDelayBetweenEntitiesMax_INT stateSpawnSetRepeatSpawns_BOOL "
    "stateSpawnSetDon'tSpawnOffscreen_BOOL stateSpawnSetPauseAnyRotationWhileSpawning_BOOL "
    "stateSpawnSetTimeToPauseRotationAfterSpawning_INT stateSpawnSetSpawnIfFleeing_BOOL "
    "stateSpawnSet_StationaryOption_BOOL stateSpawnSet_TerrainEffectsOption_BOOL stateSpawnSetSetHeading_BOOL "
    "stateSpawnSetHeadingDegrees_INT");
// The rest of a state, read after its spawn sets and merged into the same record. It ends with
// stateNumRules_INT, which counts the rule blocks that follow.
const std::vector<std::string> kStateTailKeys = Keys(
    "state_MotionBlur_Required_BOOL state_MotionBlur_AllowGlowDrawing_BOOL state_MotionBlur_MinTimeBetweenBlurs_INT "
    "state_MotionBlur_MaxTimeBetweenBlurs_INT state_MotionBlur_InitialVisibilityPercent_FLOAT "
    "state_MotionBlur_VisibilityDeltaPercent_FLOAT stateParticles_ID stateParticlesColor_COLOR stateParticlesRepeat_BOOL "
    "stateParticles_RepeatDelay_INT stateParticles_MaxNumBursts_INT statePauseVerticalScrolling_BOOL stateCollides_BOOL "
    "stateInvulnerable_ShieldsDoNotDepleteOnCollision_BOOL statePickup_DoNotChangeAppearanceOnStateChange_BOOL "
    "stateHunts_BOOL stateCyclicMotion_BOOL stateHoldPositionToTarget_BOOL stateReverseDirectionOnReaction_BOOL "
    "stateIsTargetable_BOOL stateCollidesWithPlayers_BOOL stateLockToOwnerLoc_BOOL stateLinkToOwnerLoc_BOOL "
    "stateOrbitOwner_BOOL stateDeleteOnNoActivePlayers_BOOL stateDestructOnNoActivePlayers_BOOL "
    "stateDestructIfVerticalScrollingNotPaused_BOOL stateDrawToTerrain_BOOL stateDoNotGlowOnCollision_BOOL "
    "stateUseThisStateOnShieldDepletion_BOOL stateUseThisStateOnWeaponPowerupRelease_BOOL stateNumRules_INT");
// One rule, repeated stateNumRules times at the end of a state.
const std::vector<std::string> kRuleKeys =
    Keys("stateRuleName_STR stateRuleUnit_ID stateRuleRange_INT stateRuleCondition_STR stateRuleAction_STR");
// Weapon keys up to spawn_NumUnitsToSpawn_INT, which counts the kWeaponSpawnKeys blocks read next.
const std::vector<std::string> kWeaponKeys = Keys(
    "type_ID default_ID name_STR description1_STR description2_STR scoreBarPreviewFace_ID scoreBarPreviewFrame_INT "
    "maxAllowed_INT minimumLevelAvailable_INT maximumLevelAvailable_INT player1AppearanceFace_ID "
    "player2AppearanceFace_ID playerGlow_COLOR selectionSound crosshairFace_ID crosshairFrame_INT "
    "crosshairLockedFace_ID crosshairLockedFrame_INT crosshairXOffset_INT crosshairYOffset_INT "
    "crosshairSpawnOnActivation_ID numAmmoInPack_INT ammoWarnAtCount_INT ammoWarning_STR autoRepeat_BOOL "
    "delayBetweenLaunches_INT delayBetweenLoadLaunches_INT shieldIncrease_INT livesIncrease_INT "
    "invulnerableForTime_INT spawn_NumUnitsToSpawn_INT");
const std::vector<std::string> kWeaponSpawnKeys =
    Keys("spawn_Name_STR spawn_Unit_ID spawn_XLoc_INT spawn_YLoc_INT spawn_SetHeading_BOOL spawn_Angle_INT");
// The eight power-up keys of one side. For example, "Air" gives
// "powerup_Air_TimeUntilActivation_INT" and so on. The caller reads Air, then Ground.
std::vector<std::string> PowerupKeys(const std::string& inSide)
{
    std::vector<std::string> keys;
    for (const char* k : {"TimeUntilActivation_INT", "ActivationSpawn_ID", "TimeBetweenPowerLevelChanges_INT",
                          "MaxPowerLevel_INT", "OverloadTime_INT", "ReleaseSpawn_ID", "TimeBetweenReleaseSpawns_INT",
                          "DoReleaseOnMaxPowerLevel_BOOL"})
        keys.push_back("powerup_" + inSide + "_" + k);
    return keys;
}
// Craft keys. This list has no counted blocks, so a whole craft definition is one Read.
const std::vector<std::string> kCraftKeys = Keys(
    "name_STR spriteHighScore_ID spriteHighScoreFrame_INT spriteScoreBar_ID spriteScoreBarFrame_INT "
    "spriteScoreBarPower_ID spriteScoreBarPowerFrame_INT spriteScoreBarShield_ID spriteScoreBarShieldFrame_INT "
    "defaultShieldPercentage_INT shieldWarningPercentage_INT shieldBaseHitPercentage_INT shieldHitDelay_INT "
    "hitGlowColor_COLOR hitGlowSpeed_INT life_MaxNum_INT life_NumInitial_INT life_InitialRequiredScore_INT "
    "life_AdditionalRequiredScore_INT life_Spawn_ID waitingTime_INT filmIntroTime_INT introTime_INT gameOverTime_INT "
    "dyingTime_INT finalDyingTime_INT entry_soloStartX_INT entry_soloStartY_INT entry_multiStartX_INT "
    "entry_multiStartY_INT entry_Spawn_ID entry_StartVelocityX_FLOAT entry_StartVelocityY_FLOAT "
    "entry_TargetVelocityX_FLOAT entry_TargetVelocityY_FLOAT entry_VelocityDelta_FLOAT entry_InitialDelay_INT "
    "entry_InvulnerabilityTime_INT death_Spawn_ID death_Duration_INT active_MoneyCounterSpawn_ID "
    "active_SpawnOnHit_ID active_ShieldWarningObject_ID active_DefenceBonusObject_ID active_DefaultMaxSpeed_FLOAT "
    "active_VelocityDelta_FLOAT powerupOverload_NumWarnings_INT powerupOverload_InitialTimeBetweenWarnings_INT "
    "powerupOverload_MinimumTimeBetweenWarnings_INT powerupOverload_WarningFadePercent_FLOAT "
    "powerupOverload_Hilite_COLOR powerupOverloadSound");

// The sizes of the text fields (the reader keeps one character less).
const std::map<std::string, size_t> kTextSizes = {
    {"name_STR", 64},           {"familyName_STR", 64},     {"description_STR", 128},  {"destructNotice_STR", 32},
    {"entryNotice_STR", 256},   {"stateName_STR", 64},      {"stateOnRangeChangeTo_STR", 64},
    {"stateOnHitChangeTo_STR", 64}, {"stateOnTimerChangeTo_STR", 64}, {"stateOnCounterChangeTo_STR", 64},
    {"stateSpawnSetName_STR", 32}, {"stateRuleName_STR", 64}, {"stateRuleCondition_STR", 64},
    {"stateRuleAction_STR", 64}, {"description1_STR", 128}, {"description2_STR", 128}, {"ammoWarning_STR", 32},
    {"spawn_Name_STR", 32}};

// The rule conditions the check accepts. stateRuleCondition must match one of these exactly, case
// and spacing included.
const std::set<std::string> kConditions = {
    "Is Tracking Player", "Is Not Tracking Player", "Is Active", "Is Not Active",
    "No Destroyable Air Entities Are Active", "No Destroyable Ground Entities Are Active",
    "No Destroyable Air or Ground Entities Are Active", "No Players Are Active",
    "This Entity is Within Range of a Player", "This Entity is Not Within Range of a Player",
    "This Entity's Animation Has Stopped", "This Entity's Visibility is at Required Level",
    "This Entity's Tint is at Required Level", "This Entity's Scale is at Required Level",
    "Number of This Type of Entity Active", "Are Fewer of These Entities Active", "Are More of These Entities Active"};

// One definition read key by key from a shared position, each raw value checked for the form
// its reader takes. Faults are collected with the definition's name.
class DefReader {
public:
    DefReader(std::string inText, std::string inWhat) : fText(std::move(inText)), fWhat(std::move(inWhat)) {}

    // Reads keys into a record (the key without its type word to the raw value).
    std::map<std::string, std::string> Read(const std::vector<std::string>& inKeys)
    {
        // Keys are stored without their type word, so "numInGroupMin_INT" is found as
        // "numInGroupMin". "stateEntrySound_MinPitch_FLOAT" becomes "stateEntrySound_MinPitch",
        // because only the last '_' is cut. Every listed key gets an entry, even a missing one, so
        // later at() calls on these names do not throw.
        std::map<std::string, std::string> record;
        for (const std::string& key : inKeys)
            record[key.substr(0, key.rfind('_'))] = Value(key);
        return record;
    }

    std::string Value(const std::string& inKey)
    {
        int length = 0;
        // The search runs from fPosition, which every lookup on this reader shares. A key that
        // stands earlier than the previous one is therefore not found. The value is the text
        // between '<' and '>'.
        const char* value = U_Token_GetPtrAndLength(fText.c_str(), ("#" + inKey).c_str(), fPosition, length, "<", ">");
        // A missing key yields an empty value, which Int reads as 0 and Bool reads as FALSE. The
        // fault is what stops the later checks.
        if (value == nullptr) {
            Fault("key missing or out of order: " + inKey);
            return std::string();
        }
        const std::string v(value, static_cast<size_t>(length));
        // The type word is everything after the last '_', for example "INT", "FLOAT", "BOOL",
        // "ID", "COLOR" or "STR". A "*Sound" group's _ID key is checked as an ID.
        const std::string type = inKey.substr(inKey.rfind('_') + 1);
        int i = 0;
        float f = 0;
        // Besides scanning as an integer, an INT may not have a leading zero. "0" passes, "0100"
        // fails, and "-05" fails. "-0" is two characters long and is not caught by the second
        // rule.
        if (type == "INT" && (!U_Token_ScanInt(v.c_str(), i) || (v.size() > 1 && v[0] == '0') ||
                              (v.size() > 2 && v[0] == '-' && v[1] == '0')))
            Fault(inKey + " is not a plain integer: " + v);
        if (type == "FLOAT" && !U_Token_ScanFloat(v.c_str(), f))
            Fault(inKey + " is not a number: " + v);
        if (type == "BOOL" && v != "TRUE" && v != "FALSE")
            Fault(inKey + " is neither TRUE nor FALSE: " + v);
        // Only the length is checked here. "none" passes as an ID, and References skips it.
        if (type == "ID" && v.size() != 4)
            Fault(inKey + " is not four characters: " + v);
        // The value must be exactly six hex digits in either case. "FFB04" fails on length and
        // "FFB04G" fails on the last digit.
        if (type == "COLOR" && (v.size() != 6 || !std::all_of(v.begin(), v.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })))
            Fault(inKey + " is not six hex digits: " + v);
        const auto size = kTextSizes.find(inKey);
        // Only STR keys listed in kTextSizes are bounded. The value must be shorter than the
        // field. For example, name_STR has 64, so 63 characters pass and 64 fail.
        if (type == "STR" && size != kTextSizes.end() && v.size() >= size->second)
            Fault(inKey + " is longer than its field: " + v);
        return v;
    }

    // Each fault is prefixed with the reader's label, for example "unit 'xxxx': ...", so collected
    // faults from many readers stay attributable.
    void Fault(const std::string& inWhy) { fFaults.push_back(fWhat + ": " + inWhy); }
    const std::vector<std::string>& Faults() const { return fFaults; }

private:
    std::string fText;
    std::string fWhat;
    int fPosition = 0;
    std::vector<std::string> fFaults;
};

// atoi/atof of an empty (missing) value give 0. at() throws for a name that Read never produced.
int Int(const std::map<std::string, std::string>& inRecord, const std::string& inKey)
{
    return std::atoi(inRecord.at(inKey).c_str());
}
double Float(const std::map<std::string, std::string>& inRecord, const std::string& inKey)
{
    return std::atof(inRecord.at(inKey).c_str());
}
// Only the exact text TRUE counts as true.
bool Bool(const std::map<std::string, std::string>& inRecord, const std::string& inKey)
{
    return inRecord.at(inKey) == "TRUE";
}

// One state: its key record (head and tail merged), then its spawn sets and rules in file order.
struct UnitState {
    std::map<std::string, std::string> keys;
    std::vector<std::map<std::string, std::string>> spawnSets, rules;
};
struct Unit {
    std::string id;
    std::map<std::string, std::string> keys;
    std::vector<UnitState> states;
};

// What the definitions name, with the frames each sprite must have.
struct References {
    // A set of users per ID, so a repeated reference is recorded once per naming definition.
    std::map<std::string, std::set<std::string>> units, sounds;   // id to the definitions naming it
    // The highest frame count any user needs; the check later requires the sprite to scan to at
    // least this.
    std::map<std::string, int> spriteFrames;                      // id to the frames used
    void Unit(const std::string& inID, const std::string& inBy) { if (inID != "none") units[inID].insert(inBy); }
    void Sound(const std::string& inID, const std::string& inBy) { if (inID != "none") sounds[inID].insert(inBy); }
    // Keeps the largest requirement. A sprite named once with 7 frames and once with 16 ends at
    // 16.
    void Sprite(const std::string& inID, int inFrames)
    {
        if (inID != "none")
            spriteFrames[inID] = std::max(spriteFrames[inID], inFrames);
    }
};

std::string IdText(G_GameObject_ID inID)
{
    // Four ID characters plus the terminator.
    char text[5];
    G_GameObject_GetStringID(inID, text);
    return text;
}

} // namespace

class DefinitionTest : public ContentTest {
protected:
    // A definition's text as the readers see it: unscrambled when its first key is not plain.
    static std::string Text(U_Pak_TagType inType, G_GameObject_ID inID, const char* inFirstKey)
    {
        // If the plain first key is absent, the text is passed once through U_Utils_String_Encrypt
        // in place, and the result is used as is. If the key is still absent after that, Value
        // reports every key as missing.
        std::string text = TagBytes(inType, inID, false);
        if (text.find(inFirstKey) == std::string::npos)
            U_Utils_String_Encrypt(text.data(), text.size());
        return text;
    }

    static Unit ReadUnit(G_GameObject_ID inID, DefReader& ioReader)
    {
        Unit unit;
        unit.id = IdText(inID);
        unit.keys = ioReader.Read(kUnitKeys);
        // numStates must be 1..20 before any state is read. Out of range, the unit is returned
        // with no states and the fault stops CheckUnit in ReadEverything.
        const int states = Int(unit.keys, "numStates");
        if (states < 1 || states > 20) {
            ioReader.Fault("states out of 1..20");
            return unit;
        }
        // Per state the order is fixed: head keys, stateNumSpawnSets spawn sets, tail keys, then
        // stateNumRules rules, all from the same reader position.
        for (int s = 0; s < states; ++s) {
            UnitState state;
            state.keys = ioReader.Read(kStateKeys);
            // The count is re-read from state.keys on each pass, but the tail merge only happens
            // after this loop, so the spawn-set count is stable here.
            for (int k = 0; k < Int(state.keys, "stateNumSpawnSets"); ++k)
                state.spawnSets.push_back(ioReader.Read(kSpawnSetKeys));
            // Tail keys join the head keys in one record. No tail key repeats a head stem, so
            // nothing is overwritten.
            for (const auto& [key, value] : ioReader.Read(kStateTailKeys))
                state.keys[key] = value;
            for (int r = 0; r < Int(state.keys, "stateNumRules"); ++r)
                state.rules.push_back(ioReader.Read(kRuleKeys));
            unit.states.push_back(state);
        }
        return unit;
    }

    // The rules of safe data for one unit, and what it names.
    static void CheckUnit(const Unit& inUnit, DefReader& ioReader, References& ioRefs)
    {
        const auto& u = inUnit.keys;
        const std::string& by = inUnit.id;
        // Compares through Float, so INT and FLOAT pairs are both handled. Equal bounds pass; only
        // min above max faults.
        auto range = [&](const auto& inRecord, const char* inMin, const char* inMax) {
            if (Float(inRecord, inMin) > Float(inRecord, inMax))
                ioReader.Fault(std::string(inMin) + " above " + inMax);
        };
        range(u, "numInGroupMin", "numInGroupMax");
        range(u, "groupDelayMin", "groupDelayMax");
        range(u, "xOffsetMin", "xOffsetMax");
        range(u, "yOffsetMin", "yOffsetMax");
        range(u, "initialSpeedMin", "initialSpeedMax");
        // A group needs at least one unit and at most 1000. Coins released on destruction must be
        // 0..1000.
        if (Int(u, "numInGroupMin") < 1 || Int(u, "numInGroupMax") > 1000 || Int(u, "destructNumCoinsToRelease") < 0 ||
            Int(u, "destructNumCoinsToRelease") > 1000)
            ioReader.Fault("group size or coin count out of range");
        // A burst or implode needs a non-zero radius. If all four offset bounds are 0, it is a
        // fault.
        if ((Bool(u, "doBurst") || Bool(u, "doImplode")) && Float(u, "xOffsetMin") == 0 && Float(u, "xOffsetMax") == 0 &&
            Float(u, "yOffsetMin") == 0 && Float(u, "yOffsetMax") == 0)
            ioReader.Fault("burst or implode without a radius");
        // drawLayer must be one of these twelve IDs, compared with its exact spaces and case.
        static const std::set<std::string> layers{"grou", "grhi", "ailo", "aihi", "plwe", "play", "plsh",
                                                  "plef", "plui", "atmo", "hud ", "defa"};
        if (layers.count(u.at("drawLayer")) == 0)
            ioReader.Fault("unknown draw layer " + u.at("drawLayer"));

        // State names are gathered once here, so later targets can be checked against every state,
        // not only earlier ones.
        std::set<std::string> names;
        bool spawns = false;
        for (const UnitState& s : inUnit.states) {
            if (!names.insert(s.keys.at("stateName")).second)
                ioReader.Fault("state name given twice: " + s.keys.at("stateName"));
            // The unit counts as spawning children if any state has at least one spawn set.
            spawns = spawns || !s.spawnSets.empty();
        }
        // "Delete" and "Destroy" are the reserved targets that target() accepts without a state,
        // so a first state with either name is refused.
        const std::string first = inUnit.states.empty() ? "" : inUnit.states[0].keys.at("stateName");
        if (first == "Delete" || first == "Destroy")
            ioReader.Fault("the first state is named " + first);
        // What the loader reports as FYI or NOTE is a fault here.
        if (Bool(u, "destructDestroyChildren") && !Bool(u, "destructDeleteChildren"))
            ioReader.Fault("destroys children on destruction but does not delete them on deletion");
        // Child handling on destruction needs some state that spawns.
        if ((Bool(u, "destructDestroyChildren") || Bool(u, "destructDeleteChildren")) && !spawns)
            ioReader.Fault("deletes or destroys children but spawns none");

        // A target may be empty (no change), "Delete", "Destroy", or the name of a state of this
        // unit.
        auto target = [&](const std::string& inName) {
            if (!inName.empty() && inName != "Delete" && inName != "Destroy" && names.count(inName) == 0)
                ioReader.Fault("names an unknown state: " + inName);
        };
        // State name to the state its counter moves to. It only holds moves to real states, since
        // Delete and Destroy end a chain.
        std::map<std::string, std::string> counterMoves;
        for (const UnitState& state : inUnit.states) {
            const auto& s = state.keys;
            if (Int(s, "stateNumDirections") < 1 || Int(s, "stateFramesPerDirection") < 1)
                ioReader.Fault("state without directions or frames: " + s.at("stateName"));
            range(s, "stateOnTimerMin", "stateOnTimerMax");
            range(s, "stateSpriteFrameMin", "stateSpriteFrameMax");
            range(s, "state_MotionBlur_MinTimeBetweenBlurs", "state_MotionBlur_MaxTimeBetweenBlurs");
            range(s, "stateEntrySound_MinPitch", "stateEntrySound_MaxPitch");
            // A timer with a positive maximum must name a target; otherwise it would run to no
            // effect.
            if (Int(s, "stateOnTimerMax") > 0 && s.at("stateOnTimerChangeTo").empty())
                ioReader.Fault("an unused state change timer");
            // With only one instance allowed, the entry sound's pitch range must be a single
            // value.
            if (Bool(s, "stateSoundAllowOnlyOneInstance") &&
                Float(s, "stateEntrySound_MinPitch") != Float(s, "stateEntrySound_MaxPitch"))
                ioReader.Fault("a one-instance sound with more than one pitch");
            for (const char* key : {"stateOnTimerChangeTo", "stateOnCounterChangeTo", "stateOnRangeChangeTo",
                                    "stateOnHitChangeTo"})
                target(s.at(key));
            // Only counters above zero that point at a real state form chain links. Names are
            // unique here, so each state has at most one link.
            if (Int(s, "stateOnCounter") > 0 && names.count(s.at("stateOnCounterChangeTo")) != 0)
                counterMoves[s.at("stateName")] = s.at("stateOnCounterChangeTo");
            // The sprite must cover every direction's frames and the highest frame index used. For
            // example, 16 directions of 1 frame with stateSpriteFrameMax 3 needs max(16, 4) = 16
            // frames.
            const int frames = Int(s, "stateNumDirections") * Int(s, "stateFramesPerDirection");
            ioRefs.Sprite(s.at("stateSpriteFace"), std::max(frames, Int(s, "stateSpriteFrameMax") + 1));
            ioRefs.Sound(s.at("stateEntrySound"), by);
            ioRefs.Unit(s.at("collision_Spawn"), by);
            for (const auto& set : state.spawnSets) {
                // Every spawn set must name a unit; "none" is only allowed elsewhere.
                if (set.at("stateSpawnSetSpawn") == "none")
                    ioReader.Fault("a spawn set with no unit");
                range(set, "stateSpawnSetRateMin", "stateSpawnSetRateMax");
                range(set, "stateSpawnSetNumInVolleyMin", "stateSpawnSetNumInVolleyMax");
                range(set, "stateSpawnSetDelayBetweenEntitiesMin", "stateSpawnSetDelayBetweenEntitiesMax");
                ioRefs.Unit(set.at("stateSpawnSetSpawn"), by);
            }
            for (const auto& rule : state.rules) {
                if (kConditions.count(rule.at("stateRuleCondition")) == 0)
                    ioReader.Fault("unknown rule condition: " + rule.at("stateRuleCondition"));
                target(rule.at("stateRuleAction"));
                ioRefs.Unit(rule.at("stateRuleUnit"), by);
            }
        }
        // Counter-driven changes end somewhere.
        for (const auto& [start, next] : counterMoves) {
            // Follows links from each start until a state has no further link. A chain A→B→C where
            // C has no counter ends.
            std::string at = start;
            for (size_t steps = 0; counterMoves.count(at) != 0; ++steps) {
                at = counterMoves.at(at);
                // A walk longer than the number of links must revisit a state. For example, with
                // A→B and B→A (two links), the walk from A faults when steps reaches 3, and break
                // stops it.
                if (steps > counterMoves.size()) {
                    ioReader.Fault("counter-driven state changes loop from " + start);
                    break;
                }
            }
        }
        for (const char* key : {"pickup_MultiplierSpawn", "destructSpawn", "destructCoin", "destructCoinOnGroupKill",
                                "deletionSpawn"})
            ioRefs.Unit(u.at(key), by);
        for (const char* key : {"destructSound", "entryNoticeSound", "shieldSound", "unshieldedSound"})
            ioRefs.Sound(u.at(key), by);
        // The editor preview frame is a zero-based index, so it needs one frame more than its
        // value.
        ioRefs.Sprite(u.at("editorPreviewSpriteFace"), Int(u, "editorPreviewSpriteFrame") + 1);
    }


    // The frames of a sprite group, each cut from its plates: its colours laid over a dark
    // ground, and how much of each pixel is covered (0 none .. 32 whole).
    struct Frame {
        // Size of the frame's rectangle on the plate.
        int w, h;
        // Row-major 0xRRGGBB, w*h entries, already blended over the dark ground (40, 46, 52).
        std::vector<uint32_t> rgb;
        // Per pixel 0..32, the share of the pixel's own colour. 0 means pure ground.
        std::vector<uint8_t> cover;
    };
    static std::vector<Frame> SpriteFrames(const std::string& inID, int inLimit)
    {
        std::vector<Frame> out;
        if (inID == "none")
            return out;
        // The plate is scanned for frame rectangles. The alpha picture is the group under the
        // upper-cased ID, loaded alongside the colour picture. If either picture is missing, the
        // result is empty.
        const G_GameObject_ID id = G_GameObject_ConvertStringToID(inID.c_str());
        const std::vector<U_Rect> rects = ScanPlate(id);
        char upper[5];
        std::strcpy(upper, inID.c_str());
        U_Utils_String_ToUpper(upper);
        std::unique_ptr<U_PixelBuffer> color(U_Image_GetPixelBuffer(id, 16, kU_Image_Type_GIF));
        std::unique_ptr<U_PixelBuffer> alpha(U_Image_GetPixelBuffer(G_GameObject_MakeID(upper), 16, kU_Image_Type_GIF));
        if (!color || !alpha)
            return out;
        uint8_t *cb = nullptr, *ab = nullptr;
        int32_t crow = 0, arow = 0;
        color->GetPixelInfo(&cb, &crow);
        alpha->GetPixelInfo(&ab, &arow);
        // The third pixel of the colour picture's first row is taken as the key value. An alpha
        // pixel equal to it counts as fully ground.
        const uint16_t key = reinterpret_cast<const uint16_t*>(cb)[2];
        // At most inLimit frames are cut, in the order ScanPlate returns their rectangles.
        for (size_t n = 0; n < rects.size() && static_cast<int>(n) < inLimit; ++n) {
            const U_Rect& r = rects[n];
            Frame f{r.right - r.left, r.bottom - r.top, {}, {}};
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) {
                    const uint16_t c = reinterpret_cast<const uint16_t*>(cb + y * crow)[x];
                    const uint16_t a = reinterpret_cast<const uint16_t*>(ab + y * arow)[x];
                    // keep is the ground's weight, from the top 5-bit field of the alpha pixel. 31
                    // or the key value means 32 (all ground). A field of 8 gives keep 8, so cover
                    // is 24 and each channel is (v*24 + ground*8)/32.
                    const int keep = (a == key || ((a >> 10) & 31) == 31) ? 32 : (a >> 10) & 31;
                    // Widens a 5-bit channel to 0..255 and blends it with the ground channel by
                    // keep/32. A channel of 31 with keep 0 stays 255.
                    auto mix = [&](int inShift, int inGround) {
                        const int v = ((c >> inShift) & 31) * 255 / 31;
                        return static_cast<uint32_t>((v * (32 - keep) + inGround * keep) / 32);
                    };
                    f.rgb.push_back((mix(10, 40) << 16) | (mix(5, 46) << 8) | mix(0, 52));
                    // cover is the complement of keep: 0 where the pixel is all ground, 32 where
                    // it is all sprite.
                    f.cover.push_back(static_cast<uint8_t>(32 - keep));
                }
            out.push_back(f);
        }
        return out;
    }

    // Every definition of the data, read and checked; the faults of all of them.
    struct Everything {
        std::vector<Unit> units;
        std::vector<std::map<std::string, std::string>> weapons, craft;
        References refs;
        std::vector<std::string> faults;
    };

    static Everything ReadEverything()
    {
        Everything all;
        // Each unit definition gets its own reader. Its faults are copied into the shared list
        // whether or not it reads cleanly.
        for (G_GameObject_ID id : TagsOfType(kU_Pak_TagType_UnitDef)) {
            DefReader reader(Text(kU_Pak_TagType_UnitDef, id, "#name_STR"), "unit '" + IdText(id) + "'");
            all.units.push_back(ReadUnit(id, reader));
            // Rule checks and references run only on a cleanly read unit, so they never work on
            // missing values. The unit is kept either way.
            if (reader.Faults().empty())
                CheckUnit(all.units.back(), reader, all.refs);
            all.faults.insert(all.faults.end(), reader.Faults().begin(), reader.Faults().end());
        }
        for (G_GameObject_ID id : TagsOfType(kU_Pak_TagType_WeaponDef)) {
            const std::string by = "weapon '" + IdText(id) + "'";
            DefReader reader(Text(kU_Pak_TagType_WeaponDef, id, "#type_ID"), by);
            auto w = reader.Read(kWeaponKeys);
            // spawn_NumUnitsToSpawn counts the spawn blocks that follow. Each block's unit is
            // recorded and its angle must lie in 0..359.
            for (int k = 0; k < Int(w, "spawn_NumUnitsToSpawn"); ++k) {
                const auto spawn = reader.Read(kWeaponSpawnKeys);
                all.refs.Unit(spawn.at("spawn_Unit"), by);
                if (Int(spawn, "spawn_Angle") < 0 || Int(spawn, "spawn_Angle") > 359)
                    reader.Fault("spawn angle out of 0..359");
            }
            // The power-up keys come after the spawn blocks, Air first, and are merged into the
            // weapon record.
            for (const char* side : {"Air", "Ground"})
                for (const auto& [key, value] : reader.Read(PowerupKeys(side)))
                    w[key] = value;
            // Only a cleanly read weapon adds references and joins all.weapons.
            if (reader.Faults().empty()) {
                all.refs.Sprite(w.at("scoreBarPreviewFace"), Int(w, "scoreBarPreviewFrame") + 1);
                all.refs.Sprite(w.at("crosshairFace"), Int(w, "crosshairFrame") + 1);
                all.refs.Sprite(w.at("crosshairLockedFace"), Int(w, "crosshairLockedFrame") + 1);
                all.refs.Sprite(w.at("player1AppearanceFace"), 7);   // the seven banking frames
                all.refs.Sprite(w.at("player2AppearanceFace"), 7);
                all.refs.Sound(w.at("selectionSound"), by);
                for (const char* key : {"crosshairSpawnOnActivation", "powerup_Air_ActivationSpawn",
                                        "powerup_Air_ReleaseSpawn", "powerup_Ground_ActivationSpawn",
                                        "powerup_Ground_ReleaseSpawn"})
                    all.refs.Unit(w.at(key), by);
                all.weapons.push_back(w);
            }
            all.faults.insert(all.faults.end(), reader.Faults().begin(), reader.Faults().end());
        }
        for (G_GameObject_ID id : TagsOfType(kU_Pak_TagType_PlayerDef)) {
            const std::string by = "craft '" + IdText(id) + "'";
            DefReader reader(Text(kU_Pak_TagType_PlayerDef, id, "#name_STR"), by);
            // A craft is one flat read. A clean craft must name a real unit for each of its seven
            // spawn keys.
            auto c = reader.Read(kCraftKeys);
            if (reader.Faults().empty()) {
                for (const char* sprite : {"spriteHighScore", "spriteScoreBar", "spriteScoreBarPower", "spriteScoreBarShield"})
                    all.refs.Sprite(c.at(sprite), Int(c, std::string(sprite) + "Frame") + 1);
                for (const char* key : {"life_Spawn", "entry_Spawn", "death_Spawn", "active_MoneyCounterSpawn",
                                        "active_SpawnOnHit", "active_ShieldWarningObject", "active_DefenceBonusObject"}) {
                    if (c.at(key) == "none")
                        reader.Fault(std::string("names no unit for ") + key);
                    all.refs.Unit(c.at(key), by);
                }
                all.refs.Sound(c.at("powerupOverloadSound"), by);
                // The craft record gets its own ID under "id", which the permanent-object test
                // matches against.
                c["id"] = IdText(id);
                all.craft.push_back(c);
            }
            all.faults.insert(all.faults.end(), reader.Faults().begin(), reader.Faults().end());
        }
        return all;
    }
};

TEST_F(DefinitionTest, EveryDefinitionReadsInOrderAndKeepsTheSafeDataRules)
{
    // Each collected fault is reported as its own failure, so one run lists them all.
    const Everything all = ReadEverything();
    for (const std::string& fault : all.faults)
        ADD_FAILURE() << fault;
    EXPECT_GE(all.units.size(), 30u);
    EXPECT_EQ(all.craft.size(), 2u);

    // Every named unit, sound and sprite exists, and every sprite group scans to at least the
    // frames its definitions use.
    for (const auto& [id, users] : all.refs.units)
        EXPECT_TRUE(U_Pak_Tag_IsInIndex(kU_Pak_TagType_UnitDef, G_GameObject_ConvertStringToID(id.c_str())))
            << "unit '" << id << "' named by " << *users.begin();
    // Only the alphabetically first user of an ID is named in the message, since users is an
    // ordered set.
    for (const auto& [id, users] : all.refs.sounds)
        EXPECT_TRUE(U_Pak_Tag_IsInIndex(kU_Pak_TagType_Sound, G_GameObject_ConvertStringToID(id.c_str())))
            << "sound '" << id << "' named by " << *users.begin();
    // The plate scan must find at least as many frames as the most any definition needs from that
    // sprite.
    for (const auto& [id, frames] : all.refs.spriteFrames)
        EXPECT_GE(ScanPlate(G_GameObject_ConvertStringToID(id.c_str())).size(), static_cast<size_t>(frames)) << "sprite " << id;
}

// The check itself catches what it exists for: each change below spoils one real definition.
TEST_F(DefinitionTest, TheCheckRefusesSpoiledDefinitions)
{
    // The untouched text must read and check without a single fault before any spoil is tried.
    const G_GameObject_ID fighter = G_GameObject_MakeID("adrt");
    const std::string text = Text(kU_Pak_TagType_UnitDef, fighter, "#name_STR");
    ASSERT_FALSE(text.empty());
    // Each spoil replaces the first occurrence of its from text in the real definition. The from
    // text must be present, or the spoil would test nothing.
    const struct {
        const char* what;
        std::string from, to;
    } spoils[] = {
        {"lower-case BOOL", "#castsShadows_BOOL <TRUE>", "#castsShadows_BOOL <true>"},
        {"zero-padded INT", "#score_INT <100>", "#score_INT <0100>"},
        {"missing key", "#damage_FLOAT", "#harm_FLOAT"},
        {"short colour", "#destructParticleColor_COLOR <FFB040>", "#destructParticleColor_COLOR <FFB04>"},
        {"no directions", "#stateNumDirections_INT <16>", "#stateNumDirections_INT <0>"},
        {"group above its limit", "#numInGroupMax_INT <3>", "#numInGroupMax_INT <1001>"},
        {"unknown target state", "#stateOnTimerChangeTo_STR <Leave>", "#stateOnTimerChangeTo_STR <Depart>"},
        {"key out of order", "#familyName_STR <Air>\n", ""},
    };
    {
        DefReader reader(text, "untouched");
        References refs;
        const Unit unit = ReadUnit(fighter, reader);
        CheckUnit(unit, reader, refs);
        EXPECT_TRUE(reader.Faults().empty()) << reader.Faults().front();
    }
    // Each spoil starts from a fresh copy of the text and a fresh reader, so faults do not carry
    // over between cases.
    for (const auto& spoil : spoils) {
        std::string spoiled = text;
        const size_t at = spoiled.find(spoil.from);
        ASSERT_NE(at, std::string::npos) << spoil.what;
        spoiled.replace(at, spoil.from.size(), spoil.to);
        // The order case deletes the line and appends it at the end. The key still exists but lies
        // past the reader's position when it is looked for.
        if (std::string(spoil.what) == "key out of order")
            spoiled += "#familyName_STR <Air>\n";
        DefReader reader(spoiled, spoil.what);
        References refs;
        const Unit unit = ReadUnit(fighter, reader);
        // Read faults alone satisfy a spoil. Spoils that read cleanly, such as zero directions, a
        // group of 1001 or an unknown target, must be caught by CheckUnit.
        if (reader.Faults().empty())
            CheckUnit(unit, reader, refs);
        EXPECT_FALSE(reader.Faults().empty()) << spoil.what;
    }
}

TEST_F(DefinitionTest, FamiliesAndWeaponsCoverWhatAGameNeeds)
{
    const Everything all = ReadEverything();
    ASSERT_TRUE(all.faults.empty()) << all.faults.front();
    // Number of units per familyName, taken from every unit, including those with read faults.
    std::map<std::string, int> families;
    for (const Unit& u : all.units)
        ++families[u.keys.at("familyName")];
    int enemyFamilies = 0, enemies = 0;
    // Each of the six families needs at least five units, which together also makes at least 30.
    for (const char* family : {"Air", "Ground", "Water", "Installations", "Guardians", "Projectiles"}) {
        EXPECT_GE(families[family], 5) << family;
        enemyFamilies += families[family] > 0;
        enemies += families[family];
    }
    EXPECT_EQ(enemyFamilies, 6);
    EXPECT_GE(enemies, 30);
    EXPECT_GE(families["Guardians"], 12);

    // Each type at every level a game can start at; a default ground weapon; two power-ups
    // that charge, overload and release.
    int powerups = 0, defaultGround = 0;
    // For every level 1..12 and each of the three type codes, some weapon's inclusive level range
    // must cover that level.
    for (int level = 1; level <= 12; ++level)
        for (const char* type : {"PEAA", "PEAG", "SPEC"}) {
            bool found = false;
            for (const auto& w : all.weapons)
                found = found || (w.at("type") == type && Int(w, "minimumLevelAvailable") <= level &&
                                  level <= Int(w, "maximumLevelAvailable"));
            EXPECT_TRUE(found) << type << " at level " << level;
        }
    for (const auto& w : all.weapons) {
        // Counts weapons whose default is "DEAG". At least one is required.
        defaultGround += w.at("default") == "DEAG";
        // An air power-up counts if it activates and releases a unit, has an overload time above
        // zero, and its weapon does not auto-repeat.
        powerups += w.at("powerup_Air_ActivationSpawn") != "none" && w.at("powerup_Air_ReleaseSpawn") != "none" &&
                    Int(w, "powerup_Air_OverloadTime") > 0 && w.at("autoRepeat") == "FALSE";
    }
    EXPECT_GE(defaultGround, 1);
    EXPECT_GE(powerups, 2);

    // A unit that a weapon's power-up spawns has a state for the release, and goes with the
    // craft when the craft is destroyed in any of its states.
    for (const auto& w : all.weapons)
        for (const char* key : {"powerup_Air_ActivationSpawn", "powerup_Ground_ActivationSpawn"})
            for (const Unit& u : all.units)
                if (u.id == w.at(key)) {
                    // Every state of a power-up's activation unit must leave with its owner, by
                    // deletion or destruction. At least one state must be marked for the release.
                    bool release = false;
                    for (const UnitState& s : u.states) {
                        release = release || Bool(s.keys, "stateUseThisStateOnWeaponPowerupRelease");
                        EXPECT_TRUE(Bool(s.keys, "canBeDeletedOnOwnerDeletion") ||
                                    Bool(s.keys, "canBeDestroyedOnOwnerDestruction"))
                            << u.id << " in state " << s.keys.at("stateName");
                    }
                    EXPECT_TRUE(release) << u.id;
                }
}

TEST_F(DefinitionTest, PermanentObjectsAreTheUnitsTheirReadersExpect)
{
    // Permanent data must be loaded before the permanent object indices can be turned into IDs.
    G_Res_LoadPermData();
    const Everything all = ReadEverything();
    // Maps a permanent index to its unit. If none matches, it records a failure and returns null,
    // so the callers' checks are skipped for that index.
    auto unit = [&](int inIndex) -> const Unit* {
        const std::string id = IdText(G_Res_GetPermObjectID(inIndex));
        for (const Unit& u : all.units)
            if (u.id == id)
                return &u;
        ADD_FAILURE() << "object " << inIndex << " names no unit";
        return nullptr;
    };
    // Each coin object's pickup type must be "coin" and its value must match the listed amount.
    const std::pair<int, int> coins[] = {{kG_Res_PermObjectID_UnitDef_Money_50, 50},
                                         {kG_Res_PermObjectID_UnitDef_Money_10, 10},
                                         {kG_Res_PermObjectID_UnitDef_Money_5, 5},
                                         {kG_Res_PermObjectID_UnitDef_Money_1, 1}};
    for (const auto& [index, value] : coins)
        if (const Unit* u = unit(index)) {
            EXPECT_EQ(u->keys.at("pickup_Type"), "coin") << index;
            EXPECT_EQ(Int(u->keys, "pickup_Value"), value) << index;
        }
    // Every index from the first level notice through the game-over notice must be a unit with
    // non-empty entry notice text.
    for (int i = kG_Res_PermObjectID_UnitDef_Notice_Level_01; i <= kG_Res_PermObjectID_UnitDef_Notice_GameOver; ++i)
        if (const Unit* u = unit(i)) {
            EXPECT_FALSE(u->keys.at("entryNotice").empty()) << "notice " << i;
        }
    for (int i = kG_Res_PermObjectID_UnitDef_RandomBonus_1; i <= kG_Res_PermObjectID_UnitDef_RandomBonus_10; ++i)
        if (const Unit* u = unit(i)) {
            EXPECT_NE(u->keys.at("pickup_Type"), "none") << "drop " << i;
        }
    // Water impact and multiplier objects only need to resolve to a unit; the lambda's own failure
    // is the check.
    for (int i = kG_Res_PermObjectID_UnitDef_MediaImpact_Water_Tiny; i <= kG_Res_PermObjectID_UnitDef_MediaImpact_Water_Large; ++i)
        unit(i);
    for (int i = kG_Res_PermObjectID_UnitDef_Multiplier_X2; i <= kG_Res_PermObjectID_UnitDef_Multiplier_X10; ++i)
        unit(i);
    // Both craft objects must be among the cleanly read craft definitions, matched on the ID that
    // ReadEverything stored.
    for (int i : {kPerm_Object_PlayerDef_Player1, kPerm_Object_PlayerDef_Player2}) {
        const std::string id = IdText(G_Res_GetPermObjectID(i));
        EXPECT_TRUE(std::any_of(all.craft.begin(), all.craft.end(), [&](const auto& c) { return c.at("id") == id; })) << i;
    }
}

namespace {

using Lab = TestLab;

// The dominant colours of a picture: the coarse cells of L*a*b* (inCell wide) holding at least
// inShare of its inCounted samples (those given, and any set aside as no one's colour), each
// taken at its mean.
std::vector<Lab> DominantColours(const std::vector<Lab>& inSamples, size_t inCounted, double inCell, double inShare)
{
    // Cell key to sample count and the summed L*a*b* of its samples.
    std::map<std::tuple<int, int, int>, std::pair<int, Lab>> cells;
    for (const Lab& c : inSamples) {
        // L* is truncated and a*, b* are floored, so negative values get their own cells. With
        // cell 16, a* = -3 lands in cell -1, not cell 0 with a* = 3.
        auto& [count, sum] = cells[{static_cast<int>(c.l / inCell), static_cast<int>(std::floor(c.a / inCell)),
                                    static_cast<int>(std::floor(c.b / inCell))}];
        ++count;
        sum = {sum.l + c.l, sum.a + c.a, sum.b + c.b};
    }
    std::vector<Lab> colours;
    // The threshold is against inCounted, not the number of samples. With 1000 counted and share
    // 0.04, a cell needs 40 samples even if some of the 1000 were set aside.
    for (const auto& [cell, entry] : cells)
        if (entry.first >= inShare * static_cast<double>(inCounted))
            colours.push_back({entry.second.l / entry.first, entry.second.a / entry.first, entry.second.b / entry.first});
    return colours;
}

}  // namespace

// The players' craft are the only things in their colours: no enemy sprite (air, ground, water,
// installations, guardians and their parts, in any state) has a dominant colour close to one of
// the craft's. A dominant colour is a coarse cell of colour space that holds a good share of a
// sprite's covered pixels, taken at its mean; the dark rims and shadows, the white glints and
// the pale grey sheen of metal that every sprite shares are no one's colour.
TEST_F(DefinitionTest, OnlyThePlayersCraftWearTheirColours)
{
    const Everything all = ReadEverything();
    ASSERT_TRUE(all.faults.empty()) << all.faults.front();
    // kShare is 4% of covered pixels per dominant cell, with 16-unit cells. Pixels darker than L*
    // 28, brighter than 95, or above 80 with chroma under 10 are set aside.
    constexpr double kShare = 0.04, kCell = 16.0, kDarkest = 28.0, kBrightest = 95.0, kPale = 80.0, kGrey = 10.0;
    constexpr double kApart = 20.0;
    // Dominant colours of a sprite over up to 64 frames. Only nearly solid pixels count, and
    // set-aside pixels still count toward the total.
    auto dominant = [&](const std::string& inSprite) {
        std::vector<Lab> coloured;
        size_t covered = 0;
        for (const Frame& f : SpriteFrames(inSprite, 64))
            for (size_t i = 0; i < f.rgb.size(); ++i) {
                // Cover 28..32 of 32 keeps pixels that are mostly sprite, so the blended ground
                // barely shifts them.
                if (f.cover[i] < 28)
                    continue;
                ++covered;
                const Lab c = TestToLab(f.rgb[i]);
                // A pixel of L* 85 with a* 3 and b* 4 has chroma 5, so it is pale grey and set
                // aside but still counted.
                if (!(c.l < kDarkest || c.l > kBrightest || (c.l > kPale && std::hypot(c.a, c.b) < kGrey)))
                    coloured.push_back(c);
            }
        return DominantColours(coloured, covered, kCell, kShare);
    };
    std::set<std::string> craftSprites;
    for (const auto& w : all.weapons)
        for (const char* key : {"player1AppearanceFace", "player2AppearanceFace"})
            if (w.at(key) != "none")
                craftSprites.insert(w.at(key));
    // The two craft appearances must be two distinct sprites; weapons sharing a face collapse into
    // one entry.
    ASSERT_EQ(craftSprites.size(), 2u);
    std::vector<std::pair<std::string, Lab>> craft;
    for (const std::string& sprite : craftSprites)
        for (const Lab& c : dominant(sprite))
            craft.emplace_back(sprite, c);
    // At least four craft colours in all, so the comparison has something to check against.
    ASSERT_GE(craft.size(), 4u) << "the craft show their colours";
    std::set<std::string> enemySprites;
    // Enemy sprites are every state face of the five listed families, and Projectiles are left
    // out.
    for (const Unit& u : all.units)
        if (std::set<std::string>{"Air", "Ground", "Water", "Installations", "Guardians"}.count(u.keys.at("familyName")) != 0)
            for (const UnitState& state : u.states)
                if (state.keys.at("stateSpriteFace") != "none")
                    enemySprites.insert(state.keys.at("stateSpriteFace"));
    EXPECT_GE(enemySprites.size(), 40u);
    // The nearest distance found is only printed. The per-pair expectation below is what fails the
    // test.
    double closest = 1e9;
    for (const std::string& sprite : enemySprites)
        for (const Lab& c : dominant(sprite))
            for (const auto& [own, mine] : craft) {
                closest = std::min(closest, TestLabDistance(c, mine));
                // Every enemy dominant colour must stand at least 20 from every craft colour,
                // checked pair by pair.
                EXPECT_GE(TestLabDistance(c, mine), kApart)
                    << sprite << " wears L*a*b* (" << c.l << ", " << c.a << ", " << c.b << ") of " << own << "'s ("
                    << mine.l << ", " << mine.a << ", " << mine.b << ")";
            }
    std::printf("closest enemy colour to a craft colour: %.1f apart (at least %.0f)\n", closest, kApart);
}

// Every enemy shot stands clear of every sector's ground: some colour a shot shows in good
// measure (its hot glow, its white core or its dark rim) lies far, in L*a*b*, from every colour
// that covers a good share of the sector's terrain picture. The table of the nearest such
// distances, shot by sector, is printed.
TEST_F(DefinitionTest, EnemyShotsStandClearOfEverySectorsGround)
{
    const Everything all = ReadEverything();
    ASSERT_TRUE(all.faults.empty()) << all.faults.front();
    // Shots use finer 12-unit cells and need 8% of their covered pixels per colour. The ground
    // needs 3% of its samples.
    constexpr double kApart = 40.0, kCell = 12.0, kShotShare = 0.08, kGroundShare = 0.03;
    std::set<std::string> shots;
    // A shot is a non-player, harmful projectile. Each of its state faces is taken.
    for (const Unit& u : all.units)
        if (u.keys.at("familyName") == "Projectiles" && u.keys.at("playerProjectile") == "FALSE" &&
            u.keys.at("harmlessToPlayers") == "FALSE")
            for (const UnitState& state : u.states)
                if (state.keys.at("stateSpriteFace") != "none")
                    shots.insert(state.keys.at("stateSpriteFace"));
    // At least four shot sprites, so the table has rows.
    ASSERT_GE(shots.size(), 4u);
    std::map<std::string, std::vector<Lab>> shotColours;
    for (const std::string& shot : shots) {
        std::vector<Lab> covered;
        for (const Frame& f : SpriteFrames(shot, 64))
            for (size_t i = 0; i < f.rgb.size(); ++i)
                if (f.cover[i] >= 24)
                    covered.push_back(TestToLab(f.rgb[i]));
        // All covered shot pixels count, glow, core and rim alike. Nothing is set aside, unlike
        // the craft test.
        shotColours[shot] = DominantColours(covered, covered.size(), kCell, kShotShare);
        ASSERT_FALSE(shotColours[shot].empty()) << shot;
    }
    std::printf("nearest terrain colour to a shot's clearest colour, L*a*b* distance (at least %.0f)\n      ", kApart);
    for (int sector = 1; sector <= 12; ++sector)
        std::printf(" %4d", sector);
    std::printf("\n");
    std::map<std::string, std::vector<double>> table;
    for (int sector = 1; sector <= 12; ++sector) {
        char id[8];
        std::snprintf(id, sizeof id, "tv%02d", sector);
        // Each sector's terrain is the group "tv01" through "tv12", loaded as a 16-bit TGA.
        std::unique_ptr<U_PixelBuffer> terrain(U_Image_GetPixelBuffer(G_GameObject_ConvertStringToID(id), 16, kU_Image_Type_TGA));
        ASSERT_TRUE(terrain) << id;
        int width = 0, height = 0;
        terrain->GetDimensions(&width, &height);
        uint8_t* base = nullptr;
        int32_t rowBytes = 0;
        terrain->GetPixelInfo(&base, &rowBytes);
        std::vector<Lab> samples;
        // Every third pixel across and down, about one ninth of the picture.
        for (int y = 0; y < height; y += 3)
            for (int x = 0; x < width; x += 3) {
                const uint16_t p = reinterpret_cast<const uint16_t*>(base + y * rowBytes)[x];
                samples.push_back(TestLabOfPixel16(p));
            }
        // The ground's dominant colours must exist, or no distance could be taken.
        const std::vector<Lab> ground = DominantColours(samples, samples.size(), kCell, kGroundShare);
        ASSERT_FALSE(ground.empty()) << id;
        for (const auto& [shot, colours] : shotColours) {
            // A shot passes if any one of its colours is far from all ground colours. For example,
            // colours whose nearest ground lies at 15 and 52 give 52, which passes 40.
            double clearest = 0.0;
            for (const Lab& c : colours) {
                double nearest = 1e9;
                for (const Lab& g : ground)
                    nearest = std::min(nearest, TestLabDistance(c, g));
                clearest = std::max(clearest, nearest);
            }
            table[shot].push_back(clearest);
            EXPECT_GE(clearest, kApart) << "shot " << shot << " on sector " << sector;
        }
    }
    // One row per shot with twelve columns, in sector order, matching the header printed above.
    for (const auto& [shot, row] : table) {
        std::printf("%-6s", shot.c_str());
        for (double d : row)
            std::printf(" %4.0f", d);
        std::printf("\n");
    }
}

// With CORVANE_CONTACT_SHEET naming a file, writes a picture of every unit (the frames of each
// look its states take, then the unit with the parts it mounts in place, if any) with its
// explosion beside it, one unit a row, as a 24-bit TGA; CORVANE_CONTACT_FAMILY keeps one family.
TEST_F(DefinitionTest, ContactSheet)
{
    // Without a file named, the test is skipped before any data is read.
    const char* path = std::getenv("CORVANE_CONTACT_SHEET");
    if (path == nullptr || *path == 0)
        GTEST_SKIP() << "CORVANE_CONTACT_SHEET names no file";
    const Everything all = ReadEverything();
    auto frames = [](const std::string& inID, int inLimit) { return SpriteFrames(inID, inLimit); };
    const char* family = std::getenv("CORVANE_CONTACT_FAMILY");
    auto unitOf = [&](const std::string& inID) -> const Unit* {
        for (const Unit& u : all.units)
            if (u.id == inID)
                return &u;
        return nullptr;
    };
    std::vector<std::vector<Frame>> rows;
    for (const Unit& u : all.units) {
        // An unset or empty family variable keeps every unit.
        if (family != nullptr && *family != 0 && u.keys.at("familyName") != family)
            continue;
        // The frames of every look its states take, in state order.
        std::vector<Frame> row;
        // Each distinct sprite face of the unit is shown once, with up to 16 frames, so states
        // that share a look add nothing.
        std::set<std::string> shown;
        for (const UnitState& state : u.states)
            if (shown.insert(state.keys.at("stateSpriteFace")).second)
                for (Frame& f : frames(state.keys.at("stateSpriteFace"), 16))
                    row.push_back(f);
        // Assembled: the parts it mounts (children held at their offsets), facing down, over
        // its first frame.
        std::vector<Frame> whole = frames(u.states[0].keys.at("stateSpriteFace"), 1);
        // whole holds only the first frame of the first state. Mounted parts are painted into it
        // in place.
        bool mounted = false;
        for (const UnitState& state : u.states)
            for (const auto& set : state.spawnSets) {
                // A spawn set counts as a mount only if its unit exists and that unit's first
                // state both locks to the owner's location and is destroyed with the owner.
                const Unit* part = unitOf(set.at("stateSpawnSetSpawn"));
                if (whole.empty() || part == nullptr || !Bool(part->states[0].keys, "stateLockToOwnerLoc") ||
                    !Bool(part->states[0].keys, "canBeDestroyedOnOwnerDestruction"))
                    continue;
                const int directions = Int(part->states[0].keys, "stateNumDirections");
                const std::vector<Frame> looks = frames(part->states[0].keys.at("stateSpriteFace"), directions);
                if (looks.empty())
                    continue;
                // With several directions, the middle frame is taken. For example, 16 looks give
                // index 8. A single direction uses frame 0.
                const Frame& p = looks[directions > 1 ? looks.size() / 2 : 0];
                Frame& w = whole[0];
                // The part is centred on the owner's centre plus the spawn offset. For example,
                // owner width 64, X offset -10 and part width 16 give left = 32 - 10 - 8 = 14.
                const int left = w.w / 2 + Int(set, "stateSpawnSetXOffset") - p.w / 2;
                const int top = w.h / 2 + Int(set, "stateSpawnSetYOffset") - p.h / 2;
                for (int y = 0; y < p.h; ++y)
                    for (int x = 0; x < p.w; ++x) {
                        const int wx = left + x, wy = top + y;
                        const size_t i = static_cast<size_t>(y) * p.w + x;
                        // Pixels outside the owner's frame, and part pixels that are mostly ground
                        // (cover under 16), are skipped.
                        if (wx < 0 || wy < 0 || wx >= w.w || wy >= w.h || p.cover[i] < 16)
                            continue;
                        w.rgb[static_cast<size_t>(wy) * w.w + wx] = p.rgb[i];
                    }
                mounted = true;
            }
        // The assembled frame is added only when at least one part was painted, since otherwise it
        // repeats the first frame.
        if (mounted)
            row.push_back(whole[0]);
        // The explosion is the unit named by destructSpawn, shown with up to 6 frames of its first
        // state.
        for (const Unit& blast : all.units)
            if (blast.id == u.keys.at("destructSpawn"))
                for (Frame& f : frames(blast.states[0].keys.at("stateSpriteFace"), 6))
                    row.push_back(f);
        if (!row.empty())
            rows.push_back(row);
    }
    // Each row is 4 pixels plus each frame's width and 4 more. The sheet is the widest row by the
    // sum of each row's tallest frame plus 4.
    int width = 0, height = 0;
    for (const auto& row : rows) {
        int w = 4, h = 0;
        for (const Frame& f : row) {
            w += f.w + 4;
            h = std::max(h, f.h);
        }
        width = std::max(width, w);
        height += h + 4;
    }
    // Starts filled with the dark background 0x101418, which shows in gaps and beside short
    // frames.
    std::vector<uint32_t> sheet(static_cast<size_t>(width) * height, 0x101418);
    int top = 0;
    for (const auto& row : rows) {
        int left = 4, h = 0;
        for (const Frame& f : row) {
            // Frames sit 2 pixels below their row's top, inside the 4-pixel row gap.
            for (int y = 0; y < f.h; ++y)
                for (int x = 0; x < f.w; ++x)
                    sheet[static_cast<size_t>(top + 2 + y) * width + left + x] = f.rgb[static_cast<size_t>(y) * f.w + x];
            left += f.w + 4;
            h = std::max(h, f.h);
        }
        top += h + 4;
    }
    std::ofstream out(path, std::ios::binary);
    // Standard TGA header: image type 2 (uncompressed true colour), little-endian width and height
    // at bytes 12–15, 24 bits per pixel, and descriptor 0x20 for a top-left origin, so rows are
    // written top down.
    const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                                static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8), 24, 0x20};
    out.write(reinterpret_cast<const char*>(header), sizeof(header));
    for (uint32_t p : sheet) {
        // TGA stores each pixel as blue, green, red, so the packed 0xRRGGBB value is written low
        // byte first.
        const char bgr[3] = {static_cast<char>(p & 0xFF), static_cast<char>((p >> 8) & 0xFF), static_cast<char>(p >> 16)};
        out.write(bgr, 3);
    }
    EXPECT_TRUE(out.good());
}

// The game's own registries over the data: every unit, weapon and craft definition loads, and
// every sprite group and sound they name loads through the sprite engine and the sound module,
// with nothing reported missing, cleared or wrong.
class RegistryTest : public ContentTest {
protected:
    // Registry tests run with a window and app, and their report boxes go to the log file that
    // Log() reads.
    TestStart Start() const override { return {.boxes = &kTestBoxes_ToFile, .window = true, .app = true}; }
    void StartMore() override
    {
        G_Res_LoadPermData();   // the display takes its buffer sizes from the permanent numbers
        gDisplay.Init(640, 480, 16, false);
        U_Sprite_Init(kU_Display_Buffer_Front, kU_Display_Buffer_Background);
        // The virtual audio device lets the sound module start and load without real hardware.
        Kit_Audio_UseDevice(Kit_AudioDevice::kVirtual);
        U_Music_Init(1);
        U_Sound_Init(8);
    }
    void StopMore() override
    {
        // Teardown runs in reverse: the definitions first, then the loaded sprites and sounds,
        // then the modules that held them, and the display last.
        G_PlayerDef_ShutDown();
        G_WepDef_ShutDown();
        G_UnitDef_ShutDown();
        G_Res_UnloadAll(kG_Res_Type_Sprite);
        G_Res_UnloadAll(kG_Res_Type_Sound);
        U_Sound_ShutDown();
        U_Music_ShutDown();
        // The device choice is put back so later tests start from the automatic device.
        Kit_Audio_UseDevice(Kit_AudioDevice::kAutomatic);
        U_Sprite_ShutDown();
        gDisplay.ShutDown();
    }
};

TEST_F(RegistryTest, EveryDefinitionAndWhatItNamesLoadsWithoutAReport)
{
    // Sounds named by the definitions can only be checked to load if the sound module started.
    ASSERT_TRUE(U_Sound_IsAvailable());
    G_UnitDef_Init();
    G_WepDef_Init();
    G_PlayerDef_Init();
    int units = 0;
    // The master list is walked until an index returns null, so units ends as the number of
    // definitions.
    while (G_UnitDef* unit = G_UnitDef_MasterList_GetRefPtrForIndex(units)) {
        G_UnitDef_LoadResourcesForUnit(unit);
        ++units;
    }
    EXPECT_GE(units, 30);
    // Weapon resources are loaded for every level 1..12, covering weapons at any level range.
    for (int level = 1; level <= 12; ++level)
        G_WepDef_LoadResourcesForLevel(level);
    // The registries really loaded what the units name.
    const G_UnitDef* first = G_UnitDef_MasterList_GetRefPtrForIndex(0);
    // A loaded first sprite shows the loads took effect, rather than only leaving no report.
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(U_Sprite_IsLoaded(first->fileData.states[0].animation.faceID));
    // Each permanent craft ID must be found in the craft master list before its resources load.
    for (int i : {kPerm_Object_PlayerDef_Player1, kPerm_Object_PlayerDef_Player2}) {
        const int index = G_PlayerDef_MasterList_GetIndexForID(G_Res_GetPermObjectID(i));
        ASSERT_NE(index, kG_PlayerDef_NoPlayerNumber) << "object " << i;
        G_PlayerDef_LoadResourcesForDef(G_PlayerDef_MasterList_GetRefPtrForIndex(index));
    }
    const std::string log = Log();
    // The logged unit count must equal the count walked above, line and indentation exactly as
    // shown.
    EXPECT_NE(log.find("    Units Loaded:  " + std::to_string(units) + "\n"), std::string::npos) << log;
    EXPECT_NE(log.find("    Player Definitions Loaded:  2\n"), std::string::npos) << log;
    // Any of these words anywhere in the log fails the test, with the whole log shown.
    for (const char* report : {"MISSING", "FYI", "NOTE", "ERROR", "FILE:", "FAILURE", "INVALID", "Could not"})
        EXPECT_EQ(log.find(report), std::string::npos) << report << " in\n" << log;
}

// A craft destroyed while one of its weapons charges takes the charging unit with it: none is
// left behind on the screen.
TEST_F(RegistryTest, TheChargeOfADestroyedCraftGoesWithIt)
{
    G_UnitDef_Init();
    G_WepDef_Init();
    G_PlayerDef_Init();
    U_Math_Init();
    G_EG_Init();
    G_Game_Test_SetLevelNumber(1);
    // The input feed is a lambda without captures, so the fire buttons it reports are static flags
    // the test flips.
    static bool sFireAir, sFireGround;
    // Player 0 reports only the ground and air fire fields, from the two flags. Player 1 gives no
    // input.
    G_Input_Test_SetFeed([](int, G_Input_PlayerInputs outInputs[kG_Game_NumPlayers]) {
        outInputs[0] = {false, false, false, false, sFireGround, sFireAir, false};
        outInputs[1] = {};
    });
    int charged = 0;
    for (int n = 0; G_WepDef* weapon = G_WepDef_MasterList_GetRefPtrForIndex(n); ++n) {
        for (const bool ground : {false, true}) {
            const G_WepDef_Powerup& powerup = ground ? weapon->powerup_Ground : weapon->powerup_Air;
            // Only weapons that do not auto-repeat, have an activation unit on this side, and
            // whose type matches this side are tried.
            if (powerup.ActivationSpawn == kG_GameObject_ID_None || weapon->autoRepeat != false ||
                weapon->type != (ground ? kG_WepDef_Type_AirToGround : kG_WepDef_Type_AirToAir))
                continue;
            SCOPED_TRACE(::testing::Message() << weapon->name << (ground ? " (ground)" : " (air)"));
            // Counts live entities of the power-up's activation unit across all entity groups. The
            // callback returns true on each entity.
            auto glows = [&] {
                int count = 0;
                G_EG_Priv_ForEachEntity([&](G_EG_Group*, G_Entity* e) {
                    count += e->fUnit->unitID == powerup.ActivationSpawn;
                    return true;
                });
                return count;
            };
            // Each weapon pass starts from empty entity groups, the same random seed and released
            // buttons, so passes do not affect one another.
            G_EG_ResetAtLevelStart(nullptr);
            U_Utils_RandomSeed(5);
            sFireAir = sFireGround = false;
            G_Player players[kG_Game_NumPlayers];
            // A fresh one-player craft for each pass, set up for a new game and the level start,
            // then given the weapon under test.
            players[0].SetUpAtNewGameStart(kG_Game_PlayerNum_0, kG_Game_Type_OnePlayer, 0, 1);
            players[0].ResetAtLevelStart(static_cast<long>(G_GameObject_ConvertStringToID("lev1")), 0);
            G_Player_RegisterWithEntities(&players[0], &players[1]);
            players[0].Weapons().ChangeWeapon(weapon->type, weapon);
            int t = 1;
            // One game frame: set the time, cache input, run the player, then the entities, and
            // advance t by one.
            auto frame = [&] {
                G_Game_Test_SetGameTime(t);
                G_Input_CachePlayerInputs();
                players[0].Process(true, false, t, nullptr, kG_Game_Mode_Live, false);
                G_EG_Process(t);
                ++t;
            };
            // The craft has entry states before it is active; up to 1000 frames are allowed to
            // reach the active state.
            while (!players[0].IsState(kG_Player_State_Active) && t < 1000)
                frame();
            ASSERT_TRUE(players[0].IsState(kG_Player_State_Active));
            (ground ? sFireGround : sFireAir) = true;
            // Holding fire for the activation time plus five frames must leave exactly one
            // charging unit.
            for (int i = 0; i < powerup.TimeUntilActivation + 5; ++i)
                frame();
            ASSERT_EQ(glows(), 1) << "the weapon charges";
            ++charged;
            // Destroy, then one frame. The charge must already be gone, and must stay gone for 20
            // more frames.
            players[0].Destroy(t);
            frame();
            EXPECT_EQ(glows(), 0) << "the charge is gone with the craft";
            for (int i = 0; i < 20; ++i)
                frame();
            EXPECT_EQ(glows(), 0);
            // The player array goes out of scope after each pass, so it is unregistered from the
            // entities first.
            G_Player_RegisterWithEntities(nullptr, nullptr);
        }
    }
    G_Input_Test_SetFeed(nullptr);
    EXPECT_GE(charged, 2) << "an air and a ground weapon charge";
    G_EG_ShutDown();
    U_Math_ShutDown();
}

// Two craft of the generated content fly, fire both weapons, charge and switch their air
// weapons for a while over the real entity groups, without a report.
TEST_F(RegistryTest, CraftFlyAndFireOnTheGeneratedContent)
{
    G_UnitDef_Init();
    G_WepDef_Init();
    G_PlayerDef_Init();
    U_Math_Init();
    G_EG_Init();
    G_EG_ResetAtLevelStart(nullptr);
    G_Game_Test_SetLevelNumber(1);
    G_Game_Test_SetGameTime(0);
    U_Utils_RandomSeed(5);
    {
        // The players live in this block, so they are gone before G_EG_ShutDown runs below.
        G_Player players[kG_Game_NumPlayers];
        for (int p = 0; p < kG_Game_NumPlayers; ++p) {
            players[p].SetUpAtNewGameStart(static_cast<G_Game_PlayerNum>(p), kG_Game_Type_TwoPlayer, 0, 1);
            players[p].ResetAtLevelStart(static_cast<long>(G_GameObject_ConvertStringToID("lev1")), 0);
        }
        G_Player_RegisterWithEntities(&players[0], &players[1]);
        // Inputs repeat every 90 frames. Each player presses a different pattern of fields, so
        // across 400 frames both move, fire and press the remaining fields.
        G_Input_Test_SetFeed([](int inFrame, G_Input_PlayerInputs outInputs[kG_Game_NumPlayers]) {
            const int f = inFrame % 90;
            outInputs[0] = {f < 20, f >= 40, false, f < 40, f % 10 < 5, f < 70, f == 80};
            outInputs[1] = {false, f < 45, f >= 45, f >= 45, f % 20 < 2, f % 4 < 2, false};
        });
        int mostEntities = 0;
        // Each frame processes players, then entities, then builds every draw list, as a running
        // game would.
        for (int t = 1; t <= 400; ++t) {
            G_Game_Test_SetGameTime(t);
            G_Input_CachePlayerInputs();
            for (G_Player& player : players)
                player.Process(true, false, t, nullptr, kG_Game_Mode_Live, false);
            G_EG_Process(t);
            for (G_Player& player : players)
                player.BuildDrawList();
            G_EG_BuildDrawList();
            // Largest number of active entities seen in any frame. It must rise above zero at some
            // point.
            mostEntities = std::max(mostEntities, G_EG_GetNumActive());
        }
        // The feed and registration are cleared before the players are destroyed at the end of the
        // block.
        G_Input_Test_SetFeed(nullptr);
        G_Player_RegisterWithEntities(nullptr, nullptr);
        for (const G_Player& player : players)
            EXPECT_TRUE(player.IsState(kG_Player_State_Active));
        EXPECT_GT(mostEntities, 0) << "the shots are entities";
    }
    G_EG_ShutDown();
    U_Math_ShutDown();
    const std::string log = Log();
    // The same report words as the registry load test, plus "INCORRECT". FYI and NOTE are not
    // checked in this run.
    for (const char* report : {"MISSING", "ERROR", "FILE:", "FAILURE", "INVALID", "Could not", "INCORRECT"})
        EXPECT_EQ(log.find(report), std::string::npos) << report << " in\n" << log;
}
