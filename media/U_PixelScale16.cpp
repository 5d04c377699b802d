// The scaled blitters: the destination rectangle is sampled from the source by nearest neighbour
// into bands of rows, which the unscaled blitters' walk then draws in every effect, transparency
// and limit.
#include "U_PixelScale16.h"

#include <algorithm>
#include <cmath>

// On x86-64 GCC builds a machine with AVX-512 samples 32 columns at a time by permutation.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define PRIV_PERMUTE 1
#include <immintrin.h>
#else
#define PRIV_PERMUTE 0
#endif

namespace {
// Sampled pixels (and map values) go to a band of this many, a chunk of columns wide: as many
// destination rows as fit. Columns are sampled through a table of source columns per chunk.
constexpr int32_t kPriv_BandPixels = 4096;
constexpr int32_t kPriv_ColumnChunk = 512;
// Positions and sizes beyond this are treated as off every buffer.
constexpr double kPriv_MaxCoordinate = 1 << 30;

// The source positions floor(i * inSource / inDestination) for i = inFirst, inFirst + 1, ...,
// stepped without dividing: the quotient and remainder of the first, then the step's added.
class Priv_Sampler {
public:
    Priv_Sampler(int64_t inFirst, int64_t inSource, int64_t inDestination)
        : fPosition(inFirst * inSource / inDestination), fRemainder(inFirst * inSource % inDestination),
          fStep(inSource / inDestination), fStepRemainder(inSource % inDestination), fDestination(inDestination)
    {
    }
    int64_t Position() const { return fPosition; }
    void Next()
    {
        fPosition += fStep;
        fRemainder += fStepRemainder;
        if (fRemainder >= fDestination) {
            fRemainder -= fDestination;
            ++fPosition;
        }
    }

private:
    int64_t fPosition, fRemainder;
    const int64_t fStep, fStepRemainder, fDestination;
};

struct Priv_Geometry {
    int64_t left, top, width, height;   // the destination rectangle
    int32_t spanLeft, spanTop, spanRight, spanBottom;  // the part of it that is written
};

// How the destination columns of a chunk are sampled from a source row: one at a time through
// the table of their source columns or, on a machine with AVX-512 when each 32 neighbouring
// destination columns come from no more than 64 neighbouring source columns (every scale from
// one half up), 32 at a time by a permutation of those 64 words.
constexpr int32_t kPriv_PermuteLanes = 32;
constexpr int32_t kPriv_PermuteBlocks = kPriv_ColumnChunk / kPriv_PermuteLanes;

struct Priv_Columns {
    int32_t count;
    int32_t columns[kPriv_ColumnChunk];
    bool permute;
    int32_t first[kPriv_PermuteBlocks];                    // the source column of a block's first lane
    uint16_t lanes[kPriv_PermuteBlocks][kPriv_PermuteLanes];  // each lane's source column less that
    uint64_t loadMask[kPriv_PermuteBlocks];                // which of the 64 words lie in the row
};

void Priv_Columns_Make(Priv_Columns& outColumns, int64_t inFirst, int32_t inCount, int32_t inSourceWidth,
                       int64_t inDestinationWidth)
{
    outColumns.count = inCount;
    Priv_Sampler column(inFirst, inSourceWidth, inDestinationWidth);
    for (int32_t k = 0; k < inCount; ++k, column.Next())
        outColumns.columns[k] = static_cast<int32_t>(column.Position());
    outColumns.permute = PRIV_PERMUTE && U_SpriteBlit_GetVectorLevel() == kU_SpriteBlit_VectorLevel_AVX512;
    for (int32_t block = 0; outColumns.permute && block * kPriv_PermuteLanes < inCount; ++block) {
        const int32_t k0 = block * kPriv_PermuteLanes;
        const int32_t lanes = std::min(kPriv_PermuteLanes, inCount - k0);
        const int32_t first = outColumns.columns[k0];
        // Source columns never decrease along a row: the last lane is the farthest.
        if (outColumns.columns[k0 + lanes - 1] - first >= 2 * kPriv_PermuteLanes) {
            outColumns.permute = false;
            break;
        }
        outColumns.first[block] = first;
        for (int32_t lane = 0; lane < kPriv_PermuteLanes; ++lane)
            outColumns.lanes[block][lane] =
                static_cast<uint16_t>(lane < lanes ? outColumns.columns[k0 + lane] - first : 0);
        const int32_t inRow = std::min(inSourceWidth - first, 2 * kPriv_PermuteLanes);
        outColumns.loadMask[block] = inRow == 64 ? ~uint64_t(0) : (uint64_t(1) << inRow) - 1;
    }
}

#if PRIV_PERMUTE
// The permuted sampling: only the words of the row are read (masked loads), and only the
// chunk's columns written.
template <bool kClamp>
__attribute__((target("arch=x86-64-v4"))) void Priv_SamplePermuted(const Priv_Columns& inColumns,
                                                                   const uint16_t* inRow, uint16_t* outSamples)
{
    const __m512i limit = _mm512_set1_epi16(kU_SpriteBlit_AlphaMap_Skip);
    for (int32_t block = 0, k0 = 0; k0 < inColumns.count; ++block, k0 += kPriv_PermuteLanes) {
        const uint16_t* const from = inRow + inColumns.first[block];
        const uint64_t mask = inColumns.loadMask[block];
        const __m512i low = _mm512_maskz_loadu_epi16(static_cast<__mmask32>(mask), from);
        const __m512i high = _mm512_maskz_loadu_epi16(static_cast<__mmask32>(mask >> 32), from + kPriv_PermuteLanes);
        __m512i samples = _mm512_permutex2var_epi16(low, _mm512_loadu_si512(inColumns.lanes[block]), high);
        if constexpr (kClamp)
            samples = _mm512_min_epu16(samples, limit);
        const int32_t left = inColumns.count - k0;
        if (left >= kPriv_PermuteLanes)
            _mm512_storeu_si512(outSamples + k0, samples);
        else
            _mm512_mask_storeu_epi16(outSamples + k0, static_cast<__mmask32>((uint32_t(1) << left) - 1), samples);
    }
}
#endif

// One source row's samples of the chunk's columns: of its map (held to 32) and of its pixels,
// either of which may be absent (NULL).
void Priv_SampleRow(const Priv_Columns& inColumns, const uint16_t* inMapRow, const uint16_t* inPixelRow,
                    uint16_t* outMap, uint16_t* outPixels)
{
#if PRIV_PERMUTE
    if (inColumns.permute) {
        if (inMapRow != nullptr)
            Priv_SamplePermuted<true>(inColumns, inMapRow, outMap);
        if (inPixelRow != nullptr)
            Priv_SamplePermuted<false>(inColumns, inPixelRow, outPixels);
        return;
    }
#endif
    const int32_t* const columns = inColumns.columns;
    if (inMapRow != nullptr && inPixelRow != nullptr) {
        for (int32_t k = 0; k < inColumns.count; ++k) {
            outMap[k] = std::min(inMapRow[columns[k]], kU_SpriteBlit_AlphaMap_Skip);
            outPixels[k] = inPixelRow[columns[k]];
        }
    } else if (inMapRow != nullptr) {
        for (int32_t k = 0; k < inColumns.count; ++k)
            outMap[k] = std::min(inMapRow[columns[k]], kU_SpriteBlit_AlphaMap_Skip);
    } else {
        for (int32_t k = 0; k < inColumns.count; ++k)
            outPixels[k] = inPixelRow[columns[k]];
    }
}

// Samples the written part of the rectangle band by band and draws each band as a block at its
// place. A sampled map row that is all undrawn keeps its marker; other map values are held to 32
// (not drawn), so that no sampled value is mistaken for the marker.
void Priv_DrawSampled(const U_PixelScale16_Source& inSource, const U_SpriteBlit_Target& inTarget,
                      const Priv_Geometry& inGeometry, U_SpriteBlit_Effect inEffect, uint32_t inBlend,
                      uint16_t inColour)
{
    Priv_Columns columns;
    uint16_t pixels[kPriv_BandPixels];
    uint16_t map[kPriv_BandPixels];
    const bool useMap = inSource.alphaMap != nullptr;
    // A shadow or a colorised block with a map draws its colour where the map says: its own
    // pixels are never read, and the band's map stands in for them.
    const bool readPixels =
        !useMap || !(inEffect == kU_SpriteBlit_Effect_Shadow || inEffect == kU_SpriteBlit_Effect_Colorised);
    for (int32_t chunk = inGeometry.spanLeft; chunk < inGeometry.spanRight; chunk += kPriv_ColumnChunk) {
        const int32_t count = std::min(kPriv_ColumnChunk, inGeometry.spanRight - chunk);
        Priv_Columns_Make(columns, chunk - inGeometry.left, count, inSource.width, inGeometry.width);
        const int32_t bandRows = kPriv_BandPixels / count;
        Priv_Sampler sourceRow(inGeometry.spanTop - inGeometry.top, inSource.height, inGeometry.height);
        for (int32_t bandTop = inGeometry.spanTop; bandTop < inGeometry.spanBottom; bandTop += bandRows) {
            const int32_t rows = std::min(bandRows, inGeometry.spanBottom - bandTop);
            for (int32_t r = 0; r < rows; ++r, sourceRow.Next()) {
                const ptrdiff_t rowOffset = static_cast<ptrdiff_t>(sourceRow.Position()) * inSource.rowBytes;
                uint16_t* const sampledMap = map + r * count;
                const uint16_t* mapRow = nullptr;
                if (useMap) {
                    mapRow = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(inSource.alphaMap) +
                                                               rowOffset);
                    if (mapRow[0] == kU_SpriteBlit_AlphaMap_SkipRow) {
                        sampledMap[0] = kU_SpriteBlit_AlphaMap_SkipRow;
                        continue;
                    }
                }
                const uint16_t* const pixelRow =
                    readPixels
                        ? reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(inSource.pixels) + rowOffset)
                        : nullptr;
                Priv_SampleRow(columns, mapRow, pixelRow, sampledMap, pixels + r * count);
            }
            const U_SpriteBlit_Block band{readPixels ? pixels : map, useMap ? map : nullptr, count, count, rows,
                                          inSource.useKey, inSource.key};
            U_SpriteBlit_DrawBlock(inEffect, band, inTarget, chunk, bandTop, inBlend, inColour, nullptr);
        }
    }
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

    // At a scale of one each way every source pixel is its own sample: the source is drawn as it is.
    if (geometry.width == inSource.width && geometry.height == inSource.height && inSource.rowBytes % 2 == 0) {
        const U_SpriteBlit_Block block{inSource.pixels, inSource.alphaMap, inSource.rowBytes / 2, inSource.width,
                                       inSource.height, inSource.useKey,   inSource.key};
        const U_Rect span{geometry.spanTop, geometry.spanLeft, geometry.spanBottom, geometry.spanRight};
        U_SpriteBlit_DrawBlock(inEffect, block, inTarget, inDestRect.left, inDestRect.top, inBlend, inColour, &span);
        return;
    }
    Priv_DrawSampled(inSource, inTarget, geometry, inEffect, inBlend, inColour);
}
