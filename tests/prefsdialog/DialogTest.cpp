// The preferences dialog and its editors run with scripted clicks, keys and pad presses: what
// each button does to the record, the volumes heard while a trackbar moves, the window closing
// or losing the focus, and the pages the dialogs show.
#include "DialogWorld.h"
#include "G_Res_Perm.h"
#include "G_Text.h"
#include "Kit_Input.h"
#include "U_App.h"
#include "U_Display.h"
#include "U_PixelBuffer.h"
#include "U_Prefs.h"
#include "U_Prefs_Dialog.h"
#include "W_Configuration.h"
#include "W_ControlsConfigure.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int kScanLCtrl = 29, kScanF = 33, kScanEnd = 79 + 128;
constexpr int kCodeF = 33;

U_Prefs Live()
{
    U_Prefs prefs;
    U_Prefs_GetCopy(&prefs);
    return prefs;
}

// Every byte of two records but those of the fields listed (offset, size) is the same.
void ExpectSameBut(const U_Prefs& inA, const U_Prefs& inB, const std::vector<std::pair<size_t, size_t>>& inFields)
{
    std::vector<uint8_t> a(kU_Prefs_RecordSize), b(kU_Prefs_RecordSize);
    U_Prefs_WriteRecord(inA, a.data());
    U_Prefs_WriteRecord(inB, b.data());
    for (const auto& [offset, size] : inFields)
        for (size_t i = offset; i < offset + size; ++i)
            a[i] = b[i] = 0;
    EXPECT_TRUE(a == b);
}

size_t BoolAt(int inIndex) { return kU_Prefs_Offset_Booleans + static_cast<size_t>(inIndex); }
size_t IntAt(int inIndex) { return kU_Prefs_Offset_Integers + 4 * static_cast<size_t>(inIndex); }

// The sound volume each poll saw while the dialog was open.
std::vector<int> sSoundVolumes;
void WatchVolume()
{
    if (gWinIsInOurDialog.load())
        sSoundVolumes.push_back(U_Prefs_GetInt(kU_Prefs_Int_SoundVolume));
}

// What the program's window procedure was handed.
std::vector<Kit_WindowEvent> sProgramEvents;
void ProgramWindow(Kit_WindowEvent inEvent) { sProgramEvents.push_back(inEvent); }

class PrefsDialogTest : public DialogWorld {
protected:
    void SetUp() override
    {
        DialogWorld::SetUp();
        sSoundVolumes.clear();
        sProgramEvents.clear();
        Kit_KeyboardAddRoutine(WatchVolume);
    }
    void TearDown() override
    {
        Kit_KeyboardRemoveRoutine(WatchVolume);
        Kit_SetWindowEventHandler(nullptr);
        DialogWorld::TearDown();
    }
    bool Run()
    {
        Play();
        return U_Configuration_Configure(U_Prefs_GetLive(), false);
    }
};
}  // namespace

TEST_F(PrefsDialogTest, ATrackbarMoveIsHeardAtOnceAndCancelTakesBackOnlyTheVolumes)
{
    U_Prefs_SetInt(kU_Prefs_Int_SoundVolume, 30);
    const U_Prefs before = Live();
    const U_Rect sound = Prefs(kW_Config_SoundVolume);
    ClickAt(sound.right - 1, (sound.top + sound.bottom) / 2);
    Click(Prefs(kW_Config_FullScreen));
    Click(Prefs(kW_Config_Cancel));
    EXPECT_FALSE(Run());
    ASSERT_FALSE(sSoundVolumes.empty());
    EXPECT_EQ(sSoundVolumes.front(), 30);
    EXPECT_EQ(sSoundVolumes.back(), 100) << "the record holds the new volume while the dialog is open";
    EXPECT_TRUE(SoundStarted(kPerm_Sound_Hover));
    ExpectSameBut(Live(), before, {});
}

