// Reader for Zip archives whose entries are stored, not compressed: it yields, for each
// entry, where its bytes lie inside the archive. Nothing is ever decompressed. The record
// layouts are named in F_Zip.h.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// What the reader hands to the tag index for one entry.
struct Unzip_EntryInfo {
    char zipPath[256];     // the archive's path
    char entryName[256];   // the full name as stored, with any folders
    int32_t dataOffset;    // from the start of the archive to the entry's first data byte
    int32_t size;          // the stored size
    uint32_t crc32;        // the CRC-32 of the entry's bytes, as the central record gives it
};

// One central directory record as read (all fields kept; only some are tested).
struct Unzip_ZipEntryS {
    uint32_t signature;
    uint16_t versionMadeBy;
    uint16_t versionNeeded;
    uint16_t flags;
    uint16_t method;
    uint16_t time;
    uint16_t date;
    uint32_t crc32;
    uint32_t compressedSize;
    uint32_t uncompressedSize;
    uint16_t nameLength;
    uint16_t extraLength;
    uint16_t commentLength;
    uint16_t diskNumberStart;
    uint16_t internalAttributes;
    uint32_t externalAttributes;
    uint32_t localHeaderOffset;
    std::string name;
};

// The open archive.
struct Unzip_ZipFile {
    std::string path;
    FILE* stream = nullptr;
    int64_t archiveSize = 0;
    std::vector<uint8_t> endRecord;         // from the end record's signature to the end of the file
    std::vector<uint8_t> centralDirectory;  // the whole central directory
    uint16_t diskNumber = 0;
    uint16_t centralDirectoryDisk = 0;
    uint16_t entriesOnDisk = 0;
    uint16_t totalEntries = 0;
    uint32_t centralDirectorySize = 0;
    uint32_t centralDirectoryOffset = 0;
    uint16_t commentLength = 0;
    uint32_t position = 0;                  // of the next record inside the central directory
    Unzip_ZipEntryS current{};
    // The archive bytes last read around a local header: headers of small entries lie close
    // together, so most are found here without touching the stream.
    std::vector<uint8_t> headerCache;
    int64_t headerCacheOffset = 0;
};

// The first end-record search window; it doubles until the end record is found.
constexpr int64_t kUnzip_FirstWindow = 1024;
// How much is read at once around a local header.
constexpr int64_t kUnzip_HeaderCacheSize = 4096;

// An open archive positioned before its first entry, or NULL (nothing reported).
Unzip_ZipFile* Unzip_Open(const char* inPath);
// The next central record, or NULL at the end or on a record that runs past the directory.
const Unzip_ZipEntryS* Unzip_Read(Unzip_ZipFile* inArchive);
// The next usable entry: its archive path, name, data offset and size. An entry whose data
// runs past the end of the archive is logged and passed over. False at the end or when an
// entry's local header cannot be read. A compressed entry ends the program with the File
// Error report.
bool Unzip_GetNextEntryInfo(Unzip_ZipFile* inArchive, Unzip_EntryInfo& outInfo);
// Positions the stream on the record's first data byte: 0 for success, -1 for failure.
int Unzip_SeekToCompressedData(Unzip_ZipFile* inArchive, const Unzip_ZipEntryS* inRecord);
void Unzip_Close(Unzip_ZipFile* inArchive);
