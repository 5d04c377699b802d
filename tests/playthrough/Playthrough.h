// What the playthrough tests share: the whole program started on the generated packs as the
// film checker starts it, and a level of the level order flown by the scripted pilot.
#pragma once
#include "DF_Pilot.h"
#include "FC_Start.h"
#include "G_Film.h"
#include "G_Game.h"
#include "G_Player.h"
#include "TestEngine.h"
#include "TestGame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

class Playthrough : public TestEngineFixture {
protected:
    void SetUp() override {}
    void TearDown() override
    {
        if (fStarted) {
            G_Player_Test_SetInvulnerable(kG_Game_PlayerNum_0, false);
            G_Player_Test_SetInvulnerable(kG_Game_PlayerNum_1, false);
            G_Game_SetFrameCap(0);
            G_Game_SetSeedOverride(-1);
            FC_StopModules();
        }
        StopEngine();
    }

    // The whole program on the generated packs, started as the film checker starts it.
    void Start(Kit_AudioDevice inAudio, bool inWithDemoFilms)
    {
        TestInstallGameData(fFolder, inWithDemoFilms);
        StartEngine({.boxes = &kTestBoxes_ToFile, .window = true, .core = false});
        FC_StartModules(inAudio);
        fStarted = true;
    }

    bool fStarted = false;
};

// The level flown by the pilot from its start in a craft that hits cannot harm, for as long
// as a film can hold, with the seed given.
inline TestGameRequest PlaythroughPilotRequest(G_GameObject_ID inLevel, int inSeed)
{
    G_Player_Test_SetInvulnerable(kG_Game_PlayerNum_0, true);
    DF_Pilot_Reset();
    TestGameRequest request;
    request.settings = {inLevel, kG_Game_Type_OnePlayer, kG_Game_Film_None};
    request.seed = inSeed;
    request.frameCap = kG_Film_MaxFrames - 1;
    request.inputs = DF_Pilot_Inputs;
    return request;
}

// "Level01" for the level numbered 1 of the level order.
inline std::string PlaythroughLevelName(const ::testing::TestParamInfo<int>& inInfo)
{
    char name[16];
    std::snprintf(name, sizeof name, "Level%02d", inInfo.param);
    return name;
}
