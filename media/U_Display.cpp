// The display: video mode, the three permanent buffers, the copies onto the video page with
// the page flip, the black borders beside the game view, the cursor and suspend/resume.
#include "U_Display.h"

#include "G_Res.h"
#include "Kit_Input.h"
#include "Kit_Video.h"
#include "U_App.h"
#include "U_Error.h"
#include "U_Manager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

// The one display object. The error hooks installed by Init reach it through the functions below.
U_Display gDisplay;

namespace {
// The page holds 5-5-5 pixels in every mode used: buffer pixels go to it unchanged.
constexpr int kPriv_RedShift = 10;
constexpr int kPriv_GreenShift = 5;
constexpr int kPriv_BlueShift = 0;
constexpr int kPriv_ChannelBits = 5;
constexpr int kPriv_AltScanCode = 0x38;
// Band copies and band widths are whole multiples of this many pixels.
constexpr int32_t kPriv_BlockPixels = 16;

// Sizes beyond this are no screen's; keeping within it keeps the rectangle sums in range.
constexpr float kPriv_LargestSize = 1000000.0f;

// A permanent number as an integer, truncated toward zero (0 when it is not a number).
int32_t Priv_PermInt(int inIndex)
{
    // A permanent number is clamped to ±1,000,000 before conversion, so huge values and infinities
    // cannot overflow the integer. Example: 319.7 becomes 319, and −2.5 becomes −2.
    const float value = G_Res_GetPermFloat(inIndex);
    if (std::isnan(value))
        return 0;
    return static_cast<int32_t>(std::clamp(value, -kPriv_LargestSize, kPriv_LargestSize));
}

bool Priv_RectEquals(const U_Rect& inA, const U_Rect& inB)
{
    return inA.top == inB.top && inA.left == inB.left && inA.bottom == inB.bottom && inA.right == inB.right;
}

// Rounds down to an even column by clearing the low bit. Example: 7 becomes 6, and −3 becomes −4.
int32_t Priv_EvenColumn(int32_t inColumn) { return inColumn & ~1; }

// A page coordinate from a wider computation, kept in a range the page can clip.
int Priv_PageCoordinate(int64_t inValue)
{
    // The clamp is wide enough that anything off the page stays off it, while the value fits an
    // int.
    return static_cast<int>(std::clamp<int64_t>(inValue, -kKit_PageWidth, 2 * kKit_PageWidth));
}

// Copies rows [0, inRows) of count pixels from buffer column inSourceColumn to page column
// inPageColumn, each clipped to the buffer and the page. When the rows are whole rows of both,
// laid out alike, the band is one block and goes in one copy: many short row copies cost about
// twice what one long copy of the same bytes does.
void Priv_CopyBand(const uint8_t* inBase, int32_t inRowBytes, int32_t inBufferWidth, int32_t inBufferHeight,
                   uint16_t* inPage, int inPageRowBytes, int64_t inRows, int64_t inSourceColumn,
                   int64_t inPageColumn, int64_t inCount)
{
    // Columns before 0 in either the buffer or the page are skipped in both, keeping the copy
    // aligned. Example: source −4, page 10, count 32 skips 4 and copies 28 pixels from buffer 0 to
    // page 14.
    int64_t skip = std::max<int64_t>({0, -inSourceColumn, -inPageColumn});
    int64_t count = inCount - skip;
    count = std::min(count, int64_t(inBufferWidth) - (inSourceColumn + skip));
    count = std::min(count, int64_t(kKit_PageWidth) - (inPageColumn + skip));
    // Rows are limited by the request, the buffer's height and the page's height.
    const int64_t rows = std::min<int64_t>({inRows, inBufferHeight, kKit_PageHeight});
    if (count <= 0 || rows <= 0)
        return;
    const int64_t rowBytes = count * int64_t(sizeof(uint16_t));
    // The single copy is taken only when both start at column 0 and a clipped row is exactly one
    // row of the buffer and of the page, so the rows lie back to back in both.
    if (inSourceColumn + skip == 0 && inPageColumn + skip == 0 && rowBytes == inRowBytes &&
        rowBytes == inPageRowBytes) {
        std::memcpy(inPage, inBase, static_cast<size_t>(rows * rowBytes));
        return;
    }
    for (int64_t y = 0; y < rows; ++y) {
        const uint16_t* source = reinterpret_cast<const uint16_t*>(inBase + y * inRowBytes) + inSourceColumn + skip;
        uint16_t* destination =
            reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(inPage) + y * inPageRowBytes) + inPageColumn + skip;
        std::memcpy(destination, source, static_cast<size_t>(rowBytes));
    }
}

