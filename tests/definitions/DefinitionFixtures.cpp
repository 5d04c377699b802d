// The hand-written definition texts: the keys in file order, one a line, each with its own value.
#include "DefinitionFixtures.h"

#include <string>

namespace {
// Unit definition header keys, one per line in the order they appear in a unit file, each with a
// value distinct from the keys around it, so a value read from the wrong key shows up as a wrong
// number or ID. The raw string starts and ends with a newline. It stops before #numStates_INT,
// which TestUnitText writes after it, followed by the state blocks.
const char* const kUnitKeys = R"(
#name_STR <Gunboat>
#familyName_STR <Navy>
#description_STR <A boat with a gun>
#numInGroupMin_INT <4>
#numInGroupMax_INT <5>
#groupDelayMin_INT <6>
#groupDelayMax_INT <7>
#appearsPercent_INT <8>
#deleteExistingEntitiesOfThisTypeOwnedByPlayer_BOOL <TRUE>
#doNotSpawnIfTypeAlreadyExists_BOOL <FALSE>
#harmlessToPlayers_BOOL <TRUE>
#playerProjectile_BOOL <FALSE>
#canBeHitByPlayerProjectile_BOOL <TRUE>
#terrainEffect_BOOL <FALSE>
#constrainInGameArea_BOOL <TRUE>
#castsShadows_BOOL <FALSE>
#adjustShadowLocForScaling_BOOL <TRUE>
#randomiseInitialLoc_BOOL <FALSE>
#adjustInitialLocForOwnerScale_BOOL <TRUE>
#initiallyHuntsClosestPlayer_BOOL <FALSE>
#hittableWhenInvisible_BOOL <TRUE>
#initialHeadingSetInEditor_BOOL <FALSE>
#fleesNorthOnNoActivePlayers_BOOL <TRUE>
#fleesSouthOnNoActivePlayers_BOOL <FALSE>
#collidesWithGroundObstacles_BOOL <TRUE>
#canBeSpawnedOnlyWhenPlayersActive_BOOL <FALSE>
#usePreviewAppearanceInPlacementEditor_BOOL <TRUE>
#allowStationaryOptionInPlacementEditor_BOOL <FALSE>
#includeInAirAccuracyCount_BOOL <TRUE>
#includeInGroundAccuracyCount_BOOL <FALSE>
#editorPreviewSpriteFace_ID <sp31>
#editorPreviewSpriteFrame_INT <32>
#pickup_Type_ID <coin>
#pickup_MultiplierSpawn_ID <u034>
#pickup_Value_INT <35>
#destructSpawn_ID <u036>
#destructSound_ID <s037>
#destructSound_MinVolume_INT <38>
#destructSound_MaxVolume_INT <39>
#destructSound_Priority_INT <40>
#destructSound_MinPitch_FLOAT <0.41>
#destructSound_MaxPitch_FLOAT <1.42>
#destructParticle_ID <p043>
#destructParticleColor_COLOR <FF0000>
#destructNotice_STR <Sunk!>
#destructNumCoinsToRelease_INT <46>
#destructCoin_ID <u047>
#destructCoinOnGroupKill_ID <u048>
#destructDestroyChildren_BOOL <TRUE>
#destructDeleteChildren_BOOL <TRUE>
#destructDrawToTerrain_BOOL <FALSE>
#destructReleaseRandomBonus_BOOL <TRUE>
#destructCreateObstacle_BOOL <FALSE>
#shields_MaxAmount_FLOAT <54.5>
#shields_LevelIncrement_FLOAT <55.5>
#shields_BaseAmount_FLOAT <5.5>
#score_INT <57>
#damage_FLOAT <58.5>
#initialVisibilityPercent_INT <59>
#initialScalePercent_INT <60>
#initialScalePercentTolerance_INT <61>
#drawLayer_ID <l062>
#entryNotice_STR <Incoming>
#entryNoticeDelay_INT <64>
#displayNoticeOnceOnly_BOOL <TRUE>
#entryNoticeSound_ID <s066>
#entryNoticeSound_MinVolume_INT <67>
#entryNoticeSound_MaxVolume_INT <68>
#entryNoticeSound_Priority_INT <69>
#entryNoticeSound_MinPitch_FLOAT <0.70>
#entryNoticeSound_MaxPitch_FLOAT <1.71>
#hitParticles_ID <p072>
#hitParticleDoCircularBurst_BOOL <TRUE>
#hitParticlesColor_COLOR <00FF00>
#shieldSound_ID <s075>
#shieldSound_MinVolume_INT <76>
#shieldSound_MaxVolume_INT <77>
#shieldSound_Priority_INT <78>
#shieldSound_MinPitch_FLOAT <0.79>
#shieldSound_MaxPitch_FLOAT <1.80>
#unshieldedSound_ID <s081>
#unshieldedSound_MinVolume_INT <82>
#unshieldedSound_MaxVolume_INT <83>
#unshieldedSound_Priority_INT <84>
#unshieldedSound_MinPitch_FLOAT <0.85>
#unshieldedSound_MaxPitch_FLOAT <1.86>
#deletionSpawn_ID <u087>
#xOffsetMin_FLOAT <-88.5>
#xOffsetMax_FLOAT <89.5>
#yOffsetMin_FLOAT <-90.5>
#yOffsetMax_FLOAT <91.5>
#initialHeading_INT <92>
#initialHeadingTolerance_INT <93>
#useOwnerHeading_BOOL <TRUE>
#initialSpeedMin_FLOAT <9.5>
#initialSpeedMax_FLOAT <96.5>
#doBurst_BOOL <TRUE>
#doImplode_BOOL <FALSE>
#isGroundBased_BOOL <TRUE>
#doDeathSpawnOnAnyMedia_BOOL <FALSE>
#mediaImpactSize_ID <m101>
)";

