#pragma once
// The common dialogs' shared CommDlgExtendedError answer (FileDialog.cpp).
#include "platform/system/WinTypes.h"

namespace kqplatform::filedialog {
void SetExtendedError(DWORD error);
}  // namespace kqplatform::filedialog
