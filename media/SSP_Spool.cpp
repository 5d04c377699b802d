// The music spooler: the header parser, the IMA4 packet-pair decoder, the ring of decoded
// blocks and the pump that fills the ring and copies it into the kit's music buffer.
#include "SSP_Spool.h"

#include "F_Bytes.h"
#include "F_SoundChunks.h"
#include "Kit_Audio.h"
#include "Kit_Input.h"
#include "Kit_Memory.h"
#include "ST_ADPCM.h"
#include "ST_SoundFile.h"
#include "U_Mem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {
// Capacity of the undecoded input. The reader rounds it down to whole packet pairs, so a request
// never buffers a partial pair.
constexpr int32_t kPriv_InputBufferSize = 8192;
// A packet pair decodes to kSSP_FramesPerPacket stereo frames of two 16-bit samples, which is 4
// bytes per frame.
constexpr int32_t kPriv_OutputPerPacketPair = kSSP_FramesPerPacket * 4;  // 256 bytes
// Distinct from a return of 0. Priv_Decode reads 0 as no progress and this value as the end of the
// piece.
constexpr int32_t kPriv_EndOfData = -1;
constexpr uint32_t kPriv_MusicEnabled = 1u << 1;  // the music bit of the system state
// Volume indices run from 0 to this value and index the 256-entry table in SSP_DirectSoundVolume.
constexpr int kPriv_MaxVolumeIndex = 255;
constexpr uint16_t kPriv_MaxMusicVolume = 256;
// The highest piece rate the buffer is made for.
constexpr uint32_t kPriv_MaxSampleRate = 384000;

// The packet reader's state block.
struct Priv_Decoder {
    // Undecoded tag bytes waiting at the front of input.
    int32_t bytesBuffered;
    // Decoded bytes of the last packet pair that did not fit the caller's request. They are served
    // first on the next read, starting at leftoverOffset.
    int32_t leftoverBytes;
    int32_t leftoverOffset;
    uint8_t input[kPriv_InputBufferSize];
    uint8_t leftover[kPriv_OutputPerPacketPair];
};

// The single spool instance. Every field is read and written only while sPriv_Lock is held.
struct Priv_Spool {
    uint8_t* data = nullptr;  // the whole tag, a U_Mem block owned from load to stop
    int32_t length = 0;
    // readOffset is the next tag byte the raw reader copies. loopOffset is the data start that a
    // looping piece rewinds to.
    int32_t readOffset = 0;
    int32_t loopOffset = 0;
    // Load sets Loading and the first pump moves it to Streaming. It falls back to Idle when a
    // piece that does not loop ends, and to Failed when the kit buffer cannot be made.
    SSP_State state = kSSP_State_Idle;
    // The ring holds kSSP_NumBlocks blocks. writeBlock is the block being decoded into, with fill
    // bytes already in it. copiedBlock is the next block to copy into the kit buffer. Equal
    // indices mean the ring is empty.
    uint8_t* ring = nullptr;
    int32_t writeBlock = 0;
    int32_t fill = 0;
    int32_t copiedBlock = 0;
    // bufferExists is true while the kit's music buffer exists. startPending stays set until the
    // first kSSP_StartBlocks blocks have been written and playback started.
    bool bufferExists = false;
    bool startPending = false;
    Priv_Decoder* decoder = nullptr;
    // totalBytes is the decoded length of the piece. producedBytes is how much has been handed out
    // since the last rewind.
    int64_t totalBytes = 0;
    int64_t producedBytes = 0;
    int32_t formatCode = 0;
    bool loaded = false;
    int32_t active = 0;  // 1 streaming work, -1 a piece that does not loop has ended
    bool loop = false;
    bool paused = false;
    // musicVolume runs 0 to 256. volumeIndex (0 to 255) is derived from it and goes to the kit.
    uint16_t musicVolume = kPriv_MaxMusicVolume;
    int32_t volumeIndex = kPriv_MaxVolumeIndex;
    uint32_t sampleRate = 0;
    SSP_SoundDescription description{};
};

// The public SSP_ entry points and the poll routine take this lock. The Priv_ helpers and
// SSP_Priv_Pump expect it to be held already.
std::mutex sPriv_Lock;
Priv_Spool sPriv_Spool;
// Only the music bit is used here. While it is clear, loads discard the piece.
uint32_t sPriv_SystemState = 0;
bool sPriv_DriverStarted = false;

