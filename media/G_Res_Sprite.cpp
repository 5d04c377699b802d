// The sprite half of the resource registry and the loading of the permanent sprites.
#include "G_Res_Sprite.h"

#include "U_App.h"
#include "U_Error.h"
#include "U_Pak.h"
#include "U_Sprite.h"

#include <cstdio>
#include <string>

namespace {
// A loading line from the data used as a format with one text argument: the first "%s"
// takes the argument and "%%" gives "%"; anything else is shown as it stands, so a line from
// the data can never read arguments that are not there.
std::string Priv_FormatLine(const char* inFormat, const char* inArgument)
{
    std::string out;
    bool used = false;
    for (const char* p = inFormat; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else if (p[0] == '%' && p[1] == 's' && !used) {
            out += inArgument;
            used = true;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}
}  // namespace

bool G_Res_Sprite_Load(G_GameObject_ID inID, G_Res_Useage)
{
    if (inID == kG_GameObject_ID_None)
        return false;
    if (U_Sprite_Load(inID))
        return true;
    char name[5];
    G_GameObject_GetStringID(inID, name);
    U_App_Log("    RESOURCE FAILURE: Couldn't load a %s resource. Type:  %i, ID:  '%s'.", "Sprite",
              static_cast<int>(kG_Res_Type_Sprite), name);
    return false;
}

void G_Res_Sprite_Unload(G_GameObject_ID inID) { U_Sprite_Unload(inID, false); }

void G_Res_LoadPermSprites(G_Res_ProgressLine inShowLine)
{
    auto show = [inShowLine](const char* inText, bool inNewLine) {
        if (inShowLine != nullptr)
            inShowLine(inText, inNewLine);
    };
    U_App_Log("    Loading Permanent Sprites");
    U_Utils_String256 loading;
    if (!U_Pak_GetString(kG_Res_TagID_StringList_Interface, kG_Res_PermInterfaceString_LoadingSprite, loading,
                         sizeof(U_Utils_String256)))
        U_Assert_FileFailure("U_Pak_GetString(kG_Res_TagID_StringList_Interface, "
                             "kG_Res_PermInterfaceString_LoadingSprite, progressStr, sizeof(U_Utils_String256))",
                             "G_Resource", 538);
    show(Priv_FormatLine(loading, "").c_str(), true);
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
        show(line, false);
        CVKeyboardKbhit();
    }
    U_Utils_String256 done;
    if (!U_Pak_GetString(kG_Res_TagID_StringList_Interface, kG_Res_PermInterfaceString_LoadingSpriteDone, done,
                         sizeof(U_Utils_String256)))
        U_Assert_FileFailure("U_Pak_GetString(kG_Res_TagID_StringList_Interface, "
                             "kG_Res_PermInterfaceString_LoadingSpriteDone, progressStr, sizeof(U_Utils_String256))",
                             "G_Resource", 560);
    show(done, false);
    U_App_Log("    Permanent Sprites loaded:  %i", kG_Res_NumPermSpriteIDs);
}
