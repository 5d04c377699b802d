// Writes a Zip archive whose entries are stored, not compressed, with a fixed date and no
// extra fields, so that the same entries always give the same bytes.
#pragma once
#include "T_Bytes.h"

#include <string>

class T_Zip {
public:
    // Entries appear in the archive in the order they are added.
    void AddEntry(const std::string& inName, const T_Bytes& inData);
    // The whole archive: local headers with their data, the central directory, the end record.
    T_Bytes Finish() const;

private:
    struct Priv_Entry {
        std::string fName;
        uint32_t fCrc;
        uint32_t fSize;
        uint32_t fLocalHeaderOffset;
    };
    std::vector<Priv_Entry> fEntries;
    T_Bytes fBody;
};
