// The weapon definitions: reading a "wede" text in key order, the master list with its
// progress lines, cycling through the weapons of a type, and the per-level resource loading.
#include "G_WeaponDefinitions.h"

#include "G_Interface_Progress.h"
#include "G_Res.h"
#include "G_UnitDef.h"
#include "G_UnitDefinitions.h"
#include "U_App.h"
#include "U_Error.h"
#include "U_Manager.h"
#include "U_Mem.h"
#include "U_Token.h"

#include <cstring>
#include <new>
#include <string>

namespace {
// Loads every weapon definition at start-up into a master list, by tag index, until no more text
// is found. Each text is zeroed, set to defaults, then parsed through G_UnitDef_Reader, with
// crosshair sprites loaded as soon as they are read. Per-level loading picks the weapons whose
// type and level range match and loads their sounds and sprites. It then hands each unit they
// launch to the unit registry's resource loading, which relies on that registry's master list
// already being built. Cycling walks the available weapons of one type in list order, wrapping to
// the first.
constexpr const char* kPriv_File = "G_WeaponDefinitions";

// Owns the definitions. On disposal, only entries carrying the integrity word go through
// G_WepDef_Dispose.
U_LinkedList* sPriv_MasterWepDefListPtr = nullptr;
bool sPriv_Initialised = false;

// Deletes each spawn set and then the list, and nulls the pointer so that a second call does
// nothing.
void Priv_SpawnSetList_Dispose(G_WepDef* inOutDef)
{
    if (inOutDef->spawnSetListPtr == nullptr)
        return;
    while (inOutDef->spawnSetListPtr->GetNumLinks() > 0)
        delete static_cast<G_WepDef_SpawnSet*>(inOutDef->spawnSetListPtr->DeleteFirstLink());
    delete inOutDef->spawnSetListPtr;
    inOutDef->spawnSetListPtr = nullptr;
}

void Priv_MasterList_Dispose()
{
    if (sPriv_MasterWepDefListPtr == nullptr)
        return;
    while (sPriv_MasterWepDefListPtr->GetNumLinks() > 0) {
        auto* def = static_cast<G_WepDef*>(sPriv_MasterWepDefListPtr->DeleteFirstLink());
        if (def != nullptr && def->integrity == kU_Utils_IntegrityWord)
            G_WepDef_Dispose(def);
    }
    delete sPriv_MasterWepDefListPtr;
    sPriv_MasterWepDefListPtr = nullptr;
}

// The level range is inclusive at both ends. For example, with minimum 2 and maximum 5, level 5
// qualifies and level 6 does not.
bool Priv_IsAvailable(const G_WepDef* inDef, G_WepDef_Type inType, int inLevel)
{
    return inDef->type == inType && inDef->minimumLevelAvailable <= inLevel && inLevel <= inDef->maximumLevelAvailable;
}

// The sprite check is reported with the weapon's file name. The ID is passed by reference, so the
// check may change it.
void Priv_CheckSprite(G_GameObject_ID inWeaponID, G_GameObject_ID& inOutID, const char* inDescription)
{
    G_UnitDef_CheckSpriteRef(inOutID, "Weapon", U_Pak_Tag_GetFileName(kU_Pak_TagType_WeaponDef, inWeaponID),
                             inDescription);
}

// A crosshair sprite is loaded as soon as it is read; one in the index that will not load ends
// the program.
void Priv_LoadCrosshair(G_GameObject_ID inID, const char* inOperation)
{
    if (inID != kG_GameObject_ID_None && !G_Res_Load(kG_Res_Type_Sprite, inID, kG_Res_Useage_Level))
        U_Assert_FileFailure(inOperation, kPriv_File, __LINE__);
}

// Builds each key from the prefix. For example, "Air" gives "#powerup_Air_TimeUntilActivation_INT"
// through to "#powerup_Air_DoReleaseOnMaxPowerLevel_BOOL".
void Priv_ReadPowerup(G_UnitDef_Reader& r, const char* inPrefix, G_WepDef_Powerup& outPowerup)
{
    const std::string key = std::string("#powerup_") + inPrefix + "_";
    r.Int((key + "TimeUntilActivation_INT").c_str(), outPowerup.TimeUntilActivation);
    r.ID((key + "ActivationSpawn_ID").c_str(), outPowerup.ActivationSpawn);
    r.Int((key + "TimeBetweenPowerLevelChanges_INT").c_str(), outPowerup.TimeBetweenPowerLevelChanges);
    r.Int((key + "MaxPowerLevel_INT").c_str(), outPowerup.MaxPowerLevel);
    r.Int((key + "OverloadTime_INT").c_str(), outPowerup.OverloadTime);
    r.ID((key + "ReleaseSpawn_ID").c_str(), outPowerup.ReleaseSpawn);
    r.Int((key + "TimeBetweenReleaseSpawns_INT").c_str(), outPowerup.TimeBetweenReleaseSpawns);
    r.Bool((key + "DoReleaseOnMaxPowerLevel_BOOL").c_str(), outPowerup.DoReleaseOnMaxPowerLevel);
}

void Priv_ReadSpawnSet(G_UnitDef_Reader& r, G_WepDef_SpawnSet& outSet)
{
    r.Str("#spawn_Name_STR", outSet.spawn_Name, sizeof(outSet.spawn_Name));
    r.ID("#spawn_Unit_ID", outSet.spawn_Unit);
    r.Int("#spawn_XLoc_INT", outSet.spawn_XLoc);
    r.Int("#spawn_YLoc_INT", outSet.spawn_YLoc);
    r.Bool("#spawn_SetHeading_BOOL", outSet.spawn_SetHeading);
    r.Int("#spawn_Angle_INT", outSet.spawn_Angle);
    // Stored already wrapped into 0 to 359 by G_WepDef_WrapAngle.
    outSet.spawn_Angle = G_WepDef_WrapAngle(outSet.spawn_Angle);
}

// The units a weapon launches, activates or releases, in the order its resources follow them.
template <typename F>
void Priv_VisitUnits(const G_WepDef* inDef, F inOnUnit)
{
    // Fields holding kG_GameObject_ID_None are passed through too. The loader ignores them, and
    // the reference check only compares them.
    inOnUnit(inDef->crosshairSpawnOnActivation);
    inOnUnit(inDef->powerup_Air.ActivationSpawn);
    inOnUnit(inDef->powerup_Air.ReleaseSpawn);
    inOnUnit(inDef->powerup_Ground.ActivationSpawn);
    inOnUnit(inDef->powerup_Ground.ReleaseSpawn);
    G_UnitDef_ForEach<G_WepDef_SpawnSet>(inDef->spawnSetListPtr,
                                         [&](G_WepDef_SpawnSet* set) { inOnUnit(set->spawn_Unit); });
}

// The results of these loads are not checked, and unset IDs are passed to G_Res_Load as they
// stand.
void Priv_LoadResourcesForDef(G_WepDef* inDef)
{
    G_Res_Load(kG_Res_Type_Sound, inDef->selectionSound.soundID, kG_Res_Useage_Level);
    for (G_GameObject_ID id : {inDef->scoreBarPreview_FaceID, inDef->crosshair_FaceID, inDef->crosshair_LockedFaceID,
                               inDef->player1AppearanceFaceID, inDef->player2AppearanceFaceID})
        G_Res_Load(kG_Res_Type_Sprite, id, kG_Res_Useage_Level);
    Priv_VisitUnits(inDef, [](G_GameObject_ID inID) { G_UnitDef_LoadResourcesForUnitDefID(inID); });
}

// Returns null once no text exists for n, which ends the build loop.
G_WepDef* Priv_LoadDef(int n)
{
    G_GameObject_ID id = kG_GameObject_ID_None;
    char* text = G_UnitDef_GetDefinitionText(n, kU_Pak_TagType_WeaponDef, id);
    if (text == nullptr)
        return nullptr;
    auto* def = new (std::nothrow) G_WepDef;
    if (def == nullptr)
        U_Assert_MemFailure("wepPtr", kPriv_File, __LINE__);
    // Zeroed before G_WepDef_SetToDefaults because that call first disposes spawnSetListPtr, which
    // must be null and not garbage.
    std::memset(def, 0, sizeof(*def));
    G_WepDef_SetToDefaults(def);
    G_WepDef_Priv_ParseFile(id, text, def);
    // The text is disposed right after parsing, so the definition must keep nothing that points
    // into it.
    U_Mem_Ptr_Dispose(text);
    // Parse errors are reported through U_Error after the text is freed.
    if (U_Token_WereErrorsFoundInParsing())
        U_Error("A Weapon Definition file contained incorrect or missing data.", true);
    return def;
}
}  // namespace