// The first chunk of that kind from offset 12 whose header lies inside the first inLength
// bytes; -1 when there is none.
int64_t Priv_FindIffChunk(const uint8_t* inData, int32_t inLength, const char (&inID)[5])
{
    // The walk starts past the container header. The loop stops as soon as a chunk header would
    // cross inLength.
    int64_t pos = kF_Sound_ContainerHeaderSize;
    while (pos + kF_Sound_ChunkHeaderSize <= inLength) {
        if (F_Sound_IsID(inData + pos, inID))
            return pos;
        const uint32_t size = F_Bytes_GetBE32(inData + pos + kF_Sound_ChunkOffset_Size);
        // Odd chunk sizes carry a pad byte, so a chunk of size 7 advances by the header plus 8.
        // The 64-bit position cannot overflow on a huge size, and the loop then simply ends.
        pos += kF_Sound_ChunkHeaderSize + static_cast<int64_t>(size) + (size & 1);
    }
    return -1;
}

uint32_t Priv_RateFromExtended(const uint8_t* inBytes)
{
    // The negated test sends zero, negative and NaN rates to 0. Priv_StartStreaming then fails on
    // that rate.
    const double rate = ConvertFromIeeeExtended(inBytes);
    if (!(rate > 0.0))
        return 0;
    // Rates beyond the 32-bit range saturate instead of wrapping.
    return rate >= 4294967295.0 ? 0xFFFFFFFF : static_cast<uint32_t>(rate);
}

int16_t Priv_ParseWAVE(SSP_SoundDescription* outDescription, const uint8_t* inData, int32_t inLength)
{
    // The "fmt " chunk sits right after the container header; the data chunk follows it, or
    // follows the chunk after it.
    constexpr int64_t kFmt = kF_Sound_ContainerHeaderSize;
    constexpr int64_t kFmtData = kFmt + kF_Sound_ChunkHeaderSize;
    // The fmt header, its minimum body and one more chunk header must fit before any field is
    // read.
    constexpr int64_t kMinLength = kFmtData + kF_Wave_fmt_MinSize + kF_Sound_ChunkHeaderSize;  // 44
    if (inLength < kMinLength)
        return kSSP_Err_NotRecognised;
    const uint32_t fmtSize = F_Bytes_GetLE32(inData + kFmt + kF_Sound_ChunkOffset_Size);
    if (fmtSize < kF_Wave_fmt_MinSize)
        return kSSP_Err_NotRecognised;
    const uint8_t* fmt = inData + kFmtData;
    const uint16_t formatTag = F_Bytes_GetLE16(fmt + kF_Wave_fmt_FormatTag);
    const uint16_t channels = F_Bytes_GetLE16(fmt + kF_Wave_fmt_Channels);
    const uint32_t rate = F_Bytes_GetLE32(fmt + kF_Wave_fmt_Rate);
    const uint16_t blockAlign = F_Bytes_GetLE16(fmt + kF_Wave_fmt_BlockAlign);
    const uint16_t bits = F_Bytes_GetLE16(fmt + kF_Wave_fmt_Bits);
    // The chunk right after fmt. If it is not "data", the chunk after that is taken as the data
    // chunk.
    int64_t chunk = kFmtData + fmtSize;
    if (chunk + kF_Sound_ChunkHeaderSize > inLength)
        return kSSP_Err_NotRecognised;
    if (!F_Sound_IsID(inData + chunk, kF_Wave_data)) {
        chunk += kF_Sound_ChunkHeaderSize +
                 static_cast<int64_t>(F_Bytes_GetLE32(inData + chunk + kF_Sound_ChunkOffset_Size));
        if (chunk + kF_Sound_ChunkHeaderSize > inLength)
            return kSSP_Err_NotRecognised;
    }
    // By default the output length equals the raw size, which holds for plain PCM.
    const int64_t size = F_Bytes_GetLE32(inData + chunk + kF_Sound_ChunkOffset_Size);
    outDescription->dataOffset = static_cast<int32_t>(chunk + kF_Sound_ChunkHeaderSize);
    outDescription->rawSize = size;
    outDescription->outputLength = size;
    outDescription->sampleRate = rate;
    outDescription->blockAlign = blockAlign;
    int32_t code;
    switch (formatTag) {
    case kF_Wave_FormatADPCM: {
        // IMA ADPCM in WAVE needs 4-bit samples, the extended fmt body and a nonzero block size,
        // since the size is divided by blockAlign.
        if (bits != 4 || fmtSize < kF_Wave_fmt_MinSizeADPCM || kFmtData + kF_Wave_fmt_MinSizeADPCM > inLength ||
            blockAlign == 0)
            return kSSP_Err_NotRecognised;
        code = kSSP_Format_IMA4;
        const int64_t samplesPerBlock = F_Bytes_GetLE16(fmt + kF_Wave_fmt_SamplesPerBlock);
        outDescription->samplesPerPacket = static_cast<int32_t>(samplesPerBlock);
        const int64_t wholeBlocks = size / blockAlign;
        const int64_t lastPart = size % blockAlign;
        // For example, size 2048, blockAlign 1024, 2041 samples per block and stereo give 2 × (2 ×
        // 2041 × 2 + (0 − 12) × 2) = 16280 bytes. A negative result is clamped to 0.
        const int64_t length = 2 * (wholeBlocks * samplesPerBlock * channels + (lastPart - 6 * channels) * channels);
        outDescription->outputLength = std::max<int64_t>(length, 0);
        break;
    }
    case kF_Wave_FormatALaw:
    case kF_Wave_FormatMuLaw:
        if (bits != 8)
            return kSSP_Err_NotRecognised;
        code = formatTag == kF_Wave_FormatALaw ? kSSP_Format_ALaw : kSSP_Format_MuLaw;
        // 8-bit A-law or µ-law expands to 16-bit output, doubling the size.
        outDescription->outputLength = 2 * size;
        break;
    default:
        // Any other format tag is taken as PCM, with the flavour chosen by bit depth alone.
        code = bits == 8 ? kSSP_Format_PCM8Unsigned : kSSP_Format_PCM16Little;
        break;
    }
    // The stereo flag is added only for exactly two channels.
    outDescription->formatCode = channels == 2 ? code | kSSP_Format_Stereo : code;
    return 0;
}

