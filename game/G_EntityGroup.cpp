// Entity groups and the entity pool: the 1,000 entities made once at start-up, the active
// groups (the permanent group first), level objects waiting for their terrain row, spawn
// requests, entry notices, and disposal of entities with their children, coins and spawns.
#include "G_EntityGroup.h"

#include "G_Level.h"

#include "G_Bgnd.h"
#include "G_Console.h"
#include "G_Message.h"
#include "G_Notice.h"
#include "U_App.h"
#include "U_Error.h"
#include "U_Manager.h"
#include "U_Utils.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
// Passed with __LINE__ to the memory and data failure reports so that they name this file.
constexpr const char* kPriv_File = "G_EntityGroup";
// Registered with the manager in G_EG_Init and deregistered under the same name in G_EG_ShutDown.
constexpr const char* kPriv_ManagerName = "Entity Group";

// Every entity comes from this pool: Take on spawn and Release on removal, FreeAll at level start,
// and Make and Destroy once per Init and ShutDown pair.
G_GameObject_Pool<G_Entity, kG_EG_NumPooledEntities> sPriv_PreallocEntitiesInfo;
// Makes repeated G_EG_Init calls build the pool only once, and lets G_EG_ShutDown destroy it only
// after it was made.
bool sPriv_PoolMade = false;
// The permanent group is always link 0 because level start adds it at the list's start. The list
// is null before the first level start and after shutdown, and G_EG_RequestSpawn does nothing
// while it is null.
U_LinkedList* sPriv_ActiveGroupListPtr = nullptr;
// Level objects still waiting for their terrain row. Each group is deleted from this list as it
// turns into a spawn request, so it spawns once.
U_LinkedList* sPriv_RequiredGroupsListPtr = nullptr;
// Copies of the entry notices already shown by units that show theirs once only. Each copy is a
// 64-byte buffer.
U_LinkedList* sPriv_NoticeListPtr = nullptr;
// Reset to the first unique number at each level start and set to -1 at shutdown. Because a number
// is never reused within a level, a stale G_Entity_Ref can be detected.
int32_t sPriv_NextUniqueNum = kG_EG_FirstUniqueEntityNum;
// The permanent group takes the first number at level start, and each new group takes the next
// one.
int32_t sPriv_NextGroupNum = kG_EG_PermanentGroupNum;
// Keeps the "Reached Entity Limit" message to one per level, because level start clears it.
bool sPriv_EntityLimitReported = false;
// Raised through G_EG_Priv_CountGroundTarget and lowered when a dead entity whose unit is in the
// ground accuracy count is removed.
int32_t sPriv_NumGroundAccuracyLive = 0;
// While false, units that may spawn only while players are active are refused. Init sets it back
// to true.
bool sPriv_PlayerActiveSpawns = true;
// The permanent group has rank 0 and level start sets this to 1. Each new group takes the next
// rank, so entities of a later group sort after all entities of an earlier one.
int32_t sPriv_NextWalkRank = 0;

// The collision files: one per combination of the fixed collision flags of a unit that can
// be hit by player projectiles. Each holds its entities sorted by walk key; no file can hold
// more than the pool.
constexpr int kPriv_NumCollisionFiles = 8;
// Entries from 0 to size - 1 are kept in ascending walk-key order, so that lookups can binary
// search.
struct Priv_CollisionFile {
    int32_t size;
    G_Entity* entities[kG_EG_NumPooledEntities];
};
// Zero-initialised, so every file starts empty.
Priv_CollisionFile sPriv_CollisionFiles[kPriv_NumCollisionFiles] = {};
// Raised on every filing, unfiling and clear, so a value saved earlier that differs from the
// current one shows that the files have changed since then.
uint32_t sPriv_CollisionFilingVersion = 0;

// Packs the three flags into bits: ground is 1, harmless is 2 and projectile is 4. For example, a
// ground, harmless, non-projectile unit goes to file 3, and a harmful air projectile goes to file
// 4. Together the bits give exactly the eight files.
int Priv_CollisionFileIndex(bool inGround, bool inHarmless, bool inProjectile)
{
    return (inGround ? 1 : 0) | (inHarmless ? 2 : 0) | (inProjectile ? 4 : 0);
}

bool Priv_IsGroundUnit(const G_UnitDef* inUnit) { return inUnit->unitType == kG_UnitDef_Type_Ground; }

// The ordering used by both upper_bound and lower_bound on the files. It must match the order in
// which the files are kept.
bool Priv_WalkKeyBefore(const G_Entity* a, const G_Entity* b) { return a->fWalkKey < b->fWalkKey; }

// A console command's name and its help text, as they are passed to the registration.
struct Priv_Command {
    const char* name;
    const char* help;
};
const Priv_Command kPriv_Commands[] = {
    {"NUMEG", "Displays the number of Entity Groups currently in use.  There will always be at least 1 Group."},
    {"NUMENT", "Displays the number of Entities currently in use."},
    {"LOGENT", "Logs details about all Entities currently in use, to file."},
    {"TRACKENT", "Given the ID of an Entity, displays a message when that Entity is spawned."},
    {"ENTSTATES", "Given the ID of an Entity, displays the Entity's current State."},
    {"SPAWN", "Given the ID of an Entity, attempts to spawn an instance of the Entity."},
    {"SPAWNTOP", "Given the ID of an Entity, attempts to spawn an instance of the Entity at the top of the screen."},
    {"ENTID", "Displays the ID of all active Entities."},
    {"ENTFAMILIES", "Displays the Family names of all active Entities."},
    {"ENTNAMES", "Displays the names of all active Entities."},
    {"ENTGD", "Displays the number of active, destructible ground Entities in the game area."},
    {"PLAYERACTIVESPAWNS", "Toggles the spawning of Entities that can only be spawned when a Player is active."},
};

