// The tag index over loose files in " Data/Local/<type>/" and stored Zip packs in
// " Data/Paks", tag lookups and loaders, saving tags as loose files, and the readers of the
// string, rectangle, colour and identifier list tags.
#pragma once
#include "F_TagTypes.h"
#include "G_GameObject_ID.h"
#include "U_Mem.h"
#include "U_Utils.h"

#include <cstdint>
#include <memory>

// A tag type is an identifier; the 15 types, their folders and suffixes are F_TagTypes.h's
// (kF_TagTypes lists them in the order in which their folders are scanned).
typedef G_GameObject_ID U_Pak_TagType;
constexpr U_Pak_TagType kU_Pak_TagType_Image8 = kF_TagType_Image8;
constexpr U_Pak_TagType kU_Pak_TagType_Image16 = kF_TagType_Image16;
constexpr U_Pak_TagType kU_Pak_TagType_Sound = kF_TagType_Sound;
constexpr U_Pak_TagType kU_Pak_TagType_StringList = kF_TagType_StringList;
constexpr U_Pak_TagType kU_Pak_TagType_FloatList = kF_TagType_FloatList;
constexpr U_Pak_TagType kU_Pak_TagType_WeaponDef = kF_TagType_WeaponDef;
constexpr U_Pak_TagType kU_Pak_TagType_RectList = kF_TagType_RectList;
constexpr U_Pak_TagType kU_Pak_TagType_IDList = kF_TagType_IDList;
constexpr U_Pak_TagType kU_Pak_TagType_ColorList = kF_TagType_ColorList;
constexpr U_Pak_TagType kU_Pak_TagType_TextFormat = kF_TagType_TextFormat;
constexpr U_Pak_TagType kU_Pak_TagType_PlayerDef = kF_TagType_PlayerDef;
constexpr U_Pak_TagType kU_Pak_TagType_Prefs = kF_TagType_Prefs;
constexpr U_Pak_TagType kU_Pak_TagType_Film = kF_TagType_Film;
constexpr U_Pak_TagType kU_Pak_TagType_UnitDef = kF_TagType_UnitDef;
constexpr U_Pak_TagType kU_Pak_TagType_Level = kF_TagType_Level;

// The string list that must be in the index at start-up.
constexpr G_GameObject_ID kU_Pak_TagID_PakCheck = G_GameObject_MakeID("pali");

// A tag's description: the 64-byte header of a ".tag" file, or the same record filled from a
// file name (offset 0, size of the file or pack entry, creator "Corv").
struct U_Pak_Tag {
    char name[32];           // terminated text, at most 31 characters
    U_Pak_TagType type;
    G_GameObject_ID id;
    int32_t dataOffset;      // from the start of the file
    int32_t dataSize;
    uint32_t creator;        // four characters, the first in the high byte
};

// The ".tag" header as stored (integers little-endian, type and identifier as four
// characters in reading order):
//   0  32  name (terminated text)
//  32   4  tag type
//  36   4  tag identifier
//  40   8  reserved
//  48   4  data offset from the start of the file
//  52   4  data size in bytes
//  56   4  reserved
//  60   4  creator code
constexpr int32_t kU_Pak_TagHeaderSize = 64;
constexpr int32_t kU_Pak_TagHeaderOffset_Name = 0;
constexpr int32_t kU_Pak_TagHeaderOffset_Type = 32;
constexpr int32_t kU_Pak_TagHeaderOffset_ID = 36;
constexpr int32_t kU_Pak_TagHeaderOffset_DataOffset = 48;
constexpr int32_t kU_Pak_TagHeaderOffset_DataSize = 52;
constexpr int32_t kU_Pak_TagHeaderOffset_Creator = 60;
constexpr uint32_t kU_Pak_Creator = 0x436F7276;  // "Corv"
constexpr uint32_t kU_Pak_FileType = 0x44617461; // "Data"

// Reads a header from at least kU_Pak_TagHeaderSize bytes (false when fewer are given); the
// name is always terminated.
bool U_Pak_Tag_ReadHeader(const uint8_t* inBytes, int32_t inNumBytes, U_Pak_Tag& outTag);
void U_Pak_Tag_WriteHeader(const U_Pak_Tag& inTag, uint8_t outBytes[kU_Pak_TagHeaderSize]);

// One available tag.
struct U_Pak_IndexEntry {
    int32_t integrity;
    U_Pak_TagType type;
    G_GameObject_ID id;
    int32_t dataOffset;
    char path[256];          // the loose file, or the archive of a pack entry
    char fileName[32];       // the loose file's name, or the pack entry's name without folders
    char resourceName[32];   // from the file name, or "Unknown"
    int32_t dataSize;
    bool local;              // a loose file
    uint32_t crc32;          // a pack entry's CRC-32, checked whenever its bytes are loaded
};

void U_Pak_Init();
void U_Pak_ShutDown();
// Builds the index afresh: loose files (which override pack entries of the same tag), then
// packs. Duplicate tags of one origin and loose files in the wrong type folder are fatal.
void U_Pak_BuildTagIndex(bool inLogProgress, bool inLogListing);

bool U_Pak_Tag_IsInIndex(U_Pak_TagType inType, G_GameObject_ID inID);
// outPath holds 256 bytes.
bool U_Pak_Tag_GetInfo(U_Pak_TagType inType, G_GameObject_ID inID, char* outPath, int32_t& outOffset,
                       int32_t& outSize);
