// Terrain painting. Everything is drawn from a few seeded shapes: a coarse height field (fBm
// noise) for relief, sine-sum centre lines for the sea's edge, rivers and roads, ellipses for
// lakes, and stamp lists for buildings and craters. The float picture is turned into 5-5-5
// rows at the end; the mask asks the same water test at the centre of each of its elements.
#include "T_Terrain.h"

#include "T_Pixels.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPriv_GridStep = 8;
constexpr int kPriv_DetailStep = 3;
constexpr int kPriv_RoadHalf = 6;
constexpr float kPriv_TwoPi = 6.2831853f;

float Priv_Smooth(float inEdge0, float inEdge1, float inX)
{
    const float t = std::min(1.0f, std::max(0.0f, (inX - inEdge0) / (inEdge1 - inEdge0)));
    return t * t * (3 - 2 * t);
}

T_Color Priv_Mix(const T_Color& inA, const T_Color& inB, float inT)
{
    return T_Color{inA.r + (inB.r - inA.r) * inT, inA.g + (inB.g - inA.g) * inT, inA.b + (inB.b - inA.b) * inT, 1.0f};
}

// Hash of a pixel to -0.5..0.5, for grain.
float Priv_Grain(int x, int y, uint32_t inSeed)
{
    return T_Hash01(static_cast<uint32_t>(x), static_cast<uint32_t>(y), inSeed) - 0.5f;
}

// A seeded draw in lo..hi: draw k of the terrain's stream.
float Priv_Draw(uint32_t inSeed, uint32_t inK, float inLo, float inHi)
{
    return inLo + (inHi - inLo) * T_Hash01(inK, 0x5EEDu, inSeed);
}

} // namespace

float T_Terrain::Wave::At(int inY) const
{
    const float y = static_cast<float>(inY);
    return base + amp1 * std::sin(y * freq1 + phase1) + amp2 * std::sin(y * freq2 + phase2);
}