// The debug commands are never registered, so their handlers never run.
bool Priv_NoCommand(const char*) { return false; }

// A failed allocation goes to the memory failure report. Every field is given a neutral value, and
// groupNum stays -1 until the caller gives the group a number.
G_EG_Group* Priv_NewGroup(const char* inWhat)
{
    auto* group = new (std::nothrow) G_EG_Group;
    if (group == nullptr)
        U_Assert_MemFailure(inWhat, kPriv_File, __LINE__);
    group->groupNum = -1;
    group->unitID = kG_GameObject_ID_None;
    group->x = group->y = 0.0f;
    group->numSpawned = group->numAlive = group->numDestroyed = 0;
    group->fEntityListPtr = nullptr;
    group->editorHeading = 0;
    group->stationary = group->terrainEffects = false;
    group->walkRank = 0;
    group->nextWalkSeq = 0;
    return group;
}

// Allocates without throwing, so that a failure reaches the same memory failure report as groups
// do.
U_LinkedList* Priv_NewList(const char* inWhat)
{
    auto* list = new (std::nothrow) U_LinkedList;
    if (list == nullptr)
        U_Assert_MemFailure(inWhat, kPriv_File, __LINE__);
    return list;
}

// Deletes the group's entity list before the group. A group with no list is fine, because deleting
// null does nothing.
void Priv_DisposeGroup(G_EG_Group* inGroup)
{
    delete inGroup->fEntityListPtr;
    delete inGroup;
}

// Takes the pointer by reference and nulls it, so a second call on the same list returns at once.
void Priv_DisposeGroupList(U_LinkedList*& inOutList)
{
    if (inOutList == nullptr)
        return;
    G_UnitDef_ForEach<G_EG_Group>(inOutList, Priv_DisposeGroup);
    delete inOutList;
    inOutList = nullptr;
}

// Each notice text was allocated as char[64], so it is freed with delete[] before the list itself.
void Priv_DisposeNoticeList()
{
    if (sPriv_NoticeListPtr == nullptr)
        return;
    G_UnitDef_ForEach<char>(sPriv_NoticeListPtr, [](char* text) { delete[] text; });
    delete sPriv_NoticeListPtr;
    sPriv_NoticeListPtr = nullptr;
}

// Relies on level start putting the permanent group first. Returns null when there is no list or
// the list is empty.
G_EG_Group* Priv_PermanentGroup()
{
    if (sPriv_ActiveGroupListPtr == nullptr || sPriv_ActiveGroupListPtr->GetNumLinks() == 0)
        return nullptr;
    return static_cast<G_EG_Group*>(sPriv_ActiveGroupListPtr->GetNthLinkObject(0));
}

bool Priv_IsPermanent(const G_EG_Group* inGroup) { return inGroup->groupNum == kG_EG_PermanentGroupNum; }

// True only when the entity's slot is in range, in use, and holds this very pointer. An entity
// that has already been released, or whose slot now holds another entity, fails the test.
bool Priv_IsInPoolUse(const G_Entity* inEntity)
{
    const int32_t index = inEntity->fPoolIndex;
    return index >= 0 && index < kG_EG_NumPooledEntities && sPriv_PreallocEntitiesInfo.table[index].inUse &&
           sPriv_PreallocEntitiesInfo.table[index].ptr == inEntity;
}

// Unfiles before releasing, so no collision file keeps a pointer to a free slot. A slot that is
// already free is skipped, so releasing twice changes nothing.
void Priv_ReleaseEntity(G_Entity* inEntity)
{
    const int32_t index = inEntity->fPoolIndex;
    if (index < 0 || index >= kG_EG_NumPooledEntities || !sPriv_PreallocEntitiesInfo.table[index].inUse)
        return;
    G_EG_Priv_UnfileForCollisions(inEntity);
    sPriv_PreallocEntitiesInfo.Release(inEntity);
}

// Compares at most 63 characters, the length kept by Priv_AddNoticeListElement, so a long text
// still matches its stored copy.
bool Priv_IsNoticeListed(const char* inText)
{
    bool listed = false;
    G_UnitDef_ForEach<char>(sPriv_NoticeListPtr, [&](char* text) {
        if (std::strncmp(text, inText, 63) == 0)
            listed = true;
    });
    return listed;
}

// An empty text is not stored. At most 63 characters go into the 64-byte copy.
void Priv_AddNoticeListElement(const char* inText)
{
    if (inText[0] == '\0')
        return;
    auto* copy = new (std::nothrow) char[64];
    if (copy == nullptr)
        U_Assert_MemFailure("newNoticeElementPtr", kPriv_File, __LINE__);
    U_Utils_String_Safe_strncpy(copy, inText, 63);
    sPriv_NoticeListPtr->CreateAndAddLink(copy);
}

