// One frame of every entity in a fixed order (entry delay, state particles and sound, timer,
// animation, rules, appearance, movement, owner following, spawns, player contact and
// pick-ups, motion blur, crosshairs, obstacles, collisions), the removal of the dead, the
// rule queries and the draw lists.
#include "G_EntityGroup.h"

#include "G_Bgnd.h"
#include "G_Debris.h"
#include "G_MotionBlur.h"
#include "G_Particle.h"
#include "G_Res.h"
#include "G_Res_Perm.h"
#include "U_App.h"
#include "U_Math.h"
#include "G_Message.h"
#include "U_Sound.h"
#include "U_Sprite.h"

#include <algorithm>

namespace {
// Stay zeroed until G_EG_SetPlayerHooks stores a table; the hook pointers are only called for a
// player that Priv_IsPlayerActive reported active.
G_EG_PlayerHooks sPriv_PlayerHooks = {};
bool sPriv_HaveHooks = false;

// The players as one frame sees them.
struct Priv_PlayerInfo {
    // Filled once at the start of G_EG_Process. During the walk only active (after a contact hit)
    // and hilited (after a crosshair highlight) change, so later entities in the same frame see
    // those changes.
    bool active;
    U_Rect bounds;
    U_Utils_Vector loc;
    float radius;
    U_Utils_Vector crosshair;
    bool hilited;
};

// Without registered hooks every player counts as inactive, so player contact, crosshair
// highlighting and pick-ups never reach a null hook.
bool Priv_IsPlayerActive(G_Game_PlayerNum inPlayer) { return sPriv_HaveHooks && sPriv_PlayerHooks.isActive(inPlayer); }

bool Priv_BoxesOverlap(const U_Rect& a, const U_Rect& b)
{
    // Edges are inclusive: two boxes that only share a border row or column count as overlapping.
    return a.bottom >= b.top && a.top <= b.bottom && a.right >= b.left && a.left <= b.right;
}

// The half height is divided as an integer before conversion, so a box 15 high gives radius 7.0.
// The player radius in G_EG_Process divides as a float and would give 7.5.
float Priv_Radius(const U_Rect& inBounds) { return static_cast<float>((inBounds.bottom - inBounds.top) / 2); }

// A delete or destroy result of a state change; true when the entity's frame ends here.
bool Priv_Ends(G_Entity* inEntity, bool inDelete, bool inDestroy, int inGameTime)
{
    // Delete wins over destroy when both are set. A deleted entity is only marked dead with no
    // player credited, so it runs none of Destroy's effects.
    if (inDelete) {
        inEntity->fDead = true;
        inEntity->fCreditPlayer = kG_Game_PlayerNum_None;
        return true;
    }
    if (inDestroy) {
        // A destroy that comes from a state change credits no player.
        inEntity->Destroy(kG_Game_PlayerNum_None, inGameTime);
        return true;
    }
    return false;
}

// Plays the state sound that is due. The pitch is drawn whenever the sound is due, so that
// whether a single-instance sound still plays (which depends on the device and real time)
// never changes the draws.
void Priv_PlayStateSound(const G_UnitDef_StateSound& inSound)
{
    // The sound settings are copied, so pinning the pitch never changes the unit's data. Setting
    // min and max to the one drawn value fixes the pitch the sound plays at.
    U_Sound_Settings settings = inSound.soundSettings;
    const float pitch = U_Utils_RandomFloat(settings.minPitch, settings.maxPitch);
    settings.minPitch = settings.maxPitch = pitch;
    if (inSound.stateSoundAllowOnlyOneInstance && U_Sound_IsPlaying(settings.soundID))
        return;
    U_Sound_Play(&settings, false);
}

// Steps 2 to 21 of one entity's frame; false when the entity's frame ends early.
void Priv_ProcessEntity(G_Entity* e, int t, Priv_PlayerInfo (&players)[kG_Game_NumPlayers], bool* inOutPause)
{
    // Runs the per-entity steps in order after the entry delay has run out. Any return before the
    // end skips every later step, including movement, contact and collisions, for this frame.
    const G_UnitDef_FileData& unit = e->fUnit->fileData;
    const bool ground = e->fUnit->unitType == kG_UnitDef_Type_Ground;
    bool del;
    bool des;
    {
        const G_UnitDef_FileData_State& state = *e->GetCurrentStatePtr();
        if (state.stateParticles != kG_GameObject_ID_None) {
            // A repeating burst is due on the first visit or once the repeat delay has passed;
            // with the last burst at 100 and a delay of 20 it is due again from 120. A
            // non-repeating burst is due only while the count is 0.
            const bool due = state.stateParticlesRepeat
                                 ? (e->fParticleBurstCount == 0 || t >= e->fLastParticleTime + state.stateParticles_RepeatDelay)
                                 : e->fParticleBurstCount == 0;
            if (due) {
                // A maximum of 0 means no limit. Past the maximum the count and time still
                // advance, but no particles are made.
                if (state.stateParticles_MaxNumBursts == 0 || e->fParticleBurstCount < state.stateParticles_MaxNumBursts) {
                    G_Particle_Settings settings = {e->fLoc, state.stateParticlesColor, 0, ground, state.stateParticles};
                    G_Particle_NewGroup(&settings);
                }
                ++e->fParticleBurstCount;
                e->fLastParticleTime = t;
            }
        }
        const G_UnitDef_StateSound& sound = state.sound;
        if (sound.soundSettings.soundID != kG_GameObject_ID_None) {
            // A looping sound follows the same timing as repeating particles. A one-shot sound
            // needs a count of 0, and either this is the first entry into the state or the state
            // asks to repeat on every change.
            const bool due =
                sound.stateSoundLoop
                    ? (e->fSoundCount == 0 || t >= e->fLastSoundTime + sound.stateSoundLoopDelay)
                    : (e->fSoundCount == 0 &&
                       (e->fStateEntryCounts[e->fCurrentState] == 1 || sound.stateSoundRepeatOnStateChange));
            if (due) {
                if (sound.stateSoundMaxNumToPlay == 0 || e->fSoundCount < sound.stateSoundMaxNumToPlay)
                    Priv_PlayStateSound(sound);
                ++e->fSoundCount;
                e->fLastSoundTime = t;
            }
        }
        // Exact equality means the timer fires in one frame only. With a start of 100 and a timer
        // of 30 it fires at 130 and not later.
        if (t == e->fStateStartTime + e->fStateTimer) {
            const char* target = state.stateOnTimerChangeTo;
            // A delete or destroy target ends the entity's frame here without a state change. Any
            // other valid target name switches the state, and the frame goes on unless the new
            // state's result ends it.
            if (G_Entity_IsDeleteName(target) || G_Entity_IsDestroyName(target)) {
                Priv_Ends(e, G_Entity_IsDeleteName(target), G_Entity_IsDestroyName(target), t);
                return;
            }
            if (G_Entity_IsTargetName(target)) {
                e->ChangeState(false, target, t, &del, &des);
                if (Priv_Ends(e, del, des, t))
                    return;
            }
        }
    }
    // Any one entity's state can ask for the pause, and it holds for the whole frame because the
    // flag is only ever set here.
    if (e->GetCurrentStatePtr()->statePauseVerticalScrolling)
        *inOutPause = true;
    e->Animate(t);
    if (e->GetCurrentStatePtr()->rules.numUsed > 0) {
        e->ProcessRules(t, &del, &des);
        if (Priv_Ends(e, del, des, t))
            return;
    }
    {
        const G_UnitDef_FileData_State& state = *e->GetCurrentStatePtr();
        // The visibility, tint and scale targets are set again every frame from the current state.
        // The adjust and scale calls then move the current values toward them at the state's
        // rates.
        e->fVisibilityTarget = static_cast<float>(state.stateRequiredVisibilityPercent);
        e->fVisibilityRate = static_cast<float>(state.stateVisibilityDeltaPercent);
        e->fHidden = state.stateDoColorise;
        e->fTintTarget = static_cast<float>(state.stateTintPercent);
        e->fTintRate = static_cast<float>(state.stateTintDeltaPercent);
        e->fTintColor = state.stateTintColor;
        e->AdjustVisibilityAndTinting();
        // The entity is hittable unless it is partly invisible and its unit says invisible
        // entities can't be hit. For example, at 60% visibility with hittableWhenInvisible off it
        // can't be hit.
        e->fHittable = !(e->fVisibilityCurrent < 100.0f && !unit.hittableWhenInvisible);
        e->fScaleTarget = U_Sprite_ConvertScalePercentage(state.stateRequiredScalePercent);
        e->fScaleRate = U_Sprite_ConvertScalePercentage(state.stateScaleDeltaPercent);
        e->DoScaling();
        e->CalculateDimensions();
        e->Glow_Process();
        // Matching the owner's look needs at least one flag and a live owner; with a stale owner
        // reference the step is skipped.
        if ((state.useOwnersVisibility || state.useOwnersScale || state.visuallyReflectOwnerHits) &&
            G_EG_Priv_IsEntityRefValid(&e->fOwner))
            G_EG_Priv_MatchOwnerAppearance(e, e->fOwner.entity, state.useOwnersVisibility, state.useOwnersScale,
                                           state.visuallyReflectOwnerHits);
        if (state.stateDestructIfVerticalScrollingNotPaused && !G_Bgnd_IsVerticalScrollingPaused()) {
            e->Destroy(kG_Game_PlayerNum_None, t);
            return;
        }
    }
    e->DoMovementAI(t, &del, &des);
    if (Priv_Ends(e, del, des, t))
        return;
    // When the move fails the entity is removed quietly, like a delete: marked dead with no player
    // credited.
    if (!e->MoveAndCheckPosition(128, true)) {
        e->fDead = true;
        e->fCreditPlayer = kG_Game_PlayerNum_None;
        return;
    }
    {
        const G_UnitDef_FileData_State& state = *e->GetCurrentStatePtr();
        // These three owner steps run in this order when a state sets more than one, each starting
        // from the location the previous step left.
        if (state.stateLockToOwnerLoc)
            G_EG_Priv_FollowOwnerAtOffset(e);
        if (state.stateLinkToOwnerLoc)
            G_EG_Priv_MoveWithOwner(e);
        if (state.stateOrbitOwner)
            G_EG_Priv_CircleOwner(e);
    }
    e->SpawnControl(t);
    // Spawning can mark the entity dead, and it then takes no part in contact or collisions this
    // frame.
    if (e->fDead)
        return;
    U_Rect bounds;
    e->GetBounds(&bounds);
    const int w = G_Entity_PlayAreaWidth();
    const int h = G_Entity_PlayAreaHeight();
    const G_UnitDef_FileData_State& state = *e->GetCurrentStatePtr();
    // Contact needs at least one active player, a state that collides with players, a harmful
    // unit, and bounds inside the play area widened by 32 on the left and right only. With a width
    // of 320, a left edge up to 352 still qualifies.
    if ((players[0].active || players[1].active) && state.stateCollides && state.stateCollidesWithPlayers &&
        !unit.harmlessToPlayers && bounds.right >= -32 && bounds.left <= w + 32 && bounds.bottom >= 0 &&
        bounds.top <= h) {
        const float radius = Priv_Radius(bounds);
        // The loop stops once the entity dies, so a pick-up collected by the first player is never
        // offered to the second.
        for (int p = 0; p < kG_Game_NumPlayers && !e->fDead; ++p) {
            Priv_PlayerInfo& player = players[p];
            if (!player.active || !Priv_BoxesOverlap(bounds, player.bounds) ||
                !U_Math_DoCircleCollisionDetection(&player.loc, player.radius, &e->fLoc, radius))
                continue;
            const auto number = static_cast<G_Game_PlayerNum>(p);
            // Any unit without a pick-up type hurts on contact. The entity, or its owner when the
            // state passes hits on and the owner is valid, takes the fixed contact damage, and the
            // player takes the unit's damage.
            if (unit.pickup_Type == kG_GameObject_ID_None) {
                G_Entity* target =
                    state.passHitsToOwner && G_EG_Priv_IsEntityRefValid(&e->fOwner) ? e->fOwner.entity : e;
                target->Hit(G_Res_GetPermFloat(kPerm_Float_PlayerContactDamage), number, t);
                sPriv_PlayerHooks.hit(number, unit.damage, t);
                // The hit may have taken the player out. The snapshot is updated so that later
                // entities this frame skip that player.
                if (!Priv_IsPlayerActive(number))
                    player.active = false;
            } else if (G_EG_Priv_ApplyCollisionToPlayer(number, e)) {
                // Destroying credits the collecting player, and fPickedUp marks that the
                // destruction came from a pick-up.
                e->Destroy(number, t);
                e->fPickedUp = true;
            }
        }
    }
    if (e->fDead)
        return;
    if (state.state_MotionBlur_Required && e->fSpriteID != kG_GameObject_ID_None) {
        // A fresh interval is drawn every frame this state is active, not only when a blur is
        // made. With a range of 2 to 5, a blur appears once more than the drawn number of frames
        // have passed since the last one.
        const int r = U_Utils_RandomInt(state.state_MotionBlur_MinTimeBetweenBlurs,
                                        state.state_MotionBlur_MaxTimeBetweenBlurs);
        if (t > e->fLastBlurTime + r) {
            e->fLastBlurTime = t;
            G_MotionBlur_Request request = {e, state.state_MotionBlur_InitialVisibilityPercent,
                                            state.state_MotionBlur_VisibilityDeltaPercent,
                                            state.state_MotionBlur_AllowGlowDrawing};
            G_MotionBlur_New(&request);
        }
    }
    // Only harmful ground units that player projectiles can hit, in a targetable state, light the
    // crosshair.
    if (ground && !unit.harmlessToPlayers && unit.canBeHitByPlayerProjectile && state.stateIsTargetable) {
        for (int p = 0; p < kG_Game_NumPlayers; ++p) {
            Priv_PlayerInfo& player = players[p];
            const int x = U_Utils_TruncateToInt(player.crosshair.x);
            const int y = U_Utils_TruncateToInt(player.crosshair.y);
            // The crosshair point is truncated and tested half-open: the left and top edges are
            // inside, the right and bottom edges outside. Once a player is highlighted, by the
            // hook's report or by an earlier entity this frame, no other entity highlights that
            // player again.
            if (player.active && !player.hilited && bounds.left <= x && x < bounds.right && bounds.top <= y &&
                y < bounds.bottom) {
                sPriv_PlayerHooks.crosshairHilite(static_cast<G_Game_PlayerNum>(p));
                player.hilited = true;
            }
        }
    }
    // A ground-bound moving entity that touches an obstacle stops for good, and it may leave an
    // obstacle of its own bounds behind.
    if (!e->fAirborne && !e->fStationary && unit.collidesWithGroundObstacles && G_Debris_CheckCollision(&bounds)) {
        e->fVelocity = {0.0f, 0.0f};
        e->fStationary = true;
        if (unit.destruction.destructCreateObstacle)
            G_Debris_New(&bounds);
    }
    // Entity collisions come last, so they see this frame's final location and bounds.
    if (!e->fDead && state.stateCollides)
        G_EG_Priv_CheckEntityCollisions(e, t);
}
}  // namespace

