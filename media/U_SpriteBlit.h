// The blitter module: the encoded sprite frame (pixels, key colour, optional alpha map) and
// its encoder, the 5-5-5 blend arithmetic, the unscaled blitters in four effects with and
// without clipping, and the colour strip. No blitter writes outside its target.
#pragma once
#include "U_Pixel16.h"
#include "U_Utils.h"

#include <cstdint>

class U_PixelBuffer;

// ---------------------------------------------------------------------------------------
// Blend arithmetic on 5-5-5 pixels. A blend amount or weight counts the 32nds of the
// destination kept: 0 (kU_Pixel16_Visible) draws the source, 32 (kU_Pixel16_Invisible)
// keeps the destination.

// Spreads the channels of a pixel apart (green moves to bits 20-24) so that all three can
// be multiplied by up to 32 in one 32-bit word.
constexpr uint32_t U_SpriteBlit_Spread(uint16_t inPixel)
{
    return (static_cast<uint32_t>(inPixel & 0x03E0u) << 15) | (inPixel & 0x7C1Fu);
}

// Packs a spread sum of weights totalling 32 back into a pixel: each channel / 32, floored.
constexpr uint16_t U_SpriteBlit_Unspread(uint32_t inSum)
{
    return static_cast<uint16_t>(((inSum >> 20) & 0x03E0u) | ((inSum >> 5) & 0x7C1Fu));
}

// Each channel becomes floor(((32 - w) * source + w * destination) / 32); w is 0..32.
constexpr uint16_t U_SpriteBlit_Blend(uint16_t inSource, uint16_t inDestination, uint32_t inWeight)
{
    return U_SpriteBlit_Unspread((32u - inWeight) * U_SpriteBlit_Spread(inSource) +
                                 inWeight * U_SpriteBlit_Spread(inDestination));
}

// Each channel becomes floor(destination * f / 32); f is 0..32.
constexpr uint16_t U_SpriteBlit_Darken(uint16_t inDestination, uint32_t inFactor)
{
    return U_SpriteBlit_Unspread(inFactor * U_SpriteBlit_Spread(inDestination));
}

// ---------------------------------------------------------------------------------------
// Encoded frame: one memory block per frame, in this layout (machine byte order):
//   offset  0  int32   integrity word 1234567890
//   offset  4  int32   width in pixels (1..300)
//   offset  8  int32   height in pixels (1..256)
//   offset 12  int32   bits per pixel, always 16
//   offset 16  uint16  key colour
//   offset 18  uint8   has alpha map (1 or 0)
//   offset 19  uint8   reserved
//   offset 20  int32   offset of the alpha map from the block's start, or 0 without one
//   offset 24          width x height pixels, row by row, top row first, no gaps
//   then               the alpha map when present: one uint16 per pixel in the same order
// Alpha map values: 0..30 the 32nds of the destination kept, 32 not drawn, and 1000 as the
// first value of a row whose pixels are all not drawn.

constexpr int32_t kU_SpriteBlit_Frame_IntegrityOffset = 0;
constexpr int32_t kU_SpriteBlit_Frame_WidthOffset = 4;
constexpr int32_t kU_SpriteBlit_Frame_HeightOffset = 8;
constexpr int32_t kU_SpriteBlit_Frame_BitsPerPixelOffset = 12;
constexpr int32_t kU_SpriteBlit_Frame_KeyColourOffset = 16;
constexpr int32_t kU_SpriteBlit_Frame_HasAlphaMapOffset = 18;
constexpr int32_t kU_SpriteBlit_Frame_AlphaMapOffsetOffset = 20;
constexpr int32_t kU_SpriteBlit_Frame_HeaderSize = 24;

constexpr int32_t kU_SpriteBlit_MaxWidth = 300;
constexpr int32_t kU_SpriteBlit_MaxHeight = 256;
constexpr uint16_t kU_SpriteBlit_AlphaMap_Skip = 32;
constexpr uint16_t kU_SpriteBlit_AlphaMap_SkipRow = 1000;

