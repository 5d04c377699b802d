// Particles: the direction tables, the group list, the sparks' motion and fading, and the
// stamp blended into the front buffer.
#include "G_Particle.h"

#include "G_Bgnd.h"
#include "G_Console.h"
#include "G_Message.h"
#include "G_Res.h"
#include "U_Display.h"
#include "U_Error.h"
#include "U_LinkedList.h"
#include "U_Manager.h"
#include "U_Math.h"
#include "U_Pixel16.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace {
typedef G_Particle_SparkState Priv_Spark;

struct Priv_Group {
    int32_t integrity;
    Priv_Spark sparks[kG_Particle_MaxSparks];
    bool ground;
    int32_t delay;
    int32_t count;
};

struct Priv_Size {
    G_GameObject_ID tag;
    int32_t count;
    float speed;
    bool ring;
};
constexpr Priv_Size kPriv_Sizes[] = {
    {kG_Particle_Size_Tiny, 5, 3.0f, false},        {kG_Particle_Size_Small, 10, 3.0f, false},
    {kG_Particle_Size_Medium, 20, 5.0f, false},     {kG_Particle_Size_Large, 40, 5.0f, false},
    {kG_Particle_Size_TinyRing, 5, 3.0f, true},     {kG_Particle_Size_SmallRing, 10, 3.0f, true},
    {kG_Particle_Size_MediumRing, 20, 5.0f, true},  {kG_Particle_Size_LargeRing, 40, 5.0f, true},
};

constexpr int kPriv_NumShades = 5;
// The fade value at which a spark is fully transparent, kept as a signed integer so it can go into
// std::clamp and std::min next to the spark's fade.
constexpr int32_t kPriv_Invisible = static_cast<int32_t>(kU_Pixel16_Invisible);
// The strongest blend the outer rings of the stamp take.
constexpr int32_t kPriv_StampMaxBlend = 31;
// Sparks further left than this have left the play area.
constexpr float kPriv_LeftMargin = -32.0f;
constexpr int kPriv_RightMargin = 32;

// A fixed ring of precomputed directions that every group shares. Each group takes its sparks'
// directions from wherever the cursor stopped after the previous group, so consecutive groups get
// different directions without any per-spark random draws.
struct Priv_Table {
    U_Utils_Vector entries[kG_Particle_TableSize];
    int32_t cursor;

    // Returns the entry under the cursor and then moves the cursor on, wrapping at
    // kG_Particle_TableSize. With a size of 64 and the cursor at 63, this returns entry 63 and the
    // cursor becomes 0.
    U_Utils_Vector Next()
    {
        const U_Utils_Vector entry = entries[cursor];
        cursor = (cursor + 1) % kG_Particle_TableSize;
        return entry;
    }
};

// Set by G_Particle_Init and cleared by G_Particle_ShutDown, so a shutdown without an earlier init
// frees nothing.
bool sPriv_Started = false;
// Null until the first G_Particle_ResetAtLevelStart; every public function checks it before
// touching groups.
U_LinkedList* sPriv_GroupListPtr = nullptr;
Priv_Table sPriv_Burst = {};
Priv_Table sPriv_Ring = {};

int Priv_NumActive() { return G_Particle_GetNumActive(); }

bool Priv_Cmd_NumPG(const char*)
{
    // Priv_NumActive is passed as the value source for the live message, not as a number read
    // once.
    G_Message_New("Num Particle Groups:  ", kG_Message_Type_LiveValue, false, Priv_NumActive);
    return true;
}

// Frees every group and then the list, leaving the pointer null so later processing and drawing do
// nothing until the next level start creates a new list.
void Priv_DisposeGroups()
{
    if (sPriv_GroupListPtr == nullptr)
        return;
    U_LinkRef ref;
    const int32_t count = sPriv_GroupListPtr->GetNumLinks();
    for (int32_t i = 0; i < count; ++i) {
        auto* group = static_cast<Priv_Group*>(sPriv_GroupListPtr->GetNextLinkObject(ref));
        // Only objects that carry the integrity word are deleted, so a link whose object lacks the
        // word is skipped rather than freed.
        if (group != nullptr && group->integrity == kU_Utils_IntegrityWord)
            delete group;
    }
    delete sPriv_GroupListPtr;
    sPriv_GroupListPtr = nullptr;
}

