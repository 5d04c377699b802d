// The sprite engine as the game uses it: groups loaded from plates, frame look-ups, draw
// requests into the display's buffers, and the render layers.
#include "G_Res.h"
#include "SpriteTestSupport.h"
#include "TestEngine.h"
#include "TestScreen.h"
#include "U_Display.h"
#include "U_Pak.h"
#include "U_Sprite.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {
// The three plates of a group drawn as text: each character stands for an 8-bit alpha value
// and, through the table, for a colour-plate pixel and an alpha-plate pixel.
struct PlatePixel {
    // Written at this character's place in the colour plate. A character missing from the table
    // gets 0x7FFF here and in alpha.
    uint16_t colour;
    // Written at the same place in the 16-bit alpha plate. The tables give content characters
    // AlphaOf levels here.
    uint16_t alpha;
};
// Owns the three buffers of one group. LoadFromPlates passes them on as plain pointers, so a
// Plates value must stay alive across that call.
struct Plates {
    std::unique_ptr<U_PixelBuffer> alpha8, colour16, alpha16;
};
// The width is taken from the first row and the height from the row count, so every row must be at
// least as long as the first.
Plates MakePlates(const std::vector<std::string>& inRows, const std::map<char, PlatePixel>& inPixels)
{
    const int width = static_cast<int>(inRows[0].size()), height = static_cast<int>(inRows.size());
    // The 8-bit plate holds the characters themselves, for the plate scan. The two 16-bit plates
    // hold the colour and alpha pixels.
    Plates plates{std::make_unique<U_PixelBuffer>(width, height, 8), std::make_unique<U_PixelBuffer>(width, height, 16),
                  std::make_unique<U_PixelBuffer>(width, height, 16)};
    // Returns a buffer's first pixel byte and fills in its row stride. Every write below steps
    // rows by that stride, so padded rows are handled.
    auto base = [](U_PixelBuffer& inBuffer, int32_t& outRowBytes) {
        uint8_t* pixels = nullptr;
        inBuffer.GetPixelInfo(&pixels, &outRowBytes);
        return pixels;
    };
    int32_t rowBytes8, rowBytesColour, rowBytesAlpha;
    uint8_t* alpha8 = base(*plates.alpha8, rowBytes8);
    uint8_t* colour = base(*plates.colour16, rowBytesColour);
    uint8_t* alpha = base(*plates.alpha16, rowBytesAlpha);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const char c = inRows[y][x];
            const auto found = inPixels.find(c);
            // Characters absent from the table, such as '.', 'S' and 'M' with kTwoFramePixels,
            // become white in both 16-bit plates.
            const PlatePixel pixel = found != inPixels.end() ? found->second : PlatePixel{0x7FFF, 0x7FFF};
            // The character's own code is the 8-bit value, so the scan sees the control row and
            // separators exactly as drawn in the text.
            alpha8[y * rowBytes8 + x] = static_cast<uint8_t>(c);
            reinterpret_cast<uint16_t*>(colour + y * rowBytesColour)[x] = pixel.colour;
            reinterpret_cast<uint16_t*>(alpha + y * rowBytesAlpha)[x] = pixel.alpha;
        }
    return plates;
}

// Passes on the loader's result. Malformed plates do not return false here; they end the process,
// as MalformedPlatesEndTheProgram shows.
bool LoadFromPlates(G_GameObject_ID inID, const Plates& inPlates)
{
    return U_Sprite_LoadFromPlates(inID, inPlates.alpha8.get(), inPlates.colour16.get(), inPlates.alpha16.get());
}

// The tables put this colour at 'b', the third cell of the control row, and loaded frames report
// it as their keyColour.
constexpr uint16_t kKey = 0x7C1F;
// Two frames: a 1x1 opaque green one and a 2x1 half-transparent one, an empty cell between.
const std::vector<std::string> kTwoFramePlate = {
    "aMb...........",
    ".S...S...S...S",
    ".S.X.S...S.YZS",
    ".S...S...S...S",
};
// X is opaque green with map level 0. Y and Z are half-transparent at 16, so frame 1 reads back
// pixels {0x001F, 0x7C00} and map {16, 16}.
const std::map<char, PlatePixel> kTwoFramePixels = {
    {'b', {kKey, 0x7FFF}}, {'X', {0x03E0, AlphaOf(0)}}, {'Y', {0x001F, AlphaOf(16)}}, {'Z', {0x7C00, AlphaOf(16)}}};

