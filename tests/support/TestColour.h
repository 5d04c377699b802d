// Colours as the eye compares them: CIE L*a*b* (D65), where a distance comes close to the
// difference a person sees.
#pragma once
#include <cstdint>

struct TestLab {
    double l, a, b;
};

// From 8-bit sRGB packed as 0xRRGGBB.
TestLab TestToLab(uint32_t inRgb);
// From a 16-bit 5-5-5 pixel, each channel widened to 8 bits (a table: cheap per pixel).
const TestLab& TestLabOfPixel16(uint16_t inPixel);
// The distance between two colours (CIE76).
double TestLabDistance(const TestLab& inA, const TestLab& inB);
