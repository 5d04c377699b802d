// Sound image readers (AIFF, AIFC, WAVE in RIFF and RIFX form) and their conversion into sound
// refs: IMA4 packets are repacked, plain samples are encoded with the reference ADPCM encoder.
#include "ST_SoundFile.h"

#include "ST_ADPCM.h"
#include "ST_Fixed.h"
#include "U_Bytes.h"

#include <cmath>
#include <cstring>

namespace {
// Chunk headers: four characters and a 32-bit size; chunk data is padded to an even length.
constexpr uint32_t kPriv_ChunkHeaderSize = 8;
constexpr uint32_t kPriv_ContainerHeaderSize = 12;  // "FORM"/"RIFF", size, form type

// AIFF "COMM": channels (16), frames (32), bits (16), rate (80-bit extended), and in AIFC the
// compression type.
constexpr uint32_t kPriv_COMM_Channels = 0;
constexpr uint32_t kPriv_COMM_Bits = 6;
constexpr uint32_t kPriv_COMM_Rate = 8;
constexpr uint32_t kPriv_COMM_Compression = 18;
constexpr uint32_t kPriv_COMM_MinSizeAIFF = 18;
constexpr uint32_t kPriv_COMM_MinSizeAIFC = 22;
// AIFF "SSND": data offset (32), block size (32), then the data.
constexpr uint32_t kPriv_SSND_Offset = 0;
constexpr uint32_t kPriv_SSND_HeaderSize = 8;

// WAVE "fmt ": format tag (16), channels (16), rate (32), bytes per second (32), block align
// (16), bits (16).
constexpr uint32_t kPriv_fmt_FormatTag = 0;
constexpr uint32_t kPriv_fmt_Channels = 2;
constexpr uint32_t kPriv_fmt_Rate = 4;
constexpr uint32_t kPriv_fmt_Bits = 14;
constexpr uint32_t kPriv_fmt_MinSize = 16;
constexpr uint32_t kPriv_data_MinSize = 10;
constexpr uint16_t kPriv_WaveFormatPCM = 1;

// AIFC IMA4 packets: a 2-byte header and 32 bytes of codes, read as 17 words.
constexpr uint32_t kPriv_IMA4_WordsPerPacket = 17;
// Larger images would overflow the 32-bit sizes of the work copy.
constexpr uint32_t kPriv_MaxSamples = 0x3FFFFFFF;

bool Priv_Is(const uint8_t* inBytes, const char (&inText)[5]) { return std::memcmp(inBytes, inText, 4) == 0; }

// One chunk inside a container that ends at inEnd (already checked against the image).
struct Priv_Chunk {
    uint32_t start = 0;  // of its header
    uint32_t size = 0;
    bool fits = false;   // its whole data lies inside the container
};

// The first chunk of that kind from offset 12 on whose size is at least inMinSize and, when
// asked, fits the container; false when there is none.
bool Priv_FindChunk(const uint8_t* inData, uint32_t inEnd, const char (&inID)[5], bool inBigEndian,
                    uint32_t inMinSize, bool inFirstOnly, Priv_Chunk& outChunk)
{
    uint64_t pos = kPriv_ContainerHeaderSize;
    while (pos + kPriv_ChunkHeaderSize <= inEnd) {
        const uint8_t* header = inData + pos;
        const uint32_t size = inBigEndian ? U_Bytes_GetBE32(header + 4) : U_Bytes_GetLE32(header + 4);
        if (Priv_Is(header, inID)) {
            outChunk.start = static_cast<uint32_t>(pos);
            outChunk.size = size;
            outChunk.fits = pos + kPriv_ChunkHeaderSize + size <= inEnd;
            if (inFirstOnly || (outChunk.fits && size >= inMinSize))
                return true;
        }
        pos += kPriv_ChunkHeaderSize + static_cast<uint64_t>(size) + (size & 1);
    }
    return false;
}

void Priv_SwapSamples(uint8_t* inOutData, uint32_t inNumBytes)
{
    for (uint32_t i = 0; i + 1 < inNumBytes; i += 2) {
        const uint8_t first = inOutData[i];
        inOutData[i] = inOutData[i + 1];
        inOutData[i + 1] = first;
    }
}

// The extended rate times 65,536, truncated and kept inside the 16.16 range (an image may
// hold any bit pattern there).
uint32_t Priv_RateFromExtended(const uint8_t inBytes[10])
{
    const double rate = ConvertFromIeeeExtended(inBytes) * 65536.0;
    if (!(rate > 0.0))
        return 0;
    if (rate >= 4294967295.0)
        return kST_Fixed_Overflow;
    return static_cast<uint32_t>(rate);
}

ST_SoundRef Priv_NewSoundRef(uint32_t inNumSamples, uint32_t inRate)
{
    const uint32_t numWords = inNumSamples / 4 + (inNumSamples % 4 != 0 ? 1 : 0);
    const uint32_t size = kST_SoundRef_Offset_Codes + numWords * 2;
    ST_SoundRef ref = static_cast<ST_SoundRef>(MemoryAllocate(size));
    if (ref == nullptr)
        return nullptr;
    std::memset(ref, 0, size);
    ST_SoundRef_WriteHeader(ref, ST_SoundRefHeader{inNumSamples, inRate});
    return ref;
}

ST_SoundRef Priv_RepackIMA4(const ST_SoundInfo& inInfo)
{
    const uint32_t numWords = inInfo.dataSize / 2;
    const uint32_t numKept = numWords - (numWords + kPriv_IMA4_WordsPerPacket - 1) / kPriv_IMA4_WordsPerPacket;
    ST_SoundRef ref = Priv_NewSoundRef(4 * numKept, inInfo.sampleRate);
    if (ref == nullptr)
        return nullptr;
    uint16_t* out = reinterpret_cast<uint16_t*>(ref + kST_SoundRef_Offset_Codes);
    for (uint32_t w = 0; w < numWords; ++w) {
        if (w % kPriv_IMA4_WordsPerPacket == 0)
            continue;  // a packet header: the decoder keeps its state across packets
        // Each byte holds two codes, the first in its low nibble.
        const uint8_t first = inInfo.data[2 * w];
        const uint8_t second = inInfo.data[2 * w + 1];
        *out++ = static_cast<uint16_t>(((first & 15) << 12) | ((first >> 4) << 8) | ((second & 15) << 4) |
                                       (second >> 4));
    }
    return ref;
}

ST_SoundRef Priv_EncodeSamples(const ST_SoundInfo& inInfo)
{
    const bool eightBit = inInfo.bits == 8;
    const uint32_t numSamples = eightBit ? inInfo.dataSize : inInfo.dataSize / 2;
    if (numSamples > kPriv_MaxSamples)
        return nullptr;
    int16_t* work = static_cast<int16_t*>(MemoryAllocate(numSamples * 2 + 2));
    if (work == nullptr)
        return nullptr;
    if (eightBit) {
        for (uint32_t i = 0; i < numSamples; ++i) {
            // An unsigned sample b is first the signed byte b - 128; the byte then fills both halves.
            const uint8_t byte = inInfo.isSigned ? inInfo.data[i] : static_cast<uint8_t>(inInfo.data[i] - 128);
            work[i] = static_cast<int16_t>(static_cast<uint16_t>((byte << 8) | byte));
        }
    } else {
        std::memcpy(work, inInfo.data, static_cast<size_t>(numSamples) * 2);
    }
    ST_SoundRef ref = Priv_NewSoundRef(numSamples, inInfo.sampleRate);
    if (ref != nullptr) {
        adpcm_state state{0, 0};
        adpcm_coder(work, reinterpret_cast<uint16_t*>(ref + kST_SoundRef_Offset_Codes), numSamples, &state);
    }
    MemoryDeallocate(work);
    return ref;
}
}  // namespace

