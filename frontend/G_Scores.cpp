// The high-score table: inserting a finished game's players, the hidden name substitutions,
// the table's text list, name entry with its blinking cursor, and the table shown alone.
#include "G_Scores.h"

#include "G_Res.h"
#include "G_Text.h"
#include "Kit_Clock.h"
#include "Kit_Input.h"
#include "U_App.h"
#include "U_Display.h"
#include "U_Error.h"
#include "U_Image.h"
#include "U_LinkedList.h"
#include "U_Music.h"
#include "U_Sound.h"
#include "U_Utils.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

namespace {
// The text list: three headers, then per row an icon, the name, the score and the level name.
constexpr int kPriv_NumHeaders = 3;
// Each table row takes four text elements (icon, name, score, level name) after the three headers.
// With 15 rows this makes 3 + 15 × 4 = 63 elements.
constexpr int kPriv_ElementsPerRow = 4;
constexpr int kPriv_NumElements = kPriv_NumHeaders + kG_Scores_NumRows * kPriv_ElementsPerRow;

// Text formats: the headers, and per column the shown look; the row being entered takes the
// next format and the other rows during entry the one after.
constexpr int kPriv_Format_NameHeader = 10;
// A column's format number is its base plus the Priv_Look value. For example, the name column uses
// 13 when shown, 14 on the row being entered and 15 on the other rows during entry. The headers
// use 10, 11 and 12.
constexpr int kPriv_Format_Name = 13;
constexpr int kPriv_Format_Score = 16;
constexpr int kPriv_Format_Level = 19;
enum Priv_Look : int { kPriv_Look_Shown = 0, kPriv_Look_Entry = 1, kPriv_Look_Others = 2 };

constexpr const char* kPriv_Headers[kPriv_NumHeaders] = {"Name", "Score", "Sector"};
// G_Scores_SubstituteName stores this name when the entry is empty or null.
constexpr const char* kPriv_EmptyEntryName = "Zub Zub Must Die";

// A trigger is matched as a substring anywhere in the upper-cased entry, so the triggers
// themselves are written in upper case.
struct Priv_Substitution {
    const char* trigger;  // looked for in the upper-cased entry
    const char* name;     // stored in its place (cut to 20 characters)
};
constexpr Priv_Substitution kPriv_Substitutions[] = {
    {"TROM", "Filthy Communist"},
    {"GORBAXT", "Just Ship It, Baby"},
    {"HYPERVIPER", "Plovik Rool J00"},
    {"MELDUR", "Tobias Quenel Rules J00"},
    {"KAWB", "Toravelle!!"},
};

void Priv_PlaySound(int inPermSound) { U_Sound_Play(G_Res_GetPermSoundID(inPermSound), 50, 100, true); }

// Copies at most inMax characters and always terminates.
void Priv_CopyText(char* outText, const char* inText, size_t inMax)
{
    // strnlen never reads past inMax characters, so inText need not be terminated within that
    // range. A null inText yields an empty string. outText must hold inMax + 1 bytes for the
    // terminator.
    const size_t length = inText != nullptr ? strnlen(inText, inMax) : 0;
    if (length > 0)
        std::memcpy(outText, inText, length);
    outText[length] = 0;
}

// Index of a row's name element: the headers, then four elements per earlier row, then one past
// the icon. For row 2 this is 3 + 8 + 1 = 12.
int Priv_NameElement(int inRow) { return kPriv_NumHeaders + inRow * kPriv_ElementsPerRow + 1; }

// The list holds pointers to this struct's own elements, so they must live together. That is why
// the table is kept behind a unique_ptr and never copied.
struct Priv_Table {
    G_Text_Settings elements[kPriv_NumElements];
    U_LinkedList list;
};

std::unique_ptr<Priv_Table> Priv_NewTable()
{
    // Allocation failure does not throw; it is reported through U_Assert_MemFailure.
    std::unique_ptr<Priv_Table> table(new (std::nothrow) Priv_Table);
    if (table == nullptr)
        U_Assert_MemFailure("textSettingsListPtr", "G_Scores", __LINE__);
    return table;
}

// Fills the list from the record. While entering (inEntryRow from 0) that row takes the entry
// look and the icon, the others the dimmed look; inEntryRow -1 with inEntering dims every row.
void Priv_BuildTable(Priv_Table& inOutTable, const U_Prefs& inPrefs, bool inEntering, int inEntryRow,
                     const G_Scores_Player* inIconPlayer)
{
    // The old links are dropped first so that rebuilding the same table (as at confirmation) does
    // not list each element twice.
    inOutTable.list.DeleteAllLinks();
    G_Text_Settings* e = inOutTable.elements;
    for (int h = 0; h < kPriv_NumHeaders; ++h) {
        G_Text_GetPermTextSetting(kPriv_Format_NameHeader + h, &e[h]);
        Priv_CopyText(e[h].text, kPriv_Headers[h], sizeof(e[h].text) - 1);
    }
    // Row positions come from two resource values. With a first row at 100 and a step of 20, row 3
    // sits at y = 160.
    const int64_t firstY = G_Res_GetPermInt(kPerm_Float_HighScoreFirstRowY);
    const int64_t step = G_Res_GetPermInt(kPerm_Float_HighScoreRowStep);
    for (int row = 0; row < kG_Scores_NumRows; ++row) {
        const int32_t y = U_Utils_TruncateToInt(static_cast<double>(firstY + row * step));
        // When not entering, every row uses the shown look. When entering, only inEntryRow gets
        // the entry look; with inEntryRow -1 every row falls to the dimmed look.
        const int look = !inEntering ? kPriv_Look_Shown : row == inEntryRow ? kPriv_Look_Entry : kPriv_Look_Others;
        G_Text_Settings* rowElements = e + kPriv_NumHeaders + row * kPriv_ElementsPerRow;

        // The icon starts from the default settings, so it has no face unless the entry row sets
        // one just below.
        G_Text_Settings& icon = rowElements[0];
        icon = kG_Text_DefaultSettings;
        icon.x = G_Res_GetPermInt(kPerm_Float_HighScoreIconX);
        icon.y = U_Utils_TruncateToInt(static_cast<double>(int64_t(y) + G_Res_GetPermInt(kPerm_Float_HighScoreIconOffsetY)));
        if (look == kPriv_Look_Entry && inIconPlayer != nullptr) {
            icon.spriteFaceID = inIconPlayer->iconSpriteID;
            icon.spriteFrame = inIconPlayer->iconFrame;
        }

        // The look offsets the format number, as described at the format constants.
        G_Text_GetPermTextSetting(kPriv_Format_Name + look, &rowElements[1]);
        Priv_CopyText(rowElements[1].text, inPrefs.fHighScoreNames[row], kG_Scores_MaxNameLength);
        G_Text_GetPermTextSetting(kPriv_Format_Score + look, &rowElements[2]);
        // snprintf is bounded by the element's buffer, so even a long number cannot overrun it.
        std::snprintf(rowElements[2].text, sizeof(rowElements[2].text), "%i", static_cast<int>(inPrefs.fHighScores[row]));
        G_Text_GetPermTextSetting(kPriv_Format_Level + look, &rowElements[3]);
        Priv_CopyText(rowElements[3].text, inPrefs.fHighScoreLevelNames[row], kU_Prefs_LevelNameSize - 1);
        // The name, score and level columns share the row's y. The icon keeps its own offset y.
        for (int k = 1; k < kPriv_ElementsPerRow; ++k)
            rowElements[k].y = y;
    }
    // Links are added in array order: the headers, then each row's icon, name, score and level
    // name.
    for (G_Text_Settings& element : inOutTable.elements)
        inOutTable.list.CreateAndAddLink(&element);
}

// Paints the front buffer black and puts the background picture into the front and
// background buffers; the picture is kept for redrawing.
void Priv_ShowBackground(U_Image& outPicture)
{
    U_PixelBuffer* front = gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front);
    front->Paint(U_Utils_Color_RGB{0, 0, 0});
    // The picture is held by the caller so that each redraw of name entry can repaint the front
    // buffer from it before drawing the text.
    outPicture.Load(kG_Res_TagID_Image_Background, kU_Image_Type_TGA);
    outPicture.CopyTo(front, nullptr, nullptr, false);
    outPicture.CopyTo(gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Background), nullptr, nullptr, false);
}