// Used both as the identifier of loaded groups and as the spriteID of the queued requests built by
// Request.
constexpr G_GameObject_ID kGroupID = G_GameObject_MakeID("tst1");

// Starts what the sprite engine needs, as start-up does: the log, the registry, the tag
// index with the permanent numbers that size the display, the display and the engine.
class SpriteEngineTest : public TestEngineFixture {
protected:
    // Order matters here. The engine with the permanent numbers starts first, then the 640x480
    // 16-bit display, then the sprite engine given the front and background buffers. fFront is
    // fetched only once the display exists.
    void SetUp() override
    {
        StartEngine({.window = true, .app = true, .permData = TestScreenNumbers()});
        gDisplay.Init(640, 480, 16, false);
        U_Sprite_Init(kU_Display_Buffer_Front, kU_Display_Buffer_Background);
        fFront = U_SpriteBlit_GetTarget(gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front));
        // A 1x1 white frame whose colour differs from kKey, so each request built from it writes
        // exactly one pixel.
        fFrame = MakeKeyedFrame(1, 1, {0x7FFF}, kKey);
    }
    // Undoes SetUp in reverse order: the frame, the sprite engine, the display, then the engine.
    void TearDown() override
    {
        fFrame.reset();
        U_Sprite_ShutDown();
        gDisplay.ShutDown();
        StopEngine();
    }

    // Reads one front-buffer pixel through the row stride. Coordinates are not checked, so callers
    // keep to 0-639 and 0-479.
    uint16_t Front(int32_t x, int32_t y) const
    {
        return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(fFront.base) +
                                                 y * fFront.rowBytes)[x];
    }

    // A queued request for the white 1x1 frame at (x, y).
    U_Sprite_Settings Request(int32_t x, int32_t y, int32_t inLayer = 7) const
    {
        // Starting from the defaults means flags, blend, scale and clip are whatever
        // kU_Sprite_DefaultSettings holds unless a test sets them.
        U_Sprite_Settings settings = kU_Sprite_DefaultSettings;
        settings.frameData = fFrame.get();
        settings.spriteID = kGroupID;
        settings.x = x;
        settings.y = y;
        // The default layer 7 lies in 6-15, which RenderGroupsDrawTheirLayers shows is drawn by
        // kU_Sprite_RenderGroup_2.
        settings.renderLayer = inLayer;
        return settings;
    }

    // Filled in SetUp. Front reads its base and rowBytes.
    U_SpriteBlit_Target fFront{};
    FramePtr fFrame;
};

// White over black at blend 16, once and twice.
constexpr uint16_t kOnce = 0x3DEF;
// The pixel left when the same translucent white request at 16 is drawn a second time over kOnce.
constexpr uint16_t kTwice = U_SpriteBlit_Blend(0x7FFF, kOnce, 16);
}  // namespace

