// Sound image readers (AIFF, AIFC, WAVE in RIFF and RIFX form) and their conversion into sound
// refs: IMA4 packets are repacked, plain samples are encoded with the reference ADPCM encoder.
#include "ST_SoundFile.h"

#include "F_Bytes.h"
#include "F_SoundChunks.h"
#include "ST_ADPCM.h"
#include "ST_Fixed.h"

#include <cmath>
#include <cstring>

namespace {
// The shortest WAVE "data" chunk taken as sound.
constexpr uint32_t kPriv_data_MinSize = 10;
// AIFC IMA4 packets, read as 16-bit words.
constexpr uint32_t kPriv_IMA4_WordsPerPacket = kF_Ima4_PacketSize / 2;
// Larger images would overflow the 32-bit sizes of the work copy.
constexpr uint32_t kPriv_MaxSamples = 0x3FFFFFFF;

// AIFF and RIFX store numbers big-endian; RIFF stores them little-endian.
uint32_t Priv_Get32(const uint8_t* inBytes, bool inBigEndian)
{
    return inBigEndian ? F_Bytes_GetBE32(inBytes) : F_Bytes_GetLE32(inBytes);
}

// One chunk inside a container that ends at inEnd (already checked against the image).
struct Priv_Chunk {
    // `start` is the offset of the chunk's 8-byte header. Its data begins 8 bytes further on.
    uint32_t start = 0;  // of its header
    uint32_t size = 0;
    bool fits = false;   // its whole data lies inside the container
};

// The first chunk of that kind from offset 12 on whose size is at least inMinSize and, when
// asked, fits the container; false when there is none.
bool Priv_FindChunk(const uint8_t* inData, uint32_t inEnd, const char (&inID)[5], bool inBigEndian,
                    uint32_t inMinSize, bool inFirstOnly, Priv_Chunk& outChunk)
{
    // The position is 64-bit so that adding a chunk size near 4 GB cannot wrap around and loop
    // back into the image.
    uint64_t pos = kF_Sound_ContainerHeaderSize;
    // Only headers that lie wholly inside the container are read.
    while (pos + kF_Sound_ChunkHeaderSize <= inEnd) {
        const uint8_t* header = inData + pos;
        const uint32_t size = Priv_Get32(header + kF_Sound_ChunkOffset_Size, inBigEndian);
        if (F_Sound_IsID(header, inID)) {
            outChunk.start = static_cast<uint32_t>(pos);
            outChunk.size = size;
            // A chunk whose stated size runs past the container is still reported, with `fits`
            // false, so the caller can tell "missing" from "cut off".
            outChunk.fits = pos + kF_Sound_ChunkHeaderSize + size <= inEnd;
            // With inFirstOnly the first chunk of that kind ends the search whatever its size.
            // Otherwise, too small or overflowing chunks are passed over in favour of a later one.
            if (inFirstOnly || (outChunk.fits && size >= inMinSize))
                return true;
        }
        // Chunk data is padded to an even length. Example: a chunk at 12 with size 7 puts the next
        // header at 12 + 8 + 7 + 1 = 28.
        pos += kF_Sound_ChunkHeaderSize + static_cast<uint64_t>(size) + (size & 1);
    }
    return false;
}

void Priv_SwapSamples(uint8_t* inOutData, uint32_t inNumBytes)
{
    // Swaps each byte pair. An odd trailing byte is left as it is.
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
    // The negated test also catches NaN, as well as zero and negative rates, and answers 0 for
    // them.
    if (!(rate > 0.0))
        return 0;
    if (rate >= 4294967295.0)
        return kST_Fixed_Overflow;
    // Example: 22050 Hz becomes 22050 × 65536 = 1,445,068,800.
    return static_cast<uint32_t>(rate);
}

ST_SoundRef Priv_NewSoundRef(uint32_t inNumSamples, uint32_t inRate)
{
    // Four codes to a word, rounded up. Example: 10 samples take 3 words, so the ref is 16 + 6 =
    // 22 bytes.
    const uint32_t numWords = inNumSamples / 4 + (inNumSamples % 4 != 0 ? 1 : 0);
    const uint32_t size = kST_SoundRef_Offset_Codes + numWords * 2;
    ST_SoundRef ref = static_cast<ST_SoundRef>(MemoryAllocate(size));
    if (ref == nullptr)
        return nullptr;
    // Zeroing leaves the unused codes of the last word at 0, as the layout requires.
    std::memset(ref, 0, size);
    ST_SoundRef_WriteHeader(ref, ST_SoundRefHeader{inNumSamples, inRate});
    return ref;
}

ST_SoundRef Priv_RepackIMA4(const ST_SoundInfo& inInfo)
{
    const uint32_t numWords = inInfo.dataSize / 2;
    // One header word is dropped per packet, a trailing partial packet included. With W words per
    // packet and 2W words in all, two headers go and 2W − 2 words remain, each holding 4 codes.
    const uint32_t numKept = numWords - (numWords + kPriv_IMA4_WordsPerPacket - 1) / kPriv_IMA4_WordsPerPacket;
    // The ref is sized before the loop, so the loop writes exactly numKept words.
    ST_SoundRef ref = Priv_NewSoundRef(4 * numKept, inInfo.sampleRate);
    if (ref == nullptr)
        return nullptr;
    // Codes are written in machine word order, matching how ST_SoundRef_GetCode reads them.
    uint16_t* out = reinterpret_cast<uint16_t*>(ref + kST_SoundRef_Offset_Codes);
    for (uint32_t w = 0; w < numWords; ++w) {
        if (w % kPriv_IMA4_WordsPerPacket == 0)
            continue;  // a packet header: the decoder keeps its state across packets
        // Each byte holds two codes, the first in its low nibble.
        const uint8_t first = inInfo.data[2 * w];
        // Example: bytes 0x21 and 0x43 become the word 0x1234, which is the codes 1, 2, 3, 4 in
        // playing order.
        const uint8_t second = inInfo.data[2 * w + 1];
        *out++ = static_cast<uint16_t>(((first & 15) << 12) | ((first >> 4) << 8) | ((second & 15) << 4) |
                                       (second >> 4));
    }
    return ref;
}

ST_SoundRef Priv_EncodeSamples(const ST_SoundInfo& inInfo)
{
    const bool eightBit = inInfo.bits == 8;
    // 8-bit images have one byte per sample. 16-bit images have two, and an odd final byte is
    // dropped.
    const uint32_t numSamples = eightBit ? inInfo.dataSize : inInfo.dataSize / 2;
    // The limit keeps numSamples × 2 + 2 inside 32 bits.
    if (numSamples > kPriv_MaxSamples)
        return nullptr;
    // The work copy holds 16-bit samples for the encoder, whatever the source width.
    int16_t* work = static_cast<int16_t*>(MemoryAllocate(numSamples * 2 + 2));
    if (work == nullptr)
        return nullptr;
    if (eightBit) {
        for (uint32_t i = 0; i < numSamples; ++i) {
            // An unsigned sample b is first the signed byte b - 128; the byte then fills both halves.
            const uint8_t byte = inInfo.isSigned ? inInfo.data[i] : static_cast<uint8_t>(inInfo.data[i] - 128);
            // Repeating the byte spreads it over the full 16-bit range. Example: unsigned 0xFF
            // becomes 0x7F, then 0x7F7F (32639); unsigned 0x00 becomes 0x80, then 0x8080 (−32640).
            work[i] = static_cast<int16_t>(static_cast<uint16_t>((byte << 8) | byte));
        }
    } else {
        // The 16-bit samples are already in machine order, because the parsers swapped big-endian
        // ones in place.
        std::memcpy(work, inInfo.data, static_cast<size_t>(numSamples) * 2);
    }
    ST_SoundRef ref = Priv_NewSoundRef(numSamples, inInfo.sampleRate);
    if (ref != nullptr) {
        // The encoder starts from a zero predictor and step index.
        adpcm_state state{0, 0};
        adpcm_coder(work, reinterpret_cast<uint16_t*>(ref + kST_SoundRef_Offset_Codes), numSamples, &state);
    }
    // The work copy is freed whether or not the ref was made, so a failed allocation returns null
    // without leaking.
    MemoryDeallocate(work);
    return ref;
}
}  // namespace

