// Films: the inputs each player acted on in a live game, frame by frame, with the random
// seed, level and game type that started it, so that the game can be played again. The last
// live game is saved as the film tag "last" ("Last Film").
#pragma once
#include "G_Game.h"
#include "G_GameObject_ID.h"
#include "G_Input.h"

#include <cstdint>

constexpr int32_t kG_Film_Version = 10005;
constexpr int32_t kG_Film_MaxFrames = 20000;
constexpr G_GameObject_ID kG_Film_TagID_Last = G_GameObject_MakeID("last");
constexpr const char* kG_Film_LastFilmName = "Last Film";
// Demonstration films are the film tags whose file name contains this.
constexpr const char* kG_Film_DemoMarker = "Demo";

// The film data as stored, 40,296 bytes, integers little-endian (a film whose version reads
// byte-reversed was written big-endian and is turned round when loaded), identifiers as four
// characters in reading order:
//   offset   size  field
//        0      4  version, kG_Film_Version
//        4      4  random seed
//        8      4  level ID
//       12      4  game type (1 or 2)
//       16  20140  player 0 block
//    20156  20140  player 1 block
// Each player block:
//        0      4  frames recorded, 0 to kG_Film_MaxFrames
//        4      4  score at the last recorded frame plus kG_Film_ScoreOffset (never read)
//        8      4  level ID at the last recorded frame
//       12  20000  one input byte per recorded frame (kG_Film_InputBit_...)
//    20012    128  zero
constexpr int32_t kG_Film_Offset_Version = 0;
constexpr int32_t kG_Film_Offset_Seed = 4;
constexpr int32_t kG_Film_Offset_LevelID = 8;
constexpr int32_t kG_Film_Offset_GameType = 12;
constexpr int32_t kG_Film_Offset_PlayerBlocks = 16;
constexpr int32_t kG_Film_PlayerOffset_FramesRecorded = 0;
constexpr int32_t kG_Film_PlayerOffset_Score = 4;
constexpr int32_t kG_Film_PlayerOffset_LevelID = 8;
constexpr int32_t kG_Film_PlayerOffset_Inputs = 12;
constexpr int32_t kG_Film_PlayerOffset_Padding = kG_Film_PlayerOffset_Inputs + kG_Film_MaxFrames;
constexpr int32_t kG_Film_PlayerPaddingSize = 128;
constexpr int32_t kG_Film_PlayerBlockSize = kG_Film_PlayerOffset_Padding + kG_Film_PlayerPaddingSize;
constexpr int32_t kG_Film_DataSize = kG_Film_Offset_PlayerBlocks + 2 * kG_Film_PlayerBlockSize;
static_assert(kG_Film_PlayerBlockSize == 20140 && kG_Film_DataSize == 40296);

// The input byte.
enum : uint8_t {
    kG_Film_InputBit_Left = 0x01,
    kG_Film_InputBit_Right = 0x02,
    kG_Film_InputBit_Up = 0x04,
    kG_Film_InputBit_Down = 0x08,
    kG_Film_InputBit_FireGround = 0x10,
    kG_Film_InputBit_FireAir = 0x20,
    kG_Film_InputBit_SwitchWeapon = 0x40,
};

// Added to the stored score (wrapping).
constexpr uint32_t kG_Film_ScoreOffset = 0x3C5A69E1u;

uint8_t G_Film_EncodeInputs(const G_Input_PlayerInputs& inInputs);
G_Input_PlayerInputs G_Film_DecodeInputs(uint8_t inByte);

class G_Film {
public:
    G_Film();
    ~G_Film();

    // The film tag of that identifier; false (logged) for "none", a missing tag, or a film
    // that is short, out of date or records more frames than a film holds.
    bool Load(long inFilmID);
    // The same over tag data already read; inFileName names the film in the log.
    bool LoadFromBytes(const uint8_t* inBytes, int32_t inSize, const char* inFileName);
    // Saves the film as a local tag and rebuilds the tag index ("none" does nothing).
    void Save(long inFilmID);

    void StartRecording(long inLevelID, G_Game_Type inType, long inSeed);
    void StartPlayback(long* outLevelID, G_Game_Type* outType, long* outSeed);
    long GetRandomSeed() const;
    long GetLevelID() const;
    G_Game_Type GetGameType() const;

    // Records one frame of a player; past kG_Film_MaxFrames nothing more is recorded.
    void SetInputs(G_Game_PlayerNum inPlayer, const G_Input_PlayerInputs* inInputs, long inScore);
    // Plays one frame of a player. The read one past the last recorded frame gives every
    // input released; later reads leave the output as it was.
    void GetInputs(G_Game_PlayerNum inPlayer, G_Input_PlayerInputs* outInputs);
    // Player 0 has read past its last recorded frame.
    bool IsFinished() const;

    // The block as stored.
    const uint8_t* GetData() const { return fFilmData; }

private:
    void Priv_ResetCurrentFrameNumbers();
    uint32_t Priv_Get(int32_t inOffset) const;
    void Priv_Put(int32_t inOffset, uint32_t inValue);
    static int32_t Priv_PlayerOffset(G_Game_PlayerNum inPlayer, int32_t inField);
    int32_t Priv_FramesRecorded(G_Game_PlayerNum inPlayer) const;

    bool fConstructed;
    int32_t fCurrentFrame[kG_Game_NumPlayers];
    uint8_t fFilmData[kG_Film_DataSize];
};
