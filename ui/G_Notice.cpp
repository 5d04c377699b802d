// Notices: the current notice with its delay, sound, fades and lock, advanced on game time,
// and the pause caption kept beside it.
#include "G_Notice.h"

#include "G_Console.h"
#include "G_Message.h"
#include "G_Res.h"
#include "U_Manager.h"
#include "U_Pixel16.h"
#include "U_Utils.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr int32_t kPriv_NoticeLayer = 15;
// Fade values run from 0, drawn in full, up to this value, at which the caption is not seen. A
// fade-in counts down toward 0 and an ending counts up toward it.
constexpr int32_t kPriv_Invisible = static_cast<int32_t>(kU_Pixel16_Invisible);

// The notice as others may see it, with what it plays and how it is anchored.
struct Priv_Notice : G_Notice_State {
    // These fields are kept beside the shared state rather than in it, so G_Notice_GetState hands
    // out only the G_Notice_State part.
    U_Sound_Settings sound;
    G_GameObject_ID format;
};

struct Priv_PauseCaption {
    bool shown;
    char text[kG_Notice_MaxTextLength + 1];
    G_GameObject_ID format;
};

Priv_Notice sPriv_Notice = {};
Priv_PauseCaption sPriv_Pause = {};
// This is the latest time Process acted on. Process ignores any time not above it, and a console
// NOTICE is requested at it.
int32_t sPriv_LastTimeProcessed = 0;
bool sPriv_Initialised = false;

// A fade step of the data below 1 counts as 1, so that every fade ends.
int32_t Priv_FadeStep(int inIndex) { return std::max(G_Res_GetPermInt(inIndex), 1); }

// NOTICE "Some Text": a default notice with the quoted text.
bool Priv_Cmd_Notice(const char* inLine)
{
    // Only the first two quotes count. For NOTICE "Hi" there, the text is Hi and the trailing word
    // is dropped. A missing closing quote is a syntax error.
    const char* open = inLine != nullptr ? std::strchr(inLine, '"') : nullptr;
    const char* close = open != nullptr ? std::strchr(open + 1, '"') : nullptr;
    if (close == nullptr) {
        G_Message_New("Syntax Error - NOTICE \"Some Text\"", kG_Message_Type_Error, false, nullptr);
        return false;
    }
    char text[kG_Notice_MaxTextLength + 1];
    // The quoted length is cut to the caption limit, so a 70-character text keeps its first 63
    // characters.
    const int length = static_cast<int>(std::min<ptrdiff_t>(close - open - 1, kG_Notice_MaxTextLength));
    std::memcpy(text, open + 1, static_cast<size_t>(length));
    text[length] = 0;
    G_Notice_Settings notice = kG_Notice_DefaultSettings;
    notice.text = text;
    // The console has no game time of its own, so the last time Process saw is passed as the
    // request time.
    G_Notice_Request(&notice, sPriv_LastTimeProcessed);
    return true;
}

// The text record of a caption at a fade, from the notice format.
void Priv_BuildText(const char* inText, int32_t inFade, G_GameObject_ID inFormat, G_Text_Settings* outSettings)
{
    G_Text_GetPermTextSetting(kG_Text_PermFormat_Notice, outSettings);
    U_Utils_String_Safe_strncpy(outSettings->text, inText, static_cast<int>(sizeof outSettings->text) - 1);
    outSettings->blendAmount = inFade;
    // The strip fades with the caption: its blend plus the caption's fade, summed in 64 bits. Once
    // the sum passes the invisible value the strip is dropped, as with a strip blend of 10 at a
    // fade of kPriv_Invisible.
    const int64_t strip = int64_t(outSettings->colorStrip_BlendAmount) + inFade;
    if (strip > kPriv_Invisible)
        outSettings->colorStrip_Do = false;
    // The sum is stored clamped into int32 range, so a large strip blend cannot wrap.
    outSettings->colorStrip_BlendAmount = static_cast<int32_t>(std::clamp<int64_t>(strip, INT32_MIN, INT32_MAX));
    // Captions are kept to the game area and queued with the frame's other sprites rather than
    // drawn at once.
    outSettings->clipToGameArea = true;
    outSettings->drawNow = false;
    outSettings->renderLayer = kPriv_NoticeLayer;
    outSettings->format = inFormat;
}
}  // namespace

void G_Notice_Init()
{
    U_Manager_Register("Notice", true);
    sPriv_Initialised = true;
    // Init resets the state itself, so no notice or pause caption left from before a shutdown
    // survives into the next session.
    G_Notice_ResetAtLevelStart();
    G_Console_RegisterCommand("NOTICE", "Displays a text message with any following string.", Priv_Cmd_Notice, true,
                              true, false);
}

void G_Notice_ShutDown()
{
    U_Manager_Deregister("Notice", true);
    sPriv_Initialised = false;
}

void G_Notice_ResetAtLevelStart()
{
    sPriv_LastTimeProcessed = 0;
    sPriv_Notice = {};
    // An idle notice sits at invisible, with the default sound and the game-centre anchor.
    sPriv_Notice.fade = kPriv_Invisible;
    sPriv_Notice.sound = kU_Sound_DefaultSettings;
    sPriv_Notice.format = kG_Text_Format_CentreGame;
    sPriv_Pause = {};
}

