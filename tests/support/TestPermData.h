// Test content for modules that read the permanent data: local list tags written into the
// " Data" folder of a TestAppFolder, and a complete set of permanent lists.
#pragma once
#include <initializer_list>
#include <map>
#include <string>

// Writes " Data/Local/<type>/<file name>" with the bytes, scrambled as list tags and text
// formats are stored when asked.
void TestWriteLocalTag(const std::string& inType, const std::string& inFileName, std::string inBytes,
                       bool inScramble);
// A list tag's text from entries "#<n> <value>", one a line.
std::string TestListEntries(const std::initializer_list<std::string>& inValues);
// Every list the permanent data is read from (with the tag the index checks for at start-up):
// identifiers "none", zero rectangles, numbers 0 but those given, and 37 game strings.
void TestWritePermData(const std::map<int, float>& inNumbers);
