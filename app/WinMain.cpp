// Entry, start-up order, window events, the music pump thread and the shut-down sequence.
#include "WinMain.h"

#include "G_Bgnd.h"
#include "G_Console.h"
#include "G_Debris.h"
#include "G_EntityGroup.h"
#include "G_Input.h"
#include "G_Interface.h"
#include "G_Interface_Progress.h"
#include "G_Level.h"
#include "G_Message.h"
#include "G_MotionBlur.h"
#include "G_Notice.h"
#include "G_Particle.h"
#include "G_PlayerDefinitions.h"
#include "G_Res.h"
#include "G_Res_PermResources.h"
#include "G_ScoreBar.h"
#include "G_Scores.h"
#include "G_Text.h"
#include "G_UnitDefinitions.h"
#include "G_WeaponDefinitions.h"
#include "Kit_Clock.h"
#include "Kit_Input.h"
#include "Kit_System.h"
#include "Kit_Video.h"
#include "U_App.h"
#include "U_Display.h"
#include "U_Error.h"
#include "U_Image.h"
#include "U_Manager.h"
#include "U_Math.h"
#include "U_Mem.h"
#include "U_Pak.h"
#include "SSP_Spool.h"
#include "U_Music.h"
#include "U_Prefs.h"
#include "U_Prefs_Dialog.h"
#include "U_Sound.h"
#include "U_Sprite.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {
constexpr const char* kPriv_Version = "1.0.2f1";
constexpr const char* kPriv_BuildDate = "Feb 24 2003";
constexpr const char* kPriv_BuildTime = "10:23:50";
constexpr auto kPriv_SpoolInterval = std::chrono::milliseconds(50);
// A shut-down that has not reached the end of the exit handler after this long (it takes its
// own half-second wait, the preferences written and synced, and well under a second more) is
// stuck: the process ends anyway.
constexpr int kPriv_ShutDownSeconds = 5;

bool sPriv_MainLoopEnded = false;
bool sPriv_ShutDownRunning = false;
// The system asked the program to end, or its display went away: the shut-down sequence ends
// the process with code 0.
bool sPriv_EndRequested = false;
bool sPriv_AtExitRegistered = false;
// The process is inside exit(): its exit handlers run.
bool sPriv_Exiting = false;

// The modules' part of the shut-down sequence, in its order. A step that meets the loss of
// the display never comes back (the call that met it cannot go on): the sequence goes on from
// the step after it.
void (*const kPriv_ShutDownSteps[])() = {
    G_Console_ShutDown, G_Notice_ShutDown, G_EG_ShutDown, G_Bgnd_ShutDown, U_Prefs_ShutDown,
    G_Input_ShutDown, G_Res_ShutDown, U_Math_ShutDown, U_Sound_ShutDown, U_Music_ShutDown,
    U_Pak_ShutDown, U_Sprite_ShutDown, G_Level_ShutDown, G_UnitDef_ShutDown, G_WepDef_ShutDown,
    G_PlayerDef_ShutDown, G_ScoreBar_ShutDown, G_Debris_ShutDown, G_Particle_ShutDown, G_MotionBlur_ShutDown,
    G_Message_ShutDown, G_Text_ShutDown, [] { gDisplay.ShutDown(); }, U_Mem_ShutDown, U_Manager_ShutDown,
    U_App_ShutDown,
};
constexpr size_t kPriv_NumShutDownSteps = sizeof(kPriv_ShutDownSteps) / sizeof(kPriv_ShutDownSteps[0]);
size_t sPriv_NextShutDownStep = kPriv_NumShutDownSteps;
void (*sPriv_StepDoneProbe)(size_t) = nullptr;

void Main_Priv_RunShutDownSteps()
{
    while (sPriv_NextShutDownStep < kPriv_NumShutDownSteps) {
        const size_t step = sPriv_NextShutDownStep++;
        kPriv_ShutDownSteps[step]();
        if (sPriv_StepDoneProbe != nullptr)
            sPriv_StepDoneProbe(step);
    }
}

