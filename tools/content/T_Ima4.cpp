// IMA ADPCM packet encoder (the reference encoder's arithmetic).
#include "T_Ima4.h"

#include <algorithm>

namespace {

constexpr int kPriv_IndexTable[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};
constexpr int kPriv_StepTable[89] = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

int Priv_Clamp16(int inValue) { return std::min(32767, std::max(-32768, inValue)); }

// The difference a code adds, as the reference decoder computes it.
int Priv_Difference(int inCode, int inStep)
{
    int difference = inStep >> 3;
    if (inCode & 4)
        difference += inStep;
    if (inCode & 2)
        difference += inStep >> 1;
    if (inCode & 1)
        difference += inStep >> 2;
    return (inCode & 8) ? -difference : difference;
}

int Priv_Encode(int inSample, T_Ima4_State& ioState)
{
    int step = kPriv_StepTable[ioState.index];
    int difference = inSample - ioState.predicted;
    int code = 0;
    if (difference < 0) {
        code = 8;
        difference = -difference;
    }
    if (difference >= step) {
        code |= 4;
        difference -= step;
    }
    step >>= 1;
    if (difference >= step) {
        code |= 2;
        difference -= step;
    }
    step >>= 1;
    if (difference >= step)
        code |= 1;
    ioState.predicted = Priv_Clamp16(ioState.predicted + Priv_Difference(code, kPriv_StepTable[ioState.index]));
    ioState.index = std::min(88, std::max(0, ioState.index + kPriv_IndexTable[code]));
    return code;
}

} // namespace

void T_Ima4_EncodePacket(const int16_t* inSamples, int inCount, T_Ima4_State& ioState, T_Bytes& ioOut)
{
    int16_t samples[kT_Ima4_SamplesPerPacket];
    for (int i = 0; i < kT_Ima4_SamplesPerPacket; ++i)
        samples[i] = inCount > 0 ? inSamples[std::min(i, inCount - 1)] : 0;
    // The header holds the first sample rounded to the nearest multiple of 128.
    const int rounded = std::min(32640, std::max(-32768, ((samples[0] + 64 + 32768) & ~0x7F) - 32768));
    ioState.predicted = rounded;
    const uint32_t header = (static_cast<uint32_t>(rounded) & 0xFF80u) | static_cast<uint32_t>(ioState.index);
    T_Bytes_PutBE16(ioOut, header);
    int codes[kT_Ima4_SamplesPerPacket] = {};
    for (int i = 1; i < kT_Ima4_SamplesPerPacket; ++i)
        codes[i - 1] = Priv_Encode(samples[i], ioState);
    for (int i = 0; i < kT_Ima4_SamplesPerPacket; i += 2)
        ioOut.push_back(static_cast<uint8_t>(codes[i] | (codes[i + 1] << 4)));
}
