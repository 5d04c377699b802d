// Particles: random draws by size tag, fading and expiry (a step below 1 counting as 1), the
// delay, one spark's stamp compared pixel by pixel with the blend formula, the strict edges of
// the play area and of the front buffer, and sparks without a direction.
#include "G_Bgnd.h"
#include "G_Particle.h"
#include "G_Res.h"
#include "TestEngine.h"
#include "TestScreen.h"
#include "U_Display.h"
#include "U_Math.h"
#include "U_Utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace {
// A play area of 40 x 40 in a front buffer of 48 x 36: the buffer cuts the play area short.
constexpr int kPlayWidth = 40, kPlayHeight = 40, kBufferWidth = 48, kBufferHeight = 36;
constexpr uint16_t kBackground = (4 << 10) | (8 << 5) | 12;

class ParticleTest : public TestEngineFixture {
protected:
    void SetUp() override { Start(kPlayWidth, kPlayHeight, {}); }
    void TearDown() override { Stop(); }

    // Without inInit the direction tables stay as the last start filled them.
    void Start(int inWidth, int inHeight, const std::map<int, float>& inMore, bool inInit = true)
    {
        std::map<int, float> numbers = {{kPerm_Float_PlayAreaWidth, float(inWidth)},
                                        {kPerm_Float_PlayAreaHeight, float(inHeight)},
                                        {kPerm_Float_ParticleDrag, 0.0f},
                                        {kPerm_Float_ParticleShadeStep, 0.1f},
                                        {kPerm_Float_ParticleDarkFactor, 0.5f},
                                        {kPerm_Float_ParticleStep, 4}};
        for (const auto& [index, value] : inMore)
            numbers[index] = value;
        StartEngine({.window = true, .permData = TestScreenNumbers(numbers)});
        gDisplay.Init(kBufferWidth, kBufferHeight, 16, false);
        U_Math_Init();
        G_Bgnd_Test_SetScrolling(0, 0, 0);
        if (inInit)
            G_Particle_Init();
        G_Particle_ResetAtLevelStart();
        Fill();
    }
    void Stop()
    {
        G_Particle_ShutDown();
        U_Math_ShutDown();
        gDisplay.ShutDown();
        StopEngine();
    }

    static uint16_t* Pixel(int inX, int inY)
    {
        uint8_t* base = nullptr;
        int32_t rowBytes = 0;
        gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front)->GetPixelInfo(&base, &rowBytes);
        return reinterpret_cast<uint16_t*>(base + inY * rowBytes) + inX;
    }
    static void Fill()
    {
        for (int y = 0; y < kBufferHeight; ++y)
            for (int x = 0; x < kBufferWidth; ++x)
                *Pixel(x, y) = kBackground;
    }
    static int ChangedPixels()
    {
        int changed = 0;
        for (int y = 0; y < kBufferHeight; ++y)
            for (int x = 0; x < kBufferWidth; ++x)
                changed += *Pixel(x, y) != kBackground;
        return changed;
    }
    static void NewGroup(G_GameObject_ID inSize, float inX, float inY, int inDelay = 0)
    {
        const G_Particle_Settings settings = {{inX, inY}, 0x7FFF, inDelay, false, inSize};
        G_Particle_NewGroup(&settings);
    }
};

uint16_t Blend(uint16_t inOld, uint16_t inColour, int inAmount)
{
    uint16_t out = 0;
    for (int shift : {10, 5, 0}) {
        const int channel = (((inOld >> shift) & 31) * inAmount + ((inColour >> shift) & 31) * (32 - inAmount)) / 32;
        out = static_cast<uint16_t>(out | (channel << shift));
    }
    return out;
}
}  // namespace

TEST_F(ParticleTest, EachSparkDrawsOneRandomNumberAndOtherTagsNone)
{
    const std::pair<G_GameObject_ID, int> cases[] = {
        {kG_Particle_Size_Tiny, 5},       {kG_Particle_Size_Small, 10},      {kG_Particle_Size_Medium, 20},
        {kG_Particle_Size_Large, 40},     {kG_Particle_Size_TinyRing, 5},    {kG_Particle_Size_SmallRing, 10},
        {kG_Particle_Size_MediumRing, 20}, {kG_Particle_Size_LargeRing, 40}, {kG_GameObject_ID_None, 0},
        {0, 0},                           {G_GameObject_MakeID("huge"), 0},
    };
    for (const auto& [size, draws] : cases) {
        U_Utils_RandomSeed(7);
        for (int i = 0; i < draws; ++i)
            U_Utils_RandomInt(0, 4);
        const uint32_t expected = U_Utils_RandomGetState();
        const int groups = G_Particle_GetNumActive();
        U_Utils_RandomSeed(7);
        NewGroup(size, 20, 20);
        EXPECT_EQ(U_Utils_RandomGetState(), expected) << std::hex << size;
        EXPECT_EQ(G_Particle_GetNumActive(), groups + (draws > 0 ? 1 : 0));
    }
}

TEST_F(ParticleTest, SparksFadeByTheStepAndExpireAfterFullFade)
{
    for (const auto& [step, framesAlive] : {std::pair{4.0f, 8}, std::pair{0.0f, 32}, std::pair{-3.0f, 32}}) {
        Stop();
        Start(kPlayWidth, kPlayHeight, {{kPerm_Float_ParticleStep, step}});
        NewGroup(kG_Particle_Size_Tiny, 16, 16);
        int frames = 0;
        while (G_Particle_GetNumActive() > 0 && frames < 100) {
            G_Particle_Process();
            G_Particle_SparkState spark{};
            if (G_Particle_GetSpark(0, 0, &spark)) {
                EXPECT_GE(spark.fade, 0);
                EXPECT_LE(spark.fade, 32);
            }
            ++frames;
        }
        // Full fade is still drawn for one frame; the next processing removes the group.
        EXPECT_EQ(frames, framesAlive + 1) << "step " << step;
    }
}

