// The score bar: two blocks of shown values that follow their players, each element redrawn
// only when what it shows changed, from the clean picture in the score-bar buffer.
#include "G_ScoreBar.h"

#include "G_Player.h"
#include "G_PlayerDefinitions.h"
#include "G_Res.h"
#include "G_Text.h"
#include "U_Display.h"
#include "U_Image.h"
#include "U_Manager.h"
#include "U_Pixel16.h"
#include "U_Sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {
// Text-setting numbers for G_Text_GetPermTextSetting. The score, lives and last-life numbers are
// player 1's; the block index (0 or 1) is added to get player 2's, as Priv_DrawScore and
// Priv_DrawLives do.
constexpr int kPriv_TextSetting_ShieldStrip = 41;
constexpr int kPriv_TextSetting_PowerStrip = 42;
constexpr int kPriv_TextSetting_Score = 43;       // 44 for player 2
constexpr int kPriv_TextSetting_Lives = 45;       // 46 for player 2
constexpr int kPriv_TextSetting_LastLife = 47;    // 48 for player 2
// Blend given, with the translucent flag, to the ship of a block whose player is absent.
constexpr uint32_t kPriv_AbsentShipBlend = 16;
// Upper end for every blend worked out here: Priv_Blend clamps to 0..this, and Priv_DrawText's
// fade never goes past it.
constexpr int32_t kPriv_Invisible = static_cast<int32_t>(kU_Pixel16_Invisible);
// Drawn-bar value before the first draw of a level: never a shown value.
constexpr float kPriv_NotDrawn = -1.0f;

// Positions (x, y) of a block's sprites in the permanent numbers, player 1 then player 2.
constexpr int kPriv_ShipX[2] = {kPerm_Float_ScoreBarShipPlayer1X, kPerm_Float_ScoreBarShipPlayer2X};
// Permanent-number indices of the bar positions. The x is read at the index and the y at the next
// index, as Priv_DrawBar does with inXIndex and inXIndex + 1.
constexpr int kPriv_ShieldBarX[2] = {116, 118};
constexpr int kPriv_PowerBarX[2] = {122, 124};
// Base index of the weapon icons. Slot k reads its x at base + 2k and its y at base + 2k + 1, so
// slot 2 uses base + 4 and base + 5.
constexpr int kPriv_IconsX[2] = {kPerm_Float_WeaponIconsPlayer1, kPerm_Float_WeaponIconsPlayer2};

// A sprite group and a frame in it, as the player definition gives them.
struct Priv_Sprite {
    G_GameObject_ID id;
    int32_t frame;
};

// Holds everything one block draws, plus the rectangles and dirty flags that decide what is
// redrawn. Player 1's block is sPriv_Blocks[0] and player 2's is sPriv_Blocks[1].
struct Priv_PlayerBar {
    Priv_Sprite ship;
    Priv_Sprite shieldBar;
    Priv_Sprite powerBar;
    // The last score and lives taken from the player. ProcessBlock sets the matching dirty flag
    // when the player's value differs.
    int32_t score;
    int32_t lives;
    // The values the bars are moving through. Each frame Priv_Converge steps them toward the
    // player's values, so they need not equal those values yet.
    float shield;
    float power;
    // The bar values as last drawn (clamped to 0..100), so that an unchanged bar is not drawn.
    float drawnShield;
    float drawnPower;
    U_Rect rects[kG_ScoreBar_NumElements];       // score-bar buffer coordinates
    U_Rect frontRects[kG_ScoreBar_NumElements];  // front buffer coordinates
    // Indexed by G_ScoreBar_Dirty. Priv_DrawBlock redraws the elements whose flags are set, then
    // clears every flag.
    bool dirty[kG_ScoreBar_NumDirtyFlags];
    // Lets ProcessBlock give the block its absent look once, on the frame its player leaves,
    // rather than marking everything every frame.
    bool wasPresent;
    bool present;
    // The three icons as last taken. Slot 0 is drawn as the current weapon.
    G_WepHandler_ScoreBarInfo icons;
};

