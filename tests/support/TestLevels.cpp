// Small levels as local tag files.
#include "TestLevels.h"

#include "F_LevelOrder.h"
#include "F_Scramble.h"

#include <cstdio>

namespace {
// Appends the low byte, then the high byte: 0x1234 adds 0x34 and then 0x12. Only the low 16 bits
// of inValue are kept.
void PutLE16(std::string& inOut, int inValue)
{
    inOut += static_cast<char>(inValue & 0xFF);
    inOut += static_cast<char>((inValue >> 8) & 0xFF);
}

// The terrain of a level: its own, or the level's id with a "t" for its first character.
std::string BackgroundID(const TestLevelSpec& inLevel)
{
    // An empty backgroundImage falls back on the id, so the id must not be empty: its first
    // character is overwritten, and "lv01" gives "tv01".
    if (!inLevel.backgroundImage.empty())
        return inLevel.backgroundImage;
    std::string id = inLevel.id;
    id[0] = 't';
    return id;
}

}  // namespace

std::string TestTga16(int inWidth, int inHeight, const std::function<uint16_t(int, int)>& inPixel)
{
    // Header: no image ID, no colour map, uncompressed true colour, 16 bits, top-left origin.
    std::string bytes(18, '\0');
    bytes[2] = 2;
    // Width and height are stored little-endian in bytes 12 to 15. For example, 479, the default
    // terrain width, is written as 0xDF and then 0x01.
    bytes[12] = static_cast<char>(inWidth & 0xFF);
    bytes[13] = static_cast<char>(inWidth >> 8);
    bytes[14] = static_cast<char>(inHeight & 0xFF);
    bytes[15] = static_cast<char>(inHeight >> 8);
    bytes[16] = 16;
    // Bit 5 of the descriptor asks for the top-left origin, so the rows that follow start at y =
    // 0, and each pixel is two little-endian bytes.
    bytes[17] = 0x20;
    bytes.reserve(bytes.size() + 2u * static_cast<size_t>(inWidth) * static_cast<size_t>(inHeight));
    for (int y = 0; y < inHeight; ++y)
        for (int x = 0; x < inWidth; ++x)
            PutLE16(bytes, inPixel(x, y));
    return bytes;
}

// The low 15 bits keep the top bit clear. At (3, 2) the pixel is 3 + 14 = 17, and along a row each
// pixel is one more than its left neighbour.
uint16_t TestTerrainPixel(int inX, int inY) { return static_cast<uint16_t>((inX + 7 * inY) & 0x7FFF); }

std::string TestLevelText(const TestLevelSpec& inLevel)
{
    // A positive declared size replaces the terrain's size only in the written rectangle. The
    // terrain picture keeps width and height, so a level can declare a rectangle that its picture
    // does not match.
    const int width = inLevel.declaredWidth > 0 ? inLevel.declaredWidth : inLevel.width;
    const int height = inLevel.declaredHeight > 0 ? inLevel.declaredHeight : inLevel.height;
    const std::string background = BackgroundID(inLevel);
    std::string text;
    text += "#name_STR<Level " + inLevel.id + ">\r\n";
    text += "#indentifier_STR<" + inLevel.identifier + ">\r\n";
    text += "#description_STR<A level of the tests.>\r\n";
    text += "#copyright_STR<Corvane tests>\r\n";
    text += "#background_RECT<0, 0, " + std::to_string(width) + ", " + std::to_string(height) + ">\r\n";
    text += "#backgroundImage_ID<" + background + ">\r\n";
    text += "#previewImage_ID<none>\r\n";
    text += "#music_ID<" + inLevel.music + ">\r\n";
    text += "#mediaMask_ID<" + inLevel.mediaMask + ">\r\n";
    text += "#briefing_ID<none>\r\n";
    // declaredObjects lets a level state a count other than the number of objects listed, while
    // every listed object is still written.
    const int declared =
        inLevel.declaredObjects != -1 ? inLevel.declaredObjects : static_cast<int>(inLevel.objects.size());
    text += "#numObjects_INT<" + std::to_string(declared) + ">\r\n";
    for (const TestLevelObject& object : inLevel.objects) {
        text += "#unit_ID<" + object.unit + ">\r\n";
        text += "#layer_ID<grnd>\r\n";
        text += "#xLoc_INT<" + std::to_string(object.x) + ">\r\n";
        text += "#yLoc_INT<" + std::to_string(object.y) + ">\r\n";
        text += "#headingDegrees_INT<" + std::to_string(object.heading) + ">\r\n";
        text += std::string("#isStationary_BOOL<") + (object.stationary ? "TRUE" : "FALSE") + ">\r\n";
        text += std::string("#enableTerrainEffects_BOOL<") + (object.terrainEffects ? "TRUE" : "FALSE") + ">\r\n";
    }
    return text;
}

std::vector<TestTagFile> TestLevelFiles(const TestLevelSpec& inLevel, bool inWithTerrain)
{
    std::string text = TestLevelText(inLevel);
    // Only the level text is scrambled, in place, before it is stored; the terrain picture is
    // stored as plain bytes.
    F_Scramble(text.data(), text.size());
    std::vector<TestTagFile> files = {{"leve", "Level[" + inLevel.id + "].lvl", text}};
    if (inWithTerrain)
        files.push_back({"im16", "Image[" + BackgroundID(inLevel) + "].tga",
                         TestTga16(inLevel.width, inLevel.height, TestTerrainPixel)});
    return files;
}

std::vector<TestTagFile> TestLevelSetFiles(int inHeightAboveView)
{
    std::vector<TestTagFile> files;
    for (int i = 0; i < kF_LevelOrder_NumLevels; ++i) {
        char id[8];
        // The ids start at "lv01" for i = 0. Eight bytes hold "lv", two digits and the terminator.
        std::snprintf(id, sizeof id, "lv%02d", i + 1);
        TestLevelSpec level;
        level.id = id;
        level.identifier = kF_LevelOrder_Identifiers[i];
        // Each level takes the default width and a height inHeightAboveView rows above the 480-row
        // view, so 20 gives 500 rows.
        level.height = kTestGame_ViewHeight + inHeightAboveView;
        for (TestTagFile& file : TestLevelFiles(level, true))
            files.push_back(std::move(file));
    }
    return files;
}
