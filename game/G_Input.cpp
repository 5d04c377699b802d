// Player input from the keys and pads of the preferences, cached per frame.
#include "G_Input.h"

#include "G_Console.h"
#include "Kit_Input.h"
#include "U_App.h"
#include "U_Error.h"
#include "U_Manager.h"
#include "U_Prefs.h"

namespace {
bool sPriv_Initialised = false;
// Filled once a frame by G_Input_CachePlayerInputs and copied out by
// G_Input_GetCachedPlayerInputs, indexed by player number.
G_Input_PlayerInputs sPriv_Cache[kG_Game_NumPlayers] = {};
// When set, this replaces the keyboard reading; the pads are still added after it.
G_Input_Feed sPriv_Feed = nullptr;
// The game holds the input devices (G_Input_AssumeControl).
bool sPriv_HasControl = false;

// The buttons of bits 8 to 11 are never read; each direction of one stick counts for the
// same direction of the other.
constexpr uint32_t kPriv_IgnoredButtons = 0xF00;
// For example, a pad reporting 0x20 also gains 0x2, so a slot whose mask is 0x2 fires from either
// stick.
constexpr uint32_t kPriv_StickPairs[][2] = {{0x1, 0x10}, {0x2, 0x20}, {0x4, 0x40}, {0x8, 0x80}};

// The input that control slot k of the preferences feeds.
bool& Priv_InputOfSlot(G_Input_PlayerInputs& inOutInputs, int inSlot)
{
    switch (inSlot) {
    case kU_Prefs_Control_Up:
        return inOutInputs.up;
    case kU_Prefs_Control_Left:
        return inOutInputs.left;
    case kU_Prefs_Control_Right:
        return inOutInputs.right;
    case kU_Prefs_Control_Down:
        return inOutInputs.down;
    case kU_Prefs_Control_FireAir:
        return inOutInputs.fireAir;
    case kU_Prefs_Control_FireGround:
        return inOutInputs.fireGround;
    default:
        return inOutInputs.switchWeapon;
    }
}

// Writes every slot, true or false, so each frame's keys replace the last frame's values before
// the pads add theirs.
void Priv_ReadKeys(int inPlayer, G_Input_PlayerInputs& outInputs)
{
    U_Prefs_PlayerControlCodes codes = {};
    U_Prefs_GetPlayerKeyCodes(inPlayer, &codes);
    for (int slot = 0; slot < kU_Prefs_NumControls; ++slot)
        Priv_InputOfSlot(outInputs, slot) = Kit_KeyboardIsPressed(codes.fKeys[slot]);
}

// Only ever sets inputs to true. A slot counts only on the pad number the preferences give it, and
// only when its mask shares a bit with that pad's buttons.
void Priv_AddPads(int inPlayer, G_Input_PlayerInputs& inOutInputs)
{
    U_Prefs_PlayerControlCodesJoypad codes = {};
    U_Prefs_GetPlayerJoyCodes(inPlayer, &codes);
    const int pads = Kit_JoystickPresent();
    for (int pad = 0; pad < pads; ++pad) {
        // The ignored bits are removed before the stick pairs merge, so they can never feed a
        // slot.
        uint32_t buttons = Kit_JoystickReadButtons(pad) & ~kPriv_IgnoredButtons;
        for (const auto& pair : kPriv_StickPairs)
            if (buttons & (pair[0] | pair[1]))
                buttons |= pair[0] | pair[1];
        for (int slot = 0; slot < kU_Prefs_NumControls; ++slot)
            if (codes.fPads[slot] == pad && (static_cast<uint32_t>(codes.fMasks[slot]) & buttons) != 0)
                Priv_InputOfSlot(inOutInputs, slot) = true;
    }
}

// The fatal reports and the console take the devices from the game while they need the keys,
// and give them back.
void Priv_SetControlHooks(bool inInstalled)
{
    // Starts from the current hooks so that only these three fields change and the others keep
    // their values.
    U_Error_Hooks errorHooks = U_Error_GetHooks();
    errorHooks.inputHasAssumedControl = inInstalled ? G_Input_HasAssumedControl : nullptr;
    errorHooks.inputReleaseControl = inInstalled ? G_Input_ReleaseControl : nullptr;
    errorHooks.inputAssumeControl = inInstalled ? G_Input_AssumeControl : nullptr;
    U_Error_SetHooks(errorHooks);
    G_Console_InputHooks consoleHooks = G_Console_GetInputHooks();
    consoleHooks.hasAssumedControl = inInstalled ? G_Input_HasAssumedControl : nullptr;
    consoleHooks.releaseControl = inInstalled ? G_Input_ReleaseControl : nullptr;
    consoleHooks.assumeControl = inInstalled ? G_Input_AssumeControl : nullptr;
    G_Console_SetInputHooks(consoleHooks);
}
}  // namespace

