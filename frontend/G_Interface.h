// The main menu: the background, the logo, six sprite buttons and two text buttons with their
// hover highlight, clicks and keyboard shortcuts; the road of a game around G_Game_Play (level
// selection before, the highest level and the high scores after); films, preferences, high
// scores, credits, the web address and quit; suspend and resume with the window; the pause
// screen of a running game; the idle event loop.
#pragma once
#include "G_Game.h"
#include "G_GameInterface.h"

#include <cstdint>
#include <functional>

// Runs the menu until the user quits. The program ends when it returns.
void G_Interface();
// Asks the menu to quit; the menu loop answers it.
void G_Interface_RequestApplicationQuit();
// The pause screen of a running game (registered with the frame interface while the menu
// runs): returns when the pause key is released, true when a quit was asked meanwhile.
bool G_Interface_PauseGame(G_Interface_UpdateFlag inUpdateFlag, bool inHideCursor, bool inHideMenubar);
// Takes one event: suspend, resume and quit are answered, everything else dropped. True when
// there was none.
bool G_Interface_IdleEventLoop();
bool G_Interface_IsSuspended();

// The menu's buttons.
enum G_Interface_ButtonID : int32_t {
    kG_Interface_Button_Logo = 0,
    kG_Interface_Button_OnePlayer = 1,
    kG_Interface_Button_TwoPlayers = 2,
    kG_Interface_Button_Preferences = 3,
    kG_Interface_Button_HighScores = 4,
    kG_Interface_Button_Demo = 5,
    kG_Interface_Button_Quit = 6,
    kG_Interface_Button_Web = 8,
    kG_Interface_Button_Credits = 9,
};
// What the menu does: a button's action, or one of these without a button.
constexpr int32_t kG_Interface_Action_LastFilm = 100;

// What is known when a game or film has ended.
struct G_Interface_GameEnd {
    bool live;                       // a live game, not a film
    bool startedAboveFirstLevel;     // the level selection gave a level past the first
    bool quitPending;                // a quit was asked during the game
    G_Game_Results results;
    int32_t levelNumber[kG_Game_NumPlayers];  // list number of each player's last level (0: none)
    bool qualifies[kG_Game_NumPlayers];       // each player's score would enter the table
    int32_t highestLevel;            // the highest selectable level so far
};
struct G_Interface_GameEndOutcome {
    int32_t highestLevel;  // the highest selectable level from now on
    bool enterNames;       // the players who qualified enter their names
};
// The bookkeeping after a game: the best level reached by a player who scored, less one
// unless every level was completed (at least 1), raises the highest selectable level after a
// live game from the first level; names are entered after such a game when a player
// qualifies. A quit during the game or cheating changes nothing.
G_Interface_GameEndOutcome G_Interface_AfterGame(const G_Interface_GameEnd& inEnd);

// For tests: called with the action (a button id or kG_Interface_Action_LastFilm) before the
// menu runs it; returning true keeps the menu from running it.
typedef std::function<bool(int32_t inAction)> G_Interface_ActionProbe;
void G_Interface_Test_SetActionProbe(G_Interface_ActionProbe inProbe);
