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

// The walk shared by every unscaled blitter: rows and columns of the frame inside the
// visible span; a row whose map starts with the skip-row marker costs one test. Every pixel
// of the span is blended at its weight, 32 (not drawn) leaving the destination as it was, so
// the inner loops have no branches.
// The shadow's weight for a map value: the blend deepened quadratically (single precision),
// the same arithmetic as its entry in the weight table.
constexpr uint32_t Priv_ShadowWeight(uint32_t inValue, uint32_t inBlend)
{
    return static_cast<uint32_t>(static_cast<float>(inValue) * 0.032f * static_cast<float>(inValue) +
                                 static_cast<float>(inBlend));
}

// The same weight in integers, which the walk computes for eight pixels at once:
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

// U_SpriteBlit_Blend computed channel by channel in 16-bit arithmetic: no sum exceeds 16
// bits (green is multiplied in place, at most 32 x 0x03E0 per side), so the compiler can
// blend eight pixels at once with 16-bit multiplies (SSE2 has no 32-bit one). The results are
// U_SpriteBlit_Blend's to the bit.
constexpr uint16_t Priv_BlendChannels(uint16_t inSource, uint16_t inDestination, uint16_t inWeight)
{
    const uint16_t kept = static_cast<uint16_t>(kU_Pixel16_Invisible - inWeight);
    const uint16_t blue =
        static_cast<uint16_t>(kept * (inSource & 0x1F) + inWeight * (inDestination & 0x1F)) >> 5;
    const uint16_t green =
        (static_cast<uint16_t>(kept * (inSource & 0x03E0) + inWeight * (inDestination & 0x03E0)) >> 5) & 0x03E0;
    const uint16_t red =
        static_cast<uint16_t>(kept * ((inSource >> 10) & 0x1F) + inWeight * ((inDestination >> 10) & 0x1F)) >> 5;
    return static_cast<uint16_t>((red << 10) | green | blue);
}

// Every pair of channel values at the weights [inFirst, inLast], with and without the unused
// top bit (checked in parts, each within a compiler's constant-evaluation budget).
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

// Eight pixels, weights or masks at once, in the widest vector every target of the compiler
// has (16 bytes; the compiler maps these onto the machine's vector instructions).
typedef uint16_t Priv_V8 __attribute__((vector_size(16)));
constexpr int32_t kPriv_Lanes = 8;

inline Priv_V8 Priv_Load(const uint16_t* inFrom)
{
    Priv_V8 v;
    std::memcpy(&v, inFrom, sizeof v);
    return v;
}

inline void Priv_Store(uint16_t* outTo, Priv_V8 inValue) { std::memcpy(outTo, &inValue, sizeof inValue); }

inline Priv_V8 Priv_Splat(uint16_t inValue) { return Priv_V8{} + inValue; }

// Whether every lane of a comparison's mask is set, or none is: one byte-mask instruction
// where the machine has it, else two 64-bit halves.
#if defined(__SSE2__)
typedef char Priv_B16 __attribute__((vector_size(16)));
inline int Priv_MaskBits(Priv_V8 inMask) { return __builtin_ia32_pmovmskb128(reinterpret_cast<Priv_B16>(inMask)); }
inline bool Priv_All(Priv_V8 inMask) { return Priv_MaskBits(inMask) == 0xFFFF; }
inline bool Priv_None(Priv_V8 inMask) { return Priv_MaskBits(inMask) == 0; }
#else
inline bool Priv_All(Priv_V8 inMask)
{
    uint64_t halves[2];
    std::memcpy(halves, &inMask, sizeof halves);
    return (halves[0] & halves[1]) == ~uint64_t(0);
}
inline bool Priv_None(Priv_V8 inMask)
{
    uint64_t halves[2];
    std::memcpy(halves, &inMask, sizeof halves);
    return (halves[0] | halves[1]) == 0;
}
#endif

// Priv_BlendChannels on eight pixels, lane for lane the same arithmetic.
inline Priv_V8 Priv_BlendV(Priv_V8 inSource, Priv_V8 inDestination, Priv_V8 inWeight)
{
    const Priv_V8 kept = Priv_Splat(kU_Pixel16_Invisible) - inWeight;
    const Priv_V8 blue = (kept * (inSource & 0x1F) + inWeight * (inDestination & 0x1F)) >> 5;
    const Priv_V8 green = ((kept * (inSource & 0x03E0) + inWeight * (inDestination & 0x03E0)) >> 5) & 0x03E0;
    const Priv_V8 red = (kept * ((inSource >> 10) & 0x1F) + inWeight * ((inDestination >> 10) & 0x1F)) >> 5;
    return (red << 10) | green | blue;
}

