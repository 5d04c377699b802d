// The tag index: file names, loose files and packs, overrides, duplicates, tag headers,
// loading, saving and the start-up check.
#include "PakTestSupport.h"
#include "TestZip.h"

#include "U_App.h"
#include "U_File.h"
#include "U_Mem.h"
#include "U_Pak.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

namespace {
// Turns an ID into its text, such as "bos1", for comparing in the tests. G_GameObject_GetStringID
// fills a five-char buffer, and the std::string is built from it up to its first zero byte.
std::string Text(G_GameObject_ID inID)
{
    char text[5];
    G_GameObject_GetStringID(inID, text);
    return text;
}

// Builds the raw bytes of a tag header as U_Pak_Tag_WriteHeader lays them out, so a test can write
// a ".tag" file as this header followed by its data. The name is copied with strncpy up to one
// byte short of the field, so the zeroed last byte always stays a terminator and longer names are
// cut. The tests pass an offset of 64, which is the header's own size, so the data starts right
// after it.
std::string TagHeader(const char* inName, U_Pak_TagType inType, const char* inID, int32_t inOffset, int32_t inSize)
{
    U_Pak_Tag tag{};
    std::strncpy(tag.name, inName, sizeof(tag.name) - 1);
    tag.type = inType;
    tag.id = G_GameObject_ConvertStringToID(inID);
    tag.dataOffset = inOffset;
    tag.dataSize = inSize;
    tag.creator = kU_Pak_Creator;
    uint8_t bytes[kU_Pak_TagHeaderSize];
    U_Pak_Tag_WriteHeader(tag, bytes);
    return std::string(reinterpret_cast<const char*>(bytes), sizeof(bytes));
}

// The bytes of a loaded tag, or "<null>".
std::string Load(U_Pak_TagType inType, const char* inID)
{
    // The returned block belongs to the caller. It is copied first and then disposed, so the
    // string outlives it.
    void* data = U_Pak_GetPtrToTagData(inType, G_GameObject_ConvertStringToID(inID));
    if (data == nullptr)
        return "<null>";
    // Copies exactly the block's recorded size rather than reading up to a zero byte, so empty
    // tags and embedded zeros come through unchanged.
    std::string bytes(static_cast<const char*>(data), static_cast<size_t>(U_Mem_Ptr_GetSize(data)));
    U_Mem_Ptr_Dispose(data);
    return bytes;
}
}  // namespace

using PakNameTest = PakTest;

