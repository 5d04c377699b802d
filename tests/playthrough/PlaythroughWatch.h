// What a player sees of a level flown by the pilot, measured on the pixels the sprites draw:
// how far from a unit's drawing each player shot that hits it bursts, how close the ground
// vehicles come to one another, and how the guardian's fight goes (when each of its parts is
// shot off, and what opens its core).
#pragma once
#include "G_Entity.h"
#include "G_EntityGroup.h"
#include "G_Res.h"
#include "U_Sprite.h"
#include "U_SpriteBlit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// The pixels a sprite frame draws at a scale, with the drawing's outline kept apart for the
// distance look-ups. A pixel counts as drawn when it covers at least a quarter of what lies
// under it; given another limit, when its alpha map keeps fewer than that many 32nds of what lies
// under it.
struct WatchMask {
    int width = 0, height = 0;
    std::vector<uint8_t> drawn;
    std::vector<std::pair<int, int>> outline;

    bool At(int inX, int inY) const
    {
        return inX >= 0 && inY >= 0 && inX < width && inY < height && drawn[static_cast<size_t>(inY * width + inX)] != 0;
    }
};

// Alpha map weights of the destination kept at a pixel, in 32nds: drawn below this.
constexpr uint16_t kWatch_DrawnBelow = 25;
// Ground vehicles whose frames lie farther apart than this are not measured: the closest
// approach is reported only when it comes this near.
constexpr int kWatch_VehiclesNear = 24;

inline WatchMask WatchMakeMask(const uint8_t* inFrame, float inScale, uint16_t inDrawnBelow = kWatch_DrawnBelow)
{
    WatchMask mask;
    U_SpriteBlit_FrameView view;
    if (inFrame == nullptr || !U_SpriteBlit_Frame_GetView(inFrame, view))
        return mask;
    U_Utils_IntDimensions size;
    U_Sprite_GetDimensionsForSpriteFrameData(inFrame, &size, inScale);
    mask.width = std::max(0, size.width);
    mask.height = std::max(0, size.height);
    mask.drawn.assign(static_cast<size_t>(mask.width * mask.height), 0);
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            const int sx = std::min(view.width - 1, static_cast<int>(x * view.width / std::max(1, mask.width)));
            const int sy = std::min(view.height - 1, static_cast<int>(y * view.height / std::max(1, mask.height)));
            const size_t at = static_cast<size_t>(sy * view.width + sx);
            const bool drawn = view.alphaMap != nullptr ? view.alphaMap[at] < inDrawnBelow
                                                        : view.pixels[at] != view.keyColour;
            mask.drawn[static_cast<size_t>(y * mask.width + x)] = drawn ? 1 : 0;
        }
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x)
            if (mask.At(x, y) && !(mask.At(x - 1, y) && mask.At(x + 1, y) && mask.At(x, y - 1) && mask.At(x, y + 1)))
                mask.outline.emplace_back(x, y);
    return mask;
}

// Where an entity's drawing lies on the page: its mask and the page position of its top-left
// pixel, as the sprite engine places a frame about the object's location.
struct WatchDrawing {
    const WatchMask* mask = nullptr;
    int left = 0, top = 0;
};

class WatchMasks {
public:
    explicit WatchMasks(uint16_t inDrawnBelow = kWatch_DrawnBelow) : fDrawnBelow(inDrawnBelow) {}

    WatchDrawing Of(const G_GameObject* inEntity)
    {
        const uint8_t* frame = inEntity->fFrameData != nullptr ? inEntity->fFrameData
                                                                : U_Sprite_GetPtrToSpriteFrame(inEntity->fSpriteID, inEntity->fFrame);
        const WatchMask& mask = OfFrame(frame, inEntity->fScaleCurrent);
        return {&mask, static_cast<int>(inEntity->fLoc.x) - mask.width / 2, static_cast<int>(inEntity->fLoc.y) - mask.height / 2};
    }

    const WatchMask& OfFrame(const uint8_t* inFrame, float inScale)
    {
        auto found = fMasks.find({inFrame, inScale});
        if (found == fMasks.end())
            found = fMasks.emplace(std::make_pair(inFrame, inScale), WatchMakeMask(inFrame, inScale, fDrawnBelow)).first;
        return found->second;
    }

private:
    uint16_t fDrawnBelow;
    std::map<std::pair<const uint8_t*, float>, WatchMask> fMasks;
};