// The text "none" means no notice. The list is shared by all units, so a once-only unit also skips
// a text that another once-only unit has already shown. Units that are not once-only never add to
// the list.
void Priv_RequestSpawnNotice(const char* inText, G_UnitDef* inUnit, int inGameTime)
{
    if (std::strcmp(inText, "none") == 0)
        return;
    if (inUnit->fileData.displayNoticeOnceOnly) {
        if (Priv_IsNoticeListed(inText))
            return;
        Priv_AddNoticeListElement(inText);
    }
    G_Notice_Settings notice = kG_Notice_DefaultSettings;
    notice.text = inText;
    notice.locked = false;
    notice.fadeIn = true;
    notice.delayFrames = inUnit->fileData.entryNoticeDelay;
    notice.sound = inUnit->fileData.entryNoticeSound;
    G_Notice_Request(&notice, inGameTime);
}

// The group size is drawn between a minimum of at least 1 and a maximum, both capped at the pool
// size; a maximum below the minimum pulls the minimum down to it. For example, a minimum of 0 and
// a maximum of 0 give n = 0, and the caller refuses that. Each of the n candidates is then kept on
// its own when the random draw does not exceed appearsPercent. At 100 all are kept and at 0 none
// are.
int Priv_GetNumToSpawn(const G_UnitDef* inUnit)
{
    // Group sizes come from the data: bounded by the pool, which no group can outgrow.
    int max = inUnit->fileData.numInGroupMax;
    int min = inUnit->fileData.numInGroupMin < 1 ? 1 : inUnit->fileData.numInGroupMin;
    if (max > kG_EG_NumPooledEntities)
        max = kG_EG_NumPooledEntities;
    if (min > kG_EG_NumPooledEntities)
        min = kG_EG_NumPooledEntities;
    if (min > max)
        min = max;
    int n = min;
    if (max != min)
        n = U_Utils_RandomInt(min, max);
    const int percent = inUnit->fileData.appearsPercent;
    if (percent == 100)
        return n;
    if (percent == 0)
        return 0;
    int kept = 0;
    for (int i = 0; i < n; ++i)
        if (!(percent < U_Utils_RandomInt(0, 100)))
            ++kept;
    return kept;
}

bool Priv_AnyOfUnit(G_GameObject_ID inUnitID) { return G_EG_Priv_FindActiveEntityByID(inUnitID) != nullptr; }

// Only entities not yet disposed are matched. They are deleted rather than destroyed and release
// no coins, because the last argument is false.
void Priv_DisposeByIDAndPlayer(G_GameObject_ID inUnitID, G_Game_PlayerNum inPlayer, bool inDestroy)
{
    G_EG_Priv_ForEachEntity([&](G_EG_Group* group, G_Entity* entity) {
        if (!entity->fDisposed && entity->fUnit->unitID == inUnitID && entity->fOwnerPlayer == inPlayer)
            G_EG_Priv_DisposeEntity(group, entity, inDestroy, false);
        return true;
    });
}

// Children are matched by the owner's unique number, not its pointer, so a child of an earlier
// occupant of the same slot is not touched. A child whose state allows neither owner-destruction
// nor owner-deletion outlives its owner. On destruction, a child releases coins only if it has a
// credit player.
void Priv_DisposeChildren(const G_Entity* inOwner, bool inDestroy)
{
    const int32_t number = inOwner->fUniqueNum;
    G_EG_Priv_ForEachEntity([&](G_EG_Group* group, G_Entity* entity) {
        if (entity->fDisposed || entity == inOwner || entity->fOwner.uniqueNum != number)
            return true;
        const G_UnitDef_FileData_State& state = *entity->GetCurrentStatePtr();
        if (inDestroy && state.canBeDestroyedOnOwnerDestruction)
            G_EG_Priv_DisposeEntity(group, entity, true, entity->fCreditPlayer != kG_Game_PlayerNum_None);
        else if (!inDestroy && state.canBeDeletedOnOwnerDeletion)
            G_EG_Priv_DisposeEntity(group, entity, false, false);
        return true;
    });
}

// The owner reference keeps the owner's current unique number, so G_EG_RequestSpawn can tell later
// whether that owner is still the entity in its pool slot.
void Priv_SpawnAt(G_GameObject_ID inID, G_Entity* inOwner, G_Game_PlayerNum inOwnerPlayer)
{
    if (inID == kG_GameObject_ID_None)
        return;
    G_EG_SpawnRequest request = kG_EG_DefaultSpawnRequest;
    request.id = inID;
    request.loc = inOwner->fLoc;
    request.owner = {inOwner, inOwner->fUniqueNum};
    request.ownerPlayer = inOwnerPlayer;
    G_EG_RequestSpawn(&request, nullptr, nullptr);
}
}  // namespace

U_LinkedList* G_EG_Priv_GetActiveGroups() { return sPriv_ActiveGroupListPtr; }

// Every entity gets a walk key, even one that is never filed. The key is the rank in the high 32
// bits and the group's next sequence in the low 32 bits; for example, rank 2 and sequence 5 give
// 0x0000000200000005. upper_bound places the entity after any equal key, and move_backward opens
// the slot. end + 1 stays inside the array because the size is below the pool size. A full file
// leaves the entity unfiled, with -1.
void G_EG_Priv_FileForCollisions(G_EG_Group* inGroup, G_Entity* inEntity)
{
    inEntity->fWalkKey = (static_cast<uint64_t>(static_cast<uint32_t>(inGroup->walkRank)) << 32) |
                         inGroup->nextWalkSeq++;
    inEntity->fCollisionFile = -1;
    const G_UnitDef* unit = inEntity->fUnit;
    if (unit == nullptr || !unit->fileData.canBeHitByPlayerProjectile)
        return;
    const int index =
        Priv_CollisionFileIndex(Priv_IsGroundUnit(unit), unit->fileData.harmlessToPlayers, unit->fileData.playerProjectile);
    Priv_CollisionFile& file = sPriv_CollisionFiles[index];
    if (file.size >= kG_EG_NumPooledEntities)
        return;
    G_Entity** end = file.entities + file.size;
    G_Entity** at = std::upper_bound(file.entities, end, inEntity, Priv_WalkKeyBefore);
    std::move_backward(at, end, end + 1);
    *at = inEntity;
    ++file.size;
    inEntity->fCollisionFile = index;
    ++sPriv_CollisionFilingVersion;
}