int16_t Priv_ParseAIFF(SSP_SoundDescription* outDescription, const uint8_t* inData, int32_t inLength)
{
    // The form type decides whether the COMM chunk carries a compression type, which raises its
    // minimum size.
    const bool compressed = F_Sound_IsID(inData + kF_Sound_ContainerOffset_FormType, kF_Sound_AIFC);
    const int64_t comm = Priv_FindIffChunk(inData, inLength, kF_Aiff_COMM);
    const int64_t ssnd = Priv_FindIffChunk(inData, inLength, kF_Aiff_SSND);
    const int64_t commSize = compressed ? kF_Aiff_COMM_MinSizeAIFC : kF_Aiff_COMM_MinSizeAIFF;
    const int64_t ssndHeader = kF_Sound_ChunkHeaderSize + kF_Aiff_SSND_HeaderSize;
    // Both COMM and SSND must be found, and their fixed headers must lie within the scanned
    // window.
    if (comm < 0 || ssnd < 0 || comm + kF_Sound_ChunkHeaderSize + commSize > inLength || ssnd + ssndHeader > inLength)
        return kSSP_Err_NotRecognised;
    const uint32_t ssndSize = F_Bytes_GetBE32(inData + ssnd + kF_Sound_ChunkOffset_Size);
    // The SSND size includes its own offset and block-size header, which is subtracted to get the
    // sample bytes.
    if (ssndSize < kF_Aiff_SSND_HeaderSize)
        return kSSP_Err_NotRecognised;
    const uint8_t* commData = inData + comm + kF_Sound_ChunkHeaderSize;
    const uint16_t channels = F_Bytes_GetBE16(commData + kF_Aiff_COMM_Channels);
    const uint16_t bits = F_Bytes_GetBE16(commData + kF_Aiff_COMM_Bits);
    outDescription->dataOffset = static_cast<int32_t>(ssnd + ssndHeader);
    outDescription->rawSize = ssndSize - kF_Aiff_SSND_HeaderSize;
    outDescription->outputLength = outDescription->rawSize;
    outDescription->sampleRate = Priv_RateFromExtended(commData + kF_Aiff_COMM_Rate);
    int32_t code = bits == 8 ? kSSP_Format_PCM8Signed : kSSP_Format_PCM16Big;
    if (compressed) {
        const uint8_t* type = commData + kF_Aiff_COMM_Compression;
        if (F_Sound_IsID(type, kF_Aiff_CompressionMace6)) {
            code = kSSP_Format_MACE6;
            // The MACE formats expand 6:1 and 3:1.
            outDescription->outputLength *= 6;
        } else if (F_Sound_IsID(type, kF_Aiff_CompressionMace3)) {
            code = kSSP_Format_MACE3;
            outDescription->outputLength *= 3;
        } else if (F_Sound_IsID(type, kF_Aiff_CompressionIma4) || F_Sound_IsID(type, kF_Aiff_CompressionIma4Swapped)) {
            code = kSSP_Format_IMA4;
            outDescription->samplesPerPacket = kSSP_FramesPerPacket;
            // Only whole packet pairs count. With P bytes per pair, a raw size of 10P+5 gives 10 ×
            // 256 = 2560 bytes.
            outDescription->outputLength = (outDescription->rawSize / kSSP_PacketPairSize) * kPriv_OutputPerPacketPair;
            // Load accepts only pieces marked here and stereo.
            outDescription->fromAIFC = true;
        } else {
            return kSSP_Err_NotRecognised;
        }
    }
    outDescription->formatCode = channels == 2 ? code | kSSP_Format_Stereo : code;
    return 0;
}

