// What the list-reader fuzz targets share: the list is the only loose tag, a file of fixed
// size so that the index is built once; each input overwrites its start with the scrambled
// text and a terminator, as a shorter list padded with zeros would be stored.
#pragma once
#include "FuzzPakSupport.h"

#include "U_Utils.h"

#include <cstdio>
#include <vector>

constexpr size_t kFuzzPak_ListFileSize = 65536 + 1;

inline void FuzzPak_WriteList(const std::string& inLocalPath, const uint8_t* inText, size_t inSize)
{
    static std::string sIndexedPath;
    const std::string path = "./ Data/Local/" + inLocalPath;
    if (sIndexedPath != path) {
        const std::vector<uint8_t> zeros(kFuzzPak_ListFileSize, U_Utils_EncryptByte(0));
        FuzzPak_WriteOnly("Local/" + inLocalPath, zeros.data(), zeros.size());
        U_Pak_BuildTagIndex(false, false);
        sIndexedPath = path;
    }
    const size_t size = inSize < kFuzzPak_ListFileSize - 1 ? inSize : kFuzzPak_ListFileSize - 1;
    std::vector<uint8_t> stored(inText, inText + size);
    stored.push_back(0);
    U_Utils_String_Encrypt(stored.data(), stored.size());
    if (FILE* file = std::fopen(path.c_str(), "r+b")) {
        std::fwrite(stored.data(), 1, stored.size(), file);
        std::fclose(file);
    }
}
