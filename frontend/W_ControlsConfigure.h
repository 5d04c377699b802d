// The two controls editors opened from the preferences dialog: the keys of both players
// ("Edit Key Controls") and their gamepad buttons and pads ("Edit Joypad Controls"). A click on
// one of the fourteen action buttons waits for the next key or pad button, which then becomes
// that action's control; OK keeps the new controls, Cancel drops them.
#pragma once
#include "U_Prefs.h"
#include "W_Widgets.h"

#include <cstdint>

// The action buttons: player 1 from 1019, player 2 from 1026, rows in the order up, down,
// left, right, fire air, fire ground, switch weapon.
constexpr int kU_Controls_FirstButton = 1019;
constexpr int kU_Controls_NumButtons = 14;

// Runs the key editor on both players' codes; true (OK) when the new codes were written back.
bool U_Controls_Configure(U_Prefs_PlayerControlCodes* inOutPlayer1, U_Prefs_PlayerControlCodes* inOutPlayer2);
// Runs the gamepad editor likewise.
bool U_Controls_ConfigureJoypad(U_Prefs_PlayerControlCodesJoypad* inOutPlayer1,
                                U_Prefs_PlayerControlCodesJoypad* inOutPlayer2);

// The editors' templates (for finding their controls on the page).
const W_Template& U_Controls_GetKeyTemplate();
const W_Template& U_Controls_GetJoypadTemplate();

// What the editors do with each input, apart from the screen.
struct U_Controls_EditorState {
    int32_t codes[kU_Prefs_NumPlayers][kU_Prefs_NumControls];  // key codes, or pad button masks
    int32_t pads[kU_Prefs_NumPlayers][kU_Prefs_NumControls];   // pad numbers (gamepad editor)
    bool waiting;
    int currentButton;
};
// The player (0 or 1) and action slot of an action button; false for any other ID.
bool U_Controls_Priv_SlotOfButton(int inButtonID, int& outPlayer, int& outSlot);
// A click on an action button: the wait begins (true) or, already waiting, only moves to this
// button (false).
bool U_Controls_Priv_Click(U_Controls_EditorState& inOutState, int inButtonID);
enum class U_Controls_KeyAnswer { kNotWaiting, kInUse, kAssigned };
// A key as the hardware reports it (scan code + 128 when extended) while the key editor waits:
// its kit code goes to the waiting button's slot unless one of the 13 other slots holds it.
U_Controls_KeyAnswer U_Controls_Priv_TakeKey(U_Controls_EditorState& inOutState, int inScanAndExtended);
// A pad's pressed buttons while the gamepad editor waits: the first of them (in capture order)
// and the pad go to the waiting button's slot; false when not waiting or no known button.
bool U_Controls_Priv_TakePadButtons(U_Controls_EditorState& inOutState, int inPad, uint32_t inButtons);
// True when no slot but the button's own holds the code.
bool U_Controls_Priv_IsKeyFree(const U_Controls_EditorState& inState, int inCode, int inButtonID);

// "??" for a code without a name; the first entry of the table wins.
const char* U_Controls_Priv_GetKeyName(int inCode);
// The name of the first named bit of a mask; "??" when none.
const char* U_Controls_Priv_GetJoyButtonName(uint32_t inMask);
// The one bit a capture keeps of a pressed set (0x0F00 ignored); 0 when none.
uint32_t U_Controls_Priv_GetFirstJoyButton(uint32_t inButtons);
