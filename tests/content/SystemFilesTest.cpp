// The files the generator reads from outside the checkout: each is installed on this machine,
// by a package that the install list names, so that a package missing from the list fails here
// on a developer's machine that happens to have it installed.
#include "T_SystemFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#ifndef CORVANE_PACKAGE_LIST
#error "the build names the install list in CORVANE_PACKAGE_LIST"
#endif

namespace {

std::set<std::string> ListedPackages()
{
    std::set<std::string> packages;
    std::ifstream in(CORVANE_PACKAGE_LIST);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            packages.insert(line);
    return packages;
}

// The package that dpkg says installed a file, or "" when dpkg cannot tell (no dpkg, or a file
// that no package owns).
std::string OwningPackage(const std::string& inPath)
{
    FILE* pipe = ::popen(("dpkg -S '" + inPath + "' 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return "";
    char buffer[512];
    std::string output;
    size_t count;
    while ((count = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, count);
    if (::pclose(pipe) != 0)
        return "";
    // "package[:arch]: path"
    const size_t colon = output.find(':');
    if (colon == std::string::npos)
        return "";
    std::string package = output.substr(0, colon);
    return package.find(',') == std::string::npos ? package : "";
}

} // namespace

TEST(ContentGenerator, EverySystemFileItReadsComesFromAListedPackage)
{
    const std::set<std::string> listed = ListedPackages();
    ASSERT_FALSE(listed.empty()) << CORVANE_PACKAGE_LIST;
    ASSERT_FALSE(T_SystemFiles().empty());
    for (const T_SystemFile& file : T_SystemFiles()) {
        SCOPED_TRACE(file.path);
        EXPECT_TRUE(listed.count(file.package) == 1)
            << "the Debian package " << file.package << " is not on the install list " << CORVANE_PACKAGE_LIST;
        EXPECT_TRUE(std::filesystem::is_regular_file(file.path))
            << file.path << " is missing: install the Debian package " << file.package;
        const std::string owner = OwningPackage(file.path);
        if (owner.empty())
            continue;
        EXPECT_EQ(owner, file.package) << "dpkg says " << file.path << " comes from " << owner;
        EXPECT_TRUE(listed.count(owner) == 1)
            << "the Debian package " << owner << " that holds " << file.path << " is not on the install list "
            << CORVANE_PACKAGE_LIST;
    }
}
