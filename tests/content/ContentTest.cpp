// The content generator: runs it into a temporary folder and reads what it wrote through the
// game's own modules: the tag index, the list readers, the tagged-text parser, the image
// import and plate scan, and the sound and music readers.
#include "ContentFixture.h"
#include "G_Res_Perm.h"
#include "SSP_Spool.h"
#include "SR_Loudness.h"
#include "ST_SoundFile.h"
#include "TestEngine.h"
#include "U_Image.h"
#include "U_Mem.h"
#include "U_Pak.h"
#include "U_PixelBuffer.h"
#include "U_Prefs.h"
#include "U_SpritePlate.h"
#include "U_Token.h"
#include "U_Utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace content;

TEST_F(ContentTest, EveryPackEntryIsOneTagOfTheIndex)
{
    if (!HaveUnzip())
        GTEST_SKIP() << "unzip is not installed";
    int entries = 0;
    for (const char* pack : kPacks) {
        std::string listing;
        ASSERT_EQ(RunShell("unzip -Z1 " + Quoted(Generated(std::string("Paks/") + pack)), &listing), 0) << pack;
        entries += static_cast<int>(std::count(listing.begin(), listing.end(), '\n'));
    }
    // The index was built without a duplicate report (TearDown checks for boxes) and holds
    // every entry once; the preferences came from the packs, so none were saved beside them.
    EXPECT_EQ(U_Pak_GetNumTags(), entries);
    for (G_GameObject_ID listID : {kG_Res_TagID_StringList_PakCheck, kG_Res_TagID_StringList_Credits,
                                   kG_Res_TagID_StringList_Interface, kG_Res_TagID_StringList_PermGameStrings})
        EXPECT_TRUE(U_Pak_Tag_IsInIndex(kU_Pak_TagType_StringList, listID));
}

TEST_F(ContentTest, ZipToolsListAndTestEveryPackCleanly)
{
    if (!HaveUnzip())
        GTEST_SKIP() << "unzip is not installed";
    for (const char* pack : kPacks) {
        const std::string path = Quoted(Generated(std::string("Paks/") + pack));
        std::string output;
        EXPECT_EQ(RunShell("unzip -l " + path, &output), 0) << output;
        EXPECT_EQ(RunShell("unzip -t " + path, &output), 0) << output;
        EXPECT_NE(output.find("No errors detected"), std::string::npos) << output;
    }
}

