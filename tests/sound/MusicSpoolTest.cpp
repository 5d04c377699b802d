// The music spooler: the packet-pair decoder, header recognition, refusals, and streaming
// into the virtual device's music buffer with scripted play positions.
#include "SoundTestSupport.h"

#include "Kit_Input.h"
#include "SSP_Spool.h"
#include "TestEngine.h"
#include "U_Mem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {
// Packet pair n: left and right headers that differ per pair, and codes that differ per byte.
std::string PacketPair(int n)
{
    // Each channel packet is a two-byte big-endian header followed by 32 code bytes. The header's
    // low seven bits get (n + channel) % 89, which keeps them within 0..88, and the upper bits
    // vary with n and channel. For example, n = 0 and channel 1 gives (1000 << 7) | 1.
    std::string pair;
    for (int channel = 0; channel < 2; ++channel) {
        pair += TestBE16(static_cast<uint32_t>(((n * 37 + channel * 1000) << 7) | ((n + channel) % 89)));
        // Code bytes step by 3 along the packet and shift with n and channel. For example, n = 1,
        // channel 0, i = 2 gives 13.
        for (int i = 0; i < 32; ++i)
            pair += static_cast<char>((n * 7 + i * 3 + channel) & 0xFF);
    }
    return pair;
}

// Pairs 0 to inNumPairs - 1 are joined with no padding, so Packets(2) is twice the pair size and
// Packets(0) is empty.
std::string Packets(int inNumPairs)
{
    std::string packets;
    for (int n = 0; n < inNumPairs; ++n)
        packets += PacketPair(n);
    return packets;
}

// The default rate of 44,100 is what the spooler test expects the device to report.
std::string StereoIma4(int inNumPairs, uint32_t inRate = 44100, const char* inType = "ima4")
{
    return TestForm("AIFC", TestComm(2, 16, inRate, inType) + TestSsnd(Packets(inNumPairs)));
}

// What the piece decodes to, packet pair by packet pair.
std::vector<uint8_t> Decoded(int inNumPairs)
{
    // Decoded is the reference the spooler's output is compared with. Each pair goes through the
    // same ZADPCMDecodeBlock, and its int16 samples are appended as raw bytes in host order. Each
    // pair adds kSSP_FramesPerPacket * 2 samples.
    std::vector<uint8_t> out;
    for (int n = 0; n < inNumPairs; ++n) {
        const std::string pair = PacketPair(n);
        int16_t frames[kSSP_FramesPerPacket * 2];
        // Left samples land at even indices and right samples at odd ones, as the decoder test
        // checks.
        ZADPCMDecodeBlock(reinterpret_cast<const uint8_t*>(pair.data()), frames);
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(frames);
        out.insert(out.end(), bytes, bytes + sizeof(frames));
    }
    return out;
}

// The EXPECT is non-fatal, so a failed copy still returns a zero-filled block and the comparison
// that follows reports the mismatch.
std::vector<uint8_t> RingBlock(int inBlock)
{
    std::vector<uint8_t> block(kSSP_BlockSize);
    EXPECT_TRUE(SSP_CopyRingBlock(inBlock, block.data()));
    return block;
}

// Block k of the virtual device's music buffer starts at byte k * kSSP_BlockSize.
std::vector<uint8_t> BufferBlock(int inBlock)
{
    std::vector<uint8_t> block(kSSP_BlockSize);
    EXPECT_TRUE(Kit_Audio_Virtual_ReadMusicBuffer(inBlock * kSSP_BlockSize, block.data(), kSSP_BlockSize));
    return block;
}

// There is no bounds check, so start plus length must stay within inBytes.
std::vector<uint8_t> Slice(const std::vector<uint8_t>& inBytes, size_t inStart, size_t inLength)
{
    return std::vector<uint8_t>(inBytes.begin() + static_cast<std::ptrdiff_t>(inStart),
                                inBytes.begin() + static_cast<std::ptrdiff_t>(inStart + inLength));
}
}  // namespace

