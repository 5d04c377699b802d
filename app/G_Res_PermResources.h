// The permanent sprite groups and sounds, loaded at start-up with their lines on the loading
// screen, then the game strings.
#pragma once

void G_Res_LoadPermResources();
// Loads the 8 permanent sprite groups with their progress lines; a missing loading line or a
// permanent sprite that will not load ends the program.
void G_Res_LoadPermSprites();
// Loads the 24 permanent sounds with their progress lines (or shows that sound is not
// available); a missing loading line ends the program, a sound that will not load does not.
void G_Res_LoadPermSounds();
