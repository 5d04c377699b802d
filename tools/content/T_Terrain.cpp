// Terrain painting. Everything is drawn from a few seeded shapes: a coarse height field (fBm
// noise) for relief, sine-sum centre lines for the sea's edge, rivers and roads, ellipses for
// lakes, and stamp lists for buildings and craters. The float picture is turned into 5-5-5
// rows at the end; the mask asks the same water test at the centre of each of its elements.
#include "T_Terrain.h"

#include "T_Pixels.h"

#include <algorithm>
#include <cmath>

namespace {

// The height grid holds one sample every 8 pixels. The constructor gives it 3 extra columns and
// rows, so that the gx+1 and gy+1 reads in GroundHeight and Paint stay inside it at the right and
// bottom edges.
constexpr int kPriv_GridStep = 8;
// The detail field puts a hashed node every 3 pixels. Paint adds 2 nodes per side, so that the
// bilinear read at the last pixel still finds a neighbour.
constexpr int kPriv_DetailStep = 3;
// Degrees become radians as degrees * kPriv_TwoPi / 360, and every sine period is turned into a
// frequency through this value.
constexpr float kPriv_TwoPi = 6.2831853f;
// Water deeper than this under a road (just short of the shore) makes it a bridge.
constexpr float kPriv_BridgeShore = -0.12f;

// Clamps (x - edge0) / (edge1 - edge0) to 0..1, then applies 3t² - 2t³. For example, edges 0.2 and
// 0.5 with x = 0.35 give t = 0.5 and a result of 0.5; any x past an edge gives exactly 0 or 1.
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
    // Every draw hashes its own index k with a fixed constant and the seed. The same seed and the
    // same order of draws therefore rebuild the same terrain, and adding or removing one draw
    // shifts every value drawn after it.
    return inLo + (inHi - inLo) * T_Hash01(inK, 0x5EEDu, inSeed);
}

} // namespace

// Sums a main sine and a smaller, faster one around base, giving the column of a centre line at
// row inY.
float T_Terrain::Wave::At(int inY) const
{
    const float y = static_cast<float>(inY);
    return base + amp1 * std::sin(y * freq1 + phase1) + amp2 * std::sin(y * freq2 + phase2);
}

// Gives the column of a straight line through column x at row y, tilted by degrees from the
// vertical; positive degrees drift right as rows increase. For example, 5 degrees over 1000 rows
// adds tan(5°) * 1000 ≈ 87 columns.
float T_Terrain::Run::X(int inY) const
{
    return x + std::tan(static_cast<float>(degrees) * kPriv_TwoPi / 360.0f) * static_cast<float>(inY - y);
}

