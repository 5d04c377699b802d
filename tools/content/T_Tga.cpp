// TGA writer. Header (18 bytes, little-endian): id length, colour-map type, image type (2 =
// uncompressed true colour), colour-map origin, length and entry size, x and y origin,
// width, height, bits per pixel, descriptor (attribute bits 0, origin at the bottom left);
// then the pixels, bottom row first, each a little-endian 16-bit word.
#include "T_Tga.h"

#include <stdexcept>

T_Bytes T_Tga_Write16(int inWidth, int inHeight, const std::vector<uint16_t>& inPixels)
{
    if (inWidth < 1 || inHeight < 1 || inWidth > 0xFFFF || inHeight > 0xFFFF ||
        inPixels.size() != static_cast<size_t>(inWidth) * inHeight)
        throw std::runtime_error("TGA picture size does not match its pixels");
    T_Bytes bytes;
    T_Bytes_PutU8(bytes, 0);
    T_Bytes_PutU8(bytes, 0);
    T_Bytes_PutU8(bytes, 2);
    T_Bytes_PutLE16(bytes, 0);
    T_Bytes_PutLE16(bytes, 0);
    T_Bytes_PutU8(bytes, 0);
    T_Bytes_PutLE16(bytes, 0);
    T_Bytes_PutLE16(bytes, 0);
    T_Bytes_PutLE16(bytes, static_cast<uint32_t>(inWidth));
    T_Bytes_PutLE16(bytes, static_cast<uint32_t>(inHeight));
    T_Bytes_PutU8(bytes, 16);
    T_Bytes_PutU8(bytes, 0);
    for (int y = inHeight - 1; y >= 0; --y)
        for (int x = 0; x < inWidth; ++x)
            T_Bytes_PutLE16(bytes, inPixels[static_cast<size_t>(y) * inWidth + x] & 0x7FFF);
    return bytes;
}
