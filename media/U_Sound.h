// The game's sound effects: loads sound tags into the mixer, keeps the list of loaded sounds,
// plays them by tag with a priority, a volume in percent and a pitch, and applies the sound
// and music volume preferences.
#pragma once
#include "G_GameObject_ID.h"

#include <cstdint>

// 1 to 100; higher keeps its voice against lower ones.
typedef int32_t U_Sound_Priority;
constexpr U_Sound_Priority kU_Sound_MaxPriority = 100;

// A sound as definitions and notices carry it.
struct U_Sound_Settings {
    G_GameObject_ID soundID;  // "none" plays nothing
    int32_t minVolume;        // percent; the volume played
    int32_t maxVolume;        // percent; read and kept, not used for playing
    int32_t priority;         // 1 to 100
    float minPitch;           // the pitch is drawn from this range
    float maxPitch;
};
static_assert(sizeof(U_Sound_Settings) == 24);

constexpr U_Sound_Settings kU_Sound_DefaultSettings = {kG_GameObject_ID_None, 100, 100, 100, 1.0f, 1.0f};

// Opens the mixer for numChannels (1 to 98; the mixer plays at most 8 at once). Without a
// sound device the game goes on silently.
void U_Sound_Init(int inNumChannels);
void U_Sound_ShutDown();

// Loads a sound tag and adds it to the list (a second load of one tag adds a second entry;
// look-ups find the first).
bool U_Sound_Load(G_GameObject_ID inID);
// Removes the first entry of the tag; its voices stop and its sound is freed.
void U_Sound_Unload(G_GameObject_ID inID);
void U_Sound_UnloadAll();

// Draws the pitch from the settings' range (one random draw unless both ends are equal, and
// whatever happens afterwards), then plays at the minimum volume. Without force a sound that
// still sounds is not started again. A sound not loaded yet is loaded on demand.
void U_Sound_Play(const U_Sound_Settings* inSettings, bool inForce);
// Plays at pitch 1.0 and draws no random number.
void U_Sound_Play(G_GameObject_ID inID, U_Sound_Priority inPriority, int inVolumePercent, bool inForce);
void U_Sound_StopAll();
// Whether the voice started last for the sound still plays; false for a sound that never got
// a voice.
bool U_Sound_IsPlaying(G_GameObject_ID inID);
bool U_Sound_IsAvailable();

// Applies the sound-volume preference to the mixer and the music-volume preference to music.
void U_Sound_SetSoundAndMusicVolumesAccordingToPrefs();
// Change the sound-volume preference by 10 (within 0 to 100) and answer the new value.
int U_Sound_ReduceVolume();
int U_Sound_IncreaseVolume();
void U_Sound_SetVolumeOnSuspend();
void U_Sound_SetVolumeOnResume();

// Checks every entry of the list; false (and an error message) at the first bad one.
bool U_Sound_CheckIntegrity();
// Diagnostics: the number of entries in the list.
int U_Sound_GetNumLoaded();