// One table entry: the unit vector from a random point of the play area towards its centre.
// A point at the centre has no direction; its sparks are never drawn and fade out.
U_Utils_Vector Priv_RandomDirection(int inWidth, int inHeight)
{
    const int rx = U_Utils_RandomInt(0, inWidth);
    const int ry = U_Utils_RandomInt(0, inHeight);
    const float dx = static_cast<float>(inWidth / 2.0 - rx);
    const float dy = static_cast<float>(inHeight / 2.0 - ry);
    // The squared length is truncated to an integer before the root, so the result is a unit
    // vector only approximately. For example, a point at (0, 240) in a 640 by 480 area gives dx
    // 320, dy 0 and length 320, so the entry is (1, 0).
    const float length = U_Math_Sqrt(U_Utils_TruncateToInt(double(dx) * dx + double(dy) * dy));
    if (!(length > 0.0f))
        return {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
    return {dx / length, dy / length};
}

// A 16-bit channel of a 5-bit one, shaded.
long Priv_Channel(int inChannel5, double inFactor)
{
    // Spreads 0..31 over 0..65535 before shading. For example, channel 31 gives 31/32 × 65535,
    // truncated to 63486; with a factor of 0.6 that becomes 38091 after the second truncation.
    const int32_t wide = U_Utils_TruncateToInt(inChannel5 / 32.0 * 65535.0);
    return std::clamp<long>(U_Utils_TruncateToInt(wide * inFactor), 0, 65535);
}

// Blends one pixel: per 5-bit channel (old * a + colour * (32 - a)) / 32.
inline uint16_t Priv_Blend(uint16_t inOld, uint16_t inColour, uint32_t inAmount)
{
    // inAmount is the share of the old pixel that is kept. At 0 the pixel becomes inColour; as it
    // rises towards kU_Pixel16_Invisible, more of the old pixel shows through.
    const uint32_t keep = inAmount;
    const uint32_t add = kU_Pixel16_Invisible - inAmount;
    const uint32_t r = (((inOld >> 10) & 31u) * keep + ((inColour >> 10) & 31u) * add) >> 5;
    const uint32_t g = (((inOld >> 5) & 31u) * keep + ((inColour >> 5) & 31u) * add) >> 5;
    const uint32_t b = ((inOld & 31u) * keep + (inColour & 31u) * add) >> 5;
    return static_cast<uint16_t>((r << 10) | (g << 5) | b);
}

// The stamp: which ring each pixel belongs to (1 the core .. 5 the corners) and whether it
// takes the bright colour.
struct Priv_StampCell {
    uint8_t ring;
    bool bright;
};
constexpr Priv_StampCell kPriv_Stamp[kG_Particle_SparkSize][kG_Particle_SparkSize] = {
    {{5, false}, {5, false}, {4, false}, {4, false}, {4, false}, {5, false}, {5, false}},
    {{5, false}, {4, false}, {3, false}, {3, false}, {3, false}, {4, false}, {5, false}},
    {{4, false}, {3, false}, {2, false}, {2, true}, {2, false}, {3, false}, {4, false}},
    {{4, false}, {3, false}, {2, true}, {1, true}, {2, true}, {3, false}, {4, false}},
    {{4, false}, {3, false}, {2, false}, {2, true}, {2, false}, {3, false}, {4, false}},
    {{5, false}, {4, false}, {3, false}, {3, false}, {3, false}, {4, false}, {5, false}},
    {{5, false}, {5, false}, {4, false}, {4, false}, {4, false}, {5, false}, {5, false}},
};

void Priv_StampSpark(uint8_t* inOutBase, int32_t inRowBytes, int inLeft, int inTop, const Priv_Spark& inSpark)
{
    const int32_t f = std::clamp(inSpark.fade, 0, kPriv_Invisible);
    // The blend amount for each ring, indexed by ring number. Index 0 is never read, because the
    // stamp only uses rings 1 to 5. Outer rings start more transparent and reach the cap sooner.
    // For example, fade 10 gives 3, 10, 16, 20 and 31 for rings 1 to 5.
    const uint32_t amounts[6] = {
        0,
        static_cast<uint32_t>(f > 6 ? f - 7 : f),
        static_cast<uint32_t>(f),
        static_cast<uint32_t>(std::min(f + 6, kPriv_StampMaxBlend)),
        static_cast<uint32_t>(std::min(f + 10, kPriv_StampMaxBlend)),
        static_cast<uint32_t>(std::min(f + 22, kPriv_StampMaxBlend)),
    };
    for (int row = 0; row < kG_Particle_SparkSize; ++row) {
        // The caller guarantees that the whole 7×7 square lies inside the buffer, so no row or
        // column is clipped here.
        auto* pixels = reinterpret_cast<uint16_t*>(inOutBase + int64_t(inTop + row) * inRowBytes) + inLeft;
        for (int column = 0; column < kG_Particle_SparkSize; ++column) {
            const Priv_StampCell cell = kPriv_Stamp[row][column];
            pixels[column] = Priv_Blend(pixels[column], cell.bright ? inSpark.bright : inSpark.dark, amounts[cell.ring]);
        }
    }
}
}  // namespace

