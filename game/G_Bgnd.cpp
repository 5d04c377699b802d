// The terrain scroller and the media mask.
#include "G_Bgnd.h"

#include "G_EntityGroup.h"
#include "G_Level.h"
#include "G_Res.h"
#include "U_App.h"
#include "U_Display.h"
#include "U_Error.h"
#include "U_Image.h"
#include "U_Manager.h"
#include "U_Pak.h"
#include "U_Prefs.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

namespace {
bool sPriv_Initialised = false;
// The level's background rectangle, set at level start; its bottom is the image height, which caps
// the row counter and marks the level's end.
U_Rect sPriv_ImageRect = {};
// The part of the background buffer shown on screen; scrolling lowers its top and bottom together,
// so the view climbs the image.
U_Rect sPriv_View = {};
// Rows scrolled so far, starting one past the view height and held between zero and the image
// height.
int32_t sPriv_RowCounter = 0;
// Rows the view climbs per frame; the shown code sets it only to 0 or 1, and 0 means paused or
// finished.
int32_t sPriv_Speed = 0;
bool sPriv_LevelEndReached = false;
int32_t sPriv_SideScroll = 0;
std::unique_ptr<U_PixelBuffer> sPriv_MediaMaskPtr;
// Terrain pixels per mask pixel along each axis; zero when there is no mask.
int32_t sPriv_MediaMaskElementSize = 0;
// How far the view top moved in the last scroll; zero when paused or when the view is held at the
// image top.
int32_t sPriv_VerticalScrollingThisFrame = 0;
bool sPriv_LevelSpawningDisabled = false;
G_Bgnd_MapSpawnFunction sPriv_MapSpawnHook = nullptr;

int Priv_ViewWidth() { return G_Res_GetPermInt(kPerm_Float_PlayAreaWidth); }
int Priv_ViewHeight() { return G_Res_GetPermInt(kPerm_Float_PlayAreaHeight); }

U_PixelBuffer* Priv_BackgroundBuffer() { return gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Background); }

// Map spawns are skipped entirely while level spawning is disabled, whether or not a hook is set.
void Priv_SpawnAtRow(int inRow)
{
    if (sPriv_LevelSpawningDisabled)
        return;
    if (sPriv_MapSpawnHook != nullptr)
        sPriv_MapSpawnHook(inRow);
    else
        G_EG_CheckForMapSpawnsAtRow(inRow);
}

void Priv_FreeMediaMask()
{
    sPriv_MediaMaskPtr.reset();
    sPriv_MediaMaskElementSize = 0;
}

// Moves the view up by the speed, keeps it inside the buffer, and records the distance it actually
// moved.
void Priv_Scroll()
{
    if (sPriv_Speed == 0) {
        sPriv_VerticalScrollingThisFrame = 0;
        return;
    }
    const int32_t oldTop = sPriv_View.top;
    sPriv_View.top -= sPriv_Speed;
    sPriv_View.bottom -= sPriv_Speed;
    // For example, with a 4800-row image and a 416-row view the counter starts at 417 and gains
    // one each frame, reaching 4800 after 4383 frames, when the view top stands at 1.
    sPriv_RowCounter = std::clamp(sPriv_RowCounter + sPriv_Speed, 0, sPriv_ImageRect.bottom);
    const int h = Priv_ViewHeight();
    // Held at the image top: with the top already at 0, a step to -1 is undone, so the frame's
    // scrolling comes out as 0.
    if (sPriv_View.top <= 0) {
        sPriv_View.top = 0;
        sPriv_View.bottom = h;
    }
    U_Rect buffer;
    Priv_BackgroundBuffer()->GetBounds(&buffer);
    if (sPriv_View.bottom > buffer.bottom) {
        sPriv_View.bottom = buffer.bottom;
        sPriv_View.top = buffer.bottom - h;
    }
    // Measured after both clamps, so it gives the real movement, not the speed.
    sPriv_VerticalScrollingThisFrame = oldTop - sPriv_View.top;
}

