#pragma once
// Subclassing a control's window for its wrapper: the wrapper is kept in
// GWLP_USERDATA and a procedure of its class takes the window's messages,
// calling Owner::windowProc, which passes on what it does not consume with
// CallWindowProcW to the procedure it replaced.
#include "platform/windows/WinUser.h"

template <class Owner>
LRESULT CALLBACK UIForwardToWrapper(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return owner->windowProc(window, message, wParam, lParam);
}

// Returns the replaced procedure; null, and nothing changed, without a window.
template <class Owner>
WNDPROC UISubclassWindow(HWND window, Owner* owner) {
    if (window == nullptr) return nullptr;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
    return reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&UIForwardToWrapper<Owner>)));
}

// Puts the replaced procedure back and forgets the wrapper.
inline void UIUnsubclassWindow(HWND window, WNDPROC previous) {
    if (window == nullptr || previous == nullptr || !IsWindow(window)) return;
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
}
