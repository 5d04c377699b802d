// The blend arithmetic, the encoded frame layout and the unscaled blitters: effects, alpha
// maps, clipping and the colour strip.
#include "SpriteTestSupport.h"
#include "U_SpriteBlit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>


// Checks the sprite blitter against per-pixel reference rules: the Blend and Darken arithmetic at
// every weight, the weight each effect derives from its blend and the frame's alpha-map value, the
// exact bytes MakeFrame writes, and that a malformed header draws nothing. U_SpriteBlit_Draw is
// compared with each named blitter, clipped and unclipped, and with ReferenceDraw on random frames
// at every vector level AtEveryVectorLevel selects. The guard margins of Canvas catch writes
// outside the buffer. The alpha drawing option is global state, so each test that turns it off
// restores it before asserting.
TEST(BlendTest, SpreadFormEqualsPerChannelReferenceForEveryWeight)
{
    // Black, white, each pure 5-bit channel and mixed values, so every channel is tried at its
    // ends and in between.
    const uint16_t samples[] = {0x0000, 0x7FFF, 0x7C00, 0x03E0, 0x001F, 0x1234, 0x4210, 0x2D6B, 0x5AD6, 0x0421};
    // Weights run from 0 up to and including 32.
    for (uint32_t w = 0; w <= 32; ++w)
        for (uint16_t s : samples)
            for (uint16_t d : samples) {
                ASSERT_EQ(U_SpriteBlit_Blend(s, d, w), ReferenceBlend(s, d, w)) << s << " " << d << " " << w;
                // Darken must equal blending black over the pixel at the same weight.
                ASSERT_EQ(U_SpriteBlit_Darken(d, w), ReferenceBlend(0, d, w)) << d << " " << w;
            }
}

// Every pair of channel values at every weight, drawn by the blitters at each vector level:
// column a draws a in every channel over row b's b (red, blue) and a xor b (green), at the
// weight of the frame's map value (normal) or of the blend (translucent, weight 31).
TEST(BlendTest, BlittersBlendEveryChannelPairAtEveryWeight)
{
    constexpr int32_t kSide = 32;
    std::vector<uint16_t> colour, start;
    for (int32_t b = 0; b < kSide; ++b)
        for (int32_t a = 0; a < kSide; ++a) {
            // Multiplying by 0x0421 (1 + 1 << 5 + 1 << 10) puts a in each of the three 5-bit
            // fields; the start below has b in two fields and b xor a in the middle one, so all 32
            // × 32 pairs meet.
            colour.push_back(static_cast<uint16_t>(a * 0x0421));
            start.push_back(static_cast<uint16_t>((b * 0x0421) ^ (a << 5)));
        }
    AtEveryVectorLevel([&] {
        for (uint32_t weight = 0; weight <= 31; ++weight) {
            // The normal effect takes its weight from the map value; weight 31 is reached instead
            // through the translucent effect, whose weight with map value 0 is its blend
            // (WeightsOfEachEffect shows blend 20 over map 0 giving 20).
            const bool translucent = weight == 31;
            const FramePtr frame =
                MakeFrame(kSide, kSide, colour, std::vector<uint16_t>(colour.size(), AlphaOf(translucent ? 0 : weight)),
                          0x7FFF);
            Canvas canvas(kSide, kSide, 0);
            for (int32_t i = 0; i < kSide * kSide; ++i)
                canvas.At(i % kSide, i / kSide) = start[static_cast<size_t>(i)];
            U_SpriteBlit_Draw(translucent ? kU_SpriteBlit_Effect_Translucent : kU_SpriteBlit_Effect_Normal,
                              frame.get(), canvas.Target(), 0, 0, weight, 0, nullptr);
            // Every pixel must match ReferenceBlend of its own colour over its own start value at
            // the chosen weight.
            for (int32_t i = 0; i < kSide * kSide; ++i)
                ASSERT_EQ(canvas.At(i % kSide, i / kSide),
                          ReferenceBlend(colour[static_cast<size_t>(i)], start[static_cast<size_t>(i)], weight))
                    << "weight " << weight << " pixel " << i;
        }
    });
}

