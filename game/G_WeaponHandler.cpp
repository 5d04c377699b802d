// A player's weapons: firing cadence, ground volleys, the power-ups, queued weapons, the ground
// crosshair and the score-bar icons. Every shot is a spawn request to the entity groups.
#include "G_WeaponHandler.h"
#include "G_EntityGroup.h"
#include "G_Res.h"
#include "U_App.h"
#include "U_Error.h"
#include "U_Sound.h"

#include <cmath>
#include <new>

namespace {
// Names this file in the memory and data failure reports below.
constexpr const char* kPriv_File = "G_WeaponHandler";

// Installs a weapon in a slot with no ammo, no pending launches and infinite ammo, but leaves both
// launch times alone, so each caller sets them to suit its moment.
void Priv_SetUpSlot(G_WeaponHandler::Priv_WeaponInfo* outInfo, G_WepDef* inWeapon)
{
    outInfo->weapon = inWeapon;
    outInfo->ammo = 0;
    outInfo->launchCount = 0;
    outInfo->infiniteAmmo = true;
}

// Restarts a slot's timing and launch count while keeping its weapon and ammo, so a player who
// reappears keeps the weapons already held.
void Priv_ResetTimes(G_WeaponHandler::Priv_WeaponInfo* outInfo)
{
    outInfo->lastLaunchTime = 0;
    outInfo->lastLoadLaunchTime = 0;
    outInfo->launchCount = 0;
    outInfo->infiniteAmmo = true;
}

// Overwrites the whole power-up record in one assignment, so no counter, timer or entity number
// from an earlier charge survives into the next.
void Priv_ResetPowerup(G_WeaponHandler::Priv_Powerup* outPowerup)
{
    *outPowerup = {0, 0, -1, 0, 0, 0.0f, 0, 0};
}

// The power level as a percentage of the maximum: below 1 counts as 0; a maximum of 0 is full.
float Priv_Percentage(int32_t inLevel, int32_t inMax)
{
    // For example, level 3 of a maximum of 8 gives 37.5, level 1 of 200 gives 0.5 and so 0, and
    // level 9 of 8 gives 112.5, which is held at 100.
    if (inMax == 0)
        return 100.0f;
    const float p = static_cast<float>(inLevel) / static_cast<float>(inMax) * 100.0f;
    if (p < 1.0f)
        return 0.0f;
    return p > 100.0f ? 100.0f : p;
}

// Both level bounds are inclusive: a weapon with minimum 2 and maximum 5 is available on levels 2
// to 5.
bool Priv_IsAirWeaponAvailable(const G_WepDef* inWeapon, int inLevel)
{
    return inWeapon->type == kG_WepDef_Type_AirToAir && inWeapon->minimumLevelAvailable <= inLevel &&
           inLevel <= inWeapon->maximumLevelAvailable;
}

// The face and frame pair is what the score bar shows, and what it compares to drop repeated
// icons.
G_WepHandler_ScoreBarIcon Priv_Icon(const G_WepDef* inWeapon)
{
    return {inWeapon->scoreBarPreview_FaceID, inWeapon->scoreBarPreviewFrame};
}
}  // namespace

// Starts from the default request, so every field not set here keeps its default; a heading is
// only taken from a spawn set, and without one the default heading stands.
void G_WepHandler_RequestSpawn(G_GameObject_ID inUnit, const U_Utils_Vector& inLoc, G_Game_PlayerNum inOwner,
                               float inSpeedFactor, const G_WepDef_SpawnSet* inSet, G_Entity_Ref* outRef)
{
    G_EG_SpawnRequest request = kG_EG_DefaultSpawnRequest;
    request.id = inUnit;
    request.loc = inLoc;
    request.ownerPlayer = inOwner;
    request.speedFactor = inSpeedFactor;
    if (inSet != nullptr) {
        request.setHeading = inSet->spawn_SetHeading;
        request.heading = inSet->spawn_Angle;
    }
    G_EG_RequestSpawn(&request, outRef, nullptr);
}

// The auxiliary list is not made here; a game start or the first auxiliary weapon creates it.
G_WeaponHandler::G_WeaponHandler()
    : fLoc{0.0f, 0.0f},
      fAirWeaponChanged(false),
      fPrevFireGround(false),
      fPrevFireAir(false),
      fPrevSwitchWeapon(false),
      fQueuedAirWeapon(nullptr),
      fQueuedGroundWeapon(nullptr),
      fAirWeapon{nullptr, 0, 0, 0, 0, true},
      fWeaponInfo_AuxilaryListPtr(nullptr),
      fGroundWeapon{nullptr, 0, 0, 0, 0, true},
      fCrosshairPlaced(false),
      fCrosshairLit(false),
      fPlayerNumber(kG_Game_PlayerNum_None),
      fCrosshairFadeRate(0.0f)
{
    Priv_ResetPowerup(&fAirPowerup);
    Priv_ResetPowerup(&fGroundPowerup);
}

