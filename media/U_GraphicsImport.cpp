// The picture readers' common part: the importer calls, which hand the bytes to the reader
// of the importer's kind (U_GraphicsImport_TGA.cpp, _GIF.cpp, _BMP.cpp), the checks the
// readers share, and the drawing of a decoded picture into a pixel buffer at its depth.
#include "U_GraphicsImport.h"

#include "U_GraphicsImport_Readers.h"

#include <algorithm>
#include <array>
#include <vector>

// Reports a side under one pixel as a bad header before asking the pixel buffer code about the
// size, so zero or negative sizes never come back as too large; only a size both checks accept
// gives NoErr.
int16_t U_GraphicsImport_CheckSize(int64_t inWidth, int64_t inHeight, int inDepth)
{
    if (inWidth < 1 || inHeight < 1)
        return kU_GraphicsImport_Err_BadHeader;
    if (!U_PixelBuffer_SizeIsValid(inWidth, inHeight, inDepth))
        return kU_GraphicsImport_Err_TooLarge;
    return kU_GraphicsImport_NoErr;
}

// The count is taken in size_t, so a 2000x2000 picture asks for 4,000,000 entries without int
// arithmetic; indexed pictures get that many zero indices, true-colour pictures that many colour
// words.
void U_GraphicsImport_AllocatePixels(U_GraphicsImport_Picture& inOutPicture)
{
    const size_t count = static_cast<size_t>(inOutPicture.width) * static_cast<size_t>(inOutPicture.height);
    if (inOutPicture.indexed)
        inOutPicture.indices.assign(count, 0);
    else
        inOutPicture.colors.resize(count);
}

