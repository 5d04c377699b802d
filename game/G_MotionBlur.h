// Motion blur: fading copies of a game object left behind it.
#pragma once
#include "G_GameObject.h"

struct G_MotionBlur_Request {
    G_GameObject* source;
    float startVisibility;
    float visibilityDecrease;
    bool copyGlow;
};

void G_MotionBlur_New(G_MotionBlur_Request* inRequest);
