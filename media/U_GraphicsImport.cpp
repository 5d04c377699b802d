// Picture readers: TGA and BMP read here, GIF through giflib; each picture is decoded whole
// (palette indices or 5-5-5 colours) and then drawn into a pixel buffer at its depth.
#include "U_GraphicsImport.h"

#include "U_Bytes.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

namespace {
// A decoded picture: palette indices with their colours, or 5-5-5 colours.
struct Priv_Picture {
    int32_t width = 0;
    int32_t height = 0;
    bool indexed = false;
    std::array<std::array<uint8_t, 3>, 256> palette{};  // red, green, blue; unused entries black
    std::vector<uint8_t> indices;
    std::vector<uint16_t> colors;
};

uint16_t Priv_Pixel555(uint32_t inRed8, uint32_t inGreen8, uint32_t inBlue8)
{
    return static_cast<uint16_t>(((inRed8 >> 3) << 10) | ((inGreen8 >> 3) << 5) | (inBlue8 >> 3));
}

int16_t Priv_CheckSize(int64_t inWidth, int64_t inHeight, int inDepth)
{
    if (inWidth < 1 || inHeight < 1)
        return kU_GraphicsImport_Err_BadHeader;
    if (!U_PixelBuffer_SizeIsValid(inWidth, inHeight, inDepth))
        return kU_GraphicsImport_Err_TooLarge;
    return kU_GraphicsImport_NoErr;
}

void Priv_AllocatePixels(Priv_Picture& inOutPicture)
{
    const size_t count = static_cast<size_t>(inOutPicture.width) * static_cast<size_t>(inOutPicture.height);
    if (inOutPicture.indexed)
        inOutPicture.indices.assign(count, 0);
    else
        inOutPicture.colors.assign(count, 0);
}

// ---------------------------------------------------------------------------------------
// TGA: 18-byte header (little-endian), image ID, colour map, pixels. True-colour pictures
// only (type 2 plain, type 10 run-length), 15/16/24/32 bits, either origin.
//    0  1  ID length          1  1  colour map type (0 or 1)   2  1  image type
//    3  2  first map entry    5  2  map length                 7  1  map entry bits
//    8  2  x origin          10  2  y origin                  12  2  width
//   14  2  height            16  1  bits per pixel            17  1  descriptor
constexpr size_t kPriv_TGA_HeaderSize = 18;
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
constexpr uint8_t kPriv_TGA_RightToLeft = 0x10;
constexpr uint8_t kPriv_TGA_TopToBottom = 0x20;

struct Priv_TGAHeader {
    int32_t width;
    int32_t height;
    int32_t bits;
    bool rle;
    bool topToBottom;
    bool rightToLeft;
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
    const size_t mapBytes =
        mapType == 1 ? size_t(U_Bytes_GetLE16(inData + kPriv_TGA_MapLength)) * ((inData[kPriv_TGA_MapEntryBits] + 7u) / 8u)
                     : 0;
    outHeader.width = U_Bytes_GetLE16(inData + kPriv_TGA_Width);
    outHeader.height = U_Bytes_GetLE16(inData + kPriv_TGA_Height);
    outHeader.bits = bits;
    outHeader.rle = type == kPriv_TGA_TypeTrueColorRLE;
    outHeader.topToBottom = (inData[kPriv_TGA_Descriptor] & kPriv_TGA_TopToBottom) != 0;
    outHeader.rightToLeft = (inData[kPriv_TGA_Descriptor] & kPriv_TGA_RightToLeft) != 0;
    outHeader.pixelOffset = kPriv_TGA_HeaderSize + inData[kPriv_TGA_IDLength] + mapBytes;
    if (outHeader.pixelOffset > inSize)
        return kU_GraphicsImport_Err_BadHeader;
    return Priv_CheckSize(outHeader.width, outHeader.height, 16);
}

uint16_t Priv_TGA_Pixel(const uint8_t* inBytes, int inBytesPerPixel)
{
    if (inBytesPerPixel == 2)
        return static_cast<uint16_t>(U_Bytes_GetLE16(inBytes) & 0x7FFF);
    return Priv_Pixel555(inBytes[2], inBytes[1], inBytes[0]);
}

int16_t Priv_TGA_Decode(const uint8_t* inData, size_t inSize, Priv_Picture& outPicture)
{
    Priv_TGAHeader header;
    const int16_t error = Priv_TGA_ReadHeader(inData, inSize, header);
    if (error != kU_GraphicsImport_NoErr)
        return error;
    outPicture.width = header.width;
    outPicture.height = header.height;
    outPicture.indexed = false;
    const int bytesPerPixel = (header.bits + 7) / 8;
    const size_t total = size_t(header.width) * size_t(header.height);
    const uint8_t* p = inData + header.pixelOffset;
    const uint8_t* end = inData + inSize;
    // Fail before allocating when the data cannot hold the pixels: a plain picture needs all
    // of them, a run-length one at least one packet (1 + pixel bytes) per 128 pixels.
    const size_t available = static_cast<size_t>(end - p);
    if (!header.rle && available / size_t(bytesPerPixel) < total)
        return kU_GraphicsImport_Err_BadData;
    if (header.rle && available / size_t(bytesPerPixel + 1) < (total + 127) / 128)
        return kU_GraphicsImport_Err_BadData;
    Priv_AllocatePixels(outPicture);

    // Pixels arrive in file order; place each one by the picture's origin.
    size_t n = 0;
    auto put = [&](uint16_t inPixel) {
        const size_t fileRow = n / size_t(header.width);
        const size_t fileColumn = n % size_t(header.width);
        const size_t row = header.topToBottom ? fileRow : size_t(header.height) - 1 - fileRow;
        const size_t column = header.rightToLeft ? size_t(header.width) - 1 - fileColumn : fileColumn;
        outPicture.colors[row * size_t(header.width) + column] = inPixel;
        ++n;
    };
    if (!header.rle) {
        for (size_t i = 0; i < total; ++i, p += bytesPerPixel)
            put(Priv_TGA_Pixel(p, bytesPerPixel));
        return kU_GraphicsImport_NoErr;
    }
    while (n < total) {
        if (p >= end)
            return kU_GraphicsImport_Err_BadData;
        const uint8_t packet = *p++;
        const size_t count = std::min<size_t>((packet & 0x7F) + 1u, total - n);
        if (packet & 0x80) {
            if (end - p < bytesPerPixel)
                return kU_GraphicsImport_Err_BadData;
            const uint16_t pixel = Priv_TGA_Pixel(p, bytesPerPixel);
            p += bytesPerPixel;
            for (size_t i = 0; i < count; ++i)
                put(pixel);
        } else {
            if (size_t(end - p) / size_t(bytesPerPixel) < count)
                return kU_GraphicsImport_Err_BadData;
            for (size_t i = 0; i < count; ++i, p += bytesPerPixel)
                put(Priv_TGA_Pixel(p, bytesPerPixel));
        }
    }
    return kU_GraphicsImport_NoErr;
}

// ---------------------------------------------------------------------------------------
// BMP: 14-byte file header, then an information header of 12 bytes (core) or 40 bytes and
// more, the palette and the pixel rows (each padded to 4 bytes, bottom row first unless
// the height is negative). Uncompressed and bit-field pictures only.
//   file header:  0  2  "BM"   2  4  file size   6  4  reserved   10  4  offset of the pixels
//   core header: 14  4  size (12)  18  2  width  20  2  height  22  2  planes  24  2  bits
//   info header: 14  4  size (>= 40)  18  4  width  22  4  height  26  2  planes  28  2  bits
//                30  4  compression  34  4  image size  38  8  resolution  46  4  colours used
//                50  4  important colours  54  12  red, green, blue masks (bit fields)
constexpr size_t kPriv_BMP_FileHeaderSize = 14;
constexpr size_t kPriv_BMP_PixelOffset = 10;
constexpr size_t kPriv_BMP_InfoSize = 14;
constexpr size_t kPriv_BMP_CoreWidth = 18;
constexpr size_t kPriv_BMP_CoreHeight = 20;
constexpr size_t kPriv_BMP_CoreBits = 24;
constexpr size_t kPriv_BMP_Width = 18;
constexpr size_t kPriv_BMP_Height = 22;
constexpr size_t kPriv_BMP_Bits = 28;
constexpr size_t kPriv_BMP_Compression = 30;
constexpr size_t kPriv_BMP_ColorsUsed = 46;
constexpr size_t kPriv_BMP_Masks = 54;
constexpr uint32_t kPriv_BMP_CoreHeaderSize = 12;
constexpr uint32_t kPriv_BMP_InfoHeaderSize = 40;
constexpr uint32_t kPriv_BMP_LargestHeaderSize = 124;
constexpr uint32_t kPriv_BMP_RGB = 0;
constexpr uint32_t kPriv_BMP_BitFields = 3;

struct Priv_BMPHeader {
    int32_t width;
    int32_t height;
    int32_t bits;
    bool topToBottom;
    bool bitFields;
    uint32_t masks[3];
    int32_t paletteCount;
    size_t paletteOffset;
    size_t paletteEntrySize;
    size_t pixelOffset;
    size_t rowBytes;
};

int16_t Priv_BMP_ReadHeader(const uint8_t* inData, size_t inSize, Priv_BMPHeader& outHeader)
{
    if (inSize < kPriv_BMP_FileHeaderSize + 4 || inData[0] != 'B' || inData[1] != 'M')
        return kU_GraphicsImport_Err_BadHeader;
    const uint32_t infoSize = U_Bytes_GetLE32(inData + kPriv_BMP_InfoSize);
    uint32_t compression = kPriv_BMP_RGB;
    uint32_t colorsUsed = 0;
    int64_t width, height;
    if (infoSize == kPriv_BMP_CoreHeaderSize) {
        if (inSize < kPriv_BMP_FileHeaderSize + kPriv_BMP_CoreHeaderSize)
            return kU_GraphicsImport_Err_BadHeader;
        width = U_Bytes_GetLE16(inData + kPriv_BMP_CoreWidth);
        height = U_Bytes_GetLE16(inData + kPriv_BMP_CoreHeight);
        outHeader.bits = U_Bytes_GetLE16(inData + kPriv_BMP_CoreBits);
        outHeader.paletteEntrySize = 3;
    } else if (infoSize >= kPriv_BMP_InfoHeaderSize && infoSize <= kPriv_BMP_LargestHeaderSize) {
        if (inSize < kPriv_BMP_FileHeaderSize + kPriv_BMP_InfoHeaderSize)
            return kU_GraphicsImport_Err_BadHeader;
        width = static_cast<int32_t>(U_Bytes_GetLE32(inData + kPriv_BMP_Width));
        height = static_cast<int32_t>(U_Bytes_GetLE32(inData + kPriv_BMP_Height));
        outHeader.bits = U_Bytes_GetLE16(inData + kPriv_BMP_Bits);
        compression = U_Bytes_GetLE32(inData + kPriv_BMP_Compression);
        colorsUsed = U_Bytes_GetLE32(inData + kPriv_BMP_ColorsUsed);
        outHeader.paletteEntrySize = 4;
    } else {
        return kU_GraphicsImport_Err_BadHeader;
    }
    const int bits = outHeader.bits;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return kU_GraphicsImport_Err_BadHeader;
    outHeader.bitFields = compression == kPriv_BMP_BitFields;
    if (compression != kPriv_BMP_RGB && !(outHeader.bitFields && (bits == 16 || bits == 32)))
        return kU_GraphicsImport_Err_BadHeader;
    outHeader.topToBottom = height < 0;
    outHeader.width = static_cast<int32_t>(std::clamp<int64_t>(width, 0, INT32_MAX));
    outHeader.height = static_cast<int32_t>(std::min<int64_t>(height < 0 ? -height : height, INT32_MAX));

    size_t afterHeader = kPriv_BMP_FileHeaderSize + infoSize;
    if (outHeader.bitFields) {
        // The masks follow a 40-byte header and lie inside the larger ones, at the same place.
        if (inSize < kPriv_BMP_Masks + 12)
            return kU_GraphicsImport_Err_BadHeader;
        for (int i = 0; i < 3; ++i)
            outHeader.masks[i] = U_Bytes_GetLE32(inData + kPriv_BMP_Masks + 4 * i);
        if (infoSize == kPriv_BMP_InfoHeaderSize)
            afterHeader += 12;
    } else if (bits == 16) {
        outHeader.masks[0] = 0x7C00;
        outHeader.masks[1] = 0x03E0;
        outHeader.masks[2] = 0x001F;
    } else {
        outHeader.masks[0] = 0x00FF0000;
        outHeader.masks[1] = 0x0000FF00;
        outHeader.masks[2] = 0x000000FF;
    }
    outHeader.paletteCount = 0;
    if (bits <= 8) {
        const uint32_t most = 1u << bits;
        if (colorsUsed > most)
            return kU_GraphicsImport_Err_BadHeader;
        outHeader.paletteCount = static_cast<int32_t>(colorsUsed == 0 ? most : colorsUsed);
    }
    outHeader.paletteOffset = afterHeader;
    if (afterHeader > inSize || (inSize - afterHeader) / outHeader.paletteEntrySize < size_t(outHeader.paletteCount))
        return kU_GraphicsImport_Err_BadHeader;
    outHeader.pixelOffset = U_Bytes_GetLE32(inData + kPriv_BMP_PixelOffset);
    if (outHeader.pixelOffset > inSize)
        return kU_GraphicsImport_Err_BadHeader;
    outHeader.rowBytes = (size_t(outHeader.width) * size_t(bits) + 31) / 32 * 4;
    return Priv_CheckSize(outHeader.width, outHeader.height, bits <= 8 ? 8 : 16);
}

// One channel of a bit-field pixel as a 5-bit value.
uint16_t Priv_BMP_Channel(uint32_t inPixel, uint32_t inMask)
{
    if (inMask == 0)
        return 0;
    const int shift = std::countr_zero(inMask);
    const uint32_t field = inMask >> shift;
    const int width = std::bit_width(field);
    const uint64_t value = (inPixel & inMask) >> shift;
    if (width >= 5)
        return static_cast<uint16_t>(value >> (width - 5));
    const uint64_t most = (uint64_t(1) << width) - 1;
    return static_cast<uint16_t>((value * 31 + most / 2) / most);
}

int16_t Priv_BMP_Decode(const uint8_t* inData, size_t inSize, Priv_Picture& outPicture)
{
    Priv_BMPHeader header;
    const int16_t error = Priv_BMP_ReadHeader(inData, inSize, header);
    if (error != kU_GraphicsImport_NoErr)
        return error;
    if ((inSize - header.pixelOffset) / header.rowBytes < size_t(header.height))
        return kU_GraphicsImport_Err_BadData;
    outPicture.width = header.width;
    outPicture.height = header.height;
    outPicture.indexed = header.bits <= 8;
    for (int32_t i = 0; i < header.paletteCount; ++i) {
        const uint8_t* entry = inData + header.paletteOffset + size_t(i) * header.paletteEntrySize;
        outPicture.palette[size_t(i)] = {entry[2], entry[1], entry[0]};
    }
    Priv_AllocatePixels(outPicture);
    const int bits = header.bits;
    for (int32_t y = 0; y < header.height; ++y) {
        const uint8_t* row = inData + header.pixelOffset + size_t(y) * header.rowBytes;
        const size_t destinationRow = size_t(header.topToBottom ? y : header.height - 1 - y);
        const size_t base = destinationRow * size_t(header.width);
        for (int32_t x = 0; x < header.width; ++x) {
            if (bits <= 8) {
                const size_t bit = size_t(x) * size_t(bits);
                const int shift = 8 - bits - static_cast<int>(bit % 8);
                outPicture.indices[base + size_t(x)] =
                    static_cast<uint8_t>((row[bit / 8] >> shift) & ((1u << bits) - 1));
            } else if (bits == 24) {
                const uint8_t* p = row + size_t(x) * 3;
                outPicture.colors[base + size_t(x)] = Priv_Pixel555(p[2], p[1], p[0]);
            } else {
                const uint32_t pixel = bits == 16 ? U_Bytes_GetLE16(row + size_t(x) * 2) : U_Bytes_GetLE32(row + size_t(x) * 4);
                outPicture.colors[base + size_t(x)] =
                    static_cast<uint16_t>((Priv_BMP_Channel(pixel, header.masks[0]) << 10) |
                                          (Priv_BMP_Channel(pixel, header.masks[1]) << 5) |
                                          Priv_BMP_Channel(pixel, header.masks[2]));
            }
        }
    }
    return kU_GraphicsImport_NoErr;
}

// ---------------------------------------------------------------------------------------
// GIF through giflib: the logical screen gives the size; its background colour fills what
// the first image does not cover.
struct Priv_GIFSource {
    const uint8_t* data;
    size_t size;
    size_t position;
};

int Priv_GIF_Read(GifFileType* inGif, GifByteType* outBytes, int inLength)
{
    auto* source = static_cast<Priv_GIFSource*>(inGif->UserData);
    if (inLength <= 0)
        return 0;
    const size_t count = std::min(size_t(inLength), source->size - source->position);
    std::memcpy(outBytes, source->data + source->position, count);
    source->position += count;
    return static_cast<int>(count);
}

// An open giflib decoder, closed when it goes.
class Priv_GIFFile {
public:
    Priv_GIFFile(const uint8_t* inData, size_t inSize) : fSource{inData, inSize, 0}
    {
        int error = 0;
        fGif = DGifOpen(&fSource, Priv_GIF_Read, &error);
    }
    ~Priv_GIFFile()
    {
        if (fGif != nullptr) {
            int error = 0;
            DGifCloseFile(fGif, &error);
        }
    }
    Priv_GIFFile(const Priv_GIFFile&) = delete;
    Priv_GIFFile& operator=(const Priv_GIFFile&) = delete;
    GifFileType* Get() const { return fGif; }

private:
    Priv_GIFSource fSource;
    GifFileType* fGif = nullptr;
};

int16_t Priv_GIF_ReadHeader(GifFileType* inGif, int32_t& outWidth, int32_t& outHeight)
{
    if (inGif == nullptr)
        return kU_GraphicsImport_Err_BadHeader;
    outWidth = inGif->SWidth;
    outHeight = inGif->SHeight;
    return Priv_CheckSize(outWidth, outHeight, 8);
}

int16_t Priv_GIF_Decode(const uint8_t* inData, size_t inSize, Priv_Picture& outPicture)
{
    Priv_GIFFile file(inData, inSize);
    GifFileType* gif = file.Get();
    const int16_t error = Priv_GIF_ReadHeader(gif, outPicture.width, outPicture.height);
    if (error != kU_GraphicsImport_NoErr)
        return error;
    outPicture.indexed = true;

    // Skip extensions up to the first image.
    for (;;) {
        GifRecordType record;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR)
            return kU_GraphicsImport_Err_BadData;
        if (record == IMAGE_DESC_RECORD_TYPE)
            break;
        if (record != EXTENSION_RECORD_TYPE)
            return kU_GraphicsImport_Err_BadData;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
            return kU_GraphicsImport_Err_BadData;
        while (block != nullptr)
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                return kU_GraphicsImport_Err_BadData;
    }
    if (DGifGetImageDesc(gif) == GIF_ERROR)
        return kU_GraphicsImport_Err_BadData;
    const GifImageDesc& image = gif->Image;
    const ColorMapObject* map = image.ColorMap != nullptr ? image.ColorMap : gif->SColorMap;
    if (map == nullptr || image.Width < 1 || image.Height < 1 ||
        int64_t(image.Width) * image.Height > kU_PixelBuffer_MaxPixels)
        return kU_GraphicsImport_Err_BadData;
    const int colors = std::clamp(map->ColorCount, 0, 256);
    for (int i = 0; i < colors; ++i)
        outPicture.palette[size_t(i)] = {map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue};

