// The arsenal's drawing kit.
#include "T_Shapes.h"

#include <algorithm>
#include <cmath>

namespace {

// Every angle argument in this file is in degrees and goes through this factor before cos or sin.
constexpr float kPriv_DegreesToRadians = 3.14159265358979f / 180.0f;

// Scales each channel by 1 + inLight and clamps it at 1, so light -0.6 leaves 40% and 0.6 gives
// 160%. Gloss then blends toward white only on the lit side: gloss 0.5 with light 0.5 mixes 0.4 of
// the way to white. Alpha is kept.
T_Color Priv_Lit(const T_Color& inColor, float inLight, float inGloss)
{
    const float f = 1.0f + inLight;
    T_Color c{std::min(1.0f, inColor.r * f), std::min(1.0f, inColor.g * f), std::min(1.0f, inColor.b * f), inColor.a};
    if (inGloss > 0 && inLight > 0)
        c = T_Color_Mix(c, T_RGB(255, 255, 255, c.a), std::min(1.0f, inGloss * inLight * 1.6f));
    return c;
}

} // namespace

// Appends the right half's points in reverse order with x negated, so the outline runs down the
// right side and back up the left without crossing. For {0,-10, 5,0, 0,10} it appends (0,10),
// (-5,0), (0,-10), so points on the axis appear twice.
T_Sdf T_Shapes_Mirror(const std::vector<float>& inRightHalf)
{
    std::vector<float> points = inRightHalf;
    for (size_t i = inRightHalf.size(); i >= 2; i -= 2) {
        points.push_back(-inRightHalf[i - 2]);
        points.push_back(inRightHalf[i - 1]);
    }
    return T_Sdf_Polygon(points);
}

// The normalised radius times the smaller radius is exact only on a circle; elsewhere just the
// sign and the zero edge are exact. The value is negative inside.
T_Sdf T_Shapes_Ellipse(float inX, float inY, float inRadiusX, float inRadiusY)
{
    return [=](float x, float y) {
        const float dx = (x - inX) / inRadiusX, dy = (y - inY) / inRadiusY;
        const float d = std::sqrt(dx * dx + dy * dy);
        return (d - 1.0f) * std::min(inRadiusX, inRadiusY);
    };
}

// With negative meaning inside, the minimum is inside either shape, and max(A, -B) is inside A but
// outside B.
T_Sdf T_Shapes_Union(const T_Sdf& inA, const T_Sdf& inB)
{
    return [=](float x, float y) { return std::min(inA(x, y), inB(x, y)); };
}

T_Sdf T_Shapes_Subtract(const T_Sdf& inA, const T_Sdf& inB)
{
    return [=](float x, float y) { return std::max(inA(x, y), -inB(x, y)); };
}

// The shape is sampled at the point shifted back, so a positive inDx moves it toward +x.
T_Sdf T_Shapes_Moved(const T_Sdf& inShape, float inDx, float inDy)
{
    return [=](float x, float y) { return inShape(x - inDx, y - inDy); };
}

// The sample point is turned back by the angle, which turns the shape forward. At 90 degrees the
// nose point (0, -1) lands at (1, 0), the same direction Render uses for a heading of 90.
T_Sdf T_Shapes_Turned(const T_Sdf& inShape, float inDegrees)
{
    const float c = std::cos(inDegrees * kPriv_DegreesToRadians), s = std::sin(inDegrees * kPriv_DegreesToRadians);
    return [=](float x, float y) { return inShape(c * x + s * y, -s * x + c * y); };
}

// Vertex i sits at inDegrees + 360·i/n, measured clockwise from -y through (sin, -cos), so 0
// degrees puts the first corner straight toward the nose.
T_Sdf T_Shapes_Regular(float inX, float inY, float inRadius, int inSides, float inDegrees)
{
    std::vector<float> points;
    for (int i = 0; i < inSides; ++i) {
        const float a = (inDegrees + 360.0f * i / inSides) * kPriv_DegreesToRadians;
        points.push_back(inX + inRadius * std::sin(a));
        points.push_back(inY - inRadius * std::cos(a));
    }
    return T_Sdf_Polygon(points);
}

