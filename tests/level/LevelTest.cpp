// Levels and the level list over small local level tags, and the terrain scroller: the scroll
// timeline with its spawn rows, the copy of the view into the front buffer and the media mask.
#include "F_LevelOrder.h"
#include "G_Bgnd.h"
#include "G_Level.h"
#include "G_Res.h"
#include "TestEngine.h"
#include "TestGame.h"
#include "TestPermData.h"
#include "U_Display.h"
#include "U_Pak.h"
#include "U_Prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {
constexpr int H = kTestGame_ViewHeight;
constexpr int W = kTestGame_ViewWidth;

// Takes exactly four characters plus the terminator, so a tag literal of any other length does not
// compile.
long ID(const char (&inText)[5]) { return static_cast<long>(G_GameObject_MakeID(inText)); }

class LevelTest : public TestEngineFixture {
protected:
    void SetUp() override
    {
        // Boxes go to a file so that the report left by a test that expects an exit can still be
        // read back with Boxes().
        StartEngine({.boxes = &kTestBoxes_ToFile, .window = true, .permData = TestGameNumbers()});
        gDisplay.Init(640, 480, 16, false);
        // The copy test changes the interlaced preference; TearDown restores it so later tests
        // start with the same setting.
        fSavedInterlaced = U_Prefs_GetBoolean(kU_Prefs_Bool_Interlaced);
    }
    void TearDown() override
    {
        U_Prefs_SetBoolean(kU_Prefs_Bool_Interlaced, fSavedInterlaced);
        // The hook is cleared before the terrain shuts down so that no later test calls RecordRow.
        G_Bgnd_SetMapSpawnHook(nullptr);
        G_Bgnd_ShutDown();
        G_Level_ShutDown();
        gDisplay.ShutDown();
        StopEngine();
    }

    // The twelve levels of the order, written in reverse so that the index order differs
    // from the play order, plus the extras given.
    void WriteLevels(const std::vector<TestLevelSpec>& inExtra = {}, int inHeightAboveView = 10)
    {
        for (int i = kF_LevelOrder_NumLevels - 1; i >= 0; --i) {
            TestLevelSpec level;
            // Pads with a zero only below ten, so every id has four characters: i of 8 gives
            // "lv09", i of 9 gives "lv10".
            level.id = "lv" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1);
            level.identifier = kF_LevelOrder_Identifiers[i];
            // The terrain is taller than the view by inHeightAboveView rows, and the scroll tests
            // depend on this.
            level.height = H + inHeightAboveView;
            TestWriteLevel(level, i == 0);
        }
        for (const TestLevelSpec& level : inExtra)
            TestWriteLevel(level, false);
        // Only these two unit tags exist, so a level object naming any other unit, such as "nope",
        // has no tag in the index.
        TestWriteLocalTag("unde", "Unit[gru1].unit", "x", false);
        TestWriteLocalTag("unde", "Unit[gru2].unit", "x", false);
        // The index is rebuilt after writing so that the loads see the new tags.
        U_Pak_BuildTagIndex(false, false);
    }

    bool fSavedInterlaced = false;
};

// A plain function is the only thing the spawn hook can call, so the rows are kept here. They are
// cleared in BgndTest's SetUp and again before each case.
std::vector<int> sRows;
void RecordRow(int inRow) { sRows.push_back(inRow); }

// The pixel at (x, y) of a display buffer.
uint16_t Pixel(U_Display_BufferID inBuffer, int inX, int inY)
{
    uint8_t* base = nullptr;
    int32_t rowBytes = 0;
    gDisplay.GetPermanentBufferPtr(inBuffer)->GetPixelInfo(&base, &rowBytes);
    uint16_t pixel;
    // Reads two bytes a pixel at the row's byte offset, matching the 16-bit buffers set up in
    // SetUp.
    std::memcpy(&pixel, base + inY * rowBytes + 2 * inX, sizeof pixel);
    return pixel;
}
}  // namespace

