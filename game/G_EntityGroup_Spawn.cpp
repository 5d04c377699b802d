// The set-up of each spawned entity: its number, unit, shields for the level, heading,
// location from the unit's spawn offsets, launch velocity (aimed, hunting, burst, implode or
// cyclic), first state, entry delay that staggers the group, and its owner links.
#include "G_EntityGroup.h"

#include "G_Debris.h"
#include "U_Math.h"
#include "U_Sprite.h"

#include <cmath>

// Supplies the number stored as fUniqueNum at spawn, which is paired with the entity pointer in
// outRef and in owner references so a reused entity slot can be told apart from the one first
// referenced.
int32_t G_EG_Priv_NextUniqueNum();
// Called together with G_Game_GroundAccuracy_AddTarget, but only for units flagged
// includeInGroundAccuracyCount.
void G_EG_Priv_CountGroundTarget();

namespace {
// Adds a random offset within half the tolerance on each side, then wraps. For example, heading
// 350 with tolerance 40 draws an offset between -20 and 20, so +15 gives 365 before
// G_Entity_WrapHeading. Integer division drops odd remainders: a tolerance of 5 allows only -2 to
// 2. A tolerance of 0 returns the wrapped heading unchanged.
int Priv_HeadingWithTolerance(int inHeading, int inTolerance)
{
    int heading = inHeading;
    if (inTolerance != 0)
        heading += U_Utils_RandomInt(-(inTolerance / 2), inTolerance / 2);
    return G_Entity_WrapHeading(heading);
}

// A direction of unit length; none (less than a pixel) gives the zero vector.
U_Utils_Vector Priv_Normalise(float inX, float inY)
{
    U_Utils_Vector d;
    U_Math_GetUnitVector(inX, inY, &d);
    return d;
}
}  // namespace

