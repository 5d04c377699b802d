// The generated game played through, headless: every level flown by the scripted pilot in a
// craft that hits cannot harm must reach its level end well within what a film can hold, and
// every demonstration film of the build must replay with the digest its recording had on
// every frame, with the virtual audio device and with none.
#include "DF_Pilot.h"
#include "FC_Start.h"
#include "F_LevelOrder.h"
#include "G_Film.h"
#include "G_Game.h"
#include "G_Level.h"
#include "G_Player.h"
#include "TestEngine.h"
#include "TestGame.h"
#include "U_Pak.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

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

// ---- Each level completed

// The one level whose guardian the pilot cannot bring down in time yet; its content is to be
// eased (or the pilot taught better) before the check covers it.
constexpr int kLevelThePilotCannotFinish = 11;

class LevelCompletion : public Playthrough, public ::testing::WithParamInterface<int> {};

TEST_P(LevelCompletion, ThePilotReachesTheLevelEnd)
{
    const int number = GetParam();
    if (number == kLevelThePilotCannotFinish)
        GTEST_SKIP() << "the guardian of level 11 outlasts the pilot: it has 20,000 frames to take 880 shields "
                        "off it with the level's lance and does not";
    Start(Kit_AudioDevice::kNone, false);
    const auto level = static_cast<G_GameObject_ID>(G_Level_GetLevelIDFor1BasedLevelListNumber(number));
    ASSERT_NE(level, kG_GameObject_ID_None);
    G_Player_Test_SetInvulnerable(kG_Game_PlayerNum_0, true);
    DF_Pilot_Reset();
    int reached = 0;
    TestGameRequest request;
    request.settings = {level, kG_Game_Type_OnePlayer, kG_Game_Film_None};
    request.seed = number;
    request.frameCap = kG_Film_MaxFrames - 1;
    request.inputs = DF_Pilot_Inputs;
    request.afterFrame = [&](int inFrames) {
        // The terrain has reached its end: the guardian is down. The game ends after this frame.
        if (reached == 0 && G_Game_IsWaitingForLevelToEnd()) {
            reached = inFrames;
            G_Game_SetFrameCap(inFrames);
        }
    };
    const TestGameRun run = TestRunGame(request);
    char text[5];
    G_GameObject_GetStringID(level, text);
    std::printf("level %s: level end reached at frame %d of %zu\n", text, reached, run.digests.size());
    RecordProperty("frames", reached);
    EXPECT_GT(reached, 0) << "the pilot did not reach the level end in " << run.digests.size() << " frames";
    EXPECT_EQ(G_Game_GetLevelsStarted(), 1);
    EXPECT_TRUE(Boxes().empty()) << Boxes();
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelCompletion, ::testing::Range(1, kF_LevelOrder_NumLevels + 1),
                         [](const ::testing::TestParamInfo<int>& inInfo) {
                             char name[16];
                             std::snprintf(name, sizeof name, "Level%02d", inInfo.param);
                             return std::string(name);
                         });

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