const char* const kUnitState = R"(
// A state
#stateName_STR <Cruise>
#stateOnRange_FLOAT <202.5>
#stateOnRangeChangeTo_STR <Attack>
#stateOnHitChangeTo_STR <Hurt>
#stateOnHitChangeStateDelay_INT <205>
#stateOnTimerMin_INT <206>
#stateOnTimerMax_INT <207>
#stateOnTimerChangeTo_STR <Timed>
#stateOnCounter_INT <209>
#stateOnCounterChangeTo_STR <Counted>
#stateSpriteFace_ID <sp11>
#stateSpriteFrameMin_INT <212>
#stateSpriteFrameMax_INT <213>
#stateUseParentDirection_BOOL <TRUE>
#stateRequiredVisibilityPercent_INT <215>
#stateVisibilityDeltaPercent_INT <216>
#stateRequiredScalePercent_INT <217>
#stateScaleDeltaPercent_INT <218>
#stateTintPercent_INT <219>
#stateTintDeltaPercent_INT <220>
#stateTintColor_COLOR <0000FF>
#stateDoColorise_BOOL <TRUE>
#stateNumDirections_INT <223>
#stateFramesPerDirection_INT <224>
#stateFrameDelay_INT <225>
#stateFrameDelta_INT <226>
#stateDoAnimateBackwards_BOOL <TRUE>
#stateDoLoopAnimation_BOOL <FALSE>
#stateContinuousFrameRandomisation_BOOL <TRUE>
#stateDoRotateToTarget_BOOL <FALSE>
#stateMaxSpeed_FLOAT <231.5>
#stateDelta_FLOAT <232.5>
#stateHoldMaxSpeed_FLOAT <233.5>
#stateHoldDelta_FLOAT <234.5>
#stateFlee_ID <nora>
#stateFleeSpeed_FLOAT <236.5>
#stateFleeDelta_FLOAT <237.5>
#stateEntrySound_ID <s238>
#stateEntrySound_MinVolume_INT <239>
#stateEntrySound_MaxVolume_INT <240>
#stateEntrySound_Priority_INT <241>
#stateEntrySound_MinPitch_FLOAT <0.42>
#stateEntrySound_MaxPitch_FLOAT <2.43>
#stateSoundLoopDelay_INT <244>
#stateSoundMaxNumToPlay_INT <245>
#stateSoundLoop_BOOL <TRUE>
#stateSoundAllowOnlyOneInstance_BOOL <FALSE>
#stateSoundRepeatOnStateChange_BOOL <TRUE>
#invulnerableUntilAllChildrenDestroyed_BOOL <FALSE>
#invulnerableUntilOwnerDestroyed_BOOL <TRUE>
#useOwnersVisibility_BOOL <FALSE>
#useOwnersScale_BOOL <TRUE>
#canBeDestroyedOnOwnerDestruction_BOOL <FALSE>
#canBeDeletedOnOwnerDeletion_BOOL <TRUE>
#passHitsToOwner_BOOL <FALSE>
#visuallyReflectOwnerHits_BOOL <TRUE>
#destroyOwnerOnDestruction_BOOL <FALSE>
#collision_Spawn_ID <u258>
#collision_RepeatSpawns_BOOL <TRUE>
#collision_SpawnDelay_INT <260>
#stateNumSpawnSets_INT <1>
#stateSpawnSetName_STR <Guns>
#stateSpawnSetSpawn_ID <u302>
#stateSpawnSetXOffset_INT <303>
#stateSpawnSetYOffset_INT <304>
#stateSpawnSetAdjustOffsetForUnitRotation_BOOL <TRUE>
#stateSpawnSet_AbsoluteCoordinates_BOOL <FALSE>
#stateSpawnSetRateMin_INT <307>
#stateSpawnSetRateMax_INT <308>
#stateSpawnSetNumInVolleyMin_INT <309>
#stateSpawnSetNumInVolleyMax_INT <310>
#stateSpawnSetDelayBetweenEntitiesMin_INT <311>
#stateSpawnSetDelayBetweenEntitiesMax_INT <312>
#stateSpawnSetRepeatSpawns_BOOL <TRUE>
#stateSpawnSetDon'tSpawnOffscreen_BOOL <FALSE>
#stateSpawnSetPauseAnyRotationWhileSpawning_BOOL <TRUE>
#stateSpawnSetTimeToPauseRotationAfterSpawning_INT <316>
#stateSpawnSetSpawnIfFleeing_BOOL <FALSE>
#stateSpawnSet_StationaryOption_BOOL <TRUE>
#stateSpawnSet_TerrainEffectsOption_BOOL <FALSE>
#stateSpawnSetSetHeading_BOOL <TRUE>
#stateSpawnSetHeadingDegrees_INT <321>
#state_MotionBlur_Required_BOOL <TRUE>
#state_MotionBlur_AllowGlowDrawing_BOOL <FALSE>
#state_MotionBlur_MinTimeBetweenBlurs_INT <264>
#state_MotionBlur_MaxTimeBetweenBlurs_INT <265>
#state_MotionBlur_InitialVisibilityPercent_FLOAT <266.5>
#state_MotionBlur_VisibilityDeltaPercent_FLOAT <267.5>
#stateParticles_ID <p268>
#stateParticlesColor_COLOR <FFFF00>
#stateParticlesRepeat_BOOL <TRUE>
#stateParticles_RepeatDelay_INT <271>
#stateParticles_MaxNumBursts_INT <272>
#statePauseVerticalScrolling_BOOL <TRUE>
#stateCollides_BOOL <FALSE>
#stateInvulnerable_ShieldsDoNotDepleteOnCollision_BOOL <TRUE>
#statePickup_DoNotChangeAppearanceOnStateChange_BOOL <FALSE>
#stateHunts_BOOL <TRUE>
#stateCyclicMotion_BOOL <FALSE>
#stateHoldPositionToTarget_BOOL <TRUE>
#stateReverseDirectionOnReaction_BOOL <FALSE>
#stateIsTargetable_BOOL <TRUE>
#stateCollidesWithPlayers_BOOL <FALSE>
#stateLockToOwnerLoc_BOOL <TRUE>
#stateLinkToOwnerLoc_BOOL <FALSE>
#stateOrbitOwner_BOOL <TRUE>
#stateDeleteOnNoActivePlayers_BOOL <FALSE>
#stateDestructOnNoActivePlayers_BOOL <TRUE>
#stateDestructIfVerticalScrollingNotPaused_BOOL <FALSE>
#stateDrawToTerrain_BOOL <TRUE>
#stateDoNotGlowOnCollision_BOOL <FALSE>
#stateUseThisStateOnShieldDepletion_BOOL <TRUE>
#stateUseThisStateOnWeaponPowerupRelease_BOOL <FALSE>
#stateNumRules_INT <2>
#stateRuleName_STR <First rule>
#stateRuleUnit_ID <u401>
#stateRuleRange_INT <402>
#stateRuleCondition_STR <IF_IN_RANGE>
#stateRuleAction_STR <Attack>
#stateRuleName_STR <Second rule>
#stateRuleUnit_ID <none>
#stateRuleRange_INT <412>
#stateRuleCondition_STR <IF_ALONE>
#stateRuleAction_STR <Flee>
)";

