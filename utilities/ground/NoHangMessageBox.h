#pragma once
// The message box that never blocks a service process, used from the locks
// up; shared by every area through ZelorUtilities.h.
#include "utilities/ground/KqUtilApi.h"
#include "platform/system/WinTypes.h"

namespace ZelorUtilities {

// True in the spooler and in services: no user sees a box there.
KQUTIL_API bool MayBeANonInteractiveProcess();
// A message box that never blocks a service process: in the spooler or a
// service it is recorded and answered at once; elsewhere it goes to the
// message-box sink. Returns the button pressed (IDNO when nothing answers).
KQUTIL_API int NoHangDebugMessageBox(HWND owner, const WCHAR* text, const WCHAR* caption, UINT style);

}  // namespace ZelorUtilities
