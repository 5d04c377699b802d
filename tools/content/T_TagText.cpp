// Text tag writers.
#include "T_TagText.h"

#include "F_Scramble.h"

#include <cstdio>
#include <stdexcept>

namespace {

void Priv_Refuse(const std::string& inText, const char* inWhat)
{
    throw std::runtime_error(std::string(inWhat) + " holds a character its reader takes as markup: " + inText);
}

} // namespace

F_Bytes T_TagText_Scrambled(const std::string& inText)
{
    // The text is copied into bytes and scrambled in place.
    F_Bytes bytes(inText.begin(), inText.end());
    F_Scramble(bytes.data(), bytes.size());
    return bytes;
}

std::string T_TagText_StringList(const std::vector<std::string>& inLines)
{
    // Every line is checked before joining, so one bad line throws and no text is returned.
    for (const std::string& line : inLines)
        if (!F_ListText_IsPlainLine(line))
            Priv_Refuse(line, "A string-list line");
    return F_ListText_StringList(inLines);
}

std::string T_TagText_Entries(const std::vector<T_TagText_Entry>& inEntries)
{
    for (const T_TagText_Entry& entry : inEntries) {
        // The name and the value are both checked, each with its own message.
        if (!F_ListText_IsPlainEntryText(entry.name))
            Priv_Refuse(entry.name, "An entry name");
        if (!F_ListText_IsPlainEntryText(entry.value))
            Priv_Refuse(entry.value, "An entry value");
    }
    return F_ListText_Entries(inEntries, kF_ListText_LineEnd_LF);
}

std::string T_TagText_Number(double inValue)
{
    char text[40];
    // At most 10 significant digits with trailing zeros dropped: 0.5 gives "0.5", 1e11 gives
    // "1e+11".
    std::snprintf(text, sizeof(text), "%.10g", inValue);
    return text;
}

std::string T_TagText_Rect(int inLeft, int inTop, int inRight, int inBottom)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%d, %d, %d, %d", inLeft, inTop, inRight, inBottom);
    return text;
}

std::string T_TagText_Color(int inRed, int inGreen, int inBlue)
{
    char text[8];
    // Masking keeps each channel at two hex digits, so the 6 digits plus the terminator fit in 8
    // bytes. A value of 300 becomes 2C.
    std::snprintf(text, sizeof(text), "%02X%02X%02X", inRed & 0xFF, inGreen & 0xFF, inBlue & 0xFF);
    return text;
}

// The values are written as the upper-case words TRUE and FALSE.
std::string T_TagText_Bool(bool inValue) { return inValue ? "TRUE" : "FALSE"; }
