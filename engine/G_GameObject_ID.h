// Tag identifiers: four characters whose bytes, in memory order, read in reading order (the
// format layer's F_ID, under the engine's names).
#pragma once
#include "F_ID.h"

#include <cstdint>

typedef F_ID G_GameObject_ID;

// The identifier whose bytes in memory are the four characters a, b, c, d.
constexpr G_GameObject_ID G_GameObject_MakeID(const char (&inText)[5]) { return F_ID_Make(inText); }

constexpr G_GameObject_ID kG_GameObject_ID_None = G_GameObject_MakeID("none");

// Writes the identifier as a terminated text of at most four characters.
inline void G_GameObject_GetStringID(G_GameObject_ID inID, char outText[5]) { F_ID_ToText(inID, outText); }
// The first four bytes of the text; "none" (and a log line) for a shorter text.
G_GameObject_ID G_GameObject_ConvertStringToID(const char* inText);
