// The generated levels: each level file reads key by key in the order the level loader reads
// it, names only what was generated, and its terrain, media mask and preview fit the scroller
// and the level selection.
#include "ContentFixture.h"
#include "T_Areas.h"
#include "T_Terrain.h"
#include "U_Math.h"
#include "U_Image.h"
#include "U_Mem.h"
#include "U_Pak.h"
#include "U_PixelBuffer.h"
#include "U_Token.h"
#include "U_Utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kPlayWidth = 416;
constexpr int kPlayHeight = 480;
constexpr int kFramesPerSecond = 60;
constexpr int kFilmFrames = 20000;

struct LevelObject {
    G_GameObject_ID unit = 0, layer = 0;
    int x = 0, y = 0, heading = 0;
    bool stationary = false, terrainEffects = false;
};

struct Level {
    G_GameObject_ID id = 0;
    char name[32] = {};
    char identifier[64] = {};
    char description[256] = {};
    char copyright[256] = {};
    U_Rect background{};
    G_GameObject_ID backgroundImage = 0, previewImage = 0, music = 0, mediaMask = 0, briefing = 0;
    int numObjects = 0;
    std::vector<LevelObject> objects;
    bool parseErrors = false;
};

std::string IdText(G_GameObject_ID inID)
{
    char text[5];
    G_GameObject_GetStringID(inID, text);
    return text;
}

std::unique_ptr<U_PixelBuffer> Image(G_GameObject_ID inID)
{
    return std::unique_ptr<U_PixelBuffer>(U_Image_GetPixelBuffer(inID, 16, kU_Image_Type_TGA));
}

} // namespace

class LevelContentTest : public ContentTest {
protected:
    // Every level tag read as the loader reads it: the header keys in order, then each object's.
    static std::vector<Level> Levels()
    {
        std::vector<Level> levels;
        for (G_GameObject_ID id : TagsOfType(kU_Pak_TagType_Level)) {
            const std::string text = TagBytes(kU_Pak_TagType_Level, id, true);
            Level level;
            level.id = id;
            U_Token_SetUpForParsing(IdText(id).c_str(), false);
            int at = 0;
            const char* t = text.c_str();
            U_Token_GetString(t, at, "#name_STR", level.name, sizeof level.name);
            U_Token_GetString(t, at, "#indentifier_STR", level.identifier, sizeof level.identifier);
            U_Token_GetString(t, at, "#description_STR", level.description, sizeof level.description);
            U_Token_GetString(t, at, "#copyright_STR", level.copyright, sizeof level.copyright);
            U_Token_GetRect(t, at, "#background_RECT", level.background);
            U_Token_GetID(t, at, "#backgroundImage_ID", level.backgroundImage);
            U_Token_GetID(t, at, "#previewImage_ID", level.previewImage);
            U_Token_GetID(t, at, "#music_ID", level.music);
            U_Token_GetID(t, at, "#mediaMask_ID", level.mediaMask);
            U_Token_GetID(t, at, "#briefing_ID", level.briefing);
            U_Token_GetInt(t, at, "#numObjects_INT", level.numObjects);
            for (int i = 0; i < level.numObjects; ++i) {
                LevelObject o;
                U_Token_GetID(t, at, "#unit_ID", o.unit);
                U_Token_GetID(t, at, "#layer_ID", o.layer);
                U_Token_GetInt(t, at, "#xLoc_INT", o.x);
                U_Token_GetInt(t, at, "#yLoc_INT", o.y);
                U_Token_GetInt(t, at, "#headingDegrees_INT", o.heading);
                U_Token_GetBoolean(t, at, "#isStationary_BOOL", o.stationary);
                U_Token_GetBoolean(t, at, "#enableTerrainEffects_BOOL", o.terrainEffects);
                level.objects.push_back(o);
            }
            level.parseErrors = U_Token_WereErrorsFoundInParsing();
            levels.push_back(level);
        }
        return levels;
    }

