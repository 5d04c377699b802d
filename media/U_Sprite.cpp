// The sprite engine: loading sprite groups from their plates, frame look-ups, the render
// layers and the dispatch of each draw request to the right blitter.
#include "U_Sprite.h"

#include "G_Res.h"
#include "G_Res_Sprite.h"
#include "U_App.h"
#include "U_Error.h"
#include "U_Hooks.h"
#include "U_Image.h"
#include "U_Manager.h"
#include "U_Mem.h"
#include "U_Pak.h"
#include "U_PixelScale16.h"
#include "U_SpriteBlit.h"
#include "U_SpritePlate.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>

// Loads sprite groups by scanning an 8-bit alpha plate for frame rectangles and encoding each
// frame from the 16-bit colour and alpha plates. The groups are kept in a linked list, with an
// identifier index that is rebuilt lazily. Every draw request passes through U_Sprite_Draw. With
// drawNow clear, the request is copied into the list of its renderLayer, and
// U_Sprite_RenderLists_Draw later replays those layers through the same path. With drawNow set,
// Priv_DrawNow clips the request and hands it to the colour-strip, scaled or plain blitter.
// U_Sprite_Init creates the group list and render-list blocks that queuing needs, and
// U_Sprite_ShutDown frees them.
const U_Sprite_Settings kU_Sprite_DefaultSettings = {
    nullptr,                  // frameData
    0,                        // x
    0,                        // y
    kG_GameObject_ID_None,    // spriteID
    0,                        // frame
    0,                        // flags
    1.0f,                     // scale
    kU_Pixel16_Visible,       // blendAmount
    kU_Sprite_PlayfieldRect,  // clipRect
    7,                        // renderLayer
    false,                    // drawNow
    0,                        // callerByte
    0x7FFF,                   // coloriseColor
    {0, 0, 0, 0},             // stripRect
    0,                        // stripColor
};

namespace {
// One render layer's queued requests. The capacity is not stored: it is read from the size of the
// records block, and count is how many records are in use.
struct Priv_RenderList {
    U_Sprite_Settings* records;  // a memory block of whole records
    int32_t count;
};

// Set by U_Sprite_Init and cleared by U_Sprite_ShutDown, which skips all its freeing while this is
// false.
bool sPriv_Initialised = false;
// Priv_DrawNow picks one of these two buffers per request, by the alternate-buffer flag;
// U_Sprite_SetBufferInfo replaces both.
U_Display_BufferID sPriv_MainBuffer = kU_Display_Buffer_Front;
U_Display_BufferID sPriv_AlternateBuffer = kU_Display_Buffer_Background;
// Null before U_Sprite_Init and after U_Sprite_ShutDown; U_Sprite_LoadFromPlates creates it if it
// is missing.
U_LinkedList* sPriv_GroupListPtr = nullptr;
// As a namespace-scope object it starts zeroed, so every records pointer is null until
// U_Sprite_Init allocates it.
Priv_RenderList sPriv_RenderLists[kU_Sprite_NumRenderLayers];
// Read only on the scaled path, where false hands the scaler no alpha map.
bool sPriv_UseAlpha = true;
// Toggled by the FX command; only U_Sprite_RenderLists_Add reads it.
bool sPriv_EffectsOn = true;

// Four identifier characters plus a terminator, for log and message text. A temporary of this type
// lives to the end of the full expression, so passing its text to a call on the same line is
// valid.
struct Priv_IDText {
    char text[5];
    explicit Priv_IDText(G_GameObject_ID inID) { G_GameObject_GetStringID(inID, text); }
};

// The groups by identifier, for the look-ups of every draw and animation step: the first
// group in the list for each identifier, made again from the list after the list changed.
std::unordered_map<G_GameObject_ID, U_Sprite_Group*> sPriv_GroupIndex;
// Starts true so that the first look-up builds the index.
bool sPriv_GroupIndexStale = true;

// Every add to or delete from the group list must call this; otherwise look-ups could miss a new
// group or return a disposed one.
void Priv_GroupListChanged() { sPriv_GroupIndexStale = true; }

// Answers null when no list exists. Otherwise it rebuilds the whole index only when it is stale,
// walking the list from the front. Because emplace keeps an existing key, the earliest group with
// a given identifier wins. For example, groups with the same identifier at list positions 0 and 3
// leave position 0 in the index.
U_Sprite_Group* Priv_FindGroup(G_GameObject_ID inID)
{
    if (sPriv_GroupListPtr == nullptr)
        return nullptr;
    if (sPriv_GroupIndexStale) {
        sPriv_GroupIndex.clear();
        U_LinkRef ref;
        const int32_t count = sPriv_GroupListPtr->GetNumLinks();
        for (int32_t i = 0; i < count; ++i) {
            U_Sprite_Group* group = static_cast<U_Sprite_Group*>(sPriv_GroupListPtr->GetNextLinkObject(ref));
            // Null link objects are skipped, so they never enter the index.
            if (group != nullptr)
                sPriv_GroupIndex.emplace(group->id, group);
        }
        sPriv_GroupIndexStale = false;
    }
    // A miss answers null without touching the list again.
    const auto found = sPriv_GroupIndex.find(inID);
    return found != sPriv_GroupIndex.end() ? found->second : nullptr;
}

// The alpha plate's identifier: the group's four characters upper-cased.
G_GameObject_ID Priv_AlphaPlateID(G_GameObject_ID inID)
{
    uint8_t bytes[4];
    std::memcpy(bytes, &inID, sizeof(bytes));
    // Each byte is raised on its own, so the result does not depend on how the four characters are
    // ordered inside the identifier; bytes that are not lower-case letters pass through unchanged.
    for (uint8_t& byte : bytes)
        byte = static_cast<uint8_t>(std::toupper(byte));
    G_GameObject_ID alphaID;
    std::memcpy(&alphaID, bytes, sizeof(alphaID));
    return alphaID;
}

// Frees every frame block and the frame table through U_Mem, then the group with delete. It does
// not unlink the group, so the caller must delete its link and mark the index stale.
void Priv_DisposeGroup(U_Sprite_Group* inGroup)
{
    // A group without a frame table skips the per-frame loop.
    if (inGroup->frames != nullptr) {
        for (int32_t i = 0; i < inGroup->numFrames; ++i)
            U_Mem_Ptr_Dispose(inGroup->frames[i]);
        U_Mem_Ptr_Dispose(inGroup->frames);
    }
    delete inGroup;
}

// A plate's base address and row bytes, checked as the loader needs them.
struct Priv_PlateInfo {
    uint8_t* base;
    int32_t rowBytes;
    int width;
    int height;
    int depth;
};
// The fields start at zero, and the loader's checks treat a null base or a size below 1 as a bad
// plate.
Priv_PlateInfo Priv_GetPlateInfo(U_PixelBuffer* inBuffer)
{
    Priv_PlateInfo info{nullptr, 0, 0, 0, 0};
    inBuffer->GetInfo(&info.width, &info.height, &info.depth, &info.base, &info.rowBytes);
    return info;
}

// Copies the rectangle of a 16-bit plate onto the top-left of a 16-bit work buffer of the
// rectangle's size; what lies outside the plate is left as the buffer was (white).
void Priv_CopyPlateRect(U_PixelBuffer* inPlate, const U_Rect& inRect, U_PixelBuffer* inWorkBuffer)
{
    // The copy covers the overlap of the rectangle, the plate and the work buffer placed at the
    // rectangle's corner. For example, with rect left 90 and right 110, plate width 100 and work
    // width 20, columns 90 to 99 land at 0 to 9, and 10 to 19 keep their erased value.
    const U_SpriteBlit_Target plate = U_SpriteBlit_GetTarget(inPlate);
    const U_SpriteBlit_Target work = U_SpriteBlit_GetTarget(inWorkBuffer);
    if (plate.base == nullptr || work.base == nullptr)
        return;
    // Clamping negative edges to 0 keeps the destination offset, column minus inRect.left, from
    // going below zero on the plate side.
    const int32_t left = std::max(inRect.left, 0);
    const int32_t right = std::min({inRect.right, plate.width, inRect.left + work.width});
    const int32_t top = std::max(inRect.top, 0);
    const int32_t bottom = std::min({inRect.bottom, plate.height, inRect.top + work.height});
    for (int32_t row = top; row < bottom; ++row) {
        // Rows are found through byte pointers and rowBytes, because a row's stride may be wider
        // than its width times two.
        const uint16_t* source = reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(plate.base) +
                                                                   static_cast<ptrdiff_t>(row) * plate.rowBytes);
        uint16_t* destination = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(work.base) +
                                                            static_cast<ptrdiff_t>(row - inRect.top) * work.rowBytes);
        for (int32_t column = left; column < right; ++column)
            destination[column - inRect.left] = source[column];
    }
}

