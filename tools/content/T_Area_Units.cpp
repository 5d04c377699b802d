// Content area: the enemy units and their projectiles. Each family has its own shape language
// and behaviour: air craft with swept wings that dive, weave, hover and flee; boxy treaded
// ground vehicles that turn toward the player; hulls on the water that cruise and surface;
// round and hexagonal installations that guard, open up and call in waves; large layered
// guardians that hold the scroll, change attack, rage and die in a chain of blasts; and the
// bright shots they fire. One row a kind; the family's builder turns the row into a body, a
// sprite group and a unit.
#include "T_Areas.h"

#include "T_Arsenal.h"
#include "T_Shapes.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Enemy fire: hot, saturated colours with a white core, never used by the terrain.
const T_Color kPriv_Pink = T_RGB(255, 60, 170);
const T_Color kPriv_Acid = T_RGB(230, 255, 40);
const T_Color kPriv_Orange = T_RGB(255, 140, 30);

T_Color Priv_Dark(const T_Color& inColor) { return T_Color_Scale(inColor, 0.55f); }
T_Color Priv_Light(const T_Color& inColor) { return T_Color_Mix(inColor, T_RGB(255, 255, 255), 0.35f); }
// Enemy canopies and windows: smoked and amber-green, never the players' cyan glass.
const T_Color kPriv_Glass = T_RGB(70, 96, 60);
const T_Color kPriv_Metal = T_RGB(96, 100, 110);

// ---- Bodies -------------------------------------------------------------------------------

// An aircraft, nose up: fuselage, swept wings, tailplanes, engines and a canopy.
struct Priv_AirShape {
    float length, span, sweep, chord, tail;
    int engines;
    T_Color hull, trim;
    float disc = 0;  // a round armoured belly of this radius under it (0: none)
};

T_Body Priv_AirBody(const Priv_AirShape& s)
{
    const float h = s.length * 0.5f;
    const float w = s.span * 0.5f;
    const float root = -h * 0.3f;                 // leading edge at the root
    const float tip = root + s.sweep;             // leading edge at the tip
    T_Body body;
    if (s.disc > 0)
        body.push_back({T_Sdf_Circle(0, 0, s.disc), Priv_Dark(s.hull), 1.2f, 0.2f});
    // Swept wings with their trailing edge cut back toward the tail.
    body.push_back({T_Shapes_Mirror({0, root, w, tip, w, tip + s.chord * 0.45f, w * 0.3f, root + s.chord, 0, root + s.chord * 1.1f}),
                    s.hull, 1.3f, 0.25f});
    // Tailplanes.
    body.push_back({T_Shapes_Mirror({0, h * 0.5f, s.tail, h * 0.82f, s.tail, h * 0.98f, 0, h * 0.9f}), Priv_Dark(s.hull), 1.0f, 0});
    // Wingtip markings.
    body.push_back({T_Shapes_Mirror({w * 0.72f, tip - s.sweep * 0.28f + 0.5f, w, tip, w, tip + s.chord * 0.45f,
                                     w * 0.72f, tip - s.sweep * 0.28f + s.chord * 0.5f}),
                    s.trim, 0.8f, 0.2f});
    for (int e = 0; e < s.engines; ++e) {
        const float x = w * (0.3f + 0.25f * (e / 2)) * (e % 2 == 0 ? 1 : -1);
        const float y = root + s.sweep * (0.3f + 0.25f * (e / 2));
        body.push_back({T_Sdf_Capsule(x, y, x, y + s.chord * 0.7f, 2.3f), kPriv_Metal, 1.3f, 0.3f});
    }
    // Fuselage with a dark spine and the canopy.
    body.push_back({T_Shapes_Mirror({0, -h, std::max(2.5f, s.length * 0.08f), -h * 0.6f, std::max(3.0f, s.length * 0.1f), h * 0.2f,
                                     std::max(2.0f, s.length * 0.07f), h * 0.95f, 0, h}),
                    T_Color_Scale(s.hull, 0.8f), 1.5f, 0.35f});
    body.push_back({T_Sdf_Capsule(0, -h * 0.1f, 0, h * 0.7f, 1.0f), Priv_Dark(s.hull), 0.5f, 0});
    body.push_back({T_Shapes_Ellipse(0, -h * 0.5f, std::max(1.6f, s.length * 0.05f), s.length * 0.1f), kPriv_Glass, 0.8f, 0.9f});
    return body;
}

// A ground vehicle, front up: tracks, hull, turret and barrels.
struct Priv_GroundShape {
    float width, length, turret, barrel;
    int barrels;
    bool tracks;
    T_Color hull;
};

T_Body Priv_GroundBody(const Priv_GroundShape& s)
{
    const float w = s.width * 0.5f, h = s.length * 0.5f;
    T_Body body;
    if (s.tracks) {
        body.push_back({T_Sdf_RoundRect(-w, -h, -w + 5, h, 2), T_RGB(40, 40, 42), 1.0f, 0});
        body.push_back({T_Sdf_RoundRect(w - 5, -h, w, h, 2), T_RGB(40, 40, 42), 1.0f, 0});
    } else {
        for (float y : {-h * 0.6f, h * 0.6f})
            for (float x : {-w + 1.5f, w - 1.5f})
                body.push_back({T_Sdf_Circle(x, y, 3), T_RGB(30, 30, 32), 1.0f, 0});
    }
    body.push_back({T_Sdf_RoundRect(-w + 3, -h + 2, w - 3, h - 1, 3), s.hull, 1.2f, 0.15f});
    body.push_back({T_Sdf_RoundRect(-w + 6, h * 0.45f, w - 6, h - 3, 1.5f), Priv_Dark(s.hull), 0.8f, 0});
    const float spacing = 3.0f;
    for (int b = 0; b < s.barrels; ++b) {
        const float x = (b - (s.barrels - 1) * 0.5f) * spacing;
        body.push_back({T_Sdf_Capsule(x, 0, x, -s.barrel, 1.4f), kPriv_Metal, 1.2f, 0.4f});
    }
    if (s.turret > 0)
        body.push_back({T_Sdf_Circle(0, 1, s.turret), Priv_Light(s.hull), 1.6f, 0.35f});
    return body;
}

// A hull on the water, bow up: wake, hull, deck, bridge and guns.
struct Priv_HullShape {
    float beam, length;
    int guns;
    bool submarine;
    T_Color hull;
};

T_Body Priv_HullBody(const Priv_HullShape& s)
{
    const float w = s.beam * 0.5f, h = s.length * 0.5f;
    T_Body body;
    body.push_back({T_Shapes_Mirror({0, h * 0.7f, w * 1.4f, h + 4, w * 0.5f, h + 5, 0, h + 2}), T_RGB(210, 235, 250, 0.6f), 0.0f, 0});
    if (s.submarine) {
        body.push_back({T_Shapes_Ellipse(0, 0, w, h), s.hull, 1.3f, 0.3f});
        body.push_back({T_Sdf_RoundRect(-w * 0.45f, -h * 0.2f, w * 0.45f, h * 0.15f, 2), Priv_Light(s.hull), 1.2f, 0.2f});
        body.push_back({T_Shapes_Mirror({0, h * 0.75f, w * 1.1f, h * 0.95f, w * 1.1f, h, 0, h * 0.95f}), Priv_Dark(s.hull), 1, 0});
        return body;
    }
    body.push_back({T_Shapes_Mirror({0, -h, w * 0.7f, -h * 0.55f, w, -h * 0.1f, w, h * 0.8f, w * 0.7f, h}), s.hull, 1.2f, 0.2f});
    body.push_back({T_Shapes_Mirror({0, -h * 0.75f, w * 0.5f, -h * 0.4f, w * 0.7f, 0, w * 0.7f, h * 0.75f, 0, h * 0.8f}),
                    T_RGB(150, 140, 120), 0.7f, 0});
    body.push_back({T_Sdf_RoundRect(-w * 0.45f, -h * 0.05f, w * 0.45f, h * 0.35f, 2), Priv_Light(s.hull), 1.4f, 0.3f});
    body.push_back({T_Sdf_RoundRect(-w * 0.25f, h * 0.0f, w * 0.25f, h * 0.12f, 1), kPriv_Glass, 0.5f, 0.6f});
    for (int g = 0; g < s.guns; ++g) {
        const float y = g % 2 == 0 ? -h * 0.45f : h * 0.55f;
        body.push_back({T_Sdf_Capsule(0, y, 0, y - 6, 1.2f), kPriv_Metal, 1, 0.3f});
        body.push_back({T_Sdf_Circle(0, y, 3), Priv_Light(s.hull), 1.5f, 0.3f});
    }
    return body;
}

// An installation: a round or hexagonal plate with a dome and its guns.
struct Priv_PlateShape {
    float radius;
    int sides;   // 0 round
    float dome, barrel;
    int barrels;
    bool dish;
    T_Color plate;
};

T_Body Priv_PlateBody(const Priv_PlateShape& s)
{
    T_Body body;
    const T_Sdf plate = s.sides > 0 ? T_Shapes_Regular(0, 0, s.radius, s.sides, 30) : T_Sdf_Circle(0, 0, s.radius);
    body.push_back({plate, T_Color_Scale(s.plate, 0.8f), 1.0f, 0.1f});
    body.push_back({s.sides > 0 ? T_Shapes_Regular(0, 0, s.radius - 4, s.sides, 30) : T_Sdf_Circle(0, 0, s.radius - 4),
                    s.plate, 0.6f, 0});
    for (int b = 0; b < s.barrels; ++b) {
        const float x = (b - (s.barrels - 1) * 0.5f) * 4.0f;
        body.push_back({T_Sdf_Capsule(x, 0, x, -s.barrel, 1.6f), kPriv_Metal, 1.2f, 0.4f});
    }
    if (s.dish) {
        body.push_back({T_Shapes_Ellipse(0, -s.dome * 0.3f, s.dome * 1.4f, s.dome * 0.55f), T_RGB(220, 225, 230), 1.5f, 0.5f});
        body.push_back({T_Sdf_Capsule(0, -s.dome * 0.3f, 0, -s.dome * 1.2f, 1.0f), kPriv_Metal, 1, 0});
    } else if (s.dome > 0) {
        body.push_back({T_Sdf_Circle(0, 0, s.dome), Priv_Light(s.plate), 1.8f, 0.45f});
    }
    return body;
}

