// The menu world: the start-up's game modules over the front-end world, the input feed, the
// sound watch and the poll routine.
#include "MenuWorld.h"

#include "G_Console.h"
#include "G_Game.h"
#include "G_Message.h"
#include "G_Notice.h"
#include "G_Res.h"
#include "Kit_Audio.h"
#include "Kit_Video.h"
#include "TestGame.h"
#include "U_Prefs.h"
#include "U_Sound.h"
#include "WinMain.h"

#include <vector>

namespace {
// State shared between the input and keyboard hooks and the fixture's methods; SetUp resets it so
// no test sees another's feed, counts or routine.
std::function<G_Input_PlayerInputs(int)> sFeed;
int sSamples = 0;
std::vector<int> sWatched;
std::map<int, int> sStarts;
std::function<void()> sRoutine;

// Takes the input module's place. Player 1 gets the feed's answer for the sample count since
// FeedPlayer1 or SetUp, and player 2 always gets empty inputs.
void Feed(int, G_Input_PlayerInputs outInputs[kG_Game_NumPlayers])
{
    outInputs[0] = sFeed ? sFeed(sSamples) : G_Input_PlayerInputs{};
    outInputs[1] = G_Input_PlayerInputs{};
    ++sSamples;
}

// A watched sound found playing counts one start. Its voice is then rendered out so that the next
// poll does not count the same voice again.
void Poll()
{
    for (int sound : sWatched) {
        if (!U_Sound_IsPlaying(G_Res_GetPermSoundID(sound)))
            continue;
        ++sStarts[sound];
        // Plays every voice out (the longest sound lasts a few seconds).
        static int16_t frames[2 * 4096];
        // At most 64 chunks of 4096 frames are rendered, so a voice that never stops cannot hold
        // the poll forever.
        for (int i = 0; i < 64 && U_Sound_IsPlaying(G_Res_GetPermSoundID(sound)); ++i)
            Kit_Audio_Virtual_Render(frames, 4096);
    }
    // Runs after the counting, so the routine sees this poll's starts.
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
    // Removed first, so that neither Poll nor a test's routine runs while the modules shut down.
    Kit_KeyboardRemoveRoutine(Poll);
    Kit_Input_ClearScript();
    sFeed = nullptr;
    sRoutine = nullptr;
    G_Input_ShutDown();
    TestStopGameModules();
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
    // The page holds 16-bit pixels row by row, with red, green and blue as 5 bits each (0 to 31).
    const uint16_t p = Kit_Video_LastPresented()[inY * kKit_PageWidth + inX];
    return {p >> 10 & 31, p >> 5 & 31, p & 31};
}
