// The stored-Zip reader: archives from the standard zip tool, compressed entries, the end
// record search and malformed directories.
#include "PakTestSupport.h"
#include "TestZip.h"

#include "U_Mem.h"
#include "U_Pak.h"
#include "U_Unzip.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

namespace {
// Holds one entry's name and the bytes the reader points at for it.
struct ReadEntry {
    std::string name;
    std::string data;
};

// Every entry the reader delivers, with the bytes at its offset; NULL archive gives none.
std::vector<ReadEntry> ReadAll(const std::string& inPath, const std::string& inBytes, bool& outOpened)
{
    std::vector<ReadEntry> entries;
    Unzip_ZipFile* archive = Unzip_Open(inPath.c_str());
    outOpened = archive != nullptr;
    Unzip_EntryInfo info;
    // Each entry's data is cut from the archive bytes at the offset and size the reader reports,
    // so a wrong offset shows up as wrong data.
    while (archive != nullptr && Unzip_GetNextEntryInfo(archive, info))
        entries.push_back({info.entryName, inBytes.substr(static_cast<size_t>(info.dataOffset),
                                                          static_cast<size_t>(info.size))});
    Unzip_Close(archive);
    return entries;
}
}  // namespace

using UnzipTest = PakTest;

TEST_F(UnzipTest, ArchiveFromTheZipToolReadsBackByteForByte)
{
    // The test is skipped when the zip tool cannot run.
    if (std::system("zip -v > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "the zip tool is not installed";
    std::map<std::string, std::string> files;
    std::string binary;
    // The 3000 bytes repeat a step-7 pattern through every byte value, including zeros.
    for (int i = 0; i < 3000; ++i)
        binary.push_back(static_cast<char>(i * 7 % 256));
    files["src/stli/Menu[menu].txt"] = "line one\rline two";
    files["src/im16/Sub/Deep[deep].tga"] = binary;
    files["src/soun/Music[mus1].aiff"] = std::string(100000, 'm');
    // The files go under src/, and zip runs inside src, so the stored names lack the "src/" prefix
    // that substr(4) strips below.
    for (const auto& [name, bytes] : files) {
        std::filesystem::create_directories(std::filesystem::path(fFolder->Path() + "/" + name).parent_path());
        TestWriteFile(fFolder->Path() + "/" + name, bytes);
    }
    std::filesystem::create_directories(DataPath("Paks"));
    // Folders are stored as entries of their own, and the tool adds extra fields.
    ASSERT_EQ(std::system("cd src && zip -0 -r -q '../ Data/Paks/Tool.zip' stli im16 soun"), 0);
    // The archive bytes are read back so each entry's data can be cut at its reported offset.
    const std::string zipBytes = TestReadFile(DataPath("Paks/Tool.zip"));

    bool opened = false;
    std::map<std::string, std::string> read;
    for (const ReadEntry& entry : ReadAll(DataPath("Paks/Tool.zip"), zipBytes, opened))
        read[entry.name] = entry.data;
    ASSERT_TRUE(opened);
    // A directory entry comes back with empty data.
    EXPECT_EQ(read.count("im16/Sub/"), 1u);
    EXPECT_EQ(read["im16/Sub/"], "");
    for (const auto& [name, bytes] : files)
        EXPECT_EQ(read[name.substr(4)], bytes) << name;

    U_Pak_BuildTagIndex(false, false);
    // The tag count is 3: the three files, with the directory entries not counted.
    EXPECT_EQ(U_Pak_GetNumTags(), 3);
    void* data = U_Pak_GetPtrToTagData(kU_Pak_TagType_Image16, G_GameObject_MakeID("deep"));
    ASSERT_NE(data, nullptr);
    // The tag data block's size must equal the stored file's 3000 bytes. The block is disposed
    // afterwards.
    EXPECT_EQ(std::string(static_cast<const char*>(data), static_cast<size_t>(U_Mem_Ptr_GetSize(data))), binary);
    U_Mem_Ptr_Dispose(data);
}

TEST_F(UnzipTest, CompressedEntriesEndTheProgram)
{
    // Method 8 is deflate. An entry that claims it ends the index build with exit code 1.
    TestZip deflated = TestZip_Build({{"Ok[ok01].txt", "fine"}, {"Packed[pak1].txt", "xx", 8}});
    const std::string deflatedPath = WritePack("Deflated.zip", deflated.bytes);
    EXPECT_EXIT(U_Pak_BuildTagIndex(false, false), ::testing::ExitedWithCode(1),
                "BOX File Error:.*Failed operation:  FALSE\nIn file:    unzip\nAt line:  216");
    // The deflated pack is removed, so the next build sees only the size case.
    std::filesystem::remove(deflatedPath);

    // Stored sizes that differ: the uncompressed size field is the one after the compressed.
    TestZip sizes = TestZip_Build({{"Odd[odd1].txt", "abc"}});
    F_Bytes_PutLE32(sizes.bytes, sizes.centralOffset + kF_Zip_CentralOffset_UncompressedSize, 4);
    WritePack("Sizes.zip", sizes.bytes);
    // Recording 4 against 3 stored bytes also ends the build.
    EXPECT_EXIT(U_Pak_BuildTagIndex(false, false), ::testing::ExitedWithCode(1), "In file:    unzip\nAt line:  183");
}

TEST_F(UnzipTest, EndRecordBehindALongCommentIsFoundByWideningTheSearch)
{
    // The archive is 30 + 11 + 1 local bytes, plus 46 + 11 central bytes, plus a 22-byte end
    // record and a 3000-byte comment, 3121 in all. The record sits 3022 bytes from the end, which
    // is beyond a 2048-byte retry.
    const TestZip zip = TestZip_Build({{"A[aaaa].txt", "a"}}, std::string(3000, 'c'));
    const std::string path = WritePack("Comment.zip", zip.bytes);
    bool opened = false;
    const std::vector<ReadEntry> entries = ReadAll(path, zip.bytes, opened);
    ASSERT_TRUE(opened);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].data, "a");
    const std::string log = Log();
    // The log must show the 2048-byte retry and then a retry over the whole file.
    EXPECT_NE(log.find("Retry reading of ECD for 2048 bytes"), std::string::npos);
    EXPECT_NE(log.find("Retry reading of ECD for " + std::to_string(zip.bytes.size()) + " bytes"), std::string::npos);
}