struct U_SpriteBlit_FrameHeader {
    int32_t integrity;
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;
    uint16_t keyColour;
    uint8_t hasAlphaMap;
    int32_t alphaMapOffset;
};

void U_SpriteBlit_FrameHeader_Read(const uint8_t* inFrame, U_SpriteBlit_FrameHeader& outHeader);
void U_SpriteBlit_FrameHeader_Write(const U_SpriteBlit_FrameHeader& inHeader, uint8_t* outFrame);
// The size of a frame block of that size, with or without its map.
int32_t U_SpriteBlit_Frame_GetBlockSize(int32_t inWidth, int32_t inHeight, bool inHasAlphaMap);

// A frame ready to draw: what its header says, checked against the layout.
struct U_SpriteBlit_FrameView {
    const uint16_t* pixels;
    const uint16_t* alphaMap;  // NULL without a map
    int32_t width;
    int32_t height;
    uint16_t keyColour;
};
// False (and nothing to draw) when the block is not a well-formed frame.
bool U_SpriteBlit_Frame_GetView(const uint8_t* inFrame, U_SpriteBlit_FrameView& outView);

// ---------------------------------------------------------------------------------------
// Drawing targets and effects.

// A 16-bit pixel block: rows are rowBytes apart.
struct U_SpriteBlit_Target {
    uint16_t* base;
    int32_t rowBytes;
    int32_t width;
    int32_t height;
};
U_SpriteBlit_Target U_SpriteBlit_GetTarget(U_PixelBuffer* inBuffer);

enum U_SpriteBlit_Effect : int32_t {
    kU_SpriteBlit_Effect_Normal = 0,
    kU_SpriteBlit_Effect_Translucent = 1,
    kU_SpriteBlit_Effect_Shadow = 2,
    kU_SpriteBlit_Effect_Colorised = 3,
};

// ---------------------------------------------------------------------------------------
// Unscaled blitters: the frame's top-left pixel goes to (x, y). The plain ones keep to the
// target; the _Clipped ones also to the rectangle [left, right) x [top, bottom). A blend of
// 32 or more draws nothing.

void U_SpriteBlit_DrawNormal(const uint8_t* inFrame, const U_SpriteBlit_Target& inTarget, int32_t x, int32_t y);
void U_SpriteBlit_DrawTranslucent(const uint8_t* inFrame, const U_SpriteBlit_Target& inTarget, int32_t x, int32_t y,
                                  uint32_t inBlend);
void U_SpriteBlit_DrawShadow(const uint8_t* inFrame, const U_SpriteBlit_Target& inTarget, int32_t x, int32_t y,
                             uint32_t inBlend);
void U_SpriteBlit_DrawColorised(const uint8_t* inFrame, const U_SpriteBlit_Target& inTarget, int32_t x, int32_t y,
                                uint32_t inBlend, uint16_t inColour);
void U_SpriteBlit_DrawNormal_Clipped(const uint8_t* inFrame, const U_SpriteBlit_Target& inTarget, int32_t x,
                                     int32_t y, int32_t inLeft, int32_t inTop, int32_t inRight, int32_t inBottom);
void U_SpriteBlit_DrawTranslucent_Clipped(const uint8_t* inFrame, const U_SpriteBlit_Target& inTarget, int32_t x,
                                          int32_t y, uint32_t inBlend, int32_t inLeft, int32_t inTop,
                                          int32_t inRight, int32_t inBottom);
void U_SpriteBlit_DrawShadow_Clipped(const uint8_t* inFrame, const U_SpriteBlit_Target& inTarget, int32_t x,
                                     int32_t y, uint32_t inBlend, int32_t inLeft, int32_t inTop, int32_t inRight,
                                     int32_t inBottom);
void U_SpriteBlit_DrawColorised_Clipped(const uint8_t* inFrame, const U_SpriteBlit_Target& inTarget, int32_t x,
                                        int32_t y, uint32_t inBlend, uint16_t inColour, int32_t inLeft,
                                        int32_t inTop, int32_t inRight, int32_t inBottom);
