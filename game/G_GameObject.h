// The game object: the plain record every thing on the playfield is built on (entities,
// entity groups, players, crosshairs, motion-blur copies): where it is and how it moves,
// which sprite frame shows it and how large, its draw layer, its visibility, tint, scale and
// glow fades, and the sprite requests (shadow, sprite, tint, glow) it turns itself into.
#pragma once
#include "G_GameObject_ID.h"
#include "U_Utils.h"

#include <cstdint>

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
    void GetBounds(U_Rect* outBounds) const;
    void GetBounds(int* outLeft, int* outTop, int* outRight, int* outBottom) const;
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
