// The entity's motion and end: the movement modes of a state (converge, hunt, flee, hold,
// reverse, bounce, cyclic wander), turning the sprite toward its target, hits with shields
// and hit effects, and destruction with its death spawn or splash, notice, sound and drops.
#include "G_Entity.h"

#include "G_Bgnd.h"
#include "G_Debris.h"
#include "G_EntityGroup.h"
#include "G_Notice.h"
#include "G_Particle.h"
#include "G_Res.h"
#include "G_Res_Perm.h"
#include "U_Math.h"
#include "U_Sound.h"
#include "U_Sprite.h"

namespace {
// Flee targets are named by four-character IDs. The random and opposite variants are resolved to a
// concrete side at the start of Priv_Flee.
constexpr G_UnitDef_FleeID kPriv_Flee_NorthCentre = G_GameObject_MakeID("noce");
constexpr G_UnitDef_FleeID kPriv_Flee_SouthCentre = G_GameObject_MakeID("soce");
constexpr G_UnitDef_FleeID kPriv_Flee_WestCentre = G_GameObject_MakeID("wece");
constexpr G_UnitDef_FleeID kPriv_Flee_EastCentre = G_GameObject_MakeID("eace");
constexpr G_UnitDef_FleeID kPriv_Flee_WestRandom = G_GameObject_MakeID("wera");
constexpr G_UnitDef_FleeID kPriv_Flee_EastRandom = G_GameObject_MakeID("eara");
constexpr G_UnitDef_FleeID kPriv_Flee_RandomVertical = G_GameObject_MakeID("rave");
constexpr G_UnitDef_FleeID kPriv_Flee_RandomHorizontal = G_GameObject_MakeID("raho");
constexpr G_UnitDef_FleeID kPriv_Flee_OppositeVertical = G_GameObject_MakeID("opve");
constexpr G_UnitDef_FleeID kPriv_Flee_OppositeHorizontal = G_GameObject_MakeID("opho");

// Media impact sizes, mapped in CanSpawnOnMedia to the permanent splash objects. The random
// variants pick between neighbouring sizes.
constexpr G_GameObject_ID kPriv_Impact_Tiny = G_GameObject_MakeID("tiny");
constexpr G_GameObject_ID kPriv_Impact_Small = G_GameObject_MakeID("smal");
constexpr G_GameObject_ID kPriv_Impact_SmallRandom = G_GameObject_MakeID("smra");
constexpr G_GameObject_ID kPriv_Impact_Medium = G_GameObject_MakeID("med ");
constexpr G_GameObject_ID kPriv_Impact_MediumRandom = G_GameObject_MakeID("mera");
constexpr G_GameObject_ID kPriv_Impact_Large = G_GameObject_MakeID("larg");
constexpr G_GameObject_ID kPriv_Impact_LargeRandom = G_GameObject_MakeID("lara");

// Symmetric clamp into the range from -inLimit to inLimit.
float Priv_Clamp(float inValue, float inLimit)
{
    if (inValue > inLimit)
        return inLimit;
    if (inValue < -inLimit)
        return -inLimit;
    return inValue;
}

// One axis of an approach (inToward) or a retreat, limited to the speed.
void Priv_Steer(float inPos, float inTarget, float inDelta, float inLimit, bool inToward, float* inOutStep,
                float* inOutVelocity)
{
    // The step is +delta when approaching a target ahead of the position, or when retreating from
    // a target behind it. For example, position 10, target 50, delta 0.5, limit 3 and velocity 2.8
    // while approaching gives step +0.5 and velocity 3.3, which is clamped to 3. When the position
    // equals the target, the step is -delta when approaching.
    const bool before = inPos < inTarget;
    *inOutStep = (before == inToward) ? inDelta : -inDelta;
    *inOutVelocity = Priv_Clamp(*inOutVelocity + *inOutStep, inLimit);
}

void Priv_PlayIfSet(const U_Sound_Settings& inSound)
{
    if (inSound.soundID != kG_GameObject_ID_None)
        U_Sound_Play(&inSound, false);
}

void Priv_StartParticles(G_GameObject_ID inSize, uint16_t inColour, const U_Utils_Vector& inLoc, bool inGround)
{
    G_Particle_Settings settings = {inLoc, inColour, 0, inGround, inSize};
    G_Particle_NewGroup(&settings);
}
}  // namespace

