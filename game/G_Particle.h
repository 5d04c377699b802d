// Particles as the frame interface sees them: drawn straight into the front buffer between
// the ground and air layers. Nothing to draw until the particle system is built.
#pragma once

void G_Particle_Draw();
