// Content area: the pictures (publisher logo, the night-sky background of the loading screen
// and menus, the level-selection screen, the score-bar panel) and the eight permanent sprite
// groups (preview grid, two spare groups, menu buttons plain and lit, the Corvane logo, the
// level-selection buttons plain and lit).
#include "T_Areas.h"

#include "G_Res_Perm.h"

#include "F_TagTypes.h"
#include "T_Glyphs.h"
#include "T_Layout.h"
#include "T_Look.h"
#include "T_Mix.h"
#include "T_Pixels.h"
#include "T_Sprites.h"
#include "T_TagText.h"
#include "T_Tga.h"
#include "T_Theme.h"
#include "U_Prefs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <tuple>

namespace {

// Pack holding every picture, the preferences record and the permanent sprite groups.
const char* kPriv_Pack = "Interface";

// Font files shared by all lettering in this file: bold for titles and labels, plain for hints and
// the tag line.
const std::string kPriv_Bold = "DejaVuSans-Bold.ttf";
const std::string kPriv_Plain = "DejaVuSans.ttf";

// Stores an image as a 16-bit picture tag: converted to 555 pixels and wrapped in a TGA of the
// image's own size.
void Priv_AddPicture(T_Packs& ioPacks, const char* inID, const char* inName, const T_Image& inImage)
{
    ioPacks.Add(kPriv_Pack, kF_TagType_Image16, inID, inName,
                T_Tga_Write16(inImage.Width(), inImage.Height(), T_Pixels_ImageTo555(inImage, true)));
}

// Shared label style: the given fill and tracking over a soft shadow one pixel right and two down;
// callers add a glow where they want one.
T_Look_Lettering Priv_Label(const T_Paint& inFill, float inTracking)
{
    T_Look_Lettering style;
    style.fill = inFill;
    style.tracking = inTracking;
    style.shadowDx = 1;
    style.shadowDy = 2;
    style.shadowBlur = 2;
    style.shadowOpacity = 0.8f;
    return style;
}

// A faint planet rising at the bottom of the sky, its rim lit.
void Priv_Planet(T_Image& ioImage, float inCx, float inCy, float inRadius, uint32_t inSeed)
{
    const int w = ioImage.Width(), h = ioImage.Height();
    const T_Mask body = T_Mask_FromSdf(w, h, T_Sdf_Circle(inCx, inCy, inRadius));
    // The surface mixes noise bands stretched ten times wider than tall with a shade that darkens
    // downward.
    const T_Paint surface = [=](float x, float y) {
        const float bands = T_Noise(x / 260.0f, y / 26.0f, inSeed, 4);
        // shade is 0 at the disc's top and reaches 1 140 pixels lower; at 70 pixels down the two
        // blues mix evenly.
        const float shade = std::clamp((y - (inCy - inRadius)) / 140.0f, 0.0f, 1.0f);
        T_Color c = T_Color_Mix(T_RGB(36, 70, 104), T_RGB(14, 26, 52), shade);
        // For bands between 0 and 1 the brightness scales from 0.7 to 1.3.
        return T_Color_Scale(c, 0.7f + 0.6f * bands);
    };
    ioImage.Paint(body, surface);
    // The rim is a disc three pixels larger with the body disc, moved five pixels down, cut out: a
    // crescent thickest along the top.
    T_Mask rim = T_Mask_FromSdf(w, h, T_Sdf_Circle(inCx, inCy, inRadius + 3));
    rim.Subtract(T_Mask_FromSdf(w, h, T_Sdf_Circle(inCx, inCy + 5, inRadius)));
    ioImage.PaintAdd(rim.Blur(3), T_Paint_Solid(kT_Theme_Cyan), 0.9f);
    // The haze is a ring 26 pixels past the body with the body cut out, so its blurred glow falls
    // only outside the planet.
    T_Mask haze = T_Mask_FromSdf(w, h, T_Sdf_Circle(inCx, inCy, inRadius + 26));
    haze.Subtract(body);
    ioImage.PaintAdd(haze.Blur(14), T_Paint_Solid(T_RGB(60, 130, 220)), 0.35f);
}

T_Image Priv_Background()
{
    T_Image image(kT_Layout_ScreenWidth, kT_Layout_ScreenHeight);
    // Sky first, then the planet over it, then the vignette, which darkens both.
    T_Look_Sky(image, 17, T_RGB(40, 110, 200), T_RGB(150, 50, 140));
    // Low enough that its rim passes below the last row of the high-score table.
    Priv_Planet(image, 330.0f, 1196.0f, 740.0f, 5);
    T_Look_Vignette(image, 0.55f);
    return image;
}

T_Image Priv_LevelSelect()
{
    const int w = kT_Layout_ScreenWidth, h = kT_Layout_ScreenHeight;
    T_Image image(w, h);
    T_Look_Sky(image, 41, T_RGB(30, 150, 170), T_RGB(60, 60, 180));
    // A tactical grid over the sky.
    T_Mask grid(w, h);
    // Full coverage on every row and column divisible by 32, so lines fall at 0, 32, 64 and on.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x % 32 == 0 || y % 32 == 0)
                grid.Ref(x, y) = 1.0f;
    // Added at 7 percent before the vignette, so the grid fades toward the corners with the sky.
    image.PaintAdd(grid, T_Paint_Solid(kT_Theme_Cyan), 0.07f);
    T_Look_Vignette(image, 0.5f);

    const T_Glyphs title(T_Glyphs_FontPath(kPriv_Bold), 24);
    // The gradient runs from 24 to 46, the title's baseline, so it covers the lettering top to
    // bottom.
    T_Look_Lettering titleStyle = Priv_Label(
        T_Paint_Vertical(24, 46, {{0.0f, T_RGB(255, 236, 170)}, {1.0f, kT_Theme_Amber}}), 3.0f);
    titleStyle.glowRadius = 6;
    titleStyle.glowColor = kT_Theme_AmberDeep;
    titleStyle.glowOpacity = 0.6f;
    T_Look_TextCentred(image, title, "SELECT YOUR SECTOR", w / 2.0f, 46.0f, titleStyle);

    // Three previews, each shifted one step on both axes from the one before.
    for (int i = 0; i < 3; ++i) {
        const int x = kT_Layout_PreviewX0 + kT_Layout_PreviewStepX * i;
        const int y = kT_Layout_PreviewY0 + kT_Layout_PreviewStepY * i;
        // The panel reaches seven pixels past the well on every side.
        const T_Layout_Rect frame{x - 7, y - 7, x + kT_Layout_PreviewWidth + 7, y + kT_Layout_PreviewHeight + 7};
        T_Look_Panel(image, frame, 6.0f, kT_Theme_Steel, kT_Theme_SteelDark);
        T_Look_Well(image, T_Layout_Rect{x, y, x + kT_Layout_PreviewWidth, y + kT_Layout_PreviewHeight}, 1.0f);
        // Rivets sit four pixels inside the panel's left and top edges and five inside its right
        // and bottom.
        for (float rx : {frame.left + 4.0f, frame.right - 5.0f})
            for (float ry : {frame.top + 4.0f, frame.bottom - 5.0f})
                T_Look_Rivet(image, rx, ry);
    }
    // The selected preview stands out with amber corner marks.
    {
        // Marks the middle preview, index 1, one step from the first.
        const int x = kT_Layout_PreviewX0 + kT_Layout_PreviewStepX, y = kT_Layout_PreviewY0 + kT_Layout_PreviewStepY;
        // The corners lie eleven pixels outside the well, except the bottom, nine below it.
        const float l = x - 11.0f, t = y - 11.0f, r = x + kT_Layout_PreviewWidth + 11.0f,
                    b = y + kT_Layout_PreviewHeight + 9.0f;
        T_Mask marks(w, h);
        // Each tuple gives a corner and the signs that send its two 18-pixel strokes back along
        // the edges, so every mark forms an L.
        for (const auto& [cx, cy, dx, dy] : {std::tuple{l, t, 1.0f, 1.0f}, std::tuple{r, t, -1.0f, 1.0f},
                                             std::tuple{l, b, 1.0f, -1.0f}, std::tuple{r, b, -1.0f, -1.0f}}) {
            marks.Union(T_Mask_FromSdf(w, h, T_Sdf_Capsule(cx, cy, cx + 18 * dx, cy, 1.4f)));
            marks.Union(T_Mask_FromSdf(w, h, T_Sdf_Capsule(cx, cy, cx, cy + 18 * dy, 1.4f)));
        }
        // The blurred glow is added first and the sharp strokes painted over it.
        image.PaintAdd(marks.Blur(3), T_Paint_Solid(kT_Theme_AmberDeep), 0.8f);
        image.Paint(marks, T_Paint_Solid(kT_Theme_Amber));
    }
    // Name plate and button tray.
    T_Look_Panel(image, T_Layout_Rect{150, kT_Layout_SelectNumberY - 6, 490, kT_Layout_SelectNameY + 26}, 8.0f,
                 T_RGB(40, 52, 86), T_RGB(20, 26, 50));
    // The tray reaches 54 pixels beyond the previous and next button positions and 34 above and
    // below their row.
    T_Look_Panel(image,
                 T_Layout_Rect{kT_Layout_SelectPrevX - 54, kT_Layout_SelectButtonsY - 34, kT_Layout_SelectNextX + 54,
                               kT_Layout_SelectButtonsY + 34},
                 12.0f, T_RGB(34, 44, 74), T_RGB(16, 20, 40));
    const T_Glyphs hint(T_Glyphs_FontPath(kPriv_Plain), 11);
    T_Look_Lettering hintStyle = Priv_Label(T_Paint_Solid(kT_Theme_SteelLight), 1.0f);
    T_Look_TextCentred(image, hint, "ARROWS CHOOSE  \xB7  FIRE LAUNCHES  \xB7  ESC RETURNS", w / 2.0f, 470.0f, hintStyle);
    return image;
}

T_Image Priv_ScoreBar()
{
    // Sized to the layout's score bar, which holds both players' blocks.
    const int w = kT_Layout_ScoreBarWidth, h = kT_Layout_ScoreBarHeight;
    T_Image image(w, h);
    // Brushed steel: a vertical sheen with fine horizontal grain.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float grain = T_Noise(x / 40.0f, y / 1.5f, 77, 2);
            // sheen is 1 at x = 60, where the cosine is 1, and falls away across the width; it
            // weights the lighter blue at most 0.7.
            const float sheen = 0.5f + 0.5f * std::cos((x - 60.0f) / w * 3.0f);
            T_Color c = T_Color_Mix(T_RGB(30, 38, 64), T_RGB(70, 84, 120), sheen * 0.7f);
            // For grain between 0 and 1 the brightness scales between 0.88 and 1.12.
            c = T_Color_Scale(c, 0.88f + 0.24f * grain);
            // Alpha is forced to 1 so every pixel of the bar stays opaque after scaling.
            c.a = 1.0f;
            image.Ref(x, y) = c;
        }
    // Edge lines and the divider between the two players.
    T_Mask edges(w, h);
    // Only the two leftmost columns get edge coverage, the outer one full and the next 0.6.
    for (int y = 0; y < h; ++y) {
        edges.Ref(0, y) = 1.0f;
        edges.Ref(1, y) = 0.6f;
    }
    image.Paint(edges, T_Paint_Solid(T_RGB(0, 0, 0)), 0.8f);
    const T_Glyphs label(T_Glyphs_FontPath(kPriv_Bold), 12);
    const T_Glyphs small(T_Glyphs_FontPath(kPriv_Bold), 9);
    // Player 1's block starts at the top, player 2's one block height lower; each gets its own
    // panel, header and wells.
    for (int player = 0; player < 2; ++player) {
        const int top = player * kT_Layout_BarBlockHeight;
        T_Look_Panel(image, T_Layout_Rect{4, top + 3, w - 4, top + kT_Layout_BarBlockHeight - 3}, 7.0f,
                     T_RGB(64, 78, 116), T_RGB(30, 38, 64));
        // Amber heads player 1, cyan player 2.
        const T_Color accent = player == 0 ? kT_Theme_Amber : kT_Theme_Cyan;
        T_Look_Lettering header = Priv_Label(T_Paint_Solid(accent), 2.0f);
        header.glowRadius = 4;
        header.glowColor = accent;
        header.glowOpacity = 0.35f;
        T_Look_TextCentred(image, label, player == 0 ? "PLAYER 1" : "PLAYER 2", w / 2.0f, top + 18.0f, header);
        // Eight wells per block at the layout's element rectangles; elements 6 and 7 take the
        // smaller corner radius of 3.
        for (int element = 0; element < 8; ++element)
            T_Look_Well(image, T_Layout_BarElement(player, element), element == 6 || element == 7 ? 3.0f : 4.0f);
        const T_Look_Lettering caption = Priv_Label(T_Paint_Solid(kT_Theme_SteelLight), 1.0f);
        // The captions are placed from the element rectangles, so they follow any change to the
        // layout.
        const T_Layout_Rect lives = T_Layout_BarElement(player, 2);
        T_Look_TextCentred(image, small, "LIVES", (lives.left + lives.right) / 2.0f, lives.top - 4.0f, caption);
        const T_Layout_Rect arms = T_Layout_BarElement(player, 5);
        T_Look_Text(image, small, "ARMS", arms.right + 6.0f, arms.top + 24.0f, caption);
        const T_Layout_Rect shield = T_Layout_BarElement(player, 6);
        T_Look_Text(image, small, "SHIELD", shield.left + 2.0f, shield.top - 3.0f, caption);
        const T_Layout_Rect power = T_Layout_BarElement(player, 7);
        T_Look_Text(image, small, "POWER", power.left + 2.0f, power.top - 3.0f, caption);
        // One rivet near each corner of a player's block.
        for (float rx : {9.0f, w - 10.0f})
            for (float ry : {top + 8.0f, top + kT_Layout_BarBlockHeight - 9.0f})
                T_Look_Rivet(image, rx, ry);
    }
    return image;
}

