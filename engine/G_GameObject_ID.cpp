// Conversions between tag identifiers and their four-character texts.
#include "G_GameObject_ID.h"

#include "U_App.h"

#include <cstring>

void G_GameObject_GetStringID(G_GameObject_ID inID, char outText[5])
{
    std::memset(outText, 0, 5);
    std::memcpy(outText, &inID, 4);
}

G_GameObject_ID G_GameObject_ConvertStringToID(const char* inText)
{
    if (inText == nullptr || std::strlen(inText) < 4) {
        U_App_Log("DEBUG: G_GameObject_ConvertStringToID - input string not long enough.");
        return kG_GameObject_ID_None;
    }
    G_GameObject_ID id;
    std::memcpy(&id, inText, 4);
    return id;
}
