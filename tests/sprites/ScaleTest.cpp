// The scaled blitters: destination geometry, nearest-neighbour sampling, the limits, and
// agreement with the unscaled blitters at scale 1.
#include "SpriteTestSupport.h"
#include "U_PixelScale16.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {
constexpr U_Rect kPlayfield = {0, 0, 480, 416};

// A frame whose pixel in column c of every row is c + 1 (never the key colour 0).
FramePtr MakeColumnFrame(int32_t w, int32_t h)
{
    std::vector<uint16_t> colour;
    for (int32_t row = 0; row < h; ++row)
        for (int32_t column = 0; column < w; ++column)
            colour.push_back(static_cast<uint16_t>(column + 1));
    return MakeKeyedFrame(w, h, colour, 0);
}

U_PixelScale16_Source SourceOf(const uint8_t* inFrame, bool inUseKey = true)
{
    U_SpriteBlit_FrameView view;
    EXPECT_TRUE(U_SpriteBlit_Frame_GetView(inFrame, view));
    return {view.pixels, view.alphaMap, view.width * 2, view.width, view.height, inUseKey, view.keyColour};
}

// Draws a frame centred at (x, y) at the scale, as the sprite engine does.
void DrawScaled(const uint8_t* inFrame, Canvas& inCanvas, int32_t x, int32_t y, float inScale,
                const U_Rect& inLimit, U_SpriteBlit_Effect inEffect = kU_SpriteBlit_Effect_Normal,
                uint32_t inBlend = 0, uint16_t inColour = 0)
{
    const U_PixelScale16_Source source = SourceOf(inFrame);
    U_Rect destination;
    if (U_PixelScale16_GetDestRect(x, y, source.width, source.height, inScale, destination))
        U_PixelScale16_Draw(source, inCanvas.Target(), destination, inLimit, inEffect, inBlend, inColour);
}

std::vector<uint16_t> Row(Canvas& inCanvas, int32_t inRow, int32_t inFrom, int32_t inTo)
{
    std::vector<uint16_t> out;
    for (int32_t column = inFrom; column < inTo; ++column)
        out.push_back(inCanvas.At(column, inRow));
    return out;
}
}  // namespace

TEST(ScaledGeometryTest, DestinationRectangles)
{
    struct Case {
        int32_t x, y, w, h;
        float scale;
        bool drawn;
        U_Rect rect;
    };
    const Case cases[] = {
        {100, 100, 40, 40, 0.5f, true, {90, 90, 110, 110}},
        {10, 10, 3, 3, 1.5f, true, {7, 7, 11, 11}},         // 4.5 wide: left trunc(7.75), width 4
        {0, 0, 3, 5, 1.5f, true, {-3, -2, 4, 2}},           // trunc toward zero on the left and top
        {100, 100, 40, 40, 0.02f, false, {}},               // 0.8 pixels wide
        {100, 100, 40, 40, -1.0f, false, {}},
        {100, 100, 40, 40, 1e20f, false, {}},
        {1610612736, 0, 256, 1, 4194304.0f, false, {}},  // right edge would pass 2^31
    };
    for (const Case& c : cases) {
        U_Rect rect{};
        ASSERT_EQ(U_PixelScale16_GetDestRect(c.x, c.y, c.w, c.h, c.scale, rect), c.drawn) << c.scale;
        if (c.drawn) {
            EXPECT_EQ(rect.left, c.rect.left) << c.scale;
            EXPECT_EQ(rect.top, c.rect.top) << c.scale;
            EXPECT_EQ(rect.right, c.rect.right) << c.scale;
            EXPECT_EQ(rect.bottom, c.rect.bottom) << c.scale;
        }
    }
}

