// The kit's folder listing and disk flushes on POSIX.
#include "Kit_Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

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

bool Kit_SyncFile(std::FILE* stream)
{
    return stream != nullptr && std::fflush(stream) == 0 && ::fsync(::fileno(stream)) == 0;
}

bool Kit_SyncFolder(const std::string& folder)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}
