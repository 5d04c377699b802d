// The player definitions: reading a "plde" text in key order (loading its four sprite groups
// as it goes), the master list with its progress lines, look-ups and per-level resources.
#include "G_PlayerDefinitions.h"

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

namespace {
// The file name passed to every failure report raised in this file.
constexpr const char* kPriv_File = "G_PlayerDefinitions";

// The master list owns each G_PlayerDef it holds. Its order is the tag index order in which they
// were read, and that order is the index used by the look-ups below.
U_LinkedList* sPriv_ListPtr = nullptr;
// Set by Init and by the test add, and cleared by ShutDown. ShutDown frees the list only while
// this is set.
bool sPriv_Initialised = false;

// Deletes each definition the list owns before deleting the list itself. It leaves the pointer
// null so that a later build or test add starts a fresh list.
void Priv_List_Dispose()
{
    if (sPriv_ListPtr == nullptr)
        return;
    while (sPriv_ListPtr->GetNumLinks() > 0)
        delete static_cast<G_PlayerDef*>(sPriv_ListPtr->DeleteFirstLink());
    delete sPriv_ListPtr;
    sPriv_ListPtr = nullptr;
}

// The seven units of a craft, in the order its resources follow them.
template <typename F>
void Priv_VisitUnits(const G_PlayerDef* inDef, F inOnUnit)
{
    // This one order serves both the loading of a craft's unit resources and the search for a unit
    // reference.
    for (G_GameObject_ID id : {inDef->entry_Spawn, inDef->life_Spawn, inDef->death_Spawn,
                               inDef->active_MoneyCounterSpawn, inDef->active_SpawnOnHit,
                               inDef->active_ShieldWarningObject, inDef->active_DefenceBonusObject})
        inOnUnit(id);
}

// A sprite ID read: checked against the tag index, then loaded at once; one in the index that
// will not load ends the program.
void Priv_ReadSprite(G_UnitDef_Reader& r, G_GameObject_ID inDefID, const char* inKey, G_GameObject_ID& outID,
                     const char* inDescription, const char* inOperation, unsigned inLine)
{
    // The ID is read first so that the check and the load below act on the value taken from the
    // text.
    r.ID(inKey, outID);
    G_UnitDef_CheckSpriteRef(outID, "Player Def", U_Pak_Tag_GetFileName(kU_Pak_TagType_PlayerDef, inDefID),
                             inDescription);
    // An ID of none is skipped. Because the load is made while parsing, every sprite a definition
    // names is already loaded with level useage once the master list is built.
    if (outID != kG_GameObject_ID_None && !G_Res_Load(kG_Res_Type_Sprite, outID, kG_Res_Useage_Level))
        U_Assert_FileFailure(inOperation, kPriv_File, inLine);
}

// Reads the definition at tag index n. It returns null when that index has no text, and the build
// loop relies on this to find the end of the list.
G_PlayerDef* Priv_LoadDef(int n)
{
    G_GameObject_ID id = kG_GameObject_ID_None;
    // The call fills id with the identifier of the tag at index n.
    char* text = G_UnitDef_GetDefinitionText(n, kU_Pak_TagType_PlayerDef, id);
    if (text == nullptr)
        return nullptr;
    auto* def = new (std::nothrow) G_PlayerDef;
    if (def == nullptr)
        U_Assert_MemFailure("defPtr", kPriv_File, 868);
    // The defaults are set first, so every field the parse leaves alone still holds a known value.
    G_PlayerDef_SetToDefaults(def);
    G_PlayerDef_Priv_ParseFile(id, text, def);
    // The text is freed before the error check. By then the parse has already stored what it read
    // into the record.
    U_Mem_Ptr_Dispose(text);
    // The error state is read only after the whole text has been parsed, so one bad key does not
    // stop the keys after it from being read.
    if (U_Token_WereErrorsFoundInParsing())
        U_Error("A Player Definition file contained incorrect or missing data.", true);
    return def;
}
}  // namespace

void G_PlayerDef_Init()
{
    U_Manager_Register("Player Definition", true);
    // The flag is set before the build, so ShutDown frees whatever the build managed to add.
    sPriv_Initialised = true;
    G_PlayerDef_MasterList_Build(true);
}

