// The game's sound effects over the sound library: the list of loaded sounds, the two play
// forms with their on-demand loading, the volume preferences and the volume keys.
#include "U_Sound.h"

#include "G_Res_Sound.h"
#include "ST_Fixed.h"
#include "ST_Mixer.h"
#include "U_App.h"
#include "U_Error.h"
#include "U_Hooks.h"
#include "U_LinkedList.h"
#include "U_Manager.h"
#include "U_Mem.h"
#include "U_Music.h"
#include "U_Pak.h"
#include "U_Prefs.h"
#include "U_Utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

namespace {
// Init accepts only channel counts from 1 to 98, since the test is strictly below this.
constexpr int kPriv_MaxChannels = 99;
// Passed to ST_Open as the output rate, converted to the mixer's fixed-point form.
constexpr uint32_t kPriv_OutputRate = 44100;
// The mixer's master volume is 5,000 + 50 x the preference, in the device's scale.
constexpr int kPriv_MasterVolumeBase = 5000;
// The preference is clamped to 0..100 first, so the master volume runs from 5,000 to 10,000 (60 %
// gives 8,000), which always fits the 16-bit argument.
constexpr int kPriv_MasterVolumePerPercent = 50;
// Each volume key moves the sound-volume preference by this many points.
constexpr int kPriv_VolumeStep = 10;
// The cookie of an entry whose sound never got a voice.
constexpr uint32_t kPriv_NoVoice = 0;

// One per loaded sound, owned by the list from Load until Unload, UnloadAll or the list's
// disposal; CheckIntegrity tests the integrity word, id and soundRef of each.
struct U_Sound_Entry {
    int32_t integrity;
    G_GameObject_ID id;
    ST_SoundRef soundRef;
    uint32_t cookie;  // of the voice started last for it
};

// Created by Init only after the mixer opens, so it stays NULL whenever sound is unavailable.
U_LinkedList* sPriv_ListPtr = nullptr;
// Set by Init whether or not the mixer opens; ShutDown does nothing else while it is false.
bool sPriv_SoundInitialised = false;
bool sPriv_SoundAvailable = false;
bool sPriv_SoundEnabled = false;

// Fills the caller's five-byte buffer with the ID's text and returns it, so it can be used inside
// a format call.
const char* Priv_IDText(G_GameObject_ID inID, char outText[5])
{
    G_GameObject_GetStringID(inID, outText);
    return outText;
}

// Linear walk from the head; returns the first entry with the ID, and its link in outRef so the
// caller can unlink it. NULL when there is no list or no match.
U_Sound_Entry* Priv_FindEntry(G_GameObject_ID inID, U_LinkRef* outRef = nullptr)
{
    if (sPriv_ListPtr == nullptr)
        return nullptr;
    const int32_t count = sPriv_ListPtr->GetNumLinks();
    U_LinkRef ref;
    for (int32_t i = 0; i < count; ++i) {
        U_Sound_Entry* entry = static_cast<U_Sound_Entry*>(sPriv_ListPtr->GetNextLinkObject(ref));
        if (entry->id == inID) {
            if (outRef != nullptr)
                *outRef = ref;
            return entry;
        }
    }
    return nullptr;
}

// Stops the entry's voices before its sound goes, then frees both.
void Priv_DisposeEntry(U_Sound_Entry* inEntry)
{
    ST_HaltSound(reinterpret_cast<uintptr_t>(inEntry->soundRef));
    ST_SoundRef_Dispose(inEntry->soundRef);
    delete inEntry;
}

// Frees every entry and the list, then clears the pointer so a second call does nothing.
void Priv_DisposeList()
{
    if (sPriv_ListPtr == nullptr)
        return;
    const int32_t count = sPriv_ListPtr->GetNumLinks();
    U_LinkRef ref;
    for (int32_t i = 0; i < count; ++i)
        Priv_DisposeEntry(static_cast<U_Sound_Entry*>(sPriv_ListPtr->GetNextLinkObject(ref)));
    delete sPriv_ListPtr;
    sPriv_ListPtr = nullptr;
}

int Priv_ClampPercent(int inPercent) { return std::clamp(inPercent, 0, 100); }

// Example: a preference of 150 is clamped to 100 and gives 10,000.
void Priv_SetMasterVolume(int inPercent)
{
    ST_SetVolume(static_cast<uint16_t>(kPriv_MasterVolumeBase + kPriv_MasterVolumePerPercent * Priv_ClampPercent(inPercent)));
}

// Returns the volume unchanged, without writing the preference, when sound is unavailable or the
// volume already sits at the end it is moving towards; otherwise 95 raised by 10 is clamped to
// 100, stored, and applied to the mixer.
int Priv_ChangeVolume(int inChange)
{
    const int volume = U_Prefs_GetInt(kU_Prefs_Int_SoundVolume);
    if (!sPriv_SoundAvailable || volume == (inChange < 0 ? 0 : 100))
        return volume;
    const int changed = static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(volume) + inChange, 0, 100));
    U_Prefs_SetInt(kU_Prefs_Int_SoundVolume, changed);
    Priv_SetMasterVolume(changed);
    return changed;
}