void G_Notice_Request(const G_Notice_Settings* inSettings, int inTime)
{
    Priv_Notice& notice = sPriv_Notice;
    // An end request does nothing when no notice is active or the notice is locked. A notice still
    // fading in is dropped at once; any other starts fading out over later Process calls.
    if (inSettings == nullptr || inSettings->text == nullptr) {
        if (!notice.active || notice.locked)
            return;
        if (notice.fadingIn)
            notice.active = false;
        else
            notice.ending = true;
        return;
    }
    // An unlocked notice is replaced outright, even mid-fade or mid-delay. Every field below is
    // overwritten, so nothing of the old notice carries over.
    if (notice.active && notice.locked)
        return;
    notice.active = true;
    notice.locked = inSettings->locked;
    notice.startTime = inTime;
    U_Utils_String_Safe_strncpy(notice.text, inSettings->text, kG_Notice_MaxTextLength);
    notice.delay = inSettings->delayFrames;
    notice.sound = inSettings->sound;
    notice.format = inSettings->format;
    notice.fadingIn = inSettings->fadeIn;
    // A fade-in starts invisible. Without one, the notice shows in full as soon as its delay runs
    // out.
    notice.fade = inSettings->fadeIn ? kPriv_Invisible : 0;
    notice.ending = false;
}

void G_Notice_Process(int inTime)
{
    // Repeated or earlier times are ignored, so several Process calls for one frame advance the
    // notice once. After a level reset the time must rise above 0 before anything happens.
    if (inTime <= sPriv_LastTimeProcessed)
        return;
    sPriv_LastTimeProcessed = inTime;
    Priv_Notice& notice = sPriv_Notice;
    if (!notice.active)
        return;

    // The call on which delay reads 0 restarts the lifetime clock from now and plays the sound.
    // With delayFrames 0, that is the first Process after the request.
    if (notice.delay == 0) {
        notice.startTime = inTime;
        if (notice.sound.soundID != kG_GameObject_ID_None)
            U_Sound_Play(&notice.sound, true);
    }
    // Held at -1 once shown: only 0 and "above 0" matter.
    if (notice.delay >= 0)
        --notice.delay;
    // While still waiting, the notice neither ages nor fades, and GetDrawSettings hides it.
    if (notice.delay > 0)
        return;

    if (!notice.locked) {
        // Lifetime is compared in 64 bits. With startTime 100 and a lifetime of 120, the end is
        // requested at the first time past 220.
        const int64_t lifetime = G_Res_GetPermInt(kPerm_Float_NoticeLifetime);
        if (int64_t(inTime) > int64_t(notice.startTime) + lifetime)
            G_Notice_Request(nullptr, inTime);
    }
    if (notice.fadingIn) {
        const int32_t step = Priv_FadeStep(kPerm_Float_NoticeFadeInStep);
        // The fade-in subtracts at least 1 per call. A step larger than what remains lands exactly
        // on 0 and ends the fade-in.
        if (notice.fade >= step) {
            notice.fade -= step;
        } else {
            notice.fade = 0;
            notice.fadingIn = false;
            notice.ending = false;
        }
    }
    if (notice.ending) {
        // The fade-out adds at least 1 per call and is capped at invisible, where the notice goes
        // inactive. The 64-bit sum keeps a large step from wrapping.
        notice.fade = static_cast<int32_t>(std::min<int64_t>(int64_t(notice.fade) + Priv_FadeStep(kPerm_Float_NoticeFadeOutStep),
                                                             kPriv_Invisible));
        if (notice.fade >= kPriv_Invisible)
            notice.active = false;
    }
}

bool G_Notice_GetDrawSettings(G_Text_Settings* outSettings)
{
    // The pause caption takes precedence: while it is shown the game's notice is never drawn, and
    // an empty pause text draws nothing at all.
    if (sPriv_Pause.shown) {
        if (sPriv_Pause.text[0] == 0)
            return false;
        Priv_BuildText(sPriv_Pause.text, 0, sPriv_Pause.format, outSettings);
        return true;
    }
    const Priv_Notice& notice = sPriv_Notice;
    if (!notice.active || notice.text[0] == 0 || notice.delay > 0)
        return false;
    Priv_BuildText(notice.text, notice.fade, notice.format, outSettings);
    return true;
}

void G_Notice_BuildDrawList()
{
    G_Text_Settings text;
    if (G_Notice_GetDrawSettings(&text))
        G_Text_Draw(&text, nullptr);
}

void G_Notice_Pause_Show(const char* inText, G_GameObject_ID inFormat)
{
    sPriv_Pause.shown = true;
    sPriv_Pause.text[0] = 0;
    // A null text leaves the caption empty, which still hides the game's notice until Pause_End.
    if (inText != nullptr)
        U_Utils_String_Safe_strncpy(sPriv_Pause.text, inText, kG_Notice_MaxTextLength);
    sPriv_Pause.format = inFormat;
}

void G_Notice_Pause_End() { sPriv_Pause.shown = false; }

// Returns a copy of the shared part only; sound and format stay private.
G_Notice_State G_Notice_GetState() { return sPriv_Notice; }

bool G_Notice_Pause_IsShown() { return sPriv_Pause.shown; }
