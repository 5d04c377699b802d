// Text formats: reading the tagged text into a text element, the anchors, and the values
// that end the program with the data report.
#include "G_Text.h"
#include "TestEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Starts from all-zero settings, yet the tests expect defaults such as render layer 8, drawNow
// true and scale 1 on fields no tag sets, so ParseFormat must fill those in itself.
G_Text_Settings Parse(const std::string& inText)
{
    G_Text_Settings settings = {};
    // "Format" is the tag name that the logged and reported messages quote, as in the Anchors
    // test's expected text.
    G_Text_ParseFormat(inText.c_str(), "Format", &settings);
    return settings;
}
}  // namespace

// The log, the registry and memory: the reports a bad value raises end in a child process.
class TextFormatTest : public TestEngineFixture {};

// The tags stand in reverse order, with CRLF endings and a stray note after one value, and each is
// still found by its key.
TEST_F(TextFormatTest, EveryKeyIsReadWhereverItStands)
{
    // The keys in reverse order, with text between them.
    const G_Text_Settings s = Parse("#ColorStrip_MinHeight_INT <14>\r\n"
                                    "#ColorStrip_MinWidth_INT <0x10>  a note\r\n"
                                    "#ColorStrip_Color_RGB <ff0000>\r\n"
                                    "#ColorStrip_BlendAmount_0To32_INT <32>\r\n"
                                    "#ColorStrip_VOffset_INT <-2>\r\n"
                                    "#ColorStrip_HOffset_INT <010>\r\n"
                                    "#ColorStrip_Do_BOOL <TRUE>\r\n"
                                    "#ColoriseColor_RGB <808080>\r\n"
                                    "#Colorise_Do_BOOL <TRUE>\r\n"
                                    "#SpaceBetweenChars_INT <0>\r\n"
                                    "#BlendAmount_0To32_INT < 7>\r\n"
                                    "#DrawShadows_BOOL <TRUE>\r\n"
                                    "#Monospaced_BOOL <TRUE>\r\n"
                                    "#Format_ID <4>\r\n"
                                    "#Loc_Y_INT <-30>\r\n"
                                    "#Loc_X_INT <320>\r\n");
    EXPECT_EQ(s.x, 320);
    EXPECT_EQ(s.y, -30);
    EXPECT_EQ(s.format, kG_Text_Format_CentreGame);
    EXPECT_TRUE(s.monospaced);
    EXPECT_TRUE(s.drawShadows);
    EXPECT_EQ(s.blendAmount, 7);
    EXPECT_EQ(s.spaceBetweenChars, 0);
    EXPECT_TRUE(s.colorise);
    // 808080 has 0x80 in each 8-bit channel, which is 16 in 5 bits, so the packed colour is 16<<10
    // | 16<<5 | 16 = 0x4210.
    EXPECT_EQ(s.coloriseColor, 0x4210);
    EXPECT_TRUE(s.colorStrip_Do);
    // "010" reads as octal 8, just as "0x10" reads as hex 16 for the strip's minimum width.
    EXPECT_EQ(s.colorStrip_HOffset, 8);
    EXPECT_EQ(s.colorStrip_VOffset, -2);
    EXPECT_EQ(s.colorStrip_BlendAmount, 32);
    // ff0000 gives red 31 and no green or blue, so the packed colour is 31<<10 = 0x7C00.
    EXPECT_EQ(s.colorStrip_Color, 0x7C00);
    EXPECT_EQ(s.colorStrip_MinWidth, 16);
    EXPECT_EQ(s.colorStrip_MinHeight, 14);
    // The fields no file sets keep the defaults.
    EXPECT_EQ(s.text[0], 0);
    EXPECT_EQ(s.renderLayer, 8);
    EXPECT_TRUE(s.drawNow);
    EXPECT_FALSE(s.clipToGameArea);
    EXPECT_EQ(s.scale, 1.0f);
    EXPECT_EQ(s.spriteFaceID, kG_GameObject_ID_None);
}

TEST_F(TextFormatTest, MissingKeysKeepTheDefaultsAndOnlyTRUEIsTrue)
{
    // Several tags may share one line, separated only by spaces; "true" and "True" both read as
    // false.
    const G_Text_Settings s = Parse("#Loc_X_INT <5> #Monospaced_BOOL <true> #DrawShadows_BOOL <True>");
    EXPECT_EQ(s.x, 5);
    EXPECT_FALSE(s.monospaced);
    EXPECT_FALSE(s.drawShadows);
    // The defaults for the tags left out here are a left anchor, spacing 1, colorise colour
    // 0x7FFF, strip offset 3 and strip blend 16.
    EXPECT_EQ(s.format, kG_Text_Format_Left);
    EXPECT_EQ(s.spaceBetweenChars, 1);
    EXPECT_EQ(s.coloriseColor, 0x7FFF);
    EXPECT_EQ(s.colorStrip_HOffset, 3);
    EXPECT_EQ(s.colorStrip_BlendAmount, 16);
}

