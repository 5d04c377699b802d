// Unit, weapon and craft definitions as the generator describes them, and their tagged texts:
// every key in the order the game's readers search for it, every value in the form its reader
// takes. Writing checks the rules that keep the data safe (identifiers of four characters,
// texts within their fields, sane ranges, states that exist, no counter loops) and the
// catalogue check makes sure that every unit, sprite and sound a definition names is made.
#pragma once
#include "T_Pack.h"
#include "T_TagText.h"

#include <cctype>
#include <stdexcept>

#include <set>
#include <string>
#include <vector>

// Default for every optional reference in the structs below. It is four characters long, so a
// default sound id passes the Id check in T_Defs_Writer::Sound.
constexpr const char* kT_Defs_None = "none";
constexpr int kT_Defs_MaxStates = 20;
constexpr int kT_Defs_MaxRules = 5;
constexpr int kT_Defs_MaxGroup = 1000;   // entities in a group, coins released

// A sound with its volume range, priority and pitch range.
struct T_Sound {
    // The defaults ("none", volume 100 to 100, pitch 1.0 to 1.0) satisfy every rule that
    // T_Defs_Writer::Sound checks, so an untouched sound can be written as it is.
    std::string id = kT_Defs_None;
    int minVolume = 100, maxVolume = 100;
    int priority = 100;
    double minPitch = 1.0, maxPitch = 1.0;
};

// One entry of T_UnitState::spawnSets.
struct T_UnitSpawnSet {
    std::string name;
    std::string unit = kT_Defs_None;
    int x = 0, y = 0;
    bool adjustForRotation = false, absolute = false;
    int rateMin = 0, rateMax = 0;
    int volleyMin = 1, volleyMax = 1;
    int delayMin = 0, delayMax = 0;
    bool repeat = false, notOffscreen = false, pauseRotation = false;
    int pauseRotationTime = 0;
    bool spawnIfFleeing = false, stationary = false, terrainEffects = false, setHeading = false;
    int heading = 0;
};

// One entry of T_UnitState::rules.
struct T_UnitRule {
    std::string name;
    std::string unit = kT_Defs_None;
    int range = 0;
    std::string condition;
    std::string action;   // the state to enter
};

// One entry of T_UnitDef::states. Its colour strings default to "000000", which is six hex digits,
// and its sound to the T_Sound defaults, so an untouched state passes the writer's Color and Sound
// checks.
struct T_UnitState {
    std::string name;
    double onRange = 0;
    std::string onRangeChangeTo, onHitChangeTo;
    int onHitDelay = 0;
    int timerMin = 0, timerMax = 0;
    std::string timerChangeTo;
    int counter = 0;
    std::string counterChangeTo;
    std::string sprite = kT_Defs_None;
    int frameMin = 0, frameMax = 0;
    bool useParentDirection = false;
    int visibility = 100, visibilityDelta = 0, scale = 100, scaleDelta = 0, tint = 0, tintDelta = 0;
    std::string tintColor = "000000";
    bool colorise = false;
    int directions = 1, framesPerDirection = 1, frameDelay = 0, frameDelta = 0;
    bool animateBackwards = false, loop = false, randomFrames = false, rotateToTarget = false;
    double maxSpeed = 0, delta = 0, holdMaxSpeed = 0, holdDelta = 0;
    std::string flee = kT_Defs_None;
    double fleeSpeed = 0, fleeDelta = 0;
    T_Sound sound;
    int soundLoopDelay = 0, soundMaxNum = 1;
    bool soundLoop = false, soundOneInstance = false, soundRepeatOnStateChange = false;
    bool invulnerableUntilChildrenDestroyed = false, invulnerableUntilOwnerDestroyed = false;
    bool useOwnersVisibility = false, useOwnersScale = false, destroyedWithOwner = false, deletedWithOwner = false;
    bool passHitsToOwner = false, reflectOwnerHits = false, destroyOwner = false;
    std::string collisionSpawn = kT_Defs_None;
    bool collisionRepeat = false;
    int collisionDelay = 0;
    std::vector<T_UnitSpawnSet> spawnSets;
    bool blur = false, blurGlow = false;
    int blurMin = 0, blurMax = 0;
    double blurVisibility = 0, blurDelta = 0;
    std::string particles = kT_Defs_None, particlesColor = "000000";
    bool particlesRepeat = false;
    int particlesDelay = 0, particlesMax = 0;
    bool pauseScrolling = false, collides = false, invulnerable = false, pickupKeepsLook = false;
    bool hunts = false, cyclic = false, holdPosition = false, reverseOnReaction = false;
    bool targetable = false, collidesWithPlayers = false;
    bool lockToOwner = false, linkToOwner = false, orbitOwner = false;
    bool deleteOnNoPlayers = false, destructOnNoPlayers = false, destructIfScrolling = false;
    bool drawToTerrain = false, noGlow = false, onShieldDepletion = false, onPowerupRelease = false;
    std::vector<T_UnitRule> rules;
};

