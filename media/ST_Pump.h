// The sound library's output: the one audio device of the kit, whose audio thread pulls the
// mixer's blocks, and the device volume kept as a software gain on the sound effects.
#pragma once
#include <cstdint>

// Full scale of the device volume (the gain is 0 dB there and -50 dB at half of it).
constexpr uint32_t kST_Pump_FullScale = 10000;

// Opens the device; the error for no device at all.
int16_t _ST_OpenDevice();
void _ST_CloseDevice();
// The device's rate, 16.16.
int16_t _ST_GetCurrentSampleRate(uint32_t* outRate);
// Starts feeding the mixer's blocks to the device. The device's audio thread raises its own
// priority where the system lets it; opening never fails over that.
int16_t _ST_CreateSoundPump(uint32_t inDurationMs);
// Stops feeding; the mixer is no longer running once this returns.
void _ST_DisposeSoundPump();

// Device volume: read gives 0, 0, 0 when no device is open; write does nothing then.
int16_t _ST_GetSystemVolume(uint32_t* outLeft, uint32_t* outRight, uint32_t* outFullScale);
int16_t _ST_SetSystemVolume(uint32_t inLeft, uint32_t inRight);
