// The score bar on the program's own start-up over the generated packs: the texts it shows,
// the bars converging without overshoot, when a block is marked for drawing, and what a
// frame copies: nothing when nothing changed, only the score's rectangle when the score did.
#include "FC_Start.h"
#include "G_Player.h"
#include "G_Res.h"
#include "G_ScoreBar.h"
#include "G_WeaponDefinitions.h"
#include "Kit_Video.h"
#include "TestEngine.h"
#include "TestGame.h"
#include "TestScreen.h"
#include "U_Display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {
constexpr uint16_t kMarker = 0x1234;

class ScoreBarTest : public TestEngineFixture {
protected:
    void SetUp() override
    {
        TestInstallGameData(fFolder);
        StartEngine({.boxes = &kTestBoxes_ToStderr, .window = true, .core = false});
        FC_StartModules(Kit_AudioDevice::kVirtual);
        G_Game_Test_SetLevelNumber(1);
        G_WepDef_LoadResourcesForLevel(1);
        for (int i = 0; i < kG_Game_NumPlayers; ++i)
            fPlayers[i].SetUpAtNewGameStart(static_cast<G_Game_PlayerNum>(i), kG_Game_Type_TwoPlayer, 0, 1);
    }
    void TearDown() override
    {
        G_Game_Test_SetLevelNumber(0);
        FC_StopModules();
        StopEngine();
    }

    void Frame()
    {
        G_ScoreBar_Process(&fPlayers[0], &fPlayers[1]);
        G_ScoreBar_Draw();
    }

    static std::vector<uint16_t> FrontPixels()
    {
        U_PixelBuffer* front = gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front);
        uint8_t* base = nullptr;
        int32_t rowBytes = 0;
        front->GetPixelInfo(&base, &rowBytes);
        int width = 0, height = 0;
        front->GetDimensions(&width, &height);
        std::vector<uint16_t> pixels;
        for (int y = 0; y < height; ++y)
            pixels.insert(pixels.end(), reinterpret_cast<const uint16_t*>(base + y * rowBytes),
                          reinterpret_cast<const uint16_t*>(base + y * rowBytes) + width);
        return pixels;
    }
    // Fills the video page with a marker, so that every pixel a copy brings shows.
    static uint16_t* MarkPage()
    {
        int rowBytes = 0;
        uint16_t* page = Kit_Video_LockVideoPage(rowBytes);
        std::fill(page, page + kKit_PageWidth * kKit_PageHeight, kMarker);
        return page;
    }
    static bool Inside(const U_Rect& inRect, int x, int y)
    {
        return x >= inRect.left && x < inRect.right && y >= inRect.top && y < inRect.bottom;
    }

    G_Player fPlayers[kG_Game_NumPlayers];
};

G_ScoreBar_PlayerView Present(int inScore, int inLives, float inShields, float inPower, bool inActive)
{
    G_ScoreBar_PlayerView view = {};
    view.present = true;
    view.active = inActive;
    view.score = inScore;
    view.lives = inLives;
    view.shields = inShields;
    view.power = inPower;
    for (G_WepHandler_ScoreBarIcon& icon : view.icons.icons)
        icon = {kG_GameObject_ID_None, 0};
    return view;
}
}  // namespace

TEST_F(ScoreBarTest, ScoreAndLivesTexts)
{
    const std::pair<int, const char*> scores[] = {
        {1234, "0001234"}, {0, "0000000"}, {12345678, "12345678"}, {9999999, "9999999"}, {-5, "-0000005"}};
    for (const auto& [score, text] : scores) {
        char shown[32];
        G_ScoreBar_FormatScore(score, shown, sizeof shown);
        EXPECT_STREQ(shown, text);
    }
    // Spare lives: the one flying is not counted, nothing below 0, the data's cap above.
    const int cap = U_Utils_TruncateToInt(G_Res_GetPermFloat(kPerm_Float_MaxLivesShown));
    ASSERT_GT(cap, 1);
    const std::pair<int, int> lives[] = {{-3, 0}, {0, 0}, {1, 0}, {2, 1}, {cap + 1, cap}, {cap + 5, cap}};
    for (const auto& [given, spare] : lives)
        EXPECT_EQ(G_ScoreBar_SpareLives(given), spare) << given;
}

