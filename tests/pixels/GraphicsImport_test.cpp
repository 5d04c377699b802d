// The picture readers over bytes: TGA, BMP and GIF pictures built here byte by byte (GIF
// through giflib's encoder), their pixels at 16 and 8 bits, and broken files refused.
#include "U_GraphicsImport.h"
#include "U_PixelBuffer.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace {
// Builds TGA, BMP and GIF files in memory and runs them through the graphics importer, checking
// each file's size, depth, pixels and palette, and the error code each broken file gives. PutLe16,
// PutLe32 and Bytes assemble little-endian fields. TGA and BMP turn a layout into header and pixel
// bytes, and GIF drives giflib's encoder into a string. Decode calls the importer in the order
// Open, SetData, GetImageDescription, SetGWorld, Draw and Close, then copies the drawn buffer into
// plain vectors, with the top row first. Every test then compares those vectors against expected
// pixel values or indices.
void PutLe16(std::string& inOut, int inValue)
{
    inOut += static_cast<char>(inValue & 0xFF);
    inOut += static_cast<char>((inValue >> 8) & 0xFF);
}
// Writes the low half and then the high half. 0x00012345 becomes 45 23 01 00. Negative values mask
// to two's complement, so -2 becomes FE FF FF FF and INT32_MIN becomes 00 00 00 80; the top-down
// and most-negative BMP heights depend on this.
void PutLe32(std::string& inOut, int64_t inValue)
{
    PutLe16(inOut, static_cast<int>(inValue & 0xFFFF));
    PutLe16(inOut, static_cast<int>((inValue >> 16) & 0xFFFF));
}
// Each value is cast to char, so only its low 8 bits reach the string.
std::string Bytes(std::initializer_list<int> inBytes)
{
    std::string bytes;
    for (int b : inBytes)
        bytes += static_cast<char>(b);
    return bytes;
}

// When the description fails, every field except error stays zero and both vectors stay empty.
struct Decoded {
    int16_t error = 0;
    int width = 0;
    int height = 0;
    int fileDepth = 0;
    int depth = 0;
    std::vector<int> pixels;  // top row first: 5-5-5 pixels, or indices at 8 bits
    std::vector<U_Utils_Color_RGB> colors;
};

// Reads the picture at the depth asked (0: its own depth) as the image import does.
Decoded Decode(U_Image_Type inType, const std::string& inBytes, int inDepth = 0)
{
    // Starts at its defaults, so an early return reports only the error.
    Decoded result;
    U_GraphicsImporter importer;
    EXPECT_EQ(U_GraphicsImport_Open(inType, &importer), kU_GraphicsImport_NoErr);
    EXPECT_EQ(U_GraphicsImport_SetData(&importer, reinterpret_cast<const uint8_t*>(inBytes.data()), inBytes.size()),
              kU_GraphicsImport_NoErr);
    U_GraphicsImport_Description description;
    // Header faults stop here, before any buffer is made, so broken-header cases never reach Draw.
    result.error = U_GraphicsImport_GetImageDescription(&importer, &description);
    if (result.error != kU_GraphicsImport_NoErr)
        return result;
    result.width = description.width;
    result.height = description.height;
    result.fileDepth = description.fileDepth;
    // A depth of 0 keeps the importer's own choice. The tests expect that to be 16 for true-colour
    // pictures and 8 for palette pictures.
    result.depth = inDepth != 0 ? inDepth : description.depth;
    // Sized from the description, so Draw fills exactly this many pixels.
    U_PixelBuffer buffer(result.width, result.height, result.depth);
    EXPECT_EQ(U_GraphicsImport_SetGWorld(&importer, &buffer), kU_GraphicsImport_NoErr);
    result.error = U_GraphicsImport_Draw(&importer);
    // Close runs whether or not Draw succeeded.
    U_GraphicsImport_Close(&importer);
    if (result.error != kU_GraphicsImport_NoErr)
        return result;
    uint8_t* base = nullptr;
    int32_t rowBytes = 0;
    // Rows are stepped by rowBytes rather than by width, because a row may carry extra bytes past
    // its last pixel.
    buffer.GetPixelInfo(&base, &rowBytes);
    for (int y = 0; y < result.height; ++y)
        for (int x = 0; x < result.width; ++x) {
            if (result.depth == 8) {
                result.pixels.push_back(base[y * rowBytes + x]);
            } else {
                const uint16_t word = reinterpret_cast<uint16_t*>(base + y * rowBytes)[x];
                // Red is stored as 7C 00 and reads as 0x007C on a little-endian host. Swapping the
                // bytes gives 0x7C00, which is kRed.
                result.pixels.push_back(((word >> 8) | (word << 8)) & 0xFFFF);  // stored big-endian
            }
        }
    if (result.depth == 8)
        result.colors.assign(buffer.GetWinBuffer()->colorTable, buffer.GetWinBuffer()->colorTable + 256);
    return result;
}

