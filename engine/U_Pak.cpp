// The tag index: loose files by type folder and stored Zip packs, with overrides and the
// duplicate check; lookups, loaders and saving loose tag files.
#include "U_Pak.h"

#include "F_Bytes.h"
#include "F_TagTypes.h"
#include "F_Zip.h"
#include "Kit_Files.h"
#include "U_App.h"
#include "U_Error.h"
#include "U_File.h"
#include "U_Manager.h"
#include "U_Unzip.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

namespace {
// Used as the n of Priv_CopyBounded, so a name of 31 characters plus its terminator exactly fills
// a 32-byte field.
constexpr int kPriv_NameLength = 31;     // names held in 32-byte fields
// Caps the resource part of a saved file name so that "name[ID].TYPE" fits a 32-byte name: 20 + 1
// + up to 4 + 2 + up to 4 = 31 characters.
constexpr int kPriv_SavedResourceNameLength = 20;
constexpr const char* kPriv_UnknownResourceName = "Unknown";
constexpr const char* kPriv_SaveSuffix = ".saving";

// Set by U_Pak_Init; U_Pak_ShutDown clears the index only while it is set, so a shutdown without
// an init leaves the tables alone.
bool sPriv_PakInitialised = false;
// Updated while the index is scanned and on each lookup or load that finds an entry;
// U_Pak_Tag_GetLastLoadedFileName reads it back.
char sPriv_LastLoadedFileName[32] = "";

// The index in scan order, with the first entry of each tag and the entries of each type.
std::vector<U_Pak_IndexEntry> sPriv_TagIndex;
// The packs skipped because they could not be opened, in listing order.
std::vector<std::string> sPriv_SkippedPacks;
// Maps Priv_Key(type, id) to a position in sPriv_TagIndex. Positions shift when overrides compact
// the index, so this table is only valid once Priv_BuildLookups has run after the last change.
std::unordered_map<uint64_t, size_t> sPriv_TagLookup;
// Positions of each type's entries in index order; the n of U_Pak_Tag_GetNextID and
// U_Pak_GetPtrToNextTagData counts along this list.
std::unordered_map<U_Pak_TagType, std::vector<size_t>> sPriv_TypeLookup;

// The packs opened for loading, keyed by path. They stay open until the index is rebuilt (or
// freed), so that loading a tag from a pack costs one read rather than an open, a seek,
// reads through a stream buffer and a close. Used from the main thread only, as the index is.
std::unordered_map<std::string, std::unique_ptr<U_File>> sPriv_OpenPacks;

// Drops every kept pack file, so the next load of a pack entry opens its pack again.
void Priv_CloseOpenPacks() { sPriv_OpenPacks.clear(); }

// The type fills the high 32 bits and the ID is or'ed into the low ones, so type 2 with ID 7 gives
// 0x0000000200000007, and one type's IDs cannot meet another's.
uint64_t Priv_Key(U_Pak_TagType inType, G_GameObject_ID inID) { return (static_cast<uint64_t>(inType) << 32) | inID; }

// The text of a four-character code for log lines; used as a temporary, it lives through the whole
// call it is passed to.
struct Priv_IDText {
    char text[5];
    explicit Priv_IDText(G_GameObject_ID inID) { G_GameObject_GetStringID(inID, text); }
};

// Copies at most n characters and always terminates (outText holds n + 1 bytes).
void Priv_CopyBounded(char* outText, const char* inSource, size_t n)
{
    // strnlen stops at n, so a longer source is cut: "abcdef" with n 3 gives "abc" and a
    // terminator in the fourth byte.
    const size_t length = strnlen(inSource, n);
    std::memcpy(outText, inSource, length);
    outText[length] = 0;
}

void Priv_SetLastLoaded(const char* inName) { Priv_CopyBounded(sPriv_LastLoadedFileName, inName, kPriv_NameLength); }

// Whether the lower-cased name contains inPart (itself lower case).
bool Priv_LowerContains(const char* inName, const char* inPart)
{
    // A plain scan from each start position; only the name is lower-cased, which is why inPart
    // must already be lower case. An empty part matches any non-empty name, and nothing matches an
    // empty name.
    const size_t partLength = std::strlen(inPart);
    for (const char* at = inName; *at != 0; ++at) {
        size_t i = 0;
        while (i < partLength && at[i] != 0 && std::tolower(static_cast<unsigned char>(at[i])) == inPart[i])
            ++i;
        if (i == partLength)
            return true;
    }
    return false;
}

// The pointer is into sPriv_TagIndex and stays valid only until the index is next rebuilt or
// cleared.
const U_Pak_IndexEntry* Priv_Find(U_Pak_TagType inType, G_GameObject_ID inID)
{
    const auto found = sPriv_TagLookup.find(Priv_Key(inType, inID));
    return found == sPriv_TagLookup.end() ? nullptr : &sPriv_TagIndex[found->second];
}

// A tag a load asks for: none without an index, and a notice in the log when it is missing.
const U_Pak_IndexEntry* Priv_FindRequired(U_Pak_TagType inType, G_GameObject_ID inID)
{
    // An empty index returns no entry without the per-tag notice.
    if (sPriv_TagIndex.empty())
        return nullptr;
    const U_Pak_IndexEntry* entry = Priv_Find(inType, inID);
    if (entry == nullptr)
        U_App_Log("    PAK NOTICE - Required Tag '%s' not found in Tag Index.", Priv_IDText(inID).text);
    return entry;
}

// A negative n, a type with no entries or an n at or past that type's count all give nullptr,
// which callers take for the end of a walk.
const U_Pak_IndexEntry* Priv_FindNth(int32_t n, U_Pak_TagType inType)
{
    const auto found = sPriv_TypeLookup.find(inType);
    if (n < 0 || found == sPriv_TypeLookup.end() || static_cast<size_t>(n) >= found->second.size())
        return nullptr;
    return &sPriv_TagIndex[found->second[static_cast<size_t>(n)]];
}

// inCRC32 is 0 for loose files, whose bytes are never checked against it.
void Priv_AddEntry(const U_Pak_Tag& inTag, const char* inPath, const char* inFileName, const char* inResourceName,
                   bool inLocal, uint32_t inCRC32 = 0)
{
    // Zero-initialised so the unused bytes of the name fields are zero.
    U_Pak_IndexEntry entry{};
    entry.integrity = kU_Utils_IntegrityWord;
    entry.type = inTag.type;
    entry.id = inTag.id;
    entry.dataOffset = inTag.dataOffset;
    entry.dataSize = inTag.dataSize;
    entry.local = inLocal;
    entry.crc32 = inCRC32;
    // The path is cut to its field size less one; names are cut to 31 characters.
    Priv_CopyBounded(entry.path, inPath, sizeof(entry.path) - 1);
    Priv_CopyBounded(entry.fileName, inFileName, kPriv_NameLength);
    Priv_CopyBounded(entry.resourceName, inResourceName, kPriv_NameLength);
    sPriv_TagIndex.push_back(entry);
}

// "none" means no identifier, so it never names a tag: a caller walking tags by number takes
// it for the end of the walk.
bool Priv_IsNoTag(const U_Pak_Tag& inTag, const char* inName, const char* inPath)
{
    // Any other ID is accepted here; only the "none" ID is refused, with a log line naming the
    // file and path.
    if (inTag.id != kG_GameObject_ID_None)
        return false;
    U_App_Log("\nFILE ALERT.  Skipping file, as its Tag ID 'none' names no tag.\nOffending File:  \"%s\"\nPath:  \"%s\"",
              inName, inPath);
    return true;
}

void Priv_LogEntry(const char* inPath, const char* inName, G_GameObject_ID inID, int32_t inOffset)
{
    U_App_Log("%s:%s   ID: '%s'    Offset: %i ", inPath, inName, Priv_IDText(inID).text, inOffset);
}

// A copy kept aside by U_Pak_KeepCopy, which the index passes over without a word.
bool Priv_IsKeptCopy(const std::string& inName)
{
    // The name must be longer than the suffix itself, so a file named only the suffix is still
    // indexed.
    const size_t length = std::strlen(kU_Pak_KeptCopySuffix);
    return inName.size() > length && inName.compare(inName.size() - length, length, kU_Pak_KeptCopySuffix) == 0;
}

// One loose file of a type folder.
void Priv_IndexLooseFile(U_Pak_TagType inFolderType, const char* inFolderPath, const std::string& inName,
                         bool inLogListing)
{
    // Folders, other non-regular entries and kept copies are skipped silently; a path too long for
    // kU_File_MaxPath is logged and skipped.
    char path[kU_File_MaxPath];
    if (!U_App_ConstructPath(inFolderPath, inName.c_str(), path, false)) {
        U_App_Log("\nFILE ALERT.  Skipping file, as its path is too long.\nOffending File:  \"%s\"", inName.c_str());
        return;
    }
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error) || Priv_IsKeptCopy(inName))
        return;
    U_File file;
    if (!file.Open(path, kU_File_ReadBytes))
        return;
    const int64_t fileSize = file.GetSize();
    // Empty files, and files whose size cannot be read as positive, are passed over without a log
    // line.
    if (fileSize <= 0)
        return;
    // Offsets and sizes are held as int32_t, so a larger file could not be described.
    if (fileSize > INT32_MAX) {
        U_App_Log("\nFILE ALERT.  Skipping file, as it is too large.\nOffending File:  \"%s\"", path);
        return;
    }

    U_Pak_Tag tag{};
    char resourceName[32];
    std::strcpy(resourceName, kPriv_UnknownResourceName);
    // ".tag" files (in any case) start with a header giving the name, type, ID and the span of
    // their data; every other file is raw data whose type and ID come from its name alone.
    if (Priv_LowerContains(inName.c_str(), ".tag")) {
        uint8_t header[kU_Pak_TagHeaderSize];
        if (file.Read(header, kU_Pak_TagHeaderSize) != kU_Pak_TagHeaderSize ||
            !U_Pak_Tag_ReadHeader(header, kU_Pak_TagHeaderSize, tag)) {
            U_App_Log("\nFILE ALERT.  Skipping file, as its tag header is incomplete.\nOffending File:  \"%s\"", path);
            return;
        }
        // The sum is taken in 64 bits so it cannot overflow: a 100-byte file whose header gives
        // offset 64 and size 40 reaches byte 104 and is skipped.
        if (tag.dataOffset < 0 || tag.dataSize < 0 ||
            static_cast<int64_t>(tag.dataOffset) + tag.dataSize > fileSize) {
            U_App_Log("\nFILE ALERT.  Skipping file, as its tag data (offset %i, size %i) runs past its end (%i "
                      "bytes).\nOffending File:  \"%s\"",
                      tag.dataOffset, tag.dataSize, static_cast<int>(fileSize), path);
            return;
        }
        // A copy, so the name parse can supply only the resource name and the header's type and ID
        // stay as read; if the parse fails the resource name stays "Unknown".
        U_Pak_Tag named = tag;
        if (U_Pak_Tag_GetInfoFromFileName(inName.c_str(), named))
            std::strcpy(resourceName, named.name);
    } else {
        // A raw file is its own data, from its first byte to its last.
        tag.dataOffset = 0;
        tag.dataSize = static_cast<int32_t>(fileSize);
        tag.creator = kU_Pak_Creator;
        if (!U_Pak_Tag_GetInfoFromFileName(inName.c_str(), tag))
            return;
        std::strcpy(resourceName, tag.name);
    }
    // The folder a file sits in must match the type it names; a mismatch is logged and reported as
    // a file failure.
    if (tag.type != inFolderType) {
        U_App_Log("\nFILE ALERT. Incorrect file location.  The file should be placed in the \"%s\" folder!\nOffending "
                  "File: \"%s\"\n",
                  Priv_IDText(tag.type).text, path);
        U_Assert_FileFailure("FALSE", "U_Pak", 340);
    }
    // Checked after the type so that a misplaced file is reported first.
    if (Priv_IsNoTag(tag, inName.c_str(), path))
        return;
    Priv_SetLastLoaded(tag.name);
    Priv_AddEntry(tag, path, inName.c_str(), resourceName, true);
    if (inLogListing)
        Priv_LogEntry(path, tag.name, tag.id, tag.dataOffset);
}

