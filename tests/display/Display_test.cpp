// The display: its rectangles and buffers from the permanent numbers, the three ways of
// copying onto the video page and when the page is presented, the black borders, the
// paused-game update, the video mode choice, the cursor and the fatal reports it takes part in.
#include "F_ListText.h"
#include "G_Res.h"
#include "Kit_Input.h"
#include "Kit_System.h"
#include "Kit_Video.h"
#include "TestEngine.h"
#include "U_Display.h"
#include "U_Error.h"
#include "U_Pak.h"
#include "U_Utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {
// The list text goes through U_Utils_String_Encrypt in place and keeps its length; every list file
// is written in this scrambled form.
std::string Scrambled(std::string inText)
{
    U_Utils_String_Encrypt(inText.data(), inText.size());
    return inText;
}

// Builds inCount values by asking inValue for each index in turn, then numbers them with
// F_ListText_Numbered under the label "entry", with CRLF line ends.
std::string Entries(int inCount, const std::string& (*inValue)(int))
{
    std::vector<std::string> values;
    for (int i = 0; i < inCount; ++i)
        values.push_back(inValue(i));
    return F_ListText_Numbered(values, kF_ListText_LineEnd_CRLF, "entry");
}

// Each value function ignores its index and returns a static string, so every entry of its list is
// alike and the returned reference stays valid after the call.
const std::string& IDValue(int)
{
    static const std::string id = "none";
    return id;
}
const std::string& RectValue(int)
{
    static const std::string rect = "0, 0, 0, 0";
    return rect;
}
const std::string& ColorValue(int)
{
    static const std::string color = "000000";
    return color;
}

// The sizes: game area, view, depth, score bar and border (the display's permanent numbers).
struct Sizes {
    // The defaults fill the page exactly: 640x480 game area, a 416-wide view and a 224-wide score
    // bar beside it, 416 + 224 = 640.
    int gameWidth = 640, gameHeight = 480, viewWidth = 416, viewHeight = 480, depth = 16;
    int scoreBarWidth = 224, scoreBarHeight = 480, border = 0;
};

// Returns a reference so callers can both read and write the pixel; the row starts inY * rowBytes
// bytes past the base, and the pixel is the inX-th 16-bit value in it, so the buffer must be 16
// bits deep.
uint16_t& Pixel(U_PixelBuffer* inBuffer, int inX, int inY)
{
    uint8_t* base = nullptr;
    int32_t rowBytes = 0;
    inBuffer->GetPixelInfo(&base, &rowBytes);
    return reinterpret_cast<uint16_t*>(base + inY * rowBytes)[inX];
}

// Every pixel of a buffer distinct (within 15 bits).
void FillPattern(U_PixelBuffer* inBuffer)
{
    // The value is (y * 640 + x) & 0x7FFF: pixel (1, 2) gets 1281, while (0, 52) gives 33280 &
    // 0x7FFF = 512, the same as (512, 0), so values repeat after 32768 pixels.
    int width = 0, height = 0;
    inBuffer->GetDimensions(&width, &height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            Pixel(inBuffer, x, y) = static_cast<uint16_t>((y * 640 + x) & 0x7FFF);
}

// 1280 bytes a row is 640 pixels of two bytes, which lets every caller index the page as y * 640 +
// x.
uint16_t* Page()
{
    int rowBytes = 0;
    uint16_t* page = Kit_Video_LockVideoPage(rowBytes);
    EXPECT_EQ(rowBytes, 1280);
    return page;
}

// Sets all 640x480 pixels of the video page, giving the baseline that unwritten pixels are
// compared against.
void FillPage(uint16_t inValue) { std::fill(Page(), Page() + 640 * 480, inValue); }

// A copy of the last presented frame, so a later present cannot change what was captured.
std::vector<uint16_t> Presented() { return std::vector<uint16_t>(Kit_Video_LastPresented(), Kit_Video_LastPresented() + 640 * 480); }
}  // namespace

