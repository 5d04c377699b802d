// The hooks through which lower modules reach the message and console modules.
#include "U_Hooks.h"

namespace {
// Both entry points stay null until the message and console modules hand theirs down, and the
// wrappers below test for null, so calls made before then do nothing.
struct Priv_Hooks {
    void (*postMessage)(const char*, U_Hooks_MessageType) = nullptr;
    void (*registerCommand)(const char*, const char*, U_Hooks_CommandHandler, bool, bool, bool) = nullptr;
};
Priv_Hooks sPriv_Hooks;
}  // namespace

// Replaces any earlier hook; passing NULL turns posting off again.
void U_Hooks_SetPostMessage(void (*inPost)(const char*, U_Hooks_MessageType)) { sPriv_Hooks.postMessage = inPost; }

void U_Hooks_SetRegisterCommand(void (*inRegister)(const char*, const char*, U_Hooks_CommandHandler, bool, bool,
                                                   bool))
{
    sPriv_Hooks.registerCommand = inRegister;
}

// Without a hook the text is dropped, not queued for later.
void U_Hooks_PostMessage(const char* inText, U_Hooks_MessageType inType)
{
    if (sPriv_Hooks.postMessage != nullptr)
        sPriv_Hooks.postMessage(inText, inType);
}

// All six arguments pass through unchanged; without a hook the registration is lost.
void U_Hooks_RegisterCommand(const char* inName, const char* inHelp, U_Hooks_CommandHandler inHandler,
                             bool inPlaySound, bool inDoNotRegister, bool inHidden)
{
    if (sPriv_Hooks.registerCommand != nullptr)
        sPriv_Hooks.registerCommand(inName, inHelp, inHandler, inPlaySound, inDoNotRegister, inHidden);
}
