// Off-screen pixel buffers: surfaces, fills, the plain, scaled, interlaced, translucent and
// centred copies, and the byte-order fix with gamma correction of imported images.
#include "U_PixelBuffer.h"

#include "U_App.h"
#include "U_Error.h"
#include "U_Prefs.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
constexpr int16_t kPriv_ErrParam = -50;
constexpr int16_t kPriv_ErrMemFull = -108;
constexpr size_t kPriv_SurfaceAlignment = 32;
constexpr int32_t kPriv_RowAlignment = 16;

// The gamma table is built lazily from the gamma preference on first use and kept until
// U_PixelBuffer_ResetGammaTable clears this flag.
bool sPriv_GammaBuilt = false;
uint8_t sPriv_GammaTable[256];

const uint8_t* Priv_GammaTable()
{
    if (!sPriv_GammaBuilt) {
        U_PixelBuffer_BuildGammaTable(U_Prefs_GetInt(kU_Prefs_Int_Gamma), sPriv_GammaTable);
        sPriv_GammaBuilt = true;
    }
    return sPriv_GammaTable;
}

void Priv_FillSurface(U_PixelBuffer_Surface* inSurface, uint16_t inValue)
{
    // Fills row by row through rowBytes, so padding bytes past the width are left alone; 16-bit
    // rows take the value as a pixel, 8-bit rows take its low byte as an index.
    for (int32_t y = 0; y < inSurface->height; ++y) {
        uint8_t* row = inSurface->pixels + static_cast<size_t>(y) * inSurface->rowBytes;
        if (inSurface->depth == 16)
            std::fill_n(reinterpret_cast<uint16_t*>(row), inSurface->width, inValue);
        else
            std::memset(row, static_cast<uint8_t>(inValue), static_cast<size_t>(inSurface->width));
    }
}