// The distance in pixels between the nearest drawn pixels of two drawings: 0 when they
// overlap; a large number when either draws nothing.
inline double WatchGap(const WatchDrawing& inA, const WatchDrawing& inB)
{
    if (inA.mask == nullptr || inB.mask == nullptr || inA.mask->outline.empty() || inB.mask->outline.empty())
        return 1e9;
    const WatchMask& a = *inA.mask;
    const WatchMask& b = *inB.mask;
    // Overlap: a drawn pixel of one under a drawn pixel of the other (an outline pixel suffices
    // unless one drawing lies wholly inside the other, which the centre test catches).
    for (const auto& [x, y] : a.outline)
        if (b.At(x + inA.left - inB.left, y + inA.top - inB.top))
            return 0.0;
    for (const auto& [x, y] : b.outline)
        if (a.At(x + inB.left - inA.left, y + inB.top - inA.top))
            return 0.0;
    // The nearest pair lies among the outline pixels within that distance of the other's frame:
    // search those first, within the frames' own gap and a margin, and everything only when the
    // drawings lie farther apart than that.
    const int boxGap = std::max({inA.left - (inB.left + b.width), inB.left - (inA.left + a.width),
                                 inA.top - (inB.top + b.height), inB.top - (inA.top + a.height), 0});
    auto near = [](const WatchMask& inMask, const WatchDrawing& inAt, const WatchDrawing& inOther, double inLimit) {
        const WatchMask& other = *inOther.mask;
        std::vector<std::pair<int, int>> points;
        for (const auto& [x, y] : inMask.outline) {
            const int px = x + inAt.left, py = y + inAt.top;
            const int dx = std::max({inOther.left - px, px - (inOther.left + other.width), 0});
            const int dy = std::max({inOther.top - py, py - (inOther.top + other.height), 0});
            if (dx * dx + dy * dy <= inLimit * inLimit)
                points.emplace_back(px, py);
        }
        return points;
    };
    auto nearest = [](const std::vector<std::pair<int, int>>& inFirst, const std::vector<std::pair<int, int>>& inSecond) {
        double best = 1e18;
        for (const auto& [ax, ay] : inFirst)
            for (const auto& [bx, by] : inSecond)
                best = std::min(best, static_cast<double>((ax - bx) * (ax - bx) + (ay - by) * (ay - by)));
        return std::sqrt(best);
    };
    const double limit = boxGap + 16.0;
    const double found = nearest(near(a, inA, inB, limit), near(b, inB, inA, limit));
    return found <= limit ? found : nearest(near(a, inA, inB, 1e9), near(b, inB, inA, 1e9));
}

// Hits of player shots on one unit: how far from its drawing they burst.
struct WatchHits {
    std::string family;
    int count = 0;
    double sum = 0.0, most = 0.0;
    std::string worstShot;
    int worstX = 0, worstY = 0;  // where the farthest burst was, from the unit's centre

    double Mean() const { return count > 0 ? sum / count : 0.0; }
    void Add(double inGap, const std::string& inShot, int inX, int inY)
    {
        ++count;
        sum += inGap;
        if (inGap > most || count == 1) {
            most = std::max(most, inGap);
            worstShot = inShot;
            worstX = inX;
            worstY = inY;
        }
    }
};

// What the pilot's run of a level showed.
struct WatchFigures {
    std::map<std::string, WatchHits> hits;  // by the unit's four-character identifier
    double closestVehicles = 1e9;           // nearest drawn pixels of two ground vehicles on screen
    int closestAt = -1;
    std::string closestPair;
    int overlapFrames = 0;                  // frames where two vehicles' drawings overlap
    // The guardian's fight.
    std::string guardian;
    int partsMounted = 0;
    std::vector<int> partsFell;             // the frame each part was shot off (or blown off)
    int partsShotOff = 0;
    std::string coreOpenedBy;               // "parts", "rage" or "" (never opened)
    int coreOpenedAt = -1;
    bool hullDiedFirst = false;
    int hullDiedAt = -1;
};

inline std::string WatchUnitID(const G_Entity* inEntity)
{
    char text[5];
    G_GameObject_GetStringID(inEntity->fUnit->unitID, text);
    return text;
}

inline bool WatchIsGuardianHull(const G_Entity* inEntity)
{
    return std::string(inEntity->fUnit->fileData.familyName) == "Guardians" && inEntity->fOwner.entity == nullptr &&
           inEntity->fUnit->fileData.states[0].statePauseVerticalScrolling;
}