T_Terrain::T_Terrain(const T_TerrainTheme& inTheme, int inHeight, uint32_t inSeed)
    : fTheme(inTheme), fHeight(inHeight), fSeed(inSeed)
{
    uint32_t k = 0;
    auto draw = [&](float lo, float hi) { return Priv_Draw(fSeed, k++, lo, hi); };
    auto wave = [&](float base, float amp, float period) {
        return Wave{base, amp, kPriv_TwoPi / (period * draw(0.8f, 1.25f)), draw(0, kPriv_TwoPi), amp * 0.35f,
                    kPriv_TwoPi / (period * 0.31f), draw(0, kPriv_TwoPi)};
    };
    if (fTheme.sea > 0)
        fSea = wave(fTheme.sea * kT_Terrain_Width, 70, 2600);
    const int firstLane = fTheme.sea > 0 ? static_cast<int>(fTheme.sea * kT_Terrain_Width) + 90 : 60;
    const int lanes = fTheme.rivers + fTheme.roads;
    for (int i = 0; i < lanes; ++i) {
        const float share = (i + 0.5f) / static_cast<float>(lanes);
        const float base = firstLane + (kT_Terrain_Width - 60 - firstLane) * share;
        const float amp = std::min(90.0f, (kT_Terrain_Width - firstLane) / (2.0f * lanes) + 20);
        // Rivers and roads take turns across the width so that they cross now and then.
        const bool river = (i % 2 == 0 && static_cast<int>(fRivers.size()) < fTheme.rivers) ||
                           static_cast<int>(fRoads.size()) >= fTheme.roads;
        (river ? fRivers : fRoads).push_back(wave(base, amp, river ? draw(900, 1500) : draw(1400, 2400)));
    }
    for (int i = 0; i < fTheme.lakes; ++i)
        fLakes.push_back(Lake{draw(80, 400), draw(300, static_cast<float>(fHeight - 300)), draw(40, 90), draw(50, 130)});
    for (int y = 500 + static_cast<int>(draw(0, 600)); y < fHeight - 200; y += static_cast<int>(draw(1100, 1900)))
        if (fTheme.roads > 0)
            fCrossings.push_back(y);

    const int buildings = static_cast<int>(fTheme.buildings * fHeight / 1000.0f);
    for (int i = 0; i < buildings && fTheme.roads > 0; ++i) {
        // Buildings line the roads and the cross roads.
        Stamp s;
        const float big = std::min(3.0f, fTheme.buildings / 3.0f);
        s.w = static_cast<int>(draw(10, 20 + 10 * big));
        s.h = static_cast<int>(draw(10, 18 + 8 * big));
        s.y = static_cast<int>(draw(40, static_cast<float>(fHeight - 60)));
        const int road = static_cast<int>(draw(0, static_cast<float>(fTheme.roads) - 0.01f));
        const float side = draw(0, 1) < 0.5f ? -1.0f : 1.0f;
        s.x = RoadX(road, s.y) + static_cast<int>(side * draw(14, 60)) - (side < 0 ? s.w : 0);
        s.tone = draw(0, 1);
        bool clear = s.x > 4 && s.x + s.w < kT_Terrain_Width - 4;
        for (int cy = s.y; clear && cy <= s.y + s.h; cy += 4)
            for (int cx = s.x; clear && cx <= s.x + s.w; cx += 4)
                clear = Water(cx, cy) < -0.15f && !IsRoad(cx, cy);
        if (clear)
            fBuildings.push_back(s);
    }
    const int craters = static_cast<int>(fTheme.craters * fHeight / 1000.0f);
    for (int i = 0; i < craters; ++i) {
        Stamp s;
        s.w = s.h = static_cast<int>(draw(4, 15));
        s.x = static_cast<int>(draw(20, kT_Terrain_Width - 20));
        s.y = static_cast<int>(draw(20, static_cast<float>(fHeight - 20)));
        s.tone = draw(0, 1);
        if (Water(s.x, s.y) < -0.2f)
            fCraters.push_back(s);
    }

    fGridW = kT_Terrain_Width / kPriv_GridStep + 3;
    fGridH = fHeight / kPriv_GridStep + 3;
    fGrid.resize(static_cast<size_t>(fGridW) * fGridH);
    const float scale = kPriv_GridStep / 170.0f;
    for (int gy = 0; gy < fGridH; ++gy)
        for (int gx = 0; gx < fGridW; ++gx) {
            float v = T_Noise(gx * scale, gy * scale, fSeed * 7 + 1, 5);
            if (fTheme.ground == kT_Terrain_Sand)   // dune ridges
                v = 1.0f - std::fabs(2.0f * v - 1.0f);
            fGrid[static_cast<size_t>(gy) * fGridW + gx] = v;
        }
}

int T_Terrain::SeaEdge(int inY) const { return fTheme.sea > 0 ? static_cast<int>(fSea.At(inY)) : 0; }

int T_Terrain::RiverX(int inRiver, int inY) const
{
    return std::clamp(static_cast<int>(fRivers[static_cast<size_t>(inRiver)].At(inY)), 40, kT_Terrain_Width - 40);
}

int T_Terrain::RoadX(int inRoad, int inY) const
{
    return std::clamp(static_cast<int>(fRoads[static_cast<size_t>(inRoad)].At(inY)), 30, kT_Terrain_Width - 30);
}

float T_Terrain::RiverHalfWidth(int inRiver, int inY) const
{
    // Rivers swell and narrow slowly along their course.
    return 15.0f + 8.0f * std::sin(inY * 0.0021f + inRiver * 1.7f + static_cast<float>(fSeed % 7));
}

T_Terrain::Row T_Terrain::RowAt(int inY) const
{
    Row row{};
    row.y = inY;
    row.sea = SeaEdge(inY);
    for (int r = 0; r < fTheme.rivers; ++r) {
        row.riverX[r] = RiverX(r, inY);
        row.riverHalf[r] = RiverHalfWidth(r, inY);
    }
    for (int r = 0; r < fTheme.roads; ++r)
        row.roadX[r] = RoadX(r, inY);
    for (int c : fCrossings)
        row.crossing = row.crossing || std::abs(inY - c) <= kPriv_RoadHalf;
    return row;
}

