// The unit registry: the master list and families built at start-up, look-ups, the per-level
// resource loading that follows spawned and dropped units, and the debug reports.
#include "G_UnitDefinitions.h"

#include "G_Console.h"
#include "G_Entity.h"
#include "G_Interface_Progress.h"
#include "G_Message.h"
#include "G_PlayerDefinitions.h"
#include "G_Res.h"
#include "G_WeaponDefinitions.h"
#include "U_App.h"
#include "U_Error.h"
#include "U_Manager.h"
#include "U_Sound.h"
#include "U_Utils.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_map>

namespace {
// Loads every unit definition at start-up into a master list in the order of the loader's index,
// stopping at the first index that yields nothing. Each unit is checked for its state count and
// first state name, then linked into a family by family name. Look-ups by ID go through a hash
// index that is rebuilt on first use after any change to the master list. Per-level resource
// loading follows a unit's drops and spawns from unit to unit, recording each unit ID so every
// unit is processed once until the list is reset. The master list owns the definitions, while
// family lists only borrow pointers to them. The console handlers walk the master list to write
// reports to the log.
constexpr const char* kPriv_File = "G_UnitDefinitions";

// Owns the definitions. On disposal, only entries carrying the integrity word go through
// G_UnitDef_Dispose.
U_LinkedList* sPriv_MasterUnitListPtr = nullptr;
// Holds G_UnitDef_Family objects, each created with new. Their member lists point into the master
// list.
U_LinkedList* sPriv_FamilyListPtr = nullptr;
// Holds one heap-allocated G_GameObject_ID per unit whose resources were loaded since the last
// reset. It stays null until the first reset or the first load.
U_LinkedList* sPriv_UnitResourceListPtr = nullptr;
// Reset by each build and only written to the log. G_UnitDef_MasterList_Test_Add keeps adding to
// it without a reset.
int32_t sPriv_NumFamilies = 0;
int32_t sPriv_NumUnitsInFamilies = 0;
// Set by G_UnitDef_Init and the test hook. G_UnitDef_ShutDown frees the lists only while this is
// set.
bool sPriv_Initialised = false;

// The master list's units by identifier, the first in the list for each, for the look-ups
// of every spawn; made again from the list after the list changed.
std::unordered_map<G_GameObject_ID, G_UnitDef*> sPriv_MasterIndex;
// Starts true, so the first look-up builds the index. The index holds raw pointers into the master
// list, so every change to that list must call Priv_MasterListChanged, or look-ups could return
// freed definitions.
bool sPriv_MasterIndexStale = true;

void Priv_MasterListChanged() { sPriv_MasterIndexStale = true; }

// Unlinks every entry. An entry whose integrity word does not match is unlinked without being
// passed to G_UnitDef_Dispose.
void Priv_MasterList_Dispose()
{
    if (sPriv_MasterUnitListPtr == nullptr)
        return;
    while (sPriv_MasterUnitListPtr->GetNumLinks() > 0) {
        auto* unit = static_cast<G_UnitDef*>(sPriv_MasterUnitListPtr->DeleteFirstLink());
        if (unit != nullptr && unit->integrity == kU_Utils_IntegrityWord)
            G_UnitDef_Dispose(unit);
    }
    delete sPriv_MasterUnitListPtr;
    sPriv_MasterUnitListPtr = nullptr;
    // The index still holds the freed pointers, so marking it stale forces a rebuild before the
    // next look-up reads them.
    Priv_MasterListChanged();
}

// Frees the families and their member lists but not the units, which the master list disposes. The
// two disposals can therefore run in either order.
void Priv_Families_Dispose()
{
    if (sPriv_FamilyListPtr == nullptr)
        return;
    while (sPriv_FamilyListPtr->GetNumLinks() > 0) {
        auto* family = static_cast<G_UnitDef_Family*>(sPriv_FamilyListPtr->DeleteFirstLink());
        delete family->unitListPtr;
        delete family;
    }
    delete sPriv_FamilyListPtr;
    sPriv_FamilyListPtr = nullptr;
}

// Each cell was allocated singly in G_UnitDef_LoadResourcesForUnit and is deleted here.
void Priv_ResourceList_Dispose()
{
    if (sPriv_UnitResourceListPtr == nullptr)
        return;
    while (sPriv_UnitResourceListPtr->GetNumLinks() > 0)
        delete static_cast<G_GameObject_ID*>(sPriv_UnitResourceListPtr->DeleteFirstLink());
    delete sPriv_UnitResourceListPtr;
    sPriv_UnitResourceListPtr = nullptr;
}

// An empty family name maps to the shared " Misc" family. For example, familyName "" gives "
// Misc".
const char* Priv_FamilyName(const G_UnitDef* inUnit)
{
    return inUnit->fileData.familyName[0] != 0 ? inUnit->fileData.familyName : kG_UnitDef_MiscFamilyName;
}

// Linear search comparing names with strcmp, keeping the first match. It returns null when no
// family has the name.
G_UnitDef_Family* Priv_FindFamily(const char* inName)
{
    G_UnitDef_Family* found = nullptr;
    G_UnitDef_ForEach<G_UnitDef_Family>(sPriv_FamilyListPtr, [&](G_UnitDef_Family* family) {
        if (found == nullptr && std::strcmp(family->name, inName) == 0)
            found = family;
    });
    return found;
}

// Creates the family on its first member. The name is copied into the cleared buffer with one byte
// kept back, so it always ends in a terminator.
void Priv_AddToFamily(G_UnitDef* inUnit)
{
    const char* name = Priv_FamilyName(inUnit);
    G_UnitDef_Family* family = Priv_FindFamily(name);
    if (family == nullptr) {
        family = new (std::nothrow) G_UnitDef_Family;
        if (family == nullptr)
            U_Assert_MemFailure("newFamilyPtr", kPriv_File, __LINE__);
        U_Utils_memclr(family->name, sizeof(family->name));
        U_Utils_String_Safe_strncpy(family->name, name, sizeof(family->name) - 1);
        family->unitListPtr = new (std::nothrow) U_LinkedList;
        if (family->unitListPtr == nullptr)
            U_Assert_MemFailure("newFamilyPtr", kPriv_File, __LINE__);
        // The family of units without a family name stands first.
        if (inUnit->fileData.familyName[0] == 0)
            sPriv_FamilyListPtr->CreateAndAddLinkAtStart(family);
        else
            sPriv_FamilyListPtr->CreateAndAddLink(family);
        ++sPriv_NumFamilies;
    }
    // The unit pointer is borrowed: the family list never disposes it.
    family->unitListPtr->CreateAndAddLink(inUnit);
    ++sPriv_NumUnitsInFamilies;
}

// Accepts counts from 1 up to kG_UnitDef_MaxNumStates inclusive. Any other count is logged and
// raised as a data failure. The later state loops rely on this check having run.
void Priv_CheckStateCount(const G_UnitDef* inUnit)
{
    const int32_t count = inUnit->fileData.numStatesUsed;
    if (count > 0 && count <= kG_UnitDef_MaxNumStates)
        return;
    U_App_Log("\nERROR:  incorrect number of states (%i) in Unit Def \"%s\"", count, G_UnitDef_GetFileName(inUnit));
    U_Assert_DataFailure("unitPtr->fileData.numStatesUsed > 0 and unitPtr->fileData.numStatesUsed <= "
                         "kG_UnitDef_MaxNumStates",
                         kPriv_File, __LINE__);
}

// A first state named like the two state changes that remove an entity would leave every
// entity of the unit without a state as it appears: refused at load.
void Priv_CheckFirstStateName(const G_UnitDef* inUnit)
{
    // Reading states[0] depends on the state count check, which G_UnitDef_MasterList_Build runs
    // just before this one, having accepted at least one state.
    const char* name = inUnit->fileData.states[0].stateName;
    if (!G_Entity_IsDeleteName(name) && !G_Entity_IsDestroyName(name))
        return;
    U_App_Log("\nERROR:  the first state of Unit Def \"%s\" is named \"%s\"", G_UnitDef_GetFileName(inUnit), name);
    U_Assert_DataFailure("unitPtr->fileData.states[0] is not \"Delete\" or \"Destroy\"", kPriv_File, __LINE__);
}

// The units a unit refers to, in the order its resources follow them: its drops and spawns,
// then per state in use (after onState for the state itself) its collision spawn and the unit of
// each spawn set.
template <typename UnitFn, typename StateFn>
void Priv_VisitReferences(G_UnitDef* inUnit, UnitFn inOnUnit, StateFn inOnState)
{
    G_UnitDef_FileData& f = inUnit->fileData;
    // Fields holding kG_GameObject_ID_None are passed through too. Each callback must ignore or
    // compare them rather than treat them as units.
    inOnUnit(f.destruction.destructCoin);
    inOnUnit(f.destruction.destructCoinOnGroupKill);
    inOnUnit(f.coreIDs[kG_UnitDef_CoreID_DeletionSpawn]);
    inOnUnit(f.destruction.destructSpawn);
    inOnUnit(f.pickup_MultiplierSpawn);
    // Bounded by both the count and the array size, so a count that slipped past the check still
    // cannot index past the states.
    for (int i = 0; i < f.numStatesUsed && i < kG_UnitDef_MaxNumStates; ++i) {
        G_UnitDef_FileData_State& state = f.states[i];
        inOnState(state);
        inOnUnit(state.collision_Spawn);
        G_UnitDef_ForEach<G_UnitDef_SpawnSet>(state.spawnSetListPtr,
                                         [&](G_UnitDef_SpawnSet* set) { inOnUnit(set->stateSpawnSetSpawn); });
    }
}

// G_GameObject_GetStringID fills the five-byte buffer with the printable form of the ID for the
// log line.
void Priv_LogMissing(const char* inWhat, G_GameObject_ID inID, const G_UnitDef* inUnit, const char* inDescription)
{
    char id[5];
    G_GameObject_GetStringID(inID, id);
    U_App_Log("\n    %s RESOURCE MISSING. Tag ID:  '%s',  Calling Unit:  \"%s\",  Description:  \"%s\"", inWhat, id,
              G_UnitDef_GetFileName(inUnit), inDescription);
}

// A sound that will not load is logged and forgotten by the unit, but only when the sound
// system could have loaded it: without an audio device a sound whose tag is there keeps its
// ID, so that the pitch draws of a game do not depend on the machine it runs on.
void Priv_LoadSound(G_UnitDef* inUnit, U_Sound_Settings& inOutSound, const char* inDescription)
{
    if (inOutSound.soundID == kG_GameObject_ID_None)
        return;
    const bool available = U_Sound_IsAvailable();
    const bool inIndex = G_Res_CanBeLoaded(kG_Res_Type_Sound, inOutSound.soundID);
    // Cases: with no device and the tag in the index, the ID is kept and nothing loads. With no
    // device and no tag, a load is tried and a failure clears the ID silently. With a device, a
    // failed load is logged and then cleared.
    if (!available && inIndex)
        return;
    if (G_Res_Load(kG_Res_Type_Sound, inOutSound.soundID, kG_Res_Useage_Level))
        return;
    if (available)
        Priv_LogMissing("SOUND", inOutSound.soundID, inUnit, inDescription);
    inOutSound.soundID = kG_GameObject_ID_None;
}

// A failed load is logged and clears the ID, so the unit's state no longer names a sprite that is
// not there.
void Priv_LoadSprite(G_UnitDef* inUnit, G_GameObject_ID& inOutID, const char* inDescription)
{
    if (inOutID == kG_GameObject_ID_None || G_Res_Load(kG_Res_Type_Sprite, inOutID, kG_Res_Useage_Level))
        return;
    Priv_LogMissing("SPRITE", inOutID, inUnit, inDescription);
    inOutID = kG_GameObject_ID_None;
}

// Linear scan over every recorded ID. It keeps walking after a match, but the result stays true.
bool Priv_IsInResourceList(G_GameObject_ID inID)
{
    bool found = false;
    G_UnitDef_ForEach<G_GameObject_ID>(sPriv_UnitResourceListPtr,
                                       [&](G_GameObject_ID* id) { found = found || *id == inID; });
    return found;
}

// Ignores its argument. It logs each unit with at least one state that pauses vertical scrolling,
// then posts the count as a message.
bool Priv_Handler_LogScrollPausers(const char*)
{
    int found = 0;
    G_UnitDef_ForEach<G_UnitDef>(sPriv_MasterUnitListPtr, [&](G_UnitDef* unit) {
        for (int i = 0; i < unit->fileData.numStatesUsed && i < kG_UnitDef_MaxNumStates; ++i) {
            if (!unit->fileData.states[i].statePauseVerticalScrolling)
                continue;
            U_App_Log("Pauses Scrolling:  \"%s\",  State:  \"%s\",  File:  \"%s\"", unit->fileData.name,
                      unit->fileData.states[i].stateName, G_UnitDef_GetFileName(unit));
            ++found;
            // Only the first pausing state of a unit is logged, so the count is of units, not
            // states.
            break;
        }
    });
    char text[64];
    std::snprintf(text, sizeof(text), "Background Pausing Units Found:  %i", found);
    G_Message_New(text, kG_Message_Type_Plain, false, nullptr);
    return true;
}

bool Priv_Handler_LogFamilies(const char*)
{
    G_UnitDef_LogFamilies();
    G_Message_New("Unit Families Logged To File", kG_Message_Type_Plain, false, nullptr);
    return true;
}

// Reports units that nothing refers to. A unit with a preview sprite is skipped, as are units
// named by any unit, weapon or player definition or by a permanent object ID.
bool Priv_Handler_LogUnusedUnits(const char*)
{
    int unused = 0;
    G_UnitDef_ForEach<G_UnitDef>(sPriv_MasterUnitListPtr, [&](G_UnitDef* unit) {
        if (unit->fileData.coreIDs[kG_UnitDef_CoreID_PreviewSprite] != kG_GameObject_ID_None)
            return;
        bool used = G_UnitDef_IsUnitReferencedInAnyUnitDef(unit->unitID) ||
                    G_WepDef_IsUnitReferencedInAnyWepDef(unit->unitID) ||
                    G_PlayerDef_IsUnitReferencedInAnyPlayerDef(unit->unitID);
        // Stops at the first permanent ID that matches, or straight away when an earlier check
        // already found a use.
        for (int i = 0; i < kG_Res_NumPermObjectIDs && !used; ++i)
            used = G_Res_GetPermObjectID(i) == unit->unitID;
        if (used)
            return;
        char id[5];
        G_GameObject_GetStringID(unit->unitID, id);
        U_App_Log("Unused Unit:  [%s]  %s,  File:  \"%s\"", id, unit->fileData.name, G_UnitDef_GetFileName(unit));
        ++unused;
    });
    char text[64];
    std::snprintf(text, sizeof(text), "Number of unused Unit Definitions:  %i", unused);
    G_Message_New(text, kG_Message_Type_Plain, false, nullptr);
    return true;
}

// Lists the non-zero destruction scores in list order, with the count as the closing message.
bool Priv_Handler_UnitScores(const char*)
{
    int logged = 0;
    G_UnitDef_ForEach<G_UnitDef>(sPriv_MasterUnitListPtr, [&](G_UnitDef* unit) {
        if (unit->fileData.destruction.score == 0)
            return;
        U_App_Log("%i  \"%s\"", unit->fileData.destruction.score, unit->fileData.name);
        ++logged;
    });
    char text[64];
    std::snprintf(text, sizeof(text), "\nScores Logged:  %i\n\n", logged);
    G_Message_New(text, kG_Message_Type_Plain, false, nullptr);
    return true;
}
}  // namespace

