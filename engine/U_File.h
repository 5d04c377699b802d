// The file layer under the tag index: a small file object over buffered streams with the
// program's open-mode flags, relative paths under the data folder, and folder listing.
#pragma once
#include <cstdint>
#include <cstdio>

// Open-mode flags (bits of an int).
enum U_File_Flag : int {
    kU_File_Read = 1,
    kU_File_Write = 2,
    kU_File_Append = 4,
    kU_File_Text = 8,
    kU_File_Untranslated = 16,
};

// The flag combinations the program uses.
constexpr int kU_File_ReadBytes = kU_File_Read | kU_File_Untranslated;                         // "rb"
constexpr int kU_File_ReadWriteBytes = kU_File_Read | kU_File_Write | kU_File_Untranslated;    // "r+b"
constexpr int kU_File_CreateBytes = kU_File_Write | kU_File_Untranslated;                      // "wb"
constexpr int kU_File_CreateText = kU_File_Write | kU_File_Text;                               // "wt"
constexpr int kU_File_AppendBytes = kU_File_Read | kU_File_Write | kU_File_Append | kU_File_Untranslated;  // "a+b"
constexpr int kU_File_AppendText = kU_File_Read | kU_File_Write | kU_File_Append | kU_File_Text;           // "a+t"

// The data folder (its name begins with a blank) and the folders under it.
constexpr const char* kU_File_DataFolder = " Data";
constexpr const char* kU_File_LocalFolder = " Data/Local";
constexpr const char* kU_File_PaksFolder = " Data/Paks";
constexpr const char* kU_File_PathSeparator = "/";
// Paths and listed names fit a 256-byte text.
constexpr int kU_File_MaxPath = 256;

class U_File {
public:
    U_File();
    U_File(const char* inPath, int inFlags);
    ~U_File();
    U_File(const U_File&) = delete;
    U_File& operator=(const U_File&) = delete;

    // 1 when the file opened, else 0 (the object stays closed).
    int Open(const char* inPath, int inFlags, uint32_t inFileType = 0, uint32_t inCreator = 0);
    // Closes the stream; false when buffered bytes could not be written out.
    bool Close();
    // Writes the buffered bytes out and waits until the disk holds them; false on failure
    // (and when closed).
    bool Sync();
    // The number of bytes read or written (0 when closed).
    int32_t Read(void* outBuffer, int32_t inNumBytes);
    int32_t Write(const void* inBuffer, int32_t inNumBytes);
    // Reads up to n bytes from the given offset without moving the stream's position (a
    // file open for writing is read through a seek); the number read (0 when closed). Calls
    // on one file may come from several threads at once when it is open only for reading.
    int32_t ReadAt(int64_t inOffset, void* outBuffer, int32_t inNumBytes);
    // The standard seek: 0 for success (and 0 when closed).
    int Seek(long inOffset, int inOrigin);
    // The current position, or -1 when closed or unknown.
    long Tell();
    // The file's length in bytes (0 when closed or unknown); the position is kept.
    int64_t GetSize();
    bool IsOK() const { return fStream != nullptr; }

private:
    FILE* fStream;
    bool fWritable;
};

// The fopen mode text for a set of open-mode flags.
void U_File_ModeFromFlags(int inFlags, char outMode[8]);

// Builds "./folder/file" (leading dot) or "folder/file"; without a file the path ends with
// the separator. outPath holds kU_File_MaxPath bytes; false (and an empty path) when the
// result would not fit.
bool U_App_ConstructPath(const char* inFolder, const char* inFile, char* outPath, bool inLeadingDot);

// The n-th name (from 1) of the folder's listing, in the kit's order (sorted by name bytes).
// outName holds kU_File_MaxPath bytes. False when the folder cannot be listed, has fewer than
// n entries, or the name does not fit.
bool U_App_GetFileNameInFolder(const char* inFolderPath, uint32_t n, char* outName);

// File types and creators mean nothing on this platform.
bool U_App_ChangeFileTypeAndCreator(const char* inPath, uint32_t inFileType, uint32_t inCreator);
