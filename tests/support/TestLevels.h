// Small levels for whole games, as local tag files: terrain pictures whose pixels say where
// they are, media masks, and the levels' tagged text with their objects. Needs nothing but
// the format layer, so that benchmarks can write them too.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The play area the harness uses (TestScreenNumbers): 416 x 480.
constexpr int kTestGame_ViewWidth = 416;
constexpr int kTestGame_ViewHeight = 480;
// The narrowest terrain the view fits with the side scroll either way.
constexpr int kTestGame_TerrainWidth = kTestGame_ViewWidth + 63;

// A 16-bit TGA picture, its rows stored top first.
std::string TestTga16(int inWidth, int inHeight, const std::function<uint16_t(int inX, int inY)>& inPixel);

struct TestLevelObject {
    std::string unit;
    int x = 0;
    int y = 0;
    int heading = 0;
    bool stationary = false;
    bool terrainEffects = false;
};

struct TestLevelSpec {
    std::string id;
    std::string identifier;
    int width = kTestGame_TerrainWidth;
    int height = kTestGame_ViewHeight + 10;
    // The rectangle the level declares; {0, 0, 0, 0} means the terrain's own.
    int declaredWidth = 0;
    int declaredHeight = 0;
    std::string backgroundImage;  // empty: the id with "t" for its first character
    std::string mediaMask = "none";
    std::string music = "none";
    std::vector<TestLevelObject> objects;
    // The "#numObjects_INT" written; -1 means the number of objects.
    int declaredObjects = -1;
};

// The level's tagged text (plain).
std::string TestLevelText(const TestLevelSpec& inLevel);
// The terrain's pixel at (x, y): (x + 7 * y) & 0x7FFF.
uint16_t TestTerrainPixel(int inX, int inY);

// A local tag file: its type folder, its file name and its bytes as stored.
struct TestTagFile {
    std::string type;
    std::string fileName;
    std::string bytes;
};
// The level tag (scrambled) and, when asked, its terrain.
std::vector<TestTagFile> TestLevelFiles(const TestLevelSpec& inLevel, bool inWithTerrain);
// The twelve levels of the level order with their terrains, ids "lv01".."lv12", each
// inHeightAboveView rows higher than the view.
std::vector<TestTagFile> TestLevelSetFiles(int inHeightAboveView);