// Closes the archive on every return from Priv_IndexPack.
struct Priv_ArchiveCloser {
    void operator()(Unzip_ZipFile* inArchive) const { Unzip_Close(inArchive); }
};

// Every entry of one pack, in central-directory order.
void Priv_IndexPack(const std::string& inName, bool inLogListing)
{
    char path[kU_File_MaxPath];
    if (!U_App_ConstructPath(kU_File_PaksFolder, inName.c_str(), path, true)) {
        U_App_Log("\nFILE ALERT.  Skipping file, as its path is too long.\nOffending File:  \"%s\"", inName.c_str());
        return;
    }
    // The test looks for ".zip" or ".pak" anywhere in the lower-cased name, so "a.ZIP.bak" passes
    // it.
    if (!Priv_LowerContains(inName.c_str(), ".zip") && !Priv_LowerContains(inName.c_str(), ".pak")) {
        U_App_Log("\nFILE ALERT.  Skipping file.  (Only Zip files are supported in the Paks directory)\nOffending "
                  "File:  \"%s\"\nPath:  \"%s\"",
                  inName.c_str(), path);
        return;
    }
    std::error_code error;
    std::unique_ptr<Unzip_ZipFile, Priv_ArchiveCloser> archive(
        std::filesystem::is_regular_file(path, error) ? Unzip_Open(path) : nullptr);
    if (archive == nullptr) {
        U_App_Log("\nFILE ALERT.  Skipping a file, as it could not be opened.  It may be an empty Zip file.  (Only "
                  "Zip files are supported in the Paks directory)\nOffending File:  \"%s\"\n",
                  inName.c_str());
        sPriv_SkippedPacks.push_back(inName);
        return;
    }
    Unzip_EntryInfo info;
    while (Unzip_GetNextEntryInfo(archive.get(), info)) {
        // Entries of zero size, such as folder entries, hold no tag data.
        if (info.size == 0)
            continue;
        // Only the part after the last '/' is parsed, so folders inside a pack do not matter; an
        // entry name ending in '/' leaves nothing and is skipped.
        const char* slash = std::strrchr(info.entryName, '/');
        const char* name = slash != nullptr ? slash + 1 : info.entryName;
        if (*name == 0)
            continue;
        U_Pak_Tag tag{};
        // The offset of the entry's bytes within the pack file and their size, as the archive
        // reader reports them; loads read exactly this span and check it against the stored
        // CRC-32.
        tag.dataOffset = info.dataOffset;
        tag.dataSize = info.size;
        tag.creator = kU_Pak_Creator;
        if (!U_Pak_Tag_GetInfoFromFileName(name, tag) || Priv_IsNoTag(tag, name, path))
            continue;
        Priv_SetLastLoaded(name);
        Priv_AddEntry(tag, path, name, tag.name, false, info.crc32);
        if (inLogListing)
            Priv_LogEntry(path, name, tag.id, tag.dataOffset);
    }
}