// The table is copied. Passing null clears it and makes every player inactive.
void G_EG_SetPlayerHooks(const G_EG_PlayerHooks* inHooks)
{
    sPriv_HaveHooks = inHooks != nullptr;
    sPriv_PlayerHooks = inHooks != nullptr ? *inHooks : G_EG_PlayerHooks{};
}

bool G_EG_Process(int inGameTime)
{
    // With no groups there is nothing to walk, and scrolling is never paused.
    if (G_EG_GetNumActiveGroups() == 0)
        return false;
    // Inactive players keep zeroed data and are skipped by every check that reads the snapshot.
    Priv_PlayerInfo players[kG_Game_NumPlayers] = {};
    for (int p = 0; p < kG_Game_NumPlayers; ++p) {
        const auto number = static_cast<G_Game_PlayerNum>(p);
        Priv_PlayerInfo& player = players[p];
        player.active = Priv_IsPlayerActive(number);
        if (!player.active)
            continue;
        sPriv_PlayerHooks.getBounds(number, &player.bounds);
        sPriv_PlayerHooks.getLoc(number, &player.loc);
        player.radius = static_cast<float>(player.bounds.bottom - player.bounds.top) / 2.0f;
        sPriv_PlayerHooks.getCrosshair(number, &player.crosshair, &player.hilited);
    }
    bool pause = false;
    // The walk: groups in list order, each group's entities in list order, re-reading the
    // counts so that groups and entities spawned during the pass are visited in the same
    // pass (live play and films take this one path). An entity already dead when its turn
    // comes (hit by another this frame, or disposed with its owner) runs no step at all.
    G_EG_Priv_ForEachEntity([&](G_EG_Group*, G_Entity* entity) {
        if (entity->fDead)
            return true;
        // The delay counts down before the test. A delay of 3 skips two frames and runs on the
        // third. While waiting, the state start time is pushed to now, so the state timer counts
        // from the frame the entity appears.
        --entity->fEntryDelay;
        if (entity->fEntryDelay > 0) {
            entity->fStateStartTime = inGameTime;
            return true;
        }
        Priv_ProcessEntity(entity, inGameTime, players, &pause);
        return true;
    });
    // Dead entities are taken out only after the walk, so no visit removes a link the walk still
    // depends on.
    G_EG_Priv_RemoveDeadEntities();
    // True when any entity's state asked for vertical scrolling to pause this frame.
    return pause;
}