// The cache is emptied before the hooks are installed, so the first read after Init sees all
// inputs released.
void G_Input_Init()
{
    U_Manager_Register("Input", true);
    sPriv_Initialised = true;
    G_Input_Clear();
    Priv_SetControlHooks(true);
}

void G_Input_ShutDown()
{
    U_Manager_Deregister("Input", true);
    sPriv_Initialised = false;
    // Releasing before the hooks are removed also turns the keyboard grab off.
    G_Input_ReleaseControl();
    Priv_SetControlHooks(false);
}

void G_Input_ResetAtLevelStart() { G_Input_Clear(); }

void G_Input_Clear()
{
    for (G_Input_PlayerInputs& inputs : sPriv_Cache)
        inputs = {};
}

// The order matters: keys or the feed overwrite every slot first, and the pads can only add
// presses. Reversing the two would erase the pad presses.
void G_Input_CachePlayerInputs()
{
    if (sPriv_Feed != nullptr) {
        // The feed receives the current game frame and writes into the cache directly.
        sPriv_Feed(G_Game_GameTime_Get(), sPriv_Cache);
    } else {
        for (int player = 0; player < kG_Game_NumPlayers; ++player)
            Priv_ReadKeys(player, sPriv_Cache[player]);
    }
    if (U_Prefs_GetBoolean(kU_Prefs_Bool_GamepadEnabled))
        for (int player = 0; player < kG_Game_NumPlayers; ++player)
            Priv_AddPads(player, sPriv_Cache[player]);
}

void G_Input_GetCachedPlayerInputs(G_Game_PlayerNum inPlayer, G_Input_PlayerInputs* outInputs)
{
    // Unlike G_Input_TakeKeyPresses, an unknown number leaves the output untouched.
    if (inPlayer != kG_Game_PlayerNum_0 && inPlayer != kG_Game_PlayerNum_1) {
        U_App_Log("DEBUG: Input - unknown Player Number '%i'", static_cast<int>(inPlayer));
        return;
    }
    *outInputs = sPriv_Cache[inPlayer];
}

void G_Input_TakeKeyPresses(G_Game_PlayerNum inPlayer, G_Input_PlayerInputs* outPresses)
{
    *outPresses = {};
    if (inPlayer != kG_Game_PlayerNum_0 && inPlayer != kG_Game_PlayerNum_1)
        return;
    U_Prefs_PlayerControlCodes codes = {};
    U_Prefs_GetPlayerKeyCodes(inPlayer, &codes);
    // Only slots whose key reports a press are set; the rest stay false from the reset above.
    for (int slot = 0; slot < kU_Prefs_NumControls; ++slot)
        if (Kit_KeyboardHasBeenPressedClear(codes.fKeys[slot]))
            Priv_InputOfSlot(*outPresses, slot) = true;
}

void G_Input_AssumeControl(bool inTakeKeyboard)
{
    sPriv_HasControl = true;
    // Control is marked taken even when the keyboard is not grabbed, for example in a film or with
    // inTakeKeyboard false.
    Kit_KeyboardSetGrab(inTakeKeyboard && G_Game_IsPlaying() && G_Game_GetMode() == kG_Game_Mode_Live);
}

void G_Input_ReleaseControl()
{
    sPriv_HasControl = false;
    Kit_KeyboardSetGrab(false);
}

bool G_Input_HasAssumedControl() { return sPriv_HasControl; }

// Passing NULL brings back the keyboard reading in G_Input_CachePlayerInputs.
void G_Input_Test_SetFeed(G_Input_Feed inFeed) { sPriv_Feed = inFeed; }