TEST(BlendTest, WeightsOfEachEffect)
{
    struct Case {
        U_SpriteBlit_Effect effect;
        uint32_t blend;
        uint32_t mapValue;
        uint32_t weight;  // 32: not drawn
    };
    // Read off the table: normal uses the map value as its weight. Translucent and colorised add
    // the map value to the blend (20 + 11 = 31 draws, 20 + 12 = 32 does not; 5 + 26 = 31, 5 + 27 =
    // 32). Shadow adds a term that grows with the square of the map value, truncated, as the sums
    // beside its rows work out.
    const Case cases[] = {
        {kU_SpriteBlit_Effect_Normal, 0, 0, 0},
        {kU_SpriteBlit_Effect_Normal, 0, 16, 16},
        {kU_SpriteBlit_Effect_Translucent, 20, 0, 20},
        {kU_SpriteBlit_Effect_Translucent, 20, 11, 31},
        {kU_SpriteBlit_Effect_Translucent, 20, 12, 32},
        {kU_SpriteBlit_Effect_Colorised, 5, 26, 31},
        {kU_SpriteBlit_Effect_Colorised, 5, 27, 32},
        {kU_SpriteBlit_Effect_Shadow, 4, 0, 4},
        {kU_SpriteBlit_Effect_Shadow, 4, 29, 30},  // 29 * 0.032 * 29 + 4 = 30.9
        {kU_SpriteBlit_Effect_Shadow, 4, 30, 32},  // 32.8
        {kU_SpriteBlit_Effect_Shadow, 0, 10, 3},   // 3.2
    };
    // One pixel of the map value over a pixel that no weight leaves as it was: its blend shows
    // the weight.
    constexpr uint16_t kSource = 0x7C1F, kTint = 0x1234, kUnder = 0x03E0;
    for (const Case& c : cases) {
        const FramePtr frame = MakeFrame(1, 1, {kSource}, {AlphaOf(static_cast<uint16_t>(c.mapValue))}, 0);
        Canvas canvas(1, 1, kUnder);
        U_SpriteBlit_Draw(c.effect, frame.get(), canvas.Target(), 0, 0, c.blend, kTint, nullptr);
        // What each effect lays down in place of the frame's pixel: black for shadow, the tint for
        // colorised, and the source pixel itself otherwise.
        const uint16_t drawn = c.effect == kU_SpriteBlit_Effect_Shadow      ? uint16_t(0)
                               : c.effect == kU_SpriteBlit_Effect_Colorised ? kTint
                                                                            : kSource;
        // A weight of 32 leaves kUnder; any other weight must equal the reference blend of the
        // drawn colour over kUnder.
        EXPECT_EQ(canvas.At(0, 0), c.weight == 32 ? kUnder : ReferenceBlend(drawn, kUnder, c.weight))
            << c.effect << " " << c.blend << " " << c.mapValue;
    }
}

TEST(FrameEncodingTest, ExactBytesOfAFrameAndItsMap)
{
    const uint16_t key = 0x7C1F;
    // Row 0: opaque, key colour, red 16; row 1: nothing drawn.
    const FramePtr frame = MakeFrame(3, 2, {0x0001, 0x0002, 0x0003, 0x0004, 0x0005, 0x0006},
                                     {AlphaOf(0), key, AlphaOf(16), kAlphaClear, kAlphaClear, kAlphaClear}, key);
    ASSERT_NE(frame, nullptr);
    // A little-endian 24-byte header, then the six 2-byte pixels, then one 2-byte map value per
    // pixel. In the map, the opaque pixel gives 0, the key colour on the alpha plate gives 32 (not
    // drawn) like a clear pixel, and map 16 stays 16.
    const uint8_t expected[] = {
        0xD2, 0x02, 0x96, 0x49,  // integrity word
        3, 0, 0, 0,              // width
        2, 0, 0, 0,              // height
        16, 0, 0, 0,             // bits per pixel
        0x1F, 0x7C,              // key colour
        1, 0,                    // has a map, reserved
        36, 0, 0, 0,             // map offset 24 + 3 * 2 * 2
        1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0,         // pixels
        0, 0, 32, 0, 16, 0, 0xE8, 0x03, 32, 0, 32, 0,  // map: 1000 starts the empty row
    };
    // The allocation must be exactly the encoding, 24 + 12 + 12 = 48 bytes, with nothing after the
    // map.
    ASSERT_EQ(U_Mem_Ptr_GetSize(frame.get()), static_cast<int32_t>(sizeof(expected)));
    EXPECT_EQ(std::memcmp(frame.get(), expected, sizeof(expected)), 0);
}

