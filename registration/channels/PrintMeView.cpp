// The fax and mail forms drawn on a printer's context.
#include "registration/channels/PrintMeView.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/WinBitmapResource.h"
#include "platform/windows/WinDialog.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinIcon.h"
#include "platform/process/WinLibrary.h"
#include "platform/process/WinThread.h"
#include "platform/windows/WinResource.h"
#include "platform/windows/WinUser.h"
#include "platform/gdi/WinUserDraw.h"
#include "registration/channels/DeploymentHosts.h"
#include "registration/record/FieldList.h"
#include "registration/channels/Pdf417.h"
#include "registration/script/PmStrStream.h"
#include "registration/script/PmStringTable.h"
#include "registration/script/WizardDebugLine.h"
#include "registration/record/TextConversion.h"

namespace {

CPrintMeView* g_printView = nullptr;

constexpr size_t kMaxSymbols = 6;

bool IsUnprintedTag(const WCHAR* tag) {
    return tag[0] == u'_' || tag[0] == u';' || (tag[0] >= u'a' && tag[0] <= u'z');
}

PmString FormText(long n, const WCHAR* defaultText) { return GetTableText(defaultText, n, FieldTag("PRVW")); }

// The deployment's fax numbers (resource 2033): USA/Canada, then outside.
void FaxNumbers(PmString& usa, PmString& other) {
    WCHAR numbers[256] = {};
    LoadStringW(GetModuleHandleW(nullptr), kFaxNumbersResource, numbers, 256);
    const PmString both(numbers);
    const int feed = both.Find(u'\n');
    usa = feed < 0 ? both : both.Left(feed);
    other = feed < 0 ? PmString() : both.Mid(feed + 1);
}

// The deployment names no fax number: the form says so instead of asking.
bool NoFaxNumber() {
    PmString usa, other;
    FaxNumbers(usa, other);
    return usa.IsEmpty() && other.IsEmpty();
}

// The request to fax the form, naming the deployment's numbers.
PmString FaxRequest() {
    PmString usa, other;
    FaxNumbers(usa, other);
    if (usa.IsEmpty() && other.IsEmpty())
        return PmString(u"The registration service's fax number is not set; ask your supplier for it.");
    const PmString request(u"Please fax this form to ");
    if (usa.IsEmpty() || other.IsEmpty()) return request + (usa.IsEmpty() ? other : usa) + PmString(u".");
    return request + usa + PmString(u" (USA/Canada) or ") + other + PmString(u" (outside the USA).");
}

void TextAt(HDC dc, int x, int y, const PmString& text) { TextOutW(dc, x, y, text.c_str(), text.GetLength()); }

LOGFONTW CurrentFont(HDC dc) {
    HGDIOBJ current = SelectObject(dc, GetStockObject(SYSTEM_FONT));
    SelectObject(dc, current);
    LOGFONTW log{};
    GetObjectW(current, sizeof(log), &log);
    return log;
}

// A font of the current face at points in MM_LOENGLISH.
HFONT PointFont(HDC dc, int points, int weight) {
    LOGFONTW log = CurrentFont(dc);
    log.lfHeight = -MulDiv(points, 100, 72);
    log.lfWidth = 0;
    log.lfWeight = weight;
    return CreateFontIndirectW(&log);
}

void Box(HDC dc, int left, int top, int right, int bottom) { Rectangle(dc, left, top, right, bottom); }

void Line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

// The symbol's modules as rectangles in MM_HIENGLISH from its top-left
// corner at x, y (MM_LOENGLISH).
void DrawSymbol(HDC dc, const Pdf417Symbol& symbol, int x, int y) {
    SetMapMode(dc, MM_HIENGLISH);
    HBRUSH dark = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    HBRUSH light = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    for (int r = 0; r < symbol.rows; ++r) {
        for (int m = 0; m < symbol.width; ++m) {
            const int left = static_cast<int>((x + 1.4 * m) * 10);
            const int base = static_cast<int>((y - 2.8 * r) * 10);
            RECT module{left, base + 28, left + 14, base};
            FillRect(dc, &module, symbol.modules[static_cast<size_t>(r * symbol.width + m)] == '1' ? dark : light);
        }
    }
    SetMapMode(dc, MM_LOENGLISH);
}

}  // namespace

IMPLEMENT_DYNCREATE(CPrintMeView, CView)

BEGIN_MESSAGE_MAP(CPrintMeView, CView)
ON_MESSAGE(WM_CREATE, OnCreate)
END_MESSAGE_MAP()

CPrintMeView::CPrintMeView() { g_printView = this; }

LRESULT CPrintMeView::OnCreate(WPARAM wParam, LPARAM lParam) {
    if (DefWindowProc(WM_CREATE, wParam, lParam) == -1) return -1;
    const RECT place{0, 0, 582, 529};
    if (!m_picture.Create(WS_CHILD | WS_VISIBLE, place, this, 333)) return -1;
    m_picture.GetDib().LoadResource(2027);
    return 0;
}

