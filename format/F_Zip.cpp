// The CRC-32 and the stored-Zip writer.
#include "F_Zip.h"

#include <libdeflate.h>

#include <utility>

namespace {
constexpr uint32_t kPriv_MaxSize = 0x7FFFFFFF;        // offsets stay positive 32-bit numbers
constexpr size_t kPriv_MaxField = 0xFFFF;             // lengths and counts are 16-bit
}  // namespace

// To cover split buffers, pass an earlier result as inCRC: CRC32(b, n, CRC32(a, m)) equals the CRC
// of a followed by b.
uint32_t F_Zip_CRC32(const uint8_t* inBytes, size_t inSize, uint32_t inCRC)
{
    // libdeflate folds with carry-less multiplication where the processor has it (choosing at
    // its first call, not at load time) and takes any length.
    return libdeflate_crc32(inCRC, inBytes, inSize);
}

bool F_Zip_Writer::AddEntry(const std::string& inName, const uint8_t* inData, size_t inSize)
{
    // Copies the bytes into an entry that keeps the constructor defaults (stored method, no extra
    // fields, true size), then goes through the other overload's checks.
    return AddEntry(F_Zip_Entry(inName, std::string(reinterpret_cast<const char*>(inData), inSize)));
}

bool F_Zip_Writer::AddEntry(const F_Zip_Entry& inEntry)
{
    const std::string& name = inEntry.name;
    const std::string& data = inEntry.data;
    // Every check runs before anything is appended, so a false return leaves fBody and fEntries
    // unchanged. The entry cap keeps the end record's 16-bit counts from wrapping.
    if (name.empty() || name.size() > kPriv_MaxField || inEntry.localExtra.size() > kPriv_MaxField ||
        inEntry.centralExtra.size() > kPriv_MaxField || data.size() > kPriv_MaxSize ||
        fEntries.size() >= kPriv_MaxField)
        return false;
    // Example: the name "a.txt" (5 bytes), no extra and 100 data bytes make the body grow by 30 +
    // 5 + 0 + 100 = 135 bytes.
    const size_t localSize = kF_Zip_LocalHeaderSize + name.size() + inEntry.localExtra.size() + data.size();
    // Checks the body as it will be after this entry, so every offset recorded later still fits.
    if (fBody.size() + localSize > kPriv_MaxSize)
        return false;
    Priv_Entry entry;
    entry.name = name;
    entry.centralExtra = inEntry.centralExtra;
    entry.method = inEntry.method;
    entry.crc = F_Zip_CRC32(reinterpret_cast<const uint8_t*>(data.data()), data.size());
    // A negative claimedSize means none was given, and the central record repeats the real length.
    // The local header below always carries the real length.
    entry.centralSize = static_cast<uint32_t>(inEntry.claimedSize >= 0 ? inEntry.claimedSize
                                                                       : static_cast<int64_t>(data.size()));
    // Taken before anything is appended, so the offset points at this entry's signature.
    entry.localHeaderOffset = static_cast<uint32_t>(fBody.size());

    F_Bytes_AppendLE32(fBody, kF_Zip_LocalSignature);
    F_Bytes_AppendLE16(fBody, kF_Zip_VersionStored);
    F_Bytes_AppendLE16(fBody, 0);  // flags
    F_Bytes_AppendLE16(fBody, entry.method);
    F_Bytes_AppendLE16(fBody, kF_Zip_DosTime);
    F_Bytes_AppendLE16(fBody, kF_Zip_DosDate);
    F_Bytes_AppendLE32(fBody, entry.crc);
    // Compressed and uncompressed sizes are both the real data length, whatever the method or
    // claimedSize, because the data is written as it is.
    F_Bytes_AppendLE32(fBody, static_cast<uint32_t>(data.size()));
    F_Bytes_AppendLE32(fBody, static_cast<uint32_t>(data.size()));
    F_Bytes_AppendLE16(fBody, static_cast<uint32_t>(name.size()));
    F_Bytes_AppendLE16(fBody, static_cast<uint32_t>(inEntry.localExtra.size()));
    F_Bytes_AppendText(fBody, name);
    F_Bytes_AppendText(fBody, inEntry.localExtra);
    F_Bytes_AppendText(fBody, data);
    fEntries.push_back(std::move(entry));
    return true;
}

F_Bytes F_Zip_Writer::Finish(const std::string& inComment, F_Zip_Layout* outLayout) const
{
    // Works on a copy of the body, so Finish is const and can be called again, after more AddEntry
    // calls or with another comment.
    F_Bytes archive = fBody;
    const uint32_t directoryOffset = static_cast<uint32_t>(archive.size());
    // Directory records follow the order the entries were added, and each points back at its local
    // header by offset.
    for (const Priv_Entry& entry : fEntries) {
        F_Bytes_AppendLE32(archive, kF_Zip_CentralSignature);
        F_Bytes_AppendLE16(archive, kF_Zip_VersionStored);  // made by
        F_Bytes_AppendLE16(archive, kF_Zip_VersionStored);  // needed
        F_Bytes_AppendLE16(archive, 0);                     // flags
        F_Bytes_AppendLE16(archive, entry.method);
        F_Bytes_AppendLE16(archive, kF_Zip_DosTime);
        F_Bytes_AppendLE16(archive, kF_Zip_DosDate);
        F_Bytes_AppendLE32(archive, entry.crc);
        F_Bytes_AppendLE32(archive, entry.centralSize);
        F_Bytes_AppendLE32(archive, entry.centralSize);
        F_Bytes_AppendLE16(archive, static_cast<uint32_t>(entry.name.size()));
        F_Bytes_AppendLE16(archive, static_cast<uint32_t>(entry.centralExtra.size()));
        F_Bytes_AppendLE16(archive, 0);  // comment length
        F_Bytes_AppendLE16(archive, 0);  // disk number start
        F_Bytes_AppendLE16(archive, 0);  // internal attributes
        F_Bytes_AppendLE32(archive, 0);  // external attributes
        F_Bytes_AppendLE32(archive, entry.localHeaderOffset);
        F_Bytes_AppendText(archive, entry.name);
        F_Bytes_AppendText(archive, entry.centralExtra);
    }
    // The end record starts right after the last directory record. For example, one entry named
    // "a.txt" with no extra field gives a directory size of 46 + 5 = 51.
    const uint32_t endOffset = static_cast<uint32_t>(archive.size());
    // Longer comments are cut so their length fits the 16-bit field.
    const std::string comment = inComment.substr(0, kF_Zip_MaxCommentLength);
    F_Bytes_AppendLE32(archive, kF_Zip_EndSignature);
    F_Bytes_AppendLE16(archive, 0);  // this disk
    F_Bytes_AppendLE16(archive, 0);  // the disk with the directory
    F_Bytes_AppendLE16(archive, static_cast<uint32_t>(fEntries.size()));
    F_Bytes_AppendLE16(archive, static_cast<uint32_t>(fEntries.size()));
    F_Bytes_AppendLE32(archive, endOffset - directoryOffset);
    F_Bytes_AppendLE32(archive, directoryOffset);
    F_Bytes_AppendLE16(archive, static_cast<uint32_t>(comment.size()));
    F_Bytes_AppendText(archive, comment);
    // The offsets are the same whether or not the caller asks for them.
    if (outLayout != nullptr)
        *outLayout = F_Zip_Layout{directoryOffset, endOffset};
    return archive;
}
