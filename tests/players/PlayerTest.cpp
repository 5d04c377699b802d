// The player record and its control: extra lives, hits, destruction with its coins, the state
// timeline, movement and banking, the money counter, the defence bonus, the multiplier and
// the one random draw of a level start.
#include "PlayerFixture.h"
#include "G_Bgnd.h"
#include "G_Entity.h"
#include "G_Input.h"
#include "G_UnitDef.h"

#include <gtest/gtest.h>

#include "G_Film.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// This holds player 0's inputs for the current frame. Feed passes them on, and player 1 always
// gets none.
G_Input_PlayerInputs sFeed = {};

// Inputs by letter: u up, r right, d down, l left, g fire ground, a fire air, s switch.
G_Input_PlayerInputs In(const std::string& inKeys)
{
    // The field order follows the input struct: up, right, down, left, fire ground, fire air,
    // switch. Letters may come in any order, and repeats change nothing.
    auto has = [&](char c) { return inKeys.find(c) != std::string::npos; };
    return {has('u'), has('r'), has('d'), has('l'), has('g'), has('a'), has('s')};
}
void Feed(int, G_Input_PlayerInputs outInputs[kG_Game_NumPlayers])
{
    outInputs[0] = sFeed;
    outInputs[1] = {};
}

class Players : public PlayerWorld {
protected:
    // Spawns are cleared after the level start, so spawns made during setup never count in a test.
    void SetUp() override
    {
        PlayerWorld::SetUp();
        fPlayer.SetUpAtNewGameStart(kG_Game_PlayerNum_0, kG_Game_Type_OnePlayer, 0, 1);
        fPlayer.ResetAtLevelStart(static_cast<long>(ID("lev1")), 0);
        G_Input_Test_SetFeed(Feed);
        sFeed = {};
        Spawns().clear();
    }
    void TearDown() override
    {
        G_Input_Test_SetFeed(nullptr);
        PlayerWorld::TearDown();
    }

    // Frames until the craft is active (the entry delay is 5).
    void Appear()
    {
        // Loops until the craft is active. A state that never turns active would never end this
        // loop.
        while (!fPlayer.IsState(kG_Player_State_Active))
            Step();
    }
    void Step(bool inWaiting = false)
    {
        // Game time is set before the inputs are cached and processed. fTime is then advanced, so
        // it always holds the next frame's time.
        G_Game_Test_SetGameTime(fTime);
        G_Input_CachePlayerInputs();
        fPlayer.Process(true, false, fTime, nullptr, kG_Game_Mode_Live, inWaiting);
        ++fTime;
    }

    G_Player fPlayer;
    int fTime = 1;
};

TEST_F(Players, NewGameSetsUpOnlyThePlayersInTheGame)
{
    G_Player second;
    // Player 1 in a one-player game stays out of the game, and score, money, lives and shield
    // changes have no effect on it.
    second.SetUpAtNewGameStart(kG_Game_PlayerNum_1, kG_Game_Type_OnePlayer, 0, 1);
    EXPECT_FALSE(second.InGame());
    EXPECT_TRUE(second.IsState(kG_Player_State_Leaving));
    second.Score_Adjust(100, false);
    second.Money_Change(5);
    second.Lives_Add(true);
    second.Shields_IncreasePercentage(10.0f);
    EXPECT_EQ(second.Score_Get(), 0);
    EXPECT_EQ(second.Money_Get(), 0);
    EXPECT_EQ(second.Lives_Get(), 0);
    EXPECT_EQ(second.Shields_GetPercentage(), 0.0f);

    EXPECT_EQ(fPlayer.Lives_Get(), 3);
    G_Player late;
    late.SetUpAtNewGameStart(kG_Game_PlayerNum_0, kG_Game_Type_OnePlayer, 0, 2);
    EXPECT_EQ(late.Lives_Get(), 1) << "a game started above the first level gives one life";
}