    // The family a unit definition names.
    static std::string Family(G_GameObject_ID inUnit)
    {
        std::string text = TagBytes(kU_Pak_TagType_UnitDef, inUnit, false);
        if (text.find("#name_STR") == std::string::npos)
            U_Utils_String_Encrypt(text.data(), text.size());
        char family[64] = {};
        int at = 0;
        U_Token_SetUpForParsing("family", false);
        U_Token_GetString(text.c_str(), at, "#familyName_STR", family, sizeof family);
        return family;
    }
};

TEST_F(LevelContentTest, TwelveLevelsReadInKeyOrderAndCarryTheLevelOrder)
{
    const std::vector<Level> levels = Levels();
    ASSERT_EQ(levels.size(), 12u);
    std::set<std::string> identifiers;
    for (const Level& level : levels) {
        SCOPED_TRACE(IdText(level.id));
        EXPECT_FALSE(level.parseErrors);
        EXPECT_GT(std::strlen(level.name), 0u);
        EXPECT_GT(std::strlen(level.description), 0u);
        identifiers.insert(level.identifier);
        EXPECT_GT(level.numObjects, 20);
        // The last object the file declares is read whole: nothing was skipped or cut short.
        EXPECT_NE(level.objects.back().unit, 0);
        EXPECT_EQ(level.background.left, 0);
        EXPECT_EQ(level.background.top, 0);
        EXPECT_TRUE(U_Pak_Tag_IsInIndex(kU_Pak_TagType_Sound, level.music)) << IdText(level.music);
    }
    for (int i = 1; i <= 12; ++i) {
        char identifier[64];
        std::snprintf(identifier, sizeof identifier, "Corvane Level %02d", i);
        EXPECT_EQ(identifiers.count(identifier), 1u) << identifier;
    }
}

TEST_F(LevelContentTest, EveryPlacedObjectIsAGeneratedUnitOnItsTerrain)
{
    for (const Level& level : Levels()) {
        SCOPED_TRACE(IdText(level.id));
        std::unique_ptr<U_PixelBuffer> mask = Image(level.mediaMask);
        ASSERT_TRUE(mask);
        int mw = 0, mh = 0;
        mask->GetDimensions(&mw, &mh);
        uint8_t* base = nullptr;
        int32_t rowBytes = 0;
        mask->GetPixelInfo(&base, &rowBytes);
        const int element = level.background.right / mw;
        auto water = [&](int x, int y) {
            const int mx = x / element, my = y / element;
            if (mx < 0 || my < 0 || mx >= mw || my >= mh)
                return false;
            uint16_t pixel;
            std::memcpy(&pixel, base + my * rowBytes + mx * 2, sizeof pixel);
            return pixel == 0x001F;
        };
        int guardians = 0;
        for (const LevelObject& o : level.objects) {
            ASSERT_TRUE(U_Pak_Tag_IsInIndex(kU_Pak_TagType_UnitDef, o.unit)) << IdText(o.unit);
            EXPECT_GE(o.x, 0);
            EXPECT_LT(o.x, level.background.right);
            EXPECT_GE(o.y, 0);
            EXPECT_LT(o.y, level.background.bottom);
            const std::string family = Family(o.unit);
            // Boats are put on water, and ground units never in it.
            if (family == "Water") {
                EXPECT_TRUE(water(o.x, o.y)) << IdText(o.unit) << " at " << o.x << ", " << o.y;
            }
            if (family == "Ground" || family == "Installations") {
                EXPECT_FALSE(water(o.x, o.y)) << IdText(o.unit) << " at " << o.x << ", " << o.y;
            }
            if (family == "Guardians") {
                ++guardians;
                // The guardian waits near the top, where the scroll would end.
                EXPECT_LT(o.y, kPlayHeight);
            }
        }
        EXPECT_EQ(guardians, 1);
    }
}

