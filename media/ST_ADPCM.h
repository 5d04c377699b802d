// IMA ADPCM: the step and index tables, the reference encoder (sound refs) and decoder (music),
// and the mixer's own decoding step, whose rounding differs from the reference on purpose.
#pragma once
#include <cstdint>

constexpr int kST_ADPCM_MaxIndex = 88;
extern const int16_t kST_ADPCM_StepTable[kST_ADPCM_MaxIndex + 1];
extern const int8_t kST_ADPCM_IndexTable[16];

struct adpcm_state {
    int16_t valprev;  // predicted value
    int16_t index;    // step index, 0 to 88
};

// Encodes inNumSamples samples from the state given; code k goes into word k / 4 at bits
// 12-15, 8-11, 4-7, 0-3 for k % 4 = 0, 1, 2, 3 (the words must start cleared).
void adpcm_coder(const int16_t* inSamples, uint16_t* outWords, uint32_t inNumSamples, adpcm_state* inOutState);

// Decodes inNumSamples codes, two to a byte with the low nibble first, into every
// inOutStride-th slot of outSamples.
void adpcm_decoder(const uint8_t* inCodes, int16_t* outSamples, int inNumSamples, int inOutStride,
                   adpcm_state* inOutState);

// The mixer's decoding step for one code: diff = (((c & 7) * 16 + 8) * step) >> 6.
inline int32_t ST_ADPCM_MixerStep(uint32_t inCode, int32_t& inOutPredicted, int32_t& inOutIndex)
{
    const int32_t step = kST_ADPCM_StepTable[inOutIndex];
    inOutIndex += kST_ADPCM_IndexTable[inCode & 15];
    inOutIndex = inOutIndex < 0 ? 0 : (inOutIndex > kST_ADPCM_MaxIndex ? kST_ADPCM_MaxIndex : inOutIndex);
    const int32_t diff = ((static_cast<int32_t>(inCode & 7) * 16 + 8) * step) >> 6;
    int32_t value = (inCode & 8) != 0 ? inOutPredicted - diff : inOutPredicted + diff;
    value = value < -32768 ? -32768 : (value > 32767 ? 32767 : value);
    inOutPredicted = value;
    return value;
}
