// The whole-game harness: small levels written as local tags (terrain pictures whose pixels
// can say where they are, media masks, level objects), a headless start of every module a
// game runs on, and whole games run with scripted inputs, a fixed seed and a frame cap,
// taking the digest of every processed frame.
#pragma once
#include "G_Game.h"
#include "G_Input.h"
#include "Kit_Audio.h"
#include "TestLevels.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Writes " Data/Local/im16/<name>[<id>].tga".
void TestWriteImage16(const std::string& inID, int inWidth, int inHeight,
                      const std::function<uint16_t(int inX, int inY)>& inPixel);
// Writes the level tag and, unless told not to, its terrain.
void TestWriteLevel(const TestLevelSpec& inLevel, bool inWithTerrain = true);
// The twelve levels of the level order (TestLevelSetFiles).
void TestWriteLevelSet(int inHeightAboveView);

// The permanent numbers a game needs besides the screen: the level-music delay, the
// game-over delay and a small level-end bonus.
std::map<int, float> TestGameNumbers();

// Starts every module a game runs on, headless, in program order (the permanent data must be
// written before: the start reads it); the level list is built from the level tags written.
void TestStartGame(Kit_AudioDevice inAudio = Kit_AudioDevice::kVirtual);
void TestStopGame();
// Stops the game's modules alone (the console, notices, levels, definitions, entity groups and
// effects, messages) and clears the harness's hooks, leaving the display, sprites and sound.
void TestStopGameModules();

// Inputs of both players by game frame of the current level.
using TestInputScript = std::function<void(int inGameFrame, G_Input_PlayerInputs outInputs[kG_Game_NumPlayers])>;
// A script that moves and fires in a fixed pattern.
void TestScriptedInputs(int inGameFrame, G_Input_PlayerInputs outInputs[kG_Game_NumPlayers]);

struct TestGameRun {
    std::vector<uint64_t> digests;
    G_Game_Results results = {};
};

struct TestGameRequest {
    G_Game_Settings settings = {G_GameObject_MakeID("lv01"), kG_Game_Type_OnePlayer, kG_Game_Film_None};
    int64_t seed = 12345;
    int32_t frameCap = 0;
    // NULL: the players' inputs come from the kit's keys through the preferences' key codes.
    TestInputScript inputs = TestScriptedInputs;
    // Called after each processed frame with the number of frames processed so far.
    std::function<void(int inFrames)> afterFrame;
};

// Runs one game through G_Game_Play and returns the digest of every processed frame.
TestGameRun TestRunGame(const TestGameRequest& inRequest);