void Priv_RestartKeyboardAndPads()
{
    Kit_KeyboardDestroy();
    Kit_KeyboardInit();
    Kit_JoystickDestroy();
    Kit_JoystickInit();
}

// The name entry that runs now: the working record, each player's row, whose turn it is and
// what that player has typed.
struct Priv_OpenEntry {
    // These pointers refer to locals of G_Scores_GetPlayerNamesAndDisplay and Priv_EnterName. They
    // are valid only while those functions run, which is why both functions reset them before
    // returning.
    U_Prefs* working = nullptr;
    const int* rows = nullptr;
    int player = -1;
    const char* edit = nullptr;
    bool confirmed = false;
};
Priv_OpenEntry sPriv_OpenEntry;

// One player's name entry on row inRow of the working record.
void Priv_EnterName(U_Prefs& inOutPrefs, int inRow, int inPlayer, const G_Scores_Player& inWho)
{
    U_Image picture;
    Priv_ShowBackground(picture);
    // The row starts out with the player's last name, so the player edits that name rather than
    // typing from empty.
    char* rowName = inOutPrefs.fHighScoreNames[inRow];
    char* playerName = inOutPrefs.fPlayerNames[inPlayer];
    Priv_CopyText(rowName, playerName, kG_Scores_MaxNameLength);
    char edit[kU_Prefs_NameSize];
    Priv_CopyText(edit, rowName, kG_Scores_MaxNameLength);

    std::unique_ptr<Priv_Table> table = Priv_NewTable();
    Priv_BuildTable(*table, inOutPrefs, true, inRow, &inWho);
    gDisplay.CopyFrontBufferToDisplay();
    const int fadeStep = G_Res_GetPermInt(kPerm_Float_TextFadeStepTicks);
    G_Text_FadeListIn(&table->list, fadeStep);
    Priv_PlaySound(kPerm_Sound_NameEntry);
    U_App_Event_Clear();
    Priv_RestartKeyboardAndPads();

    const int64_t confirmTicks = G_Res_GetPermInt(kPerm_Float_NameConfirmTicks);
    const int64_t cursorIdle = G_Res_GetPermInt(kPerm_Float_CursorIdleTicks);
    const int64_t cursorBlink = G_Res_GetPermInt(kPerm_Float_CursorBlinkTicks);
    const char* cursorText = G_Res_GetPermGameString(kPerm_GameString_NameEntryCursor);
    int64_t lastKey = U_App_GetTickCount(), lastToggle = lastKey, confirmedAt = 0;
    bool cursorShown = false, confirmed = false;
    // The edit buffer is published so G_Scores_ConfirmOpenEntry can confirm whatever is typed if
    // the program ends mid-entry.
    sPriv_OpenEntry.player = inPlayer;
    sPriv_OpenEntry.edit = edit;
    sPriv_OpenEntry.confirmed = false;

    // Each redraw also writes the edit into the record's row and the player's name, so the working
    // record always tracks what is typed. The cursor is appended only while there is room for
    // another character.
    auto redraw = [&]() {
        const size_t length = std::strlen(edit);
        G_Text_Settings& element = table->elements[Priv_NameElement(inRow)];
        std::string shown = edit;
        if (!confirmed && cursorShown && length < size_t(kG_Scores_MaxNameLength))
            shown += cursorText;
        Priv_CopyText(element.text, shown.c_str(), sizeof(element.text) - 1);
        Priv_CopyText(rowName, edit, kG_Scores_MaxNameLength);
        Priv_CopyText(playerName, rowName, kG_Scores_MaxNameLength);
        picture.CopyTo(gDisplay.GetPermanentBufferPtr(kU_Display_Buffer_Front), nullptr, nullptr, false);
        G_Text_DrawList(&table->list, true, true);
        gDisplay.CopyFrontBufferToDisplay();
    };

    // The loop ends confirmTicks after Enter, or sooner on any key or click once the name is
    // confirmed.
    for (;;) {
        const int64_t now = U_App_GetTickCount();
        if (confirmed && now > confirmedAt + confirmTicks)
            break;
        // While the game is paused, each pass sleeps 250 ms instead of spinning.
        if (gWinGamePaused.load())
            Kit_Clock_Sleep(250);
        bool dirty = false;
        // The cursor blinks only after the keys have been idle for cursorIdle ticks, toggling once
        // every cursorBlink ticks. Once the name is confirmed it stays off.
        if (!confirmed && now - lastKey > cursorIdle && now - lastToggle > cursorBlink) {
            cursorShown = !cursorShown;
            lastToggle = now;
            dirty = true;
        }
        bool justConfirmed = false;
        char key = 0;
        // Event 2 brings a character in key. Event 1 carries no key but, like event 2, ends the
        // wait after confirmation.
        const int event = U_App_Event_GetNext(key);
        if (confirmed && (event == 1 || event == 2))
            break;
        if (event == 2) {
            const unsigned char c = static_cast<unsigned char>(key);
            const size_t length = std::strlen(edit);
            bool handled = true;
            // ASCII 8 is backspace, 10 and 13 are Enter, and 32 to 126 are the printable
            // characters. Anything else is ignored and leaves the idle timer running.
            if (c == 8) {
                if (length > 0) {
                    edit[length - 1] = 0;
                    Priv_PlaySound(kPerm_Sound_Click);
                }
            } else if (c == 10 || c == 13) {
                Priv_PlaySound(kPerm_Sound_Confirm);
                // The entry and output are the same buffer. This works because
                // G_Scores_SubstituteName copies the entry into a std::string before writing.
                G_Scores_SubstituteName(edit, edit);
                confirmedAt = now;
                confirmed = true;
                sPriv_OpenEntry.confirmed = true;
                justConfirmed = true;
                // The rebuild dims every row and removes the icon. The redraw later in this same
                // pass then writes the substituted name into the rebuilt element and the record,
                // before the save below.
                Priv_BuildTable(*table, inOutPrefs, true, -1, nullptr);
            } else if (c >= 32 && c <= 126) {
                // A full name keeps its text; only the warning sound plays.
                if (length < size_t(kG_Scores_MaxNameLength)) {
                    edit[length] = static_cast<char>(c);
                    edit[length + 1] = 0;
                    Priv_PlaySound(kPerm_Sound_NameEntryKey);
                } else {
                    Priv_PlaySound(kPerm_Sound_NameFull);
                }
            } else {
                handled = false;
            }
            if (handled) {
                // Any handled key resets the idle time and hides the cursor, so the cursor
                // reappears only after the next idle period.
                lastKey = now;
                cursorShown = false;
                dirty = true;
            }
        }
        if (dirty)
            redraw();
        if (justConfirmed) {
            // The table with the confirmed name is written at once, not only at shut-down: a
            // program that dies before it quits keeps the score.
            U_Prefs_Set(&inOutPrefs);
            U_Prefs_Save();
        }
    }

    // The edit buffer is a local about to go out of scope, so it is unpublished before anything
    // else.
    sPriv_OpenEntry.edit = nullptr;
    Kit_JoystickDestroy();
    Kit_JoystickInit();
    // This puts the working record, with the final name, into the live preferences even when no
    // save happened.
    U_Prefs_Set(&inOutPrefs);
    G_Text_FadeListOut(&table->list, fadeStep);
}
}  // namespace

