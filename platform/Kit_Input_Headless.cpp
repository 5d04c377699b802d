// The kit's input script: events on the kit's clock that stand in for the devices, fed into
// the same input state as the devices (Kit_Input.cpp); while it is set, the pads' buttons
// come from it too.
#include "Kit_Input.h"

#include "Kit_Clock.h"
#include "Kit_Headless.h"

#include <algorithm>
#include <cstring>

namespace {
// Pads are numbered 0 to 7. A kPadButtons event for any other number is dropped, and reading any
// other pad gives 0.
constexpr int kPriv_NumPads = 8;

std::vector<Kit_ScriptEvent> sPriv_Script;
// Index of the next event not yet run. The script is sorted by time, so every event before this
// index has taken effect.
size_t sPriv_ScriptNext = 0;
bool sPriv_ScriptActive = false;
// Each pad's button word as the script last set it. Kit_Input_SetScript zeroes these words;
// Kit_Input_ClearScript leaves them as they are.
uint32_t sPriv_ScriptPads[kPriv_NumPads];
}  // namespace

bool Kit_Priv_InputScript_IsActive() { return sPriv_ScriptActive; }

void Kit_Priv_InputScript_Run()
{
    const uint32_t now = Kit_Clock_Milliseconds();
    // The difference is read as signed, so events stay due in order across the 32-bit clock's
    // wrap: now 5 with atMs 0xFFFFFFFE gives 7, which is due. Every event due by this poll runs in
    // the same poll, in script order.
    while (sPriv_ScriptNext < sPriv_Script.size() && static_cast<int32_t>(now - sPriv_Script[sPriv_ScriptNext].atMs) >= 0) {
        const Kit_ScriptEvent& e = sPriv_Script[sPriv_ScriptNext++];
        switch (e.kind) {
        case Kit_ScriptKind::kKeyDown: Kit_Priv_Input_KeyDown(e.value, false); break;
        case Kit_ScriptKind::kKeyUp: Kit_Priv_Input_KeyUp(e.value); break;
        case Kit_ScriptKind::kChar: Kit_Priv_Input_QueueChar(static_cast<char>(e.value)); break;
        // A mouse down carries its own position. A mouse up does not, so the button comes up
        // wherever the pointer last was.
        case Kit_ScriptKind::kMouseDown:
            Kit_Priv_Input_MouseButton(1, true);
            Kit_Priv_Input_MouseMove(e.x, e.y);
            break;
        case Kit_ScriptKind::kMouseUp: Kit_Priv_Input_MouseButton(1, false); break;
        case Kit_ScriptKind::kMouseMove: Kit_Priv_Input_MouseMove(e.x, e.y); break;
        case Kit_ScriptKind::kPadButtons:
            if (e.value >= 0 && e.value < kPriv_NumPads)
                sPriv_ScriptPads[e.value] = e.buttons;
            break;
        case Kit_ScriptKind::kFocusLost: Kit_Priv_Input_WindowEvent(Kit_WindowEvent::kDeactivated); break;
        case Kit_ScriptKind::kFocusGained: Kit_Priv_Input_WindowEvent(Kit_WindowEvent::kActivated); break;
        case Kit_ScriptKind::kClose: Kit_Priv_Input_WindowEvent(Kit_WindowEvent::kCloseRequested); break;
        case Kit_ScriptKind::kEndRequest: Kit_Priv_Input_WindowEvent(Kit_WindowEvent::kEndRequested); break;
        case Kit_ScriptKind::kDisplayLost: Kit_Priv_DisplayLost(); break;
        case Kit_ScriptKind::kRawKeyDown:
            // The raw key is queued whatever it maps to. An extended key the kit does not know
            // then goes down as code 0.
            Kit_Priv_Input_RawKeyDown(e.value);
            Kit_Priv_Input_KeyDown(Kit_KeyCode_FromScan(e.value), false);
            break;
        }
    }
}

uint32_t Kit_Priv_InputScript_PadButtons(int inPad)
{
    return (inPad >= 0 && inPad < kPriv_NumPads) ? sPriv_ScriptPads[inPad] : 0;
}

void Kit_Input_SetScript(const std::vector<Kit_ScriptEvent>& script)
{
    sPriv_Script = script;
    // A stable sort keeps events with equal times in the order given, so a key down and its key up
    // at the same millisecond still run in that order.
    std::stable_sort(sPriv_Script.begin(), sPriv_Script.end(),
                     [](const Kit_ScriptEvent& a, const Kit_ScriptEvent& b) { return a.atMs < b.atMs; });
    sPriv_ScriptNext = 0;
    sPriv_ScriptActive = true;
    std::memset(sPriv_ScriptPads, 0, sizeof(sPriv_ScriptPads));
}

void Kit_Input_ClearScript()
{
    sPriv_Script.clear();
    sPriv_ScriptNext = 0;
    sPriv_ScriptActive = false;
}

// Also true when no script was ever set, or after Kit_Input_ClearScript, because the script is
// then empty.
bool Kit_Input_ScriptFinished() { return sPriv_ScriptNext >= sPriv_Script.size(); }
