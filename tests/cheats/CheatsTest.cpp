// The game's console commands and cheats, typed into the console during whole headless
// games: the per-level use limits and their refusals, the cheat preference, films, a cheat
// with nobody to receive it, the results and the last film of a cheated game, and the
// commands that exist (and do not) once a game has been played.
#include "F_Bytes.h"
#include "G_Console.h"
#include "G_Film.h"
#include "G_Game.h"
#include "G_Message.h"
#include "G_Player.h"
#include "G_Res.h"
#include "Kit_Clock.h"
#include "Kit_Input.h"
#include "TestEngine.h"
#include "TestGame.h"
#include "TestScreen.h"
#include "TestSupport.h"
#include "U_Pak.h"
#include "U_Prefs.h"
#include "U_Sound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int kKeyConsole = 41;
// Levels this tall keep both craft in play from frame 32 to 119 of the first level (its end
// and tally included), and from frame 151 of the second.
constexpr int kLevelHeight = 100;
// Frames from pressing the console key to the outcome of a line: the console opens on the
// next frame and takes one character a frame.
constexpr int kStepFrames = 14;
constexpr const char* kLastFilm = " Data/Local/film/Last Film[last].film";

// The values a cheat changes, of one player.
struct Values {
    int lives = 0;
    int money = 0;
    int score = 0;
    int multiplier = 0;
    bool operator==(const Values&) const = default;
};

Values Read(const G_Player& inPlayer)
{
    return {inPlayer.Lives_Get(), inPlayer.Money_Get(), inPlayer.Score_Get(), inPlayer.Multiplier_Get()};
}

Values Change(const Values& inFrom, const Values& inTo)
{
    return {inTo.lives - inFrom.lives, inTo.money - inFrom.money, inTo.score - inFrom.score,
            inTo.multiplier - inFrom.multiplier};
}

void PrintTo(const Values& inValues, std::ostream* outStream)
{
    *outStream << "{lives " << inValues.lives << ", money " << inValues.money << ", score " << inValues.score
               << ", multiplier " << inValues.multiplier << "}";
}

// The messages on screen, less the lines of sounds loaded on first use.
std::vector<std::string> Messages()
{
    std::vector<std::string> texts;
    for (const std::string& text : TestMessageTexts())
        if (text.rfind("RESOURCE:", 0) != 0)
            texts.push_back(text);
    return texts;
}

// The line's characters and Enter, typed from now on.
std::vector<Kit_ScriptEvent> Typed(const std::string& inLine)
{
    std::vector<Kit_ScriptEvent> script;
    for (const char c : inLine + "\r")
        script.push_back({Kit_Clock_Milliseconds(), Kit_ScriptKind::kChar, static_cast<unsigned char>(c), 0, 0, 0});
    return script;
}

bool Started(int inPermSound) { return U_Sound_IsPlaying(G_Res_GetPermSoundID(inPermSound)); }

// One line typed during a game, and what it did by kStepFrames later.
struct Step {
    int atFrame;
    const char* line;
    std::vector<std::string> messages;
    bool accepted;  // the cheat sound
    bool refused;   // the refusal sound
    Values change;  // of each player in the game
};

struct Outcome {
    std::vector<std::string> messages;
    bool accepted = false;
    bool refused = false;
    Values change[kG_Game_NumPlayers];
};

// Types the steps' lines at their frames and notes what each did.
class Typist {
public:
    explicit Typist(const std::vector<Step>& inSteps) : fSteps(inSteps), fOutcomes(inSteps.size()) {}

    void AfterFrame(int inFrames)
    {
        const uint32_t now = Kit_Clock_Milliseconds();
        for (size_t i = 0; i < fSteps.size(); ++i) {
            const Step& step = fSteps[i];
            if (inFrames == step.atFrame) {
                G_Message_ResetAtLevelStart();
                U_Sound_StopAll();
                for (int p = 0; p < kG_Game_NumPlayers; ++p)
                    fBefore[p] = Read(*G_Game_Player_GetPtr(static_cast<G_Game_PlayerNum>(p)));
                Kit_Input_SetScript({{now, Kit_ScriptKind::kKeyDown, kKeyConsole, 0, 0, 0}});
            } else if (inFrames == step.atFrame + 1) {
                std::vector<Kit_ScriptEvent> script = {{now, Kit_ScriptKind::kKeyUp, kKeyConsole, 0, 0, 0}};
                const std::vector<Kit_ScriptEvent> line = Typed(step.line);
                script.insert(script.end(), line.begin(), line.end());
                Kit_Input_SetScript(script);
            } else if (inFrames == step.atFrame + kStepFrames) {
                Outcome& outcome = fOutcomes[i];
                outcome.messages = Messages();
                outcome.accepted = Started(kPerm_Sound_TallyPerfectLevel);
                outcome.refused = Started(kPerm_Sound_Failure);
                for (int p = 0; p < kG_Game_NumPlayers; ++p)
                    outcome.change[p] =
                        Change(fBefore[p], Read(*G_Game_Player_GetPtr(static_cast<G_Game_PlayerNum>(p))));
            }
        }
    }

