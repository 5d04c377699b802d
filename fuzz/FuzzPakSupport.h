// What the pack and parser fuzz targets share: a temporary application folder made once,
// a headless kit, and fatal reports turned into an exception that the target catches, so
// that a clean "File Error" or "Data Error" ends one input instead of the whole run.
#pragma once
#include "Kit_Clock.h"
#include "Kit_System.h"
#include "U_Mem.h"
#include "U_Pak.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

struct FuzzPak_FatalReport {};

// The temporary application folder, made once and removed at exit.
inline const std::string& FuzzPak_Folder()
{
    static std::string sFolder;
    if (!sFolder.empty())
        return sFolder;
    Kit_SetHeadless(true);
    Kit_Clock_UseVirtual(0, 0);
    static const Kit_MessageBoxSink sSink = {
        [](const std::string&, const std::string&) { throw FuzzPak_FatalReport(); },
        [](const std::string&, const std::string&) { return false; },
    };
    Kit_SetMessageBoxSink(&sSink);
    std::string pattern = (std::filesystem::temp_directory_path() / "corvane-fuzz-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        std::abort();
    sFolder = pattern;
    Kit_SetApplicationFolder(sFolder);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(FuzzPak_Folder(), ignored);
    });
    return sFolder;
}

// Makes the application folder the current directory for one input, and gives the fuzzer
// back its own (its corpus paths are relative to it).
class FuzzPak_InFolder {
public:
    FuzzPak_InFolder()
    {
        // The block counters are 32-bit running totals, made for one game, not for millions
        // of loads in one process: start them afresh for every input.
        U_Mem_Init();
        if (::getcwd(fPrevious, sizeof(fPrevious)) == nullptr || ::chdir(FuzzPak_Folder().c_str()) != 0)
            std::abort();
    }
    ~FuzzPak_InFolder()
    {
        if (::chdir(fPrevious) != 0)
            std::abort();
    }
    FuzzPak_InFolder(const FuzzPak_InFolder&) = delete;
    FuzzPak_InFolder& operator=(const FuzzPak_InFolder&) = delete;

private:
    char fPrevious[4096];
};

// Makes this file (path relative to " Data") the only file of the data folder.
inline void FuzzPak_WriteOnly(const std::string& inPath, const uint8_t* inBytes, size_t inSize)
{
    static std::string sLastPath;
    const std::filesystem::path path = std::filesystem::path(" Data") / inPath;
    std::error_code ignored;
    if (sLastPath != path.string()) {
        std::filesystem::remove_all(" Data", ignored);
        std::filesystem::create_directories(path.parent_path(), ignored);
        sLastPath = path.string();
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(inBytes), static_cast<std::streamsize>(inSize));
}

// Loads every tag of every type, as the game would.
inline void FuzzPak_LoadAll()
{
    for (const F_TagType& type : kF_TagTypes)
        for (int32_t n = 0;; ++n) {
            G_GameObject_ID id = kG_GameObject_ID_None;
            void* data = U_Pak_GetPtrToNextTagData(n, type.type, id);
            if (id == kG_GameObject_ID_None)
                break;
            U_Mem_Ptr_Dispose(data);
            if (U_Mem_Handle handle = U_Pak_GetHandleToTagData(type.type, id))
                U_Mem_Handle_Dispose(handle);
        }
}
