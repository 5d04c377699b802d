// The kit's audio device: effects and music rendered together with their gains, music
// resampled to the device rate, the counted open, and the mixer run on SDL's audio thread.
#include "SoundTestSupport.h"

#include "Kit_Audio.h"
#include "Kit_System.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {
// Used as the effects mix procedure. It fills inNumFrames interleaved stereo frames, 2 samples
// each, with 20000.
void ConstantEffects(int16_t* outFrames, int inNumFrames)
{
    for (int i = 0; i < inNumFrames * 2; ++i)
        outFrames[i] = 20000;
}

// A music buffer of stereo frames all holding one value.
void FillMusic(int16_t inValue, int inFrames)
{
    // Each stereo frame is 4 bytes, two 16-bit samples, so inFrames frames fill inFrames * 4 bytes
    // from offset 0.
    std::vector<int16_t> samples(static_cast<size_t>(inFrames) * 2, inValue);
    Kit_Audio_Music_Write(0, samples.data(), inFrames * 4);
}
}  // namespace

class AudioDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The virtual device has to be chosen before Kit_Audio_Open. TearDown puts back the
        // automatic choice for later tests.
        Kit_Audio_UseDevice(Kit_AudioDevice::kVirtual);
        ASSERT_TRUE(Kit_Audio_Open());
    }
    void TearDown() override
    {
        Kit_Audio_Close();
        Kit_Audio_UseDevice(Kit_AudioDevice::kAutomatic);
    }

    static std::vector<int16_t> Render(int inFrames)
    {
        std::vector<int16_t> out(static_cast<size_t>(inFrames) * 2);
        // Pulls inFrames mixed frames from the virtual device as interleaved left and right
        // samples.
        Kit_Audio_Virtual_Render(out.data(), inFrames);
        return out;
    }
};

TEST_F(AudioDevice, EffectsGainIsInHundredthsOfADecibel)
{
    Kit_Audio_SetMixProc(ConstantEffects);
    struct Case {
        int32_t volume;
        int16_t sample;
    };
    // -600 is -6 dB, so 20000 × 10^(-0.3) ≈ 10024. -2000 is a gain of 0.1, giving 2000. -10000
    // leaves 0.2, which rounds to 0. The +500 case stays at 20000, so a positive volume does not
    // amplify.
    const Case cases[] = {{0, 20000}, {-600, 10024}, {-2000, 2000}, {-10000, 0}, {500, 20000}};
    for (const Case& c : cases) {
        Kit_Audio_SetEffectsVolume(c.volume);
        EXPECT_NEAR(Render(4)[3], c.sample, 1) << c.volume;
    }
    Kit_Audio_SetMixProc(nullptr);
    // With no mix procedure the effects are silent.
    EXPECT_EQ(Render(4), std::vector<int16_t>(8, 0));
}

TEST_F(AudioDevice, MusicIsResampledAddedAndSaturated)
{
    Kit_Audio_SetMixProc(ConstantEffects);
    // 131072 bytes hold 32768 stereo frames, which FillMusic fills exactly. At 22050 Hz against
    // the device's 44100 Hz, each source frame spans two output frames.
    ASSERT_TRUE(Kit_Audio_Music_Create(131072, 2, 22050));
    FillMusic(16000, 32768);
    EXPECT_EQ(Render(64)[40], 20000) << "silent until played";
    Kit_Audio_Music_Play();
    const std::vector<int16_t> out = Render(4410);
    EXPECT_EQ(out[2 * 4000], 32767) << "20,000 + 16,000 saturates";
    // Half as many source frames as output frames, plus what the resampler holds back.
    const int32_t consumed = Kit_Audio_Music_GetPlayPosition() / 4;
    EXPECT_GE(consumed, 2205);
    EXPECT_LE(consumed, 2205 + 2 * 1024);

    Kit_Audio_SetMixProc(nullptr);
    Kit_Audio_Music_SetVolume(-600);
    // 16000 × 10^(-0.3) ≈ 8019, since music at -600 is -6 dB and the effects are off.
    EXPECT_NEAR(Render(256)[100], 8019, 80);  // within the resampler's ripple
    Kit_Audio_Music_Stop();
    const int32_t held = Kit_Audio_Music_GetPlayPosition();
    EXPECT_EQ(Render(256)[100], 0);
    EXPECT_EQ(Kit_Audio_Music_GetPlayPosition(), held) << "a stopped buffer keeps its place";
}

