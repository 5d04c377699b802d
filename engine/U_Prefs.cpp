// The preferences record: its stored form, defaults, the high-score defaults, the settings
// getters and setters, and loading and saving it as the local tag 'pref'.
#include "U_Prefs.h"

#include "F_Bytes.h"
#include "G_Res_Perm.h"
#include "U_App.h"
#include "U_Error.h"
#include "U_File.h"
#include "U_Manager.h"
#include "U_Mem.h"
#include "U_Pak.h"
#include "U_Utils.h"

#include <cstdio>
#include <cstring>

namespace {
// The one live record that every getter, setter, load and save below works on.
U_Prefs sPriv_Prefs;
// Set by U_Prefs_Init, so U_Prefs_ShutDown saves only after an Init, and only once.
bool sPriv_PrefsInitialised = false;

// The resource name of the saved loose file.
constexpr const char* kPriv_ResourceName = "Preferences";
constexpr const char* kPriv_DefaultLevelName = "Rud Aduzidar";
// Default row r scores 16000 - 1000 x (r + 1), so row 0 has 15000 and each later row 1000 less.
constexpr int32_t kPriv_TopDefaultScore = 16000;
constexpr int32_t kPriv_DefaultScoreStep = 1000;

// The default high-score names, row 1 first, stored scrambled (21 bytes each). They read:
// "Ilse Varga", "Tobin Marsh", "Kestrel Nine", "Oda Lindqvist", "Ravi Okonkwo", "Mira Castell",
// "Juno Blackwood", "Fenn Harrow", "Sable Ito", "Lorcan Pike", "Nadia Verhoeven", "Cass Mbeki",
// "Otto Brandl", "Wren Sallow", "Yuki Amsel".
constexpr uint8_t kPriv_DefaultNames[kU_Prefs_NumHighScores][kU_Prefs_NameSize] = {
    {0x37, 0x93, 0x6b, 0x03, 0xa1, 0xcf, 0x23, 0xeb, 0x43, 0x23, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5,
     0xa5, 0xa5, 0xa5},
    {0x8f, 0x53, 0xe3, 0x33, 0xd3, 0xa1, 0x17, 0x23, 0xeb, 0x6b, 0xb3, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5,
     0xa5, 0xa5, 0xa5},
    {0x77, 0x03, 0x6b, 0x8b, 0xeb, 0x03, 0x93, 0xa1, 0xd7, 0x33, 0xd3, 0x03, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5,
     0xa5, 0xa5, 0xa5},
    {0x57, 0x83, 0x23, 0xa1, 0x97, 0x33, 0xd3, 0x83, 0x2b, 0xcb, 0x33, 0x6b, 0x8b, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5,
     0xa5, 0xa5, 0xa5},
    {0xef, 0x23, 0xcb, 0x33, 0xa1, 0x57, 0x73, 0x53, 0xd3, 0x73, 0x4b, 0x53, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5,
     0xa5, 0xa5, 0xa5},
    {0x17, 0x33, 0xeb, 0x23, 0xa1, 0x67, 0x23, 0x6b, 0x8b, 0x03, 0x93, 0x93, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5,
     0xa5, 0xa5, 0xa5},
    {0xf7, 0x0b, 0xd3, 0x53, 0xa1, 0xe7, 0x93, 0x23, 0x63, 0x73, 0x4b, 0x53, 0x53, 0x83, 0xa5, 0xa5, 0xa5, 0xa5,
     0xa5, 0xa5, 0xa5},
    {0xc7, 0x03, 0xd3, 0xd3, 0xa1, 0xb7, 0x23, 0xeb, 0xeb, 0x53, 0x4b, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5,
     0xa5, 0xa5, 0xa5},
    {0x6f, 0x23, 0xe3, 0x93, 0x03, 0xa1, 0x37, 0x8b, 0x53, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5,
     0xa5, 0xa5, 0xa5},
    {0x97, 0x53, 0xeb, 0x63, 0x23, 0xd3, 0xa1, 0xaf, 0x33, 0x73, 0x03, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5,
     0xa5, 0xa5, 0xa5},
    {0xd7, 0x23, 0x83, 0x33, 0x23, 0xa1, 0xcf, 0x03, 0xeb, 0xb3, 0x53, 0x03, 0xcb, 0x03, 0xd3, 0xa5, 0xa5, 0xa5,
     0xa5, 0xa5, 0xa5},
    {0x67, 0x23, 0x6b, 0x6b, 0xa1, 0x17, 0xe3, 0x03, 0x73, 0x33, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5,
     0xa5, 0xa5, 0xa5},
    {0x57, 0x8b, 0x8b, 0x53, 0xa1, 0xe7, 0xeb, 0x23, 0xd3, 0x83, 0x93, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5,
     0xa5, 0xa5, 0xa5},
    {0x4f, 0xeb, 0x03, 0xd3, 0xa1, 0x6f, 0x23, 0x93, 0x93, 0x53, 0x4b, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5,
     0xa5, 0xa5, 0xa5},
    {0x3f, 0x0b, 0x73, 0x33, 0xa1, 0x27, 0x13, 0x6b, 0x03, 0x93, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5,
     0xa5, 0xa5, 0xa5},
};

// Default control codes, by slot (up, left, right, down, fire air, fire ground, switch).
constexpr int32_t kPriv_DefaultKeys[kU_Prefs_NumPlayers][kU_Prefs_NumControls] = {
    {97, 99, 100, 102, 29, 56, 42},   // arrows, LCtrl, LAlt, LShift
    {72, 75, 77, 76, 101, 105, 103},  // keypad 8 4 6 5, End, Del, PageDown
};
// One mask per control slot, shared by both players; the players are told apart by the pad number
// set in Priv_SetDefaultControls.
constexpr int32_t kPriv_DefaultJoyMasks[kU_Prefs_NumControls] = {0x0004, 0x0001, 0x0002, 0x0008,
                                                                 0x1000, 0x2000, 0x4000};

// Little-endian field access over the stored bytes.
void Priv_PutInt32(uint8_t* outBytes, int32_t inValue) { F_Bytes_PutLE32(outBytes, static_cast<uint32_t>(inValue)); }
// Both helpers read and write little-endian, whatever the host's byte order.
int32_t Priv_GetInt32(const uint8_t* inBytes) { return static_cast<int32_t>(F_Bytes_GetLE32(inBytes)); }

// A value v is stored as v + inOffset with unsigned wrap-around, and Priv_GetInt32s subtracts the
// same offset, so a value read back equals the value written for any offset.
void Priv_PutInt32s(uint8_t* outBytes, const int32_t* inValues, int inCount, uint32_t inOffset)
{
    for (int i = 0; i < inCount; ++i)
        Priv_PutInt32(outBytes + 4 * i, static_cast<int32_t>(static_cast<uint32_t>(inValues[i]) + inOffset));
}

void Priv_GetInt32s(const uint8_t* inBytes, int32_t* outValues, int inCount, uint32_t inOffset)
{
    for (int i = 0; i < inCount; ++i)
        outValues[i] = static_cast<int32_t>(static_cast<uint32_t>(Priv_GetInt32(inBytes + 4 * i)) - inOffset);
}

// Names: the text up to its terminating zero (never past its field) is scrambled or
// unscrambled; the zero and any bytes after it are kept as they are.
void Priv_PutName(uint8_t* outBytes, const char* inName, size_t inFieldSize, bool inScrambled)
{
    // The whole field is copied, so inName must point to at least inFieldSize bytes; the arrays of
    // the record do.
    std::memcpy(outBytes, inName, inFieldSize);
    if (inScrambled)
        U_Utils_String_Encrypt(outBytes, strnlen(inName, inFieldSize));
}

void Priv_GetName(const uint8_t* inBytes, char* outName, size_t inFieldSize, bool inScrambled)
{
    std::memcpy(outName, inBytes, inFieldSize);
    if (inScrambled)
        U_Utils_String_Encrypt(outName, strnlen(outName, inFieldSize));
    // Forces a terminator even when the stored field is full.
    outName[inFieldSize - 1] = 0;
}

// Each player gets its own key row from the table, the shared joystick masks, and its own index as
// the pad for every slot.
void Priv_SetDefaultControls(U_Prefs& inOutPrefs)
{
    for (int player = 0; player < kU_Prefs_NumPlayers; ++player) {
        for (int slot = 0; slot < kU_Prefs_NumControls; ++slot) {
            inOutPrefs.fPlayerKeyCodes[player].fKeys[slot] = kPriv_DefaultKeys[player][slot];
            inOutPrefs.fPlayerJoyCodes[player].fMasks[slot] = kPriv_DefaultJoyMasks[slot];
            inOutPrefs.fPlayerJoyCodes[player].fPads[slot] = player;
        }
    }
}

// These range guards make out-of-range getters return false or 0 and make setters ignore the call.
bool Priv_IsBooleanIndex(int inIndex) { return inIndex >= 0 && inIndex < kU_Prefs_NumBooleans; }
bool Priv_IsIntegerIndex(int inIndex) { return inIndex >= 0 && inIndex < kU_Prefs_NumIntegers; }
bool Priv_IsPlayer(int inPlayer) { return inPlayer >= 0 && inPlayer < kU_Prefs_NumPlayers; }
}  // namespace

