// The sound half of the resource registry: the sound module's loader and unloader.
#include "G_Res_Sound.h"

#include "U_App.h"
#include "U_Sound.h"

bool G_Res_Sound_Load(G_GameObject_ID inID, G_Res_Useage)
{
    if (inID == kG_GameObject_ID_None)
        return false;
    if (U_Sound_Load(inID))
        return true;
    G_Res_LogLoadFailure(kG_Res_Type_Sound, inID);
    return false;
}

void G_Res_Sound_Unload(G_GameObject_ID inID) { U_Sound_Unload(inID); }
