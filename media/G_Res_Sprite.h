// The sprite half of the resource registry: loading and unloading sprite groups for it, and
// loading the permanent sprites at start-up.
#pragma once
#include "G_GameObject_ID.h"
#include "G_Res.h"

// Loads a sprite group for G_Res_Load (the type-specific step of loading a resource); a
// group that fails is logged as a failed sprite resource and gives false.
bool G_Res_Sprite_Load(G_GameObject_ID inID, G_Res_Useage inUseage);
void G_Res_Sprite_Unload(G_GameObject_ID inID);

// Loads the 8 permanent sprite groups with their progress lines; a missing loading line or a
// permanent sprite that will not load ends the program.
void G_Res_LoadPermSprites();