// The format takes one %s for the identifier and then four %i: colour width, colour height, alpha
// width, alpha height. snprintf cuts anything longer than 511 characters.
void Priv_ReportPlateSizes(const char* inFormat, G_GameObject_ID inAlphaID, const Priv_PlateInfo& inColour,
                           const Priv_PlateInfo& inAlpha)
{
    char text[512];
    std::snprintf(text, sizeof(text), inFormat, Priv_IDText(inAlphaID).text, inColour.width, inColour.height,
                  inAlpha.width, inAlpha.height);
    U_Error(text, true);
}

// ---------------------------------------------------------------------------------------
// Drawing one request

// How an unscaled frame at (X, Y) of w x h meets the clip rectangle.
enum Priv_ClipResult { kPriv_Clip_Drop, kPriv_Clip_Inside, kPriv_Clip_Partly };
// Works in 64 bits so that an edge plus a size cannot overflow. It answers Drop when the frame
// lies wholly beyond one side, Partly when an edge lies outside on either axis, and Inside
// otherwise. With clip 0..640, x 630 and width 20, 650 >= 640 while 630 < 640, so the answer is
// Partly. With x -30 and width 20, the right edge -10 is below 0, so the answer is Drop.
Priv_ClipResult Priv_ClipTest(int64_t x, int64_t y, int64_t inWidth, int64_t inHeight, const U_Rect& inClip)
{
    bool partly = false;
    if (x < inClip.left || x + inWidth >= inClip.right) {
        if (x + inWidth < inClip.left || x >= inClip.right)
            return kPriv_Clip_Drop;
        partly = true;
    }
    if (y < inClip.top || y + inHeight >= inClip.bottom) {
        if (y + inHeight < inClip.top || y >= inClip.bottom)
            return kPriv_Clip_Drop;
        partly = true;
    }
    return partly ? kPriv_Clip_Partly : kPriv_Clip_Inside;
}

// The first flag found wins, in the order translucent, shadow, colorised; translucent plus shadow
// gives translucent.
U_SpriteBlit_Effect Priv_EffectOf(int32_t inFlags)
{
    if (inFlags & kU_Sprite_Flag_Translucent)
        return kU_SpriteBlit_Effect_Translucent;
    if (inFlags & kU_Sprite_Flag_Shadow)
        return kU_SpriteBlit_Effect_Shadow;
    if (inFlags & kU_Sprite_Flag_Colorised)
        return kU_SpriteBlit_Effect_Colorised;
    return kU_SpriteBlit_Effect_Normal;
}

