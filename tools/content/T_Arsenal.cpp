// Shapes of unit that every arsenal area builds the same way.
#include "T_Arsenal.h"

#include "T_Sprites.h"

// Builds the unit, state and sound shapes the arsenal areas share. Each is returned as a value
// with only the fields it names set and all others left default-constructed. T_Arsenal_Unit is the
// base of every unit builder here and T_Arsenal_State the base of every state. Shots, one-shots
// and notices add their own fields and push one state. T_Arsenal_Burst and T_Arsenal_FadeOut
// change a unit or state already built.
void T_Arsenal_AddSprite(T_Packs& ioPacks, const std::string& inID, const std::string& inName,
                         const std::vector<T_Image>& inFrames)
{
    T_Sprites_AddGroup(ioPacks, kT_Arsenal_Pack, inID, inName, inFrames);
}

T_Sound T_Arsenal_Sound(const std::string& inID, int inVolume, int inPriority)
{
    T_Sound sound;
    sound.id = inID;
    // Integer division rounds down: volume 55 plays between 49 and 55.
    sound.minVolume = inVolume * 9 / 10;
    sound.maxVolume = inVolume;
    sound.priority = inPriority;
    return sound;
}

T_UnitDef T_Arsenal_Unit(const std::string& inID, const std::string& inName, const char* inFamily,
                         const std::string& inLayer)
{
    T_UnitDef unit;
    unit.id = inID;
    unit.name = inName;
    unit.family = inFamily;
    // Every unit built here starts harmless to players.
    unit.harmless = true;
    unit.drawLayer = inLayer;
    return unit;
}

T_UnitDef T_Arsenal_Shot(const std::string& inID, const std::string& inName, const char* inFamily,
                         const std::string& inSprite, int inDirections, double inSpeed, double inDamage,
                         double inShields, const std::string& inLayer)
{
    T_UnitDef unit = T_Arsenal_Unit(inID, inName, inFamily, inLayer);
    unit.damage = inDamage;
    // Base and maximum shields are equal, and so are minimum and maximum speed: the shot starts
    // fully shielded and always leaves at exactly inSpeed.
    unit.shieldsBase = unit.shieldsMax = inShields;
    unit.speedMin = unit.speedMax = inSpeed;
    unit.headingFromPlacement = inDirections > 1;
    unit.deathSpawnAnyMedia = true;
    unit.destructSpawn = kT_Arsenal_BlastSmall;
    T_UnitState fly = T_Arsenal_State("Fly", inSprite);
    fly.directions = inDirections;
    fly.maxSpeed = inSpeed;
    fly.collides = true;
    fly.noGlow = true;
    unit.states.push_back(fly);
    return unit;
}

void T_Arsenal_Burst(T_UnitDef& ioUnit, double inRadiusX, double inRadiusY, double inSpeedMin, double inSpeedMax)
{
    // The spread is symmetric about the spawn point. The speed range replaces any set before, such
    // as a shot's fixed speed.
    ioUnit.xMin = -inRadiusX;
    ioUnit.xMax = inRadiusX;
    ioUnit.yMin = -inRadiusY;
    ioUnit.yMax = inRadiusY;
    ioUnit.burst = true;
    ioUnit.speedMin = inSpeedMin;
    ioUnit.speedMax = inSpeedMax;
}

T_UnitState T_Arsenal_State(const std::string& inName, const std::string& inSprite, int inFrames)
{
    T_UnitState state;
    state.name = inName;
    state.sprite = inSprite;
    state.framesPerDirection = inFrames;
    return state;
}

void T_Arsenal_FadeOut(T_UnitState& ioState, int inStep, int inFrames)
{
    ioState.visibility = 0;
    ioState.visibilityDelta = inStep;
    // The timer deletes the entity after exactly inFrames, whether or not the fade has reached its
    // required visibility of 0.
    ioState.timerMin = ioState.timerMax = inFrames;
    ioState.timerChangeTo = "Delete";
}

T_UnitDef T_Arsenal_OneShot(const std::string& inID, const std::string& inName, const std::string& inSprite,
                            int inFrames, int inFrameDelay, const std::string& inLayer, const T_Sound& inSound)
{
    T_UnitDef unit = T_Arsenal_Unit(inID, inName, kT_Arsenal_FamilyEffects, inLayer);
    T_UnitState play = T_Arsenal_State("Play", inSprite, inFrames);
    play.frameDelay = inFrameDelay;
    play.frameDelta = 1;
    play.sound = inSound;
    // Each frame shows for inFrameDelay + 1 game frames; the last one a moment longer.
    play.timerMin = play.timerMax = inFrames * (inFrameDelay + 1) + 1;
    play.timerChangeTo = "Delete";
    unit.states.push_back(play);
    return unit;
}

T_UnitDef T_Arsenal_Notice(const std::string& inID, const std::string& inName, const std::string& inText,
                           const T_Sound& inSound)
{
    T_UnitDef unit = T_Arsenal_Unit(inID, inName, kT_Arsenal_FamilyNotices, "hud ");
    unit.entryNotice = inText;
    unit.entryNoticeSound = inSound;
    // The state shows kT_Defs_None as its sprite and lasts two frames before the entity deletes
    // itself.
    T_UnitState show = T_Arsenal_State("Announce", kT_Defs_None);
    show.timerMin = show.timerMax = 2;
    show.timerChangeTo = "Delete";
    unit.states.push_back(show);
    return unit;
}
