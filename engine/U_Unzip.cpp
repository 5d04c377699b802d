// Stored-Zip reader: finds the end record, walks the central directory and locates each
// entry's bytes through its local header. Every offset and length is checked against the
// archive before it is used.
#include "U_Unzip.h"

#include "F_Zip.h"
#include "U_App.h"
#include "U_Error.h"

#include <cstdint>
#include <cstring>

namespace {
// The end record is at most 22 bytes plus a 65,535-byte comment from the end of the file;
// no wider window can find more.
constexpr int64_t kPriv_MaxWindow = kF_Zip_EndRecordSize + 65535;

// Positions at an absolute offset and reads exactly the count asked for; a short read or a failed
// seek gives false.
bool Priv_ReadAt(FILE* inStream, int64_t inOffset, void* outBytes, size_t inNumBytes)
{
    if (std::fseek(inStream, static_cast<long>(inOffset), SEEK_SET) != 0)
        return false;
    return std::fread(outBytes, 1, inNumBytes, inStream) == inNumBytes;
}

// Searches the window backwards for the end record's signature, starting 22 bytes before
// its end; the index of the signature, or -1.
int64_t Priv_FindEndSignature(const std::vector<uint8_t>& inWindow)
{
    // Starting 22 bytes before the end keeps a whole end record inside the window after any index
    // found, and a window under 22 bytes finds nothing. Searching backwards takes the signature
    // nearest the file's end; in a 100-byte window the first index tried is 78.
    const int64_t size = static_cast<int64_t>(inWindow.size());
    for (int64_t i = size - kF_Zip_EndRecordSize; i >= 0; --i)
        if (F_Bytes_GetLE32(&inWindow[static_cast<size_t>(i)]) == kF_Zip_EndSignature)
            return i;
    return -1;
}

// Reads the last window bytes of the file; on a miss it doubles the window, capped at the file
// size, and reads again. It gives up after a window that covered the whole file or reached
// kPriv_MaxWindow. A 1,000-byte file with a larger first window is read once in full, then fails.
bool Priv_ReadEndRecord(Unzip_ZipFile* inOutArchive)
{
    int64_t window = inOutArchive->archiveSize < kUnzip_FirstWindow ? inOutArchive->archiveSize : kUnzip_FirstWindow;
    std::vector<uint8_t> bytes;
    for (;;) {
        bytes.resize(static_cast<size_t>(window));
        if (!Priv_ReadAt(inOutArchive->stream, inOutArchive->archiveSize - window, bytes.data(), bytes.size()))
            return false;
        const int64_t found = Priv_FindEndSignature(bytes);
        if (found >= 0) {
            // The record kept runs from the signature to the window's end, comment included, so it
            // always has the 22 bytes Unzip_Open reads at fixed offsets.
            inOutArchive->endRecord.assign(bytes.begin() + found, bytes.end());
            return true;
        }
        if (window >= inOutArchive->archiveSize || window >= kPriv_MaxWindow)
            return false;
        window *= 2;
        if (window > inOutArchive->archiveSize)
            window = inOutArchive->archiveSize;
        U_App_Log("Retry reading of ECD for %d bytes\n", static_cast<int>(window));
    }
}

// Reads the fixed part only, little-endian at the format's offsets. The caller must make sure
// kF_Zip_CentralRecordSize bytes are present, as Unzip_Read does.
void Priv_ReadCentralRecord(const uint8_t* inBytes, Unzip_ZipEntryS& outRecord)
{
    outRecord.signature = F_Bytes_GetLE32(inBytes + kF_Zip_CentralOffset_Signature);
    outRecord.versionMadeBy = F_Bytes_GetLE16(inBytes + kF_Zip_CentralOffset_VersionMadeBy);
    outRecord.versionNeeded = F_Bytes_GetLE16(inBytes + kF_Zip_CentralOffset_VersionNeeded);
    outRecord.flags = F_Bytes_GetLE16(inBytes + kF_Zip_CentralOffset_Flags);
    outRecord.method = F_Bytes_GetLE16(inBytes + kF_Zip_CentralOffset_Method);
    outRecord.time = F_Bytes_GetLE16(inBytes + kF_Zip_CentralOffset_Time);
    outRecord.date = F_Bytes_GetLE16(inBytes + kF_Zip_CentralOffset_Date);
    outRecord.crc32 = F_Bytes_GetLE32(inBytes + kF_Zip_CentralOffset_CRC32);
    outRecord.compressedSize = F_Bytes_GetLE32(inBytes + kF_Zip_CentralOffset_CompressedSize);
    outRecord.uncompressedSize = F_Bytes_GetLE32(inBytes + kF_Zip_CentralOffset_UncompressedSize);
    outRecord.nameLength = F_Bytes_GetLE16(inBytes + kF_Zip_CentralOffset_NameLength);
    outRecord.extraLength = F_Bytes_GetLE16(inBytes + kF_Zip_CentralOffset_ExtraLength);
    outRecord.commentLength = F_Bytes_GetLE16(inBytes + kF_Zip_CentralOffset_CommentLength);
    outRecord.diskNumberStart = F_Bytes_GetLE16(inBytes + kF_Zip_CentralOffset_DiskNumberStart);
    outRecord.internalAttributes = F_Bytes_GetLE16(inBytes + kF_Zip_CentralOffset_InternalAttributes);
    outRecord.externalAttributes = F_Bytes_GetLE32(inBytes + kF_Zip_CentralOffset_ExternalAttributes);
    outRecord.localHeaderOffset = F_Bytes_GetLE32(inBytes + kF_Zip_CentralOffset_LocalHeaderOffset);
}

// The 30-byte local header at inOffset, from the cache or read afresh into it.
bool Priv_ReadLocalHeader(Unzip_ZipFile* inOutArchive, int64_t inOffset, uint8_t outHeader[kF_Zip_LocalHeaderSize])
{
    // The whole 30-byte header must lie in the file before the cache is consulted.
    if (inOffset < 0 || inOffset + kF_Zip_LocalHeaderSize > inOutArchive->archiveSize)
        return false;
    std::vector<uint8_t>& cache = inOutArchive->headerCache;
    const int64_t cacheEnd = inOutArchive->headerCacheOffset + static_cast<int64_t>(cache.size());
    // The cache is reused only when the entire header falls inside it. Otherwise it is refilled
    // starting at this header, up to kUnzip_HeaderCacheSize bytes or the file's end, so headers
    // that follow closely are served from one read.
    if (inOffset < inOutArchive->headerCacheOffset || inOffset + kF_Zip_LocalHeaderSize > cacheEnd) {
        const int64_t left = inOutArchive->archiveSize - inOffset;
        cache.resize(static_cast<size_t>(left < kUnzip_HeaderCacheSize ? left : kUnzip_HeaderCacheSize));
        inOutArchive->headerCacheOffset = inOffset;
        if (!Priv_ReadAt(inOutArchive->stream, inOffset, cache.data(), cache.size())) {
            // Cleared on a failed read, so the new offset with an empty cache never serves stale
            // bytes.
            cache.clear();
            return false;
        }
    }
    std::memcpy(outHeader, cache.data() + (inOffset - inOutArchive->headerCacheOffset), kF_Zip_LocalHeaderSize);
    return true;
}

// Where the record's data begins: behind its local header's own name and extra field.
bool Priv_LocateData(Unzip_ZipFile* inOutArchive, const Unzip_ZipEntryS* inRecord, int64_t& outOffset)
{
    if (inRecord == nullptr)
        return false;
    // The stream is reopened from the stored path when it is not open.
    if (inOutArchive->stream == nullptr) {
        inOutArchive->stream = std::fopen(inOutArchive->path.c_str(), "rb");
        if (inOutArchive->stream == nullptr)
            return false;
    }
    uint8_t local[kF_Zip_LocalHeaderSize];
    const int64_t headerOffset = inRecord->localHeaderOffset;
    if (!Priv_ReadLocalHeader(inOutArchive, headerOffset, local))
        return false;
    outOffset = headerOffset + kF_Zip_LocalHeaderSize + F_Bytes_GetLE16(local + kF_Zip_LocalOffset_NameLength) +
                F_Bytes_GetLE16(local + kF_Zip_LocalOffset_ExtraLength);
    return true;
}

// Copies at most inCapacity - 1 characters and terminates, so inCapacity must be at least 1. With
// a capacity of 8, "abcdefghij" becomes "abcdefg".
void Priv_CopyBounded(char* outText, size_t inCapacity, const char* inSource)
{
    const size_t length = strnlen(inSource, inCapacity - 1);
    std::memcpy(outText, inSource, length);
    outText[length] = 0;
}
}  // namespace

