// The fatal report sequence.
#include "U_Error.h"

#include "Kit_System.h"
#include "Kit_Video.h"
#include "U_App.h"
#include "U_Utils.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// Every hook is empty until U_Error_SetHooks is called; a report skips the steps of empty hooks
// and then ends through std::exit.
U_Error_Hooks sPriv_Hooks;
std::string sPriv_MissingDataNote;
// Set when a full report begins and never cleared.
bool sPriv_Reporting = false;

[[noreturn]] void Priv_Assert(const char* inTitle, const char* inFormat, const char* inOperation, const char* inFile,
                              unsigned inLine, bool inMissingData = false)
{
    // The emergency reserve is released first, so the formatting and the report have memory to
    // work with.
    U_Utils_EmergencyMem_Release();
    char text[256];
    // The format takes the operation, the file and the line in that order; null strings print as
    // empty, and the text is cut at 255 characters.
    std::snprintf(text, sizeof(text), inFormat, inOperation != nullptr ? inOperation : "",
                  inFile != nullptr ? inFile : "", static_cast<int>(inLine));
    // No allocation unless there is a note to add (a memory report comes here too).
    if (!inMissingData || sPriv_MissingDataNote.empty())
        Platform_Error_Report(inTitle, text, true);
    // Platform_Error_Report never returns, so this line runs only for a missing-data report with a
    // non-empty note, which is appended after the text.
    Platform_Error_Report(inTitle, (text + sPriv_MissingDataNote).c_str(), true);
}
}  // namespace

void U_Error_SetHooks(const U_Error_Hooks& inHooks) { sPriv_Hooks = inHooks; }
U_Error_Hooks U_Error_GetHooks() { return sPriv_Hooks; }
bool U_Error_IsReporting() { return sPriv_Reporting; }

void U_Error_SetMissingDataNote(const char* inNote) { sPriv_MissingDataNote = inNote != nullptr ? inNote : ""; }
const char* U_Error_GetMissingDataNote() { return sPriv_MissingDataNote.c_str(); }

void U_Assert_MemFailure(const char* inOperation, const char* inFile, unsigned inLine)
{
    // Passes no missing-data flag, so no note is added and no string is built.
    Priv_Assert("Memory Error",
                "Sorry, not enough memory available.\nPlease give the application more memory.\n\n"
                "Failed operation:  %s\nIn file:    %s\nAt line:  %i",
                inOperation, inFile, inLine);
}

void U_Assert_ToolFailure(const char* inOperation, const char* inFile, unsigned inLine)
{
    Priv_Assert("Tool Error",
                "Sorry, but a major tool failed.\nPlease contact the publisher for help.\n\n"
                "Failed operation:  %s\nIn file:    %s\nAt line:  %i",
                inOperation, inFile, inLine);
}

void U_Assert_FileFailure(const char* inOperation, const char* inFile, unsigned inLine)
{
    // The file and data reports pass the flag, so their text carries the missing-data note.
    Priv_Assert("File Error",
                "A required file could not be loaded.\n\n\nFailed operation:  %s\nIn file:    %s\nAt line:  %i",
                inOperation, inFile, inLine, true);
}

void U_Assert_DataFailure(const char* inOperation, const char* inFile, unsigned inLine)
{
    Priv_Assert("Data Error",
                "Sorry, but some file data was invalid.\nEnsure that you have a complete installation.\n\n"
                "Failed operation:  %s\nIn file:    %s\nAt line:  %i",
                inOperation, inFile, inLine, true);
}

void U_Error_Mem()
{
    // Goes straight to the report, not through Priv_Assert, and always releases the reserve.
    Platform_Error_Report("Insufficient Memory",
                          "\nMemory could not be allocated.\n\nPlease ensure that your system has enough memory "
                          "for the application.",
                          true);
}

void U_Error(const char* inText, bool inReleaseReserve)
{
    Platform_Error_Report("Error", inText != nullptr ? inText : "", inReleaseReserve);
}

void Platform_Error_Report(const char* inTitle, const char* inText, bool inReleaseReserve)
{
    const char* title = inTitle != nullptr ? inTitle : "";
    const char* text = inText != nullptr ? inText : "";
    U_Utils_String256 upperTitle;
    // The capitalised copy appears only in the log line; the message box shows the title as given.
    U_Utils_String_Safe_strncpy(upperTitle, title, 255);
    U_Utils_String_ToUpper(upperTitle);

    // A report raised while the shut-down sequence already runs must not start it again.
    if (sPriv_Hooks.isShuttingDown != nullptr && sPriv_Hooks.isShuttingDown()) {
        // U_App_Log closes the file after each line, so this entry is on disk before _Exit ends
        // the process without running exit handlers.
        U_App_Log("\n\n%s: %s\n\n", upperTitle, text);
        std::_Exit(1);
    }

    sPriv_Reporting = true;
    // Read before control is released, so control can be given back after the box closes.
    const bool inputHeld = sPriv_Hooks.inputHasAssumedControl != nullptr && sPriv_Hooks.inputHasAssumedControl();
    if (sPriv_Hooks.inputReleaseControl != nullptr)
        sPriv_Hooks.inputReleaseControl();
    if (inReleaseReserve)
        U_Utils_EmergencyMem_Release();
    U_App_Log("\n\n%s: %s\n\n", upperTitle, text);
    // Drops input left over from before the report.
    U_App_Event_Clear();
    const bool displayInitialised = sPriv_Hooks.displayIsInitialised != nullptr && sPriv_Hooks.displayIsInitialised();
    if (displayInitialised) {
        if (sPriv_Hooks.displayBeforeBox != nullptr)
            sPriv_Hooks.displayBeforeBox();
    } else {
        U_App_Cursor_Normal();
    }
    // On both paths the video is released before the box is shown.
    Kit_Video_ReleaseVideo();
    Kit_MessageBox(title, text);
    if (displayInitialised && sPriv_Hooks.displayAfterBox != nullptr)
        sPriv_Hooks.displayAfterBox();
    if (inputHeld && sPriv_Hooks.inputAssumeControl != nullptr)
        sPriv_Hooks.inputAssumeControl(false);
    // The shut-down hook runs last, after the display and the input are restored.
    if (sPriv_Hooks.shutDown != nullptr)
        sPriv_Hooks.shutDown();
    // The shut-down sequence returns only after the menu loop has ended; a fatal report still
    // ends here.
    std::exit(1);
}
