// Text layout beside its floor: a 40-character line measured, and laid out into queued sprite
// requests, against summing the same glyph widths from a table and against queuing the same
// number of ready-made requests. Prints the lines per second.
#include "G_Text.h"
#include "U_Manager.h"
#include "U_Mem.h"
#include "U_Sprite.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {
constexpr const char* kLine = "Player 1: 001234500   Shields 100%  x2 ";

// A font whose unscaled glyph sizes come from a table, as the real one's do.
U_Utils_IntDimensions gSizes[256];
U_Utils_IntDimensions TableGlyphSize(const void*, unsigned char inChar, float) { return gSizes[inChar]; }
const G_Text_Font kFont = {TableGlyphSize, nullptr, '0', 640.0f, 416.0f, gSizes};

G_Text_Settings Line()
{
    G_Text_Settings s = kG_Text_DefaultSettings;
    std::strcpy(s.text, kLine);
    s.x = 208;
    s.y = 100;
    s.format = kG_Text_Format_Centre;
    s.drawNow = false;
    return s;
}

// Queues one glyph request, as the text system's glyph pass does.
void QueueGlyph(void* inOutRequest, unsigned char inChar, int32_t inLeft, int32_t inTop, U_Utils_IntDimensions inSize)
{
    auto* request = static_cast<U_Sprite_Settings*>(inOutRequest);
    request->frame = G_Text_GetFrameForChar(inChar);
    request->x = inLeft + inSize.width / 2;
    request->y = inTop + inSize.height / 2;
    U_Sprite_Draw(request);
}

U_Sprite_Settings GlyphRequest()
{
    U_Sprite_Settings request = kU_Sprite_DefaultSettings;
    request.spriteID = G_GameObject_MakeID("font");
    request.renderLayer = 8;
    return request;
}

void SetUp()
{
    static bool sDone = false;
    if (sDone)
        return;
    sDone = true;
    for (int c = 0; c < 256; ++c)
        gSizes[c] = {4 + c % 5, 9};
    U_Manager_Init();
    U_Mem_Init();
    U_Sprite_Init(kU_Display_Buffer_Front, kU_Display_Buffer_Background);
}

// Lines per second; a screen of 20 lines costs 20 x 60 / (lines per second) of a 60 Hz frame.
void Report(benchmark::State& inState) { inState.SetItemsProcessed(inState.iterations()); }

void BM_Floor_SumWidths(benchmark::State& inState)
{
    SetUp();
    const G_Text_Settings line = Line();
    for (auto _ : inState) {
        int32_t width = 0;
        for (const char* p = line.text; *p != 0; ++p)
            width += line.spaceBetweenChars + gSizes[static_cast<unsigned char>(*p)].width;
        benchmark::DoNotOptimize(width);
    }
    Report(inState);
}

void BM_Text_Measure(benchmark::State& inState)
{
    SetUp();
    const G_Text_Settings line = Line();
    for (auto _ : inState) {
        U_Rect rect;
        G_Text_Layout(&line, &kFont, nullptr, nullptr, &rect);
        benchmark::DoNotOptimize(rect);
    }
    Report(inState);
}

void BM_Floor_QueueRequests(benchmark::State& inState)
{
    SetUp();
    U_Sprite_Settings request = GlyphRequest();
    const size_t glyphs = std::strlen(kLine);
    for (auto _ : inState) {
        for (size_t i = 0; i < glyphs; ++i) {
            request.x = static_cast<int32_t>(i);
            U_Sprite_Draw(&request);
        }
        U_Sprite_RenderLists_Clear();
    }
    Report(inState);
}

void BM_Text_LayOutAndQueue(benchmark::State& inState)
{
    SetUp();
    const G_Text_Settings line = Line();
    U_Sprite_Settings request = GlyphRequest();
    for (auto _ : inState) {
        U_Rect rect;
        G_Text_Layout(&line, &kFont, QueueGlyph, &request, &rect);
        U_Sprite_RenderLists_Clear();
    }
    Report(inState);
}
}  // namespace

BENCHMARK(BM_Floor_SumWidths);
BENCHMARK(BM_Text_Measure);
BENCHMARK(BM_Floor_QueueRequests);
BENCHMARK(BM_Text_LayOutAndQueue);
BENCHMARK_MAIN();
