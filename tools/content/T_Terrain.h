// Level terrain: a tall picture painted from a theme (ground colours by height with relief
// shading, water, roads or rails with their bridges, buildings, craters), and the media mask
// drawn from the same water shapes. The lanes (rivers, roads) are centre lines that the level
// placement also asks, so boats are put on water and vehicles on roads. Roads are runs of
// straight road joined by short bends: a vehicle that keeps the heading of its run stays on it.
#pragma once
#include "T_Image.h"

#include <cstdint>
#include <vector>

constexpr int kT_Terrain_Width = 480;
// Terrain pixels per mask pixel; terrain heights are multiples of it, so the ratios match.
constexpr int kT_Terrain_MaskElement = 4;
constexpr uint16_t kT_Terrain_MaskWater = 0x001F;
// Half the width of a road's surface, kerbs excluded.
constexpr int kT_Terrain_RoadHalf = 8;

enum T_Terrain_Ground {
    kT_Terrain_Grass,     // fields, clearings and woods
    kT_Terrain_Sand,      // dunes
    kT_Terrain_Rock,      // canyon rock and ash
    kT_Terrain_Highland,  // valleys, rock slopes and snow on the tops
    kT_Terrain_Ice,       // sheet ice with cracks and drifts
    kT_Terrain_Plates,    // metal plating
};

struct T_TerrainTheme {
    const char* name;
    T_Terrain_Ground ground;
    T_Color low, mid, high;     // ground tones by height
    T_Color patch;              // clearings, scrub, slag or frost
    T_Color deep, shallow;      // water (or lava, which is no medium)
    bool lava = false;
    bool canyons = false;       // the rivers are dry canyons (no medium)
    T_Color road{};
    T_Color roof{}, wall{};
    float sea = 0.0f;           // 0: no sea; else the share of the width the sea takes on average
    bool seaRight = false;      // the sea lies on the right instead of the left
    int rivers = 0, lakes = 0, roads = 0;
    int rails = 0;              // the first this many roads are railways
    float buildings = 0.0f;     // per thousand rows
    float craters = 0.0f;       // per thousand rows
    float relief = 1.0f;        // strength of the relief: shading and how much the height varies
    float riverWidth = 1.0f;    // rivers' width, times the usual
    float lakeSize = 1.0f;      // lakes' size, times the usual
    int islands = 0;            // land (floes, skerries) out in the sea
    int bend = 14;              // the steepest run of a road, in degrees off north-south
    int crossingGap = 1500;     // rows between the straight cross roads, on average (0: none)
};

class T_Terrain {
public:
    T_Terrain(const T_TerrainTheme& inTheme, int inHeight, uint32_t inSeed);

    int Height() const { return fHeight; }
    // Centre column of a river or road at a row.
    int RiverX(int inRiver, int inY) const;
    int RoadX(int inRoad, int inY) const;
    // The heading (degrees, 0 north, 90 east) of a vehicle driving south along the road's run
    // at a row; the bends between runs take the heading of the run they lead into.
    int RoadHeading(int inRoad, int inY) const;
    bool IsRail(int inRoad) const { return inRoad < fTheme.rails; }
    int Rivers() const { return fTheme.rivers; }
    int Roads() const { return fTheme.roads; }
    const std::vector<int>& Crossings() const { return fCrossings; }
    // The sea's edge at a row (columns on its side are sea); 0 without a sea.
    int SeaEdge(int inY) const;
    bool SeaOnRight() const { return fTheme.seaRight; }
    // Depth of the water (or lava) at a point: above 0 in it (1 deep), 0 or below on land, the
    // more negative the farther from the shore. Canyons are not counted; a road over water is
    // a bridge and counts as land.
    float Water(int inX, int inY) const;
    // The same without the roads: the water a bridge crosses.
    float WaterBelow(int inX, int inY) const;
    bool IsWater(int inX, int inY) const { return Water(inX, inY) > 0.0f && !fTheme.lava; }
    bool IsRoad(int inX, int inY) const;
    // The ground's height at a point, 0..1.
    float GroundHeight(int inX, int inY) const;
    // What the layout holds at a point: 0 low ground, 1 high ground, 2 water or lava,
    // 3 road or rail, 4 canyon.
    int Layout(int inX, int inY) const;

    // The 5-5-5 picture, rows top first.
    std::vector<uint16_t> Paint() const;
    // The mask: pure blue where the centre of its element is water, black elsewhere.
    std::vector<uint16_t> Mask() const;
    // The picture scaled down into a preview of the given size, from the rows at inTop.
    T_Image Preview(const std::vector<uint16_t>& inPixels, int inTop, int inWidth, int inHeight) const;

private:
    struct Wave {
        float base, amp1, freq1, phase1, amp2, freq2, phase2;
        float At(int inY) const;
    };
    // A run of straight road from row y (its top) with the road at column x there.
    struct Run {
        int y;
        float x;
        int degrees;   // east of south per row down: the road's x grows by tan(degrees) a row
        float X(int inY) const;
    };
    struct Road {
        std::vector<Run> runs;   // top first; each runs down to the next one's row
    };
    struct Lake {
        float x, y, rx, ry;
    };
    struct Stamp {
        int x, y, w, h;
        float tone;
    };
    // The lanes of one row, worked out once for all its pixels.
    struct Row {
        int y, sea;
        int riverX[4], roadX[4];
        float riverHalf[4];
        bool crossing;
    };
    Row RowAt(int inY) const;
    float WaterBelowAt(const Row& inRow, int inX) const;
    float WaterAt(const Row& inRow, int inX) const;
    bool RoadAt(const Row& inRow, int inX) const;
    float RiverHalfWidth(int inRiver, int inY) const;
    float SeaDepth(const Row& inRow, int inX) const;
    size_t RunAt(const Road& inRoad, int inY) const;
    static float Bend(int inY);

    T_TerrainTheme fTheme;
    int fHeight;
    uint32_t fSeed;
    Wave fSea{};
    std::vector<Wave> fRivers;
    std::vector<Road> fRoads;
    std::vector<Lake> fLakes, fIslands;
    std::vector<Stamp> fBuildings, fCraters;
    std::vector<int> fCrossings;   // rows of the straight cross roads
    int fGridW = 0, fGridH = 0;
    std::vector<float> fGrid;      // coarse height field
    std::vector<float> fClear;     // coarse field of clearings, cracks or drifts
};