// The bounds are inclusive on all four edges.
bool G_Entity::IsWithinGameArea() const
{
    return fLoc.x >= 0.0f && fLoc.x <= static_cast<float>(G_Entity_PlayAreaWidth()) && fLoc.y >= 0.0f &&
           fLoc.y <= static_cast<float>(G_Entity_PlayAreaHeight());
}

// Runs one movement step. Fleeing overrides everything else. If not fleeing, it finds the closest
// active player and, when there is none, may delete, destroy or start a flee. It then applies
// cyclic motion and the area bounds, records the target, checks the range trigger, and finally
// either converges on the required velocity or steers toward the target.
void G_Entity::DoMovementAI(int inGameTime, bool* outDelete, bool* outDestroy)
{
    *outDelete = false;
    *outDestroy = false;
    if (fFleeing) {
        Priv_MoveToTargetLoc();
        Priv_RotateToTargetLoc(inGameTime);
        return;
    }
    U_Utils_Vector playerLoc;
    float distance;
    G_Game_PlayerNum player;
    const bool found = G_Game_Player_GetClosestActive(&fLoc, &playerLoc, &distance, &player);
    const G_UnitDef_FileData& unit = fUnit->fileData;
    if (!found) {
        fTargetPlayer = kG_Game_PlayerNum_None;
        const G_UnitDef_FileData_State& state = *GetCurrentStatePtr();
        if (state.stateDeleteOnNoActivePlayers) {
            *outDelete = true;
            return;
        }
        if (state.stateDestructOnNoActivePlayers) {
            *outDestroy = true;
            return;
        }
        if (unit.fleesNorthOnNoActivePlayers) {
            Priv_Flee(kG_Entity_Flee_NorthRandom);
            return;
        }
        if (unit.fleesSouthOnNoActivePlayers) {
            Priv_Flee(kG_Entity_Flee_SouthRandom);
            return;
        }
    }
    if (GetCurrentStatePtr()->stateCyclicMotion)
        Priv_DoCyclicMotion();
    if (unit.constrainInGameArea)
        Priv_ConstrainInGameArea();
    fTargetLoc = playerLoc;
    fTargetPlayer = player;

    bool hunting = GetCurrentStatePtr()->stateHunts;
    if (found) {
        const G_UnitDef_FileData_State& state = *GetCurrentStatePtr();
        // The trigger fires only when stateOnRange is nonzero and the player is nearer than it.
        // For example, range 120 at distance 80 fires.
        if (state.stateOnRange != 0.0f && state.stateOnRange > distance) {
            const char* target = state.stateOnRangeChangeTo;
            if (G_Entity_IsDeleteName(target)) {
                *outDelete = true;
                return;
            }
            if (G_Entity_IsDestroyName(target)) {
                *outDestroy = true;
                return;
            }
            if (G_Entity_IsTargetName(target)) {
                const int before = fCurrentState;
                const int entries = fStateEntryCounts[before];
                ChangeState(false, target, inGameTime, outDelete, outDestroy);
                if (*outDelete || *outDestroy)
                    return;
                // Comparing the entry count as well as the index catches a change that re-enters
                // the same state.
                const bool changed = fCurrentState != before || fStateEntryCounts[before] != entries;
                if (changed && GetCurrentStatePtr()->stateReverseDirectionOnReaction)
                    Priv_ReverseFromTarget(&playerLoc, distance);
            }
            // Holding overrides hunting. Otherwise the hunting flag is re-read because the state
            // may have just changed.
            if (GetCurrentStatePtr()->stateHoldPositionToTarget) {
                Priv_HoldToTarget(&playerLoc);
                hunting = false;
            } else {
                hunting = GetCurrentStatePtr()->stateHunts;
            }
        }
    }
    if (fFleeing || !hunting)
        Priv_AdjustToRequiredVelocity();
    else
        Priv_MoveToTargetLoc();
}

