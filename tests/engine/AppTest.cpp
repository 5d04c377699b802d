// Ticks, the log file and menu events over a scripted session.
#include "Kit_Clock.h"
#include "Kit_Input.h"
#include "Kit_System.h"
#include "TestSupport.h"
#include "U_App.h"
#include "WinMain.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {
// The first millisecond at which tick t has begun, counted from a base at 0 ms.
uint32_t MsForTick(uint32_t t) { return (t * 4266u + 255u) / 256u; }
}  // namespace

TEST(Ticks, CountFrom4266Over256Milliseconds)
{
    struct Case {
        uint32_t baseMs;
        uint32_t laterMs;
        uint32_t ticks;
    };
    const Case cases[] = {
        {1000, 1000 + 16, 0},
        {1000, 1000 + 17, 1},
        {1000, 1000 + 1000, 60},
        {1000, 1000 + 60000, 3600},
        {1000, 1000 + 600000, 36005},      // one read after a ten-minute gap loses no tick
        {16777210, 16777210 + 17, 1},      // milliseconds x 256 wraps between the reads
        {16777210, 16777210 + 1000, 60},
    };
    Kit_Clock_UseVirtual(0, 0);
    for (const Case& c : cases) {
        U_App_ResetState();
        Kit_Clock_Set(c.baseMs);
        EXPECT_EQ(U_App_GetTickCount(), 0u);
        Kit_Clock_Set(c.laterMs);
        EXPECT_EQ(U_App_GetTickCount(), c.ticks) << c.baseMs << " -> " << c.laterMs;
    }
    Kit_Clock_UseReal();
}

TEST(Ticks, WaitReturnsAfterTheTicks)
{
    Kit_Clock_UseVirtual(0, 1);
    U_App_ResetState();
    U_App_Wait(0);
    const uint32_t start = U_App_GetTickCount();
    U_App_Wait(60);
    EXPECT_GE(U_App_GetTickCount(), start + 60);
    EXPECT_LE(U_App_GetTickCount(), start + 61);
    Kit_Clock_UseReal();
}

TEST(Log, FirstLinesCutLinesAndMissingFolder)
{
    {
        TestAppFolder folder;
        U_App_Log_Start(" Data", nullptr);
        U_App_Log("Version:  %s,  %s,  %s\n\n", "1.0.2f1", "Feb 24 2003", "10:23:50");
        U_App_Log("%s", std::string(2000, 'x').c_str());
        const std::string log = TestReadFile(folder.DataPath("CorvaneWin32.log"));
        // "CorvaneWin32 log opened <24-character time>\n\n"
        ASSERT_GE(log.size(), 50u);
        EXPECT_EQ(log.substr(0, 24), "CorvaneWin32 log opened ");
        EXPECT_EQ(log.substr(48, 2), "\n\n");
        const std::string rest = log.substr(50);
        EXPECT_EQ(rest, "Version:  1.0.2f1,  Feb 24 2003,  10:23:50\n\n\n" + std::string(1023, 'x') + "\n");
    }
    {
        TestAppFolder folder(false);
        U_App_Log_Start(" Data", nullptr);
        U_App_Log("nothing to write to");
        EXPECT_FALSE(std::filesystem::exists(folder.Path() + "/ Data"));
    }
}

class EventsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TestUseHeadlessKit();
        Kit_Clock_UseVirtual(0, 0);
        U_App_ResetState();
        Kit_KeyboardInit();
        Kit_MouseInit();
        gWinGamePaused.store(false);
        U_App_GetTickCount();  // the tick base is 0 ms
    }
    void TearDown() override
    {
        Kit_Input_ClearScript();
        Kit_SetWindowEventHandler(nullptr);
        Kit_SetHeadless(false);
        Kit_Clock_UseReal();
    }

    // Advances the clock to tick t and takes one event.
    U_App_Event_Result At(uint32_t t, char& outKey, U_Utils_IntVector& outPosition)
    {
        Kit_Clock_Set(MsForTick(t));
        U_App_MenuBar_Result menu;
        U_App_Mouse_Result mouse;
        outKey = 0;
        return U_App_Event_ProcessNext(true, menu, mouse, outKey, outPosition);
    }

    static void WindowProc(Kit_WindowEvent e)
    {
        // The program's window procedure: activation changes set the paused flag and
        // flush the keys.
        if (e == Kit_WindowEvent::kActivated)
            gWinGamePaused.store(false);
        if (e == Kit_WindowEvent::kDeactivated)
            gWinGamePaused.store(true);
        Kit_KeyboardFlush();
    }
};

