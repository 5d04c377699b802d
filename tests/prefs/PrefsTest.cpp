// The preferences record: its stored byte image, the defaults and the "Defaults" button, the
// settings accessors, and loading and saving the record through the tag index.
#include "TestEngine.h"
#include "U_Pak.h"
#include "U_Prefs.h"
#include "U_Utils.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {
// The record's stored length, the sum of its fields in the order the offsets below check: 4 for
// the version, 100 booleans, 400 for the integers, 3840 reserved, 315 score names (15 × 21), 42
// player names, 60 scores, 60 auxiliary values, 480 level names (15 × 32), 56 key codes, 112 pad
// codes and 8192 reserved, which gives 13661.
constexpr size_t kRecordSize = 13661;
// Path of the record under the application's data folder. The file tests read it back raw, and the
// unusable-record test looks for copies named after it.
constexpr const char* kPrefsFile = "Local/pref/Preferences[pref].pref";

// Reads four bytes least significant first, so the check holds whatever byte order the host uses.
// For example, 10006 (0x2716) is stored as 16 27 00 00.
int32_t Int32At(const std::vector<uint8_t>& inBytes, size_t inOffset)
{
    return static_cast<int32_t>(static_cast<uint32_t>(inBytes[inOffset]) |
                                (static_cast<uint32_t>(inBytes[inOffset + 1]) << 8) |
                                (static_cast<uint32_t>(inBytes[inOffset + 2]) << 16) |
                                (static_cast<uint32_t>(inBytes[inOffset + 3]) << 24));
}

// Runs the stored bytes through U_Utils_String_Encrypt once more. The tests expect this to give
// back the original text, so they rely on the scramble undoing itself when applied twice. Only
// inLength bytes are taken, so the terminating zero is checked separately.
std::string Unscrambled(const std::vector<uint8_t>& inBytes, size_t inOffset, size_t inLength)
{
    std::string text(reinterpret_cast<const char*>(inBytes.data() + inOffset), inLength);
    U_Utils_String_Encrypt(text.data(), text.size());
    return text;
}

// Writes a record into a buffer of exactly kRecordSize bytes. The tests compare whole records by
// comparing these images.
std::vector<uint8_t> Stored(const U_Prefs& inPrefs)
{
    std::vector<uint8_t> bytes(kRecordSize);
    U_Prefs_WriteRecord(inPrefs, bytes.data());
    return bytes;
}

// A record in which every field holds something recognisable.
std::unique_ptr<U_Prefs> MakeSample()
{
    auto prefs = std::make_unique<U_Prefs>();
    // Zeroing first fixes every byte that is not set below, including the bytes after each name's
    // text.
    std::memset(prefs.get(), 0, sizeof(U_Prefs));
    prefs->fVersion = 10006;
    for (int i = 0; i < 100; ++i) {
        // Booleans cycle 0, 1, 7, so index 2 holds 7. That is a nonzero value other than 1, and it
        // must be stored and read back unchanged.
        prefs->fBooleans[i] = static_cast<uint8_t>(i % 3 == 2 ? 7 : i % 3);
        // Integers start at -50000 at index 0 and rise by 1000, so negative values and all four
        // stored bytes are exercised.
        prefs->fIntegers[i] = i * 1000 - 50000;
    }
    for (int i = 0; i < 3840; ++i)
        prefs->fReservedA[i] = static_cast<uint8_t>(i * 7 + 1);
    for (int row = 0; row < 15; ++row) {
        // The bounds 21 and 32 are the field sizes, and they match the strides in the offset
        // checks.
        std::snprintf(prefs->fHighScoreNames[row], 21, "Pilot %d", row + 1);
        std::snprintf(prefs->fHighScoreLevelNames[row], 32, "Level %d", row + 1);
        prefs->fHighScores[row] = 90000 - 1234 * row;
        prefs->fHighScoreAux[row] = row * 11 - 3;
    }
    // Twenty characters plus the zero fill the 21-byte name field exactly. The next line does the
    // same with 31 characters in the 32-byte level field.
    std::strcpy(prefs->fHighScoreNames[0], "ABCDEFGHIJKLMNOPQRST");  // the longest name
    std::strcpy(prefs->fHighScoreLevelNames[1], "A level name of 31 characters!!");
    // Replaces 90000 − 1234 × 14 = 72724, so the score offset is also tried on a value below zero.
    prefs->fHighScores[14] = -5;
    std::strcpy(prefs->fPlayerNames[0], "Alpha");
    std::strcpy(prefs->fPlayerNames[1], "Bravo Charlie Delta!");
    for (int player = 0; player < 2; ++player) {
        for (int slot = 0; slot < 7; ++slot) {
            // Each player and slot gets a distinct value: keys 1–7 and 11–17, one mask bit per
            // slot starting at 0x1000, and pads 5 and 6.
            prefs->fPlayerKeyCodes[player].fKeys[slot] = 10 * player + slot + 1;
            prefs->fPlayerJoyCodes[player].fMasks[slot] = 0x1000 << slot;
            prefs->fPlayerJoyCodes[player].fPads[slot] = 5 + player;
        }
    }
    for (int i = 0; i < 8192; ++i)
        prefs->fReservedB[i] = static_cast<uint8_t>(i * 13 + 5);
    return prefs;
}
}  // namespace

