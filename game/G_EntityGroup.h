// Entity groups: the pool of 1,000 entities created once at start-up, the groups entities
// live in, level objects waiting for their terrain row, spawn requests and the set-up of each
// spawned entity, the per-frame processing of every entity with collisions and pick-ups,
// removal with all its consequences, and the draw lists.
#pragma once
#include "G_Entity.h"
#include "G_Game.h"
#include "G_GameObject.h"
#include "U_LinkedList.h"
#include "U_Utils.h"

#include <cstdint>

constexpr int kG_EG_NumPooledEntities = 1000;
constexpr int32_t kG_EG_NoEntityOwner = -1;
constexpr int32_t kG_EG_FirstUniqueEntityNum = 1000;
constexpr int32_t kG_EG_PermanentGroupNum = 20000000;
// The permanent group's unit ID; its four bytes read "MREP".
constexpr G_GameObject_ID kG_EG_PermanentGroupID = G_GameObject_MakeID("MREP");

struct G_EG_SpawnRequest {
    G_GameObject_ID id;
    U_Utils_Vector loc;
    bool fromMap;
    bool setHeading;
    int32_t heading;
    G_Game_PlayerNum ownerPlayer;
    int32_t editorHeading;
    bool stationary;
    bool terrainEffects;
    G_Entity_Ref owner;
    float speedFactor;
};
constexpr G_EG_SpawnRequest kG_EG_DefaultSpawnRequest = {
    kG_GameObject_ID_None, {0.0f, 0.0f}, false, false, 0, kG_Game_PlayerNum_None, 0, false, false,
    kG_Entity_NoRef, 1.0f,
};

struct G_EG_Group {
    G_GameObject base;  // its integrity word and identity
    int32_t groupNum;
    G_GameObject_ID unitID;
    float x;
    float y;
    int32_t numSpawned;
    int32_t numAlive;
    int32_t numDestroyed;
    U_LinkedList* fEntityListPtr;
    int32_t editorHeading;
    bool stationary;
    bool terrainEffects;
    // The group's place in the walk (groups are only ever appended, so ranks rise along the
    // list) and the sequence number its next entity takes.
    int32_t walkRank;
    uint32_t nextWalkSeq;
};

void G_EG_Init();
void G_EG_ShutDown();
// levelObjects: the level's list of G_Level_Object (may be null).
void G_EG_ResetAtLevelStart(U_LinkedList* inLevelObjects);
void G_EG_CheckForMapSpawnsAtRow(int inRow);
// A refused request leaves outRef empty.
void G_EG_RequestSpawn(const G_EG_SpawnRequest* inRequest, G_Entity_Ref* outRef, G_UnitDef* inUnit);
void G_EG_CacheOwnerLocOffsetsAndAngles(G_Entity* inEntity);
void G_EG_DisposePlayersChildren(G_Game_PlayerNum inPlayer);
void G_EG_ChangeStateOnWeaponPowerupReleaseByUniqueEntityNum(int inGameTime, int inUniqueNum);
void G_EG_DisposeByUniqueEntityNum(int inUniqueNum);

bool G_EG_Process(int inGameTime);
void G_EG_BuildDrawList();

bool G_EG_RuleCondition_IsEntityTrackingPlayer(long inUnitID, U_Utils_Vector* inLoc, int inRange);
bool G_EG_RuleCondition_IsEntityActive(long inUnitID, U_Utils_Vector* inLoc, int inRange);
int G_EG_RuleCondition_GetNumEntitiesActive_ByEntityType(long inUnitID);
bool G_EG_RuleCondition_IsAnyDestroyableAirEntityActive();
bool G_EG_RuleCondition_IsAnyDestroyableGroundEntityActive();

int G_EG_GetNumActive();
int G_EG_GetNumActiveGroups();
bool G_EG_CheckIntegrity(bool inLog);

// Private to the entity modules.
bool G_EG_Priv_IsEntityRefValid(const G_Entity_Ref* inRef);
void G_EG_Priv_MatchOwnerAppearance(G_Entity* inEntity, G_Entity* inOwner, bool inVisibility, bool inScale,
                                    bool inGlow);
G_Entity* G_EG_Priv_FindActiveEntityByID(G_GameObject_ID inUnitID);
void G_EG_Priv_SpawnEntity(G_EG_Group* inGroup, G_UnitDef* inUnit, const G_EG_SpawnRequest* inRequest,
                           int inGameTime, int* inOutDelaySum, bool inHeadingSet, int inHeading,
                           G_Entity_Ref* outRef);
void G_EG_Priv_SetSpawnLoc(G_EG_Group* inGroup, G_Entity* inEntity);
void G_EG_Priv_SetSpawnVelocity(G_EG_Group* inGroup, G_Entity* inEntity, bool inHeadingSet, int inHeading,
                                G_Entity* inOwner, float inSpeedFactor);
