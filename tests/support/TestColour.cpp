// L*a*b* colours for the tests that measure what a player sees.
#include "TestColour.h"

#include <cmath>
#include <vector>

TestLab TestToLab(uint32_t inRgb)
{
    // Undoes the sRGB transfer curve: small values are divided by 12.92 and the rest use the
    // 2.4-power curve, so 0 maps to 0 and 255 maps to 1.
    auto linear = [](uint32_t inByte) {
        const double c = inByte / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double r = linear(inRgb >> 16 & 0xFF), g = linear(inRgb >> 8 & 0xFF), b = linear(inRgb & 0xFF);
    // X and Z are divided by the D65 white point, so white 0xFFFFFF gives x, y and z all close to
    // 1 and L* close to 100 with a* and b* near 0.
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    // Below 0.008856 a straight line takes the place of the cube root, keeping the slope finite
    // for very dark colours.
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

const TestLab& TestLabOfPixel16(uint16_t inPixel)
{
    // Built once, on the first call, with one entry for each of the 32768 five-bit-per-channel
    // colours.
    static const auto kTable = [] {
        std::vector<TestLab> table(32768);
        for (uint32_t p = 0; p < table.size(); ++p) {
            // Widens a 5-bit channel to 8 bits: 31 gives 255, 16 gives 16*255/31 = 131.
            auto channel = [&](int inShift) { return ((p >> inShift) & 31) * 255 / 31; };
            table[p] = TestToLab(channel(10) << 16 | channel(5) << 8 | channel(0));
        }
        return table;
    }();
    // The top bit is masked off, so two pixels that differ only in that bit share one entry.
    return kTable[inPixel & 0x7FFF];
}

double TestLabDistance(const TestLab& inA, const TestLab& inB)
{
    return std::hypot(inA.l - inB.l, inA.a - inB.a, inA.b - inB.b);
}
