// Films: recording, playback, loading (byte-reversed films too) and saving.
#include "G_Film.h"

#include "F_Bytes.h"
#include "U_App.h"
#include "U_Error.h"
#include "U_Mem.h"
#include "U_Pak.h"

#include <cstring>
#include <vector>

namespace {
// True only for the two recording slots; SetInputs and GetInputs return untouched for any other
// number, kG_Game_PlayerNum_None included.
bool Priv_IsPlayer(G_Game_PlayerNum inPlayer)
{
    return inPlayer == kG_Game_PlayerNum_0 || inPlayer == kG_Game_PlayerNum_1;
}

// The integers of a film written in the other byte order; identifiers and input bytes are
// byte strings and stay.
constexpr int32_t kPriv_IntegerFields[] = {
    kG_Film_Offset_Version,
    kG_Film_Offset_Seed,
    kG_Film_Offset_GameType,
    kG_Film_Offset_PlayerBlocks + kG_Film_PlayerOffset_FramesRecorded,
    kG_Film_Offset_PlayerBlocks + kG_Film_PlayerOffset_Score,
    kG_Film_Offset_PlayerBlocks + kG_Film_PlayerBlockSize + kG_Film_PlayerOffset_FramesRecorded,
    kG_Film_Offset_PlayerBlocks + kG_Film_PlayerBlockSize + kG_Film_PlayerOffset_Score,
};

// Gives the log a name to print when the caller passes none.
const char* Priv_Name(const char* inFileName) { return inFileName != nullptr ? inFileName : "Unknown"; }
}  // namespace

// Packs one frame into the input byte, leaving bit 0x80 clear; left held with fireAir gives 0x01 |
// 0x20 = 0x21.
uint8_t G_Film_EncodeInputs(const G_Input_PlayerInputs& inInputs)
{
    return static_cast<uint8_t>((inInputs.left ? kG_Film_InputBit_Left : 0) |
                                (inInputs.right ? kG_Film_InputBit_Right : 0) |
                                (inInputs.up ? kG_Film_InputBit_Up : 0) | (inInputs.down ? kG_Film_InputBit_Down : 0) |
                                (inInputs.fireGround ? kG_Film_InputBit_FireGround : 0) |
                                (inInputs.fireAir ? kG_Film_InputBit_FireAir : 0) |
                                (inInputs.switchWeapon ? kG_Film_InputBit_SwitchWeapon : 0));
}

// Reverses G_Film_EncodeInputs bit for bit; a set top bit 0x80 is ignored.
G_Input_PlayerInputs G_Film_DecodeInputs(uint8_t inByte)
{
    G_Input_PlayerInputs inputs;
    inputs.up = (inByte & kG_Film_InputBit_Up) != 0;
    inputs.right = (inByte & kG_Film_InputBit_Right) != 0;
    inputs.down = (inByte & kG_Film_InputBit_Down) != 0;
    inputs.left = (inByte & kG_Film_InputBit_Left) != 0;
    inputs.fireGround = (inByte & kG_Film_InputBit_FireGround) != 0;
    inputs.fireAir = (inByte & kG_Film_InputBit_FireAir) != 0;
    inputs.switchWeapon = (inByte & kG_Film_InputBit_SwitchWeapon) != 0;
    return inputs;
}

// Zeroes the whole block, so a new film reads zero frames for both players and zero seed, level
// and type. It then writes the version, so a block saved later passes the version check in
// LoadFromBytes.
G_Film::G_Film() : fConstructed(true), fCurrentFrame{0, 0}
{
    std::memset(fFilmData, 0, sizeof fFilmData);
    Priv_Put(kG_Film_Offset_Version, kG_Film_Version);
}

G_Film::~G_Film() { fConstructed = false; }

// Integers sit in the block little-endian whatever the host byte order, and Priv_Put writes them
// the same way.
uint32_t G_Film::Priv_Get(int32_t inOffset) const { return F_Bytes_GetLE32(fFilmData + inOffset); }

void G_Film::Priv_Put(int32_t inOffset, uint32_t inValue) { F_Bytes_PutLE32(fFilmData + inOffset, inValue); }

// Byte offset of a field within a player's block, unchecked. Player 1's frames-recorded field is
// at 16 + 1 × 20140 + 0 = 20156, and its input byte for frame 5 is at 16 + 20140 + 12 + 5 = 20173.
int32_t G_Film::Priv_PlayerOffset(G_Game_PlayerNum inPlayer, int32_t inField)
{
    return kG_Film_Offset_PlayerBlocks + inPlayer * kG_Film_PlayerBlockSize + inField;
}

