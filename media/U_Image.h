// Image tags into pixel buffers: 'TGA ' pictures as 'im16' tags, 'GIF ' and 'BMP ' pictures
// (the sprite plates) as 'im08' tags; every import gets the byte-order fix and the gamma.
#pragma once
#include "G_GameObject_ID.h"
#include "U_PixelBuffer.h"

#include <cstdint>

// The kind of an image: four characters, the first in the high byte.
typedef uint32_t U_Image_Type;
constexpr U_Image_Type kU_Image_Type_TGA = 0x54474120;  // 'TGA '
constexpr U_Image_Type kU_Image_Type_GIF = 0x47494620;  // 'GIF '
constexpr U_Image_Type kU_Image_Type_BMP = 0x424D5020;  // 'BMP '

// Loads the image tag into the buffer, re-created at the image's size and depth (8 for a
// palette picture, 16 otherwise). False (logged) when the tag is missing or the picture
// cannot be read; the buffer is then left as it was or white.
bool U_Image_LoadInBuffer(G_GameObject_ID inID, U_PixelBuffer* inOutBuffer, U_Image_Type inType);
// A new buffer holding the image tag at the depth asked (8 or 16); the caller owns it.
// NULL (logged) when the tag is missing or the picture cannot be read.
U_PixelBuffer* U_Image_GetPixelBuffer(G_GameObject_ID inID, int inDepth, U_Image_Type inType);
// The same at 8 and at 16 bits from one reading of the tag; false (both NULL) when either
// cannot be had.
bool U_Image_GetPixelBuffers8And16(G_GameObject_ID inID, U_Image_Type inType, U_PixelBuffer** outBuffer8,
                                   U_PixelBuffer** outBuffer16);

class U_Image : public U_PixelBuffer {
public:
    U_Image();
    // Loads at construction; a picture that cannot be loaded is the fatal file report.
    U_Image(G_GameObject_ID inID, U_Image_Type inType);
    void Load(G_GameObject_ID inID, U_Image_Type inType);
};
