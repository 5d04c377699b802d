// The sound half of the resource registry: loading and unloading sounds for it, registered with the
// registry when the sound module starts.
#pragma once
#include "G_GameObject_ID.h"
#include "G_Res.h"

// Loads a sound (the type-specific step of loading a resource); a sound that fails is logged
// as a failed sound resource and gives false.
bool G_Res_Sound_Load(G_GameObject_ID inID, G_Res_Useage inUseage);
void G_Res_Sound_Unload(G_GameObject_ID inID);
