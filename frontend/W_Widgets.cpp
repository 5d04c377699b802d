// The dialogs' widget set: layout from dialog units, the modal session over the window's
// events, one pass of input (mouse, keys, pads) and the drawing of every control kind.
#include "W_Widgets.h"

#include "G_Text.h"
#include "Kit_Input.h"
#include "U_App.h"
#include "U_Display.h"
#include "U_Music.h"
#include "U_PixelBuffer.h"
#include "U_Sprite.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace {
// Dialog units become pixels at 9/5 across and 7/4 down, truncated: a button 50 by 14 units is 90
// by 24 pixels.
constexpr int kPriv_UnitXNum = 9, kPriv_UnitXDen = 5;
constexpr int kPriv_UnitYNum = 7, kPriv_UnitYDen = 4;
// Pads beyond this count are not read; fPadsBefore holds one entry per pad.
constexpr int kPriv_MaxPads = 8;
// Masked off every pad reading before it is compared or reported.
constexpr uint32_t kPriv_IgnoredPadBits = 0x0F00;
// Pad bits the dialogs answer to when they do not capture the pads.
constexpr uint32_t kPriv_PadLeft = 0x11, kPriv_PadRight = 0x22, kPriv_PadUp = 0x44, kPriv_PadDown = 0x88;
// The accept button activates the focused control other than a trackbar; the back button sends
// kW_Command_Cancel.
constexpr uint32_t kPriv_PadAccept = 0x1000, kPriv_PadBack = 0x2000;
// Kit key codes of the keys that move the focus and the trackbars.
constexpr int kPriv_KeyUp = 97, kPriv_KeyLeft = 99, kPriv_KeyRight = 100, kPriv_KeyDown = 102;
constexpr int kPriv_KeyPageUp = 98, kPriv_KeyPageDown = 103;
// During a key capture these are pressed-and-cleared every pass, so a press made while an editor
// waits cannot move the focus once the wait is over.
constexpr int kPriv_NavigationKeys[] = {kPriv_KeyUp, kPriv_KeyLeft, kPriv_KeyRight, kPriv_KeyDown, kPriv_KeyPageUp,
                                        kPriv_KeyPageDown};
// PageUp and PageDown move a trackbar by 10 and the arrows by 1; a pad direction moves it by
// kPriv_PadTrackbarStep, which is 5.
constexpr int kPriv_TrackbarPage = 10;
constexpr int kPriv_PadTrackbarStep = 5;

// 5 bits per channel, red highest. Amber (255, 178, 52) becomes 31 << 10 | 22 << 5 | 6.
constexpr uint16_t Priv_RGB(int r, int g, int b)
{
    return static_cast<uint16_t>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}
// The game's look: night-blue steel panels, amber for what has the focus, ivory lettering.
constexpr uint16_t kPriv_Black = Priv_RGB(0, 0, 0);
constexpr uint16_t kPriv_Night = Priv_RGB(8, 12, 30);
constexpr uint16_t kPriv_Deep = Priv_RGB(18, 26, 56);
constexpr uint16_t kPriv_SteelDark = Priv_RGB(36, 46, 76);
constexpr uint16_t kPriv_Steel = Priv_RGB(78, 96, 138);
constexpr uint16_t kPriv_SteelLight = Priv_RGB(160, 178, 212);
constexpr uint16_t kPriv_Amber = Priv_RGB(255, 178, 52);
constexpr uint16_t kPriv_AmberDeep = Priv_RGB(214, 104, 22);
constexpr uint16_t kPriv_Ivory = Priv_RGB(242, 238, 224);
constexpr uint16_t kPriv_Grey = Priv_RGB(112, 122, 146);
constexpr uint32_t kPriv_DimBlend = 12;        // the screen under a dialog (32 leaves it as it is)
constexpr uint32_t kPriv_DimBlendNested = 17;  // a dialog under another, already dimmed once

// Counts the modal dialogs opened and closed: a dialog that finds it changed since its last
// pass had another over it, and takes the pads as they are now without new presses.
uint32_t sPriv_ModalChanges = 0;
// Set by the handler while a session is open. Every W_Dialog::Process then returns Cancel at once,
// so nested loops unwind until the outermost W_Modal_End clears it.
bool sPriv_WindowClosed = false;
// What closed it: the window, or the system's request to end, which is handed on as such.
Kit_WindowEvent sPriv_ClosedBy = Kit_WindowEvent::kCloseRequested;
// The program's handler, saved at the outermost W_Modal_Begin and put back at the outermost End.
Kit_WindowEventHandler sPriv_ProgramHandler = nullptr;
// The levels of the modal session, outermost first, each with its dialog's abandon routine
// (NULL where it has none).
std::vector<void (*)()> sPriv_Modals;

