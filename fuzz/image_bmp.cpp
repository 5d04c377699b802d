// Fuzz target: the BMP reader over any bytes.
#include "FuzzImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return FuzzImage_Run(kU_Image_Type_BMP, data, size);
}