// Duplicates of one origin end the program; every member of a duplicate set is logged.
void Priv_CheckDuplicates()
{
    // Counted per origin, [0] for packs and [1] for loose files, so a tag held once loose and once
    // in a pack is not a duplicate: that pair is an override.
    std::unordered_map<uint64_t, int> counts[2];
    for (const U_Pak_IndexEntry& entry : sPriv_TagIndex)
        ++counts[entry.local ? 1 : 0][Priv_Key(entry.type, entry.id)];
    bool found = false;
    for (const U_Pak_IndexEntry& entry : sPriv_TagIndex) {
        // Every entry of a duplicate set is logged with its count: two packs that both hold a tag
        // give two lines reading "Duplicate (2)".
        const int count = counts[entry.local ? 1 : 0][Priv_Key(entry.type, entry.id)];
        if (count > 1) {
            U_App_Log("\nRESOURCE ERROR: Duplicate (%i) tags.\nPath:     \"%s\"\nTag ID:   '%s'\nTag Type: '%s'", count,
                      entry.path, Priv_IDText(entry.id).text, Priv_IDText(entry.type).text);
            found = true;
        }
    }
    // The report is raised only after the whole index has been logged, so every set is in the log.
    if (found)
        U_Error("Duplicate Tag Resources found.\n\nConsult the log file for details.", true);
}

// A loose file removes every pack entry of the same tag; the removals are logged in the order
// of the loose files.
void Priv_ApplyOverrides(bool inLog)
{
    // Pack entry positions by key; more than one is possible only when packs hold duplicates.
    std::unordered_map<uint64_t, std::vector<size_t>> packed;
    for (size_t i = 0; i < sPriv_TagIndex.size(); ++i)
        if (!sPriv_TagIndex[i].local)
            packed[Priv_Key(sPriv_TagIndex[i].type, sPriv_TagIndex[i].id)].push_back(i);
    // A flag per entry keeps each pack entry removed, and logged, once.
    std::vector<bool> removed(sPriv_TagIndex.size(), false);
    for (const U_Pak_IndexEntry& loose : sPriv_TagIndex) {
        if (!loose.local)
            continue;
        const auto found = packed.find(Priv_Key(loose.type, loose.id));
        if (found == packed.end())
            continue;
        for (const size_t i : found->second) {
            if (removed[i])
                continue;
            removed[i] = true;
            const U_Pak_IndexEntry& entry = sPriv_TagIndex[i];
            if (inLog)
                U_App_Log("    Tag Overridden:  \"%s%s%s\"", entry.path, kU_File_PathSeparator, entry.fileName);
        }
    }
    // Compacts in place, keeping index order; since positions change, the lookup tables must be
    // rebuilt afterwards.
    size_t kept = 0;
    for (size_t i = 0; i < sPriv_TagIndex.size(); ++i) {
        if (removed[i])
            continue;
        if (kept != i)
            sPriv_TagIndex[kept] = sPriv_TagIndex[i];
        ++kept;
    }
    sPriv_TagIndex.resize(kept);
}

