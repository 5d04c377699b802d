// A whole session: the preferences dialog changes the sound volume, full screen and player 1's
// fire key, the record is saved and read back, and in a game the new key fires while the old
// one does nothing.
#include "G_Input.h"
#include "G_Text.h"
#include "Kit_Clock.h"
#include "Kit_Input.h"
#include "TestEngine.h"
#include "TestGame.h"
#include "U_Pak.h"
#include "U_Prefs.h"
#include "U_Prefs_Dialog.h"
#include "W_Configuration.h"
#include "W_ControlsConfigure.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {
constexpr int kScanF = 33, kCodeF = 33, kCodeLCtrl = 29;
constexpr uint32_t kStepMs = 70;

class SessionTest : public TestEngineFixture {
protected:
    void SetUp() override
    {
        TestInstallGameData(fFolder);
        StartEngine({.window = true, .app = true, .permData = TestGameNumbers()});
        TestWriteLevelSet(400);  // levels long enough for the craft to appear and fire
        U_Pak_BuildTagIndex(false, false);
        U_Prefs_Init();
        TestStartGame();
        G_Text_Init();
        fAt = Kit_Clock_Milliseconds();
    }
    void TearDown() override
    {
        Kit_Input_ClearScript();
        G_Text_ShutDown();
        TestStopGame();
        U_Prefs_ShutDown();
        StopEngine();
    }

    void ClickAt(int inX, int inY)
    {
        fAt += kStepMs;
        fScript.push_back({fAt, Kit_ScriptKind::kMouseDown, 0, inX, inY, 0});
        fScript.push_back({fAt, Kit_ScriptKind::kMouseUp, 0, inX, inY, 0});
    }
    void Click(const U_Rect& inRect) { ClickAt((inRect.left + inRect.right) / 2, (inRect.top + inRect.bottom) / 2); }
    void RawKey(int inScan)
    {
        fAt += kStepMs;
        fScript.push_back({fAt, Kit_ScriptKind::kRawKeyDown, inScan, 0, 0, 0});
        fScript.push_back({fAt, Kit_ScriptKind::kKeyUp, Kit_KeyCode_FromScan(inScan), 0, 0, 0});
    }

    // Player 1's fire-air input on every frame of a short game played with one key held.
    static std::vector<bool> FireAirWithKeyHeld(int inCode, std::vector<uint64_t>& outDigests)
    {
        Kit_Input_SetScript({{Kit_Clock_Milliseconds(), Kit_ScriptKind::kKeyDown, inCode, 0, 0, 0}});
        std::vector<bool> fired;
        TestGameRequest request;
        request.inputs = nullptr;
        request.frameCap = 200;
        request.afterFrame = [&](int) {
            G_Input_PlayerInputs inputs = {};
            G_Input_GetCachedPlayerInputs(kG_Game_PlayerNum_0, &inputs);
            fired.push_back(inputs.fireAir);
        };
        outDigests = TestRunGame(request).digests;
        Kit_Input_SetScript({{Kit_Clock_Milliseconds(), Kit_ScriptKind::kKeyUp, inCode, 0, 0, 0}});
        Kit_KeyboardKbhit();
        Kit_Input_ClearScript();
        return fired;
    }

    uint32_t fAt = 0;
    std::vector<Kit_ScriptEvent> fScript;
};
}  // namespace

TEST_F(SessionTest, ChangesAreSavedAndTheNewKeyFiresInAGame)
{
    // The sound volume all the way down, full screen off, and player 1's fire key.
    const U_Rect sound = W_Template_ControlRect(U_Configuration_GetTemplate(), kW_Config_SoundVolume);
    ClickAt(sound.left, (sound.top + sound.bottom) / 2);
    Click(W_Template_ControlRect(U_Configuration_GetTemplate(), kW_Config_FullScreen));
    Click(W_Template_ControlRect(U_Configuration_GetTemplate(), kW_Config_SetControls));
    Click(W_Template_ControlRect(U_Controls_GetKeyTemplate(), 1023));  // player 1, fire air
    RawKey(kScanF);
    Click(W_Template_ControlRect(U_Controls_GetKeyTemplate(), kW_Command_OK));
    Click(W_Template_ControlRect(U_Configuration_GetTemplate(), kW_Config_Save));
    Kit_Input_SetScript(fScript);
    U_Prefs_Dialog(false);
    ASSERT_TRUE(Kit_Input_ScriptFinished());

    // Stored and read back as the next start reads it.
    U_Prefs_ShutDown();
    U_Prefs_GetLive() = U_Prefs{};
    U_Prefs_Init();
    U_Prefs_PlayerControlCodes keys = {};
    U_Prefs_GetPlayerKeyCodes(0, &keys);
    ASSERT_EQ(keys.fKeys[kU_Prefs_Control_FireAir], kCodeF);
    EXPECT_EQ(U_Prefs_GetInt(kU_Prefs_Int_SoundVolume), 0);
    EXPECT_FALSE(U_Prefs_GetBoolean(kU_Prefs_Bool_FullScreen));

    std::vector<uint64_t> withNewKey, withOldKey;
    const std::vector<bool> newKey = FireAirWithKeyHeld(kCodeF, withNewKey);
    const std::vector<bool> oldKey = FireAirWithKeyHeld(kCodeLCtrl, withOldKey);
    ASSERT_FALSE(newKey.empty());
    ASSERT_FALSE(oldKey.empty());
    EXPECT_TRUE(newKey.back());
    EXPECT_FALSE(oldKey.back());
    EXPECT_TRUE(withNewKey != withOldKey) << "the craft fires with the new key only";
}
