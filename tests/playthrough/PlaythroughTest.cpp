// The generated game played through, headless: every level flown by the scripted pilot in a
// craft that hits cannot harm must reach its level end well within what a film can hold (on
// the way it strips the guardian's parts, which opens its core; the run also prints how far
// from what they hit the shots burst and how near the ground vehicles come to one another), and
// every demonstration film of the build must replay with the digest its recording had on
// every frame, with the virtual audio device and with none.
#include "F_LevelOrder.h"
#include "G_Bgnd.h"
#include "G_Entity.h"
#include "G_EntityGroup.h"
#include "G_Film.h"
#include "G_Game.h"
#include "G_Level.h"
#include "G_Player.h"
#include "G_Res.h"
#include "Playthrough.h"
#include "PlaythroughWatch.h"
#include "U_Pak.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// ---- Each level completed

// How far, in pixels, from the drawn pixels of what it hits a player shot's own drawn pixels
// may be when it bursts: on average over a unit's hits in a level (once it takes enough of them
// for an average to say something), and at most.
constexpr double kPlaythroughHitMeanGap = 6.0;
constexpr int kPlaythroughHitsForMean = 20;
constexpr double kPlaythroughHitMostGap = 14.0;

PlaythroughWatch* sWatch = nullptr;
void WatchHit(const G_Entity* inEntity, const G_Entity* inOther)
{
    if (sWatch != nullptr)
        sWatch->Hit(inEntity, inOther);
}

void PrintWatch(int inNumber, const WatchFigures& inFigures)
{
    for (const auto& [unit, hits] : inFigures.hits)
        std::printf("sector %2d hits %s %-14s %5d  mean %5.1f  max %5.1f (%s at %d, %d)\n", inNumber, unit.c_str(),
                    hits.family.c_str(), hits.count, hits.Mean(), hits.most, hits.worstShot.c_str(), hits.worstX,
                    hits.worstY);
    std::printf("sector %2d vehicles closest %.1f px (%s at frame %d), %d overlapping\n", inNumber,
                inFigures.closestVehicles, inFigures.closestPair.c_str(), inFigures.closestAt, inFigures.overlapFrames);
    std::string fell;
    for (int f : inFigures.partsFell) {
        fell += ' ';
        fell += std::to_string(f);
    }
    std::printf("sector %2d guardian %s parts %d shot off %d hull died first %s (frame %d) core opened by %s at %d; parts fell at%s\n",
                inNumber, inFigures.guardian.c_str(), inFigures.partsMounted, inFigures.partsShotOff,
                inFigures.hullDiedFirst ? "yes" : "no", inFigures.hullDiedAt, inFigures.coreOpenedBy.c_str(),
                inFigures.coreOpenedAt, fell.c_str());
}

class LevelCompletion : public Playthrough, public ::testing::WithParamInterface<int> {};