// The publisher: Ninefold Kite, a kite of nine facets over its name, on black.
T_Image Priv_Publisher()
{
    const int w = 420, h = 260;
    T_Image image(w, h, T_RGB(0, 0, 0));
    const float cx = w / 2.0f;
    // The kite's corners (top, right, left, bottom), split bilinearly into a 3 x 3 lattice.
    const float corners[4][2] = {{cx, 14.0f}, {cx + 60.0f, 74.0f}, {cx - 60.0f, 74.0f}, {cx, 172.0f}};
    // Bilinear blend of the four corners: u = v = 0 gives the top, u = 1 the right, v = 1 the
    // left, both 1 the bottom; u = v = 0.5 weighs each corner a quarter, giving (cx, 83.5).
    auto point = [&](float u, float v) {
        const float a = (1 - u) * (1 - v), b = u * (1 - v), c = (1 - u) * v, d = u * v;
        return std::pair<float, float>{a * corners[0][0] + b * corners[1][0] + c * corners[2][0] + d * corners[3][0],
                                       a * corners[0][1] + b * corners[1][1] + c * corners[2][1] + d * corners[3][1]};
    };
    const T_Color colors[3] = {T_RGB(36, 200, 214), T_RGB(250, 184, 60), T_RGB(228, 84, 60)};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The cell's four lattice points, taken round the quad in order.
            const auto a = point(i / 3.0f, j / 3.0f), b = point((i + 1) / 3.0f, j / 3.0f),
                       c = point((i + 1) / 3.0f, (j + 1) / 3.0f), d = point(i / 3.0f, (j + 1) / 3.0f);
            const std::vector<float> quad{a.first, a.second, b.first, b.second, c.first, c.second, d.first, d.second};
            // Each facet a little smaller than its cell, so that thin dark seams part them.
            T_Mask facet = T_Mask_FromSdf(w, h, [inner = T_Sdf_Polygon(quad)](float x, float y) { return inner(x, y) + 1.0f; });
            // The colour index steps by 1 along i and by 2 along j, modulo 3, so neighbours in a
            // row or a column never share a colour.
            const T_Color base = colors[(i + 2 * j) % 3];
            // Facets darken toward the right and bottom of the lattice: 1.05 in the first cell,
            // 0.73 in the last.
            const float light = 1.05f - 0.1f * i - 0.06f * j;
            // Each facet runs from 0.2 brighter at its top corner to 0.2 darker at its opposite
            // corner.
            image.Paint(facet, T_Paint_Vertical(a.second, c.second, {{0.0f, T_Color_Scale(base, light + 0.2f)},
                                                                     {1.0f, T_Color_Scale(base, light - 0.2f)}}));
        }
    // Three linked strokes zigzag down from just under the kite's bottom corner at 172 to y = 199.
    T_Mask tail = T_Mask_FromSdf(w, h, T_Sdf_Capsule(cx, 174, cx - 8, 184, 1.1f));
    tail.Union(T_Mask_FromSdf(w, h, T_Sdf_Capsule(cx - 8, 184, cx + 5, 192, 1.1f)));
    tail.Union(T_Mask_FromSdf(w, h, T_Sdf_Capsule(cx + 5, 192, cx - 2, 199, 1.1f)));
    image.Paint(tail, T_Paint_Solid(T_RGB(200, 210, 230)));

    // The name and the tag line are centred on the kite's x.
    const T_Glyphs name(T_Glyphs_FontPath(kPriv_Bold), 30);
    T_Look_Lettering nameStyle;
    nameStyle.fill = T_Paint_Vertical(200, 226, {{0.0f, T_RGB(255, 255, 255)}, {1.0f, T_RGB(170, 190, 220)}});
    nameStyle.tracking = 4.0f;
    T_Look_TextCentred(image, name, "NINEFOLD KITE", cx, 226.0f, nameStyle);
    const T_Glyphs tag(T_Glyphs_FontPath(kPriv_Plain), 13);
    T_Look_Lettering tagStyle;
    tagStyle.fill = T_Paint_Solid(T_RGB(250, 184, 60));
    tagStyle.tracking = 7.0f;
    T_Look_TextCentred(image, tag, "SOFTWARE", cx, 248.0f, tagStyle);
    return image;
}