void G_Particle_Init()
{
    U_Manager_Register("Particle", true);
    sPriv_Started = true;
    const int width = G_Res_GetPermInt(kPerm_Float_PlayAreaWidth);
    const int height = G_Res_GetPermInt(kPerm_Float_PlayAreaHeight);
    // Burst entries keep the ring direction but take one of four lengths, so burst sparks leave at
    // uneven speeds while ring sparks form an even circle.
    static constexpr float kBurstScales[] = {1.0f, 0.85f, 0.7f, 0.55f};
    for (int i = 0; i < kG_Particle_TableSize; ++i) {
        const U_Utils_Vector unit = Priv_RandomDirection(width, height);
        sPriv_Ring.entries[i] = unit;
        // The clamp keeps the index within the four scales whatever range the random draw returns.
        const float scale = kBurstScales[std::clamp(U_Utils_RandomInt(0, 3), 0, 3)];
        sPriv_Burst.entries[i] = {unit.x * scale, unit.y * scale};
    }
    // The starting cursors are random, so the first group of each kind does not always begin at
    // entry 0.
    sPriv_Burst.cursor = std::clamp(U_Utils_RandomInt(0, kG_Particle_TableSize - 1), 0, kG_Particle_TableSize - 1);
    sPriv_Ring.cursor = std::clamp(U_Utils_RandomInt(0, kG_Particle_TableSize - 1), 0, kG_Particle_TableSize - 1);
    G_Console_RegisterCommand("NUMPG", "Displays the current number of Particle Groups in use.", Priv_Cmd_NumPG, true,
                              true, false);
}

void G_Particle_ShutDown()
{
    U_Manager_Deregister("Particle", true);
    if (!sPriv_Started)
        return;
    Priv_DisposeGroups();
    sPriv_Started = false;
}

void G_Particle_ResetAtLevelStart()
{
    Priv_DisposeGroups();
    // A new, empty list replaces the old one at each level start. Groups from the previous level
    // are freed first.
    sPriv_GroupListPtr = new (std::nothrow) U_LinkedList;
    if (sPriv_GroupListPtr == nullptr)
        U_Assert_MemFailure("sPriv_GroupListPtr", "G_Particle", 143);
}

