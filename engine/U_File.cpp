// The file object over buffered streams, relative paths under the data folder and folder
// listing through the kit.
#include "U_File.h"

#include "Kit_Files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

// For example, Read|Write gives "r+", Write alone "w", Write|Append "a", and Read alone "r" with
// or without Append; with neither access flag the mode is "r+", or "a+" with Append. The suffixes
// add at most "bt", so "a+bt" still fits in 8 bytes.
void U_File_ModeFromFlags(int inFlags, char outMode[8])
{
    const bool read = (inFlags & kU_File_Read) != 0;
    const bool write = (inFlags & kU_File_Write) != 0;
    const char* base;
    if ((inFlags & kU_File_Append) != 0)
        base = read && !write ? "r" : (write && !read ? "a" : "a+");
    else
        base = read && !write ? "r" : (write && !read ? "w" : "r+");
    std::strcpy(outMode, base);
    if ((inFlags & kU_File_Untranslated) != 0)
        std::strcat(outMode, "b");
    if ((inFlags & kU_File_Text) != 0)
        std::strcat(outMode, "t");
}

U_File::U_File() : fStream(nullptr), fWritable(false) {}

U_File::U_File(const char* inPath, int inFlags) : fStream(nullptr), fWritable(false) { Open(inPath, inFlags); }

U_File::~U_File() { Close(); }

int U_File::Open(const char* inPath, int inFlags, uint32_t inFileType, uint32_t inCreator)
{
    // Any open stream is closed first, so an object can be reopened; the result is 1 on success
    // and 0 for a null path or a failed fopen.
    Close();
    if (inPath == nullptr)
        return 0;
    char mode[8];
    U_File_ModeFromFlags(inFlags, mode);
    fStream = std::fopen(inPath, mode);
    if (fStream == nullptr)
        return 0;
    // Only the plain read modes count as read-only, and ReadAt and GetSize use this to choose
    // between the stream and the descriptor.
    fWritable = std::strcmp(mode, "r") != 0 && std::strcmp(mode, "rb") != 0 && std::strcmp(mode, "rt") != 0;
    // Applied only when the flags equal one of the two append sets exactly and the type is
    // non-zero.
    if ((inFlags == kU_File_AppendText || inFlags == kU_File_AppendBytes) && inFileType != 0)
        U_App_ChangeFileTypeAndCreator(inPath, inFileType, inCreator);
    return 1;
}

bool U_File::Sync() { return Kit_SyncFile(fStream); }

bool U_File::Close()
{
    if (fStream == nullptr)
        return true;
    // The stream is dropped even if fclose fails, so a second Close returns true.
    const bool ok = std::fclose(fStream) == 0;
    fStream = nullptr;
    return ok;
}

int32_t U_File::Read(void* outBuffer, int32_t inNumBytes)
{
    if (fStream == nullptr || outBuffer == nullptr || inNumBytes <= 0)
        return 0;
    // May return fewer bytes than asked at the end of the file or on an error; the stream position
    // moves by the count read.
    return static_cast<int32_t>(std::fread(outBuffer, 1, static_cast<size_t>(inNumBytes), fStream));
}

int32_t U_File::ReadAt(int64_t inOffset, void* outBuffer, int32_t inNumBytes)
{
    if (fStream == nullptr || outBuffer == nullptr || inNumBytes <= 0 || inOffset < 0)
        return 0;
    // fseek first writes out any pending output, so reading through the stream sees bytes still
    // buffered for writing; the stream position moves.
    if (fWritable) {
        if (inOffset > LONG_MAX || std::fseek(fStream, static_cast<long>(inOffset), SEEK_SET) != 0)
            return 0;
        return Read(outBuffer, inNumBytes);
    }
    // Straight from the file at the offset: no seek, and no stream buffer filled only to be
    // copied out again.
    const int descriptor = ::fileno(fStream);
    auto* to = static_cast<uint8_t*>(outBuffer);
    int32_t done = 0;
    while (done < inNumBytes) {
        // pread leaves the stream position untouched; an interrupted read is retried, and end of
        // file or an error ends the loop with the count read so far.
        const ssize_t n = ::pread(descriptor, to + done, static_cast<size_t>(inNumBytes - done),
                                  static_cast<off_t>(inOffset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<int32_t>(n);
    }
    return done;
}

int32_t U_File::Write(const void* inBuffer, int32_t inNumBytes)
{
    if (fStream == nullptr || inBuffer == nullptr || inNumBytes <= 0)
        return 0;
    // Returns the count written, which may be short.
    return static_cast<int32_t>(std::fwrite(inBuffer, 1, static_cast<size_t>(inNumBytes), fStream));
}

int U_File::Seek(long inOffset, int inOrigin)
{
    if (fStream == nullptr)
        return 0;
    // Returns fseek's result, 0 on success; with no stream open it also returns 0.
    return std::fseek(fStream, inOffset, inOrigin);
}

long U_File::Tell()
{
    if (fStream == nullptr)
        return -1;
    // Returns -1 when no stream is open, the same value ftell gives on failure.
    return std::ftell(fStream);
}

int64_t U_File::GetSize()
{
    if (fStream == nullptr)
        return 0;
    // A regular file opened only for reading is measured without moving the stream; others
    // by seeking, which also counts bytes still buffered for writing.
    struct stat status;
    if (!fWritable && ::fstat(::fileno(fStream), &status) == 0 && S_ISREG(status.st_mode))
        return status.st_size;
    // The position is saved and restored; the result is 0 when no stream is open or the end cannot
    // be reached.
    const long here = std::ftell(fStream);
    if (here < 0 || std::fseek(fStream, 0, SEEK_END) != 0)
        return 0;
    const long size = std::ftell(fStream);
    std::fseek(fStream, here, SEEK_SET);
    return size < 0 ? 0 : size;
}

bool U_App_ConstructPath(const char* inFolder, const char* inFile, char* outPath, bool inLeadingDot)
{
    std::string path;
    // For example, folder "Data", file "a.tag" and a leading dot give "./Data/a.tag" with "/" as
    // the separator; a null file leaves the path ending in the separator.
    if (inLeadingDot) {
        path += ".";
        path += kU_File_PathSeparator;
    }
    path += inFolder != nullptr ? inFolder : "";
    path += kU_File_PathSeparator;
    if (inFile != nullptr)
        path += inFile;
    // outPath must hold kU_File_MaxPath bytes; a longer path leaves it empty and returns false.
    if (path.size() >= static_cast<size_t>(kU_File_MaxPath)) {
        outPath[0] = 0;
        return false;
    }
    std::memcpy(outPath, path.c_str(), path.size() + 1);
    return true;
}

bool U_App_GetFileNameInFolder(const char* inFolderPath, uint32_t n, char* outName)
{
    std::vector<std::string> names;
    // n counts from 1, in the order the kit lists the folder; false for a null path, an n of 0, an
    // n past the end or a failed listing, with outName unchanged.
    if (inFolderPath == nullptr || n < 1 || !Kit_ListFolder(inFolderPath, names) || n > names.size())
        return false;
    const std::string& name = names[n - 1];
    // A name too long for kU_File_MaxPath bytes also returns false, with outName unchanged.
    if (name.size() >= static_cast<size_t>(kU_File_MaxPath))
        return false;
    std::memcpy(outName, name.c_str(), name.size() + 1);
    return true;
}

// Does nothing and reports success.
bool U_App_ChangeFileTypeAndCreator(const char*, uint32_t, uint32_t) { return true; }