TEST_F(ContentTest, PermanentListsHoldWhatTheirReadersNeed)
{
    G_Res_LoadPermData();
    G_Res_LoadPermGameStrings();

    const std::pair<int, float> fixed[] = {
        {kPerm_Float_FrontBufferWidth, 640}, {kPerm_Float_FrontBufferHeight, 480}, {kPerm_Float_PlayAreaWidth, 416},
        {kPerm_Float_PlayAreaHeight, 480},   {kPerm_Float_BufferDepth, 16},        {kPerm_Float_ScoreBarWidth, 224},
        {kPerm_Float_ScoreBarHeight, 480},   {kPerm_Float_BorderWidth, 0},         {kPerm_Float_TargetFrameRate, 60},
        {kPerm_Float_SoundChannels, 8},
    };
    for (const auto& [index, value] : fixed)
        EXPECT_EQ(G_Res_GetPermFloat(index), value) << "number " << index;
    EXPECT_GT(G_Res_GetPermFloat(kPerm_Float_MusicSpoolBufferSize), 0);
    EXPECT_LE(G_Res_GetPermFloat(kPerm_Float_TextShadowBlend), 32);

    // Every score-bar element lies inside the bar; the level-selection buttons on the screen.
    for (int i = 0; i < 2 * kPerm_Rect_ScoreBar_NumElements; ++i) {
        U_Rect r;
        G_Res_GetPermRect(i, r);
        EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right <= 224 && r.bottom <= 480 && r.left < r.right &&
                    r.top < r.bottom) << "rectangle " << i;
    }
    for (int i : {kPerm_Rect_LevelSelect_Previous, kPerm_Rect_LevelSelect_Select, kPerm_Rect_LevelSelect_Next}) {
        U_Rect r;
        G_Res_GetPermRect(i, r);
        EXPECT_TRUE(r.left >= 0 && r.right <= 640 && r.top >= 0 && r.bottom <= 480 && r.left < r.right) << i;
    }

    // The sprite and sound lists name tags that exist; the object list names the two craft
    // definitions and then units.
    for (int i = 0; i < kG_Res_NumPermSpriteIDs; ++i)
        EXPECT_TRUE(U_Pak_Tag_IsInIndex(kU_Pak_TagType_Image8, G_Res_GetPermSpriteID(i))) << "sprite " << i;
    for (int i = 0; i < kG_Res_NumPermSoundIDs; ++i)
        EXPECT_TRUE(U_Pak_Tag_IsInIndex(kU_Pak_TagType_Sound, G_Res_GetPermSoundID(i))) << "sound " << i;
    for (int i = 0; i < kG_Res_NumPermObjectIDs; ++i) {
        const bool craft = i == kPerm_Object_PlayerDef_Player1 || i == kPerm_Object_PlayerDef_Player2;
        EXPECT_TRUE(U_Pak_Tag_IsInIndex(craft ? kU_Pak_TagType_PlayerDef : kU_Pak_TagType_UnitDef,
                                        G_Res_GetPermObjectID(i))) << "object " << i;
    }

    // Lines: the game strings fit their 127 characters, the interface strings are all there
    // and the console prompt fits its 7.
    for (int i = 0; i < kG_Res_NumPermGameStrings; ++i)
        EXPECT_GT(std::strlen(G_Res_GetPermGameString(static_cast<G_Res_PermGameStringIndex>(i))), 0u) << i;
    char line[256];
    for (unsigned i = 0; i < 28; ++i) {
        ASSERT_TRUE(U_Pak_GetString(kG_Res_TagID_StringList_Interface, i, line, sizeof(line))) << i;
        EXPECT_LT(std::strlen(line), 255u) << i;
    }
    EXPECT_FALSE(U_Pak_GetString(kG_Res_TagID_StringList_Interface, 28, line, sizeof(line)));
    char prompt[8];
    ASSERT_TRUE(U_Pak_GetString(kG_Res_TagID_StringList_Interface, 16, prompt, sizeof(prompt)));
    ASSERT_TRUE(U_Pak_GetString(kG_Res_TagID_StringList_Interface, 16, line, sizeof(line)));
    EXPECT_STREQ(prompt, line);
}

TEST_F(ContentTest, CreditsArePagesOfTitlesAndLines)
{
    char line[256];
    int pages = 0, titles = 0;
    unsigned i = 0;
    for (; U_Pak_GetString(kG_Res_TagID_StringList_Credits, i, line, sizeof(line)); ++i) {
        const std::string text = line;
        if (text.find("<page ") != std::string::npos) {
            int ticks = 0;
            EXPECT_EQ(std::sscanf(text.c_str() + text.find(' ') + 1, "%i", &ticks), 1) << text;
            EXPECT_GT(ticks, 0) << text;
            ++pages;
        }
        titles += text.find("<title>") != std::string::npos;
    }
    EXPECT_GE(pages, 2);
    EXPECT_EQ(titles, pages);
    // The last line ends a page: nothing follows it.
    ASSERT_GT(i, 0u);
    ASSERT_TRUE(U_Pak_GetString(kG_Res_TagID_StringList_Credits, i - 1, line, sizeof(line)));
    EXPECT_NE(std::string(line).find("<page "), std::string::npos);
}

