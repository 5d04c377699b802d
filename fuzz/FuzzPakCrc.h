// What the checksum-fixing pack targets share: the scrambled pack is written as the only pack,
// and the CRC-32 that the central record of each entry announces is set to that of the bytes
// the reader will find for it, so that mutations reach the loaders behind the checksum test
// instead of ending at the report of a damaged entry.
#pragma once
#include "FuzzPakSupport.h"

#include "F_Zip.h"
#include "U_Unzip.h"

#include <cstdint>
#include <cstdio>
#include <vector>

constexpr const char* kFuzzPak_PackPath = "./ Data/Paks/Fuzz.zip";

// Writes the pack with every entry's announced CRC-32 made right, as far as the reader can
// locate the entry; returns the bytes written.
inline std::vector<uint8_t> FuzzPak_WritePackWithFixedCRCs(const uint8_t* inBytes, size_t inSize)
{
    std::vector<uint8_t> pack(inBytes, inBytes + inSize);
    FuzzPak_WriteOnly("Paks/Fuzz.zip", pack.data(), pack.size());
    Unzip_ZipFile* archive = Unzip_Open(kFuzzPak_PackPath);
    if (archive == nullptr)
        return pack;
    bool changed = false;
    for (;;) {
        const uint64_t record = uint64_t(archive->centralDirectoryOffset) + archive->position;
        const Unzip_ZipEntryS* entry = Unzip_Read(archive);
        if (entry == nullptr)
            break;
        if (Unzip_SeekToCompressedData(archive, entry) != 0)
            continue;
        const long data = std::ftell(archive->stream);
        const uint64_t end = uint64_t(data) + entry->compressedSize;
        if (data < 0 || end > pack.size() || record + kF_Zip_CentralOffset_CRC32 + 4 > pack.size())
            continue;
        const uint32_t crc = F_Zip_CRC32(pack.data() + data, entry->compressedSize);
        uint8_t* field = pack.data() + record + kF_Zip_CentralOffset_CRC32;
        for (int i = 0; i < 4; ++i)
            field[i] = uint8_t(crc >> (8 * i));
        changed = true;
    }
    Unzip_Close(archive);
    if (changed)
        FuzzPak_WriteOnly("Paks/Fuzz.zip", pack.data(), pack.size());
    return pack;
}