// Opens the file, measures it by seeking to its end, and finds and decodes the end record. It then
// checks the single-disk and bounds rules and reads the whole central directory into memory for
// Unzip_Read. Any failure closes what was opened and returns NULL. The path is stored only on
// success; Priv_LocateData reopens from it and the log messages name it.
Unzip_ZipFile* Unzip_Open(const char* inPath)
{
    if (inPath == nullptr)
        return nullptr;
    Unzip_ZipFile* archive = new Unzip_ZipFile;
    archive->stream = std::fopen(inPath, "rb");
    bool ok = archive->stream != nullptr && std::fseek(archive->stream, 0, SEEK_END) == 0;
    if (ok) {
        archive->archiveSize = std::ftell(archive->stream);
        ok = archive->archiveSize > 0 && Priv_ReadEndRecord(archive);
    }
    if (ok) {
        const uint8_t* end = archive->endRecord.data();
        archive->diskNumber = F_Bytes_GetLE16(end + kF_Zip_EndOffset_DiskNumber);
        archive->centralDirectoryDisk = F_Bytes_GetLE16(end + kF_Zip_EndOffset_CentralDirectoryDisk);
        archive->entriesOnDisk = F_Bytes_GetLE16(end + kF_Zip_EndOffset_EntriesOnDisk);
        archive->totalEntries = F_Bytes_GetLE16(end + kF_Zip_EndOffset_TotalEntries);
        archive->centralDirectorySize = F_Bytes_GetLE32(end + kF_Zip_EndOffset_CentralDirectorySize);
        archive->centralDirectoryOffset = F_Bytes_GetLE32(end + kF_Zip_EndOffset_CentralDirectoryOffset);
        archive->commentLength = F_Bytes_GetLE16(end + kF_Zip_EndOffset_CommentLength);
        // One disk only, and at least one entry.
        ok = archive->diskNumber == archive->centralDirectoryDisk &&
             archive->totalEntries == archive->entriesOnDisk && archive->totalEntries != 0;
    }
    // The central directory must lie inside the file.
    if (ok)
        ok = static_cast<int64_t>(archive->centralDirectoryOffset) + archive->centralDirectorySize <=
             archive->archiveSize;
    // The directory is kept whole. Unzip_Read walks this copy, and the file is read again only for
    // local headers and data.
    if (ok) {
        archive->centralDirectory.resize(archive->centralDirectorySize);
        ok = Priv_ReadAt(archive->stream, archive->centralDirectoryOffset, archive->centralDirectory.data(),
                         archive->centralDirectory.size());
    }
    if (!ok) {
        Unzip_Close(archive);
        return nullptr;
    }
    archive->position = 0;
    archive->path = inPath;
    return archive;
}

