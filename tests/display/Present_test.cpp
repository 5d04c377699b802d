// Presenting the page in a real window (SDL's dummy video driver and its software renderer):
// every 5-5-5 value shows as itself, and a present brings in only the rectangles written
// since the last one while the rest of the picture stays.
#include "Kit_System.h"
#include "Kit_Video.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
class PresentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Kit_Init() || !Kit_Video_CreateWindow("Corvane") || !Kit_Video_SetDisplayToSize(640, 480, false))
            GTEST_SKIP() << "no SDL window";
    }
    void TearDown() override
    {
        Kit_Video_DestroyWindow();
        Kit_ShutDown();
    }

    // Fills a rectangle of the page, declaring it (or, without one, the whole page) written.
    static void Fill(const Kit_Video_Rect& inRect, uint16_t (*inPixel)(int, int), bool inDeclareRect)
    {
        int rowBytes = 0;
        uint16_t* page = inDeclareRect ? Kit_Video_LockVideoPage(rowBytes, inRect) : Kit_Video_LockVideoPage(rowBytes);
        for (int y = inRect.top; y < inRect.bottom; ++y)
            for (int x = inRect.left; x < inRect.right; ++x)
                page[y * (rowBytes / 2) + x] = inPixel(x, y);
    }

    static std::vector<uint16_t> Shown()
    {
        std::vector<uint16_t> shown;
        EXPECT_TRUE(Kit_Video_ReadBackWindow(shown));
        return shown;
    }
};

// Every 5-5-5 value, nine times over.
uint16_t Ramp(int x, int y) { return static_cast<uint16_t>((y * kKit_PageWidth + x) & 0x7FFF); }
uint16_t Red(int, int) { return 0x7C00; }
uint16_t Blue(int x, int) { return static_cast<uint16_t>(x & 0x1F); }

bool Inside(const Kit_Video_Rect& inRect, int x, int y)
{
    return x >= inRect.left && x < inRect.right && y >= inRect.top && y < inRect.bottom;
}
}  // namespace

TEST_F(PresentTest, EveryValueShowsAsItselfAndOnlyWrittenRectanglesChange)
{
    const Kit_Video_Rect whole{0, 0, kKit_PageWidth, kKit_PageHeight};
    Fill(whole, Ramp, true);
    Kit_Video_UpdateAndPageFlip();
    std::vector<uint16_t> shown = Shown();
    ASSERT_EQ(shown.size(), size_t(kKit_PageWidth * kKit_PageHeight));
    for (int i = 0; i < kKit_PageWidth * kKit_PageHeight; ++i)
        ASSERT_EQ(shown[i], Ramp(i % kKit_PageWidth, i / kKit_PageWidth)) << i;

    // Two rectangles written before one present (one reaching past the page's edge); the
    // present after them shows both, and the next present without writes changes nothing.
    const Kit_Video_Rect first{100, 50, 301, 90};
    const Kit_Video_Rect second{600, 400, 700, 520};
    Fill(first, Red, true);
    Fill({second.left, second.top, kKit_PageWidth, kKit_PageHeight}, Blue, true);
    for (int pass = 0; pass < 2; ++pass) {
        Kit_Video_UpdateAndPageFlip();
        shown = Shown();
        for (int y = 0; y < kKit_PageHeight; ++y)
            for (int x = 0; x < kKit_PageWidth; ++x) {
                const uint16_t expected = Inside(first, x, y) ? Red(x, y) : Inside(second, x, y) ? Blue(x, y) : Ramp(x, y);
                ASSERT_EQ(shown[y * kKit_PageWidth + x], expected) << "pass " << pass << " at " << x << "," << y;
            }
    }

    // Written without a rectangle: the whole page is new.
    Fill(whole, Ramp, false);
    Kit_Video_UpdateAndPageFlip();
    shown = Shown();
    for (int i = 0; i < kKit_PageWidth * kKit_PageHeight; ++i)
        ASSERT_EQ(shown[i], Ramp(i % kKit_PageWidth, i / kKit_PageWidth)) << i;
}