bool G_Scores_IsAHighScore(int inScore)
{
    U_Prefs prefs;
    U_Prefs_GetCopy(&prefs);
    // Only the last row is compared. A score equal to it does not qualify.
    return inScore > prefs.fHighScores[kG_Scores_NumRows - 1];
}

void G_Scores_InsertPlayers(U_Prefs& inOutPrefs, const G_Scores_Player inPlayers[kU_Prefs_NumPlayers],
                            int outRows[kU_Prefs_NumPlayers])
{
    // Each playing player takes the first row whose score is strictly lower than their own. With
    // scores 500, 400, 300, a score of 450 takes row 1, while a score of 400 takes row 2.
    for (int p = 0; p < kU_Prefs_NumPlayers; ++p) {
        outRows[p] = -1;
        if (!inPlayers[p].inGame)
            continue;
        for (int row = 0; row < kG_Scores_NumRows && outRows[p] < 0; ++row)
            if (inOutPrefs.fHighScores[row] < inPlayers[p].score)
                outRows[p] = row;
    }
    // Both aim at rows of the old table: the one that ends up lower moves down past the other.
    // On the same row the higher score stays above; player 1 does on a tie.
    if (outRows[0] >= 0 && outRows[1] >= 0) {
        // For example, if both players aim at row 1 and player 2 scored more, player 1 moves to
        // row 2. A player moved past the last row gets -1 and is not inserted.
        const bool player1Lower = outRows[0] > outRows[1] ||
                                  (outRows[0] == outRows[1] && inPlayers[1].score > inPlayers[0].score);
        int& lower = player1Lower ? outRows[0] : outRows[1];
        if (++lower >= kG_Scores_NumRows)
            lower = -1;
    }
    // Make room, the upper row first, then fill.
    int order[kU_Prefs_NumPlayers] = {0, 1};
    // The upper row must be filled first. The lower row index already counts the other player's
    // insertion; filling the lower row first would push its entry down one row when the upper row
    // is opened.
    if (outRows[1] >= 0 && (outRows[0] < 0 || outRows[1] < outRows[0]))
        std::swap(order[0], order[1]);
    for (int p : order) {
        const int row = outRows[p];
        if (row < 0)
            continue;
        // Shifting from the bottom up copies each row before it is overwritten. The last row's old
        // contents drop off.
        for (int r = kG_Scores_NumRows - 1; r > row; --r) {
            std::memcpy(inOutPrefs.fHighScoreNames[r], inOutPrefs.fHighScoreNames[r - 1], kU_Prefs_NameSize);
            inOutPrefs.fHighScores[r] = inOutPrefs.fHighScores[r - 1];
            std::memcpy(inOutPrefs.fHighScoreLevelNames[r], inOutPrefs.fHighScoreLevelNames[r - 1], kU_Prefs_LevelNameSize);
        }
        // The slot is cleared fully so no bytes of the moved-down entry remain past the new
        // terminator.
        std::memset(inOutPrefs.fHighScoreNames[row], 0, kU_Prefs_NameSize);
        Priv_CopyText(inOutPrefs.fHighScoreNames[row], inOutPrefs.fPlayerNames[p], kG_Scores_MaxNameLength);
        inOutPrefs.fHighScores[row] = inPlayers[p].score;
        std::memset(inOutPrefs.fHighScoreLevelNames[row], 0, kU_Prefs_LevelNameSize);
        Priv_CopyText(inOutPrefs.fHighScoreLevelNames[row], inPlayers[p].levelName, kU_Prefs_LevelNameSize - 1);
    }
}

