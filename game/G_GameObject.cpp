// The game object: defaults, fades, dimensions, bounds, glow, movement with the play-area
// test, and the draw requests with the draw-layer tag table.
#include "G_GameObject.h"

#include "G_Bgnd.h"
#include "G_Game.h"
#include "G_Res.h"
#include "U_Display.h"
#include "U_Pixel16.h"
#include "U_PixelBuffer.h"
#include "U_Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// The layers one draw uses: the sprite's render layer, its shadow's render layer, and whether the
// shadow takes the airborne geometry; Priv_GetLayers fills it from the tag table.
struct G_GameObject::Priv_Layers {
    int32_t sprite;
    int32_t shadow;
    bool airGeometry;  // the shadow is the airborne one (smaller, further off)
};

namespace {
// Used instead of the tag's layers when the object is drawn into the background: the sprite goes
// on layer 1 and the shadow on layer 0, so the shadow stays under the sprite there too.
constexpr int32_t kPriv_BackgroundSpriteLayer = 1;
constexpr int32_t kPriv_BackgroundShadowLayer = 0;
// Both the sprite layer and the shadow layer of a tag that is neither Default nor in the table
// below.
constexpr int32_t kPriv_OtherTagLayer = 7;
// The lowest blend a shadow gets; a less visible object may raise it, but it never drops below 20.
constexpr uint32_t kPriv_ShadowBlend = 20;
// The terrain column that the play area's left edge shows.
constexpr int32_t kPriv_TerrainColumnOffset = 32;
// Without a margin, an object may stand up to 32 pixels past the left or right edge and still
// count as in the play area; top and bottom get no slack.
constexpr int32_t kPriv_NoMarginSideSlack = 32;

struct Priv_TagLayers {
    G_GameObject_ID tag;
    int32_t sprite;
    int32_t shadow;
    bool airGeometry;
};

// Searched in order by tag. The two ground tags have their own shadow layers, each just below
// their sprite layer (2 under 3, 4 under 5). Every air tag shares shadow layer 6, so all air
// shadows lie under every air sprite; for example Player draws its sprite on 10 and its shadow on
// 6 with the air geometry.
constexpr Priv_TagLayers kPriv_TagLayers[] = {
    {kG_GameObject_DrawLayer_Ground, 3, 2, false},
    {kG_GameObject_DrawLayer_GroundHigh, 5, 4, false},
    {kG_GameObject_DrawLayer_AirLow, 7, 6, true},
    {kG_GameObject_DrawLayer_AirHigh, 8, 6, true},
    {kG_GameObject_DrawLayer_PlayerWeapon, 9, 6, true},
    {kG_GameObject_DrawLayer_Player, 10, 6, true},
    {kG_GameObject_DrawLayer_PlayerShield, 11, 6, true},
    {kG_GameObject_DrawLayer_PlayerEffect, 12, 6, true},
    {kG_GameObject_DrawLayer_PlayerInterface, 13, 6, true},
    {kG_GameObject_DrawLayer_Atmosphere, 14, 6, true},
    {kG_GameObject_DrawLayer_HUD, 15, 6, true},
};
// The two Default entries, picked by fAirborne; they carry the same numbers as AirLow and Ground.
constexpr Priv_TagLayers kPriv_DefaultAir = {kG_GameObject_DrawLayer_Default, 7, 6, true};
constexpr Priv_TagLayers kPriv_DefaultGround = {kG_GameObject_DrawLayer_Default, 3, 2, false};

// Percentages from data beyond full count as full.
float Priv_Percent(float inValue) { return std::min(inValue, 100.0f); }

// One fade step of the visibility or tint rule.
void Priv_FadeStep(float& inOutCurrent, float inTarget, float inRate)
{
    // The target is capped at 100 first, so a current value above 100 walks down to 100 even when
    // the data asks for more.
    const float target = Priv_Percent(inTarget);
    if (inOutCurrent > target) {
        inOutCurrent -= inRate;
        // Floors at 0 before the target check. For example current 40, target 10, rate 50: 40 - 50
        // = -10, then 0, then raised to 10, so the step never passes the target.
        if (inOutCurrent < 0.0f)
            inOutCurrent = 0.0f;
        if (inOutCurrent < target)
            inOutCurrent = target;
    } else if (inOutCurrent < target) {
        // A rate of 0 leaves the value where it is, so the fade never reaches its target.
        inOutCurrent += inRate;
        if (inOutCurrent > target)
            inOutCurrent = target;
    }
}

// trunc(inValue) + inOffset, held within the int range.
int32_t Priv_Position(float inValue, int64_t inOffset)
{
    // The float is truncated before the offset is added, and the sum is taken in double. For
    // example x 10.7 with offset -5 gives 10 - 5 = 5.
    return U_Utils_TruncateToInt(static_cast<double>(U_Utils_TruncateToInt(inValue)) + static_cast<double>(inOffset));
}

// The background buffer's bounds, or the given clip while there is no such buffer.
U_Rect Priv_BackgroundClip(const U_Rect& inFallback)
{
    U_PixelBuffer* background = gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Background);
    if (background == nullptr)
        return inFallback;
    U_Rect bounds;
    background->GetBounds(&bounds);
    return bounds;
}

