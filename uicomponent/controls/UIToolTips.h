#pragma once
// UIToolTips: the one tooltip window of a page or dialog, with the page's
// controls as its tools (the tool is the control's window, the owner the
// page). Texts are text numbers of a module or strings; a text number with
// no module is loaded from the calling thread's text table. Tips stay up
// while the pointer rests on their tool: the tooltip window is subclassed
// and its automatic hiding (WM_TIMER 4) swallowed. UI thread only.
#include "uicomponent/ground/KqGuiApi.h"
#include "utilities/ground/CZString.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinUser.h"

class UIToolTips {
public:
    // The kind of control a label belongs to, as the molecules number them.
    typedef int ControlType;
    static constexpr ControlType kPushButton = 14;

    // Makes the tooltip window, owned by owner, with tips wrapping at 800
    // pixels. No window (getToolTipWindow null) when it cannot be made; every
    // operation then answers 0 and does nothing.
    explicit UIToolTips(HWND owner);
    virtual ~UIToolTips();
    // The tooltip window and its subclass belong to one object.
    UIToolTips(const UIToolTips&) = delete;
    UIToolTips& operator=(const UIToolTips&) = delete;

    // A hover tip watched through the control's messages. TRUE when added
    // (a tool already there is replaced).
    BOOL AddToolAndTipMessage(HWND control, HINSTANCE module, LPCWSTR text);
    // A tip that shows at once, 16 pixels below the control's top left
    // corner, and stays until the tool is deleted.
    BOOL AddToolAndTrackingTipMessage(HWND control, HINSTANCE module, LPCWSTR text);
    void UpdateTipMessage(HWND control, HINSTANCE module, LPCWSTR text);
    // Switches a tracking tip off first.
    void DeleteToolFromToolTip(HWND control);
    // which: a TTDT_* delay; milliseconds -1 restores its default.
    void SetInitialTime(DWORD which, int milliseconds);
    // Whether a tip is being shown for some tool.
    bool ToolExists() const;
    // Registers label as the tip of control when it is wider than available
    // in font, extraText (a text number below 0x10000, else a string) on a
    // line below it; a push button's label is then left-aligned so that its
    // beginning shows. A label that fits (or is empty) gets extraText alone
    // as its tip, or no tool when extraText is 0. The answer of the
    // registration, 0 when none was made.
    BOOL AddToolTipAndTruncatedLabel(ControlType type, HWND control, ULONG_PTR extraText, SIZE available,
                                     const CZString& label, HFONT font);

    HWND getToolTipWindow() const { return m_toolTip; }
    HWND getOwner() const { return m_owner; }

private:
    static LRESULT SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    BOOL Register(UINT message, UINT flags, HWND control, HINSTANCE module, LPCWSTR text) const;
    // Whether label in font is wider than width on control's device context.
    static bool IsCutOff(HWND control, const CZString& label, HFONT font, LONG width);

    HWND m_owner;
    HWND m_toolTip;
    WNDPROC m_previousProc;
};