// A guardian: layered and symmetric, several times a fighter's size, with a glowing core. Six
// forms: a winged craft, a hexagonal fortress, a crescent flying wing, a twin-hulled ship, a
// ring station and a long armoured train of cars.
enum Priv_GuardianForm { kPriv_Winged, kPriv_Fortress, kPriv_Crescent, kPriv_TwinHull, kPriv_Ring, kPriv_Train };

struct Priv_GuardianShape {
    float size;
    int arms;        // gun pylons or turrets on each side
    Priv_GuardianForm form;
    T_Color hull, core;
};

// How a guardian looks in each of its phases: armoured with its core shut, its core opened
// (its parts gone, or raging), and breached while it dies.
enum Priv_GuardianPhase { kPriv_Shut, kPriv_Opened, kPriv_Breached };

// Where its parts are mounted, on screen about its centre, in its half-sizes: its own guns are
// not drawn there, only the sockets the parts sit in (and leave behind when shot off).
typedef std::vector<std::pair<float, float>> Priv_Mounts;

T_Body Priv_GuardianBody(const Priv_GuardianShape& s, const Priv_Mounts& inMounts)
{
    const float r = s.size * 0.5f;
    const T_Color light = Priv_Light(s.hull), dark = Priv_Dark(s.hull);
    T_Body body;
    const bool parts = !inMounts.empty();
    auto turret = [&](float x, float y, float size) {
        if (parts)
            return;
        body.push_back({T_Sdf_Capsule(x, y, x, y - size * 1.8f, size * 0.35f), kPriv_Metal, 1, 0.3f});
        body.push_back({T_Sdf_Circle(x, y, size), light, 1.6f, 0.4f});
    };
    switch (s.form) {
    case kPriv_Winged:
        // An armoured egg of a hull under the wings, round where the shots come from.
        body.push_back({T_Shapes_Ellipse(0, -r * 0.02f, r * 0.8f, r * 0.86f), dark, 1.2f, 0.15f});
        body.push_back({T_Shapes_Mirror({0, -r * 0.9f, r * 0.35f, -r * 0.5f, r * 0.95f, r * 0.1f, r * 0.9f, r * 0.35f,
                                         r * 0.4f, r * 0.3f, r * 0.3f, r * 0.85f, 0, r * 0.7f}),
                        s.hull, 1.2f, 0.2f});
        body.push_back({T_Shapes_Mirror({r * 0.5f, -r * 0.05f, r * 0.9f, r * 0.2f, r * 0.85f, r * 0.32f, r * 0.45f, r * 0.2f}),
                        dark, 0.8f, 0});
        break;
    case kPriv_Fortress:
        // Flat at top and bottom, so that its outline runs round its hit circle.
        body.push_back({T_Shapes_Regular(0, 0, r * 0.95f, 6, 30), dark, 1.0f, 0.1f});
        body.push_back({T_Shapes_Regular(0, 0, r * 0.78f, 6, 0), s.hull, 1.2f, 0.2f});
        for (int k = 0; k < 6; ++k)
            body.push_back({T_Shapes_Turned(T_Sdf_RoundRect(-r * 0.06f, -r * 0.93f, r * 0.06f, -r * 0.7f, 2), k * 60.0f + 30.0f),
                            light, 1.2f, 0.3f});
        break;
    case kPriv_Crescent:
        body.push_back({T_Shapes_Subtract(T_Shapes_Ellipse(0, 0, r * 0.98f, r * 0.6f), T_Shapes_Ellipse(0, r * 0.55f, r * 0.7f, r * 0.5f)),
                        s.hull, 1.3f, 0.25f});
        body.push_back({T_Shapes_Subtract(T_Shapes_Ellipse(0, -r * 0.05f, r * 0.8f, r * 0.4f), T_Shapes_Ellipse(0, r * 0.5f, r * 0.7f, r * 0.5f)),
                        dark, 0.6f, 0});
        break;
    case kPriv_TwinHull:
        // A deck the length of the hulls between them, the hulls on it, and the bridge.
        body.push_back({T_Sdf_RoundRect(-r * 0.6f, -r * 0.85f, r * 0.6f, r * 0.85f, r * 0.3f), dark, 1.0f, 0.1f});
        for (float x : {-r * 0.55f, r * 0.55f})
            body.push_back({T_Shapes_Ellipse(x, 0, r * 0.28f, r * 0.95f), s.hull, 1.3f, 0.25f});
        body.push_back({T_Sdf_RoundRect(-r * 0.6f, -r * 0.35f, r * 0.6f, r * 0.35f, 6), dark, 1.0f, 0.1f});
        break;
    case kPriv_Ring: {
        // A dark outer band under raised armour plates, seams between them with a bolt each
        // side, a lit inner lip, a gun on each diagonal plate, and spokes to a housing round
        // the core.
        const auto band = [](float outer, float inner) {
            return T_Shapes_Subtract(T_Sdf_Circle(0, 0, outer), T_Sdf_Circle(0, 0, inner));
        };
        body.push_back({band(r * 0.97f, r * 0.58f), dark, 1.0f, 0.1f});
        body.push_back({band(r * 0.88f, r * 0.64f), s.hull, 1.4f, 0.3f});
        body.push_back({band(r * 0.66f, r * 0.6f), light, 1.2f, 0.3f});
        for (int k = 0; k < 8; ++k) {
            const float a = k * 45.0f + 22.5f;
            body.push_back({T_Shapes_Turned(T_Sdf_RoundRect(-r * 0.04f, -r * 0.97f, r * 0.04f, -r * 0.6f, 1), a), dark, 0.8f, 0});
            for (float side : {-7.0f, 7.0f})
                body.push_back({T_Shapes_Turned(T_Sdf_Circle(0, -r * 0.76f, std::max(1.5f, r * 0.025f)), a + side), light, 1.2f, 0.4f});
        }
        for (int k = 0; k < 4; ++k)
            body.push_back({T_Shapes_Turned(T_Sdf_Capsule(0, -r * 0.62f, 0, -r * 0.25f, r * 0.07f), k * 90.0f), kPriv_Metal, 1, 0.3f});
        for (float x : {-r * 0.54f, r * 0.54f})
            for (float y : {-r * 0.54f, r * 0.54f})
                turret(x, y, r * 0.07f);
        body.push_back({T_Sdf_Circle(0, 0, r * 0.27f), kPriv_Metal, 1.4f, 0.35f});
        body.push_back({T_Sdf_Circle(0, 0, r * 0.22f), T_Color_Mix(dark, s.core, 0.35f), 0.0f, 0});
        break;
    }
    case kPriv_Train:
        for (int k = 0; k < 3; ++k) {
            const float y = -r * 0.65f + k * r * 0.65f;
            body.push_back({T_Sdf_RoundRect(-r * 0.32f, y - r * 0.3f, r * 0.32f, y + r * 0.28f, 5), k == 1 ? s.hull : dark, 1.3f, 0.2f});
        }
        body.push_back({T_Sdf_RoundRect(-r * 0.4f, -r * 0.98f, -r * 0.34f, r * 0.98f, 1), kPriv_Metal, 0.5f, 0});
        body.push_back({T_Sdf_RoundRect(r * 0.34f, -r * 0.98f, r * 0.4f, r * 0.98f, 1), kPriv_Metal, 0.5f, 0});
        break;
    }
    // Guns along the flanks, the spine and the core.
    for (int a = 0; a < s.arms; ++a) {
        const float y = -r * 0.35f + a * r * 0.32f;
        const float x = s.form == kPriv_Train ? r * 0.2f : r * (0.45f + 0.1f * a);
        turret(x, y, r * 0.07f);
        turret(-x, y, r * 0.07f);
    }
    if (s.form != kPriv_Ring && s.form != kPriv_Train)
        body.push_back({T_Shapes_Mirror({0, -r * 0.55f, r * 0.22f, -r * 0.2f, r * 0.2f, r * 0.45f, 0, r * 0.55f}), light, 1.5f, 0.35f});
    // The sockets of the parts (the body is drawn nose up and turned to face the players).
    for (const auto& [x, y] : inMounts) {
        const float socket = std::max(7.0f, r * 0.16f);
        body.push_back({T_Sdf_Circle(-x * r, -y * r, socket * 1.2f), kPriv_Metal, 1.2f, 0.3f});
        body.push_back({T_Sdf_Circle(-x * r, -y * r, socket * 0.85f), T_RGB(24, 22, 22), 0.6f, 0});
    }
    body.push_back({T_Sdf_Circle(0, 0, r * 0.17f), dark, 1, 0});
    body.push_back({T_Sdf_Circle(0, 0, r * 0.11f), s.core, 0.2f, 0.8f});
    return body;
}

