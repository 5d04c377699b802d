// Stored pixels of the generator's pictures.
#include "T_Pixels.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The game's gamma step on one 5-bit channel c: table[c × 8] >> 3, where
// table[i] = trunc((i / 255)^(100 / gamma) × 255 + 0.5).
int Priv_GameLevel(int inStoredLevel)
{
    const double exponent = 100.0 / kT_Pixels_DefaultGammaPercent;
    const double value = std::pow((inStoredLevel * 8) / 255.0, exponent) * 255.0 + 0.5;
    return static_cast<int>(value) >> 3;
}

// The continuous stored level (0..31) of a channel shown over black: the game's brightening
// undone, stored = shown ^ (gamma / 100).
double Priv_StoredLevel(float inValue, float inAlpha)
{
    const float shown = std::min(1.0f, std::max(0.0f, inValue * inAlpha));
    return std::pow(static_cast<double>(shown), kT_Pixels_DefaultGammaPercent / 100.0) * 31.0;
}

int Priv_Quantise(double inStored, double inThreshold)
{
    return std::min(31, std::max(0, static_cast<int>(std::floor(inStored + inThreshold))));
}

// A rounding threshold per position without a repeating grid (interleaved gradient noise):
// neighbouring pixels get well-spread thresholds, so a dark gradient breaks up evenly.
double Priv_Threshold(int x, int y)
{
    const double v = 52.9829189 * std::fmod(0.06711056 * x + 0.00583715 * y, 1.0);
    return v - std::floor(v);
}

} // namespace

uint16_t T_Pixels_To555(const T_Color& inColor, int x, int y, bool inDither)
{
    const double threshold = inDither ? Priv_Threshold(x, y) : 0.5;
    const int r = Priv_Quantise(Priv_StoredLevel(inColor.r, inColor.a), threshold);
    const int g = Priv_Quantise(Priv_StoredLevel(inColor.g, inColor.a), threshold);
    const int b = Priv_Quantise(Priv_StoredLevel(inColor.b, inColor.a), threshold);
    return static_cast<uint16_t>((r << 10) | (g << 5) | b);
}

void T_Pixels_Row555(const float* inRgb, int inCount, int inY, uint16_t* outRow)
{
    constexpr int kSteps = 4096;
    static const std::array<float, kSteps + 1> table = [] {
        std::array<float, kSteps + 1> t{};
        for (int i = 0; i <= kSteps; ++i)
            t[static_cast<size_t>(i)] = static_cast<float>(Priv_StoredLevel(static_cast<float>(i) / kSteps, 1.0f));
        return t;
    }();
    auto level = [&](float inValue, double inThreshold) {
        const int i = static_cast<int>(std::min(1.0f, std::max(0.0f, inValue)) * kSteps + 0.5f);
        return Priv_Quantise(table[static_cast<size_t>(i)], inThreshold);
    };
    for (int x = 0; x < inCount; ++x) {
        // Priv_Threshold with floors in place of fmod (the positions are never negative).
        double a = 0.06711056 * x + 0.00583715 * inY;
        a -= std::floor(a);
        double threshold = 52.9829189 * a;
        threshold -= std::floor(threshold);
        const float* p = inRgb + 3 * x;
        outRow[x] = static_cast<uint16_t>((level(p[0], threshold) << 10) | (level(p[1], threshold) << 5) |
                                          level(p[2], threshold));
    }
}

std::vector<uint16_t> T_Pixels_ImageTo555(const T_Image& inImage, bool inDither)
{
    const int w = inImage.Width(), h = inImage.Height();
    std::vector<uint16_t> pixels(static_cast<size_t>(w) * h);
    if (!inDither) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                pixels[static_cast<size_t>(y) * w + x] = T_Pixels_To555(inImage.At(x, y), x, y, false);
        return pixels;
    }
    // Error diffusion (Floyd and Steinberg), every other row right to left, so that whole
    // pictures keep their smooth gradients without a pattern.
    std::vector<double> error(static_cast<size_t>(w + 2) * 2 * 3, 0.0);
    auto cell = [&](int inRow, int x, int c) -> double& {
        return error[(static_cast<size_t>(inRow & 1) * (w + 2) + static_cast<size_t>(x + 1)) * 3 + c];
    };
    for (int y = 0; y < h; ++y) {
        for (int x = -1; x <= w; ++x)
            for (int c = 0; c < 3; ++c)
                cell(y + 1, x, c) = 0.0;
        const bool reverse = (y & 1) != 0;
        const int step = reverse ? -1 : 1;
        for (int i = 0; i < w; ++i) {
            const int x = reverse ? w - 1 - i : i;
            const T_Color& color = inImage.At(x, y);
            const float channels[3] = {color.r, color.g, color.b};
            int levels[3];
            for (int c = 0; c < 3; ++c) {
                const double wanted = Priv_StoredLevel(channels[c], color.a) + cell(y, x, c);
                levels[c] = Priv_Quantise(wanted, 0.5);
                const double e = wanted - levels[c];
                cell(y, x + step, c) += e * 7.0 / 16.0;
                cell(y + 1, x - step, c) += e * 3.0 / 16.0;
                cell(y + 1, x, c) += e * 5.0 / 16.0;
                cell(y + 1, x + step, c) += e * 1.0 / 16.0;
            }
            pixels[static_cast<size_t>(y) * w + x] = static_cast<uint16_t>((levels[0] << 10) | (levels[1] << 5) | levels[2]);
        }
    }
    return pixels;
}
int T_Pixels_StoredLevelFor(int inWantedLevel)
{
    static const std::array<int, 32> table = [] {
        std::array<int, 32> best{};
        for (int wanted = 0; wanted < 32; ++wanted) {
            int choice = 0;
            for (int stored = 0; stored < 32; ++stored)
                if (std::abs(Priv_GameLevel(stored) - wanted) < std::abs(Priv_GameLevel(choice) - wanted))
                    choice = stored;
            best[static_cast<size_t>(wanted)] = choice;
        }
        return best;
    }();
    return table[static_cast<size_t>(std::min(31, std::max(0, inWantedLevel)))];
}

int T_Pixels_AlphaLevel(float inCoverage)
{
    // The blitter keeps level / 32 of the destination; 31 and the key colour are not drawn.
    const int wanted = static_cast<int>(std::lround((1.0 - std::min(1.0f, std::max(0.0f, inCoverage))) * 32.0));
    if (wanted >= 31)
        return 31;
    const int stored = T_Pixels_StoredLevelFor(wanted);
    return std::min(30, stored);
}