// The mask of the level, or none (logged) when it is not an image tag or cannot be read.
void Priv_LoadMediaMask(const G_Level* inLevel, int inTerrainWidth, int inTerrainHeight)
{
    Priv_FreeMediaMask();
    G_GameObject_ID maskID = inLevel->mediaMask;
    // A mask ID absent from the index is logged and then handled as no mask, so the level has no
    // water.
    if (!U_Pak_Tag_IsInIndex(kU_Pak_TagType_Image16, maskID)) {
        U_App_Log("\nFILE ERROR:  Media Mask ID invalid for Level \"%s\"\n", inLevel->name);
        maskID = kG_GameObject_ID_None;
    }
    if (maskID == kG_GameObject_ID_None)
        return;
    U_App_Log("    Loading Media Mask:  %s", U_Pak_Tag_GetResourceName(kU_Pak_TagType_Image16, maskID));
    sPriv_MediaMaskPtr.reset(U_Image_GetPixelBuffer(maskID, 16, kU_Image_Type_TGA));
    if (sPriv_MediaMaskPtr == nullptr) {
        U_App_Log("\nFILE ERROR:  Media Mask for Level \"%s\" could not be loaded; the level has no water.\n",
                  inLevel->name);
        return;
    }
    int maskWidth = 0;
    int maskHeight = 0;
    sPriv_MediaMaskPtr->GetDimensions(&maskWidth, &maskHeight);
    // The mask must have the terrain's proportions, compared as exact double quotients; a 640 by
    // 4800 terrain accepts a 160 by 1200 mask.
    if (maskWidth < 1 || maskHeight < 1 ||
        static_cast<double>(inTerrainWidth) / inTerrainHeight != static_cast<double>(maskWidth) / maskHeight) {
        U_App_Log("\nFILE DATA ERROR:  Media Mask Image for Level \"%s\" has an incorrect ratio.", inLevel->name);
        U_Assert_DataFailure("FALSE", "G_Background", 282);
    }
    // Integer division: a 640-wide terrain over a 160-wide mask gives 4 terrain pixels per mask
    // pixel.
    sPriv_MediaMaskElementSize = inTerrainWidth / maskWidth;
    if (sPriv_MediaMaskElementSize < 1)
        U_Assert_DataFailure("sPriv_MediaMaskElementSize >= 1", "G_Background", 290);
}
}  // namespace

void G_Bgnd_Init()
{
    U_Manager_Register("Background", true);
    sPriv_Initialised = true;
    Priv_FreeMediaMask();
    sPriv_VerticalScrollingThisFrame = 0;
}

// Deregistration happens even when Init was never called; only the mask release depends on the
// flag.
void G_Bgnd_ShutDown()
{
    U_Manager_Deregister("Background", true);
    if (!sPriv_Initialised)
        return;
    sPriv_Initialised = false;
    Priv_FreeMediaMask();
}

void G_Bgnd_ResetAtEndOfGame()
{
    if (sPriv_Initialised)
        Priv_FreeMediaMask();
}