// Requests marked drawNow are painted at once; all others are queued on the render lists, to be
// drawn later by layer.
void Priv_Submit(const U_Sprite_Settings& inSettings)
{
    if (inSettings.drawNow)
        U_Sprite_Draw(&inSettings);
    else
        U_Sprite_RenderLists_Add(&inSettings);
}
}  // namespace

// The integrity word is set only here; SetDefaults leaves it alone.
G_GameObject::G_GameObject() : fIntegrity(kU_Utils_IntegrityWord) { SetDefaults(); }

G_GameObject::~G_GameObject() {}

void G_GameObject::SetDefaults()
{
    fLoc = {0.0f, 0.0f};
    fPoolIndex = 0;
    fVelocity = {0.0f, 0.0f};
    fFollowsSideScroll = true;
    fAirborne = true;
    fAdjustShadowLocForScaling = false;
    fSpriteID = kG_GameObject_ID_None;
    fFrame = 0;
    fDimensions = {0, 0};
    fHalfDimensions = {0, 0};
    // Starts dirty, so the first CalculateDimensions always measures the sprite.
    fDimensionsDirty = true;
    fDrawImmediately = false;
    fDrawIntoBackground = false;
    fDrawSprite = true;
    fDrawShadow = true;
    fClipRect = kU_Sprite_PlayfieldRect;
    fDrawLayer = kG_GameObject_DrawLayer_Default;
    fFrameData = nullptr;
    fHidden = false;
    fTintCurrent = fTintTarget = fTintRate = 0.0f;
    fVisibilityCurrent = fVisibilityTarget = kG_GameObject_FullyVisible;
    // A rate of 0 keeps the object fully visible until a fade is set up.
    fVisibilityRate = 0.0f;
    fGlowing = false;
    fScaleCurrent = fScaleTarget = 1.0f;
    fScaleRate = 0.0f;
    // A background draw happens only when the game time is above this value, so with 0 the first
    // one needs a game time above 0.
    fLastBackgroundDrawTime = 0;
}

void G_GameObject::AdjustVisibilityAndTinting()
{
    Priv_FadeStep(fVisibilityCurrent, fVisibilityTarget, fVisibilityRate);
    Priv_FadeStep(fTintCurrent, fTintTarget, fTintRate);
}

void G_GameObject::DoScaling()
{
    // Marks the dimensions dirty on every call while the scale differs from its target, even with
    // a rate of 0 that never closes the gap.
    if (fScaleCurrent > fScaleTarget) {
        fDimensionsDirty = true;
        fScaleCurrent -= fScaleRate;
        if (fScaleCurrent < fScaleTarget)
            fScaleCurrent = fScaleTarget;
    } else if (fScaleCurrent < fScaleTarget) {
        fDimensionsDirty = true;
        fScaleCurrent += fScaleRate;
        if (fScaleCurrent > fScaleTarget)
            fScaleCurrent = fScaleTarget;
    }
}

void G_GameObject::GetLoc(float* outX, float* outY) const
{
    *outX = fLoc.x;
    *outY = fLoc.y;
}

void G_GameObject::SetLoc(float inX, float inY) { fLoc = {inX, inY}; }

