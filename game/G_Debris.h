// Debris: the ground obstacles of the current level, rectangles left on the terrain by
// destroyed ground units and by obstacle units. They are never drawn; they only stop the
// ground units that collide with obstacles, and they scroll with the terrain.
#pragma once
#include "U_Utils.h"

void G_Debris_Init();
void G_Debris_ShutDown();
// Drops every rectangle.
void G_Debris_ResetAtLevelStart();
// Adds a copy of the rectangle (screen coordinates).
void G_Debris_New(U_Rect* inBounds);
// Moves every rectangle down by the terrain's scroll of this frame.
void G_Debris_Process();
// True when some rectangle overlaps the given one, shared edges included.
bool G_Debris_CheckCollision(U_Rect* inBounds);
int G_Debris_GetNumActive();