// Set by Init and cleared by ShutDown. Reset, Process and Draw return at once while it is false.
bool sPriv_Started = false;
Priv_PlayerBar sPriv_Blocks[kG_Game_NumPlayers] = {};

// Maps a player number to its block: 1 for kG_Game_PlayerNum_1, 0 for every other value.
int Priv_Block(G_Game_PlayerNum inPlayer) { return inPlayer == kG_Game_PlayerNum_1 ? 1 : 0; }
// NaN and infinities become 0, so the comparisons and clamps that follow work on ordinary numbers.
float Priv_Finite(float inValue) { return std::isfinite(inValue) ? inValue : 0.0f; }
// Gives the value a bar actually shows: 150 shows as 100, and -5 as 0.
float Priv_BarValue(float inPercentage) { return std::clamp(inPercentage, 0.0f, 100.0f); }
uint32_t Priv_Blend(int64_t inBlend)
{
    // A 64-bit input is clamped before narrowing, so a negative or oversized blend from the data
    // becomes 0 or kPriv_Invisible.
    return static_cast<uint32_t>(std::clamp<int64_t>(inBlend, 0, kPriv_Invisible));
}

// Offsets a rectangle by the top-left corner of inBy. For example, {2, 3, 12, 23} moved by a rect
// with top 100 and left 500 gives {102, 503, 112, 523}.
U_Rect Priv_Moved(const U_Rect& inRect, const U_Rect& inBy)
{
    return U_Rect{inRect.top + inBy.top, inRect.left + inBy.left, inRect.bottom + inBy.top,
                  inRect.right + inBy.left};
}

// Empties every icon slot to no sprite, frame 0.
void Priv_ClearIcons(G_WepHandler_ScoreBarInfo& outIcons)
{
    for (G_WepHandler_ScoreBarIcon& icon : outIcons.icons)
        icon = {kG_GameObject_ID_None, 0};
}

void Priv_MarkAll(Priv_PlayerBar& inOutBar)
{
    std::fill(std::begin(inOutBar.dirty), std::end(inOutBar.dirty), true);
}

// One step of a shown bar toward its value: down by inDown, up by inUp (only when allowed),
// never past it. A step that is not a positive number goes the whole way at once.
float Priv_Converge(float inShown, float inTarget, float inDown, float inUp, bool inMayRise)
{
    // With a fall step of 2, a shown 50 and a target of 45 go 48, 46, then 45, never below the
    // target.
    if (inShown > inTarget)
        return inDown > 0.0f && std::isfinite(inDown) ? std::max(inShown - inDown, inTarget) : inTarget;
    // Rising happens only when inMayRise is true. ProcessBlock passes the player's active state,
    // so an inactive player's bar can fall but not climb.
    if (inShown < inTarget && inMayRise)
        return inUp > 0.0f && std::isfinite(inUp) ? std::min(inShown + inUp, inTarget) : inTarget;
    return inShown;
}

// Stores the finite value clamped to 0..100, with anything under 1 shown as 0. So 0.6 becomes 0,
// 1.0 stays 1.0, and 250 becomes 100.
void Priv_SetPower(Priv_PlayerBar& inOutBar, float inPercentage)
{
    float shown = Priv_Finite(inPercentage);
    if (shown < 1.0f)
        shown = 0.0f;
    if (shown > 100.0f)
        shown = 100.0f;
    inOutBar.power = shown;
}

// ---- Drawing: restore an element from the clean picture, draw it, copy it to the window.

U_PixelBuffer* Priv_Front() { return gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front); }

// Copies the element's area of the clean score-bar buffer over the same area of the front buffer.
// This wipes whatever was drawn there before.
void Priv_Restore(const Priv_PlayerBar& inBar, int inElement)
{
    gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_ScoreBar)
        ->CopyTo(Priv_Front(), &inBar.rects[inElement], &inBar.frontRects[inElement], false);
}

