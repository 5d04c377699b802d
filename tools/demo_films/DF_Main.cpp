// corvane_demo_films DATA_FOLDER PACK DIGEST_FOLDER
//
// Records the demonstration films: plays each demonstration's level headless on the packs of
// the data folder (but PACK) with the scripted pilot at the controls, keeps the film the game
// saves, and writes them all into one pack, PACK (in the data folder's "Paks", where the game
// finds it), whose film tags carry "Demo" in their names, so the game's menu plays them. Beside it, in DIGEST_FOLDER,
// the digest of every frame of each recording ("<film id>.txt", one a line), which a replay
// must match. A seed whose game the pilot does not survive to the end of the film is passed
// over for the next, and so is a two-player game in which the two craft were not kept well
// apart on screen. Exits with 0, or with 1 and a one-line reason.
#include "DF_Pilot.h"
#include "F_TagTypes.h"
#include "F_Zip.h"
#include "FC_Start.h"
#include "G_Digest.h"
#include "G_Film.h"
#include "G_Game.h"
#include "G_Player.h"
#include "Kit_System.h"

#include <chrono>
#include <cmath>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr const char* kTool = "corvane_demo_films";
// Seeds tried for a demonstration before it is given up.
constexpr int kSeedsToTry = 8;
// In a two-player film the two craft are this far apart on average while both are in play,
// so that a viewer sees two players.
constexpr double kCraftApart = 120.0;

// One demonstration: the film tag and the game it shows, a part of one level.
struct Demo {
    const char* id;
    const char* name;  // holds "Demo", which makes it a demonstration film
    G_GameObject_ID level;
    G_Game_Type type;
    int frames;
    uint32_t firstSeed;
};
const Demo kDemos[] = {
    {"dm01", "Demo Saltmarsh Coast", G_GameObject_MakeID("lv01"), kG_Game_Type_OnePlayer, 1800, 101},
    {"dm02", "Demo Delta Woods", G_GameObject_MakeID("lv04"), kG_Game_Type_TwoPlayer, 1800, 401},
    {"dm03", "Demo Iron Junction", G_GameObject_MakeID("lv07"), kG_Game_Type_OnePlayer, 1800, 701},
};

std::string LevelText(G_GameObject_ID inLevel)
{
    char text[5];
    G_GameObject_GetStringID(inLevel, text);
    return text;
}

std::vector<uint64_t> sDigests;
int sPlayers = 1;
bool sSomeoneLeft = false;
// The distance between the two craft, summed over the frames both were in play.
double sApartSum = 0.0;
int sBothInPlay = 0;
// A film ends when its first player has used its last frame: a player who left the game
// early would end the replay before the recording.
void KeepDigest(int)
{
    sDigests.push_back(G_Digest_Frame());
    for (int p = 0; p < sPlayers; ++p)
        sSomeoneLeft = sSomeoneLeft || !G_Game_Player_GetPtr(static_cast<G_Game_PlayerNum>(p))->InGame();
    U_Utils_Vector first, second;
    if (sPlayers == 2 && G_Game_Player_GetActiveLoc(static_cast<G_Game_PlayerNum>(0), &first) &&
        G_Game_Player_GetActiveLoc(static_cast<G_Game_PlayerNum>(1), &second)) {
        sApartSum += std::hypot(first.x - second.x, first.y - second.y);
        ++sBothInPlay;
    }
}

double MeanApart() { return sBothInPlay > 0 ? sApartSum / sBothInPlay : 0.0; }

