// Particles as the frame interface sees them: drawn straight into the front buffer between
// the ground and air layers. Nothing to draw until the particle system is built.
#pragma once
#include "G_GameObject_ID.h"
#include "U_Utils.h"

#include <cstdint>

struct G_Particle_Settings {
    U_Utils_Vector location;
    uint16_t colour;
    int32_t delay;
    bool ground;
    G_GameObject_ID size;
};

void G_Particle_NewGroup(G_Particle_Settings* inSettings);
void G_Particle_Draw();
