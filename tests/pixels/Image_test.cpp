// Image tags into buffers: pictures found as local files of the tag index, the depth warning,
// and the failures, which give no buffer (or end the program for U_Image).
#include "TestEngine.h"
#include "U_Image.h"
#include "U_Pak.h"
#include "U_Prefs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {
// Writes small TGA and GIF pictures, plus some broken files, into the engine's local data folder,
// names them with bracketed four-letter tags, and builds the tag index. The tests then load by tag
// through U_Image and U_Image_GetPixelBuffer. They check the 16-bit pixel words, the depth
// warning, and the log lines and message boxes each failure leaves. SetUp fixes gamma at 100 and
// resets the gamma table, and TearDown resets it again, so pixel values don't depend on earlier
// tests. U_Image's constructor exits the process when loading fails, so that case runs under
// EXPECT_EXIT.
std::string Le16(int inValue) { return std::string{static_cast<char>(inValue & 0xFF), static_cast<char>(inValue >> 8)}; }

// A top-down true-colour TGA of one row.
std::string TGARow(int inBits, const std::string& inPixels, int inWidth)
{
    // The 18-byte header sets type 2 at byte 2, the width at 12, a height of 1 at 14, the bits at
    // 16, and descriptor 0x20 for top row first.
    std::string bytes(18, '\0');
    bytes[2] = 2;
    bytes.replace(12, 2, Le16(inWidth));
    bytes.replace(14, 2, Le16(1));
    bytes[16] = static_cast<char>(inBits);
    bytes[17] = 0x20;
    return bytes + inPixels;
}

// A 2x1 GIF, index 0 black and index 1 white, as giflib writes it.
std::string TwoPixelGIF()
{
    const unsigned char bytes[] = {
        'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0,  // screen 2x1, 2-colour global map
        0, 0, 0, 255, 255, 255,                                // black, white
        ',', 0, 0, 0, 0, 2, 0, 1, 0, 0,                        // image 2x1 at 0,0
        2, 2, 0x44, 0x0A, 0, ';',                              // LZW: clear, 0, 1, end
    };
    return std::string(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

// Reads the 16-bit word at (x, y) straight from the buffer, stepping rows by rowBytes, with no
// byte swap.
uint16_t PixelAt(U_PixelBuffer& inBuffer, int inX, int inY)
{
    uint8_t* base = nullptr;
    int32_t rowBytes = 0;
    inBuffer.GetPixelInfo(&base, &rowBytes);
    return reinterpret_cast<uint16_t*>(base + inY * rowBytes)[inX];
}
}  // namespace

class ImageTest : public TestEngineFixture {
protected:
    void SetUp() override
    {
        // Message boxes are sent to a file here, so Boxes() can report which ones were shown.
        StartEngine({.boxes = &kTestBoxes_ToFile});
        U_Prefs_SetInt(kU_Prefs_Int_Gamma, 100);
        U_PixelBuffer_ResetGammaTable();
        Write("im16", "Logo[pucr].tga", TGARow(16, Le16(0x7C00) + Le16(0x001F) + Le16(0x03E0), 3));
        // A 24-bit file triggers the depth warning.
        Write("im16", "Deep[deep].tga", TGARow(24, std::string("\x00\x00\xFF", 3), 1));
        // The header promises three pixels, but only one follows.
        Write("im16", "Broken[brok].tga", TGARow(16, Le16(0x7C00), 3));
        Write("im08", "Plate[shp1].gif", TwoPixelGIF());
        // The GIF is cut short after 30 bytes.
        Write("im08", "Cut[cut1].gif", TwoPixelGIF().substr(0, 30));
        Write("im08", "Plate[shp2].im08", "BM and nothing else");
        // The index is built after the files are written, so every tag above can be found.
        U_Pak_BuildTagIndex(false, false);
    }

    void TearDown() override
    {
        U_PixelBuffer_ResetGammaTable();
        StopEngine();
    }

    void Write(const std::string& inType, const std::string& inName, const std::string& inBytes)
    {
        std::filesystem::create_directories(fFolder.DataPath("Local/" + inType));
        TestWriteFile(fFolder.DataPath("Local/" + inType + "/" + inName), inBytes);
    }
};

TEST_F(ImageTest, LoadsTrueColourPictures)
{
    U_Image logo(G_GameObject_MakeID("pucr"), kU_Image_Type_TGA);
    int width = 0, height = 0;
    logo.GetDimensions(&width, &height);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 1);
    EXPECT_EQ(logo.GetDepth(), 16);
    EXPECT_EQ(PixelAt(logo, 0, 0), 0x7C00);
    EXPECT_EQ(PixelAt(logo, 1, 0), 0x001F);
    EXPECT_EQ(PixelAt(logo, 2, 0), 0x03E0);
    // The log records each load through U_Image_LoadInBuffer.
    EXPECT_NE(Log().find("U_Image_LoadInBuffer 1919120752 1413955872\n"), std::string::npos) << Log();

    // A picture of another depth is imported at 16 bits, with a warning, by either loader.
    const std::string warning = "\nFILE WARNING: unsupported pixel depth (24) in file \"Deep[deep].tga\"\n";
    // The returned buffer belongs to the caller, so unique_ptr deletes it.
    std::unique_ptr<U_PixelBuffer> deepBuffer(
        U_Image_GetPixelBuffer(G_GameObject_MakeID("deep"), 16, kU_Image_Type_TGA));
    ASSERT_NE(deepBuffer, nullptr);
    EXPECT_EQ(PixelAt(*deepBuffer, 0, 0), 0x7C00);
    EXPECT_NE(Log().find(warning), std::string::npos) << Log();
    U_Image deep(G_GameObject_MakeID("deep"), kU_Image_Type_TGA);
    EXPECT_EQ(deep.GetDepth(), 16);
    EXPECT_EQ(PixelAt(deep, 0, 0), 0x7C00);
    // Searching past the first warning shows that U_Image logs its own warning as well.
    EXPECT_NE(Log().find(warning, Log().find(warning) + 1), std::string::npos) << Log();
}