void G_Scores_SubstituteName(const char* inEntry, char outName[kU_Prefs_NameSize])
{
    // A null entry is treated as empty, so it receives the empty-entry name.
    std::string upper = inEntry != nullptr ? inEntry : "";
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const char* name = upper.empty() ? kPriv_EmptyEntryName : nullptr;
    // There is no break, so when several triggers match, the one latest in the table wins.
    for (const Priv_Substitution& s : kPriv_Substitutions)
        if (upper.find(s.trigger) != std::string::npos)
            name = s.name;
    const std::string stored = name != nullptr ? name : (inEntry != nullptr ? inEntry : "");
    // The stored name, whether the entry itself or a replacement, is cut to
    // kG_Scores_MaxNameLength characters.
    Priv_CopyText(outName, stored.c_str(), kG_Scores_MaxNameLength);
}

void G_Scores_GetPlayerNamesAndDisplay(const G_Scores_Player inPlayers[kU_Prefs_NumPlayers])
{
    U_Prefs working;
    // All insertion and entry happen on a copy. The live preferences change only through
    // U_Prefs_Set calls in Priv_EnterName and G_Scores_ConfirmOpenEntry.
    U_Prefs_GetCopy(&working);
    int rows[kU_Prefs_NumPlayers];
    G_Scores_InsertPlayers(working, inPlayers, rows);
    sPriv_OpenEntry = {&working, rows, -1, nullptr, false};
    // Player 1 enters first. A player with row -1 gets no entry screen.
    for (int p = 0; p < kU_Prefs_NumPlayers; ++p)
        if (rows[p] >= 0)
            Priv_EnterName(working, rows[p], p, inPlayers[p]);
    sPriv_OpenEntry = {};
}