TEST_F(ContentTest, EveryTextFormatHoldsAllSixteenKeys)
{
    const char* keys[] = {"#Loc_X_INT", "#Loc_Y_INT", "#Format_ID", "#Monospaced_BOOL", "#DrawShadows_BOOL",
                          "#BlendAmount_0To32_INT", "#SpaceBetweenChars_INT", "#Colorise_Do_BOOL",
                          "#ColoriseColor_RGB", "#ColorStrip_Do_BOOL", "#ColorStrip_HOffset_INT",
                          "#ColorStrip_VOffset_INT", "#ColorStrip_BlendAmount_0To32_INT", "#ColorStrip_Color_RGB",
                          "#ColorStrip_MinWidth_INT", "#ColorStrip_MinHeight_INT"};
    const std::set<std::string> anchors{"LEFT", "CENT", "RIGH", "CEBU", "CEGA"};
    int formats = 0;
    for (int i = 0; i < 54; ++i) {
        const G_GameObject_ID id = U_Pak_GetObjectID(kG_Res_TagID_IDList_GameTextFormats, static_cast<unsigned>(i));
        ASSERT_NE(id, kG_GameObject_ID_None) << "text format " << i;
        const std::string text = TagBytes(kU_Pak_TagType_TextFormat, id, true);
        ASSERT_FALSE(text.empty()) << i;
        for (const char* key : keys) {
            std::string copy = text;
            const char* value = U_Token_Get(copy.data(), key, "<", ">");
            ASSERT_NE(value, nullptr) << "format " << i << " lacks " << key;
            const std::string v = value;
            if (std::string(key).find("BlendAmount") != std::string::npos) {
                EXPECT_TRUE(std::atoi(v.c_str()) >= 0 && std::atoi(v.c_str()) <= 32) << i << key;
            }
            if (std::string(key).find("_RGB") != std::string::npos) {
                EXPECT_EQ(v.size(), 6u) << i << key;
            }
            if (std::string(key) == "#Format_ID") {
                EXPECT_EQ(anchors.count(v), 1u) << i << " anchor " << v;
            }
        }
        ++formats;
    }
    EXPECT_EQ(formats, 54);
    EXPECT_EQ(U_Pak_GetObjectID(kG_Res_TagID_IDList_GameTextFormats, 54), kG_GameObject_ID_None);
}

// Every sprite group scans to its frames: the font to 91 frames of one line height (the last
// the invisible space), the buttons to frames of one size whether lit or not.
TEST_F(ContentTest, EveryPlateScansToItsFrames)
{
    auto scan = [](G_GameObject_ID inID) { return ScanPlate(inID); };
    auto sizes = [](const std::vector<U_Rect>& inRects) {
        std::vector<std::pair<int, int>> out;
        for (const U_Rect& r : inRects)
            out.emplace_back(r.right - r.left, r.bottom - r.top);
        return out;
    };

    const G_GameObject_ID fontID = U_Pak_GetObjectID(kG_Res_TagID_IDList_TextSprites, 0);
    const std::vector<U_Rect> font = scan(fontID);
    ASSERT_EQ(font.size(), 91u);
    for (const U_Rect& r : font)
        EXPECT_EQ(r.bottom - r.top, font[0].bottom - font[0].top);

    G_Res_LoadPermData();
    const size_t expected[kG_Res_NumPermSpriteIDs] = {2, 4, 2, 7, 7, 1, 4, 4};
    std::vector<std::vector<U_Rect>> groups;
    for (int i = 0; i < kG_Res_NumPermSpriteIDs; ++i) {
        groups.push_back(scan(G_Res_GetPermSpriteID(i)));
        EXPECT_EQ(groups.back().size(), expected[i]) << "sprite group " << i;
    }
    EXPECT_EQ(sizes(groups[kPerm_Sprite_MenuButton]), sizes(groups[kPerm_Sprite_MenuButtonHighlighted]));
    EXPECT_EQ(sizes(groups[kPerm_Sprite_LevelSelectArrow]), sizes(groups[kPerm_Sprite_LevelSelectArrowHovered]));
}