TEST_F(ImageTest, PlatesAtEightAndSixteenBits)
{
    std::unique_ptr<U_PixelBuffer> plate8(U_Image_GetPixelBuffer(G_GameObject_MakeID("shp1"), 8, kU_Image_Type_GIF));
    ASSERT_NE(plate8, nullptr);
    uint8_t* base = nullptr;
    int32_t rowBytes = 0;
    plate8->GetPixelInfo(&base, &rowBytes);
    // Black and white get different indices at 8 bits.
    EXPECT_NE(base[0], base[1]);

    std::unique_ptr<U_PixelBuffer> plate16(U_Image_GetPixelBuffer(G_GameObject_MakeID("shp1"), 16, kU_Image_Type_GIF));
    ASSERT_NE(plate16, nullptr);
    EXPECT_EQ(PixelAt(*plate16, 0, 0), 0x0000);
    EXPECT_EQ(PixelAt(*plate16, 1, 0), 0x7FFF);
}

TEST_F(ImageTest, PicturesThatCannotBeReadGiveNoBuffer)
{
    // The cases cover a tag with no file, a cut GIF, a short TGA, bytes that are not a BMP, a
    // depth of 32 that fails to allocate, and an unknown type. Each gives null and logs its own
    // line.
    const struct {
        const char* id;
        U_Image_Type type;
        int depth;
        const char* logged;
    } cases[] = {
        {"miss", kU_Image_Type_GIF, 8, "\nFILE ERROR: couldn't get image data from Image tag 'miss'."},
        {"cut1", kU_Image_Type_GIF, 8, "couldn't draw an Image. Possibly wrong format for tag 'cut1'."},
        {"brok", kU_Image_Type_TGA, 16, "couldn't draw an Image. Possibly wrong format for tag 'brok'."},
        {"shp2", kU_Image_Type_BMP, 8, "couldn't get info on Image tag 'shp2'."},
        {"shp1", kU_Image_Type_GIF, 32, "\nMEMORY ERROR: couldn't allocate enough memory for a Pixel Buffer."},
        {"pucr", 0x4A504547, 16, "couldn't open a default Component for Image tag 'pucr'."},
    };
    for (const auto& c : cases) {
        // Copies the first four characters and a NUL terminator into the array passed to the
        // string-to-ID conversion.
        char id[5] = {c.id[0], c.id[1], c.id[2], c.id[3], 0};
        U_PixelBuffer* buffer = U_Image_GetPixelBuffer(G_GameObject_ConvertStringToID(id), c.depth, c.type);
        EXPECT_EQ(buffer, nullptr) << c.id;
        delete buffer;
        EXPECT_NE(Log().find(c.logged), std::string::npos) << c.id << Log();
    }
    EXPECT_EQ(Boxes(), "");  // only the buffer loader shows the importer box

    U_PixelBuffer buffer;
    EXPECT_FALSE(U_Image_LoadInBuffer(G_GameObject_MakeID("brok"), &buffer, kU_Image_Type_TGA));
    // A failed draw leaves the buffer's earlier contents untouched.
    EXPECT_EQ(PixelAt(buffer, 0, 0), 0x7FFF);  // left white, not half drawn
    EXPECT_FALSE(U_Image_LoadInBuffer(G_GameObject_MakeID("pucr"), &buffer, 0x4A504547));
    EXPECT_EQ(Boxes(), "Image problem\n");
}

TEST_F(ImageTest, AnImageThatCannotBeLoadedEndsTheProgram)
{
    // The constructor is run in a child process, which must exit with code 1 after showing the
    // file error box.
    EXPECT_EXIT(U_Image(G_GameObject_MakeID("miss"), kU_Image_Type_TGA), ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(Boxes(), "File Error\n");
    // The log names the failed call, its file and its line.
    EXPECT_NE(Log().find("Failed operation:  U_Image_LoadInBuffer(id, this, imageType)\nIn file:    U_Image\nAt line:  57"),
              std::string::npos)
        << Log();
}