// The flag is set before the build so that G_UnitDef_ShutDown frees whatever the build created.
// The console commands are added only once the list exists.
void G_UnitDef_Init()
{
    U_Manager_Register("Unit Definition", true);
    sPriv_Initialised = true;
    G_UnitDef_MasterList_Build(true);
    // Debugging reports, never registered.
    G_Console_RegisterCommand("LOGSCROLLPAUSERS",
                              "Logs to file the details about all Unit Definitions that pause the vertical scrolling.",
                              Priv_Handler_LogScrollPausers, true, true, false);
    G_Console_RegisterCommand("LOGFAMILIES", "Logs to file a list of all Unit Definition Families.",
                              Priv_Handler_LogFamilies, true, true, false);
    // A second command name for the same family report handler.
    G_Console_RegisterCommand("FAMILIES", "Logs to file a list of all Unit Definition Families.",
                              Priv_Handler_LogFamilies, true, true, false);
    G_Console_RegisterCommand("LOGUNUSEDUNITS", "Logs to file a list of all unused Unit Definitions.",
                              Priv_Handler_LogUnusedUnits, true, true, false);
    G_Console_RegisterCommand("UNITSCORES", "Logs to file the (non-zero) scores of Unit Definitions.",
                              Priv_Handler_UnitScores, true, true, false);
}