// The plate has three cells with the middle one empty, so the group holds two frames, not three.
TEST_F(SpriteEngineTest, GroupsLoadFromTheirPlates)
{
    const Plates plates = MakePlates(kTwoFramePlate, kTwoFramePixels);
    ASSERT_TRUE(LoadFromPlates(kGroupID, plates));
    EXPECT_TRUE(U_Sprite_IsLoaded(kGroupID));
    EXPECT_EQ(U_Sprite_GetNumFramesInGroup(kGroupID), 2);

    struct Expected {
        int32_t width, height;
        std::vector<uint16_t> pixels, map;
    };
    // Frame 0 is X alone. Frame 1 is Y and Z trimmed to 2x1. Map values are read back as the plain
    // levels 0 and 16.
    const Expected expected[] = {{1, 1, {0x03E0}, {0}}, {2, 1, {0x001F, 0x7C00}, {16, 16}}};
    for (int32_t i = 0; i < 2; ++i) {
        U_SpriteBlit_FrameView view;
        ASSERT_TRUE(U_SpriteBlit_Frame_GetView(U_Sprite_GetPtrToSpriteFrame(kGroupID, i), view));
        EXPECT_EQ(view.width, expected[i].width);
        EXPECT_EQ(view.height, expected[i].height);
        EXPECT_EQ(view.keyColour, kKey);
        EXPECT_EQ(std::vector<uint16_t>(view.pixels, view.pixels + view.width), expected[i].pixels);
        ASSERT_NE(view.alphaMap, nullptr);
        EXPECT_EQ(std::vector<uint16_t>(view.alphaMap, view.alphaMap + view.width), expected[i].map);
    }

    // Out of range: logged, and frame 0 given.
    EXPECT_EQ(U_Sprite_GetPtrToSpriteFrame(kGroupID, 5), U_Sprite_GetPtrToSpriteFrame(kGroupID, 0));
    // -1 is out of range as well; only the message for 5 is looked for in the log.
    EXPECT_EQ(U_Sprite_GetPtrToSpriteFrame(kGroupID, -1), U_Sprite_GetPtrToSpriteFrame(kGroupID, 0));
    EXPECT_NE(Log().find("Required Frame (zero-based): 5,  Number of Frames in Group: 2"), std::string::npos);

    U_Utils_IntDimensions size;
    U_Sprite_GetDimensions(kGroupID, 1, &size, 1.0f);
    EXPECT_EQ(size.width, 2);
    // An identifier that is not loaded gives a zero width rather than a failure.
    U_Sprite_GetDimensions(kG_GameObject_ID_None, 0, &size, 1.0f);
    EXPECT_EQ(size.width, 0);

    // With false only the named group goes. The next test removes every group by passing
    // kG_GameObject_ID_None with true.
    U_Sprite_Unload(kGroupID, false);
    EXPECT_FALSE(U_Sprite_IsLoaded(kGroupID));
    EXPECT_EQ(U_Sprite_GetNumFramesInGroup(kGroupID), 0);
}

// Look-ups by identifier follow the group list through loads and unloads, with more groups
// than a small table holds and identifiers that differ in one character only.
TEST_F(SpriteEngineTest, GroupsAreFoundWhileGroupsComeAndGo)
{
    const Plates plates = MakePlates(kTwoFramePlate, kTwoFramePixels);
    std::vector<G_GameObject_ID> ids;
    // Forty identifiers, 'gra0' to 'grh4'. Neighbours differ in one character only.
    for (char a = 'a'; a <= 'h'; ++a)
        for (char b : {'0', '1', '2', '3', '4'}) {
            const char text[5] = {'g', 'r', a, b, 0};
            ids.push_back(G_GameObject_MakeID(text));
        }
    std::map<G_GameObject_ID, const uint8_t*> loaded;
    // Each identifier must give its recorded first frame if loaded and null if not, so a stale
    // table entry after an unload shows up as a mismatch.
    const auto check = [&](const char* inWhen) {
        for (G_GameObject_ID id : ids) {
            const auto found = loaded.find(id);
            EXPECT_EQ(U_Sprite_GetPtrToSpriteFrame(id, 0), found != loaded.end() ? found->second : nullptr)
                << inWhen << " " << id;
        }
    };
    for (size_t i = 0; i < ids.size(); ++i) {
        ASSERT_TRUE(LoadFromPlates(ids[i], plates));
        loaded[ids[i]] = U_Sprite_GetPtrToSpriteFrame(ids[i], 0);
        ASSERT_NE(loaded[ids[i]], nullptr);
        // Checks at i = 0, 7, 14, 21, 28 and 35, while the table is only partly filled.
        if (i % 7 == 0)
            check("loading");
    }
    check("loaded");
    // Unloads indices 0, 3, ..., 39: fourteen groups, leaving gaps spread through the table.
    for (size_t i = 0; i < ids.size(); i += 3) {
        U_Sprite_Unload(ids[i], false);
        loaded.erase(ids[i]);
    }
    check("some unloaded");
    // Group 0 is reloaded and its first-frame pointer recorded afresh, since it need not equal the
    // old one.
    ASSERT_TRUE(LoadFromPlates(ids[0], plates));
    loaded[ids[0]] = U_Sprite_GetPtrToSpriteFrame(ids[0], 0);
    check("one loaded again");
    U_Sprite_Unload(kG_GameObject_ID_None, true);
    loaded.clear();
    check("all unloaded");
}