G_WeaponHandler::~G_WeaponHandler()
{
    // The list owns its records, so they are deleted before the list itself.
    if (fWeaponInfo_AuxilaryListPtr != nullptr) {
        Priv_WeaponInfoList_RemoveObjects(fWeaponInfo_AuxilaryListPtr);
        delete fWeaponInfo_AuxilaryListPtr;
    }
}

// Queues are cleared before the appearance set-up, so that call finds no queued air weapon and
// leaves the air slot for the install below.
void G_WeaponHandler::SetUpAtNewGameStart(G_Game_PlayerNum inPlayer, int inGameTime, int inLevelNumber)
{
    U_App_Log("    Setting Up Player %i Weapons Handler", static_cast<int>(inPlayer));
    fCrosshairFadeRate = G_Res_GetPermFloat(kPerm_Float_CrosshairFadeRate);
    fQueuedAirWeapon = nullptr;
    fQueuedGroundWeapon = nullptr;
    SetUpForAppearance(false);
    // Undoes the changed flag that the appearance set-up just raised.
    fAirWeaponChanged = false;
    fPlayerNumber = inPlayer;
    fCrosshair.fDrawLayer = kG_GameObject_DrawLayer_PlayerInterface;
    // A handler reused for a new game keeps its list but drops every auxiliary weapon from the
    // previous game.
    if (fWeaponInfo_AuxilaryListPtr == nullptr) {
        fWeaponInfo_AuxilaryListPtr = new (std::nothrow) U_LinkedList;
        if (fWeaponInfo_AuxilaryListPtr == nullptr)
            U_Assert_MemFailure("fWeaponInfo_AuxilaryListPtr", kPriv_File, __LINE__);
    } else {
        Priv_WeaponInfoList_RemoveObjects(fWeaponInfo_AuxilaryListPtr);
    }
    // A missing weapon is logged with the level number and then fails the data check. A found one
    // starts with both launch times at the game time rather than the 0 the appearance set-up left.
    auto install = [&](Priv_WeaponInfo* outSlot, G_WepDef* inWeapon, const char* inMissing) {
        if (inWeapon == nullptr) {
            U_App_Log(inMissing, inLevelNumber);
            U_Assert_DataFailure("FALSE", kPriv_File, __LINE__);
        }
        Priv_SetUpSlot(outSlot, inWeapon);
        outSlot->lastLaunchTime = outSlot->lastLoadLaunchTime = inGameTime;
    };
    // The ground slot takes the first weapon marked as the ground default; the air slot takes the
    // best air weapon available at the start level.
    install(&fGroundWeapon, G_WepHandler_Priv_GetDefaultWeapon(true),
            "\nGAME DATA INCORRECT.  No default Ground Weapon for Level %i was found.");
    install(&fAirWeapon, G_WepHandler_Priv_GetBestAirWeaponForLevel(inLevelNumber),
            "\nGAME DATA INCORRECT.  No suitable Air Weapon for Level %i was found.");
}

// Called at a new game with inLevelStart false and when the player appears; every timer is
// restarted, and any weapon change that was waiting is applied.
void G_WeaponHandler::SetUpForAppearance(bool inLevelStart)
{
    fLoc = {0.0f, 0.0f};
    fPrevFireGround = fPrevFireAir = fPrevSwitchWeapon = false;
    fAirWeaponChanged = true;
    Priv_ResetTimes(&fGroundWeapon);
    Priv_ResetTimes(&fAirWeapon);
    // Auxiliary weapons stay installed; only their timing restarts.
    if (fWeaponInfo_AuxilaryListPtr != nullptr) {
        U_LinkRef ref;
        for (int32_t i = 0; i < fWeaponInfo_AuxilaryListPtr->GetNumLinks(); ++i)
            Priv_ResetTimes(static_cast<Priv_WeaponInfo*>(fWeaponInfo_AuxilaryListPtr->GetNextLinkObject(ref)));
    }
    // Power-ups are reset before the queues are applied; ChangeWeapon only queues again while a
    // power-up is active, so this order makes the queued weapons take the slots.
    Priv_ResetPowerup(&fAirPowerup);
    Priv_ResetPowerup(&fGroundPowerup);
    // Only a weapon actually waiting replaces the current one: an empty queue keeps the slot.
    if (fQueuedGroundWeapon != nullptr)
        ChangeWeapon(kG_WepDef_Type_AirToGround, fQueuedGroundWeapon);
    fQueuedGroundWeapon = nullptr;
    // At a level start the air weapon that first becomes available on this level wins over any
    // queued one. When none exists the current weapon stays, and a queued air weapon remains
    // queued.
    G_WepDef* air = inLevelStart ? G_WepHandler_Priv_GetAirWeaponForLevelStart(G_Game_GetCurrentLevelNumber())
                                 : fQueuedAirWeapon;
    if (air != nullptr) {
        ChangeWeapon(kG_WepDef_Type_AirToAir, air);
        fQueuedAirWeapon = nullptr;
    }
    // The crosshair shows its unlocked frame and fades in from invisible at the permanent fade
    // rate.
    Crosshair_Hilite(false);
    fCrosshair.fVisibilityCurrent = 0.0f;
    fCrosshair.fVisibilityTarget = kG_GameObject_FullyVisible;
    fCrosshair.fVisibilityRate = fCrosshairFadeRate;
}

