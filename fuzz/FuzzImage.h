// What the picture-reader fuzz targets share.
#pragma once
#include "U_GraphicsImport.h"
#include "U_PixelBuffer.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

// Reads any bytes as a picture of the type. A picture whose header is accepted is drawn at 16
// and at 8 bits where it fits; above a megapixel it is only described.
inline int FuzzImage_Run(U_Image_Type inType, const uint8_t* data, size_t size)
{
    U_GraphicsImporter importer;
    if (U_GraphicsImport_Open(inType, &importer) != kU_GraphicsImport_NoErr ||
        U_GraphicsImport_SetData(&importer, data, size) != kU_GraphicsImport_NoErr)
        std::abort();
    U_GraphicsImport_Description description;
    if (U_GraphicsImport_GetImageDescription(&importer, &description) != kU_GraphicsImport_NoErr)
        return 0;
    if (!U_PixelBuffer_SizeIsValid(description.width, description.height, description.depth))
        std::abort();
    if (int64_t(description.width) * description.height > (int64_t(1) << 20))
        return 0;
    for (const int depth : {16, 8}) {
        if (!U_PixelBuffer_SizeIsValid(description.width, description.height, depth))
            continue;
        U_PixelBuffer buffer(description.width, description.height, depth);
        if (U_GraphicsImport_SetGWorld(&importer, &buffer) != kU_GraphicsImport_NoErr)
            std::abort();
        U_GraphicsImport_Draw(&importer);
    }
    U_GraphicsImport_Close(&importer);
    return 0;
}
