// Writes palette pictures as GIF (through giflib), and reduces 5-5-5 pictures to a palette of
// at most 256 colours when they have more.
#pragma once
#include "F_Bytes.h"

#include <cstdint>
#include <vector>

struct T_Gif_Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;       // rows top first
    std::vector<uint16_t> palette;      // 5-5-5 colours, at most 256
};

F_Bytes T_Gif_Write(const T_Gif_Picture& inPicture);

// A palette picture of the 5-5-5 pixels. The first colours of the palette are inFixed, in
// that order, and pixels equal to one of them keep it exactly; the other pixels share the
// rest of the 256 entries (exactly when they fit, else by median cut).
T_Gif_Picture T_Gif_FromPixels(int inWidth, int inHeight, const std::vector<uint16_t>& inPixels,
                               const std::vector<uint16_t>& inFixed);
