// Property sheets: page handles, the frame dialog with its tab control and
// buttons, the pages' notifications and the PSM_ messages.
#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>
#include "platform/src/controls/PropertySheet.h"
#include "platform/src/controls/ControlPoints.h"
#include "platform/src/windows/DialogTemplate.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinInput.h"
#include "platform/windows/WinMenu.h"
#include "platform/gdi/WinPaint.h"
#include "platform/controls/WinPropSheet.h"
#include "platform/windows/WinResource.h"
#include "platform/system/WinString.h"
#include "platform/controls/WinTabControl.h"

// Runs property sheets from page handles to closing. CreatePropertySheetPageW copies the caller's
// record and template into a registered page; PropertySheetW claims pages for a Sheet and opens a
// frame dialog, whose FrameProc finds the Sheet through a window property. Page windows are made
// on first activation, and Notify tells them of events, their answers able to hold back a page
// change, an apply or a cancel. A page may destroy the frame while it is told, so a busy count
// keeps the Sheet until the outermost message returns. The sheet frees the pages it claimed.
struct _PSP {
    std::vector<unsigned char> record;          // the caller's record and what follows it
    std::vector<unsigned char> dialogTemplate;  // restyled as a page
    std::u16string title;                       // the tab's text
    short cx = 0, cy = 0;                       // the template's size, dialog units
    bool claimed = false;                       // a sheet owns it
    HWND frame = nullptr;                       // the frame showing its tab
    HWND window = nullptr;                      // once made
    bool changed = false;

    // Points into record's storage, so it holds only while the page lives and the vector is not
    // resized. MakePage gives this pointer to the page's dialog procedure, which may keep it as
    // long as its window exists.
    PROPSHEETPAGEW* Record() { return reinterpret_cast<PROPSHEETPAGEW*>(record.data()); }
};

