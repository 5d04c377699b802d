// Content area: the players' weapons and what they fire. Air weapons (pulse cannon, spread
// laser, nova charger, ion lance), ground weapons (iron bombs, cluster bombs, seeker rockets)
// and two specials, spread over the level ranges so that every level a game starts at has each
// type; the nova charger, the ion lance and the bombs charge while their button is held and
// release their power levels when it is let go. Player fire is cool blue and white and drawn
// translucent, so it never hides enemy fire. Also the weapon icons and the ground crosshair.
#include "T_Areas.h"

#include "T_Arsenal.h"
#include "T_Glyphs.h"
#include "T_Shapes.h"

#include <cmath>

namespace {

const T_Color kPriv_Ice = T_RGB(120, 200, 255);
const T_Color kPriv_White = T_RGB(240, 250, 255);
const T_Color kPriv_Violet = T_RGB(170, 130, 255);

// The weapon icons, one frame each, in this order.
enum Priv_Icon {
    kPriv_IconPulse, kPriv_IconSpread, kPriv_IconNova, kPriv_IconLance,
    kPriv_IconBombs, kPriv_IconCluster, kPriv_IconRockets, kPriv_IconShield, kPriv_IconSmart, kPriv_NumIcons
};

// An icon: a capsule plate in the weapon type's colour with the weapon's emblem.
T_Image Priv_Icon(int inIcon)
{
    constexpr int kSize = 40;
    const T_Color plate = inIcon <= kPriv_IconLance ? T_RGB(60, 140, 230)
                          : inIcon <= kPriv_IconRockets ? T_RGB(230, 130, 40) : T_RGB(160, 80, 230);
    T_Image image = T_Shapes_Glow(kSize, T_Color_Mix(plate, T_RGB(255, 255, 255), 0.4f), plate, 20, 0.2f);
    T_Body body{{T_Sdf_RoundRect(-15, -15, 15, 15, 6), T_Color_Scale(plate, 0.85f), 1.2f, 0.4f},
                {T_Sdf_RoundRect(-11, -11, 11, 11, 4), T_RGB(14, 18, 34), 0.3f, 0.0f}};
    const T_Color mark = T_Color_Mix(plate, T_RGB(255, 255, 255), 0.6f);
    switch (inIcon) {
    case kPriv_IconPulse:
        body.push_back({T_Sdf_Capsule(-3, -7, -3, 7, 1.6f), mark, 0, 0.4f});
        body.push_back({T_Sdf_Capsule(3, -7, 3, 7, 1.6f), mark, 0, 0.4f});
        break;
    case kPriv_IconSpread:
        for (int a : {-30, -15, 0, 15, 30})
            body.push_back({T_Shapes_Turned(T_Sdf_Capsule(0, -2, 0, -8, 1.3f), static_cast<float>(a)), mark, 0, 0.4f});
        body.push_back({T_Sdf_Circle(0, 4, 2.5f), mark, 0, 0.4f});
        break;
    case kPriv_IconNova:
        body.push_back({T_Sdf_Circle(0, 0, 6), mark, 0.8f, 0.6f});
        body.push_back({T_Sdf_Circle(0, 0, 3), T_RGB(255, 255, 255), 0, 0});
        break;
    case kPriv_IconLance:
        body.push_back({T_Shapes_Mirror({0, -9, 2.5f, -4, 2.5f, 9, 0, 7}), mark, 0.6f, 0.5f});
        break;
    case kPriv_IconBombs:
        body.push_back({T_Shapes_Ellipse(0, 1, 4.5f, 6.5f), mark, 1.0f, 0.5f});
        body.push_back({T_Shapes_Mirror({0, -5, 4, -9, 4, -7, 0, -4}), mark, 0.5f, 0});
        break;
    case kPriv_IconCluster:
        for (float x : {-5.0f, 0.0f, 5.0f})
            body.push_back({T_Shapes_Ellipse(x, x == 0 ? -2 : 3, 2.6f, 4), mark, 1.0f, 0.5f});
        break;
    case kPriv_IconRockets:
        for (float x : {-3.5f, 3.5f})
            body.push_back({T_Sdf_Capsule(x, -7, x, 6, 1.8f), mark, 1.0f, 0.4f});
        break;
    case kPriv_IconShield:
        body.push_back({T_Shapes_Mirror({0, -8, 7, -5, 6, 3, 0, 9}), mark, 1.0f, 0.5f});
        break;
    default:
        body.push_back({T_Shapes_Regular(0, 0, 8, 8, 22.5f), mark, 1.0f, 0.5f});
        body.push_back({T_Sdf_Circle(0, 0, 3.5f), T_RGB(255, 255, 255), 0, 0});
        break;
    }
    image.Draw(T_Shapes_Render(body, kSize, kSize, 0), 0, 0);
    return image;
}

// The ground crosshair: a ring with ticks, plain and lit (locked on), for each ground weapon.
T_Image Priv_Crosshair(const T_Color& inColor, bool inLit)
{
    constexpr int kSize = 30;
    const T_Color color = inLit ? T_RGB(255, 80, 60) : inColor;
    T_Body body{{T_Shapes_Subtract(T_Sdf_Circle(0, 0, 11), T_Sdf_Circle(0, 0, 8.5f)), color, 0.3f, 0.3f}};
    for (int a = 0; a < 4; ++a)
        body.push_back({T_Shapes_Turned(T_Sdf_Capsule(0, -13, 0, -7, 1.2f), a * 90.0f), color, 0.3f, 0.3f});
    if (inLit)
        body.push_back({T_Sdf_Circle(0, 0, 2.5f), T_RGB(255, 230, 120), 0, 0});
    return T_Shapes_Render(body, kSize, kSize, inLit ? 45 : 0);
}

// A bolt of player fire, nose up.
T_Body Priv_Bolt(float inLength, float inWidth, const T_Color& inColor)
{
    return {{T_Sdf_Capsule(0, -inLength * 0.5f, 0, inLength * 0.5f, inWidth), inColor, 0, 0.2f},
            {T_Sdf_Capsule(0, -inLength * 0.5f + 1, 0, inLength * 0.5f - 2, inWidth * 0.45f), kPriv_White, 0, 0}};
}

// A player shot: harmless to the players, it hits what it meets and is drawn translucent.
T_UnitDef Priv_Shot(const std::string& inID, const std::string& inName, const std::string& inSprite, int inDirections,
                    double inSpeed, double inDamage, double inShields)
{
    T_UnitDef unit = T_Arsenal_Shot(inID, inName, kT_Arsenal_FamilyPlayer, inSprite, inDirections, inSpeed, inDamage,
                                    inShields, "plwe");
    unit.playerProjectile = true;
    unit.states[0].visibility = 80;
    return unit;
}

// A ground shot: climbs toward the crosshair, shrinking as it falls away, and bursts there.
// The weapon scales its speed so that it always arrives after inFrames.
T_UnitDef Priv_GroundShot(const std::string& inID, const std::string& inName, const std::string& inSprite,
                          int inDirections, double inSpeed, int inFrames)
{
    T_UnitDef unit = Priv_Shot(inID, inName, inSprite, inDirections, inSpeed, 0, 1);
    unit.ground = true;
    unit.drawLayer = "grhi";
    // It bursts wherever it lands, water too, so that boats can be bombed.
    unit.deathSpawnAnyMedia = true;
    unit.destructSpawn = "pbex";
    unit.states[0].collides = false;
    unit.states[0].visibility = 100;
    unit.states[0].scale = 55;
    unit.states[0].scaleDelta = 2;
    unit.states[0].timerMin = unit.states[0].timerMax = inFrames;
    unit.states[0].timerChangeTo = "Destroy";
    return unit;
}

// The glow that gathers round the craft while a weapon charges, and flares out on release.
T_UnitDef Priv_Charge()
{
    T_UnitDef unit = T_Arsenal_Unit("pchg", "Charge Glow", kT_Arsenal_FamilyPlayer, "plef");
    unit.initialScale = 30;
    T_UnitState charge = T_Arsenal_State("Charging", "spch", 4);
    charge.frameMax = 3;
    charge.frameDelay = 3;
    charge.frameDelta = 1;
    charge.loop = true;
    charge.scaleDelta = 2;
    charge.lockToOwner = true;
    charge.deletedWithOwner = true;  // it goes with the craft that was charging
    charge.visibility = 85;
    charge.sound = T_Arsenal_Sound("sfch", 70, 60);
    charge.soundOneInstance = true;
    T_UnitState release = charge;
    release.name = "Release";
    release.sound = T_Sound();
    release.soundOneInstance = false;
    release.onPowerupRelease = true;
    release.scale = 160;
    release.scaleDelta = 10;
    T_Arsenal_FadeOut(release, 8, 16);
    unit.states = {charge, release};
    return unit;
}

T_WeaponSpawn Priv_Spawn(const std::string& inUnit, int inX, int inY, int inAngle)
{
    T_WeaponSpawn spawn;
    spawn.name = "Muzzle";
    spawn.unit = inUnit;
    spawn.x = inX;
    spawn.y = inY;
    spawn.setHeading = true;
    spawn.angle = inAngle;
    return spawn;
}

T_WeaponDef Priv_Weapon(const std::string& inID, const std::string& inType, const std::string& inName, int inIcon,
                        int inMinLevel, int inMaxLevel)
{
    T_WeaponDef weapon;
    weapon.id = inID;
    weapon.type = inType;
    weapon.name = inName;
    weapon.icon = "sico";
    weapon.iconFrame = inIcon;
    weapon.minLevel = inMinLevel;
    weapon.maxLevel = inMaxLevel;
    weapon.selectionSound = T_Arsenal_Sound("sfwp", 80);
    if (inType == "PEAA") {
        weapon.face1 = "scr1";
        weapon.face2 = "scr2";
    }
    return weapon;
}

// A ground weapon's crosshair: its pair of frames and its reach.
void Priv_Crosshair(T_WeaponDef& ioWeapon, int inFirstFrame)
{
    ioWeapon.crosshair = ioWeapon.crosshairLocked = "scrh";
    ioWeapon.crosshairFrame = inFirstFrame;
    ioWeapon.crosshairLockedFrame = inFirstFrame + 1;
    ioWeapon.crosshairY = -150;
}

} // namespace

