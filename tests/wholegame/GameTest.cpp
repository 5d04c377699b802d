// Whole games, headless: level starts and changes, game over, the last level, demonstration
// films and films that cannot be played, Escape, and the film round trip, which must give
// the same digest on every frame whatever the audio device, detail, frame-rate limit or
// window focus did during recording and replay.
#include "F_Bytes.h"
#include "G_Digest.h"
#include "G_Film.h"
#include "G_Game.h"
#include "G_Level.h"
#include "G_Player.h"
#include "G_Res.h"
#include "Kit_Clock.h"
#include "Kit_Input.h"
#include "TestEngine.h"
#include "TestGame.h"
#include "TestPermData.h"
#include "U_App.h"
#include "U_Pak.h"
#include "U_Prefs.h"
#include "U_Sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/wait.h>
#include <string>
#include <vector>

namespace {
constexpr int kKeyEscape = 1;
constexpr G_GameObject_ID kLevel1 = G_GameObject_MakeID("lv01");

class GameTest : public TestEngineFixture {
protected:
    void SetUp() override { Start(Kit_AudioDevice::kVirtual, 10); }
    void TearDown() override { Stop(); }

    void Start(Kit_AudioDevice inAudio, int inHeightAboveView)
    {
        // The generated packs give the craft, weapons and units; the test writes its own levels.
        if (!std::filesystem::exists(" Data/Paks"))
            TestInstallGameData(fFolder);
        StartEngine({.boxes = &kTestBoxes_ToFile, .window = true, .app = true, .permData = TestGameNumbers()});
        fSaved = std::make_unique<U_Prefs>();
        U_Prefs_GetCopy(fSaved.get());
        TestWriteLevelSet(inHeightAboveView);
        U_Pak_BuildTagIndex(false, false);
        TestStartGame(inAudio);
        fStarted = true;
    }
    void Stop()
    {
        if (!fStarted)
            return;
        fStarted = false;
        gWinGamePaused.store(false);
        Kit_Input_ClearScript();
        G_Player_Test_SetLeaveGameAt(kG_Game_PlayerNum_0, -1);
        G_Player_Test_SetLeaveGameAt(kG_Game_PlayerNum_1, -1);
        TestStopGame();
        U_Prefs_Set(fSaved.get());
        StopEngine();
    }
    // Starts again on levels of another height or another audio device.
    void Restart(Kit_AudioDevice inAudio, int inHeightAboveView)
    {
        Stop();
        Start(inAudio, inHeightAboveView);
    }

    static void Key(int inKey, bool inDown)
    {
        Kit_Input_SetScript({{Kit_Clock_Milliseconds(), inDown ? Kit_ScriptKind::kKeyDown : Kit_ScriptKind::kKeyUp,
                              inKey, 0, 0, 0}});
    }

    std::unique_ptr<U_Prefs> fSaved;
    bool fStarted = false;
};

// A film tag as stored: level, game type and seed, player 0 with the frames given.
std::string FilmBytes(G_GameObject_ID inLevel, int32_t inType, uint32_t inSeed, int32_t inFrames)
{
    std::string film(kG_Film_DataSize, '\0');
    auto* bytes = reinterpret_cast<uint8_t*>(film.data());
    F_Bytes_PutLE32(bytes + kG_Film_Offset_Version, kG_Film_Version);
    F_Bytes_PutLE32(bytes + kG_Film_Offset_Seed, inSeed);
    F_Bytes_PutLE32(bytes + kG_Film_Offset_LevelID, inLevel);
    F_Bytes_PutLE32(bytes + kG_Film_Offset_GameType, static_cast<uint32_t>(inType));
    F_Bytes_PutLE32(bytes + kG_Film_Offset_PlayerBlocks, static_cast<uint32_t>(inFrames));
    return film;
}

// Game time and level number at the start of every processed frame.
std::vector<std::pair<int, int>> sFrames;
void RecordFrameStart(int inGameTime) { sFrames.emplace_back(G_Game_GetCurrentLevelNumber(), inGameTime); }
}  // namespace

