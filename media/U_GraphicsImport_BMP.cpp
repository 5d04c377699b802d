// The BMP reader of U_GraphicsImport.h.
#include "U_GraphicsImport_Readers.h"

#include "F_Bytes.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace {
// BMP: 14-byte file header, then an information header of 12 bytes (core) or 40 bytes and
// more, the palette and the pixel rows (each padded to 4 bytes, bottom row first unless
// the height is negative). Uncompressed and bit-field pictures only.
//   file header:  0  2  "BM"   2  4  file size   6  4  reserved   10  4  offset of the pixels
//   core header: 14  4  size (12)  18  2  width  20  2  height  22  2  planes  24  2  bits
//   info header: 14  4  size (>= 40)  18  4  width  22  4  height  26  2  planes  28  2  bits
//                30  4  compression  34  4  image size  38  8  resolution  46  4  colours used
//                50  4  important colours  54  12  red, green, blue masks (bit fields)
constexpr size_t kPriv_BMP_FileHeaderSize = 14;
// Offsets into the data. The core header keeps width, height and bits as 16-bit fields at 18, 20
// and 24. The info header keeps a 32-bit width at 18 and a 32-bit height at 22, with bits at 28.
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
// Only an information header size of exactly 12, or of 40 up to 124, is accepted.
constexpr uint32_t kPriv_BMP_CoreHeaderSize = 12;
constexpr uint32_t kPriv_BMP_InfoHeaderSize = 40;
constexpr uint32_t kPriv_BMP_LargestHeaderSize = 124;
// Compression values: 0 for uncompressed rows, 3 for bit-field pixels.
constexpr uint32_t kPriv_BMP_RGB = 0;
constexpr uint32_t kPriv_BMP_BitFields = 3;

// The header facts the decoder needs, each checked against the data size by Priv_BMP_ReadHeader
// before use.
struct Priv_BMPHeader {
    int32_t width;
    int32_t height;
    int32_t bits;
    // Set when the stored height is negative, so the first row in the file is the top one.
    bool topToBottom;
    bool bitFields;
    // Red, green and blue masks, taken from the file for bit fields, otherwise the fixed layout
    // for the depth.
    uint32_t masks[3];
    // Palette entries, which stay at 0 above 8 bits; they start at paletteOffset and take
    // paletteEntrySize bytes each.
    int32_t paletteCount;
    size_t paletteOffset;
    size_t paletteEntrySize;
    size_t pixelOffset;
    // Bytes per stored row, padded to a multiple of 4.
    size_t rowBytes;
};

