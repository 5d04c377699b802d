// The game's music: one sound tag at a time, loaded whole and streamed in a loop by the
// spooler; load and play by tag, pause, unload and the music volume preference.
#pragma once
#include "G_GameObject_ID.h"

void U_Music_Init(int inMusicSpoolBufferSize);
void U_Music_ShutDown();

// Stops what plays and starts the tag (nothing for "none"). A tag that is missing, or that is
// not two-channel IMA4 music, is logged and leaves the music off.
void U_Music_LoadAndPlay(G_GameObject_ID inID, bool inLoop, bool inStartPaused);
void U_Music_Unload(bool inFade);
// Pausing holds the stream where it is; unpausing goes on from there.
void U_Music_Pause(bool inPause);
bool U_Music_IsPlaying();
bool U_Music_IsLoaded();
void U_Music_SetVolumeAccordingToPrefs();
// Streaming runs in the music pump (SSP_Idle), not here.
void U_Music_Process();

// Percent to the spooler's music volume, 0 to 128.
int U_Music_Priv_VolumeFromPercent(int inPercent);