void Priv_BuildLookups()
{
    // Rebuilt from scratch, since the index positions they hold may all have moved.
    sPriv_TagLookup.clear();
    sPriv_TypeLookup.clear();
    sPriv_TagLookup.reserve(sPriv_TagIndex.size());
    for (size_t i = 0; i < sPriv_TagIndex.size(); ++i) {
        const U_Pak_IndexEntry& entry = sPriv_TagIndex[i];
        // When duplicates have survived the check, the lookup keeps the one scanned first, which
        // the type list still counts along with the rest.
        sPriv_TagLookup.emplace(Priv_Key(entry.type, entry.id), i);  // the first entry wins
        sPriv_TypeLookup[entry.type].push_back(i);
    }
}

// What a report of missing data tells of the skipped packs: the data they held is missing.
void Priv_NoteSkippedPacks()
{
    // With no skipped packs the note becomes empty, which clears any note from an earlier build.
    std::string note;
    for (const std::string& name : sPriv_SkippedPacks)
        note += "\n\nA pack that could not be opened (it may be damaged) was skipped:  \"" + name + "\"";
    U_Error_SetMissingDataNote(note.c_str());
}

void Priv_ClearIndex()
{
    // Kept packs are dropped with the index, so a rebuild never reads through a pack that was
    // opened before it.
    Priv_CloseOpenPacks();
    sPriv_SkippedPacks.clear();
    U_Error_SetMissingDataNote("");
    sPriv_TagIndex.clear();
    // The memory goes back; U_Pak_BuildTagIndex reserves the old size again before it scans.
    sPriv_TagIndex.shrink_to_fit();
    sPriv_TagLookup.clear();
    sPriv_TypeLookup.clear();
}

// kPtr also logs available memory when the file cannot be opened; kNthPtr changes only the
// location of a memory failure report.
enum class Priv_LoadVariant { kPtr, kNthPtr, kHandle };

// The file an entry's bytes are read from: its pack, kept open, or its loose file, opened for
// the one load.
class Priv_EntryFile {
public:
    // False (logged) when the file cannot be opened or is empty; else the entry is noted as
    // the last loaded.
    bool Open(const U_Pak_IndexEntry& inEntry, bool inLogMemory)
    {
        // A loose file that opens but is empty leaves fFile null and counts as a failure.
        if (inEntry.local) {
            if (fLoose.Open(inEntry.path, kU_File_ReadBytes) && fLoose.GetSize() != 0)
                fFile = &fLoose;
        } else {
            // Packs are kept by path; one that fails to open or is empty is not kept, so the next
            // load tries it again.
            const auto kept = sPriv_OpenPacks.find(inEntry.path);
            if (kept != sPriv_OpenPacks.end()) {
                fFile = kept->second.get();
            } else {
                auto pack = std::make_unique<U_File>();
                if (pack->Open(inEntry.path, kU_File_ReadBytes) && pack->GetSize() != 0) {
                    fFile = pack.get();
                    sPriv_OpenPacks.emplace(inEntry.path, std::move(pack));
                }
            }
        }
        if (fFile == nullptr) {
            U_App_Log("\nERROR - couldn't open file: \"%s\".", inEntry.path);
            if (inLogMemory)
                U_Mem_LogAvailable("Memory Available");
            return false;
        }
        Priv_SetLastLoaded(inEntry.fileName);
        return true;
    }
    // The entry's bytes into outBytes (entry.dataSize of them); false (logged) when they
    // cannot all be read.
    bool Read(const U_Pak_IndexEntry& inEntry, void* outBytes)
    {
        // ReadAt reads at an absolute offset, the same for a loose file (0, or the header's
        // offset) and a pack entry; a short read fails the load.
        if (fFile->ReadAt(inEntry.dataOffset, outBytes, inEntry.dataSize) != inEntry.dataSize) {
            U_App_Log("\nERROR - couldn't read %i bytes at offset %i of file: \"%s\".", inEntry.dataSize,
                      inEntry.dataOffset, inEntry.path);
            return false;
        }
        return true;
    }

private:
    // Owned here so that a loose file lasts only as long as the load.
    U_File fLoose;
    // Points at fLoose or at a kept pack, never owned through this pointer.
    U_File* fFile = nullptr;
};

// A pack entry's bytes must match the CRC-32 its archive stores for them (loose files carry
// none). A damaged entry is a file failure that names it; the bytes are released first.
template <typename Release>
void Priv_CheckIntact(const U_Pak_IndexEntry& inEntry, const void* inBytes, Release inRelease)
{
    // Loose files carry no CRC-32, so only pack entries are checked.
    if (inEntry.local)
        return;
    const uint32_t crc = F_Zip_CRC32(static_cast<const uint8_t*>(inBytes), static_cast<size_t>(inEntry.dataSize));
    if (crc == inEntry.crc32)
        return;
    // The caller's release runs before the failure is reported, so the block is not left behind.
    inRelease();
    U_App_Log("\nFILE ERROR: Zip Entry '%s' is damaged (CRC-32 %08X, expected %08X), in Zip file '%s'",
              inEntry.fileName, crc, inEntry.crc32, inEntry.path);
    U_Assert_FileFailure("crc32 == entry CRC-32", "U_Pak", __LINE__);
}