// The menu's buttons are hit-tested with their bounds included, each rectangle its face's frame
// centred on its place: no point of the screen may light two of them, plain or lit.
TEST_F(ContentTest, MenuButtonRectanglesShareNoPoint)
{
    G_Res_LoadPermData();
    const int frames[] = {0, 1, 2, 4, 5, 6};  // buttons 1 to 6
    const int x = U_Utils_TruncateToInt(G_Res_GetPermFloat(kPerm_Float_FrontBufferWidth)) / 2;
    const int y0 = U_Utils_TruncateToInt(G_Res_GetPermFloat(kPerm_Float_MenuButtonY));
    const int step = U_Utils_TruncateToInt(G_Res_GetPermFloat(kPerm_Float_MenuButtonStepY));
    for (int sprite : {kPerm_Sprite_MenuButton, kPerm_Sprite_MenuButtonHighlighted}) {
        const std::vector<U_Rect> faces = ScanPlate(G_Res_GetPermSpriteID(sprite));
        ASSERT_EQ(faces.size(), 7u) << "sprite " << sprite;
        std::vector<U_Rect> buttons;
        for (int k = 1; k <= 6; ++k) {
            const U_Rect& face = faces[static_cast<size_t>(frames[k - 1])];
            const int w = face.right - face.left, h = face.bottom - face.top;
            const int left = x - w / 2, top = y0 + k * step - h / 2;
            buttons.push_back(U_Rect{top, left, top + h, left + w});
        }
        for (size_t a = 0; a < buttons.size(); ++a)
            for (size_t b = a + 1; b < buttons.size(); ++b) {
                const U_Rect& p = buttons[a];
                const U_Rect& q = buttons[b];
                const bool share = p.left <= q.right && q.left <= p.right && p.top <= q.bottom && q.top <= p.bottom;
                EXPECT_FALSE(share) << "buttons " << a + 1 << " and " << b + 1 << " of sprite " << sprite << " share rows "
                                    << std::max(p.top, q.top) << " to " << std::min(p.bottom, q.bottom);
            }
        for (const U_Rect& r : buttons)
            EXPECT_TRUE(r.top >= 0 && r.bottom < 480) << "a button leaves the screen";
    }
}

TEST_F(ContentTest, PicturesHaveTheSizesOfTheirScreens)
{
    struct Picture {
        G_GameObject_ID id;
        int width, height;  // 0: at most the screen
    } pictures[] = {{kG_Res_TagID_Image_Background, 640, 480},
                    {kG_Res_TagID_Image_LevelSelect, 640, 480},
                    {kG_Res_TagID_Image_ScoreBar, 224, 480},
                    {kG_Res_TagID_Image_Publisher, 0, 0}};
    for (const Picture& p : pictures) {
        std::unique_ptr<U_PixelBuffer> image(U_Image_GetPixelBuffer(p.id, 16, kU_Image_Type_TGA));
        ASSERT_TRUE(image) << p.id;
        int w = 0, h = 0;
        image->GetDimensions(&w, &h);
        if (p.width > 0) {
            EXPECT_EQ(w, p.width);
            EXPECT_EQ(h, p.height);
        } else {
            EXPECT_TRUE(w > 0 && w <= 640 && h > 0 && h <= 480);
        }
    }
}

// The preferences a first start finds in the packs: a record of the current version with the
// program's default settings (the first-start dialog still to come) but for the sound and
// music volumes of the mix as shipped (measured by the loudness checks), and its default
// table, whose rows name sectors of this game, every one a level of the list, the better
// scores having reached further.
TEST_F(ContentTest, FirstStartPreferencesNameTheGamesOwnSectors)
{
    void* block = U_Pak_GetPtrToTagData(kU_Pak_TagType_Prefs, kG_Res_TagID_Prefs);
    ASSERT_NE(block, nullptr);
    U_Prefs given{};
    const bool read = U_Prefs_ReadRecord(static_cast<const uint8_t*>(block), U_Mem_Ptr_GetSize(block), given);
    U_Mem_Ptr_Dispose(block);
    ASSERT_TRUE(read);
    EXPECT_EQ(given.fVersion, kU_Prefs_Version);
    EXPECT_FALSE(given.fBooleans[kU_Prefs_Bool_ConfigDialogShown]);

    // The program's own defaults, which the record keeps but for the sector names.
    U_Prefs& live = U_Prefs_GetLive();
    const U_Prefs kept = live;
    std::memset(&live, 0, sizeof live);
    live.fVersion = kU_Prefs_Version;
    U_Prefs_SetHighScoresToDefaults();
    U_Prefs_InitAppSpecificPrefs(true);
    U_Prefs defaults = live;
    live = kept;
    std::memcpy(defaults.fHighScoreLevelNames, given.fHighScoreLevelNames, sizeof defaults.fHighScoreLevelNames);
    for (int volume : {kU_Prefs_Int_SoundVolume, kU_Prefs_Int_MusicVolume}) {
        EXPECT_GE(given.fIntegers[volume], 0);
        EXPECT_LE(given.fIntegers[volume], 100);
        defaults.fIntegers[volume] = given.fIntegers[volume];
    }
    std::vector<uint8_t> expected(kU_Prefs_RecordSize), stored(kU_Prefs_RecordSize);
    U_Prefs_WriteRecord(defaults, expected.data());
    U_Prefs_WriteRecord(given, stored.data());
    EXPECT_TRUE(expected == stored) << "the record differs from the program's defaults beyond the volumes and the sector names";

    std::vector<std::string> sectors;
    U_Token_SetUpForParsing("levels", false);
    for (G_GameObject_ID level : TagsOfType(kU_Pak_TagType_Level)) {
        const std::string text = TagBytes(kU_Pak_TagType_Level, level, true);
        char name[64] = {};
        int at = 0;
        U_Token_GetString(text.c_str(), at, "#name_STR", name, sizeof name);
        sectors.push_back(name);
    }
    ASSERT_EQ(sectors.size(), 12u);
    int previous = 0;
    for (int row = kU_Prefs_NumHighScores - 1; row >= 0; --row) {
        const auto found = std::find(sectors.begin(), sectors.end(), given.fHighScoreLevelNames[row]);
        ASSERT_NE(found, sectors.end()) << "row " << row + 1 << ": " << given.fHighScoreLevelNames[row];
        const int sector = static_cast<int>(found - sectors.begin());
        EXPECT_GE(sector, previous) << "row " << row + 1;
        previous = sector;
    }
    EXPECT_GT(previous, 0) << "the best scores reach past the first sector";
}

