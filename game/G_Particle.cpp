// Particle drawing; there are no particles yet.
#include "G_Particle.h"

void G_Particle_Draw() {}
