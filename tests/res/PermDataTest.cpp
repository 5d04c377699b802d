// The permanent data: the tables read from the identifier, rectangle, number, colour and
// string lists, what happens when the data is incomplete, and the registry's queries.
#include "F_ListText.h"
#include "G_Res.h"
#include "TestPermData.h"
#include "TestEngine.h"
#include "U_Pak.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {
// "#<name> <value>" entries, one a line, as the list tags hold them.
std::string Entries(int inCount, std::string (*inValue)(int))
{
    // Calls inValue for each index from 0 to inCount - 1 and hands the values to
    // F_ListText_Numbered with CRLF line ends. A count of 0 gives a list with no values, which the
    // failure tests depend on.
    std::vector<std::string> values;
    for (int i = 0; i < inCount; ++i)
        values.push_back(inValue(i));
    return F_ListText_Numbered(values, kF_ListText_LineEnd_CRLF, "entry");
}

std::string IDValue(int i)
{
    // The five bytes hold 'i', three digits and the terminator, so 7 becomes "i007". From 1000
    // upward, snprintf keeps only the first four characters.
    char id[5];
    std::snprintf(id, sizeof(id), "i%03d", i);
    return id;
}
// For index 21 this gives "21, 1021, -7, 0x10". The rectangle test reads that back as left 21, top
// 1021, right -7 and bottom 16, so the last field is parsed as hex.
std::string RectValue(int i) { return std::to_string(i) + ", " + std::to_string(i + 1000) + ", -7, 0x10"; }
// Index i reads back as i + 0.25. That is how the tests tell which entry a named float index lands
// on: 52.25 shows that kPerm_Float_FrontBufferWidth is index 52.
std::string FloatValue(int i) { return std::to_string(i) + ".25"; }
// The index is ignored, so every colour entry is the same.
std::string ColorValue(int) { return "FF0000"; }
}  // namespace

// A data folder with every permanent list complete; tests then spoil one list.
class PermDataTest : public TestEngineFixture {
protected:
    // Each list is complete except the sounds and is written before U_Pak_Init and G_Res_Init. No
    // table is loaded here; each test calls the loader it checks, so it can spoil a list first.
    void SetUp() override
    {
        StartEngine({.boxes = &kTestBoxes_ToFile, .clockStepMs = 17});
        WriteList("stli", "Check[pali].txt", "x");
        WriteList("edli", "Sprites[gasp].id", Entries(kG_Res_NumPermSpriteIDs, IDValue));
        WriteList("edli", "Sounds[gaso].id", Entries(kG_Res_NumPermSoundIDs - 4, IDValue));  // the last four (20-23) missing
        WriteList("reli", "Rects[inre].rect", Entries(kG_Res_NumPermRects, RectValue));
        WriteList("flli", "Numbers[gafl].flt", Entries(kG_Res_NumPermFloats, FloatValue));
        WriteList("coli", "Colors[gaco].co", Entries(kG_Res_NumPermColors, ColorValue));
        WriteList("edli", "Objects[gaob].id", Entries(kG_Res_NumPermObjectIDs, IDValue));
        // Game strings are separated by a lone CR, unlike the CRLF lines that Entries builds.
        std::string lines;
        for (int i = 0; i < kG_Res_NumPermGameStrings; ++i)
            lines += "String " + std::to_string(i) + "\r";
        WriteList("stli", "GameStrings[pgsl].txt", lines);
        U_Pak_Init();
        G_Res_Init();
    }

    // Shuts down in the reverse of the order SetUp started things.
    void TearDown() override
    {
        G_Res_ShutDown();
        U_Pak_ShutDown();
        StopEngine();
    }

    // The tag index is rebuilt after every write. A list that a test rewrites after SetUp is only
    // found through this rebuild.
    void WriteList(const std::string& inType, const std::string& inName, const std::string& inText)
    {
        TestWriteLocalTag(inType, inName, inText, true);
        U_Pak_BuildTagIndex(false, false);
    }
};

