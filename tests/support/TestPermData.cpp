// Local list tags and a complete set of permanent lists for tests.
#include "TestPermData.h"

#include "F_ListText.h"
#include "G_Res_Perm.h"
#include "TestSupport.h"
#include "U_Utils.h"

#include <filesystem>
#include <vector>

void TestWriteLocalTag(const std::string& inType, const std::string& inFileName, std::string inBytes,
                       bool inScramble)
{
    // The path is relative, so the current directory must be the application folder, as a
    // TestAppFolder makes it. The type folder is created when missing.
    const std::string folder = " Data/Local/" + inType;
    std::filesystem::create_directories(folder);
    // inBytes is a copy, so the scrambling changes only what is written.
    if (inScramble)
        U_Utils_String_Encrypt(inBytes.data(), inBytes.size());
    TestWriteFile(folder + "/" + inFileName, inBytes);
}

std::string TestListEntries(const std::initializer_list<std::string>& inValues)
{
    return F_ListText_Numbered(inValues, kF_ListText_LineEnd_CRLF);
}

void TestWritePermData(const std::map<int, float>& inNumbers)
{
    std::vector<std::string> numbers;
    for (int i = 0; i < kG_Res_NumPermFloats; ++i) {
        // Every index below kG_Res_NumPermFloats gets a line. Indexes not given write 0, and
        // std::to_string writes 1.5 as "1.500000".
        const auto given = inNumbers.find(i);
        numbers.push_back(std::to_string(given != inNumbers.end() ? given->second : 0.0f));
    }
    std::vector<std::string> strings;
    // The game strings are "String 0", "String 1" and so on, each distinct by its index.
    for (int i = 0; i < kG_Res_NumPermGameStrings; ++i)
        strings.push_back("String " + std::to_string(i));
    // The one-character list is the tag the index checks for at start-up.
    TestWriteLocalTag("stli", "Check[pali].txt", "x", true);
    TestWriteLocalTag("flli", "Numbers[gafl].flt", F_ListText_Numbered(numbers, kF_ListText_LineEnd_CRLF), true);
    TestWriteLocalTag("reli", "Rects[inre].rect",
                      F_ListText_Numbered(std::vector<std::string>(kG_Res_NumPermRects, "0, 0, 0, 0"), kF_ListText_LineEnd_CRLF), true);
    TestWriteLocalTag("coli", "Colors[gaco].co", TestListEntries({"000000"}), true);
    TestWriteLocalTag("edli", "Sprites[gasp].id", TestListEntries({"none"}), true);
    TestWriteLocalTag("edli", "Sounds[gaso].id", TestListEntries({"none"}), true);
    TestWriteLocalTag("edli", "Objects[gaob].id", TestListEntries({"none"}), true);
    TestWriteLocalTag("stli", "GameStrings[pgsl].txt", F_ListText_StringList(strings) + kF_ListText_StringLineEnd,
                      true);
}
