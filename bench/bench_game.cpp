// Whole games, headless, on the generated content with twelve tall levels written beside it:
// a game frame of play (processing, draw lists, the terrain copy, the draw of the render
// layers and the present to the page) against the 16.7 ms of a frame at 60 per second, and a
// film replayed as fast as it goes, in frames per second and times real time, with and
// without its level load.
#include "BenchGameFolder.h"
#include "G_Game.h"
#include "G_Input.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>

namespace {
constexpr int kFrames = 1200;  // a level of 20 seconds
constexpr double kFrameMs = 1000.0 / 60.0;

int sFramesProcessed = 0;
// The thread's CPU seconds when the first frame of the game was processed: the level load is
// what came before.
double sFirstFrameCPU = 0;
double ThreadCPUSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
void CountFrame(int)
{
    if (sFramesProcessed++ == 0)
        sFirstFrameCPU = ThreadCPUSeconds();
}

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

// What the games took: CPU seconds in all and after their first frames (the frames alone).
struct Totals {
    int64_t frames = 0;
    double cpu = 0;
    double framesCPU = 0;
};

// Plays one game and adds it to the totals.
void PlayCounted(int32_t inFilmSelector, Totals& inOutTotals);

// Counters in plain numbers (no unit prefixes): milliseconds per frame, the share of a 60 Hz
// frame in percent, and how many times faster than real time the games ran, with their level
// loads and for the frames alone.
void PlayCounted(int32_t inFilmSelector, Totals& inOutTotals)
{
    const double start = ThreadCPUSeconds();
    const int frames = Session::Play(inFilmSelector);
    const double end = ThreadCPUSeconds();
    inOutTotals.frames += frames;
    inOutTotals.cpu += end - start;
    if (frames > 0)
        inOutTotals.framesCPU += end - sFirstFrameCPU;
}

void Report(benchmark::State& inOutState, const Totals& inTotals)
{
    inOutState.SetItemsProcessed(inTotals.frames);
    const double frames = static_cast<double>(inTotals.frames);
    if (frames <= 0 || inTotals.cpu <= 0 || inTotals.framesCPU <= 0)
        return;
    const double played = frames / 60.0;
    inOutState.counters["frames_per_s"] = frames / inTotals.cpu;
    inOutState.counters["ms_per_frame"] = inTotals.framesCPU * 1000.0 / frames;
    inOutState.counters["frame_share_pct"] = inTotals.framesCPU * 1000.0 / frames / kFrameMs * 100.0;
    inOutState.counters["x_realtime_with_load"] = played / inTotals.cpu;
    inOutState.counters["x_realtime_frames"] = played / inTotals.framesCPU;
}

// A live game frame with recording.
void BM_GameFrame_Live(benchmark::State& inOutState)
{
    Session session;
    Totals totals;
    for (auto _ : inOutState)
        PlayCounted(kG_Game_Film_None, totals);
    Report(inOutState, totals);
}
BENCHMARK(BM_GameFrame_Live)->Unit(benchmark::kMillisecond)->UseRealTime();

// The film of the live game replayed: frames per second (a minute of play is 3,600 frames).
void BM_FilmReplay(benchmark::State& inOutState)
{
    Session session;
    Session::Play(kG_Game_Film_None);  // records the last film
    Totals totals;
    for (auto _ : inOutState)
        PlayCounted(kG_Game_Film_Last, totals);
    Report(inOutState, totals);
}
BENCHMARK(BM_FilmReplay)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace

BENCHMARK_MAIN();
