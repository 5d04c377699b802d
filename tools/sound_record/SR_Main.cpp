// corvane_sound_record [--sound PERCENT] [--music PERCENT] [--players 1|2] [--seed N]
//                      DATA_FOLDER LEVEL FRAMES OUT_WAV
//
// Records what a player hears: plays FRAMES game frames of LEVEL (its four-character ID)
// headless on the packs of the data folder, with the scripted pilot at the controls and the
// virtual audio device, and renders the device's output frame by frame, music and effects
// mixed as the speakers would get them, into a 16-bit stereo WAVE file at the device's rate.
// The volumes are the preferences' defaults unless given. At the end it prints the peak of
// the recording in dBFS and how many samples reached the rails. Exits with 0, or with 1 and a
// one-line reason.
#include "DF_Pilot.h"
#include "FC_Start.h"
#include "F_Bytes.h"
#include "G_Game.h"
#include "G_Input.h"
#include "G_Res.h"
#include "G_Res_Perm.h"
#include "Kit_Audio.h"
#include "SSP_Spool.h"
#include "U_Prefs.h"
#include "U_Sound.h"

#include <algorithm>
#include <cmath>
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

std::vector<int16_t> sSamples;
int sFramesPerGameFrame = kKit_Audio_Rate / 30;

// After every game frame: the music spool is topped up and the device plays one frame's time.
void RenderFrame(int)
{
    SSP_Idle();
    const size_t at = sSamples.size();
    sSamples.resize(at + static_cast<size_t>(sFramesPerGameFrame) * 2);
    Kit_Audio_Virtual_Render(sSamples.data() + at, sFramesPerGameFrame);
}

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
        else
            FC_Fail("unknown option \"" + option + "\"");
    }
    if (argc - arg != 4) {
        std::fprintf(stderr,
                     "usage: %s [--sound PERCENT] [--music PERCENT] [--players 1|2] [--seed N] DATA_FOLDER LEVEL FRAMES OUT_WAV\n",
                     kTool);
        return 1;
    }
    const fs::path data = fs::absolute(argv[arg]);
    const std::string level = argv[arg + 1];
    if (level.size() != 4)
        FC_Fail("a level is named by its four-character ID");
    const int frames = NumberArgument(argv[arg + 2], 1, 1000000, "FRAMES");
    const fs::path outPath = fs::absolute(argv[arg + 3]);

    FC_StartHeadless(FC_MakeAppFolderOver(data.string()), Kit_AudioDevice::kVirtual);
    if (!U_Sound_IsAvailable())
        FC_Fail("the virtual audio device did not open");
    if (sound >= 0)
        U_Prefs_SetInt(kU_Prefs_Int_SoundVolume, sound);
    if (music >= 0)
        U_Prefs_SetInt(kU_Prefs_Int_MusicVolume, music);
    U_Sound_SetSoundAndMusicVolumesAccordingToPrefs();
    sFramesPerGameFrame = kKit_Audio_Rate / std::max(1, G_Res_GetPermInt(kPerm_Float_TargetFrameRate));
    std::printf("%s: sound %d %%, music %d %%, %d frames of %d at %d Hz\n", kTool, U_Prefs_GetInt(kU_Prefs_Int_SoundVolume),
                U_Prefs_GetInt(kU_Prefs_Int_MusicVolume), sFramesPerGameFrame, frames, kKit_Audio_Rate);

    DF_Pilot_Reset();
    G_Input_Test_SetFeed(DF_Pilot_Inputs);
    G_Game_FrameHooks hooks = {};
    hooks.frameProcessed = RenderFrame;
    G_Game_SetFrameHooks(&hooks);
    G_Game_SetSeedOverride(seed);
    G_Game_SetFrameCap(frames);
    G_Game_Settings settings = {G_GameObject_ConvertStringToID(level.c_str()), players == 2 ? kG_Game_Type_TwoPlayer : kG_Game_Type_OnePlayer,
                                kG_Game_Film_None};
    G_Game_Results results = {};
    G_Game_Play(&settings, &results);
    G_Game_SetFrameHooks(nullptr);
    G_Input_Test_SetFeed(nullptr);
    if (sSamples.empty())
        FC_Fail("the level played no frame");

    WriteWave(outPath, sSamples);
    int peak = 0;
    size_t rails = 0;
    for (int16_t sample : sSamples) {
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
        rails += sample >= 32767 || sample <= -32768;
    }
    std::printf("%s: %zu frames, peak %.1f dBFS, %zu samples at the rails\n", kTool, sSamples.size() / 2,
                peak > 0 ? 20.0 * std::log10(peak / 32768.0) : -120.0, rails);
    FC_StopHeadless();
    return 0;
}