// 5-5-5 values: red fills bits 10-14, green bits 5-9 and blue bits 0-4, and white sets all 15. Bit
// 15 belongs to no channel.
constexpr int kRed = 0x7C00, kGreen = 0x03E0, kBlue = 0x001F, kWhite = 0x7FFF;

// ---- TGA
std::string TGA(int inType, int inBits, int inWidth, int inHeight, int inDescriptor, const std::string& inPixels,
                const std::string& inID = "")
{
    // The 18-byte header holds, in order: ID length, a colour-map type of 0, the image type, five
    // colour-map bytes, origin x and y, width, height, bits per pixel and the descriptor. The ID
    // and then the pixels follow.
    std::string bytes;
    // The ID length takes one byte, so an ID longer than 255 characters would wrap.
    bytes += static_cast<char>(inID.size());
    bytes += Bytes({0, inType});
    bytes += std::string(5, '\0');  // no colour map
    PutLe16(bytes, 0);
    PutLe16(bytes, 0);
    PutLe16(bytes, inWidth);
    PutLe16(bytes, inHeight);
    bytes += Bytes({inBits, inDescriptor});
    return bytes + inID + inPixels;
}
// 16-bit pixels are written low byte first.
std::string TGA16(int inPixel) { return Bytes({inPixel & 0xFF, inPixel >> 8}); }
// 24-bit pixels are stored blue, green, red.
std::string TGA24(int inR, int inG, int inB) { return Bytes({inB, inG, inR}); }
// Adds an alpha byte of 0x80 after blue, green and red; the expected results ignore it.
std::string TGA32(int inR, int inG, int inB) { return Bytes({inB, inG, inR, 0x80}); }

// The 2x2 picture red, green / blue, white, stored from the bottom row unless the top-left
// origin bit (0x20) is set.
const std::vector<int> kSquare = {kRed, kGreen, kBlue, kWhite};
}  // namespace

