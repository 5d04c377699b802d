// The game object: which sprite requests it queues for each state of its fades, tags and
// flags; the play-area test; moving with the terrain; the glow; and a small scene drawn on
// the page.
#include "G_Bgnd.h"
#include "G_Game.h"
#include "G_GameObject.h"
#include "G_Res.h"
#include "Kit_Video.h"
#include "TestEngine.h"
#include "TestScreen.h"
#include "U_Display.h"
#include "U_Mem.h"
#include "U_Sprite.h"
#include "U_SpriteBlit.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {
constexpr G_GameObject_ID kSpriteID = G_GameObject_MakeID("test");
constexpr int kFrameSide = 8;
// 16-bit colours. The scene test compares the low five bits of grey against the shadow and the
// 0x7C00 bits of red against the glow.
constexpr uint16_t kWhite = 0x7FFF;
constexpr uint16_t kGrey = 0x3DEF;
constexpr uint16_t kRed = 0x7C00;

// Side scroll 3, view top 200, terrain moved 2 this frame.
constexpr int kSideScroll = 3, kViewTop = 200, kScrollThisFrame = 2;

// The fields of a queued sprite request that the tests compare. The defaulted == compares every
// field, including the float scale, exactly.
struct Request {
    int32_t layer, flags;
    uint32_t blend;
    int32_t x, y;
    float scale;
    bool operator==(const Request&) const = default;
};

// Lets gtest print a mismatched request field by field.
std::ostream& operator<<(std::ostream& out, const Request& r)
{
    return out << "{layer " << r.layer << ", flags " << r.flags << ", blend " << r.blend << ", at " << r.x << ","
               << r.y << ", scale " << r.scale << "}";
}

// Every queued request, layer by layer.
std::vector<Request> Queued()
{
    // Requests are gathered layer by layer and, inside a layer, in queue order. So two requests on
    // the same layer, as in the unknown-tag cases, must be listed in the order Draw queued them.
    std::vector<Request> requests;
    for (int32_t layer = 0; layer < kU_Sprite_NumRenderLayers; ++layer)
        for (int32_t i = 0; i < U_Sprite_RenderLists_GetCount(layer); ++i) {
            const U_Sprite_Settings* r = U_Sprite_RenderLists_GetRequest(layer, i);
            requests.push_back({r->renderLayer, r->flags, r->blendAmount, r->x, r->y, r->scale});
        }
    return requests;
}

class GameObjectTest : public TestEngineFixture {
protected:
    void SetUp() override
    {
        StartEngine({.window = true,
                     .app = true,
                     .permData = TestScreenNumbers({{kPerm_Float_AirShadowOffsetX, 20},
                                                    {kPerm_Float_AirShadowOffsetY, 30},
                                                    {kPerm_Float_GroundShadowOffsetX, 6},
                                                    {kPerm_Float_GroundShadowOffsetY, 8}})});
        // The display and the sprite lists must exist before any object is drawn.
        gDisplay.Init(640, 480, 16, false);
        U_Sprite_Init(kU_Display_Buffer_Front, kU_Display_Buffer_Background);
        // The frame is an 8 × 8 fully opaque white block. The row bytes are kFrameSide * 2 because
        // each pixel takes 16 bits.
        const std::vector<uint16_t> colour(kFrameSide * kFrameSide, kWhite);
        const std::vector<uint16_t> alpha(colour.size(), 0x7FFF);
        fFrame = U_SpriteBlit_EncodePixels(colour.data(), kFrameSide * 2, alpha.data(), kFrameSide * 2, kFrameSide,
                                           kFrameSide, 0);
        // Side scroll, view top and this frame's terrain move, which Draw and MoveAndCheckPosition
        // read.
        G_Bgnd_Test_SetScrolling(kSideScroll, kViewTop, kScrollThisFrame);
        // Game time 5 is what the "same game frame" case matches with fLastBackgroundDrawTime.
        G_Game_Test_SetGameTime(5);
        G_Game_Test_SetShadowsOption(true);
    }
    // Frees the encoded frame and resets the scrolling and game time so they don't leak into other
    // tests.
    void TearDown() override
    {
        U_Mem_Ptr_Dispose(fFrame);
        U_Sprite_ShutDown();
        gDisplay.ShutDown();
        G_Bgnd_Test_SetScrolling(0, 0, 0);
        G_Game_Test_SetGameTime(0);
        StopEngine();
    }

