// The system classes every process has: the dialog class and the standard
// controls, each with its own procedure. Classes registered later replace
// them (RegisterSystemClass).
#include "platform/src/WindowBuiltinClasses.h"
#include "platform/src/ButtonControl.h"
#include "platform/src/EditControl.h"
#include "platform/src/StaticControl.h"
#include "platform/src/WindowManager.h"
#include "platform/WinError.h"
#include "platform/WinPaint.h"
#include "platform/WinUserDraw.h"
#include "platform/WinInput.h"

namespace kqplatform::wm {

LRESULT DefControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = DefWindowProcW(control, message, wParam, lParam);
    if (message == WM_SETTEXT || message == WM_ENABLE) InvalidateRect(control, nullptr, TRUE);
    return result;
}

namespace {

WNDCLASSEXW SystemClass(LPCWSTR name, WNDPROC proc, int extra, UINT style) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = style | CS_GLOBALCLASS;
    windowClass.lpfnWndProc = proc;
    windowClass.cbWndExtra = extra;
    windowClass.lpszClassName = name;
    return windowClass;
}

}  // namespace

void AddBuiltinClasses(State& state) {
    const WNDCLASSEXW classes[] = {
        SystemClass(u"#32770", DefDlgProcW, DLGWINDOWEXTRA, CS_DBLCLKS | CS_SAVEBITS),
        SystemClass(u"Button", ButtonProc, kButtonWindowExtra, CS_DBLCLKS | CS_PARENTDC),
        SystemClass(u"Edit", EditControlProc, kEditWindowExtra, CS_DBLCLKS | CS_PARENTDC),
        SystemClass(u"Static", StaticProc, kStaticWindowExtra, CS_DBLCLKS | CS_PARENTDC),
        SystemClass(u"ScrollBar", DefWindowProcW, 0, CS_DBLCLKS | CS_PARENTDC),
    };
    for (const WNDCLASSEXW& windowClass : classes) state.classes.push_back(MakeSystemClass(windowClass));
}

}  // namespace kqplatform::wm