bool Priv_DisplayIsInitialised() { return gDisplay.IsInitialised(); }

void Priv_DisplayBeforeBox()
{
    gDisplay.Window_SetTo();
    gDisplay.Cursor_Reset();
    gDisplay.Unfade();
}

void Priv_DisplayAfterBox()
{
    gDisplay.Window_SetTo();
    gDisplay.Menubar_Hide();
}
}  // namespace

U_Window::U_Window(const U_Rect* inRect, bool inWindowed) : fCreated(true), fWindowed(inWindowed), fGameMode(false)
{
    // Without a rectangle the window covers the whole screen. The size is only logged.
    const U_Rect rect = inRect != nullptr ? *inRect : U_Rect{0, 0, kU_Display_ScreenHeight, kU_Display_ScreenWidth};
    U_App_Log("    FakeWindow created (%ix%i)", static_cast<int>(rect.right - rect.left),
              static_cast<int>(rect.bottom - rect.top));
}

namespace {
// How a copy onto the page is made: the whole page (then a flip), a full-height band of
// 16-pixel blocks, or pixel by pixel; and the part of the page it can change (it keeps the
// source's row numbers), so that only that part is presented anew.
struct Priv_PageCopy {
    // kWholePage is chosen only by the source rectangle; the destination may differ.
    enum class Kind { kWholePage, kBand, kPixels } kind;
    U_Rect source;
    U_Rect destination;
    // The band's buffer column, page column and width in pixels.
    int64_t sourceColumn;
    int64_t pageColumn;
    int64_t count;
    Kit_Video_Rect changed;
};

// Without rectangles the buffer's own rectangle is the source, and the destination equals the
// source.
Priv_PageCopy Priv_PlanPageCopy(const U_PixelBuffer* inBuffer, const U_Rect* inSourceRect,
                                const U_Rect* inDestinationRect)
{
    Priv_PageCopy copy{};
    copy.source = inSourceRect != nullptr ? *inSourceRect : *inBuffer->GetRect();
    copy.destination = inDestinationRect != nullptr ? *inDestinationRect : copy.source;
    const U_Rect& source = copy.source;
    const U_Rect& destination = copy.destination;
    const int64_t sourceWidth = int64_t(source.right) - source.left;
    const U_Rect wholePage{0, 0, kU_Display_ScreenHeight, kU_Display_ScreenWidth};
    if (Priv_RectEquals(source, wholePage))
        copy.kind = Priv_PageCopy::Kind::kWholePage;
    else if (sourceWidth > 0 && sourceWidth % kPriv_BlockPixels == 0 && source.top == 0 &&
             source.bottom == kU_Display_ScreenHeight)
        copy.kind = Priv_PageCopy::Kind::kBand;
    else
        copy.kind = Priv_PageCopy::Kind::kPixels;
    const bool fullHeight = copy.kind != Priv_PageCopy::Kind::kPixels;
    // A band starts at the even column at or before source.left. Whole-page and pixel copies use
    // source column 0.
    copy.sourceColumn = copy.kind == Priv_PageCopy::Kind::kBand ? Priv_EvenColumn(source.left) : 0;
    copy.pageColumn = Priv_EvenColumn(destination.left);
    // The destination width is rounded down to whole blocks. Example: a width of 100 copies 96
    // pixels.
    copy.count = (int64_t(destination.right) - destination.left) / kPriv_BlockPixels * kPriv_BlockPixels;

    // Whole-page and band copies change full-height columns on the page. A pixel copy changes the
    // source's rows at the destination's columns.
    const int64_t left = fullHeight ? copy.pageColumn : int64_t(destination.left);
    const int64_t width = fullHeight ? copy.count : sourceWidth;
    copy.changed = Kit_Video_Rect{Priv_PageCoordinate(left), Priv_PageCoordinate(fullHeight ? 0 : source.top),
                                  Priv_PageCoordinate(left + width),
                                  Priv_PageCoordinate(fullHeight ? kKit_PageHeight : source.bottom)};
    return copy;
}

// Whether the buffer can be copied onto the page at all (16 bits; logged when not).
bool Priv_CanCopyToPage(const U_PixelBuffer* inBuffer)
{
    // A buffer without window storage cannot be copied and is skipped silently.
    if (inBuffer == nullptr || inBuffer->GetWinBuffer() == nullptr)
        return false;
    if (inBuffer->GetDepth() != 16) {
        U_App_Log("\nDEBUG: Copy of a %i-bit Pixel Buffer to the screen not done.", inBuffer->GetDepth());
        return false;
    }
    return true;
}

// Makes the copy onto the locked page; true when it was the whole page, which is then to be
// presented.
bool Priv_MakePageCopy(const U_PixelBuffer* inBuffer, const Priv_PageCopy& inCopy, uint16_t* inPage,
                       int inPageRowBytes)
{
    uint8_t* base = nullptr;
    int32_t rowBytes = 0;
    inBuffer->GetPixelInfo(&base, &rowBytes);
    int bufferWidth = 0, bufferHeight = 0;
    inBuffer->GetDimensions(&bufferWidth, &bufferHeight);
    // A page that failed to lock, or a buffer without pixels, makes no copy and no flip.
    if (inPage == nullptr || base == nullptr)
        return false;
    if (inCopy.kind != Priv_PageCopy::Kind::kPixels) {
        // Band and whole-page copies always cover the full screen height from row 0.
        Priv_CopyBand(base, rowBytes, bufferWidth, bufferHeight, inPage, inPageRowBytes, kU_Display_ScreenHeight,
                      inCopy.sourceColumn, inCopy.pageColumn, inCopy.count);
        return inCopy.kind == Priv_PageCopy::Kind::kWholePage;
    }
    // Pixel by pixel: each source row onto the page row of the same number.
    const U_Rect& source = inCopy.source;
    const U_Rect& destination = inCopy.destination;
    // Rows keep their number: source row y lands on page row y, clipped to the buffer and the
    // page.
    const int64_t firstRow = std::max<int64_t>(source.top, 0);
    const int64_t lastRow = std::min<int64_t>({source.bottom, bufferHeight, kKit_PageHeight});
    // Buffer column x lands on page column x − source.left + destination.left. The bounds keep
    // that column inside [0, page width) and x inside the buffer. Example: source.left 10 and
    // destination.left 4 map x = 10 to page column 4.
    const int64_t firstColumn = std::max<int64_t>({source.left, 0, int64_t(source.left) - destination.left});
    const int64_t lastColumn = std::min<int64_t>(
        {source.right, bufferWidth, int64_t(source.left) - destination.left + kKit_PageWidth});
    for (int64_t y = firstRow; y < lastRow; ++y) {
        const uint16_t* from = reinterpret_cast<const uint16_t*>(base + y * rowBytes);
        uint16_t* to = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(inPage) + y * inPageRowBytes);
        for (int64_t x = firstColumn; x < lastColumn; ++x)
            to[x - source.left + destination.left] = from[x];
    }
    return false;
}
}  // namespace