    Priv_AllocatePixels(outPicture);
    const uint8_t background = gif->SColorMap != nullptr ? static_cast<uint8_t>(gif->SBackGroundColor) : 0;
    std::fill(outPicture.indices.begin(), outPicture.indices.end(), background);

    // Rows in file order; an interlaced image sends every 8th row from 0, every 8th from 4,
    // every 4th from 2, then every 2nd from 1.
    static const int kPassStart[4] = {0, 4, 2, 1};
    static const int kPassStep[4] = {8, 8, 4, 2};
    const int passes = image.Interlace ? 4 : 1;
    std::vector<GifPixelType> line(size_t(image.Width));
    for (int pass = 0; pass < passes; ++pass) {
        const int start = image.Interlace ? kPassStart[pass] : 0;
        const int step = image.Interlace ? kPassStep[pass] : 1;
        for (int y = start; y < image.Height; y += step) {
            if (DGifGetLine(gif, line.data(), image.Width) == GIF_ERROR)
                return kU_GraphicsImport_Err_BadData;
            const int64_t row = int64_t(image.Top) + y;
            if (row < 0 || row >= outPicture.height)
                continue;
            for (int x = 0; x < image.Width; ++x) {
                const int64_t column = int64_t(image.Left) + x;
                if (column < outPicture.width)
                    outPicture.indices[size_t(row) * size_t(outPicture.width) + size_t(column)] = line[size_t(x)];
            }
        }
    }
    return kU_GraphicsImport_NoErr;
}