// The index of an 8-bit surface whose colour is nearest to the given one.
uint8_t Priv_NearestIndex(const U_PixelBuffer_Surface* inSurface, const U_Utils_Color_RGB& inColor)
{
    int best = 0;
    int64_t bestDistance = INT64_MAX;
    // Squared distance over the 16-bit channels of all 256 table entries; ties keep the lowest
    // index because only a strictly smaller distance replaces the best.
    for (int i = 0; i < 256; ++i) {
        const U_Utils_Color_RGB& c = inSurface->colorTable[i];
        const int64_t dr = int64_t(c.red) - inColor.red;
        const int64_t dg = int64_t(c.green) - inColor.green;
        const int64_t db = int64_t(c.blue) - inColor.blue;
        const int64_t distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return static_cast<uint8_t>(best);
}

// A rectangle with zero or negative width or height is empty, and transfers skip it.
bool Priv_IsEmpty(const U_Rect& inRect) { return inRect.right <= inRect.left || inRect.bottom <= inRect.top; }

// What a transfer does to one destination pixel.
enum class Priv_Op { kCopy, kBlend };

// The 5-bit channel blend of a translucent copy: result[source][destination].
struct Priv_BlendTable {
    uint8_t channel[32][32];
};

template <typename T>
T Priv_Apply(Priv_Op inOp, const Priv_BlendTable* inBlend, T inSource, T inDestination)
{
    // Only 2-byte pixels are blended: each is split into three 5-bit channels at bits 10, 5 and 0,
    // each channel pair is looked up in the table, and the results are packed back. An 8-bit
    // pixel, or any copy, returns the source unchanged.
    if constexpr (sizeof(T) == 2) {
        if (inOp == Priv_Op::kBlend) {
            const auto& c = inBlend->channel;
            return static_cast<T>((c[(inSource >> 10) & 31][(inDestination >> 10) & 31] << 10) |
                                  (c[(inSource >> 5) & 31][(inDestination >> 5) & 31] << 5) |
                                  c[inSource & 31][inDestination & 31]);
        }
    }
    return inSource;
}

// Transfers the source rectangle of one surface onto the destination rectangle of another:
// row k and column i of the destination rectangle take the source pixel at k * srcH / dstH
// and i * srcW / dstW of the source rectangle (the identity for equal sizes). Only pixels
// inside both surfaces take part. With a parity of 0 or 1 only destination rows whose
// offset from the rectangle's top has that parity are written.
template <typename T>
void Priv_Transfer(const U_PixelBuffer_Surface* inSource, U_PixelBuffer_Surface* inDestination,
                   const U_Rect& inSourceRect, const U_Rect& inDestinationRect, int inParity, Priv_Op inOp,
                   const Priv_BlendTable* inBlend)
{
    if (Priv_IsEmpty(inSourceRect) || Priv_IsEmpty(inDestinationRect))
        return;
    const int64_t srcW = int64_t(inSourceRect.right) - inSourceRect.left;
    const int64_t srcH = int64_t(inSourceRect.bottom) - inSourceRect.top;
    const int64_t dstW = int64_t(inDestinationRect.right) - inDestinationRect.left;
    const int64_t dstH = int64_t(inDestinationRect.bottom) - inDestinationRect.top;
    // The destination rectangle is first clipped to the destination surface; if nothing of it is
    // left, there is nothing to do.
    const int32_t rowsFrom = std::max<int32_t>(inDestinationRect.top, 0);
    const int32_t rowsTo = std::min<int32_t>(inDestinationRect.bottom, inDestination->height);
    const int32_t colsFrom = std::max<int32_t>(inDestinationRect.left, 0);
    const int32_t colsTo = std::min<int32_t>(inDestinationRect.right, inDestination->width);
    if (rowsFrom >= rowsTo || colsFrom >= colsTo)
        return;

    if (srcW == dstW && srcH == dstH) {
        // Pixel for pixel: clip the offset rectangle to both surfaces, then whole rows.
        const int64_t dx = int64_t(inSourceRect.left) - inDestinationRect.left;
        const int64_t dy = int64_t(inSourceRect.top) - inDestinationRect.top;
        const int64_t x0 = std::max<int64_t>(colsFrom, -dx);
        const int64_t x1 = std::min<int64_t>(colsTo, inSource->width - dx);
        const int64_t y0 = std::max<int64_t>(rowsFrom, -dy);
        const int64_t y1 = std::min<int64_t>(rowsTo, inSource->height - dy);
        if (x0 >= x1 || y0 >= y1)
            return;
        const size_t count = static_cast<size_t>(x1 - x0);
        // Copying a buffer onto itself downwards must walk the rows upwards.
        const bool upwards = inSource == inDestination && dy < 0;
        for (int64_t n = 0; n < y1 - y0; ++n) {
            // Example: with dy of -1, row y takes source row y-1. Going top-down would overwrite
            // row y before it is read as the source of row y+1, so the loop starts at the bottom
            // row.
            const int64_t y = upwards ? y1 - 1 - n : y0 + n;
            // Parity is measured from the destination rectangle's top, not from the surface, so
            // rows 0, 2 and 4 of the rectangle form field 0 wherever it sits.
            if (inParity >= 0 && ((y - inDestinationRect.top) & 1) != inParity)
                continue;
            T* d = reinterpret_cast<T*>(inDestination->pixels + y * inDestination->rowBytes) + x0;
            const T* s = reinterpret_cast<const T*>(inSource->pixels + (y + dy) * inSource->rowBytes) + (x0 + dx);
            if (inOp == Priv_Op::kCopy) {
                // memmove keeps a copy within one row correct when source and destination overlap
                // horizontally.
                std::memmove(d, s, count * sizeof(T));
            } else {
                for (size_t i = 0; i < count; ++i)
                    d[i] = Priv_Apply<T>(inOp, inBlend, s[i], d[i]);
            }
        }
        return;
    }

    // Scaled: sample the source for every destination pixel, skipping samples outside it.
    for (int32_t y = rowsFrom; y < rowsTo; ++y) {
        const int64_t k = int64_t(y) - inDestinationRect.top;
        if (inParity >= 0 && (k & 1) != inParity)
            continue;
        // Integer scaling by truncation from the source rectangle's top: 4 source rows on 8
        // destination rows give offsets 0,0,1,1,2,2,3,3; shrinking 8 rows to 4 takes offsets
        // 0,2,4,6.
        const int64_t sy = inSourceRect.top + k * srcH / dstH;
        // Samples that fall outside the source surface leave the destination pixel as it was.
        if (sy < 0 || sy >= inSource->height)
            continue;
        T* d = reinterpret_cast<T*>(inDestination->pixels + static_cast<size_t>(y) * inDestination->rowBytes);
        const T* s = reinterpret_cast<const T*>(inSource->pixels + sy * inSource->rowBytes);
        for (int32_t x = colsFrom; x < colsTo; ++x) {
            const int64_t sx = inSourceRect.left + (int64_t(x) - inDestinationRect.left) * srcW / dstW;
            if (sx < 0 || sx >= inSource->width)
                continue;
            d[x] = Priv_Apply<T>(inOp, inBlend, s[sx], d[x]);
        }
    }
}

void Priv_TransferSurfaces(const U_PixelBuffer_Surface* inSource, U_PixelBuffer_Surface* inDestination,
                           const U_Rect& inSourceRect, const U_Rect& inDestinationRect, int inParity, Priv_Op inOp,
                           const Priv_BlendTable* inBlend)
{
    // Copies between 8-bit and 16-bit buffers are logged and skipped; otherwise the pixel type is
    // picked from the shared depth.
    if (inSource->depth != inDestination->depth) {
        U_App_Log("\nDEBUG: Pixel Buffer copy between depths %i and %i not done.", static_cast<int>(inSource->depth),
                  static_cast<int>(inDestination->depth));
        return;
    }
    if (inSource->depth == 16)
        Priv_Transfer<uint16_t>(inSource, inDestination, inSourceRect, inDestinationRect, inParity, inOp, inBlend);
    else
        Priv_Transfer<uint8_t>(inSource, inDestination, inSourceRect, inDestinationRect, inParity, inOp, inBlend);
}
}  // namespace

