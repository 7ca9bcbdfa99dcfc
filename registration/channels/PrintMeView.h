#pragma once
// The printed registration forms: the fax form (kind 0) with its
// instructions and the foldable mail form (kind 1) with postage, fold and
// tape marks; both carry the record as PDF417 symbols and as readable lines.
// One view exists at a time (Current()); StartPrint asks for a printer and
// prints the one page.
#include <string>
#include "platform/gdi/WinGdi.h"
#include "platform/afx/CView.h"
#include "registration/channels/CDibWnd.h"

class FieldList;
class PmStringList;

class CPrintMeView : public CView {
    DECLARE_DYNCREATE(CPrintMeView)
public:
    CPrintMeView();
    ~CPrintMeView() override;
    CPrintMeView(const CPrintMeView&) = delete;
    CPrintMeView& operator=(const CPrintMeView&) = delete;

    // The view of the process, null when none.
    static CPrintMeView* Current();

    // The print dialog, then the page: false when the dialog was cancelled,
    // the printing failed, or the barcode text needs more than six symbols.
    virtual bool StartPrint(int kind);
    virtual void SetFields(const FieldList* list);
    // Kept for the form; not drawn.
    virtual void SetHeaderLines(const PmStringList* lines);
    // The mailer parts, in MM_LOENGLISH; the caller's map mode and font stay.
    virtual void DrawMailCover(HDC dc);
    // The form; the mailer parts only on a context that prints (a
    // printer's or the preview's).
    void OnDraw(CDC* dc) override;

    // The print preview of the form (CView::DoFilePrintPreview).
    HWND ShowPreview(int kind);

    // The picture child made with the view's window (id 333), or null.
    CDibWnd* GetPicture() { return m_picture.m_hWnd != nullptr ? &m_picture : nullptr; }

    bool WasCancelled() const { return m_cancelled; }
    int GetFormKind() const { return m_kind; }
    // The barcode text as UTF-8: the record's public fields in base64.
    std::string BarcodeText() const;

protected:
    // The print dialog; cancelled: it was.
    BOOL OnPreparePrinting(CPrintInfo* info) override;
    std::u16string GetPrintTitle() const override;
    // The picture child: visible, at 0,0, 582 by 529, bitmap 2027 when the
    // program has it.
    LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    const FieldList* m_fields = nullptr;
    const PmStringList* m_headerLines = nullptr;
    int m_kind = 0;
    bool m_cancelled = false;
    CDibWnd m_picture;
};
