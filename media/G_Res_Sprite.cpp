// The sprite half of the resource registry: the sprite module's loader and unloader.
#include "G_Res_Sprite.h"

#include "U_App.h"
#include "U_Sprite.h"

bool G_Res_Sprite_Load(G_GameObject_ID inID, G_Res_Useage)
{
    if (inID == kG_GameObject_ID_None)
        return false;
    if (U_Sprite_Load(inID))
        return true;
    G_Res_LogLoadFailure(kG_Res_Type_Sprite, inID);
    return false;
}

void G_Res_Sprite_Unload(G_GameObject_ID inID) { U_Sprite_Unload(inID, false); }
