/*
 * Provides helpers for windows and controls: placing and sizing, drawing bitmaps and buttons,
 * changing fonts, cursors and icons, and showing tooltips. The placement methods work in screen
 * coordinates and end in MoveWindowTo or ResizeWindowTo, which answer 0 for success, 13 for
 * unusable arguments and 5 when the system call fails. The font methods copy a control's current
 * font, alter the copy and set it, leaving the new handle to the caller. Buttons are painted in
 * layers: face, bevel, then text. The wait cursor and the tooltips are state of the object, which
 * its destructor restores or frees.
 */
#include "startup/UIRoutines.h"

#include <cstring>
#include <vector>

#include "platform/controls/WinCommonControls.h"
#include "platform/windows/WinCursor.h"
#include "platform/files/WinFile.h"
#include "platform/controls/WinListView.h"
#include "platform/gdi/WinPaint.h"
#include "platform/controls/WinStatusBar.h"
#include "platform/gdi/WinUserDraw.h"

#ifndef ODS_DEFAULT
// Supplied only where the included headers lack it; DrawButton tests this bit.
#define ODS_DEFAULT 0x0020
#endif

namespace {

// Rule 0 switches an attribute on, 1 off, 2 keeps it.
BYTE Attribute(int rule, BYTE current) { return rule == 0 ? 1 : rule == 1 ? 0 : current; }

// The result is in screen coordinates, and all zero when the window is not valid.
RECT WindowRectOf(HWND window) {
    RECT rectangle = {};
    GetWindowRect(window, &rectangle);
    return rectangle;
}

LOGFONTW ControlFont(HWND control) {
    LOGFONTW font = {};
    HFONT current = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    // WM_GETFONT answers null for a control that was never given a font and draws with the system
    // font, so a stock font serves as the starting point.
    if (current == nullptr) current = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    GetObjectW(current, sizeof(font), &font);
    return font;
}

// Weight is always replaced, while the three attributes follow their rules. The caller owns the
// returned font and must not delete it while the control uses it; the control's former font is
// left to its owner. When creation fails, the answer is null and the control keeps its font. The
// FALSE means that the control is not redrawn here.
HFONT MadeAndSet(HWND control, LOGFONTW font, int weight, int underline, int italic, int strikeOut) {
    font.lfWeight = weight;
    font.lfUnderline = Attribute(underline, font.lfUnderline);
    font.lfItalic = Attribute(italic, font.lfItalic);
    font.lfStrikeOut = Attribute(strikeOut, font.lfStrikeOut);
    const HFONT made = CreateFontIndirectW(&font);
    if (made != nullptr) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(made), FALSE);
    return made;
}

// Both calls draw the edge with the selected pen and also fill the inside with the selected brush,
// so callers choose both first. The right and bottom coordinates lie just outside the shape.
void Outline(HDC dc, const RECT& r, bool rounded, int corner) {
    if (rounded)
        RoundRect(dc, r.left, r.top, r.right, r.bottom, corner, corner);
    else
        Rectangle(dc, r.left, r.top, r.right, r.bottom);
}

// The bevel and focus frame of a button (the pens restored).
void Bevel(HDC dc, const RECT& r, UINT state, bool rounded) {
    // Two outlines, shifted by one pixel, give the raised look. For a rectangle 0, 0, 110, 23 the
    // light one is 1, 1, 108, 21 and the dark one 2, 2, 109, 22. Selecting the button swaps the
    // colours, so it looks pressed.
    const bool selected = (state & ODS_SELECTED) != 0;
    // The hollow brush keeps the outlines from painting over the face already drawn.
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const HPEN light = CreatePen(PS_SOLID, 1, selected ? RGB(0, 0, 0) : RGB(255, 255, 255));
    const HPEN dark = CreatePen(PS_SOLID, 1, selected ? RGB(255, 255, 255) : RGB(0, 0, 0));
    const HGDIOBJ oldPen = SelectObject(dc, light);
    Outline(dc, RECT{r.left + 1, r.top + 1, r.right - 2, r.bottom - 2}, rounded, 7);
    SelectObject(dc, dark);
    Outline(dc, RECT{r.left + 2, r.top + 2, r.right - 1, r.bottom - 1}, rounded, 7);
    if ((state & ODS_FOCUS) != 0) {
        SelectObject(dc, GetStockObject(BLACK_PEN));
        Outline(dc, RECT{r.left + 4, r.top + 4, r.right - 4, r.bottom - 4}, true, 3);
    }
    // The old pen goes back first, because a pen still selected into a device context must not be
    // deleted.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(light);
    DeleteObject(dark);
}

