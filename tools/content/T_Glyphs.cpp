// FreeType lettering.
#include "T_Glyphs.h"

#include "T_SystemFiles.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

std::string T_Glyphs_FontPath(const std::string& inFileName) { return T_SystemFiles_Find(inFileName).path; }

// FreeType's library and face are kept as untyped pointers and cast back in each method, so the
// header needs no FreeType includes. fLibrary is set only after FreeType starts, and fFace only
// after the face opens.
T_Glyphs::T_Glyphs(const std::string& inFontPath, int inPixelSize, Hinting inHinting)
    : fLibrary(nullptr), fFace(nullptr), fHinting(inHinting)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        throw std::runtime_error("FreeType cannot start");
    fLibrary = library;
    FT_Face face = nullptr;
    // A constructor that throws never reaches the destructor, so the library started above is
    // released here before the exception leaves.
    if (FT_New_Face(library, inFontPath.c_str(), 0, &face) != 0) {
        FT_Done_FreeType(library);
        std::string message = "cannot open the font " + inFontPath;
        // The message names the package that provides the font when the failed path appears in the
        // table of system files.
        for (const T_SystemFile& file : T_SystemFiles())
            if (file.path == inFontPath)
                message += " (install the Debian package " + file.package + ")";
        throw std::runtime_error(message);
    }
    fFace = face;
    // A width of 0 asks FreeType to use the same value as the height, giving square pixel sizes.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(inPixelSize));
    // Size metrics are 26.6 fixed point (1/64 pixel). Adding 63 before the shift rounds up, so an
    // ascender of 1000 units (15.625 px) becomes 16. The descender is negative in FreeType and is
    // negated first, so both results are positive.
    fAscender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    fDescender = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
}

T_Glyphs::~T_Glyphs()
{
    FT_Done_Face(static_cast<FT_Face>(fFace));
    FT_Done_FreeType(static_cast<FT_Library>(fLibrary));
}

T_Glyphs::Glyph T_Glyphs::Render(uint32_t inCharCode) const
{
    FT_Face face = static_cast<FT_Face>(fFace);
    Glyph glyph;
    const FT_Int32 target = fHinting == Hinting::kFull ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_LIGHT;
    if (FT_Load_Char(face, inCharCode, FT_LOAD_RENDER | target) != 0)
        throw std::runtime_error("FreeType cannot render a character");
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.left = face->glyph->bitmap_left;
    glyph.top = face->glyph->bitmap_top;
    // The advance is rounded to the nearest pixel: an advance of 600 (9.375 px) gives (600 + 32)
    // >> 6 = 9.
    glyph.advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
    // Each row of the 8-bit grey bitmap starts |pitch| bytes after the previous one, which can
    // exceed the width because of padding. The copy packs the rows tightly and maps 0–255 to 0–1.
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            glyph.coverage[static_cast<size_t>(y) * glyph.width + x] =
                bitmap.buffer[static_cast<size_t>(y) * static_cast<size_t>(std::abs(bitmap.pitch)) + x] / 255.0f;
    return glyph;
}

// Each character is a single byte and is fully rendered only to read its advance. Tracking is
// added between characters only, so "ab" with tracking 2 measures advance(a) + 2 + advance(b).
float T_Glyphs::Measure(const std::string& inText, float inTracking) const
{
    float width = 0.0f;
    for (size_t i = 0; i < inText.size(); ++i) {
        width += static_cast<float>(Render(static_cast<unsigned char>(inText[i])).advance);
        if (i + 1 < inText.size())
            width += inTracking;
    }
    return width;
}

// The pen moves in fractional pixels, but each glyph is placed at the pen rounded to a whole
// pixel. Coverage is added onto the mask and capped at 1, so overlapping glyphs saturate. Pixels
// outside the mask are skipped.
void T_Glyphs::Draw(T_Mask& ioMask, const std::string& inText, float inX, float inBaseline, float inTracking) const
{
    float pen = inX;
    for (char c : inText) {
        const Glyph glyph = Render(static_cast<unsigned char>(c));
        const int ox = static_cast<int>(std::lround(pen)) + glyph.left;
        const int oy = static_cast<int>(std::lround(inBaseline)) - glyph.top;
        for (int y = 0; y < glyph.height; ++y)
            for (int x = 0; x < glyph.width; ++x) {
                const int tx = ox + x, ty = oy + y;
                if (tx < 0 || ty < 0 || tx >= ioMask.Width() || ty >= ioMask.Height())
                    continue;
                float& value = ioMask.Ref(tx, ty);
                value = std::min(1.0f, value + glyph.coverage[static_cast<size_t>(y) * glyph.width + x]);
            }
        pen += static_cast<float>(glyph.advance) + inTracking;
    }
}