// The guardian in a phase; inLit brightens the glowing parts, so that two frames pulse.
T_Body Priv_GuardianPhaseBody(const Priv_GuardianShape& inShape, const Priv_Mounts& inMounts, Priv_GuardianPhase inPhase,
                              bool inLit)
{
    Priv_GuardianShape s = inShape;
    const float r = s.size * 0.5f;
    const T_Color hot = T_Color_Mix(s.core, T_RGB(255, 255, 255), inLit ? 0.55f : 0.15f);
    T_Body body = Priv_GuardianBody(s, inMounts);
    switch (inPhase) {
    case kPriv_Shut:
        // An iris of four armour leaves over the core, a thin lit slit between them.
        body.push_back({T_Sdf_Circle(0, 0, r * 0.2f), kPriv_Metal, 1.4f, 0.4f});
        for (int k = 0; k < 4; ++k)
            body.push_back({T_Shapes_Turned(T_Sdf_RoundRect(-r * 0.012f, -r * 0.19f, r * 0.012f, r * 0.19f, 0.5f), k * 45.0f + 22.5f),
                            T_RGB(30, 30, 34), 0.5f, 0});
        body.push_back({T_Sdf_Circle(0, 0, r * 0.045f), hot, 0.0f, 0.6f});
        break;
    case kPriv_Opened:
        // The leaves drawn back into a ring, the core swollen and blazing, vents along the spine.
        body.push_back({T_Shapes_Subtract(T_Sdf_Circle(0, 0, r * 0.3f), T_Sdf_Circle(0, 0, r * 0.22f)), kPriv_Metal, 1.4f, 0.4f});
        for (int k = 0; k < 4; ++k)
            body.push_back({T_Shapes_Turned(T_Sdf_RoundRect(-r * 0.05f, -r * 0.34f, r * 0.05f, -r * 0.26f, 1), k * 90.0f + 45.0f),
                            Priv_Light(s.hull), 1.3f, 0.3f});
        body.push_back({T_Sdf_Circle(0, 0, r * 0.21f), s.core, 0.1f, 0.6f});
        body.push_back({T_Sdf_Circle(0, 0, r * 0.12f), hot, 0.0f, 0.9f});
        for (float y : {-r * 0.45f, r * 0.42f})
            body.push_back({T_Sdf_Capsule(-r * 0.08f, y, r * 0.08f, y, r * 0.03f), hot, 0.0f, 0.5f});
        break;
    case kPriv_Breached: {
        // The hull scorched dark, cracked through, burning in patches round a torn core.
        for (T_Part& part : body)
            part.color = T_Color_Mix(T_Color_Scale(part.color, 0.45f), T_RGB(60, 20, 10), 0.2f);
        const float cracks[5][4] = {{0, 0, 0.55f, -0.5f}, {0, 0, -0.6f, -0.3f}, {0, 0, 0.3f, 0.65f}, {0, 0, -0.35f, 0.55f}, {0.55f, -0.5f, 0.8f, -0.2f}};
        // The narrow cars of a train burn within their width.
        const float wide = s.form == kPriv_Train ? 0.4f : 1.0f;
        for (const auto& c : cracks)
            body.push_back({T_Sdf_Capsule(c[0] * r * wide, c[1] * r, c[2] * r * wide, c[3] * r, std::max(1.0f, r * 0.018f)),
                            T_RGB(12, 8, 6), 0.3f, 0});
        const float fires[5][3] = {{0.4f, -0.35f, 0.09f}, {-0.45f, -0.15f, 0.07f}, {0.2f, 0.5f, 0.08f}, {-0.25f, 0.4f, 0.06f}, {0, 0, 0.16f}};
        for (const auto& f : fires) {
            body.push_back({T_Sdf_Circle(f[0] * r * wide, f[1] * r, f[2] * r * (inLit ? 1.25f : 1.0f)), T_RGB(255, 110, 30), 0.0f, 0.3f});
            body.push_back({T_Sdf_Circle(f[0] * r * wide, f[1] * r, f[2] * r * 0.5f), T_RGB(255, 235, 160), 0.0f, 0.5f});
        }
        break;
    }
    }
    return body;
}

// ---- Sprites ------------------------------------------------------------------------------

// A shot of enemy fire: a disc of saturated hot colour round a small white-hot core, in a dark
// rim, so that it reads on pale ground as on dark.
T_Image Priv_Bullet(int inSize, const T_Color& inColor)
{
    const float c = inSize * 0.5f;
    T_Image image(inSize, inSize);
    image.Paint(T_Mask_FromSdf(inSize, inSize, T_Sdf_Circle(c, c, c)), T_Paint_Solid(T_RGB(40, 0, 20)), 0.9f);
    image.Paint(T_Mask_FromSdf(inSize, inSize, T_Sdf_Circle(c, c, c - 1.6f)), T_Paint_Solid(inColor));
    image.Paint(T_Mask_FromSdf(inSize, inSize, T_Sdf_Circle(c, c, c * 0.32f)), T_Paint_Solid(T_RGB(255, 255, 255)));
    return image;
}

T_Body Priv_MissileBody(const T_Color& inColor)
{
    return {{T_Shapes_Mirror({0, 5, 3.5f, 8, 3.5f, 9, 0, 8}), T_RGB(200, 200, 210), 1, 0},
            {T_Sdf_Capsule(0, -6, 0, 6, 1.8f), T_RGB(230, 230, 236), 1.4f, 0.4f},
            {T_Sdf_Circle(0, -6, 1.8f), inColor, 0.3f, 0.6f},
            {T_Sdf_Circle(0, 8.5f, 2.2f), kPriv_Orange, 0.0f, 0}};
}

// A beam segment: a tall column of light.
T_Image Priv_Beam()
{
    constexpr int kW = 22, kH = 240;
    T_Image image(kW, kH);
    image.Paint(T_Mask(kW, kH, 1.0f),
                T_Paint_Horizontal(0, kW, {{0.0f, T_RGB(255, 60, 170, 0.0f)}, {0.3f, T_RGB(255, 60, 170, 0.8f)},
                                           {0.5f, T_RGB(255, 250, 255)}, {0.7f, T_RGB(255, 60, 170, 0.8f)},
                                           {1.0f, T_RGB(255, 60, 170, 0.0f)}}));
    return image;
}

// ---- Units --------------------------------------------------------------------------------

// A shot of enemy fire, spawned aimed or with a set heading; it touches the players.
T_UnitDef Priv_Projectile(const std::string& inID, const std::string& inName, const std::string& inSprite, int inDirections,
                          double inSpeed, double inDamage, bool inAimed)
{
    T_UnitDef unit = T_Arsenal_Shot(inID, inName, kT_Arsenal_FamilyProjectiles, inSprite, inDirections, inSpeed,
                                    inDamage, 1, "aihi");
    unit.harmless = false;
    unit.huntsClosest = inAimed;
    unit.headingFromPlacement = !inAimed && inDirections > 1;
    unit.fleesSouth = true;
    unit.states[0].collidesWithPlayers = true;
    return unit;
}

T_UnitSpawnSet Priv_Fire(const std::string& inUnit, int inRateMin, int inRateMax, int inVolley = 1, int inY = 0,
                         int inHeading = -1)
{
    T_UnitSpawnSet set;
    set.name = "Fire";
    set.unit = inUnit;
    set.y = inY;
    set.rateMin = inRateMin;
    set.rateMax = inRateMax;
    set.volleyMin = set.volleyMax = inVolley;
    set.delayMin = set.delayMax = inVolley > 1 ? 6 : 0;
    set.repeat = true;
    set.notOffscreen = true;
    if (inHeading >= 0) {
        set.setHeading = true;
        set.heading = inHeading;
    }
    return set;
}

// A fan of shots with set headings, centred on straight down.
std::vector<T_UnitSpawnSet> Priv_Fan(const std::string& inUnit, int inCount, int inStep, int inRateMin, int inRateMax)
{
    std::vector<T_UnitSpawnSet> sets;
    for (int i = 0; i < inCount; ++i) {
        const int heading = (180 + (i - (inCount - 1) / 2) * inStep + 360) % 360;
        sets.push_back(Priv_Fire(inUnit, inRateMin, inRateMax, 1, 0, heading));
    }
    return sets;
}

// What every enemy shares: shields, score, coins, its blast and its hit sounds.
T_UnitDef Priv_Enemy(const std::string& inID, const std::string& inName, const char* inFamily, double inShields,
                     int inScore, int inCoins, const char* inBlast)
{
    T_UnitDef unit;
    unit.id = inID;
    unit.name = inName;
    unit.family = inFamily;
    unit.hittable = true;
    unit.shieldsBase = inShields;
    unit.shieldsIncrement = inShields * 0.08;
    unit.shieldsMax = inShields * 2;
    unit.score = inScore;
    unit.damage = 20;
    unit.coins = inCoins;
    unit.coin = inScore >= 1000 ? kT_Arsenal_Coin50 : inScore >= 200 ? kT_Arsenal_Coin10 : kT_Arsenal_Coin5;
    unit.destructSpawn = inBlast;
    unit.destructParticle = "med ";
    unit.destructParticleColor = "FFB040";
    unit.hitParticles = "tiny";
    unit.hitParticlesColor = "FFF0A0";
    unit.shieldSound = T_Arsenal_Sound("sfhm", 50, 20);
    unit.unshieldedSound = T_Arsenal_Sound("sfhs", 60, 25);
    return unit;
}

T_UnitState Priv_Active(const std::string& inName, const std::string& inSprite, int inDirections, bool inGround)
{
    T_UnitState s = T_Arsenal_State(inName, inSprite);
    s.directions = inDirections;
    s.collides = true;
    s.collidesWithPlayers = !inGround;
    s.targetable = inGround;
    return s;
}

void Priv_Air(T_UnitDef& ioUnit)
{
    ioUnit.shadows = true;
    ioUnit.airAccuracy = true;
    ioUnit.deathSpawnAnyMedia = true;
    ioUnit.fleesSouth = true;
    ioUnit.drawLayer = "ailo";
    ioUnit.heading = 180;
}

void Priv_Ground(T_UnitDef& ioUnit)
{
    ioUnit.ground = true;
    ioUnit.groundAccuracy = true;
    ioUnit.headingFromPlacement = true;
    ioUnit.stationaryOption = true;
    ioUnit.obstacles = true;
    ioUnit.drawLayer = "grou";
    ioUnit.mediaImpact = "med ";
}

// ---- Air family ---------------------------------------------------------------------------

enum Priv_AirPlan { kPriv_Dive, kPriv_Weave, kPriv_Pass, kPriv_Hover };

struct Priv_AirKind {
    const char* id;
    const char* sprite;
    const char* name;
    Priv_AirShape shape;
    int size;
    Priv_AirPlan plan;
    double shields;
    int score, coins;
    double speed;
    const char* shot;
    int rateMin, rateMax, volley;
    int group;
};

const Priv_AirKind kPriv_AirKinds[] = {
    {"adrt", "sadr", "Dart Fighter", {30, 30, 9, 10, 6, 0, T_RGB(104, 116, 66), T_RGB(190, 232, 46)}, 40, kPriv_Dive,
     3, 100, 1, 3.2, "eaim", 50, 70, 1, 3},
    {"aswp", "sasw", "Swallow Fighter", {28, 34, 12, 9, 5, 0, T_RGB(86, 96, 80), T_RGB(236, 110, 24)}, 40, kPriv_Weave,
     4, 120, 1, 2.2, "ebul", 45, 75, 1, 4},
    {"aint", "sain", "Lancer Interceptor", {38, 26, 14, 12, 7, 2, T_RGB(120, 124, 84), T_RGB(132, 64, 176)}, 44,
     kPriv_Pass, 5, 150, 1, 5.0, "endl", 30, 40, 2, 2},
    {"abmb", "sabm", "Hauler Bomber", {48, 70, 6, 18, 12, 4, T_RGB(92, 104, 66), T_RGB(170, 150, 100)}, 76, kPriv_Pass,
     16, 500, 4, 1.2, "eaim", 60, 90, 3, 1},
    {"agun", "sagn", "Warden Gunship", {46, 44, 4, 22, 14, 2, T_RGB(74, 76, 74), T_RGB(236, 110, 24), 19}, 60, kPriv_Hover,
     24, 800, 5, 2.0, "emsl", 100, 140, 1, 1},
    {"adrn", "sadn", "Mite Drone", {18, 20, 6, 7, 3, 0, T_RGB(112, 70, 140), T_RGB(190, 232, 46)}, 26, kPriv_Weave, 1, 50,
     0, 2.6, "ebul", 90, 140, 1, 5},
};

