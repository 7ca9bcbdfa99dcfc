// The system classes of the dialog and the standard controls (ControlClass.h).
#include "platform/src/controls/ControlClass.h"
#include "platform/src/windows/WindowManager.h"
#include "platform/system/WinString.h"

namespace kqplatform::wm {

// Builds the window class records of the controls and, through ControlClassRegistrar, hands each
// one to RegisterSystemClass as soon as the registrar object is made.
WNDCLASSEXW ControlClassOf(LPCWSTR name, WNDPROC proc, UINT style, int extraBytes) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_GLOBALCLASS | style;
    windowClass.lpfnWndProc = proc;
    windowClass.cbWndExtra = extraBytes;
    windowClass.lpszClassName = name;
    return windowClass;
}

bool HasClassName(HWND window, LPCWSTR className) {
    // A failed GetClassNameW answers 0, so a window that is already gone matches no class name.
    WCHAR name[256] = {};
    return GetClassNameW(window, name, 256) > 0 && _wcsicmp(name, className) == 0;
}

ControlClassRegistrar::ControlClassRegistrar(LPCWSTR name, WNDPROC proc, UINT style, int extraBytes) {
    RegisterSystemClass(ControlClassOf(name, proc, style, extraBytes));
}

}  // namespace kqplatform::wm
