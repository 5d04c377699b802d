// The mixer: its ADPCM step, exact output at several sound rates, voices across blocks,
// saturation in table order, voice placement and cookies, callbacks.
#include "SoundTestSupport.h"

#include "ST_ADPCM.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Codes 7, 7, 0 from the start state decode to 13, 43, 47 with the mixer's rounding.
const std::vector<uint8_t> kRisingCodes = {7, 7, 0};
}  // namespace

// ST_ADPCM_MixerStep returns the new predictor and also updates the predictor and index it is
// passed. Each case checks the return value and both updated values.
TEST(MixerStep, NextStateFromCodeIndexAndPredictor)
{
    struct Case {
        uint32_t code;
        int32_t index, predicted;
        int32_t nextIndex, nextPredicted;
    };
    const Case cases[] = {
        {7, 0, 0, 8, 13},              // (120 x 7) >> 6; the reference decoder would give 11
        {15, 0, 0, 8, -13},            // the sign bit
        {4, 10, 0, 12, 21},            // (72 x 19) >> 6
        {0, 0, 100, 0, 100},           // index clamped at 0; (8 x 7) >> 6 adds nothing
        {7, 88, 32000, 88, 32767},     // index and value clamped at the top
        {15, 88, -32000, 88, -32768},  // value clamped at the bottom
    };
    for (const Case& c : cases) {
        // Copies, because the step changes its arguments in place.
        int32_t predicted = c.predicted;
        int32_t index = c.index;
        EXPECT_EQ(ST_ADPCM_MixerStep(c.code, predicted, index), c.nextPredicted) << c.code << " " << c.index;
        EXPECT_EQ(predicted, c.nextPredicted);
        EXPECT_EQ(index, c.nextIndex);
    }
}

TEST(FixedPoint, HelpersRoundAndSaturate)
{
    // These are 16.16 values. 65536 << 16 does not fit in 32 bits, so the conversion saturates at
    // 0xFFFFFFFF.
    EXPECT_EQ(UInt32_To_UFix32(44100), 44100u << 16);
    EXPECT_EQ(UInt32_To_UFix32(65536), 0xFFFFFFFFu);
    // 0x18000 is 1.5, which rounds up to 2. 0x17FFF is just under 1.5 and rounds to 1.
    EXPECT_EQ(UFix32_To_UInt32(0x00018000), 2u);  // halves round up
    EXPECT_EQ(UFix32_To_UInt32(0x00017FFF), 1u);
    EXPECT_EQ(UFix32_Divide(44100u << 16, 22050u << 16), 2u << 16);
    EXPECT_EQ(UFix32_Divide(0, 5), 0u);
    // Dividing by zero gives 0 rather than a saturated value.
    EXPECT_EQ(UFix32_Divide(5u << 16, 0), 0u);
    // 3 × 0.5 = 1.5, which is 0x18000.
    EXPECT_EQ(UFix32_Multiply(3u << 16, 0x8000), 0x00018000u);
    EXPECT_EQ(UFix32_Multiply(0xFFFFFFFF, 0xFFFFFFFF), 0xFFFFFFFFu);
}

using MixerOutput = TestMixerFixture;

// The device rate is 44100 Hz. A lower sound rate stretches each sample over several frames, and
// the trailing 0 is the first frame after the voice ends.
TEST_F(MixerOutput, OneVoiceAtSeveralRatesGivesExactFrames)
{
    struct Case {
        uint32_t rate;
        std::vector<int16_t> left;
    };
    const Case cases[] = {
        {44100, {13, 43, 47, 0}},
        // Two frames a sample, the first halfway from the previous value.
        {22050, {6, 13, 28, 43, 45, 47, 0}},
        {11025, {3, 6, 9, 13, 20, 28, 35, 43, 44, 45, 46, 47, 0}},
        // 3:1: steps of 256 / 3 = 85 never quite reach the new value.
        {14700, {4, 8, 12, 22, 32, 42, 44, 45, 46, 0}},
    };
    for (const Case& c : cases) {
        TestSoundRefPtr sound = TestMakeSoundRef(kRisingCodes, c.rate);
        // Priority 50, left volume 128, right volume 64.
        ASSERT_NE(Play(sound, 50, 128, 64), 0u);
        const std::vector<int16_t> frames = Mix(static_cast<int>(c.left.size()));
        EXPECT_EQ(Left(frames), c.left) << c.rate;
        EXPECT_EQ(ST_IsSoundPlaying(0), 0) << "the voice ends within the block";
        if (c.rate == 44100) {
            // Half of 13 and half of 43 truncate to 6 and 21.
            EXPECT_EQ(frames[1], 6);  // right at half volume
            EXPECT_EQ(frames[3], 21);
        }
    }
}