T_UnitDef Priv_AirUnit(const Priv_AirKind& k)
{
    T_UnitDef unit = Priv_Enemy(k.id, k.name, kT_Arsenal_FamilyAir, k.shields, k.score, k.coins,
                                k.size > 56 ? kT_Arsenal_BlastLarge : kT_Arsenal_BlastMedium);
    Priv_Air(unit);
    unit.groupMin = std::max(1, k.group - 1);
    unit.groupMax = k.group;
    unit.groupDelayMin = unit.groupDelayMax = 16;
    unit.xMin = -40;
    unit.xMax = 40;
    unit.speedMin = unit.speedMax = k.speed;
    unit.randomBonus = k.score >= 500;
    unit.groupKillCoin = k.group >= 3 ? "dr05" : kT_Defs_None;
    const int dirs = 16;
    T_UnitState main = Priv_Active("Attack", k.sprite, dirs, false);
    main.maxSpeed = k.speed;
    main.delta = 0.1;
    T_UnitSpawnSet fire = Priv_Fire(k.shot, k.rateMin, k.rateMax, k.volley, 0);
    T_UnitState leave = Priv_Active("Leave", k.sprite, dirs, false);
    leave.flee = "sora";
    leave.fleeSpeed = k.speed * 1.6;
    leave.fleeDelta = 0.15;
    switch (k.plan) {
    case kPriv_Dive:   // hunts the player, turning toward it, then breaks away
        main.hunts = true;
        main.rotateToTarget = true;
        main.frameDelay = 3;
        main.timerMin = 70;
        main.timerMax = 110;
        main.timerChangeTo = "Leave";
        leave.flee = "opho";
        break;
    case kPriv_Weave:  // weaves across the screen, firing straight down
        main.cyclic = true;
        fire.setHeading = true;
        fire.heading = 180;
        main.frameMin = main.frameMax = 8;
        main.timerMin = 200;
        main.timerMax = 280;
        main.timerChangeTo = "Leave";
        break;
    case kPriv_Pass:   // crosses the screen on its heading
        main.frameMin = main.frameMax = 8;
        break;
    case kPriv_Hover:  // comes in, holds its distance and fires, then leaves north
        main.holdPosition = true;
        main.holdMaxSpeed = 1.6;
        main.holdDelta = 0.05;
        main.rotateToTarget = true;
        main.frameDelay = 4;
        main.timerMin = 360;
        main.timerMax = 420;
        main.timerChangeTo = "Leave";
        leave.flee = "nora";
        break;
    }
    main.spawnSets.push_back(fire);
    unit.states.push_back(main);
    if (k.plan != kPriv_Pass)
        unit.states.push_back(leave);
    return unit;
}

// ---- Ground family ------------------------------------------------------------------------

struct Priv_GroundKind {
    const char* id;
    const char* sprite;
    const char* name;
    Priv_GroundShape shape;
    int size;
    bool turns;      // turns toward the player
    double speed;
    double shields;
    int score, coins;
    const char* shot;
    int rateMin, rateMax, volley;
    int range;       // engages within this range (0: always)
};

const Priv_GroundKind kPriv_GroundKinds[] = {
    {"gtnk", "sgtk", "Badger Tank", {22, 30, 7, 16, 1, true, T_RGB(110, 120, 80)}, 40, true, 0.5, 6, 200, 1, "eaim",
     80, 120, 1, 0},
    {"ghvy", "sghv", "Mammoth Tank", {30, 38, 10, 20, 2, true, T_RGB(130, 110, 80)}, 48, true, 0.35, 14, 450, 2,
     "eaim", 70, 100, 3, 0},
    {"gart", "sgar", "Longbow Artillery", {24, 30, 6, 18, 1, false, T_RGB(100, 110, 90)}, 56, true, 0, 8, 300, 2,
     "eshl", 120, 160, 1, 340},
    {"gaaa", "sgaa", "Hornet Flak Track", {24, 30, 6, 12, 2, true, T_RGB(120, 120, 110)}, 40, true, 0.4, 9, 300, 1,
     "eflk", 90, 120, 1, 300},
    {"gmsl", "sgms", "Viper Launcher", {20, 34, 0, 10, 2, false, T_RGB(90, 110, 100)}, 44, false, 0.6, 7, 350, 2,
     "ehom", 150, 200, 2, 320},
    {"gjep", "sgjp", "Scout Buggy", {16, 22, 0, 0, 0, false, T_RGB(160, 140, 90)}, 28, false, 1.4, 2, 80, 1, "ebul", 60,
     90, 1, 0},
};

T_UnitDef Priv_GroundUnit(const Priv_GroundKind& k)
{
    T_UnitDef unit = Priv_Enemy(k.id, k.name, kT_Arsenal_FamilyGround, k.shields, k.score, k.coins, kT_Arsenal_BlastGround);
    Priv_Ground(unit);
    // A vehicle parked, stopped or wrecked is an obstacle: the ones behind it stop short of it
    // instead of driving over it.
    unit.obstacle = true;
    unit.speedMin = unit.speedMax = k.speed;
    unit.randomBonus = k.score >= 300;
    T_UnitSpawnSet fire = Priv_Fire(k.shot, k.rateMin, k.rateMax, k.volley, -k.shape.barrel);
    fire.adjustForRotation = true;
    if (k.shot == std::string("ehom") || k.shot == std::string("eflk")) {
        fire.setHeading = true;
        fire.heading = 0;
    }
    T_UnitState engage = Priv_Active("Engage", k.sprite, 16, true);
    engage.maxSpeed = k.speed;
    engage.delta = 0.05;
    engage.rotateToTarget = k.turns;
    engage.frameDelay = 6;
    engage.spawnSets.push_back(fire);
    if (k.range > 0) {
        // Waits until the player comes within range, aims (half a second), then fires.
        T_UnitState wait = Priv_Active("Wait", k.sprite, 16, true);
        wait.maxSpeed = k.speed;
        wait.onRange = k.range;
        wait.onRangeChangeTo = "Aim";
        T_UnitState aim = Priv_Active("Aim", k.sprite, 16, true);
        aim.maxSpeed = k.speed;
        aim.rotateToTarget = k.turns;
        aim.frameDelay = 4;
        aim.tint = 35;
        aim.tintColor = "FFFFFF";
        aim.timerMin = aim.timerMax = 30;
        aim.timerChangeTo = "Engage";
        unit.states = {wait, aim, engage};
    } else {
        unit.states = {engage};
    }
    return unit;
}

// A vehicle a guardian calls in drives out from under it over whatever wrecks lie there, and
// leaves none in the way of the next: stopped where the one before fell, each would be called
// in on top of the last.
std::string Priv_EscortVehicleID(const std::string& inUnit) { return "v" + inUnit.substr(1); }

bool Priv_IsVehicle(const std::string& inUnit)
{
    return std::any_of(std::begin(kPriv_GroundKinds), std::end(kPriv_GroundKinds),
                       [&](const Priv_GroundKind& k) { return inUnit == k.id; });
}

T_UnitDef Priv_EscortVehicleUnit(const Priv_GroundKind& k)
{
    T_UnitDef unit = Priv_GroundUnit(k);
    unit.id = Priv_EscortVehicleID(k.id);
    const std::string name = k.name;
    unit.name = name.substr(0, name.find(' ')) + " Escort";
    unit.obstacles = false;
    unit.obstacle = false;
    return unit;
}

// ---- Water family -------------------------------------------------------------------------

struct Priv_WaterKind {
    const char* id;
    const char* sprite;
    const char* name;
    Priv_HullShape shape;
    int size;
    double speed, shields;
    int score, coins;
    const char* shot;
    int rateMin, rateMax, volley;
};

const Priv_WaterKind kPriv_WaterKinds[] = {
    {"wptb", "swpt", "Skiff Patrol Boat", {12, 30, 1, false, T_RGB(170, 175, 185)}, 40, 1.0, 4, 150, 1, "eaim", 70, 100, 1},
    {"wgbt", "swgb", "Corsair Gunboat", {18, 44, 2, false, T_RGB(130, 140, 150)}, 52, 0.6, 12, 400, 3, "eaim", 60, 90, 2},
    {"whov", "swhv", "Skimmer Hovercraft", {18, 24, 1, false, T_RGB(190, 160, 90)}, 34, 1.8, 4, 200, 1, "ebul", 50, 80, 1},
    {"wdes", "swds", "Bastion Destroyer", {24, 76, 2, false, T_RGB(110, 118, 128)}, 84, 0.4, 30, 1200, 6, "emsl", 80, 110, 2},
    {"wsub", "swsb", "Eel Submarine", {14, 46, 0, true, T_RGB(60, 70, 80)}, 52, 0.5, 10, 500, 3, "ehom", 40, 40, 2},
};