bool G_EG_Priv_ApplyCollisionToPlayer(G_Game_PlayerNum inPlayer, G_Entity* inEntity)
{
    // An air or ground pick-up has no effect here and is collected only by a vulnerable player. A
    // special pick-up is always collected with no effect. Shields, extra life, coin and multiplier
    // apply their effect, and any other type is collected with none. A coin worth 0 is collected
    // without changing money or glowing.
    const G_GameObject_ID type = inEntity->fUnit->fileData.pickup_Type;
    const int value = inEntity->fUnit->fileData.pickup_Value;
    if (type == kG_Entity_Pickup_Air || type == kG_Entity_Pickup_Ground)
        return !sPriv_PlayerHooks.isInvulnerable(inPlayer);
    if (type == kG_Entity_Pickup_Special)
        return true;
    if (type == kG_Entity_Pickup_Shields)
        sPriv_PlayerHooks.shieldsIncreasePercentage(inPlayer, static_cast<float>(value));
    else if (type == kG_Entity_Pickup_ExtraLife)
        sPriv_PlayerHooks.livesAdd(inPlayer);
    else if (type == kG_Entity_Pickup_Coin) {
        if (value != 0) {
            sPriv_PlayerHooks.moneyChange(inPlayer, value);
            sPriv_PlayerHooks.glowWhite(inPlayer);
        }
    } else if (type == kG_Entity_Pickup_Multiplier)
        sPriv_PlayerHooks.multiplierAdvance(inPlayer);
    return true;
}