// A file name parses as "resource name[four-character id].suffix". The suffix, taken from the
// first dot on, picks the tag type from a table that lists only certain case variants, so ".tga"
// and ".TARGA" parse but ".Tga" does not.
TEST_F(PakNameTest, ParsesNamesByTheSuffixTable)
{
    struct Case {
        const char* name;
        bool parses;
        const char* type = "";
        const char* id = "";
        const char* resourceName = "";
    };
    // The forty-character name comes back as its first 31 characters ("A resource name of forty
    // charac"), which is what fits in the name field with its terminator.
    const Case cases[] = {
        {"Boss Ship[bos1].tga", true, "im16", "bos1", "Boss Ship"},
        {"Boss Ship[bos1].TARGA", true, "im16", "bos1", "Boss Ship"},
        {"Plate[pl01].GIFf", true, "im08", "pl01", "Plate"},
        {"Preferences[pref].pref", true, "pref", "pref", "Preferences"},
        {"Grunt[gru1].unit", true, "unde", "gru1", "Grunt"},
        {"Menu[menu].RectList", true, "reli", "menu", "Menu"},
        {"[none].film", true, "film", "none", ""},
        {"A resource name of forty characters long[abcd].lvl", true, "leve", "abcd", "A resource name of forty charac"},
        {"Boss Ship[bos1].Tga", false},         // a case variant that is not listed
        {"Grunt[gru1].UNIT", false},
        {"Sound[snd1].soun", false},            // there is no ".soun"
        {"Name[abcd].png", false},
        {"My.Name[abcd].tga", false},           // the suffix starts at the first dot
        {"Name[abc].tga", false},
        {"Name[abcde].tga", false},
        {"Name[abcd.tga", false},
        {"Name abcd.tga", false},
        {"Music[mus1].zip.aiff", false},
        {"Old.PAK[abcd].tga", false},
        {"Level[lv01].level.bak", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        U_Pak_Tag tag{};
        // A size is preset so the test can show that parsing fills only type, id and name and
        // leaves the caller's other fields alone.
        tag.dataSize = 77;
        // This is an ASSERT, so a wrong verdict stops the case before the fields of a failed parse
        // are read.
        ASSERT_EQ(U_Pak_Tag_GetInfoFromFileName(c.name, tag), c.parses);
        if (!c.parses)
            continue;
        EXPECT_EQ(Text(tag.type), c.type);
        EXPECT_EQ(Text(tag.id), c.id);
        EXPECT_STREQ(tag.name, c.resourceName);
        EXPECT_EQ(tag.dataSize, 77) << "the caller's size is kept";
    }
    // Rejected names are also reported in the log, each with its reason. Three of those messages
    // are checked here by their text.
    const std::string log = Log();
    EXPECT_NE(log.find("Could not find Tag ID in file:  Name[abc].tga"), std::string::npos);
    EXPECT_NE(log.find("Could not find a valid suffix in file:  Name[abcd].png"), std::string::npos);
    EXPECT_NE(log.find("Zip files are not supported in the Local directory"), std::string::npos);
    U_Pak_Tag unnamed{};
    // An empty name does not just return false. It ends the process with exit code 1 and a data
    // error naming the failed check nameLength > 0.
    EXPECT_EXIT(U_Pak_Tag_GetInfoFromFileName("", unnamed), ::testing::ExitedWithCode(1),
                "BOX Data Error:.*nameLength > 0");
}

// The header is 64 bytes. Type sits at byte 32, id at 36, data offset at 48 and data size at 52,
// both little-endian (0x40 is 64, 0x03E8 is 1000), and the creator sits at 60.
TEST_F(PakNameTest, TagHeaderRoundTripsAtItsOffsets)
{
    // The 32-character name is one more than the field keeps, so only its first 31 characters are
    // written, followed by the terminator.
    const std::string header = TagHeader("Thirty-two characters of name!!!", kU_Pak_TagType_Sound, "snd1", 64, 1000);
    ASSERT_EQ(header.size(), 64u);
    EXPECT_EQ(header.substr(32, 4), "soun");
    EXPECT_EQ(header.substr(36, 4), "snd1");
    EXPECT_EQ(header.substr(48, 4), std::string("\x40\0\0\0", 4));
    EXPECT_EQ(header.substr(52, 4), std::string("\xE8\x03\0\0", 4));
    EXPECT_EQ(header.substr(60, 4), "vroC");  // "Corv" with its first character in the high byte

    // A name field without a terminator is read only within its field.
    std::string unterminated = header;
    // Fills all 32 bytes of the name field with 'x' and leaves no zero. The read must still stop
    // inside the field and keep 31 characters.
    std::memset(unterminated.data(), 'x', 32);
    U_Pak_Tag tag{};
    ASSERT_TRUE(U_Pak_Tag_ReadHeader(reinterpret_cast<const uint8_t*>(unterminated.data()), 64, tag));
    EXPECT_EQ(std::string(tag.name), std::string(31, 'x'));
    EXPECT_EQ(tag.type, kU_Pak_TagType_Sound);
    EXPECT_EQ(tag.dataOffset, 64);
    EXPECT_EQ(tag.dataSize, 1000);
    // 63 bytes are one short of a full header, so the read fails.
    EXPECT_FALSE(U_Pak_Tag_ReadHeader(reinterpret_cast<const uint8_t*>(header.data()), 63, tag));
}

using PakIndexTest = PakTest;

// Entries are numbered from 1 and sorted by raw bytes, so "C.txt" (0x43) comes before "a.txt"
// (0x61). Number 0, a number past the last entry and a missing folder all return false.
TEST_F(PakIndexTest, FolderListingCountsFromOneInByteOrder)
{
    for (const char* name : {"b.txt", "a.txt", "C.txt"})
        WriteLocal("stli", name, "x");
    const char* folder = "./ Data/Local/stli";
    const char* expected[] = {"C.txt", "a.txt", "b.txt"};
    char name[256];
    for (uint32_t n = 1; n <= 3; ++n) {
        ASSERT_TRUE(U_App_GetFileNameInFolder(folder, n, name));
        EXPECT_STREQ(name, expected[n - 1]);
    }
    EXPECT_FALSE(U_App_GetFileNameInFolder(folder, 4, name));
    EXPECT_FALSE(U_App_GetFileNameInFolder(folder, 0, name));
    EXPECT_FALSE(U_App_GetFileNameInFolder("./ Data/Local/none", 1, name));
}

// Worked count: 4 loose tags (pref, bos1, tg01, menu) plus the pack's alp1 and late give 6 unique
// tags. The pack's pref and bos1 are the 2 overrides, and its "im16/" directory entry adds
// nothing.
TEST_F(PakIndexTest, LooseFilesOverridePacksAndKeepScanOrder)
{
    WriteLocal("pref", "Preferences[pref].pref", "loose prefs");
    WriteLocal("im16", "Boss Ship[bos1].tga", "TGA!");
    // A file with no bracketed id is read through its header instead. Here the header gives id
    // tg01 with 3 bytes at offset 64, so the tag loads as "abc".
    WriteLocal("im16", "Zed.tag", TagHeader("Zed", kU_Pak_TagType_Image16, "tg01", 64, 3) + "abc");
    WriteLocal("stli", "Menu[menu].txt", "menu");
    // Read-only data is indexed and loaded.
    ::chmod(DataPath("Local/im16/Boss Ship[bos1].tga").c_str(), 0444);
    // Pack entries carry their type folder as a path prefix. The bare "im16/" entry is a directory
    // with no data.
    const TestZip pack = TestZip_Build({
        {"pref/Preferences[pref].pref", "packed prefs"},
        {"im16/", ""},
        {"im16/Alpha[alp1].tga", "pa"},
        {"stli/Later[late].txt", "later"},
        {"im16/Boss Ship[bos1].tga", "packed boss"},
    });
    WritePack("Base.zip", pack.bytes);
    // A file in Paks that is not a zip is logged and skipped; the build still completes.
    WritePack("readme.txt", "not a pack");

    U_Pak_BuildTagIndex(true, true);

    EXPECT_EQ(U_Pak_GetNumTags(), 6);
    EXPECT_EQ(Load(kU_Pak_TagType_Prefs, "pref"), "loose prefs");
    EXPECT_EQ(Load(kU_Pak_TagType_Image16, "bos1"), "TGA!");
    EXPECT_EQ(Load(kU_Pak_TagType_Image16, "tg01"), "abc");
    EXPECT_EQ(Load(kU_Pak_TagType_Image16, "alp1"), "pa");

    // Loose files by type in folder order, then pack entries in directory order.
    const char* expected[] = {"bos1", "tg01", "alp1"};
    // U_Pak_Tag_GetNextID counts from 0 within one type. The loose bos1 and tg01 come first, in
    // folder order ("Boss" before "Zed"), then the pack's alp1. The pack's overridden bos1 does
    // not appear a second time.
    for (int n = 0; n < 3; ++n) {
        G_GameObject_ID id = kG_GameObject_ID_None;
        char fileName[32] = "";
        ASSERT_TRUE(U_Pak_Tag_GetNextID(n, kU_Pak_TagType_Image16, id, fileName));
        EXPECT_EQ(Text(id), expected[n]);
    }
    G_GameObject_ID id = kG_GameObject_ID_None;
    char fileName[32] = "";
    // Number 3 is one past the three Image16 tags.
    EXPECT_FALSE(U_Pak_Tag_GetNextID(3, kU_Pak_TagType_Image16, id, fileName));

    EXPECT_STREQ(U_Pak_Tag_GetResourceName(kU_Pak_TagType_Image16, G_GameObject_MakeID("bos1")), "Boss Ship");
    // tg01 came from a ".tag" file, and its resource name reads "Unknown", not the "Zed" stored in
    // its header.
    EXPECT_STREQ(U_Pak_Tag_GetResourceName(kU_Pak_TagType_Image16, G_GameObject_MakeID("tg01")), "Unknown");
    EXPECT_STREQ(U_Pak_Tag_GetFileName(kU_Pak_TagType_Image16, G_GameObject_MakeID("alp1")), "Alpha[alp1].tga");
    EXPECT_EQ(U_Pak_Tag_GetFileName(kU_Pak_TagType_Image16, kG_GameObject_ID_None), nullptr);

    char path[256];
    int32_t offset = 0, size = 0;
    // For a pack entry, GetInfo returns the pack's path and the entry's byte range inside it.
    // Slicing the zip's own bytes at that range must give "pa", so the range points straight at
    // the stored data.
    ASSERT_TRUE(U_Pak_Tag_GetInfo(kU_Pak_TagType_Image16, G_GameObject_MakeID("alp1"), path, offset, size));
    EXPECT_STREQ(path, "./ Data/Paks/Base.zip");
    EXPECT_EQ(pack.bytes.substr(static_cast<size_t>(offset), static_cast<size_t>(size)), "pa");
    // With true, the last loaded name drops its suffix ("Alpha[alp1]"). The call with false
    // further down keeps it ("Small[smal].txt").
    U_Pak_Tag_GetLastLoadedFileName(fileName, true);
    EXPECT_STREQ(fileName, "Alpha[alp1]");

    EXPECT_EQ(Load(kU_Pak_TagType_Level, "none"), "<null>");
    const std::string log = Log();
    // Overrides are logged in the order of the loose files, not of the pack.
    const size_t bossOverride = log.find("Tag Overridden:  \"./ Data/Paks/Base.zip/Boss Ship[bos1].tga\"");
    const size_t prefsOverride = log.find("Tag Overridden:  \"./ Data/Paks/Base.zip/Preferences[pref].pref\"");
    ASSERT_NE(bossOverride, std::string::npos);
    ASSERT_NE(prefsOverride, std::string::npos);
    EXPECT_LT(bossOverride, prefsOverride);
    EXPECT_NE(log.find("Tag Index Contains 6 Unique Tags (2 Overrides)"), std::string::npos);
    EXPECT_NE(log.find("Only Zip files are supported in the Paks directory)\nOffending File:  \"readme.txt\""),
              std::string::npos);
}

// Each unusable item must be skipped alone. That covers an empty file, a ".tag" too short for a
// header, a header whose 4 data bytes run past the 3 present, a directory named like a tag file,
// and two pack entries whose sizes exceed their bytes. 0x80000000 is 2^31, one more than int32_t
// can hold.
TEST_F(PakIndexTest, UnusableFilesAndEntriesAreSkippedWithTheRestKept)
{
    WriteLocal("im16", "Empty[emp1].tga", "");
    WriteLocal("im16", "Short.tag", "too short for a header");
    WriteLocal("im16", "Past.tag", TagHeader("Past", kU_Pak_TagType_Image16, "pst1", 64, 4) + "abc");
    std::filesystem::create_directories(DataPath("Local/im16/Folder[fol1].tga"));
    WriteLocal("im16", "Good[god1].tga", "good");
    TestZip pack = TestZip_Build({
        {"Before[bef1].tga", "before"},
        {"Past[pst2].tga", "runs past the end", 0, "", "", 1000},
        {"Huge[hug1].tga", "claims more than 2 GB", 0, "", "", 0x80000000LL},
        {"After[aft1].tga", "after"},
    });
    WritePack("Broken.zip", pack.bytes);

    // The entries before and after the bad ones in the pack are still indexed. The only tags left
    // are god1, bef1 and aft1, so even the empty file is not counted.
    U_Pak_BuildTagIndex(false, false);

    EXPECT_EQ(U_Pak_GetNumTags(), 3);
    for (const char* id : {"god1", "bef1", "aft1"})
        EXPECT_TRUE(U_Pak_Tag_IsInIndex(kU_Pak_TagType_Image16, G_GameObject_ConvertStringToID(id))) << id;
    const std::string log = Log();
    EXPECT_NE(log.find("Skipping Zip Entry 'Past[pst2].tga'"), std::string::npos);
    EXPECT_NE(log.find("Skipping Zip Entry 'Huge[hug1].tga'"), std::string::npos);
    EXPECT_NE(log.find("tag header is incomplete"), std::string::npos);
    EXPECT_NE(log.find("(offset 64, size 4) runs past its end"), std::string::npos);
}

TEST_F(PakIndexTest, NoneIsNeverATagAndTheWalkByNumberGoesPastIt)
{
    // Scan order: loose files by name bytes ("First" < "Hidden.tag" < "Nothing" < "Zed"),
    // then the pack in directory order; every "none" among them is left out.
    WriteLocal("stli", "First[fst1].txt", "first");
    // Here the id "none" comes from a header rather than a file name. It is rejected by that route
    // too.
    WriteLocal("stli", "Hidden.tag", TagHeader("Hidden", kU_Pak_TagType_StringList, "none", 64, 1) + "h");
    WriteLocal("stli", "Nothing[none].txt", "loose none");
    WriteLocal("stli", "Zed[zed1].txt", "zed");
    WritePack("Base.zip", TestZip_Build({{"stli/Nil[none].txt", "packed none"}, {"stli/Packed[pk01].txt", "p"}}).bytes);

    U_Pak_BuildTagIndex(false, false);

    EXPECT_EQ(U_Pak_GetNumTags(), 3);
    EXPECT_FALSE(U_Pak_Tag_IsInIndex(kU_Pak_TagType_StringList, kG_GameObject_ID_None));
    std::vector<std::string> walked;
    for (int32_t n = 0; n < 10; ++n) {
        G_GameObject_ID id = kG_GameObject_ID_None;
        void* data = U_Pak_GetPtrToNextTagData(n, kU_Pak_TagType_StringList, id);
        // The walk ends when the id is left as none and no data comes back. With three tags, that
        // happens at number 3.
        if (id == kG_GameObject_ID_None) {
            EXPECT_EQ(data, nullptr);
            break;
        }
        walked.push_back(Text(id));
        U_Mem_Ptr_Dispose(data);
    }
    EXPECT_EQ(walked, (std::vector<std::string>{"fst1", "zed1", "pk01"}));
    const std::string log = Log();
    for (const char* name : {"Hidden.tag", "Nothing[none].txt", "Nil[none].txt"})
        EXPECT_NE(log.find(std::string("Tag ID 'none' names no tag.\nOffending File:  \"") + name), std::string::npos)
            << name;
}

// Building the index does not check entry CRCs: the build succeeds and god1 loads. Each loader
// ends the process only when it reads the damaged entry itself.
TEST_F(PakIndexTest, APackEntryThatFailsItsChecksumEndsTheProgramNamingIt)
{
    // Forked children share this folder, so their log lines can be read here.
    GTEST_FLAG_SET(death_test_style, "fast");
    TestZip pack = TestZip_Build({{"Good[god1].txt", "untouched bytes"}, {"stli/Bad[bad1].txt", "one byte flips"}});
    const size_t at = pack.bytes.find("one byte flips");
    ASSERT_NE(at, std::string::npos);
    // Flips the lowest bit of one stored data byte, so the entry's CRC-32 no longer matches its
    // bytes.
    pack.bytes[at + 4] ^= 0x01;
    WritePack("Flipped.zip", pack.bytes);
    U_Pak_BuildTagIndex(false, false);

    EXPECT_EQ(Load(kU_Pak_TagType_StringList, "god1"), "untouched bytes");
    const G_GameObject_ID bad = G_GameObject_MakeID("bad1");
    const std::function<void()> loaders[] = {
        [] { Load(kU_Pak_TagType_StringList, "bad1"); },
        [bad] { U_Pak_GetHandleToTagData(kU_Pak_TagType_StringList, bad); },
        [] {
            G_GameObject_ID id = kG_GameObject_ID_None;
            // In directory order god1 comes first and bad1 second, so number 1 reaches the damaged
            // entry.
            U_Pak_GetPtrToNextTagData(1, kU_Pak_TagType_StringList, id);
        },
        [bad] {
            U_Pak_TagBuffer buffer;
            U_Pak_ReadTagData(kU_Pak_TagType_StringList, bad, buffer);
        },
    };
    // Each loader runs in its own death-test child. The parent's index and open packs are
    // untouched, which is why god1 can be loaded again afterwards.
    for (const auto& load : loaders)
        EXPECT_EXIT(load(), ::testing::ExitedWithCode(1), "BOX File Error:.*crc32 == entry CRC-32\nIn file:    U_Pak");
    EXPECT_NE(Log().find("Zip Entry 'Bad[bad1].txt' is damaged"), std::string::npos);
    EXPECT_NE(Log().find("in Zip file './ Data/Paks/Flipped.zip'"), std::string::npos);
    // Entries that lie beside the damaged one still load.
    EXPECT_EQ(Load(kU_Pak_TagType_StringList, "god1"), "untouched bytes");
}

// A kept buffer is reused from read to read: each read holds exactly its own tag's bytes,
// whether the buffer had to grow for it or was larger already, from a pack or a loose file.
TEST_F(PakIndexTest, ReadsIntoAKeptBufferHoldExactlyEachTag)
{
    // 5000 bytes is far more than "small", so reading this tag after the small one forces the kept
    // buffer to grow.
    const std::string large(5000, 'L');
    WritePack("Kept.zip", TestZip_Build({{"Large[larg].txt", large}, {"Small[smal].txt", "small"}}).bytes);
    WriteLocal("stli", "Loose[loos].txt", "a loose file");
    U_Pak_BuildTagIndex(false, false);

    struct Case {
        G_GameObject_ID id;
        std::string bytes;  // empty: the tag is missing
        const char* fileName;
    };
    const G_GameObject_ID smal = G_GameObject_MakeID("smal");
    const G_GameObject_ID larg = G_GameObject_MakeID("larg");
    // The order matters. First small, then large (the buffer grows), small again (the buffer is
    // already larger), a loose file, a missing tag, then large again.
    const Case cases[] = {{smal, "small", "Small[smal].txt"},
                          {larg, large, "Large[larg].txt"},
                          {smal, "small", "Small[smal].txt"},
                          {G_GameObject_MakeID("loos"), "a loose file", "Loose[loos].txt"},
                          {G_GameObject_MakeID("miss"), "", "Loose[loos].txt"},
                          {larg, large, "Large[larg].txt"}};
    U_Pak_TagBuffer buffer;
    for (const Case& c : cases) {
        SCOPED_TRACE(Text(c.id));
        // A missing tag makes the read return false and leaves Size() at 0. The last loaded file
        // name stays the one from the read before, "Loose[loos].txt".
        const bool read = U_Pak_ReadTagData(kU_Pak_TagType_StringList, c.id, buffer);
        EXPECT_EQ(read, !c.bytes.empty());
        // ASSERT on the size first, so the byte comparison below never reads past what the buffer
        // holds.
        ASSERT_EQ(buffer.Size(), static_cast<int32_t>(c.bytes.size()));
        if (read) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.Data()), c.bytes.size()), c.bytes);
        }
        char lastLoaded[32];
        U_Pak_Tag_GetLastLoadedFileName(lastLoaded, false);
        EXPECT_STREQ(lastLoaded, c.fileName);
    }
    EXPECT_NE(Log().find("Required Tag 'miss' not found"), std::string::npos);
}