TEST_F(TextFormatTest, Anchors)
{
    struct Case {
        const char* value;
        G_GameObject_ID format;
        bool logged;
    };
    // Digits 0 to 4 and the upper-case codes CENT, RIGH and CEBU are accepted; "5", "22", "X" and
    // lower-case "cent" fall back to the left anchor and are logged.
    const Case cases[] = {
        {"0", kG_Text_Format_Left, false},         {"1", kG_Text_Format_Centre, false},
        {"2", kG_Text_Format_Right, false},        {"3", kG_Text_Format_CentreBuffer, false},
        {"4", kG_Text_Format_CentreGame, false},   {"CENT", kG_Text_Format_Centre, false},
        {"RIGH", kG_Text_Format_Right, false},     {"CEBU", kG_Text_Format_CentreBuffer, false},
        {"5", kG_Text_Format_Left, true},          {"cent", kG_Text_Format_Left, true},
        {"22", kG_Text_Format_Left, true},         {"X", kG_Text_Format_Left, true},
    };
    for (const Case& c : cases) {
        // Taking the log's length first lets the check search only what this one parse appended.
        const size_t logBefore = Log().size();
        const G_Text_Settings s = Parse(std::string("#Format_ID <") + c.value + ">");
        EXPECT_EQ(s.format, c.format) << c.value;
        const std::string logged = Log().substr(logBefore);
        const std::string expected =
            std::string("FILE DATA ERROR: Unknown Text Format Flag (") + c.value + ") in Tag \"Format\"";
        EXPECT_EQ(logged.find(expected) != std::string::npos, c.logged) << c.value << logged;
    }
}

TEST_F(TextFormatTest, BadValuesEndTheProgramWithTheDataReport)
{
    struct Case {
        const char* text;
        const char* condition;
    };
    // 4294967296 is one past the 32-bit range; it must still fail the blend range check rather
    // than wrap to 0, which would pass it.
    const Case cases[] = {
        {"#BlendAmount_0To32_INT <33>",
         "tempSettings.blendAmount >= kU_Pixel16_Visible and tempSettings.blendAmount <= kU_Pixel16_Invisible"},
        {"#BlendAmount_0To32_INT <-1>",
         "tempSettings.blendAmount >= kU_Pixel16_Visible and tempSettings.blendAmount <= kU_Pixel16_Invisible"},
        {"#BlendAmount_0To32_INT <4294967296>",
         "tempSettings.blendAmount >= kU_Pixel16_Visible and tempSettings.blendAmount <= kU_Pixel16_Invisible"},
        {"#ColorStrip_BlendAmount_0To32_INT <40>",
         "tempSettings.colorStrip_BlendAmount >= kU_Pixel16_Visible and "
         "tempSettings.colorStrip_BlendAmount <= kU_Pixel16_Invisible"},
        {"#SpaceBetweenChars_INT <-1>", "tempSettings.spaceBetweenChars >= 0"},
        {"#ColoriseColor_RGB <0>", "U_Pixel16_HTMLStringToPixel16(token, &tempSettings.coloriseColor)"},
        {"#ColorStrip_Color_RGB <12345>", "U_Pixel16_HTMLStringToPixel16(token, &tempSettings.colorStrip_Color)"},
        {"", "stringLength > 0"},
    };
    for (const Case& c : cases) {
        // Emptying the log first makes sure the report found afterwards comes from this case's
        // child process.
        TestWriteFile(fFolder.DataPath("CorvaneWin32.log"), "");
        // EXPECT_EXIT runs Parse in a child process, so the report ending the program does not end
        // the test; the empty pattern accepts any stderr.
        EXPECT_EXIT(Parse(c.text), ::testing::ExitedWithCode(1), "") << c.text;
        const std::string log = Log();
        EXPECT_NE(log.find(std::string("DATA ERROR: ")), std::string::npos) << c.text;
        // The two spaces after the colon match the report's own layout, and the condition text
        // must match exactly.
        EXPECT_NE(log.find(std::string("Failed operation:  ") + c.condition), std::string::npos) << c.text << log;
    }
}