// On a lost display, the abandon routines run innermost first, and the event then goes on to the
// program's handler. Close and end requests are only recorded; an end replaces an earlier close,
// but a later close does not replace an end.
void Priv_WindowEvent(Kit_WindowEvent inEvent)
{
    if (inEvent == Kit_WindowEvent::kDisplayLost)
        for (auto routine = sPriv_Modals.rbegin(); routine != sPriv_Modals.rend(); ++routine)
            if (*routine != nullptr)
                (*routine)();
    if (inEvent == Kit_WindowEvent::kCloseRequested || inEvent == Kit_WindowEvent::kEndRequested) {
        if (!sPriv_WindowClosed || inEvent == Kit_WindowEvent::kEndRequested)
            sPriv_ClosedBy = inEvent;
        sPriv_WindowClosed = true;
        return;
    }
    if (sPriv_ProgramHandler != nullptr)
        sPriv_ProgramHandler(inEvent);
}

// Clears mouse buttons, keys and pending app events, so the click or key that opened or closed a
// dialog does not act in the next one.
void Priv_ForgetInput()
{
    Kit_MouseClearButtons();
    Kit_KeyboardFlush();
    U_App_Event_Clear();
}

// The whole screen; also the clip for every fill.
U_Rect Priv_Page() { return U_Rect{0, 0, kU_Display_ScreenHeight, kU_Display_ScreenWidth}; }

int32_t Priv_Width(const U_Rect& r) { return r.right - r.left; }
int32_t Priv_Height(const U_Rect& r) { return r.bottom - r.top; }