void ST_SoundRef_WriteHeader(ST_SoundRef outRef, const ST_SoundRefHeader& inHeader)
{
    std::memcpy(outRef + kST_SoundRef_Offset_Tag, "asnd", 4);
    std::memcpy(outRef + kST_SoundRef_Offset_NumSamples, &inHeader.numSamples, 4);
    std::memcpy(outRef + kST_SoundRef_Offset_Rate, &inHeader.rate, 4);
    std::memcpy(outRef + kST_SoundRef_Offset_Format, "AMIm", 4);
}

ST_SoundRefHeader ST_SoundRef_ReadHeader(const ST_SoundRef inRef)
{
    ST_SoundRefHeader header;
    std::memcpy(&header.numSamples, inRef + kST_SoundRef_Offset_NumSamples, 4);
    std::memcpy(&header.rate, inRef + kST_SoundRef_Offset_Rate, 4);
    return header;
}

void ST_SoundRef_Dispose(ST_SoundRef inRef) { MemoryDeallocate(inRef); }

double ConvertFromIeeeExtended(const uint8_t inBytes[10])
{
    const int exponent = ((inBytes[0] & 0x7F) << 8) | inBytes[1];
    const uint32_t high = U_Bytes_GetBE32(inBytes + 2);
    const uint32_t low = U_Bytes_GetBE32(inBytes + 6);
    double value;
    if (exponent == 0 && high == 0 && low == 0)
        value = 0.0;
    else if (exponent == 0x7FFF)
        value = HUGE_VAL;
    else
        value = std::ldexp(static_cast<double>(high), exponent - 16383 - 31) +
                std::ldexp(static_cast<double>(low), exponent - 16383 - 63);
    return (inBytes[0] & 0x80) != 0 ? -value : value;
}