TEST_F(GameTest, LevelsFollowOneAnotherToTheLastAndTheGameEnds)
{
    Restart(Kit_AudioDevice::kVirtual, 2);
    TestGameRequest request;
    TestGameRun run = TestRunGame(request);
    ASSERT_FALSE(run.digests.empty());
    EXPECT_TRUE(run.results.allLevelsCompleted);
    EXPECT_TRUE(run.results.inGame[0]);
    EXPECT_TRUE(run.results.inGame[1]) << "the idle second player is reported too";
    EXPECT_EQ(run.results.lastLevelAchieved[0], G_GameObject_MakeID("lv12"));
    EXPECT_EQ(G_Game_GetLevelsStarted(), 13);
    EXPECT_FALSE(G_Game_IsPlaying());
    EXPECT_NE(Log().find("    Ending Game"), std::string::npos);

    // A game started above the first level never completes them all.
    request.settings.levelID = G_GameObject_MakeID("lv11");
    run = TestRunGame(request);
    EXPECT_FALSE(run.results.allLevelsCompleted);
    EXPECT_EQ(run.results.lastLevelAchieved[0], G_GameObject_MakeID("lv12"));
}

TEST_F(GameTest, ALevelReachedByALevelChangeStartsAtGameTimeOne)
{
    Restart(Kit_AudioDevice::kVirtual, 2);
    sFrames.clear();
    G_Game_FrameHooks hooks = {};
    hooks.effectsProcess = RecordFrameStart;
    G_Game_SetFrameHooks(&hooks);
    G_Game_Settings settings = {kLevel1, kG_Game_Type_OnePlayer, kG_Game_Film_None};
    G_Game_Results results = {};
    G_Game_SetFrameCap(30);  // the first level with its tally, and the start of the second
    G_Game_Play(&settings, &results);
    G_Game_SetFrameHooks(nullptr);
    ASSERT_GE(sFrames.size(), 6u);
    EXPECT_EQ(sFrames[0], std::make_pair(1, 0));
    int firstOfLevel2 = -1;
    for (const auto& [level, time] : sFrames)
        if (level == 2 && firstOfLevel2 < 0)
            firstOfLevel2 = time;
    EXPECT_EQ(firstOfLevel2, 1);
}

// The players' queries, asked on the first frame of a two-player game: the stand-in players
// start at (100, 400) and (300, 400).
struct ClosestCase {
    U_Utils_Vector from;
    G_Game_PlayerNum number;
    float distance;
};
std::vector<ClosestCase> sClosest;
U_Utils_Vector sPlayerLocs[kG_Game_NumPlayers];
// On the first frame both craft are in play: from the point half-way between them (a tie),
// and from points beside each, 100 pixels further out.
void AskClosest(int)
{
    if (!sClosest.empty() || !G_Game_Player_GetActiveLoc(kG_Game_PlayerNum_0, &sPlayerLocs[0]) ||
        !G_Game_Player_GetActiveLoc(kG_Game_PlayerNum_1, &sPlayerLocs[1]))
        return;
    const U_Utils_Vector p0 = sPlayerLocs[0];
    const U_Utils_Vector p1 = sPlayerLocs[1];
    const bool p0Left = p0.x <= p1.x;
    const U_Utils_Vector points[] = {{(p0.x + p1.x) / 2, (p0.y + p1.y) / 2},
                                     {p1.x + (p0Left ? 100.0f : -100.0f), p1.y},
                                     {p0.x + (p0Left ? -100.0f : 100.0f), p0.y}};
    for (const U_Utils_Vector from : points) {
        ClosestCase c = {from, kG_Game_PlayerNum_None, -1};
        U_Utils_Vector loc;
        G_Game_Player_GetClosestActive(&from, &loc, &c.distance, &c.number);
        sClosest.push_back(c);
    }
}