TEST(PrefsRecord, StoredImageHoldsEachFieldAtItsOffset)
{
    const std::unique_ptr<U_Prefs> sample = MakeSample();
    const std::vector<uint8_t> bytes = Stored(*sample);

    EXPECT_EQ(Int32At(bytes, 0), 10006);
    // 10006 is 0x2716, so the low byte 0x16 comes first.
    EXPECT_EQ(bytes[0], 0x16);  // little-endian
    EXPECT_EQ(bytes[1], 0x27);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(bytes[4 + i], sample->fBooleans[i]) << "boolean " << i;
        EXPECT_EQ(Int32At(bytes, 104 + 4 * i), sample->fIntegers[i]) << "integer " << i;
    }
    // ReservedA follows the integers at 504. ReservedB starts at 5469 and ends the record at
    // 13661.
    EXPECT_EQ(0, std::memcmp(bytes.data() + 504, sample->fReservedA, 3840));
    EXPECT_EQ(0, std::memcmp(bytes.data() + 5469, sample->fReservedB, 8192));

    // Scrambled names: different bytes, the same text once unscrambled, the zero in place.
    for (int row = 0; row < 15; ++row) {
        const char* name = sample->fHighScoreNames[row];
        const size_t nameAt = 4344 + 21 * row;
        const size_t length = std::strlen(name);
        // The stored name bytes must differ from the plain text, yet unscramble back to it.
        EXPECT_NE(0, std::memcmp(bytes.data() + nameAt, name, length)) << row;
        EXPECT_EQ(Unscrambled(bytes, nameAt, length), name);
        EXPECT_EQ(bytes[nameAt + length], 0) << row;

        const char* level = sample->fHighScoreLevelNames[row];
        const size_t levelAt = 4821 + 32 * row;
        EXPECT_EQ(Unscrambled(bytes, levelAt, std::strlen(level)), level);
        EXPECT_EQ(bytes[levelAt + std::strlen(level)], 0) << row;
    }
    // Player names are stored unscrambled, 21 bytes apart, at 4659 and 4680.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 4659)), "Alpha");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data() + 4680)), "Bravo Charlie Delta!");

    // Scores and auxiliary values are stored with an offset of their own each.
    const uint32_t scoreOffset = static_cast<uint32_t>(Int32At(bytes, 4701)) - 90000u;
    // The test does not know the offsets, so it recovers them from row 0, whose values are known
    // (90000 and -3). Every other row must use the same offset. Unsigned arithmetic lets the sum
    // wrap modulo 2^32.
    const uint32_t auxOffset = static_cast<uint32_t>(Int32At(bytes, 4761)) - static_cast<uint32_t>(-3);
    EXPECT_NE(scoreOffset, 0u);
    EXPECT_NE(auxOffset, 0u);
    EXPECT_NE(scoreOffset, auxOffset);
    for (int row = 0; row < 15; ++row) {
        EXPECT_EQ(static_cast<uint32_t>(Int32At(bytes, 4701 + 4 * row)),
                  static_cast<uint32_t>(sample->fHighScores[row]) + scoreOffset);
        EXPECT_EQ(static_cast<uint32_t>(Int32At(bytes, 4761 + 4 * row)),
                  static_cast<uint32_t>(sample->fHighScoreAux[row]) + auxOffset);
    }

    for (int player = 0; player < 2; ++player) {
        for (int slot = 0; slot < 7; ++slot) {
            // Each player has 7 keys × 4 bytes = 28 bytes. The pad block is 56 bytes per player:
            // 28 bytes of masks, then 28 of pads.
            EXPECT_EQ(Int32At(bytes, 5301 + 28 * player + 4 * slot), sample->fPlayerKeyCodes[player].fKeys[slot]);
            EXPECT_EQ(Int32At(bytes, 5357 + 56 * player + 4 * slot), sample->fPlayerJoyCodes[player].fMasks[slot]);
            EXPECT_EQ(Int32At(bytes, 5357 + 56 * player + 28 + 4 * slot),
                      sample->fPlayerJoyCodes[player].fPads[slot]);
        }
    }
}

