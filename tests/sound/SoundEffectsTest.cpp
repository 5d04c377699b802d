// The sound-effect and music interfaces over real tags: loading, the play forms and their
// random draws, on-demand loading, the volume keys, and music loading, pausing and refusals.
#include "SoundTestSupport.h"

#include "G_Res.h"
#include "SSP_Spool.h"
#include "TestEngine.h"
#include "TestPermData.h"
#include "U_Music.h"
#include "U_Pak.h"
#include "U_Prefs.h"
#include "U_Sound.h"
#include "U_Utils.h"

#include <gtest/gtest.h>

#include <string>

namespace {
constexpr G_GameObject_ID kBoom = G_GameObject_MakeID("boom");  // loaded by the fixture
constexpr G_GameObject_ID kLazy = G_GameObject_MakeID("lazy");  // a tag, loaded on demand
constexpr G_GameObject_ID kGone = G_GameObject_MakeID("gone");  // no tag at all
// mus1 is a stereo IMA4 tag and mus2 the same data in one channel; both are written in SetUp.
constexpr G_GameObject_ID kMusic = G_GameObject_MakeID("mus1");
constexpr G_GameObject_ID kMonoMusic = G_GameObject_MakeID("mus2");

// A mono 16-bit 22,050 Hz AIFF with two bytes per sample, all 0x10.
std::string Sound(int inNumSamples)
{
    return TestForm("AIFF", TestComm(1, 16, 22050) + TestSsnd(std::string(2 * inNumSamples, '\x10')));
}

// The SSND holds 400 × 68 bytes, which is 400 stereo packet pairs. The channel count changes only
// COMM.
std::string MusicTag(int inChannels)
{
    return TestForm("AIFC", TestComm(inChannels, 16, 22050, "ima4") + TestSsnd(std::string(68 * 400, '\x21')));
}
}  // namespace

// Sound tags in the local folder, the tag index and registry up, and the sound modules on the
// virtual device (or none).
class SoundEffects : public TestEngineFixture {
protected:
    void SetUp() override
    {
        StartEngine();
        // The tags are written before U_Pak_Init so the tag index finds them. brok is a form with
        // no chunks.
        TestWriteLocalTag("stli", "Check[pali].txt", "x", false);
        TestWriteLocalTag("soun", "Boom[boom].aif", Sound(4000), false);
        TestWriteLocalTag("soun", "Lazy[lazy].aif", Sound(4000), false);
        TestWriteLocalTag("soun", "Broken[brok].aif", "FORM and nothing else", false);
        TestWriteLocalTag("soun", "Theme[mus1].aif", MusicTag(2), false);
        TestWriteLocalTag("soun", "Mono[mus2].aif", MusicTag(1), false);
        U_Pak_Init();
        G_Res_Init();
        // The volumes are set before StartSound, and later tests compare gains against these
        // levels.
        U_Prefs_SetInt(kU_Prefs_Int_SoundVolume, 50);
        U_Prefs_SetInt(kU_Prefs_Int_MusicVolume, 100);
        StartSound(true);
    }
    void TearDown() override
    {
        StopSound();
        G_Res_ShutDown();
        U_Pak_ShutDown();
        StopEngine();
    }

    // U_Sound_Init gets 12 channels, inside the 1 to 98 range the fatal-exit test probes. boom is
    // loaded here, so every test starts with one sound loaded.
    void StartSound(bool inWithDevice)
    {
        Kit_Audio_UseDevice(inWithDevice ? Kit_AudioDevice::kVirtual : Kit_AudioDevice::kNone);
        U_Music_Init(1);
        U_Sound_Init(12);
        U_Sound_Load(kBoom);
    }
    void StopSound()
    {
        // Sound resources are unloaded before the modules shut down.
        G_Res_UnloadAll(kG_Res_Type_Sound);
        U_Sound_ShutDown();
        U_Music_ShutDown();
        Kit_Audio_UseDevice(Kit_AudioDevice::kAutomatic);
    }

    static ST_Voice FirstVoice()
    {
        ST_Voice voice{};
        // EXPECT is non-fatal: a failed copy yields a zeroed voice, and the field checks then
        // fail.
        EXPECT_TRUE(_ST_CopyVoice(0, &voice));
        return voice;
    }
};

TEST_F(SoundEffects, ChannelCountOutsideOneTo98IsFatal)
{
    for (int channels : {0, 99}) {
        // EXPECT_EXIT runs the block in a child process, and each count must end it with exit code
        // 1.
        EXPECT_EXIT(
            {
                U_Sound_ShutDown();
                U_Sound_Init(channels);
            },
            ::testing::ExitedWithCode(1), "")
            << channels;
    }
    // The shutdown happened only in the child, so the fixture's sound is still up here.
    EXPECT_TRUE(U_Sound_IsAvailable());
}

