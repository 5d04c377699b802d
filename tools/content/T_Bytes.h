// Byte buffers for the generator's writers: appending integers in either byte order, and
// patching a 32-bit size field once the bytes after it are known.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

typedef std::vector<uint8_t> T_Bytes;

inline void T_Bytes_PutU8(T_Bytes& ioBytes, uint32_t inValue) { ioBytes.push_back(static_cast<uint8_t>(inValue)); }

inline void T_Bytes_PutLE16(T_Bytes& ioBytes, uint32_t inValue)
{
    ioBytes.push_back(static_cast<uint8_t>(inValue));
    ioBytes.push_back(static_cast<uint8_t>(inValue >> 8));
}

inline void T_Bytes_PutLE32(T_Bytes& ioBytes, uint32_t inValue)
{
    T_Bytes_PutLE16(ioBytes, inValue & 0xFFFF);
    T_Bytes_PutLE16(ioBytes, inValue >> 16);
}

inline void T_Bytes_PutBE16(T_Bytes& ioBytes, uint32_t inValue)
{
    ioBytes.push_back(static_cast<uint8_t>(inValue >> 8));
    ioBytes.push_back(static_cast<uint8_t>(inValue));
}

inline void T_Bytes_PutBE32(T_Bytes& ioBytes, uint32_t inValue)
{
    T_Bytes_PutBE16(ioBytes, inValue >> 16);
    T_Bytes_PutBE16(ioBytes, inValue & 0xFFFF);
}

inline void T_Bytes_SetBE32(T_Bytes& ioBytes, size_t inOffset, uint32_t inValue)
{
    ioBytes[inOffset] = static_cast<uint8_t>(inValue >> 24);
    ioBytes[inOffset + 1] = static_cast<uint8_t>(inValue >> 16);
    ioBytes[inOffset + 2] = static_cast<uint8_t>(inValue >> 8);
    ioBytes[inOffset + 3] = static_cast<uint8_t>(inValue);
}

// The characters of a text, without a terminator.
inline void T_Bytes_PutText(T_Bytes& ioBytes, const std::string& inText)
{
    ioBytes.insert(ioBytes.end(), inText.begin(), inText.end());
}
