// The developer console: the command registry, line editing with recall, execution of the
// line's first word and the drawing of the prompt and the line, fading out once closed.
#include "G_Console.h"

#include "G_Message.h"
#include "G_Res.h"
#include "G_Text.h"
#include "U_App.h"
#include "U_Error.h"
#include "U_LinkedList.h"
#include "U_Manager.h"
#include "U_Pak.h"
#include "U_Pixel16.h"
#include "U_Sound.h"
#include "U_Utils.h"

#include <cctype>
#include <cstring>
#include <new>

namespace {
// One registered command, owned by the list. The integrity word is checked before a command is
// looked up or deleted. The name is upper-cased and at most 31 characters. The help text is at
// most 255. playSound asks for a confirm or failure sound after the handler runs, and hidden
// leaves the command out of the help log.
struct Priv_Command {
    int32_t integrity;
    G_Console_CommandHandler handler;
    char name[kG_Console_MaxNameLength + 1];
    char help[kG_Console_MaxHelpLength + 1];
    bool playSound;
    bool hidden;
};

// The line and recall buffers hold 31 characters and a terminator. A typed character lands at most
// at index 29, because a line of 30 is forced to execute before anything is added.
constexpr int kPriv_LineSize = 32;
constexpr int32_t kPriv_ConsoleLayer = 15;
constexpr U_Sound_Priority kPriv_SoundPriority = 50;
constexpr int kPriv_SoundVolume = 100;

// Set by Init and cleared by ShutDown, so that ShutDown disposes of commands only once.
bool sPriv_ConsoleInitialised = false;
U_LinkedList* sPriv_ListPtr = nullptr;
// Active means keys go into the line. Visible stays true after closing until the fade-out ends, so
// a closed console can still be drawn.
bool sPriv_Active = false;
bool sPriv_Visible = false;
char sPriv_Line[kPriv_LineSize];
char sPriv_LastLine[kPriv_LineSize];
// Goes from 0 (opaque) up to kU_Pixel16_Invisible. It only grows while the console is closed.
uint32_t sPriv_FadeAmount = 0;
// The time of the last key, or of opening. Process measures the idle timeout from it.
uint32_t sPriv_LastKeyTime = 0;
// Empty until the first draw loads it from the interface string list. Init empties it, so it is
// reloaded after a restart.
U_Utils_String8 sPriv_PromptString;
// Records whether the game held its input when the console opened, so that the input is only given
// back in that case.
bool sPriv_HadInputControl = false;
G_Console_InputHooks sPriv_InputHooks;

// The name of a command as stored and looked up: cut to 31 characters, upper-cased.
void Priv_MakeName(const char* inText, size_t inLength, char outName[kG_Console_MaxNameLength + 1])
{
    // For example, "help me" gives a length of 4 and the name "HELP". A first word longer than 31
    // characters is cut, so two long names that agree in their first 31 characters look the same.
    if (inLength > static_cast<size_t>(kG_Console_MaxNameLength))
        inLength = kG_Console_MaxNameLength;
    std::memcpy(outName, inText, inLength);
    outName[inLength] = 0;
    U_Utils_String_ToUpper(outName);
}

// Walks the whole list, bounded by the link count taken first, and returns the first entry whose
// name matches exactly. Callers pass names already made by Priv_MakeName. Entries without the
// integrity word are skipped.
Priv_Command* G_Console_Priv_FindCommand(const char* inName)
{
    if (sPriv_ListPtr == nullptr)
        return nullptr;
    U_LinkRef ref;
    const int32_t count = sPriv_ListPtr->GetNumLinks();
    for (int32_t i = 0; i < count; ++i) {
        auto* command = static_cast<Priv_Command*>(sPriv_ListPtr->GetNextLinkObject(ref));
        if (command != nullptr && command->integrity == kU_Utils_IntegrityWord && std::strcmp(command->name, inName) == 0)
            return command;
    }
    return nullptr;
}

// Deletes each command that carries the integrity word, then the list. It resets the pointer so
// that a later Init starts a fresh list and a second call does nothing.
void G_Console_Priv_DisposeCommands()
{
    if (sPriv_ListPtr == nullptr)
        return;
    U_LinkRef ref;
    const int32_t count = sPriv_ListPtr->GetNumLinks();
    for (int32_t i = 0; i < count; ++i) {
        auto* command = static_cast<Priv_Command*>(sPriv_ListPtr->GetNextLinkObject(ref));
        if (command != nullptr && command->integrity == kU_Utils_IntegrityWord)
            delete command;
    }
    delete sPriv_ListPtr;
    sPriv_ListPtr = nullptr;
}

void G_Console_Priv_ExecuteLine(const char* inLine)
{
    // An empty line runs nothing and posts nothing, so closing an empty console is silent.
    if (inLine[0] == 0)
        return;
    // Characters from 128 up are passed to the character classes as unsigned values.
    size_t nameLength = 0;
    while (inLine[nameLength] != 0 && !std::isspace(static_cast<unsigned char>(inLine[nameLength])))
        ++nameLength;
    char name[kG_Console_MaxNameLength + 1];
    Priv_MakeName(inLine, nameLength, name);

    // The look-up uses the upper-cased first word, so "help" and "HELP" find the same command.
    const Priv_Command* command = G_Console_Priv_FindCommand(name);
    if (command == nullptr) {
        G_Message_New("Unknown Command", kG_Message_Type_Error, false, nullptr);
        return;
    }
    // The handler may register commands or post messages; keep what it needs by value.
    const bool playSound = command->playSound;
    // The handler gets a copy of the whole line, name included. Whatever the handler leaves in
    // that copy becomes the recall line.
    char line[kPriv_LineSize];
    U_Utils_String_Safe_strncpy(line, inLine, kPriv_LineSize - 1);
    // A command without a handler counts as failed, which gives the failure sound.
    const bool ok = command->handler != nullptr && command->handler(line);
    U_Utils_String_Safe_strncpy(sPriv_LastLine, line, kPriv_LineSize - 1);
    if (playSound)
        U_Sound_Play(G_Res_GetPermSoundID(ok ? kPerm_Sound_Confirm : kPerm_Sound_Failure), kPriv_SoundPriority,
                     kPriv_SoundVolume, true);
}

// Logs every stored command that is not hidden, with its help text, after posting a pointer to the
// log. It always reports success.
bool G_Console_Priv_Cmd_Help(const char*)
{
    G_Message_New("Consult Log File For Commands", kG_Message_Type_Plain, false, nullptr);
    U_App_Log("\n\nConsole Commands Available:\n");
    if (sPriv_ListPtr != nullptr) {
        U_LinkRef ref;
        const int32_t count = sPriv_ListPtr->GetNumLinks();
        for (int32_t i = 0; i < count; ++i) {
            const auto* command = static_cast<const Priv_Command*>(sPriv_ListPtr->GetNextLinkObject(ref));
            if (command != nullptr && !command->hidden)
                U_App_Log("    Command:  \"%s\" - %s", command->name, command->help);
        }
    }
    U_App_Log("\n");
    return true;
}

// Gives the game back the input it held when the console opened: without the keyboard while
// level selection runs, else with it.
void Priv_GiveInputBack()
{
    if (!sPriv_HadInputControl)
        return;
    // The flag is cleared before the hooks run, so a Reset that follows a Close does not hand the
    // input back a second time.
    sPriv_HadInputControl = false;
    // A missing hook counts as level selection not running, so the keyboard is taken back too.
    const bool levelSelect =
        sPriv_InputHooks.levelSelectIsRunning != nullptr && sPriv_InputHooks.levelSelectIsRunning();
    if (sPriv_InputHooks.assumeControl != nullptr)
        sPriv_InputHooks.assumeControl(!levelSelect);
}

void Priv_Close()
{
    // The console is marked closed before the handler runs. Visible stays set and the line is
    // kept, so the executed line keeps being drawn while the console fades out.
    sPriv_Active = false;
    G_Console_Priv_ExecuteLine(sPriv_Line);
    Priv_GiveInputBack();
}
}  // namespace

