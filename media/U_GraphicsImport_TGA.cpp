// The TGA reader of U_GraphicsImport.h.
#include "U_GraphicsImport_Readers.h"

#include "F_Bytes.h"

#include <algorithm>

namespace {
// TGA: 18-byte header (little-endian), image ID, colour map, pixels. True-colour pictures
// only (type 2 plain, type 10 run-length), 15/16/24/32 bits, either origin.
//    0  1  ID length          1  1  colour map type (0 or 1)   2  1  image type
//    3  2  first map entry    5  2  map length                 7  1  map entry bits
//    8  2  x origin          10  2  y origin                  12  2  width
//   14  2  height            16  1  bits per pixel            17  1  descriptor
constexpr size_t kPriv_TGA_HeaderSize = 18;
// Offsets of the header fields used here.
constexpr size_t kPriv_TGA_IDLength = 0;
constexpr size_t kPriv_TGA_ColorMapType = 1;
constexpr size_t kPriv_TGA_ImageType = 2;
constexpr size_t kPriv_TGA_MapLength = 5;
constexpr size_t kPriv_TGA_MapEntryBits = 7;
constexpr size_t kPriv_TGA_Width = 12;
constexpr size_t kPriv_TGA_Height = 14;
constexpr size_t kPriv_TGA_Bits = 16;
constexpr size_t kPriv_TGA_Descriptor = 17;
constexpr uint8_t kPriv_TGA_TypeTrueColor = 2;
constexpr uint8_t kPriv_TGA_TypeTrueColorRLE = 10;
// Descriptor bits. With neither bit set, the first pixel in the file is the bottom-left one.
constexpr uint8_t kPriv_TGA_RightToLeft = 0x10;
constexpr uint8_t kPriv_TGA_TopToBottom = 0x20;

struct Priv_TGAHeader {
    int32_t width;
    int32_t height;
    int32_t bits;
    bool rle;
    bool topToBottom;
    bool rightToLeft;
    // Where the pixels begin: after the header, the image ID and any colour map.
    size_t pixelOffset;
};

int16_t Priv_TGA_ReadHeader(const uint8_t* inData, size_t inSize, Priv_TGAHeader& outHeader)
{
    if (inSize < kPriv_TGA_HeaderSize)
        return kU_GraphicsImport_Err_BadHeader;
    const uint8_t type = inData[kPriv_TGA_ImageType];
    const uint8_t mapType = inData[kPriv_TGA_ColorMapType];
    const int bits = inData[kPriv_TGA_Bits];
    if ((type != kPriv_TGA_TypeTrueColor && type != kPriv_TGA_TypeTrueColorRLE) || mapType > 1 ||
        (bits != 15 && bits != 16 && bits != 24 && bits != 32))
        return kU_GraphicsImport_Err_BadHeader;
    // The colour map is skipped, not used. For example, 256 entries of 24 bits take 256 * 3 = 768
    // bytes.
    const size_t mapBytes =
        mapType == 1 ? size_t(F_Bytes_GetLE16(inData + kPriv_TGA_MapLength)) * ((inData[kPriv_TGA_MapEntryBits] + 7u) / 8u)
                     : 0;
    outHeader.width = F_Bytes_GetLE16(inData + kPriv_TGA_Width);
    outHeader.height = F_Bytes_GetLE16(inData + kPriv_TGA_Height);
    outHeader.bits = bits;
    outHeader.rle = type == kPriv_TGA_TypeTrueColorRLE;
    outHeader.topToBottom = (inData[kPriv_TGA_Descriptor] & kPriv_TGA_TopToBottom) != 0;
    outHeader.rightToLeft = (inData[kPriv_TGA_Descriptor] & kPriv_TGA_RightToLeft) != 0;
    // A 16-bit product plus small terms cannot overflow here; the result must still lie within the
    // data.
    outHeader.pixelOffset = kPriv_TGA_HeaderSize + inData[kPriv_TGA_IDLength] + mapBytes;
    if (outHeader.pixelOffset > inSize)
        return kU_GraphicsImport_Err_BadHeader;
    // TGA pictures are always sized against a 16-bit surface.
    return U_GraphicsImport_CheckSize(outHeader.width, outHeader.height, 16);
}

// Two-byte pixels are little-endian with the top bit dropped. Three- and four-byte pixels are
// blue, green, red, with any fourth byte ignored, each reduced to five bits.
uint16_t Priv_TGA_Pixel(const uint8_t* inBytes, int inBytesPerPixel)
{
    if (inBytesPerPixel == 2)
        return static_cast<uint16_t>(F_Bytes_GetLE16(inBytes) & 0x7FFF);
    return U_GraphicsImport_Pixel555(inBytes[2], inBytes[1], inBytes[0]);
}
}  // namespace

