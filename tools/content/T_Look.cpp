// Shared drawing steps of Corvane's look.
#include "T_Look.h"

#include "T_Theme.h"

#include <algorithm>
#include <cmath>

// Draws the letters as a coverage mask the size of the whole picture, then layers glow, shadow,
// outline and fill in that order, each painted over the last, so the fill ends on top and the
// outline covers the shadow. The returned width comes from Measure, not from what was drawn.
float T_Look_Text(T_Image& ioImage, const T_Glyphs& inGlyphs, const std::string& inText, float inX, float inBaseline,
                  const T_Look_Lettering& inStyle)
{
    T_Mask letters(ioImage.Width(), ioImage.Height());
    inGlyphs.Draw(letters, inText, inX, inBaseline, inStyle.tracking);
    // The rim is the letters grown by the outline radius rounded up (1.5 gives 2). With no outline
    // the rim is the letters themselves, so glow and shadow still follow the letter shapes.
    const T_Mask rim = inStyle.outline > 0 ? letters.Dilate(static_cast<int>(std::ceil(inStyle.outline))) : letters;
    // Glow is added light, so it brightens what lies beneath rather than covering it.
    if (inStyle.glowRadius > 0)
        ioImage.PaintAdd(rim.Blur(inStyle.glowRadius), T_Paint_Solid(inStyle.glowColor), inStyle.glowOpacity);
    if (inStyle.shadowOpacity > 0) {
        // The shadow offset is truncated to whole pixels toward zero, so 1.7 moves it by 1.
        const T_Mask shadow = rim.Offset(static_cast<int>(inStyle.shadowDx), static_cast<int>(inStyle.shadowDy))
                                  .Blur(inStyle.shadowBlur);
        ioImage.Paint(shadow, T_Paint_Solid(T_RGB(0, 0, 0)), inStyle.shadowOpacity);
    }
    if (inStyle.outline > 0)
        ioImage.Paint(rim, T_Paint_Solid(inStyle.outlineColor));
    // An empty fill paint falls back to solid ivory.
    ioImage.Paint(letters, inStyle.fill ? inStyle.fill : T_Paint_Solid(kT_Theme_Ivory));
    return inGlyphs.Measure(inText, inStyle.tracking);
}

void T_Look_TextCentred(T_Image& ioImage, const T_Glyphs& inGlyphs, const std::string& inText, float inCentreX,
                        float inBaseline, const T_Look_Lettering& inStyle)
{
    // Centres by moving the pen left by half the measured width and rounding, so the pen starts on
    // a whole pixel: centre 320 and width 101 give 269.5, which rounds to 270.
    const float width = inGlyphs.Measure(inText, inStyle.tracking);
    T_Look_Text(ioImage, inGlyphs, inText, std::round(inCentreX - width / 2.0f), inBaseline, inStyle);
}

void T_Look_Panel(T_Image& ioImage, const T_Layout_Rect& r, float inRadius, const T_Color& inTop,
                  const T_Color& inBottom)
{
    const int w = ioImage.Width(), h = ioImage.Height();
    const float l = static_cast<float>(r.left), t = static_cast<float>(r.top), rr = static_cast<float>(r.right),
                b = static_cast<float>(r.bottom);
    // The outer plate is evaluated in a box grown by 2 pixels to leave room for its soft edge.
    const T_Mask outer = T_Mask_FromSdf(w, h, T_Sdf_RoundRect(l, t, rr, b, inRadius), r.left - 2, r.top - 2,
                                        r.right + 2, r.bottom + 2);
    // The face is inset by 1.5 pixels with a radius one smaller, so about 1.5 pixels of the dark
    // outer plate stay visible as a rim.
    const T_Mask face = T_Mask_FromSdf(w, h, T_Sdf_RoundRect(l + 1.5f, t + 1.5f, rr - 1.5f, b - 1.5f, inRadius - 1),
                                       r.left, r.top, r.right, r.bottom);
    ioImage.Paint(outer, T_Paint_Solid(T_RGB(4, 6, 16)));
    // The face gradient runs from the rect's top to its bottom, whatever the mask covers.
    ioImage.Paint(face, T_Paint_Vertical(t, b, {{0.0f, inTop}, {1.0f, inBottom}}));
    // Light along the top edge, shade along the bottom.
    T_Mask topEdge = face;
    // What is left is the strip of face that its copy shifted by 2 rows does not cover, about two
    // rows deep along the top and its corners.
    topEdge.Subtract(face.Offset(0, 2));
    ioImage.PaintAdd(topEdge, T_Paint_Solid(T_RGB(255, 255, 255)), 0.35f);
    T_Mask bottomEdge = face;
    // The same with the copy shifted the other way leaves the bottom two rows, which are darkened
    // rather than lit.
    bottomEdge.Subtract(face.Offset(0, -2));
    ioImage.Paint(bottomEdge, T_Paint_Solid(T_RGB(0, 0, 0)), 0.35f);
}