namespace {
// A player projectile whose whole box lies above the top of the play area takes part in no entity
// collision, on either side of a pair.
bool Priv_IsHighProjectile(const G_Entity* inEntity, const U_Rect& inBounds)
{
    return inEntity->fUnit->fileData.playerProjectile && inBounds.bottom < 0;
}
}  // namespace

namespace {
// Set only through the two test hooks below.
bool sPriv_PlainCollisionWalk = false;
G_EG_Test_HitObserver sPriv_HitObserver = nullptr;

// Visits the filed candidates in walk order, merging the (at most two) lists by walk key,
// until inVisit answers false. A hit may spawn entities (drops, explosions, coins) and so
// file new candidates while the walk runs: after any change to the files the walk finds its
// place again after the key it visited last, so that it visits exactly what the walk over
// every group would still reach (entities appended behind its place, in groups not yet
// passed), never one before it twice.
template <typename F>
void Priv_WalkCandidates(const G_EG_CollisionCandidates& inCandidates, F inVisit)
{
    // One read position per list. Positions index into the live arrays, and sizes are read through
    // pointers, so growth during the walk is seen.
    int32_t at[2] = {0, 0};
    for (;;) {
        int best = -1;
        for (int l = 0; l < 2; ++l) {
            if (inCandidates.lists[l] == nullptr || at[l] >= *inCandidates.sizes[l])
                continue;
            // The next visit is the smaller walk key of the two list heads. On a tie the first
            // list wins.
            if (best < 0 ||
                inCandidates.lists[l][at[l]]->fWalkKey < inCandidates.lists[best][at[best]]->fWalkKey)
                best = l;
        }
        if (best < 0)
            return;
        G_Entity* o = const_cast<G_Entity*>(inCandidates.lists[best][at[best]]);
        const uint64_t key = o->fWalkKey;
        const uint32_t version = G_EG_Priv_GetCollisionFilingVersion();
        // The position moves past the visited entity before the visit, so an unchanged filing goes
        // on from the next one.
        ++at[best];
        if (!inVisit(o))
            return;
        if (G_EG_Priv_GetCollisionFilingVersion() == version)
            continue;
        // After the files change, each position is found again as the first key greater than the
        // one just visited, which relies on each list staying sorted by walk key. For example,
        // with keys [3,7,9] and [5,8], after visiting 5 a new entry 6 filed in the first list is
        // found next, and 3 is never revisited.
        for (int l = 0; l < 2; ++l) {
            if (inCandidates.lists[l] == nullptr)
                continue;
            const G_Entity* const* first = inCandidates.lists[l];
            const G_Entity* const* last = first + *inCandidates.sizes[l];
            at[l] = static_cast<int32_t>(
                std::upper_bound(first, last, key,
                                 [](uint64_t k, const G_Entity* x) { return k < x->fWalkKey; }) -
                first);
        }
    }
}
}  // namespace