// The index is cleared before the search, so an entity not found in its file still reads as
// unfiled. lower_bound finds the entity's key, and std::move closes the gap by shifting the tail
// down one place.
void G_EG_Priv_UnfileForCollisions(G_Entity* inEntity)
{
    const int index = inEntity->fCollisionFile;
    if (index < 0 || index >= kPriv_NumCollisionFiles)
        return;
    inEntity->fCollisionFile = -1;
    Priv_CollisionFile& file = sPriv_CollisionFiles[index];
    G_Entity** end = file.entities + file.size;
    G_Entity** at = std::lower_bound(file.entities, end, inEntity, Priv_WalkKeyBefore);
    if (at == end || *at != inEntity)
        return;
    std::move(at + 1, end, at);
    --file.size;
    ++sPriv_CollisionFilingVersion;
}

// Resets the index of each filed entity before emptying its file, so no entity keeps pointing at a
// file that no longer holds it.
void G_EG_Priv_ClearCollisionFiles()
{
    for (Priv_CollisionFile& file : sPriv_CollisionFiles) {
        for (int32_t i = 0; i < file.size; ++i)
            file.entities[i]->fCollisionFile = -1;
        file.size = 0;
    }
    ++sPriv_CollisionFilingVersion;
}

// The sizes are handed out as pointers, so whoever holds the candidates sees each file's current
// length. For example, a harmful, non-ground player projectile looks at projectile file 6 (2|4)
// and at non-projectile file 2. A unit that is not a player projectile gets only the first list,
// and the second stays null.
G_EG_CollisionCandidates G_EG_Priv_GetCollisionCandidates(const G_UnitDef* inUnit)
{
    // A pair needs the same unit type, differing harmlessness, and either an entity that is a
    // player projectile against one that can be hit by them, or the other way round; so the
    // other one is always filed, and is a player projectile unless this one is.
    const bool ground = Priv_IsGroundUnit(inUnit);
    const bool otherHarmless = !inUnit->fileData.harmlessToPlayers;
    const Priv_CollisionFile& projectiles =
        sPriv_CollisionFiles[Priv_CollisionFileIndex(ground, otherHarmless, true)];
    G_EG_CollisionCandidates candidates = {{projectiles.entities, nullptr}, {&projectiles.size, nullptr}};
    if (inUnit->fileData.playerProjectile) {
        const Priv_CollisionFile& others = sPriv_CollisionFiles[Priv_CollisionFileIndex(ground, otherHarmless, false)];
        candidates.lists[1] = others.entities;
        candidates.sizes[1] = &others.size;
    }
    return candidates;
}

uint32_t G_EG_Priv_GetCollisionFilingVersion() { return sPriv_CollisionFilingVersion; }

// Counters are reset on every call, but the pool is made only on the first call after start-up or
// shutdown. Every command is registered with a handler that returns false.
void G_EG_Init()
{
    U_Manager_Register(kPriv_ManagerName, true);
    sPriv_NextUniqueNum = kG_EG_FirstUniqueEntityNum;
    sPriv_NextGroupNum = kG_EG_PermanentGroupNum;
    sPriv_EntityLimitReported = false;
    sPriv_PlayerActiveSpawns = true;
    if (!sPriv_PoolMade) {
        sPriv_PreallocEntitiesInfo.Make("sPriv_PreallocEntitiesInfo.entityPtrTable[i].ptrToEntity", kPriv_File);
        sPriv_PoolMade = true;
    }
    for (const Priv_Command& command : kPriv_Commands)
        G_Console_RegisterCommand(command.name, command.help, Priv_NoCommand, false, true, false);
}

// The required list is disposed before the active one, and then the notice copies are freed. The
// counters become -1 until the next level start. Only the sizes of the collision files are zeroed,
// because the pooled entities themselves go with the pool.
void G_EG_ShutDown()
{
    U_Manager_Deregister(kPriv_ManagerName, true);
    Priv_DisposeGroupList(sPriv_RequiredGroupsListPtr);
    Priv_DisposeGroupList(sPriv_ActiveGroupListPtr);
    Priv_DisposeNoticeList();
    sPriv_NextUniqueNum = -1;
    sPriv_NextGroupNum = -1;
    if (sPriv_PoolMade) {
        sPriv_PreallocEntitiesInfo.Destroy();
        sPriv_PoolMade = false;
    }
    for (Priv_CollisionFile& file : sPriv_CollisionFiles)
        file.size = 0;
}

