// The generator's drawing surface: colour pictures with straight alpha (channels 0..1),
// coverage masks built from signed-distance shapes, text or other masks, paints that colour
// a mask, and the effects the look is made of (blur, glow, drop shadow, noise).
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

struct T_Color {
    float r, g, b, a;
};

// A colour from 8-bit channels, fully opaque unless told otherwise.
constexpr T_Color T_RGB(int inRed, int inGreen, int inBlue, float inAlpha = 1.0f)
{
    return T_Color{inRed / 255.0f, inGreen / 255.0f, inBlue / 255.0f, inAlpha};
}
T_Color T_Color_Mix(const T_Color& inA, const T_Color& inB, float inT);
T_Color T_Color_Scale(const T_Color& inColor, float inFactor); // rgb only

// Coverage 0..1 per pixel.
class T_Mask {
public:
    T_Mask(int inWidth, int inHeight, float inFill = 0.0f);
    int Width() const { return fWidth; }
    int Height() const { return fHeight; }
    float At(int x, int y) const;           // 0 outside
    // Writing through Ref counts the pixel as touched.
    float& Ref(int x, int y)
    {
        Touch(x, y, x + 1, y + 1);
        return fValues[static_cast<size_t>(y) * fWidth + x];
    }
    // The box outside which every value is 0 (right and bottom exclusive).
    int Left() const { return fLeft; }
    int Top() const { return fTop; }
    int Right() const { return fRight; }
    int Bottom() const { return fBottom; }

    T_Mask& Union(const T_Mask& inOther);
    T_Mask& Subtract(const T_Mask& inOther);
    T_Mask& Intersect(const T_Mask& inOther);
    T_Mask& Multiply(float inFactor);
    T_Mask Offset(int inDx, int inDy) const;
    T_Mask Blur(int inRadius) const;        // three box passes, about a Gaussian
    T_Mask Dilate(int inRadius) const;      // round structuring element

private:
    void Touch(int inLeft, int inTop, int inRight, int inBottom);
    int fWidth;
    int fHeight;
    int fLeft, fTop, fRight, fBottom;
    std::vector<float> fValues;
};

// Signed distance at a point (negative inside), in pixels.
typedef std::function<float(float, float)> T_Sdf;
T_Sdf T_Sdf_RoundRect(float inLeft, float inTop, float inRight, float inBottom, float inRadius);
T_Sdf T_Sdf_Circle(float inX, float inY, float inRadius);
T_Sdf T_Sdf_Capsule(float inX0, float inY0, float inX1, float inY1, float inRadius);
// A closed polygon, any winding; points as x0, y0, x1, y1, ...
T_Sdf T_Sdf_Polygon(const std::vector<float>& inPoints);

// The shape's coverage (one pixel of soft edge), evaluated inside the box only (whole mask
// when the box is empty).
T_Mask T_Mask_FromSdf(int inWidth, int inHeight, const T_Sdf& inSdf, int inLeft = 0, int inTop = 0,
                      int inRight = 0, int inBottom = 0);

typedef std::function<T_Color(float, float)> T_Paint;
T_Paint T_Paint_Solid(const T_Color& inColor);
// Colour stops (position 0..1, colour) from inY0 to inY1 (or inX0 to inX1 for the horizontal form).
T_Paint T_Paint_Vertical(float inY0, float inY1, const std::vector<std::pair<float, T_Color>>& inStops);
T_Paint T_Paint_Horizontal(float inX0, float inX1, const std::vector<std::pair<float, T_Color>>& inStops);
T_Paint T_Paint_Radial(float inX, float inY, float inRadius, const std::vector<std::pair<float, T_Color>>& inStops);

class T_Image {
public:
    T_Image(int inWidth, int inHeight, const T_Color& inFill = T_Color{0, 0, 0, 0});
    int Width() const { return fWidth; }
    int Height() const { return fHeight; }
    const T_Color& At(int x, int y) const { return fPixels[static_cast<size_t>(y) * fWidth + x]; }
    T_Color& Ref(int x, int y) { return fPixels[static_cast<size_t>(y) * fWidth + x]; }

    // Paints the mask's coverage (times the paint's alpha) over the picture.
    void Paint(const T_Mask& inMask, const T_Paint& inPaint, float inOpacity = 1.0f);
    // Adds light: rgb += paint × coverage × opacity (alpha grows as for Paint).
    void PaintAdd(const T_Mask& inMask, const T_Paint& inPaint, float inOpacity = 1.0f);
    // Draws another picture over this one with its top-left corner at (x, y).
    void Draw(const T_Image& inOther, int inX, int inY, float inOpacity = 1.0f);
    // The coverage of this picture's alpha.
    T_Mask AlphaMask() const;
    T_Image Crop(int inLeft, int inTop, int inWidth, int inHeight) const;
    // Cut down evenly on each side to what it draws (alpha above inAlpha): drawn about its centre
    // it lands where it did, and a frame sized so has no empty margins to be hit in.
    T_Image TrimmedAboutCentre(float inAlpha = 0.04f) const;

private:
    int fWidth;
    int fHeight;
    std::vector<T_Color> fPixels;
};

// Every picture trimmed about its centre.
std::vector<T_Image> T_Image_TrimmedAboutCentre(const std::vector<T_Image>& inImages, float inAlpha = 0.04f);
// Every picture trimmed about its centre, all to the height of the tallest: a unit shown turned
// any way keeps within the same rows about its centre.
std::vector<T_Image> T_Image_TrimmedToOneHeight(const std::vector<T_Image>& inImages, float inAlpha = 0.04f);

// Smooth value noise in 0..1 with a few octaves; the seed picks the pattern.
float T_Noise(float x, float y, uint32_t inSeed, int inOctaves = 4);
// A hash of integers to 0..1, for placing stars and sparks without a random generator.
float T_Hash01(uint32_t inA, uint32_t inB, uint32_t inSeed);
