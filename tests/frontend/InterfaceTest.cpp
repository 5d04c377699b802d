// The main menu: the bookkeeping after a game as one table, the menu run with scripted keys
// and mouse (one action per key, the quit flash, a press let go outside its button, the hover
// sound, the volume keys), and one whole road from the menu through level selection, a game
// and name entry back to the menu.
#include "G_Game.h"
#include "G_Interface.h"
#include "G_Level.h"
#include "G_LevelSelect.h"
#include "G_Res_Perm.h"
#include "Kit_Clock.h"
#include "MenuWorld.h"
#include "U_Prefs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Each row fills a zeroed G_Interface_GameEnd and checks both results of G_Interface_AfterGame. As
// the rows show, the level counted is that of a player in the game with a nonzero score, and the
// highest level becomes one below it unless it is already higher. For example, level 5 takes 2 to
// 4, and 7 stays 7. When every level is completed, the level itself counts (12 gives 12). Of two
// players, the higher level counts, so 3 and 6 give 5.
TEST(InterfaceAfterGame, RaisesTheHighestLevelAndAsksForNames)
{
    // Fields ending in 1 and 2 fill array slots 0 and 1, the two players; the expected fields are
    // compared with the outcome.
    struct Case {
        const char* what;
        bool live, aboveFirst, quit, cheated, allDone;
        bool inGame1, inGame2;
        int32_t score1, score2, level1, level2;
        bool qualifies1, qualifies2;
        int32_t highest;
        int32_t expectedHighest;
        bool expectedNames;
    };
    // Names are asked for only in rows that are live, did not start above the first level, did not
    // quit and did not cheat, and where a player still in the game qualifies; a qualifying player
    // out of the game asks nothing.
    const Case cases[] = {
        {"reached level 5", true, false, false, false, false, true, false, 900, 0, 5, 0, true, false, 2, 4, true},
        {"not lowered", true, false, false, false, false, true, false, 900, 0, 5, 0, false, false, 7, 7, false},
        {"every level completed", true, false, false, false, true, true, false, 900, 0, 12, 0, true, false, 3, 12, true},
        {"started at level 2", true, true, false, false, false, true, false, 900, 0, 5, 0, true, false, 2, 2, false},
        {"quit during the game", true, false, true, false, false, true, false, 900, 0, 5, 0, true, false, 2, 2, false},
        {"cheated", true, false, false, true, false, true, false, 900, 0, 5, 0, true, false, 2, 2, false},
        {"a film", false, false, false, false, false, true, false, 900, 0, 5, 0, true, false, 2, 2, false},
        {"the better of two", true, false, false, false, false, true, true, 900, 50, 3, 6, false, true, 1, 5, true},
        {"a player without score counts no level", true, false, false, false, false, true, true, 0, 10, 9, 3, false,
         false, 1, 2, false},
        {"nobody scored", true, false, false, false, false, true, false, 0, 0, 4, 0, false, false, 1, 1, false},
        {"a player out of the game counts nothing", true, false, false, false, false, true, false, 10, 99, 2, 9, false,
         true, 1, 1, false},
        {"never reached a level", true, false, false, false, false, true, false, 10, 0, 0, 0, true, false, 1, 1, true},
    };
    for (const Case& c : cases) {
        // Zeroed so that any field the row does not set starts at 0 or false in every pass.
        G_Interface_GameEnd end = {};
        end.live = c.live;
        end.startedAboveFirstLevel = c.aboveFirst;
        end.quitPending = c.quit;
        end.results.cheated = c.cheated;
        end.results.allLevelsCompleted = c.allDone;
        end.results.inGame[0] = c.inGame1;
        end.results.inGame[1] = c.inGame2;
        end.results.score[0] = c.score1;
        end.results.score[1] = c.score2;
        end.levelNumber[0] = c.level1;
        end.levelNumber[1] = c.level2;
        end.qualifies[0] = c.qualifies1;
        end.qualifies[1] = c.qualifies2;
        end.highestLevel = c.highest;
        const G_Interface_GameEndOutcome outcome = G_Interface_AfterGame(end);
        // The row's text is streamed so that a failure names the row.
        EXPECT_EQ(outcome.highestLevel, c.expectedHighest) << c.what;
        EXPECT_EQ(outcome.enterNames, c.expectedNames) << c.what;
    }
}