TEST_F(PrefsDialogTest, DefaultsThenCancelKeepsTheDefaults)
{
    U_Prefs_InitAppSpecificPrefs(false);
    const U_Prefs defaults = Live();
    U_Prefs& live = U_Prefs_GetLive();
    live.fIntegers[kU_Prefs_Int_SoundVolume] = 20;
    live.fIntegers[kU_Prefs_Int_MusicVolume] = 70;
    live.fIntegers[kU_Prefs_Int_Gamma] = 100;
    live.fBooleans[kU_Prefs_Bool_FullScreen] = 0;
    live.fPlayerKeyCodes[0].fKeys[kU_Prefs_Control_FireAir] = kCodeF;
    live.fPlayerJoyCodes[1].fPads[kU_Prefs_Control_Up] = 3;
    Click(Prefs(kW_Config_Defaults));
    Type(27);  // Escape: the dialog's close, as Cancel
    EXPECT_FALSE(Run());
    ExpectSameBut(Live(), defaults, {{IntAt(kU_Prefs_Int_SoundVolume), 4}, {IntAt(kU_Prefs_Int_MusicVolume), 4}});
    EXPECT_EQ(U_Prefs_GetInt(kU_Prefs_Int_SoundVolume), 20);
    EXPECT_EQ(U_Prefs_GetInt(kU_Prefs_Int_MusicVolume), 70);
}

TEST_F(PrefsDialogTest, RevertBringsBackTheWholeRecordEditorChangesIncluded)
{
    const U_Prefs before = Live();
    Click(Prefs(kW_Config_SetControls));
    Click(Keys(1023));  // player 1, fire air
    RawKey(kScanF);
    Click(Keys(kW_Command_OK));
    Click(Prefs(kW_Config_Defaults));
    Click(Prefs(kW_Config_Interlacing));
    Click(Prefs(kW_Config_Revert));
    Click(Prefs(kW_Config_Save));
    EXPECT_TRUE(Run());
    ExpectSameBut(Live(), before, {});
}

TEST_F(PrefsDialogTest, SaveStoresTheBoxesAndTrackbars)
{
    const U_Prefs before = Live();
    ASSERT_TRUE(before.fBooleans[kU_Prefs_Bool_FullScreen]);
    ASSERT_TRUE(before.fBooleans[kU_Prefs_Bool_GamepadEnabled]);
    const U_Rect music = Prefs(kW_Config_MusicVolume), gamma = Prefs(kW_Config_Gamma);
    for (int box : {kW_Config_FullScreen, kW_Config_Interlacing, kW_Config_EscapeDelay, kW_Config_EnableGamepad})
        Click(Prefs(box));
    ClickAt(music.left, (music.top + music.bottom) / 2);
    ClickAt(gamma.right - 1, (gamma.top + gamma.bottom) / 2);
    Click(Prefs(kW_Config_Save));
    EXPECT_TRUE(Run());
    const U_Prefs after = Live();
    EXPECT_FALSE(after.fBooleans[kU_Prefs_Bool_FullScreen]);
    EXPECT_TRUE(after.fBooleans[kU_Prefs_Bool_Interlaced]);
    EXPECT_TRUE(after.fBooleans[kU_Prefs_Bool_EscapeDelay]);
    EXPECT_FALSE(after.fBooleans[kU_Prefs_Bool_GamepadEnabled]);
    EXPECT_EQ(after.fIntegers[kU_Prefs_Int_MusicVolume], 0);
    EXPECT_EQ(after.fIntegers[kU_Prefs_Int_Gamma], 190);
    EXPECT_EQ(after.fIntegers[kU_Prefs_Int_SoundVolume], before.fIntegers[kU_Prefs_Int_SoundVolume]);
    ExpectSameBut(after, before,
                  {{BoolAt(kU_Prefs_Bool_FullScreen), 2},
                   {BoolAt(kU_Prefs_Bool_EscapeDelay), 1},
                   {BoolAt(kU_Prefs_Bool_GamepadEnabled), 1},
                   {IntAt(kU_Prefs_Int_MusicVolume), 4},
                   {IntAt(kU_Prefs_Int_Gamma), 4}});
}

TEST_F(PrefsDialogTest, UncheckingGamepadInputDisablesItsEditorAtOnce)
{
    const U_Prefs before = Live();
    Click(Prefs(kW_Config_EnableGamepad));
    Click(Prefs(kW_Config_SetGamepadControls));  // greyed: nothing opens
    Type(27);
    EXPECT_FALSE(Run());
    EXPECT_TRUE(U_Prefs_GetBoolean(kU_Prefs_Bool_GamepadEnabled)) << "the box counts only on Save";
    ExpectSameBut(Live(), before, {});
}