TEST_F(EventsTest, FocusChangesAreReportedOnceAndFlushKeys)
{
    Kit_SetWindowEventHandler(WindowProc);
    auto ev = [](uint32_t tick, Kit_ScriptKind kind, int value = 0, int x = 0, int y = 0) {
        return Kit_ScriptEvent{MsForTick(tick), kind, value, x, y, 0};
    };
    Kit_Input_SetScript({
        ev(1, Kit_ScriptKind::kFocusLost),
        ev(3, Kit_ScriptKind::kChar, 'a'),
        ev(4, Kit_ScriptKind::kFocusGained),
        ev(6, Kit_ScriptKind::kChar, 'b'),
        ev(8, Kit_ScriptKind::kMouseDown, 0, 320, 200),
        ev(10, Kit_ScriptKind::kMouseUp),
    });
    char key;
    U_Utils_IntVector pos{};
    EXPECT_EQ(At(1, key, pos), kU_App_Event_Suspend);
    EXPECT_EQ(At(2, key, pos), kU_App_Event_None);
    EXPECT_EQ(At(3, key, pos), kU_App_Event_KeyDown);  // typed while inactive, before the flush
    EXPECT_EQ(key, 'a');
    EXPECT_EQ(At(4, key, pos), kU_App_Event_Resume);
    EXPECT_EQ(At(5, key, pos), kU_App_Event_None);
    EXPECT_EQ(At(6, key, pos), kU_App_Event_KeyDown);
    EXPECT_EQ(key, 'b');
    EXPECT_EQ(At(8, key, pos), kU_App_Event_MouseDown);
    EXPECT_EQ(pos.x, 320);
    EXPECT_EQ(pos.y, 200);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(At(9, key, pos), kU_App_Event_MouseDown);  // still held
    EXPECT_EQ(At(10, key, pos), kU_App_Event_None);
}

TEST_F(EventsTest, KeysTypedWhileInactiveAreFlushedOnReturn)
{
    Kit_SetWindowEventHandler(WindowProc);
    Kit_Input_SetScript({
        {MsForTick(1), Kit_ScriptKind::kFocusLost, 0, 0, 0, 0},
        {MsForTick(2), Kit_ScriptKind::kChar, 'q', 0, 0, 0},
        {MsForTick(2), Kit_ScriptKind::kFocusGained, 0, 0, 0, 0},
    });
    char key;
    U_Utils_IntVector pos{};
    EXPECT_EQ(At(1, key, pos), kU_App_Event_Suspend);
    EXPECT_EQ(At(2, key, pos), kU_App_Event_Resume);
    EXPECT_EQ(At(3, key, pos), kU_App_Event_None);
}

TEST_F(EventsTest, CapsLockFlipsOnceWithinOneTick)
{
    struct Case {
        uint32_t secondPressAfter;
        bool toggleAfterSecond;
    };
    // First press at tick 10 flips the toggle on; a second press 0 or 1 ticks later is
    // ignored, 2 ticks later flips it back.
    const Case cases[] = {{0, true}, {1, true}, {2, false}};
    for (const Case& c : cases) {
        SetUp();
        const uint32_t first = 10, second = first + c.secondPressAfter;
        Kit_Input_SetScript({
            {MsForTick(first), Kit_ScriptKind::kKeyDown, kU_App_Key_CapsLock, 0, 0, 0},
            {MsForTick(first), Kit_ScriptKind::kKeyUp, kU_App_Key_CapsLock, 0, 0, 0},
        });
        Kit_Clock_Set(MsForTick(first));
        EXPECT_TRUE(U_App_Event_IsKeyDown(kU_App_Key_CapsLock));
        Kit_Input_SetScript({
            {MsForTick(second), Kit_ScriptKind::kKeyDown, kU_App_Key_CapsLock, 0, 0, 0},
            {MsForTick(second), Kit_ScriptKind::kKeyUp, kU_App_Key_CapsLock, 0, 0, 0},
        });
        Kit_Clock_Set(MsForTick(second));
        EXPECT_EQ(U_App_Event_IsKeyDown(kU_App_Key_CapsLock), c.toggleAfterSecond) << c.secondPressAfter;
    }
}