// Each test starts an engine with a window whose message boxes are written to a file; Open then
// loads the permanent data and opens the display.
class DisplayTest : public TestEngineFixture {
protected:
    void SetUp() override { StartEngine({.boxes = &kTestBoxes_ToFile, .window = true}); }

    // Shuts down in the reverse of Open's order: display, resources, pak, engine. Tests that loop
    // over cases call TearDown and SetUp between them to open the next layout fresh.
    void TearDown() override
    {
        gDisplay.ShutDown();
        G_Res_ShutDown();
        U_Pak_ShutDown();
        StopEngine();
    }

    // Writes the permanent lists with these sizes, loads them and opens the display.
    void Open(const Sizes& inSizes, bool inFullScreen = true)
    {
        // Only these permanent numbers are given; all others are written as 0. Each is written
        // with ".75" added, e.g. 600 becomes "600.75", and the expected 184x200 buffer in the log
        // shows the fraction dropped.
        const std::map<int, int> numbers = {
            {kPerm_Float_FrontBufferWidth, inSizes.gameWidth},
            {kPerm_Float_FrontBufferHeight, inSizes.gameHeight},
            {kPerm_Float_PlayAreaWidth, inSizes.viewWidth},
            {kPerm_Float_PlayAreaHeight, inSizes.viewHeight},
            {kPerm_Float_BufferDepth, inSizes.depth},
            {kPerm_Float_ScoreBarWidth, inSizes.scoreBarWidth},
            {kPerm_Float_ScoreBarHeight, inSizes.scoreBarHeight},
            {kPerm_Float_BorderWidth, inSizes.border},
        };
        std::vector<std::string> floats;
        for (int i = 0; i < kG_Res_NumPermFloats; ++i) {
            const auto found = numbers.find(i);
            floats.push_back(std::to_string(found != numbers.end() ? found->second : 0) + ".75");
        }
        // The list files are all written before U_Pak_Init, G_Res_Init and G_Res_LoadPermData run,
        // and the display is initialised last, once the permanent numbers it uses are loaded.
        WriteList("stli", "Check[pali].txt", "x");
        WriteList("edli", "Sprites[gasp].id", Entries(kG_Res_NumPermSpriteIDs, IDValue));
        WriteList("edli", "Sounds[gaso].id", Entries(kG_Res_NumPermSoundIDs, IDValue));
        WriteList("reli", "Rects[inre].rect", Entries(kG_Res_NumPermRects, RectValue));
        WriteList("flli", "Numbers[gafl].flt", F_ListText_Numbered(floats, kF_ListText_LineEnd_CRLF, "n"));
        WriteList("coli", "Colors[gaco].co", Entries(kG_Res_NumPermColors, ColorValue));
        WriteList("edli", "Objects[gaob].id", Entries(kG_Res_NumPermObjectIDs, IDValue));
        U_Pak_Init();
        G_Res_Init();
        G_Res_LoadPermData();
        gDisplay.Init(static_cast<unsigned long>(inSizes.gameWidth), static_cast<unsigned long>(inSizes.gameHeight),
                      static_cast<unsigned long>(inSizes.depth), inFullScreen);
    }

    // Creates Local/<type> under the data folder if needed, then writes the scrambled text to
    // Local/<type>/<name>.
    void WriteList(const std::string& inType, const std::string& inName, const std::string& inText)
    {
        std::filesystem::create_directories(fFolder.DataPath("Local/" + inType));
        TestWriteFile(fFolder.DataPath("Local/" + inType + "/" + inName), Scrambled(inText));
    }
};