TEST_F(LevelContentTest, TerrainMaskAndPreviewFitTheScrollerAndTheSelection)
{
    int withWater = 0;
    for (const Level& level : Levels()) {
        SCOPED_TRACE(IdText(level.id));
        std::unique_ptr<U_PixelBuffer> terrain = Image(level.backgroundImage);
        std::unique_ptr<U_PixelBuffer> mask = Image(level.mediaMask);
        std::unique_ptr<U_PixelBuffer> preview = Image(level.previewImage);
        ASSERT_TRUE(terrain && mask && preview);
        int tw = 0, th = 0, mw = 0, mh = 0, pw = 0, ph = 0;
        terrain->GetDimensions(&tw, &th);
        mask->GetDimensions(&mw, &mh);
        preview->GetDimensions(&pw, &ph);
        // The scroller's checks: the rectangle is the picture, the mask has its proportions
        // exactly and is no wider.
        EXPECT_EQ(level.background.right, tw);
        EXPECT_EQ(level.background.bottom, th);
        EXPECT_EQ(static_cast<double>(tw) / th, static_cast<double>(mw) / mh);
        EXPECT_GE(tw / mw, 1);
        // Wide enough for the view shifted either way, and a level of 90 to 180 seconds that a
        // film can hold whole.
        EXPECT_GE(tw, kPlayWidth + 63);
        const int frames = th - kPlayHeight - 1;
        EXPECT_GE(frames, 90 * kFramesPerSecond);
        EXPECT_LE(frames, 180 * kFramesPerSecond);
        EXPECT_LT(frames, kFilmFrames);
        // The preview fills the level selection's slot.
        EXPECT_EQ(pw, 176);
        EXPECT_EQ(ph, 232);
        // The mask holds the medium or nothing.
        uint8_t* base = nullptr;
        int32_t rowBytes = 0;
        mask->GetPixelInfo(&base, &rowBytes);
        int waterPixels = 0;
        for (int y = 0; y < mh; ++y)
            for (int x = 0; x < mw; ++x) {
                uint16_t pixel;
                std::memcpy(&pixel, base + y * rowBytes + x * 2, sizeof pixel);
                ASSERT_TRUE(pixel == 0 || pixel == 0x001F) << x << ", " << y;
                waterPixels += pixel == 0x001F ? 1 : 0;
            }
        withWater += waterPixels > 0 ? 1 : 0;
    }
    EXPECT_GE(withWater, 6);
}

// ---- Roads, bridges and layouts, read against the terrain model the pictures were painted from

namespace {

struct Pixels {
    std::unique_ptr<U_PixelBuffer> buffer;
    uint8_t* base = nullptr;
    int32_t rowBytes = 0;
    int width = 0, height = 0;

    explicit Pixels(G_GameObject_ID inID) : buffer(Image(inID))
    {
        if (!buffer)
            return;
        buffer->GetDimensions(&width, &height);
        buffer->GetPixelInfo(&base, &rowBytes);
    }
    uint16_t At(int inX, int inY) const
    {
        uint16_t pixel;
        std::memcpy(&pixel, base + inY * rowBytes + inX * 2, sizeof pixel);
        return pixel;
    }
    // The brightness of a 5-5-5 pixel, 0..93.
    int Light(int inX, int inY) const
    {
        const uint16_t p = At(inX, inY);
        return ((p >> 10) & 31) + ((p >> 5) & 31) + (p & 31);
    }
};

} // namespace