// Half-open: the right and bottom edges are outside.
bool Priv_Contains(const U_Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

// A filled rectangle through the colour-strip blitter, drawn at once.
void Priv_Fill(const U_Rect& inRect, uint16_t inColour, uint32_t inBlend = 0)
{
    // Empty or inverted rectangles are skipped.
    if (inRect.right <= inRect.left || inRect.bottom <= inRect.top)
        return;
    U_Sprite_Settings request = kU_Sprite_DefaultSettings;
    request.spriteID = kU_Sprite_ID_ColorStrip;
    request.stripRect = inRect;
    request.stripColor = inColour;
    request.blendAmount = inBlend;
    request.clipRect = Priv_Page();
    request.drawNow = true;
    U_Sprite_Draw(&request);
}

// A one-pixel outline: inLight on the top and left edges, inDark on the bottom and right.
void Priv_Bevel(const U_Rect& r, uint16_t inLight, uint16_t inDark)
{
    // Top row, left column, bottom row and right column, in that order. The dark edges are drawn
    // last, so they own the bottom-left and top-right corners.
    Priv_Fill(U_Rect{r.top, r.left, r.top + 1, r.right}, inLight);
    Priv_Fill(U_Rect{r.top, r.left, r.bottom, r.left + 1}, inLight);
    Priv_Fill(U_Rect{r.bottom - 1, r.left, r.bottom, r.right}, inDark);
    Priv_Fill(U_Rect{r.top, r.right - 1, r.bottom, r.right}, inDark);
}

U_Rect Priv_Inset(const U_Rect& r, int inBy) { return U_Rect{r.top + inBy, r.left + inBy, r.bottom - inBy, r.right - inBy}; }

G_Text_Settings Priv_TextSettings(const std::string& inText, uint16_t inColour)
{
    G_Text_Settings settings = kG_Text_DefaultSettings;
    // Text longer than the settings buffer is cut.
    U_Utils_String_Safe_strncpy(settings.text, inText.c_str(), sizeof(settings.text) - 1);
    settings.fontSlot = kG_Text_Font_Small;
    settings.spaceBetweenChars = 0;  // the small glyphs carry their own spacing
    settings.colorise = true;
    settings.coloriseColor = inColour;
    settings.drawNow = true;
    return settings;
}

// Measured from "Ag" on each call; it is used to centre text rows and to size group labels.
int32_t Priv_LineHeight()
{
    U_Rect rect;
    const G_Text_Settings probe = Priv_TextSettings("Ag", kPriv_Ivory);
    G_Text_GetRect(&probe, &rect);
    return Priv_Height(rect);
}

// A text whose left edge (or centre) is at x, centred on the row between inTop and inBottom.
void Priv_Text(const std::string& inText, int32_t inX, int32_t inTop, int32_t inBottom, uint16_t inColour,
               bool inCentred = false)
{
    G_Text_Settings settings = Priv_TextSettings(inText, inColour);
    settings.x = inX;
    // In a row from 10 to 24 with a line height of 8, the text's top is at 10 + (14 - 8) / 2 = 13.
    settings.y = inTop + (inBottom - inTop - Priv_LineHeight()) / 2;
    if (inCentred)
        settings.format = kG_Text_Format_Centre;
    G_Text_Draw(&settings, nullptr);
}

int32_t Priv_TextWidth(const std::string& inText)
{
    U_Rect rect;
    const G_Text_Settings settings = Priv_TextSettings(inText, kPriv_Ivory);
    G_Text_GetRect(&settings, &rect);
    return Priv_Width(rect);
}

bool Priv_IsButton(W_Kind inKind) { return inKind == W_Kind::kButton || inKind == W_Kind::kDefaultButton; }
bool Priv_IsInteractive(W_Kind inKind)
{
    return Priv_IsButton(inKind) || inKind == W_Kind::kCheckBox || inKind == W_Kind::kTrackbar;
}

// The x of a trackbar's value, and the value under an x, along the usable part of its groove.
constexpr int kPriv_ThumbWidth = 9;
// The ends keep half a thumb clear of the groove's ends. A 100-pixel trackbar starting at x 0 has
// its usable track from 6 to 93.
int32_t Priv_TrackLeft(const W_Control& c) { return c.rect.left + kPriv_ThumbWidth / 2 + 2; }
int32_t Priv_TrackRight(const W_Control& c) { return c.rect.right - kPriv_ThumbWidth / 2 - 3; }
int32_t Priv_TrackX(const W_Control& c)
{
    const int span = std::max(c.maximum - c.minimum, 1);
    // The span is at least 1, so a trackbar whose minimum equals its maximum cannot divide by
    // zero. On the 6-to-93 track, value 50 of 0 to 100 sits at 6 + 87 * 50 / 100 = 49.
    return Priv_TrackLeft(c) + (Priv_TrackRight(c) - Priv_TrackLeft(c)) * (c.value - c.minimum) / span;
}
int Priv_TrackValueAt(const W_Control& c, int inX)
{
    const int width = std::max(Priv_TrackRight(c) - Priv_TrackLeft(c), 1);
    const int x = std::clamp(inX - Priv_TrackLeft(c), 0, width);
    // Rounds to the nearest value. An x at or past the right end gives offset 87, and (100 * 87 +
    // 43) / 87 = 100, the maximum; an x left of the track gives the minimum.
    return c.minimum + ((c.maximum - c.minimum) * x + width / 2) / width;
}

void Priv_DrawStatic(const W_Control& c)
{
    Priv_Text(c.text, c.rect.left, c.rect.top, c.rect.bottom, c.enabled ? kPriv_SteelLight : kPriv_Grey);
}

// Centred in the game font with shadows, horizontally and vertically, using the text's measured
// height.
void Priv_DrawTitle(const W_Control& c)
{
    G_Text_Settings settings = Priv_TextSettings(c.text, kPriv_Amber);
    settings.fontSlot = kG_Text_Font_Game;
    settings.format = kG_Text_Format_Centre;
    settings.x = (c.rect.left + c.rect.right) / 2;
    U_Rect rect;
    G_Text_GetRect(&settings, &rect);
    settings.y = (c.rect.top + c.rect.bottom - Priv_Height(rect)) / 2;
    settings.drawShadows = true;
    G_Text_Draw(&settings, nullptr);
}

void Priv_DrawGroup(const W_Control& c, int32_t inLine)
{
    // The frame's top is lowered by half a line so the label sits across it. The fill behind the
    // label hides that stretch of the frame.
    const U_Rect frame{c.rect.top + inLine / 2, c.rect.left, c.rect.bottom, c.rect.right};
    Priv_Bevel(frame, kPriv_Steel, kPriv_Steel);
    Priv_Bevel(Priv_Inset(frame, 1), kPriv_Night, kPriv_Night);
    const int32_t width = Priv_TextWidth(c.text);
    Priv_Fill(U_Rect{c.rect.top, c.rect.left + 8, c.rect.top + inLine, c.rect.left + 14 + width}, kPriv_Deep);
    Priv_Text(c.text, c.rect.left + 11, c.rect.top, c.rect.top + inLine, kPriv_Amber);
}

void Priv_DrawButton(const W_Control& c, bool inFocus, bool inHot, bool inDown)
{
    const bool isDefault = c.kind == W_Kind::kDefaultButton;
    Priv_Fill(c.rect, isDefault ? kPriv_AmberDeep : kPriv_Black);
    const U_Rect face = Priv_Inset(c.rect, 1);
    // Shading order: disabled first, then held down, then under the mouse, then the normal face.
    Priv_Fill(face, !c.enabled ? kPriv_Deep : inDown ? kPriv_Night : inHot ? kPriv_Steel : kPriv_SteelDark);
    if (inDown)
        Priv_Bevel(face, kPriv_Black, kPriv_SteelDark);
    else
        Priv_Bevel(face, c.enabled ? kPriv_SteelLight : kPriv_SteelDark, kPriv_Night);
    if (inFocus)
        Priv_Bevel(Priv_Inset(face, 2), kPriv_Amber, kPriv_Amber);
    const uint16_t colour = !c.enabled ? kPriv_Grey : inFocus ? kPriv_Amber : kPriv_Ivory;
    // A held button's label moves one pixel right and down.
    const int shift = inDown ? 1 : 0;
    Priv_Text(c.text, (c.rect.left + c.rect.right) / 2 + shift, c.rect.top + shift, c.rect.bottom + shift, colour,
              true);
}

void Priv_DrawCheckBox(const W_Control& c, bool inFocus, bool inHot)
{
    // An 11-pixel box centred vertically; the label starts 6 pixels to its right.
    const int32_t size = 11;
    const int32_t top = c.rect.top + (Priv_Height(c.rect) - size) / 2;
    const U_Rect box{top, c.rect.left, top + size, c.rect.left + size};
    Priv_Fill(box, kPriv_Night);
    Priv_Bevel(box, kPriv_Black, inHot && c.enabled ? kPriv_SteelLight : kPriv_Steel);
    if (c.checked)
        Priv_Fill(Priv_Inset(box, 3), c.enabled ? kPriv_Amber : kPriv_Grey);
    const uint16_t colour = !c.enabled ? kPriv_Grey : inFocus ? kPriv_Amber : kPriv_Ivory;
    Priv_Text(c.text, c.rect.left + size + 6, c.rect.top, c.rect.bottom, colour);
}

void Priv_DrawTrackbar(const W_Control& c, bool inFocus, bool inHot, bool inDragging)
{
    const int32_t middle = (c.rect.top + c.rect.bottom) / 2;
    const U_Rect groove{middle - 2, c.rect.left + 2, middle + 3, c.rect.right - 2};
    Priv_Fill(groove, kPriv_Night);
    Priv_Bevel(groove, kPriv_Black, kPriv_Steel);
    const int32_t x = Priv_TrackX(c);
    Priv_Fill(U_Rect{middle - 1, groove.left + 1, middle + 2, x}, c.enabled ? kPriv_AmberDeep : kPriv_SteelDark);
    // The thumb's half height comes from the rectangle, capped at 8 pixels.
    const int32_t half = std::min<int32_t>(Priv_Height(c.rect) / 2 - 1, 8);
    const U_Rect thumb{middle - half, x - kPriv_ThumbWidth / 2, middle + half + 1, x + kPriv_ThumbWidth / 2 + 1};
    Priv_Fill(thumb, inDragging || inFocus ? kPriv_Amber : inHot ? kPriv_SteelLight : kPriv_Steel);
    Priv_Bevel(thumb, kPriv_Ivory, kPriv_Night);
}
}  // namespace

