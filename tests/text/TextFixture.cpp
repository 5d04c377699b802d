// The text tests' world: data, display, sprite engine and a font cut from plates built here.
#include "TextFixture.h"

#include "F_ListText.h"
#include "G_Message.h"
#include "G_Res.h"
#include "G_Text.h"
#include "TestPermData.h"
#include "TestScreen.h"
#include "U_Display.h"
#include "U_PixelBuffer.h"
#include "U_Sprite.h"

#include <algorithm>
#include <cstdio>

namespace {
// One frame per bitmap index; LoadFont checks that the sprite group cut from the plates holds
// exactly this many.
constexpr int kNumFrames = 91;

// Glyph bitmaps, tight to their ink ('X').
std::vector<std::string> Bitmap(int inFrame)
{
    switch (inFrame) {
    case 0:  // A
        return {".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"};
    case 1:  // B
        return {"XXX.", "X..X", "X..X", "XXX.", "X..X", "X..X", "XXX."};
    case 7:  // H
        return {"X...X", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"};
    case 34:  // i
        return {"X", ".", "X", "X", "X", "X", "X"};
    case 52:  // 1
        return {".X.", "XX.", ".X.", ".X.", ".X.", ".X.", "XXX"};
    case 53:  // 2
        return {".XXX.", "X...X", "....X", "...X.", "..X..", ".X...", "XXXXX"};
    case 55:  // 4
        return {"...X.", "..XX.", ".X.X.", "X..X.", "XXXXX", "...X.", "...X."};
    case 61:  // 0
        return {".XXX.", "X...X", "X..XX", "X.X.X", "XX..X", "X...X", ".XXX."};
    case 62:  // !
        return {"X", "X", "X", "X", "X", ".", "X"};
    case kG_Text_Frame_Other:
        return {"XXX", "X.X", "XXX"};
    default: {
        // Frames without a drawn glyph become solid boxes 1 to 4 wide and 3 to 5 tall; frame 10,
        // for example, gives 3 wide and 4 tall.
        const int width = 1 + inFrame % 4;
        return std::vector<std::string>(static_cast<size_t>(3 + inFrame % 3), std::string(static_cast<size_t>(width), 'X'));
    }
    }
}

// The three plates of the font: one band of cells, each a background column and its glyph,
// bottom-aligned, between separator columns. 8-bit values: 0 background, 1 ink,
// 2 separator, 3 marker.
void LoadFont()
{
    constexpr uint8_t kBack = 0, kInk = 1, kSeparator = 2, kMarker = 3;
    constexpr uint16_t kKey = 0x7C1F;
    // Each cell takes the glyph's width plus two columns (a background column before it and a
    // separator after it), and the two leading columns hold the first marker and separator, so
    // width ends exactly one past the last separator.
    int32_t width = 2, tallest = 0;
    for (int f = 0; f < kNumFrames; ++f) {
        const std::vector<std::string> bitmap = Bitmap(f);
        width += static_cast<int32_t>(bitmap[0].size()) + 2;
        tallest = std::max(tallest, static_cast<int32_t>(bitmap.size()));
    }
    // With the 7-row letters as the tallest, bandBottom is 8 and the plates are 10 rows high:
    // marker row 0, band rows 1 to 8, marker row 9.
    const int32_t bandBottom = tallest + 1;  // the band is rows 1..bandBottom; its last row stays empty
    const int32_t height = bandBottom + 2;
    U_PixelBuffer alpha8(width, height, 8), colour16(width, height, 16), alpha16(width, height, 16);
    uint8_t *a8, *c16, *a16;
    int32_t a8Row, c16Row, a16Row;
    alpha8.GetPixelInfo(&a8, &a8Row);
    colour16.GetPixelInfo(&c16, &c16Row);
    alpha16.GetPixelInfo(&a16, &a16Row);
    auto set = [&](int32_t x, int32_t y, uint8_t value) {
        a8[y * a8Row + x] = value;
        // The colour plate holds the glyph colour only on ink, and the key colour everywhere else.
        reinterpret_cast<uint16_t*>(c16 + y * c16Row)[x] = value == kInk ? kTestGlyphColour : kKey;
        reinterpret_cast<uint16_t*>(a16 + y * a16Row)[x] =
            value == kInk ? 0x0000 : value == kSeparator ? 0x001F : value == kMarker ? 0x03E0 : 0x7FFF;
    };
    // Every pixel is set to background first, so nothing but the markers, separators and ink is
    // left to whatever the buffers held.
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            set(x, y, kBack);
    set(1, 0, kMarker);
    set(0, bandBottom + 1, kMarker);
    set(1, 1, kSeparator);
    int32_t column = 2;
    for (int f = 0; f < kNumFrames; ++f) {
        const std::vector<std::string> bitmap = Bitmap(f);
        const int32_t w = static_cast<int32_t>(bitmap[0].size()), h = static_cast<int32_t>(bitmap.size());
        for (int32_t row = 0; row < h; ++row)
            for (int32_t x = 0; x < w; ++x)
                if (bitmap[static_cast<size_t>(row)][static_cast<size_t>(x)] == 'X')
                    set(column + 1 + x, bandBottom - h + row, kInk);
        // The column now stands just after the glyph, where its separator goes; the increment
        // after it makes the next cell start with its background column.
        column += w + 1;
        set(column, 1, kSeparator);
        ++column;
    }
    ASSERT_TRUE(U_Sprite_LoadFromPlates(kTestFontID, &alpha8, &colour16, &alpha16));
    ASSERT_EQ(U_Sprite_GetNumFramesInGroup(kTestFontID), kNumFrames);
}

std::string FormatID(int i)
{
    char id[8];
    // Index 7 gives "f007", which is used both as the bracketed tag ID and as the entry in the
    // numbered format list.
    std::snprintf(id, sizeof(id), "f%03d", i);
    return id;
}
}  // namespace

U_Utils_IntDimensions TestGlyphSize(unsigned char inChar)
{
    // The size comes from the bitmap of the frame the text system picks for the character, so a
    // glyph drawn from frame 7 measures 5 by 7.
    const std::vector<std::string> bitmap = Bitmap(G_Text_GetFrameForChar(inChar));
    return {static_cast<int32_t>(bitmap[0].size()), static_cast<int32_t>(bitmap.size())};
}

void TextWorld::Start(const std::map<int, float>& inNumbers, const std::map<int, std::string>& inFormats)
{
    // These values are merged over the screen numbers, and entries in inNumbers are then written
    // over both.
    std::map<int, float> numbers = TestScreenNumbers({
        {kPerm_Float_TextShadowOffsetX, 2},   {kPerm_Float_TextShadowOffsetY, 2},   {kPerm_Float_TextShadowBlend, 16},
        {kPerm_Float_MessageMaxCount, 4},     {kPerm_Float_MessageLifetime, 10},    {kPerm_Float_MessageFadeStep, 8},
        {kPerm_Float_MessageLineStep, 12},    {kPerm_Float_ProgressLineStepY, 12},  {kPerm_Float_ProgressLineTicks, 10},
        {kPerm_Float_TextFadeStepTicks, 1},
    });
    for (const auto& [index, value] : inNumbers)
        numbers[index] = value;
    // Every tag is written before the engine starts. Each format index that inFormats does not
    // give receives the default "#Loc_X_INT <0>".
    TestWriteLocalTag("edli", "Font[tesp].id", TestListEntries({"tfnt"}), true);
    std::vector<std::string> ids;
    for (int i = 0; i < kG_Text_NumPermFormats; ++i) {
        ids.push_back(FormatID(i));
        const auto given = inFormats.find(i);
        TestWriteLocalTag("tefo", std::string("Format ").append(std::to_string(i)).append("[").append(FormatID(i)).append("].tefo"),
                          given != inFormats.end() ? given->second : "#Loc_X_INT <0>", true);
    }
    TestWriteLocalTag("edli", "Formats[gate].id", F_ListText_Numbered(ids, kF_ListText_LineEnd_CRLF), true);

    StartEngine({.window = true, .keyboard = true, .permData = numbers});
    gDisplay.Init(640, 480, 16, false);
    // The sprite engine must be running before the font plates are loaded, and the font must exist
    // before G_Text_Init and G_Message_Init run.
    U_Sprite_Init(kU_Display_Buffer_Front, kU_Display_Buffer_Background);
    LoadFont();
    G_Text_Init();
    G_Message_Init();
    fStarted = true;
}

void TextWorld::Stop()
{
    // The flag makes a second Stop, or a Stop without a Start, do nothing. Shutdown runs roughly
    // in the reverse of the start order.
    if (!fStarted)
        return;
    fStarted = false;
    U_Sprite_ShutDown();
    G_Message_ShutDown();
    G_Text_ShutDown();
    gDisplay.ShutDown();
    StopEngine();
}

uint16_t TextWorld::FrontPixel(int32_t inX, int32_t inY) const
{
    uint8_t* base;
    int32_t rowBytes;
    gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front)->GetPixelInfo(&base, &rowBytes);
    // The buffer is read as 16-bit pixels, and rowBytes is added to move down one row.
    return reinterpret_cast<const uint16_t*>(base + inY * rowBytes)[inX];
}

std::vector<uint16_t> TextWorld::FrontPixels(const U_Rect& inRect) const
{
    std::vector<uint16_t> pixels;
    // Top and left are inclusive and bottom and right are exclusive, so a band 7 rows high and 200
    // wide yields 1400 values in row order.
    for (int32_t y = inRect.top; y < inRect.bottom; ++y)
        for (int32_t x = inRect.left; x < inRect.right; ++x)
            pixels.push_back(FrontPixel(x, y));
    return pixels;
}

void TextWorld::PaintFront(uint16_t inPixel)
{
    // The 5-bit red, green and blue fields are each moved to the top of a 16-bit channel. For
    // 0x0C63 each field is 3, so each channel becomes 3 << 11 = 6144.
    const U_Utils_Color_RGB colour = {static_cast<uint16_t>((inPixel >> 10 & 31) << 11),
                                      static_cast<uint16_t>((inPixel >> 5 & 31) << 11),
                                      static_cast<uint16_t>((inPixel & 31) << 11)};
    gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front)->Paint(colour);
    // The background buffer is painted the same colour as the front, so both start out identical.
    gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Background)->Paint(colour);
}