TEST(GraphicsImportTGATest, TrueColourPicturesInEveryDepthAndOrigin)
{
    // Red and blue carry the 0x8000 bit, yet the expected pixels are plain kRed and kBlue, so the
    // reader must drop that bit.
    const std::string red16 = TGA16(kRed | 0x8000), green16 = TGA16(kGreen), blue16 = TGA16(kBlue | 0x8000),
                      white16 = TGA16(kWhite);
    const std::string red24 = TGA24(255, 0, 0), green24 = TGA24(0, 255, 0), blue24 = TGA24(0, 0, 255),
                      white24 = TGA24(255, 255, 255);
    // The stray 7s in the 32-bit colours must come out as 0 in their 5-bit channel for the pixels
    // to match kSquare.
    const std::string red32 = TGA32(255, 7, 0), green32 = TGA32(0, 255, 7), blue32 = TGA32(7, 0, 255),
                      white32 = TGA32(255, 255, 255);
    // Descriptor 0 stores the bottom row first (blue, white, then red, green), and 0x20 stores the
    // top row first. 0x30 also sets 0x10, which reverses each row (green, red / white, blue). In
    // run-length cases, a packet byte with the top bit clear is followed by n+1 raw pixels, so
    // 0x03 gives four. In the 24-bit case, 0x00 gives one raw pixel, 0x01 gives two raw pixels
    // that cross from the top row into the next, and 0x80 repeats white once.
    const struct {
        const char* name;
        std::string bytes;
        int fileDepth;
    } cases[] = {
        {"16 bottom-up", TGA(2, 16, 2, 2, 0, blue16 + white16 + red16 + green16), 16},
        {"16 top-down", TGA(2, 16, 2, 2, 0x20, red16 + green16 + blue16 + white16), 16},
        {"15 right-to-left", TGA(2, 15, 2, 2, 0x30, green16 + red16 + white16 + blue16), 15},
        {"24 bottom-up with an ID", TGA(2, 24, 2, 2, 0, blue24 + white24 + red24 + green24, "id!"), 24},
        {"32 top-down", TGA(2, 32, 2, 2, 0x20, red32 + green32 + blue32 + white32), 32},
        {"16 run-length, raw packets", TGA(10, 16, 2, 2, 0, Bytes({0x03}) + blue16 + white16 + red16 + green16), 16},
        {"24 run-length across rows",
         TGA(10, 24, 2, 2, 0x20, Bytes({0x00}) + red24 + Bytes({0x01}) + green24 + blue24 + Bytes({0x80}) + white24),
         24},
    };
    // Every case must decode to the same 2x2 square at 16 bits, whatever the file depth. Only
    // fileDepth keeps the depth stored in the file.
    for (const auto& c : cases) {
        const Decoded d = Decode(kU_Image_Type_TGA, c.bytes);
        ASSERT_EQ(d.error, kU_GraphicsImport_NoErr) << c.name;
        EXPECT_EQ(d.width, 2) << c.name;
        EXPECT_EQ(d.height, 2) << c.name;
        EXPECT_EQ(d.fileDepth, c.fileDepth) << c.name;
        EXPECT_EQ(d.depth, 16) << c.name;
        EXPECT_EQ(d.pixels, kSquare) << c.name;
    }

    // One run packet fills a whole row.
    const Decoded run = Decode(kU_Image_Type_TGA, TGA(10, 16, 3, 1, 0, Bytes({0x82}) + TGA16(kBlue)));
    // 0x82 has its top bit set, so the one pixel after it repeats 2+1 = 3 times and fills the
    // 3-wide row.
    EXPECT_EQ(run.pixels, (std::vector<int>{kBlue, kBlue, kBlue}));
}

TEST(GraphicsImportTGATest, AtEightBitsEachDistinctColourGetsOneIndex)
{
    // Red appears twice, once with the 0x8000 bit, and both become index 0. Indices follow first
    // appearance: red 0, blue 1, white 2.
    const std::string bytes =
        TGA(2, 16, 4, 1, 0x20, TGA16(kRed) + TGA16(kBlue) + TGA16(kRed | 0x8000) + TGA16(kWhite));
    const Decoded d = Decode(kU_Image_Type_TGA, bytes, 8);
    ASSERT_EQ(d.error, kU_GraphicsImport_NoErr);
    EXPECT_EQ(d.pixels, (std::vector<int>{0, 1, 0, 2}));
    // Blue's 5-bit 31 widens to 0xF8 (31 << 3), and ×257 repeats that byte into 16 bits as 0xF8F8.
    EXPECT_EQ(d.colors[1].blue, 0xF8 * 257);
    EXPECT_EQ(d.colors[1].red, 0);

    // The values 0 to 256 are 257 distinct 5-5-5 colours, one more than a 256-entry table holds.
    std::string many;
    for (int i = 0; i < 257; ++i)
        many += TGA16(i);
    EXPECT_EQ(Decode(kU_Image_Type_TGA, TGA(2, 16, 257, 1, 0, many), 8).error, kU_GraphicsImport_Err_TooManyColors);
}

