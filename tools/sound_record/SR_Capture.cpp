// Recording scenes on the virtual audio device, and mixing the takes at any volumes.
#include "SR_Capture.h"

#include "DF_Pilot.h"
#include "G_Game.h"
#include "G_Input.h"
#include "G_Interface.h"
#include "G_Level.h"
#include "G_Res.h"
#include "G_Res_Perm.h"
#include "Kit_Audio.h"
#include "Kit_Clock.h"
#include "Kit_Input.h"
#include "SSP_Spool.h"
#include "ST_Mixer.h"
#include "U_Music.h"
#include "U_Prefs.h"
#include "U_Sound.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kPriv_MenuChunk = kKit_Audio_Rate / 60;  // device frames rendered at a time in the menus

std::vector<int16_t>* sPriv_Recording = nullptr;
size_t sPriv_FramesPerGameFrame = 0;
size_t sPriv_MenuFrames = 0;
uint32_t sPriv_MenuStartMs = 0;
const std::vector<int16_t>* sPriv_Playback = nullptr;
size_t sPriv_PlaybackAt = 0;

void Priv_Render(size_t inFrames)
{
    const size_t at = sPriv_Recording->size();
    sPriv_Recording->resize(at + 2 * inFrames);
    Kit_Audio_Virtual_Render(sPriv_Recording->data() + at, static_cast<int>(inFrames));
}

// After every game frame the device plays one game frame's time.
void Priv_RenderGameFrame(int) { Priv_Render(sPriv_FramesPerGameFrame); }

// On every poll of the menus the device catches up with the clock.
void Priv_RenderMenuTime()
{
    const uint64_t elapsed = Kit_Clock_Milliseconds() - sPriv_MenuStartMs;
    const size_t due = std::min<size_t>(sPriv_MenuFrames, elapsed * kKit_Audio_Rate / 1000);
    const size_t done = sPriv_Recording->size() / 2;
    if (due > done)
        Priv_Render(due - done);
}

// The take's effects in place of the sound mixer.
void Priv_PlayBack(int16_t* outFrames, int inNumFrames)
{
    const size_t wanted = 2 * static_cast<size_t>(inNumFrames);
    size_t copied = 0;
    if (sPriv_Playback != nullptr && sPriv_PlaybackAt < sPriv_Playback->size()) {
        copied = std::min(wanted, sPriv_Playback->size() - sPriv_PlaybackAt);
        std::memcpy(outFrames, sPriv_Playback->data() + sPriv_PlaybackAt, copied * sizeof(int16_t));
    }
    std::memset(outFrames + copied, 0, (wanted - copied) * sizeof(int16_t));
    sPriv_PlaybackAt += wanted;
}

// The effects at the mixer's full master volume and no music while a scene is recorded; the
// preferences as they were afterwards.
class Priv_EffectsAlone {
public:
    Priv_EffectsAlone()
        : fSound(U_Prefs_GetInt(kU_Prefs_Int_SoundVolume)), fMusic(U_Prefs_GetInt(kU_Prefs_Int_MusicVolume))
    {
        Set(100, 0);
    }
    ~Priv_EffectsAlone()
    {
        U_Sound_StopAll();
        U_Music_Unload(false);
        Set(fSound, fMusic);
    }

private:
    static void Set(int inSound, int inMusic)
    {
        U_Prefs_SetInt(kU_Prefs_Int_SoundVolume, inSound);
        U_Prefs_SetInt(kU_Prefs_Int_MusicVolume, inMusic);
        U_Sound_SetSoundAndMusicVolumesAccordingToPrefs();
    }
    int fSound, fMusic;
};

Kit_ScriptEvent Priv_Event(uint32_t inMs, Kit_ScriptKind inKind, int inX, int inY, int inValue = 0)
{
    return Kit_ScriptEvent{inMs, inKind, inValue, inX, inY, 0};
}

}  // namespace

