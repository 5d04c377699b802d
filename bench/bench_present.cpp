// Presenting the page through the real video driver: the kit's present of the whole page and
// of the score-bar rectangle, in a window at the page's size and in larger ones (scaled with
// black bars, as full screen shows it), beside SDL's renderer doing the same through a
// streaming texture, a plain loop converting the page to 32 bits and a memcpy of the page.
// With DISPLAY set it presents through that X server (run it under Xvfb: Xvfb :N -screen 0
// 1920x1080x24 & DISPLAY=:N bench_present); without, through SDL's dummy driver, and says so.
// CPU times are the whole process's (a renderer's own threads count); the summary gives each
// as a share of a 60 Hz frame and the ratios between them, min/median/max over repetitions
// (--benchmark_repetitions=N).
#include "Kit_System.h"
#include "Kit_Video.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr Kit_Video_Rect kWholePage{0, 0, kKit_PageWidth, kKit_PageHeight};
// The score bar sits at the right of the page, 224 pixels wide and the page's height.
constexpr Kit_Video_Rect kScoreBar{416, 0, 640, 480};

struct WindowSize {
    int w, h;
};
constexpr WindowSize kPageSize{kKit_PageWidth, kKit_PageHeight};
constexpr WindowSize kTwice{2 * kKit_PageWidth, 2 * kKit_PageHeight};
// A wide screen: the page 2.25 times, bars at both sides.
constexpr WindowSize kWide{1920, 1080};

// Writes a picture into the page (a ramp).
void Paint(uint16_t* inPage, int inRowBytes, const Kit_Video_Rect& inRect, int inFrame)
{
    for (int y = inRect.top; y < inRect.bottom; ++y) {
        uint16_t* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(inPage) + y * inRowBytes);
        for (int x = inRect.left; x < inRect.right; ++x)
            row[x] = static_cast<uint16_t>((x + y + inFrame) & 0x7FFF);
    }
}

void BM_Kit_Present(benchmark::State& state, WindowSize inSize, Kit_Video_Rect inRect)
{
    if (!Kit_Video_SetWindowSize(inSize.w, inSize.h)) {
        state.SkipWithError("the window did not take the size");
        return;
    }
    int rowBytes = 0;
    Paint(Kit_Video_LockVideoPage(rowBytes), rowBytes, kWholePage, 0);
    Kit_Video_PresentAgain();
    // A present costs the same whatever the pixels are: each one declares the rectangle
    // written and changes a pixel of it, without a timed-out painting of the rest.
    int frame = 0;
    for (auto _ : state) {
        uint16_t* page = Kit_Video_LockVideoPage(rowBytes, inRect);
        page[inRect.top * (rowBytes / 2) + inRect.left] = static_cast<uint16_t>(++frame & 0x7FFF);
        Kit_Video_UpdateAndPageFlip();
    }
}

// A frame of play: the whole page written anew (a copy from a picture that changes every
// frame, as the display copies the front buffer in) and presented.
void BM_Kit_PresentCopiedPage(benchmark::State& state)
{
    if (!Kit_Video_SetWindowSize(kPageSize.w, kPageSize.h)) {
        state.SkipWithError("the window did not take the size");
        return;
    }
    std::vector<uint16_t> pictures[2];
    for (int i = 0; i < 2; ++i) {
        pictures[i].resize(size_t(kKit_PageWidth) * kKit_PageHeight);
        Paint(pictures[i].data(), kKit_PageWidth * 2, kWholePage, i * 7);
    }
    int frame = 0;
    for (auto _ : state) {
        int rowBytes = 0;
        uint16_t* page = Kit_Video_LockVideoPage(rowBytes, kWholePage);
        std::memcpy(page, pictures[++frame & 1].data(), pictures[0].size() * 2);
        Kit_Video_UpdateAndPageFlip();
    }
}

