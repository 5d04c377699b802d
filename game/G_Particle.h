// Particles: the small glowing sparks of explosions and hits. A group of 5 to 40 sparks of
// one colour bursts from a point, slows down, drifts with the terrain when it came from the
// ground and fades out; the sparks are blended straight into the front buffer. Creating a
// group draws one random number per spark; nothing else here touches the generator.
#pragma once
#include "G_GameObject_ID.h"
#include "U_Utils.h"

#include <cstdint>

// Size tags: sparks, speed and direction table.
constexpr G_GameObject_ID kG_Particle_Size_Tiny = G_GameObject_MakeID("tiny");     // 5, burst
constexpr G_GameObject_ID kG_Particle_Size_Small = G_GameObject_MakeID("smal");    // 10, burst
constexpr G_GameObject_ID kG_Particle_Size_Medium = G_GameObject_MakeID("med ");   // 20, burst
constexpr G_GameObject_ID kG_Particle_Size_Large = G_GameObject_MakeID("larg");    // 40, burst
constexpr G_GameObject_ID kG_Particle_Size_TinyRing = G_GameObject_MakeID("tici");   // 5, ring
constexpr G_GameObject_ID kG_Particle_Size_SmallRing = G_GameObject_MakeID("smci");  // 10, ring
constexpr G_GameObject_ID kG_Particle_Size_MediumRing = G_GameObject_MakeID("meci"); // 20, ring
constexpr G_GameObject_ID kG_Particle_Size_LargeRing = G_GameObject_MakeID("laci");  // 40, ring

// A spark is a 7 x 7 stamp.
constexpr int kG_Particle_SparkSize = 7;
constexpr int kG_Particle_MaxSparks = 40;
constexpr int kG_Particle_TableSize = 100;

struct G_Particle_Settings {
    U_Utils_Vector location;  // where the burst starts, play-area pixels
    uint16_t colour;          // 5-5-5 pixel of the sparks
    int32_t delay;            // frames before the group moves and shows
    bool ground;              // the sparks move with the terrain's vertical scroll
    G_GameObject_ID size;     // a size tag; any other creates nothing
};

// Fills the direction tables (302 random draws) and draws both cursors.
void G_Particle_Init();
void G_Particle_ShutDown();
void G_Particle_ResetAtLevelStart();
void G_Particle_NewGroup(const G_Particle_Settings* inSettings);
void G_Particle_Process();
// Blends every visible spark into the front buffer.
void G_Particle_Draw();
int G_Particle_GetNumActive();

// One spark of a group: a 7 x 7 stamp at its top-left corner, fading from 0 (opaque) to 32.
struct G_Particle_SparkState {
    bool active;
    uint16_t bright;
    uint16_t dark;
    int32_t fade;
    float x, y;
    float vx, vy;
};
// A spark as it stands, for diagnostics and tests: group inGroup (creation order), slot
// inSpark; false when there is no such group or slot.
bool G_Particle_GetSpark(int inGroup, int inSpark, G_Particle_SparkState* outSpark);
