// The dialogs' tests run in the front end's world: a script of clicks, keys and pad presses
// written step by step, each a few ticks after the one before, and played while a dialog runs.
#pragma once
#include "FrontEndWorld.h"
#include "U_Utils.h"

#include <cstdint>
#include <vector>

class DialogWorld : public FrontEndWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    // The next step comes this many ticks after the last one.
    static constexpr uint32_t kStepTicks = 4;
    void Click(const U_Rect& inRect);
    void ClickAt(int inX, int inY);
    void RawKey(int inScanAndExtended);
    void Type(char inChar);
    void Pads(uint32_t inPad0, uint32_t inPad1);
    void Window(Kit_ScriptKind inKind);
    // Starts the script written so far; it plays while the dialog runs.
    void Play();
    // Forgets the script, for a second run in one test: the next step comes from now.
    void Restart();

    // The places of controls on the page.
    static U_Rect Prefs(int inID);
    static U_Rect Keys(int inID);

private:
    Kit_ScriptEvent Next(Kit_ScriptKind inKind, int inValue = 0);
    uint32_t fTick = 0;
    std::vector<Kit_ScriptEvent> fScript;
};
