// Unsigned 16.16 fixed-point numbers of the sound library (rates, rate ratios, pitches).
#pragma once
#include <cstdint>

constexpr uint32_t kST_Fixed_One = 0x00010000;
constexpr uint32_t kST_Fixed_Overflow = 0xFFFFFFFF;

// a x 65,536 for a below 65,536, else the overflow value.
constexpr uint32_t UInt32_To_UFix32(uint32_t a) { return a < 65536 ? a << 16 : kST_Fixed_Overflow; }

// Rounded to the nearest integer, halves up.
constexpr uint32_t UFix32_To_UInt32(uint32_t a) { return ((a >> 15) + 1) >> 1; }

// 0 when either is 0; the product truncated, or the overflow value when it does not fit.
constexpr uint32_t UFix32_Multiply(uint32_t a, uint32_t b)
{
    if (a == 0 || b == 0)
        return 0;
    const uint64_t product = (static_cast<uint64_t>(a) * b) >> 16;
    return product > kST_Fixed_Overflow ? kST_Fixed_Overflow : static_cast<uint32_t>(product);
}

// 0 when either is 0; the quotient truncated, or the overflow value when it does not fit.
constexpr uint32_t UFix32_Divide(uint32_t a, uint32_t b)
{
    if (a == 0 || b == 0)
        return 0;
    const uint64_t quotient = (static_cast<uint64_t>(a) << 16) / b;
    return quotient > kST_Fixed_Overflow ? kST_Fixed_Overflow : static_cast<uint32_t>(quotient);
}