// --- Sprite groups -------------------------------------------------------------------------

std::vector<T_Image> Priv_GridFrames()
{
    std::vector<T_Image> frames;
    // Two tiles that differ only in which rows carry the dark stripe: phase 0 darkens even rows,
    // phase 1 odd ones.
    for (int phase = 0; phase < 2; ++phase) {
        T_Image tile(16, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                T_Color c{0.0f, 0.0f, 0.0f, 0.0f};
                if ((y + phase) % 2 == 0)
                    c = T_RGB(0, 8, 20, 0.22f);
                // The top row and left column overwrite the stripe with a faint light line, so
                // tiled copies form a grid.
                if (x == 0 || y == 0)
                    c = T_RGB(120, 220, 255, 0.16f);
                tile.Ref(x, y) = c;
            }
        frames.push_back(tile);
    }
    return frames;
}

// A four-pointed glint in four sizes.
std::vector<T_Image> Priv_SparkleFrames()
{
    std::vector<T_Image> frames;
    for (int k = 0; k < 4; ++k) {
        T_Image frame(24, 24);
        // Arms of 4, 6.5, 9 and 11.5 pixels; the largest spans 0.5 to 23.5, inside the 24-pixel
        // frame.
        const float arm = 4.0f + 2.5f * k;
        T_Mask star = T_Mask_FromSdf(24, 24, T_Sdf_Capsule(12 - arm, 12, 12 + arm, 12, 0.8f));
        star.Union(T_Mask_FromSdf(24, 24, T_Sdf_Capsule(12, 12 - arm, 12, 12 + arm, 0.8f)));
        // A blurred cyan disc of radius 2 to 5 lies under the white star.
        frame.PaintAdd(T_Mask_FromSdf(24, 24, T_Sdf_Circle(12, 12, 2.0f + k)).Blur(2), T_Paint_Solid(kT_Theme_Cyan), 0.8f);
        frame.Paint(star, T_Paint_Solid(kT_Theme_White));
        frames.push_back(frame);
    }
    return frames;
}

