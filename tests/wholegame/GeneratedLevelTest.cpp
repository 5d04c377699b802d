// A scripted level on the generated content: the generated units, weapons, craft and permanent
// lists, on a short level of the harness that places generated units where one craft meets
// them. Every frame is watched through the modules' own queries: waves spawn from the map,
// units fire and move by their rules, are hit and destroyed with debris, particles and drops,
// and the entity pool adds up; the craft flies, fires, powers up, is hit, loses a life,
// reappears and ends the level with the money counter; and the game replays from its film,
// and runs without an audio device, to the same digest on every frame.
#include "G_Bgnd.h"
#include "G_Debris.h"
#include "G_EntityGroup.h"
#include "G_Game.h"
#include "G_Particle.h"
#include "G_Player.h"
#include "G_Res.h"
#include "G_UnitDefinitions.h"
#include "TestEngine.h"
#include "TestGame.h"
#include "U_Pak.h"
#include "U_Prefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {
G_GameObject_ID ID(const char* inText) { return G_GameObject_ConvertStringToID(inText); }

// The level's script: one craft at its start column. Ground turrets in view at the start,
// a line of fighters, a column of tanks, then a stream of fighters down the craft's column
// that it flies into until it is destroyed.
constexpr int kRamFrom = 400;
constexpr int kRamUntil = 900;
constexpr int kChargeFrom = 270;
constexpr int kChargeUntil = 400;

TestLevelSpec ScenarioLevel()
{
    TestLevelSpec level;
    level.id = "lv01";
    level.identifier = "Corvane Level 01";
    level.height = kTestGame_ViewHeight + 1200;
    const int top = level.height - kTestGame_ViewHeight;
    // The terrain row that comes within reach at a game time.
    auto row = [top](int inTime) { return top - kG_Bgnd_SpawnRowsAhead - inTime; };
    for (int i = 0; i < 3; ++i)
        level.objects.push_back({"itur", 200 + 40 * i, top + 200 - 120 * i, 180, true, false});
    for (int i = 0; i < 3; ++i)
        level.objects.push_back({"adrt", 180 + 36 * i, row(60) - 30 * i, 180, false, false});
    for (int i = 0; i < 3; ++i)
        level.objects.push_back({"gtnk", 240, row(200) - 44 * i, 180, false, true});
    for (int i = 0; i < 8; ++i)
        level.objects.push_back({"adrt", 240, row(kRamFrom) - 50 * i, 180, false, false});
    return level;
}

void ScenarioInputs(int inGameFrame, G_Input_PlayerInputs outInputs[kG_Game_NumPlayers])
{
    const int t = inGameFrame;
    G_Input_PlayerInputs& in = outInputs[0];
    in = {};
    in.left = t >= 100 && t < 130;
    in.right = t >= 130 && t < 160;
    // Taps, a held ground button that charges its power-up, then nothing while it rams.
    in.fireGround = (t < kChargeFrom && t % 2 == 0) || (t >= kChargeFrom && t < kChargeUntil) ||
                    (t > kRamUntil && t % 2 == 0);
    in.fireAir = (t < kRamFrom || t > kRamUntil) && t % 2 == 0;
    in.up = t >= kRamFrom && t < kRamUntil;
    outInputs[1] = {};
}

// What the frames showed.
struct Watch {
    std::vector<int> badFrames;        // where the pool does not add up
    std::set<G_GameObject_ID> appeared;  // units seen active
    bool enemyStateChanged = false;
    bool enemyMoved = false;
    bool enemyHit = false;
    int debrisAtStart = -1;
    int mostDebris = 0;
    int mostParticles = 0;
    std::set<int> dropNums;  // random drops and coins seen, by unique number
    std::set<int> coinNums;

    // The craft.
    std::set<int> airLaunches, groundLaunches;
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    bool charged = false, released = false;
    float lowestShields = 100.0f;
    std::vector<G_Player_StateFlag> states;  // each change
    std::vector<int> lives;                  // each change
    int moneyAtCounter = -1;
    int scoreAtCounter = -1;
    int scoreAfterCounter = -1;
    bool reachedLevel2 = false;
};

Watch* sWatch = nullptr;
std::vector<G_GameObject_ID> sDropIDs;
G_Entity_Ref sTracked = kG_Entity_NoRef;
U_Utils_Vector sTrackedLoc = {};
int32_t sTrackedState = -1;

