// The kit's headless switch (no SDL at all: Kit_Init starts nothing, message boxes and web
// addresses reach no screen) and the message-box sink that tests set to receive the boxes.
#include "Kit_System.h"

#include "Kit_Headless.h"

namespace {
bool sPriv_Headless = false;
const Kit_MessageBoxSink* sPriv_Sink = nullptr;
}  // namespace

void Kit_SetHeadless(bool headless) { sPriv_Headless = headless; }
bool Kit_IsHeadless() { return sPriv_Headless; }

void Kit_SetMessageBoxSink(const Kit_MessageBoxSink* sink) { sPriv_Sink = sink; }

bool Kit_Priv_Sink_Message(const char* inTitle, const char* inText)
{
    if (sPriv_Sink == nullptr || !sPriv_Sink->onMessage)
        return false;
    sPriv_Sink->onMessage(inTitle, inText);
    return true;
}

bool Kit_Priv_Sink_YesNo(const char* inTitle, const char* inText, const char* inYesLabel, const char* inNoLabel,
                         bool& outAnswer)
{
    if (sPriv_Sink == nullptr)
        return false;
    if (sPriv_Sink->onTwoOption)
        outAnswer = sPriv_Sink->onTwoOption(inTitle, inText, inYesLabel, inNoLabel);
    else if (sPriv_Sink->onYesNo)
        outAnswer = sPriv_Sink->onYesNo(inTitle, inText);
    else
        return false;
    return true;
}
