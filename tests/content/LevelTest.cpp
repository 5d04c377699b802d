// The generated levels: each level file reads key by key in the order the level loader reads
// it, names only what was generated, and its terrain, media mask and preview fit the scroller
// and the level selection.
#include "ContentFixture.h"
#include "U_Image.h"
#include "U_Mem.h"
#include "U_Pak.h"
#include "U_PixelBuffer.h"
#include "U_Token.h"
#include "U_Utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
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
