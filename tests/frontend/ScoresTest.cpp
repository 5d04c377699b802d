// The high-score table: inserting two players, the name substitutions, the qualifying test,
// name entry typed through the kit's script, and the table shown from the menu.
#include "FrontEndWorld.h"
#include "G_Res.h"
#include "G_Res_Perm.h"
#include "G_Scores.h"
#include "TestSupport.h"
#include "U_App.h"
#include "U_Prefs.h"
#include "WinMain.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {
constexpr int kNone = -1;

// The starting table with rows named R1..R15 (15,000 down to 1,000) and levels L1..L15.
U_Prefs StartingTable()
{
    U_Prefs prefs{};
    for (int row = 0; row < kG_Scores_NumRows; ++row) {
        std::snprintf(prefs.fHighScoreNames[row], kU_Prefs_NameSize, "R%d", row + 1);
        std::snprintf(prefs.fHighScoreLevelNames[row], kU_Prefs_LevelNameSize, "L%d", row + 1);
        prefs.fHighScores[row] = 15000 - 1000 * row;
    }
    std::strcpy(prefs.fPlayerNames[0], "P1");
    std::strcpy(prefs.fPlayerNames[1], "P2");
    return prefs;
}

G_Scores_Player Player(bool inInGame, int32_t inScore, const char* inLevel = "Sector")
{
    return G_Scores_Player{inInGame, inScore, inLevel, kG_GameObject_ID_None, 0};
}

// The table as "name score level" per row.
std::vector<std::string> Rows(const U_Prefs& inPrefs)
{
    std::vector<std::string> rows;
    for (int row = 0; row < kG_Scores_NumRows; ++row)
        rows.push_back(std::string(inPrefs.fHighScoreNames[row]) + " " + std::to_string(inPrefs.fHighScores[row]) + " " +
                       inPrefs.fHighScoreLevelNames[row]);
    return rows;
}

// The starting rows with the entries put in at their rows, in order.
std::vector<std::string> Expected(const std::vector<std::pair<int, std::string>>& inInserted)
{
    std::vector<std::string> rows = Rows(StartingTable());
    for (const auto& [row, text] : inInserted)
        rows.insert(rows.begin() + row, text);
    rows.resize(kG_Scores_NumRows);
    return rows;
}
}  // namespace

TEST(ScoresInsert, KeepsTheTableSorted)
{
    struct Case {
        const char* what;
        G_Scores_Player p1, p2;
        int row1, row2;  // rows from 0, or kNone
        std::vector<std::pair<int, std::string>> inserted;
    };
    const Case cases[] = {
        {"both before row 2: player 1 above", Player(true, 14500), Player(true, 14200), 1, 2,
         {{1, "P1 14500 Sector"}, {2, "P2 14200 Sector"}}},
        {"player 2 far above player 1", Player(true, 9500), Player(true, 14500), 7, 1,
         {{1, "P2 14500 Sector"}, {7, "P1 9500 Sector"}}},
        {"the same row, player 2 higher", Player(true, 14100), Player(true, 14600), 2, 1,
         {{1, "P2 14600 Sector"}, {2, "P1 14100 Sector"}}},
        {"the same row, a tie", Player(true, 14500), Player(true, 14500), 1, 2,
         {{1, "P1 14500 Sector"}, {2, "P2 14500 Sector"}}},
        {"player 2 pushed past row 15", Player(true, 1500), Player(true, 1200), 14, kNone, {{14, "P1 1500 Sector"}}},
        {"player 1 pushed past row 15", Player(true, 1200), Player(true, 1500), kNone, 14, {{14, "P2 1500 Sector"}}},
        {"equal to row 15 does not enter; one more does", Player(true, 1000), Player(true, 1001), kNone, 14,
         {{14, "P2 1001 Sector"}}},
        {"a player not in the game never enters", Player(true, 500), Player(false, 20000), kNone, kNone, {}},
        {"a player who reached no level enters with a blank level", Player(true, 20000, nullptr), Player(true, 0), 0,
         kNone, {{0, "P1 20000 "}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        U_Prefs prefs = StartingTable();
        const G_Scores_Player players[2] = {c.p1, c.p2};
        int rows[2];
        G_Scores_InsertPlayers(prefs, players, rows);
        EXPECT_EQ(rows[0], c.row1);
        EXPECT_EQ(rows[1], c.row2);
        EXPECT_EQ(Rows(prefs), Expected(c.inserted));
    }
}

TEST(ScoresNames, HiddenTriggersAndTheEmptyEntry)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Ace", "Ace"},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOPQRST"},
        {"atrome", "Filthy Communist"},
        {"GorbaXt", "Just Ship It, Baby"},
        {"hyperviper!", "Plovik Rool J00"},
        {"MelDur", "Tobias Quenel Rules "},  // cut to 20 characters
        {"kawb", "Toravelle!!"},
        {"kawb trom", "Toravelle!!"},  // a later trigger wins, whatever its place in the name
        {"", "Zub Zub Must Die"},
    };
    for (const auto& [entry, stored] : cases) {
        char name[kU_Prefs_NameSize];
        std::memset(name, 'x', sizeof(name));
        G_Scores_SubstituteName(entry, name);
        EXPECT_STREQ(name, stored) << entry;
    }
}