// The pitch as a 16.16 duration factor, truncated; kept inside the range a voice can take.
uint32_t Priv_PitchToFixed(float inPitch)
{
    // A pitch of 1.0 gives 65,536; zero, negative and NaN pitches fail the test below and give 0.
    const double pitch = static_cast<double>(inPitch) * 65536.0;
    if (!(pitch > 0.0))
        return 0;
    // Values that would not fit 32 bits become the mixer's overflow value rather than wrapping.
    if (pitch >= 4294967295.0)
        return kST_Fixed_Overflow;
    return static_cast<uint32_t>(pitch);
}

// Percent to a voice volume of 0 to 128 (75 % gives 96).
uint16_t Priv_VoiceVolume(int inVolumePercent)
{
    // 150 % gives 192 and is held to kST_FullVolume; negative percents give 0.
    const float volume = static_cast<float>(inVolumePercent) / 100.0f * 128.0f;
    return static_cast<uint16_t>(std::clamp(std::trunc(volume), 0.0f, static_cast<float>(kST_FullVolume)));
}

// Does nothing while sound is off; a missing entry is loaded on demand, then the sound starts with
// both channels at the same volume.
void U_Sound_Priv_Play(G_GameObject_ID inID, U_Sound_Priority inPriority, int inVolume, float inPitch, bool inForce)
{
    if (inID == kG_GameObject_ID_None || !sPriv_SoundAvailable || !sPriv_SoundEnabled)
        return;
    if (!inForce && U_Sound_IsPlaying(inID))
        return;  // a sound still sounding is not started again
    // Priority is capped here at the maximum and raised to 0 below, so negatives never reach the
    // mixer.
    const U_Sound_Priority priority = std::min(inPriority, kU_Sound_MaxPriority);

    U_Sound_Entry* entry = Priv_FindEntry(inID);
    if (entry == nullptr) {
        // After a successful load the entry is searched for again; if the load added none, nothing
        // plays.
        const bool loaded = G_Res_Load(kG_Res_Type_Sound, inID, kG_Res_Useage_Temporary);
        char name[5];
        char text[64];
        std::snprintf(text, sizeof(text),
                      loaded ? "RESOURCE: Sound '%s' loaded." : "RESOURCE: Sound '%s' not found.", Priv_IDText(inID, name));
        U_App_Log("%s", text);
        // Both outcomes are logged and posted as error messages.
        U_Hooks_PostMessage(text, kU_Hooks_Message_Error);
        if (!loaded)
            return;
        entry = Priv_FindEntry(inID);
        if (entry == nullptr)
            return;
    }
    ST_PlayParams params;
    params.soundRef = entry->soundRef;
    params.cookie = 0;
    params.pitch = Priv_PitchToFixed(inPitch);
    params.callback = nullptr;
    params.userData = 0;
    params.priority = static_cast<uint16_t>(std::max(priority, 0));
    params.left = params.right = Priv_VoiceVolume(inVolume);
    // The cookie is overwritten by each play, so IsPlaying only asks about the voice started last.
    entry->cookie = ST_PlaySoundParam(&params);
}
}  // namespace

