// Corvane's look, as drawing steps the content areas share: lettering with outline, glow and
// shadow, bevelled steel panels, recessed wells, rivets, the starry night sky with its
// nebulae and the vignette that frames a screen.
#pragma once
#include "T_Glyphs.h"
#include "T_Image.h"
#include "T_Layout.h"

#include <string>

struct T_Look_Lettering {
    float tracking = 0.0f;          // extra pixels between characters
    T_Paint fill;                   // the letters' own colour
    float outline = 0.0f;           // radius of a dark rim, 0 for none
    T_Color outlineColor = T_RGB(6, 8, 20);
    float shadowDx = 0.0f, shadowDy = 0.0f;
    int shadowBlur = 0;
    float shadowOpacity = 0.0f;
    int glowRadius = 0;             // soft light around the letters, 0 for none
    T_Color glowColor = T_RGB(84, 216, 255);
    float glowOpacity = 0.0f;
};

// Draws a line of text whose pen starts at x on the baseline; returns its width.
float T_Look_Text(T_Image& ioImage, const T_Glyphs& inGlyphs, const std::string& inText, float inX, float inBaseline,
                  const T_Look_Lettering& inStyle);
// The same, centred on x.
void T_Look_TextCentred(T_Image& ioImage, const T_Glyphs& inGlyphs, const std::string& inText, float inCentreX,
                        float inBaseline, const T_Look_Lettering& inStyle);

// A raised steel plate: dark rim, light top edge, shaded face.
void T_Look_Panel(T_Image& ioImage, const T_Layout_Rect& inRect, float inRadius, const T_Color& inTop,
                  const T_Color& inBottom);
// A sunken dark window with a lit lower edge.
void T_Look_Well(T_Image& ioImage, const T_Layout_Rect& inRect, float inRadius);
void T_Look_Rivet(T_Image& ioImage, float inX, float inY);

// Night sky: gradient, nebula clouds tinted by the two colours, stars.
void T_Look_Sky(T_Image& ioImage, uint32_t inSeed, const T_Color& inNebulaA, const T_Color& inNebulaB);
// Darkens the edges of the picture.
void T_Look_Vignette(T_Image& ioImage, float inStrength);
