// Notice requests, remembered until the notice module exists.
#include "G_Notice.h"

#include "U_Utils.h"

namespace {
G_Notice_Test_LastRequest sPriv_Last = {};
}  // namespace

void G_Notice_Request(const G_Notice_Settings* inSettings, int inTime)
{
    ++sPriv_Last.count;
    sPriv_Last.time = inTime;
    sPriv_Last.end = inSettings == nullptr || inSettings->text == nullptr;
    sPriv_Last.text[0] = 0;
    if (sPriv_Last.end)
        return;
    U_Utils_String_Safe_strncpy(sPriv_Last.text, inSettings->text, static_cast<int>(sizeof sPriv_Last.text) - 1);
    sPriv_Last.fadeIn = inSettings->fadeIn;
    sPriv_Last.format = inSettings->format;
}

G_Notice_Test_LastRequest G_Notice_Test_GetLastRequest() { return sPriv_Last; }
void G_Notice_Test_Reset() { sPriv_Last = {}; }