T_UnitDef Priv_WaterUnit(const Priv_WaterKind& k)
{
    T_UnitDef unit = Priv_Enemy(k.id, k.name, kT_Arsenal_FamilyWater, k.shields, k.score, k.coins,
                                k.size > 60 ? kT_Arsenal_BlastLarge : kT_Arsenal_BlastMedium);
    Priv_Ground(unit);
    unit.deathSpawnAnyMedia = true;
    unit.obstacles = false;
    unit.speedMin = unit.speedMax = k.speed;
    unit.randomBonus = k.score >= 400;
    T_UnitSpawnSet fire = Priv_Fire(k.shot, k.rateMin, k.rateMax, k.volley);
    T_UnitState cruise = Priv_Active("Cruise", k.sprite, 16, true);
    cruise.maxSpeed = k.speed;
    cruise.particles = "tiny";
    cruise.particlesColor = "E8F4FF";
    cruise.particlesRepeat = true;
    cruise.particlesDelay = 10;
    if (!k.shape.submarine) {
        cruise.spawnSets.push_back(fire);
        unit.states = {cruise};
        return unit;
    }
    // The submarine: runs unseen and unhittable, surfaces with a warning, fires, dives again.
    cruise.name = "Submerged";
    cruise.visibility = 25;
    cruise.visibilityDelta = 3;
    cruise.collides = false;
    cruise.targetable = false;
    cruise.timerMin = 90;
    cruise.timerMax = 150;
    cruise.timerChangeTo = "Surface";
    unit.initialVisibility = 25;
    T_UnitState surface = Priv_Active("Surface", k.sprite, 16, true);
    surface.maxSpeed = k.speed * 0.5;
    surface.visibilityDelta = 4;
    surface.sound = T_Arsenal_Sound("sfsu", 70, 40);
    surface.timerMin = surface.timerMax = 40;
    surface.timerChangeTo = "Fire";
    T_UnitState attack = Priv_Active("Fire", k.sprite, 16, true);
    attack.spawnSets.push_back(fire);
    attack.timerMin = attack.timerMax = 70;
    attack.timerChangeTo = "Dive";
    T_UnitState dive = cruise;
    dive.name = "Dive";
    dive.timerMin = dive.timerMax = 60;
    dive.timerChangeTo = "Submerged";
    unit.states = {cruise, surface, attack, dive};
    return unit;
}

// ---- Installations ------------------------------------------------------------------------

enum Priv_PlatePlan { kPriv_Turret, kPriv_Bunker, kPriv_Radar, kPriv_Silo, kPriv_Generator };

struct Priv_PlateKind {
    const char* id;
    const char* sprite;
    const char* name;
    Priv_PlateShape shape;
    int size;
    Priv_PlatePlan plan;
    double shields;
    int score, coins;
    const char* shot;
    int rateMin, rateMax, volley;
};

const Priv_PlateKind kPriv_PlateKinds[] = {
    {"itur", "sitr", "Sentinel Turret", {14, 0, 7, 16, 2, false, T_RGB(120, 124, 130)}, 36, kPriv_Turret, 8, 250, 1,
     "eaim", 60, 90, 2},
    {"ibnk", "sibk", "Pillbox Bunker", {17, 6, 9, 8, 3, false, T_RGB(140, 136, 118)}, 40, kPriv_Bunker, 12, 400, 2,
     "ebul", 80, 80, 1},
    {"irad", "sird", "Watchtower Radar", {15, 6, 9, 0, 0, true, T_RGB(110, 120, 110)}, 36, kPriv_Radar, 8, 600, 3,
     "adrn", 300, 360, 3},
    {"islo", "sisl", "Spire Missile Silo", {16, 8, 8, 0, 0, false, T_RGB(120, 110, 110)}, 38, kPriv_Silo, 12, 500, 2,
     "ehom", 160, 200, 1},
    {"igen", "sign", "Dynamo Generator", {20, 6, 12, 0, 0, false, T_RGB(96, 124, 104)}, 46, kPriv_Generator, 20, 1000,
     6, "ebul", 0, 0, 0},
};

// A hatch over four frames: the closed state waits (frame 0) until a player comes within
// range; the opening state it returns plays the frames once and moves on after inOpenTime.
T_UnitState Priv_Hatch(T_UnitState& ioClosed, double inRange, int inFrameDelay, int inOpenTime, const std::string& inNext)
{
    ioClosed.framesPerDirection = 4;
    T_UnitState open = ioClosed;
    ioClosed.onRange = inRange;
    ioClosed.onRangeChangeTo = "Open";
    open.name = "Open";
    open.frameDelay = inFrameDelay;
    open.frameDelta = 1;
    open.timerMin = open.timerMax = inOpenTime;
    open.timerChangeTo = inNext;
    return open;
}

T_UnitDef Priv_PlateUnit(const Priv_PlateKind& k)
{
    T_UnitDef unit = Priv_Enemy(k.id, k.name, kT_Arsenal_FamilyInstallations, k.shields, k.score, k.coins,
                                kT_Arsenal_BlastGround);
    Priv_Ground(unit);
    unit.obstacles = false;
    unit.obstacle = true;
    unit.randomBonus = true;
    T_UnitState guard = Priv_Active("Guard", k.sprite, k.plan == kPriv_Turret ? 16 : 1, true);
    switch (k.plan) {
    case kPriv_Turret: {   // turns to the player and fires aimed pairs
        guard.rotateToTarget = true;
        guard.frameDelay = 5;
        T_UnitSpawnSet fire = Priv_Fire(k.shot, k.rateMin, k.rateMax, k.volley, -k.shape.barrel);
        fire.adjustForRotation = true;
        guard.spawnSets.push_back(fire);
        unit.states = {guard};
        break;
    }
    case kPriv_Bunker: {   // closed and armoured until the player is near; opens, fires a fan, closes
        T_UnitState open = Priv_Hatch(guard, 260, 5, 24, "Fire");
        guard.invulnerable = true;
        T_UnitState fire = open;
        fire.name = "Fire";
        fire.frameMin = fire.frameMax = 3;
        fire.frameDelta = 0;
        fire.spawnSets = Priv_Fan(k.shot, 5, 20, k.rateMin, k.rateMax);
        fire.timerMin = fire.timerMax = 100;
        fire.timerChangeTo = "Close";
        T_UnitState close = open;
        close.name = "Close";
        close.frameMin = close.frameMax = 3;
        close.animateBackwards = true;
        close.timerChangeTo = "Guard";
        unit.states = {guard, open, fire, close};
        break;
    }
    case kPriv_Radar: {    // the dish turns; while a player is near it calls in waves of drones
        guard.framesPerDirection = 8;
        guard.frameMax = 7;
        guard.frameDelay = 4;
        guard.frameDelta = 1;
        guard.loop = true;
        guard.sound = T_Arsenal_Sound("sfrd", 50, 30);
        guard.soundLoop = true;
        guard.soundLoopDelay = 150;
        guard.soundMaxNum = 0;
        T_UnitSpawnSet call;
        call.name = "Call in drones";
        call.unit = k.shot;
        call.absolute = true;
        call.x = 208;
        call.y = -20;
        call.rateMin = k.rateMin;
        call.rateMax = k.rateMax;
        call.volleyMin = call.volleyMax = k.volley;
        call.delayMin = call.delayMax = 14;
        call.repeat = true;
        call.notOffscreen = true;
        guard.spawnSets.push_back(call);
        unit.states = {guard};
        break;
    }
    case kPriv_Silo: {     // the hatch opens (a visible tell) and a homing missile leaves
        T_UnitState open = Priv_Hatch(guard, 360, 8, 40, "Launch");
        T_UnitState launch = open;
        launch.name = "Launch";
        launch.frameMin = launch.frameMax = 3;
        launch.frameDelta = 0;
        T_UnitSpawnSet fire = Priv_Fire(k.shot, k.rateMin, k.rateMax, k.volley, 0, 0);
        launch.spawnSets.push_back(fire);
        launch.sound = T_Arsenal_Sound("sfem", 70, 40);
        launch.timerMin = launch.timerMax = 120;
        launch.timerChangeTo = "Open";
        unit.states = {guard, open, launch};
        break;
    }
    case kPriv_Generator:  // harmless but valuable: pulses, and drops a bonus
        guard.framesPerDirection = 4;
        guard.frameMax = 3;
        guard.frameDelay = 6;
        guard.frameDelta = 1;
        guard.loop = true;
        guard.animateBackwards = true;
        unit.states = {guard};
        break;
    }
    return unit;
}

// Frames of an installation: a turret turns through 16 directions; a bunker and a silo open
// their hatch over four frames; a radar's dish turns over eight; a generator pulses over four.
std::vector<T_Image> Priv_PlateFrames(const Priv_PlateKind& k)
{
    const T_Body body = Priv_PlateBody(k.shape);
    switch (k.plan) {
    case kPriv_Turret: return T_Shapes_Directions(body, k.size, 16);
    case kPriv_Radar: {
        std::vector<T_Image> frames;
        T_Body base(body.begin(), body.begin() + 2);
        const T_Body dish(body.begin() + 2, body.end());
        for (int f = 0; f < 8; ++f) {
            T_Image image = T_Shapes_Render(base, k.size, k.size, 0);
            image.Draw(T_Shapes_Render(dish, k.size, k.size, f * 45), 0, 0);
            frames.push_back(image);
        }
        return frames;
    }
    default: {
        std::vector<T_Image> frames;
        for (int f = 0; f < 4; ++f) {
            T_Body b = body;
            if (k.plan == kPriv_Generator) {
                const float glow = 0.5f + 0.5f * f / 3.0f;
                b.push_back({T_Sdf_Circle(0, 0, k.shape.dome * 0.6f), T_Color_Mix(T_RGB(60, 230, 140), T_RGB(210, 255, 220), glow), 0, 0.5f});
            } else {
                // The hatch slides open: a dark opening that widens, its doors drawn aside.
                const float open = f / 3.0f * k.shape.dome * 0.8f;
                b.push_back({T_Sdf_RoundRect(-open, -k.shape.dome * 0.7f, open, k.shape.dome * 0.7f, 1), T_RGB(20, 16, 14), 0, 0});
                if (k.plan == kPriv_Silo && f == 3)
                    b.push_back({T_Sdf_Circle(0, 0, 3), T_RGB(230, 230, 236), 1.2f, 0.5f});
            }
            frames.push_back(T_Shapes_Render(b, k.size, k.size, 0));
        }
        return frames;
    }
    }
}

// ---- Guardians ----------------------------------------------------------------------------

// A guardian comes down until its hull is this far below the top of the view.
constexpr int kPriv_GuardianMargin = 24;
// The turns of its first attack after which a guardian whose parts are still mounted rages
// (its core opens without them): about three quarters of a minute.
constexpr int kPriv_PartsTimeOut = 5;