// Takes a free pooled entity, links it into the group's list and the collision filing, then fills
// it in. The order matters. The location is set before the velocity, because the hunt, burst and
// implode velocities read fLoc. The first state is entered after the velocity. The owner offsets
// are cached after that, because they need a current state. inOutDelaySum carries the running
// entry delay from one entity of the group to the next.
void G_EG_Priv_SpawnEntity(G_EG_Group* inGroup, G_UnitDef* inUnit, const G_EG_SpawnRequest* inRequest,
                           int inGameTime, int* inOutDelaySum, bool inHeadingSet, int inHeading, G_Entity_Ref* outRef)
{
    G_Entity* entity = G_EG_Priv_GetFreeEntity();
    if (entity == nullptr)
        U_Assert_DataFailure("entityPtr not_eq nullptr", "G_EntityGroup", __LINE__);
    inGroup->fEntityListPtr->CreateAndAddLink(entity);
    entity->SetUnitRef(inUnit);
    G_EG_Priv_FileForCollisions(inGroup, entity);
    const G_UnitDef_FileData& data = inUnit->fileData;

    entity->fOwner = inRequest->owner;
    entity->fDrawLayer = data.coreIDs[kG_UnitDef_CoreID_DrawLayer];
    // -1 means no state yet. ChangeState below sets the real one, and the owner-offset cache and
    // the parent-direction check both skip entities whose state is still negative.
    entity->fCurrentState = -1;
    entity->fUniqueNum = G_EG_Priv_NextUniqueNum();
    entity->fGroupNum = inGroup->groupNum;
    entity->fDead = false;
    entity->fOwnerPlayer = inRequest->ownerPlayer;
    entity->fCreditPlayer = kG_Game_PlayerNum_None;
    entity->fLastFrameTime = inGameTime;
    entity->fAnimatingBackwards = false;
    entity->fPickedUp = false;
    entity->fHasShieldDepletionState = false;
    // Scans every used state, capped at the array size, so that Hit knows whether shield depletion
    // should change state or call Destroy.
    for (int s = 0; s < data.numStatesUsed && s < kG_UnitDef_MaxNumStates; ++s)
        if (data.states[s].stateUseThisStateOnShieldDepletion)
            entity->fHasShieldDepletionState = true;
    // The entity can be hit if it starts fully visible, or if its unit is marked hittable while
    // invisible.
    entity->fHittable = data.initialVisibilityPercent >= 100 || data.hittableWhenInvisible;
    entity->fVelocityStep = {0.0f, 0.0f};

    entity->fShields = data.shields_BaseAmount;
    // Shields grow with each level after the first. For example, base 10 with increment 2.5 on
    // level 5 gives 10 + 4 × 2.5 = 20, then it is capped at shields_MaxAmount. The cap is applied
    // only in this branch, so a base amount above the maximum is kept when there is no increment.
    if (data.shields_LevelIncrement > 0.0f) {
        entity->fShields += static_cast<float>(G_Game_GetCurrentLevelNumber() - 1) * data.shields_LevelIncrement;
        if (entity->fShields > data.shields_MaxAmount)
            entity->fShields = data.shields_MaxAmount;
    }
    // A caller-supplied heading gets the unit's tolerance jitter. Otherwise the unit's initial
    // heading is only wrapped. SetSpawnVelocity's default branch may still overwrite fHeading.
    entity->fHeading = inHeadingSet ? Priv_HeadingWithTolerance(inHeading, data.initialHeadingTolerance)
                                    : G_Entity_WrapHeading(data.initialHeading);
    entity->fStationary = inRequest->stationary;
    entity->fTerrainEffects = inRequest->terrainEffects;

    G_EG_Priv_SetSpawnLoc(inGroup, entity);
    // The owner is passed on only when its reference still matches a live entity; otherwise
    // velocity code treats it as absent.
    G_Entity* owner = G_EG_Priv_IsEntityRefValid(&inRequest->owner) ? inRequest->owner.entity : nullptr;
    G_EG_Priv_SetSpawnVelocity(inGroup, entity, inHeadingSet, inHeading, owner, inRequest->speedFactor);

    bool del;
    bool des;
    // Always starts in states[0]. The delete and destroy results of this first change are not
    // acted on here.
    entity->ChangeState(true, data.states[0].stateName, inGameTime, &del, &des);

    entity->fAirborne = inUnit->unitType == kG_UnitDef_Type_Air;
    entity->fAdjustShadowLocForScaling = data.adjustShadowLocForScaling;
    G_EG_CacheOwnerLocOffsetsAndAngles(entity);

    *inOutDelaySum += U_Utils_RandomInt(data.groupDelayMin, data.groupDelayMax);
    entity->fEntryDelay = *inOutDelaySum;

    // Cyclic motion replaces whatever velocity SetSpawnVelocity chose, and the stationary flag is
    // not checked here.
    if (data.states[0].stateCyclicMotion)
        G_EG_Priv_SetUpCyclicMotion(entity);
    // Stationary obstacle units leave debris over their bounds as soon as they spawn.
    if (entity->fStationary && data.destruction.destructCreateObstacle) {
        U_Rect bounds;
        entity->GetBounds(&bounds);
        G_Debris_New(&bounds);
    }
    // The entity takes the sprite frame that matches the owner's current facing. An out-of-range
    // frame falls back to 0, and the frame data is re-fetched so it matches the new fFrame.
    if (data.states[0].stateUseParentDirection && owner != nullptr && owner->fCurrentState >= 0) {
        const int frame = entity->GetFrameForAngle(owner->GetAngleFromSpriteInfo());
        entity->fFrame = frame >= 0 && frame < U_Sprite_GetNumFramesInGroup(entity->fSpriteID) ? frame : 0;
        entity->fFrameData = U_Sprite_GetPtrToSpriteFrame(entity->fSpriteID, entity->fFrame);
    }
    if (data.includeInGroundAccuracyCount) {
        G_Game_GroundAccuracy_AddTarget();
        G_EG_Priv_CountGroundTarget();
    }
    if (outRef != nullptr)
        *outRef = {entity, entity->fUniqueNum};
}