// Every vehicle that drives (not parked) starts on a road, on the heading of its run of road,
// and stays on the road for its first rows south; every road or rail that crosses water does
// so on a bridge: the mask under its deck is land, and its parapets show light against the
// water beside them. The terrain model is the one the pack's masks were drawn from.
TEST_F(LevelContentTest, VehiclesKeepToTheirRoadsAndRoadsBridgeTheWater)
{
    const std::vector<Level> levels = Levels();
    ASSERT_EQ(levels.size(), 12u);
    U_Math_Init();
    struct MathDone {
        ~MathDone() { U_Math_ShutDown(); }
    } mathDone;
    int bridges = 0;
    for (int i = 0; i < 12; ++i) {
        const Level& level = levels[static_cast<size_t>(i)];
        SCOPED_TRACE(IdText(level.id));
        const T_Terrain terrain = T_Area_Levels_Terrain(i);
        const Pixels mask(level.mediaMask), picture(level.backgroundImage);
        ASSERT_TRUE(mask.buffer && picture.buffer);
        ASSERT_EQ(picture.height, terrain.Height());
        const std::vector<uint16_t> model = terrain.Mask();
        ASSERT_EQ(model.size(), static_cast<size_t>(mask.width) * mask.height);
        for (int y = 0; y < mask.height; ++y)
            for (int x = 0; x < mask.width; ++x)
                ASSERT_EQ(mask.At(x, y), model[static_cast<size_t>(y) * mask.width + x]) << x << ", " << y;
        const int e = kT_Terrain_MaskElement;
        auto maskWater = [&](int x, int y) { return mask.At(x / e, y / e) == kT_Terrain_MaskWater; };

        int vehicles = 0;
        float worst = 0.0f;
        for (const LevelObject& o : level.objects) {
            if (o.stationary || Family(o.unit) != "Ground")
                continue;
            ++vehicles;
            int road = -1;
            for (int r = 0; r < terrain.Roads(); ++r)
                if (std::abs(terrain.RoadX(r, o.y) - o.x) <= kT_Area_Levels_RoadSlack)
                    road = r;
            ASSERT_GE(road, 0) << IdText(o.unit) << " off the road at " << o.x << ", " << o.y;
            // The way the game moves it: its placed heading turned into a velocity.
            int angle = o.heading;
            U_Math_InvertAngle(&angle);
            U_Utils_Vector v;
            U_Math_GetVectorFromAngleAndSpeed(angle, 1.0f, &v);
            ASSERT_GT(v.y, 0.0f) << "drives north";
            for (int dy = 0; dy <= kT_Area_Levels_RoadRows && o.y + dy < terrain.Height(); ++dy) {
                const float off = std::fabs(o.x + v.x / v.y * dy - static_cast<float>(terrain.RoadX(road, o.y + dy)));
                worst = std::max(worst, off);
                ASSERT_LE(off, kT_Area_Levels_RoadSlack + 0.5f)
                    << IdText(o.unit) << " from " << o.x << ", " << o.y << " leaves the road " << dy << " rows on";
            }
        }
        std::printf("%s: %d vehicles on the roads, at most %.1f px off the centre line in their first %d rows\n",
                    IdText(level.id).c_str(), vehicles, worst, kT_Area_Levels_RoadRows);

        // The roads and rails, then the cross roads.
        const int half = kT_Terrain_RoadHalf;
        auto spans = [&](auto&& inCentre, int inLength, bool inAcross) {
            bool onBridge = false;
            for (int t = 0; t < inLength; ++t) {
                const auto [x, y] = inCentre(t);
                if (x < 0 || x >= picture.width || y < 0 || y >= picture.height)
                    continue;
                const bool water = terrain.IsRoad(x, y) && terrain.WaterBelow(x, y) > 0.0f;
                bridges += water && !onBridge ? 1 : 0;
                onBridge = water;
                if (!water)
                    continue;
                ASSERT_FALSE(maskWater(x, y)) << "the deck at " << x << ", " << y << " is water in the mask";
                // A parapet and the water beyond it, on both sides.
                for (int side : {-1, 1}) {
                    const int px = inAcross ? x : x + side * (half + 1), py = inAcross ? y + side * (half + 1) : y;
                    const int wx = inAcross ? x : x + side * (half + 12), wy = inAcross ? y + side * (half + 12) : y;
                    if (wx < 0 || wx >= picture.width || wy < 0 || wy >= picture.height || !maskWater(wx, wy))
                        continue;
                    // Where two roads meet, the one drawn last covers the other's parapet.
                    const int ax = inAcross ? 3 : 0, ay = inAcross ? 0 : 3;   // along the road
                    if (terrain.IsRoad(px - ax, py - ay) || terrain.IsRoad(px + ax, py + ay) ||
                        terrain.IsRoad(px + side * ay, py + side * ax))
                        continue;
                    EXPECT_GT(picture.Light(px, py), picture.Light(wx, wy) + 6)
                        << "no parapet at " << px << ", " << py;
                }
            }
        };
        for (int r = 0; r < terrain.Roads(); ++r)
            spans([&](int t) { return std::pair<int, int>(terrain.RoadX(r, t), t); }, terrain.Height(), false);
        for (int row : terrain.Crossings())
            spans([&](int t) { return std::pair<int, int>(t, row); }, kT_Terrain_Width, true);
    }
    std::printf("%d bridges\n", bridges);
    EXPECT_GT(bridges, 0);
}

