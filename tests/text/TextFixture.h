// The world the text tests draw in: permanent data, the 54 text formats, a headless display
// with the sprite engine, and a small font built from plates in memory.
#pragma once
#include "G_GameObject_ID.h"
#include "TestEngine.h"
#include "U_Utils.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr G_GameObject_ID kTestFontID = G_GameObject_MakeID("tfnt");
constexpr uint16_t kTestGlyphColour = 0x7FFF;

// The size of a character's glyph in the test font (frames drawn from small bitmaps: H, i, 4,
// 2, !, A, B, 1, 0 and frame 90 as letters, the others as boxes).
U_Utils_IntDimensions TestGlyphSize(unsigned char inChar);

class TextWorld : public TestEngineFixture {
protected:
    void SetUp() override { Start({}, {}); }
    void TearDown() override { Stop(); }

    // Starts everything the text system stands on and the text system itself. Formats not
    // given are "#Loc_X_INT <0>"; numbers not given are those of a 640x480 screen.
    void Start(const std::map<int, float>& inNumbers, const std::map<int, std::string>& inFormats);
    void Stop();

    uint16_t FrontPixel(int32_t inX, int32_t inY) const;
    // The front buffer's pixels inside the rectangle, row by row.
    std::vector<uint16_t> FrontPixels(const U_Rect& inRect) const;
    void PaintFront(uint16_t inPixel);

    bool fStarted = false;
};
