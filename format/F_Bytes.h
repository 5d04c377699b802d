// Integers in a stated byte order: read from and written into byte buffers, or appended to a
// growing buffer (a std::vector<uint8_t> or a std::string), for the stored layouts that name
// their order (Zip and preferences little-endian, AIFF big-endian, WAVE either).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The buffer the writers build.
typedef std::vector<uint8_t> F_Bytes;

inline uint16_t F_Bytes_GetLE16(const uint8_t* inBytes)
{
    return static_cast<uint16_t>(inBytes[0] | (inBytes[1] << 8));
}

inline uint32_t F_Bytes_GetLE32(const uint8_t* inBytes)
{
    return static_cast<uint32_t>(inBytes[0]) | (static_cast<uint32_t>(inBytes[1]) << 8) |
           (static_cast<uint32_t>(inBytes[2]) << 16) | (static_cast<uint32_t>(inBytes[3]) << 24);
}

inline uint16_t F_Bytes_GetBE16(const uint8_t* inBytes)
{
    return static_cast<uint16_t>((inBytes[0] << 8) | inBytes[1]);
}

inline uint32_t F_Bytes_GetBE32(const uint8_t* inBytes)
{
    return (static_cast<uint32_t>(inBytes[0]) << 24) | (static_cast<uint32_t>(inBytes[1]) << 16) |
           (static_cast<uint32_t>(inBytes[2]) << 8) | inBytes[3];
}

// Writers over bytes already there (a size field patched once what follows it is known).
inline void F_Bytes_PutLE16(uint8_t* outBytes, uint32_t inValue)
{
    outBytes[0] = static_cast<uint8_t>(inValue);
    outBytes[1] = static_cast<uint8_t>(inValue >> 8);
}

inline void F_Bytes_PutLE32(uint8_t* outBytes, uint32_t inValue)
{
    for (int i = 0; i < 4; ++i)
        outBytes[i] = static_cast<uint8_t>(inValue >> (8 * i));
}

inline void F_Bytes_PutBE16(uint8_t* outBytes, uint32_t inValue)
{
    outBytes[0] = static_cast<uint8_t>(inValue >> 8);
    outBytes[1] = static_cast<uint8_t>(inValue);
}

inline void F_Bytes_PutBE32(uint8_t* outBytes, uint32_t inValue)
{
    for (int i = 0; i < 4; ++i)
        outBytes[i] = static_cast<uint8_t>(inValue >> (24 - 8 * i));
}

// The same over a std::string of bytes.
inline void F_Bytes_PutLE16(std::string& ioBytes, size_t inOffset, uint32_t inValue)
{
    F_Bytes_PutLE16(reinterpret_cast<uint8_t*>(ioBytes.data() + inOffset), inValue);
}

inline void F_Bytes_PutLE32(std::string& ioBytes, size_t inOffset, uint32_t inValue)
{
    F_Bytes_PutLE32(reinterpret_cast<uint8_t*>(ioBytes.data() + inOffset), inValue);
}

// Appenders; ioBytes is a std::vector<uint8_t> or a std::string.
template <class Bytes>
void F_Bytes_AppendU8(Bytes& ioBytes, uint32_t inValue)
{
    ioBytes.push_back(static_cast<typename Bytes::value_type>(inValue & 0xFF));
}

template <class Bytes>
void F_Bytes_AppendLE16(Bytes& ioBytes, uint32_t inValue)
{
    F_Bytes_AppendU8(ioBytes, inValue);
    F_Bytes_AppendU8(ioBytes, inValue >> 8);
}

template <class Bytes>
void F_Bytes_AppendLE32(Bytes& ioBytes, uint32_t inValue)
{
    F_Bytes_AppendLE16(ioBytes, inValue & 0xFFFF);
    F_Bytes_AppendLE16(ioBytes, inValue >> 16);
}

template <class Bytes>
void F_Bytes_AppendBE16(Bytes& ioBytes, uint32_t inValue)
{
    F_Bytes_AppendU8(ioBytes, inValue >> 8);
    F_Bytes_AppendU8(ioBytes, inValue);
}

template <class Bytes>
void F_Bytes_AppendBE32(Bytes& ioBytes, uint32_t inValue)
{
    F_Bytes_AppendBE16(ioBytes, inValue >> 16);
    F_Bytes_AppendBE16(ioBytes, inValue & 0xFFFF);
}

// The characters of a text, without a terminator.
template <class Bytes>
void F_Bytes_AppendText(Bytes& ioBytes, const std::string& inText)
{
    ioBytes.insert(ioBytes.end(), inText.begin(), inText.end());
}