int32_t G_Film::Priv_FramesRecorded(G_Game_PlayerNum inPlayer) const
{
    return static_cast<int32_t>(Priv_Get(Priv_PlayerOffset(inPlayer, kG_Film_PlayerOffset_FramesRecorded)));
}

// LoadFromBytes validates the tag's data and copies it, then the tag data is disposed of; the film
// does not keep it.
bool G_Film::Load(long inFilmID)
{
    const G_GameObject_ID id = static_cast<G_GameObject_ID>(inFilmID);
    if (id == kG_GameObject_ID_None)
        return false;
    void* data = U_Pak_GetPtrToTagData(kU_Pak_TagType_Film, id);
    if (data == nullptr) {
        U_App_Log("\nFILM FAILURE:    Could not load a film from file.");
        return false;
    }
    const bool loaded = LoadFromBytes(static_cast<const uint8_t*>(data), U_Mem_Ptr_GetSize(data),
                                      U_Pak_Tag_GetFileName(kU_Pak_TagType_Film, id));
    U_Mem_Ptr_Dispose(data);
    return loaded;
}

bool G_Film::LoadFromBytes(const uint8_t* inBytes, int32_t inSize, const char* inFileName)
{
    // A null pointer is logged as size 0.
    if (inBytes == nullptr || inSize < kG_Film_DataSize) {
        U_App_Log("\nFILM FAILURE:  A film could not be played as it is incomplete.  (Film size: %i bytes).\n"
                  "               Offending file:  '%s'\n",
                  inBytes == nullptr ? 0 : static_cast<int>(inSize), Priv_Name(inFileName));
        return false;
    }
    // Works on a copy of the first kG_Film_DataSize bytes, so a film that fails any check leaves
    // the current block as it was. Bytes past that size are ignored.
    std::vector<uint8_t> film(inBytes, inBytes + kG_Film_DataSize);
    // Turns the integers round only when the version reads wrong little-endian and right
    // big-endian. Level IDs and input bytes are left as stored.
    if (F_Bytes_GetLE32(film.data()) != kG_Film_Version && F_Bytes_GetBE32(film.data()) == kG_Film_Version)
        for (int32_t offset : kPriv_IntegerFields)
            F_Bytes_PutLE32(film.data() + offset, F_Bytes_GetBE32(film.data() + offset));
    const int32_t version = static_cast<int32_t>(F_Bytes_GetLE32(film.data() + kG_Film_Offset_Version));
    if (version != kG_Film_Version) {
        U_App_Log("\nFILM FAILURE:  A film could not be played as it was out of date.  (Film version: %i).\n"
                  "               Offending file:  '%s'\n",
                  static_cast<int>(version), Priv_Name(inFileName));
        return false;
    }
    for (G_Game_PlayerNum player : {kG_Game_PlayerNum_0, kG_Game_PlayerNum_1}) {
        const int32_t frames = static_cast<int32_t>(
            F_Bytes_GetLE32(film.data() + Priv_PlayerOffset(player, kG_Film_PlayerOffset_FramesRecorded)));
        // The count is read as signed, so a stored value of 2^31 or more comes out negative and is
        // rejected. Keeping it within kG_Film_MaxFrames keeps GetInputs inside the player's input
        // bytes.
        if (frames < 0 || frames > kG_Film_MaxFrames) {
            U_App_Log("\nFILM FAILURE:  A film could not be played as it is damaged.  (Frames recorded: %i).\n"
                      "               Offending file:  '%s'\n",
                      static_cast<int>(frames), Priv_Name(inFileName));
            return false;
        }
    }
    std::memcpy(fFilmData, film.data(), sizeof fFilmData);
    return true;
}

void G_Film::Save(long inFilmID)
{
    const G_GameObject_ID id = static_cast<G_GameObject_ID>(inFilmID);
    if (id == kG_GameObject_ID_None)
        return;
    // U_Pak_SaveDataToFile is given a fresh copy of the block, which is disposed of afterwards.
    void* block = U_Mem_Ptr_New(kG_Film_DataSize, false);
    if (block == nullptr)
        U_Assert_MemFailure("tempPtr", "G_Film", 164);
    std::memcpy(block, fFilmData, sizeof fFilmData);
    U_Pak_SaveDataToFile(kU_Pak_TagType_Film, id, block, kG_Film_LastFilmName, true, true);
    U_Mem_Ptr_Dispose(block);
}

