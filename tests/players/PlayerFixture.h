// A small world for the players and their weapons: permanent numbers, one craft definition,
// weapons and units made in code, and a sink that records every spawn request in order.
#pragma once
#include "G_EntityGroup.h"
#include "G_Game.h"
#include "G_Player.h"
#include "G_PlayerDefinitions.h"
#include "G_WeaponDefinitions.h"
#include "G_WeaponHandler.h"
#include "TestEngine.h"

#include <string>
#include <vector>

struct SpawnRecord {
    std::string unit;
    U_Utils_Vector loc;
    G_Game_PlayerNum owner;
    float speedFactor;
    int uniqueNum;
};

// Every request since the last Clear, in order; each gets the next unique number from 5000.
std::vector<SpawnRecord>& Spawns();
int CountSpawns(const char* inUnit);

G_GameObject_ID ID(const char* inText);

// A weapon with one spawn set launching inShot, no power-ups, available at levels 1 to 12.
G_WepDef* MakeWeapon(const char* inID, G_WepDef_Type inType, const char* inShot = "shot");

class PlayerWorld : public TestEngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The craft definition every game uses (object 0; object 1 names it too).
    G_PlayerDef* fDef = nullptr;
    G_WepDef* fAir = nullptr;
    G_WepDef* fGround = nullptr;
};