// Swept wing ornaments, left and right.
std::vector<T_Image> Priv_OrnamentFrames()
{
    std::vector<T_Image> frames;
    for (int side = 0; side < 2; ++side) {
        T_Image frame(60, 20);
        // Four points of a swept wing; the right-hand frame mirrors each x as 60 - x.
        std::vector<float> wing{2, 10, 58, 2, 46, 10, 58, 18};
        if (side == 1)
            for (size_t i = 0; i < wing.size(); i += 2)
                wing[i] = 60 - wing[i];
        frame.Paint(T_Mask_FromSdf(60, 20, T_Sdf_Polygon(wing)),
                    T_Paint_Vertical(2, 18, {{0.0f, kT_Theme_SteelLight}, {1.0f, kT_Theme_Steel}}));
        frames.push_back(frame);
    }
    return frames;
}

// Both menu button groups take their frame order from this list.
const char* kPriv_MenuLabels[7] = {"ONE PLAYER", "TWO PLAYERS", "PREFERENCES", "LAST FILM",
                                   "HIGH SCORES", "DEMO", "QUIT"};

T_Image Priv_MenuButton(const T_Glyphs& inGlyphs, const char* inLabel, bool inLit)
{
    const int margin = 4;
    // A four-pixel margin around the button leaves room for the lit glow, grown 3 and blurred 4
    // beyond the body.
    const int w = kT_Layout_MenuButtonWidth + 2 * margin, h = kT_Layout_MenuButtonHeight + 2 * margin;
    T_Image frame(w, h);
    const float l = margin, t = margin, r = w - margin, b = h - margin;
    const T_Mask body = T_Mask_FromSdf(w, h, T_Sdf_RoundRect(l, t, r, b, 8.0f));
    if (inLit)
        frame.PaintAdd(body.Dilate(3).Blur(4), T_Paint_Solid(kT_Theme_Amber), 0.9f);
    // The body is painted dark and the face two pixels inside it, so a dark border remains.
    frame.Paint(body, T_Paint_Solid(T_RGB(4, 6, 16)));
    const T_Mask face = T_Mask_FromSdf(w, h, T_Sdf_RoundRect(l + 2, t + 2, r - 2, b - 2, 6.0f));
    // Both gradients jump between 0.48 and 0.52, splitting the face hard across its middle.
    if (inLit)
        frame.Paint(face, T_Paint_Vertical(t, b, {{0.0f, T_RGB(255, 226, 140)}, {0.48f, kT_Theme_Amber},
                                                  {0.52f, T_RGB(236, 140, 34)}, {1.0f, kT_Theme_AmberDeep}}));
    else
        frame.Paint(face, T_Paint_Vertical(t, b, {{0.0f, T_RGB(112, 132, 176)}, {0.48f, kT_Theme_Steel},
                                                  {0.52f, T_RGB(52, 66, 102)}, {1.0f, kT_Theme_SteelDark}}));
    // shine is the face minus a copy moved two pixels down: its top two rows, added in white.
    T_Mask shine = face;
    shine.Subtract(face.Offset(0, 2));
    frame.PaintAdd(shine, T_Paint_Solid(kT_Theme_White), 0.5f);
    // End caps: small chevrons.
    for (int side = 0; side < 2; ++side) {
        // Each chevron sits twelve pixels inside its end and points toward the centre: dir is +1
        // on the left, -1 on the right.
        const float x = side == 0 ? l + 12 : r - 12, dir = side == 0 ? 1.0f : -1.0f, cy = h / 2.0f;
        T_Mask chevron = T_Mask_FromSdf(w, h, T_Sdf_Capsule(x, cy - 5, x + 5 * dir, cy, 1.3f));
        chevron.Union(T_Mask_FromSdf(w, h, T_Sdf_Capsule(x + 5 * dir, cy, x, cy + 5, 1.3f)));
        frame.Paint(chevron, T_Paint_Solid(inLit ? T_RGB(90, 30, 0) : kT_Theme_Amber));
    }
    T_Look_Lettering style;
    style.tracking = 2.0f;
    // Lit buttons take dark lettering without a shadow; plain ones light lettering over a tight
    // dark shadow.
    if (inLit) {
        style.fill = T_Paint_Solid(T_RGB(36, 14, 0));
        style.shadowDx = 0;
        style.shadowDy = 1;
        style.shadowOpacity = 0.0f;
    } else {
        style.fill = T_Paint_Vertical(t + 8, b - 8, {{0.0f, kT_Theme_White}, {1.0f, T_RGB(196, 210, 236)}});
        style.shadowDx = 1;
        style.shadowDy = 1;
        style.shadowBlur = 1;
        style.shadowOpacity = 0.9f;
    }
    // The baseline sits 36 percent of the ascender below the middle, rounded to a whole pixel.
    const float baseline = h / 2.0f + inGlyphs.Ascender() * 0.36f;
    T_Look_TextCentred(frame, inGlyphs, inLabel, w / 2.0f, std::round(baseline), style);
    return frame;
}