// The pool is freed before the collision files are cleared, so nothing filed is left outside the
// pool. The groups are disposed after that. Level objects with no unit are skipped, and those with
// an unknown unit are logged and skipped. Ground units are moved 32 units to the left. Queued
// groups keep groupNum -1 until they spawn.
void G_EG_ResetAtLevelStart(U_LinkedList* inLevelObjects)
{
    sPriv_EntityLimitReported = false;
    sPriv_PreallocEntitiesInfo.FreeAll();
    G_EG_Priv_ClearCollisionFiles();
    Priv_DisposeGroupList(sPriv_ActiveGroupListPtr);
    sPriv_ActiveGroupListPtr = Priv_NewList("sPriv_ActiveGroupListPtr");
    Priv_DisposeNoticeList();
    sPriv_NoticeListPtr = Priv_NewList("sPriv_NoticeListPtr");
    sPriv_NextUniqueNum = kG_EG_FirstUniqueEntityNum;
    sPriv_NextGroupNum = kG_EG_PermanentGroupNum;
    sPriv_NumGroundAccuracyLive = 0;

    G_EG_Group* permanent = Priv_NewGroup("permGroupPtr");
    permanent->unitID = kG_EG_PermanentGroupID;
    permanent->groupNum = sPriv_NextGroupNum++;
    permanent->walkRank = 0;
    sPriv_NextWalkRank = 1;
    permanent->fEntityListPtr = Priv_NewList("permGroupPtr->fEntityListPtr");
    sPriv_ActiveGroupListPtr->CreateAndAddLinkAtStart(permanent);

    Priv_DisposeGroupList(sPriv_RequiredGroupsListPtr);
    sPriv_RequiredGroupsListPtr = Priv_NewList("sPriv_RequiredGroupsListPtr");
    G_UnitDef_ForEach<G_Level_Object>(inLevelObjects, [](G_Level_Object* object) {
        if (object->unit == kG_GameObject_ID_None)
            return;
        G_UnitDef* unit = G_UnitDef_MasterList_GetRefPtrForID(object->unit);
        if (unit == nullptr) {
            char text[5];
            G_GameObject_GetStringID(object->unit, text);
            U_App_Log("\n    NOTE:  An invalid Unit ID ('%s') was found in a Level Object. It will be skipped.", text);
            return;
        }
        G_UnitDef_LoadResourcesForUnit(unit);
        G_EG_Group* group = Priv_NewGroup("newGroupPtr");
        group->unitID = object->unit;
        group->editorHeading = object->heading;
        group->stationary = object->isStationary;
        group->terrainEffects = object->enableTerrainEffects;
        group->x = static_cast<float>(object->x);
        group->y = static_cast<float>(object->y);
        if (unit->unitType == kG_UnitDef_Type_Ground)
            group->x -= 32.0f;
        sPriv_RequiredGroupsListPtr->CreateAndAddLink(group);
    });
}

// A group spawns when its truncated y equals the row. Its link is deleted and i is stepped back,
// so the count stays in step with the shrinking list. The request copies the group's fields before
// the group is freed.
void G_EG_CheckForMapSpawnsAtRow(int inRow)
{
    if (inRow < 0 || sPriv_RequiredGroupsListPtr == nullptr)
        return;
    U_LinkRef ref;
    for (int32_t i = 0; i < sPriv_RequiredGroupsListPtr->GetNumLinks(); ++i) {
        auto* group = static_cast<G_EG_Group*>(sPriv_RequiredGroupsListPtr->GetNextLinkObject(ref));
        if (U_Utils_TruncateToInt(group->y) != inRow)
            continue;
        G_EG_SpawnRequest request = kG_EG_DefaultSpawnRequest;
        request.id = group->unitID;
        request.loc = {group->x, group->y};
        request.fromMap = true;
        request.editorHeading = group->editorHeading;
        request.stationary = group->stationary;
        request.terrainEffects = group->terrainEffects;
        sPriv_RequiredGroupsListPtr->DeleteLink(ref.link, ref);
        --i;
        Priv_DisposeGroup(group);
        G_EG_RequestSpawn(&request, nullptr, nullptr);
    }
}

// A full pool is logged and gives null, and a failed Take is reported as a data failure. The pool
// index is saved around Reset and put back, because G_EG_Priv_DisposeEntity's release path and
// Priv_IsInPoolUse depend on it.
G_Entity* G_EG_Priv_GetFreeEntity()
{
    auto& pool = sPriv_PreallocEntitiesInfo;
    if (pool.IsFull()) {
        U_App_Log("\nDEBUG: Reached the end of preallocated Entity list!  Num in use: %i", pool.numInUse);
        return nullptr;
    }
    G_Entity* entity = pool.Take();
    if (entity == nullptr)
        U_Assert_DataFailure("indexToUse not_eq kG_EG_NoEntityOwner", kPriv_File, __LINE__);
    const int32_t index = entity->fPoolIndex;
    entity->Reset();
    entity->fPoolIndex = index;
    return entity;
}

int32_t G_EG_Priv_NextUniqueNum() { return sPriv_NextUniqueNum++; }
void G_EG_Priv_CountGroundTarget() { ++sPriv_NumGroundAccuracyLive; }

namespace {
// While this is set, G_EG_RequestSpawn hands every request to it and makes no entity.
G_EG_Test_SpawnSink sPriv_TestSpawnSink = nullptr;
}  // namespace

void G_EG_Test_SetSpawnSink(G_EG_Test_SpawnSink inSink) { sPriv_TestSpawnSink = inSink; }