void Priv_CopyRectToWindow(const Priv_PlayerBar& inBar, int inElement)
{
    U_Rect screenBar;
    gDisplay.GetScreenScorebarRect(&screenBar);
    // The element's score-bar rectangle, moved by the screen score-bar rectangle, is where its
    // front-buffer area lands in the window.
    const U_Rect destination = Priv_Moved(inBar.rects[inElement], screenBar);
    gDisplay.Window_SetTo();
    gDisplay.CopyBufferToWindow(Priv_Front(), &inBar.frontRects[inElement], &destination);
}

// A sprite drawn at once into the front buffer, kept inside its element so that the
// element's restore always wipes it.
void Priv_DrawSprite(const Priv_PlayerBar& inBar, int inElement, const Priv_Sprite& inSprite, int inX, int inY,
                     int32_t inFlags, uint32_t inBlend, float inScale)
{
    // Starts from the defaults, so every field not set below keeps its default.
    U_Sprite_Settings sprite = kU_Sprite_DefaultSettings;
    sprite.spriteID = inSprite.id;
    sprite.frame = inSprite.frame;
    sprite.x = inX;
    sprite.y = inY;
    sprite.flags = inFlags;
    sprite.blendAmount = inBlend;
    sprite.scale = inScale;
    // Clipping to the element's front rectangle keeps the sprite inside the area that Priv_Restore
    // wipes.
    sprite.clipRect = inBar.frontRects[inElement];
    sprite.drawNow = true;
    U_Sprite_Draw(&sprite);
}

void Priv_DrawText(int inSetting, bool inPresent, const char* inText)
{
    G_Text_Settings text;
    G_Text_GetPermTextSetting(inSetting, &text);
    text.drawNow = true;
    // An absent player's text fades halfway from its setting's blend toward kPriv_Invisible; a
    // blend of 0 becomes kPriv_Invisible / 2.
    if (!inPresent)
        text.blendAmount = std::min(text.blendAmount + (kPriv_Invisible - text.blendAmount) / 2, kPriv_Invisible);
    // Copying through "%s" keeps a percent sign in the text from being read as a format.
    std::snprintf(text.text, sizeof text.text, "%s", inText);
    G_Text_Draw(&text, nullptr);
}

void Priv_DrawScore(const Priv_PlayerBar& inBar, int inBlock)
{
    char text[32];
    G_ScoreBar_FormatScore(inBar.score, text, sizeof text);
    Priv_DrawText(kPriv_TextSetting_Score + inBlock, inBar.present, text);
}

void Priv_DrawLives(const Priv_PlayerBar& inBar, int inBlock)
{
    const int32_t spare = G_ScoreBar_SpareLives(inBar.lives);
    // The last-life setting is used only for a present player with no spare lives. An absent
    // player always gets the ordinary lives setting, faded.
    const int setting = inBar.present && spare == 0 ? kPriv_TextSetting_LastLife : kPriv_TextSetting_Lives;
    char text[16];
    std::snprintf(text, sizeof text, "%i", static_cast<int>(spare));
    Priv_DrawText(setting + inBlock, inBar.present, text);
}

void Priv_DrawPlayerSprite(const Priv_PlayerBar& inBar, int inBlock)
{
    // The ship position is two permanent numbers: x at the index and y at the one after it.
    const int x = G_Res_GetPermInt(kPriv_ShipX[inBlock]), y = G_Res_GetPermInt(kPriv_ShipX[inBlock] + 1);
    if (inBar.present)
        Priv_DrawSprite(inBar, kG_ScoreBar_Element_Ship, inBar.ship, x, y, 0, kU_Pixel16_Visible, 1.0f);
    else
        Priv_DrawSprite(inBar, kG_ScoreBar_Element_Ship, inBar.ship, x, y, kU_Sprite_Flag_Translucent,
                        kPriv_AbsentShipBlend, 1.0f);
}