void U_Window::CopyToWindow(U_PixelBuffer* inBuffer, const U_Rect* inSourceRect, const U_Rect* inDestinationRect,
                            bool)
{
    if (!Priv_CanCopyToPage(inBuffer))
        return;
    const Priv_PageCopy copy = Priv_PlanPageCopy(inBuffer, inSourceRect, inDestinationRect);
    int pageRowBytes = 0;
    // The lock names the part of the page the copy may change, and only that part is presented
    // again.
    uint16_t* page = Kit_Video_LockVideoPage(pageRowBytes, copy.changed);
    // Only a whole-page copy flips here. Partial copies wait for a later update.
    if (Priv_MakePageCopy(inBuffer, copy, page, pageRowBytes))
        Kit_Video_UpdateAndPageFlip();
}

void U_Window::CopyPairToWindow(U_PixelBuffer* inBuffer, const U_Rect* inFirstSource,
                                const U_Rect* inFirstDestination, const U_Rect* inSecondSource,
                                const U_Rect* inSecondDestination)
{
    if (!Priv_CanCopyToPage(inBuffer))
        return;
    // Both are planned first, so they can be merged before anything is written.
    const Priv_PageCopy first = Priv_PlanPageCopy(inBuffer, inFirstSource, inFirstDestination);
    const Priv_PageCopy second = Priv_PlanPageCopy(inBuffer, inSecondSource, inSecondDestination);
    // Two bands whose columns follow on in the buffer as on the page write, side by side,
    // what one band over both writes: each page column takes the buffer column at the same
    // distance, and both clip to the buffer and the page alike.
    const bool oneBand = first.kind == Priv_PageCopy::Kind::kBand && second.kind == Priv_PageCopy::Kind::kBand &&
                         first.count > 0 && second.count > 0 &&
                         first.sourceColumn - first.pageColumn == second.sourceColumn - second.pageColumn &&
                         first.pageColumn + first.count == second.pageColumn;
    // Separate copies may each flip if one is a whole page.
    if (!oneBand) {
        CopyToWindow(inBuffer, inFirstSource, inFirstDestination, false);
        CopyToWindow(inBuffer, inSecondSource, inSecondDestination, false);
        return;
    }
    Priv_PageCopy both = first;
    // The merged copy stays a band from the first plan's columns, so it never flips here. The
    // caller presents it.
    both.count = first.count + second.count;
    // The changed area is the union of both areas.
    both.changed = Kit_Video_Rect{std::min(first.changed.left, second.changed.left),
                                  std::min(first.changed.top, second.changed.top),
                                  std::max(first.changed.right, second.changed.right),
                                  std::max(first.changed.bottom, second.changed.bottom)};
    int pageRowBytes = 0;
    uint16_t* page = Kit_Video_LockVideoPage(pageRowBytes, both.changed);
    Priv_MakePageCopy(inBuffer, both, page, pageRowBytes);
}