void G_PlayerDef_ShutDown()
{
    U_Manager_Deregister("Player Definition", true);
    // The module is deregistered even when it was never initialised. Only the freeing of the list
    // depends on the flag.
    if (!sPriv_Initialised)
        return;
    Priv_List_Dispose();
    sPriv_Initialised = false;
}

void G_PlayerDef_MasterList_Build(bool inShowProgress)
{
    if (inShowProgress)
        U_App_Log("    Building Master Player Definition List");
    // A rebuild first frees the old list and every definition in it. Any G_PlayerDef pointer taken
    // from the old list then no longer points to a live record.
    Priv_List_Dispose();
    sPriv_ListPtr = new (std::nothrow) U_LinkedList;
    if (sPriv_ListPtr == nullptr)
        U_Assert_MemFailure("sPriv_ListPtr", kPriv_File, 93);
    // The caption is fetched once and reused for each item line shown below.
    U_Utils_String256 loading;
    if (inShowProgress) {
        G_Res_GetInterfaceString(kG_Res_PermInterfaceString_LoadingPlayer,
                                 "U_Pak_GetString(kG_Res_TagID_StringList_Interface, "
                                 "kG_Res_PermInterfaceString_LoadingPlayer, progressStr, sizeof(U_Utils_String256))",
                                 kPriv_File, 101, loading);
        G_Interface_Progress_DisplayStep(loading);
    }
    // There is no upper bound. Indices are tried from 0 up to the first one with no text, so a gap
    // in the tag indices ends the list at that point.
    for (int n = 0;; ++n) {
        G_PlayerDef* def = Priv_LoadDef(n);
        if (def == nullptr)
            break;
        // Each definition is appended, so its position in the list equals n.
        sPriv_ListPtr->CreateAndAddLink(def);
        if (inShowProgress)
            G_Interface_Progress_DisplayItem(loading,
                                             U_Pak_Tag_GetResourceName(kU_Pak_TagType_PlayerDef, def->playerDefID));
    }
    if (inShowProgress) {
        U_Utils_String256 done;
        G_Res_GetInterfaceString(kG_Res_PermInterfaceString_LoadingPlayerDone,
                                 "U_Pak_GetString(kG_Res_TagID_StringList_Interface, "
                                 "kG_Res_PermInterfaceString_LoadingPlayerDone, progressStr, sizeof(progressStr))",
                                 kPriv_File, 136, done);
        G_Interface_Progress_Display(done, false, true);
        U_App_Log("    Player Definitions Loaded:  %i", sPriv_ListPtr->GetNumLinks());
    }
}

int G_PlayerDef_MasterList_GetIndexForID(G_GameObject_ID inID)
{
    // An ID of none never matches a definition, even one whose own identifier is none.
    if (inID == kG_GameObject_ID_None)
        return kG_PlayerDef_NoPlayerNumber;
    int index = 0;
    int found = kG_PlayerDef_NoPlayerNumber;
    // Every link is counted, even after a match, so index always stays the position in the list.
    // Only the first match is kept: with identifiers [7, 9, 7], a search for 7 gives 0.
    G_UnitDef_ForEach<G_PlayerDef>(sPriv_ListPtr, [&](G_PlayerDef* def) {
        if (found == kG_PlayerDef_NoPlayerNumber && def->playerDefID == inID)
            found = index;
        ++index;
    });
    return found;
}

G_PlayerDef* G_PlayerDef_MasterList_GetRefPtrForIndex(int inIndex)
{
    // Valid indices run from 0 to one less than the number of links. An index equal to the count
    // is out of range, and so is any index when there is no list.
    if (sPriv_ListPtr == nullptr || inIndex < 0 || inIndex >= sPriv_ListPtr->GetNumLinks())
        return nullptr;
    return static_cast<G_PlayerDef*>(sPriv_ListPtr->GetNthLinkObject(inIndex));
}

void G_PlayerDef_LoadResourcesForDef(G_PlayerDef* inDef)
{
    if (inDef == nullptr)
        return;
    // The four sprite groups and the overload sound are requested with level useage, the same
    // useage the parse uses for sprites.
    for (G_GameObject_ID id : {inDef->sprite_HighScoreID, inDef->sprite_ScoreBarID, inDef->sprite_ScoreBarShieldID,
                               inDef->sprite_ScoreBarPowerID})
        G_Res_Load(kG_Res_Type_Sprite, id, kG_Res_Useage_Level);
    G_Res_Load(kG_Res_Type_Sound, inDef->powerupOverloadSound.soundID, kG_Res_Useage_Level);
    // The units follow in the same order in which G_PlayerDef_IsUnitReferencedInAnyPlayerDef
    // searches them.
    Priv_VisitUnits(inDef, [](G_GameObject_ID inID) { G_UnitDef_LoadResourcesForUnitDefID(inID); });
}

