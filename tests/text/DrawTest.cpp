// Drawing text with the font: a rendered text against an image made once and checked by
// eye, the order of shadows, strip and glyphs, where the strip goes, measuring with the
// font's glyph sizes, and the fades.
#include "G_Text.h"
#include "TextFixture.h"
#include "U_App.h"
#include "U_Display.h"
#include "U_Sprite.h"
#include "U_SpriteBlit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {
constexpr uint16_t kBackground = 0x2108;
constexpr uint16_t kYellow = 0x7FE0;
constexpr uint16_t kBlue = 0x001F;
constexpr U_Rect kImageRect = {0, 0, 24, 80};  // top, left, bottom, right

// Centred on x 40, shadowed, colorised, on a strip wider than the text; the last character
// is above 127, so it takes no room and its frame is drawn centred on the pen.
G_Text_Settings FixtureText()
{
    G_Text_Settings s = kG_Text_DefaultSettings;
    std::strcpy(s.text, "Hi 42!\xB0");
    s.x = 40;
    s.y = 8;
    s.format = kG_Text_Format_Centre;
    s.drawShadows = true;
    s.colorise = true;
    s.coloriseColor = kYellow;
    s.colorStrip_Do = true;
    s.colorStrip_Color = kBlue;
    s.colorStrip_BlendAmount = 16;
    s.colorStrip_HOffset = 3;
    s.colorStrip_VOffset = 2;
    s.colorStrip_MinWidth = 70;
    return s;
}

// The expected image is a binary PPM beside this file, each 5-bit channel stored shifted
// left by 3. Run with CORVANE_WRITE_EXPECTED=1 to write it again from what is drawn.
const std::string kImagePath = std::string(CORVANE_TEXT_TEST_DIR) + "/RenderedText.ppm";

std::string ToPPM(const std::vector<uint16_t>& inPixels, int inWidth, int inHeight)
{
    std::string out = "P6\n" + std::to_string(inWidth) + " " + std::to_string(inHeight) + "\n255\n";
    for (uint16_t p : inPixels) {
        out += static_cast<char>((p >> 10 & 31) << 3);
        out += static_cast<char>((p >> 5 & 31) << 3);
        out += static_cast<char>((p & 31) << 3);
    }
    return out;
}

// The text's rows on screen from a rectangle scan: the columns of one row holding the pixel.
std::pair<int32_t, int32_t> Extent(const std::vector<uint16_t>& inRow, uint16_t inPixel)
{
    int32_t first = -1, last = -1;
    for (int32_t x = 0; x < static_cast<int32_t>(inRow.size()); ++x)
        if (inRow[static_cast<size_t>(x)] == inPixel) {
            if (first < 0)
                first = x;
            last = x;
        }
    return {first, last + 1};
}
}  // namespace

class TextDrawTest : public TextWorld {};

TEST_F(TextDrawTest, ARenderedTextMatchesItsImage)
{
    PaintFront(kBackground);
    const G_Text_Settings text = FixtureText();
    U_Rect rect;
    G_Text_Draw(&text, &rect);
    EXPECT_EQ(rect.left, 26);
    EXPECT_EQ(rect.right, 54);
    EXPECT_EQ(rect.top, 8);
    EXPECT_EQ(rect.bottom, 15);

    const std::vector<uint16_t> drawn = FrontPixels(kImageRect);
    const std::string image = ToPPM(drawn, kImageRect.right, kImageRect.bottom);
    if (std::getenv("CORVANE_WRITE_EXPECTED") != nullptr)
        std::ofstream(kImagePath, std::ios::binary) << image;
    EXPECT_TRUE(TestReadFile(kImagePath) == image) << "differs from " << kImagePath;

    // Drawn at once, strip included: nothing of it waits in the render layers.
    U_Sprite_RenderLists_Draw(kU_Sprite_RenderGroup_2);
    EXPECT_TRUE(FrontPixels(kImageRect) == drawn);
}

