// Integers read from and written to byte buffers in a stated byte order, for the stored
// layouts that name theirs (Zip and preferences little-endian, AIFF and pictures as given).
#pragma once
#include <cstdint>

inline uint16_t U_Bytes_GetLE16(const uint8_t* inBytes)
{
    return static_cast<uint16_t>(inBytes[0] | (inBytes[1] << 8));
}

inline uint32_t U_Bytes_GetLE32(const uint8_t* inBytes)
{
    return static_cast<uint32_t>(inBytes[0]) | (static_cast<uint32_t>(inBytes[1]) << 8) |
           (static_cast<uint32_t>(inBytes[2]) << 16) | (static_cast<uint32_t>(inBytes[3]) << 24);
}

inline uint16_t U_Bytes_GetBE16(const uint8_t* inBytes)
{
    return static_cast<uint16_t>((inBytes[0] << 8) | inBytes[1]);
}

inline uint32_t U_Bytes_GetBE32(const uint8_t* inBytes)
{
    return (static_cast<uint32_t>(inBytes[0]) << 24) | (static_cast<uint32_t>(inBytes[1]) << 16) |
           (static_cast<uint32_t>(inBytes[2]) << 8) | inBytes[3];
}

inline void U_Bytes_PutLE32(uint8_t* outBytes, uint32_t inValue)
{
    for (int i = 0; i < 4; ++i)
        outBytes[i] = static_cast<uint8_t>(inValue >> (8 * i));
}
