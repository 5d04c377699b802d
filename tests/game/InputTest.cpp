// Player input: the keys and pad buttons of the preferences reach the inputs of their
// slots, pads only add presses, both players are sampled, and the test feed by game frame.
#include "G_Game.h"
#include "G_Input.h"
#include "Kit_Clock.h"
#include "Kit_Input.h"
#include "TestEngine.h"
#include "U_App.h"
#include "U_Prefs.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
// Player 0's key of slot k is 20 + k, player 1's 30 + k; pad masks are one bit per slot.
constexpr int kKeyBase[2] = {20, 30};

class InputTest : public TestEngineFixture {
protected:
    void SetUp() override
    {
        StartEngine({.keyboard = true});
        fSaved = std::make_unique<U_Prefs>();
        U_Prefs_GetCopy(fSaved.get());
        auto prefs = std::make_unique<U_Prefs>(*fSaved);
        for (int player = 0; player < 2; ++player)
            for (int slot = 0; slot < kU_Prefs_NumControls; ++slot) {
                prefs->fPlayerKeyCodes[player].fKeys[slot] = kKeyBase[player] + slot;
                prefs->fPlayerJoyCodes[player].fMasks[slot] = 0;
                prefs->fPlayerJoyCodes[player].fPads[slot] = player;
            }
        U_Prefs_Set(prefs.get());
        G_Input_Init();
    }
    void TearDown() override
    {
        G_Input_Test_SetFeed(nullptr);
        G_Input_ShutDown();
        Kit_Input_ClearScript();
        U_Prefs_Set(fSaved.get());
        StopEngine();
    }

    // Plays the events now and samples (a new script starts with the pads released).
    void Sample(const std::vector<Kit_ScriptEvent>& inEvents)
    {
        std::vector<Kit_ScriptEvent> script = inEvents;
        for (Kit_ScriptEvent& e : script)
            e.atMs = Kit_Clock_Milliseconds();
        Kit_Input_SetScript(script);
        Kit_KeyboardKbhit();
        G_Input_Clear();
        G_Input_CachePlayerInputs();
    }
    G_Input_PlayerInputs Cached(G_Game_PlayerNum inPlayer)
    {
        G_Input_PlayerInputs inputs{};
        G_Input_GetCachedPlayerInputs(inPlayer, &inputs);
        return inputs;
    }
    void SetPadMask(int inPlayer, int inSlot, int32_t inMask)
    {
        U_Prefs prefs;
        U_Prefs_GetCopy(&prefs);
        prefs.fPlayerJoyCodes[inPlayer].fMasks[inSlot] = inMask;
        U_Prefs_Set(&prefs);
    }

    std::unique_ptr<U_Prefs> fSaved;
};

// The input of each preference slot: up, left, right, down, fire air, fire ground, switch.
bool G_Input_PlayerInputs::*const kSlotInput[kU_Prefs_NumControls] = {
    &G_Input_PlayerInputs::up,      &G_Input_PlayerInputs::left,       &G_Input_PlayerInputs::right,
    &G_Input_PlayerInputs::down,    &G_Input_PlayerInputs::fireAir,    &G_Input_PlayerInputs::fireGround,
    &G_Input_PlayerInputs::switchWeapon,
};

int CountPressed(const G_Input_PlayerInputs& inInputs)
{
    int count = 0;
    for (bool G_Input_PlayerInputs::*input : kSlotInput)
        count += inInputs.*input ? 1 : 0;
    return count;
}

G_Input_PlayerInputs gFed[2];
int gFedFrame = -1;
void Feed(int inGameFrame, G_Input_PlayerInputs outInputs[2])
{
    gFedFrame = inGameFrame;
    outInputs[0] = gFed[0];
    outInputs[1] = gFed[1];
}
}  // namespace

