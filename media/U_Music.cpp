// The game's music over the spooler: loading a tag whole, pausing, unloading and the music
// volume preference.
#include "U_Music.h"

#include "SSP_Spool.h"
#include "U_App.h"
#include "U_Error.h"
#include "U_Manager.h"
#include "U_Mem.h"
#include "U_Pak.h"
#include "U_Prefs.h"

#include <algorithm>

namespace {
// Longest wait, in U_App_GetTickCount ticks, for a fade to finish in U_Music_Unload; once it
// passes, the wait is given up with an alert and unloading goes on.
constexpr uint32_t kPriv_FadeTimeOut = 600;  // ticks
constexpr int16_t kPriv_Err_FileNotFound = -43;

// Set by U_Music_Init and cleared by U_Music_ShutDown, so a second shutdown neither unloads nor
// closes the spooler again.
bool sPriv_MusicInitialised = false;
// Whether music should be sounding: set only by a successful unpaused load or by unpausing loaded
// music, and cleared by every pause, unload and new load.
bool sPriv_MusicPlaying = false;
int sPriv_SpoolBufferSize = 0;
}  // namespace

int U_Music_Priv_VolumeFromPercent(int inPercent)
{
    // Scales linearly and clamps: 50 gives 64, 150 gives 128 and -10 gives 0; the fraction is
    // truncated, so 33 gives 42.
    return static_cast<int>(std::clamp(static_cast<double>(inPercent) / 100.0 * 128.0, 0.0, 128.0));
}

void U_Music_Init(int inMusicSpoolBufferSize)
{
    U_Manager_Register("Music", true);
    U_App_Log("    Music Spool Buffer Size: %i", inMusicSpoolBufferSize);
    if (inMusicSpoolBufferSize < 1)
        U_Assert_DataFailure("musicSpoolBufferSize > 0", "W_Music", 73);
    sPriv_SpoolBufferSize = inMusicSpoolBufferSize;
    SSP_Open();
    sPriv_MusicInitialised = true;
    sPriv_MusicPlaying = false;
}

void U_Music_ShutDown()
{
    U_Manager_Deregister("Music", true);
    if (!sPriv_MusicInitialised)
        return;
    U_Music_Unload(true);
    sPriv_MusicPlaying = false;
    SSP_Close();
    sPriv_MusicInitialised = false;
}

void U_Music_LoadAndPlay(G_GameObject_ID inID, bool inLoop, bool inStartPaused)
{
    // Any current music is paused and then unloaded without a fade before the new tag is looked
    // at, so a failed or "none" load leaves silence.
    if (sPriv_MusicPlaying)
        U_Music_Pause(true);
    if (U_Music_IsLoaded())
        U_Music_Unload(false);
    sPriv_MusicPlaying = false;
    if (inID == kG_GameObject_ID_None)
        return;

    char name[5];
    G_GameObject_GetStringID(inID, name);
    U_Utils_String256 path = "";
    int32_t offset = 0;
    int32_t size = 0;
    void* data = nullptr;
    // The data pointer is fetched only when the tag's info is found; the path filled in here is
    // used only in the error logs.
    if (U_Pak_Tag_GetInfo(kU_Pak_TagType_Sound, inID, path, offset, size))
        data = U_Pak_GetPtrToTagData(kU_Pak_TagType_Sound, inID);
    if (data == nullptr) {
        U_App_Log("\nMUSIC ERROR - couldn't find Tag '%s' at path '%s'", name, path);
        return;
    }
    // The spooler owns the data from here; it reads no further than the block really holds.
    const int16_t result = SSP_LoadMusicPtr(data, offset, U_Mem_Ptr_GetSize(data), sPriv_SpoolBufferSize, nullptr,
                                            inLoop, inStartPaused);
    if (result != 0) {
        if (result == kPriv_Err_FileNotFound)
            U_App_Log("\nMUSIC ERROR: %i - Couldn't find Tag '%s' at path '%s'", static_cast<int>(result), name, path);
        else
            U_App_Log("\nMUSIC ERROR: %i - Couldn't load Tag '%s' at path '%s'", static_cast<int>(result), name, path);
        return;
    }
    // A paused start counts as not playing until U_Music_Pause(false).
    sPriv_MusicPlaying = !inStartPaused;
}

void U_Music_Unload(bool inFade)
{
    if (!U_Music_IsLoaded())
        return;
    if (sPriv_MusicPlaying) {
        if (inFade) {
            SSP_FadeMusicDown(0);
            const uint32_t start = U_App_GetTickCount();
            while (SSP_IsMusicFading()) {
                if (U_App_GetTickCount() - start > kPriv_FadeTimeOut) {
                    U_App_Log("ALERT: Sound Spool infinite loop!");
                    break;
                }
            }
        }
        // Pausing after the fade clears the playing flag before the spooler drops the music.
        U_Music_Pause(true);
    }
    SSP_UnloadMusic();
    sPriv_MusicPlaying = false;
}

void U_Music_Pause(bool inPause)
{
    if (inPause) {
        SSP_PauseMusic();
        sPriv_MusicPlaying = false;
    } else if (SSP_IsMusicLoaded()) {
        SSP_UnpauseMusic();
        sPriv_MusicPlaying = true;
    }
}

bool U_Music_IsPlaying() { return sPriv_MusicPlaying; }

bool U_Music_IsLoaded() { return SSP_IsMusicLoaded(); }

void U_Music_SetVolumeAccordingToPrefs()
{
    SSP_SetMusicVolume(static_cast<uint16_t>(U_Music_Priv_VolumeFromPercent(U_Prefs_GetInt(kU_Prefs_Int_MusicVolume))));
}

void U_Music_Process() {}
