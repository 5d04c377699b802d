// Level loads, headless, on the generated content as the player gets it: a one-player game
// of a level that ends after its first processed frame, so that nearly all of its cost is
// the level's load (the level, its background, the units' sprites and sounds) and unload.
// Reports the CPU seconds of one load and its share of a second.
#include "FC_Start.h"
#include "G_Game.h"
#include "G_GameObject.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {
// A temporary application folder whose " Data" reaches the generated packs.
class Session {
public:
    Session()
    {
        namespace fs = std::filesystem;
        char pattern[] = "/tmp/corvane_bench_level_XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            std::abort();
        fFolder = pattern;
        fs::create_directories(fFolder / " Data" / "Local");
        fs::create_directory_symlink(fs::path(CORVANE_DATA_DIR) / "Paks", fFolder / " Data" / "Paks");
        FC_StartHeadless(fFolder.string(), Kit_AudioDevice::kVirtual);
        G_Game_SetSeedOverride(1);
        G_Game_SetFrameCap(1);
    }
    ~Session()
    {
        G_Game_SetFrameCap(0);
        FC_StopHeadless();
        std::error_code error;
        std::filesystem::remove_all(fFolder, error);
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

private:
    std::filesystem::path fFolder;
};

void BM_LevelLoad(benchmark::State& inOutState)
{
    const int level = static_cast<int>(inOutState.range(0));
    const char id[5] = {'l', 'v', static_cast<char>('0' + level / 10 % 10), static_cast<char>('0' + level % 10), 0};
    Session session;
    G_Game_Settings settings = {G_GameObject_MakeID(id), kG_Game_Type_OnePlayer, kG_Game_Film_None};
    for (auto _ : inOutState) {
        G_Game_Results results = {};
        G_Game_Play(&settings, &results);
    }
    inOutState.SetLabel(id);
}
BENCHMARK(BM_LevelLoad)->Arg(1)->Arg(6)->Arg(12)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
