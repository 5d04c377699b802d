// The preferences dialog "Corvane Preferences": full screen, interlacing, the Escape delay,
// gamepad input, the music and sound volumes (heard at once while the trackbars move) and the
// gamma, with the two controls editors; Defaults, Revert, Cancel and Save. It edits the
// preferences record in place.
#pragma once
#include "U_Prefs.h"
#include "W_Widgets.h"

// The dialog's controls.
enum : int {
    kW_Config_Video = 1000,
    kW_Config_Audio = 1001,
    kW_Config_Controls = 1002,
    kW_Config_Defaults = 1003,
    kW_Config_Revert = 1004,
    kW_Config_Cancel = 1005,
    kW_Config_Save = 1006,
    kW_Config_EscapeDelay = 1007,
    kW_Config_SetControls = 1008,
    kW_Config_SetGamepadControls = 1009,
    kW_Config_MusicVolume = 1010,
    kW_Config_SoundVolume = 1011,
    kW_Config_FullScreen = 1015,
    kW_Config_Interlacing = 1016,
    kW_Config_EnableGamepad = 1020,
    kW_Config_Gamma = 1021,
};

// Runs the dialog on the record (the live one: Defaults and the volumes act on it); true when
// it ended with Save. The flag tells the first start from the menu; the dialog does not use it.
bool U_Configuration_Configure(U_Prefs& inOutPrefs, bool inFirstStart);

// The dialog's template (for finding its controls on the page).
const W_Template& U_Configuration_GetTemplate();