// ---------------------------------------------------------------------------------------
// Drawing a decoded picture into a buffer.
void Priv_PutBigEndian(uint16_t* outPixel, uint16_t inValue)
{
    *outPixel = static_cast<uint16_t>((inValue >> 8) | (inValue << 8));
}

int16_t Priv_DrawPicture(const Priv_Picture& inPicture, U_PixelBuffer* inOutBuffer)
{
    U_PixelBuffer_Surface* surface = inOutBuffer->GetWinBuffer();
    const int32_t width = std::min(surface->width, inPicture.width);
    const int32_t height = std::min(surface->height, inPicture.height);
    const size_t pictureWidth = size_t(inPicture.width);

    if (surface->depth == 16) {
        std::array<uint16_t, 256> colorOf;
        for (size_t i = 0; i < 256; ++i)
            colorOf[i] = Priv_Pixel555(inPicture.palette[i][0], inPicture.palette[i][1], inPicture.palette[i][2]);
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
    std::array<std::array<uint8_t, 3>, 256> table{};
    if (inPicture.indexed) {
        table = inPicture.palette;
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
    int used = 0;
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
                if (used == 256)
                    return kU_GraphicsImport_Err_TooManyColors;
                indexOfColor[color] = static_cast<int16_t>(used);
                table[size_t(used)] = {static_cast<uint8_t>(((color >> 10) & 31) << 3),
                                       static_cast<uint8_t>(((color >> 5) & 31) << 3),
                                       static_cast<uint8_t>((color & 31) << 3)};
                ++used;
            }
            row[x] = static_cast<uint8_t>(indexOfColor[color]);
        }
    }
    for (size_t i = 0; i < 256; ++i)
        surface->colorTable[i] = U_Utils_Color_RGB{static_cast<uint16_t>(table[i][0] * 257),
                                                   static_cast<uint16_t>(table[i][1] * 257),
                                                   static_cast<uint16_t>(table[i][2] * 257)};
    return kU_GraphicsImport_NoErr;
}
}  // namespace

