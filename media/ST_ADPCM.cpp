// IMA ADPCM reference encoder and decoder over the standard 89-step table.
#include "ST_ADPCM.h"

// Step sizes indexed by the step index, from 7 at index 0 to 32767 at index 88; a code's three
// magnitude bits pick fractions of the current entry.
const int16_t kST_ADPCM_StepTable[kST_ADPCM_MaxIndex + 1] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// The step-index change for each 4-bit code: the sign bit (8) does not matter, so the two halves
// repeat; magnitudes 0 to 3 move the index down one entry, 4 to 7 move it up 2, 4, 6 or 8.
const int8_t kST_ADPCM_IndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

namespace {
// Applied both to the index read from the caller's state and after each adjustment, so the table
// is never read out of range.
int32_t Priv_ClampIndex(int32_t inIndex)
{
    return inIndex < 0 ? 0 : (inIndex > kST_ADPCM_MaxIndex ? kST_ADPCM_MaxIndex : inIndex);
}

int32_t Priv_ClampSample(int32_t inValue) { return inValue < -32768 ? -32768 : (inValue > 32767 ? 32767 : inValue); }
}  // namespace

// Each sample is quantised greedily against step, step/2 and step/4, while vpdiff adds up exactly
// what the decoder will rebuild. Example with step 7 and diff 10: 10 >= 7 gives code 4, diff 3,
// vpdiff 0 + 7; then step 3 and 3 >= 3 gives code 6, vpdiff 10; then step 1 and 0 < 1 gives no
// bit.
void adpcm_coder(const int16_t* inSamples, uint16_t* outWords, uint32_t inNumSamples, adpcm_state* inOutState)
{
    int32_t valpred = inOutState->valprev;
    int32_t index = Priv_ClampIndex(inOutState->index);
    int32_t step = kST_ADPCM_StepTable[index];
    for (uint32_t k = 0; k < inNumSamples; ++k) {
        int32_t diff = inSamples[k] - valpred;
        const int32_t sign = diff < 0 ? 8 : 0;
        if (sign != 0)
            diff = -diff;
        int32_t delta = 0;
        int32_t vpdiff = step >> 3;
        if (diff >= step) {
            delta = 4;
            diff -= step;
            vpdiff += step;
        }
        step >>= 1;
        if (diff >= step) {
            delta |= 2;
            diff -= step;
            vpdiff += step;
        }
        step >>= 1;
        if (diff >= step) {
            delta |= 1;
            vpdiff += step;
        }
        valpred = Priv_ClampSample(sign != 0 ? valpred - vpdiff : valpred + vpdiff);
        delta |= sign;
        index = Priv_ClampIndex(index + kST_ADPCM_IndexTable[delta]);
        step = kST_ADPCM_StepTable[index];
        // Codes are ORed in, never stored, so the words must start cleared; k = 5 lands in word 1
        // at bits 8 to 11.
        outWords[k >> 2] = static_cast<uint16_t>(outWords[k >> 2] | (delta << ((3 - (k & 3)) * 4)));
    }
    inOutState->valprev = static_cast<int16_t>(valpred);
    inOutState->index = static_cast<int16_t>(index);
}

void adpcm_decoder(const uint8_t* inCodes, int16_t* outSamples, int inNumSamples, int inOutStride,
                   adpcm_state* inOutState)
{
    int32_t valpred = inOutState->valprev;
    int32_t index = Priv_ClampIndex(inOutState->index);
    for (int k = 0; k < inNumSamples; ++k) {
        // k = 3 reads the high nibble of byte 1.
        const int32_t delta = (k & 1) == 0 ? (inCodes[k >> 1] & 0x0F) : (inCodes[k >> 1] >> 4);
        // The step is taken before the index moves, the same order the coder uses, so both sides
        // track the same table position.
        const int32_t step = kST_ADPCM_StepTable[index];
        index = Priv_ClampIndex(index + kST_ADPCM_IndexTable[delta]);
        int32_t vpdiff = step >> 3;
        if ((delta & 4) != 0)
            vpdiff += step;
        if ((delta & 2) != 0)
            vpdiff += step >> 1;
        if ((delta & 1) != 0)
            vpdiff += step >> 2;
        valpred = Priv_ClampSample((delta & 8) != 0 ? valpred - vpdiff : valpred + vpdiff);
        // A stride of 2 fills one channel of an interleaved stereo buffer.
        outSamples[k * inOutStride] = static_cast<int16_t>(valpred);
    }
    inOutState->valprev = static_cast<int16_t>(valpred);
    inOutState->index = static_cast<int16_t>(index);
}