void Priv_DrawWeaponIcon(const Priv_PlayerBar& inBar, int inBlock, int inSlot)
{
    const G_WepHandler_ScoreBarIcon& icon = inBar.icons.icons[inSlot];
    const int x = G_Res_GetPermInt(kPriv_IconsX[inBlock] + 2 * inSlot);
    const int y = G_Res_GetPermInt(kPriv_IconsX[inBlock] + 2 * inSlot + 1);
    // Slot 0 is the current weapon, so it gets the current-weapon blend and full size; the other
    // slots get the other blend and scale.
    const bool current = inSlot == 0;
    const uint32_t blend =
        Priv_Blend(G_Res_GetPermInt(current ? kPerm_Float_WeaponIconBlendCurrent : kPerm_Float_WeaponIconBlendOthers));
    const float scale = current ? 1.0f : G_Res_GetPermFloat(kPerm_Float_WeaponIconScaleOthers);
    // A scale from the data that is not finite falls back to 1.
    Priv_DrawSprite(inBar, kG_ScoreBar_Element_Icon0 + inSlot, {icon.spriteID, icon.frame}, x, y,
                    kU_Sprite_Flag_Translucent, blend, std::isfinite(scale) ? scale : 1.0f);
}

// A bar sprite with the empty part covered by a colour strip from the text setting.
void Priv_DrawBar(const Priv_PlayerBar& inBar, int inElement, const Priv_Sprite& inSprite, int inXIndex,
                  float inPercentage, int inStripSetting)
{
    // The bar sprite is always drawn full. The part beyond the value is then covered by the colour
    // strip.
    Priv_DrawSprite(inBar, inElement, inSprite, G_Res_GetPermInt(inXIndex), G_Res_GetPermInt(inXIndex + 1), 0,
                    kU_Pixel16_Visible, 1.0f);
    const float p = Priv_BarValue(inPercentage);
    // A full bar needs no strip; values over 100 were already clamped to 100.
    if (p >= 100.0f)
        return;
    G_Text_Settings colours;
    G_Text_GetPermTextSetting(inStripSetting, &colours);
    const U_Rect& rect = inBar.frontRects[inElement];
    U_Sprite_Settings strip = kU_Sprite_DefaultSettings;
    strip.spriteID = kU_Sprite_ID_ColorStrip;
    strip.stripRect = rect;
    // The strip starts at the filled fraction of the width. For a rect from left 10 to right 110
    // with p of 40, the width is 100 and the left becomes 10 + 40 = 50, so 50..110 is covered. The
    // width is taken in 64 bits before converting to float.
    strip.stripRect.left += U_Utils_TruncateToInt(p / 100.0f * static_cast<float>(int64_t(rect.right) - rect.left));
    strip.stripColor = colours.colorStrip_Color;
    strip.blendAmount = Priv_Blend(colours.colorStrip_BlendAmount);
    strip.clipRect = rect;
    strip.drawNow = true;
    U_Sprite_Draw(&strip);
}

// The order is always restore, draw, copy. Without the restore, an old drawing would stay under
// the new one; without the copy, the window would never see the change.
template <typename Draw>
void Priv_Redraw(const Priv_PlayerBar& inBar, int inElement, Draw inDraw)
{
    Priv_Restore(inBar, inElement);
    inDraw();
    Priv_CopyRectToWindow(inBar, inElement);
}

