// What a player hears, recorded on the virtual audio device of a program started headless
// (FC_StartHeadless or FC_StartModules with the virtual device): a level flown by the scripted
// pilot, or the main menu visited by a scripted player.
//
// A scene is played once with the sound effects alone, at the mixer's full master volume and
// without music: that take is the sound mixer's own output, which no volume preference
// changes (the master volume scales the mixed block). Any mix of volumes is then the take
// played back through the device in place of the mixer, with the master volume and the music
// piece streamed by the spooler at the preferences' volumes, exactly as the device would have
// rendered it in play; so one run of a scene serves every volume.
#pragma once
#include "G_GameObject_ID.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct SR_Take {
    std::vector<int16_t> effects;  // the mixer's output, 16-bit stereo at the device's rate
    G_GameObject_ID music = kG_GameObject_ID_None;  // the piece the scene plays
    size_t musicStart = 0;         // the device frame at which it starts
    size_t framesPerGameFrame = 0; // device frames a game frame lasts
};

// inFrames game frames of the level, with one or two pilots and the given seed.
SR_Take SR_Capture_Level(G_GameObject_ID inLevel, int inFrames, int inPlayers, int inSeed);
// inSeconds of the main menu with its music: the pointer goes from button to button, and the
// high-score table is opened and closed again now and then.
SR_Take SR_Capture_Menus(int inSeconds);

// What the device plays for the take at the preferences' sound and music volumes (as set in
// the live preferences), the effects left out when inWithEffects is false.
std::vector<int16_t> SR_Capture_Mix(const SR_Take& inTake, bool inWithEffects = true);
