// Entities and entity groups: the pool and its groups with the one-disposal rule, state
// changes and their random draws in order, animation, rules, volleys, hits, collisions,
// pick-ups, and a whole run that replays to the same digest.
#include "F_ListText.h"
#include "G_Bgnd.h"
#include "G_Entity.h"
#include "G_EntityGroup.h"
#include "G_Game.h"
#include "G_Level.h"
#include "G_Message.h"
#include "G_Res.h"
#include "G_UnitDef.h"
#include "G_UnitDefinitions.h"
#include "TestEngine.h"
#include "TestGame.h"
#include "TestPermData.h"
#include "TestScreen.h"
#include "U_App.h"
#include "U_Display.h"
#include "U_Math.h"
#include "U_Pak.h"
#include "U_Utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Same rules as G_GameObject_ConvertStringToID: the first four characters, and the none ID when
// there are fewer.
G_GameObject_ID ID(const char* inText) { return G_GameObject_ConvertStringToID(inText); }

// The play area, the hit interval, the flee lines and room for messages.
const std::map<int, float> kNumbers = {{54, 480.0f}, {55, 480.0f}, {167, 5.0f}, {14, -50.0f}, {15, 530.0f},
                                       {kPerm_Float_MessageMaxCount, 8.0f}};

// Every test gets a fresh engine with the given perm numbers, game time 0, level 1, both players
// set to the same plain state and a pool reset at level start, so tests share no entities.
class Entities : public TestEngineFixture {
protected:
    // EntitiesOnTerrain overrides SetUp and calls StartWith with its own numbers.
    void SetUp() override { StartWith({.permData = kNumbers}); }
    void StartWith(const TestStart& inStart)
    {
        StartEngine(inStart);
        U_Math_Init();
        G_Message_Init();
        G_Game_Test_SetGameTime(0);
        G_Game_Test_SetLevelNumber(1);
        G_Game_Test_SetPlayer(kG_Game_PlayerNum_0, false, 0, 0);
        G_Game_Test_SetPlayer(kG_Game_PlayerNum_1, false, 0, 0);
        G_EG_Init();
        G_EG_ResetAtLevelStart(nullptr);
        // fBaseline is the count in use right after the level reset, so later counts can be
        // compared with it.
        fBaseline = G_EG_Test_GetNumInUse();
    }
    void TearDown() override
    {
        G_EG_Test_SetSpawnSink(nullptr);
        G_EG_SetPlayerHooks(nullptr);
        G_EG_ShutDown();
        G_UnitDef_ShutDown();
        G_Message_ShutDown();
        U_Math_ShutDown();
        StopEngine();
    }

    // A unit of one state ("S0") with one direction of one frame, in the master list.
    static G_UnitDef* MakeUnit(const char* inID, int inNumStates = 1)
    {
        auto* unit = new G_UnitDef;
        // The unit is zeroed before the defaults are set, so fields the defaults leave alone start
        // at zero.
        std::memset(static_cast<void*>(unit), 0, sizeof(*unit));
        G_UnitDef_SetToDefaults(unit);
        unit->unitID = ID(inID);
        unit->fileData.numStatesUsed = inNumStates;
        for (int s = 0; s < inNumStates; ++s) {
            G_UnitDef_FileData_State& state = unit->fileData.states[s];
            // States are named S0, S1 and so on, which lets the counter, rule and timer tests
            // change state by name.
            std::snprintf(state.stateName, sizeof(state.stateName), "S%d", s);
            state.animation.numDirections = 1;
            state.animation.framesPerDirection = 1;
            state.stateCollides = true;
        }
        // Added to the master list so that spawn requests by ID find the unit.
        G_UnitDef_MasterList_Test_Add(unit);
        return unit;
    }

    static G_Entity_Ref Spawn(G_UnitDef* inUnit, float inX = 100.0f, float inY = 100.0f,
                              G_Entity_Ref inOwner = kG_Entity_NoRef)
    {
        // Starting from the default request, only the ID, place and owner differ; with no owner,
        // kG_Entity_NoRef is passed.
        G_EG_SpawnRequest request = kG_EG_DefaultSpawnRequest;
        request.id = inUnit->unitID;
        request.loc = {inX, inY};
        request.owner = inOwner;
        G_Entity_Ref ref;
        // On refusal the ref's entity is nullptr, which callers check or assert.
        G_EG_RequestSpawn(&request, &ref, inUnit);
        return ref;
    }

    // One game frame, with the pool's invariant checked after it.
    void Frame()
    {
        // The pool is processed at the current time, the invariant is checked, and only then does
        // game time advance, so the next Frame runs one tick later.
        G_EG_Process(fTime);
        ASSERT_TRUE(G_EG_Test_CheckInvariant()) << "at game time " << fTime;
        G_Game_Test_SetGameTime(++fTime);
    }

    // fTime follows the game time set through G_Game_Test_SetGameTime; tests that rewind it set
    // both.
    int fTime = 0;
    int fBaseline = 0;
};

TEST_F(Entities, PoolRefusesAWholeGroupBeyondTheLimitAndSaysSoOncePerLevel)
{
    G_UnitDef* single = MakeUnit("sing");
    G_UnitDef* pair = MakeUnit("pair");
    pair->fileData.numInGroupMin = pair->fileData.numInGroupMax = 2;
    // 999 singles leave one free place, so a pair of two cannot fit while a single can.
    for (int i = 0; i < 999; ++i)
        ASSERT_NE(Spawn(single).entity, nullptr);
    EXPECT_EQ(G_EG_Test_GetNumInUse(), 999);

    // The ref starts with a made-up pointer and number so the test can see that a refused request
    // overwrites both.
    G_Entity_Ref ref = {reinterpret_cast<G_Entity*>(1), 55};
    G_EG_SpawnRequest request = kG_EG_DefaultSpawnRequest;
    request.id = pair->unitID;
    G_EG_RequestSpawn(&request, &ref, pair);
    EXPECT_EQ(ref.entity, nullptr) << "a refused request leaves no stale reference";
    // A unique number of -1 marks no entity.
    EXPECT_EQ(ref.uniqueNum, -1);
    EXPECT_EQ(G_EG_Test_GetNumInUse(), 999);
    // The single fills the pool to exactly 1000.
    EXPECT_NE(Spawn(single).entity, nullptr) << "a request of one still fits";
    EXPECT_EQ(G_EG_Test_GetNumInUse(), 1000);
    EXPECT_TRUE(G_EG_Test_CheckInvariant());

    // With the pool full the pair is refused again, but the message list still holds one entry.
    G_EG_RequestSpawn(&request, &ref, pair);
    EXPECT_EQ(G_EG_Test_GetNumInUse(), 1000);
    EXPECT_EQ(TestMessageTexts(), std::vector<std::string>{"Reached Entity Limit"}) << "once, for both refusals";

    // A new level says it again, once.
    G_EG_ResetAtLevelStart(nullptr);
    G_Message_ResetAtLevelStart();
    EXPECT_EQ(G_EG_Test_GetNumInUse(), 0);
    EXPECT_EQ(Spawn(single).uniqueNum, kG_EG_FirstUniqueEntityNum) << "numbers restart at each level";
    // Back to 999 in use; both pair requests are refused, and only one message appears for this
    // level.
    for (int i = 1; i < 999; ++i)
        Spawn(single);
    for (int i = 0; i < 2; ++i)
        G_EG_RequestSpawn(&request, &ref, pair);
    EXPECT_EQ(G_EG_Test_GetNumInUse(), 999);
    EXPECT_EQ(TestMessageTexts(), std::vector<std::string>{"Reached Entity Limit"});
}