// Weapon definition text. #spawn_NumUnitsToSpawn_INT <2> is followed by exactly two spawn blocks
// of six keys each. Their angles are 400 and -30, one above a full turn and one negative. The air
// and ground powerup groups carry the same seven keys in the same order, with different values.
const char* const kWeapon = R"(
#type_ID <PEAG>
#default_ID <DEAG>
#name_STR <Bomb>
#description1_STR <Drops bombs>
#description2_STR <On the ground>
#scoreBarPreviewFace_ID <sp06>
#scoreBarPreviewFrame_INT <7>
#maxAllowed_INT <8>
#minimumLevelAvailable_INT <2>
#maximumLevelAvailable_INT <10>
#player1AppearanceFace_ID <sp11>
#player2AppearanceFace_ID <sp12>
#playerGlow_COLOR <FF00FF>
#selectionSound_ID <s014>
#selectionSound_MinVolume_INT <15>
#selectionSound_MaxVolume_INT <16>
#selectionSound_Priority_INT <17>
#selectionSound_MinPitch_FLOAT <0.18>
#selectionSound_MaxPitch_FLOAT <1.19>
#crosshairFace_ID <sp20>
#crosshairFrame_INT <21>
#crosshairLockedFace_ID <sp22>
#crosshairLockedFrame_INT <23>
#crosshairXOffset_INT <24>
#crosshairYOffset_INT <-25>
#crosshairSpawnOnActivation_ID <u026>
#numAmmoInPack_INT <27>
#ammoWarnAtCount_INT <28>
#ammoWarning_STR <Low ammo>
#autoRepeat_BOOL <TRUE>
#delayBetweenLaunches_INT <31>
#delayBetweenLoadLaunches_INT <32>
#shieldIncrease_INT <33>
#livesIncrease_INT <34>
#invulnerableForTime_INT <35>
#spawn_NumUnitsToSpawn_INT <2>
#spawn_Name_STR <Left>
#spawn_Unit_ID <u101>
#spawn_XLoc_INT <-102>
#spawn_YLoc_INT <103>
#spawn_SetHeading_BOOL <TRUE>
#spawn_Angle_INT <400>
#spawn_Name_STR <Right>
#spawn_Unit_ID <u111>
#spawn_XLoc_INT <112>
#spawn_YLoc_INT <113>
#spawn_SetHeading_BOOL <FALSE>
#spawn_Angle_INT <-30>
#powerup_Air_TimeUntilActivation_INT <37>
#powerup_Air_ActivationSpawn_ID <u038>
#powerup_Air_TimeBetweenPowerLevelChanges_INT <39>
#powerup_Air_MaxPowerLevel_INT <40>
#powerup_Air_OverloadTime_INT <41>
#powerup_Air_ReleaseSpawn_ID <u042>
#powerup_Air_TimeBetweenReleaseSpawns_INT <43>
#powerup_Air_DoReleaseOnMaxPowerLevel_BOOL <TRUE>
#powerup_Ground_TimeUntilActivation_INT <45>
#powerup_Ground_ActivationSpawn_ID <u046>
#powerup_Ground_TimeBetweenPowerLevelChanges_INT <47>
#powerup_Ground_MaxPowerLevel_INT <48>
#powerup_Ground_OverloadTime_INT <49>
#powerup_Ground_ReleaseSpawn_ID <u050>
#powerup_Ground_TimeBetweenReleaseSpawns_INT <51>
#powerup_Ground_DoReleaseOnMaxPowerLevel_BOOL <FALSE>
)";