TEST(MusicDecoder, PacketPairWithMaskedHeaders)
{
    // Left: header 0x12FF gives the value 0x1280 and index 127, taken as 88; codes 0.
    // Right: header 0x8005 gives -32768 and index 5; codes 7 then 0 (low nibble first).
    std::string pair = "\x12\xFF" + std::string(32, '\0') + "\x80\x05" + std::string(32, '\x07');
    // Slots 128 and 129 are sentinels: the decoder must write exactly 128 interleaved samples.
    int16_t frames[kSSP_FramesPerPacket * 2 + 2];
    frames[128] = frames[129] = 0x5555;
    ZADPCMDecodeBlock(reinterpret_cast<const uint8_t*>(pair.data()), frames);
    // The first sample of each channel is its header with the low seven index bits cleared: 0x12FF
    // becomes 0x1280.
    EXPECT_EQ(frames[0], 0x1280);
    EXPECT_EQ(frames[1], -32768);
    EXPECT_EQ(frames[2], 0x1280 + (32767 >> 3));  // step 32,767, code 0
    // Code 0 lowers the left index by one, from 88 to 87, and the second step uses that index's
    // step size.
    EXPECT_EQ(frames[4], 0x1280 + (32767 >> 3) + (29794 >> 3));
    EXPECT_EQ(frames[3], -32768 + 1 + 12 + 6 + 3);  // step 12, code 7: 12/8 + 12 + 6 + 3
    // The base is frames[3]: -32768 + 22 = -32746. Code 7 raised the right index by 8, from 5 to
    // 13.
    EXPECT_EQ(frames[5], -32746 + (25 >> 3));       // index 13: step 25, code 0
    EXPECT_EQ(frames[128], 0x5555) << "64 frames, no more";
}

TEST(MusicHeader, RecognisesFormsAndLengths)
{
    struct Case {
        const char* name;
        std::string header;
        int32_t format;    // -1: not recognised
        int64_t length;
    };
    // One channel of 100 MAC3 bytes is expected to give an output length of 300.
    const std::string aifcMac3 = TestForm("AIFC", TestComm(1, 8, 22050, "MAC3") + TestSsnd(std::string(100, '\0')));
    // IMA4 output length is 256 bytes per stereo pair, so 10 pairs give 2,560. Mono IMA4 with
    // Packets(2) holds four packets of 64 frames, which gives 512. A-law doubles its 40 bytes to
    // 80.
    const Case cases[] = {
        {"stereo IMA4: 10 pairs make 2,560 bytes", StereoIma4(10), kSSP_Format_IMA4 | kSSP_Format_Stereo, 2560},
        {"IMA4 named backwards", StereoIma4(10, 44100, "4ami"), kSSP_Format_IMA4 | kSSP_Format_Stereo, 2560},
        {"mono IMA4", TestForm("AIFC", TestComm(1, 16, 22050, "ima4") + TestSsnd(Packets(2))), kSSP_Format_IMA4, 512},
        {"AIFC MAC3", aifcMac3, kSSP_Format_MACE3, 300},
        {"AIFC NONE", TestForm("AIFC", TestComm(2, 16, 22050, "NONE") + TestSsnd(Packets(1))), -1, 0},
        {"AIFF 16-bit", TestForm("AIFF", TestComm(2, 16, 22050) + TestSsnd(std::string(40, '\0'))),
         kSSP_Format_PCM16Big | kSSP_Format_Stereo, 40},
        {"AIFF 8-bit", TestForm("AIFF", TestComm(1, 8, 22050) + TestSsnd(std::string(40, '\0'))), kSSP_Format_PCM8Signed, 40},
        {"WAVE 16-bit", TestWave(TestFmt(1, 2, 22050, 16) + TestChunk("data", std::string(40, '\0'), false)),
         kSSP_Format_PCM16Little | kSSP_Format_Stereo, 40},
        {"WAVE A-law", TestWave(TestFmt(6, 1, 8000, 8) + TestChunk("data", std::string(40, '\0'), false)),
         kSSP_Format_ALaw, 80},
        {"WAVE A-law of 16 bits", TestWave(TestFmt(6, 1, 8000, 16) + TestChunk("data", std::string(40, '\0'), false)), -1, 0},
        {"no SSND", TestForm("AIFC", TestComm(2, 16, 22050, "ima4")), -1, 0},
        {"COMM cut off", TestForm("AIFC", TestComm(2, 16, 22050, "ima4")).substr(0, 30), -1, 0},
        {"neither", std::string(64, 'x'), -1, 0},
    };
    for (const Case& c : cases) {
        SSP_SoundDescription description;
        // The whole header string is passed, so the cut-off case gives the parser only 30 bytes.
        const int16_t result = SSP_Priv_ParseSoundHeader(&description, reinterpret_cast<const uint8_t*>(c.header.data()),
                                                         static_cast<int32_t>(c.header.size()));
        // For a refusal only a nonzero result is checked; the description is left unread.
        if (c.format < 0) {
            EXPECT_NE(result, 0) << c.name;
            continue;
        }
        // ASSERT stops the whole test at the first recognised case that fails to parse, since the
        // description would then be meaningless.
        ASSERT_EQ(result, 0) << c.name;
        EXPECT_EQ(description.formatCode, c.format) << c.name;
        EXPECT_EQ(description.outputLength, c.length) << c.name;
    }
}