SR_Take SR_Capture_Level(G_GameObject_ID inLevel, int inFrames, int inPlayers, int inSeed)
{
    SR_Take take;
    G_Level header{};
    G_Level_LoadByID(static_cast<long>(inLevel), &header, nullptr);
    take.music = header.music;
    take.framesPerGameFrame = static_cast<size_t>(kKit_Audio_Rate / std::max(1, G_Res_GetPermInt(kPerm_Float_TargetFrameRate)));
    // The game starts the level's piece before the frame of this game time.
    take.musicStart = static_cast<size_t>(G_Res_GetPermInt(kPerm_Float_LevelMusicDelay)) * take.framesPerGameFrame;

    Priv_EffectsAlone effectsAlone;
    sPriv_Recording = &take.effects;
    sPriv_FramesPerGameFrame = take.framesPerGameFrame;
    DF_Pilot_Reset();
    G_Input_Test_SetFeed(DF_Pilot_Inputs);
    G_Game_FrameHooks hooks = {};
    hooks.frameProcessed = Priv_RenderGameFrame;
    G_Game_SetFrameHooks(&hooks);
    G_Game_SetSeedOverride(inSeed);
    G_Game_SetFrameCap(inFrames);
    G_Game_Settings settings = {inLevel, inPlayers == 2 ? kG_Game_Type_TwoPlayer : kG_Game_Type_OnePlayer, kG_Game_Film_None};
    G_Game_Results results = {};
    G_Game_Play(&settings, &results);
    G_Game_SetFrameCap(0);
    G_Game_SetSeedOverride(-1);
    G_Game_SetFrameHooks(nullptr);
    G_Input_Test_SetFeed(nullptr);
    sPriv_Recording = nullptr;
    return take;
}

SR_Take SR_Capture_Menus(int inSeconds)
{
    SR_Take take;
    take.music = kG_Res_TagID_Music_Interface;
    take.framesPerGameFrame = kPriv_MenuChunk;

    Priv_EffectsAlone effectsAlone;
    sPriv_Recording = &take.effects;
    sPriv_MenuFrames = static_cast<size_t>(inSeconds) * kKit_Audio_Rate;
    sPriv_MenuStartMs = Kit_Clock_Milliseconds();
    // The menu's buttons are stacked in the middle of the page, 46 pixels apart, the first
    // (one player) centred at y 208. The pointer rests on each for a while, now and then on
    // the empty sky beside them; twice the high-score table is opened with a click and left
    // with another; then the menu is quit.
    constexpr int kX = 320, kFirstY = 208, kStep = 46, kHighScores = 3;
    const uint32_t t0 = sPriv_MenuStartMs;
    std::vector<Kit_ScriptEvent> script;
    const uint32_t end = static_cast<uint32_t>(inSeconds) * 1000;
    for (uint32_t ms = 500, n = 0; ms < end; ms += 1300, ++n) {
        const bool table = n % 14 == 10;
        const int button = table ? kHighScores : static_cast<int>(n % 7);
        const bool sky = button == 6;
        script.push_back(Priv_Event(t0 + ms, Kit_ScriptKind::kMouseMove, sky ? 560 : kX, sky ? 120 : kFirstY + kStep * button));
        if (table) {
            script.push_back(Priv_Event(t0 + ms + 300, Kit_ScriptKind::kMouseDown, kX, kFirstY + kStep * button));
            script.push_back(Priv_Event(t0 + ms + 400, Kit_ScriptKind::kMouseUp, kX, kFirstY + kStep * button));
            script.push_back(Priv_Event(t0 + ms + 5000, Kit_ScriptKind::kMouseDown, kX, kFirstY + kStep * button));
            script.push_back(Priv_Event(t0 + ms + 5100, Kit_ScriptKind::kMouseUp, kX, kFirstY + kStep * button));
            ms += 5000;
        }
    }
    script.push_back(Priv_Event(t0 + end + 50, Kit_ScriptKind::kChar, 560, 120, 'q'));
    Kit_Input_SetScript(script);
    Kit_KeyboardAddRoutine(Priv_RenderMenuTime);
    G_Interface();
    Kit_KeyboardRemoveRoutine(Priv_RenderMenuTime);
    Kit_Input_ClearScript();
    take.effects.resize(sPriv_MenuFrames * 2);
    sPriv_Recording = nullptr;
    return take;
}

std::vector<int16_t> SR_Capture_Mix(const SR_Take& inTake, bool inWithEffects)
{
    sPriv_Playback = inWithEffects ? &inTake.effects : nullptr;
    sPriv_PlaybackAt = 0;
    Kit_Audio_SetMixProc(Priv_PlayBack);
    U_Sound_SetSoundAndMusicVolumesAccordingToPrefs();
    const size_t frames = inTake.effects.size() / 2;
    const size_t chunk = std::max<size_t>(1, inTake.framesPerGameFrame);
    std::vector<int16_t> mix(2 * frames);
    bool musicStarted = false;
    for (size_t at = 0; at < frames; at += chunk) {
        if (!musicStarted && at >= inTake.musicStart) {
            U_Music_LoadAndPlay(static_cast<long>(inTake.music), true, false);
            musicStarted = true;
        }
        SSP_Idle();
        Kit_Audio_Virtual_Render(mix.data() + 2 * at, static_cast<int>(std::min(chunk, frames - at)));
    }
    U_Music_Unload(false);
    Kit_Audio_SetMixProc(_ST_MixerDispatch);
    sPriv_Playback = nullptr;
    return mix;
}
