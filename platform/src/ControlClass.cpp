// The system classes of the dialog and the standard controls (ControlClass.h).
#include "platform/src/ControlClass.h"
#include "platform/src/WindowManager.h"

namespace kqplatform::wm {

WNDCLASSEXW ControlClassOf(LPCWSTR name, WNDPROC proc, UINT style, int extraBytes) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_GLOBALCLASS | style;
    windowClass.lpfnWndProc = proc;
    windowClass.cbWndExtra = extraBytes;
    windowClass.lpszClassName = name;
    return windowClass;
}

ControlClassRegistrar::ControlClassRegistrar(LPCWSTR name, WNDPROC proc, UINT style, int extraBytes) {
    RegisterSystemClass(ControlClassOf(name, proc, style, extraBytes));
}

}  // namespace kqplatform::wm