// Packs stay open between loads; a pack replaced on disk (a new file under the same name) is
// read afresh once the index has been rebuilt over it, for every loader.
TEST_F(PakIndexTest, APackReplacedUnderTheSameNameIsReadAfreshAfterARebuild)
{
    const G_GameObject_ID id = G_GameObject_MakeID("swap");
    // Reads the tag through three loaders: pointer, handle and kept buffer. Both "old bytes" and
    // "new bytes" are 9 characters, so each loader compares the first 9 bytes.
    auto loadAll = [id] {
        std::vector<std::string> seen;
        seen.push_back(Load(kU_Pak_TagType_StringList, "swap"));
        U_Mem_Handle handle = U_Pak_GetHandleToTagData(kU_Pak_TagType_StringList, id);
        seen.push_back(handle != nullptr ? std::string(static_cast<const char*>(*handle), 9) : "<null>");
        U_Mem_Handle_Dispose(handle);
        U_Pak_TagBuffer buffer;
        seen.push_back(U_Pak_ReadTagData(kU_Pak_TagType_StringList, id, buffer)
                           ? std::string(reinterpret_cast<const char*>(buffer.Data()), 9)
                           : "<null>");
        return seen;
    };
    // The second pack puts the entry at another offset, behind an entry of its own.
    const std::string path = WritePack("Swap.zip", TestZip_Build({{"Swap[swap].txt", "old bytes"}}).bytes);
    U_Pak_BuildTagIndex(false, false);
    EXPECT_EQ(loadAll(), std::vector<std::string>(3, "old bytes"));
    const std::string replacement = path + ".new";
    {
        // The new pack is written under a side name and then renamed over the old one. The path
        // then names a new file, while an already open handle on the old file would still see the
        // old bytes at the old offset.
        std::ofstream out(replacement, std::ios::binary);
        out << TestZip_Build({{"Before[befr].txt", "something in front"}, {"Swap[swap].txt", "new bytes"}}).bytes;
    }
    std::filesystem::rename(replacement, path);
    U_Pak_BuildTagIndex(false, false);
    EXPECT_EQ(loadAll(), std::vector<std::string>(3, "new bytes"));
}