void* Priv_LoadPtr(const U_Pak_IndexEntry& inEntry, Priv_LoadVariant inVariant)
{
    // Opened before the block is made, so a missing file costs no allocation.
    Priv_EntryFile file;
    if (!file.Open(inEntry, inVariant == Priv_LoadVariant::kPtr))
        return nullptr;
    // Not cleared: the read fills every byte, or the block goes.
    void* data = U_Mem_Ptr_New(inEntry.dataSize, false);
    // A failed allocation is reported as a memory failure.
    if (data == nullptr)
        U_Assert_MemFailure("dataPtr", "U_Pak", inVariant == Priv_LoadVariant::kNthPtr ? 1628 : 1464);
    if (!file.Read(inEntry, data)) {
        U_Mem_Ptr_Dispose(data);
        return nullptr;
    }
    Priv_CheckIntact(inEntry, data, [data] { U_Mem_Ptr_Dispose(data); });
    return data;
}

}  // namespace

bool U_Pak_Tag_ReadHeader(const uint8_t* inBytes, int32_t inNumBytes, U_Pak_Tag& outTag)
{
    // Fails only on a null buffer or too few bytes; the values in the header are not checked here.
    if (inBytes == nullptr || inNumBytes < kU_Pak_TagHeaderSize)
        return false;
    // Reset so fields the header does not hold start at zero.
    outTag = U_Pak_Tag{};
    Priv_CopyBounded(outTag.name, reinterpret_cast<const char*>(inBytes + kU_Pak_TagHeaderOffset_Name),
                     kPriv_NameLength);
    // Type and ID are copied as raw bytes in memory order; offset, size and creator are
    // little-endian words.
    std::memcpy(&outTag.type, inBytes + kU_Pak_TagHeaderOffset_Type, 4);
    std::memcpy(&outTag.id, inBytes + kU_Pak_TagHeaderOffset_ID, 4);
    outTag.dataOffset = static_cast<int32_t>(F_Bytes_GetLE32(inBytes + kU_Pak_TagHeaderOffset_DataOffset));
    outTag.dataSize = static_cast<int32_t>(F_Bytes_GetLE32(inBytes + kU_Pak_TagHeaderOffset_DataSize));
    outTag.creator = F_Bytes_GetLE32(inBytes + kU_Pak_TagHeaderOffset_Creator);
    return true;
}

void U_Pak_Tag_WriteHeader(const U_Pak_Tag& inTag, uint8_t outBytes[kU_Pak_TagHeaderSize])
{
    // Zero-filled first, so name bytes past the text are zero and a read back gets the same name.
    std::memset(outBytes, 0, kU_Pak_TagHeaderSize);
    std::memcpy(outBytes + kU_Pak_TagHeaderOffset_Name, inTag.name, strnlen(inTag.name, kPriv_NameLength));
    std::memcpy(outBytes + kU_Pak_TagHeaderOffset_Type, &inTag.type, 4);
    std::memcpy(outBytes + kU_Pak_TagHeaderOffset_ID, &inTag.id, 4);
    F_Bytes_PutLE32(outBytes + kU_Pak_TagHeaderOffset_DataOffset, static_cast<uint32_t>(inTag.dataOffset));
    F_Bytes_PutLE32(outBytes + kU_Pak_TagHeaderOffset_DataSize, static_cast<uint32_t>(inTag.dataSize));
    F_Bytes_PutLE32(outBytes + kU_Pak_TagHeaderOffset_Creator, inTag.creator);
}

void U_Pak_Init()
{
    // Register and clear the last name before the first build, which logs progress but not the
    // full listing.
    U_Manager_Register("Pak", true);
    sPriv_PakInitialised = true;
    sPriv_LastLoadedFileName[0] = 0;
    U_Pak_BuildTagIndex(true, false);
    // An installation without its data stops here, with a report that names the missing list.
    if (!U_Pak_Tag_IsInIndex(kU_Pak_TagType_StringList, kU_Pak_TagID_PakCheck))
        U_Pak_GetAndCheckPtrToTagData(kU_Pak_TagType_StringList, kU_Pak_TagID_PakCheck);
}

void U_Pak_ShutDown()
{
    U_Manager_Deregister("Pak", true);
    // The index is cleared only after an init, though deregistration happens either way.
    if (sPriv_PakInitialised) {
        Priv_ClearIndex();
        sPriv_PakInitialised = false;
    }
}

void U_Pak_BuildTagIndex(bool inLogProgress, bool inLogListing)
{
    // Either kind of logging turns on the headings and the scan and summary lines.
    const bool logAny = inLogProgress || inLogListing;
    if (logAny)
        U_App_Log("Building Tag Index");
    // The previous size is reserved again after the clear, so a rebuild of a similar index does
    // not grow the vector step by step.
    const size_t previousSize = sPriv_TagIndex.size();
    Priv_ClearIndex();
    sPriv_TagIndex.reserve(previousSize);
    if (inLogListing) {
        U_App_Log("\n\nAvailable Tag Resources");
        U_App_Log("-----------------------");
        U_App_Log("\nLocal Folder");
    }

    // One name list reused for every folder listing.
    std::vector<std::string> names;
    for (const F_TagType& entry : kF_TagTypes) {
        const U_Pak_TagType type = entry.type;
        char folder[kU_File_MaxPath];
        // Each type's loose files sit in a folder named by the type's text inside the local
        // folder.
        U_App_ConstructPath(kU_File_LocalFolder, Priv_IDText(type).text, folder, true);
        if (inLogListing)
            U_App_Log("\n");
        if (logAny)
            U_App_Log("    Scanning %s", folder);
        // One listing per folder, in the kit's order (sorted by name bytes).
        if (!Kit_ListFolder(folder, names))
            continue;
        // Loose files come first in the index, folder by folder in the order of kF_TagTypes.
        for (const std::string& name : names)
            Priv_IndexLooseFile(type, folder, name, inLogListing);
    }

    if (inLogListing) {
        U_App_Log("\n\nPaks Folder");
        U_App_Log("-----------------------");
    }
    char paks[kU_File_MaxPath];
    U_App_ConstructPath(kU_File_PaksFolder, nullptr, paks, true);
    // Packs follow, in listing order, each entry in central-directory order; without a listing no
    // pack is indexed.
    if (Kit_ListFolder(paks, names))
        for (const std::string& name : names)
            Priv_IndexPack(name, inLogListing);
    // Noted before the duplicate check, so any error raised later can name the skipped packs.
    Priv_NoteSkippedPacks();
    if (inLogListing)
        U_App_Log("\n-----------------------\n");

    // Duplicates are checked before overrides, so a loose file and a pack entry of the same tag
    // are not counted together; overrides come before the lookups because they move entries.
    Priv_CheckDuplicates();
    // With 120 entries before and 115 after, the summary reads "115 Unique Tags (5 Overrides)".
    const size_t before = sPriv_TagIndex.size();
    if (logAny)
        U_App_Log(" ");
    Priv_ApplyOverrides(logAny);
    Priv_BuildLookups();
    if (logAny)
        U_App_Log("\n    Tag Index Contains %i Unique Tags (%i Overrides)\n\n", static_cast<int>(sPriv_TagIndex.size()),
                  static_cast<int>(before - sPriv_TagIndex.size()));
}

