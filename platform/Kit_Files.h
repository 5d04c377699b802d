// The kit's folder services: listing a folder's entries in a fixed order.
#pragma once
#include <string>
#include <vector>

// The names in a folder (no "." or ".."), sorted by their bytes so that the order never
// depends on the file system. Returns false when the folder cannot be opened.
bool Kit_ListFolder(const std::string& folder, std::vector<std::string>& outNames);
