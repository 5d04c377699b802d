// The kit's window and video page: one window titled "Corvane" and a 640x480 RGB 5-5-5
// page, presented into the window's own surface (only the parts written since the last
// present), windowed or full screen with the 4:3 picture kept (nearest-neighbour scaling,
// black bars).
#pragma once
#include <cstdint>
#include <vector>

constexpr int kKit_PageWidth = 640;
constexpr int kKit_PageHeight = 480;

// Creates the window (hidden page, black). False when it cannot be made.
bool Kit_Video_CreateWindow(const char* title);
void Kit_Video_DestroyWindow();
bool Kit_Video_HasWindow();
// Sets the window to the page size, windowed or full screen. False on failure, also when a
// full-screen request did not take effect (the window is then back at the page size).
bool Kit_Video_SetDisplayToSize(int width, int height, bool fullScreen);
bool Kit_Video_IsFullScreen();
// A rectangle of the page: columns [left, right), rows [top, bottom).
struct Kit_Video_Rect {
    int left, top, right, bottom;
};

// The page: 640x480 pixels of 16 bits, RGB 5-5-5, row bytes given. The next present shows the
// whole page; with a rectangle, the caller writes only inside it and only that part is new.
uint16_t* Kit_Video_LockVideoPage(int& outRowBytes);
uint16_t* Kit_Video_LockVideoPage(int& outRowBytes, const Kit_Video_Rect& inChanged);
// Shows the page.
void Kit_Video_UpdateAndPageFlip();
// Gives the screen back (leaves full screen).
void Kit_Video_ReleaseVideo();

// The largest 4:3 rectangle centred in an output of outputW x outputH pixels: where the page
// is shown, with black bars beside or above and below it.
Kit_Video_Rect Kit_Video_PageView(int outputW, int outputH);
// Where a window point falls on the page. The window measures windowW x windowH points and
// outputW x outputH pixels (the two differ on high-density screens). False for a
// point in the black bars or outside the window: such a point is on no page pixel.
bool Kit_Video_MapToPage(int windowW, int windowH, int outputW, int outputH, int windowX, int windowY, int& outX,
                         int& outY);
// The same for the window shown now (without a window, the point is taken as it is).
bool Kit_Video_WindowToPage(int windowX, int windowY, int& outX, int& outY);
// Shows the page presented last once more, bars and all (after the window was uncovered or
// resized).
void Kit_Video_PresentAgain();
// Sets the window's size in pixels as a player dragging its border would (tests and
// benchmarks); false when the window did not take it.
bool Kit_Video_SetWindowSize(int width, int height);

// The last page presented, for tests (640x480, row bytes 1280): a copy of the page made at each
// present while copies are kept (black until the first). Keeping them costs a copy of what
// changed at every present, so a program keeps none; tests switch it on before they open the
// window.
void Kit_Video_KeepPresentedPages(bool inKeep);
const uint16_t* Kit_Video_LastPresented();
// What the window shows, read back as RGB 5-5-5: the whole window, bars and all, with its
// size in pixels; the second form only for a window at the page size (640x480, row bytes
// 1280). False without an SDL window.
bool Kit_Video_ReadBackWindow(std::vector<uint16_t>& outPixels, int& outWidth, int& outHeight);
bool Kit_Video_ReadBackWindow(std::vector<uint16_t>& outPage);
