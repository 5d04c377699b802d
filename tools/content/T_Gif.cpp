// GIF writer and palette reduction.
#include "T_Gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace {

// giflib write callback. UserData is the F_Bytes that T_Gif_Write passed to EGifOpen, so each
// block giflib emits is appended to that buffer. Returning inCount reports the whole block as
// written.
int Priv_Output(GifFileType* inGif, const GifByteType* inBytes, int inCount)
{
    F_Bytes* out = static_cast<F_Bytes*>(inGif->UserData);
    out->insert(out->end(), inBytes, inBytes + inCount);
    return inCount;
}

// Colours are 15-bit values with five bits per channel. Shift 10 gives the channel written as red,
// 5 green and 0 blue; for example, 0x7C00 at shift 10 gives 31.
int Priv_Channel(uint16_t inPixel, int inShift) { return (inPixel >> inShift) & 31; }

// One median-cut box: distinct colours from the count map, each with its pixel count.
struct Priv_Box {
    std::vector<std::pair<uint16_t, uint32_t>> colors; // colour and pixel count
};

// The channel (shift 10, 5 or 0) along which the box is widest.
int Priv_WidestShift(const Priv_Box& inBox, int& outRange)
{
    // Starting at -1 lets the first channel win even with a range of 0. The strict comparison
    // keeps the earlier of red, green and blue on a tie.
    int bestShift = 10;
    outRange = -1;
    for (int shift : {10, 5, 0}) {
        int lo = 31, hi = 0;
        for (const auto& entry : inBox.colors) {
            lo = std::min(lo, Priv_Channel(entry.first, shift));
            hi = std::max(hi, Priv_Channel(entry.first, shift));
        }
        if (hi - lo > outRange) {
            outRange = hi - lo;
            bestShift = shift;
        }
    }
    return bestShift;
}

// Pixel-weighted mean per channel, rounded half up. A count of 3 at red 10 and 1 at red 20 gives
// 50/4 = 12.5, so red becomes 13.
uint16_t Priv_Average(const Priv_Box& inBox)
{
    double sum[3] = {0, 0, 0}, weight = 0;
    for (const auto& entry : inBox.colors) {
        sum[0] += Priv_Channel(entry.first, 10) * static_cast<double>(entry.second);
        sum[1] += Priv_Channel(entry.first, 5) * static_cast<double>(entry.second);
        sum[2] += Priv_Channel(entry.first, 0) * static_cast<double>(entry.second);
        weight += entry.second;
    }
    const int r = static_cast<int>(sum[0] / weight + 0.5), g = static_cast<int>(sum[1] / weight + 0.5),
              b = static_cast<int>(sum[2] / weight + 0.5);
    return static_cast<uint16_t>((r << 10) | (g << 5) | b);
}

// Starts with one box holding every counted colour and keeps splitting until there are inMaxColors
// boxes or no box has two colours. The palette is the average of each box, in box order.
std::vector<uint16_t> Priv_MedianCut(const std::map<uint16_t, uint32_t>& inCounts, size_t inMaxColors)
{
    std::vector<Priv_Box> boxes(1);
    for (const auto& entry : inCounts)
        boxes[0].colors.push_back(entry);
    while (boxes.size() < inMaxColors) {
        // Split the box with the widest channel range (ties: the earlier box).
        size_t chosen = boxes.size();
        // chosen equal to boxes.size() means nothing has been found yet. A box with a single
        // colour is never picked, so every split yields two non-empty boxes.
        int chosenRange = 0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            int range = 0;
            Priv_WidestShift(boxes[i], range);
            if (boxes[i].colors.size() > 1 && range > chosenRange) {
                chosen = i;
                chosenRange = range;
            }
        }
        // Every box is down to one colour here, so the palette ends up shorter than inMaxColors.
        if (chosen == boxes.size())
            break;
        int range = 0;
        const int shift = Priv_WidestShift(boxes[chosen], range);
        auto& colors = boxes[chosen].colors;
        // The sort is stable, so colours with equal values in this channel keep the ascending
        // colour order they had in the map, and the cut is repeatable.
        std::stable_sort(colors.begin(), colors.end(), [shift](const auto& a, const auto& b) {
            return Priv_Channel(a.first, shift) < Priv_Channel(b.first, shift);
        });
        uint64_t total = 0;
        for (const auto& entry : colors)
            total += entry.second;
        uint64_t running = 0;
        // The cut is the shortest prefix holding at least half the pixels. The loop stops one
        // short of the end, so the cut stays between 1 and size minus 1. Counts 5,1,1,1 cut after
        // the first colour; counts 1,1,1,5 cut after the third.
        size_t cut = 1;
        for (size_t i = 0; i + 1 < colors.size(); ++i) {
            running += colors[i].second;
            cut = i + 1;
            if (running * 2 >= total)
                break;
        }
        // The lower part stays in its box and the upper part is appended as a new box at the end.
        Priv_Box upper;
        upper.colors.assign(colors.begin() + static_cast<std::ptrdiff_t>(cut), colors.end());
        colors.resize(cut);
        boxes.push_back(upper);
    }
    std::vector<uint16_t> palette;
    for (const Priv_Box& box : boxes)
        palette.push_back(Priv_Average(box));
    return palette;
}

// Squared channel differences, weighted 3 for red, 4 for green and 2 for blue. A difference of one
// in every channel gives 9.
int Priv_Distance(uint16_t a, uint16_t b)
{
    const int dr = Priv_Channel(a, 10) - Priv_Channel(b, 10), dg = Priv_Channel(a, 5) - Priv_Channel(b, 5),
              db = Priv_Channel(a, 0) - Priv_Channel(b, 0);
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

} // namespace