    void Check() const
    {
        for (size_t i = 0; i < fSteps.size(); ++i) {
            const Step& step = fSteps[i];
            const Outcome& outcome = fOutcomes[i];
            SCOPED_TRACE(std::string(step.line) + " at frame " + std::to_string(step.atFrame));
            EXPECT_EQ(outcome.messages, step.messages);
            EXPECT_EQ(outcome.accepted, step.accepted);
            EXPECT_EQ(outcome.refused, step.refused);
            for (const Values& change : outcome.change)
                EXPECT_EQ(change, step.change);
        }
    }

private:
    std::vector<Step> fSteps;
    std::vector<Outcome> fOutcomes;
    Values fBefore[kG_Game_NumPlayers];
};

// A film that is not the game's, to see whether a game replaces the last film.
std::string SentinelFilm()
{
    std::string film(kG_Film_DataSize, '\0');
    auto* bytes = reinterpret_cast<uint8_t*>(film.data());
    F_Bytes_PutLE32(bytes + kG_Film_Offset_Version, kG_Film_Version);
    F_Bytes_PutLE32(bytes + kG_Film_Offset_LevelID, G_GameObject_MakeID("lv01"));
    F_Bytes_PutLE32(bytes + kG_Film_Offset_GameType, 1);
    return film;
}
}  // namespace

class CheatsTest : public TestEngineFixture {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(" Data/Paks"))
            TestInstallGameData(fFolder);
        std::map<int, float> numbers = TestGameNumbers();
        numbers[kPerm_Float_ConsoleIdleTime] = 100;
        numbers[kPerm_Float_ConsoleFadeStep] = 5;
        StartEngine({.boxes = &kTestBoxes_ToFile, .window = true, .app = true, .permData = numbers});
        fSaved = std::make_unique<U_Prefs>();
        U_Prefs_GetCopy(fSaved.get());
        TestWriteLevelSet(kLevelHeight);
        // The game's own sounds, so that the sounds a cheat plays can be asked about.
        std::filesystem::remove(" Data/Local/edli/Sounds[gaso].id");
        U_Pak_BuildTagIndex(false, false);
        TestStartGame();
        // The console starts afresh here; the first game registers the commands into it.
        G_Game_Test_ForgetFirstPlay();
    }
    void TearDown() override
    {
        Kit_Input_ClearScript();
        TestStopGame();
        U_Prefs_Set(fSaved.get());
        StopEngine();
    }

    // Types a line into the console outside a game (as in level selection).
    void TypeOutsideAGame(const std::string& inLine)
    {
        G_Console_Activate(++fTime);
        Kit_Input_SetScript(Typed(inLine));
        for (size_t i = 0; i <= inLine.size(); ++i)
            G_Console_Process(++fTime);
    }

    std::unique_ptr<U_Prefs> fSaved;
    unsigned long fTime = 0;
};