TEST_F(Players, ExtraLifeThresholds)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, bool>> adjustments;  // points, raw
        int lives;
        int nextThreshold;
    };
    // Passing needs more than the threshold, so exactly 1000 is not enough. For "the cap", scores
    // of 1001, 2001, 3201 and 5201 pass 1000, 2000, 3100 and 4300 in turn, and the step grows
    // 1000, 1100, 1200, 1300, so the next threshold is 5600. Lives stop at the maximum of 5.
    const Case cases[] = {
        {"below the first threshold", {{1000, false}}, 3, 1000},
        {"past the first", {{1001, false}}, 4, 2000},
        {"one jump past two thresholds gives one life", {{2500, false}}, 4, 2000},
        {"the step grows by 100 after each", {{1001, false}, {1000, false}}, 5, 3100},
        {"the cap holds", {{1001, false}, {1000, false}, {1200, false}, {2000, false}}, 5, 5600},
        {"a raw adjustment gives none", {{5000, true}}, 3, 1000},
        {"points lost give none", {{-5, false}}, 3, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts a new game, so lives and thresholds start fresh.
        fPlayer.SetUpAtNewGameStart(kG_Game_PlayerNum_0, kG_Game_Type_OnePlayer, 0, 1);
        for (const auto& [points, raw] : c.adjustments)
            fPlayer.Score_Adjust(points, raw);
        EXPECT_EQ(fPlayer.Lives_Get(), c.lives);
        EXPECT_EQ(fPlayer.Test_GetNextExtraLifeScore(), c.nextThreshold);
    }
}

TEST_F(Players, ScoreMoneyAndThresholdsStayInRange)
{
    fPlayer.Score_Set(INT_MAX - 10);
    fPlayer.Score_Adjust(INT_MAX, true);
    EXPECT_EQ(fPlayer.Score_Get(), INT_MAX);
    fPlayer.Score_Adjust(INT_MAX, false);
    EXPECT_EQ(fPlayer.Score_Get(), INT_MAX);
    // INT_MAX plus INT_MIN is exactly -1, so a raw adjustment downwards is added as it is, while
    // upward adjustments saturate at INT_MAX.
    fPlayer.Score_Adjust(INT_MIN, true);
    EXPECT_EQ(fPlayer.Score_Get(), -1);
    fPlayer.Money_Set(INT_MAX);
    fPlayer.Money_Change(1);
    EXPECT_EQ(fPlayer.Money_Get(), INT_MAX);
    // With an extra-life step of INT_MAX, the next threshold saturates at INT_MAX instead of
    // wrapping.
    fDef->life_AdditionalRequiredScore = INT_MAX;
    fPlayer.Score_Set(0);
    fPlayer.Score_Adjust(2000, false);
    fPlayer.Score_Adjust(2000, false);
    EXPECT_EQ(fPlayer.Test_GetNextExtraLifeScore(), INT_MAX);
}

