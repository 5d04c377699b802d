// Stored Zip writer. Record layouts (all integers little-endian):
//   local file header (30 bytes + name): signature 0x04034B50, version needed, flags, method,
//     time, date, CRC-32, compressed size, uncompressed size, name length, extra length
//   central directory record (46 bytes + name): signature 0x02014B50, version made by,
//     version needed, flags, method, time, date, CRC-32, compressed size, uncompressed size,
//     name length, extra length, comment length, disk number start, internal attributes,
//     external attributes, local header offset
//   end of central directory (22 bytes): signature 0x06054B50, disk number, disk with the
//     central directory, entries on this disk, total entries, directory size, directory
//     offset, comment length
#include "T_Zip.h"

#include <stdexcept>
#include <zlib.h>

namespace {

constexpr uint32_t kPriv_LocalSignature = 0x04034B50;
constexpr uint32_t kPriv_CentralSignature = 0x02014B50;
constexpr uint32_t kPriv_EndSignature = 0x06054B50;
constexpr uint32_t kPriv_Version = 10;   // 1.0: stored entries need nothing newer
constexpr uint32_t kPriv_MethodStored = 0;
constexpr uint32_t kPriv_DosTime = 0;    // 00:00:00
constexpr uint32_t kPriv_DosDate = 0x21; // 1980-01-01, the first date Zip can hold

} // namespace

void T_Zip::AddEntry(const std::string& inName, const T_Bytes& inData)
{
    if (inName.empty() || inName.size() > 0xFFFF || inData.size() > 0x7FFFFFFF || fEntries.size() >= 0xFFFF)
        throw std::runtime_error("Zip entry out of range: " + inName);
    Priv_Entry entry;
    entry.fName = inName;
    entry.fCrc = static_cast<uint32_t>(crc32(0L, inData.data(), static_cast<uInt>(inData.size())));
    entry.fSize = static_cast<uint32_t>(inData.size());
    entry.fLocalHeaderOffset = static_cast<uint32_t>(fBody.size());

    T_Bytes_PutLE32(fBody, kPriv_LocalSignature);
    T_Bytes_PutLE16(fBody, kPriv_Version);
    T_Bytes_PutLE16(fBody, 0);
    T_Bytes_PutLE16(fBody, kPriv_MethodStored);
    T_Bytes_PutLE16(fBody, kPriv_DosTime);
    T_Bytes_PutLE16(fBody, kPriv_DosDate);
    T_Bytes_PutLE32(fBody, entry.fCrc);
    T_Bytes_PutLE32(fBody, entry.fSize);
    T_Bytes_PutLE32(fBody, entry.fSize);
    T_Bytes_PutLE16(fBody, static_cast<uint32_t>(inName.size()));
    T_Bytes_PutLE16(fBody, 0);
    T_Bytes_PutText(fBody, inName);
    fBody.insert(fBody.end(), inData.begin(), inData.end());
    if (fBody.size() > 0x7FFFFFFF)
        throw std::runtime_error("Zip archive too large");
    fEntries.push_back(entry);
}

T_Bytes T_Zip::Finish() const
{
    T_Bytes archive = fBody;
    const uint32_t directoryOffset = static_cast<uint32_t>(archive.size());
    for (const Priv_Entry& entry : fEntries) {
        T_Bytes_PutLE32(archive, kPriv_CentralSignature);
        T_Bytes_PutLE16(archive, kPriv_Version);
        T_Bytes_PutLE16(archive, kPriv_Version);
        T_Bytes_PutLE16(archive, 0);
        T_Bytes_PutLE16(archive, kPriv_MethodStored);
        T_Bytes_PutLE16(archive, kPriv_DosTime);
        T_Bytes_PutLE16(archive, kPriv_DosDate);
        T_Bytes_PutLE32(archive, entry.fCrc);
        T_Bytes_PutLE32(archive, entry.fSize);
        T_Bytes_PutLE32(archive, entry.fSize);
        T_Bytes_PutLE16(archive, static_cast<uint32_t>(entry.fName.size()));
        T_Bytes_PutLE16(archive, 0);
        T_Bytes_PutLE16(archive, 0);
        T_Bytes_PutLE16(archive, 0);
        T_Bytes_PutLE16(archive, 0);
        T_Bytes_PutLE32(archive, 0);
        T_Bytes_PutLE32(archive, entry.fLocalHeaderOffset);
        T_Bytes_PutText(archive, entry.fName);
    }
    const uint32_t directorySize = static_cast<uint32_t>(archive.size()) - directoryOffset;
    T_Bytes_PutLE32(archive, kPriv_EndSignature);
    T_Bytes_PutLE16(archive, 0);
    T_Bytes_PutLE16(archive, 0);
    T_Bytes_PutLE16(archive, static_cast<uint32_t>(fEntries.size()));
    T_Bytes_PutLE16(archive, static_cast<uint32_t>(fEntries.size()));
    T_Bytes_PutLE32(archive, directorySize);
    T_Bytes_PutLE32(archive, directoryOffset);
    T_Bytes_PutLE16(archive, 0);
    return archive;
}