class ScoresScreen : public FrontEndWorld {
protected:
    U_Prefs Live() const
    {
        U_Prefs prefs;
        U_Prefs_GetCopy(&prefs);
        return prefs;
    }
    std::vector<Kit_ScriptEvent> Type(uint32_t inTick, const std::string& inText) const
    {
        std::vector<Kit_ScriptEvent> events;
        for (char c : inText)
            events.push_back(Char(inTick++, c));
        return events;
    }
    static std::vector<Kit_ScriptEvent> Join(std::initializer_list<std::vector<Kit_ScriptEvent>> inParts)
    {
        std::vector<Kit_ScriptEvent> all;
        for (const auto& part : inParts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }
};

TEST_F(ScoresScreen, QualifyingIsBeatingRow15)
{
    EXPECT_FALSE(G_Scores_IsAHighScore(1000));  // the starting table ends at 1,000
    EXPECT_TRUE(G_Scores_IsAHighScore(1001));
}

TEST_F(ScoresScreen, NameEntryTakesTwentyCharactersAndNeedsEnter)
{
    const uint32_t t = Now() + 60;  // after the fade-in
    const std::string backspaces(8, '\b');  // "Player 1" goes
    Kit_Input_SetScript(Join({
        Click(t),  // ignored while editing
        Type(t + 2, backspaces + "ABCDEFGHIJKLMNOPQRSTU"),  // the 21st character is refused
        Type(t + 40, "\bZ\r"),
        {Char(t + 60, 'x')},  // closes the confirmed screen
    }));
    CapturePagesAt({t + 20});
    const G_Scores_Player players[2] = {Player(true, 14500, "Sector 5"), Player(true, 0)};
    G_Scores_GetPlayerNamesAndDisplay(players);

    EXPECT_TRUE(Kit_Input_ScriptFinished());
    EXPECT_TRUE(SoundStarted(kPerm_Sound_NameFull));
    const U_Prefs live = Live();
    EXPECT_STREQ(live.fHighScoreNames[1], "ABCDEFGHIJKLMNOPQRSZ");
    EXPECT_EQ(live.fHighScores[1], 14500);
    EXPECT_STREQ(live.fHighScoreLevelNames[1], "Sector 5");
    EXPECT_STREQ(live.fPlayerNames[0], "ABCDEFGHIJKLMNOPQRSZ");
    EXPECT_EQ(live.fHighScores[2], 14000);  // the old row 2 moved down
    ASSERT_EQ(CapturedPages().size(), 1u);
    SavePage(CapturedPages()[0], "scores-entry");
}

TEST_F(ScoresScreen, BothPlayersEnterInTurnAndAnEmptyNameIsReplaced)
{
    const uint32_t t = Now() + 60;
    Kit_Input_SetScript(Join({
        {Char(t, '\r'), Char(t + 10, 'x')},  // player 1 keeps "Player 1"
        Type(t + 250, std::string(8, '\b') + "\r"),  // player 2 empties the name
        Click(t + 270),
    }));
    CapturePagesAt({t - 1, t + 5});
    const G_Scores_Player players[2] = {Player(true, 14500, "Sector 2"), Player(true, 9500, nullptr)};
    G_Scores_GetPlayerNamesAndDisplay(players);
    ASSERT_EQ(CapturedPages().size(), 2u);
    SavePage(CapturedPages()[0], "scores-entry-cursor");
    SavePage(CapturedPages()[1], "scores-entry-confirmed");

    EXPECT_TRUE(Kit_Input_ScriptFinished());
    const U_Prefs live = Live();
    EXPECT_STREQ(live.fHighScoreNames[1], "Player 1");
    EXPECT_STREQ(live.fHighScoreNames[7], "Zub Zub Must Die");
    EXPECT_EQ(live.fHighScores[7], 9500);
    EXPECT_STREQ(live.fHighScoreLevelNames[7], "");
    EXPECT_STREQ(live.fPlayerNames[1], "Zub Zub Must Die");
}

TEST_F(ScoresScreen, TheTableShownFromTheMenu)
{
    struct Case {
        const char* what;
        char key;    // typed 60 ticks in, when not 0
        bool click;  // a click 60 ticks in
        bool newGame;
    };
    const Case cases[] = {
        {"n starts a game", 'n', false, true},
        {"N starts a game", 'N', false, true},
        {"another key closes", 'q', false, false},
        {"a click closes", 0, true, false},
        {"nothing: it closes by itself", 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint32_t t = Now() + 60;
        Kit_Input_SetScript(c.key != 0 ? std::vector<Kit_ScriptEvent>{Char(t, c.key)}
                                       : c.click ? Click(t) : std::vector<Kit_ScriptEvent>{});
        CapturePagesAt({t - 10});
        EXPECT_EQ(G_Scores_Display(), c.newGame);
        EXPECT_TRUE(Kit_Input_ScriptFinished());
    }
    ASSERT_EQ(CapturedPages().size(), 1u);
    SavePage(CapturedPages()[0], "scores-table");
}

namespace {
// The stored preferences as they are at a given tick while a screen runs.
uint32_t sReadTick = 0;
std::string sStoredAtTick;

void ReadStoredPrefsAtTick()
{
    if (sStoredAtTick.empty() && U_App_GetTickCount() >= sReadTick)
        sStoredAtTick = TestReadFile(" Data/Local/pref/Preferences[pref].pref");
}
}  // namespace

// A confirmed name is in the preferences file at once, while its screen still shows it, not
// only once the program shuts down: a program that dies in between keeps the score.
TEST_F(ScoresScreen, AConfirmedNameIsWrittenAtOnce)
{
    const uint32_t t = Now() + 60;
    Kit_Input_SetScript(Join({Type(t, std::string(8, '\b') + "ACE\r"), {Char(t + 60, 'x')}}));
    sReadTick = t + 30;
    sStoredAtTick.clear();
    Kit_KeyboardAddRoutine(ReadStoredPrefsAtTick);
    const G_Scores_Player players[2] = {Player(true, 14500, "Sector 5"), Player(false, 0)};
    G_Scores_GetPlayerNamesAndDisplay(players);
    Kit_KeyboardRemoveRoutine(ReadStoredPrefsAtTick);

    EXPECT_TRUE(Kit_Input_ScriptFinished());
    auto stored = std::make_unique<U_Prefs>();
    ASSERT_TRUE(U_Prefs_ReadRecord(reinterpret_cast<const uint8_t*>(sStoredAtTick.data()), sStoredAtTick.size(),
                                   *stored));
    EXPECT_STREQ(stored->fHighScoreNames[1], "ACE");
    EXPECT_EQ(stored->fHighScores[1], 14500);
    EXPECT_STREQ(stored->fHighScoreLevelNames[1], "Sector 5");
    EXPECT_STREQ(stored->fPlayerNames[0], "ACE");
    EXPECT_EQ(stored->fHighScores[2], 14000);
    const U_Prefs live = Live();
    EXPECT_STREQ(live.fHighScoreNames[1], "ACE");
}

// The program ends in the middle of name entry (a log-off, or its display going away): the
// rows the players earned are kept, the name being typed confirmed as it stands (replaced as
// Enter would replace it), a name confirmed with Enter as it was confirmed, whether its screen
// still shows it or has closed, a later player's row with the name it was given, and the
// preferences the shut-down writes hold them.
TEST_F(ScoresScreen, AnEndDuringNameEntryKeepsTheRows)
{
    // How far a player's entry has gone when the end comes.
    enum class Stage {
        kTyping,       // still typing: the end comes while the name is open
        kConfirming,   // Enter pressed, the end comes while the confirmed name still shows
        kClosedByKey,  // Enter pressed, then a key closed the screen and the next player's opened
        kClosedByTime  // Enter pressed, and the screen closed by itself
    };
    struct Entry {
        std::string typed;
        Stage stage;
    };
    struct Case {
        const char* what;
        Kit_ScriptKind end;
        std::vector<Entry> entries;  // player 1's, then player 2's once player 1's screen has closed
        bool twoPlayers;
        const char* row1;  // the stored name of player 1's row (row 2)
        const char* row2;  // the stored name of player 2's row (row 8), with two players
    };
    const std::string erase(8, '\b');  // "Player 1" or "Player 2" goes
    const Case cases[] = {
        {"typed so far", Kit_ScriptKind::kEndRequest, {{erase + "AB", Stage::kTyping}}, false, "AB", nullptr},
        {"nothing typed", Kit_ScriptKind::kEndRequest, {{"", Stage::kTyping}}, false, "Player 1", nullptr},
        {"everything erased", Kit_ScriptKind::kEndRequest, {{erase, Stage::kTyping}}, false, "Zub Zub Must Die",
         nullptr},
        {"a hidden trigger, the display lost", Kit_ScriptKind::kDisplayLost, {{erase + "kawb", Stage::kTyping}}, false,
         "Toravelle!!", nullptr},
        {"player 2 still to come", Kit_ScriptKind::kEndRequest, {{erase + "ONE", Stage::kTyping}}, true, "ONE",
         "Player 2"},
        {"player 1 confirming", Kit_ScriptKind::kEndRequest, {{erase + "gorbaxt", Stage::kConfirming}}, false,
         "Just Ship It, Baby", nullptr},
        {"player 1 confirming, player 2 still to come", Kit_ScriptKind::kEndRequest,
         {{erase + "ACE", Stage::kConfirming}}, true, "ACE", "Player 2"},
        {"player 2 typing after a key closed player 1's screen", Kit_ScriptKind::kEndRequest,
         {{erase + "ONE", Stage::kClosedByKey}, {erase + "TW", Stage::kTyping}}, true, "ONE", "TW"},
        {"player 2 typing after player 1's screen closed by itself, the display lost", Kit_ScriptKind::kDisplayLost,
         {{erase + "kawb", Stage::kClosedByTime}, {erase + "hyperviper", Stage::kTyping}}, true, "Toravelle!!",
         "Plovik Rool J00"},
        {"player 2 with everything erased", Kit_ScriptKind::kEndRequest,
         {{"", Stage::kClosedByKey}, {erase, Stage::kTyping}}, true, "Player 1", "Zub Zub Must Die"},
        {"player 2 confirming", Kit_ScriptKind::kEndRequest,
         {{erase + "ONE", Stage::kClosedByTime}, {erase + "meldur", Stage::kConfirming}}, true, "ONE",
         "Tobias Quenel Rules "},
    };
    const uint32_t confirmTicks = static_cast<uint32_t>(G_Res_GetPermInt(kPerm_Float_NameConfirmTicks));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(fFolder.DataPath("Local/pref/Preferences[pref].pref"));
        // Each entry from its screen's start: the name typed, then Enter. A closed screen gives
        // way to the next player's, which has faded in (the two fades take about a second) well
        // before the next entry starts; with none, the end comes on that screen.
        std::vector<Kit_ScriptEvent> script;
        uint32_t start = Now() + 60;  // after the fade-in
        uint32_t endAt = start;
        for (const Entry& entry : c.entries) {
            const std::vector<Kit_ScriptEvent> typed = Type(start, entry.typed);
            script.insert(script.end(), typed.begin(), typed.end());
            const uint32_t enter = start + static_cast<uint32_t>(entry.typed.size());
            if (entry.stage != Stage::kTyping)
                script.push_back(Char(enter, '\r'));
            if (entry.stage == Stage::kClosedByKey)
                script.push_back(Char(enter + 10, 'x'));
            start = enter + confirmTicks + 100;
            endAt = entry.stage == Stage::kTyping       ? enter + 30
                    : entry.stage == Stage::kConfirming ? enter + confirmTicks / 2
                                                        : start + 30;
        }
        script.push_back(At(endAt, c.end));
        const auto enterThenEnd = [&] {
            Kit_SetWindowEventHandler(WinGameWndProc);
            Kit_Input_SetScript(script);
            const G_Scores_Player players[2] = {Player(true, 14500, "Sector 5"), Player(c.twoPlayers, 9500)};
            G_Scores_GetPlayerNamesAndDisplay(players);
            std::exit(3);  // the entry ended, and the program did not
        };
        EXPECT_EXIT(enterThenEnd(), ::testing::ExitedWithCode(0), "");
        const std::string stored = TestReadFile(fFolder.DataPath("Local/pref/Preferences[pref].pref"));
        auto prefs = std::make_unique<U_Prefs>();
        ASSERT_TRUE(U_Prefs_ReadRecord(reinterpret_cast<const uint8_t*>(stored.data()), stored.size(), *prefs));
        EXPECT_STREQ(prefs->fHighScoreNames[1], c.row1);
        EXPECT_EQ(prefs->fHighScores[1], 14500);
        EXPECT_STREQ(prefs->fHighScoreLevelNames[1], "Sector 5");
        EXPECT_STREQ(prefs->fPlayerNames[0], c.row1);
        EXPECT_EQ(prefs->fHighScores[2], 14000);
        if (c.twoPlayers) {
            EXPECT_STREQ(prefs->fHighScoreNames[7], c.row2);
            EXPECT_EQ(prefs->fHighScores[7], 9500);
            EXPECT_STREQ(prefs->fPlayerNames[1], c.row2);
        } else {
            EXPECT_EQ(prefs->fHighScores[7], 9000);
        }
    }
}
