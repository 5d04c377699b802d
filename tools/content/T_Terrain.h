// Level terrain: a tall picture painted from a theme (ground colours by height with relief
// shading, water, roads or rails, buildings, craters), and the media mask drawn from the same
// water shapes. The lanes (rivers, roads) are centre lines that the level placement also asks,
// so boats are put on water and tanks on roads.
#pragma once
#include "T_Image.h"

#include <cstdint>
#include <vector>

constexpr int kT_Terrain_Width = 480;
// Terrain pixels per mask pixel; terrain heights are multiples of it, so the ratios match.
constexpr int kT_Terrain_MaskElement = 4;
constexpr uint16_t kT_Terrain_MaskWater = 0x001F;

enum T_Terrain_Ground {
    kT_Terrain_Grass,     // fields and woods
    kT_Terrain_Sand,      // dunes
    kT_Terrain_Rock,      // canyon rock and ash
    kT_Terrain_Snow,      // ice fields
    kT_Terrain_Plates,    // metal plating
};

struct T_TerrainTheme {
    const char* name;
    T_Terrain_Ground ground;
    T_Color low, mid, high;     // ground tones by height
    T_Color patch;              // fields, scrub, slag or frost patches
    T_Color deep, shallow;      // water (or lava, which is no medium)
    bool lava;
    bool canyons;               // the rivers are dry canyons (no medium)
    T_Color road;
    T_Color roof, wall;
    float sea;                  // 0: no sea; else the share of the width the sea takes on average
    int rivers, lakes, roads;
    bool rail;                  // the first road is a railway
    float buildings;            // per thousand rows
    float craters;              // per thousand rows
};

class T_Terrain {
public:
    T_Terrain(const T_TerrainTheme& inTheme, int inHeight, uint32_t inSeed);

    int Height() const { return fHeight; }
    // Centre column of a river or road at a row.
    int RiverX(int inRiver, int inY) const;
    int RoadX(int inRoad, int inY) const;
    int Rivers() const { return fTheme.rivers; }
    int Roads() const { return fTheme.roads; }
    // The sea's edge at a row (columns left of it are sea); 0 without a sea.
    int SeaEdge(int inY) const;
    // Depth of the water (or lava) at a point: above 0 in it (1 deep), 0 or below on land, the
    // more negative the farther from the shore. Canyons are not counted.
    float Water(int inX, int inY) const;
    bool IsWater(int inX, int inY) const { return Water(inX, inY) > 0.0f && !fTheme.lava; }
    bool IsRoad(int inX, int inY) const;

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
    float WaterAt(const Row& inRow, int inX) const;
    bool RoadAt(const Row& inRow, int inX) const;
    float RiverHalfWidth(int inRiver, int inY) const;

    T_TerrainTheme fTheme;
    int fHeight;
    uint32_t fSeed;
    Wave fSea{};
    std::vector<Wave> fRivers, fRoads;
    std::vector<Lake> fLakes;
    std::vector<Stamp> fBuildings, fCraters;
    std::vector<int> fCrossings;   // rows of the straight cross roads
    int fGridW = 0, fGridH = 0;
    std::vector<float> fGrid;      // coarse height field
};