void WatchFrame(int inFrames)
{
    Watch& w = *sWatch;
    if (!G_EG_Test_CheckInvariant())
        w.badFrames.push_back(inFrames);
    G_Player* p = G_Game_Player_GetPtr(kG_Game_PlayerNum_0);
    if (G_Game_GetCurrentLevelNumber() != 1) {
        w.reachedLevel2 = true;
        if (w.scoreAfterCounter < 0)
            w.scoreAfterCounter = p->Score_Get();
        return;
    }
    if (w.debrisAtStart < 0)
        w.debrisAtStart = G_Debris_GetNumActive();
    w.mostDebris = std::max(w.mostDebris, G_Debris_GetNumActive());
    w.mostParticles = std::max(w.mostParticles, G_Particle_GetNumActive());

    bool trackedSeen = false;
    G_EG_Priv_ForEachEntity([&](G_EG_Group*, G_Entity* e) {
        const G_UnitDef* unit = e->fUnit;
        if (e->fEntryDelay <= 0)
            w.appeared.insert(unit->unitID);
        if (std::find(sDropIDs.begin(), sDropIDs.end(), unit->unitID) != sDropIDs.end())
            w.dropNums.insert(e->fUniqueNum);
        if (unit->fileData.pickup_Type == kG_Entity_Pickup_Coin)
            w.coinNums.insert(e->fUniqueNum);
        const bool enemy = unit->unitID == ID("adrt") || unit->unitID == ID("gtnk") || unit->unitID == ID("itur");
        if (!enemy)
            return true;
        if (!e->fDead && e->fShields < unit->fileData.shields_BaseAmount)
            w.enemyHit = true;
        // One fighter followed from its appearance: its state and place.
        if (sTracked.entity == nullptr && unit->unitID == ID("adrt") && e->fEntryDelay <= 0) {
            sTracked = {e, e->fUniqueNum};
            sTrackedLoc = e->fLoc;
            sTrackedState = e->fCurrentState;
        }
        if (e == sTracked.entity && e->fUniqueNum == sTracked.uniqueNum) {
            trackedSeen = true;
            w.enemyMoved |= e->fLoc.x != sTrackedLoc.x || e->fLoc.y != sTrackedLoc.y;
            w.enemyStateChanged |= e->fCurrentState != sTrackedState;
        }
        return true;
    });
    if (!trackedSeen)
        sTracked = kG_Entity_NoRef;

    const U_Utils_Vector loc = *p->GetLoc();
    if (p->IsState(kG_Player_State_Active)) {
        w.minX = std::min(w.minX, loc.x);
        w.maxX = std::max(w.maxX, loc.x);
        w.minY = std::min(w.minY, loc.y);
        w.maxY = std::max(w.maxY, loc.y);
        w.lowestShields = std::min(w.lowestShields, p->Shields_GetPercentage());
    }
    G_WeaponHandler& weapons = p->Weapons();
    if (weapons.Test_GetSlot(false).lastLaunchTime > 0)
        w.airLaunches.insert(weapons.Test_GetSlot(false).lastLaunchTime);
    if (weapons.Test_GetSlot(true).lastLaunchTime > 0)
        w.groundLaunches.insert(weapons.Test_GetSlot(true).lastLaunchTime);
    w.charged |= weapons.Test_GetPowerup(true).state == 1;
    w.released |= w.charged && weapons.Test_GetPowerup(true).state == 3;
    if (w.states.empty() || w.states.back() != p->GetState())
        w.states.push_back(p->GetState());
    if (w.lives.empty() || w.lives.back() != p->Lives_Get())
        w.lives.push_back(p->Lives_Get());
    if (p->MoneyCounter_IsActive() && w.moneyAtCounter < 0) {
        w.moneyAtCounter = p->Money_Get();
        w.scoreAtCounter = p->Score_Get();
    }
}

class GeneratedLevel : public TestEngineFixture {
protected:
    void SetUp() override { Start(Kit_AudioDevice::kVirtual); }
    void TearDown() override { Stop(); }

    void Start(Kit_AudioDevice inAudio)
    {
        if (!std::filesystem::exists(" Data/Paks"))
            TestInstallGameData(fFolder);
        StartEngine({.boxes = &kTestBoxes_ToFile, .window = true, .app = true, .permData = TestGameNumbers()});
        fSaved = std::make_unique<U_Prefs>();
        U_Prefs_GetCopy(fSaved.get());
        // The generated permanent lists in place of the harness's: the drop bands, the money
        // counter's timing, the craft's limits and the objects the game spawns are the game's.
        for (const char* file : {"flli/Numbers[gafl].flt", "reli/Rects[inre].rect", "coli/Colors[gaco].co",
                                 "edli/Sprites[gasp].id", "edli/Sounds[gaso].id", "stli/GameStrings[pgsl].txt"})
            std::filesystem::remove(std::string(" Data/Local/") + file);
        TestWriteLevelSet(2);
        TestWriteLevel(ScenarioLevel());
        U_Pak_BuildTagIndex(false, false);
        TestStartGame(inAudio);
        sDropIDs.clear();
        for (int k = kG_Res_PermObjectID_UnitDef_RandomBonus_1; k <= kG_Res_PermObjectID_UnitDef_RandomBonus_10; ++k)
            sDropIDs.push_back(G_Res_GetPermObjectID(k));
        fStarted = true;
    }
    void Stop()
    {
        if (!fStarted)
            return;
        fStarted = false;
        TestStopGame();
        U_Prefs_Set(fSaved.get());
        StopEngine();
    }

    // The scenario, live or from the last film, watched frame by frame.
    TestGameRun Run(Watch* outWatch, int inFilm = kG_Game_Film_None)
    {
        sWatch = outWatch;
        sTracked = kG_Entity_NoRef;
        TestGameRequest request;
        request.settings.filmSelector = inFilm;
        request.inputs = ScenarioInputs;
        request.afterFrame = WatchFrame;
        TestGameRun run = TestRunGame(request);
        sWatch = nullptr;
        return run;
    }