// The high-score table is drawn over the menu's background: its rows keep clear of the lit rim
// of the planet at the bottom of the sky. The rim is a long bright streak, where the stars are
// a few bright pixels each, so a row line of the table may hold no long run of bright pixels.
TEST_F(ContentTest, HighScoreRowsKeepClearOfThePlanetRim)
{
    G_Res_LoadPermData();
    std::unique_ptr<U_PixelBuffer> image(U_Image_GetPixelBuffer(kG_Res_TagID_Image_Background, 16, kU_Image_Type_TGA));
    ASSERT_TRUE(image);
    int w = 0, h = 0;
    image->GetDimensions(&w, &h);
    uint8_t* base = nullptr;
    int32_t rowBytes = 0;
    image->GetPixelInfo(&base, &rowBytes);
    auto bright = [&](int inX, int inY) {
        const uint16_t p = reinterpret_cast<const uint16_t*>(base + inY * rowBytes)[inX];
        return ((p >> 10) & 31) + ((p >> 5) & 31) + (p & 31) >= 48;  // about 160 of 255 on average
    };
    // The rows' lines, from the first row's y to a row step below the last, across the table.
    const int first = G_Res_GetPermInt(kPerm_Float_HighScoreFirstRowY);
    const int step = G_Res_GetPermInt(kPerm_Float_HighScoreRowStep);
    const int top = std::max(0, first), bottom = std::min(h, first + kU_Prefs_NumHighScores * step);
    ASSERT_LT(top, bottom);
    int longest = 0, at = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = 0, run = 0; x < w; ++x) {
            run = bright(x, y) ? run + 1 : 0;
            if (run > longest) {
                longest = run;
                at = y;
            }
        }
    EXPECT_LT(longest, 12) << "a bright streak of " << longest << " pixels on line " << at << " behind the rows from "
                           << top << " to " << bottom;
}

// The music: the menu and pre-level pieces and every level's.
static std::vector<G_GameObject_ID> MusicPieces()
{
    std::vector<G_GameObject_ID> pieces = {kG_Res_TagID_Music_Interface, kG_Res_TagID_Music_PreLevel};
    U_Token_SetUpForParsing("music", false);
    for (G_GameObject_ID level : ContentTest::TagsOfType(kU_Pak_TagType_Level)) {
        const std::string text = ContentTest::TagBytes(kU_Pak_TagType_Level, level, true);
        int at = 0;
        G_GameObject_ID music = 0;
        U_Token_GetID(text.c_str(), at, "#music_ID", music);
        if (std::find(pieces.begin(), pieces.end(), music) == pieces.end())
            pieces.push_back(music);
    }
    return pieces;
}

