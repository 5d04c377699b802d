// The kit's audio output on SDL2: one callback device at 44,100 Hz, signed 16-bit stereo, in
// which the sound-effect mixer writes and the music buffer is added, resampled by SDL's own
// audio stream; or a virtual device rendered by hand. Unlike the clock, video, input and
// system pieces, the virtual device has no file of its own: it renders through the same
// lock, mixer and SDL resampler as the system device and only stands in for the callback.
#include "Kit_Audio.h"

#include "Kit_System.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {
// The system device is opened with this many frames per callback, so each callback renders about
// 23 ms at 44,100 Hz.
constexpr int kPriv_DeviceFrames = 1024;  // frames the system device asks for per callback
// Priv_AddMusic pulls music from the resampler in pieces of at most this many output frames, which
// is the size of sPriv_Scratch.
constexpr int kPriv_ChunkFrames = 1024;   // music is resampled this many output frames at a time
// Gains are fixed-point with 16 fraction bits: 65536 leaves a sample as it is, and 0 silences it.
constexpr int32_t kPriv_UnityGain = 65536;

// The single music buffer. position is a byte offset into bytes and stays on a frame boundary,
// because every put adds whole frames and numBytes is rounded down to whole frames. stream
// converts from numChannels at rate to stereo at the device rate.
struct Priv_Music {
    uint8_t* bytes = nullptr;
    int32_t numBytes = 0;
    int numChannels = 2;
    int rate = kKit_Audio_Rate;
    int32_t position = 0;
    bool playing = false;
    int32_t volume = kKit_Audio_VolumeFull;
    // Derived from volume by Priv_GainFromCentibels; Priv_Render skips the music when it is 0.
    int32_t gain = kPriv_UnityGain;
    SDL_AudioStream* stream = nullptr;
};

// Everything the audio thread reads is guarded by this lock; the callback holds it while it
// renders.
std::mutex sPriv_Lock;
// The device asked for by Kit_Audio_UseDevice; Kit_Audio_Open resolves kAutomatic when it opens.
Kit_AudioDevice sPriv_Choice = Kit_AudioDevice::kAutomatic;
Kit_AudioDevice sPriv_OpenDevice = Kit_AudioDevice::kNone;
// Successful opens minus closes; only the transition to 0 tears the device down.
int sPriv_OpenCount = 0;
SDL_AudioDeviceID sPriv_DeviceID = 0;
Kit_Audio_MixProc sPriv_MixProc = nullptr;
int32_t sPriv_EffectsVolume = kKit_Audio_VolumeFull;
int32_t sPriv_EffectsGain = kPriv_UnityGain;
Priv_Music sPriv_Music;
// Holds one chunk of resampled stereo music (2 samples per frame) before it is added into the
// output.
int16_t sPriv_Scratch[kPriv_ChunkFrames * 2];

// Converts hundredths of a decibel to a Q16 gain as 65536 * 10^(cb/2000). For example, -600 gives
// 10^-0.3 ≈ 0.5012, which rounds to 32846. The ends are exact: full level is 65536 and silence is
// 0.
int32_t Priv_GainFromCentibels(int32_t inCentibels)
{
    if (inCentibels >= kKit_Audio_VolumeFull)
        return kPriv_UnityGain;
    if (inCentibels <= kKit_Audio_VolumeSilent)
        return 0;
    return static_cast<int32_t>(std::lround(kPriv_UnityGain * std::pow(10.0, inCentibels / 2000.0)));
}

// Keeps a mixed sum inside int16: 30000 + 10000 becomes 32767.
int16_t Priv_Saturate(int32_t inValue)
{
    return static_cast<int16_t>(std::clamp(inValue, -32768, 32767));
}

// Makes the resampler for the music buffer's current format; false when SDL cannot.
bool Priv_MakeMusicStream()
{
    // Freeing the old stream drops any output that it had resampled but not yet handed out.
    if (sPriv_Music.stream != nullptr)
        SDL_FreeAudioStream(sPriv_Music.stream);
    sPriv_Music.stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(sPriv_Music.numChannels),
                                            sPriv_Music.rate, AUDIO_S16SYS, 2, kKit_Audio_Rate);
    return sPriv_Music.stream != nullptr;
}