bool T_Terrain::RoadAt(const Row& inRow, int inX) const
{
    for (int r = 0; r < fTheme.roads; ++r)
        if (std::abs(inX - inRow.roadX[r]) <= kPriv_RoadHalf)
            return true;
    return inRow.crossing && inX >= inRow.sea;
}

float T_Terrain::WaterAt(const Row& inRow, int inX) const
{
    if (RoadAt(inRow, inX))
        return -1.0f;   // bridges
    float depth = -1.0f;
    if (fTheme.sea > 0)
        depth = std::max(depth, (inRow.sea - inX) / 40.0f);
    if (!fTheme.canyons)
        for (int r = 0; r < fTheme.rivers; ++r) {
            const float half = inRow.riverHalf[r];
            depth = std::max(depth, (half - std::fabs(static_cast<float>(inX - inRow.riverX[r]))) / half);
        }
    for (const Lake& lake : fLakes) {
        if (std::fabs(inRow.y - lake.y) > lake.ry * 1.6f || std::fabs(inX - lake.x) > lake.rx * 1.6f)
            continue;
        const float dx = (inX - lake.x) / lake.rx, dy = (inRow.y - lake.y) / lake.ry;
        const float angle = std::atan2(dy, dx);
        const float wobble = 0.08f * std::sin(angle * 3.0f + lake.x) + 0.05f * std::sin(angle * 7.0f + lake.y);
        depth = std::max(depth, (1.0f + wobble - std::sqrt(dx * dx + dy * dy)) * 2.5f);
    }
    return std::min(1.0f, depth);
}

bool T_Terrain::IsRoad(int inX, int inY) const { return RoadAt(RowAt(inY), inX); }

float T_Terrain::Water(int inX, int inY) const { return WaterAt(RowAt(inY), inX); }

