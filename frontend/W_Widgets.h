// The dialogs' small widget set, drawn with the small sprite font and the colour-strip blitter
// into the front buffer over a dimmed copy of the screen, and driven by the kit's mouse,
// keyboard and pads: static text, group frames, push buttons, check boxes, horizontal
// trackbars, a caption that can change, and a modal message box. Layouts are written in
// dialog units, as the dialog templates are, and centred on the page.
#pragma once
#include "U_Utils.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class U_PixelBuffer;

// A title is a static text drawn in the game's own font, centred on its place.
enum class W_Kind { kStatic, kTitle, kGroup, kButton, kDefaultButton, kCheckBox, kTrackbar };

// The commands every dialog knows: its default button, and its close (Escape, the pad's second
// button, the window closing).
constexpr int kW_Command_OK = 1;
constexpr int kW_Command_Cancel = 2;

// One control of a template; position and size in dialog units.
struct W_Template_Control {
    int id;
    W_Kind kind;
    const char* text;
    int x, y, width, height;
};

// A dialog template: its size in dialog units (the caption bar comes on top) and its caption
// (NULL: none).
struct W_Template {
    int width, height;
    const char* caption;
    const W_Template_Control* controls;
    size_t numControls;
};

// A dialog unit is 9/5 of a pixel across and 7/4 down: the templates' longest labels fit their
// places in the small font, and the largest dialog fits the 640x480 page.
constexpr int kW_CaptionHeight = 20;
// The page rectangle of a dialog, centred on the page.
U_Rect W_Template_DialogRect(const W_Template& inTemplate);
// The page rectangle of a control: the first with the ID (a zero rectangle when none has
// it), or the one at an index of the template.
U_Rect W_Template_ControlRect(const W_Template& inTemplate, int inID);
U_Rect W_Template_ControlRectAt(const W_Template& inTemplate, size_t inIndex);

struct W_Control {
    int id;
    W_Kind kind;
    std::string text;
    U_Rect rect;  // page pixels
    bool enabled = true;
    bool checked = false;
    int value = 0;
    int minimum = 0;
    int maximum = 100;
};

// What one pass of a dialog reports: a command (a button clicked, a box ticked) or a trackbar
// that moved.
enum class W_EventKind { kNone, kCommand, kScroll };
struct W_Event {
    W_EventKind kind = W_EventKind::kNone;
    int id = 0;
};

// What an editor takes from the devices while it waits: keys (Enter, Escape and the rest are
// not used by the dialog then) or pad presses (which then do not move the focus).
enum : int { kW_Capture_None = 0, kW_Capture_Keys = 1, kW_Capture_Pads = 2 };

// A modal session: from the first begin to the last end the dialogs own the window's events.
// Losing the focus pauses as anywhere else; closing the window makes every open dialog end as
// its Cancel does, and the last end then hands the close on to the program (which shuts
// down). The system's request to end the program closes them the same way and is handed on
// as itself. The display's loss cannot wait for the dialogs to end (the program ends from
// inside the call that met it): every open dialog's abandon routine (when given) undoes at
// once what its Cancel would, innermost first, and the loss is handed on. Begin also forgets
// the clicks and keys that opened the dialog; end forgets the dialog's own.
void W_Modal_Begin(void (*inAbandon)() = nullptr);
void W_Modal_End();
// True from a close of the window (or a request to end) until the last end.
bool W_Modal_WindowClosed();

class W_Dialog {
public:
    explicit W_Dialog(const W_Template& inTemplate);
    // Puts back the screen as it was under the dialog.
    ~W_Dialog();
    W_Dialog(const W_Dialog&) = delete;
    W_Dialog& operator=(const W_Dialog&) = delete;

    W_Control* Find(int inID);
    void SetCaption(const std::string& inCaption);
    const std::string& GetCaption() const { return fCaption; }
    void SetFocus(int inID);
    int GetFocus() const { return fFocus; }
    void SetCapture(int inCapture);
    // Asks for a redraw at the next pass (after changing controls).
    void Invalidate() { fDirty = true; }

    // One pass: the next event already seen, else polls the devices, answers them and redraws
    // what changed. Once the window is closed every pass reports the Cancel command.
    W_Event Process();
    // While pads are captured: the first pad (in pad order) on which buttons went down in the
    // last pass, with the buttons that went down, the ignored bits 0x0F00 cleared.
    bool TakePadPress(int& outPad, uint32_t& outButtons);
    // Draws the dialog into the front buffer and presents the page.
    void Draw();

private:
    int Priv_ControlAt(int inX, int inY) const;
    bool Priv_Focusable(const W_Control& inControl) const;
    void Priv_MoveFocus(int inStep);
    void Priv_Activate(int inIndex);
    void Priv_SetTrackbar(int inIndex, int inValue);
    void Priv_Mouse();
    void Priv_Keys();
    void Priv_Pads();
    void Priv_Push(W_EventKind inKind, int inID);

    std::vector<W_Control> fControls;
    U_Rect fRect;
    bool fHasCaption;
    std::string fCaption;
    U_PixelBuffer* fSaved;  // the screen under the dialog
    int fFocus;             // ID of the focused control, or 0
    int fHot;               // index under the pointer, or -1
    int fPressed;           // index of the button or box the mouse went down on, or -1
    int fDragging;          // index of the trackbar being dragged, or -1
    int fCapture;
    bool fDirty;
    uint32_t fDim;          // how much the screen under the dialog is darkened
    uint32_t fModalChangesSeen;
    int64_t fLastPass;
    std::vector<uint32_t> fPadsBefore;
    bool fPadPressed;
    int fPadPressPad;
    uint32_t fPadPressButtons;
    std::deque<W_Event> fEvents;
};

// A modal box with the title as caption, the text and one "OK" button; Enter, Escape, Space,
// a click on OK or the pad's first or second button closes it. Keys pressed while it shows
// are forgotten when it closes.
void W_MessageBox(const char* inTitle, const char* inText);
