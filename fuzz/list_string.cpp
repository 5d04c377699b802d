// Fuzzes the string-list reader. The first byte picks the line, the second the buffer size;
// the rest is the list's plain text, stored scrambled as the game stores it.
#include "FuzzPakList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    if (inSize < 2)
        return 0;
    FuzzPak_InFolder inFolder;
    FuzzPak_WriteList("stli/Fuzz[fuzz].txt", inData + 2, inSize - 2);
    try {
        char text[256];
        U_Pak_GetString(G_GameObject_MakeID("fuzz"), inData[0], text, 1 + inData[1]);
    } catch (const FuzzPak_FatalReport&) {
    }
    return 0;
}