U_Display::U_Display()
    : fWindowPtr(nullptr),
      fInitialised(false),
      fShutDownAttempted(false),
      fScreenGameRect{0, 0, 0, 0},
      fScreenViewRect{0, 0, 0, 0},
      fScreenScoreBarRect{0, 0, 0, 0},
      fFrontScoreBarRect{0, 0, 0, 0},
      fCursorShown(true),
      fWindowMode(false),
      fMenubarShown(true),
      fMenubarRect{0, 0, 0, 0},
      fMenubarHeight(0),
      fGameNarrower(false),
      fGameMode(false),
      fSuspended(false),
      fBuffer{nullptr, nullptr, nullptr},
      fGameWidth(0),
      fGameHeight(0),
      fViewWidth(0),
      fViewHeight(0),
      fScoreBarWidth(0),
      fScoreBarHeight(0),
      fBorderWidth(0)
{
}

U_Display::~U_Display() {}

void U_Display::Init(unsigned long inWidth, unsigned long inHeight, unsigned long inDepth, bool inFullScreen)
{
    // Registration happens before any other step, so a failure later in Init still leaves the
    // display registered.
    U_Manager_Register("Display", true);
    // With height 0, the menubar offset and the menubar rectangle are empty.
    fMenubarHeight = 0;
    Pub_WinSetDisplayToSize(inFullScreen);

    const U_Rect screen{0, 0, kU_Display_ScreenHeight, kU_Display_ScreenWidth};
    // Constructed without the nothrow form, a failed allocation would throw instead of reaching
    // the failure check below.
    fWindowPtr = new (std::nothrow) U_Window(&screen, fWindowMode);
    if (fWindowPtr == nullptr)
        U_Assert_MemFailure("fWindowPtr", "W_Display", 222);
    Window_SetTo();
    fMenubarRect = U_Rect{0, 0, fMenubarHeight, kU_Display_ScreenWidth};

    fGameWidth = Priv_PermInt(kPerm_Float_FrontBufferWidth);
    fGameHeight = Priv_PermInt(kPerm_Float_FrontBufferHeight);
    fViewWidth = Priv_PermInt(kPerm_Float_PlayAreaWidth);
    fViewHeight = Priv_PermInt(kPerm_Float_PlayAreaHeight);
    fScoreBarWidth = Priv_PermInt(kPerm_Float_ScoreBarWidth);
    fScoreBarHeight = Priv_PermInt(kPerm_Float_ScoreBarHeight);
    fBorderWidth = Priv_PermInt(kPerm_Float_BorderWidth);
    // The menubar offset applies only when the game is at least as wide as the screen.
    fGameNarrower = fGameWidth < kU_Display_ScreenWidth;

    // The game area is centred on the screen. Were the screen 640 wide and the game 600, the left
    // edge would be (640 − 600) / 2 = 20.
    fScreenGameRect.left = (kU_Display_ScreenWidth - fGameWidth) / 2;
    fScreenGameRect.top = (kU_Display_ScreenHeight - fGameHeight) / 2;
    fScreenGameRect.right = fScreenGameRect.left + fGameWidth;
    fScreenGameRect.bottom = fScreenGameRect.top + fGameHeight;
    // The view starts one border width inside the game area and is centred vertically by its own
    // height.
    fScreenViewRect.left = fBorderWidth + (kU_Display_ScreenWidth - fGameWidth) / 2;
    fScreenViewRect.top = (kU_Display_ScreenHeight - fViewHeight) / 2;
    fScreenViewRect.right = fScreenViewRect.left + fViewWidth;
    fScreenViewRect.bottom = fScreenViewRect.top + fViewHeight;
    // In the front buffer the score bar sits just right of the view, from row 0. On the page it
    // sits just right of the view, at the view's top.
    fFrontScoreBarRect = U_Rect{0, fViewWidth, fScoreBarHeight, fViewWidth + fScoreBarWidth};
    fScreenScoreBarRect.left = fScreenViewRect.right;
    fScreenScoreBarRect.top = fScreenViewRect.top;
    fScreenScoreBarRect.right = fScreenScoreBarRect.left + fScoreBarWidth;
    fScreenScoreBarRect.bottom = fScreenScoreBarRect.top + fScoreBarHeight;

    // The first two buffers have the requested size. The third is exactly the score bar's size.
    const int sizes[kU_Display_NumBuffers][2] = {{static_cast<int>(inWidth), static_cast<int>(inHeight)},
                                                 {static_cast<int>(inWidth), static_cast<int>(inHeight)},
                                                 {fScoreBarWidth, fScoreBarHeight}};
    for (int whichBuffer = 0; whichBuffer < kU_Display_NumBuffers; ++whichBuffer) {
        // Deleting the old buffer first lets Init run again without leaking; null is deleted
        // harmlessly on the first run.
        delete fBuffer[whichBuffer];
        fBuffer[whichBuffer] = new (std::nothrow) U_PixelBuffer();
        if (fBuffer[whichBuffer] == nullptr)
            U_Assert_MemFailure("fBuffer[whichBuffer]", "W_Display", 93);
        fBuffer[whichBuffer]->Create(sizes[whichBuffer][0], sizes[whichBuffer][1], static_cast<int>(inDepth), false);
        // Painting black keeps unused page areas black after a copy.
        fBuffer[whichBuffer]->Paint(U_Utils_Color_RGB{0, 0, 0});
        U_App_Log("    Permanent Display Buffer %i created (%ix%ix%i)", whichBuffer, sizes[whichBuffer][0],
                  sizes[whichBuffer][1], static_cast<int>(inDepth));
    }
    fInitialised = true;
    fShutDownAttempted = false;
    fMenubarShown = false;

    // The hooks are installed last, so error boxes use the display only once it is fully built.
    U_Error_Hooks hooks = U_Error_GetHooks();
    hooks.displayIsInitialised = Priv_DisplayIsInitialised;
    hooks.displayBeforeBox = Priv_DisplayBeforeBox;
    hooks.displayAfterBox = Priv_DisplayAfterBox;
    U_Error_SetHooks(hooks);
}

