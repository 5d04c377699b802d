// The program's modules started and stopped without a window of their own, for replaying
// films and measuring games as fast as the machine goes: the program's start-up order without
// its logo, loading screen and waits, and with no frame-rate limit. The kit must be started
// headless, in the application folder, before.
#pragma once
#include "Kit_Audio.h"

void FC_StartModules(Kit_AudioDevice inAudio);
void FC_StopModules();
