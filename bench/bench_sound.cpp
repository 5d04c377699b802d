// The cost of one second of sound at 44,100 Hz: mixing eight voices, decoding the music's
// IMA4 packets, and the device's whole render (mixer, gains, music resampled from 22,050 Hz).
// One iteration is one second of sound: 5,000 us per iteration is 0.5 % of a core.
#include "Kit_Audio.h"
#include "SSP_Spool.h"
#include "ST_Fixed.h"
#include "ST_Mixer.h"
#include "ST_SoundFile.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
constexpr int kRate = 44100;
constexpr int kBlock = 1024;  // frames the device asks for at a time

// A sound ref of noise-like codes (a private generator: the game's stays untouched).
ST_SoundRef NoiseSound(uint32_t inNumSamples, uint32_t inRateHz)
{
    const uint32_t words = (inNumSamples + 3) / 4;
    ST_SoundRef ref = static_cast<ST_SoundRef>(MemoryAllocate(kST_SoundRef_Offset_Codes + words * 2));
    ST_SoundRef_WriteHeader(ref, ST_SoundRefHeader{inNumSamples, UInt32_To_UFix32(inRateHz)});
    uint16_t* codes = reinterpret_cast<uint16_t*>(ref + kST_SoundRef_Offset_Codes);
    uint32_t state = 7;
    for (uint32_t w = 0; w < words; ++w) {
        state = state * 1664525u + 1013904223u;
        codes[w] = static_cast<uint16_t>(state >> 16);
    }
    return ref;
}

// Eight voices of a long 22,050 Hz sound at pitches around 1.0, so every voice interpolates.
void StartEightVoices(ST_SoundRef inSound)
{
    ST_HaltSound(0);
    for (int i = 0; i < kST_MaxVoices; ++i) {
        const ST_PlayParams params{inSound, 0, kST_Fixed_One - 3000 + 800 * static_cast<uint32_t>(i), nullptr, 0,
                                   50, 100, 90};
        ST_PlaySoundParam(&params);
    }
}

void MixOneSecond(int16_t* inOutBlock)
{
    for (int done = 0; done < kRate; done += kBlock)
        _ST_MixerDispatch(inOutBlock, std::min(kBlock, kRate - done));
}

struct MixerSession {
    MixerSession()
    {
        Kit_Audio_UseDevice(Kit_AudioDevice::kVirtual);
        ST_Open(kST_MaxVoices, UInt32_To_UFix32(kRate));
        sound = NoiseSound(22050 * 10, 22050);
    }
    ~MixerSession()
    {
        ST_Close();
        ST_SoundRef_Dispose(sound);
        Kit_Audio_UseDevice(Kit_AudioDevice::kAutomatic);
    }
    ST_SoundRef sound;
};

void BM_MixEightVoicesOneSecond(benchmark::State& state)
{
    MixerSession session;
    std::vector<int16_t> block(2 * kBlock);
    for (auto _ : state) {
        StartEightVoices(session.sound);
        MixOneSecond(block.data());
        benchmark::DoNotOptimize(block.data());
    }
}
BENCHMARK(BM_MixEightVoicesOneSecond)->Unit(benchmark::kMicrosecond);

// One second of two-channel music at 44,100 Hz: 690 packet pairs, decoded into 4,096-byte
// ring blocks as the spooler does.
void BM_DecodeMusicOneSecond(benchmark::State& state)
{
    constexpr int kPairs = (kRate + kSSP_FramesPerPacket - 1) / kSSP_FramesPerPacket;
    std::vector<uint8_t> packets(static_cast<size_t>(kPairs) * kSSP_PacketPairSize);
    uint32_t seed = 11;
    for (uint8_t& b : packets) {
        seed = seed * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(seed >> 24);
    }
    std::vector<uint8_t> ring(kSSP_RingSize);
    for (auto _ : state) {
        size_t at = 0;
        int16_t frames[kSSP_FramesPerPacket * 2];
        for (int p = 0; p < kPairs; ++p) {
            ZADPCMDecodeBlock(packets.data() + static_cast<size_t>(p) * kSSP_PacketPairSize, frames);
            std::memcpy(ring.data() + at, frames, sizeof(frames));
            at = (at + sizeof(frames)) % ring.size();
        }
        benchmark::DoNotOptimize(ring.data());
    }
}
BENCHMARK(BM_DecodeMusicOneSecond)->Unit(benchmark::kMicrosecond);

// Everything the audio thread does for one second: eight voices mixed, the effects gain, and a
// 22,050 Hz music buffer resampled and added at a music gain.
void BM_DeviceRenderOneSecond(benchmark::State& state)
{
    MixerSession session;
    Kit_Audio_SetEffectsVolume(-2500);
    Kit_Audio_Music_Create(kSSP_RingSize, 2, 22050);
    std::vector<int16_t> music(kSSP_RingSize / 2);
    for (size_t i = 0; i < music.size(); ++i)
        music[i] = static_cast<int16_t>((i * 2654435761u) >> 20);
    Kit_Audio_Music_Write(0, music.data(), kSSP_RingSize);
    Kit_Audio_Music_SetVolume(-1200);
    Kit_Audio_Music_Play();
    std::vector<int16_t> block(2 * kBlock);
    for (auto _ : state) {
        StartEightVoices(session.sound);
        for (int done = 0; done < kRate; done += kBlock)
            Kit_Audio_Virtual_Render(block.data(), std::min(kBlock, kRate - done));
        benchmark::DoNotOptimize(block.data());
    }
}
BENCHMARK(BM_DeviceRenderOneSecond)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
