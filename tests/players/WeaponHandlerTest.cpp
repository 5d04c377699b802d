// The weapon handler frame by frame: firing cadence, the power-up life cycle with overload,
// release and the queued weapon, ground volleys and their speed, and the score-bar icons.
#include "PlayerFixture.h"

#include <gtest/gtest.h>

namespace {

class Weapons : public PlayerWorld {
protected:
    void SetUp() override
    {
        PlayerWorld::SetUp();
        // The third argument is the level (the ground-volley test passes its level here); every
        // test starts the handler at level 1.
        fHandler.SetUpAtNewGameStart(kG_Game_PlayerNum_0, 0, 1);
        // Setup may record spawns of its own, so the record is cleared to keep each test's
        // CountSpawns to what its own frames spawned.
        Spawns().clear();
    }

    // The buttons held in one frame; all default to released, so a test names only the ones it
    // presses.
    struct Input {
        bool fireAir = false;
        bool fireGround = false;
        bool switchWeapon = false;
    };
    // One frame at game time t; the result and whether the air weapon changed.
    G_WepHandler_Result Frame(int t, Input in, bool* outChanged = nullptr)
    {
        bool changed = false;
        U_Utils_Vector loc = {100.0f, 300.0f};
        // The craft stays at (100, 300) every frame; the crosshair cases below measure against
        // that y of 300.
        const G_WepHandler_Result r = fHandler.Process(&loc, in.fireGround, in.fireAir, in.switchWeapon, t, &changed);
        if (outChanged != nullptr)
            *outChanged = changed;
        return r;
    }

