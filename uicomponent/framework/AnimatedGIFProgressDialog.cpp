#include "uicomponent/framework/AnimatedGIFProgressDialog.h"

#include "uicomponent/ground/UIDllMain.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/windows/WinDialog.h"
#include "platform/system/WinError.h"
#include "platform/gdi/WinPaint.h"

namespace {

const UINT kProgressLanguageText = 40586;  // "HEB" where the UI reads right to left
const int kProgressTemplate = 101;
const DWORD kReadyWait = 500;
const DWORD kEndWait = 2000;

}  // namespace

AnimatedGIFProgressDialog::AnimatedGIFProgressDialog(HWND owner, const CZString& caption, WORD resource, SIZE gifSize)
    : title(caption), ownerWindow(owner), gifResource(resource), gifWidth(gifSize.cx), gifHeight(gifSize.cy) {
    SIZE dialogSize{gifSize.cx + 10, gifSize.cy + 20};
    RECT ownerRect{0, 0, 0, 0};
    if (owner != nullptr && GetWindowRect(owner, &ownerRect)) {
        dialogSize = SIZE{ownerRect.right - ownerRect.left, ownerRect.bottom - ownerRect.top};
    }
    Start(dialogSize);
}

AnimatedGIFProgressDialog::AnimatedGIFProgressDialog(HWND owner, const CZString& caption, WORD resource, SIZE gifSize,
                                                     SIZE dialogSize)
    : title(caption), ownerWindow(owner), gifResource(resource), gifWidth(gifSize.cx), gifHeight(gifSize.cy) {
    Start(dialogSize);
}

void AnimatedGIFProgressDialog::Start(SIZE dialogSize) {
    rightToLeft = TextResourceLoader::LoadStringW(kProgressLanguageText).CompareNoCase(u"HEB") == 0;
    dialogWidth = dialogSize.cx;
    dialogHeight = dialogSize.cy;
    waitCursor = LoadCursorW(nullptr, IDC_WAIT);
    readyEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    dialogThread = CreateThread(nullptr, 0, &AnimatedGIFProgressDialog::DialogThread, this, 0, nullptr);
}

AnimatedGIFProgressDialog::~AnimatedGIFProgressDialog() {
    StopActivity();
    if (gifWindow != nullptr && IsWindow(gifWindow)) DestroyWindow(gifWindow);
    gifWindow = nullptr;
    if (readyEvent != nullptr) CloseHandle(readyEvent);
}

void AnimatedGIFProgressDialog::StopActivity() {
    if (readyEvent == nullptr || dialogThread == nullptr) return;
    // Ready, or the thread ended without a dialog: whichever comes first.
    HANDLE either[] = {readyEvent, dialogThread};
    WaitForMultipleObjects(2, either, FALSE, kReadyWait);
    HWND dialog = dialogWindow;
    if (dialog != nullptr && IsWindow(dialog)) SendMessageW(dialog, WM_CLOSE, 0, 0);
    if (ownerWindow != nullptr) SetForegroundWindow(ownerWindow);
    if (WaitForSingleObject(dialogThread, kEndWait) == WAIT_TIMEOUT) {
        OutputDebugStringW(u"AnimatedGIFProgressDialog: the dialog has not ended after 2000 ms; waiting on");
        // A dialog that started late is closed as soon as it is ready.
        while (WaitForSingleObject(dialogThread, kEndWait) == WAIT_TIMEOUT) {
            dialog = dialogWindow;
            if (dialog != nullptr && IsWindow(dialog)) PostMessageW(dialog, WM_CLOSE, 0, 0);
        }
    }
    CloseHandle(dialogThread);
    dialogThread = nullptr;
    dialogWindow = nullptr;
}

DWORD AnimatedGIFProgressDialog::DialogThread(LPVOID parameter) {
    DialogBoxParamW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(kProgressTemplate), nullptr,
                    &AnimatedGIFProgressDialog::DialogProcedure, reinterpret_cast<LPARAM>(parameter));
    return 0;
}

INT_PTR AnimatedGIFProgressDialog::DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<AnimatedGIFProgressDialog*>(lParam);
        SetWindowLongPtrW(dialog, GWLP_USERDATA, lParam);
        if (self->rightToLeft) {
            SetWindowLongPtrW(dialog, GWL_EXSTYLE, GetWindowLongPtrW(dialog, GWL_EXSTYLE) ^ WS_EX_LAYOUTRTL);
            InvalidateRect(dialog, nullptr, TRUE);
        }
    }
    auto* self = reinterpret_cast<AnimatedGIFProgressDialog*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
    return self != nullptr ? self->HandleMessage(dialog, message, wParam, lParam) : 0;
}

INT_PTR AnimatedGIFProgressDialog::HandleMessage(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OnInitDialog(dialog);
            return 0;
        case WM_CLOSE:
            EndDialog(dialog, 0);
            return 1;
        case WM_SETCURSOR:
            SetCursor(waitCursor);
            return 1;
        case WM_WINDOWPOSCHANGING:
            if (shown && lParam != 0) reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOMOVE;
            return 0;
        default:
            return 0;
    }
}

void AnimatedGIFProgressDialog::OnInitDialog(HWND dialog) {
    dialogWindow = dialog;
    SetWindowTextW(dialog, title.c_str());
    RECT area{0, 0, 0, 0};
    GetWindowRect(ownerWindow != nullptr ? ownerWindow : GetDesktopWindow(), &area);
    const LONG areaWidth = area.right - area.left;
    const LONG areaHeight = area.bottom - area.top;
    const LONG x = dialogWidth < areaWidth ? area.left + (areaWidth - dialogWidth) / 2 : area.left;
    const LONG y = dialogHeight < areaHeight ? area.top + (areaHeight - dialogHeight) / 2 : area.top;
    MoveWindow(dialog, x, y, dialogWidth, dialogHeight, TRUE);
    RECT bounds{0, 0, 0, 0};
    GetWindowRect(dialog, &bounds);
    gifWindow = CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW,
                                (bounds.right - bounds.left - gifWidth) / 2, (bounds.bottom - bounds.top - gifHeight) / 2,
                                gifWidth, gifHeight, dialog, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kGifWindowId)),
                                GetUIDllModuleHandle(), nullptr);
    if (gifWindow != nullptr) {
        animation.Initialize(gifWindow);
        if (animation.Load(GetUIDllModuleHandle(), MAKEINTRESOURCEW(gifResource), u"BINARY")) {
            animation.SetCentered(true);
            animation.Draw();
        }
    }
    SetEvent(readyEvent);
    shown = true;
}
