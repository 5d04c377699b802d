// The mix as shipped: the volumes the packs' preferences record carries and the loudness the
// music is mastered to at them (integrated loudness of one pass of a piece as the EBU R128
// measurement gives it, libebur128's). The sound mixer adds the voices before its master
// volume and saturates there, so the effects are written at full level and the master volume
// ships at full; the music streams at full level from a music volume of 79 % up.
//
// At these volumes a minute of play measures about -23 LUFS with the effects and the music
// each about -26 LUFS alone; the menus, where effects are a click now and then, play their
// pieces a little louder so that they sound as loud as play. The content checks measure it.
#pragma once

constexpr int kT_Mix_SoundVolume = 100;
constexpr int kT_Mix_MusicVolume = 100;
constexpr double kT_Mix_LevelMusicLoudness = -26.0;  // LUFS
constexpr double kT_Mix_MenuMusicLoudness = -24.0;   // LUFS
