// The progress lines of the loading screen: one line per loading step, stacked down from the
// position of their text format, each new one faded in, and all faded out at the end.
#pragma once

// Writes a loading-screen line. With inNewLine (or when there is no line yet) a new line is
// started, at least the set number of ticks after the previous one; otherwise the last line's
// text is replaced. Nothing is written for an empty text or while the font is not loaded.
void G_Interface_Progress_Display(const char* inText, bool inNewLine, bool inFadeIn);
// The lines of one loading step, whose interface string inLoading names what is loading: the
// step's first line (inLoading as a format with one empty text argument) as a new line, then
// for each item loaded inLoading followed by the item's name in place of the last line.
void G_Interface_Progress_DisplayStep(const char* inLoading);
void G_Interface_Progress_DisplayItem(const char* inLoading, const char* inItemName);
// Fades every progress line out and deletes them.
void G_Interface_Progress_FadeOut();
// Deletes every progress line at once (the menu starts with none).
void G_Interface_Progress_Clear();