bool Priv_SameRect(const U_Rect& a, const U_Rect& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// A scaled frame centred at (x, y), kept to the limit rectangle (and the target).
void Priv_DrawScaled(const U_SpriteBlit_FrameView& inFrame, const U_SpriteBlit_Target& inTarget, int32_t x,
                     int32_t y, float inScale, U_SpriteBlit_Effect inEffect, uint32_t inBlend, uint16_t inColour,
                     const U_Rect& inLimit)
{
    // Returns early when the scaler finds no destination rectangle for this centre and scale. The
    // source's row bytes of width times two treat the frame pixels as tightly packed 16-bit rows.
    U_Rect destination;
    if (!U_PixelScale16_GetDestRect(x, y, inFrame.width, inFrame.height, inScale, destination))
        return;
    const U_PixelScale16_Source source{inFrame.pixels, sPriv_UseAlpha ? inFrame.alphaMap : nullptr,
                                       inFrame.width * 2,  inFrame.width,
                                       inFrame.height,     true,
                                       inFrame.keyColour};
    U_PixelScale16_Draw(source, inTarget, destination, inLimit, inEffect, inBlend, inColour);
}

// Requests for the playfield keep to the game view whatever the buffer.
void U_Sprite_Priv_DrawScaled(const U_SpriteBlit_FrameView& inFrame, const U_SpriteBlit_Target& inTarget,
                              int32_t x, int32_t y, float inScale, U_SpriteBlit_Effect inEffect, uint32_t inBlend,
                              uint16_t inColour)
{
    // The limit is the playfield rectangle itself, not the clip that Priv_DrawNow has already held
    // to the buffer.
    Priv_DrawScaled(inFrame, inTarget, x, y, inScale, inEffect, inBlend, inColour, kU_Sprite_PlayfieldRect);
}

void U_Sprite_Priv_DrawScaled_Clipped(const U_SpriteBlit_FrameView& inFrame, const U_SpriteBlit_Target& inTarget,
                                      int32_t x, int32_t y, float inScale, U_SpriteBlit_Effect inEffect,
                                      uint32_t inBlend, uint16_t inColour, const U_Rect& inClip)
{
    // Takes the caller's clip, already held to the buffer's bounds, as the limit.
    Priv_DrawScaled(inFrame, inTarget, x, y, inScale, inEffect, inBlend, inColour, inClip);
}

// Explicit frameData wins over spriteID and frame. The look-up itself falls back to frame 0 for an
// out-of-range frame. When the look-up still fails, the log tells a loaded group with bad frame
// data apart from a group that was never loaded, and only the second case also raises the
// user-facing error.
const uint8_t* Priv_FrameOf(const U_Sprite_Settings& inSettings)
{
    if (inSettings.frameData != nullptr)
        return inSettings.frameData;
    const uint8_t* frame = U_Sprite_GetPtrToSpriteFrame(inSettings.spriteID, inSettings.frame);
    if (frame != nullptr)
        return frame;
    const Priv_IDText name(inSettings.spriteID);
    if (G_Res_IsLoaded(kG_Res_Type_Sprite, inSettings.spriteID)) {
        U_App_Log("\nERROR: Sprite_Draw: invalid encoded data.\nFrame %i of Sprite Group '%s'\n", inSettings.frame,
                  name.text);
    } else {
        U_App_Log("\nERROR: Sprite_Draw: encoded data not valid because Sprite Group '%s' was not loaded!\n",
                  name.text);
        U_Error("A Sprite Group was not loaded.  Ensure you have enough memory and a complete install.", true);
    }
    U_Assert_DataFailure("spriteDataPtr", "U_Sprite", 770);
}

// Draws one request into the main or alternate permanent buffer. Nothing is drawn before the
// display is initialised or when the buffer has no pixels.
void Priv_DrawNow(const U_Sprite_Settings& inSettings)
{
    if (!gDisplay.IsInitialised())
        return;
    const bool alternate = (inSettings.flags & kU_Sprite_Flag_AlternateBuffer) != 0;
    U_PixelBuffer* buffer = gDisplay.GetPermanentBufferPtr(alternate ? sPriv_AlternateBuffer : sPriv_MainBuffer);
    const U_SpriteBlit_Target target = U_SpriteBlit_GetTarget(buffer);
    if (target.base == nullptr)
        return;
    // Every request keeps to the real buffer as well as to its clip rectangle.
    U_Rect clip = inSettings.clipRect;
    // For example, clipRect top -5 and bottom 900 on a 480-row buffer becomes 0 to 480.
    clip.top = std::max(clip.top, 0);
    clip.left = std::max(clip.left, 0);
    clip.bottom = std::min(clip.bottom, target.height);
    clip.right = std::min(clip.right, target.width);

    // A colour strip ignores frame, scale and effect flags. It is dropped only when stripRect lies
    // wholly outside the clip, and otherwise stripRect is handed to the strip blitter as given.
    if (inSettings.spriteID == kU_Sprite_ID_ColorStrip) {
        const U_Rect& strip = inSettings.stripRect;
        // The sides are taken as 64-bit differences so that extreme rectangles cannot overflow.
        if (Priv_ClipTest(strip.left, strip.top, int64_t(strip.right) - strip.left, int64_t(strip.bottom) - strip.top,
                          clip) == kPriv_Clip_Drop)
            return;
        U_SpriteBlit_DrawColorStrip(target, strip, inSettings.stripColor, inSettings.blendAmount);
        return;
    }

    const uint8_t* frameData = Priv_FrameOf(inSettings);
    U_SpriteBlit_FrameView frame;
    // Frame data the view reader rejects draws nothing.
    if (!U_SpriteBlit_Frame_GetView(frameData, frame))
        return;
    const U_SpriteBlit_Effect effect = Priv_EffectOf(inSettings.flags);
    // A plain draw is always fully visible whatever blendAmount says; only the three effects use
    // the request's blend.
    const uint32_t blend = effect == kU_SpriteBlit_Effect_Normal ? kU_Pixel16_Visible : inSettings.blendAmount;
    // Any scale other than exactly 1.0 goes to the scaler, which places the frame by its centre
    // itself.
    if (inSettings.scale != 1.0f) {
        // A request still clipped to the playfield takes the playfield variant; any other clip
        // goes through the clamped rectangle.
        if (Priv_SameRect(inSettings.clipRect, kU_Sprite_PlayfieldRect))
            U_Sprite_Priv_DrawScaled(frame, target, inSettings.x, inSettings.y, inSettings.scale, effect, blend,
                                     inSettings.coloriseColor);
        else
            U_Sprite_Priv_DrawScaled_Clipped(frame, target, inSettings.x, inSettings.y, inSettings.scale, effect,
                                             blend, inSettings.coloriseColor, clip);
        return;
    }
    // Unscaled frames are centred on x and y by truncating division; for x 100 and width 33 the
    // left edge is 100 - 16 = 84.
    const int64_t x = int64_t(inSettings.x) - frame.width / 2;
    const int64_t y = int64_t(inSettings.y) - frame.height / 2;
    const Priv_ClipResult clipResult = Priv_ClipTest(x, y, frame.width, frame.height, clip);
    // An Inside frame later passes no clip rectangle, so the blitter draws it whole; a Partly
    // frame passes the clamped clip.
    if (clipResult == kPriv_Clip_Drop)
        return;
    // Beyond the clip test the position is known to lie near the buffer, so it fits 32 bits.
    U_SpriteBlit_Draw(effect, frameData, target, static_cast<int32_t>(x), static_cast<int32_t>(y), blend,
                      inSettings.coloriseColor, clipResult == kPriv_Clip_Inside ? nullptr : &clip);
}

// ---------------------------------------------------------------------------------------
// Console commands (offered with the do-not-register flag, so they do not exist at run time)

bool Priv_Command_LogSprite(const char* inLine)
{
    // Needs a pair of single quotes with at least four characters between them. A missing quote or
    // a shorter name posts a syntax error and answers false; otherwise the text after the opening
    // quote is converted to an identifier and logged.
    const char* open = std::strchr(inLine, '\'');
    const char* close = open != nullptr ? std::strchr(open + 1, '\'') : nullptr;
    if (open == nullptr || close == nullptr || close - open - 1 < 4) {
        U_Hooks_PostMessage("Syntax Error (LOGSPRITE 'xxxx')", kU_Hooks_Message_Error);
        return false;
    }
    U_Sprite_LogGroupInfo(G_GameObject_ConvertStringToID(open + 1));
    return true;
}

bool Priv_Command_FX(const char*)
{
    // Only U_Sprite_RenderLists_Add reacts to this switch; requests already queued keep their
    // blend and scale.
    sPriv_EffectsOn = !sPriv_EffectsOn;
    U_Hooks_PostMessage(sPriv_EffectsOn ? "Sprite FX Enabled" : "Sprite FX Disabled", kU_Hooks_Message_Plain);
    return true;
}

void Priv_Postf(U_Hooks_MessageType inType, const char* inFormat, G_GameObject_ID inID)
{
    // The format takes exactly one %s for the identifier, and the text is cut at 127 characters.
    char text[128];
    std::snprintf(text, sizeof(text), inFormat, Priv_IDText(inID).text);
    U_Hooks_PostMessage(text, inType);
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Start and stop

void U_Sprite_Init(U_Display_BufferID inMain, U_Display_BufferID inAlternate)
{
    // Registers with the manager and installs the sprite loaders for G_Res. A second call first
    // unloads every group and deletes the old list, so Init can be repeated. Each render list then
    // has its previous block disposed, gets a fresh block of the initial record count, and starts
    // with a count of zero.
    U_Manager_Register("Sprite", true);
    sPriv_Initialised = true;
    G_Res_SetLoader(kG_Res_Type_Sprite, G_Res_Sprite_Load, G_Res_Sprite_Unload);
    U_Sprite_SetBufferInfo(inMain, inAlternate);
    if (sPriv_GroupListPtr != nullptr) {
        U_Sprite_Unload(kG_GameObject_ID_None, true);
        delete sPriv_GroupListPtr;
    }
    sPriv_GroupListPtr = new (std::nothrow) U_LinkedList;
    // Marked stale even if allocation failed, because the old index would point at groups that
    // have just been disposed.
    Priv_GroupListChanged();
    if (sPriv_GroupListPtr == nullptr)
        U_Assert_MemFailure("sPriv_GroupListPtr", "U_Sprite", 133);
    // This block size is also the starting point for the doubling in
    // U_Sprite_Priv_RenderList_Append.
    const int32_t initialBytes = kU_Sprite_RenderList_InitialCount * static_cast<int32_t>(sizeof(U_Sprite_Settings));
    for (Priv_RenderList& list : sPriv_RenderLists) {
        U_Mem_Ptr_Dispose(list.records);
        list.records = static_cast<U_Sprite_Settings*>(U_Mem_Ptr_New(initialBytes, true));
        if (list.records == nullptr)
            U_Assert_MemFailure("sPriv_RenderListPtrs[i]", "U_Sprite", 148);
        list.count = 0;
    }
    // Both switches return to their defaults on every Init, undoing any earlier FX toggle or alpha
    // option.
    sPriv_UseAlpha = true;
    sPriv_EffectsOn = true;
    U_SpriteBlit_Init();
    U_Hooks_RegisterCommand("LOGSPRITE",
                            "Given a Sprite ID (e.g. 'pork'), logs the details of that Sprite Group to file.",
                            Priv_Command_LogSprite, false, true, false);
    U_Hooks_RegisterCommand("FX",
                            "Toggles the drawing of special effects such as visibility, highlighting, "
                            "colorisation and scaling.",
                            Priv_Command_FX, false, true, false);
}

// Deregisters even when not initialised, then returns early. Groups are unloaded before their list
// is deleted, and the render blocks are freed with their counts zeroed, so later appends are
// dropped.
void U_Sprite_ShutDown()
{
    U_Manager_Deregister("Sprite", true);
    if (!sPriv_Initialised)
        return;
    U_Sprite_Unload(kG_GameObject_ID_None, true);
    delete sPriv_GroupListPtr;
    sPriv_GroupListPtr = nullptr;
    Priv_GroupListChanged();
    for (Priv_RenderList& list : sPriv_RenderLists) {
        U_Mem_Ptr_Dispose(list.records);
        list = {nullptr, 0};
    }
    sPriv_Initialised = false;
    U_SpriteBlit_ShutDown();
}

// Only stores the two buffers; the next immediate draw picks them up.
void U_Sprite_SetBufferInfo(U_Display_BufferID inMain, U_Display_BufferID inAlternate)
{
    sPriv_MainBuffer = inMain;
    sPriv_AlternateBuffer = inAlternate;
}

// ---------------------------------------------------------------------------------------
// Groups

bool U_Sprite_Load(G_GameObject_ID inID)
{
    // The none identifier fails, and a group already present succeeds without reading any plate.
    // The colour plate is read under the identifier itself, and the alpha plate under its
    // upper-cased form.
    if (inID == kG_GameObject_ID_None)
        return false;
    if (Priv_FindGroup(inID) != nullptr)
        return true;
    // The alpha plate is read once for both of its depths. Should that fail, it is read at
    // 8 bits alone and, once the plates have passed their checks and the scan, at 16.
    U_PixelBuffer* readAlpha8 = nullptr;
    U_PixelBuffer* readAlpha16 = nullptr;
    // When only the 8-bit read happens, readAlpha16 stays null, and U_Sprite_LoadFromPlates reads
    // the 16-bit plate itself.
    if (!U_Image_GetPixelBuffers8And16(Priv_AlphaPlateID(inID), kU_Image_Type_GIF, &readAlpha8, &readAlpha16))
        readAlpha8 = U_Image_GetPixelBuffer(Priv_AlphaPlateID(inID), 8, kU_Image_Type_GIF);
    // The unique_ptrs own every plate read here and release it on each return;
    // U_Sprite_LoadFromPlates only borrows them.
    std::unique_ptr<U_PixelBuffer> alpha8(readAlpha8);
    std::unique_ptr<U_PixelBuffer> alpha16(readAlpha16);
    if (!alpha8)
        return false;
    std::unique_ptr<U_PixelBuffer> colour16(U_Image_GetPixelBuffer(inID, 16, kU_Image_Type_GIF));
    if (!colour16)
        return false;
    return U_Sprite_LoadFromPlates(inID, alpha8.get(), colour16.get(), alpha16.get());
}

bool U_Sprite_LoadFromPlates(G_GameObject_ID inID, U_PixelBuffer* inAlphaPlate8, U_PixelBuffer* inColourPlate16,
                             U_PixelBuffer* inAlphaPlate16)
{
    // The 16-bit alpha plate may be null; the 8-bit alpha and 16-bit colour plates may not.
    if (inID == kG_GameObject_ID_None || inAlphaPlate8 == nullptr || inColourPlate16 == nullptr)
        return false;
    if (Priv_FindGroup(inID) != nullptr)
        return true;
    const G_GameObject_ID alphaID = Priv_AlphaPlateID(inID);
    const Priv_PlateInfo alphaInfo = Priv_GetPlateInfo(inAlphaPlate8);
    const Priv_PlateInfo colourInfo = Priv_GetPlateInfo(inColourPlate16);
    if (alphaInfo.base == nullptr)
        U_Assert_DataFailure("alphaBufferBaseAddr != 0", "U_Sprite", 371);
    if (alphaInfo.rowBytes <= 0)
        U_Assert_DataFailure("alphaBufferRowBytes > 0", "U_Sprite", 372);
    // Empty plates and plates of different sizes are reported through Priv_ReportPlateSizes before
    // the depth check.
    if (colourInfo.width < 1 || colourInfo.height < 1 || alphaInfo.width < 1 || alphaInfo.height < 1)
        Priv_ReportPlateSizes("\nSprite ID '%s' has an invalid (empty) plate.\nColor Plate Width: %i\n"
                              "Color Plate Height: %i\nAlpha Plate Width: %i\nAlpha Plate Height: %i",
                              alphaID, colourInfo, alphaInfo);
    if (colourInfo.width != alphaInfo.width || colourInfo.height != alphaInfo.height)
        Priv_ReportPlateSizes("\nDATA ERROR: Sprite color and alpha plates are not equal size for Sprite ID '%s'.\n"
                              "Color Plate Width: %i\nColor Plate Height: %i\nAlpha Plate Width: %i\n"
                              "Alpha Plate Height: %i",
                              alphaID, colourInfo, alphaInfo);
    // The plates must be what the scan and the encoder read: 8-bit and 16-bit pixel blocks.
    if (alphaInfo.depth != 8 || colourInfo.depth != 16)
        U_Assert_DataFailure("FALSE", "U_Sprite", 380);

    // The scan fills this list with one heap U_Rect per frame, and frame i is encoded from the
    // i-th rectangle.
    U_LinkedList* rectList = new (std::nothrow) U_LinkedList;
    if (rectList == nullptr)
        U_Assert_MemFailure("bitmapRectListPtr", "U_Sprite", 351);
    U_SpritePlate_GetBitmapRectListFromPlate(alphaInfo.base, alphaInfo.rowBytes, alphaInfo.width, alphaInfo.height,
                                             rectList);
    const int32_t numFrames = rectList->GetNumLinks();
    // A group must have between 1 and 0xFFFE frames.
    if (!(numFrames > 0 && numFrames < 0xFFFF))
        U_Assert_FileFailure("numBitmapsInList > 0 and numBitmapsInList < 0xFFFF", "U_Sprite", 426);
    // The colour plate's pixel (2, 0) is the key colour of every frame (the scan has made
    // sure the plate is wider than 2).
    const uint16_t keyColour = reinterpret_cast<const uint16_t*>(colourInfo.base)[2];

    // A 16-bit alpha plate read here is owned by loadedAlpha16 and released when the function
    // returns.
    std::unique_ptr<U_PixelBuffer> loadedAlpha16;
    U_PixelBuffer* alpha16 = inAlphaPlate16;
    if (alpha16 == nullptr) {
        loadedAlpha16.reset(U_Image_GetPixelBuffer(alphaID, 16, kU_Image_Type_GIF));
        alpha16 = loadedAlpha16.get();
        if (alpha16 == nullptr)
            U_Assert_MemFailure("alphaBuffer16bppPtr", "U_Sprite", 436);
    }
    const Priv_PlateInfo alpha16Info = Priv_GetPlateInfo(alpha16);
    // The 16-bit alpha plate must match the colour plate's size and be 16 bits deep; a mismatch is
    // reported with the same message as the 8-bit check.
    if (alpha16Info.width != colourInfo.width || alpha16Info.height != colourInfo.height || alpha16Info.depth != 16)
        Priv_ReportPlateSizes("\nDATA ERROR: Sprite color and alpha plates are not equal size for Sprite ID '%s'.\n"
                              "Color Plate Width: %i\nColor Plate Height: %i\nAlpha Plate Width: %i\n"
                              "Alpha Plate Height: %i",
                              alphaID, colourInfo, alpha16Info);

    // The group is linked, and the index marked stale, before its frames are encoded, so look-ups
    // find it from this point on.
    U_Sprite_Group* group = new (std::nothrow) U_Sprite_Group;
    if (group == nullptr)
        U_Assert_MemFailure("spriteGroupPtr", "U_Sprite", 454);
    group->integrity = kU_Utils_IntegrityWord;
    group->id = inID;
    group->numFrames = numFrames;
    group->frames = static_cast<uint8_t**>(U_Mem_Ptr_New(numFrames * static_cast<int32_t>(sizeof(uint8_t*)), true));
    if (group->frames == nullptr)
        U_Assert_MemFailure("spriteGroupPtr->ptrToFramePtrList", "U_Sprite", 461);
    // Covers a load that runs before U_Sprite_Init.
    if (sPriv_GroupListPtr == nullptr)
        sPriv_GroupListPtr = new U_LinkedList;
    sPriv_GroupListPtr->CreateAndAddLink(group);
    Priv_GroupListChanged();

    // The encoding buffers are resized only when the frame size changes; frames of 32x32, 32x32
    // and 16x16 resize on frames 0 and 2.
    U_Utils_IntDimensions lastSize{0, 0};
    U_LinkRef ref;
    for (int32_t i = 0; i < numFrames; ++i) {
        const U_Rect* rect = static_cast<const U_Rect*>(rectList->GetNextLinkObject(ref));
        if (rect == nullptr)
            U_Assert_DataFailure("FALSE", "U_Sprite", 480);
        const int32_t width = rect->right - rect->left;
        const int32_t height = rect->bottom - rect->top;
        // Each edge must lie below 0xFFFF, and each side must run from 1 to the maximum sprite
        // dimension.
        if (!(rect->left >= 0 && rect->left < 0xFFFF))
            U_Assert_DataFailure("bitmapRectPtr->left >= 0 and bitmapRectPtr->left < 0xFFFF", "U_Sprite", 486);
        if (!(rect->top >= 0 && rect->top < 0xFFFF))
            U_Assert_DataFailure("bitmapRectPtr->top >= 0 and bitmapRectPtr->top < 0xFFFF", "U_Sprite", 487);
        if (!(rect->right > 0 && rect->right < 0xFFFF))
            U_Assert_DataFailure("bitmapRectPtr->right > 0 and bitmapRectPtr->right < 0xFFFF", "U_Sprite", 488);
        if (!(rect->bottom > 0 && rect->bottom < 0xFFFF))
            U_Assert_DataFailure("bitmapRectPtr->bottom > 0 and bitmapRectPtr->bottom < 0xFFFF", "U_Sprite", 489);
        if (!(width > 0 && width <= kU_Sprite_MaxDimensions.width))
            U_Assert_DataFailure("spriteWidth > 0 and spriteWidth <= kU_Sprite_MaxDimensions.width", "U_Sprite",
                                 490);
        if (!(height > 0 && height <= kU_Sprite_MaxDimensions.height))
            U_Assert_DataFailure("spriteHeight > 0 and spriteHeight <= kU_Sprite_MaxDimensions.height", "U_Sprite",
                                 491);
        if (i == 0 || width != lastSize.width || height != lastSize.height) {
            U_SpriteBlit_ResizeEncodingBuffers(width, height);
            lastSize = {width, height};
        }
        U_PixelBuffer* alphaBuffer = U_SpriteBlit_GetAlphaBuffer();
        if (alphaBuffer == nullptr)
            U_Assert_DataFailure("alphaAnalysisBufferPtr", "U_Sprite", 514);
        U_PixelBuffer* encodingBuffer = U_SpriteBlit_GetEncodingBuffer();
        if (encodingBuffer == nullptr)
            U_Assert_DataFailure("encodingBufferPtr", "U_Sprite", 524);
        uint8_t* encoded = nullptr;
        if (rect->right <= colourInfo.width && rect->bottom <= colourInfo.height) {
            // A frame inside the plates is encoded from them directly: the work buffers would
            // only receive a copy of it.
            const U_SpriteBlit_Target colour = U_SpriteBlit_GetTarget(inColourPlate16);
            const U_SpriteBlit_Target alpha = U_SpriteBlit_GetTarget(alpha16);
            // Address of the rectangle's top-left pixel: top times rowBytes in bytes, then left in
            // 16-bit pixels. With rowBytes 256, top 2 and left 3, that is byte 512 plus 3 pixels,
            // which is byte 518.
            auto at = [rect](const U_SpriteBlit_Target& inPlate) {
                return reinterpret_cast<const uint16_t*>(reinterpret_cast<const uint8_t*>(inPlate.base) +
                                                         static_cast<ptrdiff_t>(rect->top) * inPlate.rowBytes) +
                       rect->left;
            };
            encoded = U_SpriteBlit_EncodePixels(at(colour), colour.rowBytes, at(alpha), alpha.rowBytes, width, height,
                                                keyColour);
        } else {
            // Past the plates' edge the frame keeps the work buffers' white.
            alphaBuffer->Erase();
            // The alpha buffer is filled before the colour buffer. The encoder then reads both at
            // the sizes set by U_SpriteBlit_ResizeEncodingBuffers.
            Priv_CopyPlateRect(alpha16, *rect, alphaBuffer);
            encodingBuffer->Erase();
            Priv_CopyPlateRect(inColourPlate16, *rect, encodingBuffer);
            encoded = U_SpriteBlit_Encode(width, height, keyColour);
        }
        if (encoded == nullptr)
            U_Assert_MemFailure("encodedDataPtr", "U_Sprite", 536);
        // Each encoded block now belongs to the group and is freed by Priv_DisposeGroup.
        group->frames[i] = encoded;
    }
    // Only the rectangles and their list are freed here; the frames remain with the group.
    U_Sprite_Priv_DisposeListObjects(rectList);
    delete rectList;
    return true;
}

// With inAll set, every group is removed whatever inID is. Otherwise only the first group with
// inID is removed, and the none identifier with inAll clear does nothing. Each removal disposes
// the group, deletes its link through the walk's own cursor, and marks the index stale.
void U_Sprite_Unload(G_GameObject_ID inID, bool inAll)
{
    if (sPriv_GroupListPtr == nullptr || (!inAll && inID == kG_GameObject_ID_None))
        return;
    U_LinkRef ref;
    const int32_t count = sPriv_GroupListPtr->GetNumLinks();
    for (int32_t i = 0; i < count; ++i) {
        U_Sprite_Group* group = static_cast<U_Sprite_Group*>(sPriv_GroupListPtr->GetNextLinkObject(ref));
        if (group == nullptr || !(inAll || group->id == inID))
            continue;
        Priv_DisposeGroup(group);
        sPriv_GroupListPtr->DeleteLink(ref.link, ref);
        Priv_GroupListChanged();
        if (!inAll)
            return;
    }
}

// A group counts as loaded only when frame 0 can be found, so a group without frames does not
// count.
bool U_Sprite_IsLoaded(G_GameObject_ID inID) { return U_Sprite_GetPtrToSpriteFrame(inID, 0) != nullptr; }

// Answers null for the none identifier, an unknown group or a group without frames. An
// out-of-range frame is logged with the Image8 tag's file name and replaced by frame 0; for
// example, frame 7 of a 4-frame group returns frames[0].
const uint8_t* U_Sprite_GetPtrToSpriteFrame(G_GameObject_ID inID, int32_t inFrame)
{
    if (inID == kG_GameObject_ID_None)
        return nullptr;
    const U_Sprite_Group* group = Priv_FindGroup(inID);
    if (group == nullptr || group->numFrames < 1)
        return nullptr;
    if (inFrame < 0 || inFrame >= group->numFrames) {
        U_App_Log("\n    INVALID SPRITE REF:  A required sprite frame was out of range.\n"
                  "    Possible reasons include the sprite file being modified or deleted\n"
                  "    without editor references to the sprite being updated.\n"
                  "    Ensure that any references to the sprite group are correct.");
        const char* fileName = U_Pak_Tag_GetFileName(kU_Pak_TagType_Image8, inID);
        U_App_Log("    Sprite Group: \"%s\"", fileName != nullptr ? fileName : "");
        U_App_Log("    Required Frame (zero-based): %i,  Number of Frames in Group: %i\n\n", inFrame,
                  group->numFrames);
        inFrame = 0;
    }
    return group->frames[inFrame];
}

int32_t U_Sprite_GetNumFramesInGroup(G_GameObject_ID inID)
{
    // The none identifier answers 0 without logging, while an unloaded group is logged before
    // answering 0.
    if (inID == kG_GameObject_ID_None)
        return 0;
    const U_Sprite_Group* group = Priv_FindGroup(inID);
    if (group == nullptr) {
        U_App_Log("\nRESOURCE: Sprite Group '%s' not loaded.", Priv_IDText(inID).text);
        return 0;
    }
    return group->numFrames;
}

// Frame data the view reader rejects gives 0 by 0. Scale 1.0 gives the stored size, and any other
// scale multiplies each side; for example, width 33 at 0.5 gives 16.5, truncated to 16.
void U_Sprite_GetDimensionsForSpriteFrameData(const uint8_t* inFrame, U_Utils_IntDimensions* outSize, float inScale)
{
    U_SpriteBlit_FrameView frame;
    if (!U_SpriteBlit_Frame_GetView(inFrame, frame)) {
        *outSize = {0, 0};
        return;
    }
    if (inScale == 1.0f) {
        *outSize = {frame.width, frame.height};
        return;
    }
    // Truncated toward zero; sizes beyond any buffer are held at a limit (and no scale at all
    // gives 0), so that no conversion overflows.
    auto scaled = [inScale](int32_t inSide) -> int32_t {
        // The limit is 2 to the 30th. Values inside it are truncated, values beyond it are held at
        // plus or minus 0x40000000, and any value failing both comparisons gives 0.
        constexpr float kLimit = 1073741824.0f;
        const float side = inScale * static_cast<float>(inSide);
        if (side > -kLimit && side < kLimit)
            return static_cast<int32_t>(side);
        return side >= kLimit ? 0x40000000 : side <= -kLimit ? -0x40000000 : 0;
    };
    *outSize = {scaled(frame.width), scaled(frame.height)};
}

// An unloaded group is loaded on demand as a temporary resource, and the load is posted as an
// error message. The size then comes through U_Sprite_GetPtrToSpriteFrame, so an out-of-range
// frame reports the size of frame 0.
void U_Sprite_GetDimensions(G_GameObject_ID inID, int32_t inFrame, U_Utils_IntDimensions* outSize, float inScale)
{
    if (inID == kG_GameObject_ID_None) {
        *outSize = {0, 0};
        return;
    }
    if (Priv_FindGroup(inID) == nullptr) {
        const Priv_IDText name(inID);
        U_App_Log("\nDEBUG: U_Sprite_GetDimensions() - Sprite Group not loaded!\n    Required Sprite Frame:  %i\n"
                  "    Sprite Group:  '%s'",
                  inFrame, name.text);
        U_App_Log("    Attempting to load Sprite Group '%s'", name.text);
        if (!G_Res_Load(kG_Res_Type_Sprite, inID, kG_Res_Useage_Temporary)) {
            U_App_Log("    ERROR: Could not load Sprite Group '%s'", name.text);
            U_Assert_ToolFailure("spriteFrameDataPtr", "U_Sprite", 1201);
        }
        Priv_Postf(kU_Hooks_Message_Error, "Loaded Sprite Group '%s'", inID);
    }
    U_Sprite_GetDimensionsForSpriteFrameData(U_Sprite_GetPtrToSpriteFrame(inID, inFrame), outSize, inScale);
}

// When the group is absent, the Image8 index tells a known tag ("not loaded") from an unknown one.
// Otherwise one log line is written per frame, with the size read from its header and a note when
// it has an alpha map.
void U_Sprite_LogGroupInfo(G_GameObject_ID inID)
{
    const Priv_IDText name(inID);
    const U_Sprite_Group* group = Priv_FindGroup(inID);
    if (group == nullptr) {
        const bool available = U_Pak_Tag_IsInIndex(kU_Pak_TagType_Image8, inID);
        U_App_Log("\nCannot log info for Sprite Group ID '%s' as it was %s", name.text,
                  available ? "not loaded" : "not available");
        Priv_Postf(kU_Hooks_Message_Error, available ? "Sprite Group '%s' not loaded" : "Unknown Sprite Group '%s'",
                   inID);
        return;
    }
    U_App_Log("\n---------------------------------------");
    U_App_Log("Information for Sprite Group '%s'", name.text);
    U_App_Log("    Number of frames in group: %i\n", group->numFrames);
    for (int32_t i = 0; i < group->numFrames; ++i) {
        U_SpriteBlit_FrameHeader header;
        U_SpriteBlit_FrameHeader_Read(group->frames[i], header);
        U_App_Log("    Frame Num %i, Width: %i, Height: %i%s", i, header.width, header.height,
                  header.hasAlphaMap ? ", Has Alpha Map" : "");
    }
    U_App_Log("---------------------------------------\n");
    Priv_Postf(kU_Hooks_Message_Plain, "Info Logged for Sprite Group '%s'", inID);
}

// Cuts the text at the first " IA", then at the first " IC" in what remains. For example, "Tank IC
// big" becomes "Tank", and "a IA b IC" becomes "a".
void U_Sprite_StripStringOfSpriteIdentifier(char* inOutText)
{
    if (inOutText == nullptr)
        return;
    for (const char* marker : {" IA", " IC"})
        if (char* found = std::strstr(inOutText, marker))
            *found = '\0';
}

// 150 becomes 1.5, and 0 becomes 0.0.
float U_Sprite_ConvertScalePercentage(int inPercent) { return static_cast<float>(inPercent) / 100.0f; }

// Only scaled draws read this option.
void U_Sprite_SetAlphaDrawingOption(bool inUseAlpha) { sPriv_UseAlpha = inUseAlpha; }

// Walks the groups until the first failure. Each group needs its integrity word, at least one
// frame and a frame table, and each frame header needs its integrity word, a size within the
// maxima and 1 to 16 bits per pixel. A missing or empty list passes, and a failure posts one
// message.
bool U_Sprite_CheckIntegrity()
{
    bool ok = true;
    if (sPriv_GroupListPtr != nullptr) {
        U_LinkRef ref;
        const int32_t count = sPriv_GroupListPtr->GetNumLinks();
        for (int32_t i = 0; i < count && ok; ++i) {
            const U_Sprite_Group* group = static_cast<const U_Sprite_Group*>(sPriv_GroupListPtr->GetNextLinkObject(ref));
            ok = group != nullptr && group->integrity == kU_Utils_IntegrityWord && group->numFrames >= 1 &&
                 group->frames != nullptr;
            for (int32_t f = 0; ok && f < group->numFrames; ++f) {
                U_SpriteBlit_FrameHeader header;
                ok = group->frames[f] != nullptr;
                if (ok) {
                    U_SpriteBlit_FrameHeader_Read(group->frames[f], header);
                    ok = header.integrity == kU_Utils_IntegrityWord && header.width >= 1 &&
                         header.width <= kU_Sprite_MaxDimensions.width && header.height >= 1 &&
                         header.height <= kU_Sprite_MaxDimensions.height && header.bitsPerPixel >= 1 &&
                         header.bitsPerPixel <= 16;
                }
            }
        }
    }
    if (!ok)
        U_Hooks_PostMessage("Sprite Manager Integrity FAILURE", kU_Hooks_Message_Error);
    return ok;
}

// Every link object must be a U_Rect made with new. The rectangles are deleted, then all links,
// and the list itself remains for the caller.
void U_Sprite_Priv_DisposeListObjects(U_LinkedList* inList)
{
    if (inList == nullptr)
        return;
    U_LinkRef ref;
    const int32_t count = inList->GetNumLinks();
    for (int32_t i = 0; i < count; ++i)
        delete static_cast<U_Rect*>(inList->GetNextLinkObject(ref));
    inList->DeleteAllLinks();
}

// ---------------------------------------------------------------------------------------
// Render lists

void U_Sprite_RenderLists_Clear()
{
    // Only the counts are reset, so the blocks keep any capacity they gained by growing.
    for (Priv_RenderList& list : sPriv_RenderLists)
        list.count = 0;
}

// With effects on, requests for the none identifier or at full invisibility are dropped. With
// effects off, a copy is made at full visibility and scale 1. Either way, U_Sprite_Draw then
// decides by drawNow whether to queue the request or draw it.
void U_Sprite_RenderLists_Add(const U_Sprite_Settings* inSettings)
{
    if (inSettings == nullptr)
        return;
    if (sPriv_EffectsOn) {
        if (inSettings->spriteID == kG_GameObject_ID_None || inSettings->blendAmount == kU_Pixel16_Invisible)
            return;
        U_Sprite_Draw(inSettings);
        return;
    }
    // Effects off: every request shows, unblended and at natural size.
    U_Sprite_Settings plain = *inSettings;
    plain.blendAmount = kU_Pixel16_Visible;
    plain.scale = 1.0f;
    U_Sprite_Draw(&plain);
}

void U_Sprite_Draw(const U_Sprite_Settings* inSettings)
{
    // A blendAmount at or past the invisible value draws nothing.
    if (inSettings == nullptr || inSettings->spriteID == kG_GameObject_ID_None ||
        inSettings->blendAmount >= kU_Pixel16_Invisible)
        return;
    // A queued copy gets drawNow set, so replaying it through this function draws it rather than
    // queuing it again.
    if (!inSettings->drawNow) {
        U_Sprite_Priv_RenderList_Append(inSettings);
        return;
    }
    Priv_DrawNow(*inSettings);
}

void U_Sprite_RenderLists_Draw(U_Sprite_RenderGroup inGroup)
{
    // Group 0 covers layers 0 and 1, group 1 covers 2 to 5, and group 2 covers 6 to the last
    // layer. Any other value draws nothing.
    int32_t first, last;
    switch (inGroup) {
    case kU_Sprite_RenderGroup_0:
        first = 0, last = 1;
        break;
    case kU_Sprite_RenderGroup_1:
        first = 2, last = 5;
        break;
    case kU_Sprite_RenderGroup_2:
        first = 6, last = kU_Sprite_NumRenderLayers - 1;
        break;
    default:
        return;
    }
    for (int32_t layer = first; layer <= last; ++layer)
        U_Sprite_Priv_RenderList_DrawLayer(layer);
}

int32_t U_Sprite_RenderLists_GetCount(int32_t inLayer)
{
    // An out-of-range layer answers 0, which also makes U_Sprite_RenderLists_GetRequest answer
    // null for it.
    if (inLayer < 0 || inLayer >= kU_Sprite_NumRenderLayers)
        return 0;
    return sPriv_RenderLists[inLayer].count;
}

const U_Sprite_Settings* U_Sprite_RenderLists_GetRequest(int32_t inLayer, int32_t inIndex)
{
    if (inIndex < 0 || inIndex >= U_Sprite_RenderLists_GetCount(inLayer))
        return nullptr;
    return &sPriv_RenderLists[inLayer].records[inIndex];
}

// An out-of-range layer is logged and dropped, and a layer without a block is dropped silently.
// When the block is full it doubles; for example, a block of 10 records with 10 in use becomes one
// of 20, with the 10 records copied across.
void U_Sprite_Priv_RenderList_Append(const U_Sprite_Settings* inSettings)
{
    const int32_t layer = inSettings->renderLayer;
    if (layer < 0 || layer >= kU_Sprite_NumRenderLayers) {
        U_App_Log("\nERROR: Sprite request for render layer %i dropped.", layer);
        return;
    }
    Priv_RenderList& list = sPriv_RenderLists[layer];
    if (list.records == nullptr)
        return;
    constexpr int32_t kRecordSize = static_cast<int32_t>(sizeof(U_Sprite_Settings));
    const int32_t oldBytes = U_Mem_Ptr_GetSize(list.records);
    if (oldBytes < (list.count + 1) * kRecordSize) {
        // Refuses to grow past half of INT32_MAX, so that doubling the byte count cannot overflow.
        if (oldBytes > INT32_MAX / 2)
            U_Assert_MemFailure("sPriv_RenderListPtrs[renderLayer]", "U_Sprite", 1654);
        const int32_t newBytes = oldBytes * 2;
        U_Sprite_Settings* grown = static_cast<U_Sprite_Settings*>(U_Mem_Ptr_New(newBytes, true));
        if (grown == nullptr)
            U_Assert_MemFailure("sPriv_RenderListPtrs[renderLayer]", "U_Sprite", 1654);
        std::memcpy(grown, list.records, static_cast<size_t>(list.count) * kRecordSize);
        U_Mem_Ptr_Dispose(list.records);
        list.records = grown;
        U_App_Log("\nNOTE: Sprite Render List expanded from %i bytes to %i bytes.", oldBytes, newBytes);
    }
    // The copy keeps every field of the request, including frameData and clipRect, as they stand
    // now.
    list.records[list.count] = *inSettings;
    list.records[list.count].drawNow = true;
    ++list.count;
}

// Draws the layer's records in the order they were appended, skipping cleared records and any
// whose renderLayer field differs. Layers 2 and up are redrawn on every call until
// U_Sprite_RenderLists_Clear.
void U_Sprite_Priv_RenderList_DrawLayer(int32_t inLayer)
{
    if (inLayer < 0 || inLayer >= kU_Sprite_NumRenderLayers)
        return;
    Priv_RenderList& list = sPriv_RenderLists[inLayer];
    for (int32_t i = 0; i < list.count; ++i) {
        U_Sprite_Settings& request = list.records[i];
        if (request.spriteID == kG_GameObject_ID_None || request.renderLayer != inLayer)
            continue;
        U_Sprite_Draw(&request);
        // Layers 0 and 1 draw once per clearing.
        if (inLayer <= 1)
            request.spriteID = kG_GameObject_ID_None;
    }
}