// Stationary entities are zeroed. In an orbit state only fVelocity.x moves toward stateMaxSpeed by
// stateDelta per call, without overshoot. Otherwise each axis adds its step and snaps to the
// required value if it crosses it. For example, v 1.0, required 2.0 and step 0.4 give 1.4, then
// 1.8, then 2.2, which snaps to 2.0.
void G_Entity::Priv_AdjustToRequiredVelocity()
{
    if (fStationary) {
        fVelocity = fRequiredVelocity = fVelocityStep = {0.0f, 0.0f};
        return;
    }
    const G_UnitDef_FileData_State& state = *GetCurrentStatePtr();
    if (state.stateOrbitOwner) {
        if (fVelocity.x < state.stateMaxSpeed) {
            fVelocity.x += state.stateDelta;
            if (fVelocity.x > state.stateMaxSpeed)
                fVelocity.x = state.stateMaxSpeed;
        } else if (fVelocity.x > state.stateMaxSpeed) {
            fVelocity.x -= state.stateDelta;
            if (fVelocity.x < state.stateMaxSpeed)
                fVelocity.x = state.stateMaxSpeed;
        }
        return;
    }
    auto converge = [](float& v, float step, float required) {
        if (v == required)
            return;
        const bool below = v < required;
        v += step;
        if (below ? v > required : v < required)
            v = required;
    };
    converge(fVelocity.x, fVelocityStep.x, fRequiredVelocity.x);
    converge(fVelocity.y, fVelocityStep.y, fRequiredVelocity.y);
}

// Each axis is clamped separately, so the combined diagonal speed can reach about 1.41 times the
// limit.
void G_Entity::Priv_MoveToTargetLoc()
{
    const G_UnitDef_FileData_State& state = *GetCurrentStatePtr();
    const float s = fFleeing ? state.stateFleeSpeed : state.stateMaxSpeed;
    const float d = fFleeing ? state.stateFleeDelta : state.stateDelta;
    Priv_Steer(fLoc.x, fTargetLoc.x, d, s, true, &fVelocityStep.x, &fVelocity.x);
    Priv_Steer(fLoc.y, fTargetLoc.y, d, s, true, &fVelocityStep.y, &fVelocity.y);
}

// Retreats from the target on both axes, using the hold delta and speed limit.
void G_Entity::Priv_HoldToTarget(const U_Utils_Vector* inTarget)
{
    const G_UnitDef_FileData_State& state = *GetCurrentStatePtr();
    Priv_Steer(fLoc.x, inTarget->x, state.stateHoldDelta, state.stateHoldMaxSpeed, false, &fVelocityStep.x,
               &fVelocity.x);
    Priv_Steer(fLoc.y, inTarget->y, state.stateHoldDelta, state.stateHoldMaxSpeed, false, &fVelocityStep.y,
               &fVelocity.y);
}

// inDistance serves as the vector's length, giving a unit direction toward the target. Only the
// required velocity is reversed, at the state's full speed; the actual velocity is left to
// converge.
void G_Entity::Priv_ReverseFromTarget(const U_Utils_Vector* inTarget, float inDistance)
{
    U_Utils_Vector direction = {inTarget->x - fLoc.x, inTarget->y - fLoc.y};
    if (inDistance != 0.0f) {
        direction.x /= inDistance;
        direction.y /= inDistance;
    }
    const float speed = GetCurrentStatePtr()->stateMaxSpeed;
    fRequiredVelocity = {-direction.x * speed, -direction.y * speed};
}

// Each call draws a new bounce limit: a whole number from half the state's max speed up to the max
// speed, plus a hundredths fraction. For example, max speed 3 gives a whole number from 1 to 3, so
// a limit such as 2.37. A component past the limit is clamped and its step reversed before the
// step is added. Required velocity follows the result so that convergence does not undo it.
void G_Entity::Priv_DoCyclicMotion()
{
    const int m = U_Utils_TruncateToInt(GetCurrentStatePtr()->stateMaxSpeed);
    const int whole = U_Utils_RandomInt(m / 2, m);
    const float limit = static_cast<float>(whole) + static_cast<float>(U_Utils_RandomInt(1, 100)) / 100.0f;
    auto bounce = [limit](float& v, float& step) {
        if (v > limit) {
            v = limit;
            step = -step;
        } else if (v < -limit) {
            v = -limit;
            step = -step;
        }
    };
    bounce(fVelocity.x, fVelocityStep.x);
    bounce(fVelocity.y, fVelocityStep.y);
    fVelocity.x += fVelocityStep.x;
    fVelocity.y += fVelocityStep.y;
    fRequiredVelocity = fVelocity;
}