CPrintMeView::~CPrintMeView() {
    if (g_printView == this) g_printView = nullptr;
}

CPrintMeView* CPrintMeView::Current() { return g_printView; }

void CPrintMeView::SetFields(const FieldList* list) { m_fields = list; }

void CPrintMeView::SetHeaderLines(const PmStringList* lines) { m_headerLines = lines; }

std::string CPrintMeView::BarcodeText() const {
    PmStrStream text;
    text.WriteText(u"\n[BeginBase64Fields]\n");
    if (m_fields != nullptr) m_fields->WriteBase64Fields(text, u'\n', 1u);
    text.WriteText(u"[EndBase64Fields]\n");
    std::unique_ptr<char[]> utf8(WideToUtf8(text.Str().c_str()));
    return std::string(utf8.get());
}

bool CPrintMeView::StartPrint(int kind) {
    m_kind = kind;
    m_cancelled = false;
    if (BarcodeText().size() > kMaxSymbols * kPdf417FormChunk) {
        WizardDebugLine(u"CPrintMeView: the record needs more than six barcodes; nothing printed");
        return false;
    }
    if (DoFilePrint()) return true;
    if (!m_cancelled) WizardDebugLine(u"CPrintMeView: the form could not be printed");
    return false;
}

BOOL CPrintMeView::OnPreparePrinting(CPrintInfo* info) {
    const BOOL prepared = DoPreparePrinting(info);
    m_cancelled = !prepared && !info->m_bPreview;
    return prepared;
}

std::u16string CPrintMeView::GetPrintTitle() const {
    return m_kind == 1 ? u"Registration mail form" : u"Registration fax form";
}

HWND CPrintMeView::ShowPreview(int kind) {
    m_kind = kind;
    return DoFilePrintPreview();
}

void CPrintMeView::OnDraw(CDC* context) {
    HDC dc = context->GetSafeHdc();
    const bool printing = context->IsPrinting() != FALSE;
    LOGFONTW bold = CurrentFont(dc);
    bold.lfWeight = 800;
    HFONT fontA = CreateFontIndirectW(&bold);
    HGDIOBJ previousFont = SelectObject(dc, fontA);
    if (m_kind == 1 && printing) {
        SetMapMode(dc, MM_TEXT);
        DrawMailCover(dc);
    }
    SetMapMode(dc, MM_LOENGLISH);
    int y = 0, linesPerColumn = 33;
    if (m_kind == 0) {
        const UINT align = SetTextAlign(dc, TA_CENTER | TA_TOP);
        // Without a number, the request has nothing to name and the line
        // about "this number" nothing to say.
        const bool noNumber = NoFaxNumber();
        TextAt(dc, 420, -30, noNumber ? FaxRequest() : FormText(4, FaxRequest().c_str()));
        TextAt(dc, 420, -48, FormText(5, u"Receiving is automated so please do not alter this in any way."));
        if (!noNumber)
            TextAt(dc, 420, -66, FormText(6, u"Do not send a cover sheet or other correspondence to this number."));
        SetTextAlign(dc, align);
        y = -66;
        linesPerColumn = 48;
    }
    y -= 36;
    if (m_kind == 1) {
        y -= 370;
        linesPerColumn -= 8;
    }
    LOGFONTW small = bold;
    small.lfHeight = 10;
    small.lfWidth = 4;
    HFONT fontB = CreateFontIndirectW(&small);
    SelectObject(dc, fontB);

    const std::string text = BarcodeText();
    int rows = 0;
    for (size_t k = 0; k * kPdf417FormChunk < text.size() || k == 0; ++k) {
        const size_t at = k * kPdf417FormChunk;
        const size_t length = std::min(kPdf417FormChunk, text.size() - at);
        Pdf417Symbol symbol = EncodePdf417(reinterpret_cast<const unsigned char*>(text.data()) + at, length,
                                           kPdf417FormColumns, kPdf417FormRows);
        int x = 450;
        if (k % 2 == 0) {
            x = 52;
            if (k > 0) y = y - 3 * rows - 24;
        }
        DrawSymbol(dc, symbol, x, y);
        rows = symbol.rows;
    }

    y = y - 36 - static_cast<int>(2.8 * rows);
    const int top = y;
    SetBkColor(dc, RGB(255, 255, 255));
    int x = 50, column = 1, line = 0;
    unsigned char extents[256] = {};
    for (int i = 1; m_fields != nullptr && i <= m_fields->GetCount(); ++i) {
        const Field* field = m_fields->GetAt(i);
        WCHAR tag[8] = {};
        field->GetTag().ToWide(tag);
        if (IsUnprintedTag(tag)) continue;
        if (column > 1) {
            // A long value of an earlier column still takes these lines.
            while (line < 255 && extents[line] > 16 * (column - 1)) {
                if (extents[line] < 16 * column) extents[line] = static_cast<unsigned char>(16 * column);
                y -= 12;
                ++line;
            }
        }
        if (line > 255) break;
        const int length = field->GetLength();
        extents[line] = static_cast<unsigned char>(16 * (column - 1) + (length > 16 ? length : 16));
        // "<TAG>  value": the tag right-aligned in four places.
        std::u16string shown(tag, std::min<size_t>(4, std::char_traits<char16_t>::length(tag)));
        shown = u"<" + std::u16string(4 - shown.size(), u' ') + shown + u">  " + field->c_str();
        TextOutW(dc, x, y, shown.c_str(), static_cast<int>(shown.size()));
        ++line;
        y -= 12;
        if (line > linesPerColumn) {
            ++column;
            x += 250;
            line = 0;
            y = top;
        }
    }
    SelectObject(dc, previousFont);
    DeleteObject(fontB);
    DeleteObject(fontA);
}