// most counts characters without the terminator, so the buffer is one longer and longer texts are
// cut. The rectangle is a copy: the shift by two pixels for a pressed button does not reach the
// caller.
void ButtonText(HWND control, HDC dc, RECT r, UINT state, int most) {
    std::vector<WCHAR> text(static_cast<size_t>(most) + 1, 0);
    GetWindowTextW(control, text.data(), most + 1);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, (state & ODS_DISABLED) != 0 ? RGB(128, 128, 128) : RGB(0, 0, 0));
    if ((state & ODS_SELECTED) != 0) r = RECT{r.left + 2, r.top + 2, r.right + 2, r.bottom + 2};
    DrawTextW(dc, text.data(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace

// ---- _TOOLTIPS ---------------------------------------------------------------------------

_TOOLTIPS::~_TOOLTIPS() {
    // The tools are taken out while the control still exists to receive the messages.
    RemoveTools();
    if (m_control != nullptr) DestroyWindow(m_control);
}

void _TOOLTIPS::RemoveTools() {
    for (TOOLINFOW& tool : m_tools) {
        if (m_control != nullptr) SendMessageW(m_control, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    m_tools.clear();
}

// Does nothing before Create. The tool is identified by its window handle, and TTF_SUBCLASS lets
// the tooltip control watch that window's mouse messages itself. The record is kept so that
// RemoveTools can name the same tool again.
void _TOOLTIPS::AddTool(HWND owner, HWND tool, LPWSTR text) {
    if (!m_active) return;
    TOOLINFOW record = {};
    record.cbSize = sizeof(record);
    record.uFlags = TTF_IDISHWND | TTF_CENTERTIP | TTF_SUBCLASS;
    record.hwnd = owner;
    record.uId = reinterpret_cast<UINT_PTR>(tool);
    record.lpszText = text;
    SendMessageW(m_control, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&record));
    m_tools.push_back(record);
    // A maximum width makes long tips wrap over several lines instead of running on in one.
    SendMessageW(m_control, TTM_SETMAXTIPWIDTH, 0, 200);
}

void _TOOLTIPS::RelayEvent(const MSG* message) {
    if (!m_active || message == nullptr) return;
    // The message with the cursor's position now; its own time.
    MSG relayed = *message;
    GetCursorPos(&relayed.pt);
    SendMessageW(m_control, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

void _TOOLTIPS::OnGetDispInfo(NMHDR* notification) {
    if (!m_active || notification == nullptr || notification->code != static_cast<UINT>(TTN_GETDISPINFOW)) return;
    // The cast holds once the code matches, as NMHDR is the first member of that structure. With
    // the module set, a string identifier given as the tip's text is looked up there.
    reinterpret_cast<NMTTDISPINFOW*>(notification)->hinst = m_module;
}

// Until this has run, AddTool, RelayEvent and OnGetDispInfo return without effect, because
// m_active is not set. The common controls are initialised first, since that registers the tooltip
// window class.
void _TOOLTIPS::Create(HWND parent, HINSTANCE module, LPWSTR textBuffer) {
    m_active = true;
    m_module = module;
    m_textBuffer = textBuffer;
    INITCOMMONCONTROLSEX controls = {sizeof(INITCOMMONCONTROLSEX), ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    m_control = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                CW_USEDEFAULT, 10, 10, parent, nullptr, module, nullptr);
}

// ---- _UIRoutines -------------------------------------------------------------------------

_UIRoutines::_UIRoutines(HINSTANCE module) : m_module(module) {}

_UIRoutines::~_UIRoutines() {
    delete m_tooltips;
    m_tooltips = nullptr;
    // Puts the former cursor back if a wait was still running; otherwise it does nothing.
    EndWaitCursor();
}

// The anchor wins over the point when both are given, and it is hidden unless keepAnchorShown is
// set. The target is the anchor's top left corner in screen coordinates. An axis not asked for
// keeps the window's present position.
int _UIRoutines::MoveWindowTo(HWND window, const POINT* point, HWND anchor, bool keepAnchorShown, bool x, bool y) {
    if (window == nullptr || (!x && !y) || (point == nullptr && anchor == nullptr)) return 13;
    POINT target = {};
    if (anchor != nullptr) {
        const RECT anchorRect = WindowRectOf(anchor);
        target = POINT{anchorRect.left, anchorRect.top};
        if (!keepAnchorShown) ShowWindow(anchor, SW_HIDE);
    } else {
        target = *point;
    }
    const HWND parent = GetParent(window);
    RECT current = WindowRectOf(window);
    POINT now{current.left, current.top};
    // SetWindowPos expects the parent's client coordinates for a child window and screen
    // coordinates otherwise. With the parent's client area starting at 100, 200, a target of 150,
    // 260 becomes 50, 60. The present position is converted too, so that an unchanged axis stays
    // put.
    if (parent != nullptr && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0) {
        ScreenToClient(parent, &target);
        ScreenToClient(parent, &now);
    }
    if (!x) target.x = now.x;
    if (!y) target.y = now.y;
    return SetWindowPos(window, nullptr, target.x, target.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER) ? 0 : 5;
}

// The other window's outer size wins over size when both are given. With neither axis chosen there
// is nothing to do and the answer is 0, unlike MoveWindowTo, which answers 13.
int _UIRoutines::ResizeWindowTo(HWND window, const SIZE* size, HWND other, bool x, bool y) {
    if (!x && !y) return 0;
    if (window == nullptr || (size == nullptr && other == nullptr)) return 13;
    SIZE target = {};
    if (other != nullptr) {
        const RECT otherRect = WindowRectOf(other);
        target = SIZE{otherRect.right - otherRect.left, otherRect.bottom - otherRect.top};
    } else {
        target = *size;
    }
    const RECT current = WindowRectOf(window);
    if (!x) target.cx = current.right - current.left;
    if (!y) target.cy = current.bottom - current.top;
    return SetWindowPos(window, nullptr, 0, 0, target.cx, target.cy, SWP_NOMOVE | SWP_NOZORDER) ? 0 : 5;
}

// A null reference means the desktop. A window 300 wide over a reference from 100 to 900 gets left
// 100 + (800 - 300) / 2 = 350. On an axis where the window is not smaller than the reference, it
// keeps its position.
int _UIRoutines::CenterWindowOn(HWND window, HWND reference, bool x, bool y) {
    if (!x && !y) return 13;
    if (window == nullptr) return 13;
    const RECT outer = WindowRectOf(reference != nullptr ? reference : GetDesktopWindow());
    const RECT own = WindowRectOf(window);
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    POINT target{own.left, own.top};
    if (x && width < outer.right - outer.left) target.x = outer.left + (outer.right - outer.left - width) / 2;
    if (y && height < outer.bottom - outer.top) target.y = outer.top + (outer.bottom - outer.top - height) / 2;
    // Both axes can be passed as true, because target still holds the present position for an axis
    // left alone.
    return MoveWindowTo(window, &target, nullptr, false, true, true);
}

// The control's rectangle wins over the one passed in. When a window is given, the area is taken
// as screen coordinates and converted to that window's client area; without one it is used as it
// stands.
int _UIRoutines::DrawBitmapInto(HDC dc, HBITMAP bitmap, HWND control, HWND window, const RECT* rectangle,
                                bool stretchX, bool stretchY) {
    if (control == nullptr && rectangle == nullptr) return 13;
    if (dc == nullptr || bitmap == nullptr) return 13;
    RECT area = {};
    if (control != nullptr) {
        area = WindowRectOf(control);
        if (window != nullptr) MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&area), 2);
    } else {
        area = *rectangle;
        if (window != nullptr) MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&area), 2);
    }
    BITMAP info = {};
    GetObjectW(bitmap, sizeof(info), &info);
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(memory, bitmap);
    const int mode = SetStretchBltMode(dc, COLORONCOLOR);
    // An axis that is not stretched keeps the bitmap's own size: a 100 by 50 bitmap in an area of
    // 200 by 80 with only stretchX is drawn 200 by 50 from the top left corner.
    const int width = stretchX ? area.right - area.left : info.bmWidth;
    const int height = stretchY ? area.bottom - area.top : info.bmHeight;
    StretchBlt(dc, area.left, area.top, width, height, memory, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    SetStretchBltMode(dc, mode);
    // The caller's bitmap has to leave the memory context, as it cannot be selected into another
    // one meanwhile.
    SelectObject(memory, old);
    DeleteDC(memory);
    return 0;
}

// Answers null for a file that cannot be opened or read whole, or whose headers do not fit the
// checks. The caller owns the bitmap and has to delete it.
HBITMAP _UIRoutines::LoadBitmapFile(LPCWSTR path, HWND window) {
    const HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
    if (file == INVALID_HANDLE_VALUE) return nullptr;
    const DWORD size = GetFileSize(file, nullptr);
    std::vector<unsigned char> bytes(size != INVALID_FILE_SIZE ? size : 0);
    DWORD read = 0;
    const bool whole = size != INVALID_FILE_SIZE && size > 54 && ReadFile(file, bytes.data(), size, &read, nullptr) &&
                       read == size;
    CloseHandle(file);
    if (!whole || bytes[0] != 'B' || bytes[1] != 'M') return nullptr;
    DWORD stated = 0;
    DWORD offset = 0;
    // These fields lie at addresses not aligned for a DWORD, so they are copied out. A stated size
    // that differs from the real one, as in a truncated file, refuses the bitmap.
    std::memcpy(&stated, &bytes[2], 4);
    std::memcpy(&offset, &bytes[10], 4);
    if (stated != size || offset >= size) return nullptr;
    // The headers are read from an aligned copy of the bitmap.
    std::vector<std::uint32_t> bitmap((size - 14 + 3) / 4);
    // The 14-byte file header is left out, so the copy begins with the bitmap's info header. Its
    // length is rounded up to whole 32-bit words: 1065 bytes take 267 words.
    std::memcpy(bitmap.data(), &bytes[14], size - 14);
    const auto* info = reinterpret_cast<const BITMAPINFO*>(bitmap.data());
    if (info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER) || info->bmiHeader.biWidth <= 0) return nullptr;
    const HDC dc = GetDC(window);
    const HBITMAP made = CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT,
                                        reinterpret_cast<const unsigned char*>(bitmap.data()) + (offset - 14), info,
                                        DIB_RGB_COLORS);
    ReleaseDC(window, dc);
    return made;
}