// The flag is set before the build so that G_WepDef_ShutDown frees whatever the build created.
void G_WepDef_Init()
{
    U_Manager_Register("Weapon Definition", true);
    sPriv_Initialised = true;
    G_WepDef_MasterList_Build(true);
}

void G_WepDef_ShutDown()
{
    U_Manager_Deregister("Weapon Definition", true);
    if (!sPriv_Initialised)
        return;
    Priv_MasterList_Dispose();
    sPriv_Initialised = false;
}

// Can be called again to rebuild, since it disposes the old list first. The header and count log
// lines are written even without progress.
void G_WepDef_MasterList_Build(bool inShowProgress)
{
    U_App_Log("    Building Master Weapon Definition List");
    Priv_MasterList_Dispose();
    sPriv_MasterWepDefListPtr = new (std::nothrow) U_LinkedList;
    if (sPriv_MasterWepDefListPtr == nullptr)
        U_Assert_MemFailure("sPriv_MasterWepDefListPtr", kPriv_File, __LINE__);
    U_Utils_String256 loading;
    if (inShowProgress) {
        G_Res_GetInterfaceString(kG_Res_PermInterfaceString_LoadingWeapon,
                                 "U_Pak_GetString(kG_Res_TagID_StringList_Interface, "
                                 "kG_Res_PermInterfaceString_LoadingWeapon, progressStr, sizeof(U_Utils_String256))",
                                 kPriv_File, __LINE__, loading);
        G_Interface_Progress_DisplayStep(loading);
    }
    for (int n = 0;; ++n) {
        G_WepDef* def = Priv_LoadDef(n);
        if (def == nullptr)
            break;
        sPriv_MasterWepDefListPtr->CreateAndAddLink(def);
        if (inShowProgress)
            G_Interface_Progress_DisplayItem(loading,
                                             U_Pak_Tag_GetResourceName(kU_Pak_TagType_WeaponDef, def->weaponID));
    }
    if (inShowProgress) {
        U_Utils_String256 done;
        G_Res_GetInterfaceString(kG_Res_PermInterfaceString_LoadingWeaponDone,
                                 "U_Pak_GetString(kG_Res_TagID_StringList_Interface, "
                                 "kG_Res_PermInterfaceString_LoadingWeaponDone, progressStr, sizeof(progressStr))",
                                 kPriv_File, __LINE__, done);
        G_Interface_Progress_Display(done, false, true);
    }
    U_App_Log("    Weapon Definitions Loaded:  %i", sPriv_MasterWepDefListPtr->GetNumLinks());
}