TEST_F(SoundEffects, RandomDrawsDependOnlyOnTheCallAndItsSettings)
{
    // ranged has a pitch range of 0.9 to 1.1, so it should take one random draw. fixed has one
    // pitch and takes none.
    const U_Sound_Settings ranged = {kBoom, 60, 90, 50, 0.9f, 1.1f};
    const U_Sound_Settings fixed = {kBoom, 60, 90, 50, 1.0f, 1.0f};
    struct Form {
        const char* name;
        void (*play)(G_GameObject_ID, bool, const U_Sound_Settings&);
        int draws;  // with a sound named
    };
    const Form forms[] = {
        {"settings with a pitch range",
         [](G_GameObject_ID id, bool force, const U_Sound_Settings& s) {
             U_Sound_Settings settings = s;
             settings.soundID = id;
             U_Sound_Play(&settings, force);
         },
         1},
        {"settings with one pitch",
         [](G_GameObject_ID id, bool force, const U_Sound_Settings&) {
             U_Sound_Settings settings = {id, 60, 90, 50, 1.0f, 1.0f};
             U_Sound_Play(&settings, force);
         },
         0},
        {"by identifier", [](G_GameObject_ID id, bool force, const U_Sound_Settings&) { U_Sound_Play(id, 50, 100, force); },
         0},
    };
    for (bool device : {true, false}) {
        StopSound();
        StartSound(device);
        for (const Form& form : forms) {
            for (G_GameObject_ID id : {kBoom, kLazy, kGone, kG_GameObject_ID_None}) {
                for (bool force : {false, true}) {
                    // With playing set, a forced play first puts the sound on a voice, to check
                    // that a sound already sounding does not change the draws.
                    for (bool playing : {false, true}) {
                        U_Sound_StopAll();
                        if (playing)
                            U_Sound_Play(id, 100, 100, true);
                        U_Utils_RandomSeed(12345);
                        // The expected state comes from replaying form.draws draws from the same
                        // seed. The none ID takes no draws; kGone still takes the ranged draw.
                        for (int i = 0; i < (id == kG_GameObject_ID_None ? 0 : form.draws); ++i)
                            U_Utils_RandomInt(0, 1);
                        const uint32_t expected = U_Utils_RandomGetState();
                        U_Utils_RandomSeed(12345);
                        // The play must leave the generator exactly where the replay did, whatever
                        // the device, force, playing or loaded state.
                        form.play(id, force, form.draws == 1 ? ranged : fixed);
                        EXPECT_EQ(U_Utils_RandomGetState(), expected)
                            << form.name << " device " << device << " force " << force << " playing " << playing;
                    }
                }
            }
        }
    }
}

TEST_F(SoundEffects, SettingsGiveVolumePriorityAndADrawnPitch)
{
    const U_Sound_Settings settings = {kBoom, 60, 90, 150, 0.9f, 1.1f};
    U_Sound_Play(&settings, true);
    const ST_Voice voice = FirstVoice();
    // 0.6 × 128 = 76.8, which becomes 76.
    EXPECT_EQ(voice.left, 76);  // 60 % of 128, truncated
    EXPECT_EQ(voice.right, 76);
    // A priority of 150 comes back as 100.
    EXPECT_EQ(voice.priority, 100);
    // A 22,050 Hz sound runs two frames a sample, times the pitch.
    EXPECT_GE(voice.step, UFix32_Multiply(2 * kST_Fixed_One, static_cast<uint32_t>(0.9 * 65536)));
    // The +1 allows for rounding of the drawn pitch.
    EXPECT_LE(voice.step, UFix32_Multiply(2 * kST_Fixed_One, static_cast<uint32_t>(1.1 * 65536) + 1));

    U_Sound_StopAll();
    U_Sound_Play(kBoom, 50, 100, true);
    // This identifier call gives level 128 and the plain pitch, so the step is exactly two frames.
    EXPECT_EQ(FirstVoice().left, 128);
    EXPECT_EQ(FirstVoice().step, 2 * kST_Fixed_One);
}