namespace {
// Drawing a decoded picture into a buffer.
void Priv_PutBigEndian(uint16_t* outPixel, uint16_t inValue)
{
    *outPixel = static_cast<uint16_t>((inValue >> 8) | (inValue << 8));
}

// Without a channel table 16-bit pixels go in as big-endian words; with one, in the machine's
// order with each channel put through it.
int16_t Priv_DrawPicture(const U_GraphicsImport_Picture& inPicture, U_PixelBuffer* inOutBuffer,
                         const uint8_t* inChannel)
{
    // Only the overlap of buffer and picture is drawn, from the top-left corner: a 700x500 picture
    // into a 640x480 buffer fills all 640x480 pixels, while picture rows are still stepped by the
    // picture's full width.
    U_PixelBuffer_Surface* surface = inOutBuffer->GetWinBuffer();
    const int32_t width = std::min(surface->width, inPicture.width);
    const int32_t height = std::min(surface->height, inPicture.height);
    const size_t pictureWidth = size_t(inPicture.width);

    if (surface->depth == 16) {
        // The 256 palette entries are turned into 16-bit words once, so indexed pixels cost one
        // lookup each.
        std::array<uint16_t, 256> colorOf;
        for (size_t i = 0; i < 256; ++i)
            colorOf[i] = U_GraphicsImport_Pixel555(inPicture.palette[i][0], inPicture.palette[i][1], inPicture.palette[i][2]);
        if (inChannel != nullptr) {
            // Splits a word into three 5-bit channels, maps each through the 32-entry table and
            // rebuilds the word at the buffer's shifts; the masks drop the top bit, so with an
            // identity table and the 10/5/0 shifts 0xFFFF comes out as 0x7FFF.
            auto correct = [inChannel](uint16_t inValue) {
                return static_cast<uint16_t>((inChannel[(inValue >> 10) & 31] << kU_Pixel16_RedShift) |
                                             (inChannel[(inValue >> 5) & 31] << kU_Pixel16_GreenShift) |
                                             (inChannel[inValue & 31] << kU_Pixel16_BlueShift));
            };
            // Correcting the 256 palette words here means each indexed pixel needs no further
            // work.
            if (inPicture.indexed) {
                for (uint16_t& color : colorOf)
                    color = correct(color);
                for (int32_t y = 0; y < height; ++y) {
                    uint16_t* row = reinterpret_cast<uint16_t*>(surface->pixels + size_t(y) * size_t(surface->rowBytes));
                    const uint8_t* from = inPicture.indices.data() + size_t(y) * pictureWidth;
                    for (int32_t x = 0; x < width; ++x)
                        row[x] = colorOf[from[x]];
                }
                return kU_GraphicsImport_NoErr;
            }
            // The channels of a true-colour pixel through one table of all 32,768 values when
            // the picture is large enough to repay building it.
            bool identity = true;
            for (int c = 0; c < 32; ++c)
                identity = identity && inChannel[c] == c;
            const bool standardShifts =
                kU_Pixel16_RedShift == 10 && kU_Pixel16_GreenShift == 5 && kU_Pixel16_BlueShift == 0;
            std::vector<uint16_t> table;
            // The full table costs 32,768 corrections, so it is built only for pictures of more
            // than 131,072 pixels that need real correction: 640x480 (307,200) builds it, 256x256
            // (65,536) corrects each pixel directly.
            if (!(identity && standardShifts) && size_t(width) * size_t(height) > 4 * 32768) {
                table.resize(32768);
                for (uint32_t v = 0; v < 32768; ++v)
                    table[v] = correct(static_cast<uint16_t>(v));
            }
            for (int32_t y = 0; y < height; ++y) {
                uint16_t* row = reinterpret_cast<uint16_t*>(surface->pixels + size_t(y) * size_t(surface->rowBytes));
                const uint16_t* from = inPicture.colors.data() + size_t(y) * pictureWidth;
                // When the correction changes nothing, clearing the top bit is the whole job.
                if (identity && standardShifts) {
                    for (int32_t x = 0; x < width; ++x)
                        row[x] = static_cast<uint16_t>(from[x] & 0x7FFF);
                } else if (!table.empty()) {
                    // The mask keeps the index within the 32,768 entries of the table.
                    for (int32_t x = 0; x < width; ++x)
                        row[x] = table[from[x] & 0x7FFF];
                } else {
                    for (int32_t x = 0; x < width; ++x)
                        row[x] = correct(from[x]);
                }
            }
            return kU_GraphicsImport_NoErr;
        }
        // Without a channel table each word is byte-swapped into the buffer, an indexed pixel
        // through its palette word.
        for (int32_t y = 0; y < height; ++y) {
            uint16_t* row = reinterpret_cast<uint16_t*>(surface->pixels + size_t(y) * size_t(surface->rowBytes));
            for (int32_t x = 0; x < width; ++x) {
                const size_t at = size_t(y) * pictureWidth + size_t(x);
                Priv_PutBigEndian(row + x, inPicture.indexed ? colorOf[inPicture.indices[at]] : inPicture.colors[at]);
            }
        }
        return kU_GraphicsImport_NoErr;
    }

    // 8 bits: equal colours share the first index that has them.
    std::array<uint8_t, 256> indexOf;
    // Zero-initialised, so table slots that no colour fills end up black in the colour table.
    std::array<std::array<uint8_t, 3>, 256> table{};
    if (inPicture.indexed) {
        table = inPicture.palette;
        // Each entry points at the first earlier entry of the same colour: if entries 3 and 7 are
        // equal, pixels of index 7 are written as 3, though both entries stay in the colour table.
        for (size_t i = 0; i < 256; ++i) {
            indexOf[i] = static_cast<uint8_t>(i);
            for (size_t j = 0; j < i; ++j)
                if (table[j] == table[i]) {
                    indexOf[i] = static_cast<uint8_t>(j);
                    break;
                }
        }
    }
    // A true-colour picture gets one index per distinct colour, in order of appearance.
    std::vector<int16_t> indexOfColor;
    // Counts distinct colours met so far; it is also the next free index.
    int used = 0;
    // One slot per 15-bit colour, -1 meaning not yet seen.
    if (!inPicture.indexed)
        indexOfColor.assign(0x8000, -1);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = surface->pixels + size_t(y) * size_t(surface->rowBytes);
        for (int32_t x = 0; x < width; ++x) {
            const size_t at = size_t(y) * pictureWidth + size_t(x);
            if (inPicture.indexed) {
                row[x] = indexOf[inPicture.indices[at]];
                continue;
            }
            const uint16_t color = inPicture.colors[at];
            if (indexOfColor[color] < 0) {
                // A 257th distinct colour ends the draw with an error, leaving the rows already
                // written in the buffer and its colour table untouched.
                if (used == 256)
                    return kU_GraphicsImport_Err_TooManyColors;
                indexOfColor[color] = static_cast<int16_t>(used);
                // Each 5-bit channel is shifted up to 8 bits, so 31 becomes 248.
                table[size_t(used)] = {static_cast<uint8_t>(((color >> 10) & 31) << 3),
                                       static_cast<uint8_t>(((color >> 5) & 31) << 3),
                                       static_cast<uint8_t>((color & 31) << 3)};
                ++used;
            }
            row[x] = static_cast<uint8_t>(indexOfColor[color]);
        }
    }
    // All 256 entries are written; times 257 spreads an 8-bit channel over 16 bits, 255 giving
    // 65,535 and 248 giving 63,736.
    for (size_t i = 0; i < 256; ++i)
        surface->colorTable[i] = U_Utils_Color_RGB{static_cast<uint16_t>(table[i][0] * 257),
                                                   static_cast<uint16_t>(table[i][1] * 257),
                                                   static_cast<uint16_t>(table[i][2] * 257)};
    return kU_GraphicsImport_NoErr;
}
}  // namespace