// Resets every field to its default, including volume and gain, so each new buffer starts at full
// level and stopped.
void Priv_ReleaseMusic()
{
    if (sPriv_Music.stream != nullptr)
        SDL_FreeAudioStream(sPriv_Music.stream);
    std::free(sPriv_Music.bytes);
    sPriv_Music = Priv_Music();
}

// Feeds the resampler from the play position until it holds inNumBytes of output.
bool Priv_FeedMusic(int inNumBytes)
{
    Priv_Music& music = sPriv_Music;
    const int frameBytes = 2 * music.numChannels;
    // Enough source frames for one chunk, and a few more for the resampler's own delay.
    const int64_t wantFrames = static_cast<int64_t>(kPriv_ChunkFrames) * music.rate / kKit_Audio_Rate + 16;
    for (int pass = 0; pass < 64 && SDL_AudioStreamAvailable(music.stream) < inNumBytes; ++pass) {
        const int32_t untilEnd = music.numBytes - music.position;
        const int32_t bytes = static_cast<int32_t>(std::min<int64_t>(wantFrames * frameBytes, untilEnd));
        if (bytes <= 0 || SDL_AudioStreamPut(music.stream, music.bytes + music.position, bytes) != 0)
            return false;
        music.position = (music.position + bytes) % music.numBytes;
    }
    return SDL_AudioStreamAvailable(music.stream) >= inNumBytes;
}

// Adds the gained music into frames that are already mixed, one chunk at a time. Each output frame
// is 4 bytes (two int16), so a request of frames*4 bytes yields got/2 samples and got/4 frames.
void Priv_AddMusic(int16_t* inOutFrames, int inNumFrames)
{
    Priv_Music& music = sPriv_Music;
    while (inNumFrames > 0) {
        const int frames = std::min(inNumFrames, kPriv_ChunkFrames);
        if (!Priv_FeedMusic(frames * 4))
            return;
        const int got = SDL_AudioStreamGet(music.stream, sPriv_Scratch, frames * 4);
        if (got <= 0)
            return;
        const int samples = got / 2;
        for (int i = 0; i < samples; ++i)
            inOutFrames[i] = Priv_Saturate(inOutFrames[i] + ((sPriv_Scratch[i] * music.gain) >> 16));
        inOutFrames += samples;
        inNumFrames -= got / 4;
    }
}

// The device's output; the caller holds the lock.
void Priv_Render(int16_t* outFrames, int inNumFrames)
{
    if (inNumFrames <= 0)
        return;
    if (sPriv_MixProc != nullptr)
        sPriv_MixProc(outFrames, inNumFrames);
    else
        std::memset(outFrames, 0, static_cast<size_t>(inNumFrames) * 4);
    if (sPriv_EffectsGain != kPriv_UnityGain) {
        for (int i = 0; i < inNumFrames * 2; ++i)
            outFrames[i] = static_cast<int16_t>((outFrames[i] * sPriv_EffectsGain) >> 16);
    }
    if (sPriv_Music.bytes != nullptr && sPriv_Music.playing && sPriv_Music.gain > 0 && sPriv_Music.stream != nullptr)
        Priv_AddMusic(outFrames, inNumFrames);
}

// SDL passes a byte length; at 4 bytes per stereo frame, 4096 bytes is 1024 frames.
void SDLCALL Priv_Callback(void*, Uint8* outStream, int inLength)
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    Priv_Render(reinterpret_cast<int16_t*>(outStream), inLength / 4);
}

// Zero allowed changes means SDL converts internally, so the callback can always assume 44,100 Hz
// S16 stereo. A failed open quits the subsystem that it started, which keeps the init and quit
// calls balanced.
bool Priv_OpenSystemDevice()
{
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    SDL_AudioSpec want;
    SDL_zero(want);
    want.freq = kKit_Audio_Rate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kPriv_DeviceFrames;
    want.callback = Priv_Callback;
    SDL_AudioSpec have;
    // No changes allowed: SDL converts to whatever the hardware wants.
    sPriv_DeviceID = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (sPriv_DeviceID == 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // Devices open paused; unpausing starts the callbacks.
    SDL_PauseAudioDevice(sPriv_DeviceID, 0);
    return true;
}
}  // namespace