TEST_F(DisplayTest, RectanglesAndBuffersFollowThePermanentNumbers)
{
    Sizes sizes;
    sizes.gameWidth = 600;
    sizes.viewWidth = 400;
    sizes.viewHeight = 460;
    sizes.scoreBarWidth = 184;
    sizes.scoreBarHeight = 200;
    sizes.border = 4;
    Open(sizes);
    ASSERT_TRUE(gDisplay.IsInitialised());

    // Expected rectangles are {top, left, bottom, right}. The 600-wide game is centred on the 640
    // page: (640 - 600) / 2 = 20, right 620. The front score bar sits after the 400-wide view:
    // 400..584, 200 high. On screen it starts at 20 + 4 + 400 = 424 and at row 10, ending at 210.
    const struct {
        const char* name;
        void (U_Display::*get)(U_Rect*) const;
        U_Rect expected;
    } rects[] = {
        {"screen game", &U_Display::GetScreenGameRect, {0, 20, 480, 620}},
        {"front score bar", &U_Display::GetFrontScorebarRect, {0, 400, 200, 584}},
        {"screen score bar", &U_Display::GetScreenScorebarRect, {10, 424, 210, 608}},
        {"menubar", &U_Display::Menubar_GetRect, {0, 0, 0, 640}},
    };
    for (const auto& r : rects) {
        U_Rect rect{};
        (gDisplay.*r.get)(&rect);
        EXPECT_EQ(rect.top, r.expected.top) << r.name;
        EXPECT_EQ(rect.left, r.expected.left) << r.name;
        EXPECT_EQ(rect.bottom, r.expected.bottom) << r.name;
        EXPECT_EQ(rect.right, r.expected.right) << r.name;
    }
    // Converting to window coordinates shifts only the columns, by the game rectangle's left edge
    // of 20: 6 becomes 26 and 8 becomes 28, while the top stays 5.
    U_Rect moved{5, 6, 7, 8};
    gDisplay.ConvertFrontBufferRectToWindow(&moved);
    EXPECT_EQ(moved.top, 5);
    EXPECT_EQ(moved.left, 26);
    EXPECT_EQ(moved.right, 28);
    EXPECT_FALSE(gDisplay.Menubar_IsVisible());

    // The front and background buffers take the game size, 600x480; the score bar buffer takes its
    // own 184x200.
    const struct {
        U_Display_BufferID id;
        int width, height;
    } buffers[] = {{kU_Display_Buffer_Front, 600, 480},
                   {kU_Display_Buffer_Background, 600, 480},
                   {kU_Display_Buffer_ScoreBar, 184, 200}};
    for (const auto& b : buffers) {
        U_PixelBuffer* buffer = gDisplay.GetPermanentBufferPtr(b.id);
        ASSERT_NE(buffer, nullptr);
        int width = 0, height = 0;
        buffer->GetDimensions(&width, &height);
        EXPECT_EQ(width, b.width);
        EXPECT_EQ(height, b.height);
        EXPECT_EQ(buffer->GetDepth(), 16);
        EXPECT_EQ(Pixel(buffer, width - 1, height - 1), 0);  // painted black
    }
    // The window is created at 640x480 even though the game area is 600 wide.
    const std::string log = Log();
    EXPECT_NE(log.find("Manager Init:  Display"), std::string::npos);
    EXPECT_NE(log.find("    FakeWindow created (640x480)"), std::string::npos);
    EXPECT_NE(log.find("    Permanent Display Buffer 2 created (184x200x16)"), std::string::npos) << log;
    EXPECT_NE(log.find("\nVideo Format RGB Shift 10 5 0, RGB Bits 5 5 5"), std::string::npos);

    gDisplay.ShutDown();
    EXPECT_FALSE(gDisplay.IsInitialised());
    // A second ShutDown on a closed display must do nothing and must not fail.
    gDisplay.ShutDown();  // harmless
    EXPECT_NE(Log().find("Manager Termination:  Display"), std::string::npos);
}

