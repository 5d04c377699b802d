// Pixel buffers: creation, resizing, fills, the plain, clipped, scaled, interlaced,
// translucent and centred copies, and the byte-order fix with gamma of imported pixels.
#include "TestSupport.h"
#include "U_App.h"
#include "U_PixelBuffer.h"
#include "U_Prefs.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// Rows are addressed by the buffer's own row stride, since rows may be padded beyond width times
// two bytes. Only meaningful for 16-bit buffers, and there is no bounds check.
uint16_t& At(U_PixelBuffer& inBuffer, int inX, int inY)
{
    uint8_t* base = nullptr;
    int32_t rowBytes = 0;
    inBuffer.GetPixelInfo(&base, &rowBytes);
    return reinterpret_cast<uint16_t*>(base + inY * rowBytes)[inX];
}

// Every pixel distinct: 0x0100 * row + column + 1.
void FillPattern(U_PixelBuffer& inBuffer)
{
    // For the sizes used here the values stay far below 0x7FFF, so a pattern pixel never looks
    // like white and a misplaced copy shows.
    int width = 0, height = 0;
    inBuffer.GetDimensions(&width, &height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            At(inBuffer, x, y) = static_cast<uint16_t>(0x0100 * y + x + 1);
}

// Collects the pixels row by row, skipping row padding, so two buffers can be compared as plain
// vectors.
std::vector<uint16_t> Pixels(U_PixelBuffer& inBuffer)
{
    int width = 0, height = 0;
    inBuffer.GetDimensions(&width, &height);
    std::vector<uint16_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(At(inBuffer, x, y));
    return pixels;
}

// All three 5-bit channels at 31. New 16-bit buffers and Erase fill with this value.
constexpr uint16_t kWhite = 0x7FFF;
}  // namespace

TEST(PixelBufferTest, CreatedWhiteWithRowsAtLeastAsWideAsThePixels)
{
    // Cases mix 16-bit buffers, which start white, and 8-bit buffers, which start at index 0. The
    // 301-wide 8-bit case checks a row stride of at least 301 bytes.
    const struct {
        int width, height, depth;
    } cases[] = {{1, 1, 16}, {3, 5, 16}, {640, 480, 16}, {7, 2, 8}, {301, 3, 8}};
    for (const auto& c : cases) {
        U_PixelBuffer buffer(c.width, c.height, c.depth);
        int width = 0, height = 0, depth = 0;
        uint8_t* base = nullptr;
        int32_t rowBytes = 0;
        buffer.GetInfo(&width, &height, &depth, &base, &rowBytes);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(depth, c.depth);
        ASSERT_NE(base, nullptr);
        EXPECT_GE(rowBytes, c.width * c.depth / 8);
        const U_Rect bounds = *buffer.GetRect();
        EXPECT_EQ(bounds.bottom, c.height);
        EXPECT_EQ(bounds.right, c.width);
        // A fresh buffer starts on field 0, the even field of interlaced copies.
        EXPECT_EQ(buffer.GetFieldFlag(), 0u);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                ASSERT_EQ(c.depth == 16 ? reinterpret_cast<uint16_t*>(base + y * rowBytes)[x] : base[y * rowBytes + x],
                          c.depth == 16 ? kWhite : 0);
    }
}

