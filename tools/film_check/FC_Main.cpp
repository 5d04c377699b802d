// corvane_film_check [--audio none|virtual] DATA_FOLDER FILM_FILE
//
// Replays a film headless on a data folder as fast as it can and prints the digest of every
// game frame ("frame N DIGEST") and then of the whole film ("frames N digest DIGEST"), so
// that anyone can show that a film still replays the same on a new build or data set. Exits
// with 0, or with 1 and a one-line reason when the film cannot be replayed.
//
// The data folder is left as it is: the check runs in a temporary application folder whose
// " Data" reaches the packs of the data folder and holds a copy of its local tags, with the
// film put in place of the last film.
#include "F_Bytes.h"
#include "FC_Start.h"
#include "G_Digest.h"
#include "G_Film.h"
#include "G_Game.h"
#include "G_Level.h"
#include "Kit_Audio.h"
#include "Kit_System.h"
#include "U_Pak.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr const char* kTool = "corvane_film_check";

uint64_t sRunning = kG_Digest_Start;
int sFrames = 0;
void PrintFrame(int)
{
    const uint64_t digest = G_Digest_Frame();
    sRunning = G_Digest_Combine(sRunning, digest);
    std::printf("frame %d %016" PRIx64 "\n", sFrames, digest);
    ++sFrames;
}

std::vector<uint8_t> ReadFilm(const std::string& inPath)
{
    std::ifstream in(inPath, std::ios::binary);
    if (!in)
        FC_Fail("cannot read the film \"" + inPath + "\"");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() != static_cast<size_t>(kG_Film_DataSize))
        FC_Fail("the film holds " + std::to_string(bytes.size()) + " bytes, not " + std::to_string(kG_Film_DataSize));
    const uint32_t version = F_Bytes_GetLE32(bytes.data() + kG_Film_Offset_Version);
    if (version != static_cast<uint32_t>(kG_Film_Version) &&
        F_Bytes_GetBE32(bytes.data() + kG_Film_Offset_Version) != static_cast<uint32_t>(kG_Film_Version))
        FC_Fail("the film is of version " + std::to_string(version) + ", not " + std::to_string(kG_Film_Version));
    return bytes;
}

// The temporary application folder with the data folder's packs and local tags.
std::string MakeAppFolder(const fs::path& inData, const std::vector<uint8_t>& inFilm)
{
    const fs::path app = FC_MakeTemporaryFolder();
    const fs::path data = app / " Data";
    std::error_code error;
    fs::create_directories(data, error);
    if (!fs::is_directory(inData))
        FC_Fail("no data folder \"" + inData.string() + "\"");
    if (fs::exists(inData / "Paks"))
        fs::create_directory_symlink(fs::absolute(inData / "Paks"), data / "Paks", error);
    if (fs::exists(inData / "Local"))
        fs::copy(inData / "Local", data / "Local", fs::copy_options::recursive, error);
    fs::remove_all(data / "Local" / "film", error);
    fs::create_directories(data / "Local" / "film", error);
    std::ofstream out(data / "Local" / "film" / "Last Film[last].film", std::ios::binary);
    out.write(reinterpret_cast<const char*>(inFilm.data()), static_cast<std::streamsize>(inFilm.size()));
    if (!out)
        FC_Fail("cannot write into the temporary folder");
    return app.string();
}

}  // namespace

int main(int argc, char** argv)
{
    FC_SetToolName(kTool);
    Kit_AudioDevice audio = Kit_AudioDevice::kNone;
    int arg = 1;
    if (arg + 1 < argc && std::strcmp(argv[arg], "--audio") == 0) {
        const std::string device = argv[arg + 1];
        if (device == "virtual")
            audio = Kit_AudioDevice::kVirtual;
        else if (device != "none")
            FC_Fail("--audio takes none or virtual, not \"" + device + "\"");
        arg += 2;
    }
    if (argc - arg != 2) {
        std::fprintf(stderr, "usage: %s [--audio none|virtual] DATA_FOLDER FILM_FILE\n", kTool);
        return 1;
    }
    const fs::path dataFolder = argv[arg];
    const std::vector<uint8_t> film = ReadFilm(argv[arg + 1]);
    FC_StartHeadless(MakeAppFolder(dataFolder, film), audio);

    const auto level = static_cast<G_GameObject_ID>(F_Bytes_GetLE32(film.data() + kG_Film_Offset_LevelID));
    if (!U_Pak_Tag_IsInIndex(kU_Pak_TagType_Level, level) || G_Level_Get1BasedNumForLevelID(level) < 1) {
        char text[5];
        G_GameObject_GetStringID(level, text);
        FC_Fail(std::string("the film's level '") + text + "' is not in the data");
    }

    G_Game_FrameHooks hooks = {};
    hooks.frameProcessed = PrintFrame;
    G_Game_SetFrameHooks(&hooks);
    G_Game_Settings settings = {kG_GameObject_ID_None, kG_Game_Type_OnePlayer, kG_Game_Film_Last};
    G_Game_Results results = {};
    G_Game_Play(&settings, &results);
    G_Game_SetFrameHooks(nullptr);
    if (sFrames == 0)
        FC_Fail("the film could not be replayed");
    std::printf("frames %d digest %016" PRIx64 "\n", sFrames, sRunning);

    FC_StopHeadless();
    return 0;
}