// Centred on the screen; a caption adds kW_CaptionHeight. The preferences template, 330 by 233
// units with no caption, gives 594 by 407 pixels.
U_Rect W_Template_DialogRect(const W_Template& inTemplate)
{
    const int32_t width = inTemplate.width * kPriv_UnitXNum / kPriv_UnitXDen;
    const int32_t height =
        inTemplate.height * kPriv_UnitYNum / kPriv_UnitYDen + (inTemplate.caption != nullptr ? kW_CaptionHeight : 0);
    const int32_t left = (kU_Display_ScreenWidth - width) / 2, top = (kU_Display_ScreenHeight - height) / 2;
    return U_Rect{top, left, top + height, left + width};
}

U_Rect W_Template_ControlRectAt(const W_Template& inTemplate, size_t inIndex)
{
    const U_Rect dialog = W_Template_DialogRect(inTemplate);
    // Controls are laid out below the caption bar when there is one.
    const int32_t clientTop = dialog.top + (inTemplate.caption != nullptr ? kW_CaptionHeight : 0);
    const W_Template_Control& c = inTemplate.controls[inIndex];
    const int32_t left = dialog.left + c.x * kPriv_UnitXNum / kPriv_UnitXDen;
    const int32_t top = clientTop + c.y * kPriv_UnitYNum / kPriv_UnitYDen;
    return U_Rect{top, left, top + c.height * kPriv_UnitYNum / kPriv_UnitYDen,
                  left + c.width * kPriv_UnitXNum / kPriv_UnitXDen};
}

U_Rect W_Template_ControlRect(const W_Template& inTemplate, int inID)
{
    for (size_t i = 0; i < inTemplate.numControls; ++i)
        if (inTemplate.controls[i].id == inID)
            return W_Template_ControlRectAt(inTemplate, i);
    // An unknown ID gives an empty rectangle.
    return U_Rect{0, 0, 0, 0};
}