TEST_F(SpriteEngineTest, ScaledSizesTruncate)
{
    const FramePtr frame = MakeKeyedFrame(30, 21, std::vector<uint16_t>(30 * 21, 1), 0);
    U_Utils_IntDimensions size;
    // 30x21 at 0.5 gives 15 by 10.5, and the height truncates to 10.
    U_Sprite_GetDimensionsForSpriteFrameData(frame.get(), &size, 0.5f);
    EXPECT_EQ(size.width, 15);
    EXPECT_EQ(size.height, 10);
}

TEST_F(SpriteEngineTest, MalformedPlatesEndTheProgram)
{
    struct Case {
        std::vector<std::string> rows;
        std::string logText;
    };
    // The content cell is 301 pixels wide, so the load fails the width check. The control row is
    // padded with '.' to the same 306 columns.
    std::string wide = ".S.", control = "aMb";
    wide.append(301, 'X').append(".S");
    control.append(wide.size() - 3, '.');
    const Case cases[] = {
        {{control, wide, std::string(wide.size(), '.')},
         "spriteWidth > 0 and spriteWidth <= kU_Sprite_MaxDimensions.width"},
        {{"aMb..", ".S.X.", "....."}, "plates are not equal size"},
    };
    for (const Case& c : cases) {
        // Each case ends the program with code 1, so it runs in a child process. The parent then
        // looks for the report in the log.
        EXPECT_EXIT(
            {
                Plates plates = MakePlates(c.rows, kTwoFramePixels);
                if (c.logText == "plates are not equal size")
                    plates.colour16->Resize(6, 3, 16);
                LoadFromPlates(kGroupID, plates);
                std::exit(0);
            },
            ::testing::ExitedWithCode(1), "");
        EXPECT_NE(Log().find(c.logText), std::string::npos) << c.logText;
    }
}

TEST_F(SpriteEngineTest, RenderGroupsDrawTheirLayers)
{
    // Layers 0, 7 and 3 fall in groups 0, 2 and 1. They are added out of layer order.
    U_Sprite_Settings early = Request(10, 10, 0), late = Request(20, 10, 7), middle = Request(30, 10, 3);
    for (U_Sprite_Settings* settings : {&early, &late, &middle}) {
        settings->flags = kU_Sprite_Flag_Translucent;
        settings->blendAmount = 16;
        U_Sprite_RenderLists_Add(settings);
    }
    EXPECT_EQ(Front(10, 10), 0x0000);  // queued, not drawn
    // Two passes over groups 0 and 2. The layer-0 request blends once and the layer-7 one twice,
    // showing which layers stay queued between draws.
    for (int pass = 0; pass < 2; ++pass) {
        U_Sprite_RenderLists_Draw(kU_Sprite_RenderGroup_0);
        U_Sprite_RenderLists_Draw(kU_Sprite_RenderGroup_2);
    }
    EXPECT_EQ(Front(10, 10), kOnce);   // layers 0-1 draw once per clearing
    EXPECT_EQ(Front(20, 10), kTwice);  // layers 6-15 each time
    EXPECT_EQ(Front(30, 10), 0x0000);  // group 1 was not drawn
    U_Sprite_RenderLists_Draw(kU_Sprite_RenderGroup_1);
    EXPECT_EQ(Front(30, 10), kOnce);
    // After Clear, drawing group 2 leaves the pixel at kTwice instead of blending a third time, so
    // the queue was emptied.
    U_Sprite_RenderLists_Clear();
    U_Sprite_RenderLists_Draw(kU_Sprite_RenderGroup_2);
    EXPECT_EQ(Front(20, 10), kTwice);
}

