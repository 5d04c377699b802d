// The world the front-end screens run in: the game's generated packs, the preferences, the
// permanent data, a headless display with the sprite engine and the text system, and sound on
// the virtual device, so that the sounds a screen plays can be asked about afterwards.
#pragma once
#include "Kit_Input.h"
#include "TestEngine.h"

#include <cstdint>
#include <string>
#include <vector>

class FrontEndWorld : public TestEngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The tick count now, and a scripted event at a later tick (60 a second) of it.
    uint32_t Now() const;
    Kit_ScriptEvent At(uint32_t inTick, Kit_ScriptKind inKind, int inValue = 0) const;
    Kit_ScriptEvent Char(uint32_t inTick, char inChar) const { return At(inTick, Kit_ScriptKind::kChar, inChar); }
    // A click whose button comes up again before the next poll.
    std::vector<Kit_ScriptEvent> Click(uint32_t inTick) const
    {
        Kit_ScriptEvent up = At(inTick, Kit_ScriptKind::kMouseDown);
        const Kit_ScriptEvent down = up;
        up.kind = Kit_ScriptKind::kMouseUp;
        return {down, up};
    }
    // Whether the permanent sound was started (the virtual device never plays a voice out).
    bool SoundStarted(int inPermSound) const;

    // Keeps a copy of the presented page at each tick given, while a screen runs.
    void CapturePagesAt(const std::vector<uint32_t>& inTicks);
    const std::vector<std::vector<uint16_t>>& CapturedPages() const;
    // Writes a page as a binary PPM into the folder named by CORVANE_SHOT_DIR, when it is set.
    static void SavePage(const std::vector<uint16_t>& inPage, const std::string& inName);
    static std::vector<uint16_t> PresentedPage();
};
