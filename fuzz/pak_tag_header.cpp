// Fuzzes the 64-byte header of ".tag" files: indexing, the folder check and loading.
#include "FuzzPakSupport.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    FuzzPak_InFolder inFolder;
    // The folder the header is found in: the type its own bytes name, when there are any.
    char type[5] = "stli";
    if (inSize >= 36) {
        std::memcpy(type, inData + kU_Pak_TagHeaderOffset_Type, 4);
        for (int i = 0; i < 4; ++i)
            if (type[i] == 0 || type[i] == '/' || type[i] == '.')
                type[i] = '_';
    }
    FuzzPak_WriteOnly(std::string("Local/") + type + "/Fuzz.tag", inData, inSize);
    U_Pak_Tag tag;
    U_Pak_Tag_ReadHeader(inData, static_cast<int32_t>(inSize < 0x7FFFFFFF ? inSize : 0x7FFFFFFF), tag);
    try {
        U_Pak_BuildTagIndex(false, false);
        FuzzPak_LoadAll();
    } catch (const FuzzPak_FatalReport&) {
    }
    return 0;
}