// A null weapon changes nothing, not even a queue.
void G_WeaponHandler::ChangeWeapon(G_WepDef_Type inType, G_WepDef* inWeapon)
{
    if (inWeapon == nullptr)
        return;
    // Auxiliary weapons toggle: picking one already held removes and deletes its record, and
    // picking one not held adds it with both launch times at 0.
    if (inType == kG_WepDef_Type_Auxiliary) {
        if (fWeaponInfo_AuxilaryListPtr == nullptr) {
            fWeaponInfo_AuxilaryListPtr = new (std::nothrow) U_LinkedList;
            if (fWeaponInfo_AuxilaryListPtr == nullptr)
                U_Assert_MemFailure("fWeaponInfo_AuxilaryListPtr", kPriv_File, __LINE__);
        }
        Priv_WeaponInfo* present = Priv_WeaponInfoList_GetPtrToWeaponInfo(fWeaponInfo_AuxilaryListPtr,
                                                                        inWeapon->weaponID);
        if (present != nullptr) {
            fWeaponInfo_AuxilaryListPtr->FindAndDeleteLink(present);
            delete present;
            return;
        }
        auto* newWeaponInfoPtr = new (std::nothrow) Priv_WeaponInfo;
        if (newWeaponInfoPtr == nullptr)
            U_Assert_MemFailure("newWeaponInfoPtr", kPriv_File, __LINE__);
        Priv_SetUpSlot(newWeaponInfoPtr, inWeapon);
        newWeaponInfoPtr->lastLaunchTime = newWeaponInfoPtr->lastLoadLaunchTime = 0;
        fWeaponInfo_AuxilaryListPtr->CreateAndAddLink(newWeaponInfoPtr);
        return;
    }
    // Air and ground weapons go into their slot, or wait in the queue while that slot's power-up
    // is active; any other type is ignored.
    Priv_WeaponInfo* slot;
    Priv_Powerup* powerup;
    G_WepDef** queue;
    if (inType == kG_WepDef_Type_AirToAir) {
        slot = &fAirWeapon;
        powerup = &fAirPowerup;
        queue = &fQueuedAirWeapon;
    } else if (inType == kG_WepDef_Type_AirToGround) {
        slot = &fGroundWeapon;
        powerup = &fGroundPowerup;
        queue = &fQueuedGroundWeapon;
    } else {
        return;
    }
    // Picking the weapon already in the slot only clears the queue. A different one is queued,
    // replacing any earlier queued weapon, while the power-up is not idle; otherwise it is
    // installed with no ammo and no pending launches.
    if (inWeapon != slot->weapon) {
        if (powerup->state != 0) {
            *queue = inWeapon;
            return;
        }
        Priv_SetUpSlot(slot, inWeapon);
    }
    *queue = nullptr;
}

// Gives the installed weapon, never the queued one; auxiliary and other types give null.
G_WepDef* G_WeaponHandler::GetCurrentPermWeaponRefPtr(G_WepDef_Type inType)
{
    if (inType == kG_WepDef_Type_AirToAir)
        return fAirWeapon.weapon;
    if (inType == kG_WepDef_Type_AirToGround)
        return fGroundWeapon.weapon;
    return nullptr;
}

// Enters the release state, notifies the entity groups about the entity spawned at activation, and
// reports the release, overwriting any result set earlier in the frame.
void G_WeaponHandler::Priv_Powerup_BeginRelease(Priv_Powerup* inOutPowerup, int inGameTime,
                                                G_WepHandler_Result* inOutResult)
{
    inOutPowerup->state = 3;
    inOutPowerup->stateTime = inGameTime;
    G_EG_ChangeStateOnWeaponPowerupReleaseByUniqueEntityNum(inGameTime, inOutPowerup->powerEntity);
    *inOutResult = kG_WepHandler_Result_PowerupReleaseBegun;
}