TEST_F(ScoreBarTest, BarsConvergeWithoutOvershoot)
{
    const float rise = G_Res_GetPermFloat(kPerm_Float_ShieldBarRiseStep);
    const float fall = G_Res_GetPermFloat(kPerm_Float_ShieldBarFallStep);
    ASSERT_GT(rise, 0.0f);
    ASSERT_GT(fall, 0.0f);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        float from, to;
        bool active;
        float expected;  // after enough frames
        bool monotonic;
    };
    const Case cases[] = {
        {"rises while active", 0.0f, 100.0f, true, 100.0f, true},
        {"never rises otherwise", 0.0f, 100.0f, false, 0.0f, true},
        {"falls to the shields", 100.0f, 37.3f, false, 37.3f, true},
        {"falls below nothing to a destroyed craft's shields", 0.0f, -25.0f, false, -25.0f, true},
        {"infinite shields count as none", 50.0f, inf, true, 0.0f, true},
        {"shields that are not a number count as none", 50.0f, nan, true, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        G_ScoreBar_SetShieldBarPercentage(kG_Game_PlayerNum_0, c.from);
        float previous = c.from;
        for (int f = 0; f < 200; ++f) {
            G_ScoreBar_ProcessBlock(0, Present(0, 3, c.to, 0.0f, c.active));
            const float shown = G_ScoreBar_Test_GetBlock(0).shield;
            const float target = std::isfinite(c.to) ? c.to : 0.0f;
            // Each step moves toward the value and never past it.
            ASSERT_LE(std::fabs(shown - previous), std::max(rise, fall) + 1e-4f) << "frame " << f;
            ASSERT_FALSE(previous <= target && shown > target) << "frame " << f;
            ASSERT_FALSE(previous >= target && shown < target) << "frame " << f;
            previous = shown;
        }
        EXPECT_EQ(G_ScoreBar_Test_GetBlock(0).shield, c.expected);
    }

    // Power: the same steps with its own numbers, then below 1 shows nothing, above 100 all.
    const std::pair<float, float> powers[] = {{0.5f, 0.0f}, {250.0f, 100.0f}, {nan, 0.0f}, {-inf, 0.0f}, {42.0f, 42.0f}};
    for (const auto& [power, shown] : powers) {
        G_ScoreBar_SetPowerBarPercentage(kG_Game_PlayerNum_0, 0.0f);
        for (int f = 0; f < 200; ++f)
            G_ScoreBar_ProcessBlock(0, Present(0, 3, 0.0f, power, true));
        EXPECT_EQ(G_ScoreBar_Test_GetBlock(0).power, shown) << power;
        G_ScoreBar_SetPowerBarPercentage(kG_Game_PlayerNum_1, power);
        EXPECT_EQ(G_ScoreBar_Test_GetBlock(1).power, shown) << power;
    }
    G_ScoreBar_SetShieldBarPercentage(kG_Game_PlayerNum_1, nan);
    EXPECT_EQ(G_ScoreBar_Test_GetBlock(1).shield, 0.0f);
}

TEST_F(ScoreBarTest, WhatABlockMarksForDrawing)
{
    G_ScoreBar_ResetAtLevelStart(&fPlayers[0], &fPlayers[1]);
    G_ScoreBar_PlayerView view = Present(fPlayers[0].Score_Get(), fPlayers[0].Lives_Get(), 0.0f, 0.0f, false);
    view.weaponChanged = true;
    view.icons = G_ScoreBar_Test_GetBlock(0).icons;
    auto marked = [](int inBlock) {
        std::string flags;
        for (bool dirty : G_ScoreBar_Test_GetBlock(inBlock).dirty)
            flags += dirty ? '1' : '0';
        return flags;
    };
    // The weapons keep reporting a change; the same icons are not drawn again.
    G_ScoreBar_ProcessBlock(0, view);
    EXPECT_EQ(marked(0), "000000");
    view.score += 10;
    view.lives += 1;
    view.shields = 100.0f;
    view.active = true;
    view.icons.icons[2] = view.icons.icons[0];  // never shown twice by the weapons
    G_ScoreBar_ProcessBlock(0, view);
    EXPECT_EQ(marked(0), "101110");
    G_ScoreBar_Draw();
    EXPECT_EQ(marked(0), "000000") << "drawing takes the marks";
    // Leaving: every element once, in the absent look, then nothing.
    view.present = false;
    G_ScoreBar_ProcessBlock(0, view);
    EXPECT_EQ(marked(0), "111111");
    EXPECT_FALSE(G_ScoreBar_Test_GetBlock(0).present);
    G_ScoreBar_ProcessBlock(0, view);
    EXPECT_EQ(marked(0), "000000");
}

