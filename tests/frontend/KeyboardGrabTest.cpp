// The keyboard and the desktop, headless: the window asks for the keyboard only while a live
// game is played, and gives it back for the pause, the console, a window that lost the focus
// and the game's end; the menu, level selection and a film never ask for it, and a fatal
// report shows its box with the keyboard given back. Headless, the kit keeps only the wish.
#include "G_Console.h"
#include "G_Game.h"
#include "G_Interface.h"
#include "G_Level.h"
#include "G_LevelSelect.h"
#include "Kit_Input.h"
#include "MenuWorld.h"
#include "U_App.h"
#include "U_Error.h"
#include "U_Prefs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {
constexpr int kKey_Escape = 1;
constexpr int kKey_Console = 41;

class KeyboardGrabTest : public MenuWorld {
protected:
    void SetUp() override
    {
        MenuWorld::SetUp();
        // A table no score of 0 enters, so that a game leads straight back to the menu.
        U_Prefs prefs;
        U_Prefs_GetCopy(&prefs);
        for (int row = 0; row < kU_Prefs_NumHighScores; ++row)
            prefs.fHighScores[row] = 1000 - 10 * row;
        U_Prefs_Set(&prefs);
        U_Prefs_SetInt(kU_Prefs_Int_HighestLevel, 1);
    }
    Kit_ScriptEvent Key(uint32_t inTick, int inKey, bool inDown) const
    {
        return At(inTick, inDown ? Kit_ScriptKind::kKeyDown : Kit_ScriptKind::kKeyUp, inKey);
    }
    std::vector<Kit_ScriptEvent> Tap(uint32_t inTick, int inKey) const
    {
        return {Key(inTick, inKey, true), Key(inTick + 2, inKey, false)};
    }
};
}  // namespace

// One road through the program with a live game and a film, each situation started by the
// keys a player would press; every change of the wish is noted with the situation it came in.
TEST_F(KeyboardGrabTest, OnlyALiveGameInPlayTakesTheKeyboard)
{
    G_Game_SetSeedOverride(77);
    G_Game_SetFrameCap(2000);
    std::string stage = "menu";
    std::map<std::string, int> polls;
    std::vector<std::pair<std::string, bool>> changes;
    bool wanted = Kit_KeyboardGrabWanted();
    uint32_t stageAt = Now();
    int step = 0;
    const auto enter = [&](const char* inStage) {
        stage = inStage;
        stageAt = Now();
        ++step;
    };

    Kit_Input_SetScript({Char(Now() + 30, '1')});
    OnPoll([&] {
        const uint32_t now = Now();
        const int gameTime = G_Game_GameTime_Get();
        // The game takes the keyboard as it starts, before this poll.
        if (step == 2 && G_Game_IsPlaying())
            enter("play");
        ++polls[stage];
        if (Kit_KeyboardGrabWanted() != wanted) {
            wanted = !wanted;
            changes.emplace_back(stage, wanted);
        }
        switch (step) {
        case 0:
            if (G_LevelSelect_IsRunning())
                enter("level selection");
            break;
        case 1:
            if (now > stageAt + 60) {
                // The level's select button.
                std::vector<Kit_ScriptEvent> click = {At(now, Kit_ScriptKind::kMouseMove),
                                                      At(now + 2, Kit_ScriptKind::kMouseDown),
                                                      At(now + 4, Kit_ScriptKind::kMouseUp)};
                for (Kit_ScriptEvent& e : click) {
                    e.x = 320;
                    e.y = 412;
                }
                Kit_Input_SetScript(click);
                enter("level selection, clicked");
            }
            break;
        case 3:
            if (gameTime >= 60) {
                Kit_Input_SetScript(Tap(now, kU_App_Key_CapsLock));
                enter("pause");
            }
            break;
        case 4:
            if (now > stageAt + 60) {
                Kit_Input_SetScript(Tap(now, kU_App_Key_CapsLock));
                enter("play after the pause");
            }
            break;
        case 5:
            if (now > stageAt + 30 && gameTime >= 90) {
                Kit_Input_SetScript(Tap(now, kKey_Console));
                enter("console");
            }
            break;
        case 6:
            if (now > stageAt + 60 && G_Console_IsActive()) {
                Kit_Input_SetScript({Char(now, 13)});
                enter("play after the console");
            }
            break;
        case 7:
            if (now > stageAt + 30 && !G_Console_IsActive()) {
                gWinGamePaused.store(true);
                enter("focus lost");
            }
            break;
        case 8:
            if (now > stageAt + 60) {
                gWinGamePaused.store(false);
                enter("play after the focus came back");
            }
            break;
        case 9:
            if (now > stageAt + 60) {
                Kit_Input_SetScript(Tap(now, kKey_Escape));
                enter("end of the game");
            }
            break;
        case 10:
            if (!G_Game_IsPlaying() && now > stageAt + 60) {
                Kit_Input_SetScript({Char(now, 'F')});
                enter("film");
            }
            break;
        case 11:
            if (G_Game_IsPlaying())
                enter("film playing");
            break;
        case 12:
            if (!G_Game_IsPlaying()) {
                std::vector<Kit_ScriptEvent> quit;
                for (uint32_t tick = now + 30; tick < now + 3000; tick += 60)
                    quit.push_back(Char(tick, 'q'));
                Kit_Input_SetScript(quit);
                enter("menu after the film");
            }
            break;
        default:
            break;
        }
    });
    G_Interface();

    ASSERT_EQ(step, 13) << "stopped at: " << stage;
    const std::vector<std::pair<std::string, bool>> expected = {
        {"play", true},
        {"pause", false},
        {"play after the pause", true},
        {"console", false},
        {"play after the console", true},
        {"focus lost", false},
        {"play after the focus came back", true},
        {"end of the game", false},
    };
    EXPECT_EQ(changes, expected);
    for (const char* seen : {"menu", "level selection", "play", "pause", "console", "focus lost", "film playing",
                             "menu after the film"})
        EXPECT_GT(polls[seen], 0) << seen;
    EXPECT_FALSE(Kit_KeyboardGrabWanted());
}

namespace {
void FailInPlay(int inGameTime)
{
    if (inGameTime != 30)
        return;
    std::fprintf(stderr, "in play: keyboard %s\n", Kit_KeyboardGrabWanted() ? "taken" : "free");
    U_Error("A report in play.", false);
}
}  // namespace

// A fatal report in play shows its box with the keyboard given back, and the program ends.
TEST_F(KeyboardGrabTest, AFatalReportInPlayGivesTheKeyboardBackBeforeItsBox)
{
    const auto run = [] {
        static const Kit_MessageBoxSink sink = {
            [](const std::string& inTitle, const std::string&) {
                std::fprintf(stderr, "box %s: keyboard %s\n", inTitle.c_str(),
                             Kit_KeyboardGrabWanted() ? "taken" : "free");
            },
            [](const std::string&, const std::string&) { return false; }};
        Kit_SetMessageBoxSink(&sink);
        const G_Game_FrameHooks hooks = {nullptr, FailInPlay};
        G_Game_SetFrameHooks(&hooks);
        G_Game_Settings settings = {static_cast<G_GameObject_ID>(G_Level_GetLevelIDFor1BasedLevelListNumber(1)),
                                    kG_Game_Type_OnePlayer, kG_Game_Film_None};
        G_Game_Results results = {};
        G_Game_Play(&settings, &results);
        std::exit(0);
    };
    EXPECT_EXIT(run(), ::testing::ExitedWithCode(1), "in play: keyboard taken\n(.|\n)*box Error: keyboard free\n");
}
