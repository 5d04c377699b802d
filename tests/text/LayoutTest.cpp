// Text layout over a small font with known glyph sizes: the anchors, spacing, monospaced
// digits, spaces and glyphs without width, and the rectangle a text covers.
#include "G_Text.h"
#include "TestSupport.h"
#include "U_App.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
// Glyph sizes of the test font: A 8x10, B 9x12, C 4x7, digits 1 and 0 4 and 6 wide, the
// space 5 wide, byte 1 without width; everything else 3x3.
U_Utils_IntDimensions FakeGlyphSize(const void*, unsigned char inChar, float inScale)
{
    U_Utils_IntDimensions size = {3, 3};
    switch (inChar) {
    case 'A': size = {8, 10}; break;
    case 'B': size = {9, 12}; break;
    case 'C': size = {4, 7}; break;
    case '1': size = {4, 8}; break;
    case '0': size = {6, 8}; break;
    case ' ': size = {5, 2}; break;
    case 1: size = {0, 0}; break;
    default: break;
    }
    size.width = static_cast<int32_t>(size.width * inScale);
    size.height = static_cast<int32_t>(size.height * inScale);
    return size;
}

constexpr G_Text_Font kFakeFont = {FakeGlyphSize, nullptr, '0', 640.0f, 416.0f};

struct Glyph {
    char c;
    int32_t left;
    int32_t top;
    bool operator==(const Glyph&) const = default;
};

void Record(void* inOut, unsigned char inChar, int32_t inLeft, int32_t inTop, U_Utils_IntDimensions)
{
    static_cast<std::vector<Glyph>*>(inOut)->push_back({static_cast<char>(inChar), inLeft, inTop});
}

G_Text_Settings Text(const char* inText, int32_t inX, G_GameObject_ID inFormat)
{
    G_Text_Settings settings = kG_Text_DefaultSettings;
    std::strcpy(settings.text, inText);
    settings.x = inX;
    settings.y = 20;
    settings.format = inFormat;
    return settings;
}
}  // namespace

TEST(TextLayoutTest, AnchorsSpacingAndWidths)
{
    struct Case {
        const char* name;
        G_Text_Settings settings;
        std::vector<Glyph> glyphs;
        U_Rect rect;  // top, left, bottom, right
    };
    G_Text_Settings mono = Text("10", 0, kG_Text_Format_Left);
    mono.monospaced = true;
    G_Text_Settings wide = Text("AB", 100, kG_Text_Format_Left);
    wide.spaceBetweenChars = 3;
    G_Text_Settings scaled = Text("AB", 0, kG_Text_Format_Left);
    scaled.scale = 0.5f;

    const Case cases[] = {
        // Widths 8 and 9 with one pixel before each: 19 in all.
        {"left", Text("AB", 100, kG_Text_Format_Left), {{'A', 101, 20}, {'B', 110, 20}}, {20, 100, 32, 120}},
        {"centre", Text("AB", 100, kG_Text_Format_Centre), {{'A', 91, 20}, {'B', 100, 20}}, {20, 90, 32, 110}},
        // 0 - 5 / 2 = -2.5 truncates toward zero.
        {"centre below zero", Text("C", 0, kG_Text_Format_Centre), {{'C', -1, 20}}, {20, -2, 27, 4}},
        {"right", Text("AB", 200, kG_Text_Format_Right), {{'A', 182, 20}, {'B', 191, 20}}, {20, 181, 32, 201}},
        // (640 - 19) / 2 = 310.5 and (416 - 19) / 2 = 198.5; x is ignored.
        {"front buffer", Text("AB", 7, kG_Text_Format_CentreBuffer), {{'A', 311, 20}, {'B', 320, 20}},
         {20, 310, 32, 330}},
        {"play area", Text("AB", 7, kG_Text_Format_CentreGame), {{'A', 199, 20}, {'B', 208, 20}}, {20, 198, 32, 218}},
        {"unknown anchor", Text("AB", 50, G_GameObject_MakeID("XXXX")), {{'A', 51, 20}, {'B', 60, 20}},
         {20, 50, 32, 70}},
        // Both digits take the cell of the widest digit (0, 6 wide); the 1 stands at its
        // cell's left edge.
        {"monospaced", mono, {{'1', 1, 20}, {'0', 8, 20}}, {20, 0, 28, 15}},
        // The space takes its width but is not drawn; byte 1 is drawn and takes none.
        {"space", Text("A B", 0, kG_Text_Format_Left), {{'A', 1, 20}, {'B', 16, 20}}, {20, 0, 32, 26}},
        {"no width", Text("A\x01" "B", 0, kG_Text_Format_Left), {{'A', 1, 20}, {'\x01', 10, 20}, {'B', 11, 20}},
         {20, 0, 32, 21}},
        {"spacing", wide, {{'A', 103, 20}, {'B', 114, 20}}, {20, 100, 32, 124}},
        {"scaled", scaled, {{'A', 1, 20}, {'B', 6, 20}}, {20, 0, 26, 11}},
        {"empty", Text("", 100, kG_Text_Format_Centre), {}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<Glyph> glyphs;
        U_Rect rect = {-1, -1, -1, -1};
        G_Text_Layout(&c.settings, &kFakeFont, Record, &glyphs, &rect);
        EXPECT_EQ(glyphs, c.glyphs) << c.name;
        EXPECT_EQ(rect.top, c.rect.top) << c.name;
        EXPECT_EQ(rect.left, c.rect.left) << c.name;
        EXPECT_EQ(rect.bottom, c.rect.bottom) << c.name;
        EXPECT_EQ(rect.right, c.rect.right) << c.name;

        // Measuring alone gives the same rectangle.
        U_Rect measured = {-1, -1, -1, -1};
        G_Text_Layout(&c.settings, &kFakeFont, nullptr, nullptr, &measured);
        EXPECT_EQ(std::memcmp(&measured, &rect, sizeof(rect)), 0) << c.name;
    }
}

TEST(TextLayoutTest, UnknownAnchorIsLogged)
{
    TestAppFolder folder;
    U_App_Log_Start(" Data", nullptr);
    G_Text_Settings settings = Text("AB", 50, G_GameObject_MakeID("XXXX"));
    U_Rect rect;
    G_Text_Layout(&settings, &kFakeFont, nullptr, nullptr, &rect);
    const std::string log = TestReadFile(folder.DataPath("CorvaneWin32.log"));
    const std::string expected = "DEBUG: unknown Text Format flag '" +
                                 std::to_string(static_cast<int>(G_GameObject_MakeID("XXXX"))) + "' for string \"AB\".";
    EXPECT_NE(log.find(expected), std::string::npos) << log;
}