void Priv_DrawBlock(Priv_PlayerBar& inOutBar, int inBlock)
{
    Priv_PlayerBar& bar = inOutBar;
    if (bar.dirty[kG_ScoreBar_Dirty_Score])
        Priv_Redraw(bar, kG_ScoreBar_Element_Score, [&] { Priv_DrawScore(bar, inBlock); });
    // Only Priv_MarkAll sets the ship flag, so the ship is redrawn at Init, at level start and
    // when the player leaves.
    if (bar.dirty[kG_ScoreBar_Dirty_Ship])
        Priv_Redraw(bar, kG_ScoreBar_Element_Ship, [&] { Priv_DrawPlayerSprite(bar, inBlock); });
    if (bar.dirty[kG_ScoreBar_Dirty_Lives])
        Priv_Redraw(bar, kG_ScoreBar_Element_Lives, [&] { Priv_DrawLives(bar, inBlock); });
    // Each icon area is restored even when nothing is drawn in it, so an absent player's icons or
    // an emptied slot's old icon are wiped.
    if (bar.dirty[kG_ScoreBar_Dirty_Icons])
        for (int k = 0; k < kG_ScoreBar_NumIcons; ++k)
            Priv_Redraw(bar, kG_ScoreBar_Element_Icon0 + k, [&] {
                if (bar.present && bar.icons.icons[k].spriteID != kG_GameObject_ID_None)
                    Priv_DrawWeaponIcon(bar, inBlock, k);
            });
    if (bar.dirty[kG_ScoreBar_Dirty_Shield]) {
        Priv_Redraw(bar, kG_ScoreBar_Element_ShieldBar, [&] {
            Priv_DrawBar(bar, kG_ScoreBar_Element_ShieldBar, bar.shieldBar, kPriv_ShieldBarX[inBlock], bar.shield,
                         kPriv_TextSetting_ShieldStrip);
        });
        // Recorded after drawing, so that ProcessBlock can tell whether the shown bar moved since.
        bar.drawnShield = Priv_BarValue(bar.shield);
    }
    if (bar.dirty[kG_ScoreBar_Dirty_Power]) {
        Priv_Redraw(bar, kG_ScoreBar_Element_PowerBar, [&] {
            Priv_DrawBar(bar, kG_ScoreBar_Element_PowerBar, bar.powerBar, kPriv_PowerBarX[inBlock], bar.power,
                         kPriv_TextSetting_PowerStrip);
        });
        bar.drawnPower = Priv_BarValue(bar.power);
    }
    // Every flag is cleared, whether or not its element was drawn.
    std::fill(std::begin(bar.dirty), std::end(bar.dirty), false);
}

G_ScoreBar_PlayerView Priv_ViewOf(G_Player* inPlayer)
{
    // A null player gives a view that is not present and has empty icons, so ProcessBlock treats
    // the block as absent.
    G_ScoreBar_PlayerView view = {};
    Priv_ClearIcons(view.icons);
    if (inPlayer == nullptr)
        return view;
    view.present = inPlayer->InGame() && !inPlayer->IsAboutToBeRemovedFromGame();
    view.active = inPlayer->IsState(kG_Player_State_Active);
    view.score = inPlayer->Score_Get();
    view.lives = inPlayer->Lives_Get();
    view.shields = inPlayer->Shields_GetPercentage();
    view.power = inPlayer->Weapons().AirPowerup_GetPercentage();
    view.weaponChanged = inPlayer->Weapons().AirWeapon_HasChanged();
    // Icons are asked for only when the player is present and the weapons report a change.
    // Otherwise the view's icons stay empty, and ProcessBlock skips them because it checks
    // weaponChanged first.
    if (view.present && view.weaponChanged)
        inPlayer->Weapons().AirWeapon_GetScoreBarInfo(&view.icons);
    return view;
}
}  // namespace

void G_ScoreBar_Init()
{
    U_Manager_Register("Score Bar", true);
    sPriv_Started = true;
    U_Rect frontBar;
    gDisplay.GetFrontScorebarRect(&frontBar);
    for (int block = 0; block < kG_Game_NumPlayers; ++block) {
        Priv_PlayerBar& bar = sPriv_Blocks[block];
        // The block is zeroed, then the fields whose empty value is not zero are set.
        bar = {};
        bar.ship = bar.shieldBar = bar.powerBar = {kG_GameObject_ID_None, 0};
        // -1 can never equal a clamped bar value, so ProcessBlock's first comparison always sees a
        // change.
        bar.drawnShield = bar.drawnPower = kPriv_NotDrawn;
        // A block's element rects are consecutive permanent rects from its first one, in
        // G_ScoreBar_Element order.
        const int first = block == 0 ? kPerm_Rect_ScoreBar_Player1 : kPerm_Rect_ScoreBar_Player2;
        for (int e = 0; e < kG_ScoreBar_NumElements; ++e) {
            G_Res_GetPermRect(first + e, bar.rects[e]);
            bar.frontRects[e] = Priv_Moved(bar.rects[e], frontBar);
        }
        // Everything is marked so that the first Draw paints the whole block.
        Priv_MarkAll(bar);
        Priv_ClearIcons(bar.icons);
    }
}

