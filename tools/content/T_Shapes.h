// The arsenal's drawing kit: craft, vehicles, shots and pick-ups are stacks of shaded parts,
// each a signed-distance shape in the unit's own frame (nose toward -y, one unit = one pixel)
// with a colour. A stack renders at any heading straight from its shapes, so every direction
// is as crisp as the first, with a dark rim round the silhouette and light from the upper left
// after turning. Explosions, sparks and glows are drawn here too.
#pragma once
#include "T_Image.h"

#include <vector>

struct T_Part {
    T_Sdf shape;
    T_Color color;
    float relief = 1.0f;    // how strongly the light shapes the part (0 flat, e.g. glowing parts)
    float gloss = 0.0f;     // a soft highlight toward the light
};
typedef std::vector<T_Part> T_Body;

// Shape helpers in the unit's frame.
T_Sdf T_Shapes_Mirror(const std::vector<float>& inRightHalf);   // polygon from its right half (x >= 0), mirrored
T_Sdf T_Shapes_Ellipse(float inX, float inY, float inRadiusX, float inRadiusY);
T_Sdf T_Shapes_Union(const T_Sdf& inA, const T_Sdf& inB);
T_Sdf T_Shapes_Subtract(const T_Sdf& inA, const T_Sdf& inB);
T_Sdf T_Shapes_Moved(const T_Sdf& inShape, float inDx, float inDy);
T_Sdf T_Shapes_Turned(const T_Sdf& inShape, float inDegrees);   // about the unit's centre
// A regular polygon (e.g. six sides for a hexagonal plate).
T_Sdf T_Shapes_Regular(float inX, float inY, float inRadius, int inSides, float inDegrees);

// The body at a heading (degrees; 0 nose up, 90 nose right), in a picture of the given size
// with the unit's centre in the middle.
T_Image T_Shapes_Render(const T_Body& inBody, int inWidth, int inHeight, int inHeading, float inScale = 1.0f);
// One frame per direction, direction d at heading d × 360 / n.
std::vector<T_Image> T_Shapes_Directions(const T_Body& inBody, int inSize, int inDirections);

// A soft round glow: a hot core fading to the colour at the rim.
T_Image T_Shapes_Glow(int inSize, const T_Color& inCore, const T_Color& inRim, float inRadius, float inCoreShare);
// Explosion frames: a fireball that flares, rolls out in smoke and fades.
// inRagged: how far the noise pushes the fire's edge in and out (0: a round ball);
// inLastOpacity: how much of the smoke is left in the last frame (0: none).
std::vector<T_Image> T_Shapes_Explosion(int inSize, int inFrames, uint32_t inSeed, const T_Color& inHot,
                                        float inRagged = 0.5f, float inLastOpacity = 0.0f);
// Tumbling shards of debris, one frame per turn step.
std::vector<T_Image> T_Shapes_Debris(int inSize, int inFrames, uint32_t inSeed, const T_Color& inColor);
