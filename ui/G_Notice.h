// Notices: the one large caption of the game area (the pause caption among them). Until the
// notice module is built, a request is only remembered, so that callers can be tested.
#pragma once
#include "G_GameObject_ID.h"
#include "G_Text.h"
#include "U_Sound.h"

#include <cstdint>

// One request; a null text asks to end the current notice.
struct G_Notice_Settings {
    const char* text;
    bool locked;
    bool fadeIn;
    int32_t delayFrames;
    U_Sound_Settings sound;
    G_GameObject_ID format;
};

inline constexpr G_Notice_Settings kG_Notice_DefaultSettings = {
    nullptr, false, true, 0, kU_Sound_DefaultSettings, kG_Text_Format_CentreGame,
};

// Requests a notice, or with no settings (or no text) its end, at a game time.
void G_Notice_Request(const G_Notice_Settings* inSettings, int inTime);

// For tests: the requests so far, the text of the last one (empty for an end request) and
// whether it asked for an end.
struct G_Notice_Test_LastRequest {
    int32_t count;
    bool end;
    char text[64];
    bool fadeIn;
    G_GameObject_ID format;
    int time;
};
G_Notice_Test_LastRequest G_Notice_Test_GetLastRequest();
void G_Notice_Test_Reset();