TEST_F(GameTest, TheClosestActivePlayerKeepsPlayerZeroOnATie)
{
    Restart(Kit_AudioDevice::kVirtual, 400);
    sClosest.clear();
    G_Game_FrameHooks hooks = {};
    hooks.effectsProcess = AskClosest;
    G_Game_SetFrameHooks(&hooks);
    G_Game_Settings settings = {kLevel1, kG_Game_Type_TwoPlayer, kG_Game_Film_None};
    G_Game_Results results = {};
    G_Game_SetFrameCap(400);
    G_Game_Play(&settings, &results);
    G_Game_SetFrameHooks(nullptr);
    ASSERT_EQ(sClosest.size(), 3u) << "both craft never in play together";
    EXPECT_EQ(sClosest[0].number, kG_Game_PlayerNum_0) << "a tie keeps player 0";
    EXPECT_EQ(sClosest[1].number, kG_Game_PlayerNum_1);
    EXPECT_EQ(sClosest[1].distance, 100.0f);
    EXPECT_EQ(sClosest[2].number, kG_Game_PlayerNum_0);
    EXPECT_EQ(sClosest[2].distance, 100.0f);
    // Without a game no player is active.
    const U_Utils_Vector from = {0, 0};
    U_Utils_Vector loc = {5, 5};
    EXPECT_FALSE(G_Game_Player_GetClosestActive(&from, &loc));
    EXPECT_FALSE(G_Game_Player_IsAnyActive());
}

TEST_F(GameTest, GameOverEndsTheGameAfterItsDelay)
{
    Restart(Kit_AudioDevice::kVirtual, 400);
    G_Player_Test_SetLeaveGameAt(kG_Game_PlayerNum_0, 4);
    TestGameRequest request;
    request.frameCap = 500;
    const TestGameRun run = TestRunGame(request);
    // Leaves at game time 4; the notice on that frame; the game ends once game time passes
    // 4 + 10.
    EXPECT_EQ(run.digests.size(), 16u);
    EXPECT_TRUE(G_Game_IsGameOver());
    EXPECT_TRUE(run.results.inGame[0]) << "a player out of lives is still reported";
    EXPECT_FALSE(run.results.allLevelsCompleted);

    // Game over before the level end: the level end only starts the tally, which ends the
    // game as soon as it is done, since nobody is left to go on.
    Restart(Kit_AudioDevice::kVirtual, 10);
    G_Player_Test_SetLeaveGameAt(kG_Game_PlayerNum_0, 4);
    EXPECT_EQ(TestRunGame(request).digests.size(), 10u);
    EXPECT_EQ(G_Game_GetLevelsStarted(), 1);
}

TEST_F(GameTest, ALevelOutsideTheListRunsNoFrame)
{
    TestLevelSpec stray;
    stray.id = "stry";
    stray.identifier = "not in the order";
    TestWriteLevel(stray);
    U_Pak_BuildTagIndex(false, false);
    TestGameRequest request;
    request.settings.levelID = G_GameObject_MakeID("stry");
    const TestGameRun run = TestRunGame(request);
    EXPECT_TRUE(run.digests.empty());
    EXPECT_FALSE(run.results.inGame[0]);
    EXPECT_FALSE(run.results.inGame[1]);
}

TEST_F(GameTest, EscapeEndsAfterTheFrameAndSavesTheLastFilm)
{
    TestGameRequest request;
    request.afterFrame = [](int inFrames) {
        if (inFrames == 20)
            Key(kKeyEscape, true);
    };
    TestGameRun run = TestRunGame(request);
    Kit_Input_ClearScript();
    EXPECT_EQ(run.digests.size(), 21u);
    EXPECT_TRUE(run.results.inGame[0]);
    EXPECT_TRUE(U_Pak_Tag_IsInIndex(kU_Pak_TagType_Film, kG_Film_TagID_Last));
    // A second game after it starts clean.
    Key(kKeyEscape, false);
    request.afterFrame = nullptr;
    request.frameCap = 5;
    run = TestRunGame(request);
    EXPECT_EQ(run.digests.size(), 5u);
}

