// The scrolling terrain. A level's terrain is one tall 16-bit picture held whole in the
// background buffer; a play-area-sized view of it starts at the bottom and moves up a row
// each game frame, asking for the level objects of the row that has just come within 64 rows
// of the view's top, until it reaches the top of the picture (the level end). The player
// control shifts the view sideways by up to 32 pixels, entity states hold the scrolling, and
// the media mask tells which terrain points are water.
//
// Terrain coordinates are pixels of the terrain picture, (0, 0) its top-left corner; a
// play-area point (x, y) lies at terrain point (x + 32, y + view top).
#pragma once
#include "U_Utils.h"

struct G_Level;

enum G_Bgnd_LevelStatus : int {
    kG_Bgnd_LevelStatus_Scrolling = 0,
    kG_Bgnd_LevelStatus_LevelEndReached = 1,
};

enum G_Bgnd_MediaMaskSurface : int {
    kG_Bgnd_MediaMaskSurface_None = 0,
    kG_Bgnd_MediaMaskSurface_Medium = 1,
};

// 0 moves the view a pixel to the left, anything else a pixel to the right.
typedef int G_Bgnd_SideScrollingDirection;

// The view's distance from the terrain's left edge with no side scroll.
constexpr int kG_Bgnd_ViewLeft = 32;
// Level objects are asked for this many rows above the view's top.
constexpr int kG_Bgnd_SpawnRowsAhead = 64;
// The side scroll stays within these.
constexpr int kG_Bgnd_SideScrollMin = -32;
constexpr int kG_Bgnd_SideScrollMax = 31;
// The pure blue of a media mask pixel that marks water.
constexpr uint16_t kG_Bgnd_MediumPixel = 0x001F;

void G_Bgnd_Init();
void G_Bgnd_ShutDown();
void G_Bgnd_ResetAtEndOfGame();
// Loads the level's terrain and mask and puts the view at the bottom of the terrain.
void G_Bgnd_ResetAtLevelStart(G_Level* inLevel);
void G_Bgnd_Load(G_Level* inLevel);
// Asks for the level objects already within reach, bottom row first.
void G_Bgnd_DoInitialMapSpawns();
// One game frame of scrolling.
G_Bgnd_LevelStatus G_Bgnd_Process();
// The view into the front buffer (every other row at the reduced detail).
void G_Bgnd_CopyToFrontBuffer();

void G_Bgnd_StopVerticalScrolling();
// Refused once the level end has been reached.
void G_Bgnd_ResumeVerticalScrolling();
bool G_Bgnd_IsVerticalScrollingPaused();

// The terrain row at the top of the view.
int G_Bgnd_GetUpdateRectTop();
// The rows the view moved up this frame.
int G_Bgnd_GetVerticalScrollingThisFrame();
int G_Bgnd_GetSideScrolling();
void G_Bgnd_AdjustSideScroll(G_Bgnd_SideScrollingDirection inDirection);
// The surface under a terrain point: water where the mask is pure blue; off the mask, or
// without a mask, none.
G_Bgnd_MediaMaskSurface G_Bgnd_MediaMask_GetSurfaceAtLoc(const U_Utils_IntVector* inTerrainPoint);

// What the game's queries and its per-frame record read besides the view's top.
int G_Bgnd_GetRowCounter();
int G_Bgnd_GetScrollSpeed();
bool G_Bgnd_IsLevelEndReached();
// Terrain pixels per mask pixel; 0 without a mask.
int G_Bgnd_GetMediaMaskElementSize();

// The level objects of a terrain row are asked of the entity groups; a test may take the
// requests itself with this hook instead (NULL: back to the entity groups).
typedef void (*G_Bgnd_MapSpawnFunction)(int inRow);
void G_Bgnd_SetMapSpawnHook(G_Bgnd_MapSpawnFunction inHook);

// For tests: places the view without a level.
void G_Bgnd_Test_SetScrolling(int inSideScroll, int inUpdateRectTop, int inVerticalThisFrame);
