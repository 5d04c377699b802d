// The scrolling terrain as the rest of the game sees it: where the play area's view sits in
// the terrain picture, how far it moved this frame, the side scroll, and copying the view to
// the front buffer. Until the terrain scroller is built the positions are values that tests
// set and the copy does nothing.
#pragma once
#include "U_Utils.h"

int G_Bgnd_GetSideScrolling();
// 0 moves the view a pixel to the left, anything else a pixel to the right.
typedef int G_Bgnd_SideScrollingDirection;
void G_Bgnd_AdjustSideScroll(G_Bgnd_SideScrollingDirection inDirection);
// The terrain row at the top of the view.
int G_Bgnd_GetUpdateRectTop();
// The whole pixels the terrain moved down this frame.
int G_Bgnd_GetVerticalScrollingThisFrame();
void G_Bgnd_CopyToFrontBuffer();
bool G_Bgnd_IsVerticalScrollingPaused();

// What the media mask says of a terrain point: ground, or media (water).
enum G_Bgnd_MediaMaskSurface : int32_t {
    kG_Bgnd_MediaMaskSurface_Ground = 0,
    kG_Bgnd_MediaMaskSurface_Media = 1,
};
G_Bgnd_MediaMaskSurface G_Bgnd_MediaMask_GetSurfaceAtLoc(U_Utils_IntVector* inTerrainPoint);

// For tests, until the scroller sets these itself.
void G_Bgnd_Test_SetScrolling(int inSideScroll, int inUpdateRectTop, int inVerticalThisFrame);
// The surface every terrain point answers with.
void G_Bgnd_Test_SetSurface(G_Bgnd_MediaMaskSurface inSurface);