struct Priv_GuardianKind {
    const char* id;
    const char* sprite;
    const char* name;
    Priv_GuardianShape shape;
    bool ground;
    double shields;
    int score;
    const char* shotA;     // the first attack: aimed volleys
    const char* shotB;     // the second attack: a fan or missiles
    const char* escort;    // units it calls in, or "none"
    bool beam;             // it charges and fires a beam in its rage
};

const Priv_GuardianKind kPriv_Guardians[] = {
    {"bgl1", "sbg1", "Reef Warden", {120, 1, kPriv_Winged, T_RGB(70, 112, 96), T_RGB(255, 120, 40)}, false, 185, 5000, "eaim", "ebul", "none", false},
    {"bgl2", "sbg2", "Dune Colossus", {140, 2, kPriv_Fortress, T_RGB(170, 140, 90), T_RGB(255, 200, 60)}, true, 578, 6000, "eshl", "ebul", "gjep", false},
    {"bgl3", "sbg3", "Canyon Roc", {140, 2, kPriv_Crescent, T_RGB(150, 90, 70), T_RGB(255, 120, 40)}, false, 166, 7000, "eaim", "emsl", "adrt", false},
    {"bgl4", "sbg4", "Delta Leviathan", {160, 2, kPriv_TwinHull, T_RGB(70, 100, 110), T_RGB(120, 255, 200)}, true, 571, 8000, "ehom", "ebul", "wptb", false},
    {"bgl5", "sbg5", "Highland Fortress", {150, 3, kPriv_Fortress, T_RGB(90, 110, 80), T_RGB(255, 160, 40)}, true, 560, 9000, "eaim", "eshl", "gtnk", false},
    {"bgl6", "sbg6", "Foundry Crucible", {150, 0, kPriv_Ring, T_RGB(120, 110, 110), T_RGB(255, 150, 30)}, true, 1019, 10000, "eflk", "ebul", "none", true},
    {"bgl7", "sbg7", "Rail Juggernaut", {180, 3, kPriv_Train, T_RGB(110, 100, 90), T_RGB(255, 220, 90)}, true, 1131, 11000, "eaim", "emsl", "gmsl", false},
    {"bgl8", "sbg8", "Glacier Harrier", {150, 2, kPriv_Crescent, T_RGB(176, 200, 188), T_RGB(200, 120, 255)}, false, 238, 12000, "endl", "ebul", "aswp", false},
    {"bgl9", "sbg9", "Ice Dreadnought", {180, 3, kPriv_TwinHull, T_RGB(112, 136, 124), T_RGB(170, 255, 120)}, true, 1354, 13000, "ehom", "eaim", "wgbt", true},
    {"bg10", "sb10", "Ash Behemoth", {170, 2, kPriv_Winged, T_RGB(80, 76, 76), T_RGB(255, 100, 40)}, true, 1290, 14000, "eshl", "eflk", "ghvy", false},
    {"bg11", "sb11", "Magma Seraph", {170, 3, kPriv_Winged, T_RGB(120, 50, 40), T_RGB(255, 220, 80)}, false, 320, 15000, "endl", "ehom", "agun", true},
    {"bg12", "sb12", "Citadel Overmind", {220, 0, kPriv_Ring, T_RGB(70, 70, 96), T_RGB(255, 60, 200)}, true, 2202, 25000, "eaim", "emsl", "adrn", true},
};

// ---- Guardian parts -----------------------------------------------------------------------

// Parts mounted on a guardian: each is its own unit, with its own shields, score and guns, held
// at its place on the hull, shot off on its own and taking no hits for the hull; when the hull
// dies they die with it. A guardian whose parts are all gone opens its core.
enum Priv_PartPlan { kPriv_PartGun, kPriv_PartLauncher };

struct Priv_PartKind {
    const char* guardian;   // the guardian it is mounted on
    const char* id;
    const char* sprite;
    const char* name;
    Priv_PartPlan plan;
    Priv_Mounts mounts;
    double shields;
    int score;
    const char* shot;
    int rateMin, rateMax, volley;
};

const Priv_PartKind kPriv_Parts[] = {
    {"bgl1", "bq01", "sq01", "Reef Warden Gun", kPriv_PartGun, {{-0.8f, -0.18f}, {0.8f, -0.18f}}, 24, 500, "ebul", 80, 110, 1},
    {"bgl2", "bq02", "sq02", "Colossus Launcher", kPriv_PartLauncher, {{-0.52f, 0.1f}, {0.52f, 0.1f}}, 36, 600, "emsl", 110, 140, 2},
    {"bgl4", "bq04", "sq04", "Leviathan Gun", kPriv_PartGun, {{-0.55f, -0.5f}, {0.55f, -0.5f}, {-0.55f, 0.5f}, {0.55f, 0.5f}}, 40, 700, "eaim", 90, 130, 1},
    {"bgl5", "bq05", "sq05", "Fortress Gun", kPriv_PartGun, {{-0.46f, -0.3f}, {0.46f, -0.3f}, {-0.46f, 0.3f}, {0.46f, 0.3f}}, 48, 800, "eaim", 80, 120, 2},
    {"bgl6", "bq06", "sq06", "Crucible Gun", kPriv_PartGun, {{-0.54f, -0.54f}, {0.54f, -0.54f}, {-0.54f, 0.54f}, {0.54f, 0.54f}}, 52, 800, "eaim", 80, 120, 2},
    {"bgl7", "bq07", "sq07", "Juggernaut Launcher", kPriv_PartLauncher, {{0, -0.65f}, {0, 0.65f}}, 60, 900, "emsl", 100, 130, 2},
    {"bgl9", "bq09", "sq09", "Dreadnought Gun", kPriv_PartGun, {{-0.55f, -0.5f}, {0.55f, -0.5f}, {-0.55f, 0.5f}, {0.55f, 0.5f}}, 64, 1000, "endl", 70, 100, 2},
    {"bg12", "bq12", "sq12", "Overmind Gun", kPriv_PartGun, {{-0.54f, -0.54f}, {0.54f, -0.54f}, {-0.54f, 0.54f}, {0.54f, 0.54f}}, 90, 1500, "endl", 60, 90, 3},
};

// The effect a dying guardian's core makes as it breaks open: parts still mounted see it and
// are blown off.
constexpr const char* kPriv_Breach = "xbrk";

const Priv_PartKind* Priv_PartsOf(const Priv_GuardianKind& k)
{
    for (const Priv_PartKind& part : kPriv_Parts)
        if (std::string(part.guardian) == k.id)
            return &part;
    return nullptr;
}

// The radius of a part's base on a guardian of the given size.
float Priv_PartBase(const Priv_GuardianShape& inShape) { return std::max(7.0f, inShape.size * 0.5f * 0.16f); }

Priv_Mounts Priv_MountsOf(const Priv_GuardianKind& k)
{
    const Priv_PartKind* part = Priv_PartsOf(k);
    return part != nullptr ? part->mounts : Priv_Mounts();
}

// A gun: an armoured turret with twin barrels round a glowing sight; a launcher: a squat box of
// four tubes with warning stripes. Both in the guardian's colours.
T_Body Priv_PartBody(const Priv_PartKind& inPart, const Priv_GuardianShape& inShape)
{
    const float base = Priv_PartBase(inShape);
    const T_Color light = Priv_Light(inShape.hull);
    T_Body body;
    if (inPart.plan == kPriv_PartGun) {
        body.push_back({T_Shapes_Regular(0, 0, base * 1.15f, 8, 22.5f), Priv_Dark(inShape.hull), 1.0f, 0.1f});
        for (float x : {-base * 0.38f, base * 0.38f})
            body.push_back({T_Sdf_Capsule(x, 0, x, -base * 1.35f, std::max(1.4f, base * 0.22f)), kPriv_Metal, 1.2f, 0.4f});
        body.push_back({T_Sdf_Circle(0, base * 0.1f, base * 0.9f), light, 1.6f, 0.45f});
        body.push_back({T_Sdf_Circle(0, base * 0.1f, base * 0.35f), inShape.core, 0.1f, 0.8f});
    } else {
        const float h = base * 1.1f;
        body.push_back({T_Sdf_RoundRect(-h, -h, h, h, 2), Priv_Dark(inShape.hull), 1.0f, 0.1f});
        body.push_back({T_Sdf_RoundRect(-h + 2, -h + 2, h - 2, h - 2, 1.5f), inShape.hull, 1.3f, 0.2f});
        for (float x : {-h * 0.45f, h * 0.45f})
            for (float y : {-h * 0.45f, h * 0.45f})
                body.push_back({T_Sdf_Circle(x, y, h * 0.28f), T_RGB(20, 18, 18), 0.5f, 0});
        for (float y : {-h + 1.0f, h - 1.0f})
            body.push_back({T_Sdf_RoundRect(-h * 0.8f, y - 1, h * 0.8f, y + 1, 0.5f), inShape.core, 0.2f, 0.4f});
    }
    return body;
}

std::vector<T_Image> Priv_PartFrames(const Priv_PartKind& inPart, const Priv_GuardianShape& inShape)
{
    const int size = static_cast<int>(Priv_PartBase(inShape) * 4.6f) + 8;
    const T_Body body = Priv_PartBody(inPart, inShape);
    if (inPart.plan == kPriv_PartGun)
        return T_Image_TrimmedAboutCentre(T_Shapes_Directions(body, size, 16));
    return {T_Shapes_Render(body, size, size, 180).TrimmedAboutCentre()};
}