// Notes how far the control's edge lies above the reference's bottom, before the reference changes
// size; ApplyVerticalAnchor uses that afterwards. Mode 1 measures from the control's bottom edge,
// any other mode from its top.
int _UIRoutines::BeginVerticalAnchor(VerticalAnchor* anchor, HWND control, HWND reference, HWND parent, int mode) {
    if (anchor == nullptr) return 0;
    anchor->active = true;
    anchor->control = control;
    anchor->reference = reference;
    anchor->parent = parent;
    anchor->mode = mode;
    const RECT referenceRect = WindowRectOf(reference);
    const RECT controlRect = WindowRectOf(control);
    anchor->distance = referenceRect.bottom - (mode == 1 ? controlRect.bottom : controlRect.top);
    return anchor->distance;
}

// With distance 20 and a reference bottom now at 600, mode 1 stretches the control until its
// bottom is at 580, its top unmoved. The other modes keep the height and move the top to 580;
// there a distance of 0 takes the reference's top instead. The anchor is then switched off, so
// each Begin serves one call.
void _UIRoutines::ApplyVerticalAnchor(VerticalAnchor* anchor) {
    if (anchor == nullptr || !anchor->active) return;
    const RECT referenceRect = WindowRectOf(anchor->reference);
    RECT controlRect = WindowRectOf(anchor->control);
    if (anchor->mode == 1) {
        const SIZE size{controlRect.right - controlRect.left, referenceRect.bottom - anchor->distance - controlRect.top};
        ResizeWindowTo(anchor->control, &size, nullptr, false, true);
    } else {
        POINT top{controlRect.left, anchor->distance != 0 ? referenceRect.bottom - anchor->distance : referenceRect.top};
        MoveWindowTo(anchor->control, &top, nullptr, false, false, true);
    }
    anchor->active = false;
}

