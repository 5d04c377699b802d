// Angle and vector maths: integer-degree angles (0 points down the screen, 90 to the right),
// the arctangent, square-root, sine and cosine tables built once at start-up, and the
// conversions, distances and circle test the game moves, aims and collides with.
#pragma once
#include "U_Utils.h"

#include <cstdint>

constexpr int kU_Math_NumArcTangents = 1024;
constexpr int kU_Math_NumSquareRoots = 16384;
constexpr int kU_Math_NumAngles = 360;

void U_Math_Init();
void U_Math_ShutDown();

// Any angle into 0..359 (360 is 0, -1 is 359). Every table read wraps first.
int U_Math_WrapAngle(int inAngle);

float U_Math_Cos(int inAngle);
float U_Math_Sin(int inAngle);
// The table below 16,384, the single-precision root above; a negative number gives 0.
float U_Math_Sqrt(int inNumber);

void U_Math_GetVectorFromAngle(int inAngle, U_Utils_Vector* outVector);
void U_Math_GetVectorFromAngleAndSpeed(int inAngle, float inSpeed, U_Utils_Vector* outVector);
// Divided by the table root of the squared length truncated to an int; a vector whose root
// comes out 0 (shorter than 1) gives the zero vector.
void U_Math_GetUnitVector(float inX, float inY, U_Utils_Vector* outVector);
float U_Math_GetSpeedFromVector(const U_Utils_Vector* inVector);
// 0..359 from the true arctangent; (0, 0) and a NaN component give 0.
int U_Math_GetAngleFromVector(const U_Utils_Vector* inVector);
float U_Math_GetDistanceToTarget(const U_Utils_Vector* inPoint1, const U_Utils_Vector* inPoint2);
// The angle of the vector (x2 - x1, y1 - y2) by the arctangent table, 0..359.
int U_Math_GetInterceptAngle(int inX1, int inY1, int inX2, int inY2);
// True when the radii add up to more than the distance: circles that just touch do not collide.
bool U_Math_DoCircleCollisionDetection(const U_Utils_Vector* inCentre1, float inRadius1,
                                       const U_Utils_Vector* inCentre2, float inRadius2);
// Mirrors the vertical component: (sin a, cos a) becomes (sin a, -cos a). The angle is
// wrapped into 0..359 first.
void U_Math_InvertAngle(int* inOutAngle);

// A digest (FNV-1a over the bytes of the three tables, little-endian) that pins their
// contents: the same on every machine and compiler.
uint64_t U_Math_GetTablesDigest();
