// The frame interface: Escape with and without the hold option, the volume and detail key
// latches with their messages, the pause key (ignored in films), a window that loses focus,
// quitting from the pause screen, and the automatic detail change.
#include "G_Console.h"
#include "G_GameInterface.h"
#include "G_Message.h"
#include "G_Notice.h"
#include "G_Res.h"
#include "G_Text.h"
#include "Kit_Audio.h"
#include "Kit_Clock.h"
#include "Kit_Input.h"
#include "TestEngine.h"
#include "TestScreen.h"
#include "U_App.h"
#include "U_Display.h"
#include "U_Music.h"
#include "U_Prefs.h"
#include "U_Sound.h"
#include "U_Sprite.h"
#include "U_Utils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int kKeyEscape = 1, kKeyF3 = 61, kKeyF5 = 63;

int gPauses = 0;
bool gChooseQuit = false;
// The caption drawn while the pause screen shows ("" for none).
std::string gPauseCaption;
bool CountPause(G_Interface_UpdateFlag, bool, bool)
{
    ++gPauses;
    G_Text_Settings caption;
    gPauseCaption = G_Notice_GetDrawSettings(&caption) ? caption.text : "";
    return gChooseQuit;
}

// The player presses the pause key again to end the pause (it reads as a toggle).
bool PauseUntilPressedAgain(G_Interface_UpdateFlag inFlag, bool, bool)
{
    CountPause(inFlag, false, false);
    Kit_Clock_Advance(100);
    const uint32_t now = Kit_Clock_Milliseconds();
    Kit_Input_SetScript({{now, Kit_ScriptKind::kKeyUp, kU_App_Key_CapsLock, 0, 0, 0},
                         {now, Kit_ScriptKind::kKeyDown, kU_App_Key_CapsLock, 0, 0, 0}});
    EXPECT_FALSE(U_App_Event_IsKeyDown(kU_App_Key_CapsLock));
    Kit_Clock_Advance(100);
    return false;
}

class GameInterfaceTest : public TestEngineFixture {
protected:
    void SetUp() override
    {
        StartEngine({.window = true,
                     .app = true,
                     .permData = TestScreenNumbers({{kPerm_Float_TargetFrameRate, 60},
                                                    {kPerm_Float_FrameLimitTicks, 2},
                                                    {kPerm_Float_SlowPeriodsForDetail, 2},
                                                    {kPerm_Float_MessageMaxCount, 8},
                                                    {kPerm_Float_MessageLifetime, 1000},
                                                    {kPerm_Float_NoticeLifetime, 100}})});
        fSaved = std::make_unique<U_Prefs>();
        U_Prefs_GetCopy(fSaved.get());
        gDisplay.Init(640, 480, 16, false);
        U_Sprite_Init(kU_Display_Buffer_Front, kU_Display_Buffer_Background);
        Kit_Audio_UseDevice(Kit_AudioDevice::kVirtual);
        U_Music_Init(1);
        U_Sound_Init(8);
        G_Res_LoadPermGameStrings();
        G_Message_Init();
        G_Console_Init();
        G_Interface_SetPauseGame(CountPause);
        G_Notice_ResetAtLevelStart();
        gPauses = 0;
        gPauseCaption.clear();
        gChooseQuit = false;
        // The Caps Lock toggle ignores a press within a tick of the last one (tick 0 at start,
        // counted from the first reading).
        U_App_GetTickCount();
        Kit_Clock_Advance(1000);
    }
    void TearDown() override
    {
        gWinGamePaused.store(false);
        G_Interface_SetPauseGame(nullptr);
        Kit_Input_ClearScript();
        G_Console_ShutDown();
        G_Message_ShutDown();
        U_Sound_ShutDown();
        U_Music_ShutDown();
        Kit_Audio_UseDevice(Kit_AudioDevice::kAutomatic);
        U_Sprite_ShutDown();
        gDisplay.ShutDown();
        U_Prefs_Set(fSaved.get());
        StopEngine();
    }

    // Plays key events now.
    static void Keys(const std::vector<std::pair<int, bool>>& inKeys)
    {
        std::vector<Kit_ScriptEvent> script;
        for (const auto& [key, down] : inKeys)
            script.push_back({Kit_Clock_Milliseconds(), down ? Kit_ScriptKind::kKeyDown : Kit_ScriptKind::kKeyUp, key,
                              0, 0, 0});
        Kit_Input_SetScript(script);
    }

    // One frame; answers whether frame start reported Escape.
    bool Frame(G_GameInterface& inOutInterface)
    {
        bool process = false, escape = false;
        inOutInterface.Process_StartFrame(&process, &escape);
        inOutInterface.Process_EndFrame(true);
        return escape;
    }

