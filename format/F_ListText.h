// The text of the list tags, before it is scrambled. A string list is lines, each ended by a
// carriage return (the last may go without). The number, rectangle, colour and identifier
// lists and the text formats hold entries "#<name> <<value>>", one a line; their readers
// find an entry by its "#", "<" and ">" alone, so names are comments for people and either
// line end reads the same.
#pragma once
#include <string>
#include <vector>

constexpr char kF_ListText_StringLineEnd = '\r';
constexpr const char* kF_ListText_StringLineEndText = "\r";
constexpr const char* kF_ListText_EntryMark = "#";
constexpr const char* kF_ListText_ValueOpen = "<";
constexpr const char* kF_ListText_ValueClose = ">";
// The content tool ends its entries with a line feed; the hand-made lists of the tests with a
// carriage return and a line feed.
constexpr const char* kF_ListText_LineEnd_LF = "\n";
constexpr const char* kF_ListText_LineEnd_CRLF = "\r\n";

// Whether the text holds none of the characters the entry readers take as markup ("#<>").
bool F_ListText_IsPlainEntryText(const std::string& inText);
// Whether the text holds no string-list line end.
bool F_ListText_IsPlainLine(const std::string& inText);

// Lines joined by carriage returns, without one after the last.
std::string F_ListText_StringList(const std::vector<std::string>& inLines);

struct F_ListText_Entry {
    std::string name;
    std::string value;
};
// Appends "#<name> <<value>>" and the line end.
void F_ListText_AppendEntry(std::string& ioText, const std::string& inName, const std::string& inValue,
                            const char* inLineEnd);
std::string F_ListText_Entries(const std::vector<F_ListText_Entry>& inEntries, const char* inLineEnd);
// Entries named by the prefix and their number from 0: "#<prefix>0 <a>", "#<prefix>1 <b>"...
std::string F_ListText_Numbered(const std::vector<std::string>& inValues, const char* inLineEnd,
                                const std::string& inNamePrefix = "");
