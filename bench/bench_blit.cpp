// Sprite blits side by side: our normal, translucent, shadow and colorised blits of a set of
// frames with alpha maps onto a 640x480 RGB 5-5-5 buffer, SDL's blended blit of the same
// frames as ARGB8888 with per-pixel alpha onto an RGB555 surface, and a plain memcpy of the
// same bytes; colour strips over the same rectangles; the same frames drawn scaled, as shadows
// below flying units are (BM_Scaled, the scale in hundredths). Prints pixels per second, the
// ratios to SDL and to memcpy, and the vector instructions our blits used (CORVANE_BLIT_LEVEL
// lowers them).
#include "U_Mem.h"
#include "U_PixelScale16.h"
#include "U_SpriteBlit.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {
constexpr int kWidth = 640;
constexpr int kHeight = 480;

struct Sprite {
    uint8_t* frame;         // our encoded frame
    SDL_Surface* argb;      // the same picture for SDL
    std::vector<uint16_t> pixels;  // its 5-5-5 pixels, for the memcpy floor
    int width, height, x, y;
};

// A round sprite of w x h: an opaque body shaded by position, a soft rim whose alpha-map
// values fade out toward the edge, and transparent corners.
Sprite MakeSprite(int w, int h, int x, int y, int seed)
{
    Sprite sprite{nullptr, nullptr, {}, w, h, x, y};
    std::vector<uint16_t> alpha(static_cast<size_t>(w) * h);
    sprite.pixels.resize(alpha.size());
    sprite.argb = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_SetSurfaceBlendMode(sprite.argb, SDL_BLENDMODE_BLEND);
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column) {
            const double dx = (column + 0.5) / w * 2 - 1, dy = (row + 0.5) / h * 2 - 1;
            const double r = std::sqrt(dx * dx + dy * dy);
            const uint16_t red = static_cast<uint16_t>((column * 31 / w + seed) & 31);
            const uint16_t green = static_cast<uint16_t>((row * 31 / h + 3 * seed) & 31);
            const uint16_t blue = static_cast<uint16_t>((15 + seed * 7) & 31);
            const uint16_t pixel = static_cast<uint16_t>((red << 10) | (green << 5) | blue);
            // Map value: 0 inside, 1..30 across the rim, not drawn outside (white alpha pixel).
            int kept = r < 0.8 ? 0 : r < 1.0 ? static_cast<int>((r - 0.8) / 0.2 * 30) + 1 : 32;
            kept = kept > 30 && kept < 32 ? 30 : kept;
            const size_t i = static_cast<size_t>(row) * w + column;
            sprite.pixels[i] = pixel;
            alpha[i] = kept == 32 ? 0x7FFF : static_cast<uint16_t>(kept << 10);
            const uint32_t a = kept == 32 ? 0 : static_cast<uint32_t>(255 * (32 - kept) / 32);
            const uint32_t argb = (a << 24) | ((red * 255u / 31) << 16) | ((green * 255u / 31) << 8) | (blue * 255u / 31);
            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(sprite.argb->pixels) + row * sprite.argb->pitch)[column] =
                argb;
        }
    sprite.frame = U_SpriteBlit_EncodePixels(sprite.pixels.data(), w * 2, alpha.data(), w * 2, w, h, 0x7C1F);
    return sprite;
}

struct Scene {
    std::vector<Sprite> sprites;
    int64_t pixelsPerPass = 0;
    std::vector<uint16_t> buffer = std::vector<uint16_t>(kWidth * kHeight, 0x2D6B);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 16, SDL_PIXELFORMAT_RGB555);

    Scene()
    {
        const int sizes[][2] = {{32, 32}, {48, 40}, {64, 64}, {96, 80}, {128, 128}, {40, 56}, {80, 96}, {112, 64}};
        int seed = 0;
        for (int copy = 0; copy < 4; ++copy)
            for (const auto& size : sizes) {
                const int x = (seed * 97) % (kWidth - size[0]), y = (seed * 61) % (kHeight - size[1]);
                sprites.push_back(MakeSprite(size[0], size[1], x, y, seed++));
                pixelsPerPass += int64_t(size[0]) * size[1];
            }
    }
    ~Scene()
    {
        for (Sprite& sprite : sprites) {
            U_Mem_Ptr_Dispose(sprite.frame);
            SDL_FreeSurface(sprite.argb);
        }
        SDL_FreeSurface(surface);
    }
    U_SpriteBlit_Target Target() { return {buffer.data(), kWidth * 2, kWidth, kHeight}; }
};

Scene& TheScene()
{
    static Scene scene;
    return scene;
}