// Clears each player's frame count, score and last level and both frame cursors, but leaves the
// old input bytes in place; playback never reads a byte at or past the recorded count.
void G_Film::StartRecording(long inLevelID, G_Game_Type inType, long inSeed)
{
    Priv_Put(kG_Film_Offset_LevelID, static_cast<uint32_t>(inLevelID));
    Priv_Put(kG_Film_Offset_GameType, static_cast<uint32_t>(inType));
    Priv_Put(kG_Film_Offset_Seed, static_cast<uint32_t>(inSeed));
    for (G_Game_PlayerNum player : {kG_Game_PlayerNum_0, kG_Game_PlayerNum_1}) {
        fCurrentFrame[player] = 0;
        Priv_Put(Priv_PlayerOffset(player, kG_Film_PlayerOffset_FramesRecorded), 0);
        Priv_Put(Priv_PlayerOffset(player, kG_Film_PlayerOffset_Score), 0);
        Priv_Put(Priv_PlayerOffset(player, kG_Film_PlayerOffset_LevelID), kG_GameObject_ID_None);
    }
}

void G_Film::StartPlayback(long* outLevelID, G_Game_Type* outType, long* outSeed)
{
    *outLevelID = GetLevelID();
    *outType = GetGameType();
    *outSeed = GetRandomSeed();
    // Rewinds both cursors, so GetInputs starts at frame 0 for each player.
    Priv_ResetCurrentFrameNumbers();
}

// The seed is read as signed 32 bits before widening, so a stored 0xFFFFFFFF comes back as -1;
// StartRecording kept only its low 32 bits.
long G_Film::GetRandomSeed() const { return static_cast<int32_t>(Priv_Get(kG_Film_Offset_Seed)); }

long G_Film::GetLevelID() const { return static_cast<long>(Priv_Get(kG_Film_Offset_LevelID)); }

G_Game_Type G_Film::GetGameType() const
{
    return static_cast<G_Game_Type>(static_cast<int32_t>(Priv_Get(kG_Film_Offset_GameType)));
}

void G_Film::SetInputs(G_Game_PlayerNum inPlayer, const G_Input_PlayerInputs* inInputs, long inScore)
{
    if (!Priv_IsPlayer(inPlayer))
        return;
    // Writes the frame at the player's cursor and advances it. The frame count, score and level
    // are rewritten on every frame, so the block is complete whenever it is saved. The score is
    // stored plus kG_Film_ScoreOffset in unsigned, wrapping arithmetic.
    const int32_t frame = fCurrentFrame[inPlayer];
    if (frame >= kG_Film_MaxFrames)
        return;
    fFilmData[Priv_PlayerOffset(inPlayer, kG_Film_PlayerOffset_Inputs) + frame] = G_Film_EncodeInputs(*inInputs);
    fCurrentFrame[inPlayer] = frame + 1;
    Priv_Put(Priv_PlayerOffset(inPlayer, kG_Film_PlayerOffset_FramesRecorded), static_cast<uint32_t>(frame + 1));
    Priv_Put(Priv_PlayerOffset(inPlayer, kG_Film_PlayerOffset_Score),
             static_cast<uint32_t>(inScore) + kG_Film_ScoreOffset);
    Priv_Put(Priv_PlayerOffset(inPlayer, kG_Film_PlayerOffset_LevelID), static_cast<uint32_t>(G_Game_GetLevelID()));
}

void G_Film::GetInputs(G_Game_PlayerNum inPlayer, G_Input_PlayerInputs* outInputs)
{
    if (!Priv_IsPlayer(inPlayer))
        return;
    // With 3 frames recorded, reads 0 to 2 decode their bytes. Read 3 gives all inputs released
    // and moves the cursor to 4, and every later call returns at once.
    const int32_t frame = fCurrentFrame[inPlayer];
    const int32_t recorded = Priv_FramesRecorded(inPlayer);
    if (frame > recorded)
        return;
    // One past the last recorded frame every input is released, whatever the byte holds.
    *outInputs = frame < recorded
                     ? G_Film_DecodeInputs(fFilmData[Priv_PlayerOffset(inPlayer, kG_Film_PlayerOffset_Inputs) + frame])
                     : G_Input_PlayerInputs{};
    fCurrentFrame[inPlayer] = frame + 1;
}

// Only player 0's cursor counts: with 3 frames recorded this is true once the cursor reaches 4,
// after the released-inputs read.
bool G_Film::IsFinished() const { return fCurrentFrame[kG_Game_PlayerNum_0] > Priv_FramesRecorded(kG_Game_PlayerNum_0); }

void G_Film::Priv_ResetCurrentFrameNumbers() { fCurrentFrame[0] = fCurrentFrame[1] = 0; }