TEST_F(PrefsDialogTest, LosingTheFocusKeepsTheDialogAndTheMusic)
{
    Kit_SetWindowEventHandler(ProgramWindow);
    Window(Kit_ScriptKind::kFocusLost);
    Window(Kit_ScriptKind::kFocusGained);
    Click(Prefs(kW_Config_EscapeDelay));
    Click(Prefs(kW_Config_Save));
    EXPECT_TRUE(Run());
    EXPECT_TRUE(U_Prefs_GetBoolean(kU_Prefs_Bool_EscapeDelay));
    const std::vector<Kit_WindowEvent> handed = {Kit_WindowEvent::kDeactivated, Kit_WindowEvent::kActivated};
    EXPECT_EQ(sProgramEvents, handed) << "the program pauses and resumes as anywhere else";
    EXPECT_FALSE(gWinIsInOurDialog.load());
}

// The same for the system's request to end the program (a signal), which reaches the program
// as itself: the dialog's edits never reach the preferences that the shut-down writes.
TEST_F(PrefsDialogTest, ClosingTheWindowCancelsAndThenHandsTheCloseToTheProgram)
{
    const std::pair<Kit_ScriptKind, Kit_WindowEvent> cases[] = {
        {Kit_ScriptKind::kClose, Kit_WindowEvent::kCloseRequested},
        {Kit_ScriptKind::kEndRequest, Kit_WindowEvent::kEndRequested},
    };
    for (const auto& [kind, handed] : cases) {
        SCOPED_TRACE(static_cast<int>(kind));
        Restart();
        sProgramEvents.clear();
        Kit_SetWindowEventHandler(ProgramWindow);
        const U_Prefs before = Live();
        const U_Rect sound = Prefs(kW_Config_SoundVolume);
        ClickAt(sound.left, (sound.top + sound.bottom) / 2);
        Click(Prefs(kW_Config_SetControls));
        Click(Keys(1019));
        Window(kind);
        EXPECT_FALSE(Run());
        EXPECT_EQ(sSoundVolumes.back(), 0);
        ExpectSameBut(Live(), before, {});
        EXPECT_EQ(sProgramEvents, std::vector<Kit_WindowEvent>{handed});
    }
}

namespace {
// The program's end on the display's loss, as far as the preferences go: the record its
// shut-down would write, written to a file, and the process ends.
constexpr const char* kRecordAtTheEnd = "record-at-the-end";
void WriteTheRecordOnDisplayLoss(Kit_WindowEvent inEvent)
{
    if (inEvent != Kit_WindowEvent::kDisplayLost)
        return;
    std::vector<uint8_t> record(kU_Prefs_RecordSize);
    U_Prefs_WriteRecord(U_Prefs_GetLive(), record.data());
    TestWriteFile(kRecordAtTheEnd, std::string(record.begin(), record.end()));
    std::_Exit(0);
}
}  // namespace

// The display goes while the dialog is open, a volume moved and the key editor over it: the
// program ends from inside the call that met the loss, yet the record its shut-down writes
// holds nothing the dialog had not saved, as when the end comes as a signal.
TEST_F(PrefsDialogTest, TheDisplayLostWhileOpenKeepsNoUnsavedEdit)
{
    U_Prefs_SetInt(kU_Prefs_Int_SoundVolume, 30);
    const U_Prefs before = Live();
    const U_Rect sound = Prefs(kW_Config_SoundVolume);
    ClickAt(sound.right - 1, (sound.top + sound.bottom) / 2);
    Click(Prefs(kW_Config_SetControls));
    Click(Keys(1019));
    Window(Kit_ScriptKind::kDisplayLost);
    EXPECT_EXIT(
        {
            Kit_SetWindowEventHandler(WriteTheRecordOnDisplayLoss);
            Run();
            std::exit(3);  // the dialog returned: the loss never reached the program
        },
        ::testing::ExitedWithCode(0), "");
    const std::string stored = TestReadFile(kRecordAtTheEnd);
    auto atTheEnd = std::make_unique<U_Prefs>();
    ASSERT_TRUE(U_Prefs_ReadRecord(reinterpret_cast<const uint8_t*>(stored.data()), stored.size(), *atTheEnd));
    EXPECT_EQ(atTheEnd->fIntegers[kU_Prefs_Int_SoundVolume], 30);
    ExpectSameBut(*atTheEnd, before, {});
}

