// 16-bit pixels: conversions from colours, colour texts and visibility percentages.
#include "U_Pixel16.h"

#include "U_App.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

U_Pixel16 U_Pixel16_RGBToPixel16(const U_Utils_Color_RGB* inColor)
{
    if (inColor == nullptr)
        return kU_Pixel16_Black;
    return U_Pixel16_RGBToPixel16(inColor->red, inColor->green, inColor->blue);
}

U_Pixel16 U_Pixel16_RGBToPixel16(long inRed, long inGreen, long inBlue)
{
    // Each shift moves the channel's top five bits into its field: red bits 15-11 go to 14-10,
    // green to 9-5 and blue to 4-0. All three at 65535 give 0x7FFF, white.
    return static_cast<U_Pixel16>(((inRed >> 1) & kU_Pixel16_RedMask) | ((inGreen >> 6) & kU_Pixel16_GreenMask) |
                                  ((inBlue >> 11) & kU_Pixel16_BlueMask));
}

bool U_Pixel16_HTMLStringToPixel16(const char* inText, U_Pixel16* outPixel)
{
    if (inText == nullptr || outPixel == nullptr)
        return false;
    // "0" is tested before the length check, so this "no colour" value is not logged.
    if (std::strcmp(inText, "0") == 0)
        return false;
    if (std::strlen(inText) != 6) {
        U_App_Log("ERROR: HTML RGB String (%s) in incorrect format.", inText);
        return false;
    }
    char upper[7];
    // The length is known to be 6, so the 7 bytes copied end with the terminator.
    std::memcpy(upper, inText, sizeof(upper));
    U_Utils_String_ToUpper(upper);
    long channels[3];
    for (int i = 0; i < 3; ++i) {
        const char pair[3] = {upper[i * 2], upper[i * 2 + 1], '\0'};
        const long value = std::strtol(pair, nullptr, 16);
        // A 16-bit channel: value / 255 of full scale, truncated.
        channels[i] = static_cast<long>(static_cast<double>(value) / 255.0 * 65535.0);
    }
    *outPixel = U_Pixel16_RGBToPixel16(channels[0], channels[1], channels[2]);
    return true;
}

uint32_t U_Pixel16_ConvertVisibilityPercentToBlendAmount(int inPercent)
{
    // The amount is |percent x 0.32 - 32|. 100% gives 0, 50% gives 16 and 0% gives 32. The
    // fraction is truncated, so 33% gives 21. Values above 100 fold back: 150% gives 16.
    const double amount = std::fabs(static_cast<double>(inPercent) / 100.0 * 32.0 - 32.0);
    // Clamps large amounts: -10% gives 35.2, which becomes 32.
    if (amount >= static_cast<double>(kU_Pixel16_Invisible))
        return kU_Pixel16_Invisible;
    return static_cast<uint32_t>(amount);
}