int16_t _ST_CheckAIFF(const uint8_t* inData, uint32_t inSize)
{
    if (inData == nullptr || inSize < kPriv_ContainerHeaderSize || !Priv_Is(inData, "FORM"))
        return kST_Err_NotSoundImage;
    if (U_Bytes_GetBE32(inData + 4) > inSize - 8)
        return kST_Err_NotSoundImage;
    if (!Priv_Is(inData + 8, "AIFF") && !Priv_Is(inData + 8, "AIFC"))
        return kST_Err_NotSoundImage;
    return kST_Err_None;
}

int16_t _ST_ParseAIFF(uint8_t* inOutData, uint32_t inSize, ST_SoundInfo* outInfo)
{
    const int16_t check = _ST_CheckAIFF(inOutData, inSize);
    if (check != kST_Err_None)
        return check;
    const uint32_t end = 8 + U_Bytes_GetBE32(inOutData + 4);
    const bool compressed = Priv_Is(inOutData + 8, "AIFC");

    Priv_Chunk comm;
    const uint32_t minComm = compressed ? kPriv_COMM_MinSizeAIFC : kPriv_COMM_MinSizeAIFF;
    if (!Priv_FindChunk(inOutData, end, "COMM", true, minComm, true, comm) || comm.size < minComm || !comm.fits)
        return kST_Err_DamagedImage;
    Priv_Chunk ssnd;
    if (!Priv_FindChunk(inOutData, end, "SSND", true, kPriv_SSND_HeaderSize + 1, false, ssnd))
        return kST_Err_DamagedImage;
    // The data offset must leave the data inside the chunk.
    const uint8_t* ssndData = inOutData + ssnd.start + kPriv_ChunkHeaderSize;
    const uint32_t offset = U_Bytes_GetBE32(ssndData + kPriv_SSND_Offset);
    if (offset > ssnd.size - kPriv_SSND_HeaderSize)
        return kST_Err_DamagedImage;

    const uint8_t* commData = inOutData + comm.start + kPriv_ChunkHeaderSize;
    outInfo->channels = U_Bytes_GetBE16(commData + kPriv_COMM_Channels);
    outInfo->bits = U_Bytes_GetBE16(commData + kPriv_COMM_Bits);
    outInfo->sampleRate = Priv_RateFromExtended(commData + kPriv_COMM_Rate);
    std::memcpy(outInfo->compression, compressed ? reinterpret_cast<const char*>(commData + kPriv_COMM_Compression) : "NONE", 4);
    outInfo->data = ssndData + kPriv_SSND_HeaderSize + offset;
    outInfo->dataSize = ssnd.size - offset - kPriv_SSND_HeaderSize;
    outInfo->isSigned = true;
    if (outInfo->bits == 16 && std::memcmp(outInfo->compression, "NONE", 4) == 0)
        Priv_SwapSamples(inOutData + (outInfo->data - inOutData), outInfo->dataSize);
    return kST_Err_None;
}

int16_t _ST_CheckWAVE(const uint8_t* inData, uint32_t inSize)
{
    if (inData == nullptr || inSize < kPriv_ContainerHeaderSize)
        return kST_Err_NotSoundImage;
    const bool little = Priv_Is(inData, "RIFF");
    if (!little && !Priv_Is(inData, "RIFX"))
        return kST_Err_NotSoundImage;
    const uint32_t size = little ? U_Bytes_GetLE32(inData + 4) : U_Bytes_GetBE32(inData + 4);
    if (size > inSize - 8 || !Priv_Is(inData + 8, "WAVE"))
        return kST_Err_NotSoundImage;
    return kST_Err_None;
}

