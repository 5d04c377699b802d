// Off-screen pixel buffers: a block of 16-bit pixels (8-bit for sprite plates) with its row
// bytes, white when created, with the plain, interlaced, translucent and centred copies,
// fills, and the byte-order fix and gamma correction of imported images.
#pragma once
#include "U_Pixel16.h"
#include "U_Utils.h"

#include <cstdint>

// Largest surface: rows of at most 0x3FFF bytes, at most this many rows and pixels.
constexpr int32_t kU_PixelBuffer_MaxRowBytes = 0x3FFF;
constexpr int32_t kU_PixelBuffer_MaxHeight = 32767;
constexpr int64_t kU_PixelBuffer_MaxPixels = int64_t(1) << 25;

// True when a surface of that size and depth (8 or 16) can be made.
bool U_PixelBuffer_SizeIsValid(int64_t inWidth, int64_t inHeight, int inDepth);

// The surface under a buffer: a plain pixel block, rows rowBytes apart (a multiple of 16,
// at least width * depth / 8). An 8-bit surface holds one index per pixel and the colour
// of each index; a 16-bit one holds 5-5-5 pixels in the machine's byte order.
struct U_PixelBuffer_Surface {
    uint8_t* pixels;
    int32_t width;
    int32_t height;
    int32_t depth;
    int32_t rowBytes;
    U_Utils_Color_RGB colorTable[256];
};

// A new surface of the rectangle's size and the depth (8 or 16), erased white, with the
// default colour table; NULL (logged) when it cannot be had. The flag has no effect.
U_PixelBuffer_Surface* Win_SmartNewGWorld(const U_Rect* inRect, int inDepth, bool inUnused);
void Win_DisposeGWorld(U_PixelBuffer_Surface* inSurface);

// Builds the gamma table for a gamma setting in percent (100 leaves values unchanged,
// larger values brighten). A setting below 1 is taken as 100.
void U_PixelBuffer_BuildGammaTable(int inGamma, uint8_t outTable[256]);
// Forgets the gamma table, so that the next import builds it again from the preferences.
void U_PixelBuffer_ResetGammaTable();
// The gamma correction of a 5-bit channel value (built from the preferences on first use),
// what EndianSwap applies to each channel of a 16-bit pixel.
void U_PixelBuffer_GetGammaChannels(uint8_t outChannel[32]);

class U_PixelBuffer {
public:
    U_PixelBuffer();
    U_PixelBuffer(int inWidth, int inHeight, int inDepth, bool inUnused = false);
    virtual ~U_PixelBuffer();
    U_PixelBuffer(const U_PixelBuffer&) = delete;
    U_PixelBuffer& operator=(const U_PixelBuffer&) = delete;

    // Replaces any old surface by a new white one; a surface that cannot be had is the
    // fatal memory report. The flag has no effect.
    void Create(int inWidth, int inHeight, int inDepth, bool inUnused = false);
    // The same for a caller that writes every pixel itself at once: the new surface is
    // left unerased (its pixels undefined until written), and a surface of that size and
    // depth is kept.
    void CreateForOverwrite(int inWidth, int inHeight, int inDepth);
    void Dispose();
    // Nothing when size and depth are unchanged; else a new white surface.
    void Resize(int inWidth, int inHeight, int inDepth);

    // Makes this buffer the drawing target (only logs when it has no surface).
    void SetTo();
    // Fills with white.
    void Erase();
    // Fills with the colour (black clears).
    void Paint(U_Utils_Color_RGB inColor);

    // Copies the source rectangle of this buffer onto the destination rectangle of the
    // destination (NULL rectangles mean this buffer's bounds). Rectangles of equal size copy
    // pixel for pixel, others are scaled; nothing is written outside either buffer.
    // Interlaced: only every other row (row k of the source rectangle to row k of the
    // destination one), the set chosen by this buffer's field flag, which then flips.
    void CopyTo(U_PixelBuffer* inDestination, const U_Rect* inSourceRect, const U_Rect* inDestinationRect,
                bool inInterlaced);
    // Blends the source over the destination: percent (clamped to 0..100) of the source.
    void CopyToTranslucent(U_PixelBuffer* inDestination, int inPercent, const U_Rect* inSourceRect,
                           const U_Rect* inDestinationRect);
    // Copies the rectangle to a rectangle of the same size centred in the destination.
    void CopyToCentered(U_PixelBuffer* inDestination, const U_Rect* inRect, bool inInterlaced);

    void GetInfo(int* outWidth, int* outHeight, int* outDepth, uint8_t** outBaseAddress,
                 int32_t* outRowBytes) const;
    void GetDimensions(int* outWidth, int* outHeight) const;
    int GetDepth() const { return fDepth; }
    void GetBounds(U_Rect* outBounds) const { *outBounds = fBounds; }
    const U_Rect* GetRect() const { return &fBounds; }
    // Base address of row 0 and the distance between rows in bytes (logged when invalid).
    void GetPixelInfo(uint8_t** outBaseAddress, int32_t* outRowBytes) const;
    U_PixelBuffer_Surface* GetWinBuffer() const;
    uint32_t GetFieldFlag() const { return fFieldFlag; }

    // Byte-order fix and gamma correction of an imported image: 16-bit pixels are
    // byte-swapped and their channels corrected; an 8-bit buffer has its colours corrected
    // and keeps its indices.
    void EndianSwap();

protected:
    void Reset();

private:
    // Takes a new surface (NULL: the fatal memory report) and fills the fields from it.
    void Adopt(U_PixelBuffer_Surface* inSurface);

private:
    U_PixelBuffer_Surface* fSurface;
    int32_t fWidth;
    int32_t fHeight;
    int32_t fDepth;
    uint8_t* fBaseAddress;
    int32_t fRowBytes;
    U_Rect fBounds;
    uint32_t fFieldFlag;
};