TEST_F(DisplayTest, FrontBufferIsPresentedOnlyWhenItFillsThePage)
{
    // A 640-wide front buffer fills the page and is presented at column 0. A 608-wide one is
    // centred at (640 - 608) / 2 = 16, and the presented frame keeps 0x7FFF.
    const struct {
        int gameWidth;
        bool flips;
        int left;
    } cases[] = {{640, true, 0}, {608, false, 16}};
    for (const auto& c : cases) {
        Sizes sizes;
        sizes.gameWidth = c.gameWidth;
        Open(sizes);
        // The page is filled and flipped first, so the presented frame starts as 0x7FFF and any
        // change to it comes from the copy.
        FillPage(0x7FFF);
        Kit_Video_UpdateAndPageFlip();
        U_PixelBuffer* front = gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front);
        FillPattern(front);

        gDisplay.CopyFrontBufferToDisplay();
        for (int y : {0, 239, 479})
            for (int x : {0, 17, c.gameWidth - 1})
                ASSERT_EQ(Page()[y * 640 + c.left + x], Pixel(front, x, y)) << c.gameWidth;
        EXPECT_EQ(Presented()[100 * 640 + c.left + 5], c.flips ? Pixel(front, 5, 100) : 0x7FFF) << c.gameWidth;
        if (c.left > 0) {
            // The column just left of a centred game area must keep the fill, showing the copy
            // stays within its own columns.
            EXPECT_EQ(Page()[c.left - 1], 0x7FFF);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(DisplayTest, CopiesToThePageKeepRowNumbersAndPlaceByTheLeftEdge)
{
    Open(Sizes());
    U_PixelBuffer* front = gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front);
    FillPattern(front);
    FillPage(0x7FFF);
    Kit_Video_UpdateAndPageFlip();

    // Pixel by pixel: 7 columns; the destination's top is ignored.
    const U_Rect narrow{5, 3, 7, 10};
    const U_Rect narrowTo{300, 50, 302, 57};
    gDisplay.CopyBufferToWindow(front, &narrow, &narrowTo);
    for (int y = 4; y <= 7; ++y)
        for (int x = 49; x <= 57; ++x) {
            const bool inside = y >= 5 && y < 7 && x >= 50 && x < 57;
            EXPECT_EQ(Page()[y * 640 + x], inside ? Pixel(front, x - 47, y) : 0x7FFF) << x << "," << y;
        }

    // A full-height band of 16-pixel blocks, both left edges rounded down to even columns.
    const U_Rect band{0, 17, 480, 49};
    const U_Rect bandTo{0, 201, 480, 233};
    gDisplay.CopyBufferToWindow(front, &band, &bandTo);
    for (int y : {0, 300, 479}) {
        EXPECT_EQ(Page()[y * 640 + 199], 0x7FFF);
        EXPECT_EQ(Page()[y * 640 + 200], Pixel(front, 16, y));
        EXPECT_EQ(Page()[y * 640 + 231], Pixel(front, 47, y));
        EXPECT_EQ(Page()[y * 640 + 232], 0x7FFF);
    }
    // The presented frame still shows the fill from the flip before the copies.
    EXPECT_EQ(Presented()[300 * 640 + 200], 0x7FFF);  // neither copy presents
}

TEST_F(DisplayTest, CopiesNeverReachOutsideTheBufferOrThePage)
{
    Open(Sizes());
    U_PixelBuffer* small = gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_ScoreBar);  // 224 x 480
    U_PixelBuffer tiny(20, 10, 16);
    FillPattern(small);
    // Each case copies from the 224x480 score bar buffer and from a 20x10 buffer, with rectangles
    // past the right, the left, the top or every edge; passing means no case reads or writes out
    // of bounds.
    const struct {
        U_Rect source, destination;
    } cases[] = {
        {{0, 0, 480, 640}, {0, 0, 480, 640}},       // whole page from a narrower buffer
        {{0, 0, 480, 640}, {0, 600, 480, 1240}},    // whole page pushed off the right
        {{0, 0, 480, 640}, {0, -33, 480, 607}},     // and off the left
        {{0, 208, 480, 240}, {0, 630, 480, 662}},   // band past the buffer and the page
        {{0, -16, 480, 16}, {0, -8, 480, 24}},      // band from before column 0
        {{-5, -5, 700, 700}, {0, -20, 0, 0}},       // pixel copy beyond everything
        {{470, 200, 490, 230}, {0, 630, 0, 660}},
    };
    for (const auto& c : cases) {
        gDisplay.CopyBufferToWindow(small, &c.source, &c.destination);
        gDisplay.CopyBufferToWindow(&tiny, &c.source, &c.destination);
    }
    // The whole-page copy of a narrower buffer shows what the buffer has.
    gDisplay.CopyBufferToWindow(small, &cases[0].source, &cases[0].destination);
    // The copy that covers the whole page is presented, as the 640-wide front buffer was, so the
    // presented frame shows the last pixel of the 224-wide buffer at column 223.
    EXPECT_EQ(Presented()[479 * 640 + 223], Pixel(small, 223, 479));
}