TEST_F(PermDataTest, LoadsEveryTableInListOrder)
{
    // Nothing is loaded until this call, so the getters below read what the load put in the
    // tables.
    G_Res_LoadPermData();

    EXPECT_EQ(G_Res_GetPermSpriteID(0), G_GameObject_MakeID("i000"));
    EXPECT_EQ(G_Res_GetPermSpriteID(7), G_GameObject_MakeID("i007"));
    EXPECT_EQ(G_Res_GetPermSoundID(19), G_GameObject_MakeID("i019"));
    EXPECT_EQ(G_Res_GetPermSoundID(20), kG_GameObject_ID_None);  // missing entries are "none"
    EXPECT_EQ(G_Res_GetPermSoundID(23), kG_GameObject_ID_None);
    // The expected "i039" shows that this named object index is entry 39 of the object list.
    EXPECT_EQ(G_Res_GetPermObjectID(kG_Res_PermObjectID_UnitDef_Multiplier_X10), G_GameObject_MakeID("i039"));

    U_Rect rect{};
    G_Res_GetPermRect(21, rect);  // written left, top, right, bottom
    EXPECT_EQ(rect.left, 21);
    EXPECT_EQ(rect.top, 1021);
    EXPECT_EQ(rect.right, -7);
    EXPECT_EQ(rect.bottom, 16);

    // These values follow FloatValue: entry 0 reads 0.25, and the named index 52 reads 52.25.
    EXPECT_EQ(G_Res_GetPermFloat(0), 0.25f);
    EXPECT_EQ(G_Res_GetPermFloat(kPerm_Float_FrontBufferWidth), 52.25f);
    EXPECT_EQ(G_Res_GetPermFloat(219), 219.25f);

    // The six load messages must appear in this order, though other log lines may come between
    // them.
    const char* inOrder[] = {
        "    Loading Permanent Sprite IDs\n", "    Loading Permanent Sound IDs\n", "    Loading Permanent Rects\n",
        "    Loading Permanent Floats\n",     "    Loading Permanent Colors\n",    "    Loading Permanent Object IDs\n",
    };
    const std::string log = Log();
    size_t at = 0;
    for (const char* line : inOrder) {
        // Each search starts where the previous one matched, so a message found earlier in the log
        // does not count.
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << log;
    }
    // A complete number list must load without an error that names its file.
    EXPECT_EQ(log.find("in file:  \"Numbers[gafl].flt\""), std::string::npos) << log;
}

TEST_F(PermDataTest, NumberListNeedsAtLeast220Values)
{
    struct Case {
        int count;
        bool loads;
    };
    constexpr int kNumbers = kG_Res_NumPermFloats;
    // With kNumbers = N, the cases are N + 1 and N, which both load, and N - 1 and 0, which both
    // end the program.
    for (const Case c : {Case{kNumbers + 1, true}, Case{kNumbers, true}, Case{kNumbers - 1, false}, Case{0, false}}) {
        // Every case adds a trailing line that holds no value, so text that is not a number never
        // counts toward the total.
        WriteList("flli", "Numbers[gafl].flt", Entries(c.count, FloatValue) + "trailing text without a value");
        if (c.loads) {
            G_Res_LoadPermData();
            // With N + 1 entries the extra value is ignored, and entry 219 still holds its own
            // value.
            EXPECT_EQ(G_Res_GetPermFloat(219), 219.25f) << c.count;
            continue;
        }
        // The load runs in a death-test child that must exit with code 1. The checks that follow
        // read the log and box file that the child left behind.
        EXPECT_EXIT(G_Res_LoadPermData(), ::testing::ExitedWithCode(1), "") << c.count;
        const std::string log = Log();
        EXPECT_NE(log.find("\n    DATA ERROR:  Permanent Float list has incorrect number of floating point "
                           "values.\n"),
                  std::string::npos)
            << c.count << log;
        EXPECT_NE(log.find("Failed operation:  FALSE\nIn file:    G_Resource\nAt line:  904"), std::string::npos);
        EXPECT_EQ(Boxes(), "Data Error\n");
        // The box file is removed so that the next failing case's Boxes() holds only its own "Data
        // Error" line.
        std::filesystem::remove(fFolder.Path() + "/" + kTestBoxesFile);
    }
}

