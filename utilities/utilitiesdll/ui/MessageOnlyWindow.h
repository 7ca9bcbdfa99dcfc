#pragma once
// MessageOnlyWindow: a base class owning a hidden message-only window whose
// messages reach the derived object's MessageOnlyWinProc on the thread that
// created the window. Worker threads post to the window (GetMessageWindow)
// to run code back on that thread.
#include "utilities/ground/CZString.h"
#include "utilities/ground/KqUtilApi.h"
#include "platform/windows/WinUser.h"

class KQUTIL_API MessageOnlyWindow {
public:
    MessageOnlyWindow();
    // Leaves the window alone: a derived class calls DestroyMessageWindow
    // while it can still take the window's last messages.
    virtual ~MessageOnlyWindow();

    MessageOnlyWindow(const MessageOnlyWindow&) = delete;
    MessageOnlyWindow& operator=(const MessageOnlyWindow&) = delete;

    // Every message of the window, WM_NCCREATE and WM_NCDESTROY included;
    // unhandled ones go to DefWindowProcW.
    virtual LRESULT MessageOnlyWinProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // No caller in the library; a hook derived classes may give a meaning.
    virtual void MessageOnlyWindowHook() {}

    // Registers the class className (shared by every object that names it)
    // and creates the window on the calling thread; nothing when a window
    // exists. Without success the object stays without a window.
    void CreateMessageWindow(const CZString& className);
    // On the creating thread. The class is unregistered once no window of it
    // is left.
    void DestroyMessageWindow();
    bool IsMessageWindowActive() const;
    HWND GetMessageWindow() const { return m_messageWindow; }

private:
    HWND m_messageWindow;
    CZString m_className;
};
