// The preferences dialog on the live preferences record: at the very first start and from the
// main menu's preferences button.
#pragma once

// inFirstStart tells the first-start call from the menu's; the dialog does not use it.
void U_Prefs_Dialog(bool inFirstStart);
