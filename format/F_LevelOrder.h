// The order in which the levels are played: twelve level identifiers. The program matches
// each to the level tag whose "#indentifier_STR" carries it; the content tool writes the
// level files with them, so both read this one table.
#pragma once

constexpr int kF_LevelOrder_NumLevels = 12;
// Each identifier fits the 64-byte identifier field of a level with its terminating zero.
constexpr int kF_LevelOrder_IdentifierSize = 64;

inline constexpr const char* kF_LevelOrder_Identifiers[kF_LevelOrder_NumLevels] = {
    "Corvane Level 01", "Corvane Level 02", "Corvane Level 03", "Corvane Level 04",
    "Corvane Level 05", "Corvane Level 06", "Corvane Level 07", "Corvane Level 08",
    "Corvane Level 09", "Corvane Level 10", "Corvane Level 11", "Corvane Level 12",
};
