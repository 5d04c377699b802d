// Small sound images built byte by byte (AIFF, AIFC, WAVE), hand-made sound refs and a mixer
// opened on the kit's virtual audio device, shared by the sound tests.
#pragma once
#include "F_Bytes.h"
#include "F_SoundChunks.h"
#include "Kit_Audio.h"
#include "ST_Fixed.h"
#include "ST_Mixer.h"
#include "ST_SoundFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Integers as bytes in either order, through the format layer's appenders.
template <void (*tAppend)(std::string&, uint32_t)>
std::string TestBytes(uint32_t inValue)
{
    std::string bytes;
    tAppend(bytes, inValue);
    return bytes;
}
constexpr auto TestBE16 = &TestBytes<F_Bytes_AppendBE16<std::string>>;
constexpr auto TestBE32 = &TestBytes<F_Bytes_AppendBE32<std::string>>;
constexpr auto TestLE16 = &TestBytes<F_Bytes_AppendLE16<std::string>>;
constexpr auto TestLE32 = &TestBytes<F_Bytes_AppendLE32<std::string>>;

// A chunk with its size in the given order; odd data gets its pad byte.
inline std::string TestChunk(const char* inID, const std::string& inData, bool inBigEndian = true)
{
    std::string chunk = std::string(inID, 4) + (inBigEndian ? TestBE32(inData.size()) : TestLE32(inData.size())) + inData;
    if (inData.size() % 2 != 0)
        chunk += '\0';
    return chunk;
}

// An 80-bit extended number of a whole rate.
inline std::string TestExtended(uint32_t inRate)
{
    uint8_t bytes[kF_Aiff_ExtendedSize];
    F_Sound_WriteExtended(inRate, bytes);
    return std::string(reinterpret_cast<const char*>(bytes), kF_Aiff_ExtendedSize);
}

inline std::string TestComm(int inChannels, int inBits, uint32_t inRate, const char* inCompression = nullptr)
{
    std::string data = TestBE16(inChannels) + TestBE32(0) + TestBE16(inBits) + TestExtended(inRate);
    if (inCompression != nullptr)
        data += std::string(inCompression, 4) + '\0';  // type and an empty name
    return TestChunk(kF_Aiff_COMM, data);
}

inline std::string TestSsnd(const std::string& inSamples, uint32_t inOffset = 0)
{
    return TestChunk(kF_Aiff_SSND, TestBE32(inOffset) + TestBE32(0) + std::string(inOffset, '\0') + inSamples);
}

inline std::string TestForm(const char* inType, const std::string& inChunks)
{
    return kF_Sound_FORM + TestBE32(4 + inChunks.size()) + std::string(inType, 4) + inChunks;
}

inline std::string TestFmt(int inFormatTag, int inChannels, uint32_t inRate, int inBits, bool inBigEndian = false)
{
    auto u16 = inBigEndian ? TestBE16 : TestLE16;
    auto u32 = inBigEndian ? TestBE32 : TestLE32;
    const int align = inChannels * inBits / 8;
    return TestChunk(kF_Wave_fmt,
                     u16(inFormatTag) + u16(inChannels) + u32(inRate) + u32(inRate * align) + u16(align) + u16(inBits),
                     inBigEndian);
}

inline std::string TestWave(const std::string& inChunks, bool inRIFX = false)
{
    return (inRIFX ? kF_Sound_RIFX + TestBE32(4 + inChunks.size()) : kF_Sound_RIFF + TestLE32(4 + inChunks.size())) +
           kF_Sound_WAVE + inChunks;
}

// 16-bit samples as bytes, big- or little-endian.
inline std::string TestSamples16(const std::vector<int16_t>& inSamples, bool inBigEndian)
{
    std::string bytes;
    for (int16_t s : inSamples)
        bytes += inBigEndian ? TestBE16(static_cast<uint16_t>(s)) : TestLE16(static_cast<uint16_t>(s));
    return bytes;
}

struct TestSoundRefDeleter {
    void operator()(uint8_t* inRef) const { ST_SoundRef_Dispose(inRef); }
};
using TestSoundRefPtr = std::unique_ptr<uint8_t, TestSoundRefDeleter>;

// A sound ref holding exactly these codes at a whole rate.
inline TestSoundRefPtr TestMakeSoundRef(const std::vector<uint8_t>& inCodes, uint32_t inRateHz)
{
    const uint32_t words = static_cast<uint32_t>((inCodes.size() + 3) / 4);
    ST_SoundRef ref = static_cast<ST_SoundRef>(MemoryAllocate(kST_SoundRef_Offset_Codes + words * 2));
    std::memset(ref, 0, kST_SoundRef_Offset_Codes + words * 2);
    ST_SoundRef_WriteHeader(ref, ST_SoundRefHeader{static_cast<uint32_t>(inCodes.size()), UInt32_To_UFix32(inRateHz)});
    uint16_t* codes = reinterpret_cast<uint16_t*>(ref + kST_SoundRef_Offset_Codes);
    for (size_t k = 0; k < inCodes.size(); ++k)
        codes[k / 4] = static_cast<uint16_t>(codes[k / 4] | (inCodes[k] << ((3 - k % 4) * 4)));
    return TestSoundRefPtr(ref);
}

// Converts a sound image; the ref (or null) and the error.
inline int16_t TestLoadImage(std::string inImage, TestSoundRefPtr& outRef)
{
    ST_Handle handle = IndirectAllocate(static_cast<uint32_t>(inImage.size()));
    std::memcpy(IndirectGetData(handle), inImage.data(), inImage.size());
    ST_SoundRef ref = nullptr;
    const int16_t error = ST_LoadIndirect(handle, &ref);
    IndirectDeallocate(handle);
    outRef.reset(ref);
    return error;
}

// The mixer opened on the virtual device at 44,100 Hz, for eight voices.
class TestMixerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        Kit_Audio_UseDevice(Kit_AudioDevice::kVirtual);
        ASSERT_EQ(ST_Open(kST_MaxVoices, UInt32_To_UFix32(44100)), kST_Err_None);
    }
    void TearDown() override
    {
        ST_Close();
        Kit_Audio_UseDevice(Kit_AudioDevice::kAutomatic);
    }

    static uint32_t Play(const TestSoundRefPtr& inRef, uint16_t inPriority = 50, uint16_t inLeft = 128,
                         uint16_t inRight = 128, uint32_t inPitch = kST_Fixed_One, uint32_t inCookie = 0,
                         ST_Callback inCallback = nullptr)
    {
        const ST_PlayParams params{inRef.get(), inCookie, inPitch, inCallback, 0, inPriority, inLeft, inRight};
        return ST_PlaySoundParam(&params);
    }

    // The next block of the mixer's output, frame by frame: left, right, left, right...
    static std::vector<int16_t> Mix(int inFrames)
    {
        std::vector<int16_t> out(static_cast<size_t>(inFrames) * 2);
        _ST_MixerDispatch(out.data(), inFrames);
        return out;
    }

    static std::vector<int16_t> Left(const std::vector<int16_t>& inFrames)
    {
        std::vector<int16_t> left;
        for (size_t i = 0; i < inFrames.size(); i += 2)
            left.push_back(inFrames[i]);
        return left;
    }

    static std::vector<uint32_t> Cookies()
    {
        std::vector<uint32_t> cookies;
        ST_Voice voice;
        for (int i = 0; _ST_CopyVoice(i, &voice); ++i)
            cookies.push_back(voice.cookie);
        return cookies;
    }
};
