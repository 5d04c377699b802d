// Builds small Zip archives in memory for the pack tests, including the malformed ones:
// entries may claim another method or size, and carry different local and central extras.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// One entry as the builder writes it. Method 0 means stored; any other method goes into both
// headers while the data is still written raw, so an entry can claim deflate without being
// compressed. The local and central extras are written separately, so their lengths may disagree.
struct PakTestZipEntry {
    PakTestZipEntry(std::string inName, std::string inData, uint16_t inMethod = 0, std::string inLocalExtra = "",
                    std::string inCentralExtra = "", int64_t inClaimedSize = -1)
        : name(std::move(inName)), data(std::move(inData)), method(inMethod), localExtra(std::move(inLocalExtra)),
          centralExtra(std::move(inCentralExtra)), claimedSize(inClaimedSize)
    {
    }
    std::string name;
    std::string data;
    uint16_t method = 0;
    std::string localExtra;
    std::string centralExtra;
    // When set, the size written into the central record instead of the data's.
    int64_t claimedSize = -1;
};

// Appends the low 16 bits little-endian, low byte first; for example, 0x1234 appends 0x34 then
// 0x12.
inline void PakTestZip_Put16(std::string& outBytes, uint32_t inValue)
{
    outBytes.push_back(static_cast<char>(inValue & 0xFF));
    outBytes.push_back(static_cast<char>((inValue >> 8) & 0xFF));
}

// Writes two little-endian halves, low half first, which gives the 32-bit little-endian form.
inline void PakTestZip_Put32(std::string& outBytes, uint32_t inValue)
{
    PakTestZip_Put16(outBytes, inValue & 0xFFFF);
    PakTestZip_Put16(outBytes, inValue >> 16);
}

struct PakTestZip {
    // Holds the whole archive: each local header with its name, extra and data, then the central
    // directory, then the end record and comment.
    std::string bytes;
    size_t centralOffset = 0;  // where the central directory starts
    size_t endOffset = 0;      // where the end record starts
};

// Writes the local headers and data first, then one central record per entry in the same order,
// then the end record. The two recorded offsets let tests patch fields afterwards.
inline PakTestZip PakTestZip_Build(const std::vector<PakTestZipEntry>& inEntries, const std::string& inComment = "")
{
    PakTestZip zip;
    std::vector<uint32_t> localOffsets;
    for (const PakTestZipEntry& entry : inEntries) {
        // Each local header's offset is kept so the central record at the same index can point
        // back to it.
        localOffsets.push_back(static_cast<uint32_t>(zip.bytes.size()));
        PakTestZip_Put32(zip.bytes, 0x04034B50);
        // Version needed is 10 and flags are 0, followed by the entry's method.
        PakTestZip_Put16(zip.bytes, 10);
        PakTestZip_Put16(zip.bytes, 0);
        PakTestZip_Put16(zip.bytes, entry.method);
        PakTestZip_Put32(zip.bytes, 0);  // time, date
        PakTestZip_Put32(zip.bytes, 0);  // CRC-32 (never checked)
        // The local sizes are always the real data size; claimedSize only reaches the central
        // record.
        PakTestZip_Put32(zip.bytes, static_cast<uint32_t>(entry.data.size()));
        PakTestZip_Put32(zip.bytes, static_cast<uint32_t>(entry.data.size()));
        PakTestZip_Put16(zip.bytes, static_cast<uint32_t>(entry.name.size()));
        PakTestZip_Put16(zip.bytes, static_cast<uint32_t>(entry.localExtra.size()));
        zip.bytes += entry.name + entry.localExtra + entry.data;
    }
    zip.centralOffset = zip.bytes.size();
    for (size_t i = 0; i < inEntries.size(); ++i) {
        const PakTestZipEntry& entry = inEntries[i];
        // A negative claimedSize means the real size, such as 3 for "abc". A claim of 4 makes the
        // central record disagree with the 3 bytes actually stored.
        const uint32_t size =
            static_cast<uint32_t>(entry.claimedSize >= 0 ? entry.claimedSize : static_cast<int64_t>(entry.data.size()));
        PakTestZip_Put32(zip.bytes, 0x02014B50);
        // Version made by is 20 and version needed is 10, then flags and method as in the local
        // header.
        PakTestZip_Put16(zip.bytes, 20);
        PakTestZip_Put16(zip.bytes, 10);
        PakTestZip_Put16(zip.bytes, 0);
        PakTestZip_Put16(zip.bytes, entry.method);
        PakTestZip_Put32(zip.bytes, 0);
        PakTestZip_Put32(zip.bytes, 0);
        PakTestZip_Put32(zip.bytes, size);
        PakTestZip_Put32(zip.bytes, size);
        PakTestZip_Put16(zip.bytes, static_cast<uint32_t>(entry.name.size()));
        PakTestZip_Put16(zip.bytes, static_cast<uint32_t>(entry.centralExtra.size()));
        // The comment length, start disk, and internal and external attributes are all zero.
        PakTestZip_Put16(zip.bytes, 0);
        PakTestZip_Put16(zip.bytes, 0);
        PakTestZip_Put16(zip.bytes, 0);
        PakTestZip_Put32(zip.bytes, 0);
        PakTestZip_Put32(zip.bytes, localOffsets[i]);
        zip.bytes += entry.name + entry.centralExtra;
    }
    zip.endOffset = zip.bytes.size();
    // The end record gives disk 0 and directory start disk 0, then the entry count twice: for this
    // disk and in total.
    PakTestZip_Put32(zip.bytes, 0x06054B50);
    PakTestZip_Put16(zip.bytes, 0);
    PakTestZip_Put16(zip.bytes, 0);
    PakTestZip_Put16(zip.bytes, static_cast<uint32_t>(inEntries.size()));
    PakTestZip_Put16(zip.bytes, static_cast<uint32_t>(inEntries.size()));
    // The directory size is the span between the two offsets, so it exactly covers the central
    // records with their names and extras.
    PakTestZip_Put32(zip.bytes, static_cast<uint32_t>(zip.endOffset - zip.centralOffset));
    PakTestZip_Put32(zip.bytes, static_cast<uint32_t>(zip.centralOffset));
    // The comment follows the end record, so a long comment pushes the record away from the file's
    // end.
    PakTestZip_Put16(zip.bytes, static_cast<uint32_t>(inComment.size()));
    zip.bytes += inComment;
    return zip;
}

// Overwrites a little-endian field in place.
inline void PakTestZip_Set32(std::string& inOutBytes, size_t inOffset, uint32_t inValue)
{
    // Writes inValue low byte first over four existing bytes. inOffset + 3 must lie inside the
    // string, because operator[] does no bounds check.
    for (int i = 0; i < 4; ++i)
        inOutBytes[inOffset + i] = static_cast<char>((inValue >> (8 * i)) & 0xFF);
}

inline void PakTestZip_Set16(std::string& inOutBytes, size_t inOffset, uint32_t inValue)
{
    inOutBytes[inOffset] = static_cast<char>(inValue & 0xFF);
    inOutBytes[inOffset + 1] = static_cast<char>((inValue >> 8) & 0xFF);
}