    G_WeaponHandler fHandler;
};

TEST_F(Weapons, FiringCadence)
{
    struct Case {
        const char* what;
        bool autoRepeat;
        int delay;
        // Frames 1..18: 'f' fire held, 's' fire and switch, '.' nothing.
        const char* script;
        const char* shots;  // '*' where a shot is spawned
    };
    // Traces: with auto-repeat and delay 5 shots land on frames 6, 12 and 18; with delay 3 and a
    // press every other frame they land on 5, 9, 13 and 17, so the presses at 3, 7 and 11 come too
    // soon; frame 3 of the last script fires nothing and repeat resumes on frame 4.
    const Case cases[] = {
        {"auto-repeat, delay 5: every sixth frame", true, 5, "ffffffffffffffffff", ".....*.....*.....*"},
        {"one shot per press", false, 0, "fff..ff.f.ffffffff", "*....*..*.*......."},
        {"delay counts from the last shot", false, 3, "f.f.f.f.f.f.f.f.f.", "....*...*...*...*."},
        {"no shot on a switch frame", true, 0, "ffsfffffffffffffff", "**.***************"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fAir->autoRepeat = c.autoRepeat;
        fAir->delayBetweenLaunches = c.delay;
        // Each case restarts the handler because game time starts again at 1.
        fHandler.SetUpAtNewGameStart(kG_Game_PlayerNum_0, 0, 1);
        std::string shots;
        for (int t = 1; t <= 18; ++t) {
            // Cleared every frame so each character of the result reflects only that frame's
            // spawns.
            Spawns().clear();
            const char s = c.script[t - 1];
            // A switch frame ('s') also holds fire, so the missing shot is down to the switch
            // alone.
            Frame(t, {.fireAir = s != '.', .switchWeapon = s == 's'});
            shots += CountSpawns("shot") > 0 ? '*' : '.';
        }
        EXPECT_EQ(shots, c.shots);
    }
}

TEST_F(Weapons, PowerupChargesOverloadsOnceAndReleasesTheLevelsReached)
{
    // A second air weapon, the target of the switch pressed on frame 8 while charging.
    G_WepDef* next = MakeWeapon("ai02", kG_WepDef_Type_AirToAir);
    G_WepDef_Powerup& p = fAir->powerup_Air;
    p.TimeUntilActivation = 3;
    p.ActivationSpawn = ID("actv");
    p.TimeBetweenPowerLevelChanges = 2;
    p.MaxPowerLevel = 10;
    p.OverloadTime = 10;
    p.ReleaseSpawn = ID("rele");
    p.TimeBetweenReleaseSpawns = 1;

    int overloads = 0;
    int t = 1;
    // Held: one shot on the press, charging from the third held frame.
    for (; t <= 30; ++t) {
        // The comparison adds 1 for each frame that reports an overload; the test expects exactly
        // one over 30 held frames.
        overloads += Frame(t, {.fireAir = true, .switchWeapon = t == 8}) == kG_WepHandler_Result_AirPowerupOverloaded;
        if (t == 3) {
            EXPECT_EQ(fHandler.Test_GetPowerup(false).state, 1) << "charging after 3 held frames";
            EXPECT_EQ(CountSpawns("actv"), 1);
            // The handler keeps the unique number of the activation unit it just spawned, the last
            // record.
            EXPECT_EQ(fHandler.Test_GetPowerup(false).powerEntity, Spawns().back().uniqueNum);
        }
    }
    EXPECT_EQ(CountSpawns("shot"), 1) << "no shots while charging";
    EXPECT_EQ(overloads, 1);
    EXPECT_EQ(fHandler.Test_GetPowerup(false).state, 2);
    const int levels = fHandler.Test_GetPowerup(false).powerLevel;
    EXPECT_EQ(levels, 3) << "levels at 6, 9 and 12; the overload at 14 comes before the next";
    // Three levels of a maximum of 10 give 30 percent.
    EXPECT_NEAR(fHandler.AirPowerup_GetPercentage(), 30.0f, 0.001f);
    EXPECT_EQ(fHandler.GetCurrentPermWeaponRefPtr(kG_WepDef_Type_AirToAir), fAir) << "the switch was queued";
    EXPECT_EQ(fHandler.AirWeapon_GetCurrentOrQueuedWeaponRefPtr(), next);

    // The first frame with the button released starts the release.
    EXPECT_EQ(Frame(t++, {}), kG_WepHandler_Result_PowerupReleaseBegun);
    // Twenty idle frames with one frame between release spawns leave room for all three.
    for (int i = 0; i < 20; ++i)
        Frame(t++, {});
    // One release unit for each level reached.
    EXPECT_EQ(CountSpawns("rele"), levels);
    EXPECT_EQ(fHandler.Test_GetPowerup(false).state, 0);
    EXPECT_EQ(fHandler.GetCurrentPermWeaponRefPtr(kG_WepDef_Type_AirToAir), next) << "the queued weapon took over";
    for (const SpawnRecord& s : Spawns())
        EXPECT_NE(s.unit, "none");
}

TEST_F(Weapons, PowerupsNeedTheButtonAndSpawnNoMissingReleaseUnit)
{
    G_WepDef_Powerup& p = fAir->powerup_Air;
    // With no wait to activate, charging still needs the button held.
    p.TimeUntilActivation = 0;
    p.ActivationSpawn = ID("actv");
    p.MaxPowerLevel = 2;
    // With no time between level changes, the six held frames reach the maximum of 2.
    p.TimeBetweenPowerLevelChanges = 0;
    for (int t = 1; t <= 6; ++t)
        Frame(t, {});
    EXPECT_EQ(fHandler.Test_GetPowerup(false).state, 0) << "an activation time of 0 still needs the button";
    EXPECT_EQ(CountSpawns("actv"), 0);

    int t = 7;
    for (; t <= 12; ++t)
        Frame(t, {.fireAir = true});
    EXPECT_EQ(CountSpawns("actv"), 1);
    EXPECT_EQ(fHandler.Test_GetPowerup(false).powerLevel, 2);
    // No ReleaseSpawn is set, so releasing steps the levels down without spawning anything.
    for (; t <= 20; ++t)
        Frame(t, {});
    EXPECT_EQ(fHandler.Test_GetPowerup(false).state, 0) << "levels step down without a release unit";
    EXPECT_EQ(Spawns().size(), 1u) << "the activation unit only: charging began before the press could fire";
}

TEST_F(Weapons, LettingGoBeforeTheFirstLevelReleasesNothing)
{
    G_WepDef_Powerup& p = fAir->powerup_Air;
    p.TimeUntilActivation = 2;
    p.ActivationSpawn = ID("actv");
    p.ReleaseSpawn = ID("rele");
    // A gap of 100 frames means no level is reached before the button is let go on frame 3.
    p.TimeBetweenPowerLevelChanges = 100;
    p.MaxPowerLevel = 3;
    Frame(1, {.fireAir = true});
    Frame(2, {.fireAir = true});
    // Release is still reported at level 0; it just spawns nothing.
    EXPECT_EQ(Frame(3, {}), kG_WepHandler_Result_PowerupReleaseBegun);
    Frame(4, {});
    EXPECT_EQ(fHandler.Test_GetPowerup(false).state, 0);
    EXPECT_EQ(CountSpawns("rele"), 0);
}

TEST_F(Weapons, GroundVolleyGrowsWithTheLevelAndIgnoresPressesMeanwhile)
{
    struct Case {
        int level, shots;
    };
    // Bombs per volley: 2 at level 1, 4 at level 3, and 5 at both 6 and 12, so the count stops
    // growing. The second press, on frame 3, falls inside the first volley and adds nothing.
    for (const Case& c : {Case{1, 2}, Case{3, 4}, Case{6, 5}, Case{12, 5}}) {
        // The level is set both in the game and in the handler's setup on the next line.
        G_Game_Test_SetLevelNumber(c.level);
        fGround->delayBetweenLoadLaunches = 2;
        fHandler.SetUpAtNewGameStart(kG_Game_PlayerNum_0, 0, c.level);
        Spawns().clear();
        for (int t = 1; t <= 40; ++t)
            Frame(t, {.fireGround = t == 1 || t == 3});
        EXPECT_EQ(CountSpawns("bomb"), c.shots) << "level " << c.level;
    }
}

TEST_F(Weapons, GroundShotSpeedFollowsTheCrosshair)
{
    struct Case {
        int yOffset;
        float crosshairY;  // the craft is at y 300
        float factor;
    };
    // For an offset of -100 and the craft at y 300: crosshair at 200 (100 above) gives 1, at 250
    // gives 0.5, and at 330 (below the craft) gives 0.
    const Case cases[] = {{-100, 200.0f, 1.0f}, {-100, 250.0f, 0.5f}, {-100, 330.0f, 0.0f}, {0, 120.0f, 1.0f}};
    int t = 1;
    for (const Case& c : cases) {
        fGround->crosshairYOffset = c.yOffset;
        Spawns().clear();
        Frame(t++, {});
        U_Utils_Vector at = {100.0f, 300.0f};
        fHandler.UpdateLoc(&at);
        fHandler.GetCrosshair()->SetLoc(100.0f, c.crosshairY);
        Frame(t++, {.fireGround = true});
        // The shot need not spawn on the firing frame, so four more frames run before the first
        // record is checked.
        for (int i = 0; i < 4; ++i)
            Frame(t++, {});
        ASSERT_GE(Spawns().size(), 1u);
        EXPECT_FLOAT_EQ(Spawns()[0].speedFactor, c.factor) << "offset " << c.yOffset << " crosshair " << c.crosshairY;
        EXPECT_EQ(Spawns()[0].owner, kG_Game_PlayerNum_0);
    }
}

TEST_F(Weapons, ScoreBarShowsUpToTwoNextWeaponsWithoutRepeats)
{
    // The fixture's air weapon is the first; more are added per case.
    std::vector<G_WepDef*> weapons = {fAir};
    // Weapons are added in this order as count grows; at count 4 ai04 exists but must not show.
    const char* ids[] = {"ai02", "ai03", "ai04"};
    for (int count = 1; count <= 4; ++count) {
        if (count > 1)
            weapons.push_back(MakeWeapon(ids[count - 2], kG_WepDef_Type_AirToAir));
        G_WepHandler_ScoreBarInfo info;
        fHandler.AirWeapon_GetScoreBarInfo(&info);
        SCOPED_TRACE(count);
        // Icon 0 is the current weapon; icons 1 and 2 are the next ones, and a slot with nothing
        // new stays empty instead of repeating a weapon.
        EXPECT_EQ(info.icons[0].spriteID, ID("ai01"));
        EXPECT_EQ(info.icons[1].spriteID, count >= 2 ? ID("ai02") : kG_GameObject_ID_None);
        EXPECT_EQ(info.icons[2].spriteID, count >= 3 ? ID("ai03") : kG_GameObject_ID_None);
    }
}

TEST_F(Weapons, SwitchWithNothingElseKeepsTheWeaponButReportsAChange)
{
    bool changed = false;
    // There is only one air weapon, so the switch finds nothing else and still reports a change.
    Frame(1, {.switchWeapon = true}, &changed);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(fHandler.AirWeapon_HasChanged());
    EXPECT_EQ(fHandler.GetCurrentPermWeaponRefPtr(kG_WepDef_Type_AirToAir), fAir);
    // The button is still held on frame 2, so no new switch happens.
    Frame(2, {.switchWeapon = true}, &changed);
    EXPECT_FALSE(changed) << "only a new press switches";
}

TEST_F(Weapons, AuxiliaryWeaponsToggleAndFireWithTheAirWeapon)
{
    G_WepDef* aux = MakeWeapon("aux1", kG_WepDef_Type_Auxiliary, "auxs");
    // ChangeWeapon on an auxiliary toggles it: this call adds it, and the second call below
    // removes it, emptying the list.
    fHandler.ChangeWeapon(kG_WepDef_Type_Auxiliary, aux);
    Frame(1, {.fireAir = true});
    // The auxiliary fires with the air button, spawning its own "auxs" unit.
    EXPECT_EQ(CountSpawns("auxs"), 1);
    fHandler.ChangeWeapon(kG_WepDef_Type_Auxiliary, aux);
    EXPECT_EQ(fHandler.Test_GetAuxilaryList()->GetNumLinks(), 0);
}

TEST_F(Weapons, AppearanceWithNothingQueuedKeepsTheWeapons)
{
    // With nothing queued, neither permanent weapon changes.
    fHandler.SetUpForAppearance(false);
    EXPECT_EQ(fHandler.GetCurrentPermWeaponRefPtr(kG_WepDef_Type_AirToAir), fAir);
    EXPECT_EQ(fHandler.GetCurrentPermWeaponRefPtr(kG_WepDef_Type_AirToGround), fGround);
}

}  // namespace
