// What the kit gives the front end: mouse press and release reports that a quick click cannot
// slip between, clearing the button state, the volume characters, and the two-option box
// with its own labels.
#include "Kit_Clock.h"
#include "Kit_Input.h"
#include "Kit_System.h"
#include "TestSupport.h"
#include "U_App.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// Builds a scripted input event due at inMs; the last three fields are the same for every event in
// this file, so the tests differ only in time, kind and value.
Kit_ScriptEvent Event(uint32_t inMs, Kit_ScriptKind inKind, int inValue = 0)
{
    return Kit_ScriptEvent{inMs, inKind, inValue, 100, 50, 0};
}
}  // namespace

class FrontEndKit : public ::testing::Test {
protected:
    // Each test starts headless on a virtual clock at 0 with fresh app state and freshly set up
    // keyboard and mouse, so no button state or queued event carries over from an earlier test.
    void SetUp() override
    {
        TestUseHeadlessKit();
        Kit_Clock_UseVirtual(0, 0);
        U_App_ResetState();
        Kit_KeyboardInit();
        Kit_MouseInit();
    }
    void TearDown() override
    {
        Kit_Input_ClearScript();
        Kit_SetMessageBoxSink(nullptr);
        Kit_SetHeadless(false);
        Kit_Clock_UseReal();
    }

    // Moves the clock and takes one event as the front-end screens do.
    int At(uint32_t inMs, char& outKey)
    {
        // Scripted events are released by time, so the clock is set before the poll to decide
        // which events are due.
        Kit_Clock_Set(inMs);
        outKey = 0;
        // The tests read the result as a kind code: 0 for nothing, 1 for a mouse click and 2 for a
        // character in outKey.
        return U_App_Event_GetNext(outKey);
    }
};

TEST_F(FrontEndKit, AClickBetweenTwoPollsIsStillAClick)
{
    // The press and the release share time 10, so both arrive in the same poll and neither may be
    // lost.
    Kit_Input_SetScript({Event(10, Kit_ScriptKind::kMouseDown), Event(10, Kit_ScriptKind::kMouseUp)});
    char key;
    EXPECT_EQ(At(10, key), 1);
    // By the time the click is reported the button already reads up, because the release was taken
    // in the same poll.
    EXPECT_EQ(Kit_MouseReadButtons(), 0);
    EXPECT_TRUE(Kit_MouseHasBeenReleasedClear());
    EXPECT_FALSE(Kit_MouseHasBeenReleasedClear());  // reported once
    EXPECT_EQ(At(11, key), 0);                       // and the press once
}

TEST_F(FrontEndKit, PressAndReleaseEdgesFollowTheButton)
{
    // The press is due at 10 and the release at 20; polling at 10, 15 and 20 shows each edge on
    // its own.
    Kit_Input_SetScript({Event(10, Kit_ScriptKind::kMouseDown), Event(20, Kit_ScriptKind::kMouseUp)});
    Kit_Clock_Set(10);
    // The keyboard poll is what pumps the due scripted events into the mouse state here; no app
    // event is taken.
    Kit_KeyboardKbhit();
    EXPECT_TRUE(Kit_MouseHasBeenPressedClear());
    EXPECT_FALSE(Kit_MouseHasBeenReleasedClear());
    Kit_Clock_Set(15);
    Kit_KeyboardKbhit();
    EXPECT_FALSE(Kit_MouseHasBeenPressedClear());  // held, not pressed again
    // Nothing is due at 15, so the button still reads down from the press at 10.
    EXPECT_NE(Kit_MouseReadButtons(), 0);
    Kit_Clock_Set(20);
    Kit_KeyboardKbhit();
    EXPECT_TRUE(Kit_MouseHasBeenReleasedClear());
    EXPECT_EQ(Kit_MouseReadButtons(), 0);
}

TEST_F(FrontEndKit, ClearingForgetsAButtonThatNeverCameUp)
{
    // The release went to a dialog: the kit saw only the press.
    Kit_Input_SetScript({Event(10, Kit_ScriptKind::kMouseDown)});
    Kit_Clock_Set(10);
    Kit_KeyboardKbhit();
    // Clearing drops the held button and its pending edge reports, so the front end sees no stale
    // click after the dialog.
    Kit_MouseClearButtons();
    char key;
    EXPECT_EQ(Kit_MouseReadButtons(), 0);
    EXPECT_FALSE(Kit_MouseHasBeenReleasedClear());
    // Nor is the earlier press still waiting as an app event.
    EXPECT_EQ(At(11, key), 0);
}

TEST_F(FrontEndKit, ClearingEventsDropsAPressNotYetTaken)
{
    // Three events are due at 10: a press, a release and the character 'a'.
    Kit_Input_SetScript({Event(10, Kit_ScriptKind::kMouseDown), Event(10, Kit_ScriptKind::kMouseUp),
                         Event(10, Kit_ScriptKind::kChar, 'a')});
    Kit_Clock_Set(10);
    Kit_KeyboardKbhit();
    // The poll has already pumped all three, but clearing app events drops the click and the
    // character before anyone takes them, so the next poll returns 0.
    U_App_Event_Clear();
    char key;
    EXPECT_EQ(At(11, key), 0);
}

TEST_F(FrontEndKit, VolumeCharactersArriveAboveTheSignedRange)
{
    // The volume characters lie above 127, so held in a char they turn negative wherever char is
    // signed; the checks cast back to unsigned char before comparing.
    Kit_Input_SetScript({Event(10, Kit_ScriptKind::kChar, kKit_Char_VolumeUp),
                         Event(10, Kit_ScriptKind::kChar, kKit_Char_VolumeDown)});
    char key;
    // ASSERT stops the test when the kind is wrong, since the key would then mean nothing.
    ASSERT_EQ(At(10, key), 2);
    EXPECT_EQ(static_cast<unsigned char>(key), kKit_Char_VolumeUp);
    ASSERT_EQ(At(10, key), 2);
    EXPECT_EQ(static_cast<unsigned char>(key), kKit_Char_VolumeDown);
}

TEST_F(FrontEndKit, TheTwoOptionBoxShowsItsLabels)
{
    struct Case {
        const char* yes;
        const char* no;
        std::string shownYes, shownNo;
    };
    // Each case gives the labels passed in and the labels the sink must receive: a null or empty
    // label falls back to Yes or No, each side on its own.
    const Case cases[] = {
        {"Reset", "Cancel", "Reset", "Cancel"},
        {nullptr, nullptr, "Yes", "No"},
        {"", "Keep", "Yes", "Keep"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> seen;
        // Only the labelled-box member of the sink is given; it records its four arguments and
        // answers true, which the dialog must pass back.
        const Kit_MessageBoxSink sink = {
            nullptr, nullptr,
            [&](const std::string& inTitle, const std::string& inText, const std::string& inYes, const std::string& inNo) {
                seen = {inTitle, inText, inYes, inNo};
                return true;
            }};
        Kit_SetMessageBoxSink(&sink);
        EXPECT_TRUE(U_App_Dlg_Std2Option("Reset High Scores", "Sure?", c.yes, c.no, false));
        EXPECT_EQ(seen, (std::vector<std::string>{"Reset High Scores", "Sure?", c.shownYes, c.shownNo}));
    }
    // A sink that answers plain Yes/No boxes answers labelled ones too.
    const Kit_MessageBoxSink yesNo = {nullptr, [](const std::string&, const std::string&) { return true; }};
    Kit_SetMessageBoxSink(&yesNo);
    EXPECT_TRUE(U_App_Dlg_Std2Option("T", "X", "Reset", "Cancel", false));
}
