// The terrain's positions, held here until the terrain scroller exists.
#include "G_Bgnd.h"

namespace {
int sPriv_SideScroll = 0;
int sPriv_UpdateRectTop = 0;
int sPriv_VerticalThisFrame = 0;
G_Bgnd_MediaMaskSurface sPriv_Surface = kG_Bgnd_MediaMaskSurface_Ground;
}  // namespace

int G_Bgnd_GetSideScrolling() { return sPriv_SideScroll; }
void G_Bgnd_AdjustSideScroll(G_Bgnd_SideScrollingDirection inDirection) { sPriv_SideScroll = inDirection == 0 ? (sPriv_SideScroll > -32 ? sPriv_SideScroll - 1 : -32) : (sPriv_SideScroll < 31 ? sPriv_SideScroll + 1 : 31); }
int G_Bgnd_GetUpdateRectTop() { return sPriv_UpdateRectTop; }
int G_Bgnd_GetVerticalScrollingThisFrame() { return sPriv_VerticalThisFrame; }
void G_Bgnd_CopyToFrontBuffer() {}
bool G_Bgnd_IsVerticalScrollingPaused() { return false; }
G_Bgnd_MediaMaskSurface G_Bgnd_MediaMask_GetSurfaceAtLoc(U_Utils_IntVector*) { return sPriv_Surface; }
void G_Bgnd_Test_SetSurface(G_Bgnd_MediaMaskSurface inSurface) { sPriv_Surface = inSurface; }

void G_Bgnd_Test_SetScrolling(int inSideScroll, int inUpdateRectTop, int inVerticalThisFrame)
{
    sPriv_SideScroll = inSideScroll;
    sPriv_UpdateRectTop = inUpdateRectTop;
    sPriv_VerticalThisFrame = inVerticalThisFrame;
}
