// Fuzzes the level loader over one plain level text, which is stored scrambled as the level's
// loose tag; the units its seeds place are in the index, so that their objects are kept.
#include "FuzzPakSupport.h"

#include "G_Level.h"
#include "U_LinkedList.h"
#include "U_Utils.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {
constexpr G_GameObject_ID kPriv_LevelID = G_GameObject_MakeID("fuzz");

void Priv_WriteFile(const std::string& inPath, const std::vector<char>& inBytes)
{
    std::ofstream out(inPath, std::ios::binary | std::ios::trunc);
    out.write(inBytes.data(), static_cast<std::streamsize>(inBytes.size()));
}

// The data folder: the units of the seed levels (their texts do not matter here) and the
// level's folder, made once.
void Priv_MakeDataFolder()
{
    static bool sMade = false;
    if (sMade)
        return;
    sMade = true;
    std::error_code ignored;
    std::filesystem::remove_all(" Data", ignored);
    std::filesystem::create_directories(" Data/Local/unde", ignored);
    std::filesystem::create_directories(" Data/Local/leve", ignored);
    for (const char* unit : {"adrt", "aswp", "bgl1", "dr02", "dr04", "dr08", "gjep", "itur", "wgbt", "wptb"})
        Priv_WriteFile(std::string(" Data/Local/unde/Unit[") + unit + "].unde", {'#'});
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    FuzzPak_InFolder inFolder;
    Priv_MakeDataFolder();
    std::vector<char> stored(inData, inData + inSize);
    U_Utils_String_Encrypt(stored.data(), stored.size());
    Priv_WriteFile(" Data/Local/leve/Fuzz[fuzz].leve", stored);
    U_LinkedList objects;
    try {
        U_Pak_BuildTagIndex(false, false);
        G_Level header;
        G_Level_LoadByID(static_cast<long>(kPriv_LevelID), &header, &objects);
    } catch (const FuzzPak_FatalReport&) {
    }
    G_Level_DisposeLevelObjects(&objects);
    return 0;
}
