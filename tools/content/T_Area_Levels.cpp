// Content area: the twelve levels. One row a theme (palette, ground, water, lanes), one row a
// level (theme, length, music, roster of enemies, guardian); the waves are laid out from the
// level's row by a seeded schedule: a gentle opening, a wave every few seconds with one idea
// each (a V of fighters, a column of tanks down a road, boats down a river, turrets by a
// crossing), air and ground in turn, a lull and a set piece in the middle, another lull and
// the guardian at the top of the terrain, which holds the scroll until it falls.
#include "T_Areas.h"

#include "F_LevelOrder.h"
#include "F_Scramble.h"
#include "F_TagTypes.h"
#include "T_Arsenal.h"
#include "T_Pixels.h"
#include "T_TagText.h"
#include "T_Terrain.h"
#include "T_Tga.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>

namespace {

const char* kPriv_Pack = "Levels";
constexpr int kPriv_FramesPerSecond = 60;
constexpr int kPriv_ViewHeight = 480;
// How far down the terrain a boat is checked for open water.
constexpr int kPriv_BoatPath = 360;
// Rows between the vehicles of a column (nose to tail clear of one another), and how far a
// column may start from its time.
constexpr int kPriv_ColumnGap = 56;
// A vehicle is not placed nearer than this to one placed before it (columns on one road,
// vehicles parked along it): two would be drawn one over the other.
constexpr int kPriv_VehicleClearX = 44;
constexpr int kPriv_VehicleClearRows = 52;
constexpr int kPriv_ColumnShift = 360;
// The guardian's row at the top of the terrain; the scroll holds from when it appears until it
// falls, with the view over the rows below it.
constexpr int kPriv_GuardianRow = 180;
constexpr int kPriv_HeldViewBottom = kPriv_GuardianRow + kT_Arsenal_SpawnAhead + kPriv_ViewHeight;
// An emplacement's half height, and how far from a road's middle it stands where the roads are
// kept clear (half the widest emplacement and half a vehicle).
constexpr int kPriv_PlateRows = 24;
constexpr int kPriv_PlateClearOfRoad = 40;
// The rows of the view a vehicle crosses, from where it appears above it to below its bottom.
constexpr int kPriv_VehicleInView = kPriv_ViewHeight + kT_Arsenal_SpawnAhead + kPriv_VehicleClearRows / 2;
constexpr int kPriv_PreviewWidth = 176;  // the level selection's preview slot
constexpr int kPriv_PreviewHeight = 232;

// The level order: the identifiers the program matches, one per level in play order.
const char* const* const kPriv_Identifiers = kF_LevelOrder_Identifiers;

// One theme a level, each with its own palette and layout: where the water lies, how many
// roads and rails run through, how steep the ground is. Terrain is darker and less saturated
// than anything that moves on it.
const T_TerrainTheme kPriv_Themes[12] = {
    {.name = "Coast", .ground = kT_Terrain_Grass, .low = T_RGB(62, 78, 52), .mid = T_RGB(84, 96, 62),
     .high = T_RGB(112, 110, 84), .patch = T_RGB(112, 108, 68), .deep = T_RGB(20, 44, 74), .shallow = T_RGB(44, 86, 104),
     .road = T_RGB(70, 68, 66), .roof = T_RGB(120, 74, 60), .wall = T_RGB(150, 140, 124), .sea = 0.42f, .rivers = 1,
     .lakes = 3, .roads = 1, .buildings = 3.0f, .craters = 1.0f, .lakeSize = 0.6f, .islands = 3, .crossingGap = 1800},
    {.name = "Dunes", .ground = kT_Terrain_Sand, .low = T_RGB(96, 76, 54), .mid = T_RGB(116, 94, 66),
     .high = T_RGB(132, 110, 80), .patch = T_RGB(92, 70, 52), .deep = T_RGB(30, 60, 74), .shallow = T_RGB(60, 96, 96),
     .canyons = true, .road = T_RGB(84, 74, 64), .roof = T_RGB(150, 124, 96), .wall = T_RGB(120, 100, 80), .rivers = 1,
     .lakes = 1, .roads = 2, .buildings = 1.0f, .craters = 3.0f, .relief = 1.2f, .lakeSize = 0.7f, .crossingGap = 0},
    // Red rock: rust low ground, ochre ridges, dark iron scree, and deep gorges.
    {.name = "Canyon", .ground = kT_Terrain_Rock, .low = T_RGB(104, 54, 40), .mid = T_RGB(128, 70, 48),
     .high = T_RGB(150, 94, 64), .patch = T_RGB(88, 44, 36), .deep = T_RGB(30, 60, 74), .shallow = T_RGB(60, 96, 96),
     .canyons = true, .road = T_RGB(84, 66, 58), .roof = T_RGB(150, 110, 90), .wall = T_RGB(120, 84, 68), .rivers = 3,
     .roads = 1, .buildings = 1.0f, .craters = 2.0f, .relief = 1.4f, .riverWidth = 0.8f, .crossingGap = 2200},
    // A river delta in the woods: wide channels, lakes and many bridges.
    {.name = "Delta", .ground = kT_Terrain_Grass, .low = T_RGB(36, 62, 40), .mid = T_RGB(52, 80, 46),
     .high = T_RGB(82, 96, 62), .patch = T_RGB(100, 102, 60), .deep = T_RGB(22, 48, 66), .shallow = T_RGB(40, 78, 86),
     .road = T_RGB(80, 72, 60), .roof = T_RGB(110, 60, 50), .wall = T_RGB(130, 120, 100), .rivers = 3, .lakes = 4,
     .roads = 1, .buildings = 2.0f, .craters = 1.5f, .riverWidth = 1.3f, .crossingGap = 1200},
    // Mountains: green valleys, grey scree slopes and snow on the ridges; a stream and one road
    // winding through the pass.
    {.name = "Highland", .ground = kT_Terrain_Highland, .low = T_RGB(46, 76, 44), .mid = T_RGB(100, 90, 74),
     .high = T_RGB(150, 156, 166), .patch = T_RGB(112, 102, 88), .deep = T_RGB(26, 52, 70), .shallow = T_RGB(52, 92, 104),
     .road = T_RGB(86, 78, 70), .roof = T_RGB(110, 70, 56), .wall = T_RGB(130, 120, 104), .rivers = 1, .lakes = 2,
     .roads = 1, .buildings = 0.6f, .craters = 0.5f, .relief = 1.6f, .riverWidth = 0.55f, .lakeSize = 0.6f, .bend = 18,
     .crossingGap = 0},
    // Smelters along a canal: dense sheds, a railway and two roads.
    {.name = "Foundry", .ground = kT_Terrain_Rock, .low = T_RGB(70, 70, 68), .mid = T_RGB(88, 86, 80),
     .high = T_RGB(104, 100, 92), .patch = T_RGB(76, 64, 52), .deep = T_RGB(30, 44, 50), .shallow = T_RGB(50, 66, 66),
     .road = T_RGB(56, 56, 58), .roof = T_RGB(96, 92, 88), .wall = T_RGB(120, 104, 90), .rivers = 1, .roads = 3,
     .rails = 1, .buildings = 30.0f, .craters = 2.0f, .relief = 0.7f, .riverWidth = 0.8f, .crossingGap = 1100},
    // Rail yards on coal-black ground: two main lines and a road, a river and a reservoir.
    {.name = "Junction", .ground = kT_Terrain_Rock, .low = T_RGB(50, 48, 46), .mid = T_RGB(70, 64, 58),
     .high = T_RGB(92, 82, 70), .patch = T_RGB(84, 60, 42), .deep = T_RGB(24, 40, 52), .shallow = T_RGB(44, 64, 72),
     .road = T_RGB(64, 60, 56), .roof = T_RGB(90, 70, 60), .wall = T_RGB(110, 96, 84), .rivers = 1, .lakes = 1,
     .roads = 3, .rails = 2, .buildings = 8.0f, .craters = 3.0f, .lakeSize = 1.3f, .crossingGap = 1000},
    // Sheet ice with open leads and pools of black water.
    {.name = "Ice shelf", .ground = kT_Terrain_Ice, .low = T_RGB(104, 126, 148), .mid = T_RGB(124, 146, 168),
     .high = T_RGB(160, 176, 194), .patch = T_RGB(96, 124, 152), .deep = T_RGB(10, 30, 58), .shallow = T_RGB(26, 62, 96),
     .road = T_RGB(88, 96, 108), .roof = T_RGB(90, 70, 64), .wall = T_RGB(120, 124, 130), .rivers = 2, .lakes = 3,
     .roads = 1, .buildings = 0.8f, .craters = 0.6f, .relief = 0.8f, .riverWidth = 0.7f, .crossingGap = 2400},
    // Open sea on the right with drifting floes; shore ice on the left.
    {.name = "Floe sea", .ground = kT_Terrain_Ice, .low = T_RGB(96, 114, 132), .mid = T_RGB(118, 136, 154),
     .high = T_RGB(152, 168, 184), .patch = T_RGB(84, 106, 130), .deep = T_RGB(8, 24, 50), .shallow = T_RGB(22, 54, 88),
     .road = T_RGB(80, 86, 96), .roof = T_RGB(90, 70, 64), .wall = T_RGB(120, 124, 130), .sea = 0.55f, .seaRight = true,
     .lakes = 1, .roads = 1, .buildings = 1.0f, .craters = 1.0f, .islands = 44, .crossingGap = 0},
    // Ash plains cut by lava channels.
    {.name = "Ash", .ground = kT_Terrain_Rock, .low = T_RGB(40, 34, 34), .mid = T_RGB(60, 50, 46),
     .high = T_RGB(86, 72, 62), .patch = T_RGB(30, 28, 30), .deep = T_RGB(96, 26, 14), .shallow = T_RGB(140, 58, 24),
     .lava = true, .road = T_RGB(60, 54, 52), .roof = T_RGB(80, 70, 64), .wall = T_RGB(100, 90, 80), .rivers = 3,
     .roads = 1, .buildings = 0.8f, .craters = 6.0f, .riverWidth = 0.6f, .crossingGap = 1600},
    // A crater's floor: broad lakes of lava under steep rims of dark red rock.
    {.name = "Caldera", .ground = kT_Terrain_Rock, .low = T_RGB(56, 30, 28), .mid = T_RGB(76, 44, 36),
     .high = T_RGB(104, 66, 50), .patch = T_RGB(40, 24, 24), .deep = T_RGB(110, 30, 12), .shallow = T_RGB(170, 80, 24),
     .lava = true, .road = T_RGB(64, 50, 46), .roof = T_RGB(90, 64, 56), .wall = T_RGB(110, 84, 72), .rivers = 1,
     .lakes = 5, .roads = 1, .buildings = 1.0f, .craters = 3.0f, .relief = 1.8f, .lakeSize = 1.7f, .crossingGap = 0},
    {.name = "Fortress", .ground = kT_Terrain_Plates, .low = T_RGB(60, 62, 72), .mid = T_RGB(74, 76, 88),
     .high = T_RGB(90, 92, 104), .patch = T_RGB(54, 58, 76), .deep = T_RGB(20, 30, 50), .shallow = T_RGB(34, 52, 72),
     .road = T_RGB(40, 42, 50), .roof = T_RGB(96, 100, 116), .wall = T_RGB(70, 74, 88), .rivers = 1, .roads = 2,
     .rails = 1, .buildings = 20.0f, .craters = 1.0f, .riverWidth = 0.6f, .crossingGap = 1400},
};

struct Priv_Level {
    const char* id;            // the level tag; its terrain, mask and preview take its last two characters
    const char* name;
    const char* description;
    int seconds;               // of scrolling
    const char* music;
    const char* guardian;
    std::vector<const char*> air, ground, water, plates;
    const char* setPiece;      // the heavy unit in the middle of the level
    // A vehicle placed too near one placed before is left out, rather than moved back along its
    // road: in the sectors whose roads are full.
    bool crowdedLeftOut = false;
    // The roads are kept clear: a vehicle that drives keeps clear of every other vehicle on its
    // way until it leaves the view (it never runs into one parked ahead of it or catches up with
    // a slower one), no emplacement stands in its lane, and the columns below the guardian wait
    // parked.
    bool clearWay = false;
};

const Priv_Level kPriv_Levels[12] = {
    {"lv01", "Saltmarsh Coast", "Patrol boats and light fighters hold the coast road. Learn both guns here.", 95,
     "mu01", "bgl1", {"adrt", "aswp"}, {"gjep", "gtnk"}, {"wptb"}, {"itur"}, "wgbt"},
    {"lv02", "Amber Dunes", "Convoys cross the dunes under a thin fighter screen.", 100, "mu02", "bgl2",
     {"adrt", "aswp", "adrn"}, {"gjep", "gtnk", "gaaa"}, {"whov"}, {"itur", "ibnk"}, "abmb"},
    {"lv03", "Red Canyons", "Artillery on the canyon rims; interceptors use the gorges.", 100, "mu02", "bgl3",
     {"aswp", "aint", "adrn"}, {"gtnk", "gart", "gjep"}, {"whov"}, {"ibnk", "irad"}, "agun", true},
    {"lv04", "Delta Woods", "Rivers split the forest; gunboats and flak guard every crossing.", 110, "mu03",
     "bgl4", {"adrt", "aint", "abmb"}, {"gtnk", "gaaa", "gmsl"}, {"wptb", "wgbt", "wsub"}, {"itur", "islo"}, "wdes"},
    {"lv05", "Highland Pass", "Armour pushes through the passes under missile cover.", 115, "mu03", "bgl5",
     {"aswp", "aint", "agun"}, {"ghvy", "gtnk", "gmsl", "gart"}, {"wgbt"}, {"ibnk", "islo", "irad"}, "agun", true},
    {"lv06", "Foundry Row", "Smelters and rail yards; the generators feed the defences.", 120, "mu04", "bgl6",
     {"adrt", "aint", "adrn", "abmb"}, {"gaaa", "ghvy", "gmsl"}, {"wgbt"}, {"itur", "igen", "islo"}, "abmb", true},
    {"lv07", "Iron Junction", "The main line runs north. Stop the armoured train.", 125, "mu04", "bgl7",
     {"aint", "agun", "adrn"}, {"ghvy", "gmsl", "gart", "gaaa"}, {"wgbt"}, {"itur", "ibnk", "igen"}, "agun"},
    {"lv08", "White Shelf", "Ice fields with open leads; fast fighters out of the glare.", 130, "mu05", "bgl8",
     {"aswp", "aint", "adrt", "agun"}, {"gtnk", "gaaa", "gmsl"}, {"wsub", "wgbt"}, {"itur", "islo", "irad"}, "wdes", true},
    {"lv09", "Floe Sea", "A fleet breaks the pack ice. Submarines below, gunships above.", 135, "mu05", "bgl9",
     {"aint", "agun", "abmb", "adrn"}, {"ghvy", "gmsl"}, {"wdes", "wgbt", "wsub"}, {"islo", "ibnk", "irad"}, "wdes", true},
    {"lv10", "Ash Fields", "Lava channels and dug-in guns under a sky of bombers.", 140, "mu06", "bg10",
     {"abmb", "aint", "agun", "adrn"}, {"ghvy", "gart", "gmsl"}, {}, {"islo", "itur", "igen"}, "abmb", false, true},
    {"lv11", "Caldera", "The crater's rim bristles with silos. Keep moving.", 145, "mu06", "bg11",
     {"aint", "agun", "adrt", "aswp"}, {"ghvy", "gmsl", "gart"}, {}, {"islo", "itur", "igen", "irad"}, "agun", false, true},
    {"lv12", "The Citadel", "The last fortress. Everything it has left stands between you and its core.", 155, "mu07", "bg12", {"aint", "agun", "abmb", "adrn", "adrt"}, {"ghvy", "gmsl", "gart", "gaaa"}, {},
     {"itur", "ibnk", "islo", "igen", "irad"}, "agun", true},
};

// How busy a level is: seconds between waves, the size of an air wave (one more at most), of
// boats and of a column of vehicles, the chance that the other family joins a wave, and the
// seconds between the garrison's parked vehicles and guns. Each level asks a little more than
// the one before.
struct Priv_Pace {
    float gap;
    int air, boats, column;
    float crossfire;
    float garrison;
};

const Priv_Pace kPriv_Pace[12] = {
    {5.40f, 2, 2, 3, 0.0f, 1.50f}, {3.90f, 2, 2, 3, 0.0f, 1.55f}, {5.40f, 2, 2, 3, 0.1f, 2.04f},
    {2.88f, 3, 2, 4, 0.2f, 6.00f}, {3.76f, 3, 2, 4, 0.3f, 2.70f}, {2.45f, 3, 2, 4, 0.4f, 7.43f},
    {2.62f, 4, 3, 5, 0.5f, 9.00f}, {5.40f, 4, 3, 5, 0.6f, 0.70f}, {3.48f, 4, 3, 5, 0.7f, 2.05f},
    {2.80f, 5, 3, 6, 0.8f, 12.00f}, {3.40f, 3, 3, 6, 1.0f, 1.00f}, {3.05f, 5, 3, 6, 1.0f, 6.31f},
};

struct Priv_Object {
    std::string unit;
    int x, y, heading;
    bool stationary, terrainEffects;
};

// The schedule's draws: seeded per level, one stream.
class Priv_Dice {
public:
    explicit Priv_Dice(uint32_t inSeed) : fSeed(inSeed) {}
    float Real(float inLo, float inHi) { return inLo + (inHi - inLo) * T_Hash01(fCount++, 0xD1CEu, fSeed); }
    int Int(int inLo, int inHi) { return std::min(inHi, inLo + static_cast<int>(Real(0, 1) * (inHi - inLo + 1))); }
    template <typename T>
    const T& Pick(const std::vector<T>& inFrom) { return inFrom[static_cast<size_t>(Int(0, static_cast<int>(inFrom.size()) - 1))]; }

private:
    uint32_t fSeed;
    uint32_t fCount = 0;
};

enum Priv_WaveKind { kAirV, kAirLine, kAirPair, kGroundColumn, kBoats, kPlates, kWaveKinds };

class Priv_Planner {
public:
    Priv_Planner(const Priv_Level& inLevel, int inNumber, const T_Terrain& inTerrain,
                 const std::map<std::string, const T_UnitDef*>& inUnits)
        : fLevel(inLevel), fNumber(inNumber), fTerrain(inTerrain), fUnits(inUnits),
          fDice(static_cast<uint32_t>(inNumber) * 7919u)
    {
    }