// Installs RegisterCommand as the hook that lower modules register through. It then makes a fresh
// command list, disposing of one left by an earlier Init.
void G_Console_Init()
{
    U_Manager_Register("Console", true);
    sPriv_ConsoleInitialised = true;
    U_Hooks_SetRegisterCommand(G_Console_RegisterCommand);
    U_Utils_memclr(sPriv_LastLine, sizeof(sPriv_LastLine));
    U_Utils_memclr(sPriv_PromptString, sizeof(sPriv_PromptString));
    // Cleared before Reset so that Reset's give-back calls no input hook during start-up.
    sPriv_HadInputControl = false;
    G_Console_Reset(0);
    G_Console_Priv_DisposeCommands();
    sPriv_ListPtr = new (std::nothrow) U_LinkedList;
    if (sPriv_ListPtr == nullptr)
        U_Assert_MemFailure("sPriv_ListPtr", "G_Console", 90);
    const char* kHelpText = "Logs all available commands to file.";
    G_Console_RegisterCommand("HELP", kHelpText, G_Console_Priv_Cmd_Help, false, true, false);
    G_Console_RegisterCommand("COMMANDS", kHelpText, G_Console_Priv_Cmd_Help, false, true, false);
    G_Console_RegisterCommand("?", kHelpText, G_Console_Priv_Cmd_Help, false, true, false);
}