TEST(PixelBufferTest, ResizeKeepsPixelsOnlyWhenNothingChanges)
{
    U_PixelBuffer buffer(4, 3, 16);
    buffer.Paint(U_Utils_Color_RGB{0, 0, 0});
    // Resizing to the same size and depth keeps the black paint.
    buffer.Resize(4, 3, 16);
    EXPECT_EQ(At(buffer, 2, 1), 0);

    const struct {
        int width, height, depth;
    } changes[] = {{5, 3, 16}, {5, 4, 16}};
    for (const auto& c : changes) {
        // Painting black before each change means a white pixel afterwards proves that the buffer
        // was recreated.
        buffer.Paint(U_Utils_Color_RGB{0, 0, 0});
        buffer.Resize(c.width, c.height, c.depth);
        int width = 0, height = 0;
        buffer.GetDimensions(&width, &height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
        EXPECT_EQ(At(buffer, 0, 0), kWhite);
    }
}

TEST(PixelBufferTest, PaintEraseAndDispose)
{
    U_PixelBuffer buffer(3, 2, 16);
    // Red 0xFFFF keeps 31 and blue 0x8000 keeps 16, so the pixel is 0x7C00|0x0010 = 0x7C10.
    buffer.Paint(U_Utils_Color_RGB{0xFFFF, 0, 0x8000});
    EXPECT_EQ(At(buffer, 2, 1), 0x7C10);
    buffer.Erase();
    EXPECT_EQ(At(buffer, 0, 0), kWhite);

    // After Dispose the size, depth and surface are all cleared, yet calling Erase is still
    // allowed.
    buffer.Dispose();
    int width = -1, height = -1;
    buffer.GetDimensions(&width, &height);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
    EXPECT_EQ(buffer.GetDepth(), 0);
    EXPECT_EQ(buffer.GetWinBuffer(), nullptr);
    buffer.Erase();  // no surface: only logged
}

TEST(PixelBufferTest, CopyWithoutRectanglesCopiesTheWholeBoundsToTheSamePlace)
{
    U_PixelBuffer source(5, 4, 16);
    FillPattern(source);
    U_PixelBuffer destination(7, 6, 16);
    // With both rectangles null, the whole 5x4 source lands at the same coordinates. The rest of
    // the larger destination stays white.
    source.CopyTo(&destination, nullptr, nullptr, false);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(At(destination, x, y), x < 5 && y < 4 ? At(source, x, y) : kWhite) << x << "," << y;
}

TEST(PixelBufferTest, CopiesAreClippedToBothBuffers)
{
    // A 4x4 source with distinct pixels copied onto a 6x5 destination at every kind of edge;
    // the expected image is computed pixel by pixel from the offset.
    U_PixelBuffer source(4, 4, 16);
    FillPattern(source);
    const struct {
        U_Rect sourceRect, destinationRect;
    } cases[] = {
        {{0, 0, 4, 4}, {-2, -3, 2, 1}},     // off the top-left corner
        {{0, 0, 4, 4}, {3, 4, 7, 8}},       // off the bottom-right corner
        {{-2, -2, 2, 2}, {0, 0, 4, 4}},     // source rectangle off its own buffer
        {{2, 2, 6, 6}, {1, 1, 5, 5}},       // source rectangle past its buffer's end
        {{0, 0, 4, 4}, {100, 100, 104, 104}},  // wholly outside
        {{0, 0, 4, 4}, {-100, -100, -96, -96}},
    };
    for (const auto& c : cases) {
        U_PixelBuffer destination(6, 5, 16);
        source.CopyTo(&destination, &c.sourceRect, &c.destinationRect, false);
        // The offsets map a destination pixel to its source pixel. A pixel is written only if it
        // lies in the destination rectangle and its source lies in the 4x4 buffer. In the first
        // case dx = 3 and dy = 2, so only (0,0) and (0,1) are written, from source (3,2) and
        // (3,3).
        const int dx = c.sourceRect.left - c.destinationRect.left;
        const int dy = c.sourceRect.top - c.destinationRect.top;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool inside = x >= c.destinationRect.left && x < c.destinationRect.right &&
                                    y >= c.destinationRect.top && y < c.destinationRect.bottom && x + dx >= 0 &&
                                    x + dx < 4 && y + dy >= 0 && y + dy < 4;
                EXPECT_EQ(At(destination, x, y), inside ? At(source, x + dx, y + dy) : kWhite)
                    << "case at " << c.destinationRect.left << "," << c.destinationRect.top << " pixel " << x << ","
                    << y;
            }
    }
}