TEST_P(LevelCompletion, ThePilotReachesTheLevelEnd)
{
    const int number = GetParam();
    Start(Kit_AudioDevice::kNone, false);
    const auto level = static_cast<G_GameObject_ID>(G_Level_GetLevelIDFor1BasedLevelListNumber(number));
    ASSERT_NE(level, kG_GameObject_ID_None);
    int reached = 0;
    PlaythroughFigures figures;
    std::set<int32_t> seen;
    PlaythroughWatch watch;
    sWatch = &watch;
    G_EG_Test_SetHitObserver(WatchHit);
    TestGameRequest request = PlaythroughPilotRequest(level, number);
    request.afterFrame = [&](int inFrames) {
        if (reached == 0) {
            PlaythroughCount(inFrames, &figures, &seen);
            watch.Frame(inFrames);
        }
        // The terrain has reached its end: the guardian is down. The game ends after this frame.
        if (reached == 0 && G_Game_IsWaitingForLevelToEnd()) {
            reached = inFrames;
            G_Game_SetFrameCap(inFrames);
        }
    };
    const TestGameRun run = TestRunGame(request);
    G_EG_Test_SetHitObserver(nullptr);
    sWatch = nullptr;
    char text[5];
    G_GameObject_GetStringID(level, text);
    std::printf("level %s: level end reached at frame %d of %zu\n", text, reached, run.digests.size());
    PrintWatch(number, watch.Figures());
    PlaythroughPrintFigures(number, figures);
    RecordProperty("frames", reached);
    EXPECT_GT(reached, 0) << "the pilot did not reach the level end in " << run.digests.size() << " frames";
    // A guardian with parts: the pilot, which shoots at what it can hit, strips them all while
    // the hull lives, and that opens the core before any rage does.
    const WatchFigures& fight = watch.Figures();
    EXPECT_FALSE(fight.guardian.empty()) << "no guardian came";
    if (fight.partsMounted > 0) {
        EXPECT_EQ(fight.partsShotOff, fight.partsMounted) << fight.guardian << ": parts shot off";
        EXPECT_FALSE(fight.hullDiedFirst) << fight.guardian;
        EXPECT_EQ(fight.coreOpenedBy, "parts") << fight.guardian;
        ASSERT_FALSE(fight.partsFell.empty());
        EXPECT_LE(fight.partsFell.back(), fight.coreOpenedAt) << fight.guardian << ": the core opened before the last part fell";
    }
    // Every player shot that hits bursts on what it hits: near its drawn pixels on average, and
    // never far from them.
    for (const auto& [unit, hits] : fight.hits) {
        if (hits.count >= kPlaythroughHitsForMean) {
            EXPECT_LE(hits.Mean(), kPlaythroughHitMeanGap) << unit << " (" << hits.family << ")";
        }
        EXPECT_LE(hits.most, kPlaythroughHitMostGap) << unit << " (" << hits.family << ") hit by " << hits.worstShot
                                                     << " at " << hits.worstX << ", " << hits.worstY;
    }
    // No two ground vehicles on screen are drawn one over the other.
    EXPECT_EQ(fight.overlapFrames, 0) << "frames with overlapping vehicles; closest " << fight.closestPair << " at frame "
                                      << fight.closestAt;
    EXPECT_EQ(G_Game_GetLevelsStarted(), 1);
    EXPECT_TRUE(Boxes().empty()) << Boxes();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelCompletion, ::testing::Range(1, kF_LevelOrder_NumLevels + 1),
                         PlaythroughLevelName);

// ---- The ramp from sector to sector

// The level numbered inNumber flown to its end by the pilots of the game type; its figures.
PlaythroughFigures FlyForFigures(int inNumber, G_Game_Type inType)
{
    const auto level = static_cast<G_GameObject_ID>(G_Level_GetLevelIDFor1BasedLevelListNumber(inNumber));
    PlaythroughFigures figures;
    std::set<int32_t> seen;
    bool reached = false;
    TestGameRequest request = PlaythroughPilotRequest(level, inNumber);
    request.settings.gameType = inType;
    G_Player_Test_SetInvulnerable(kG_Game_PlayerNum_1, true);
    request.afterFrame = [&](int inFrames) {
        if (reached)
            return;
        PlaythroughCount(inFrames, &figures, &seen);
        if (G_Game_IsWaitingForLevelToEnd()) {
            reached = true;
            G_Game_SetFrameCap(inFrames);
        }
    };
    TestRunGame(request);
    return figures;
}

// Each sector asks a little more than the one before: more enemies a minute, more shots, a
// guardian that holds out longer, and no step between neighbours larger than half again. The
// first sector still keeps a few enemies in view, and the last does not open with a swarm.
TEST_F(Playthrough, TheRampRisesSteadilyFromSectorToSector)
{
    Start(Kit_AudioDevice::kNone, false);
    std::vector<PlaythroughFigures> sectors;
    for (int n = 1; n <= kF_LevelOrder_NumLevels; ++n) {
        sectors.push_back(FlyForFigures(n, kG_Game_Type_OnePlayer));
        PlaythroughPrintFigures(n, sectors.back());
    }
    struct Figure {
        const char* name;
        double (*value)(const PlaythroughFigures&);
    };
    const Figure figures[] = {
        {"enemies a minute", [](const PlaythroughFigures& f) { return f.EnemiesPerMinute(); }},
        {"shots a minute", [](const PlaythroughFigures& f) { return f.ShotsPerMinute(); }},
        {"guardian seconds", [](const PlaythroughFigures& f) { return f.GuardianSeconds(); }},
    };
    for (const Figure& figure : figures)
        for (size_t i = 1; i < sectors.size(); ++i) {
            const double before = figure.value(sectors[i - 1]), after = figure.value(sectors[i]);
            SCOPED_TRACE(std::string(figure.name) + " from sector " + std::to_string(i) + " to " + std::to_string(i + 1));
            EXPECT_GT(before, 0.0);
            EXPECT_GE(after, before * kPlaythroughRampDip);
            EXPECT_LE(after, before * 1.5);
        }
    EXPECT_GE(sectors.front().EnemiesInView(), 3.0);
    EXPECT_LE(sectors.back().openingEnemies, sectors[sectors.size() - 2].openingEnemies * 3 / 2);
    EXPECT_TRUE(Boxes().empty()) << Boxes();
}

