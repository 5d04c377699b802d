// Writers of the game's text tags: string lists (lines ended by a carriage return alone), the
// number, rectangle, colour and identifier lists, and text formats in the tagged-text form
// "#name <value>" (F_ListText.h), each entry on a line of its own ended by a line feed. Every
// text tag is stored scrambled with the game's own byte scrambler.
#pragma once
#include "F_Bytes.h"
#include "F_ListText.h"

#include <string>
#include <utility>
#include <vector>

// The bytes of a text tag as stored: the text passed through the game's scrambler.
F_Bytes T_TagText_Scrambled(const std::string& inText);

// Lines joined by carriage returns; a line may be empty only where its reader allows it.
std::string T_TagText_StringList(const std::vector<std::string>& inLines);

// One entry "#name <value>" per line. Names are comments for people: they hold no "#", "<" or ">".
typedef F_ListText_Entry T_TagText_Entry;
std::string T_TagText_Entries(const std::vector<T_TagText_Entry>& inEntries);

// Value texts of the list entries.
std::string T_TagText_Number(double inValue);
std::string T_TagText_Rect(int inLeft, int inTop, int inRight, int inBottom);
std::string T_TagText_Color(int inRed, int inGreen, int inBlue);   // RRGGBB from 8-bit channels
std::string T_TagText_Bool(bool inValue);
