// What the playthrough tests share: the whole program started on the generated packs as the
// film checker starts it, and a level of the level order flown by the scripted pilot.
#pragma once
#include "DF_Pilot.h"
#include "G_Entity.h"
#include "G_EntityGroup.h"
#include "G_Res.h"
#include "FC_Start.h"
#include "G_Film.h"
#include "G_Game.h"
#include "G_Player.h"
#include "TestEngine.h"
#include "TestGame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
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

// The opening of a level, in frames: what a player meets first.
constexpr int kPlaythroughOpening = 20 * 60;

// What a player meets in a level, counted frame by frame while the pilot flies it: until the
// guardian comes into view, the enemies that come into view and how many are in view at once
// and the enemy shots fired; then how long the guardian holds out once it can be harmed.
struct PlaythroughFigures {
    int frames = 0;             // frames of play counted before the guardian came
    bool guardianMet = false;
    int enemiesSeen = 0;        // distinct enemies that came into view
    int shotsSeen = 0;          // distinct enemy shots
    long long enemyFrames = 0;  // enemies in view, summed over the frames
    int guardianFrom = -1;      // first frame the guardian could be harmed
    int guardianTo = -1;        // the frame its shields ran out
    int openingEnemies = 0;     // enemies that came into view in the opening seconds

    double Minutes() const { return frames / 3600.0; }
    double EnemiesPerMinute() const { return frames > 0 ? enemiesSeen / Minutes() : 0.0; }
    double ShotsPerMinute() const { return frames > 0 ? shotsSeen / Minutes() : 0.0; }
    double EnemiesInView() const { return frames > 0 ? static_cast<double>(enemyFrames) / frames : 0.0; }
    double GuardianSeconds() const
    {
        return guardianFrom >= 0 && guardianTo >= guardianFrom ? (guardianTo - guardianFrom) / 60.0 : -1.0;
    }
};

// Counts one frame of the running game into the figures; inSeen remembers the entities
// already counted.
inline void PlaythroughCount(int inFrame, PlaythroughFigures* ioFigures, std::set<int32_t>* ioSeen)
{
    const float w = G_Res_GetPermFloat(kPerm_Float_PlayAreaWidth);
    const float h = G_Res_GetPermFloat(kPerm_Float_PlayAreaHeight);
    G_EG_Priv_ForEachEntity([&](G_EG_Group*, G_Entity* e) {
        if (!e->fDead && e->fUnit != nullptr && e->fEntryDelay <= 0 && e->fOwner.entity == nullptr &&
            std::string(e->fUnit->fileData.familyName) == "Guardians") {
            U_Rect bounds;
            e->GetBounds(&bounds);
            ioFigures->guardianMet = ioFigures->guardianMet || bounds.bottom >= 0;
        }
        return true;
    });
    if (!ioFigures->guardianMet)
        ++ioFigures->frames;
    G_EG_Priv_ForEachEntity([&](G_EG_Group*, G_Entity* e) {
        if (e->fDead || e->fUnit == nullptr || e->fEntryDelay > 0)
            return true;
        const G_UnitDef_FileData& unit = e->fUnit->fileData;
        const std::string family = unit.familyName;
        const bool shot = family == "Projectiles" && !unit.playerProjectile && !unit.harmlessToPlayers;
        // The guardian itself, not the parts it carries.
        const bool guardian = family == "Guardians" && e->fOwner.entity == nullptr;
        const bool enemy = family == "Guardians" || family == "Air" || family == "Ground" || family == "Water" ||
                           family == "Installations";
        if (!shot && !enemy)
            return true;
        U_Rect bounds;
        e->GetBounds(&bounds);
        if (bounds.bottom < 0 || bounds.top > h || bounds.right < 0 || bounds.left > w)
            return true;
        if (!ioFigures->guardianMet && ioSeen->insert(e->fUniqueNum).second) {
            ++(shot ? ioFigures->shotsSeen : ioFigures->enemiesSeen);
            if (enemy && inFrame < kPlaythroughOpening)
                ++ioFigures->openingEnemies;
        }
        if (enemy && !ioFigures->guardianMet)
            ++ioFigures->enemyFrames;
        if (guardian && ioFigures->guardianTo < 0) {
            // From the first frame its hull can be harmed to the frame its shields run out.
            const G_UnitDef_FileData_State* state = e->GetCurrentStatePtr();
            if (ioFigures->guardianFrom < 0 && state != nullptr && !state->stateInvulnerable_ShieldsDoNotDepleteOnCollision)
                ioFigures->guardianFrom = inFrame;
            if (ioFigures->guardianFrom >= 0 && (e->fShields <= 0.0f || (state != nullptr && state->stateUseThisStateOnShieldDepletion)))
                ioFigures->guardianTo = inFrame;
        }
        return true;
    });
}

// One row of the figures table.
inline void PlaythroughPrintFigures(int inNumber, const PlaythroughFigures& inFigures)
{
    std::printf("sector %2d: %6.1f enemies/min  %6.1f shots/min  %4.1f in view  guardian %5.1f s  %3d enemies in the first %d s\n",
                inNumber, inFigures.EnemiesPerMinute(), inFigures.ShotsPerMinute(), inFigures.EnemiesInView(),
                inFigures.GuardianSeconds(), inFigures.openingEnemies, kPlaythroughOpening / 60);
}

// How far a figure may fall back from one sector to the next: the pilot flies each run a
// little differently, so the ramp is read through that much noise.
constexpr double kPlaythroughRampDip = 0.9;