std::vector<uint16_t> T_Terrain::Paint() const
{
    const int w = kT_Terrain_Width;
    std::vector<float> rgb(static_cast<size_t>(w) * fHeight * 3);
    auto put = [&](int x, int y, const T_Color& c) {
        float* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    };
    // Scales a pixel, after mixing it the given share toward a colour.
    auto scale = [&](int x, int y, float f, const T_Color& inToward = T_Color{}, float inShare = 0.0f) {
        if (x < 0 || y < 0 || x >= w || y >= fHeight)
            return;
        float* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
        p[0] = (p[0] + (inToward.r - p[0]) * inShare) * f;
        p[1] = (p[1] + (inToward.g - p[1]) * inShare) * f;
        p[2] = (p[2] + (inToward.b - p[2]) * inShare) * f;
    };
    // A detail field of blobs a few pixels across: tree crowns, scrub, frost, slag.
    const int dw = w / kPriv_DetailStep + 2;
    std::vector<float> nodes(static_cast<size_t>(dw) * (fHeight / kPriv_DetailStep + 2));
    for (size_t i = 0; i < nodes.size(); ++i)
        nodes[i] = T_Hash01(static_cast<uint32_t>(i), 77u, fSeed);
    auto detail = [&](int x, int y) {
        const int gx = x / kPriv_DetailStep, gy = y / kPriv_DetailStep;
        const float tx = static_cast<float>(x % kPriv_DetailStep) / kPriv_DetailStep;
        const float ty = static_cast<float>(y % kPriv_DetailStep) / kPriv_DetailStep;
        auto node = [&](int ax, int ay) { return nodes[static_cast<size_t>(ax + ay * dw)]; };
        const float top = node(gx, gy) + (node(gx + 1, gy) - node(gx, gy)) * tx;
        const float bottom = node(gx, gy + 1) + (node(gx + 1, gy + 1) - node(gx, gy + 1)) * tx;
        return top + (bottom - top) * ty;
    };
    const T_Color shore = Priv_Mix(fTheme.mid, T_RGB(150, 140, 110), 0.45f);
    // The height at every pixel, worked out once: the relief reads it three times.
    // Row by row: the grid's columns are blended for the row once, then across.
    std::vector<float> heights(static_cast<size_t>(w) * fHeight);
    std::vector<float> across(static_cast<size_t>(kPriv_GridStep));
    for (int i = 0; i < kPriv_GridStep; ++i)
        across[static_cast<size_t>(i)] = Priv_Smooth(0, 1, static_cast<float>(i) / kPriv_GridStep);
    std::vector<float> column(static_cast<size_t>(fGridW));
    for (int y = 0; y < fHeight; ++y) {
        const int gy = y / kPriv_GridStep;
        const float ty = across[static_cast<size_t>(y % kPriv_GridStep)];
        const float* top = &fGrid[static_cast<size_t>(gy) * fGridW];
        for (int gx = 0; gx < fGridW; ++gx)
            column[static_cast<size_t>(gx)] = top[gx] + (top[gx + fGridW] - top[gx]) * ty;
        float* out = &heights[static_cast<size_t>(y) * w];
        for (int x = 0; x < w; ++x) {
            const int gx = x / kPriv_GridStep;
            const float a = column[static_cast<size_t>(gx)], b = column[static_cast<size_t>(gx) + 1];
            out[x] = a + (b - a) * across[static_cast<size_t>(x % kPriv_GridStep)];
        }
    }
    auto height = [&](int x, int y) {
        return heights[static_cast<size_t>(std::clamp(y, 0, fHeight - 1)) * w + std::clamp(x, 0, w - 1)];
    };

    for (int y = 0; y < fHeight; ++y) {
        const Row row = RowAt(y);
        for (int x = 0; x < w; ++x) {
            const float h = heights[static_cast<size_t>(y) * w + x];
            float relief = (height(x - 3, y - 3) - height(x + 3, y + 3)) * 5.0f;
            T_Color c = h < 0.5f ? Priv_Mix(fTheme.low, fTheme.mid, Priv_Smooth(0.2f, 0.5f, h))
                                 : Priv_Mix(fTheme.mid, fTheme.high, Priv_Smooth(0.5f, 0.78f, h));
            const float d = detail(x, y);
            switch (fTheme.ground) {
            case kT_Terrain_Grass: {
                // Patchwork fields in the low ground, woods on the hills.
                const uint32_t field = static_cast<uint32_t>((x + 13 * (y / 70)) / 56 + (y / 70) * 17);
                if (h < 0.5f && T_Hash01(field, 3u, fSeed) < 0.35f)
                    c = Priv_Mix(c, fTheme.patch, 0.55f + 0.1f * ((y / 3) % 2));
                else if (d > 0.55f - 0.3f * h)
                    c = T_Color_Scale(c, 0.72f - 0.25f * (d - 0.5f));
                break;
            }
            case kT_Terrain_Sand:
                relief *= 0.6f;
                c = Priv_Mix(c, fTheme.patch, 0.25f * Priv_Smooth(0.6f, 0.9f, d));
                break;
            case kT_Terrain_Rock:
                c = Priv_Mix(c, fTheme.patch, 0.5f * Priv_Smooth(0.55f, 0.85f, d));
                relief *= 1.6f;
                break;
            case kT_Terrain_Snow:
                c = Priv_Mix(c, fTheme.patch, 0.4f * Priv_Smooth(0.5f, 0.8f, d));
                break;
            case kT_Terrain_Plates: {
                // Plates with seams and a rivet at each corner; the tone steps from plate to plate.
                const uint32_t plate = static_cast<uint32_t>(x / 40 + (y / 40) * 97);
                c = Priv_Mix(c, fTheme.patch, 0.35f * T_Hash01(plate, 5u, fSeed));
                relief *= 0.4f;
                if (x % 40 == 0 || y % 40 == 0)
                    c = T_Color_Scale(c, 0.55f);
                else if (x % 40 == 1 || y % 40 == 1)
                    c = T_Color_Scale(c, 1.18f);
                else if ((x % 40 == 4 || x % 40 == 36) && (y % 40 == 4 || y % 40 == 36))
                    c = T_Color_Scale(c, 1.35f);
                break;
            }
            }
            c = T_Color_Scale(c, 1.0f + relief + 0.05f * Priv_Grain(x, y, fSeed));

            // Canyons: a dry bed deep in shadow, its walls lit on the left.
            for (int r = 0; fTheme.canyons && r < fTheme.rivers; ++r) {
                const float half = row.riverHalf[r] * 2.2f;
                const float off = static_cast<float>(x - row.riverX[r]);
                if (std::fabs(off) < half + 6) {
                    const float inside = 1.0f - std::fabs(off) / (half + 6);
                    c = T_Color_Scale(c, 1.0f - 0.6f * Priv_Smooth(0.0f, 0.35f, inside));
                    // The wall facing the light (the right one) is lit, the left one in shade.
                    if (inside < 0.3f)
                        c = T_Color_Scale(c, off > 0 ? 1.35f : 0.75f);
                }
            }

            const float water = WaterAt(row, x);
            if (water > 0) {
                const T_Color body = Priv_Mix(fTheme.shallow, fTheme.deep, Priv_Smooth(0.0f, 0.7f, water));
                if (fTheme.lava) {
                    // Crusts drift on the lava; the open channel glows.
                    c = Priv_Mix(body, T_RGB(40, 30, 28), 0.85f * Priv_Smooth(0.55f, 0.7f, d));
                } else {
                    const float ripple = 0.05f * std::sin(y * 0.35f + x * 0.05f + 3.0f * d);
                    c = T_Color_Scale(body, 1.0f + ripple + 0.03f * Priv_Grain(x, y, fSeed + 1));
                }
            } else if (water > -0.3f) {
                const float bank = Priv_Smooth(-0.3f, 0.0f, water);
                c = fTheme.lava ? Priv_Mix(c, T_RGB(60, 40, 34), bank) : Priv_Mix(c, shore, bank * 0.8f);
            }
            put(x, y, c);
        }
        // Roads: a dark surface with lighter kerbs and a dashed centre line; rails: ballast,
        // sleepers and two bright rails.
        for (int r = 0; r < fTheme.roads; ++r) {
            const int cx = row.roadX[r];
            const bool rail = fTheme.rail && r == 0;
            for (int dx = -kPriv_RoadHalf - 1; dx <= kPriv_RoadHalf + 1; ++dx) {
                const int x = cx + dx;
                T_Color c = fTheme.road;
                if (std::abs(dx) == kPriv_RoadHalf + 1)
                    c = T_Color_Scale(fTheme.road, 0.6f);
                else if (rail) {
                    c = y % 6 < 2 && std::abs(dx) <= 5 ? T_RGB(70, 50, 36) : T_Color_Scale(fTheme.road, 0.9f);
                    if (std::abs(dx) == 3)
                        c = T_RGB(150, 150, 150);
                } else if (std::abs(dx) == kPriv_RoadHalf)
                    c = T_Color_Scale(fTheme.road, 1.4f);
                else if (dx == 0 && y % 20 < 10)
                    c = T_Color_Scale(fTheme.road, 1.6f);
                put(x, y, T_Color_Scale(c, 1.0f + 0.06f * Priv_Grain(x, y, fSeed + 2)));
            }
        }
        for (int cy : fCrossings) {
            const int dy = y - cy;
            if (std::abs(dy) > kPriv_RoadHalf + 1)
                continue;
            for (int x = std::max(0, row.sea); x < w; ++x) {
                T_Color c = std::abs(dy) == kPriv_RoadHalf + 1 ? T_Color_Scale(fTheme.road, 0.6f)
                            : std::abs(dy) == kPriv_RoadHalf   ? T_Color_Scale(fTheme.road, 1.4f)
                                                               : fTheme.road;
                put(x, y, T_Color_Scale(c, 1.0f + 0.06f * Priv_Grain(x, y, fSeed + 2)));
            }
        }
    }
    // Craters: scorched earth, not holes. The bowl is the ground burnt toward a warm ash and
    // shaded only a little, darker where the light cannot reach (upper left) and lit on the far
    // wall; a raised, lit rim; and a scorch fading out round it.
    const T_Color ash = T_RGB(104, 90, 76);
    for (const Stamp& s : fCraters) {
        const float r = static_cast<float>(s.w);
        for (int y = s.y - 2 * s.w; y <= s.y + 2 * s.w; ++y)
            for (int x = s.x - 2 * s.w; x <= s.x + 2 * s.w; ++x) {
                const float dx = static_cast<float>(x - s.x), dy = static_cast<float>(y - s.y);
                const float dist = std::sqrt(dx * dx + dy * dy);
                if (dist < r)
                    scale(x, y, 0.74f + 0.3f * (dx + dy) / (2 * r), ash, 0.4f);
                else if (dist < r + 1.5f)
                    scale(x, y, 1.25f, ash, 0.2f);
                else if (dist < 2 * r)
                    scale(x, y, 0.85f + 0.15f * (dist - r) / r, ash, 0.3f * (2 * r - dist) / r);
            }
    }
    // Buildings: a shadow to the lower right, the walls, and a roof lit on its upper half.
    for (const Stamp& s : fBuildings) {
        for (int y = s.y + 3; y <= s.y + s.h + 3; ++y)
            for (int x = s.x + 3; x <= s.x + s.w + 3; ++x)
                scale(x, y, 0.55f);
        const T_Color roof = Priv_Mix(fTheme.roof, fTheme.wall, s.tone * 0.6f);
        for (int y = s.y; y <= s.y + s.h; ++y)
            for (int x = s.x; x <= s.x + s.w; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= fHeight)
                    continue;
                T_Color c = roof;
                if (x == s.x || y == s.y)
                    c = T_Color_Scale(roof, 1.3f);
                else if (x == s.x + s.w || y == s.y + s.h)
                    c = T_Color_Scale(fTheme.wall, 0.6f);
                else if (s.w > s.h ? y < s.y + s.h / 2 : x < s.x + s.w / 2)
                    c = T_Color_Scale(roof, 1.12f);
                else
                    c = T_Color_Scale(roof, 0.85f);
                put(x, y, c);
            }
    }

    std::vector<uint16_t> pixels(static_cast<size_t>(w) * fHeight);
    for (int y = 0; y < fHeight; ++y)
        T_Pixels_Row555(&rgb[static_cast<size_t>(y) * w * 3], w, y, &pixels[static_cast<size_t>(y) * w]);
    return pixels;
}

