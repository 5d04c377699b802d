// The frame interface: frame start, frame end, the settings keys, Escape, the pause and the
// frame-rate measure with automatic detail.
#include "G_GameInterface.h"

#include "G_Bgnd.h"
#include "G_Console.h"
#include "G_Input.h"
#include "G_Message.h"
#include "G_Notice.h"
#include "G_Particle.h"
#include "G_Res.h"
#include "G_Text.h"
#include "U_App.h"
#include "U_Display.h"
#include "U_Music.h"
#include "U_Prefs.h"
#include "U_Sound.h"
#include "U_Sprite.h"

#include <algorithm>
#include <cstdio>

namespace {
// The kit's key codes.
constexpr int kPriv_Key_Escape = 1;
constexpr int kPriv_Key_Console = 41;
constexpr int kPriv_Key_Pause = kU_App_Key_CapsLock;
constexpr int kPriv_Key_VolumeDown = 61;  // F3
constexpr int kPriv_Key_VolumeUp = 62;    // F4
constexpr int kPriv_Key_Detail = 63;      // F5

constexpr uint32_t kPriv_TicksPerRatePeriod = 60;
constexpr int32_t kPriv_FrameCounterLayer = 15;
constexpr U_Sound_Priority kPriv_SettingsSoundPriority = 100;
constexpr int kPriv_SettingsSoundVolume = 100;

G_Interface_PauseGameFunction sPriv_PauseGame = nullptr;

// Acts once per press: true on the frame the key goes down.
bool Priv_KeyPressed(int inKey, bool& inOutLatch)
{
    if (!U_App_Event_IsKeyDown(inKey)) {
        inOutLatch = false;
        return false;
    }
    if (inOutLatch)
        return false;
    inOutLatch = true;
    return true;
}

void Priv_PlaySettingsSound()
{
    U_Sound_Play(G_Res_GetPermSoundID(kPerm_Sound_VolumeChange), kPriv_SettingsSoundPriority,
                 kPriv_SettingsSoundVolume, true);
}
}  // namespace

void G_Interface_SetPauseGame(G_Interface_PauseGameFunction inPauseGame) { sPriv_PauseGame = inPauseGame; }

G_GameInterface::G_GameInterface() { ResetInternals(); }

G_GameInterface::~G_GameInterface() {}

// Puts every field back to its start value, with the whole-front-buffer update as the default;
// both the constructor and Init rely on this.
void G_GameInterface::ResetInternals()
{
    fPausePending = false;
    fIsFilm = false;
    fQuitRequested = false;
    fAutomaticDetail = false;
    fUpdateFlag = kG_Interface_Update_WholeFrontBuffer;
    fInterfaceTime = 0;
    fKeyLatchF3 = fKeyLatchF4 = fKeyLatchF5 = false;
    fEscapeHoldCount = 0;
    fRatePeriodStart = 0;
    fLastFrameTick = 0;
    fFramesThisPeriod = 0;
    fLastFrameRate = 0;
    fSlowPeriods = 0;
    fProcessThisFrame = false;
}

// ResetInternals runs first, so the three flags set here survive, and the console is reset with
// the interface time at 0.
void G_GameInterface::Init(bool inIsFilm, G_Interface_UpdateFlag inUpdateFlag, bool inAutomaticDetail)
{
    ResetInternals();
    fIsFilm = inIsFilm;
    fUpdateFlag = inUpdateFlag;
    fAutomaticDetail = inAutomaticDetail;
    U_Sprite_RenderLists_Clear();
    G_Console_Reset(fInterfaceTime);
    G_Message_ResetAtLevelStart();
    FPS_Reset();
    Processing_Reset();
    U_App_Event_Clear();
}

void G_GameInterface::ShutDown()
{
    // A console left open closes with its screen and gives back the input it took, which the
    // game then hands back for good.
    G_Console_Reset(fInterfaceTime);
    U_App_Event_Clear();
}

// Unlike Init, this keeps the interface time, the film and update flags and any quit request, and
// resets only the per-level drawing, messages, console, rate measure and events.
void G_GameInterface::ResetAtLevelStart()
{
    U_Sprite_RenderLists_Clear();
    G_Message_ResetAtLevelStart();
    G_Console_Reset(fInterfaceTime);
    FPS_Reset();
    Processing_Reset();
    U_App_Event_Clear();
}