void Finish(benchmark::State& state)
{
    state.counters["pixels"] =
        benchmark::Counter(static_cast<double>(TheScene().pixelsPerPass), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_Ours(benchmark::State& state, U_SpriteBlit_Effect inEffect)
{
    Scene& scene = TheScene();
    const U_SpriteBlit_Target target = scene.Target();
    for (auto _ : state) {
        for (const Sprite& sprite : scene.sprites)
            U_SpriteBlit_Draw(inEffect, sprite.frame, target, sprite.x, sprite.y, 12, 0x03E0, nullptr);
        benchmark::ClobberMemory();
    }
    Finish(state);
}

// Colour strips (as behind text and on the score bar) over the same rectangles as the sprites.
void BM_ColorStrip(benchmark::State& state)
{
    Scene& scene = TheScene();
    const U_SpriteBlit_Target target = scene.Target();
    for (auto _ : state) {
        for (const Sprite& sprite : scene.sprites) {
            const U_Rect rect{sprite.y, sprite.x, sprite.y + sprite.height, sprite.x + sprite.width};
            U_SpriteBlit_DrawColorStrip(target, rect, 0x2108, 20);
        }
        benchmark::ClobberMemory();
    }
    Finish(state);
}

// The frames centred where they lie, scaled, in an effect (pixels: those drawn per pass).
void BM_Scaled(benchmark::State& state, U_SpriteBlit_Effect inEffect)
{
    Scene& scene = TheScene();
    const U_SpriteBlit_Target target = scene.Target();
    const float scale = static_cast<float>(state.range(0)) / 100.0f;
    const U_Rect limit{0, 0, kHeight, kWidth};
    int64_t pixels = 0;
    for (const Sprite& sprite : scene.sprites)
        pixels += int64_t(sprite.width * scale) * int64_t(sprite.height * scale);
    for (auto _ : state) {
        for (const Sprite& sprite : scene.sprites) {
            U_SpriteBlit_FrameView view;
            U_SpriteBlit_Frame_GetView(sprite.frame, view);
            const U_PixelScale16_Source source{view.pixels, view.alphaMap, view.width * 2, view.width,
                                               view.height, true,          view.keyColour};
            U_Rect destination;
            if (U_PixelScale16_GetDestRect(sprite.x + sprite.width / 2, sprite.y + sprite.height / 2, view.width,
                                           view.height, scale, destination))
                U_PixelScale16_Draw(source, target, destination, limit, inEffect, 12, 0x03E0);
        }
        benchmark::ClobberMemory();
    }
    state.counters["pixels"] =
        benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SDL_BlitSurface(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state) {
        for (Sprite& sprite : scene.sprites) {
            SDL_Rect place{sprite.x, sprite.y, sprite.width, sprite.height};
            SDL_BlitSurface(sprite.argb, nullptr, scene.surface, &place);
        }
        benchmark::ClobberMemory();
    }
    Finish(state);
}

void BM_Memcpy(benchmark::State& state)
{
    Scene& scene = TheScene();
    for (auto _ : state) {
        for (const Sprite& sprite : scene.sprites)
            for (int row = 0; row < sprite.height; ++row)
                std::memcpy(&scene.buffer[static_cast<size_t>(sprite.y + row) * kWidth + sprite.x],
                            &sprite.pixels[static_cast<size_t>(row) * sprite.width], static_cast<size_t>(sprite.width) * 2);
        benchmark::ClobberMemory();
    }
    Finish(state);
}

BENCHMARK_CAPTURE(BM_Ours, Normal, kU_SpriteBlit_Effect_Normal);
BENCHMARK_CAPTURE(BM_Ours, Translucent, kU_SpriteBlit_Effect_Translucent);
BENCHMARK_CAPTURE(BM_Ours, Shadow, kU_SpriteBlit_Effect_Shadow);
BENCHMARK_CAPTURE(BM_Ours, Colorised, kU_SpriteBlit_Effect_Colorised);
BENCHMARK(BM_ColorStrip);
BENCHMARK_CAPTURE(BM_Scaled, Shadow, kU_SpriteBlit_Effect_Shadow)->Arg(50)->Arg(75)->Arg(100)->Arg(150);
BENCHMARK_CAPTURE(BM_Scaled, Normal, kU_SpriteBlit_Effect_Normal)->Arg(50)->Arg(150);
BENCHMARK(BM_SDL_BlitSurface);
BENCHMARK(BM_Memcpy);

// Keeps each benchmark's pixel rate, then prints the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& inRuns) override
    {
        ConsoleReporter::ReportRuns(inRuns);
        for (const Run& run : inRuns) {
            const auto found = run.counters.find("pixels");
            // One run's rate, or with repetitions their median.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (found != run.counters.end() && (run.run_type == Run::RT_Iteration || median))
                fRates[run.run_name.str()] = found->second.value;
        }
    }
    void PrintRatios() const
    {
        const auto sdl = fRates.find("BM_SDL_BlitSurface"), floor = fRates.find("BM_Memcpy");
        if (sdl == fRates.end() || floor == fRates.end())
            return;
        static const char* const kLevels[] = {"baseline", "AVX2", "AVX-512"};
        std::printf("\nvector level: %s\n", kLevels[U_SpriteBlit_GetVectorLevel()]);
        std::printf("%-24s %14s %10s %10s\n", "blit", "Mpixels/s", "vs SDL", "vs memcpy");
        for (const auto& [name, rate] : fRates)
            std::printf("%-24s %14.1f %9.2fx %9.2fx\n", name.c_str(), rate / 1e6, rate / sdl->second,
                        rate / floor->second);
    }

private:
    std::map<std::string, double> fRates;
};
}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // CORVANE_BLIT_LEVEL=0 or 1 measures our blits with the baseline's or AVX2's vectors on a
    // machine that has wider ones.
    if (const char* level = std::getenv("CORVANE_BLIT_LEVEL"); level != nullptr && *level != 0)
        U_SpriteBlit_LimitVectorLevel(std::atoi(level));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