TEST(PrefsRecord, ReadingTheStoredImageGivesBackTheRecord)
{
    const std::unique_ptr<U_Prefs> sample = MakeSample();
    std::vector<uint8_t> bytes = Stored(*sample);
    bytes.push_back(0x77);  // bytes past the record are ignored

    auto read = std::make_unique<U_Prefs>();
    // The buffer is one byte longer than the record, and reading still succeeds.
    ASSERT_TRUE(U_Prefs_ReadRecord(bytes.data(), bytes.size(), *read));
    EXPECT_STREQ(read->fHighScoreNames[0], "ABCDEFGHIJKLMNOPQRST");
    EXPECT_STREQ(read->fHighScoreLevelNames[1], "A level name of 31 characters!!");
    EXPECT_EQ(read->fHighScores[14], -5);
    // -3 coming back shows the auxiliary offset is removed on reading, just as the score offset is
    // for -5.
    EXPECT_EQ(read->fHighScoreAux[0], -3);
    EXPECT_EQ(read->fBooleans[2], 7);
    bytes.pop_back();
    // Once the extra byte is dropped, writing the record read back gives the same image, so
    // reading and writing invert each other for this sample.
    EXPECT_EQ(Stored(*read), bytes);
}

TEST(PrefsRecord, ShortInputIsRefusedAndNamesStayInsideTheirFields)
{
    auto prefs = MakeSample();
    std::vector<uint8_t> bytes(kRecordSize, 'q');
    // A length one short and a null buffer are both refused. The record passed in keeps its old
    // contents, as the name "Alpha" shows.
    EXPECT_FALSE(U_Prefs_ReadRecord(bytes.data(), kRecordSize - 1, *prefs));
    EXPECT_FALSE(U_Prefs_ReadRecord(nullptr, kRecordSize, *prefs));
    EXPECT_STREQ(prefs->fPlayerNames[0], "Alpha");

    // No zero anywhere: every name is cut at the end of its own field.
    ASSERT_TRUE(U_Prefs_ReadRecord(bytes.data(), bytes.size(), *prefs));
    for (int row = 0; row < 15; ++row) {
        // Lengths of 20 and 31 are each field's size less one, so the reader cuts every name at
        // its field's last byte when the stored field has no zero.
        EXPECT_EQ(std::strlen(prefs->fHighScoreNames[row]), 20u);
        EXPECT_EQ(std::strlen(prefs->fHighScoreLevelNames[row]), 31u);
    }
    EXPECT_EQ(std::string(prefs->fPlayerNames[0]), std::string(20, 'q'));
    EXPECT_EQ(std::string(prefs->fPlayerNames[1]), std::string(20, 'q'));
}