// Returns the interface time, which Draw advances once per drawn frame whether or not the game
// processed that frame.
unsigned long G_GameInterface::Process_StartFrame(bool* outProcess, bool* outEscape)
{
    U_Music_Process();
    U_Sprite_RenderLists_Clear();
    // A console opened on this frame is first processed on the next one.
    if (G_Console_IsActive())
        G_Console_Process(fInterfaceTime);
    else if (U_App_Event_IsKeyDown(kPriv_Key_Console))
        G_Console_Activate(fInterfaceTime);
    G_Message_Process(fInterfaceTime);
    SettingsInputs_Handle();

    // Pause works on the key edge: fPausePending stays set while the key is held, so one press
    // shows the caption once. Films ignore the key.
    if (!U_App_Event_IsKeyDown(kPriv_Key_Pause)) {
        fPausePending = false;
    } else if (!fPausePending && !fIsFilm) {
        fPausePending = true;
        // The caption stands beside the game's notice, never in its place: the game's notice
        // (and the pitch its sound will draw) must play out the same with or without pauses.
        G_Notice_Pause_Show(G_Res_GetPermGameString(kPerm_GameString_Pause),
                            fUpdateFlag == kG_Interface_Update_WholeFrontBuffer ? kG_Text_Format_CentreBuffer
                                                                                : kG_Text_Format_CentreGame);
    }

    *outEscape = CheckForEscape() || fQuitRequested;
    *outProcess = Processing_DoThisFrame();
    // Inputs are cleared and cached only on processed frames. While the console is open, player
    // inputs stay cleared, so typing does not steer the game.
    if (*outProcess) {
        G_Input_Clear();
        if (!G_Console_IsActive())
            G_Input_CachePlayerInputs();
    }
    return fInterfaceTime;
}

// With the escape-delay preference, Escape must be held for more frames than the target rate. The
// count rises twice per frame (here and in Process_EndFrame). With a target of 30, the count at
// frame n's start is 2n-1, which first exceeds 30 at frame 16.
bool G_GameInterface::CheckForEscape()
{
    if (!U_App_Event_IsKeyDown(kPriv_Key_Escape)) {
        fEscapeHoldCount = 0;
        return false;
    }
    if (!U_Prefs_GetBoolean(kU_Prefs_Bool_EscapeDelay))
        return true;
    // Saturates so a very long hold cannot overflow the count.
    if (fEscapeHoldCount < INT32_MAX)
        ++fEscapeHoldCount;
    return fEscapeHoldCount > G_Res_GetPermInt(kPerm_Float_TargetFrameRate);
}

// Only a change in volume gives the sound and message. If both keys go down on one frame, the
// increase is applied last and only the final volume is shown.
void G_GameInterface::SettingsInputs_Handle()
{
    const int oldVolume = U_Prefs_GetInt(kU_Prefs_Int_SoundVolume);
    int volume = oldVolume;
    if (Priv_KeyPressed(kPriv_Key_VolumeDown, fKeyLatchF3))
        volume = U_Sound_ReduceVolume();
    if (Priv_KeyPressed(kPriv_Key_VolumeUp, fKeyLatchF4))
        volume = U_Sound_IncreaseVolume();
    if (volume != oldVolume) {
        Priv_PlaySettingsSound();
        // Room for two game strings plus the number; snprintf truncates anything longer.
        char text[2 * kG_Res_PermGameStringSize + 16];
        if (volume > 0)
            std::snprintf(text, sizeof text, "%s%i%s", G_Res_GetPermGameString(kPerm_GameString_VolumePrefix), volume,
                          G_Res_GetPermGameString(kPerm_GameString_VolumeSuffix));
        else
            std::snprintf(text, sizeof text, "%s", G_Res_GetPermGameString(kPerm_GameString_VolumeOff));
        G_Message_New(text, kG_Message_Type_Plain, false, nullptr);
    }

    // Toggles the interlaced preference. The message is chosen from the old value: interlaced
    // before means detail restored.
    if (Priv_KeyPressed(kPriv_Key_Detail, fKeyLatchF5)) {
        const bool reduced = U_Prefs_GetBoolean(kU_Prefs_Bool_Interlaced);
        G_Message_New(G_Res_GetPermGameString(reduced ? kPerm_GameString_DetailRestored
                                                      : kPerm_GameString_DetailReduced),
                      kG_Message_Type_Plain, false, nullptr);
        U_Prefs_SetBoolean(kU_Prefs_Bool_Interlaced, !reduced);
        Priv_PlaySettingsSound();
    }
}

// The fixed order is draw, count the Escape hold again, handle a pending pause, then measure the
// rate, but only on frames that processed the game.
void G_GameInterface::Process_EndFrame(bool inDrawGame)
{
    Draw(inDrawGame);
    CheckForEscape();  // counts the hold a second time each frame
    CheckForPause();
    if (fProcessThisFrame)
        FPS_Check();
}

