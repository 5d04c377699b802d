// The sound half of the resource registry: loading and unloading sounds for it, and loading
// the permanent sounds at start-up.
#pragma once
#include "G_GameObject_ID.h"
#include "G_Res.h"

// Loads a sound (the type-specific step of loading a resource); a sound that fails is logged
// as a failed sound resource and gives false.
bool G_Res_Sound_Load(G_GameObject_ID inID, G_Res_Useage inUseage);
void G_Res_Sound_Unload(G_GameObject_ID inID);

// Loads the 24 permanent sounds with their progress lines (or shows that sound is not
// available); a missing loading line ends the program, a sound that will not load does not.
void G_Res_LoadPermSounds();
