// Unit, weapon and player definitions: every key of hand-written texts read plain and
// scrambled, the fix-ups and reports made while reading, the fatal reports, the unit registry's
// families and per-level resource loading, and the weapon look-ups.
#include "DefinitionFixtures.h"
#include "G_PlayerDefinitions.h"
#include "G_Res.h"
#include "G_UnitDef.h"
#include "G_UnitDefinitions.h"
#include "G_WeaponDefinitions.h"
#include "TestEngine.h"
#include "TestPermData.h"
#include "U_Pak.h"
#include "U_Pixel16.h"
#include "U_Token.h"
#include "../sound/SoundTestSupport.h"
#include "U_Music.h"
#include "U_Sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {
// Takes a literal of exactly four characters plus its terminator, so a longer or shorter ID fails
// to compile rather than being cut or padded; the text is handed to G_GameObject_MakeID unchanged.
G_GameObject_ID ID(const char (&inText)[5]) { return G_GameObject_MakeID(inText); }

// Builds expected colours with the same HTML-to-16-bit conversion, so the checks never hard-code
// 16-bit values. The pixel starts at 0, and that 0 is returned if the conversion writes nothing.
uint16_t Pixel(const char* inHTML)
{
    U_Pixel16 pixel = 0;
    U_Pixel16_HTMLStringToPixel16(inHTML, &pixel);
    return pixel;
}

// Sprite loader installed in SetUp: it ignores both arguments and reports every load as done, so
// sprite groups count as loaded without a sprite engine and G_Res_IsLoaded checks later see them;
// the matching unload does nothing.
bool FakeSpriteLoad(G_GameObject_ID, G_Res_Useage) { return true; }
void FakeSpriteUnload(G_GameObject_ID) {}

// Uses non-fatal checks on all six fields of one sound record, so one call reports every differing
// field; pitches are compared as floats with tolerance and the rest exactly.
void ExpectSound(const U_Sound_Settings& inSound, G_GameObject_ID inID, int inMin, int inMax, int inPriority,
                 float inMinPitch, float inMaxPitch)
{
    EXPECT_EQ(inSound.soundID, inID);
    EXPECT_EQ(inSound.minVolume, inMin);
    EXPECT_EQ(inSound.maxVolume, inMax);
    EXPECT_EQ(inSound.priority, inPriority);
    EXPECT_FLOAT_EQ(inSound.minPitch, inMinPitch);
    EXPECT_FLOAT_EQ(inSound.maxPitch, inMaxPitch);
}
}  // namespace

// The permanent data and the interface strings in the index, sprite groups that load without
// a sprite engine, and the definitions a test writes as local tags.
class Definitions : public TestEngineFixture {
protected:
    // The order matters: the engine is started first, then the tags are written, the fake sprite
    // loader is set, and the tag index is built last so it sees every tag written here.
    void SetUp() override
    {
        // Starts the engine with the boxes going to a file and an empty permanent-data map.
        StartEngine({.boxes = &kTestBoxes_ToFile, .permData = std::map<int, float>{}});
        std::string lines;
        for (int i = 0; i < 17; ++i)
            lines += "Line " + std::to_string(i) + "\r";
        TestWriteLocalTag("stli", "Interface[inte].txt", lines, true);
        // These are the sprite groups the unit, weapon and player texts name. The body is only the
        // GIF signature, which FakeSpriteLoad never reads; the tags give these IDs an entry in the
        // index, so references to them are not reported missing the way "gone" is in
        // UnitFixUpsWhileReading.
        for (const char* sprite : {"sp31", "sp11", "sp06", "sp12", "sp20", "sp22", "sp02", "sp04", "sp08"})
            TestWriteLocalTag("im08", std::string("Sprite[") + sprite + "].gif", "GIF89a", false);
        // Set before the index is built, so any sprite load made while definitions are read goes
        // through the fake loader.
        G_Res_SetLoader(kG_Res_Type_Sprite, FakeSpriteLoad, FakeSpriteUnload);
        U_Pak_BuildTagIndex(false, false);
    }
    // Shuts down the player, weapon and unit registries before the engine stops, then clears the
    // sprite loader so the fake is not left installed for the next test.
    void TearDown() override
    {
        G_PlayerDef_ShutDown();
        G_WepDef_ShutDown();
        G_UnitDef_ShutDown();
        StopEngine();
        G_Res_SetLoader(kG_Res_Type_Sprite, nullptr, nullptr);
    }

    // The index is rebuilt after every write, so each definition is visible to the next load or
    // build without a separate call.
    void Write(const char* inType, const std::string& inName, const std::string& inText, bool inScramble = false)
    {
        TestWriteLocalTag(inType, inName, inText, inScramble);
        U_Pak_BuildTagIndex(false, false);
    }

    // Reads a text straight into a unit with reports off, as a partial text allows.
    static void Parse(const std::string& inText, G_UnitDef& outUnit)
    {
        // Zeroing first leaves the spawn-set pointers null before SetToDefaults runs, so that
        // call, which also frees spawn sets, has nothing stale to free.
        std::memset(&outUnit, 0, sizeof(outUnit));
        G_UnitDef_SetToDefaults(&outUnit);
        // ParseFile takes a mutable char buffer, so the text is copied and given its terminating
        // zero.
        std::vector<char> text(inText.begin(), inText.end());
        text.push_back(0);
        // With no file name given, reports carry an empty file name, as the missing-sprite case
        // shows with Unit File:  "".
        U_Token_SetUpForParsing(nullptr, false);
        // Every unit read through Parse gets the ID "test".
        G_UnitDef_Priv_ParseFile(ID("test"), text.data(), &outUnit);
    }
};