TEST_F(PrefsDialogTest, TheKeyEditorRefusesAKeyInUseAndCapturesEscape)
{
    const U_Prefs before = Live();
    Click(Prefs(kW_Config_SetControls));
    Click(Keys(1030));       // player 2, fire air
    RawKey(kScanLCtrl);      // player 1's fire air: refused with a box
    Type(13);                // the box's OK
    RawKey(kScanEnd);        // the button's own key
    Click(Keys(1030));
    RawKey(1);               // Escape is a key like any other here
    Click(Keys(kW_Command_OK));
    Click(Prefs(kW_Config_Save));
    EXPECT_TRUE(Run());
    const U_Prefs after = Live();
    EXPECT_EQ(after.fPlayerKeyCodes[1].fKeys[kU_Prefs_Control_FireAir], 1);
    ExpectSameBut(after, before, {{kU_Prefs_Offset_PlayerKeyCodes + 28 + 4 * kU_Prefs_Control_FireAir, 4}});
}

TEST_F(PrefsDialogTest, ThePadEditorTakesPadZeroBeforePadOne)
{
    Click(Prefs(kW_Config_SetGamepadControls));
    Click(W_Template_ControlRect(U_Controls_GetJoypadTemplate(), 1026));  // player 2, up
    Pads(0x2000, 0x8000);  // B2 on pad 0 and B4 on pad 1 at once
    Pads(0, 0);
    Click(W_Template_ControlRect(U_Controls_GetJoypadTemplate(), kW_Command_OK));
    Click(Prefs(kW_Config_Save));
    EXPECT_TRUE(Run());
    EXPECT_EQ(U_Prefs_GetLive().fPlayerJoyCodes[1].fMasks[kU_Prefs_Control_Up], 0x2000);
    EXPECT_EQ(U_Prefs_GetLive().fPlayerJoyCodes[1].fPads[kU_Prefs_Control_Up], 0);
}

TEST_F(PrefsDialogTest, APadWorksTheDialogAndAButtonStillHeldIsNoNewPress)
{
    constexpr uint32_t kUp = 0x04, kDown = 0x08, kB1 = 0x1000, kB2 = 0x2000;
    const auto press = [this](uint32_t inButtons) {
        Pads(inButtons, 0);
        Pads(0, 0);
    };
    press(kDown);  // from Save to the Escape delay
    press(kDown);  // to "Set Controls..."
    Pads(kB1, 0);  // opens the key editor, whose OK has the focus; B1 stays held a while
    Pads(kB1, 0);
    Pads(0, 0);
    press(kB2);    // the editor's Cancel
    press(kUp);
    press(kB1);    // ticks the Escape delay
    press(kUp);
    press(kB1);    // Save
    EXPECT_TRUE(Run());
    EXPECT_TRUE(U_Prefs_GetBoolean(kU_Prefs_Bool_EscapeDelay));
}

TEST_F(PrefsDialogTest, PagesOfTheDialogs)
{
    // The dialog, the key editor waiting with its changed caption, the box over it, and the
    // gamepad editor: each page is kept and written out when CORVANE_SHOT_DIR names a folder.
    std::vector<uint32_t> at;
    Click(Prefs(kW_Config_Interlacing));
    at.push_back(Now() + 3 * kStepTicks - 1);
    Click(Prefs(kW_Config_SetControls));
    Click(Keys(1023));
    at.push_back(Now() + 5 * kStepTicks - 1);
    RawKey(kScanEnd);
    at.push_back(Now() + 6 * kStepTicks - 1);
    Type(13);
    Click(Keys(kW_Command_Cancel));
    Click(Prefs(kW_Config_SetGamepadControls));
    Click(W_Template_ControlRect(U_Controls_GetJoypadTemplate(), 1027));
    at.push_back(Now() + 10 * kStepTicks - 1);
    Type(27);
    Type(27);
    CapturePagesAt(at);
    EXPECT_FALSE(Run());
    ASSERT_EQ(CapturedPages().size(), at.size());
    const char* names[] = {"i19d-prefs", "i19d-keys-waiting", "i19d-key-in-use", "i19d-pads"};
    for (size_t i = 0; i < at.size(); ++i)
        SavePage(CapturedPages()[i], names[i]);
    EXPECT_NE(CapturedPages()[1], CapturedPages()[2]);
}