// Ends the process once the shut-down sequence has run: code 0 after the normal end or when
// the system asked the program to end (or its display went away), else 1, and 1 whenever a
// fatal report began. From inside the exit handlers only the end itself is left.
[[noreturn]] void Main_Priv_EndProcess()
{
    const int code = !U_Error_IsReporting() && (sPriv_MainLoopEnded || sPriv_EndRequested) ? 0 : 1;
    if (sPriv_Exiting)
        std::_Exit(code);
    sPriv_Exiting = true;
    std::exit(code);
}

// The music pump thread and what tells it to stop.
std::thread sPriv_SpoolThread;
std::mutex sPriv_SpoolMutex;
std::condition_variable sPriv_SpoolWake;
bool sPriv_SpoolStop = false;

void SoundSpoolThreadProc()
{
    std::unique_lock<std::mutex> lock(sPriv_SpoolMutex);
    while (!sPriv_SpoolStop) {
        if (!gWinGamePaused.load() || gWinIsInOurDialog.load()) {
            lock.unlock();
            SSP_Idle();
            lock.lock();
        }
        sPriv_SpoolWake.wait_for(lock, kPriv_SpoolInterval, [] { return sPriv_SpoolStop; });
    }
}

void Main_Priv_CloseSpoolThread()
{
    {
        std::lock_guard<std::mutex> lock(sPriv_SpoolMutex);
        sPriv_SpoolStop = true;
    }
    sPriv_SpoolWake.notify_all();
    if (sPriv_SpoolThread.joinable() && sPriv_SpoolThread.get_id() != std::this_thread::get_id())
        sPriv_SpoolThread.join();
}

}  // namespace

// The window procedure: activation changes become the paused flag; closing the window runs
// the shut-down sequence, and so does the system's request to end (a log-off, a system
// shut-down, Ctrl-C), whatever screen runs, except that the process then ends with code 0.
// The display going away ends the program as a request to end does, with code 0 too: on an X
// desktop that is how a log-off reaches a program that is sent no signal, and a server that
// crashed leaves nothing the program could do better by failing. The shut-down sequence runs
// without the display and saves what it saves; when the display goes while the sequence runs,
// the sequence goes on from its next step.
void WinGameWndProc(Kit_WindowEvent inEvent)
{
    switch (inEvent) {
    case Kit_WindowEvent::kActivated:
        Main_Priv_ClearGamePaused();
        Kit_KeyboardFlush();
        break;
    case Kit_WindowEvent::kDeactivated:
        Main_Priv_SetGamePaused();
        Kit_KeyboardFlush();
        break;
    case Kit_WindowEvent::kCloseRequested:
        // Closing again while the shut-down sequence runs does not start it again.
        if (!Main_IsShuttingDown())
            Main_Exit();
        break;
    case Kit_WindowEvent::kEndRequested:
        if (!Main_IsShuttingDown()) {
            sPriv_EndRequested = true;
            Main_Exit();
        }
        break;
    case Kit_WindowEvent::kDisplayLost:
        U_App_Log("\n\nThe connection to the display was lost\n");
        if (!Main_IsShuttingDown()) {
            sPriv_EndRequested = true;
            Main_Exit();
        } else {
            Main_Priv_RunShutDownSteps();
        }
        Main_Priv_EndProcess();
    }
}

