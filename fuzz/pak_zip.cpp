// Fuzzes the stored-Zip reader and the indexing and loading of one pack.
#include "FuzzPakSupport.h"

#include "U_Unzip.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    FuzzPak_InFolder inFolder;
    FuzzPak_WriteOnly("Paks/Fuzz.zip", inData, inSize);
    struct Closer {
        void operator()(Unzip_ZipFile* inArchive) const { Unzip_Close(inArchive); }
    };
    try {
        std::unique_ptr<Unzip_ZipFile, Closer> archive(Unzip_Open("./ Data/Paks/Fuzz.zip"));
        Unzip_EntryInfo info;
        while (archive != nullptr && Unzip_GetNextEntryInfo(archive.get(), info)) {
        }
    } catch (const FuzzPak_FatalReport&) {
        // A compressed entry ends the program with its report.
    }
    try {
        U_Pak_BuildTagIndex(false, false);
        FuzzPak_LoadAll();
    } catch (const FuzzPak_FatalReport&) {
    }
    return 0;
}