int16_t U_GraphicsImport_Open(U_Image_Type inType, U_GraphicsImporter* outImporter)
{
    if (outImporter == nullptr)
        return kU_GraphicsImport_Err_Param;
    *outImporter = U_GraphicsImporter{inType, nullptr, 0, nullptr};
    if (inType != kU_Image_Type_TGA && inType != kU_Image_Type_GIF && inType != kU_Image_Type_BMP)
        return kU_GraphicsImport_Err_NoImporter;
    return kU_GraphicsImport_NoErr;
}

int16_t U_GraphicsImport_SetData(U_GraphicsImporter* inImporter, const uint8_t* inData, size_t inSize)
{
    if (inImporter == nullptr || (inData == nullptr && inSize != 0))
        return kU_GraphicsImport_Err_Param;
    inImporter->data = inData;
    inImporter->size = inSize;
    return kU_GraphicsImport_NoErr;
}

int16_t U_GraphicsImport_GetImageDescription(const U_GraphicsImporter* inImporter,
                                             U_GraphicsImport_Description* outDescription)
{
    if (inImporter == nullptr || outDescription == nullptr)
        return kU_GraphicsImport_Err_Param;
    if (inImporter->data == nullptr)
        return kU_GraphicsImport_Err_BadHeader;
    U_GraphicsImport_Description description{0, 0, 0, 0};
    int16_t error = kU_GraphicsImport_Err_NoImporter;
    if (inImporter->type == kU_Image_Type_TGA) {
        Priv_TGAHeader header;
        error = Priv_TGA_ReadHeader(inImporter->data, inImporter->size, header);
        description = {header.width, header.height, header.bits, 16};
    } else if (inImporter->type == kU_Image_Type_BMP) {
        Priv_BMPHeader header;
        error = Priv_BMP_ReadHeader(inImporter->data, inImporter->size, header);
        description = {header.width, header.height, header.bits, header.bits <= 8 ? 8 : 16};
    } else if (inImporter->type == kU_Image_Type_GIF) {
        Priv_GIFFile file(inImporter->data, inImporter->size);
        error = Priv_GIF_ReadHeader(file.Get(), description.width, description.height);
        description.fileDepth = 8;
        description.depth = 8;
    }
    if (error == kU_GraphicsImport_NoErr)
        *outDescription = description;
    return error;
}