void G_EG_Test_SetPlainCollisionWalk(bool inPlain) { sPriv_PlainCollisionWalk = inPlain; }
void G_EG_Test_SetHitObserver(G_EG_Test_HitObserver inObserver) { sPriv_HitObserver = inObserver; }

// Returns whether the entity died from its collisions. The result is false at once for a high
// projectile.
bool G_EG_Priv_CheckEntityCollisions(G_Entity* e, int inGameTime)
{
    U_Rect bounds;
    e->GetBounds(&bounds);
    if (Priv_IsHighProjectile(e, bounds))
        return false;
    const G_UnitDef_FileData& eu = e->fUnit->fileData;
    const float eRadius = Priv_Radius(bounds);
    auto narrowPhase = [&](G_Entity* o) {
        // Each candidate must be alive, hittable, not the entity itself (same unique number) and
        // past its entry delay.
        if (o->fDead || !o->fHittable || o->fUniqueNum == e->fUniqueNum || o->fEntryDelay > 0)
            return true;
        const G_UnitDef_FileData& ou = o->fUnit->fileData;
        // Only entities of the same unit type (air with air, ground with ground) and opposite
        // sides, one harmless to players and one not, can collide.
        if (!o->GetCurrentStatePtr()->stateCollides || o->fUnit->unitType != e->fUnit->unitType ||
            eu.harmlessToPlayers == ou.harmlessToPlayers)
            return true;
        // The pair is either a projectile meeting something it can hit, or a non-projectile
        // meeting a projectile that is itself marked hittable by projectiles.
        const bool pair = (eu.playerProjectile && ou.canBeHitByPlayerProjectile) ||
                          (!eu.playerProjectile && ou.playerProjectile && ou.canBeHitByPlayerProjectile);
        if (!pair)
            return true;
        U_Rect oBounds;
        o->GetBounds(&oBounds);
        if (Priv_IsHighProjectile(o, oBounds) || !Priv_BoxesOverlap(bounds, oBounds) ||
            !U_Math_DoCircleCollisionDetection(&e->fLoc, eRadius, &o->fLoc, Priv_Radius(oBounds)))
            return true;
        if (sPriv_HitObserver != nullptr)
            sPriv_HitObserver(e, o);
        // Damage is exchanged both ways. Each side takes the other's unit damage, credited to the
        // other's owner player, and each passes it to a valid owner when its state says so.
        const bool eOwnerValid = G_EG_Priv_IsEntityRefValid(&e->fOwner);
        G_Entity* eTarget = e->GetCurrentStatePtr()->passHitsToOwner && eOwnerValid ? e->fOwner.entity : e;
        eTarget->Hit(ou.damage, o->fOwnerPlayer, inGameTime);
        G_Entity* oTarget =
            o->GetCurrentStatePtr()->passHitsToOwner && G_EG_Priv_IsEntityRefValid(&o->fOwner) ? o->fOwner.entity : o;
        oTarget->Hit(eu.damage, e->fOwnerPlayer, inGameTime);
        // The walk stops as soon as the entity dies, so a dead projectile hits nothing more.
        return !e->fDead;
    };
    // The order of the hits is the order of the walk over every entity (groups in list order,
    // each group's entities in list order): the first hit decides what a later one still
    // finds alive, and the random draws of the destructions follow it. The files hold only
    // the entities that can pass the pair test above (the test itself stays the judge), in
    // that same order, so skipping the rest changes nothing but the time taken.
    if (sPriv_PlainCollisionWalk)
        G_EG_Priv_ForEachEntity([&](G_EG_Group*, G_Entity* o) { return narrowPhase(o); });
    else
        Priv_WalkCandidates(G_EG_Priv_GetCollisionCandidates(e->fUnit), narrowPhase);
    return e->fDead;
}