// Ignored while the device is open, so the choice only affects the next first open.
void Kit_Audio_UseDevice(Kit_AudioDevice inDevice)
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    if (sPriv_OpenCount == 0)
        sPriv_Choice = inDevice;
}

// Nested opens only count. The first open reads the choice under the lock but opens the SDL device
// outside it, then records the result and resets the mix routine and effects volume. A virtual
// device opens no SDL device; it is only recorded.
bool Kit_Audio_Open()
{
    Kit_AudioDevice device;
    {
        std::lock_guard<std::mutex> lock(sPriv_Lock);
        if (sPriv_OpenCount > 0) {
            ++sPriv_OpenCount;
            return true;
        }
        device = sPriv_Choice;
    }
    if (device == Kit_AudioDevice::kAutomatic)
        device = Kit_IsHeadless() ? Kit_AudioDevice::kNone : Kit_AudioDevice::kSystem;
    if (device == Kit_AudioDevice::kNone)
        return false;
    if (device == Kit_AudioDevice::kSystem && !Priv_OpenSystemDevice())
        return false;
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    sPriv_OpenDevice = device;
    sPriv_OpenCount = 1;
    sPriv_MixProc = nullptr;
    sPriv_EffectsVolume = kKit_Audio_VolumeFull;
    sPriv_EffectsGain = kPriv_UnityGain;
    return true;
}

// Only the last close acts. It clears the mix routine under the lock, shuts the SDL device, and
// then frees the music.
void Kit_Audio_Close()
{
    Kit_AudioDevice device;
    {
        std::lock_guard<std::mutex> lock(sPriv_Lock);
        if (sPriv_OpenCount == 0 || --sPriv_OpenCount > 0)
            return;
        device = sPriv_OpenDevice;
        sPriv_OpenDevice = Kit_AudioDevice::kNone;
        sPriv_MixProc = nullptr;
    }
    // The audio thread takes the lock in its callback: close the device without holding it.
    if (device == Kit_AudioDevice::kSystem) {
        SDL_CloseAudioDevice(sPriv_DeviceID);
        sPriv_DeviceID = 0;
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    Priv_ReleaseMusic();
}

bool Kit_Audio_IsOpen()
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    return sPriv_OpenCount > 0;
}

// A routine set while nothing is open is dropped. Because the callback holds the same lock while
// it renders, the old routine has finished by the time this returns.
void Kit_Audio_SetMixProc(Kit_Audio_MixProc inProc)
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    sPriv_MixProc = sPriv_OpenCount > 0 ? inProc : nullptr;
}

void Kit_Audio_SetEffectsVolume(int32_t inCentibels)
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    sPriv_EffectsVolume = std::clamp(inCentibels, kKit_Audio_VolumeSilent, kKit_Audio_VolumeFull);
    sPriv_EffectsGain = Priv_GainFromCentibels(sPriv_EffectsVolume);
}

int32_t Kit_Audio_GetEffectsVolume()
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    return sPriv_EffectsVolume;
}

// The size is rounded down to whole frames: 1001 bytes of stereo becomes 1000. A size smaller than
// one frame fails. calloc zeroes the bytes, so unwritten parts play as silence. Any previous
// buffer is released first.
bool Kit_Audio_Music_Create(int32_t inNumBytes, int inNumChannels, int inRate)
{
    if (inNumBytes <= 0 || (inNumChannels != 1 && inNumChannels != 2) || inRate <= 0)
        return false;
    const int frameBytes = 2 * inNumChannels;
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    if (sPriv_OpenCount == 0)
        return false;
    Priv_ReleaseMusic();
    sPriv_Music.numBytes = inNumBytes - inNumBytes % frameBytes;
    sPriv_Music.bytes = static_cast<uint8_t*>(std::calloc(1, static_cast<size_t>(inNumBytes)));
    sPriv_Music.numChannels = inNumChannels;
    sPriv_Music.rate = inRate;
    if (sPriv_Music.numBytes == 0 || sPriv_Music.bytes == nullptr || !Priv_MakeMusicStream()) {
        Priv_ReleaseMusic();
        return false;
    }
    return true;
}

