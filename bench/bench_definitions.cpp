// Loading the unit, weapon and player definitions as start-up does, without its progress lines
// and their fixed waits: 300 scrambled units of four states each, 40 weapons and 2 craft in one
// stored pack, with the sprite groups they name in the index (loaded by a stand-in loader).
// With CORVANE_BENCH_DATA naming a data folder (e.g. "build/ Data"), its packs are loaded instead.
#include "DefinitionFixtures.h"
#include "F_Scramble.h"
#include "F_TagTypes.h"
#include "F_Zip.h"
#include "G_PlayerDefinitions.h"
#include "G_Res.h"
#include "G_UnitDefinitions.h"
#include "G_WeaponDefinitions.h"
#include "Kit_Clock.h"
#include "Kit_Files.h"
#include "Kit_System.h"
#include "U_Mem.h"
#include "U_Manager.h"
#include "U_Pak.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
constexpr int kUnits = 300;
constexpr int kWeapons = 40;

// Builds a four-character identifier from a letter and three base-36 digits of n, unique for n
// below 46,656 (36³); for example, n = 300 gives 300/1296 = 0 ('a'), 300/36 = 8 ('i') and 300 % 36
// = 12 ('m'), so ID('u', 300) is "uaim".
std::string ID(char inFirst, int n)
{
    const char* digits = "abcdefghijklmnopqrstuvwxyz0123456789";
    return std::string(1, inFirst) + digits[n / 1296 % 36] + digits[n / 36 % 36] + digits[n % 36];
}

// The text arrives by value, so scrambling it in place leaves the caller's string untouched;
// entries are stored under "type/name".
void Add(F_Zip_Writer& ioPack, const char* inType, const std::string& inName, std::string inText, bool inScramble)
{
    if (inScramble)
        F_Scramble(inText.data(), inText.size());
    ioPack.AddEntry(std::string(inType) + "/" + inName, reinterpret_cast<const uint8_t*>(inText.data()), inText.size());
}

bool StandInSpriteLoad(G_GameObject_ID, G_Res_Useage) { return true; }
void StandInSpriteUnload(G_GameObject_ID) {}

class BenchData {
public:
    BenchData()
    {
        // mkdtemp fills in the XXXXXX in place; the folder becomes both the current directory and
        // the application folder, so relative " Data" paths resolve inside it.
        std::string pattern = (std::filesystem::temp_directory_path() / "corvane-bench-XXXXXX").string();
        fPath = ::mkdtemp(pattern.data());
        std::filesystem::current_path(fPath);
        Kit_SetHeadless(true);
        Kit_Clock_UseVirtual(0, 0);
        Kit_SetApplicationFolder(fPath);
        std::filesystem::create_directories(" Data");
        // With the variable set, " Data/Paks" is a symlink to the named folder's Paks and no pack
        // is generated.
        if (const char* data = std::getenv("CORVANE_BENCH_DATA")) {
            std::filesystem::create_directory_symlink(std::filesystem::absolute(std::string(data) + "/Paks"),
                                                      " Data/Paks");
            StartRegistry();
            return;
        }
        F_Zip_Writer pack;
        Add(pack, "stli", "Check[pali].txt", "x", true);
        for (const char* sprite : {"sp31", "sp11", "sp06", "sp12", "sp20", "sp22", "sp02", "sp04", "sp08"})
            Add(pack, "im08", std::string("Sprite[") + sprite + "].gif", "GIF89a", false);
        for (int i = 0; i < kUnits; ++i)
            Add(pack, "unde", "Unit " + std::to_string(i) + "[" + ID('u', i) + "].unde",
                TestReplace(TestUnitText(4), "<Navy>", "<Family " + std::to_string(i % 12) + ">"), true);
        for (int i = 0; i < kWeapons; ++i)
            Add(pack, "wede", "Weapon " + std::to_string(i) + "[" + ID('w', i) + "].wede", TestWeaponText(), true);
        Add(pack, "plde", "Craft 1[pl01].plde", TestPlayerText(), true);
        Add(pack, "plde", "Craft 2[pl02].plde", TestPlayerText(), true);
        std::filesystem::create_directories(" Data/Paks");
        const F_Bytes zip = pack.Finish();
        std::ofstream(" Data/Paks/Bench.zip", std::ios::binary) << std::string(zip.begin(), zip.end());
        StartRegistry();
    }

    // The sprite loader is replaced only after G_Res_Init has run.
    void StartRegistry()
    {
        U_Manager_Init();
        U_Mem_Init();
        U_Pak_Init();
        G_Res_Init();
        G_Res_SetLoader(kG_Res_Type_Sprite, StandInSpriteLoad, StandInSpriteUnload);
    }
    // The error_code overload of remove_all reports failure through the ignored code instead of
    // throwing.
    ~BenchData()
    {
        G_PlayerDef_ShutDown();
        G_WepDef_ShutDown();
        G_UnitDef_ShutDown();
        G_Res_ShutDown();
        U_Pak_ShutDown();
        std::error_code ignored;
        std::filesystem::remove_all(fPath, ignored);
    }

private:
    std::string fPath;
};

void BM_LoadDefinitions(benchmark::State& state)
{
    // Static, so the folder and modules are set up once per process and torn down at exit; each
    // run of the benchmark reuses them.
    static BenchData data;
    for (auto _ : state) {
        G_UnitDef_MasterList_Build(false);
        G_WepDef_MasterList_Build(false);
        G_PlayerDef_MasterList_Build(false);
    }
    // Counts the units by walking indices until the first null entry; with the generated pack this
    // should reach kUnits.
    int units = 0;
    while (G_UnitDef_MasterList_GetRefPtrForIndex(units) != nullptr)
        ++units;
    state.counters["units"] = units;
}
BENCHMARK(BM_LoadDefinitions)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
