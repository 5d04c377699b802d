// Notices: the one large caption of the game area. A request may wait some frames, play a
// sound when it shows, fade in and be locked against replacement; an unlocked notice ends by
// itself after a set time. The pause caption is held apart from the game's notice, so that a
// pause never changes what the game's notice does (its sound draws a random pitch).
#pragma once
#include "G_GameObject_ID.h"
#include "G_Text.h"
#include "U_Sound.h"

#include <cstdint>

// One request; a null text asks to end the current notice.
struct G_Notice_Settings {
    const char* text;
    bool locked;  // neither replaced nor ended by requests, and never ends by itself
    bool fadeIn;  // fades in from invisible
    int32_t delayFrames;
    U_Sound_Settings sound;  // played when the notice shows; "none" plays nothing
    G_GameObject_ID format;  // the text anchor
};

inline constexpr G_Notice_Settings kG_Notice_DefaultSettings = {
    nullptr, false, true, 0, kU_Sound_DefaultSettings, kG_Text_Format_CentreGame,
};

// The longest caption kept (longer texts are cut).
constexpr int kG_Notice_MaxTextLength = 63;

void G_Notice_Init();
void G_Notice_ShutDown();
// No notice and no pause caption.
void G_Notice_ResetAtLevelStart();
// Requests a notice, or with no settings (or no text) the end of the current one, at a game
// time (the level selection passes its own frame count).
void G_Notice_Request(const G_Notice_Settings* inSettings, int inTime);
// Advances the notice once per distinct time.
void G_Notice_Process(int inTime);
// Queues the caption: the pause caption while one shows, else the game's notice.
void G_Notice_BuildDrawList();

// The pause caption, drawn without a fade in place of the game's notice until it is ended.
// The game's notice is left exactly as it was.
void G_Notice_Pause_Show(const char* inText, G_GameObject_ID inFormat);
void G_Notice_Pause_End();

// The text record BuildDrawList would queue this frame; false when nothing is drawn.
bool G_Notice_GetDrawSettings(G_Text_Settings* outSettings);

// The game's notice as it stands, for diagnostics and tests.
struct G_Notice_State {
    bool active;
    bool locked;
    bool fadingIn;
    bool ending;
    int32_t fade;
    int32_t startTime;
    int32_t delay;
    char text[kG_Notice_MaxTextLength + 1];
};
G_Notice_State G_Notice_GetState();
bool G_Notice_Pause_IsShown();
