// The preferences record: settings by index, volumes, gamma, control codes and the high-score
// table, kept in memory for the whole run and stored as the local tag 'pref' ("Preferences").
// The stored layout is fixed to the byte; it is written out below in file order.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t kU_Prefs_Version = 10006;

constexpr int kU_Prefs_NumBooleans = 100;
constexpr int kU_Prefs_NumIntegers = 100;
constexpr int kU_Prefs_NumHighScores = 15;
constexpr int kU_Prefs_NumPlayers = 2;
// A name: at most 20 characters and a terminating zero.
constexpr int kU_Prefs_NameSize = 21;
constexpr int kU_Prefs_LevelNameSize = 32;
constexpr int kU_Prefs_ReservedASize = 3840;
constexpr int kU_Prefs_ReservedBSize = 8192;

// Boolean preferences in use (the others are kept but mean nothing).
enum : int {
    kU_Prefs_Bool_ConfigDialogShown = 2,  // the first-start dialog has been shown
    kU_Prefs_Bool_FullScreen = 4,
    kU_Prefs_Bool_Interlaced = 5,         // the lower detail level
    kU_Prefs_Bool_AutoDetail = 6,         // automatic detail change allowed
    kU_Prefs_Bool_EscapeDelay = 8,        // Escape must be held to leave a game
    kU_Prefs_Bool_FrameCounter = 9,
    kU_Prefs_Bool_FrameRateLimit = 10,
    kU_Prefs_Bool_CheatsAllowed = 11,
    kU_Prefs_Bool_GamepadEnabled = 12,
};

// Integer preferences in use.
enum : int {
    kU_Prefs_Int_SoundVolume = 0,    // percent, 0 to 100
    kU_Prefs_Int_MusicVolume = 1,    // percent, 0 to 100
    kU_Prefs_Int_HighestLevel = 3,   // highest selectable level, from 1
    kU_Prefs_Int_Gamma = 4,          // percent, 100 (unchanged) to 190
};

// The action slots of a player's control codes.
enum : int {
    kU_Prefs_Control_Up = 0,
    kU_Prefs_Control_Left = 1,
    kU_Prefs_Control_Right = 2,
    kU_Prefs_Control_Down = 3,
    kU_Prefs_Control_FireAir = 4,
    kU_Prefs_Control_FireGround = 5,
    kU_Prefs_Control_SwitchWeapon = 6,
    kU_Prefs_NumControls = 7,
};

// The kit's keyboard codes of one player's actions, by slot.
struct U_Prefs_PlayerControlCodes {
    int32_t fKeys[kU_Prefs_NumControls];
};

// One player's gamepad controls: a button mask (one bit of the kit's button word) and a pad
// number (from 0) per slot.
struct U_Prefs_PlayerControlCodesJoypad {
    int32_t fMasks[kU_Prefs_NumControls];
    int32_t fPads[kU_Prefs_NumControls];
};

// The record as the program uses it. Scores and auxiliary values are plain here; the stored
// form adds a fixed offset to them and scrambles the high-score and level names.
struct U_Prefs {
    int32_t fVersion;
    uint8_t fBooleans[kU_Prefs_NumBooleans];  // 0 false, anything else true
    int32_t fIntegers[kU_Prefs_NumIntegers];
    uint8_t fReservedA[kU_Prefs_ReservedASize];
    char fHighScoreNames[kU_Prefs_NumHighScores][kU_Prefs_NameSize];  // row 1 (the best) first
    char fPlayerNames[kU_Prefs_NumPlayers][kU_Prefs_NameSize];        // last names entered
    int32_t fHighScores[kU_Prefs_NumHighScores];
    int32_t fHighScoreAux[kU_Prefs_NumHighScores];                    // kept, never read
    char fHighScoreLevelNames[kU_Prefs_NumHighScores][kU_Prefs_LevelNameSize];
    U_Prefs_PlayerControlCodes fPlayerKeyCodes[kU_Prefs_NumPlayers];
    U_Prefs_PlayerControlCodesJoypad fPlayerJoyCodes[kU_Prefs_NumPlayers];
    uint8_t fReservedB[kU_Prefs_ReservedBSize];
};