namespace {
// Picks the reader from the importer's type; any other type gives NoImporter without reading the
// bytes.
int16_t Priv_Decode(const U_GraphicsImporter* inImporter, U_GraphicsImport_Picture& outPicture)
{
    if (inImporter->type == kU_Image_Type_TGA)
        return U_GraphicsImport_TGA_Decode(inImporter->data, inImporter->size, outPicture);
    if (inImporter->type == kU_Image_Type_BMP)
        return U_GraphicsImport_BMP_Decode(inImporter->data, inImporter->size, outPicture);
    if (inImporter->type == kU_Image_Type_GIF)
        return U_GraphicsImport_GIF_Decode(inImporter->data, inImporter->size, outPicture);
    return kU_GraphicsImport_Err_NoImporter;
}
}  // namespace

// The importer is reset, with the type kept, before the type is checked, so even a failed open
// leaves no data and no target behind.
int16_t U_GraphicsImport_Open(U_Image_Type inType, U_GraphicsImporter* outImporter)
{
    if (outImporter == nullptr)
        return kU_GraphicsImport_Err_Param;
    *outImporter = U_GraphicsImporter{inType, nullptr, 0, nullptr};
    if (inType != kU_Image_Type_TGA && inType != kU_Image_Type_GIF && inType != kU_Image_Type_BMP)
        return kU_GraphicsImport_Err_NoImporter;
    return kU_GraphicsImport_NoErr;
}

// Empty input with a null pointer is allowed. Only the pointer is stored, so the bytes must stay
// alive until the last describe or draw.
int16_t U_GraphicsImport_SetData(U_GraphicsImporter* inImporter, const uint8_t* inData, size_t inSize)
{
    if (inImporter == nullptr || (inData == nullptr && inSize != 0))
        return kU_GraphicsImport_Err_Param;
    inImporter->data = inData;
    inImporter->size = inSize;
    return kU_GraphicsImport_NoErr;
}

// Missing data is reported as a bad header without calling a reader.
int16_t U_GraphicsImport_GetImageDescription(const U_GraphicsImporter* inImporter,
                                             U_GraphicsImport_Description* outDescription)
{
    if (inImporter == nullptr || outDescription == nullptr)
        return kU_GraphicsImport_Err_Param;
    if (inImporter->data == nullptr)
        return kU_GraphicsImport_Err_BadHeader;
    if (inImporter->type == kU_Image_Type_TGA)
        return U_GraphicsImport_TGA_Describe(inImporter->data, inImporter->size, *outDescription);
    if (inImporter->type == kU_Image_Type_BMP)
        return U_GraphicsImport_BMP_Describe(inImporter->data, inImporter->size, *outDescription);
    if (inImporter->type == kU_Image_Type_GIF)
        return U_GraphicsImport_GIF_Describe(inImporter->data, inImporter->size, *outDescription);
    return kU_GraphicsImport_Err_NoImporter;
}

// Only 8- and 16-bit buffers with a surface are accepted; the buffer is kept by pointer as the
// draw target.
int16_t U_GraphicsImport_SetGWorld(U_GraphicsImporter* inImporter, U_PixelBuffer* inBuffer)
{
    if (inImporter == nullptr || inBuffer == nullptr || inBuffer->GetWinBuffer() == nullptr ||
        (inBuffer->GetDepth() != 8 && inBuffer->GetDepth() != 16))
        return kU_GraphicsImport_Err_Param;
    inImporter->target = inBuffer;
    return kU_GraphicsImport_NoErr;
}