// Deregisters even when not initialised. After that, it frees the master list, the families and
// the resource list.
void G_UnitDef_ShutDown()
{
    U_Manager_Deregister("Unit Definition", true);
    if (!sPriv_Initialised)
        return;
    Priv_MasterList_Dispose();
    Priv_Families_Dispose();
    Priv_ResourceList_Dispose();
    sPriv_Initialised = false;
}

// Can be called again to rebuild. It disposes the old master list and families first and zeroes
// the family counters. The resource list holds IDs rather than pointers and is left as it is.
void G_UnitDef_MasterList_Build(bool inShowProgress)
{
    if (inShowProgress)
        U_App_Log("    Building Master Unit Definition List");
    Priv_MasterList_Dispose();
    sPriv_MasterUnitListPtr = new (std::nothrow) U_LinkedList;
    if (sPriv_MasterUnitListPtr == nullptr)
        U_Assert_MemFailure("sPriv_MasterUnitListPtr", kPriv_File, __LINE__);
    sPriv_NumFamilies = 0;
    sPriv_NumUnitsInFamilies = 0;
    Priv_Families_Dispose();
    sPriv_FamilyListPtr = new (std::nothrow) U_LinkedList;
    if (sPriv_FamilyListPtr == nullptr)
        U_Assert_MemFailure("sPriv_FamilyListPtr", kPriv_File, __LINE__);

    U_Utils_String256 loading;
    if (inShowProgress) {
        G_Res_GetInterfaceString(kG_Res_PermInterfaceString_LoadingUnit,
                                 "U_Pak_GetString(kG_Res_TagID_StringList_Interface, "
                                 "kG_Res_PermInterfaceString_LoadingUnit, progressStr, sizeof(U_Utils_String256))",
                                 kPriv_File, __LINE__, loading);
        G_Interface_Progress_DisplayStep(loading);
    }
    // Ends at the first index the loader cannot fill, so definitions past a gap in the index are
    // never read.
    for (int n = 0;; ++n) {
        G_UnitDef* unit = G_UnitDef_Priv_LoadDef(n);
        if (unit == nullptr)
            break;
        sPriv_MasterUnitListPtr->CreateAndAddLink(unit);
        // Marked stale on each addition, so a look-up made while loading still sees the units
        // added so far.
        Priv_MasterListChanged();
        // Checked after the unit is listed, so a unit that fails is still disposed with the list
        // if the failure returns.
        Priv_CheckStateCount(unit);
        Priv_CheckFirstStateName(unit);
        Priv_AddToFamily(unit);
        if (inShowProgress) {
            G_Interface_Progress_DisplayItem(loading, U_Pak_Tag_GetResourceName(kU_Pak_TagType_UnitDef, unit->unitID));
            CVKeyboardKbhit();
        }
    }
    if (inShowProgress) {
        U_Utils_String256 done;
        G_Res_GetInterfaceString(kG_Res_PermInterfaceString_LoadingUnitDone,
                                 "U_Pak_GetString(kG_Res_TagID_StringList_Interface, "
                                 "kG_Res_PermInterfaceString_LoadingUnitDone, progressStr, sizeof(progressStr))",
                                 kPriv_File, __LINE__, done);
        G_Interface_Progress_Display(done, false, true);
        U_App_Log("    Units Loaded:  %i", sPriv_MasterUnitListPtr->GetNumLinks());
    }
    // These two counts are logged whether or not progress is shown.
    U_App_Log("    Number of Families in Unit List:  %i", sPriv_NumFamilies);
    U_App_Log("    Number of Units in Family List:  %i\n\n", sPriv_NumUnitsInFamilies);
}

