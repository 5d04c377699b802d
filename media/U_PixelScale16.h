// The scaled blitters: a pixel block stretched or shrunk onto a destination rectangle by
// nearest-neighbour sampling, in the four effects of the unscaled blitters, whose walk draws
// the samples: the same blend arithmetic, and every drawn pixel's unused top bit clear.
#pragma once
#include "U_SpriteBlit.h"
#include "U_Utils.h"

#include <cstdint>

// What is sampled: rows of pixels rowBytes apart, optionally an alpha map of the same
// layout; without a map, pixels equal to the key are not drawn when useKey is set.
struct U_PixelScale16_Source {
    const uint16_t* pixels;
    const uint16_t* alphaMap;
    int32_t rowBytes;
    int32_t width;
    int32_t height;
    bool useKey;
    uint16_t key;
};

// The destination rectangle of a frame of w x h centred at (x, y) at the scale:
// left = trunc(x - s*w / 2), width = trunc(s*w), and likewise down. False when it is less
// than one pixel wide or high, or lies beyond any buffer.
bool U_PixelScale16_GetDestRect(int32_t x, int32_t y, int32_t inWidth, int32_t inHeight, float inScale,
                                U_Rect& outRect);

// Destination pixel (i, j) of the rectangle takes the source pixel at column
// (i - left) * width / destination width and row (j - top) * height / destination height.
// Only pixels inside the limit rectangle and the target are written; a blend of 32 or more
// draws nothing (the normal effect has no blend).
void U_PixelScale16_Draw(const U_PixelScale16_Source& inSource, const U_SpriteBlit_Target& inTarget,
                         const U_Rect& inDestRect, const U_Rect& inLimit, U_SpriteBlit_Effect inEffect,
                         uint32_t inBlend, uint16_t inColour);
