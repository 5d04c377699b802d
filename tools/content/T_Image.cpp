// Drawing surface, masks, paints and effects of the generator.
#include "T_Image.h"

#include <algorithm>
#include <cmath>

namespace {

// Limits a value to the range 0 to 1.
float Priv_Clamp01(float inValue) { return std::min(1.0f, std::max(0.0f, inValue)); }

// Piecewise-linear colour ramp through stops whose positions are expected in rising order.
// Positions before the first stop take its colour, those after the last take the last colour, and
// an empty list gives transparent black. With stops (0, A) and (1, B), t = 0.25 returns A mixed
// 25% towards B. Two stops at the same position have a span of 0 and give the later colour.
T_Color Priv_Stops(float inT, const std::vector<std::pair<float, T_Color>>& inStops)
{
    if (inStops.empty())
        return T_Color{0, 0, 0, 0};
    if (inT <= inStops.front().first)
        return inStops.front().second;
    for (size_t i = 1; i < inStops.size(); ++i) {
        if (inT <= inStops[i].first) {
            const float span = inStops[i].first - inStops[i - 1].first;
            const float t = span > 0 ? (inT - inStops[i - 1].first) / span : 1.0f;
            return T_Color_Mix(inStops[i - 1].second, inStops[i].second, t);
        }
    }
    return inStops.back().second;
}

// One box pass of the given radius along rows (horizontal) or columns.
void Priv_BoxPass(std::vector<float>& ioValues, int inWidth, int inHeight, int inRadius, bool inHorizontal)
{
    // The line being processed is copied out so that the sums read only unblurred values. Prefix
    // sums make each output a single subtraction, so a pass costs the same for any radius. The
    // sums are kept in double to limit rounding drift along long lines.
    const int length = inHorizontal ? inWidth : inHeight;
    const int lines = inHorizontal ? inHeight : inWidth;
    std::vector<float> line(static_cast<size_t>(length));
    std::vector<double> prefix(static_cast<size_t>(length) + 1);
    for (int l = 0; l < lines; ++l) {
        for (int i = 0; i < length; ++i) {
            const size_t index = inHorizontal ? static_cast<size_t>(l) * inWidth + i : static_cast<size_t>(i) * inWidth + l;
            line[static_cast<size_t>(i)] = ioValues[index];
        }
        prefix[0] = 0;
        for (int i = 0; i < length; ++i)
            prefix[static_cast<size_t>(i) + 1] = prefix[static_cast<size_t>(i)] + line[static_cast<size_t>(i)];
        // The divisor stays 2r+1 even where the window is clipped at the ends, so values outside
        // count as zero and edges fade. With r = 1 at i = 0, only two values are summed but the
        // total is still divided by 3.
        const float norm = 1.0f / static_cast<float>(2 * inRadius + 1);
        for (int i = 0; i < length; ++i) {
            const int lo = std::max(0, i - inRadius);
            const int hi = std::min(length, i + inRadius + 1);
            const float sum = static_cast<float>(prefix[static_cast<size_t>(hi)] - prefix[static_cast<size_t>(lo)]);
            const size_t index = inHorizontal ? static_cast<size_t>(l) * inWidth + i : static_cast<size_t>(i) * inWidth + l;
            ioValues[index] = sum * norm;
        }
    }
}

} // namespace

// Each channel, alpha included, is interpolated linearly. t is not clamped, so values outside 0–1
// extrapolate.
T_Color T_Color_Mix(const T_Color& inA, const T_Color& inB, float inT)
{
    return T_Color{inA.r + (inB.r - inA.r) * inT, inA.g + (inB.g - inA.g) * inT, inA.b + (inB.b - inA.b) * inT,
                   inA.a + (inB.a - inA.a) * inT};
}

// Scales the colour channels only, leaving alpha as it is.
T_Color T_Color_Scale(const T_Color& inColor, float inFactor)
{
    return T_Color{inColor.r * inFactor, inColor.g * inFactor, inColor.b * inFactor, inColor.a};
}

