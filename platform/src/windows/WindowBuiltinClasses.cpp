// The system classes every process has: the dialog class and the standard
// controls, each with its own procedure. Classes registered later replace
// them (RegisterSystemClass).
#include "platform/src/windows/WindowBuiltinClasses.h"
#include "platform/src/controls/ButtonControl.h"
#include "platform/src/controls/ControlClass.h"
#include "platform/src/controls/EditControl.h"
#include "platform/src/controls/StaticControl.h"
#include "platform/src/windows/WindowManager.h"
#include "platform/system/WinError.h"
#include "platform/gdi/WinPaint.h"
#include "platform/gdi/WinUserDraw.h"
#include "platform/windows/WinInput.h"

namespace kqplatform::wm {

LRESULT DefControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = DefWindowProcW(control, message, wParam, lParam);
    if (message == WM_SETTEXT || message == WM_ENABLE) InvalidateRect(control, nullptr, TRUE);
    return result;
}

void AddBuiltinClasses(State& state) {
    const WNDCLASSEXW classes[] = {
        ControlClassOf(u"#32770", DefDlgProcW, CS_DBLCLKS | CS_SAVEBITS, DLGWINDOWEXTRA),
        ControlClassOf(u"Button", ButtonProc, CS_DBLCLKS | CS_PARENTDC, kButtonWindowExtra),
        ControlClassOf(u"Edit", EditControlProc, CS_DBLCLKS | CS_PARENTDC, kEditWindowExtra),
        ControlClassOf(u"Static", StaticProc, CS_DBLCLKS | CS_PARENTDC, kStaticWindowExtra),
        ControlClassOf(u"ScrollBar", DefWindowProcW, CS_DBLCLKS | CS_PARENTDC, 0),
    };
    for (const WNDCLASSEXW& windowClass : classes) state.classes.push_back(MakeSystemClass(windowClass));
}

}  // namespace kqplatform::wm