TEST_F(LevelTest, ListFollowsTheLevelOrderAndTheLookUpsAnswerOutsideIt)
{
    TestLevelSpec twin;  // a second tag with the first identifier comes later in the index
    twin.id = "zz01";
    twin.identifier = kF_LevelOrder_Identifiers[0];
    WriteLevels({twin});
    G_Level_Init();
    // Twelve entries for thirteen level tags: the list follows the order's identifiers and holds
    // no entry for the twin.
    ASSERT_EQ(G_Level_GetNumInLevelList(), 12);
    EXPECT_EQ(G_Level_Get1BasedNumForLevelID(ID("lv01")), 1);
    EXPECT_EQ(G_Level_Get1BasedNumForLevelID(ID("lv12")), 12);
    EXPECT_EQ(G_Level_GetLevelIDFor1BasedLevelListNumber(7), ID("lv07"));
    EXPECT_EQ(G_Level_Get1BasedNumForLevelID(ID("none")), 0);
    EXPECT_EQ(G_Level_Get1BasedNumForLevelID(ID("zz01")), 0);
    // Numbers outside 1..12 answer "none" rather than reading past the list.
    EXPECT_EQ(G_Level_GetLevelIDFor1BasedLevelListNumber(13), ID("none"));
    EXPECT_EQ(G_Level_GetLevelIDFor1BasedLevelListNumber(0), ID("none"));
}