// Each frame: count held frames, start releases, advance power-ups, handle switching or firing,
// keep the crosshair, then spawn. All spawning comes after every state change of the frame.
G_WepHandler_Result G_WeaponHandler::Process(U_Utils_Vector* inLoc, bool inFireGround, bool inFireAir,
                                             bool inSwitchWeapon, int inGameTime, bool* outAirWeaponChanged)
{
    const int t = inGameTime;
    G_WepHandler_Result result = kG_WepHandler_Result_None;
    *outAirWeaponChanged = false;
    bool fireGround = false;
    bool fireAir = false;
    bool fireAuxilary = false;

    // Consecutive frames a button is held, stopping at INT32_MAX and dropping to 0 on any frame it
    // is up.
    fAirPowerup.heldFrames = inFireAir ? fAirPowerup.heldFrames + (fAirPowerup.heldFrames < INT32_MAX) : 0;
    fGroundPowerup.heldFrames =
        inFireGround ? fGroundPowerup.heldFrames + (fGroundPowerup.heldFrames < INT32_MAX) : 0;

    // Letting go of the button while charging (state 1) or overloaded (state 2) starts the
    // release; the power-up step below then runs in the release state in the same frame.
    if (!inFireAir && (fAirPowerup.state == 1 || fAirPowerup.state == 2))
        Priv_Powerup_BeginRelease(&fAirPowerup, t, &result);
    if (!inFireGround && (fGroundPowerup.state == 1 || fGroundPowerup.state == 2))
        Priv_Powerup_BeginRelease(&fGroundPowerup, t, &result);

    // Only weapons that do not auto-repeat charge an air power-up; the ground weapon always can.
    if (fAirWeapon.weapon != nullptr && !fAirWeapon.weapon->autoRepeat)
        Priv_Powerup_Process(false, t, inLoc, fAirWeapon.weapon->powerup_Air, &result);
    if (fGroundWeapon.weapon != nullptr)
        Priv_Powerup_Process(true, t, inLoc, fGroundWeapon.weapon->powerup_Ground, &result);

    // A switch happens once per press and takes the frame, so the air weapon does not fire that
    // frame. It cycles to the next available air weapon; while the air power-up is active the new
    // weapon is only queued.
    if (inSwitchWeapon && !fPrevSwitchWeapon) {
        const G_GameObject_ID current =
            fAirWeapon.weapon != nullptr ? fAirWeapon.weapon->weaponID : kG_GameObject_ID_None;
        G_WepDef* next = G_WepDef_MasterList_GetNextRefPtrByType(kG_WepDef_Type_AirToAir, current,
                                                                 G_Game_GetCurrentLevelNumber());
        if (next != nullptr)
            ChangeWeapon(kG_WepDef_Type_AirToAir, next);
        fAirWeaponChanged = true;
        *outAirWeaponChanged = true;
        U_Sound_Play(G_Res_GetPermSoundID(kPerm_Sound_WeaponSwitch), 75, 100, true);
    } else if (inFireAir && fAirPowerup.state == 0) {
        fireAir = Priv_CheckSpawning_Air(t);
        fireAuxilary = Priv_CheckSpawning_Auxilary(t);
    }

    if (fGroundWeapon.weapon != nullptr) {
        // A volley still has shots left: one more goes out each time the load delay passes, with
        // no button needed.
        if (fGroundWeapon.launchCount > 0) {
            if (G_WepHandler_IsPast(t, fGroundWeapon.lastLoadLaunchTime,
                                    fGroundWeapon.weapon->delayBetweenLoadLaunches)) {
                --fGroundWeapon.launchCount;
                fireGround = true;
                fGroundWeapon.lastLoadLaunchTime = fGroundWeapon.lastLaunchTime = t;
            }
        } else if (inFireGround && !fPrevFireGround && fGroundPowerup.state == 0) {
            fireGround = Priv_CheckSpawning_Ground(t);
        }
    }

    // Stored after use so the next frame can detect fresh presses.
    fPrevFireGround = inFireGround;
    fPrevFireAir = inFireAir;
    fPrevSwitchWeapon = inSwitchWeapon;

    // The crosshair is placed from the first frame on and takes the current ground weapon's face
    // and unlocked frame every frame, so a weapon change shows at once.
    fCrosshairPlaced = true;
    if (fGroundWeapon.weapon != nullptr) {
        fCrosshair.fSpriteID = fGroundWeapon.weapon->crosshair_FaceID;
        fCrosshair.fFrame = fGroundWeapon.weapon->crosshairFrame;
    }
    fCrosshairLit = false;
    fCrosshair.fDrawShadow = false;
    fCrosshair.fDimensionsDirty = true;
    fCrosshair.CalculateDimensions();
    // Visibility and tint only change while the crosshair has a face.
    if (fCrosshair.fSpriteID != kG_GameObject_ID_None)
        fCrosshair.AdjustVisibilityAndTinting();

    if (fireGround)
        Priv_Spawn_Ground(inLoc);
    if (fireAir)
        Priv_Spawn_Air(inLoc);
    if (fireAuxilary)
        Priv_Spawn_Auxilary(inLoc);

    // Restores the unlocked frame at the end of every frame.
    Crosshair_Hilite(false);
    return result;
}