T_UnitDef Priv_PartUnit(const Priv_PartKind& inPart, const Priv_GuardianShape& inShape, bool inGround)
{
    T_UnitDef unit = Priv_Enemy(inPart.id, inPart.name, kT_Arsenal_FamilyGuardians, inPart.shields, inPart.score, 3,
                                kT_Arsenal_BlastMedium);
    if (inGround) {
        Priv_Ground(unit);
        unit.obstacles = false;
        unit.headingFromPlacement = false;
        unit.stationaryOption = false;
        unit.groundAccuracy = false;
        unit.drawLayer = "grhi";
    } else {
        Priv_Air(unit);
        unit.airAccuracy = false;
        unit.fleesSouth = false;
        unit.shadows = false;
        unit.drawLayer = "aihi";
    }
    unit.shieldsIncrement = 0;
    unit.shieldsMax = inPart.shields;
    unit.heading = 180;
    unit.speedMin = unit.speedMax = 0;
    unit.initialVisibility = 0;
    const bool gun = inPart.plan == kPriv_PartGun;
    T_UnitState mount = Priv_Active("Mounted", inPart.sprite, gun ? 16 : 1, inGround);
    mount.collidesWithPlayers = true;
    mount.lockToOwner = true;
    mount.destroyedWithOwner = true;
    mount.deletedWithOwner = true;
    mount.visibilityDelta = 4;
    mount.rotateToTarget = gun;
    mount.frameDelay = 4;
    if (!gun)
        mount.frameMin = mount.frameMax = 0;
    // Shots leave a gun at the muzzles (the offset turns with it), a launcher below its tubes.
    const int muzzle = static_cast<int>(Priv_PartBase(inShape) * 2.0f);
    T_UnitSpawnSet fire = Priv_Fire(inPart.shot, inPart.rateMin, inPart.rateMax, inPart.volley, gun ? -muzzle : muzzle / 2);
    if (gun) {
        fire.adjustForRotation = true;
    } else {
        fire.setHeading = true;
        fire.heading = 180;
    }
    mount.spawnSets.push_back(fire);
    // Blown off when the core breaks open.
    T_UnitRule breach;
    breach.name = "Core breached";
    breach.unit = kPriv_Breach;
    breach.condition = "Is Active";
    breach.action = "Destroy";
    mount.rules.push_back(breach);
    unit.states = {mount};
    return unit;
}

// Frames between two escorts called in together: a vehicle or boat has driven clear of the
// spot where the next appears; aircraft follow one another closely.
int Priv_EscortSpacing(const std::string& inUnit)
{
    for (const Priv_GroundKind& g : kPriv_GroundKinds)
        if (inUnit == g.id && g.speed > 0)
            return std::max(20, static_cast<int>(std::ceil((g.size + 8) / g.speed)));
    for (const Priv_WaterKind& w : kPriv_WaterKinds)
        if (inUnit == w.id && w.speed > 0)
            return std::max(20, static_cast<int>(std::ceil((w.size + 8) / w.speed)));
    return 20;
}

T_UnitDef Priv_GuardianUnit(const Priv_GuardianKind& k)
{
    T_UnitDef unit = Priv_Enemy(k.id, k.name, kT_Arsenal_FamilyGuardians, k.shields, k.score, 30, kT_Arsenal_BlastGuardian);
    if (k.ground) {
        Priv_Ground(unit);
        unit.obstacles = false;
        unit.headingFromPlacement = false;
    } else {
        Priv_Air(unit);
        // Below its parts and the shots, above the other craft.
        unit.drawLayer = "ailo";
        unit.fleesSouth = false;
    }
    unit.coin = kT_Arsenal_Coin50;
    unit.shieldsIncrement = 0;
    unit.shieldsMax = k.shields;
    unit.damage = 40;
    unit.notIfExists = true;
    unit.destroyChildren = true;
    unit.deleteChildren = true;
    unit.heading = 180;
    unit.speedMin = unit.speedMax = 1.0;
    unit.entryNotice = "WARNING  -  " + std::string(k.name);
    unit.entryNoticeSound = T_Arsenal_Sound("sfbo", 100, 95);
    const float r = k.shape.size * 0.5f;
    const Priv_PartKind* parts = Priv_PartsOf(k);
    const std::string suffix = std::string(k.sprite).substr(2);
    const std::string shutSprite = k.sprite, openSprite = "so" + suffix, breachedSprite = "sd" + suffix;

    auto state = [&](const std::string& inName, const std::string& inSprite) {
        T_UnitState s = Priv_Active(inName, inSprite, 1, k.ground);
        s.framesPerDirection = 2;
        s.frameMax = 1;
        s.frameDelay = 12;
        s.frameDelta = 1;
        s.loop = true;
        s.collidesWithPlayers = true;
        s.pauseScrolling = true;
        s.deleteOnNoPlayers = false;
        // Under a steady stream of fire the white flash of each hit would start again as soon
        // as it faded and wash the whole hull out; the hits show as sparks instead.
        s.noGlow = true;
        return s;
    };
    auto flanks = [&](T_UnitState& ioState, int inRateMin, int inRateMax) {
        for (int side : {-1, 1}) {
            T_UnitSpawnSet fire = Priv_Fire(k.shotA, inRateMin, inRateMax, 3, static_cast<int>(r * 0.2f));
            fire.x = static_cast<int>(side * r * 0.5f);
            ioState.spawnSets.push_back(fire);
        }
    };
    auto sweepFire = [&](T_UnitState& ioState) {
        for (T_UnitSpawnSet& set : Priv_Fan(k.shotB, 5, 18, 60, 80))
            ioState.spawnSets.push_back(set);
        if (k.escort != std::string(kT_Defs_None)) {
            T_UnitSpawnSet escort;
            escort.name = "Escort";
            escort.unit = Priv_IsVehicle(k.escort) ? Priv_EscortVehicleID(k.escort) : k.escort;
            escort.y = static_cast<int>(r * 0.3f);
            escort.rateMin = 200;
            escort.rateMax = 260;
            escort.volleyMin = escort.volleyMax = 2;
            escort.delayMin = escort.delayMax = Priv_EscortSpacing(k.escort);
            escort.repeat = true;
            ioState.spawnSets.push_back(escort);
        }
    };
    // While its parts are mounted: once they are all shot off the core opens.
    auto whenPartsGone = [&](T_UnitState& ioState) {
        if (parts == nullptr)
            return;
        T_UnitRule rule;
        rule.name = "Parts gone";
        rule.unit = parts->id;
        rule.condition = "Is Not Active";
        rule.action = "Open";
        ioState.rules.push_back(rule);
    };

    // Arrive: comes down into view, armoured, holding the scroll. It appears (and holds the
    // scroll) with its centre kT_Arsenal_SpawnAhead rows above the view and comes down about a
    // row a frame: long enough that its whole hull is in view, a margin below the top.
    T_UnitState arrive = state("Arrive", shutSprite);
    arrive.maxSpeed = 1.0;
    arrive.invulnerable = true;
    arrive.timerMin = arrive.timerMax = std::max(150, kT_Arsenal_SpawnAhead + static_cast<int>(r) + kPriv_GuardianMargin);
    arrive.timerChangeTo = parts != nullptr ? "Deploy" : "Volley";
    // Deploy: the parts come up out of their sockets.
    T_UnitState deploy = state("Deploy", shutSprite);
    deploy.invulnerable = true;
    deploy.timerMin = deploy.timerMax = 40;
    deploy.timerChangeTo = "Volley";
    if (parts != nullptr)
        for (const auto& [x, y] : parts->mounts) {
            T_UnitSpawnSet mount;
            mount.name = "Mount part";
            mount.unit = parts->id;
            mount.x = static_cast<int>(x * r);
            mount.y = static_cast<int>(y * r);
            deploy.spawnSets.push_back(mount);
        }
    // Volley: aimed shots from both flanks (its guns do it when it has them); after its second
    // turn the guardian rages. One with parts rages only once a player has long left them on:
    // stripping them is what opens its core.
    T_UnitState volley = state("Volley", shutSprite);
    volley.delta = 0.05;
    if (parts == nullptr)
        flanks(volley, 50, 70);
    volley.timerMin = 240;
    volley.timerMax = 300;
    volley.timerChangeTo = "Sweep";
    volley.counter = parts != nullptr ? kPriv_PartsTimeOut : 2;
    volley.counterChangeTo = "Rage";
    whenPartsGone(volley);
    // Sweep: drifts side to side firing the second pattern and calling escorts.
    T_UnitState sweep = state("Sweep", shutSprite);
    sweep.cyclic = true;
    sweep.maxSpeed = 0.8;
    sweepFire(sweep);
    sweep.timerMin = 240;
    sweep.timerMax = 300;
    sweep.timerChangeTo = "Volley";
    whenPartsGone(sweep);
    // Open: the armour draws back from the core with a flash and a cry.
    T_UnitState open = state("Open", openSprite);
    open.tint = 50;
    open.tintDelta = 5;
    open.tintColor = "FFFFFF";
    open.sound = T_Arsenal_Sound("sfwn", 90, 80);
    open.timerMin = open.timerMax = 45;
    open.timerChangeTo = "Assault";
    // The second phase, core open: faster aimed volleys from the flanks and the sweep, and
    // after its third volley the rage again.
    T_UnitState assault = state("Assault", openSprite);
    assault.delta = 0.05;
    flanks(assault, 40, 55);
    assault.timerMin = 200;
    assault.timerMax = 260;
    assault.timerChangeTo = "Onslaught";
    assault.counter = 3;
    assault.counterChangeTo = "Rage";
    T_UnitState onslaught = state("Onslaught", openSprite);
    onslaught.cyclic = true;
    onslaught.maxSpeed = 1.0;
    sweepFire(onslaught);
    onslaught.timerMin = 200;
    onslaught.timerMax = 260;
    onslaught.timerChangeTo = "Assault";
    // Rage: the core open and glowing red; a half-second tell, then a beam or a dense fan.
    T_UnitState rage = state("Rage", openSprite);
    rage.tint = 45;
    rage.tintDelta = 3;
    rage.tintColor = "FF3020";
    rage.sound = T_Arsenal_Sound(k.beam ? "sfel" : "sfwn", 90, 80);
    rage.timerMin = rage.timerMax = 40;
    rage.timerChangeTo = "Fury";
    T_UnitState fury = state("Fury", openSprite);
    fury.tint = 45;
    fury.tintColor = "FF3020";
    if (k.beam) {
        T_UnitSpawnSet beam;
        beam.name = "Beam";
        beam.unit = "ebem";
        beam.y = static_cast<int>(r * 0.5f) + 120;
        beam.rateMin = beam.rateMax = 200;
        fury.spawnSets.push_back(beam);
    }
    for (T_UnitSpawnSet& set : Priv_Fan(k.shotB, 9, 14, 30, 40))
        fury.spawnSets.push_back(set);
    fury.timerMin = fury.timerMax = 200;
    fury.timerChangeTo = "Assault";
    // Dying: shields gone; the core breaks open, blowing off what parts are left, and a chain
    // of blasts runs across the burning hull, then the end.
    T_UnitState dying = state("Dying", breachedSprite);
    dying.invulnerable = true;
    dying.onShieldDepletion = true;
    dying.tint = 35;
    dying.tintDelta = 2;
    dying.tintColor = "FF6020";
    if (parts != nullptr) {
        T_UnitSpawnSet breach;
        breach.name = "Core breach";
        breach.unit = kPriv_Breach;
        dying.spawnSets.push_back(breach);
    }
    const int offsets[4][2] = {{-1, -1}, {1, 0}, {0, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i) {
        T_UnitSpawnSet blast;
        blast.name = "Chain blast";
        blast.unit = i % 2 == 0 ? kT_Arsenal_BlastMedium : kT_Arsenal_BlastLarge;
        blast.x = static_cast<int>(offsets[i][0] * r * 0.45f);
        blast.y = static_cast<int>(offsets[i][1] * r * 0.4f);
        blast.rateMin = 12 + i * 5;
        blast.rateMax = 20 + i * 5;
        blast.repeat = true;
        dying.spawnSets.push_back(blast);
    }
    T_UnitSpawnSet debris;
    debris.name = "Debris";
    debris.unit = kT_Arsenal_Debris;
    debris.rateMin = debris.rateMax = 30;
    debris.repeat = true;
    dying.spawnSets.push_back(debris);
    dying.timerMin = dying.timerMax = 150;
    dying.timerChangeTo = "Destroy";
    // While its parts are mounted the hull is shut armour that takes no hits at all (bolts fly
    // on over it, bombs burst on it for nothing), so that every shot aimed at a part reaches
    // the part whatever the hull's outline covers.
    if (parts != nullptr)
        for (T_UnitState* armoured : {&deploy, &volley, &sweep}) {
            armoured->collides = false;
            armoured->invulnerable = true;
        }
    unit.states = {arrive, volley, sweep, open, assault, onslaught, rage, fury, dying};
    if (parts != nullptr)
        unit.states.insert(unit.states.begin() + 1, deploy);
    return unit;
}

// Two frames a phase, the glowing parts dim and lit, so guardians pulse.
std::vector<T_Image> Priv_GuardianFrames(const Priv_GuardianKind& k, Priv_GuardianPhase inPhase)
{
    const int size = static_cast<int>(k.shape.size) + 8;
    std::vector<T_Image> frames;
    for (int f = 0; f < 2; ++f)
        frames.push_back(T_Shapes_Render(Priv_GuardianPhaseBody(k.shape, Priv_MountsOf(k), inPhase, f == 1), size, size, 180));
    return T_Image_TrimmedAboutCentre(frames);
}

} // namespace

