// The permanent numbers of a test screen and the message texts.
#include "TestScreen.h"

#include "G_Message.h"
#include "G_Res_Perm.h"
#include "Kit_Video.h"

#include <cstdio>

std::map<int, float> TestScreenNumbers(const std::map<int, float>& inMore)
{
    std::map<int, float> numbers = {
        {kPerm_Float_FrontBufferWidth, 640}, {kPerm_Float_FrontBufferHeight, 480}, {kPerm_Float_PlayAreaWidth, 416},
        {kPerm_Float_PlayAreaHeight, 480},   {kPerm_Float_BufferDepth, 16},        {kPerm_Float_ScoreBarWidth, 224},
        {kPerm_Float_ScoreBarHeight, 480},
    };
    // Entries of inMore replace base numbers that have the same index and add any others.
    for (const auto& [index, value] : inMore)
        numbers[index] = value;
    return numbers;
}

std::vector<std::string> TestMessageTexts()
{
    std::vector<std::string> texts;
    G_Text_Settings line;
    // Reads lines from index 0 until G_Message_GetLineSettings returns false, so the list stops at
    // the first line it cannot get.
    for (int i = 0; G_Message_GetLineSettings(i, &line); ++i)
        texts.push_back(line.text);
    return texts;
}

bool TestWritePagePpm(const std::string& inPath, const std::vector<uint16_t>& inPage)
{
    // A page of any size other than kKit_PageWidth by kKit_PageHeight pixels is refused before a
    // file is opened.
    if (inPage.size() != size_t(kKit_PageWidth * kKit_PageHeight))
        return false;
    FILE* file = std::fopen(inPath.c_str(), "wb");
    if (file == nullptr)
        return false;
    std::fprintf(file, "P6\n%d %d\n255\n", kKit_PageWidth, kKit_PageHeight);
    for (uint16_t p : inPage) {
        // Each 5-bit channel is scaled to 8 bits: 31 gives 255 and 16 gives 131. The top bit of
        // the pixel is ignored.
        const unsigned char rgb[3] = {static_cast<unsigned char>((p >> 10 & 31) * 255 / 31),
                                      static_cast<unsigned char>((p >> 5 & 31) * 255 / 31),
                                      static_cast<unsigned char>((p & 31) * 255 / 31)};
        std::fwrite(rgb, 1, 3, file);
    }
    return std::fclose(file) == 0;
}