TEST_F(CheatsTest, CheatsInPlay)
{
    const Values none;
    const Values twenty = {0, 20, 0, 0};
    struct Scenario {
        const char* what;
        bool allowed;
        bool film;  // replay a recorded game instead of playing one
        int frames;
        std::vector<Step> steps;
        bool cheated;
    };
    const Scenario scenarios[] = {
        {"FUNDS three times a level, then refused until the next level",
         true,
         false,
         172,
         {{33, "FUNDS", {"Money Money Money!"}, true, false, twenty},
          {47, "funds", {"Money Money Money!"}, true, false, twenty},
          {61, "funds x", {"Money Money Money!"}, true, false, twenty},
          {75, "FUNDS", {"Money Can't Buy You Love (Just a Porsche!)"}, false, true, none},
          {152, "FUNDS", {"Money Money Money!"}, true, false, twenty}},
         true},
        {"every other cheat once",
         true,
         false,
         104,
         {{33, "LIFE", {"Extra Life Awarded!"}, true, false, {1, 0, 0, 0}},
          {47, "SCORE", {"Points Points Points!"}, true, false, {0, 0, 10000, 0}},
          {61, "SHIELDS", {"Maximum Shields!"}, true, false, none},
          {75, "MULT", {"Bonus Multiplier!"}, true, false, {0, 0, 0, 1}},
          {89, "ACCURACY", {"Ground Accuracy 100%"}, true, false, none}},
         true},
        {"LIFE with nobody in play spends the level's use and shows nothing",
         true,
         false,
         48,
         {{1, "LIFE", {}, false, false, none},
          {33, "LIFE", {"Tut tut!  What a greedy piggy!"}, false, true, none}},
         false},
        {"ACCURACY with nobody in play still cheats",
         true,
         false,
         16,
         {{1, "ACCURACY", {"Ground Accuracy 100%"}, true, false, none}},
         true},
        {"nothing without the cheat preference until the word allows it",
         false,
         false,
         76,
         {{33, "FUNDS", {}, false, false, none},
          {47, "hatchling", {"Cheat Codes Allowed"}, false, false, none},
          {61, "FUNDS", {"Money Money Money!"}, true, false, twenty}},
         true},
        {"refused in a film",
         true,
         true,
         62,
         {{33, "FUNDS", {"Not During a Film, Buddy!"}, false, false, none},
          {47, "LIFE", {"Not During a Film, Buddy!"}, false, false, none}},
         false},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.what);
        TestGameRequest request;
        request.settings.gameType = kG_Game_Type_TwoPlayer;
        request.frameCap = s.frames;
        TestGameRun recorded;
        if (s.film) {
            U_Prefs_SetBoolean(kU_Prefs_Bool_CheatsAllowed, false);
            recorded = TestRunGame(request);
            request.settings.filmSelector = kG_Game_Film_Last;
        }
        std::filesystem::create_directories(" Data/Local/film");
        TestWriteFile(kLastFilm, s.film ? TestReadFile(kLastFilm) : SentinelFilm());
        U_Pak_BuildTagIndex(false, false);
        const std::string lastBefore = TestReadFile(kLastFilm);

        U_Prefs_SetBoolean(kU_Prefs_Bool_CheatsAllowed, s.allowed);
        Typist typist(s.steps);
        request.afterFrame = [&typist](int inFrames) { typist.AfterFrame(inFrames); };
        const TestGameRun run = TestRunGame(request);
        typist.Check();
        EXPECT_EQ(run.results.cheated, s.cheated);
        if (s.film) {
            // Typing into the console leaves a replay as it was recorded.
            ASSERT_GE(run.digests.size(), recorded.digests.size());
            for (size_t f = 0; f < recorded.digests.size(); ++f)
                ASSERT_EQ(run.digests[f], recorded.digests[f]) << "frame " << f;
        } else {
            // A cheated game would not replay from its film: the last film stays as it was.
            EXPECT_EQ(TestReadFile(kLastFilm) == lastBefore, s.cheated);
        }
    }
    EXPECT_TRUE(Boxes().empty()) << Boxes();
}

TEST_F(CheatsTest, TheCommandsThatExistOnceAGameHasBeenPlayed)
{
    U_Prefs_SetBoolean(kU_Prefs_Bool_CheatsAllowed, true);
    TypeOutsideAGame("VERSION");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Unknown Command"}) << "registered by the first game";

    TestGameRequest request;
    request.frameCap = 40;
    TestRunGame(request);

    struct Case {
        const char* line;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"VERSION", {"Version: 1.0.2f1, Feb 24 2003, 10:23:26"}},
        {"vers and more", {"Version: 1.0.2f1, Feb 24 2003, 10:23:26"}},
        {"FPS", {U_Prefs_GetBoolean(kU_Prefs_Bool_FrameCounter) ? "Frame Rate Monitor Disabled"
                                                                 : "Frame Rate Monitor Enabled"}},
        {"FPS", {U_Prefs_GetBoolean(kU_Prefs_Bool_FrameCounter) ? "Frame Rate Monitor Enabled"
                                                                 : "Frame Rate Monitor Disabled"}},
        // The debugging commands are never stored.
        {"SHADOWS", {"Unknown Command"}},
        {"SHADOW", {"Unknown Command"}},
        {"LIMITFPS", {"Unknown Command"}},
        {"PLAYER LIFE", {"Unknown Command"}},
        {"INTEGRITY", {"Unknown Command"}},
        {"MEMORY", {"Unknown Command"}},
        {"MEM", {"Unknown Command"}},
        {"LOGMEM", {"Unknown Command"}},
        {"GAMETIME", {"Unknown Command"}},
        {"DISPLAYACCURACY", {"Unknown Command"}},
        {"ALLLEVELS", {"Unknown Command"}},
        // After the game its players are gone: the cheats do nothing at all.
        {"FUNDS", {}},
        {"LIFE", {}},
        {"ACCURACY", {}},
        {"MULT", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        G_Message_ResetAtLevelStart();
        U_Sound_StopAll();
        TypeOutsideAGame(c.line);
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_FALSE(Started(kPerm_Sound_TallyPerfectLevel));
    }
    // Nor after a film, which leaves the game in film mode.
    request.settings.filmSelector = kG_Game_Film_Last;
    TestRunGame(request);
    G_Message_ResetAtLevelStart();
    TypeOutsideAGame("FUNDS");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Log().find("already in the list"), std::string::npos) << "registered by the first game only";
}