// The n-th tag (from 0) of the type in index order; outFileName holds 32 bytes.
bool U_Pak_Tag_GetNextID(int32_t n, U_Pak_TagType inType, G_GameObject_ID& outID, char* outFileName);
// Owned by the index: valid until the index is rebuilt (by a save with rebuild).
const char* U_Pak_Tag_GetFileName(U_Pak_TagType inType, G_GameObject_ID inID);
const char* U_Pak_Tag_GetResourceName(U_Pak_TagType inType, G_GameObject_ID inID);
// The file name of the tag most recently found; whole or only the part before its first
// ".". outName holds 32 bytes.
void U_Pak_Tag_GetLastLoadedFileName(char* outName, bool inStemOnly);
// Parses "Resource Name[abcd].suffix": the tag's name, type and identifier are set; its
// offset, size and creator are left as the caller filled them. False (and logged) when the
// name does not parse. An empty name is fatal.
bool U_Pak_Tag_GetInfoFromFileName(const char* inName, U_Pak_Tag& outTag);
// The number of entries in the index.
int32_t U_Pak_GetNumTags();

// Loaders: a new U_Mem block (or handle) holding the tag's bytes, or NULL (logged). The caller
// frees it.
void* U_Pak_GetPtrToTagData(U_Pak_TagType inType, G_GameObject_ID inID);
U_Mem_Handle U_Pak_GetHandleToTagData(U_Pak_TagType inType, G_GameObject_ID inID);
// Storage for tag bytes that a loader keeps and reuses from load to load, so that a large tag
// (a level's terrain) is read into memory already in use rather than into fresh pages every
// time. It grows to the largest tag read into it and keeps that size until released. One
// thread's.
class U_Pak_TagBuffer {
public:
    U_Pak_TagBuffer() = default;
    U_Pak_TagBuffer(const U_Pak_TagBuffer&) = delete;
    U_Pak_TagBuffer& operator=(const U_Pak_TagBuffer&) = delete;

    // The bytes of the last tag read (valid until the next read or Release).
    const uint8_t* Data() const { return fBytes.get(); }
    int32_t Size() const { return fSize; }
    void Release();

private:
    friend bool U_Pak_ReadTagData(U_Pak_TagType, G_GameObject_ID, U_Pak_TagBuffer&);
    std::unique_ptr<uint8_t[]> fBytes;
    int32_t fSize = 0;
    int32_t fCapacity = 0;
};
// The tag's bytes into the buffer, with the look-up, logging and checks of
// U_Pak_GetHandleToTagData; false (the buffer then holds no tag) where that gives NULL.
bool U_Pak_ReadTagData(U_Pak_TagType inType, G_GameObject_ID inID, U_Pak_TagBuffer& inOutBuffer);
// The data of the n-th tag (from 0) of the type; outID is its identifier, "none" when there is
// no n-th tag.
void* U_Pak_GetPtrToNextTagData(int32_t n, U_Pak_TagType inType, G_GameObject_ID& outID);
// Never NULL or empty: a missing or empty tag ends the program.
void* U_Pak_GetAndCheckPtrToTagData(U_Pak_TagType inType, G_GameObject_ID inID);
// A NULL data pointer ends the program with the "Pak Failure" report.
void U_Pak_Assert(const void* inData, const char* inTypeText, G_GameObject_ID inID, int inIndex);

// Saves a block as the loose file "<resource name>[<id>].<type>" in the type's folder, then
// rebuilds the index when asked. The old file is replaced only once the new one is complete:
// false (logged, old file kept) when the file cannot be written.
bool U_Pak_SaveDataToFile(U_Pak_TagType inType, G_GameObject_ID inID, const void* inBlock,
                          const char* inResourceName, bool inUntranslated, bool inRebuild);
bool U_Pak_SaveDataToFile(U_Pak_TagType inType, const void* inData, int32_t inSize, const char* inFileName,
                          bool inUntranslated, bool inRebuild);

// Copies that are kept aside end with this suffix; the index never lists them.
constexpr const char* kU_Pak_KeptCopySuffix = ".bad";
// Keeps the given bytes of a tag that cannot be used beside its loose file, as
// "<file name>.<date>-<time>.bad" in the type's folder, before anything replaces it. outPath
// (kU_File_MaxPath bytes, or NULL) receives where. False (logged) when it cannot be written.
bool U_Pak_KeepCopy(U_Pak_TagType inType, G_GameObject_ID inID, const void* inData, int32_t inSize, char* outPath);

// List tags (text scrambled with U_Utils_String_Encrypt; the readers are in U_Pak_Lists.cpp).
// A new U_Mem block one byte longer than the given one, holding its bytes and a terminator.
void* U_Pak_GetTerminatedString(const void* inBlock);
// Line inIndex (from 0; lines end with a carriage return) into outText of inSize bytes; false
// and outText unchanged when there is no such line or it is empty.
bool U_Pak_GetString(G_GameObject_ID inListID, unsigned inIndex, char* outText, int inSize);
// Entry inIndex; a missing rectangle or colour entry ends the program.
void U_Pak_GetRect(G_GameObject_ID inListID, unsigned inIndex, U_Rect& outRect);
uint16_t U_Pak_GetColor(G_GameObject_ID inListID, unsigned inIndex);
// "none" when the list has no such entry.
G_GameObject_ID U_Pak_GetObjectID(G_GameObject_ID inListID, unsigned inIndex);
