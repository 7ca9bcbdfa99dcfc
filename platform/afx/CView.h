#pragma once
// The framework's view: a child window that draws its document (OnDraw) on
// the screen, on a printer, and in the print preview. The print command asks
// for a printer (OnPreparePrinting, DoPreparePrinting), prepares the context
// of each page (OnPrepareDC: with an open page count only the first page) and
// prints it (OnPrint); the preview draws the first page through a context
// that counts as printing into a window of its own.
#include "platform/afx/CDC.h"
#include "platform/afx/CPrintInfo.h"
#include "platform/afx/CWnd.h"

#define ID_FILE_PRINT 57607
#define ID_FILE_PRINT_DIRECT 57608
#define ID_FILE_PRINT_PREVIEW 57609
#define AFX_IDW_PANE_FIRST 0xE900

class CDocument;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    CView() = default;
    ~CView() override;  // leaves its document

    // The document shown (CDocument::AddView), or null.
    CDocument* GetDocument() const { return m_pDocument; }
    CDocument* m_pDocument = nullptr;

    // A WM_COMMAND routed to the view by its frame: TRUE when a handler of
    // the view's took it.
    BOOL RouteCommand(WPARAM wParam, LPARAM lParam);

    // The view's window, a child of parent (not visible unless style says).
    virtual BOOL Create(CWnd* parent, UINT id = AFX_IDW_PANE_FIRST, DWORD style = WS_CHILD);

    // The print command: TRUE when the pages were printed; FALSE when the
    // preparation was refused (the dialog cancelled) or the printing failed.
    BOOL DoFilePrint(BOOL direct = FALSE);
    // The preview command: the first page, at the screen's scale, in a
    // top-level window "Print Preview" owned by the view's top-level window;
    // the view destroys it with itself or with the next preview. Null when it
    // could not be made.
    HWND DoFilePrintPreview();
    HWND GetPreviewWindow() const { return m_preview; }

    virtual void OnDraw(CDC* dc) = 0;

protected:
    // The default asks for the printer through DoPreparePrinting.
    virtual BOOL OnPreparePrinting(CPrintInfo* info);
    // The print dialog (none for the preview; for print direct the default
    // printer, the dialog only when there is none); FALSE when it was
    // cancelled or gave no printer context.
    BOOL DoPreparePrinting(CPrintInfo* info);
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);
    // With an open page count only the first page is printed.
    virtual void OnPrepareDC(CDC* dc, CPrintInfo* info);
    virtual void OnPrint(CDC* dc, CPrintInfo* info);
    // The print job's name.
    virtual std::u16string GetPrintTitle() const;

    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();
    LRESULT OnPaintMessage(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void ClosePreview();

    HWND m_preview = nullptr;
    HBITMAP m_previewPage = nullptr;
};