std::vector<T_Image> Priv_MenuButtons(bool inLit)
{
    // One glyph set serves all seven labels.
    const T_Glyphs glyphs(T_Glyphs_FontPath(kPriv_Bold), 16);
    std::vector<T_Image> frames;
    for (const char* label : kPriv_MenuLabels)
        frames.push_back(Priv_MenuButton(glyphs, label, inLit));
    return frames;
}

T_Image Priv_Logo()
{
    const int w = 300, h = 132;
    T_Image frame(w, h);
    // Wings swept back behind the name.
    T_Mask wings(w, h);
    for (int side = 0; side < 2; ++side) {
        // Eight feathers, four a side, mirrored by s; on the right, feather 0 runs from root (190,
        // 62) to tip (296, 16) and feather 3 from (220, 89) to (278, 67).
        for (int feather = 0; feather < 4; ++feather) {
            const float s = side == 0 ? -1.0f : 1.0f;
            const float root = w / 2.0f + s * (40 + feather * 10), tipX = w / 2.0f + s * (146 - feather * 6);
            const float rootY = 62 + feather * 9, tipY = 16 + feather * 17;
            const std::vector<float> shape{root, rootY - 8, tipX, tipY, tipX - s * 26, tipY + 12, root, rootY + 8};
            wings.Union(T_Mask_FromSdf(w, h, T_Sdf_Polygon(shape)));
        }
    }
    // The glow, from the wings grown two pixels and blurred, is laid first and the wings painted
    // over it.
    frame.PaintAdd(wings.Dilate(2).Blur(5), T_Paint_Solid(kT_Theme_Cyan), 0.55f);
    frame.Paint(wings, T_Paint_Vertical(10, 100, {{0.0f, T_RGB(190, 206, 236)}, {1.0f, T_RGB(44, 56, 96)}}));

    const T_Glyphs glyphs(T_Glyphs_FontPath(kPriv_Bold), 50);
    T_Look_Lettering style;
    style.tracking = 1.0f;
    const float baseline = 92.0f;
    // The fill runs from 38 pixels above the baseline down to it, with a sharp change between 0.45
    // and 0.5.
    style.fill = T_Paint_Vertical(baseline - 38, baseline,
                                  {{0.0f, T_RGB(255, 255, 255)},
                                   {0.45f, T_RGB(182, 204, 240)},
                                   {0.5f, T_RGB(60, 78, 124)},
                                   {0.62f, T_RGB(120, 96, 80)},
                                   {1.0f, kT_Theme_Amber}});
    style.outline = 2.5f;
    style.outlineColor = T_RGB(6, 8, 22);
    style.shadowDx = 2;
    style.shadowDy = 4;
    style.shadowBlur = 4;
    style.shadowOpacity = 0.8f;
    style.glowRadius = 8;
    style.glowColor = kT_Theme_AmberDeep;
    style.glowOpacity = 0.5f;
    T_Look_TextCentred(frame, glyphs, "CORVANE", w / 2.0f, baseline, style);
    // A thin rule under the name.
    T_Mask rule = T_Mask_FromSdf(w, h, T_Sdf_Capsule(70, 112, w - 70.0f, 112, 1.0f));
    frame.PaintAdd(rule.Blur(2), T_Paint_Solid(kT_Theme_Amber), 0.6f);
    // Both end stops have zero alpha, so the rule fades out at its ends.
    frame.Paint(rule, T_Paint_Horizontal(70, w - 70.0f, {{0.0f, T_RGB(255, 178, 52, 0.0f)},
                                                           {0.5f, T_RGB(255, 230, 160)},
                                                           {1.0f, T_RGB(255, 178, 52, 0.0f)}}));
    return frame;
}