// The rectangle [fLeft, fRight) × [fTop, fBottom) bounds where values may be non-zero. Every
// operation loops over it alone. A zero-filled mask starts with an empty rectangle; any other fill
// covers the whole mask.
T_Mask::T_Mask(int inWidth, int inHeight, float inFill)
    : fWidth(inWidth), fHeight(inHeight), fLeft(0), fTop(0), fRight(0), fBottom(0),
      fValues(static_cast<size_t>(inWidth) * inHeight, inFill)
{
    if (inFill != 0.0f) {
        fRight = fWidth;
        fBottom = fHeight;
    }
}

// The new rectangle is clipped to the mask, and an empty one changes nothing. If the current
// bounds are empty they are replaced; otherwise they grow to the smallest rectangle holding both.
void T_Mask::Touch(int inLeft, int inTop, int inRight, int inBottom)
{
    inLeft = std::max(0, inLeft);
    inTop = std::max(0, inTop);
    inRight = std::min(fWidth, inRight);
    inBottom = std::min(fHeight, inBottom);
    if (inRight <= inLeft || inBottom <= inTop)
        return;
    if (fRight <= fLeft || fBottom <= fTop) {
        fLeft = inLeft;
        fTop = inTop;
        fRight = inRight;
        fBottom = inBottom;
        return;
    }
    fLeft = std::min(fLeft, inLeft);
    fTop = std::min(fTop, inTop);
    fRight = std::max(fRight, inRight);
    fBottom = std::max(fBottom, inBottom);
}

// Outside the bounds this returns 0 whatever is stored there, so the bounds decide what counts. It
// also serves coordinates outside the mask.
float T_Mask::At(int x, int y) const
{
    if (x < fLeft || y < fTop || x >= fRight || y >= fBottom)
        return 0.0f;
    return fValues[static_cast<size_t>(y) * fWidth + x];
}

// Indexes the other mask's values with this mask's width, so both masks must be the same size. The
// result is the per-pixel maximum, with the bounds grown to cover the other mask's bounds.
T_Mask& T_Mask::Union(const T_Mask& inOther)
{
    Touch(inOther.fLeft, inOther.fTop, inOther.fRight, inOther.fBottom);
    for (int y = inOther.fTop; y < inOther.fBottom; ++y)
        for (int x = inOther.fLeft; x < inOther.fRight; ++x) {
            const size_t i = static_cast<size_t>(y) * fWidth + x;
            fValues[i] = std::max(fValues[i], inOther.fValues[i]);
        }
    return *this;
}

// Only the overlap of both rectangles is visited: outside the other mask's bounds it is 0, and
// min(v, 1 − 0) leaves v unchanged. The bounds are not shrunk afterwards.
T_Mask& T_Mask::Subtract(const T_Mask& inOther)
{
    const int left = std::max(fLeft, inOther.fLeft), right = std::min(fRight, inOther.fRight);
    const int top = std::max(fTop, inOther.fTop), bottom = std::min(fBottom, inOther.fBottom);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            const size_t i = static_cast<size_t>(y) * fWidth + x;
            fValues[i] = std::min(fValues[i], 1.0f - inOther.fValues[i]);
        }
    return *this;
}

// At() of the other mask gives 0 outside its bounds, which clears those pixels. This mask's
// rectangle is kept as it is.
T_Mask& T_Mask::Intersect(const T_Mask& inOther)
{
    for (int y = fTop; y < fBottom; ++y)
        for (int x = fLeft; x < fRight; ++x) {
            const size_t i = static_cast<size_t>(y) * fWidth + x;
            fValues[i] = std::min(fValues[i], inOther.At(x, y));
        }
    return *this;
}

// The result is clamped, so factors above 1 saturate at full coverage.
T_Mask& T_Mask::Multiply(float inFactor)
{
    for (int y = fTop; y < fBottom; ++y)
        for (int x = fLeft; x < fRight; ++x) {
            float& value = fValues[static_cast<size_t>(y) * fWidth + x];
            value = Priv_Clamp01(value * inFactor);
        }
    return *this;
}

T_Mask T_Mask::Offset(int inDx, int inDy) const
{
    T_Mask moved(fWidth, fHeight);
    for (int y = fTop; y < fBottom; ++y)
        for (int x = fLeft; x < fRight; ++x) {
            const int tx = x + inDx, ty = y + inDy;
            if (tx >= 0 && ty >= 0 && tx < fWidth && ty < fHeight)
                moved.Ref(tx, ty) = fValues[static_cast<size_t>(y) * fWidth + x];
        }
    return moved;
}

