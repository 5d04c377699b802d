// Small Zip archives built in memory for the tests through the format layer's writer,
// including the malformed ones: an entry may claim another method or size, and carry
// different local and central extra fields (see F_Zip_Entry).
#pragma once
#include "F_Zip.h"

#include <string>
#include <vector>

struct TestZip {
    std::string bytes;
    size_t centralOffset = 0;  // where the central directory starts
    size_t endOffset = 0;      // where the end record starts
};

TestZip TestZip_Build(const std::vector<F_Zip_Entry>& inEntries, const std::string& inComment = "");