namespace {
int64_t Priv_RowBytes(int64_t inWidth, int inDepth)
{
    // Bytes per row, rounded up to a multiple of kPriv_RowAlignment: 10 pixels at 16 bits need 20
    // bytes and get 32; 100 pixels at 8 bits get 112.
    return (inWidth * (inDepth / 8) + kPriv_RowAlignment - 1) / kPriv_RowAlignment * kPriv_RowAlignment;
}
}  // namespace

bool U_PixelBuffer_SizeIsValid(int64_t inWidth, int64_t inHeight, int inDepth)
{
    // Width is capped first so that the row-byte product stays bounded; then the padded row, the
    // height and the pixel count are checked against the kU_PixelBuffer_Max limits.
    return (inDepth == 8 || inDepth == 16) && inWidth >= 1 && inHeight >= 1 && inHeight <= kU_PixelBuffer_MaxHeight &&
           inWidth <= kU_PixelBuffer_MaxRowBytes && Priv_RowBytes(inWidth, inDepth) <= kU_PixelBuffer_MaxRowBytes &&
           inWidth * inHeight <= kU_PixelBuffer_MaxPixels;
}

namespace {
U_PixelBuffer_Surface* Priv_NewSurface(const U_Rect* inRect, int inDepth, bool inErase)
{
    // A null rectangle means 0 by 0, which fails the size check and is logged as a parameter
    // error.
    U_Rect rect = inRect != nullptr ? *inRect : U_Rect{0, 0, 0, 0};
    const int64_t width = int64_t(rect.right) - rect.left;
    const int64_t height = int64_t(rect.bottom) - rect.top;
    // A rowBytes of 0 marks an invalid size, since a valid size always has at least one alignment
    // unit per row.
    const int64_t rowBytes = U_PixelBuffer_SizeIsValid(width, height, inDepth) ? Priv_RowBytes(width, inDepth) : 0;
    int16_t error = 0;
    if (rowBytes == 0)
        error = kPriv_ErrParam;

    U_PixelBuffer_Surface* surface = nullptr;
    if (error == 0) {
        // The surface record and its pixels are allocated separately; if either fails, both are
        // freed, so nothing leaks and the caller gets null after a log.
        surface = new (std::nothrow) U_PixelBuffer_Surface();
        // aligned_alloc wants a size that is a multiple of the alignment.
        const size_t size = (static_cast<size_t>(rowBytes * height) + kPriv_SurfaceAlignment - 1) /
                            kPriv_SurfaceAlignment * kPriv_SurfaceAlignment;
        uint8_t* pixels = static_cast<uint8_t*>(std::aligned_alloc(kPriv_SurfaceAlignment, size));
        if (surface == nullptr || pixels == nullptr) {
            delete surface;
            std::free(pixels);
            surface = nullptr;
            error = kPriv_ErrMemFull;
        } else {
            surface->pixels = pixels;
            surface->width = static_cast<int32_t>(width);
            surface->height = static_cast<int32_t>(height);
            surface->depth = inDepth;
            surface->rowBytes = static_cast<int32_t>(rowBytes);
            // The default colours of an 8-bit surface: white at index 0 down to black at 255.
            for (int i = 0; i < 256; ++i) {
                const uint16_t level = static_cast<uint16_t>((255 - i) * 257);
                surface->colorTable[i] = U_Utils_Color_RGB{level, level, level};
            }
            // Only an erased surface starts with defined pixels: 16-bit white, or index 0, which
            // is white in the default colours; CreateForOverwrite asks for no erase.
            if (inErase)
                Priv_FillSurface(surface, inDepth == 16 ? kU_Pixel16_White : 0);
        }
    }
    if (error != 0) {
        U_App_Log("NewGWorld fail, error %d rect %d,%d,%d,%d, depth %d\n\n", static_cast<int>(error),
                  static_cast<int>(rect.top), static_cast<int>(rect.left), static_cast<int>(rect.bottom),
                  static_cast<int>(rect.right), inDepth);
        return nullptr;
    }
    return surface;
}
}  // namespace

