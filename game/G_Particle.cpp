// Particle drawing; there are no particles yet.
#include "G_Particle.h"

void G_Particle_NewGroup(G_Particle_Settings*) {}
void G_Particle_Draw() {}
