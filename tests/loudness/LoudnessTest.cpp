// The mix of the generated packs as a player hears it, measured as EBU R128 measures loudness
// (libebur128: gated integrated loudness, true peak): a minute of busy play in sectors 1, 7
// and 12 flown by the scripted pilot, and a minute of the menus, each recorded once on the
// virtual audio device and played through the device again at the volumes wanted.
#include "FC_Start.h"
#include "G_Level.h"
#include "SR_Capture.h"
#include "SR_Loudness.h"
#include "TestEngine.h"
#include "TestSupport.h"
#include "U_Prefs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kMinute = 60 * 60;  // game frames

class Loudness : public TestEngineFixture {
protected:
    void SetUp() override
    {
        TestInstallGameData(fFolder);
        StartEngine({.boxes = &kTestBoxes_ToFile, .window = true, .core = false});
        FC_StartModules(Kit_AudioDevice::kVirtual);
        fStarted = true;
        // The volumes as the packs ship them: the preferences record of a first start.
        fShippedSound = U_Prefs_GetInt(kU_Prefs_Int_SoundVolume);
        fShippedMusic = U_Prefs_GetInt(kU_Prefs_Int_MusicVolume);
    }
    void TearDown() override
    {
        if (fStarted)
            FC_StopModules();
        StopEngine();
    }

    static void SetVolumes(int inSound, int inMusic)
    {
        U_Prefs_SetInt(kU_Prefs_Int_SoundVolume, inSound);
        U_Prefs_SetInt(kU_Prefs_Int_MusicVolume, inMusic);
    }

    // inFrames of the sector numbered inNumber with the pilot at the controls.
    static SR_Take Sector(int inNumber, int inFrames = kMinute)
    {
        const auto level = static_cast<G_GameObject_ID>(G_Level_GetLevelIDFor1BasedLevelListNumber(inNumber));
        SR_Take take = SR_Capture_Level(level, inFrames, 1, inNumber);
        EXPECT_EQ(take.effects.size(), 2 * static_cast<size_t>(inFrames) * take.framesPerGameFrame)
            << "the pilot did not play the time out";
        return take;
    }

    // The effects' and the music's loudness at a volume each, from their own playing alone.
    static double EffectsAlone(const SR_Take& inTake, int inSound)
    {
        SetVolumes(inSound, 0);
        return SR_Loudness_Integrated(SR_Capture_Mix(inTake));
    }
    static double MusicAlone(const SR_Take& inTake, int inMusic)
    {
        SetVolumes(0, inMusic);
        return SR_Loudness_Integrated(SR_Capture_Mix(inTake, false));
    }

    bool fStarted = false;
    int fShippedSound = 0, fShippedMusic = 0;
};

struct SceneFigures {
    std::string name;
    SR_Loudness mix;
    double effects = 0, music = 0;
    size_t mixerClipped = 0;  // samples at the rails in the sound mixer's own output
    SR_Loudness defaults;     // the mix at the program's own default volumes
    double defaultsEffects = 0;
};