// SDL's renderer (the one it picks first, as the kit used before) presenting the whole page
// through a streaming texture of 32 bits, converted into the locked texture, scaled into a
// window of the given size.
void BM_Renderer_Present(benchmark::State& state, WindowSize inSize)
{
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, inSize.w, inSize.h, SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    SDL_Texture* texture = renderer != nullptr ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                                   SDL_TEXTUREACCESS_STREAMING, kKit_PageWidth,
                                                                   kKit_PageHeight)
                                               : nullptr;
    if (texture == nullptr) {
        state.SkipWithError("no SDL renderer");
        if (renderer != nullptr)
            SDL_DestroyRenderer(renderer);
        if (window != nullptr)
            SDL_DestroyWindow(window);
        return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0)
        state.SetLabel(info.name);
    std::vector<uint16_t> page(kKit_PageWidth * kKit_PageHeight);
    Paint(page.data(), kKit_PageWidth * 2, kWholePage, 0);
    int frame = 0;
    for (auto _ : state) {
        page[0] = static_cast<uint16_t>(++frame & 0x7FFF);
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
            for (int y = 0; y < kKit_PageHeight; ++y) {
                const uint16_t* from = page.data() + y * kKit_PageWidth;
                uint32_t* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * pitch);
                for (int x = 0; x < kKit_PageWidth; ++x) {
                    const uint32_t p = from[x];
                    to[x] = 0xFF000000u | ((p & 0x7C00) << 9) | ((p & 0x03E0) << 6) | ((p & 0x001F) << 3);
                }
            }
            SDL_UnlockTexture(texture);
        }
        int outW = inSize.w, outH = inSize.h;
        SDL_GetRendererOutputSize(renderer, &outW, &outH);
        const Kit_Video_Rect view = Kit_Video_PageView(outW, outH);
        const SDL_Rect dest{view.left, view.top, view.right - view.left, view.bottom - view.top};
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, &dest);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
}

// The floor of any present: the page converted to 32 bits by a plain loop, and copied.
void BM_ConvertPageLoop(benchmark::State& state)
{
    std::vector<uint16_t> page(kKit_PageWidth * kKit_PageHeight);
    std::vector<uint32_t> converted(page.size());
    Paint(page.data(), kKit_PageWidth * 2, kWholePage, 1);
    for (auto _ : state) {
        for (size_t i = 0; i < page.size(); ++i) {
            const uint32_t p = page[i];
            converted[i] = ((p & 0x7C00) << 9) | ((p & 0x03E0) << 6) | ((p & 0x001F) << 3);
        }
        benchmark::DoNotOptimize(converted.data());
        benchmark::ClobberMemory();
    }
}