// Starts the sound system: registers the module, sets the sound loader, opens the mixer, then
// applies the saved volumes and creates the empty list.
void U_Sound_Init(int inNumChannels)
{
    U_Manager_Register("Sound", true);
    G_Res_SetLoader(kG_Res_Type_Sound, G_Res_Sound_Load, G_Res_Sound_Unload);
    U_App_Log("    Sound Channels: %i", inNumChannels);
    if (inNumChannels < 1 || inNumChannels >= kPriv_MaxChannels)
        U_Assert_DataFailure("numChannels > 0 and numChannels <kPriv_MaxChannels", "W_Sound", 115);
    sPriv_SoundInitialised = true;
    // Frees any list left from an earlier Init before the mixer is reopened.
    Priv_DisposeList();
    sPriv_SoundAvailable = false;
    sPriv_SoundEnabled = false;

    // On failure sound stays unavailable and the list stays NULL, so Load, Play and the volume
    // calls do nothing.
    const int16_t error = ST_Open(static_cast<uint16_t>(inNumChannels), UInt32_To_UFix32(kPriv_OutputRate));
    if (error != kST_Err_None) {
        U_App_Log("\nNON FATAL TOOL ERROR:  (%i) Sound not available.", static_cast<int>(error));
        return;
    }
    sPriv_SoundAvailable = true;
    sPriv_SoundEnabled = true;
    U_Sound_SetSoundAndMusicVolumesAccordingToPrefs();
    sPriv_ListPtr = new (std::nothrow) U_LinkedList;
    if (sPriv_ListPtr == nullptr)
        U_Assert_MemFailure("sPriv_ListPtr", "W_Sound", 150);
}

// Deregisters even when Init never ran.
void U_Sound_ShutDown()
{
    U_Manager_Deregister("Sound", true);
    if (!sPriv_SoundInitialised)
        return;
    if (sPriv_SoundAvailable) {
        // The list is emptied while the mixer is still open, so each entry's voices are halted
        // before ST_Close.
        U_Sound_UnloadAll();
        ST_Close();
    } else {
        U_App_Log("Sound Manager Not Available For Shutdown.");
    }
    Priv_DisposeList();
    sPriv_SoundAvailable = false;
    sPriv_SoundEnabled = false;
    sPriv_SoundInitialised = false;
}

// Copies the packed sound's bytes into a mixer block, converts it, and keeps the result in a new
// list entry.
bool U_Sound_Load(G_GameObject_ID inID)
{
    if (!sPriv_SoundAvailable || inID == kG_GameObject_ID_None || sPriv_ListPtr == nullptr)
        return false;
    U_Mem_Handle tag = U_Pak_GetHandleToTagData(kU_Pak_TagType_Sound, inID);
    if (tag == nullptr)
        return false;
    const int32_t size = U_Mem_Handle_GetSize(tag);
    // A negative size is taken as zero, giving an empty block and no copy.
    ST_Handle image = IndirectAllocate(static_cast<uint32_t>(std::max(size, 0)));
    if (image == nullptr) {
        U_Mem_Handle_Dispose(tag);
        return false;
    }
    if (size > 0)
        std::memcpy(IndirectGetData(image), *tag, static_cast<size_t>(size));
    ST_SoundRef soundRef = nullptr;
    const int16_t error = ST_LoadIndirect(image, &soundRef);
    // The tag and the block are freed whatever the conversion returned.
    U_Mem_Handle_Dispose(tag);
    IndirectDeallocate(image);
    if (error != kST_Err_None) {
        char name[5];
        U_App_Log("\nSOUND ERROR - couldn't convert an AIFF sound to the internal format. ID: '%s'", Priv_IDText(inID, name));
        return false;
    }
    // No test for the ID already being loaded: a second load adds a second entry, and lookups find
    // the first.
    U_Sound_Entry* entry = new (std::nothrow) U_Sound_Entry{kU_Utils_IntegrityWord, inID, soundRef, kPriv_NoVoice};
    if (entry == nullptr)
        U_Assert_MemFailure("newSoundPtr", "W_Sound", 266);
    sPriv_ListPtr->CreateAndAddLink(entry);
    return true;
}

