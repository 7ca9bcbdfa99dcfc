#include "installer/installer2/pages/BaseWindow.h"

#include <string>
#include <vector>

#include "platform/windows/WinDialog.h"
#include "platform/windows/WinIcon.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/process/WinThread.h"
#include "platform/gdi/WinUserDraw.h"
#include "uicomponent/framework/AboutBox.h"
#include "uicomponent/ground/UIImageUtility.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

namespace {

// The about box's version after text 253.
constexpr char16_t kInstallerVersion[] = u"5.167.12.0N 2010.09.17";

// The window's rectangle in the container's client coordinates (screen
// coordinates without a container).
RECT RectangleIn(HWND control, HWND container) {
    RECT rect{};
    GetWindowRect(control, &rect);
    if (container != nullptr) {
        POINT corner{rect.left, rect.top};
        ScreenToClient(container, &corner);
        rect = RECT{corner.x, corner.y, corner.x + rect.right - rect.left, corner.y + rect.bottom - rect.top};
    }
    return rect;
}

// The tooltip text of a caption: "&&" as "&", other "&" dropped.
std::u16string WithoutMnemonics(const std::u16string& text) {
    std::u16string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            out += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == u'&') {
            out += u'&';
            ++i;
        }
    }
    return out;
}

}  // namespace

BaseWindow::~BaseWindow() { ReleaseResources(); }

CZString BaseWindow::Text(UINT id) { return TextResourceLoader::LoadStringW(id); }

INT_PTR BaseWindow::DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, GWLP_USERDATA, lParam);
    auto* page = reinterpret_cast<BaseWindow*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
    return page != nullptr ? page->HandleMessage(dialog, message, wParam, lParam) : 0;
}

