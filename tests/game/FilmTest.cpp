// Films: the input byte's bits from a fixed fixture, recording and playing back, the end of
// a film, byte-reversed films, hostile films refused, and saving and loading a film tag.
#include "G_Film.h"
#include "G_Game.h"
#include "F_Bytes.h"
#include "TestEngine.h"
#include "U_Pak.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {
// The level identifier written into every hand-built film and set as the game's level by the
// recording tests; Reversed leaves it in place, since identifiers keep their byte order.
constexpr G_GameObject_ID kLevel = G_GameObject_MakeID("lv01");

class FilmTest : public TestEngineFixture {
protected:
    void SetUp() override { StartEngine({.permData = std::map<int, float>{}}); }
    void TearDown() override
    {
        // Recording tests set the game's level, so it is cleared before the engine stops and the
        // next test starts with none.
        G_Game_Test_SetLevelID(kG_GameObject_ID_None);
        StopEngine();
    }
};

// A film as stored by hand: version, seed 77, level, two players; player 0 recorded the
// given input bytes, and the byte after them is not zero.
std::vector<uint8_t> FilmBytes(const std::vector<uint8_t>& inInputs)
{
    // Layout as the tests use it: version at 0, seed at 4, level at 8, player count at 12, then
    // two 20,140-byte player blocks from 16, each holding frames recorded, a second count field,
    // the level, and one input byte per frame from its offset 12. 16 + 2 × 20,140 = 40,296 bytes,
    // one more than the short film's logged size.
    std::vector<uint8_t> film(kG_Film_DataSize, 0);
    F_Bytes_PutLE32(film.data() + 0, 10005);
    F_Bytes_PutLE32(film.data() + 4, 77);
    F_Bytes_PutLE32(film.data() + 8, kLevel);
    F_Bytes_PutLE32(film.data() + 12, 2);
    F_Bytes_PutLE32(film.data() + 16, static_cast<uint32_t>(inInputs.size()));
    std::copy(inInputs.begin(), inInputs.end(), film.begin() + 16 + 12);
    // A non-zero byte just past the recorded frames shows that playback stops at the stored count,
    // not at a zero byte.
    film[16 + 12 + inInputs.size()] = 0x7F;
    return film;
}

// Turns a film into the other byte order (identifiers and input bytes stay).
std::vector<uint8_t> Reversed(std::vector<uint8_t> inFilm)
{
    // Only the 32-bit counts of the header and of both player blocks are swapped; the levels at 8
    // and 16 + 8 and the input bytes stay as they are.
    for (int offset : {0, 4, 12, 16, 20, 16 + 20140, 20 + 20140})
        F_Bytes_PutBE32(inFilm.data() + offset, F_Bytes_GetLE32(inFilm.data() + offset));
    return inFilm;
}
}  // namespace