// Plays the demonstration's game with the pilot; true when the pilot lasted the whole film.
bool Record(const Demo& inDemo, uint32_t inSeed)
{
    sDigests.clear();
    sPlayers = inDemo.type;
    sSomeoneLeft = false;
    sApartSum = 0.0;
    sBothInPlay = 0;
    DF_Pilot_Reset();
    G_Input_Test_SetFeed(DF_Pilot_Inputs);
    G_Game_FrameHooks hooks = {};
    hooks.frameProcessed = KeepDigest;
    G_Game_SetFrameHooks(&hooks);
    G_Game_SetSeedOverride(inSeed);
    G_Game_SetFrameCap(inDemo.frames);
    G_Game_Settings settings = {inDemo.level, inDemo.type, kG_Game_Film_None};
    G_Game_Results results = {};
    G_Game_Play(&settings, &results);
    G_Game_SetFrameHooks(nullptr);
    G_Input_Test_SetFeed(nullptr);
    return !sSomeoneLeft && G_Game_GetLevelsStarted() == 1 &&
           sDigests.size() == static_cast<size_t>(inDemo.frames) && (sPlayers < 2 || MeanApart() >= kCraftApart);
}

void WriteWhole(const fs::path& inPath, const void* inBytes, size_t inSize)
{
    const fs::path part = inPath.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(inBytes), static_cast<std::streamsize>(inSize));
        if (!out)
            FC_Fail("cannot write \"" + part.string() + "\"");
    }
    std::error_code error;
    fs::rename(part, inPath, error);
    if (error)
        FC_Fail("cannot write \"" + inPath.string() + "\"");
}
}  // namespace

int main(int argc, char** argv)
{
    FC_SetToolName(kTool);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s DATA_FOLDER PACK DIGEST_FOLDER\n", kTool);
        return 1;
    }
    const fs::path data = fs::absolute(argv[1]);
    const fs::path packFile = fs::absolute(argv[2]);
    const fs::path digests = fs::absolute(argv[3]);
    FC_StartHeadless(FC_MakeAppFolderOver(data.string(), packFile.filename().string()), Kit_AudioDevice::kNone);

    std::error_code error;
    fs::create_directories(digests, error);
    F_Zip_Writer pack;
    const F_TagType* filmType = F_TagType_Find(kF_TagType_Film);
    for (const Demo& demo : kDemos) {
        const auto start = std::chrono::steady_clock::now();
        uint32_t seed = demo.firstSeed;
        int tries = 1;
        while (!Record(demo, seed)) {
            if (tries == kSeedsToTry)
                FC_Fail(std::string("the pilot did not last ") + std::to_string(demo.frames) + " frames of " +
                        LevelText(demo.level) + (demo.type == kG_Game_Type_TwoPlayer ? " with the two craft apart" : "") +
                        " with any of " + std::to_string(kSeedsToTry) + " seeds");
            ++seed;
            ++tries;
        }
        std::ifstream in(" Data/Local/film/Last Film[last].film", std::ios::binary);
        const F_Bytes film((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (film.size() != static_cast<size_t>(kG_Film_DataSize))
            FC_Fail("the game saved no film for " + std::string(demo.id));
        const std::string entry = std::string("film/") + demo.name + "[" + demo.id + "]" + filmType->packSuffix;
        if (!pack.AddEntry(entry, film.data(), film.size()))
            FC_Fail("cannot add " + entry + " to the pack");
        std::string lines;
        char line[20];
        for (const uint64_t digest : sDigests) {
            std::snprintf(line, sizeof line, "%016" PRIx64 "\n", digest);
            lines += line;
        }
        WriteWhole(digests / (std::string(demo.id) + ".txt"), lines.data(), lines.size());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::string apart;
        if (demo.type == kG_Game_Type_TwoPlayer)
            apart = ", craft " + std::to_string(static_cast<int>(MeanApart() + 0.5)) + " px apart on average over the " +
                    std::to_string(sBothInPlay) + " frames both were in play";
        std::printf("%s: %s, %s, %d frames, seed %u (%d tried)%s, %.1f s\n", kTool, demo.id, LevelText(demo.level).c_str(),
                    demo.frames, seed, tries, apart.c_str(), seconds);
    }
    const F_Bytes zip = pack.Finish();
    WriteWhole(packFile, zip.data(), zip.size());

    FC_StopHeadless();
    return 0;
}