F_Bytes T_Gif_Write(const T_Gif_Picture& inPicture)
{
    if (inPicture.width < 1 || inPicture.height < 1 || inPicture.palette.empty() || inPicture.palette.size() > 256 ||
        inPicture.indices.size() != static_cast<size_t>(inPicture.width) * inPicture.height)
        throw std::runtime_error("GIF picture does not match its palette or size");
    // Finds the smallest bit count, at least one, whose 2^bits entries hold the palette. One or
    // two colours give 2 entries and five give 8, with the unused entries left black.
    int bits = 1;
    while ((1u << bits) < inPicture.palette.size())
        ++bits;
    std::vector<GifColorType> colors(static_cast<size_t>(1) << bits, GifColorType{0, 0, 0});
    for (size_t i = 0; i < inPicture.palette.size(); ++i) {
        const uint16_t p = inPicture.palette[i];
        // 5-bit channels widened so that the top five bits give them back.
        colors[i].Red = static_cast<GifByteType>((Priv_Channel(p, 10) << 3) | (Priv_Channel(p, 10) >> 2));
        colors[i].Green = static_cast<GifByteType>((Priv_Channel(p, 5) << 3) | (Priv_Channel(p, 5) >> 2));
        colors[i].Blue = static_cast<GifByteType>((Priv_Channel(p, 0) << 3) | (Priv_Channel(p, 0) >> 2));
    }
    F_Bytes out;
    int error = 0;
    // giflib writes through Priv_Output into out, which lives until the function returns.
    GifFileType* gif = EGifOpen(&out, Priv_Output, &error);
    if (gif == nullptr)
        throw std::runtime_error("giflib cannot open a writer");
    ColorMapObject* map = GifMakeMapObject(1 << bits, colors.data());
    // The chain short-circuits, so a failed map or descriptor skips the rest and the row loop does
    // not run. The image has no local colour map and is not interlaced.
    bool ok = map != nullptr && EGifPutScreenDesc(gif, inPicture.width, inPicture.height, 8, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, inPicture.width, inPicture.height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(static_cast<size_t>(inPicture.width));
    // Each row is copied into row before EGifPutLine, and the loop stops at the first line that
    // fails.
    for (int y = 0; ok && y < inPicture.height; ++y) {
        std::copy_n(inPicture.indices.begin() + static_cast<std::ptrdiff_t>(y) * inPicture.width, inPicture.width,
                    row.begin());
        ok = EGifPutLine(gif, row.data(), inPicture.width) == GIF_OK;
    }
    // The map is freed and the file closed whether or not writing succeeded, and a failed close
    // also makes the whole write fail.
    if (map != nullptr)
        GifFreeMapObject(map);
    if (EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    if (!ok)
        throw std::runtime_error("giflib cannot write a picture");
    return out;
}

// Fixed colours take the first palette indices, in their given order. The other distinct pixel
// colours follow, exactly if they fit in the remaining room and reduced by median cut otherwise.
T_Gif_Picture T_Gif_FromPixels(int inWidth, int inHeight, const std::vector<uint16_t>& inPixels,
                               const std::vector<uint16_t>& inFixed)
{
    T_Gif_Picture picture;
    picture.width = inWidth;
    picture.height = inHeight;
    picture.palette = inFixed;
    std::map<uint16_t, uint32_t> counts;
    for (uint16_t pixel : inPixels)
        if (std::find(inFixed.begin(), inFixed.end(), pixel) == inFixed.end())
            ++counts[pixel];
    // With one fixed colour, 255 entries remain for the rest.
    const size_t room = 256 - inFixed.size();
    std::vector<uint16_t> shared;
    if (counts.size() <= room)
        for (const auto& entry : counts)
            shared.push_back(entry.first);
    else
        shared = Priv_MedianCut(counts, room);
    // An averaged colour must never turn into one of the fixed ones (a key colour, say).
    for (uint16_t& color : shared)
        while (std::find(inFixed.begin(), inFixed.end(), color) != inFixed.end())
            color = static_cast<uint16_t>((color & ~0x03E0) | ((((color >> 5) + 1) & 31) << 5));
    // The loop above raises green by one step, wrapping 31 to 0, until the colour matches no fixed
    // one. For example, a shared 0x7C1F next to a fixed 0x7C1F becomes 0x7C3F.
    picture.palette.insert(picture.palette.end(), shared.begin(), shared.end());

    // Seeded with the fixed colours so that a pixel equal to one keeps that colour's index; if a
    // fixed colour is listed twice, the later index wins. Nearest matches are cached here too, so
    // each distinct colour is searched only once.
    std::map<uint16_t, uint8_t> lookup;
    for (size_t i = 0; i < inFixed.size(); ++i)
        lookup[inFixed[i]] = static_cast<uint8_t>(i);
    picture.indices.resize(inPixels.size());
    for (size_t i = 0; i < inPixels.size(); ++i) {
        const uint16_t pixel = inPixels[i];
        auto found = lookup.find(pixel);
        if (found == lookup.end()) {
            // Nearest shared colour; fixed colours are never chosen for other pixels.
            size_t best = inFixed.size();
            for (size_t j = inFixed.size(); j < picture.palette.size(); ++j)
                if (Priv_Distance(picture.palette[j], pixel) < Priv_Distance(picture.palette[best], pixel))
                    best = j;
            found = lookup.emplace(pixel, static_cast<uint8_t>(best)).first;
        }
        picture.indices[i] = found->second;
    }
    return picture;
}