TEST(ScaledSamplingTest, SourceColumnsChosenByNearestNeighbour)
{
    const FramePtr forty = MakeColumnFrame(40, 40);
    Canvas canvas(200, 200, 0x7FFF);
    DrawScaled(forty.get(), canvas, 100, 100, 0.5f, kPlayfield);
    std::vector<uint16_t> expected;
    for (int32_t column = 0; column < 40; column += 2)
        expected.push_back(static_cast<uint16_t>(column + 1));
    EXPECT_EQ(Row(canvas, 95, 90, 110), expected);
    EXPECT_EQ(canvas.At(89, 95), 0x7FFF);
    EXPECT_EQ(canvas.At(110, 95), 0x7FFF);
    EXPECT_EQ(canvas.At(95, 110), 0x7FFF);

    const FramePtr three = MakeColumnFrame(3, 3);
    Canvas small(20, 20, 0x7FFF);
    DrawScaled(three.get(), small, 10, 10, 1.5f, kPlayfield);
    EXPECT_EQ(Row(small, 8, 7, 11), (std::vector<uint16_t>{1, 1, 2, 3}));
}

TEST(ScaledLimitTest, PlayfieldAndClipLimits)
{
    const FramePtr frame = MakeColumnFrame(20, 20);
    // The playfield keeps a scale-2 frame at (410, 240) to columns up to 415 of a wider buffer.
    Canvas wide(640, 480, 0x7FFF);
    DrawScaled(frame.get(), wide, 410, 240, 2.0f, kPlayfield);
    EXPECT_EQ(wide.At(415, 240), 13);  // source column (415 - 390) * 20 / 40
    EXPECT_EQ(wide.At(416, 240), 0x7FFF);
    EXPECT_TRUE(wide.GuardIntact());

    // A clip rectangle limits the same way; a limit beyond the buffer is held to the buffer.
    Canvas clipped(50, 50, 0x7FFF);
    DrawScaled(frame.get(), clipped, 25, 25, 3.0f, U_Rect{20, 20, 30, 30});
    EXPECT_EQ(clipped.At(19, 25), 0x7FFF);
    EXPECT_NE(clipped.At(20, 25), 0x7FFF);
    EXPECT_EQ(clipped.At(30, 25), 0x7FFF);
    for (float scale : {0.7f, 3.0f, 40.0f})
        for (int32_t x : {-300, -5, 0, 25, 49, 55, 400}) {
            Canvas edge(50, 50, 0x7FFF);
            DrawScaled(frame.get(), edge, x, x / 2, scale, U_Rect{-1000, -1000, 1000, 1000});
            ASSERT_TRUE(edge.GuardIntact()) << scale << " at " << x;
        }
}

TEST(ScaledEffectTest, ScaleOneEqualsTheUnscaledBlitters)
{
    std::vector<uint16_t> colour, alpha;
    for (int32_t i = 0; i < 7 * 5; ++i) {
        colour.push_back(static_cast<uint16_t>((i * 40503u) & 0x7FFF));
        alpha.push_back(i % 5 == 0 ? kAlphaClear : AlphaOf(static_cast<uint16_t>((i * 3) % 31)));
    }
    const uint16_t key = colour[3];
    const FramePtr withMap = MakeFrame(7, 5, colour, alpha, key);
    const FramePtr withKey = MakeKeyedFrame(7, 5, colour, key);
    for (const FramePtr* frame : {&withMap, &withKey})
        for (U_SpriteBlit_Effect effect : {kU_SpriteBlit_Effect_Normal, kU_SpriteBlit_Effect_Translucent,
                                           kU_SpriteBlit_Effect_Shadow, kU_SpriteBlit_Effect_Colorised})
            for (uint32_t blend : {0u, 4u, 13u, 24u, 31u}) {
                Canvas scaled(16, 12, 0x56B5), unscaled(16, 12, 0x56B5);
                DrawScaled(frame->get(), scaled, 8, 6, 1.0f, kPlayfield, effect, blend, 0x03FF);
                // Centred at (8, 6), the scaled frame's top-left is (trunc(8 - 3.5), trunc(6 - 2.5)).
                U_SpriteBlit_Draw(effect, frame->get(), unscaled.Target(), 4, 3, blend, 0x03FF, nullptr);
                EXPECT_EQ(scaled.Pixels(), unscaled.Pixels()) << effect << " blend " << blend;
            }
}