void G_EG_Priv_SetUpCyclicMotion(G_Entity* inEntity);
G_Entity* G_EG_Priv_GetFreeEntity();
bool G_EG_Priv_DisposeEntity(G_EG_Group* inGroup, G_Entity* inEntity, bool inDestroy, bool inRelease);
void G_EG_Priv_RemoveDeadEntities();
bool G_EG_Priv_CheckEntityCollisions(G_Entity* inEntity, int inGameTime);
// The collision candidates: every entity whose unit can be hit by player projectiles, filed
// by the unit's fixed collision flags (air or ground, harmless to players, player projectile)
// in walk order. An entity is filed when it joins its group and unfiled when the pool takes
// it back.
void G_EG_Priv_FileForCollisions(G_EG_Group* inGroup, G_Entity* inEntity);
void G_EG_Priv_UnfileForCollisions(G_Entity* inEntity);
void G_EG_Priv_ClearCollisionFiles();
// The candidates an entity of unit inUnit may hit: up to two lists, each in walk order, and a
// count that changes whenever any list changes.
struct G_EG_CollisionCandidates {
    const G_Entity* const* lists[2];
    const int32_t* sizes[2];
};
G_EG_CollisionCandidates G_EG_Priv_GetCollisionCandidates(const G_UnitDef* inUnit);
uint32_t G_EG_Priv_GetCollisionFilingVersion();
// The owner location: the owner entity's, else the owner player's while active.
bool G_EG_Priv_GetOwnerLoc(G_Entity* inEntity, U_Utils_Vector* outLoc);
void G_EG_Priv_FollowOwnerAtOffset(G_Entity* inEntity);
void G_EG_Priv_MoveWithOwner(G_Entity* inEntity);
void G_EG_Priv_CircleOwner(G_Entity* inEntity);
// What a walk over a list does after a visit: go on, stop, or delete the link just visited
// and go on with the one after it.
enum G_EG_WalkStep : int32_t {
    kG_EG_Walk_Next = 0,
    kG_EG_Walk_Stop = 1,
    kG_EG_Walk_Delete = 2,
};
// Walks a list of T (null: nothing) in order. Its length is read again at every step, so that
// what a visit appends is visited in the same walk. False when a visit stopped it.
template <typename T, typename F>
bool G_EG_Priv_WalkList(U_LinkedList* inList, F inVisit);
// Every entity of every active group in walk order (groups and entities appended during the
// walk are visited); stop early by returning false.
template <typename F>
void G_EG_Priv_ForEachEntity(F inDo);
U_LinkedList* G_EG_Priv_GetActiveGroups();

// The players as the entities see them, until the player module registers itself. With no
// registration no player is ever touched.
struct G_EG_PlayerHooks {
    bool (*isActive)(G_Game_PlayerNum);
    void (*getBounds)(G_Game_PlayerNum, U_Rect*);
    void (*getLoc)(G_Game_PlayerNum, U_Utils_Vector*);
    // The crosshair's location and whether it is highlighted already.
    void (*getCrosshair)(G_Game_PlayerNum, U_Utils_Vector*, bool*);
    void (*crosshairHilite)(G_Game_PlayerNum);
    void (*hit)(G_Game_PlayerNum, float inDamage, int inGameTime);
    bool (*isInvulnerable)(G_Game_PlayerNum);
    void (*shieldsIncreasePercentage)(G_Game_PlayerNum, float);
    void (*livesAdd)(G_Game_PlayerNum);
    void (*moneyChange)(G_Game_PlayerNum, int);
    void (*glowWhite)(G_Game_PlayerNum);
    void (*multiplierAdvance)(G_Game_PlayerNum);
};
void G_EG_SetPlayerHooks(const G_EG_PlayerHooks* inHooks);
// Applies a pick-up's effect to the player; true when the player collects it.
bool G_EG_Priv_ApplyCollisionToPlayer(G_Game_PlayerNum inPlayer, G_Entity* inEntity);

// For tests: while a sink is set, every spawn request goes to it instead of the pool (null
// restores the pool).
typedef void (*G_EG_Test_SpawnSink)(const G_EG_SpawnRequest* inRequest, G_Entity_Ref* outRef);
void G_EG_Test_SetSpawnSink(G_EG_Test_SpawnSink inSink);
// For tests: the pool's count in use, and whether every group's counts match its list.
int G_EG_Test_GetNumInUse();
bool G_EG_Test_CheckInvariant();
// For tests: collision checks walk every entity instead of the filed candidates (the results
// must be the same), and an observer told of every pair that hits, in order (null: none).
void G_EG_Test_SetPlainCollisionWalk(bool inPlain);
typedef void (*G_EG_Test_HitObserver)(const G_Entity* inEntity, const G_Entity* inOther);
void G_EG_Test_SetHitObserver(G_EG_Test_HitObserver inObserver);

template <typename T, typename F>
bool G_EG_Priv_WalkList(U_LinkedList* inList, F inVisit)
{
    if (inList == nullptr)
        return true;
    U_LinkRef ref;
    for (int32_t i = 0; i < inList->GetNumLinks(); ++i) {
        const G_EG_WalkStep step = inVisit(static_cast<T*>(inList->GetNextLinkObject(ref)));
        if (step == kG_EG_Walk_Stop)
            return false;
        if (step == kG_EG_Walk_Delete) {
            inList->DeleteLink(ref.link, ref);
            --i;
        }
    }
    return true;
}

template <typename F>
void G_EG_Priv_ForEachEntity(F inDo)
{
    G_EG_Priv_WalkList<G_EG_Group>(G_EG_Priv_GetActiveGroups(), [&](G_EG_Group* inGroup) {
        const bool all = G_EG_Priv_WalkList<G_Entity>(inGroup->fEntityListPtr, [&](G_Entity* inEntity) {
            return inDo(inGroup, inEntity) ? kG_EG_Walk_Next : kG_EG_Walk_Stop;
        });
        return all ? kG_EG_Walk_Next : kG_EG_Walk_Stop;
    });
}