TEST(FrameEncodingTest, FrameWithNothingDrawnHasNoMap)
{
    const uint16_t key = 0x0123;
    // A clear alpha and the key colour on the alpha plate both mean not drawn. With no pixel
    // drawn, the frame keeps no map: flag and offset are 0, and the size is the header plus two
    // 2-byte pixels.
    for (uint16_t alpha : {kAlphaClear, key}) {
        const FramePtr frame = MakeFrame(2, 1, {0x0001, 0x0002}, {alpha, alpha}, key);
        U_SpriteBlit_FrameHeader header;
        U_SpriteBlit_FrameHeader_Read(frame.get(), header);
        EXPECT_EQ(header.hasAlphaMap, 0);
        EXPECT_EQ(header.alphaMapOffset, 0);
        EXPECT_EQ(U_Mem_Ptr_GetSize(frame.get()), 24 + 4);
    }
}

TEST(FrameEncodingTest, MalformedHeadersAreNotDrawn)
{
    const FramePtr frame = MakeKeyedFrame(2, 2, {1, 2, 3, 4}, 0);
    U_SpriteBlit_FrameHeader good;
    U_SpriteBlit_FrameHeader_Read(frame.get(), good);
    auto withWidth = [](U_SpriteBlit_FrameHeader h, int32_t w) { return h.width = w, h; };
    auto withMapOffset = [](U_SpriteBlit_FrameHeader h, int32_t o) { return h.alphaMapOffset = o, h; };
    auto withIntegrity = [](U_SpriteBlit_FrameHeader h, int32_t i) { return h.integrity = i, h; };
    // Each bad header is derived from good, so every iteration writes a header that differs from
    // the valid one in exactly one field: width 0, width 301, a map offset of 8 (inside the
    // 24-byte header), or a changed integrity word.
    for (const U_SpriteBlit_FrameHeader& bad :
         {withWidth(good, 0), withWidth(good, 301), withMapOffset(good, 8), withIntegrity(good, 1)}) {
        U_SpriteBlit_FrameHeader_Write(bad, frame.get());
        Canvas canvas(4, 4, 0x7FFF);
        U_SpriteBlit_DrawNormal(frame.get(), canvas.Target(), 0, 0);
        // Nothing drawn means the white canvas keeps all 16 pixels.
        EXPECT_EQ(canvas.Pixels(), std::vector<uint16_t>(16, 0x7FFF));
    }
}

TEST(UnscaledBlitTest, EffectsOnOnePixel)
{
    struct Case {
        const char* name;
        U_SpriteBlit_Effect effect;
        uint16_t source;
        uint16_t alpha;  // alpha-plate pixel; white: no map
        uint32_t blend;
        uint16_t colour;
        uint16_t before;
        uint16_t after;
    };
    const uint16_t key = 0x0421;
    // The weight is the share of the destination that is kept: weight 0 gives the drawn colour
    // (shadow 0 gives black), and weight 16 leaves 15 of 31 in each channel (0x3C0F from red over
    // blue, 0x3DEF from black over white). Weights of 32 and above, such as translucent 40, leave
    // the pixel as it was.
    const Case cases[] = {
        {"normal map 16", kU_SpriteBlit_Effect_Normal, 0x7C00, AlphaOf(16), 0, 0, 0x001F, 0x3C0F},
        {"normal opaque", kU_SpriteBlit_Effect_Normal, 0x1234, kAlphaClear, 0, 0, 0x7FFF, 0x1234},
        {"normal key", kU_SpriteBlit_Effect_Normal, key, kAlphaClear, 0, 0, 0x7FFF, 0x7FFF},
        {"translucent 20 map 12", kU_SpriteBlit_Effect_Translucent, 0x7C00, AlphaOf(12), 20, 0, 0x001F, 0x001F},
        {"translucent 20 map 11", kU_SpriteBlit_Effect_Translucent, 0x7C00, AlphaOf(11), 20, 0, 0x001F,
         ReferenceBlend(0x7C00, 0x001F, 31)},
        {"translucent 16", kU_SpriteBlit_Effect_Translucent, 0x7C00, kAlphaClear, 16, 0, 0x001F, 0x3C0F},
        {"translucent 32", kU_SpriteBlit_Effect_Translucent, 0x7C00, kAlphaClear, 32, 0, 0x001F, 0x001F},
        {"translucent 40", kU_SpriteBlit_Effect_Translucent, 0x7C00, kAlphaClear, 40, 0, 0x001F, 0x001F},
        {"shadow 16", kU_SpriteBlit_Effect_Shadow, 0x1234, kAlphaClear, 16, 0, 0x7FFF, 0x3DEF},
        {"shadow 0", kU_SpriteBlit_Effect_Shadow, 0x1234, kAlphaClear, 0, 0, 0x7FFF, 0x0000},
        {"shadow 4 map 30", kU_SpriteBlit_Effect_Shadow, 0x1234, AlphaOf(30), 4, 0, 0x7FFF, 0x7FFF},
        {"shadow 4 map 29", kU_SpriteBlit_Effect_Shadow, 0x1234, AlphaOf(29), 4, 0, 0x7FFF,
         ReferenceBlend(0, 0x7FFF, 30)},
        {"shadow key", kU_SpriteBlit_Effect_Shadow, key, kAlphaClear, 0, 0, 0x7FFF, 0x7FFF},
        {"colorised 0", kU_SpriteBlit_Effect_Colorised, 0x1234, kAlphaClear, 0, 0x03E0, 0x7FFF, 0x03E0},
        {"colorised 8 map 8", kU_SpriteBlit_Effect_Colorised, 0x1234, AlphaOf(8), 8, 0x03E0, 0x7C00,
         ReferenceBlend(0x03E0, 0x7C00, 16)},
        {"colorised 32", kU_SpriteBlit_Effect_Colorised, 0x1234, kAlphaClear, 32, 0x03E0, 0x7C00, 0x7C00},
    };
    for (const Case& c : cases) {
        const FramePtr frame = MakeFrame(1, 1, {c.source}, {c.alpha}, key);
        // Each case is drawn without a clip and with a clip covering the whole 3 × 3 canvas. Both
        // must give the same centre pixel, and the corner outside the 1 × 1 frame must keep its
        // start value.
        for (bool clipped : {false, true}) {
            Canvas canvas(3, 3, c.before);
            const U_Rect clip{0, 0, 3, 3};
            U_SpriteBlit_Draw(c.effect, frame.get(), canvas.Target(), 1, 1, c.blend, c.colour,
                              clipped ? &clip : nullptr);
            EXPECT_EQ(canvas.At(1, 1), c.after) << c.name << (clipped ? " clipped" : "");
            EXPECT_EQ(canvas.At(0, 0), c.before) << c.name;
        }
    }
}