// Each call decodes the bytes again into a picture that is freed on return; no channel table is
// passed, so 16-bit buffers receive big-endian words.
int16_t U_GraphicsImport_Draw(const U_GraphicsImporter* inImporter)
{
    if (inImporter == nullptr || inImporter->target == nullptr)
        return kU_GraphicsImport_Err_Param;
    if (inImporter->data == nullptr)
        return kU_GraphicsImport_Err_BadData;
    U_GraphicsImport_Picture picture;
    const int16_t error = Priv_Decode(inImporter, picture);
    if (error != kU_GraphicsImport_NoErr)
        return error;
    return Priv_DrawPicture(picture, inImporter->target, nullptr);
}

// Every buffer is checked before anything is decoded, so one bad buffer fails the call with none
// drawn.
int16_t U_GraphicsImport_DrawImported(const U_GraphicsImporter* inImporter, U_PixelBuffer* const* inBuffers,
                                      int inNumBuffers, const uint8_t inChannel[32])
{
    if (inImporter == nullptr || inBuffers == nullptr || inChannel == nullptr)
        return kU_GraphicsImport_Err_Param;
    for (int i = 0; i < inNumBuffers; ++i)
        if (inBuffers[i] == nullptr || inBuffers[i]->GetWinBuffer() == nullptr ||
            (inBuffers[i]->GetDepth() != 8 && inBuffers[i]->GetDepth() != 16))
            return kU_GraphicsImport_Err_Param;
    if (inImporter->data == nullptr)
        return kU_GraphicsImport_Err_BadData;
    // A true-colour TGA picture into one 16-bit buffer of its size is decoded straight into
    // the buffer, the correction done on the way: no picture in between.
    if (inImporter->type == kU_Image_Type_TGA && inNumBuffers == 1 && inBuffers[0]->GetDepth() == 16) {
        U_PixelBuffer_Surface* surface = inBuffers[0]->GetWinBuffer();
        U_GraphicsImport_Description description;
        // The direct path needs the header to describe exactly the buffer's size; any other case,
        // including a header that fails to read, falls through to the general decode.
        if (U_GraphicsImport_TGA_Describe(inImporter->data, inImporter->size, description) ==
                kU_GraphicsImport_NoErr &&
            description.width == surface->width && description.height == surface->height) {
            // Unlike Priv_DrawPicture, the table is built whenever the correction is not an
            // identity, whatever the picture's size; an identity passes a null table.
            bool identity = kU_Pixel16_RedShift == 10 && kU_Pixel16_GreenShift == 5 && kU_Pixel16_BlueShift == 0;
            for (int c = 0; c < 32; ++c)
                identity = identity && inChannel[c] == c;
            std::vector<uint16_t> table;
            if (!identity) {
                table.resize(32768);
                for (uint32_t v = 0; v < 32768; ++v)
                    table[v] = static_cast<uint16_t>((inChannel[(v >> 10) & 31] << kU_Pixel16_RedShift) |
                                                     (inChannel[(v >> 5) & 31] << kU_Pixel16_GreenShift) |
                                                     (inChannel[v & 31] << kU_Pixel16_BlueShift));
            }
            // rowBytes is halved to give the row stride in 16-bit pixels.
            return U_GraphicsImport_TGA_DecodeInto(inImporter->data, inImporter->size, surface->width,
                                                   surface->height, reinterpret_cast<uint16_t*>(surface->pixels),
                                                   static_cast<size_t>(surface->rowBytes) / 2,
                                                   table.empty() ? nullptr : table.data());
        }
    }
    U_GraphicsImport_Picture picture;
    int16_t error = Priv_Decode(inImporter, picture);
    // One decode serves all buffers, drawn in order; the first failure stops the loop, leaving
    // earlier buffers drawn and later ones untouched.
    for (int i = 0; i < inNumBuffers && error == kU_GraphicsImport_NoErr; ++i)
        error = Priv_DrawPicture(picture, inBuffers[i], inChannel);
    return error;
}

// Clears the type, data, size and target; the bytes and the target buffer themselves are left
// alone.
int16_t U_GraphicsImport_Close(U_GraphicsImporter* inImporter)
{
    if (inImporter == nullptr)
        return kU_GraphicsImport_Err_Param;
    *inImporter = U_GraphicsImporter{0, nullptr, 0, nullptr};
    return kU_GraphicsImport_NoErr;
}