TEST(GraphicsImportTGATest, BrokenFilesAreRefused)
{
    const std::string pixels = TGA16(kRed) + TGA16(kRed) + TGA16(kRed) + TGA16(kRed);
    // Byte 1 marks a colour map as present, bytes 5-6 give it 0xFFFF entries, and byte 7 makes
    // each entry 16 bits. That is about 128 KB of map in a 20-byte file.
    std::string hugeMap = TGA(2, 16, 1, 1, 0, TGA16(kRed));
    hugeMap[1] = 1;       // colour map present...
    hugeMap[5] = '\xFF';  // ...of 0xFFFF entries
    hugeMap[6] = '\xFF';
    hugeMap[7] = 16;
    std::string idPastTheEnd = TGA(2, 16, 1, 1, 0, "");
    // The ID length becomes 0xC8, or 200 bytes, but only two pixel bytes follow the header.
    idPastTheEnd[0] = '\xC8';
    // The short header has 17 of its 18 bytes. Width 9000 fails on its own, while 8000 by 8000
    // fails on its total area. "Pixels missing" gives 7 of the 8 bytes. 0x81 repeats one pixel
    // twice, then 0x01 promises two raw pixels but only one follows. 0x83 needs a 3-byte pixel but
    // has 2. A single 0xFF packet covers 128 pixels of the 16 million asked for.
    const struct {
        const char* name;
        std::string bytes;
        int16_t error;
    } cases[] = {
        {"empty", "", kU_GraphicsImport_Err_BadHeader},
        {"short header", TGA(2, 16, 2, 2, 0, "").substr(0, 17), kU_GraphicsImport_Err_BadHeader},
        {"colour-mapped", TGA(1, 16, 2, 2, 0, pixels), kU_GraphicsImport_Err_BadHeader},
        {"8 bits", TGA(2, 8, 2, 2, 0, pixels), kU_GraphicsImport_Err_BadHeader},
        {"no width", TGA(2, 16, 0, 2, 0, pixels), kU_GraphicsImport_Err_BadHeader},
        {"map past the end", hugeMap, kU_GraphicsImport_Err_BadHeader},
        {"ID past the end", idPastTheEnd, kU_GraphicsImport_Err_BadHeader},
        {"too wide for a surface", TGA(2, 16, 9000, 1, 0, pixels), kU_GraphicsImport_Err_TooLarge},
        {"too many pixels", TGA(2, 16, 8000, 8000, 0, pixels), kU_GraphicsImport_Err_TooLarge},
        {"pixels missing", TGA(2, 16, 2, 2, 0, pixels.substr(0, 7)), kU_GraphicsImport_Err_BadData},
        {"run-length ends early", TGA(10, 16, 2, 2, 0, Bytes({0x81}) + TGA16(kRed) + Bytes({0x01}) + TGA16(kRed)),
         kU_GraphicsImport_Err_BadData},
        {"run-length packet cut", TGA(10, 24, 2, 2, 0, Bytes({0x83, 1, 2})), kU_GraphicsImport_Err_BadData},
        {"run-length cannot cover the size", TGA(10, 16, 4000, 4000, 0, Bytes({0xFF}) + TGA16(kRed)),
         kU_GraphicsImport_Err_BadData},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decode(kU_Image_Type_TGA, c.bytes).error, c.error) << c.name;
}

// ---- BMP
namespace {
// A headerSize of 12 selects the short core header, with 16-bit sizes and 3-byte palette entries.
// Any other size writes the longer header, padded or cut to headerSize. Masks follow the header
// and are meant for compression 3. Rows must already be padded to 4 bytes.
struct BMPLayout {
    int headerSize = 40;
    int width = 0;
    int height = 0;
    int bits = 8;
    int compression = 0;
    int colorsUsed = 0;
    std::vector<std::array<int, 3>> palette;  // red, green, blue
    std::vector<uint32_t> masks;              // bit fields, red, green, blue
    std::string rows;                         // already padded
};

// The 14-byte file header holds "BM", the total size, a zero reserved field, and the pixel offset,
// which is 14 + info.size(), so the rows start right after the palette.
std::string BMP(const BMPLayout& inLayout)
{
    std::string info;
    PutLe32(info, inLayout.headerSize);
    if (inLayout.headerSize == 12) {
        PutLe16(info, inLayout.width);
        PutLe16(info, inLayout.height);
        PutLe16(info, 1);
        PutLe16(info, inLayout.bits);
    } else {
        PutLe32(info, inLayout.width);
        PutLe32(info, inLayout.height);
        PutLe16(info, 1);
        PutLe16(info, inLayout.bits);
        PutLe32(info, inLayout.compression);
        PutLe32(info, static_cast<int64_t>(inLayout.rows.size()));
        PutLe32(info, 2835);
        PutLe32(info, 2835);
        PutLe32(info, inLayout.colorsUsed);
        PutLe32(info, 0);
        // The long fields fill 40 bytes. A headerSize of 20 cuts them off halfway, and a larger
        // size pads with zeros.
        info.resize(static_cast<size_t>(inLayout.headerSize), '\0');
    }
    for (uint32_t mask : inLayout.masks)
        PutLe32(info, mask);
    for (const auto& color : inLayout.palette) {
        // Palette entries are stored blue, green, red. Only the long header adds a fourth zero
        // byte.
        info += Bytes({color[2], color[1], color[0]});
        if (inLayout.headerSize != 12)
            info += '\0';
    }
    std::string file = "BM";
    PutLe32(file, static_cast<int64_t>(14 + info.size() + inLayout.rows.size()));
    PutLe32(file, 0);
    PutLe32(file, static_cast<int64_t>(14 + info.size()));
    return file + info + inLayout.rows;
}
}  // namespace