TEST(UnscaledBlitTest, NamedBlittersMatchTheirEffect)
{
    const FramePtr frame = MakeFrame(2, 2, {0x7C00, 0x03E0, 0x001F, 0x7FFF},
                                     {AlphaOf(0), AlphaOf(8), AlphaOf(20), AlphaOf(3)}, 0);
    // Both sides draw the same 2 × 2 frame at (1, 1) on a fresh 4 × 4 canvas, so only the entry
    // point differs.
    auto draw = [&](auto inBlit) {
        Canvas canvas(4, 4, 0x2108);
        inBlit(canvas.Target());
        return canvas.Pixels();
    };
    auto viaDraw = [&](U_SpriteBlit_Effect e, uint32_t b, uint16_t c, const U_Rect* clip) {
        return draw([&](const U_SpriteBlit_Target& t) { U_SpriteBlit_Draw(e, frame.get(), t, 1, 1, b, c, clip); });
    };
    const uint8_t* f = frame.get();
    // U_Rect is read top, left, bottom, right (as the random tests fill it), so {0, 2, 4, 4}
    // matches the _Clipped arguments 2, 0, 4, 4 given left, top, right, bottom.
    const U_Rect clip{0, 2, 4, 4};
    EXPECT_EQ(draw([&](auto t) { U_SpriteBlit_DrawNormal(f, t, 1, 1); }),
              viaDraw(kU_SpriteBlit_Effect_Normal, 0, 0, nullptr));
    EXPECT_EQ(draw([&](auto t) { U_SpriteBlit_DrawTranslucent(f, t, 1, 1, 6); }),
              viaDraw(kU_SpriteBlit_Effect_Translucent, 6, 0, nullptr));
    EXPECT_EQ(draw([&](auto t) { U_SpriteBlit_DrawShadow(f, t, 1, 1, 6); }),
              viaDraw(kU_SpriteBlit_Effect_Shadow, 6, 0, nullptr));
    EXPECT_EQ(draw([&](auto t) { U_SpriteBlit_DrawColorised(f, t, 1, 1, 6, 0x1111); }),
              viaDraw(kU_SpriteBlit_Effect_Colorised, 6, 0x1111, nullptr));
    EXPECT_EQ(draw([&](auto t) { U_SpriteBlit_DrawNormal_Clipped(f, t, 1, 1, 2, 0, 4, 4); }),
              viaDraw(kU_SpriteBlit_Effect_Normal, 0, 0, &clip));
    EXPECT_EQ(draw([&](auto t) { U_SpriteBlit_DrawTranslucent_Clipped(f, t, 1, 1, 6, 2, 0, 4, 4); }),
              viaDraw(kU_SpriteBlit_Effect_Translucent, 6, 0, &clip));
    EXPECT_EQ(draw([&](auto t) { U_SpriteBlit_DrawShadow_Clipped(f, t, 1, 1, 6, 2, 0, 4, 4); }),
              viaDraw(kU_SpriteBlit_Effect_Shadow, 6, 0, &clip));
    EXPECT_EQ(draw([&](auto t) { U_SpriteBlit_DrawColorised_Clipped(f, t, 1, 1, 6, 0x1111, 2, 0, 4, 4); }),
              viaDraw(kU_SpriteBlit_Effect_Colorised, 6, 0x1111, &clip));
}