// Two players together do not bring down the first guardian at a stroke.
TEST_F(Playthrough, TheFirstGuardianHoldsOutAgainstTwoPlayers)
{
    Start(Kit_AudioDevice::kNone, false);
    const PlaythroughFigures figures = FlyForFigures(1, kG_Game_Type_TwoPlayer);
    std::printf("sector 1 with two players: guardian %.1f s\n", figures.GuardianSeconds());
    EXPECT_GE(figures.GuardianSeconds(), 6.0);
    EXPECT_TRUE(Boxes().empty()) << Boxes();
}

// ---- Ground shots over water

// The unique number's entity, or null when it is gone.
G_Entity* FindEntity(int32_t inUniqueNum)
{
    G_Entity* found = nullptr;
    G_EG_Priv_ForEachEntity([&](G_EG_Group*, G_Entity* e) {
        if (e->fUniqueNum == inUniqueNum && !e->fDead)
            found = e;
        return found == nullptr;
    });
    return found;
}

bool AnyEntityOf(const char* inUnit)
{
    const G_GameObject_ID unit = G_GameObject_ConvertStringToID(inUnit);
    bool any = false;
    G_EG_Priv_ForEachEntity([&](G_EG_Group*, G_Entity* e) {
        any = any || (!e->fDead && e->fUnit != nullptr && e->fUnit->unitID == unit);
        return !any;
    });
    return any;
}

// A bomb of the default ground weapon that lands on a boat out on open water bursts there and
// harms the boat, as it would a tank on land: boats and the boat guardians can be bombed.
TEST_F(Playthrough, ABombLandingOnABoatOnOpenWaterHarmsIt)
{
    Start(Kit_AudioDevice::kNone, false);
    const auto level = static_cast<G_GameObject_ID>(G_Level_GetLevelIDFor1BasedLevelListNumber(4));
    ASSERT_NE(level, kG_GameObject_ID_None);
    G_Player_Test_SetInvulnerable(kG_Game_PlayerNum_0, true);
    const int width = static_cast<int>(G_Res_GetPermFloat(kPerm_Float_PlayAreaWidth));
    const int height = static_cast<int>(G_Res_GetPermFloat(kPerm_Float_PlayAreaHeight));
    auto water = [](int inX, int inY) {
        U_Utils_IntVector point = {inX + 32, G_Bgnd_GetUpdateRectTop() + inY};
        return G_Bgnd_MediaMask_GetSurfaceAtLoc(&point) == kG_Bgnd_MediaMaskSurface_Medium;
    };
    int32_t boat = -1;
    float boatShields = 0.0f, lowestShields = 0.0f;
    bool boatGone = false, burst = false, splash = false, placed = false;
    TestGameRequest request;
    request.settings = {level, kG_Game_Type_OnePlayer, kG_Game_Film_None};
    request.seed = 4;
    request.frameCap = kG_Film_MaxFrames - 1;
    request.inputs = [](int, G_Input_PlayerInputs outInputs[kG_Game_NumPlayers]) {
        outInputs[0] = {};
        outInputs[1] = {};
    };
    request.afterFrame = [&](int inFrames) {
        if (!placed && inFrames >= 10) {
            // Open water in the view, water all round for 24 pixels.
            for (int y = 40; y < height - 40 && !placed; y += 4)
                for (int x = 40; x < width - 40 && !placed; x += 4) {
                    bool open = true;
                    for (int dy = -24; dy <= 24 && open; dy += 8)
                        for (int dx = -24; dx <= 24 && open; dx += 8)
                            open = water(x + dx, y + dy);
                    if (!open)
                        continue;
                    placed = true;
                    const U_Utils_Vector at = {static_cast<float>(x), static_cast<float>(y)};
                    G_EG_SpawnRequest spawn = kG_EG_DefaultSpawnRequest;
                    spawn.id = G_GameObject_ConvertStringToID("wptb");
                    spawn.loc = at;
                    spawn.stationary = true;
                    G_Entity_Ref ref = kG_Entity_NoRef;
                    G_EG_RequestSpawn(&spawn, &ref, nullptr);
                    boat = ref.uniqueNum;
                    // A bomb that falls where it is dropped: it lands on the boat.
                    spawn = kG_EG_DefaultSpawnRequest;
                    spawn.id = G_GameObject_ConvertStringToID("pbmb");
                    spawn.loc = at;
                    spawn.ownerPlayer = kG_Game_PlayerNum_0;
                    spawn.setHeading = true;
                    spawn.speedFactor = 0.0f;
                    G_EG_RequestSpawn(&spawn, nullptr, nullptr);
                }
            if (placed) {
                const G_Entity* e = FindEntity(boat);
                ASSERT_NE(e, nullptr);
                boatShields = lowestShields = e->fShields;
                G_Game_SetFrameCap(inFrames + 120);
            }
            return;
        }
        if (!placed || boatGone)
            return;
        burst = burst || AnyEntityOf("pbex");
        splash = splash || AnyEntityOf("spsm");
        if (const G_Entity* e = FindEntity(boat))
            lowestShields = std::min(lowestShields, e->fShields);
        else
            boatGone = true;
    };
    TestRunGame(request);
    ASSERT_TRUE(placed) << "no open water in view";
    ASSERT_GT(boatShields, 0.0f);
    EXPECT_TRUE(burst) << "the bomb did not burst over the water";
    EXPECT_FALSE(splash) << "the bomb splashed into the water instead of bursting";
    EXPECT_TRUE(boatGone || lowestShields < boatShields) << "the boat took no harm";
}