TEST_F(TextDrawTest, AQueuedTextDrawsShadowsThenStripThenGlyphs)
{
    PaintFront(kBackground);
    G_Text_Settings text = FixtureText();
    text.drawNow = false;
    G_Text_Draw(&text, nullptr);
    EXPECT_EQ(FrontPixel(29, 10), kBackground);  // nothing drawn yet
    U_Sprite_RenderLists_Draw(kU_Sprite_RenderGroup_2);

    // (29, 10) lies under the shadow of the H's left stroke and under the strip, not under a
    // glyph; (27, 8) is the top of the H itself.
    const uint16_t shadowed = U_SpriteBlit_Darken(kBackground, 16);
    EXPECT_EQ(FrontPixel(29, 10), U_SpriteBlit_Blend(kBlue, shadowed, 16));
    EXPECT_EQ(FrontPixel(27, 8), kYellow);
    EXPECT_TRUE(TestReadFile(kImagePath) == ToPPM(FrontPixels(kImageRect), kImageRect.right, kImageRect.bottom));
}

TEST_F(TextDrawTest, TheStripWidensAboutTheTextForCentredAnchors)
{
    struct Case {
        G_GameObject_ID format;
        int32_t left, right;  // the strip's columns
    };
    // "AB" is 11 wide with its spacing; the strip grows 3 to each side, then to 40.
    const Case cases[] = {
        {kG_Text_Format_Left, 97, 137},           {kG_Text_Format_Right, 64, 104},
        {kG_Text_Format_Centre, 80, 120},         {kG_Text_Format_CentreBuffer, 300, 340},
        {kG_Text_Format_CentreGame, 188, 228},
    };
    for (const Case& c : cases) {
        PaintFront(0);
        G_Text_Settings s = kG_Text_DefaultSettings;
        std::strcpy(s.text, "AB");
        s.x = 100;
        s.y = 50;
        s.format = c.format;
        s.colorStrip_Do = true;
        s.colorStrip_BlendAmount = 0;
        s.colorStrip_Color = kBlue;
        s.colorStrip_MinWidth = 40;
        G_Text_Draw(&s, nullptr);
        const auto [left, right] = Extent(FrontPixels({48, 0, 49, 640}), kBlue);
        EXPECT_EQ(left, c.left) << c.format;
        EXPECT_EQ(right, c.right) << c.format;
        // Measured without drawing, it is the rectangle drawn.
        U_Rect strip;
        G_Text_GetStripRect(&s, &strip);
        EXPECT_EQ(strip.left, c.left) << c.format;
        EXPECT_EQ(strip.right, c.right) << c.format;
        EXPECT_EQ(Extent(FrontPixels({0, left, 480, left + 1}), kBlue), std::make_pair(strip.top, strip.bottom))
            << c.format;
    }
}