void BM_MemcpyPage(benchmark::State& state)
{
    std::vector<uint16_t> page(kKit_PageWidth * kKit_PageHeight), copy(page.size());
    Paint(page.data(), kKit_PageWidth * 2, kWholePage, 1);
    for (auto _ : state) {
        std::memcpy(copy.data(), page.data(), page.size() * 2);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}

// The kit's presents first: the renderer's threads, once started, stay for the process.
BENCHMARK(BM_ConvertPageLoop)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_MemcpyPage)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_Kit_Present, page_whole, kPageSize, kWholePage)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_Kit_Present, page_score_bar, kPageSize, kScoreBar)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_Kit_Present, page_one_pixel, kPageSize, (Kit_Video_Rect{0, 0, 1, 1}))
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_Kit_PresentCopiedPage)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_Kit_Present, twice_whole, kTwice, kWholePage)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_Kit_Present, twice_score_bar, kTwice, kScoreBar)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_Kit_Present, wide_whole, kWide, kWholePage)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_Renderer_Present, page, kPageSize)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_Renderer_Present, twice, kTwice)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_Renderer_Present, wide, kWide)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Collects each benchmark's CPU time per repetition and prints, after the usual table, every
// one as a share of a frame and the ratios the present is judged by, min/median/max.
class ShareReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& inRuns) override
    {
        ConsoleReporter::ReportRuns(inRuns);
        for (const Run& run : inRuns)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred) {
                std::string name = run.run_name.function_name;
                if (!run.run_name.args.empty())
                    name += "/" + run.run_name.args;
                fCpuMs[name].push_back(run.GetAdjustedCPUTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit));
                if (std::find(fOrder.begin(), fOrder.end(), name) == fOrder.end())
                    fOrder.push_back(name);
            }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nCPU per call, min/median/max over %zu repetition(s), as a share of a 60 Hz frame:\n",
                    fCpuMs.empty() ? size_t(0) : fCpuMs.begin()->second.size());
        for (const std::string& name : fOrder) {
            const Spread ms = SpreadOf(fCpuMs[name]);
            std::printf("  %-44s frame_share_pct=%.2f/%.2f/%.2f\n", name.c_str(), 100.0 * ms.min / kFrameMs,
                        100.0 * ms.median / kFrameMs, 100.0 * ms.max / kFrameMs);
        }
        std::printf("\nRatios of CPU per call, same repetition, min/median/max:\n");
        const std::string convert = "BM_ConvertPageLoop";
        Ratio("BM_Kit_Present/page_whole", convert, "goal <= 4");
        Ratio("BM_Kit_Present/page_score_bar", "BM_Kit_Present/page_whole", "goal <= 0.5");
        Ratio("BM_MemcpyPage", convert, "");
        Ratio("BM_Kit_Present/twice_whole", convert, "");
        Ratio("BM_Kit_Present/twice_score_bar", "BM_Kit_Present/twice_whole", "");
        Ratio("BM_Kit_Present/wide_whole", convert, "");
        Ratio("BM_Kit_Present/page_whole", "BM_Renderer_Present/page", "below 1: the kit's present is cheaper");
        Ratio("BM_Kit_Present/twice_whole", "BM_Renderer_Present/twice", "below 1: the kit's present is cheaper");
        Ratio("BM_Kit_Present/wide_whole", "BM_Renderer_Present/wide", "below 1: the kit's present is cheaper");
    }

private:
    struct Spread {
        double min, median, max;
    };
    static Spread SpreadOf(std::vector<double> inValues)
    {
        if (inValues.empty())
            return {0, 0, 0};
        std::sort(inValues.begin(), inValues.end());
        return {inValues.front(), inValues[inValues.size() / 2], inValues.back()};
    }
    void Ratio(const std::string& inOf, const std::string& inTo, const char* inNote)
    {
        const auto of = fCpuMs.find(inOf), to = fCpuMs.find(inTo);
        if (of == fCpuMs.end() || to == fCpuMs.end())
            return;
        std::vector<double> ratios;
        for (size_t i = 0; i < std::min(of->second.size(), to->second.size()); ++i)
            if (to->second[i] > 0)
                ratios.push_back(of->second[i] / to->second[i]);
        const Spread r = SpreadOf(ratios);
        std::printf("  %s / %s = %.2f/%.2f/%.2f %s\n", inOf.c_str(), inTo.c_str(), r.min, r.median, r.max, inNote);
    }

    std::map<std::string, std::vector<double>> fCpuMs;
    std::vector<std::string> fOrder;
};
}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == 0) {
        std::printf("DISPLAY is not set: presenting through SDL's dummy video driver, not a real X server.\n");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    if (!Kit_Init() || !Kit_Video_CreateWindow("Corvane") || !Kit_Video_SetDisplayToSize(640, 480, false)) {
        std::fprintf(stderr, "no window: %s\n", SDL_GetError());
        return 1;
    }
    std::printf("Presenting through SDL's \"%s\" video driver%s%s.\n", SDL_GetCurrentVideoDriver(),
                display != nullptr && *display != 0 ? " on DISPLAY=" : "", display != nullptr ? display : "");
    ShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    Kit_Video_DestroyWindow();
    Kit_ShutDown();
    return 0;
}