// ---- The demonstration films replayed

std::vector<uint64_t> ReadDigests(const std::string& inPath)
{
    std::istringstream in(TestReadFile(inPath));
    std::vector<uint64_t> digests;
    std::string line;
    while (std::getline(in, line))
        digests.push_back(std::strtoull(line.c_str(), nullptr, 16));
    return digests;
}

class DemoReplay : public Playthrough, public ::testing::WithParamInterface<Kit_AudioDevice> {};

TEST_P(DemoReplay, EveryDemonstrationFilmReplaysAsRecorded)
{
    Start(GetParam(), true);
    // The demonstration films the game finds, with the digests of their recordings.
    std::map<G_GameObject_ID, std::vector<uint64_t>> recorded;
    G_GameObject_ID id;
    char name[32];
    for (int32_t j = 0; U_Pak_Tag_GetNextID(j, kU_Pak_TagType_Film, id, name); ++j)
        if (std::strstr(U_Pak_Tag_GetFileName(kU_Pak_TagType_Film, id), kG_Film_DemoMarker) != nullptr) {
            char text[5];
            G_GameObject_GetStringID(id, text);
            recorded[id] = ReadDigests(std::string(CORVANE_DEMO_DIGESTS) + "/" + text + ".txt");
            ASSERT_FALSE(recorded[id].empty()) << "no recording for " << text;
        }
    ASSERT_GE(recorded.size(), 3u);

    // One demonstration after another, as the menu asks for them, plays each once: a replay
    // reads one frame past the recording's last.
    std::map<G_GameObject_ID, int> played;
    for (size_t i = 0; i < recorded.size(); ++i) {
        TestGameRequest request;
        request.settings.filmSelector = kG_Game_Film_NextDemo;
        request.inputs = nullptr;
        const TestGameRun run = TestRunGame(request);
        bool matched = false;
        for (const auto& [film, digests] : recorded)
            if (run.digests.size() == digests.size() + 1 &&
                std::equal(digests.begin(), digests.end(), run.digests.begin())) {
                ++played[film];
                matched = true;
            }
        EXPECT_TRUE(matched) << "demonstration " << i << " replayed unlike every recording (" << run.digests.size()
                             << " frames)";
    }
    EXPECT_EQ(played.size(), recorded.size());
    EXPECT_TRUE(Boxes().empty()) << Boxes();
}

INSTANTIATE_TEST_SUITE_P(Audio, DemoReplay, ::testing::Values(Kit_AudioDevice::kVirtual, Kit_AudioDevice::kNone),
                         [](const ::testing::TestParamInfo<Kit_AudioDevice>& inInfo) {
                             return std::string(inInfo.param == Kit_AudioDevice::kNone ? "NoAudio" : "VirtualAudio");
                         });

}  // namespace