// Rebuilds the index from the whole list when stale. Because emplace does not overwrite an
// existing key, the first unit with an ID wins. For example, if units at positions 3 and 7 share
// an ID, position 3 is returned.
G_UnitDef* G_UnitDef_MasterList_GetRefPtrForID(G_GameObject_ID inID)
{
    if (sPriv_MasterIndexStale) {
        sPriv_MasterIndex.clear();
        G_UnitDef_ForEach<G_UnitDef>(sPriv_MasterUnitListPtr,
                                     [&](G_UnitDef* unit) { sPriv_MasterIndex.emplace(unit->unitID, unit); });
        sPriv_MasterIndexStale = false;
    }
    const auto found = sPriv_MasterIndex.find(inID);
    return found != sPriv_MasterIndex.end() ? found->second : nullptr;
}

// Index-based access, checked against the link count. It returns null for a negative n, for an n
// past the end, or when the list was never built.
G_UnitDef* G_UnitDef_MasterList_GetRefPtrForIndex(int n)
{
    if (sPriv_MasterUnitListPtr == nullptr || n < 0 || n >= sPriv_MasterUnitListPtr->GetNumLinks())
        return nullptr;
    return static_cast<G_UnitDef*>(sPriv_MasterUnitListPtr->GetNthLinkObject(n));
}