namespace {

void Main_Priv_InitWindow()
{
    if (!Kit_Video_CreateWindow("Corvane"))
        Kit_Fatal("Can't allocate my window");
    Kit_SetWindowEventHandler(WinGameWndProc);
    gWinGamePaused.store(false);
    gWinIsInOurDialog.store(false);
    sPriv_SpoolStop = false;
    sPriv_SpoolThread = std::thread(SoundSpoolThreadProc);
}

// A permanent number as an integer, truncated toward zero.

// One pass of a start-up wait: keeps the window answering and gives the processor away.
void Priv_Pause()
{
    CVKeyboardKbhit();
    Kit_Clock_Sleep(1);
}

// Waits until the tick count reaches inTick.
void Priv_WaitUntil(uint32_t inTick)
{
    const uint32_t now = U_App_GetTickCount();
    if (now < inTick)
        U_App_Wait(inTick - now);
}

void Main_Priv_Init()
{
    // S1, S2: application services and the log.
    U_App_Init();
    U_App_Log_Start(" Data", nullptr);
    U_App_Log("Version:  %s,  %s,  %s\n\n", kPriv_Version, kPriv_BuildDate, kPriv_BuildTime);
    Kit_SetEndWatch(kPriv_ShutDownSeconds, U_App_Log_GetPath());

    // S3: the core modules.
    Main_InitCoreModules();

    // S4: music and sound.
    U_Music_Init(G_Res_GetPermInt(kPerm_Float_MusicSpoolBufferSize));
    U_Sound_Init(G_Res_GetPermInt(kPerm_Float_SoundChannels));

    // S6: the display, full screen when the preferences ask for it.
    const bool fullScreen = U_Prefs_GetBoolean(kU_Prefs_Bool_FullScreen) && gDisplay.CanBeResized();
    gDisplay.Init(static_cast<unsigned long>(std::max(G_Res_GetPermInt(kPerm_Float_FrontBufferWidth), 0)),
                  static_cast<unsigned long>(std::max(G_Res_GetPermInt(kPerm_Float_FrontBufferHeight), 0)),
                  static_cast<unsigned long>(std::max(G_Res_GetPermInt(kPerm_Float_BufferDepth), 0)), fullScreen);
    gDisplay.Window_SetTo();
    gDisplay.Cursor_Hide();

    // S7: the sprite engine draws into the front and background buffers.
    U_Sprite_Init(kU_Display_Buffer_Front, kU_Display_Buffer_Background);

    // S8: the publisher logo.
    U_App_Log("Loading Publisher Logo");
    U_App_Wait(5);
    U_PixelBuffer* front = gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front);
    front->Paint(U_Utils_Color_RGB{0, 0, 0});
    {
        U_Image logo(kG_Res_TagID_Image_Publisher, kU_Image_Type_TGA);
        logo.CopyToCentered(front, logo.GetRect(), false);
    }
    gDisplay.CopyFrontBufferToDisplay();

    // S9: the logo stays while the publisher sound plays, or for its time without sound.
    const uint32_t t0 = U_App_GetTickCount();
    if (U_Sound_Load(kG_Res_TagID_Sound_Publisher))
        U_Sound_Play(kG_Res_TagID_Sound_Publisher, 50, 100, true);
    if (U_Sound_IsAvailable()) {
        while (U_Sound_IsPlaying(kG_Res_TagID_Sound_Publisher)) {
            U_Music_Process();
            Priv_Pause();
        }
        U_Sound_Unload(kG_Res_TagID_Sound_Publisher);
    } else {
        while (U_App_GetTickCount() <
               t0 + static_cast<uint32_t>(std::max(G_Res_GetPermInt(kPerm_Float_LogoTicksWithoutSound), 0)))
            Priv_Pause();
    }

    // S10: text and messages, and at least 130 ticks of logo.
    G_Text_Init();
    G_Message_Init();
    Priv_WaitUntil(t0 + 130);

    // The very first start shows the preferences dialog: here, once the display, the sprites
    // and the text it is drawn with exist, rather than before the display opens.
    if (!U_Prefs_GetBoolean(kU_Prefs_Bool_ConfigDialogShown)) {
        U_App_Log("Presenting Configuration Dialog");
        U_Prefs_Dialog(true);
        U_Prefs_SetBoolean(kU_Prefs_Bool_ConfigDialogShown, true);
    }

    // S11: the loading screen.
    front->Paint(U_Utils_Color_RGB{0, 0, 0});
    U_App_Log("Preparing Loading screen");
    {
        U_Image background(kG_Res_TagID_Image_Background, kU_Image_Type_TGA);
        background.CopyTo(front, nullptr, nullptr, false);
        background.CopyTo(gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Background), nullptr, nullptr, false);
    }
    gDisplay.CopyFrontBufferToDisplay();
    U_Music_LoadAndPlay(kG_Res_TagID_Music_Interface, true, false);
    gDisplay.Cursor_SetToWatch();
    gDisplay.Cursor_Show();

    // S12: the maths tables, the permanent resources, then the definitions, with progress lines.
    Main_InitGameModules(true);

    // S13: loading complete.
    U_Utils_String256 str;
    if (!U_Pak_GetString(kG_Res_TagID_StringList_Interface, kG_Res_PermInterfaceString_LoadingComplete, str,
                         sizeof(U_Utils_String256)))
        U_Assert_FileFailure("U_Pak_GetString(kG_Res_TagID_StringList_Interface, "
                             "kG_Res_PermInterfaceString_LoadingComplete, str, sizeof(U_Utils_String256))",
                             "WinMain", 669);
    G_Interface_Progress_Display(str, true, true);
    U_App_Wait(60);
    G_Interface_Progress_FadeOut();
    U_App_Wait(60);
    U_App_Log("%s", "");
}

