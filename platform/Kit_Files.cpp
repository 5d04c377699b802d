// The kit's folder listing on POSIX.
#include "Kit_Files.h"

#include <dirent.h>

#include <algorithm>

bool Kit_ListFolder(const std::string& folder, std::vector<std::string>& outNames)
{
    outNames.clear();
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr)
        return false;
    while (const dirent* entry = ::readdir(dir)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        outNames.push_back(std::move(name));
    }
    ::closedir(dir);
    // std::string compares as unsigned bytes, so the order is the same on every machine.
    std::sort(outNames.begin(), outNames.end());
    return true;
}