TEST_F(EventsTest, HeldKeysAndTheirCodes)
{
    Kit_Input_SetScript({
        {MsForTick(1), Kit_ScriptKind::kKeyDown, 97, 0, 0, 0},
        {MsForTick(3), Kit_ScriptKind::kKeyUp, 97, 0, 0, 0},
    });
    Kit_Clock_Set(MsForTick(1));
    EXPECT_TRUE(U_App_Event_IsKeyDown(97));
    Kit_Clock_Set(MsForTick(3));
    EXPECT_FALSE(U_App_Event_IsKeyDown(97));

    // Scan code and extended flag to kit code: arrows and keypad as the controls expect.
    struct Code {
        int scan;
        int code;
    };
    const Code codes[] = {{72 + 128, 97}, {75 + 128, 99}, {77 + 128, 100}, {80 + 128, 102}, {72, 72},
                          {29, 29},       {29 + 128, 107}, {56, 56},       {69, 110},       {69 + 128, 69},
                          {79 + 128, 101}, {83 + 128, 105}, {81 + 128, 103}, {91 + 128, 0}};
    for (const Code& c : codes)
        EXPECT_EQ(Kit_KeyCode_FromScan(c.scan), c.code) << c.scan;
}

TEST_F(EventsTest, RawKeysKeepScanCodeAndExtendedFlagWhateverTheirCode)
{
    // What the key editor reads: every key that went down, in order, those without a kit code
    // (the right Windows key) too; the key is held under its kit code meanwhile.
    Kit_Input_SetScript({
        {MsForTick(1), Kit_ScriptKind::kRawKeyDown, 72 + 128, 0, 0, 0},
        {MsForTick(1), Kit_ScriptKind::kRawKeyDown, 92 + 128, 0, 0, 0},
        {MsForTick(1), Kit_ScriptKind::kRawKeyDown, 33, 0, 0, 0},
        {MsForTick(2), Kit_ScriptKind::kRawKeyDown, 1, 0, 0, 0},
    });
    Kit_Clock_Set(MsForTick(1));
    CVKeyboardKbhit();
    EXPECT_TRUE(Kit_KeyboardIsPressed(97));
    EXPECT_TRUE(Kit_KeyboardIsPressed(33));
    struct Raw {
        int scan;
        bool extended;
    };
    const Raw expected[] = {{72, true}, {92, true}, {33, false}};
    Kit_RawKey key{};
    for (const Raw& r : expected) {
        ASSERT_TRUE(Kit_KeyboardGetRawKey(key));
        EXPECT_EQ(key.scan, r.scan);
        EXPECT_EQ(key.extended, r.extended);
    }
    EXPECT_FALSE(Kit_KeyboardGetRawKey(key));
    // A flush (the window losing the focus) forgets those not yet read.
    Kit_Clock_Set(MsForTick(2));
    CVKeyboardKbhit();
    Kit_KeyboardFlush();
    EXPECT_FALSE(Kit_KeyboardGetRawKey(key));
}

// What the kit gives the front-end screens: mouse press and release reports that a quick click
// cannot slip between, clearing the button state, the volume characters, and the two-option
// box with its own labels.
namespace {
Kit_ScriptEvent Scripted(uint32_t inMs, Kit_ScriptKind inKind, int inValue = 0)
{
    return Kit_ScriptEvent{inMs, inKind, inValue, 100, 50, 0};
}

// Moves the clock and takes one event as the front-end screens do.
int NextEventAt(uint32_t inMs, char& outKey)
{
    Kit_Clock_Set(inMs);
    outKey = 0;
    return U_App_Event_GetNext(outKey);
}
}  // namespace