TEST_F(SoundEffects, ASoundStillSoundingStartsAgainOnlyWhenForced)
{
    U_Sound_Play(kBoom, 50, 100, false);
    // Unforced, a second play of a sound still sounding adds no voice.
    U_Sound_Play(kBoom, 50, 100, false);
    EXPECT_EQ(ST_IsSoundPlaying(0), 1);
    U_Sound_Play(kBoom, 50, 100, true);
    // Forcing adds a second voice.
    EXPECT_EQ(ST_IsSoundPlaying(0), 2);
    EXPECT_TRUE(U_Sound_IsPlaying(kBoom));
    U_Sound_StopAll();
    EXPECT_FALSE(U_Sound_IsPlaying(kBoom));
}

TEST_F(SoundEffects, ASoundThatNeverGotAVoiceIsNotPlaying)
{
    ASSERT_TRUE(U_Sound_Load(kLazy));
    // Forced plays of lazy take all kST_MaxVoices voices.
    for (int i = 0; i < kST_MaxVoices; ++i)
        U_Sound_Play(kLazy, 100, 100, true);
    EXPECT_FALSE(U_Sound_IsPlaying(kBoom)) << "before its first play";
    U_Sound_Play(kBoom, 10, 100, true);  // no voice left for it
    EXPECT_EQ(ST_IsSoundPlaying(0), kST_MaxVoices);
    EXPECT_FALSE(U_Sound_IsPlaying(kBoom));
    // Unforced, boom still gets no voice.
    U_Sound_Play(kBoom, 10, 100, false);
    EXPECT_FALSE(U_Sound_IsPlaying(kBoom));
}

TEST_F(SoundEffects, SoundsNotLoadedAreLoadedOnDemand)
{
    // lazy has a tag but was not loaded by the fixture. The first play loads it through G_Res and
    // plays it.
    U_Sound_Play(kLazy, 50, 100, false);
    EXPECT_TRUE(U_Sound_IsPlaying(kLazy));
    EXPECT_TRUE(G_Res_IsLoaded(kG_Res_Type_Sound, kLazy));
    U_Sound_Play(kLazy, 50, 100, true);
    U_Sound_Play(kGone, 50, 100, false);
    EXPECT_FALSE(U_Sound_IsPlaying(kGone));

    const std::string log = Log();
    const std::string loaded = "RESOURCE: Sound 'lazy' loaded.";
    ASSERT_NE(log.find(loaded), std::string::npos);
    // The loaded message appears once, so the second play used the loaded sound instead of loading
    // it again.
    EXPECT_EQ(log.find(loaded, log.find(loaded) + 1), std::string::npos) << "the second play finds it";
    EXPECT_NE(log.find("RESOURCE: Sound 'gone' not found."), std::string::npos);
}

TEST_F(SoundEffects, LoadingUnloadingAndBrokenSounds)
{
    EXPECT_EQ(U_Sound_GetNumLoaded(), 1);
    EXPECT_TRUE(U_Sound_Load(kBoom));
    // Loading again is not deduplicated; the count counts entries.
    EXPECT_EQ(U_Sound_GetNumLoaded(), 2) << "a second load adds a second entry";
    EXPECT_FALSE(U_Sound_Load(kGone));
    EXPECT_FALSE(U_Sound_Load(kG_GameObject_ID_None));
    EXPECT_FALSE(U_Sound_Load(G_GameObject_MakeID("brok")));
    EXPECT_NE(Log().find("SOUND ERROR - couldn't convert an AIFF sound to the internal format. ID: 'brok'"),
              std::string::npos);
    EXPECT_TRUE(U_Sound_CheckIntegrity());

    U_Sound_Play(kBoom, 50, 100, true);
    U_Sound_Unload(kBoom);
    // Unloading boom stops its voices before freeing it, and one entry remains.
    EXPECT_EQ(ST_IsSoundPlaying(0), 0) << "a sound's voices stop before it is freed";
    EXPECT_EQ(U_Sound_GetNumLoaded(), 1);
    U_Sound_UnloadAll();
    EXPECT_EQ(U_Sound_GetNumLoaded(), 0);
}