// Level-selection buttons: previous, launch, locked, next.
std::vector<T_Image> Priv_SelectButtons(bool inLit)
{
    std::vector<T_Image> frames;
    const int h = kT_Layout_SelectButtonHeight;
    const T_Glyphs glyphs(T_Glyphs_FontPath(kPriv_Bold), 20);
    for (int kind = 0; kind < 4; ++kind) {
        // Kinds 0 and 3 are arrows and take the arrow width; 1 and 2 take the launch width.
        const bool arrow = kind == 0 || kind == 3;
        const int w = arrow ? kT_Layout_ArrowWidth : kT_Layout_GoWidth;
        T_Image frame(w, h);
        const T_Mask body = T_Mask_FromSdf(w, h, T_Sdf_RoundRect(3, 3, w - 3.0f, h - 3.0f, 9.0f));
        if (inLit)
            frame.PaintAdd(body.Dilate(2).Blur(3), T_Paint_Solid(kind == 2 ? kT_Theme_Alert : kT_Theme_Amber), 0.9f);
        frame.Paint(body, T_Paint_Solid(T_RGB(4, 6, 16)));
        const T_Mask face = T_Mask_FromSdf(w, h, T_Sdf_RoundRect(5, 5, w - 5.0f, h - 5.0f, 7.0f));
        const T_Color top = inLit ? T_RGB(120, 142, 190) : T_RGB(92, 110, 150);
        frame.Paint(face, T_Paint_Vertical(5, h - 5.0f, {{0.0f, top}, {1.0f, kT_Theme_SteelDark}}));
        T_Mask shine = face;
        shine.Subtract(face.Offset(0, 2));
        frame.PaintAdd(shine, T_Paint_Solid(kT_Theme_White), 0.45f);
        const T_Color symbol = inLit ? T_RGB(255, 214, 110) : kT_Theme_Amber;
        const float cx = w / 2.0f, cy = h / 2.0f;
        if (arrow) {
            // d is -1 for kind 0, putting the tip at cx - 11 on the left; kind 3 mirrors it.
            const float d = kind == 0 ? -1.0f : 1.0f;
            const std::vector<float> shape{cx + 11 * d, cy, cx - 7 * d, cy - 13, cx - 7 * d, cy + 13};
            const T_Mask tri = T_Mask_FromSdf(w, h, T_Sdf_Polygon(shape));
            // The triangle grown two pixels is painted dark first as its outline.
            frame.Paint(tri.Dilate(2), T_Paint_Solid(T_RGB(20, 10, 0)));
            frame.Paint(tri, T_Paint_Vertical(cy - 13, cy + 13, {{0.0f, T_RGB(255, 236, 170)}, {1.0f, symbol}}));
        } else if (kind == 1) {
            T_Look_Lettering style;
            style.fill = T_Paint_Vertical(cy - 8, cy + 8, {{0.0f, T_RGB(255, 240, 190)}, {1.0f, symbol}});
            style.tracking = 3.0f;
            style.outline = 1.5f;
            style.shadowDy = 2;
            style.shadowBlur = 1;
            style.shadowOpacity = 0.7f;
            T_Look_TextCentred(frame, glyphs, "GO", cx + 1.5f, cy + 7.0f, style);
        } else {
            // A padlock.
            const T_Color metal = inLit ? T_RGB(255, 120, 100) : T_RGB(150, 160, 180);
            // The shackle is an outer rounded rectangle with a smaller one cut out; the cut
            // reaches below the outer shape, so the ring opens at the bottom, where the body
            // covers it.
            T_Mask shackle = T_Mask_FromSdf(w, h, T_Sdf_RoundRect(cx - 8, cy - 14, cx + 8, cy + 2, 8.0f));
            shackle.Subtract(T_Mask_FromSdf(w, h, T_Sdf_RoundRect(cx - 5, cy - 11, cx + 5, cy + 4, 5.0f)));
            const T_Mask lockBody = T_Mask_FromSdf(w, h, T_Sdf_RoundRect(cx - 12, cy - 3, cx + 12, cy + 14, 3.0f));
            T_Mask lock = shackle;
            lock.Union(lockBody);
            frame.Paint(lock.Dilate(1), T_Paint_Solid(T_RGB(10, 6, 6)));
            frame.Paint(lock, T_Paint_Vertical(cy - 14, cy + 14, {{0.0f, kT_Theme_White}, {1.0f, metal}}));
            // A short dark capsule on the body forms the keyhole.
            frame.Paint(T_Mask_FromSdf(w, h, T_Sdf_Capsule(cx, cy + 3, cx, cy + 8, 1.6f)), T_Paint_Solid(T_RGB(20, 16, 20)));
        }
        frames.push_back(frame);
    }
    return frames;
}