TEST_F(SpriteEngineTest, FullLayerGrowsAndDrawsEveryRequest)
{
    // One more request than the initial list holds, all on layer 9, so the list must grow while
    // requests are added.
    const int32_t count = kU_Sprite_RenderList_InitialCount + 1;
    for (int32_t i = 0; i < count; ++i) {
        // Up to 400 requests a row starting at row 1, so every request owns a distinct pixel that
        // can be checked afterwards.
        const U_Sprite_Settings settings = Request(i % 400, 1 + i / 400, 9);
        U_Sprite_RenderLists_Add(&settings);
    }
    U_Sprite_RenderLists_Draw(kU_Sprite_RenderGroup_2);
    for (int32_t i = 0; i < count; ++i)
        ASSERT_EQ(Front(i % 400, 1 + i / 400), 0x7FFF) << i;
    // The log gives the list's size in bytes before and after it grows; the test expects it to
    // double.
    const int32_t bytes = kU_Sprite_RenderList_InitialCount * static_cast<int32_t>(sizeof(U_Sprite_Settings));
    char note[128];
    std::snprintf(note, sizeof(note), "NOTE: Sprite Render List expanded from %d bytes to %d bytes.", bytes,
                  2 * bytes);
    EXPECT_NE(Log().find(note), std::string::npos);
}

TEST_F(SpriteEngineTest, RequestsThatDrawNothing)
{
    // Blend amounts of 32 and 77 leave the pixel black, whether the request is queued or drawn at
    // once.
    U_Sprite_Settings invisible = Request(5, 5);
    invisible.flags = kU_Sprite_Flag_Translucent;
    invisible.blendAmount = 32;
    invisible.drawNow = true;
    U_Sprite_RenderLists_Add(&invisible);
    U_Sprite_Draw(&invisible);
    invisible.blendAmount = 77;
    U_Sprite_Draw(&invisible);
    U_Sprite_Settings none = Request(5, 5);
    none.spriteID = kG_GameObject_ID_None;
    none.drawNow = true;
    // A request whose sprite identifier is kG_GameObject_ID_None draws nothing either.
    U_Sprite_Draw(&none);
    U_Sprite_RenderLists_Draw(kU_Sprite_RenderGroup_2);
    EXPECT_EQ(Front(5, 5), 0x0000);

    // Translucent wins over shadow.
    U_Sprite_Settings both = Request(6, 5);
    // With both flags set, the pixel ends at kOnce, a single translucent blend, not a darkened
    // black.
    both.flags = kU_Sprite_Flag_Translucent | kU_Sprite_Flag_Shadow;
    both.blendAmount = 16;
    both.drawNow = true;
    U_Sprite_Draw(&both);
    EXPECT_EQ(Front(6, 5), kOnce);
}