int16_t U_GraphicsImport_SetGWorld(U_GraphicsImporter* inImporter, U_PixelBuffer* inBuffer)
{
    if (inImporter == nullptr || inBuffer == nullptr || inBuffer->GetWinBuffer() == nullptr ||
        (inBuffer->GetDepth() != 8 && inBuffer->GetDepth() != 16))
        return kU_GraphicsImport_Err_Param;
    inImporter->target = inBuffer;
    return kU_GraphicsImport_NoErr;
}

int16_t U_GraphicsImport_Draw(const U_GraphicsImporter* inImporter)
{
    if (inImporter == nullptr || inImporter->target == nullptr)
        return kU_GraphicsImport_Err_Param;
    if (inImporter->data == nullptr)
        return kU_GraphicsImport_Err_BadData;
    Priv_Picture picture;
    int16_t error = kU_GraphicsImport_Err_NoImporter;
    if (inImporter->type == kU_Image_Type_TGA)
        error = Priv_TGA_Decode(inImporter->data, inImporter->size, picture);
    else if (inImporter->type == kU_Image_Type_BMP)
        error = Priv_BMP_Decode(inImporter->data, inImporter->size, picture);
    else if (inImporter->type == kU_Image_Type_GIF)
        error = Priv_GIF_Decode(inImporter->data, inImporter->size, picture);
    if (error != kU_GraphicsImport_NoErr)
        return error;
    return Priv_DrawPicture(picture, inImporter->target);
}

int16_t U_GraphicsImport_Close(U_GraphicsImporter* inImporter)
{
    if (inImporter == nullptr)
        return kU_GraphicsImport_Err_Param;
    *inImporter = U_GraphicsImporter{0, nullptr, 0, nullptr};
    return kU_GraphicsImport_NoErr;
}
