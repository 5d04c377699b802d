// The colours of Corvane's look: night-blue steel panels, amber highlights, cyan light.
#pragma once
#include "T_Image.h"

// Named colours for the content tools, each built with T_RGB from red, green and blue values
// between 0 and 255, running from near-black blues through steel tones to bright accents.
constexpr T_Color kT_Theme_Night = T_RGB(8, 12, 30);
constexpr T_Color kT_Theme_Deep = T_RGB(18, 26, 56);
constexpr T_Color kT_Theme_SteelDark = T_RGB(36, 46, 76);
constexpr T_Color kT_Theme_Steel = T_RGB(78, 96, 138);
constexpr T_Color kT_Theme_SteelLight = T_RGB(160, 178, 212);
constexpr T_Color kT_Theme_Amber = T_RGB(255, 178, 52);
// AmberDeep is darker and redder than Amber, with less green (104 against 178) and blue (22
// against 52).
constexpr T_Color kT_Theme_AmberDeep = T_RGB(214, 104, 22);
constexpr T_Color kT_Theme_Cyan = T_RGB(84, 216, 255);
constexpr T_Color kT_Theme_Ivory = T_RGB(242, 238, 224);
constexpr T_Color kT_Theme_Alert = T_RGB(236, 64, 52);
constexpr T_Color kT_Theme_Green = T_RGB(96, 224, 124);
constexpr T_Color kT_Theme_White = T_RGB(255, 255, 255);
constexpr T_Color kT_Theme_Black = T_RGB(0, 0, 0);
