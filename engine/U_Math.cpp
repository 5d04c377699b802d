// Angle and vector maths. The tables are built so that every machine and compiler fills them
// alike: the sine and cosine come from the double-precision functions rounded to float (the
// single-precision ones are not correctly rounded at every angle) and the arctangent table
// is computed in double. Entity movement, aiming and so film replay depend on them.
#include "U_Math.h"

#include "U_Manager.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {
// Slightly below 180 / pi, so that entry 100 of the arctangent table is 44.
constexpr double kPriv_TableDegreesPerRadian = 57.2957795;
constexpr double kPriv_DegreesPerRadian = 57.29577951308232;
constexpr float kPriv_RadiansPerDegree = 0.017453292f;

bool sPriv_MathInitialised = false;
bool sPriv_TablesBuilt = false;
int32_t sPriv_ArcTangents[kU_Math_NumArcTangents];
float sPriv_SquareRoots[kU_Math_NumSquareRoots];
float sPriv_Cosines[kU_Math_NumAngles];
float sPriv_Sines[kU_Math_NumAngles];

// The single-precision arctangent, correctly rounded on every machine.
float Priv_AtanF(float inValue) { return static_cast<float>(std::atan(static_cast<double>(inValue))); }

// The table root of a squared distance or length given in double.
float Priv_RootOfSquare(double inSquare) { return U_Math_Sqrt(U_Utils_TruncateToInt(inSquare)); }

void Priv_BuildTables()
{
    for (int i = 0; i < kU_Math_NumArcTangents; ++i)
        sPriv_ArcTangents[i] = static_cast<int32_t>(std::atan(i * 0.01) * kPriv_TableDegreesPerRadian);
    for (int i = 0; i < kU_Math_NumSquareRoots; ++i)
        sPriv_SquareRoots[i] = std::sqrt(static_cast<float>(i));
    for (int i = 0; i < kU_Math_NumAngles; ++i) {
        const float radians = static_cast<float>(i) * kPriv_RadiansPerDegree;
        sPriv_Cosines[i] = static_cast<float>(std::cos(static_cast<double>(radians)));
        sPriv_Sines[i] = static_cast<float>(std::sin(static_cast<double>(radians)));
    }
    sPriv_TablesBuilt = true;
}
}  // namespace

void U_Math_Init()
{
    U_Manager_Register("Math", true);
    sPriv_MathInitialised = true;
    Priv_BuildTables();
}

void U_Math_ShutDown()
{
    U_Manager_Deregister("Math", true);
    sPriv_MathInitialised = false;
}

int U_Math_WrapAngle(int inAngle)
{
    const int wrapped = inAngle % kU_Math_NumAngles;
    return wrapped < 0 ? wrapped + kU_Math_NumAngles : wrapped;
}

float U_Math_Cos(int inAngle) { return sPriv_Cosines[U_Math_WrapAngle(inAngle)]; }

float U_Math_Sin(int inAngle) { return sPriv_Sines[U_Math_WrapAngle(inAngle)]; }

float U_Math_Sqrt(int inNumber)
{
    if (inNumber < 0)
        return 0.0f;
    // Once built, entry n of the table is the single-precision root of n, which one square-root
    // instruction gives as exactly as the table and sooner than a table read that misses the
    // cache; before that the table is read as it stands.
    if (inNumber < kU_Math_NumSquareRoots && !sPriv_TablesBuilt)
        return sPriv_SquareRoots[inNumber];
    return std::sqrt(static_cast<float>(inNumber));
}

void U_Math_GetVectorFromAngle(int inAngle, U_Utils_Vector* outVector)
{
    outVector->x = U_Math_Sin(inAngle);
    outVector->y = U_Math_Cos(inAngle);
}

void U_Math_GetVectorFromAngleAndSpeed(int inAngle, float inSpeed, U_Utils_Vector* outVector)
{
    outVector->x = U_Math_Sin(inAngle) * inSpeed;
    outVector->y = inSpeed * U_Math_Cos(inAngle);
}

void U_Math_GetUnitVector(float inX, float inY, U_Utils_Vector* outVector)
{
    const double square = static_cast<double>(inX) * inX + static_cast<double>(inY) * inY;
    const float root = Priv_RootOfSquare(square);
    if (root == 0.0f) {
        *outVector = {0.0f, 0.0f};
        return;
    }
    outVector->x = inX / root;
    outVector->y = inY / root;
}