void T_Area_Units(T_Packs& ioPacks, T_Catalogue& ioCatalogue)
{
    std::vector<T_UnitDef>& units = ioCatalogue.units;

    // Projectiles.
    T_Arsenal_AddSprite(ioPacks, "sebl", "Enemy Bullet", {Priv_Bullet(9, kPriv_Pink)});
    T_Arsenal_AddSprite(ioPacks, "seam", "Enemy Aimed Shot", {Priv_Bullet(11, kPriv_Acid)});
    T_Arsenal_AddSprite(ioPacks, "send", "Enemy Needle", {T_Shapes_Render({{T_Sdf_Capsule(0, -5, 0, 5, 2), kPriv_Acid, 0, 0.6f}}, 8, 16, 0)});
    T_Arsenal_AddSprite(ioPacks, "sesh", "Enemy Shell", {Priv_Bullet(15, kPriv_Orange)});
    T_Arsenal_AddSprite(ioPacks, "semi", "Enemy Missile", T_Image_TrimmedAboutCentre(T_Shapes_Directions(Priv_MissileBody(kPriv_Pink), 24, 16)));
    T_Arsenal_AddSprite(ioPacks, "sebe", "Enemy Beam", {Priv_Beam()});
    units.push_back(Priv_Projectile("ebul", "Bullet", "sebl", 1, 2.6, 8, false));
    units.push_back(Priv_Projectile("eaim", "Aimed Shot", "seam", 1, 3.2, 8, true));
    units.push_back(Priv_Projectile("endl", "Needle", "send", 1, 5.5, 6, true));
    units.back().states[0].sound = T_Arsenal_Sound("sfea", 45, 20);
    T_UnitDef shell = Priv_Projectile("eshl", "Mortar Shell", "sesh", 1, 1.8, 14, true);
    shell.initialScale = 60;
    shell.states[0].scaleDelta = 2;
    shell.states[0].sound = T_Arsenal_Sound("sfmo", 60, 30);
    units.push_back(shell);
    T_UnitDef missile = Priv_Projectile("emsl", "Missile", "semi", 16, 3.4, 12, false);
    missile.states[0].sound = T_Arsenal_Sound("sfem", 50, 30);
    units.push_back(missile);
    // The homing missile steers after the player for a while, then runs out of fuel and bursts.
    T_UnitDef homing = Priv_Projectile("ehom", "Homing Missile", "semi", 16, 1.5, 14, false);
    homing.hittable = true;
    homing.score = 50;
    homing.states[0].name = "Seek";
    homing.states[0].hunts = true;
    homing.states[0].rotateToTarget = true;
    homing.states[0].maxSpeed = 2.8;
    homing.states[0].delta = 0.08;
    homing.states[0].sound = T_Arsenal_Sound("sfem", 50, 30);
    homing.states[0].timerMin = homing.states[0].timerMax = 180;
    homing.states[0].timerChangeTo = "Destroy";
    homing.states[0].blur = true;
    homing.states[0].blurMin = 3;
    homing.states[0].blurMax = 4;
    homing.states[0].blurVisibility = 50;
    homing.states[0].blurDelta = 6;
    units.push_back(homing);
    // Flak: a shell that bursts into six fragments.
    T_UnitDef flak = Priv_Projectile("eflk", "Flak Shell", "sesh", 1, 2.4, 10, true);
    flak.states[0].timerMin = 40;
    flak.states[0].timerMax = 55;
    flak.states[0].timerChangeTo = "Burst";
    T_UnitState burst = flak.states[0];
    burst.name = "Burst";
    burst.timerMin = burst.timerMax = 2;
    burst.timerChangeTo = "Delete";
    for (int i = 0; i < 6; ++i) {
        T_UnitSpawnSet fragment = Priv_Fire("ebul", 0, 0, 1, 0, i * 60);
        fragment.repeat = false;
        fragment.notOffscreen = false;
        burst.spawnSets.push_back(fragment);
    }
    flak.states.push_back(burst);
    units.push_back(flak);
    // The beam: a column of light that hangs below its guardian for a second.
    T_UnitDef beam = Priv_Projectile("ebem", "Beam", "sebe", 1, 0, 3, false);
    beam.shieldsBase = beam.shieldsMax = 0;
    beam.drawLayer = "atmo";
    beam.states[0].lockToOwner = true;
    beam.states[0].sound = T_Arsenal_Sound("sfbz", 80, 70);
    beam.states[0].randomFrames = false;
    beam.states[0].tint = 30;
    beam.states[0].tintColor = "FFFFFF";
    beam.states[0].timerMin = beam.states[0].timerMax = 70;
    beam.states[0].timerChangeTo = "Delete";
    beam.states[0].deletedWithOwner = true;
    units.push_back(beam);

    for (const Priv_AirKind& k : kPriv_AirKinds) {
        T_Arsenal_AddSprite(ioPacks, k.sprite, k.name, T_Image_TrimmedAboutCentre(T_Shapes_Directions(Priv_AirBody(k.shape), k.size, 16)));
        units.push_back(Priv_AirUnit(k));
    }
    for (const Priv_GroundKind& k : kPriv_GroundKinds) {
        // A vehicle that turns toward the player is as tall in every direction as in its
        // tallest: stopped nose to tail against another, it turns without its drawing reaching
        // into the other's.
        const std::vector<T_Image> frames = T_Shapes_Directions(Priv_GroundBody(k.shape), k.size, 16);
        T_Arsenal_AddSprite(ioPacks, k.sprite, k.name,
                            k.turns ? T_Image_TrimmedToOneHeight(frames) : T_Image_TrimmedAboutCentre(frames));
        units.push_back(Priv_GroundUnit(k));
        if (std::any_of(std::begin(kPriv_Guardians), std::end(kPriv_Guardians),
                        [&](const Priv_GuardianKind& g) { return g.escort == std::string(k.id); }))
            units.push_back(Priv_EscortVehicleUnit(k));
    }
    for (const Priv_WaterKind& k : kPriv_WaterKinds) {
        T_Arsenal_AddSprite(ioPacks, k.sprite, k.name, T_Image_TrimmedAboutCentre(T_Shapes_Directions(Priv_HullBody(k.shape), k.size, 16)));
        units.push_back(Priv_WaterUnit(k));
    }
    for (const Priv_PlateKind& k : kPriv_PlateKinds) {
        T_Arsenal_AddSprite(ioPacks, k.sprite, k.name, Priv_PlateFrames(k));
        units.push_back(Priv_PlateUnit(k));
    }
    T_UnitDef breach = T_Arsenal_OneShot(kPriv_Breach, "Core Breach", "sxlg", 12, 2, "aihi", T_Arsenal_Sound("sfx3", 100, 90));
    breach.family = kT_Arsenal_FamilyGuardians;
    units.push_back(breach);
    for (const Priv_GuardianKind& k : kPriv_Guardians) {
        const std::string suffix = std::string(k.sprite).substr(2);
        T_Arsenal_AddSprite(ioPacks, k.sprite, k.name, Priv_GuardianFrames(k, kPriv_Shut));
        const std::string number = "Guardian " + std::to_string(&k - kPriv_Guardians + 1);
        T_Arsenal_AddSprite(ioPacks, "so" + suffix, number + " Open", Priv_GuardianFrames(k, kPriv_Opened));
        T_Arsenal_AddSprite(ioPacks, "sd" + suffix, number + " Breach", Priv_GuardianFrames(k, kPriv_Breached));
        units.push_back(Priv_GuardianUnit(k));
        if (const Priv_PartKind* part = Priv_PartsOf(k)) {
            T_Arsenal_AddSprite(ioPacks, part->sprite, number + " Part", Priv_PartFrames(*part, k.shape));
            units.push_back(Priv_PartUnit(*part, k.shape, k.ground));
        }
    }
}
