// The preferences dialog: its template, loading the controls from the record and storing them
// back, and the answers to every button, box and trackbar.
#include "W_Configuration.h"

#include "G_Res.h"
#include "Kit_Input.h"
#include "Kit_Video.h"
#include "U_App.h"
#include "U_Display.h"
#include "U_Sound.h"
#include "W_ControlsConfigure.h"

#include <algorithm>
#include <iterator>

namespace {
// Sizes and positions are in dialog units, which W_Template_ControlRectAt scales to pixels.
// Controls are drawn in array order, so the group frames come before the controls inside them.
// Only buttons, check boxes and trackbars take focus or clicks, so the title, the groups and the
// labels (IDs -1, 1012, 1013 and 1022 to 1024) are only drawn.
constexpr W_Template_Control kPriv_Controls[] = {
    {-1, W_Kind::kTitle, "Corvane Preferences", 126, 4, 86, 8},
    {kW_Config_Video, W_Kind::kGroup, "Video", 23, 14, 267, 65},
    {kW_Config_Audio, W_Kind::kGroup, "Audio", 23, 83, 267, 67},
    {kW_Config_Controls, W_Kind::kGroup, "Controls", 23, 150, 268, 57},
    {kW_Config_Defaults, W_Kind::kButton, "Defaults", 21, 212, 50, 14},
    {kW_Config_Revert, W_Kind::kButton, "Revert", 75, 212, 50, 14},
    {kW_Config_Cancel, W_Kind::kButton, "Cancel", 189, 212, 50, 14},
    {kW_Config_Save, W_Kind::kDefaultButton, "Save", 243, 212, 50, 14},
    {kW_Config_EscapeDelay, W_Kind::kCheckBox, "ESC Key Delay (Requires key to be held down)", 29, 180, 259, 10},
    {kW_Config_SetControls, W_Kind::kButton, "Set Controls...", 55, 161, 56, 14},
    {kW_Config_SetGamepadControls, W_Kind::kButton, "Set Gamepad Controls...", 161, 161, 92, 14},
    {kW_Config_MusicVolume, W_Kind::kTrackbar, "", 155, 100, 100, 15},
    {kW_Config_SoundVolume, W_Kind::kTrackbar, "", 155, 118, 100, 19},
    {1012, W_Kind::kStatic, "Music Volume:", 101, 104, 54, 8},
    {1013, W_Kind::kStatic, "Sound Volume:", 101, 122, 49, 8},
    {kW_Config_FullScreen, W_Kind::kCheckBox, "Full Screen", 53, 25, 51, 10},
    {kW_Config_Interlacing, W_Kind::kCheckBox, "Interlacing (Faster but lower quality)", 53, 36, 127, 10},
    {kW_Config_EnableGamepad, W_Kind::kCheckBox, "Enable Gamepad Input", 29, 192, 89, 10},
    {kW_Config_Gamma, W_Kind::kTrackbar, "", 155, 52, 100, 15},
    {1022, W_Kind::kStatic, "Gamma Level: (effective on relaunch)", 31, 56, 119, 8},
    {1023, W_Kind::kStatic, "Darker", 153, 67, 22, 8},
    {1024, W_Kind::kStatic, "Lighter", 238, 67, 22, 8},
};
// The caption is null, so the dialog gets no caption bar and the title control stands in for one.
// At 9/5 and 7/4 pixels per unit the panel is 330*9/5 = 594 by 233*7/4 = 407 pixels, centred on
// the screen.
constexpr W_Template kPriv_Template = {330, 233, nullptr, kPriv_Controls, std::size(kPriv_Controls)};

// The check boxes and the boolean preference each one shows.
struct Priv_Check {
    // An ID from kPriv_Controls; preference indexes fBooleans.
    int control;
    int preference;
};
// LoadDialog and SaveDialog both walk this table, so a new check box needs a row here and an entry
// in the template.
constexpr Priv_Check kPriv_Checks[] = {
    {kW_Config_FullScreen, kU_Prefs_Bool_FullScreen},
    {kW_Config_Interlacing, kU_Prefs_Bool_Interlaced},
    {kW_Config_EscapeDelay, kU_Prefs_Bool_EscapeDelay},
    {kW_Config_EnableGamepad, kU_Prefs_Bool_GamepadEnabled},
};
// The trackbars, the integer preference each one shows and its range.
struct Priv_Track {
    int control;
    int preference;
    // Set on the trackbar at each load. A stored value outside the range is clamped: a stored
    // gamma of 200 shows as 190, and Save then writes 190 back.
    int minimum, maximum;
};
constexpr Priv_Track kPriv_Tracks[] = {
    {kW_Config_MusicVolume, kU_Prefs_Int_MusicVolume, 0, 100},
    {kW_Config_SoundVolume, kU_Prefs_Int_SoundVolume, 0, 100},
    {kW_Config_Gamma, kU_Prefs_Int_Gamma, 100, 190},
};
// The sound heard while a volume changes.
constexpr int kPriv_VolumeSound = kPerm_Sound_Hover;
constexpr U_Sound_Priority kPriv_VolumeSoundPriority = 75;

// The record under edit. It is set only while U_Configuration_Configure runs and is null
// otherwise, which RestoreVolumes checks because it is also the modal session's abandon routine.
U_Prefs* sPriv_Prefs = nullptr;
// A copy taken when the dialog opens; Revert copies it back whole.
U_Prefs sPriv_RevertPrefs;
// The trackbars write both volumes into the record as they move, so Cancel needs these opening
// values to put them back.
int sPriv_OpeningSoundVolume = 0;
int sPriv_OpeningMusicVolume = 0;

// Every ID in the two tables and kW_Config_SetGamepadControls is in the template, so each Find
// here returns a control. The gamepad editor's button is enabled only while gamepad input is on.
void U_Configuration_Priv_LoadDialog(W_Dialog& inOutDialog)
{
    const U_Prefs& prefs = *sPriv_Prefs;
    for (const Priv_Check& check : kPriv_Checks)
        inOutDialog.Find(check.control)->checked = prefs.fBooleans[check.preference] != 0;
    inOutDialog.Find(kW_Config_SetGamepadControls)->enabled = prefs.fBooleans[kU_Prefs_Bool_GamepadEnabled] != 0;
    for (const Priv_Track& track : kPriv_Tracks) {
        W_Control* control = inOutDialog.Find(track.control);
        control->minimum = track.minimum;
        control->maximum = track.maximum;
        control->value = std::clamp(prefs.fIntegers[track.preference], track.minimum, track.maximum);
    }
    inOutDialog.Invalidate();
}

// The volumes are already in the record from PrefDlgProc_Scroll; this rewrites them with the same
// values and stores the check boxes and the gamma.
void U_Configuration_Priv_SaveDialog(W_Dialog& inOutDialog)
{
    U_Prefs& prefs = *sPriv_Prefs;
    for (const Priv_Check& check : kPriv_Checks)
        prefs.fBooleans[check.preference] = inOutDialog.Find(check.control)->checked ? 1 : 0;
    for (const Priv_Track& track : kPriv_Tracks)
        prefs.fIntegers[track.preference] = inOutDialog.Find(track.control)->value;
}

// What Cancel undoes: only the volumes go back; what Defaults and the editors changed stays.
void PrefDlgProc_RestoreVolumes()
{
    if (sPriv_Prefs == nullptr)
        return;
    sPriv_Prefs->fIntegers[kU_Prefs_Int_SoundVolume] = sPriv_OpeningSoundVolume;
    sPriv_Prefs->fIntegers[kU_Prefs_Int_MusicVolume] = sPriv_OpeningMusicVolume;
}

// One command of the dialog; true when it ends the dialog.
bool PrefDlgProc_Command(W_Dialog& inOutDialog, int inID, bool& outSaved)
{
    U_Prefs& prefs = *sPriv_Prefs;
    switch (inID) {
    // kW_Command_Cancel comes from Escape, from the pad's back button and from W_Dialog::Process
    // once the window is closed, so all of these take the Cancel route.
    case kW_Command_Cancel:
    case kW_Config_Cancel:
        PrefDlgProc_RestoreVolumes();
        outSaved = false;
        return true;
    case kW_Config_Defaults:
        // Afterwards the controls are reloaded from the record, so whatever the call changed
        // shows. The sound is not reset here; U_Configuration_Configure does that from the record
        // when the dialog ends.
        U_Prefs_InitAppSpecificPrefs(false);
        U_Configuration_Priv_LoadDialog(inOutDialog);
        return false;
    case kW_Config_Revert:
        // Revert restores the whole record, including key and pad codes changed by the editors,
        // and applies its volumes at once.
        prefs = sPriv_RevertPrefs;
        U_Sound_SetSoundAndMusicVolumesAccordingToPrefs();
        U_Configuration_Priv_LoadDialog(inOutDialog);
        return false;
    case kW_Config_Save:
        U_Configuration_Priv_SaveDialog(inOutDialog);
        U_Sound_SetSoundAndMusicVolumesAccordingToPrefs();
        outSaved = true;
        return true;
    case kW_Config_SetControls:
        // The editor writes the codes into the record only when it ends with OK.
        U_Controls_Configure(&prefs.fPlayerKeyCodes[0], &prefs.fPlayerKeyCodes[1]);
        inOutDialog.Invalidate();
        return false;
    case kW_Config_SetGamepadControls:
        U_Controls_ConfigureJoypad(&prefs.fPlayerJoyCodes[0], &prefs.fPlayerJoyCodes[1]);
        inOutDialog.Invalidate();
        return false;
    case kW_Config_EnableGamepad:
        // Priv_Activate has already toggled the box before it pushed this command, so checked
        // holds the new state.
        inOutDialog.Find(kW_Config_SetGamepadControls)->enabled = inOutDialog.Find(kW_Config_EnableGamepad)->checked;
        return false;
    default:
        return false;
    }
}

// Any trackbar moved: both volumes follow their trackbars at once, with a sound to hear them by.
void PrefDlgProc_Scroll(W_Dialog& inOutDialog)
{
    // Both volumes are read whichever trackbar moved. Moving the gamma trackbar also lands here:
    // it rewrites the volumes unchanged and plays the sound, while the gamma itself is stored only
    // by Save.
    sPriv_Prefs->fIntegers[kU_Prefs_Int_SoundVolume] = inOutDialog.Find(kW_Config_SoundVolume)->value;
    sPriv_Prefs->fIntegers[kU_Prefs_Int_MusicVolume] = inOutDialog.Find(kW_Config_MusicVolume)->value;
    U_Sound_SetSoundAndMusicVolumesAccordingToPrefs();
    U_Sound_Play(G_Res_GetPermSoundID(kPriv_VolumeSound), kPriv_VolumeSoundPriority, 100, false);
}

bool PrefDlgProc()
{
    bool saved = false;
    // RestoreVolumes is the abandon routine, so if the display is lost during the dialog, the
    // volumes go back to their opening values.
    W_Modal_Begin(PrefDlgProc_RestoreVolumes);
    gWinIsInOurDialog.store(true);
    {
        // The dialog lives in this inner scope so that its destructor puts the saved screen back
        // before any switch to or from full screen.
        W_Dialog dialog(kPriv_Template);
        U_Configuration_Priv_LoadDialog(dialog);
        // The focus starts on Save. Enter on a control that is not a button activates the default
        // button, which is also Save.
        dialog.SetFocus(kW_Config_Save);
        for (;;) {
            const W_Event event = dialog.Process();
            if (event.kind == W_EventKind::kScroll)
                PrefDlgProc_Scroll(dialog);
            else if (event.kind == W_EventKind::kCommand && PrefDlgProc_Command(dialog, event.id, saved))
                break;
        }
    }
    gWinIsInOurDialog.store(false);
    // A changed "Full Screen" takes effect at once.
    const bool fullScreen = U_Prefs_GetBoolean(kU_Prefs_Bool_FullScreen);
    // The switch happens only when the display exists, the window was not closed during the
    // session, and the record differs from the current video mode.
    if (gDisplay.IsInitialised() && !W_Modal_WindowClosed() && fullScreen != Kit_Video_IsFullScreen())
        gDisplay.Pub_WinSetDisplayToSize(fullScreen);
    // The session ends after the switch. If the window was closed, W_Modal_End hands that event on
    // to the program's handler.
    W_Modal_End();
    return saved;
}
}  // namespace

