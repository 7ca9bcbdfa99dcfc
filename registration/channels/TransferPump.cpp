#include "registration/channels/TransferPump.h"

#include "platform/system/WinTime.h"
#include "platform/windows/WinUser.h"
#include "platform/afx/CWinApp.h"

namespace {

struct IdleRegistration {
    TransferIdleCallback callback = nullptr;
    HWND window = nullptr;
};

IdleRegistration& TheIdleRegistration() {
    static IdleRegistration registration;
    return registration;
}

}  // namespace

LONG& TransferCancelFlag() {
    static LONG flag = 0;
    return flag;
}

void SetIdleCallback(TransferIdleCallback callback, HWND window) {
    TheIdleRegistration().callback = callback;
    TheIdleRegistration().window = window;
}

bool PumpPendingMessages(bool* cancelled) {
    const IdleRegistration registration = TheIdleRegistration();
    if (registration.callback != nullptr) registration.callback(registration.window);
    if (TransferCancelFlag() != 0) {
        if (cancelled != nullptr) *cancelled = true;
        return true;
    }
    CWinApp* app = AfxGetApp();
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (app == nullptr || !app->PreTranslateMessage(&message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    if (app != nullptr)
        for (LONG count = 0; app->OnIdle(count); ++count) {
        }
    return false;
}

void DelayTenths(int tenths) { ProcessClockSleep(static_cast<LONG>(tenths) * (PROCESS_CLOCKS_PER_SEC / 10)); }