void U_Display::ShutDown()
{
    // Deregistration happens even when the display was never initialised.
    U_Manager_Deregister("Display", true);
    if (!fInitialised)
        return;
    if (fShutDownAttempted) {
        U_App_Log("DEBUG: Display Shut Down Already attempted!");
        return;
    }
    fShutDownAttempted = true;
    Window_SetTo();
    // The fade is undone while the video is still held, before it is released.
    Unfade();
    Kit_Video_ReleaseVideo();
    // Buffers go before the window. Every pointer is nulled, so a later Init starts clean.
    for (U_PixelBuffer*& buffer : fBuffer) {
        delete buffer;
        buffer = nullptr;
    }
    delete fWindowPtr;
    fWindowPtr = nullptr;
    fInitialised = false;
}

U_PixelBuffer* U_Display::GetPermanentBufferPtr(U_Display_BufferID inWhichBuffer)
{
    // Valid IDs are 0 to kU_Display_NumBuffers − 1.
    if (inWhichBuffer < 0 || inWhichBuffer >= kU_Display_NumBuffers)
        U_Assert_DataFailure("FALSE", "W_Display", 129);
    return fBuffer[inWhichBuffer];
}

void U_Display::Window_SetTo()
{
    // Before Init, or after ShutDown, this does nothing.
    if (!fInitialised)
        return;
    if (fWindowPtr == nullptr) {
        U_App_Log("\nERROR: Attempted to set to a NULL window!");
        return;
    }
    fWindowPtr->SetTo();
}

