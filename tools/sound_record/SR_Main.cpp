// corvane_sound_record [--sound PERCENT] [--music PERCENT] [--players 1|2] [--seed N]
//                      [--short-term FILE] DATA_FOLDER LEVEL|menus FRAMES OUT_WAV
//
// Records what a player hears: plays FRAMES game frames (60 a second) of LEVEL (its
// four-character ID) headless on the packs of the data folder, with the scripted pilot at the
// controls, or as long of the main menu visited by a scripted player ("menus"), on the
// virtual audio device, and writes the device's output, music and effects mixed as the
// speakers would get them, into a 16-bit stereo WAVE file at the device's rate. The volumes
// are the preferences' (those the packs ship) unless given. It prints the recording's
// integrated loudness, loudness range and true peak as libebur128 measures them, its sample
// peak and how many samples reached the rails, and the same for the effects alone and the
// music alone; --short-term writes the short-term loudness of the mix and of the music alone,
// ten values a second, as lines of "seconds mix music". Exits with 0, or with 1 and a
// one-line reason.
#include "FC_Start.h"
#include "F_Bytes.h"
#include "G_GameObject_ID.h"
#include "Kit_Audio.h"
#include "SR_Capture.h"
#include "SR_Loudness.h"
#include "U_Prefs.h"
#include "U_Sound.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
constexpr const char* kTool = "corvane_sound_record";

void WriteWave(const fs::path& inPath, const std::vector<int16_t>& inSamples)
{
    F_Bytes bytes;
    const uint32_t dataBytes = static_cast<uint32_t>(inSamples.size() * 2);
    F_Bytes_AppendText(bytes, "RIFF");
    F_Bytes_AppendLE32(bytes, 36 + dataBytes);
    F_Bytes_AppendText(bytes, "WAVE");
    F_Bytes_AppendText(bytes, "fmt ");
    F_Bytes_AppendLE32(bytes, 16);
    F_Bytes_AppendLE16(bytes, 1);  // PCM
    F_Bytes_AppendLE16(bytes, 2);
    F_Bytes_AppendLE32(bytes, kKit_Audio_Rate);
    F_Bytes_AppendLE32(bytes, kKit_Audio_Rate * 4);
    F_Bytes_AppendLE16(bytes, 4);
    F_Bytes_AppendLE16(bytes, 16);
    F_Bytes_AppendText(bytes, "data");
    F_Bytes_AppendLE32(bytes, dataBytes);
    for (int16_t sample : inSamples)
        F_Bytes_AppendLE16(bytes, static_cast<uint16_t>(sample));
    std::ofstream out(inPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        FC_Fail("cannot write \"" + inPath.string() + "\"");
}

int NumberArgument(const char* inText, int inLow, int inHigh, const char* inWhat)
{
    char* end = nullptr;
    const long value = std::strtol(inText, &end, 10);
    if (end == inText || *end != 0 || value < inLow || value > inHigh)
        FC_Fail(std::string(inWhat) + " takes a number from " + std::to_string(inLow) + " to " + std::to_string(inHigh));
    return static_cast<int>(value);
}
}  // namespace

int main(int argc, char** argv)
{
    FC_SetToolName(kTool);
    int sound = -1, music = -1, players = 1, seed = 1;
    std::string shortTermPath;
    int arg = 1;
    for (; arg + 1 < argc && std::strncmp(argv[arg], "--", 2) == 0; arg += 2) {
        const std::string option = argv[arg];
        if (option == "--sound")
            sound = NumberArgument(argv[arg + 1], 0, 100, "--sound");
        else if (option == "--music")
            music = NumberArgument(argv[arg + 1], 0, 100, "--music");
        else if (option == "--players")
            players = NumberArgument(argv[arg + 1], 1, 2, "--players");
        else if (option == "--seed")
            seed = NumberArgument(argv[arg + 1], 0, 1 << 30, "--seed");
        else if (option == "--short-term")
            shortTermPath = argv[arg + 1];
        else
            FC_Fail("unknown option \"" + option + "\"");
    }
    if (argc - arg != 4) {
        std::fprintf(stderr,
                     "usage: %s [--sound PERCENT] [--music PERCENT] [--players 1|2] [--seed N] [--short-term FILE] "
                     "DATA_FOLDER LEVEL|menus FRAMES OUT_WAV\n",
                     kTool);
        return 1;
    }
    const fs::path data = fs::absolute(argv[arg]);
    const std::string scene = argv[arg + 1];
    const bool menus = scene == "menus";
    if (!menus && scene.size() != 4)
        FC_Fail("a level is named by its four-character ID, or the menus by \"menus\"");
    const int frames = NumberArgument(argv[arg + 2], 1, 1000000, "FRAMES");
    const fs::path outPath = fs::absolute(argv[arg + 3]);

    FC_StartHeadless(FC_MakeAppFolderOver(data.string()), Kit_AudioDevice::kVirtual);
    if (!U_Sound_IsAvailable())
        FC_Fail("the virtual audio device did not open");
    if (sound >= 0)
        U_Prefs_SetInt(kU_Prefs_Int_SoundVolume, sound);
    if (music >= 0)
        U_Prefs_SetInt(kU_Prefs_Int_MusicVolume, music);
    std::printf("%s: sound %d %%, music %d %%, %d frames of %s\n", kTool, U_Prefs_GetInt(kU_Prefs_Int_SoundVolume),
                U_Prefs_GetInt(kU_Prefs_Int_MusicVolume), frames, menus ? "the menus" : scene.c_str());

    const SR_Take take = menus ? SR_Capture_Menus((frames + 59) / 60)
                               : SR_Capture_Level(G_GameObject_ConvertStringToID(scene.c_str()), frames, players, seed);
    if (take.effects.empty())
        FC_Fail("the level played no frame");
    const std::vector<int16_t> mix = SR_Capture_Mix(take);
    const std::vector<int16_t> musicAlone = SR_Capture_Mix(take, false);
    const int musicVolume = U_Prefs_GetInt(kU_Prefs_Int_MusicVolume);
    U_Prefs_SetInt(kU_Prefs_Int_MusicVolume, 0);
    const std::vector<int16_t> effectsAlone = SR_Capture_Mix(take);
    U_Prefs_SetInt(kU_Prefs_Int_MusicVolume, musicVolume);

    WriteWave(outPath, mix);
    std::printf("%s: %zu frames (%.1f s)\n", kTool, mix.size() / 2, static_cast<double>(mix.size() / 2) / kKit_Audio_Rate);
    std::printf("%s: mix:           %s\n", kTool, SR_Loudness_Text(SR_Loudness_Measure(mix)).c_str());
    std::printf("%s: effects alone: %s\n", kTool, SR_Loudness_Text(SR_Loudness_Measure(effectsAlone)).c_str());
    std::printf("%s: music alone:   %s\n", kTool, SR_Loudness_Text(SR_Loudness_Measure(musicAlone)).c_str());
    if (!shortTermPath.empty()) {
        const std::vector<double> both = SR_Loudness_ShortTerm(mix, 0.1), alone = SR_Loudness_ShortTerm(musicAlone, 0.1);
        std::ofstream out(shortTermPath, std::ios::trunc);
        for (size_t i = 0; i < both.size() && i < alone.size(); ++i)
            out << 3.0 + 0.1 * static_cast<double>(i) << ' ' << both[i] << ' ' << alone[i] << '\n';
        if (!out)
            FC_Fail("cannot write \"" + shortTermPath + "\"");
    }
    FC_StopHeadless();
    return 0;
}
