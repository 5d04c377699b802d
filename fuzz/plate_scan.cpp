// Fuzz target: the plate scan over any 8-bit plate. The first byte gives the width (1..256),
// the second the padding behind each row; the rest are the rows. Every rectangle found must
// keep to the plate but for the one column right of a cell that ends at the plate's edge.
#include "U_SpritePlate.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int32_t width = data[0] + 1;
    const int32_t rowBytes = width + (data[1] & 15);
    const size_t pixelBytes = size - 2;
    const int32_t height = static_cast<int32_t>(pixelBytes / static_cast<size_t>(rowBytes));
    // The scan may read only what the plate holds: copy it into a block of exactly that size.
    std::vector<uint8_t> plate(data + 2, data + 2 + static_cast<size_t>(height) * rowBytes);
    std::vector<U_Rect> rects;
    if (U_SpritePlate_Scan(plate.data(), rowBytes, width, height, rects) != kU_SpritePlate_OK)
        return 0;
    if (static_cast<int32_t>(rects.size()) > kU_SpritePlate_MaxFrames + 1)
        std::abort();
    for (const U_Rect& rect : rects)
        if (rect.left < 1 || rect.right <= rect.left || rect.right > width + 1 || rect.top < 0 ||
            rect.bottom <= rect.top || rect.bottom > height)
            std::abort();
    return 0;
}