bool G_EG_Priv_GetOwnerLoc(G_Entity* inEntity, U_Utils_Vector* outLoc)
{
    if (G_EG_Priv_IsEntityRefValid(&inEntity->fOwner)) {
        *outLoc = inEntity->fOwner.entity->fLoc;
        return true;
    }
    // With no valid owner entity, an owner player must be set and report an active location.
    return inEntity->fOwnerPlayer != kG_Game_PlayerNum_None &&
           G_Game_Player_GetActiveLoc(inEntity->fOwnerPlayer, outLoc);
}

// Keeps a fixed offset from the owner. With the owner at (100,50) and an offset of (0,-20), the
// entity is placed at (100,30). Nothing moves while the owner sits exactly at the entity's
// location.
void G_EG_Priv_FollowOwnerAtOffset(G_Entity* e)
{
    U_Utils_Vector owner;
    if (!G_EG_Priv_GetOwnerLoc(e, &owner) || (owner.x == e->fLoc.x && owner.y == e->fLoc.y))
        return;
    e->SetLoc(owner.x + e->fOwnerOffset.x, owner.y + e->fOwnerOffset.y);
}

// Moves the entity by the owner's displacement since the last call: from (100,50) to (104,48)
// shifts it by (+4,-2). The stored owner location must be current before the first call.
void G_EG_Priv_MoveWithOwner(G_Entity* e)
{
    U_Utils_Vector owner;
    if (!G_EG_Priv_GetOwnerLoc(e, &owner))
        return;
    e->SetLoc(e->fLoc.x + owner.x - e->fOwnerLastLoc.x, e->fLoc.y + owner.y - e->fOwnerLastLoc.y);
    e->fOwnerLastLoc = owner;
}