TEST_F(PermDataTest, IncompleteListsEndTheProgram)
{
    struct Case {
        const char* type;
        const char* name;
        std::string text;  // empty: the list is removed
    };
    // The object list is removed outright. The rectangle list keeps only entries 0 to 20, so
    // rectangle 21, which the loading test reads, is missing.
    const Case cases[] = {
        {"edli", "Objects[gaob].id", ""},
        {"reli", "Rects[inre].rect", Entries(21, RectValue)},
    };
    for (const Case& c : cases) {
        // The damage, the rebuilt index and the load all happen inside the child that is expected
        // to exit.
        EXPECT_EXIT(
            {
                if (c.text.empty())
                    std::filesystem::remove(fFolder.DataPath(std::string("Local/") + c.type + "/" + c.name));
                else
                    WriteList(c.type, c.name, c.text);
                U_Pak_BuildTagIndex(false, false);
                G_Res_LoadPermData();
            },
            ::testing::ExitedWithCode(1), "")
            << c.name;
        EXPECT_NE(Log().find("\n\nERROR: Pak Failure (Couldn't load a "), std::string::npos) << c.name << Log();
    }
}

TEST_F(PermDataTest, GameStringsLoadCutToTheirSize)
{
    std::string lines;
    for (int i = 0; i < kG_Res_NumPermGameStrings; ++i)
        lines += (i == kG_Res_NumPermGameStrings - 1 ? std::string(200, 'w') : "String " + std::to_string(i)) + "\r";
    WriteList("stli", "GameStrings[pgsl].txt", lines);
    G_Res_LoadPermGameStrings();
    // Pause is string 0 and VolumeSuffix is string 23, as the texts they return show.
    EXPECT_STREQ(G_Res_GetPermGameString(kPerm_GameString_Pause), "String 0");
    EXPECT_STREQ(G_Res_GetPermGameString(kPerm_GameString_VolumeSuffix), "String 23");
    // The stored copy keeps kG_Res_PermGameStringSize - 1 characters, which leaves room for the
    // terminator.
    EXPECT_EQ(std::string(G_Res_GetPermGameString(static_cast<G_Res_PermGameStringIndex>(kG_Res_NumPermGameStrings - 1))),
              std::string(kG_Res_PermGameStringSize - 1, 'w'));
}

TEST_F(PermDataTest, MissingOrEmptyGameStringEndsTheProgram)
{
    struct Case {
        int emptyLine;
        int numLines;
    };
    for (const Case c : {Case{-1, kG_Res_NumPermGameStrings - 1}, Case{5, kG_Res_NumPermGameStrings}}) {
        std::string lines;
        for (int i = 0; i < c.numLines; ++i)
            lines += (i == c.emptyLine ? std::string() : "String " + std::to_string(i)) + "\r";
        WriteList("stli", "GameStrings[pgsl].txt", lines);
        EXPECT_EXIT(G_Res_LoadPermGameStrings(), ::testing::ExitedWithCode(1), "");
        // For the short file, the reported index is numLines, the first index that has no line.
        // For the file with a blank line, it is the blank line's index, 5.
        const int missing = c.emptyLine >= 0 ? c.emptyLine : c.numLines;
        const std::string line = "\n    FILE DATA ERROR: Could not load String Index " + std::to_string(missing) +
                                 " in File \"GameStrings[pgsl].txt\"\n";
        const std::string log = Log();
        EXPECT_NE(log.find(line), std::string::npos) << log;
        EXPECT_NE(log.find("Failed operation:  FALSE\nIn file:    G_Resource\nAt line:  610"), std::string::npos);
    }
}