int16_t _ST_ParseWAVE(uint8_t* inOutData, uint32_t inSize, ST_SoundInfo* outInfo)
{
    const int16_t check = _ST_CheckWAVE(inOutData, inSize);
    if (check != kST_Err_None)
        return check;
    const bool little = Priv_Is(inOutData, "RIFF");
    const uint32_t end = 8 + (little ? U_Bytes_GetLE32(inOutData + 4) : U_Bytes_GetBE32(inOutData + 4));
    auto read16 = [little](const uint8_t* p) { return little ? U_Bytes_GetLE16(p) : U_Bytes_GetBE16(p); };
    auto read32 = [little](const uint8_t* p) { return little ? U_Bytes_GetLE32(p) : U_Bytes_GetBE32(p); };

    Priv_Chunk fmt;
    if (!Priv_FindChunk(inOutData, end, "fmt ", !little, kPriv_fmt_MinSize, true, fmt) || fmt.size < kPriv_fmt_MinSize ||
        !fmt.fits)
        return kST_Err_DamagedImage;
    Priv_Chunk data;
    if (!Priv_FindChunk(inOutData, end, "data", !little, kPriv_data_MinSize, false, data))
        return kST_Err_DamagedImage;
    const uint8_t* fmtData = inOutData + fmt.start + kPriv_ChunkHeaderSize;
    if (read16(fmtData + kPriv_fmt_FormatTag) != kPriv_WaveFormatPCM)
        return kST_Err_DamagedImage;

    outInfo->channels = read16(fmtData + kPriv_fmt_Channels);
    outInfo->bits = read16(fmtData + kPriv_fmt_Bits);
    outInfo->sampleRate = UInt32_To_UFix32(read32(fmtData + kPriv_fmt_Rate));
    std::memcpy(outInfo->compression, "NONE", 4);
    outInfo->data = inOutData + data.start + kPriv_ChunkHeaderSize;
    outInfo->dataSize = data.size;
    outInfo->isSigned = outInfo->bits != 8;  // 8-bit WAVE samples are unsigned
    if (!little && outInfo->bits == 16)
        Priv_SwapSamples(inOutData + data.start + kPriv_ChunkHeaderSize, data.size);
    return kST_Err_None;
}

int16_t _ST_ParseSoundImage(uint8_t* inOutData, uint32_t inSize, ST_SoundInfo* outInfo)
{
    int16_t result;
    if (_ST_CheckAIFF(inOutData, inSize) == kST_Err_None)
        result = _ST_ParseAIFF(inOutData, inSize, outInfo);
    else if (_ST_CheckWAVE(inOutData, inSize) == kST_Err_None)
        result = _ST_ParseWAVE(inOutData, inSize, outInfo);
    else
        result = kST_Err_NotSoundImage;
    if (result != kST_Err_None)
        return result;
    if (outInfo->channels > 1)
        return kST_Err_CannotPlay;
    // Samples of any other width would play as noise.
    if (std::memcmp(outInfo->compression, "NONE", 4) == 0)
        return outInfo->bits == 8 || outInfo->bits == 16 ? kST_Err_None : kST_Err_CannotPlay;
    if (std::memcmp(outInfo->compression, "ima4", 4) == 0)
        return outInfo->bits == 16 ? kST_Err_None : kST_Err_CannotPlay;
    return kST_Err_CannotPlay;
}

ST_SoundRef _ST_SoundRefCreate(const ST_SoundInfo* inInfo)
{
    if (std::memcmp(inInfo->compression, "ima4", 4) == 0)
        return Priv_RepackIMA4(*inInfo);
    return Priv_EncodeSamples(*inInfo);
}

int16_t ST_LoadIndirect(ST_Handle inHandle, ST_SoundRef* outRef)
{
    *outRef = nullptr;
    uint8_t* data = IndirectGetData(inHandle);
    if (data == nullptr)
        return kST_Err_SystemCall;
    const bool wasLocked = IndirectSetLock(inHandle, true);
    ST_SoundInfo info;
    int16_t result = _ST_ParseSoundImage(data, IndirectGetSize(inHandle), &info);
    if (result == kST_Err_None) {
        *outRef = _ST_SoundRefCreate(&info);
        if (*outRef == nullptr)
            result = kST_Err_Memory;
    }
    if (!wasLocked)
        IndirectSetLock(inHandle, false);
    return result;
}
