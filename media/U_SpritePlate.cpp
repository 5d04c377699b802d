// The plate scan. Row 0 is the control row: pixel (1, 0) is the marker. Below it, runs of
// rows whose column-0 pixel is not the marker form bands; in a band, columns holding the
// band's separator colour (its pixel (1, first row)) divide it into cells; each cell is
// trimmed of its background (its top-left colour) to find the frame's size.
#include "U_SpritePlate.h"

#include "U_Error.h"

namespace {
struct Priv_Plate {
    const uint8_t* pixels;
    int32_t rowBytes;
    int32_t width;
    int32_t height;
    uint8_t At(int32_t inColumn, int32_t inRow) const
    {
        return pixels[static_cast<ptrdiff_t>(inRow) * rowBytes + inColumn];
    }
};

// Rows from inRow down while inside the plate and not marker rows.
int32_t U_SpritePlate_Priv_FindRowSpan(const Priv_Plate& inPlate, int32_t inRow, uint8_t inMarker)
{
    int32_t count = 0;
    while (inRow + count < inPlate.height && inPlate.At(0, inRow + count) != inMarker)
        ++count;
    return count;
}

// Columns from inColumn right while inside the plate and no band row holds the separator.
int32_t U_SpritePlate_Priv_FindColumnSpan(const Priv_Plate& inPlate, int32_t inRow, int32_t inBandHeight,
                                          int32_t inColumn, uint8_t inSeparator)
{
    int32_t count = 0;
    for (int32_t column = inColumn; column < inPlate.width; ++column, ++count)
        for (int32_t row = inRow; row < inRow + inBandHeight; ++row)
            if (inPlate.At(column, row) == inSeparator)
                return count;
    return count;
}

// The size of the cell's content once rows and columns of background alone are trimmed
// from its four sides; false for a cell of background alone.
bool U_SpritePlate_Priv_TrimToContent(const Priv_Plate& inPlate, int32_t inLeft, int32_t inTop, int32_t inWidth,
                                      int32_t inHeight, U_Utils_IntDimensions& outSize)
{
    const uint8_t background = inPlate.At(inLeft, inTop);
    auto rowIsBackground = [&](int32_t inRow) {
        for (int32_t column = inLeft; column < inLeft + inWidth; ++column)
            if (inPlate.At(column, inRow) != background)
                return false;
        return true;
    };
    int32_t top = inTop, bottom = inTop + inHeight;
    while (top < bottom && rowIsBackground(top))
        ++top;
    if (top == bottom)
        return false;
    while (rowIsBackground(bottom - 1))
        --bottom;
    auto columnIsBackground = [&](int32_t inColumn) {
        for (int32_t row = top; row < bottom; ++row)
            if (inPlate.At(inColumn, row) != background)
                return false;
        return true;
    };
    int32_t left = inLeft, right = inLeft + inWidth;
    while (columnIsBackground(left))
        ++left;
    while (columnIsBackground(right - 1))
        --right;
    outSize = {right - left, bottom - top};
    return true;
}

// Finds the next frame from (inOutRow, inOutColumn) and leaves the position where the search
// goes on; false when the plate has no more frames.
bool U_SpritePlate_Priv_FindNextFrame(const Priv_Plate& inPlate, uint8_t inMarker, int32_t& inOutRow,
                                      int32_t& inOutColumn, U_Rect& outRect)
{
    if (inOutRow == 0)
        inOutRow = 1;
    while (inOutRow < inPlate.height) {
        const int32_t bandHeight = U_SpritePlate_Priv_FindRowSpan(inPlate, inOutRow, inMarker);
        if (bandHeight == 0) {
            ++inOutRow;
            inOutColumn = 0;
            continue;
        }
        const uint8_t separator = inPlate.At(1, inOutRow);
        while (inOutColumn < inPlate.width) {
            const int32_t span =
                U_SpritePlate_Priv_FindColumnSpan(inPlate, inOutRow, bandHeight, inOutColumn, separator);
            if (span == 0) {
                ++inOutColumn;
                continue;
            }
            const int32_t cellLeft = inOutColumn;
            inOutColumn = cellLeft + span + 1;
            U_Utils_IntDimensions size;
            if (!U_SpritePlate_Priv_TrimToContent(inPlate, cellLeft, inOutRow, span, bandHeight, size))
                continue;
            // The frame sits one column right of the cell's left edge, its bottom one row
            // above the band's last row.
            outRect.left = cellLeft + 1;
            outRect.right = outRect.left + size.width;
            outRect.bottom = inOutRow + bandHeight - 1;
            outRect.top = outRect.bottom - size.height;
            return true;
        }
        inOutRow += bandHeight + 1;
        inOutColumn = 0;
    }
    return false;
}
}  // namespace

U_SpritePlate_Result U_SpritePlate_Scan(const uint8_t* inPixels, int32_t inRowBytes, int32_t inWidth,
                                        int32_t inHeight, std::vector<U_Rect>& outRects)
{
    if (inWidth <= 2)
        return kU_SpritePlate_TooNarrow;
    if (inHeight <= 1)
        return kU_SpritePlate_TooShort;
    const Priv_Plate plate{inPixels, inRowBytes, inWidth, inHeight};
    const uint8_t marker = plate.At(1, 0);
    if (marker == plate.At(0, 0))
        return kU_SpritePlate_MarkerMatchesLeft;
    if (marker == plate.At(2, 0))
        return kU_SpritePlate_MarkerMatchesRight;
    int32_t row = 0, column = 0;
    U_Rect rect;
    while (static_cast<int32_t>(outRects.size()) <= kU_SpritePlate_MaxFrames &&
           U_SpritePlate_Priv_FindNextFrame(plate, marker, row, column, rect))
        outRects.push_back(rect);
    return kU_SpritePlate_OK;
}

void U_SpritePlate_GetBitmapRectListFromPlate(const uint8_t* inPixels, int32_t inRowBytes, int32_t inWidth,
                                              int32_t inHeight, U_LinkedList* outList)
{
    std::vector<U_Rect> rects;
    switch (U_SpritePlate_Scan(inPixels, inRowBytes, inWidth, inHeight, rects)) {
    case kU_SpritePlate_OK:
        break;
    case kU_SpritePlate_TooNarrow:
        U_Assert_DataFailure("FALSE", "U_SpritePlate", 92);
    case kU_SpritePlate_TooShort:
        U_Assert_DataFailure("FALSE", "U_SpritePlate", 99);
    case kU_SpritePlate_MarkerMatchesLeft:
        U_Assert_DataFailure("FALSE", "U_SpritePlate", 107);
    case kU_SpritePlate_MarkerMatchesRight:
        U_Assert_DataFailure("FALSE", "U_SpritePlate", 113);
    }
    for (const U_Rect& rect : rects)
        outList->CreateAndAddLink(new U_Rect(rect));
    if (outList->GetNumLinks() <= 0)
        U_Assert_DataFailure("outRectListPtr->GetNumLinks() > 0", "U_SpritePlate", 60);
}