void G_Console_ShutDown()
{
    // Deregisters even when Init never ran. Disposal only happens after an Init.
    U_Manager_Deregister("Console", true);
    if (!sPriv_ConsoleInitialised)
        return;
    G_Console_Priv_DisposeCommands();
    sPriv_ConsoleInitialised = false;
}

void G_Console_RegisterCommand(const char* inName, const char* inHelp, G_Console_CommandHandler inHandler,
                               bool inPlaySound, bool inDoNotRegister, bool inHidden)
{
    // Before Init there is no list, so registrations are dropped without a log entry, as are those
    // with inDoNotRegister or a null name.
    if (inDoNotRegister || sPriv_ListPtr == nullptr || inName == nullptr)
        return;
    char name[kG_Console_MaxNameLength + 1];
    Priv_MakeName(inName, std::strlen(inName), name);
    // A duplicate is only logged and is still added. Look-ups keep finding the earlier command.
    if (G_Console_Priv_FindCommand(name) != nullptr)
        U_App_Log("ERROR: command was already in the list!  Command: '%s'", name);

    auto* command = new (std::nothrow) Priv_Command;
    if (command == nullptr)
        U_Assert_MemFailure("newCommandPtr", "G_Console", 172);
    command->integrity = kU_Utils_IntegrityWord;
    command->handler = inHandler;
    // Copies the whole name buffer, terminator included.
    std::memcpy(command->name, name, sizeof(name));
    U_Utils_memclr(command->help, sizeof(command->help));
    U_Utils_String_Safe_strncpy(command->help, inHelp != nullptr ? inHelp : "", kG_Console_MaxHelpLength);
    command->playSound = inPlaySound;
    command->hidden = inHidden;
    sPriv_ListPtr->CreateAndAddLink(command);
}

void G_Console_SetInputHooks(const G_Console_InputHooks& inHooks) { sPriv_InputHooks = inHooks; }
G_Console_InputHooks G_Console_GetInputHooks() { return sPriv_InputHooks; }

void G_Console_Reset(unsigned long inTime)
{
    // The input is given back first, while the flag still says whether the console took it.
    Priv_GiveInputBack();
    sPriv_Active = false;
    sPriv_Visible = false;
    sPriv_LastKeyTime = static_cast<uint32_t>(inTime);
    sPriv_FadeAmount = 0;
    U_Utils_memclr(sPriv_Line, sizeof(sPriv_Line));
}

bool G_Console_IsActive() { return sPriv_Active; }

void G_Console_Activate(unsigned long inTime)
{
    // Queued events are dropped, so nothing queued before opening lands in the new line.
    U_App_Event_Clear();
    U_Sound_Play(G_Res_GetPermSoundID(kPerm_Sound_ConsoleOpen), kPriv_SoundPriority, kPriv_SoundVolume, true);
    sPriv_Active = true;
    sPriv_Visible = true;
    sPriv_LastKeyTime = static_cast<uint32_t>(inTime);
    sPriv_FadeAmount = 0;
    U_Utils_memclr(sPriv_Line, sizeof(sPriv_Line));
    // The keys typed now are the console's: the game hands its input, and the keyboard with
    // it, back until the console closes.
    sPriv_HadInputControl =
        sPriv_InputHooks.hasAssumedControl != nullptr && sPriv_InputHooks.hasAssumedControl();
    if (sPriv_InputHooks.releaseControl != nullptr)
        sPriv_InputHooks.releaseControl();
}

