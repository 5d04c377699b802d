// Presenting the page in a real window (SDL's dummy video driver and the window's surface):
// every 5-5-5 value shows as itself, a present brings in only the rectangles written since
// the last one while the rest of the picture stays, and a window of another size shows the
// page scaled to it with black bars, each window pixel the page pixel a click there lands on.
#include "Kit_System.h"
#include "Kit_Video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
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

// A present converts each written row as vectors stored straight to the window's surface, with
// single pixels before the first aligned vector and after the last: rectangles of every
// alignment and of widths around the vector sizes show exactly the page, and nothing beside
// them changes.
TEST_F(PresentTest, RectanglesOfEveryAlignmentAndWidthShowExactly)
{
    const Kit_Video_Rect whole{0, 0, kKit_PageWidth, kKit_PageHeight};
    Fill(whole, Ramp, true);
    Kit_Video_UpdateAndPageFlip();
    std::vector<uint16_t> page(size_t(kKit_PageWidth) * kKit_PageHeight);
    for (size_t i = 0; i < page.size(); ++i)
        page[i] = Ramp(static_cast<int>(i % kKit_PageWidth), static_cast<int>(i / kKit_PageWidth));
    uint32_t seed = 12345;
    for (int left : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 17, 631})
        for (int width : {1, 2, 3, 4, 7, 8, 9, 15, 16, 17, 24, 31, 32, 33, 47, 64, 65}) {
            const int top = 100 + left % 32;
            const Kit_Video_Rect rect{left, top, std::min(left + width, kKit_PageWidth), top + 3};
            int rowBytes = 0;
            uint16_t* written = Kit_Video_LockVideoPage(rowBytes, rect);
            for (int y = rect.top; y < rect.bottom; ++y)
                for (int x = rect.left; x < rect.right; ++x) {
                    seed = seed * 1103515245u + 12345u;
                    const uint16_t value = static_cast<uint16_t>((seed >> 16) & 0x7FFF);
                    written[y * (rowBytes / 2) + x] = value;
                    page[size_t(y) * kKit_PageWidth + size_t(x)] = value;
                }
            Kit_Video_UpdateAndPageFlip();
            const std::vector<uint16_t> shown = Shown();
            ASSERT_EQ(shown.size(), page.size());
            for (int y = rect.top - 1; y <= rect.bottom; ++y)
                for (int x = std::max(rect.left - 20, 0); x < std::min(rect.right + 20, kKit_PageWidth); ++x)
                    ASSERT_EQ(shown[size_t(y) * kKit_PageWidth + size_t(x)], page[size_t(y) * kKit_PageWidth + size_t(x)])
                        << "rectangle at column " << left << ", " << width << " wide: pixel " << x << "," << y;
        }
    EXPECT_EQ(Shown(), page);
}

namespace {
// What a window of the given size must show of the page: for each window pixel, the page
// pixel that a click there maps to, and black in the bars.
std::vector<uint16_t> Expected(const std::vector<uint16_t>& inPage, int inW, int inH)
{
    std::vector<uint16_t> expected(size_t(inW) * size_t(inH), 0);
    for (int y = 0; y < inH; ++y)
        for (int x = 0; x < inW; ++x) {
            int pageX = 0, pageY = 0;
            if (Kit_Video_MapToPage(inW, inH, inW, inH, x, y, pageX, pageY))
                expected[size_t(y) * size_t(inW) + size_t(x)] = inPage[size_t(pageY) * kKit_PageWidth + size_t(pageX)];
        }
    return expected;
}

// The first window pixel that differs from what is expected, or "" when none does.
std::string FirstDifference(int inW, int inH, const std::vector<uint16_t>& inPage)
{
    std::vector<uint16_t> shown;
    int w = 0, h = 0;
    if (!Kit_Video_ReadBackWindow(shown, w, h))
        return "no read-back";
    if (w != inW || h != inH)
        return "window " + std::to_string(w) + "x" + std::to_string(h);
    const std::vector<uint16_t> expected = Expected(inPage, inW, inH);
    for (size_t i = 0; i < expected.size(); ++i)
        if (shown[i] != expected[i])
            return "at " + std::to_string(i % size_t(inW)) + "," + std::to_string(i / size_t(inW)) + ": " +
                   std::to_string(shown[i]) + " instead of " + std::to_string(expected[i]);
    return "";
}
}  // namespace

// Windows larger and smaller than the page, with bars above and below or at the sides: after
// a resize the whole window is drawn again without a page write, and a rectangle written
// afterwards reaches exactly the window pixels that show it.
TEST_F(PresentTest, ScaledWindowsShowThePageWithBarsAndTakeWrittenRectangles)
{
    struct Case {
        const char* what;
        int w, h;
    };
    const Case cases[] = {
        {"twice the page", 1280, 960},
        {"1.25 times, bars above and below", 800, 700},
        {"a wide screen, bars at the sides", 1920, 1080},
        {"an uneven size, bars at the sides", 997, 613},
        {"half the page", 320, 240},
        {"back at the page size", 640, 480},
    };
    std::vector<uint16_t> page(size_t(kKit_PageWidth) * kKit_PageHeight);
    const auto write = [&page](const Kit_Video_Rect& inRect, uint16_t (*inPixel)(int, int)) {
        Fill(inRect, inPixel, true);
        for (int y = inRect.top; y < inRect.bottom; ++y)
            for (int x = inRect.left; x < inRect.right; ++x)
                page[size_t(y) * kKit_PageWidth + size_t(x)] = inPixel(x, y);
    };
    write({0, 0, kKit_PageWidth, kKit_PageHeight}, Ramp);
    Kit_Video_UpdateAndPageFlip();
    for (const Case& c : cases) {
        ASSERT_TRUE(Kit_Video_SetWindowSize(c.w, c.h)) << c.what;
        Kit_Video_UpdateAndPageFlip();
        EXPECT_EQ(FirstDifference(c.w, c.h, page), "") << c.what << ": after the resize";

        // Rectangles with edges at odd columns and rows, one at the page's corner.
        write({101, 51, 302, 90}, Red);
        write({600, 401, kKit_PageWidth, kKit_PageHeight}, Blue);
        Kit_Video_UpdateAndPageFlip();
        EXPECT_EQ(FirstDifference(c.w, c.h, page), "") << c.what << ": after the write";

        // Uncovered: drawn whole again, bars included, still the same picture.
        Kit_Video_PresentAgain();
        EXPECT_EQ(FirstDifference(c.w, c.h, page), "") << c.what << ": presented again";
        write({0, 0, kKit_PageWidth, kKit_PageHeight}, Ramp);
        Kit_Video_UpdateAndPageFlip();
    }
}