TEST_F(SoundEffects, VolumeKeysStepByTenWithinTheScale)
{
    struct Case {
        int before;
        int (*change)();
        int after;
        int32_t master;  // the effects gain in hundredths of a decibel
    };
    const Case cases[] = {
        {95, U_Sound_IncreaseVolume, 100, 0},
        {100, U_Sound_IncreaseVolume, 100, -5000 + 50 * 50},  // the gain stays as it was
        {50, U_Sound_ReduceVolume, 40, -5000 + 50 * 40},
        {5, U_Sound_ReduceVolume, 0, -5000},
        {0, U_Sound_ReduceVolume, 0, -5000 + 50 * 50},
        {250, U_Sound_ReduceVolume, 100, 0},  // a preference out of range comes back inside
    };
    for (const Case& c : cases) {
        // Each case first applies volume 50, so a step that changes nothing leaves a known gain.
        U_Prefs_SetInt(kU_Prefs_Int_SoundVolume, 50);
        U_Sound_SetSoundAndMusicVolumesAccordingToPrefs();
        U_Prefs_SetInt(kU_Prefs_Int_SoundVolume, c.before);
        EXPECT_EQ(c.change(), c.after) << c.before;
        EXPECT_EQ(U_Prefs_GetInt(kU_Prefs_Int_SoundVolume), c.after) << c.before;
        EXPECT_EQ(Kit_Audio_GetEffectsVolume(), c.master) << c.before;
    }
}

TEST_F(SoundEffects, WithoutADeviceEverythingIsQuiet)
{
    StopSound();
    StartSound(false);
    EXPECT_FALSE(U_Sound_IsAvailable());
    // With no device, sound reports unavailable and logs the -7401 tool error.
    EXPECT_NE(Log().find("NON FATAL TOOL ERROR:  (-7401) Sound not available."), std::string::npos);
    EXPECT_FALSE(U_Sound_Load(kLazy));
    U_Sound_Play(kBoom, 50, 100, true);
    EXPECT_FALSE(U_Sound_IsPlaying(kBoom));
    U_Sound_StopAll();
    U_Prefs_SetInt(kU_Prefs_Int_SoundVolume, 50);
    // Without sound, the volume keys leave the preference unchanged and return it.
    EXPECT_EQ(U_Sound_IncreaseVolume(), 50);
    // Music loading also does nothing, so no device music appears even after a pump.
    U_Music_LoadAndPlay(kMusic, true, false);
    SSP_Idle();
    EXPECT_FALSE(Kit_Audio_Music_Exists());
    StopSound();
    EXPECT_NE(Log().find("Sound Manager Not Available For Shutdown."), std::string::npos);
    // The device is started again so TearDown shuts down a working setup.
    StartSound(true);
}

TEST_F(SoundEffects, MusicLoadsPausesAndRefusesWhatItCannotPlay)
{
    U_Music_LoadAndPlay(kMusic, true, false);
    EXPECT_TRUE(U_Music_IsPlaying());
    EXPECT_TRUE(U_Music_IsLoaded());
    SSP_Idle();
    EXPECT_TRUE(Kit_Audio_Music_IsPlaying());
    // A music gain of 0 is full volume, index 255.
    EXPECT_EQ(Kit_Audio_Music_GetVolume(), 0) << "music volume 100 %";

    U_Music_Pause(true);
    EXPECT_FALSE(U_Music_IsPlaying());
    EXPECT_FALSE(Kit_Audio_Music_IsPlaying());
    U_Music_Pause(false);
    EXPECT_TRUE(U_Music_IsPlaying());
    EXPECT_TRUE(Kit_Audio_Music_IsPlaying());

    U_Prefs_SetInt(kU_Prefs_Int_MusicVolume, 50);
    U_Sound_SetSoundAndMusicVolumesAccordingToPrefs();
    // 50 % gives volume 64, which the volume test maps to index 163.
    EXPECT_EQ(Kit_Audio_Music_GetVolume(), SSP_DirectSoundVolume(163));

    // Loading the mono tag fails with -7003 and leaves nothing loaded, so the stereo piece playing
    // before is gone too.
    U_Music_LoadAndPlay(kMonoMusic, true, false);
    EXPECT_FALSE(U_Music_IsPlaying());
    EXPECT_FALSE(U_Music_IsLoaded());
    EXPECT_NE(Log().find("MUSIC ERROR: -7003 - Couldn't load Tag 'mus2' at path"), std::string::npos);
    U_Music_LoadAndPlay(kGone, true, false);
    EXPECT_NE(Log().find("MUSIC ERROR - couldn't find Tag 'gone' at path ''"), std::string::npos);

    U_Music_LoadAndPlay(kMusic, true, false);
    // Unloading clears the loaded flag.
    U_Music_Unload(true);
    EXPECT_FALSE(U_Music_IsLoaded());
    U_Music_LoadAndPlay(kMusic, true, false);
    // Loading the none ID stops and unloads the piece that was playing.
    U_Music_LoadAndPlay(kG_GameObject_ID_None, true, false);
    EXPECT_FALSE(U_Music_IsPlaying());
    EXPECT_FALSE(U_Music_IsLoaded());
}
