// The menu world: the start-up's game modules over the front-end world, the input feed, the
// sound watch and the poll routine.
#include "MenuWorld.h"

#include "G_Bgnd.h"
#include "G_Console.h"
#include "G_Debris.h"
#include "G_EntityGroup.h"
#include "G_Level.h"
#include "G_MotionBlur.h"
#include "G_Particle.h"
#include "G_PlayerDefinitions.h"
#include "G_UnitDefinitions.h"
#include "G_WeaponDefinitions.h"
#include "U_Math.h"
#include "G_Game.h"
#include "G_Message.h"
#include "G_Notice.h"
#include "G_Res.h"
#include "Kit_Audio.h"
#include "Kit_Video.h"
#include "U_Prefs.h"
#include "U_Sound.h"
#include "WinMain.h"

#include <vector>

namespace {
std::function<G_Input_PlayerInputs(int)> sFeed;
int sSamples = 0;
std::vector<int> sWatched;
std::map<int, int> sStarts;
std::function<void()> sRoutine;

void Feed(int, G_Input_PlayerInputs outInputs[kG_Game_NumPlayers])
{
    outInputs[0] = sFeed ? sFeed(sSamples) : G_Input_PlayerInputs{};
    outInputs[1] = G_Input_PlayerInputs{};
    ++sSamples;
}

void Poll()
{
    for (int sound : sWatched) {
        if (!U_Sound_IsPlaying(G_Res_GetPermSoundID(sound)))
            continue;
        ++sStarts[sound];
        // Plays every voice out (the longest sound lasts a few seconds).
        static int16_t frames[2 * 4096];
        for (int i = 0; i < 64 && U_Sound_IsPlaying(G_Res_GetPermSoundID(sound)); ++i)
            Kit_Audio_Virtual_Render(frames, 4096);
    }
    if (sRoutine)
        sRoutine();
}
}  // namespace

void MenuWorld::SetUp()
{
    FrontEndWorld::SetUp();
    G_Message_Init();
    G_Console_Init();
    G_Input_Init();
    G_Notice_Init();
    Main_InitGameModules(true);
    U_Prefs_SetBoolean(kU_Prefs_Bool_EscapeDelay, false);
    sFeed = nullptr;
    sSamples = 0;
    sWatched.clear();
    sStarts.clear();
    sRoutine = nullptr;
    G_Input_Test_SetFeed(Feed);
    Kit_KeyboardAddRoutine(Poll);
}

void MenuWorld::TearDown()
{
    Kit_KeyboardRemoveRoutine(Poll);
    Kit_Input_ClearScript();
    G_Input_Test_SetFeed(nullptr);
    sFeed = nullptr;
    sRoutine = nullptr;
    G_Game_SetFrameHooks(nullptr);
    G_Game_SetSeedOverride(-1);
    G_Game_SetFrameCap(0);
    G_Res_UnloadAll(kG_Res_Type_Sprite);
    G_Res_UnloadAll(kG_Res_Type_Sound);
    G_Console_ShutDown();
    G_Notice_ShutDown();
    G_EG_ShutDown();
    G_Bgnd_ShutDown();
    G_Input_ShutDown();
    U_Math_ShutDown();
    G_Level_ShutDown();
    G_UnitDef_ShutDown();
    G_WepDef_ShutDown();
    G_PlayerDef_ShutDown();
    G_Debris_ShutDown();
    G_Particle_ShutDown();
    G_MotionBlur_ShutDown();
    G_Message_ShutDown();
    FrontEndWorld::TearDown();
}

void MenuWorld::FeedPlayer1(std::function<G_Input_PlayerInputs(int)> inFeed)
{
    sFeed = std::move(inFeed);
    sSamples = 0;
}

void MenuWorld::WatchSounds(const std::vector<int>& inPermSounds)
{
    sWatched = inPermSounds;
    sStarts.clear();
}

int MenuWorld::Starts(int inPermSound) const
{
    const auto found = sStarts.find(inPermSound);
    return found == sStarts.end() ? 0 : found->second;
}

void MenuWorld::OnPoll(std::function<void()> inRoutine) { sRoutine = std::move(inRoutine); }

MenuPixel MenuWorld_PixelAt(int inX, int inY)
{
    const uint16_t p = Kit_Video_LastPresented()[inY * kKit_PageWidth + inX];
    return {p >> 10 & 31, p >> 5 & 31, p & 31};
}
