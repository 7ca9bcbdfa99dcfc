#pragma once
// _UIRoutines: window geometry, bitmaps, cursors, icons, controls, fonts and
// button drawing, and _TOOLTIPS, a list of tooltips, for the startup
// utility, reached through the interfaces _IUIRoutines and _ITOOLTIPS.
// Results: 0 success, 5 when a window move fails, 13 for missing arguments,
// where a result is given.
#include <utility>
#include <vector>

#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinMenu.h"
#include "platform/controls/WinToolTip.h"
#include "platform/system/WinTypes.h"
#include "platform/windows/WinUser.h"

class _ITOOLTIPS {
public:
    // When active: registers the tool window of owner with its text, keeps
    // a copy of the record, and sets the tips' width to 200.
    virtual void AddTool(HWND owner, HWND tool, LPWSTR text) = 0;
    // When active: passes a window message to the control.
    virtual void RelayEvent(const MSG* message) = 0;
    // When active, for TTN_GETDISPINFOW: gives the notification the module.
    virtual void OnGetDispInfo(NMHDR* notification) = 0;
    // Becomes active and makes the control, owned by parent.
    virtual void Create(HWND parent, HINSTANCE module, LPWSTR textBuffer) = 0;

protected:
    ~_ITOOLTIPS() = default;
};

class _TOOLTIPS final : public _ITOOLTIPS {
public:
    _TOOLTIPS() = default;
    ~_TOOLTIPS();
    _TOOLTIPS(const _TOOLTIPS&) = delete;
    _TOOLTIPS& operator=(const _TOOLTIPS&) = delete;

    void AddTool(HWND owner, HWND tool, LPWSTR text) override;
    void RelayEvent(const MSG* message) override;
    void OnGetDispInfo(NMHDR* notification) override;
    void Create(HWND parent, HINSTANCE module, LPWSTR textBuffer) override;
    // Removes every tool from the control.
    void RemoveTools();

    bool IsActive() const { return m_active; }
    HWND Control() const { return m_control; }
    const std::vector<TOOLINFOW>& Tools() const { return m_tools; }

private:
    bool m_active = false;
    HWND m_control = nullptr;
    HINSTANCE m_module = nullptr;
    LPWSTR m_textBuffer = nullptr;
    std::vector<TOOLINFOW> m_tools;
};

// A control kept at a distance from a reference window's bottom.
struct VerticalAnchor {
    bool active = false;
    HWND control = nullptr;
    HWND reference = nullptr;
    HWND parent = nullptr;
    int mode = 0;  // 1: the control's bottom follows (resized), else its top (moved)
    int distance = 0;
};

// The windows and rectangles RecordWindowRect collects.
struct WindowRectList {
    HWND relativeTo = nullptr;  // client coordinates of this window; null: the screen's
    std::vector<std::pair<HWND, RECT>> windows;
};

class _IUIRoutines {
public:
    // Moves window (its size kept) to point or to anchor's top-left corner,
    // on the axes asked; with a parent the point is taken to its client.
    virtual int MoveWindowTo(HWND window, const POINT* point, HWND anchor, bool keepAnchorShown, bool x, bool y) = 0;
    virtual int ResizeWindowTo(HWND window, const SIZE* size, HWND other, bool x, bool y) = 0;
    // Centres window on reference (null: the desktop) along the axes where
    // it is smaller.
    virtual int CenterWindowOn(HWND window, HWND reference, bool x, bool y) = 0;
    // Draws bitmap into control's area (mapped into window) or rectangle
    // (on the screen, window's client when given), stretched on the chosen
    // axes and at its own size on the others.
    virtual int DrawBitmapInto(HDC dc, HBITMAP bitmap, HWND control, HWND window, const RECT* rectangle,
                               bool stretchX, bool stretchY) = 0;
    // A bitmap file read whole, beginning "BM" with its size in its header,
    // as a bitmap compatible with window; null otherwise.
    virtual HBITMAP LoadBitmapFile(LPCWSTR path, HWND window) = 0;
    virtual int BeginVerticalAnchor(VerticalAnchor* anchor, HWND control, HWND reference, HWND parent, int mode) = 0;
    virtual void ApplyVerticalAnchor(VerticalAnchor* anchor) = 0;
    virtual void BeginWaitCursor() = 0;
    virtual void EndWaitCursor() = 0;
    virtual void ApplyWindowIcons(HWND window) = 0;
    virtual void ApplyWindowIconsIfSet(HWND window) = 0;
    virtual void SetWindowIcons(HICON small, HICON big) = 0;
    virtual HWND CreateStatusBar(LPCWSTR text, DWORD style, HWND parent, UINT id) = 0;
    virtual HWND CreateListView(DWORD style, DWORD extendedStyle, HWND parent, UINT id) = 0;
    virtual void SetInstance(HINSTANCE module) = 0;
    // systemColour: the window colour as background, answering whether its
    // brush exists; else colour as background, answering it.
    virtual LRESULT PrepareControlColour(HDC dc, bool systemColour, COLORREF colour) = 0;
    virtual _TOOLTIPS* CreateTooltips() = 0;
    // Underline, italic and strike-out: 0 on, 1 off, 2 kept.
    virtual HFONT GrowControlFont(HWND control, int points, int weight, int underline, int italic, int strikeOut) = 0;
    virtual HFONT SetControlFont(HWND control, int height, int weight, int underline, int italic, int strikeOut) = 0;
    virtual void DrawOwnerDrawnButton(const DRAWITEMSTRUCT* item) = 0;
    virtual void DrawButton(HWND control, HDC dc, const RECT* rectangle, UINT state, bool rounded,
                            HBRUSH brush) = 0;
    virtual void DrawButtonFrame(HDC dc, const RECT* rectangle, UINT state) = 0;

protected:
    ~_IUIRoutines() = default;
};