// Counts entries after overrides, the same count as the summary's unique tags.
int32_t U_Pak_GetNumTags() { return static_cast<int32_t>(sPriv_TagIndex.size()); }

bool U_Pak_Tag_IsInIndex(U_Pak_TagType inType, G_GameObject_ID inID)
{
    // An empty index is logged here, unlike in the file and resource name lookups.
    if (sPriv_TagIndex.empty()) {
        U_App_Log("\nASSERT - no Tags found in Tag Index.");
        return false;
    }
    return Priv_Find(inType, inID) != nullptr;
}

// outPath must hold the whole path field of an entry, as all of it is copied; on failure the
// outputs are left untouched.
bool U_Pak_Tag_GetInfo(U_Pak_TagType inType, G_GameObject_ID inID, char* outPath, int32_t& outOffset,
                       int32_t& outSize)
{
    if (sPriv_TagIndex.empty()) {
        U_App_Log("\nASSERT - no tags in Pak Tag List.");
        return false;
    }
    const U_Pak_IndexEntry* entry = Priv_Find(inType, inID);
    if (entry == nullptr) {
        U_App_Log("\n    PAK NOTICE - Required Tag '%s' not found in Tag Index.", Priv_IDText(inID).text);
        return false;
    }
    std::memcpy(outPath, entry->path, sizeof(entry->path));
    outOffset = entry->dataOffset;
    outSize = entry->dataSize;
    // Asking for the info counts as a load for U_Pak_Tag_GetLastLoadedFileName.
    Priv_SetLastLoaded(entry->fileName);
    return true;
}

// n counts entries of inType in index order from 0; outFileName, when given, must hold 32 bytes.
bool U_Pak_Tag_GetNextID(int32_t n, U_Pak_TagType inType, G_GameObject_ID& outID, char* outFileName)
{
    const U_Pak_IndexEntry* entry = Priv_FindNth(n, inType);
    if (entry == nullptr)
        return false;
    Priv_SetLastLoaded(entry->fileName);
    outID = entry->id;
    if (outFileName != nullptr)
        Priv_CopyBounded(outFileName, entry->fileName, kPriv_NameLength);
    return true;
}

// The pointer is into the index and valid until it is rebuilt; the "none" ID and an empty index
// give nullptr.
const char* U_Pak_Tag_GetFileName(U_Pak_TagType inType, G_GameObject_ID inID)
{
    if (inID == kG_GameObject_ID_None)
        return nullptr;
    if (sPriv_TagIndex.empty()) {
        U_App_Log("\nDEBUG WARNING - no Tags found in Tag Index.");
        return nullptr;
    }
    const U_Pak_IndexEntry* entry = Priv_Find(inType, inID);
    return entry != nullptr ? entry->fileName : nullptr;
}

const char* U_Pak_Tag_GetResourceName(U_Pak_TagType inType, G_GameObject_ID inID)
{
    if (inID == kG_GameObject_ID_None)
        return nullptr;
    // On an empty index the lookup table is empty too, so this gives nullptr without a log line.
    const U_Pak_IndexEntry* entry = Priv_Find(inType, inID);
    return entry != nullptr ? entry->resourceName : nullptr;
}

// outName must hold 32 bytes. The stem is cut at the first dot, so "a.b.c" becomes "a".
void U_Pak_Tag_GetLastLoadedFileName(char* outName, bool inStemOnly)
{
    if (outName == nullptr)
        return;
    Priv_CopyBounded(outName, sPriv_LastLoadedFileName, kPriv_NameLength);
    if (inStemOnly)
        if (char* dot = std::strchr(outName, '.'))
            *dot = 0;
}

// Parses names of the form "Name[ID].suffix": "Rock[WXYZ].ext" gives the name "Rock", the ID bytes
// W, X, Y and Z, and the type F_TagType_FromSuffix finds for ".ext". outTag.name is written even
// when a later step fails.
bool U_Pak_Tag_GetInfoFromFileName(const char* inName, U_Pak_Tag& outTag)
{
    // A null or empty name is a data failure.
    if (inName == nullptr || *inName == 0)
        U_Assert_DataFailure("nameLength > 0", "U_Pak", 826);
    if (Priv_LowerContains(inName, ".zip") || Priv_LowerContains(inName, ".pak")) {
        U_App_Log("\nFILE ALERT.  Skipping file.  (Zip files are not supported in the Local directory)\nOffending "
                  "file:  \"%s\"\n",
                  inName);
        return false;
    }
    const char* open = std::strchr(inName, '[');
    if (open == nullptr) {
        U_App_Log("\nFILE ALERT.  Skipping file, as no valid information was found in filename:  \"%s\"", inName);
        return false;
    }
    // The resource name is everything before the first '[', cut to 31 characters.
    const std::string resourceName(inName, static_cast<size_t>(open - inName));
    Priv_CopyBounded(outTag.name, resourceName.c_str(), kPriv_NameLength);

    const char* close = std::strchr(open + 1, ']');
    // Exactly as many characters as G_GameObject_ID has bytes must sit between '[' and the next
    // ']'.
    if (close == nullptr || close - (open + 1) != static_cast<ptrdiff_t>(sizeof(G_GameObject_ID))) {
        U_App_Log("\nFILE ALERT.  Could not find Tag ID in file:  %s", inName);
        return false;
    }
    // The suffix starts at the first dot anywhere in the name, not the first after ']'.
    const char* dot = std::strchr(inName, '.');
    U_Pak_TagType type = 0;
    if (dot == nullptr || !F_TagType_FromSuffix(dot, type)) {
        U_App_Log("\nFILE ALERT.  Could not find a valid suffix in file:  %s", inName);
        return false;
    }
    outTag.type = type;
    // The ID's characters are copied as raw bytes, the same way U_Pak_Tag_ReadHeader takes an ID
    // from a header.
    std::memcpy(&outTag.id, open + 1, sizeof(G_GameObject_ID));
    return true;
}