TEST_F(SpriteEngineTest, RequestsKeepToTheRealBufferAndTheirClip)
{
    // A 40x40 white frame, large enough to cross every buffer edge from the corner positions
    // below.
    const FramePtr big = MakeKeyedFrame(40, 40, std::vector<uint16_t>(1600, 0x7FFF), kKey);
    // A clip rectangle larger than the buffer, frames across every corner, unscaled and scaled,
    // in both buffers: the sanitizer build sees any write outside.
    for (int32_t flags : {0, kU_Sprite_Flag_AlternateBuffer, kU_Sprite_Flag_Shadow})
        for (float scale : {1.0f, 1.7f})
            for (int32_t x : {-30, 0, 639, 660})
                for (int32_t y : {-30, 0, 479, 500}) {
                    U_Sprite_Settings settings = Request(x, y);
                    settings.frameData = big.get();
                    settings.clipRect = U_Rect{-1000, -1000, 2000, 2000};
                    settings.flags = flags;
                    settings.scale = scale;
                    settings.blendAmount = 28;
                    settings.drawNow = true;
                    U_Sprite_Draw(&settings);
                }
    // The corner pixel: white from the plain requests, then darkened by the one unscaled and
    // the four scaled shadows that reach it.
    uint16_t corner = 0x7FFF;
    for (int i = 0; i < 5; ++i)
        corner = U_SpriteBlit_Darken(corner, 28);
    EXPECT_EQ(Front(639, 479), corner);

    // The default clip keeps a scaled frame to the game view; a wider clip does not.
    U_Sprite_Settings scaled = Request(420, 200);
    scaled.frameData = big.get();
    scaled.scale = 0.5f;
    scaled.drawNow = true;
    U_Sprite_Draw(&scaled);
    EXPECT_EQ(Front(415, 200), 0x7FFF);
    EXPECT_EQ(Front(416, 200), 0x0000);
    // U_Rect is top, left, bottom, right, so this clip covers the whole 640x480 buffer and lets
    // columns up to 429 through.
    scaled.clipRect = U_Rect{0, 0, 480, 640};
    U_Sprite_Draw(&scaled);
    EXPECT_EQ(Front(429, 200), 0x7FFF);
    EXPECT_EQ(Front(430, 200), 0x0000);
}

TEST_F(SpriteEngineTest, ColourStripsFillTheirRectangleWithinTheBuffer)
{
    U_Sprite_Settings strip = kU_Sprite_DefaultSettings;
    strip.spriteID = kU_Sprite_ID_ColorStrip;
    // The strip runs past the buffer's right and bottom edges. Only rows 470-479 and columns
    // 630-639 are filled, blended at 16 over black.
    strip.stripRect = U_Rect{470, 630, 500, 700};
    strip.stripColor = 0x7FFF;
    strip.blendAmount = 16;
    strip.clipRect = U_Rect{0, 0, 480, 640};
    strip.drawNow = true;
    U_Sprite_Draw(&strip);
    EXPECT_EQ(Front(639, 479), kOnce);
    EXPECT_EQ(Front(629, 479), 0x0000);
    // A strip outside its clip rectangle is dropped.
    strip.clipRect = kU_Sprite_PlayfieldRect;
    U_Sprite_Draw(&strip);
    EXPECT_EQ(Front(639, 479), kOnce);
}

TEST_F(SpriteEngineTest, GroupNotLoadedEndsTheProgram)
{
    U_Sprite_Settings settings = Request(10, 10);
    // A null frame on a draw-now request is reported as an unloaded group and ends the program
    // with code 1.
    settings.frameData = nullptr;
    settings.drawNow = true;
    EXPECT_EXIT(U_Sprite_Draw(&settings), ::testing::ExitedWithCode(1), "");
    EXPECT_NE(Log().find("A Sprite Group was not loaded."), std::string::npos);
}

