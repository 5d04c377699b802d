// Entity processing and draw lists on the generated content: 200, 500 and 1,000 active
// enemies (fighters and gunships that move, aim and fire) advanced one game frame, their draw
// lists built and the render layers drawn into the front buffer; and the same without the
// drawing. Each count is timed in its settled state, after a warm-up. frame_share_pct is the
// percentage of a 60 Hz frame (16.7 ms) that one such frame takes.
#include "BenchGameFolder.h"
#include "G_EntityGroup.h"
#include "G_UnitDefinitions.h"
#include "U_Sprite.h"
#include "U_Utils.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {
constexpr double kFrameMs = 1000.0 / 60.0;
const char* const kUnits[] = {"adrt", "aswp", "agun", "adrn"};

class Session {
public:
    Session() : fFolder(600, Kit_AudioDevice::kNone)
    {
        U_Utils_RandomSeed(1);
        G_UnitDef_ResetResourceLoadingList();
        for (const char* unit : kUnits)
            G_UnitDef_LoadResourcesForUnitDefID(G_GameObject_ConvertStringToID(unit));
        G_EG_ResetAtLevelStart(nullptr);
    }

    // Spawns enemies over the upper play area until inCount entities are active, the four kinds
    // in turn from one top-up to the next, so that each count keeps the same mix. A group that
    // does not fit the pool waits for the next frame: skipping to a kind with smaller groups
    // would fill a nearly full pool with that kind alone.
    void TopUp(int inCount)
    {
        for (int n = 0; G_EG_Test_GetNumInUse() < inCount && n < inCount; ++n) {
            G_EG_SpawnRequest request = kG_EG_DefaultSpawnRequest;
            request.id = G_GameObject_ConvertStringToID(kUnits[fNextKind % 4]);
            request.loc = {static_cast<float>(U_Utils_RandomInt(20, 400)), static_cast<float>(U_Utils_RandomInt(20, 300))};
            const int before = G_EG_Test_GetNumInUse();
            G_EG_RequestSpawn(&request, nullptr, nullptr);
            if (G_EG_Test_GetNumInUse() == before)
                break;
            ++fNextKind;
        }
    }

private:
    BenchGameFolder fFolder;
    unsigned fNextKind = 0;
};

// Frames run before the timing starts. The scene changes over its first few hundred frames (at
// 1,000 a frame costs about a quarter more once it has settled), so that a count is measured
// in its settled state whatever the run's length.
constexpr int kWarmUpFrames = 1000;

void Priv_Frame(int inGameTime, bool inDraw)
{
    G_EG_Process(inGameTime);
    G_EG_BuildDrawList();
    if (inDraw)
        for (U_Sprite_RenderGroup group : {kU_Sprite_RenderGroup_0, kU_Sprite_RenderGroup_1, kU_Sprite_RenderGroup_2})
            U_Sprite_RenderLists_Draw(group);
    U_Sprite_RenderLists_Clear();
}

// One frame of the entities, with (inDraw) or without their draw lists and layers drawn.
void Priv_RunFrames(benchmark::State& inOutState, bool inDraw)
{
    Session session;
    const int count = static_cast<int>(inOutState.range(0));
    int gameTime = 0;
    for (; gameTime < kWarmUpFrames; ++gameTime) {
        session.TopUp(count);
        Priv_Frame(gameTime, inDraw);
    }
    int64_t active = 0;
    double timedMs = 0.0;
    for (auto _ : inOutState) {
        inOutState.PauseTiming();
        session.TopUp(count);
        active += G_EG_Test_GetNumInUse();
        inOutState.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        Priv_Frame(gameTime++, inDraw);
        timedMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    inOutState.counters["active"] =
        benchmark::Counter(static_cast<double>(active) / static_cast<double>(inOutState.iterations()));
    // The share goes in the label: a counter below 1 would print with a milli prefix.
    const double frameMs = timedMs / static_cast<double>(inOutState.iterations());
    char label[64];
    std::snprintf(label, sizeof(label), "frame_share_pct=%.2f", 100.0 * frameMs / kFrameMs);
    inOutState.SetLabel(label);
}

void BM_EntityFrame(benchmark::State& inOutState) { Priv_RunFrames(inOutState, true); }
BENCHMARK(BM_EntityFrame)->Arg(200)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The same without drawing the layers: the entities' own work (processing, collisions, the
// draw lists' requests).
void BM_EntityFrameNoDraw(benchmark::State& inOutState) { Priv_RunFrames(inOutState, false); }
BENCHMARK(BM_EntityFrameNoDraw)->Arg(200)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
