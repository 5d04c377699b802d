// Four-character identifiers (tag types and tag identifiers): the value whose bytes, lowest
// first, are the four characters in reading order, and its text.
#pragma once
#include <cstdint>
#include <string>

typedef uint32_t F_ID;

// The identifier of the first four bytes of inText (which holds at least four).
constexpr F_ID F_ID_FromBytes(const char* inText)
{
    return static_cast<uint32_t>(static_cast<uint8_t>(inText[0])) |
           (static_cast<uint32_t>(static_cast<uint8_t>(inText[1])) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(inText[2])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(inText[3])) << 24);
}

// The identifier of the four characters a, b, c, d.
constexpr F_ID F_ID_Make(const char (&inText)[5]) { return F_ID_FromBytes(inText); }

// Writes the four characters and a terminator (a zero character ends the text early).
inline void F_ID_ToText(F_ID inID, char outText[5])
{
    for (int i = 0; i < 4; ++i)
        outText[i] = static_cast<char>((inID >> (8 * i)) & 0xFF);
    outText[4] = 0;
}

// The four characters as a string of exactly four bytes.
inline std::string F_ID_Text(F_ID inID)
{
    char text[5];
    F_ID_ToText(inID, text);
    return std::string(text, 4);
}
