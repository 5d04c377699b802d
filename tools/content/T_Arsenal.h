// What the arsenal areas (objects, units, weapons, craft) share: their pack, the units one area
// makes and another names, and the few unit shapes every area builds the same way.
#pragma once
#include "T_Defs.h"
#include "T_Image.h"

#include <string>
#include <vector>

constexpr const char* kT_Arsenal_Pack = "Arsenal";
// Placed units appear when the view comes within this many rows of them.
constexpr int kT_Arsenal_SpawnAhead = 64;

// Explosions, from a spark to a guardian's end, and the ground blast of bombs and vehicles.
constexpr const char* kT_Arsenal_BlastSmall = "xsml";
constexpr const char* kT_Arsenal_BlastMedium = "xmed";
constexpr const char* kT_Arsenal_BlastLarge = "xlrg";
constexpr const char* kT_Arsenal_BlastGuardian = "xgdn";
constexpr const char* kT_Arsenal_BlastGround = "xgnd";
constexpr const char* kT_Arsenal_Debris = "xdeb";
// Coins that destroyed units release.
constexpr const char* kT_Arsenal_Coin10 = "cn10";
constexpr const char* kT_Arsenal_Coin50 = "cn50";
constexpr const char* kT_Arsenal_Coin5 = "cn05";

// Families, as the unit registry groups them.
constexpr const char* kT_Arsenal_FamilyEffects = "Effects";
constexpr const char* kT_Arsenal_FamilyPickups = "Pick-ups";
constexpr const char* kT_Arsenal_FamilyNotices = "Notices";
constexpr const char* kT_Arsenal_FamilyPlayer = "Player";
constexpr const char* kT_Arsenal_FamilyAir = "Air";
constexpr const char* kT_Arsenal_FamilyGround = "Ground";
constexpr const char* kT_Arsenal_FamilyWater = "Water";
constexpr const char* kT_Arsenal_FamilyInstallations = "Installations";
constexpr const char* kT_Arsenal_FamilyGuardians = "Guardians";
constexpr const char* kT_Arsenal_FamilyProjectiles = "Projectiles";

// A sprite group of the arsenal pack.
void T_Arsenal_AddSprite(T_Packs& ioPacks, const std::string& inID, const std::string& inName,
                         const std::vector<T_Image>& inFrames);

// A sound group played at full pitch between two volumes.
T_Sound T_Arsenal_Sound(const std::string& inID, int inVolume, int inPriority = 50);

// A unit with its identity and draw layer, harmless to players; everything else at the readers'
// defaults.
T_UnitDef T_Arsenal_Unit(const std::string& inID, const std::string& inName, const char* inFamily,
                         const std::string& inLayer);

// A shot in flight: it leaves on its heading at its speed, takes part in collisions, and is
// spent once its shields are gone (shields 0: it never is). One state, "Fly"; with more than
// one direction its frame follows the heading it was given.
T_UnitDef T_Arsenal_Shot(const std::string& inID, const std::string& inName, const char* inFamily,
                         const std::string& inSprite, int inDirections, double inSpeed, double inDamage,
                         double inShields, const std::string& inLayer);

// Entities of the unit spread from where they are spawned, up to the given distances, moving
// outward at a speed between the two.
void T_Arsenal_Burst(T_UnitDef& ioUnit, double inRadiusX, double inRadiusY, double inSpeedMin, double inSpeedMax);

// A state named, showing a sprite over a range of frames.
T_UnitState T_Arsenal_State(const std::string& inName, const std::string& inSprite, int inFrames = 1);

// The state fades out at the given step per frame and the entity is removed after inFrames.
void T_Arsenal_FadeOut(T_UnitState& ioState, int inStep, int inFrames);

// A unit that plays its frames once where it was spawned and removes itself: explosions,
// flashes, splashes. Drawn in the given layer, with a sound on its first frame.
T_UnitDef T_Arsenal_OneShot(const std::string& inID, const std::string& inName, const std::string& inSprite,
                            int inFrames, int inFrameDelay, const std::string& inLayer, const T_Sound& inSound);

// An invisible unit that shows a notice with its sound when it appears and then removes itself.
T_UnitDef T_Arsenal_Notice(const std::string& inID, const std::string& inName, const std::string& inText,
                           const T_Sound& inSound);