// Advances one power-up by its state: 0 idle, 1 charging, 2 overloaded, 3 releasing. State 2 does
// nothing here and waits for the button to be released in Process.
void G_WeaponHandler::Priv_Powerup_Process(bool inGround, int inGameTime, U_Utils_Vector* inLoc,
                                           const G_WepDef_Powerup& inPowerup, G_WepHandler_Result* inOutResult)
{
    // A power-up with neither an activation nor a release unit never leaves the idle state.
    if (inPowerup.ActivationSpawn == kG_GameObject_ID_None && inPowerup.ReleaseSpawn == kG_GameObject_ID_None)
        return;
    const int t = inGameTime;
    Priv_Powerup& p = inGround ? fGroundPowerup : fAirPowerup;
    switch (p.state) {
    case 0: {
        // The button must be held at least one frame, whatever activation time the data gives.
        const int32_t needed = inPowerup.TimeUntilActivation > 1 ? inPowerup.TimeUntilActivation : 1;
        // With a TimeUntilActivation of 30 the button must be held 30 frames in a row; since any
        // frame up resets the count, a shorter hold never charges.
        if (p.heldFrames < needed)
            return;
        p.heldFrames = 0;
        // The unique number of the activation entity is kept so the release can reach that entity.
        if (inPowerup.ActivationSpawn != kG_GameObject_ID_None) {
            G_Entity_Ref ref = kG_Entity_NoRef;
            G_WepHandler_RequestSpawn(inPowerup.ActivationSpawn, *inLoc, fPlayerNumber, 1.0f, nullptr, &ref);
            p.powerEntity = ref.uniqueNum;
        }
        p.state = 1;
        p.stateTime = p.lastLevelTime = p.lastReleaseTime = t;
        p.powerLevel = 0;
        p.percentage = 0.0f;
        return;
    }
    case 1:
        // Only air power-ups overload, and only with a positive OverloadTime; the overload stops
        // further level gains until the button is released.
        if (!inGround && inPowerup.OverloadTime > 0 && G_WepHandler_IsPast(t, p.stateTime, inPowerup.OverloadTime)) {
            *inOutResult = kG_WepHandler_Result_AirPowerupOverloaded;
            p.state = 2;
            p.stateTime = t;
            return;
        }
        // One level per TimeBetweenPowerLevelChanges. With a maximum of 3, levels go 1, 2, 3; the
        // fourth step goes to 4, is held at 3 with 100 percent, and may begin the release.
        if (G_WepHandler_IsPast(t, p.lastLevelTime, inPowerup.TimeBetweenPowerLevelChanges)) {
            ++p.powerLevel;
            p.percentage = Priv_Percentage(p.powerLevel, inPowerup.MaxPowerLevel);
            if (p.powerLevel > inPowerup.MaxPowerLevel) {
                p.powerLevel = inPowerup.MaxPowerLevel;
                p.percentage = 100.0f;
                if (inPowerup.DoReleaseOnMaxPowerLevel)
                    Priv_Powerup_BeginRelease(&p, t, inOutResult);
            } else {
                // At the maximum the last level time is not renewed, so the step repeats each
                // frame once the time has passed, keeping the level at its maximum.
                p.lastLevelTime = t;
            }
        }
        return;
    case 3:
        // One release per TimeBetweenReleaseSpawns, each lowering the level by one; a level of 3
        // gives three releases, then the next call returns the power-up to idle.
        if (p.powerLevel > 0) {
            if (G_WepHandler_IsPast(t, p.lastReleaseTime, inPowerup.TimeBetweenReleaseSpawns)) {
                // A power-up without a release unit steps down its levels all the same.
                if (inPowerup.ReleaseSpawn != kG_GameObject_ID_None)
                    G_WepHandler_RequestSpawn(inPowerup.ReleaseSpawn, *inLoc, fPlayerNumber, 1.0f, nullptr, nullptr);
                p.lastReleaseTime = t;
                --p.powerLevel;
                p.percentage = Priv_Percentage(p.powerLevel, inPowerup.MaxPowerLevel);
            }
            return;
        }
        // Back at idle, a weapon queued during the power-up is installed, since ChangeWeapon no
        // longer queues it.
        p.state = 0;
        p.stateTime = t;
        p.powerLevel = 0;
        p.percentage = 0.0f;
        if (inGround) {
            if (fQueuedGroundWeapon != nullptr)
                ChangeWeapon(kG_WepDef_Type_AirToGround, fQueuedGroundWeapon);
            fQueuedGroundWeapon = nullptr;
        } else {
            if (fQueuedAirWeapon != nullptr)
                ChangeWeapon(kG_WepDef_Type_AirToAir, fQueuedAirWeapon);
            fQueuedAirWeapon = nullptr;
        }
        return;
    default:
        return;
    }
}

