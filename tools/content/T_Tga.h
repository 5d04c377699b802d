// Writes 16-bit TGA pictures: uncompressed true colour, 5-5-5 pixels, rows from the bottom up.
#pragma once
#include "F_Bytes.h"

#include <cstdint>
#include <vector>

// inPixels holds the rows top first, as 5-5-5 values with bit 15 clear.
F_Bytes T_Tga_Write16(int inWidth, int inHeight, const std::vector<uint16_t>& inPixels);