// Reading at an offset: bytes from there on, fewer at the end of the file, none when closed,
// and the same through a file open for writing, whose stream position it may move.
TEST_F(PakIndexTest, FileReadsAtAnOffsetLeaveThePositionOfAReadOnlyFile)
{
    // Reads are clipped at the end of the file: 10 bytes from offset 6 give "6789", and offset 10
    // or -1 gives nothing. For a read-only file, the position must still be 0 afterwards. For
    // read-write, only the bytes are checked.
    const std::string path = WriteLocal("stli", "Offsets.bin", "0123456789");
    struct Case {
        int flags;
        int64_t offset;
        int32_t count;
        std::string expected;
    };
    const Case cases[] = {{kU_File_ReadBytes, 0, 4, "0123"},       {kU_File_ReadBytes, 6, 10, "6789"},
                          {kU_File_ReadBytes, 10, 1, ""},          {kU_File_ReadBytes, -1, 1, ""},
                          {kU_File_ReadWriteBytes, 3, 3, "345"},   {kU_File_ReadWriteBytes, 8, 5, "89"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.flags) + " at " + std::to_string(c.offset));
        U_File file;
        ASSERT_EQ(file.Open(path.c_str(), c.flags), 1);
        char bytes[16] = {};
        const int32_t got = file.ReadAt(c.offset, bytes, c.count);
        // std::max keeps a negative return from turning into a huge size_t length.
        EXPECT_EQ(std::string(bytes, static_cast<size_t>(std::max(got, 0))), c.expected);
        if (c.flags == kU_File_ReadBytes) {
            EXPECT_EQ(file.Tell(), 0);
            char first = 0;
            EXPECT_EQ(file.Read(&first, 1), 1);
            EXPECT_EQ(first, '0');
        }
    }
    U_File closed;
    char byte = 0;
    // A file that was never opened reads nothing and returns 0.
    EXPECT_EQ(closed.ReadAt(0, &byte, 1), 0);
}

