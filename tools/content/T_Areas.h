// The content areas: each builds its tags from a description in code and adds them to the
// packs. Each lives in its own file (T_Area_<name>.cpp).
#pragma once
#include "T_Terrain.h"
#include "T_Defs.h"
#include "T_Pack.h"

// Permanent numbers, rectangles, colours, object identifiers and the string lists.
void T_Area_Data(T_Packs& ioPacks);
// Pictures (publisher logo, backgrounds, score bar) and the permanent sprite groups.
void T_Area_Interface(T_Packs& ioPacks);
// The sprite font and the permanent text formats.
void T_Area_Font(T_Packs& ioPacks);
// The permanent sound effects and the publisher sound.
void T_Area_Sounds(T_Packs& ioPacks);
// The interface and pre-level music.
void T_Area_Music(T_Packs& ioPacks);

// The arsenal: each adds its sprites to the packs and its definitions to the catalogue, which
// is checked and written once all four are made.
// Explosions, coins, splashes, notices, bonus drops and multiplier displays.
void T_Area_Objects(T_Packs& ioPacks, T_Catalogue& ioCatalogue);
// The enemy families and their projectiles.
void T_Area_Units(T_Packs& ioPacks, T_Catalogue& ioCatalogue);
// The players' weapons, their shots, icons and crosshairs.
void T_Area_Weapons(T_Packs& ioPacks, T_Catalogue& ioCatalogue);
// The two player craft and the units they spawn.
void T_Area_Craft(T_Packs& ioPacks, T_Catalogue& ioCatalogue);

// The twelve levels: terrains, media masks, previews and level files placing the catalogue's units.
void T_Area_Levels(T_Packs& ioPacks, const T_Catalogue& inCatalogue);
// The name of a level, 0 to 11 in the level order (the level-start notices show it too).
const char* T_Area_Levels_Name(int inIndex);
// The terrain of a level, 0 to 11, as its picture and mask are painted.
T_Terrain T_Area_Levels_Terrain(int inIndex);
// A vehicle placed on a road keeps within this many pixels of the road's centre line for at
// least this many rows of its way south.
constexpr int kT_Area_Levels_RoadRows = 600;
constexpr float kT_Area_Levels_RoadSlack = 4.0f;

// Every area in order.
void T_Areas_BuildAll(T_Packs& ioPacks);