TEST_F(UnzipTest, MalformedArchivesFailCleanly)
{
    const std::vector<F_Zip_Entry> three = {{"One[one1].txt", "first"}, {"Two[two1].txt", "second"},
                                            {"Three[thr1].txt", "third"}};
    // The first entry's central record and its 13-character name; its local header, name and data.
    constexpr size_t kFirstCentral = kF_Zip_CentralRecordSize + 13;
    // "One[one1].txt" has 13 characters and "first" has 5, so both offsets land on the second
    // entry's header.
    constexpr size_t kFirstLocal = kF_Zip_LocalHeaderSize + 13 + 5;
    struct Case {
        const char* what;
        std::function<std::string()> bytes;
        bool opens;
        std::vector<std::string> names;
    };
    // Cases that break the end record must fail to open. A bad central record stops the walk at
    // that entry. A bad local header skips only its own entry, as the "Three" entry still read
    // after it shows.
    const Case cases[] = {
        {"an empty file", [] { return std::string(); }, false, {}},
        {"no end record", [] { return std::string(5000, 'z'); }, false, {}},
        {"no entries", [] { return TestZip_Build({}).bytes; }, false, {}},
        {"several disks",
         [&] {
             TestZip zip = TestZip_Build(three);
             F_Bytes_PutLE16(zip.bytes, zip.endOffset + kF_Zip_EndOffset_DiskNumber, 1);
             return zip.bytes;
         },
         false, {}},
        {"a directory beyond the end of the file",
         [&] {
             TestZip zip = TestZip_Build(three);
             F_Bytes_PutLE32(zip.bytes, zip.endOffset + kF_Zip_EndOffset_CentralDirectoryOffset, 0x7FFFFFF0);
             return zip.bytes;
         },
         false, {}},
        {"a directory longer than the file",
         [&] {
             TestZip zip = TestZip_Build(three);
             F_Bytes_PutLE32(zip.bytes, zip.endOffset + kF_Zip_EndOffset_CentralDirectorySize, 0xFFFFFFFF);
             return zip.bytes;
         },
         false, {}},
        {"a truncated directory",
         [&] {
             TestZip zip = TestZip_Build(three);
             // A size of 30 bytes past the first record is too short for the second 46-byte
             // central record.
             F_Bytes_PutLE32(zip.bytes, zip.endOffset + kF_Zip_EndOffset_CentralDirectorySize, kFirstCentral + 30);
             return zip.bytes;
         },
         true, {"One[one1].txt"}},
        {"a name running past the directory",
         [&] {
             TestZip zip = TestZip_Build(three);
             F_Bytes_PutLE16(zip.bytes, zip.centralOffset + kFirstCentral + kF_Zip_CentralOffset_NameLength, 0xFFFF);
             return zip.bytes;
         },
         true, {"One[one1].txt"}},
        {"a local header outside the file",
         [&] {
             TestZip zip = TestZip_Build(three);
             F_Bytes_PutLE32(zip.bytes, zip.centralOffset + kFirstCentral + kF_Zip_CentralOffset_LocalHeaderOffset,
                             0x7FFFFFFF);
             return zip.bytes;
         },
         true, {"One[one1].txt"}},
        {"a local extra field running past the file",
         [&] {
             TestZip zip = TestZip_Build(three);
             // The second local header follows the first entry's.
             F_Bytes_PutLE16(zip.bytes, kFirstLocal + kF_Zip_LocalOffset_ExtraLength, 0xFFFF);
             return zip.bytes;
         },
         true, {"One[one1].txt", "Three[thr1].txt"}},
        {"local extra fields that differ from the central ones",
         [] {
             // The first entry has a 9-byte local extra and a 4-byte central one. Its data must
             // still be found by the local header's length.
             return TestZip_Build({{"Ext[ext1].txt", "data", 0, std::string(9, 'L'), std::string(4, 'C')},
                                      {"Next[nxt1].txt", "more"}})
                 .bytes;
         },
         true, {"Ext[ext1].txt", "Next[nxt1].txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes = c.bytes();
        // Every case overwrites the same pack file, so each build indexes that case's archive.
        const std::string path = WritePack("Case.zip", bytes);
        bool opened = false;
        const std::vector<ReadEntry> entries = ReadAll(path, bytes, opened);
        EXPECT_EQ(opened, c.opens);
        std::vector<std::string> names;
        for (const ReadEntry& entry : entries) {
            names.push_back(entry.name);
            const F_Zip_Entry* written = nullptr;
            for (const F_Zip_Entry& candidate : three)
                if (candidate.name == entry.name)
                    written = &candidate;
            if (written != nullptr) {
                EXPECT_EQ(entry.data, written->data);
            }
        }
        EXPECT_EQ(names, c.names);
        // The index copes with the same archive.
        U_Pak_BuildTagIndex(false, false);
        // Each entry that is listed becomes one tag; an archive that does not open gives none.
        EXPECT_EQ(U_Pak_GetNumTags(), static_cast<int32_t>(c.names.size()));
    }
    // The index built for the last case is still loaded, so its two entries remain.
    EXPECT_EQ(U_Pak_GetNumTags(), 2);
    void* data = U_Pak_GetPtrToTagData(kU_Pak_TagType_StringList, G_GameObject_MakeID("ext1"));
    ASSERT_NE(data, nullptr);
    // The ext1 tag holds "data", which shows the 9-byte local extra was skipped rather than the
    // 4-byte central one.
    EXPECT_EQ(std::string(static_cast<const char*>(data), 4), "data");
    U_Mem_Ptr_Dispose(data);
}

namespace {
// The CRC-32 of Zip one bit at a time, as its definition gives it.
uint32_t BitwiseCRC32(const uint8_t* inBytes, size_t inSize, uint32_t inCRC)
{
    // The CRC is inverted on the way in and the way out. Passing a previous result undoes its
    // final inversion, so the CRC continues across calls.
    uint32_t crc = ~inCRC;
    for (size_t i = 0; i < inSize; ++i) {
        crc ^= inBytes[i];
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the
        // polynomial is applied only for a set bit.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}
}  // namespace

// The library's CRC folds whole vector blocks and finishes byte by byte: every length around
// the block sizes, every start alignment and a continued CRC must agree with the definition,
// which is what the packs' entries carry.
TEST(ZipCRC32Test, AgreesWithTheDefinitionForEveryLengthAlignmentAndContinuation)
{
    // 0xCBF43926 is the standard CRC-32 check value for "123456789". An empty input gives 0.
    const uint8_t check[] = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
    EXPECT_EQ(F_Zip_CRC32(check, sizeof(check)), 0xCBF43926u);
    EXPECT_EQ(F_Zip_CRC32(nullptr, 0), 0u);

    std::vector<uint8_t> bytes(70000);
    uint32_t state = 12345;
    for (uint8_t& byte : bytes) {
        // A linear congruential step fills the buffer with fixed pseudo-random bytes; bits 16 to
        // 23 of each state are kept.
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 16);
    }
    std::vector<size_t> lengths;
    for (size_t n = 0; n <= 300; ++n)
        lengths.push_back(n);
    // The largest length, 69984, plus the largest start, 15, is 69999, which stays within the
    // 70000 bytes.
    for (size_t n : {1023u, 1024u, 1025u, 4096u + 63u, 65536u, 69984u})
        lengths.push_back(n);
    for (const size_t length : lengths)
        for (size_t start = 0; start < 16; ++start) {
            const uint8_t* at = bytes.data() + start;
            const uint32_t expected = BitwiseCRC32(at, length, 0);
            ASSERT_EQ(F_Zip_CRC32(at, length), expected) << "length " << length << " start " << start;
            // Splitting at 7/11 of the length tests continuation at uneven points; for example,
            // length 300 splits at 190.
            const size_t split = length * 7 / 11;
            ASSERT_EQ(F_Zip_CRC32(at + split, length - split, F_Zip_CRC32(at, split)), expected)
                << "length " << length << " split at " << split;
        }
    // A CRC continued from any value, as a reader resuming a checksum passes it.
    EXPECT_EQ(F_Zip_CRC32(bytes.data(), 4096, 0xDEADBEEF), BitwiseCRC32(bytes.data(), 4096, 0xDEADBEEF));
}
