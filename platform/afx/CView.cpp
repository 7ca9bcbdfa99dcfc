#include "platform/afx/CView.h"

#include "platform/gdi/WinBitmapResource.h"
#include "platform/gdi/WinGdi.h"
#include "platform/process/WinLibrary.h"
#include "platform/gdi/WinPaint.h"
#include "platform/spooler/WinPrintDoc.h"
#include "platform/spooler/WinPrinterDC.h"
#include "platform/windows/WinUser.h"
#include "platform/afx/CDocument.h"

namespace {

const char16_t kPreviewClass[] = u"KqAfxPrintPreview";

bool RegisterPreviewClass() {
    static const ATOM atom = [] {
        WNDCLASSW type{};
        type.lpfnWndProc = DefWindowProcW;
        type.hInstance = GetModuleHandleW(nullptr);
        type.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        type.lpszClassName = kPreviewClass;
        return RegisterClassW(&type);
    }();
    return atom != 0;
}

}  // namespace

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_MESSAGE(WM_PAINT, OnPaintMessage)
ON_COMMAND(ID_FILE_PRINT, OnFilePrint)
ON_COMMAND(ID_FILE_PRINT_DIRECT, OnFilePrintDirect)
ON_COMMAND(ID_FILE_PRINT_PREVIEW, OnFilePrintPreview)
END_MESSAGE_MAP()

CView::~CView() {
    ClosePreview();
    if (m_pDocument != nullptr) m_pDocument->RemoveView(this);
}

BOOL CView::RouteCommand(WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    return OnWndMsg(WM_COMMAND, wParam, lParam, &result);
}

BOOL CView::Create(CWnd* parent, UINT id, DWORD style) {
    RECT none{0, 0, 0, 0};
    return CreateEx(0, nullptr, u"", style | WS_CHILD, none, parent, id);
}

BOOL CView::OnPreparePrinting(CPrintInfo* info) { return DoPreparePrinting(info); }

BOOL CView::DoPreparePrinting(CPrintInfo* info) {
    if (info->m_bPreview) return TRUE;
    info->m_pd.hwndOwner = (m_hWnd != nullptr ? GetAncestor(m_hWnd, GA_ROOT) : nullptr);
    if (info->m_bDirect) {
        // The default printer without a dialog; the dialog when there is none.
        info->m_pd.Flags |= PD_RETURNDEFAULT;
        if (PrintDlgW(&info->m_pd) && info->m_pd.hDC != nullptr) return TRUE;
        info->m_pd.Flags &= ~static_cast<DWORD>(PD_RETURNDEFAULT);
    }
    if (!PrintDlgW(&info->m_pd)) return FALSE;
    return info->m_pd.hDC != nullptr;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrepareDC(CDC* dc, CPrintInfo* info) {
    if (info != nullptr && dc->IsPrinting() && info->GetMaxPage() == CPrintInfo::kOpenPageCount)
        info->m_bContinuePrinting = info->m_nCurPage == 1;
}

void CView::OnPrint(CDC* dc, CPrintInfo*) { OnDraw(dc); }

std::u16string CView::GetPrintTitle() const {
    std::u16string title = m_hWnd != nullptr ? GetWindowText() : std::u16string();
    return title.empty() ? u"Untitled" : title;
}

BOOL CView::DoFilePrint(BOOL direct) {
    CPrintInfo info;
    info.m_bDirect = direct;
    if (!OnPreparePrinting(&info) || info.m_pd.hDC == nullptr) return FALSE;
    CDC dc(info.m_pd.hDC, TRUE);
    OnBeginPrinting(&dc, &info);
    const std::u16string title = GetPrintTitle();
    DOCINFOW document{sizeof(document), title.c_str(), nullptr, nullptr, 0};
    bool printed = StartDocW(dc, &document) > 0;
    for (info.m_nCurPage = info.GetMinPage(); printed && info.m_nCurPage <= info.GetMaxPage(); ++info.m_nCurPage) {
        OnPrepareDC(&dc, &info);
        if (!info.m_bContinuePrinting) break;
        printed = StartPage(dc) > 0;
        if (!printed) break;
        OnPrint(&dc, &info);
        printed = EndPage(dc) > 0;
    }
    if (printed) printed = EndDoc(dc) > 0;
    if (!printed) AbortDoc(dc);
    OnEndPrinting(&dc, &info);
    DeleteDC(info.m_pd.hDC);
    return printed ? TRUE : FALSE;
}

HWND CView::DoFilePrintPreview() {
    CPrintInfo info;
    info.m_bPreview = TRUE;
    if (!OnPreparePrinting(&info) || !RegisterPreviewClass()) return nullptr;
    ClosePreview();
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    const int width = MulDiv(850, dpi, 100), height = MulDiv(1100, dpi, 100);
    HBITMAP page = CreateCompatibleBitmap(screen, width, height);
    HDC canvas = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(canvas, page);
    RECT all{0, 0, width, height};
    FillRect(canvas, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    {
        CDC dc(canvas, TRUE);
        OnBeginPrinting(&dc, &info);
        OnPrepareDC(&dc, &info);
        OnPrint(&dc, &info);
        OnEndPrinting(&dc, &info);
    }
    SelectObject(canvas, previous);
    DeleteDC(canvas);

    HWND window = CreateWindowExW(0, kPreviewClass, u"Print Preview", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, 0,
                                  width, height, (m_hWnd != nullptr ? GetAncestor(m_hWnd, GA_ROOT) : nullptr), nullptr, GetModuleHandleW(nullptr), nullptr);
    HWND picture = nullptr;
    if (window != nullptr) {
        // The client area holds the whole page.
        RECT client;
        GetClientRect(window, &client);
        SetWindowPos(window, nullptr, 0, 0, 2 * width - client.right, 2 * height - client.bottom,
                     SWP_NOMOVE | SWP_NOZORDER);
        picture = CreateWindowExW(0, u"STATIC", u"", WS_CHILD | WS_VISIBLE | SS_BITMAP, 0, 0, width, height, window,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    if (picture == nullptr) {
        if (window != nullptr) ::DestroyWindow(window);
        DeleteObject(page);
        return nullptr;
    }
    ::SendMessageW(picture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(page));
    m_preview = window;
    m_previewPage = page;
    ::ShowWindow(window, SW_SHOW);
    return window;
}

void CView::ClosePreview() {
    if (m_preview != nullptr && IsWindow(m_preview)) ::DestroyWindow(m_preview);
    m_preview = nullptr;
    if (m_previewPage != nullptr) DeleteObject(m_previewPage);
    m_previewPage = nullptr;
}

void CView::OnFilePrint() { DoFilePrint(FALSE); }

void CView::OnFilePrintDirect() { DoFilePrint(TRUE); }

void CView::OnFilePrintPreview() { DoFilePrintPreview(); }

LRESULT CView::OnPaintMessage(WPARAM, LPARAM) {
    PAINTSTRUCT paint;
    HDC screen = BeginPaint(m_hWnd, &paint);
    {
        CDC dc(screen, FALSE);
        OnPrepareDC(&dc, nullptr);
        OnDraw(&dc);
    }
    EndPaint(m_hWnd, &paint);
    return 0;
}
