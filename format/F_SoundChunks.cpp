// The 80-bit extended numbers of AIFF rates.
#include "F_SoundChunks.h"

#include "F_Bytes.h"

#include <cmath>

double F_Sound_ReadExtended(const uint8_t inBytes[kF_Aiff_ExtendedSize])
{
    // The exponent is biased by 16383 and the mantissa has an explicit integer bit, so high is
    // scaled by 2^(e-16383-31) and low by 2^(e-16383-63). For 44100 the exponent is 16398 and high
    // is 0xAC440000, which gives 0xAC440000 * 2^-16 = 44100.
    const int exponent = ((inBytes[0] & 0x7F) << 8) | inBytes[1];
    const uint32_t high = F_Bytes_GetBE32(inBytes + 2);
    const uint32_t low = F_Bytes_GetBE32(inBytes + 6);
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

void F_Sound_WriteExtended(uint32_t inRate, uint8_t outBytes[kF_Aiff_ExtendedSize])
{
    int exponent = 16383 + 31;
    // The rate starts in the top 32 bits at exponent 16383+31 and is shifted until bit 63 is set.
    // 44100 shifts 16 times, to exponent 16398, and a rate of 0 writes all zeros.
    uint64_t mantissa = static_cast<uint64_t>(inRate) << 32;
    if (inRate == 0)
        exponent = 0;
    else
        while ((mantissa & 0x8000000000000000ull) == 0) {
            mantissa <<= 1;
            --exponent;
        }
    F_Bytes_PutBE16(outBytes, static_cast<uint32_t>(exponent));
    F_Bytes_PutBE32(outBytes + 2, static_cast<uint32_t>(mantissa >> 32));
    F_Bytes_PutBE32(outBytes + 6, static_cast<uint32_t>(mantissa & 0xFFFFFFFFu));
}
