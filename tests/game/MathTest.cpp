// Angle and vector maths: the tables pinned by a digest, the angle conversions against worked
// examples, distances, the circle test and the wrapping of angles from data.
#include "TestEngine.h"
#include "U_Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
class MathTest : public TestEngineFixture {
protected:
    void SetUp() override
    {
        StartEngine();
        U_Math_Init();
    }
    void TearDown() override
    {
        U_Math_ShutDown();
        StopEngine();
    }
};

// The tables as built from their definition (checked against an independent computation);
// a change means films recorded before it no longer replay.
constexpr uint64_t kTablesDigest = 16898231729666053027ull;
}  // namespace

TEST_F(MathTest, TablesMatchTheirDigest)
{
    EXPECT_EQ(U_Math_GetTablesDigest(), kTablesDigest);
    EXPECT_EQ(U_Math_Cos(0), 1.0f);
    EXPECT_EQ(U_Math_Cos(360), U_Math_Cos(0));
    EXPECT_NEAR(U_Math_Sin(90), 1.0f, 1e-7f);
    // Entry 100 of the arctangent table is 44, not 45.
    EXPECT_EQ(U_Math_GetInterceptAngle(10, 10, 0, 0), 314);
}

TEST_F(MathTest, AnglesFromDeltasAndVectors)
{
    struct InterceptCase {
        int dx, dy, angle;
    };
    const InterceptCase intercepts[] = {
        {0, 10, 0}, {10, 0, 270}, {-10, 0, 90}, {0, -10, 180}, {10, 10, 314}, {3, 4, 324}, {0, 0, 270},
        // 0.29 x 100 truncates to 28 in double.
        {29, 100, 345},
        // Deltas beyond the int range are taken in double.
        {INT32_MAX, 0, 270},
    };
    for (const InterceptCase& c : intercepts) {
        EXPECT_EQ(U_Math_GetInterceptAngle(c.dx, c.dy, 0, 0), c.angle) << c.dx << "," << c.dy;
    }
    EXPECT_EQ(U_Math_GetInterceptAngle(INT32_MIN, 0, INT32_MAX, 0), 90);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct VectorCase {
        float x, y;
        int angle;
    };
    const VectorCase vectors[] = {
        {3, 4, 36}, {4, 3, 53}, {1, 1, 45}, {-0.0001f, 1, 359}, {0, 0, 0}, {0, -1, 180}, {1, 0, 90},
        {-1, 0, 270}, {1, -1, 135}, {-1, -1, 225}, {nan, 1, 0}, {1, nan, 0}, {nan, nan, 0},
    };
    for (const VectorCase& c : vectors) {
        const U_Utils_Vector v{c.x, c.y};
        EXPECT_EQ(U_Math_GetAngleFromVector(&v), c.angle) << c.x << "," << c.y;
    }
}

TEST_F(MathTest, RootsDistancesAndCircles)
{
    EXPECT_EQ(U_Math_Sqrt(16383), std::sqrt(16383.0f));
    EXPECT_EQ(U_Math_Sqrt(16384), 128.0f);
    // Every root of the table's range, bit for bit.
    for (int n = 0; n < kU_Math_NumSquareRoots; ++n)
        ASSERT_EQ(U_Math_Sqrt(n), std::sqrt(static_cast<float>(n))) << n;
    EXPECT_EQ(U_Math_Sqrt(-4), 0.0f);

    const U_Utils_Vector a{0, 0}, b{10, 0};
    EXPECT_FALSE(U_Math_DoCircleCollisionDetection(&a, 5.0f, &b, 5.0f));  // touching
    EXPECT_TRUE(U_Math_DoCircleCollisionDetection(&a, 5.0f, &b, 5.5f));
    EXPECT_EQ(U_Math_GetDistanceToTarget(&a, &b), 10.0f);

    // A squared distance past the int range saturates instead of turning negative.
    const U_Utils_Vector far1{-3e38f, 0}, far2{3e38f, 0};
    EXPECT_EQ(U_Math_GetDistanceToTarget(&far1, &far2), std::sqrt(static_cast<float>(INT32_MAX)));

    U_Utils_Vector unit;
    U_Math_GetUnitVector(3, 4, &unit);
    EXPECT_FLOAT_EQ(unit.x, 0.6f);
    EXPECT_FLOAT_EQ(unit.y, 0.8f);
    for (const U_Utils_Vector zero : {U_Utils_Vector{0, 0}, U_Utils_Vector{0.5f, 0.5f}}) {
        U_Math_GetUnitVector(zero.x, zero.y, &unit);
        EXPECT_EQ(unit.x, 0.0f);
        EXPECT_EQ(unit.y, 0.0f);
    }
}

TEST_F(MathTest, AnglesFromDataAreWrapped)
{
    for (int a = 0; a < 360; ++a) {
        int b = a;
        U_Math_InvertAngle(&b);
        U_Math_InvertAngle(&b);
        EXPECT_EQ(b, a);
    }
    const int inverted[][2] = {{0, 180}, {90, 90}, {270, 270}, {45, 135}, {359, 181}, {600, 300}, {-90, 270}};
    for (const auto& c : inverted) {
        int a = c[0];
        U_Math_InvertAngle(&a);
        EXPECT_EQ(a, c[1]) << c[0];
    }
    EXPECT_EQ(U_Math_Cos(-90), U_Math_Cos(270));
    EXPECT_EQ(U_Math_Sin(720 + 90), U_Math_Sin(90));
    EXPECT_EQ(U_Math_Sin(INT32_MIN), U_Math_Sin(U_Math_WrapAngle(INT32_MIN)));
    U_Utils_Vector v;
    U_Math_GetVectorFromAngleAndSpeed(450, 2.0f, &v);
    EXPECT_FLOAT_EQ(v.x, 2.0f);
    EXPECT_NEAR(v.y, 0.0f, 1e-6f);
}
