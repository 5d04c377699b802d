// The loading screen's progress lines: the list of lines, the pacing of new lines, their
// fade-in over the background and the fade-out of them all.
#include "G_Interface_Progress.h"

#include "G_Res.h"
#include "G_Text.h"
#include "U_App.h"
#include "U_Display.h"
#include "U_Error.h"
#include "U_LinkedList.h"
#include "U_Pixel16.h"
#include "U_Utils.h"

#include <cstdio>
#include <new>

namespace {
// Owns the G_Text_Settings of each line, in top-to-bottom order. The list is made by the first
// Display call, and Clear empties it without deleting it.
U_LinkedList* sPriv_Progress_ListPtr = nullptr;
// The tick at which the last new line started, used to space new lines. It starts at 0.
uint32_t sPriv_LastLineTime = 0;

}  // namespace

// inLoading is formatted with one empty text argument into a 256-byte buffer and starts a new
// line.
void G_Interface_Progress_DisplayStep(const char* inLoading)
{
    U_Utils_String256 first;
    U_Utils_String_FormatOneText(inLoading, "", first, sizeof(first));
    G_Interface_Progress_Display(first, true, true);
}

void G_Interface_Progress_DisplayItem(const char* inLoading, const char* inItemName)
{
    // Twice the size of one 256-byte string, so both parts fit. The item line replaces the last
    // line, and only starts one when there is no line yet.
    char line[2 * sizeof(U_Utils_String256)];
    std::snprintf(line, sizeof(line), "%s%s", inLoading, inItemName != nullptr ? inItemName : "");
    G_Interface_Progress_Display(line, false, true);
}

void G_Interface_Progress_Display(const char* inText, bool inNewLine, bool inFadeIn)
{
    // The list is made even when the text turns out to be empty and nothing is drawn.
    if (sPriv_Progress_ListPtr == nullptr) {
        sPriv_Progress_ListPtr = new (std::nothrow) U_LinkedList;
        if (sPriv_Progress_ListPtr == nullptr)
            U_Assert_MemFailure("sPriv_Progress_ListPtr", "G_Interface", __LINE__);
    }
    if (inText == nullptr || inText[0] == 0 || !G_Text_AreSpriteResourcesLoaded())
        return;
    U_PixelBuffer* front = gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front);
    // With fade-in, the front buffer is first restored from the background so the fading line is
    // drawn over a clean screen.
    if (inFadeIn)
        gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Background)->CopyTo(front, nullptr, nullptr, false);

    if (sPriv_Progress_ListPtr->GetNumLinks() == 0 || inNewLine) {
        auto* line = new (std::nothrow) G_Text_Settings;
        if (line == nullptr)
            U_Assert_MemFailure("textSettingsPtr", "G_Interface", __LINE__);
        G_Text_GetPermTextSetting(kG_Text_PermFormat_Progress, line);
        // A new line starts invisible, which marks it as not yet faded in.
        line->blendAmount = kU_Pixel16_Invisible;
        sPriv_Progress_ListPtr->CreateAndAddLink(line);
        // New lines are paced from the previous one. For example, with the last line at tick 1000
        // and a spacing of 20 ticks, the next waits until tick 1020.
        const int64_t due = int64_t(sPriv_LastLineTime) + G_Res_GetPermInt(kPerm_Float_ProgressLineTicks);
        U_App_WaitUntilTick(due);
        sPriv_LastLineTime = U_App_GetTickCount();
    }

    G_Text_Settings format;
    G_Text_GetPermTextSetting(kG_Text_PermFormat_Progress, &format);
    const int64_t step = G_Res_GetPermInt(kPerm_Float_ProgressLineStepY);
    const int32_t count = sPriv_Progress_ListPtr->GetNumLinks();
    U_LinkRef ref;
    for (int32_t i = 0; i < count; ++i) {
        auto* line = static_cast<G_Text_Settings*>(sPriv_Progress_ListPtr->GetNextLinkObject(ref));
        const bool last = i == count - 1;
        line->x = format.x;
        // Line i sits i steps below the format's y. For example, with y 100 and a step of 12, the
        // third line is at 124.
        line->y = U_Utils_TruncateToInt(static_cast<double>(int64_t(format.y) + i * step));
        line->drawShadows = false;
        if (last)
            U_Utils_String_Safe_strncpy(line->text, inText, sizeof(line->text) - 1);
        // Only the last line fades in, and only once, because afterwards its blend amount is 0.
        // Text replacing it later is drawn at once, as are all earlier lines.
        if (last && line->blendAmount != 0 && inFadeIn) {
            G_Text_FadeIn(line);
            line->blendAmount = 0;
        } else {
            line->blendAmount = 0;
            G_Text_Draw(line, nullptr);
        }
    }
    // The screen is updated once, after every line has been drawn into the front buffer.
    gDisplay.CopyFrontBufferToDisplay();
}

void G_Interface_Progress_FadeOut()
{
    if (sPriv_Progress_ListPtr == nullptr)
        return;
    G_Text_FadeListOut(sPriv_Progress_ListPtr, G_Res_GetPermInt(kPerm_Float_TextFadeStepTicks));
    G_Interface_Progress_Clear();
}

void G_Interface_Progress_Clear()
{
    if (sPriv_Progress_ListPtr == nullptr)
        return;
    // Deletes each line's settings until DeleteFirstLink returns none. The list itself is kept for
    // the next loading screen.
    while (auto* line = static_cast<G_Text_Settings*>(sPriv_Progress_ListPtr->DeleteFirstLink()))
        delete line;
    sPriv_Progress_ListPtr->DeleteAllLinks();
}