// At the volumes the packs ship, each minute plays at the standard loudness (-23 LUFS within
// 1.5 LU) with its true peak at -1 dBTP at most and no sample at the rails, neither in the
// sound mixer's output nor in the device's; the effects alone and the music alone lie within
// 3 LU of each other; and the menus sound as loud as play, within 2 LU. At the program's own
// default volumes (its dialog's Defaults) nothing reaches the rails either.
TEST_F(Loudness, PlayAndMenusMeetTheStandardLoudnessAtTheShippedVolumes)
{
    U_Prefs record;
    U_Prefs_GetCopy(&record);
    U_Prefs_InitAppSpecificPrefs(false);
    const int defaultSound = U_Prefs_GetInt(kU_Prefs_Int_SoundVolume), defaultMusic = U_Prefs_GetInt(kU_Prefs_Int_MusicVolume);
    U_Prefs_Set(&record);

    std::vector<SceneFigures> scenes;
    for (int number : {1, 7, 12, 0}) {
        SceneFigures f;
        f.name = number > 0 ? "sector " + std::to_string(number) : "menus";
        const SR_Take take = number > 0 ? Sector(number) : SR_Capture_Menus(60);
        f.mixerClipped = SR_Loudness_Clipped(take.effects);
        SetVolumes(fShippedSound, fShippedMusic);
        f.mix = SR_Loudness_Measure(SR_Capture_Mix(take));
        f.effects = EffectsAlone(take, fShippedSound);
        f.music = MusicAlone(take, fShippedMusic);
        SetVolumes(defaultSound, defaultMusic);
        f.defaults = SR_Loudness_Measure(SR_Capture_Mix(take));
        f.defaultsEffects = EffectsAlone(take, defaultSound);
        scenes.push_back(f);
    }

    std::printf("at the shipped volumes (sound %d %%, music %d %%)\n", fShippedSound, fShippedMusic);
    std::printf("%-10s %10s %10s %8s %8s %10s %10s %10s\n", "", "LUFS", "dBTP", "clipped", "mixer", "effects", "music", "eff-mus");
    for (const SceneFigures& f : scenes)
        std::printf("%-10s %10.1f %10.1f %8zu %8zu %10.1f %10.1f %10.1f\n", f.name.c_str(), f.mix.integrated,
                    f.mix.truePeak, f.mix.clipped, f.mixerClipped, f.effects, f.music, f.effects - f.music);
    std::printf("at the program's default volumes (sound %d %%, music %d %%)\n", defaultSound, defaultMusic);
    for (const SceneFigures& f : scenes)
        std::printf("%-10s %10.1f %10.1f %8zu %8s %10.1f\n", f.name.c_str(), f.defaults.integrated, f.defaults.truePeak,
                    f.defaults.clipped, "", f.defaultsEffects);

    const SceneFigures& menus = scenes.back();
    for (const SceneFigures& f : scenes) {
        SCOPED_TRACE(f.name);
        EXPECT_NEAR(f.mix.integrated, -23.0, 1.5);
        EXPECT_LE(f.mix.truePeak, -1.0);
        EXPECT_EQ(f.mix.clipped, 0u);
        EXPECT_EQ(f.mixerClipped, 0u);
        EXPECT_NEAR(f.effects, f.music, 3.0);
        EXPECT_NEAR(menus.mix.integrated, f.mix.integrated, 2.0);
        EXPECT_EQ(f.defaults.clipped, 0u);
        EXPECT_LT(f.defaults.truePeak, 0.0);
    }
}

// Each step of 10 % of either volume changes what is heard of it (over half a minute of
// sector 7), and 0 % of the music is silence. The master volume of the effects falls 5 dB a step, down to -50 dB at 0 % (the
// sound library's law), where the effects measure some 45 LU under play; near the standard's
// absolute gate a step measures less than 5 LU. The music's volume falls along the kit's
// volume table and is full from 79 % up, so its top three steps sound the same; 0 % turns it
// off.
TEST_F(Loudness, EveryStepOfEitherVolumeIsHeard)
{
    const SR_Take take = Sector(7, kMinute / 2);
    std::printf("%8s %16s %16s\n", "volume", "effects LUFS", "music LUFS");
    std::vector<double> effects, music;
    for (int v = 0; v <= 100; v += 10) {
        effects.push_back(EffectsAlone(take, v));
        music.push_back(MusicAlone(take, v));
        std::printf("%7d%% %16.1f %16.1f\n", v, effects.back(), music.back());
    }
    EXPECT_TRUE(std::isinf(music[0]) && music[0] < 0) << "music at 0 % is heard";
    EXPECT_LT(effects[0], effects.back() - 40.0);
    for (size_t i = 1; i < effects.size(); ++i) {
        SCOPED_TRACE(std::to_string(i * 10) + " %");
        EXPECT_GT(effects[i] - effects[i - 1], 1.0);
        if (i <= 8)
            EXPECT_GT(music[i] - music[i - 1], 1.0);
        else
            EXPECT_NEAR(music[i], music[i - 1], 0.05);
    }
}

}  // namespace
