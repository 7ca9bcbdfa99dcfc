// The notifications the standard controls send their parents (ControlNotify.h).
#include "platform/src/controls/ControlNotify.h"

namespace kqplatform::wm {

// Sends a control's notifications to its parent synchronously, so the parent may have changed the
// control by the time either function returns.
void NotifyParentCommand(HWND control, WORD code) {
    HWND parent = GetParent(control);
    if (parent == nullptr) return;
    SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}

LRESULT NotifyParent(HWND control, NMHDR& header, UINT code) {
    // The header is filled before the parent is looked up, so the caller finds it set even without
    // one.
    header.hwndFrom = control;
    header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(control));
    header.code = code;
    HWND parent = GetParent(control);
    if (parent == nullptr) return 0;
    return SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

}  // namespace kqplatform::wm