TEST(MusicVolume, KitTableAndMusicVolumeIndex)
{
    // SSP_DirectSoundVolume maps an index from 0 to 255 onto a gain, from -10,000 at index 0 up to
    // 0 at 255.
    EXPECT_EQ(SSP_DirectSoundVolume(0), -10000);
    EXPECT_EQ(SSP_DirectSoundVolume(1), -8000);
    EXPECT_EQ(SSP_DirectSoundVolume(2), -7000);
    EXPECT_EQ(SSP_DirectSoundVolume(3), -6415);
    EXPECT_EQ(SSP_DirectSoundVolume(255), 0);
    struct Case {
        uint16_t volume;
        int32_t index;
        bool enabled;
    };
    // 100 % and 80 % give 128 and 102: both index 255; 50 % gives 64: index 163.
    const Case cases[] = {{128, 255, true}, {102, 255, true}, {64, 163, true}, {0, 0, false}, {300, 255, true}};
    for (const Case& c : cases) {
        SSP_SetMusicVolume(c.volume);
        EXPECT_EQ(SSP_GetStatus().volumeIndex, c.index) << c.volume;
        EXPECT_EQ(SSP_GetStatus().musicEnabled, c.enabled) << c.volume;
    }
}

// A spooler on the virtual device, with the memory counters running.
class MusicSpool : public TestEngineFixture {
protected:
    // The virtual device is chosen before SSP_Open, so the spooler's output is the buffer that the
    // tests read and whose play position they script.
    void SetUp() override
    {
        StartEngine();
        Kit_Audio_UseDevice(Kit_AudioDevice::kVirtual);
        SSP_Open();
    }
    void TearDown() override
    {
        // Teardown runs in reverse, and the automatic device is restored so later tests don't
        // inherit the virtual one.
        SSP_Close();
        Kit_Audio_UseDevice(Kit_AudioDevice::kAutomatic);
        StopEngine();
    }

    // The tag is copied into a U_Mem block so the memory counters track it. The block is handed to
    // SSP_LoadMusicPtr, and the tests expect it freed after an unload or a refusal. The result is
    // 0 on success or an SSP error code.
    static int16_t Load(const std::string& inTag, bool inLoop = true, bool inPaused = false)
    {
        void* block = U_Mem_Ptr_New(static_cast<int32_t>(inTag.size()), false);
        std::memcpy(block, inTag.data(), inTag.size());
        return SSP_LoadMusicPtr(block, 0, static_cast<int32_t>(inTag.size()), 1, nullptr, inLoop, inPaused);
    }