TEST(PrefsSettings, DefaultsButtonResetsOnlyItsShareAndTheFullResetTheRest)
{
    struct Setting {
        bool isBoolean;
        int index;
        int defaultValue;
        bool resetByDefaultsButton;
    };
    // Each row gives boolean or integer, the index, the value a reset gives it, and whether the
    // Defaults button (InitAppSpecificPrefs(false)) resets it. The full reset (true) resets every
    // row.
    const Setting settings[] = {
        {true, 0, 0, false},  {true, 1, 0, false},   {true, 2, 0, false},  {true, 3, 0, false},
        {true, 4, 1, true},   {true, 5, 0, true},    {true, 6, 0, true},   {true, 7, 0, true},
        {true, 8, 0, true},   {true, 9, 0, false},   {true, 10, 1, false}, {true, 11, 0, false},
        {true, 12, 1, true},  {false, 0, 50, true},  {false, 1, 100, true}, {false, 2, 50, true},
        {false, 3, 1, false}, {false, 4, 140, true},
    };
    const auto sample = MakeSample();
    // The same checks run for the button and then for the full reset, each starting from freshly
    // set values.
    for (const bool all : {false, true}) {
        for (int i = 0; i < 100; ++i) {
            sample->fBooleans[i] = 1;
            sample->fIntegers[i] = 77;
        }
        // Booleans 4, 10 and 12 default to 1, so they start at 0 to make the reset visible. Every
        // other row's default already differs from the 1 or 77 set above.
        sample->fBooleans[4] = sample->fBooleans[10] = sample->fBooleans[12] = 0;
        U_Prefs_Set(sample.get());
        U_Prefs_InitAppSpecificPrefs(all);
        for (const Setting& s : settings) {
            const int before = s.isBoolean ? sample->fBooleans[s.index] : sample->fIntegers[s.index];
            const int now = s.isBoolean ? U_Prefs_GetBoolean(s.index) : U_Prefs_GetInt(s.index);
            // For example, boolean 9 defaults to 0 but is not reset by the button. It keeps 1
            // after the button and reads 0 after the full reset.
            const int expected = all || s.resetByDefaultsButton ? s.defaultValue : before;
            EXPECT_EQ(now, expected) << (s.isBoolean ? "boolean " : "integer ") << s.index << (all ? " all" : "");
        }
        // Unused entries past the tables above are never touched.
        EXPECT_TRUE(U_Prefs_GetBoolean(13));
        EXPECT_EQ(U_Prefs_GetInt(5), 77);

        // After either reset, each player has these key codes, one mask bit per slot, and a pad
        // equal to the player's own index.
        const U_Prefs_PlayerControlCodes keys[2] = {{{97, 99, 100, 102, 29, 56, 42}},
                                                    {{72, 75, 77, 76, 101, 105, 103}}};
        const int32_t masks[7] = {0x0004, 0x0001, 0x0002, 0x0008, 0x1000, 0x2000, 0x4000};
        for (int player = 0; player < 2; ++player) {
            U_Prefs_PlayerControlCodes gotKeys{};
            U_Prefs_PlayerControlCodesJoypad gotJoy{};
            U_Prefs_GetPlayerKeyCodes(player, &gotKeys);
            U_Prefs_GetPlayerJoyCodes(player, &gotJoy);
            for (int slot = 0; slot < 7; ++slot) {
                EXPECT_EQ(gotKeys.fKeys[slot], keys[player].fKeys[slot]);
                EXPECT_EQ(gotJoy.fMasks[slot], masks[slot]);
                EXPECT_EQ(gotJoy.fPads[slot], player);
            }
        }

        // Neither reset touches the scores, names or reserved blocks.
        auto now = std::make_unique<U_Prefs>();
        U_Prefs_GetCopy(now.get());
        // Names, scores and reservedB must still match the sample that was made live before the
        // reset.
        EXPECT_EQ(0, std::memcmp(now->fHighScoreNames, sample->fHighScoreNames, sizeof(now->fHighScoreNames)));
        EXPECT_EQ(0, std::memcmp(now->fPlayerNames, sample->fPlayerNames, sizeof(now->fPlayerNames)));
        EXPECT_EQ(0, std::memcmp(now->fHighScores, sample->fHighScores, sizeof(now->fHighScores)));
        EXPECT_EQ(0, std::memcmp(now->fReservedB, sample->fReservedB, sizeof(now->fReservedB)));
    }
}

