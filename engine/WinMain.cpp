// Entry, start-up order, window events, the music pump thread and the shut-down sequence.
#include "WinMain.h"

#include "Kit_Input.h"
#include "Kit_System.h"
#include "Kit_Video.h"
#include "U_App.h"
#include "U_Manager.h"
#include "U_Mem.h"

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

// Window activation events set this flag and the spool thread reads it. It is atomic because the
// two run on different threads.
std::atomic<bool> gWinGamePaused{false};
std::atomic<bool> gWinIsInOurDialog{false};

namespace {
// These three strings are written once, in the version line of the log at start-up.
constexpr const char* kPriv_Version = "1.0.2f1";
constexpr const char* kPriv_BuildDate = "Feb 24 2003";
constexpr const char* kPriv_BuildTime = "10:23:50";
// The pump wakes at this interval, or sooner when it is told to stop.
constexpr auto kPriv_SpoolInterval = std::chrono::milliseconds(50);

// When this is still false, Main_Exit is running from a window close rather than from the end of
// WinMain, and it ends the process with exit(1).
bool sPriv_MainLoopEnded = false;
bool sPriv_ShutDownRunning = false;
bool sPriv_AtExitRegistered = false;

// The music pump thread and what tells it to stop.
std::thread sPriv_SpoolThread;
std::mutex sPriv_SpoolMutex;
std::condition_variable sPriv_SpoolWake;
bool sPriv_SpoolStop = false;

void SoundSpoolThreadProc()
{
    // The thread holds the mutex except while waiting. wait_for releases it, and its predicate
    // checks the stop flag under the lock, so neither a spurious wake-up nor a notify sent before
    // the wait is missed.
    std::unique_lock<std::mutex> lock(sPriv_SpoolMutex);
    while (!sPriv_SpoolStop) {
        if (!gWinGamePaused.load() || gWinIsInOurDialog.load()) {
            // The music pump runs here once music streaming exists.
        }
        sPriv_SpoolWake.wait_for(lock, kPriv_SpoolInterval, [] { return sPriv_SpoolStop; });
    }
}

// The stop flag is set under the lock before notifying, then the thread is joined, so it has
// finished before the subsystems shut down. The joinable check lets a second call return quietly,
// because join on a non-joinable thread throws std::system_error.
void Main_Priv_CloseSpoolThread()
{
    {
        std::lock_guard<std::mutex> lock(sPriv_SpoolMutex);
        sPriv_SpoolStop = true;
    }
    sPriv_SpoolWake.notify_all();
    if (sPriv_SpoolThread.joinable())
        sPriv_SpoolThread.join();
}

// The window procedure: activation changes become the paused flag; closing the window runs
// the shut-down sequence.
void WinGameWndProc(Kit_WindowEvent inEvent)
{
    switch (inEvent) {
    case Kit_WindowEvent::kActivated:
        Main_Priv_ClearGamePaused();
        // The keyboard is flushed on each activation change, so keys left over from before the
        // change are not read.
        Kit_KeyboardFlush();
        break;
    case Kit_WindowEvent::kDeactivated:
        Main_Priv_SetGamePaused();
        Kit_KeyboardFlush();
        break;
    case Kit_WindowEvent::kCloseRequested:
        Main_Exit();
        break;
    }
}

void Main_Priv_InitWindow()
{
    if (!Kit_Video_CreateWindow("Corvane"))
        Kit_Fatal("Can't allocate my window");
    Kit_SetWindowEventHandler(WinGameWndProc);
    gWinGamePaused.store(false);
    gWinIsInOurDialog.store(false);
    // The stop flag is cleared before the thread starts, so a stop left by an earlier shut-down
    // does not end the new thread at once.
    sPriv_SpoolStop = false;
    sPriv_SpoolThread = std::thread(SoundSpoolThreadProc);
}

void Main_Priv_Init()
{
    // The log is started right after U_App_Init and before the manager and memory systems start.
    // Main_Exit shuts these down in the reverse order.
    U_App_Init();
    U_App_Log_Start(" Data", nullptr);
    U_App_Log("Version:  %s,  %s,  %s\n\n", kPriv_Version, kPriv_BuildDate, kPriv_BuildTime);
    U_Manager_Init();
    U_Mem_Init();
}

// Registered with atexit, this runs after WinMain returns or after exit(1). It releases the video
// and window first, then the kit, then the instance lock.
void Main_Priv_AtExit()
{
    Kit_Video_ReleaseVideo();
    Kit_Video_DestroyWindow();
    Kit_ShutDown();
    Kit_Release1Instance();
}
}  // namespace

void Main_Priv_SetGamePaused() { gWinGamePaused.store(true); }
void Main_Priv_ClearGamePaused() { gWinGamePaused.store(false); }
bool Main_IsShuttingDown() { return sPriv_ShutDownRunning; }

int WinMain(int, char**)
{
    sPriv_MainLoopEnded = false;
    sPriv_ShutDownRunning = false;
    // Any nonzero result ends the program before Kit_Init. The failure path below releases the
    // instance lock itself because the atexit handler is not registered yet.
    if (Kit_Allow1Instance("Lock for Corvane") != 0)
        return 0;
    if (!Kit_Init()) {
        const std::string text = std::string("The video system could not be started.\n\n") + Kit_GetLastError();
        Kit_MessageBox("Video problem", text.c_str());
        Kit_Release1Instance();
        return 0;
    }
    Main_Priv_InitWindow();
    Main_Priv_Init();
    // The guard keeps the handler from being registered twice if WinMain runs again.
    if (!sPriv_AtExitRegistered) {
        std::atexit(Main_Priv_AtExit);
        sPriv_AtExitRegistered = true;
    }
    Kit_OSCursorReset();
    Kit_OSCursorHide();
    Kit_KeyboardKbhit();
    // The main menu loop runs here once the front end exists.
    sPriv_MainLoopEnded = true;
    Main_Exit();
    return 0;
}

void Main_Exit()
{
    sPriv_ShutDownRunning = true;
    Main_Priv_CloseSpoolThread();
    U_App_Log("\n\nStarting Shut Down Sequence\n(You now have 1 second to reach minimum safe distance)\n");
    U_App_Wait(30);
    U_Mem_ShutDown();
    U_Manager_ShutDown();
    U_App_ShutDown();
    if (!sPriv_MainLoopEnded)
        std::exit(1);
}