// The order of draws below is fixed: sea, lanes, lakes, islands, crossings, buildings, craters.
// Buildings and craters call RoadX, IsRoad and Water, so roads, rivers, lakes, islands and
// crossings must exist before them.
T_Terrain::T_Terrain(const T_TerrainTheme& inTheme, int inHeight, uint32_t inSeed)
    : fTheme(inTheme), fHeight(inHeight), fSeed(inSeed)
{
    uint32_t k = 0;
    // k is captured by reference, so each call takes the next index of the stream.
    auto draw = [&](float lo, float hi) { return Priv_Draw(fSeed, k++, lo, hi); };
    // The main period is stretched by a random 0.8 to 1.25 and given a random phase. The second
    // sine has 0.35 of the amplitude and 0.31 of the base period. Braced initialisation evaluates
    // its items left to right, so the two phase draws always come in this order.
    auto wave = [&](float base, float amp, float period) {
        return Wave{base, amp, kPriv_TwoPi / (period * draw(0.8f, 1.25f)), draw(0, kPriv_TwoPi), amp * 0.35f,
                    kPriv_TwoPi / (period * 0.31f), draw(0, kPriv_TwoPi)};
    };
    const float w = static_cast<float>(kT_Terrain_Width);
    // Centres the shoreline at the theme's fraction of the width, swaying by about 70 columns over
    // a period of about 2600 rows.
    if (fTheme.sea > 0)
        fSea = wave(fTheme.sea * w, 70, 2600);
    // The lanes share the land beside the sea.
    const float seaSide = fTheme.sea > 0 ? fTheme.sea * w + 90 : 60;
    // The lane band lies on the side away from the sea. For example, with sea 0.25, a width of 640
    // and the sea on the left, the band runs from 250 to 580.
    const float laneLo = fTheme.seaRight ? 60 : seaSide;
    const float laneHi = fTheme.seaRight ? w - seaSide : w - 60;
    const int lanes = fTheme.rivers + fTheme.roads;
    for (int i = 0; i < lanes; ++i) {
        // Centres lane i in the i-th of equal slices of the band; with 2 lanes, the centres sit at
        // 0.25 and 0.75 of it.
        const float share = (i + 0.5f) / static_cast<float>(lanes);
        const float base = laneLo + (laneHi - laneLo) * share;
        // The sway is half a slice plus 20, capped at 90, so neighbouring lanes overlap. For
        // example, a 330-column band with 2 lanes gives 102.5, which is capped to 90.
        const float amp = std::min(90.0f, (laneHi - laneLo) / (2.0f * lanes) + 20);
        // Rivers and roads take turns across the width so that they cross now and then.
        const bool river = (i % 2 == 0 && static_cast<int>(fRivers.size()) < fTheme.rivers) ||
                           static_cast<int>(fRoads.size()) >= fTheme.roads;
        // Even lanes become rivers while rivers remain, and every lane becomes a river once all
        // roads are placed. With 1 river and 2 roads: river, road, road. With 3 rivers and 1 road:
        // river, road, river, river.
        if (river) {
            fRivers.push_back(wave(base, amp, draw(900, 1500)));
            continue;
        }
        // A road: straight runs of 1000 to 2000 rows, each turned a whole number of degrees,
        // kept within its lane.
        Road road;
        // Keeps each road's sway at least 40 columns from either picture edge.
        const float lo = std::max(40.0f, base - amp), hi = std::min(w - 40.0f, base + amp);
        float x = draw(lo, hi);
        // Runs start 400 rows above the top and reach at least 400 rows past the bottom, so RoadX
        // and its bends always find runs on both sides of any row in the picture.
        for (int y = -400; y < fHeight + 400;) {
            const int length = static_cast<int>(draw(1000, 2000));
            const float target = draw(lo, hi);
            // Converts the slope toward a random target in the lane into whole degrees, then
            // limits it to the theme's bend.
            int degrees = static_cast<int>(std::lround(std::atan((target - x) / length) * 360.0f / kPriv_TwoPi));
            degrees = std::clamp(degrees, -fTheme.bend, fTheme.bend);
            Run run{y, x, degrees};
            // If the run would end outside the lane, its angle is eased one degree at a time
            // toward zero. A straight run ends where it started, which is inside the lane.
            while (run.degrees != 0 && (run.X(y + length) < lo || run.X(y + length) > hi))
                run.degrees += run.degrees > 0 ? -1 : 1;
            road.runs.push_back(run);
            // The next run starts where this one ends, so the road has no jumps; RoadX then rounds
            // off the corners.
            x = run.X(y + length);
            y += length;
        }
        fRoads.push_back(road);
    }
    // The lake fields are x, y, rx and ry in that order. Centres fall 80 to 400 columns from the
    // left and at least 300 rows from either end; both radii grow with lakeSize.
    for (int i = 0; i < fTheme.lakes; ++i)
        fLakes.push_back(Lake{draw(80, 400), draw(300, static_cast<float>(fHeight - 300)), draw(40, 90) * fTheme.lakeSize,
                              draw(50, 130) * fTheme.lakeSize});
    for (int i = 0; i < fTheme.islands; ++i) {
        // Gives the island's distance from the picture's sea-side edge. std::max keeps the range
        // from 30 non-empty when the sea is narrow or absent.
        const float inSea = draw(30, std::max(40.0f, fTheme.sea * w - 50));
        fIslands.push_back(Lake{fTheme.seaRight ? w - inSea : inSea, draw(100, static_cast<float>(fHeight - 100)),
                                draw(22, 64), draw(18, 54)});
    }
    // The first crossing lies 500 to 1100 rows down. Each later one follows after 0.75 to 1.25
    // times crossingGap, and none lies within the last 200 rows.
    if (fTheme.crossingGap > 0 && fTheme.roads > 0)
        for (int y = 500 + static_cast<int>(draw(0, 600)); y < fHeight - 200;
             y += static_cast<int>(draw(0.75f, 1.25f) * fTheme.crossingGap))
            fCrossings.push_back(y);

    // The count is per 1000 rows. Rejected placements are not retried, so this is the most that
    // can be placed: for example, buildings 4 over 5000 rows gives 20 tries.
    const int buildings = static_cast<int>(fTheme.buildings * fHeight / 1000.0f);
    for (int i = 0; i < buildings && fTheme.roads > 0; ++i) {
        // Buildings line the roads and the cross roads.
        Stamp s;
        // Size grows with the buildings setting up to a cap of 3, so a footprint is at most 50
        // columns by 42 rows.
        const float big = std::min(3.0f, fTheme.buildings / 3.0f);
        s.w = static_cast<int>(draw(10, 20 + 10 * big));
        s.h = static_cast<int>(draw(10, 18 + 8 * big));
        s.y = static_cast<int>(draw(40, static_cast<float>(fHeight - 60)));
        // Drawing up to roads - 0.01 and truncating picks a road index from 0 to roads-1.
        const int road = static_cast<int>(draw(0, static_cast<float>(fTheme.roads) - 0.01f));
        const float side = draw(0, 1) < 0.5f ? -1.0f : 1.0f;
        // Sets the building 16 to 62 columns to one side of the road centre. On the left side its
        // width is subtracted, so the gap is measured to its near wall.
        s.x = RoadX(road, s.y) + static_cast<int>(side * draw(16, 62)) - (side < 0 ? s.w : 0);
        s.tone = draw(0, 1);
        // Needs 4 columns of margin at the sides. The footprint, widened by 2 before and 6 after
        // to cover the shadow, is then sampled every 4 pixels. Each sample must be land below
        // -0.15 water, and no road may lie within 2 columns of it.
        bool clear = s.x > 4 && s.x + s.w < kT_Terrain_Width - 4;
        for (int cy = s.y - 2; clear && cy <= s.y + s.h + 6; cy += 4)
            for (int cx = s.x - 2; clear && cx <= s.x + s.w + 6; cx += 4)
                clear = WaterBelow(cx, cy) < -0.15f && !IsRoad(cx, cy) && !IsRoad(cx - 2, cy) && !IsRoad(cx + 2, cy);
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
        // Water returns -1 on roads and bridges, so craters pass this test on any road as well as
        // on dry land.
        if (Water(s.x, s.y) < -0.2f)
            fCraters.push_back(s);
    }

    fGridW = kT_Terrain_Width / kPriv_GridStep + 3;
    fGridH = fHeight / kPriv_GridStep + 3;
    fGrid.resize(static_cast<size_t>(fGridW) * fGridH);
    fClear.resize(fGrid.size());
    const bool highland = fTheme.ground == kT_Terrain_Highland;
    // Highland stretches the noise over 230 pixels instead of 170 and passes 4 rather than 5 as
    // its last argument. The clearing field uses 70 pixels for ice and 120 otherwise.
    const float scale = kPriv_GridStep / (highland ? 230.0f : 170.0f);
    // Clearings are a few hundred pixels across; cracks in ice a few dozen apart.
    const float clearScale = kPriv_GridStep / (fTheme.ground == kT_Terrain_Ice ? 70.0f : 120.0f);
    for (int gy = 0; gy < fGridH; ++gy)
        for (int gx = 0; gx < fGridW; ++gx) {
            float v = T_Noise(gx * scale, gy * scale, fSeed * 7 + 1, highland ? 4 : 5);
            // Folds the field about 0.5 into ridges: 0.5 becomes 1, and both 0 and 1 become 0.
            if (fTheme.ground == kT_Terrain_Sand)   // dune ridges
                v = 1.0f - std::fabs(2.0f * v - 1.0f);
            // Stretches contrast about 0.5 by the relief setting, then clamps. For example, relief
            // 2 turns 0.7 into 0.9.
            v = std::clamp(0.5f + (v - 0.5f) * fTheme.relief, 0.0f, 1.0f);
            const size_t at = static_cast<size_t>(gy) * fGridW + gx;
            fGrid[at] = v;
            fClear[at] = T_Noise(gx * clearScale, gy * clearScale, fSeed * 11 + 5, 3);
        }
}

