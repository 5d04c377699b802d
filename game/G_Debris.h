// Debris: the ground obstacles of the current level, rectangles that stop ground units.
#pragma once
#include "U_Utils.h"

void G_Debris_New(U_Rect* inBounds);
bool G_Debris_CheckCollision(U_Rect* inBounds);