TEST_F(Players, Hits)
{
    struct Case {
        const char* what;
        float damage;  // 10 % of shields per point
        bool invulnerable;
        bool destroyed;
        float shields;
        int sparks;
    };
    // At 10 % per point, 10 takes exactly 100, leaving 0 and a survivor, while 10.5 goes to -5 and
    // destroys the craft. Sparks appear on a damaging hit that leaves the craft alive, and also
    // when the craft is invulnerable.
    const Case cases[] = {
        {"shields exactly 0 survive", 10.0f, false, false, 0.0f, 1},
        {"below 0 destroys, the shields left as they fell", 10.5f, false, true, -5.0f, 0},
        {"a light hit", 2.0f, false, false, 80.0f, 1},
        {"invulnerable: no loss, still glows and sparks", 10.5f, true, false, 100.0f, 1},
        {"no damage: a glow only", 0.0f, false, false, 100.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fPlayer.ResetAtLevelStart(static_cast<long>(ID("lev1")), fTime);
        Appear();
        for (int i = 0; i < 10; ++i)
            Step();  // past the interval between hit sparks
        fPlayer.SetInvulnerability(c.invulnerable, false);
        // The glow is stopped first so that fGlowing reflects only this hit.
        fPlayer.Glow_Stop();
        Spawns().clear();
        fPlayer.Hit(c.damage, fTime);
        EXPECT_EQ(fPlayer.IsState(kG_Player_State_Destroyed), c.destroyed);
        EXPECT_EQ(fPlayer.Shields_GetPercentage(), c.shields);
        EXPECT_EQ(CountSpawns("spar"), c.sparks);
        EXPECT_EQ(fPlayer.fGlowing, !c.destroyed);
        EXPECT_EQ(CountSpawns("boom"), c.destroyed ? 1 : 0);
    }
}

TEST_F(Players, ShieldWarningOnceAndHitDelayFromTheLastReset)
{
    fDef->shieldHitDelay = 5;
    Appear();
    // The craft became active at time 6, but time 3 is within the delay of 5 after the level-start
    // reset at 0, so no damage is taken.
    fPlayer.Hit(1.0f, 3);
    EXPECT_EQ(fPlayer.Shields_GetPercentage(), 100.0f) << "before the delay after a reset";
    // 70 % damage leaves 30 %, exactly the warning level, so one warning object spawns.
    fPlayer.Hit(7.0f, fTime);
    EXPECT_EQ(CountSpawns("warn"), 1);
    fPlayer.Hit(1.0f, fTime + 1);
    EXPECT_EQ(fPlayer.Shields_GetPercentage(), 30.0f) << "within the delay of the last hit";
    // Five frames after the last hit is outside the delay, so damage applies again. The second
    // crossing below 30 does not warn again.
    fPlayer.Hit(1.0f, fTime + 5);
    EXPECT_EQ(fPlayer.Shields_GetPercentage(), 20.0f);
    EXPECT_EQ(CountSpawns("warn"), 1);
}

TEST_F(Players, DestructionDropsTheMoneyAsCoins)
{
    Appear();
    fPlayer.Money_Set(67);
    // The money is split greedily into the largest coins: 67 = 50 + 10 + 5 + 1 + 1.
    fPlayer.Destroy(fTime);
    EXPECT_EQ(CountSpawns("c050"), 1);
    EXPECT_EQ(CountSpawns("c010"), 1);
    EXPECT_EQ(CountSpawns("c005"), 1);
    EXPECT_EQ(CountSpawns("c001"), 2);
    for (const SpawnRecord& s : Spawns())
        if (s.unit[0] == 'c') {
            EXPECT_EQ(s.owner, kG_Game_PlayerNum_None) << "coins belong to no one";
        }
    EXPECT_EQ(fPlayer.Money_Get(), 0);
    EXPECT_TRUE(fPlayer.IsInvulnerable());
}

TEST_F(Players, StateTimelineToTheLastLife)
{
    fPlayer.Lives_Set(2);
    std::vector<std::pair<int, G_Player_StateFlag>> changes;
    G_Player_StateFlag last = fPlayer.GetState();
    // The craft is destroyed the moment it becomes active. The 200-frame cap ends the loop if the
    // player never leaves.
    for (int i = 0; i < 200 && fPlayer.InGame(); ++i) {
        if (fPlayer.IsState(kG_Player_State_Active))
            fPlayer.Destroy(fTime);
        Step();
        if (fPlayer.GetState() != last) {
            last = fPlayer.GetState();
            // fTime - 1 is the time of the frame that Step has just processed.
            changes.push_back({fTime - 1, last});
        }
    }
    // Appears after the entry delay of 5, dies at once, waits the dying time of 20 with two
    // lives, appears, dies, waits the final dying time of 60, then leaves after 50.
    const std::vector<std::pair<int, G_Player_StateFlag>> expected = {
        {6, kG_Player_State_Active},   {7, kG_Player_State_Destroyed},  {28, kG_Player_State_Active},
        {29, kG_Player_State_Destroyed}, {90, kG_Player_State_Leaving},
    };
    EXPECT_EQ(changes, expected);
    EXPECT_FALSE(fPlayer.InGame());
    EXPECT_EQ(fPlayer.Lives_Get(), 0);
}

TEST_F(Players, ALeavingPlayerAtALevelStartIsBackInPlay)
{
    fPlayer.Lives_Set(0);
    fPlayer.SetState(kG_Player_State_Leaving, fTime);
    // A level start turns a leaving player with no lives into a waiting one, and it appears again
    // without gaining a life.
    fPlayer.ResetAtLevelStart(static_cast<long>(ID("lev2")), fTime);
    EXPECT_TRUE(fPlayer.IsState(kG_Player_State_Waiting));
    Appear();
    EXPECT_EQ(fPlayer.Lives_Get(), 0);
}

TEST_F(Players, MovementAndBanking)
{
    struct Case {
        const char* what;
        G_Input_PlayerInputs inputs;
        int frames;
        float startX, startY;
        float x, y, vx;
        int frame;
        int sideScroll;
    };
    // With a velocity change of 1 per frame and a maximum of 4, six frames to the right move 1 + 2
    // + 3 + 4 + 4 + 4 = 18, from 240 to 258. The top limit is 20 and the bottom is the 480-pixel
    // play area.
    const Case cases[] = {
        {"right accelerates to the maximum and banks right", In("r"), 6, 240, 300, 258, 300, 4, 6, 6},
        {"left and right together bank left, no push", In("rl"), 3, 240, 300, 240, 300, 0, 3, -3},
        {"the left edge", In("l"), 10, 0, 300, -32, 300, 0, 3, -10},
        {"the top limit", In("u"), 10, 240, 22, 240, 20, 0, 0, 0},
        {"the bottom", In("d"), 10, 240, 478, 240, 480, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fPlayer.ResetAtLevelStart(static_cast<long>(ID("lev1")), fTime);
        Appear();
        // Scrolling is zeroed so that the side scroll read afterwards reflects only this case's
        // movement.
        G_Bgnd_Test_SetScrolling(0, 0, 0);
        fPlayer.SetLoc(c.startX, c.startY);
        sFeed = c.inputs;
        for (int i = 0; i < c.frames; ++i)
            Step();
        sFeed = {};
        EXPECT_FLOAT_EQ(fPlayer.fLoc.x, c.x);
        EXPECT_FLOAT_EQ(fPlayer.fLoc.y, c.y);
        EXPECT_FLOAT_EQ(fPlayer.fVelocity.x, c.vx);
        EXPECT_EQ(fPlayer.fFrame, c.frame);
        EXPECT_EQ(G_Bgnd_GetSideScrolling(), c.sideScroll);
    }
    // From banking right (frame 4) with left held the next frame is 3.
    fPlayer.fFrame = 4;
    sFeed = In("l");
    Step();
    EXPECT_EQ(fPlayer.fFrame, 3);
}

// While the craft holds at the bottom, the offset grows by 4 a frame up to 40, so the crosshair
// sits at 480 - 100 + 40. Once released it shrinks by 2 a frame, giving 40 - 5 * 2 = 30.
TEST_F(Players, CrosshairPulledCloserAtTheBottom)
{
    Appear();
    sFeed = In("d");
    for (int i = 0; i < 200; ++i)
        Step();
    EXPECT_EQ(fPlayer.Test_GetCrosshairOffset(), 40);
    EXPECT_FLOAT_EQ(fPlayer.Weapons().GetCrosshair()->fLoc.y, 480.0f - 100.0f + 40.0f);
    sFeed = {};
    for (int i = 0; i < 5; ++i)
        Step();
    EXPECT_EQ(fPlayer.Test_GetCrosshairOffset(), 30);
}

TEST_F(Players, MoneyCounterTimeline)
{
    // 13 money at 10 a unit: a total of 130 in ticks of 50.
    fPlayer.Money_Set(13);
    ASSERT_TRUE(fPlayer.MoneyCounter_Start(100, true));
    EXPECT_EQ(CountSpawns("cntr"), 1);
    EXPECT_FLOAT_EQ(Spawns().back().loc.y, 230.0f) << "the second line sits lower";
    std::vector<int> totals;
    int t = 101;
    int finishedAt = 0;
    // The loop stops at the frame where processing reports the end, and it is capped at time 200.
    for (; t < 200 && finishedAt == 0; ++t) {
        const int before = fPlayer.Test_GetCounterTotal();
        if (fPlayer.MoneyCounter_Process(t))
            finishedAt = t;
        if (fPlayer.Test_GetCounterTotal() != before)
            totals.push_back(fPlayer.Test_GetCounterTotal());
    }
    EXPECT_EQ(totals, (std::vector<int>{80, 30, 0}));
    EXPECT_EQ(fPlayer.Score_Get(), 150) << "three whole ticks are counted";
    EXPECT_STREQ(fPlayer.Test_GetCounterText(), "String 1413String 1510String 160");
    EXPECT_GT(finishedAt, 0);
    EXPECT_EQ(fPlayer.Test_GetCounterState(), 8);
}

TEST_F(Players, MoneyCounterAlwaysEnds)
{
    // Large totals still finish, because a tick is at least 1 % of the total, so about 100 ticks
    // at most.
    for (int money : {0, 1, INT_MAX}) {
        SCOPED_TRACE(money);
        fPlayer.Money_Set(money);
        fPlayer.MoneyCounter_Reset();
        fPlayer.MoneyCounter_Start(0, false);
        bool done = false;
        for (int t = 1; t < 100000 && !done; ++t)
            done = fPlayer.MoneyCounter_Process(t);
        EXPECT_TRUE(done);
    }
}

TEST_F(Players, DefenceBonusOncePerLevelForAnUndamagedPlayer)
{
    Appear();
    // An invulnerable hit does no damage, so the craft still counts as undamaged.
    fPlayer.SetInvulnerability(true, false);
    fPlayer.Hit(1.0f, fTime);
    // Two waiting frames still give only one bonus of 1000 at level 1.
    Step(true);
    Step(true);
    EXPECT_EQ(CountSpawns("defb"), 1);
    EXPECT_EQ(fPlayer.Score_Get(), 1000);

    fPlayer.ResetAtLevelStart(static_cast<long>(ID("lev2")), fTime);
    Appear();
    fPlayer.SetInvulnerability(false, false);
    fPlayer.Hit(1.0f, fTime);
    Step(true);
    EXPECT_EQ(CountSpawns("defb"), 1) << "a damaged player gets none";
}

TEST_F(Players, MultiplierObjectFollowsTheMultiplier)
{
    Appear();
    // Six advances take the multiplier to 10. The object the player tracks is the unique number
    // the recording sink gave its last spawn.
    for (int i = 0; i < 6; ++i)
        fPlayer.Multiplier_Advance();
    EXPECT_EQ(fPlayer.Multiplier_Get(), 10);
    EXPECT_EQ(CountSpawns("mx10"), 1);
    EXPECT_EQ(fPlayer.Test_GetMultiplierObject(), Spawns().back().uniqueNum);
    fPlayer.ResetAtLevelStart(static_cast<long>(ID("lev2")), fTime);
    EXPECT_EQ(fPlayer.Test_GetMultiplierObject(), -1) << "entity numbers restart every level";
    Appear();
    EXPECT_EQ(CountSpawns("mx10"), 2) << "the multiplier shows again on appearing";
    fPlayer.Destroy(fTime);
    EXPECT_EQ(fPlayer.Multiplier_Get(), 1);
}

TEST_F(Players, OneRandomDrawPerPlayerInGameAtALevelStart)
{
    G_Player second;
    second.SetUpAtNewGameStart(kG_Game_PlayerNum_1, kG_Game_Type_OnePlayer, 0, 1);
    // The state after a single draw from seed 99 is recorded. Two level starts from the same seed
    // must reach the same state, so only the player in the game draws.
    U_Utils_RandomSeed(99);
    (void)U_Utils_RandomInt(400, 2000);
    const uint32_t afterOne = U_Utils_RandomGetState();
    U_Utils_RandomSeed(99);
    fPlayer.ResetAtLevelStart(static_cast<long>(ID("lev2")), 0);
    second.ResetAtLevelStart(static_cast<long>(ID("lev2")), 0);
    EXPECT_EQ(U_Utils_RandomGetState(), afterOne);
}

TEST_F(Players, OverloadWarningsEndInDestruction)
{
    fDef->powerupOverload_NumWarnings = 3;
    fDef->powerupOverload_InitialTimeBetweenWarnings = 4;
    fDef->powerupOverload_MinimumTimeBetweenWarnings = 2;
    fDef->powerupOverload_WarningFadePercent = 50.0f;
    fAir->powerup_Air = {1, ID("actv"), 1, 10, 3, ID("rele"), 1, false};
    Appear();
    sFeed = In("a");
    int overloadStart = 0;
    // Air fire is held until the craft is no longer active. The overload must have begun before it
    // ends in destruction within 100 frames.
    for (int i = 0; i < 100 && fPlayer.IsState(kG_Player_State_Active); ++i) {
        Step();
        if (overloadStart == 0 && fPlayer.Test_IsOverloadActive())
            overloadStart = fTime;
    }
    EXPECT_GT(overloadStart, 0);
    EXPECT_TRUE(fPlayer.IsState(kG_Player_State_Destroyed));
}

TEST_F(Players, EntitiesReachThePlayersThroughTheirHooks)
{
    G_Player second;
    second.SetUpAtNewGameStart(kG_Game_PlayerNum_1, kG_Game_Type_TwoPlayer, 0, 1);
    second.ResetAtLevelStart(static_cast<long>(ID("lev1")), 0);
    // Registering both players lets entity collisions reach a player by number.
    G_Player_RegisterWithEntities(&fPlayer, &second);
    Appear();
    G_UnitDef unit;
    std::memset(static_cast<void*>(&unit), 0, sizeof(unit));
    G_UnitDef_SetToDefaults(&unit);
    G_Entity pickup;
    pickup.fUnit = &unit;
    struct Case {
        const char* type;
        int value;
    };
    // A coin adds 7 money, an extra life takes 3 to 4, and a shield pickup of -30 leaves 70 % and
    // a glow. The multiplier pickup is ignored because the second craft is still waiting.
    for (const Case& c : {Case{"coin", 7}, Case{"exli", 0}, Case{"mult", 0}, Case{"shie", -30}}) {
        unit.fileData.pickup_Type = ID(c.type);
        unit.fileData.pickup_Value = c.value;
        EXPECT_TRUE(G_EG_Priv_ApplyCollisionToPlayer(kG_Game_PlayerNum_1, &pickup)) << c.type;
    }
    EXPECT_EQ(second.Money_Get(), 7);
    EXPECT_TRUE(second.fGlowing);
    EXPECT_EQ(second.Lives_Get(), 4);
    EXPECT_EQ(second.Multiplier_Get(), 1) << "a multiplier needs an active craft";
    EXPECT_EQ(second.Shields_GetPercentage(), 70.0f);
    EXPECT_EQ(fPlayer.Money_Get(), 0) << "the other player is untouched";

    unit.fileData.pickup_Type = ID("mult");
    // Player 0 has appeared, so the same pickup raises its multiplier to 2 and spawns the matching
    // object.
    G_EG_Priv_ApplyCollisionToPlayer(kG_Game_PlayerNum_0, &pickup);
    EXPECT_EQ(fPlayer.Multiplier_Get(), 2);
    EXPECT_EQ(CountSpawns("mx02"), 1);
    pickup.fUnit = nullptr;
}

}  // namespace

namespace {

// A scripted live game of one craft recorded into a film, then replayed from the film alone:
// every frame's position, banking frame, score, spawns and generator state must match.
class PlayerFilm : public PlayerWorld {
protected:
    // The script is static so it can be installed as a plain function feed. It repeats every 40
    // frames: 10 frames right with air fire, 10 left with ground fire, 5 up with air fire and
    // switch, 5 down with both fires, then 10 idle.
    static void Script(int inFrame, G_Input_PlayerInputs outInputs[kG_Game_NumPlayers])
    {
        const int f = inFrame % 40;
        outInputs[0] = In(f < 10 ? "ra" : f < 20 ? "lg" : f < 25 ? "uas" : f < 30 ? "dga" : "");
        outInputs[1] = {};
    }

    // Both runs start from seed 77 with a new player and a cleared spawn list. Each frame's digest
    // holds position, banking frame, score, spawn count and generator state, so any drift between
    // recording and playback shows in the frame where it starts.
    std::vector<std::string> Run(G_Film* inFilm, G_Game_Mode inMode)
    {
        G_Player player;
        U_Utils_RandomSeed(77);
        Spawns().clear();
        player.SetUpAtNewGameStart(kG_Game_PlayerNum_0, kG_Game_Type_OnePlayer, 0, 1);
        player.ResetAtLevelStart(static_cast<long>(ID("lev1")), 0);
        std::vector<std::string> digests;
        for (int t = 1; t <= 120; ++t) {
            G_Game_Test_SetGameTime(t);
            G_Input_CachePlayerInputs();
            // The second argument is true only in film mode, when inputs come from the film rather
            // than the feed.
            player.Process(true, inMode == kG_Game_Mode_Film, t, inFilm, inMode, false);
            if (t % 30 == 0)
                player.Score_Adjust(10, false);
            (void)U_Utils_RandomInt(0, 9);  // the rest of the frame draws too
            char line[160];
            std::snprintf(line, sizeof(line), "%d %.3f %.3f %d %d %zu %u", t, player.fLoc.x, player.fLoc.y,
                          player.fFrame, player.Score_Get(), Spawns().size(), U_Utils_RandomGetState());
            digests.push_back(line);
        }
        return digests;
    }
};

TEST_F(PlayerFilm, ReplaysFromItsFilm)
{
    G_Film film;
    film.StartRecording(static_cast<long>(ID("lev1")), kG_Game_Type_OnePlayer, 77);
    G_Input_Test_SetFeed(Script);
    const std::vector<std::string> live = Run(&film, kG_Game_Mode_Live);
    // This feed holds every direction at once, so a replay that read the devices instead of the
    // film would show in the digests.
    G_Input_Test_SetFeed([](int, G_Input_PlayerInputs outInputs[kG_Game_NumPlayers]) {
        outInputs[0] = In("rlud");  // the devices must be ignored in a film
        outInputs[1] = {};
    });
    long level = 0;
    G_Game_Type type = kG_Game_Type_TwoPlayer;
    long seed = 0;
    // The level, type and seed that playback reports are not checked. Only the replayed frames are
    // compared.
    film.StartPlayback(&level, &type, &seed);
    const std::vector<std::string> replayed = Run(&film, kG_Game_Mode_Film);
    G_Input_Test_SetFeed(nullptr);
    EXPECT_EQ(live, replayed);
    EXPECT_GT(CountSpawns("shot") + CountSpawns("bomb"), 0) << "the script fires";
}

}  // namespace

namespace {

// Whatever numbers the data holds, a craft flies, fires, charges, is hit and counts its money
// without overflowing (the sanitizer build checks each step).
TEST_F(Players, ExtremeDataStaysDefined)
{
    for (int32_t v : {INT32_MIN, -1, 0, INT32_MAX}) {
        SCOPED_TRACE(v);
        // Chained assignments set each group of fields to the same extreme value.
        fDef->shieldHitDelay = fDef->gameOverTime = fDef->entry_InvulnerabilityTime = v;
        fDef->powerupOverload_NumWarnings = fDef->powerupOverload_InitialTimeBetweenWarnings = v;
        fDef->powerupOverload_MinimumTimeBetweenWarnings = v;
        fDef->life_AdditionalRequiredScore = fDef->life_InitialRequiredScore = v;
        fAir->delayBetweenLaunches = fGround->delayBetweenLaunches = fGround->delayBetweenLoadLaunches = v;
        fGround->crosshairYOffset = fGround->crosshairXOffset = v;
        fAir->powerup_Air = {v, ID("actv"), v, v, v, ID("rele"), v, true};
        fPlayer.SetUpAtNewGameStart(kG_Game_PlayerNum_0, kG_Game_Type_OnePlayer, 0, 1);
        fPlayer.ResetAtLevelStart(static_cast<long>(ID("lev1")), fTime);
        fPlayer.Money_Set(v);
        fPlayer.Score_Set(v);
        // Thirty frames alternate firing patterns while hits and adjustments of the same extreme
        // value are applied each frame.
        for (int i = 0; i < 30; ++i) {
            sFeed = In(i % 3 == 0 ? "adg" : "rag");
            Step();
            fPlayer.Hit(static_cast<float>(v), fTime);
            fPlayer.Score_Adjust(v, i % 2 == 0);
        }
        // The counter is run for 40 frames without requiring it to finish. Only well-defined
        // arithmetic is checked.
        fPlayer.MoneyCounter_Start(fTime, true);
        for (int i = 0; i < 40; ++i)
            fPlayer.MoneyCounter_Process(fTime + i);
        fPlayer.Destroy(fTime);
    }
    // sFeed is static and outlives the test, so it is cleared so that later tests start with no
    // inputs held.
    sFeed = {};
}

}  // namespace
