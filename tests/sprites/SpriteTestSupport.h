// Small fixtures for the sprite tests: frames encoded from pixel tables, 16-bit canvases with
// a guard margin that no blitter may touch, and the blitters' per-pixel rules as written.
#pragma once
#include "U_Mem.h"
#include "U_SpriteBlit.h"

#include <gtest/gtest.h>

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

// Per-channel reference blend: floor(((32 - w) * s + w * d) / 32), the unused top bit cleared.
inline uint16_t ReferenceBlend(uint16_t s, uint16_t d, uint32_t w)
{
    auto channel = [&](int shift) {
        const uint32_t sc = (s >> shift) & 31, dc = (d >> shift) & 31;
        return (((32 - w) * sc + w * dc) / 32) << shift;
    };
    return static_cast<uint16_t>(channel(10) | channel(5) | channel(0));
}

// One source pixel drawn over a destination pixel by the rules as written. With a map value
// (inMapValue >= 0) the map decides: from 32 up not drawn, else a weight by the effect (the
// shadow's deepened along its single-precision curve). Without one, a pixel equal to the key is
// not drawn when inUseKey is set, and the rest take the blend (none for the normal effect).
inline void ReferencePut(U_SpriteBlit_Effect inEffect, uint32_t inBlend, uint16_t inColour, uint16_t inSource,
                         int32_t inMapValue, bool inUseKey, uint16_t inKey, uint16_t& inOutDestination)
{
    uint32_t weight;
    if (inMapValue < 0) {
        if (inUseKey && inSource == inKey)
            return;
        weight = inEffect == kU_SpriteBlit_Effect_Normal ? 0 : inBlend;
    } else {
        const uint32_t v = static_cast<uint32_t>(inMapValue);
        if (v >= 32)
            return;
        if (inEffect == kU_SpriteBlit_Effect_Normal)
            weight = v;
        else if (inEffect == kU_SpriteBlit_Effect_Shadow)
            weight = v == 0 ? inBlend
                            : static_cast<uint32_t>(static_cast<float>(v) * 0.032f * static_cast<float>(v) +
                                                    static_cast<float>(inBlend));
        else
            weight = inBlend + v;
        if (weight >= 32)
            return;
    }
    const uint16_t drawn = inEffect == kU_SpriteBlit_Effect_Shadow      ? uint16_t(0)
                           : inEffect == kU_SpriteBlit_Effect_Colorised ? inColour
                                                                         : inSource;
    inOutDestination = ReferenceBlend(drawn, inOutDestination, weight);
}

// The random cases' generator: the same draws on every machine. next(n) is below n.
class TestRandom {
public:
    explicit TestRandom(uint32_t inSeed) : fSeed(inSeed) {}
    uint32_t operator()(uint32_t inBound)
    {
        fSeed = fSeed * 1664525u + 1013904223u;
        return (fSeed >> 8) % inBound;
    }

private:
    uint32_t fSeed;
};

// Fills the canvas with random pixels (every bit random) and returns them, row by row.
inline std::vector<uint16_t> FillRandom(Canvas& inOutCanvas, TestRandom& inOutNext)
{
    for (int32_t row = 0; row < inOutCanvas.Height(); ++row)
        for (int32_t column = 0; column < inOutCanvas.Width(); ++column)
            inOutCanvas.At(column, row) = static_cast<uint16_t>(inOutNext(0x10000));
    return inOutCanvas.Pixels();
}

// Runs a check once with each vector level the machine has, from the baseline up, and leaves
// the widest in use.
template <class Check>
void AtEveryVectorLevel(Check inCheck)
{
    int32_t previous = -1;
    for (int32_t level = kU_SpriteBlit_VectorLevel_Baseline; level <= kU_SpriteBlit_VectorLevel_AVX512; ++level) {
        const int32_t used = U_SpriteBlit_LimitVectorLevel(level);
        if (used == previous)
            continue;
        previous = used;
        SCOPED_TRACE(testing::Message() << "vector level " << used);
        inCheck();
    }
    U_SpriteBlit_LimitVectorLevel(kU_SpriteBlit_VectorLevel_AVX512);
}