void G_ScoreBar_ShutDown()
{
    U_Manager_Deregister("Score Bar", true);
    sPriv_Started = false;
}

void G_ScoreBar_ResetAtLevelStart(G_Player* inPlayer1, G_Player* inPlayer2)
{
    if (!sPriv_Started)
        return;
    U_PixelBuffer* front = Priv_Front();
    U_Rect frontBar;
    gDisplay.GetFrontScorebarRect(&frontBar);
    {
        U_Image picture(kG_Res_TagID_Image_ScoreBar, kU_Image_Type_TGA);
        // Paints the picture into the front buffer at the score bar's place, and into the
        // score-bar buffer at its origin, which is where Priv_Restore later reads the clean
        // picture.
        picture.CopyTo(front, picture.GetRect(), &frontBar, false);
        picture.CopyTo(gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_ScoreBar), picture.GetRect(), nullptr,
                       false);
    }
    U_Rect screenBar;
    gDisplay.GetScreenScorebarRect(&screenBar);
    gDisplay.Window_SetTo();
    // The whole bar goes to the window at once, before the blocks are drawn over it.
    gDisplay.CopyBufferToWindow(front, &frontBar, &screenBar);

    G_Player* players[kG_Game_NumPlayers] = {inPlayer1, inPlayer2};
    for (int block = 0; block < kG_Game_NumPlayers; ++block) {
        Priv_PlayerBar& bar = sPriv_Blocks[block];
        G_Player* player = players[block];
        // Each block starts empty, so a null player leaves it absent with zero score and lives.
        Priv_ClearIcons(bar.icons);
        bar.score = bar.lives = 0;
        bar.present = bar.wasPresent = false;
        if (player != nullptr) {
            player->Weapons().AirWeapon_GetScoreBarInfo(&bar.icons);
            // Sprites are taken only when the player has a definition; otherwise the block keeps
            // the sprites it had.
            if (const G_PlayerDef* def = player->GetPlayerDefinitionRefPtr()) {
                bar.ship = {def->sprite_ScoreBarID, def->sprite_ScoreBarFrame};
                bar.shieldBar = {def->sprite_ScoreBarShieldID, def->sprite_ScoreBarShieldFrame};
                bar.powerBar = {def->sprite_ScoreBarPowerID, def->sprite_ScoreBarPowerFrame};
            }
            bar.score = player->Score_Get();
            bar.lives = player->Lives_Get();
            // Here presence is InGame alone. Priv_ViewOf, used in later frames, also excludes a
            // player about to be removed.
            bar.present = bar.wasPresent = player->InGame();
        }
        Priv_MarkAll(bar);
        // Both bars start at 0 and climb to the players' values through Priv_Converge in later
        // frames.
        bar.shield = bar.power = 0.0f;
    }
    // Every element is marked, so this draws the full bar.
    G_ScoreBar_Draw();
}

