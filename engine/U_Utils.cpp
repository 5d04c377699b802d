// Shared value helpers and the random generator.
#include "U_Utils.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {
uint32_t sPriv_RandomState = 1;
void* sPriv_EmergencyMem = nullptr;

uint32_t Priv_Draw()
{
    // The state wraps modulo 2^32. From seed 1 the state becomes 1103527590, and the draw is
    // 1103527590 >> 16 = 16838, so draws lie in 0..32767.
    sPriv_RandomState = sPriv_RandomState * 1103515245u + 12345u;
    return (sPriv_RandomState >> 16) & 0x7FFF;
}
}  // namespace

// A null destination is ignored; any other pointer must have inNumBytes writable bytes.
void U_Utils_memclr(void* inDestination, size_t inNumBytes)
{
    if (inDestination != nullptr)
        std::memset(inDestination, 0, inNumBytes);
}

// The buffer is value-initialised to zeros, so copying only the length characters still leaves the
// terminator in place. The result must be freed with U_Utils_String_DisposeCopy, which uses
// delete[].
char* U_Utils_String_GetCopy(const char* inText)
{
    if (inText == nullptr)
        return nullptr;
    const size_t length = std::strlen(inText);
    char* copy = new (std::nothrow) char[length + 1]();
    if (copy != nullptr)
        std::memcpy(copy, inText, length);
    return copy;
}

void U_Utils_String_DisposeCopy(char* inCopy) { delete[] inCopy; }

// Each character is cast to unsigned char first, because std::toupper and std::tolower are
// undefined for negative values other than EOF.
void U_Utils_String_ToUpper(char* inOutText)
{
    if (inOutText == nullptr)
        return;
    for (char* p = inOutText; *p != 0; ++p)
        *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
}

void U_Utils_String_ToLower(char* inOutText)
{
    if (inOutText == nullptr)
        return;
    for (char* p = inOutText; *p != 0; ++p)
        *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
}

char* U_Utils_String_Safe_strncpy(char* outDestination, const char* inSource, int n)
{
    if (outDestination == nullptr || inSource == nullptr || n < 1)
        return nullptr;
    // std::strncpy leaves the copy unterminated when the source holds n or more characters, so the
    // next line always writes the terminator at index n.
    std::strncpy(outDestination, inSource, static_cast<size_t>(n));
    outDestination[n] = 0;
    return outDestination;
}

// Only the first "%s" takes the argument; later ones are copied as they stand. For example, "%s:
// 50%%" with "Score" gives "Score: 50%". A lone '%' at the end is copied.
void U_Utils_String_FormatOneText(const char* inFormat, const char* inArgument, char* outText, size_t inSize)
{
    if (outText == nullptr || inSize == 0)
        return;
    size_t length = 0;
    auto put = [&](char c) {
        // One byte is always kept back for the terminator, so with inSize 1 only the terminator is
        // written.
        if (length + 1 < inSize)
            outText[length++] = c;
    };
    bool used = false;
    for (const char* p = inFormat != nullptr ? inFormat : ""; *p != 0; ++p) {
        if (p[0] == '%' && p[1] == '%') {
            put('%');
            ++p;
        } else if (p[0] == '%' && p[1] == 's' && !used) {
            for (const char* a = inArgument != nullptr ? inArgument : ""; *a != 0; ++a)
                put(*a);
            used = true;
            ++p;
        } else {
            put(*p);
        }
    }
    outText[length] = 0;
}

void U_Utils_EmergencyMem_Release()
{
    std::free(sPriv_EmergencyMem);
    // Resetting the pointer makes a second release harmless, since std::free of null does nothing.
    sPriv_EmergencyMem = nullptr;
}

int U_Utils_RandomInt(int a, int b)
{
    if (a == b)
        return a;
    // For a=1, b=6 the span is 6, and a draw of 16838 gives remainder 2 and the result 3.
    const int64_t span = static_cast<int64_t>(b) - a + 1;
    const int64_t draw = Priv_Draw();
    int64_t remainder = span != 0 ? draw % span : draw;
    if (remainder < 0)
        remainder = -remainder;
    return static_cast<int>(a + remainder);
}

float U_Utils_RandomFloat(float a, float b)
{
    if (a == b)
        return a;
    const double draw = Priv_Draw();
    const double low = a < b ? a : b;
    // The draw spans 0..32767, so for a=0, b=10 a draw of 32767 yields 10 and a draw of 0 yields
    // 0.
    return static_cast<float>(draw * (static_cast<double>(b) - static_cast<double>(a)) / 32767.0 + low);
}

// Setting the same seed again replays the same sequence of draws.
void U_Utils_RandomSeed(uint32_t inSeed) { sPriv_RandomState = inSeed; }
uint32_t U_Utils_RandomGetState() { return sPriv_RandomState; }