// Each change to the counter makes every open dialog resync its pads on its next pass. Only the
// outermost level installs the handler and clears the closed flag. inAbandon may be null.
void W_Modal_Begin(void (*inAbandon)())
{
    ++sPriv_ModalChanges;
    sPriv_Modals.push_back(inAbandon);
    if (sPriv_Modals.size() == 1) {
        sPriv_WindowClosed = false;
        sPriv_ProgramHandler = Kit_GetWindowEventHandler();
        Kit_SetWindowEventHandler(Priv_WindowEvent);
    }
    // Input is flushed on entry, so the press that opened the dialog does not act inside it.
    Priv_ForgetInput();
}

void W_Modal_End()
{
    ++sPriv_ModalChanges;
    Priv_ForgetInput();
    // An End without a matching Begin only flushes input.
    if (sPriv_Modals.empty())
        return;
    sPriv_Modals.pop_back();
    if (!sPriv_Modals.empty())
        return;
    Kit_SetWindowEventHandler(sPriv_ProgramHandler);
    const Kit_WindowEventHandler program = std::exchange(sPriv_ProgramHandler, nullptr);
    // A close recorded during the session is handed on once, after the program's handler is back
    // in place, and the flag is cleared.
    if (std::exchange(sPriv_WindowClosed, false) && program != nullptr)
        program(sPriv_ClosedBy);
}

bool W_Modal_WindowClosed() { return sPriv_WindowClosed; }

// The dialog must be built after its W_Modal_Begin. fDim reads the depth that call pushed, so a
// depth above 1 means the dialog sits over another. fModalChangesSeen starts one behind the
// counter, so the first pad pass resyncs and a button held when the dialog opens is not a press.
W_Dialog::W_Dialog(const W_Template& inTemplate)
    : fRect(W_Template_DialogRect(inTemplate)),
      fHasCaption(inTemplate.caption != nullptr),
      fCaption(inTemplate.caption != nullptr ? inTemplate.caption : ""),
      fSaved(nullptr),
      fFocus(0),
      fHot(-1),
      fPressed(-1),
      fDragging(-1),
      fCapture(kW_Capture_None),
      fDirty(true),
      fDim(sPriv_Modals.size() > 1 ? kPriv_DimBlendNested : kPriv_DimBlend),
      fModalChangesSeen(sPriv_ModalChanges - 1),
      fLastPass(U_App_GetTickCount()),
      fPadPressed(false),
      fPadPressPad(0),
      fPadPressButtons(0)
{
    for (size_t i = 0; i < inTemplate.numControls; ++i) {
        const W_Template_Control& t = inTemplate.controls[i];
        W_Control control;
        control.id = t.id;
        control.kind = t.kind;
        control.text = t.text != nullptr ? t.text : "";
        control.rect = W_Template_ControlRectAt(inTemplate, i);
        fControls.push_back(control);
    }
    // Zeroed here; the first pass records what is held without reporting it.
    fPadsBefore.assign(kPriv_MaxPads, 0);
    // A copy of the front buffer. Each Draw starts from it, and the destructor puts it back on
    // screen.
    if (gDisplay.IsInitialised()) {
        U_PixelBuffer* front = gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front);
        fSaved = new U_PixelBuffer(kU_Display_ScreenWidth, kU_Display_ScreenHeight, 16);
        front->CopyTo(fSaved, nullptr, nullptr, false);
    }
}

W_Dialog::~W_Dialog()
{
    // Restores the screen as it was before the dialog, if a copy was taken.
    if (fSaved != nullptr && gDisplay.IsInitialised()) {
        fSaved->CopyTo(gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front), nullptr, nullptr, false);
        gDisplay.CopyFrontBufferToDisplay();
    }
    delete fSaved;
}

W_Control* W_Dialog::Find(int inID)
{
    for (W_Control& control : fControls)
        if (control.id == inID)
            return &control;
    return nullptr;
}

void W_Dialog::SetCaption(const std::string& inCaption)
{
    fCaption = inCaption;
    fDirty = true;
}

void W_Dialog::SetFocus(int inID)
{
    fFocus = inID;
    fDirty = true;
}

// A capture change drops any press not yet taken, so a press made under the old mode is not handed
// over.
void W_Dialog::SetCapture(int inCapture)
{
    fCapture = inCapture;
    fPadPressed = false;
}

// Hands over the held press once and then clears it.
bool W_Dialog::TakePadPress(int& outPad, uint32_t& outButtons)
{
    if (!fPadPressed)
        return false;
    fPadPressed = false;
    outPad = fPadPressPad;
    outButtons = fPadPressButtons;
    return true;
}

bool W_Dialog::Priv_Focusable(const W_Control& inControl) const
{
    return inControl.enabled && Priv_IsInteractive(inControl.kind);
}

