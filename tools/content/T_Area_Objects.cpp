// Content area: the objects of play that are no craft's and no enemy's: explosions and debris,
// the coins of 50, 10, 5 and 1, four water splashes, the level-start, level-end, all-clear and
// game-over notices, the ten bonus drops and the multiplier displays. Pick-ups are bright
// capsules that drift with the ground; explosions are drawn in three sizes and a guardian's.
#include "T_Areas.h"

#include "T_Arsenal.h"
#include "T_Glyphs.h"
#include "T_Look.h"
#include "T_Objects.h"
#include "T_Shapes.h"

#include <cctype>
#include <cmath>

namespace {

// The bold face that all lettering in this area is drawn in: coin values, capsule emblems and
// multiplier labels.
const std::string kPriv_Bold = "DejaVuSans-Bold.ttf";

// Explosions: unit, sprite, name, size, frames, frame delay, layer, sound, colour, seed.
struct Priv_Blast {
    const char* id;
    const char* sprite;
    const char* name;
    int size, frames, delay;
    const char* layer;
    const char* sound;
    // The colour and seed handed to T_Shapes_Explosion; each row of the table has its own seed, 1
    // to 5.
    T_Color hot;
    uint32_t seed;
    // How ragged its edge and how much smoke is left at its end: the ground blast, which hits
    // what it covers for as long as it lasts, is round and never fades from sight.
    float ragged, lastOpacity;
};

// Size is the drawn square before trimming. Frames and delay also go to the one-shot unit, so the
// animation length matches the drawing. The guardian's blast alone uses layer "atmo" and delay 3.
// The ground blast alone uses "grhi", a ragged value of 0.15 rather than 0.5, and a last opacity
// of 0.45 rather than 0.
const Priv_Blast kPriv_Blasts[] = {
    {kT_Arsenal_BlastSmall, "sxsm", "Blast Small", 40, 8, 2, "aihi", "sfx1", T_RGB(255, 200, 80), 1, 0.5f, 0.0f},
    {kT_Arsenal_BlastMedium, "sxmd", "Blast Medium", 72, 10, 2, "aihi", "sfx2", T_RGB(255, 180, 60), 2, 0.5f, 0.0f},
    {kT_Arsenal_BlastLarge, "sxlg", "Blast Large", 120, 12, 2, "aihi", "sfx3", T_RGB(255, 170, 50), 3, 0.5f, 0.0f},
    {kT_Arsenal_BlastGuardian, "sxgd", "Blast Guardian", 200, 14, 3, "atmo", "sfx4", T_RGB(255, 230, 120), 4, 0.5f, 0.0f},
    {kT_Arsenal_BlastGround, "sxgr", "Blast Ground", 88, 10, 2, "grhi", "sfgx", T_RGB(255, 150, 40), 5, 0.15f, 0.45f},
};

// A coin seen turning: an ellipse narrowing and widening over the frames.
std::vector<T_Image> Priv_CoinFrames(int inSize, const T_Color& inMetal, const std::string& inMark)
{
    // Glyphs are 60% of the coin size in integer pixels; a 22-pixel coin gets 22*6/10 = 13.
    const T_Glyphs glyphs(T_Glyphs_FontPath(kPriv_Bold), inSize * 6 / 10);
    std::vector<T_Image> frames;
    for (int f = 0; f < 8; ++f) {
        // turn is |cos(f·π/8)|: 1 at f=0 (face-on), 0 at f=4 (edge-on), and 0.92 at f=7, which
        // leads back to frame 0. Eight frames therefore cover half a turn, and the loop closes
        // because both faces are drawn alike.
        const float turn = std::fabs(std::cos(f * 3.14159265f / 8.0f));
        const float r = inSize * 0.42f;
        // The 1.5 floor keeps the edge-on frame visible. At f=4, r*turn is 0, so rx is 1.5.
        const float rx = std::max(1.5f, r * turn);
        T_Image face(inSize, inSize);
        const float c = inSize * 0.5f;
        // A dark rim one pixel larger on both radii is painted first. The face then covers it, so
        // the rim shows only at the edge.
        face.Paint(T_Mask_FromSdf(inSize, inSize, T_Shapes_Ellipse(c, c, rx + 1, r + 1)), T_Paint_Solid(T_RGB(40, 26, 6)));
        // The highlight centre sits up and left by 40% of each radius. The colour runs pale at the
        // centre, the metal at 35%, and metal darkened to 45% at the rim.
        face.Paint(T_Mask_FromSdf(inSize, inSize, T_Shapes_Ellipse(c, c, rx, r)),
                   T_Paint_Radial(c - rx * 0.4f, c - r * 0.4f, r * 1.6f,
                                  {{0.0f, T_RGB(255, 255, 230)}, {0.35f, inMetal}, {1.0f, T_Color_Scale(inMetal, 0.45f)}}));
        // The value is marked only when the face is turned enough to read: turn exceeds 0.6 for
        // f=0,1,2,6,7 (1, 0.92, 0.71, 0.71, 0.92). It is left off for f=3,4,5 (0.38, 0, 0.38).
        if (turn > 0.6f) {
            T_Mask mark(inSize, inSize);
            // The mark is centred horizontally by its measured width. Its baseline is 0.4 of an
            // ascender below the middle, so the figures sit about mid-coin.
            glyphs.Draw(mark, inMark, c - glyphs.Measure(inMark) * 0.5f, c + glyphs.Ascender() * 0.4f);
            face.Paint(mark, T_Paint_Solid(T_Color_Scale(inMetal, 0.4f)), 0.9f);
        }
        frames.push_back(face);
    }
    return frames;
}

// A pick-up capsule: a glowing rounded plate with its emblem.
T_Image Priv_Capsule(const T_Color& inColor, const std::string& inLabel)
{
    constexpr int kSize = 30;
    // The glow is centred on the 30-pixel square with radius 15. Its inner colour is the capsule
    // colour mixed halfway to white.
    T_Image image = T_Shapes_Glow(kSize, T_Color_Mix(inColor, T_RGB(255, 255, 255), 0.5f), inColor, 15, 0.2f);
    // The outer plate spans -10 to 10 in the capsule colour darkened to 80%. A dark inner panel
    // spans -7 to 7 and takes the emblem.
    const T_Body body{{T_Sdf_RoundRect(-10, -10, 10, 10, 4), T_Color_Scale(inColor, 0.8f), 1.2f, 0.4f},
                      {T_Sdf_RoundRect(-7, -7, 7, 7, 3), T_RGB(16, 20, 36), 0.3f, 0.0f}};
    image.Draw(T_Shapes_Render(body, kSize, kSize, 0), 0, 0);
    // Labels longer than one character, such as "1UP", get 8-pixel glyphs so they fit the panel;
    // single characters such as "A" or "$" get 12.
    const T_Glyphs glyphs(T_Glyphs_FontPath(kPriv_Bold), inLabel.size() > 1 ? 8 : 12);
    T_Mask mark(kSize, kSize);
    glyphs.Draw(mark, inLabel, kSize * 0.5f - glyphs.Measure(inLabel) * 0.5f, kSize * 0.5f + glyphs.Ascender() * 0.42f);
    image.Paint(mark, T_Paint_Solid(T_Color_Mix(inColor, T_RGB(255, 255, 255), 0.6f)));
    return image;
}

// Lettering that stands on the playfield: bright, outlined, with a glow.
T_Image Priv_Label(const std::string& inText, int inPixelSize, const T_Color& inColor)
{
    const T_Glyphs glyphs(T_Glyphs_FontPath(kPriv_Bold), inPixelSize);
    // The width is the text measured at tracking 1.0 plus a 12-pixel margin. The tracking must
    // match style.tracking below, or the centred text would not fit.
    const int width = static_cast<int>(glyphs.Measure(inText, 1.0f)) + 12;
    const int height = glyphs.Ascender() + glyphs.Descender() + 10;
    T_Image image(width, height);
    T_Look_Lettering style;
    style.tracking = 1.0f;
    // A vertical gradient runs from y=4 to height-4, pale at the top (60% toward white) and full
    // colour at the bottom.
    style.fill = T_Paint_Vertical(4, static_cast<float>(height - 4),
                                  {{0.0f, T_Color_Mix(inColor, T_RGB(255, 255, 255), 0.6f)}, {1.0f, inColor}});
    style.outline = 1.5f;
    style.glowRadius = 3;
    style.glowColor = inColor;
    style.glowOpacity = 0.7f;
    T_Look_TextCentred(image, glyphs, inText, width * 0.5f, 5.0f + glyphs.Ascender(), style);
    return image;
}

// A pick-up that drifts down with the ground, turning, and is collected on touch.
T_UnitDef Priv_Pickup(const std::string& inID, const std::string& inName, const std::string& inSprite, int inFrames,
                      const std::string& inType, int inValue, const T_Sound& inSound)
{
    // Every drop and coin built here is in the pickups family on layer "ailo".
    T_UnitDef unit = T_Arsenal_Unit(inID, inName, kT_Arsenal_FamilyPickups, "ailo");
    unit.harmless = false;   // a pick-up touches the players
    unit.pickupType = inType;
    unit.pickupValue = inValue;
    unit.destructSound = inSound;
    T_Arsenal_Burst(unit, 10, 6, 1.0, 2.0);
    T_UnitState drift = T_Arsenal_State("Drift", inSprite, inFrames);
    // Frames run 0 to inFrames-1. With one frame, frameDelta is 0, so capsules hold still. The
    // eight-frame coins step one frame every 4.
    drift.frameMax = inFrames - 1;
    drift.frameDelay = 4;
    drift.frameDelta = inFrames > 1 ? 1 : 0;
    drift.loop = true;
    drift.maxSpeed = 0.6;
    drift.delta = 0.05;
    // Both collision flags are set, together with harmless=false, so players can touch and collect
    // the drop.
    drift.collides = true;
    drift.collidesWithPlayers = true;
    drift.noGlow = true;
    unit.states.push_back(drift);
    return unit;
}

// A weapon pick-up offers the next weapon of its type every few seconds.
T_UnitDef Priv_WeaponPickup(const std::string& inID, const std::string& inName, const std::string& inSprite,
                            const std::string& inType)
{
    // Every weapon drop has a single frame, a value of 0 and the same sound.
    T_UnitDef unit = Priv_Pickup(inID, inName, inSprite, 1, inType, 0, T_Arsenal_Sound("sfwp", 90, 80));
    // The drift state is copied twice, keeping its motion and collision settings. The two copies
    // differ only in name and target, so every 150 the state flips between Offer and Offer Next.
    // Replacing unit.states drops the original "Drift".
    T_UnitState first = unit.states[0];
    first.name = "Offer";
    first.timerMin = first.timerMax = 150;
    first.timerChangeTo = "Offer Next";
    T_UnitState second = first;
    second.name = "Offer Next";
    second.timerChangeTo = "Offer";
    unit.states = {first, second};
    return unit;
}

// The multiplier shown over the craft: it pops up, holds, and fades.
T_UnitDef Priv_Multiplier(const std::string& inID, const std::string& inSprite, int inFactor)
{
    // The name carries the factor; 5 gives "Multiplier x5". The layer is "plui".
    T_UnitDef unit = T_Arsenal_Unit(inID, "Multiplier x" + std::to_string(inFactor), kT_Arsenal_FamilyPickups, "plui");
    // yMin equals yMax, so the display always sits at -34. lockToOwner in both states keeps it
    // attached to its owner.
    unit.yMin = unit.yMax = -34;
    // The display starts at scale 40. Show adds scaleDelta 6 for the pop, and Fade sets no
    // scaleDelta here.
    unit.initialScale = 40;
    T_UnitState show = T_Arsenal_State("Show", inSprite);
    show.scaleDelta = 6;
    show.lockToOwner = true;
    show.sound = T_Arsenal_Sound("sfmx", 80, 60);
    show.timerMin = show.timerMax = 100;
    show.timerChangeTo = "Fade";
    T_UnitState fade = T_Arsenal_State("Fade", inSprite);
    fade.lockToOwner = true;
    T_Arsenal_FadeOut(fade, 4, 30);
    unit.states = {show, fade};
    return unit;
}

// A splash on water: a ring of spray that widens and falls back.
std::vector<T_Image> Priv_SplashFrames()
{
    constexpr int kSize = 48;
    std::vector<T_Image> frames;
    for (int f = 0; f < 8; ++f) {
        // t runs 1/8 to 1 and is never 0, so the first frame already has a ring. r goes from 8 at
        // f=0 to 22 at f=7, inside the 24-pixel half-width.
        const float t = (f + 1) / 8.0f;
        T_Image image(kSize, kSize);
        const float c = kSize * 0.5f, r = 6 + 16 * t;
        // The ring is a circle minus an inner circle. Its thickness 3+4t grows from 3.5 to 7,
        // while its opacity 1-0.8t falls from 0.9 to 0.2.
        const T_Sdf ring = T_Shapes_Subtract(T_Sdf_Circle(c, c, r), T_Sdf_Circle(c, c, r - 3 - 4 * t));
        image.Paint(T_Mask_FromSdf(kSize, kSize, ring).Blur(1), T_Paint_Solid(T_RGB(220, 240, 255)), 1.0f - t * 0.8f);
        for (int k = 0; k < 10; ++k) {
            // Ten droplets sit 36° apart, each angle offset by T_Hash01 of its index alone. Since
            // the offset does not depend on f, each droplet keeps its direction across frames and
            // moves straight out.
            const float a = k * 36.0f * 3.14159265f / 180.0f + T_Hash01(static_cast<uint32_t>(k), 7, 9);
            // The distance is a fixed fraction of r per droplet, scaled by 0.6+t, so droplets
            // outrun the ring. Their radius 2.2-t shrinks to 1.2, and their opacity reaches 0 at
            // t=1.
            const float d = r * (0.4f + 0.5f * T_Hash01(static_cast<uint32_t>(k), 8, 9)) * (0.6f + t);
            image.Paint(T_Mask_FromSdf(kSize, kSize, T_Sdf_Circle(c + d * std::sin(a), c - d * std::cos(a), 2.2f - t)),
                        T_Paint_Solid(T_RGB(255, 255, 255)), 1.0f - t);
        }
        // A central spout shrinks from radius 5.375 to 1 and fades fully by the last frame.
        image.Paint(T_Mask_FromSdf(kSize, kSize, T_Sdf_Circle(c, c, 5 * (1 - t) + 1)), T_Paint_Solid(T_RGB(250, 252, 255)),
                    1.0f - t);
        frames.push_back(image);
    }
    return frames;
}

} // namespace