// The preferences a first start finds: the program's own defaults, but with the volumes of
// the mix as shipped and the sectors of this game in the high-score table, the better scores
// having reached further. A player's saved preferences, a local tag, take its place from the
// first time they are saved; the dialog's Defaults still gives the program's own volumes.
F_Bytes Priv_Preferences()
{
    // Works on the program's live preferences record, so the steps must run in this order.
    U_Prefs& prefs = U_Prefs_GetLive();
    // Cleared so that no earlier value reaches the written record.
    std::memset(&prefs, 0, sizeof prefs);
    prefs.fVersion = kU_Prefs_Version;
    // High scores are set before the loop below, which reads them to pick each row's sector.
    U_Prefs_SetHighScoresToDefaults();
    U_Prefs_InitAppSpecificPrefs(true);
    // The volumes are set after the app-specific defaults so they are not overwritten.
    prefs.fIntegers[kU_Prefs_Int_SoundVolume] = kT_Mix_SoundVolume;
    prefs.fIntegers[kU_Prefs_Int_MusicVolume] = kT_Mix_MusicVolume;
    for (int row = 0; row < kU_Prefs_NumHighScores; ++row) {
        // A score of 12000 gives 12000 / 3500 = 3, so sector 3; 50000 gives 14, clamped to 11.
        const int sector = std::clamp(prefs.fHighScores[row] / 3500, 0, 11);
        // The name field is cleared first; snprintf then writes at most the field size, ending
        // with a terminator.
        std::memset(prefs.fHighScoreLevelNames[row], 0, kU_Prefs_LevelNameSize);
        std::snprintf(prefs.fHighScoreLevelNames[row], kU_Prefs_LevelNameSize, "%s", T_Area_Levels_Name(sector));
    }
    // The record is serialised at its fixed size through U_Prefs_WriteRecord rather than copied
    // from the struct.
    F_Bytes bytes(kU_Prefs_RecordSize);
    U_Prefs_WriteRecord(prefs, bytes.data());
    // Cleared again so the values built here do not stay in the live record.
    std::memset(&prefs, 0, sizeof prefs);
    return bytes;
}

} // namespace

