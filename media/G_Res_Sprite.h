// The sprite half of the resource registry: loading and unloading sprite groups for it, registered
// with the registry when the sprite module starts.
#pragma once
#include "G_GameObject_ID.h"
#include "G_Res.h"

// Loads a sprite group for G_Res_Load (the type-specific step of loading a resource); a
// group that fails is logged as a failed sprite resource and gives false.
bool G_Res_Sprite_Load(G_GameObject_ID inID, G_Res_Useage inUseage);
void G_Res_Sprite_Unload(G_GameObject_ID inID);