void G_GameObject::CalculateDimensions()
{
    // The size is cached. Changing fSpriteID, fFrame or fFrameData without setting
    // fDimensionsDirty keeps the old size.
    if (!fDimensionsDirty)
        return;
    if (fSpriteID == kG_GameObject_ID_None) {
        // With no sprite only the half size is zeroed; fDimensions keeps its last value, so
        // GetDimensions can still report it.
        fHalfDimensions = {0, 0};
    } else {
        // When raw frame data is set, it is measured instead of the sprite ID and frame.
        if (fFrameData != nullptr)
            U_Sprite_GetDimensionsForSpriteFrameData(fFrameData, &fDimensions, fScaleCurrent);
        else
            U_Sprite_GetDimensions(fSpriteID, fFrame, &fDimensions, fScaleCurrent);
        // Integer halves: a width of 15 gives 7, so GetBounds spans 14 pixels.
        fHalfDimensions = {fDimensions.width / 2, fDimensions.height / 2};
    }
    fDimensionsDirty = false;
}

void G_GameObject::GetDimensions(int* outWidth, int* outHeight) const
{
    *outWidth = fDimensions.width;
    *outHeight = fDimensions.height;
}

void G_GameObject::Glow_Start(uint16_t inColor, int inStep, bool inRestart)
{
    // A glow in progress is left at its current level unless a restart is asked for.
    if (fGlowing && !inRestart)
        return;
    fGlowing = true;
    // The level starts at invisible and descends to kG_GameObject_GlowStrongest, then climbs back
    // to invisible, where the glow ends.
    fGlowLevel = kU_Pixel16_Invisible;
    fGlowDescending = true;
    fGlowStep = inStep;
    fGlowColor = inColor;
}

void G_GameObject::Glow_Process()
{
    if (!fGlowing)
        return;
    // Worked in 64 bits, so subtracting or adding a large step cannot overflow before the clamp.
    const int64_t step = std::max<int64_t>(fGlowStep, 1);
    if (fGlowDescending) {
        const int64_t level = fGlowLevel - step;
        // Overshooting the strongest level clamps to it and turns the glow around within the same
        // step.
        if (level < kG_GameObject_GlowStrongest) {
            fGlowLevel = kG_GameObject_GlowStrongest;
            fGlowDescending = false;
        } else {
            fGlowLevel = static_cast<int32_t>(level);
        }
    } else {
        const int64_t level = fGlowLevel + step;
        if (level > kU_Pixel16_Invisible) {
            fGlowLevel = kU_Pixel16_Invisible;
            fGlowDescending = true;
            // Reaching invisible on the way up ends the glow; a new Glow_Start is needed to show
            // it again.
            fGlowing = false;
        } else {
            fGlowLevel = static_cast<int32_t>(level);
        }
    }
}

bool G_GameObject::MoveAndCheckPosition(int inMargin, bool inUseMargin)
{
    // A ground object first rides this frame's vertical terrain scroll, then its own velocity.
    if (!fAirborne)
        fLoc.y += static_cast<float>(G_Bgnd_GetVerticalScrollingThisFrame());
    fLoc.x += fVelocity.x;
    fLoc.y += fVelocity.y;
    // The play-area size is read from the resources on every call, truncated to whole pixels.
    const float width = static_cast<float>(U_Utils_TruncateToInt(G_Res_GetPermFloat(kPerm_Float_PlayAreaWidth)));
    const float height = static_cast<float>(U_Utils_TruncateToInt(G_Res_GetPermFloat(kPerm_Float_PlayAreaHeight)));
    const float halfWidth = static_cast<float>(fHalfDimensions.width);
    const float halfHeight = static_cast<float>(fHalfDimensions.height);
    // For example width 320, margin 16 and a half width of 10: x from -26 to 346 counts as inside.
    // The bottom test uses the top edge, y - halfHeight <= height + 16.
    if (inUseMargin) {
        const float margin = static_cast<float>(inMargin);
        // The top test uses the centre, not the top edge.
        return fLoc.x + halfWidth >= -margin && fLoc.x - halfWidth <= width + margin && fLoc.y >= -margin &&
               fLoc.y - halfHeight <= height + margin;
    }
    // Without a margin, the object must overlap the play area vertically; sideways the 32-pixel
    // slack applies.
    const float slack = static_cast<float>(kPriv_NoMarginSideSlack);
    return fLoc.x + halfWidth >= -slack && fLoc.x - halfWidth <= width + slack && fLoc.y + halfHeight >= 0.0f &&
           fLoc.y - halfHeight <= height;
}