// The orbit step per frame is the truncated x velocity, so 3.7 advances the angle by 3. With zero
// distance or step, the entity keeps its current offset. The offset is then read back from where
// the entity actually stands.
void G_EG_Priv_CircleOwner(G_Entity* e)
{
    U_Utils_Vector owner;
    if (!G_EG_Priv_GetOwnerLoc(e, &owner) || (owner.x == e->fLoc.x && owner.y == e->fLoc.y))
        return;
    U_Utils_Vector offset = e->fOwnerOffset;
    const int n = U_Utils_TruncateToInt(e->fVelocity.x);
    if (e->fOwnerDistance != 0.0f && n != 0) {
        e->fOwnerAngle = G_Entity_WrapHeading(e->fOwnerAngle + n);
        U_Math_GetVectorFromAngleAndSpeed(e->fOwnerAngle, e->fOwnerDistance, &offset);
    }
    e->SetLoc(owner.x + offset.x, owner.y + offset.y);
    e->fOwnerOffset = {e->fLoc.x - owner.x, e->fLoc.y - owner.y};
}

namespace {
template <typename F>
bool Priv_AnyAppeared(F inTest)
{
    // Stops at the first entity that is past its entry delay and passes the test.
    bool any = false;
    G_EG_Priv_ForEachEntity([&](G_EG_Group*, G_Entity* entity) {
        any = entity->fEntryDelay <= 0 && inTest(entity);
        return !any;
    });
    return any;
}

bool Priv_InRange(const G_Entity* inEntity, U_Utils_Vector* inLoc, int inRange)
{
    // A range of 0 means any distance.
    return inRange == 0 || U_Math_GetDistanceToTarget(inLoc, &inEntity->fLoc) <= static_cast<float>(inRange);
}
}  // namespace

bool G_EG_RuleCondition_IsEntityTrackingPlayer(long inUnitID, U_Utils_Vector* inLoc, int inRange)
{
    const auto id = static_cast<G_GameObject_ID>(inUnitID);
    if (id == kG_GameObject_ID_None)
        return false;
    return Priv_AnyAppeared([&](G_Entity* e) {
        // Tracking means the entity is rotating.
        return e->fUnit->unitID == id && e->fRotating && Priv_InRange(e, inLoc, inRange);
    });
}

bool G_EG_RuleCondition_IsEntityActive(long inUnitID, U_Utils_Vector* inLoc, int inRange)
{
    const auto id = static_cast<G_GameObject_ID>(inUnitID);
    if (id == kG_GameObject_ID_None)
        return false;
    return Priv_AnyAppeared([&](G_Entity* e) { return e->fUnit->unitID == id && Priv_InRange(e, inLoc, inRange); });
}

int G_EG_RuleCondition_GetNumEntitiesActive_ByEntityType(long inUnitID)
{
    const auto id = static_cast<G_GameObject_ID>(inUnitID);
    // Counts only entities of that unit that are past their entry delay.
    int count = 0;
    if (id == kG_GameObject_ID_None)
        return 0;
    G_EG_Priv_ForEachEntity([&](G_EG_Group*, G_Entity* e) {
        if (e->fEntryDelay <= 0 && e->fUnit->unitID == id)
            ++count;
        return true;
    });
    return count;
}

bool G_EG_RuleCondition_IsAnyDestroyableAirEntityActive()
{
    // Looks for any entity whose unit counts toward air accuracy, with no entry-delay or location
    // test.
    bool any = false;
    G_EG_Priv_ForEachEntity([&](G_EG_Group*, G_Entity* e) {
        any = e->fUnit->fileData.includeInAirAccuracyCount;
        return !any;
    });
    return any;
}

bool G_EG_RuleCondition_IsAnyDestroyableGroundEntityActive()
{
    // The ground check also requires the entity to be inside the game area.
    bool any = false;
    G_EG_Priv_ForEachEntity([&](G_EG_Group*, G_Entity* e) {
        any = e->fUnit->fileData.includeInGroundAccuracyCount && e->IsWithinGameArea();
        return !any;
    });
    return any;
}