// x may go up to 32 units past either side, and the right edge is tested with the full width. y is
// kept within the area using half the height. Velocity, step and required are all reversed
// together so that convergence does not pull the entity back toward the wall.
void G_Entity::Priv_ConstrainInGameArea()
{
    const float w = static_cast<float>(G_Entity_PlayAreaWidth());
    const float h = static_cast<float>(G_Entity_PlayAreaHeight());
    const float width = static_cast<float>(fDimensions.width);
    const float half = static_cast<float>(fHalfDimensions.height);
    auto reverse = [](float& v, float& step, float& required) {
        v = -v;
        step = -step;
        required = -required;
    };
    if (fLoc.x < -32.0f) {
        fLoc.x = -32.0f;
        reverse(fVelocity.x, fVelocityStep.x, fRequiredVelocity.x);
    } else if (fLoc.x + width > w + 32.0f) {
        fLoc.x = w - width + 32.0f;
        reverse(fVelocity.x, fVelocityStep.x, fRequiredVelocity.x);
    }
    if (fLoc.y - half < 0.0f) {
        fLoc.y = half;
        reverse(fVelocity.y, fVelocityStep.y, fRequiredVelocity.y);
    } else if (fLoc.y + half > h) {
        fLoc.y = h - half;
        reverse(fVelocity.y, fVelocityStep.y, fRequiredVelocity.y);
    }
}

// Sets fFleeing, resolves the random and opposite IDs to one concrete side, then aims at a point
// on the permanent flee lines or at the centre. Opposite vertical sends an entity below mid-height
// (y > h/2) north. An ID that matches none of these leaves fTargetLoc unchanged.
void G_Entity::Priv_Flee(G_UnitDef_FleeID inID)
{
    fFleeing = true;
    const float w = static_cast<float>(G_Entity_PlayAreaWidth());
    const float h = static_cast<float>(G_Entity_PlayAreaHeight());
    G_UnitDef_FleeID id = inID;
    if (id == kPriv_Flee_RandomVertical)
        id = U_Utils_RandomInt(0, 1) == 1 ? kG_Entity_Flee_NorthRandom : kG_Entity_Flee_SouthRandom;
    else if (id == kPriv_Flee_RandomHorizontal)
        id = U_Utils_RandomInt(0, 1) == 1 ? kPriv_Flee_EastRandom : kPriv_Flee_WestRandom;
    else if (id == kPriv_Flee_OppositeVertical)
        id = h / 2.0f < fLoc.y ? kG_Entity_Flee_NorthRandom : kG_Entity_Flee_SouthRandom;
    else if (id == kPriv_Flee_OppositeHorizontal)
        id = w / 2.0f < fLoc.x ? kPriv_Flee_WestRandom : kPriv_Flee_EastRandom;

    const float north = G_Res_GetPermFloat(kPerm_Float_FleeLineNorthY);
    const float south = G_Res_GetPermFloat(kPerm_Float_FleeLineSouthY);
    const float west = G_Res_GetPermFloat(kPerm_Float_FleeLineWestX);
    const float east = G_Res_GetPermFloat(kPerm_Float_FleeLineEastX);
    if (id == kG_Entity_Flee_Centre)
        fTargetLoc = {w / 2.0f, h / 2.0f};
    else if (id == kPriv_Flee_NorthCentre)
        fTargetLoc = {w / 2.0f, north};
    else if (id == kPriv_Flee_SouthCentre)
        fTargetLoc = {w / 2.0f, south};
    else if (id == kPriv_Flee_WestCentre)
        fTargetLoc = {west, h / 2.0f};
    else if (id == kPriv_Flee_EastCentre)
        fTargetLoc = {east, h / 2.0f};
    else if (id == kG_Entity_Flee_NorthRandom)
        fTargetLoc = {U_Utils_RandomFloat(0.0f, w), north};
    else if (id == kG_Entity_Flee_SouthRandom)
        fTargetLoc = {U_Utils_RandomFloat(0.0f, w), south};
    else if (id == kPriv_Flee_WestRandom)
        fTargetLoc = {west, U_Utils_RandomFloat(0.0f, h)};
    else if (id == kPriv_Flee_EastRandom)
        fTargetLoc = {east, U_Utils_RandomFloat(0.0f, h)};
}