TEST_F(DisplayTest, PausedGameUpdate)
{
    Sizes sizes;
    sizes.gameWidth = 600;
    sizes.viewWidth = 400;
    sizes.scoreBarWidth = 192;
    sizes.scoreBarHeight = 100;
    sizes.border = 3;
    Open(sizes);
    U_PixelBuffer* front = gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front);
    FillPattern(front);
    FillPage(0x7FFF);
    Kit_Video_UpdateAndPageFlip();

    // While suspended, the paused update and the borders change neither the page nor the presented
    // frame; both keep 0x7FFF.
    gDisplay.Suspend();
    gDisplay.UpdateDisplayWhenGamePaused();
    gDisplay.DrawBlackBorders();
    EXPECT_EQ(Page()[100 * 640 + 30], 0x7FFF);
    EXPECT_EQ(Presented()[100 * 640 + 30], 0x7FFF);
    EXPECT_EQ(Page()[100 * 640 + 20], 0x7FFF);

    gDisplay.Resume();
    gDisplay.UpdateDisplayWhenGamePaused();
    const std::vector<uint16_t> shown = Presented();
    // View: 400 columns at 20 + 3 = 23, rounded down to column 22 by the block copy; the score
    // bar (front columns 400..591, rows 0..99) copied pixel by pixel beside it at column 423.
    EXPECT_EQ(shown[100 * 640 + 30], Pixel(front, 8, 100));
    EXPECT_EQ(shown[50 * 640 + 423], Pixel(front, 400, 50));
    EXPECT_EQ(shown[150 * 640 + 423], 0x7FFF);
    // Borders of 3 pixels clear 4: columns 20-23 and, from 20 + 600 - 3 = 617 rounded down, 616-619.
    for (int x : {20, 23, 616, 619})
        EXPECT_EQ(shown[300 * 640 + x], 0) << x;
    for (int x : {19, 620})
        EXPECT_EQ(shown[300 * 640 + x], 0x7FFF) << x;
    // Just past the left border, page column 24 shows front column 24 - 22 = 2 from the block copy
    // that started at column 22.
    EXPECT_EQ(shown[300 * 640 + 24], Pixel(front, 2, 300));
}