// Finds the family by the same name rule used when the unit was added. A failure writes the full
// family list to the log before the error lines.
G_UnitDef_Family* G_UnitDef_MasterList_GetFamilyPtrForUnitDef(const G_UnitDef* inUnit)
{
    const char* name = Priv_FamilyName(inUnit);
    G_UnitDef_Family* family = Priv_FindFamily(name);
    if (family != nullptr)
        return family;
    G_UnitDef_LogFamilies();
    U_App_Log("\n\nERROR: Couldn't find a Family for a Unit Definition.");
    U_App_Log("Unit Definition Name: \"%s\"", inUnit->fileData.name);
    U_App_Log("Unit Definition's Family Name: \"%s\"", name);
    return nullptr;
}

// A linear search of the family's members comes first. The master list index is the fallback,
// including when no family is given.
G_UnitDef* G_UnitDef_MasterList_GetRefPtrForID_ByFamily(G_GameObject_ID inID, const G_UnitDef_Family* inFamily)
{
    G_UnitDef* found = nullptr;
    if (inFamily != nullptr)
        G_UnitDef_ForEach<G_UnitDef>(inFamily->unitListPtr, [&](G_UnitDef* unit) {
            if (found == nullptr && unit->unitID == inID)
                found = unit;
        });
    return found != nullptr ? found : G_UnitDef_MasterList_GetRefPtrForID(inID);
}