void G_ScoreBar_ProcessBlock(int inBlock, const G_ScoreBar_PlayerView& inView)
{
    // A block number other than 0 or 1 is ignored.
    if (inBlock < 0 || inBlock >= kG_Game_NumPlayers)
        return;
    Priv_PlayerBar& bar = sPriv_Blocks[inBlock];
    // Flags that an earlier ProcessBlock set and Draw has not yet handled are dropped here, so
    // Draw has to follow each Process.
    std::fill(std::begin(bar.dirty), std::end(bar.dirty), false);
    // While the player is absent nothing else is updated: score, lives and bars keep their last
    // values and are drawn faded.
    if (!inView.present) {
        // Once: the block takes its absent look.
        if (bar.wasPresent) {
            bar.present = bar.wasPresent = false;
            Priv_MarkAll(bar);
        }
        return;
    }
    if (inView.score != bar.score) {
        bar.score = inView.score;
        bar.dirty[kG_ScoreBar_Dirty_Score] = true;
    }
    if (inView.lives != bar.lives) {
        bar.lives = inView.lives;
        bar.dirty[kG_ScoreBar_Dirty_Lives] = true;
    }
    // The weapons keep reporting a change once one happened: the icons are drawn again only
    // when they differ from those shown.
    if (inView.weaponChanged && inView.icons != bar.icons) {
        bar.icons = inView.icons;
        bar.dirty[kG_ScoreBar_Dirty_Icons] = true;
    }
    // The fall and rise steps come from the permanent floats. The shield falls every frame but
    // rises only while the player is active.
    bar.shield = Priv_Converge(bar.shield, Priv_Finite(inView.shields), G_Res_GetPermFloat(kPerm_Float_ShieldBarFallStep),
                               G_Res_GetPermFloat(kPerm_Float_ShieldBarRiseStep), inView.active);
    // The power bar steps in the same way, then Priv_SetPower drops anything under 1 to 0 and caps
    // it at 100.
    Priv_SetPower(bar, Priv_Converge(bar.power, Priv_Finite(inView.power),
                                     G_Res_GetPermFloat(kPerm_Float_PowerBarFallStep),
                                     G_Res_GetPermFloat(kPerm_Float_PowerBarRiseStep), inView.active));
    // A bar is drawn again when what it shows moved, however its value got there.
    bar.dirty[kG_ScoreBar_Dirty_Shield] = Priv_BarValue(bar.shield) != bar.drawnShield;
    bar.dirty[kG_ScoreBar_Dirty_Power] = Priv_BarValue(bar.power) != bar.drawnPower;
}

void G_ScoreBar_Process(G_Player* inPlayer1, G_Player* inPlayer2)
{
    if (!sPriv_Started)
        return;
    // Player 1 fills block 0 and player 2 fills block 1, each from a fresh view taken this frame.
    G_ScoreBar_ProcessBlock(0, Priv_ViewOf(inPlayer1));
    G_ScoreBar_ProcessBlock(1, Priv_ViewOf(inPlayer2));
}

void G_ScoreBar_Draw()
{
    if (!sPriv_Started)
        return;
    for (int block = 0; block < kG_Game_NumPlayers; ++block)
        Priv_DrawBlock(sPriv_Blocks[block], block);
}

void G_ScoreBar_SetShieldBarPercentage(G_Game_PlayerNum inPlayer, float inPercentage)
{
    // The value is stored without stepping. ProcessBlock marks the bar when its clamped value
    // differs from the one last drawn.
    sPriv_Blocks[Priv_Block(inPlayer)].shield = Priv_Finite(inPercentage);
}

void G_ScoreBar_SetPowerBarPercentage(G_Game_PlayerNum inPlayer, float inPercentage)
{
    Priv_SetPower(sPriv_Blocks[Priv_Block(inPlayer)], inPercentage);
}

void G_ScoreBar_FormatScore(int32_t inScore, char* outText, size_t inSize)
{
    // A precision of 7 pads with zeros to at least seven digits: 1234 gives "0001234" and -5 gives
    // "-0000005". Longer scores are kept whole when inSize allows.
    std::snprintf(outText, inSize, "%.7i", static_cast<int>(inScore));
}

int32_t G_ScoreBar_SpareLives(int32_t inLives)
{
    // 3 lives give 2 spare, and 0 or negative lives give 0. With a cap of 5, 9 lives give 5; a cap
    // of 0 or less means no cap.
    int32_t spare = inLives > 0 ? inLives - 1 : 0;
    const int32_t cap = G_Res_GetPermInt(kPerm_Float_MaxLivesShown);
    if (cap > 0)
        spare = std::min(spare, cap);
    return spare;
}

G_ScoreBar_BlockState G_ScoreBar_Test_GetBlock(int inBlock)
{
    // Any block number other than 1 reads block 0.
    const Priv_PlayerBar& bar = sPriv_Blocks[inBlock == 1 ? 1 : 0];
    G_ScoreBar_BlockState state = {};
    state.score = bar.score;
    state.lives = bar.lives;
    state.shield = bar.shield;
    state.power = bar.power;
    state.present = bar.present;
    std::copy(std::begin(bar.dirty), std::end(bar.dirty), state.dirty);
    std::copy(std::begin(bar.frontRects), std::end(bar.frontRects), state.frontRects);
    state.icons = bar.icons;
    return state;
}
