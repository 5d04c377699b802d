// Lettering from an outline font through FreeType: single glyph coverage for the sprite font,
// and whole lines of text drawn into coverage masks for labels and the logo.
#pragma once
#include "T_Image.h"

#include <string>
#include <vector>

// The path of a font file of the system's DejaVu family, from the table of system files.
std::string T_Glyphs_FontPath(const std::string& inFileName);

class T_Glyphs {
public:
    // Light hinting keeps the outlines' shapes (large lettering); full hinting snaps them to
    // the pixel grid both ways, which small lettering needs to stay sharp.
    enum class Hinting { kLight, kFull };
    T_Glyphs(const std::string& inFontPath, int inPixelSize, Hinting inHinting = Hinting::kLight);
    ~T_Glyphs();
    T_Glyphs(const T_Glyphs&) = delete;
    T_Glyphs& operator=(const T_Glyphs&) = delete;

    struct Glyph {
        int width = 0;
        int height = 0;
        int left = 0;       // from the pen to the first column
        int top = 0;        // from the baseline up to the first row
        int advance = 0;    // pixels the pen moves
        std::vector<float> coverage;
    };
    Glyph Render(uint32_t inCharCode) const;

    int Ascender() const { return fAscender; }    // pixels above the baseline
    int Descender() const { return fDescender; }  // pixels below the baseline (positive)

    // Width of a line of text with extra pixels between characters.
    float Measure(const std::string& inText, float inTracking = 0.0f) const;
    // Adds the line's coverage into the mask, the pen starting at x on the baseline y.
    void Draw(T_Mask& ioMask, const std::string& inText, float inX, float inBaseline, float inTracking = 0.0f) const;

private:
    void* fLibrary;
    void* fFace;
    int fAscender;
    int fDescender;
    Hinting fHinting;
};
