// The blitter module: encoded frames and their encoder, the unscaled blitters (one walk
// serves every effect and clip variant) and the colour strip.
#include "U_SpriteBlit.h"

#include "U_Error.h"
#include "U_Hooks.h"
#include "U_Manager.h"
#include "U_Mem.h"
#include "U_PixelBuffer.h"
#include "U_Sprite.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
bool sPriv_Initialised = false;
bool sPriv_UseAlpha = true;
U_PixelBuffer* sPriv_Buffer = nullptr;
U_PixelBuffer* sPriv_AlphaBuffer = nullptr;

int32_t Priv_ReadInt32(const uint8_t* inBytes, int32_t inOffset)
{
    int32_t value;
    std::memcpy(&value, inBytes + inOffset, sizeof(value));
    return value;
}

void Priv_WriteInt32(uint8_t* outBytes, int32_t inOffset, int32_t inValue)
{
    std::memcpy(outBytes + inOffset, &inValue, sizeof(inValue));
}

uint16_t* Priv_Row(const U_SpriteBlit_Target& inTarget, int32_t inRow)
{
    return reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(inTarget.base) +
                                       static_cast<ptrdiff_t>(inRow) * inTarget.rowBytes);
}

bool Priv_TargetIsValid(const U_SpriteBlit_Target& inTarget)
{
    return inTarget.base != nullptr && inTarget.width > 0 && inTarget.height > 0 &&
           inTarget.rowBytes >= inTarget.width * 2;
}

// The part of [left, right) x [top, bottom) inside the target, in 64 bits so that no
// position overflows; false when nothing is left.
struct Priv_Span {
    int32_t left, top, right, bottom;
};
bool Priv_Intersect(const U_SpriteBlit_Target& inTarget, int64_t inLeft, int64_t inTop, int64_t inRight,
                    int64_t inBottom, Priv_Span& outSpan)
{
    const int64_t left = std::max<int64_t>(inLeft, 0);
    const int64_t top = std::max<int64_t>(inTop, 0);
    const int64_t right = std::min<int64_t>(inRight, inTarget.width);
    const int64_t bottom = std::min<int64_t>(inBottom, inTarget.height);
    if (left >= right || top >= bottom)
        return false;
    outSpan = {static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right),
               static_cast<int32_t>(bottom)};
    return true;
}

// ALPHA: flips the alpha drawing option of the unscaled and the scaled blitters.
bool Priv_Command_Alpha(const char*)
{
    sPriv_UseAlpha = !sPriv_UseAlpha;
    U_Sprite_SetAlphaDrawingOption(sPriv_UseAlpha);
    U_Hooks_PostMessage(sPriv_UseAlpha ? "Sprite Alpha Drawing Enabled" : "Sprite Alpha Drawing Disabled",
                  kU_Hooks_Message_Plain);
    return true;
}

// The shadow's weight for a map value as its rule is written: the blend deepened
// quadratically, in single precision.
constexpr uint32_t Priv_ShadowWeight(uint32_t inValue, uint32_t inBlend)
{
    return static_cast<uint32_t>(static_cast<float>(inValue) * 0.032f * static_cast<float>(inValue) +
                                 static_cast<float>(inBlend));
}

// The same weight in integers, which the walk computes for a whole vector of pixels at once:
// value x value x 0.032 is a multiple of 1/125, and the single-precision error stays far below
// that step, so truncating the sum is adding the floored quotient.
constexpr uint16_t Priv_ShadowWeightInteger(uint16_t inValue, uint16_t inBlend)
{
    return static_cast<uint16_t>(inBlend + static_cast<uint16_t>(4 * inValue * inValue) / 125);
}

constexpr bool Priv_ShadowWeightsAgree()
{
    for (uint16_t value = 0; value <= kU_SpriteBlit_AlphaMap_Skip; ++value)
        for (uint16_t blend = 0; blend < kU_Pixel16_Invisible; ++blend)
            if (Priv_ShadowWeight(value, blend) != Priv_ShadowWeightInteger(value, blend))
                return false;
    return true;
}
static_assert(Priv_ShadowWeightsAgree(), "the integer shadow weight must equal the single-precision one");

// U_SpriteBlit_Blend channel by channel in 16-bit arithmetic, as the source plus the weighted
// difference: floor(((32 - w) * s + w * d) / 32) = s + floor(w * (d - s) / 32), the floor an
// arithmetic shift. No product leaves 16 signed bits (green is multiplied in place: at most
// 32 x 31 x 32 = 31744), so the compiler can blend a whole vector of pixels with one 16-bit
// multiply per channel. The vector blend below does exactly these steps lane by lane; the
// results are U_SpriteBlit_Blend's to the bit (checked below over every channel pair and weight).
constexpr uint16_t Priv_ShiftDown5(uint16_t inValue)
{
    return static_cast<uint16_t>(static_cast<int16_t>(inValue) >> 5);
}