TEST_F(LevelTest, ObjectsDeclaredAndWrittenInEveryProportion)
{
    const TestLevelObject a{"gru1", 10, 20, 90, true, false};
    const TestLevelObject b{"gru2", 30, -5, 180, false, true};
    const TestLevelObject missing{"nope", 1, 1, 0, false, false};
    struct Case {
        const char* what;
        std::vector<TestLevelObject> written;
        int declared;
        std::vector<std::string> units;  // kept, in order
    };
    // Read from the rows: a declared count of -1 keeps what is written, a larger count keeps only
    // what is there, a smaller one cuts the list, a unit missing from the index is dropped without
    // shifting the rest, and a negative count keeps nothing.
    const Case cases[] = {
        {"as declared", {a, b}, -1, {"gru1", "gru2"}},
        {"fewer written than declared", {a, b}, 5, {"gru1", "gru2"}},
        {"more written than declared", {a, b, a}, 1, {"gru1"}},
        {"a unit not in the index is dropped", {missing, a, b, a, b}, -1, {"gru1", "gru2", "gru1", "gru2"}},
        {"a negative count is none", {a}, -3, {}},
        {"no objects", {}, 0, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestLevelSpec level;
        // A fresh id per case, "ob00" to "ob05", so each case's level is a tag of its own.
        level.id = "ob0" + std::to_string(n++);
        level.identifier = "objects";
        level.objects = c.written;
        level.declaredObjects = c.declared;
        WriteLevels({level});
        G_Level header;
        U_LinkedList objects;
        objects.CreateAndAddLink(new G_Level_Object{});  // emptied by the load
        G_Level_LoadByID(static_cast<long>(G_GameObject_ConvertStringToID(level.id.c_str())), &header, &objects);
        ASSERT_EQ(objects.GetNumLinks(), static_cast<int32_t>(c.units.size()));
        // With an object list given, the header's count is the number of objects kept, not the
        // declared one.
        EXPECT_EQ(header.numEntities, static_cast<int32_t>(c.units.size()));
        for (size_t i = 0; i < c.units.size(); ++i) {
            const auto* object = static_cast<const G_Level_Object*>(objects.GetNthLinkObject(static_cast<int32_t>(i)));
            EXPECT_EQ(object->unit, G_GameObject_ConvertStringToID(c.units[i].c_str()));
        }
        if (!c.units.empty()) {
            const auto* first = static_cast<const G_Level_Object*>(objects.GetNthLinkObject(0));
            EXPECT_EQ(first->x, 10);
            EXPECT_EQ(first->y, 20);
            EXPECT_EQ(first->heading, 90);
            EXPECT_TRUE(first->isStationary);
            EXPECT_FALSE(first->enableTerrainEffects);
            EXPECT_EQ(first->layer, G_GameObject_MakeID("grnd"));
        }
        // Frees the objects the load created before the next case reuses the list.
        G_Level_DisposeLevelObjects(&objects);
    }
}

TEST_F(LevelTest, HeaderOnlyKeepsTheDeclaredCountAndReadsEveryField)
{
    TestLevelSpec level;
    level.id = "hdr1";
    level.identifier = "header";
    level.music = "mu01";
    level.mediaMask = "mask";
    level.objects = {{"nope"}, {"gru1"}};
    level.declaredObjects = 5;
    WriteLevels({level});
    G_Level header;
    G_Level_LoadByID(ID("hdr1"), &header, nullptr);
    // Without an object list, the declared count of 5 is kept although only two objects are
    // written and one of them names a missing unit.
    EXPECT_EQ(header.numEntities, 5);
    EXPECT_STREQ(header.name, "Level hdr1");
    EXPECT_STREQ(header.identifier, "header");
    EXPECT_EQ(header.background.right, kTestGame_TerrainWidth);
    // The background rectangle comes from the terrain: the default terrain width, and the view
    // height plus the 10 rows above it.
    EXPECT_EQ(header.background.bottom, H + 10);
    EXPECT_EQ(header.backgroundImage, G_GameObject_MakeID("tdr1"));
    EXPECT_EQ(header.music, G_GameObject_MakeID("mu01"));
    EXPECT_EQ(header.mediaMask, G_GameObject_MakeID("mask"));
}

TEST_F(LevelTest, AnIdentifierOfTheOrderWithoutALevelIsTheFileReport)
{
    WriteLevels();
    std::filesystem::remove(" Data/Local/leve/Level[lv05].lvl");
    U_Pak_BuildTagIndex(false, false);
    // The exit happens in a child process; its box survives in the file, which is why SetUp sends
    // boxes there.
    EXPECT_EXIT(G_Level_Init(), ::testing::ExitedWithCode(1), "");
    EXPECT_NE(Boxes().find("File Error"), std::string::npos) << Boxes();
}

// ---- The terrain

class BgndTest : public LevelTest {
protected:
    void SetUp() override
    {
        LevelTest::SetUp();
        sRows.clear();
        G_Bgnd_Init();
        // Every map spawn row is recorded in sRows from here on.
        G_Bgnd_SetMapSpawnHook(RecordRow);
    }

    G_Level Load(const TestLevelSpec& inLevel)
    {
        // Writes only this level, not the twelve of the order, and reloads the index before
        // reading its header.
        TestWriteLevel(inLevel);
        U_Pak_BuildTagIndex(false, false);
        G_Level header;
        G_Level_LoadByID(static_cast<long>(G_GameObject_ConvertStringToID(inLevel.id.c_str())), &header, nullptr);
        return header;
    }
};

TEST_F(BgndTest, ScrollTimelineSpawnsEveryRowOnceAndNoneWhileHeld)
{
    struct Case {
        int aboveView;
        std::vector<int> holdAfter;  // frames after whose processing an entity holds the terrain
        int levelEndFrame;
        int lastRow;
    };
    // As the rows show, the update rectangle's top starts at the rows above the view and falls by
    // one a frame, and the level ends once it reaches 1, so 10 rows end on frame 9. Holds after
    // frames 3, 4 and 5 add three frames (12), and a hold from the start adds one (2). With a
    // single row above the view, the end still comes on frame 1, with the top at 0 and the spawns
    // going one row further, to -63.
    const Case cases[] = {
        {1, {}, 1, -63},
        {2, {}, 1, -62},
        {10, {}, 9, -62},
        {10, {3, 4, 5}, 12, -62},
        {2, {0}, 2, -62},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aboveView);
        TestLevelSpec spec;
        spec.id = "sc01";
        spec.height = H + c.aboveView;
        G_Level level = Load(spec);
        // Cleared here so that each case checks only its own rows, from the initial spawns on.
        sRows.clear();
        G_Bgnd_ResetAtLevelStart(&level);
        EXPECT_EQ(G_Bgnd_GetUpdateRectTop(), c.aboveView);
        G_Bgnd_DoInitialMapSpawns();
        auto held = [&](int f) { return std::find(c.holdAfter.begin(), c.holdAfter.end(), f) != c.holdAfter.end(); };
        if (held(0))
            G_Bgnd_StopVerticalScrolling();
        int levelEnd = 0;
        for (int frame = 1; frame <= 40 && levelEnd == 0; ++frame) {
            const size_t before = sRows.size();
            // Read before processing, so the check covers the hold in force while this frame was
            // processed.
            const bool wasHeld = G_Bgnd_IsVerticalScrollingPaused();
            if (G_Bgnd_Process() == kG_Bgnd_LevelStatus_LevelEndReached)
                levelEnd = frame;
            if (wasHeld) {
                EXPECT_EQ(sRows.size(), before) << "frame " << frame;
                EXPECT_EQ(G_Bgnd_GetVerticalScrollingThisFrame(), 0);
            }
            // A hold lasts one frame: it is set after the processing of each listed frame and
            // released after every other frame.
            if (held(frame))
                G_Bgnd_StopVerticalScrolling();
            else
                G_Bgnd_ResumeVerticalScrolling();
        }
        EXPECT_EQ(levelEnd, c.levelEndFrame);
        EXPECT_EQ(G_Bgnd_GetUpdateRectTop(), c.aboveView == 1 ? 0 : 1);
        EXPECT_EQ(G_Bgnd_GetRowCounter(), spec.height);
        ASSERT_FALSE(sRows.empty());
        EXPECT_EQ(sRows.front(), spec.height);
        EXPECT_EQ(sRows.back(), c.lastRow);
        // Each row is one below the one before, so no row is skipped or repeated.
        for (size_t i = 1; i < sRows.size(); ++i)
            ASSERT_EQ(sRows[i], sRows[i - 1] - 1) << "rows in order, each once";
        // The level end holds the terrain for good.
        G_Bgnd_ResumeVerticalScrolling();
        EXPECT_TRUE(G_Bgnd_IsVerticalScrollingPaused());
        EXPECT_EQ(G_Bgnd_Process(), kG_Bgnd_LevelStatus_LevelEndReached);
    }
}

