#pragma once
// The system classes of the dialog and the standard controls.
#include "platform/WinUser.h"

namespace kqplatform::wm {

// A system class: a global class (CS_GLOBALCLASS and
// style) with proc and extraBytes window bytes.
WNDCLASSEXW ControlClassOf(LPCWSTR name, WNDPROC proc, UINT style, int extraBytes);

// Registers ControlClassOf when made, as a namespace-scope object of the
// control's source is at load; by default the window bytes are one
// LONG_PTR, the control's state record.
class ControlClassRegistrar {
public:
    ControlClassRegistrar(LPCWSTR name, WNDPROC proc, UINT style, int extraBytes = sizeof(LONG_PTR));
};

}  // namespace kqplatform::wm
