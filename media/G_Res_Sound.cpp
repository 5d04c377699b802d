// The sound half of the resource registry and the loading of the permanent sounds.
#include "G_Res_Sound.h"

#include "G_Interface_Progress.h"
#include "U_App.h"
#include "U_Pak.h"
#include "U_Sound.h"

#include <cstdio>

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

void G_Res_LoadPermSounds()
{
    U_App_Log("    Loading Permanent Sounds");
    U_Utils_String256 loading;
    G_Res_GetInterfaceString(kG_Res_PermInterfaceString_LoadingSound,
                             "U_Pak_GetString(kG_Res_TagID_StringList_Interface, "
                             "kG_Res_PermInterfaceString_LoadingSound, progressStr, sizeof(U_Utils_String256))",
                             574, loading);
    U_Utils_String256 first;
    U_Utils_String_FormatOneText(loading, "", first, sizeof(first));
    G_Interface_Progress_Display(first, true, true);
    if (U_Sound_IsAvailable()) {
        char line[512];
        for (int i = 0; i < kG_Res_NumPermSoundIDs; ++i) {
            const G_GameObject_ID id = G_Res_GetPermSoundID(i);
            // A permanent sound that will not load is logged by the registry and left out.
            if (G_Res_Load(kG_Res_Type_Sound, id, kG_Res_Useage_Permanent)) {
                const char* name = U_Pak_Tag_GetResourceName(kU_Pak_TagType_Sound, id);
                std::snprintf(line, sizeof(line), "%s%s", loading, name != nullptr ? name : "");
                G_Interface_Progress_Display(line, false, true);
            }
            CVKeyboardKbhit();
        }
    } else {
        G_Interface_Progress_Display("Sound System Not Available", false, true);
    }
    U_Utils_String256 done;
    G_Res_GetInterfaceString(kG_Res_PermInterfaceString_LoadingSoundDone,
                             "U_Pak_GetString(kG_Res_TagID_StringList_Interface, "
                             "kG_Res_PermInterfaceString_LoadingSoundDone, progressStr, sizeof(U_Utils_String256))",
                             594, done);
    G_Interface_Progress_Display(done, false, true);
    U_App_Log("    Permanent Sounds loaded:  %i", kG_Res_NumPermSoundIDs);
}