void T_Area_Objects(T_Packs& ioPacks, T_Catalogue& ioCatalogue)
{
    // Units are appended to the catalogue. Each unit's sprite is added to ioPacks under its
    // four-letter key before the unit names it.
    std::vector<T_UnitDef>& units = ioCatalogue.units;

    for (const Priv_Blast& b : kPriv_Blasts) {
        // Each frame sized to its fire, so that the ground blast hits only what it is seen to cover.
        const std::vector<T_Image> frames = T_Shapes_Explosion(b.size, b.frames, b.seed, b.hot, b.ragged, b.lastOpacity);
        T_Arsenal_AddSprite(ioPacks, b.sprite, b.name, T_Image_TrimmedAboutCentre(frames, 0.25f));
        // The one-shot takes its frame count, delay and layer from the table row. All blasts share
        // volume 100 with 60.
        units.push_back(T_Arsenal_OneShot(b.id, b.name, b.sprite, b.frames, b.delay, b.layer,
                                          T_Arsenal_Sound(b.sound, 100, 60)));
    }
    // Debris: shards thrown clear of a wreck, tumbling and fading.
    T_Arsenal_AddSprite(ioPacks, "sdeb", "Debris", T_Shapes_Debris(14, 8, 11, T_RGB(120, 110, 100)));
    {
        // Debris has 8 frames at delay 3 on layer "ailo" and is silent.
        T_UnitDef debris = T_Arsenal_OneShot(kT_Arsenal_Debris, "Debris", "sdeb", 8, 3, "ailo", T_Sound());
        // Each spawn throws a group of 3 to 5 shards.
        debris.groupMin = 3;
        debris.groupMax = 5;
        T_Arsenal_Burst(debris, 8, 8, 1.5, 3.5);
        // Looping keeps the shards tumbling through their 8 frames. Visibility starts at 0 and
        // changes by 3.
        debris.states[0].loop = true;
        debris.states[0].visibility = 0;
        debris.states[0].visibilityDelta = 3;
        debris.states[0].timerMin = debris.states[0].timerMax = 34;
        units.push_back(debris);
    }

    // Coins: 50 gold, 10 silver, 5 bronze, 1 copper.
    const struct {
        const char* id;
        const char* sprite;
        int value, size;
        T_Color metal;
    } coins[] = {{kT_Arsenal_Coin50, "sc50", 50, 22, T_RGB(255, 204, 60)},
                 {kT_Arsenal_Coin10, "sc10", 10, 18, T_RGB(214, 222, 236)},
                 {kT_Arsenal_Coin5, "sc05", 5, 16, T_RGB(222, 140, 70)},
                 {"cn01", "sc01", 1, 13, T_RGB(190, 110, 80)}};
    for (const auto& c : coins) {
        const std::string name = "Coin " + std::to_string(c.value);
        // The mark drawn on the coin is its value, e.g. "50"; sizes run from 22 pixels for 50 down
        // to 13 for 1.
        T_Arsenal_AddSprite(ioPacks, c.sprite, name, Priv_CoinFrames(c.size, c.metal, std::to_string(c.value)));
        T_UnitDef coin = Priv_Pickup(c.id, name, c.sprite, 8, "coin", c.value, T_Arsenal_Sound("sfco", 70, 40));
        // After 480 the coin switches to Fade. Fade is copied from the drift state after the timer
        // is set, so a fading coin still drifts and can still be collected.
        coin.states[0].timerMin = coin.states[0].timerMax = 480;
        coin.states[0].timerChangeTo = "Fade";
        T_UnitState fade = coin.states[0];
        fade.name = "Fade";
        T_Arsenal_FadeOut(fade, 3, 40);
        coin.states.push_back(fade);
        units.push_back(coin);
    }

    // Splashes on water, one ring drawn at four scales.
    T_Arsenal_AddSprite(ioPacks, "sspl", "Splash", Priv_SplashFrames());
    const struct {
        const char* id;
        const char* name;
        int scale, volume;
    } splashes[] = {{"sptn", "Splash Tiny", 40, 40}, {"spsm", "Splash Small", 65, 60},
                    {"spmd", "Splash Medium", 100, 80}, {"splg", "Splash Large", 150, 100}};
    for (const auto& s : splashes) {
        // All four splashes share the "sspl" sprite, with 8 frames at delay 2 on layer "grhi".
        // Only scale and sound volume vary by row.
        T_UnitDef splash = T_Arsenal_OneShot(s.id, s.name, "sspl", 8, 2, "grhi", T_Arsenal_Sound("sfsw", s.volume, 30));
        // The scale is set both as the initial scale and on the state, e.g. 40 for tiny and 150
        // for large.
        splash.initialScale = s.scale;
        splash.states[0].scale = s.scale;
        units.push_back(splash);
    }

    // Notices.
    // Each names its level as level selection does.
    for (int i = 0; i < 12; ++i) {
        const std::string number = std::to_string(i + 1);
        std::string name = T_Area_Levels_Name(i);
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        units.push_back(T_Arsenal_Notice(kT_Objects_Permanent[kG_Res_PermObjectID_UnitDef_Notice_Level_01 + i],
                                         "Sector " + number + " Notice", "SECTOR " + number + "  -  " + name,
                                         T_Arsenal_Sound("sfls", 100, 90)));
    }
    // The closing notices have fixed ids and text; the all-clear and game-over notices are louder
    // in their second sound figure, 95 against 90.
    units.push_back(T_Arsenal_Notice("nlen", "Sector Clear Notice", "SECTOR CLEAR", T_Arsenal_Sound("sfle", 100, 90)));
    units.push_back(T_Arsenal_Notice("nall", "All Clear Notice", "ALL SECTORS LIBERATED", T_Arsenal_Sound("sfal", 100, 95)));
    units.push_back(T_Arsenal_Notice("ngov", "Game Over Notice", "GAME OVER", T_Arsenal_Sound("sfgo", 100, 95)));

    // Bonus drops.
    const struct {
        const char* sprite;
        const char* name;
        T_Color color;
        const char* label;
    } capsules[] = {{"pkai", "Capsule Air", T_RGB(80, 170, 255), "A"},
                    {"pkgr", "Capsule Ground", T_RGB(255, 150, 40), "G"},
                    {"pksp", "Capsule Special", T_RGB(200, 90, 255), "S"},
                    {"pksh", "Capsule Shield", T_RGB(60, 230, 140), "+"},
                    {"pkli", "Capsule Life", T_RGB(255, 80, 90), "1UP"},
                    {"pkmo", "Capsule Money", T_RGB(255, 214, 60), "$"},
                    {"pkmx", "Capsule Multiplier", T_RGB(255, 255, 255), "x"}};
    // Seven capsule sprites, each a single frame. Shield, money and air sprites are each used by
    // two drops below.
    for (const auto& c : capsules)
        T_Arsenal_AddSprite(ioPacks, c.sprite, c.name, {Priv_Capsule(c.color, c.label)});
    const T_Sound shieldSound = T_Arsenal_Sound("sfsh", 90, 80);
    const T_Sound moneySound = T_Arsenal_Sound("sfco", 100, 60);
    // Each pickup type is a four-character code: "exli", "shie", "coin", "mult". Shield drops give
    // 25 or 100, and money drops give 100 or 250.
    units.push_back(Priv_Pickup("dr01", "Drop Extra Life", "pkli", 1, "exli", 0, T_Arsenal_Sound("sf1u", 100, 90)));
    // "air " keeps its trailing space to stay four characters like the other type codes.
    units.push_back(Priv_WeaponPickup("dr02", "Drop Air Weapon", "pkai", "air "));
    units.push_back(Priv_WeaponPickup("dr03", "Drop Ground Weapon", "pkgr", "grnd"));
    units.push_back(Priv_Pickup("dr04", "Drop Shield Cell", "pksh", 1, "shie", 25, shieldSound));
    units.push_back(Priv_Pickup("dr05", "Drop Money 100", "pkmo", 1, "coin", 100, moneySound));
    units.push_back(Priv_Pickup("dr06", "Drop Shield Full", "pksh", 1, "shie", 100, shieldSound));
    units.push_back(Priv_WeaponPickup("dr07", "Drop Air Weapon 2", "pkai", "air "));
    units.push_back(Priv_Pickup("dr08", "Drop Multiplier", "pkmx", 1, "mult", 0, T_Arsenal_Sound("sfmx", 90, 70)));
    units.push_back(Priv_WeaponPickup("dr09", "Drop Special", "pksp", "spec"));
    units.push_back(Priv_Pickup("dr10", "Drop Money 250", "pkmo", 1, "coin", 250, moneySound));

    // Multiplier displays.
    const struct {
        const char* id;
        const char* sprite;
        int factor;
        T_Color color;
    } multipliers[] = {{"mx02", "smx2", 2, T_RGB(120, 220, 255)}, {"mx03", "smx3", 3, T_RGB(120, 255, 160)},
                       {"mx04", "smx4", 4, T_RGB(255, 230, 90)},  {"mx05", "smx5", 5, T_RGB(255, 150, 60)},
                       {"mx10", "smxa", 10, T_RGB(255, 90, 200)}};
    // Each multiplier gets a 16-pixel label "x" plus its factor in its own colour. The factor-10
    // display uses the sprite key "smxa".
    for (const auto& m : multipliers) {
        const std::string text = "x" + std::to_string(m.factor);
        T_Arsenal_AddSprite(ioPacks, m.sprite, "Multiplier " + text, {Priv_Label(text, 16, m.color)});
        units.push_back(Priv_Multiplier(m.id, m.sprite, m.factor));
    }
}
