// Small fixtures for the sprite tests: frames encoded from pixel tables and 16-bit canvases
// with a guard margin that no blitter may touch.
#pragma once
#include "U_Mem.h"
#include "U_SpriteBlit.h"

#include <cstdint>
#include <memory>
#include <vector>

struct FrameDisposer {
    void operator()(uint8_t* inBlock) const { U_Mem_Ptr_Dispose(inBlock); }
};
using FramePtr = std::unique_ptr<uint8_t, FrameDisposer>;

// The alpha-plate pixel that encodes map value v (its red channel); white is not drawn.
constexpr uint16_t AlphaOf(uint16_t v) { return static_cast<uint16_t>(v << 10); }
constexpr uint16_t kAlphaClear = 0x7FFF;

// A frame of w x h from its colour pixels and its alpha-plate pixels, row by row.
inline FramePtr MakeFrame(int32_t w, int32_t h, const std::vector<uint16_t>& colour,
                          const std::vector<uint16_t>& alpha, uint16_t key)
{
    return FramePtr(U_SpriteBlit_EncodePixels(colour.data(), w * 2, alpha.data(), w * 2, w, h, key));
}

// A frame whose alpha plate draws nothing, so the key colour decides.
inline FramePtr MakeKeyedFrame(int32_t w, int32_t h, const std::vector<uint16_t>& colour, uint16_t key)
{
    return MakeFrame(w, h, colour, std::vector<uint16_t>(colour.size(), kAlphaClear), key);
}

// A canvas of w x h pixels filled with one value, inside a guard margin of another value.
class Canvas {
public:
    Canvas(int32_t w, int32_t h, uint16_t fill, int32_t margin = 8, uint16_t guard = 0x5555)
        : fWidth(w), fHeight(h), fMargin(margin), fGuard(guard), fStride(w + 2 * margin),
          fPixels(static_cast<size_t>(fStride) * (h + 2 * margin), guard)
    {
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                At(x, y) = fill;
    }
    U_SpriteBlit_Target Target()
    {
        return {&fPixels[static_cast<size_t>(fMargin) * fStride + fMargin], fStride * 2, fWidth, fHeight};
    }
    uint16_t& At(int32_t x, int32_t y) { return fPixels[static_cast<size_t>(y + fMargin) * fStride + x + fMargin]; }
    // True while no pixel of the margin has changed.
    bool GuardIntact() const
    {
        for (int32_t y = -fMargin; y < fHeight + fMargin; ++y)
            for (int32_t x = -fMargin; x < fWidth + fMargin; ++x)
                if ((x < 0 || y < 0 || x >= fWidth || y >= fHeight) &&
                    fPixels[static_cast<size_t>(y + fMargin) * fStride + x + fMargin] != fGuard)
                    return false;
        return true;
    }
    // The pixels of the canvas alone, row by row.
    std::vector<uint16_t> Pixels()
    {
        std::vector<uint16_t> out;
        for (int32_t y = 0; y < fHeight; ++y)
            for (int32_t x = 0; x < fWidth; ++x)
                out.push_back(At(x, y));
        return out;
    }
    int32_t Width() const { return fWidth; }
    int32_t Height() const { return fHeight; }

private:
    int32_t fWidth, fHeight, fMargin;
    uint16_t fGuard;
    int32_t fStride;
    std::vector<uint16_t> fPixels;
};
