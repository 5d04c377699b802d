// Level selection: the screen before a live game where player 1 chooses the starting level
// among three terrain previews (the selected level between its neighbours in the level list),
// with its name and number and the previous, select and next buttons. Locked levels are
// refused with a pulse of the middle preview and a caption; the chosen one zooms and is
// returned. The screen runs its own frames on the frame interface.
#pragma once
#include "G_GameObject_ID.h"

#include <cstdint>

// Runs the screen; returns the chosen level's identifier, or "none" after Escape. outNumber
// always receives the list number (from 1) of the level selected at the end.
G_GameObject_ID G_LevelSelect_GetStartingLevelIDFromUser(int* outNumber);
bool G_LevelSelect_IsRunning();

// The list numbers of the three previews around list number inNumber (the previous, the
// selected, the next), wrapping around a list of inNumLevels.
void G_LevelSelect_GetPreviewNumbers(int inNumber, int inNumLevels, int outNumbers[3]);

// The pulse of the middle preview: 0 none, 1 the selection zoom, 2 the refusal.
struct G_LevelSelect_Zoom {
    int32_t mode;
    uint16_t overlayColor;
    int32_t overlayBlend;  // 32 when idle
    float scale;           // 1.0 when idle
    bool growing;
    int32_t frames;        // frames since the start
};
// A zoom runs at most this many frames, whatever its numbers.
constexpr int32_t kG_LevelSelect_MaxZoomFrames = 600;
// Mode 1 or 2 starts growing from 1.0 under the overlay; mode 0 stops.
void G_LevelSelect_Zoom_Start(G_LevelSelect_Zoom& outZoom, int32_t inMode, uint16_t inOverlayColor,
                              int32_t inOverlayBlend);
// One frame: the overlay fades, the scale grows by the step to the limit and shrinks back to
// 1.0; then the zoom stops. A step that is not a positive number, or a limit that is not a
// number above 1.0, gives no growth; a zoom that has not ended by the frame cap stops.
void G_LevelSelect_Zoom_Advance(G_LevelSelect_Zoom& inOutZoom, float inStep, float inLimit);
