// The high-score table of the preferences record: the qualifying test, inserting the players
// of a finished game, name entry on the shown table, and the table shown on its own.
#pragma once
#include "G_GameObject_ID.h"
#include "U_Prefs.h"

#include <cstdint>

// The rows of the table, from 1 (the best) to 15, are indices 0 to 14 of the record's arrays.
constexpr int kG_Scores_NumRows = kU_Prefs_NumHighScores;
// A name holds at most this many characters.
constexpr int kG_Scores_MaxNameLength = kU_Prefs_NameSize - 1;

// What the table needs of one player of a finished game.
struct G_Scores_Player {
    bool inGame;                   // the player took part
    int32_t score;
    const char* levelName;         // the level the player reached; NULL or empty shows none
    G_GameObject_ID iconSpriteID;  // the face beside the row being entered; "none" shows none
    int32_t iconFrame;
};

// True when the score beats row 15 of the live table (equal does not).
bool G_Scores_IsAHighScore(int inScore);

// Inserts the players who qualify into the table, keeping it sorted: each takes the first row
// whose score is lower than its own; two players aiming at the same row are ordered by score,
// player 1 first on a tie, and one pushed past row 15 does not enter. The rows below move
// down (row 15 drops off); each new row takes the player's last name and level name.
// outRows receives each player's row (0 to 14), or -1.
void G_Scores_InsertPlayers(U_Prefs& inOutPrefs, const G_Scores_Player inPlayers[kU_Prefs_NumPlayers],
                            int outRows[kU_Prefs_NumPlayers]);

// The name stored for an entry: the entry itself, unless its upper-case form holds one of the
// hidden triggers (the last hit wins) or it is empty; never more than 20 characters.
void G_Scores_SubstituteName(const char* inEntry, char outName[kU_Prefs_NameSize]);

// After a live game: inserts the qualifying players and lets each enter a name on the shown
// table (player 1 first), then stores the table in the preferences.
void G_Scores_GetPlayerNamesAndDisplay(const G_Scores_Player inPlayers[kU_Prefs_NumPlayers]);

// For an end of the program in the middle of name entry (the shut-down sequence calls it
// before the preferences are written): the rows the players earned are kept. The name being
// entered is confirmed as it stands, as Enter would confirm it (an empty one takes the
// replacement name), and so are the rows of players whose turn has not come, with the names
// they were given; the table goes into the live record. Does nothing outside name entry.
void G_Scores_ConfirmOpenEntry();

// Shows the table until a click, a key or its time is up; true when the key was N or n.
bool G_Scores_Display();
