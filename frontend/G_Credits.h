// The credits screen: the lines of a string list shown page by page over the menu background,
// each page faded in, held for the time its page line gives and faded out.
#pragma once
#include "G_GameObject_ID.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One page of credits as read from the list.
struct G_Credits_Page {
    struct Line {
        bool title;        // a title line, else a body line
        std::string text;  // what is shown
    };
    std::vector<Line> lines;
    int32_t pageTicks;    // how long the page stays; the previous page's time when its page line gave none
    unsigned nextLine;    // where the next page starts reading
    bool more;            // false when an empty or missing line ended the credits
};

// Reads line inIndex of the list into outText (inSize bytes); false when there is no such line
// or it is empty.
typedef std::function<bool(unsigned inIndex, char* outText, int inSize)> G_Credits_LineReader;

// Reads one page from inFirstLine on: title lines ("<title>" and the text after it) and body
// lines until a page line ("<page n>", which sets the time) or an empty or missing line (which
// ends the credits after this page).
G_Credits_Page G_Credits_ReadPage(const G_Credits_LineReader& inReader, unsigned inFirstLine,
                                  int32_t inPreviousPageTicks);

// Runs the screen on the string list; true when the user pressed N or n (a new game).
bool G_Credits_Display(G_GameObject_ID inStringListID);
