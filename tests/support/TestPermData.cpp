// Local list tags and a complete set of permanent lists for tests.
#include "TestPermData.h"

#include "TestSupport.h"
#include "U_Utils.h"

#include <filesystem>

void TestWriteLocalTag(const std::string& inType, const std::string& inFileName, std::string inBytes,
                       bool inScramble)
{
    const std::string folder = " Data/Local/" + inType;
    std::filesystem::create_directories(folder);
    if (inScramble)
        U_Utils_String_Encrypt(inBytes.data(), inBytes.size());
    TestWriteFile(folder + "/" + inFileName, inBytes);
}

namespace {
// One list entry "#<n> <value>" and its line end.
void Priv_AddEntry(std::string& inOutText, int inNumber, const std::string& inValue)
{
    inOutText.append("#").append(std::to_string(inNumber)).append(" <").append(inValue).append(">\r\n");
}
}  // namespace

std::string TestListEntries(const std::initializer_list<std::string>& inValues)
{
    std::string text;
    int n = 0;
    for (const std::string& value : inValues)
        Priv_AddEntry(text, n++, value);
    return text;
}

void TestWritePermData(const std::map<int, float>& inNumbers)
{
    std::string numbers;
    for (int i = 0; i < 220; ++i) {
        const auto given = inNumbers.find(i);
        Priv_AddEntry(numbers, i, std::to_string(given != inNumbers.end() ? given->second : 0.0f));
    }
    std::string rects;
    for (int i = 0; i < 22; ++i)
        Priv_AddEntry(rects, i, "0, 0, 0, 0");
    std::string strings;
    for (int i = 0; i < 37; ++i)
        strings.append("String ").append(std::to_string(i)).append("\r");
    TestWriteLocalTag("stli", "Check[pali].txt", "x", true);
    TestWriteLocalTag("flli", "Numbers[gafl].flt", numbers, true);
    TestWriteLocalTag("reli", "Rects[inre].rect", rects, true);
    TestWriteLocalTag("coli", "Colors[gaco].co", TestListEntries({"000000"}), true);
    TestWriteLocalTag("edli", "Sprites[gasp].id", TestListEntries({"none"}), true);
    TestWriteLocalTag("edli", "Sounds[gaso].id", TestListEntries({"none"}), true);
    TestWriteLocalTag("edli", "Objects[gaob].id", TestListEntries({"none"}), true);
    TestWriteLocalTag("stli", "GameStrings[pgsl].txt", strings, true);
}
