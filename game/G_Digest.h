// A digest of the game's state, taken once per processed game frame (after game time
// advances), so that two runs of the same film can be compared frame by frame without
// watching them: the random generator, the game time and level, the terrain, the players and
// the entity pool and the level-end state. Modules that join the game add their fields here.
#pragma once
#include <cstdint>

// The digest of the state as it stands now.
uint64_t G_Digest_Frame();
// Folds one frame's digest into a running digest of a whole game.
uint64_t G_Digest_Combine(uint64_t inRunning, uint64_t inFrame);
// The running digest before the first frame.
constexpr uint64_t kG_Digest_Start = 0xCBF29CE484222325ull;