TEST_F(Entities, GroupSizesFromTheDataAreBounded)
{
    struct Case {
        int min, max, expected;
    };
    // Each case is min, max and the expected count: min 3 above max 1 gives 1, 0..0 spawns
    // nothing, and 5000..5000 is worked out below.
    const Case cases[] = {{0, 1, 1}, {3, 1, 1}, {0, 0, 0}, {2, 2, 2}, {5000, 5000, 0}};
    int n = 0;
    for (const Case& c : cases) {
        // Each case resets the pool and uses a fresh unit ID (g000, g001, ...) so cases share no
        // groups.
        G_EG_ResetAtLevelStart(nullptr);
        const std::string id = "g00" + std::to_string(n++);
        G_UnitDef* unit = MakeUnit(id.c_str());
        unit->fileData.numInGroupMin = c.min;
        unit->fileData.numInGroupMax = c.max;
        // The state before the spawn lets the 0..1 case show that its single entity costs no draw.
        const uint32_t seed = U_Utils_RandomGetState();
        Spawn(unit);
        // 5000 is cut to the pool's size, and a whole pool does not fit beside nothing else
        // being in use only when it is exactly the pool: 1000 fits, so expect the cut size.
        const int expected = c.min == 5000 ? kG_EG_NumPooledEntities : c.expected;
        EXPECT_EQ(G_EG_Test_GetNumInUse(), expected) << c.min << ".." << c.max;
        if (c.min == 0 && c.max == 1) {
            EXPECT_EQ(U_Utils_RandomGetState(), seed) << "one entity without a draw";
        }
    }
}

TEST_F(Entities, DestroyingAnOwnerDisposesEachChildOnceAndReturnsThePool)
{
    G_UnitDef* owner = MakeUnit("ownr");
    G_UnitDef* child = MakeUnit("chil");
    G_UnitDef* coin = MakeUnit("coin");
    // With one shield, the hit of 5 below destroys the owner, and destructDestroyChildren takes
    // its children with it.
    owner->fileData.destruction.destructDestroyChildren = true;
    owner->fileData.shields_BaseAmount = 1.0f;
    // Spawn sets make the owner one that has children.
    owner->fileData.states[0].spawnSetListPtr = new U_LinkedList;
    auto* set = new G_UnitDef_SpawnSet;
    G_UnitDef_SpawnSet_SetToDefaults(set);
    owner->fileData.states[0].spawnSetListPtr->CreateAndAddLink(set);
    // Three children in one group; each can be destroyed with its owner and releases one coin when
    // destroyed.
    child->fileData.numInGroupMin = child->fileData.numInGroupMax = 3;
    child->fileData.states[0].canBeDestroyedOnOwnerDestruction = true;
    child->fileData.destruction.destructCoin = coin->unitID;
    child->fileData.destruction.destructNumCoinsToRelease = 1;

    G_Entity_Ref o = Spawn(owner);
    Spawn(child, 100, 100, o);
    // A child of the same group destroyed in the owner's frame as well.
    G_Entity* firstChild = nullptr;
    // One child is destroyed by hand before the owner, so in the same frame it is destroyed both
    // directly and through its owner, yet it must drop its coin only once.
    G_EG_Priv_ForEachEntity([&](G_EG_Group*, G_Entity* e) {
        if (e->fUnit == child && firstChild == nullptr)
            firstChild = e;
        return true;
    });
    ASSERT_NE(firstChild, nullptr);
    // The owner and its three children make four above the baseline.
    EXPECT_EQ(G_EG_Test_GetNumInUse(), fBaseline + 4);
    // Counted while the children's group is active; after the frame that group is gone but the
    // coin's own group takes its place, so the count is unchanged.
    const int groups = G_EG_GetNumActiveGroups();

    firstChild->Destroy(kG_Game_PlayerNum_0, fTime);
    o.entity->Hit(5.0f, kG_Game_PlayerNum_0, fTime + 10);
    // The hit marks the owner dead at once; its removal waits for Frame.
    ASSERT_TRUE(o.entity->fDead);
    Frame();
    // One coin for the child credited to a player; none for the others (no credit).
    int coins = 0;
    G_EG_Priv_ForEachEntity([&](G_EG_Group*, G_Entity* e) {
        coins += e->fUnit == coin;
        return true;
    });
    EXPECT_EQ(coins, 1) << "the child destroyed in the owner's frame drops its coin once";
    // Only the coin remains in use.
    EXPECT_EQ(G_EG_Test_GetNumInUse(), fBaseline + coins);
    // The children's group is freed once empty; the coin, spawned by a child of that group,
    // has a group of its own.
    EXPECT_EQ(G_EG_GetNumActiveGroups(), groups);
    bool childGroupLeft = false;
    // No active group may still carry the child unit's ID.
    G_UnitDef_ForEach<G_EG_Group>(G_EG_Priv_GetActiveGroups(), [&](G_EG_Group* g) { childGroupLeft |= g->unitID == child->unitID; });
    EXPECT_FALSE(childGroupLeft);
}

// The removal pass makes the deletion spawn of every deleted entity and lets every destroyed
// one destroy its owner, whichever way it was disposed of during the frame; the disposal itself
// is counted once.
TEST_F(Entities, EntitiesDisposedDuringTheFrameStillSpawnAndDestroyTheirOwners)
{
    // The ways an entity x can be disposed of before the frame's removal pass.
    enum Way { kFlag, kByNumber, kWithOwner, kPlayersChildren, kReplacedByNewOne };
    struct Case {
        const char* what;
        Way way;
    };
    const Case cases[] = {
        {"flagged dead", kFlag},
        {"disposed by its number", kByNumber},
        {"deleted with its owner", kWithOwner},
        {"deleted with its player's children", kPlayersChildren},
        {"deleted for a new one of its unit", kReplacedByNewOne},
    };
    // n gives each case fresh unit IDs (d000, w000, x000, then d001, ...), so cases do not clash
    // in the master list.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        G_EG_ResetAtLevelStart(nullptr);
        const int k = n++;
        G_UnitDef* spawned = MakeUnit(("d00" + std::to_string(k)).c_str());
        G_UnitDef* owner = MakeUnit(("w00" + std::to_string(k)).c_str());
        G_UnitDef* unit = MakeUnit(("x00" + std::to_string(k)).c_str());
        // x's unit has a deletion spawn, can be deleted with its owner, and deletes the existing
        // entities of its unit owned by the same player when a new one is requested.
        unit->fileData.coreIDs[kG_UnitDef_CoreID_DeletionSpawn] = spawned->unitID;
        unit->fileData.states[0].canBeDeletedOnOwnerDeletion = true;
        unit->fileData.deleteExistingEntitiesOfThisTypeOwnedByPlayer = true;
        // The owner deletes its children, and its spawn set makes it an owner that has children.
        owner->fileData.destruction.destructDeleteChildren = true;
        owner->fileData.states[0].spawnSetListPtr = new U_LinkedList;
        auto* set = new G_UnitDef_SpawnSet;
        G_UnitDef_SpawnSet_SetToDefaults(set);
        owner->fileData.states[0].spawnSetListPtr->CreateAndAddLink(set);

        G_Entity_Ref o = Spawn(owner, 300, 300);
        G_EG_SpawnRequest request = kG_EG_DefaultSpawnRequest;
        request.id = unit->unitID;
        request.loc = {100, 100};
        request.owner = o;
        // ownerPlayer 0 ties x to player 0, which the player's-children and replace cases depend
        // on.
        request.ownerPlayer = kG_Game_PlayerNum_0;
        G_Entity_Ref x;
        G_EG_RequestSpawn(&request, &x, unit);
        ASSERT_NE(x.entity, nullptr);
        switch (c.way) {
        case kFlag:
            x.entity->fDead = true;
            break;
        case kByNumber:
            G_EG_DisposeByUniqueEntityNum(x.uniqueNum);
            break;
        case kWithOwner:
            o.entity->fDead = true;  // deleted, not destroyed
            // The owner is found by a walk over the pool and disposed of directly through the
            // private call.
            G_EG_Priv_ForEachEntity([&](G_EG_Group* group, G_Entity* e) {
                if (e == o.entity)
                    G_EG_Priv_DisposeEntity(group, e, false, false);
                return true;
            });
            break;
        case kPlayersChildren:
            G_EG_DisposePlayersChildren(kG_Game_PlayerNum_0);
            break;
        case kReplacedByNewOne:
            // A second request of the unit for the same player marks the first x dead; the new
            // entity's ref is not kept.
            G_EG_RequestSpawn(&request, nullptr, unit);
            break;
        }
        // Every way must leave x flagged dead before the frame runs.
        ASSERT_TRUE(x.entity->fDead);
        Frame();
        int spawns = 0;
        G_EG_Priv_ForEachEntity([&](G_EG_Group*, G_Entity* e) {
            spawns += e->fUnit == spawned;
            return true;
        });
        // Exactly one deletion spawn for each way: none spawns twice and none is skipped.
        EXPECT_EQ(spawns, 1) << "one deletion spawn";
    }

    // A child destroyed with its player's children destroys its owner in the pass.
    G_EG_ResetAtLevelStart(nullptr);
    G_UnitDef* owner = MakeUnit("wown");
    G_UnitDef* child = MakeUnit("wchi");
    // With shields of 5 the owner is not destroyed by damage; its destruction can only come
    // through the child's destroyOwnerOnDestruction.
    owner->fileData.shields_BaseAmount = 5.0f;
    child->fileData.states[0].canBeDestroyedOnOwnerDestruction = true;
    child->fileData.states[0].destroyOwnerOnDestruction = true;
    G_Entity_Ref o = Spawn(owner, 300, 300);
    G_EG_SpawnRequest request = kG_EG_DefaultSpawnRequest;
    request.id = child->unitID;
    request.loc = {100, 100};
    request.owner = o;
    request.ownerPlayer = kG_Game_PlayerNum_0;
    G_EG_RequestSpawn(&request, nullptr, child);
    // Counted with owner and child in place; removing both must leave the number of active groups
    // as it was.
    const int groupsBefore = G_EG_GetNumActiveGroups();
    G_EG_DisposePlayersChildren(kG_Game_PlayerNum_0);
    EXPECT_FALSE(o.entity->fDead) << "not before the pass";
    // Kept in a local so its flags can be read after the pass has removed it from use.
    G_Entity* ownerEntity = o.entity;
    Frame();
    EXPECT_TRUE(ownerEntity->fDestroyed) << "the owner is destroyed by its child";
    EXPECT_EQ(G_EG_Test_GetNumInUse(), 0) << "both are removed in the frame";
    EXPECT_EQ(G_EG_GetNumActiveGroups(), groupsBefore);
}