T_Image T_Shapes_Render(const T_Body& inBody, int inWidth, int inHeight, int inHeading, float inScale)
{
    const float a = static_cast<float>(inHeading) * kPriv_DegreesToRadians;
    const float c = std::cos(a), s = std::sin(a);
    const float cx = inWidth * 0.5f, cy = inHeight * 0.5f;
    // Output (px, py) to the unit's frame: the inverse of turning the nose (0, -1) to (sin a, -cos a).
    auto place = [=](const T_Sdf& inShape) -> T_Sdf {
        return [=](float px, float py) {
            // The distance is multiplied by inScale to bring it back into output pixels, so mask
            // edges keep the same softness at any scale.
            const float dx = (px - cx) / inScale, dy = (py - cy) / inScale;
            return inShape(c * dx + s * dy, -s * dx + c * dy) * inScale;
        };
    };
    T_Image image(inWidth, inHeight);
    std::vector<T_Mask> masks;
    T_Mask silhouette(inWidth, inHeight);
    for (const T_Part& part : inBody) {
        masks.push_back(T_Mask_FromSdf(inWidth, inHeight, place(part.shape)));
        // The silhouette is the union of every part's mask and is used only for the rim.
        silhouette.Union(masks.back());
    }
    // The dark rim first, then each part lit by the slope of its own softened coverage.
    T_Mask rim = silhouette.Dilate(1);
    // The rim is the silhouette grown by one pixel. The parts painted after it cover its inside,
    // so only a one-pixel dark ring stays visible around the outline.
    image.Paint(rim, T_Paint_Solid(T_RGB(10, 12, 18)), 0.9f);
    // Parts are painted in body order, so a later part covers an earlier one where they overlap.
    for (size_t i = 0; i < inBody.size(); ++i) {
        const T_Part& part = inBody[i];
        const T_Mask soft = masks[i].Blur(2);
        const float relief = part.relief, gloss = part.gloss;
        const T_Color color = part.color;
        image.Paint(masks[i], [&soft, relief, gloss, color](float x, float y) {
            const int ix = static_cast<int>(x), iy = static_cast<int>(y);
            // This is the difference of blurred coverage along the diagonal of output pixels. It
            // is positive on a part's upper-left edges and negative on its lower-right edges, so
            // the light stays at the upper left whatever the heading. Flat interiors get zero.
            const float slope = soft.At(ix + 1, iy + 1) - soft.At(ix - 1, iy - 1);
            // For example, slope 0.3 with relief 1 gives light 0.42. Relief 0 leaves the colour
            // unlit.
            const float light = std::max(-0.6f, std::min(0.6f, slope * 1.4f * relief));
            return Priv_Lit(color, light, gloss);
        });
    }
    return image;
}

std::vector<T_Image> T_Shapes_Directions(const T_Body& inBody, int inSize, int inDirections)
{
    std::vector<T_Image> frames;
    for (int d = 0; d < inDirections; ++d)
        frames.push_back(T_Shapes_Render(inBody, inSize, inSize, d * 360 / inDirections));
    return frames;
}

T_Image T_Shapes_Glow(int inSize, const T_Color& inCore, const T_Color& inRim, float inRadius, float inCoreShare)
{
    T_Image image(inSize, inSize);
    const float c = inSize * 0.5f;
    for (int y = 0; y < inSize; ++y)
        for (int x = 0; x < inSize; ++x) {
            // Uses pixel centres and divides by inRadius; pixels at d of 1 or more are left
            // untouched.
            const float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / inRadius;
            if (d >= 1.0f)
                continue;
            T_Color color = d < inCoreShare ? inCore : T_Color_Mix(inCore, inRim, (d - inCoreShare) / (1.0f - inCoreShare));
            // Past the core, alpha falls as (1 - u)^1.3, where u is the position across the ring.
            // With a core share of 0.4 and d 0.7, u is 0.5 and alpha is about 0.41.
            color.a = d < inCoreShare ? 1.0f : std::pow(1.0f - (d - inCoreShare) / (1.0f - inCoreShare), 1.3f);
            image.Ref(x, y) = color;
        }
    return image;
}

