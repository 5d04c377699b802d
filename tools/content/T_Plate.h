// Lays a list of sprite frames out as the colour plate and the alpha plate of one sprite
// group: a control row, bands of cells divided by separator columns and ended by marker rows,
// each frame one background column right of its cell's start and one background row above
// its band's end, so that the game's plate scan finds exactly these frames in this order.
#pragma once
#include "F_Bytes.h"
#include "T_Image.h"

#include <vector>

constexpr int kT_Plate_MaxFrameWidth = 300;
constexpr int kT_Plate_MaxFrameHeight = 256;

struct T_Plate_Pair {
    F_Bytes colorGif;   // the group's own identifier
    F_Bytes alphaGif;   // the identifier upper-cased
    int width = 0;
    int height = 0;
};

// Every frame keeps its picture's size (1..300 by 1..256); fully clear pixels are not drawn,
// partly clear ones are blended. A frame may be wholly clear (an invisible frame of that size).
T_Plate_Pair T_Plate_Build(const std::vector<T_Image>& inFrames);
