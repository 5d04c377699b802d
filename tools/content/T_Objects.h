// The units and craft that the permanent object list names, in list order: the two craft,
// coins of 50, 10, 5 and 1, four water splashes, the twelve level-start notices, the level-end,
// all-levels-completed and game-over notices, ten bonus drops and five multiplier displays.
#pragma once
#include "G_Res_Perm.h"

constexpr const char* kT_Objects_Permanent[kG_Res_NumPermObjectIDs] = {
    "cft1", "cft2",                                          // craft definitions
    "cn50", "cn10", "cn05", "cn01",                          // coins
    "sptn", "spsm", "spmd", "splg",                          // splashes
    "nl01", "nl02", "nl03", "nl04", "nl05", "nl06",          // level-start notices
    "nl07", "nl08", "nl09", "nl10", "nl11", "nl12",
    "nlen", "nall", "ngov",                                  // level end, all done, game over
    "dr01", "dr02", "dr03", "dr04", "dr05",                  // bonus drops
    "dr06", "dr07", "dr08", "dr09", "dr10",
    "mx02", "mx03", "mx04", "mx05", "mx10",                  // multipliers
};

// Entries 0 and 1 name craft definitions, every other entry a unit.
constexpr int kT_Objects_NumCraft = 2;
