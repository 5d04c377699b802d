// The resource registry and the permanent data: numbered lists of sprite, sound and object
// identifiers, rectangles, numbers and game strings, read once at start-up and then handed
// out by index (see G_Res_Perm.h for the names of the indices).
#pragma once
#include "G_GameObject_ID.h"
#include "G_Res_Perm.h"
#include "U_Utils.h"

#include <cstdint>

enum G_Res_Type : int32_t {
    kG_Res_Type_Sound = 0,
    kG_Res_Type_Sprite = 1,
};

// How long a loaded resource is meant to live; recorded and reported, never acted on.
enum G_Res_Useage : int32_t {
    kG_Res_Useage_Permanent = 0,
    kG_Res_Useage_Level = 1,
    kG_Res_Useage_Temporary = 2,
};

void G_Res_Init();
// Unloads every registered sprite group, then every sound.
void G_Res_ShutDown();

// The type-specific steps of loading and unloading a resource, which belong to the sound and
// sprite modules above this one; each registers its pair when it starts. A load of a type
// with no loader is logged as a resource that would not load.
typedef bool (*G_Res_LoadFunction)(G_GameObject_ID inID, G_Res_Useage inUseage);
typedef void (*G_Res_UnloadFunction)(G_GameObject_ID inID);
void G_Res_SetLoader(G_Res_Type inType, G_Res_LoadFunction inLoad, G_Res_UnloadFunction inUnload);

// Loads a sound or sprite group once and records it with its use class; a later load of the
// same resource only makes its recorded use more permanent. "none" gives false at once.
bool G_Res_Load(G_Res_Type inType, G_GameObject_ID inID, G_Res_Useage inUseage);
// Unloads every registered resource of the type and forgets it.
void G_Res_UnloadAll(G_Res_Type inType);

// A sound tag, or for any other type a sprite tag, of that identifier is in the tag index.
bool G_Res_CanBeLoaded(G_Res_Type inType, G_GameObject_ID inID);
bool G_Res_IsLoaded(G_Res_Type inType, G_GameObject_ID inID);

// Reads the sprite and sound identifiers, rectangles, numbers, colour and object identifiers.
// A missing list, a missing rectangle and fewer than 220 numbers end the program.
void G_Res_LoadPermData();
// Reads the 37 game strings; a missing or empty line ends the program.
void G_Res_LoadPermGameStrings();

// Reads an interface string (list 'inte') into outText; a missing one is the fatal file
// report naming inOperation in inFile (the module that reads it) at inLine.
void G_Res_GetInterfaceString(unsigned inIndex, const char* inOperation, const char* inFile, unsigned inLine,
                              U_Utils_String256 outText);
// Logs that a resource of the type would not load.
void G_Res_LogLoadFailure(G_Res_Type inType, G_GameObject_ID inID);

// Getters. An index outside its table gives "none", a zero rectangle, 0 or an empty text.
G_GameObject_ID G_Res_GetPermObjectID(int inIndex);
G_GameObject_ID G_Res_GetPermSpriteID(int inIndex);
G_GameObject_ID G_Res_GetPermSoundID(int inIndex);
void G_Res_GetPermRect(int inIndex, U_Rect& outRect);
float G_Res_GetPermFloat(int inIndex);
// The number truncated toward zero (clamped to the int32 range, 0 for a NaN).
int32_t G_Res_GetPermInt(int inIndex);
const char* G_Res_GetPermGameString(G_Res_PermGameStringIndex inIndex);