std::vector<uint16_t> T_Terrain::Mask() const
{
    const int e = kT_Terrain_MaskElement;
    const int mw = kT_Terrain_Width / e, mh = fHeight / e;
    std::vector<uint16_t> mask(static_cast<size_t>(mw) * mh, 0);
    for (int my = 0; my < mh; ++my) {
        const Row row = RowAt(my * e + e / 2);
        for (int mx = 0; mx < mw; ++mx)
            if (!fTheme.lava && WaterAt(row, mx * e + e / 2) > 0.0f)
                mask[static_cast<size_t>(my) * mw + mx] = kT_Terrain_MaskWater;
    }
    return mask;
}

T_Image T_Terrain::Preview(const std::vector<uint16_t>& inPixels, int inTop, int inWidth, int inHeight) const
{
    // Each preview pixel averages its block of terrain pixels, read back as the game shows them.
    const float step = static_cast<float>(kT_Terrain_Width) / inWidth;
    T_Image image(inWidth, inHeight, T_RGB(0, 0, 0));
    auto shown = [](int inLevel) {
        return static_cast<float>(std::pow(inLevel / 31.0, 100.0 / kT_Pixels_DefaultGammaPercent));
    };
    for (int py = 0; py < inHeight; ++py)
        for (int px = 0; px < inWidth; ++px) {
            float r = 0, g = 0, b = 0;
            int n = 0;
            for (int y = static_cast<int>(py * step); y < static_cast<int>((py + 1) * step); ++y)
                for (int x = static_cast<int>(px * step); x < static_cast<int>((px + 1) * step); ++x) {
                    const int ty = std::clamp(inTop + y, 0, fHeight - 1);
                    const uint16_t p = inPixels[static_cast<size_t>(ty) * kT_Terrain_Width + x];
                    r += shown((p >> 10) & 31);
                    g += shown((p >> 5) & 31);
                    b += shown(p & 31);
                    ++n;
                }
            image.Ref(px, py) = T_Color{r / n, g / n, b / n, 1.0f};
        }
    return image;
}