// Resets the decoded count and the decoder buffers. Callers set readOffset themselves.
void Priv_DecoderRewind()
{
    Priv_Spool& spool = sPriv_Spool;
    spool.producedBytes = 0;
    if (spool.decoder != nullptr) {
        spool.decoder->bytesBuffered = 0;
        spool.decoder->leftoverBytes = 0;
        spool.decoder->leftoverOffset = 0;
    }
}

// Copies tag bytes from the read offset, at most up to the end of the data.
int32_t Priv_RawRead(uint8_t* outBytes, int32_t inNumBytes)
{
    Priv_Spool& spool = sPriv_Spool;
    // Clamped at 0 so a read offset past the end copies nothing.
    const int32_t bytes = std::max(0, std::min(inNumBytes, spool.length - spool.readOffset));
    std::memcpy(outBytes, spool.data + spool.readOffset, static_cast<size_t>(bytes));
    spool.readOffset += bytes;
    return bytes;
}

// Up to inNumBytes of decoded output; kPriv_EndOfData once the piece is through.
int32_t Priv_DecoderRead(uint8_t* outBytes, int32_t inNumBytes)
{
    Priv_Spool& spool = sPriv_Spool;
    Priv_Decoder& decoder = *spool.decoder;
    // Once the whole decoded length has been handed out, every call reports the end.
    if (spool.producedBytes >= spool.totalBytes)
        return kPriv_EndOfData;
    // Capping at the remaining length makes the last read stop exactly at outputLength.
    const int32_t wanted = static_cast<int32_t>(std::min<int64_t>(inNumBytes, spool.totalBytes - spool.producedBytes));
    int32_t out = 0;
    if (decoder.leftoverBytes > 0) {
        const int32_t take = std::min(wanted, decoder.leftoverBytes);
        std::memcpy(outBytes, decoder.leftover + decoder.leftoverOffset, static_cast<size_t>(take));
        decoder.leftoverOffset += take;
        decoder.leftoverBytes -= take;
        out += take;
    }
    // The largest multiple of the pair size that fits the input buffer.
    constexpr int32_t kInputCapacity = kPriv_InputBufferSize - kPriv_InputBufferSize % kSSP_PacketPairSize;
    while (out < wanted) {
        // Rounds up. For example, 300 bytes still wanted needs 2 pairs (512 bytes), and the
        // surplus 212 becomes leftover.
        const int32_t packetsWanted = (wanted - out + kPriv_OutputPerPacketPair - 1) / kPriv_OutputPerPacketPair;
        const int32_t want = std::min(packetsWanted * kSSP_PacketPairSize, kInputCapacity);
        if (decoder.bytesBuffered < want)
            decoder.bytesBuffered += Priv_RawRead(decoder.input + decoder.bytesBuffered, want - decoder.bytesBuffered);
        const int32_t packets = decoder.bytesBuffered / kSSP_PacketPairSize;
        // Less than one pair is buffered, so the raw data is used up.
        if (packets == 0)
            break;  // the data ends inside a packet
        int32_t used = 0;
        while (used < packets && out < wanted) {
            int16_t frames[kSSP_FramesPerPacket * 2];
            ZADPCMDecodeBlock(decoder.input + used * kSSP_PacketPairSize, frames);
            ++used;
            const int32_t take = std::min(kPriv_OutputPerPacketPair, wanted - out);
            std::memcpy(outBytes + out, frames, static_cast<size_t>(take));
            out += take;
            // Only the final pair of a request can be cut short. Its tail is kept for the next
            // call.
            if (take < kPriv_OutputPerPacketPair) {
                decoder.leftoverBytes = kPriv_OutputPerPacketPair - take;
                decoder.leftoverOffset = 0;
                std::memcpy(decoder.leftover, reinterpret_cast<const uint8_t*>(frames) + take,
                            static_cast<size_t>(decoder.leftoverBytes));
            }
        }
        const int32_t consumed = used * kSSP_PacketPairSize;
        // Unused bytes move to the front so the next top-up appends after them.
        std::memmove(decoder.input, decoder.input + consumed, static_cast<size_t>(decoder.bytesBuffered - consumed));
        decoder.bytesBuffered -= consumed;
    }
    spool.producedBytes += out;
    // No bytes at all is reported as the end instead of 0.
    return out > 0 ? out : kPriv_EndOfData;
}