constexpr uint16_t Priv_BlendChannels(uint16_t inSource, uint16_t inDestination, uint16_t inWeight)
{
    auto channel = [inWeight](uint16_t inFrom, uint16_t inTo) {
        return static_cast<uint16_t>(inFrom + Priv_ShiftDown5(static_cast<uint16_t>(inWeight * (inTo - inFrom))));
    };
    const uint16_t blue = channel(inSource & 0x1F, inDestination & 0x1F);
    const uint16_t gs = inSource & 0x03E0, gd = inDestination & 0x03E0;
    const uint16_t green =
        static_cast<uint16_t>(gs + (Priv_ShiftDown5(static_cast<uint16_t>(inWeight * (gd - gs))) & 0xFFE0));
    const uint16_t red = static_cast<uint16_t>(channel((inSource >> 10) & 0x1F, (inDestination >> 10) & 0x1F) << 10);
    return static_cast<uint16_t>(red | green | blue);
}

// Every pair of channel values at the weights [inFirst, inLast], with and without the unused
// top bit (checked in parts, each within a compiler's constant-evaluation budget): red and
// blue meet every (a, b), green every (a, a xor b).
constexpr bool Priv_BlendChannelsAgree(uint16_t inFirst, uint16_t inLast)
{
    for (uint16_t weight = inFirst; weight <= inLast; ++weight)
        for (uint16_t a = 0; a < 32; ++a)
            for (uint16_t b = 0; b < 32; ++b) {
                const uint16_t top = (a + b) % 2 == 0 ? 0 : 0x8000;
                const uint16_t source = static_cast<uint16_t>(a * 0x0421 | top);
                const uint16_t destination = static_cast<uint16_t>(((b * 0x0421) ^ (a << 5)) | (0x8000 - top));
                if (Priv_BlendChannels(source, destination, weight) != U_SpriteBlit_Blend(source, destination, weight))
                    return false;
            }
    return true;
}
static_assert(Priv_BlendChannelsAgree(0, 3) && Priv_BlendChannelsAgree(4, 7), "16-bit blend differs");
static_assert(Priv_BlendChannelsAgree(8, 11) && Priv_BlendChannelsAgree(12, 15), "16-bit blend differs");
static_assert(Priv_BlendChannelsAgree(16, 19) && Priv_BlendChannelsAgree(20, 23), "16-bit blend differs");
static_assert(Priv_BlendChannelsAgree(24, 27) && Priv_BlendChannelsAgree(28, 32), "16-bit blend differs");

// ---------------------------------------------------------------------------------------
// Vector drawing. The loops work on GCC vector extensions of 16-bit lanes, which the compiler
// maps onto the target's vector instructions. On x86-64 GCC builds every drawing loop is compiled
// three times: for AVX-512 (rows walked 32 pixels at a time), for AVX2 (16) and for the baseline
// every x86-64 machine has (8); the widest the machine runs is used. Elsewhere rows are walked 8
// pixels at a time in the baseline alone. Each level keeps to vectors its instructions hold
// whole: wider ones would be split, some operations lane by lane.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define PRIV_VECTOR_LEVELS 1
// Vectors wider than the baseline's pass differently between functions; here they never leave
// this file's always-inlined helpers.
#pragma GCC diagnostic ignored "-Wpsabi"
#else
#define PRIV_VECTOR_LEVELS 0
#endif
#define PRIV_INLINE inline __attribute__((always_inline))

// The vector types of a size, for the helpers below (which are templates over the vector type).
template <size_t kBytes>
struct Priv_Vector {
    typedef uint16_t Unsigned __attribute__((vector_size(kBytes)));
    typedef int16_t Signed __attribute__((vector_size(kBytes)));
};
template <class V>
using Priv_HalfOf = typename Priv_Vector<sizeof(V) / 2>::Unsigned;
typedef Priv_Vector<16>::Unsigned Priv_V8;
typedef Priv_Vector<32>::Unsigned Priv_V16;
typedef Priv_Vector<64>::Unsigned Priv_V32;

template <class V>
constexpr int32_t kPriv_Lanes = static_cast<int32_t>(sizeof(V) / sizeof(uint16_t));

template <class V>
PRIV_INLINE V Priv_Load(const uint16_t* inFrom)
{
    V v;
    std::memcpy(&v, inFrom, sizeof v);
    return v;
}

template <class V>
PRIV_INLINE void Priv_Store(uint16_t* outTo, const V& inValue)
{
    std::memcpy(outTo, &inValue, sizeof inValue);
}

template <class V>
PRIV_INLINE V Priv_Splat(uint16_t inValue)
{
    return V{} + inValue;
}

template <class V>
PRIV_INLINE V Priv_Min(const V& inA, uint16_t inB)
{
    return inA < inB ? inA : Priv_Splat<V>(inB);
}

// Priv_ShiftDown5 lane by lane: an arithmetic shift, the floor of a signed quotient by 32.
template <class V>
PRIV_INLINE V Priv_ShiftDown5V(const V& inValue)
{
    typedef typename Priv_Vector<sizeof(V)>::Signed S;
    return reinterpret_cast<V>(reinterpret_cast<S>(inValue) >> 5);
}