// Writes fields in a fixed order at fixed offsets. High-score names and level names are scrambled,
// player names are plain, and high scores and their second values are stored with their offsets
// added.
void U_Prefs_WriteRecord(const U_Prefs& inPrefs, uint8_t* outBytes)
{
    Priv_PutInt32(outBytes + kU_Prefs_Offset_Version, inPrefs.fVersion);
    std::memcpy(outBytes + kU_Prefs_Offset_Booleans, inPrefs.fBooleans, kU_Prefs_NumBooleans);
    Priv_PutInt32s(outBytes + kU_Prefs_Offset_Integers, inPrefs.fIntegers, kU_Prefs_NumIntegers, 0);
    std::memcpy(outBytes + kU_Prefs_Offset_ReservedA, inPrefs.fReservedA, kU_Prefs_ReservedASize);
    for (int row = 0; row < kU_Prefs_NumHighScores; ++row) {
        Priv_PutName(outBytes + kU_Prefs_Offset_HighScoreNames + row * kU_Prefs_NameSize,
                     inPrefs.fHighScoreNames[row], kU_Prefs_NameSize, true);
        Priv_PutName(outBytes + kU_Prefs_Offset_HighScoreLevelNames + row * kU_Prefs_LevelNameSize,
                     inPrefs.fHighScoreLevelNames[row], kU_Prefs_LevelNameSize, true);
    }
    // Player names are stored unscrambled, unlike the high-score names above.
    for (int player = 0; player < kU_Prefs_NumPlayers; ++player)
        Priv_PutName(outBytes + kU_Prefs_Offset_PlayerNames + player * kU_Prefs_NameSize,
                     inPrefs.fPlayerNames[player], kU_Prefs_NameSize, false);
    Priv_PutInt32s(outBytes + kU_Prefs_Offset_HighScores, inPrefs.fHighScores, kU_Prefs_NumHighScores,
                   kU_Prefs_HighScoreOffset);
    Priv_PutInt32s(outBytes + kU_Prefs_Offset_HighScoreAux, inPrefs.fHighScoreAux, kU_Prefs_NumHighScores,
                   kU_Prefs_HighScoreAuxOffset);
    // Per player: 4 bytes for each key code. The joystick block takes 8 bytes for each control,
    // all the masks first and then all the pads.
    for (int player = 0; player < kU_Prefs_NumPlayers; ++player) {
        const U_Prefs_PlayerControlCodes& keys = inPrefs.fPlayerKeyCodes[player];
        const U_Prefs_PlayerControlCodesJoypad& joy = inPrefs.fPlayerJoyCodes[player];
        Priv_PutInt32s(outBytes + kU_Prefs_Offset_PlayerKeyCodes + player * 4 * kU_Prefs_NumControls, keys.fKeys,
                       kU_Prefs_NumControls, 0);
        uint8_t* joyBytes = outBytes + kU_Prefs_Offset_PlayerJoyCodes + player * 8 * kU_Prefs_NumControls;
        Priv_PutInt32s(joyBytes, joy.fMasks, kU_Prefs_NumControls, 0);
        Priv_PutInt32s(joyBytes + 4 * kU_Prefs_NumControls, joy.fPads, kU_Prefs_NumControls, 0);
    }
    // The two reserved blocks are copied byte for byte in both directions, so any contents they
    // hold survive a load and a save.
    std::memcpy(outBytes + kU_Prefs_Offset_ReservedB, inPrefs.fReservedB, kU_Prefs_ReservedBSize);
}