// Loading: the decoder, the buffer and the counters for a piece whose header was read at load.
void Priv_StartStreaming()
{
    Priv_Spool& spool = sPriv_Spool;
    const SSP_SoundDescription& description = spool.description;
    spool.sampleRate = description.sampleRate;
    // Both offsets start at the data chunk, so a loop replays from the first sample.
    spool.readOffset = spool.loopOffset = description.dataOffset;
    spool.totalBytes = description.outputLength;
    spool.formatCode = description.formatCode;
    Priv_DecoderRewind();
    const int channels = (description.formatCode & kSSP_Format_Stereo) != 0 ? 2 : 1;
    // A rate of 0 or above the supported maximum, or a failed buffer creation, leaves the state
    // Failed. Later pumps then do nothing.
    if (spool.sampleRate == 0 || spool.sampleRate > kPriv_MaxSampleRate ||
        !Kit_Audio_Music_Create(kSSP_RingSize, channels, static_cast<int>(spool.sampleRate))) {
        spool.state = kSSP_State_Failed;
        return;
    }
    spool.bufferExists = true;
    // Copying waits until enough blocks are decoded. Priv_CopyToBuffer then starts playback.
    spool.startPending = true;
    spool.state = kSSP_State_Streaming;
    Kit_Audio_Music_SetVolume(SSP_DirectSoundVolume(spool.volumeIndex));
    spool.writeBlock = spool.fill = spool.copiedBlock = 0;
}

void Priv_Decode()
{
    Priv_Spool& spool = sPriv_Spool;
    // The loop makes at most kSSP_MaxBlocksPerPump reads per pump. It stops while one block stays
    // free between the writer and copiedBlock, because equal indices would read as empty.
    for (int32_t i = 0; i < kSSP_MaxBlocksPerPump && (spool.writeBlock + 1) % kSSP_NumBlocks != spool.copiedBlock; ++i) {
        uint8_t* block = spool.ring + spool.writeBlock * kSSP_BlockSize;
        const int32_t bytes = Priv_DecoderRead(block + spool.fill, kSSP_BlockSize - spool.fill);
        if (bytes == 0)
            break;
        if (bytes == kPriv_EndOfData) {
            // Looping rewinds and keeps filling the same block, so the end and the start join
            // without a gap in the ring.
            if (spool.loop) {
                spool.readOffset = spool.loopOffset;
                Priv_DecoderRewind();
                continue;
            }
            // Unsigned 8-bit silence is the midpoint 128. Other formats use 0.
            const uint8_t silence = (spool.formatCode & 0xFF) == kSSP_Format_PCM8Unsigned ? 128 : 0;
            std::memset(block + spool.fill, silence, static_cast<size_t>(kSSP_BlockSize - spool.fill));
            // Decoding stops. Because active stays nonzero, SSP_Idle keeps pumping and the copy
            // step drains what is decoded.
            spool.active = -1;
            spool.state = kSSP_State_Idle;
            break;
        }
        spool.fill += bytes;
        // A block moves on only when full. A partly filled block waits for more bytes.
        if (spool.fill == kSSP_BlockSize) {
            spool.writeBlock = (spool.writeBlock + 1) % kSSP_NumBlocks;
            spool.fill = 0;
        }
    }
}