// Single entities whose owner is in the permanent group join it, even when the owner died this
// frame (its coins, its deletion spawn); those of an owner in a group of its own get a new one.
TEST_F(Entities, SpawnsOfAPermanentGroupMemberJoinThePermanentGroup)
{
    struct Case {
        const char* what;
        int groupSize;
        bool destroyed;
        int groupsAfter;  // the permanent group included
    };
    // Singles belong to the permanent group, so their coins and deletion spawn join it and the
    // count stays 1; for the pair the count of 4 includes the permanent group and the pair's
    // group, which keeps its other member.
    const Case cases[] = {
        {"coins of a destroyed single entity", 1, true, 1},
        {"the deletion spawn of a deleted single entity", 1, false, 1},
        {"coins of a destroyed member of a pair", 2, true, 4},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        G_EG_ResetAtLevelStart(nullptr);
        const int k = n++;
        G_UnitDef* coin = MakeUnit(("k00" + std::to_string(k)).c_str());
        G_UnitDef* unit = MakeUnit(("m00" + std::to_string(k)).c_str());
        unit->fileData.numInGroupMin = unit->fileData.numInGroupMax = c.groupSize;
        // Destruction releases two coins and deletion spawns one, so a destroyed single leaves 2
        // coins in the permanent group and a deleted one leaves 1, as the last check expects.
        unit->fileData.destruction.destructCoin = coin->unitID;
        unit->fileData.destruction.destructNumCoinsToRelease = 2;
        unit->fileData.coreIDs[kG_UnitDef_CoreID_DeletionSpawn] = coin->unitID;
        G_Entity* e = Spawn(unit).entity;
        if (c.destroyed)
            e->Destroy(kG_Game_PlayerNum_0, fTime);
        else
            e->fDead = true;
        Frame();
        EXPECT_EQ(G_EG_GetNumActiveGroups(), c.groupsAfter);
        int inPermanent = 0;
        G_EG_Priv_ForEachEntity([&](G_EG_Group* group, G_Entity* x) {
            inPermanent += x->fUnit == coin && group->groupNum == kG_EG_PermanentGroupNum;
            return true;
        });
        EXPECT_EQ(inPermanent, c.groupSize == 1 ? (c.destroyed ? 2 : 1) : 0);
    }
}

TEST_F(Entities, HitsCountOnceAnIntervalAndDestroyAtZero)
{
    // Two states: state 1 serves the shield-depletion check below.
    G_UnitDef* unit = MakeUnit("targ", 2);
    unit->fileData.shields_BaseAmount = 2.0f;
    unit->fileData.destruction.score = 7;
    G_Entity* e = Spawn(unit).entity;

    // Each hit returns the damage taken. The perm number for the hit interval is 5: a hit at 15,
    // five ticks after the one at 10, is refused, while one at 16 counts.
    EXPECT_EQ(e->Hit(1.0f, kG_Game_PlayerNum_0, 10), 1.0f);
    EXPECT_EQ(e->Hit(1.0f, kG_Game_PlayerNum_0, 15), 0.0f) << "inside the interval";
    // The hit at 16 takes the shields from 1 to 0, which marks the entity dead and credits the
    // unit's score of 7 to player 0.
    EXPECT_EQ(e->Hit(1.0f, kG_Game_PlayerNum_0, 16), 1.0f);
    EXPECT_TRUE(e->fDead);
    EXPECT_EQ(G_Game_Test_GetScore(kG_Game_PlayerNum_0), 7);
    EXPECT_EQ(e->Hit(1.0f, kG_Game_PlayerNum_0, 30), 0.0f) << "a dead entity takes nothing";

    // Invulnerable restores its shields; a shield-depletion state replaces destruction.
    unit->fileData.states[0].stateInvulnerable_ShieldsDoNotDepleteOnCollision = true;
    G_Entity* tough = Spawn(unit).entity;
    // The invulnerable state reports the 1.5 taken but puts the shields back to the base 2.
    EXPECT_EQ(tough->Hit(1.5f, kG_Game_PlayerNum_1, 10), 1.5f);
    EXPECT_EQ(tough->fShields, 2.0f);
    unit->fileData.states[0].stateInvulnerable_ShieldsDoNotDepleteOnCollision = false;
    // With state 1 marked for shield depletion, a hit of 5 moves the entity to state 1 instead of
    // destroying it.
    unit->fileData.states[1].stateUseThisStateOnShieldDepletion = true;
    G_Entity* depleting = Spawn(unit).entity;
    depleting->Hit(5.0f, kG_Game_PlayerNum_1, 10);
    EXPECT_FALSE(depleting->fDead);
    EXPECT_EQ(depleting->fCurrentState, 1);

    // No shields: never destroyed by hits.
    unit->fileData.shields_BaseAmount = 0.0f;
    G_Entity* empty = Spawn(unit).entity;
    empty->Hit(5.0f, kG_Game_PlayerNum_1, 10);
    EXPECT_FALSE(empty->fDead);
}