// No two sectors look alike: their layouts (where water or lava, roads and rails, high ground
// and canyons lie) differ in a good share of the ground, compared cell by cell from where play
// starts, and no two share a terrain picture. The shares are printed for every pair.
TEST_F(LevelContentTest, EverySectorHasALayoutAndAPictureOfItsOwn)
{
    const std::vector<Level> levels = Levels();
    ASSERT_EQ(levels.size(), 12u);
    constexpr int kCell = 16;
    std::vector<std::vector<int>> layouts;
    std::vector<Pixels> pictures;
    int rows = 1 << 30;
    for (int i = 0; i < 12; ++i) {
        pictures.emplace_back(levels[static_cast<size_t>(i)].backgroundImage);
        ASSERT_TRUE(pictures.back().buffer);
        rows = std::min(rows, pictures.back().height);
    }
    for (int i = 0; i < 12; ++i) {
        const T_Terrain terrain = T_Area_Levels_Terrain(i);
        std::vector<int> cells;
        for (int k = 0; (k + 1) * kCell <= rows; ++k)
            for (int x = kCell / 2; x < kT_Terrain_Width; x += kCell)
                cells.push_back(terrain.Layout(x, terrain.Height() - 1 - k * kCell - kCell / 2));
        layouts.push_back(cells);
    }
    double leastLayout = 1.0, leastPicture = 1.0;
    std::printf("share of the layout that differs, per cent (below the diagonal: of the picture)\n     ");
    for (int j = 0; j < 12; ++j)
        std::printf(" %4s", IdText(levels[static_cast<size_t>(j)].id).c_str());
    std::printf("\n");
    for (int i = 0; i < 12; ++i) {
        std::printf("%4s ", IdText(levels[static_cast<size_t>(i)].id).c_str());
        for (int j = 0; j < 12; ++j) {
            if (i == j) {
                std::printf("    -");
                continue;
            }
            const int a = std::min(i, j), b = std::max(i, j);
            double share = 0.0;
            if (i < j) {
                int differ = 0;
                for (size_t c = 0; c < layouts[static_cast<size_t>(a)].size(); ++c)
                    differ += layouts[static_cast<size_t>(a)][c] != layouts[static_cast<size_t>(b)][c] ? 1 : 0;
                share = static_cast<double>(differ) / static_cast<double>(layouts[static_cast<size_t>(a)].size());
                leastLayout = std::min(leastLayout, share);
                EXPECT_GE(share, 0.3) << "the layouts of sectors " << a + 1 << " and " << b + 1;
            } else {
                // Pixels that differ by more than a shade, from where play starts.
                const Pixels& pa = pictures[static_cast<size_t>(a)];
                const Pixels& pb = pictures[static_cast<size_t>(b)];
                int differ = 0, total = 0;
                for (int k = 0; k < rows; k += 4)
                    for (int x = 1; x < kT_Terrain_Width; x += 4) {
                        const uint16_t p = pa.At(x, pa.height - 1 - k), q = pb.At(x, pb.height - 1 - k);
                        int most = 0;
                        for (int shift : {0, 5, 10})
                            most = std::max(most, std::abs(((p >> shift) & 31) - ((q >> shift) & 31)));
                        differ += most > 2 ? 1 : 0;
                        ++total;
                    }
                share = static_cast<double>(differ) / total;
                leastPicture = std::min(leastPicture, share);
                EXPECT_GE(share, 0.5) << "the pictures of sectors " << a + 1 << " and " << b + 1;
            }
            std::printf(" %4.0f", share * 100.0);
        }
        std::printf("\n");
    }
    std::printf("least layout difference %.0f %%, least picture difference %.0f %%\n", leastLayout * 100.0,
                leastPicture * 100.0);
}