// outRef is cleared first, so every early return leaves it as kG_Entity_NoRef. The checks run in
// this order: a missing ID fails, there are no active groups yet, the unit is unknown, the count
// comes out zero, the player-activity gating, the unit already exists, and the pool capacity. The
// whole group is refused when it cannot fit. For example, with five free slots, a group of six
// spawns none.
void G_EG_RequestSpawn(const G_EG_SpawnRequest* inRequest, G_Entity_Ref* outRef, G_UnitDef* inUnit)
{
    if (outRef != nullptr)
        *outRef = kG_Entity_NoRef;
    if (sPriv_TestSpawnSink != nullptr) {
        sPriv_TestSpawnSink(inRequest, outRef);
        return;
    }
    if (inRequest->id == kG_GameObject_ID_None)
        U_Assert_DataFailure("inRequestPtr->id not_eq kG_GameObject_ID_None", kPriv_File, __LINE__);
    if (sPriv_ActiveGroupListPtr == nullptr)
        return;
    const int t = G_Game_GameTime_Get();
    G_UnitDef* unit = inUnit != nullptr ? inUnit : G_UnitDef_MasterList_GetRefPtrForID(inRequest->id);
    if (unit == nullptr) {
        char text[5];
        G_GameObject_GetStringID(inRequest->id, text);
        U_App_Log("\nERROR: Couldn't get the Unit for Entity Group '%s'", text);
        return;
    }
    const int n = Priv_GetNumToSpawn(unit);
    if (n < 1)
        return;
    const G_UnitDef_FileData& data = unit->fileData;
    if (data.canBeSpawnedOnlyWhenPlayersActive &&
        (!sPriv_PlayerActiveSpawns || !G_Game_Player_IsAnyActive() || G_Game_IsWaitingForLevelToEnd()))
        return;
    if (data.doNotSpawnIfTypeAlreadyExists && Priv_AnyOfUnit(unit->unitID))
        return;
    if (sPriv_PreallocEntitiesInfo.numInUse + n > kG_EG_NumPooledEntities) {
        if (!sPriv_EntityLimitReported) {
            G_Message_New("Reached Entity Limit", kG_Message_Type_Error, false, nullptr);
            sPriv_EntityLimitReported = true;
        }
        return;
    }
    // Earlier entities of this unit owned by the requesting player are deleted before the new ones
    // are placed.
    if (data.deleteExistingEntitiesOfThisTypeOwnedByPlayer && inRequest->ownerPlayer != kG_Game_PlayerNum_None)
        Priv_DisposeByIDAndPlayer(unit->unitID, inRequest->ownerPlayer, false);

    G_EG_Group* group;
    G_EG_Group* permanent = Priv_PermanentGroup();
    // An owner that is dead but not yet removed (its drop, its coins, its deletion spawn) still
    // belongs to its group; one already removed, or whose record now holds another entity,
    // belongs to none.
    const G_Entity* owner = inRequest->owner.entity;
    // The owner counts only if its unique number still matches, its slot still holds it, and it
    // belongs to the permanent group.
    const bool ownerPermanent = owner != nullptr && owner->fUniqueNum == inRequest->owner.uniqueNum &&
                                Priv_IsInPoolUse(owner) && owner->fGroupNum == kG_EG_PermanentGroupNum;
    // A single spawn with no owner, or with a permanent owner, joins the permanent group.
    // numSpawned is set to 1 each time and numAlive grows. Any other spawn gets a new group with
    // its own number and rank, and starts with n alive.
    if (n == 1 && permanent != nullptr && (owner == nullptr || ownerPermanent)) {
        group = permanent;
        group->numSpawned = 1;
        ++group->numAlive;
        if (group->fEntityListPtr == nullptr)
            group->fEntityListPtr = Priv_NewList("permGroupPtr->fEntityListPtr");
    } else {
        group = Priv_NewGroup("newGroupPtr");
        group->unitID = unit->unitID;
        group->numSpawned = group->numAlive = n;
        group->editorHeading = inRequest->editorHeading;
        group->stationary = inRequest->stationary;
        group->terrainEffects = inRequest->terrainEffects;
        group->fEntityListPtr = Priv_NewList("newGroupPtr->fEntityListPtr");
        group->groupNum = sPriv_NextGroupNum++;
        group->walkRank = sPriv_NextWalkRank++;
        sPriv_ActiveGroupListPtr->CreateAndAddLink(group);
    }
    group->x = inRequest->loc.x;
    // Map objects carry a terrain row, so the top of the update rectangle is subtracted to give a
    // screen-relative y.
    group->y = inRequest->fromMap
                   ? static_cast<float>(U_Utils_TruncateToInt(inRequest->loc.y) - G_Bgnd_GetUpdateRectTop())
                   : inRequest->loc.y;
    bool headingSet;
    int heading;
    // An explicit heading wins. Otherwise the editor heading applies only when the unit asks for
    // its heading to be set in the editor.
    if (inRequest->setHeading) {
        headingSet = true;
        heading = inRequest->heading;
    } else {
        headingSet = data.initialHeadingSetInEditor;
        heading = inRequest->editorHeading;
    }
    // The request is copied for the set-up: the stationary and terrain flags of a map spawn
    // come from the group.
    G_EG_SpawnRequest request = *inRequest;
    // delaySum is passed by pointer, so each call sees the sum left by the previous one. Only the
    // first entity's reference goes back through outRef.
    int delaySum = 0;
    for (int i = 0; i < n; ++i)
        G_EG_Priv_SpawnEntity(group, unit, &request, t, &delaySum, headingSet, heading, i == 0 ? outRef : nullptr);
    // The notice is requested once per group, after all its entities have been made.
    if (data.entryNotice[0] != '\0')
        Priv_RequestSpawnNotice(data.entryNotice, unit, t);
}

// Because unique numbers are not reused within a level, a reference whose slot has been refilled
// fails the number test. An entity that is dead but not yet removed also fails.
bool G_EG_Priv_IsEntityRefValid(const G_Entity_Ref* inRef)
{
    return inRef->entity != nullptr && inRef->entity->fUniqueNum == inRef->uniqueNum && !inRef->entity->fDead;
}