// Layering: render group 0 lies under the background copy, group 1 between it and the particles,
// and group 2 on top. When inDrawGame is false, only the sprite lists are drawn.
void G_GameInterface::Draw(bool inDrawGame)
{
    G_Message_BuildDrawList();
    if (U_Prefs_GetBoolean(kU_Prefs_Bool_FrameCounter)) {
        G_Text_Settings counter;
        // The slow format is used when the last measured rate is below the target.
        const bool onTarget = fLastFrameRate >= G_Res_GetPermInt(kPerm_Float_TargetFrameRate);
        G_Text_GetPermTextSetting(onTarget ? kG_Text_PermFormat_FrameCounter : kG_Text_PermFormat_FrameCounterSlow,
                                  &counter);
        std::snprintf(counter.text, sizeof counter.text, "%i", static_cast<int>(fLastFrameRate));
        counter.renderLayer = kPriv_FrameCounterLayer;
        counter.drawNow = false;
        G_Text_Draw(&counter, nullptr);
    }
    G_Console_BuildDrawList();
    U_Sprite_RenderLists_Draw(kU_Sprite_RenderGroup_0);
    if (inDrawGame)
        G_Bgnd_CopyToFrontBuffer();
    U_Sprite_RenderLists_Draw(kU_Sprite_RenderGroup_1);
    if (inDrawGame)
        G_Particle_Draw();
    U_Sprite_RenderLists_Draw(kU_Sprite_RenderGroup_2);

    // Waits until the limit has passed since the last frame's end; a negative limit counts as 0.
    // For example, a last tick of 1000, a limit of 2 and now 1001 give a wait of 1.
    if (U_Prefs_GetBoolean(kU_Prefs_Bool_FrameRateLimit)) {
        const uint32_t until = fLastFrameTick + static_cast<uint32_t>(std::max(G_Res_GetPermInt(kPerm_Float_FrameLimitTicks), 0));
        const uint32_t now = U_App_GetTickCount();
        if (now < until)
            U_App_Wait(until - now);
    }
    // Taken after the wait, so the next frame's limit is measured from the end of this one.
    fLastFrameTick = U_App_GetTickCount();
    ++fInterfaceTime;
    ++fFramesThisPeriod;

    if (fUpdateFlag == kG_Interface_Update_WholeFrontBuffer)
        gDisplay.CopyFrontBufferToDisplay();
    else
        gDisplay.UpdateDisplayWhenGamePaused();
}

// Runs for a pending key pause or when gWinGamePaused is set. A pause function returning true
// requests quit, and input is taken back only if it was held before and no quit was requested.
void G_GameInterface::CheckForPause()
{
    if (!fPausePending && !gWinGamePaused.load())
        return;
    G_Console_Reset(fInterfaceTime);
    // The pause screen leaves the keyboard to the desktop; play takes it back afterwards.
    const bool heldInput = G_Input_HasAssumedControl();
    G_Input_ReleaseControl();
    if (sPriv_PauseGame != nullptr && sPriv_PauseGame(fUpdateFlag, false, false))
        fQuitRequested = true;
    if (heldInput && !fQuitRequested)
        G_Input_AssumeControl(true);
    G_Notice_Pause_End();
    fPausePending = false;
}

// Starts the shown rate at the target, so the counter reads on-target until the first period
// closes.
void G_GameInterface::FPS_Reset()
{
    fRatePeriodStart = U_App_GetTickCount();
    fFramesThisPeriod = fLastFrameRate = G_Res_GetPermInt(kPerm_Float_TargetFrameRate);
    fSlowPeriods = 0;
}

// A period closes once more than kPriv_TicksPerRatePeriod ticks have passed, and its frame count
// becomes the shown rate. Slow periods count only with the frame-rate limit on, and are not
// cleared by fast ones. When the count reaches SlowPeriodsForDetail exactly, it resets, and detail
// is reduced if automatic detail is allowed and not already reduced.
void G_GameInterface::FPS_Check()
{
    const uint32_t now = U_App_GetTickCount();
    if (now <= fRatePeriodStart + kPriv_TicksPerRatePeriod)
        return;
    fLastFrameRate = fFramesThisPeriod;
    if (U_Prefs_GetBoolean(kU_Prefs_Bool_FrameRateLimit) &&
        fFramesThisPeriod < G_Res_GetPermInt(kPerm_Float_TargetFrameRate)) {
        ++fSlowPeriods;
        if (fSlowPeriods == G_Res_GetPermInt(kPerm_Float_SlowPeriodsForDetail)) {
            fSlowPeriods = 0;
            if (fAutomaticDetail && U_Prefs_GetBoolean(kU_Prefs_Bool_AutoDetail) &&
                !U_Prefs_GetBoolean(kU_Prefs_Bool_Interlaced)) {
                U_Prefs_SetBoolean(kU_Prefs_Bool_Interlaced, true);
                G_Message_New(G_Res_GetPermGameString(kPerm_GameString_DetailReduced), kG_Message_Type_Plain, false,
                              nullptr);
            }
        }
    }
    fFramesThisPeriod = 0;
    fRatePeriodStart = now;
}