TEST(PrefsSettings, HighScoreResetKeepsAuxiliaryValuesAndSettings)
{
    const auto sample = MakeSample();
    U_Prefs_Set(sample.get());
    U_Prefs_SetHighScoresToDefaults();
    auto now = std::make_unique<U_Prefs>();
    U_Prefs_GetCopy(now.get());

    // Default scores fall from 15000 in steps of 1000: row r holds 16000 − 1000 × (r + 1), so row
    // 14 holds 1000.
    EXPECT_EQ(now->fHighScores[0], 15000);
    EXPECT_EQ(now->fHighScores[14], 1000);
    std::set<std::string> names;
    for (int row = 0; row < 15; ++row) {
        EXPECT_EQ(now->fHighScores[row], 16000 - 1000 * (row + 1));
        const std::string name = now->fHighScoreNames[row];
        EXPECT_FALSE(name.empty());
        EXPECT_LE(name.size(), 20u);
        for (const char c : name)
            EXPECT_TRUE(c >= 32 && c <= 126) << name;
        names.insert(name);
        EXPECT_STREQ(now->fHighScoreLevelNames[row], "Rud Aduzidar");
    }
    // Fifteen distinct names, so no default name repeats.
    EXPECT_EQ(names.size(), 15u);
    EXPECT_STREQ(now->fPlayerNames[0], "Player 1");
    EXPECT_STREQ(now->fPlayerNames[1], "Player 2");
    // The fields are cleared before they are written: nothing of the old names is left.
    EXPECT_EQ(std::string(now->fPlayerNames[1], 21), std::string("Player 2") + std::string(13, '\0'));
    // Auxiliary values, booleans, integers and key codes survive the score reset unchanged.
    EXPECT_EQ(0, std::memcmp(now->fHighScoreAux, sample->fHighScoreAux, sizeof(now->fHighScoreAux)));
    EXPECT_EQ(0, std::memcmp(now->fBooleans, sample->fBooleans, sizeof(now->fBooleans)));
    EXPECT_EQ(0, std::memcmp(now->fIntegers, sample->fIntegers, sizeof(now->fIntegers)));
    EXPECT_EQ(0, std::memcmp(now->fPlayerKeyCodes, sample->fPlayerKeyCodes, sizeof(now->fPlayerKeyCodes)));
}

TEST(PrefsSettings, AccessorsIgnoreIndicesOutsideTheirTables)
{
    const auto sample = MakeSample();
    U_Prefs_Set(sample.get());
    // Index 99 is the last entry in each table and behaves like any other.
    U_Prefs_SetBoolean(99, true);
    U_Prefs_SetInt(99, -12);
    EXPECT_TRUE(U_Prefs_GetBoolean(99));
    EXPECT_EQ(U_Prefs_GetInt(99), -12);
    // Any nonzero stored boolean reads as true.
    EXPECT_TRUE(U_Prefs_GetBoolean(2));  // a stored 7 reads as true

    // One index below, one past the end and one far out. Setters ignore them, and getters return
    // false and 0.
    for (const int index : {-1, 100, 1 << 30}) {
        U_Prefs_SetBoolean(index, true);
        U_Prefs_SetInt(index, 5);
        EXPECT_FALSE(U_Prefs_GetBoolean(index));
        EXPECT_EQ(U_Prefs_GetInt(index), 0);
    }
    // Filled with -1 so that a write for an out-of-range player would show.
    U_Prefs_PlayerControlCodes keys = {{-1, -1, -1, -1, -1, -1, -1}};
    U_Prefs_GetPlayerKeyCodes(2, &keys);
    U_Prefs_GetPlayerKeyCodes(-1, &keys);
    EXPECT_EQ(keys.fKeys[0], -1);

    auto now = std::make_unique<U_Prefs>();
    U_Prefs_GetCopy(now.get());
    sample->fBooleans[99] = 1;
    sample->fIntegers[99] = -12;
    // The live record differs from the sample only at index 99, so none of the ignored calls wrote
    // anywhere else.
    EXPECT_EQ(Stored(*now), Stored(*sample));
}