bool G_Entity::Priv_DoRotationAsRequired(int inGameTime)
{
    const G_UnitDef_FileData_State& state = *GetCurrentStatePtr();
    if (!state.animation.stateDoRotateToTarget) {
        fRotating = false;
        return false;
    }
    // The pause counts down once per call. A pause of 1 reaches 0 and lets rotation proceed in
    // this same call.
    if (fRotationPause > 0)
        --fRotationPause;
    if (fRotationPause >= 1)
        return false;
    bool spawning = false;
    // The scan stops at the first spawn set that pauses rotation and is part-way through a volley,
    // meaning it has fired some shots but not all.
    Priv_ForEachSpawnSet([&](const G_Entity_SpawnInfo& info, const G_UnitDef_SpawnSet& set) {
        spawning = set.stateSpawnSetPauseAnyRotationWhileSpawning && info.enabled && info.remaining > 0 &&
                   info.remaining < info.volleySize;
        return !spawning;
    });
    if (spawning)
        return false;
    return Priv_RotateToTargetLoc(inGameTime);
}

// Turns the sprite by one direction, toward the target, each time the frame delay has passed. A
// fleeing entity rotates even without a target player, and fRotating is left as it was.
bool G_Entity::Priv_RotateToTargetLoc(int inGameTime)
{
    const G_UnitDef_FileData_State& state = *GetCurrentStatePtr();
    const G_UnitDef_Animation& a = state.animation;
    if (!a.stateDoRotateToTarget) {
        fRotating = false;
        return false;
    }
    if (!fFleeing) {
        if (fTargetPlayer == kG_Game_PlayerNum_None) {
            fRotating = false;
            return false;
        }
        fRotating = true;
    }
    if (inGameTime <= fLastFrameTime + a.stateFrameDelay)
        return false;
    const int angle = U_Math_GetInterceptAngle(U_Utils_TruncateToInt(fLoc.x), U_Utils_TruncateToInt(fLoc.y),
                                               U_Utils_TruncateToInt(fTargetLoc.x), U_Utils_TruncateToInt(fTargetLoc.y));
    if (GetFrameForAngle(angle) == fFrame)
        return false;
    // The difference is brought into the range -180 to 180 to choose the shorter way round. For
    // example, target 10 against facing 350 gives -340, corrected to +20, so the frame index
    // advances. A difference of 0 or less steps backward.
    int diff = angle - GetAngleFromSpriteInfo();
    if (diff > 180)
        diff -= 360;
    else if (diff < -180)
        diff += 360;
    const int total = a.numDirections * a.framesPerDirection;
    // Stepping framesPerDirection frames moves exactly one direction, wrapping past either end of
    // the frame set.
    for (int i = 0; i < a.framesPerDirection; ++i) {
        fFrame += diff < 1 ? -1 : 1;
        if (fFrame < 0)
            fFrame = total - 1;
        else if (fFrame >= total)
            fFrame = 0;
    }
    fLastFrameTime = inGameTime;
    fDimensionsDirty = true;
    Priv_FetchFrameData();
    return true;
}