void T_Area_Weapons(T_Packs& ioPacks, T_Catalogue& ioCatalogue)
{
    // Sprites.
    std::vector<T_Image> icons;
    for (int i = 0; i < kPriv_NumIcons; ++i)
        icons.push_back(Priv_Icon(i));
    T_Arsenal_AddSprite(ioPacks, "sico", "Weapon Icons", icons);
    T_Arsenal_AddSprite(ioPacks, "scrh", "Crosshairs",
                        {Priv_Crosshair(T_RGB(120, 255, 140), false), Priv_Crosshair(T_RGB(120, 255, 140), true),
                         Priv_Crosshair(T_RGB(255, 220, 90), false), Priv_Crosshair(T_RGB(255, 220, 90), true),
                         Priv_Crosshair(kPriv_Ice, false), Priv_Crosshair(kPriv_Ice, true)});
    T_Arsenal_AddSprite(ioPacks, "sppu", "Pulse Bolt", {T_Shapes_Render(Priv_Bolt(8, 2.2f, kPriv_Ice), 8, 14, 0)});
    T_Arsenal_AddSprite(ioPacks, "spsp", "Spread Bolt", T_Shapes_Directions(Priv_Bolt(8, 2.0f, kPriv_Violet), 12, 16));
    T_Arsenal_AddSprite(ioPacks, "spln", "Lance Bolt", {T_Shapes_Render(Priv_Bolt(10, 3.0f, kPriv_White), 10, 17, 0)});
    T_Arsenal_AddSprite(ioPacks, "spnv", "Nova Orb",
                        T_Image_TrimmedAboutCentre({T_Shapes_Glow(14, kPriv_White, kPriv_Ice, 7, 0.3f),
                                                    T_Shapes_Glow(40, kPriv_White, kPriv_Ice, 20, 0.35f)},
                                                   0.25f));
    std::vector<T_Image> charge;
    for (int f = 0; f < 4; ++f)
        charge.push_back(T_Shapes_Glow(56, T_RGB(200, 240, 255, 0.6f), kPriv_Ice, 18.0f + f * 3.0f, 0.1f + f * 0.05f));
    T_Arsenal_AddSprite(ioPacks, "spch", "Charge Glow", charge);
    T_Arsenal_AddSprite(ioPacks, "spbm", "Bomb",
                        {T_Shapes_Render({{T_Shapes_Ellipse(0, 0, 3.5f, 6), T_RGB(90, 100, 110), 1.2f, 0.4f},
                                          {T_Shapes_Mirror({0, 4, 4, 7, 4, 9, 0, 8}), T_RGB(70, 80, 90), 1, 0}},
                                         14, 20, 0)});
    T_Arsenal_AddSprite(ioPacks, "sprt", "Rocket",
                        T_Shapes_Directions({{T_Shapes_Mirror({0, 5, 3, 8, 3, 9, 0, 8}), T_RGB(200, 200, 210), 1, 0},
                                             {T_Sdf_Capsule(0, -6, 0, 6, 1.8f), T_RGB(230, 230, 236), 1.4f, 0.4f},
                                             {T_Sdf_Circle(0, 8.5f, 2), kPriv_Ice, 0, 0}},
                                            22, 16));
    T_Arsenal_AddSprite(ioPacks, "spmk", "Target Mark",
                        {T_Shapes_Glow(24, T_RGB(255, 255, 255, 0.8f), T_RGB(120, 255, 140), 12, 0.1f),
                         T_Shapes_Glow(24, T_RGB(255, 255, 255, 0.4f), T_RGB(120, 255, 140), 9, 0.1f)});

    // Shots and bursts.
    std::vector<T_UnitDef>& units = ioCatalogue.units;
    // The air guns are heard all the time, softly; a low priority gives their voice up to any
    // other sound.
    units.push_back(Priv_Shot("ppul", "Pulse Bolt", "sppu", 1, 10, 1, 1));
    units.back().states[0].sound = T_Arsenal_Sound("sfpu", 60, 10);
    units.push_back(Priv_Shot("pspr", "Spread Bolt", "spsp", 16, 9, 1, 1));
    units.back().states[0].sound = T_Arsenal_Sound("sfsp", 60, 10);
    units.push_back(Priv_Shot("plnc", "Lance Bolt", "spln", 1, 13, 2.5, 3));
    units.back().states[0].sound = T_Arsenal_Sound("sfln", 60, 10);
    T_UnitDef orb = Priv_Shot("pnov", "Nova Orb", "spnv", 1, 8, 2, 1);
    units.push_back(orb);
    T_UnitDef nova = Priv_Shot("pnvr", "Nova Burst", "spnv", 1, 6, 5, 40);
    nova.states[0].frameMin = nova.states[0].frameMax = 1;
    nova.states[0].framesPerDirection = 2;
    nova.states[0].sound = T_Arsenal_Sound("sfnv", 80, 70);
    units.push_back(nova);
    units.push_back(Priv_Charge());
    T_UnitDef bomb = Priv_GroundShot("pbmb", "Bomb", "spbm", 1, 5, 30);
    bomb.states[0].sound = T_Arsenal_Sound("sfbm", 60, 40);
    units.push_back(bomb);
    T_UnitDef rocket = Priv_GroundShot("prkt", "Seeker Rocket", "sprt", 16, 7, 21);
    rocket.states[0].scale = 80;
    rocket.states[0].sound = T_Arsenal_Sound("sfrk", 55, 40);
    units.push_back(rocket);
    // The burst of a ground shot: it hits every ground target it covers, briefly.
    T_UnitDef blast = T_Arsenal_OneShot("pbex", "Bomb Burst", "sxgr", 10, 1, "grhi", T_Arsenal_Sound("sfgx", 70, 50));
    blast.family = kT_Arsenal_FamilyPlayer;
    blast.ground = true;
    blast.playerProjectile = true;
    blast.damage = 0.8;
    blast.states[0].collides = true;
    units.push_back(blast);
    units.push_back(T_Arsenal_OneShot("pmrk", "Target Mark", "spmk", 2, 4, "plui", T_Sound()));

    // Weapons, in the order the switch input cycles them.
    std::vector<T_WeaponDef>& weapons = ioCatalogue.weapons;
    T_WeaponDef pulse = Priv_Weapon("wpul", "PEAA", "Pulse Cannon", kPriv_IconPulse, 1, 12);
    pulse.mark = "DEAA";
    pulse.description1 = "Twin rapid bolts.";
    pulse.autoRepeat = true;
    pulse.delay = 5;
    pulse.spawns = {Priv_Spawn("ppul", -6, -14, 0), Priv_Spawn("ppul", 6, -14, 0)};
    weapons.push_back(pulse);

    T_WeaponDef spread = Priv_Weapon("wspr", "PEAA", "Spread Laser", kPriv_IconSpread, 2, 12);
    spread.description1 = "Five bolts in a fan.";
    spread.autoRepeat = true;
    spread.delay = 8;
    for (int a : {336, 348, 0, 12, 24})
        spread.spawns.push_back(Priv_Spawn("pspr", 0, -12, a));
    weapons.push_back(spread);

    T_WeaponDef novaGun = Priv_Weapon("wnov", "PEAA", "Nova Charger", kPriv_IconNova, 4, 12);
    novaGun.description1 = "Hold to charge, let go to release.";
    novaGun.description2 = "Holding too long overloads it.";
    novaGun.delay = 7;
    novaGun.spawns = {Priv_Spawn("pnov", 0, -14, 0)};
    novaGun.air = {20, "pchg", 24, 4, 200, "pnvr", 8, true};
    weapons.push_back(novaGun);

    T_WeaponDef lance = Priv_Weapon("wlnc", "PEAA", "Ion Lance", kPriv_IconLance, 7, 12);
    lance.description1 = "A piercing bolt; charges a volley.";
    lance.delay = 9;
    lance.spawns = {Priv_Spawn("plnc", 0, -20, 0)};
    lance.air = {20, "pchg", 18, 6, 240, "plnc", 5, false};
    weapons.push_back(lance);

    T_WeaponDef bombs = Priv_Weapon("wbmb", "PEAG", "Iron Bombs", kPriv_IconBombs, 1, 12);
    bombs.mark = "DEAG";
    bombs.description1 = "Falls on the crosshair.";
    bombs.description2 = "Hold to charge a carpet.";
    bombs.delay = 20;
    bombs.loadDelay = 8;
    Priv_Crosshair(bombs, 0);
    bombs.spawns = {Priv_Spawn("pbmb", 0, -8, 0)};
    bombs.ground = {30, "pchg", 30, 3, 0, "pbmb", 8, true};
    weapons.push_back(bombs);

    T_WeaponDef cluster = Priv_Weapon("wcls", "PEAG", "Cluster Bombs", kPriv_IconCluster, 3, 12);
    cluster.description1 = "Three bombs in a spread.";
    cluster.delay = 24;
    cluster.loadDelay = 10;
    Priv_Crosshair(cluster, 2);
    cluster.spawns = {Priv_Spawn("pbmb", -10, -8, 352), Priv_Spawn("pbmb", 0, -8, 0), Priv_Spawn("pbmb", 10, -8, 8)};
    weapons.push_back(cluster);

    T_WeaponDef rockets = Priv_Weapon("wrkt", "PEAG", "Seeker Rockets", kPriv_IconRockets, 6, 12);
    rockets.description1 = "Fast twin rockets.";
    rockets.delay = 16;
    rockets.loadDelay = 6;
    Priv_Crosshair(rockets, 4);
    rockets.crosshairSpawn = "pmrk";
    rockets.spawns = {Priv_Spawn("prkt", -8, -6, 0), Priv_Spawn("prkt", 8, -6, 0)};
    weapons.push_back(rockets);

    T_WeaponDef shield = Priv_Weapon("wsp1", "SPEC", "Shield Booster", kPriv_IconShield, 1, 6);
    shield.description1 = "Restores the craft's shields.";
    shield.shieldIncrease = 50;
    weapons.push_back(shield);
    T_WeaponDef smart = Priv_Weapon("wsp2", "SPEC", "Smart Bomb", kPriv_IconSmart, 7, 12);
    smart.description1 = "Clears the sky.";
    weapons.push_back(smart);
}