TEST_F(BgndTest, CopyShowsTheViewWithTheSideScrollClampedAndInterlaced)
{
    TestLevelSpec spec;
    spec.id = "cp01";
    spec.width = W + 70;
    spec.height = H + 10;
    G_Level level = Load(spec);
    G_Bgnd_ResetAtLevelStart(&level);
    U_Prefs_SetBoolean(kU_Prefs_Bool_Interlaced, false);
    struct Case {
        int steps;  // negative: to the left
        int sideScroll;
    };
    // The steps add up across cases: 40 steps left stop at -32, then 80 right from there stop at
    // 31, so the clamp is reached on both sides.
    for (const Case& c : {Case{0, 0}, Case{-40, -32}, Case{80, 31}}) {
        SCOPED_TRACE(c.steps);
        for (int i = 0; i < std::abs(c.steps); ++i)
            G_Bgnd_AdjustSideScroll(c.steps < 0 ? 0 : 1);
        EXPECT_EQ(G_Bgnd_GetSideScrolling(), c.sideScroll);
        G_Bgnd_CopyToFrontBuffer();
        // Each sample must match the terrain 32 columns plus the side scroll to the right and 10
        // rows down, the 10 being the rows above the view at level start.
        for (int y : {0, 1, H / 2, H - 1})
            for (int x : {0, 1, W / 2, W - 1})
                ASSERT_EQ(Pixel(kU_Display_Buffer_Front, x, y),
                          Pixel(kU_Display_Buffer_Background, x + 32 + c.sideScroll, y + 10))
                    << x << "," << y;
    }
    EXPECT_EQ(Pixel(kU_Display_Buffer_Background, 5, 3), TestTerrainPixel(5, 3)) << "the terrain as written";

    // Interlaced: each copy writes every other row, the two sets in turn.
    U_Prefs_SetBoolean(kU_Prefs_Bool_Interlaced, true);
    // Painted black so that a row the copy has not yet written still holds black.
    gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front)->Paint(U_Utils_Color_RGB{0, 0, 0});
    auto copied = [&](int inRow) {
        // The side scroll is still 31, left by the last case above.
        return Pixel(kU_Display_Buffer_Front, 7, inRow) == Pixel(kU_Display_Buffer_Background, 7 + 32 + 31, inRow + 10);
    };
    G_Bgnd_CopyToFrontBuffer();
    // The test does not fix which set of rows comes first. It takes row 0 of the first copy as the
    // reference and expects the rows to alternate from it.
    const bool evenFirst = copied(0);
    for (int row = 0; row < 8; ++row)
        EXPECT_EQ(copied(row), (row % 2 == 0) == evenFirst) << row;
    // The second copy writes the other set, so all eight rows now match.
    G_Bgnd_CopyToFrontBuffer();
    for (int row = 0; row < 8; ++row)
        EXPECT_TRUE(copied(row)) << row;
}