// Priv_BlendChannels lane by lane; a weight of 32 leaves the destination exactly as it was.
template <class V>
PRIV_INLINE V Priv_BlendV(const V& inSource, const V& inDestination, const V& inWeight)
{
    const V bs = inSource & 0x1F, bd = inDestination & 0x1F;
    const V gs = inSource & 0x03E0, gd = inDestination & 0x03E0;
    const V rs = (inSource >> 10) & 0x1F, rd = (inDestination >> 10) & 0x1F;
    const V blue = bs + Priv_ShiftDown5V<V>(inWeight * (bd - bs));
    const V green = gs + (Priv_ShiftDown5V<V>(inWeight * (gd - gs)) & 0xFFE0);
    const V red = (rs + Priv_ShiftDown5V<V>(inWeight * (rd - rs))) << 10;
    const V blended = red | green | blue;
    return inWeight == kU_Pixel16_Invisible ? inDestination : blended;
}

// What one drawing call blends: the weight added to every map value (the shadow's comes
// from its curve instead), the weight of a drawn pixel without a map, the key colour, and
// the colour drawn in place of the frame's pixels (colorised: the colour; shadow: black).
struct Priv_Effect {
    uint16_t base;
    uint16_t plain;
    uint16_t key;
    uint16_t colour;
};

// Which pixels are drawn and at what weight: by the alpha map (the weight added to the base),
// by the shadow's curve of the map, by the key colour, or all at one weight (the colour strip,
// and blocks drawn without a map or a key).
enum Priv_Mode { kPriv_Mode_Map, kPriv_Mode_ShadowMap, kPriv_Mode_Key, kPriv_Mode_All };

// The destination weights of one vector of a row, from the map or the key colour (32 = not
// drawn).
template <class V, Priv_Mode kMode>
PRIV_INLINE V Priv_Weights(const uint16_t* inSource, const uint16_t* inMap, const Priv_Effect& inEffect)
{
    if constexpr (kMode == kPriv_Mode_All) {
        return Priv_Splat<V>(inEffect.plain);
    } else if constexpr (kMode == kPriv_Mode_Key) {
        return Priv_Load<V>(inSource) == inEffect.key ? Priv_Splat<V>(kU_Pixel16_Invisible)
                                                       : Priv_Splat<V>(inEffect.plain);
    } else {
        // Values from 32 up are not drawn whatever the effect.
        const V value = Priv_Min<V>(Priv_Load<V>(inMap), kU_SpriteBlit_AlphaMap_Skip);
        V weight;
        if constexpr (kMode == kPriv_Mode_ShadowMap)
            weight = inEffect.base + (4 * value * value) / 125;  // Priv_ShadowWeightInteger
        else
            weight = inEffect.base + value;
        return Priv_Min<V>(weight, kU_Pixel16_Invisible);
    }
}

// The pixels one vector of a row draws: the frame's, or one colour.
template <class V, Priv_Mode kMode, bool kUseColour>
PRIV_INLINE V Priv_Drawn(const uint16_t* inSource, const Priv_Effect& inEffect)
{
    if constexpr (kUseColour)
        return Priv_Splat<V>(inEffect.colour);
    else
        return Priv_Load<V>(inSource);
}

template <class V, Priv_Mode kMode, bool kUseColour>
PRIV_INLINE V Priv_Block(const uint16_t* inSource, const uint16_t* inMap, const V& inDestination,
                         const Priv_Effect& inEffect)
{
    return Priv_BlendV<V>(Priv_Drawn<V, kMode, kUseColour>(inSource, inEffect), inDestination,
                          Priv_Weights<V, kMode>(inSource, inMap, inEffect));
}

// Whether every lane is zero: the halves ORed together down to 16 bytes, then two words.
template <class V>
PRIV_INLINE bool Priv_IsZero(const V& inVector)
{
    if constexpr (sizeof(V) > 16) {
        typedef Priv_HalfOf<V> Half;
        Half low, high;
        std::memcpy(&low, &inVector, sizeof low);
        std::memcpy(&high, reinterpret_cast<const uint8_t*>(&inVector) + sizeof low, sizeof high);
        return Priv_IsZero<Half>(low | high);
    } else {
        uint64_t words[2];
        std::memcpy(words, &inVector, sizeof words);
        return (words[0] | words[1]) == 0;
    }
}

// Whether every lane holds the value.
template <class V>
PRIV_INLINE bool Priv_AllAre(const V& inVector, uint16_t inValue)
{
    return Priv_IsZero<V>(inVector ^ inValue);
}

