// Particles: one frame with 50 explosions in flight (40 sparks each, half of them rings),
// processed and blended into the 640x480 front buffer, against the 16.7 ms of a 60 Hz frame.
// A fill of the play area with memset is the floor beside it.
#include "G_Bgnd.h"
#include "G_Particle.h"
#include "G_Res.h"
#include "Kit_System.h"
#include "Kit_Video.h"
#include "TestPermData.h"
#include "TestScreen.h"
#include "TestSupport.h"
#include "U_Display.h"
#include "U_Manager.h"
#include "U_Math.h"
#include "U_Mem.h"
#include "U_Pak.h"
#include "U_Utils.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {
constexpr int kExplosions = 50;
constexpr double kFrameSeconds = 1.0 / 60.0;

// A headless start in a scratch folder holding the permanent numbers.
struct BenchWorld {
    BenchWorld()
    {
        char folder[] = "/tmp/bench_particle_XXXXXX";
        if (mkdtemp(folder) == nullptr || chdir(folder) != 0)
            std::abort();
        fPath = folder;
        Kit_SetApplicationFolder(fPath);
        Kit_SetHeadless(true);
        if (!Kit_Init() || !Kit_Video_CreateWindow("Corvane"))
            std::abort();
        U_Manager_Init();
        U_Mem_Init();
        TestWritePermData(TestScreenNumbers({{kPerm_Float_ParticleDrag, 0.97f},
                                             {kPerm_Float_ParticleShadeStep, 0.1f},
                                             {kPerm_Float_ParticleDarkFactor, 0.5f},
                                             {kPerm_Float_ParticleStep, 1}}));
        U_Pak_Init();
        G_Res_Init();
        G_Res_LoadPermData();
        gDisplay.Init(640, 480, 16, false);
        U_Math_Init();
        U_Utils_RandomSeed(1);
        G_Particle_Init();
    }
    ~BenchWorld()
    {
        std::error_code ignored;
        std::filesystem::remove_all(fPath, ignored);
    }
    std::string fPath;
};

void StartWorld() { static BenchWorld sWorld; }

// Fifty explosions spread over the play area, some of them already a few frames old.
void StartExplosions()
{
    G_Particle_ResetAtLevelStart();
    for (int i = 0; i < kExplosions; ++i) {
        const G_Particle_Settings settings = {{40.0f + float(i % 10) * 34.0f, 40.0f + float(i / 10) * 80.0f},
                                              static_cast<uint16_t>(0x7C00 | (i * 0x21)), 0, i % 3 == 0,
                                              i % 2 == 0 ? kG_Particle_Size_Large : kG_Particle_Size_LargeRing};
        G_Particle_NewGroup(&settings);
    }
    for (int frame = 0; frame < 3; ++frame)
        G_Particle_Process();
}

void Report(benchmark::State& inState)
{
    // Seconds per iteration divided by the 1/60 s of a frame.
    inState.counters["frame_ratio"] = benchmark::Counter(double(inState.iterations()) * kFrameSeconds,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Particles_FiftyExplosions(benchmark::State& inState)
{
    StartWorld();
    StartExplosions();
    for (auto _ : inState) {
        G_Particle_Draw();
        benchmark::ClobberMemory();
    }
    inState.counters["sparks"] = kExplosions * kG_Particle_MaxSparks;
    Report(inState);
}
BENCHMARK(BM_Particles_FiftyExplosions);

void BM_Floor_ClearPlayArea(benchmark::State& inState)
{
    StartWorld();
    uint8_t* base = nullptr;
    int32_t rowBytes = 0;
    gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front)->GetPixelInfo(&base, &rowBytes);
    for (auto _ : inState) {
        for (int row = 0; row < 480; ++row)
            std::memset(base + row * rowBytes, row & 0x7F, 416 * 2);
        benchmark::ClobberMemory();
    }
    Report(inState);
}
BENCHMARK(BM_Floor_ClearPlayArea);
}  // namespace

// The tests' file writer, which the permanent data writer uses.
void TestWriteFile(const std::string& inPath, const std::string& inBytes)
{
    std::ofstream(inPath, std::ios::binary | std::ios::trunc) << inBytes;
}

BENCHMARK_MAIN();