// Copies the decoded blocks into the buffer behind its play position; starts it once 16 are there.
void Priv_CopyToBuffer()
{
    Priv_Spool& spool = sPriv_Spool;
    if (!spool.bufferExists)
        return;
    if (spool.startPending) {
        // The first kSSP_StartBlocks blocks go to the start of the kit buffer in one write. This
        // relies on writeBlock counting up from 0 before any wrap.
        if (spool.writeBlock < kSSP_StartBlocks)
            return;
        Kit_Audio_Music_Write(0, spool.ring, kSSP_StartBlocks * kSSP_BlockSize);
        spool.copiedBlock = kSSP_StartBlocks;
        // Volume and frequency are set before play. A piece loaded paused stays stopped until
        // SSP_UnpauseMusic.
        Kit_Audio_Music_SetVolume(SSP_DirectSoundVolume(spool.volumeIndex));
        Kit_Audio_Music_SetFrequency(static_cast<int>(spool.sampleRate));
        if (!spool.paused)
            Kit_Audio_Music_Play();
        spool.startPending = false;
    }
    if (spool.copiedBlock == spool.writeBlock)
        return;
    // Ring blocks map one-to-one onto buffer blocks. Copying runs up to, but not into, the block
    // now playing, and never past writeBlock. With copiedBlock 16, playBlock 3 and writeBlock 20,
    // blocks 16 to 19 are copied.
    const int32_t playBlock = Kit_Audio_Music_GetPlayPosition() / kSSP_BlockSize;
    while (spool.copiedBlock != playBlock && spool.copiedBlock != spool.writeBlock) {
        Kit_Audio_Music_Write(spool.copiedBlock * kSSP_BlockSize, spool.ring + spool.copiedBlock * kSSP_BlockSize,
                              kSSP_BlockSize);
        spool.copiedBlock = (spool.copiedBlock + 1) % kSSP_NumBlocks;
    }
}

// The pump; the caller holds the lock.
void SSP_Priv_Pump()
{
    Priv_Spool& spool = sPriv_Spool;
    // The first pump after a load sets up streaming.
    if (spool.state == kSSP_State_Loading) {
        Priv_StartStreaming();
        if (spool.state == kSSP_State_Failed)
            return;
    }
    if (spool.state == kSSP_State_Streaming)
        Priv_Decode();
    Priv_CopyToBuffer();
}

// The kit's keyboard polling runs the pump while a piece is loaded.
void SSP_Priv_PollRoutine()
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    SSP_Priv_Pump();
}

// Stops the music: used by load, unload and close. The caller holds the lock.
void Priv_Stop()
{
    Priv_Spool& spool = sPriv_Spool;
    // The poll routine is removed first, so it cannot pump during the teardown.
    Kit_KeyboardRemoveRoutine(SSP_Priv_PollRoutine);
    if (spool.bufferExists) {
        Kit_Audio_Music_Stop();
        Kit_Audio_Music_Release();
        spool.bufferExists = false;
    }
    Kit_DeallocPointer(spool.decoder);
    spool.decoder = nullptr;
    Kit_DeallocPointer(spool.ring);
    spool.ring = nullptr;
    // The tag handed to load belongs to the spool and is disposed here.
    U_Mem_Ptr_Dispose(spool.data);
    spool.data = nullptr;
    spool.length = 0;
    // Clearing active stops SSP_Idle from pumping.
    spool.active = 0;
    spool.state = kSSP_State_Idle;
    spool.startPending = false;
}

void SSP_Priv_KillDriver()
{
    // The driver is closed only if it was opened. Clearing the music bit makes later loads discard
    // their data.
    if (sPriv_DriverStarted)
        Kit_Audio_Close();
    sPriv_DriverStarted = false;
    sPriv_SystemState &= ~kPriv_MusicEnabled;
}
}  // namespace

int32_t SSP_DirectSoundVolume(int inIndex)
{
    // Index 0 is -10000 and 255 is 0. Between them the value is -8000 + 1000 × log2(i), rounded.
    // For example, 128 gives -1000 and 1 gives -8000.
    static const std::array<int32_t, 256> kTable = [] {
        std::array<int32_t, 256> table{};
        table[0] = -10000;
        for (int i = 1; i < 255; ++i)
            table[i] = -8000 + static_cast<int32_t>(std::lround(1000.0 * std::log2(static_cast<double>(i))));
        table[255] = 0;
        return table;
    }();
    // Out-of-range indices are clamped to the table.
    return kTable[static_cast<size_t>(std::clamp(inIndex, 0, kPriv_MaxVolumeIndex))];
}

