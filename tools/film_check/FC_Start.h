// The program's modules started and stopped without a window of their own, for replaying
// films and measuring games as fast as the machine goes: the program's start-up order without
// its logo, loading screen and waits, and with no frame-rate limit. The kit must be started
// headless, in the application folder, before.
#pragma once
#include "Kit_Audio.h"
#include "Kit_System.h"

#include <string>

void FC_StartModules(Kit_AudioDevice inAudio);
// Enters the application folder, starts the kit headless on the virtual clock with the
// tool's report sink and a window, then the modules; any failure ends the tool.
void FC_StartHeadless(const std::string& inAppFolder, Kit_AudioDevice inAudio);
// The modules, the window and the kit stopped again.
void FC_StopHeadless();
void FC_StopModules();

// What the headless tools share. Each names itself once; a failure is one line on stderr
// ("<tool>: <reason>") and exit code 1; the sink turns a fatal report of the program into
// such a line.
void FC_SetToolName(const char* inTool);
[[noreturn]] void FC_Fail(const std::string& inReason);
extern const Kit_MessageBoxSink kFC_ReportSink;
// A new empty folder under /tmp, named after the tool, removed with everything in it when
// the process ends through exit.
std::string FC_MakeTemporaryFolder();
// A temporary application folder that sees the packs of a data folder (all but the one named
// inLeaveOut, when it is not empty) and neither films of an earlier run nor anything a player
// saved there.
std::string FC_MakeAppFolderOver(const std::string& inDataFolder, const std::string& inLeaveOut = "");