namespace {
// Where the menu's buttons sit on the page (the centre of button n is at 162 + 46 n).
constexpr int kButtonX = 320;
// Button 0 is centred at 162, button 3 at 300 and button 6 (quit) at 438.
int ButtonY(int inButton) { return 162 + 46 * inButton; }

// Whether a sprite button shows its lit (amber) face: a point of its face left of the label.
bool ButtonLit(int inButton)
{
    // Sampled 80 pixels left of the centre and 8 above it, on the face but clear of the label;
    // channels run 0 to 31, and amber needs red more than 6 above blue.
    const MenuPixel p = MenuWorld_PixelAt(240, ButtonY(inButton) - 8);
    return p.r > p.b + 6;
}

// Instead of running a chosen menu action, the probe records its code in fActions. SetUp installs
// the probe and TearDown removes it, so no later test writes into a fixture that is gone.
class InterfaceTest : public MenuWorld {
protected:
    void SetUp() override
    {
        MenuWorld::SetUp();
        G_Interface_Test_SetActionProbe([this](int32_t inAction) {
            fActions.push_back(inAction);
            return true;
        });
    }
    void TearDown() override
    {
        G_Interface_Test_SetActionProbe(nullptr);
        MenuWorld::TearDown();
    }
    Kit_ScriptEvent Move(uint32_t inTick, int inX, int inY) const
    {
        Kit_ScriptEvent e = At(inTick, Kit_ScriptKind::kMouseMove);
        e.x = inX;
        e.y = inY;
        return e;
    }
    // Built on Move so that the press carries the page position the menu tests against its
    // buttons.
    Kit_ScriptEvent Press(uint32_t inTick, int inX, int inY, bool inDown) const
    {
        Kit_ScriptEvent e = Move(inTick, inX, inY);
        e.kind = inDown ? Kit_ScriptKind::kMouseDown : Kit_ScriptKind::kMouseUp;
        return e;
    }

    std::vector<int32_t> fActions;
};
}  // namespace

// The mouse is parked at (600, 20), away from every button, so only the keys act. The expected 2
// click starts match the two scripted keys.
TEST_F(InterfaceTest, AKeyRunsOneActionAndQFlashesQuitBeforeLeaving)
{
    const uint32_t t0 = Now();
    Kit_Input_SetScript({Move(t0, 600, 20), Char(t0 + 60, '1'), Char(t0 + 200, 'Q')});
    WatchSounds({kPerm_Sound_Click});
    bool quitLit = false;
    // Kept true once seen, because the flash lasts only some of the polls before the menu returns.
    OnPoll([&] { quitLit = quitLit || ButtonLit(6); });
    G_Interface();
    EXPECT_EQ(fActions, std::vector<int32_t>{kG_Interface_Button_OnePlayer});
    EXPECT_TRUE(quitLit);
    EXPECT_EQ(Starts(kPerm_Sound_Click), 2);
}

// Button 3 is pressed at t0+60, the mouse leaves at t0+80, and the release at t0+90 falls outside
// it.
TEST_F(InterfaceTest, APressLetGoOutsideItsButtonDoesNothing)
{
    const uint32_t t0 = Now();
    Kit_Input_SetScript({Move(t0 + 40, kButtonX, ButtonY(3)), Press(t0 + 60, kButtonX, ButtonY(3), true),
                         Move(t0 + 80, 600, 20), Press(t0 + 90, 600, 20, false), Char(t0 + 200, 'q')});
    bool litWhileHeld = false, litAfter = true;
    OnPoll([&] {
        const uint32_t now = Now();
        // Between t0+65 and t0+78 the button is still held with the mouse on it, so it must light.
        if (now > t0 + 65 && now < t0 + 78)
            litWhileHeld = litWhileHeld || ButtonLit(3);
        // litAfter starts true and keeps only the last sample taken between t0+150 and t0+190, so
        // the button must be dark after the release.
        if (now > t0 + 150 && now < t0 + 190)
            litAfter = ButtonLit(3);
    });
    G_Interface();
    EXPECT_TRUE(fActions.empty());
    EXPECT_TRUE(litWhileHeld);
    EXPECT_FALSE(litAfter);
}

TEST_F(InterfaceTest, AButtonEnteredSoundsOnceAndTheLogoNever)
{
    const uint32_t t0 = Now();
    // The logo at y 92 adds no sound, and entering buttons 1 and 2 adds one each. A move inside
    // button 2 adds none, for 2 in all.
    Kit_Input_SetScript({Move(t0 + 20, kButtonX, 92), Move(t0 + 40, kButtonX, ButtonY(1)),
                         Move(t0 + 60, kButtonX, ButtonY(2)), Move(t0 + 80, kButtonX + 40, ButtonY(2) + 5),
                         Char(t0 + 300, 'q')});
    WatchSounds({kPerm_Sound_Hover});
    int beforeQuit = -1;
    OnPoll([&] {
        // Sampling stops before the 'q' at t0+300, so nothing the quit does is counted.
        if (Now() < t0 + 290)
            beforeQuit = Starts(kPerm_Sound_Hover);
    });
    G_Interface();
    EXPECT_EQ(beforeQuit, 2);
}

TEST_F(InterfaceTest, TheVolumeCharactersChangeTheVolumeByTen)
{
    U_Prefs_SetInt(kU_Prefs_Int_SoundVolume, 50);
    const uint32_t t0 = Now();
    // As the expected values show, one 0xC2 then two 0xC3 take the volume 50 → 60 → 50 → 40;
    // highest catches the 60 in between.
    Kit_Input_SetScript({Char(t0 + 20, static_cast<char>(0xC2)), Char(t0 + 40, static_cast<char>(0xC3)),
                         Char(t0 + 60, static_cast<char>(0xC3)), Char(t0 + 120, 'q')});
    int highest = 0;
    OnPoll([&] { highest = std::max(highest, U_Prefs_GetInt(kU_Prefs_Int_SoundVolume)); });
    G_Interface();
    EXPECT_EQ(highest, 60);
    EXPECT_EQ(U_Prefs_GetInt(kU_Prefs_Int_SoundVolume), 40);
    EXPECT_TRUE(fActions.empty());
}

