// The scaled blitters: one walk, chosen at compile time by transparency (map, key or none)
// and by whether a colour replaces the source, serves every member of the family.
#include "U_PixelScale16.h"

#include <algorithm>
#include <cmath>

namespace {
// Destination columns are sampled through a table of source columns built once per call,
// a chunk of columns at a time.
constexpr int32_t kPriv_ColumnChunk = 256;
// Positions and sizes beyond this are treated as off every buffer.
constexpr double kPriv_MaxCoordinate = 1 << 30;

struct Priv_Geometry {
    int64_t left, top, width, height;   // the destination rectangle
    int32_t spanLeft, spanTop, spanRight, spanBottom;  // the part of it that is written
};

template <bool kUseMap, bool kUseKey, bool kUseColour>
void Priv_Walk(const U_PixelScale16_Source& inSource, const U_SpriteBlit_Target& inTarget,
               const Priv_Geometry& inGeometry, const U_SpriteBlit_Weights& inWeights)
{
    int32_t columns[kPriv_ColumnChunk];
    const uint16_t key = inSource.key;
    const uint16_t colour = inWeights.colour;
    const uint32_t plainWeight = inWeights.withoutMap;
    for (int32_t chunk = inGeometry.spanLeft; chunk < inGeometry.spanRight; chunk += kPriv_ColumnChunk) {
        const int32_t count = std::min(kPriv_ColumnChunk, inGeometry.spanRight - chunk);
        for (int32_t k = 0; k < count; ++k)
            columns[k] = static_cast<int32_t>((chunk + k - inGeometry.left) * inSource.width / inGeometry.width);
        for (int32_t row = inGeometry.spanTop; row < inGeometry.spanBottom; ++row) {
            const int64_t sourceRow = (row - inGeometry.top) * inSource.height / inGeometry.height;
            const ptrdiff_t rowOffset = static_cast<ptrdiff_t>(sourceRow) * inSource.rowBytes;
            const uint16_t* source =
                reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(inSource.pixels) + rowOffset);
            uint16_t* destination =
                reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(inTarget.base) +
                                            static_cast<ptrdiff_t>(row) * inTarget.rowBytes) +
                chunk;
            if constexpr (kUseMap) {
                const uint16_t* map = reinterpret_cast<const uint16_t*>(
                    reinterpret_cast<const uint8_t*>(inSource.alphaMap) + rowOffset);
                if (map[0] == kU_SpriteBlit_AlphaMap_SkipRow)
                    continue;
                for (int32_t k = 0; k < count; ++k) {
                    const uint32_t value = map[columns[k]];
                    if (value >= kU_SpriteBlit_AlphaMap_Skip)
                        continue;
                    const uint32_t weight = inWeights.byMapValue[value];
                    if (weight >= kU_Pixel16_Invisible)
                        continue;
                    U_SpriteBlit_Put(destination + k, kUseColour ? colour : source[columns[k]], weight);
                }
            } else {
                for (int32_t k = 0; k < count; ++k) {
                    const uint16_t pixel = source[columns[k]];
                    if (kUseKey && pixel == key)
                        continue;
                    U_SpriteBlit_Put(destination + k, kUseColour ? colour : pixel, plainWeight);
                }
            }
        }
    }
}

template <bool kUseMap, bool kUseKey>
void Priv_WalkEffect(const U_PixelScale16_Source& inSource, const U_SpriteBlit_Target& inTarget,
                     const Priv_Geometry& inGeometry, const U_SpriteBlit_Weights& inWeights)
{
    if (inWeights.useColour)
        Priv_Walk<kUseMap, kUseKey, true>(inSource, inTarget, inGeometry, inWeights);
    else
        Priv_Walk<kUseMap, kUseKey, false>(inSource, inTarget, inGeometry, inWeights);
}
}  // namespace

bool U_PixelScale16_GetDestRect(int32_t x, int32_t y, int32_t inWidth, int32_t inHeight, float inScale,
                                U_Rect& outRect)
{
    const float scaledWidth = inScale * static_cast<float>(inWidth);
    const float scaledHeight = inScale * static_cast<float>(inHeight);
    if (!(scaledWidth >= 1.0f && scaledHeight >= 1.0f) || scaledWidth > kPriv_MaxCoordinate ||
        scaledHeight > kPriv_MaxCoordinate)
        return false;
    const double left = std::trunc(x - scaledWidth / 2.0);
    const double top = std::trunc(y - scaledHeight / 2.0);
    // Below 2^30 on the left and top and at most 2^30 across, right and bottom fit 32 bits.
    if (std::fabs(left) >= kPriv_MaxCoordinate || std::fabs(top) >= kPriv_MaxCoordinate)
        return false;
    outRect.left = static_cast<int32_t>(left);
    outRect.top = static_cast<int32_t>(top);
    outRect.right = outRect.left + static_cast<int32_t>(scaledWidth);
    outRect.bottom = outRect.top + static_cast<int32_t>(scaledHeight);
    return true;
}

void U_PixelScale16_Draw(const U_PixelScale16_Source& inSource, const U_SpriteBlit_Target& inTarget,
                         const U_Rect& inDestRect, const U_Rect& inLimit, U_SpriteBlit_Effect inEffect,
                         uint32_t inBlend, uint16_t inColour)
{
    if (inEffect != kU_SpriteBlit_Effect_Normal && inBlend >= kU_Pixel16_Invisible)
        return;
    if (inSource.pixels == nullptr || inSource.width < 1 || inSource.height < 1 ||
        inSource.rowBytes < inSource.width * 2 || inTarget.base == nullptr || inTarget.width < 1 ||
        inTarget.height < 1 || inTarget.rowBytes < inTarget.width * 2)
        return;
    Priv_Geometry geometry;
    geometry.left = inDestRect.left;
    geometry.top = inDestRect.top;
    geometry.width = int64_t(inDestRect.right) - inDestRect.left;
    geometry.height = int64_t(inDestRect.bottom) - inDestRect.top;
    if (geometry.width < 1 || geometry.height < 1)
        return;
    const int64_t left = std::max<int64_t>({inDestRect.left, inLimit.left, 0});
    const int64_t top = std::max<int64_t>({inDestRect.top, inLimit.top, 0});
    const int64_t right = std::min<int64_t>({inDestRect.right, inLimit.right, inTarget.width});
    const int64_t bottom = std::min<int64_t>({inDestRect.bottom, inLimit.bottom, inTarget.height});
    if (left >= right || top >= bottom)
        return;
    geometry.spanLeft = static_cast<int32_t>(left);
    geometry.spanTop = static_cast<int32_t>(top);
    geometry.spanRight = static_cast<int32_t>(right);
    geometry.spanBottom = static_cast<int32_t>(bottom);

    const U_SpriteBlit_Weights weights = U_SpriteBlit_MakeWeights(inEffect, inBlend, inColour);
    if (inSource.alphaMap != nullptr)
        Priv_WalkEffect<true, false>(inSource, inTarget, geometry, weights);
    else if (inSource.useKey)
        Priv_WalkEffect<false, true>(inSource, inTarget, geometry, weights);
    else
        Priv_WalkEffect<false, false>(inSource, inTarget, geometry, weights);
}
