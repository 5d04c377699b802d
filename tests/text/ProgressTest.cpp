// The loading screen's progress lines: where they stand, their pacing, replacing the last
// line, and the fade-out that removes them.
#include "G_Interface_Progress.h"
#include "G_Text.h"
#include "Kit_Video.h"
#include "TextFixture.h"
#include "U_App.h"
#include "U_Sprite.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {
constexpr uint16_t kBackground = 0x0C63;
constexpr int32_t kLineHeight = 7;

// The presented page's pixels of one line band (x 0..199, kLineHeight rows from y).
std::vector<uint16_t> PageBand(int32_t inY)
{
    const uint16_t* page = Kit_Video_LastPresented();
    std::vector<uint16_t> band;
    for (int32_t y = inY; y < inY + kLineHeight; ++y)
        band.insert(band.end(), page + y * 640, page + y * 640 + 200);
    return band;
}

bool IsBlank(const std::vector<uint16_t>& inBand)
{
    for (uint16_t p : inBand)
        if (p != kBackground)
            return false;
    return true;
}
}  // namespace

// Progress lines at (10, 20), 12 apart, new ones at least 10 ticks apart.
class ProgressTest : public TextWorld {
protected:
    void SetUp() override
    {
        Start({}, {{0, "#Loc_X_INT <10> #Loc_Y_INT <20> #DrawShadows_BOOL <TRUE>"}});
        PaintFront(kBackground);
        G_Interface_Progress_Clear();
    }

    // The band of a text drawn alone at a line's place, for comparison.
    std::vector<uint16_t> Alone(const char* inText, int32_t inY)
    {
        PaintFront(kBackground);
        G_Text_Settings s;
        G_Text_GetPermTextSetting(0, &s);
        std::strcpy(s.text, inText);
        s.y = inY;
        s.drawShadows = false;
        G_Text_Draw(&s, nullptr);
        U_Rect rect = {inY, 0, inY + kLineHeight, 200};
        return FrontPixels(rect);
    }
};

TEST_F(ProgressTest, LinesStackDownAndTheLastCanBeReplaced)
{
    G_Interface_Progress_Display("Hi", true, false);
    const uint32_t first = U_App_GetTickCount();
    G_Interface_Progress_Display("AB", true, false);
    EXPECT_GE(U_App_GetTickCount() - first, 9u);  // new lines are paced
    G_Interface_Progress_Display("", true, true);  // no line for an empty text
    G_Interface_Progress_Display(nullptr, true, true);
    G_Interface_Progress_Display("42", false, true);  // replaces "AB"

    const std::vector<uint16_t> line0 = PageBand(20), line1 = PageBand(32), line2 = PageBand(44);
    EXPECT_TRUE(line0 == Alone("Hi", 20));  // at blend 0, without shadows
    EXPECT_TRUE(line1 == Alone("42", 32));
    EXPECT_TRUE(IsBlank(line2));
}

TEST_F(ProgressTest, FadeOutLeavesTheBackgroundAndNoLines)
{
    G_Interface_Progress_Display("Hi", true, true);
    G_Interface_Progress_Display("AB", true, true);
    G_Interface_Progress_FadeOut();
    EXPECT_TRUE(IsBlank(FrontPixels({20, 0, 20 + kLineHeight, 200})));
    EXPECT_TRUE(IsBlank(FrontPixels({32, 0, 32 + kLineHeight, 200})));

    // The next line starts again at the top.
    G_Interface_Progress_Display("42", true, true);
    EXPECT_TRUE(PageBand(20) == Alone("42", 20));
}

TEST_F(ProgressTest, NothingIsWrittenWithoutTheFont)
{
    G_Interface_Progress_Display("Hi", true, true);
    U_Sprite_Unload(kTestFontID, false);
    EXPECT_FALSE(G_Text_AreSpriteResourcesLoaded());
    G_Interface_Progress_Display("AB", true, true);
    EXPECT_TRUE(IsBlank(PageBand(32)));
}
