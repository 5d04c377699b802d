// The whole-game harness.
#include "TestGame.h"

#include "F_LevelOrder.h"
#include "G_Bgnd.h"
#include "G_Console.h"
#include "G_Debris.h"
#include "G_Digest.h"
#include "G_EntityGroup.h"
#include "G_GameInterface.h"
#include "G_Input.h"
#include "G_Level.h"
#include "G_Message.h"
#include "G_MotionBlur.h"
#include "G_Notice.h"
#include "G_Particle.h"
#include "G_PlayerDefinitions.h"
#include "G_Res.h"
#include "G_ScoreBar.h"
#include "G_UnitDefinitions.h"
#include "G_WeaponDefinitions.h"
#include "TestEngine.h"
#include "TestPermData.h"
#include "TestScreen.h"
#include "U_Display.h"
#include "U_Math.h"
#include "U_Music.h"
#include "U_Pak.h"
#include "U_Sound.h"
#include "U_Sprite.h"

#include <cstdio>
#include <filesystem>

namespace {
// The current run's input script, kept here so that FeedInputs can reach it while the game pulls
// its inputs.
TestInputScript sInputs;
void FeedInputs(int inGameFrame, G_Input_PlayerInputs outInputs[kG_Game_NumPlayers])
{
    if (sInputs)
        sInputs(inGameFrame, outInputs);
}

// Both point at TestRunGame's locals only while G_Game_Play runs, and RecordFrame uses them
// unchecked, so the frame hook must never outlive that call.
TestGameRun* sRun = nullptr;
const TestGameRequest* sRequest = nullptr;
void RecordFrame(int)
{
    // Stores one digest per processed frame; afterFrame gets the count so far, so its first call
    // receives 1.
    sRun->digests.push_back(G_Digest_Frame());
    if (sRequest->afterFrame)
        sRequest->afterFrame(static_cast<int>(sRun->digests.size()));
}
}  // namespace

void TestWriteImage16(const std::string& inID, int inWidth, int inHeight,
                      const std::function<uint16_t(int, int)>& inPixel)
{
    TestWriteLocalTag("im16", "Image[" + inID + "].tga", TestTga16(inWidth, inHeight, inPixel), false);
}

void TestWriteLevel(const TestLevelSpec& inLevel, bool inWithTerrain)
{
    for (const TestTagFile& file : TestLevelFiles(inLevel, inWithTerrain))
        TestWriteLocalTag(file.type, file.fileName, file.bytes, false);
}

void TestWriteLevelSet(int inHeightAboveView)
{
    for (const TestTagFile& file : TestLevelSetFiles(inHeightAboveView))
        TestWriteLocalTag(file.type, file.fileName, file.bytes, false);
}

std::map<int, float> TestGameNumbers()
{
    // A target of 60 frames a second, plus delays, message limits, audio sizes and tally values,
    // handed on to TestScreenNumbers.
    return TestScreenNumbers({{kPerm_Float_TargetFrameRate, 60},
                              {kPerm_Float_FrameLimitTicks, 1},
                              {kPerm_Float_LevelMusicDelay, 5},
                              {kPerm_Float_GameOverDelay, 10},
                              {kPerm_Float_MessageMaxCount, 8},
                              {kPerm_Float_MessageLifetime, 100},
                              {kPerm_Float_MusicSpoolBufferSize, 131072},
                              {kPerm_Float_SoundChannels, 8},
                              // A level-end bonus of 50 a level whatever the accuracy, counted
                              // in ticks of 10.
                              {kPerm_Float_TallyBandValue5, 50},
                              {kPerm_Float_TallySmallestTick, 10}});
}