G_GameObject::Priv_Layers G_GameObject::Priv_GetLayers() const
{
    // Default is resolved on every call, so switching fAirborne moves the object between the air
    // and ground layers.
    if (fDrawLayer == kG_GameObject_DrawLayer_Default) {
        const Priv_TagLayers& layers = fAirborne ? kPriv_DefaultAir : kPriv_DefaultGround;
        return {layers.sprite, layers.shadow, layers.airGeometry};
    }
    for (const Priv_TagLayers& layers : kPriv_TagLayers)
        if (layers.tag == fDrawLayer)
            return {layers.sprite, layers.shadow, layers.airGeometry};
    // For an unknown tag the shadow geometry follows fAirborne.
    return {kPriv_OtherTagLayer, kPriv_OtherTagLayer, fAirborne};
}

int32_t G_GameObject::GetSpriteLayer() const
{
    // A layer tag not set yet draws as the default one.
    if (fDrawLayer == 0 || fDrawLayer == kG_GameObject_ID_None)
        return (fAirborne ? kPriv_DefaultAir : kPriv_DefaultGround).sprite;
    return Priv_GetLayers().sprite;
}

void G_GameObject::Draw()
{
    // The negated test also rejects NaN. At 0 visibility nothing is drawn, not even the shadow.
    if (!(fVisibilityCurrent > 0.0f))
        return;
    // Unlike GetSpriteLayer, Draw stores the default tag in fDrawLayer.
    if (fDrawLayer == 0 || fDrawLayer == kG_GameObject_ID_None)
        fDrawLayer = kG_GameObject_DrawLayer_Default;
    const Priv_Layers layers = Priv_GetLayers();
    // A background draw, or an object that does not follow the side scroll, ignores the scroll.
    const int sideScroll = fFollowsSideScroll && !fDrawIntoBackground ? G_Bgnd_GetSideScrolling() : 0;
    const int viewTop = G_Bgnd_GetUpdateRectTop();
    // The shadow is requested before the sprite, so an immediate draw paints it underneath.
    if (fDrawShadow && G_Game_GetShadowsOption())
        Priv_DrawShadow(layers, sideScroll, viewTop);
    if (fDrawSprite)
        Priv_DrawSprite(layers, sideScroll, viewTop);
}

// The default request with what every request of the object shares: its frame, clip and
// whether it draws at once.
U_Sprite_Settings G_GameObject::Priv_BaseRequest() const
{
    U_Sprite_Settings request = kU_Sprite_DefaultSettings;
    request.frameData = fFrameData;
    request.spriteID = fSpriteID;
    request.frame = fFrame;
    request.clipRect = fClipRect;
    request.drawNow = fDrawImmediately;
    return request;
}

void G_GameObject::Priv_DrawSprite(const Priv_Layers& inLayers, int inSideScroll, int inViewTop)
{
    const bool background = fDrawIntoBackground;
    U_Sprite_Settings request = Priv_BaseRequest();
    // For example x 100.6 with a side scroll of 8 gives 92 in play; drawn into the background,
    // with no scroll, it gives 132.
    request.x = Priv_Position(fLoc.x, -static_cast<int64_t>(inSideScroll) + (background ? kPriv_TerrainColumnOffset : 0));
    request.y = Priv_Position(fLoc.y, background ? inViewTop : 0);
    request.scale = fScaleCurrent;
    if (background) {
        // Painted into the terrain once per game frame; a second draw in the same frame
        // keeps the default layer and the object's clip.
        const int gameTime = G_Game_GameTime_Get();
        if (gameTime > fLastBackgroundDrawTime) {
            request.renderLayer = kPriv_BackgroundSpriteLayer;
            request.flags |= kU_Sprite_Flag_AlternateBuffer;
            request.clipRect = Priv_BackgroundClip(fClipRect);
            fLastBackgroundDrawTime = gameTime;
        }
    } else {
        request.renderLayer = inLayers.sprite;
    }

    // A visibility above 100 counts as fully visible.
    const float visibility = Priv_Percent(fVisibilityCurrent);
    // Stays at kU_Pixel16_Visible when fully visible; the tint strength below depends on this
    // value.
    uint32_t blend = kU_Pixel16_Visible;
    if (visibility != kG_GameObject_FullyVisible) {
        request.flags |= kU_Sprite_Flag_Translucent;
        blend = U_Pixel16_ConvertVisibilityPercentToBlendAmount(U_Utils_TruncateToInt(visibility));
        request.blendAmount = blend;
    }
    // fHidden holds back only the base sprite; the tint and glow overlays below are still
    // submitted.
    if (!fHidden)
        Priv_Submit(request);

    // The overlays replace the flags, so they drop the translucent flag but keep the
    // alternate-buffer one when drawn into the background.
    const int32_t overlayFlags = kU_Sprite_Flag_Colorised | (background ? kU_Sprite_Flag_AlternateBuffer : 0);
    if (fTintCurrent > 0.0f) {
        U_Sprite_Settings tint = request;
        tint.flags = overlayFlags;
        tint.coloriseColor = fTintColor;
        // For example a tint of 50 with a blend of 16: 0.5 × 32 × (1 - 0.5) = 8, and |8 - 32|
        // gives a blend amount of 24.
        const float strength = Priv_Percent(fTintCurrent) / 100.0f * 32.0f * (1.0f - static_cast<float>(blend) / 32.0f);
        tint.blendAmount = static_cast<uint32_t>(U_Utils_TruncateToInt(std::fabs(strength - 32.0f)));
        Priv_Submit(tint);
    }
    if (fGlowing) {
        U_Sprite_Settings glow = request;
        glow.flags = overlayFlags;
        // The glow level is clamped to the range the glow walks, from the strongest level to
        // invisible.
        glow.blendAmount = static_cast<uint32_t>(std::clamp<int32_t>(fGlowLevel, kG_GameObject_GlowStrongest,
                                                                     kU_Pixel16_Invisible));
        glow.coloriseColor = fGlowColor;
        Priv_Submit(glow);
    }
}