    std::unique_ptr<U_Prefs> fSaved;
    bool fStarted = false;
};

TEST_F(GeneratedLevel, WavesFightAndFallWithTheirDebrisParticlesAndDrops)
{
    Watch w;
    const TestGameRun run = Run(&w);
    ASSERT_FALSE(run.digests.empty());
    EXPECT_TRUE(w.badFrames.empty()) << "the pool does not add up at frame " << w.badFrames.front();
    EXPECT_TRUE(w.reachedLevel2);
    // The map's waves and the shots their units fire.
    for (const char* unit : {"itur", "adrt", "gtnk", "eaim"})
        EXPECT_EQ(w.appeared.count(ID(unit)), 1u) << unit;
    EXPECT_TRUE(w.enemyMoved);
    EXPECT_TRUE(w.enemyStateChanged) << "a fighter changes state by its timers and rules";
    EXPECT_TRUE(w.enemyHit) << "an enemy survives a hit with fewer shields";
    // Destroyed: turrets leave debris, blasts their particles, and drops and coins fall.
    EXPECT_GT(w.mostDebris, w.debrisAtStart);
    EXPECT_GT(w.mostParticles, 0);
    EXPECT_FALSE(w.dropNums.empty()) << "a random drop";
    EXPECT_FALSE(w.coinNums.empty()) << "a coin";
    EXPECT_TRUE(Boxes().empty()) << Boxes();
}

TEST_F(GeneratedLevel, TheCraftFliesFiresIsDestroyedReappearsAndCountsItsMoney)
{
    Watch w;
    const TestGameRun live = Run(&w);
    ASSERT_TRUE(w.reachedLevel2);
    EXPECT_GT(w.maxX - w.minX, 20.0f) << "flies sideways";
    EXPECT_GT(w.maxY - w.minY, 100.0f) << "and up";
    EXPECT_GT(w.airLaunches.size(), 10u);
    EXPECT_GT(w.groundLaunches.size(), 5u);
    EXPECT_TRUE(w.charged) << "the held ground button charges its power-up";
    EXPECT_TRUE(w.released) << "and letting go releases it";
    EXPECT_LT(w.lowestShields, 100.0f);
    // Waiting, active, destroyed, waiting or active again; one life fewer after it.
    const auto destroyed = std::find(w.states.begin(), w.states.end(), kG_Player_State_Destroyed);
    ASSERT_NE(destroyed, w.states.end()) << "the rams destroy the craft";
    EXPECT_NE(std::find(destroyed, w.states.end(), kG_Player_State_Active), w.states.end()) << "it reappears";
    ASSERT_GE(w.lives.size(), 2u);
    EXPECT_EQ(w.lives[1], w.lives[0] - 1);
    // The money collected is counted into the score at the level end.
    ASSERT_GT(w.moneyAtCounter, 0);
    EXPECT_GT(w.scoreAfterCounter, w.scoreAtCounter);

    // The film of the game replays its first level to the same digest on every frame, up to
    // the frame that ends the film where the live game went on to its next level.
    Watch replayed;
    const TestGameRun replay = Run(&replayed, kG_Game_Film_Last);
    ASSERT_GT(replay.digests.size(), 1000u);
    ASSERT_LE(replay.digests.size(), live.digests.size());
    for (size_t f = 0; f + 1 < replay.digests.size(); ++f)
        ASSERT_EQ(replay.digests[f], live.digests[f]) << "frame " << f;
    EXPECT_GT(replayed.moneyAtCounter, 0) << "the film plays to the level's end";
    EXPECT_EQ(replayed.lives, w.lives);
}

TEST_F(GeneratedLevel, WithoutAnAudioDeviceEveryFrameIsTheSame)
{
    // The units' sounds play on the virtual device and nowhere with none. The craft's bomb is
    // given a one-instance sound with a pitch range, as data may: whether it still plays
    // depends on the device, the pitch draw must not.
    auto oneInstanceBombSound = [] {
        G_UnitDef* bomb = G_UnitDef_MasterList_GetRefPtrForID(ID("pbmb"));
        ASSERT_NE(bomb, nullptr);
        G_UnitDef_StateSound& sound = bomb->fileData.states[0].sound;
        ASSERT_NE(sound.soundSettings.soundID, kG_GameObject_ID_None);
        sound.soundSettings.minPitch = 0.8f;
        sound.soundSettings.maxPitch = 1.25f;
        sound.stateSoundAllowOnlyOneInstance = true;
    };
    oneInstanceBombSound();
    Watch heard;
    const TestGameRun withAudio = Run(&heard);
    Stop();
    Start(Kit_AudioDevice::kNone);
    oneInstanceBombSound();
    Watch silent;
    const TestGameRun without = Run(&silent);
    ASSERT_EQ(without.digests.size(), withAudio.digests.size());
    for (size_t f = 0; f < without.digests.size(); ++f)
        ASSERT_EQ(without.digests[f], withAudio.digests[f]) << "frame " << f;
}
}  // namespace