// Kept in T_Catalogue::units; states holds its T_UnitState entries in order.
struct T_UnitDef {
    std::string id, name, family, description;
    int groupMin = 1, groupMax = 1, groupDelayMin = 0, groupDelayMax = 0, appearsPercent = 100;
    bool deleteExistingOwned = false, notIfExists = false, harmless = false, playerProjectile = false;
    bool hittable = false, terrainEffect = false, constrain = false, shadows = false, adjustShadow = false;
    bool randomiseLoc = false, adjustForOwnerScale = false, huntsClosest = false, hittableInvisible = false;
    bool headingFromPlacement = false, fleesNorth = false, fleesSouth = false, obstacles = false;
    bool onlyWhenPlayersActive = false, previewInEditor = false, stationaryOption = false;
    bool airAccuracy = false, groundAccuracy = false;
    std::string previewSprite = kT_Defs_None;
    int previewFrame = 0;
    std::string pickupType = kT_Defs_None, pickupMultiplier = kT_Defs_None;
    int pickupValue = 0;
    std::string destructSpawn = kT_Defs_None;
    T_Sound destructSound;
    std::string destructParticle = kT_Defs_None, destructParticleColor = "000000", destructNotice;
    int coins = 0;
    std::string coin = kT_Defs_None, groupKillCoin = kT_Defs_None;
    bool destroyChildren = false, deleteChildren = false, destructDrawToTerrain = false;
    bool randomBonus = false, obstacle = false;
    double shieldsMax = 0, shieldsIncrement = 0, shieldsBase = 0;
    int score = 0;
    double damage = 0;
    int initialVisibility = 100, initialScale = 100, initialScaleTolerance = 0;
    // Four characters, the length that T_Defs_Writer::Id demands.
    std::string drawLayer = "defa";
    std::string entryNotice;
    int entryNoticeDelay = 0;
    bool noticeOnce = false;
    T_Sound entryNoticeSound;
    std::string hitParticles = kT_Defs_None;
    bool hitCircular = false;
    std::string hitParticlesColor = "000000";
    T_Sound shieldSound, unshieldedSound;
    std::string deletionSpawn = kT_Defs_None;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    int heading = 0, headingTolerance = 0;
    bool useOwnerHeading = false;
    double speedMin = 0, speedMax = 0;
    bool burst = false, implode = false, ground = false, deathSpawnAnyMedia = false;
    std::string mediaImpact = kT_Defs_None;
    std::vector<T_UnitState> states;
};

// One entry of T_WeaponDef::spawns.
struct T_WeaponSpawn {
    std::string name;
    std::string unit = kT_Defs_None;
    int x = 0, y = 0;
    bool setHeading = false;
    int angle = 0;
};

// T_WeaponDef holds two of these, air and ground.
struct T_Powerup {
    int timeUntilActivation = 0;
    std::string activation = kT_Defs_None;
    int timeBetweenLevels = 0, maxLevel = 0, overloadTime = 0;
    std::string release = kT_Defs_None;
    int timeBetweenReleases = 0;
    bool releaseOnMax = false;
};

