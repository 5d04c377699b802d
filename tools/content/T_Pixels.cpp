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

constexpr int kPriv_Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

int Priv_Channel(float inValue, float inAlpha, int x, int y, bool inDither)
{
    const float shown = std::min(1.0f, std::max(0.0f, inValue * inAlpha));
    // Undo the game's brightening: stored = shown ^ (gamma / 100), on the 0..31 scale.
    const double stored = std::pow(static_cast<double>(shown), kT_Pixels_DefaultGammaPercent / 100.0) * 31.0;
    const double threshold = inDither ? (kPriv_Bayer[y & 3][x & 3] + 0.5) / 16.0 : 0.5;
    return std::min(31, std::max(0, static_cast<int>(std::floor(stored + threshold))));
}

} // namespace

uint16_t T_Pixels_To555(const T_Color& inColor, int x, int y, bool inDither)
{
    const int r = Priv_Channel(inColor.r, inColor.a, x, y, inDither);
    const int g = Priv_Channel(inColor.g, inColor.a, x, y, inDither);
    const int b = Priv_Channel(inColor.b, inColor.a, x, y, inDither);
    return static_cast<uint16_t>((r << 10) | (g << 5) | b);
}

std::vector<uint16_t> T_Pixels_ImageTo555(const T_Image& inImage, bool inDither)
{
    std::vector<uint16_t> pixels(static_cast<size_t>(inImage.Width()) * inImage.Height());
    for (int y = 0; y < inImage.Height(); ++y)
        for (int x = 0; x < inImage.Width(); ++x)
            pixels[static_cast<size_t>(y) * inImage.Width() + x] = T_Pixels_To555(inImage.At(x, y), x, y, inDither);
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