// The dialogs are opaque: over a black screen and over a white one, the preferences dialog and
// the key editor over it show the same inside their own rectangles.
TEST_F(PrefsDialogTest, TheDialogsHideWhatLiesUnderThem)
{
    const U_Rect rects[2] = {W_Template_DialogRect(U_Configuration_GetTemplate()),
                             W_Template_DialogRect(U_Controls_GetKeyTemplate())};
    const U_Utils_Color_RGB under[2] = {{0, 0, 0}, {0xFFFF, 0xFFFF, 0xFFFF}};
    std::vector<std::vector<uint16_t>> pages[2];
    for (int u = 0; u < 2; ++u) {
        gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front)->Paint(under[u]);
        Restart();
        Window(Kit_ScriptKind::kMouseMove);  // the pointer in one place for both runs
        std::vector<uint32_t> at = {Now() + 3 * kStepTicks - 1};  // the dialog
        Click(Prefs(kW_Config_SetControls));
        at.push_back(Now() + 4 * kStepTicks - 1);  // the key editor over it
        Click(Keys(kW_Command_Cancel));
        Click(Prefs(kW_Config_Cancel));
        CapturePagesAt(at);
        EXPECT_FALSE(Run());
        ASSERT_EQ(CapturedPages().size(), 2u);
        pages[u] = CapturedPages();
    }
    for (size_t page = 0; page < 2; ++page) {
        const U_Rect& r = rects[page];
        int differ = 0, differOutside = 0;
        for (int y = 0; y < kU_Display_ScreenHeight; ++y)
            for (int x = 0; x < kU_Display_ScreenWidth; ++x) {
                const size_t i = static_cast<size_t>(y) * kU_Display_ScreenWidth + static_cast<size_t>(x);
                const bool different = pages[0][page][i] != pages[1][page][i];
                if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
                    differ += different;
                else
                    differOutside += different;
            }
        EXPECT_EQ(differ, 0) << "pixels of dialog " << page << " that show the screen under it";
        EXPECT_GT(differOutside, 0) << "the screen around dialog " << page << " is seen";
    }
}

TEST_F(PrefsDialogTest, EveryLabelFitsWithoutTouchingAnotherControl)
{
    ASSERT_TRUE(G_Text_HasFont(kG_Text_Font_Small));
    const auto overlap = [](const U_Rect& a, const U_Rect& b) {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    };
    for (const W_Template* dialog : {&U_Configuration_GetTemplate(), &U_Controls_GetKeyTemplate()}) {
        const U_Rect page = W_Template_DialogRect(*dialog);
        for (size_t i = 0; i < dialog->numControls; ++i) {
            const W_Template_Control& control = dialog->controls[i];
            if (control.kind == W_Kind::kTitle || control.kind == W_Kind::kGroup || control.kind == W_Kind::kTrackbar)
                continue;
            G_Text_Settings text = kG_Text_DefaultSettings;
            U_Utils_String_Safe_strncpy(text.text, control.text, sizeof(text.text) - 1);
            text.fontSlot = kG_Text_Font_Small;
            text.spaceBetweenChars = 0;
            U_Rect measured;
            G_Text_GetRect(&text, &measured);
            const int32_t width = measured.right - measured.left;
            const U_Rect place = W_Template_ControlRectAt(*dialog, i);
            if (control.kind == W_Kind::kButton || control.kind == W_Kind::kDefaultButton) {
                EXPECT_LE(width, place.right - place.left - 6) << control.text;
                continue;
            }
            // A check box's label starts past its box.
            const int32_t left = place.left + (control.kind == W_Kind::kCheckBox ? 17 : 0);
            const U_Rect label{place.top, left, place.bottom, left + width};
            EXPECT_LE(label.right, page.right) << control.text;
            for (size_t j = 0; j < dialog->numControls; ++j) {
                const W_Template_Control& other = dialog->controls[j];
                if (j == i || other.kind == W_Kind::kGroup || other.kind == W_Kind::kTitle)
                    continue;
                EXPECT_FALSE(overlap(label, W_Template_ControlRectAt(*dialog, j)))
                    << control.text << " runs into " << other.text;
            }
        }
    }
}