struct T_WeaponDef {
    // Kept in T_Catalogue::weapons. The mark, icon, face and crosshair references default to
    // kT_Defs_None, and glow defaults to six hex digits as Color requires.
    std::string id, type, mark = kT_Defs_None, name, description1, description2;
    std::string icon = kT_Defs_None;
    int iconFrame = 0;
    int maxAllowed = 1, minLevel = 1, maxLevel = 12;
    std::string face1 = kT_Defs_None, face2 = kT_Defs_None, glow = "000000";
    T_Sound selectionSound;
    std::string crosshair = kT_Defs_None;
    int crosshairFrame = 0;
    std::string crosshairLocked = kT_Defs_None;
    int crosshairLockedFrame = 0, crosshairX = 0, crosshairY = 0;
    std::string crosshairSpawn = kT_Defs_None;
    int ammo = 0, ammoWarnAt = 0;
    std::string ammoWarning;
    bool autoRepeat = false;
    int delay = 0, loadDelay = 0;
    int shieldIncrease = 0, livesIncrease = 0, invulnerableFor = 0;
    std::vector<T_WeaponSpawn> spawns;
    T_Powerup air, ground;
};

// Kept in T_Catalogue::craft. Every sprite and spawn reference defaults to kT_Defs_None, and
// hitGlow and overloadHilite default to six hex digits as Color requires.
struct T_CraftDef {
    std::string id, name;
    std::string highScoreSprite = kT_Defs_None;
    int highScoreFrame = 0;
    std::string barSprite = kT_Defs_None;
    int barFrame = 0;
    std::string powerSprite = kT_Defs_None;
    int powerFrame = 0;
    std::string shieldSprite = kT_Defs_None;
    int shieldFrame = 0;
    int defaultShield = 100, shieldWarning = 25, shieldBaseHit = 1, shieldHitDelay = 20;
    std::string hitGlow = "FF5030";
    int hitGlowSpeed = 4;
    int maxLives = 9, initialLives = 3, firstLifeScore = 20000, nextLifeScore = 40000;
    std::string lifeSpawn = kT_Defs_None;
    int waitingTime = 0, filmIntroTime = 0, introTime = 0, gameOverTime = 120, dyingTime = 120, finalDyingTime = 180;
    int soloX = 208, soloY = 400, multiX = 208, multiY = 400;
    std::string entrySpawn = kT_Defs_None;
    double entryStartVX = 0, entryStartVY = 0, entryTargetVX = 0, entryTargetVY = 0, entryVelocityDelta = 0;
    int entryDelay = 30, entryInvulnerable = 120;
    std::string deathSpawn = kT_Defs_None;
    int deathDuration = 0;
    std::string moneyCounterSpawn = kT_Defs_None, hitSpawn = kT_Defs_None, shieldWarningSpawn = kT_Defs_None;
    std::string defenceBonusSpawn = kT_Defs_None;
    double maxSpeed = 5, velocityDelta = 1;
    int overloadWarnings = 0, overloadInitialGap = 0, overloadMinimumGap = 0;
    double overloadFade = 0;
    std::string overloadHilite = "000000";
    T_Sound overloadSound;
};

// Everything the arsenal areas describe, written out together once all are known.
struct T_Catalogue {
    std::vector<T_UnitDef> units;
    std::vector<T_WeaponDef> weapons;
    std::vector<T_CraftDef> craft;
};

// The definition texts, plain (the areas store them scrambled).
std::string T_Defs_UnitText(const T_UnitDef& inUnit);
// The definition texts in plain form; the arsenal areas store them scrambled.
std::string T_Defs_WeaponText(const T_WeaponDef& inWeapon);
std::string T_Defs_CraftText(const T_CraftDef& inCraft);

// Checks that every unit, sprite group and sound named anywhere in the catalogue is made
// (units by the catalogue, sprites and sounds by the packs) and that the permanent objects
// name real units and craft; then adds the definitions to the pack. Throws on the first fault.
void T_Defs_AddCatalogue(T_Packs& ioPacks, const std::string& inPack, const T_Catalogue& inCatalogue,
                         const std::vector<std::string>& inPermanentObjects);

// Writes "#key_TYPE <value>" lines, refusing values their readers would take differently.
class T_Defs_Writer {
public:
    // fWhat opens every failure message, so a writer built with "unit X" throws messages of the
    // form "unit X: <reason>".
    explicit T_Defs_Writer(std::string inWhat) : fWhat(std::move(inWhat)) {}

