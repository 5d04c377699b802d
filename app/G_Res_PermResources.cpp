// The permanent sprite groups and sounds with their loading-screen lines: start-up work that
// reaches from the resource registry through the sprite and sound modules to the loading
// screen.
#include "G_Res_PermResources.h"

#include "G_Interface_Progress.h"
#include "G_Res.h"
#include "U_App.h"
#include "U_Error.h"
#include "U_Pak.h"
#include "U_Sound.h"
#include "U_Sprite.h"


void G_Res_LoadPermResources()
{
    // Sprites come first, then sounds, then the game strings; each of the first two shows its own
    // lines on the loading screen.
    G_Res_LoadPermSprites();
    G_Res_LoadPermSounds();
    G_Res_LoadPermGameStrings();
}

void G_Res_LoadPermSprites()
{
    U_App_Log("    Loading Permanent Sprites");
    U_Utils_String256 loading;
    // The loading line is fetched once and reused as the heading of every item line shown in the
    // loop below.
    G_Res_GetInterfaceString(kG_Res_PermInterfaceString_LoadingSprite,
                             "U_Pak_GetString(kG_Res_TagID_StringList_Interface, "
                             "kG_Res_PermInterfaceString_LoadingSprite, progressStr, sizeof(U_Utils_String256))",
                             "G_Resource", 538, loading);
    G_Interface_Progress_DisplayStep(loading);
    for (int i = 0; i < kG_Res_NumPermSpriteIDs; ++i) {
        const G_GameObject_ID id = G_Res_GetPermSpriteID(i);
        // A sprite that fails to load is handed to U_Assert_FileFailure with the failed call's
        // text, a module name and a number; unlike the sound loop, no failure is skipped over.
        if (!G_Res_Load(kG_Res_Type_Sprite, id, kG_Res_Useage_Permanent))
            U_Assert_FileFailure("G_Res_Load(kG_Res_Type_Sprite, sPriv_SpriteIDs[i], kG_Res_Useage_Permanent)",
                                 "G_Resource", 545);
        // The name starts empty, so a tag with no resource name still gets a blank progress item;
        // the copy stops at size minus one, leaving room for the terminator.
        U_Utils_String256 resourceName = "";
        if (const char* found = U_Pak_Tag_GetResourceName(kU_Pak_TagType_Image8, id))
            U_Utils_String_Safe_strncpy(resourceName, found, sizeof(resourceName) - 1);
        U_Sprite_StripStringOfSpriteIdentifier(resourceName);
        G_Interface_Progress_DisplayItem(loading, resourceName);
        // Polled after each item, as in the start-up waits, so the window keeps answering through
        // a long load.
        CVKeyboardKbhit();
    }
    U_Utils_String256 done;
    G_Res_GetInterfaceString(kG_Res_PermInterfaceString_LoadingSpriteDone,
                             "U_Pak_GetString(kG_Res_TagID_StringList_Interface, "
                             "kG_Res_PermInterfaceString_LoadingSpriteDone, progressStr, sizeof(U_Utils_String256))",
                             "G_Resource", 560, done);
    G_Interface_Progress_Display(done, false, true);
    U_App_Log("    Permanent Sprites loaded:  %i", kG_Res_NumPermSpriteIDs);
}

void G_Res_LoadPermSounds()
{
    U_App_Log("    Loading Permanent Sounds");
    U_Utils_String256 loading;
    G_Res_GetInterfaceString(kG_Res_PermInterfaceString_LoadingSound,
                             "U_Pak_GetString(kG_Res_TagID_StringList_Interface, "
                             "kG_Res_PermInterfaceString_LoadingSound, progressStr, sizeof(U_Utils_String256))",
                             "G_Resource", 574, loading);
    G_Interface_Progress_DisplayStep(loading);
    // Without sound, nothing is loaded and a single line says so; the done line follows either
    // way.
    if (U_Sound_IsAvailable()) {
        for (int i = 0; i < kG_Res_NumPermSoundIDs; ++i) {
            const G_GameObject_ID id = G_Res_GetPermSoundID(i);
            // A permanent sound that will not load is logged by the registry and left out.
            if (G_Res_Load(kG_Res_Type_Sound, id, kG_Res_Useage_Permanent))
                G_Interface_Progress_DisplayItem(loading, U_Pak_Tag_GetResourceName(kU_Pak_TagType_Sound, id));
            CVKeyboardKbhit();
        }
    } else {
        G_Interface_Progress_Display("Sound System Not Available", false, true);
    }
    U_Utils_String256 done;
    G_Res_GetInterfaceString(kG_Res_PermInterfaceString_LoadingSoundDone,
                             "U_Pak_GetString(kG_Res_TagID_StringList_Interface, "
                             "kG_Res_PermInterfaceString_LoadingSoundDone, progressStr, sizeof(U_Utils_String256))",
                             "G_Resource", 594, done);
    G_Interface_Progress_Display(done, false, true);
    // The count logged is the constant number of permanent sounds, not how many actually loaded.
    U_App_Log("    Permanent Sounds loaded:  %i", kG_Res_NumPermSoundIDs);
}