// Each call decodes the record at the walk position into the archive's current entry and advances
// past its name, extra field and comment. The returned pointer is that entry, overwritten by the
// next call. Returns NULL once the fixed part or the name no longer fits in the directory.
const Unzip_ZipEntryS* Unzip_Read(Unzip_ZipFile* inArchive)
{
    if (inArchive == nullptr)
        return nullptr;
    const uint64_t size = inArchive->centralDirectory.size();
    const uint64_t position = inArchive->position;
    if (position >= size || position + kF_Zip_CentralRecordSize > size)
        return nullptr;
    const uint8_t* record = inArchive->centralDirectory.data() + position;
    Unzip_ZipEntryS next;
    Priv_ReadCentralRecord(record, next);
    // Only the name is bounds-checked here; the extra field and comment lengths just move the
    // position, which is clamped below.
    if (position + kF_Zip_CentralRecordSize + next.nameLength > size)
        return nullptr;
    next.name.assign(reinterpret_cast<const char*>(record + kF_Zip_CentralRecordSize), next.nameLength);
    // A zero byte inside a stored name ends it, as for any terminated text.
    next.name.resize(std::strlen(next.name.c_str()));
    inArchive->current = std::move(next);
    const uint64_t advance = static_cast<uint64_t>(kF_Zip_CentralRecordSize) + inArchive->current.nameLength +
                             inArchive->current.extraLength + inArchive->current.commentLength;
    // Clamping ends the walk: in a 100-byte directory, a record at 50 with an advance of 70 sets
    // the position to 100, and the next call returns NULL.
    inArchive->position = static_cast<uint32_t>(position + advance > size ? size : position + advance);
    return &inArchive->current;
}