// Chooses the spawn point from the unit's offsets relative to the group's x and y. When both axes
// have a range, the point is placed by angle instead. Otherwise each axis gets its own offset.
void G_EG_Priv_SetSpawnLoc(G_EG_Group* inGroup, G_Entity* inEntity)
{
    const G_UnitDef_FileData& data = inEntity->fUnit->fileData;
    // The min values only select this branch. The distances come from the absolute max values
    // alone.
    if (data.xOffsetMin != data.xOffsetMax && data.yOffsetMin != data.yOffsetMax) {
        U_Utils_Vector direction;
        U_Math_GetVectorFromAngle(U_Utils_RandomInt(0, 359), &direction);
        if (data.randomiseInitialLoc) {
            // This picks a random distance from 0 to |xOffsetMax| along a random angle, so spawns
            // fill a disc. yOffsetMax plays no part here.
            const float distance = U_Utils_RandomFloat(0.0f, std::fabs(data.xOffsetMax));
            inEntity->SetLoc(inGroup->x + direction.x * distance, inGroup->y + direction.y * distance);
        } else {
            // This places the point on an ellipse rim. For example, direction (0.6, 0.8) with
            // xOffsetMax -30 and yOffsetMax 40 gives an offset of (18, 32).
            inEntity->SetLoc(inGroup->x + direction.x * std::fabs(data.xOffsetMax),
                             inGroup->y + direction.y * std::fabs(data.yOffsetMax));
        }
        return;
    }
    // Equal bounds return the exact float. Otherwise both bounds are truncated and a whole number
    // is drawn, so min 2.7 and max 5.9 yield an integer between 2 and 5 and lose the fractions.
    auto offset = [](float inMin, float inMax) {
        if (inMin == inMax)
            return inMin;
        return static_cast<float>(U_Utils_RandomInt(U_Utils_TruncateToInt(inMin), U_Utils_TruncateToInt(inMax)));
    };
    const float x = offset(data.xOffsetMin, data.xOffsetMax);
    const float y = offset(data.yOffsetMin, data.yOffsetMax);
    inEntity->SetLoc(inGroup->x + x, inGroup->y + y);
}

// Picks exactly one velocity source, in priority order: stationary (zero), an explicit or
// editor-set heading, hunting the closest player, burst or implode, then the owner's heading or
// the unit's initial heading. Finally it applies the speed factor and copies the result into the
// initial and required velocities.
void G_EG_Priv_SetSpawnVelocity(G_EG_Group* inGroup, G_Entity* inEntity, bool inHeadingSet, [[maybe_unused]] int inHeading,
                                G_Entity* inOwner, float inSpeedFactor)
{
    if (inEntity->fStationary) {
        inEntity->fVelocity = inEntity->fRequiredVelocity = inEntity->fVelocityStep = {0.0f, 0.0f};
        return;
    }
    const G_UnitDef_FileData& data = inEntity->fUnit->fileData;
    const float speed = U_Utils_RandomFloat(data.initialSpeedMin, data.initialSpeedMax);
    const U_Utils_Vector loc = inEntity->fLoc;
    if (inHeadingSet || data.initialHeadingSetInEditor) {
        int h = inEntity->fHeading;
        // The heading is inverted only on its way into the velocity. fHeading keeps the uninverted
        // value, as in the default branch.
        U_Math_InvertAngle(&h);
        U_Math_GetVectorFromAngleAndSpeed(h, speed, &inEntity->fVelocity);
    } else if (data.initiallyHuntsClosestPlayer) {
        // The closest player is searched for from the top-centre of the play area, not from the
        // entity. With no active player, the aim is the point 100 units past the y = 0 edge at
        // mid-width.
        U_Utils_Vector from = {static_cast<float>(G_Entity_PlayAreaWidth()) / 2.0f, 0.0f};
        U_Utils_Vector target;
        if (!G_Game_Player_GetClosestActive(&from, &target))
            target = {static_cast<float>(G_Entity_PlayAreaWidth()) / 2.0f, -100.0f};
        const U_Utils_Vector d = Priv_Normalise(target.x - loc.x, target.y - loc.y);
        inEntity->fVelocity = {d.x * speed, d.y * speed};
    } else if (data.doBurst || data.doImplode) {
        // Burst points away from the group centre and implode points toward it. An entity spawned
        // exactly on the centre gets the zero direction and so has no velocity. The y component is
        // negated, and the heading is taken from the unnegated direction, then inverted.
        const U_Utils_Vector d = data.doBurst ? Priv_Normalise(loc.x - inGroup->x, loc.y - inGroup->y)
                                              : Priv_Normalise(inGroup->x - loc.x, inGroup->y - loc.y);
        inEntity->fVelocity = {d.x * speed, -(d.y * speed)};
        int h = U_Math_GetAngleFromVector(&d);
        U_Math_InvertAngle(&h);
        inEntity->fHeading = h;
    } else {
        int h;
        // The owner's facing is used only when the owner has entered a state.
        if (data.useOwnerHeading && inOwner != nullptr && inOwner->fCurrentState >= 0)
            h = inOwner->GetAngleFromSpriteInfo();
        else
            h = Priv_HeadingWithTolerance(data.initialHeading, data.initialHeadingTolerance);
        inEntity->fHeading = h;
        U_Math_InvertAngle(&h);
        U_Math_GetVectorFromAngleAndSpeed(h, speed, &inEntity->fVelocity);
    }
    // The factor scales the final vector. For example, (3, -4) with factor 0.5 becomes (1.5, -2).
    if (inSpeedFactor != 1.0f) {
        inEntity->fVelocity.x *= inSpeedFactor;
        inEntity->fVelocity.y *= inSpeedFactor;
    }
    inEntity->fInitialVelocity = inEntity->fRequiredVelocity = inEntity->fVelocity;
    // A zero step means AdjustToRequiredVelocity has nothing to move toward, since velocity
    // already equals required.
    inEntity->fVelocityStep = {0.0f, 0.0f};
}