TEST(UnscaledBlitTest, MapRowsAndTheAlphaOption)
{
    // A map whose rows all start with the skip-row marker draws nothing, whatever the pixels.
    const FramePtr skipped = MakeFrame(2, 2, {1, 2, 3, 4}, {AlphaOf(0), AlphaOf(0), AlphaOf(0), AlphaOf(0)}, 0x7C00);
    U_SpriteBlit_FrameView view;
    ASSERT_TRUE(U_SpriteBlit_Frame_GetView(skipped.get(), view));
    // The view points into the frame's own bytes, so writing through the const_cast changes what
    // the draw below reads.
    uint16_t* map = const_cast<uint16_t*>(view.alphaMap);
    // In a 2-wide map, indices 0 and 2 are the first values of rows 0 and 1.
    map[0] = map[2] = kU_SpriteBlit_AlphaMap_SkipRow;
    Canvas canvas(2, 2, 0x7FFF);
    U_SpriteBlit_DrawNormal(skipped.get(), canvas.Target(), 0, 0);
    EXPECT_EQ(canvas.Pixels(), std::vector<uint16_t>(4, 0x7FFF));

    // The map draws the key-coloured pixel and not the other one; with the option off the key
    // colour decides instead.
    const uint16_t key = 0x1234;
    // The key-coloured first pixel gets map value 0; the second pixel is clear.
    const FramePtr frame = MakeFrame(2, 1, {key, 0x0011}, {AlphaOf(0), kAlphaClear}, key);
    Canvas withMap(2, 1, 0x7FFF);
    U_SpriteBlit_DrawNormal(frame.get(), withMap.Target(), 0, 0);
    EXPECT_EQ(withMap.Pixels(), (std::vector<uint16_t>{key, 0x7FFF}));
    U_SpriteBlit_SetAlphaDrawingOption(false);
    Canvas withKey(2, 1, 0x7FFF);
    U_SpriteBlit_DrawNormal(frame.get(), withKey.Target(), 0, 0);
    // The option is restored before checking, so a failure cannot leave it off for later tests.
    U_SpriteBlit_SetAlphaDrawingOption(true);
    EXPECT_EQ(withKey.Pixels(), (std::vector<uint16_t>{0x7FFF, 0x0011}));
}

// A frame with a map of every kind of value, used by the clipping tests.
FramePtr MakeMixedFrame(int32_t w, int32_t h)
{
    std::vector<uint16_t> colour, alpha;
    for (int32_t i = 0; i < w * h; ++i) {
        // Bits 17 and up of the product, masked to 15 bits, give each index a scattered colour.
        // Every seventh pixel is clear, and the rest cycle through map values 0 to 30.
        colour.push_back(static_cast<uint16_t>((i * 2654435761u) >> 17) & 0x7FFF);
        alpha.push_back(i % 7 == 0 ? kAlphaClear : AlphaOf(static_cast<uint16_t>(i % 31)));
    }
    return MakeFrame(w, h, colour, alpha, 0x7C1F);
}

