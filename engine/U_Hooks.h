// Services of the text layer that the engine and media modules call: posting an on-screen
// message and registering a console command. The message and console modules sit above
// these layers, so they hand their entry points down when they start; until then a post is
// dropped and a registration is lost, as either would be before those modules start.
#pragma once
#include <cstdint>

// The message types the lower layers post; the values are the message module's own.
enum U_Hooks_MessageType : int32_t {
    kU_Hooks_Message_Plain = 0,
    kU_Hooks_Message_Error = 1,
};

// A console command's handler gets the whole line as typed and answers success.
typedef bool (*U_Hooks_CommandHandler)(const char* inLine);

void U_Hooks_SetPostMessage(void (*inPost)(const char*, U_Hooks_MessageType));
void U_Hooks_SetRegisterCommand(void (*inRegister)(const char*, const char*, U_Hooks_CommandHandler, bool, bool,
                                                   bool));

// A plain message, not upper-cased, with no live value.
void U_Hooks_PostMessage(const char* inText, U_Hooks_MessageType inType);
void U_Hooks_RegisterCommand(const char* inName, const char* inHelp, U_Hooks_CommandHandler inHandler,
                             bool inPlaySound, bool inDoNotRegister, bool inHidden);