void G_EG_Priv_SetUpCyclicMotion(G_Entity* inEntity)
{
    const float speed = U_Utils_RandomInt(0, 1) == 1 ? 1.0f : 1.4f;
    const int a = U_Utils_RandomInt(1, 4);
    const float c = static_cast<float>(U_Utils_RandomInt(1, 100)) / 100.0f;
    float vx = static_cast<float>(a) + c;
    if (U_Utils_RandomInt(0, 1) == 1)
        vx = -vx;
    float vy = static_cast<float>(U_Utils_RandomInt(1, 4)) + c;
    if (static_cast<float>(G_Entity_PlayAreaHeight() / 4) < inEntity->fLoc.y && U_Utils_RandomInt(0, 1) == 1)
        vy = -vy;
    float length = U_Math_Sqrt(U_Utils_TruncateToInt(vx * vx + vy * vy));
    if (length <= 0.0f)
        length = 1.0f;
    inEntity->fVelocity = {vx / length * speed, vy / length * speed};
    inEntity->fRequiredVelocity = inEntity->fInitialVelocity = inEntity->fVelocity;
    inEntity->fVelocityStep = {vx / length * 0.2f, vy / length * 0.2f};
}

// Zeroes the owner offset and last location, then fills them only for orbit, lock or link states
// whose owner location can be read. Orbit stores the offset, the whole-number distance, and the
// inverted angle from the owner to the entity. Lock stores only the offset. Link leaves only
// fOwnerLastLoc set.
void G_EG_CacheOwnerLocOffsetsAndAngles(G_Entity* inEntity)
{
    inEntity->fOwnerOffset = inEntity->fOwnerLastLoc = {0.0f, 0.0f};
    if (inEntity->fCurrentState < 0)
        return;
    const G_UnitDef_FileData_State& state = *inEntity->GetCurrentStatePtr();
    if (!state.stateOrbitOwner && !state.stateLockToOwnerLoc && !state.stateLinkToOwnerLoc)
        return;
    U_Utils_Vector ownerLoc;
    if (!G_EG_Priv_GetOwnerLoc(inEntity, &ownerLoc))
        return;
    inEntity->fOwnerLastLoc = ownerLoc;
    const U_Utils_Vector offset = {inEntity->fLoc.x - ownerLoc.x, inEntity->fLoc.y - ownerLoc.y};
    if (state.stateOrbitOwner) {
        inEntity->fOwnerOffset = offset;
        inEntity->fOwnerDistance =
            static_cast<float>(U_Utils_TruncateToInt(U_Math_GetDistanceToTarget(&ownerLoc, &inEntity->fLoc)));
        int angle = U_Math_GetInterceptAngle(U_Utils_TruncateToInt(ownerLoc.x), U_Utils_TruncateToInt(ownerLoc.y),
                                             U_Utils_TruncateToInt(inEntity->fLoc.x),
                                             U_Utils_TruncateToInt(inEntity->fLoc.y));
        U_Math_InvertAngle(&angle);
        inEntity->fOwnerAngle = angle;
    }
    if (state.stateLockToOwnerLoc)
        inEntity->fOwnerOffset = offset;
}
