// Level selection: the previews wrapping around the list, the zoom ending whatever its numbers,
// and the screen run with player 1's inputs fed frame by frame: stepping on each new press, a
// locked level refused once with its caption, Escape during the selection zoom.
#include "G_Input.h"
#include "G_Level.h"
#include "G_LevelSelect.h"
#include "G_Res_Perm.h"
#include "Kit_Clock.h"
#include "MenuWorld.h"
#include "U_Prefs.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

TEST(LevelSelectPreviews, WrapAroundTheList)
{
    struct Case {
        int number, numLevels;
        std::array<int, 3> expected;  // previous, selected, next
    };
    const Case cases[] = {
        {1, 3, {3, 1, 2}},   {2, 3, {1, 2, 3}},  {3, 3, {2, 3, 1}},     {1, 12, {12, 1, 2}},
        {6, 12, {5, 6, 7}},  {12, 12, {11, 12, 1}}, {13, 12, {12, 1, 2}}, {0, 12, {11, 12, 1}},
    };
    for (const Case& c : cases) {
        int numbers[3];
        G_LevelSelect_GetPreviewNumbers(c.number, c.numLevels, numbers);
        EXPECT_EQ((std::array<int, 3>{numbers[0], numbers[1], numbers[2]}), c.expected)
            << c.number << " of " << c.numLevels;
    }
}

TEST(LevelSelectZoom, EndsWhateverItsNumbers)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case {
        float step, limit;
        float peak;  // the largest scale shown
    };
    const Case cases[] = {
        {0.025f, 1.2f, 1.2f}, {0.0f, 1.2f, 1.0f}, {-0.05f, 1.2f, 1.0f}, {nan, 1.2f, 1.0f},
        {inf, 1.2f, 1.0f},    {0.025f, nan, 1.0f}, {0.025f, 0.5f, 1.0f}, {1e-9f, 1.2f, 1.0f},
    };
    for (const Case& c : cases) {
        for (int mode : {1, 2}) {
            G_LevelSelect_Zoom zoom;
            G_LevelSelect_Zoom_Start(zoom, mode, 0x7C00, 8);
            float peak = zoom.scale;
            int frames = 0;
            while (zoom.mode != 0 && frames <= kG_LevelSelect_MaxZoomFrames) {
                G_LevelSelect_Zoom_Advance(zoom, c.step, c.limit);
                ASSERT_TRUE(std::isfinite(zoom.scale)) << c.step << " " << c.limit;
                peak = std::max(peak, zoom.scale);
                ++frames;
            }
            EXPECT_EQ(zoom.mode, 0) << c.step << " " << c.limit;
            EXPECT_FLOAT_EQ(peak, c.peak) << c.step << " " << c.limit;
            EXPECT_EQ(zoom.scale, 1.0f);
            EXPECT_EQ(zoom.overlayBlend, 32);
        }
    }
}

namespace {
class LevelSelectTest : public MenuWorld {
protected:
    void SetUp() override
    {
        MenuWorld::SetUp();
        U_Prefs_SetBoolean(kU_Prefs_Bool_FrameRateLimit, true);
        U_Prefs_SetInt(kU_Prefs_Int_HighestLevel, 1);
        WatchSounds({kPerm_Sound_LevelMove, kPerm_Sound_LevelSelect, kPerm_Sound_LevelLocked});
    }

    G_GameObject_ID Run(int& outNumber)
    {
        outNumber = -1;
        return G_LevelSelect_GetStartingLevelIDFromUser(&outNumber);
    }
    Kit_ScriptEvent Escape(uint32_t inTick) const { return At(inTick, Kit_ScriptKind::kKeyDown, 1); }
};

G_Input_PlayerInputs Inputs(bool inLeft, bool inRight, bool inFire)
{
    G_Input_PlayerInputs inputs{};
    inputs.left = inLeft;
    inputs.right = inRight;
    inputs.fireGround = inFire;
    return inputs;
}

// Whether the name line shows the red locked caption.
bool CaptionShown()
{
    int red = 0;
    for (int y = 336; y < 366; ++y)
        for (int x = 170; x < 470; ++x) {
            const MenuPixel p = MenuWorld_PixelAt(x, y);
            red += p.r >= 20 && p.g <= 14 && p.b <= 14;
        }
    return red > 20;
}
}  // namespace

TEST_F(LevelSelectTest, StepsOnceForEachPress)
{
    // Right held for many frames, let go, pressed again; then left.
    FeedPlayer1([](int inSample) {
        return Inputs(inSample >= 60 && inSample < 62, (inSample >= 5 && inSample < 40) || (inSample >= 45 && inSample < 50),
                      false);
    });
    Kit_Input_SetScript({Escape(Now() + 200)});
    int number = 0;
    EXPECT_EQ(Run(number), kG_GameObject_ID_None);
    EXPECT_EQ(number, 2);
    EXPECT_EQ(Starts(kPerm_Sound_LevelMove), 3);
    EXPECT_FALSE(G_LevelSelect_IsRunning());
}

