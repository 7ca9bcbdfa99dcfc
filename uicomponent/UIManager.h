#pragma once
// The UI manager's declarations that the frame classes share: the modes in
// which a host creates the user interface.
#include "uicomponent/KqGuiApi.h"

// What the user interface shows: 1 the job's settings, 2 the printer's,
// 3 one page as a dialog, 4 the LAN-fax sheet.
enum UIMode : int { UI_MODE_DOCUMENT = 1, UI_MODE_PRINTER = 2, UI_MODE_DIALOG = 3, UI_MODE_LANFAX = 4 };
