// The editors apart from the screen: key names, the pad bit a capture keeps, and the editing
// state's answers to clicks and keys.
#include "Kit_Input.h"
#include "W_ControlsConfigure.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

TEST(ControlNames, KeysByTheFirstMatchAndUnknownAsQuestionMarks)
{
    struct Case {
        int scanAndExtended;
        const char* name;
    };
    const Case cases[] = {
        {30, "A"},
        {43, "\\"},
        {29, "LCtrl"},
        {29 + 128, "RCtrl"},
        {56 + 128, "RAlt"},
        {72 + 128, "U Arrow"},
        {72, "KeyP 8"},
        {69, "??"},          // a plain 69 is the kit's 110, which has no name
        {69 + 128, "Clear"},
        {87, "F11"},
        {88, "??"},          // F12: the names know it as 89, which no key gives
        {92 + 128, "??"},    // the right Windows key is code 0
    };
    for (const Case& c : cases)
        EXPECT_STREQ(U_Controls_Priv_GetKeyName(Kit_KeyCode_FromScan(c.scanAndExtended)), c.name)
            << c.scanAndExtended;
    // 4660 stands four times; the first entry is the one shown.
    EXPECT_STREQ(U_Controls_Priv_GetKeyName(4660), "F13");
}

TEST(ControlNames, PadBitsInCaptureOrderAndTheirNames)
{
    struct Case {
        uint32_t pressed;
        uint32_t kept;
        const char* name;
    };
    const Case cases[] = {
        {0x11, 0x01, "DPad-L"},     // the first stick's left before the second's
        {0x10, 0x10, "DPad-L"},
        {0x22, 0x02, "DPad-R"},
        {0x80 | 0x1000, 0x80, "DPad-D"},
        {0xF00, 0, "??"},           // bits 8-11 are never buttons
        {0xF00 | 0x4000, 0x4000, "B3"},
        {0x3000, 0x1000, "B1"},
        {0x800000, 0x800000, "B12"},
        {0x1000000, 0, "??"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(U_Controls_Priv_GetFirstJoyButton(c.pressed), c.kept) << std::hex << c.pressed;
        EXPECT_STREQ(U_Controls_Priv_GetJoyButtonName(c.kept), c.name) << std::hex << c.pressed;
    }
}

TEST(ControlEditor, WaitsMovesItsTargetRefusesKeysInUseAndCapturesEscape)
{
    // The default keys of both players.
    U_Controls_EditorState state = {};
    const int32_t player1[] = {97, 99, 100, 102, 29, 56, 42};
    const int32_t player2[] = {72, 75, 77, 76, 101, 105, 103};
    std::memcpy(state.codes[0], player1, sizeof(player1));
    std::memcpy(state.codes[1], player2, sizeof(player2));

    enum What { kClick, kKey };
    struct Step {
        What what;
        int value;  // a button, or a key (scan code + 128 when extended)
        bool begins;  // a click: the wait begins here
        U_Controls_KeyAnswer answer;  // a key
        bool waitingAfter;
        int button;     // the button waiting or last assigned
        int32_t code;   // that button's code afterwards
    };
    using A = U_Controls_KeyAnswer;
    const Step steps[] = {
        {kKey, 30, false, A::kNotWaiting, false, 0, 0},          // nothing waits: ignored
        {kClick, 1023, true, A::kNotWaiting, true, 1023, 29},     // player 1 fire air waits
        {kClick, 1030, false, A::kNotWaiting, true, 1030, 101},   // only the target moves
        {kKey, 29, false, A::kInUse, true, 1030, 101},            // LCtrl is player 1's
        {kKey, 79 + 128, false, A::kAssigned, false, 1030, 101},  // End is its own key
        {kClick, 1030, true, A::kNotWaiting, true, 1030, 101},
        {kKey, 1, false, A::kAssigned, false, 1030, 1},           // Escape is taken as a key
        {kClick, 1019, true, A::kNotWaiting, true, 1019, 97},
        {kKey, 92 + 128, false, A::kAssigned, false, 1019, 0},    // a key without a code: 0
        {kClick, 1020, true, A::kNotWaiting, true, 1020, 102},
        {kKey, 91 + 128, false, A::kInUse, true, 1020, 102},      // another such key: in use
        {kKey, 33, false, A::kAssigned, false, 1020, 33},
    };
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(index++);
        if (step.what == kClick)
            EXPECT_EQ(U_Controls_Priv_Click(state, step.value), step.begins);
        else
            EXPECT_EQ(U_Controls_Priv_TakeKey(state, step.value), step.answer);
        EXPECT_EQ(state.waiting, step.waitingAfter);
        if (step.button != 0) {
            int player = 0, slot = 0;
            ASSERT_TRUE(U_Controls_Priv_SlotOfButton(step.button, player, slot));
            EXPECT_EQ(state.codes[player][slot], step.code);
        }
    }
}