void G_Particle_NewGroup(const G_Particle_Settings* inSettings)
{
    if (inSettings == nullptr || sPriv_GroupListPtr == nullptr)
        return;
    const Priv_Size* size = nullptr;
    // When several entries share a tag, the last one wins. A size tag that matches no entry
    // creates no group at all.
    for (const Priv_Size& candidate : kPriv_Sizes)
        if (candidate.tag == inSettings->size)
            size = &candidate;
    if (size == nullptr)
        return;

    auto* group = new (std::nothrow) Priv_Group;
    if (group == nullptr)
        U_Assert_MemFailure("newGroupPtr", "G_Particle", 222);
    *group = {};
    group->integrity = kU_Utils_IntegrityWord;
    sPriv_GroupListPtr->CreateAndAddLink(group);
    group->delay = inSettings->delay;
    group->ground = inSettings->ground;
    group->count = size->count;

    uint16_t bright[kPriv_NumShades];
    uint16_t dark[kPriv_NumShades];
    const double shadeStep = G_Res_GetPermFloat(kPerm_Float_ParticleShadeStep);
    const double darkFactor = G_Res_GetPermFloat(kPerm_Float_ParticleDarkFactor);
    const int red = (inSettings->colour >> kU_Pixel16_RedShift) & 31;
    const int green = (inSettings->colour >> kU_Pixel16_GreenShift) & 31;
    const int blue = (inSettings->colour >> kU_Pixel16_BlueShift) & 31;
    for (int j = 0; j < kPriv_NumShades; ++j) {
        // Shade j is darker by j shade steps. For example, a step of 0.1 gives factors of 1.0 for
        // j = 0 down to 0.6 for j = 4.
        const double factor = 1.0 - j * shadeStep;
        const long r = Priv_Channel(red, factor), g = Priv_Channel(green, factor), b = Priv_Channel(blue, factor);
        bright[j] = U_Pixel16_RGBToPixel16(r, g, b);
        // The dark colour is the already shaded bright colour scaled again by the dark factor, so
        // the two colours of a spark always share a shade.
        dark[j] = U_Pixel16_RGBToPixel16(std::clamp<long>(U_Utils_TruncateToInt(r * darkFactor), 0, 65535),
                                         std::clamp<long>(U_Utils_TruncateToInt(g * darkFactor), 0, 65535),
                                         std::clamp<long>(U_Utils_TruncateToInt(b * darkFactor), 0, 65535));
    }

    // Ring sizes take unit directions; other sizes take the scaled burst directions. Either way,
    // the size's speed multiplies the direction.
    Priv_Table& table = size->ring ? sPriv_Ring : sPriv_Burst;
    for (int s = 0; s < size->count; ++s) {
        Priv_Spark& spark = group->sparks[s];
        spark.active = true;
        spark.x = inSettings->location.x;
        spark.y = inSettings->location.y;
        spark.fade = 0;
        // Each spark picks its shade at random, so a single group mixes up to five brightnesses.
        const int k = std::clamp(U_Utils_RandomInt(0, kPriv_NumShades - 1), 0, kPriv_NumShades - 1);
        spark.bright = bright[k];
        spark.dark = dark[k];
        const U_Utils_Vector direction = table.Next();
        spark.vx = direction.x * size->speed;
        spark.vy = direction.y * size->speed;
    }
}

void G_Particle_Process()
{
    if (sPriv_GroupListPtr == nullptr)
        return;
    const float scroll = static_cast<float>(G_Bgnd_GetVerticalScrollingThisFrame());
    // Sparks may drift up to kPriv_RightMargin past the right edge, and to kPriv_LeftMargin on the
    // left, before they count as gone. The top and bottom edges have no margin.
    const float xMax = static_cast<float>(int64_t(G_Res_GetPermInt(kPerm_Float_PlayAreaWidth)) + kPriv_RightMargin);
    const float yMax = static_cast<float>(G_Res_GetPermInt(kPerm_Float_PlayAreaHeight));
    const float drag = G_Res_GetPermFloat(kPerm_Float_ParticleDrag);
    // A step below 1 counts as 1, so that every spark fades out.
    const int32_t step = std::max(G_Res_GetPermInt(kPerm_Float_ParticleStep), 1);
    // The bounds tests use the spark's full square, so a spark is removed as soon as any part of
    // it would cross the right or bottom limit.
    const float size = static_cast<float>(kG_Particle_SparkSize);

    U_LinkRef ref;
    const int32_t count = sPriv_GroupListPtr->GetNumLinks();
    for (int32_t i = 0; i < count; ++i) {
        auto* group = static_cast<Priv_Group*>(sPriv_GroupListPtr->GetNextLinkObject(ref));
        // The delay stops at 0, where it no longer matters.
        if (group->delay > 0)
            --group->delay;
        // A group still delaying is neither moved nor faded. With a delay of 3, it waits through
        // two frames and starts moving on the third.
        if (group->delay > 0)
            continue;
        bool anyActive = false;
        for (int s = 0; s < group->count; ++s) {
            Priv_Spark& spark = group->sparks[s];
            if (!spark.active)
                continue;
            // Ground sparks move with the background scroll, so they stay on the spot where the
            // ground was hit.
            if (group->ground)
                spark.y += scroll;
            // Drag scales the velocity before the move, so even the first frame's step is already
            // slowed.
            spark.vx *= drag;
            spark.vy *= drag;
            spark.x += spark.vx;
            spark.y += spark.vy;
            if (spark.x < kPriv_LeftMargin || spark.x + size > xMax || spark.y < 0.0f || spark.y + size > yMax) {
                spark.active = false;
            } else if (spark.fade >= kPriv_Invisible) {
                spark.active = false;
            } else {
                spark.fade = static_cast<int32_t>(std::min<int64_t>(int64_t(spark.fade) + step, kPriv_Invisible));
            }
            anyActive = anyActive || spark.active;
        }
        // A group is unlinked and freed in the same frame its last spark goes inactive.
        if (!anyActive) {
            sPriv_GroupListPtr->DeleteLink(ref.link, ref);
            delete group;
        }
    }
}

