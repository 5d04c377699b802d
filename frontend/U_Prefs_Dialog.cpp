// The preferences dialog on the live record.
#include "U_Prefs_Dialog.h"

#include "U_Prefs.h"
#include "W_Configuration.h"

void U_Prefs_Dialog(bool inFirstStart) { U_Configuration_Configure(U_Prefs_GetLive(), inFirstStart); }