G_WepDef* G_WepDef_MasterList_GetRefPtrForIndex(int n)
{
    if (sPriv_MasterWepDefListPtr == nullptr || n < 0 || n >= sPriv_MasterWepDefListPtr->GetNumLinks())
        return nullptr;
    return static_cast<G_WepDef*>(sPriv_MasterWepDefListPtr->GetNthLinkObject(n));
}

// Walks the available weapons of the type. For example, with available weapons A, B and C, current
// B gives C and current C gives A. A current ID that is none, unknown or unavailable also gives A.
// With no available weapon, the result is null.
G_WepDef* G_WepDef_MasterList_GetNextRefPtrByType(G_WepDef_Type inType, G_GameObject_ID inCurrent, int inLevel)
{
    G_WepDef* first = nullptr;
    G_WepDef* next = nullptr;
    bool currentMet = false;
    G_UnitDef_ForEach<G_WepDef>(sPriv_MasterWepDefListPtr, [&](G_WepDef* def) {
        // Once the next weapon is found, the rest of the walk does nothing.
        if (next != nullptr || !Priv_IsAvailable(def, inType, inLevel))
            return;
        if (first == nullptr)
            first = def;
        if (currentMet)
            next = def;
        else if (inCurrent != kG_GameObject_ID_None && def->weaponID == inCurrent)
            currentMet = true;
    });
    return next != nullptr ? next : first;
}