// Starts a ground volley once the launch delay has passed; the first shot fires this frame and
// launchCount holds the shots still to come.
bool G_WeaponHandler::Priv_CheckSpawning_Ground(int inGameTime)
{
    if (!G_WepHandler_IsPast(inGameTime, fGroundWeapon.lastLaunchTime, fGroundWeapon.weapon->delayBetweenLaunches))
        return false;
    const int64_t base = G_Res_GetPermInt(kPerm_Float_GroundVolleyBaseShots);
    const int64_t most = G_Res_GetPermInt(kPerm_Float_GroundVolleyMaxShots);
    // Volley size is level minus 1 plus the base, at most the maximum; with base 2 and maximum 5,
    // level 3 gives 4 shots (3 pending) and level 10 gives 5 (4 pending). 64-bit arithmetic keeps
    // large values from overflowing before the clamp.
    int64_t shots = static_cast<int64_t>(G_Game_GetCurrentLevelNumber()) - 1 + base;
    if (shots > most)
        shots = most;
    shots -= 1;
    fGroundWeapon.launchCount = static_cast<int32_t>(shots < 0 ? 0 : (shots > INT32_MAX ? INT32_MAX : shots));
    fGroundWeapon.lastLaunchTime = fGroundWeapon.lastLoadLaunchTime = inGameTime;
    return true;
}

namespace {
// A shot needs a weapon, the launch delay passed, and for a weapon that does not auto-repeat a
// button that was up last frame, so it fires once per press.
bool Priv_CheckSpawning(G_WeaponHandler::Priv_WeaponInfo* inOutInfo, int inGameTime, bool inPrevFireAir)
{
    if (inOutInfo->weapon == nullptr ||
        !G_WepHandler_IsPast(inGameTime, inOutInfo->lastLaunchTime, inOutInfo->weapon->delayBetweenLaunches) ||
        (!inOutInfo->weapon->autoRepeat && inPrevFireAir))
        return false;
    // launchCount counts shots fired, stopping at INT32_MAX; the spawn step only looks for at
    // least one.
    if (inOutInfo->launchCount < INT32_MAX)
        ++inOutInfo->launchCount;
    inOutInfo->lastLaunchTime = inOutInfo->lastLoadLaunchTime = inGameTime;
    return true;
}
}  // namespace

bool G_WeaponHandler::Priv_CheckSpawning_Air(int inGameTime)
{
    return Priv_CheckSpawning(&fAirWeapon, inGameTime, fPrevFireAir);
}

bool G_WeaponHandler::Priv_CheckSpawning_Auxilary(int inGameTime)
{
    bool fired = false;
    if (fWeaponInfo_AuxilaryListPtr == nullptr)
        return false;
    U_LinkRef ref;
    // Every auxiliary weapon is checked, not only up to the first that fires, so each keeps its
    // own timing and all that are ready fire together.
    for (int32_t i = 0; i < fWeaponInfo_AuxilaryListPtr->GetNumLinks(); ++i) {
        auto* info = static_cast<Priv_WeaponInfo*>(fWeaponInfo_AuxilaryListPtr->GetNextLinkObject(ref));
        if (Priv_CheckSpawning(info, inGameTime, fPrevFireAir))
            fired = true;
    }
    return fired;
}