// One row of n pixels in vectors of V. A row that is not a whole number of vectors ends with
// one vector that overlaps the one before it: it is computed from the destination as it was
// before the row was drawn and stored last, so the overlapped pixels get the same values
// twice. Rows narrower than a vector go to the next narrower one; the narrowest works on a
// copy padded to a whole vector.
template <class V, Priv_Mode kMode, bool kUseColour>
PRIV_INLINE void Priv_DrawRow(const uint16_t* inSource, const uint16_t* inMap, uint16_t* inOutDestination, int32_t n,
                              const Priv_Effect& inEffect)
{
    constexpr int32_t kLanes = kPriv_Lanes<V>;
    if (n < kLanes) {
        if constexpr (kLanes > 8) {
            Priv_DrawRow<Priv_HalfOf<V>, kMode, kUseColour>(inSource, inMap, inOutDestination, n, inEffect);
        } else {
            uint16_t source[kLanes] = {}, map[kLanes] = {}, destination[kLanes] = {};
            const size_t bytes = static_cast<size_t>(n) * sizeof(uint16_t);
            if constexpr (kMode != kPriv_Mode_All || !kUseColour)
                std::memcpy(source, inSource, bytes);
            if constexpr (kMode == kPriv_Mode_Map || kMode == kPriv_Mode_ShadowMap)
                std::memcpy(map, inMap, bytes);
            std::memcpy(destination, inOutDestination, bytes);
            Priv_Store<V>(destination,
                          Priv_Block<V, kMode, kUseColour>(source, map, Priv_Load<V>(destination), inEffect));
            std::memcpy(inOutDestination, destination, bytes);
        }
        return;
    }
    const int32_t last = n - kLanes;
    const V tail = Priv_Block<V, kMode, kUseColour>(inSource + last, inMap + last,
                                                     Priv_Load<V>(inOutDestination + last), inEffect);
    for (int32_t i = 0; i < last; i += kLanes) {
        // Runs: nothing where no pixel is drawn, a plain store where all are opaque, a blend
        // where some are partly transparent or translucent.
        const V weight = Priv_Weights<V, kMode>(inSource + i, inMap + i, inEffect);
        if (Priv_AllAre<V>(weight, kU_Pixel16_Invisible))
            continue;
        const V drawn = Priv_Drawn<V, kMode, kUseColour>(inSource + i, inEffect);
        if (Priv_AllAre<V>(weight, 0))
            Priv_Store<V>(inOutDestination + i, drawn & 0x7FFF);
        else
            Priv_Store<V>(inOutDestination + i, Priv_BlendV<V>(drawn, Priv_Load<V>(inOutDestination + i), weight));
    }
    Priv_Store<V>(inOutDestination + last, tail);
}

// One drawing call: the pixels and map (rows rowPixels apart; none for the colour strip), their
// top-left position, the target, the span of it drawn and the effect.
struct Priv_Job {
    const uint16_t* pixels;
    const uint16_t* alphaMap;
    int32_t rowPixels;
    int64_t x, y;
    U_SpriteBlit_Target target;
    Priv_Span span;
    Priv_Effect effect;
};

// The walk shared by every unscaled blitter and the colour strip over the rows and columns of
// the span; a row whose map starts with the skip-row marker costs one test.
template <class VWidest, Priv_Mode kMode, bool kUseColour>
PRIV_INLINE void Priv_WalkRows(const Priv_Job& inJob)
{
    // A copy that the destination's stores cannot alias, so its splats stay out of the loops.
    const Priv_Job job = inJob;
    const int32_t firstColumn = static_cast<int32_t>(job.span.left - job.x);
    const int32_t numColumns = job.span.right - job.span.left;
    for (int32_t row = job.span.top; row < job.span.bottom; ++row) {
        uint16_t* destination = Priv_Row(job.target, row) + job.span.left;
        // Without pixels or a map to read, the row's other pointers stand in for them (never read).
        if constexpr (kMode == kPriv_Mode_All && kUseColour) {
            Priv_DrawRow<VWidest, kMode, kUseColour>(destination, destination, destination, numColumns, job.effect);
        } else {
            const ptrdiff_t sourceRow = static_cast<ptrdiff_t>(row - job.y) * job.rowPixels;
            const uint16_t* source = job.pixels + sourceRow + firstColumn;
            const uint16_t* map = source;
            if constexpr (kMode == kPriv_Mode_Map || kMode == kPriv_Mode_ShadowMap) {
                const uint16_t* mapRow = job.alphaMap + sourceRow;
                if (mapRow[0] == kU_SpriteBlit_AlphaMap_SkipRow)
                    continue;
                map = mapRow + firstColumn;
            }
            Priv_DrawRow<VWidest, kMode, kUseColour>(source, map, destination, numColumns, job.effect);
        }
    }
}

// The vector instructions in use: the widest the machine runs unless a test limits them.
int32_t Priv_MachineVectorLevel()
{
#if PRIV_VECTOR_LEVELS
    __builtin_cpu_init();
    if (__builtin_cpu_supports("x86-64-v4"))
        return kU_SpriteBlit_VectorLevel_AVX512;
    if (__builtin_cpu_supports("avx2"))
        return kU_SpriteBlit_VectorLevel_AVX2;
#endif
    return kU_SpriteBlit_VectorLevel_Baseline;
}
const int32_t kPriv_MachineVectorLevel = Priv_MachineVectorLevel();
int32_t sPriv_VectorLevel = kPriv_MachineVectorLevel;

#if PRIV_VECTOR_LEVELS
template <Priv_Mode kMode, bool kUseColour>
__attribute__((target("arch=x86-64-v4"))) void Priv_Walk_AVX512(const Priv_Job& inJob)
{
    Priv_WalkRows<Priv_V32, kMode, kUseColour>(inJob);
}

template <Priv_Mode kMode, bool kUseColour>
__attribute__((target("avx2"))) void Priv_Walk_AVX2(const Priv_Job& inJob)
{
    Priv_WalkRows<Priv_V16, kMode, kUseColour>(inJob);
}
#endif