// Mirrors U_Prefs_WriteRecord exactly; any change to one must be made to the other.
bool U_Prefs_ReadRecord(const uint8_t* inBytes, size_t inSize, U_Prefs& outPrefs)
{
    // Rejects NULL or short input before touching outPrefs, so on false the record is unchanged.
    // The version is not checked here; U_Prefs_Priv_Load does that.
    if (inBytes == nullptr || inSize < kU_Prefs_RecordSize)
        return false;
    outPrefs.fVersion = Priv_GetInt32(inBytes + kU_Prefs_Offset_Version);
    std::memcpy(outPrefs.fBooleans, inBytes + kU_Prefs_Offset_Booleans, kU_Prefs_NumBooleans);
    Priv_GetInt32s(inBytes + kU_Prefs_Offset_Integers, outPrefs.fIntegers, kU_Prefs_NumIntegers, 0);
    std::memcpy(outPrefs.fReservedA, inBytes + kU_Prefs_Offset_ReservedA, kU_Prefs_ReservedASize);
    for (int row = 0; row < kU_Prefs_NumHighScores; ++row) {
        Priv_GetName(inBytes + kU_Prefs_Offset_HighScoreNames + row * kU_Prefs_NameSize,
                     outPrefs.fHighScoreNames[row], kU_Prefs_NameSize, true);
        Priv_GetName(inBytes + kU_Prefs_Offset_HighScoreLevelNames + row * kU_Prefs_LevelNameSize,
                     outPrefs.fHighScoreLevelNames[row], kU_Prefs_LevelNameSize, true);
    }
    for (int player = 0; player < kU_Prefs_NumPlayers; ++player)
        Priv_GetName(inBytes + kU_Prefs_Offset_PlayerNames + player * kU_Prefs_NameSize,
                     outPrefs.fPlayerNames[player], kU_Prefs_NameSize, false);
    Priv_GetInt32s(inBytes + kU_Prefs_Offset_HighScores, outPrefs.fHighScores, kU_Prefs_NumHighScores,
                   kU_Prefs_HighScoreOffset);
    Priv_GetInt32s(inBytes + kU_Prefs_Offset_HighScoreAux, outPrefs.fHighScoreAux, kU_Prefs_NumHighScores,
                   kU_Prefs_HighScoreAuxOffset);
    for (int player = 0; player < kU_Prefs_NumPlayers; ++player) {
        U_Prefs_PlayerControlCodes& keys = outPrefs.fPlayerKeyCodes[player];
        U_Prefs_PlayerControlCodesJoypad& joy = outPrefs.fPlayerJoyCodes[player];
        Priv_GetInt32s(inBytes + kU_Prefs_Offset_PlayerKeyCodes + player * 4 * kU_Prefs_NumControls, keys.fKeys,
                       kU_Prefs_NumControls, 0);
        const uint8_t* joyBytes = inBytes + kU_Prefs_Offset_PlayerJoyCodes + player * 8 * kU_Prefs_NumControls;
        Priv_GetInt32s(joyBytes, joy.fMasks, kU_Prefs_NumControls, 0);
        Priv_GetInt32s(joyBytes + 4 * kU_Prefs_NumControls, joy.fPads, kU_Prefs_NumControls, 0);
    }
    std::memcpy(outPrefs.fReservedB, inBytes + kU_Prefs_Offset_ReservedB, kU_Prefs_ReservedBSize);
    return true;
}

