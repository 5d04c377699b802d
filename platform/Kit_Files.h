// The kit's folder services: listing a folder's entries in a fixed order, and making written
// files and folder changes last through a power cut.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

// The names in a folder (no "." or ".."), sorted by their bytes so that the order never
// depends on the file system. Returns false when the folder cannot be opened.
bool Kit_ListFolder(const std::string& folder, std::vector<std::string>& outNames);

// Writes the stream's buffered bytes out and waits until the disk holds them. False on failure.
bool Kit_SyncFile(std::FILE* stream);
// Waits until the disk holds the folder's entries (a rename into it, say). False on failure.
bool Kit_SyncFolder(const std::string& folder);
