// Definition texts and their checks.
#include "T_Defs.h"

#include "F_TagTypes.h"
#include "T_TagText.h"

#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>

namespace {

using Priv_Writer = T_Defs_Writer;

// Turns unit, weapon and craft definitions into the keyed text the packs store, checking each one
// first, and cross-checks a whole catalogue before adding it. T_Defs_AddCatalogue gathers the
// sprite and sound ids already in the packs, plus every unit and craft id, and checks that each
// reference resolves. It then renders each definition with its text builder, scrambles it with
// T_TagText_Scrambled and adds it to the given pack. The builders report problems through the
// writer's Fail, whose label names the definition. Priv_Range is the shared check that a minimum
// is not above its maximum.
void Priv_Range(const Priv_Writer& inWriter, const char* inWhat, double inMin, double inMax)
{
    if (inMin > inMax)
        inWriter.Fail(std::string(inWhat) + ": minimum above maximum");
}

// Every state name a definition moves to is a state of the unit, "Delete" or "Destroy".
void Priv_CheckStates(const Priv_Writer& inW, const T_UnitDef& inUnit)
{
    // Empty and oversized state lists are refused before any indexing; the bound is
    // kT_Defs_MaxStates.
    if (inUnit.states.empty() || inUnit.states.size() > kT_Defs_MaxStates)
        inW.Fail("needs 1 to 20 states");
    // Maps each state name to its position, so targets can be resolved and counter chains followed
    // by index.
    std::map<std::string, size_t> index;
    for (size_t i = 0; i < inUnit.states.size(); ++i) {
        const std::string& name = inUnit.states[i].name;
        // Delete and Destroy are reserved as target names, so no state may take them; empty and
        // repeated names fail the same way.
        if (name.empty() || index.count(name) != 0 || name == "Delete" || name == "Destroy")
            inW.Fail("state names must be unique and never Delete or Destroy: '" + name + "'");
        index[name] = i;
    }
    // A target is valid when it is Delete, Destroy or an indexed state name. An empty target
    // passes only where inMayBeEmpty allows it. Example: a state with timerMax 30 and no
    // timerChangeTo fails, while timerMax 0 lets the name stay empty.
    auto target = [&](const std::string& inName, bool inMayBeEmpty) {
        if (inName.empty() ? !inMayBeEmpty : (inName != "Delete" && inName != "Destroy" && index.count(inName) == 0))
            inW.Fail("names an unknown state '" + inName + "'");
    };
    for (const T_UnitState& s : inUnit.states) {
        target(s.onRangeChangeTo, true);
        target(s.onHitChangeTo, true);
        // An empty timer target is allowed only when timerMax is 0, and an empty counter target
        // only when counter is 0. Rule actions may never be empty.
        target(s.timerChangeTo, s.timerMax == 0);
        target(s.counterChangeTo, s.counter == 0);
        for (const T_UnitRule& r : s.rules)
            target(r.action, false);
        // onRange and onRangeChangeTo come as a pair: a nonzero range with an empty target fails,
        // and so does a target with range 0.
        if ((s.onRange != 0) != !s.onRangeChangeTo.empty())
            inW.Fail("state '" + s.name + "': a range needs its target state and a target its range");
    }
    // Counter-driven changes must not loop: following them from any state ends.
    for (size_t start = 0; start < inUnit.states.size(); ++start) {
        // Walks the counter chain from each start. The walk stops at a state whose counter is 0 or
        // negative, or whose target is Delete, Destroy or not an indexed state. Example with two
        // states, A (counter 3 to B) and B (counter 1 to A): the walk alternates B, A, B, A and
        // fails when steps reaches 3, above the size 2.
        size_t at = start;
        for (size_t steps = 0;; ++steps) {
            const T_UnitState& s = inUnit.states[at];
            if (s.counter <= 0 || index.count(s.counterChangeTo) == 0)
                break;
            at = index[s.counterChangeTo];
            if (steps > inUnit.states.size())
                inW.Fail("counter-driven state changes loop");
        }
    }
}

// Writes one state: its own checks, a comment line, its fields in a fixed order, then its spawn
// sets and rules, each preceded by its count.
void Priv_WriteState(Priv_Writer& w, const T_UnitState& s)
{
    // These checks run before any field of the state is written. Spawn-set and rule checks run
    // inside their loops, after the fields that come before them.
    if (s.directions < 1 || s.framesPerDirection < 1)
        w.Fail("state '" + s.name + "' needs at least one direction and one frame per direction");
    Priv_Range(w, "state timer", s.timerMin, s.timerMax);
    Priv_Range(w, "state frames", s.frameMin, s.frameMax);
    Priv_Range(w, "motion blur interval", s.blurMin, s.blurMax);
    // A sound limited to one instance must have a single pitch, so its minimum and maximum pitch
    // must be equal.
    if (s.soundOneInstance && s.sound.minPitch != s.sound.maxPitch)
        w.Fail("a one-instance state sound has a single pitch");
    // The bound on rules per state is kT_Defs_MaxRules.
    if (s.rules.size() > kT_Defs_MaxRules)
        w.Fail("a state holds at most five rules");
    // Marks where the state starts in the text. Every field after it is written exactly once per
    // state, in this order.
    w.Comment("State " + s.name);
    w.Str("#stateName_STR", s.name, 64);
    w.Float("#stateOnRange_FLOAT", s.onRange);
    w.Str("#stateOnRangeChangeTo_STR", s.onRangeChangeTo, 64);
    w.Str("#stateOnHitChangeTo_STR", s.onHitChangeTo, 64);
    w.Int("#stateOnHitChangeStateDelay_INT", s.onHitDelay);
    w.Int("#stateOnTimerMin_INT", s.timerMin);
    w.Int("#stateOnTimerMax_INT", s.timerMax);
    w.Str("#stateOnTimerChangeTo_STR", s.timerChangeTo, 64);
    w.Int("#stateOnCounter_INT", s.counter);
    w.Str("#stateOnCounterChangeTo_STR", s.counterChangeTo, 64);
    w.Id("#stateSpriteFace_ID", s.sprite);
    w.Int("#stateSpriteFrameMin_INT", s.frameMin);
    w.Int("#stateSpriteFrameMax_INT", s.frameMax);
    w.Bool("#stateUseParentDirection_BOOL", s.useParentDirection);
    w.Int("#stateRequiredVisibilityPercent_INT", s.visibility);
    w.Int("#stateVisibilityDeltaPercent_INT", s.visibilityDelta);
    w.Int("#stateRequiredScalePercent_INT", s.scale);
    w.Int("#stateScaleDeltaPercent_INT", s.scaleDelta);
    w.Int("#stateTintPercent_INT", s.tint);
    w.Int("#stateTintDeltaPercent_INT", s.tintDelta);
    w.Color("#stateTintColor_COLOR", s.tintColor);
    w.Bool("#stateDoColorise_BOOL", s.colorise);
    w.Int("#stateNumDirections_INT", s.directions);
    w.Int("#stateFramesPerDirection_INT", s.framesPerDirection);
    w.Int("#stateFrameDelay_INT", s.frameDelay);
    w.Int("#stateFrameDelta_INT", s.frameDelta);
    w.Bool("#stateDoAnimateBackwards_BOOL", s.animateBackwards);
    w.Bool("#stateDoLoopAnimation_BOOL", s.loop);
    w.Bool("#stateContinuousFrameRandomisation_BOOL", s.randomFrames);
    w.Bool("#stateDoRotateToTarget_BOOL", s.rotateToTarget);
    w.Float("#stateMaxSpeed_FLOAT", s.maxSpeed);
    w.Float("#stateDelta_FLOAT", s.delta);
    w.Float("#stateHoldMaxSpeed_FLOAT", s.holdMaxSpeed);
    w.Float("#stateHoldDelta_FLOAT", s.holdDelta);
    w.Id("#stateFlee_ID", s.flee);
    w.Float("#stateFleeSpeed_FLOAT", s.fleeSpeed);
    w.Float("#stateFleeDelta_FLOAT", s.fleeDelta);
    // Sound fields take a bare base name without the # prefix or type suffix, unlike the other
    // writer calls here.
    w.Sound("stateEntrySound", s.sound);
    w.Int("#stateSoundLoopDelay_INT", s.soundLoopDelay);
    w.Int("#stateSoundMaxNumToPlay_INT", s.soundMaxNum);
    w.Bool("#stateSoundLoop_BOOL", s.soundLoop);
    w.Bool("#stateSoundAllowOnlyOneInstance_BOOL", s.soundOneInstance);
    w.Bool("#stateSoundRepeatOnStateChange_BOOL", s.soundRepeatOnStateChange);
    w.Bool("#invulnerableUntilAllChildrenDestroyed_BOOL", s.invulnerableUntilChildrenDestroyed);
    w.Bool("#invulnerableUntilOwnerDestroyed_BOOL", s.invulnerableUntilOwnerDestroyed);
    w.Bool("#useOwnersVisibility_BOOL", s.useOwnersVisibility);
    w.Bool("#useOwnersScale_BOOL", s.useOwnersScale);
    w.Bool("#canBeDestroyedOnOwnerDestruction_BOOL", s.destroyedWithOwner);
    w.Bool("#canBeDeletedOnOwnerDeletion_BOOL", s.deletedWithOwner);
    w.Bool("#passHitsToOwner_BOOL", s.passHitsToOwner);
    w.Bool("#visuallyReflectOwnerHits_BOOL", s.reflectOwnerHits);
    w.Bool("#destroyOwnerOnDestruction_BOOL", s.destroyOwner);
    w.Id("#collision_Spawn_ID", s.collisionSpawn);
    w.Bool("#collision_RepeatSpawns_BOOL", s.collisionRepeat);
    w.Int("#collision_SpawnDelay_INT", s.collisionDelay);
    // The spawn-set count comes before the sets and is taken from the same vector the loop writes,
    // so the two always agree.
    w.Int("#stateNumSpawnSets_INT", static_cast<int>(s.spawnSets.size()));
    for (const T_UnitSpawnSet& set : s.spawnSets) {
        Priv_Range(w, "spawn rate", set.rateMin, set.rateMax);
        Priv_Range(w, "volley", set.volleyMin, set.volleyMax);
        Priv_Range(w, "volley delay", set.delayMin, set.delayMax);
        // A set naming kT_Defs_None is refused here. T_Defs_AddCatalogue separately checks that
        // any other id names a catalogue unit.
        if (set.unit == kT_Defs_None)
            w.Fail("a spawn set spawns nothing");
        w.Str("#stateSpawnSetName_STR", set.name, 32);
        w.Id("#stateSpawnSetSpawn_ID", set.unit);
        w.Int("#stateSpawnSetXOffset_INT", set.x);
        w.Int("#stateSpawnSetYOffset_INT", set.y);
        w.Bool("#stateSpawnSetAdjustOffsetForUnitRotation_BOOL", set.adjustForRotation);
        w.Bool("#stateSpawnSet_AbsoluteCoordinates_BOOL", set.absolute);
        w.Int("#stateSpawnSetRateMin_INT", set.rateMin);
        w.Int("#stateSpawnSetRateMax_INT", set.rateMax);
        w.Int("#stateSpawnSetNumInVolleyMin_INT", set.volleyMin);
        w.Int("#stateSpawnSetNumInVolleyMax_INT", set.volleyMax);
        w.Int("#stateSpawnSetDelayBetweenEntitiesMin_INT", set.delayMin);
        w.Int("#stateSpawnSetDelayBetweenEntitiesMax_INT", set.delayMax);
        w.Bool("#stateSpawnSetRepeatSpawns_BOOL", set.repeat);
        w.Bool("#stateSpawnSetDon'tSpawnOffscreen_BOOL", set.notOffscreen);
        w.Bool("#stateSpawnSetPauseAnyRotationWhileSpawning_BOOL", set.pauseRotation);
        w.Int("#stateSpawnSetTimeToPauseRotationAfterSpawning_INT", set.pauseRotationTime);
        w.Bool("#stateSpawnSetSpawnIfFleeing_BOOL", set.spawnIfFleeing);
        w.Bool("#stateSpawnSet_StationaryOption_BOOL", set.stationary);
        w.Bool("#stateSpawnSet_TerrainEffectsOption_BOOL", set.terrainEffects);
        w.Bool("#stateSpawnSetSetHeading_BOOL", set.setHeading);
        w.Int("#stateSpawnSetHeadingDegrees_INT", set.heading);
    }
    // Motion-blur, particle and behaviour fields follow the spawn sets, so the sets sit in the
    // middle of the state's text.
    w.Bool("#state_MotionBlur_Required_BOOL", s.blur);
    w.Bool("#state_MotionBlur_AllowGlowDrawing_BOOL", s.blurGlow);
    w.Int("#state_MotionBlur_MinTimeBetweenBlurs_INT", s.blurMin);
    w.Int("#state_MotionBlur_MaxTimeBetweenBlurs_INT", s.blurMax);
    w.Float("#state_MotionBlur_InitialVisibilityPercent_FLOAT", s.blurVisibility);
    w.Float("#state_MotionBlur_VisibilityDeltaPercent_FLOAT", s.blurDelta);
    w.Id("#stateParticles_ID", s.particles);
    w.Color("#stateParticlesColor_COLOR", s.particlesColor);
    w.Bool("#stateParticlesRepeat_BOOL", s.particlesRepeat);
    w.Int("#stateParticles_RepeatDelay_INT", s.particlesDelay);
    w.Int("#stateParticles_MaxNumBursts_INT", s.particlesMax);
    w.Bool("#statePauseVerticalScrolling_BOOL", s.pauseScrolling);
    w.Bool("#stateCollides_BOOL", s.collides);
    w.Bool("#stateInvulnerable_ShieldsDoNotDepleteOnCollision_BOOL", s.invulnerable);
    w.Bool("#statePickup_DoNotChangeAppearanceOnStateChange_BOOL", s.pickupKeepsLook);
    w.Bool("#stateHunts_BOOL", s.hunts);
    w.Bool("#stateCyclicMotion_BOOL", s.cyclic);
    w.Bool("#stateHoldPositionToTarget_BOOL", s.holdPosition);
    w.Bool("#stateReverseDirectionOnReaction_BOOL", s.reverseOnReaction);
    w.Bool("#stateIsTargetable_BOOL", s.targetable);
    w.Bool("#stateCollidesWithPlayers_BOOL", s.collidesWithPlayers);
    w.Bool("#stateLockToOwnerLoc_BOOL", s.lockToOwner);
    w.Bool("#stateLinkToOwnerLoc_BOOL", s.linkToOwner);
    w.Bool("#stateOrbitOwner_BOOL", s.orbitOwner);
    w.Bool("#stateDeleteOnNoActivePlayers_BOOL", s.deleteOnNoPlayers);
    w.Bool("#stateDestructOnNoActivePlayers_BOOL", s.destructOnNoPlayers);
    w.Bool("#stateDestructIfVerticalScrollingNotPaused_BOOL", s.destructIfScrolling);
    w.Bool("#stateDrawToTerrain_BOOL", s.drawToTerrain);
    w.Bool("#stateDoNotGlowOnCollision_BOOL", s.noGlow);
    w.Bool("#stateUseThisStateOnShieldDepletion_BOOL", s.onShieldDepletion);
    w.Bool("#stateUseThisStateOnWeaponPowerupRelease_BOOL", s.onPowerupRelease);
    // The rule count precedes the rules, as with spawn sets.
    w.Int("#stateNumRules_INT", static_cast<int>(s.rules.size()));
    for (const T_UnitRule& r : s.rules) {
        // Each rule needs a unit and a condition. The condition is matched against the known list
        // earlier, in T_Defs_UnitText, and the action against the state names in Priv_CheckStates.
        if (r.unit == kT_Defs_None || r.condition.empty())
            w.Fail("a rule needs a unit and a condition");
        w.Str("#stateRuleName_STR", r.name, 64);
        w.Id("#stateRuleUnit_ID", r.unit);
        w.Int("#stateRuleRange_INT", r.range);
        w.Str("#stateRuleCondition_STR", r.condition, 64);
        w.Str("#stateRuleAction_STR", r.action, 64);
    }
}

// The names of the 17 rule conditions the game knows.
bool Priv_IsCondition(const std::string& inText)
{
    // Built once on first use. Matching is exact, including case and spacing.
    static const std::set<std::string> conditions{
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
    return conditions.count(inText) != 0;
}

} // namespace

// Checks the unit as a whole, then writes its unit fields, then numStates and each state in order.
// The returned text is what T_Defs_AddCatalogue scrambles into a pack.
std::string T_Defs_UnitText(const T_UnitDef& u)
{
    Priv_Writer w("unit '" + u.id + "'");
    // State names and targets are checked before anything is written, so every state's own checks
    // in Priv_WriteState run on a list whose names are known.
    Priv_CheckStates(w, u);
    Priv_Range(w, "group size", u.groupMin, u.groupMax);
    Priv_Range(w, "group delay", u.groupDelayMin, u.groupDelayMax);
    Priv_Range(w, "x offset", u.xMin, u.xMax);
    Priv_Range(w, "y offset", u.yMin, u.yMax);
    Priv_Range(w, "initial speed", u.speedMin, u.speedMax);
    // Shields compare base against maximum, so a base above the maximum fails; T_Arsenal_Shot sets
    // both to the same value.
    Priv_Range(w, "shields", u.shieldsBase, u.shieldsMax);
    // Group size must be at least 1 and coins at least 0, each at most kT_Defs_MaxGroup; a unit
    // left with groupMin 0 fails here.
    if (u.groupMin < 1 || u.groupMax > kT_Defs_MaxGroup || u.coins < 0 || u.coins > kT_Defs_MaxGroup)
        w.Fail("group sizes and coin counts lie within 1..1000 and 0..1000");
    // Fails only when the x range is exactly 0 to 0 and the y range is a single value.
    // T_Arsenal_Burst with radii 0 and 0 gives that and fails; radii 8 and 0 give x from -8 to 8
    // and pass; radii 0 and 5 also pass.
    if ((u.burst || u.implode) && u.xMax == u.xMin && u.yMax == u.yMin && u.xMax == 0)
        w.Fail("a burst or implode unit needs a radius");
    // Every rule of every state must use a known condition, checked before any field is written.
    for (const T_UnitState& s : u.states)
        for (const T_UnitRule& r : s.rules)
            if (!Priv_IsCondition(r.condition))
                w.Fail("unknown rule condition '" + r.condition + "'");

    // The unit's id is not part of its text; it serves as the writer's label here and as the tag
    // id when the catalogue is added.
    w.Str("#name_STR", u.name, 64);
    w.Str("#familyName_STR", u.family, 64);
    w.Str("#description_STR", u.description, 128);
    w.Int("#numInGroupMin_INT", u.groupMin);
    w.Int("#numInGroupMax_INT", u.groupMax);
    w.Int("#groupDelayMin_INT", u.groupDelayMin);
    w.Int("#groupDelayMax_INT", u.groupDelayMax);
    w.Int("#appearsPercent_INT", u.appearsPercent);
    w.Bool("#deleteExistingEntitiesOfThisTypeOwnedByPlayer_BOOL", u.deleteExistingOwned);
    w.Bool("#doNotSpawnIfTypeAlreadyExists_BOOL", u.notIfExists);
    w.Bool("#harmlessToPlayers_BOOL", u.harmless);
    w.Bool("#playerProjectile_BOOL", u.playerProjectile);
    w.Bool("#canBeHitByPlayerProjectile_BOOL", u.hittable);
    w.Bool("#terrainEffect_BOOL", u.terrainEffect);
    w.Bool("#constrainInGameArea_BOOL", u.constrain);
    w.Bool("#castsShadows_BOOL", u.shadows);
    w.Bool("#adjustShadowLocForScaling_BOOL", u.adjustShadow);
    w.Bool("#randomiseInitialLoc_BOOL", u.randomiseLoc);
    w.Bool("#adjustInitialLocForOwnerScale_BOOL", u.adjustForOwnerScale);
    w.Bool("#initiallyHuntsClosestPlayer_BOOL", u.huntsClosest);
    w.Bool("#hittableWhenInvisible_BOOL", u.hittableInvisible);
    w.Bool("#initialHeadingSetInEditor_BOOL", u.headingFromPlacement);
    w.Bool("#fleesNorthOnNoActivePlayers_BOOL", u.fleesNorth);
    w.Bool("#fleesSouthOnNoActivePlayers_BOOL", u.fleesSouth);
    w.Bool("#collidesWithGroundObstacles_BOOL", u.obstacles);
    w.Bool("#canBeSpawnedOnlyWhenPlayersActive_BOOL", u.onlyWhenPlayersActive);
    w.Bool("#usePreviewAppearanceInPlacementEditor_BOOL", u.previewInEditor);
    w.Bool("#allowStationaryOptionInPlacementEditor_BOOL", u.stationaryOption);
    w.Bool("#includeInAirAccuracyCount_BOOL", u.airAccuracy);
    w.Bool("#includeInGroundAccuracyCount_BOOL", u.groundAccuracy);
    w.Id("#editorPreviewSpriteFace_ID", u.previewSprite);
    w.Int("#editorPreviewSpriteFrame_INT", u.previewFrame);
    w.Id("#pickup_Type_ID", u.pickupType);
    w.Id("#pickup_MultiplierSpawn_ID", u.pickupMultiplier);
    w.Int("#pickup_Value_INT", u.pickupValue);
    w.Id("#destructSpawn_ID", u.destructSpawn);
    w.Sound("destructSound", u.destructSound);
    w.Id("#destructParticle_ID", u.destructParticle);
    w.Color("#destructParticleColor_COLOR", u.destructParticleColor);
    w.Str("#destructNotice_STR", u.destructNotice, 32);
    w.Int("#destructNumCoinsToRelease_INT", u.coins);
    w.Id("#destructCoin_ID", u.coin);
    w.Id("#destructCoinOnGroupKill_ID", u.groupKillCoin);
    w.Bool("#destructDestroyChildren_BOOL", u.destroyChildren);
    w.Bool("#destructDeleteChildren_BOOL", u.deleteChildren);
    w.Bool("#destructDrawToTerrain_BOOL", u.destructDrawToTerrain);
    w.Bool("#destructReleaseRandomBonus_BOOL", u.randomBonus);
    w.Bool("#destructCreateObstacle_BOOL", u.obstacle);
    w.Float("#shields_MaxAmount_FLOAT", u.shieldsMax);
    w.Float("#shields_LevelIncrement_FLOAT", u.shieldsIncrement);
    w.Float("#shields_BaseAmount_FLOAT", u.shieldsBase);
    w.Int("#score_INT", u.score);
    w.Float("#damage_FLOAT", u.damage);
    w.Int("#initialVisibilityPercent_INT", u.initialVisibility);
    w.Int("#initialScalePercent_INT", u.initialScale);
    w.Int("#initialScalePercentTolerance_INT", u.initialScaleTolerance);
    w.Id("#drawLayer_ID", u.drawLayer);
    w.Str("#entryNotice_STR", u.entryNotice, 256);
    w.Int("#entryNoticeDelay_INT", u.entryNoticeDelay);
    w.Bool("#displayNoticeOnceOnly_BOOL", u.noticeOnce);
    w.Sound("entryNoticeSound", u.entryNoticeSound);
    w.Id("#hitParticles_ID", u.hitParticles);
    w.Bool("#hitParticleDoCircularBurst_BOOL", u.hitCircular);
    w.Color("#hitParticlesColor_COLOR", u.hitParticlesColor);
    w.Sound("shieldSound", u.shieldSound);
    w.Sound("unshieldedSound", u.unshieldedSound);
    w.Id("#deletionSpawn_ID", u.deletionSpawn);
    w.Float("#xOffsetMin_FLOAT", u.xMin);
    w.Float("#xOffsetMax_FLOAT", u.xMax);
    w.Float("#yOffsetMin_FLOAT", u.yMin);
    w.Float("#yOffsetMax_FLOAT", u.yMax);
    w.Int("#initialHeading_INT", u.heading);
    w.Int("#initialHeadingTolerance_INT", u.headingTolerance);
    w.Bool("#useOwnerHeading_BOOL", u.useOwnerHeading);
    w.Float("#initialSpeedMin_FLOAT", u.speedMin);
    w.Float("#initialSpeedMax_FLOAT", u.speedMax);
    w.Bool("#doBurst_BOOL", u.burst);
    w.Bool("#doImplode_BOOL", u.implode);
    w.Bool("#isGroundBased_BOOL", u.ground);
    w.Bool("#doDeathSpawnOnAnyMedia_BOOL", u.deathSpawnAnyMedia);
    w.Id("#mediaImpactSize_ID", u.mediaImpact);
    // numStates precedes the states, which follow after every unit field.
    w.Int("#numStates_INT", static_cast<int>(u.states.size()));
    for (const T_UnitState& s : u.states)
        Priv_WriteState(w, s);
    return w.Text();
}

// Checks the type and level range, then writes the weapon fields, its spawns, and the air and
// ground power-up blocks, in that order.
std::string T_Defs_WeaponText(const T_WeaponDef& d)
{
    Priv_Writer w("weapon '" + d.id + "'");
    // Type ids are four characters, so AUX carries a trailing space.
    static const std::set<std::string> types{"PEAA", "PEAG", "AUX ", "SPEC"};
    if (types.count(d.type) == 0)
        w.Fail("unknown weapon type " + d.type);
    // Levels start at 1 and minLevel must not exceed maxLevel: levels 3 to 3 pass, 4 to 3 fail.
    if (d.minLevel < 1 || d.minLevel > d.maxLevel)
        w.Fail("bad level range");
    w.Id("#type_ID", d.type);
    w.Id("#default_ID", d.mark);
    w.Str("#name_STR", d.name, 32);
    w.Str("#description1_STR", d.description1, 128);
    w.Str("#description2_STR", d.description2, 128);
    w.Id("#scoreBarPreviewFace_ID", d.icon);
    w.Int("#scoreBarPreviewFrame_INT", d.iconFrame);
    w.Int("#maxAllowed_INT", d.maxAllowed);
    w.Int("#minimumLevelAvailable_INT", d.minLevel);
    w.Int("#maximumLevelAvailable_INT", d.maxLevel);
    w.Id("#player1AppearanceFace_ID", d.face1);
    w.Id("#player2AppearanceFace_ID", d.face2);
    w.Color("#playerGlow_COLOR", d.glow);
    w.Sound("selectionSound", d.selectionSound);
    w.Id("#crosshairFace_ID", d.crosshair);
    w.Int("#crosshairFrame_INT", d.crosshairFrame);
    w.Id("#crosshairLockedFace_ID", d.crosshairLocked);
    w.Int("#crosshairLockedFrame_INT", d.crosshairLockedFrame);
    w.Int("#crosshairXOffset_INT", d.crosshairX);
    w.Int("#crosshairYOffset_INT", d.crosshairY);
    w.Id("#crosshairSpawnOnActivation_ID", d.crosshairSpawn);
    w.Int("#numAmmoInPack_INT", d.ammo);
    w.Int("#ammoWarnAtCount_INT", d.ammoWarnAt);
    w.Str("#ammoWarning_STR", d.ammoWarning, 32);
    w.Bool("#autoRepeat_BOOL", d.autoRepeat);
    w.Int("#delayBetweenLaunches_INT", d.delay);
    w.Int("#delayBetweenLoadLaunches_INT", d.loadDelay);
    w.Int("#shieldIncrease_INT", d.shieldIncrease);
    w.Int("#livesIncrease_INT", d.livesIncrease);
    w.Int("#invulnerableForTime_INT", d.invulnerableFor);
    w.Int("#spawn_NumUnitsToSpawn_INT", static_cast<int>(d.spawns.size()));
    for (const T_WeaponSpawn& s : d.spawns) {
        // Angles are whole degrees from 0 to 359; 360 is refused rather than wrapped.
        if (s.angle < 0 || s.angle > 359)
            w.Fail("spawn angle out of 0..359");
        w.Str("#spawn_Name_STR", s.name, 32);
        w.Id("#spawn_Unit_ID", s.unit);
        w.Int("#spawn_XLoc_INT", s.x);
        w.Int("#spawn_YLoc_INT", s.y);
        w.Bool("#spawn_SetHeading_BOOL", s.setHeading);
        w.Int("#spawn_Angle_INT", s.angle);
    }
    // Air is written before Ground, and each key is built from its prefix, so Air gives
    // #powerup_Air_TimeUntilActivation_INT.
    for (const auto& [prefix, p] : {std::pair<std::string, const T_Powerup*>{"Air", &d.air}, {"Ground", &d.ground}}) {
        const std::string k = "#powerup_" + prefix + "_";
        w.Int(k + "TimeUntilActivation_INT", p->timeUntilActivation);
        w.Id(k + "ActivationSpawn_ID", p->activation);
        w.Int(k + "TimeBetweenPowerLevelChanges_INT", p->timeBetweenLevels);
        w.Int(k + "MaxPowerLevel_INT", p->maxLevel);
        w.Int(k + "OverloadTime_INT", p->overloadTime);
        w.Id(k + "ReleaseSpawn_ID", p->release);
        w.Int(k + "TimeBetweenReleaseSpawns_INT", p->timeBetweenReleases);
        w.Bool(k + "DoReleaseOnMaxPowerLevel_BOOL", p->releaseOnMax);
    }
    return w.Text();
}

// Writes the craft fields with no checks of its own. Its sprite, sound and unit references are
// checked in T_Defs_AddCatalogue.
std::string T_Defs_CraftText(const T_CraftDef& c)
{
    Priv_Writer w("craft '" + c.id + "'");
    w.Str("#name_STR", c.name, 32);
    w.Id("#spriteHighScore_ID", c.highScoreSprite);
    w.Int("#spriteHighScoreFrame_INT", c.highScoreFrame);
    w.Id("#spriteScoreBar_ID", c.barSprite);
    w.Int("#spriteScoreBarFrame_INT", c.barFrame);
    w.Id("#spriteScoreBarPower_ID", c.powerSprite);
    w.Int("#spriteScoreBarPowerFrame_INT", c.powerFrame);
    w.Id("#spriteScoreBarShield_ID", c.shieldSprite);
    w.Int("#spriteScoreBarShieldFrame_INT", c.shieldFrame);
    w.Int("#defaultShieldPercentage_INT", c.defaultShield);
    w.Int("#shieldWarningPercentage_INT", c.shieldWarning);
    w.Int("#shieldBaseHitPercentage_INT", c.shieldBaseHit);
    w.Int("#shieldHitDelay_INT", c.shieldHitDelay);
    w.Color("#hitGlowColor_COLOR", c.hitGlow);
    w.Int("#hitGlowSpeed_INT", c.hitGlowSpeed);
    w.Int("#life_MaxNum_INT", c.maxLives);
    w.Int("#life_NumInitial_INT", c.initialLives);
    w.Int("#life_InitialRequiredScore_INT", c.firstLifeScore);
    w.Int("#life_AdditionalRequiredScore_INT", c.nextLifeScore);
    w.Id("#life_Spawn_ID", c.lifeSpawn);
    w.Int("#waitingTime_INT", c.waitingTime);
    w.Int("#filmIntroTime_INT", c.filmIntroTime);
    w.Int("#introTime_INT", c.introTime);
    w.Int("#gameOverTime_INT", c.gameOverTime);
    w.Int("#dyingTime_INT", c.dyingTime);
    w.Int("#finalDyingTime_INT", c.finalDyingTime);
    w.Int("#entry_soloStartX_INT", c.soloX);
    w.Int("#entry_soloStartY_INT", c.soloY);
    w.Int("#entry_multiStartX_INT", c.multiX);
    w.Int("#entry_multiStartY_INT", c.multiY);
    w.Id("#entry_Spawn_ID", c.entrySpawn);
    w.Float("#entry_StartVelocityX_FLOAT", c.entryStartVX);
    w.Float("#entry_StartVelocityY_FLOAT", c.entryStartVY);
    w.Float("#entry_TargetVelocityX_FLOAT", c.entryTargetVX);
    w.Float("#entry_TargetVelocityY_FLOAT", c.entryTargetVY);
    w.Float("#entry_VelocityDelta_FLOAT", c.entryVelocityDelta);
    w.Int("#entry_InitialDelay_INT", c.entryDelay);
    w.Int("#entry_InvulnerabilityTime_INT", c.entryInvulnerable);
    w.Id("#death_Spawn_ID", c.deathSpawn);
    w.Int("#death_Duration_INT", c.deathDuration);
    w.Id("#active_MoneyCounterSpawn_ID", c.moneyCounterSpawn);
    w.Id("#active_SpawnOnHit_ID", c.hitSpawn);
    w.Id("#active_ShieldWarningObject_ID", c.shieldWarningSpawn);
    w.Id("#active_DefenceBonusObject_ID", c.defenceBonusSpawn);
    w.Float("#active_DefaultMaxSpeed_FLOAT", c.maxSpeed);
    w.Float("#active_VelocityDelta_FLOAT", c.velocityDelta);
    w.Int("#powerupOverload_NumWarnings_INT", c.overloadWarnings);
    w.Int("#powerupOverload_InitialTimeBetweenWarnings_INT", c.overloadInitialGap);
    w.Int("#powerupOverload_MinimumTimeBetweenWarnings_INT", c.overloadMinimumGap);
    w.Float("#powerupOverload_WarningFadePercent_FLOAT", c.overloadFade);
    w.Color("#powerupOverload_Hilite_COLOR", c.overloadHilite);
    w.Sound("powerupOverloadSound", c.overloadSound);
    return w.Text();
}

// Validates a catalogue against the packs and against itself, adds every unit, weapon and craft to
// inPack, then checks the permanent object list. Each definition is added as soon as its own
// references pass. A throw part way through therefore leaves the earlier definitions in the packs.
void T_Defs_AddCatalogue(T_Packs& ioPacks, const std::string& inPack, const T_Catalogue& inCatalogue,
                         const std::vector<std::string>& inPermanentObjects)
{
    // Sprites are every 8-bit image tag and sounds every sound tag across all packs, so areas that
    // add them must run before this.
    std::set<std::string> sprites, sounds, units, craft;
    for (const T_Tag* tag : ioPacks.Tags()) {
        if (tag->type == kF_TagType_Image8)
            sprites.insert(tag->id);
        else if (tag->type == kF_TagType_Sound)
            sounds.insert(tag->id);
    }
    // All unit ids are gathered before any unit is checked, so a unit may name one defined later
    // in the catalogue. A repeated id throws.
    for (const T_UnitDef& u : inCatalogue.units)
        if (!units.insert(u.id).second)
            throw std::runtime_error("unit made twice: " + u.id);
    for (const T_CraftDef& c : inCatalogue.craft)
        craft.insert(c.id);

    // kT_Defs_None always passes, so optional references can stay unset. Any other id must be in
    // the given set, or the call throws, naming the definition and the id that was not found.
    auto need = [](const std::set<std::string>& inSet, const std::string& inID, const char* inKind,
                   const std::string& inWhere) {
        if (inID != kT_Defs_None && inSet.count(inID) == 0)
            throw std::runtime_error(inWhere + " names a missing " + inKind + " '" + inID + "'");
    };
    for (const T_UnitDef& u : inCatalogue.units) {
        const std::string where = "unit '" + u.id + "'";
        need(sprites, u.previewSprite, "sprite", where);
        // References from one unit to others: pickup multiplier, destruction spawn, coin,
        // group-kill coin and deletion spawn.
        for (const std::string* id : {&u.pickupMultiplier, &u.destructSpawn, &u.coin, &u.groupKillCoin, &u.deletionSpawn})
            need(units, *id, "unit", where);
        for (const T_Sound* s : {&u.destructSound, &u.entryNoticeSound, &u.shieldSound, &u.unshieldedSound})
            need(sounds, s->id, "sound", where);
        for (const T_UnitState& s : u.states) {
            need(sprites, s.sprite, "sprite", where);
            need(sounds, s.sound.id, "sound", where);
            need(units, s.collisionSpawn, "unit", where);
            for (const T_UnitSpawnSet& set : s.spawnSets)
                need(units, set.unit, "unit", where);
            for (const T_UnitRule& r : s.rules)
                need(units, r.unit, "unit", where);
        }
        // The unit is added only after all its references resolve; its name becomes the tag name.
        ioPacks.Add(inPack, kF_TagType_UnitDef, u.id, u.name, T_TagText_Scrambled(T_Defs_UnitText(u)));
    }
    // Records whether any weapon carries the DEAG mark; the catalogue is refused without one.
    bool defaultGround = false;
    for (const T_WeaponDef& d : inCatalogue.weapons) {
        const std::string where = "weapon '" + d.id + "'";
        for (const std::string* id : {&d.icon, &d.face1, &d.face2, &d.crosshair, &d.crosshairLocked})
            need(sprites, *id, "sprite", where);
        need(sounds, d.selectionSound.id, "sound", where);
        for (const std::string* id : {&d.crosshairSpawn, &d.air.activation, &d.air.release, &d.ground.activation,
                                      &d.ground.release})
            need(units, *id, "unit", where);
        for (const T_WeaponSpawn& s : d.spawns)
            need(units, s.unit, "unit", where);
        defaultGround = defaultGround || d.mark == "DEAG";
        // Each weapon is added as it is checked, before the DEAG and level-coverage checks below.
        ioPacks.Add(inPack, kF_TagType_WeaponDef, d.id, d.name, T_TagText_Scrambled(T_Defs_WeaponText(d)));
    }
    if (!defaultGround)
        throw std::runtime_error("no default ground weapon");
    // Each of the twelve levels needs, for each of PEAA, PEAG and SPEC, some weapon of that type
    // whose level range covers it; AUX weapons are not required. Example: PEAA weapons for levels
    // 1 to 6 and 8 to 12 leave level 7 uncovered and throw "no weapon of type PEAA at level 7".
    for (int level = 1; level <= 12; ++level)
        for (const char* type : {"PEAA", "PEAG", "SPEC"}) {
            bool found = false;
            for (const T_WeaponDef& d : inCatalogue.weapons)
                found = found || (d.type == type && d.minLevel <= level && level <= d.maxLevel);
            if (!found)
                throw std::runtime_error(std::string("no weapon of type ") + type + " at level " + std::to_string(level));
        }
    for (const T_CraftDef& c : inCatalogue.craft) {
        const std::string where = "craft '" + c.id + "'";
        for (const std::string* id : {&c.highScoreSprite, &c.barSprite, &c.powerSprite, &c.shieldSprite})
            need(sprites, *id, "sprite", where);
        need(sounds, c.overloadSound.id, "sound", where);
        for (const std::string* id : {&c.lifeSpawn, &c.entrySpawn, &c.deathSpawn, &c.moneyCounterSpawn, &c.hitSpawn,
                                      &c.shieldWarningSpawn, &c.defenceBonusSpawn})
            need(units, *id, "unit", where);
        // Craft are added last, after their sprite, sound and unit references resolve.
        ioPacks.Add(inPack, kF_TagType_PlayerDef, c.id, c.name, T_TagText_Scrambled(T_Defs_CraftText(c)));
    }
    // The first two permanent entries must name craft and every later one a unit. An id found only
    // in the other set still throws, with its index.
    for (size_t i = 0; i < inPermanentObjects.size(); ++i) {
        const std::set<std::string>& kind = i < 2 ? craft : units;
        if (kind.count(inPermanentObjects[i]) == 0)
            throw std::runtime_error("permanent object " + std::to_string(i) + " names nothing: " + inPermanentObjects[i]);
    }
}