void G_GameObject::Priv_DrawShadow(const Priv_Layers& inLayers, int inSideScroll, int inViewTop)
{
    U_Sprite_Settings request = Priv_BaseRequest();
    // The flags are replaced with the shadow flag alone; drawNow still comes from the base
    // request.
    request.flags = kU_Sprite_Flag_Shadow;

    const float visibility = Priv_Percent(fVisibilityCurrent);
    request.blendAmount = kPriv_ShadowBlend;
    if (visibility != kG_GameObject_FullyVisible)
        request.blendAmount = std::max(kPriv_ShadowBlend, U_Pixel16_ConvertVisibilityPercentToBlendAmount(
                                                              U_Utils_TruncateToInt(visibility)));

    int32_t dx, dy;
    // An air shadow is drawn at half scale. Its offset is scaled by 0.5, or by half the current
    // scale when fAdjustShadowLocForScaling is set: an offset of 20 at scale 1.5 becomes 15
    // instead of 10.
    if (inLayers.airGeometry) {
        request.scale = fScaleCurrent * 0.5f;
        const float s = fAdjustShadowLocForScaling ? fScaleCurrent * 0.5f : 0.5f;
        dx = U_Utils_TruncateToInt(G_Res_GetPermFloat(kPerm_Float_AirShadowOffsetX) * s);
        dy = U_Utils_TruncateToInt(G_Res_GetPermFloat(kPerm_Float_AirShadowOffsetY) * s);
    } else {
        request.scale = fScaleCurrent;
        // A ground shadow keeps the full scale, and its offset grows with the scale.
        dx = U_Utils_TruncateToInt(G_Res_GetPermFloat(kPerm_Float_GroundShadowOffsetX) * fScaleCurrent);
        dy = U_Utils_TruncateToInt(G_Res_GetPermFloat(kPerm_Float_GroundShadowOffsetY) * fScaleCurrent);
    }
    request.renderLayer = inLayers.shadow;

    // A background shadow goes on layer 0, under the background sprite's layer 1, with the terrain
    // column and view-top shifts in place of the side scroll.
    if (fDrawIntoBackground) {
        request.renderLayer = kPriv_BackgroundShadowLayer;
        request.flags |= kU_Sprite_Flag_AlternateBuffer;
        request.clipRect = Priv_BackgroundClip(fClipRect);
        request.x = U_Utils_TruncateToInt(static_cast<float>(dx) + fLoc.x + static_cast<float>(kPriv_TerrainColumnOffset));
        request.y = U_Utils_TruncateToInt(static_cast<float>(dy) + fLoc.y + static_cast<float>(inViewTop));
    } else {
        request.x = U_Utils_TruncateToInt(static_cast<float>(dx) + fLoc.x - static_cast<float>(inSideScroll));
        request.y = U_Utils_TruncateToInt(static_cast<float>(dy) + fLoc.y);
    }
    // The shadow is submitted even when fHidden is set.
    Priv_Submit(request);
}