// Draws eight pixels at their destination weights as runs: nothing where all are 32 (not
// drawn), a plain store where all are 0 (opaque), a blend only where some are partly
// transparent or translucent. The pixels are those of the per-pixel blend to the bit.
inline void Priv_PutV(uint16_t* inOutDestination, Priv_V8 inSource, Priv_V8 inWeight)
{
    if (Priv_All(reinterpret_cast<Priv_V8>(inWeight >= kU_Pixel16_Invisible)))
        return;
    if (Priv_None(reinterpret_cast<Priv_V8>(inWeight != 0))) {
        Priv_Store(inOutDestination, inSource & 0x7FFF);
        return;
    }
    Priv_Store(inOutDestination, Priv_BlendV(inSource, Priv_Load(inOutDestination), inWeight));
}

// The walk shared by every unscaled blitter over the rows and columns of the frame inside the
// visible span, eight columns at a time and the rest one by one; a row whose map starts with
// the skip-row marker costs one test. The weights of the map values are the blend plus the
// value for every effect but the shadow (kAdditive false), whose weights come from the table;
// at most 32.
template <bool kUseMap, bool kUseColour, bool kAdditive>
void Priv_Walk(const U_SpriteBlit_FrameView& inFrame, const U_SpriteBlit_Target& inTarget, int64_t x, int64_t y,
               const Priv_Span& inSpan, const U_SpriteBlit_Weights& inWeights)
{
    const int32_t firstColumn = static_cast<int32_t>(inSpan.left - x);
    const int32_t numColumns = inSpan.right - inSpan.left;
    const uint16_t key = inFrame.keyColour;
    const uint16_t colour = inWeights.colour;
    const uint16_t plainWeight = inWeights.withoutMap;
    const uint8_t* weightOf = inWeights.byMapValue;
    const uint16_t base = weightOf[0];
    // The shadow, the one effect that is not additive, blends black: a darkening.
    const uint16_t flat = kAdditive ? colour : kU_Pixel16_Black;
    const Priv_V8 flatV = Priv_Splat(flat);
    const Priv_V8 invisible = Priv_Splat(kU_Pixel16_Invisible);
    for (int32_t row = inSpan.top; row < inSpan.bottom; ++row) {
        const ptrdiff_t sourceRow = static_cast<ptrdiff_t>(row - y) * inFrame.width;
        const uint16_t* source = inFrame.pixels + sourceRow + firstColumn;
        uint16_t* destination = Priv_Row(inTarget, row) + inSpan.left;
        if constexpr (kUseMap) {
            const uint16_t* map = inFrame.alphaMap + sourceRow;
            if (map[0] == kU_SpriteBlit_AlphaMap_SkipRow)
                continue;
            map += firstColumn;
            if constexpr (!kAdditive) {
                // The shadow has no opaque runs (its weights start at the blend): every pixel is
                // darkened at its weight, 32 leaving it as it is, in one loop without branches
                // that the compiler turns into vector code.
                for (int32_t i = 0; i < numColumns; ++i) {
                    const uint16_t value = map[i] < kU_SpriteBlit_AlphaMap_Skip ? map[i] : kU_SpriteBlit_AlphaMap_Skip;
                    const uint16_t shadow = Priv_ShadowWeightInteger(value, base);
                    const uint16_t weight = shadow < kU_Pixel16_Invisible ? shadow : kU_Pixel16_Invisible;
                    destination[i] = Priv_BlendChannels(kU_Pixel16_Black, destination[i], weight);
                }
                continue;
            }
            int32_t i = 0;
            for (; i + kPriv_Lanes <= numColumns; i += kPriv_Lanes) {
                // Values from 32 up are not drawn whatever the effect.
                Priv_V8 value = Priv_Load(map + i);
                value = value < kU_SpriteBlit_AlphaMap_Skip ? value : invisible;
                const Priv_V8 sum = value + base;
                const Priv_V8 weight = sum < kU_Pixel16_Invisible ? sum : invisible;
                const Priv_V8 drawn = kUseColour ? flatV : Priv_Load(source + i);
                Priv_PutV(destination + i, drawn, weight);
            }
            for (; i < numColumns; ++i) {
                const uint16_t value = map[i] < kU_SpriteBlit_AlphaMap_Skip ? map[i] : kU_SpriteBlit_AlphaMap_Skip;
                const uint16_t sum = static_cast<uint16_t>(base + value);
                if (sum >= kU_Pixel16_Invisible)
                    continue;
                const uint16_t weight = sum;
                const uint16_t drawn = kUseColour ? flat : source[i];
                destination[i] = Priv_BlendChannels(drawn, destination[i], weight);
            }
        } else {
            const Priv_V8 plainV = Priv_Splat(plainWeight);
            int32_t i = 0;
            for (; i + kPriv_Lanes <= numColumns; i += kPriv_Lanes) {
                const Priv_V8 pixels = Priv_Load(source + i);
                const Priv_V8 weight = pixels == key ? invisible : plainV;
                Priv_PutV(destination + i, kUseColour ? flatV : pixels, weight);
            }
            for (; i < numColumns; ++i) {
                if (source[i] == key)
                    continue;
                destination[i] = Priv_BlendChannels(kUseColour ? colour : source[i], destination[i], plainWeight);
            }
        }
    }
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
// Effects

U_SpriteBlit_Weights U_SpriteBlit_MakeWeights(U_SpriteBlit_Effect inEffect, uint32_t inBlend, uint16_t inColour)
{
    U_SpriteBlit_Weights weights{};
    const uint32_t blend = std::min<uint32_t>(inBlend, kU_Pixel16_Invisible);
    weights.byMapValue[kU_SpriteBlit_AlphaMap_Skip] = kU_Pixel16_Invisible;
    for (uint32_t value = 0; value < kU_SpriteBlit_AlphaMap_Skip; ++value) {
        uint32_t weight;
        switch (inEffect) {
        case kU_SpriteBlit_Effect_Normal:
            weight = value;
            break;
        case kU_SpriteBlit_Effect_Shadow:
            weight = Priv_ShadowWeight(value, blend);
            break;
        default:
            weight = blend + value;
            break;
        }
        weights.byMapValue[value] = static_cast<uint8_t>(std::min<uint32_t>(weight, kU_Pixel16_Invisible));
    }
    weights.withoutMap = static_cast<uint8_t>(inEffect == kU_SpriteBlit_Effect_Normal ? 0 : blend);
    weights.useColour = inEffect == kU_SpriteBlit_Effect_Shadow || inEffect == kU_SpriteBlit_Effect_Colorised;
    weights.colour = inEffect == kU_SpriteBlit_Effect_Colorised ? inColour : kU_Pixel16_Black;
    return weights;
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
    if (inEffect != kU_SpriteBlit_Effect_Normal && inBlend >= kU_Pixel16_Invisible)
        return;
    U_SpriteBlit_FrameView frame;
    if (!U_SpriteBlit_Frame_GetView(inFrame, frame) || !Priv_TargetIsValid(inTarget))
        return;
    int64_t left = x, top = y, right = int64_t(x) + frame.width, bottom = int64_t(y) + frame.height;
    if (inClip != nullptr) {
        left = std::max<int64_t>(left, inClip->left);
        top = std::max<int64_t>(top, inClip->top);
        right = std::min<int64_t>(right, inClip->right);
        bottom = std::min<int64_t>(bottom, inClip->bottom);
    }
    Priv_Span span;
    if (!Priv_Intersect(inTarget, left, top, right, bottom, span))
        return;
    const U_SpriteBlit_Weights weights = U_SpriteBlit_MakeWeights(inEffect, inBlend, inColour);
    const bool useMap = sPriv_UseAlpha && frame.alphaMap != nullptr;
    if (!useMap) {
        if (weights.useColour)
            Priv_Walk<false, true, true>(frame, inTarget, x, y, span, weights);
        else
            Priv_Walk<false, false, true>(frame, inTarget, x, y, span, weights);
    } else if (inEffect == kU_SpriteBlit_Effect_Shadow) {
        Priv_Walk<true, true, false>(frame, inTarget, x, y, span, weights);
    } else if (weights.useColour) {
        Priv_Walk<true, true, true>(frame, inTarget, x, y, span, weights);
    } else {
        Priv_Walk<true, false, true>(frame, inTarget, x, y, span, weights);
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
    const uint32_t source = (kU_Pixel16_Invisible - inBlend) * U_SpriteBlit_Spread(inColour);
    for (int32_t row = span.top; row < span.bottom; ++row) {
        uint16_t* destination = Priv_Row(inTarget, row);
        for (int32_t column = span.left; column < span.right; ++column)
            destination[column] = U_SpriteBlit_Unspread(source + inBlend * U_SpriteBlit_Spread(destination[column]));
    }
}

void U_SpriteBlit_DrawColorStrip(U_PixelBuffer* inBuffer, const U_Rect* inRect, uint16_t inColour, uint32_t inBlend)
{
    if (inRect != nullptr)
        U_SpriteBlit_DrawColorStrip(U_SpriteBlit_GetTarget(inBuffer), *inRect, inColour, inBlend);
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
