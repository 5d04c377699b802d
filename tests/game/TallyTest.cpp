// The level-end tally on small numbers: its timeline frame by frame, the accuracy bands and
// their bonus (no targets, more destroyed than targets, a band worth nothing, a bonus that is
// not a whole number of ticks), the perfect-game reward, the numbers that would keep it from
// ever finishing, and a line of the longest texts.
#include "F_ListText.h"
#include "G_Game.h"
#include "G_Level.h"
#include "G_Res.h"
#include "TestEngine.h"
#include "TestGame.h"
#include "TestPermData.h"
#include "TestScreen.h"
#include "U_Pak.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {
// Bands 10 points wide worth 50 at 100 %, then 40, 30, 20, 10 and 0; the text after 2 frames
// (5 when all levels are completed), steps of 1 frame, a tick every frame of at least 3 or 30 %
// of the bonus; a fade-in step of 20 (more than the blend left on its second frame), a
// perfect reward of 7 points flashed twice.
std::map<int, float> TallyNumbers()
{
    return TestScreenNumbers({{kPerm_Float_TallyBandWidth, 10},
                              {kPerm_Float_TallyBandValuePerfect, 50},
                              {kPerm_Float_TallyBandValue1, 40},
                              {191, 30},
                              {192, 20},
                              {193, 10},
                              {kPerm_Float_TallyBandValue5, 0},
                              {kPerm_Float_TallyTextDelay, 2},
                              {kPerm_Float_TallyTextDelayAllLevels, 5},
                              {kPerm_Float_TallyStepDelay, 1},
                              {kPerm_Float_TallyTickInterval, 0},
                              {kPerm_Float_TallySmallestTick, 3},
                              {kPerm_Float_TallyTickFraction, 0.3f},
                              {kPerm_Float_TallyPauseAfterCount, 1},
                              {kPerm_Float_TallyFadeOutTime, 1},
                              {kPerm_Float_TallyFadeInSpeed, 20},
                              {kPerm_Float_TallyFadeOutSpeed, 20},
                              {kPerm_Float_PerfectRewardPoints, 7},
                              {kPerm_Float_PerfectTextShownFrames, 1},
                              {kPerm_Float_PerfectTextHiddenFrames, 1},
                              {kPerm_Float_PerfectRewardFlashes, 2}});
}

class TallyTest : public TestEngineFixture {
protected:
    void SetUp() override
    {
        StartEngine({.permData = Numbers()});
        G_Res_LoadPermGameStrings();
        TestWriteLevelSet(1);
        U_Pak_BuildTagIndex(false, false);
        G_Level_Init();
        G_Game_Test_SetLevelNumber(2);
    }
    void TearDown() override
    {
        G_Game_Test_SetLevelEnd(0, false);
        G_Game_Test_SetLevelNumber(0);
        G_Level_ShutDown();
        StopEngine();
    }
    virtual std::map<int, float> Numbers() const { return TallyNumbers(); }

    // A level that spawned and destroyed so many ground targets; the stand-in players' scores
    // start from nothing.
    static void LevelEnded(int inTargets, int inDestroyed)
    {
        G_Game_Priv_GroundAccuracy_Reset();
        G_Game_Priv_LevelEndBonus_Reset();
        for (int i = 0; i < inTargets; ++i)
            G_Game_GroundAccuracy_AddTarget();
        for (int i = 0; i < inDestroyed; ++i)
            G_Game_GroundAccuracy_AddDestroyed();
        for (G_Game_PlayerNum p : {kG_Game_PlayerNum_0, kG_Game_PlayerNum_1})
            G_Game_Test_SetPlayer(p, false, 0, 0);
    }
    static G_Game_LevelEndState State()
    {
        G_Game_LevelEndState state;
        G_Game_GetLevelEndState(&state);
        return state;
    }
    static void Append(std::string* inOutLine, int inValue)
    {
        if (inOutLine == nullptr)
            return;
        if (!inOutLine->empty())
            inOutLine->push_back(' ');
        inOutLine->append(std::to_string(inValue));
    }
    // Runs the tally from game time 100 until it finishes (at most 200 frames); the frame it
    // finished on, relative to the start.
    static int RunToEnd(std::string* outStates = nullptr, std::string* outBlends = nullptr)
    {
        G_Game_Priv_LevelEndBonus_Start(100);
        for (int f = 1; f <= 200; ++f) {
            const bool finished = G_Game_Priv_LevelEndBonus_Process(100 + f);
            const G_Game_Tally& tally = State().tally;
            Append(outStates, static_cast<int>(tally.state));
            Append(outBlends, static_cast<int>(tally.textBlend));
            if (finished)
                return f;
        }
        return -1;
    }
};
}  // namespace

TEST_F(TallyTest, TimelineOfABonusCountedInTicks)
{
    // 9 of 10 at level 2: the first band below 100 %, 40 x 2 = 80 in ticks of 30 % (24).
    LevelEnded(10, 9);
    std::string states, blends;
    EXPECT_EQ(RunToEnd(&states, &blends), 20);
    EXPECT_EQ(states, "1 1 2 2 3 3 4 4 5 5 6 6 6 6 6 7 7 8 8 8");
    EXPECT_EQ(blends, "32 32 32 12 0 0 0 0 0 0 0 0 0 0 0 0 0 0 20 32") << "the fade-in stops at 0, never wraps";
    const G_Game_LevelEndState end = State();
    EXPECT_EQ(end.tally.percent, 90);
    EXPECT_EQ(end.tally.tickAmount, 24);
    EXPECT_EQ(end.tally.bonus, 0);
    EXPECT_EQ(std::string(end.tally.text), "String 11" "90%" "String 12" "0");
    // Four ticks of 24: the bonus rounded up to whole ticks, for both player records.
    EXPECT_EQ(G_Game_Test_GetScore(kG_Game_PlayerNum_0), 96);
    EXPECT_EQ(G_Game_Test_GetScore(kG_Game_PlayerNum_1), 96);
    EXPECT_FALSE(end.rewardNextLevel);
    EXPECT_TRUE(G_Game_Priv_LevelEndBonus_Process(200)) << "every later call is finished too";
}

