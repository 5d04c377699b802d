// List-tag text writers.
#include "F_ListText.h"

bool F_ListText_IsPlainEntryText(const std::string& inText)
{
    // Any '#', '<' or '>' makes the text not plain, because the entry readers find entries by
    // those characters alone.
    return inText.find_first_of(std::string(kF_ListText_EntryMark) + kF_ListText_ValueOpen + kF_ListText_ValueClose) ==
           std::string::npos;
}

bool F_ListText_IsPlainLine(const std::string& inText)
{
    return inText.find(kF_ListText_StringLineEnd) == std::string::npos;
}

// For example, {"a", "b"} gives "a\rb", and an empty list gives an empty string.
std::string F_ListText_StringList(const std::vector<std::string>& inLines)
{
    std::string text;
    for (size_t i = 0; i < inLines.size(); ++i) {
        if (i > 0)
            text += kF_ListText_StringLineEnd;
        text += inLines[i];
    }
    return text;
}

// For example, name "speed", value "12" and the line feed end give "#speed <12>\n". The value is
// written as given.
void F_ListText_AppendEntry(std::string& ioText, const std::string& inName, const std::string& inValue,
                            const char* inLineEnd)
{
    ioText.append(kF_ListText_EntryMark)
        .append(inName)
        .append(" ")
        .append(kF_ListText_ValueOpen)
        .append(inValue)
        .append(kF_ListText_ValueClose)
        .append(inLineEnd);
}

std::string F_ListText_Entries(const std::vector<F_ListText_Entry>& inEntries, const char* inLineEnd)
{
    std::string text;
    for (const F_ListText_Entry& entry : inEntries)
        F_ListText_AppendEntry(text, entry.name, entry.value, inLineEnd);
    return text;
}

// For example, prefix "p" with values {"x", "y"} and a line feed gives "#p0 <x>\n#p1 <y>\n".
std::string F_ListText_Numbered(const std::vector<std::string>& inValues, const char* inLineEnd,
                                const std::string& inNamePrefix)
{
    std::string text;
    for (size_t i = 0; i < inValues.size(); ++i)
        F_ListText_AppendEntry(text, inNamePrefix + std::to_string(i), inValues[i], inLineEnd);
    return text;
}