// Three rounds of horizontal and vertical box passes approximate a Gaussian. Each pass spreads
// values by passRadius, so the working region grows by 3 × passRadius + 1 around the bounds. For
// inRadius 5, passRadius is 2 and the region grows by 7. A radius below 1 or empty bounds returns
// an unchanged copy.
T_Mask T_Mask::Blur(int inRadius) const
{
    if (inRadius < 1 || fRight <= fLeft)
        return *this;
    const int passRadius = std::max(1, inRadius / 2);
    const int grow = 3 * passRadius + 1;
    const int left = std::max(0, fLeft - grow), top = std::max(0, fTop - grow);
    const int right = std::min(fWidth, fRight + grow), bottom = std::min(fHeight, fBottom + grow);
    const int w = right - left, h = bottom - top;
    // The region is filled through At(), so pixels outside the bounds enter as 0. At the mask
    // edges the box passes treat everything beyond as 0 as well.
    std::vector<float> region(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            region[static_cast<size_t>(y) * w + x] = At(x + left, y + top);
    for (int pass = 0; pass < 3; ++pass) {
        Priv_BoxPass(region, w, h, passRadius, true);
        Priv_BoxPass(region, w, h, passRadius, false);
    }
    T_Mask blurred(fWidth, fHeight);
    // The blurred mask's bounds are the whole grown region, since the blur can make any pixel of
    // it non-zero.
    blurred.Touch(left, top, right, bottom);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            blurred.fValues[static_cast<size_t>(y + top) * fWidth + x + left] = region[static_cast<size_t>(y) * w + x];
    return blurred;
}

// Each pixel takes the maximum of the source over a disc, weighted by clamp(r + 0.5 − distance) so
// the rim is soft. For r = 2, offset (2, 0) gets weight 0.5, (1, 2) gets about 0.26, and (2, 2)
// gets none. The cost is area × (2r+1)².
T_Mask T_Mask::Dilate(int inRadius) const
{
    T_Mask grown(fWidth, fHeight);
    if (fRight <= fLeft)
        return grown;
    // The bounds grow by the radius on every side, and Touch clips them to the mask.
    grown.Touch(fLeft - inRadius, fTop - inRadius, fRight + inRadius, fBottom + inRadius);
    for (int y = grown.fTop; y < grown.fBottom; ++y)
        for (int x = grown.fLeft; x < grown.fRight; ++x) {
            float best = 0.0f;
            for (int dy = -inRadius; dy <= inRadius; ++dy)
                for (int dx = -inRadius; dx <= inRadius; ++dx) {
                    const float distance = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    const float weight = Priv_Clamp01(inRadius + 0.5f - distance);
                    if (weight > 0)
                        best = std::max(best, At(x + dx, y + dy) * weight);
                }
            grown.fValues[static_cast<size_t>(y) * fWidth + x] = best;
        }
    return grown;
}

// Signed distance: negative inside, zero on the outline. The corner radius is capped at half the
// shorter side, so a square with a larger radius becomes a circle.
T_Sdf T_Sdf_RoundRect(float inLeft, float inTop, float inRight, float inBottom, float inRadius)
{
    const float cx = (inLeft + inRight) * 0.5f, cy = (inTop + inBottom) * 0.5f;
    const float hw = (inRight - inLeft) * 0.5f, hh = (inBottom - inTop) * 0.5f;
    const float radius = std::min(inRadius, std::min(hw, hh));
    return [=](float x, float y) {
        const float qx = std::fabs(x - cx) - hw + radius;
        const float qy = std::fabs(y - cy) - hh + radius;
        const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

T_Sdf T_Sdf_Circle(float inX, float inY, float inRadius)
{
    return [=](float x, float y) { return std::hypot(x - inX, y - inY) - inRadius; };
}

// Distance to the segment is found by projecting onto it with the position clamped to 0–1, then
// the radius is subtracted. A zero-length segment gives a circle around the first point.
T_Sdf T_Sdf_Capsule(float inX0, float inY0, float inX1, float inY1, float inRadius)
{
    return [=](float x, float y) {
        const float px = x - inX0, py = y - inY0, bx = inX1 - inX0, by = inY1 - inY0;
        const float lengthSquared = bx * bx + by * by;
        const float h = lengthSquared > 0 ? Priv_Clamp01((px * bx + py * by) / lengthSquared) : 0.0f;
        return std::hypot(px - bx * h, py - by * h) - inRadius;
    };
}

// Points are flat x, y pairs, copied into the closure. The distance is taken to the nearest edge,
// and its sign comes from an even-odd crossing count, so self-overlapping parts count as outside.
T_Sdf T_Sdf_Polygon(const std::vector<float>& inPoints)
{
    return [points = inPoints](float x, float y) {
        const size_t n = points.size() / 2;
        float best = 1e30f;
        bool inside = false;
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const float xi = points[2 * i], yi = points[2 * i + 1], xj = points[2 * j], yj = points[2 * j + 1];
            const float ex = xj - xi, ey = yj - yi, wx = x - xi, wy = y - yi;
            const float lengthSquared = ex * ex + ey * ey;
            const float h = lengthSquared > 0 ? Priv_Clamp01((wx * ex + wy * ey) / lengthSquared) : 0.0f;
            best = std::min(best, std::hypot(wx - ex * h, wy - ey * h));
            // An edge counts when it straddles the horizontal line through y and crosses it to the
            // right of x. The straddle test guarantees yi ≠ yj, so the division has a non-zero
            // divisor.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi)
                inside = !inside;
        }
        return inside ? -best : best;
    };
}

// Samples at pixel centres. Coverage 0.5 − distance, clamped, gives a one-pixel soft edge:
// distance −0.5 gives 1, 0 gives 0.5, and 0.5 gives 0. An empty rectangle means the whole mask,
// and only positive values are written.
T_Mask T_Mask_FromSdf(int inWidth, int inHeight, const T_Sdf& inSdf, int inLeft, int inTop, int inRight, int inBottom)
{
    T_Mask mask(inWidth, inHeight);
    if (inRight <= inLeft || inBottom <= inTop) {
        inLeft = 0;
        inTop = 0;
        inRight = inWidth;
        inBottom = inHeight;
    }
    inLeft = std::max(0, inLeft);
    inTop = std::max(0, inTop);
    inRight = std::min(inWidth, inRight);
    inBottom = std::min(inHeight, inBottom);
    for (int y = inTop; y < inBottom; ++y)
        for (int x = inLeft; x < inRight; ++x)
        {
            const float value = Priv_Clamp01(0.5f - inSdf(x + 0.5f, y + 0.5f));
            if (value > 0.0f)
                mask.Ref(x, y) = value;
        }
    return mask;
}

T_Paint T_Paint_Solid(const T_Color& inColor)
{
    return [=](float, float) { return inColor; };
}

// t runs from 0 at inY0 to 1 at inY1 and is passed to the stops unclamped. The stops are clamped
// at the ends of the ramp.
T_Paint T_Paint_Vertical(float inY0, float inY1, const std::vector<std::pair<float, T_Color>>& inStops)
{
    return [=](float, float y) { return Priv_Stops((y - inY0) / (inY1 - inY0), inStops); };
}

T_Paint T_Paint_Horizontal(float inX0, float inX1, const std::vector<std::pair<float, T_Color>>& inStops)
{
    return [=](float x, float) { return Priv_Stops((x - inX0) / (inX1 - inX0), inStops); };
}

// t is the distance from the centre divided by the radius, so the last stop's colour fills
// everything beyond the radius.
T_Paint T_Paint_Radial(float inX, float inY, float inRadius, const std::vector<std::pair<float, T_Color>>& inStops)
{
    return [=](float x, float y) { return Priv_Stops(std::hypot(x - inX, y - inY) / inRadius, inStops); };
}

T_Image::T_Image(int inWidth, int inHeight, const T_Color& inFill)
    : fWidth(inWidth), fHeight(inHeight), fPixels(static_cast<size_t>(inWidth) * inHeight, inFill)
{
}

// Source-over blending with unpremultiplied colour, limited to the mask's bounds clipped to the
// image. Semi-opaque paint at 0.5 coverage over opaque white gives outA = 1 and r = s.r·0.5 + 0.5.
// Dividing by outA turns the premultiplied sum back into straight colour.
void T_Image::Paint(const T_Mask& inMask, const T_Paint& inPaint, float inOpacity)
{
    for (int y = std::max(0, inMask.Top()); y < std::min(fHeight, inMask.Bottom()); ++y)
        for (int x = std::max(0, inMask.Left()); x < std::min(fWidth, inMask.Right()); ++x) {
            const float coverage = inMask.At(x, y) * inOpacity;
            if (coverage <= 0.0f)
                continue;
            const T_Color source = inPaint(x + 0.5f, y + 0.5f);
            const float sa = Priv_Clamp01(source.a * coverage);
            if (sa <= 0.0f)
                continue;
            T_Color& d = Ref(x, y);
            const float outA = sa + d.a * (1.0f - sa);
            if (outA <= 0.0f)
                continue;
            d.r = (source.r * sa + d.r * d.a * (1.0f - sa)) / outA;
            d.g = (source.g * sa + d.g * d.a * (1.0f - sa)) / outA;
            d.b = (source.b * sa + d.b * d.a * (1.0f - sa)) / outA;
            d.a = outA;
        }
}

// Adds light rather than covering what is already there. Colour channels are clamped to 1, so
// strong light saturates.
void T_Image::PaintAdd(const T_Mask& inMask, const T_Paint& inPaint, float inOpacity)
{
    for (int y = std::max(0, inMask.Top()); y < std::min(fHeight, inMask.Bottom()); ++y)
        for (int x = std::max(0, inMask.Left()); x < std::min(fWidth, inMask.Right()); ++x) {
            const float coverage = inMask.At(x, y) * inOpacity;
            if (coverage <= 0.0f)
                continue;
            const T_Color source = inPaint(x + 0.5f, y + 0.5f);
            const float amount = source.a * coverage;
            T_Color& d = Ref(x, y);
            // Light added onto a transparent pixel makes it as opaque as the light is strong.
            const float outA = Priv_Clamp01(d.a + amount * (1.0f - d.a));
            // keep weights the existing colour by its share of the new alpha. On a transparent
            // pixel, white light at amount 0.5 gives outA 0.5, keep 0 and r = 0.5 / 0.5 = 1. On an
            // opaque pixel, outA and keep are 1 and the light is simply added.
            const float keep = outA > 0 ? d.a / outA : 0.0f;
            d.r = Priv_Clamp01(d.r * keep + source.r * amount / std::max(outA, 1e-6f));
            d.g = Priv_Clamp01(d.g * keep + source.g * amount / std::max(outA, 1e-6f));
            d.b = Priv_Clamp01(d.b * keep + source.b * amount / std::max(outA, 1e-6f));
            d.a = outA;
        }
}

// Composites another image with source-over at an offset; pixels that fall outside this image are
// dropped. sa > 0 makes outA positive, so the division is defined.
void T_Image::Draw(const T_Image& inOther, int inX, int inY, float inOpacity)
{
    for (int y = 0; y < inOther.Height(); ++y)
        for (int x = 0; x < inOther.Width(); ++x) {
            const int tx = x + inX, ty = y + inY;
            if (tx < 0 || ty < 0 || tx >= fWidth || ty >= fHeight)
                continue;
            const T_Color& s = inOther.At(x, y);
            const float sa = Priv_Clamp01(s.a * inOpacity);
            if (sa <= 0.0f)
                continue;
            T_Color& d = Ref(tx, ty);
            const float outA = sa + d.a * (1.0f - sa);
            d.r = (s.r * sa + d.r * d.a * (1.0f - sa)) / outA;
            d.g = (s.g * sa + d.g * d.a * (1.0f - sa)) / outA;
            d.b = (s.b * sa + d.b * d.a * (1.0f - sa)) / outA;
            d.a = outA;
        }
}

T_Mask T_Image::AlphaMask() const
{
    T_Mask mask(fWidth, fHeight);
    for (int y = 0; y < fHeight; ++y)
        for (int x = 0; x < fWidth; ++x)
            mask.Ref(x, y) = At(x, y).a;
    return mask;
}

// Pixels that fall outside the source keep the new image's initial colour.
T_Image T_Image::Crop(int inLeft, int inTop, int inWidth, int inHeight) const
{
    T_Image part(inWidth, inHeight);
    for (int y = 0; y < inHeight; ++y)
        for (int x = 0; x < inWidth; ++x) {
            const int sx = x + inLeft, sy = y + inTop;
            if (sx >= 0 && sy >= 0 && sx < fWidth && sy < fHeight)
                part.Ref(x, y) = At(sx, sy);
        }
    return part;
}

// The same margin is removed from both sides so the content keeps its centre. On each axis the
// margin is the smaller of the two empty sides. For width 10 with content in columns 2–6, margins
// are 2 and 3, so columns 2–7 (width 6) remain. An image with nothing above the threshold is
// returned unchanged.
T_Image T_Image::TrimmedAboutCentre(float inAlpha) const
{
    int left = fWidth, right = -1, top = fHeight, bottom = -1;
    for (int y = 0; y < fHeight; ++y)
        for (int x = 0; x < fWidth; ++x)
            if (At(x, y).a > inAlpha) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        return *this;
    const int sideways = std::min(left, fWidth - 1 - right), upright = std::min(top, fHeight - 1 - bottom);
    return Crop(sideways, upright, fWidth - 2 * sideways, fHeight - 2 * upright);
}

std::vector<T_Image> T_Image_TrimmedAboutCentre(const std::vector<T_Image>& inImages, float inAlpha)
{
    std::vector<T_Image> trimmed;
    for (const T_Image& image : inImages)
        trimmed.push_back(image.TrimmedAboutCentre(inAlpha));
    return trimmed;
}

// Trims each image about its centre, then crops each again from its original. Each keeps its
// trimmed width, and all take the tallest trimmed height, centred and capped at that image's own
// height. The results line up on one height.
std::vector<T_Image> T_Image_TrimmedToOneHeight(const std::vector<T_Image>& inImages, float inAlpha)
{
    std::vector<T_Image> trimmed = T_Image_TrimmedAboutCentre(inImages, inAlpha);
    int height = 0;
    for (const T_Image& image : trimmed)
        height = std::max(height, image.Height());
    for (size_t i = 0; i < trimmed.size(); ++i) {
        const T_Image& whole = inImages[i];
        const int width = trimmed[i].Width(), h = std::min(height, whole.Height());
        trimmed[i] = whole.Crop((whole.Width() - width) / 2, (whole.Height() - h) / 2, width, h);
    }
    return trimmed;
}

// Mixes the three inputs into one 32-bit hash. Its low 24 bits are mapped into [0, 1), the
// precision a float holds exactly.
float T_Hash01(uint32_t inA, uint32_t inB, uint32_t inSeed)
{
    uint32_t h = inA * 0x8DA6B343u ^ inB * 0xD8163841u ^ inSeed * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

// Value noise: each octave hashes the four corners of the lattice cell around (x, y) and blends
// them with smoothstep weights. Each octave halves the amplitude, doubles the frequency and uses a
// different seed. Dividing by the sum of the amplitudes keeps the result in [0, 1); three octaves,
// for example, sum 0.5 + 0.25 + 0.125 = 0.875.
float T_Noise(float x, float y, uint32_t inSeed, int inOctaves)
{
    float total = 0.0f, amplitude = 0.5f, norm = 0.0f;
    for (int octave = 0; octave < inOctaves; ++octave) {
        const float fx = std::floor(x), fy = std::floor(y);
        const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        const float tx = x - fx, ty = y - fy;
        // Smoothstep 3t² − 2t³ has zero slope at the cell edges, so no creases show along lattice
        // lines.
        const float sx = tx * tx * (3 - 2 * tx), sy = ty * ty * (3 - 2 * ty);
        const uint32_t seed = inSeed + static_cast<uint32_t>(octave) * 977u;
        const float a = T_Hash01(static_cast<uint32_t>(ix), static_cast<uint32_t>(iy), seed);
        const float b = T_Hash01(static_cast<uint32_t>(ix + 1), static_cast<uint32_t>(iy), seed);
        const float c = T_Hash01(static_cast<uint32_t>(ix), static_cast<uint32_t>(iy + 1), seed);
        const float d = T_Hash01(static_cast<uint32_t>(ix + 1), static_cast<uint32_t>(iy + 1), seed);
        total += amplitude * ((a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sy);
        norm += amplitude;
        amplitude *= 0.5f;
        x *= 2.0f;
        y *= 2.0f;
    }
    return total / norm;
}