TEST_F(MixerOutput, VoiceGoesOnInTheNextBlockFromTheLastWholeSample)
{
    TestSoundRefPtr sound = TestMakeSoundRef(kRisingCodes, 22050);
    const uint32_t cookie = Play(sound);
    // The block fills in the middle of the second sample, whose code is spent: the next block
    // starts the third sample from the first one's value.
    EXPECT_EQ(Left(Mix(3)), (std::vector<int16_t>{6, 13, 28}));
    // The voice lives through the first block and ends within the second.
    EXPECT_EQ(ST_IsSoundPlaying(cookie), 1);
    EXPECT_EQ(Left(Mix(3)), (std::vector<int16_t>{30, 47, 0}));
    EXPECT_EQ(ST_IsSoundPlaying(cookie), 0);
}

TEST_F(MixerOutput, PitchStretchesAndZeroPitchEndsSilently)
{
    TestSoundRefPtr sound = TestMakeSoundRef(kRisingCodes, 44100);
    // A pitch of twice one plays a 44100 Hz sound like a 22050 Hz one, so this is the same output
    // as the 22050 case above.
    Play(sound, 50, 128, 128, 2 * kST_Fixed_One);
    EXPECT_EQ(Left(Mix(7)), (std::vector<int16_t>{6, 13, 28, 43, 45, 47, 0}));

    // A pitch of 0 produces only silence, and the voice is gone after one block.
    const uint32_t cookie = Play(sound, 50, 128, 128, 0);
    EXPECT_EQ(Left(Mix(4)), (std::vector<int16_t>{0, 0, 0, 0}));
    EXPECT_EQ(ST_IsSoundPlaying(cookie), 0);
}

TEST_F(MixerOutput, EightVoicesSaturateOneAfterAnotherInTableOrder)
{
    // Ten codes 7 climb to 11,672 at the ninth sample; codes 15 mirror them below zero.
    TestSoundRefPtr up = TestMakeSoundRef(std::vector<uint8_t>(10, 7), 44100);
    TestSoundRefPtr down = TestMakeSoundRef(std::vector<uint8_t>(10, 15), 44100);
    for (int i = 0; i < 7; ++i)
        Play(up, 50);
    // Priority 10 against 50 puts this voice after the seven rising ones. It is added last, after
    // the sum has already saturated.
    Play(down, 10);  // lower priority: placed last
    const std::vector<int16_t> left = Left(Mix(9));
    // On the first sample, seven voices give +13 each and the last gives -13: 91 - 13 = 78.
    EXPECT_EQ(left[0], 7 * 13 - 13);
    // 7 x 11,672 stops at 32,767 before the last voice takes its 11,672 off.
    EXPECT_EQ(left[8], 32767 - 11672);
}

TEST_F(MixerOutput, OnlyVoicesWithinTheLimitAreMixed)
{
    ST_Close();
    // The mixer is reopened with only two voices mixed at a time.
    ASSERT_EQ(ST_Open(2, UInt32_To_UFix32(44100)), kST_Err_None);
    TestSoundRefPtr sound = TestMakeSoundRef(kRisingCodes, 44100);
    for (int i = 0; i < 3; ++i)
        Play(sound);
    // Only two of the three voices are mixed: 2 × 13 = 26.
    EXPECT_EQ(Left(Mix(1)), (std::vector<int16_t>{26}));
    ST_Voice waiting;
    ASSERT_TRUE(_ST_CopyVoice(2, &waiting));
    EXPECT_EQ(waiting.position, 0u) << "a voice beyond the limit waits where it is";
}

using VoiceTable = TestMixerFixture;

TEST_F(VoiceTable, PlacementPriorityAndCookies)
{
    struct PlayRequest {
        uint16_t priority, left, right;
        uint32_t cookie;
    };
    struct Case {
        const char* name;
        std::vector<PlayRequest> plays;
        // Automatic cookies are handed out in play order as 1, 3, 5 and so on, so the table lists
        // which play sits in which place.
        std::vector<uint32_t> table;  // cookies in table order afterwards
        uint32_t lastResult;
    };
    // Eight equal requests, enough to fill the table at the sizes these cases open with.
    const std::vector<PlayRequest> full(8, PlayRequest{50, 64, 64, 0});
    auto with = [&full](PlayRequest inLast) {
        std::vector<PlayRequest> plays = full;
        plays.push_back(inLast);
        return plays;
    };
    const Case cases[] = {
        {"automatic cookies are odd; equal voices go in front", full, {15, 13, 11, 9, 7, 5, 3, 1}, 15},
        {"a given cookie is used unchanged", {{50, 64, 64, 0}, {50, 64, 64, 1000}}, {1000, 1}, 1000},
        {"a ninth of lower priority is not played", with({40, 64, 64, 0}), {15, 13, 11, 9, 7, 5, 3, 1}, 0},
        {"a ninth of equal standing pushes the last voice off",
         with({50, 64, 64, 0}),
         {17, 15, 13, 11, 9, 7, 5, 3},
         17},
        {"neither priority nor volume alone is enough",
         {{50, 50, 50, 0}, {40, 100, 100, 0}, {45, 75, 75, 0}},
         {1, 3, 5},
         5},
        {"priority 0 counts as 1 and volumes stop at 128",
         {{1, 128, 128, 0}, {0, 500, 500, 0}},
         {3, 1},
         3},
    };
    TestSoundRefPtr sound = TestMakeSoundRef(kRisingCodes, 44100);
    for (const Case& c : cases) {
        // Reopening for each case clears the table and starts the automatic cookies again from 1.
        ST_Close();
        ASSERT_EQ(ST_Open(kST_MaxVoices, UInt32_To_UFix32(44100)), kST_Err_None);
        uint32_t result = 0;
        for (const PlayRequest& p : c.plays)
            result = Play(sound, p.priority, p.left, p.right, kST_Fixed_One, p.cookie);
        EXPECT_EQ(Cookies(), c.table) << c.name;
        EXPECT_EQ(result, c.lastResult) << c.name;
    }
}