TEST(ScaledEffectTest, TransparencyRules)
{
    // Translucent 24 with map value 10 leaves the destination as it was.
    const FramePtr mapped = MakeFrame(1, 1, {0x7C00}, {AlphaOf(10)}, 0);
    Canvas canvas(4, 4, 0x001F);
    DrawScaled(mapped.get(), canvas, 2, 2, 2.0f, kPlayfield, kU_SpriteBlit_Effect_Translucent, 24);
    EXPECT_EQ(canvas.Pixels(), std::vector<uint16_t>(16, 0x001F));

    // Without a key every sampled pixel is copied, the key colour too.
    const FramePtr keyed = MakeKeyedFrame(2, 1, {0x0001, 0x0002}, 0x0001);
    U_PixelScale16_Source source = SourceOf(keyed.get(), false);
    Canvas all(4, 1, 0x7FFF);
    U_PixelScale16_Draw(source, all.Target(), U_Rect{0, 0, 1, 4}, U_Rect{0, 0, 1, 4}, kU_SpriteBlit_Effect_Normal,
                        0, 0);
    EXPECT_EQ(all.Pixels(), (std::vector<uint16_t>{1, 1, 2, 2}));
    source.useKey = true;
    Canvas some(4, 1, 0x7FFF);
    U_PixelScale16_Draw(source, some.Target(), U_Rect{0, 0, 1, 4}, U_Rect{0, 0, 1, 4}, kU_SpriteBlit_Effect_Normal,
                        0, 0);
    EXPECT_EQ(some.Pixels(), (std::vector<uint16_t>{0x7FFF, 0x7FFF, 2, 2}));

    // A blend of 32 or more draws nothing.
    Canvas none(4, 4, 0x001F);
    DrawScaled(mapped.get(), none, 2, 2, 2.0f, kPlayfield, kU_SpriteBlit_Effect_Shadow, 32);
    EXPECT_EQ(none.Pixels(), std::vector<uint16_t>(16, 0x001F));
}