void G_EG_BuildDrawList()
{
    // Per group, every shadow first, then every sprite.
    G_EG_Priv_WalkList<G_EG_Group>(G_EG_Priv_GetActiveGroups(), [](G_EG_Group* inGroup) {
        // Each group's shadows go beneath that group's sprites, but a later group's shadows are
        // drawn over an earlier group's sprites.
        for (int pass = 0; pass < 2; ++pass)
            G_EG_Priv_WalkList<G_Entity>(inGroup->fEntityListPtr, [pass](G_Entity* e) {
                // Entities with no sprite, or not yet entered, draw nothing in either pass.
                if (e->fSpriteID == kG_GameObject_ID_None || e->fEntryDelay > 0)
                    return kG_EG_Walk_Next;
                if (pass == 0) {
                    if (!e->fUnit->fileData.castsShadows)
                        return kG_EG_Walk_Next;
                    // Each pass sets only its own flag and restores the other afterward, so both
                    // flags are true again once the group is drawn.
                    e->fDrawShadow = true;
                    e->fDrawSprite = false;
                    e->Draw();
                    e->fDrawSprite = true;
                } else {
                    e->fDrawShadow = false;
                    e->Draw();
                    e->fDrawShadow = true;
                }
                return kG_EG_Walk_Next;
            });
        return kG_EG_Walk_Next;
    });
}

bool G_EG_CheckIntegrity(bool inLog)
{
    U_LinkedList* groups = G_EG_Priv_GetActiveGroups();
    if (inLog) {
        U_App_Log("\nActive Entities");
        U_App_Log("---------------\n");
    }
    // Checking stops at the first failure. Each group must have its integrity word. The permanent
    // group may be empty but not have a negative live count, and any other group needs at least
    // one entity.
    bool ok = true;
    if (groups != nullptr) {
        U_LinkRef groupRef;
        for (int32_t g = 0; g < groups->GetNumLinks() && ok; ++g) {
            auto* group = static_cast<G_EG_Group*>(groups->GetNextLinkObject(groupRef));
            char name[5];
            if (group == nullptr) {
                U_App_Log("\nINTEGRITY ERROR: Invalid Entity Group Pointer");
                ok = false;
                break;
            }
            G_GameObject_GetStringID(group->unitID, name);
            if (group->base.fIntegrity != static_cast<uint32_t>(kU_Utils_IntegrityWord)) {
                U_App_Log("\nINTEGRITY ERROR: Entity Group failed data integrity check");
                ok = false;
            } else if (group->groupNum == kG_EG_PermanentGroupNum && group->numAlive < 0) {
                U_App_Log("\nINTEGRITY ERROR: Permanent Entity Group '%s' has an invalid number of Entities (%i)",
                          name, group->numAlive);
                ok = false;
            } else if (group->groupNum != kG_EG_PermanentGroupNum &&
                       (group->fEntityListPtr == nullptr || group->fEntityListPtr->GetNumLinks() < 1)) {
                U_App_Log("\nINTEGRITY ERROR: Entity Group '%s' has an invalid number of Entities (%i)", name,
                          group->fEntityListPtr == nullptr ? 0 : group->fEntityListPtr->GetNumLinks());
                ok = false;
            } else if (group->fEntityListPtr != nullptr) {
                U_LinkRef ref;
                for (int32_t i = 0; i < group->fEntityListPtr->GetNumLinks() && ok; ++i) {
                    auto* e = static_cast<G_Entity*>(group->fEntityListPtr->GetNextLinkObject(ref));
                    if (e == nullptr) {
                        U_App_Log("\nINTEGRITY ERROR: Entity Group '%s' has an invalid Entity Pointer in index %i", name, i);
                        ok = false;
                    } else if (e->fIntegrity != static_cast<uint32_t>(kU_Utils_IntegrityWord)) {
                        U_App_Log("\nINTEGRITY ERROR: Entity index %i for Entity Group '%s' failed its data integrity check",
                                  i, name);
                        ok = false;
                    } else if (inLog) {
                        U_App_Log("    Active Entity:  \"%s\"", G_UnitDef_GetFileName(e->fUnit));
                    }
                }
            }
        }
    }
    // A failure posts an error message, and the closing log line is written only on success.
    if (!ok) {
        G_Message_New("Entity Group Integrity FAILURE", kG_Message_Type_Error, false, nullptr);
        return false;
    }
    if (inLog)
        U_App_Log("\n---------------\n\n");
    return true;
}
