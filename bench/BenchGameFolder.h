// What the whole-program benchmarks share: a temporary application folder with the generated
// packs and the harness's levels written beside them, and the film checker's own headless
// start of the kit and the program's modules in it.
#pragma once
#include "FC_Start.h"
#include "TestLevels.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

class BenchGameFolder {
public:
    BenchGameFolder(int inLevelFrames, Kit_AudioDevice inAudio)
    {
        namespace fs = std::filesystem;
        char pattern[] = "/tmp/corvane_bench_XXXXXX";
        if (::mkdtemp(pattern) == nullptr)
            std::abort();
        fFolder = pattern;
        fs::create_directories(fFolder / " Data" / "Local");
        fs::create_directory_symlink(fs::path(CORVANE_DATA_DIR) / "Paks", fFolder / " Data" / "Paks");
        for (const TestTagFile& file : TestLevelSetFiles(inLevelFrames)) {
            fs::create_directories(fFolder / " Data" / "Local" / file.type);
            std::ofstream(fFolder / " Data" / "Local" / file.type / file.fileName, std::ios::binary) << file.bytes;
        }
        FC_StartHeadless(fFolder.string(), inAudio);
    }
    ~BenchGameFolder()
    {
        FC_StopHeadless();
        std::error_code error;
        std::filesystem::remove_all(fFolder, error);
    }
    BenchGameFolder(const BenchGameFolder&) = delete;
    BenchGameFolder& operator=(const BenchGameFolder&) = delete;

private:
    std::filesystem::path fFolder;
};