namespace {
// Checks a record read from TestUnitText() with one state against every value that text holds;
// each key has its own number, which is why the expected values climb from 4 upward through the
// record.
void ExpectGunboat(const G_UnitDef& inUnit)
{
    const G_UnitDef_FileData& f = inUnit.fileData;
    // The integrity word must be set on a record that was read.
    EXPECT_EQ(inUnit.integrity, kU_Utils_IntegrityWord);
    EXPECT_EQ(inUnit.unitType, kG_UnitDef_Type_Ground);
    EXPECT_EQ(f.numStatesUsed, 1);
    EXPECT_STREQ(f.name, "Gunboat");
    EXPECT_STREQ(f.familyName, "Navy");
    EXPECT_STREQ(f.description, "A boat with a gun");
    EXPECT_EQ(f.numInGroupMin, 4);
    EXPECT_EQ(f.numInGroupMax, 5);
    EXPECT_EQ(f.groupDelayMin, 6);
    EXPECT_EQ(f.groupDelayMax, 7);
    EXPECT_EQ(f.appearsPercent, 8);
    // Twenty-two flags in the order the text gives them; the text alternates them so that index 0
    // is true, 1 false, 2 true, and so on, which the loop below checks with i % 2 == 0.
    const bool flags[] = {f.deleteExistingEntitiesOfThisTypeOwnedByPlayer, f.doNotSpawnIfTypeAlreadyExists,
                          f.harmlessToPlayers, f.playerProjectile, f.canBeHitByPlayerProjectile, f.terrainEffect,
                          f.constrainInGameArea, f.castsShadows, f.adjustShadowLocForScaling, f.randomiseInitialLoc,
                          f.adjustInitialLocForOwnerScale, f.initiallyHuntsClosestPlayer, f.hittableWhenInvisible,
                          f.initialHeadingSetInEditor, f.fleesNorthOnNoActivePlayers, f.fleesSouthOnNoActivePlayers,
                          f.collidesWithGroundObstacles, f.canBeSpawnedOnlyWhenPlayersActive,
                          f.usePreviewAppearanceInPlacementEditor, f.allowStationaryOptionInPlacementEditor,
                          f.includeInAirAccuracyCount, f.includeInGroundAccuracyCount};
    for (size_t i = 0; i < std::size(flags); ++i)
        EXPECT_EQ(flags[i], i % 2 == 0) << "flag " << i;
    EXPECT_EQ(f.coreIDs[kG_UnitDef_CoreID_PreviewSprite], ID("sp31"));
    EXPECT_EQ(f.editorPreviewSpriteFrame, 32);
    // Pickup type "coin" and spawn "u034" are read as four-letter IDs like every other ID key.
    EXPECT_EQ(f.pickup_Type, ID("coin"));
    EXPECT_EQ(f.pickup_MultiplierSpawn, ID("u034"));
    EXPECT_EQ(f.pickup_Value, 35);
    const G_UnitDef_Destruction& d = f.destruction;
    EXPECT_EQ(d.destructSpawn, ID("u036"));
    ExpectSound(d.sound, ID("s037"), 38, 39, 40, 0.41f, 1.42f);
    EXPECT_EQ(d.destructParticle, ID("p043"));
    EXPECT_EQ(d.destructParticleColor, Pixel("FF0000"));
    EXPECT_STREQ(d.destructNotice, "Sunk!");
    EXPECT_EQ(d.destructNumCoinsToRelease, 46);
    EXPECT_EQ(d.destructCoin, ID("u047"));
    EXPECT_EQ(d.destructCoinOnGroupKill, ID("u048"));
    EXPECT_TRUE(d.destructDestroyChildren);
    EXPECT_TRUE(d.destructDeleteChildren);
    EXPECT_FALSE(d.destructDrawToTerrain);
    EXPECT_TRUE(d.destructReleaseRandomBonus);
    EXPECT_FALSE(d.destructCreateObstacle);
    // The maximum 54.5 is above the base 5.5, so the shield fix-up that raises the maximum to the
    // base leaves these as written.
    EXPECT_FLOAT_EQ(f.shields_MaxAmount, 54.5f);
    EXPECT_FLOAT_EQ(f.shields_LevelIncrement, 55.5f);
    EXPECT_FLOAT_EQ(f.shields_BaseAmount, 5.5f);
    EXPECT_EQ(d.score, 57);
    EXPECT_FLOAT_EQ(f.damage, 58.5f);
    EXPECT_EQ(f.initialVisibilityPercent, 59);
    EXPECT_EQ(f.initialScalePercent, 60);
    EXPECT_EQ(f.initialScalePercentTolerance, 61);
    EXPECT_EQ(f.coreIDs[kG_UnitDef_CoreID_DrawLayer], ID("l062"));
    EXPECT_STREQ(f.entryNotice, "Incoming");
    EXPECT_EQ(f.entryNoticeDelay, 64);
    EXPECT_TRUE(f.displayNoticeOnceOnly);
    ExpectSound(f.entryNoticeSound, ID("s066"), 67, 68, 69, 0.70f, 1.71f);
    EXPECT_EQ(f.coreIDs[kG_UnitDef_CoreID_HitParticles], ID("p072"));
    EXPECT_TRUE(f.hitParticleDoCircularBurst);
    EXPECT_EQ(f.hitParticlesColor, Pixel("00FF00"));
    ExpectSound(f.shieldSound, ID("s075"), 76, 77, 78, 0.79f, 1.80f);
    ExpectSound(f.unshieldedSound, ID("s081"), 82, 83, 84, 0.85f, 1.86f);
    EXPECT_EQ(f.coreIDs[kG_UnitDef_CoreID_DeletionSpawn], ID("u087"));
    // Negative minimum offsets show signed floats are read with their sign.
    EXPECT_FLOAT_EQ(f.xOffsetMin, -88.5f);
    EXPECT_FLOAT_EQ(f.xOffsetMax, 89.5f);
    EXPECT_FLOAT_EQ(f.yOffsetMin, -90.5f);
    EXPECT_FLOAT_EQ(f.yOffsetMax, 91.5f);
    EXPECT_EQ(f.initialHeading, 92);
    EXPECT_EQ(f.initialHeadingTolerance, 93);
    EXPECT_TRUE(f.useOwnerHeading);
    // The speed range runs upward here, 9.5 to 96.5; FloatRangesMayRunDownward covers the reverse.
    EXPECT_FLOAT_EQ(f.initialSpeedMin, 9.5f);
    EXPECT_FLOAT_EQ(f.initialSpeedMax, 96.5f);
    EXPECT_TRUE(f.doBurst);
    EXPECT_FALSE(f.doImplode);
    EXPECT_TRUE(f.isGroundBased);
    EXPECT_FALSE(f.doDeathSpawnOnAnyMedia);
    EXPECT_EQ(f.coreIDs[kG_UnitDef_CoreID_MediaImpactSize], ID("m101"));
    // Core-ID slots from index 5 to the end are expected to stay empty, since the text fills only
    // the named slots above.
    for (int i = 5; i < kG_UnitDef_NumCoreIDs; ++i)
        EXPECT_EQ(f.coreIDs[i], kG_GameObject_ID_None);

    // The single state's values continue the numbering from 202 upward.
    const G_UnitDef_FileData_State& s = f.states[0];
    EXPECT_STREQ(s.stateName, "Cruise");
    EXPECT_FLOAT_EQ(s.stateOnRange, 202.5f);
    EXPECT_STREQ(s.stateOnRangeChangeTo, "Attack");
    EXPECT_STREQ(s.stateOnHitChangeTo, "Hurt");
    EXPECT_EQ(s.stateOnHitChangeStateDelay, 205);
    EXPECT_EQ(s.stateOnTimerMin, 206);
    EXPECT_EQ(s.stateOnTimerMax, 207);
    EXPECT_STREQ(s.stateOnTimerChangeTo, "Timed");
    EXPECT_EQ(s.stateOnCounter, 209);
    EXPECT_STREQ(s.stateOnCounterChangeTo, "Counted");
    EXPECT_EQ(s.animation.faceID, ID("sp11"));
    EXPECT_EQ(s.animation.stateSpriteFrameMin, 212);
    EXPECT_EQ(s.animation.stateSpriteFrameMax, 213);
    EXPECT_TRUE(s.stateUseParentDirection);
    EXPECT_EQ(s.stateRequiredVisibilityPercent, 215);
    EXPECT_EQ(s.stateVisibilityDeltaPercent, 216);
    EXPECT_EQ(s.stateRequiredScalePercent, 217);
    EXPECT_EQ(s.stateScaleDeltaPercent, 218);
    EXPECT_EQ(s.stateTintPercent, 219);
    EXPECT_EQ(s.stateTintDeltaPercent, 220);
    EXPECT_EQ(s.stateTintColor, Pixel("0000FF"));
    EXPECT_TRUE(s.stateDoColorise);
    EXPECT_EQ(s.animation.numDirections, 223);
    EXPECT_EQ(s.animation.framesPerDirection, 224);
    EXPECT_EQ(s.animation.stateFrameDelay, 225);
    EXPECT_EQ(s.animation.stateFrameDelta, 226);
    EXPECT_TRUE(s.animation.stateDoAnimateBackwards);
    EXPECT_FALSE(s.animation.stateDoLoopAnimation);
    EXPECT_TRUE(s.animation.stateContinuousFrameRandomisation);
    EXPECT_FALSE(s.animation.stateDoRotateToTarget);
    EXPECT_FLOAT_EQ(s.stateMaxSpeed, 231.5f);
    EXPECT_FLOAT_EQ(s.stateDelta, 232.5f);
    EXPECT_FLOAT_EQ(s.stateHoldMaxSpeed, 233.5f);
    EXPECT_FLOAT_EQ(s.stateHoldDelta, 234.5f);
    // The flee target "nora" is an ID, not a unit that must exist; nothing checks it against the
    // index.
    EXPECT_EQ(s.stateFlee, ID("nora"));
    EXPECT_FLOAT_EQ(s.stateFleeSpeed, 236.5f);
    EXPECT_FLOAT_EQ(s.stateFleeDelta, 237.5f);
    // The state sound's pitches are 0.42 and 2.43, distinct from the destruction and notice
    // sounds.
    ExpectSound(s.sound.soundSettings, ID("s238"), 239, 240, 241, 0.42f, 2.43f);
    EXPECT_EQ(s.sound.stateSoundLoopDelay, 244);
    EXPECT_EQ(s.sound.stateSoundMaxNumToPlay, 245);
    EXPECT_TRUE(s.sound.stateSoundLoop);
    EXPECT_FALSE(s.sound.stateSoundAllowOnlyOneInstance);
    EXPECT_TRUE(s.sound.stateSoundRepeatOnStateChange);
    // Nine owner flags alternating the other way from the file flags: index 0 false, 1 true, so
    // the check is i % 2 == 1.
    const bool owner[] = {s.invulnerableUntilAllChildrenDestroyed, s.invulnerableUntilOwnerDestroyed,
                          s.useOwnersVisibility, s.useOwnersScale, s.canBeDestroyedOnOwnerDestruction,
                          s.canBeDeletedOnOwnerDeletion, s.passHitsToOwner, s.visuallyReflectOwnerHits,
                          s.destroyOwnerOnDestruction};
    for (size_t i = 0; i < std::size(owner); ++i)
        EXPECT_EQ(owner[i], i % 2 == 1) << "owner flag " << i;
    EXPECT_EQ(s.collision_Spawn, ID("u258"));
    EXPECT_TRUE(s.collision_RepeatSpawns);
    EXPECT_EQ(s.collision_SpawnDelay, 260);
    // ASSERT stops this helper before the list is dereferenced when no list was made or it holds
    // other than one set.
    ASSERT_NE(s.spawnSetListPtr, nullptr);
    ASSERT_EQ(s.spawnSetListPtr->GetNumLinks(), 1);
    // The list stores untyped objects; each link of a unit state is a G_UnitDef_SpawnSet.
    const auto& set = *static_cast<G_UnitDef_SpawnSet*>(s.spawnSetListPtr->GetNthLinkObject(0));
    EXPECT_STREQ(set.stateSpawnSetName, "Guns");
    EXPECT_EQ(set.stateSpawnSetSpawn, ID("u302"));
    EXPECT_EQ(set.stateSpawnSetXOffset, 303);
    EXPECT_EQ(set.stateSpawnSetYOffset, 304);
    EXPECT_TRUE(set.stateSpawnSetAdjustOffsetForUnitRotation);
    EXPECT_FALSE(set.stateSpawnSet_AbsoluteCoordinates);
    EXPECT_EQ(set.stateSpawnSetRateMin, 307);
    EXPECT_EQ(set.stateSpawnSetRateMax, 308);
    EXPECT_EQ(set.stateSpawnSetNumInVolleyMin, 309);
    EXPECT_EQ(set.stateSpawnSetNumInVolleyMax, 310);
    EXPECT_EQ(set.stateSpawnSetDelayBetweenEntitiesMin, 311);
    EXPECT_EQ(set.stateSpawnSetDelayBetweenEntitiesMax, 312);
    EXPECT_TRUE(set.stateSpawnSetRepeatSpawns);
    EXPECT_FALSE(set.stateSpawnSetDontSpawnOffscreen);
    EXPECT_TRUE(set.stateSpawnSetPauseAnyRotationWhileSpawning);
    EXPECT_EQ(set.stateSpawnSetTimeToPauseRotationAfterSpawning, 316);
    EXPECT_FALSE(set.stateSpawnSetSpawnIfFleeing);
    EXPECT_TRUE(set.stateSpawnSet_StationaryOption);
    EXPECT_FALSE(set.stateSpawnSet_TerrainEffectsOption);
    EXPECT_TRUE(set.stateSpawnSetSetHeading);
    EXPECT_EQ(set.stateSpawnSetHeadingDegrees, 321);
    EXPECT_TRUE(s.state_MotionBlur_Required);
    EXPECT_FALSE(s.state_MotionBlur_AllowGlowDrawing);
    EXPECT_EQ(s.state_MotionBlur_MinTimeBetweenBlurs, 264);
    EXPECT_EQ(s.state_MotionBlur_MaxTimeBetweenBlurs, 265);
    EXPECT_FLOAT_EQ(s.state_MotionBlur_InitialVisibilityPercent, 266.5f);
    EXPECT_FLOAT_EQ(s.state_MotionBlur_VisibilityDeltaPercent, 267.5f);
    EXPECT_EQ(s.stateParticles, ID("p268"));
    EXPECT_EQ(s.stateParticlesColor, Pixel("FFFF00"));
    EXPECT_TRUE(s.stateParticlesRepeat);
    EXPECT_EQ(s.stateParticles_RepeatDelay, 271);
    EXPECT_EQ(s.stateParticles_MaxNumBursts, 272);
    // Twenty behaviour flags, true at even indexes like the file flags.
    const bool behaviour[] = {s.statePauseVerticalScrolling, s.stateCollides,
                              s.stateInvulnerable_ShieldsDoNotDepleteOnCollision,
                              s.statePickup_DoNotChangeAppearanceOnStateChange, s.stateHunts, s.stateCyclicMotion,
                              s.stateHoldPositionToTarget, s.stateReverseDirectionOnReaction, s.stateIsTargetable,
                              s.stateCollidesWithPlayers, s.stateLockToOwnerLoc, s.stateLinkToOwnerLoc,
                              s.stateOrbitOwner, s.stateDeleteOnNoActivePlayers, s.stateDestructOnNoActivePlayers,
                              s.stateDestructIfVerticalScrollingNotPaused, s.stateDrawToTerrain,
                              s.stateDoNotGlowOnCollision, s.stateUseThisStateOnShieldDepletion,
                              s.stateUseThisStateOnWeaponPowerupRelease};
    for (size_t i = 0; i < std::size(behaviour); ++i)
        EXPECT_EQ(behaviour[i], i % 2 == 0) << "behaviour flag " << i;
    EXPECT_EQ(s.rules.numUsed, 1);  // the second rule's unit is "none"
    EXPECT_EQ(s.rules.slots[0].unitID, ID("u401"));
    EXPECT_EQ(s.rules.slots[0].range, 402);
    EXPECT_STREQ(s.rules.slots[0].condition, "IF_IN_RANGE");
    EXPECT_STREQ(s.rules.slots[0].action, "Attack");
    // The slot whose unit is "none" still keeps its range, condition and action; only numUsed
    // leaves it out.
    EXPECT_EQ(s.rules.slots[1].unitID, kG_GameObject_ID_None);
    EXPECT_EQ(s.rules.slots[1].range, 412);
    EXPECT_STREQ(s.rules.slots[1].condition, "IF_ALONE");
    EXPECT_STREQ(s.rules.slots[1].action, "Flee");
    // A third rule was never given, so its unit stays None.
    EXPECT_EQ(s.rules.slots[2].unitID, kG_GameObject_ID_None);
    EXPECT_STREQ(f.states[1].stateName, "");  // states not read keep their defaults
    EXPECT_EQ(f.states[1].stateRequiredScalePercent, 100);
}

// The record without what tells two loads apart: its ID and the addresses of its spawn sets.
std::vector<unsigned char> Comparable(G_UnitDef inUnit)
{
    // The unit ID comes from the file name in brackets, and the spawn-set pointers point at
    // separate allocations, so both differ between two loads of the same text and are cleared
    // before the bytes are compared.
    inUnit.unitID = 0;
    for (G_UnitDef_FileData_State& state : inUnit.fileData.states)
        state.spawnSetListPtr = nullptr;
    // Comparing the whole record as bytes means every field, including any ExpectGunboat does not
    // name, must match between the two loads.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&inUnit);
    return std::vector<unsigned char>(bytes, bytes + sizeof(inUnit));
}
}  // namespace

