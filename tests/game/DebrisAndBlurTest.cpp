// Debris: the overlap test with shared edges, and rectangles scrolling with the terrain until
// the next level start. Motion blur: a blur's fade frame by frame until it is retired, its
// place and look copied from the source, and the pool's limit reported once per level.
#include "G_Bgnd.h"
#include "G_Debris.h"
#include "G_Message.h"
#include "G_MotionBlur.h"
#include "G_Res.h"
#include "TestEngine.h"
#include "TestScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
class DebrisAndBlurTest : public TestEngineFixture {
protected:
    void SetUp() override
    {
        StartEngine({.permData = TestScreenNumbers({{kPerm_Float_MessageMaxCount, 8},
                                                    {kPerm_Float_MessageLifetime, 1000}})});
        G_Res_LoadPermGameStrings();
        G_Message_Init();
        G_Debris_Init();
        G_Debris_ResetAtLevelStart();
        G_MotionBlur_Init();
        G_MotionBlur_ResetAtLevelStart();
    }
    void TearDown() override
    {
        G_MotionBlur_ShutDown();
        G_Debris_ShutDown();
        G_Message_ShutDown();
        G_Bgnd_Test_SetScrolling(0, 0, 0);
        StopEngine();
    }
};

U_Rect Rect(int inLeft, int inTop, int inRight, int inBottom) { return {inTop, inLeft, inBottom, inRight}; }
}  // namespace

TEST_F(DebrisAndBlurTest, DebrisCollidesWhenRectanglesOverlapOrShareAnEdge)
{
    U_Rect probe = Rect(10, 10, 20, 20);
    EXPECT_FALSE(G_Debris_CheckCollision(&probe));  // no debris

    U_Rect debris = Rect(20, 20, 30, 30);
    G_Debris_New(&debris);
    struct Case {
        U_Rect bounds;
        bool hit;
    };
    const Case cases[] = {
        {Rect(10, 10, 20, 20), true},   // corners touch
        {Rect(30, 25, 40, 26), true},   // right edge shared
        {Rect(22, 22, 28, 28), true},   // inside
        {Rect(31, 20, 40, 30), false},  // one column right of it
        {Rect(20, 31, 30, 40), false},  // one row below it
        {Rect(0, 0, 19, 19), false},
    };
    for (Case c : cases)
        EXPECT_EQ(G_Debris_CheckCollision(&c.bounds), c.hit)
            << c.bounds.left << "," << c.bounds.top << "," << c.bounds.right << "," << c.bounds.bottom;
}

TEST_F(DebrisAndBlurTest, DebrisScrollsWithTheTerrainUntilTheLevelStarts)
{
    U_Rect debris = Rect(0, 470, 10, 479);
    G_Debris_New(&debris);
    G_Bgnd_Test_SetScrolling(0, 0, 3);
    for (int frame = 0; frame < 10; ++frame)
        G_Debris_Process();
    U_Rect below = Rect(0, 500, 10, 500);  // off the screen, still there
    EXPECT_TRUE(G_Debris_CheckCollision(&below));
    U_Rect old = Rect(0, 470, 10, 499);  // where it was, up to the row above it now
    EXPECT_FALSE(G_Debris_CheckCollision(&old));
    EXPECT_EQ(G_Debris_GetNumActive(), 1);
    G_Debris_ResetAtLevelStart();
    EXPECT_EQ(G_Debris_GetNumActive(), 0);
}

TEST_F(DebrisAndBlurTest, BlurFadesByItsDecreaseAndIsRetiredBelowZero)
{
    G_GameObject source;
    source.SetLoc(40.0f, 60.0f);
    source.fDrawShadow = true;
    source.fFrame = 3;
    G_MotionBlur_Request request = {&source, 60.0f, 20.0f, false};
    // A game frame: blurs first, then the entity asking for one, then the draw lists.
    std::vector<float> queued;
    for (int frame = 0; frame < 6; ++frame) {
        G_MotionBlur_Process();
        if (frame == 0)
            G_MotionBlur_New(&request);
        source.SetLoc(source.fLoc.x + 5.0f, source.fLoc.y);
        G_MotionBlur_BuildDrawList();
        if (const G_GameObject* blur = G_MotionBlur_GetActive(0)) {
            queued.push_back(blur->fVisibilityCurrent);
            EXPECT_EQ(blur->fLoc.x, 40.0f);  // stays where the source was
            EXPECT_FALSE(blur->fDrawShadow);
            EXPECT_EQ(blur->fFrame, 3);
        }
    }
    EXPECT_EQ(queued, (std::vector<float>{60, 40, 20, 0}));
    EXPECT_EQ(G_MotionBlur_GetNumActive(), 0);

    // A decrease of 0 keeps the blur until the level starts again.
    request.visibilityDecrease = 0.0f;
    G_MotionBlur_New(&request);
    for (int frame = 0; frame < 50; ++frame)
        G_MotionBlur_Process();
    EXPECT_EQ(G_MotionBlur_GetNumActive(), 1);
    G_MotionBlur_ResetAtLevelStart();
    EXPECT_EQ(G_MotionBlur_GetNumActive(), 0);
}

TEST_F(DebrisAndBlurTest, PoolLimitIsReportedOncePerLevel)
{
    G_GameObject source;
    G_MotionBlur_Request request = {&source, 100.0f, 0.0f, true};
    const auto limitMessages = [] {
        int count = 0;
        for (const std::string& text : TestMessageTexts())
            count += text == "Reached Motion Blur Limit";
        return count;
    };
    for (int level = 1; level <= 2; ++level) {
        for (int i = 0; i < kG_MotionBlur_PoolSize + 5; ++i)
            G_MotionBlur_New(&request);
        EXPECT_EQ(G_MotionBlur_GetNumActive(), kG_MotionBlur_PoolSize);
        EXPECT_EQ(limitMessages(), level);
        G_MotionBlur_ResetAtLevelStart();
    }
    // A freed entry is used again.
    G_MotionBlur_New(&request);
    EXPECT_EQ(G_MotionBlur_GetActive(0)->fPoolIndex, 0);
    EXPECT_NE(Log().find("Reached the end of preallocated Motion Blur list!  Num in use: 1000"), std::string::npos);
}