TEST(GraphicsImportBMPTest, PalettePictures)
{
    // Palette entry 3 repeats entry 1: at 8 bits both come out as index 1.
    BMPLayout eight;
    eight.width = 3;
    eight.height = 2;
    eight.colorsUsed = 4;
    eight.palette = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}, {255, 0, 0}};
    // The bottom row (3, 0, 1) comes first. Entry 3 merges into index 1, so it reads 1, 0, 1,
    // under a top row of 0, 1, 2. Each 0xEE is padding and is never read as a pixel.
    eight.rows = Bytes({3, 0, 1, 0xEE, 0, 1, 2, 0xEE});  // bottom row first, padded to 4 bytes
    Decoded d = Decode(kU_Image_Type_BMP, BMP(eight));
    ASSERT_EQ(d.error, kU_GraphicsImport_NoErr);
    EXPECT_EQ(d.depth, 8);
    EXPECT_EQ(d.pixels, (std::vector<int>{0, 1, 2, 1, 0, 1}));
    // A 255 channel widens to 0xFFFF.
    EXPECT_EQ(d.colors[2].blue, 0xFFFF);
    d = Decode(kU_Image_Type_BMP, BMP(eight), 16);
    // At 16 bits, black gives 0, and entries 1 and 3 both give kRed.
    EXPECT_EQ(d.pixels, (std::vector<int>{0, kRed, kBlue, kRed, 0, kRed}));

    BMPLayout one;
    one.width = 9;
    one.height = 1;
    one.bits = 1;
    one.palette = {{0, 0, 0}, {255, 255, 255}};
    // 0xB2 is 10110010 and 0x80 is 10000000. Bits are read from the high end, so nine pixels give
    // 1,0,1,1,0,0,1,0,1.
    one.rows = Bytes({0xB2, 0x80, 0, 0});
    EXPECT_EQ(Decode(kU_Image_Type_BMP, BMP(one)).pixels, (std::vector<int>{1, 0, 1, 1, 0, 0, 1, 0, 1}));

    BMPLayout four;
    four.width = 3;
    // The negative height marks a top-down file. Nibbles are read high first, so 0x12 0x30 gives
    // indices 1, 2, 3. Their palette colours differ slightly, so no indices merge.
    four.height = -1;
    four.bits = 4;
    four.colorsUsed = 4;
    four.palette = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
    four.rows = Bytes({0x12, 0x30, 0, 0});
    EXPECT_EQ(Decode(kU_Image_Type_BMP, BMP(four)).pixels, (std::vector<int>{1, 2, 3}));

    BMPLayout core;
    // The core header has no colorsUsed field, so all 256 three-byte entries are written. Index 0
    // is white and index 9 is green.
    core.headerSize = 12;
    core.width = 2;
    core.height = 1;
    core.palette.assign(256, {0, 255, 0});
    core.palette[0] = {255, 255, 255};
    core.rows = Bytes({0, 9, 0, 0});
    EXPECT_EQ(Decode(kU_Image_Type_BMP, BMP(core), 16).pixels, (std::vector<int>{kWhite, kGreen}));
}

