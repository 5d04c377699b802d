// 16-bit pixels (RGB 5-5-5, top bit clear), colour conversions and the blend amounts that
// every blitter uses: 0 draws the source fully, 32 leaves the destination as it was.
#pragma once
#include "U_Utils.h"

#include <cstdint>

typedef uint16_t U_Pixel16;

// Blend amounts count 32nds of the destination kept.
constexpr uint32_t kU_Pixel16_Visible = 0;
constexpr uint32_t kU_Pixel16_Invisible = 32;

// Channel layout of a pixel.
constexpr int kU_Pixel16_RedShift = 10;
constexpr int kU_Pixel16_GreenShift = 5;
constexpr int kU_Pixel16_BlueShift = 0;
constexpr U_Pixel16 kU_Pixel16_RedMask = 0x7C00;
constexpr U_Pixel16 kU_Pixel16_GreenMask = 0x03E0;
constexpr U_Pixel16 kU_Pixel16_BlueMask = 0x001F;
constexpr U_Pixel16 kU_Pixel16_White = 0x7FFF;
constexpr U_Pixel16 kU_Pixel16_Black = 0x0000;

// Channels of 0..65535 to a pixel: the top five bits of each.
U_Pixel16 U_Pixel16_RGBToPixel16(const U_Utils_Color_RGB* inColor);
U_Pixel16 U_Pixel16_RGBToPixel16(long inRed, long inGreen, long inBlue);

// "RRGGBB" (hexadecimal, either case) to a pixel. "0" means no colour: false, silently;
// any other text that is not six characters long is logged and false. Each pair is read
// as a hexadecimal number up to its first other character.
bool U_Pixel16_HTMLStringToPixel16(const char* inText, U_Pixel16* outPixel);

// Visibility in percent (100 fully shown) to a blend amount 0..32.
uint32_t U_Pixel16_ConvertVisibilityPercentToBlendAmount(int inPercent);
