// The system classes of the standard controls (ControlClass.h).
#include "platform/src/ControlClass.h"
#include "platform/src/WindowManager.h"

namespace kqplatform::wm {

ControlClassRegistrar::ControlClassRegistrar(LPCWSTR name, WNDPROC proc, UINT style, int extraBytes) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_GLOBALCLASS | style;
    windowClass.lpfnWndProc = proc;
    windowClass.cbWndExtra = extraBytes;
    windowClass.lpszClassName = name;
    RegisterSystemClass(windowClass);
}

}  // namespace kqplatform::wm