void U_Display::ConvertFrontBufferRectToWindow(U_Rect* inOutRect) const
{
    // Front-buffer coordinates become page coordinates by shifting them by the game area's
    // top-left corner.
    inOutRect->top += fScreenGameRect.top;
    inOutRect->bottom += fScreenGameRect.top;
    inOutRect->left += fScreenGameRect.left;
    inOutRect->right += fScreenGameRect.left;
}

void U_Display::Cursor_Hide()
{
    // The kit is called only when the state changes, so repeated hides make one kit call.
    if (fCursorShown)
        Kit_OSCursorHide();
    fCursorShown = false;
}

void U_Display::Cursor_Show()
{
    if (!fCursorShown)
        Kit_OSCursorShow();
    fCursorShown = true;
}

void U_Display::Cursor_SetToWatch() { Kit_OSCursorSet(Kit_Cursor::kWait); }

void U_Display::Cursor_Reset()
{
    if (!fInitialised)
        return;
    // The cursor is forced back to shown whatever the earlier state, so later Cursor_Hide calls
    // take effect.
    Kit_OSCursorReset();
    Kit_OSCursorShow();
    fCursorShown = true;
}

// While suspended, the paused-game update and the border drawing do nothing.
void U_Display::Suspend() { fSuspended = true; }
void U_Display::Resume() { fSuspended = false; }

void U_Display::EnterGameMode()
{
    if (fWindowPtr != nullptr)
        fWindowPtr->SetGameMode(true);
}

void U_Display::ExitGameMode()
{
    if (fWindowPtr != nullptr)
        fWindowPtr->SetGameMode(false);
}

void U_Display::Priv_HideStrayCursor()
{
    // If the cursor should be hidden but the system shows it again, it is hidden once more before
    // drawing.
    if (!fCursorShown && Kit_OSCursorIsVisible())
        Kit_OSCursorHide();
}

// When offset, the rows under the menubar are left out of the copy.
int32_t U_Display::Priv_MenubarOffset() const { return fMenubarShown && !fGameNarrower ? fMenubarHeight : 0; }

void U_Display::CopyBufferToWindow(U_PixelBuffer* inBuffer, const U_Rect* inSourceRect,
                                   const U_Rect* inDestinationRect)
{
    if (fWindowPtr != nullptr)
        fWindowPtr->CopyToWindow(inBuffer, inSourceRect, inDestinationRect, false);
}

void U_Display::CopyGameAreaToDisplay()
{
    // Only the view's part of the front buffer, from its top-left corner, goes to the view
    // rectangle on the page.
    const U_Rect source{0, 0, fViewHeight, fViewWidth};
    CopyBufferToWindow(fBuffer[kU_Display_Buffer_Front], &source, &fScreenViewRect);
}

void U_Display::CopyFrontBufferToDisplay()
{
    Priv_HideStrayCursor();
    U_Rect source{0, 0, fGameHeight, fGameWidth};
    U_Rect destination = fScreenGameRect;
    // Source and destination tops move together, so the rows stay aligned while the menubar rows
    // are left out.
    source.top += Priv_MenubarOffset();
    destination.top += Priv_MenubarOffset();
    CopyBufferToWindow(fBuffer[kU_Display_Buffer_Front], &source, &destination);
}

