// Text tag writers.
#include "T_TagText.h"

#include "U_Utils.h"

#include <cstdio>
#include <stdexcept>

namespace {

void Priv_CheckPlain(const std::string& inText, const char* inForbidden, const char* inWhat)
{
    if (inText.find_first_of(inForbidden) != std::string::npos)
        throw std::runtime_error(std::string(inWhat) + " holds a character its reader takes as markup: " + inText);
}

} // namespace

T_Bytes T_TagText_Scrambled(const std::string& inText)
{
    T_Bytes bytes(inText.begin(), inText.end());
    U_Utils_String_Encrypt(bytes.data(), bytes.size());
    return bytes;
}

std::string T_TagText_StringList(const std::vector<std::string>& inLines)
{
    std::string text;
    for (size_t i = 0; i < inLines.size(); ++i) {
        Priv_CheckPlain(inLines[i], "\r", "A string-list line");
        if (i > 0)
            text += '\r';
        text += inLines[i];
    }
    return text;
}

std::string T_TagText_Entries(const std::vector<T_TagText_Entry>& inEntries)
{
    std::string text;
    for (const T_TagText_Entry& entry : inEntries) {
        Priv_CheckPlain(entry.name, "#<>", "An entry name");
        Priv_CheckPlain(entry.value, "#<>", "An entry value");
        text += "#" + entry.name + " <" + entry.value + ">\n";
    }
    return text;
}

std::string T_TagText_Number(double inValue)
{
    char text[40];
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
    std::snprintf(text, sizeof(text), "%02X%02X%02X", inRed & 0xFF, inGreen & 0xFF, inBlue & 0xFF);
    return text;
}

std::string T_TagText_Bool(bool inValue) { return inValue ? "TRUE" : "FALSE"; }
