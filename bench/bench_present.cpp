// Presenting the page side by side: the kit's present (the page converted where it changed
// into a texture of the renderer's own format) of the whole page and of the score-bar
// rectangle, and SDL converting an RGB 5-5-5 texture of the whole page itself, in a window of
// the same size on the same renderer. Prints the time of one present and its share of a
// 16.7 ms frame. Run it with a display (xvfb-run -a) or SDL_VIDEODRIVER=dummy.
#include "Kit_System.h"
#include "Kit_Video.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {
constexpr double kFrameMs = 1000.0 / 60.0;
// The score bar sits at the right of the page, 224 pixels wide and the page's height.
constexpr Kit_Video_Rect kScoreBar{416, 0, 640, 480};

// Writes a new picture into the page (a moving ramp, so that no present repeats the last).
void Paint(uint16_t* inPage, int inRowBytes, const Kit_Video_Rect& inRect, int inFrame)
{
    for (int y = inRect.top; y < inRect.bottom; ++y) {
        uint16_t* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(inPage) + y * inRowBytes);
        for (int x = inRect.left; x < inRect.right; ++x)
            row[x] = static_cast<uint16_t>((x + y + inFrame) & 0x7FFF);
    }
}

void BM_Kit_Present(benchmark::State& state, Kit_Video_Rect inRect)
{
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        int rowBytes = 0;
        Paint(Kit_Video_LockVideoPage(rowBytes, inRect), rowBytes, inRect, ++frame);
        state.ResumeTiming();
        Kit_Video_UpdateAndPageFlip();
    }
}

// The whole page as an RGB 5-5-5 streaming texture that SDL converts on every present.
void BM_SDL_RGB555Texture(benchmark::State& state)
{
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kKit_PageWidth, kKit_PageHeight, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture = renderer != nullptr ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB555,
                                                                   SDL_TEXTUREACCESS_STREAMING, kKit_PageWidth,
                                                                   kKit_PageHeight)
                                               : nullptr;
    if (texture == nullptr) {
        state.SkipWithError("no SDL renderer");
        return;
    }
    std::vector<uint16_t> page(kKit_PageWidth * kKit_PageHeight);
    const Kit_Video_Rect whole{0, 0, kKit_PageWidth, kKit_PageHeight};
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Paint(page.data(), kKit_PageWidth * 2, whole, ++frame);
        state.ResumeTiming();
        SDL_UpdateTexture(texture, nullptr, page.data(), kKit_PageWidth * 2);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_Rect dest{0, 0, kKit_PageWidth, kKit_PageHeight};
        SDL_RenderCopy(renderer, texture, nullptr, &dest);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}

BENCHMARK_CAPTURE(BM_Kit_Present, whole_page, Kit_Video_Rect{0, 0, kKit_PageWidth, kKit_PageHeight})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Kit_Present, score_bar, kScoreBar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SDL_RGB555Texture)->Unit(benchmark::kMillisecond);

class FrameShareReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& inRuns) override
    {
        ConsoleReporter::ReportRuns(inRuns);
        for (const Run& run : inRuns)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                fMs[run.benchmark_name()] = run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-36s %12s %14s\n", "present", "ms", "share of frame");
        for (const auto& [name, ms] : fMs)
            std::printf("%-36s %12.3f %13.1f%%\n", name.c_str(), ms, 100.0 * ms / kFrameMs);
    }

private:
    std::map<std::string, double> fMs;
};
}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!Kit_Init() || !Kit_Video_CreateWindow("Corvane") || !Kit_Video_SetDisplayToSize(640, 480, false)) {
        std::fprintf(stderr, "no window: %s\n", SDL_GetError());
        return 1;
    }
    FrameShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Kit_Video_DestroyWindow();
    Kit_ShutDown();
    return 0;
}