// Gunboat[gunb] is written plain and Hidden[hidn] scrambled with the same text; LoadDef takes an
// index into the unit tags, and index 2 gives null because only two exist.
TEST_F(Definitions, UnitReadsEveryKeyPlainAndScrambled)
{
    Write("unde", "Gunboat[gunb].unde", TestUnitText());
    Write("unde", "Hidden[hidn].unde", TestUnitText(), true);
    G_UnitDef* units[2] = {G_UnitDef_Priv_LoadDef(0), G_UnitDef_Priv_LoadDef(1)};
    ASSERT_NE(units[0], nullptr);
    ASSERT_NE(units[1], nullptr);
    EXPECT_EQ(G_UnitDef_Priv_LoadDef(2), nullptr);
    for (G_UnitDef* unit : units)
        ExpectGunboat(*unit);
    // Plain and scrambled reads must give identical records apart from the ID and spawn-set
    // addresses.
    EXPECT_EQ(Comparable(*units[0]), Comparable(*units[1]));
    EXPECT_NE(units[0]->unitID, units[1]->unitID);
    // Each record LoadDef returned is disposed by the test itself.
    for (G_UnitDef* unit : units)
        G_UnitDef_Dispose(unit);
}

TEST_F(Definitions, UnitFixUpsWhileReading)
{
    // A name and one state, the least most cases need before adding their own keys.
    const std::string unit = "#name_STR<u>#numStates_INT<1>";
    struct Case {
        const char* what;
        std::string text;
        std::function<void(const G_UnitDef&, const std::string&)> check;
    };
    const Case cases[] = {
        {"timer max below min", unit + "#stateOnTimerMin_INT<10>#stateOnTimerMax_INT<5>#stateOnTimerChangeTo_STR<Go>",
         [](const G_UnitDef& u, const std::string&) {
             EXPECT_EQ(u.fileData.states[0].stateOnTimerMin, 10);
             EXPECT_EQ(u.fileData.states[0].stateOnTimerMax, 10);
         }},
        {"timer without a target", unit + "#stateOnTimerMin_INT<0>#stateOnTimerMax_INT<5>",
         [](const G_UnitDef& u, const std::string& log) {
             EXPECT_EQ(u.fileData.states[0].stateOnTimerMin, 0);
             EXPECT_EQ(u.fileData.states[0].stateOnTimerMax, 0);
             EXPECT_NE(log.find("\n    NOTE: A Unit Definition has an unused State Change Timer.\n    Unit File:  "),
                       std::string::npos);
         }},
        {"shields below base", "#name_STR<u>#shields_MaxAmount_FLOAT<20>#shields_BaseAmount_FLOAT<50>",
         [](const G_UnitDef& u, const std::string&) { EXPECT_FLOAT_EQ(u.fileData.shields_MaxAmount, 50.0f); }},
        {"seven rules",
         [&] {
             std::string text = unit + "#stateNumRules_INT<7>";
             for (int j = 0; j < 7; ++j)
                 text += "#stateRuleUnit_ID<" + std::string(j == 1 ? "none" : "r00" + std::to_string(j)) +
                         ">#stateRuleRange_INT<" + std::to_string(j) + ">";
             return text;
         }(),
         [](const G_UnitDef& u, const std::string&) {
             const G_UnitDef_Rules& rules = u.fileData.states[0].rules;
             EXPECT_EQ(rules.numUsed, 4);
             EXPECT_EQ(rules.slots[4].unitID, ID("r004"));
             EXPECT_EQ(rules.slots[4].range, 4);
             EXPECT_EQ(rules.slots[1].unitID, kG_GameObject_ID_None);
         }},
        {"no spawn sets", unit + "#stateNumSpawnSets_INT<0>#stateSpawnSetSpawn_ID<abcd>",
         [](const G_UnitDef& u, const std::string&) { EXPECT_EQ(u.fileData.states[0].spawnSetListPtr, nullptr); }},
        {"negative spawn sets", unit + "#stateNumSpawnSets_INT<-3>#stateSpawnSetSpawn_ID<abcd>",
         [](const G_UnitDef& u, const std::string&) { EXPECT_EQ(u.fileData.states[0].spawnSetListPtr, nullptr); }},
        {"spawn set of no unit", unit + "#stateNumSpawnSets_INT<1>#stateSpawnSetSpawn_ID<none>",
         [](const G_UnitDef& u, const std::string& log) {
             ASSERT_NE(u.fileData.states[0].spawnSetListPtr, nullptr);
             EXPECT_EQ(u.fileData.states[0].spawnSetListPtr->GetNumLinks(), 1);
             EXPECT_NE(log.find("\n    NOTE: A Unit Spawn Set has an unused Unit ID.  Suggest you delete the Spawn "
                                "Set.\n"),
                       std::string::npos);
         }},
        {"lower-case true", "#name_STR<u>#castsShadows_BOOL<true>#isGroundBased_BOOL<TRUE>",
         [](const G_UnitDef& u, const std::string&) {
             EXPECT_FALSE(u.fileData.castsShadows);
             EXPECT_TRUE(u.fileData.isGroundBased);
         }},
        {"missing sprite", "#name_STR<u>#editorPreviewSpriteFace_ID<gone>",
         [](const G_UnitDef& u, const std::string& log) {
             EXPECT_EQ(u.fileData.coreIDs[kG_UnitDef_CoreID_PreviewSprite], kG_GameObject_ID_None);
             EXPECT_NE(log.find("\nMISSING SPRITE RESOURCE:  A reference was found to an unknown Sprite Group "
                                "('gone').\nReference found in Unit File:  \"\"\n\nReference description:  "
                                "\"kG_UnitDef_CoreID_PreviewSprite\"\n\n"),
                       std::string::npos)
                 << log;
         }},
        {"only texts missing", "#name_STR<u>#numStates_INT<1>",
         [](const G_UnitDef& u, const std::string&) { EXPECT_STREQ(u.fileData.states[0].stateName, "State 1"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case checks only the log lines added since it started.
        const size_t logStart = Log().size();
        G_UnitDef unit;
        Parse(c.text, unit);
        c.check(unit, Log().substr(logStart));
        G_UnitDef_SetToDefaults(&unit);  // frees the spawn sets
    }
}

// Every case turns reports on with a file name and expects the error flag and a report naming the
// key. NaN and infinity are refused, a group delay maximum 3 below its minimum 9 is reported
// rather than raised, and a negative heading tolerance is reported.
TEST_F(Definitions, UnreadableNumbersAreReported)
{
    struct Case {
        const char* text;
        const char* key;
    };
    const Case cases[] = {
        {"#name_STR<u>#damage_FLOAT<nan>", "#damage_FLOAT"},
        {"#name_STR<u>#shields_BaseAmount_FLOAT<inf>", "#shields_BaseAmount_FLOAT"},
        {"#name_STR<u>#groupDelayMin_INT<9>#groupDelayMax_INT<3>", "#groupDelayMax_INT"},
        {"#name_STR<u>#initialHeadingTolerance_INT<-4>", "#initialHeadingTolerance_INT"},
        // A count of two billion spawn sets with one in the text: the reading stops after it.
        {"#name_STR<u>#numStates_INT<1>#stateNumSpawnSets_INT<2000000000>#stateSpawnSetSpawn_ID<abcd>",
         "#stateSpawnSetSpawn_ID"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The copy includes the terminating zero from strlen + 1, since ParseFile needs it.
        std::vector<char> text(c.text, c.text + std::strlen(c.text) + 1);
        G_UnitDef unit;
        std::memset(&unit, 0, sizeof(unit));
        G_UnitDef_SetToDefaults(&unit);
        // Unlike Parse, this turns reports on, so the key reports below reach the log.
        U_Token_SetUpForParsing("Broken.unde", true);
        const size_t logStart = Log().size();
        G_UnitDef_Priv_ParseFile(ID("test"), text.data(), &unit);
        EXPECT_TRUE(U_Token_WereErrorsFoundInParsing());
        EXPECT_NE(Log().find(std::string("    Key string:  \"") + c.key + "\"", logStart), std::string::npos);
        // Whatever was refused, neither float may be left as NaN or infinity.
        EXPECT_TRUE(std::isfinite(unit.fileData.damage) && std::isfinite(unit.fileData.shields_BaseAmount));
        // The two-billion case may or may not make a list; if it does, it must hold only the one
        // set the text contains.
        if (unit.fileData.states[0].spawnSetListPtr != nullptr) {
            EXPECT_EQ(unit.fileData.states[0].spawnSetListPtr->GetNumLinks(), 1);
        }
        G_UnitDef_SetToDefaults(&unit);
    }
}

// A float range whose minimum is above its maximum is data like any other: its draw lies between
// 2 max - min and max. Units, weapons and players with such ranges load, and keep them.
TEST_F(Definitions, FloatRangesMayRunDownward)
{
    // The destruction sound's minimum pitch 1.90 is set above its maximum 1.42, and the initial
    // speed's minimum 99.5 above its maximum 96.5. By the rule above, the pitch is drawn from 2 ×
    // 1.42 − 1.90 = 0.94 up to 1.42, and the speed from 93.5 to 96.5.
    Write("unde", "Gunboat[gunb].unde",
          TestReplace(TestReplace(TestUnitText(), "#destructSound_MinPitch_FLOAT <0.41>", "#destructSound_MinPitch_FLOAT <1.90>"),
                      "#initialSpeedMin_FLOAT <9.5>", "#initialSpeedMin_FLOAT <99.5>"));
    Write("wede", "Bomb[bomb].wede",
          TestReplace(TestWeaponText(), "#selectionSound_MinPitch_FLOAT <0.18>", "#selectionSound_MinPitch_FLOAT <1.50>"));
    Write("plde", "Falcon[falc].plde",
          TestReplace(TestPlayerText(), "#powerupOverloadSound_MinPitch_FLOAT <0.56>",
                      "#powerupOverloadSound_MinPitch_FLOAT <2.00>"));
    // Each registry holds one definition, so index 0 is the one written here.
    G_UnitDef_MasterList_Build(false);
    G_WepDef_MasterList_Build(false);
    G_PlayerDef_MasterList_Build(false);
    const G_UnitDef* unit = G_UnitDef_MasterList_GetRefPtrForIndex(0);
    const G_WepDef* weapon = G_WepDef_MasterList_GetRefPtrForIndex(0);
    const G_PlayerDef* player = G_PlayerDef_MasterList_GetRefPtrForIndex(0);
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(weapon, nullptr);
    ASSERT_NE(player, nullptr);
    // Both ends are kept as written, not swapped.
    EXPECT_FLOAT_EQ(unit->fileData.destruction.sound.minPitch, 1.90f);
    EXPECT_FLOAT_EQ(unit->fileData.destruction.sound.maxPitch, 1.42f);
    EXPECT_FLOAT_EQ(unit->fileData.initialSpeedMin, 99.5f);
    EXPECT_FLOAT_EQ(unit->fileData.initialSpeedMax, 96.5f);
    EXPECT_FLOAT_EQ(weapon->selectionSound.minPitch, 1.50f);
    EXPECT_FLOAT_EQ(weapon->selectionSound.maxPitch, 1.19f);
    EXPECT_FLOAT_EQ(player->powerupOverloadSound.minPitch, 2.00f);
    EXPECT_FLOAT_EQ(player->powerupOverloadSound.maxPitch, 1.57f);
    // No range report is logged for any of the three definitions.
    EXPECT_EQ(Log().find("Invalid range"), std::string::npos);
}

// Each case writes over the same Broken[brok].unde tag, so each build sees only that case's text.
TEST_F(Definitions, BrokenUnitsEndTheProgram)
{
    struct Case {
        const char* what;
        std::string text;
        const char* logged;
    };
    const Case cases[] = {
        {"missing INT key", TestReplace(TestUnitText(), "#score_INT <57>", ""),
         "    Key string:  \"#score_INT\"\n"},
        {"no states", TestUnitText(0), "\nERROR:  incorrect number of states (0) in Unit Def \"Broken[brok].unde\""},
        {"21 states", TestUnitText(21), "\nERROR:  incorrect number of states (21) in Unit Def \"Broken[brok].unde\""},
        {"plain text without a name", TestReplace(TestUnitText(), "#name_STR <Gunboat>", ""),
         "\n    FILE PARSING ERROR:  \"Couldn't find KEY for an Integer\""},
        {"first state Delete", TestReplace(TestUnitText(), "#stateName_STR <Cruise>", "#stateName_STR <Delete>"),
         "\nERROR:  the first state of Unit Def \"Broken[brok].unde\" is named \"Delete\""},
        {"first state Destroy", TestReplace(TestUnitText(), "#stateName_STR <Cruise>", "#stateName_STR <Destroy>"),
         "\nERROR:  the first state of Unit Def \"Broken[brok].unde\" is named \"Destroy\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Write("unde", "Broken[brok].unde", c.text);
        // EXPECT_EXIT runs the build in a child process; the checks below read Log() afterwards,
        // so they rely on the child's report reaching the parent's Log().
        EXPECT_EXIT(G_UnitDef_MasterList_Build(false), ::testing::ExitedWithCode(1), "");
        const std::string log = Log();
        EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    }
    const std::string log = Log();
    // Counted over the log of all six cases together.
    EXPECT_EQ(TestCountOf(log, "A Unit Definition file contained incorrect or missing data."), 2u);
    EXPECT_NE(log.find("unitPtr->fileData.numStatesUsed > 0 and unitPtr->fileData.numStatesUsed <= "
                       "kG_UnitDef_MaxNumStates\nIn file:    G_UnitDefinitions"),
              std::string::npos);
}

namespace {
// The text with the count key's value replaced, cut off right after the first start marker of
// the key that begins a repeated group: the end marker of that value never comes.
std::string CutInsideFirstSet(const std::string& inText, const std::string& inCount, const std::string& inNewCount,
                              const std::string& inProbe)
{
    // When the probe is absent the text is returned with only the count replaced; otherwise a
    // probe of "#stateSpawnSetSpawn_ID" leaves the text ending in "#stateSpawnSetSpawn_ID <".
    const std::string text = TestReplace(inText, inCount, inNewCount);
    const size_t probe = text.find(inProbe);
    return probe == std::string::npos ? text : text.substr(0, probe) + inProbe + " <";
}

// A missing list counts as zero sets, so a parse that made no list reports 0 instead of failing.
int32_t NumLinks(const U_LinkedList* inList) { return inList != nullptr ? inList->GetNumLinks() : 0; }
}  // namespace

// A definition that announces many spawn sets and ends inside the value of the key that begins
// one: the reading stops at that set with one report for it, instead of making, reporting and
// logging one set per announced count; loading the definition then ends the program with its
// report.
TEST_F(Definitions, SpawnSetsCutOffInsideAValueStopAtTheFirst)
{
    struct Case {
        const char* what;
        const char* type;
        std::string text;  // announces kMany sets
        const char* probe;
        std::function<int32_t(char*)> parse;  // the number of sets read
        std::function<void()> load;
        const char* report;
    };
    // Both texts announce 200 sets in place of their own counts, 1 for the unit's state and 2 for
    // the weapon.
    constexpr const char* kMany = "200";
    const Case cases[] = {
        {"unit", "unde",
         CutInsideFirstSet(TestUnitText(), "#stateNumSpawnSets_INT <1>", std::string("#stateNumSpawnSets_INT <") + kMany + ">",
                           "#stateSpawnSetSpawn_ID"),
         "#stateSpawnSetSpawn_ID",
         [](char* inText) {
             G_UnitDef unit;
             std::memset(&unit, 0, sizeof(unit));
             G_UnitDef_SetToDefaults(&unit);
             G_UnitDef_Priv_ParseFile(ID("test"), inText, &unit);
             const int32_t sets = NumLinks(unit.fileData.states[0].spawnSetListPtr);
             G_UnitDef_SetToDefaults(&unit);
             return sets;
         },
         [] { G_UnitDef_MasterList_Build(false); }, "A Unit Definition file contained incorrect or missing data."},
        {"weapon", "wede",
         CutInsideFirstSet(TestWeaponText(), "#spawn_NumUnitsToSpawn_INT <2>",
                           std::string("#spawn_NumUnitsToSpawn_INT <") + kMany + ">", "#spawn_Unit_ID"),
         "#spawn_Unit_ID",
         [](char* inText) {
             G_WepDef def;
             std::memset(&def, 0, sizeof(def));
             G_WepDef_SetToDefaults(&def);
             G_WepDef_Priv_ParseFile(ID("test"), inText, &def);
             const int32_t sets = NumLinks(def.spawnSetListPtr);
             G_WepDef_SetToDefaults(&def);
             return sets;
         },
         [] { G_WepDef_MasterList_Build(false); }, "A Weapon Definition file contained incorrect or missing data."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Guards against TestReplace finding nothing, which would leave the original count and
        // make the case test nothing.
        ASSERT_NE(c.text.find(std::string("<") + kMany + ">"), std::string::npos);
        std::vector<char> text(c.text.begin(), c.text.end());
        text.push_back(0);
        U_Token_SetUpForParsing("Cut.def", true);
        const size_t logStart = Log().size();
        // Only the first set is made, not 200.
        EXPECT_EQ(c.parse(text.data()), 1);
        EXPECT_TRUE(U_Token_WereErrorsFoundInParsing());
        const std::string log = Log().substr(logStart);
        // A single missing end marker is reported once, not once per announced set.
        EXPECT_EQ(TestCountOf(log, "    FILE PARSING ERROR:  \"Couldn't find END marker\""), 1u);
        EXPECT_NE(log.find(std::string("    Key string:  \"") + c.probe + "\""), std::string::npos);

        // Two billion announced: loading still ends at once, with the definition's report.
        Write(c.type, std::string("Cut[cut1].") + c.type,
              TestReplace(c.text, std::string("<") + kMany + ">", "<2000000000>"));
        EXPECT_EXIT(c.load(), ::testing::ExitedWithCode(1), "");
        EXPECT_NE(Log().find(c.report), std::string::npos);
        std::remove((std::string(" Data/Local/") + c.type + "/Cut[cut1]." + c.type).c_str());
        // The index is rebuilt after the removal so it reflects the local files as they now stand
        // for the next case.
        U_Pak_BuildTagIndex(false, false);
    }
}

TEST_F(Definitions, UnitFamiliesAndLookUps)
{
    const std::string unit = TestUnitText();
    // A and D are in Navy, B has an empty family name, and C is in Air: four units in three
    // families.
    Write("unde", "A[aaaa].unde", unit);
    Write("unde", "B[bbbb].unde", TestReplace(unit, "#familyName_STR <Navy>", "#familyName_STR <>"));
    Write("unde", "C[cccc].unde", TestReplace(unit, "#familyName_STR <Navy>", "#familyName_STR <Air>"));
    Write("unde", "D[dddd].unde", unit);
    G_UnitDef_Init();

    const std::string log = Log();
    // Init logs the unit count, the family count and the units held by the family list.
    EXPECT_NE(log.find("    Units Loaded:  4\n    Number of Families in Unit List:  3\n    Number of Units in "
                       "Family List:  4\n\n\n"),
              std::string::npos)
        << log;
    const size_t logStart = log.size();
    G_UnitDef_LogFamilies();
    const std::string families = Log().substr(logStart);
    // The unit with the empty family name is listed under Misc, and the expected order is Misc,
    // then Navy, then Air.
    const size_t misc = families.find("Family:   Misc\n    [bbbb]  Gunboat,  File:  \"B[bbbb].unde\"\n\n");
    const size_t navy = families.find("Family:  Navy\n    [aaaa]  Gunboat,  File:  \"A[aaaa].unde\"\n    [dddd]");
    const size_t air = families.find("Family:  Air\n    [cccc]");
    EXPECT_NE(misc, std::string::npos) << families;
    EXPECT_LT(misc, navy);
    EXPECT_LT(navy, air);
    EXPECT_NE(air, std::string::npos);

    G_UnitDef* c = G_UnitDef_MasterList_GetRefPtrForID(ID("cccc"));
    ASSERT_NE(c, nullptr);
    // Index 2 is C, the third tag written, and index 4 is past the four units.
    EXPECT_EQ(G_UnitDef_MasterList_GetRefPtrForIndex(2), c);
    EXPECT_EQ(G_UnitDef_MasterList_GetRefPtrForIndex(4), nullptr);
    G_UnitDef_Family* navyFamily =
        G_UnitDef_MasterList_GetFamilyPtrForUnitDef(G_UnitDef_MasterList_GetRefPtrForIndex(0));
    ASSERT_NE(navyFamily, nullptr);
    EXPECT_STREQ(navyFamily->name, "Navy");
    // The family argument does not restrict the look-up: C, which is in Air, is still found
    // through Navy, while an unknown ID gives null.
    EXPECT_EQ(G_UnitDef_MasterList_GetRefPtrForID_ByFamily(ID("cccc"), navyFamily), c);  // not in the family
    EXPECT_EQ(G_UnitDef_MasterList_GetRefPtrForID_ByFamily(ID("zzzz"), navyFamily), nullptr);

    // Look-ups follow the list when it is built again, here with one unit more.
    EXPECT_EQ(G_UnitDef_MasterList_GetRefPtrForID(ID("eeee")), nullptr);
    Write("unde", "E[eeee].unde", unit);
    U_Pak_BuildTagIndex(false, false);
    // After the fifth unit is written, every index from 0 to 4 must give a unit whose own ID looks
    // up to that same unit.
    G_UnitDef_MasterList_Build(false);
    for (int i = 0; i < 5; ++i) {
        G_UnitDef* unit = G_UnitDef_MasterList_GetRefPtrForIndex(i);
        ASSERT_NE(unit, nullptr) << i;
        EXPECT_EQ(G_UnitDef_MasterList_GetRefPtrForID(unit->unitID), unit) << i;
    }
    const G_UnitDef* e = G_UnitDef_MasterList_GetRefPtrForID(ID("eeee"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->unitID, ID("eeee"));
}

TEST_F(Definitions, EachUnitLoadsItsResourcesOncePerLevel)
{
    // "self" spawns itself; "ping" and "pong" spawn each other. Every unit names the unknown
    // unit u036 once, so the log counts the units whose resources were loaded.
    const std::string unit = TestUnitText();
    // Self's spawn set spawns itself, Ping's spawns Pong, and Pong's destruction coin is Ping.
    Write("unde", "Self[self].unde", TestReplace(unit, "<u302>", "<self>"));
    Write("unde", "Ping[ping].unde", TestReplace(unit, "<u302>", "<pong>"));
    Write("unde", "Pong[pong].unde", TestReplace(unit, "<u047>", "<ping>"));
    G_UnitDef_MasterList_Build(false);
    const std::string unknown = "\nFILE: Could not load resources for Unit Definition ID 'u036'";

    struct Case {
        G_GameObject_ID load;
        size_t units;
    };
    // The first "self" load counts one unit, since its reference to itself does not load it again.
    // "ping" counts ping and pong, then "pong" and a second "self" count 0 because both were
    // already loaded.
    for (const Case c : {Case{ID("self"), 1}, Case{ID("ping"), 2}, Case{ID("pong"), 0}, Case{ID("self"), 0}}) {
        const size_t logStart = Log().size();
        G_UnitDef_LoadResourcesForUnitDefID(c.load);
        EXPECT_EQ(TestCountOf(Log().substr(logStart), unknown), c.units);
    }
    // After the reset the loaded set is empty, so loading pong again counts both pong and ping.
    G_UnitDef_ResetResourceLoadingList();
    const size_t logStart = Log().size();
    G_UnitDef_LoadResourcesForUnitDefID(ID("pong"));
    EXPECT_EQ(TestCountOf(Log().substr(logStart), unknown), 2u);
    // The state's sprite loaded; sounds that have no tag are forgotten.
    G_UnitDef* self = G_UnitDef_MasterList_GetRefPtrForID(ID("self"));
    EXPECT_TRUE(G_Res_IsLoaded(kG_Res_Type_Sprite, ID("sp11")));
    EXPECT_EQ(self->fileData.states[0].animation.faceID, ID("sp11"));
    // The destruction sound s037 has no tag in this test, so its ID was cleared to None.
    EXPECT_EQ(self->fileData.destruction.sound.soundID, kG_GameObject_ID_None);
}

// With no definition tags written, each registry initialises empty, logs a count of zero, and
// every look-up answers null or kG_PlayerDef_NoPlayerNumber, including a family look-up given a
// null family.
TEST_F(Definitions, EmptyRegistries)
{
    G_UnitDef_Init();
    G_WepDef_Init();
    G_PlayerDef_Init();
    const std::string log = Log();
    for (const char* line : {"    Units Loaded:  0\n", "    Weapon Definitions Loaded:  0\n",
                             "    Player Definitions Loaded:  0\n", "Manager Init:  Unit Definition\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line << log;
    EXPECT_EQ(G_UnitDef_MasterList_GetRefPtrForID(ID("aaaa")), nullptr);
    EXPECT_EQ(G_UnitDef_MasterList_GetRefPtrForIndex(0), nullptr);
    EXPECT_EQ(G_UnitDef_MasterList_GetRefPtrForID_ByFamily(ID("aaaa"), nullptr), nullptr);
    EXPECT_EQ(G_WepDef_MasterList_GetRefPtrForIndex(0), nullptr);
    EXPECT_EQ(G_WepDef_MasterList_GetNextRefPtrByType(kG_WepDef_Type_AirToAir, kG_GameObject_ID_None, 1), nullptr);
    EXPECT_EQ(G_PlayerDef_MasterList_GetIndexForID(ID("aaaa")), kG_PlayerDef_NoPlayerNumber);
    EXPECT_EQ(G_PlayerDef_MasterList_GetRefPtrForIndex(0), nullptr);
}

// The same definitions loaded with the virtual audio device and with none keep the same sound
// IDs: only a sound whose tag is missing is forgotten, so the pitch draws stay the same.
TEST_F(Definitions, UnitSoundsDoNotDependOnTheAudioDevice)
{
    // Only s037 gets a tag, a short AIFF, so the destruction sound keeps its ID while the
    // entry-notice sound s066 and the others have none.
    TestWriteLocalTag("soun", "Boom[s037].aif",
                      TestForm("AIFF", TestComm(1, 16, 22050) + TestSsnd(std::string(800, 1))), false);
    Write("unde", "Gunboat[gunb].unde", TestUnitText());
    std::vector<G_GameObject_ID> ids[2];
    // The bool indexes the array, so the device pass lands in ids[1] and the no-device pass in
    // ids[0].
    for (const bool device : {true, false}) {
        Kit_Audio_UseDevice(device ? Kit_AudioDevice::kVirtual : Kit_AudioDevice::kNone);
        U_Music_Init(1);
        U_Sound_Init(12);
        // Confirms sound is available with the virtual device and not with none, so the two passes
        // really differ.
        ASSERT_EQ(U_Sound_IsAvailable(), device);
        G_UnitDef_MasterList_Build(false);
        // Resetting the loading list makes each pass load gunb's resources afresh rather than find
        // them already loaded.
        G_UnitDef_ResetResourceLoadingList();
        G_UnitDef_LoadResourcesForUnitDefID(ID("gunb"));
        const G_UnitDef_FileData& f = G_UnitDef_MasterList_GetRefPtrForID(ID("gunb"))->fileData;
        ids[device] = {f.destruction.sound.soundID, f.entryNoticeSound.soundID, f.shieldSound.soundID,
                       f.unshieldedSound.soundID, f.states[0].sound.soundSettings.soundID};
        // Sounds are unloaded and sound and music shut down, and automatic device choice is
        // restored, so the second pass and later tests start clean.
        G_Res_UnloadAll(kG_Res_Type_Sound);
        U_Sound_ShutDown();
        U_Music_ShutDown();
        Kit_Audio_UseDevice(Kit_AudioDevice::kAutomatic);
    }
    EXPECT_EQ(ids[true], ids[false]);
    EXPECT_EQ(ids[true][0], ID("s037"));
    EXPECT_EQ(ids[true][1], kG_GameObject_ID_None);
}

// Bomb[bomb] is written plain and Hidden[hidn] scrambled; the loop checks both indexes against the
// same values.
TEST_F(Definitions, WeaponReadsEveryKeyPlainAndScrambled)
{
    Write("wede", "Bomb[bomb].wede", TestWeaponText());
    Write("wede", "Hidden[hidn].wede", TestWeaponText(), true);
    G_WepDef_MasterList_Build(false);
    for (int n = 0; n < 2; ++n) {
        const G_WepDef* w = G_WepDef_MasterList_GetRefPtrForIndex(n);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->integrity, kU_Utils_IntegrityWord);
        // The text's type "PEAG" reads as air-to-ground; WeaponsCycleByTypeAndLevel uses "PEAA"
        // for air-to-air and "SPEC" for special.
        EXPECT_EQ(w->type, kG_WepDef_Type_AirToGround);
        EXPECT_EQ(w->defaultMark, kG_WepDef_Default_Ground);
        EXPECT_STREQ(w->name, "Bomb");
        EXPECT_STREQ(w->description1, "Drops bombs");
        EXPECT_STREQ(w->description2, "On the ground");
        EXPECT_EQ(w->scoreBarPreview_FaceID, ID("sp06"));
        EXPECT_EQ(w->scoreBarPreviewFrame, 7);
        EXPECT_EQ(w->maxAllowed, 8);
        // Levels 2 to 10 are the values WeaponsCycleByTypeAndLevel overwrites to set each weapon's
        // range.
        EXPECT_EQ(w->minimumLevelAvailable, 2);
        EXPECT_EQ(w->maximumLevelAvailable, 10);
        EXPECT_EQ(w->player1AppearanceFaceID, ID("sp11"));
        EXPECT_EQ(w->player2AppearanceFaceID, ID("sp12"));
        EXPECT_EQ(w->playerGlow, Pixel("FF00FF"));
        ExpectSound(w->selectionSound, ID("s014"), 15, 16, 17, 0.18f, 1.19f);
        EXPECT_EQ(w->crosshair_FaceID, ID("sp20"));
        EXPECT_EQ(w->crosshairFrame, 21);
        EXPECT_EQ(w->crosshair_LockedFaceID, ID("sp22"));
        EXPECT_EQ(w->crosshairLockedFrame, 23);
        EXPECT_EQ(w->crosshairXOffset, 24);
        // A negative Y offset shows integer keys keep their sign.
        EXPECT_EQ(w->crosshairYOffset, -25);
        EXPECT_EQ(w->crosshairSpawnOnActivation, ID("u026"));
        EXPECT_EQ(w->numAmmoInPack, 27);
        EXPECT_EQ(w->ammoWarnAtCount, 28);
        EXPECT_STREQ(w->ammoWarning, "Low ammo");
        EXPECT_TRUE(w->autoRepeat);
        EXPECT_EQ(w->delayBetweenLaunches, 31);
        EXPECT_EQ(w->delayBetweenLoadLaunches, 32);
        EXPECT_EQ(w->shieldIncrease, 33);
        EXPECT_EQ(w->livesIncrease, 34);
        EXPECT_EQ(w->invulnerableForTime, 35);
        ASSERT_NE(w->spawnSetListPtr, nullptr);
        // Two sets, read in text order as Left then Right.
        ASSERT_EQ(w->spawnSetListPtr->GetNumLinks(), 2);
        const auto& left = *static_cast<G_WepDef_SpawnSet*>(w->spawnSetListPtr->GetNthLinkObject(0));
        const auto& right = *static_cast<G_WepDef_SpawnSet*>(w->spawnSetListPtr->GetNthLinkObject(1));
        EXPECT_STREQ(left.spawn_Name, "Left");
        EXPECT_EQ(left.spawn_Unit, ID("u101"));
        EXPECT_EQ(left.spawn_XLoc, -102);
        EXPECT_EQ(left.spawn_YLoc, 103);
        EXPECT_TRUE(left.spawn_SetHeading);
        // Both angles lie within one turn, 0 to 359.
        EXPECT_EQ(left.spawn_Angle, 40);
        EXPECT_STREQ(right.spawn_Name, "Right");
        EXPECT_EQ(right.spawn_Unit, ID("u111"));
        EXPECT_FALSE(right.spawn_SetHeading);
        EXPECT_EQ(right.spawn_Angle, 330);
        const G_WepDef_Powerup* powerups[] = {&w->powerup_Air, &w->powerup_Ground};
        const char* units[][2] = {{"u038", "u042"}, {"u046", "u050"}};
        // Each powerup block takes eight values in a row: air from 37 and ground from 45. Offsets
        // 1 and 5 are the unit IDs, so air has u038 and u042 and ground u046 and u050; only air
        // releases at its maximum power level.
        for (int p = 0; p < 2; ++p) {
            const int base = 37 + 8 * p;
            EXPECT_EQ(powerups[p]->TimeUntilActivation, base);
            EXPECT_EQ(powerups[p]->ActivationSpawn, G_GameObject_ConvertStringToID(units[p][0]));
            EXPECT_EQ(powerups[p]->TimeBetweenPowerLevelChanges, base + 2);
            EXPECT_EQ(powerups[p]->MaxPowerLevel, base + 3);
            EXPECT_EQ(powerups[p]->OverloadTime, base + 4);
            EXPECT_EQ(powerups[p]->ReleaseSpawn, G_GameObject_ConvertStringToID(units[p][1]));
            EXPECT_EQ(powerups[p]->TimeBetweenReleaseSpawns, base + 6);
            EXPECT_EQ(powerups[p]->DoReleaseOnMaxPowerLevel, p == 0);
        }
    }
    // The crosshairs are loaded as they are read.
    EXPECT_TRUE(G_Res_IsLoaded(kG_Res_Type_Sprite, ID("sp20")));
    EXPECT_TRUE(G_Res_IsLoaded(kG_Res_Type_Sprite, ID("sp22")));
}

TEST_F(Definitions, WeaponsCycleByTypeAndLevel)
{
    struct Weapon {
        const char* id;
        const char* type;
        int min, max;
    };
    // gun2 is available only at levels 3 to 5, bad1 has its minimum 6 above its maximum 2, and
    // spc1 only at level 4.
    const Weapon weapons[] = {
        {"gun1", "PEAA", 1, 12}, {"bmb1", "PEAG", 1, 12}, {"gun2", "PEAA", 3, 5},
        {"gun3", "PEAA", 1, 12}, {"bad1", "PEAG", 6, 2},  {"spc1", "SPEC", 4, 4},
    };
    for (const Weapon& w : weapons) {
        // TestReplace swaps only the first occurrence, so only the first "<PEAG>", "<2>" and
        // "<10>" in the weapon text change.
        std::string text = TestReplace(TestWeaponText(), "<PEAG>", std::string("<") + w.type + ">");
        // Sixteen characters hold "<" and ">" around any int.
        char levels[2][16];
        std::snprintf(levels[0], sizeof(levels[0]), "<%d>", w.min);
        std::snprintf(levels[1], sizeof(levels[1]), "<%d>", w.max);
        text = TestReplace(text, "<2>", levels[0]);
        text = TestReplace(text, "<10>", levels[1]);
        Write("wede", std::string("W[") + w.id + "].wede", text);
    }
    G_WepDef_MasterList_Build(false);
    struct Case {
        G_WepDef_Type type;
        const char* current;
        int level;
        const char* next;  // "" for none
    };
    // At level 1 the air-to-air cycle is gun1 to gun3 and back to gun1, skipping gun2, whose range
    // is 3 to 5; at level 4 gun1 leads to gun2. With gun2 current at level 1, where gun2 itself is
    // unavailable, the answer is gun1, not gun3. At level 4 bad1 is unavailable, so the only
    // ground answer is bmb1. No special weapon is available at level 3, and no auxiliary weapon
    // exists.
    const Case cases[] = {
        {kG_WepDef_Type_AirToAir, "none", 1, "gun1"},   {kG_WepDef_Type_AirToAir, "gun1", 1, "gun3"},
        {kG_WepDef_Type_AirToAir, "gun3", 1, "gun1"},   {kG_WepDef_Type_AirToAir, "gun1", 4, "gun2"},
        {kG_WepDef_Type_AirToAir, "gun2", 4, "gun3"},   {kG_WepDef_Type_AirToAir, "gun2", 1, "gun1"},
        {kG_WepDef_Type_AirToGround, "bmb1", 4, "bmb1"}, {kG_WepDef_Type_AirToGround, "bad1", 4, "bmb1"},
        {kG_WepDef_Type_Special, "none", 3, ""},        {kG_WepDef_Type_Special, "spc1", 4, "spc1"},
        {kG_WepDef_Type_Auxiliary, "none", 1, ""},
    };
    for (const Case& c : cases) {
        const G_WepDef* next =
            G_WepDef_MasterList_GetNextRefPtrByType(c.type, G_GameObject_ConvertStringToID(c.current), c.level);
        // The buffer starts empty, so a null result compares equal to the expected "".
        char id[5] = "";
        if (next != nullptr)
            G_GameObject_GetStringID(next->weaponID, id);
        EXPECT_STREQ(id, c.next) << c.current << " at level " << c.level;
    }
}

TEST(WeaponAngles, WrapIntoOneTurn)
{
    // Angles within one turn either side wrap: 400 gives 40, −30 gives 330, 360 and −360 give 0.
    // For 800 and −361 the expected result is 0, not their remainders 80 and 359.
    const int cases[][2] = {{400, 40}, {-30, 330}, {360, 0}, {800, 0}, {359, 359}, {0, 0}, {-361, 0}, {-360, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(G_WepDef_WrapAngle(c[0]), c[1]) << c[0];
}

TEST_F(Definitions, PlayerReadsEveryKeyPlainAndScrambled)
{
    Write("plde", "Falcon[falc].plde", TestPlayerText());
    Write("plde", "Hidden[hidn].plde", TestPlayerText(), true);
    G_PlayerDef_MasterList_Build(false);
    for (int n = 0; n < 2; ++n) {
        const G_PlayerDef* p = G_PlayerDef_MasterList_GetRefPtrForIndex(n);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->integrity, kU_Utils_IntegrityWord);
        EXPECT_STREQ(p->name, "Falcon");
        EXPECT_EQ(p->sprite_HighScoreID, ID("sp02"));
        EXPECT_EQ(p->sprite_HighScoreFrame, 3);
        EXPECT_EQ(p->sprite_ScoreBarID, ID("sp04"));
        EXPECT_EQ(p->sprite_ScoreBarFrame, 5);
        EXPECT_EQ(p->sprite_ScoreBarPowerID, ID("sp06"));
        EXPECT_EQ(p->sprite_ScoreBarPowerFrame, 7);
        EXPECT_EQ(p->sprite_ScoreBarShieldID, ID("sp08"));
        EXPECT_EQ(p->sprite_ScoreBarShieldFrame, 9);
        // The four shield integers take 10 to 13, and 14 goes to the key between them and the next
        // group.
        const int32_t ints[] = {p->defaultShieldPercentage, p->shieldWarningPercentage, p->shieldBaseHitPercentage,
                                p->shieldHitDelay};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(ints[i], 10 + i);
        EXPECT_EQ(p->hitGlowColor, Pixel("FF0000"));
        // These five continue from 15 to 19.
        const int32_t more[] = {p->hitGlowSpeed,  p->life_MaxNum,    p->life_NumInitial,
                                p->life_InitialRequiredScore, p->life_AdditionalRequiredScore};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(more[i], 15 + i);
        EXPECT_EQ(p->life_Spawn, ID("u020"));
        // Ten integers from 21 to 30, timings then start positions.
        const int32_t times[] = {p->waitingTime, p->filmIntroTime, p->introTime, p->gameOverTime, p->dyingTime,
                                 p->finalDyingTime, p->entry_soloStartX, p->entry_soloStartY, p->entry_multiStartX,
                                 p->entry_multiStartY};
        for (int i = 0; i < 10; ++i)
            EXPECT_EQ(times[i], 21 + i);
        EXPECT_EQ(p->entry_Spawn, ID("u031"));
        // Five velocities from 32.5 to 36.5, each one more than the last.
        const float velocities[] = {p->entry_StartVelocityX, p->entry_StartVelocityY, p->entry_TargetVelocityX,
                                    p->entry_TargetVelocityY, p->entry_VelocityDelta};
        for (int i = 0; i < 5; ++i)
            EXPECT_FLOAT_EQ(velocities[i], 32.5f + i);
        EXPECT_EQ(p->entry_InitialDelay, 37);
        EXPECT_EQ(p->entry_InvulnerabilityTime, 38);
        EXPECT_EQ(p->death_Spawn, ID("u039"));
        EXPECT_EQ(p->death_Duration, 40);
        EXPECT_EQ(p->active_MoneyCounterSpawn, ID("u041"));
        EXPECT_EQ(p->active_SpawnOnHit, ID("u042"));
        EXPECT_EQ(p->active_ShieldWarningObject, ID("u043"));
        EXPECT_EQ(p->active_DefenceBonusObject, ID("u044"));
        EXPECT_FLOAT_EQ(p->active_DefaultMaxSpeed, 45.5f);
        EXPECT_FLOAT_EQ(p->active_VelocityDelta, 46.5f);
        EXPECT_EQ(p->powerupOverload_NumWarnings, 47);
        EXPECT_EQ(p->powerupOverload_InitialTimeBetweenWarnings, 48);
        EXPECT_EQ(p->powerupOverload_MinimumTimeBetweenWarnings, 49);
        EXPECT_FLOAT_EQ(p->powerupOverload_WarningFadePercent, 50.5f);
        EXPECT_EQ(p->powerupOverload_Hilite, Pixel("00FF00"));
        ExpectSound(p->powerupOverloadSound, ID("s052"), 53, 54, 55, 0.56f, 1.57f);
    }
    // Player sprites are loaded while the definition is read.
    EXPECT_TRUE(G_Res_IsLoaded(kG_Res_Type_Sprite, ID("sp08")));
    const int falcon = G_PlayerDef_MasterList_GetIndexForID(ID("falc"));
    ASSERT_GE(falcon, 0);
    EXPECT_EQ(G_PlayerDef_MasterList_GetRefPtrForIndex(falcon)->playerDefID, ID("falc"));
    // The None ID has no player number, and index −1 and index 2 both fall outside the two
    // players.
    EXPECT_EQ(G_PlayerDef_MasterList_GetIndexForID(kG_GameObject_ID_None), kG_PlayerDef_NoPlayerNumber);
    EXPECT_EQ(G_PlayerDef_MasterList_GetRefPtrForIndex(-1), nullptr);
    EXPECT_EQ(G_PlayerDef_MasterList_GetRefPtrForIndex(2), nullptr);
}