// The in-play update copies the view and the score bar, as one copy when they lie side by
// side alike in the front buffer and on the page: the page must come out as the two copies
// one after the other make it, whatever the layout.
TEST_F(DisplayTest, PausedGameUpdateWritesWhatTheTwoCopiesWrite)
{
    const struct {
        const char* name;
        Sizes sizes;
    } cases[] = {
        {"usual layout", Sizes()},
        {"narrower game area", {608, 480, 416, 480, 16, 192, 480, 0}},
        {"score bar past the buffer and the page", {600, 480, 416, 480, 16, 224, 480, 0}},
        {"odd left edge", {606, 480, 400, 480, 16, 192, 480, 0}},
        {"border", {600, 480, 400, 480, 16, 176, 480, 4}},
        {"view not whole blocks", {640, 480, 410, 480, 16, 224, 480, 0}},
        {"short score bar", {640, 480, 416, 480, 16, 224, 200, 0}},
        {"short view", {640, 460, 416, 460, 16, 224, 480, 0}},
    };
    for (const auto& c : cases) {
        Open(c.sizes);
        U_PixelBuffer* front = gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front);
        FillPattern(front);
        U_Rect view{0, 0, c.sizes.viewHeight, c.sizes.viewWidth};
        U_Rect viewTo{}, scoreBar{}, scoreBarTo{}, game{};
        gDisplay.GetScreenGameRect(&game);
        // The view is centred vertically, e.g. a 460-high view starts at row (480 - 460) / 2 = 10,
        // and starts the border's width right of the game area's left edge.
        viewTo = U_Rect{(480 - c.sizes.viewHeight) / 2, game.left + c.sizes.border, 0, 0};
        viewTo.bottom = viewTo.top + c.sizes.viewHeight;
        viewTo.right = viewTo.left + c.sizes.viewWidth;
        gDisplay.GetFrontScorebarRect(&scoreBar);
        gDisplay.GetScreenScorebarRect(&scoreBarTo);

        FillPage(0x1234);
        Kit_Video_UpdateAndPageFlip();
        gDisplay.CopyBufferToWindow(front, &view, &viewTo);
        gDisplay.CopyBufferToWindow(front, &scoreBar, &scoreBarTo);
        gDisplay.DrawBlackBorders();
        // The expected page is built from the two separate copies followed by the black borders.
        const std::vector<uint16_t> expected(Page(), Page() + 640 * 480);

        FillPage(0x1234);
        Kit_Video_UpdateAndPageFlip();
        gDisplay.UpdateDisplayWhenGamePaused();
        // The paused update must give the same page and must also present it.
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), Page())) << c.name;
        EXPECT_EQ(Presented(), expected) << c.name;
        TearDown();
        SetUp();
    }
}

// Any two copies from one buffer, made as a pair, write and present what the two copies one
// after the other do; bands side by side, at the same or at different distances, are many.
TEST_F(DisplayTest, CopyPairWritesWhatTwoCopiesWrite)
{
    Open(Sizes());
    U_PixelBuffer* front = gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front);
    FillPattern(front);
    U_Window window(nullptr, false);
    // A fixed seed makes the 200 random cases the same on every run; each value is taken from bits
    // 16 and up of the state, reduced modulo the limit.
    uint32_t state = 12345;
    const auto next = [&state](int inLimit) {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 16) % static_cast<uint32_t>(inLimit));
    };
    // A band, mostly: full height, whole blocks wide; now and then any rectangle.
    const auto pick = [&](int inLeft) {
        // The width is 16 times 0..19, plus one block, or minus one block one time in eight, so it
        // ranges from -16 to 304 and can be zero or reversed.
        const int width = 16 * (next(20) + (next(8) == 0 ? -1 : 1));
        // One time in six the rectangle is any height, with 0..2 extra columns, so it is neither
        // full height nor whole blocks.
        if (next(6) == 0)
            return U_Rect{next(500) - 10, inLeft, next(500), inLeft + width + next(3)};
        return U_Rect{0, inLeft, 480, inLeft + width};
    };
    for (int i = 0; i < 200; ++i) {
        // Left edges run from -40 to 659, past both edges of the 640 page.
        const U_Rect first = pick(next(700) - 40);
        U_Rect firstTo = first;
        firstTo.left = next(700) - 40;
        firstTo.right = firstTo.left + (first.right - first.left);
        // Mostly right after the first, or a little apart, in the buffer and on the page.
        const int gaps[] = {0, 0, 0, -1, 1, 16, -16};
        const int gap = gaps[next(7)];
        const int gapTo = next(2) == 0 ? gap : gaps[next(7)];
        const bool follows = next(4) != 0;
        const U_Rect second = pick(follows ? first.right + gap : next(700) - 40);
        U_Rect secondTo = second;
        secondTo.left = follows ? firstTo.right + gapTo : next(700) - 40;
        // One time in four the second destination is 20 columns narrower to 19 wider than its
        // source.
        secondTo.right = secondTo.left + (second.right - second.left) + (next(4) == 0 ? next(40) - 20 : 0);

        FillPage(0x1234);
        Kit_Video_UpdateAndPageFlip();
        window.CopyToWindow(front, &first, &firstTo, false);
        window.CopyToWindow(front, &second, &secondTo, false);
        const std::vector<uint16_t> expected(Page(), Page() + 640 * 480);
        const std::vector<uint16_t> expectedShown = Presented();

        FillPage(0x1234);
        Kit_Video_UpdateAndPageFlip();
        // The pair copy starts from the same filled and flipped page as the two single copies, so
        // any difference in the page or in the presented frame comes from the pair copy alone.
        window.CopyPairToWindow(front, &first, &firstTo, &second, &secondTo);
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(), Page())) << i;
        ASSERT_EQ(Presented(), expectedShown) << i;
    }
}