void T_Look_Well(T_Image& ioImage, const T_Layout_Rect& r, float inRadius)
{
    const int w = ioImage.Width(), h = ioImage.Height();
    const float l = static_cast<float>(r.left), t = static_cast<float>(r.top), rr = static_cast<float>(r.right),
                b = static_cast<float>(r.bottom);
    // The rim is the window grown by one pixel; after the inside is painted over it, only this
    // one-pixel band shows.
    const T_Mask rim = T_Mask_FromSdf(w, h, T_Sdf_RoundRect(l - 1, t - 1, rr + 1, b + 1, inRadius + 1), r.left - 3,
                                      r.top - 3, r.right + 3, r.bottom + 3);
    const T_Mask inside = T_Mask_FromSdf(w, h, T_Sdf_RoundRect(l, t, rr, b, inRadius), r.left - 1, r.top - 1,
                                         r.right + 1, r.bottom + 1);
    T_Mask lowerRim = rim;
    // Taking away the rim shifted by one row leaves its lowest row, which gets the pale lit edge.
    lowerRim.Subtract(rim.Offset(0, -1));
    ioImage.PaintAdd(lowerRim, T_Paint_Solid(T_RGB(190, 210, 255)), 0.35f);
    ioImage.Paint(inside, T_Paint_Vertical(t, b, {{0.0f, T_RGB(2, 3, 10)}, {1.0f, T_RGB(12, 18, 38)}}));
    T_Mask innerShade = inside;
    // The top three rows of the inside are darkened by half, so the window reads as sunken beneath
    // its upper edge.
    innerShade.Subtract(inside.Offset(0, 3));
    ioImage.Paint(innerShade, T_Paint_Solid(T_RGB(0, 0, 0)), 0.5f);
}

void T_Look_Rivet(T_Image& ioImage, float inX, float inY)
{
    const int w = ioImage.Width(), h = ioImage.Height();
    const int x = static_cast<int>(inX), y = static_cast<int>(inY);
    // A dark disc offset down and right is the rivet's shadow; the box from x-4 to x+5 covers its
    // 2.6 radius, the offset and the soft edge.
    ioImage.Paint(T_Mask_FromSdf(w, h, T_Sdf_Circle(inX + 0.5f, inY + 0.8f, 2.6f), x - 4, y - 4, x + 5, y + 5),
                  T_Paint_Solid(T_RGB(0, 0, 0)), 0.6f);
    // The radial paint is centred up and left of the rivet, so its highlight falls on that side.
    ioImage.Paint(T_Mask_FromSdf(w, h, T_Sdf_Circle(inX, inY, 2.2f), x - 4, y - 4, x + 5, y + 5),
                  T_Paint_Radial(inX - 0.8f, inY - 0.8f, 3.0f,
                                 {{0.0f, T_RGB(235, 240, 250)}, {0.5f, T_RGB(130, 146, 178)}, {1.0f, T_RGB(50, 60, 90)}}));
}

