// The running game's queries, answered from values held here until the game loop exists.
#include "G_Game.h"

namespace {
int sPriv_GameTime = 0;
G_GameObject_ID sPriv_LevelID = kG_GameObject_ID_None;
bool sPriv_ShadowsOption = true;
}  // namespace

int G_Game_GameTime_Get() { return sPriv_GameTime; }
long G_Game_GetLevelID() { return static_cast<long>(sPriv_LevelID); }
bool G_Game_GetShadowsOption() { return sPriv_ShadowsOption; }

void G_Game_Test_SetGameTime(int inGameTime) { sPriv_GameTime = inGameTime; }
void G_Game_Test_SetLevelID(G_GameObject_ID inLevelID) { sPriv_LevelID = inLevelID; }
void G_Game_Test_SetShadowsOption(bool inShadows) { sPriv_ShadowsOption = inShadows; }