    std::vector<Priv_Object> Plan()
    {
        const float end = static_cast<float>(fLevel.seconds) - 14.0f;
        const float middle = fLevel.seconds * 0.5f;
        // Opening: a parked vehicle and a turret to try the ground gun on, then slow fighters.
        Ground(fLevel.ground.front(), 2.0f, true);
        Plate(fLevel.plates.front(), 5.0f);
        Air(kAirLine, fLevel.air.front(), 4.0f, 2);
        Air(kAirV, fLevel.air.front(), 9.0f, 3);
        if (fNumber <= 3) {
            Drop(fNumber == 1 ? "dr02" : "dr03", 12.0f);
        }
        // The garrison: parked vehicles on the roads and guns beside them all through the level,
        // so that there is always something on the ground to bomb.
        const Priv_Pace& pace = kPriv_Pace[fNumber - 1];
        int k = 0;
        for (float t = 6.0f; t < end; t += fDice.Real(pace.garrison * 0.8f, pace.garrison * 1.2f)) {
            Reroll(1, k++);
            if (std::fabs(t - middle) < 7.0f)
                continue;   // the set piece's own guns stand there
            if (fDice.Real(0, 1) < 0.5f)
                Plate(fLevel.plates.front(), t);
            else
                Ground(fLevel.ground.front(), t, true);
        }
        // Waves every few seconds, sooner as the levels go on; one idea each, air and ground in turn.
        bool air = false;
        bool setPieceDone = false;
        k = 0;
        for (float t = 15.0f; t < end; t += fDice.Real(pace.gap * 0.8f, pace.gap * 1.25f)) {
            Reroll(2, k++);
            if (!setPieceDone && t > middle - 4) {
                SetPiece(t + 3);
                setPieceDone = true;
                t += 10;   // the lull around it
                continue;
            }
            if (air) {
                const int kind = fDice.Int(0, 2);
                Air(static_cast<Priv_WaveKind>(kind), fDice.Pick(fLevel.air), t, pace.air + fDice.Int(0, 1));
            } else if (!fLevel.water.empty() && fDice.Real(0, 1) < 0.35f) {
                Boats(fDice.Pick(fLevel.water), t, pace.boats);
            } else if (fDice.Real(0, 1) < 0.4f) {
                Plate(fDice.Pick(fLevel.plates), t);
                if (fNumber >= 5)
                    Plate(fDice.Pick(fLevel.plates), t + 1.0f);
            } else {
                Ground(fDice.Pick(fLevel.ground), t, false, pace.column);
            }
            // From the fourth level on the other family joins in: crossfire.
            if (fDice.Real(0, 1) < pace.crossfire)
                air ? Plate(fDice.Pick(fLevel.plates), t + 1.5f) : Air(kAirPair, fDice.Pick(fLevel.air), t + 1.0f, 2);
            air = !air;
        }
        Reroll(3, 0);
        Drop("dr04", end - 2);   // a shield cell before the guardian
        // The guardian waits at the top of the terrain; it holds the scroll until destroyed.
        Add(fLevel.guardian, kT_Terrain_Width / 2, kPriv_GuardianRow, 180, false, false);
        return fObjects;
    }

private:
    // Each wave (and each post of the garrison) draws from its own stream, so that making a
    // level busier or calmer moves its waves closer or apart without changing what they hold.
    void Reroll(uint32_t inStream, int inIndex)
    {
        fDice = Priv_Dice(static_cast<uint32_t>(fNumber) * 7919u + inStream * 100003u + static_cast<uint32_t>(inIndex) * 613u);
    }
    int Row(float inSeconds) const
    {
        return fTerrain.Height() - kPriv_ViewHeight - kT_Arsenal_SpawnAhead - static_cast<int>(inSeconds * kPriv_FramesPerSecond);
    }
    void Add(const std::string& inUnit, int inX, int inY, int inHeading, bool inStationary, bool inEffects)
    {
        if (inY > 0 && inY < fTerrain.Height())
            fObjects.push_back({inUnit, std::clamp(inX, 40, kT_Terrain_Width - 40), inY, inHeading, inStationary, inEffects});
    }
    // A vehicle, moved back along its road (or its column) past any placed before that stands
    // too near: two would be drawn one over the other.
    void Vehicle(const char* inUnit, int inRoad, int inX, int inRow, int inHeading, bool inParked)
    {
        // A vehicle that cannot drive stands parked, where the ones coming up behind it stop
        // short of it instead of driving through it.
        const auto unit = fUnits.find(inUnit);
        const float unitSpeed = unit != fUnits.end() ? static_cast<float>(unit->second->speedMax) : 0.0f;
        inParked = inParked || unitSpeed <= 0;
        // Below the guardian, where the scroll holds, a column would drive on in view through
        // the whole fight, up to the first wreck: it waits parked.
        if (fLevel.clearWay && inRow < kPriv_HeldViewBottom)
            inParked = true;
        const float speed = fLevel.clearWay ? unitSpeed : 0.0f;
        const auto pace = [&] { return inParked ? 0.0f : speed; };
        if (fLevel.crowdedLeftOut && Crowded(inX, inRow, pace()))
            return;
        // A vehicle that drives is moved back to where it keeps to the road; failing that, it
        // waits parked.
        const bool moved = Crowded(inX, inRow, pace());
        const auto misplaced = [&] {
            return Crowded(inX, inRow, pace()) || (moved && inRoad >= 0 && !inParked && !StaysOnRoad(inRoad, inRow));
        };
        for (int tries = 0; tries < 10 && misplaced(); ++tries) {
            inRow -= kPriv_VehicleClearRows;
            if (inRoad >= 0) {
                inX = fTerrain.RoadX(inRoad, inRow);
                inHeading = fTerrain.RoadHeading(inRoad, inRow);
            }
        }
        if (moved && inRoad >= 0 && !inParked && !StaysOnRoad(inRoad, inRow))
            inParked = true;
        if (Crowded(inX, inRow, pace()))
            return;   // the road is full as far back as it was tried
        fVehicles.push_back({inX, inRow, pace()});
        Add(inUnit, inX, inRow, inHeading, inParked, true);
    }
    // Whether a vehicle at a place, driving south at a speed (rows a frame), comes too near one
    // placed before: where it stands, or on the way while it is in view. The terrain scrolls a
    // row a frame, so the one farther south appears first, as many frames before as the rows
    // between them, and has driven on by then.
    bool Crowded(int inX, int inRow, float inSpeed) const
    {
        for (const Priv_Placed& p : fVehicles) {
            if (std::abs(p.x - inX) >= kPriv_VehicleClearX)
                continue;
            const bool ahead = p.row > inRow;
            const float lead = ahead ? p.speed : inSpeed, follow = ahead ? inSpeed : p.speed;
            const float closing = std::max(0.0f, follow - lead) * kPriv_VehicleInView / (1.0f + follow);
            if (static_cast<float>(std::abs(p.row - inRow)) * (1.0f + lead) - closing < kPriv_VehicleClearRows)
                return true;
        }
        return false;
    }
    // A point on open land near a column, or false; for a gun emplacement where the roads are
    // kept clear, one off the lanes the vehicles drive.
    bool Land(int& ioX, int inY, bool inOffLanes = false)
    {
        for (int tries = 0; tries < 12; ++tries) {
            const int x = std::clamp(ioX + (tries == 0 ? 0 : fDice.Int(-120, 120)), 48, kT_Terrain_Width - 48);
            if (fTerrain.Water(x, inY) < -0.3f && !fTerrain.IsRoad(x, inY) && (!inOffLanes || OffLanes(x, inY))) {
                ioX = x;
                return true;
            }
        }
        return false;
    }
    void Air(Priv_WaveKind inKind, const char* inUnit, float inSeconds, int inCount)
    {
        const int y = Row(inSeconds);
        const int centre = fDice.Int(120, kT_Terrain_Width - 120);
        for (int i = 0; i < inCount; ++i) {
            switch (inKind) {
            case kAirV: {   // leader first, wingmen behind either side
                const int rank = (i + 1) / 2, side = i % 2 == 0 ? 1 : -1;
                Add(inUnit, centre + side * rank * 36, y - rank * 30, 180, false, false);
                break;
            }
            case kAirLine:   // a line abreast
                Add(inUnit, centre + (i - inCount / 2) * 48, y, 180, false, false);
                break;
            default:         // pairs crossing in from the flanks one after another
                Add(inUnit, i % 2 == 0 ? 80 : kT_Terrain_Width - 80, y - (i / 2) * 50, i % 2 == 0 ? 160 : 200, false,
                    false);
                break;
            }
        }
    }
    void Ground(const char* inUnit, float inSeconds, bool inParked, int inCount = 1)
    {
        const int y = Row(inSeconds);
        if (fTerrain.Roads() > 0) {
            // A column down a road toward the player, every vehicle on the heading of the run
            // of road it starts on. The column starts where all of them stay on the road for
            // their first rows (a little before or after the time asked), on the road drawn or
            // failing that another; where the whole column fits nowhere, as many as fit drive
            // and the rest are parked.
            const int first = fDice.Int(0, fTerrain.Roads() - 1);
            for (int moving = inParked ? 0 : inCount; moving > 0; --moving)
                for (int shift = 0; shift <= kPriv_ColumnShift; shift += kPriv_ColumnGap / 2)
                    for (int side : {1, -1})
                        for (int k = 0; k < fTerrain.Roads(); ++k) {
                            const int road = (first + k) % fTerrain.Roads();
                            const int top = y + side * shift;
                            bool fits = true;
                            for (int i = 0; i < moving && fits; ++i)
                                fits = StaysOnRoad(road, top - i * kPriv_ColumnGap);
                            if (!fits)
                                continue;
                            // The ones that do not fit wait parked at the head of the column.
                            for (int i = 0; i < inCount; ++i) {
                                const int row = top - i * kPriv_ColumnGap;
                                Vehicle(inUnit, road, fTerrain.RoadX(road, row), row, fTerrain.RoadHeading(road, row), i >= moving);
                            }
                            return;
                        }
            for (int i = 0; i < inCount; ++i) {
                const int row = y - i * kPriv_ColumnGap;
                Vehicle(inUnit, first, fTerrain.RoadX(first, row), row, fTerrain.RoadHeading(first, row), true);
            }
            return;
        }
        for (int i = 0; i < inCount; ++i) {
            int x = fDice.Int(80, kT_Terrain_Width - 80);
            if (Land(x, y - i * kPriv_ColumnGap))
                Vehicle(inUnit, -1, x, y - i * kPriv_ColumnGap, 180, inParked);
        }
    }
    // Whether an emplacement there stands clear of every road's lane, over the rows it covers:
    // it is an obstacle, and a vehicle that met it would stop against it.
    bool OffLanes(int inX, int inY) const
    {
        for (int road = 0; road < fTerrain.Roads(); ++road)
            for (int dy = -kPriv_PlateRows; dy <= kPriv_PlateRows; dy += 4)
                if (std::abs(fTerrain.RoadX(road, inY + dy) - inX) < kPriv_PlateClearOfRoad)
                    return false;
        return true;
    }
    // A vehicle put on the road at a row, on the heading of its run, keeps to the road for
    // its first kT_Area_Levels_RoadRows rows south.
    bool StaysOnRoad(int inRoad, int inRow) const
    {
        if (inRow <= 0 || inRow >= fTerrain.Height())
            return false;
        const int x = fTerrain.RoadX(inRoad, inRow);
        if (x != std::clamp(x, 40, kT_Terrain_Width - 40))
            return false;
        const float slope = std::tan(static_cast<float>(180 - fTerrain.RoadHeading(inRoad, inRow)) * 3.14159265f / 180.0f);
        for (int dy = 0; dy <= kT_Area_Levels_RoadRows && inRow + dy < fTerrain.Height(); dy += 4)
            if (std::fabs(x + slope * dy - static_cast<float>(fTerrain.RoadX(inRoad, inRow + dy))) > kT_Area_Levels_RoadSlack)
                return false;
        return true;
    }
    void Boats(const char* inUnit, float inSeconds, int inCount)
    {
        const int y = Row(inSeconds);
        for (int i = 0; i < inCount; ++i) {
            const int row = y - i * 56;
            const int edge = fTerrain.SeaEdge(row);
            const int sea = fTerrain.SeaOnRight() ? kT_Terrain_Width - edge : edge;
            int x = sea > 100 && edge > 0 ? (fTerrain.SeaOnRight() ? fDice.Int(edge + 50, kT_Terrain_Width - 50)
                                                                   : fDice.Int(50, edge - 50))
                    : fTerrain.Rivers() > 0 ? fTerrain.RiverX(fDice.Int(0, fTerrain.Rivers() - 1), row)
                                            : -1;
            if (x > 0 && WaterAhead(x, row))
                Add(inUnit, x, row, 180, false, true);
        }
    }
    // Boats sail straight down the terrain: open water from just above them to well past the
    // bottom of the view they cross, or they would run aground where a river bends.
    bool WaterAhead(int inX, int inRow) const
    {
        for (int row = inRow - 24; row <= inRow + kPriv_BoatPath && row < fTerrain.Height(); row += 8) {
            if (!fTerrain.IsWater(inX, row))
                return false;
        }
        return true;
    }
    void Plate(const char* inUnit, float inSeconds)
    {
        const int y = Row(inSeconds);
        // Beside a road or a river where there is one: guarding the lane.
        int x = fTerrain.Roads() > 0 ? fTerrain.RoadX(0, y) + (fDice.Int(0, 1) ? 40 : -40) : fDice.Int(80, 400);
        if (Land(x, y, fLevel.clearWay))
            Add(inUnit, x, y, 180, true, false);
    }
    void Drop(const char* inUnit, float inSeconds) { Add(inUnit, fDice.Int(140, 340), Row(inSeconds), 180, false, false); }
    void SetPiece(float inSeconds)
    {
        const bool water = fLevel.setPiece[0] == 'w';
        if (water)
            Boats(fLevel.setPiece, inSeconds, 1);
        else
            Add(fLevel.setPiece, kT_Terrain_Width / 2, Row(inSeconds), 180, false, false);
        // Guns around it, and a reward for reaching them.
        for (int i = 0; i < 2 + fNumber / 4; ++i)
            Plate(fDice.Pick(fLevel.plates), inSeconds - 1.5f + i * 0.8f);
        Drop(fNumber % 4 == 0 ? "dr01" : "dr08", inSeconds + 4);
    }