    // Only pointer allocations are compared, so the check holds when every counted pointer has
    // been freed.
    static bool AllFreed()
    {
        const U_Mem_Counters counters = U_Mem_GetCounters();
        return counters.pointersAllocated == counters.pointersDeallocated;
    }
};

TEST_F(MusicSpool, StartsAfterSixteenBlocksAndRefillsBehindThePlayPosition)
{
    // A block holds 16 pairs, so 640 pairs give 40 blocks. At 256 decoded bytes a pair,
    // kSSP_BlockSize is 4,096 bytes.
    const int kPairs = 40 * 16;  // 40 blocks of music
    ASSERT_EQ(Load(StereoIma4(kPairs)), 0);
    const std::vector<uint8_t> music = Decoded(kPairs);
    // Loading only queues the piece; the device music appears on the first pump.
    EXPECT_FALSE(Kit_Audio_Music_Exists()) << "nothing happens before the pump runs";

    // The first pump decodes 16 blocks, copies them to the device buffer and starts playback.
    SSP_Idle();
    SSP_Status status = SSP_GetStatus();
    EXPECT_EQ(status.writeBlock, 16) << "at most 16 blocks a call";
    EXPECT_FALSE(status.startPending);
    EXPECT_EQ(status.copiedBlock, 16);
    EXPECT_TRUE(Kit_Audio_Music_IsPlaying());
    EXPECT_EQ(Kit_Audio_Music_GetFrequency(), 44100);
    EXPECT_EQ(BufferBlock(0), Slice(music, 0, kSSP_BlockSize));
    EXPECT_EQ(BufferBlock(15), Slice(music, 15 * kSSP_BlockSize, kSSP_BlockSize));
    // Block 16 has not been decoded yet, so it still reads as zeros.
    EXPECT_EQ(BufferBlock(16), std::vector<uint8_t>(kSSP_BlockSize, 0));

    // Play position in block 0: blocks 16 to 31 may be copied, block 0 may not.
    SSP_Idle();
    status = SSP_GetStatus();
    EXPECT_EQ(status.writeBlock, 0);
    EXPECT_EQ(status.copiedBlock, 0);
    EXPECT_EQ(BufferBlock(31), Slice(music, 31 * kSSP_BlockSize, kSSP_BlockSize));

    // The piece ends after block 39 and starts again: the call that meets the end decodes one
    // block fewer.
    SSP_Idle();
    EXPECT_EQ(SSP_GetStatus().writeBlock, 15);
    EXPECT_EQ(SSP_GetStatus().copiedBlock, 0) << "the block being played is never overwritten";
    EXPECT_EQ(BufferBlock(0), Slice(music, 0, kSSP_BlockSize));

    // With the play position 100 bytes into block 5, blocks 0 to 4 may be overwritten, so copying
    // stops at 5. Those blocks now hold music blocks 32 to 36.
    Kit_Audio_Virtual_SetMusicPlayPosition(5 * kSSP_BlockSize + 100);
    SSP_Idle();
    status = SSP_GetStatus();
    EXPECT_EQ(status.writeBlock, 31);
    EXPECT_EQ(status.copiedBlock, 5);
    EXPECT_EQ(BufferBlock(0), Slice(music, 32 * kSSP_BlockSize, kSSP_BlockSize));
    EXPECT_EQ(BufferBlock(4), Slice(music, 36 * kSSP_BlockSize, kSSP_BlockSize));
}