void* U_Pak_GetPtrToTagData(U_Pak_TagType inType, G_GameObject_ID inID)
{
    const U_Pak_IndexEntry* entry = Priv_FindRequired(inType, inID);
    if (entry == nullptr)
        return nullptr;
    return Priv_LoadPtr(*entry, Priv_LoadVariant::kPtr);
}

// Loads like U_Pak_GetPtrToTagData but into a handle; the bytes are read through *handle.
U_Mem_Handle U_Pak_GetHandleToTagData(U_Pak_TagType inType, G_GameObject_ID inID)
{
    const U_Pak_IndexEntry* entry = Priv_FindRequired(inType, inID);
    if (entry == nullptr)
        return nullptr;
    Priv_EntryFile file;
    if (!file.Open(*entry, false))
        return nullptr;
    // Not cleared: the read fills every byte, or the handle goes.
    U_Mem_Handle handle = U_Mem_Handle_New(entry->dataSize, true, false);
    // A failed allocation is reported as a memory failure.
    if (handle == nullptr)
        U_Assert_MemFailure("handle", "U_Pak", 1541);
    if (!file.Read(*entry, *handle)) {
        U_Mem_Handle_Dispose(handle);
        return nullptr;
    }
    Priv_CheckIntact(*entry, *handle, [handle] { U_Mem_Handle_Dispose(handle); });
    return handle;
}

// Frees the bytes and zeroes both counts, so the next read must allocate again.
void U_Pak_TagBuffer::Release()
{
    fBytes.reset();
    fSize = 0;
    fCapacity = 0;
}

// Reads a tag into a buffer the caller keeps between calls; fSize is zeroed first, so on any
// failure the buffer holds no valid bytes, while its capacity is kept for the next call.
bool U_Pak_ReadTagData(U_Pak_TagType inType, G_GameObject_ID inID, U_Pak_TagBuffer& inOutBuffer)
{
    inOutBuffer.fSize = 0;
    const U_Pak_IndexEntry* entry = Priv_FindRequired(inType, inID);
    if (entry == nullptr)
        return false;
    Priv_EntryFile file;
    if (!file.Open(*entry, false))
        return false;
    if (entry->dataSize > inOutBuffer.fCapacity) {
        // With room to spare, so that tags of growing sizes (the terrains of successive
        // levels) seldom make it grow again; pages never written cost no memory. Not cleared:
        // the read fills every byte, or the bytes count for nothing.
        const int64_t capacity = std::min<int64_t>(INT32_MAX, int64_t{entry->dataSize} + entry->dataSize / 2);
        // The old bytes go before the new ones are made, so both are never held at once.
        inOutBuffer.Release();
        inOutBuffer.fBytes.reset(new (std::nothrow) uint8_t[static_cast<size_t>(capacity)]);
        if (inOutBuffer.fBytes == nullptr)
            U_Assert_MemFailure("handle", "U_Pak", 1541);
        inOutBuffer.fCapacity = static_cast<int32_t>(capacity);
    }
    if (!file.Read(*entry, inOutBuffer.fBytes.get()))
        return false;
    // Nothing to release on damage: the buffer stays with the caller for reuse.
    Priv_CheckIntact(*entry, inOutBuffer.fBytes.get(), [] {});
    // Set only after the read and check, so fSize counts only bytes that arrived intact.
    inOutBuffer.fSize = entry->dataSize;
    return true;
}

void* U_Pak_GetPtrToNextTagData(int32_t n, U_Pak_TagType inType, G_GameObject_ID& outID)
{
    // Set to "none" first, so the end of a walk or a failure leaves "none" behind.
    outID = kG_GameObject_ID_None;
    if (sPriv_TagIndex.empty())
        return nullptr;
    const U_Pak_IndexEntry* entry = Priv_FindNth(n, inType);
    if (entry == nullptr)
        return nullptr;
    outID = entry->id;
    // outID is set before the load, so a failed load still reports which tag it was.
    return Priv_LoadPtr(*entry, Priv_LoadVariant::kNthPtr);
}

void* U_Pak_GetAndCheckPtrToTagData(U_Pak_TagType inType, G_GameObject_ID inID)
{
    // A missing tag or failed load is reported by U_Pak_Assert; a block of no size is disposed of
    // and reported as a data failure.
    void* data = U_Pak_GetPtrToTagData(inType, inID);
    U_Pak_Assert(data, Priv_IDText(inType).text, inID, 0);
    if (U_Mem_Ptr_GetSize(data) <= 0) {
        U_Mem_Ptr_Dispose(data);
        U_Assert_DataFailure("dataSize > 0", "U_Pak", 1666);
    }
    return data;
}

// Reports a failed load with the type text, the ID and the index given, followed by the
// missing-data note, so the skipped packs are named too.
void U_Pak_Assert(const void* inData, const char* inTypeText, G_GameObject_ID inID, int inIndex)
{
    if (inData != nullptr)
        return;
    char text[256];
    std::snprintf(text, sizeof(text), "Pak Failure (Couldn't load a %s.)\nTagID:  '%s'\nIndex:  %i",
                  inTypeText != nullptr ? inTypeText : "", Priv_IDText(inID).text, inIndex);
    U_Error((text + std::string(U_Error_GetMissingDataNote())).c_str(), true);
}