// Returns the shoreline column, mirrored from the right edge when the sea lies right, and 0 when
// there is no sea.
int T_Terrain::SeaEdge(int inY) const
{
    if (fTheme.sea <= 0)
        return 0;
    const int edge = static_cast<int>(fSea.At(inY));
    return fTheme.seaRight ? kT_Terrain_Width - edge : edge;
}

int T_Terrain::RiverX(int inRiver, int inY) const
{
    return std::clamp(static_cast<int>(fRivers[static_cast<size_t>(inRiver)].At(inY)), 40, kT_Terrain_Width - 40);
}

// A linear scan for the last run that starts at or above inY. Rows above the first run's start use
// run 0.
size_t T_Terrain::RunAt(const Road& inRoad, int inY) const
{
    size_t k = 0;
    while (k + 1 < inRoad.runs.size() && inRoad.runs[k + 1].y <= inY)
        ++k;
    return k;
}

// Half the rows a bend between two runs takes.
float T_Terrain::Bend(int) { return 70.0f; }

// Within Bend rows of a boundary between runs, the road blends from the upper run's line into the
// lower one's. j names the run below that boundary; 0 means there is no blend, since run 0 has
// nothing above it.
int T_Terrain::RoadX(int inRoad, int inY) const
{
    const Road& road = fRoads[static_cast<size_t>(inRoad)];
    const size_t k = RunAt(road, inY);
    float x = road.runs[k].X(inY);
    // Within a bend the road turns smoothly from the run above into the run below.
    const float bend = Bend(inY);
    size_t j = 0;
    if (k + 1 < road.runs.size() && road.runs[k + 1].y - inY < bend)
        j = k + 1;
    else if (k > 0 && inY - road.runs[k].y < bend)
        j = k;
    if (j > 0) {
        // t rises smoothly over 2 * bend rows centred on the boundary. For example, with the
        // boundary at row 2000 and inY 1960, t = smooth(70 / 140 - 40 / 140) ≈ 0.12; at the
        // boundary itself, t is 0.5.
        const float t = Priv_Smooth(0.0f, 1.0f, (static_cast<float>(inY - road.runs[j].y) + bend) / (2.0f * bend));
        x = road.runs[j - 1].X(inY) + (road.runs[j].X(inY) - road.runs[j - 1].X(inY)) * t;
    }
    return std::clamp(static_cast<int>(std::lround(x)), 30, kT_Terrain_Width - 30);
}