TEST_F(ParticleTest, ADelayedGroupNeitherMovesNorShowsUntilItsDelayRunsOut)
{
    NewGroup(kG_Particle_Size_Tiny, 16, 16, 3);
    G_Particle_SparkState spark{};
    for (int frame = 1; frame <= 2; ++frame) {
        G_Particle_Process();
        G_Particle_Draw();
        ASSERT_TRUE(G_Particle_GetSpark(0, 0, &spark));
        EXPECT_EQ(spark.fade, 0);
        EXPECT_EQ(ChangedPixels(), 0) << frame;
    }
    G_Particle_Process();
    G_Particle_Draw();
    ASSERT_TRUE(G_Particle_GetSpark(0, 0, &spark));
    EXPECT_EQ(spark.fade, 4);
    EXPECT_GT(ChangedPixels(), 0);
}

TEST_F(ParticleTest, OneSparkIsBlendedByTheStamp)
{
    // Each fade: 0 (k1 = f), 12 (k1 = f - 7), and 32 (the last frame drawn: k2 leaves the pixels).
    for (int frames : {0, 3, 8}) {
        G_Particle_ResetAtLevelStart();
        Fill();
        NewGroup(kG_Particle_Size_Tiny, 10, 12);
        for (int i = 0; i < frames; ++i)
            G_Particle_Process();
        G_Particle_Draw();
        G_Particle_SparkState spark{};
        ASSERT_TRUE(G_Particle_GetSpark(0, 0, &spark));
        const int f = spark.fade;
        ASSERT_EQ(f, frames * 4);
        ASSERT_EQ(spark.x, 10.0f);
        const int k[6] = {0, f > 6 ? f - 7 : f, f, std::min(f + 6, 31), std::min(f + 10, 31), std::min(f + 22, 31)};
        const char* rings[7] = {"5544455", "5433345", "4322234", "4321234", "4322234", "5433345", "5544455"};
        const char* bright[7] = {".......", ".......", "...b...", "..bbb..", "...b...", ".......", "......."};

        // Five sparks on one spot: apply the formula five times, in slot order.
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 7; ++column) {
                uint16_t expected = kBackground;
                for (int s = 0; s < 5; ++s) {
                    G_Particle_SparkState each{};
                    ASSERT_TRUE(G_Particle_GetSpark(0, s, &each));
                    expected = Blend(expected, bright[row][column] == 'b' ? each.bright : each.dark,
                                     k[rings[row][column] - '0']);
                }
                EXPECT_EQ(*Pixel(10 + column, 12 + row), expected) << "fade " << f << " at " << column << "," << row;
            }
        EXPECT_EQ(*Pixel(9, 12), kBackground);
        EXPECT_EQ(*Pixel(17, 12), kBackground);
    }
}

TEST_F(ParticleTest, OnlyWholeStampsInsideThePlayAreaAndTheBufferAreDrawn)
{
    struct Case {
        float x, y;
        int sideScroll;
        bool drawn;
    };
    const Case cases[] = {
        {0, 0, 0, true},
        {kPlayWidth - 8, 0, 0, true},
        {kPlayWidth - 7, 0, 0, false},           // sx + 7 must stay below the width
        {-0.5f, 0, 0, false},
        {10, kBufferHeight - 8, 0, true},
        {10, kBufferHeight - 7, 0, false},       // inside the play area, past the buffer
        {10, -0.5f, 0, false},
        {12, 0, 12, true},                       // the side scroll moves it to column 0
        {12, 0, 13, false},
    };
    for (const Case& c : cases) {
        G_Particle_ResetAtLevelStart();
        Fill();
        G_Bgnd_Test_SetScrolling(c.sideScroll, 0, 0);
        NewGroup(kG_Particle_Size_Tiny, c.x, c.y);
        G_Particle_Draw();
        EXPECT_EQ(ChangedPixels() > 0, c.drawn) << c.x << "," << c.y << " scroll " << c.sideScroll;
    }
    G_Bgnd_Test_SetScrolling(0, 0, 0);
}

// A play area of 2 x 2 puts many direction samples on its centre: those entries have no
// direction. Their sparks are never drawn and fade out like the others.
TEST_F(ParticleTest, SparksWithoutADirectionAreNeverDrawnAndExpire)
{
    Stop();
    Start(2, 2, {});
    Stop();
    Start(kPlayWidth, kPlayHeight, {{kPerm_Float_ParticleDrag, 1.0f}}, false);
    // The tables were filled by the first start and stay: take every entry once.
    int withoutDirection = 0;
    for (int i = 0; i < 3; ++i)
        NewGroup(kG_Particle_Size_LargeRing, 16, 16);
    for (int g = 0; g < 3; ++g)
        for (int s = 0; s < 40; ++s) {
            G_Particle_SparkState spark{};
            ASSERT_TRUE(G_Particle_GetSpark(g, s, &spark));
            withoutDirection += std::isnan(spark.vx) ? 1 : 0;
        }
    ASSERT_GT(withoutDirection, 0);
    int frames = 0;
    while (G_Particle_GetNumActive() > 0 && frames < 100) {
        G_Particle_Process();
        Fill();
        G_Particle_Draw();
        ++frames;
        // By now every spark with a direction has left the play area.
        if (frames >= 6) {
            EXPECT_EQ(ChangedPixels(), 0) << frames;
        }
    }
    EXPECT_EQ(frames, 9);
}