void ZADPCMDecodeBlock(const uint8_t* inPacketPair, int16_t* outFrames)
{
    // Packet 0 is the left channel and packet 1 the right. Each writes every second sample
    // starting at its channel, giving interleaved stereo.
    for (int channel = 0; channel < 2; ++channel) {
        const uint8_t* packet = inPacketPair + channel * kF_Ima4_PacketSize;
        const uint16_t header = F_Bytes_GetBE16(packet);
        adpcm_state state;
        // The header's top nine bits are the predictor and its low seven bits the step index,
        // which is clamped to the decoder's table.
        state.valprev = static_cast<int16_t>(header & 0xFF80);
        state.index = static_cast<int16_t>(std::min(header & 0x7F, kST_ADPCM_MaxIndex));
        // The predictor is emitted as frame 0. The decoder produces the remaining frames from
        // frame 1 on.
        outFrames[channel] = state.valprev;
        adpcm_decoder(packet + kF_Ima4_PacketHeaderSize, outFrames + 2 + channel, kSSP_FramesPerPacket - 1, 2, &state);
    }
}

int16_t SSP_Priv_ParseSoundHeader(SSP_SoundDescription* outDescription, const uint8_t* inData, int32_t inLength)
{
    *outDescription = SSP_SoundDescription{};
    // Only the first kSSP_HeaderWindow bytes are parsed, so chunks beyond them are not found.
    inLength = std::min(inLength, kSSP_HeaderWindow);
    if (inData == nullptr || inLength < static_cast<int32_t>(kF_Sound_ContainerHeaderSize))
        return kSSP_Err_NotRecognised;
    const uint8_t* formType = inData + kF_Sound_ContainerOffset_FormType;
    if (F_Sound_IsID(inData, kF_Sound_RIFF) && F_Sound_IsID(formType, kF_Sound_WAVE))
        return Priv_ParseWAVE(outDescription, inData, inLength);
    if (F_Sound_IsID(inData, kF_Sound_FORM) &&
        (F_Sound_IsID(formType, kF_Sound_AIFF) || F_Sound_IsID(formType, kF_Sound_AIFC)))
        return Priv_ParseAIFF(outDescription, inData, inLength);
    return kSSP_Err_NotRecognised;
}

int16_t SSP_Open()
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    // The driver is opened only once. A failed open clears the driver flag and the music bit.
    if (!sPriv_DriverStarted)
        sPriv_DriverStarted = Kit_Audio_Open();
    if (sPriv_DriverStarted) {
        // A successful open resets the volume index to full.
        sPriv_Spool.volumeIndex = kPriv_MaxVolumeIndex;
        sPriv_SystemState |= kPriv_MusicEnabled;
        if (sPriv_Spool.bufferExists)
            Kit_Audio_Music_SetVolume(SSP_DirectSoundVolume(sPriv_Spool.volumeIndex));
    } else {
        SSP_Priv_KillDriver();
    }
    sPriv_Spool.loaded = false;
    return 0;
}

void SSP_Close()
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    Priv_Stop();
    sPriv_Spool.loaded = false;
    SSP_Priv_KillDriver();
}

void SSP_Idle()
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    // Pumps both while streaming and after a piece that does not loop has ended, so the remaining
    // blocks still reach the buffer.
    if (sPriv_Spool.active != 0)
        SSP_Priv_Pump();
}

