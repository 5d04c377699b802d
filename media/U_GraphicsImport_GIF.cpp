// The GIF reader of U_GraphicsImport.h, over giflib.
#include "U_GraphicsImport_Readers.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace {
// GIF through giflib: the logical screen gives the size; its background colour fills what
// the first image does not cover.
struct Priv_GIFSource {
    // The bytes giflib reads from, and how far it has read so far.
    const uint8_t* data;
    size_t size;
    size_t position;
};

// Read callback for DGifOpen. It copies up to inLength bytes from the current position and returns
// how many it copied, which is fewer near the end of the data and 0 at it.
int Priv_GIF_Read(GifFileType* inGif, GifByteType* outBytes, int inLength)
{
    auto* source = static_cast<Priv_GIFSource*>(inGif->UserData);
    if (inLength <= 0)
        return 0;
    // position never passes size, because it only grows by counts bounded by what is left.
    const size_t count = std::min(size_t(inLength), source->size - source->position);
    std::memcpy(outBytes, source->data + source->position, count);
    source->position += count;
    return static_cast<int>(count);
}

// An open giflib decoder, closed when it goes.
class Priv_GIFFile {
public:
    // fSource is a member, so the pointer given to giflib as user data stays valid while this
    // object lives. Copying is deleted so the decoder is not closed twice.
    Priv_GIFFile(const uint8_t* inData, size_t inSize) : fSource{inData, inSize, 0}
    {
        int error = 0;
        // On failure fGif stays null; Get passes that on and Priv_GIF_ReadHeader turns it into
        // Err_BadHeader.
        fGif = DGifOpen(&fSource, Priv_GIF_Read, &error);
    }
    ~Priv_GIFFile()
    {
        if (fGif != nullptr) {
            int error = 0;
            DGifCloseFile(fGif, &error);
        }
    }
    Priv_GIFFile(const Priv_GIFFile&) = delete;
    Priv_GIFFile& operator=(const Priv_GIFFile&) = delete;
    GifFileType* Get() const { return fGif; }

private:
    Priv_GIFSource fSource;
    GifFileType* fGif = nullptr;
};

// The picture takes the logical screen's size, checked against an 8-bit surface.
int16_t Priv_GIF_ReadHeader(GifFileType* inGif, int32_t& outWidth, int32_t& outHeight)
{
    if (inGif == nullptr)
        return kU_GraphicsImport_Err_BadHeader;
    outWidth = inGif->SWidth;
    outHeight = inGif->SHeight;
    return U_GraphicsImport_CheckSize(outWidth, outHeight, 8);
}
}  // namespace

int16_t U_GraphicsImport_GIF_Describe(const uint8_t* inData, size_t inSize, U_GraphicsImport_Description& outDescription)
{
    int32_t width = 0, height = 0;
    Priv_GIFFile file(inData, inSize);
    const int16_t error = Priv_GIF_ReadHeader(file.Get(), width, height);
    if (error == kU_GraphicsImport_NoErr)
        outDescription = {width, height, 8, 8};
    return error;
}

int16_t U_GraphicsImport_GIF_Decode(const uint8_t* inData, size_t inSize, U_GraphicsImport_Picture& outPicture)
{
    Priv_GIFFile file(inData, inSize);
    GifFileType* gif = file.Get();
    const int16_t error = Priv_GIF_ReadHeader(gif, outPicture.width, outPicture.height);
    if (error != kU_GraphicsImport_NoErr)
        return error;
    outPicture.indexed = true;

    // Skip extensions up to the first image.
    for (;;) {
        GifRecordType record;
        // Every record before the first image must be an extension, read through to its last
        // sub-block. Any other record, such as the end of the file, fails.
        if (DGifGetRecordType(gif, &record) == GIF_ERROR)
            return kU_GraphicsImport_Err_BadData;
        if (record == IMAGE_DESC_RECORD_TYPE)
            break;
        if (record != EXTENSION_RECORD_TYPE)
            return kU_GraphicsImport_Err_BadData;
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
            return kU_GraphicsImport_Err_BadData;
        while (block != nullptr)
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                return kU_GraphicsImport_Err_BadData;
    }
    if (DGifGetImageDesc(gif) == GIF_ERROR)
        return kU_GraphicsImport_Err_BadData;
    const GifImageDesc& image = gif->Image;
    // A local colour map takes precedence over the global one; with neither, the picture fails.
    const ColorMapObject* map = image.ColorMap != nullptr ? image.ColorMap : gif->SColorMap;
    if (map == nullptr || image.Width < 1 || image.Height < 1 ||
        int64_t(image.Width) * image.Height > kU_PixelBuffer_MaxPixels)
        return kU_GraphicsImport_Err_BadData;
    // Entries past 256 are ignored, and entries the map lacks stay black.
    const int colors = std::clamp(map->ColorCount, 0, 256);
    for (int i = 0; i < colors; ++i)
        outPicture.palette[size_t(i)] = {map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue};

    U_GraphicsImport_AllocatePixels(outPicture);
    // The background index applies only when there is a global map; otherwise index 0 fills the
    // screen.
    const uint8_t background = gif->SColorMap != nullptr ? static_cast<uint8_t>(gif->SBackGroundColor) : 0;
    std::fill(outPicture.indices.begin(), outPicture.indices.end(), background);

    // Rows in file order; an interlaced image sends every 8th row from 0, every 8th from 4,
    // every 4th from 2, then every 2nd from 1.
    static const int kPassStart[4] = {0, 4, 2, 1};
    static const int kPassStep[4] = {8, 8, 4, 2};
    const int passes = image.Interlace ? 4 : 1;
    std::vector<GifPixelType> line(size_t(image.Width));
    for (int pass = 0; pass < passes; ++pass) {
        const int start = image.Interlace ? kPassStart[pass] : 0;
        const int step = image.Interlace ? kPassStep[pass] : 1;
        // With a height of 10, interlaced rows arrive as 0, 8; then 4; then 2, 6; then 1, 3, 5, 7,
        // 9.
        for (int y = start; y < image.Height; y += step) {
            if (DGifGetLine(gif, line.data(), image.Width) == GIF_ERROR)
                return kU_GraphicsImport_Err_BadData;
            // Each row is still read from the data so the decoder stays in step, even when it lies
            // outside the screen and is dropped.
            const int64_t row = int64_t(image.Top) + y;
            if (row < 0 || row >= outPicture.height)
                continue;
            for (int x = 0; x < image.Width; ++x) {
                const int64_t column = int64_t(image.Left) + x;
                // Columns past the screen's right edge are dropped.
                if (column < outPicture.width)
                    outPicture.indices[size_t(row) * size_t(outPicture.width) + size_t(column)] = line[size_t(x)];
            }
        }
    }
    return kU_GraphicsImport_NoErr;
}