namespace {
// Keeps a stored record that cannot be used beside the preferences file, byte for byte,
// before the defaults replace it.
void Priv_KeepUnusable(const void* inData)
{
    char path[kU_File_MaxPath];
    // Uses the block's own size, so every stored byte is kept, including any past the record.
    if (U_Pak_KeepCopy(kU_Pak_TagType_Prefs, kG_Res_TagID_Prefs, inData, U_Mem_Ptr_GetSize(inData), path))
        U_App_Log("    Unusable Preferences Data Kept As:  \"%s\"", path);
    else
        U_App_Log("    Unusable Preferences Data Could Not Be Kept");
}

// Reads the stored record into the live one; false (and logged) when it is missing, shorter
// than the record or of another version. A record that is there but cannot be used is kept
// aside first.
bool U_Prefs_Priv_Load()
{
    void* data = U_Pak_GetPtrToTagData(kU_Pak_TagType_Prefs, kG_Res_TagID_Prefs);
    if (data == nullptr) {
        U_App_Log("    Could Not Load Preferences Data");
        return false;
    }
    const int32_t size = U_Mem_Ptr_GetSize(data);
    // A non-positive size becomes 0, which U_Prefs_ReadRecord rejects. A successful read writes
    // straight into the live record, even when its version then proves wrong; U_Prefs_Init then
    // clears it.
    const bool read =
        U_Prefs_ReadRecord(static_cast<const uint8_t*>(data), size > 0 ? static_cast<size_t>(size) : 0, sPriv_Prefs);
    const bool usable = read && sPriv_Prefs.fVersion == kU_Prefs_Version;
    if (!read)
        U_App_Log("    Could Not Load Preferences Data");
    else if (!usable)
        U_App_Log("    Preferences Data Version Invalid");
    // Kept aside before the block is freed; both an unreadable record and a record of another
    // version are kept.
    if (!usable)
        Priv_KeepUnusable(data);
    U_Mem_Ptr_Dispose(data);
    return usable;
}

// Sets sound volume 50, music volume 100, gamma 140, full screen and gamepad on, and default
// controls. Entries 7 and 2 are set by raw index.
void U_Prefs_Priv_SetAppSpecificDefaults()
{
    sPriv_Prefs.fBooleans[7] = 0;
    sPriv_Prefs.fIntegers[kU_Prefs_Int_SoundVolume] = 50;
    sPriv_Prefs.fIntegers[kU_Prefs_Int_MusicVolume] = 100;
    sPriv_Prefs.fIntegers[2] = 50;
    sPriv_Prefs.fIntegers[kU_Prefs_Int_Gamma] = 140;
    sPriv_Prefs.fBooleans[kU_Prefs_Bool_Interlaced] = 0;
    sPriv_Prefs.fBooleans[kU_Prefs_Bool_AutoDetail] = 0;
    sPriv_Prefs.fBooleans[kU_Prefs_Bool_FullScreen] = 1;
    sPriv_Prefs.fBooleans[kU_Prefs_Bool_EscapeDelay] = 0;
    sPriv_Prefs.fBooleans[kU_Prefs_Bool_GamepadEnabled] = 1;
    Priv_SetDefaultControls(sPriv_Prefs);
}
}  // namespace

