// What the whole-program benchmarks share: a temporary application folder with the generated
// packs and the harness's levels written beside them, the kit headless on a virtual clock,
// and the program's modules started as the film checker starts them.
#pragma once
#include "FC_Start.h"
#include "Kit_Clock.h"
#include "Kit_System.h"
#include "Kit_Video.h"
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
        if (::chdir(fFolder.c_str()) != 0)
            std::abort();
        Kit_SetHeadless(true);
        Kit_Clock_UseVirtual(0, 1);
        Kit_SetApplicationFolder(fFolder.string());
        if (!Kit_Init() || !Kit_Video_CreateWindow("Corvane"))
            std::abort();
        FC_StartModules(inAudio);
    }
    ~BenchGameFolder()
    {
        FC_StopModules();
        Kit_Video_DestroyWindow();
        Kit_ShutDown();
        std::error_code error;
        std::filesystem::remove_all(fFolder, error);
    }
    BenchGameFolder(const BenchGameFolder&) = delete;
    BenchGameFolder& operator=(const BenchGameFolder&) = delete;

private:
    std::filesystem::path fFolder;
};
