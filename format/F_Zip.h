// The Zip layout (all integers little-endian, offsets from a record's start): the local file
// header, the central directory record and the end record; and a writer of archives whose
// entries are stored, not compressed.
#pragma once
#include "F_Bytes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Local file header, followed by the name, the extra field and the entry's data.
constexpr uint32_t kF_Zip_LocalSignature = 0x04034B50;
constexpr uint32_t kF_Zip_LocalHeaderSize = 30;
constexpr uint32_t kF_Zip_LocalOffset_Signature = 0;
constexpr uint32_t kF_Zip_LocalOffset_VersionNeeded = 4;
constexpr uint32_t kF_Zip_LocalOffset_Flags = 6;
constexpr uint32_t kF_Zip_LocalOffset_Method = 8;
constexpr uint32_t kF_Zip_LocalOffset_Time = 10;
constexpr uint32_t kF_Zip_LocalOffset_Date = 12;
constexpr uint32_t kF_Zip_LocalOffset_CRC32 = 14;
constexpr uint32_t kF_Zip_LocalOffset_CompressedSize = 18;
constexpr uint32_t kF_Zip_LocalOffset_UncompressedSize = 22;
constexpr uint32_t kF_Zip_LocalOffset_NameLength = 26;
constexpr uint32_t kF_Zip_LocalOffset_ExtraLength = 28;

// Central directory record, followed by the name, the extra field and the comment.
constexpr uint32_t kF_Zip_CentralSignature = 0x02014B50;
constexpr uint32_t kF_Zip_CentralRecordSize = 46;
constexpr uint32_t kF_Zip_CentralOffset_Signature = 0;
constexpr uint32_t kF_Zip_CentralOffset_VersionMadeBy = 4;
constexpr uint32_t kF_Zip_CentralOffset_VersionNeeded = 6;
constexpr uint32_t kF_Zip_CentralOffset_Flags = 8;
constexpr uint32_t kF_Zip_CentralOffset_Method = 10;
constexpr uint32_t kF_Zip_CentralOffset_Time = 12;
constexpr uint32_t kF_Zip_CentralOffset_Date = 14;
constexpr uint32_t kF_Zip_CentralOffset_CRC32 = 16;
constexpr uint32_t kF_Zip_CentralOffset_CompressedSize = 20;
constexpr uint32_t kF_Zip_CentralOffset_UncompressedSize = 24;
constexpr uint32_t kF_Zip_CentralOffset_NameLength = 28;
constexpr uint32_t kF_Zip_CentralOffset_ExtraLength = 30;
constexpr uint32_t kF_Zip_CentralOffset_CommentLength = 32;
constexpr uint32_t kF_Zip_CentralOffset_DiskNumberStart = 34;
constexpr uint32_t kF_Zip_CentralOffset_InternalAttributes = 36;
constexpr uint32_t kF_Zip_CentralOffset_ExternalAttributes = 38;
constexpr uint32_t kF_Zip_CentralOffset_LocalHeaderOffset = 42;

// End of central directory record, followed by the archive comment.
constexpr uint32_t kF_Zip_EndSignature = 0x06054B50;
constexpr uint32_t kF_Zip_EndRecordSize = 22;
constexpr uint32_t kF_Zip_EndOffset_Signature = 0;
constexpr uint32_t kF_Zip_EndOffset_DiskNumber = 4;
constexpr uint32_t kF_Zip_EndOffset_CentralDirectoryDisk = 6;
constexpr uint32_t kF_Zip_EndOffset_EntriesOnDisk = 8;
constexpr uint32_t kF_Zip_EndOffset_TotalEntries = 10;
constexpr uint32_t kF_Zip_EndOffset_CentralDirectorySize = 12;
constexpr uint32_t kF_Zip_EndOffset_CentralDirectoryOffset = 16;
constexpr uint32_t kF_Zip_EndOffset_CommentLength = 20;
constexpr uint32_t kF_Zip_MaxCommentLength = 0xFFFF;

constexpr uint16_t kF_Zip_MethodStored = 0;
constexpr uint16_t kF_Zip_VersionStored = 10;  // 1.0: stored entries need nothing newer
constexpr uint16_t kF_Zip_DosTime = 0;         // 00:00:00
constexpr uint16_t kF_Zip_DosDate = 0x21;      // 1980-01-01, the first date Zip can hold

// The CRC-32 of Zip (and zlib), continued from inCRC (0 to begin).
uint32_t F_Zip_CRC32(const uint8_t* inBytes, size_t inSize, uint32_t inCRC = 0);

// One entry to write. Apart from the name and the data, the fields serve the tests that need
// archives a stored writer would never make.
struct F_Zip_Entry {
    F_Zip_Entry(std::string inName, std::string inData, uint16_t inMethod = kF_Zip_MethodStored,
                std::string inLocalExtra = "", std::string inCentralExtra = "", int64_t inClaimedSize = -1)
        : name(std::move(inName)), data(std::move(inData)), method(inMethod), localExtra(std::move(inLocalExtra)),
          centralExtra(std::move(inCentralExtra)), claimedSize(inClaimedSize)
    {
    }
    std::string name;
    std::string data;
    uint16_t method;           // written as given; the data is stored as it is
    std::string localExtra;
    std::string centralExtra;
    int64_t claimedSize;       // when set, the central record's sizes instead of the data's
};

// Where the parts of a finished archive begin.
struct F_Zip_Layout {
    size_t centralOffset = 0;
    size_t endOffset = 0;
};

// Writes the entries in the order they are added, with a fixed date, so that the same entries
// always give the same bytes.
class F_Zip_Writer {
public:
    // False, and nothing added, when the name is empty or too long, the data or the archive too
    // large for 32-bit offsets, or the archive holds 65,535 entries already.
    bool AddEntry(const F_Zip_Entry& inEntry);
    bool AddEntry(const std::string& inName, const uint8_t* inData, size_t inSize);
    // The whole archive: local headers with their data, the central directory, the end record
    // and its comment (at most kF_Zip_MaxCommentLength bytes are kept).
    F_Bytes Finish(const std::string& inComment = "", F_Zip_Layout* outLayout = nullptr) const;

private:
    struct Priv_Entry {
        std::string name;
        std::string centralExtra;
        uint16_t method;
        uint32_t crc;
        uint32_t centralSize;
        uint32_t localHeaderOffset;
    };
    std::vector<Priv_Entry> fEntries;
    F_Bytes fBody;
};
