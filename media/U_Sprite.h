// The sprite engine: sprite groups cut from their plates and encoded, frame and size
// look-ups, the draw request, the 16 render layers in three render groups, and the dispatch
// of each request to the unscaled, scaled or colour-strip blitters.
#pragma once
#include "G_GameObject_ID.h"
#include "U_Display.h"
#include "U_LinkedList.h"
#include "U_Utils.h"

#include <cstdint>

class U_PixelBuffer;

// The largest frame.
constexpr U_Utils_IntDimensions kU_Sprite_MaxDimensions = {300, 256};
// The game view {top, left, bottom, right}: the default clip of a request.
constexpr U_Rect kU_Sprite_PlayfieldRect = {0, 0, 480, 416};
// The group of a colour-strip request: 'COST', held high byte first.
constexpr G_GameObject_ID kU_Sprite_ID_ColorStrip = 0x434F5354;

// Request flags: the first effect set in this order wins (none: normal).
constexpr int32_t kU_Sprite_Flag_Translucent = 1;
constexpr int32_t kU_Sprite_Flag_Shadow = 2;
constexpr int32_t kU_Sprite_Flag_Colorised = 4;
// Draw into the alternate target buffer instead of the main one.
constexpr int32_t kU_Sprite_Flag_AlternateBuffer = 8;

constexpr int32_t kU_Sprite_NumRenderLayers = 16;
// Room for this many requests per layer at start; a full layer doubles.
constexpr int32_t kU_Sprite_RenderList_InitialCount = 2000;

// One draw request, copied by value into the render lists.
struct U_Sprite_Settings {
    const uint8_t* frameData;  // an encoded frame, or NULL to look up group and frame
    int32_t x;                 // the frame's centre in the target buffer
    int32_t y;
    G_GameObject_ID spriteID;  // "none" draws nothing; kU_Sprite_ID_ColorStrip: a colour strip
    int32_t frame;
    int32_t flags;
    float scale;               // exactly 1.0: natural size
    uint32_t blendAmount;      // 0..32; 32 draws nothing
    U_Rect clipRect;           // the frame is confined to it (and to the target buffer)
    int32_t renderLayer;       // 0..15
    bool drawNow;              // draw at once instead of queuing
    uint8_t callerByte;        // carried along, never read here
    uint16_t coloriseColor;
    U_Rect stripRect;
    uint16_t stripColor;
};

extern const U_Sprite_Settings kU_Sprite_DefaultSettings;

// 0: layers 0-1, 1: layers 2-5, 2: layers 6-15.
enum U_Sprite_RenderGroup : int32_t {
    kU_Sprite_RenderGroup_0 = 0,
    kU_Sprite_RenderGroup_1 = 1,
    kU_Sprite_RenderGroup_2 = 2,
};

// One loaded group; its frame list is a memory block of one frame block pointer per frame.
struct U_Sprite_Group {
    int32_t integrity;
    G_GameObject_ID id;
    int32_t numFrames;
    uint8_t** frames;
};

// Start and stop of the whole sprite engine (groups, render lists, blitters).
void U_Sprite_Init(U_Display_BufferID inMain, U_Display_BufferID inAlternate);
void U_Sprite_ShutDown();
void U_Sprite_SetBufferInfo(U_Display_BufferID inMain, U_Display_BufferID inAlternate);

// Groups. Loading reads the colour plate (the group's 'im08' tag) and the alpha plate (the
// identifier upper-cased); missing plates give false, malformed ones are fatal reports.
bool U_Sprite_Load(G_GameObject_ID inID);
// The same from plates already in buffers: the alpha plate at 8 and at 16 bits and the
// colour plate at 16 bits.
bool U_Sprite_LoadFromPlates(G_GameObject_ID inID, U_PixelBuffer* inAlphaPlate8, U_PixelBuffer* inColourPlate16,
                             U_PixelBuffer* inAlphaPlate16);
void U_Sprite_Unload(G_GameObject_ID inID, bool inAll);
bool U_Sprite_IsLoaded(G_GameObject_ID inID);
// NULL for "none" or a group not loaded; a frame number out of range is logged and frame 0
// is given.
const uint8_t* U_Sprite_GetPtrToSpriteFrame(G_GameObject_ID inID, int32_t inFrame);
int32_t U_Sprite_GetNumFramesInGroup(G_GameObject_ID inID);
// At scale exactly 1.0 the stored size, else each side times the scale, truncated.
void U_Sprite_GetDimensionsForSpriteFrameData(const uint8_t* inFrame, U_Utils_IntDimensions* outSize, float inScale);
// The same for a group's frame; a group not loaded is loaded on the spot (temporary use).
void U_Sprite_GetDimensions(G_GameObject_ID inID, int32_t inFrame, U_Utils_IntDimensions* outSize, float inScale);
void U_Sprite_LogGroupInfo(G_GameObject_ID inID);
// Cuts a resource name at its first " IA", then at its first " IC".
void U_Sprite_StripStringOfSpriteIdentifier(char* inOutText);
float U_Sprite_ConvertScalePercentage(int inPercent);
// Whether the scaled blitters use a frame's alpha map (on at start).
void U_Sprite_SetAlphaDrawingOption(bool inUseAlpha);
bool U_Sprite_CheckIntegrity();
// Deletes every U_Rect of the list, emptying it.
void U_Sprite_Priv_DisposeListObjects(U_LinkedList* inList);

// Requests and render layers.
void U_Sprite_RenderLists_Clear();
// Drops requests for "none" or at blend 32 (while effects are on), then draws or queues.
void U_Sprite_RenderLists_Add(const U_Sprite_Settings* inSettings);
// "none" or blend 32 or more: nothing; else queued, or drawn when drawNow is set.
void U_Sprite_Draw(const U_Sprite_Settings* inSettings);
void U_Sprite_RenderLists_Draw(U_Sprite_RenderGroup inGroup);
// For tests: the requests queued in a layer since the last clearing, in order (a queued
// copy has drawNow set); NULL past the end or outside the layers.
int32_t U_Sprite_RenderLists_GetCount(int32_t inLayer);
const U_Sprite_Settings* U_Sprite_RenderLists_GetRequest(int32_t inLayer, int32_t inIndex);
void U_Sprite_Priv_RenderList_Append(const U_Sprite_Settings* inSettings);
void U_Sprite_Priv_RenderList_DrawLayer(int32_t inLayer);