// Returns 0 on success and -1 on failure. A data offset equal to the file size is accepted, which
// fits an empty entry at the end.
int Unzip_SeekToCompressedData(Unzip_ZipFile* inArchive, const Unzip_ZipEntryS* inRecord)
{
    int64_t dataOffset = 0;
    if (inArchive == nullptr || !Priv_LocateData(inArchive, inRecord, dataOffset) ||
        dataOffset > inArchive->archiveSize)
        return -1;
    return std::fseek(inArchive->stream, static_cast<long>(dataOffset), SEEK_SET) == 0 ? 0 : -1;
}

// Walks the directory from its current position and returns the first entry whose data lies inside
// the file. Entries that are not stored, or whose two sizes differ, are logged and passed to
// U_Assert_FileFailure. Returns false at the end of the directory or when a local header cannot be
// read.
bool Unzip_GetNextEntryInfo(Unzip_ZipFile* inArchive, Unzip_EntryInfo& outInfo)
{
    for (;;) {
        const Unzip_ZipEntryS* record = Unzip_Read(inArchive);
        if (record == nullptr)
            return false;
        const char* name = record->name.c_str();
        const char* path = inArchive->path.c_str();
        if (record->method != kF_Zip_MethodStored) {
            U_App_Log("\nFILE ERROR: Compressed Zip files are not supported!\n(NOTE: All files must be archived "
                      "using the Stored method only)\nOffending Zip Entry:  '%s'\nOffending File:       '%s'",
                      name, path);
            U_Assert_FileFailure("FALSE", "unzip", 216);
        }
        if (record->compressedSize != record->uncompressedSize) {
            U_App_Log("\nFILE ERROR: Zip Entry '%s' compression size does not equal uncompressed size, in Zip file "
                      "'%s'",
                      name, path);
            U_Assert_FileFailure("FALSE", "unzip", 183);
        }
        // A local header that cannot be read ends the walk of the archive.
        int64_t position = 0;
        if (!Priv_LocateData(inArchive, record, position))
            return false;
        // The info holds a 32-bit signed offset and size, so both must fit, and the data must end
        // within the file. Data at 2000 with 500 bytes in a 2,400-byte file ends at 2500, so that
        // entry is skipped.
        if (record->compressedSize > static_cast<uint32_t>(INT32_MAX) || position > INT32_MAX ||
            position + static_cast<int64_t>(record->compressedSize) > inArchive->archiveSize) {
            U_App_Log("\nFILE ALERT.  Skipping Zip Entry '%s' (offset %lld, size %u), as its data runs past the end "
                      "of Zip file '%s'",
                      name, static_cast<long long>(position), record->compressedSize, path);
            continue;
        }
        // Names longer than the info's buffers are cut to fit.
        Priv_CopyBounded(outInfo.entryName, sizeof(outInfo.entryName), name);
        Priv_CopyBounded(outInfo.zipPath, sizeof(outInfo.zipPath), path);
        outInfo.dataOffset = static_cast<int32_t>(position);
        outInfo.size = static_cast<int32_t>(record->compressedSize);
        outInfo.crc32 = record->crc32;
        return true;
    }
}

// Accepts NULL and the half-built archive from Unzip_Open's failure path; the stream is closed
// only when it is open.
void Unzip_Close(Unzip_ZipFile* inArchive)
{
    if (inArchive == nullptr)
        return;
    if (inArchive->stream != nullptr)
        std::fclose(inArchive->stream);
    delete inArchive;
}