TEST_F(PermDataTest, GettersAnswerNeutrallyOutsideTheirTables)
{
    G_Res_LoadPermData();
    struct Case {
        int sprite, sound, object, rect, number, string;
    };
    // Each field is its table's size, the first index past its end. The second case uses -1 for
    // every table.
    const Case pastTheEnd = {kG_Res_NumPermSpriteIDs, kG_Res_NumPermSoundIDs, kG_Res_NumPermObjectIDs,
                             kG_Res_NumPermRects,     kG_Res_NumPermFloats,   kG_Res_NumPermGameStrings};
    for (const Case c : {pastTheEnd, Case{-1, -1, -1, -1, -1, -1}}) {
        EXPECT_EQ(G_Res_GetPermSpriteID(c.sprite), kG_GameObject_ID_None);
        EXPECT_EQ(G_Res_GetPermSoundID(c.sound), kG_GameObject_ID_None);
        EXPECT_EQ(G_Res_GetPermObjectID(c.object), kG_GameObject_ID_None);
        // The rectangle starts non-zero so that the getter is seen to clear it rather than leave
        // it alone.
        U_Rect rect{1, 2, 3, 4};
        G_Res_GetPermRect(c.rect, rect);
        // The OR is 0 only when all four sides are 0.
        EXPECT_EQ(rect.top | rect.left | rect.bottom | rect.right, 0);
        EXPECT_EQ(G_Res_GetPermFloat(c.number), 0.0f);
        EXPECT_STREQ(G_Res_GetPermGameString(static_cast<G_Res_PermGameStringIndex>(c.string)), "");
    }
}

TEST_F(PermDataTest, ResourcesCanBeLoadedWhenTheirTagIsIndexed)
{
    // A "soun" tag and an "im08" tag. The checks below show that each one counts only for its own
    // resource type.
    WriteList("soun", "Click[clik].aif", "sound");
    WriteList("im08", "Tiles[tile].gif", "image");
    struct Case {
        G_Res_Type type;
        const char* id;
        bool expected;
    };
    const Case cases[] = {
        {kG_Res_Type_Sound, "clik", true},
        {kG_Res_Type_Sprite, "tile", true},
        {kG_Res_Type_Sprite, "clik", false},
        {kG_Res_Type_Sound, "tile", false},
        {kG_Res_Type_Sprite, "none", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(G_Res_CanBeLoaded(c.type, G_GameObject_ConvertStringToID(c.id)), c.expected) << c.id;
        // Asking whether a resource can be loaded must not load it.
        EXPECT_FALSE(G_Res_IsLoaded(c.type, G_GameObject_ConvertStringToID(c.id)));
    }
}

TEST_F(PermDataTest, ResourcesThatDoNotLoadAreNotRecorded)
{
    // The log length is taken first, so any message from loading the "none" ID would show as
    // growth.
    const size_t before = Log().size();
    EXPECT_FALSE(G_Res_Load(kG_Res_Type_Sprite, kG_GameObject_ID_None, kG_Res_Useage_Permanent));
    EXPECT_EQ(Log().size(), before);  // "none" is refused silently

    EXPECT_FALSE(G_Res_Load(kG_Res_Type_Sprite, G_GameObject_MakeID("nope"), kG_Res_Useage_Level));
    EXPECT_FALSE(G_Res_IsLoaded(kG_Res_Type_Sprite, G_GameObject_MakeID("nope")));
    // Type 5 is not a known type. The log line below names it "Unknown" and gives its number.
    EXPECT_FALSE(G_Res_Load(static_cast<G_Res_Type>(5), G_GameObject_MakeID("abcd"), kG_Res_Useage_Temporary));
    const std::string log = Log();
    EXPECT_NE(log.find("    RESOURCE FAILURE: Couldn't load a Sprite resource. Type:  1, ID:  'nope'.\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("    RESOURCE FAILURE: Couldn't load a Unknown resource. Type:  5, ID:  'abcd'.\n"),
              std::string::npos)
        << log;
}