    std::unique_ptr<U_Prefs> fSaved;
};
}  // namespace

TEST_F(GameInterfaceTest, EscapeActsAtOnceOrAfterItsHold)
{
    struct Case {
        bool hold;
        int framesHeld;
        int firstEscapeFrame;  // 0: never
    };
    // Frame start and frame end both count the hold: with a target of 60, frame 31.
    const Case cases[] = {{false, 1, 1}, {true, 1, 0}, {true, 30, 0}, {true, 40, 31}};
    for (const Case& c : cases) {
        U_Prefs_SetBoolean(kU_Prefs_Bool_EscapeDelay, c.hold);
        G_GameInterface frames;
        frames.Init(false, kG_Interface_Update_GameAreaAndScoreBar, true);
        Keys({{kKeyEscape, true}});
        int first = 0;
        for (int frame = 1; frame <= c.framesHeld; ++frame)
            if (Frame(frames) && first == 0)
                first = frame;
        Keys({{kKeyEscape, false}});
        EXPECT_FALSE(Frame(frames));
        EXPECT_EQ(first, c.firstEscapeFrame) << "hold " << c.hold << ", held " << c.framesHeld;
    }
}

TEST_F(GameInterfaceTest, SettingsKeysActOncePerPress)
{
    U_Prefs_SetInt(kU_Prefs_Int_SoundVolume, 50);
    U_Prefs_SetBoolean(kU_Prefs_Bool_Interlaced, false);
    G_GameInterface frames;
    frames.Init(false, kG_Interface_Update_GameAreaAndScoreBar, true);
    const std::string prefix = G_Res_GetPermGameString(kPerm_GameString_VolumePrefix);
    const std::string suffix = G_Res_GetPermGameString(kPerm_GameString_VolumeSuffix);

    Keys({{kKeyF3, true}});
    for (int i = 0; i < 3; ++i)
        Frame(frames);
    EXPECT_EQ(U_Prefs_GetInt(kU_Prefs_Int_SoundVolume), 40);
    Keys({{kKeyF3, false}});
    Frame(frames);
    Keys({{kKeyF3, true}});
    Frame(frames);
    EXPECT_EQ(U_Prefs_GetInt(kU_Prefs_Int_SoundVolume), 30);
    EXPECT_EQ(TestMessageTexts(), (std::vector<std::string>{prefix + "40" + suffix, prefix + "30" + suffix}));

    Keys({{kKeyF3, false}, {kKeyF5, true}});
    Frame(frames);
    Frame(frames);
    EXPECT_TRUE(U_Prefs_GetBoolean(kU_Prefs_Bool_Interlaced));
    Keys({{kKeyF5, false}});
    Frame(frames);
    Keys({{kKeyF5, true}});
    Frame(frames);
    EXPECT_FALSE(U_Prefs_GetBoolean(kU_Prefs_Bool_Interlaced));
    const std::vector<std::string> messages = TestMessageTexts();
    ASSERT_EQ(messages.size(), 4u);
    EXPECT_EQ(messages[2], G_Res_GetPermGameString(kPerm_GameString_DetailReduced));
    EXPECT_EQ(messages[3], G_Res_GetPermGameString(kPerm_GameString_DetailRestored));

    // At 0 the message says the sound is off.
    U_Prefs_SetInt(kU_Prefs_Int_SoundVolume, 10);
    Keys({{kKeyF5, false}, {kKeyF3, true}});
    Frame(frames);
    EXPECT_EQ(TestMessageTexts().back(), G_Res_GetPermGameString(kPerm_GameString_VolumeOff));
}

TEST_F(GameInterfaceTest, PauseKeyPausesALiveGameAndQuitSticks)
{
    gChooseQuit = true;
    G_GameInterface frames;
    frames.Init(false, kG_Interface_Update_GameAreaAndScoreBar, true);
    Keys({{kU_App_Key_CapsLock, true}});
    EXPECT_FALSE(Frame(frames));
    EXPECT_EQ(gPauses, 1);
    EXPECT_EQ(gPauseCaption, G_Res_GetPermGameString(kPerm_GameString_Pause));
    G_Text_Settings caption;
    EXPECT_FALSE(G_Notice_GetDrawSettings(&caption));  // taken down with the pause
    EXPECT_FALSE(frames.IsCurrentlyPaused());
    EXPECT_TRUE(Frame(frames));  // quit was chosen: Escape from now on
    Keys({{kU_App_Key_CapsLock, false}});
    EXPECT_TRUE(Frame(frames));
}

