// Fuzzes text formats: the tagged text read into a text element (a bad value ends one input
// with its data report), then that element laid out with the input as its string, under
// every anchor, at scale 1 and scaled.
#include "G_Text.h"
#include "Kit_Clock.h"
#include "Kit_System.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace {
struct Fuzz_FatalReport {};

// A headless kit whose message boxes throw, so that a data report ends one input only.
void Fuzz_SetUp()
{
    static bool sDone = false;
    if (sDone)
        return;
    sDone = true;
    Kit_SetHeadless(true);
    Kit_Clock_UseVirtual(0, 0);
    static const Kit_MessageBoxSink sSink = {
        [](const std::string&, const std::string&) { throw Fuzz_FatalReport(); },
        [](const std::string&, const std::string&) { return false; },
    };
    Kit_SetMessageBoxSink(&sSink);
}

// A font whose glyphs are as wide as their code modulo 17 and as high as modulo 13.
U_Utils_IntDimensions FuzzGlyphSize(const void*, unsigned char inChar, float inScale)
{
    return {static_cast<int32_t>(static_cast<float>(inChar % 17) * inScale),
            static_cast<int32_t>(static_cast<float>(inChar % 13) * inScale)};
}

void Sink(void* inOutCount, unsigned char, int32_t, int32_t, U_Utils_IntDimensions) { ++*static_cast<int*>(inOutCount); }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* inData, size_t inSize)
{
    Fuzz_SetUp();
    const std::string text(reinterpret_cast<const char*>(inData), inSize);
    G_Text_Settings settings = kG_Text_DefaultSettings;
    try {
        G_Text_ParseFormat(text.c_str(), "Fuzz", &settings);
    } catch (const Fuzz_FatalReport&) {
        return 0;
    }
    std::memcpy(settings.text, text.data(), std::min(text.size(), sizeof(settings.text)));
    const G_Text_Font font = {FuzzGlyphSize, nullptr, '0', 640.0f, 416.0f};
    const G_GameObject_ID anchors[] = {settings.format, kG_Text_Format_Left, kG_Text_Format_Centre, kG_Text_Format_Right,
                                       kG_Text_Format_CentreBuffer, kG_Text_Format_CentreGame};
    for (G_GameObject_ID anchor : anchors)
        for (float scale : {1.0f, 3.5f}) {
            settings.format = anchor;
            settings.scale = scale;
            int glyphs = 0;
            U_Rect rect;
            G_Text_Layout(&settings, &font, Sink, &glyphs, &rect);
        }
    return 0;
}
