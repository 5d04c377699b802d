// Fatal reports: four assertion reports, the general error and the out-of-memory report.
// Each logs its title in capitals and its text, shows a message box, runs the shut-down
// sequence and ends the program with exit code 1; none returns to its caller.
#pragma once

[[noreturn]] void U_Assert_MemFailure(const char* inOperation, const char* inFile, unsigned inLine);
[[noreturn]] void U_Assert_ToolFailure(const char* inOperation, const char* inFile, unsigned inLine);
[[noreturn]] void U_Assert_FileFailure(const char* inOperation, const char* inFile, unsigned inLine);
[[noreturn]] void U_Assert_DataFailure(const char* inOperation, const char* inFile, unsigned inLine);
[[noreturn]] void U_Error_Mem();
[[noreturn]] void U_Error(const char* inText, bool inReleaseReserve);
[[noreturn]] void Platform_Error_Report(const char* inTitle, const char* inText, bool inReleaseReserve);

// Hooks into modules of later layers that the report sequence consults; each may be left
// empty while its module is absent.
struct U_Error_Hooks {
    bool (*inputHasAssumedControl)() = nullptr;
    void (*inputReleaseControl)() = nullptr;
    void (*inputAssumeControl)(bool) = nullptr;
    bool (*displayIsInitialised)() = nullptr;
    void (*displayBeforeBox)() = nullptr;  // window to front, cursor reset, unfade
    void (*displayAfterBox)() = nullptr;   // window to front, menu bar hidden
    // The program's shut-down sequence, and whether it already runs; without them a report
    // ends the process at once.
    void (*shutDown)() = nullptr;
    bool (*isShuttingDown)() = nullptr;
};
void U_Error_SetHooks(const U_Error_Hooks& inHooks);
// A note that the reports of a missing file or missing data (the file and data failure
// reports, the tag index's report of a tag it cannot load) add to their text: the packs the
// tag index skipped because they could not be opened, whose data is then missing. Empty (the
// default) adds nothing.
void U_Error_SetMissingDataNote(const char* inNote);
const char* U_Error_GetMissingDataNote();
// The hooks in force, so that a module can set its own and keep the others.
U_Error_Hooks U_Error_GetHooks();
// True once a report has begun: however the process then ends (the display lost while the
// report's box shows, say), it ends with exit code 1.
bool U_Error_IsReporting();