// The rectangles are {top, left, bottom, right}, so this copy moves rows 0 to 2 down by one.
// Checking against a snapshot catches a top-down copy that rereads rows it has just overwritten
// and repeats row 0.
TEST(PixelBufferTest, CopyOntoItselfMovesRowsIntact)
{
    U_PixelBuffer buffer(3, 4, 16);
    FillPattern(buffer);
    const std::vector<uint16_t> before = Pixels(buffer);
    const U_Rect from{0, 0, 3, 3};
    const U_Rect to{1, 0, 4, 3};
    buffer.CopyTo(&buffer, &from, &to, false);
    for (int y = 1; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(At(buffer, x, y), before[(y - 1) * 3 + x]);
}

// Doubling each side duplicates each pixel into a 2x2 block, with no blending. For example,
// destination (3,1) comes from source (1,0).
TEST(PixelBufferTest, UnequalRectanglesAreScaled)
{
    U_PixelBuffer source(2, 2, 16);
    FillPattern(source);
    U_PixelBuffer destination(4, 4, 16);
    const U_Rect from{0, 0, 2, 2};
    const U_Rect to{0, 0, 4, 4};
    source.CopyTo(&destination, &from, &to, false);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(At(destination, x, y), At(source, x / 2, y / 2));
}

// Each interlaced copy writes one field and toggles the source's field flag. It writes even rows
// of the rectangle when the flag is 0 and odd rows when it is 1. The rectangle starts at row 1, so
// offset 0 means destination row 1.
TEST(PixelBufferTest, InterlacedCopiesAlternateRowsAndTogetherMakeAPlainCopy)
{
    U_PixelBuffer source(4, 5, 16);
    FillPattern(source);
    const U_Rect from{0, 0, 5, 4};
    const U_Rect to{1, 1, 6, 5};  // an odd top: rows are chosen by their offset in the rectangle

    U_PixelBuffer even(6, 7, 16), both(6, 7, 16), plain(6, 7, 16);
    source.CopyTo(&even, &from, &to, true);
    EXPECT_EQ(source.GetFieldFlag(), 1u);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(At(even, 1, 1 + k), k % 2 == 0 ? At(source, 0, k) : kWhite) << k;

    // The flag is now 1, so only odd offsets are written and the flag returns to 0.
    source.CopyTo(&both, &from, &to, true);  // odd rows only
    EXPECT_EQ(source.GetFieldFlag(), 0u);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(At(both, 1, 1 + k), k % 2 == 1 ? At(source, 0, k) : kWhite) << k;

    // The flag is back to 0, so the even rows fill in what the odd copy left white, making the two
    // copies equal to a plain copy.
    source.CopyTo(&both, &from, &to, true);
    source.CopyTo(&plain, &from, &to, false);
    EXPECT_EQ(Pixels(both), Pixels(plain));

    // A one-row rectangle is written on the even field only.
    U_PixelBuffer fresh(4, 5, 16);
    FillPattern(fresh);
    const U_Rect row{2, 0, 3, 4};
    U_PixelBuffer target(4, 5, 16);
    // The fresh buffer's flag is 0, so its single row, at offset 0, is written.
    fresh.CopyTo(&target, &row, &row, true);
    EXPECT_EQ(At(target, 0, 2), At(fresh, 0, 2));
    target.Erase();
    // The flag is now 1, and a one-row rectangle has no odd offset, so nothing is written.
    fresh.CopyTo(&target, &row, &row, true);
    EXPECT_EQ(At(target, 0, 2), kWhite);
}

TEST(PixelBufferTest, TranslucentCopyBlendsEachChannel)
{
    U_PixelBuffer source(1, 1, 16);
    At(source, 0, 0) = 0x7C1F;  // red 31, green 0, blue 31
    const struct {
        int percent;
        uint16_t result;
    } cases[] = {
        {100, 0x7C1F},
        {0, 0x03E0},
        {-20, 0x03E0},
        {150, 0x7C1F},
        {50, 0x3DEF},  // each channel (31 * 32767 + 0 * 32768) / 65535 = 15, or the other way round
    };
    for (const auto& c : cases) {
        U_PixelBuffer destination(1, 1, 16);
        At(destination, 0, 0) = 0x03E0;  // green 31
        // Null rectangles blend the whole 1x1 buffer. Out-of-range percentages are held to 0 and
        // 100, as the -20 and 150 cases show.
        source.CopyToTranslucent(&destination, c.percent, nullptr, nullptr);
        EXPECT_EQ(At(destination, 0, 0), c.result) << c.percent;
    }
}

TEST(PixelBufferTest, CentredCopy)
{
    // The part covers logo rows 0 to 2 and columns 1 to 3. Screen (3,2) and (5,4) are its opposite
    // corners, and columns 2 and 6 lie just outside it.
    U_PixelBuffer logo(5, 3, 16);
    FillPattern(logo);
    U_PixelBuffer screen(10, 8, 16);
    const U_Rect part{0, 1, 3, 4};  // 3 wide, 3 high
    logo.CopyToCentered(&screen, &part, false);
    // top (8 + 0 - 3) / 2 = 2, left (10 + 1 - 4) / 2 = 3
    EXPECT_EQ(At(screen, 3, 2), At(logo, 1, 0));
    EXPECT_EQ(At(screen, 5, 4), At(logo, 3, 2));
    EXPECT_EQ(At(screen, 2, 2), kWhite);
    EXPECT_EQ(At(screen, 6, 4), kWhite);
}

// The gamma table is shared state, so it is reset around each test so that a table built from one
// gamma preference does not carry into the next.
class PixelBufferGammaTest : public ::testing::Test {
protected:
    void SetUp() override { U_PixelBuffer_ResetGammaTable(); }
    void TearDown() override { U_PixelBuffer_ResetGammaTable(); }
};

// EndianSwap swaps the two bytes of each 16-bit word, then corrects each channel. At gamma 140 a
// channel of 1 is 8 on the 8-bit scale, the table maps 8 to 22, and 22>>3 = 2.
TEST_F(PixelBufferGammaTest, ImportedWordsAreSwappedAndCorrected)
{
    const struct {
        int gamma;
        uint16_t stored, result;
    } cases[] = {
        {100, 0x1F7C, 0x7C1F},  // only the byte order changes
        {100, 0x2143, 0x4321},
        {140, 0x2104, 0x0842},  // channels 1, 1, 1 become 2, 2, 2
        {190, 0xFF7F, 0x7FFF},
    };
    for (const auto& c : cases) {
        // The table is reset before each case so that the new gamma preference takes effect at
        // this case's EndianSwap.
        U_PixelBuffer_ResetGammaTable();
        U_Prefs_SetInt(kU_Prefs_Int_Gamma, c.gamma);
        U_PixelBuffer buffer(2, 2, 16);
        At(buffer, 1, 1) = c.stored;
        buffer.EndianSwap();
        EXPECT_EQ(At(buffer, 1, 1), c.result) << c.gamma;
    }
}

TEST_F(PixelBufferGammaTest, EightBitBuffersKeepTheirIndices)
{
    // Gamma 190 maps 254 and 255 alike; indices must stay distinct, so only colours change.
    U_Prefs_SetInt(kU_Prefs_Int_Gamma, 190);
    U_PixelBuffer plate(256, 1, 8);
    uint8_t* base = nullptr;
    int32_t rowBytes = 0;
    plate.GetPixelInfo(&base, &rowBytes);
    for (int i = 0; i < 256; ++i)
        base[i] = static_cast<uint8_t>(i);
    // Colour entries are 16 bits per channel. Multiplying by 257 spreads 8 to 0x0808, and the
    // gamma-190 table values 8→41 and 64→123 are expected back in the same form.
    U_PixelBuffer_Surface* surface = plate.GetWinBuffer();
    surface->colorTable[7] = U_Utils_Color_RGB{8 * 257, 64 * 257, 0};
    plate.EndianSwap();
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(base[i], i);
    EXPECT_EQ(surface->colorTable[7].red, 41 * 257);
    EXPECT_EQ(surface->colorTable[7].green, 123 * 257);
    EXPECT_EQ(surface->colorTable[7].blue, 0);
}