// The first focusable control in array order under the point wins; disabled and non-interactive
// controls are passed over.
int W_Dialog::Priv_ControlAt(int inX, int inY) const
{
    for (size_t i = 0; i < fControls.size(); ++i)
        if (Priv_Focusable(fControls[i]) && Priv_Contains(fControls[i].rect, inX, inY))
            return static_cast<int>(i);
    return -1;
}

void W_Dialog::Priv_Push(W_EventKind inKind, int inID) { fEvents.push_back(W_Event{inKind, inID}); }

// Steps from the focused control in array order, wraps around and stops at the first focusable
// control. With 5 controls and the focus on index 4, a step of 1 tries (4 + 1 + 5) % 5 = 0. Adding
// count * n keeps the sum from going negative.
void W_Dialog::Priv_MoveFocus(int inStep)
{
    const int count = static_cast<int>(fControls.size());
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (fControls[i].id == fFocus)
            at = i;
    for (int n = 1; n <= count; ++n) {
        // With no focused control found, a forward step starts at index 0 and a backward step at
        // count - 1.
        const int i = ((at < 0 ? (inStep > 0 ? -1 : 0) : at) + inStep * n + count * n) % count;
        if (Priv_Focusable(fControls[i])) {
            SetFocus(fControls[i].id);
            return;
        }
    }
}

// A check box is toggled before its command is pushed, so the handler reads the new state.
// Trackbars change only through Priv_SetTrackbar.
void W_Dialog::Priv_Activate(int inIndex)
{
    W_Control& c = fControls[inIndex];
    if (!c.enabled)
        return;
    if (c.kind == W_Kind::kCheckBox)
        c.checked = !c.checked;
    if (c.kind == W_Kind::kCheckBox || Priv_IsButton(c.kind))
        Priv_Push(W_EventKind::kCommand, c.id);
    fDirty = true;
}

// The value is clamped, and nothing is pushed when it is unchanged, so holding a drag still sends
// no repeated scroll events.
void W_Dialog::Priv_SetTrackbar(int inIndex, int inValue)
{
    W_Control& c = fControls[inIndex];
    const int value = std::clamp(inValue, c.minimum, c.maximum);
    if (value == c.value)
        return;
    c.value = value;
    fDirty = true;
    Priv_Push(W_EventKind::kScroll, c.id);
}

// A press on a control focuses it and starts either a drag or a button press. The press activates
// only if it is released over the same control.
void W_Dialog::Priv_Mouse()
{
    int x = 0, y = 0;
    Kit_MouseReadAbs(x, y);
    const bool pressed = Kit_MouseHasBeenPressedClear();
    const bool released = Kit_MouseHasBeenReleasedClear();
    const int under = Priv_ControlAt(x, y);
    if (under != fHot) {
        fHot = under;
        fDirty = true;
    }
    if (pressed && under >= 0) {
        const W_Control& c = fControls[under];
        SetFocus(c.id);
        if (c.kind == W_Kind::kTrackbar)
            fDragging = under;
        else
            fPressed = under;
    }
    if (fDragging >= 0)
        Priv_SetTrackbar(fDragging, Priv_TrackValueAt(fControls[fDragging], x));
    // With no button reported down, a press or drag also ends without activation, even if the
    // release itself was missed.
    if (released || Kit_MouseReadButtons() == 0) {
        if (released && fPressed >= 0 && fPressed == under)
            Priv_Activate(fPressed);
        if (fPressed >= 0 || fDragging >= 0)
            fDirty = true;
        fPressed = -1;
        fDragging = -1;
    }
}