// Fits the window enumeration functions, with the counter's address as their parameter; TRUE keeps
// the enumeration going.
BOOL _UIRoutines::CountWindow(HWND, LPARAM counter) {
    if (counter != 0) ++*reinterpret_cast<int*>(counter);
    return TRUE;
}

BOOL _UIRoutines::RecordWindowRect(HWND window, LPARAM list) {
    auto* windows = reinterpret_cast<WindowRectList*>(list);
    if (windows == nullptr) return TRUE;
    RECT rectangle = WindowRectOf(window);
    // The rectangle is converted as two points, into the client coordinates of relativeTo; without
    // it, screen coordinates are recorded.
    if (windows->relativeTo != nullptr) MapWindowPoints(nullptr, windows->relativeTo, reinterpret_cast<POINT*>(&rectangle), 2);
    windows->windows.emplace_back(window, rectangle);
    return TRUE;
}

void _UIRoutines::BeginWaitCursor() {
    const HCURSOR replaced = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    // Only the first call saves the cursor. A nested call would otherwise save the wait cursor
    // itself, and EndWaitCursor could not bring the original back. One EndWaitCursor ends any
    // number of calls.
    if (!m_busy) {
        m_busy = true;
        m_replacedCursor = replaced;
    }
}

void _UIRoutines::EndWaitCursor() {
    if (!m_busy) return;
    SetCursor(m_replacedCursor);
    m_busy = false;
    m_replacedCursor = nullptr;
}