void BaseWindow::InitializeDialog(HWND dialog, HICON smallIcon, HICON largeIcon, bool centreInWorkArea) {
    window = dialog;
    parent = GetParent(dialog);
    if (centreInWorkArea) CenterInWorkArea(dialog);
    else CenterOnParent(dialog, parent);
    tooltips = std::make_unique<ToolTips>(dialog);
    LoadTexts();
    PostInitialize();
    if (smallIcon != nullptr) SendMessageW(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
    if (largeIcon != nullptr) SendMessageW(dialog, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(largeIcon));
    for (int tries = 0; GetForegroundWindow() != dialog && tries < kForegroundTries; ++tries) {
        SetForegroundWindow(dialog);
        Sleep(10);
    }
}

void BaseWindow::ReleaseResources() {
    tooltips.reset();
    for (HFONT* font : {&firstFont, &secondFont}) {
        if (*font != nullptr) DeleteObject(*font);
        *font = nullptr;
    }
}

int BaseWindow::ShowMessageBox() {
    return MessageBoxW(window, Text(40424).c_str(), Text(41326).c_str(), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2);
}

_AboutBoxParameters BaseWindow::AboutBoxParameters(int brand, std::vector<CZString>& lines) {
    _AboutBoxParameters parameters;
    parameters.title = Text(42504);
    parameters.subtitle.Format(u"%s %s", Text(253).c_str(), kInstallerVersion);
    // The copyright line's first "%s" is the year; the text is no format.
    CZString copyright = Text(468);
    const int year = copyright.Find(u"%s");
    if (year >= 0) copyright = copyright.Left(year) + u"2010" + copyright.Mid(year + 2);
    lines = {copyright, Text(11208)};
    parameters.lines = &lines;
    parameters.picture = static_cast<DWORD>(brand);
    return parameters;
}

void BaseWindow::ShowAboutBox(int brand) {
    std::vector<CZString> lines;
    const _AboutBoxParameters parameters = AboutBoxParameters(brand, lines);
    AboutBox(window).Display(parameters);
}

bool BaseWindow::CenterInWorkArea(HWND target) {
    RECT rect{}, area{};
    if (!GetWindowRect(target, &rect) || !SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) return false;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    const int edge = GetSystemMetrics(SM_CXEDGE), frame = GetSystemMetrics(SM_CXDLGFRAME);
    return MoveWindow(target, area.right / 2 - width / 2 - edge, area.bottom / 2 - height / 2 - frame, width + edge,
                      height + edge, TRUE) != FALSE;
}

int BaseWindow::CenterOnParent(HWND target, HWND reference) {
    if (reference == nullptr) reference = GetDesktopWindow();
    RECT rect{}, outer{};
    if (!GetWindowRect(target, &rect) || !GetWindowRect(reference, &outer)) return 5;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    const int outerWidth = outer.right - outer.left, outerHeight = outer.bottom - outer.top;
    const int x = width < outerWidth ? outer.left + (outerWidth - width) / 2 : outer.left;
    const int y = height < outerHeight ? outer.top + (outerHeight - height) / 2 : outer.top;
    // A child's position is in its parent's client coordinates.
    POINT corner{x, y};
    if (GetWindowLongPtrW(target, GWL_STYLE) & WS_CHILD) ScreenToClient(GetParent(target), &corner);
    return MoveWindow(target, corner.x, corner.y, width, height, FALSE) ? 0 : 5;
}

int BaseWindow::AlignControlWith(HWND control, HWND container, HWND anchor, const POINT* point, bool keepX) {
    if (control == nullptr || (anchor == nullptr && point == nullptr)) return 13;
    POINT target = point != nullptr ? *point : POINT{};
    RECT own{};
    GetWindowRect(control, &own);
    if (anchor != nullptr) {
        RECT corner{};
        GetWindowRect(anchor, &corner);
        target = POINT{corner.left, corner.top};
    }
    if (!keepX) target.x = own.left;
    if (container != nullptr) ScreenToClient(container, &target);
    return MoveWindow(control, target.x, target.y, own.right - own.left, own.bottom - own.top, TRUE) ? 0 : 5;
}

int BaseWindow::SetControlHeight(HWND control, HWND container, const SIZE* size) {
    if (control == nullptr || size == nullptr) return 13;
    const RECT rect = RectangleIn(control, container);
    return MoveWindow(control, rect.left, rect.top, rect.right - rect.left, size->cy, TRUE) ? 0 : 5;
}

HFONT BaseWindow::SetControlFont(HWND control, int pointIncrease, int weight) {
    auto current = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    if (current == nullptr) current = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    LOGFONTW description{};
    GetObjectW(current, sizeof(description), &description);
    HDC dc = GetDC(control);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(control, dc);
    const int points = -MulDiv(72, description.lfHeight, dpi);
    description.lfHeight = -MulDiv(pointIncrease + points, dpi, 72);
    description.lfWeight = weight;
    HFONT font = CreateFontIndirectW(&description);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return font;
}

bool BaseWindow::FitTextToControl(HWND control, const CZString& text) {
    if (!SetWindowTextW(control, text.c_str())) return false;
    const int length = GetWindowTextLengthW(control);
    if (length <= 0) return false;
    std::u16string whole(static_cast<size_t>(length) + 1, u'\0');
    GetWindowTextW(control, whole.data(), length + 1);
    whole.resize(static_cast<size_t>(length));

    // Room for the ellipsis the drawing may write into the copy.
    std::u16string copy = whole;
    copy.resize(whole.size() + 5, u'\0');
    HDC dc = GetDC(control);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(control, WM_GETFONT, 0, 0)));
    RECT rect{};
    GetWindowRect(control, &rect);
    DrawTextExW(dc, copy.data(), -1, &rect, DT_WORD_ELLIPSIS | DT_MODIFYSTRING, nullptr);
    if (previous != nullptr) SelectObject(dc, previous);
    ReleaseDC(control, dc);
    const std::u16string shortened(copy.c_str());
    if (shortened == whole) {
        SetWindowTextW(control, whole.c_str());
        return false;
    }
    SetWindowTextW(control, shortened.c_str());
    std::u16string tip = WithoutMnemonics(whole);
    TOOLINFOW tool{};
    tool.cbSize = sizeof(TOOLINFOW);
    tool.uFlags = TTF_IDISHWND | TTF_CENTERTIP | TTF_SUBCLASS;
    tool.hwnd = GetParent(control);
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = tip.data();
    AddToolTip(tool);
    return true;
}

void BaseWindow::AddToolTip(const TOOLINFOW& tool) {
    if (tooltips != nullptr) tooltips->Add(tool);
}

INT_PTR BaseWindow::DrawPictureItem(const DRAWITEMSTRUCT* item, IPicture* picture) {
    if (item == nullptr || picture == nullptr || picture == PageResources::kFailedPicture) return 0;
    HDC dc = GetDC(item->hwndItem);
    UIImageUtility::ZDrawPicture(dc, 0, 0, picture, TRUE);
    ReleaseDC(item->hwndItem, dc);
    return 1;
}

bool BaseWindow::HandleCommonMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam,
                                     const PageResources& resources, INT_PTR& result) {
    switch (message) {
    case WM_NOTIFY:
        if (tooltips != nullptr) tooltips->HandleNotify(dialog, message, wParam, reinterpret_cast<NMHDR*>(lParam));
        result = 0;
        return true;
    case WM_MOUSEMOVE:
        if (tooltips != nullptr) tooltips->RelayEvent(dialog, message, wParam, lParam);
        result = 0;
        return true;
    case WM_DRAWITEM: {
        const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        if (item == nullptr) return false;
        if (item->CtlID == static_cast<UINT>(kTopBannerId)) result = DrawPictureItem(item, resources.topBanner);
        else if (item->CtlID == static_cast<UINT>(kSmallBannerId)) result = DrawPictureItem(item, resources.smallBanner);
        else return false;
        return true;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) != kAboutId) return false;
        ShowAboutBox(resources.brand);
        result = 1;
        return true;
    default:
        return false;
    }
}