// Loading and saving through the tag index, in a fresh application folder.
class PrefsFileTest : public TestEngineFixture {
protected:
    void SetUp() override
    {
        // The engine runs with a 17 ms clock step, and the stli and pref folders are created
        // before U_Pak_Init runs.
        StartEngine({.clockStepMs = 17});
        std::filesystem::create_directories(fFolder.DataPath("Local/stli"));
        std::filesystem::create_directories(fFolder.DataPath("Local/pref"));
        TestWriteFile(fFolder.DataPath("Local/stli/Check[pali].txt"), "x");
        U_Pak_Init();
    }

    void TearDown() override
    {
        // Shuts down in the reverse order of SetUp.
        U_Pak_ShutDown();
        StopEngine();
    }

    std::string PrefsFile() const { return TestReadFile(fFolder.DataPath(kPrefsFile)); }

    std::unique_ptr<U_Prefs> Live() const
    {
        auto prefs = std::make_unique<U_Prefs>();
        U_Prefs_GetCopy(prefs.get());
        return prefs;
    }
};

TEST_F(PrefsFileTest, FirstStartMakesTheDefaultRecordAndSavesIt)
{
    U_Prefs_Init();
    const std::string log = Log();
    // With no stored file, Init logs the failed load, then builds defaults and saves them. The
    // save line is searched for after the failure line, so their order is checked too.
    const size_t missing = log.find("    Could Not Load Preferences Data\n");
    ASSERT_NE(missing, std::string::npos) << log;
    EXPECT_NE(log.find("    Default Preferences Saved\n", missing), std::string::npos) << log;
    EXPECT_EQ(PrefsFile().size(), kRecordSize);
    // Boolean 4 and integer 4 match the defaults table in the settings test (1 and 140).
    EXPECT_FALSE(U_Prefs_GetBoolean(2));  // the first-start dialog is still to come
    EXPECT_TRUE(U_Prefs_GetBoolean(4));
    EXPECT_EQ(U_Prefs_GetInt(4), 140);
    EXPECT_EQ(Live()->fHighScores[0], 15000);
    U_Prefs_ShutDown();
}

TEST_F(PrefsFileTest, SavedRecordLoadsBackWhole)
{
    U_Prefs_Init();
    const auto sample = MakeSample();
    U_Prefs_Set(sample.get());
    // Shutting down saves the live record, and the file must be the sample's image byte for byte.
    U_Prefs_ShutDown();  // saves
    const std::string file = PrefsFile();
    ASSERT_EQ(file.size(), kRecordSize);
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.end()), Stored(*sample));

    auto blank = std::make_unique<U_Prefs>();
    std::memset(blank.get(), 0, sizeof(U_Prefs));
    // The live record is zeroed so that only loading the file can bring the sample back.
    U_Prefs_Set(blank.get());
    U_Prefs_Init();
    EXPECT_NE(Log().find("    Preferences Loaded OK\n"), std::string::npos);
    EXPECT_EQ(Stored(*Live()), Stored(*sample));
    U_Prefs_ShutDown();
}