TEST_F(AudioDevice, MusicBufferWrapsAndRefusesBadShapes)
{
    // The buffer holds only 1024 frames, so rendering 5000 frames must wrap the position at least
    // once.
    ASSERT_TRUE(Kit_Audio_Music_Create(4096, 2, 44100));
    Kit_Audio_Music_Play();
    Render(5000);
    const int32_t position = Kit_Audio_Music_GetPlayPosition();
    EXPECT_GE(position, 0);
    EXPECT_LT(position, 4096);
    Kit_Audio_Music_Release();
    // Three channels, a size of 0 and a rate of 0 are all refused, and after the release no buffer
    // is left.
    EXPECT_FALSE(Kit_Audio_Music_Create(4096, 3, 44100));
    EXPECT_FALSE(Kit_Audio_Music_Create(0, 2, 44100));
    EXPECT_FALSE(Kit_Audio_Music_Create(4096, 2, 0));
    EXPECT_FALSE(Kit_Audio_Music_Exists());
    std::vector<uint8_t> bytes(8);
    EXPECT_FALSE(Kit_Audio_Virtual_ReadMusicBuffer(0, bytes.data(), 8));
}

TEST(AudioDeviceOpen, IsCountedAndAbsentWhenHeadless)
{
    Kit_SetHeadless(true);
    // The device choice is left as the earlier tests restored it.
    EXPECT_FALSE(Kit_Audio_Open()) << "headless: no device unless a test asks for one";
    Kit_Audio_UseDevice(Kit_AudioDevice::kVirtual);
    ASSERT_TRUE(Kit_Audio_Open());
    // Opens are counted: after two opens, the first close leaves the device open and the second
    // closes it.
    ASSERT_TRUE(Kit_Audio_Open());
    Kit_Audio_Close();
    EXPECT_TRUE(Kit_Audio_IsOpen());
    Kit_Audio_Close();
    EXPECT_FALSE(Kit_Audio_IsOpen());
    EXPECT_FALSE(Kit_Audio_Music_Create(4096, 2, 44100)) << "no buffer without a device";
    Kit_Audio_UseDevice(Kit_AudioDevice::kAutomatic);
}

TEST(AudioDeviceOpen, SystemDeviceMixesOnItsOwnThread)
{
    // SDL's dummy driver: it calls back in real time and makes no sound.
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Kit_SetHeadless(false);
    Kit_Audio_UseDevice(Kit_AudioDevice::kSystem);
    // Opening the mixer opens the system device. The ST_Close at the end closes it again, as the
    // check after it shows.
    ASSERT_EQ(ST_Open(kST_MaxVoices, UInt32_To_UFix32(44100)), kST_Err_None);
    TestSoundRefPtr sound = TestMakeSoundRef(std::vector<uint8_t>(2205, 3), 22050);  // 0.1 s
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < kST_MaxVoices; ++i) {
            // One play fills each voice of the table with the same sound.
            const ST_PlayParams params{sound.get(), 0, kST_Fixed_One, nullptr, 0, 50, 100, 100};
            EXPECT_NE(ST_PlaySoundParam(&params), 0u);
        }
        // Waits up to 500 × 10 ms, about 5 s, for the device thread to finish the voices. Three
        // rounds show that it keeps mixing after voices end.
        for (int wait = 0; wait < 500 && ST_IsSoundPlaying(0) > 0; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_EQ(ST_IsSoundPlaying(0), 0) << "the device's thread played every voice to its end";
    }
    ST_Close();
    EXPECT_FALSE(Kit_Audio_IsOpen());
    Kit_Audio_UseDevice(Kit_AudioDevice::kAutomatic);
    Kit_SetHeadless(true);
}