U_PixelBuffer_Surface* Win_SmartNewGWorld(const U_Rect* inRect, int inDepth, bool)
{
    // Every surface made through this path is erased; the third argument is ignored.
    return Priv_NewSurface(inRect, inDepth, true);
}

void Win_DisposeGWorld(U_PixelBuffer_Surface* inSurface)
{
    if (inSurface == nullptr)
        return;
    // The pixels come from aligned_alloc, so they go back through free; the record goes back
    // through delete.
    std::free(inSurface->pixels);
    delete inSurface;
}

void U_PixelBuffer_BuildGammaTable(int inGamma, uint8_t outTable[256])
{
    // A gamma below 1 falls back to 100, the identity. The exponent is 100 / gamma: at 200 it is
    // 0.5, so entry 64 becomes sqrt(64/255) * 255 + 0.5 = 128.25, stored as 128; at 100 each entry
    // maps to itself.
    const double gamma = inGamma >= 1 ? static_cast<double>(inGamma) : 100.0;
    const double exponent = 1.0 / (gamma / 100.0);
    for (int i = 0; i < 256; ++i) {
        const double value = std::pow(static_cast<double>(i) / 255.0, exponent) * 255.0 + 0.5;
        outTable[i] = static_cast<uint8_t>(std::clamp(value, 0.0, 255.0));
    }
}