// A null icon is sent as well, which takes the window's present icon away; ApplyWindowIconsIfSet
// leaves it in place.
void _UIRoutines::ApplyWindowIcons(HWND window) {
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_smallIcon));
    SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_bigIcon));
}

void _UIRoutines::ApplyWindowIconsIfSet(HWND window) {
    if (m_smallIcon != nullptr) SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_smallIcon));
    if (m_bigIcon != nullptr) SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_bigIcon));
}

// Only stores the handles: windows already given icons do not change, and the destructor does not
// destroy them.
void _UIRoutines::SetWindowIcons(HICON small, HICON big) {
    m_smallIcon = small;
    m_bigIcon = big;
}

// The size can be zero, because a status bar works out its own place along the parent's bottom
// edge. For a child window the menu argument carries the identifier.
HWND _UIRoutines::CreateStatusBar(LPCWSTR text, DWORD style, HWND parent, UINT id) {
    return CreateWindowExW(0, STATUSCLASSNAMEW, text, WS_CHILD | SBARS_SIZEGRIP | style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), m_module, nullptr);
}

// The list is created without a size, so the caller has to size it before it can be seen.
HWND _UIRoutines::CreateListView(DWORD style, DWORD extendedStyle, HWND parent, UINT id) {
    INITCOMMONCONTROLSEX controls = {sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    const HWND list = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER | WS_TABSTOP | style,
                                      0, 0, 0, 0, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), m_module,
                                      nullptr);
    if (list != nullptr && extendedStyle != 0) {
        // The style is passed as mask and value alike, so only the bits named are switched on and
        // the others stay.
        SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, extendedStyle, static_cast<LPARAM>(extendedStyle));
    }
    return list;
}

