// The sprite half of the resource registry and the loading of the permanent sprites.
#include "G_Res_Sprite.h"

#include "G_Interface_Progress.h"
#include "U_App.h"
#include "U_Error.h"
#include "U_Pak.h"
#include "U_Sprite.h"

#include <cstdio>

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

void G_Res_LoadPermSprites()
{
    U_App_Log("    Loading Permanent Sprites");
    U_Utils_String256 loading;
    G_Res_GetInterfaceString(kG_Res_PermInterfaceString_LoadingSprite,
                             "U_Pak_GetString(kG_Res_TagID_StringList_Interface, "
                             "kG_Res_PermInterfaceString_LoadingSprite, progressStr, sizeof(U_Utils_String256))",
                             538, loading);
    U_Utils_String256 first;
    U_Utils_String_FormatOneText(loading, "", first, sizeof(first));
    G_Interface_Progress_Display(first, true, true);
    char line[512];
    for (int i = 0; i < kG_Res_NumPermSpriteIDs; ++i) {
        const G_GameObject_ID id = G_Res_GetPermSpriteID(i);
        if (!G_Res_Load(kG_Res_Type_Sprite, id, kG_Res_Useage_Permanent))
            U_Assert_FileFailure("G_Res_Load(kG_Res_Type_Sprite, sPriv_SpriteIDs[i], kG_Res_Useage_Permanent)",
                                 "G_Resource", 545);
        U_Utils_String256 resourceName = "";
        if (const char* found = U_Pak_Tag_GetResourceName(kU_Pak_TagType_Image8, id))
            U_Utils_String_Safe_strncpy(resourceName, found, sizeof(resourceName) - 1);
        U_Sprite_StripStringOfSpriteIdentifier(resourceName);
        std::snprintf(line, sizeof(line), "%s%s", loading, resourceName);
        G_Interface_Progress_Display(line, false, true);
        CVKeyboardKbhit();
    }
    U_Utils_String256 done;
    G_Res_GetInterfaceString(kG_Res_PermInterfaceString_LoadingSpriteDone,
                             "U_Pak_GetString(kG_Res_TagID_StringList_Interface, "
                             "kG_Res_PermInterfaceString_LoadingSpriteDone, progressStr, sizeof(U_Utils_String256))",
                             560, done);
    G_Interface_Progress_Display(done, false, true);
    U_App_Log("    Permanent Sprites loaded:  %i", kG_Res_NumPermSpriteIDs);
}
