// The scrolling terrain as the rest of the game sees it: where the play area's view sits in
// the terrain picture, how far it moved this frame, the side scroll, and copying the view to
// the front buffer. Until the terrain scroller is built the positions are values that tests
// set and the copy does nothing.
#pragma once

int G_Bgnd_GetSideScrolling();
// The terrain row at the top of the view.
int G_Bgnd_GetUpdateRectTop();
// The whole pixels the terrain moved down this frame.
int G_Bgnd_GetVerticalScrollingThisFrame();
void G_Bgnd_CopyToFrontBuffer();

// For tests, until the scroller sets these itself.
void G_Bgnd_Test_SetScrolling(int inSideScroll, int inUpdateRectTop, int inVerticalThisFrame);