// Fills outHeader field by field as it checks, so after a failure its contents are partly set and
// must not be used.
int16_t Priv_BMP_ReadHeader(const uint8_t* inData, size_t inSize, Priv_BMPHeader& outHeader)
{
    // The 4 bytes past the file header cover the information header size read next.
    if (inSize < kPriv_BMP_FileHeaderSize + 4 || inData[0] != 'B' || inData[1] != 'M')
        return kU_GraphicsImport_Err_BadHeader;
    const uint32_t infoSize = F_Bytes_GetLE32(inData + kPriv_BMP_InfoSize);
    uint32_t compression = kPriv_BMP_RGB;
    uint32_t colorsUsed = 0;
    // Held as 64-bit so that negating the most negative 32-bit height when it is made positive
    // cannot overflow.
    int64_t width, height;
    if (infoSize == kPriv_BMP_CoreHeaderSize) {
        if (inSize < kPriv_BMP_FileHeaderSize + kPriv_BMP_CoreHeaderSize)
            return kU_GraphicsImport_Err_BadHeader;
        // Core dimensions are unsigned 16-bit values, so a core picture is always stored bottom
        // row first.
        width = F_Bytes_GetLE16(inData + kPriv_BMP_CoreWidth);
        height = F_Bytes_GetLE16(inData + kPriv_BMP_CoreHeight);
        outHeader.bits = F_Bytes_GetLE16(inData + kPriv_BMP_CoreBits);
        outHeader.paletteEntrySize = 3;
    } else if (infoSize >= kPriv_BMP_InfoHeaderSize && infoSize <= kPriv_BMP_LargestHeaderSize) {
        if (inSize < kPriv_BMP_FileHeaderSize + kPriv_BMP_InfoHeaderSize)
            return kU_GraphicsImport_Err_BadHeader;
        // The cast to int32_t before widening keeps a negative height negative.
        width = static_cast<int32_t>(F_Bytes_GetLE32(inData + kPriv_BMP_Width));
        height = static_cast<int32_t>(F_Bytes_GetLE32(inData + kPriv_BMP_Height));
        outHeader.bits = F_Bytes_GetLE16(inData + kPriv_BMP_Bits);
        compression = F_Bytes_GetLE32(inData + kPriv_BMP_Compression);
        colorsUsed = F_Bytes_GetLE32(inData + kPriv_BMP_ColorsUsed);
        // Palette entries are blue, green, red: 3 bytes in core files, 4 with a pad byte in info
        // files.
        outHeader.paletteEntrySize = 4;
    } else {
        return kU_GraphicsImport_Err_BadHeader;
    }
    const int bits = outHeader.bits;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return kU_GraphicsImport_Err_BadHeader;
    outHeader.bitFields = compression == kPriv_BMP_BitFields;
    // Uncompressed data passes at any depth; bit fields pass only at 16 or 32 bits.
    if (compression != kPriv_BMP_RGB && !(outHeader.bitFields && (bits == 16 || bits == 32)))
        return kU_GraphicsImport_Err_BadHeader;
    outHeader.topToBottom = height < 0;
    // A negative width becomes 0 here, which the size check at the end rejects as an empty
    // picture.
    outHeader.width = static_cast<int32_t>(std::clamp<int64_t>(width, 0, INT32_MAX));
    // For example, a stored height of -480 gives topToBottom true and a height of 480.
    outHeader.height = static_cast<int32_t>(std::min<int64_t>(height < 0 ? -height : height, INT32_MAX));

    // The palette begins right after the information header, or 12 bytes later when a plain
    // 40-byte header is followed by masks.
    size_t afterHeader = kPriv_BMP_FileHeaderSize + infoSize;
    if (outHeader.bitFields) {
        // The masks follow a 40-byte header and lie inside the larger ones, at the same place.
        if (inSize < kPriv_BMP_Masks + 12)
            return kU_GraphicsImport_Err_BadHeader;
        for (int i = 0; i < 3; ++i)
            outHeader.masks[i] = F_Bytes_GetLE32(inData + kPriv_BMP_Masks + 4 * i);
        // Headers larger than 40 bytes already hold the masks inside infoSize, so nothing is added
        // for them.
        if (infoSize == kPriv_BMP_InfoHeaderSize)
            afterHeader += 12;
    } else if (bits == 16) {
        // 16-bit pixels without bit fields are 5-5-5: red in bits 10-14, green in bits 5-9, blue
        // in bits 0-4.
        outHeader.masks[0] = 0x7C00;
        outHeader.masks[1] = 0x03E0;
        outHeader.masks[2] = 0x001F;
    } else {
        // 32-bit pixels use these masks. 24-bit pixels are read byte by byte in the decoder and
        // never use them.
        outHeader.masks[0] = 0x00FF0000;
        outHeader.masks[1] = 0x0000FF00;
        outHeader.masks[2] = 0x000000FF;
    }
    outHeader.paletteCount = 0;
    if (bits <= 8) {
        // For example, 4 bits allow 16 entries, and a colorsUsed of 0 means all 16.
        const uint32_t most = 1u << bits;
        if (colorsUsed > most)
            return kU_GraphicsImport_Err_BadHeader;
        outHeader.paletteCount = static_cast<int32_t>(colorsUsed == 0 ? most : colorsUsed);
    }
    outHeader.paletteOffset = afterHeader;
    // Dividing instead of multiplying keeps the test from overflowing; the bytes after the header
    // must hold every palette entry.
    if (afterHeader > inSize || (inSize - afterHeader) / outHeader.paletteEntrySize < size_t(outHeader.paletteCount))
        return kU_GraphicsImport_Err_BadHeader;
    outHeader.pixelOffset = F_Bytes_GetLE32(inData + kPriv_BMP_PixelOffset);
    if (outHeader.pixelOffset > inSize)
        return kU_GraphicsImport_Err_BadHeader;
    // Rows round up to whole 32-bit words. For example, width 10 at 4 bits is 40 bits, and (40 +
    // 31) / 32 * 4 gives 8 bytes.
    outHeader.rowBytes = (size_t(outHeader.width) * size_t(bits) + 31) / 32 * 4;
    // Palette pictures are sized against an 8-bit surface, all others against a 16-bit one.
    return U_GraphicsImport_CheckSize(outHeader.width, outHeader.height, bits <= 8 ? 8 : 16);
}