// Replaces the list with an empty one, so every unit's resources are loaded again on its next
// request.
void G_UnitDef_ResetResourceLoadingList()
{
    Priv_ResourceList_Dispose();
    sPriv_UnitResourceListPtr = new (std::nothrow) U_LinkedList;
    if (sPriv_UnitResourceListPtr == nullptr)
        U_Assert_MemFailure("sPriv_UnitResourceListPtr", kPriv_File, __LINE__);
}

void G_UnitDef_LoadResourcesForUnitDefID(G_GameObject_ID inID)
{
    if (inID == kG_GameObject_ID_None)
        return;
    // Only the first unit with the ID in the master list has its resources followed.
    if (G_UnitDef* unit = G_UnitDef_MasterList_GetRefPtrForID(inID)) {
        G_UnitDef_LoadResourcesForUnit(unit);
        return;
    }
    char id[5];
    G_GameObject_GetStringID(inID, id);
    U_App_Log("\nFILE: Could not load resources for Unit Definition ID '%s'", id);
}

// Creates the resource list on first use when no reset preceded it.
void G_UnitDef_LoadResourcesForUnit(G_UnitDef* inUnit)
{
    if (inUnit == nullptr)
        return;
    if (sPriv_UnitResourceListPtr == nullptr)
        G_UnitDef_ResetResourceLoadingList();
    // Listed before its references are followed, so that units referring to each other end.
    if (Priv_IsInResourceList(inUnit->unitID))
        return;
    // Each recorded ID gets its own heap cell, which Priv_ResourceList_Dispose deletes.
    auto* cell = new (std::nothrow) G_GameObject_ID(inUnit->unitID);
    if (cell == nullptr)
        U_Assert_MemFailure("newUnitResourcePtr", kPriv_File, __LINE__);
    sPriv_UnitResourceListPtr->CreateAndAddLink(cell);

    G_UnitDef_FileData& f = inUnit->fileData;
    // The unit-level sounds come first. Then each state loads its sound and sprite before that
    // state's spawns are followed.
    Priv_LoadSound(inUnit, f.destruction.sound, "destruction.sound.soundID");
    Priv_LoadSound(inUnit, f.shieldSound, "shieldSound.soundID");
    Priv_LoadSound(inUnit, f.unshieldedSound, "unshieldedSound.soundID");
    Priv_LoadSound(inUnit, f.entryNoticeSound, "entryNoticeSound.soundID");
    // Recursion runs through G_UnitDef_LoadResourcesForUnitDefID. For example, if A spawns B and B
    // drops A, then A is recorded, B loads, B's reference back to A finds A recorded, and both
    // calls return.
    Priv_VisitReferences(
        inUnit, [](G_GameObject_ID inID) { G_UnitDef_LoadResourcesForUnitDefID(inID); },
        [&](G_UnitDef_FileData_State& inState) {
            Priv_LoadSound(inUnit, inState.sound.soundSettings, "(State) sound.soundSettings.soundID");
            Priv_LoadSprite(inUnit, inState.animation.faceID, "animation.faceID");
        });
}