// Reports 180 minus the current run's angle, ignoring the blend inside bends.
int T_Terrain::RoadHeading(int inRoad, int inY) const
{
    const Road& road = fRoads[static_cast<size_t>(inRoad)];
    return 180 - road.runs[RunAt(road, inY)].degrees;
}

float T_Terrain::RiverHalfWidth(int inRiver, int inY) const
{
    // Rivers swell and narrow slowly along their course.
    return fTheme.riverWidth * (15.0f + 8.0f * std::sin(inY * 0.0021f + inRiver * 1.7f + static_cast<float>(fSeed % 7)));
}

// Gathers everything that depends only on the row: sea edge, river and road columns, and whether
// the row lies on a crossing. Per-pixel tests then reuse it instead of recomputing sines and
// scanning runs.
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
        row.crossing = row.crossing || std::abs(inY - c) <= kT_Terrain_RoadHalf;
    return row;
}

// A pixel is road if it lies within RoadHalf of any road centre. On a crossing row, the whole land
// side of the sea edge is road as well, or the whole width when there is no sea.
bool T_Terrain::RoadAt(const Row& inRow, int inX) const
{
    for (int r = 0; r < fTheme.roads; ++r)
        if (std::abs(inX - inRow.roadX[r]) <= kT_Terrain_RoadHalf)
            return true;
    if (!inRow.crossing)
        return false;
    return fTheme.sea <= 0 || (fTheme.seaRight ? inX <= inRow.sea : inX >= inRow.sea);
}

// Positive in the sea, rising by 1 for every 40 columns past the edge, and negative on land. Each
// nearby island lowers the depth: at its centre it gives about -2.5, and at its jagged outline it
// gives 0.
float T_Terrain::SeaDepth(const Row& inRow, int inX) const
{
    if (fTheme.sea <= 0)
        return -1.0f;
    float depth = (fTheme.seaRight ? inX - inRow.sea : inRow.sea - inX) / 40.0f;
    for (const Lake& island : fIslands) {
        // Skips islands whose box of 1.6 radii misses the pixel, which saves the atan2 and sqrt.
        if (std::fabs(inRow.y - island.y) > island.ry * 1.6f || std::fabs(inX - island.x) > island.rx * 1.6f)
            continue;
        const float dx = (inX - island.x) / island.rx, dy = (inRow.y - island.y) / island.ry;
        const float angle = std::atan2(dy, dx);
        const float jag = 0.12f * std::sin(angle * 5.0f + island.y) + 0.06f * std::sin(angle * 11.0f + island.x);
        depth = std::min(depth, (std::sqrt(dx * dx + dy * dy) - 1.0f - jag) * 2.5f);
    }
    return depth;
}

// Takes the wettest of sea, rivers and lakes, capped at 1. Roads are ignored, so this is the water
// under a bridge. A river scores 1 at its centre and 0 at its bank; for example, with half width
// 15, a pixel 30 columns out scores -1. Canyon levels leave rivers out, so their beds stay dry.
float T_Terrain::WaterBelowAt(const Row& inRow, int inX) const
{
    float depth = SeaDepth(inRow, inX);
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
        // A lake scores 2.5 at its centre, so its depth is capped to 1; it scores 0 on its
        // wobbling outline.
        depth = std::max(depth, (1.0f + wobble - std::sqrt(dx * dx + dy * dy)) * 2.5f);
    }
    return std::min(1.0f, depth);
}

float T_Terrain::WaterAt(const Row& inRow, int inX) const
{
    // Roads and crossings cover any water, so everything under them reads as dry.
    if (RoadAt(inRow, inX))
        return -1.0f;   // bridges
    return WaterBelowAt(inRow, inX);
}

// These wrappers build a whole Row for a single pixel. Code that tests many pixels of one row
// builds the Row once and calls the At forms instead.
bool T_Terrain::IsRoad(int inX, int inY) const { return RoadAt(RowAt(inY), inX); }