    const Priv_Level& fLevel;
    int fNumber;
    const T_Terrain& fTerrain;
    const std::map<std::string, const T_UnitDef*>& fUnits;
    Priv_Dice fDice;
    std::vector<Priv_Object> fObjects;
    // Where vehicles were placed, and how fast they drive (0 when parked).
    struct Priv_Placed {
        int x, row;
        float speed;
    };
    std::vector<Priv_Placed> fVehicles;
};

std::string Priv_LevelText(const Priv_Level& inLevel, int inNumber, int inHeight, const std::vector<Priv_Object>& inObjects,
                           const std::map<std::string, const T_UnitDef*>& inUnits)
{
    const std::string n = std::string(inLevel.id).substr(2);
    T_Defs_Writer w(std::string("Level ") + inLevel.id);
    w.Str("#name_STR", inLevel.name, 32);
    w.Str("#indentifier_STR", kPriv_Identifiers[inNumber - 1], 64);
    w.Str("#description_STR", inLevel.description, 256);
    w.Str("#copyright_STR", "Corvane", 256);
    w.Raw("#background_RECT", T_TagText_Rect(0, 0, kT_Terrain_Width, inHeight));
    w.Id("#backgroundImage_ID", "tv" + n);
    w.Id("#previewImage_ID", "pv" + n);
    w.Id("#music_ID", inLevel.music);
    w.Id("#mediaMask_ID", "mv" + n);
    w.Id("#briefing_ID", kT_Defs_None);
    w.Int("#numObjects_INT", static_cast<int>(inObjects.size()));
    for (const Priv_Object& o : inObjects) {
        const auto unit = inUnits.find(o.unit);
        if (unit == inUnits.end())
            w.Fail("places a unit that is not made: " + o.unit);
        w.Id("#unit_ID", o.unit);
        w.Id("#layer_ID", unit->second->drawLayer);
        w.Int("#xLoc_INT", o.x);
        w.Int("#yLoc_INT", o.y);
        w.Int("#headingDegrees_INT", o.heading);
        w.Bool("#isStationary_BOOL", o.stationary);
        w.Bool("#enableTerrainEffects_BOOL", o.terrainEffects);
    }
    return w.Text();
}

// With CORVANE_LEVEL_SUMMARY set, a line per level on standard output: what the level holds.
void Priv_Summary(const Priv_Level& inLevel, int inNumber, int inHeight, const std::vector<Priv_Object>& inObjects,
                  const std::map<std::string, const T_UnitDef*>& inUnits)
{
    if (std::getenv("CORVANE_LEVEL_SUMMARY") == nullptr)
        return;
    int enemies = 0, ground = 0, coins = 0;
    double shields = 0;
    for (const Priv_Object& o : inObjects) {
        const T_UnitDef& u = *inUnits.at(o.unit);
        if (u.family == kT_Arsenal_FamilyPickups)
            continue;
        ++enemies;
        shields += u.shieldsMax;
        ground += u.groundAccuracy ? 1 : 0;
        coins += u.coin == kT_Defs_None ? 0 : u.coins;
    }
    std::printf("%s\t%s\t%s\t%d\t%d\t%.0f\t%d\t%d\t%s\n", inLevel.id, inLevel.name, kPriv_Themes[inNumber - 1].name,
                inHeight - kPriv_ViewHeight - 1, enemies, shields, ground, coins, inLevel.music);
}

} // namespace

