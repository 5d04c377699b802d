// Where a point of the window falls on the 640 x 480 page: the page keeps 4:3 in any window,
// with black bars beside or above and below it, and a point in a bar is on no page pixel.
#include "Kit_Video.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <utility>

// Each case gives a window size in points, an output size in pixels and a point; at 1280 x 1024
// the page doubles to 1280 x 960 with 32-row bars, so row 32 is page row 0 and row 991 is (991 -
// 32) / 2 = 479.
TEST(WindowMap, PointsOfTheWindowOnThePage)
{
    struct Case {
        const char* what;
        int windowW, windowH, outputW, outputH, x, y;
        // Empty when the point falls in a bar or outside the window, where the map must report no
        // page pixel.
        std::optional<std::pair<int, int>> expected;
    };
    // In the high-density cases a point counts as two output pixels: point 119 of the 960-point
    // window is pixel 238, inside the 240-pixel left bar.
    const Case cases[] = {
        {"the page size, top left", 640, 480, 640, 480, 0, 0, std::pair{0, 0}},
        {"the page size, bottom right", 640, 480, 640, 480, 639, 479, std::pair{639, 479}},
        {"twice the page", 1280, 960, 1280, 960, 641, 479, std::pair{320, 239}},
        {"800 x 600", 800, 600, 800, 600, 400, 300, std::pair{320, 240}},
        {"1280 x 1024: the bar above", 1280, 1024, 1280, 1024, 640, 31, std::nullopt},
        {"1280 x 1024: the first row", 1280, 1024, 1280, 1024, 0, 32, std::pair{0, 0}},
        {"1280 x 1024: the last row", 1280, 1024, 1280, 1024, 1279, 991, std::pair{639, 479}},
        {"1280 x 1024: the bar below", 1280, 1024, 1280, 1024, 640, 992, std::nullopt},
        {"wide: the bar at the left", 1920, 1080, 1920, 1080, 239, 540, std::nullopt},
        {"wide: the first column", 1920, 1080, 1920, 1080, 240, 540, std::pair{0, 240}},
        {"wide: the bar at the right", 1920, 1080, 1920, 1080, 1680, 540, std::nullopt},
        {"high density: points are half pixels", 640, 480, 1280, 960, 320, 240, std::pair{320, 240}},
        {"high density with bars", 960, 540, 1920, 1080, 119, 10, std::nullopt},
        {"outside the window", 640, 480, 640, 480, -1, 10, std::nullopt},
        {"past the window", 640, 480, 640, 480, 640, 10, std::nullopt},
        {"a window of no size", 0, 0, 0, 0, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        // A marker below zero, so a point off the page can be shown to leave the outputs as they
        // were.
        int x = -7, y = -7;
        const bool onPage = Kit_Video_MapToPage(c.windowW, c.windowH, c.outputW, c.outputH, c.x, c.y, x, y);
        EXPECT_EQ(onPage, c.expected.has_value()) << c.what;
        // Testing the expected value too keeps the dereference away from an empty optional when
        // the check above has already failed.
        if (onPage && c.expected) {
            EXPECT_EQ(std::pair(x, y), *c.expected) << c.what;
        }
        if (!onPage) {
            EXPECT_EQ(std::pair(x, y), std::pair(-7, -7)) << c.what << ": left untouched";
        }
    }
}

TEST(WindowMap, ThePageViewKeepsFourToThree)
{
    struct Case {
        int w, h;
        Kit_Video_Rect expected;
    };
    // For 1920 x 1080 the page becomes 1440 x 1080, centred with 240 columns on each side; a
    // window of no size still gets a one-pixel view.
    const Case cases[] = {
        {640, 480, {0, 0, 640, 480}},     {800, 600, {0, 0, 800, 600}},   {1280, 1024, {0, 32, 1280, 992}},
        {1920, 1080, {240, 0, 1680, 1080}}, {1, 1, {0, 0, 1, 1}},         {0, 0, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        const Kit_Video_Rect view = Kit_Video_PageView(c.w, c.h);
        EXPECT_EQ((std::array<int, 4>{view.left, view.top, view.right, view.bottom}),
                  (std::array<int, 4>{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}))
            << c.w << " x " << c.h;
    }
}
