// Image tags into pixel buffers: fetch the tag, read the picture, draw it into the buffer,
// then apply the byte-order fix and the gamma correction.
#include "U_Image.h"

#include "Kit_System.h"
#include "Kit_Video.h"
#include "U_App.h"
#include "U_Error.h"
#include "U_GraphicsImport.h"
#include "U_Pak.h"

#include <memory>

namespace {
// The pictures are read by the program's own readers, so a missing reader means a kind of
// picture the program does not read at all.
const char* const kPriv_ImporterMissingTitle = "Image problem";
const char* const kPriv_ImporterMissingText = "Corvane has no reader for this kind of picture.";

U_Pak_TagType Priv_TagType(U_Image_Type inType)
{
    return inType == kU_Image_Type_BMP || inType == kU_Image_Type_GIF ? kU_Pak_TagType_Image8
                                                                        : kU_Pak_TagType_Image16;
}

// A TGA picture is meant to be 16 bits deep; any other depth is imported all the same.
void Priv_WarnOfDepth(U_Image_Type inType, G_GameObject_ID inID, const U_GraphicsImport_Description& inDescription)
{
    if (inType != kU_Image_Type_TGA || inDescription.fileDepth == 16)
        return;
    const char* fileName = U_Pak_Tag_GetFileName(Priv_TagType(inType), inID);
    U_App_Log("\nFILE WARNING: unsupported pixel depth (%i) in file \"%s\"\n",
              static_cast<int>(inDescription.fileDepth), fileName != nullptr ? fileName : "");
}

void Priv_ShowImporterMissing()
{
    Kit_Video_ReleaseVideo();
    Kit_MessageBox(kPriv_ImporterMissingTitle, kPriv_ImporterMissingText);
}

// The bytes of the picture being imported, kept from load to load: a level's terrain is
// several megabytes, and reading it into the same memory each time spares the system from
// handing out (and clearing) fresh pages for every load.
thread_local U_Pak_TagBuffer sPriv_TagBytes;

// The tag's bytes and an importer over them; the importer is closed when it goes.
class Priv_ImportSession {
public:
    Priv_ImportSession() : fImporter{0, nullptr, 0, nullptr} {}
    ~Priv_ImportSession()
    {
        if (fImporterOpen) {
            const int16_t error = U_GraphicsImport_Close(&fImporter);
            if (error != kU_GraphicsImport_NoErr)
                U_App_Log("\nERROR %i: couldn't close a Graphics Component for an image.", static_cast<int>(error));
        }
    }
    Priv_ImportSession(const Priv_ImportSession&) = delete;
    Priv_ImportSession& operator=(const Priv_ImportSession&) = delete;

    bool Fetch(U_Image_Type inType, G_GameObject_ID inID)
    {
        return U_Pak_ReadTagData(Priv_TagType(inType), inID, sPriv_TagBytes);
    }
    int16_t Open(U_Image_Type inType)
    {
        const int16_t error = U_GraphicsImport_Open(inType, &fImporter);
        fImporterOpen = error == kU_GraphicsImport_NoErr;
        return error;
    }
    int16_t SetData()
    {
        return U_GraphicsImport_SetData(&fImporter, sPriv_TagBytes.Data(),
                                        static_cast<size_t>(sPriv_TagBytes.Size()));
    }
    U_GraphicsImporter* Importer() { return &fImporter; }
    // Draws the picture into the buffers with the byte-order fix and gamma correction done in
    // the same pass (EndianSwap's work): 8-bit buffers then have their colours corrected.
    int16_t DrawImported(U_PixelBuffer* const* inBuffers, int inNumBuffers)
    {
        uint8_t channel[32];
        U_PixelBuffer_GetGammaChannels(channel);
        const int16_t error = U_GraphicsImport_DrawImported(&fImporter, inBuffers, inNumBuffers, channel);
        if (error == kU_GraphicsImport_NoErr)
            for (int i = 0; i < inNumBuffers; ++i)
                if (inBuffers[i]->GetDepth() == 8)
                    inBuffers[i]->EndianSwap();
        return error;
    }

private:
    U_GraphicsImporter fImporter;
    bool fImporterOpen = false;
};
}  // namespace

bool U_Image_LoadInBuffer(G_GameObject_ID inID, U_PixelBuffer* inOutBuffer, U_Image_Type inType)
{
    U_App_Log("U_Image_LoadInBuffer %d %d\n", static_cast<int>(inID), static_cast<int>(inType));
    char idText[5];
    G_GameObject_GetStringID(inID, idText);
    if (inOutBuffer == nullptr)
        return false;

    Priv_ImportSession session;
    if (!session.Fetch(inType, inID)) {
        U_App_Log("\nFILE ERROR: couldn't get image data for tag '%s'.", idText);
        return false;
    }
    int16_t error = session.Open(inType);
    if (error != kU_GraphicsImport_NoErr) {
        U_App_Log("\nERROR %i: couldn't open a default Component for Image tag '%s'.", static_cast<int>(error), idText);
        Priv_ShowImporterMissing();
        return false;
    }
    error = session.SetData();
    if (error != kU_GraphicsImport_NoErr) {
        U_App_Log("\nERROR %i: couldn't set data for Graphics Importer for tag '%s'.", static_cast<int>(error),
                  idText);
        Priv_ShowImporterMissing();
        return false;
    }
    U_GraphicsImport_Description description;
    error = U_GraphicsImport_GetImageDescription(session.Importer(), &description);
    if (error != kU_GraphicsImport_NoErr) {
        U_App_Log("\nERROR %i: couldn't get info on Image tag '%s'.", static_cast<int>(error), idText);
        return false;
    }
    Priv_WarnOfDepth(inType, inID, description);
    // The picture overwrites every pixel; only a failed draw leaves the buffer white.
    inOutBuffer->CreateForOverwrite(description.width, description.height, description.depth);
    error = U_GraphicsImport_SetGWorld(session.Importer(), inOutBuffer);
    if (error != kU_GraphicsImport_NoErr) {
        U_App_Log("\nERROR %i: couldn't set to Graphics Importer GWorld", static_cast<int>(error));
        inOutBuffer->Erase();
        return false;
    }
    error = session.DrawImported(&inOutBuffer, 1);
    if (error != kU_GraphicsImport_NoErr) {
        U_App_Log("\nERROR %i: couldn't draw an Image. Possibly wrong format.", static_cast<int>(error));
        inOutBuffer->Erase();
        return false;
    }
    return true;
}