namespace kqplatform::wm::sheets {
namespace {

constexpr const char16_t* kSheetProp = u"KqPropertySheet";
constexpr const char16_t* kTabProcProp = u"KqPropertySheetTabProc";

// A flag outside these two masks makes the call fail with ERROR_NOT_SUPPORTED instead of being
// ignored.
constexpr DWORD kSupportedPageFlags = PSP_DLGINDIRECT | PSP_USETITLE | PSP_USEFUSIONCONTEXT;
constexpr DWORD kSupportedSheetFlags = PSH_NOAPPLYNOW | PSH_NOCONTEXTHELP | PSH_MODELESS | PSH_WIZARDHASFINISH;
// Taken out of a page's template because the page becomes a child of the frame. WS_VISIBLE is
// among them, so a page stays hidden until Activate shows it.
constexpr DWORD kDroppedPageStyles = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME |
                                     WS_VISIBLE | WS_DISABLED | DS_CENTER | DS_CENTERMOUSE | DS_ABSALIGN |
                                     DS_SYSMODAL;

// The pages no sheet has freed yet.
struct PageRegistry {
    // Held while live is read or changed and while a page is claimed. It is not recursive, so
    // FreePage must not be called with it held.
    std::mutex lock;
    std::set<HPROPSHEETPAGE> live;
};
PageRegistry& Pages() {
    // Allocated once and never deleted, so it can still be used while the program's static objects
    // are being destroyed.
    static PageRegistry* registry = new PageRegistry;
    return *registry;
}

bool IsLivePage(HPROPSHEETPAGE page) {
    // Only the pointer's value is compared, so even a stale handle may be asked about. The lock
    // ends with the call: the answer lasts only while no other thread frees the page.
    std::lock_guard<std::mutex> guard(Pages().lock);
    return Pages().live.count(page) != 0;
}

// Takes page for a sheet: false for a handle that is not a page or has a sheet.
bool ClaimPage(HPROPSHEETPAGE page) {
    std::lock_guard<std::mutex> guard(Pages().lock);
    // The registry is searched before page->claimed is read, since an unknown handle may point to
    // freed memory. Test and set share one lock, so two sheets cannot both take a page.
    if (page == nullptr || Pages().live.count(page) == 0 || page->claimed) return false;
    page->claimed = true;
    return true;
}

void FreePage(HPROPSHEETPAGE page) {
    {
        std::lock_guard<std::mutex> guard(Pages().lock);
        // The erase decides who deletes: a second call with the same handle finds nothing and
        // returns.
        if (Pages().live.erase(page) == 0) return;
    }
    delete page;
}

// A string argument that may name a string resource of module.
bool ResolveText(HINSTANCE module, LPCWSTR text, std::u16string& out) {
    if (text == nullptr) {
        out.clear();
        return true;
    }
    // Values below 0x10000 are resource ids rather than addresses and are looked up in module.
    if (!IS_INTRESOURCE(text)) {
        out = text;
        return true;
    }
    WCHAR buffer[256];
    // At most 255 characters fit. A missing or empty string resource is a failure, while a null
    // pointer above simply means empty text.
    int length = LoadStringW(module, static_cast<UINT>(reinterpret_cast<ULONG_PTR>(text)), buffer, 256);
    if (length <= 0) return false;
    out.assign(buffer, static_cast<size_t>(length));
    return true;
}

// The template as a page: a control-parent child at (0, 0), hidden.
void RestyleAsPage(std::vector<unsigned char>& bytes, bool extended) {
    // The classic header has the style at 0, the extended style at 4, the item count at 8 and x, y
    // from 10. The extended one begins with version, signature and help id, which puts the
    // extended style at 8, the style at 12 and x, y at 18.
    const size_t styleAt = extended ? 12 : 0, exStyleAt = extended ? 8 : 4;
    const size_t placeAt = extended ? 18 : 10;
    DWORD style = 0, exStyle = 0;
    std::memcpy(&style, bytes.data() + styleAt, sizeof style);
    std::memcpy(&exStyle, bytes.data() + exStyleAt, sizeof exStyle);
    // DS_CONTROL, together with WS_EX_CONTROLPARENT below, lets Tab move from the frame's controls
    // into the page's and back.
    style = (style & ~kDroppedPageStyles) | WS_CHILD | WS_TABSTOP | DS_CONTROL | DS_3DLOOK;
    exStyle |= WS_EX_CONTROLPARENT;
    std::memcpy(bytes.data() + styleAt, &style, sizeof style);
    std::memcpy(bytes.data() + exStyleAt, &exStyle, sizeof exStyle);
    const short origin[2] = {0, 0};
    std::memcpy(bytes.data() + placeAt, origin, sizeof origin);
}

// ---- The sheet --------------------------------------------------------------------------

struct Sheet {
    DWORD flags = 0;
    HINSTANCE instance = nullptr;
    // The top-level window the sheet is centred over; null means the desktop.
    HWND owner = nullptr;
    std::u16string caption;
    std::vector<HPROPSHEETPAGE> pages;
    UINT startPage = 0;
    HWND frame = nullptr, tab = nullptr, ok = nullptr, cancel = nullptr, apply = nullptr;
    SIZE pageSize{0, 0};  // the largest page, pixels
    // Stays -1 until the first Activate succeeds. After that it indexes both pages and the tab
    // control's items, which are kept in the same order.
    int current = -1;
    // Set by End. From then on CurrentWindow gives null, and page changes, apply and cancel are
    // refused.
    bool ended = false;
    bool accepted = false;    // an OK or Apply went through
    bool ownedByFrame = false;  // a modeless sheet once made: freed with its frame
    bool gone = false;          // the frame was destroyed (perhaps by a page while it was told)
    int busy = 0;               // messages of the frame being handled
    DWORD error = 0;          // why the frame could not be made
};

// Null before WM_INITDIALOG has set the property, after WM_NCDESTROY has removed it, and for
// windows that are no sheet frame.
Sheet* SheetOf(HWND frame) { return static_cast<Sheet*>(GetPropW(frame, kSheetProp)); }

SIZE PixelsOf(short cx, short cy) {
    LONG units = GetDialogBaseUnits();
    // A dialog unit is a quarter of the base width and an eighth of the base height: with base
    // units of 8 by 16, a page of 200 by 100 units is 400 by 200 pixels.
    return SIZE{MulDiv(cx, LOWORD(units), 4), MulDiv(cy, HIWORD(units), 8)};
}

HWND CurrentWindow(const Sheet& sheet) {
    // Null covers a closed sheet, a destroyed frame and the time before the first page is shown.
    // Callers then leave out the question to the current page.
    if (sheet.ended || sheet.gone || sheet.current < 0 || sheet.current >= static_cast<int>(sheet.pages.size())) return nullptr;
    return sheet.pages[static_cast<size_t>(sheet.current)]->window;
}

int IndexOf(const Sheet& sheet, HWND window) {
    // Pages not yet made have a null window, so a null argument is ruled out; it would otherwise
    // match the first of them.
    for (size_t i = 0; i < sheet.pages.size(); ++i)
        if (window != nullptr && sheet.pages[i]->window == window) return static_cast<int>(i);
    return -1;
}

LRESULT Notify(const Sheet& sheet, HWND page, UINT code, LPARAM lParam) {
    // A page without a window answers 0, which the callers read as consent.
    if (page == nullptr || !IsWindow(page)) return 0;
    PSHNOTIFY notice{};
    notice.hdr.hwndFrom = sheet.frame;
    notice.hdr.idFrom = 0;
    notice.hdr.code = code;
    notice.lParam = lParam;
    // The page runs before this returns and may change, close or destroy the sheet, so callers
    // must look at the sheet again afterwards.
    return SendMessageW(page, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&notice));
}

// The tab control's display area in frame coordinates, as the tab control now stands.
RECT DisplayArea(const Sheet& sheet) {
    RECT area{};
    GetWindowRect(sheet.tab, &area);
    // The rectangle is mapped as its two corner points. Asking the tab control each time, instead
    // of keeping a rectangle, still places pages correctly after the control has been moved or
    // resized.
    MapWindowPoints(nullptr, sheet.frame, reinterpret_cast<POINT*>(&area), 2);
    SendMessageW(sheet.tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
    return area;
}

// Below the tab control in z-order, which lets the mouse through off its tabs.
void PlacePage(const Sheet& sheet, HWND page) {
    RECT area = DisplayArea(sheet);
    SetWindowPos(page, sheet.tab, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOACTIVATE);
}

bool MakePage(Sheet& sheet, HPROPSHEETPAGE page) {
    if (page->window != nullptr) return true;
    PROPSHEETPAGEW* record = page->Record();
    // The page's WM_INITDIALOG gets the stored record as lParam, along with any bytes the caller
    // put after it. On failure window stays null, so a later activation tries again.
    HWND window = CreateDialogIndirectParamW(record->hInstance,
                                             reinterpret_cast<LPCDLGTEMPLATEW>(page->dialogTemplate.data()),
                                             sheet.frame, record->pfnDlgProc, reinterpret_cast<LPARAM>(record));
    if (window == nullptr) return false;
    page->window = window;
    return true;
}

void InsertTab(const Sheet& sheet, int index) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    // The cast is needed because the same structure also serves for reading text out; inserting
    // only reads it.
    item.pszText = const_cast<LPWSTR>(sheet.pages[static_cast<size_t>(index)]->title.c_str());
    SendMessageW(sheet.tab, TCM_INSERTITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
}

HWND FirstTabStopOf(HWND page) {
    HWND first = GetNextDlgTabItem(page, nullptr, FALSE);
    // An answer that is not inside the page becomes null, and the callers then put the focus on
    // the tab control.
    return first != nullptr && IsChild(page, first) ? first : nullptr;
}

// Makes page index current, telling it first; the page before it is not
// asked (the caller did that). false when it cannot be made.
bool Activate(Sheet& sheet, int index) {
    HPROPSHEETPAGE page = sheet.pages[static_cast<size_t>(index)];
    if (!MakePage(sheet, page)) return false;
    // A page being switched to is told while still hidden, so it can fill its controls before it
    // is seen.
    Notify(sheet, page->window, PSN_SETACTIVE, 0);
    // gone must be tested first: if the page destroyed the frame, page itself has been freed and
    // may not be read.
    if (sheet.gone || page->window == nullptr) return false;
    // Read before current changes below, as this is the page to hide.
    HWND old = CurrentWindow(sheet);
    PlacePage(sheet, page->window);
    ShowWindow(page->window, SW_SHOW);
    sheet.current = index;
    // TCM_SETCURSEL sends no TCN_SELCHANGE, so this does not come back here through HandleFrame.
    SendMessageW(sheet.tab, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    if (old != nullptr && old != page->window) {
        // Asked before the page is hidden, since the focus must not stay in a window no one can
        // see. Focus that is elsewhere, such as on the tabs, is left alone.
        const bool focusInside = IsChild(old, GetFocus()) != FALSE;
        ShowWindow(old, SW_HIDE);
        if (focusInside) {
            HWND first = FirstTabStopOf(page->window);
            SetFocus(first != nullptr ? first : sheet.tab);
        }
    }
    return true;
}

// A page change asked for by the user or PSM_SETCURSEL.
bool ChangePage(Sheet& sheet, int index) {
    if (sheet.ended || index < 0 || index >= static_cast<int>(sheet.pages.size())) return false;
    // Asking for the page already shown succeeds without telling it anything.
    if (index == sheet.current) return true;
    if (HWND current = CurrentWindow(sheet)) {
        // A nonzero answer means the page will not be left, and the change is dropped before
        // anything has moved.
        if (Notify(sheet, current, PSN_KILLACTIVE, 0) != 0) return false;
    }
    return Activate(sheet, index);
}

void UpdateApply(Sheet& sheet) {
    bool anyChanged = std::any_of(sheet.pages.begin(), sheet.pages.end(),
                                  [](HPROPSHEETPAGE page) { return page->changed; });
    // The focus moves to OK before Apply is disabled, because a disabled button takes no keys.
    if (!anyChanged && GetFocus() == sheet.apply) SetFocus(sheet.ok);
    EnableWindow(sheet.apply, anyChanged ? TRUE : FALSE);
}

void End(Sheet& sheet) {
    // A modal sheet returns 1 once an OK or Apply has gone through, so Apply followed by Cancel
    // still gives 1. A modeless one only sets the flag; its frame stays until the program destroys
    // it.
    sheet.ended = true;
    if (!(sheet.flags & PSH_MODELESS)) EndDialog(sheet.frame, sheet.accepted ? 1 : 0);
}

// Asks the current page with PSN_KILLACTIVE, then sends PSN_APPLY to the pages in tab order,
// passing over those never made. The first refusal stops the rest, but pages told before it keep
// what they applied. With pages 0 to 2, page 0 current and page 1 never made, a PSNRET_INVALID
// from page 2 brings page 2 to the front and leaves the sheet open with its changed flags as they
// were.
void ApplyPages(Sheet& sheet, bool ok) {
    if (sheet.ended) return;
    if (HWND current = CurrentWindow(sheet)) {
        if (Notify(sheet, current, PSN_KILLACTIVE, 0) != 0) return;
    }
    // The size and ended are tested on each round, because a page may close the sheet, and
    // destroying the frame empties the list.
    for (size_t i = 0; i < sheet.pages.size() && !sheet.ended; ++i) {
        HWND page = sheet.pages[i]->window;
        if (page == nullptr) continue;
        LRESULT answer = Notify(sheet, page, PSN_APPLY, ok ? TRUE : FALSE);
        if (answer == PSNRET_INVALID && static_cast<int>(i) != sheet.current) {
            // The refusing page is brought to the front. If it cannot be, the current page stays
            // and PSN_SETACTIVE takes back the PSN_KILLACTIVE it was sent.
            if (!Activate(sheet, static_cast<int>(i))) Notify(sheet, CurrentWindow(sheet), PSN_SETACTIVE, 0);
            return;
        }
        if (answer == PSNRET_INVALID || answer == PSNRET_INVALID_NOCHANGEPAGE) {
            // The current page was sent PSN_KILLACTIVE but remains in front, so it is made active
            // again.
            Notify(sheet, CurrentWindow(sheet), PSN_SETACTIVE, 0);
            return;
        }
    }
    if (sheet.ended || sheet.gone) return;
    sheet.accepted = true;
    // Cleared before UpdateApply, which reads these flags and so disables the button.
    for (HPROPSHEETPAGE page : sheet.pages) page->changed = false;
    UpdateApply(sheet);
    if (ok) {
        End(sheet);
    } else {
        // After a plain Apply the sheet stays open, so the page told PSN_KILLACTIVE above has to
        // hear that it is active again.
        Notify(sheet, CurrentWindow(sheet), PSN_SETACTIVE, 0);
    }
}

// Only the current page can refuse, through PSN_QUERYCANCEL; after that the pages that were made
// get PSN_RESET with no say in it. closing is TRUE for WM_CLOSE and FALSE for the Cancel button,
// and is passed on to them.
void CancelSheet(Sheet& sheet, bool closing) {
    if (sheet.ended) return;
    if (HWND current = CurrentWindow(sheet)) {
        if (Notify(sheet, current, PSN_QUERYCANCEL, 0) != 0) return;
    }
    for (size_t i = 0; i < sheet.pages.size(); ++i) {
        if (HWND page = sheet.pages[i]->window) Notify(sheet, page, PSN_RESET, closing ? TRUE : FALSE);
    }
    End(sheet);
}

// "What's This?" for the control under point: WM_HELP to the page holding it.
void WhatsThis(const Sheet& sheet, HWND clicked, LPARAM position) {
    // Screen coordinates can be negative, as on a monitor left of the primary one, and the SHORT
    // casts keep the sign.
    POINT point{static_cast<SHORT>(LOWORD(position)), static_cast<SHORT>(HIWORD(position))};
    // A position of -1 means the menu was asked for from the keyboard; the middle of the window
    // then stands in for the mouse.
    if (position == -1) {
        RECT rect{};
        GetWindowRect(clicked != nullptr ? clicked : sheet.frame, &rect);
        point = POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, kSheetWhatsThisCommand, u"What's This?");
    // TPM_RETURNCMD makes the call return the chosen command, or 0 when the menu is dismissed,
    // instead of sending WM_COMMAND.
    UINT picked = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, 0,
                                                   sheet.frame, nullptr));
    DestroyMenu(menu);
    if (picked != kSheetWhatsThisCommand) return;
    POINT local = point;
    ScreenToClient(sheet.frame, &local);
    // Starts with the frame's own controls, such as its buttons; a visible page under the point
    // replaces both control and holder below.
    HWND control = ChildWindowFromPoint(sheet.frame, local);
    HWND holder = sheet.frame;
    for (HPROPSHEETPAGE page : sheet.pages) {
        if (page->window == nullptr || !IsWindowVisible(page->window)) continue;
        POINT inPage = point;
        ScreenToClient(page->window, &inPage);
        RECT client{};
        GetClientRect(page->window, &client);
        // Client coordinates start at 0, so right and bottom are the width and height and already
        // lie outside.
        if (inPage.x >= 0 && inPage.y >= 0 && inPage.x < client.right && inPage.y < client.bottom) {
            holder = page->window;
            control = ChildWindowFromPoint(page->window, inPage);
            break;
        }
    }
    HELPINFO info{};
    info.cbSize = sizeof info;
    info.iContextType = HELPINFO_WINDOW;
    info.hItemHandle = control;
    // ChildWindowFromPoint returns the parent itself when no child is there, and such a hit has no
    // control id to report.
    info.iCtrlId = control != nullptr && control != holder ? GetDlgCtrlID(control) : 0;
    info.MousePos = point;
    SendMessageW(holder, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

// ---- Geometry ------------------------------------------------------------------------------

SIZE TabSizeFor(const Sheet& sheet, SIZE page) {
    // TRUE goes the opposite way from DisplayArea: from the area a page needs to the tab control
    // window around it.
    RECT rect{0, 0, page.cx, page.cy};
    SendMessageW(sheet.tab, TCM_ADJUSTRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
    return SIZE{rect.right - rect.left, rect.bottom - rect.top};
}

void LayOut(Sheet& sheet) {
    const SIZE tab = TabSizeFor(sheet, sheet.pageSize);
    const bool withApply = !(sheet.flags & PSH_NOAPPLYNOW);
    const int buttons = withApply ? 3 : 2;
    // Three buttons take three widths and two gaps. The wider of this row and the tab control sets
    // the width; the height has three margins: above the tab control, between it and the buttons,
    // and below them.
    const int row = buttons * kSheetButtonWidth + (buttons - 1) * kSheetButtonGap;
    const int width = std::max(2 * kSheetMargin + tab.cx, 2 * kSheetMargin + row);
    const int height = 3 * kSheetMargin + tab.cy + kSheetButtonHeight;
    const int buttonTop = 2 * kSheetMargin + tab.cy;
    MoveWindow(sheet.tab, kSheetMargin, kSheetMargin, tab.cx, tab.cy, FALSE);
    const HWND inRow[3] = {sheet.ok, sheet.cancel, sheet.apply};
    // Starts the row so that its last button ends at the right margin.
    int left = width - kSheetMargin - row;
    for (int i = 0; i < buttons; ++i) {
        MoveWindow(inRow[i], left, buttonTop, kSheetButtonWidth, kSheetButtonHeight, FALSE);
        left += kSheetButtonWidth + kSheetButtonGap;
    }
    if (!withApply) {
        // Hidden where the row would have put it, for code that moves the buttons together.
        MoveWindow(sheet.apply, width - kSheetMargin - kSheetButtonWidth, buttonTop, kSheetButtonWidth,
                   kSheetButtonHeight, FALSE);
    }
    RECT area{0, 0, 1024, 768};
    if (sheet.owner != nullptr) {
        GetWindowRect(sheet.owner, &area);
    } else {
        GetWindowRect(GetDesktopWindow(), &area);
    }
    // With an owner from 100 to 500 and a width of 300, x is 100 + (400 - 300) / 2 = 150. A sheet
    // wider than its owner could come out negative and is held at 0, as is y.
    const int x = std::max<int>(0, area.left + (area.right - area.left - width) / 2);
    const int y = std::max<int>(0, area.top + (area.bottom - area.top - height) / 2);
    SetWindowPos(sheet.frame, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void MoveBy(HWND window, int dx, int dy, int grow_x, int grow_y, HWND parent) {
    RECT rect{};
    GetWindowRect(window, &rect);
    // GetWindowRect gives screen coordinates, but SetWindowPos wants a child's position relative
    // to its parent. The frame passes null and needs no mapping.
    if (parent != nullptr) MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    SetWindowPos(window, nullptr, rect.left + dx, rect.top + dy, rect.right - rect.left + grow_x,
                 rect.bottom - rect.top + grow_y, SWP_NOZORDER | SWP_NOACTIVATE);
}

// A larger page added to an open sheet: the tab control and the frame grow,
// the buttons move, each from wherever it now is.
void Grow(Sheet& sheet, SIZE page) {
    // Each direction grows by what is lacking and never shrinks: from 200 by 100, a page of 180 by
    // 130 gives dx 0 and dy 30, so pageSize becomes 200 by 130.
    const int dx = std::max<LONG>(0, page.cx - sheet.pageSize.cx);
    const int dy = std::max<LONG>(0, page.cy - sheet.pageSize.cy);
    if (dx == 0 && dy == 0) return;
    sheet.pageSize = SIZE{sheet.pageSize.cx + dx, sheet.pageSize.cy + dy};
    MoveBy(sheet.frame, 0, 0, dx, dy, nullptr);
    MoveBy(sheet.tab, 0, 0, dx, dy, sheet.frame);
    for (HWND button : {sheet.ok, sheet.cancel, sheet.apply}) MoveBy(button, dx, dy, 0, 0, sheet.frame);
    // Comes after the tab control has grown, since PlacePage reads its display area. Other pages
    // are placed when they are activated.
    if (HWND current = CurrentWindow(sheet)) PlacePage(sheet, current);
    InvalidateRect(sheet.frame, nullptr, TRUE);
}

bool AddPage(Sheet& sheet, HPROPSHEETPAGE page) {
    // A refused handle stays the caller's; once claimed, the page is freed by the sheet.
    if (!ClaimPage(page)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    page->frame = sheet.frame;
    // The page joins the list first, because InsertTab reads its title by index, and the tab must
    // get that same index.
    sheet.pages.push_back(page);
    InsertTab(sheet, static_cast<int>(sheet.pages.size()) - 1);
    Grow(sheet, PixelsOf(page->cx, page->cy));
    return true;
}

// ---- The tab control's subclass ------------------------------------------------------------
// The pages lie beneath the tab control: the mouse goes through it off its
// tabs, and what it paints over its display area the current page paints again.
LRESULT SheetTabProc(HWND tab, UINT message, WPARAM wParam, LPARAM lParam) {
    // Read at the top because WM_NCDESTROY removes the property, while the call at the end still
    // needs the procedure.
    auto previous = reinterpret_cast<WNDPROC>(GetPropW(tab, kTabProcProp));
    switch (message) {
    case WM_NCHITTEST: {
        TCHITTESTINFO hit{};
        hit.pt = MessagePoint(lParam);
        ScreenToClient(tab, &hit.pt);
        // Off the tabs, HTTRANSPARENT hands the mouse to the window beneath, which is where the
        // page lies.
        if (SendMessageW(tab, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)) < 0) return HTTRANSPARENT;
        break;
    }
    case WM_PAINT: {
        RECT update{};
        // Must be read before the control paints, since painting validates the region and leaves
        // nothing to ask for.
        const bool due = GetUpdateRect(tab, &update, FALSE) != FALSE;
        LRESULT result = CallWindowProcW(previous, tab, message, wParam, lParam);
        Sheet* sheet = SheetOf(GetParent(tab));
        HWND page = sheet != nullptr ? CurrentWindow(*sheet) : nullptr;
        RECT area{};
        GetClientRect(tab, &area);
        SendMessageW(tab, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
        // Only the part of the update inside the display area matters; a repaint of the tabs alone
        // does not redraw the page.
        RECT overlap{std::max(area.left, update.left), std::max(area.top, update.top),
                     std::min(area.right, update.right), std::min(area.bottom, update.bottom)};
        if (due && page != nullptr && overlap.left < overlap.right && overlap.top < overlap.bottom)
            InvalidateRect(page, nullptr, TRUE);
        return result;
    }
    case WM_NCDESTROY:
        RemovePropW(tab, kTabProcProp);
        SetWindowLongPtrW(tab, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        break;
    default:
        break;
    }
    return CallWindowProcW(previous, tab, message, wParam, lParam);
}

// ---- The frame ------------------------------------------------------------------------------

HWND MakeControl(const Sheet& sheet, LPCWSTR className, LPCWSTR text, DWORD style, WORD id) {
    // Made with no size, as LayOut places it later. For a child window the menu argument carries
    // the control id.
    HWND control = CreateWindowExW(WS_EX_NOPARENTNOTIFY, className, text, WS_CHILD | style, 0, 0, 0, 0, sheet.frame,
                                   reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(id)), sheet.instance, nullptr);
    if (control != nullptr) SendMessageW(control, WM_SETFONT, SendMessageW(sheet.frame, WM_GETFONT, 0, 0), FALSE);
    return control;
}

bool SetUpFrame(Sheet& sheet) {
    const DWORD visible = WS_VISIBLE | WS_TABSTOP;
    // The controls are made in the order Tab visits them: the buttons first, then the tab control.
    sheet.ok = MakeControl(sheet, u"Button", u"OK", visible | BS_DEFPUSHBUTTON | WS_GROUP, IDOK);
    sheet.cancel = MakeControl(sheet, u"Button", u"Cancel", visible, IDCANCEL);
    // Made even with PSH_NOAPPLYNOW, only hidden, so UpdateApply, LayOut and Grow can use its
    // handle untested. It starts disabled because no page has changed yet.
    sheet.apply = MakeControl(sheet, u"Button", u"&Apply",
                              WS_TABSTOP | WS_DISABLED | ((sheet.flags & PSH_NOAPPLYNOW) ? 0 : WS_VISIBLE),
                              kSheetApplyId);
    sheet.tab = MakeControl(sheet, WC_TABCONTROLW, u"", visible | WS_GROUP, kSheetTabControlId);
    if (!sheet.ok || !sheet.cancel || !sheet.apply || !sheet.tab) return false;
    // Stored before the procedure is swapped, because SheetTabProc looks it up from its first
    // message on.
    SetPropW(sheet.tab, kTabProcProp, reinterpret_cast<HANDLE>(GetWindowLongPtrW(sheet.tab, GWLP_WNDPROC)));
    SetWindowLongPtrW(sheet.tab, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SheetTabProc));
    for (size_t i = 0; i < sheet.pages.size(); ++i) {
        sheet.pages[i]->frame = sheet.frame;
        InsertTab(sheet, static_cast<int>(i));
        SIZE size = PixelsOf(sheet.pages[i]->cx, sheet.pages[i]->cy);
        // Collects the largest width and the largest height, which may come from different pages;
        // LayOut then sizes the frame from them.
        sheet.pageSize = SIZE{std::max(sheet.pageSize.cx, size.cx), std::max(sheet.pageSize.cy, size.cy)};
    }
    LayOut(sheet);
    // A start page past the end falls back to the first.
    const int start = sheet.startPage < sheet.pages.size() ? static_cast<int>(sheet.startPage) : 0;
    if (!Activate(sheet, start)) return false;
    HWND first = FirstTabStopOf(CurrentWindow(sheet));
    // The focus is set here, and HandleFrame answers WM_INITDIALOG with FALSE so that the dialog
    // manager leaves it there.
    SetFocus(first != nullptr ? first : sheet.tab);
    return true;
}

void ReleasePages(Sheet& sheet) {
    // The list is emptied afterwards, so a second call does nothing. Both the frame's destruction
    // and PropertySheetW rely on that.
    for (HPROPSHEETPAGE page : sheet.pages) FreePage(page);
    sheet.pages.clear();
}

INT_PTR HandleFrame(Sheet* sheet, HWND frame, UINT message, WPARAM wParam, LPARAM lParam);

// A page may destroy the frame while it is told something: the sheet then
// outlives the frame until the frame's messages have returned.
INT_PTR FrameProc(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    // At WM_INITDIALOG the property is not set yet, so the Sheet comes from the creation
    // parameter. Earlier messages find none and are left to the default handling.
    Sheet* sheet = message == WM_INITDIALOG ? reinterpret_cast<Sheet*>(lParam) : SheetOf(frame);
    if (sheet == nullptr) return FALSE;
    if (message == WM_NCDESTROY) {
        // The page windows, being children, are already destroyed by now, so their records can go.
        // The Sheet is deleted here only if the frame owns it and none of its messages is still
        // running; otherwise the outermost call below or PropertySheetW frees it.
        RemovePropW(frame, kSheetProp);
        ReleasePages(*sheet);
        sheet->gone = true;
        if (sheet->busy == 0 && sheet->ownedByFrame) delete sheet;
        return FALSE;
    }
    // Counts nested messages, such as a PSM_CHANGED sent by a page while it handles PSN_APPLY.
    // Only the outermost call brings the count back to 0, so the calls inside it can still read
    // gone after the frame is destroyed.
    ++sheet->busy;
    INT_PTR result = HandleFrame(sheet, frame, message, wParam, lParam);
    if (--sheet->busy == 0 && sheet->gone && sheet->ownedByFrame) delete sheet;
    return result;
}

INT_PTR HandleFrame(Sheet* sheet, HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        sheet->frame = frame;
        SetPropW(frame, kSheetProp, sheet);
        if (!SetUpFrame(*sheet)) {
            // Kept before DestroyWindow, which may change the last error; PropertySheetW reports
            // it to the caller.
            sheet->error = GetLastError() != 0 ? GetLastError() : ERROR_INVALID_PARAMETER;
            DestroyWindow(frame);
        }
        return FALSE;
    }
    // A dialog procedure gives a message's result through DWLP_MSGRESULT and returns TRUE to say
    // that it was handled.
    auto answer = [&](LRESULT result) {
        SetWindowLongPtrW(frame, DWLP_MSGRESULT, result);
        return TRUE;
    };
    switch (message) {
    case WM_COMMAND:
        if (HIWORD(wParam) != BN_CLICKED) return FALSE;
        switch (LOWORD(wParam)) {
        case IDOK: ApplyPages(*sheet, true); return TRUE;
        case kSheetApplyId:
            // The command can also be sent without a click on the button, so its enabled state is
            // checked here.
            if (IsWindowEnabled(sheet->apply)) ApplyPages(*sheet, false);
            return TRUE;
        case IDCANCEL: CancelSheet(*sheet, false); return TRUE;
        default: return FALSE;
        }
    case WM_CLOSE:
        CancelSheet(*sheet, true);
        return TRUE;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header == nullptr || header->hwndFrom != sheet->tab) return FALSE;
        if (header->code == TCN_SELCHANGING) {
            HWND current = CurrentWindow(*sheet);
            // A TRUE result makes the tab control keep its present tab. As the page is asked here,
            // TCN_SELCHANGE goes straight to Activate and does not ask it twice.
            return answer(sheet->ended || (current != nullptr && Notify(*sheet, current, PSN_KILLACTIVE, 0) != 0));
        }
        if (header->code == TCN_SELCHANGE) {
            int chosen = static_cast<int>(SendMessageW(sheet->tab, TCM_GETCURSEL, 0, 0));
            if (chosen < 0 || chosen >= static_cast<int>(sheet->pages.size()) || !Activate(*sheet, chosen)) {
                // By now the control has moved its own selection, so a failure sets it back to
                // current, which Activate changes only once the new page is ready.
                SendMessageW(sheet->tab, TCM_SETCURSEL, static_cast<WPARAM>(sheet->current), 0);
            }
            return answer(0);
        }
        return FALSE;
    }
    case WM_CONTEXTMENU:
        if (!(GetWindowLongPtrW(frame, GWL_EXSTYLE) & WS_EX_CONTEXTHELP)) return FALSE;
        WhatsThis(*sheet, reinterpret_cast<HWND>(wParam), lParam);
        return TRUE;
    case PSM_SETCURSEL: {
        auto page = reinterpret_cast<HPROPSHEETPAGE>(lParam);
        int index = static_cast<int>(wParam);
        // A page handle takes precedence over the index in wParam. One that is not in this sheet
        // becomes -1, which ChangePage refuses.
        if (page != nullptr) {
            auto found = std::find(sheet->pages.begin(), sheet->pages.end(), page);
            index = found == sheet->pages.end() ? -1 : static_cast<int>(found - sheet->pages.begin());
        }
        return answer(ChangePage(*sheet, index) ? TRUE : FALSE);
    }
    case PSM_ADDPAGE:
        return answer(AddPage(*sheet, reinterpret_cast<HPROPSHEETPAGE>(lParam)) ? TRUE : FALSE);
    case PSM_CHANGED:
    case PSM_UNCHANGED: {
        int index = IndexOf(*sheet, reinterpret_cast<HWND>(wParam));
        if (index < 0) return answer(FALSE);
        // The flag is kept per page, so Apply stays enabled until no page has changes left.
        sheet->pages[static_cast<size_t>(index)]->changed = message == PSM_CHANGED;
        UpdateApply(*sheet);
        return answer(TRUE);
    }
    case PSM_GETTABCONTROL:
        return answer(reinterpret_cast<LRESULT>(sheet->tab));
    case PSM_GETCURRENTPAGEHWND:
        // Gives null once the sheet has ended, which tells the program running a modeless sheet
        // that it is time to destroy the frame.
        return answer(reinterpret_cast<LRESULT>(CurrentWindow(*sheet)));
    default:
        return FALSE;
    }
}

// The frame's template: no controls (they are made at WM_INITDIALOG), the
// sheet's font, sized later.
std::vector<WORD> FrameTemplate(const Sheet& sheet) {
    std::vector<WORD> words;
    // Low word first, the way a DWORD lies in memory.
    auto dword = [&](DWORD value) {
        words.push_back(LOWORD(value));
        words.push_back(HIWORD(value));
    };
    auto text = [&](const std::u16string& value) {
        words.insert(words.end(), value.begin(), value.end());
        words.push_back(0);
    };
    DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_3DLOOK | DS_SETFONT;
    // CreateDialog shows the frame only if the template has WS_VISIBLE, whereas DialogBox shows it
    // in any case.
    if (sheet.flags & PSH_MODELESS) style |= WS_VISIBLE;
    DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    if (!(sheet.flags & PSH_NOCONTEXTHELP)) exStyle |= WS_EX_CONTEXTHELP;
    dword(style);
    dword(exStyle);
    for (int i = 0; i < 5; ++i) words.push_back(0);  // no items, at 0, 0, size 0 by 0
    words.push_back(0);                              // no menu
    words.push_back(0);                              // the dialog class
    text(sheet.caption);
    // Point size and typeface follow the caption because the style has DS_SETFONT; the two must
    // stay together.
    words.push_back(8);
    text(u"MS Shell Dlg");
    return words;
}

// Frees the handles of a header that cannot become a sheet, as the sheet would have.
void ReleaseUnclaimed(const std::vector<HPROPSHEETPAGE>& pages) {
    for (HPROPSHEETPAGE page : pages) {
        // Decided under the lock but freed after it, since FreePage takes the same lock. A handle
        // listed twice is no longer live the second time, and a page owned by another sheet is
        // left to it.
        bool unclaimed = false;
        {
            std::lock_guard<std::mutex> guard(Pages().lock);
            unclaimed = Pages().live.count(page) != 0 && !page->claimed;
        }
        if (unclaimed) FreePage(page);
    }
}

}  // namespace

HWND FrameOfPage(HPROPSHEETPAGE page) {
    // The page is checked before its fields are read, and the property lookup gives null for a
    // frame that is already being destroyed.
    if (!IsLivePage(page) || page->frame == nullptr || SheetOf(page->frame) == nullptr) return nullptr;
    return page->frame;
}

bool SetPageTitle(HPROPSHEETPAGE page, const std::u16string& title) {
    if (!IsLivePage(page)) return false;
    // Stored even when the page has no sheet yet: InsertTab uses this title once the tab is made.
    page->title = title;
    Sheet* sheet = page->frame != nullptr ? SheetOf(page->frame) : nullptr;
    if (sheet == nullptr) return true;
    auto found = std::find(sheet->pages.begin(), sheet->pages.end(), page);
    if (found == sheet->pages.end()) return true;
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<LPWSTR>(page->title.c_str());
    SendMessageW(sheet->tab, TCM_SETITEMW, static_cast<WPARAM>(found - sheet->pages.begin()),
                 reinterpret_cast<LPARAM>(&item));
    return true;
}

}  // namespace kqplatform::wm::sheets

using namespace kqplatform::wm::sheets;

HPROPSHEETPAGE CreatePropertySheetPageW(LPCPROPSHEETPAGEW page) {
    if (page == nullptr || page->dwSize < PROPSHEETPAGEW_V1_SIZE || page->pfnDlgProc == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (page->dwFlags & ~kSupportedPageFlags) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    auto made = std::make_unique<_PSP>();
    // Holds at least a full record, filled with zeros, so fields that a shorter, older structure
    // lacks read as 0. A larger dwSize keeps the caller's own bytes behind the record for its
    // dialog procedure.
    made->record.assign(std::max<size_t>(page->dwSize, sizeof(PROPSHEETPAGEW)), 0);
    std::memcpy(made->record.data(), page, page->dwSize);
    if (page->dwFlags & PSP_DLGINDIRECT) {
        kqplatform::wm::DialogTemplate parsed;
        // Parsed first to learn the template's length, since pResource comes without one.
        if (!kqplatform::wm::ParseDialogTemplate(page->pResource, parsed)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        const auto* bytes = reinterpret_cast<const unsigned char*>(page->pResource);
        made->dialogTemplate.assign(bytes, bytes + parsed.size);
    } else if (!kqplatform::wm::FindModuleDialogTemplate(page->hInstance, page->pszTemplate, made->dialogTemplate)) {
        return nullptr;
    }
    kqplatform::wm::DialogTemplate parsed;
    // Both sources end up in the page's own copy, which is parsed here for its size, its kind and
    // its caption, the title unless PSP_USETITLE gives another.
    if (!kqplatform::wm::ParseDialogTemplate(made->dialogTemplate.data(), parsed)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    made->cx = parsed.cx;
    made->cy = parsed.cy;
    made->title = parsed.title;
    if ((page->dwFlags & PSP_USETITLE) && !ResolveText(page->hInstance, page->pszTitle, made->title)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    RestyleAsPage(made->dialogTemplate, parsed.extended);
    // From here the registry holds the page until a sheet or DestroyPropertySheetPage frees it.
    HPROPSHEETPAGE handle = made.release();
    std::lock_guard<std::mutex> guard(Pages().lock);
    Pages().live.insert(handle);
    return handle;
}

BOOL DestroyPropertySheetPage(HPROPSHEETPAGE page) {
    {
        std::lock_guard<std::mutex> guard(Pages().lock);
        // A claimed page is refused because its sheet will free it. The block ends before
        // FreePage, which takes the lock itself.
        if (page == nullptr || Pages().live.count(page) == 0 || page->claimed) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    }
    FreePage(page);
    return TRUE;
}

INT_PTR PropertySheetW(LPCPROPSHEETHEADERW header) {
    if (header == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    std::vector<HPROPSHEETPAGE> given;
    if (header->phpage != nullptr) given.assign(header->phpage, header->phpage + header->nPages);
    // A failed call still uses up the unclaimed pages it was given. The error is set last, so
    // freeing them cannot overwrite it.
    auto fail = [&](DWORD error) {
        ReleaseUnclaimed(given);
        SetLastError(error);
        return static_cast<INT_PTR>(-1);
    };
    if ((header->dwSize != PROPSHEETHEADERW_V1_SIZE && header->dwSize != PROPSHEETHEADERW_V2_SIZE) ||
        header->nPages == 0 || header->phpage == nullptr) {
        return fail(ERROR_INVALID_PARAMETER);
    }
    if (header->dwFlags & ~kSupportedSheetFlags) return fail(ERROR_NOT_SUPPORTED);
    if (header->hwndParent != nullptr && !IsWindow(header->hwndParent)) return fail(ERROR_INVALID_WINDOW_HANDLE);
    auto sheet = std::make_unique<Sheet>();
    sheet->flags = header->dwFlags;
    sheet->instance = header->hInstance;
    sheet->owner = header->hwndParent != nullptr ? GetAncestor(header->hwndParent, GA_ROOT) : nullptr;
    sheet->startPage = header->nStartPage;
    if (!ResolveText(header->hInstance, header->pszCaption, sheet->caption)) return fail(ERROR_INVALID_PARAMETER);
    // A handle given twice makes this set smaller than the list, and the call is refused.
    std::set<HPROPSHEETPAGE> distinct(given.begin(), given.end());
    for (HPROPSHEETPAGE page : given) {
        if (distinct.size() != given.size() || !IsLivePage(page) || page->claimed) {
            return fail(ERROR_INVALID_PARAMETER);
        }
    }
    // Claimed only after the whole list has passed; until then fail can still free the pages as
    // unclaimed.
    for (HPROPSHEETPAGE page : given) ClaimPage(page);
    sheet->pages = given;
    const std::vector<WORD> frameTemplate = FrameTemplate(*sheet);
    auto dialogTemplate = reinterpret_cast<LPCDLGTEMPLATEW>(frameTemplate.data());
    const LPARAM parameter = reinterpret_cast<LPARAM>(sheet.get());
    // A frame that could not be made freed the pages when it was destroyed.
    auto failed = [&] {
        // Does the work when no frame came into being; otherwise the list is already empty.
        ReleasePages(*sheet);
        SetLastError(sheet->error != 0 ? sheet->error : ERROR_INVALID_PARAMETER);
        return static_cast<INT_PTR>(-1);
    };
    if (header->dwFlags & PSH_MODELESS) {
        HWND frame = CreateDialogIndirectParamW(header->hInstance, dialogTemplate, header->hwndParent, FrameProc,
                                                parameter);
        if (frame == nullptr) return failed();
        // Ownership passes to the frame only after it has been made. Until then the unique_ptr
        // frees the Sheet, and WM_NCDESTROY leaves it alone.
        sheet->ownedByFrame = true;
        sheet.release();
        return reinterpret_cast<INT_PTR>(frame);
    }
    INT_PTR result = DialogBoxIndirectParamW(header->hInstance, dialogTemplate, header->hwndParent, FrameProc,
                                             parameter);
    // A result of -1 counts as a failed start only with a recorded error or without a frame; End
    // itself closes with 1 or 0.
    if (result == -1 && (sheet->error != 0 || sheet->frame == nullptr)) return failed();
    ReleasePages(*sheet);
    return result;
}
