// Fuzzes the indexing and loading of one pack whose entries always pass the checksum test:
// every tag of every type is loaded from it.
#include "FuzzPakCrc.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    FuzzPak_InFolder inFolder;
    FuzzPak_WritePackWithFixedCRCs(inData, inSize);
    try {
        U_Pak_BuildTagIndex(false, false);
        FuzzPak_LoadAll();
    } catch (const FuzzPak_FatalReport&) {
    }
    return 0;
}