void U_Prefs_Init()
{
    // The flag is set before loading, so shutdown saves even when the defaults had to be built.
    U_Manager_Register("Preferences", true);
    sPriv_PrefsInitialised = true;
    if (U_Prefs_Priv_Load()) {
        U_App_Log("    Preferences Loaded OK");
        return;
    }
    // On a failed load, the whole record is cleared, so fields that no default covers (reserved
    // blocks, the second high-score values) are zero in the saved file.
    U_Utils_memclr(&sPriv_Prefs, sizeof(sPriv_Prefs));
    sPriv_Prefs.fVersion = kU_Prefs_Version;
    U_Prefs_SetHighScoresToDefaults();
    U_Prefs_InitAppSpecificPrefs(true);
    // The save also rebuilds the tag index; the header says names from U_Pak_Tag_GetFileName stay
    // valid only until that rebuild.
    if (U_Prefs_Save())
        U_App_Log("    Default Preferences Saved");
}

void U_Prefs_ShutDown()
{
    // Deregisters even when Init never ran. The save happens only while the flag is set, then the
    // flag is cleared so a second ShutDown does not save again.
    U_Manager_Deregister("Preferences", true);
    if (sPriv_PrefsInitialised) {
        U_Prefs_Save();
        sPriv_PrefsInitialised = false;
    }
}

bool U_Prefs_Save()
{
    // Sized for the stored record rather than for the in-memory struct; a failed allocation is a
    // memory failure.
    void* block = U_Mem_Ptr_New(static_cast<int32_t>(kU_Prefs_RecordSize), false);
    if (block == nullptr)
        U_Assert_MemFailure("tempPtr", "U_Prefs", 133);
    U_Prefs_WriteRecord(sPriv_Prefs, static_cast<uint8_t*>(block));
    // Saved untranslated under the fixed resource name, with an index rebuild. A failed write
    // keeps the old file and returns false.
    const bool saved =
        U_Pak_SaveDataToFile(kU_Pak_TagType_Prefs, kG_Res_TagID_Prefs, block, kPriv_ResourceName, true, true);
    U_Mem_Ptr_Dispose(block);
    return saved;
}

void U_Prefs_Set(const U_Prefs* inPrefs)
{
    // NULL is ignored, and copying the live record onto itself is skipped.
    if (inPrefs != nullptr && inPrefs != &sPriv_Prefs)
        sPriv_Prefs = *inPrefs;
}

// Changes made through this reference are what the next U_Prefs_Save writes.
U_Prefs& U_Prefs_GetLive() { return sPriv_Prefs; }

