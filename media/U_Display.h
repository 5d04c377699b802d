// The display: the 640x480 video mode, the three permanent buffers in which every frame is
// composed, where the game area, the view and the score bar sit on the screen, the copies
// to the video page with the page flip, the black borders, the cursor and suspend/resume.
#pragma once
#include "U_PixelBuffer.h"
#include "U_Utils.h"

#include <cstdint>

enum U_Display_BufferID : int32_t {
    kU_Display_Buffer_Front = 0,
    kU_Display_Buffer_Background = 1,
    kU_Display_Buffer_ScoreBar = 2,
};
constexpr int kU_Display_NumBuffers = 3;

constexpr int32_t kU_Display_ScreenWidth = 640;
constexpr int32_t kU_Display_ScreenHeight = 480;

// The window over the video page; only the copy onto the page does work here.
class U_Window {
public:
    U_Window(const U_Rect* inRect, bool inWindowed);
    void SetTo() {}
    void Show() {}
    void Hide() {}
    void Paint() {}
    void CacheScreenBitMap() {}
    void SetGameMode(bool inGameMode) { fGameMode = inGameMode; }
    bool IsInGameMode() const { return fGameMode; }
    // Copies the source rectangle of a 16-bit buffer onto the page: the whole page (and a
    // flip) when the source is exactly 640x480 at the origin, a full-height band of 16-pixel
    // blocks when it is 480 rows high and a multiple of 16 wide, else pixel by pixel. Rows
    // keep their row numbers; only the destination's left edge places the copy. Nothing is
    // read outside the buffer nor written outside the page. The flag is not used.
    void CopyToWindow(U_PixelBuffer* inBuffer, const U_Rect* inSourceRect, const U_Rect* inDestinationRect,
                      bool inUnused);
    // Two copies from one buffer, the first then the second, with what CopyToWindow writes
    // and presents; two full-height bands that lie side by side alike in the buffer and on
    // the page are copied as one band.
    void CopyPairToWindow(U_PixelBuffer* inBuffer, const U_Rect* inFirstSource, const U_Rect* inFirstDestination,
                          const U_Rect* inSecondSource, const U_Rect* inSecondDestination);

private:
    bool fCreated;
    bool fWindowed;
    bool fGameMode;
};

class U_Display {
public:
    U_Display();
    ~U_Display();
    U_Display(const U_Display&) = delete;
    U_Display& operator=(const U_Display&) = delete;

    // Sets the video mode and creates the window and the three buffers (black).
    void Init(unsigned long inWidth, unsigned long inHeight, unsigned long inDepth, bool inFullScreen);
    void ShutDown();
    bool IsInitialised() const { return fInitialised; }
    bool CanBeResized() const { return true; }
    // Buffer 0, 1 or 2; any other number is the fatal data report.
    U_PixelBuffer* GetPermanentBufferPtr(U_Display_BufferID inWhichBuffer);

    void Window_SetTo();

    void GetScreenGameRect(U_Rect* outRect) const { *outRect = fScreenGameRect; }
    void GetFrontScorebarRect(U_Rect* outRect) const { *outRect = fFrontScoreBarRect; }
    void GetScreenScorebarRect(U_Rect* outRect) const { *outRect = fScreenScoreBarRect; }
    void ConvertFrontBufferRectToWindow(U_Rect* inOutRect) const;

    void Menubar_Hide() { fMenubarShown = false; }
    void Menubar_Show() { fMenubarShown = true; }
    bool Menubar_IsVisible() const { return fMenubarShown; }
    void Menubar_GetRect(U_Rect* outRect) const { *outRect = fMenubarRect; }

    void Cursor_Hide();
    void Cursor_Show();
    void Cursor_SetToWatch();
    void Cursor_Reset();

    void Suspend();
    void Resume();
    bool IsSuspended() const { return fSuspended; }
    void EnterGameMode();
    void ExitGameMode();
    void Fade() {}
    void Unfade() {}

    void CopyBufferToWindow(U_PixelBuffer* inBuffer, const U_Rect* inSourceRect, const U_Rect* inDestinationRect);
    void CopyGameAreaToDisplay();
    void CopyFrontBufferToDisplay();
    void UpdateDisplayWhenGamePaused();
    void DrawBlackBorders();

    // Sets the 640x480 mode, full screen unless Alt is held; a mode that cannot be set is
    // the fatal tool report.
    void Pub_WinSetDisplayToSize(bool inFullScreen);

private:
    void Priv_HideStrayCursor();
    int32_t Priv_MenubarOffset() const;

    U_Window* fWindowPtr;
    bool fInitialised;
    bool fShutDownAttempted;
    U_Rect fScreenGameRect;
    U_Rect fScreenViewRect;
    U_Rect fScreenScoreBarRect;
    U_Rect fFrontScoreBarRect;
    bool fCursorShown;
    bool fWindowMode;
    bool fMenubarShown;
    U_Rect fMenubarRect;
    int32_t fMenubarHeight;
    bool fGameNarrower;
    bool fGameMode;
    bool fSuspended;
    U_PixelBuffer* fBuffer[kU_Display_NumBuffers];
    // Sizes read from the permanent numbers at Init.
    int32_t fGameWidth;
    int32_t fGameHeight;
    int32_t fViewWidth;
    int32_t fViewHeight;
    int32_t fScoreBarWidth;
    int32_t fScoreBarHeight;
    int32_t fBorderWidth;
};

// The one display of the program.
extern U_Display gDisplay;