TEST_F(ContentTest, EverySoundParsesAsOneChannelAiff)
{
    std::vector<G_GameObject_ID> sounds = TagsOfType(kU_Pak_TagType_Sound);
    const std::vector<G_GameObject_ID> music = MusicPieces();
    sounds.erase(std::remove_if(sounds.begin(), sounds.end(),
                                [&](G_GameObject_ID id) { return std::find(music.begin(), music.end(), id) != music.end(); }),
                 sounds.end());
    EXPECT_GT(sounds.size(), 25u);  // the 24 permanent sounds, the publisher's and those of play
    for (G_GameObject_ID id : sounds) {
        std::string bytes = TagBytes(kU_Pak_TagType_Sound, id, false);
        ST_SoundInfo info{};
        ASSERT_EQ(_ST_ParseSoundImage(reinterpret_cast<uint8_t*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &info), 0)
            << id;
        EXPECT_EQ(info.channels, 1);
        EXPECT_EQ(info.bits, 16);
        EXPECT_EQ(info.sampleRate, 22050u << 16);
        EXPECT_GT(info.dataSize, 0u);
        // Headroom: no effect reaches the rails on its own, so a mix of them has room.
        int peak = 0;
        for (uint32_t i = 0; i + 1 < info.dataSize; i += 2) {
            int16_t sample;
            std::memcpy(&sample, info.data + i, sizeof(sample));  // the parser left machine order
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        EXPECT_LE(peak, 26000) << id;
    }
}

// The music reader recognises every piece from its header, and their packets decode to music
// at a sound level: neither silent nor driven into the rails.
TEST_F(ContentTest, MusicPiecesDecodeAsTheMusicReaderReadsThem)
{
    const std::vector<G_GameObject_ID> pieces = MusicPieces();
    EXPECT_GE(pieces.size(), 2u + 6u);   // six level pieces at least
    for (G_GameObject_ID id : pieces) {
        const std::string bytes = TagBytes(kU_Pak_TagType_Sound, id, false);
        ASSERT_GT(bytes.size(), 4096u);
        SSP_SoundDescription description{};
        ASSERT_EQ(SSP_Priv_ParseSoundHeader(&description, reinterpret_cast<const uint8_t*>(bytes.data()), 4096), 0);
        EXPECT_EQ(description.formatCode, 4 | 0x8000);
        EXPECT_EQ(description.sampleRate, 22050u);
        EXPECT_EQ(description.outputLength, description.rawSize / 68 * 256);
        ASSERT_LE(description.dataOffset + description.rawSize, static_cast<int64_t>(bytes.size()));
        ASSERT_EQ(description.rawSize % 68, 0);

        int peak = 0;
        double energy = 0;
        int16_t frames[128];
        const int64_t pairs = description.rawSize / 68;
        for (int64_t p = 0; p < pairs; ++p) {
            ZADPCMDecodeBlock(reinterpret_cast<const uint8_t*>(bytes.data()) + description.dataOffset + p * 68, frames);
            for (int16_t sample : frames) {
                peak = std::max(peak, std::abs(static_cast<int>(sample)));
                energy += static_cast<double>(sample) * sample;
            }
        }
        const double rms = std::sqrt(energy / (pairs * 128.0));
        // Sounding, with room for the effects (their loudness is checked below).
        EXPECT_GT(peak, 1000) << id;
        EXPECT_LT(peak, 32700) << id;
        EXPECT_GT(rms, 100.0) << id;
    }
}

namespace {

std::string IdText(G_GameObject_ID inID)
{
    char text[5];
    G_GameObject_GetStringID(inID, text);
    return text;
}

double Decibels(double inLevel) { return inLevel > 0 ? 20.0 * std::log10(inLevel / 32768.0) : -200.0; }

// A music piece decoded as the music reader decodes it: 22,050 frames a second, left and right.
std::vector<int16_t> DecodedMusic(G_GameObject_ID inID)
{
    const std::string bytes = ContentTest::TagBytes(kU_Pak_TagType_Sound, inID, false);
    SSP_SoundDescription description{};
    if (bytes.size() < 4096 ||
        SSP_Priv_ParseSoundHeader(&description, reinterpret_cast<const uint8_t*>(bytes.data()), 4096) != 0 ||
        description.dataOffset + description.rawSize > static_cast<int64_t>(bytes.size()))
        return {};
    std::vector<int16_t> samples(static_cast<size_t>(description.rawSize / 68) * 128);
    for (size_t p = 0; p < samples.size() / 128; ++p)
        ZADPCMDecodeBlock(reinterpret_cast<const uint8_t*>(bytes.data()) + description.dataOffset + p * 68, &samples[p * 128]);
    return samples;
}

struct MusicFigures {
    double seconds = 0, peak = 0, rms = 0, loudestWindow = 0;  // levels in dBFS
};

// Length, peak, RMS over the whole piece and the loudest 3-s window's RMS.
MusicFigures Measure(const std::vector<int16_t>& inSamples)
{
    MusicFigures figures;
    figures.seconds = static_cast<double>(inSamples.size() / 2) / 22050.0;
    int peak = 0;
    double energy = 0, window = 0, loudest = 0;
    const size_t windowSamples = 3 * 22050 * 2;
    for (size_t i = 0; i < inSamples.size(); ++i) {
        const double x = inSamples[i];
        peak = std::max(peak, std::abs(static_cast<int>(inSamples[i])));
        energy += x * x;
        window += x * x;
        if ((i + 1) % windowSamples == 0) {
            loudest = std::max(loudest, window);
            window = 0;
        }
    }
    figures.peak = Decibels(peak);
    figures.rms = Decibels(std::sqrt(energy / static_cast<double>(std::max<size_t>(1, inSamples.size()))));
    figures.loudestWindow = Decibels(std::sqrt(loudest / windowSamples));
    return figures;
}

// How unlike itself a piece is at its most self-similar shift: the level of each stretch of
// 8,192 samples (a new one every 1,024) in a low and a high band (dB), compared with itself
// shifted round the loop by every lag from 5 s to the whole piece less 5 s; the smallest mean
// difference in dB. A piece that only repeats a shorter phrase comes close to 0 (about 0.2 dB)
// at that phrase's length.
double LeastSelfDifference(const std::vector<int16_t>& inSamples)
{
    constexpr size_t kFrame = 1024, kStretch = 8;
    std::vector<double> lowEnergy, highEnergy;
    double state = 0, low = 0, high = 0;
    const double a = 1.0 - std::exp(-2.0 * 3.14159265 * 300.0 / 22050.0);
    for (size_t i = 0; i + 1 < inSamples.size(); i += 2) {
        const double x = 0.5 * (inSamples[i] + inSamples[i + 1]);
        state += a * (x - state);
        low += state * state;
        high += (x - state) * (x - state);
        if ((i / 2 + 1) % kFrame == 0) {
            lowEnergy.push_back(low);
            highEnergy.push_back(high);
            low = high = 0;
        }
    }
    const size_t n = lowEnergy.size();
    std::vector<double> lowLevel(n), highLevel(n);
    for (size_t t = 0; t < n; ++t) {
        double l = 0, h = 0;
        for (size_t k = 0; k < kStretch; ++k) {
            l += lowEnergy[(t + k) % n];
            h += highEnergy[(t + k) % n];
        }
        lowLevel[t] = 10.0 * std::log10(l / (kFrame * kStretch) + 1.0);
        highLevel[t] = 10.0 * std::log10(h / (kFrame * kStretch) + 1.0);
    }
    const size_t margin = static_cast<size_t>(5.0 * 22050 / kFrame);
    double least = 1e9;
    for (size_t lag = margin; lag + margin < n; ++lag) {
        double sum = 0;
        for (size_t t = 0; t < n; ++t)
            sum += std::fabs(lowLevel[t] - lowLevel[(t + lag) % n]) + std::fabs(highLevel[t] - highLevel[(t + lag) % n]);
        least = std::min(least, sum / (2.0 * static_cast<double>(n)));
    }
    return least;
}

}  // namespace

// Every piece of a kind has one loudness (the level pieces one, the pieces of the menus
// another), with its peaks well under full scale so that the effects have room over it (the
// mix itself is measured by the loudness checks); every level's piece plays at least a
// minute and a half, without repeating itself sooner, and loops without a seam.
TEST_F(ContentTest, MusicHasOneLoudnessRoomForTheEffectsAndIsLongEnough)
{
    const std::vector<G_GameObject_ID> pieces = MusicPieces();
    const std::vector<G_GameObject_ID> levelPieces(pieces.begin() + 2, pieces.end());
    double quietest[2] = {0, 0}, loudest[2] = {-200, -200};
    for (G_GameObject_ID id : pieces) {
        const std::vector<int16_t> samples = DecodedMusic(id);
        ASSERT_FALSE(samples.empty()) << IdText(id);
        const MusicFigures f = Measure(samples);
        const double loudness = SR_Loudness_Integrated(samples, 22050);
        const bool level = std::find(levelPieces.begin(), levelPieces.end(), id) != levelPieces.end();
        const double selfDifference = level ? LeastSelfDifference(samples) : 0.0;
        std::printf("music %s: %.1f s, %.1f LUFS, peak %.1f dBFS, RMS %.1f dBFS, loudest 3 s %.1f dBFS, "
                    "least self-difference %.1f dB\n",
                    IdText(id).c_str(), f.seconds, loudness, f.peak, f.rms, f.loudestWindow, selfDifference);
        EXPECT_LT(f.peak, -9.0) << IdText(id);
        quietest[level] = std::min(quietest[level], loudness);
        loudest[level] = std::max(loudest[level], loudness);
        if (level) {
            EXPECT_GE(f.seconds, 90.0) << IdText(id);
            EXPECT_GT(selfDifference, 1.0) << IdText(id) << " repeats itself";
        }
        // The loop's seam: the last frame leads into the first as smoothly as the music moves.
        std::vector<size_t> steps(65536);
        for (size_t i = 2; i < samples.size(); ++i)
            ++steps[static_cast<size_t>(std::abs(samples[i] - samples[i - 2]))];
        int typical = 0;  // 999 steps in 1,000 are no larger
        for (size_t below = 0; below < samples.size() * 999 / 1000; below += steps[static_cast<size_t>(typical++)]) {
        }
        for (size_t c = 0; c < 2; ++c)
            EXPECT_LE(std::abs(samples[c] - samples[samples.size() - 2 + c]), typical) << IdText(id) << " seam";
    }
    for (int level = 0; level < 2; ++level)
        EXPECT_LE(loudest[level] - quietest[level], 1.0) << (level ? "level pieces" : "menu pieces");
}

// The build ran the generator once; one more run, over an installation a player has used,
// writes the same bytes again (the packs come out byte for byte the same run to run), keeps what
// the player saved and other packs, and clears away only packs of its own that it no longer
// makes. One of its own packs is left stale so that a run that kept old packs shows.
TEST(ContentGenerator, RunningAgainWritesTheSameBytesAndKeepsThePlayersFiles)
{
    TestAppFolder folder(false);
    const std::string data = folder.Path() + "/ Data";
    fs::create_directories(data + "/Local/pref");
    fs::create_directories(data + "/Local/film");
    fs::create_directories(data + "/Paks");
    TestWriteFile(data + "/Local/pref/Preferences[pref].pref", "saved preferences");
    TestWriteFile(data + "/Local/film/Last Film[lafi].film", "saved film");
    TestWriteFile(data + "/Paks/Extra Levels.zip", "someone else's pack");
    TestWriteFile(data + "/Paks/Corvane Retired.zip", "a pack the generator no longer makes");
    TestWriteFile(data + "/Paks/" + kPacks[0], "a stale pack of its own");

    ASSERT_EQ(RunTool(data), 0);
    for (const char* type : {"im08", "im16", "soun", "stli", "flli", "wede", "reli", "edli", "coli", "tefo", "plde",
                             "pref", "film", "unde", "leve"})
        EXPECT_TRUE(fs::is_directory(data + "/Local/" + type)) << type;
    uintmax_t total = 0;
    for (const char* pack : kPacks) {
        const std::string made = TestReadFile(data + "/Paks/" + pack);
        EXPECT_FALSE(made.empty()) << pack;
        EXPECT_TRUE(made == TestReadFile(BuildPack(pack))) << pack << " differs from the build's";
        total += made.size();
    }
    EXPECT_LT(total, 200u * 1024 * 1024);
    EXPECT_EQ(TestReadFile(data + "/Local/pref/Preferences[pref].pref"), "saved preferences");
    EXPECT_EQ(TestReadFile(data + "/Local/film/Last Film[lafi].film"), "saved film");
    EXPECT_TRUE(fs::exists(data + "/Paks/Extra Levels.zip"));
    EXPECT_FALSE(fs::exists(data + "/Paks/Corvane Retired.zip"));
}