namespace {
// New buffers holding the image tag at each depth asked (8 or 16), the picture read and
// decoded once; false (logged, nothing left allocated) when any cannot be had.
bool Priv_GetPixelBuffers(G_GameObject_ID inID, const int* inDepths, int inNumBuffers, U_Image_Type inType,
                          std::unique_ptr<U_PixelBuffer>* outBuffers)
{
    char idText[5];
    G_GameObject_GetStringID(inID, idText);

    Priv_ImportSession session;
    if (!session.Fetch(inType, inID)) {
        U_App_Log("\nFILE ERROR: couldn't get image data from Image tag '%s'.", idText);
        return false;
    }
    int16_t error = session.Open(inType);
    if (error != kU_GraphicsImport_NoErr) {
        U_App_Log("\nERROR %i: couldn't open a default Component for Image tag '%s'.", static_cast<int>(error), idText);
        return false;
    }
    error = session.SetData();
    if (error != kU_GraphicsImport_NoErr) {
        U_App_Log("\nERROR %i: couldn't set data for Graphics Importer for tag '%s'.", static_cast<int>(error),
                  idText);
        return false;
    }
    U_GraphicsImport_Description description;
    error = U_GraphicsImport_GetImageDescription(session.Importer(), &description);
    if (error != kU_GraphicsImport_NoErr) {
        U_App_Log("\nERROR %i: couldn't get info on Image tag '%s'.", static_cast<int>(error), idText);
        return false;
    }
    Priv_WarnOfDepth(inType, inID, description);
    U_PixelBuffer* buffers[2] = {nullptr, nullptr};
    for (int i = 0; i < inNumBuffers; ++i) {
        if (!U_PixelBuffer_SizeIsValid(description.width, description.height, inDepths[i])) {
            U_App_Log("\nMEMORY ERROR: couldn't allocate enough memory for a Pixel Buffer.");
            return false;
        }
        // The picture overwrites every pixel: the new buffer is not erased first.
        outBuffers[i].reset(new U_PixelBuffer());
        outBuffers[i]->CreateForOverwrite(description.width, description.height, inDepths[i]);
        buffers[i] = outBuffers[i].get();
        error = U_GraphicsImport_SetGWorld(session.Importer(), buffers[i]);
        if (error != kU_GraphicsImport_NoErr) {
            U_App_Log("\nERROR %i: couldn't set to Graphics Importer GWorld for tag '%s'", static_cast<int>(error),
                      idText);
            return false;
        }
    }
    error = session.DrawImported(buffers, inNumBuffers);
    if (error != kU_GraphicsImport_NoErr) {
        // A picture that cannot be read is a failure, never a white buffer passed off as it.
        U_App_Log("\nERROR %i: couldn't draw an Image. Possibly wrong format for tag '%s'.", static_cast<int>(error),
                  idText);
        return false;
    }
    return true;
}
}  // namespace

U_PixelBuffer* U_Image_GetPixelBuffer(G_GameObject_ID inID, int inDepth, U_Image_Type inType)
{
    std::unique_ptr<U_PixelBuffer> buffer;
    if (!Priv_GetPixelBuffers(inID, &inDepth, 1, inType, &buffer))
        return nullptr;
    return buffer.release();
}

bool U_Image_GetPixelBuffers8And16(G_GameObject_ID inID, U_Image_Type inType, U_PixelBuffer** outBuffer8,
                                   U_PixelBuffer** outBuffer16)
{
    *outBuffer8 = nullptr;
    *outBuffer16 = nullptr;
    const int depths[2] = {8, 16};
    std::unique_ptr<U_PixelBuffer> buffers[2];
    if (!Priv_GetPixelBuffers(inID, depths, 2, inType, buffers))
        return false;
    *outBuffer8 = buffers[0].release();
    *outBuffer16 = buffers[1].release();
    return true;
}

U_Image::U_Image() : U_PixelBuffer() {}

U_Image::U_Image(G_GameObject_ID inID, U_Image_Type inType) : U_PixelBuffer() { Load(inID, inType); }

void U_Image::Load(G_GameObject_ID inID, U_Image_Type inType)
{
    if (!U_Image_LoadInBuffer(inID, this, inType))
        U_Assert_FileFailure("U_Image_LoadInBuffer(id, this, imageType)", "U_Image", 57);
}
