// The plate scan on small hand-made plates: bands, separators, empty cells, the frame
// rectangle's placement, and the reports for a bad control row.
#include "Kit_System.h"
#include "TestEngine.h"
#include "U_SpritePlate.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {
// A plate drawn as text, one string a row; each character is one 8-bit value. By habit
// 'M' is the marker, 'S' a separator, '.' background, and letters in cells are content.
struct Plate {
    std::vector<uint8_t> pixels;
    int32_t width;
    int32_t height;
    int32_t rowBytes;
};
Plate MakePlate(const std::vector<std::string>& inRows)
{
    Plate plate{{}, static_cast<int32_t>(inRows[0].size()), static_cast<int32_t>(inRows.size()), 0};
    plate.rowBytes = plate.width + 3;  // rows with padding behind them
    plate.pixels.assign(static_cast<size_t>(plate.rowBytes) * plate.height, 'M');
    for (int32_t row = 0; row < plate.height; ++row)
        for (int32_t column = 0; column < plate.width; ++column)
            plate.pixels[static_cast<size_t>(row) * plate.rowBytes + column] = static_cast<uint8_t>(inRows[row][column]);
    return plate;
}

std::vector<U_Rect> Scan(const Plate& inPlate, U_SpritePlate_Result inExpected = kU_SpritePlate_OK)
{
    std::vector<U_Rect> rects;
    EXPECT_EQ(U_SpritePlate_Scan(inPlate.pixels.data(), inPlate.rowBytes, inPlate.width, inPlate.height, rects),
              inExpected);
    return rects;
}

std::string Describe(const std::vector<U_Rect>& inRects)
{
    std::string out;
    char text[64];
    for (const U_Rect& r : inRects) {
        std::snprintf(text, sizeof(text), "{%d,%d,%d,%d}", r.top, r.left, r.bottom, r.right);
        out += text;
    }
    return out;
}
}  // namespace

TEST(PlateScanTest, BandsCellsAndEmptyCells)
{
    const Plate plate = MakePlate({
        "aMb...........",
        ".S...S...S...S",  // band 1: rows 1-4; cells at columns 2-4, 6-8, 10-12
        ".S...S...S...S",
        ".S.X.S...S.YYS",  // the middle cell is empty
        ".S...S...S...S",
        "M.............",  // ends band 1
        "M.............",  // a second marker row: no band between
        ".T......T.....",  // band 2: rows 7-9, separator 'T'; cells at columns 2-7, 9-13
        ".T.Z....T..W..",
        ".T......T.....",
    });
    // {top, left, bottom, right}: the left edge one column right of the cell's, the bottom one
    // row above the band's last row, whatever columns the content was trimmed to (W).
    EXPECT_EQ(Describe(Scan(plate)), "{3,3,4,4}{3,11,4,13}{8,3,9,4}{8,10,9,11}");
}

TEST(PlateScanTest, FramesOfABandAreAlignedAtItsBottom)
{
    const Plate plate = MakePlate({
        "aMb......",
        ".S..S.A.S",
        ".S..S.A.S",
        ".S.BS...S",
        ".S..S...S",
    });
    // B is one row high, A two rows high at the band's top; both frames end one row above
    // the band's last row.
    EXPECT_EQ(Describe(Scan(plate)), "{3,3,4,4}{2,6,4,7}");
}

TEST(PlateScanTest, ControlRowAndSizeFaults)
{
    struct Case {
        std::vector<std::string> rows;
        U_SpritePlate_Result result;
    };
    const Case cases[] = {
        {{"aM", ".S"}, kU_SpritePlate_TooNarrow},
        {{"aMb.S"}, kU_SpritePlate_TooShort},
        {{"MMb..", ".S.X."}, kU_SpritePlate_MarkerMatchesLeft},
        {{"aMM..", ".S.X."}, kU_SpritePlate_MarkerMatchesRight},
        {{"aMb..", "M....", "M...."}, kU_SpritePlate_OK},  // no band at all: no frames
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Scan(MakePlate(c.rows), c.result).empty());
}

TEST(PlateScanTest, StopsOnceThereAreTooManyFrames)
{
    // One band of 1-pixel frames, more than a plate may hold.
    std::string control = "aMb", band = ".S";
    for (int32_t i = 0; i < kU_SpritePlate_MaxFrames + 5; ++i)
        band += ".XS";
    control.resize(band.size(), '.');
    const std::vector<U_Rect> rects = Scan(MakePlate({control, band, band}));
    EXPECT_EQ(static_cast<int32_t>(rects.size()), kU_SpritePlate_MaxFrames + 1);
}

class PlateReportTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }
    void TearDown() override { Kit_SetMessageBoxSink(nullptr); }

    // Scans in a child process started like the program; the report ends it with code 1.
    void ExpectDataError(const std::vector<std::string>& inRows, const std::string& inLogText)
    {
        TestAppFolder folder;
        const Plate plate = MakePlate(inRows);
        EXPECT_EXIT(
            {
                TestStartEngine({.app = true});
                U_LinkedList list;
                U_SpritePlate_GetBitmapRectListFromPlate(plate.pixels.data(), plate.rowBytes, plate.width,
                                                         plate.height, &list);
                std::exit(0);
            },
            ::testing::ExitedWithCode(1), "");
        const std::string log = TestReadFile(folder.DataPath("CorvaneWin32.log"));
        EXPECT_NE(log.find("DATA ERROR"), std::string::npos) << log;
        EXPECT_NE(log.find(inLogText), std::string::npos) << log;
    }
};

TEST_F(PlateReportTest, BadControlRowOrNoFramesEndTheProgram)
{
    ExpectDataError({"aMM..", ".S.X."}, "At line:  113");
    ExpectDataError({"aMb..", "M....", "M...."}, "outRectListPtr->GetNumLinks() > 0");
}