void W_Dialog::Priv_Keys()
{
    // While keys are captured, the editor reads raw keys itself. The typed characters are drained
    // so they do not act here later.
    if ((fCapture & kW_Capture_Keys) != 0) {
        // The editor takes the raw keys: the characters and the keys' reports are not ours.
        while (Kit_KeyboardGet() != 0) {
        }
        for (int key : kPriv_NavigationKeys)
            Kit_KeyboardHasBeenPressedClear(key);
        return;
    }
    // The focus is read once, before Up or Down moves it. The arrows, Enter and Space in the same
    // pass act on the control that had the focus then.
    W_Control* focus = Find(fFocus);
    const int focusIndex = focus != nullptr ? static_cast<int>(focus - fControls.data()) : -1;
    const bool onTrackbar = focus != nullptr && focus->kind == W_Kind::kTrackbar;
    const auto hit = [](int inKey) { return Kit_KeyboardHasBeenPressedClear(inKey); };
    if (hit(kPriv_KeyUp))
        Priv_MoveFocus(-1);
    if (hit(kPriv_KeyDown))
        Priv_MoveFocus(1);
    // Right and Left pressed in the same pass cancel each other out.
    const int step = (hit(kPriv_KeyRight) ? 1 : 0) - (hit(kPriv_KeyLeft) ? 1 : 0);
    const int page = (hit(kPriv_KeyPageUp) ? kPriv_TrackbarPage : 0) - (hit(kPriv_KeyPageDown) ? kPriv_TrackbarPage : 0);
    if (onTrackbar && (step != 0 || page != 0))
        Priv_SetTrackbar(focusIndex, focus->value + step + page);
    // Typed characters: 27 (Escape) cancels, 9 (Tab) moves the focus forward, 13 (Enter)
    // activates, and a space toggles or clicks the focused control.
    for (char key = Kit_KeyboardGet(); key != 0; key = Kit_KeyboardGet()) {
        switch (key) {
        case 27:
            Priv_Push(W_EventKind::kCommand, kW_Command_Cancel);
            break;
        case 9:
            Priv_MoveFocus(1);
            break;
        case 13:
            if (focus != nullptr && Priv_IsButton(focus->kind)) {
                Priv_Activate(focusIndex);
            } else {
                // With no button focused, Enter activates every default button in the template.
                for (size_t i = 0; i < fControls.size(); ++i)
                    if (fControls[i].kind == W_Kind::kDefaultButton)
                        Priv_Activate(static_cast<int>(i));
            }
            break;
        case ' ':
            // Space does nothing on a trackbar.
            if (focus != nullptr && !onTrackbar)
                Priv_Activate(focusIndex);
            break;
        default:
            break;
        }
    }
}

void W_Dialog::Priv_Pads()
{
    Kit_JoystickUpdate();
    // A button still held from another dialog (the one that opened this one, or one that has
    // just closed over it) is not a new press here.
    const bool resync = fModalChangesSeen != sPriv_ModalChanges;
    fModalChangesSeen = sPriv_ModalChanges;
    // The pad count is clamped to 0..kPriv_MaxPads.
    const int pads = std::clamp(Kit_JoystickPresent(), 0, kPriv_MaxPads);
    for (int pad = 0; pad < pads; ++pad) {
        const uint32_t now = Kit_JoystickReadButtons(pad) & ~kPriv_IgnoredPadBits;
        // Only buttons that went down since the last pass count. On a resync the held buttons are
        // recorded but none is reported.
        const uint32_t down = resync ? 0 : now & ~fPadsBefore[pad];
        fPadsBefore[pad] = now;
        if (down == 0)
            continue;
        // Under pad capture only the first press is kept until TakePadPress takes it; later
        // presses are dropped, though their held state is still recorded.
        if ((fCapture & kW_Capture_Pads) != 0) {
            if (!fPadPressed) {
                fPadPressed = true;
                fPadPressPad = pad;
                fPadPressButtons = down;
            }
            continue;
        }
        // Up and Down move the focus; Left and Right adjust a focused trackbar.
        W_Control* focus = Find(fFocus);
        if ((down & kPriv_PadUp) != 0)
            Priv_MoveFocus(-1);
        if ((down & kPriv_PadDown) != 0)
            Priv_MoveFocus(1);
        if (focus != nullptr && focus->kind == W_Kind::kTrackbar) {
            const int step = ((down & kPriv_PadRight) != 0 ? 1 : 0) - ((down & kPriv_PadLeft) != 0 ? 1 : 0);
            if (step != 0)
                Priv_SetTrackbar(static_cast<int>(focus - fControls.data()), focus->value + step * kPriv_PadTrackbarStep);
        }
        if ((down & kPriv_PadAccept) != 0 && focus != nullptr && focus->kind != W_Kind::kTrackbar)
            Priv_Activate(static_cast<int>(focus - fControls.data()));
        if ((down & kPriv_PadBack) != 0)
            Priv_Push(W_EventKind::kCommand, kW_Command_Cancel);
    }
}

// Queued events are returned one per call before any new input is read. Only when the queue is
// empty does a pass draw, wait a tick, pump input and read the mouse, keys and pads. An empty
// W_Event means nothing happened.
W_Event W_Dialog::Process()
{
    if (sPriv_WindowClosed)
        return W_Event{W_EventKind::kCommand, kW_Command_Cancel};
    if (fEvents.empty()) {
        if (fDirty)
            Draw();
        // One pass a tick keeps the processor free; the music goes on meanwhile.
        U_App_WaitUntilTick(fLastPass + 1);
        fLastPass = U_App_GetTickCount();
        CVKeyboardKbhit();
        U_Music_Process();
        // The window may have closed during the wait, so the closed flag is checked again before
        // any input is read.
        if (sPriv_WindowClosed)
            return W_Event{W_EventKind::kCommand, kW_Command_Cancel};
        Priv_Mouse();
        Priv_Keys();
        Priv_Pads();
        // When events are pending, the draw waits for a later pass, after the caller has answered
        // them and possibly changed the controls.
        if (fDirty && fEvents.empty())
            Draw();
    }
    if (fEvents.empty())
        return W_Event{};
    const W_Event event = fEvents.front();
    fEvents.pop_front();
    return event;
}