int16_t U_GraphicsImport_TGA_Describe(const uint8_t* inData, size_t inSize, U_GraphicsImport_Description& outDescription)
{
    Priv_TGAHeader header;
    const int16_t error = Priv_TGA_ReadHeader(inData, inSize, header);
    if (error == kU_GraphicsImport_NoErr)
        outDescription = {header.width, header.height, header.bits, 16};
    return error;
}

namespace {
// Decodes the pixels into rows inRowPixels apart, each through the table when there is one.
int16_t Priv_TGA_DecodeTo(const Priv_TGAHeader& inHeader, const uint8_t* inData, size_t inSize, uint16_t* outBase,
                          size_t inRowPixels, const uint16_t* inTable)
{
    // 15 bits round up to 2 bytes, and 32 bits give 4.
    const int bytesPerPixel = (inHeader.bits + 7) / 8;
    const size_t total = size_t(inHeader.width) * size_t(inHeader.height);
    const uint8_t* p = inData + inHeader.pixelOffset;
    const uint8_t* end = inData + inSize;
    const size_t width = size_t(inHeader.width);
    // Pixels are masked to 15 bits before lookup, so the index stays within the 32,768 table
    // entries.
    auto map = [inTable](uint16_t inPixel) { return inTable != nullptr ? inTable[inPixel & 0x7FFF] : inPixel; };

    // Pixels arrive in file order; place each one by the picture's origin.
    size_t n = 0;
    size_t fileRow = 0, fileColumn = 0;
    // Places the next pixel in file order, flipping rows for bottom-up pictures and columns for
    // right-to-left ones. For example, at height 4 bottom-up, file row 0 lands in row 3.
    auto put = [&](uint16_t inPixel) {
        const size_t row = inHeader.topToBottom ? fileRow : size_t(inHeader.height) - 1 - fileRow;
        const size_t column = inHeader.rightToLeft ? width - 1 - fileColumn : fileColumn;
        outBase[row * inRowPixels + column] = map(inPixel);
        ++n;
        if (++fileColumn == width) {
            fileColumn = 0;
            ++fileRow;
        }
    };
    if (!inHeader.rle) {
        // Fast path that copies whole rows of 16-bit left-to-right pixels without going through
        // put.
        if (bytesPerPixel == 2 && !inHeader.rightToLeft) {
            // Whole rows of 16-bit pixels.
            for (size_t r = 0; r < size_t(inHeader.height); ++r) {
                const size_t row = inHeader.topToBottom ? r : size_t(inHeader.height) - 1 - r;
                uint16_t* to = outBase + row * inRowPixels;
                if (inTable != nullptr) {
                    for (size_t x = 0; x < width; ++x, p += 2)
                        to[x] = inTable[F_Bytes_GetLE16(p) & 0x7FFF];
                } else {
                    for (size_t x = 0; x < width; ++x, p += 2)
                        to[x] = static_cast<uint16_t>(F_Bytes_GetLE16(p) & 0x7FFF);
                }
            }
            return kU_GraphicsImport_NoErr;
        }
        // Plain data was already checked by Priv_TGA_DataSuffices, so this loop reads without
        // bounds tests.
        for (size_t i = 0; i < total; ++i, p += bytesPerPixel)
            put(Priv_TGA_Pixel(p, bytesPerPixel));
        return kU_GraphicsImport_NoErr;
    }
    // Each packet byte with the high bit set repeats one pixel (low 7 bits + 1) times; otherwise
    // that many literal pixels follow. For example, 0x83 repeats the next pixel 4 times.
    while (n < total) {
        if (p >= end)
            return kU_GraphicsImport_Err_BadData;
        const uint8_t packet = *p++;
        // The count is clipped to the pixels still missing, so a run reaching past the picture's
        // end writes nothing beyond it.
        const size_t count = std::min<size_t>((packet & 0x7F) + 1u, total - n);
        if (packet & 0x80) {
            if (end - p < bytesPerPixel)
                return kU_GraphicsImport_Err_BadData;
            const uint16_t pixel = Priv_TGA_Pixel(p, bytesPerPixel);
            p += bytesPerPixel;
            for (size_t i = 0; i < count; ++i)
                put(pixel);
        } else {
            // Division avoids overflow when testing that the literal pixels are all present.
            if (size_t(end - p) / size_t(bytesPerPixel) < count)
                return kU_GraphicsImport_Err_BadData;
            for (size_t i = 0; i < count; ++i, p += bytesPerPixel)
                put(Priv_TGA_Pixel(p, bytesPerPixel));
        }
    }
    return kU_GraphicsImport_NoErr;
}

// Fails before anything is allocated or written when the data cannot hold the pixels: a plain
// picture needs all of them, a run-length one at least one packet (1 + pixel bytes) per 128.
bool Priv_TGA_DataSuffices(const Priv_TGAHeader& inHeader, size_t inSize)
{
    // Each packet covers at most 128 pixels, so 1000 pixels at 3 bytes need at least 8 packets of
    // 4 bytes, or 32 bytes.
    const size_t bytesPerPixel = size_t(inHeader.bits + 7) / 8;
    const size_t total = size_t(inHeader.width) * size_t(inHeader.height);
    // This cannot underflow, because the header check kept pixelOffset within the data size.
    const size_t available = inSize - inHeader.pixelOffset;
    if (!inHeader.rle)
        return available / bytesPerPixel >= total;
    return available / (bytesPerPixel + 1) >= (total + 127) / 128;
}
}  // namespace

