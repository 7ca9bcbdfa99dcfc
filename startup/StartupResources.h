#pragma once
// The startup menu's resources, registered by the program at its start:
// the language dialog's template (dialogs/Startup.dlg), its cursor, icon,
// menu, accelerators, class name string and pictures (resources/).
#include "platform/system/WinTypes.h"

// Generated from dialogs/ (scripts/gen_dialogs.py).
void RegisterDialogTemplatesStartup(HINSTANCE module);