void U_Display::UpdateDisplayWhenGamePaused()
{
    if (fSuspended || !fInitialised)
        return;
    Priv_HideStrayCursor();
    const U_Rect viewSource{0, 0, fViewHeight, fViewWidth};
    U_Rect scoreSource = fFrontScoreBarRect;
    U_Rect scoreDestination = fScreenScoreBarRect;
    scoreSource.top += Priv_MenubarOffset();
    scoreDestination.top += Priv_MenubarOffset();
    // The view, then the score bar: one copy when they sit side by side alike in the front
    // buffer and on the page (the whole page, row for row, in the usual layout).
    if (fWindowPtr != nullptr)
        fWindowPtr->CopyPairToWindow(fBuffer[kU_Display_Buffer_Front], &viewSource, &fScreenViewRect, &scoreSource,
                                     &scoreDestination);
    // The borders are drawn after the copies, so they cover the game area's edges. The flip then
    // presents all three changes at once.
    DrawBlackBorders();
    Kit_Video_UpdateAndPageFlip();
}

void U_Display::DrawBlackBorders()
{
    if (fSuspended || fBorderWidth <= 0)
        return;
    // Whole 32-bit words of two pixels each: the width rounded up to an even number.
    const int64_t pixels = ((int64_t(fBorderWidth) - 1) / 2 + 1) * 2;
    // One strip is at the game area's left edge; the other ends at its right edge. Both start on
    // even columns.
    const int64_t strips[2] = {Priv_EvenColumn(fScreenGameRect.left),
                               Priv_EvenColumn(static_cast<int32_t>(int64_t(fScreenGameRect.left) + fGameWidth -
                                                                    fBorderWidth))};
    const int64_t firstRow = std::max<int64_t>(fScreenGameRect.top, 0);
    const int64_t lastRow = std::min<int64_t>(int64_t(fScreenGameRect.top) + fGameHeight, kKit_PageHeight);
    // The locked area spans both strips and every row of the game area on the page.
    const Kit_Video_Rect changed{Priv_PageCoordinate(std::min(strips[0], strips[1])), Priv_PageCoordinate(firstRow),
                                 Priv_PageCoordinate(std::max(strips[0], strips[1]) + pixels),
                                 Priv_PageCoordinate(lastRow)};
    int pageRowBytes = 0;
    uint16_t* page = Kit_Video_LockVideoPage(pageRowBytes, changed);
    if (page == nullptr)
        return;
    for (const int64_t strip : strips) {
        // Each strip is clipped to the page. A strip wholly off the page is skipped.
        const int64_t from = std::max<int64_t>(strip, 0);
        const int64_t to = std::min<int64_t>(strip + pixels, kKit_PageWidth);
        if (from >= to)
            continue;
        for (int64_t y = firstRow; y < lastRow; ++y) {
            uint16_t* row = reinterpret_cast<uint16_t*>(reinterpret_cast<uint8_t*>(page) + y * pageRowBytes);
            std::fill(row + from, row + to, kU_Pixel16_Black);
        }
    }
}

void U_Display::Pub_WinSetDisplayToSize(bool inFullScreen)
{
    // The keyboard is polled before the Alt key is read.
    CVKeyboardKbhit();
    const bool altHeld = Kit_KeyboardIsPressed(Kit_KeyCode_FromScan(kPriv_AltScanCode));
    // Holding Alt forces windowed mode even when full screen was asked for.
    const bool fullScreen = inFullScreen && !altHeld;
    bool done = false;
    if (fullScreen) {
        // Full screen is tried with the kit's flag set, and then with it clear, before failing.
        done = Kit_Video_SetDisplayToSize(kU_Display_ScreenWidth, kU_Display_ScreenHeight, true) ||
               Kit_Video_SetDisplayToSize(kU_Display_ScreenWidth, kU_Display_ScreenHeight, false);
    } else {
        done = Kit_Video_SetDisplayToSize(kU_Display_ScreenWidth, kU_Display_ScreenHeight, false);
    }
    if (!done) {
        U_App_Log("\nERROR: SetDisplayToSize failure!  Video could not be initialized.\n");
        // The numbers differ for a full-screen and a windowed failure, so the report shows which
        // attempt failed.
        U_Assert_ToolFailure("FALSE", "W_Display", fullScreen ? 1007 : 1016);
    }
    U_App_Log("\nVideo Format RGB Shift %d %d %d, RGB Bits %d %d %d", kPriv_RedShift, kPriv_GreenShift,
              kPriv_BlueShift, kPriv_ChannelBits, kPriv_ChannelBits, kPriv_ChannelBits);
}