TEST_F(FilmTest, InputBitsFromAFixedFixture)
{
    struct Case {
        uint8_t byte;
        // A pointer to the one flag the byte must set, so a single loop checks every bit.
        bool G_Input_PlayerInputs::*input;
    };
    const Case cases[] = {
        {0x01, &G_Input_PlayerInputs::left},       {0x02, &G_Input_PlayerInputs::right},
        {0x04, &G_Input_PlayerInputs::up},         {0x08, &G_Input_PlayerInputs::down},
        {0x10, &G_Input_PlayerInputs::fireGround}, {0x20, &G_Input_PlayerInputs::fireAir},
        {0x40, &G_Input_PlayerInputs::switchWeapon},
    };
    std::vector<uint8_t> bytes;
    for (const Case& c : cases)
        bytes.push_back(c.byte);
    // A byte with only the top bit set must decode to all inputs released.
    bytes.push_back(0x80);  // bit 7 means nothing
    auto film = std::make_unique<G_Film>();
    const std::vector<uint8_t> stored = FilmBytes(bytes);
    ASSERT_TRUE(film->LoadFromBytes(stored.data(), static_cast<int32_t>(stored.size()), "fixture"));
    long level, seed;
    G_Game_Type type;
    // The header read back: the level from offset 8, a player count of 2 giving the two-player
    // type, and seed 77.
    film->StartPlayback(&level, &type, &seed);
    EXPECT_EQ(level, static_cast<long>(kLevel));
    EXPECT_EQ(type, kG_Game_Type_TwoPlayer);
    EXPECT_EQ(seed, 77);

    for (const Case& c : cases) {
        G_Input_PlayerInputs inputs{};
        film->GetInputs(kG_Game_PlayerNum_0, &inputs);
        G_Input_PlayerInputs only{};
        // Every other flag stays false, so the memcmp proves the byte sets exactly one flag, and
        // encoding that back must give the same byte.
        only.*c.input = true;
        EXPECT_EQ(std::memcmp(&inputs, &only, sizeof inputs), 0) << int(c.byte);
        EXPECT_EQ(G_Film_EncodeInputs(only), c.byte);
    }
    G_Input_PlayerInputs inputs;
    // Filling with ones first shows that GetInputs overwrites every flag, not only those the byte
    // sets.
    std::memset(&inputs, 1, sizeof inputs);
    film->GetInputs(kG_Game_PlayerNum_0, &inputs);  // the 0x80 byte
    EXPECT_EQ(G_Film_EncodeInputs(inputs), 0);
    EXPECT_FALSE(film->IsFinished());

    // One past the last recorded frame: all released, whatever the byte, then finished.
    std::memset(&inputs, 1, sizeof inputs);
    // The ninth read is past the eight recorded frames, so the 0x7F stored there is ignored.
    film->GetInputs(kG_Game_PlayerNum_0, &inputs);
    EXPECT_EQ(G_Film_EncodeInputs(inputs), 0);
    EXPECT_TRUE(film->IsFinished());
    inputs.up = true;
    // Once finished, GetInputs no longer writes, so a flag set by the caller survives.
    film->GetInputs(kG_Game_PlayerNum_0, &inputs);  // later reads leave it
    EXPECT_TRUE(inputs.up);
}

TEST_F(FilmTest, RecordingKeepsTwentyThousandFramesAndTheLevel)
{
    G_Game_Test_SetLevelID(kLevel);
    auto film = std::make_unique<G_Film>();
    film->StartRecording(kLevel, kG_Game_Type_OnePlayer, -5);
    G_Input_PlayerInputs inputs{};
    // Ten frames past the limit are offered; the count stops at 20,000, the last even frame kept
    // (19,998) has the up bit, and byte 20,000 stays 0.
    for (int frame = 0; frame < kG_Film_MaxFrames + 10; ++frame) {
        inputs.up = frame % 2 == 0;
        film->SetInputs(kG_Game_PlayerNum_0, &inputs, frame);
    }
    const uint8_t* data = film->GetData();
    EXPECT_EQ(F_Bytes_GetLE32(data + 16), 20000u);
    // The field after the count reads 19,999 plus kG_Film_ScoreOffset, 19,999 being the last frame
    // number kept.
    EXPECT_EQ(F_Bytes_GetLE32(data + 16 + 4), 19999u + kG_Film_ScoreOffset);
    EXPECT_EQ(F_Bytes_GetLE32(data + 16 + 8), kLevel);
    EXPECT_EQ(F_Bytes_GetLE32(data + 16 + 20140 + 8), kG_GameObject_ID_None);  // player 1 never recorded
    EXPECT_EQ(data[16 + 12 + 19998], kG_Film_InputBit_Up);
    EXPECT_EQ(data[16 + 12 + 20000], 0);
    EXPECT_EQ(film->GetRandomSeed(), -5);

    long level, seed;
    G_Game_Type type;
    film->StartPlayback(&level, &type, &seed);
    int frames = 0;
    // The cap of 30,000 ends the loop if IsFinished never turns true; the expected count is the
    // 20,000 recorded frames plus the one read that finishes the film.
    while (!film->IsFinished() && frames < 30000) {
        film->GetInputs(kG_Game_PlayerNum_0, &inputs);
        ++frames;
    }
    EXPECT_EQ(frames, kG_Film_MaxFrames + 1);
}

TEST_F(FilmTest, ByteReversedFilmLoadsEqual)
{
    const std::vector<uint8_t> stored = FilmBytes({0x05, 0x30});
    const std::vector<uint8_t> reversed = Reversed(stored);
    // 10005 is 0x2715, so in big-endian order the version begins with two zero bytes.
    EXPECT_EQ(std::vector<uint8_t>(reversed.begin(), reversed.begin() + 4), (std::vector<uint8_t>{0, 0, 0x27, 0x15}));
    auto film = std::make_unique<G_Film>(), other = std::make_unique<G_Film>();
    ASSERT_TRUE(film->LoadFromBytes(stored.data(), kG_Film_DataSize, "little"));
    ASSERT_TRUE(other->LoadFromBytes(reversed.data(), kG_Film_DataSize, "big"));
    // The big-endian film is converted on load into exactly the little-endian data.
    EXPECT_EQ(std::memcmp(film->GetData(), other->GetData(), kG_Film_DataSize), 0);
    EXPECT_EQ(other->GetLevelID(), static_cast<long>(kLevel));
}