void U_Sound_Unload(G_GameObject_ID inID)
{
    if (!sPriv_SoundAvailable || inID == kG_GameObject_ID_None)
        return;
    U_LinkRef ref;
    U_Sound_Entry* entry = Priv_FindEntry(inID, &ref);
    if (entry == nullptr)
        return;
    // Unlinked before it is freed.
    sPriv_ListPtr->DeleteLink(ref.link);
    Priv_DisposeEntry(entry);
}

void U_Sound_UnloadAll()
{
    if (!sPriv_SoundAvailable || sPriv_ListPtr == nullptr)
        return;
    // DeleteFirstLink hands back each object until the list is empty, when NULL ends the loop.
    while (U_Sound_Entry* entry = static_cast<U_Sound_Entry*>(sPriv_ListPtr->DeleteFirstLink()))
        Priv_DisposeEntry(entry);
}

void U_Sound_Play(const U_Sound_Settings* inSettings, bool inForce)
{
    if (inSettings == nullptr || inSettings->soundID == kG_GameObject_ID_None)
        return;
    // The draw comes before every other test: films depend on it happening whatever follows.
    const float pitch = U_Utils_RandomFloat(inSettings->minPitch, inSettings->maxPitch);
    // Only minVolume is passed as the volume.
    U_Sound_Priv_Play(inSettings->soundID, inSettings->priority, inSettings->minVolume, pitch, inForce);
}

void U_Sound_Play(G_GameObject_ID inID, U_Sound_Priority inPriority, int inVolumePercent, bool inForce)
{
    // A pitch of 1.0 plays at the sound's own rate (a factor of 65,536).
    U_Sound_Priv_Play(inID, inPriority, inVolumePercent, 1.0f, inForce);
}

void U_Sound_StopAll()
{
    if (sPriv_SoundAvailable)
        ST_HaltSound(0);
}

bool U_Sound_IsPlaying(G_GameObject_ID inID)
{
    if (!sPriv_SoundAvailable || inID == kG_GameObject_ID_None)
        return false;
    const U_Sound_Entry* entry = Priv_FindEntry(inID);
    // Asking the mixer about cookie 0 would count every voice.
    if (entry == nullptr || entry->cookie == kPriv_NoVoice)
        return false;
    // Asks about the voice started last for this sound, not every voice of the sound.
    return ST_IsSoundPlaying(entry->cookie) != 0;
}

bool U_Sound_IsAvailable() { return sPriv_SoundAvailable; }

void U_Sound_SetSoundAndMusicVolumesAccordingToPrefs()
{
    if (!sPriv_SoundAvailable)
        return;
    Priv_SetMasterVolume(U_Prefs_GetInt(kU_Prefs_Int_SoundVolume));
    U_Music_SetVolumeAccordingToPrefs();
}

int U_Sound_ReduceVolume() { return Priv_ChangeVolume(-kPriv_VolumeStep); }

int U_Sound_IncreaseVolume() { return Priv_ChangeVolume(kPriv_VolumeStep); }

// Suspending changes nothing; resuming reapplies the preferences.
void U_Sound_SetVolumeOnSuspend() {}

void U_Sound_SetVolumeOnResume() { U_Sound_SetSoundAndMusicVolumesAccordingToPrefs(); }

// Reports unavailable audio but still checks the list; the first bad entry posts a failure and
// returns false.
bool U_Sound_CheckIntegrity()
{
    if (!sPriv_SoundAvailable)
        U_Hooks_PostMessage("Sound Manager - Audio Not Available", kU_Hooks_Message_Error);
    if (sPriv_ListPtr == nullptr)
        return true;
    const int32_t count = sPriv_ListPtr->GetNumLinks();
    U_LinkRef ref;
    for (int32_t i = 0; i < count; ++i) {
        const U_Sound_Entry* entry = static_cast<const U_Sound_Entry*>(sPriv_ListPtr->GetNextLinkObject(ref));
        if (entry == nullptr || entry->integrity != kU_Utils_IntegrityWord || entry->id == 0 ||
            entry->soundRef == nullptr) {
            U_Hooks_PostMessage("Sound Manager Integrity FAILURE", kU_Hooks_Message_Error);
            return false;
        }
    }
    return true;
}

// Counts entries, duplicates included, or 0 when there is no list.
int U_Sound_GetNumLoaded() { return sPriv_ListPtr != nullptr ? sPriv_ListPtr->GetNumLinks() : 0; }