// The next use of the table rebuilds it from the current gamma preference.
void U_PixelBuffer_ResetGammaTable() { sPriv_GammaBuilt = false; }

void U_PixelBuffer_GetGammaChannels(uint8_t outChannel[32])
{
    const uint8_t* gamma = Priv_GammaTable();
    // The 5-bit ramp samples every eighth table entry and keeps its top 5 bits: channel c is
    // gamma[8c] >> 3, so with the identity table channel 31 reads entry 248 and gives 31.
    for (int c = 0; c < 32; ++c)
        outChannel[c] = static_cast<uint8_t>(gamma[c * 8] >> 3);
}

U_PixelBuffer::U_PixelBuffer() { Reset(); }

U_PixelBuffer::U_PixelBuffer(int inWidth, int inHeight, int inDepth, bool inUnused)
{
    Reset();
    Create(inWidth, inHeight, inDepth, inUnused);
}

U_PixelBuffer::~U_PixelBuffer() { Dispose(); }

// Clears the fields without freeing anything; Dispose frees first, and the constructors call it
// before anything else.
void U_PixelBuffer::Reset()
{
    fSurface = nullptr;
    fWidth = 0;
    fHeight = 0;
    fDepth = 0;
    fBaseAddress = nullptr;
    fRowBytes = 0;
    fBounds = U_Rect{0, 0, 0, 0};
    fFieldFlag = 0;
}

void U_PixelBuffer::Create(int inWidth, int inHeight, int inDepth, bool inUnused)
{
    Dispose();
    // The rectangle runs from the origin to the given height and width; Win_SmartNewGWorld then
    // erases the new surface.
    const U_Rect rect{0, 0, inHeight, inWidth};
    Adopt(Win_SmartNewGWorld(&rect, inDepth, inUnused));
}

void U_PixelBuffer::CreateForOverwrite(int inWidth, int inHeight, int inDepth)
{
    // A surface of that size and depth is kept as it is: it is all overwritten.
    if (fSurface != nullptr && inWidth == fWidth && inHeight == fHeight && inDepth == fDepth) {
        // The field flag is still reset, as after Adopt, so interlacing restarts at field 0.
        fFieldFlag = 0;
        return;
    }
    Dispose();
    const U_Rect rect{0, 0, inHeight, inWidth};
    Adopt(Priv_NewSurface(&rect, inDepth, false));
}

void U_PixelBuffer::Adopt(U_PixelBuffer_Surface* inSurface)
{
    fSurface = inSurface;
    // A failed allocation is reported through U_Assert_MemFailure.
    if (fSurface == nullptr)
        U_Assert_MemFailure("fBuffer", "W_PixelBuffer", 138);
    fWidth = fSurface->width;
    fHeight = fSurface->height;
    fDepth = fSurface->depth;
    fBaseAddress = fSurface->pixels;
    fRowBytes = fSurface->rowBytes & 0x3FFF;
    // fBounds covers the whole buffer and is the default rectangle for copies.
    fBounds = U_Rect{0, 0, fHeight, fWidth};
    fFieldFlag = 0;
}

void U_PixelBuffer::Dispose()
{
    Win_DisposeGWorld(fSurface);
    Reset();
}

void U_PixelBuffer::Resize(int inWidth, int inHeight, int inDepth)
{
    // A matching size keeps the pixels; any other size drops them and makes a new, erased surface.
    if (inWidth == fWidth && inHeight == fHeight && inDepth == fDepth)
        return;
    Dispose();
    Create(inWidth, inHeight, inDepth, false);
}

void U_PixelBuffer::SetTo()
{
    // Only checks and logs, so callers still test fSurface themselves.
    if (fSurface == nullptr)
        U_App_Log("\nDEBUG:\tSetting to a non valid Pixel Buffer.");
}

void U_PixelBuffer::Erase()
{
    SetTo();
    if (fSurface != nullptr)
        Priv_FillSurface(fSurface, fDepth == 16 ? kU_Pixel16_White : 0);
}