void Main_Priv_AtExit()
{
    sPriv_Exiting = true;
    Kit_Video_ReleaseVideo();
    Kit_Video_DestroyWindow();
    Kit_ShutDown();
    Kit_Release1Instance();
    // The watchdog stays: the runtime's own end (static destructors, other exit handlers) is
    // part of the shut-down's time.
}
}  // namespace

void Main_Priv_SetGamePaused() { gWinGamePaused.store(true); }
void Main_Priv_ClearGamePaused() { gWinGamePaused.store(false); }
bool Main_IsShuttingDown() { return sPriv_ShutDownRunning; }

void Main_InstallErrorHooks()
{
    U_Error_Hooks hooks = U_Error_GetHooks();
    hooks.shutDown = Main_Exit;
    hooks.isShuttingDown = Main_IsShuttingDown;
    U_Error_SetHooks(hooks);
}

int WinMain(int, char**)
{
    sPriv_MainLoopEnded = false;
    sPriv_ShutDownRunning = false;
    sPriv_EndRequested = false;
    Main_InstallErrorHooks();
    if (Kit_Allow1Instance("Lock for Corvane") != 0)
        return 0;
    Kit_CatchEndSignals();
    if (!Kit_Init()) {
        const std::string text = std::string("The video system could not be started.\n\n") + Kit_GetLastError();
        Kit_MessageBox("Video problem", text.c_str());
        Kit_Release1Instance();
        return 0;
    }
    Main_Priv_InitWindow();
    Main_Priv_Init();
    if (!sPriv_AtExitRegistered) {
        std::atexit(Main_Priv_AtExit);
        sPriv_AtExitRegistered = true;
    }
    Kit_OSCursorReset();
    Kit_OSCursorHide();
    Kit_KeyboardKbhit();
    G_Interface();
    sPriv_MainLoopEnded = true;
    Main_Exit();
    return 0;
}

void Main_InitCoreModules()
{
    U_Manager_Init();
    U_Mem_Init();
    G_Console_Init();
    U_Pak_Init();
    U_Prefs_Init();
    G_Input_Init();
    G_Res_Init();
    G_Res_LoadPermData();
    G_Notice_Init();
}

void Main_InitGameModules(bool inWithLevelList)
{
    U_Math_Init();
    G_Res_LoadPermResources();
    if (inWithLevelList)
        G_Level_Init();
    G_UnitDef_Init();
    G_WepDef_Init();
    G_PlayerDef_Init();
    G_ScoreBar_Init();
    G_EG_Init();
    G_Particle_Init();
    G_Debris_Init();
    G_Bgnd_Init();
    G_MotionBlur_Init();
}

size_t Main_Test_NumShutDownSteps() { return kPriv_NumShutDownSteps; }
void Main_Test_SetShutDownStepProbe(void (*inProbe)(size_t inStep)) { sPriv_StepDoneProbe = inProbe; }

void Main_ShutDownModules()
{
    sPriv_NextShutDownStep = 0;
    Main_Priv_RunShutDownSteps();
}

void Main_Exit()
{
    sPriv_ShutDownRunning = true;
    sPriv_NextShutDownStep = 0;
    // Whatever happens below, up to the end of the exit handler, the process ends: a step
    // that hangs (a device or a display that no longer answers) cannot keep it running.
    Kit_StartEndWatchdog(kPriv_ShutDownSeconds, U_App_Log_GetPath());
    // A name being entered in the high scores keeps its row, stored before the preferences.
    G_Scores_ConfirmOpenEntry();
    Main_Priv_CloseSpoolThread();
    U_App_Log("\n\nStarting Shut Down Sequence\n(You now have 1 second to reach minimum safe distance)\n");
    U_App_Wait(30);
    Main_ShutDownModules();
    if (!sPriv_MainLoopEnded)
        Main_Priv_EndProcess();
}