class _UIRoutines final : public _IUIRoutines {
public:
    explicit _UIRoutines(HINSTANCE module);
    // Deletes the tooltips (their tools removed first) and ends a wait cursor.
    ~_UIRoutines();
    _UIRoutines(const _UIRoutines&) = delete;
    _UIRoutines& operator=(const _UIRoutines&) = delete;

    int MoveWindowTo(HWND window, const POINT* point, HWND anchor, bool keepAnchorShown, bool x, bool y) override;
    int ResizeWindowTo(HWND window, const SIZE* size, HWND other, bool x, bool y) override;
    int CenterWindowOn(HWND window, HWND reference, bool x, bool y) override;
    int DrawBitmapInto(HDC dc, HBITMAP bitmap, HWND control, HWND window, const RECT* rectangle, bool stretchX,
                       bool stretchY) override;
    HBITMAP LoadBitmapFile(LPCWSTR path, HWND window) override;
    int BeginVerticalAnchor(VerticalAnchor* anchor, HWND control, HWND reference, HWND parent, int mode) override;
    void ApplyVerticalAnchor(VerticalAnchor* anchor) override;
    // Enumeration callbacks: one more in *counter (an int); the window and
    // its rectangle appended to the WindowRectList. Both continue.
    static BOOL CountWindow(HWND window, LPARAM counter);
    static BOOL RecordWindowRect(HWND window, LPARAM list);
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void ApplyWindowIcons(HWND window) override;
    void ApplyWindowIconsIfSet(HWND window) override;
    void SetWindowIcons(HICON small, HICON big) override;
    HWND CreateStatusBar(LPCWSTR text, DWORD style, HWND parent, UINT id) override;
    HWND CreateListView(DWORD style, DWORD extendedStyle, HWND parent, UINT id) override;
    void SetInstance(HINSTANCE module) override { m_module = module; }
    LRESULT PrepareControlColour(HDC dc, bool systemColour, COLORREF colour) override;
    _TOOLTIPS* CreateTooltips() override;
    HFONT GrowControlFont(HWND control, int points, int weight, int underline, int italic, int strikeOut) override;
    HFONT SetControlFont(HWND control, int height, int weight, int underline, int italic, int strikeOut) override;
    void DrawOwnerDrawnButton(const DRAWITEMSTRUCT* item) override;
    void DrawButton(HWND control, HDC dc, const RECT* rectangle, UINT state, bool rounded,
                    HBRUSH brush = nullptr) override;
    void DrawButtonFrame(HDC dc, const RECT* rectangle, UINT state) override;

    _TOOLTIPS* Tooltips() const { return m_tooltips; }

private:
    bool m_busy = false;
    HCURSOR m_replacedCursor = nullptr;
    HICON m_smallIcon = nullptr;
    HICON m_bigIcon = nullptr;
    HINSTANCE m_module = nullptr;
    _TOOLTIPS* m_tooltips = nullptr;
};