void ST_SoundRef_WriteHeader(ST_SoundRef outRef, const ST_SoundRefHeader& inHeader)
{
    // The tags are written as characters; the two numbers are copied in machine byte order.
    std::memcpy(outRef + kST_SoundRef_Offset_Tag, "asnd", 4);
    std::memcpy(outRef + kST_SoundRef_Offset_NumSamples, &inHeader.numSamples, 4);
    std::memcpy(outRef + kST_SoundRef_Offset_Rate, &inHeader.rate, 4);
    std::memcpy(outRef + kST_SoundRef_Offset_Format, "AMIm", 4);
}

ST_SoundRefHeader ST_SoundRef_ReadHeader(const ST_SoundRef inRef)
{
    ST_SoundRefHeader header;
    // The tags are not checked here. Only the two numbers are read back.
    std::memcpy(&header.numSamples, inRef + kST_SoundRef_Offset_NumSamples, 4);
    std::memcpy(&header.rate, inRef + kST_SoundRef_Offset_Rate, 4);
    return header;
}

void ST_SoundRef_Dispose(ST_SoundRef inRef) { MemoryDeallocate(inRef); }

double ConvertFromIeeeExtended(const uint8_t inBytes[10]) { return F_Sound_ReadExtended(inBytes); }

int16_t _ST_CheckAIFF(const uint8_t* inData, uint32_t inSize)
{
    if (inData == nullptr || inSize < kF_Sound_ContainerHeaderSize || !F_Sound_IsID(inData, kF_Sound_FORM))
        return kST_Err_NotSoundImage;
    // Since inSize is at least 12, the subtraction cannot wrap. The test means 8 + form size ≤
    // inSize, so the whole form lies in the image.
    if (F_Bytes_GetBE32(inData + kF_Sound_ContainerOffset_Size) > inSize - kF_Sound_ChunkHeaderSize)
        return kST_Err_NotSoundImage;
    const uint8_t* formType = inData + kF_Sound_ContainerOffset_FormType;
    if (!F_Sound_IsID(formType, kF_Sound_AIFF) && !F_Sound_IsID(formType, kF_Sound_AIFC))
        return kST_Err_NotSoundImage;
    return kST_Err_None;
}