TEST(GraphicsImportBMPTest, TrueColourPictures)
{
    BMPLayout bgr;
    bgr.width = 2;
    bgr.height = 2;
    bgr.bits = 24;
    // Each row holds two 3-byte BGR pixels padded to 8 bytes. The bottom row is blue, white and
    // the top row is red, green, which read top first gives kSquare.
    bgr.rows = Bytes({255, 0, 0, 255, 255, 255, 0, 0}) + Bytes({0, 0, 255, 0, 255, 0, 0, 0});
    Decoded d = Decode(kU_Image_Type_BMP, BMP(bgr));
    ASSERT_EQ(d.error, kU_GraphicsImport_NoErr);
    EXPECT_EQ(d.depth, 16);
    EXPECT_EQ(d.pixels, kSquare);

    BMPLayout topDown;
    topDown.width = 2;
    topDown.height = -2;
    topDown.bits = 32;
    // Four bytes per pixel (B, G, R, unused), top row first: red, green, then blue, white.
    topDown.rows = Bytes({0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0});
    EXPECT_EQ(Decode(kU_Image_Type_BMP, BMP(topDown)).pixels, kSquare);

    BMPLayout fields565;
    fields565.width = 2;
    fields565.height = 1;
    fields565.bits = 16;
    fields565.compression = 3;
    // The 5-6-5 masks give 0x07E0 a 6-bit green of 63, which becomes kGreen's 5-bit 31. 0xF81F
    // gives red 31 and blue 31.
    fields565.masks = {0xF800, 0x07E0, 0x001F};
    fields565.rows = Bytes({0xE0, 0x07, 0x1F, 0xF8});  // green 63; red 31 and blue 31
    EXPECT_EQ(Decode(kU_Image_Type_BMP, BMP(fields565)).pixels, (std::vector<int>{kGreen, kRed | kBlue}));

    BMPLayout plain16;
    plain16.width = 1;
    plain16.height = 1;
    plain16.bits = 16;
    plain16.rows = Bytes({0x1F, 0x80, 0, 0});  // 5-5-5, top bit ignored
    EXPECT_EQ(Decode(kU_Image_Type_BMP, BMP(plain16)).pixels, (std::vector<int>{kBlue}));
}

TEST(GraphicsImportBMPTest, BrokenFilesAreRefused)
{
    BMPLayout good;
    good.width = 2;
    good.height = 2;
    good.bits = 24;
    good.rows = std::string(16, '\0');
    const std::string valid = BMP(good);
    ASSERT_EQ(Decode(kU_Image_Type_BMP, valid).error, kU_GraphicsImport_NoErr);

    // Copies the valid layout and applies one change, so each broken file differs from a file that
    // decodes in one field only.
    auto with = [&](void (*inChange)(BMPLayout&)) {
        BMPLayout layout = good;
        inChange(layout);
        return BMP(layout);
    };
    std::string offsetPastEnd = valid;
    // Bytes 10-11 are the low half of the pixel offset. Setting them to 0xFFFF points far past the
    // file's end.
    offsetPastEnd[10] = '\xFF';
    offsetPastEnd[11] = '\xFF';
    // A 30-byte cut falls inside the 54 bytes of header. Setting 8 bits with no rows leaves no
    // bytes for the palette. A height of INT32_MIN reports TooLarge rather than BadHeader. A
    // height of 30000 needs far more rows than the 16 bytes given.
    const struct {
        const char* name;
        std::string bytes;
        int16_t error;
    } cases[] = {
        {"not BM", "XY" + valid.substr(2), kU_GraphicsImport_Err_BadHeader},
        {"header cut", valid.substr(0, 30), kU_GraphicsImport_Err_BadHeader},
        {"unknown header size", with([](BMPLayout& s) { s.headerSize = 20; }), kU_GraphicsImport_Err_BadHeader},
        {"2 bits", with([](BMPLayout& s) { s.bits = 2; }), kU_GraphicsImport_Err_BadHeader},
        {"run-length", with([](BMPLayout& s) { s.compression = 1; }), kU_GraphicsImport_Err_BadHeader},
        {"bit fields on 24 bits", with([](BMPLayout& s) { s.compression = 3; }), kU_GraphicsImport_Err_BadHeader},
        {"palette past the end", with([](BMPLayout& s) { s.bits = 8; s.rows.clear(); }),
         kU_GraphicsImport_Err_BadHeader},
        {"too many colours", with([](BMPLayout& s) { s.bits = 8; s.colorsUsed = 257; }),
         kU_GraphicsImport_Err_BadHeader},
        {"pixel offset past the end", offsetPastEnd, kU_GraphicsImport_Err_BadHeader},
        {"no width", with([](BMPLayout& s) { s.width = 0; }), kU_GraphicsImport_Err_BadHeader},
        {"most negative height", with([](BMPLayout& s) { s.height = INT32_MIN; }), kU_GraphicsImport_Err_TooLarge},
        {"rows missing", valid.substr(0, valid.size() - 1), kU_GraphicsImport_Err_BadData},
        {"rows missing for a tall picture", with([](BMPLayout& s) { s.height = 30000; }),
         kU_GraphicsImport_Err_BadData},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decode(kU_Image_Type_BMP, c.bytes).error, c.error) << c.name;
}