// Adds the four pictures and the preferences record, then the eight sprite groups and their list.
void T_Area_Interface(T_Packs& ioPacks)
{
    Priv_AddPicture(ioPacks, "pucr", "Publisher Logo", Priv_Publisher());
    Priv_AddPicture(ioPacks, "back", "Background", Priv_Background());
    Priv_AddPicture(ioPacks, "lese", "Level Select", Priv_LevelSelect());
    Priv_AddPicture(ioPacks, "scor", "Score Bar", Priv_ScoreBar());
    ioPacks.Add(kPriv_Pack, kF_TagType_Prefs, "pref", "Preferences", Priv_Preferences());

    // The permanent sprite groups, in the order of their list.
    struct Group {
        const char* id;
        const char* name;
        std::vector<T_Image> frames;
    };
    // The vector's order is the list order, and each group's index prefixes its list entry, so the
    // first reads "0 Preview Grid".
    const std::vector<Group> groups = {
        {"grid", "Preview Grid", Priv_GridFrames()},
        {"sprk", "Menu Sparkle", Priv_SparkleFrames()},
        {"ornm", "Menu Ornament", Priv_OrnamentFrames()},
        {"mbtn", "Menu Buttons", Priv_MenuButtons(false)},
        {"mbhi", "Menu Buttons Lit", Priv_MenuButtons(true)},
        {"logo", "Corvane Logo", {Priv_Logo()}},
        {"lsbt", "Sector Buttons", Priv_SelectButtons(false)},
        {"lsbh", "Sector Buttons Lit", Priv_SelectButtons(true)},
    };
    // The count must match kG_Res_NumPermSpriteIDs, so adding or removing a group without changing
    // that constant stops the build.
    if (groups.size() != kG_Res_NumPermSpriteIDs)
        throw std::runtime_error("there are 8 permanent sprite groups");
    std::vector<T_TagText_Entry> list;
    for (size_t i = 0; i < groups.size(); ++i) {
        T_Sprites_AddGroup(ioPacks, kPriv_Pack, groups[i].id, groups[i].name, groups[i].frames);
        list.push_back({std::to_string(i) + " " + groups[i].name, groups[i].id});
    }
    // Written after every group is added, so the list names all of them in order.
    ioPacks.Add(kPriv_Pack, kF_TagType_IDList, "gasp", "Game Sprites", T_TagText_Scrambled(T_TagText_Entries(list)));
}