int16_t SSP_LoadMusicPtr(void* inData, int32_t, int32_t inLength, int32_t, void*, bool inLoop, bool inStartPaused)
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    Priv_Spool& spool = sPriv_Spool;
    // Any previous piece is stopped first, so only one piece is held at a time.
    Priv_Stop();
    spool.paused = inStartPaused;
    spool.loop = inLoop;
    if ((sPriv_SystemState & kPriv_MusicEnabled) == 0) {
        // Music is off: nothing is streamed, and the piece is not kept.
        U_Mem_Ptr_Dispose(inData);
        // Reports loaded even though nothing is kept or played.
        spool.loaded = true;
        return 0;
    }
    uint8_t* data = static_cast<uint8_t*>(inData);
    // A negative length is treated as 0, which fails the header check.
    const int32_t length = std::max(inLength, 0);
    SSP_SoundDescription description;
    int16_t refusal = 0;
    if (data == nullptr || SSP_Priv_ParseSoundHeader(&description, data, length) != 0)
        refusal = kSSP_Err_NotRecognised;
    else if (!description.fromAIFC || description.formatCode != (kSSP_Format_IMA4 | kSSP_Format_Stereo))
        refusal = kSSP_Err_CannotPlay;  // the only decoder reads two-channel IMA4 packets
    if (refusal == 0) {
        // Only whole packet pairs that the tag really holds are played.
        description.rawSize = std::min<int64_t>(description.rawSize, length - description.dataOffset);
        description.outputLength = (description.rawSize / kSSP_PacketPairSize) * kPriv_OutputPerPacketPair;
        // Both allocations are zero-filled. If either fails, both are released and the piece is
        // refused.
        spool.ring = static_cast<uint8_t*>(Kit_AllocPointerClear(kSSP_RingSize));
        spool.decoder = static_cast<Priv_Decoder*>(Kit_AllocPointerClear(sizeof(Priv_Decoder)));
        if (spool.ring == nullptr || spool.decoder == nullptr) {
            Kit_DeallocPointer(spool.ring);
            Kit_DeallocPointer(spool.decoder);
            spool.ring = nullptr;
            spool.decoder = nullptr;
            refusal = kSSP_Err_Memory;
        }
    }
    // Every refusal disposes the caller's data.
    if (refusal != 0) {
        U_Mem_Ptr_Dispose(inData);
        spool.loaded = false;
        return refusal;
    }
    // From here the spool owns the data until Priv_Stop.
    spool.data = data;
    spool.length = length;
    spool.readOffset = 0;
    spool.description = description;
    spool.active = 1;
    // Streaming is set up on the next pump, from the poll routine or SSP_Idle.
    spool.state = kSSP_State_Loading;
    Kit_KeyboardAddRoutine(SSP_Priv_PollRoutine);
    spool.loaded = true;
    return 0;
}

void SSP_UnloadMusic()
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    Priv_Stop();
    sPriv_Spool.loaded = false;
}

bool SSP_IsMusicLoaded()
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    return sPriv_Spool.loaded;
}

void SSP_PauseMusic()
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    sPriv_Spool.paused = true;
    // Before the first start only the flag matters. Priv_CopyToBuffer consults it when it starts
    // playback.
    if (sPriv_Spool.bufferExists && !sPriv_Spool.startPending)
        Kit_Audio_Music_Stop();
}

void SSP_UnpauseMusic()
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    sPriv_Spool.paused = false;
    if (sPriv_Spool.bufferExists && !sPriv_Spool.startPending)
        Kit_Audio_Music_Play();
}

void SSP_SetMusicVolume(uint16_t inVolume)
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    Priv_Spool& spool = sPriv_Spool;
    spool.musicVolume = std::min(inVolume, kPriv_MaxMusicVolume);
    // The scale is 0 to 256 onto 0 to 255. For example, 50 gives 128, and 100 or 256 give 255.
    // Volume 0 clears the music bit, so the next load discards its piece.
    spool.volumeIndex = std::min(static_cast<int32_t>(spool.musicVolume * 2.56), kPriv_MaxVolumeIndex);
    if (spool.volumeIndex != 0)
        sPriv_SystemState |= kPriv_MusicEnabled;
    else
        sPriv_SystemState &= ~kPriv_MusicEnabled;
    if (spool.bufferExists)
        Kit_Audio_Music_SetVolume(SSP_DirectSoundVolume(spool.volumeIndex));
}

// The fade request is ignored.
void SSP_FadeMusicDown(int32_t) {}

bool SSP_IsMusicFading() { return false; }

SSP_Status SSP_GetStatus()
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    const Priv_Spool& spool = sPriv_Spool;
    // The fields are taken under the lock, so they form one consistent snapshot.
    return SSP_Status{spool.state,  spool.writeBlock, spool.fill,
                      spool.copiedBlock, spool.startPending, spool.active,
                      spool.paused, (sPriv_SystemState & kPriv_MusicEnabled) != 0, spool.volumeIndex};
}

bool SSP_CopyRingBlock(int32_t inBlock, uint8_t* outBytes)
{
    std::lock_guard<std::mutex> lock(sPriv_Lock);
    // Fails when no ring exists or the index is outside the ring's blocks.
    if (sPriv_Spool.ring == nullptr || inBlock < 0 || inBlock >= kSSP_NumBlocks)
        return false;
    std::memcpy(outBytes, sPriv_Spool.ring + inBlock * kSSP_BlockSize, kSSP_BlockSize);
    return true;
}