float T_Terrain::Water(int inX, int inY) const { return WaterAt(RowAt(inY), inX); }

float T_Terrain::WaterBelow(int inX, int inY) const { return WaterBelowAt(RowAt(inY), inX); }

// Bilinear read of the height grid with smoothstep weights. These are the same weights Paint
// precomputes in across, so both give the same heights.
float T_Terrain::GroundHeight(int inX, int inY) const
{
    const int x = std::clamp(inX, 0, kT_Terrain_Width - 1), y = std::clamp(inY, 0, fHeight - 1);
    const int gx = x / kPriv_GridStep, gy = y / kPriv_GridStep;
    const float tx = Priv_Smooth(0, 1, static_cast<float>(x % kPriv_GridStep) / kPriv_GridStep);
    const float ty = Priv_Smooth(0, 1, static_cast<float>(y % kPriv_GridStep) / kPriv_GridStep);
    auto at = [&](int ax, int ay) { return fGrid[static_cast<size_t>(ay) * fGridW + ax]; };
    const float top = at(gx, gy) + (at(gx + 1, gy) - at(gx, gy)) * tx;
    const float bottom = at(gx, gy + 1) + (at(gx + 1, gy + 1) - at(gx, gy + 1)) * tx;
    return top + (bottom - top) * ty;
}

// Returns 3 for road, 2 for water, 4 for a canyon, 1 for ground above 0.62 and 0 otherwise. The
// tests run in that order, so a bridge reports road, not water.
int T_Terrain::Layout(int inX, int inY) const
{
    const Row row = RowAt(inY);
    if (RoadAt(row, inX))
        return 3;
    if (WaterBelowAt(row, inX) > 0.0f)
        return 2;
    for (int r = 0; fTheme.canyons && r < fTheme.rivers; ++r)
        if (std::fabs(static_cast<float>(inX - row.riverX[r])) < row.riverHalf[r] * 2.2f)
            return 4;
    return GroundHeight(inX, inY) > 0.62f ? 1 : 0;
}