TEST_F(TallyTest, AccuracyBandsAndTheirBonus)
{
    struct Case {
        const char* what;
        int targets, destroyed;
        int percent, bonus, tick;
        const char* text;  // the line once the bonus is shown
        int score;
        bool rewardNextLevel;
        int perfectLevels;
    };
    const Case cases[] = {
        {"no targets", 0, 0, 0, 0, 0, "String 110%String 12String 13", 0, false, 0},
        {"more destroyed than targets", 2, 3, 150, 100, 30, "String 11150%String 12100", 120, true, 0},
        {"exactly all", 4, 4, 100, 100, 30, "String 11100%String 12100", 120, true, 1},
        {"a band worth nothing", 10, 5, 50, 0, 0, "String 1150%String 12String 13", 0, false, 0},
        {"the lowest band with a value", 10, 6, 60, 20, 6, "String 1160%String 1220", 24, false, 0},
        {"just under a band", 3, 2, 66, 20, 6, "String 1166%String 1220", 24, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        G_Game_Test_SetLevelEnd(0, false);
        LevelEnded(c.targets, c.destroyed);
        G_Game_Priv_LevelEndBonus_Start(100);
        G_Game_LevelEndState end = State();
        EXPECT_EQ(end.tally.percent, c.percent);
        EXPECT_EQ(end.tally.bonus, c.bonus);
        EXPECT_EQ(end.tally.tickAmount, c.tick);
        EXPECT_EQ(end.rewardNextLevel, c.rewardNextLevel);
        // The bonus is shown on the first frame of its step.
        int t = 101;
        while (State().tally.state < 5)
            G_Game_Priv_LevelEndBonus_Process(t++);
        G_Game_Priv_LevelEndBonus_Process(t++);
        EXPECT_EQ(std::string(State().tally.text), c.text);
        while (!G_Game_Priv_LevelEndBonus_Process(t++))
            ASSERT_LT(t, 400);
        EXPECT_EQ(G_Game_Test_GetScore(kG_Game_PlayerNum_0), c.score);
        EXPECT_EQ(State().perfectLevels, c.perfectLevels);
    }
}

TEST_F(TallyTest, APerfectGameFlashesItsRewardAfterTheLastLevel)
{
    // Eleven perfect levels before this one, all of them completed: the longer delay before
    // the text, then the reward flashed twice at 7 raw points a flash.
    G_Game_Test_SetLevelEnd(11, true);
    LevelEnded(5, 5);
    std::string states;
    EXPECT_EQ(RunToEnd(&states), 32);
    EXPECT_EQ(states, "1 1 1 1 1 2 2 3 3 4 4 5 5 6 6 6 6 6 7 7 8 8 9 9 10 10 9 9 10 10 10 10");
    EXPECT_EQ(State().perfectLevels, 12);
    EXPECT_EQ(State().tally.perfectRewardCount, 2);
    EXPECT_FALSE(State().tally.perfectRewardActive);
    // Bonus 50 x 2 = 100 in ticks of 30: 120, then two flashes of 7.
    EXPECT_EQ(G_Game_Test_GetScore(kG_Game_PlayerNum_0), 134);
}

namespace {
// Data that would stall the tally: no smallest tick, no share of the bonus, a fade-in step of
// nothing and a fade-out step backwards.
class StallingTallyTest : public TallyTest {
protected:
    std::map<int, float> Numbers() const override
    {
        std::map<int, float> numbers = TallyNumbers();
        numbers[kPerm_Float_TallySmallestTick] = 0;
        numbers[kPerm_Float_TallyTickFraction] = 0;
        numbers[kPerm_Float_TallyFadeInSpeed] = 0;
        numbers[kPerm_Float_TallyFadeOutSpeed] = -40;
        return numbers;
    }
};
}  // namespace

TEST_F(StallingTallyTest, EveryTickCountsAtLeastOnePointAndTheBlendStaysInRange)
{
    LevelEnded(10, 9);
    std::string blends;
    const int frames = RunToEnd(nullptr, &blends);
    EXPECT_EQ(State().tally.tickAmount, 1);
    EXPECT_EQ(frames, 20 - 4 + 80) << "80 ticks of 1 point, one a frame";
    EXPECT_EQ(G_Game_Test_GetScore(kG_Game_PlayerNum_0), 80);
    EXPECT_EQ(blends.find_first_not_of("32 "), std::string::npos) << blends;
}

TEST_F(TallyTest, TheLineKeepsToItsSizeWithTheLongestTexts)
{
    // The accuracy, bonus and no-bonus words at their longest: the line is cut, not overrun.
    std::vector<std::string> strings;
    for (int i = 0; i < kG_Res_NumPermGameStrings; ++i)
        strings.push_back(std::string(127, static_cast<char>('a' + i % 26)));
    TestWriteLocalTag("stli", "GameStrings[pgsl].txt", F_ListText_StringList(strings) + kF_ListText_StringLineEnd,
                      true);
    U_Pak_BuildTagIndex(false, false);
    G_Res_LoadPermGameStrings();
    LevelEnded(10, 1);
    ASSERT_GT(RunToEnd(), 0);
    const std::string text = State().tally.text;
    EXPECT_EQ(text.size(), 255u);
    EXPECT_EQ(text, (strings[11] + "10%" + strings[12] + strings[13]).substr(0, 255));
}
