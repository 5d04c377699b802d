// Hand-written unit, weapon and player definition texts with a distinct value for every key,
// written in the order the formats give, and the helpers that put them into the tag index.
#pragma once
#include <string>

// A unit of one family whose states (numStates copies of one state) spawn, are hit into and
// drop other units; every value differs from its neighbours.
std::string TestUnitText(int inNumStates = 1);
std::string TestWeaponText();
std::string TestPlayerText();

// The text with the first occurrence of inFrom replaced by inTo.
std::string TestReplace(std::string inText, const std::string& inFrom, const std::string& inTo);
