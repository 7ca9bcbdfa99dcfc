#pragma once
// The system classes of the standard controls.
#include "platform/WinUser.h"

namespace kqplatform::wm {

// Registers a standard control's system class when made, as a
// namespace-scope object of the control's source is at load: a global class
// (CS_GLOBALCLASS and style) with proc and extraBytes window bytes (by
// default one LONG_PTR, the control's state record).
class ControlClassRegistrar {
public:
    ControlClassRegistrar(LPCWSTR name, WNDPROC proc, UINT style, int extraBytes = sizeof(LONG_PTR));
};

}  // namespace kqplatform::wm