TEST(ClippedBlitTest, ClippedEqualsUnclippedWhenInsideAndNothingWhenOutside)
{
    const FramePtr frame = MakeMixedFrame(5, 4);
    for (U_SpriteBlit_Effect effect : {kU_SpriteBlit_Effect_Normal, kU_SpriteBlit_Effect_Translucent,
                                       kU_SpriteBlit_Effect_Shadow, kU_SpriteBlit_Effect_Colorised}) {
        Canvas plain(12, 10, 0x2D6B), clipped(12, 10, 0x2D6B), outside(12, 10, 0x2D6B);
        const U_Rect clip{2, 3, 8, 9};  // the frame at (3, 2) lies inside it
        // The same draw with and without a clip that holds the whole frame must write the same
        // pixels.
        U_SpriteBlit_Draw(effect, frame.get(), plain.Target(), 3, 2, 9, 0x0303, nullptr);
        U_SpriteBlit_Draw(effect, frame.get(), clipped.Target(), 3, 2, 9, 0x0303, &clip);
        EXPECT_EQ(plain.Pixels(), clipped.Pixels()) << effect;
        // Ending exactly at the clip's left edge, or starting at its right edge: nothing.
        U_SpriteBlit_Draw(effect, frame.get(), outside.Target(), -2, 2, 9, 0x0303, &clip);
        U_SpriteBlit_Draw(effect, frame.get(), outside.Target(), 9, 2, 9, 0x0303, &clip);
        // Starting at the clip's bottom edge (row 8) is outside as well.
        U_SpriteBlit_Draw(effect, frame.get(), outside.Target(), 3, 8, 9, 0x0303, &clip);
        EXPECT_EQ(outside.Pixels(), std::vector<uint16_t>(120, 0x2D6B)) << effect;
    }
}

TEST(ClippedBlitTest, HalfOutsideWritesOnlyInside)
{
    const FramePtr frame = MakeKeyedFrame(4, 1, {1, 2, 3, 4}, 0);
    Canvas canvas(8, 1, 0);
    // Clip left 3, top 0, right 8, bottom 1. The frame covers columns 1 to 4, so only columns 3
    // and 4 get pixels 3 and 4.
    U_SpriteBlit_DrawNormal_Clipped(frame.get(), canvas.Target(), 1, 0, 3, 0, 8, 1);
    EXPECT_EQ(canvas.Pixels(), (std::vector<uint16_t>{0, 0, 0, 3, 4, 0, 0, 0}));
}

// Whatever the position, a blit onto a small canvas equals the same blit onto a larger one
// cropped to it, and the margin around the small canvas is never written.
TEST(ClippedBlitTest, EveryEdgeAndCornerKeepsToTheBuffer)
{
    const FramePtr frame = MakeMixedFrame(6, 5);
    const int32_t w = 9, h = 7, pad = 8;
    // Positions run from -7, where the 6 × 5 frame lies wholly off the top and left, to one past
    // the far edges, so every overlap and every miss is tried.
    for (U_SpriteBlit_Effect effect : {kU_SpriteBlit_Effect_Normal, kU_SpriteBlit_Effect_Translucent,
                                       kU_SpriteBlit_Effect_Shadow, kU_SpriteBlit_Effect_Colorised})
        for (int32_t y = -7; y <= h + 1; ++y)
            for (int32_t x = -7; x <= w + 1; ++x)
                for (bool clipped : {false, true}) {
                    Canvas small(w, h, 0x1111), large(w + 2 * pad, h + 2 * pad, 0x1111);
                    const U_Rect clip{-100, -100, 100, 100};  // reaches far past the buffer
                    U_SpriteBlit_Draw(effect, frame.get(), small.Target(), x, y, 7, 0x0C63, clipped ? &clip : nullptr);
                    // The large canvas has an 8-pixel margin on every side, wide enough for every
                    // tried position, so it draws the whole frame and gives the expected crop.
                    U_SpriteBlit_Draw(effect, frame.get(), large.Target(), x + pad, y + pad, 7, 0x0C63, nullptr);
                    // The guard margin around the small canvas must be unchanged.
                    ASSERT_TRUE(small.GuardIntact()) << effect << " at " << x << "," << y;
                    for (int32_t row = 0; row < h; ++row)
                        for (int32_t column = 0; column < w; ++column)
                            ASSERT_EQ(small.At(column, row), large.At(column + pad, row + pad))
                                << effect << " at " << x << "," << y;
                }
}