void G_PlayerDef_SetToDefaults(G_PlayerDef* outDef)
{
    // Zeroes every field, so counts, times, speeds, percentages and frames all start at 0.
    std::memset(outDef, 0, sizeof(*outDef));
    outDef->integrity = kU_Utils_IntegrityWord;
    // All twelve ID fields of the record are set to none explicitly instead of being left at zero.
    for (G_GameObject_ID* id : {&outDef->playerDefID, &outDef->sprite_HighScoreID, &outDef->sprite_ScoreBarID,
                                &outDef->sprite_ScoreBarShieldID, &outDef->sprite_ScoreBarPowerID, &outDef->life_Spawn,
                                &outDef->entry_Spawn, &outDef->death_Spawn, &outDef->active_MoneyCounterSpawn,
                                &outDef->active_SpawnOnHit, &outDef->active_ShieldWarningObject,
                                &outDef->active_DefenceBonusObject})
        *id = kG_GameObject_ID_None;
    outDef->powerupOverloadSound = kU_Sound_DefaultSettings;
}

void G_PlayerDef_Priv_ParseFile(G_GameObject_ID inID, char* inOutText, G_PlayerDef* outDef)
{
    // The identifier comes from the tag and is not read from the text.
    outDef->playerDefID = inID;
    // This runs before the reader is built over the same buffer, and it is given the first key the
    // parse reads.
    G_UnitDef_UnscrambleUnlessFound(inOutText, "#name_STR");
    G_UnitDef_Reader r(inOutText);
    G_PlayerDef& p = *outDef;
    r.Str("#name_STR", p.name, sizeof(p.name));
    // Each of the four sprite IDs goes through Priv_ReadSprite, which checks it against the tag
    // index and loads it at once. The frame read after each sprite is a plain integer.
    Priv_ReadSprite(r, inID, "#spriteHighScore_ID", p.sprite_HighScoreID, "sprite_HighScoreID",
                    "G_Res_Load(kG_Res_Type_Sprite, outDefPtr->sprite_HighScoreID, kG_Res_Useage_Level)", 936);
    r.Int("#spriteHighScoreFrame_INT", p.sprite_HighScoreFrame);
    Priv_ReadSprite(r, inID, "#spriteScoreBar_ID", p.sprite_ScoreBarID, "sprite_ScoreBarID",
                    "G_Res_Load(kG_Res_Type_Sprite, outDefPtr->sprite_ScoreBarID, kG_Res_Useage_Level)", 943);
    r.Int("#spriteScoreBarFrame_INT", p.sprite_ScoreBarFrame);
    Priv_ReadSprite(r, inID, "#spriteScoreBarPower_ID", p.sprite_ScoreBarPowerID, "sprite_ScoreBarPowerID",
                    "G_Res_Load(kG_Res_Type_Sprite, outDefPtr->sprite_ScoreBarPowerID, kG_Res_Useage_Level)", 950);
    r.Int("#spriteScoreBarPowerFrame_INT", p.sprite_ScoreBarPowerFrame);
    Priv_ReadSprite(r, inID, "#spriteScoreBarShield_ID", p.sprite_ScoreBarShieldID, "sprite_ScoreBarShieldID",
                    "G_Res_Load(kG_Res_Type_Sprite, outDefPtr->sprite_ScoreBarShieldID, kG_Res_Useage_Level)", 957);
    r.Int("#spriteScoreBarShieldFrame_INT", p.sprite_ScoreBarShieldFrame);
    r.Int("#defaultShieldPercentage_INT", p.defaultShieldPercentage);
    r.Int("#shieldWarningPercentage_INT", p.shieldWarningPercentage);
    r.Int("#shieldBaseHitPercentage_INT", p.shieldBaseHitPercentage);
    r.Int("#shieldHitDelay_INT", p.shieldHitDelay);
    r.Color("#hitGlowColor_COLOR", p.hitGlowColor);
    r.Int("#hitGlowSpeed_INT", p.hitGlowSpeed);
    r.Int("#life_MaxNum_INT", p.life_MaxNum);
    r.Int("#life_NumInitial_INT", p.life_NumInitial);
    r.Int("#life_InitialRequiredScore_INT", p.life_InitialRequiredScore);
    r.Int("#life_AdditionalRequiredScore_INT", p.life_AdditionalRequiredScore);
    // Unit IDs are only read here. Their resources are loaded later, through
    // G_PlayerDef_LoadResourcesForDef.
    r.ID("#life_Spawn_ID", p.life_Spawn);
    r.Int("#waitingTime_INT", p.waitingTime);
    r.Int("#filmIntroTime_INT", p.filmIntroTime);
    r.Int("#introTime_INT", p.introTime);
    r.Int("#gameOverTime_INT", p.gameOverTime);
    r.Int("#dyingTime_INT", p.dyingTime);
    r.Int("#finalDyingTime_INT", p.finalDyingTime);
    r.Int("#entry_soloStartX_INT", p.entry_soloStartX);
    r.Int("#entry_soloStartY_INT", p.entry_soloStartY);
    r.Int("#entry_multiStartX_INT", p.entry_multiStartX);
    r.Int("#entry_multiStartY_INT", p.entry_multiStartY);
    r.ID("#entry_Spawn_ID", p.entry_Spawn);
    r.Float("#entry_StartVelocityX_FLOAT", p.entry_StartVelocityX);
    r.Float("#entry_StartVelocityY_FLOAT", p.entry_StartVelocityY);
    r.Float("#entry_TargetVelocityX_FLOAT", p.entry_TargetVelocityX);
    r.Float("#entry_TargetVelocityY_FLOAT", p.entry_TargetVelocityY);
    r.Float("#entry_VelocityDelta_FLOAT", p.entry_VelocityDelta);
    r.Int("#entry_InitialDelay_INT", p.entry_InitialDelay);
    r.Int("#entry_InvulnerabilityTime_INT", p.entry_InvulnerabilityTime);
    r.ID("#death_Spawn_ID", p.death_Spawn);
    r.Int("#death_Duration_INT", p.death_Duration);
    r.ID("#active_MoneyCounterSpawn_ID", p.active_MoneyCounterSpawn);
    r.ID("#active_SpawnOnHit_ID", p.active_SpawnOnHit);
    r.ID("#active_ShieldWarningObject_ID", p.active_ShieldWarningObject);
    r.ID("#active_DefenceBonusObject_ID", p.active_DefenceBonusObject);
    r.Float("#active_DefaultMaxSpeed_FLOAT", p.active_DefaultMaxSpeed);
    r.Float("#active_VelocityDelta_FLOAT", p.active_VelocityDelta);
    r.Int("#powerupOverload_NumWarnings_INT", p.powerupOverload_NumWarnings);
    r.Int("#powerupOverload_InitialTimeBetweenWarnings_INT", p.powerupOverload_InitialTimeBetweenWarnings);
    r.Int("#powerupOverload_MinimumTimeBetweenWarnings_INT", p.powerupOverload_MinimumTimeBetweenWarnings);
    r.Float("#powerupOverload_WarningFadePercent_FLOAT", p.powerupOverload_WarningFadePercent);
    r.Color("#powerupOverload_Hilite_COLOR", p.powerupOverload_Hilite);
    r.Sound("powerupOverloadSound", p.powerupOverloadSound);
}

bool G_PlayerDef_IsUnitReferencedInAnyPlayerDef(G_GameObject_ID inUnitID)
{
    bool found = false;
    G_UnitDef_ForEach<G_PlayerDef>(sPriv_ListPtr, [&](G_PlayerDef* def) {
        // Once found is true it stays true. Every unit of every definition is still visited.
        Priv_VisitUnits(def, [&](G_GameObject_ID inID) { found = found || inID == inUnitID; });
    });
    return found;
}

void G_PlayerDef_MasterList_Test_Add(G_PlayerDef* inDef)
{
    // The list is created on demand, so tests can add definitions without a build. Setting the
    // flag lets ShutDown free the list and everything added to it.
    if (sPriv_ListPtr == nullptr)
        sPriv_ListPtr = new U_LinkedList;
    sPriv_ListPtr->CreateAndAddLink(inDef);
    sPriv_Initialised = true;
}