// Returns the shield amount removed, which is 0 for a dead entity or a hit inside the hit
// interval. An entity already at zero shields loses nothing further and returns 0, with no
// effects. An invulnerable state restores the shields, but the reported amount is still the
// reduction. For example, shields 5 and damage 8 leave 0, return 5, award the score, and either
// change state or destroy the entity.
float G_Entity::Hit(float inDamage, G_Game_PlayerNum inPlayer, int inGameTime)
{
    if (fDead)
        return 0.0f;
    if (inGameTime <= fLastHitTime + G_Res_GetPermInt(kPerm_Float_HitInterval))
        return 0.0f;
    fLastHitTime = inGameTime;
    const float old = fShields;
    const bool wasEmpty = old <= 0.0f;
    fShields -= inDamage;
    if (fShields < 0.0f)
        fShields = 0.0f;
    const float removed = old - fShields;
    if (wasEmpty)
        return removed;
    const G_UnitDef_FileData& unit = fUnit->fileData;
    const bool invulnerable = GetCurrentStatePtr()->stateInvulnerable_ShieldsDoNotDepleteOnCollision;
    if (invulnerable)
        fShields = old;
    {
        const G_UnitDef_FileData_State& state = *GetCurrentStatePtr();
        // A delayed on-hit state change fires only once its delay has passed since the previous
        // one. If the change killed the entity, no further effects run.
        if (state.stateOnHitChangeStateDelay != 0 && state.stateOnHitChangeTo[0] != '\0' &&
            inGameTime > fLastHitStateTime + state.stateOnHitChangeStateDelay) {
            fLastHitStateTime = inGameTime;
            bool del;
            bool des;
            ChangeState(false, state.stateOnHitChangeTo, inGameTime, &del, &des);
            if (fDead)
                return removed;
        }
    }
    if (fShields <= 0.0f) {
        G_Game_Player_AdjustScore(inPlayer, unit.destruction.score, false);
        if (fHasShieldDepletionState)
            Priv_ChangeStateOnShieldDepletion(inGameTime);
        else
            Destroy(inPlayer, inGameTime);
        return removed;
    }
    const G_UnitDef_FileData_State& state = *GetCurrentStatePtr();
    if (!state.stateDoNotGlowOnCollision)
        Glow_Start(0x7FFF, 6, false);
    if (unit.coreIDs[kG_UnitDef_CoreID_HitParticles] != kG_GameObject_ID_None)
        Priv_StartParticles(unit.coreIDs[kG_UnitDef_CoreID_HitParticles], unit.hitParticlesColor, fLoc,
                            fUnit->unitType == kG_UnitDef_Type_Ground);
    Priv_PlayIfSet(invulnerable ? unit.unshieldedSound : unit.shieldSound);
    // The collision spawn happens once, unless repeats are allowed, and then no more often than
    // the state's spawn delay.
    if (state.collision_Spawn != kG_GameObject_ID_None && (state.collision_RepeatSpawns || fCollisionSpawnCount == 0) &&
        inGameTime >= fLastCollisionSpawnTime + state.collision_SpawnDelay) {
        Priv_SpawnAtLoc(state.collision_Spawn);
        fLastCollisionSpawnTime = inGameTime;
        ++fCollisionSpawnCount;
    }
    return removed;
}

void G_Entity::Priv_SpawnAtLoc(G_GameObject_ID inID)
{
    // "none" names nothing to spawn.
    if (inID == kG_GameObject_ID_None)
        return;
    G_EG_SpawnRequest request = kG_EG_DefaultSpawnRequest;
    request.id = inID;
    request.loc = fLoc;
    request.owner = {this, fUniqueNum};
    request.ownerPlayer = fOwnerPlayer;
    G_EG_RequestSpawn(&request, nullptr, nullptr);
}

// Does nothing if the entity is already dead, so repeated calls run the effects once. Obstacle
// debris is left only by entities that are not airborne. The death spawn runs only if
// CanSpawnOnMedia allows it, and that check may itself spawn a splash instead. The killer is
// recorded as fCreditPlayer.
void G_Entity::Destroy(G_Game_PlayerNum inPlayer, int inGameTime)
{
    if (fDead)
        return;
    Glow_Stop();
    const G_UnitDef_FileData& unit = fUnit->fileData;
    const G_UnitDef_Destruction& d = unit.destruction;
    if (!fAirborne && d.destructCreateObstacle) {
        U_Rect bounds;
        GetBounds(&bounds);
        G_Debris_New(&bounds);
    }
    if (d.destructParticle != kG_GameObject_ID_None)
        Priv_StartParticles(d.destructParticle, d.destructParticleColor, fLoc,
                            fUnit->unitType == kG_UnitDef_Type_Ground);
    if (d.destructSpawn != kG_GameObject_ID_None && CanSpawnOnMedia())
        Priv_SpawnAtLoc(d.destructSpawn);
    if (G_Entity_IsTargetName(d.destructNotice)) {
        G_Notice_Settings notice = kG_Notice_DefaultSettings;
        notice.text = d.destructNotice;
        notice.locked = false;
        notice.fadeIn = false;
        notice.delayFrames = 0;
        notice.sound = kU_Sound_DefaultSettings;
        G_Notice_Request(&notice, inGameTime);
    }
    Priv_PlayIfSet(d.sound);
    fDead = true;
    fCreditPlayer = inPlayer;
    fDestroyed = true;
    if (unit.includeInGroundAccuracyCount)
        G_Game_GroundAccuracy_AddDestroyed();
    if (d.destructReleaseRandomBonus)
        Priv_SpawnDrop();
}

