// The content areas: each builds its tags from a description in code and adds them to the
// packs. Each lives in its own file (T_Area_<name>.cpp).
#pragma once
#include "T_Pack.h"

// Permanent numbers, rectangles, colours, object identifiers and the string lists.
void T_Area_Data(T_Packs& ioPacks);
// Pictures (publisher logo, backgrounds, score bar) and the permanent sprite groups.
void T_Area_Interface(T_Packs& ioPacks);
// The sprite font and the permanent text formats.
void T_Area_Font(T_Packs& ioPacks);
// The permanent sound effects and the publisher sound.
void T_Area_Sounds(T_Packs& ioPacks);
// The interface and pre-level music.
void T_Area_Music(T_Packs& ioPacks);

// Every area in order.
void T_Areas_BuildAll(T_Packs& ioPacks);