float U_Math_GetSpeedFromVector(const U_Utils_Vector* inVector)
{
    return std::sqrt(inVector->x * inVector->x + inVector->y * inVector->y);
}

int U_Math_GetAngleFromVector(const U_Utils_Vector* inVector)
{
    const float x = inVector->x, y = inVector->y;
    float f;
    if (x == 0.0f && y >= 0.0f)
        return 0;
    if (x == 0.0f && y < 0.0f)
        return 180;
    if (y == 0.0f && x > 0.0f)
        return 90;
    if (y == 0.0f && x < 0.0f)
        return 270;
    if (x > 0.0f && y > 0.0f)
        f = static_cast<float>(Priv_AtanF(x / y) * kPriv_DegreesPerRadian);
    else if (x > 0.0f && y < 0.0f)
        f = static_cast<float>(180.0 - Priv_AtanF(x / std::fabs(y)) * kPriv_DegreesPerRadian);
    else if (x < 0.0f && y > 0.0f)
        f = static_cast<float>(360.0 - Priv_AtanF(std::fabs(x) / y) * kPriv_DegreesPerRadian);
    else if (x < 0.0f && y < 0.0f)
        f = static_cast<float>(270.0 - Priv_AtanF(std::fabs(y) / std::fabs(x)) * kPriv_DegreesPerRadian);
    else
        return 0;  // a NaN component
    const int angle = U_Utils_TruncateToInt(f);
    return angle >= kU_Math_NumAngles ? 0 : angle;
}

float U_Math_GetDistanceToTarget(const U_Utils_Vector* inPoint1, const U_Utils_Vector* inPoint2)
{
    const double dx = static_cast<double>(inPoint1->x) - inPoint2->x;
    const double dy = static_cast<double>(inPoint1->y) - inPoint2->y;
    return Priv_RootOfSquare(dx * dx + dy * dy);
}

int U_Math_GetInterceptAngle(int inX1, int inY1, int inX2, int inY2)
{
    // In double, so that no pair of ints overflows.
    const double a = static_cast<double>(inX1) - inX2;
    const double b = static_cast<double>(inY1) - inY2;
    const bool steep = std::fabs(a) < std::fabs(b);
    double ratio = 0.0;
    if (steep)
        ratio = a / b;
    else if (a != 0.0)
        ratio = b / a;
    int index = U_Utils_TruncateToInt(std::fabs(ratio) * 100.0);
    if (index > kU_Math_NumArcTangents - 1)
        index = kU_Math_NumArcTangents - 1;
    int m = std::abs(sPriv_ArcTangents[index]);
    if (steep)
        m = 90 - m;
    if (a < 0 && b >= 0)
        m = 180 - m;
    if (a < 0 && b < 0)
        m = m + 180;
    if (a >= 0 && b < 0)
        m = -m;
    int r = m - 90;
    if (r < 0)
        r = m + 270;
    if (r >= kU_Math_NumAngles)
        r -= kU_Math_NumAngles;
    return r;
}

bool U_Math_DoCircleCollisionDetection(const U_Utils_Vector* inCentre1, float inRadius1,
                                       const U_Utils_Vector* inCentre2, float inRadius2)
{
    return inRadius1 + inRadius2 > U_Math_GetDistanceToTarget(inCentre1, inCentre2);
}

void U_Math_InvertAngle(int* inOutAngle)
{
    const int a = U_Math_WrapAngle(*inOutAngle);
    *inOutAngle = a > 180 ? 540 - a : std::abs(a - 180);
}

uint64_t U_Math_GetTablesDigest()
{
    uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](uint32_t inWord) {
        for (int i = 0; i < 4; ++i) {
            hash ^= (inWord >> (8 * i)) & 0xFF;
            hash *= 1099511628211ull;
        }
    };
    auto addFloat = [&add](float inValue) {
        uint32_t bits;
        std::memcpy(&bits, &inValue, sizeof bits);
        add(bits);
    };
    for (int32_t entry : sPriv_ArcTangents)
        add(static_cast<uint32_t>(entry));
    for (float entry : sPriv_SquareRoots)
        addFloat(entry);
    for (int i = 0; i < kU_Math_NumAngles; ++i) {
        addFloat(sPriv_Cosines[i]);
        addFloat(sPriv_Sines[i]);
    }
    return hash;
}