void G_Scores_ConfirmOpenEntry()
{
    // The state is copied and then cleared before any work, so a second call, or a call outside
    // name entry, does nothing.
    const Priv_OpenEntry entry = sPriv_OpenEntry;
    if (entry.working == nullptr)
        return;
    sPriv_OpenEntry = {};
    U_Prefs& working = *entry.working;
    // A player value of -1 means no entry has begun, so every earned row is confirmed from player
    // 0. Earlier players have already confirmed theirs.
    for (int p = std::max(entry.player, 0); p < kU_Prefs_NumPlayers; ++p) {
        const int row = entry.rows[p];
        // A player who already pressed Enter has a substituted name in the record and is left
        // alone.
        if (row < 0 || (p == entry.player && entry.confirmed))
            continue;
        // The player typing now confirms what is typed; a later one the name put in the row.
        char name[kU_Prefs_NameSize];
        Priv_CopyText(name, p == entry.player && entry.edit != nullptr ? entry.edit : working.fHighScoreNames[row],
                      kG_Scores_MaxNameLength);
        G_Scores_SubstituteName(name, working.fHighScoreNames[row]);
        Priv_CopyText(working.fPlayerNames[p], working.fHighScoreNames[row], kG_Scores_MaxNameLength);
    }
    U_Prefs_Set(&working);
}