// Player definition text in file order, with no repeated blocks and no counts. Most values are the
// key's place in the list, so a reader that drifts by one key reads a neighbour's number instead.
const char* const kPlayer = R"(
#name_STR <Falcon>
#spriteHighScore_ID <sp02>
#spriteHighScoreFrame_INT <3>
#spriteScoreBar_ID <sp04>
#spriteScoreBarFrame_INT <5>
#spriteScoreBarPower_ID <sp06>
#spriteScoreBarPowerFrame_INT <7>
#spriteScoreBarShield_ID <sp08>
#spriteScoreBarShieldFrame_INT <9>
#defaultShieldPercentage_INT <10>
#shieldWarningPercentage_INT <11>
#shieldBaseHitPercentage_INT <12>
#shieldHitDelay_INT <13>
#hitGlowColor_COLOR <FF0000>
#hitGlowSpeed_INT <15>
#life_MaxNum_INT <16>
#life_NumInitial_INT <17>
#life_InitialRequiredScore_INT <18>
#life_AdditionalRequiredScore_INT <19>
#life_Spawn_ID <u020>
#waitingTime_INT <21>
#filmIntroTime_INT <22>
#introTime_INT <23>
#gameOverTime_INT <24>
#dyingTime_INT <25>
#finalDyingTime_INT <26>
#entry_soloStartX_INT <27>
#entry_soloStartY_INT <28>
#entry_multiStartX_INT <29>
#entry_multiStartY_INT <30>
#entry_Spawn_ID <u031>
#entry_StartVelocityX_FLOAT <32.5>
#entry_StartVelocityY_FLOAT <33.5>
#entry_TargetVelocityX_FLOAT <34.5>
#entry_TargetVelocityY_FLOAT <35.5>
#entry_VelocityDelta_FLOAT <36.5>
#entry_InitialDelay_INT <37>
#entry_InvulnerabilityTime_INT <38>
#death_Spawn_ID <u039>
#death_Duration_INT <40>
#active_MoneyCounterSpawn_ID <u041>
#active_SpawnOnHit_ID <u042>
#active_ShieldWarningObject_ID <u043>
#active_DefenceBonusObject_ID <u044>
#active_DefaultMaxSpeed_FLOAT <45.5>
#active_VelocityDelta_FLOAT <46.5>
#powerupOverload_NumWarnings_INT <47>
#powerupOverload_InitialTimeBetweenWarnings_INT <48>
#powerupOverload_MinimumTimeBetweenWarnings_INT <49>
#powerupOverload_WarningFadePercent_FLOAT <50.5>
#powerupOverload_Hilite_COLOR <00FF00>
#powerupOverloadSound_ID <s052>
#powerupOverloadSound_MinVolume_INT <53>
#powerupOverloadSound_MaxVolume_INT <54>
#powerupOverloadSound_Priority_INT <55>
#powerupOverloadSound_MinPitch_FLOAT <0.56>
#powerupOverloadSound_MaxPitch_FLOAT <1.57>
)";
}  // namespace