TEST_F(BgndTest, MediaMaskSurfaces)
{
    const int width = kTestGame_TerrainWidth + 1;  // 480 x 490: a mask of 240 x 245
    // Only mask row 2 has values: 0x001F in columns 0, 1 and from 4 on, 0x001E in column 2 and
    // 0x7C1F in column 3. Every other pixel is 0.
    TestWriteImage16("mask", width / 2, (H + 10) / 2, [](int x, int y) -> uint16_t {
        if (y != 2)
            return 0;
        const uint16_t row[] = {0x001F, 0x001F, 0x001E, 0x7C1F};
        return x < 4 ? row[x] : 0x001F;
    });
    TestLevelSpec spec;
    spec.id = "ms01";
    spec.width = width;
    spec.mediaMask = "mask";
    G_Level level = Load(spec);
    G_Bgnd_ResetAtLevelStart(&level);
    // An element size of 2 makes each mask pixel cover 2 x 2 terrain pixels, so terrain (5, 5)
    // reads mask (2, 2), which holds 0x001E. As the cases show, only the exact value 0x001F counts
    // as the medium.
    EXPECT_EQ(G_Bgnd_GetMediaMaskElementSize(), 2);
    struct Case {
        int x, y;
        G_Bgnd_MediaMaskSurface surface;
    };
    const Case cases[] = {
        {3, 5, kG_Bgnd_MediaMaskSurface_Medium},   // mask (1, 2)
        {0, 4, kG_Bgnd_MediaMaskSurface_Medium},   // mask (0, 2)
        {5, 5, kG_Bgnd_MediaMaskSurface_None},     // 0x001E
        {7, 4, kG_Bgnd_MediaMaskSurface_None},     // 0x7C1F
        {3, 7, kG_Bgnd_MediaMaskSurface_None},     // mask row 3
        {-1, 5, kG_Bgnd_MediaMaskSurface_None},    // left of the mask, not its column 0
        {0, -1, kG_Bgnd_MediaMaskSurface_None},
        {width, 5, kG_Bgnd_MediaMaskSurface_None}, // right of it
        {width - 1, 5, kG_Bgnd_MediaMaskSurface_Medium},
        {3, H + 10, kG_Bgnd_MediaMaskSurface_None},
    };
    for (const Case& c : cases) {
        const U_Utils_IntVector point = {c.x, c.y};
        EXPECT_EQ(G_Bgnd_MediaMask_GetSurfaceAtLoc(&point), c.surface) << c.x << "," << c.y;
    }
    // After the end of the game the mask is gone, and a point that read medium above reads none.
    G_Bgnd_ResetAtEndOfGame();
    const U_Utils_IntVector water = {3, 5};
    EXPECT_EQ(G_Bgnd_MediaMask_GetSurfaceAtLoc(&water), kG_Bgnd_MediaMaskSurface_None);
}

TEST_F(BgndTest, AMissingOrUnreadableMaskMeansNoWater)
{
    // One mask has a tag whose content is not an image; the other, "nope", has no tag at all.
    TestWriteLocalTag("im16", "Broken[bad1].tga", "not a picture", false);
    for (const char* mask : {"nope", "bad1"}) {
        SCOPED_TRACE(mask);
        TestLevelSpec spec;
        spec.id = "nm01";
        spec.mediaMask = mask;
        G_Level level = Load(spec);
        G_Bgnd_ResetAtLevelStart(&level);
        EXPECT_EQ(G_Bgnd_GetMediaMaskElementSize(), 0);
        const U_Utils_IntVector point = {3, 5};
        EXPECT_EQ(G_Bgnd_MediaMask_GetSurfaceAtLoc(&point), kG_Bgnd_MediaMaskSurface_None);
    }
    EXPECT_NE(Log().find("Media Mask ID invalid for Level \"Level nm01\""), std::string::npos);
    EXPECT_NE(Log().find("could not be loaded"), std::string::npos);
    // Both failures are only logged and show no box, unlike the data errors below, which end the
    // program.
    EXPECT_TRUE(Boxes().empty()) << Boxes();
}

TEST_F(BgndTest, TerrainsThatCannotHoldTheViewAreDataReports)
{
    // A 100 x 100 mask, whose proportions differ from the terrain's 2:1 scale.
    TestWriteImage16("mask", 100, 100, [](int, int) -> uint16_t { return 0x001F; });
    struct Case {
        const char* what;
        int width, height, declaredWidth;
        const char* mask;
    };
    const Case cases[] = {
        {"lower than the view", kTestGame_TerrainWidth, H - 1, 0, "none"},
        {"narrower than the view and the side scroll", kTestGame_TerrainWidth - 1, H + 10, 0, "none"},
        {"not the level's rectangle", kTestGame_TerrainWidth, H + 10, kTestGame_TerrainWidth + 2, "none"},
        {"a mask of other proportions", kTestGame_TerrainWidth, H + 10, 0, "mask"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestLevelSpec spec;
        spec.id = "bd0" + std::to_string(n++);
        spec.width = c.width;
        spec.height = c.height;
        spec.declaredWidth = c.declaredWidth;
        spec.mediaMask = c.mask;
        G_Level level = Load(spec);
        // Each terrain that cannot hold the view ends the program with code 1 after a "Data Error"
        // box.
        EXPECT_EXIT(G_Bgnd_ResetAtLevelStart(&level), ::testing::ExitedWithCode(1), "");
        EXPECT_NE(Boxes().find("Data Error"), std::string::npos) << Boxes();
        // The box file is removed so that the next case's check sees only its own box.
        std::filesystem::remove(kTestBoxesFile);
    }
}