void W_Dialog::Draw()
{
    // The flag is cleared even without a display, so an undrawn dialog does not ask again on every
    // pass.
    fDirty = false;
    if (!gDisplay.IsInitialised())
        return;
    U_PixelBuffer* front = gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front);
    if (fSaved != nullptr)
        fSaved->CopyTo(front, nullptr, nullptr, false);
    Priv_Fill(Priv_Page(), kPriv_Black, fDim);

    // The panel, opaque like the platform's own dialog boxes: a dark outline, a steel bevel and
    // the night-blue face, over which nothing of the screen under it is seen.
    const U_Rect outer{fRect.top - 2, fRect.left - 2, fRect.bottom + 2, fRect.right + 2};
    // A drop shadow offset by 4 pixels and half blended, drawn before the panel covers it.
    Priv_Fill(U_Rect{outer.top + 4, outer.left + 4, outer.bottom + 4, outer.right + 4}, kPriv_Black, 18);
    Priv_Bevel(outer, kPriv_Black, kPriv_Black);
    Priv_Fill(Priv_Inset(outer, 1), kPriv_Deep);
    Priv_Bevel(Priv_Inset(outer, 1), kPriv_Steel, kPriv_SteelDark);
    if (fHasCaption) {
        const U_Rect bar{fRect.top, fRect.left, fRect.top + kW_CaptionHeight, fRect.right};
        Priv_Fill(bar, kPriv_SteelDark);
        Priv_Fill(U_Rect{bar.bottom - 1, bar.left, bar.bottom, bar.right}, kPriv_AmberDeep);
        Priv_Text(fCaption, bar.left + 8, bar.top, bar.bottom - 1, kPriv_Amber);
    }

    const int32_t line = Priv_LineHeight();
    for (size_t i = 0; i < fControls.size(); ++i) {
        const W_Control& c = fControls[i];
        // Only a focusable control is highlighted, so a disabled control that holds the focus ID
        // looks unfocused.
        const bool focus = c.id == fFocus && Priv_Focusable(c);
        const bool hot = static_cast<int>(i) == fHot;
        switch (c.kind) {
        case W_Kind::kStatic: Priv_DrawStatic(c); break;
        case W_Kind::kTitle: Priv_DrawTitle(c); break;
        case W_Kind::kGroup: Priv_DrawGroup(c, line); break;
        case W_Kind::kButton:
        case W_Kind::kDefaultButton:
            // A button looks held only while the mouse is still over it.
            Priv_DrawButton(c, focus, hot, static_cast<int>(i) == fPressed && hot);
            break;
        case W_Kind::kCheckBox: Priv_DrawCheckBox(c, focus, hot); break;
        case W_Kind::kTrackbar: Priv_DrawTrackbar(c, focus, hot, static_cast<int>(i) == fDragging); break;
        }
    }
    gDisplay.CopyFrontBufferToDisplay();
}

void W_MessageBox(const char* inTitle, const char* inText)
{
    // The box is as wide as its text needs, in dialog units, with the OK button centred.
    const std::string text = inText != nullptr ? inText : "";
    // The text's pixel width is converted to dialog units, rounded up. 90 pixels gives (450 + 8) /
    // 9 = 50 units, so the box is max(74, 120) = 120 units wide and OK sits at (120 - 50) / 2 =
    // 35.
    const int textUnits = (Priv_TextWidth(text) * kPriv_UnitXDen + kPriv_UnitXNum - 1) / kPriv_UnitXNum;
    const int width = std::max(textUnits + 24, 120);
    const W_Template_Control controls[] = {
        {-1, W_Kind::kStatic, text.c_str(), 12, 10, textUnits + 2, 10},
        {kW_Command_OK, W_Kind::kDefaultButton, "OK", (width - 50) / 2, 30, 50, 14},
    };
    // The static control points into text, which outlives the dialog built below.
    const W_Template box = {width, 52, inTitle != nullptr ? inTitle : "", controls, std::size(controls)};
    // No abandon routine. Begin and End flush input, which drops the keys pressed while the box
    // shows.
    W_Modal_Begin();
    {
        W_Dialog dialog(box);
        dialog.SetFocus(kW_Command_OK);
        for (;;) {
            const W_Event event = dialog.Process();
            if (event.kind == W_EventKind::kCommand)
                break;
        }
    }
    W_Modal_End();
}