// Visits the types in the order air-to-air, air-to-ground, then special. Since a weapon has one
// type, each weapon loads at most once per call.
void G_WepDef_LoadResourcesForLevel(int inLevel)
{
    for (G_WepDef_Type type : {kG_WepDef_Type_AirToAir, kG_WepDef_Type_AirToGround, kG_WepDef_Type_Special})
        G_UnitDef_ForEach<G_WepDef>(sPriv_MasterWepDefListPtr, [&](G_WepDef* def) {
            if (Priv_IsAvailable(def, type, inLevel))
                Priv_LoadResourcesForDef(def);
        });
}

// Wraps by a single turn only. For example, -90 gives 270 and 400 gives 40, but 800 becomes 440
// and then 0, and -361 becomes -1 and then 0.
int32_t G_WepDef_WrapAngle(int32_t inAngle)
{
    int64_t angle = inAngle;
    if (angle < 0)
        angle += 360;
    else if (angle > 359)
        angle -= 360;
    return angle >= 0 && angle <= 359 ? static_cast<int32_t>(angle) : 0;
}

// Zeroes the set and marks its unit as none, so an unread unit is ignored by resource loading.
void G_WepDef_Priv_SpawnSet_SetToDefaults(G_WepDef_SpawnSet* outSpawnSet)
{
    std::memset(outSpawnSet, 0, sizeof(*outSpawnSet));
    outSpawnSet->spawn_Unit = kG_GameObject_ID_None;
}

// Disposes any existing spawn sets first, so the definition must hold a valid list or null. It
// then zeroes everything, restores the integrity word and sets each ID field to none.
void G_WepDef_SetToDefaults(G_WepDef* inOutDef)
{
    Priv_SpawnSetList_Dispose(inOutDef);
    std::memset(inOutDef, 0, sizeof(*inOutDef));
    inOutDef->integrity = kU_Utils_IntegrityWord;
    inOutDef->weaponID = kG_GameObject_ID_None;
    for (G_GameObject_ID* id : {&inOutDef->scoreBarPreview_FaceID, &inOutDef->crosshair_FaceID,
                                &inOutDef->crosshair_LockedFaceID, &inOutDef->player1AppearanceFaceID,
                                &inOutDef->player2AppearanceFaceID, &inOutDef->crosshairSpawnOnActivation,
                                &inOutDef->powerup_Air.ActivationSpawn, &inOutDef->powerup_Air.ReleaseSpawn,
                                &inOutDef->powerup_Ground.ActivationSpawn, &inOutDef->powerup_Ground.ReleaseSpawn})
        *id = kG_GameObject_ID_None;
    inOutDef->selectionSound = kU_Sound_DefaultSettings;
}

// Accepts null. Frees the spawn sets before the definition itself.
void G_WepDef_Dispose(G_WepDef* inDef)
{
    if (inDef == nullptr)
        return;
    Priv_SpawnSetList_Dispose(inDef);
    delete inDef;
}