// The stored record, 13,661 bytes without gaps, integers little-endian, in file order:
//   offset  size  field
//        0     4  version (int32)
//        4   100  booleans, one byte each
//      104   400  integers, 100 int32
//      504  3840  reserved block A, kept unchanged
//     4344   315  high-score names, 15 x 21 bytes, scrambled up to each terminating zero
//     4659    42  player names, 2 x 21 bytes, plain
//     4701    60  high scores, 15 int32, each plus kU_Prefs_HighScoreOffset
//     4761    60  auxiliary values, 15 int32, each plus kU_Prefs_HighScoreAuxOffset
//     4821   480  level names, 15 x 32 bytes, scrambled up to each terminating zero
//     5301    56  key codes, 2 players x 7 int32
//     5357   112  gamepad codes, 2 players x (7 int32 masks, 7 int32 pad numbers)
//     5469  8192  reserved block B, kept unchanged
constexpr size_t kU_Prefs_Offset_Version = 0;
constexpr size_t kU_Prefs_Offset_Booleans = 4;
constexpr size_t kU_Prefs_Offset_Integers = 104;
constexpr size_t kU_Prefs_Offset_ReservedA = 504;
constexpr size_t kU_Prefs_Offset_HighScoreNames = 4344;
constexpr size_t kU_Prefs_Offset_PlayerNames = 4659;
constexpr size_t kU_Prefs_Offset_HighScores = 4701;
constexpr size_t kU_Prefs_Offset_HighScoreAux = 4761;
constexpr size_t kU_Prefs_Offset_HighScoreLevelNames = 4821;
constexpr size_t kU_Prefs_Offset_PlayerKeyCodes = 5301;
constexpr size_t kU_Prefs_Offset_PlayerJoyCodes = 5357;
constexpr size_t kU_Prefs_Offset_ReservedB = 5469;
constexpr size_t kU_Prefs_RecordSize = 13661;

// The fixed offsets added to the stored scores and auxiliary values (wrapping).
constexpr uint32_t kU_Prefs_HighScoreOffset = 0x5A3C96E1u;
constexpr uint32_t kU_Prefs_HighScoreAuxOffset = 0x2D7B1F43u;

// Writes the stored form of the record into kU_Prefs_RecordSize bytes.
void U_Prefs_WriteRecord(const U_Prefs& inPrefs, uint8_t* outBytes);
// Reads a stored record. False (and the record untouched) when fewer than
// kU_Prefs_RecordSize bytes are given; bytes past the record are ignored. Names are read only
// within their fields and always come out terminated. The version is not checked here.
bool U_Prefs_ReadRecord(const uint8_t* inBytes, size_t inSize, U_Prefs& outPrefs);

// Start-up: loads the stored record or, when it is missing, short or of another version,
// makes the default record and saves it at once.
void U_Prefs_Init();
// Shut-down: saves the record.
void U_Prefs_ShutDown();
// Stores the live record as the local tag; false (logged) when it could not be written, in
// which case the previous file is left as it was.
bool U_Prefs_Save();

// The live record itself, which the preferences dialog edits in place (its volumes take effect
// while it is open).
U_Prefs& U_Prefs_GetLive();
// Whole copies of the live record (the high-score screens edit a copy and store it back).
void U_Prefs_Set(const U_Prefs* inPrefs);
void U_Prefs_GetCopy(U_Prefs* outPrefs);

// One setting by index (0 to 99). An index outside the table reads as false or 0 and is not
// written.
bool U_Prefs_GetBoolean(int inIndex);
void U_Prefs_SetBoolean(int inIndex, bool inValue);
int U_Prefs_GetInt(int inIndex);
void U_Prefs_SetInt(int inIndex, int inValue);

// The control codes of player 0 or 1; any other player number leaves the output unchanged.
void U_Prefs_GetPlayerKeyCodes(int inPlayer, U_Prefs_PlayerControlCodes* outCodes);
void U_Prefs_GetPlayerJoyCodes(int inPlayer, U_Prefs_PlayerControlCodesJoypad* outCodes);

// Resets the high-score table and the two player names; the auxiliary values and the
// settings stay.
void U_Prefs_SetHighScoresToDefaults();
// Applies the default settings: with inAll the complete reset, else only the settings behind
// the dialog's "Defaults" button. High scores and player names stay.
void U_Prefs_InitAppSpecificPrefs(bool inAll);
