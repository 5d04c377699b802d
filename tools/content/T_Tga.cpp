// TGA writer. Header (18 bytes, little-endian): id length, colour-map type, image type (2 =
// uncompressed true colour), colour-map origin, length and entry size, x and y origin,
// width, height, bits per pixel, descriptor (attribute bits 0, origin at the bottom left);
// then the pixels, bottom row first, each a little-endian 16-bit word.
#include "T_Tga.h"

#include <stdexcept>

F_Bytes T_Tga_Write16(int inWidth, int inHeight, const std::vector<uint16_t>& inPixels)
{
    if (inWidth < 1 || inHeight < 1 || inWidth > 0xFFFF || inHeight > 0xFFFF ||
        inPixels.size() != static_cast<size_t>(inWidth) * inHeight)
        throw std::runtime_error("TGA picture size does not match its pixels");
    F_Bytes bytes;
    F_Bytes_AppendU8(bytes, 0);
    F_Bytes_AppendU8(bytes, 0);
    F_Bytes_AppendU8(bytes, 2);
    F_Bytes_AppendLE16(bytes, 0);
    F_Bytes_AppendLE16(bytes, 0);
    F_Bytes_AppendU8(bytes, 0);
    F_Bytes_AppendLE16(bytes, 0);
    F_Bytes_AppendLE16(bytes, 0);
    F_Bytes_AppendLE16(bytes, static_cast<uint32_t>(inWidth));
    F_Bytes_AppendLE16(bytes, static_cast<uint32_t>(inHeight));
    F_Bytes_AppendU8(bytes, 16);
    F_Bytes_AppendU8(bytes, 0);
    for (int y = inHeight - 1; y >= 0; --y)
        for (int x = 0; x < inWidth; ++x)
            F_Bytes_AppendLE16(bytes, inPixels[static_cast<size_t>(y) * inWidth + x] & 0x7FFF);
    return bytes;
}
