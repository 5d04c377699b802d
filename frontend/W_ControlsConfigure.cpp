// The key and gamepad editors: their shared template, the names of keys and pad buttons, the
// editing state with its answers to clicks, keys and pad presses, and the two modal loops.
#include "W_ControlsConfigure.h"

#include "Kit_Input.h"
#include "U_App.h"
#include "U_Display.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

namespace {
struct Priv_KeyName {
    int code;
    const char* name;
};
// Searched in order; the first match wins. 4660 is no code a key gives.
constexpr Priv_KeyName kPriv_KeyNames[] = {
    {30, "A"}, {31, "S"}, {32, "D"}, {33, "F"}, {35, "H"}, {34, "G"}, {44, "Z"}, {45, "X"}, {46, "C"},
    {47, "V"}, {48, "B"}, {16, "Q"}, {17, "W"}, {18, "E"}, {19, "R"}, {21, "Y"}, {20, "T"}, {2, "1"},
    {3, "2"}, {4, "3"}, {5, "4"}, {7, "6"}, {6, "5"}, {13, "="}, {10, "9"}, {8, "7"}, {12, "-"},
    {9, "8"}, {11, "0"}, {26, "["}, {24, "O"}, {22, "U"}, {27, "]"}, {23, "I"}, {25, "P"}, {28, "Enter"},
    {38, "L"}, {36, "J"}, {40, "'"}, {37, "K"}, {39, ";"}, {43, "\\"}, {51, ","}, {53, "/"}, {49, "N"},
    {50, "M"}, {52, "."}, {15, "Tab"}, {57, "Space"}, {41, "`"}, {41, "`"}, {14, "BackSp"}, {1, "Esc"},
    {29, "LCtrl"}, {56, "LAlt"}, {42, "LShift"}, {58, "Caps"}, {56, "LAlt"}, {107, "RCtrl"}, {54, "RShift"},
    {111, "RAlt"}, {111, "RAlt"}, {83, "KeyP ."}, {55, "KeyP *"}, {78, "KeyP +"}, {69, "Clear"},
    {108, "KeyP /"}, {106, "KeyP E"}, {74, "KeyP -"}, {74, "KeyP -"}, {82, "KeyP 0"}, {79, "KeyP 1"},
    {80, "KeyP 2"}, {81, "KeyP 3"}, {75, "KeyP 4"}, {76, "KeyP 5"}, {77, "KeyP 6"}, {71, "KeyP 7"},
    {72, "KeyP 8"}, {73, "KeyP 9"}, {63, "F5"}, {64, "F6"}, {65, "F7"}, {61, "F3"}, {66, "F8"}, {67, "F9"},
    {87, "F11"}, {4660, "F13"}, {4660, "F14"}, {68, "F10"}, {89, "F12"}, {4660, "F15"}, {104, "Insert"},
    {96, "Home"}, {98, "PageUp"}, {105, "Del"}, {62, "F4"}, {101, "End"}, {60, "F2"}, {103, "PageDown"},
    {59, "F1"}, {99, "L Arrow"}, {100, "R Arrow"}, {102, "D Arrow"}, {97, "U Arrow"}, {4660, "Reset"},
};
// Fails the build if a row is added or dropped by accident.
static_assert(std::size(kPriv_KeyNames) == 106);

struct Priv_PadName {
    uint32_t bits;
    const char* name;
};
// Each direction entry carries two bits, and a name matches any overlap. A captured 0x01 and a
// captured 0x10 are both shown as "DPad-L".
constexpr Priv_PadName kPriv_PadNames[] = {
    {0x11, "DPad-L"},  {0x22, "DPad-R"},  {0x44, "DPad-U"},   {0x88, "DPad-D"},   {0x1000, "B1"},
    {0x2000, "B2"},    {0x4000, "B3"},    {0x8000, "B4"},     {0x10000, "B5"},    {0x20000, "B6"},
    {0x40000, "B7"},   {0x80000, "B8"},   {0x100000, "B9"},   {0x200000, "B10"},  {0x400000, "B11"},
    {0x800000, "B12"},
};
// The order in which a capture looks for the one bit it keeps.
constexpr uint32_t kPriv_CaptureOrder[] = {0x01,     0x10,     0x02,     0x20,     0x04,     0x40,
                                           0x08,     0x80,     0x1000,   0x2000,   0x4000,   0x8000,
                                           0x10000,  0x20000,  0x40000,  0x80000,  0x100000, 0x200000,
                                           0x400000, 0x800000};
// Dropped before a capture picks its bit. W_Widgets.cpp masks the same bits off before it reports
// a press.
constexpr uint32_t kPriv_IgnoredPadBits = 0x0F00;

// The slot of each row, top to bottom.
constexpr int kPriv_RowSlots[kU_Prefs_NumControls] = {
    kU_Prefs_Control_Up,      kU_Prefs_Control_Down,       kU_Prefs_Control_Left,        kU_Prefs_Control_Right,
    kU_Prefs_Control_FireAir, kU_Prefs_Control_FireGround, kU_Prefs_Control_SwitchWeapon};

// Dialogs 102 and 104 share one layout.
constexpr W_Template_Control Priv_Button(int inID, int inX, int inY)
{
    // Each action button starts as "none". Priv_UpdateButtons writes its real text before the
    // first draw.
    return W_Template_Control{inID, W_Kind::kButton, "none", inX, inY, 42, 15};
}
// Action buttons 1019 to 1025 form player 1's column at x 70, and 1026 to 1032 form player 2's
// column at x 119. Together they are the 14 IDs from kU_Controls_FirstButton, in row order.
constexpr W_Template_Control kPriv_EditorControls[] = {
    {kW_Command_OK, W_Kind::kDefaultButton, "OK", 69, 140, 50, 14},
    {kW_Command_Cancel, W_Kind::kButton, "Cancel", 129, 140, 50, 14},
    {-1, W_Kind::kStatic, "Move Up", 19, 30, 50, 8},
    {-1, W_Kind::kStatic, "Move Down", 19, 45, 50, 8},
    {-1, W_Kind::kStatic, "Move Left", 19, 60, 50, 8},
    {-1, W_Kind::kStatic, "Move Right", 19, 75, 50, 8},
    {-1, W_Kind::kStatic, "Fire Air", 19, 89, 50, 8},
    {-1, W_Kind::kStatic, "Fire Ground", 19, 105, 50, 8},
    {-1, W_Kind::kStatic, "Switch Weapon", 19, 120, 50, 8},
    {-1, W_Kind::kStatic, "Player 1", 79, 14, 27, 8},
    {-1, W_Kind::kStatic, "Player 2", 122, 14, 27, 8},
    Priv_Button(1019, 70, 27), Priv_Button(1020, 70, 42), Priv_Button(1021, 70, 57), Priv_Button(1022, 70, 72),
    Priv_Button(1023, 70, 87), Priv_Button(1024, 70, 102), Priv_Button(1025, 70, 117),
    Priv_Button(1026, 119, 27), Priv_Button(1027, 119, 42), Priv_Button(1028, 119, 57), Priv_Button(1029, 119, 72),
    Priv_Button(1030, 119, 87), Priv_Button(1031, 119, 102), Priv_Button(1032, 119, 117),
};
// The two templates differ only in their captions. Having a caption adds kW_CaptionHeight to the
// dialog's height and moves the controls down by the same amount.
constexpr W_Template kPriv_KeyTemplate = {186, 161, "Edit Key Controls", kPriv_EditorControls,
                                          std::size(kPriv_EditorControls)};
constexpr W_Template kPriv_JoypadTemplate = {186, 161, "Edit Joypad Controls", kPriv_EditorControls,
                                             std::size(kPriv_EditorControls)};

// The ID must already have passed U_Controls_Priv_SlotOfButton. Its result is ignored here, and
// player and slot would stay 0 for any other ID. The only caller passes currentButton after
// TakeKey has checked it.
int32_t& Priv_Code(U_Controls_EditorState& inOutState, int inButtonID)
{
    int player = 0, slot = 0;
    U_Controls_Priv_SlotOfButton(inButtonID, player, slot);
    return inOutState.codes[player][slot];
}

// The text of an action button.
using Priv_ButtonText = std::string (*)(const U_Controls_EditorState& inState, int inPlayer, int inSlot);

std::string Priv_KeyText(const U_Controls_EditorState& inState, int inPlayer, int inSlot)
{
    return U_Controls_Priv_GetKeyName(inState.codes[inPlayer][inSlot]);
}

// Shows the pad number and the button's name: pad 1 holding mask 0x1000 reads "J1, B1". The text
// is cut to 63 characters.
std::string Priv_JoyText(const U_Controls_EditorState& inState, int inPlayer, int inSlot)
{
    char text[64];
    std::snprintf(text, sizeof(text), "J%d, %s", static_cast<int>(inState.pads[inPlayer][inSlot]),
                  U_Controls_Priv_GetJoyButtonName(static_cast<uint32_t>(inState.codes[inPlayer][inSlot])));
    return text;
}

// Rewrites the text of all 14 action buttons from the state, so a finished wait shows on every
// button.
void Priv_UpdateButtons(W_Dialog& inOutDialog, const U_Controls_EditorState& inState, Priv_ButtonText inText)
{
    for (int id = kU_Controls_FirstButton; id < kU_Controls_FirstButton + kU_Controls_NumButtons; ++id) {
        int player = 0, slot = 0;
        U_Controls_Priv_SlotOfButton(id, player, slot);
        if (W_Control* button = inOutDialog.Find(id))
            button->text = inText(inState, player, slot);
    }
    inOutDialog.Invalidate();
}

// One editor: the working state, the loop and what a finished wait changes on the screen.
// inTakeInput answers the devices while waiting and returns true once the wait is over.
using Priv_TakeInput = bool (*)(W_Dialog& inOutDialog, U_Controls_EditorState& inOutState);

// The shared loop of both editors. The state is edited in place, and the caller decides whether to
// copy it back when this returns true (OK).
bool Priv_RunEditor(const W_Template& inTemplate, U_Controls_EditorState& inOutState, const char* inWaitingTitle,
                    int inCapture, Priv_ButtonText inText, Priv_TakeInput inTakeInput)
{
    if (gDisplay.IsInitialised())
        gDisplay.Window_SetTo();
    // Clears any wait left in the state, so the editor opens idle.
    inOutState.waiting = false;
    inOutState.currentButton = 0;
    bool ok = false;
    // No abandon routine: the state is a local copy that is lost on Cancel anyway.
    W_Modal_Begin();
    {
        W_Dialog dialog(inTemplate);
        std::string savedTitle;
        Priv_UpdateButtons(dialog, inOutState, inText);
        dialog.SetFocus(kW_Command_OK);
        for (;;) {
            const W_Event event = dialog.Process();
            // The input is checked only during a wait. When inTakeInput reports a finished wait,
            // the buttons show the new code, the caption is restored and the capture ends, so the
            // dialog's own keys and pad navigation work again.
            if (inOutState.waiting && inTakeInput(dialog, inOutState)) {
                inOutState.waiting = false;
                Priv_UpdateButtons(dialog, inOutState, inText);
                dialog.SetCaption(savedTitle);
                dialog.SetCapture(kW_Capture_None);
            }
            // Keys pressed while nothing waits are not kept for a later wait.
            for (Kit_RawKey key; !inOutState.waiting && Kit_KeyboardGetRawKey(key);) {
            }
            // Scroll events and empty passes end here.
            if (event.kind != W_EventKind::kCommand)
                continue;
            // OK and Cancel end the editor even during a wait. While keys are captured, W_Dialog
            // drains Escape without acting on it, so Escape becomes a key to assign rather than a
            // Cancel.
            if (event.id == kW_Command_OK || event.id == kW_Command_Cancel) {
                ok = event.id == kW_Command_OK;
                break;
            }
            // Click returns true only when a wait begins. The saved caption is therefore always
            // the normal one, never the waiting title, and a second click during a wait only moves
            // the wait to the new button.
            if (U_Controls_Priv_Click(inOutState, event.id)) {
                savedTitle = dialog.GetCaption().substr(0, 255);
                dialog.SetCaption(inWaitingTitle);
                dialog.SetCapture(inCapture);
            }
        }
    }
    W_Modal_End();
    if (gDisplay.IsInitialised())
        gDisplay.Window_SetTo();
    return ok;
}

bool Priv_TakeKey(W_Dialog&, U_Controls_EditorState& inOutState)
{
    Kit_RawKey key;
    // Keys are taken in the order they were pressed. An extended key arrives as its scan code +
    // 128, and TakeKey keeps the low 8 bits of that sum.
    while (Kit_KeyboardGetRawKey(key)) {
        const U_Controls_KeyAnswer answer =
            U_Controls_Priv_TakeKey(inOutState, key.scan + (key.extended ? 128 : 0));
        if (answer == U_Controls_KeyAnswer::kAssigned)
            return true;
        if (answer == U_Controls_KeyAnswer::kInUse) {
            // The box forgets the keys pressed while it shows; the editor keeps waiting.
            W_MessageBox("Key in use!", "That key is already in use!");
            return false;
        }
    }
    return false;
}

// The dialog hands over at most one press per pass. If none of the pressed bits is in the capture
// order, TakePadButtons returns false and the wait goes on.
bool Priv_TakePad(W_Dialog& inOutDialog, U_Controls_EditorState& inOutState)
{
    int pad = 0;
    uint32_t buttons = 0;
    return inOutDialog.TakePadPress(pad, buttons) && U_Controls_Priv_TakePadButtons(inOutState, pad, buttons);
}
}  // namespace

