// The players' test world (see PlayerFixture.h).
#include "PlayerFixture.h"
#include "G_Res.h"
#include "G_UnitDef.h"
#include "G_UnitDefinitions.h"
#include "TestPermData.h"
#include "U_Pak.h"
#include "F_ListText.h"

#include <cstring>
#include <map>

namespace {
// Every recorded spawn is kept in order, and unique numbers count up from 5000, so tests can match
// a number a player stores against a recorded spawn.
std::vector<SpawnRecord> sSpawns;
int sNextUnique = 5000;

// The four-character id plus its terminator fills the 5-byte text. The returned reference carries
// the unique number but no entity object.
void RecordSpawn(const G_EG_SpawnRequest* inRequest, G_Entity_Ref* outRef)
{
    char text[5];
    G_GameObject_GetStringID(inRequest->id, text);
    const int unique = sNextUnique++;
    sSpawns.push_back({text, inRequest->loc, inRequest->ownerPlayer, inRequest->speedFactor, unique});
    if (outRef != nullptr)
        *outRef = {nullptr, unique};
}

// Play area 480 by 480, crosshair fade 10, volleys of 2 shots growing to 5, hits spawn at most
// every 10 frames, appearing at full visibility, extra lives growing by 100, top limit 20,
// defence bonus 1000 a level, crosshair steps 4 down / -2 back up to 40, money worth 10 a
// unit, counter delays 2 and ticks of at least 50 (or 1 % of the total).
const std::map<int, float> kNumbers = {
    {54, 480.0f}, {55, 480.0f}, {149, 10.0f}, {151, 2.0f}, {152, 5.0f}, {162, 10.0f}, {163, 100.0f},
    {164, 100.0f}, {165, 0.0f}, {166, 0.0f}, {170, 0.0f}, {171, 10.0f}, {172, 2.0f}, {173, 2.0f},
    {174, 2.0f}, {175, 2.0f}, {176, 2.0f}, {177, 32.0f}, {179, 100.0f}, {180, 200.0f}, {181, 30.0f},
    {182, 100.0f}, {183, 20.0f}, {184, 1000.0f}, {185, 4.0f}, {186, -2.0f}, {187, 40.0f}, {199, 50.0f},
    {200, 0.01f},
};

// Zeroing first leaves any field that the defaults do not set at zero. The unit goes onto the unit
// master list, and TearDown calls G_UnitDef_ShutDown afterwards.
void MakeUnit(const char* inID)
{
    auto* unit = new G_UnitDef;
    std::memset(static_cast<void*>(unit), 0, sizeof(*unit));
    G_UnitDef_SetToDefaults(unit);
    unit->unitID = ID(inID);
    G_UnitDef_MasterList_Test_Add(unit);
}
}  // namespace

std::vector<SpawnRecord>& Spawns() { return sSpawns; }

// Counts exact matches of the four-character id across every request recorded since the last
// clear.
int CountSpawns(const char* inUnit)
{
    int n = 0;
    for (const SpawnRecord& s : sSpawns)
        n += s.unit == inUnit;
    return n;
}

G_GameObject_ID ID(const char* inText) { return G_GameObject_ConvertStringToID(inText); }

// The weapon gets a single spawn set, whose spawn unit is the shot id. The preview face reuses the
// weapon's own id.
G_WepDef* MakeWeapon(const char* inID, G_WepDef_Type inType, const char* inShot)
{
    auto* weapon = new G_WepDef;
    std::memset(static_cast<void*>(weapon), 0, sizeof(*weapon));
    G_WepDef_SetToDefaults(weapon);
    weapon->weaponID = ID(inID);
    weapon->type = inType;
    weapon->minimumLevelAvailable = 1;
    weapon->maximumLevelAvailable = 12;
    weapon->scoreBarPreview_FaceID = ID(inID);
    weapon->spawnSetListPtr = new U_LinkedList;
    auto* set = new G_WepDef_SpawnSet;
    G_WepDef_Priv_SpawnSet_SetToDefaults(set);
    set->spawn_Unit = ID(inShot);
    weapon->spawnSetListPtr->CreateAndAddLink(set);
    G_WepDef_MasterList_Test_Add(weapon);
    return weapon;
}