TEST_F(Entities, AnimationSteps)
{
    struct Case {
        const char* what;
        bool loop, backwards;
        int delta, start;
        std::vector<int> frames;
        bool stops;
    };
    // Three frames per direction (0..2) starting from 0, one step for each Animate call: ping-pong
    // turns back at either end, wrap goes from 2 to 0, stop holds the last frame and sets
    // fAnimationStopped, and a delta of 3 from 0 would pass frame 2, so it stops there on its
    // first step.
    const Case cases[] = {
        {"ping-pong", true, true, 1, 0, {1, 2, 1, 0, 1}, false},
        {"wrap", true, false, 1, 0, {1, 2, 0, 1}, false},
        {"stop", false, false, 1, 0, {1, 2, 2}, true},
        {"delta 3 stops early", false, false, 3, 0, {2}, true},
    };
    G_UnitDef* unit = MakeUnit("anim");
    G_UnitDef_Animation& a = unit->fileData.states[0].animation;
    a.faceID = ID("spri");
    a.framesPerDirection = 3;
    for (const Case& c : cases) {
        a.stateDoLoopAnimation = c.loop;
        a.stateDoAnimateBackwards = c.backwards;
        a.stateFrameDelta = c.delta;
        // A bare entity outside the pool is enough for Animate; only the unit, state, animating
        // flag and frame are set.
        G_Entity e;
        e.SetUnitRef(unit);
        e.fCurrentState = 0;
        e.fAnimating = true;
        e.fFrame = c.start;
        std::vector<int> frames;
        // t runs from 1 as the animation time, one call per expected frame.
        for (int t = 1; t <= static_cast<int>(c.frames.size()); ++t) {
            e.Animate(t);
            frames.push_back(e.fFrame);
        }
        EXPECT_EQ(frames, c.frames) << c.what;
        EXPECT_EQ(e.fAnimationStopped, c.stops) << c.what;
    }
    // Heading 270 with 4 directions animates in direction 3.
    a.numDirections = 4;
    a.framesPerDirection = 2;
    a.stateDoLoopAnimation = true;
    a.stateDoAnimateBackwards = false;
    a.stateFrameDelta = 1;
    G_Entity e;
    e.SetUnitRef(unit);
    e.fCurrentState = 0;
    e.fAnimating = true;
    e.fHeading = 270;
    // With two frames per direction, direction 3 holds frames 6 (3 * 2) and 7; one looping step
    // from 7 wraps to 6.
    e.fFrame = 7;
    e.Animate(1);
    EXPECT_EQ(e.fFrame, 6) << "wraps within direction 3 (frames 6 and 7)";
}

TEST_F(Entities, StateChangeDrawsInOrder)
{
    // Timer range, frame range and scale tolerance, then the spawn sets' rate, volley and delay.
    G_UnitDef* unit = MakeUnit("draw");
    G_UnitDef_FileData_State& s = unit->fileData.states[0];
    s.stateOnTimerMin = 5;
    s.stateOnTimerMax = 9;
    s.animation.stateSpriteFrameMin = 0;
    s.animation.stateSpriteFrameMax = 3;
    // A tolerance of 20 is taken below as a scale draw over -10..10.
    unit->fileData.initialScalePercentTolerance = 20;
    s.spawnSetListPtr = new U_LinkedList;
    // Two spawn sets: the one whose spawn is "none" draws nothing, and the other draws its rate
    // and then its volley size; the equal delay bounds 2..2 draw nothing.
    for (const char* spawn : {"none", "draw"}) {
        auto* set = new G_UnitDef_SpawnSet;
        G_UnitDef_SpawnSet_SetToDefaults(set);
        set->stateSpawnSetSpawn = ID(spawn);
        set->stateSpawnSetRateMin = 10;
        set->stateSpawnSetRateMax = 20;
        set->stateSpawnSetNumInVolleyMin = 1;
        set->stateSpawnSetNumInVolleyMax = 3;
        set->stateSpawnSetDelayBetweenEntitiesMin = 2;
        set->stateSpawnSetDelayBetweenEntitiesMax = 2;
        s.spawnSetListPtr->CreateAndAddLink(set);
    }
    // Seed 77, change state, then replay the expected draws from seed 77; an equal final state
    // shows the number and order of draws.
    U_Utils_RandomSeed(77);
    G_Entity e;
    e.SetUnitRef(unit);
    bool del;
    bool des;
    e.ChangeState(true, "S0", 3, &del, &des);
    const uint32_t after = U_Utils_RandomGetState();

    U_Utils_RandomSeed(77);
    const int timer = U_Utils_RandomInt(5, 9);
    const int frame = U_Utils_RandomInt(0, 3);
    // Only the scale draw's place in the order is checked, not its value.
    U_Utils_RandomInt(-10, 10);
    const int rate = U_Utils_RandomInt(10, 20);
    const int volley = U_Utils_RandomInt(1, 3);
    EXPECT_EQ(U_Utils_RandomGetState(), after) << "the \"none\" set and the equal delay range draw nothing";
    EXPECT_EQ(e.fStateTimer, timer);
    EXPECT_EQ(e.fFrame, frame);
    // State 0's spawn info holds one entry per set, so index 1 is the "draw" set.
    auto* info = static_cast<G_Entity_SpawnInfo*>(e.fStateSpawnInfoLists[0]->GetNthLinkObject(1));
    EXPECT_EQ(info->volleyDelay, rate);
    EXPECT_EQ(info->volleySize, volley);
    // A fresh volley starts with all its entities still to come, each after the fixed delay of 2.
    EXPECT_EQ(info->remaining, volley);
    EXPECT_EQ(info->entityDelay, 2);
}

TEST_F(Entities, CountersThatLeadBackIntoThemselvesStop)
{
    // S0 leads to S1 on counter 1 and S1 leads back to S0, a ring the spawn must break: the entity
    // still ends up with a valid state and the log reports the ring.
    G_UnitDef* unit = MakeUnit("loop", 2);
    std::strcpy(unit->fileData.states[0].stateOnCounterChangeTo, "S1");
    unit->fileData.states[0].stateOnCounter = 1;
    std::strcpy(unit->fileData.states[1].stateOnCounterChangeTo, "S0");
    unit->fileData.states[1].stateOnCounter = 1;
    G_Entity* e = Spawn(unit).entity;
    ASSERT_NE(e, nullptr);
    EXPECT_GE(e->fCurrentState, 0);
    EXPECT_NE(Log().find("lead round in a ring"), std::string::npos);
}

TEST_F(Entities, RulesFirstTrueSlotWinsAndUnknownsAreDisabled)
{
    G_UnitDef* unit = MakeUnit("rule", 3);
    G_UnitDef_Rules& rules = unit->fileData.states[0].rules;
    rules.numUsed = 3;
    // Slot 0 names an unknown unit, slot 1 an unknown condition, and slot 2 counts active entities
    // of this unit against 1, which the one spawned entity meets; slot 3 lies past numUsed.
    rules.slots[0] = {ID("ghst"), "Is Active", "S1", 0, 0, false};
    rules.slots[1] = {ID("rule"), "No Such Condition", "S1", 0, 0, false};
    rules.slots[2] = {ID("rule"), "Number of This Type of Entity Active", "S2", 1, 0, false};
    rules.slots[3] = {ID("rule"), "Is Active", "S1", 0, 0, false};
    G_Entity* e = Spawn(unit).entity;
    bool del;
    bool des;
    // The slots are tried in order until one holds; unknown ones are disabled in place (the unit
    // ID set to none, the condition emptied) and logged with their slot number.
    e->ProcessRules(1, &del, &des);
    EXPECT_EQ(e->fCurrentState, 2) << "slot 2 holds first";
    EXPECT_EQ(rules.slots[0].unitID, kG_GameObject_ID_None);
    EXPECT_EQ(rules.slots[1].condition[0], '\0');
    const std::string log = Log();
    EXPECT_NE(log.find("Unknown Rule Unit ID ('ghst') for Rule 0"), std::string::npos);
    EXPECT_NE(log.find("Unknown Rule Unit Condition (\"No Such Condition\") for Rule 1"), std::string::npos);
}

