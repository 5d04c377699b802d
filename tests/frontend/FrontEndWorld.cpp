// The front-end world: the real start-up pieces the screens stand on, over the generated packs.
#include "FrontEndWorld.h"

#include "G_Res.h"
#include "G_Text.h"
#include "Kit_Audio.h"
#include "Kit_Clock.h"
#include "Kit_Video.h"
#include "TestScreen.h"
#include "TestSupport.h"
#include "U_App.h"
#include "U_Display.h"
#include "U_Music.h"
#include "U_Pak.h"
#include "U_Prefs.h"
#include "U_Sound.h"
#include "U_Sprite.h"

#include <cstdlib>

namespace {
// The kit-clock times at which pages are to be captured, in order.
std::vector<uint32_t> sPriv_CaptureMs;
// The pages captured so far; its size is the index of the next time to wait for.
std::vector<std::vector<uint16_t>> sPriv_Captured;

std::vector<uint16_t> Priv_PresentedPage()
{
    const uint16_t* page = Kit_Video_LastPresented();
    // Copies the last presented frame, width times height 16-bit pixels.
    return std::vector<uint16_t>(page, page + kKit_PageWidth * kKit_PageHeight);
}

// The kit's clock at a tick to come.
uint32_t Priv_MsAtTick(uint32_t inTick)
{
    const uint32_t now = U_App_GetTickCount();
    // A tick already past counts as zero, so the result is the current kit clock.
    const uint32_t ahead = inTick > now ? inTick - now : 0;
    // The uint64 product cannot overflow. Adding 255 before dividing by 256 rounds up, so one tick
    // ahead gives (4266 + 255) / 256 = 17 ms.
    return Kit_Clock_Milliseconds() + static_cast<uint32_t>((uint64_t(ahead) * 4266 + 255) / 256);
}

void Priv_Capture()
{
    // Takes at most one page per call, so if two capture times have passed, the second is taken on
    // a later call.
    if (sPriv_Captured.size() < sPriv_CaptureMs.size() &&
        Kit_Clock_Milliseconds() >= sPriv_CaptureMs[sPriv_Captured.size()])
        sPriv_Captured.push_back(Priv_PresentedPage());
}
}  // namespace

void FrontEndWorld::SetUp()
{
    TestInstallGameData(fFolder);
    StartEngine({.window = true, .app = true});
    U_Pak_Init();
    U_Prefs_Init();
    G_Res_Init();
    G_Res_LoadPermData();
    G_Res_LoadPermGameStrings();
    Kit_Audio_UseDevice(Kit_AudioDevice::kVirtual);
    U_Music_Init(U_Utils_TruncateToInt(G_Res_GetPermFloat(kPerm_Float_MusicSpoolBufferSize)));
    U_Sound_Init(U_Utils_TruncateToInt(G_Res_GetPermFloat(kPerm_Float_SoundChannels)));
    gDisplay.Init(640, 480, 16, false);
    U_Sprite_Init(kU_Display_Buffer_Front, kU_Display_Buffer_Background);
    G_Text_Init();
    // The capture lists are cleared here, so nothing from an earlier test is left in them.
    sPriv_CaptureMs.clear();
    sPriv_Captured.clear();
    // Priv_Capture is run through the kit's keyboard routines, which is how pages get captured
    // while a screen runs. TearDown removes it again.
    Kit_KeyboardAddRoutine(Priv_Capture);
}

void FrontEndWorld::TearDown()
{
    Kit_KeyboardRemoveRoutine(Priv_Capture);
    U_Prefs_ShutDown();
    G_Res_ShutDown();
    U_Sound_ShutDown();
    U_Music_ShutDown();
    U_Pak_ShutDown();
    U_Sprite_ShutDown();
    G_Text_ShutDown();
    gDisplay.ShutDown();
    // Switches the audio back from the virtual device that SetUp chose for the tests.
    Kit_Audio_UseDevice(Kit_AudioDevice::kAutomatic);
    StopEngine();
}

Kit_ScriptEvent FrontEndWorld::At(uint32_t inTick, Kit_ScriptKind inKind, int inValue) const
{
    // Every scripted event is placed at 320, 240, the centre of the 640 by 480 display that SetUp
    // opens.
    return Kit_ScriptEvent{Priv_MsAtTick(inTick), inKind, inValue, 320, 240, 0};
}

uint32_t FrontEndWorld::Now() const { return U_App_GetTickCount(); }

bool FrontEndWorld::SoundStarted(int inPermSound) const { return U_Sound_IsPlaying(G_Res_GetPermSoundID(inPermSound)); }

void FrontEndWorld::CapturePagesAt(const std::vector<uint32_t>& inTicks)
{
    sPriv_CaptureMs.clear();
    for (uint32_t tick : inTicks)
        sPriv_CaptureMs.push_back(Priv_MsAtTick(tick));
    sPriv_Captured.clear();
}

const std::vector<std::vector<uint16_t>>& FrontEndWorld::CapturedPages() const { return sPriv_Captured; }

void FrontEndWorld::SavePage(const std::vector<uint16_t>& inPage, const std::string& inName)
{
    // With no CORVANE_SHOT_DIR set, nothing is written.
    const char* folder = std::getenv("CORVANE_SHOT_DIR");
    if (folder != nullptr)
        TestWritePagePpm(std::string(folder) + "/" + inName + ".ppm", inPage);
}

std::vector<uint16_t> FrontEndWorld::PresentedPage() { return Priv_PresentedPage(); }