// ---- GIF
namespace {
// giflib calls this for each output chunk and passes the string given to EGifOpen as UserData.
// Returning inLength tells it every byte was written.
int AppendToString(GifFileType* inGif, const GifByteType* inBytes, int inLength)
{
    static_cast<std::string*>(inGif->UserData)->append(reinterpret_cast<const char*>(inBytes), size_t(inLength));
    return inLength;
}

// Screen size and background index describe the logical screen. Left, top, width and height place
// the one image on it. Rows hold palette indices, top first, even when the file is interlaced.
struct GIFLayout {
    int screenWidth = 0;
    int screenHeight = 0;
    int background = 0;
    std::vector<std::array<int, 3>> palette;  // global, a power of two in size
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    std::vector<std::vector<int>> rows;  // top row first
};

std::string GIF(const GIFLayout& inLayout)
{
    std::string bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, AppendToString, &error);
    EXPECT_NE(gif, nullptr);
    std::vector<GifColorType> colors;
    for (const auto& c : inLayout.palette)
        colors.push_back(GifColorType{GifByteType(c[0]), GifByteType(c[1]), GifByteType(c[2])});
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(colors.size()), colors.data());
    // The 8 is the colour resolution; the palette size comes from the map.
    EGifPutScreenDesc(gif, inLayout.screenWidth, inLayout.screenHeight, 8, inLayout.background, map);
    const char comment[] = "a comment before the image";
    // A comment extension before the image makes the reader skip an extension block.
    EGifPutComment(gif, comment);
    EGifPutImageDesc(gif, inLayout.left, inLayout.top, inLayout.width, inLayout.height, inLayout.interlaced, nullptr);
    std::vector<int> order;
    // Rows are written in interlace pass order. For a height of 10 that order is 0, 8, 4, 2, 6, 1,
    // 3, 5, 7, 9.
    if (inLayout.interlaced) {
        for (const auto& [start, step] : {std::pair{0, 8}, std::pair{4, 8}, std::pair{2, 4}, std::pair{1, 2}})
            for (int y = start; y < inLayout.height; y += step)
                order.push_back(y);
    } else {
        for (int y = 0; y < inLayout.height; ++y)
            order.push_back(y);
    }
    for (int y : order) {
        std::vector<GifPixelType> line(inLayout.rows[size_t(y)].begin(), inLayout.rows[size_t(y)].end());
        EGifPutLine(gif, line.data(), inLayout.width);
    }
    // Closing writes the rest of the encoded data and the trailer into bytes. The map is freed
    // only after the file is closed.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return bytes;
}

GIFLayout Plate()
{
    GIFLayout layout;
    layout.screenWidth = 3;
    layout.screenHeight = 2;
    // Entry 2 repeats entry 0.
    layout.palette = {{0, 0, 0}, {255, 0, 0}, {0, 0, 0}, {255, 255, 255}};
    layout.width = 3;
    layout.height = 2;
    layout.rows = {{0, 1, 2}, {3, 2, 1}};
    return layout;
}
}  // namespace