// Reads the fields in this fixed sequence. Each sprite ID is checked right after it is read, and
// the two crosshair sprites are also loaded at once.
void G_WepDef_Priv_ParseFile(G_GameObject_ID inWeaponID, char* inOutText, G_WepDef* outDef)
{
    outDef->weaponID = inWeaponID;
    G_UnitDef_UnscrambleUnlessFound(inOutText, "#type_ID");
    G_UnitDef_Reader r(inOutText);
    G_WepDef& w = *outDef;
    r.ID("#type_ID", w.type);
    r.ID("#default_ID", w.defaultMark);
    r.Str("#name_STR", w.name, sizeof(w.name));
    r.Str("#description1_STR", w.description1, sizeof(w.description1));
    r.Str("#description2_STR", w.description2, sizeof(w.description2));
    r.ID("#scoreBarPreviewFace_ID", w.scoreBarPreview_FaceID);
    Priv_CheckSprite(inWeaponID, w.scoreBarPreview_FaceID, "scoreBarPreview_FaceID");
    r.Int("#scoreBarPreviewFrame_INT", w.scoreBarPreviewFrame);
    r.Int("#maxAllowed_INT", w.maxAllowed);
    r.Int("#minimumLevelAvailable_INT", w.minimumLevelAvailable);
    r.Int("#maximumLevelAvailable_INT", w.maximumLevelAvailable);
    r.ID("#player1AppearanceFace_ID", w.player1AppearanceFaceID);
    Priv_CheckSprite(inWeaponID, w.player1AppearanceFaceID, "player1AppearanceFaceID");
    r.ID("#player2AppearanceFace_ID", w.player2AppearanceFaceID);
    Priv_CheckSprite(inWeaponID, w.player2AppearanceFaceID, "player2AppearanceFaceID");
    r.Color("#playerGlow_COLOR", w.playerGlow);
    r.Sound("selectionSound", w.selectionSound);
    r.ID("#crosshairFace_ID", w.crosshair_FaceID);
    Priv_CheckSprite(inWeaponID, w.crosshair_FaceID, "crosshair_FaceID");
    Priv_LoadCrosshair(w.crosshair_FaceID,
                       "G_Res_Load(kG_Res_Type_Sprite, outDefPtr->crosshair_FaceID, kG_Res_Useage_Level)");
    r.Int("#crosshairFrame_INT", w.crosshairFrame);
    r.ID("#crosshairLockedFace_ID", w.crosshair_LockedFaceID);
    Priv_CheckSprite(inWeaponID, w.crosshair_LockedFaceID, "crosshair_LockedFaceID");
    Priv_LoadCrosshair(w.crosshair_LockedFaceID,
                       "G_Res_Load(kG_Res_Type_Sprite, outDefPtr->crosshair_LockedFaceID, kG_Res_Useage_Level)");
    r.Int("#crosshairLockedFrame_INT", w.crosshairLockedFrame);
    r.Int("#crosshairXOffset_INT", w.crosshairXOffset);
    r.Int("#crosshairYOffset_INT", w.crosshairYOffset);
    r.ID("#crosshairSpawnOnActivation_ID", w.crosshairSpawnOnActivation);
    r.Int("#numAmmoInPack_INT", w.numAmmoInPack);
    r.Int("#ammoWarnAtCount_INT", w.ammoWarnAtCount);
    r.Str("#ammoWarning_STR", w.ammoWarning, sizeof(w.ammoWarning));
    r.Bool("#autoRepeat_BOOL", w.autoRepeat);
    r.Int("#delayBetweenLaunches_INT", w.delayBetweenLaunches);
    r.Int("#delayBetweenLoadLaunches_INT", w.delayBetweenLoadLaunches);
    r.Int("#shieldIncrease_INT", w.shieldIncrease);
    r.Int("#livesIncrease_INT", w.livesIncrease);
    r.Int("#invulnerableForTime_INT", w.invulnerableForTime);

    // Frees any earlier spawn sets before the new list is read, so parsing into a definition that
    // had sets replaces them. The count key is read before the repeated sets.
    Priv_SpawnSetList_Dispose(outDef);
    w.spawnSetListPtr = G_UnitDef_ReadRepeated<G_WepDef_SpawnSet>(
        r, r.Count("#spawn_NumUnitsToSpawn_INT"), "#spawn_Unit_ID", "outDefPtr->spawnSetListPtr", kPriv_File,
        G_WepDef_Priv_SpawnSet_SetToDefaults, [&](G_WepDef_SpawnSet& outSet) { Priv_ReadSpawnSet(r, outSet); });
    Priv_ReadPowerup(r, "Air", w.powerup_Air);
    Priv_ReadPowerup(r, "Ground", w.powerup_Ground);
}

// Scans every weapon's activation, release and spawn-set units. The result is true if any equals
// the ID.
bool G_WepDef_IsUnitReferencedInAnyWepDef(G_GameObject_ID inUnitID)
{
    bool found = false;
    G_UnitDef_ForEach<G_WepDef>(sPriv_MasterWepDefListPtr, [&](G_WepDef* def) {
        Priv_VisitUnits(def, [&](G_GameObject_ID inID) { found = found || inID == inUnitID; });
    });
    return found;
}

// Uses plain new and marks the registry initialised, so G_WepDef_ShutDown disposes the added
// definition.
void G_WepDef_MasterList_Test_Add(G_WepDef* inDef)
{
    if (sPriv_MasterWepDefListPtr == nullptr)
        sPriv_MasterWepDefListPtr = new U_LinkedList;
    sPriv_MasterWepDefListPtr->CreateAndAddLink(inDef);
    sPriv_Initialised = true;
}