void Kit_Audio_Music_Release()
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    Priv_ReleaseMusic();
}

bool Kit_Audio_Music_Exists()
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    return sPriv_Music.bytes != nullptr;
}

// Writes are clipped at the end of the buffer and do not wrap; an offset outside the buffer writes
// nothing.
void Kit_Audio_Music_Write(int32_t inOffset, const void* inBytes, int32_t inNumBytes)
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    if (sPriv_Music.bytes == nullptr || inOffset < 0 || inNumBytes <= 0 || inOffset >= sPriv_Music.numBytes)
        return;
    const int32_t bytes = std::min(inNumBytes, sPriv_Music.numBytes - inOffset);
    std::memcpy(sPriv_Music.bytes + inOffset, inBytes, static_cast<size_t>(bytes));
}

int32_t Kit_Audio_Music_GetPlayPosition()
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    return sPriv_Music.position;
}

void Kit_Audio_Music_Play()
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    if (sPriv_Music.bytes != nullptr)
        sPriv_Music.playing = true;
}

void Kit_Audio_Music_Stop()
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    sPriv_Music.playing = false;
}

bool Kit_Audio_Music_IsPlaying()
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    return sPriv_Music.playing;
}

void Kit_Audio_Music_SetVolume(int32_t inCentibels)
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    sPriv_Music.volume = std::clamp(inCentibels, kKit_Audio_VolumeSilent, kKit_Audio_VolumeFull);
    sPriv_Music.gain = Priv_GainFromCentibels(sPriv_Music.volume);
}

int32_t Kit_Audio_Music_GetVolume()
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    return sPriv_Music.volume;
}

// A new rate builds a new resampler and keeps the play position. If SDL cannot build it, playback
// stops.
void Kit_Audio_Music_SetFrequency(int inRate)
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    if (sPriv_Music.bytes == nullptr || inRate <= 0 || inRate == sPriv_Music.rate)
        return;
    sPriv_Music.rate = inRate;
    if (!Priv_MakeMusicStream())
        sPriv_Music.playing = false;
}

int Kit_Audio_Music_GetFrequency()
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    return sPriv_Music.rate;
}

// Outside an open virtual device this yields silence, and a negative frame count writes nothing.
void Kit_Audio_Virtual_Render(int16_t* outFrames, int inNumFrames)
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    if (sPriv_OpenDevice != Kit_AudioDevice::kVirtual) {
        std::memset(outFrames, 0, static_cast<size_t>(std::max(inNumFrames, 0)) * 4);
        return;
    }
    Priv_Render(outFrames, inNumFrames);
}

// Snaps to the frame that holds the offset: 1003 in a stereo buffer becomes 1000.
void Kit_Audio_Virtual_SetMusicPlayPosition(int32_t inOffset)
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    if (sPriv_Music.bytes != nullptr && inOffset >= 0 && inOffset < sPriv_Music.numBytes)
        sPriv_Music.position = inOffset - inOffset % (2 * sPriv_Music.numChannels);
}

// The range test subtracts instead of adding, so offset + length cannot overflow. A zero-length
// read at offset numBytes succeeds.
bool Kit_Audio_Virtual_ReadMusicBuffer(int32_t inOffset, void* outBytes, int32_t inNumBytes)
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    if (sPriv_Music.bytes == nullptr || inOffset < 0 || inNumBytes < 0 || inOffset > sPriv_Music.numBytes ||
        inNumBytes > sPriv_Music.numBytes - inOffset)
        return false;
    std::memcpy(outBytes, sPriv_Music.bytes + inOffset, static_cast<size_t>(inNumBytes));
    return true;
}
