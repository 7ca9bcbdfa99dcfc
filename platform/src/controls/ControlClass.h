#pragma once
// The system classes of the dialog and the standard controls.
#include "platform/windows/WinUser.h"

namespace kqplatform::wm {

// A system class: a global class (CS_GLOBALCLASS and style) with proc and
// extraBytes window bytes.
WNDCLASSEXW ControlClassOf(LPCWSTR name, WNDPROC proc, UINT style, int extraBytes);

// Registers ControlClassOf when made, as a namespace-scope object of the
// control's source is at load; by default the window bytes are one
// LONG_PTR, the control's state record.
class ControlClassRegistrar {
public:
    ControlClassRegistrar(LPCWSTR name, WNDPROC proc, UINT style, int extraBytes = sizeof(LONG_PTR));
};

// Whether the window's class is named className (ASCII letters folded, as
// class names compare).
bool HasClassName(HWND window, LPCWSTR className);

// The record a standard control keeps in its first window bytes: attached
// at WM_NCCREATE, deleted at WM_NCDESTROY, null before and after.
template <class State>
State* ControlStateOf(HWND control) {
    return reinterpret_cast<State*>(GetWindowLongPtrW(control, 0));
}

template <class State>
void AttachControlState(HWND control, State* state) {
    SetWindowLongPtrW(control, 0, reinterpret_cast<LONG_PTR>(state));
}

// Clears the window bytes, then deletes the record.
template <class State>
void DeleteControlState(HWND control) {
    State* state = ControlStateOf<State>(control);
    SetWindowLongPtrW(control, 0, 0);
    delete state;
}

}  // namespace kqplatform::wm