// The one routine behind the eight above; a NULL clip keeps to the target alone.
void U_SpriteBlit_Draw(U_SpriteBlit_Effect inEffect, const uint8_t* inFrame, const U_SpriteBlit_Target& inTarget,
                       int32_t x, int32_t y, uint32_t inBlend, uint16_t inColour, const U_Rect* inClip);

// Pixels drawn as a frame's are, from any memory: rows rowPixels apart and an optional alpha map
// of the same layout. The map, when given, decides which pixels are drawn and at what weight;
// without one the key colour does when useKey is set, and otherwise every pixel is drawn.
struct U_SpriteBlit_Block {
    const uint16_t* pixels;
    const uint16_t* alphaMap;
    int32_t rowPixels;
    int32_t width;
    int32_t height;
    bool useKey;
    uint16_t keyColour;
};
// Draws the block with its top-left pixel at (x, y) as U_SpriteBlit_Draw draws a frame (which
// it does through this); the alpha drawing option is left to the caller.
void U_SpriteBlit_DrawBlock(U_SpriteBlit_Effect inEffect, const U_SpriteBlit_Block& inBlock,
                            const U_SpriteBlit_Target& inTarget, int32_t x, int32_t y, uint32_t inBlend,
                            uint16_t inColour, const U_Rect* inClip);

// Fills the part of the rectangle inside the buffer with the colour at the blend amount.
void U_SpriteBlit_DrawColorStrip(U_PixelBuffer* inBuffer, const U_Rect* inRect, uint16_t inColour, uint32_t inBlend);
void U_SpriteBlit_DrawColorStrip(const U_SpriteBlit_Target& inTarget, const U_Rect& inRect, uint16_t inColour,
                                 uint32_t inBlend);

// The vector instructions the blitters and the colour strip draw with: the widest the machine
// runs (on x86-64 GCC builds AVX-512 or AVX2, else the build's baseline). The pixels are the same
// at every level; the tests limit the level to draw with each in turn.
enum : int32_t {
    kU_SpriteBlit_VectorLevel_Baseline = 0,
    kU_SpriteBlit_VectorLevel_AVX2 = 1,
    kU_SpriteBlit_VectorLevel_AVX512 = 2,
};
int32_t U_SpriteBlit_GetVectorLevel();
// Draws with the level given or the machine's widest, whichever is lower; returns the level now
// used.
int32_t U_SpriteBlit_LimitVectorLevel(int32_t inLevel);

// Whether an alpha map, when a frame has one, decides which pixels the unscaled blitters
// draw (on at start); off, the key colour decides.
void U_SpriteBlit_SetAlphaDrawingOption(bool inUseAlpha);
bool U_SpriteBlit_GetAlphaDrawingOption();

// ---------------------------------------------------------------------------------------
// Module start and the encoding side: two work buffers (300 x 256 x 16) receive a frame's
// colour pixels and its alpha-plate pixels, and the encoder turns them into a frame block.

void U_SpriteBlit_Init();
void U_SpriteBlit_ShutDown();
void U_SpriteBlit_ResizeEncodingBuffers(int32_t inWidth, int32_t inHeight);
U_PixelBuffer* U_SpriteBlit_GetEncodingBuffer();
U_PixelBuffer* U_SpriteBlit_GetAlphaBuffer();
// A new frame block (U_Mem) from the work buffers; the fatal memory report when there is
// no memory.
uint8_t* U_SpriteBlit_Encode(int32_t inWidth, int32_t inHeight, uint16_t inKeyColour);
// The same from any two pixel blocks of at least that size.
uint8_t* U_SpriteBlit_EncodePixels(const uint16_t* inColour, int32_t inColourRowBytes, const uint16_t* inAlpha,
                                   int32_t inAlphaRowBytes, int32_t inWidth, int32_t inHeight,
                                   uint16_t inKeyColour);