const W_Template& U_Configuration_GetTemplate() { return kPriv_Template; }

// The second parameter is unnamed and is not used.
bool U_Configuration_Configure(U_Prefs& inOutPrefs, bool)
{
    // The cursor's visibility is remembered so it can be hidden again at the end, but only if it
    // was hidden before.
    const bool cursorShown = Kit_OSCursorIsVisible();
    if (gDisplay.IsInitialised()) {
        gDisplay.Window_SetTo();
        gDisplay.Menubar_Show();
    }
    // The dialog is worked with the pointer.
    U_App_Cursor_Normal();
    // Stopping every sound leaves only the volume preview to be heard while the dialog is open.
    U_Sound_StopAll();

    // Set just before the dialog runs and cleared just after, so PrefDlgProc_RestoreVolumes does
    // nothing outside it.
    sPriv_Prefs = &inOutPrefs;
    sPriv_RevertPrefs = inOutPrefs;
    sPriv_OpeningSoundVolume = inOutPrefs.fIntegers[kU_Prefs_Int_SoundVolume];
    sPriv_OpeningMusicVolume = inOutPrefs.fIntegers[kU_Prefs_Int_MusicVolume];
    const bool saved = PrefDlgProc();
    sPriv_Prefs = nullptr;

    // The volumes are applied from the record however the dialog ended, so after Cancel the
    // restored volumes also reach the sound.
    U_Sound_SetSoundAndMusicVolumesAccordingToPrefs();
    if (gDisplay.IsInitialised())
        gDisplay.Window_SetTo();
    if (!cursorShown)
        Kit_OSCursorHide();
    return saved;
}
