// The music spooler: keeps one whole music tag in memory, decodes its IMA4 packets block by
// block into a ring of 32 blocks and copies finished blocks into the kit's looping music buffer
// behind its play position. The pump does all the streaming; every call runs under one lock.
#pragma once
#include "F_SoundChunks.h"

#include <cstdint>

constexpr int32_t kSSP_BlockSize = 4096;
constexpr int32_t kSSP_NumBlocks = 32;
constexpr int32_t kSSP_RingSize = kSSP_BlockSize * kSSP_NumBlocks;  // also the music buffer's size
constexpr int32_t kSSP_StartBlocks = 16;      // decoded before the buffer starts playing
constexpr int32_t kSSP_MaxBlocksPerPump = 16;
constexpr int32_t kSSP_HeaderWindow = 4096;   // the header is looked for in the first bytes

// Format codes of a piece; two channels add kSSP_Format_Stereo.
enum : int32_t {
    kSSP_Format_PCM8Unsigned = 0,
    kSSP_Format_PCM8Signed = 1,
    kSSP_Format_PCM16Little = 2,
    kSSP_Format_PCM16Big = 3,
    kSSP_Format_IMA4 = 4,
    kSSP_Format_MuLaw = 7,
    kSSP_Format_ALaw = 8,
    kSSP_Format_MACE3 = 9,
    kSSP_Format_MACE6 = 10,
    kSSP_Format_Stereo = 0x8000,
};

// Load refusals (the log shows the number).
enum : int16_t {
    kSSP_Err_NotRecognised = -7404,
    kSSP_Err_CannotPlay = -7003,
    kSSP_Err_Memory = -7004,
};

struct SSP_SoundDescription {
    int32_t dataOffset;       // of the sample data in the tag
    int64_t outputLength;     // bytes of decoded output
    int32_t formatCode;
    uint32_t sampleRate;      // Hz
    int64_t rawSize;          // bytes of sample data
    int32_t samplesPerPacket;
    int32_t blockAlign;
    bool fromAIFC;            // an AIFC "ima4" piece, whose packets the decoder reads
};

// Recognises a piece from its first inLength bytes (at most the header window); 0 when it is
// recognised.
int16_t SSP_Priv_ParseSoundHeader(SSP_SoundDescription* outDescription, const uint8_t* inData, int32_t inLength);

// Decodes one stereo IMA4 packet pair (68 bytes: left packet, then right) into 64 frames of
// 16-bit stereo.
constexpr int32_t kSSP_PacketPairSize = 2 * kF_Ima4_PacketSize;
constexpr int32_t kSSP_FramesPerPacket = kF_Ima4_SamplesPerPacket;
void ZADPCMDecodeBlock(const uint8_t* inPacketPair, int16_t* outFrames);

// The kit's 256 music volumes, in hundredths of a decibel (entry 0 is silence, 255 full).
int32_t SSP_DirectSoundVolume(int inIndex);

int16_t SSP_Open();
void SSP_Close();
// The pump's entry for the music thread: runs the pump when it has work.
void SSP_Idle();
// Takes over inData (a U_Mem block holding the whole tag) and starts streaming it while music
// is enabled. A piece that will not stream is freed at once; one that cannot be played (not
// recognised, or not two-channel IMA4) is refused with a negative code.
int16_t SSP_LoadMusicPtr(void* inData, int32_t inOffset, int32_t inLength, int32_t inSpoolSize, void* inCallback,
                         bool inLoop, bool inStartPaused);
void SSP_UnloadMusic();
bool SSP_IsMusicLoaded();
void SSP_PauseMusic();
void SSP_UnpauseMusic();
// 0 to 256; 0 turns music off for the pieces loaded afterwards.
void SSP_SetMusicVolume(uint16_t inVolume);
void SSP_FadeMusicDown(int32_t inDuration);
bool SSP_IsMusicFading();

// Diagnostics.
enum SSP_State : int32_t { kSSP_State_Idle = 0, kSSP_State_Loading = 1, kSSP_State_Streaming = 2, kSSP_State_Failed = 3 };
struct SSP_Status {
    SSP_State state;
    int32_t writeBlock;
    int32_t fill;
    int32_t copiedBlock;
    bool startPending;
    int32_t active;
    bool paused;
    bool musicEnabled;
    int32_t volumeIndex;
};
SSP_Status SSP_GetStatus();
// A copy of ring block inBlock (kSSP_BlockSize bytes); false without a ring.
bool SSP_CopyRingBlock(int32_t inBlock, uint8_t* outBytes);
