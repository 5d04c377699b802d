// Motion blur: fading copies of an entity's current look left where the entity was. The
// copies come from a pool of 1000 game objects made once at start-up; each fades by its rate
// every game frame and returns to the pool once it falls below invisible.
#pragma once
#include "G_GameObject.h"

#include <cstdint>

constexpr int kG_MotionBlur_PoolSize = 1000;

struct G_MotionBlur_Request {
    G_GameObject* source;
    float startVisibility;     // percent
    float visibilityDecrease;  // percent per frame
    bool copyGlow;
};

void G_MotionBlur_Init();
void G_MotionBlur_ShutDown();
// No blurs; the whole pool free; the limit message may show again.
void G_MotionBlur_ResetAtLevelStart();
// Nothing when the pool is full (the first refusal of a level is reported).
void G_MotionBlur_New(G_MotionBlur_Request* inRequest);
void G_MotionBlur_Process();
void G_MotionBlur_BuildDrawList();
int G_MotionBlur_GetNumActive();
// The active blur inIndex (in list order), for diagnostics and tests; NULL when none.
const G_GameObject* G_MotionBlur_GetActive(int inIndex);