TEST_F(PakIndexTest, ShortReadAtLoadTimeFailsInsteadOfZeroFilling)
{
    const TestZip pack = TestZip_Build({{"Tail[tail].txt", "the last entry"}});
    const std::string path = WritePack("Cut.zip", pack.bytes);
    U_Pak_BuildTagIndex(false, false);
    // The file is cut after the index is built, so the index still promises the entry's 14 bytes
    // ("the last entry") while the last 4 of them are gone.
    std::filesystem::resize_file(path, pack.centralOffset - 4);

    EXPECT_EQ(Load(kU_Pak_TagType_StringList, "tail"), "<null>");
    EXPECT_EQ(U_Pak_GetHandleToTagData(kU_Pak_TagType_StringList, G_GameObject_MakeID("tail")), nullptr);
    G_GameObject_ID id = kG_GameObject_ID_None;
    // Even when the read fails, the walk by number still reports which tag it reached.
    EXPECT_EQ(U_Pak_GetPtrToNextTagData(0, kU_Pak_TagType_StringList, id), nullptr);
    EXPECT_EQ(Text(id), "tail");
    U_Pak_TagBuffer buffer;
    EXPECT_FALSE(U_Pak_ReadTagData(kU_Pak_TagType_StringList, G_GameObject_MakeID("tail"), buffer));
    EXPECT_EQ(buffer.Size(), 0);
    EXPECT_NE(Log().find("couldn't read 14 bytes"), std::string::npos);
}