// Works in a float RGB buffer. For each row it paints ground, canyon, water, then the roads and
// crossings. Craters and buildings are drawn over the finished picture, and only then is each row
// packed to 5-5-5.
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
    // Plain bilinear interpolation between hashed nodes, with no smoothing, giving blobs a few
    // pixels across.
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
    // The height and the clearing field at every pixel, worked out once: the relief reads the
    // height three times. Row by row: the grids' columns are blended for the row once, then
    // across.
    std::vector<float> heights(static_cast<size_t>(w) * fHeight);
    std::vector<float> clearings(heights.size());
    // Holds the smoothstep weight for each of the 8 offsets within a grid cell, so no pixel
    // recomputes it.
    std::vector<float> across(static_cast<size_t>(kPriv_GridStep));
    for (int i = 0; i < kPriv_GridStep; ++i)
        across[static_cast<size_t>(i)] = Priv_Smooth(0, 1, static_cast<float>(i) / kPriv_GridStep);
    std::vector<float> column(static_cast<size_t>(fGridW)), clearColumn(static_cast<size_t>(fGridW));
    for (int y = 0; y < fHeight; ++y) {
        const int gy = y / kPriv_GridStep;
        const float ty = across[static_cast<size_t>(y % kPriv_GridStep)];
        const float* top = &fGrid[static_cast<size_t>(gy) * fGridW];
        const float* clearTop = &fClear[static_cast<size_t>(gy) * fGridW];
        // Blends grid row gy into gy+1 once per picture row; top[gx + fGridW] is the same column
        // one grid row down. The loop over x then only blends across.
        for (int gx = 0; gx < fGridW; ++gx) {
            column[static_cast<size_t>(gx)] = top[gx] + (top[gx + fGridW] - top[gx]) * ty;
            clearColumn[static_cast<size_t>(gx)] = clearTop[gx] + (clearTop[gx + fGridW] - clearTop[gx]) * ty;
        }
        float* out = &heights[static_cast<size_t>(y) * w];
        float* clearOut = &clearings[static_cast<size_t>(y) * w];
        for (int x = 0; x < w; ++x) {
            const size_t gx = static_cast<size_t>(x / kPriv_GridStep);
            const float t = across[static_cast<size_t>(x % kPriv_GridStep)];
            out[x] = column[gx] + (column[gx + 1] - column[gx]) * t;
            clearOut[x] = clearColumn[gx] + (clearColumn[gx + 1] - clearColumn[gx]) * t;
        }
    }
    // Clamps to the picture, so the relief's reads 3 pixels up-left and down-right at the edges
    // reuse edge pixels.
    auto height = [&](int x, int y) {
        return heights[static_cast<size_t>(std::clamp(y, 0, fHeight - 1)) * w + std::clamp(x, 0, w - 1)];
    };
    // Furrows run one way across every clearing of the level.
    const float furrow = Priv_Draw(fSeed, 999u, 0.0f, kPriv_TwoPi);
    // A frequency of 0.7 per pixel along the furrow direction gives stripes about 9 pixels apart.
    const float furrowX = std::cos(furrow) * 0.7f, furrowY = std::sin(furrow) * 0.7f;
    const T_Color crackTone = Priv_Mix(fTheme.deep, fTheme.low, 0.35f);

    // Where the cross roads run over water: their bridges, column by column.
    std::vector<std::vector<bool>> crossingOver;
    std::vector<int> crossingEdge;
    // Works out once per crossing which columns need a bridge: any column with water past
    // kPriv_BridgeShore in the crossing's top, centre or bottom row. The whole band then bridges
    // the same span.
    for (int cy : fCrossings) {
        crossingEdge.push_back(SeaEdge(cy));
        const Row rows[3] = {RowAt(cy - kT_Terrain_RoadHalf), RowAt(cy), RowAt(cy + kT_Terrain_RoadHalf)};
        std::vector<bool> over(static_cast<size_t>(w));
        for (int x = 0; x < w; ++x)
            for (const Row& r : rows)
                over[static_cast<size_t>(x)] = over[static_cast<size_t>(x)] || WaterBelowAt(r, x) > kPriv_BridgeShore;
        crossingOver.push_back(over);
    }

    for (int y = 0; y < fHeight; ++y) {
        const Row row = RowAt(y);
        for (int x = 0; x < w; ++x) {
            const float h = heights[static_cast<size_t>(y) * w + x];
            // Height falling from upper left to lower right brightens a pixel, so the light comes
            // from the upper left. The 5 scales the small height differences into a shade.
            float relief = (height(x - 3, y - 3) - height(x + 3, y + 3)) * 5.0f;
            T_Color c = h < 0.5f ? Priv_Mix(fTheme.low, fTheme.mid, Priv_Smooth(0.2f, 0.5f, h))
                                 : Priv_Mix(fTheme.mid, fTheme.high, Priv_Smooth(0.5f, 0.78f, h));
            const float d = detail(x, y);
            const float clear = clearings[static_cast<size_t>(y) * w + x];
            switch (fTheme.ground) {
            case kT_Terrain_Grass: {
                // Woods, with clearings of ploughed fields in the low ground: their edges follow
                // a smooth field, so they wind, and the furrows all run one way.
                T_Color woods = c;
                // Darkens tree crowns where the detail field is high; the threshold drops as the
                // ground rises, so high ground is more wooded.
                if (d > 0.55f - 0.3f * h)
                    woods = T_Color_Scale(c, 0.72f - 0.25f * (d - 0.5f));
                // Fields open where the clearing field, with a bonus below height 0.45, passes
                // 0.54 to 0.6, which gives them a soft, winding edge.
                const float open = Priv_Smooth(0.54f, 0.6f, clear + 0.25f * (0.45f - h));
                const float rows = 0.05f * std::sin(x * furrowX + y * furrowY);
                const T_Color field = T_Color_Scale(Priv_Mix(c, fTheme.patch, 0.6f), 1.0f + rows + 0.08f * (d - 0.5f));
                c = Priv_Mix(woods, field, open);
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
            case kT_Terrain_Highland: {
                // Green valleys, scree on the slopes, snow on the tops; the light falls hard
                // across the ridges.
                const float slope = std::fabs(relief);
                c = h < 0.55f ? Priv_Mix(fTheme.low, fTheme.mid, Priv_Smooth(0.38f, 0.55f, h))
                              : Priv_Mix(fTheme.mid, fTheme.high, Priv_Smooth(0.74f, 0.86f, h));
                c = Priv_Mix(c, fTheme.patch, std::min(0.8f, 0.6f * Priv_Smooth(0.08f, 0.3f, slope) + 0.3f * Priv_Smooth(0.6f, 0.9f, d)));
                if (h < 0.42f && d > 0.6f)
                    c = T_Color_Scale(c, 0.8f);   // trees in the valleys
                break;
            }
            case kT_Terrain_Ice: {
                // Sheet ice: pale and glassy, wind-blown drifts of snow, and dark blue cracks.
                const float drift = Priv_Smooth(0.5f, 0.9f, detail(x / 3, y) * 0.5f + 0.5f * h);
                c = Priv_Mix(c, fTheme.high, 0.45f * drift);
                // Dark only where the clearing field is within about 0.01 of 0.5, which traces
                // thin lines along that contour.
                const float crack = 1.0f - Priv_Smooth(0.004f, 0.014f, std::fabs(clear - 0.5f));
                const float fine = 1.0f - Priv_Smooth(0.003f, 0.01f, std::fabs(d - 0.5f) + 0.02f);
                c = Priv_Mix(c, crackTone, 0.75f * crack + 0.25f * fine * (1.0f - drift));
                relief *= 0.5f;
                break;
            }
            case kT_Terrain_Plates: {
                // Plates with seams and a rivet at each corner; the tone steps from plate to plate.
                const uint32_t plate = static_cast<uint32_t>(x / 40 + (y / 40) * 97);
                c = Priv_Mix(c, fTheme.patch, 0.35f * T_Hash01(plate, 5u, fSeed));
                relief *= 0.4f;
                // The seam column or row at offset 0 is dark and the one at offset 1 is lit.
                // Rivets sit 4 pixels in from each corner.
                if (x % 40 == 0 || y % 40 == 0)
                    c = T_Color_Scale(c, 0.55f);
                else if (x % 40 == 1 || y % 40 == 1)
                    c = T_Color_Scale(c, 1.18f);
                else if ((x % 40 == 4 || x % 40 == 36) && (y % 40 == 4 || y % 40 == 36))
                    c = T_Color_Scale(c, 1.35f);
                break;
            }
            }
            // Clamping the relief to ±0.55 keeps steep slopes from going black or washing out; a
            // little grain is then added.
            c = T_Color_Scale(c, 1.0f + std::clamp(relief, -0.55f, 0.55f) + 0.05f * Priv_Grain(x, y, fSeed));

            // Canyons: a dry bed deep in shadow, its walls lit on the left.
            for (int r = 0; fTheme.canyons && r < fTheme.rivers; ++r) {
                // The canyon reaches 2.2 times the river half width, with a further 6-pixel fade.
                // It is darkened by up to 0.6 toward its centre, and the outer 30% is given wall
                // shading.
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

            const float water = WaterBelowAt(row, x);
            if (water > 0) {
                // Shallow water turns fully deep by 0.7.
                const T_Color body = Priv_Mix(fTheme.shallow, fTheme.deep, Priv_Smooth(0.0f, 0.7f, water));
                if (fTheme.lava) {
                    // Crusts drift on the lava; the open channel glows.
                    c = Priv_Mix(body, T_RGB(40, 30, 28), 0.85f * Priv_Smooth(0.55f, 0.7f, d));
                } else {
                    const float ripple = 0.05f * std::sin(y * 0.35f + x * 0.05f + 3.0f * d);
                    c = T_Color_Scale(body, 1.0f + ripple + 0.03f * Priv_Grain(x, y, fSeed + 1));
                }
            } else if (water > -0.3f) {
                // Within 0.3 of the water's edge, land is tinted toward shore, or toward dark rock
                // on lava.
                const float bank = Priv_Smooth(-0.3f, 0.0f, water);
                c = fTheme.lava ? Priv_Mix(c, T_RGB(60, 40, 34), bank) : Priv_Mix(c, shore, bank * 0.8f);
            }
            put(x, y, c);
        }
        // Roads: a dark surface with lighter kerbs and a dashed centre line; rails: ballast,
        // sleepers and two bright rails. Over water the road is a bridge: a paler deck between
        // lit parapets, casting its shadow on the water to the lower right.
        const int half = kT_Terrain_RoadHalf;
        const T_Color deck = Priv_Mix(fTheme.road, T_RGB(150, 146, 136), 0.4f);
        for (int r = 0; r < fTheme.roads; ++r) {
            const int cx = row.roadX[r];
            const bool rail = IsRail(r);
            bool bridge = false;
            // A road becomes a bridge when the water at its centre, or just beyond either kerb, is
            // past the bridge threshold.
            for (int dx : {-half - 2, 0, half + 2})
                bridge = bridge || WaterBelowAt(row, cx + dx) > kPriv_BridgeShore;
            // A bridge reaches 8 columns beyond its half width, so its shadow can fall on the
            // water.
            const int reach = bridge ? half + 8 : half + 1;
            for (int dx = -reach; dx <= reach; ++dx) {
                const int x = cx + dx;
                if (x < 0 || x >= w)
                    continue;
                const int a = std::abs(dx);
                const T_Color surface = bridge ? deck : fTheme.road;
                T_Color c = surface;
                // Beyond the parapet, pixels are only shaded, and only on the right over water,
                // which puts the shadow to the lower right.
                if (a > half + 2) {
                    if (dx > 0 && WaterBelowAt(row, x) > 0)
                        scale(x, y, 0.55f);   // the deck's shadow
                    continue;
                }
                // Bridges have a dark outer edge at half + 2 and a lit parapet at half + 1. On
                // land, half + 1 is a dark kerb and half + 2 is left to the ground beneath.
                if (bridge && a == half + 2)
                    c = T_Color_Scale(surface, 0.45f);
                else if (bridge && a == half + 1)
                    c = T_Color_Scale(surface, 1.55f);
                else if (a == half + 1)
                    c = T_Color_Scale(surface, 0.6f);
                else if (a == half + 2)
                    continue;
                else if (rail) {
                    // Sleepers are 2 rows in every 6, and the rails lie 3 columns from the centre.
                    c = y % 6 < 2 && a <= half - 1 ? T_RGB(70, 50, 36) : T_Color_Scale(surface, 0.9f);
                    if (a == 3)
                        c = T_RGB(150, 150, 150);
                } else if (a == half)
                    c = T_Color_Scale(surface, 1.4f);
                else if (dx == 0 && y % 20 < 10)
                    c = T_Color_Scale(surface, 1.6f);
                put(x, y, T_Color_Scale(c, 1.0f + 0.06f * Priv_Grain(x, y, fSeed + 2)));
            }
        }
        for (size_t i = 0; i < fCrossings.size(); ++i) {
            const int dy = y - fCrossings[i];
            const int a = std::abs(dy);
            // Only rows within 8 of the crossing's half width are touched; that margin leaves room
            // for the bridge shadow below it.
            if (a > half + 8)
                continue;
            for (int x = 0; x < w; ++x) {
                // Crossings stop at the sea edge measured at the crossing's centre row, so every
                // row of a crossing ends at the same column.
                if (fTheme.sea > 0 && (fTheme.seaRight ? x > crossingEdge[i] : x < crossingEdge[i]))
                    continue;
                const bool bridge = crossingOver[i][static_cast<size_t>(x)];
                if (a > half + 2) {
                    // Shadow only below the deck (dy > 0), and only over water.
                    if (bridge && dy > 0 && WaterBelowAt(row, x) > 0)
                        scale(x, y, 0.55f);
                    continue;
                }
                const T_Color surface = bridge ? deck : fTheme.road;
                // Cross roads have a lit edge at half and no centre line or rails. The same
                // parapet rule as the roads applies to their bridges.
                T_Color c = a == half + 2 ? T_Color_Scale(surface, 0.45f)
                            : a == half + 1 ? T_Color_Scale(surface, bridge ? 1.55f : 0.6f)
                            : a == half     ? T_Color_Scale(surface, 1.4f)
                                            : surface;
                if (a == half + 2 && !bridge)
                    continue;
                put(x, y, T_Color_Scale(c, 1.0f + 0.06f * Priv_Grain(x, y, fSeed + 2)));
            }
        }
    }
    // Craters: scorched earth, not holes. The bowl is the ground burnt toward a warm ash and
    // shaded only a little, darker where the light cannot reach (upper left) and lit on the far
    // wall; a raised, lit rim; and a scorch fading out round it.
    const T_Color ash = T_RGB(104, 90, 76);
    for (const Stamp& s : fCraters) {
        // The radius is s.w, and the scorch reaches out to 2r. Inside the bowl, (dx + dy) / (2r)
        // runs from about -0.7 to 0.7, so the bowl's brightness runs from about 0.53 to 0.95,
        // darkest at the upper left.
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
        // The shadow is offset 3 pixels down and right and drawn first, so the building covers the
        // part that overlaps it.
        for (int y = s.y + 3; y <= s.y + s.h + 3; ++y)
            for (int x = s.x + 3; x <= s.x + s.w + 3; ++x)
                scale(x, y, 0.55f);
        const T_Color roof = Priv_Mix(fTheme.roof, fTheme.wall, s.tone * 0.6f);
        for (int y = s.y; y <= s.y + s.h; ++y)
            for (int x = s.x; x <= s.x + s.w; ++x) {
                if (x < 0 || y < 0 || x >= w || y >= fHeight)
                    continue;
                T_Color c = roof;
                // Top and left edges are lit, and bottom and right edges show a dark wall. The
                // roof's lit half is split across its longer side.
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
    // Packs each float row into 16-bit pixels. The row index is passed along with the row's data.
    for (int y = 0; y < fHeight; ++y)
        T_Pixels_Row555(&rgb[static_cast<size_t>(y) * w * 3], w, y, &pixels[static_cast<size_t>(y) * w]);
    return pixels;
}

// One element per square of kT_Terrain_MaskElement pixels, sampled at its centre. Any pixels past
// the last whole element are dropped by the integer division. Because WaterAt is used, bridges
// count as dry, and lava levels leave the mask all zero.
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
        // Turns a 5-bit level back into linear brightness with the default gamma: level 31 gives 1
        // and level 0 gives 0.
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
                    // Red sits in bits 10 to 14, green in bits 5 to 9 and blue in bits 0 to 4.
                    r += shown((p >> 10) & 31);
                    g += shown((p >> 5) & 31);
                    b += shown(p & 31);
                    ++n;
                }
            image.Ref(px, py) = T_Color{r / n, g / n, b / n, 1.0f};
        }
    return image;
}