LRESULT _UIRoutines::PrepareControlColour(HDC dc, bool systemColour, COLORREF colour) {
    if (systemColour) {
        SetBkColor(dc, GetSysColor(COLOR_WINDOW));
        return GetSysColorBrush(COLOR_WINDOW) != nullptr;
    }
    SetBkColor(dc, colour);
    return static_cast<LRESULT>(colour);
}

// The object stays owned here, and a further call deletes it, so earlier pointers must not be used
// afterwards. The new one is inactive until its Create is called.
_TOOLTIPS* _UIRoutines::CreateTooltips() {
    delete m_tooltips;
    m_tooltips = new _TOOLTIPS();
    return m_tooltips;
}

// Adds points to the font's size. At 96 dots per inch 2 points are 2 * 96 / 72, rounded to 3
// pixels, so a height of -13 becomes -16. The sign is kept because it tells whether the height
// means the characters or the whole cell.
HFONT _UIRoutines::GrowControlFont(HWND control, int points, int weight, int underline, int italic, int strikeOut) {
    if (control == nullptr) return nullptr;
    LOGFONTW font = ControlFont(control);
    const HDC screen = GetDC(nullptr);
    const int grow = MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    font.lfHeight = font.lfHeight < 0 ? font.lfHeight - grow : font.lfHeight + grow;
    return MadeAndSet(control, font, weight, underline, italic, strikeOut);
}

HFONT _UIRoutines::SetControlFont(HWND control, int height, int weight, int underline, int italic, int strikeOut) {
    if (control == nullptr) return nullptr;
    LOGFONTW font = ControlFont(control);
    font.lfHeight = height;
    return MadeAndSet(control, font, weight, underline, italic, strikeOut);
}

void _UIRoutines::DrawOwnerDrawnButton(const DRAWITEMSTRUCT* item) {
    if (item == nullptr) return;
    DrawButtonFrame(item->hDC, &item->rcItem, item->itemState);
    ButtonText(item->hwndItem, item->hDC, item->rcItem, item->itemState, 255);
}

// Only a default or focused button gets the black outline, with rounded corners if asked for;
// otherwise the whole rectangle is filled without an edge. A system colour brush stands in for a
// null one and needs no deleting. A null control leaves the text out.
void _UIRoutines::DrawButton(HWND control, HDC dc, const RECT* rectangle, UINT state, bool rounded, HBRUSH brush) {
    if (dc == nullptr || rectangle == nullptr) return;
    const RECT r = *rectangle;
    if (brush == nullptr) brush = GetSysColorBrush(COLOR_BTNFACE);
    if ((state & (ODS_DEFAULT | ODS_FOCUS)) != 0) {
        const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
        const HGDIOBJ oldBrush = SelectObject(dc, brush);
        Outline(dc, r, rounded, 10);
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
    } else {
        FillRect(dc, &r, brush);
    }
    Bevel(dc, r, state, rounded);
    if (control != nullptr) ButtonText(control, dc, r, state, 259);
}

// Unlike DrawButton, this draws the black rounded outline in any state and adds no text.
void _UIRoutines::DrawButtonFrame(HDC dc, const RECT* rectangle, UINT state) {
    if (dc == nullptr || rectangle == nullptr) return;
    const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    const HGDIOBJ oldBrush = SelectObject(dc, GetSysColorBrush(COLOR_BTNFACE));
    Outline(dc, *rectangle, true, 10);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    Bevel(dc, *rectangle, state, true);
}