TEST_F(GameInterfaceTest, PauseKeyDoesNothingInAFilm)
{
    gChooseQuit = true;
    G_GameInterface frames;
    frames.Init(true, kG_Interface_Update_GameAreaAndScoreBar, true);
    Keys({{kU_App_Key_CapsLock, true}});
    EXPECT_FALSE(Frame(frames));
    EXPECT_FALSE(Frame(frames));
    EXPECT_EQ(gPauses, 0);
    EXPECT_FALSE(G_Notice_Pause_IsShown());
}

TEST_F(GameInterfaceTest, InactiveWindowPausesAFilmAndLeavesTheGamesNotice)
{
    G_Notice_Settings notice = kG_Notice_DefaultSettings;
    notice.text = "INCOMING";
    G_Notice_Request(&notice, 0);
    const G_Notice_State before = G_Notice_GetState();
    G_GameInterface frames;
    frames.Init(true, kG_Interface_Update_GameAreaAndScoreBar, true);
    gWinGamePaused.store(true);
    Frame(frames);
    gWinGamePaused.store(false);
    Frame(frames);
    EXPECT_EQ(gPauses, 1);
    EXPECT_EQ(gPauseCaption, "INCOMING");  // no caption of its own
    const G_Notice_State after = G_Notice_GetState();
    EXPECT_TRUE(after.active && after.fadingIn && !after.ending);
    EXPECT_EQ(after.fade, before.fade);
}

// A game's frames as far as notices go: a notice that waits two frames and then plays a sound
// (whose pitch is a random draw), with the pause key pressed while it waits. Pauses are not
// in the film, so the generator must run the same with and without them.
TEST_F(GameInterfaceTest, APauseLeavesTheGamesNoticeAndItsRandomDrawsAlone)
{
    G_Interface_SetPauseGame(PauseUntilPressedAgain);
    const auto run = [this](bool inPause) {
        U_Utils_RandomSeed(1234);
        G_Notice_ResetAtLevelStart();
        G_GameInterface frames;
        frames.Init(false, kG_Interface_Update_GameAreaAndScoreBar, true);
        G_Notice_Settings notice = kG_Notice_DefaultSettings;
        notice.text = "WAVE";
        notice.delayFrames = 2;
        notice.sound = {G_GameObject_MakeID("soun"), 100, 100, 100, 0.5f, 1.5f};
        G_Notice_Request(&notice, 1);
        std::vector<uint32_t> states;
        for (int t = 1; t <= 6; ++t) {
            if (inPause && t == 2)
                Keys({{kU_App_Key_CapsLock, true}});
            bool process = false, escape = false;
            frames.Process_StartFrame(&process, &escape);
            G_Notice_Process(t);
            G_Notice_BuildDrawList();
            frames.Process_EndFrame(true);
            states.push_back(U_Utils_RandomGetState());
        }
        return std::make_pair(states, G_Notice_GetState().active);
    };
    const auto plain = run(false);
    const auto paused = run(true);
    EXPECT_EQ(gPauses, 1);
    EXPECT_EQ(gPauseCaption, G_Res_GetPermGameString(kPerm_GameString_Pause));
    EXPECT_EQ(paused.first, plain.first);
    EXPECT_NE(plain.first.front(), plain.first.back());  // the sound drew its pitch
    EXPECT_TRUE(paused.second);
}

TEST_F(GameInterfaceTest, DetailDropsAfterSlowPeriodsOnlyWhereAllowed)
{
    struct Case {
        bool automaticDetail;  // the game loop's interface, not the level selection's
        bool limit;
        bool allowed;
        bool reduced;
    };
    const Case cases[] = {
        {true, true, true, true},
        {false, true, true, false},
        {true, false, true, false},
        {true, true, false, false},
    };
    for (const Case& c : cases) {
        U_Prefs_SetBoolean(kU_Prefs_Bool_Interlaced, false);
        U_Prefs_SetBoolean(kU_Prefs_Bool_FrameRateLimit, c.limit);
        U_Prefs_SetBoolean(kU_Prefs_Bool_AutoDetail, c.allowed);
        G_GameInterface frames;
        frames.Init(false, kG_Interface_Update_GameAreaAndScoreBar, c.automaticDetail);
        // Two ticks a frame when limited (30 a second); otherwise as slow by the clock.
        for (int frame = 0; frame < 200; ++frame) {
            Frame(frames);
            if (!c.limit)
                Kit_Clock_Advance(34);
        }
        EXPECT_EQ(U_Prefs_GetBoolean(kU_Prefs_Bool_Interlaced), c.reduced)
            << c.automaticDetail << c.limit << c.allowed;
        EXPECT_EQ(frames.GetInterfaceTime(), 200u);
    }
}
