// The files outside the checkout that the generator reads, each with the Debian package that
// holds it: the one table of them, so that a missing package is named before the build fails.
#pragma once
#include <string>
#include <vector>

struct T_SystemFile {
    std::string path;     // absolute
    std::string package;  // the Debian package that installs it
};

// Every file of the system the generator reads.
const std::vector<T_SystemFile>& T_SystemFiles();

// The row of the table whose file name (the last part of its path) is the one given; throws
// when the table has no such file, so that nothing outside it is read.
const T_SystemFile& T_SystemFiles_Find(const std::string& inFileName);
