// Colours: channel packing, colour texts, visibility percentages and the gamma table.
#include "Kit_System.h"
#include "TestSupport.h"
#include "U_App.h"
#include "U_Pixel16.h"
#include "U_PixelBuffer.h"

#include <gtest/gtest.h>

#include <string>

TEST(Pixel16Test, ChannelsKeepTheirTopFiveBits)
{
    // Each 16-bit channel keeps its top five bits, packed red into bits 10 to 14, green into 5 to
    // 9 and blue into 0 to 4, with bit 15 clear. For orange, 0xFFFF>>11 = 31, 0x8000>>11 = 16 and
    // 0x07FF>>11 = 0, so (31<<10)|(16<<5) = 0x7E00.
    const U_Utils_Color_RGB orange{0xFFFF, 0x8000, 0x07FF};
    EXPECT_EQ(U_Pixel16_RGBToPixel16(&orange), 0x7E00);
    EXPECT_EQ(U_Pixel16_RGBToPixel16(0xFFFF, 0xFFFF, 0xFFFF), 0x7FFF);
    // 0x0800 is the smallest value whose top five bits are 1, so each channel contributes exactly
    // its lowest packed bit.
    EXPECT_EQ(U_Pixel16_RGBToPixel16(0x0800, 0x0800, 0x0800), 0x0421);
}

TEST(Pixel16Test, ColourTexts)
{
    // The headless kit and a temporary app folder give the log a file in the folder's data path,
    // which each case reads back.
    TestUseHeadlessKit();
    TestAppFolder folder;
    U_App_Log_Start(" Data", nullptr);
    struct Case {
        const char* text;
        bool ok;
        U_Pixel16 pixel;
        bool logged;
    };
    // Each hex pair keeps its top five bits, so "808080" gives 0x80>>3 = 16 per channel, which
    // packs to 0x4210. Lower-case digits are accepted. Strings of 5, 7 or 0 characters are
    // rejected with a log line, while "0" is rejected without one.
    const Case cases[] = {
        {"FF0000", true, 0x7C00, false}, {"808080", true, 0x4210, false}, {"ffffff", true, 0x7FFF, false},
        {"00ff00", true, 0x03E0, false}, {"00FF00", true, 0x03E0, false}, {"000000", true, 0x0000, false},
        {"0", false, 0, false},          {"FF000", false, 0, true},       {"FF00000", false, 0, true},
        {"", false, 0, true},
    };
    for (const Case& c : cases) {
        // The log is read before each parse, so only the text this case appends is searched.
        const std::string before = TestReadFile(folder.DataPath("CorvaneWin32.log"));
        // The starting value is checked only on success, so the table makes no claim about what a
        // failed parse leaves in the pixel.
        U_Pixel16 pixel = 0x1234;
        EXPECT_EQ(U_Pixel16_HTMLStringToPixel16(c.text, &pixel), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(pixel, c.pixel) << c.text;
        }
        const std::string added = TestReadFile(folder.DataPath("CorvaneWin32.log")).substr(before.size());
        const std::string line = std::string("ERROR: HTML RGB String (") + c.text + ") in incorrect format.";
        EXPECT_EQ(added.find(line) != std::string::npos, c.logged) << c.text << added;
    }
}

TEST(Pixel16Test, VisibilityPercentToBlendAmount)
{
    // The in-range cases fit (100 - percent) * 32 / 100 truncated. For example, 1 gives 99 * 32 /
    // 100 = 31.68, which becomes 31, and 99 gives 0.32, which becomes 0.
    const struct {
        int percent;
        uint32_t blend;
    } cases[] = {{100, 0}, {50, 16}, {0, 32}, {1, 31}, {99, 0}, {75, 8}, {150, 16}, {300, 32}, {-50, 32}};
    for (const auto& c : cases)
        EXPECT_EQ(U_Pixel16_ConvertVisibilityPercentToBlendAmount(c.percent), c.blend) << c.percent;
}

TEST(Pixel16Test, GammaTable)
{
    uint8_t table[256];
    // Gamma 100 must give the identity table. ASSERT stops at the first wrong entry instead of
    // reporting all 256.
    U_PixelBuffer_BuildGammaTable(100, table);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(table[i], i);

    // The values fit 255 * (i/255)^(100/gamma), rounded, with 0 and 255 fixed. For gamma 140 and
    // index 128, 255 * 0.502^0.714 ≈ 155.9, which becomes 156.
    const struct {
        int gamma;
        int index;
        int value;
    } cases[] = {
        {140, 0, 0},   {140, 1, 5},    {140, 8, 22},   {140, 64, 95},  {140, 128, 156}, {140, 200, 214},
        {140, 255, 255}, {190, 1, 14}, {190, 8, 41},   {190, 64, 123}, {190, 128, 177}, {190, 255, 255},
    };
    for (const auto& c : cases) {
        U_PixelBuffer_BuildGammaTable(c.gamma, table);
        EXPECT_EQ(table[c.index], c.value) << "gamma " << c.gamma << " index " << c.index;
    }

    // A broken setting (no sensible gamma) leaves values unchanged rather than blackening them.
    U_PixelBuffer_BuildGammaTable(0, table);
    // Index 128 held 177 after the gamma-190 build, so 128 here shows that the table was rebuilt
    // as identity rather than left as it was.
    EXPECT_EQ(table[128], 128);
}