namespace {
// Writes a GIF picture of the text plate: one palette entry per character, in the colour
// the table gives it (5-bit channels widened to 8 bits).
void WriteGifPlate(const std::string& inPath, const std::vector<std::string>& inRows,
                   const std::map<char, uint16_t>& inColours)
{
    const int width = static_cast<int>(inRows[0].size()), height = static_cast<int>(inRows.size());
    // Palette indices are given in order of first appearance, reading rows top to bottom. At most
    // 256 distinct characters fit the map.
    std::map<char, int> indexOf;
    GifColorType colours[256] = {};
    for (const std::string& row : inRows)
        for (char c : row)
            if (indexOf.emplace(c, static_cast<int>(indexOf.size())).second) {
                const auto found = inColours.find(c);
                const uint16_t pixel = found != inColours.end() ? found->second : 0x7FFF;
                // Copies the top bits of a 5-bit channel into the low bits: 31 becomes 255 and 16
                // becomes 132.
                auto widen = [](int inChannel) { return static_cast<GifByteType>((inChannel << 3) | (inChannel >> 2)); };
                // Red is taken from bits 10-14, green from 5-9 and blue from 0-4, the same layout
                // as the 16-bit pixels.
                colours[indexOf[c]] = {widen((pixel >> 10) & 31), widen((pixel >> 5) & 31), widen(pixel & 31)};
            }
    int error = 0;
    GifFileType* gif = EGifOpenFileName(inPath.c_str(), false, &error);
    ASSERT_NE(gif, nullptr);
    ColorMapObject* map = GifMakeMapObject(256, colours);
    // An 8-bit colour resolution and background index 0, with the palette as the global map.
    ASSERT_EQ(EGifPutScreenDesc(gif, width, height, 8, 0, map), GIF_OK);
    // One non-interlaced image covering the whole screen, with no local map, so pixels index the
    // global palette.
    ASSERT_EQ(EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr), GIF_OK);
    std::vector<GifPixelType> line(static_cast<size_t>(width));
    for (const std::string& row : inRows) {
        for (int x = 0; x < width; ++x)
            line[static_cast<size_t>(x)] = static_cast<GifPixelType>(indexOf[row[static_cast<size_t>(x)]]);
        ASSERT_EQ(EGifPutLine(gif, line.data(), width), GIF_OK);
    }
    EGifCloseFile(gif, &error);
    // The map is released only after the file has been closed.
    GifFreeMapObject(map);
}
}  // namespace

// The whole road from the two 'im08' tags: the alpha plate's distinct colours become distinct
// 8-bit values for the scan and alpha values at 16 bits; the colour plate gives the pixels.
TEST_F(SpriteEngineTest, GroupsLoadFromTheirImageTags)
{
    // The directory path, leading space included, is where both pictures are written before the
    // tag index is built.
    std::filesystem::create_directories(" Data/Local/im08");
    WriteGifPlate(" Data/Local/im08/Test Ship[tst1].gif", kTwoFramePlate,
                  {{'b', kKey}, {'X', 0x03E0}, {'Y', 0x001F}, {'Z', 0x7C00}});
    // The alpha picture gives 'a', 'M', 'b' and 'S' four different colours, and X, Y and Z their
    // alpha levels.
    WriteGifPlate(" Data/Local/im08/Test Ship Alpha[TST1].gif", kTwoFramePlate,
                  {{'a', 0x7FE0}, {'M', 0x03E0}, {'b', 0x7C1F}, {'S', 0x001F}, {'X', AlphaOf(0)},
                   {'Y', AlphaOf(16)}, {'Z', AlphaOf(16)}});
    // The index is built only after both pictures exist, so the load below can find the two tags.
    U_Pak_BuildTagIndex(false, false);
    ASSERT_TRUE(G_Res_Load(kG_Res_Type_Sprite, kGroupID, kG_Res_Useage_Level));
    EXPECT_TRUE(G_Res_IsLoaded(kG_Res_Type_Sprite, kGroupID));
    ASSERT_EQ(U_Sprite_GetNumFramesInGroup(kGroupID), 2);
    U_SpriteBlit_FrameView view;
    // Frame 1, the 2x1 one, is checked against Y and Z of the colour picture and level 16 of the
    // alpha picture.
    ASSERT_TRUE(U_SpriteBlit_Frame_GetView(U_Sprite_GetPtrToSpriteFrame(kGroupID, 1), view));
    EXPECT_EQ(view.keyColour, kKey);
    EXPECT_EQ(std::vector<uint16_t>(view.pixels, view.pixels + 2), (std::vector<uint16_t>{0x001F, 0x7C00}));
    ASSERT_NE(view.alphaMap, nullptr);
    EXPECT_EQ(std::vector<uint16_t>(view.alphaMap, view.alphaMap + 2), (std::vector<uint16_t>{16, 16}));

    // A group whose plates are missing is a failed resource, not a fatal report.
    EXPECT_FALSE(G_Res_Load(kG_Res_Type_Sprite, G_GameObject_MakeID("gone"), kG_Res_Useage_Level));
    EXPECT_NE(Log().find("RESOURCE FAILURE: Couldn't load a Sprite resource. Type:  1, ID:  'gone'."),
              std::string::npos);
}