void U_Prefs_GetCopy(U_Prefs* outPrefs)
{
    if (outPrefs != nullptr && outPrefs != &sPriv_Prefs)
        *outPrefs = sPriv_Prefs;
}

bool U_Prefs_GetBoolean(int inIndex) { return Priv_IsBooleanIndex(inIndex) && sPriv_Prefs.fBooleans[inIndex] != 0; }

void U_Prefs_SetBoolean(int inIndex, bool inValue)
{
    if (Priv_IsBooleanIndex(inIndex))
        sPriv_Prefs.fBooleans[inIndex] = inValue ? 1 : 0;
}

int U_Prefs_GetInt(int inIndex) { return Priv_IsIntegerIndex(inIndex) ? sPriv_Prefs.fIntegers[inIndex] : 0; }

void U_Prefs_SetInt(int inIndex, int inValue)
{
    if (Priv_IsIntegerIndex(inIndex))
        sPriv_Prefs.fIntegers[inIndex] = inValue;
}

void U_Prefs_GetPlayerKeyCodes(int inPlayer, U_Prefs_PlayerControlCodes* outCodes)
{
    if (outCodes != nullptr && Priv_IsPlayer(inPlayer))
        *outCodes = sPriv_Prefs.fPlayerKeyCodes[inPlayer];
}

void U_Prefs_GetPlayerJoyCodes(int inPlayer, U_Prefs_PlayerControlCodesJoypad* outCodes)
{
    if (outCodes != nullptr && Priv_IsPlayer(inPlayer))
        *outCodes = sPriv_Prefs.fPlayerJoyCodes[inPlayer];
}

void U_Prefs_SetHighScoresToDefaults()
{
    // Player names become "Player 1", "Player 2" and so on, zero-padded across the field.
    for (int player = 0; player < kU_Prefs_NumPlayers; ++player) {
        U_Utils_memclr(sPriv_Prefs.fPlayerNames[player], kU_Prefs_NameSize);
        std::snprintf(sPriv_Prefs.fPlayerNames[player], kU_Prefs_NameSize, "Player %i", player + 1);
    }
    for (int row = 0; row < kU_Prefs_NumHighScores; ++row) {
        char name[kU_Prefs_NameSize];
        std::memcpy(name, kPriv_DefaultNames[row], kU_Prefs_NameSize);
        // The whole 21-byte field is unscrambled, padding included, and the last byte is then
        // forced to zero. These names are held plain in memory and scrambled again only by
        // U_Prefs_WriteRecord.
        U_Utils_String_Encrypt(name, kU_Prefs_NameSize);
        name[kU_Prefs_NameSize - 1] = 0;
        U_Utils_memclr(sPriv_Prefs.fHighScoreNames[row], kU_Prefs_NameSize);
        std::memcpy(sPriv_Prefs.fHighScoreNames[row], name, kU_Prefs_NameSize);
        // Row 0 gets 15000, row 1 gets 14000, and so on down by 1000 a row.
        sPriv_Prefs.fHighScores[row] = kPriv_TopDefaultScore - kPriv_DefaultScoreStep * (row + 1);
        U_Utils_memclr(sPriv_Prefs.fHighScoreLevelNames[row], kU_Prefs_LevelNameSize);
        // Every default row gets the same level name.
        std::snprintf(sPriv_Prefs.fHighScoreLevelNames[row], kU_Prefs_LevelNameSize, "%s", kPriv_DefaultLevelName);
    }
}

void U_Prefs_InitAppSpecificPrefs(bool inAll)
{
    // Only inAll resets booleans 0-3, the escape delay, the frame counter, cheats, the frame-rate
    // limit (on) and the highest level (1).
    if (inAll) {
        for (int index = 0; index <= 3; ++index)
            sPriv_Prefs.fBooleans[index] = 0;
        sPriv_Prefs.fBooleans[kU_Prefs_Bool_EscapeDelay] = 0;
        sPriv_Prefs.fBooleans[kU_Prefs_Bool_FrameCounter] = 0;
        sPriv_Prefs.fBooleans[kU_Prefs_Bool_FrameRateLimit] = 1;
        sPriv_Prefs.fBooleans[kU_Prefs_Bool_CheatsAllowed] = 0;
        sPriv_Prefs.fIntegers[kU_Prefs_Int_HighestLevel] = 1;
    }
    // Runs in both cases, so even inAll false resets volumes, gamma, display flags and all control
    // codes.
    U_Prefs_Priv_SetAppSpecificDefaults();
}
