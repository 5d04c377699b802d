// The scripted pilot. Each frame it looks at the craft, the enemies, their shots and the
// pick-ups, picks a place to be (a pick-up in reach, under the nearest air target, with the
// crosshair on a ground target, or a sweep across the screen), then tries the nine stick
// positions over a short look-ahead and takes the one that keeps clear of danger and gets
// closest to that place. Two pilots share the screen: each works its own half, takes its own
// flank of a guardian and keeps its distance from the other craft.
#include "DF_Pilot.h"

#include "G_EntityGroup.h"
#include "G_Player.h"
#include "G_Res.h"
#include "G_WeaponDefinitions.h"

#include <cmath>
#include <vector>

namespace {

// Frames the pilot looks ahead when it tries a stick position.
constexpr int kPriv_LookAhead = 12;
// Clearance, in pixels between outlines, below which a threat costs.
constexpr float kPriv_Clearance = 12.0f;
// How far a pick-up may be for the pilot to go for it.
constexpr float kPriv_PickupReach = 220.0f;
// With two craft in play each pilot keeps to its own half of the screen and stays at least
// this far from the other craft, as two players do, so that both can be seen; near enough
// that two craft on a guardian's flanks still both reach its hull.
constexpr float kPriv_Apart = 100.0f;
// Shields below this send the pilot to shield cells first.
constexpr float kPriv_LowShields = 50.0f;
// A power-up charge is started this often, and is let go this many frames before it would
// overload.
constexpr int kPriv_ChargeEvery = 900;
constexpr int kPriv_OverloadMargin = 40;

struct Priv_Thing {
    U_Utils_Vector loc;
    U_Utils_Vector velocity;
    float radius;
    bool guardian;  // holds the scroll: the level goes on only once it falls
};

struct Priv_View {
    std::vector<Priv_Thing> threats;
    std::vector<Priv_Thing> airTargets;
    std::vector<Priv_Thing> groundTargets;
    std::vector<std::pair<Priv_Thing, G_GameObject_ID>> pickups;
};

// What one pilot remembers from frame to frame.
struct Priv_Pilot {
    int lastChoice = 4;  // the stick position taken last (4: centred)
    bool lastFireAir = false;
    bool lastFireGround = false;
    int airHeld = 0;     // frames the air button has been held
    int groundHeld = 0;
    int airChargeUntil = -1;    // hold the air button to charge until this many held frames
    int groundChargeUntil = -1;
    int lastAirCharge = 0;      // game frame of the last charge started
    int lastGroundCharge = 0;
};
Priv_Pilot sPriv_Pilots[kG_Game_NumPlayers];
// The game may sample the inputs more than once a frame: each frame is flown once and its
// answer given again.
int sPriv_LastFrame = -1;
G_Input_PlayerInputs sPriv_LastInputs[kG_Game_NumPlayers] = {};

float Priv_Perm(int inIndex) { return G_Res_GetPermFloat(inIndex); }

float Priv_Radius(const U_Rect& inBounds)
{
    return static_cast<float>(std::max(inBounds.bottom - inBounds.top, inBounds.right - inBounds.left)) / 2.0f;
}

float Priv_Distance(const U_Utils_Vector& inA, const U_Utils_Vector& inB)
{
    return std::hypot(inA.x - inB.x, inA.y - inB.y);
}

// Sorts the entities on screen into what can hurt the craft, what it can shoot and what it
// can pick up; only entities that have entered play count.
Priv_View Priv_Look()
{
    Priv_View view;
    const float w = Priv_Perm(kPerm_Float_PlayAreaWidth);
    const float h = Priv_Perm(kPerm_Float_PlayAreaHeight);
    G_EG_Priv_ForEachEntity([&](G_EG_Group*, G_Entity* e) {
        if (e->fDead || e->fEntryDelay > 0 || e->fUnit == nullptr)
            return true;
        const G_UnitDef_FileData& unit = e->fUnit->fileData;
        const G_UnitDef_FileData_State* state = e->GetCurrentStatePtr();
        if (state == nullptr || unit.playerProjectile)
            return true;
        U_Rect bounds;
        e->GetBounds(&bounds);
        if (bounds.bottom < 0 || bounds.top > h || bounds.right < 0 || bounds.left > w)
            return true;
        const Priv_Thing thing = {e->fLoc, e->fVelocity, Priv_Radius(bounds), state->statePauseVerticalScrolling};
        if (unit.pickup_Type != kG_GameObject_ID_None) {
            view.pickups.emplace_back(thing, unit.pickup_Type);
            return true;
        }
        if (!unit.harmlessToPlayers && state->stateCollides && state->stateCollidesWithPlayers)
            view.threats.push_back(thing);
        if (unit.canBeHitByPlayerProjectile && state->stateCollides && e->fHittable && unit.destruction.score > 0)
            (e->fUnit->unitType == kG_UnitDef_Type_Ground ? view.groundTargets : view.airTargets).push_back(thing);
        return true;
    });
    return view;
}

// The part of the screen a pilot works in: all of it alone; with a partner in play, the left
// half for the first player and the right half for the second.
struct Priv_Lane {
    float left, right;
    int side;  // -1 left, 1 right, 0 the whole screen
    bool Holds(float inX) const { return inX >= left && inX < right; }
    float Centre() const { return (left + right) / 2.0f; }
};

// Where the pilot wants the craft to be.
U_Utils_Vector Priv_ChooseGoal(const Priv_View& inView, const G_Player& inPlayer, const U_Utils_Vector& inMe,
                               const U_Utils_Vector& inCrosshairOffset, int inFrame, const Priv_Lane& inLane)
{
    const float h = Priv_Perm(kPerm_Float_PlayAreaHeight);
    const float lowest = h - 40.0f;
    const float highest = h * 0.45f;
    auto clampY = [&](float inY) { return std::min(lowest, std::max(highest, inY)); };

    // A pick-up in reach, shield cells first when the shields run low.
    const bool low = inPlayer.Shields_GetPercentage() < kPriv_LowShields;
    const Priv_Thing* pickup = nullptr;
    float best = kPriv_PickupReach;
    for (const auto& [thing, type] : inView.pickups) {
        float d = Priv_Distance(thing.loc, inMe);
        if (low && type == kG_Entity_Pickup_Shields)
            d *= 0.3f;
        if (thing.loc.y > highest - 60.0f && d < best && inLane.Holds(thing.loc.x)) {
            best = d;
            pickup = &thing;
        }
    }
    if (pickup != nullptr)
        return {pickup->loc.x + pickup->velocity.x * 8.0f, clampY(pickup->loc.y + pickup->velocity.y * 8.0f)};

    // The air target closest above the craft: stand under it, leading it a little.
    // A guardian comes first unless something else is close.
    auto better = [&](const Priv_Thing& inThing, const Priv_Thing* inBest) {
        if (inBest == nullptr)
            return true;
        const bool close = inThing.loc.y > inMe.y - 200.0f;
        const bool bestClose = inBest->loc.y > inMe.y - 200.0f;
        if (inThing.guardian != inBest->guardian && close == bestClose)
            return inThing.guardian;
        return inThing.loc.y > inBest->loc.y;
    };
    // A guardian is everyone's; other targets belong to the lane they are in.
    auto mine = [&](const Priv_Thing& inThing) {
        return inThing.guardian || inLane.Holds(inThing.loc.x);
    };
    const Priv_Thing* air = nullptr;
    for (const Priv_Thing& thing : inView.airTargets)
        if (thing.loc.y < inMe.y - 30.0f && mine(thing) && better(thing, air))
            air = &thing;
    // The ground target closest ahead of the crosshair; one lower than the crosshair can reach
    // with the craft at the bottom of the screen is left alone.
    const Priv_Thing* ground = nullptr;
    for (const Priv_Thing& thing : inView.groundTargets)
        if (thing.loc.y > 20.0f && thing.loc.y < lowest + inCrosshairOffset.y + 30.0f && mine(thing) && better(thing, ground))
            ground = &thing;
    // Two pilots at one guardian take a flank each.
    auto flank = [&](const Priv_Thing& inThing) {
        return inThing.guardian ? inLane.side * std::max(kPriv_Apart / 2.0f, inThing.radius * 0.6f) : 0.0f;
    };
    // Ground targets take turns with air targets, so that both guns get their work.
    const bool groundTurn = ground != nullptr && (air == nullptr || ground->guardian || (inFrame / 240) % 3 == 2);
    // Weaving a little about the aim, as a player does, so that no one spot is tried forever.
    const float weave = 24.0f * std::sin(static_cast<float>(inFrame) / 37.0f);
    if (groundTurn)
        return {ground->loc.x + flank(*ground) - inCrosshairOffset.x + weave, clampY(ground->loc.y + 30.0f - inCrosshairOffset.y)};
    if (air != nullptr) {
        const float lead = (inMe.y - air->loc.y) / 10.0f;
        // A guardian is big and slow: closer in, where fewer of its shots get in the way.
        const float below = air->guardian ? air->radius + 90.0f : 190.0f;
        return {air->loc.x + flank(*air) + air->velocity.x * lead + weave, std::min(lowest, std::max(h * 0.3f, air->loc.y + below))};
    }
    // Nothing to do: sweep across the lane and back, bobbing up and down.
    const float t = static_cast<float>(inFrame);
    const float reach = std::max(0.0f, (inLane.right - inLane.left) / 2.0f - 70.0f);
    return {inLane.Centre() + reach * std::sin(t / 97.0f), h * 0.72f + 45.0f * std::sin(t / 53.0f)};
}

// One axis of the craft's velocity under a stick position (-1, 0 or 1), as the craft moves.
float Priv_Step(float inV, int inStick, float inDelta, float inMax)
{
    if (inStick != 0)
        return std::max(-inMax, std::min(inMax, inV + inStick * inDelta));
    if (inV > 0.0f)
        return std::max(0.0f, inV - inDelta);
    return std::min(0.0f, inV + inDelta);
}

// The stick position (0 to 8: x = c % 3 - 1, y = c / 3 - 1) that keeps the craft safest on
// its way to the goal.
int Priv_ChooseStick(const Priv_View& inView, G_Player& inPlayer, const U_Utils_Vector& inMe,
                     const U_Utils_Vector& inGoal, int inLastChoice, const U_Utils_Vector* inPartner)
{
    const G_PlayerDef* def = inPlayer.GetPlayerDefinitionRefPtr();
    const float delta = def != nullptr ? def->active_VelocityDelta : 1.0f;
    const float most = inPlayer.Test_GetMaxSpeed();
    const float w = Priv_Perm(kPerm_Float_PlayAreaWidth);
    const float h = Priv_Perm(kPerm_Float_PlayAreaHeight);
    U_Rect bounds;
    inPlayer.GetBounds(&bounds);
    const float me = Priv_Radius(bounds) * 0.8f;
    int bestChoice = inLastChoice;
    float bestCost = 0.0f;
    for (int c = 0; c < 9; ++c) {
        const int sx = c % 3 - 1;
        const int sy = c / 3 - 1;
        U_Utils_Vector p = inMe;
        U_Utils_Vector v = inPlayer.fVelocity;
        float cost = c == inLastChoice ? 0.0f : 3.0f;
        for (int k = 1; k <= kPriv_LookAhead; ++k) {
            v.x = Priv_Step(v.x, sx, delta, most);
            v.y = Priv_Step(v.y, sy, delta, most);
            p.x += v.x;
            p.y += v.y;
            const float weight = static_cast<float>(kPriv_LookAhead + 1 - k);
            for (const Priv_Thing& threat : inView.threats) {
                const U_Utils_Vector at = {threat.loc.x + threat.velocity.x * k, threat.loc.y + threat.velocity.y * k};
                const float gap = Priv_Distance(p, at) - me - threat.radius;
                if (gap < kPriv_Clearance)
                    cost += (kPriv_Clearance - gap) * (kPriv_Clearance - gap) * weight;
            }
        }
        // Edges: the craft is stopped there and cannot dodge.
        const float edge = 24.0f;
        cost += 40.0f * (std::max(0.0f, edge - p.x) + std::max(0.0f, p.x - (w - edge)) +
                         std::max(0.0f, p.y - (h - edge)));
        cost += Priv_Distance(p, inGoal) * 2.0f;
        // Keeping apart from the other craft.
        if (inPartner != nullptr)
            cost += 4.0f * std::max(0.0f, kPriv_Apart - Priv_Distance(p, *inPartner));
        if (c == 0 || cost < bestCost) {
            bestCost = cost;
            bestChoice = c;
        }
    }
    return bestChoice;
}

// Held frames that charge the weapon to its highest power level.
int Priv_FullChargeHold(const G_WepDef_Powerup& inPower)
{
    return inPower.TimeUntilActivation + inPower.MaxPowerLevel * (inPower.TimeBetweenPowerLevelChanges + 1) + 4;
}

void Priv_Fly(G_Game_PlayerNum inNumber, int inFrame, const Priv_View& inView, G_Input_PlayerInputs* outInputs)
{
    *outInputs = {};
    Priv_Pilot& pilot = sPriv_Pilots[inNumber];
    G_Player* player = G_Game_IsPlaying() ? G_Game_Player_GetPtr(inNumber) : nullptr;
    if (player == nullptr || !player->IsState(kG_Player_State_Active)) {
        pilot = Priv_Pilot{};
        return;
    }
    U_Utils_Vector me;
    player->GetLoc(&me);
    G_WeaponHandler& weapons = player->Weapons();
    const G_WepDef* airGun = weapons.GetCurrentPermWeaponRefPtr(kG_WepDef_Type_AirToAir);
    const G_WepDef* groundGun = weapons.GetCurrentPermWeaponRefPtr(kG_WepDef_Type_AirToGround);
    const U_Utils_Vector crosshair =
        groundGun != nullptr ? U_Utils_Vector{static_cast<float>(groundGun->crosshairXOffset),
                                              static_cast<float>(groundGun->crosshairYOffset + player->Test_GetCrosshairOffset())}
                             : U_Utils_Vector{0.0f, -150.0f};

    // The partner, when there is one in play.
    const float w = Priv_Perm(kPerm_Float_PlayAreaWidth);
    U_Utils_Vector partner;
    const G_Game_PlayerNum other = inNumber == 0 ? static_cast<G_Game_PlayerNum>(1) : static_cast<G_Game_PlayerNum>(0);
    G_Player* otherPlayer = G_Game_Player_GetPtr(other);
    const bool paired = otherPlayer != nullptr && otherPlayer->IsState(kG_Player_State_Active);
    if (paired)
        otherPlayer->GetLoc(&partner);
    Priv_Lane lane = {0.0f, w, 0};
    if (paired)
        lane = inNumber == 0 ? Priv_Lane{0.0f, w / 2.0f, -1} : Priv_Lane{w / 2.0f, w, 1};

    const U_Utils_Vector goal = Priv_ChooseGoal(inView, *player, me, crosshair, inFrame, lane);
    pilot.lastChoice = Priv_ChooseStick(inView, *player, me, goal, pilot.lastChoice, paired ? &partner : nullptr);
    const int sx = pilot.lastChoice % 3 - 1;
    const int sy = pilot.lastChoice / 3 - 1;
    outInputs->left = sx < 0;
    outInputs->right = sx > 0;
    outInputs->up = sy < 0;
    outInputs->down = sy > 0;

    // The air gun: held while something is in its line (tapped when it does not repeat by
    // itself), a charge now and then when the weapon has one.
    bool airInLine = false;
    for (const Priv_Thing& thing : inView.airTargets)
        airInLine = airInLine || (thing.loc.y < me.y && std::fabs(thing.loc.x - me.x) < 90.0f);
    const bool sweep = inFrame % 50 < 30;
    if (airGun != nullptr) {
        const G_WepDef_Powerup& power = airGun->powerup_Air;
        const bool chargeable = !airGun->autoRepeat && power.ActivationSpawn != kG_GameObject_ID_None;
        const auto& state = weapons.Test_GetPowerup(false);
        if (state.state == 2) {
            pilot.airChargeUntil = -1;  // overloaded: let go at once
        } else if (pilot.airChargeUntil < 0 && chargeable && !inView.airTargets.empty() &&
                   inFrame - pilot.lastAirCharge > kPriv_ChargeEvery) {
            int hold = Priv_FullChargeHold(power);
            if (power.OverloadTime > 0)
                hold = std::min(hold, power.TimeUntilActivation + power.OverloadTime - kPriv_OverloadMargin);
            pilot.airChargeUntil = hold;
            pilot.lastAirCharge = inFrame;
        }
        if (pilot.airChargeUntil >= 0) {
            outInputs->fireAir = pilot.airHeld < pilot.airChargeUntil;
            if (!outInputs->fireAir)
                pilot.airChargeUntil = -1;
        } else if (airInLine || sweep) {
            outInputs->fireAir = airGun->autoRepeat || !pilot.lastFireAir;
        }
    }

    // The ground gun: a new press whenever a ground target lies near the crosshair, a charge
    // now and then.
    const U_Utils_Vector aim = {me.x + crosshair.x, me.y + crosshair.y};
    bool groundInSight = false;
    for (const Priv_Thing& thing : inView.groundTargets)
        groundInSight = groundInSight || Priv_Distance(thing.loc, aim) < 40.0f + thing.radius;
    if (groundGun != nullptr) {
        const G_WepDef_Powerup& power = groundGun->powerup_Ground;
        const bool chargeable = power.ActivationSpawn != kG_GameObject_ID_None || power.ReleaseSpawn != kG_GameObject_ID_None;
        if (pilot.groundChargeUntil < 0 && chargeable && inView.groundTargets.size() >= 2 &&
            inFrame - pilot.lastGroundCharge > kPriv_ChargeEvery) {
            pilot.groundChargeUntil = Priv_FullChargeHold(power);
            pilot.lastGroundCharge = inFrame;
        }
        if (pilot.groundChargeUntil >= 0) {
            outInputs->fireGround = pilot.groundHeld < pilot.groundChargeUntil;
            if (!outInputs->fireGround)
                pilot.groundChargeUntil = -1;
        } else if (groundInSight) {
            outInputs->fireGround = !pilot.lastFireGround;
        }
    }

    pilot.airHeld = outInputs->fireAir ? pilot.airHeld + 1 : 0;
    pilot.groundHeld = outInputs->fireGround ? pilot.groundHeld + 1 : 0;
    pilot.lastFireAir = outInputs->fireAir;
    pilot.lastFireGround = outInputs->fireGround;
}

}  // namespace

void DF_Pilot_Reset()
{
    for (Priv_Pilot& pilot : sPriv_Pilots)
        pilot = Priv_Pilot{};
    sPriv_LastFrame = -1;
}

void DF_Pilot_Inputs(int inGameFrame, G_Input_PlayerInputs outInputs[kG_Game_NumPlayers])
{
    if (inGameFrame != sPriv_LastFrame) {
        sPriv_LastFrame = inGameFrame;
        // What is on screen, looked at once for both pilots.
        const Priv_View view = G_Game_IsPlaying() ? Priv_Look() : Priv_View{};
        for (int p = 0; p < kG_Game_NumPlayers; ++p)
            Priv_Fly(static_cast<G_Game_PlayerNum>(p), inGameFrame, view, &sPriv_LastInputs[p]);
    }
    for (int p = 0; p < kG_Game_NumPlayers; ++p)
        outInputs[p] = sPriv_LastInputs[p];
}
