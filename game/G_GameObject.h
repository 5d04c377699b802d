// The game object: the plain record every thing on the playfield is built on (entities,
// entity groups, players, crosshairs, motion-blur copies): where it is and how it moves,
// which sprite frame shows it and how large, its draw layer, its visibility, tint, scale and
// glow fades, and the sprite requests (shadow, sprite, tint, glow) it turns itself into.
#pragma once
#include "G_GameObject_ID.h"
#include "U_Error.h"
#include "U_Utils.h"

#include <cstdint>
#include <new>

struct U_Sprite_Settings;

// Draw-layer tags: the render layers of the sprite and of its shadow.
constexpr G_GameObject_ID kG_GameObject_DrawLayer_Ground = G_GameObject_MakeID("grou");
constexpr G_GameObject_ID kG_GameObject_DrawLayer_GroundHigh = G_GameObject_MakeID("grhi");
constexpr G_GameObject_ID kG_GameObject_DrawLayer_AirLow = G_GameObject_MakeID("ailo");
constexpr G_GameObject_ID kG_GameObject_DrawLayer_AirHigh = G_GameObject_MakeID("aihi");
constexpr G_GameObject_ID kG_GameObject_DrawLayer_PlayerWeapon = G_GameObject_MakeID("plwe");
constexpr G_GameObject_ID kG_GameObject_DrawLayer_Player = G_GameObject_MakeID("play");
constexpr G_GameObject_ID kG_GameObject_DrawLayer_PlayerShield = G_GameObject_MakeID("plsh");
constexpr G_GameObject_ID kG_GameObject_DrawLayer_PlayerEffect = G_GameObject_MakeID("plef");
constexpr G_GameObject_ID kG_GameObject_DrawLayer_PlayerInterface = G_GameObject_MakeID("plui");
constexpr G_GameObject_ID kG_GameObject_DrawLayer_Atmosphere = G_GameObject_MakeID("atmo");
constexpr G_GameObject_ID kG_GameObject_DrawLayer_HUD = G_GameObject_MakeID("hud ");
// Air or ground by the airborne flag.
constexpr G_GameObject_ID kG_GameObject_DrawLayer_Default = G_GameObject_MakeID("defa");

// Percent values of the fades.
constexpr float kG_GameObject_FullyVisible = 100.0f;
constexpr float kG_GameObject_FullTint = 100.0f;
// The glow's blend runs from invisible to this and back.
constexpr int32_t kG_GameObject_GlowStrongest = 4;

class G_GameObject {
public:
    G_GameObject();
    ~G_GameObject();

    // Every field back to its default but the integrity word and the tint colour and glow
    // fields, which mean something only while their feature is active.
    void SetDefaults();

    // One step of visibility, then tint, toward their targets.
    void AdjustVisibilityAndTinting();
    // One step of the scale toward its target; marks the dimensions dirty while it moves.
    void DoScaling();

    U_Utils_Vector* GetLoc() { return &fLoc; }
    void GetLoc(U_Utils_Vector* outLoc) const { *outLoc = fLoc; }
    void GetLoc(float* outX, float* outY) const;
    void SetLoc(const U_Utils_Vector* inLoc) { fLoc = *inLoc; }
    void SetLoc(float inX, float inY);

    // The size of the current frame at the current scale, recomputed while dirty.
    void CalculateDimensions();
    void GetBounds(U_Rect* outBounds) const
    {
        GetBounds(&outBounds->left, &outBounds->top, &outBounds->right, &outBounds->bottom);
    }
    void GetBounds(int* outLeft, int* outTop, int* outRight, int* outBottom) const
    {
        const float halfWidth = static_cast<float>(fHalfDimensions.width);
        const float halfHeight = static_cast<float>(fHalfDimensions.height);
        *outLeft = U_Utils_TruncateToInt(fLoc.x - halfWidth);
        *outTop = U_Utils_TruncateToInt(fLoc.y - halfHeight);
        *outRight = U_Utils_TruncateToInt(fLoc.x + halfWidth);
        *outBottom = U_Utils_TruncateToInt(fLoc.y + halfHeight);
    }
    void GetDimensions(int* outWidth, int* outHeight) const;

    // The one-shot glow: fades a colour in to blend 4 and out again. A step of 0 or less
    // counts as 1, so that every glow ends.
    void Glow_Start(uint16_t inColor, int inStep, bool inRestart);
    void Glow_Stop() { fGlowing = false; }
    void Glow_Process();

