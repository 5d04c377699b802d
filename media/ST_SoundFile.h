// Sound images for the mixer: the AIFF/AIFC and WAVE (RIFF and RIFX) readers, and the
// conversion of their samples into a sound ref, the mixer's in-memory 4-bit ADPCM form.
#pragma once
#include "ST_Platform.h"

#include <cstdint>

// A sound ref, one block from MemoryAllocate, never stored in a file (numbers in machine order):
//    0  4  the characters "asnd"
//    4  4  number of samples (= number of 4-bit codes)
//    8  4  sample rate, 16.16
//   12  4  the characters "AMIm"
//   16  …  IMA ADPCM codes, four to a 16-bit word: the first in bits 12-15, then 8-11, 4-7,
//          0-3; the unused codes of the last word are 0
typedef uint8_t* ST_SoundRef;
constexpr uint32_t kST_SoundRef_Offset_Tag = 0;
constexpr uint32_t kST_SoundRef_Offset_NumSamples = 4;
constexpr uint32_t kST_SoundRef_Offset_Rate = 8;
constexpr uint32_t kST_SoundRef_Offset_Format = 12;
constexpr uint32_t kST_SoundRef_Offset_Codes = 16;

struct ST_SoundRefHeader {
    uint32_t numSamples;
    uint32_t rate;  // 16.16
};
void ST_SoundRef_WriteHeader(ST_SoundRef outRef, const ST_SoundRefHeader& inHeader);
ST_SoundRefHeader ST_SoundRef_ReadHeader(const ST_SoundRef inRef);
inline const uint16_t* ST_SoundRef_GetCodes(const ST_SoundRef inRef)
{
    return reinterpret_cast<const uint16_t*>(inRef + kST_SoundRef_Offset_Codes);
}
// The code of sample k.
inline uint32_t ST_SoundRef_GetCode(const uint16_t* inCodes, uint32_t k)
{
    return (inCodes[k >> 2] >> ((3 - (k & 3)) * 4)) & 15;
}
void ST_SoundRef_Dispose(ST_SoundRef inRef);

// What a reader found in a sound image.
struct ST_SoundInfo {
    const uint8_t* data;   // the samples, inside the image
    uint32_t sampleRate;   // 16.16
    uint16_t bits;
    uint16_t channels;
    char compression[4];   // "NONE" for plain samples
    uint32_t dataSize;     // bytes
    bool isSigned;         // for 8-bit samples
};

// The readers check every chunk against the image's length before reading it. The parsers
// turn 16-bit big-endian samples into machine order in place.
int16_t _ST_CheckAIFF(const uint8_t* inData, uint32_t inSize);
int16_t _ST_ParseAIFF(uint8_t* inOutData, uint32_t inSize, ST_SoundInfo* outInfo);
int16_t _ST_CheckWAVE(const uint8_t* inData, uint32_t inSize);
int16_t _ST_ParseWAVE(uint8_t* inOutData, uint32_t inSize, ST_SoundInfo* outInfo);
// Reads an image of any accepted form and refuses what the mixer cannot play (anything but
// one channel of 8- or 16-bit samples, or of IMA4 packets).
int16_t _ST_ParseSoundImage(uint8_t* inOutData, uint32_t inSize, ST_SoundInfo* outInfo);
// A new sound ref of the samples, or NULL when memory runs out.
ST_SoundRef _ST_SoundRefCreate(const ST_SoundInfo* inInfo);

// Converts the sound image held in a movable handle into a new sound ref (NULL on error); the
// handle stays the caller's.
int16_t ST_LoadIndirect(ST_Handle inHandle, ST_SoundRef* outRef);

// The 10-byte big-endian IEEE 754 extended number of an AIFF header.
double ConvertFromIeeeExtended(const uint8_t inBytes[10]);