TEST_F(PakIndexTest, DuplicatesOfOneOriginAndMisplacedFilesEndTheProgram)
{
    struct Case {
        const char* what;
        std::function<void(PakIndexTest&)> build;
        const char* report;
    };
    const Case cases[] = {
        {"two loose files",
         [](PakIndexTest& t) {
             t.WriteLocal("soun", "Music[mus1].aiff", "a");
             t.WriteLocal("soun", "Other Music[mus1].snd", "b");
         },
         "BOX Error: Duplicate Tag Resources found"},
        {"two packs",
         [](PakIndexTest& t) {
             t.WritePack("One.zip", TestZip_Build({{"Music[mus1].aiff", "a"}}).bytes);
             t.WritePack("Two.pak", TestZip_Build({{"soun/Music[mus1].aiff", "b"}}).bytes);
         },
         "BOX Error: Duplicate Tag Resources found"},
        {"a loose file in the wrong folder",
         [](PakIndexTest& t) { t.WriteLocal("im08", "Boss Ship[bos1].tga", "TGA!"); },
         "BOX File Error:.*Failed operation:  FALSE\nIn file:    U_Pak\nAt line:  340"},
        {"a tag file in the wrong folder",
         [](PakIndexTest& t) { t.WriteLocal("stli", "Any.tag", TagHeader("Any", kU_Pak_TagType_Film, "flm1", 64, 1) + "x"); },
         "BOX File Error:"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from empty Local and Paks folders, so files from earlier cases cannot
        // cause its exit.
        std::filesystem::remove_all(DataPath("Local"));
        std::filesystem::remove_all(DataPath("Paks"));
        c.build(*this);
        EXPECT_EXIT(U_Pak_BuildTagIndex(false, false), ::testing::ExitedWithCode(1), c.report);
    }
    // A loose file and a pack entry of the same tag are no duplicate.
    std::filesystem::remove_all(DataPath("Local"));
    std::filesystem::remove_all(DataPath("Paks"));
    // As in the override test, the loose file wins.
    WriteLocal("soun", "Music[mus1].aiff", "loose");
    WritePack("One.zip", TestZip_Build({{"Music[mus1].aiff", "packed"}}).bytes);
    U_Pak_BuildTagIndex(false, false);
    EXPECT_EQ(Load(kU_Pak_TagType_Sound, "mus1"), "loose");
}

TEST_F(PakIndexTest, SavingReplacesTheFileWholeAndRebuildsTheIndex)
{
    WritePack("Base.zip", TestZip_Build({{"film/Last Film[last].film", "packed film"}}).bytes);
    U_Pak_BuildTagIndex(false, false);

    // The block holds the 5 bytes the save must write.
    void* block = U_Mem_Ptr_New(5, false);
    std::memcpy(block, "film1", 5);
    ASSERT_TRUE(U_Pak_SaveDataToFile(kU_Pak_TagType_Film, G_GameObject_MakeID("last"), block,
                                     "Last Film with a name longer than twenty", true, true));
    // The saved file name keeps the first 20 characters of the resource name ("Last Film with a
    // nam") and adds "[id]" and the type's suffix.
    const std::string path = DataPath("Local/film/Last Film with a nam[last].film");
    EXPECT_EQ(TestReadFile(path), "film1");
    EXPECT_EQ(Load(kU_Pak_TagType_Film, "last"), "film1") << "the new loose file overrides the pack at once";

    // A save that cannot be completed leaves the previous file as it was and says so.
    std::filesystem::create_directory(path + ".saving");
    std::memcpy(block, "film2", 5);
    EXPECT_FALSE(U_Pak_SaveDataToFile(kU_Pak_TagType_Film, G_GameObject_MakeID("last"), block,
                                      "Last Film with a name longer than twenty", true, true));
    EXPECT_EQ(TestReadFile(path), "film1");
    EXPECT_NE(Log().find("FILE ERROR:  Could not create new file: \"./ Data/Local/film/Last Film with a nam[last].film\""),
              std::string::npos);
    // This save, with nullptr and 0 in place of the ID and the block, fails and creates no file.
    EXPECT_FALSE(U_Pak_SaveDataToFile(kU_Pak_TagType_Film, nullptr, 0, "Empty[empt].film", true, false));
    EXPECT_FALSE(std::filesystem::exists(DataPath("Local/film/Empty[empt].film")));
    U_Mem_Ptr_Dispose(block);
}

TEST_F(PakIndexTest, StartUpNeedsThePakCheckList)
{
    // Start-up fails with exit code 1 unless the string list 'pali' can be loaded.
    EXPECT_EXIT(U_Pak_Init(), ::testing::ExitedWithCode(1),
                "BOX Error: Pak Failure \\(Couldn't load a stli.\\)\nTagID:  'pali'\nIndex:  0");
    // The list's contents go through PakTest_Scramble before they are written.
    WriteLocal("stli", "Pak Check[pali].txt", PakTest_Scramble("ok"));
    U_Pak_Init();
    EXPECT_TRUE(U_Pak_Tag_IsInIndex(kU_Pak_TagType_StringList, kU_Pak_TagID_PakCheck));
    // Shutting down empties the index. Any checked load after that ends the process, naming the
    // type and id it could not load.
    U_Pak_ShutDown();
    EXPECT_EQ(U_Pak_GetNumTags(), 0);
    EXPECT_EXIT(U_Pak_GetAndCheckPtrToTagData(kU_Pak_TagType_Level, G_GameObject_MakeID("lv01")),
                ::testing::ExitedWithCode(1), "Couldn't load a leve.\\)\nTagID:  'lv01'");
}
