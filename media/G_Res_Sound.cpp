// The sound half of the resource registry and the loading of the permanent sounds.
#include "G_Res_Sound.h"

#include "U_App.h"
#include "U_Error.h"
#include "U_Pak.h"
#include "U_Sound.h"

#include <cstdio>
#include <string>

namespace {
// A loading line from the data used as a format with one empty text argument: the first "%s"
// disappears and "%%" gives "%"; anything else is shown as it stands.
std::string Priv_FormatLineWithEmptyArgument(const char* inFormat)
{
    std::string out;
    bool used = false;
    for (const char* p = inFormat; *p != '\0'; ++p) {
        if (p[0] == '%' && p[1] == '%') {
            out += '%';
            ++p;
        } else if (p[0] == '%' && p[1] == 's' && !used) {
            used = true;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

void Priv_GetLoadingLine(unsigned inIndex, const char* inOperation, unsigned inLine, U_Utils_String256 outText)
{
    if (!U_Pak_GetString(kG_Res_TagID_StringList_Interface, inIndex, outText, sizeof(U_Utils_String256)))
        U_Assert_FileFailure(inOperation, "G_Resource", inLine);
}
}  // namespace

bool G_Res_Sound_Load(G_GameObject_ID inID, G_Res_Useage)
{
    if (inID == kG_GameObject_ID_None)
        return false;
    if (U_Sound_Load(inID))
        return true;
    char name[5];
    G_GameObject_GetStringID(inID, name);
    U_App_Log("    RESOURCE FAILURE: Couldn't load a %s resource. Type:  %i, ID:  '%s'.", "Sound",
              static_cast<int>(kG_Res_Type_Sound), name);
    return false;
}

void G_Res_Sound_Unload(G_GameObject_ID inID) { U_Sound_Unload(inID); }

void G_Res_LoadPermSounds(G_Res_ProgressLine inShowLine)
{
    auto show = [inShowLine](const char* inText, bool inNewLine) {
        if (inShowLine != nullptr)
            inShowLine(inText, inNewLine);
    };
    U_App_Log("    Loading Permanent Sounds");
    U_Utils_String256 loading;
    Priv_GetLoadingLine(kG_Res_PermInterfaceString_LoadingSound,
                        "U_Pak_GetString(kG_Res_TagID_StringList_Interface, kG_Res_PermInterfaceString_LoadingSound, "
                        "progressStr, sizeof(U_Utils_String256))",
                        574, loading);
    show(Priv_FormatLineWithEmptyArgument(loading).c_str(), true);
    if (U_Sound_IsAvailable()) {
        char line[512];
        for (int i = 0; i < kG_Res_NumPermSoundIDs; ++i) {
            const G_GameObject_ID id = G_Res_GetPermSoundID(i);
            // A permanent sound that will not load is logged by the registry and left out.
            if (G_Res_Load(kG_Res_Type_Sound, id, kG_Res_Useage_Permanent)) {
                const char* name = U_Pak_Tag_GetResourceName(kU_Pak_TagType_Sound, id);
                std::snprintf(line, sizeof(line), "%s%s", loading, name != nullptr ? name : "");
                show(line, false);
            }
            CVKeyboardKbhit();
        }
    } else {
        show("Sound System Not Available", false);
    }
    U_Utils_String256 done;
    Priv_GetLoadingLine(kG_Res_PermInterfaceString_LoadingSoundDone,
                        "U_Pak_GetString(kG_Res_TagID_StringList_Interface, kG_Res_PermInterfaceString_LoadingSoundDone, "
                        "progressStr, sizeof(U_Utils_String256))",
                        594, done);
    show(done, false);
    U_App_Log("    Permanent Sounds loaded:  %i", kG_Res_NumPermSoundIDs);
}