// The index runs player-major. With seven rows, button 1027 is index 8: player 8 / 7 = 1 (the
// second player) and row 8 % 7 = 1, which is kU_Prefs_Control_Down.
bool U_Controls_Priv_SlotOfButton(int inButtonID, int& outPlayer, int& outSlot)
{
    const int index = inButtonID - kU_Controls_FirstButton;
    if (index < 0 || index >= kU_Controls_NumButtons)
        return false;
    outPlayer = index / kU_Prefs_NumControls;
    outSlot = kPriv_RowSlots[index % kU_Prefs_NumControls];
    return true;
}

// Any other ID leaves the state unchanged and returns false.
bool U_Controls_Priv_Click(U_Controls_EditorState& inOutState, int inButtonID)
{
    int player = 0, slot = 0;
    if (!U_Controls_Priv_SlotOfButton(inButtonID, player, slot))
        return false;
    const bool begins = !inOutState.waiting;
    inOutState.waiting = true;
    inOutState.currentButton = inButtonID;
    return begins;
}

// Both players' slots are compared. The button's own slot is skipped, so assigning a button the
// key it already holds is accepted.
bool U_Controls_Priv_IsKeyFree(const U_Controls_EditorState& inState, int inCode, int inButtonID)
{
    for (int id = kU_Controls_FirstButton; id < kU_Controls_FirstButton + kU_Controls_NumButtons; ++id) {
        int player = 0, slot = 0;
        U_Controls_Priv_SlotOfButton(id, player, slot);
        if (id != inButtonID && inState.codes[player][slot] == inCode)
            return false;
    }
    return true;
}