// Player 1's keys as the keyboard gives them: a press held over many frames and one that
// comes and goes between two frames each step once; a tap of the fire key selects.
TEST_F(LevelSelectTest, KeyTapsShorterThanAFrameCount)
{
    U_Prefs_SetInt(kU_Prefs_Int_HighestLevel, 12);
    U_Prefs_PlayerControlCodes keys = {};
    U_Prefs_GetPlayerKeyCodes(kG_Game_PlayerNum_0, &keys);
    const int right = keys.fKeys[kU_Prefs_Control_Right], fire = keys.fKeys[kU_Prefs_Control_FireGround];
    struct Case {
        const char* what;
        uint32_t rightHeldTicks;  // 0: down and up in the same poll
        bool fireTap;
        int number, moves, selects;
    };
    const Case cases[] = {
        {"right held", 20, false, 2, 1, 0},
        {"right tapped", 0, false, 2, 1, 0},
        {"right tapped, then fire tapped", 0, true, 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        G_Input_Test_SetFeed(nullptr);
        WatchSounds({kPerm_Sound_LevelMove, kPerm_Sound_LevelSelect});
        const uint32_t t = Now();
        // Escape, held to end the case before, is let go first.
        std::vector<Kit_ScriptEvent> script = {At(t, Kit_ScriptKind::kKeyUp, 1), At(t + 60, Kit_ScriptKind::kKeyDown, right),
                                               At(t + 60 + c.rightHeldTicks, Kit_ScriptKind::kKeyUp, right)};
        if (c.fireTap)
            script.insert(script.end(), {At(t + 120, Kit_ScriptKind::kKeyDown, fire), At(t + 120, Kit_ScriptKind::kKeyUp, fire)});
        // Escape ends a case that selects nothing; a selection ends long before it.
        script.push_back(Escape(t + (c.fireTap ? 900 : 160)));
        Kit_Input_SetScript(script);
        int number = 0;
        const G_GameObject_ID chosen = Run(number);
        EXPECT_EQ(number, c.number);
        EXPECT_EQ(chosen, c.selects ? static_cast<G_GameObject_ID>(G_Level_GetLevelIDFor1BasedLevelListNumber(2))
                                    : kG_GameObject_ID_None);
        EXPECT_EQ(Starts(kPerm_Sound_LevelMove), c.moves);
        EXPECT_EQ(Starts(kPerm_Sound_LevelSelect), c.selects);
        Kit_Input_ClearScript();
    }
}

TEST_F(LevelSelectTest, ALockedLevelIsRefusedOnceWithItsCaption)
{
    // To level 2 (locked), then select held for a long time.
    FeedPlayer1([](int inSample) { return Inputs(false, inSample == 3, inSample >= 10 && inSample < 60); });
    bool shown = false, gone = false;
    OnPoll([&] {
        const bool now = CaptionShown();
        shown = shown || now;
        gone = gone || (shown && !now);
    });
    Kit_Input_SetScript({Escape(Now() + 400)});
    int number = 0;
    EXPECT_EQ(Run(number), kG_GameObject_ID_None);
    EXPECT_EQ(number, 2);
    EXPECT_EQ(Starts(kPerm_Sound_LevelLocked), 1);
    EXPECT_EQ(Starts(kPerm_Sound_LevelSelect), 0);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(gone);
}

TEST_F(LevelSelectTest, EscapeDuringTheSelectionZoomGivesNone)
{
    FeedPlayer1([](int inSample) { return Inputs(false, false, inSample == 3); });
    bool escaped = false;
    OnPoll([&] {
        if (!escaped && Starts(kPerm_Sound_LevelSelect) == 1) {
            escaped = true;
            Kit_Input_SetScript({{Kit_Clock_Milliseconds(), Kit_ScriptKind::kKeyDown, 1, 0, 0, 0}});
        }
    });
    int number = 0;
    EXPECT_EQ(Run(number), kG_GameObject_ID_None);
    EXPECT_TRUE(escaped);
    EXPECT_EQ(number, 1);
}

TEST_F(LevelSelectTest, AnUnlockedLevelIsChosenAfterItsZoom)
{
    U_Prefs_SetInt(kU_Prefs_Int_HighestLevel, 12);
    FeedPlayer1([](int inSample) { return Inputs(inSample == 3, false, inSample == 8); });
    int number = 0;
    const G_GameObject_ID chosen = Run(number);
    EXPECT_EQ(number, 12);
    EXPECT_EQ(chosen, static_cast<G_GameObject_ID>(G_Level_GetLevelIDFor1BasedLevelListNumber(12)));
    EXPECT_EQ(Starts(kPerm_Sound_LevelSelect), 1);
}
