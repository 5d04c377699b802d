// The unit registry: every unit definition loaded at start-up into a master list in tag-index
// order and grouped into families, look-ups by unit ID, and the loading of the sprites and
// sounds of a unit and of the units it spawns or drops, once per level.
#pragma once
#include "G_UnitDef.h"

// A family of units, by the family name of their definitions (" Misc" for an empty one).
struct G_UnitDef_Family {
    char name[64];
    U_LinkedList* unitListPtr;  // of G_UnitDef*, owned by the master list
};

constexpr const char* kG_UnitDef_MiscFamilyName = " Misc";

// Loads every unit definition with its progress lines and offers the debug commands (never
// registered). A definition that does not parse or has a state count outside 1 to 20 ends the
// program.
void G_UnitDef_Init();
void G_UnitDef_ShutDown();
void G_UnitDef_MasterList_Build(bool inShowProgress);

// The first definition with the ID in the master list; null when none.
G_UnitDef* G_UnitDef_MasterList_GetRefPtrForID(G_GameObject_ID inID);
// The n-th definition (from 0); null past the end.
G_UnitDef* G_UnitDef_MasterList_GetRefPtrForIndex(int n);
// The unit's family; null (after the family log and an error report in the log) when none.
G_UnitDef_Family* G_UnitDef_MasterList_GetFamilyPtrForUnitDef(const G_UnitDef* inUnit);
// The first member of the family with the ID, else the first in the master list; null when none.
G_UnitDef* G_UnitDef_MasterList_GetRefPtrForID_ByFamily(G_GameObject_ID inID, const G_UnitDef_Family* inFamily);

// Forgets which units had their resources loaded (at each game and level start).
void G_UnitDef_ResetResourceLoadingList();
// "none" does nothing; an ID that is not a loaded unit is logged.
void G_UnitDef_LoadResourcesForUnitDefID(G_GameObject_ID inID);
// Loads the unit's sounds and sprites with level useage, and those of every unit it spawns or
// drops, each unit once until the next reset.
void G_UnitDef_LoadResourcesForUnit(G_UnitDef* inUnit);

// Writes the families with their members to the log.
void G_UnitDef_LogFamilies();
// Whether any unit definition spawns, drops or is hit into the unit.
bool G_UnitDef_IsUnitReferencedInAnyUnitDef(G_GameObject_ID inUnitID);
// Every definition carries the integrity word; else the error message and false.
bool G_UnitDef_CheckIntegrity();

// For tests: adds a unit built in memory to the master list and its family (the list owns it
// from then on, and G_UnitDef_ShutDown frees it).
void G_UnitDef_MasterList_Test_Add(G_UnitDef* inUnit);
