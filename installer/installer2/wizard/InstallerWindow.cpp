/*
 * Answers the messages of the installer's hidden window: the data module handed over at creation
 * is kept with the window, and download percentages go on to its progress page.
 */
#include "installer/installer2/wizard/InstallerWindow.h"

#include "installer/installer2/wizard/InstallerDataModule.h"

LRESULT CALLBACK InstallerWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const CREATESTRUCTW* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* module = reinterpret_cast<InstallerDataModule*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Windows can send a message such as WM_GETMINMAXINFO ahead of WM_NCCREATE, before the module
    // is stored.
    if (module == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    switch (message) {
    case WM_NCCREATE:
    case WM_NCDESTROY:
        return 1;
    case kDownloadProgressMessage:
        if (module->progressPage != nullptr) module->progressPage->ShowPercent(static_cast<int>(wParam));
        return 1;
    default:
        return 0;
    }
}
