// Levels: the 'leve' tags (scrambled tagged text naming a level, its terrain, preview, music,
// media mask and briefing, and the level objects its terrain spawns) and the level list,
// which numbers the levels in the order they are played.
#pragma once
#include "G_GameObject_ID.h"
#include "U_LinkedList.h"
#include "U_Utils.h"

#include <cstdint>

struct G_Level {
    char name[32];
    // The text matched against the level order.
    char identifier[64];
    // The terrain image's rectangle: bottom is its height, right its width.
    U_Rect background;
    G_GameObject_ID backgroundImage;
    G_GameObject_ID previewImage;
    char description[256];
    char attribution[256];
    // Level objects kept (declared, when only the header was read).
    int32_t numEntities;
    G_GameObject_ID music;
    G_GameObject_ID mediaMask;
    G_GameObject_ID briefing;
};

// One level object, owned by the list the loader filled.
struct G_Level_Object {
    G_GameObject_ID unit;
    G_GameObject_ID layer;
    // Terrain column and row of the spawn point.
    int32_t x;
    int32_t y;
    int32_t heading;
    bool isStationary;
    bool enableTerrainEffects;
};

void G_Level_Init();
void G_Level_ShutDown();
// Matches every identifier of the level order to the first level tag carrying it; one
// without a level ends the program with the file report.
void G_Level_BuildInfoList();
int G_Level_GetNumInLevelList();
// 0 when the level is not in the list.
int G_Level_Get1BasedNumForLevelID(long inID);
// "none" when no entry has that number.
long G_Level_GetLevelIDFor1BasedLevelListNumber(int inNumber);
void G_Level_LoadByLevelListNumber(int inNumber, G_Level* outHeader, U_LinkedList* inOutObjects);
// Loads a level's header and, when a list is given, its objects (the list is emptied first;
// objects whose unit is not a unit definition are dropped). A missing tag ends the program.
void G_Level_LoadByID(long inID, G_Level* outHeader, U_LinkedList* inOutObjects);
// Deletes every object in the list (NULL is ignored).
void G_Level_DisposeLevelObjects(U_LinkedList* inOutObjects);
