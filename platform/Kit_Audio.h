// The kit's audio output: one device at 44,100 Hz, signed 16-bit stereo, shared by the
// sound-effect mixer and one looping music buffer (resampled to the device rate); a virtual
// device that the caller renders by hand stands in for it in tests.
#pragma once
#include <cstdint>

constexpr int kKit_Audio_Rate = 44100;
// Volumes are in hundredths of a decibel: 0 is full level, -10,000 (or less) is silence.
constexpr int32_t kKit_Audio_VolumeFull = 0;
constexpr int32_t kKit_Audio_VolumeSilent = -10000;

// Which device Kit_Audio_Open uses; chosen while the device is closed. Automatic is the
// system's device, or none at all when the kit runs headless.
enum class Kit_AudioDevice { kAutomatic, kSystem, kVirtual, kNone };
void Kit_Audio_UseDevice(Kit_AudioDevice inDevice);

// Opens the device; every successful open needs one close, and the device stays open until
// the last. False (nothing to close) when there is no device: the program goes on silently.
bool Kit_Audio_Open();
void Kit_Audio_Close();
bool Kit_Audio_IsOpen();

// The sound-effect source: called on the audio thread to write frames of 16-bit stereo.
// Once Kit_Audio_SetMixProc returns, the previous routine is no longer running.
typedef void (*Kit_Audio_MixProc)(int16_t* outFrames, int inNumFrames);
void Kit_Audio_SetMixProc(Kit_Audio_MixProc inProc);
// A gain applied to the sound effects alone (never the system mixer).
void Kit_Audio_SetEffectsVolume(int32_t inCentibels);
int32_t Kit_Audio_GetEffectsVolume();

// The music buffer: a looping buffer of 16-bit samples (one or two channels) at its own rate,
// with a play position, written block by block behind that position. One at a time; it is
// silent until played and exists only while the device is open.
bool Kit_Audio_Music_Create(int32_t inNumBytes, int inNumChannels, int inRate);
void Kit_Audio_Music_Release();
bool Kit_Audio_Music_Exists();
// Copies bytes into the buffer at an offset; what does not fit is dropped.
void Kit_Audio_Music_Write(int32_t inOffset, const void* inBytes, int32_t inNumBytes);
// The byte offset of the next frame to be played.
int32_t Kit_Audio_Music_GetPlayPosition();
void Kit_Audio_Music_Play();
void Kit_Audio_Music_Stop();
bool Kit_Audio_Music_IsPlaying();
void Kit_Audio_Music_SetVolume(int32_t inCentibels);
int32_t Kit_Audio_Music_GetVolume();
void Kit_Audio_Music_SetFrequency(int inRate);
int Kit_Audio_Music_GetFrequency();

// The virtual device: renders the device's next frames on the caller's thread, exactly as the
// system device's audio thread would.
void Kit_Audio_Virtual_Render(int16_t* outFrames, int inNumFrames);
// Moves the music buffer's play position, as a device that has played that far would.
void Kit_Audio_Virtual_SetMusicPlayPosition(int32_t inOffset);
// A copy of the music buffer's bytes (false when there is no buffer or the range is outside it).
bool Kit_Audio_Virtual_ReadMusicBuffer(int32_t inOffset, void* outBytes, int32_t inNumBytes);
