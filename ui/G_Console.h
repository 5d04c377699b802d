// The developer console: a one-line command console drawn over the game. Modules register
// named commands with a help text and a handler; Enter runs the handler of the line's first
// word with the whole line.
#pragma once
#include "U_Hooks.h"

#include <cstdint>

// A command's handler gets the whole line as typed and answers success.
typedef U_Hooks_CommandHandler G_Console_CommandHandler;

// The longest command name, line and help text (terminators not counted).
constexpr int kG_Console_MaxNameLength = 31;
constexpr int kG_Console_MaxHelpLength = 255;
// A line this long executes on the next key, which is not added.
constexpr int kG_Console_MaxLineLength = 30;

// The characters the console handles itself.
constexpr char kG_Console_Char_Backspace = 8;
constexpr char kG_Console_Char_Enter = 10;
constexpr char kG_Console_Char_Return = 13;
constexpr char kG_Console_Char_Recall = 30;
constexpr char kG_Console_Char_Grave = 96;
constexpr char kG_Console_Char_Tilde = 126;

void G_Console_Init();
void G_Console_ShutDown();

// With inDoNotRegister the command is not stored: it does not exist at run time. A name is
// kept upper-cased and cut to 31 characters; a second command of the same name is logged and
// kept, and look-ups find the first.
void G_Console_RegisterCommand(const char* inName, const char* inHelp, G_Console_CommandHandler inHandler,
                               bool inPlaySound, bool inDoNotRegister, bool inHidden);

// The game's hold on the input devices, which the console takes while it is open and gives
// back when it closes or is reset: the game's input module hands in the first three when it
// starts, the menus the question whether level selection runs (where the game takes the
// devices back without the keyboard). Until then the console has nothing to take.
struct G_Console_InputHooks {
    bool (*hasAssumedControl)() = nullptr;
    void (*releaseControl)() = nullptr;
    void (*assumeControl)(bool inTakeKeyboard) = nullptr;
    bool (*levelSelectIsRunning)() = nullptr;
};
void G_Console_SetInputHooks(const G_Console_InputHooks& inHooks);
// The hooks in force, so that a module can set its own and keep the others.
G_Console_InputHooks G_Console_GetInputHooks();

// Closed and invisible at once; the typed line is cleared, the recall line kept, and input
// the console took from the game is given back.
void G_Console_Reset(unsigned long inTime);
bool G_Console_IsActive();
void G_Console_Activate(unsigned long inTime);
// Handles at most one typed character of an open console (times are frame-interface times).
void G_Console_Process(unsigned long inTime);
// Queues the prompt and the line; a closed console fades out frame by frame until invisible.
void G_Console_BuildDrawList();

// What the console shows: whether it is drawn at all, and the line being typed.
bool G_Console_IsVisible();
const char* G_Console_GetLine();
