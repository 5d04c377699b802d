// Whole games, headless, on the generated content with twelve tall levels written beside it:
// a game frame of play (processing, draw lists, the terrain copy, the draw of the render
// layers and the present to the page) against the 16.7 ms of a frame at 60 per second, and a
// film replayed as fast as it goes, in frames per second.
#include "BenchGameFolder.h"
#include "G_Game.h"
#include "G_Input.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {
constexpr int kFrames = 1200;  // a level of 20 seconds
constexpr double kFrameMs = 1000.0 / 60.0;

int sFramesProcessed = 0;
void CountFrame(int) { ++sFramesProcessed; }

void Inputs(int inGameFrame, G_Input_PlayerInputs outInputs[kG_Game_NumPlayers])
{
    for (int p = 0; p < kG_Game_NumPlayers; ++p) {
        const int t = inGameFrame + 13 * p;
        outInputs[p] = G_Input_PlayerInputs{(t / 5) % 4 == 0, (t / 7) % 3 == 1, (t / 9) % 4 == 2, (t / 11) % 3 == 0,
                                            t % 3 == 0,       t % 4 == 1,       false};
    }
}

// A temporary application folder with the generated packs and the levels, the kit headless
// on a virtual clock, and the modules started.
class Session {
public:
    Session() : fFolder(kFrames + 200, Kit_AudioDevice::kVirtual)
    {
        G_Input_Test_SetFeed(Inputs);
        G_Game_FrameHooks hooks = {};
        hooks.frameProcessed = CountFrame;
        G_Game_SetFrameHooks(&hooks);
        G_Game_SetSeedOverride(1);
        G_Game_SetFrameCap(kFrames);
    }
    ~Session()
    {
        G_Game_SetFrameHooks(nullptr);
        G_Input_Test_SetFeed(nullptr);
    }

    // Plays one game; the frames it processed.
    static int Play(int32_t inFilmSelector)
    {
        sFramesProcessed = 0;
        G_Game_Settings settings = {G_GameObject_MakeID("lv01"), kG_Game_Type_TwoPlayer, inFilmSelector};
        G_Game_Results results = {};
        G_Game_Play(&settings, &results);
        return sFramesProcessed;
    }

private:
    BenchGameFolder fFolder;
};

void Report(benchmark::State& inOutState, int64_t inFrames)
{
    inOutState.SetItemsProcessed(inFrames);
    inOutState.counters["frames/s"] = benchmark::Counter(static_cast<double>(inFrames), benchmark::Counter::kIsRate);
    const auto perFrame = benchmark::Counter::kIsRate | benchmark::Counter::kInvert;
    inOutState.counters["ms/frame"] = benchmark::Counter(static_cast<double>(inFrames) / 1000.0, perFrame);
    // The share of a 60 Hz frame that one game frame takes.
    inOutState.counters["of16.7ms"] = benchmark::Counter(static_cast<double>(inFrames) * kFrameMs / 1000.0, perFrame);
}

// A live game frame with recording.
void BM_GameFrame_Live(benchmark::State& inOutState)
{
    Session session;
    int64_t frames = 0;
    for (auto _ : inOutState)
        frames += Session::Play(kG_Game_Film_None);
    Report(inOutState, frames);
}
BENCHMARK(BM_GameFrame_Live)->Unit(benchmark::kMillisecond)->UseRealTime();

// The film of the live game replayed: frames per second (a minute of play is 3,600 frames).
void BM_FilmReplay(benchmark::State& inOutState)
{
    Session session;
    Session::Play(kG_Game_Film_None);  // records the last film
    int64_t frames = 0;
    for (auto _ : inOutState)
        frames += Session::Play(kG_Game_Film_Last);
    Report(inOutState, frames);
}
BENCHMARK(BM_FilmReplay)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