int16_t _ST_ParseAIFF(uint8_t* inOutData, uint32_t inSize, ST_SoundInfo* outInfo)
{
    const int16_t check = _ST_CheckAIFF(inOutData, inSize);
    if (check != kST_Err_None)
        return check;
    // Chunks are searched only up to the end the form's own size gives, which the check has placed
    // inside the image.
    const uint32_t end = kF_Sound_ChunkHeaderSize + F_Bytes_GetBE32(inOutData + kF_Sound_ContainerOffset_Size);
    const bool compressed = F_Sound_IsID(inOutData + kF_Sound_ContainerOffset_FormType, kF_Sound_AIFC);

    Priv_Chunk comm;
    const uint32_t minComm = compressed ? kF_Aiff_COMM_MinSizeAIFC : kF_Aiff_COMM_MinSizeAIFF;
    // The first COMM chunk is taken even if damaged, and then refused if it is too short for its
    // form type or runs past the form.
    if (!Priv_FindChunk(inOutData, end, kF_Aiff_COMM, true, minComm, true, comm) || comm.size < minComm || !comm.fits)
        return kST_Err_DamagedImage;
    Priv_Chunk ssnd;
    // SSND must hold its 8-byte header plus at least one byte. The first such chunk that fits is
    // used.
    if (!Priv_FindChunk(inOutData, end, kF_Aiff_SSND, true, kF_Aiff_SSND_HeaderSize + 1, false, ssnd))
        return kST_Err_DamagedImage;
    // The data offset must leave the data inside the chunk.
    const uint8_t* ssndData = inOutData + ssnd.start + kF_Sound_ChunkHeaderSize;
    const uint32_t offset = F_Bytes_GetBE32(ssndData + kF_Aiff_SSND_Offset);
    // The chunk is at least header + 1 bytes long, so the subtraction cannot wrap. Example: size
    // 108 with offset 100 leaves 0 data bytes, and offset 101 is refused.
    if (offset > ssnd.size - kF_Aiff_SSND_HeaderSize)
        return kST_Err_DamagedImage;

    const uint8_t* commData = inOutData + comm.start + kF_Sound_ChunkHeaderSize;
    outInfo->channels = F_Bytes_GetBE16(commData + kF_Aiff_COMM_Channels);
    outInfo->bits = F_Bytes_GetBE16(commData + kF_Aiff_COMM_Bits);
    // A damaged or huge rate field becomes 0 or the fixed-point maximum, never an out-of-range
    // conversion.
    outInfo->sampleRate = Priv_RateFromExtended(commData + kF_Aiff_COMM_Rate);
    const char* compression =
        compressed ? reinterpret_cast<const char*>(commData + kF_Aiff_COMM_Compression) : kF_Aiff_CompressionNone;
    std::memcpy(outInfo->compression, compression, 4);
    outInfo->data = ssndData + kF_Aiff_SSND_HeaderSize + offset;
    outInfo->dataSize = ssnd.size - offset - kF_Aiff_SSND_HeaderSize;
    // AIFF samples are always signed.
    outInfo->isSigned = true;
    // Only uncompressed 16-bit data is swapped. IMA4 packets are left in file order for the
    // repacker.
    if (outInfo->bits == 16 && std::memcmp(outInfo->compression, kF_Aiff_CompressionNone, 4) == 0)
        Priv_SwapSamples(inOutData + (outInfo->data - inOutData), outInfo->dataSize);
    return kST_Err_None;
}