std::vector<T_Image> T_Shapes_Explosion(int inSize, int inFrames, uint32_t inSeed, const T_Color& inHot, float inRagged,
                                        float inLastOpacity)
{
    std::vector<T_Image> frames;
    const float c = inSize * 0.5f;
    for (int f = 0; f < inFrames; ++f) {
        // t starts at 1/n, not 0, so the first frame is already under way and the last has t = 1.
        const float t = (f + 1.0f) / inFrames;                   // 0..1 through the blast
        const float radius = c * (0.35f + 0.6f * std::sqrt(t));
        // heat reaches 0 at about t = 0.71; later frames take their fire colour from the core term
        // alone.
        const float heat = std::max(0.0f, 1.0f - t * 1.4f);      // white-hot early, smoke late
        // Full opacity until t = 0.6, then a straight fall to 0 at t = 1, floored at
        // inLastOpacity; t = 0.8 gives 0.5.
        const float fade = t < 0.6f ? 1.0f : std::max(inLastOpacity, 1.0f - (t - 0.6f) / 0.4f);
        T_Image image(inSize, inSize);
        for (int y = 0; y < inSize; ++y)
            for (int x = 0; x < inSize; ++x) {
                const float dx = x + 0.5f - c, dy = y + 0.5f - c;
                // The noise offsets drift with f, so the edge shifts from frame to frame, while
                // one seed always gives the same frames.
                const float n = T_Noise(dx * 6.0f / inSize + f * 0.35f, dy * 6.0f / inSize - f * 0.2f, inSeed, 3);
                // The local radius is scaled by 1 - inRagged/2 + inRagged·n. With inRagged 0 it is
                // the plain radius, a round ball.
                const float d = std::hypot(dx, dy) / (radius * (1.0f - inRagged * 0.5f + inRagged * n));
                if (d >= 1.0f)
                    continue;
                const float core = std::max(0.0f, 1.0f - d) * (0.6f + 0.8f * n);
                T_Color smoke = T_Color_Mix(T_RGB(70, 58, 52), T_RGB(30, 26, 26), n);
                T_Color fire = T_Color_Mix(T_RGB(200, 40, 10), inHot, std::min(1.0f, core * 1.8f));
                fire = T_Color_Mix(fire, T_RGB(255, 250, 220), std::min(1.0f, core * heat * 1.6f));
                // Smoke takes over as heat falls; only the centre, where core is large, stays
                // fiery.
                T_Color color = T_Color_Mix(smoke, fire, std::min(1.0f, heat * 1.3f + core * 0.8f));
                // Alpha rises from 0 at the edge to full once d is 2/3 or less, then is scaled by
                // the frame's fade.
                color.a = std::min(1.0f, (1.0f - d) * 3.0f) * fade;
                image.Ref(x, y) = color;
            }
        frames.push_back(image);
    }
    return frames;
}

std::vector<T_Image> T_Shapes_Debris(int inSize, int inFrames, uint32_t inSeed, const T_Color& inColor)
{
    std::vector<float> shard;
    for (int i = 0; i < 5; ++i) {
        const float a = i * 72.0f * kPriv_DegreesToRadians;
        // Five corners 72 degrees apart, each at 0.2·size plus 0.22·size times a hash of its index
        // and the seed, so each seed gives its own irregular shard.
        const float r = inSize * (0.2f + 0.22f * T_Hash01(static_cast<uint32_t>(i), 3, inSeed));
        shard.push_back(r * std::sin(a));
        shard.push_back(-r * std::cos(a));
    }
    const T_Body body{{T_Sdf_Polygon(shard), inColor, 1.2f, 0.3f}};
    std::vector<T_Image> frames;
    for (int f = 0; f < inFrames; ++f)
        frames.push_back(T_Shapes_Render(body, inSize, inSize, f * 360 / inFrames));
    return frames;
}