void U_PixelBuffer::Paint(U_Utils_Color_RGB inColor)
{
    SetTo();
    if (fSurface == nullptr)
        return;
    // A 16-bit paint converts the colour directly; an 8-bit paint fills with the nearest index in
    // the buffer's own colour table.
    if (fDepth == 16)
        Priv_FillSurface(fSurface, U_Pixel16_RGBToPixel16(&inColor));
    else
        Priv_FillSurface(fSurface, Priv_NearestIndex(fSurface, inColor));
}

void U_PixelBuffer::CopyTo(U_PixelBuffer* inDestination, const U_Rect* inSourceRect,
                           const U_Rect* inDestinationRect, bool inInterlaced)
{
    if (inDestination == nullptr)
        return;
    inDestination->SetTo();
    const U_Rect sourceRect = inSourceRect != nullptr ? *inSourceRect : fBounds;
    // With no destination rectangle the source bounds are used, so the copy lands at the
    // destination's origin at the source's size.
    const U_Rect destinationRect = inDestinationRect != nullptr ? *inDestinationRect : fBounds;
    if (fSurface != nullptr && inDestination->fSurface != nullptr)
        Priv_TransferSurfaces(fSurface, inDestination->fSurface, sourceRect, destinationRect,
                              inInterlaced ? static_cast<int>(fFieldFlag & 1) : -1, Priv_Op::kCopy, nullptr);
    if (inInterlaced)
        fFieldFlag ^= 1;
}

void U_PixelBuffer::CopyToTranslucent(U_PixelBuffer* inDestination, int inPercent, const U_Rect* inSourceRect,
                                      const U_Rect* inDestinationRect)
{
    if (inDestination == nullptr)
        return;
    inDestination->SetTo();
    if (fSurface == nullptr || inDestination->fSurface == nullptr)
        return;
    if (fDepth != 16) {
        U_App_Log("\nDEBUG: Translucent copy of a %i-bit Pixel Buffer not done.", static_cast<int>(fDepth));
        return;
    }
    // The weight is the source's share in 16-bit fixed point: 25 percent gives 16383, so source 31
    // over destination 0 blends to 31 * 16383 / 65535 = 7.
    const int percent = std::clamp(inPercent, 0, 100);
    const int64_t weight = static_cast<int64_t>(static_cast<double>(percent) / 100.0 * 65535.0);
    Priv_BlendTable blend;
    // The table is rebuilt on every call from the clamped percent: 0 keeps the destination and 100
    // takes the source.
    for (int64_t s = 0; s < 32; ++s)
        for (int64_t d = 0; d < 32; ++d)
            blend.channel[s][d] = static_cast<uint8_t>((s * weight + d * (65535 - weight)) / 65535);
    const U_Rect sourceRect = inSourceRect != nullptr ? *inSourceRect : fBounds;
    const U_Rect destinationRect = inDestinationRect != nullptr ? *inDestinationRect : fBounds;
    // A translucent copy is never interlaced, hence the parity of -1.
    Priv_TransferSurfaces(fSurface, inDestination->fSurface, sourceRect, destinationRect, -1, Priv_Op::kBlend,
                          &blend);
}

void U_PixelBuffer::CopyToCentered(U_PixelBuffer* inDestination, const U_Rect* inRect, bool inInterlaced)
{
    if (inDestination == nullptr)
        return;
    const U_Rect rect = inRect != nullptr ? *inRect : fBounds;
    U_Rect centred;
    // Centres the rectangle's size in the destination, rounding toward zero: a 200 by 100
    // rectangle in a 640 by 480 buffer lands at top 190, left 220, bottom 290, right 420. A larger
    // rectangle gets a negative offset and is clipped by the transfer.
    centred.top = static_cast<int32_t>((int64_t(inDestination->fHeight) + rect.top - rect.bottom) / 2);
    centred.left = static_cast<int32_t>((int64_t(inDestination->fWidth) + rect.left - rect.right) / 2);
    centred.bottom = static_cast<int32_t>(int64_t(centred.top) + rect.bottom - rect.top);
    centred.right = static_cast<int32_t>(int64_t(centred.left) + rect.right - rect.left);
    CopyTo(inDestination, &rect, &centred, inInterlaced);
}