TEST(ColorStripTest, FillsOnlyInsideTheBufferAtItsBlend)
{
    Canvas canvas(4, 3, 0x7FFF);
    // Top -5, left -5, bottom 2, right 3: only rows 0 and 1 and columns 0 to 2 lie inside the
    // buffer.
    U_SpriteBlit_DrawColorStrip(canvas.Target(), U_Rect{-5, -5, 2, 3}, 0x0000, 16);
    EXPECT_TRUE(canvas.GuardIntact());
    // Black at blend 16 over white keeps 15 of 31 in each channel.
    const uint16_t half = 0x3DEF;
    EXPECT_EQ(canvas.Pixels(), (std::vector<uint16_t>{half, half, half, 0x7FFF,  //
                                                      half, half, half, 0x7FFF,  //
                                                      0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF}));
    // Blends of 32 and 33 leave every pixel untouched.
    for (uint32_t blend : {32u, 33u}) {
        Canvas untouched(2, 2, 0x7FFF);
        U_SpriteBlit_DrawColorStrip(untouched.Target(), U_Rect{0, 0, 2, 2}, 0x0000, blend);
        EXPECT_EQ(untouched.Pixels(), std::vector<uint16_t>(4, 0x7FFF));
    }
    Canvas beside(2, 2, 0x7FFF);
    // The rect starts at row 2 of a 2-row canvas, so even blend 0 (the full colour) writes
    // nothing.
    U_SpriteBlit_DrawColorStrip(beside.Target(), U_Rect{0, 2, 2, 9}, 0x0000, 0);
    EXPECT_TRUE(beside.GuardIntact());
    EXPECT_EQ(beside.Pixels(), std::vector<uint16_t>(4, 0x7FFF));
}

namespace {
// The blitters' per-pixel rules as written, one pixel at a time: the reference the drawing
// in runs must match on any frame.
void ReferenceDraw(U_SpriteBlit_Effect inEffect, const uint8_t* inFrame, std::vector<uint16_t>& inOutPixels,
                   int32_t inWidth, int32_t inHeight, int32_t x, int32_t y, uint32_t inBlend, uint16_t inColour,
                   const U_Rect& inClip, bool inUseMap)
{
    U_SpriteBlit_FrameView view;
    ASSERT_TRUE(U_SpriteBlit_Frame_GetView(inFrame, view));
    // The map is used only when the option is on and the frame has one. Otherwise ReferencePut
    // gets -1 in place of a map value.
    const bool useMap = inUseMap && view.alphaMap != nullptr;
    for (int32_t row = 0; row < view.height; ++row) {
        // A row whose first map value is the skip marker is passed over whole.
        if (useMap && view.alphaMap[row * view.width] == kU_SpriteBlit_AlphaMap_SkipRow)
            continue;
        for (int32_t column = 0; column < view.width; ++column) {
            const int32_t dx = x + column, dy = y + row;
            // The clip is intersected with the buffer, so a clip reaching past the buffer still
            // limits writes to the buffer.
            if (dx < std::max(0, inClip.left) || dx >= std::min(inWidth, inClip.right) ||
                dy < std::max(0, inClip.top) || dy >= std::min(inHeight, inClip.bottom))
                continue;
            const int32_t i = row * view.width + column;
            ReferencePut(inEffect, inBlend, inColour, view.pixels[i], useMap ? view.alphaMap[i] : -1, true,
                         view.keyColour, inOutPixels[static_cast<size_t>(dy) * inWidth + dx]);
        }
    }
}
}  // namespace