void T_Look_Sky(T_Image& ioImage, uint32_t inSeed, const T_Color& inNebulaA, const T_Color& inNebulaB)
{
    const int w = ioImage.Width(), h = ioImage.Height();
    const T_Paint sky = T_Paint_Vertical(0.0f, static_cast<float>(h), {{0.0f, T_RGB(4, 6, 18)},
                                                                        {0.55f, T_RGB(12, 18, 44)},
                                                                        {1.0f, T_RGB(24, 18, 48)}});
    // Every pixel is overwritten, so whatever the picture held before is lost.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            T_Color c = sky(x + 0.5f, y + 0.5f);
            // Two layers of cloud, each thinned out so that the sky shows between them.
            const float a = std::max(0.0f, T_Noise(x / 150.0f, y / 120.0f, inSeed, 5) - 0.45f) * 1.8f;
            const float b = std::max(0.0f, T_Noise(x / 90.0f + 7.0f, y / 140.0f, inSeed + 11, 5) - 0.5f) * 1.6f;
            // Fine noise scales the clouds by 0.7 to 1.3 to give them texture.
            const float detail = 0.7f + 0.6f * T_Noise(x / 18.0f, y / 18.0f, inSeed + 23, 3);
            c.r += (inNebulaA.r * a + inNebulaB.r * b) * 0.55f * detail;
            c.g += (inNebulaA.g * a + inNebulaB.g * b) * 0.55f * detail;
            c.b += (inNebulaA.b * a + inNebulaB.b * b) * 0.55f * detail;
            // The sky is always fully opaque.
            c.a = 1.0f;
            ioImage.Ref(x, y) = c;
        }
    // Stars: many faint ones, fewer bright ones with a cross of light.
    const int count = w * h / 700;
    for (int i = 0; i < count; ++i) {
        const float sx = T_Hash01(static_cast<uint32_t>(i), 1, inSeed) * w;
        const float sy = T_Hash01(static_cast<uint32_t>(i), 2, inSeed) * h;
        // Cubing the hash makes most stars faint: a hash of 0.5 gives 0.125. Only hashes above
        // about 0.82 pass 0.55 and get a cross.
        const float brightness = std::pow(T_Hash01(static_cast<uint32_t>(i), 3, inSeed), 3.0f);
        const float tint = T_Hash01(static_cast<uint32_t>(i), 4, inSeed);
        const T_Color color = T_Color_Mix(T_RGB(170, 200, 255), T_RGB(255, 228, 190), tint);
        const float radius = 0.6f + brightness * 1.1f;
        // Crossed stars get arms of 5.75 to 8 pixels.
        const float arm = brightness > 0.55f ? 3.0f + brightness * 5.0f : 0.0f;
        const T_Sdf core = T_Sdf_Circle(sx, sy, radius);
        const T_Sdf across = T_Sdf_Capsule(sx - arm, sy, sx + arm, sy, 0.35f);
        const T_Sdf down = T_Sdf_Capsule(sx, sy - arm, sx, sy + arm, 0.35f);
        // The window reaches 6 pixels past the arms, enough for the core and the halo.
        const int reach = static_cast<int>(arm) + 6;
        for (int y = static_cast<int>(sy) - reach; y <= static_cast<int>(sy) + reach; ++y)
            for (int x = static_cast<int>(sx) - reach; x <= static_cast<int>(sx) + reach; ++x) {
                // Stars near the border are clipped, not wrapped.
                if (x < 0 || y < 0 || x >= w || y >= h)
                    continue;
                const float px = x + 0.5f, py = y + 0.5f;
                // Core coverage is 0.5 minus the distance, clamped, so the edge is about one pixel
                // soft; it is weighted from 0.25 for the faintest stars to 1 for the brightest.
                float light = std::clamp(0.5f - core(px, py), 0.0f, 1.0f) * (0.25f + 0.75f * brightness);
                if (arm > 0.0f) {
                    const float cross = std::max(std::clamp(0.5f - across(px, py), 0.0f, 1.0f),
                                                 std::clamp(0.5f - down(px, py), 0.0f, 1.0f));
                    // The halo falls off as exp(-d²/8): at 2 pixels from the centre it is about
                    // 0.61.
                    const float halo = std::exp(-((px - sx) * (px - sx) + (py - sy) * (py - sy)) / 8.0f);
                    light += 0.5f * brightness * cross + 0.35f * halo;
                }
                T_Color& c = ioImage.Ref(x, y);
                // Each channel is capped at 1, so overlapping stars saturate rather than overflow.
                c.r = std::min(1.0f, c.r + color.r * light);
                c.g = std::min(1.0f, c.g + color.g * light);
                c.b = std::min(1.0f, c.b + color.b * light);
            }
    }
}

void T_Look_Vignette(T_Image& ioImage, float inStrength)
{
    const float cx = ioImage.Width() / 2.0f, cy = ioImage.Height() / 2.0f;
    // Distances are measured as a fraction of the centre-to-corner length, so each corner is at 1.
    const float reach = std::hypot(cx, cy);
    for (int y = 0; y < ioImage.Height(); ++y)
        for (int x = 0; x < ioImage.Width(); ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / reach;
            // Pixels within 0.35 of that length are untouched, and the darkening grows with the
            // square, reaching the full strength at the corners: with strength 0.5, d 0.675 gives
            // 0.25 and keeps 0.875.
            const float keep = 1.0f - inStrength * std::pow(std::max(0.0f, d - 0.35f) / 0.65f, 2.0f);
            T_Color& c = ioImage.Ref(x, y);
            // Only rgb is scaled, so alpha stays as it was.
            c = T_Color_Scale(c, keep);
        }
}
