// From the drawing surface to stored pixels: 5-5-5 colours made for the game's default gamma
// setting, dithered without a visible pattern, and the stored grey levels of alpha plates.
#pragma once
#include "T_Image.h"

#include <cstdint>
#include <vector>

// The game brightens every imported picture by its gamma preference (140 unless the player
// changes it); pictures are stored darkened by the same amount so that they show as drawn.
constexpr int kT_Pixels_DefaultGammaPercent = 140;

// 5-5-5 pixel (bit 15 clear) of a colour over black, dithered by its position when asked.
uint16_t T_Pixels_To555(const T_Color& inColor, int x, int y, bool inDither);
std::vector<uint16_t> T_Pixels_ImageTo555(const T_Image& inImage, bool inDither);
// The same for a row of opaque colours (r, g, b floats a pixel), dithered, through a table:
// for the tall terrain pictures, where the per-pixel conversion would be too slow.
void T_Pixels_Row555(const float* inRgb, int inCount, int inY, uint16_t* outRow);

// The 5-bit level that the game, after its gamma, reads as the wanted level 0..31.
int T_Pixels_StoredLevelFor(int inWantedLevel);
// The alpha-plate level for a coverage: 0 opaque .. 30 nearly clear, 31 not drawn; already
// stored for the default gamma.
int T_Pixels_AlphaLevel(float inCoverage);