const char* T_Area_Levels_Name(int inIndex) { return kPriv_Levels[inIndex].name; }

T_Terrain T_Area_Levels_Terrain(int inIndex)
{
    // The scrolling time plus the view, rounded to whole mask elements.
    int height = kPriv_Levels[inIndex].seconds * kPriv_FramesPerSecond + kPriv_ViewHeight + 1;
    height += (kT_Terrain_MaskElement - height % kT_Terrain_MaskElement) % kT_Terrain_MaskElement;
    return T_Terrain(kPriv_Themes[inIndex], height, 4001u + static_cast<uint32_t>(inIndex) * 131u);
}

void T_Area_Levels(T_Packs& ioPacks, const T_Catalogue& inCatalogue)
{
    std::map<std::string, const T_UnitDef*> units;
    for (const T_UnitDef& u : inCatalogue.units)
        units[u.id] = &u;
    for (int i = 0; i < 12; ++i) {
        const Priv_Level& level = kPriv_Levels[i];
        const std::string n = std::string(level.id).substr(2);
        const T_Terrain terrain = T_Area_Levels_Terrain(i);
        const int height = terrain.Height();
        const std::vector<uint16_t> pixels = terrain.Paint();
        ioPacks.Add(kPriv_Pack, kF_TagType_Image16, "tv" + n, "Terrain " + n,
                    T_Tga_Write16(kT_Terrain_Width, height, pixels));
        ioPacks.Add(kPriv_Pack, kF_TagType_Image16, "mv" + n, "Media Mask " + n,
                    T_Tga_Write16(kT_Terrain_Width / kT_Terrain_MaskElement, height / kT_Terrain_MaskElement, terrain.Mask()));
        const T_Image preview = terrain.Preview(pixels, height / 2 - 300, kPriv_PreviewWidth, kPriv_PreviewHeight);
        ioPacks.Add(kPriv_Pack, kF_TagType_Image16, "pv" + n, "Preview " + n,
                    T_Tga_Write16(kPriv_PreviewWidth, kPriv_PreviewHeight, T_Pixels_ImageTo555(preview, true)));
        const std::vector<Priv_Object> objects = Priv_Planner(level, i + 1, terrain, units).Plan();
        ioPacks.Add(kPriv_Pack, kF_TagType_Level, level.id, level.name,
                    T_TagText_Scrambled(Priv_LevelText(level, i + 1, height, objects, units)));
        Priv_Summary(level, i + 1, height, objects, units);
    }
}