void CPrintMeView::DrawMailCover(HDC dc) {
    const int mode = SetMapMode(dc, MM_LOENGLISH);
    HFONT heading = PointFont(dc, 12, 800);
    HGDIOBJ previousFont = SelectObject(dc, heading);
    // The address block: "Please mail to:" and the deployment's postal
    // address under it; without an address, what is missing instead.
    WCHAR address[512] = {};
    LoadStringW(GetModuleHandleW(nullptr), kPostalAddressResource, address, 512);
    RECT block{300, -160, 700, -310};
    if (address[0] != 0) {
        WCHAR mailTo[64] = u"Please mail to:";
        WCHAR loaded[64] = {};
        if (LoadStringW(GetModuleHandleW(nullptr), 2028, loaded, 64) > 0) std::memcpy(mailTo, loaded, sizeof(mailTo));
        SIZE size{};
        GetTextExtentPoint32W(dc, mailTo, static_cast<int>(std::char_traits<char16_t>::length(mailTo)), &size);
        DrawTextW(dc, mailTo, -1, &block, DT_LEFT | DT_TOP);
        SelectObject(dc, previousFont);
        HFONT lines = PointFont(dc, 12, 400);
        SelectObject(dc, lines);
        // y grows upwards: the lines start one heading lower.
        RECT below{block.left, block.top - size.cy - 6, block.right, block.bottom};
        DrawTextW(dc, address, -1, &below, DT_LEFT | DT_TOP | DT_WORDBREAK);
        SelectObject(dc, previousFont);
        DeleteObject(lines);
    } else {
        WCHAR missing[] = u"The registration service's postal address is not set; ask your supplier for it.";
        DrawTextW(dc, missing, -1, &block, DT_LEFT | DT_TOP | DT_WORDBREAK);
        SelectObject(dc, previousFont);
    }
    DeleteObject(heading);

    Box(dc, 650, -20, 725, -120);
    PmString postage = FormText(1, u"Place Postage Here");
    std::u16string postageText(postage.c_str());
    RECT inside{652, -40, 723, -119};
    DrawTextW(dc, &postageText[0], static_cast<int>(postageText.size()), &inside, DT_CENTER | DT_WORDBREAK);

    const PmString fold = FormText(2, u"Fold");
    for (int y : {-366, -732}) {
        Line(dc, 0, y, 50, y);
        Line(dc, 850, y, 700, y);
        TextAt(dc, 700, y - 5, fold);
    }

    const PmString tape = FormText(3, u"Tape");
    HMODULE module = GetModuleHandleW(nullptr);
    HFONT tapeFont = PointFont(dc, 7, 600);
    SelectObject(dc, tapeFont);
    if (HICON top = LoadIconW(module, MAKEINTRESOURCEW(2039))) {
        DrawIcon(dc, 409, -48, top);
    } else {
        Box(dc, 375, -20, 475, -44);
        TextAt(dc, 401, -26, tape);
    }
    HFONT sideFont = PointFont(dc, 7, 900);
    SelectObject(dc, sideFont);
    DeleteObject(tapeFont);
    if (HICON side = LoadIconW(module, MAKEINTRESOURCEW(2040))) {
        DrawIcon(dc, 20, -183, side);
        DrawIcon(dc, 766, -183, side);
    } else {
        Box(dc, 20, -158, 44, -233);
        Box(dc, 786, -158, 810, -233);
        TextAt(dc, 42, -183, tape);
        // The right-hand label ends just before its box, so that it stays on
        // the page.
        const UINT align = SetTextAlign(dc, TA_RIGHT | TA_TOP);
        TextAt(dc, 784, -183, tape);
        SetTextAlign(dc, align);
    }
    SelectObject(dc, previousFont);
    DeleteObject(sideFont);
    SetMapMode(dc, mode);
}