    // Moves by the velocity (a ground object also with the terrain) and answers whether the
    // object is still in the play area, within the margin when one is used.
    bool MoveAndCheckPosition(int inMargin, bool inUseMargin);

    // This frame's requests: shadow first, then sprite, tint and glow.
    void Draw();
    // The render layer its sprite is queued on in play (one drawn into the background goes
    // there instead).
    int32_t GetSpriteLayer() const;

    U_Utils_Vector fLoc;
    uint32_t fIntegrity;
    int32_t fPoolIndex;
    U_Utils_Vector fVelocity;
    bool fFollowsSideScroll;
    bool fAirborne;
    bool fAdjustShadowLocForScaling;
    G_GameObject_ID fSpriteID;
    int32_t fFrame;
    U_Utils_IntDimensions fDimensions;
    U_Utils_IntDimensions fHalfDimensions;
    bool fDimensionsDirty;
    bool fDrawImmediately;
    bool fDrawIntoBackground;
    bool fDrawSprite;
    bool fDrawShadow;
    U_Rect fClipRect;
    G_GameObject_ID fDrawLayer;
    const uint8_t* fFrameData;
    bool fHidden;
    float fTintCurrent;
    float fTintTarget;
    float fTintRate;
    uint16_t fTintColor = 0;
    float fVisibilityCurrent;
    float fVisibilityTarget;
    float fVisibilityRate;
    bool fGlowing;
    bool fGlowDescending = false;
    int32_t fGlowLevel = 0;
    int32_t fGlowStep = 0;
    uint16_t fGlowColor = 0;
    float fScaleCurrent;
    float fScaleTarget;
    float fScaleRate;
    int32_t fLastBackgroundDrawTime;

private:
    struct Priv_Layers;
    Priv_Layers Priv_GetLayers() const;
    U_Sprite_Settings Priv_BaseRequest() const;
    void Priv_DrawShadow(const Priv_Layers& inLayers, int inSideScroll, int inViewTop);
    void Priv_DrawSprite(const Priv_Layers& inLayers, int inSideScroll, int inViewTop);
};

// A pool of N records made once at start-up, for the owners that take records and give them
// back all the time (entities, motion blurs): a table of {in use; index; record}, the number
// in use and the index to try first (-1: none remembered; a remembered index that is in use
// is passed over). Each record keeps its own index in fPoolIndex. Nothing is allocated after
// Make.
template <typename T, int N>
struct G_GameObject_Pool {
    static constexpr int32_t kNoIndex = -1;
    struct Entry {
        bool inUse;
        int32_t index;
        T* ptr;
    };
    int32_t nextFree = kNoIndex;
    int32_t numInUse = 0;
    Entry table[N] = {};

    // Creates every record once; a failed allocation is the memory report for inWhat.
    void Make(const char* inWhat, const char* inFile)
    {
        nextFree = kNoIndex;
        numInUse = 0;
        for (int32_t i = 0; i < N; ++i) {
            T* record = new (std::nothrow) T;
            if (record == nullptr)
                U_Assert_MemFailure(inWhat, inFile, __LINE__);
            record->fPoolIndex = i;
            table[i] = {false, i, record};
        }
    }
    void Destroy()
    {
        for (Entry& entry : table) {
            delete entry.ptr;
            entry = {false, kNoIndex, nullptr};
        }
        numInUse = 0;
        nextFree = kNoIndex;
    }
    // Every record free; the search starts at the first.
    void FreeAll()
    {
        for (Entry& entry : table)
            entry.inUse = false;
        numInUse = 0;
        nextFree = 0;
    }
    bool IsFull() const { return numInUse >= N; }
    // A free record marked in use with its index set (null when the pool is full, or when no
    // free record is found, which a correct count rules out).
    T* Take()
    {
        if (IsFull())
            return nullptr;
        int32_t index = nextFree;
        if (index >= 0 && (index >= N || table[index].inUse))
            index = kNoIndex;
        for (int32_t i = 0; i < N && index == kNoIndex; ++i)
            if (!table[i].inUse)
                index = i;
        if (index == kNoIndex)
            return nullptr;
        table[index].inUse = true;
        ++numInUse;
        nextFree = kNoIndex;
        T* record = table[index].ptr;
        record->fPoolIndex = index;
        return record;
    }
    // Gives a record back; one that is not in use here is left alone.
    bool Release(const T* inRecord)
    {
        const int32_t index = inRecord->fPoolIndex;
        if (index < 0 || index >= N || !table[index].inUse)
            return false;
        table[index].inUse = false;
        --numInUse;
        nextFree = index;
        return true;
    }
};
