#pragma once
// The framework's window: one object per window handle (the handle map),
// messages dispatched through each class's message map to its handlers,
// unhandled ones to the window's own procedure. A window becomes an object's
// by creation through the object, by Attach, or by subclassing (the object's
// procedure put in front of the window's).
#include <string>

#include "platform/windows/WinDialog.h"
#include "platform/windows/WinUser.h"
#include "platform/afx/CObject.h"

class CWnd;

// One message-map line: a message (kMessage), or a WM_COMMAND notification
// code from a control or menu id range (kCommand).
struct KqMessageMapEntry {
    enum Kind { kEnd, kMessage, kCommand };
    Kind kind;
    UINT message;
    UINT code;
    UINT firstId;
    UINT lastId;
    LRESULT (CWnd::*onMessage)(WPARAM, LPARAM);
    void (CWnd::*onCommand)();
};
struct KqMessageMap {
    const KqMessageMap* base;
    const KqMessageMapEntry* entries;
};

#define DECLARE_MESSAGE_MAP()                        \
protected:                                           \
    static const KqMessageMap* GetThisMessageMap();  \
    const KqMessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                        \
    const KqMessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
    const KqMessageMap* theClass::GetThisMessageMap() {                               \
        typedef theClass ThisClass;                                                   \
        typedef baseClass TheBaseClass;                                               \
        static const KqMessageMapEntry entries[] = {
#define ON_MESSAGE(message, handler)                                                                       \
    {KqMessageMapEntry::kMessage, message, 0, 0, 0,                                                         \
     static_cast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(&ThisClass::handler), nullptr},
#define ON_CONTROL(code, id, handler) \
    {KqMessageMapEntry::kCommand, WM_COMMAND, code, id, id, nullptr, static_cast<void (CWnd::*)()>(&ThisClass::handler)},
#define ON_COMMAND(id, handler) ON_CONTROL(0, id, handler)
#define ON_COMMAND_RANGE(firstId, lastId, handler)                  \
    {KqMessageMapEntry::kCommand, WM_COMMAND, 0, firstId, lastId, nullptr, \
     static_cast<void (CWnd::*)()>(&ThisClass::handler)},
#define ON_BN_CLICKED(id, handler) ON_CONTROL(BN_CLICKED, id, handler)
#define END_MESSAGE_MAP()                                                           \
    {KqMessageMapEntry::kEnd, 0, 0, 0, 0, nullptr, nullptr}                         \
    }                                                                               \
    ;                                                                               \
    static const KqMessageMap map = {TheBaseClass::GetThisMessageMap(), entries};   \
    return &map;                                                                    \
    }

class CWnd : public CObject {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd() = default;
    ~CWnd() override;  // destroys a window it still holds
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return GetSafeHwnd(); }

    // The object of a window: its own, else a temporary one, deleted at the
    // framework's next idle time (DeleteTempMap). Null for a null handle.
    static CWnd* FromHandle(HWND window);
    // Only the window's own object, or null.
    static CWnd* FromHandlePermanent(HWND window);
    // Deletes the calling thread's temporary objects.
    static void DeleteTempMap();
    // The top-level window to own a box or dialog: parent's, else the
    // application's main window's; null when there is none. *topLevel gets
    // it as well, when given.
    static CWnd* GetSafeOwner(CWnd* parent = nullptr, HWND* topLevel = nullptr);

    // Makes window this object's (FALSE when the object holds one or the
    // window already has an object).
    BOOL Attach(HWND window);
    HWND Detach();
    // Attaches and puts the framework's procedure in front of the window's.
    BOOL SubclassWindow(HWND window);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    // The window's procedure back and the window detached.
    HWND UnsubclassWindow();

    // Creates the window (class null: the framework's own class) as this
    // object's, which sees its WM_NCCREATE and everything after.
    BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id);
    virtual BOOL DestroyWindow();

    // The message map first, then DefWindowProc.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // The procedure the framework's replaced, else the system's default.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // A message the window sent its parent about itself (WM_DRAWITEM),
    // reflected back to it; TRUE when it answered *result.
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    // After the window's last message (WM_NCDESTROY); the object is detached.
    virtual void PostNcDestroy() {}

    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    void SetWindowText(LPCWSTR text) { ::SetWindowTextW(m_hWnd, text); }
    std::u16string GetWindowText() const;
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        return ::PostMessageW(m_hWnd, message, wParam, lParam);
    }
    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }

    // The procedure of every window the framework holds.
    static LRESULT AfxWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

protected:
    static const KqMessageMap* GetThisMessageMap();
    virtual const KqMessageMap* GetMessageMap() const;
    // A message-map handler took the message; *result is its answer.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    WNDPROC m_superProc = nullptr;  // the procedure subclassing replaced
};