// r ranges from 0 to 100 and is checked against rising permanent band limits. The lowest band
// gives the first bonus, or, once per level when a reward is due and r is under the reward limit,
// the bonus five places further on. Bands 1 to 7 stop at the first limit above r; for example,
// limits 20, 35 and 50 with r 42 pick band 2. Rolls above every band give band 7 before the
// late-drop level, and band 8 or the tenth bonus after it.
void G_Entity::Priv_SpawnDrop()
{
    const int r = U_Utils_RandomInt(0, 100);
    int object;
    auto limit = [](int band) { return G_Res_GetPermInt(kPerm_Float_DropBand1Limit + band); };
    if (r < limit(0)) {
        object = kG_Res_PermObjectID_UnitDef_RandomBonus_1;
        if (G_Game_GroundAccuracy_CheckForRewardThisLevel() && r < G_Res_GetPermInt(kPerm_Float_RewardBandLimit)) {
            object = kG_Res_PermObjectID_UnitDef_RandomBonus_1 + 5;
            G_Game_GroundAccuracy_SetRewardDone();
        }
    } else {
        object = -1;
        for (int band = 1; band <= 7 && object < 0; ++band)
            if (r < limit(band))
                object = kG_Res_PermObjectID_UnitDef_RandomBonus_1 + band;
        if (object < 0) {
            if (G_Game_GetCurrentLevelNumber() < G_Res_GetPermInt(kPerm_Float_LateDropBandsLevel))
                object = kG_Res_PermObjectID_UnitDef_RandomBonus_1 + 7;
            else if (r < limit(8))
                object = kG_Res_PermObjectID_UnitDef_RandomBonus_1 + 8;
            else
                object = kG_Res_PermObjectID_UnitDef_RandomBonus_10;
        }
    }
    Priv_SpawnAtLoc(G_Res_GetPermObjectID(object));
}

// Returns true unless a ground unit, without the any-media flag, dies over the medium surface. In
// that case a splash sized by the unit's impact ID is spawned instead, or nothing is spawned for
// an unknown size, and false suppresses the death spawn. The probe point is 32 units right of
// fLoc.x, with y offset by the background's update-rect top.
bool G_Entity::CanSpawnOnMedia()
{
    const G_UnitDef_FileData& unit = fUnit->fileData;
    if (!unit.isGroundBased || unit.doDeathSpawnOnAnyMedia)
        return true;
    U_Utils_IntVector point = {U_Utils_TruncateToInt(fLoc.x) + 32,
                               G_Bgnd_GetUpdateRectTop() + U_Utils_TruncateToInt(fLoc.y)};
    const G_Bgnd_MediaMaskSurface surface = G_Bgnd_MediaMask_GetSurfaceAtLoc(&point);
    if (surface != kG_Bgnd_MediaMaskSurface_Medium)
        return true;
    const G_GameObject_ID size = unit.coreIDs[kG_UnitDef_CoreID_MediaImpactSize];
    int object = -1;
    if (size == kPriv_Impact_Tiny)
        object = kG_Res_PermObjectID_UnitDef_MediaImpact_Water_Tiny;
    else if (size == kPriv_Impact_Small)
        object = kG_Res_PermObjectID_UnitDef_MediaImpact_Water_Small;
    else if (size == kPriv_Impact_SmallRandom)
        object = U_Utils_RandomInt(0, 1) == 1 ? kG_Res_PermObjectID_UnitDef_MediaImpact_Water_Tiny
                                              : kG_Res_PermObjectID_UnitDef_MediaImpact_Water_Small;
    else if (size == kPriv_Impact_Medium)
        object = kG_Res_PermObjectID_UnitDef_MediaImpact_Water_Medium;
    else if (size == kPriv_Impact_MediumRandom)
        object = kG_Res_PermObjectID_UnitDef_MediaImpact_Water_Tiny + U_Utils_RandomInt(0, 2);
    else if (size == kPriv_Impact_Large)
        object = kG_Res_PermObjectID_UnitDef_MediaImpact_Water_Large;
    else if (size == kPriv_Impact_LargeRandom)
        object = U_Utils_RandomInt(0, 1) == 1 ? kG_Res_PermObjectID_UnitDef_MediaImpact_Water_Medium
                                              : kG_Res_PermObjectID_UnitDef_MediaImpact_Water_Large;
    if (object >= 0)
        Priv_SpawnAtLoc(G_Res_GetPermObjectID(object));
    return false;
}