// Random sources (with an alpha map, with a key colour, or drawing every pixel; rows padded or
// not; map rows skipped whole, and stray values from 32 up, the skip-row marker among them),
// drawn at random destination sizes from far below half scale to several times over, at random
// places and limits with every effect and blend, onto random pixels, at each vector level: every
// pixel equals the per-pixel rules applied to the nearest source pixel, and a pixel not drawn
// keeps every bit. Some destinations are wider than a chunk of columns or taller than a band.
TEST(ScaledEffectTest, SampledDrawingEqualsThePerPixelRules)
{
    AtEveryVectorLevel([] {
        TestRandom next(2024);
        for (int trial = 0; trial < 500; ++trial) {
            const bool wide = trial % 25 == 0;
            const int32_t canvasW = wide ? 700 : 150, canvasH = wide ? 24 : 40;
            const int32_t w = 1 + static_cast<int32_t>(next(wide ? 300 : 130));
            const int32_t h = 1 + static_cast<int32_t>(next(12));
            const int32_t rowPixels = w + (next(3) == 0 ? static_cast<int32_t>(next(5)) : 0);
            const uint32_t kind = next(3);  // 0: map, 1: key, 2: every pixel
            const uint16_t key = static_cast<uint16_t>(next(0x8000));
            std::vector<uint16_t> pixels(static_cast<size_t>(rowPixels) * h), map(pixels.size());
            for (size_t i = 0; i < pixels.size(); ++i) {
                pixels[i] = next(5) == 0 ? key : static_cast<uint16_t>(next(0x10000));
                const uint32_t roll = next(10);
                map[i] = roll < 4   ? uint16_t(0)
                         : roll < 7 ? static_cast<uint16_t>(next(32))
                         : roll < 9 ? uint16_t(32)
                         : next(2) == 0 ? kU_SpriteBlit_AlphaMap_SkipRow  // stray, not at a row's start
                                        : static_cast<uint16_t>(33 + next(2000));
            }
            for (int32_t row = 0; row < h; ++row)
                if (next(6) == 0)
                    map[static_cast<size_t>(row) * rowPixels] = kU_SpriteBlit_AlphaMap_SkipRow;
            const U_PixelScale16_Source source{pixels.data(), kind == 0 ? map.data() : nullptr, rowPixels * 2, w, h,
                                               kind == 1, key};
            // Destination sizes: a scale from the table, or any size up to a few times the source.
            static const float kScales[] = {0.2f, 0.48f, 0.49f, 0.5f, 0.6f, 0.75f, 1.0f, 1.0f, 1.3f, 2.0f, 3.5f};
            int32_t destW, destH;
            if (next(3) != 0) {
                const float scale = kScales[next(11)];
                destW = std::max(1, static_cast<int32_t>(scale * static_cast<float>(w)));
                destH = std::max(1, static_cast<int32_t>(scale * static_cast<float>(h)));
            } else {
                destW = 1 + static_cast<int32_t>(next(static_cast<uint32_t>(3 * w)));
                destH = 1 + static_cast<int32_t>(next(static_cast<uint32_t>(3 * h)));
            }
            const int32_t left = static_cast<int32_t>(next(static_cast<uint32_t>(canvasW + 40))) - 30;
            const int32_t top = static_cast<int32_t>(next(static_cast<uint32_t>(canvasH + 20))) - 10;
            const U_Rect destination{top, left, top + destH, left + destW};
            const U_Rect limit = next(2) == 0 ? U_Rect{-1000, -1000, 1000, 1000}
                                              : U_Rect{static_cast<int32_t>(next(canvasH)), static_cast<int32_t>(next(canvasW)),
                                                       static_cast<int32_t>(next(canvasH + 1)),
                                                       static_cast<int32_t>(next(canvasW + 1))};
            const auto effect = static_cast<U_SpriteBlit_Effect>(next(4));
            const uint32_t blend = next(32);
            const uint16_t tint = static_cast<uint16_t>(next(0x8000));

            Canvas canvas(canvasW, canvasH, 0);
            std::vector<uint16_t> expected = FillRandom(canvas, next);
            for (int32_t row = std::max({top, limit.top, 0}); row < std::min({top + destH, limit.bottom, canvasH}); ++row) {
                const int64_t sourceRow = int64_t(row - top) * h / destH;
                const uint16_t* mapRow = map.data() + sourceRow * rowPixels;
                if (kind == 0 && mapRow[0] == kU_SpriteBlit_AlphaMap_SkipRow)
                    continue;
                for (int32_t column = std::max({left, limit.left, 0});
                     column < std::min({left + destW, limit.right, canvasW}); ++column) {
                    const int64_t sourceColumn = int64_t(column - left) * w / destW;
                    ReferencePut(effect, blend, tint, pixels[static_cast<size_t>(sourceRow * rowPixels + sourceColumn)],
                                 kind == 0 ? mapRow[sourceColumn] : -1, kind == 1, key,
                                 expected[static_cast<size_t>(row) * canvasW + column]);
                }
            }
            U_PixelScale16_Draw(source, canvas.Target(), destination, limit, effect, blend, tint);
            ASSERT_EQ(canvas.Pixels(), expected)
                << "trial " << trial << " effect " << effect << " blend " << blend << " source " << w << "x" << h
                << " kind " << kind << " to " << destW << "x" << destH << " at " << left << "," << top;
            ASSERT_TRUE(canvas.GuardIntact()) << "trial " << trial;
        }
    });
}