TEST_F(EventsTest, AClickBetweenTwoPollsIsStillAClick)
{
    Kit_Input_SetScript({Scripted(10, Kit_ScriptKind::kMouseDown), Scripted(10, Kit_ScriptKind::kMouseUp)});
    char key;
    EXPECT_EQ(NextEventAt(10, key), 1);
    EXPECT_EQ(Kit_MouseReadButtons(), 0);
    EXPECT_TRUE(Kit_MouseHasBeenReleasedClear());
    EXPECT_FALSE(Kit_MouseHasBeenReleasedClear());  // reported once
    EXPECT_EQ(NextEventAt(11, key), 0);                       // and the press once
}

TEST_F(EventsTest, PressAndReleaseEdgesFollowTheButton)
{
    Kit_Input_SetScript({Scripted(10, Kit_ScriptKind::kMouseDown), Scripted(20, Kit_ScriptKind::kMouseUp)});
    Kit_Clock_Set(10);
    Kit_KeyboardKbhit();
    EXPECT_TRUE(Kit_MouseHasBeenPressedClear());
    EXPECT_FALSE(Kit_MouseHasBeenReleasedClear());
    Kit_Clock_Set(15);
    Kit_KeyboardKbhit();
    EXPECT_FALSE(Kit_MouseHasBeenPressedClear());  // held, not pressed again
    EXPECT_NE(Kit_MouseReadButtons(), 0);
    Kit_Clock_Set(20);
    Kit_KeyboardKbhit();
    EXPECT_TRUE(Kit_MouseHasBeenReleasedClear());
    EXPECT_EQ(Kit_MouseReadButtons(), 0);
}

TEST_F(EventsTest, ClearingForgetsAButtonThatNeverCameUp)
{
    // The release went to a dialog: the kit saw only the press.
    Kit_Input_SetScript({Scripted(10, Kit_ScriptKind::kMouseDown)});
    Kit_Clock_Set(10);
    Kit_KeyboardKbhit();
    Kit_MouseClearButtons();
    char key;
    EXPECT_EQ(Kit_MouseReadButtons(), 0);
    EXPECT_FALSE(Kit_MouseHasBeenReleasedClear());
    EXPECT_EQ(NextEventAt(11, key), 0);
}

TEST_F(EventsTest, ClearingEventsDropsAPressNotYetTaken)
{
    Kit_Input_SetScript({Scripted(10, Kit_ScriptKind::kMouseDown), Scripted(10, Kit_ScriptKind::kMouseUp),
                         Scripted(10, Kit_ScriptKind::kChar, 'a')});
    Kit_Clock_Set(10);
    Kit_KeyboardKbhit();
    U_App_Event_Clear();
    char key;
    EXPECT_EQ(NextEventAt(11, key), 0);
}

TEST_F(EventsTest, VolumeCharactersArriveAboveTheSignedRange)
{
    Kit_Input_SetScript({Scripted(10, Kit_ScriptKind::kChar, kKit_Char_VolumeUp),
                         Scripted(10, Kit_ScriptKind::kChar, kKit_Char_VolumeDown)});
    char key;
    ASSERT_EQ(NextEventAt(10, key), 2);
    EXPECT_EQ(static_cast<unsigned char>(key), kKit_Char_VolumeUp);
    ASSERT_EQ(NextEventAt(10, key), 2);
    EXPECT_EQ(static_cast<unsigned char>(key), kKit_Char_VolumeDown);
}

TEST_F(EventsTest, TheTwoOptionBoxShowsItsLabels)
{
    struct Case {
        const char* yes;
        const char* no;
        std::string shownYes, shownNo;
    };
    const Case cases[] = {
        {"Reset", "Cancel", "Reset", "Cancel"},
        {nullptr, nullptr, "Yes", "No"},
        {"", "Keep", "Yes", "Keep"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> seen;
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
    Kit_SetMessageBoxSink(nullptr);
}