// When the key is held by another slot, the state is left untouched and the wait goes on.
U_Controls_KeyAnswer U_Controls_Priv_TakeKey(U_Controls_EditorState& inOutState, int inScanAndExtended)
{
    int player = 0, slot = 0;
    if (!inOutState.waiting || !U_Controls_Priv_SlotOfButton(inOutState.currentButton, player, slot))
        return U_Controls_KeyAnswer::kNotWaiting;
    const int code = Kit_KeyCode_FromScan(inScanAndExtended & 0xFF);
    if (!U_Controls_Priv_IsKeyFree(inOutState, code, inOutState.currentButton))
        return U_Controls_KeyAnswer::kInUse;
    Priv_Code(inOutState, inOutState.currentButton) = code;
    inOutState.waiting = false;
    return U_Controls_KeyAnswer::kAssigned;
}

// Unlike keys, a mask that another slot already uses is accepted. The pad number is stored with
// the mask, so the same button on two pads makes two different controls.
bool U_Controls_Priv_TakePadButtons(U_Controls_EditorState& inOutState, int inPad, uint32_t inButtons)
{
    int player = 0, slot = 0;
    const uint32_t mask = U_Controls_Priv_GetFirstJoyButton(inButtons);
    if (!inOutState.waiting || mask == 0 || !U_Controls_Priv_SlotOfButton(inOutState.currentButton, player, slot))
        return false;
    inOutState.codes[player][slot] = static_cast<int32_t>(mask);
    inOutState.pads[player][slot] = inPad;
    inOutState.waiting = false;
    return true;
}