// Watches a run: set up before it, feed it the hits and each frame.
class PlaythroughWatch {
public:
    // One hit, as the collision test reports the pair.
    void Hit(const G_Entity* inEntity, const G_Entity* inOther)
    {
        const bool firstIsShot = inEntity->fUnit->fileData.playerProjectile;
        const G_Entity* shot = firstIsShot ? inEntity : inOther;
        const G_Entity* unit = firstIsShot ? inOther : inEntity;
        if (!shot->fUnit->fileData.playerProjectile || unit->fUnit->fileData.playerProjectile)
            return;
        const double gap = WatchGap(fMasks.Of(shot), fMasks.Of(unit));
        WatchHits& hits = fFigures.hits[WatchUnitID(unit)];
        hits.family = unit->fUnit->fileData.familyName;
        hits.Add(gap, WatchUnitID(shot), static_cast<int>(shot->fLoc.x - unit->fLoc.x),
                 static_cast<int>(shot->fLoc.y - unit->fLoc.y));
    }

    // After each game frame.
    void Frame(int inFrame)
    {
        const float w = G_Res_GetPermFloat(kPerm_Float_PlayAreaWidth);
        const float h = G_Res_GetPermFloat(kPerm_Float_PlayAreaHeight);
        std::vector<const G_Entity*> vehicles;
        const G_Entity* hull = nullptr;
        std::vector<int32_t> parts;
        G_EG_Priv_ForEachEntity([&](G_EG_Group*, G_Entity* e) {
            if (e->fDead || e->fUnit == nullptr || e->fEntryDelay > 0)
                return true;
            const std::string family = e->fUnit->fileData.familyName;
            if (WatchIsGuardianHull(e))
                hull = e;
            else if (family == "Guardians" && e->fOwner.entity != nullptr && e->fUnit->fileData.canBeHitByPlayerProjectile)
                parts.push_back(e->fUniqueNum);
            if (family != "Ground")
                return true;
            U_Rect b;
            e->GetBounds(&b);
            if (b.bottom >= 0 && b.top <= h && b.right >= 0 && b.left <= w)
                vehicles.push_back(e);
            return true;
        });
        for (size_t i = 0; i < vehicles.size(); ++i)
            for (size_t j = i + 1; j < vehicles.size(); ++j) {
                U_Rect a, b;
                vehicles[i]->GetBounds(&a);
                vehicles[j]->GetBounds(&b);
                // Only pairs near enough to matter that could come nearer than the closest yet
                // are measured, pixel by pixel.
                const double apart = std::max({a.left - b.right, b.left - a.right, a.top - b.bottom, b.top - a.bottom, 0});
                if (apart > kWatch_VehiclesNear || apart > fFigures.closestVehicles)
                    continue;
                const double gap = WatchGap(fMasks.Of(vehicles[i]), fMasks.Of(vehicles[j]));
                if (gap <= 0.0)
                    ++fFigures.overlapFrames;
                if (gap < fFigures.closestVehicles) {
                    fFigures.closestVehicles = gap;
                    fFigures.closestAt = inFrame;
                    fFigures.closestPair = WatchUnitID(vehicles[i]) + "/" + WatchUnitID(vehicles[j]);
                }
            }
        WatchGuardian(inFrame, hull, parts);
    }

    const WatchFigures& Figures() const { return fFigures; }

private:
    void WatchGuardian(int inFrame, const G_Entity* inHull, const std::vector<int32_t>& inParts)
    {
        if (inHull != nullptr && fFigures.guardian.empty())
            fFigures.guardian = WatchUnitID(inHull);
        // Parts that were there last frame and are gone now fell this frame.
        for (int32_t part : fParts)
            if (std::find(inParts.begin(), inParts.end(), part) == inParts.end()) {
                fFigures.partsFell.push_back(inFrame);
                if (fHullAlive)
                    ++fFigures.partsShotOff;
            }
        for (int32_t part : inParts)
            if (std::find(fSeenParts.begin(), fSeenParts.end(), part) == fSeenParts.end())
                fSeenParts.push_back(part);
        fFigures.partsMounted = static_cast<int>(fSeenParts.size());
        fParts = inParts;
        if (inHull == nullptr)
            return;
        const std::string state = inHull->GetCurrentStatePtr()->stateName;
        if (fFigures.coreOpenedAt < 0 && (state == "Open" || state == "Rage")) {
            fFigures.coreOpenedAt = inFrame;
            fFigures.coreOpenedBy = state == "Open" ? "parts" : "rage";
        }
        const bool dying = inHull->fShields <= 0.0f || inHull->GetCurrentStatePtr()->stateUseThisStateOnShieldDepletion;
        if (dying && fHullAlive) {
            fHullAlive = false;
            fFigures.hullDiedAt = inFrame;
            fFigures.hullDiedFirst = !inParts.empty();
        }
    }

    WatchMasks fMasks;
    WatchFigures fFigures;
    std::vector<int32_t> fParts, fSeenParts;
    bool fHullAlive = true;
};