void G_Particle_Draw()
{
    if (sPriv_GroupListPtr == nullptr || sPriv_GroupListPtr->GetNumLinks() == 0)
        return;
    U_PixelBuffer* front = gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front);
    int bufferWidth = 0, bufferHeight = 0;
    front->GetDimensions(&bufferWidth, &bufferHeight);
    uint8_t* base = nullptr;
    int32_t rowBytes = 0;
    front->GetPixelInfo(&base, &rowBytes);
    // The stamp writes 16-bit pixels directly, so any other depth or a missing base address draws
    // nothing.
    if (base == nullptr || front->GetDepth() != 16)
        return;
    // The play area, and never beyond the buffer itself.
    const float right = static_cast<float>(std::min(G_Res_GetPermInt(kPerm_Float_PlayAreaWidth), bufferWidth));
    const float bottom = static_cast<float>(std::min(G_Res_GetPermInt(kPerm_Float_PlayAreaHeight), bufferHeight));
    const float sideScroll = static_cast<float>(G_Bgnd_GetSideScrolling());
    const float size = static_cast<float>(kG_Particle_SparkSize);

    U_LinkRef ref;
    const int32_t count = sPriv_GroupListPtr->GetNumLinks();
    for (int32_t i = 0; i < count; ++i) {
        const auto* group = static_cast<const Priv_Group*>(sPriv_GroupListPtr->GetNextLinkObject(ref));
        // The same delay test as in processing, so a group appears on the same frame it starts
        // moving.
        if (group->delay > 0)
            continue;
        for (int s = 0; s < group->count; ++s) {
            const Priv_Spark& spark = group->sparks[s];
            if (!spark.active)
                continue;
            // Only the horizontal position is shifted by side scrolling. Vertical scrolling is
            // already applied to ground sparks during processing.
            const float sx = spark.x - sideScroll;
            // Written so that a spark without a direction (NaN) fails every test.
            if (!(sx >= 0.0f && sx + size < right && spark.y >= 0.0f && spark.y + size < bottom))
                continue;
            Priv_StampSpark(base, rowBytes, static_cast<int>(sx), static_cast<int>(spark.y), spark);
        }
    }
}

int G_Particle_GetNumActive() { return sPriv_GroupListPtr != nullptr ? sPriv_GroupListPtr->GetNumLinks() : 0; }

bool G_Particle_GetSpark(int inGroup, int inSpark, G_Particle_SparkState* outSpark)
{
    // inGroup is a position in the list, not a stable identity; it changes as earlier groups are
    // freed.
    if (sPriv_GroupListPtr == nullptr || inGroup < 0 || inGroup >= sPriv_GroupListPtr->GetNumLinks() || inSpark < 0 ||
        inSpark >= kG_Particle_MaxSparks)
        return false;
    const auto* group = static_cast<const Priv_Group*>(sPriv_GroupListPtr->GetNthLinkObject(inGroup));
    *outSpark = group->sparks[inSpark];
    return true;
}