TEST_F(PrefsFileTest, StoredRecordThatCannotBeUsedIsKeptAsideAndReplacedByDefaults)
{
    // Random bytes that cannot pass for the record's version.
    std::string noise(kRecordSize, 0);
    // A fixed linear congruential generator gives the same noise on every run. The first byte is
    // then forced to 0x55, which can never match 0x16, the low byte of 10006.
    uint32_t state = 12345;
    for (char& byte : noise) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 16);
    }
    noise[0] = 0x55;
    struct Case {
        const char* what;
        int32_t version;
        size_t size;
        const char* logLine;
        const std::string* bytes = nullptr;  // instead of a stored record
    };
    // 0x16270000 is 10006 with its bytes reversed. The short record has the right version but is
    // one byte short, so it fails at loading rather than at the version check.
    const Case cases[] = {
        {"older version", 10005, kRecordSize, "    Preferences Data Version Invalid\n"},
        {"newer version", 10007, kRecordSize, "    Preferences Data Version Invalid\n"},
        {"byte-reversed version", 0x16270000, kRecordSize, "    Preferences Data Version Invalid\n"},
        {"short record", 10006, kRecordSize - 1, "    Could Not Load Preferences Data\n"},
        {"random bytes", 0, kRecordSize, "    Preferences Data Version Invalid\n", &noise},
    };
    const std::filesystem::path folder = fFolder.DataPath("Local/pref");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing the folder for each case means exactly one kept copy can be counted.
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            std::filesystem::remove(entry.path());
        const auto sample = MakeSample();
        sample->fVersion = c.version;
        const std::vector<uint8_t> bytes = Stored(*sample);
        const std::string original =
            c.bytes != nullptr ? *c.bytes : std::string(bytes.begin(), bytes.begin() + c.size);
        TestWriteFile(fFolder.DataPath(kPrefsFile), original);
        // Rebuilding the tag index after writing the file lets Init find it.
        U_Pak_BuildTagIndex(false, false);

        U_Prefs_Init();
        const std::string log = Log();
        // The log grows across cases, so the last match is this case's refusal, and later searches
        // start from it.
        const size_t refused = log.rfind(c.logLine);
        ASSERT_NE(refused, std::string::npos);
        const size_t kept = log.find("    Unusable Preferences Data Kept As:  \"", refused);
        const size_t saved = log.find("    Default Preferences Saved\n", refused);
        ASSERT_NE(kept, std::string::npos);
        // The unusable record is kept aside before the defaults are saved under the original name.
        EXPECT_LT(kept, saved);
        std::vector<std::filesystem::path> copies;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.path().filename() != "Preferences[pref].pref")
                copies.push_back(entry.path());
        ASSERT_EQ(copies.size(), 1u);
        const std::string name = copies[0].filename().string();
        EXPECT_EQ(name.rfind("Preferences[pref].pref.", 0), 0u) << name;
        // The copy's name is the record's file name, a dot, something in between, and ".bad", and
        // that name must appear in the log.
        EXPECT_EQ(name.substr(name.size() - 4), ".bad") << name;
        EXPECT_NE(log.find(name, kept), std::string::npos) << name;
        EXPECT_EQ(TestReadFile(copies[0].string()), original);
        // The kept copy is no tag and draws no alert when the index is built again.
        EXPECT_EQ(log.find("Could not find a valid suffix", refused), std::string::npos);

        const auto live = Live();
        // The live record holds defaults rather than the sample, even for random bytes. Integer 0
        // is 50, not -50000, and reservedA[0] is 0, not the sample's 1.
        EXPECT_EQ(live->fVersion, 10006);
        EXPECT_EQ(live->fHighScores[0], 15000);
        EXPECT_EQ(live->fIntegers[0], 50);
        EXPECT_EQ(live->fReservedA[0], 0);
        const std::string file = PrefsFile();
        // The replacement file must be the image of these defaults.
        EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.end()), Stored(*live));
        U_Prefs_ShutDown();
    }
}

TEST_F(PrefsFileTest, SaveThatCannotBeWrittenLeavesThePreviousFile)
{
    U_Prefs_Init();
    const std::string before = PrefsFile();
    ASSERT_EQ(before.size(), kRecordSize);

    const auto sample = MakeSample();
    U_Prefs_Set(sample.get());
    // Files may not grow past 4 KB for this save: the record cannot be written whole.
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The save is the only call made under the limit, and the limit and handler are restored right
    // after it.
    const bool saved = U_Prefs_Save();
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    // A failed save leaves the previous file whole, with nothing partly written.
    EXPECT_EQ(PrefsFile(), before);
    // Once the limit is lifted, the same record saves in full.
    EXPECT_TRUE(U_Prefs_Save());
    const std::string after = PrefsFile();
    EXPECT_EQ(std::vector<uint8_t>(after.begin(), after.end()), Stored(*sample));
    U_Prefs_ShutDown();
}
