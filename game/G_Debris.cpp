// Debris, until the obstacle list is built: nothing is kept and nothing is touched.
#include "G_Debris.h"

void G_Debris_New(U_Rect*) {}
bool G_Debris_CheckCollision(U_Rect*) { return false; }