bool G_Scores_Display()
{
    U_Image picture;
    Priv_ShowBackground(picture);
    U_Prefs prefs;
    U_Prefs_GetCopy(&prefs);
    std::unique_ptr<Priv_Table> table = Priv_NewTable();
    Priv_BuildTable(*table, prefs, false, -1, nullptr);
    gDisplay.CopyFrontBufferToDisplay();
    const int fadeStep = G_Res_GetPermInt(kPerm_Float_TextFadeStepTicks);
    G_Text_FadeListIn(&table->list, fadeStep);
    U_App_Event_Clear();

    // The display ends once the tick count passes this deadline, unless a key or click ends it
    // earlier.
    const int64_t end = int64_t(U_App_GetTickCount()) + G_Res_GetPermInt(kPerm_Float_HighScoreShowTicks);
    bool newGame = false;
    while (int64_t(U_App_GetTickCount()) <= end) {
        // Music is kept running on every pass of the wait loop.
        U_Music_Process();
        char key = 0;
        const int event = U_App_Event_GetNext(key);
        if (event == 1)
            break;
        if (event == 2) {
            // Any key ends the display, but only N or n asks for a new game and plays the click.
            if (key == 'N' || key == 'n') {
                Priv_PlaySound(kPerm_Sound_Click);
                newGame = true;
            }
            break;
        }
    }
    G_Text_FadeListOut(&table->list, fadeStep);
    return newGame;
}