int16_t _ST_CheckWAVE(const uint8_t* inData, uint32_t inSize)
{
    if (inData == nullptr || inSize < kF_Sound_ContainerHeaderSize)
        return kST_Err_NotSoundImage;
    // RIFF marks little-endian numbers and RIFX big-endian ones; anything else is refused.
    const bool little = F_Sound_IsID(inData, kF_Sound_RIFF);
    if (!little && !F_Sound_IsID(inData, kF_Sound_RIFX))
        return kST_Err_NotSoundImage;
    const uint32_t size = Priv_Get32(inData + kF_Sound_ContainerOffset_Size, !little);
    // As for AIFF, 8 + container size must not exceed the image.
    if (size > inSize - kF_Sound_ChunkHeaderSize ||
        !F_Sound_IsID(inData + kF_Sound_ContainerOffset_FormType, kF_Sound_WAVE))
        return kST_Err_NotSoundImage;
    return kST_Err_None;
}

int16_t _ST_ParseWAVE(uint8_t* inOutData, uint32_t inSize, ST_SoundInfo* outInfo)
{
    const int16_t check = _ST_CheckWAVE(inOutData, inSize);
    if (check != kST_Err_None)
        return check;
    const bool little = F_Sound_IsID(inOutData, kF_Sound_RIFF);
    const uint32_t end = kF_Sound_ChunkHeaderSize + Priv_Get32(inOutData + kF_Sound_ContainerOffset_Size, !little);
    auto read16 = [little](const uint8_t* p) { return little ? F_Bytes_GetLE16(p) : F_Bytes_GetBE16(p); };
    auto read32 = [little](const uint8_t* p) { return Priv_Get32(p, !little); };

    Priv_Chunk fmt;
    // The first fmt chunk is taken, and refused if it is too short or overflows the container.
    if (!Priv_FindChunk(inOutData, end, kF_Wave_fmt, !little, kF_Wave_fmt_MinSize, true, fmt) ||
        fmt.size < kF_Wave_fmt_MinSize || !fmt.fits)
        return kST_Err_DamagedImage;
    Priv_Chunk data;
    // The first data chunk of at least 10 bytes that fits the container holds the samples.
    if (!Priv_FindChunk(inOutData, end, kF_Wave_data, !little, kPriv_data_MinSize, false, data))
        return kST_Err_DamagedImage;
    const uint8_t* fmtData = inOutData + fmt.start + kF_Sound_ChunkHeaderSize;
    // Only uncompressed PCM is read. Other format tags count as damaged.
    if (read16(fmtData + kF_Wave_fmt_FormatTag) != kF_Wave_FormatPCM)
        return kST_Err_DamagedImage;

    outInfo->channels = read16(fmtData + kF_Wave_fmt_Channels);
    outInfo->bits = read16(fmtData + kF_Wave_fmt_Bits);
    // WAVE stores an integer rate, converted here to 16.16.
    outInfo->sampleRate = UInt32_To_UFix32(read32(fmtData + kF_Wave_fmt_Rate));
    std::memcpy(outInfo->compression, kF_Aiff_CompressionNone, 4);
    outInfo->data = inOutData + data.start + kF_Sound_ChunkHeaderSize;
    outInfo->dataSize = data.size;
    outInfo->isSigned = outInfo->bits != 8;  // 8-bit WAVE samples are unsigned
    // Only RIFX 16-bit samples need swapping. RIFF samples are already little-endian.
    if (!little && outInfo->bits == 16)
        Priv_SwapSamples(inOutData + data.start + kF_Sound_ChunkHeaderSize, data.size);
    return kST_Err_None;
}

