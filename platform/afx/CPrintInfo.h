#pragma once
// One run of a view's print or print-preview command: the print dialog's
// structure (its hDC the printer's context, which the command deletes), the
// page being printed and whether printing goes on.
#include "platform/dialogs/WinPrintDlg.h"

struct CPrintInfo {
    CPrintInfo() {
        m_pd.lStructSize = sizeof(m_pd);
        m_pd.Flags = PD_ALLPAGES | PD_RETURNDC | PD_NOSELECTION | PD_USEDEVMODECOPIESANDCOLLATE | PD_HIDEPRINTTOFILE;
        m_pd.nMinPage = 1;
        m_pd.nMaxPage = kOpenPageCount;
        m_pd.nFromPage = m_pd.nToPage = 1;
        m_pd.nCopies = 1;
    }
    CPrintInfo(const CPrintInfo&) = delete;
    CPrintInfo& operator=(const CPrintInfo&) = delete;

    // The last page when the document's page count is not known.
    static constexpr WORD kOpenPageCount = 0xFFFF;

    void SetMinPage(UINT page) { m_pd.nMinPage = static_cast<WORD>(page); }
    void SetMaxPage(UINT page) { m_pd.nMaxPage = static_cast<WORD>(page); }
    UINT GetMinPage() const { return m_pd.nMinPage; }
    UINT GetMaxPage() const { return m_pd.nMaxPage; }

    PRINTDLGW m_pd{};
    BOOL m_bPreview = FALSE;  // the print preview: no dialog, no printer
    BOOL m_bDirect = FALSE;   // the print-direct command
    BOOL m_bContinuePrinting = TRUE;
    UINT m_nCurPage = 1;
};