TEST_F(MusicSpool, LoopsWithoutAGap)
{
    // 5 pairs give 1,280 bytes, and 4,096 / 1,280 = 3.2, so every block boundary falls mid-piece.
    const int kPairs = 5;  // 1,280 bytes: the loop lands inside a block
    ASSERT_EQ(Load(StereoIma4(kPairs)), 0);
    SSP_Idle();
    const std::vector<uint8_t> piece = Decoded(kPairs);
    std::vector<uint8_t> looped;
    // The piece is repeated until the copy covers two blocks, which is what seamless looping
    // should have put in ring blocks 0 and 1.
    while (looped.size() < 2 * kSSP_BlockSize)
        looped.insert(looped.end(), piece.begin(), piece.end());
    EXPECT_EQ(RingBlock(0), Slice(looped, 0, kSSP_BlockSize));
    EXPECT_EQ(RingBlock(1), Slice(looped, kSSP_BlockSize, kSSP_BlockSize));

    // Every return to the start costs a turn of the call: the buffer waits for 16 blocks.
    EXPECT_FALSE(Kit_Audio_Music_IsPlaying());
    // The count starts at 1 for the pump already run. The loop is capped at 20 so a stalled
    // spooler fails instead of hanging.
    int calls = 1;
    while (!Kit_Audio_Music_IsPlaying() && calls < 20) {
        EXPECT_LT(SSP_GetStatus().writeBlock, 16);
        SSP_Idle();
        ++calls;
    }
    EXPECT_GE(SSP_GetStatus().writeBlock, 16);
    // More than two calls shows that a short piece cannot fill the 16 start blocks in one or two
    // pumps.
    EXPECT_GT(calls, 2);
}

TEST_F(MusicSpool, APieceThatDoesNotLoopEndsInSilence)
{
    // With looping off, one pump reaches the end. The spooler returns to idle, active becomes -1,
    // and the rest of the block is zero.
    ASSERT_EQ(Load(StereoIma4(10), false), 0);
    SSP_Idle();
    const SSP_Status status = SSP_GetStatus();
    EXPECT_EQ(status.state, kSSP_State_Idle);
    EXPECT_EQ(status.active, -1);
    const std::vector<uint8_t> block = RingBlock(0);
    EXPECT_EQ(Slice(block, 0, 2560), Decoded(10));
    EXPECT_EQ(Slice(block, 2560, kSSP_BlockSize - 2560), std::vector<uint8_t>(kSSP_BlockSize - 2560, 0));
}

TEST_F(MusicSpool, OnlyPacketsTheTagReallyHoldsArePlayed)
{
    // The SSND chunk claims 40 pairs, the tag holds 3 and a half.
    std::string tag = StereoIma4(40);
    // 36 pairs plus one 34-byte packet are removed, leaving 3 pairs and one half-pair. Only the 3
    // whole pairs are decoded and looped.
    tag.resize(tag.size() - 36 * kSSP_PacketPairSize - 34);
    ASSERT_EQ(Load(tag), 0);
    SSP_Idle();
    const std::vector<uint8_t> piece = Decoded(3);
    std::vector<uint8_t> looped;
    while (looped.size() < kSSP_BlockSize)
        looped.insert(looped.end(), piece.begin(), piece.end());
    EXPECT_EQ(RingBlock(0), Slice(looped, 0, kSSP_BlockSize));
}

TEST_F(MusicSpool, PauseHoldsTheStreamAndANewPieceClearsIt)
{
    ASSERT_EQ(Load(StereoIma4(320)), 0);
    // Pausing before the first pump keeps the device from starting even though 16 blocks are
    // ready.
    SSP_PauseMusic();
    SSP_Idle();
    EXPECT_FALSE(Kit_Audio_Music_IsPlaying()) << "a paused piece does not start";
    // Unpausing starts the device at once, with no pump needed.
    SSP_UnpauseMusic();
    EXPECT_TRUE(Kit_Audio_Music_IsPlaying());
    SSP_PauseMusic();
    EXPECT_FALSE(Kit_Audio_Music_IsPlaying());
    EXPECT_TRUE(SSP_GetStatus().paused);

    // A new load clears the pause, so the next pump starts playback.
    ASSERT_EQ(Load(StereoIma4(320)), 0);
    EXPECT_FALSE(SSP_GetStatus().paused);
    SSP_Idle();
    EXPECT_TRUE(Kit_Audio_Music_IsPlaying());
}