// The walk stops at the first entity of the unit, so it returns that first match. Entities are not
// checked for fDead.
G_Entity* G_EG_Priv_FindActiveEntityByID(G_GameObject_ID inUnitID)
{
    G_Entity* found = nullptr;
    G_EG_Priv_ForEachEntity([&](G_EG_Group*, G_Entity* entity) {
        if (entity->fUnit != nullptr && entity->fUnit->unitID == inUnitID)
            found = entity;
        return found == nullptr;
    });
    return found;
}

// A repeat call returns the group's current empty-state answer without counting again. killed
// becomes true when destructions reach numSpawned; for example, the third destruction in a group
// of three does it. The permanent group always has numSpawned 1, but it is excluded from the
// group-kill coin. Coins go only to destroyed entities that were not picked up, and their number
// is capped at the pool size.
bool G_EG_Priv_DisposeEntity(G_EG_Group* inGroup, G_Entity* inEntity, bool inDestroy, bool inRelease)
{
    // Every path that ends an entity comes here; it is counted once, however many reach it.
    if (inEntity->fDisposed)
        return inGroup->numAlive < 1 && !Priv_IsPermanent(inGroup);
    inEntity->fDisposed = true;
    const G_UnitDef_FileData& data = inEntity->fUnit->fileData;
    const G_UnitDef_Destruction& d = data.destruction;
    if (inEntity->fHasSpawnSets) {
        if (inDestroy && d.destructDestroyChildren)
            Priv_DisposeChildren(inEntity, true);
        if (d.destructDeleteChildren)
            Priv_DisposeChildren(inEntity, false);
    }
    bool killed = false;
    if (inDestroy) {
        ++inGroup->numDestroyed;
        killed = inGroup->numDestroyed >= inGroup->numSpawned;
    }
    if (inRelease && inDestroy && !inEntity->fPickedUp) {
        if (d.destructCoin != kG_GameObject_ID_None && d.destructNumCoinsToRelease > 0) {
            const int coins = d.destructNumCoinsToRelease < kG_EG_NumPooledEntities ? d.destructNumCoinsToRelease
                                                                                    : kG_EG_NumPooledEntities;
            for (int i = 0; i < coins; ++i)
                Priv_SpawnAt(d.destructCoin, inEntity, kG_Game_PlayerNum_None);
        }
        if (!Priv_IsPermanent(inGroup) && killed && d.destructCoinOnGroupKill != kG_GameObject_ID_None)
            Priv_SpawnAt(d.destructCoinOnGroupKill, inEntity, kG_Game_PlayerNum_None);
    }
    if (inDestroy)
        inEntity->Destroy(inEntity->fCreditPlayer, G_Game_GameTime_Get());
    inEntity->fDead = true;
    --inGroup->numAlive;
    // Returns true when a non-permanent group has nothing left alive. The permanent group is never
    // reported empty.
    return inGroup->numAlive < 1 && !Priv_IsPermanent(inGroup);
}

namespace {
// Stops the walk at the first dead entity and reports it.
bool Priv_AnyDead()
{
    bool any = false;
    G_EG_Priv_ForEachEntity([&](G_EG_Group*, G_Entity* entity) {
        any = entity->fDead;
        return !any;
    });
    return any;
}

// For each dead entity, in this order: lower the ground-accuracy count, draw it into the terrain
// if the unit says so, destroy the owner if still valid, make the deletion spawn (only when not
// destroyed), dispose it unless already disposed (with coins only when a credit player is set),
// then release its slot and delete its link. Empty groups other than the permanent one are freed.
void Priv_RemoveDeadPass()
{
    // Groups and entities are walked in list order; the spawns this pass makes are appended
    // and are walked too (they are alive and stay).
    G_EG_Priv_WalkList<G_EG_Group>(sPriv_ActiveGroupListPtr, [](G_EG_Group* inGroup) {
        if (inGroup->fEntityListPtr == nullptr)
            return kG_EG_Walk_Next;
        G_EG_Priv_WalkList<G_Entity>(inGroup->fEntityListPtr, [inGroup](G_Entity* entity) {
            if (!entity->fDead)
                return kG_EG_Walk_Next;
            const G_UnitDef_FileData& data = entity->fUnit->fileData;
            if (data.includeInGroundAccuracyCount)
                --sPriv_NumGroundAccuracyLive;
            if (data.destruction.destructDrawToTerrain) {
                entity->fDrawIntoBackground = true;
                entity->fDrawImmediately = false;
                entity->fDrawShadow = data.castsShadows;
                entity->Draw();
            }
            // An entity disposed earlier in the frame (with its owner, by its player, by number)
            // still destroys its owner and makes its deletion spawn here; only its disposal is
            // not repeated.
            const G_UnitDef_FileData_State& state = *entity->GetCurrentStatePtr();
            if (entity->fDestroyed && state.destroyOwnerOnDestruction && G_EG_Priv_IsEntityRefValid(&entity->fOwner))
                entity->fOwner.entity->Destroy(entity->fCreditPlayer, G_Game_GameTime_Get());
            if (!entity->fDestroyed && data.coreIDs[kG_UnitDef_CoreID_DeletionSpawn] != kG_GameObject_ID_None &&
                entity->CanSpawnOnMedia())
                Priv_SpawnAt(data.coreIDs[kG_UnitDef_CoreID_DeletionSpawn], entity, entity->fOwnerPlayer);
            if (!entity->fDisposed)
                G_EG_Priv_DisposeEntity(inGroup, entity, entity->fDestroyed,
                                        entity->fCreditPlayer != kG_Game_PlayerNum_None);
            Priv_ReleaseEntity(entity);
            return kG_EG_Walk_Delete;
        });
        if (Priv_IsPermanent(inGroup) || inGroup->fEntityListPtr->GetNumLinks() != 0)
            return kG_EG_Walk_Next;
        Priv_DisposeGroup(inGroup);
        return kG_EG_Walk_Delete;
    });
}
}  // namespace

