// The conversion of texts to tag identifiers, which logs a text too short to hold one.
#include "G_GameObject_ID.h"

#include "U_App.h"

#include <cstring>

G_GameObject_ID G_GameObject_ConvertStringToID(const char* inText)
{
    if (inText == nullptr || std::strlen(inText) < 4) {
        U_App_Log("DEBUG: G_GameObject_ConvertStringToID - input string not long enough.");
        return kG_GameObject_ID_None;
    }
    return F_ID_FromBytes(inText);
}