TEST_F(GameTest, LevelMusicStartsAtItsDelayOnlyInLiveGames)
{
    TestLevelSpec level;
    level.id = "lv01";
    level.identifier = "Corvane Level 01";
    level.music = "mzzz";
    TestWriteLevel(level);
    U_Pak_BuildTagIndex(false, false);
    // The music tag is missing, so each start of it leaves a line in the log.
    auto musicAsked = [this] { return Log().find("Tag 'mzzz'") != std::string::npos; };
    std::vector<bool> asked;
    TestGameRequest request;
    request.frameCap = 8;
    request.afterFrame = [&](int) { asked.push_back(musicAsked()); };
    TestRunGame(request);
    // Game time 5 is the sixth frame.
    EXPECT_EQ(asked, (std::vector<bool>{false, false, false, false, false, true, true, true}));

    std::filesystem::remove(" Data/CorvaneWin32.log");
    asked.clear();
    request.settings.filmSelector = kG_Game_Film_Last;
    TestRunGame(request);
    EXPECT_EQ(asked, std::vector<bool>(8, false));
}

TEST_F(GameTest, DemoFilmsInIndexOrderWrappingAround)
{
    Restart(Kit_AudioDevice::kVirtual, 400);
    // Three demonstration films of different lengths and one that is not a demonstration.
    const std::pair<const char*, int> films[] = {{"Demo One[dm01].film", 3}, {"Other[oth1].film", 9},
                                                 {"Demo Two[dm02].film", 5}, {"Third Demo[dm03].film", 7}};
    for (const auto& [name, frames] : films)
        TestWriteLocalTag("film", name, FilmBytes(kLevel1, 1, 99, frames), false);
    U_Pak_BuildTagIndex(false, false);
    std::vector<size_t> expected;  // frames processed: recorded frames plus the read past them
    G_GameObject_ID id;
    char name[32];
    for (int32_t j = 0; U_Pak_Tag_GetNextID(j, kU_Pak_TagType_Film, id, name); ++j)
        for (const auto& [file, frames] : films)
            if (U_Pak_Tag_GetFileName(kU_Pak_TagType_Film, id) == std::string(file) &&
                std::string(file).find("Demo") != std::string::npos)
                expected.push_back(static_cast<size_t>(frames) + 1);
    ASSERT_EQ(expected.size(), 3u);
    expected.push_back(expected[0]);

    TestGameRequest request;
    request.settings.filmSelector = kG_Game_Film_NextDemo;
    std::vector<size_t> played;
    for (size_t i = 0; i < expected.size(); ++i)
        played.push_back(TestRunGame(request).digests.size());
    // The counter lives on from game to game: where it starts depends on earlier tests, so
    // compare the rotation. A film's frames start when player 1's craft has appeared, the
    // same number of frames into every film.
    std::vector<size_t> doubled = expected;
    doubled.insert(doubled.end(), expected.begin() + 1, expected.end());
    bool rotated = false;
    for (size_t s = 0; s < 3 && !rotated; ++s) {
        const size_t appear = played[0] - doubled[s];
        rotated = played[0] >= doubled[s];
        for (size_t i = 0; i < played.size(); ++i)
            rotated = rotated && played[i] == doubled[s + i] + appear;
    }
    EXPECT_TRUE(rotated) << ::testing::PrintToString(played) << " " << ::testing::PrintToString(expected);
}