void G_Bgnd_Load(G_Level* inLevel)
{
    U_App_Log("    Loading Background Image:  %s",
              U_Pak_Tag_GetResourceName(kU_Pak_TagType_Image16, inLevel->backgroundImage));
    int width = 0;
    int height = 0;
    U_PixelBuffer* buffer = Priv_BackgroundBuffer();
    const int depth = G_Res_GetPermInt(kPerm_Float_BufferDepth);
    // At the depth of the picture it is read straight into the background buffer, without a
    // copy; at another it is read on its own and copied over.
    std::unique_ptr<U_Image> image;
    if (depth == 16) {
        if (!U_Image_LoadInBuffer(inLevel->backgroundImage, buffer, kU_Image_Type_TGA))
            U_Assert_FileFailure("U_Image_LoadInBuffer(id, this, imageType)", "U_Image", 57);
        buffer->GetDimensions(&width, &height);
    } else {
        image = std::make_unique<U_Image>(inLevel->backgroundImage, kU_Image_Type_TGA);
        image->GetDimensions(&width, &height);
    }
    {
        // The image must match the level's recorded background size, because that record later
        // bounds the scroll and the row counter.
        if (width != inLevel->background.right || height != inLevel->background.bottom) {
            U_App_Log("\nERROR: Background image dimensions do not match Level data.");
            U_Assert_DataFailure("FALSE", "G_Background", 231);
        }
        // The view must fit: the whole play-area height, and its width with the side scroll
        // either way.
        if (height < Priv_ViewHeight() || width < Priv_ViewWidth() + kG_Bgnd_ViewLeft + kG_Bgnd_SideScrollMax) {
            U_App_Log("\nERROR: Background image for Level \"%s\" is smaller than the view (%i x %i).",
                      inLevel->name, width, height);
            U_Assert_DataFailure("terrain covers the view", "G_Background", 240);
        }
        // Only at a depth other than 16, and only after the size checks, is the buffer resized to
        // the image at the buffer's depth and filled by the copy.
        if (image != nullptr) {
            buffer->Resize(width, height, depth);
            image->CopyTo(buffer, nullptr, nullptr, false);
        }
    }
    Priv_LoadMediaMask(inLevel, width, height);
}

// Restarts scrolling at speed 1 with no side scroll, loads the images, then sets the view on the
// bottom rows of the image.
void G_Bgnd_ResetAtLevelStart(G_Level* inLevel)
{
    sPriv_Speed = 1;
    sPriv_LevelEndReached = false;
    sPriv_VerticalScrollingThisFrame = 0;
    sPriv_SideScroll = 0;
    G_Bgnd_Load(inLevel);
    sPriv_ImageRect = inLevel->background;
    const int w = Priv_ViewWidth();
    const int h = Priv_ViewHeight();
    sPriv_View.left = std::max(kG_Bgnd_ViewLeft, 0);
    sPriv_View.top = sPriv_ImageRect.bottom - h;
    sPriv_View.right = w + sPriv_View.left;
    sPriv_View.bottom = h + sPriv_View.top;
    sPriv_RowCounter = h + 1;
}

// Spawns each row from the view bottom up to kG_Bgnd_SpawnRowsAhead rows above the view top,
// bottom first; Process then adds one row per scrolled frame.
void G_Bgnd_DoInitialMapSpawns()
{
    for (int row = sPriv_View.bottom; row >= sPriv_View.top - kG_Bgnd_SpawnRowsAhead; --row)
        Priv_SpawnAtRow(row);
}

G_Bgnd_LevelStatus G_Bgnd_Process()
{
    Priv_Scroll();
    // While paused nothing is spawned and the status repeats the end flag, so a level that has
    // ended keeps reporting its end.
    if (sPriv_Speed == 0)
        return sPriv_LevelEndReached ? kG_Bgnd_LevelStatus_LevelEndReached : kG_Bgnd_LevelStatus_Scrolling;
    // Ending the level also stops scrolling, and Resume will not restart it once the end flag is
    // set.
    if (sPriv_RowCounter >= sPriv_ImageRect.bottom) {
        sPriv_RowCounter = sPriv_ImageRect.bottom;
        sPriv_LevelEndReached = true;
        sPriv_Speed = 0;
        return kG_Bgnd_LevelStatus_LevelEndReached;
    }
    // While the view climbs one row a frame, this reaches one row beyond those spawned before.
    Priv_SpawnAtRow(sPriv_View.top - kG_Bgnd_SpawnRowsAhead);
    return kG_Bgnd_LevelStatus_Scrolling;
}

void G_Bgnd_CopyToFrontBuffer()
{
    const int w = Priv_ViewWidth();
    const int h = Priv_ViewHeight();
    U_Rect source = sPriv_View;
    // The horizontal position comes from the side scroll, not the stored view, and never goes
    // below column 0; the vertical comes from the view.
    source.left = std::max(kG_Bgnd_ViewLeft + sPriv_SideScroll, 0);
    source.right = source.left + w;
    const U_Rect destination = {0, 0, h, w};
    Priv_BackgroundBuffer()->CopyTo(gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front), &source, &destination,
                                    U_Prefs_GetBoolean(kU_Prefs_Bool_Interlaced));
}