TEST(GraphicsImportGIFTest, EqualColoursGiveEqualIndices)
{
    const Decoded d = Decode(kU_Image_Type_GIF, GIF(Plate()));
    ASSERT_EQ(d.error, kU_GraphicsImport_NoErr);
    EXPECT_EQ(d.width, 3);
    EXPECT_EQ(d.height, 2);
    EXPECT_EQ(d.depth, 8);
    // Index 2 merges into 0, so rows {0,1,2},{3,2,1} become 0,1,0 and 3,0,1. Index 3 stays 3.
    EXPECT_EQ(d.pixels, (std::vector<int>{0, 1, 0, 3, 0, 1}));
    EXPECT_EQ(d.colors[3].red, 0xFFFF);
    EXPECT_EQ(d.colors[1].green, 0);

    const Decoded colour = Decode(kU_Image_Type_GIF, GIF(Plate()), 16);
    ASSERT_EQ(colour.error, kU_GraphicsImport_NoErr);
    EXPECT_EQ(colour.pixels, (std::vector<int>{0, kRed, 0, kWhite, 0, kRed}));
}

TEST(GraphicsImportGIFTest, InterlacedRowsAndUncoveredBackground)
{
    GIFLayout interlaced;
    interlaced.screenWidth = 1;
    interlaced.screenHeight = 10;
    // Each row y holds index y and every entry is a distinct shade, so the pixels read 0 to 9 only
    // if the interlaced rows are put back in order.
    for (int i = 0; i < 16; ++i)
        interlaced.palette.push_back({i * 16, 0, 0});
    interlaced.width = 1;
    interlaced.height = 10;
    interlaced.interlaced = true;
    for (int y = 0; y < 10; ++y)
        interlaced.rows.push_back({y});
    EXPECT_EQ(Decode(kU_Image_Type_GIF, GIF(interlaced)).pixels,
              (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // A 1x1 image in the middle of a 3x3 screen; the rest is the background colour. An image
    // reaching past the screen is cut.
    GIFLayout framed;
    framed.screenWidth = 3;
    framed.screenHeight = 3;
    framed.background = 2;
    framed.palette = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    framed.left = 1;
    framed.top = 1;
    framed.width = 3;
    framed.height = 3;
    framed.rows = {{1, 3, 3}, {3, 3, 3}, {3, 3, 3}};
    // The image starts at (1,1) on the 3x3 screen, so only its top-left 2x2 fits: red, blue /
    // blue, blue. The first row and first column keep background 2, which is green.
    EXPECT_EQ(Decode(kU_Image_Type_GIF, GIF(framed), 16).pixels,
              (std::vector<int>{kGreen, kGreen, kGreen, kGreen, kRed, kBlue, kGreen, kBlue, kBlue}));
}

TEST(GraphicsImportGIFTest, BrokenFilesAreRefused)
{
    const std::string valid = GIF(Plate());
    GIFLayout empty = Plate();
    empty.screenWidth = 0;
    std::string noMap = valid;
    // Byte 10 holds the screen flags. Clearing 0x80 leaves the 12 palette bytes in place, where
    // they are read as block data and fail.
    noMap[10] = static_cast<char>(noMap[10] & 0x7F);  // no global colour map flag, yet the bytes stay
    const struct {
        const char* name;
        std::string bytes;
        // 13 + 12 is the screen header plus a 4-colour map. Cutting there, or adding only the ';'
        // trailer, leaves no image, which is a data error rather than a header error.
        int16_t error;
    } cases[] = {
        {"empty", "", kU_GraphicsImport_Err_BadHeader},
        {"not a GIF", "XIF89a" + valid.substr(6), kU_GraphicsImport_Err_BadHeader},
        {"screen and colours only", valid.substr(0, 13 + 12), kU_GraphicsImport_Err_BadData},
        {"pixels cut", valid.substr(0, valid.size() - 6), kU_GraphicsImport_Err_BadData},
        {"no screen size", GIF(empty), kU_GraphicsImport_Err_BadHeader},
        {"no colour map", noMap, kU_GraphicsImport_Err_BadData},
        {"no image", valid.substr(0, 13 + 12) + ";", kU_GraphicsImport_Err_BadData},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Decode(kU_Image_Type_GIF, c.bytes).error, c.error) << c.name;
}

TEST(GraphicsImportTest, UnknownKindsHaveNoReader)
{
    U_GraphicsImporter importer;
    // A type code with no registered reader fails at Open, before any data is given.
    EXPECT_EQ(U_GraphicsImport_Open(0x4A504547 /* 'JPEG' */, &importer), kU_GraphicsImport_Err_NoImporter);
}