// Builds a whole unit file: the header keys, then the state count, then that many identical state
// blocks. For example, inNumStates = 2 gives kUnitKeys + "#numStates_INT <2>\n" + kUnitState +
// kUnitState. With zero or a negative count, no state block is appended, but the count line still
// carries that number, such as <0> or <-1>, so a test can check how the reader handles it.
std::string TestUnitText(int inNumStates)
{
    // kUnitKeys ends in a newline, so the count key starts a line of its own. The trailing "\n"
    // does the same for the first state block, which also opens with a newline.
    std::string text = std::string(kUnitKeys) + "#numStates_INT <" + std::to_string(inNumStates) + ">\n";
    // Each pass appends the same block, so every state of the result has the same name and values.
    // A reader cannot tell one state from another by content, only by position.
    for (int i = 0; i < inNumStates; ++i)
        text += kUnitState;
    return text;
}

// Returns the fixed weapon text as a new string, ready for TestReplace to edit without touching
// the constant.
std::string TestWeaponText() { return kWeapon; }
// Returns the fixed player text as a new string in the same way.
std::string TestPlayerText() { return kPlayer; }

// Edits a fixture by replacing only the first occurrence of inFrom with inTo. inText is taken by
// value, so the caller's string is left unchanged and the edited copy is returned. The first match
// may not be the key the caller means. For example, TestReplace(TestWeaponText(), "<2>", "<3>")
// changes #minimumLevelAvailable_INT, which comes before #spawn_NumUnitsToSpawn_INT. Including the
// key name in inFrom, such as "#spawn_NumUnitsToSpawn_INT <2>", picks the intended line.
std::string TestReplace(std::string inText, const std::string& inFrom, const std::string& inTo)
{
    // std::string::find gives the first match. An empty inFrom matches at 0, so inTo is inserted
    // at the very start of the text.
    const size_t at = inText.find(inFrom);
    // When inFrom is absent, the text is returned unchanged and nothing signals the miss. A test
    // that depends on the edit should check the result differs from the input.
    if (at != std::string::npos)
        inText.replace(at, inFrom.size(), inTo);
    // The returned copy holds at most one replacement, even when inFrom occurs several times. This
    // is the case for "<TRUE>" or for the repeated state blocks built by TestUnitText.
    return inText;
}
