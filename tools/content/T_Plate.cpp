// Sprite plate layout. Alpha plate palette (fixed order, so that the game's 8-bit reading keeps
// them apart): 0 cell background, 1 marker, 2 separator, then the 32 grey alpha levels.
// Colour plate: the key colour everywhere outside the frames and on their clear pixels.
#include "T_Plate.h"

#include "T_Gif.h"
#include "T_Pixels.h"

#include <algorithm>
#include <stdexcept>

namespace {

constexpr uint16_t kPriv_Background = (0 << 10) | (16 << 5) | 16;
constexpr uint16_t kPriv_Marker = 31 << 10;
constexpr uint16_t kPriv_Separator = 31 << 5;
constexpr uint16_t kPriv_Key = (31 << 10) | 31;      // magenta
constexpr int kPriv_PlateWidthLimit = 1024;
constexpr int kPriv_FirstCellColumn = 2;             // column 0: an empty cell; column 1: separator

uint16_t Priv_Grey(int inLevel) { return static_cast<uint16_t>((inLevel << 10) | (inLevel << 5) | inLevel); }

struct Priv_Place {
    int left;   // the frame's first column
    int top;    // the frame's first row
};

} // namespace

T_Plate_Pair T_Plate_Build(const std::vector<T_Image>& inFrames)
{
    if (inFrames.empty())
        throw std::runtime_error("a sprite group needs at least one frame");
    int widest = 0;
    for (const T_Image& frame : inFrames) {
        if (frame.Width() < 1 || frame.Height() < 1 || frame.Width() > kT_Plate_MaxFrameWidth ||
            frame.Height() > kT_Plate_MaxFrameHeight)
            throw std::runtime_error("sprite frame size out of range");
        widest = std::max(widest, frame.Width());
    }
    const int limit = std::max(kPriv_PlateWidthLimit, kPriv_FirstCellColumn + widest + 2);

    // Bands: frames in order, left to right, a new band when the next cell would pass the limit.
    struct Band {
        size_t first, count;
        int top, height;  // height without its marker row: tallest frame + one background row
    };
    std::vector<Band> bands;
    std::vector<Priv_Place> places(inFrames.size());
    int plateWidth = kPriv_FirstCellColumn + 1;
    int column = kPriv_FirstCellColumn;
    int row = 1;
    for (size_t i = 0; i < inFrames.size(); ++i) {
        const int cellWidth = 1 + inFrames[i].Width() + 1; // background column, frame, separator
        if (bands.empty() || column + cellWidth > limit) {
            if (!bands.empty())
                row = bands.back().top + bands.back().height + 1;
            bands.push_back(Band{i, 0, row, 0});
            column = kPriv_FirstCellColumn;
        }
        Band& band = bands.back();
        ++band.count;
        band.height = std::max(band.height, inFrames[i].Height() + 1);
        places[i].left = column + 1;
        column += cellWidth;
        plateWidth = std::max(plateWidth, column);
    }
    for (Band& band : bands)
        for (size_t i = band.first; i < band.first + band.count; ++i)
            places[i].top = band.top + band.height - 1 - inFrames[i].Height();
    const int plateHeight = bands.back().top + bands.back().height + 1;

    std::vector<uint16_t> colorPixels(static_cast<size_t>(plateWidth) * plateHeight, kPriv_Key);
    std::vector<uint16_t> alphaPixels(static_cast<size_t>(plateWidth) * plateHeight, kPriv_Background);
    auto alphaAt = [&](int x, int y) -> uint16_t& { return alphaPixels[static_cast<size_t>(y) * plateWidth + x]; };
    auto colorAt = [&](int x, int y) -> uint16_t& { return colorPixels[static_cast<size_t>(y) * plateWidth + x]; };

    alphaAt(1, 0) = kPriv_Marker;
    for (const Band& band : bands) {
        // Separator columns: column 1 and the column after every cell.
        std::vector<int> separators{1};
        for (size_t i = band.first; i < band.first + band.count; ++i)
            separators.push_back(places[i].left + inFrames[i].Width());
        for (int y = band.top; y < band.top + band.height; ++y)
            for (int x : separators)
                alphaAt(x, y) = kPriv_Separator;
        for (int x = 0; x < plateWidth; ++x)
            alphaAt(x, band.top + band.height) = kPriv_Marker;
    }
    for (size_t i = 0; i < inFrames.size(); ++i) {
        const T_Image& frame = inFrames[i];
        for (int y = 0; y < frame.Height(); ++y)
            for (int x = 0; x < frame.Width(); ++x) {
                const int px = places[i].left + x, py = places[i].top + y;
                const T_Color& c = frame.At(x, y);
                const int level = T_Pixels_AlphaLevel(c.a);
                alphaAt(px, py) = Priv_Grey(level);
                if (level < 31) {
                    uint16_t pixel = T_Pixels_To555(T_Color{c.r, c.g, c.b, 1.0f}, px, py, true);
                    if (pixel == kPriv_Key)
                        pixel = static_cast<uint16_t>(pixel & ~0x0400); // a drawn pixel is never the key
                    colorAt(px, py) = pixel;
                }
            }
    }

    std::vector<uint16_t> alphaPalette{kPriv_Background, kPriv_Marker, kPriv_Separator};
    for (int level = 0; level < 32; ++level)
        alphaPalette.push_back(Priv_Grey(level));
    T_Plate_Pair pair;
    pair.width = plateWidth;
    pair.height = plateHeight;
    pair.alphaGif = T_Gif_Write(T_Gif_FromPixels(plateWidth, plateHeight, alphaPixels, alphaPalette));
    pair.colorGif = T_Gif_Write(T_Gif_FromPixels(plateWidth, plateHeight, colorPixels, {kPriv_Key}));
    return pair;
}