int16_t U_GraphicsImport_TGA_Decode(const uint8_t* inData, size_t inSize, U_GraphicsImport_Picture& outPicture)
{
    Priv_TGAHeader header;
    const int16_t error = Priv_TGA_ReadHeader(inData, inSize, header);
    if (error != kU_GraphicsImport_NoErr)
        return error;
    // The size is set before the data check, so a BadData failure leaves the width and height set
    // but no pixels.
    outPicture.width = header.width;
    outPicture.height = header.height;
    outPicture.indexed = false;
    if (!Priv_TGA_DataSuffices(header, inSize))
        return kU_GraphicsImport_Err_BadData;
    U_GraphicsImport_AllocatePixels(outPicture);
    return Priv_TGA_DecodeTo(header, inData, inSize, outPicture.colors.data(), size_t(header.width), nullptr);
}

int16_t U_GraphicsImport_TGA_DecodeInto(const uint8_t* inData, size_t inSize, int32_t inWidth, int32_t inHeight,
                                        uint16_t* outBase, size_t inRowPixels, const uint16_t* inTable)
{
    Priv_TGAHeader header;
    const int16_t error = Priv_TGA_ReadHeader(inData, inSize, header);
    if (error != kU_GraphicsImport_NoErr)
        return error;
    // The picture must match the caller's size exactly, and rows must be at least one picture
    // width apart.
    if (header.width != inWidth || header.height != inHeight || inRowPixels < size_t(inWidth) || outBase == nullptr)
        return kU_GraphicsImport_Err_Param;
    if (!Priv_TGA_DataSuffices(header, inSize))
        return kU_GraphicsImport_Err_BadData;
    // Writes straight into the caller's rows, putting each pixel through inTable when one is
    // given.
    return Priv_TGA_DecodeTo(header, inData, inSize, outBase, inRowPixels, inTable);
}