    // An airborne object of the test frame at (100.7, 50.2).
    void Prepare(G_GameObject& outObject) const
    {
        // The object only borrows the frame. The fixture owns it and frees it in TearDown, so no
        // object may draw after the test ends.
        outObject.fFrameData = fFrame;
        outObject.fSpriteID = kSpriteID;
        outObject.SetLoc(100.7f, 50.2f);
    }

    uint8_t* fFrame = nullptr;
};

// The requests of the object at (100.7, 50.2) with side scroll 3 and view top 200: an
// airborne shadow is half size, offset by half of (20, 30); a ground one full size, by (6, 8).
const Request kAirShadow{6, kU_Sprite_Flag_Shadow, 20, 107, 65, 0.5f};
// The ground shadow is 100.7 − 3 = 97.7 plus 6, cut to 103, and 50.2 + 8 = 58.2, cut to 58; the
// air shadow works the same way with half offsets: 97.7 + 10 gives 107 and 50.2 + 15 gives 65.
const Request kGroundShadow{2, kU_Sprite_Flag_Shadow, 20, 103, 58, 1.0f};
// The sprite itself sits at 100.7 less the side scroll of 3, giving 97.7 and drawn at 97, and at
// 50.2 drawn at 50. Only the layer, flags and blend differ from case to case.
Request Sprite(int32_t inLayer, int32_t inFlags = 0, uint32_t inBlend = 0) { return {inLayer, inFlags, inBlend, 97, 50, 1.0f}; }
// Copies one of the two shadow requests above onto another layer, for draw tags that move the
// shadow.
Request Shadow(const Request& inShadow, int32_t inLayer) { Request r = inShadow; r.layer = inLayer; return r; }
}  // namespace