TEST_F(ScoreBarTest, AnUnchangedFrameCopiesNothingAndAScoreOnlyItsRectangle)
{
    G_ScoreBar_ResetAtLevelStart(&fPlayers[0], &fPlayers[1]);
    Frame();
    const std::vector<uint16_t> before = FrontPixels();
    const uint16_t* page = MarkPage();

    Frame();
    for (int i = 0; i < kKit_PageWidth * kKit_PageHeight; ++i)
        ASSERT_EQ(page[i], kMarker) << "pixel " << i % kKit_PageWidth << "," << i / kKit_PageWidth;
    ASSERT_EQ(FrontPixels(), before);

    fPlayers[0].Score_Adjust(1234, true);
    Frame();
    const U_Rect score = G_ScoreBar_Test_GetBlock(0).frontRects[kG_ScoreBar_Element_Score];
    U_Rect frontBar, screenBar;
    gDisplay.GetFrontScorebarRect(&frontBar);
    gDisplay.GetScreenScorebarRect(&screenBar);
    const U_Rect onScreen = {score.top - frontBar.top + screenBar.top, score.left - frontBar.left + screenBar.left,
                             score.bottom - frontBar.top + screenBar.top,
                             score.right - frontBar.left + screenBar.left};
    const std::vector<uint16_t> after = FrontPixels();
    int changed = 0;
    for (int y = 0; y < kKit_PageHeight; ++y)
        for (int x = 0; x < kKit_PageWidth; ++x) {
            const int i = y * kKit_PageWidth + x;
            if (!Inside(score, x, y))
                ASSERT_EQ(after[i], before[i]) << "front " << x << "," << y;
            else
                changed += after[i] != before[i];
            if (!Inside(onScreen, x, y))
                ASSERT_EQ(page[i], kMarker) << "page " << x << "," << y;
            else
                ASSERT_EQ(page[i], after[(y - onScreen.top + score.top) * kKit_PageWidth + x - onScreen.left +
                                         score.left]);
        }
    EXPECT_GT(changed, 0) << "the new score is drawn";
}

// ---- A real game, to look at: with CORVANE_SHOT_DIR naming a folder, a two-player game of
// the first level is played on scripted inputs and pictures of the screen are written there
// (PPM): in play, and during the level-end tally as its line appears and as it counts. Just
// before the level end every ground target counts as destroyed, as the accuracy cheat would
// have it, so that there is a bonus to count.

namespace {
constexpr int kShotInPlay = 1500;
constexpr int kShotsAfterTally[] = {170, 260};
constexpr int kPerfectAt = 10400;
std::vector<std::pair<std::string, std::vector<uint16_t>>> sShots;
int sTallyFrame = -1;

void KeepPage(const std::string& inName)
{
    const uint16_t* page = Kit_Video_LastPresented();
    sShots.emplace_back(inName, std::vector<uint16_t>(page, page + kKit_PageWidth * kKit_PageHeight));
}

// Called after each processed frame: the page presented is the previous frame's.
void AfterFrame(int inFrames)
{
    if (sTallyFrame < 0 && G_Game_IsTallyStarted())
        sTallyFrame = inFrames;
    if (inFrames == kShotInPlay + 1)
        KeepPage("i16-scorebar-play");
    if (inFrames == kPerfectAt && sTallyFrame < 0) {
        G_Game_LevelEndState end;
        G_Game_GetLevelEndState(&end);
        for (int i = end.groundDestroyed; i < end.groundTargets; ++i)
            G_Game_GroundAccuracy_AddDestroyed();
    }
    for (int after : kShotsAfterTally)
        if (sTallyFrame >= 0 && inFrames == sTallyFrame + after + 1)
            KeepPage("i16-tally-" + std::to_string(after));
}

}  // namespace

TEST_F(ScoreBarTest, PicturesOfARealLevel)
{
    const char* folder = std::getenv("CORVANE_SHOT_DIR");
    if (folder == nullptr || *folder == 0)
        GTEST_SKIP() << "CORVANE_SHOT_DIR names no folder";
    sShots.clear();
    sTallyFrame = -1;
    TestGameRequest request;
    request.settings.gameType = kG_Game_Type_TwoPlayer;
    request.frameCap = 12000;
    request.afterFrame = [](int inFrames) {
        AfterFrame(inFrames);
        if (sShots.size() == 1 + std::size(kShotsAfterTally))
            G_Game_SetFrameCap(inFrames + 1);
    };
    TestRunGame(request);
    ASSERT_GE(sTallyFrame, 0) << "the level end is reached";
    ASSERT_EQ(sShots.size(), 1 + std::size(kShotsAfterTally));
    for (const auto& [name, page] : sShots)
        EXPECT_TRUE(TestWritePagePpm(std::string(folder) + "/" + name + ".ppm", page)) << name;
}