TEST_F(FilmTest, HostileFilmsAreRefusedWithALogLine)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> spoil;
        const char* logged;
    };
    const Case cases[] = {
        {"short", [](std::vector<uint8_t>& f) { f.resize(kG_Film_DataSize - 1); }, "(Film size: 40295 bytes)"},
        {"empty", [](std::vector<uint8_t>& f) { f.clear(); }, "(Film size: 0 bytes)"},
        {"over 20,000 frames", [](std::vector<uint8_t>& f) { F_Bytes_PutLE32(f.data() + 16, 20001); },
         "(Frames recorded: 20001)"},
        {"negative frames of player 1",
         [](std::vector<uint8_t>& f) { F_Bytes_PutLE32(f.data() + 16 + 20140, 0xFFFFFFFFu); },
         "(Frames recorded: -1)"},
        {"other version", [](std::vector<uint8_t>& f) { F_Bytes_PutLE32(f.data(), 10004); }, "(Film version: 10004)"},
        {"other version reversed", [](std::vector<uint8_t>& f) { F_Bytes_PutBE32(f.data(), 10004); },
         "out of date"},
        {"reversed with too many frames",
         [](std::vector<uint8_t>& f) {
             // The frame count is spoiled before the byte order is turned, so the log must show
             // 20001 as converted back, not the swapped value.
             F_Bytes_PutLE32(f.data() + 16, 20001);
             f = Reversed(f);
         },
         "(Frames recorded: 20001)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = FilmBytes({0x01});
        c.spoil(bytes);
        auto film = std::make_unique<G_Film>();
        // A copy of the fresh film's data, to show that a refused load leaves it untouched.
        const std::vector<uint8_t> before(film->GetData(), film->GetData() + kG_Film_DataSize);
        EXPECT_FALSE(film->LoadFromBytes(bytes.data(), static_cast<int32_t>(bytes.size()), "Bad Film[badf].film"));
        EXPECT_NE(Log().find(c.logged), std::string::npos);
        EXPECT_NE(Log().find("Offending file:  'Bad Film[badf].film'"), std::string::npos);
        EXPECT_EQ(std::vector<uint8_t>(film->GetData(), film->GetData() + kG_Film_DataSize), before);
    }
}

TEST_F(FilmTest, SavedFilmLoadsBackByteIdentical)
{
    G_Game_Test_SetLevelID(kLevel);
    auto film = std::make_unique<G_Film>();
    film->StartRecording(kLevel, kG_Game_Type_TwoPlayer, 1234);
    for (int frame = 0; frame < 500; ++frame) {
        // Multiplying by 37 and keeping the low byte walks through many input bytes; frame % 2
        // alternates the two player numbers, and frame numbers jump by ten.
        G_Input_PlayerInputs inputs = G_Film_DecodeInputs(static_cast<uint8_t>(frame * 37));
        film->SetInputs(static_cast<G_Game_PlayerNum>(frame % 2), &inputs, frame * 10);
    }
    film->Save(kG_Film_TagID_Last);
    ASSERT_TRUE(U_Pak_Tag_IsInIndex(kU_Pak_TagType_Film, kG_Film_TagID_Last));
    EXPECT_STREQ(U_Pak_Tag_GetResourceName(kU_Pak_TagType_Film, kG_Film_TagID_Last), "Last Film");

    auto loaded = std::make_unique<G_Film>();
    ASSERT_TRUE(loaded->Load(kG_Film_TagID_Last));
    EXPECT_EQ(std::memcmp(loaded->GetData(), film->GetData(), kG_Film_DataSize), 0);

    // Neither the empty identifier nor one absent from the index loads, and the failure is logged.
    EXPECT_FALSE(loaded->Load(kG_GameObject_ID_None));
    EXPECT_FALSE(loaded->Load(G_GameObject_MakeID("miss")));
    EXPECT_NE(Log().find("FILM FAILURE:    Could not load a film from file."), std::string::npos);
}