// Every spawn set of the weapon launches its unit at its own offset from the location, with the
// set's heading and the shared speed factor; sets with the unit "none" are passed over.
void G_WeaponHandler::Priv_SpawnSets(const G_WepDef* inWeapon, U_Utils_Vector* inLoc, float inSpeedFactor)
{
    if (inWeapon->spawnSetListPtr == nullptr)
        return;
    U_LinkRef ref;
    for (int32_t i = 0; i < inWeapon->spawnSetListPtr->GetNumLinks(); ++i) {
        auto* set = static_cast<const G_WepDef_SpawnSet*>(inWeapon->spawnSetListPtr->GetNextLinkObject(ref));
        if (set->spawn_Unit == kG_GameObject_ID_None)
            continue;
        const U_Utils_Vector at = {inLoc->x + static_cast<float>(set->spawn_XLoc),
                                   inLoc->y + static_cast<float>(set->spawn_YLoc)};
        G_WepHandler_RequestSpawn(set->spawn_Unit, at, fPlayerNumber, inSpeedFactor, set, nullptr);
    }
}

void G_WeaponHandler::Priv_Spawn_Ground(U_Utils_Vector* inLoc)
{
    const G_WepDef* weapon = fGroundWeapon.weapon;
    // Shots aimed at a crosshair pulled closer than its usual offset fly proportionally slower;
    // an offset of 0 leaves their speed alone.
    float speedFactor = 1.0f;
    // The factor is the player's distance above the crosshair over the offset's size: player y
    // 400, crosshair y 250 and offset -200 give 150 / 200 = 0.75. A negative or NaN result becomes
    // 0.
    if (weapon->crosshairYOffset != 0) {
        const float d = fLoc.y - fCrosshair.fLoc.y;
        speedFactor = d / std::fabs(static_cast<float>(weapon->crosshairYOffset));
        if (!(speedFactor >= 0.0f))
            speedFactor = 0.0f;
    }
    Priv_SpawnSets(weapon, inLoc, speedFactor);
    // The activation unit appears at the crosshair itself, at full speed.
    if (weapon->crosshairSpawnOnActivation != kG_GameObject_ID_None)
        G_WepHandler_RequestSpawn(weapon->crosshairSpawnOnActivation, fCrosshair.fLoc, fPlayerNumber, 1.0f, nullptr,
                                  nullptr);
}

void G_WeaponHandler::Priv_Spawn_Air(U_Utils_Vector* inLoc)
{
    // Air shots only go out after a successful check this frame, which always leaves launchCount
    // at 1 or more.
    if (fAirWeapon.weapon != nullptr && fAirWeapon.launchCount >= 1)
        Priv_SpawnSets(fAirWeapon.weapon, inLoc, 1.0f);
}

void G_WeaponHandler::Priv_Spawn_Auxilary(U_Utils_Vector* inLoc)
{
    U_LinkRef ref;
    for (int32_t i = 0; i < fWeaponInfo_AuxilaryListPtr->GetNumLinks(); ++i) {
        auto* info = static_cast<Priv_WeaponInfo*>(fWeaponInfo_AuxilaryListPtr->GetNextLinkObject(ref));
        if (info->launchCount >= 1)
            Priv_SpawnSets(info->weapon, inLoc, 1.0f);
    }
}

// Nothing changes before the first Process has placed the crosshair or without a ground weapon.
// Lit and unlit use the same face and differ only in frame.
void G_WeaponHandler::Crosshair_Hilite(bool inLit)
{
    if (!fCrosshairPlaced || fGroundWeapon.weapon == nullptr)
        return;
    fCrosshair.fSpriteID = fGroundWeapon.weapon->crosshair_FaceID;
    fCrosshair.fFrame = inLit ? fGroundWeapon.weapon->crosshairLockedFrame : fGroundWeapon.weapon->crosshairFrame;
    fCrosshair.fDimensionsDirty = true;
    fCrosshairLit = inLit;
}

// A null location keeps the last one; this location feeds the ground speed factor.
void G_WeaponHandler::UpdateLoc(U_Utils_Vector* inLoc)
{
    if (inLoc != nullptr)
        fLoc = *inLoc;
}

// A weapon waiting for the power-up to end counts as current, so the score bar shows what the
// player will get.
G_WepDef* G_WeaponHandler::AirWeapon_GetCurrentOrQueuedWeaponRefPtr()
{
    return fQueuedAirWeapon != nullptr ? fQueuedAirWeapon : fAirWeapon.weapon;
}

