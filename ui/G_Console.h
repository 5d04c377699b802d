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

// Closed and invisible at once; the typed line is cleared, the recall line kept.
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
