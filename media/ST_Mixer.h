// The sound library's mixer: opening the output, the table of up to eight voices with its
// placement, priority and cookie rules, and the mixing of ADPCM voices into 16-bit stereo.
#pragma once
#include "ST_SoundFile.h"

#include <cstdint>

constexpr int kST_MaxVoices = 8;
constexpr uint16_t kST_FullVolume = 128;

// Voice notifications.
enum : int16_t {
    kST_Callback_Finished = 1,  // played to its end and removed
    kST_Callback_Halted = 2,    // removed by ST_HaltSound
    kST_Callback_Mixed = 3,     // after each mixing pass
};

struct ST_PlayParams;
typedef void (*ST_Callback)(int16_t inCode, uint32_t inCookie, ST_PlayParams* inParams);

struct ST_PlayParams {
    ST_SoundRef soundRef;   // NULL plays nothing
    uint32_t cookie;        // 0 asks for the next automatic (odd) cookie
    uint32_t pitch;         // 16.16 duration factor: 2.0 plays half as fast, an octave lower
    ST_Callback callback;
    uint32_t userData;
    uint16_t priority;      // 0 is taken as 1; higher keeps its voice against lower ones
    uint16_t left;          // 0 to 128 (128 unchanged); larger values are taken as 128
    uint16_t right;
};

struct ST_Voice {
    uint32_t cookie;
    ST_SoundRef soundRef;
    uint32_t step;          // 16.16 output frames per source sample: rate ratio x pitch
    uint32_t rateRatio;     // 16.16 output rate / sound rate
    ST_Callback callback;
    const uint16_t* codes;
    int16_t predicted;
    int16_t stepIndex;
    uint32_t position;      // codes consumed
    uint32_t numCodes;      // codes left
    int32_t lastLeft;       // the last outputs, for the interpolation
    int32_t lastRight;
    uint32_t userData;
    uint16_t left;
    uint16_t right;
    uint16_t priority;
    bool finished;
};

// Opens the library for at most eight of inVoices voices at inRate (16.16; 0 takes the
// device's rate). A second call while open returns 0.
int16_t ST_Open(uint16_t inVoices, uint32_t inRate);
// Halts every voice, restores the device volume and closes the output; also run at exit.
void ST_Close();
bool ST_IsOpen();
// Both sides of the output volume, in the device's own scale (0 to 10,000).
void ST_SetVolume(uint16_t inVolume);
uint16_t ST_GetSysVolume();

// Starts a voice; answers its cookie, or 0 when the sound was not placed.
uint32_t ST_PlaySoundParam(const ST_PlayParams* inParams);
// Voices whose cookie or sound ref is inCookieOrRef; 0 counts every voice.
int ST_IsSoundPlaying(uintptr_t inCookieOrRef);
// Removes the voices whose cookie or sound ref is inCookieOrRef (every voice for 0), calling
// each removed voice's callback with code 2.
void ST_HaltSound(uintptr_t inCookieOrRef);

// The output's entry: mixes the next inNumFrames frames into outFrames (16-bit stereo) under
// the library's critical section.
void _ST_MixerDispatch(int16_t* outFrames, int inNumFrames);
// Adds one voice into a block from its start and answers whether it has played to its end.
bool ADPCM_Mixer(ST_Voice& inOutVoice, int16_t* inOutFrames, int inNumFrames);

// Diagnostics: the voices in table order.
int _ST_GetNumVoices();
bool _ST_CopyVoice(int inIndex, ST_Voice* outVoice);