bool U_Pak_SaveDataToFile(U_Pak_TagType inType, G_GameObject_ID inID, const void* inBlock, const char* inResourceName,
                          bool inUntranslated, bool inRebuild)
{
    char resourceName[kPriv_SavedResourceNameLength + 1];
    // A null resource name saves as an empty name; longer names are cut to 20 characters.
    Priv_CopyBounded(resourceName, inResourceName != nullptr ? inResourceName : "", kPriv_SavedResourceNameLength);
    char fileName[kPriv_NameLength + 1];
    std::snprintf(fileName, sizeof(fileName), "%s[%s].%s", resourceName, Priv_IDText(inID).text,
                  Priv_IDText(inType).text);
    // The size comes from U_Mem_Ptr_GetSize, so inBlock must be a block from U_Mem_Ptr_New.
    return U_Pak_SaveDataToFile(inType, inBlock, U_Mem_Ptr_GetSize(inBlock), fileName, inUntranslated, inRebuild);
}

bool U_Pak_SaveDataToFile(U_Pak_TagType inType, const void* inData, int32_t inSize, const char* inFileName,
                          bool inUntranslated, bool inRebuild)
{
    // Saves into the loose folder of inType, where the next index build finds the file and lets it
    // override a pack entry of the same tag.
    char folder[kU_File_MaxPath];
    char path[kU_File_MaxPath];
    U_App_ConstructPath(kU_File_LocalFolder, Priv_IDText(inType).text, folder, true);
    if (inFileName == nullptr || !U_App_ConstructPath(folder, inFileName, path, false)) {
        U_App_Log("FILE ERROR:  Could not create new file: \"%s%s%s\"", folder, kU_File_PathSeparator,
                  inFileName != nullptr ? inFileName : "");
        return false;
    }
    // The new bytes go to a file beside the old one, which is replaced only once they are all
    // written: a failed save leaves the old file as it was.
    const std::string temporary = std::string(path) + kPriv_SaveSuffix;
    std::error_code error;
    // The type's folder is created if needed; an error here shows up as the open failing below.
    std::filesystem::create_directories(folder, error);
    U_File file;
    // Untranslated data is written as bytes, otherwise in text mode.
    if (!file.Open(temporary.c_str(), inUntranslated ? kU_File_CreateBytes : kU_File_CreateText, kU_Pak_FileType,
                   kU_Pak_Creator)) {
        U_App_Log("FILE ERROR:  Could not create new file: \"%s\"", path);
        return false;
    }
    // The bytes reach the disk before the rename, and the rename before the save counts as
    // done: a power cut leaves either the old file or the new one, never an empty one.
    const bool written = inData != nullptr && inSize > 0 && file.Write(inData, inSize) == inSize && file.Sync();
    if (!file.Close() || !written) {
        U_App_Log("FILE ERROR:  Could not write to file \"%s\"", path);
        // The temporary file is removed on every failure after it was created.
        std::remove(temporary.c_str());
        return false;
    }
    if (std::rename(temporary.c_str(), path) != 0) {
        U_App_Log("FILE ERROR:  Could not replace file \"%s\"", path);
        std::remove(temporary.c_str());
        return false;
    }
    // Flushing the folder makes the rename itself last; a failure here only logs, as the file is
    // already in place.
    if (!Kit_SyncFolder(folder))
        U_App_Log("FILE ALERT:  Could not flush folder \"%s\"", folder);
    U_App_Log("Data Saved:  \"%s\"", path);
    if (inRebuild)
        U_Pak_BuildTagIndex(false, false);
    return true;
}

// Saves a timestamped copy of data beside an indexed tag's loose file. Only tags in the index can
// be kept, as the copy's name starts with the indexed file name. outPath is empty on failure and
// holds the path on success.
bool U_Pak_KeepCopy(U_Pak_TagType inType, G_GameObject_ID inID, const void* inData, int32_t inSize, char* outPath)
{
    if (outPath != nullptr)
        outPath[0] = 0;
    const char* fileName = U_Pak_Tag_GetFileName(inType, inID);
    if (fileName == nullptr || inData == nullptr || inSize <= 0)
        return false;
    char stamp[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r is the POSIX form; when it fails the stamp stays empty and the name still ends
    // with the suffix.
    if (localtime_r(&now, &local) != nullptr)
        std::strftime(stamp, sizeof(stamp), "%Y%m%d-%H%M%S", &local);
    // Never over an earlier copy: a second one within the same second gets a number.
    char folder[kU_File_MaxPath];
    U_App_ConstructPath(kU_File_LocalFolder, Priv_IDText(inType).text, folder, true);
    // Tries up to 99 names, the first without a number and then "-2", "-3" and on; when all are
    // taken the copy is not made.
    for (int n = 1; n < 100; ++n) {
        char keptName[kU_File_MaxPath];
        char path[kU_File_MaxPath];
        char number[8] = "";
        if (n > 1)
            std::snprintf(number, sizeof(number), "-%i", n);
        // Ends with kU_Pak_KeptCopySuffix, which Priv_IsKeptCopy uses to keep the copy out of the
        // index.
        std::snprintf(keptName, sizeof(keptName), "%s.%s%s%s", fileName, stamp, number, kU_Pak_KeptCopySuffix);
        std::error_code error;
        if (!U_App_ConstructPath(folder, keptName, path, false))
            return false;
        if (std::filesystem::exists(path, error))
            continue;
        // Saved untranslated and without a rebuild, as the copy is never indexed.
        if (!U_Pak_SaveDataToFile(inType, inData, inSize, keptName, true, false))
            return false;
        if (outPath != nullptr)
            Priv_CopyBounded(outPath, path, kU_File_MaxPath - 1);
        return true;
    }
    return false;
}