// Order matters here. The engine starts with the numbers, the object list is written as a local
// tag, and the tag index is rebuilt before permanent data and strings are loaded from it.
void PlayerWorld::SetUp()
{
    StartEngine({.permData = kNumbers});
    // The craft, the coins and the multipliers as permanent objects.
    std::vector<std::string> objects(40, "none");
    objects[0] = objects[1] = "craf";
    objects[2] = "c050";
    objects[3] = "c010";
    objects[4] = "c005";
    objects[5] = "c001";
    objects[35] = "mx02";
    objects[36] = "mx03";
    objects[37] = "mx04";
    objects[38] = "mx05";
    objects[39] = "mx10";
    TestWriteLocalTag("edli", "Objects[gaob].id", F_ListText_Numbered(objects, kF_ListText_LineEnd_CRLF), true);
    U_Pak_BuildTagIndex(false, false);
    G_Res_LoadPermData();
    G_Res_LoadPermGameStrings();
    for (const char* unit : {"c050", "c010", "c005", "c001", "mx02", "mx03", "mx04", "mx05", "mx10"})
        MakeUnit(unit);

    // These values set the timings the tests trace: entry delay 5, dying 20, final dying 60, game
    // over 50, and 3 starting lives with a maximum of 5.
    fDef = new G_PlayerDef;
    std::memset(static_cast<void*>(fDef), 0, sizeof(*fDef));
    G_PlayerDef_SetToDefaults(fDef);
    fDef->playerDefID = ID("craf");
    fDef->defaultShieldPercentage = 100;
    fDef->shieldBaseHitPercentage = 10;
    fDef->shieldWarningPercentage = 30;
    fDef->life_NumInitial = 3;
    fDef->life_MaxNum = 5;
    fDef->life_InitialRequiredScore = 1000;
    fDef->life_AdditionalRequiredScore = 1000;
    fDef->gameOverTime = 50;
    fDef->dyingTime = 20;
    fDef->finalDyingTime = 60;
    fDef->entry_InitialDelay = 5;
    fDef->entry_soloStartX = 240;
    fDef->entry_soloStartY = 400;
    fDef->entry_multiStartX = 160;
    fDef->entry_multiStartY = 400;
    fDef->active_DefaultMaxSpeed = 4.0f;
    fDef->active_VelocityDelta = 1.0f;
    fDef->death_Spawn = ID("boom");
    fDef->active_SpawnOnHit = ID("spar");
    fDef->active_ShieldWarningObject = ID("warn");
    fDef->active_DefenceBonusObject = ID("defb");
    fDef->active_MoneyCounterSpawn = ID("cntr");
    fDef->life_Spawn = ID("life");
    G_PlayerDef_MasterList_Test_Add(fDef);

    fGround = MakeWeapon("gr01", kG_WepDef_Type_AirToGround, "bomb");
    fGround->defaultMark = kG_WepDef_Default_Ground;
    fGround->crosshairYOffset = -100;
    fAir = MakeWeapon("ai01", kG_WepDef_Type_AirToAir);

    // The recorder, the unique counter, the level, the game time and the random seed are reset so
    // that spawn numbers and random draws repeat from test to test.
    sSpawns.clear();
    sNextUnique = 5000;
    G_EG_Test_SetSpawnSink(RecordSpawn);
    G_Game_Test_SetLevelNumber(1);
    G_Game_Test_SetGameTime(0);
    U_Utils_RandomSeed(1234);
}

void PlayerWorld::TearDown()
{
    // The spawn sink and the entity hooks are removed first, then the definition lists are shut
    // down, and the engine is stopped last.
    G_EG_Test_SetSpawnSink(nullptr);
    G_Player_RegisterWithEntities(nullptr, nullptr);
    G_WepDef_ShutDown();
    G_PlayerDef_ShutDown();
    G_UnitDef_ShutDown();
    StopEngine();
}