// Fills three icons: the current or queued air weapon, then the next two in cycling order. Any
// icon matching an earlier one is blanked, so with only one air weapon available just the first
// shows, and with two the third is blank.
void G_WeaponHandler::AirWeapon_GetScoreBarInfo(G_WepHandler_ScoreBarInfo* outInfo)
{
    const G_WepHandler_ScoreBarIcon none = {kG_GameObject_ID_None, 0};
    outInfo->icons[0] = outInfo->icons[1] = outInfo->icons[2] = none;
    G_WepDef* w = AirWeapon_GetCurrentOrQueuedWeaponRefPtr();
    if (w == nullptr)
        return;
    const int level = G_Game_GetCurrentLevelNumber();
    outInfo->icons[0] = Priv_Icon(w);
    G_WepDef* n = G_WepDef_MasterList_GetNextRefPtrByType(kG_WepDef_Type_AirToAir, w->weaponID, level);
    // A null next weapon falls back to the current one, whose icon equals the first and returns,
    // so the next call only ever runs with a weapon.
    outInfo->icons[1] = Priv_Icon(n != nullptr ? n : w);
    if (outInfo->icons[1] == outInfo->icons[0]) {
        outInfo->icons[1] = none;
        return;
    }
    G_WepDef* m = G_WepDef_MasterList_GetNextRefPtrByType(kG_WepDef_Type_AirToAir, n->weaponID, level);
    outInfo->icons[2] = Priv_Icon(m != nullptr ? m : w);
    if (outInfo->icons[2] == outInfo->icons[0] || outInfo->icons[2] == outInfo->icons[1])
        outInfo->icons[2] = none;
}

// Nothing is drawn until the first Process has placed the crosshair.
void G_WeaponHandler::BuildDrawList()
{
    if (fCrosshairPlaced)
        fCrosshair.Draw();
}

// Logs the air then the ground slot, passing over empty ones; auxiliary weapons are not logged.
void G_WeaponHandler::LogWeapons()
{
    char id[5];
    U_App_Log("\n\nWeapon Handler Log for Player Number %i", static_cast<int>(fPlayerNumber));
    const Priv_WeaponInfo* slots[] = {&fAirWeapon, &fGroundWeapon};
    for (const Priv_WeaponInfo* slot : slots) {
        if (slot->weapon == nullptr)
            continue;
        G_GameObject_GetStringID(slot->weapon->weaponID, id);
        U_App_Log("    Weapon '%s': last launch %i, launch count %i", id, static_cast<int>(slot->lastLaunchTime),
                  static_cast<int>(slot->launchCount));
    }
}

// Deletes every record the list owns but keeps the list for reuse.
void G_WeaponHandler::Priv_WeaponInfoList_RemoveObjects(U_LinkedList* inList)
{
    while (inList->GetNumLinks() > 0)
        delete static_cast<Priv_WeaponInfo*>(inList->DeleteFirstLink());
}

// Linear search for the first record holding the weapon; null when none does.
G_WeaponHandler::Priv_WeaponInfo* G_WeaponHandler::Priv_WeaponInfoList_GetPtrToWeaponInfo(U_LinkedList* inList,
                                                                                          G_GameObject_ID inID)
{
    U_LinkRef ref;
    for (int32_t i = 0; i < inList->GetNumLinks(); ++i) {
        auto* info = static_cast<Priv_WeaponInfo*>(inList->GetNextLinkObject(ref));
        if (info->weapon->weaponID == inID)
            return info;
    }
    return nullptr;
}

// The first weapon in master-list order carrying the ground or air default mark; the loop ends at
// the first index with no definition, giving null.
G_WepDef* G_WepHandler_Priv_GetDefaultWeapon(bool inGround)
{
    const G_GameObject_ID mark = inGround ? kG_WepDef_Default_Ground : kG_WepDef_Default_Air;
    for (int n = 0;; ++n) {
        G_WepDef* weapon = G_WepDef_MasterList_GetRefPtrForIndex(n);
        if (weapon == nullptr || weapon->defaultMark == mark)
            return weapon;
    }
}

// The first air weapon whose minimum level is exactly this level, that is, one first available
// here; null when there is none.
G_WepDef* G_WepHandler_Priv_GetAirWeaponForLevelStart(int inLevel)
{
    for (int n = 0;; ++n) {
        G_WepDef* weapon = G_WepDef_MasterList_GetRefPtrForIndex(n);
        if (weapon == nullptr ||
            (weapon->type == kG_WepDef_Type_AirToAir && weapon->minimumLevelAvailable == inLevel))
            return weapon;
    }
}

// Among air weapons available at the level, the one with the highest minimum level, keeping the
// earlier on ties: with A for levels 1 to 9 and B for 3 to 5, level 4 gives B and level 6 gives A.
G_WepDef* G_WepHandler_Priv_GetBestAirWeaponForLevel(int inLevel)
{
    G_WepDef* best = nullptr;
    for (int n = 0;; ++n) {
        G_WepDef* weapon = G_WepDef_MasterList_GetRefPtrForIndex(n);
        if (weapon == nullptr)
            return best;
        if (Priv_IsAirWeaponAvailable(weapon, inLevel) &&
            (best == nullptr || weapon->minimumLevelAvailable > best->minimumLevelAvailable))
            best = weapon;
    }
}