void G_Bgnd_StopVerticalScrolling() { sPriv_Speed = 0; }

// Has no effect after the level end, so scrolling cannot go past it.
void G_Bgnd_ResumeVerticalScrolling()
{
    if (!sPriv_LevelEndReached)
        sPriv_Speed = 1;
}

bool G_Bgnd_IsVerticalScrollingPaused() { return sPriv_Speed == 0; }
int G_Bgnd_GetUpdateRectTop() { return sPriv_View.top; }
int G_Bgnd_GetVerticalScrollingThisFrame() { return sPriv_VerticalScrollingThisFrame; }
int G_Bgnd_GetSideScrolling() { return sPriv_SideScroll; }

void G_Bgnd_AdjustSideScroll(G_Bgnd_SideScrollingDirection inDirection)
{
    // Direction 0 moves one column left, any other value one column right, kept within the
    // side-scroll limits.
    sPriv_SideScroll =
        std::clamp(sPriv_SideScroll + (inDirection == 0 ? -1 : 1), kG_Bgnd_SideScrollMin, kG_Bgnd_SideScrollMax);
}

G_Bgnd_MediaMaskSurface G_Bgnd_MediaMask_GetSurfaceAtLoc(const U_Utils_IntVector* inTerrainPoint)
{
    if (sPriv_MediaMaskPtr == nullptr || sPriv_MediaMaskElementSize < 1)
        return kG_Bgnd_MediaMaskSurface_None;
    // Tested before dividing because integer division truncates toward zero: an x of -3 with
    // element size 4 would otherwise map to column 0.
    if (inTerrainPoint->x < 0 || inTerrainPoint->y < 0)
        return kG_Bgnd_MediaMaskSurface_None;
    const int x = inTerrainPoint->x / sPriv_MediaMaskElementSize;
    const int y = inTerrainPoint->y / sPriv_MediaMaskElementSize;
    int width = 0;
    int height = 0;
    sPriv_MediaMaskPtr->GetDimensions(&width, &height);
    if (x >= width || y >= height)
        return kG_Bgnd_MediaMaskSurface_None;
    uint8_t* base = nullptr;
    int32_t rowBytes = 0;
    sPriv_MediaMaskPtr->GetPixelInfo(&base, &rowBytes);
    if (base == nullptr)
        return kG_Bgnd_MediaMaskSurface_None;
    uint16_t pixel;
    // Two bytes per mask pixel, read with memcpy so no alignment is assumed. With element size 4,
    // the point (13, 30) reads mask pixel (3, 7) at byte offset 7 * rowBytes + 6.
    std::memcpy(&pixel, base + static_cast<ptrdiff_t>(y) * rowBytes + 2 * x, sizeof pixel);
    return pixel == kG_Bgnd_MediumPixel ? kG_Bgnd_MediaMaskSurface_Medium : kG_Bgnd_MediaMaskSurface_None;
}

int G_Bgnd_GetRowCounter() { return sPriv_RowCounter; }
int G_Bgnd_GetScrollSpeed() { return sPriv_Speed; }
bool G_Bgnd_IsLevelEndReached() { return sPriv_LevelEndReached; }
int G_Bgnd_GetMediaMaskElementSize() { return sPriv_MediaMaskElementSize; }

// A hook replaces the entity-group spawn check for each row; passing nullptr restores that check.
void G_Bgnd_SetMapSpawnHook(G_Bgnd_MapSpawnFunction inHook) { sPriv_MapSpawnHook = inHook; }

// Sets the values directly, with none of the clamping that scrolling applies.
void G_Bgnd_Test_SetScrolling(int inSideScroll, int inUpdateRectTop, int inVerticalThisFrame)
{
    sPriv_SideScroll = inSideScroll;
    sPriv_View.top = inUpdateRectTop;
    sPriv_VerticalScrollingThisFrame = inVerticalThisFrame;
}