// Random frames of every width up to a few vector lengths (runs of every kind, opaque, partly
// transparent, not drawn, whole rows skipped, key pixels), drawn at random places with every
// effect, blend, clip and alpha option over random pixels, at each vector level: the run-based
// drawing equals the per-pixel rules, and a pixel not drawn keeps every bit.
TEST(UnscaledBlitTest, RunsEqualThePerPixelRulesOnRandomFrames)
{
    AtEveryVectorLevel([] {
        // A fixed seed makes every run draw the same 400 trials, so a failing trial number can be
        // replayed.
        TestRandom next(12345);
        constexpr int32_t kW = 128, kH = 24;
        for (int trial = 0; trial < 400; ++trial) {
            const int32_t w = 1 + static_cast<int32_t>(next(100)), h = 1 + static_cast<int32_t>(next(8));
            const uint16_t key = static_cast<uint16_t>(next(0x8000));
            std::vector<uint16_t> colour(static_cast<size_t>(w) * h), alpha(colour.size());
            // Runs of one kind of alpha pixel, as sprites have them.
            for (size_t i = 0; i < colour.size();) {
                // Kind picks the alpha of the whole run. Run lengths come from 1 to 12, or from 1
                // to 80 when next(3) is 0, so both short and long runs appear.
                const uint32_t kind = next(4), length = 1 + (next(3) == 0 ? next(80) : next(12));
                for (uint32_t n = 0; n < length && i < colour.size(); ++n, ++i) {
                    colour[i] = next(6) == 0 ? key : static_cast<uint16_t>(next(0x10000));
                    // Opaque is 0, partly transparent puts 1 to 30 in the top 5-bit field, 0x7FFF
                    // is not drawn, and the last kind is any 15-bit value.
                    alpha[i] = kind == 0   ? uint16_t(0)                                   // opaque
                               : kind == 1 ? static_cast<uint16_t>((1 + next(30)) << 10)  // partly
                               : kind == 2 ? uint16_t(0x7FFF)                              // not drawn
                                           : static_cast<uint16_t>(next(0x8000));
                }
            }
            const FramePtr frame = MakeFrame(w, h, colour, alpha, key);
            const auto effect = static_cast<U_SpriteBlit_Effect>(next(4));
            const uint32_t blend = next(32);
            const uint16_t tint = static_cast<uint16_t>(next(0x8000));
            // x runs from -20 to kW - 1 and y from -8 to kH - 1, so frames also hang off the left
            // and top edges.
            const int32_t x = static_cast<int32_t>(next(kW + 20)) - 20, y = static_cast<int32_t>(next(kH + 8)) - 8;
            const bool clipped = next(2) == 0, useMap = next(4) != 0;
            // Random edges may give a bottom above the top or a right left of the left. The
            // reference gets the same rect, so both must draw nothing there; unclipped draws
            // compare against the whole buffer.
            const U_Rect clip = clipped ? U_Rect{static_cast<int32_t>(next(kH)), static_cast<int32_t>(next(kW)),
                                                 static_cast<int32_t>(next(kH + 1)), static_cast<int32_t>(next(kW + 1))}
                                        : U_Rect{0, 0, kH, kW};
            Canvas canvas(kW, kH, 0);
            std::vector<uint16_t> expected = FillRandom(canvas, next);
            U_SpriteBlit_SetAlphaDrawingOption(useMap);
            U_SpriteBlit_Draw(effect, frame.get(), canvas.Target(), x, y, blend, tint, clipped ? &clip : nullptr);
            // Restored before the comparison, so an ASSERT failure does not leave the option off.
            U_SpriteBlit_SetAlphaDrawingOption(true);
            ReferenceDraw(effect, frame.get(), expected, kW, kH, x, y, blend, tint, clip, useMap);
            ASSERT_EQ(canvas.Pixels(), expected) << "trial " << trial << " effect " << effect << " blend " << blend
                                                 << " frame " << w << "x" << h << " at " << x << "," << y;
            ASSERT_TRUE(canvas.GuardIntact()) << "trial " << trial;
        }
    });
}

// Colour strips over random rectangles (inside, across and outside the buffer, every width up
// to a few vector lengths) at every blend, at each vector level: each pixel inside both the
// rectangle and the buffer is blended with the colour, every other keeps every bit.
TEST(ColorStripTest, RandomStripsEqualThePerPixelRule)
{
    AtEveryVectorLevel([] {
        TestRandom next(777);
        constexpr int32_t kW = 110, kH = 5;
        for (int trial = 0; trial < 300; ++trial) {
            // Left runs from -10 to kW + 9 and top from -2 to kH + 1, so strips start before,
            // inside and past the buffer.
            const int32_t left = static_cast<int32_t>(next(kW + 20)) - 10, top = static_cast<int32_t>(next(kH + 4)) - 2;
            // Height 0 to kH + 1 and width 0 to kW - 1, so empty rects are included.
            const int32_t height = static_cast<int32_t>(next(kH + 2)), width = static_cast<int32_t>(next(kW));
            const U_Rect rect{top, left, top + height, left + width};
            // Blends 0 to 33 include 32 and 33, which must leave every pixel as it was.
            const uint32_t blend = next(34);
            const uint16_t colour = static_cast<uint16_t>(next(0x10000));
            Canvas canvas(kW, kH, 0);
            std::vector<uint16_t> expected;
            for (int32_t row = 0; row < kH; ++row)
                for (int32_t column = 0; column < kW; ++column) {
                    const uint16_t pixel = static_cast<uint16_t>(next(0x10000));
                    canvas.At(column, row) = pixel;
                    // A pixel is blended only if it lies inside the rect and the blend is below
                    // 32; the buffer bound comes from the loop itself.
                    const bool inside = column >= rect.left && column < rect.right && row >= rect.top &&
                                        row < rect.bottom && blend < 32;
                    expected.push_back(inside ? ReferenceBlend(colour, pixel, blend) : pixel);
                }
            U_SpriteBlit_DrawColorStrip(canvas.Target(), rect, colour, blend);
            ASSERT_EQ(canvas.Pixels(), expected) << "trial " << trial << " blend " << blend;
            ASSERT_TRUE(canvas.GuardIntact()) << "trial " << trial;
        }
    });
}