void U_PixelBuffer::GetInfo(int* outWidth, int* outHeight, int* outDepth, uint8_t** outBaseAddress,
                            int32_t* outRowBytes) const
{
    GetDimensions(outWidth, outHeight);
    if (outDepth != nullptr)
        *outDepth = fDepth;
    GetPixelInfo(outBaseAddress, outRowBytes);
}

void U_PixelBuffer::GetDimensions(int* outWidth, int* outHeight) const
{
    if (outWidth != nullptr)
        *outWidth = fWidth;
    if (outHeight != nullptr)
        *outHeight = fHeight;
}

void U_PixelBuffer::GetPixelInfo(uint8_t** outBaseAddress, int32_t* outRowBytes) const
{
    // An invalid buffer is logged, but its fields are still returned.
    if (fSurface == nullptr)
        U_App_Log("\nDEBUG: Pixel Buffer invalid.\nWidth: %i\nHeight: %i\nDepth: %i", static_cast<int>(fWidth),
                  static_cast<int>(fHeight), static_cast<int>(fDepth));
    if (outBaseAddress != nullptr)
        *outBaseAddress = fBaseAddress;
    if (outRowBytes != nullptr)
        *outRowBytes = fRowBytes;
}

U_PixelBuffer_Surface* U_PixelBuffer::GetWinBuffer() const
{
    // The surface is returned even when null, after the log.
    if (fSurface == nullptr)
        U_App_Log("\nDEBUG: Returned Mac Buffer invalid.");
    return fSurface;
}

void U_PixelBuffer::EndianSwap()
{
    if (fSurface == nullptr)
        return;
    // Both depths map through the same gamma table built from the preference; 8-bit buffers change
    // only their colour table, never their indices.
    const uint8_t* gamma = Priv_GammaTable();
    if (fDepth == 8) {
        // Plates are scanned by equality of their indices: correct the colours, keep the indices.
        for (U_Utils_Color_RGB& color : fSurface->colorTable) {
            // Each 16-bit colour channel is looked up by its high byte and widened back by 257, so
            // 0x80 becomes 0x8080.
            color.red = static_cast<uint16_t>(gamma[color.red >> 8] * 257);
            color.green = static_cast<uint16_t>(gamma[color.green >> 8] * 257);
            color.blue = static_cast<uint16_t>(gamma[color.blue >> 8] * 257);
        }
    } else if (fDepth == 16) {
        uint8_t channel[32];
        U_PixelBuffer_GetGammaChannels(channel);
        // Rows are walked through fRowBytes, which leaves the padding untouched.
        for (int32_t y = 0; y < fHeight; ++y) {
            uint16_t* row = reinterpret_cast<uint16_t*>(fBaseAddress + static_cast<size_t>(y) * fRowBytes);
            for (int32_t x = 0; x < fWidth; ++x) {
                // The pixel's two bytes are swapped first; then its three 5-bit channels at bits
                // 10, 5 and 0 go through the gamma ramp and are repacked at the kU_Pixel16 shifts.
                const uint16_t v = static_cast<uint16_t>((row[x] >> 8) | (row[x] << 8));
                row[x] = static_cast<uint16_t>((channel[(v >> 10) & 31] << kU_Pixel16_RedShift) |
                                               (channel[(v >> 5) & 31] << kU_Pixel16_GreenShift) |
                                               (channel[v & 31] << kU_Pixel16_BlueShift));
            }
        }
    }
}