// One channel of a bit-field pixel as a 5-bit value.
uint16_t Priv_BMP_Channel(uint32_t inPixel, uint32_t inMask)
{
    // A channel with no mask reads as 0.
    if (inMask == 0)
        return 0;
    // For example, the green mask 0x07E0 gives a shift of 5, a field of 0x3F and a width of 6;
    // shifting the value right by 1 keeps its top five bits.
    const int shift = std::countr_zero(inMask);
    const uint32_t field = inMask >> shift;
    const int width = std::bit_width(field);
    const uint64_t value = (inPixel & inMask) >> shift;
    if (width >= 5)
        return static_cast<uint16_t>(value >> (width - 5));
    // Narrower fields scale up to 0..31 with rounding. For a 4-bit field (most 15), the value 15
    // gives (465 + 7) / 15 = 31 and the value 1 gives (31 + 7) / 15 = 2.
    const uint64_t most = (uint64_t(1) << width) - 1;
    return static_cast<uint16_t>((value * 31 + most / 2) / most);
}
}  // namespace

int16_t U_GraphicsImport_BMP_Describe(const uint8_t* inData, size_t inSize, U_GraphicsImport_Description& outDescription)
{
    Priv_BMPHeader header;
    const int16_t error = Priv_BMP_ReadHeader(inData, inSize, header);
    if (error == kU_GraphicsImport_NoErr)
        outDescription = {header.width, header.height, header.bits, header.bits <= 8 ? 8 : 16};
    return error;
}

int16_t U_GraphicsImport_BMP_Decode(const uint8_t* inData, size_t inSize, U_GraphicsImport_Picture& outPicture)
{
    Priv_BMPHeader header;
    const int16_t error = Priv_BMP_ReadHeader(inData, inSize, header);
    if (error != kU_GraphicsImport_NoErr)
        return error;
    // The rows after pixelOffset must hold height whole padded rows, tested by division. rowBytes
    // is at least 4 here because the size check rejected a zero width.
    if ((inSize - header.pixelOffset) / header.rowBytes < size_t(header.height))
        return kU_GraphicsImport_Err_BadData;
    outPicture.width = header.width;
    outPicture.height = header.height;
    outPicture.indexed = header.bits <= 8;
    for (int32_t i = 0; i < header.paletteCount; ++i) {
        const uint8_t* entry = inData + header.paletteOffset + size_t(i) * header.paletteEntrySize;
        // Stored blue, green, red, the entries are copied as red, green, blue. Any entries past
        // paletteCount stay black.
        outPicture.palette[size_t(i)] = {entry[2], entry[1], entry[0]};
    }
    U_GraphicsImport_AllocatePixels(outPicture);
    const int bits = header.bits;
    for (int32_t y = 0; y < header.height; ++y) {
        const uint8_t* row = inData + header.pixelOffset + size_t(y) * header.rowBytes;
        // A bottom-up file fills the picture from its last row upward.
        const size_t destinationRow = size_t(header.topToBottom ? y : header.height - 1 - y);
        const size_t base = destinationRow * size_t(header.width);
        for (int32_t x = 0; x < header.width; ++x) {
            if (bits <= 8) {
                // Packed pixels take the high bits first. At 4 bits, x = 3 is bit 12, so byte 1
                // with shift 8 - 4 - 4 = 0, which is the low nibble.
                const size_t bit = size_t(x) * size_t(bits);
                const int shift = 8 - bits - static_cast<int>(bit % 8);
                outPicture.indices[base + size_t(x)] =
                    static_cast<uint8_t>((row[bit / 8] >> shift) & ((1u << bits) - 1));
            } else if (bits == 24) {
                // 24-bit pixels are stored as blue, green, red bytes.
                const uint8_t* p = row + size_t(x) * 3;
                outPicture.colors[base + size_t(x)] = U_GraphicsImport_Pixel555(p[2], p[1], p[0]);
            } else {
                // 16-bit and 32-bit pixels go through the three masks, each channel reduced to
                // five bits and packed as 5-5-5.
                const uint32_t pixel = bits == 16 ? F_Bytes_GetLE16(row + size_t(x) * 2) : F_Bytes_GetLE32(row + size_t(x) * 4);
                outPicture.colors[base + size_t(x)] =
                    static_cast<uint16_t>((Priv_BMP_Channel(pixel, header.masks[0]) << 10) |
                                          (Priv_BMP_Channel(pixel, header.masks[1]) << 5) |
                                          Priv_BMP_Channel(pixel, header.masks[2]));
            }
        }
    }
    return kU_GraphicsImport_NoErr;
}