TEST_F(InputTest, KeysOfEachSlotReachTheirInputForBothPlayers)
{
    for (int player = 0; player < 2; ++player)
        for (int slot = 0; slot < kU_Prefs_NumControls; ++slot) {
            const int key = kKeyBase[player] + slot;
            Sample({{0, Kit_ScriptKind::kKeyDown, key, 0, 0, 0}});
            const G_Input_PlayerInputs inputs = Cached(static_cast<G_Game_PlayerNum>(player));
            EXPECT_TRUE(inputs.*kSlotInput[slot]) << "player " << player << " slot " << slot;
            EXPECT_EQ(CountPressed(inputs), 1);
            EXPECT_EQ(CountPressed(Cached(static_cast<G_Game_PlayerNum>(1 - player))), 0);
            Sample({{0, Kit_ScriptKind::kKeyUp, key, 0, 0, 0}});
            EXPECT_EQ(CountPressed(Cached(static_cast<G_Game_PlayerNum>(player))), 0);
        }
}

TEST_F(InputTest, PadsAddPressesAndPairTheirSticks)
{
    U_Prefs_SetBoolean(kU_Prefs_Bool_GamepadEnabled, true);
    SetPadMask(0, kU_Prefs_Control_Up, 0x1);
    SetPadMask(0, kU_Prefs_Control_Down, 0x10);
    SetPadMask(0, kU_Prefs_Control_FireAir, 0x1000);
    SetPadMask(0, kU_Prefs_Control_FireGround, 0x100);  // bits 8 to 11 are never read
    SetPadMask(1, kU_Prefs_Control_Up, 0x1);

    // Pad 0 reports 0x10: masks 0x1 and 0x10 alike; pad 1 belongs to player 1.
    Sample({{0, Kit_ScriptKind::kPadButtons, 0, 0, 0, 0x10 | 0x100}});
    G_Input_PlayerInputs inputs = Cached(kG_Game_PlayerNum_0);
    EXPECT_TRUE(inputs.up);
    EXPECT_TRUE(inputs.down);
    EXPECT_FALSE(inputs.fireGround);
    EXPECT_EQ(CountPressed(Cached(kG_Game_PlayerNum_1)), 0);

    // Fire air held on the key and the pad, then the key released: still held.
    const int fireAirKey = kKeyBase[0] + kU_Prefs_Control_FireAir;
    Sample({{0, Kit_ScriptKind::kPadButtons, 0, 0, 0, 0x1000}, {0, Kit_ScriptKind::kKeyDown, fireAirKey, 0, 0, 0}});
    EXPECT_TRUE(Cached(kG_Game_PlayerNum_0).fireAir);
    Sample({{0, Kit_ScriptKind::kPadButtons, 0, 0, 0, 0x1000}, {0, Kit_ScriptKind::kKeyUp, fireAirKey, 0, 0, 0}});
    EXPECT_TRUE(Cached(kG_Game_PlayerNum_0).fireAir);

    U_Prefs_SetBoolean(kU_Prefs_Bool_GamepadEnabled, false);
    Sample({});
    EXPECT_EQ(CountPressed(Cached(kG_Game_PlayerNum_0)), 0);
}

TEST_F(InputTest, UnknownPlayerLeavesTheOutputAndLogsOnce)
{
    Sample({{0, Kit_ScriptKind::kKeyDown, kKeyBase[0], 0, 0, 0}});
    G_Input_PlayerInputs inputs{};
    inputs.switchWeapon = true;
    G_Input_GetCachedPlayerInputs(kG_Game_PlayerNum_None, &inputs);
    EXPECT_FALSE(inputs.up);
    EXPECT_TRUE(inputs.switchWeapon);
    EXPECT_NE(Log().find("DEBUG: Input - unknown Player Number '-1'"), std::string::npos);
}

TEST_F(InputTest, FeedAnswersByGameFrame)
{
    gFed[0] = {};
    gFed[0].fireGround = true;
    gFed[1] = {};
    gFed[1].left = true;
    G_Input_Test_SetFeed(Feed);
    G_Game_Test_SetGameTime(42);
    Sample({{0, Kit_ScriptKind::kKeyDown, kKeyBase[0], 0, 0, 0}});  // the keyboard is not read
    G_Game_Test_SetGameTime(0);
    EXPECT_EQ(gFedFrame, 42);
    const G_Input_PlayerInputs p0 = Cached(kG_Game_PlayerNum_0), p1 = Cached(kG_Game_PlayerNum_1);
    EXPECT_TRUE(p0.fireGround);
    EXPECT_FALSE(p0.up);
    EXPECT_TRUE(p1.left);
}