// Each case changes a freshly prepared object, draws it once and compares what was queued with the
// expected requests in layer order.
TEST_F(GameObjectTest, StatesQueueTheirRequests)
{
    constexpr int32_t kTint = kU_Sprite_Flag_Colorised;
    constexpr int32_t kBack = kU_Sprite_Flag_AlternateBuffer;
    struct Case {
        const char* name;
        std::function<void(G_GameObject&)> set;
        std::vector<Request> expected;
    };
    const Case cases[] = {
        {"plain", [](G_GameObject&) {}, {kAirShadow, Sprite(7)}},
        {"visibility 50", [](G_GameObject& o) { o.fVisibilityCurrent = 50; },
         {kAirShadow, Sprite(7, kU_Sprite_Flag_Translucent, 16)}},
        {"visibility 99.9 is translucent at blend 0", [](G_GameObject& o) { o.fVisibilityCurrent = 99.9f; },
         {kAirShadow, Sprite(7, kU_Sprite_Flag_Translucent, 0)}},
        {"visibility 10 weakens the shadow", [](G_GameObject& o) { o.fVisibilityCurrent = 10; },
         {{6, kU_Sprite_Flag_Shadow, 28, 107, 65, 0.5f}, Sprite(7, kU_Sprite_Flag_Translucent, 28)}},
        {"visibility above 100 counts as 100", [](G_GameObject& o) { o.fVisibilityCurrent = 250; },
         {kAirShadow, Sprite(7)}},
        {"invisible: nothing, not even a shadow", [](G_GameObject& o) { o.fVisibilityCurrent = 0; }, {}},
        {"hidden with a tint: the overlay alone",
         [](G_GameObject& o) {
             // A hidden object queues no sprite of its own. Only its shadow and the colorised
             // overlay at blend 0 are queued.
             o.fHidden = true;
             o.fTintCurrent = 100;
         },
         {kAirShadow, Sprite(7, kTint, 0)}},
        {"half tint fades with the object",
         [](G_GameObject& o) {
             // With both fades at half, layer 7 gets two requests: the translucent sprite at blend
             // 16, then the tint overlay at blend 24.
             o.fVisibilityCurrent = 50;
             o.fTintCurrent = 50;
         },
         {kAirShadow, Sprite(7, kU_Sprite_Flag_Translucent, 16), Sprite(7, kTint, 24)}},
        {"glow after one step of 6",
         [](G_GameObject& o) {
             // One step of 6 takes the glow level from 32 to 26, which matches the overlay's blend
             // of 26.
             o.Glow_Start(kRed, 6, false);
             o.Glow_Process();
         },
         {kAirShadow, Sprite(7), Sprite(7, kTint, 26)}},
        {"ground object", [](G_GameObject& o) { o.fAirborne = false; }, {kGroundShadow, Sprite(3)}},
        {"'grhi'", [](G_GameObject& o) { o.fDrawLayer = kG_GameObject_DrawLayer_GroundHigh; },
         {Shadow(kGroundShadow, 4), Sprite(5)}},
        {"'hud '", [](G_GameObject& o) { o.fDrawLayer = kG_GameObject_DrawLayer_HUD; }, {kAirShadow, Sprite(15)}},
        {"an unknown tag keeps layer 7 for both",
         [](G_GameObject& o) { o.fDrawLayer = G_GameObject_MakeID("zzzz"); }, {Shadow(kAirShadow, 7), Sprite(7)}},
        {"an unknown tag on the ground takes the ground shadow",
         [](G_GameObject& o) {
             o.fDrawLayer = G_GameObject_MakeID("zzzz");
             o.fAirborne = false;
         },
         {Shadow(kGroundShadow, 7), Sprite(7)}},
        {"'none' draws as 'defa'", [](G_GameObject& o) { o.fDrawLayer = kG_GameObject_ID_None; },
         {kAirShadow, Sprite(7)}},
        {"shadow scaled with the object",
         [](G_GameObject& o) {
             // When scaled by 2, the shadow doubles from 0.5 to 1.0. Its offset grows to the full
             // (20, 30), so 97.7 + 20 and 50.2 + 30 give (117, 80).
             o.fAdjustShadowLocForScaling = true;
             o.fScaleCurrent = 2.0f;
         },
         {{6, kU_Sprite_Flag_Shadow, 20, 117, 80, 1.0f}, {7, 0, 0, 97, 50, 2.0f}}},
        {"no side scroll", [](G_GameObject& o) { o.fFollowsSideScroll = false; },
         {{6, kU_Sprite_Flag_Shadow, 20, 110, 65, 0.5f}, {7, 0, 0, 100, 50, 1.0f}}},
        {"into the background", [](G_GameObject& o) { o.fDrawIntoBackground = true; },
         {{0, kU_Sprite_Flag_Shadow | kBack, 20, 142, 265, 0.5f}, {1, kBack, 0, 132, 250, 1.0f}}},
        {"into the background again in the same game frame",
         [](G_GameObject& o) {
             // A second background draw in game frame 5 still sends the shadow to background layer
             // 0. The sprite goes to layer 7 without the alternate-buffer flag, but keeps the
             // background coordinates, where the view top of 200 turns 50.2 into 250.
             o.fDrawIntoBackground = true;
             o.fLastBackgroundDrawTime = 5;
         },
         {{0, kU_Sprite_Flag_Shadow | kBack, 20, 142, 265, 0.5f}, {7, 0, 0, 132, 250, 1.0f}}},
        {"no shadow", [](G_GameObject& o) { o.fDrawShadow = false; }, {Sprite(7)}},
        {"no sprite", [](G_GameObject& o) { o.fDrawSprite = false; }, {kAirShadow}},
        {"location from data beyond the int range",
         [](G_GameObject& o) {
             // The expected request shows a NaN x drawn as 0 less the side scroll, and a y of 1e30
             // held at INT32_MAX.
             o.SetLoc(std::numeric_limits<float>::quiet_NaN(), 1e30f);
             o.fDrawShadow = false;
         },
         {{7, 0, 0, -kSideScroll, INT32_MAX, 1.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The render lists keep their requests between draws, so each case starts from an empty
        // queue.
        U_Sprite_RenderLists_Clear();
        G_GameObject object;
        Prepare(object);
        c.set(object);
        object.Draw();
        EXPECT_EQ(Queued(), c.expected);
    }
}

TEST_F(GameObjectTest, NoneTagIsStoredAsDefaultAndShadowsFollowTheGameOption)
{
    G_GameObject object;
    Prepare(object);
    // Draw replaces the 'none' tag with the default tag. With the game's shadow option off, only
    // the sprite is queued.
    object.fDrawLayer = kG_GameObject_ID_None;
    G_Game_Test_SetShadowsOption(false);
    object.Draw();
    EXPECT_EQ(object.fDrawLayer, kG_GameObject_DrawLayer_Default);
    EXPECT_EQ(Queued(), std::vector<Request>{Sprite(7)});
}

// With a margin of 10, the right edge allows 436 − 10 = 426, which is 416 + 10, so 437 is outside.
// The top compares the centre: −5 ≥ −10 is inside and −11 is not.
TEST_F(GameObjectTest, PlayAreaTestWithAndWithoutMargin)
{
    struct Case {
        bool useMargin;
        int margin;
        float x, y;
        bool inside;
    };
    // Half size 10 x 40 in a play area of 416 x 480.
    const Case cases[] = {
        {true, 10, 200, -5, true},    {true, 10, 200, -11, false},  // the top test uses the centre
        {true, 10, -19, 200, true},   {true, 10, -21, 200, false},  {true, 10, 436, 200, true},
        {true, 10, 437, 200, false},  {true, 10, 200, 530, true},   {true, 10, 200, 531, false},
        {false, 0, -42, 200, true},   {false, 0, -43, 200, false},  {false, 0, 200, -40, true},
        {false, 0, 200, -41, false},  {false, 0, 458, 200, true},   {false, 0, 459, 200, false},
        {false, 0, 200, 520, true},   {false, 0, 200, 521, false},
    };
    for (const Case& c : cases) {
        G_GameObject object;
        object.fHalfDimensions = {10, 40};
        object.SetLoc(c.x, c.y);
        EXPECT_EQ(object.MoveAndCheckPosition(c.margin, c.useMargin), c.inside)
            << c.useMargin << " " << c.x << "," << c.y;
    }
}

TEST_F(GameObjectTest, GroundObjectsMoveWithTheTerrain)
{
    // The ground object has no velocity but drops by the terrain's 2 in y. The airborne one moves
    // only by its velocity, (1, −1).
    G_GameObject ground, air;
    ground.fAirborne = false;
    ground.SetLoc(10.5f, 20.25f);
    air.SetLoc(10.5f, 20.25f);
    air.fVelocity = {1.0f, -1.0f};
    ground.MoveAndCheckPosition(0, false);
    air.MoveAndCheckPosition(0, false);
    EXPECT_EQ(ground.GetLoc()->x, 10.5f);
    EXPECT_EQ(ground.GetLoc()->y, 20.25f + kScrollThisFrame);
    EXPECT_EQ(air.GetLoc()->x, 11.5f);
    EXPECT_EQ(air.GetLoc()->y, 19.25f);
}

TEST_F(GameObjectTest, GlowRunsOnceAndEnds)
{
    struct Case {
        int step;
        std::vector<int32_t> levels;
    };
    // With a step of 1 the level falls from 31 to 4, shows 4 once more as it turns, rises to 32
    // and shows 32 once more as it ends.
    std::vector<int32_t> byOne;
    for (int level = 31; level >= 4; --level)
        byOne.push_back(level);
    // Reaching 4 or 32 exactly turns nothing yet: the next step would pass it.
    for (int level = 4; level <= 32; ++level)
        byOne.push_back(level);
    byOne.push_back(32);
    // For a step of 6: 8 − 6 would pass 4, so the level stops at 4; later 28 + 6 would pass 32, so
    // it stops at 32 and the glow ends. A step of 40 or INT32_MAX goes straight from floor to
    // ceiling.
    const Case cases[] = {
        {6, {26, 20, 14, 8, 4, 10, 16, 22, 28, 32}},
        {40, {4, 32}},
        {0, byOne},  // a step of 0 or less counts as 1
        {-5, byOne},
        {INT32_MAX, {4, 32}},
    };
    for (const Case& c : cases) {
        G_GameObject object;
        object.Glow_Start(kRed, c.step, false);
        EXPECT_EQ(object.fGlowLevel, 32);
        std::vector<int32_t> levels;
        // The 100-frame cap makes a glow that never ends fail the test instead of looping forever.
        for (int frame = 0; frame < 100 && object.fGlowing; ++frame) {
            object.Glow_Process();
            levels.push_back(object.fGlowLevel);
        }
        EXPECT_EQ(levels, c.levels) << "step " << c.step;
        EXPECT_FALSE(object.fGlowing);
    }
}

TEST_F(GameObjectTest, FadesScaleAndDimensions)
{
    G_GameObject object;
    Prepare(object);
    // Visibility 90 + 25 stops at 100, and tint 10 − 25 stops at its target of 0.
    object.fVisibilityTarget = 150;  // counts as 100
    object.fVisibilityCurrent = 90;
    object.fVisibilityRate = 25;
    object.fTintTarget = 0;
    object.fTintCurrent = 10;
    object.fTintRate = 25;
    object.AdjustVisibilityAndTinting();
    EXPECT_EQ(object.fVisibilityCurrent, 100.0f);
    EXPECT_EQ(object.fTintCurrent, 0.0f);

    object.fScaleTarget = 2.0f;
    object.fScaleRate = 0.5f;
    object.CalculateDimensions();
    EXPECT_EQ(object.fDimensions.width, kFrameSide);
    // One scaling step moves the scale from 1 to 1.5 and marks the dimensions dirty. Recalculating
    // then gives 8 × 1.5 = 12 wide with a half size of 6.
    object.DoScaling();
    EXPECT_TRUE(object.fDimensionsDirty);
    object.CalculateDimensions();
    EXPECT_EQ(object.fDimensions.width, 12);
    EXPECT_EQ(object.fHalfDimensions.height, 6);
    U_Rect bounds;
    object.GetBounds(&bounds);
    // The bounds are the location ± half size, cut to integers: 100.7 − 6 gives 94, 100.7 + 6
    // gives 106, and 50.2 − 6 gives 44.
    EXPECT_EQ(bounds.left, 94);
    EXPECT_EQ(bounds.right, 106);
    EXPECT_EQ(bounds.top, 44);

    // Sprite "none": the dimensions stay, the bounds collapse to the location.
    object.fSpriteID = kG_GameObject_ID_None;
    object.fDimensionsDirty = true;
    object.CalculateDimensions();
    EXPECT_EQ(object.fDimensions.width, 12);
    object.GetBounds(&bounds);
    // With no sprite, both edges collapse to 100.7, cut to 100.
    EXPECT_EQ(bounds.left, 100);
    EXPECT_EQ(bounds.right, 100);
}

TEST_F(GameObjectTest, SceneShowsSpriteShadowAndGlowOnThePage)
{
    uint8_t* base;
    int32_t rowBytes;
    U_PixelBuffer* front = gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front);
    // The front buffer is filled with grey so that any pixel the sprites leave alone can be told
    // apart.
    front->GetPixelInfo(&base, &rowBytes);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            reinterpret_cast<uint16_t*>(base + y * rowBytes)[x] = kGrey;

    G_GameObject plain, glowing;
    Prepare(plain);
    Prepare(glowing);
    glowing.SetLoc(300.0f, 200.0f);
    glowing.fDrawShadow = false;
    glowing.Glow_Start(kRed, 6, false);
    // Five steps of 6 take the glow level from 32 down to 4, its floor in the glow test.
    for (int i = 0; i < 5; ++i)
        glowing.Glow_Process();  // at its strongest
    plain.Draw();
    glowing.Draw();
    // The three render groups are drawn in order, then the front buffer is presented, so the scene
    // can be read back from the last presented page.
    for (U_Sprite_RenderGroup group : {kU_Sprite_RenderGroup_0, kU_Sprite_RenderGroup_1, kU_Sprite_RenderGroup_2})
        U_Sprite_RenderLists_Draw(group);
    gDisplay.CopyFrontBufferToDisplay();

    const uint16_t* page = Kit_Video_LastPresented();
    auto at = [page](int x, int y) { return page[y * kKit_PageWidth + x]; };
    EXPECT_EQ(at(97, 50), kWhite);              // the sprite, drawn over its shadow
    // One pixel inside the top-left of the half-size shadow, which covers 107 to 110 across and 65
    // to 68 down.
    EXPECT_LT(at(107 + 1, 65 + 1) & 0x1F, kGrey & 0x1F);  // the shadow darkens the grey
    // (120, 90) lies beyond both the sprite, which ends at 104, and the shadow.
    EXPECT_EQ(at(120, 90), kGrey);               // and nothing else
    // The glowing sprite at x 300 is drawn at 297 after the side scroll of 3.
    const uint16_t glowed = at(300 - 3, 200);
    EXPECT_NE(glowed, kWhite);                   // the glow colours the sprite red
    EXPECT_EQ(glowed & 0x7C00, 0x7C00);
}