int16_t _ST_ParseSoundImage(uint8_t* inOutData, uint32_t inSize, ST_SoundInfo* outInfo)
{
    int16_t result;
    // AIFF is tried first. Each parser repeats its own check, which also decides the error it
    // returns.
    if (_ST_CheckAIFF(inOutData, inSize) == kST_Err_None)
        result = _ST_ParseAIFF(inOutData, inSize, outInfo);
    else if (_ST_CheckWAVE(inOutData, inSize) == kST_Err_None)
        result = _ST_ParseWAVE(inOutData, inSize, outInfo);
    else
        result = kST_Err_NotSoundImage;
    if (result != kST_Err_None)
        return result;
    // Only mono is played. Stereo images are recognised but refused.
    if (outInfo->channels > 1)
        return kST_Err_CannotPlay;
    // Samples of any other width would play as noise.
    if (std::memcmp(outInfo->compression, kF_Aiff_CompressionNone, 4) == 0)
        return outInfo->bits == 8 || outInfo->bits == 16 ? kST_Err_None : kST_Err_CannotPlay;
    // IMA4 is accepted only with a 16-bit sample size field.
    if (std::memcmp(outInfo->compression, kF_Aiff_CompressionIma4, 4) == 0)
        return outInfo->bits == 16 ? kST_Err_None : kST_Err_CannotPlay;
    return kST_Err_CannotPlay;
}

ST_SoundRef _ST_SoundRefCreate(const ST_SoundInfo* inInfo)
{
    // IMA4 data is repacked as it is; everything else is taken as plain samples and encoded.
    if (std::memcmp(inInfo->compression, kF_Aiff_CompressionIma4, 4) == 0)
        return Priv_RepackIMA4(*inInfo);
    return Priv_EncodeSamples(*inInfo);
}

int16_t ST_LoadIndirect(ST_Handle inHandle, ST_SoundRef* outRef)
{
    *outRef = nullptr;
    uint8_t* data = IndirectGetData(inHandle);
    if (data == nullptr)
        return kST_Err_SystemCall;
    // The handle is locked while its bytes are read. Its earlier lock state is restored
    // afterwards, so a handle the caller had locked stays locked.
    const bool wasLocked = IndirectSetLock(inHandle, true);
    ST_SoundInfo info;
    // Parsing swaps 16-bit big-endian samples inside the handle, so the handle's image is changed
    // in place.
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
