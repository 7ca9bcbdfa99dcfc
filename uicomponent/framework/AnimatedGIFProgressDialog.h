#pragma once
// AnimatedGIFProgressDialog: a busy dialog on a thread of its own. Made, it
// opens template 101 modally on its dialog thread, titled, with a GIF of the
// library's "BINARY" resources playing in a static window (id 1001) in its
// middle, the wait cursor, and a position that no longer changes once shown.
// The caller works meanwhile and closes it with StopActivity (or by
// destroying it).
//
// StopActivity waits until the dialog is ready or its thread has ended,
// sends the dialog WM_CLOSE, brings the owner forward and waits until the
// thread has ended (after 2000 ms one line goes to the debug output and the
// wait goes on); a second call finds nothing to do. With text 40586 "HEB"
// the dialog is mirrored.
#include <atomic>
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/controls/UIAnimatedGifControl.h"
#include "utilities/ground/CZString.h"
#include "platform/windows/WinCursor.h"
#include "platform/process/WinThread.h"
#include "platform/windows/WinUser.h"

class AnimatedGIFProgressDialog {
public:
    static const int kGifWindowId = 1001;

    // The dialog takes the owner's size, or without an owner the GIF's size
    // and 10 pixels across, 20 down.
    AnimatedGIFProgressDialog(HWND owner, const CZString& title, WORD gifResource, SIZE gifSize);
    AnimatedGIFProgressDialog(HWND owner, const CZString& title, WORD gifResource, SIZE gifSize, SIZE dialogSize);
    ~AnimatedGIFProgressDialog();
    AnimatedGIFProgressDialog(const AnimatedGIFProgressDialog&) = delete;
    AnimatedGIFProgressDialog& operator=(const AnimatedGIFProgressDialog&) = delete;

    void StopActivity();

private:
    void Start(SIZE dialogSize);
    static DWORD DialogThread(LPVOID parameter);
    static INT_PTR DialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void OnInitDialog(HWND dialog);

    CZString title;
    HANDLE dialogThread = nullptr;
    HCURSOR waitCursor = nullptr;
    HANDLE readyEvent = nullptr;
    // Set on the dialog thread, read by the caller's StopActivity.
    std::atomic<HWND> dialogWindow{nullptr};
    HWND ownerWindow = nullptr;
    WORD gifResource = 0;
    LONG gifWidth = 0;
    LONG gifHeight = 0;
    LONG dialogWidth = 0;
    LONG dialogHeight = 0;
    HWND gifWindow = nullptr;
    UIAnimatedGifControl animation;
    bool shown = false;
    bool rightToLeft = false;
};