// Before the first level start there are no groups, so nothing runs.
void G_EG_Priv_RemoveDeadEntities()
{
    if (sPriv_ActiveGroupListPtr == nullptr)
        return;
    // A disposal in the pass (children of a destroyed owner, an owner destroyed by its child)
    // may flag entities of groups the pass has already walked: they go in a further pass, so
    // that no dead entity outlives its frame.
    do
        Priv_RemoveDeadPass();
    while (Priv_AnyDead());
}

// Matches by the owning player rather than by an owner entity. Destruction is chosen before
// deletion when the state allows both. No coins are released.
void G_EG_DisposePlayersChildren(G_Game_PlayerNum inPlayer)
{
    if (inPlayer == kG_Game_PlayerNum_None)
        return;
    G_EG_Priv_ForEachEntity([&](G_EG_Group* group, G_Entity* entity) {
        if (entity->fDisposed || entity->fOwnerPlayer != inPlayer)
            return true;
        const G_UnitDef_FileData_State& state = *entity->GetCurrentStatePtr();
        if (state.canBeDestroyedOnOwnerDestruction)
            G_EG_Priv_DisposeEntity(group, entity, true, false);
        else if (state.canBeDeletedOnOwnerDeletion)
            G_EG_Priv_DisposeEntity(group, entity, false, false);
        return true;
    });
}

// Stops at the first entity with the number, because unique numbers are not repeated within a
// level.
void G_EG_ChangeStateOnWeaponPowerupReleaseByUniqueEntityNum(int inGameTime, int inUniqueNum)
{
    G_EG_Priv_ForEachEntity([&](G_EG_Group*, G_Entity* entity) {
        if (entity->fUniqueNum != inUniqueNum)
            return true;
        entity->ChangeToWeaponPowerupReleaseState(inGameTime);
        return false;
    });
}

// Deletes without destroying and without coins. The entity stays in its list, marked dead, until
// G_EG_Priv_RemoveDeadEntities removes it.
void G_EG_DisposeByUniqueEntityNum(int inUniqueNum)
{
    G_EG_Priv_ForEachEntity([&](G_EG_Group* group, G_Entity* entity) {
        if (entity->fUniqueNum != inUniqueNum)
            return true;
        G_EG_Priv_DisposeEntity(group, entity, false, false);
        return false;
    });
}

// After the scale fields are copied, CalculateDimensions runs so that the dimensions match the
// copied scale.
void G_EG_Priv_MatchOwnerAppearance(G_Entity* inEntity, G_Entity* inOwner, bool inVisibility, bool inScale,
                                    bool inGlow)
{
    if (inVisibility)
        inEntity->fVisibilityCurrent = inOwner->fVisibilityCurrent;
    if (inScale) {
        inEntity->fDimensionsDirty = inOwner->fDimensionsDirty;
        inEntity->fScaleCurrent = inOwner->fScaleCurrent;
        inEntity->fScaleTarget = inOwner->fScaleTarget;
        inEntity->fScaleRate = inOwner->fScaleRate;
        inEntity->CalculateDimensions();
    }
    if (inGlow) {
        inEntity->fGlowing = inOwner->fGlowing;
        inEntity->fGlowDescending = inOwner->fGlowDescending;
        inEntity->fGlowLevel = inOwner->fGlowLevel;
        inEntity->fGlowStep = inOwner->fGlowStep;
        inEntity->fGlowColor = inOwner->fGlowColor;
    }
}

// Counts list links, so entities that are dead but not yet removed are included. Returns 0 when
// there is no active list.
int G_EG_GetNumActive()
{
    int count = 0;
    G_UnitDef_ForEach<G_EG_Group>(sPriv_ActiveGroupListPtr, [&](G_EG_Group* group) {
        if (group->fEntityListPtr != nullptr)
            count += group->fEntityListPtr->GetNumLinks();
    });
    return count;
}

int G_EG_GetNumActiveGroups()
{
    return sPriv_ActiveGroupListPtr == nullptr ? 0 : sPriv_ActiveGroupListPtr->GetNumLinks();
}

int G_EG_Test_GetNumInUse() { return sPriv_PreallocEntitiesInfo.numInUse; }

// Dead entities stay listed after numAlive has dropped, so this holds only once
// G_EG_Priv_RemoveDeadEntities has cleared them. It also checks that the listed total equals the
// pool's count in use.
bool G_EG_Test_CheckInvariant()
{
    bool ok = true;
    G_UnitDef_ForEach<G_EG_Group>(sPriv_ActiveGroupListPtr, [&](G_EG_Group* group) {
        const int length = group->fEntityListPtr == nullptr ? 0 : group->fEntityListPtr->GetNumLinks();
        if (group->numAlive != length)
            ok = false;
    });
    return ok && G_EG_GetNumActive() == sPriv_PreallocEntitiesInfo.numInUse;
}