void TestStartGame(Kit_AudioDevice inAudio)
{
    // The loading lines of the definitions.
    std::string lines;
    for (int i = 0; i < 17; ++i)
        lines += "Line " + std::to_string(i) + "\r";
    TestWriteLocalTag("stli", "Interface[inte].txt", lines, true);
    // The game's own object list (craft, notices, drops) in place of the test's empty one.
    std::filesystem::remove(" Data/Local/edli/Objects[gaob].id");
    // The index is rebuilt after the new tag is written and the file removed, so the permanent
    // data reloaded next sees both changes.
    U_Pak_BuildTagIndex(false, false);
    G_Res_LoadPermData();
    gDisplay.Init(640, 480, 16, false);
    // The display is initialised first because the sprites draw into its front and background
    // buffers.
    U_Sprite_Init(kU_Display_Buffer_Front, kU_Display_Buffer_Background);
    // The audio device is picked before music and sound start.
    Kit_Audio_UseDevice(inAudio);
    U_Music_Init(1);
    U_Sound_Init(8);
    G_Res_LoadPermGameStrings();
    G_Message_Init();
    G_Console_Init();
    U_Math_Init();
    G_Level_Init();
    G_UnitDef_Init();
    G_WepDef_Init();
    G_PlayerDef_Init();
    G_ScoreBar_Init();
    G_Notice_Init();
    G_EG_Init();
    G_Particle_Init();
    G_Debris_Init();
    G_Bgnd_Init();
    G_MotionBlur_Init();
}

void TestStopGameModules()
{
    // Undoes the feed, hooks, seed override and frame cap that TestRunGame sets.
    G_Input_Test_SetFeed(nullptr);
    G_Game_SetFrameHooks(nullptr);
    G_Game_SetSeedOverride(-1);
    G_Game_SetFrameCap(0);
    // The registry outlives the modules here: forget what it loaded, so that a restart loads
    // its sprites and sounds again.
    G_Res_UnloadAll(kG_Res_Type_Sprite);
    G_Res_UnloadAll(kG_Res_Type_Sound);
    G_Console_ShutDown();
    G_Notice_ShutDown();
    G_EG_ShutDown();
    G_Bgnd_ShutDown();
    U_Math_ShutDown();
    G_Level_ShutDown();
    G_UnitDef_ShutDown();
    G_WepDef_ShutDown();
    G_PlayerDef_ShutDown();
    G_ScoreBar_ShutDown();
    G_Debris_ShutDown();
    G_Particle_ShutDown();
    G_MotionBlur_ShutDown();
    G_Message_ShutDown();
}

void TestStopGame()
{
    // The game modules stop first, then sound, music and sprites; the audio device goes back to
    // automatic, and the display, which was set up first, is shut down last.
    TestStopGameModules();
    U_Sound_ShutDown();
    U_Music_ShutDown();
    U_Sprite_ShutDown();
    Kit_Audio_UseDevice(Kit_AudioDevice::kAutomatic);
    gDisplay.ShutDown();
}

// For frame 0 and player 0, t is 0: left, up and fireGround are pressed; right, down, fireAir and
// switchWeapon are not. Each player runs 13 frames ahead of the one before, and switchWeapon fires
// once every 50 frames, when t%50 is 49.
void TestScriptedInputs(int inGameFrame, G_Input_PlayerInputs outInputs[kG_Game_NumPlayers])
{
    for (int p = 0; p < kG_Game_NumPlayers; ++p) {
        const int t = inGameFrame + 13 * p;
        outInputs[p].left = (t / 11) % 3 == 0;
        outInputs[p].right = (t / 7) % 3 == 1;
        outInputs[p].up = (t / 5) % 4 == 0;
        outInputs[p].down = (t / 9) % 4 == 2;
        outInputs[p].fireGround = t % 3 == 0;
        outInputs[p].fireAir = t % 4 == 1;
        outInputs[p].switchWeapon = t % 50 == 49;
    }
}

TestGameRun TestRunGame(const TestGameRequest& inRequest)
{
    TestGameRun run;
    sRun = &run;
    sRequest = &inRequest;
    sInputs = inRequest.inputs;
    // The feed is installed only when the request gives a script; otherwise the game gets no fed
    // inputs.
    G_Input_Test_SetFeed(sInputs ? FeedInputs : nullptr);
    G_Game_FrameHooks hooks = {};
    hooks.frameProcessed = RecordFrame;
    // hooks is a local, and it is reset to nullptr below before it leaves scope.
    G_Game_SetFrameHooks(&hooks);
    G_Game_SetSeedOverride(inRequest.seed);
    G_Game_SetFrameCap(inRequest.frameCap);
    // A copy is passed because G_Game_Play takes a non-const pointer while the request is const.
    G_Game_Settings settings = inRequest.settings;
    G_Game_Play(&settings, &run.results);
    G_Game_SetFrameHooks(nullptr);
    G_Input_Test_SetFeed(nullptr);
    // Cleared so that no pointer to this run or to the request is left behind after the call.
    sInputs = nullptr;
    sRun = nullptr;
    sRequest = nullptr;
    return run;
}