template <Priv_Mode kMode, bool kUseColour>
void Priv_Walk(const Priv_Job& inJob)
{
#if PRIV_VECTOR_LEVELS
    if (sPriv_VectorLevel == kU_SpriteBlit_VectorLevel_AVX512)
        return Priv_Walk_AVX512<kMode, kUseColour>(inJob);
    if (sPriv_VectorLevel == kU_SpriteBlit_VectorLevel_AVX2)
        return Priv_Walk_AVX2<kMode, kUseColour>(inJob);
#endif
    Priv_WalkRows<Priv_V8, kMode, kUseColour>(inJob);
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Frame layout

void U_SpriteBlit_FrameHeader_Read(const uint8_t* inFrame, U_SpriteBlit_FrameHeader& outHeader)
{
    outHeader.integrity = Priv_ReadInt32(inFrame, kU_SpriteBlit_Frame_IntegrityOffset);
    outHeader.width = Priv_ReadInt32(inFrame, kU_SpriteBlit_Frame_WidthOffset);
    outHeader.height = Priv_ReadInt32(inFrame, kU_SpriteBlit_Frame_HeightOffset);
    outHeader.bitsPerPixel = Priv_ReadInt32(inFrame, kU_SpriteBlit_Frame_BitsPerPixelOffset);
    std::memcpy(&outHeader.keyColour, inFrame + kU_SpriteBlit_Frame_KeyColourOffset, sizeof(uint16_t));
    outHeader.hasAlphaMap = inFrame[kU_SpriteBlit_Frame_HasAlphaMapOffset];
    outHeader.alphaMapOffset = Priv_ReadInt32(inFrame, kU_SpriteBlit_Frame_AlphaMapOffsetOffset);
}

void U_SpriteBlit_FrameHeader_Write(const U_SpriteBlit_FrameHeader& inHeader, uint8_t* outFrame)
{
    Priv_WriteInt32(outFrame, kU_SpriteBlit_Frame_IntegrityOffset, inHeader.integrity);
    Priv_WriteInt32(outFrame, kU_SpriteBlit_Frame_WidthOffset, inHeader.width);
    Priv_WriteInt32(outFrame, kU_SpriteBlit_Frame_HeightOffset, inHeader.height);
    Priv_WriteInt32(outFrame, kU_SpriteBlit_Frame_BitsPerPixelOffset, inHeader.bitsPerPixel);
    std::memcpy(outFrame + kU_SpriteBlit_Frame_KeyColourOffset, &inHeader.keyColour, sizeof(uint16_t));
    outFrame[kU_SpriteBlit_Frame_HasAlphaMapOffset] = inHeader.hasAlphaMap;
    outFrame[kU_SpriteBlit_Frame_HasAlphaMapOffset + 1] = 0;
    Priv_WriteInt32(outFrame, kU_SpriteBlit_Frame_AlphaMapOffsetOffset, inHeader.alphaMapOffset);
}

int32_t U_SpriteBlit_Frame_GetBlockSize(int32_t inWidth, int32_t inHeight, bool inHasAlphaMap)
{
    const int32_t plane = inWidth * inHeight * 2;
    return kU_SpriteBlit_Frame_HeaderSize + (inHasAlphaMap ? 2 * plane : plane);
}

bool U_SpriteBlit_Frame_GetView(const uint8_t* inFrame, U_SpriteBlit_FrameView& outView)
{
    if (inFrame == nullptr)
        return false;
    U_SpriteBlit_FrameHeader header;
    U_SpriteBlit_FrameHeader_Read(inFrame, header);
    if (header.integrity != kU_Utils_IntegrityWord || header.width < 1 || header.width > kU_SpriteBlit_MaxWidth ||
        header.height < 1 || header.height > kU_SpriteBlit_MaxHeight || header.bitsPerPixel != 16 ||
        header.hasAlphaMap > 1)
        return false;
    const int32_t mapOffset = kU_SpriteBlit_Frame_HeaderSize + header.width * header.height * 2;
    if (header.alphaMapOffset != (header.hasAlphaMap ? mapOffset : 0))
        return false;
    outView.pixels = reinterpret_cast<const uint16_t*>(inFrame + kU_SpriteBlit_Frame_HeaderSize);
    outView.alphaMap = header.hasAlphaMap ? reinterpret_cast<const uint16_t*>(inFrame + mapOffset) : nullptr;
    outView.width = header.width;
    outView.height = header.height;
    outView.keyColour = header.keyColour;
    return true;
}

// ---------------------------------------------------------------------------------------
// Unscaled blitters

U_SpriteBlit_Target U_SpriteBlit_GetTarget(U_PixelBuffer* inBuffer)
{
    U_SpriteBlit_Target target{nullptr, 0, 0, 0};
    if (inBuffer == nullptr)
        return target;
    int width = 0, height = 0, depth = 0;
    uint8_t* base = nullptr;
    int32_t rowBytes = 0;
    inBuffer->GetInfo(&width, &height, &depth, &base, &rowBytes);
    if (depth != 16 || base == nullptr)
        return target;
    target = {reinterpret_cast<uint16_t*>(base), rowBytes, width, height};
    return target;
}

void U_SpriteBlit_Draw(U_SpriteBlit_Effect inEffect, const uint8_t* inFrame, const U_SpriteBlit_Target& inTarget,
                       int32_t x, int32_t y, uint32_t inBlend, uint16_t inColour, const U_Rect* inClip)
{
    U_SpriteBlit_FrameView frame;
    if (!U_SpriteBlit_Frame_GetView(inFrame, frame))
        return;
    const U_SpriteBlit_Block block{frame.pixels, sPriv_UseAlpha ? frame.alphaMap : nullptr,
                                   frame.width,  frame.width,
                                   frame.height, true,
                                   frame.keyColour};
    U_SpriteBlit_DrawBlock(inEffect, block, inTarget, x, y, inBlend, inColour, inClip);
}

void U_SpriteBlit_DrawBlock(U_SpriteBlit_Effect inEffect, const U_SpriteBlit_Block& inBlock,
                            const U_SpriteBlit_Target& inTarget, int32_t x, int32_t y, uint32_t inBlend,
                            uint16_t inColour, const U_Rect* inClip)
{
    if (inEffect != kU_SpriteBlit_Effect_Normal && inBlend >= kU_Pixel16_Invisible)
        return;
    if (inBlock.pixels == nullptr || inBlock.width < 1 || inBlock.height < 1 || inBlock.rowPixels < inBlock.width ||
        !Priv_TargetIsValid(inTarget))
        return;
    int64_t left = x, top = y, right = int64_t(x) + inBlock.width, bottom = int64_t(y) + inBlock.height;
    if (inClip != nullptr) {
        left = std::max<int64_t>(left, inClip->left);
        top = std::max<int64_t>(top, inClip->top);
        right = std::min<int64_t>(right, inClip->right);
        bottom = std::min<int64_t>(bottom, inClip->bottom);
    }
    Priv_Span span;
    if (!Priv_Intersect(inTarget, left, top, right, bottom, span))
        return;
    // Every effect but the normal one blends at the blend amount, the alpha-map values adding to
    // it (the shadow's along its curve); shadows blend black, colorised pixels their colour.
    const uint16_t blend = inEffect == kU_SpriteBlit_Effect_Normal ? 0 : static_cast<uint16_t>(inBlend);
    const bool useColour = inEffect == kU_SpriteBlit_Effect_Shadow || inEffect == kU_SpriteBlit_Effect_Colorised;
    const Priv_Effect effect{blend, blend, inBlock.keyColour,
                             inEffect == kU_SpriteBlit_Effect_Colorised ? inColour : kU_Pixel16_Black};
    const Priv_Job job{inBlock.pixels, inBlock.alphaMap, inBlock.rowPixels, x, y, inTarget, span, effect};
    if (inBlock.alphaMap == nullptr) {
        if (inBlock.useKey) {
            if (useColour)
                Priv_Walk<kPriv_Mode_Key, true>(job);
            else
                Priv_Walk<kPriv_Mode_Key, false>(job);
        } else if (useColour) {
            Priv_Walk<kPriv_Mode_All, true>(job);
        } else {
            Priv_Walk<kPriv_Mode_All, false>(job);
        }
    } else if (inEffect == kU_SpriteBlit_Effect_Shadow) {
        Priv_Walk<kPriv_Mode_ShadowMap, true>(job);
    } else if (useColour) {
        Priv_Walk<kPriv_Mode_Map, true>(job);
    } else {
        Priv_Walk<kPriv_Mode_Map, false>(job);
    }
}

void U_SpriteBlit_DrawNormal(const uint8_t* inFrame, const U_SpriteBlit_Target& inTarget, int32_t x, int32_t y)
{
    U_SpriteBlit_Draw(kU_SpriteBlit_Effect_Normal, inFrame, inTarget, x, y, 0, 0, nullptr);
}

void U_SpriteBlit_DrawTranslucent(const uint8_t* inFrame, const U_SpriteBlit_Target& inTarget, int32_t x, int32_t y,
                                  uint32_t inBlend)
{
    U_SpriteBlit_Draw(kU_SpriteBlit_Effect_Translucent, inFrame, inTarget, x, y, inBlend, 0, nullptr);
}

void U_SpriteBlit_DrawShadow(const uint8_t* inFrame, const U_SpriteBlit_Target& inTarget, int32_t x, int32_t y,
                             uint32_t inBlend)
{
    U_SpriteBlit_Draw(kU_SpriteBlit_Effect_Shadow, inFrame, inTarget, x, y, inBlend, 0, nullptr);
}

void U_SpriteBlit_DrawColorised(const uint8_t* inFrame, const U_SpriteBlit_Target& inTarget, int32_t x, int32_t y,
                                uint32_t inBlend, uint16_t inColour)
{
    U_SpriteBlit_Draw(kU_SpriteBlit_Effect_Colorised, inFrame, inTarget, x, y, inBlend, inColour, nullptr);
}

void U_SpriteBlit_DrawNormal_Clipped(const uint8_t* inFrame, const U_SpriteBlit_Target& inTarget, int32_t x,
                                     int32_t y, int32_t inLeft, int32_t inTop, int32_t inRight, int32_t inBottom)
{
    const U_Rect clip{inTop, inLeft, inBottom, inRight};
    U_SpriteBlit_Draw(kU_SpriteBlit_Effect_Normal, inFrame, inTarget, x, y, 0, 0, &clip);
}

void U_SpriteBlit_DrawTranslucent_Clipped(const uint8_t* inFrame, const U_SpriteBlit_Target& inTarget, int32_t x,
                                          int32_t y, uint32_t inBlend, int32_t inLeft, int32_t inTop,
                                          int32_t inRight, int32_t inBottom)
{
    const U_Rect clip{inTop, inLeft, inBottom, inRight};
    U_SpriteBlit_Draw(kU_SpriteBlit_Effect_Translucent, inFrame, inTarget, x, y, inBlend, 0, &clip);
}

void U_SpriteBlit_DrawShadow_Clipped(const uint8_t* inFrame, const U_SpriteBlit_Target& inTarget, int32_t x,
                                     int32_t y, uint32_t inBlend, int32_t inLeft, int32_t inTop, int32_t inRight,
                                     int32_t inBottom)
{
    const U_Rect clip{inTop, inLeft, inBottom, inRight};
    U_SpriteBlit_Draw(kU_SpriteBlit_Effect_Shadow, inFrame, inTarget, x, y, inBlend, 0, &clip);
}

void U_SpriteBlit_DrawColorised_Clipped(const uint8_t* inFrame, const U_SpriteBlit_Target& inTarget, int32_t x,
                                        int32_t y, uint32_t inBlend, uint16_t inColour, int32_t inLeft,
                                        int32_t inTop, int32_t inRight, int32_t inBottom)
{
    const U_Rect clip{inTop, inLeft, inBottom, inRight};
    U_SpriteBlit_Draw(kU_SpriteBlit_Effect_Colorised, inFrame, inTarget, x, y, inBlend, inColour, &clip);
}

void U_SpriteBlit_DrawColorStrip(const U_SpriteBlit_Target& inTarget, const U_Rect& inRect, uint16_t inColour,
                                 uint32_t inBlend)
{
    Priv_Span span;
    if (inBlend >= kU_Pixel16_Invisible || !Priv_TargetIsValid(inTarget) ||
        !Priv_Intersect(inTarget, inRect.left, inRect.top, inRect.right, inRect.bottom, span))
        return;
    const uint16_t weight = static_cast<uint16_t>(inBlend);
    Priv_Walk<kPriv_Mode_All, true>(Priv_Job{nullptr, nullptr, 0, 0, 0, inTarget, span, {0, weight, 0, inColour}});
}

void U_SpriteBlit_DrawColorStrip(U_PixelBuffer* inBuffer, const U_Rect* inRect, uint16_t inColour, uint32_t inBlend)
{
    if (inRect != nullptr)
        U_SpriteBlit_DrawColorStrip(U_SpriteBlit_GetTarget(inBuffer), *inRect, inColour, inBlend);
}

int32_t U_SpriteBlit_GetVectorLevel() { return sPriv_VectorLevel; }

int32_t U_SpriteBlit_LimitVectorLevel(int32_t inLevel)
{
    sPriv_VectorLevel = std::clamp<int32_t>(inLevel, kU_SpriteBlit_VectorLevel_Baseline, kPriv_MachineVectorLevel);
    return sPriv_VectorLevel;
}

void U_SpriteBlit_SetAlphaDrawingOption(bool inUseAlpha) { sPriv_UseAlpha = inUseAlpha; }
bool U_SpriteBlit_GetAlphaDrawingOption() { return sPriv_UseAlpha; }

// ---------------------------------------------------------------------------------------
// Module start and encoding

void U_SpriteBlit_Init()
{
    U_Manager_Register("Blitter", true);
    sPriv_Initialised = true;
    sPriv_UseAlpha = true;
    delete sPriv_Buffer;
    delete sPriv_AlphaBuffer;
    sPriv_Buffer = new (std::nothrow) U_PixelBuffer(kU_SpriteBlit_MaxWidth, kU_SpriteBlit_MaxHeight, 16);
    if (sPriv_Buffer == nullptr)
        U_Assert_MemFailure("sPriv_Buffer", "U_SpriteBlit", 60);
    sPriv_AlphaBuffer = new (std::nothrow) U_PixelBuffer(kU_SpriteBlit_MaxWidth, kU_SpriteBlit_MaxHeight, 16);
    if (sPriv_AlphaBuffer == nullptr)
        U_Assert_MemFailure("sPriv_AlphaBuffer", "U_SpriteBlit", 65);
    // Offered with the do-not-register flag: it does not exist at run time.
    U_Hooks_RegisterCommand("ALPHA", "Toggles the use of the alpha channel when drawing sprites.",
                            Priv_Command_Alpha, false, true, false);
}

void U_SpriteBlit_ShutDown()
{
    U_Manager_Deregister("Blitter", true);
    if (!sPriv_Initialised)
        return;
    delete sPriv_Buffer;
    sPriv_Buffer = nullptr;
    delete sPriv_AlphaBuffer;
    sPriv_AlphaBuffer = nullptr;
    sPriv_Initialised = false;
}

void U_SpriteBlit_ResizeEncodingBuffers(int32_t inWidth, int32_t inHeight)
{
    if (sPriv_Buffer != nullptr)
        sPriv_Buffer->Resize(inWidth, inHeight, 16);
    if (sPriv_AlphaBuffer != nullptr)
        sPriv_AlphaBuffer->Resize(inWidth, inHeight, 16);
}

U_PixelBuffer* U_SpriteBlit_GetEncodingBuffer() { return sPriv_Buffer; }
U_PixelBuffer* U_SpriteBlit_GetAlphaBuffer() { return sPriv_AlphaBuffer; }

uint8_t* U_SpriteBlit_Encode(int32_t inWidth, int32_t inHeight, uint16_t inKeyColour)
{
    const U_SpriteBlit_Target colour = U_SpriteBlit_GetTarget(sPriv_Buffer);
    const U_SpriteBlit_Target alpha = U_SpriteBlit_GetTarget(sPriv_AlphaBuffer);
    if (!Priv_TargetIsValid(colour) || !Priv_TargetIsValid(alpha) || colour.width < inWidth ||
        colour.height < inHeight || alpha.width < inWidth || alpha.height < inHeight)
        return nullptr;
    return U_SpriteBlit_EncodePixels(colour.base, colour.rowBytes, alpha.base, alpha.rowBytes, inWidth, inHeight,
                                     inKeyColour);
}

uint8_t* U_SpriteBlit_EncodePixels(const uint16_t* inColour, int32_t inColourRowBytes, const uint16_t* inAlpha,
                                   int32_t inAlphaRowBytes, int32_t inWidth, int32_t inHeight,
                                   uint16_t inKeyColour)
{
    if (inWidth < 1 || inWidth > kU_SpriteBlit_MaxWidth || inHeight < 1 || inHeight > kU_SpriteBlit_MaxHeight)
        return nullptr;
    auto rowOf = [](const uint16_t* inBase, int32_t inRowBytes, int32_t inRow) {
        return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(inBase) +
                                                 static_cast<ptrdiff_t>(inRow) * inRowBytes);
    };
    // In an alpha plate black is opaque, higher red lets more of the destination through,
    // and red 31 (white) or the key colour is not drawn.
    auto mapValue = [inKeyColour](uint16_t inPixel) -> uint16_t {
        const uint16_t red = (inPixel >> 10) & 31;
        return (inPixel != inKeyColour && red <= 30) ? red : kU_SpriteBlit_AlphaMap_Skip;
    };
    bool anyDrawn = false;
    for (int32_t row = 0; row < inHeight && !anyDrawn; ++row) {
        const uint16_t* alpha = rowOf(inAlpha, inAlphaRowBytes, row);
        for (int32_t column = 0; column < inWidth && !anyDrawn; ++column)
            anyDrawn = mapValue(alpha[column]) != kU_SpriteBlit_AlphaMap_Skip;
    }

    uint8_t* block = static_cast<uint8_t*>(U_Mem_Ptr_New(U_SpriteBlit_Frame_GetBlockSize(inWidth, inHeight, anyDrawn),
                                                         false));
    if (block == nullptr)
        U_Assert_MemFailure("encodedData", "U_SpriteBlit", 133);
    const int32_t planeBytes = inWidth * inHeight * 2;
    U_SpriteBlit_FrameHeader header{};
    header.integrity = kU_Utils_IntegrityWord;
    header.width = inWidth;
    header.height = inHeight;
    header.bitsPerPixel = 16;
    header.keyColour = inKeyColour;
    header.hasAlphaMap = anyDrawn ? 1 : 0;
    header.alphaMapOffset = anyDrawn ? kU_SpriteBlit_Frame_HeaderSize + planeBytes : 0;
    U_SpriteBlit_FrameHeader_Write(header, block);

    uint16_t* pixels = reinterpret_cast<uint16_t*>(block + kU_SpriteBlit_Frame_HeaderSize);
    for (int32_t row = 0; row < inHeight; ++row)
        std::memcpy(pixels + static_cast<ptrdiff_t>(row) * inWidth, rowOf(inColour, inColourRowBytes, row),
                    static_cast<size_t>(inWidth) * 2);
    if (anyDrawn) {
        uint16_t* map = reinterpret_cast<uint16_t*>(block + header.alphaMapOffset);
        for (int32_t row = 0; row < inHeight; ++row) {
            const uint16_t* alpha = rowOf(inAlpha, inAlphaRowBytes, row);
            uint16_t* mapRow = map + static_cast<ptrdiff_t>(row) * inWidth;
            bool rowDrawn = false;
            for (int32_t column = 0; column < inWidth; ++column) {
                mapRow[column] = mapValue(alpha[column]);
                rowDrawn = rowDrawn || mapRow[column] != kU_SpriteBlit_AlphaMap_Skip;
            }
            if (!rowDrawn)
                mapRow[0] = kU_SpriteBlit_AlphaMap_SkipRow;
        }
    }
    return block;
}