const char* U_Controls_Priv_GetKeyName(int inCode)
{
    for (const Priv_KeyName& entry : kPriv_KeyNames)
        if (entry.code == inCode)
            return entry.name;
    return "??";
}

// Table order decides, not bit order: 0x3000 holds both B1 and B2 and reads "B1".
const char* U_Controls_Priv_GetJoyButtonName(uint32_t inMask)
{
    for (const Priv_PadName& entry : kPriv_PadNames)
        if ((inMask & entry.bits) != 0)
            return entry.name;
    return "??";
}

// For example, 0x2011 keeps 0x2011 after the mask, and 0x01 comes first in the order, so the
// result is 0x01.
uint32_t U_Controls_Priv_GetFirstJoyButton(uint32_t inButtons)
{
    const uint32_t buttons = inButtons & ~kPriv_IgnoredPadBits;
    for (uint32_t bit : kPriv_CaptureOrder)
        if ((buttons & bit) != 0)
            return bit;
    return 0;
}

const W_Template& U_Controls_GetKeyTemplate() { return kPriv_KeyTemplate; }
const W_Template& U_Controls_GetJoypadTemplate() { return kPriv_JoypadTemplate; }

// The codes are copied into a working state and written back only on OK, so Cancel leaves the
// player records as they were.
bool U_Controls_Configure(U_Prefs_PlayerControlCodes* inOutPlayer1, U_Prefs_PlayerControlCodes* inOutPlayer2)
{
    U_Prefs_PlayerControlCodes* players[kU_Prefs_NumPlayers] = {inOutPlayer1, inOutPlayer2};
    U_Controls_EditorState state = {};
    for (int p = 0; p < kU_Prefs_NumPlayers; ++p)
        std::memcpy(state.codes[p], players[p]->fKeys, sizeof(state.codes[p]));
    const bool ok = Priv_RunEditor(kPriv_KeyTemplate, state, "Press Key to use for Action.", kW_Capture_Keys,
                                   Priv_KeyText, Priv_TakeKey);
    if (ok)
        for (int p = 0; p < kU_Prefs_NumPlayers; ++p)
            std::memcpy(players[p]->fKeys, state.codes[p], sizeof(state.codes[p]));
    return ok;
}

// Masks and pad numbers are copied out and back together, only on OK.
bool U_Controls_ConfigureJoypad(U_Prefs_PlayerControlCodesJoypad* inOutPlayer1,
                                U_Prefs_PlayerControlCodesJoypad* inOutPlayer2)
{
    U_Prefs_PlayerControlCodesJoypad* players[kU_Prefs_NumPlayers] = {inOutPlayer1, inOutPlayer2};
    U_Controls_EditorState state = {};
    for (int p = 0; p < kU_Prefs_NumPlayers; ++p) {
        std::memcpy(state.codes[p], players[p]->fMasks, sizeof(state.codes[p]));
        std::memcpy(state.pads[p], players[p]->fPads, sizeof(state.pads[p]));
    }
    const bool ok = Priv_RunEditor(kPriv_JoypadTemplate, state, "Press Button or D-Pad direction.", kW_Capture_Pads,
                                   Priv_JoyText, Priv_TakePad);
    if (ok)
        for (int p = 0; p < kU_Prefs_NumPlayers; ++p) {
            std::memcpy(players[p]->fMasks, state.codes[p], sizeof(state.codes[p]));
            std::memcpy(players[p]->fPads, state.pads[p], sizeof(state.pads[p]));
        }
    return ok;
}