TEST_F(VoiceTable, QueriesAndHaltsMatchCookieOrSoundRef)
{
    TestSoundRefPtr a = TestMakeSoundRef(kRisingCodes, 44100);
    TestSoundRefPtr b = TestMakeSoundRef(kRisingCodes, 44100);
    const uint32_t first = Play(a);
    Play(a);
    Play(b);
    EXPECT_EQ(ST_IsSoundPlaying(first), 1);
    // A cookie matches one voice, a sound reference matches every voice playing it, and 0 matches
    // all voices.
    EXPECT_EQ(ST_IsSoundPlaying(reinterpret_cast<uintptr_t>(a.get())), 2);
    EXPECT_EQ(ST_IsSoundPlaying(0), 3);
    // Halting by sound reference stops both voices of a and leaves b's voice playing.
    ST_HaltSound(reinterpret_cast<uintptr_t>(a.get()));
    EXPECT_EQ(ST_IsSoundPlaying(0), 1);
    EXPECT_EQ(ST_IsSoundPlaying(first), 0);
}

namespace {
std::vector<std::pair<int16_t, uint32_t>> sNotices;
// Records each callback's code and cookie so the test can compare the whole sequence.
void RecordNotice(int16_t inCode, uint32_t inCookie, ST_PlayParams*) { sNotices.emplace_back(inCode, inCookie); }
}  // namespace

TEST_F(VoiceTable, CallbacksAfterEachPassAtTheEndAndOnHalt)
{
    sNotices.clear();
    TestSoundRefPtr sound = TestMakeSoundRef(kRisingCodes, 44100);
    const uint32_t cookie = Play(sound, 50, 128, 128, kST_Fixed_One, 0, RecordNotice);
    // The sound has three samples at the device rate. The first two-frame block mixes two of them;
    // the second block mixes the last one and then reports that the voice finished.
    Mix(2);
    Mix(2);
    using Notice = std::pair<int16_t, uint32_t>;
    EXPECT_EQ(sNotices, (std::vector<Notice>{{kST_Callback_Mixed, cookie},
                                             {kST_Callback_Mixed, cookie},
                                             {kST_Callback_Finished, cookie}}));

    sNotices.clear();
    Play(sound, 50, 128, 128, kST_Fixed_One, 0, RecordNotice);
    Play(sound, 50, 128, 128, kST_Fixed_One, 0, RecordNotice);
    ST_HaltSound(0);
    // Halting everything notifies each voice once, and these notices carry cookie 0, not the
    // voices' odd automatic cookies.
    EXPECT_EQ(sNotices, (std::vector<Notice>{{kST_Callback_Halted, 0}, {kST_Callback_Halted, 0}}));
    EXPECT_EQ(ST_IsSoundPlaying(0), 0);
}

TEST(MixerOpen, NeedsADeviceAndTheDeviceRate)
{
    Kit_Audio_UseDevice(Kit_AudioDevice::kNone);
    EXPECT_EQ(ST_Open(8, UInt32_To_UFix32(44100)), kST_Err_NoDevice);
    EXPECT_FALSE(ST_IsOpen());

    Kit_Audio_UseDevice(Kit_AudioDevice::kVirtual);
    // The virtual device at 22050 Hz is refused, and the device is not left open.
    EXPECT_EQ(ST_Open(8, UInt32_To_UFix32(22050)), kST_Err_Device);
    EXPECT_FALSE(Kit_Audio_IsOpen());
    // A rate of 0 is accepted.
    EXPECT_EQ(ST_Open(12, 0), kST_Err_None);
    EXPECT_EQ(ST_Open(12, 0), kST_Err_None) << "a second open changes nothing";
    EXPECT_EQ(ST_GetSysVolume(), 10000);
    ST_SetVolume(5000);
    EXPECT_EQ(Kit_Audio_GetEffectsVolume(), -5000) << "hundredths of a decibel: -50 dB";
    ST_Close();
    EXPECT_EQ(Kit_Audio_GetEffectsVolume(), 0) << "closing restores the volume found at open";
    EXPECT_FALSE(Kit_Audio_IsOpen());
    // A second close is allowed.
    ST_Close();
    Kit_Audio_UseDevice(Kit_AudioDevice::kAutomatic);
}
