// Fuzzes the rectangle-list reader. The first byte picks the entry; the rest is the list's
// plain text, stored scrambled as the game stores it.
#include "FuzzPakList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    if (inSize < 1)
        return 0;
    FuzzPak_InFolder inFolder;
    FuzzPak_WriteList("reli/Fuzz[fuzz].rect", inData + 1, inSize - 1);
    try {
        U_Rect rect;
        U_Pak_GetRect(G_GameObject_MakeID("fuzz"), inData[0], rect);
    } catch (const FuzzPak_FatalReport&) {
    }
    return 0;
}