namespace {
// Counts calls to the frame hook; the test resets it to 0 before the game.
int sScoreGiven = 0;
void GiveScore(int)
{
    // Only the first frame gives player 0 its 5000 points, enough to top the table.
    if (sScoreGiven++ == 0)
        G_Game_Player_AdjustScore(kG_Game_PlayerNum_0, 5000, true);
}
}  // namespace

// From the menu: "1", level 1 chosen with a click on its select button, a short game, the
// name typed on the table, back to the menu, "q".
TEST_F(InterfaceTest, AGameFromTheMenuEndsWithANameInTheTable)
{
    // With the probe removed, the menu's actions run for real, so '1' leads to level selection and
    // a game.
    G_Interface_Test_SetActionProbe(nullptr);
    U_Prefs prefs;
    U_Prefs_GetCopy(&prefs);
    // Rows R1, R2, … hold 150, 140, …, so 5000 enters at row 0 and pushes R1 to row 1.
    for (int row = 0; row < kU_Prefs_NumHighScores; ++row) {
        std::snprintf(prefs.fHighScoreNames[row], kU_Prefs_NameSize, "R%d", row + 1);
        prefs.fHighScores[row] = 150 - 10 * row;
    }
    std::memset(prefs.fPlayerNames, 0, sizeof(prefs.fPlayerNames));
    U_Prefs_Set(&prefs);
    U_Prefs_SetInt(kU_Prefs_Int_HighestLevel, 1);
    U_Prefs_SetBoolean(kU_Prefs_Bool_FrameRateLimit, true);

    sScoreGiven = 0;
    const G_Game_FrameHooks hooks = {nullptr, GiveScore};
    G_Game_SetFrameHooks(&hooks);
    G_Game_SetSeedOverride(4242);
    // The seed fixes the game's randomness, and the frame cap ends it after at most 300 frames.
    G_Game_SetFrameCap(300);
    FeedPlayer1([](int inSample) {
        G_Input_PlayerInputs inputs{};
        // Fires on every fourth sample, and only while the game is playing.
        inputs.fireAir = G_Game_IsPlaying() && inSample % 4 == 0;
        return inputs;
    });

    const uint32_t t0 = Now();
    Kit_Input_SetScript({Char(t0 + 60, '1')});
    bool clicked = false, played = false, typed = false, saved = false;
    uint32_t selectionSeen = 0, typedAt = 0;
    // Drives the road stage by stage. It clicks the select button at (320, 412) 60 ticks after
    // level selection first shows. Once a played game has stopped, it types the name and keeps
    // sending 'q' so the menu ends once it is back.
    OnPoll([&] {
        const uint32_t now = Now();
        if (!clicked && G_LevelSelect_IsRunning()) {
            if (selectionSeen == 0)
                selectionSeen = now;
            else if (now > selectionSeen + 60) {
                clicked = true;
                Kit_Input_SetScript({Move(now, 320, 412), Press(now + 2, 320, 412, true), Press(now + 4, 320, 412, false)});
            }
        }
        played = played || G_Game_IsPlaying();
        // Typed characters land at +200, +210, +220 and +230, so the shot at +225 shows "ACE" on
        // the table before Return confirms it.
        if (typed && !saved && now > typedAt + 225) {
            saved = true;
            SavePage(PresentedPage(), "name-entry");
        }
        if (played && !typed && !G_Game_IsPlaying()) {
            typed = true;
            typedAt = now;
            std::vector<Kit_ScriptEvent> script;
            const char* name = "ACE\r";
            for (int i = 0; name[i] != 0; ++i)
                script.push_back(Char(now + 200 + 10 * i, name[i]));
            // A 'q' every 100 ticks from +600 to +6000 covers however long the way back to the
            // menu takes.
            for (uint32_t tick = now + 600; tick < now + 6000; tick += 100)
                script.push_back(Char(tick, 'q'));
            Kit_Input_SetScript(script);
        }
    });
    G_Interface();

    EXPECT_TRUE(clicked);
    EXPECT_TRUE(played);
    EXPECT_TRUE(typed);
    U_Prefs_GetCopy(&prefs);
    EXPECT_STREQ(prefs.fHighScoreNames[0], "ACE");
    EXPECT_GE(prefs.fHighScores[0], 5000);
    G_Level level = {};
    G_Level_LoadByLevelListNumber(1, &level, nullptr);
    // The table row records the name of level 1, the level played.
    EXPECT_STREQ(prefs.fHighScoreLevelNames[0], level.name);
    EXPECT_STREQ(prefs.fHighScoreNames[1], "R1");
    EXPECT_EQ(U_Prefs_GetInt(kU_Prefs_Int_HighestLevel), 1);
}
