// The plate scan: finds the frame rectangles of a sprite group on its 8-bit alpha plate
// from the marker pixels of the control row, the band rows and the separator columns.
#pragma once
#include "U_LinkedList.h"
#include "U_Utils.h"

#include <cstdint>
#include <vector>

// A plate holds at most this many frames; the scan stops once it has found one more.
constexpr int32_t kU_SpritePlate_MaxFrames = 0xFFFE;

enum U_SpritePlate_Result : int32_t {
    kU_SpritePlate_OK = 0,
    kU_SpritePlate_TooNarrow,          // width 2 or less
    kU_SpritePlate_TooShort,           // height 1 or less
    kU_SpritePlate_MarkerMatchesLeft,  // pixel (1, 0) equals pixel (0, 0)
    kU_SpritePlate_MarkerMatchesRight, // pixel (1, 0) equals pixel (2, 0)
};

// Scans width x height 8-bit values (rows rowBytes apart) and appends one rectangle per
// frame in frame order: bands from top to bottom, cells from left to right. Values are only
// compared for equality.
U_SpritePlate_Result U_SpritePlate_Scan(const uint8_t* inPixels, int32_t inRowBytes, int32_t inWidth,
                                        int32_t inHeight, std::vector<U_Rect>& outRects);

// The same, appending U_Rect objects (ordinary allocator) to the list; a bad control row or
// a plate without frames is a fatal report.
void U_SpritePlate_GetBitmapRectListFromPlate(const uint8_t* inPixels, int32_t inRowBytes, int32_t inWidth,
                                              int32_t inHeight, U_LinkedList* outList);
