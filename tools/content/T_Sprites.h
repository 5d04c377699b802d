// A sprite group as tags: its colour plate under its identifier and its alpha plate under the
// identifier upper-cased, named "<name> IC" and "<name> IA" (the game cuts a sprite's
// shown name at " IA" and " IC").
#pragma once
#include "T_Image.h"
#include "T_Pack.h"

#include <string>
#include <vector>

void T_Sprites_AddGroup(T_Packs& ioPacks, const std::string& inPack, const std::string& inID,
                        const std::string& inName, const std::vector<T_Image>& inFrames);
