// Tag identifiers: four characters whose bytes, in memory order, read in reading order.
#pragma once
#include <cstdint>

typedef uint32_t G_GameObject_ID;

// The identifier whose bytes in memory are the four characters a, b, c, d.
constexpr G_GameObject_ID G_GameObject_MakeID(const char (&inText)[5])
{
    return static_cast<uint32_t>(static_cast<uint8_t>(inText[0])) |
           (static_cast<uint32_t>(static_cast<uint8_t>(inText[1])) << 8) |
           (static_cast<uint32_t>(static_cast<uint8_t>(inText[2])) << 16) |
           (static_cast<uint32_t>(static_cast<uint8_t>(inText[3])) << 24);
}

constexpr G_GameObject_ID kG_GameObject_ID_None = G_GameObject_MakeID("none");

// Writes the identifier as a terminated text of at most four characters.
void G_GameObject_GetStringID(G_GameObject_ID inID, char outText[5]);
// The first four bytes of the text; "none" (and a log line) for a shorter text.
G_GameObject_ID G_GameObject_ConvertStringToID(const char* inText);
