// On-screen messages: short lines any module can post during play or level selection,
// stacked down from their format's position newest first, shown for a set number of frames
// and then faded out. A message may carry a live value printed after its text every frame.
#pragma once
#include "G_Text.h"

#include <cstdint>

// The type chooses the text format only.
enum G_Message_Type : int32_t {
    kG_Message_Type_Plain = 0,
    kG_Message_Type_Error = 1,
    kG_Message_Type_LiveValue = 2,
};

// The longest stored text (longer texts are cut) and the longest drawn line with its value.
constexpr int kG_Message_MaxTextLength = 63;
constexpr int kG_Message_MaxLineLength = 127;

void G_Message_Init();
void G_Message_ShutDown();
// Empties the list and sets the time back to 0.
void G_Message_ResetAtLevelStart();

// Posts a message. With a callback already in the list, that message is unpinned instead and
// nothing is posted. Empty texts, and new messages while the list is full, are dropped.
void G_Message_New(const char* inText, G_Message_Type inType, bool inUpperCase, int (*inValueCallback)());
// Ages the list at a frame-interface time: at most one faded-out message leaves per frame.
void G_Message_Process(unsigned long inTime);
// Queues every message for drawing.
void G_Message_BuildDrawList();

int32_t G_Message_GetNumMessages();
// The text record of message inIndex (in list order: pinned messages first) as it is drawn
// this frame; false when there is no such message or it would not be drawn.
bool G_Message_GetLineSettings(int32_t inIndex, G_Text_Settings* outSettings);
