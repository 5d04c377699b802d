// The small shared vocabulary: value types, fixed text buffers, string helpers, the random
// generator on which film replay depends, and the program's byte scrambler.
#pragma once
#include "F_Scramble.h"

#include <cstddef>
#include <cstdint>

// Heads every live record of the program's registries and lists.
constexpr int32_t kU_Utils_IntegrityWord = 1234567890;

struct U_Rect {
    int32_t top;
    int32_t left;
    int32_t bottom;
    int32_t right;
};

struct U_Utils_Vector {
    float x;
    float y;
};

struct U_Utils_IntVector {
    int32_t x;
    int32_t y;
};

struct U_Utils_IntDimensions {
    int32_t width;
    int32_t height;
};

struct U_Utils_Color_RGB {
    uint16_t red;
    uint16_t green;
    uint16_t blue;
};

typedef char U_Utils_String8[8];
typedef char U_Utils_String256[256];

void U_Utils_memclr(void* inDestination, size_t inNumBytes);

// A heap copy (length + 1 bytes); NULL for NULL or when memory runs out.
char* U_Utils_String_GetCopy(const char* inText);
void U_Utils_String_DisposeCopy(char* inCopy);
void U_Utils_String_ToUpper(char* inOutText);
void U_Utils_String_ToLower(char* inOutText);
// Copies at most n characters and terminates at destination[n]: the destination needs
// n + 1 bytes. NULL when either pointer is NULL or n < 1.
char* U_Utils_String_Safe_strncpy(char* outDestination, const char* inSource, int n);

// Formats a text from the data that is used as a format with one text argument: the first
// "%s" takes the argument and "%%" gives "%"; anything else stands as it is, so a text from
// the data never reaches printf as a format. Cut to outSize - 1 characters.
void U_Utils_String_FormatOneText(const char* inFormat, const char* inArgument, char* outText, size_t inSize);

void U_Utils_EmergencyMem_Release();

// A number read from data as an integer: truncated toward zero, limited to the int32 range
// (NaN gives 0), so that no value from a file makes the conversion undefined.
inline int32_t U_Utils_TruncateToInt(double inValue)
{
    if (!(inValue == inValue))
        return 0;
    if (inValue >= 2147483647.0)
        return INT32_MAX;
    if (inValue <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(inValue);
}

// The one random generator: state * 1103515245 + 12345, result (state >> 16) & 0x7FFF.
// Both draw functions draw once when their bounds differ and never when they are equal.
int U_Utils_RandomInt(int a, int b);
float U_Utils_RandomFloat(float a, float b);
void U_Utils_RandomSeed(uint32_t inSeed);
uint32_t U_Utils_RandomGetState();

// The scrambler of the text tags, under the engine's names (F_Scramble.h describes it).
inline void U_Utils_String_Encrypt(void* inOutBytes, size_t inLength) { F_Scramble(inOutBytes, inLength); }
inline uint8_t U_Utils_EncryptByte(uint8_t inByte) { return F_Scramble_Byte(inByte); }
