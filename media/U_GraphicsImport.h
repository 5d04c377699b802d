// Picture readers over bytes in memory: TGA (true colour, 15/16/24/32 bits, plain or
// run-length), GIF (first image, through giflib) and BMP (1/4/8-bit palette, 16/24/32-bit),
// each describing its picture and drawing it whole into a pixel buffer at the buffer's depth.
#pragma once
#include "U_Image.h"
#include "U_PixelBuffer.h"

#include <cstddef>
#include <cstdint>

// Results: 0 success, negative failure.
constexpr int16_t kU_GraphicsImport_NoErr = 0;
constexpr int16_t kU_GraphicsImport_Err_NoImporter = -2003;   // no reader for this kind
constexpr int16_t kU_GraphicsImport_Err_Param = -50;          // missing data or target
constexpr int16_t kU_GraphicsImport_Err_BadHeader = -8960;    // header broken or unsupported
constexpr int16_t kU_GraphicsImport_Err_TooLarge = -8961;     // larger than a surface can be
constexpr int16_t kU_GraphicsImport_Err_BadData = -8969;      // pixels missing or broken
constexpr int16_t kU_GraphicsImport_Err_TooManyColors = -8970;  // more than 256 colours for 8 bits

struct U_GraphicsImport_Description {
    int32_t width;
    int32_t height;
    // Bits per pixel as stored in the file (1..32).
    int32_t fileDepth;
    // The depth the picture is drawn at by default: 8 for a palette picture, else 16.
    int32_t depth;
};

struct U_GraphicsImporter {
    U_Image_Type type;
    const uint8_t* data;  // not owned; must outlive the importer's use
    size_t size;
    U_PixelBuffer* target;
};

int16_t U_GraphicsImport_Open(U_Image_Type inType, U_GraphicsImporter* outImporter);
int16_t U_GraphicsImport_SetData(U_GraphicsImporter* inImporter, const uint8_t* inData, size_t inSize);
// Reads the header only.
int16_t U_GraphicsImport_GetImageDescription(const U_GraphicsImporter* inImporter,
                                             U_GraphicsImport_Description* outDescription);
// The buffer (with a surface of 8 or 16 bits) that Draw draws into.
int16_t U_GraphicsImport_SetGWorld(U_GraphicsImporter* inImporter, U_PixelBuffer* inBuffer);
// Decodes the whole picture and draws it at the target's top-left corner, clipped to the
// target. A 16-bit buffer receives 5-5-5 pixels as big-endian words (the byte-order fix of
// U_PixelBuffer::EndianSwap follows); an 8-bit one receives one index per pixel, equal
// colours giving equal indices, and the colours of the indices. On failure the buffer's
// pixels are undefined.
int16_t U_GraphicsImport_Draw(const U_GraphicsImporter* inImporter);
// Decodes the picture once and draws it into each of the buffers (the importer's target is
// not used) as Draw does, except that a 16-bit buffer receives its pixels already in the
// machine's byte order with each channel put through the table (the byte-order fix and gamma
// correction done in the same pass). An 8-bit buffer still wants its colours corrected.
int16_t U_GraphicsImport_DrawImported(const U_GraphicsImporter* inImporter, U_PixelBuffer* const* inBuffers,
                                      int inNumBuffers, const uint8_t inChannel[32]);
int16_t U_GraphicsImport_Close(U_GraphicsImporter* inImporter);