// Does nothing before the first build. Otherwise it writes each family name, then its members with
// ID, name and file, and a blank line after each.
void G_UnitDef_LogFamilies()
{
    if (sPriv_FamilyListPtr == nullptr)
        return;
    U_App_Log("\nUnit Definition Families");
    U_App_Log("========================\n");
    G_UnitDef_ForEach<G_UnitDef_Family>(sPriv_FamilyListPtr, [](G_UnitDef_Family* family) {
        if (family == nullptr)
            return;
        U_App_Log("Family:  %s", family->name);
        G_UnitDef_ForEach<G_UnitDef>(family->unitListPtr, [](G_UnitDef* unit) {
            char id[5];
            G_GameObject_GetStringID(unit->unitID, id);
            U_App_Log("    [%s]  %s,  File:  \"%s\"", id, unit->fileData.name, G_UnitDef_GetFileName(unit));
        });
        U_App_Log("%s", "");
    });
    U_App_Log("\n========================\n\n");
}

// Scans every unit's drops, spawns and state spawns, including a unit's references to itself. The
// result is true if any reference equals the ID.
bool G_UnitDef_IsUnitReferencedInAnyUnitDef(G_GameObject_ID inUnitID)
{
    bool found = false;
    G_UnitDef_ForEach<G_UnitDef>(sPriv_MasterUnitListPtr, [&](G_UnitDef* unit) {
        Priv_VisitReferences(
            unit, [&](G_GameObject_ID inID) { found = found || inID == inUnitID; },
            [](G_UnitDef_FileData_State&) {});
    });
    return found;
}

// Once an entry fails, the short-circuit stops further checks, though the walk continues. A
// failure posts one error message.
bool G_UnitDef_CheckIntegrity()
{
    bool intact = true;
    G_UnitDef_ForEach<G_UnitDef>(sPriv_MasterUnitListPtr, [&](G_UnitDef* unit) {
        intact = intact && unit != nullptr && unit->integrity == kU_Utils_IntegrityWord;
    });
    if (!intact)
        G_Message_New("Unit Manager Integrity FAILURE", kG_Message_Type_Error, false, nullptr);
    return intact;
}

// Uses plain new rather than the nothrow form, and does not reset the family counters. Marking the
// registry initialised lets G_UnitDef_ShutDown dispose the added unit.
void G_UnitDef_MasterList_Test_Add(G_UnitDef* inUnit)
{
    if (sPriv_MasterUnitListPtr == nullptr)
        sPriv_MasterUnitListPtr = new U_LinkedList;
    if (sPriv_FamilyListPtr == nullptr)
        sPriv_FamilyListPtr = new U_LinkedList;
    sPriv_MasterUnitListPtr->CreateAndAddLink(inUnit);
    Priv_MasterListChanged();
    Priv_AddToFamily(inUnit);
    sPriv_Initialised = true;
}