TEST_F(Entities, VolleysOverFrames)
{
    G_UnitDef* shot = MakeUnit("shot");
    G_UnitDef* gun = MakeUnit("guns");
    // addSet gives state 0 a new list holding one repeating set with a fixed rate and volley size.
    auto addSet = [&](int rate, int size) {
        gun->fileData.states[0].spawnSetListPtr = new U_LinkedList;
        auto* set = new G_UnitDef_SpawnSet;
        G_UnitDef_SpawnSet_SetToDefaults(set);
        set->stateSpawnSetSpawn = shot->unitID;
        set->stateSpawnSetRateMin = set->stateSpawnSetRateMax = rate;
        set->stateSpawnSetNumInVolleyMin = set->stateSpawnSetNumInVolleyMax = size;
        set->stateSpawnSetRepeatSpawns = true;
        gun->fileData.states[0].spawnSetListPtr->CreateAndAddLink(set);
    };
    auto countShots = [&] {
        int n = 0;
        G_EG_Priv_ForEachEntity([&](G_EG_Group*, G_Entity* e) {
            n += e->fUnit == shot;
            return true;
        });
        return n;
    };
    struct Case {
        int rate, size;
        std::vector<int> shotsAfterFrame;
    };
    // A negative rate or a volley of zero must never fire.
    const Case cases[] = {
        {3, 1, {1, 1, 1, 1, 2}},  // at once, a new volley prepared at frame 3, fired at 4
        {-1, 1, {0, 0, 0, 0, 0}},
        {3, 0, {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The previous case's list is disposed before addSet makes a new one.
        G_UnitDef_Priv_SpawnSetList_Dispose(gun->fileData.states[0].spawnSetListPtr);
        addSet(c.rate, c.size);
        // The pool is reset and time rewound so each case starts at 0 with only the gun.
        G_EG_ResetAtLevelStart(nullptr);
        fTime = 0;
        G_Game_Test_SetGameTime(0);
        Spawn(gun, 100, 100);
        std::vector<int> shots;
        for (size_t f = 0; f < c.shotsAfterFrame.size(); ++f) {
            Frame();
            shots.push_back(countShots());
        }
        EXPECT_EQ(shots, c.shotsAfterFrame) << "rate " << c.rate << " size " << c.size;
    }
}

TEST_F(Entities, CollisionFilter)
{
    struct Case {
        const char* what;
        bool eAir, oAir, eHarmless, oHarmless, eProjectile, oHittableByProjectile, oProjectile;
        int oEntryDelay;
        bool hits;
    };
    // Only a harmless player shot against a non-harmless air entity that shots can hit, with no
    // entry delay left, hits; each other case turns one of those conditions off.
    const Case cases[] = {
        {"player shot on enemy", true, true, true, false, true, true, false, 0, true},
        {"air against ground", true, false, true, false, true, true, false, 0, false},
        {"two enemies", true, true, false, false, false, true, false, 0, false},
        {"two player shots", true, true, true, true, true, true, true, 0, false},
        {"enemy not hittable by shots", true, true, true, false, true, false, false, 0, false},
        {"entry delay not run out", true, true, true, false, true, true, false, 3, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        G_EG_ResetAtLevelStart(nullptr);
        const std::string eid = "e00" + std::to_string(n), oid = "o00" + std::to_string(n++);
        G_UnitDef* eu = MakeUnit(eid.c_str());
        G_UnitDef* ou = MakeUnit(oid.c_str());
        eu->unitType = c.eAir ? kG_UnitDef_Type_Air : kG_UnitDef_Type_Ground;
        ou->unitType = c.oAir ? kG_UnitDef_Type_Air : kG_UnitDef_Type_Ground;
        eu->fileData.harmlessToPlayers = c.eHarmless;
        ou->fileData.harmlessToPlayers = c.oHarmless;
        eu->fileData.playerProjectile = c.eProjectile;
        eu->fileData.canBeHitByPlayerProjectile = c.eProjectile;
        ou->fileData.playerProjectile = c.oProjectile;
        ou->fileData.canBeHitByPlayerProjectile = c.oHittableByProjectile;
        ou->fileData.shields_BaseAmount = 3.0f;
        eu->fileData.damage = 1.0f;
        G_Entity* e = Spawn(eu, 100, 100).entity;
        // o sits two units right of e, so the 10 by 10 boxes set below overlap.
        G_Entity* o = Spawn(ou, 102, 100).entity;
        for (G_Entity* x : {e, o}) {
            x->fDimensions = {10, 10};
            x->fHalfDimensions = {5, 5};
            x->fHittable = true;
        }
        o->fEntryDelay = c.oEntryDelay;
        // e is checked against the pool at time 50; a hit shows as o's shields dropping below 3.
        G_EG_Priv_CheckEntityCollisions(e, 50);
        EXPECT_EQ(o->fShields < 3.0f, c.hits) << c.what;
    }
}

// The collision check walks only the entities that can pass its pair test; the hits must come
// in exactly the order of the walk over every entity. Dense random scenes of every mix of the
// collision flags, whose destructions spawn new candidates in the middle of a walk (singly,
// into the first group, and in groups of their own; an owner hit in a child's place spawns
// into the first group behind the walk's place), run once with each walk.
std::vector<std::pair<int32_t, int32_t>> sHits;
// The hit observer records each hit as the hitter's and the hit entity's unique numbers, in call
// order.
void RecordHit(const G_Entity* inEntity, const G_Entity* inOther)
{
    sHits.emplace_back(inEntity->fUniqueNum, inOther->fUniqueNum);
}

TEST_F(Entities, CollisionCandidatesHitInTheOrderOfTheWholeWalk)
{
    std::vector<G_UnitDef*> units;
    // Sixteen units, one for each mix of four flags: bit 0 ground, bit 1 harmless, bit 2 player
    // projectile, bit 3 hittable by shots; flags modulo 2, 3 and 5 vary shields, group size, group
    // delay and hit passing.
    for (int flags = 0; flags < 16; ++flags) {
        char id[5];
        std::snprintf(id, sizeof(id), "k%03d", flags);
        G_UnitDef* unit = MakeUnit(id);
        unit->unitType = (flags & 1) != 0 ? kG_UnitDef_Type_Ground : kG_UnitDef_Type_Air;
        unit->fileData.harmlessToPlayers = (flags & 2) != 0;
        unit->fileData.playerProjectile = (flags & 4) != 0;
        unit->fileData.canBeHitByPlayerProjectile = (flags & 8) != 0;
        unit->fileData.shields_BaseAmount = static_cast<float>(1 + flags % 2);
        unit->fileData.damage = 1.0f;
        unit->fileData.numInGroupMin = 1;
        unit->fileData.numInGroupMax = 1 + flags % 3;
        unit->fileData.groupDelayMax = flags % 5 == 0 ? 2 : 0;
        unit->fileData.states[0].passHitsToOwner = flags % 5 < 3;
        units.push_back(unit);
    }
    // Destructions spawn more of the flag mixes that can be hit.
    for (size_t i = 0; i < units.size(); ++i)
        units[i]->fileData.destruction.destructSpawn = units[(i * 7 + 9) % units.size()]->unitID;
    // One run of 12 frames: each frame spawns 40 random entities, some owned by an entity spawned
    // earlier in that frame, gives them sizes, and runs a frame; the result is the hits and a
    // shield snapshot.
    auto run = [&](uint32_t inSeed, bool inPlain) {
        G_EG_ResetAtLevelStart(nullptr);
        G_EG_Test_SetPlainCollisionWalk(inPlain);
        G_EG_Test_SetHitObserver(RecordHit);
        sHits.clear();
        U_Utils_RandomSeed(inSeed);
        fTime = 0;
        G_Game_Test_SetGameTime(0);
        std::vector<int32_t> shields;
        for (int frame = 0; frame < 12; ++frame) {
            std::vector<G_Entity_Ref> owners;
            for (int n = 0; n < 40; ++n) {
                G_UnitDef* unit = units[static_cast<size_t>(U_Utils_RandomInt(0, 15))];
                const float x = static_cast<float>(U_Utils_RandomInt(100, 160));
                const float y = static_cast<float>(U_Utils_RandomInt(100, 160));
                // Ownership costs a draw only once there is a possible owner, and an owned entity
                // costs another draw to pick one.
                const bool owned = !owners.empty() && U_Utils_RandomInt(0, 1) == 0;
                const G_Entity_Ref owner =
                    owned ? owners[static_cast<size_t>(U_Utils_RandomInt(0, static_cast<int>(owners.size()) - 1))]
                          : kG_Entity_NoRef;
                const G_Entity_Ref ref = Spawn(unit, x, y, owner);
                // Refused spawns give no entity and are never used as owners.
                if (ref.entity != nullptr)
                    owners.push_back(ref);
            }
            G_EG_Priv_ForEachEntity([](G_EG_Group*, G_Entity* e) {
                // Only entities without a size get one: a square of half size 2..10 from the
                // unique number, the same in both runs.
                if (e->fHalfDimensions.width == 0) {
                    const int half = 2 + static_cast<int>(e->fUniqueNum % 9);
                    e->fDimensions = {2 * half, 2 * half};
                    e->fHalfDimensions = {half, half};
                }
                return true;
            });
            Frame();
            G_EG_Priv_ForEachEntity([&](G_EG_Group*, G_Entity* e) {
                // Shields times 4, truncated, in pool walk order, so both walks must leave the
                // same entities with the same shields.
                shields.push_back(static_cast<int32_t>(e->fShields * 4.0f));
                return true;
            });
        }
        // A last draw folds the generator state into the result: an extra or missing draw in
        // either walk changes it.
        shields.push_back(U_Utils_RandomInt(0, 1 << 30));
        G_EG_Test_SetHitObserver(nullptr);
        G_EG_Test_SetPlainCollisionWalk(false);
        return std::make_pair(sHits, shields);
    };
    for (uint32_t seed : {1u, 2u, 3u, 77u, 1234u}) {
        // The same seed runs with the plain walk and with the filtered walk; hits and shields must
        // match exactly, and over 100 hits show the scene is dense enough to matter.
        const auto plain = run(seed, true);
        const auto filed = run(seed, false);
        EXPECT_GT(plain.first.size(), 100u) << "seed " << seed << ": the scene is dense";
        EXPECT_EQ(filed.first, plain.first) << "seed " << seed;
        EXPECT_EQ(filed.second, plain.second) << "seed " << seed;
    }
}

// A hit passed to an owner in the first group destroys it, and its death spawn is filed
// behind the walk's place (the walk is in a later group): the walk neither visits it nor
// visits again the entity it has just hit.
TEST_F(Entities, ACandidateFiledBehindTheWalkIsNotVisited)
{
    auto unit = [&](const char* inID, bool inHarmless, bool inProjectile, float inShields) {
        G_UnitDef* u = MakeUnit(inID);
        u->unitType = kG_UnitDef_Type_Air;
        u->fileData.harmlessToPlayers = inHarmless;
        u->fileData.playerProjectile = inProjectile;
        u->fileData.canBeHitByPlayerProjectile = true;
        u->fileData.shields_BaseAmount = inShields;
        u->fileData.damage = 1.0f;
        return u;
    };
    // spwn is the owner's death spawn; the owner is harmless with one shield; the shot passes its
    // hits to its owner; the enemy comes as a pair in a group of its own.
    G_UnitDef* spawn = unit("spwn", false, false, 9.0f);
    G_UnitDef* owner = unit("ownr", true, false, 1.0f);
    owner->fileData.destruction.destructSpawn = spawn->unitID;
    G_UnitDef* shot = unit("shot", true, true, 9.0f);
    shot->fileData.states[0].passHitsToOwner = true;
    G_UnitDef* enemy = unit("enmy", false, false, 9.0f);
    enemy->fileData.numInGroupMin = enemy->fileData.numInGroupMax = 2;
    for (bool plain : {true, false}) {
        G_EG_ResetAtLevelStart(nullptr);
        G_EG_Test_SetPlainCollisionWalk(plain);
        G_EG_Test_SetHitObserver(RecordHit);
        sHits.clear();
        const G_Entity_Ref o = Spawn(owner, 300, 300);
        G_Entity* e = Spawn(shot, 100, 100, o).entity;
        Spawn(enemy, 100, 100);
        std::vector<int32_t> expected;
        G_EG_Priv_ForEachEntity([&](G_EG_Group* group, G_Entity* x) {
            x->fDimensions = {20, 20};
            x->fHalfDimensions = {10, 10};
            x->fHittable = true;
            // Every entity gets a 20 by 20 box at 100,100, apart from the owner, which is kept at
            // 300,300.
            x->fLoc = x == o.entity ? U_Utils_Vector{300.0f, 300.0f} : U_Utils_Vector{100.0f, 100.0f};
            // expected collects the pair's numbers in walk order; the owner and its shot are
            // singles in the permanent group.
            if (group->groupNum != kG_EG_PermanentGroupNum)
                expected.push_back(x->fUniqueNum);
            return true;
        });
        ASSERT_EQ(expected.size(), 2u);
        // The shot's hits pass to the owner and destroy it; the hits must still be exactly the two
        // pair members, neither the death spawn nor a second visit.
        G_EG_Priv_CheckEntityCollisions(e, 50);
        EXPECT_TRUE(o.entity->fDead) << "plain " << plain;
        std::vector<int32_t> hit;
        for (const auto& [entity, other] : sHits)
            hit.push_back(other);
        EXPECT_EQ(hit, expected) << "plain " << plain;
        G_EG_Test_SetHitObserver(nullptr);
        G_EG_Test_SetPlainCollisionWalk(false);
    }
}

// Each entity passes its own hits to its own owner: a player shot and an enemy part, each
// owned, collide, and only the side that passes hits on hands them to its owner.
TEST_F(Entities, HitsPassedOnGoToTheHittersOwnOwner)
{
    struct Case {
        const char* what;
        bool shotPasses, partPasses, partOwned;
        float shotOwnerLoss, shotLoss, partOwnerLoss, partLoss;
    };
    // The shot deals 2 and the part 1. A side that passes its hit has its owner take the damage it
    // received; an unowned part keeps its own.
    const Case cases[] = {
        {"the part passes its hit to its owner", false, true, true, 0, 1, 2, 0},
        {"the shot passes its hit to its owner", true, false, true, 1, 0, 0, 2},
        {"both pass", true, true, true, 1, 0, 2, 0},
        {"an unowned part keeps its hit", false, true, false, 0, 1, 0, 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        G_EG_ResetAtLevelStart(nullptr);
        const int k = n++;
        G_UnitDef* craft = MakeUnit(("c00" + std::to_string(k)).c_str());
        G_UnitDef* boss = MakeUnit(("b00" + std::to_string(k)).c_str());
        G_UnitDef* shot = MakeUnit(("s00" + std::to_string(k)).c_str());
        G_UnitDef* part = MakeUnit(("p00" + std::to_string(k)).c_str());
        craft->fileData.harmlessToPlayers = shot->fileData.harmlessToPlayers = true;
        shot->fileData.playerProjectile = shot->fileData.canBeHitByPlayerProjectile = true;
        part->fileData.canBeHitByPlayerProjectile = true;
        shot->fileData.damage = 2.0f;
        part->fileData.damage = 1.0f;
        for (G_UnitDef* u : {craft, boss, shot, part})
            u->fileData.shields_BaseAmount = 10.0f;
        shot->fileData.states[0].passHitsToOwner = c.shotPasses;
        part->fileData.states[0].passHitsToOwner = c.partPasses;
        // The owners sit far from the pair and from each other.
        G_Entity_Ref craftRef = Spawn(craft, 400, 400);
        G_Entity_Ref bossRef = Spawn(boss, 20, 400);
        G_Entity* e = Spawn(shot, 100, 100, craftRef).entity;
        G_Entity* o = Spawn(part, 102, 100, c.partOwned ? bossRef : kG_Entity_NoRef).entity;
        for (G_Entity* x : {e, o}) {
            x->fDimensions = {10, 10};
            x->fHalfDimensions = {5, 5};
            x->fHittable = true;
        }
        // One check with the shot as the hitter at time 50; losses are measured from the 10
        // shields every unit starts with.
        G_EG_Priv_CheckEntityCollisions(e, 50);
        EXPECT_EQ(10.0f - craftRef.entity->fShields, c.shotOwnerLoss) << "the shot's owner";
        EXPECT_EQ(10.0f - e->fShields, c.shotLoss) << "the shot";
        EXPECT_EQ(10.0f - bossRef.entity->fShields, c.partOwnerLoss) << "the part's owner";
        EXPECT_EQ(10.0f - o->fShields, c.partLoss) << "the part";
    }
}

TEST_F(Entities, PickUps)
{
    struct Case {
        const char* type;
        bool invulnerable;
        bool collected;
        int money;
    };
    // Pick-ups by type with value 5: a coin adds 5 to the money, "air " is refused while the
    // player is invulnerable, "spec" is taken even then, and the rest are taken without money.
    const Case cases[] = {
        {"coin", false, true, 5}, {"air ", true, false, 0}, {"air ", false, true, 0},
        {"spec", true, true, 0},  {"mult", false, true, 0}, {"zzzz", false, true, 0},
    };
    // Static so the capture-less lambdas, which must convert to the hook function pointers, can
    // reach them.
    static int sMoney;
    static bool sInvulnerable;
    G_EG_PlayerHooks hooks = {};
    hooks.isInvulnerable = [](G_Game_PlayerNum) { return sInvulnerable; };
    hooks.moneyChange = [](G_Game_PlayerNum, int v) { sMoney += v; };
    hooks.glowWhite = [](G_Game_PlayerNum) {};
    hooks.multiplierAdvance = [](G_Game_PlayerNum) {};
    G_EG_SetPlayerHooks(&hooks);
    int n = 0;
    for (const Case& c : cases) {
        const std::string id = "p00" + std::to_string(n++);
        G_UnitDef* unit = MakeUnit(id.c_str());
        unit->fileData.pickup_Type = ID(c.type);
        unit->fileData.pickup_Value = 5;
        sMoney = 0;
        sInvulnerable = c.invulnerable;
        G_Entity* e = Spawn(unit).entity;
        EXPECT_EQ(G_EG_Priv_ApplyCollisionToPlayer(kG_Game_PlayerNum_0, e), c.collected) << c.type;
        EXPECT_EQ(sMoney, c.money) << c.type;
    }
}

// ---- Drops and splashes
//
// The game's drop bands and an object list whose drops, splashes and death spawns have names
// of their own, band 9's drop and the large splash being "none"; a level whose media mask is
// water on its left half.

std::vector<G_GameObject_ID> sRequested;
// The spawn sink records each requested ID in order and ignores the ref.
void RecordRequest(const G_EG_SpawnRequest* inRequest, G_Entity_Ref*) { sRequested.push_back(inRequest->id); }

class EntitiesOnTerrain : public Entities {
protected:
    static constexpr int kAboveView = 10;
    static constexpr int kWaterRight = 240;  // terrain columns left of this are water

    void SetUp() override
    {
        std::map<int, float> numbers = TestGameNumbers();
        // Nine band limits for rolls of 0..100; with the reward band limit 2 and late bands from
        // level 4 they decide each drop checked below.
        const float bands[] = {4, 14, 26, 38, 50, 60, 70, 80, 90};
        for (int i = 0; i < 9; ++i)
            numbers[kPerm_Float_DropBand1Limit + i] = bands[i];
        numbers[kPerm_Float_RewardBandLimit] = 2;
        numbers[kPerm_Float_LateDropBandsLevel] = 4;
        numbers[kPerm_Float_MessageMaxCount] = 8;
        StartWith({.window = true, .permData = numbers});
        // All 35 object slots default to "none"; the three water splash slots become spl0..spl2
        // and the ten random bonuses dr00..dr09, except index 8, which stays "none".
        std::vector<std::string> objects(35, "none");
        for (int i = 0; i < 3; ++i)
            objects[static_cast<size_t>(kG_Res_PermObjectID_UnitDef_MediaImpact_Water_Tiny + i)] = "spl" + std::to_string(i);
        for (int k = 0; k < 10; ++k)
            objects[static_cast<size_t>(kG_Res_PermObjectID_UnitDef_RandomBonus_1 + k)] = k == 8 ? "none" : "dr0" + std::to_string(k);
        TestWriteLocalTag("edli", "Objects[gaob].id", F_ListText_Numbered(objects, kF_ListText_LineEnd_CRLF), true);

        const int width = kTestGame_TerrainWidth + 1, height = kTestGame_ViewHeight + kAboveView;
        // The mask is half the level's size in each axis, so each pixel covers two terrain
        // columns; pixels left of 120 are water, meaning terrain columns below 240.
        TestWriteImage16("mask", width / 2, height / 2,
                         [](int inX, int) -> uint16_t { return inX < kWaterRight / 2 ? kG_Bgnd_MediumPixel : 0; });
        TestLevelSpec spec;
        spec.id = "ms01";
        spec.width = width;
        spec.height = height;
        spec.mediaMask = "mask";
        TestWriteLevel(spec);
        // The tag index is built after everything is written, and only then is perm data loaded,
        // so the new object list is used.
        U_Pak_BuildTagIndex(false, false);
        G_Res_LoadPermData();
        gDisplay.Init(640, 480, 16, false);
        G_Bgnd_Init();
        G_Level level;
        G_Level_LoadByID(static_cast<long>(ID("ms01")), &level, nullptr);
        G_Bgnd_ResetAtLevelStart(&level);
        sRequested.clear();
    }
    void TearDown() override
    {
        G_Bgnd_ShutDown();
        G_Level_ShutDown();
        gDisplay.ShutDown();
        // Terrain, level and display shut down first, then the base fixture's pool and hooks.
        Entities::TearDown();
    }

    // Destroys a fresh entity of the unit at the place from that generator state and returns
    // what it asked to spawn.
    std::vector<G_GameObject_ID> DestroyAt(G_UnitDef* inUnit, float inX, float inY, uint32_t inSeed)
    {
        // Spawned before the sink is set, so only what the destruction asks for is recorded.
        G_Entity* e = Spawn(inUnit, inX, inY).entity;
        EXPECT_NE(e, nullptr);
        if (e == nullptr)
            return {};
        sRequested.clear();
        G_EG_Test_SetSpawnSink(RecordRequest);
        // The seed is set just before Destroy, so every draw it makes starts from inSeed.
        U_Utils_RandomSeed(inSeed);
        e->Destroy(kG_Game_PlayerNum_0, fTime);
        G_EG_Test_SetSpawnSink(nullptr);
        return sRequested;
    }
};

// A generator state whose first draw of 0..100 gives the roll.
uint32_t SeedForRoll(int inRoll)
{
    // Tries seeds from 1 upward; the generator is left one draw past the returned seed, which the
    // caller reads as the state after one draw.
    for (uint32_t seed = 1;; ++seed) {
        U_Utils_RandomSeed(seed);
        if (U_Utils_RandomInt(0, 100) == inRoll)
            return seed;
    }
}

TEST_F(EntitiesOnTerrain, DropBandsByRollLevelAndReward)
{
    struct Case {
        int roll, level;
        bool reward;
        const char* drop;  // "none": nothing is spawned
        bool rewardLeft;
    };
    // Rolls 0..3 give dr00, 4..13 dr01, 14..25 dr02, 38..49 dr04 and 50..59 dr05. With a reward, a
    // roll below 2 gives dr05 and uses up the reward, while roll 2 keeps it. Before level 4 every
    // roll from 70 up gives dr07; from level 4, 80..89 falls on band 9, which is "none", and 90
    // and above gives dr09.
    const Case cases[] = {
        {0, 1, false, "dr00", false},   {1, 1, true, "dr05", false},    {2, 1, true, "dr00", true},
        {3, 5, false, "dr00", false},   {4, 1, false, "dr01", false},   {13, 1, false, "dr01", false},
        {14, 1, false, "dr02", false},  {49, 1, true, "dr04", true},    {50, 1, false, "dr05", false},
        {79, 9, false, "dr07", false},  {80, 3, false, "dr07", false},  {100, 3, false, "dr07", false},
        {80, 4, false, "none", false},  {89, 12, false, "none", false}, {90, 4, false, "dr09", false},
        {100, 12, false, "dr09", false},
    };
    G_UnitDef* unit = MakeUnit("drop");
    unit->fileData.destruction.destructReleaseRandomBonus = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "roll " << c.roll << " level " << c.level << " reward " << c.reward);
        G_Game_Test_SetLevelNumber(c.level);
        G_Game_Test_SetRewardThisLevel(c.reward);
        const uint32_t seed = SeedForRoll(c.roll);
        const uint32_t afterOneDraw = U_Utils_RandomGetState();
        const std::vector<G_GameObject_ID> spawned = DestroyAt(unit, 300, 100, seed);
        // The destruction makes exactly one draw, the roll.
        EXPECT_EQ(U_Utils_RandomGetState(), afterOneDraw) << "one draw";
        EXPECT_EQ(spawned, std::string(c.drop) == "none" ? std::vector<G_GameObject_ID>{}
                                                            : std::vector<G_GameObject_ID>{ID(c.drop)});
        EXPECT_EQ(G_Game_GroundAccuracy_CheckForRewardThisLevel(), c.rewardLeft);
    }
    // Level and reward are put back for the tests that follow.
    G_Game_Test_SetRewardThisLevel(false);
    G_Game_Test_SetLevelNumber(1);
}

TEST_F(EntitiesOnTerrain, DeathSpawnOrSplashOverGroundWaterAndOffTheMask)
{
    struct Case {
        const char* what;
        float x, y;  // in the play area; the terrain column is x + 32
        bool groundBased, anyMedia;
        const char* size;
        std::vector<const char*> spawned;
    };
    // Play x maps to terrain column x + 32, so x 207 is column 239 (water) and x 208 is column 240
    // (ground). Ground units over water splash by size instead of spawning "boom"; off the mask,
    // in the air, or with any-media set, they spawn "boom".
    const Case cases[] = {
        {"over ground", 300, 100, true, false, "tiny", {"boom"}},
        {"over water, tiny", 100, 100, true, false, "tiny", {"spl0"}},
        {"over water, small", 100, 100, true, false, "smal", {"spl1"}},
        {"over water, medium", 100, 100, true, false, "med ", {"spl2"}},
        {"over water, a large splash of \"none\"", 100, 100, true, false, "larg", {}},
        {"over water, no splash size", 100, 100, true, false, "zzzz", {}},
        {"at the water's last column", kWaterRight - 33, 100, true, false, "tiny", {"spl0"}},
        {"at the ground's first column", kWaterRight - 32, 100, true, false, "tiny", {"boom"}},
        {"left of the mask", -40, 100, true, false, "tiny", {"boom"}},
        {"below the mask", 100, kTestGame_ViewHeight, true, false, "tiny", {"boom"}},
        {"an air unit over water", 100, 100, false, false, "tiny", {"boom"}},
        {"any medium over water", 100, 100, true, true, "tiny", {"boom"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char id[5];
        // IDs u100, u101 and so on, kept to four characters.
        std::snprintf(id, sizeof(id), "u%03u", static_cast<unsigned>(100 + n++) % 1000u);
        G_UnitDef* unit = MakeUnit(id);
        unit->fileData.destruction.destructSpawn = ID("boom");
        unit->fileData.isGroundBased = c.groundBased;
        unit->fileData.doDeathSpawnOnAnyMedia = c.anyMedia;
        unit->fileData.coreIDs[kG_UnitDef_CoreID_MediaImpactSize] = ID(c.size);
        const uint32_t seed = 4242;
        const std::vector<G_GameObject_ID> spawned = DestroyAt(unit, c.x, c.y, seed);
        std::vector<G_GameObject_ID> expected;
        for (const char* id : c.spawned)
            expected.push_back(ID(id));
        EXPECT_EQ(spawned, expected);
        // Fixed sizes draw nothing from the generator.
        EXPECT_EQ(U_Utils_RandomGetState(), seed) << "a fixed splash draws nothing";
    }

    // The random sizes draw their splash: from two, three or two sizes.
    struct Random {
        const char* size;
        int count;
        std::vector<const char*> bySplash;  // the splash for draw 0, 1, ...
    };
    // Each random size lists its splash by draw value: smra draws 0..1, mera 0..2, and lara 0..1,
    // where 0 spawns nothing.
    const Random randoms[] = {{"smra", 2, {"spl1", "spl0"}}, {"mera", 3, {"spl0", "spl1", "spl2"}}, {"lara", 2, {"none", "spl2"}}};
    for (const Random& r : randoms) {
        G_UnitDef* unit = MakeUnit(("u" + std::to_string(100 + n++)).c_str());
        unit->fileData.destruction.destructSpawn = ID("boom");
        unit->fileData.isGroundBased = true;
        unit->fileData.coreIDs[kG_UnitDef_CoreID_MediaImpactSize] = ID(r.size);
        for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            SCOPED_TRACE(::testing::Message() << r.size << " from seed " << seed);
            U_Utils_RandomSeed(seed);
            // The expected splash comes from the same draw made from the same seed, and the state
            // after it is what the destruction must leave.
            const char* splash = r.bySplash[static_cast<size_t>(U_Utils_RandomInt(0, r.count - 1))];
            const uint32_t after = U_Utils_RandomGetState();
            const std::vector<G_GameObject_ID> spawned = DestroyAt(unit, 100, 100, seed);
            EXPECT_EQ(spawned, std::string(splash) == "none" ? std::vector<G_GameObject_ID>{}
                                                             : std::vector<G_GameObject_ID>{ID(splash)});
            EXPECT_EQ(U_Utils_RandomGetState(), after);
        }
    }
}


TEST_F(Entities, AGoldenRunReplaysToTheSameDigests)
{
    // A speed range, cyclic ship groups of 2..4 with delays and x offsets, timed states ending in
    // Destroy, a repeating gun and a bonus on destruction together bring many draw paths into the
    // run.
    G_UnitDef* shot = MakeUnit("bull");
    shot->fileData.initialSpeedMin = 3.0f;
    shot->fileData.initialSpeedMax = 5.0f;
    shot->fileData.states[0].stateMaxSpeed = 4.0f;
    shot->fileData.states[0].stateDelta = 0.5f;
    G_UnitDef* ship = MakeUnit("ship", 2);
    ship->fileData.numInGroupMin = 2;
    ship->fileData.numInGroupMax = 4;
    ship->fileData.groupDelayMin = 0;
    ship->fileData.groupDelayMax = 3;
    ship->fileData.xOffsetMin = -20;
    ship->fileData.xOffsetMax = 20;
    ship->fileData.shields_BaseAmount = 1.0f;
    ship->fileData.states[0].stateCyclicMotion = true;
    ship->fileData.states[0].stateMaxSpeed = 3.0f;
    ship->fileData.states[0].stateOnTimerMin = 20;
    ship->fileData.states[0].stateOnTimerMax = 40;
    std::strcpy(ship->fileData.states[0].stateOnTimerChangeTo, "S1");
    std::strcpy(ship->fileData.states[1].stateOnTimerChangeTo, "Destroy");
    ship->fileData.states[1].stateOnTimerMin = 5;
    ship->fileData.states[1].stateOnTimerMax = 15;
    ship->fileData.states[0].spawnSetListPtr = new U_LinkedList;
    auto* set = new G_UnitDef_SpawnSet;
    G_UnitDef_SpawnSet_SetToDefaults(set);
    set->stateSpawnSetSpawn = shot->unitID;
    set->stateSpawnSetRateMin = 4;
    set->stateSpawnSetRateMax = 9;
    set->stateSpawnSetRepeatSpawns = true;
    ship->fileData.states[0].spawnSetListPtr->CreateAndAddLink(set);
    ship->fileData.destruction.destructReleaseRandomBonus = true;

    auto run = [&](uint32_t seed) {
        std::vector<uint64_t> digests;
        G_EG_ResetAtLevelStart(nullptr);
        U_Utils_RandomSeed(seed);
        fTime = 0;
        G_Game_Test_SetGameTime(0);
        for (int f = 0; f < 120; ++f) {
            // A ship group every 15 frames at x 100 + f, eight in 120 frames.
            if (f % 15 == 0)
                Spawn(ship, 100.0f + static_cast<float>(f), 50.0f);
            Frame();
            // Each frame's digest starts from a fixed constant xored with the generator state,
            // then folds in, by xor and multiply, each entity's number, state and position in
            // sixteenths, in walk order.
            uint64_t h = 1469598103934665603ull ^ U_Utils_RandomGetState();
            G_EG_Priv_ForEachEntity([&](G_EG_Group*, G_Entity* e) {
                for (int32_t v : {e->fUniqueNum, e->fCurrentState, U_Utils_TruncateToInt(e->fLoc.x * 16),
                                  U_Utils_TruncateToInt(e->fLoc.y * 16)})
                    h = (h ^ static_cast<uint32_t>(v)) * 1099511628211ull;
                return true;
            });
            digests.push_back(h);
        }
        return digests;
    };
    // Two runs from seed 1234 must match frame by frame, and a run from another seed must differ.
    const std::vector<uint64_t> first = run(1234);
    const std::vector<uint64_t> second = run(1234);
    EXPECT_EQ(first, second);
    EXPECT_NE(run(99), first) << "the digest follows the seed";
}

}  // namespace