// Takes at most one event per call. A timeout acts as Enter: with an idle time of 600 and a last
// key at 1000, a call at 1601 executes the line.
void G_Console_Process(unsigned long inTime)
{
    if (!sPriv_Active)
        return;
    const uint32_t time = static_cast<uint32_t>(inTime);
    const uint32_t idleLimit = static_cast<uint32_t>(G_Res_GetPermInt(kPerm_Float_ConsoleIdleTime));
    const bool timedOut = time > sPriv_LastKeyTime + idleLimit;

    char c = 0;
    // Only a result of 2 counts as a typed character. Other results leave the line alone unless
    // the idle time has run out.
    const bool typed = U_App_Event_GetNext_Fast(c) == 2;
    if (!typed && !timedOut)
        return;
    // Both a key and a timeout restart the idle clock.
    sPriv_LastKeyTime = time;
    const size_t n = std::strlen(sPriv_Line);
    // When a key arrives together with the timeout, the key is dropped and the line executes.
    if (n >= static_cast<size_t>(kG_Console_MaxLineLength) || timedOut)
        c = kG_Console_Char_Enter;

    switch (c) {
    case kG_Console_Char_Recall:
        // Recall replaces the line being typed. With no earlier line it does nothing.
        if (sPriv_LastLine[0] != 0)
            U_Utils_String_Safe_strncpy(sPriv_Line, sPriv_LastLine, kPriv_LineSize - 1);
        return;
    case kG_Console_Char_Backspace:
        // Backspace on an empty line is ignored.
        if (n > 0)
            sPriv_Line[n - 1] = 0;
        return;
    case kG_Console_Char_Enter:
    case kG_Console_Char_Return:
        Priv_Close();
        return;
    // These two characters never enter the line.
    case kG_Console_Char_Grave:
    case kG_Console_Char_Tilde:
        return;
    default:
        // Any other character is appended, control characters included. Because n is at most 29
        // here, both writes stay inside the 32-byte buffer.
        sPriv_Line[n] = c;
        sPriv_Line[n + 1] = 0;
        return;
    }
}

void G_Console_BuildDrawList()
{
    if (!sPriv_Visible)
        return;
    // The prompt is fetched once and cached. If it cannot be read, the file-failure assertion is
    // raised.
    if (sPriv_PromptString[0] == 0 &&
        !U_Pak_GetString(kG_Res_TagID_StringList_Interface, kG_Res_PermInterfaceString_ConsolePrompt,
                         sPriv_PromptString, sizeof(U_Utils_String8)))
        U_Assert_FileFailure("U_Pak_GetString(kG_Res_TagID_StringList_Interface, "
                             "kG_Res_PermInterfaceString_ConsolePrompt, sPriv_PromptString, "
                             "sizeof(U_Utils_String8))",
                             "G_Console", 354);

    if (!sPriv_Active) {
        // A closed console fades by its step each frame and always ends invisible: the
        // fade stops at 32 whatever the step, and a step below 1 is taken as 1.
        int32_t step = G_Res_GetPermInt(kPerm_Float_ConsoleFadeStep);
        if (step < 1)
            step = 1;
        // The step is compared with the room left before it is added, so the amount cannot wrap.
        // For example, with the fade at 30 and a step of 4, the room is 2, so the fade jumps to 32
        // and the console turns invisible without drawing.
        const uint32_t room = kU_Pixel16_Invisible - sPriv_FadeAmount;
        sPriv_FadeAmount = static_cast<uint32_t>(step) >= room ? kU_Pixel16_Invisible : sPriv_FadeAmount + step;
        if (sPriv_FadeAmount >= kU_Pixel16_Invisible) {
            sPriv_FadeAmount = kU_Pixel16_Invisible;
            sPriv_Visible = false;
            return;
        }
    }
    // While the console is open the fade is 0, so the prompt and the line are opaque.
    const int32_t fade = static_cast<int32_t>(sPriv_FadeAmount);

    G_Text_Settings prompt;
    G_Text_GetPermTextSetting(kG_Text_PermFormat_ConsolePrompt, &prompt);
    U_Utils_String_Safe_strncpy(prompt.text, sPriv_PromptString, sizeof(prompt.text) - 1);
    prompt.blendAmount = fade;
    prompt.drawNow = false;
    // The colour strip fades from its format's own blend amount. Once the sum passes invisibility
    // the strip is not drawn at all.
    prompt.colorStrip_BlendAmount += fade;
    if (prompt.colorStrip_BlendAmount > static_cast<int32_t>(kU_Pixel16_Invisible))
        prompt.colorStrip_Do = false;
    prompt.renderLayer = kPriv_ConsoleLayer;
    G_Text_Draw(&prompt, nullptr);

    // The line is only queued when something has been typed. Both items go on layer 15 and are not
    // drawn at once.
    if (sPriv_Line[0] != 0) {
        G_Text_Settings line;
        G_Text_GetPermTextSetting(kG_Text_PermFormat_ConsoleLine, &line);
        U_Utils_String_Safe_strncpy(line.text, sPriv_Line, sizeof(line.text) - 1);
        line.blendAmount = fade;
        line.drawNow = false;
        line.renderLayer = kPriv_ConsoleLayer;
        G_Text_Draw(&line, nullptr);
    }
}

bool G_Console_IsVisible() { return sPriv_Visible; }
// Points into the console's own buffer, which changes as keys are typed.
const char* G_Console_GetLine() { return sPriv_Line; }