TEST_F(MusicSpool, PiecesThatCannotPlayAreRefusedOrDroppedAndFreed)
{
    struct Case {
        const char* name;
        std::string tag;
        int16_t result;
        bool loaded;
    };
    const Case cases[] = {
        {"not a sound", std::string(100, 'x'), kSSP_Err_NotRecognised, false},
        {"recognised but not IMA4", TestWave(TestFmt(1, 2, 22050, 16) + TestChunk("data", std::string(400, '\0'), false)),
         kSSP_Err_CannotPlay, false},
        {"one channel of IMA4", TestForm("AIFC", TestComm(1, 16, 22050, "ima4") + TestSsnd(Packets(4))),
         kSSP_Err_CannotPlay, false},
        {"a good piece", StereoIma4(20), 0, true},
    };
    // Each case is unloaded and checked for leaks, including refused tags whose block was never
    // kept.
    for (const Case& c : cases) {
        EXPECT_EQ(Load(c.tag), c.result) << c.name;
        EXPECT_EQ(SSP_IsMusicLoaded(), c.loaded) << c.name;
        SSP_UnloadMusic();
        EXPECT_TRUE(AllFreed()) << c.name;
    }

    // Music turned off: the piece is taken, not streamed, and freed at once.
    SSP_SetMusicVolume(0);
    EXPECT_EQ(Load(StereoIma4(20)), 0);
    EXPECT_TRUE(SSP_IsMusicLoaded());
    EXPECT_TRUE(AllFreed());
    SSP_Idle();
    EXPECT_FALSE(Kit_Audio_Music_Exists());
}

TEST_F(MusicSpool, KeyboardPollingRunsThePumpWhileMusicIsLoaded)
{
    ASSERT_EQ(Load(StereoIma4(320)), 0);
    // While music is loaded, keyboard polling pumps once: writeBlock reaches 16, just as after one
    // SSP_Idle.
    Kit_KeyboardKbhit();
    EXPECT_EQ(SSP_GetStatus().writeBlock, 16);
    SSP_UnloadMusic();
    Kit_KeyboardKbhit();
    EXPECT_EQ(SSP_GetStatus().state, kSSP_State_Idle);
}

TEST_F(MusicSpool, ARateTheBufferCannotTakeFailsQuietly)
{
    // A rate of 0 is accepted at load time. The first pump then fails without creating device
    // music, and later pumps leave the state at Failed.
    ASSERT_EQ(Load(StereoIma4(320, 0)), 0);
    SSP_Idle();
    EXPECT_EQ(SSP_GetStatus().state, kSSP_State_Failed);
    EXPECT_FALSE(Kit_Audio_Music_Exists());
    SSP_Idle();
    EXPECT_EQ(SSP_GetStatus().state, kSSP_State_Failed);
}

TEST_F(MusicSpool, PumpThreadMainThreadAndDeviceShareTheSpool)
{
    // The music thread pumps, the device renders, and the main thread loads, pauses, polls the
    // keyboard and changes the volume, all at once; the lock keeps them apart. Each thread
    // leaves a moment between its turns, as the real ones do: a loop that takes a lock back at
    // once can starve the others on an unfair lock (and does under the thread sanitizer).
    std::atomic<bool> stop{false};
    std::thread pump([&stop] {
        while (!stop) {
            SSP_Idle();
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    std::thread device([&stop] {
        int16_t frames[2 * 512];
        while (!stop) {
            Kit_Audio_Virtual_Render(frames, 512);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    });
    // Piece lengths run from 40 to 79 pairs, and volumes run from 0 (music off) to 234 (above
    // 128). Every third round unloads, so loads also land on an empty spooler.
    for (int round = 0; round < 40; ++round) {
        ASSERT_EQ(Load(StereoIma4(40 + round)), 0);
        Kit_KeyboardKbhit();
        SSP_PauseMusic();
        SSP_SetMusicVolume(static_cast<uint16_t>(round * 6));
        SSP_UnpauseMusic();
        if (round % 3 == 0)
            SSP_UnloadMusic();
    }
    // Both threads are joined before the final unload, so no pump or render can touch the spooler
    // while the leak check runs.
    stop = true;
    pump.join();
    device.join();
    SSP_UnloadMusic();
    EXPECT_TRUE(AllFreed());
}