TEST_F(GameTest, FilmsThatCannotBePlayedEndTheGameAtOnce)
{
    TestLevelSpec stray;
    stray.id = "stry";
    stray.identifier = "not in the order";
    TestWriteLevel(stray);
    struct Case {
        const char* what;
        std::string bytes;  // empty: no film at all
        const char* log;
    };
    const Case cases[] = {
        {"no demonstration film", "", ""},
        {"a level not in the index", FilmBytes(G_GameObject_MakeID("zzzz"), 1, 1, 5), "is not in the level list"},
        {"a level not in the list", FilmBytes(G_GameObject_MakeID("stry"), 1, 1, 5), "is not in the level list"},
        {"a game type of three", FilmBytes(kLevel1, 3, 1, 5), "game type (3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(" Data/Local/film");
        if (!c.bytes.empty())
            TestWriteLocalTag("film", "Demo[dm01].film", c.bytes, false);
        U_Pak_BuildTagIndex(false, false);
        TestGameRequest request;
        request.settings.filmSelector = kG_Game_Film_NextDemo;
        G_Game_Results sentinel = {};
        sentinel.score[0] = 777;
        sentinel.cheated = true;
        TestGameRun run;
        run.results = sentinel;
        G_Game_Settings settings = request.settings;
        G_Game_Play(&settings, &run.results);
        EXPECT_FALSE(G_Game_IsPlaying());
        EXPECT_FALSE(run.results.cheated);
        EXPECT_EQ(run.results.score[0], 777) << "nothing else is filled";
        EXPECT_NE(Log().find(c.log), std::string::npos);
    }
    EXPECT_TRUE(Boxes().empty()) << Boxes();
}

TEST_F(GameTest, TheGridDrawsNothingWithoutItsFrame)
{
    const U_Rect rect = {0, 0, 100, 100};
    U_Sprite_RenderLists_Clear();
    G_Game_DrawGridInRect(&rect, false, false);
    G_Game_DrawGridInRect(&rect, true, false);
    EXPECT_EQ(U_Sprite_RenderLists_GetCount(15), 0);
}

// ---- The film round trip

struct RoundTrip {
    const char* what;
    G_Game_Type type;
    Kit_AudioDevice recordAudio;
    Kit_AudioDevice replayAudio;
    bool detailInReplay;
    bool limitInReplay;
    int focusLostInRecording;  // frame at which the window goes inactive for a frame (0: never)
    int focusLostInReplay;
};

void PrintTo(const RoundTrip& inTrip, std::ostream* outStream) { *outStream << inTrip.what; }

class FilmRoundTrip : public GameTest, public ::testing::WithParamInterface<RoundTrip> {
protected:
    void SetUp() override { Start(GetParam().recordAudio, 400); }
};

TEST_P(FilmRoundTrip, TheReplayGivesTheSameDigestOnEveryFrame)
{
    const RoundTrip& p = GetParam();
    constexpr int kFrames = 300;
    auto focus = [](int inAt) {
        return [inAt](int inFrames) { gWinGamePaused.store(inAt > 0 && inFrames == inAt); };
    };
    TestGameRequest live;
    live.settings.gameType = p.type;
    live.frameCap = kFrames;
    live.afterFrame = focus(p.focusLostInRecording);
    const TestGameRun recorded = TestRunGame(live);
    ASSERT_EQ(recorded.digests.size(), static_cast<size_t>(kFrames));

    if (p.replayAudio != p.recordAudio) {
        // The film saved by the live game lives in the folder; only the modules restart.
        TestStopGame();
        TestStartGame(p.replayAudio);
    }
    U_Prefs_SetBoolean(kU_Prefs_Bool_Interlaced, p.detailInReplay);
    U_Prefs_SetBoolean(kU_Prefs_Bool_FrameRateLimit, p.limitInReplay);
    TestGameRequest replay;
    replay.settings.filmSelector = kG_Game_Film_Last;
    replay.seed = 999;  // a film brings its own seed
    replay.inputs = [](int, G_Input_PlayerInputs outInputs[kG_Game_NumPlayers]) {
        for (int i = 0; i < kG_Game_NumPlayers; ++i)
            outInputs[i] = G_Input_PlayerInputs{true, true, true, true, true, true, true};
    };
    replay.afterFrame = focus(p.focusLostInReplay);
    const TestGameRun replayed = TestRunGame(replay);
    ASSERT_EQ(replayed.digests.size(), static_cast<size_t>(kFrames) + 1) << "one more frame reads past the end";
    for (int f = 0; f < kFrames; ++f)
        ASSERT_EQ(replayed.digests[f], recorded.digests[f]) << "frame " << f;
    EXPECT_EQ(replayed.results.score[0], recorded.results.score[0]);
    EXPECT_EQ(replayed.results.score[1], recorded.results.score[1]);
}

INSTANTIATE_TEST_SUITE_P(
    Variants, FilmRoundTrip,
    ::testing::Values(
        RoundTrip{"one player", kG_Game_Type_OnePlayer, Kit_AudioDevice::kVirtual, Kit_AudioDevice::kVirtual, false,
                  false, 0, 0},
        RoundTrip{"two players", kG_Game_Type_TwoPlayer, Kit_AudioDevice::kVirtual, Kit_AudioDevice::kVirtual, false,
                  false, 0, 0},
        RoundTrip{"recorded without audio", kG_Game_Type_TwoPlayer, Kit_AudioDevice::kNone,
                  Kit_AudioDevice::kVirtual, false, false, 0, 0},
        RoundTrip{"replayed without audio", kG_Game_Type_TwoPlayer, Kit_AudioDevice::kVirtual,
                  Kit_AudioDevice::kNone, false, false, 0, 0},
        RoundTrip{"detail and frame-rate limit in replay", kG_Game_Type_TwoPlayer, Kit_AudioDevice::kVirtual,
                  Kit_AudioDevice::kVirtual, true, true, 0, 0},
        RoundTrip{"focus lost in recording and replay", kG_Game_Type_TwoPlayer, Kit_AudioDevice::kVirtual,
                  Kit_AudioDevice::kVirtual, false, false, 40, 120}),
    [](const ::testing::TestParamInfo<RoundTrip>& inInfo) {
        std::string name = inInfo.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST_F(GameTest, AFilmReplaysThroughTheLevelEndTally)
{
    // Short levels: the live game passes the first level's end, its tally and money count,
    // and goes on; the film plays the first level only, to the end of its tally.
    Restart(Kit_AudioDevice::kVirtual, 2);
    TestGameRequest live;
    live.settings.gameType = kG_Game_Type_TwoPlayer;
    live.frameCap = 60;
    const TestGameRun recorded = TestRunGame(live);
    TestGameRequest replay;
    replay.settings.filmSelector = kG_Game_Film_Last;
    const TestGameRun replayed = TestRunGame(replay);
    ASSERT_GT(replayed.digests.size(), 10u);
    ASSERT_LT(replayed.digests.size(), recorded.digests.size());
    // On its last frame the live game changed level where the film stops.
    for (size_t f = 0; f + 1 < replayed.digests.size(); ++f)
        ASSERT_EQ(replayed.digests[f], recorded.digests[f]) << "frame " << f;
    G_Game_LevelEndState end;
    G_Game_GetLevelEndState(&end);
    EXPECT_EQ(end.tally.state, 8) << "the tally finished";
    EXPECT_EQ(end.tally.bonus, 0);
    // The first level's bonus, 50, counted into both players' scores.
    EXPECT_EQ(replayed.results.score[0], 50);
    EXPECT_EQ(replayed.results.score[1], 50);
}

// ---- The film checker

namespace {
struct ToolRun {
    int exitCode = -1;
    std::vector<std::string> lines;
    std::string errors;
};

ToolRun RunFilmCheck(const std::string& inArguments)
{
    ToolRun run;
    const std::string command = std::string(CORVANE_FILM_CHECK) + " " + inArguments + " 2>tool-errors.txt";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char line[256];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string text = line;
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        run.lines.push_back(text);
    }
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.errors = TestReadFile("tool-errors.txt");
    return run;
}

std::string Hex(uint64_t inValue)
{
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(inValue));
    return text;
}
}  // namespace

TEST_F(GameTest, TheFilmCheckerReplaysAFilmWithTheGamesDigests)
{
    Restart(Kit_AudioDevice::kVirtual, 400);
    TestGameRequest live;
    live.settings.gameType = kG_Game_Type_TwoPlayer;
    live.frameCap = 90;
    const TestGameRun recorded = TestRunGame(live);
    // The checker starts the whole program, fonts and sprites too: it runs on the generated
    // packs with this folder's levels and terrains (the screen's numbers are the same).
    namespace fs = std::filesystem;
    fs::create_directories("check/Local");
    fs::create_directory_symlink(std::string(CORVANE_DATA_DIR) + "/Paks", "check/Paks");
    // The harness's levels and terrains, and its numbers, rectangles and colours, which the
    // craft fly by.
    for (const char* type : {"leve", "im16", "flli", "reli", "coli"})
        fs::copy(std::string(" Data/Local/") + type, std::string("check/Local/") + type, fs::copy_options::recursive);
    const std::string film = "\" Data/Local/film/Last Film[last].film\"";
    for (const char* audio : {"", "--audio none ", "--audio virtual "}) {
        SCOPED_TRACE(audio);
        const ToolRun run = RunFilmCheck(std::string(audio) + "check " + film);
        ASSERT_EQ(run.exitCode, 0) << run.errors;
        ASSERT_EQ(run.lines.size(), recorded.digests.size() + 2) << "one frame reads past the end, then the total";
        uint64_t total = kG_Digest_Start;
        for (size_t f = 0; f < recorded.digests.size(); ++f) {
            ASSERT_EQ(run.lines[f], "frame " + std::to_string(f) + " " + Hex(recorded.digests[f]));
            total = G_Digest_Combine(total, recorded.digests[f]);
        }
        EXPECT_EQ(run.lines.back().rfind("frames 91 digest ", 0), 0u) << run.lines.back();
    }

    // Films it cannot replay: one clear line and exit code 1.
    TestWriteFile("short.film", std::string(100, '\0'));
    TestWriteFile("old.film", FilmBytes(kLevel1, 1, 1, 5).replace(0, 4, std::string("\x14\x27\0\0", 4)));
    TestWriteFile("elsewhere.film", FilmBytes(G_GameObject_MakeID("zzzz"), 1, 1, 5));
    struct Case {
        const char* arguments;
        const char* reason;
    };
    const Case cases[] = {
        {"check short.film", "holds 100 bytes"},
        {"check old.film", "version 10004"},
        {"check elsewhere.film", "level 'zzzz' is not in the data"},
        {"check missing.film", "cannot read the film"},
        {"--audio loud check old.film", "--audio takes none or virtual"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const ToolRun run = RunFilmCheck(c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.lines.empty());
        EXPECT_NE(run.errors.find(c.reason), std::string::npos) << run.errors;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    }
}

// ---- The golden film
//
// A short two-player film recorded by the harness and the digest of every frame of its
// replay, kept beside the tests, so that a build replays the films of another build (and of
// the other build type) the same. When the game's content or digest changes on purpose, run
//   CORVANE_REGENERATE_GOLDEN=1 test_wholegame --gtest_filter=GameTest.TheGoldenFilmReplays
// and commit the two new files.

namespace {
const std::string kGoldenFilm = std::string(CORVANE_GOLDEN_DIR) + "/golden.film";
const std::string kGoldenDigests = std::string(CORVANE_GOLDEN_DIR) + "/golden-digests.txt";
}  // namespace

TEST_F(GameTest, TheGoldenFilmReplays)
{
    Restart(Kit_AudioDevice::kVirtual, 400);
    if (std::getenv("CORVANE_REGENERATE_GOLDEN") != nullptr) {
        TestGameRequest live;
        live.settings.gameType = kG_Game_Type_TwoPlayer;
        live.frameCap = 120;
        TestRunGame(live);
        TestWriteFile(kGoldenFilm, TestReadFile(" Data/Local/film/Last Film[last].film"));
    } else {
        std::filesystem::create_directories(" Data/Local/film");
        TestWriteFile(" Data/Local/film/Last Film[last].film", TestReadFile(kGoldenFilm));
        U_Pak_BuildTagIndex(false, false);
    }
    TestGameRequest replay;
    replay.settings.filmSelector = kG_Game_Film_Last;
    const TestGameRun replayed = TestRunGame(replay);
    std::string digests;
    for (uint64_t digest : replayed.digests)
        digests += Hex(digest) + "\n";
    if (std::getenv("CORVANE_REGENERATE_GOLDEN") != nullptr)
        TestWriteFile(kGoldenDigests, digests);
    ASSERT_EQ(replayed.digests.size(), 121u);
    EXPECT_EQ(digests, TestReadFile(kGoldenDigests));
}
