// The dialogs' world and their scripts.
#include "DialogWorld.h"

#include "G_Res.h"
#include "Kit_Input.h"
#include "U_Display.h"
#include "U_Image.h"
#include "W_Configuration.h"
#include "W_ControlsConfigure.h"

// Paints the game's background into the front buffer, so each dialog opens over it. Sets fTick one
// step past now, and Next adds another step before each use: with Now() at 100, fTick is 104 and
// the first event lands at 108.
void DialogWorld::SetUp()
{
    FrontEndWorld::SetUp();
    // The dialog opens over the game's own background, as over the menu.
    U_Image background(kG_Res_TagID_Image_Background, kU_Image_Type_TGA);
    background.CopyTo(gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front), nullptr, nullptr, false);
    fTick = Now() + kStepTicks;
}

void DialogWorld::TearDown()
{
    // Clears the played script from the kit before the base world shuts down.
    Kit_Input_ClearScript();
    FrontEndWorld::TearDown();
}

Kit_ScriptEvent DialogWorld::Next(Kit_ScriptKind inKind, int inValue)
{
    // Advances before building the event, so each step comes kStepTicks after the one before. The
    // caller pushes the result.
    fTick += kStepTicks;
    return At(fTick, inKind, inValue);
}

void DialogWorld::ClickAt(int inX, int inY)
{
    Kit_ScriptEvent down = Next(Kit_ScriptKind::kMouseDown);
    down.x = inX;
    down.y = inY;
    // The release copies the press, so it has the same tick and position.
    Kit_ScriptEvent up = down;
    up.kind = Kit_ScriptKind::kMouseUp;
    fScript.push_back(down);
    fScript.push_back(up);
}

void DialogWorld::Click(const U_Rect& inRect)
{
    ClickAt((inRect.left + inRect.right) / 2, (inRect.top + inRect.bottom) / 2);
}

void DialogWorld::RawKey(int inScanAndExtended)
{
    const Kit_ScriptEvent down = Next(Kit_ScriptKind::kRawKeyDown, inScanAndExtended);
    Kit_ScriptEvent up = down;
    up.kind = Kit_ScriptKind::kKeyUp;
    // The press carries the scan code (plus 128 when extended), and the release carries the kit's
    // key code for that scan.
    up.value = Kit_KeyCode_FromScan(inScanAndExtended);
    fScript.push_back(down);
    fScript.push_back(up);
}

void DialogWorld::Type(char inChar) { fScript.push_back(Next(Kit_ScriptKind::kChar, inChar)); }

void DialogWorld::Pads(uint32_t inPad0, uint32_t inPad1)
{
    Kit_ScriptEvent pad0 = Next(Kit_ScriptKind::kPadButtons, 0);
    pad0.buttons = inPad0;
    Kit_ScriptEvent pad1 = pad0;
    // Both pads share one tick, with pad 0's event queued before pad 1's. The value field selects
    // the pad.
    pad1.value = 1;
    pad1.buttons = inPad1;
    fScript.push_back(pad0);
    fScript.push_back(pad1);
}

void DialogWorld::Window(Kit_ScriptKind inKind) { fScript.push_back(Next(inKind)); }

void DialogWorld::Play() { Kit_Input_SetScript(fScript); }

void DialogWorld::Restart()
{
    Kit_Input_ClearScript();
    fScript.clear();
    // Restarts the timing the same way SetUp does.
    fTick = Now() + kStepTicks;
}

U_Rect DialogWorld::Prefs(int inID) { return W_Template_ControlRect(U_Configuration_GetTemplate(), inID); }
U_Rect DialogWorld::Keys(int inID) { return W_Template_ControlRect(U_Controls_GetKeyTemplate(), inID); }
