// Notices: the timeline of a request by its kind (fade-in, delay, lock), frame by frame; what
// a locked notice ignores; an end request during the fade-in; the pause caption beside the
// game's notice.
#include "G_Notice.h"
#include "G_Res.h"
#include "G_Text.h"
#include "TestEngine.h"
#include "TestScreen.h"
#include "U_Utils.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {
// Lifetime 4 frames, fade in by 8, fade out by 16.
class NoticeTest : public TestEngineFixture {
protected:
    // Each test starts a fresh engine with the three notice timings and the permanent strings,
    // then initialises the notices; TearDown shuts them down in the opposite order.
    void SetUp() override
    {
        StartEngine({.permData = TestScreenNumbers({{kPerm_Float_NoticeLifetime, 4},
                                                    {kPerm_Float_NoticeFadeInStep, 8},
                                                    {kPerm_Float_NoticeFadeOutStep, 16}})});
        G_Res_LoadPermGameStrings();
        G_Notice_Init();
        // A fixed seed makes the random draws, and so each case's sound pitch, the same on every
        // run.
        U_Utils_RandomSeed(99);
    }
    void TearDown() override
    {
        G_Notice_ShutDown();
        StopEngine();
    }

    // Starts from the default settings, so each case differs only in text, fade-in, delay and
    // lock, and always carries the same sound.
    static G_Notice_Settings Notice(const char* inText, bool inFadeIn, int inDelay, bool inLocked)
    {
        G_Notice_Settings notice = kG_Notice_DefaultSettings;
        notice.text = inText;
        notice.fadeIn = inFadeIn;
        notice.delayFrames = inDelay;
        notice.locked = inLocked;
        // Its pitch is a random draw: the frame the generator moves is the frame it plays.
        notice.sound = {G_GameObject_MakeID("bell"), 100, 100, 100, 0.5f, 1.5f};
        return notice;
    }

    // The blend drawn this frame, "-" when nothing is drawn.
    static std::string Drawn()
    {
        G_Text_Settings text;
        return G_Notice_GetDrawSettings(&text) ? std::to_string(text.blendAmount) : "-";
    }
};
}  // namespace

TEST_F(NoticeTest, TimelineByKind)
{
    struct Case {
        bool fadeIn;
        int delay;
        bool locked;
        const char* fades;  // drawn after processing frames 1..10
        int soundFrame;
    };
    // As the rows show, the fade-in drops the blend by 8 a frame (24, 16, 8) to 0, where the
    // notice is fully shown. The fade-out steps 0 by 16, so 16 is drawn once and the notice is
    // gone the frame after. A delay of d plays the sound on frame d + 1, and with d of 3 nothing
    // is drawn before frame 3. Locked rows never start a fade-out within the ten frames.
    const Case cases[] = {
        {true, 0, false, "24 16 8 0 0 16 - - - -", 1},
        {true, 1, false, "24 16 8 0 0 0 16 - - -", 2},
        {true, 3, false, "- - 24 16 8 0 0 0 16 -", 4},
        {false, 0, false, "0 0 0 0 0 16 - - - -", 1},
        {false, 1, false, "0 0 0 0 0 0 16 - - -", 2},
        {false, 3, false, "- - 0 0 0 0 0 0 16 -", 4},
        {true, 0, true, "24 16 8 0 0 0 0 0 0 0", 1},
        {true, 1, true, "24 16 8 0 0 0 0 0 0 0", 2},
        {true, 3, true, "- - 24 16 8 0 0 0 0 0", 4},
        {false, 0, true, "0 0 0 0 0 0 0 0 0 0", 1},
        {false, 1, true, "0 0 0 0 0 0 0 0 0 0", 2},
        {false, 3, true, "- - 0 0 0 0 0 0 0 0", 4},
    };
    for (const Case& c : cases) {
        // Each case starts from the level-start state rather than from whatever the previous case
        // left behind.
        G_Notice_ResetAtLevelStart();
        const G_Notice_Settings notice = Notice("ALERT", c.fadeIn, c.delay, c.locked);
        G_Notice_Request(&notice, 0);
        std::ostringstream fades;
        int soundFrame = 0;
        for (int t = 1; t <= 10; ++t) {
            // Any change of the generator's state across this frame is taken as the sound playing.
            // A change in a second frame fails the play-once check.
            const uint32_t before = U_Utils_RandomGetState();
            G_Notice_Process(t);
            G_Notice_Process(t);  // a second call at the same time does nothing
            if (U_Utils_RandomGetState() != before) {
                EXPECT_EQ(soundFrame, 0) << "the sound plays once";
                soundFrame = t;
            }
            // Builds the space-separated string in the same form as the case's fades.
            fades << (t > 1 ? " " : "") << Drawn();
        }
        const std::string name = std::string(c.fadeIn ? "fade-in" : "no fade") + ", delay " +
                                 std::to_string(c.delay) + (c.locked ? ", locked" : "");
        EXPECT_EQ(fades.str(), c.fades) << name;
        EXPECT_EQ(soundFrame, c.soundFrame) << name;
    }
}