    // The +1 reserves one byte of the field, so a field size of 32 takes at most 31 characters, a
    // size of 1 takes only the empty string and a size of 0 takes nothing.
    void Str(const std::string& inKey, const std::string& inValue, size_t inFieldSize)
    {
        if (inValue.size() + 1 > inFieldSize)
            Fail(inKey + " is longer than its field: " + inValue);
        Raw(inKey, inValue);
    }
    // Only the length is checked: "none" and "defa" pass, "abc" and "abcde" fail. Whatever the
    // four characters are is left to the markup check in Raw.
    void Id(const std::string& inKey, const std::string& inValue)
    {
        if (inValue.size() != 4)
            Fail(inKey + " is not four characters: " + inValue);
        Raw(inKey, inValue);
    }
    // std::to_string gives plain decimal with a leading minus for negatives, so -5 is written as
    // "-5".
    void Int(const std::string& inKey, int inValue) { Raw(inKey, std::to_string(inValue)); }
    // The text of the number comes from T_TagText_Number, and no range is checked here.
    void Float(const std::string& inKey, double inValue) { Raw(inKey, T_TagText_Number(inValue)); }
    void Bool(const std::string& inKey, bool inValue) { Raw(inKey, T_TagText_Bool(inValue)); }
    // Both letter cases pass, so "ff5030" is accepted as well as "FF5030". A leading number sign,
    // as in "#FF503", fails because it is not a hex digit, and the empty string fails the length
    // test. The unsigned char cast keeps isxdigit defined for bytes above 127.
    void Color(const std::string& inKey, const std::string& inValue)
    {
        bool hex = inValue.size() == 6;
        for (char c : inValue)
            hex = hex && std::isxdigit(static_cast<unsigned char>(c));
        if (!hex)
            Fail(inKey + " is not six hex digits: " + inValue);
        Raw(inKey, inValue);
    }
    // The six keys of a sound group.
    void Sound(const std::string& inPrefix, const T_Sound& inSound)
    {
        // Every range rule is checked before any key is written, so a bad sound throws and leaves
        // fText as it was. The rules are 0 <= minVolume <= maxVolume <= 100 and 0 < minPitch <=
        // maxPitch. Priority has no check. With the prefix "Hit", the keys run from "#Hit_ID" to
        // "#Hit_MaxPitch_FLOAT".
        if (inSound.minVolume > inSound.maxVolume || inSound.minPitch > inSound.maxPitch || inSound.minVolume < 0 ||
            inSound.maxVolume > 100 || inSound.minPitch <= 0)
            Fail(inPrefix + " has a bad volume or pitch range");
        // The id goes through Id, so a sound id must be exactly four characters; the default
        // "none" qualifies.
        Id("#" + inPrefix + "_ID", inSound.id);
        Int("#" + inPrefix + "_MinVolume_INT", inSound.minVolume);
        Int("#" + inPrefix + "_MaxVolume_INT", inSound.maxVolume);
        Int("#" + inPrefix + "_Priority_INT", inSound.priority);
        Float("#" + inPrefix + "_MinPitch_FLOAT", inSound.minPitch);
        Float("#" + inPrefix + "_MaxPitch_FLOAT", inSound.maxPitch);
    }
    // A key searched for without its number sign is still written with one.
    void Raw(const std::string& inKey, const std::string& inValue)
    {
        // Each entry is one line, so a newline in a value would split the entry across lines. It
        // is refused along with whatever F_ListText_IsPlainEntryText rejects.
        if (!F_ListText_IsPlainEntryText(inValue) || inValue.find('\n') != std::string::npos)
            Fail(inKey + " holds markup: " + inValue);
        // An entry is the key, a space and the value in angle brackets: Int("#Score_INT", 50)
        // appends "#Score_INT <50>".
        fText += inKey + " <" + inValue + ">\n";
    }
    // Comment text does not pass through Raw's checks. It lands after a blank line, behind "// ".
    void Comment(const std::string& inText) { fText += "\n// " + inText + "\n"; }
    // Because Fail is [[noreturn]], the checks above can call it without an else branch. Every
    // failed check leaves the writer as a std::runtime_error.
    [[noreturn]] void Fail(const std::string& inWhy) const { throw std::runtime_error(fWhat + ": " + inWhy); }
    // Holds every line in the order it was written; nothing here clears it.
    const std::string& Text() const { return fText; }

private:
    // Set once at construction and used only as the prefix of failure messages.
    std::string fWhat;
    // Grows only by appending, through Raw and Comment.
    std::string fText;
};