TEST_F(TextDrawTest, MeasuringWithTheFont)
{
    struct Case {
        const char* text;
        float scale;
        U_Rect rect;
    };
    const Case cases[] = {
        {"AB", 1.0f, {0, 10, 7, 22}},
        {"A\xB0" "B", 1.0f, {0, 10, 7, 23}},  // takes no room but the spacing before it
        {"A B", 1.0f, {0, 10, 7, 26}},        // the space is frame 90, 3 wide
        {"AB", 2.0f, {0, 10, 14, 31}},
        {"", 1.0f, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        G_Text_Settings s = kG_Text_DefaultSettings;
        std::strcpy(s.text, c.text);
        s.x = 10;
        s.scale = c.scale;
        U_Rect rect;
        G_Text_GetRect(&s, &rect);
        EXPECT_EQ(rect.top, c.rect.top) << c.text;
        EXPECT_EQ(rect.left, c.rect.left) << c.text;
        EXPECT_EQ(rect.bottom, c.rect.bottom) << c.text;
        EXPECT_EQ(rect.right, c.rect.right) << c.text;
    }

    // An empty text draws nothing, not even its strip.
    PaintFront(0);
    G_Text_Settings empty = FixtureText();
    empty.text[0] = 0;
    U_Rect rect = {1, 1, 1, 1};
    G_Text_Draw(&empty, &rect);
    EXPECT_EQ(rect.right, 0);
    const std::vector<uint16_t> region = FrontPixels(kImageRect);
    EXPECT_TRUE(std::all_of(region.begin(), region.end(), [](uint16_t p) { return p == 0; }));
}

TEST_F(TextDrawTest, ASlotWhoseFontIsNotListedDrawsWithTheGameFont)
{
    // The list names the game's font only.
    ASSERT_TRUE(G_Text_HasFont(kG_Text_Font_Game));
    EXPECT_FALSE(G_Text_HasFont(kG_Text_Font_Small));
    for (int32_t slot : {int32_t(kG_Text_Font_Small), int32_t(kG_Text_NumFonts), int32_t(-1)}) {
        G_Text_Settings s = kG_Text_DefaultSettings;
        std::strcpy(s.text, "AB");
        s.x = 10;
        s.fontSlot = slot;
        s.drawNow = false;
        U_Rect rect;
        G_Text_GetRect(&s, &rect);
        EXPECT_EQ(rect.right, 22) << slot;
        U_Sprite_RenderLists_Clear();
        G_Text_Draw(&s, nullptr);
        ASSERT_EQ(U_Sprite_RenderLists_GetCount(s.renderLayer), 2) << slot;
        EXPECT_EQ(U_Sprite_RenderLists_GetRequest(s.renderLayer, 0)->spriteID, kTestFontID) << slot;
    }
}

TEST_F(TextDrawTest, FadesEndAtTheirBlends)
{
    PaintFront(kBackground);
    G_Text_Settings text = kG_Text_DefaultSettings;
    std::strcpy(text.text, "Hi");
    text.x = 20;
    text.y = 10;
    G_Text_Settings face = kG_Text_DefaultSettings;
    face.spriteFaceID = kTestFontID;
    face.spriteFrame = 0;
    face.x = 60;
    face.y = 14;
    face.blendAmount = 8;
    U_LinkedList list;
    list.CreateAndAddLink(&text);
    list.CreateAndAddLink(&face);

    // The elements drawn straight at their own blends.
    G_Text_DrawList(&list, true, false);
    const std::vector<uint16_t> shown = FrontPixels(kImageRect);
    PaintFront(kBackground);

    const uint32_t start = U_App_GetTickCount();
    G_Text_FadeListIn(&list, 2);
    EXPECT_GE(U_App_GetTickCount() - start, 31u * 2);  // 32 passes, two ticks apart
    EXPECT_TRUE(FrontPixels(kImageRect) == shown);
    EXPECT_EQ(text.blendAmount, 0);  // the callers' elements are left as they were
    EXPECT_EQ(face.blendAmount, 8);

    G_Text_FadeListOut(&list, 0);
    const std::vector<uint16_t> faded = FrontPixels(kImageRect);
    EXPECT_TRUE(std::all_of(faded.begin(), faded.end(), [](uint16_t p) { return p == kBackground; }));

    U_Rect rect;
    G_Text_List_GetRectForIndex(&list, 1, &rect);
    EXPECT_EQ(rect.left, 58);   // the A, 5 x 7, centred on (60, 14)
    EXPECT_EQ(rect.top, 11);
    EXPECT_EQ(rect.right, 63);
    EXPECT_EQ(rect.bottom, 18);
    G_Text_List_GetRectForIndex(&list, 2, &rect);
    EXPECT_EQ(rect.right, 0);

    // A single text fades in one step per tick and ends drawn at blend 0.
    text.blendAmount = 32;
    const uint32_t before = U_App_GetTickCount();
    G_Text_FadeIn(&text);
    EXPECT_GE(U_App_GetTickCount() - before, 31u);
    U_Rect textRect;
    G_Text_GetRect(&text, &textRect);
    text.blendAmount = 0;
    const std::vector<uint16_t> fadedIn = FrontPixels(textRect);
    PaintFront(kBackground);
    G_Text_Draw(&text, nullptr);
    EXPECT_TRUE(FrontPixels(textRect) == fadedIn);
}