TEST_F(NoticeTest, LockedNoticeIgnoresTextsAndEnds)
{
    const G_Notice_Settings locked = Notice("BOSS", false, 0, true);
    G_Notice_Request(&locked, 0);
    // A new text and an end request, made before and after the first processing, must neither
    // replace nor end the locked notice.
    const G_Notice_Settings other = Notice("OTHER", true, 0, false);
    G_Notice_Request(&other, 0);
    G_Notice_Request(nullptr, 0);
    G_Notice_Process(1);
    G_Notice_Request(nullptr, 1);
    const G_Notice_State state = G_Notice_GetState();
    EXPECT_STREQ(state.text, "BOSS");
    EXPECT_TRUE(state.active && !state.ending && !state.fadingIn);
    // A fade of 0 without fading in is the fully shown state, the same one the timeline's locked
    // rows stay in.
    EXPECT_EQ(state.fade, 0);
}

TEST_F(NoticeTest, EndRequestsRemoveAFadingInNoticeAtOnceAndFadeOutAShownOne)
{
    const G_Notice_Settings fading = Notice("ONE", true, 0, false);
    G_Notice_Request(&fading, 0);
    G_Notice_Process(1);
    // Ended during its fade-in, the notice is gone at once, with no processing in between.
    G_Notice_Request(nullptr, 1);
    EXPECT_EQ(Drawn(), "-");

    const G_Notice_Settings shown = Notice("TWO", false, 0, false);
    G_Notice_Request(&shown, 1);
    G_Notice_Process(2);
    // Ended once shown at 0, it fades out at 16 a frame: 16 is drawn on the next processing, and
    // on the one after it the notice is gone.
    G_Notice_Request(nullptr, 2);
    G_Notice_Process(3);
    EXPECT_EQ(Drawn(), "16");
    G_Notice_Process(4);
    EXPECT_EQ(Drawn(), "-");
    // A long text is cut to 63 characters.
    const std::string longText(100, 'x');
    const G_Notice_Settings cut = Notice(longText.c_str(), false, 0, false);
    G_Notice_Request(&cut, 4);
    EXPECT_EQ(std::string(G_Notice_GetState().text), longText.substr(0, kG_Notice_MaxTextLength));
}

TEST_F(NoticeTest, PauseCaptionShowsInPlaceOfTheGamesNoticeAndLeavesIt)
{
    const G_Notice_Settings notice = Notice("WAVE", true, 3, false);
    G_Notice_Request(&notice, 0);
    // With a delay of 3, frame 1 still falls inside the delay (see the timeline), so the notice is
    // waiting and not yet drawn.
    G_Notice_Process(1);
    const G_Notice_State before = G_Notice_GetState();

    G_Notice_Pause_Show("PAUSED", kG_Text_Format_CentreBuffer);
    G_Text_Settings text;
    ASSERT_TRUE(G_Notice_GetDrawSettings(&text));
    EXPECT_STREQ(text.text, "PAUSED");
    // The caption is drawn fully shown, with the format it was given, in place of the waiting
    // notice.
    EXPECT_EQ(text.blendAmount, 0);
    EXPECT_EQ(text.format, kG_Text_Format_CentreBuffer);
    G_Notice_Pause_End();

    const G_Notice_State after = G_Notice_GetState();
    EXPECT_STREQ(after.text, "WAVE");
    // Nothing is processed while the caption shows, so these checks test only that showing and
    // ending the caption leave the notice's delay, fade and flags as they were.
    EXPECT_EQ(after.delay, before.delay);
    EXPECT_EQ(after.fade, before.fade);
    EXPECT_TRUE(after.active && after.fadingIn);
    EXPECT_FALSE(G_Notice_Pause_IsShown());
}
