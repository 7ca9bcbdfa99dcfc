#pragma once
// The framework's frame window: a top-level window holding a document's view
// in its client area. Commands go to the view first, then to the frame.
#include "platform/windows/WinAccelerator.h"
#include "platform/afx/CWnd.h"

class CDocument;
class CView;

// What a new frame is to hold: a new view of the class, on the document.
struct CCreateContext {
    const CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
};

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    CFrameWnd() = default;
    ~CFrameWnd() override;  // deletes its view

    // The frame's window (caption: the application's name; not shown), its
    // menu bar and accelerators (resource resourceId, when the program has
    // them) and, from context, its view, a child filling the client area.
    // FALSE when the window or the view could not be made.
    virtual BOOL LoadFrame(UINT resourceId, DWORD style, CWnd* parent, CCreateContext* context);
    CView* GetActiveView() const { return m_view; }
    // The frame's accelerators (resource resourceId, when the program has
    // it) turn message into a command to the frame: TRUE when they did.
    virtual BOOL PreTranslateMessage(MSG* message);
    HACCEL GetAcceleratorTable() const { return m_hAccelTable; }
    // The menu loaded with the frame, destroyed with it; null without one.
    HMENU m_hMenuDefault = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Places the tool bar (child AFX_IDW_TOOLBAR) at the top, the status bar
    // (child AFX_IDW_STATUS_BAR) at the bottom and the view between them.
    virtual void RecalcLayout();
    UINT m_nIDHelp = 0;  // the resource the frame was loaded from

private:
    CView* m_view = nullptr;
    HACCEL m_hAccelTable = nullptr;
};