TEST_F(DisplayTest, HoldingAltChoosesAWindow)
{
    const struct {
        bool fullScreen, altHeld, expected;
    } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        if (c.altHeld)
            Kit_Input_SetScript({{0, Kit_ScriptKind::kKeyDown, Kit_KeyCode_FromScan(0x38), 0, 0, 0}});
        Open(Sizes(), c.fullScreen);
        EXPECT_EQ(Kit_Video_IsFullScreen(), c.expected) << c.fullScreen << c.altHeld;
        TearDown();
        SetUp();
    }
}

TEST_F(DisplayTest, CursorFollowsItsFlag)
{
    Open(Sizes());
    Kit_OSCursorShow();
    gDisplay.Cursor_Hide();
    EXPECT_FALSE(Kit_OSCursorIsVisible());
    // Hiding the cursor is kept as a flag that each frame applies again, so a cursor shown by
    // other means is hidden at the next CopyFrontBufferToDisplay.
    Kit_OSCursorShow();  // a cursor that came back on its own is hidden again at the next frame
    gDisplay.CopyFrontBufferToDisplay();
    EXPECT_FALSE(Kit_OSCursorIsVisible());
    gDisplay.Cursor_Show();
    EXPECT_TRUE(Kit_OSCursorIsVisible());
    gDisplay.CopyFrontBufferToDisplay();
    EXPECT_TRUE(Kit_OSCursorIsVisible());
}

TEST_F(DisplayTest, FatalReports)
{
    Open(Sizes());
    // Only buffer IDs 0 to 2 are shown being created; ID 3 must end the process with code 1 after
    // a "Data Error" box.
    EXPECT_EXIT(gDisplay.GetPermanentBufferPtr(static_cast<U_Display_BufferID>(3)), ::testing::ExitedWithCode(1),
                "");
    EXPECT_EQ(Boxes(), "Data Error\n");

    // A report while the display is open shows the cursor again before its box.
    Kit_OSCursorHide();
    // The sink appends each box title, with " with cursor" when the cursor is visible, to the same
    // file, so Boxes then shows both reports; U_Error with true must exit with code 1.
    EXPECT_EXIT(
        {
            Kit_MessageBoxSink sink = kTestBoxes_ToFile;
            sink.onMessage = [](const std::string& title, const std::string&) {
                std::ofstream(kTestBoxesFile, std::ios::app)
                    << title << (Kit_OSCursorIsVisible() ? " with cursor" : "") << "\n";
            };
            Kit_SetMessageBoxSink(&sink);
            U_Error("boom", true);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(Boxes(), "Data Error\nError with cursor\n");
}
