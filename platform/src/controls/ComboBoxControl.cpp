// The combo box ("ComboBox"): the selection field with its arrow, or with
// CBS_DROPDOWN an edit field in its place; the dropped list (a "ComboLBox"
// popup holding the items), the selection, owner drawing, the mouse and the
// keys.
#include <algorithm>
#include "platform/src/controls/EditControl.h"
#include "platform/src/controls/ListBoxControl.h"
#include "platform/src/controls/ControlClass.h"
#include "platform/src/controls/ControlNotify.h"
#include "platform/src/windows/WindowManager.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinEdit.h"
#include "platform/windows/WinInput.h"
#include "platform/gdi/WinPaint.h"
#include "platform/gdi/WinUserDraw.h"

namespace kqplatform::wm::combobox {
namespace {

constexpr int kFieldFrame = 3;       // between the window's edge and the field, each side
constexpr int kDefaultMinVisible = 30;
constexpr int kListBorder = 1;       // the dropped list's frame
constexpr int kMaxFieldHeight = 255;

constexpr int kComboEditId = 1001;  // the edit field's control id, as Windows gives it

// One of these hangs on each combo box window from WM_NCCREATE to WM_NCDESTROY. Notifications and
// owner-draw messages run the owner's code, which may destroy the window, so a pointer to this
// must be fetched again after them before it is used.
struct ComboState {
    HWND self = nullptr;
    HWND list = nullptr;
    HWND edit = nullptr;  // CBS_DROPDOWN only
    // The choice itself, -1 for none. The list keeps its own current item, which while dropped is
    // only the highlight and may differ until CloseUp accepts it.
    int selected = -1;
    // Without the frame: the window is this plus 2 * kFieldFrame high, so 16 gives 22.
    int fieldHeight = 16;
    int minVisible = kDefaultMinVisible;
    // A lower bound set by CB_SETDROPPEDWIDTH; 0 leaves the list as wide as the combo box.
    int droppedWidth = 0;
    bool dropped = false;
    bool fillingEdit = false;  // the edit's change is the combo box's own
    bool focused = false;
    HFONT font = nullptr;
};

// Null once the state has been detached, which is what the checks after each notification look
// for.
ComboState* ComboStateOf(HWND combo) { return ControlStateOf<ComboState>(combo); }

DWORD ComboStyle(const ComboState& s) { return static_cast<DWORD>(GetWindowLongPtrW(s.self, GWL_STYLE)); }

bool ComboOwnerDrawn(const ComboState& s) {
    return (ComboStyle(s) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) != 0;
}

// The items live in the list window alone, so the count is asked for each time and not kept here.
int ItemCount(const ComboState& s) { return static_cast<int>(SendMessageW(s.list, LB_GETCOUNT, 0, 0)); }

RECT ComboClient(const ComboState& s) {
    RECT rect{};
    GetClientRect(s.self, &rect);
    return rect;
}

// Inside the one-pixel frame at the right edge. With a client area of 100 by 22 and a scroll bar
// width of 17 this is {82, 1, 99, 21}; a very narrow combo box shrinks the arrow to fit.
RECT ArrowRect(const ComboState& s) {
    RECT client = ComboClient(s);
    const int width = std::min<int>(GetSystemMetrics(SM_CXVSCROLL), client.right - 2);
    return RECT{client.right - 1 - width, 1, client.right - 1, std::max<LONG>(client.bottom - 1, 1)};
}

// What the frame and the arrow leave over. For the same 100 by 22 client area it is {3, 3, 81,
// 19}, which is 16 high as fieldHeight asks; the max calls keep a tiny window from giving an
// inverted rectangle.
RECT FieldRect(const ComboState& s) {
    RECT client = ComboClient(s);
    RECT arrow = ArrowRect(s);
    return RECT{kFieldFrame, kFieldFrame, std::max<LONG>(kFieldFrame, arrow.left - 1),
                std::max<LONG>(kFieldFrame, client.bottom - kFieldFrame)};
}

int WidthOf(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect.right - rect.left;
}

int DroppedWidth(const ComboState& s) { return std::max(s.droppedWidth, WidthOf(s.self)); }

// The parent handles this before the call returns and may change or destroy the combo box
// meanwhile, so callers either notify last or fetch the state again.
void Notify(const ComboState& s, int code) { NotifyParentCommand(s.self, static_cast<WORD>(code)); }

void Repaint(const ComboState& s) { InvalidateRect(s.self, nullptr, TRUE); }

std::u16string ItemText(const ComboState& s, int index) {
    // A negative index never reaches the list; it takes the same path as the list's own error
    // answer and gives an empty text.
    const LRESULT length = index >= 0 ? SendMessageW(s.list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0) : -1;
    if (length <= 0) return {};
    // LB_GETTEXT writes a terminating null, so the buffer has one unit more than the text and is
    // cut back afterwards.
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    SendMessageW(s.list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

// The edit field shows the chosen item's text, all of it selected.
void ShowChoiceInEdit(const ComboState& s) {
    if (s.edit == nullptr || s.selected < 0) return;
    const std::u16string text = ItemText(s, s.selected);
    // Callers may hold a const reference, but the state object itself is never const, so the flag
    // can be set through it.
    ComboState& state = const_cast<ComboState&>(s);
    // Setting the text can make the edit field send EN_CHANGE before the call returns. With the
    // flag up EditChanged ignores it; otherwise the selection would be looked up again from the
    // text, landing on the first of two items with equal texts, and the owner would be told of an
    // edit the user did not make.
    state.fillingEdit = true;
    SetWindowTextW(s.edit, text.c_str());
    state.fillingEdit = false;
    SendMessageW(s.edit, EM_SETSEL, 0, -1);
}

// The item a text names (exactly, any case), -1 for none.
int ItemNamed(const ComboState& s, const WCHAR* text) {
    // A start of -1 makes the list search from its first item.
    return static_cast<int>(
        SendMessageW(s.list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)));
}

// WM_GETTEXT: the edit field's text, or the chosen item's.
LRESULT ComboGetText(const ComboState& s, WPARAM capacity, WCHAR* buffer, bool lengthOnly) {
    // Typed text counts even when it names no item, so the edit field is asked and not the
    // selection.
    if (s.edit != nullptr)
        return lengthOnly ? SendMessageW(s.edit, WM_GETTEXTLENGTH, 0, 0)
                          : SendMessageW(s.edit, WM_GETTEXT, capacity, reinterpret_cast<LPARAM>(buffer));
    const std::u16string text = ItemText(s, s.selected);
    if (lengthOnly) return static_cast<LRESULT>(text.size());
    if (buffer == nullptr || capacity == 0) return 0;
    // The capacity includes the terminating null: \"Hello\" into a buffer of 4 copies \"Hel\" and
    // returns 3.
    const size_t copied = std::min(text.size(), static_cast<size_t>(capacity) - 1);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(copied), buffer);
    buffer[copied] = 0;
    return static_cast<LRESULT>(copied);
}

// The window is as high as the field and its frame, whatever it is given.
void FitHeight(const ComboState& s) {
    RECT rect{};
    GetWindowRect(s.self, &rect);
    // Only the size counts here, as SWP_NOMOVE makes the zeros for the position void. fieldHeight
    // must be set before the call, since WM_WINDOWPOSCHANGING puts the same height in again.
    SetWindowPos(s.self, nullptr, 0, 0, rect.right - rect.left, s.fieldHeight + 2 * kFieldFrame,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Where the list drops: below the combo box, or above it when it does not
// fit below; as many items high as there are, at most the minimum visible.
RECT DroppedRect(const ComboState& s) {
    RECT rect{};
    GetWindowRect(s.self, &rect);
    // An empty list still opens one row high. The inner max keeps the upper bound from falling
    // below the lower one, which std::clamp requires.
    const int rows = std::clamp(ItemCount(s), 1, std::max(s.minVisible, 1));
    const int itemHeight = static_cast<int>(SendMessageW(s.list, LB_GETITEMHEIGHT, 0, 0));
    // With rows 16 high and a minimum visible of 30, 5 items give 5 * 16 + 2 = 82 and 50 items
    // give 30 * 16 + 2 = 482.
    const int height = rows * std::max(itemHeight, 1) + 2 * kListBorder;
    const int screen = GetSystemMetrics(SM_CYSCREEN);
    int top = rect.bottom;
    // On a screen 768 high, a combo box from 700 to 722 with a list of 82 would end at 804, so the
    // list goes up to 700 - 82 = 618. When it fits neither way it stays below.
    if (top + height > screen && rect.top - height >= 0) top = rect.top - height;
    return RECT{rect.left, top, rect.left + DroppedWidth(s), top + height};
}

// Opens the list; nothing happens when it is open already or the combo box is disabled. Position
// and height are worked out only after CBN_DROPDOWN, so items the owner adds in answer to it are
// counted.
void Drop(HWND combo) {
    ComboState* s = ComboStateOf(combo);
    if (s->dropped || !IsWindowEnabled(combo)) return;
    Notify(*s, CBN_DROPDOWN);  // the owner may fill the list now
    // The owner may have destroyed the combo box or dropped the list itself while handling the
    // notification.
    if ((s = ComboStateOf(combo)) == nullptr || s->dropped) return;
    const RECT rect = DroppedRect(*s);
    int highlighted = s->selected;
    if (s->edit != nullptr) {
        // The list opens at the item the typed text names.
        WCHAR typed[256] = {};
        GetWindowTextW(s->edit, typed, 256);
        const LRESULT found = SendMessageW(s->list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                           reinterpret_cast<LPARAM>(typed));
        // Text that names no item leaves the highlight on the current selection.
        if (found >= 0) highlighted = static_cast<int>(found);
    }
    // This moves the highlight only; selected stays as it is until a choice is made.
    SendMessageW(s->list, LB_SETCURSEL, static_cast<WPARAM>(highlighted), 0);
    s->dropped = true;
    SetWindowPos(s->list, HWND_TOPMOST, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE);
    // From here the mouse messages go to the list even when the pointer is outside it; CloseUp
    // gives the capture back.
    SetCapture(s->list);
    Repaint(*s);
}

// Closes the dropped list. The order of the notifications: the
// documentation leaves CBN_SELCHANGE before or after CBN_CLOSEUP open;
// here it comes last, so that when it arrives the owner has already seen
// CBN_SELENDOK (the user chose from the list) and CBN_CLOSEUP, as the
// selection handling of the pages relies on. Moving the pointer over the
// list only highlights; a choice by the keys is told at once (KeyDown).
enum class Close { Accept, Cancel, Quietly };  // Quietly: CB_SHOWDROPDOWN, CBN_CLOSEUP alone

// With item 2 selected and item 5 highlighted, Accept makes 5 the selection and sends
// CBN_SELENDOK, CBN_CLOSEUP and CBN_SELCHANGE; Cancel leaves 2 and sends CBN_SELENDCANCEL and
// CBN_CLOSEUP. Calling it with the list closed does nothing, so callers need not check.
void CloseUp(HWND combo, Close how) {
    const bool accept = how == Close::Accept;
    ComboState* s = ComboStateOf(combo);
    if (s == nullptr || !s->dropped) return;
    // Cleared before anything is sent: the notifications can lead back here, for example through a
    // loss of focus, and a second call must find the list closed already.
    s->dropped = false;
    const int chosen = static_cast<int>(SendMessageW(s->list, LB_GETCURSEL, 0, 0));
    // Worked out before selected is overwritten and kept in a local, as it is needed again after
    // the notifications. A choice by the arrow keys has already set selected, so accepting it does
    // not send CBN_SELCHANGE twice.
    const bool changed = accept && chosen >= 0 && chosen != s->selected;
    if (changed) s->selected = chosen;
    // Done even when the selection is unchanged, so that half-typed text gives way to the item's
    // full text.
    if (accept && chosen >= 0) ShowChoiceInEdit(*s);
    if (how != Close::Quietly) Notify(*s, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if ((s = ComboStateOf(combo)) == nullptr) return;
    // Another window may have taken the capture during the notification, and that one must keep
    // it.
    if (GetCapture() == s->list) ReleaseCapture();
    ShowWindow(s->list, SW_HIDE);
    Repaint(*s);
    Notify(*s, CBN_CLOSEUP);
    if (changed && (s = ComboStateOf(combo)) != nullptr) Notify(*s, CBN_SELCHANGE);
}

// Changes the selection and everything that shows it: the highlight of an open list, the edit
// field and the painted field. Choosing the item already selected does nothing and tells nobody.
// The keys pass notify as true; CB_SETCURSEL passes false, as the owner caused that change itself.
void SetSelected(ComboState& s, int index, bool notify) {
    if (index == s.selected) return;
    s.selected = index;
    if (s.dropped) SendMessageW(s.list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    if (s.edit != nullptr) {
        if (index >= 0) {
            ShowChoiceInEdit(s);
        } else {
            // Emptying the field is no typing by the user, so EditChanged must not pass it on.
            s.fillingEdit = true;
            SetWindowTextW(s.edit, u"");
            s.fillingEdit = false;
        }
    }
    Repaint(s);
    // Last, because the owner may destroy the combo box while handling it and s would then be
    // gone.
    if (notify) Notify(s, CBN_SELCHANGE);
}

// Reached from the combo box's own WM_KEYDOWN and, for the keys it passes on, from the edit field.
// F4 toggles the list, Return and Escape close an open one, and the remaining keys move the
// selection.
void ComboKeyDown(HWND combo, WPARAM key) {
    ComboState* s = ComboStateOf(combo);
    if (key == VK_F4) {
        if (s->dropped) CloseUp(combo, Close::Accept);
        else Drop(combo);
        return;
    }
    if (s->dropped && (key == VK_RETURN || key == VK_ESCAPE)) {
        CloseUp(combo, key == VK_RETURN ? Close::Accept : Close::Cancel);
        return;
    }
    const int count = ItemCount(*s);
    if (count == 0) return;
    // Dropped, the keys move on from the highlighted item.
    int from = s->dropped ? static_cast<int>(SendMessageW(s->list, LB_GETCURSEL, 0, 0)) : s->selected;
    // A page is one row less than what is visible, so one row stays in sight: 100 items with 30
    // visible move by 29, 5 items by 4. It is at least 1, so a list of one row still moves.
    const int page = std::max(std::min(s->minVisible, count) - 1, 1);
    const int to = ListKeyTarget(key, from, page, count);
    // A negative target means the key does not move the selection.
    if (to < 0) return;
    // SetSelected returns early when the target is the selected item already, yet the mouse may
    // have moved the highlight elsewhere; setting it here brings it back in that case too.
    if (s->dropped) SendMessageW(s->list, LB_SETCURSEL, static_cast<WPARAM>(to), 0);
    SetSelected(*s, to, true);
}

void PaintCombo(ComboState& s) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(s.self, &paint);
    if (dc == nullptr) return;
    const bool enabled = IsWindowEnabled(s.self) != FALSE;
    // The owner gets the chance to set the colours of dc and gives the background brush, so this
    // comes before the drawing that relies on them.
    HBRUSH background = AskListColours(GetParent(s.self), s.self, dc, enabled);
    RECT client = ComboClient(s);
    if (s.edit == nullptr) {
        FillRect(dc, &client, background);
    } else {
        // Around the edit field only: nothing clips the child, whose own
        // painting must stay.
        const RECT f = FieldRect(s);
        // For the 100 by 22 example these are the top {0, 0, 100, 3}, the bottom {0, 19, 100, 22},
        // the left {0, 3, 3, 19} and the right {81, 3, 100, 19}. The arrow is then drawn over the
        // right one.
        const RECT bands[] = {{0, 0, client.right, f.top}, {0, f.bottom, client.right, client.bottom},
                              {0, f.top, f.left, f.bottom}, {f.right, f.top, client.right, f.bottom}};
        for (const RECT& band : bands) FillRect(dc, &band, background);
    }
    HBRUSH frame = GetSysColorBrush(COLOR_BTNSHADOW);
    // The frame, as four strips one pixel wide; it goes over the background just filled.
    const RECT edges[] = {{0, 0, client.right, 1}, {0, client.bottom - 1, client.right, client.bottom},
                          {0, 0, 1, client.bottom}, {client.right - 1, 0, client.right, client.bottom}};
    for (const RECT& edge : edges) FillRect(dc, &edge, frame);
    DrawArrowButton(dc, ArrowRect(s), false, enabled);
    if (s.edit != nullptr) {  // the edit field paints itself
        EndPaint(s.self, &paint);
        return;
    }
    if (s.font != nullptr) SelectObject(dc, s.font);
    const RECT field = FieldRect(s);
    // While the list is open the highlight is shown there, so the field is lit only when closed.
    const bool lit = s.focused && !s.dropped && enabled;
    const ULONG_PTR data =
        s.selected >= 0 ? static_cast<ULONG_PTR>(SendMessageW(s.list, LB_GETITEMDATA, static_cast<WPARAM>(s.selected), 0))
                        : 0;
    if (ComboOwnerDrawn(s)) {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_COMBOBOX;
        item.CtlID = static_cast<UINT>(GetDlgCtrlID(s.self));
        // With nothing selected, -1 becomes the largest UINT, which tells the owner there is no
        // item to draw.
        item.itemID = static_cast<UINT>(s.selected);
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = ODS_COMBOBOXEDIT | (lit ? ODS_SELECTED | ODS_FOCUS : 0u) | (enabled ? 0u : ODS_DISABLED);
        item.hwndItem = s.self;
        item.hDC = dc;
        item.rcItem = field;
        item.itemData = data;
        // The owner may select its own objects and change the colours or the clipping; restoring
        // undoes all that along with the clip to the field.
        int saved = SaveDC(dc);
        IntersectClipRect(dc, field.left, field.top, field.right, field.bottom);
        // Sent and not posted: the structure is on this stack and dc is valid only until EndPaint.
        SendMessageW(GetParent(s.self), WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
        RestoreDC(dc, saved);
    } else {
        if (lit) {
            FillRect(dc, &field, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        // The background is filled already, and opaque text would paint boxes over it.
        SetBkMode(dc, TRANSPARENT);
        const int length = s.selected >= 0
                               ? static_cast<int>(SendMessageW(s.list, LB_GETTEXTLEN, static_cast<WPARAM>(s.selected), 0))
                               : 0;
        if (length > 0) {
            std::u16string text(static_cast<size_t>(length) + 1, u'\0');
            SendMessageW(s.list, LB_GETTEXT, static_cast<WPARAM>(s.selected), reinterpret_cast<LPARAM>(text.data()));
            text.resize(static_cast<size_t>(length));
            RECT place = field;
            place.left += 2;
            DrawTextW(dc, text.data(), length, &place, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
        // After the text, so that the dotted rectangle is not drawn over.
        if (lit) DrawFocusRect(dc, &field);
    }
    EndPaint(s.self, &paint);
}

// Asks the owner for a height: item -1 stands for the field and 0 or more for a list item. The
// height passed in is the answer if the owner leaves it alone, and the result is held to 1 to
// kMaxFieldHeight. The owner's code runs here, so callers must fetch the state again.
int MeasureCombo(const ComboState& s, int item, int height) {
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_COMBOBOX;
    measure.CtlID = static_cast<UINT>(GetDlgCtrlID(s.self));
    measure.itemID = static_cast<UINT>(item);
    measure.itemWidth = static_cast<UINT>(WidthOf(s.self));
    measure.itemHeight = static_cast<UINT>(height);
    SendMessageW(GetParent(s.self), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
    return std::clamp(static_cast<int>(measure.itemHeight), 1, kMaxFieldHeight);
}

// The edit field's procedure (the combo box subclasses it, as Windows
// does): the list keys go to the combo box, and its focus is the combo
// box's.
LRESULT ComboEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND combo = GetParent(edit);
    ComboState* s = combo != nullptr ? ComboStateOf(combo) : nullptr;
    // While the edit field is still being created, or once the combo box's state is gone, it
    // behaves as a plain edit control.
    if (s == nullptr || s->edit != edit) return EditControlProc(edit, message, wParam, lParam);
    switch (message) {
    case WM_GETDLGCODE: {
        LRESULT code = EditControlProc(edit, message, wParam, lParam);
        // With the list open, Return and Escape must close it; without this answer a dialog would
        // take them for its default and cancel buttons.
        if (s->dropped && (wParam == VK_RETURN || wParam == VK_ESCAPE)) code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_KEYDOWN:
        // Up and Down choose items, as they have no use in a single line. Keys such as Home and
        // End stay with the edit field and move its caret.
        if (wParam == VK_F4 || wParam == VK_UP || wParam == VK_DOWN ||
            (s->dropped && (wParam == VK_RETURN || wParam == VK_ESCAPE))) {
            ComboKeyDown(combo, wParam);
            return 0;
        }
        break;
    case WM_CHAR:
        if (wParam == u'\r' || wParam == 0x1B) return 0;  // Return and Escape are the list's or the dialog's
        break;
    case WM_SYSKEYDOWN:
        // Bit 29 of lParam is set while Alt is held; Alt with Up or Down opens or closes the list.
        if ((wParam == VK_DOWN || wParam == VK_UP) && (lParam & (1 << 29)))
            return SendMessageW(combo, message, wParam, lParam);
        break;
    case WM_SETFOCUS: {
        const LRESULT result = EditControlProc(edit, message, wParam, lParam);
        SendMessageW(edit, EM_SETSEL, 0, -1);
        // The flag keeps the owner from getting a second CBN_SETFOCUS when the focus merely went
        // to the combo box and came back.
        if ((s = ComboStateOf(combo)) != nullptr && !s->focused) {
            s->focused = true;
            Notify(*s, CBN_SETFOCUS);
        }
        return result;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = EditControlProc(edit, message, wParam, lParam);
        // The combo box hands the focus straight back to the edit field, so a move there is not a
        // loss and must not close the list.
        if (reinterpret_cast<HWND>(wParam) != combo) {
            CloseUp(combo, Close::Cancel);
            if ((s = ComboStateOf(combo)) != nullptr && s->focused) {
                s->focused = false;
                Notify(*s, CBN_KILLFOCUS);
            }
        }
        return result;
    }
    default:
        break;
    }
    return EditControlProc(edit, message, wParam, lParam);
}

// The edit field told a change: typed text names an item or none.
void EditChanged(HWND combo, WORD code) {
    ComboState* s = ComboStateOf(combo);
    if (s == nullptr || s->fillingEdit) return;
    if (code == EN_CHANGE) {
        // The selection is updated before the owner is told, so CB_GETCURSEL is right inside
        // CBN_EDITCHANGE. With the items \"Red\" and \"Green\", typing \"gree\" gives -1 and
        // \"green\" gives 1. SetSelected is not used, as it would rewrite the text under the
        // user's caret.
        WCHAR typed[256] = {};
        GetWindowTextW(s->edit, typed, 256);
        s->selected = ItemNamed(*s, typed);
    }
    Notify(*s, code == EN_CHANGE ? CBN_EDITCHANGE : CBN_EDITUPDATE);
}

// Builds the parts in the order they need each other: the list, the heights, the window's size,
// then the edit field fitted to that size. A false answer makes WM_CREATE return -1, and the
// window is not created.
bool CreateCombo(HWND combo, const CREATESTRUCTW* create) {
    auto* s = ComboStateOf(combo);
    const DWORD style = ComboStyle(*s);
    // A popup is not clipped to the combo box's parent, and it is created without WS_VISIBLE, so
    // it stays hidden until Drop.
    DWORD listStyle = WS_POPUP | WS_BORDER | WS_VSCROLL;
    if (style & CBS_OWNERDRAWFIXED) listStyle |= LBS_OWNERDRAWFIXED;
    if (style & CBS_OWNERDRAWVARIABLE) listStyle |= LBS_OWNERDRAWVARIABLE;
    if (style & CBS_HASSTRINGS) listStyle |= LBS_HASSTRINGS;
    if (style & CBS_SORT) listStyle |= LBS_SORT;
    s->list = CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, KQ_COMBOLBOX_CLASS, nullptr, listStyle, 0, 0, 0, 0,
                              GetAncestor(combo, GA_ROOT), nullptr, create != nullptr ? create->hInstance : nullptr,
                              combo);
    if (s->list == nullptr) return false;
    const int fontHeight = ControlFontHeight(nullptr);
    s->fieldHeight = fontHeight + 2;
    int itemHeight = fontHeight;
    if (ComboOwnerDrawn(*s)) {
        // The field and the items are measured separately, and either call may end with the combo
        // box destroyed.
        s->fieldHeight = MeasureCombo(*s, -1, s->fieldHeight);
        if ((s = ComboStateOf(combo)) == nullptr) return false;
        itemHeight = MeasureCombo(*s, 0, itemHeight);
        if ((s = ComboStateOf(combo)) == nullptr) return false;
    }
    SendMessageW(s->list, LB_SETITEMHEIGHT, 0, MAKELPARAM(itemHeight, 0));
    FitHeight(*s);
    // The type is a value in the low two bits and not a flag: CBS_DROPDOWNLIST is 3 and contains
    // the bit of CBS_DROPDOWN, 2, so both bits must be compared.
    if ((style & CBS_DROPDOWNLIST) == CBS_DROPDOWN) {
        const RECT field = FieldRect(*s);
        DWORD editStyle = WS_CHILD | WS_VISIBLE | ES_LEFT;
        if (style & CBS_AUTOHSCROLL) editStyle |= ES_AUTOHSCROLL;
        HWND edit = CreateWindowExW(0, u"Edit", u"", editStyle, field.left, field.top, field.right - field.left,
                                    field.bottom - field.top, combo,
                                    reinterpret_cast<HMENU>(static_cast<INT_PTR>(kComboEditId)),
                                    create != nullptr ? create->hInstance : nullptr, nullptr);
        if ((s = ComboStateOf(combo)) == nullptr || edit == nullptr) return false;
        s->edit = edit;
        // Replaced only after s->edit is set, since ComboEditProc compares its window with it.
        SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ComboEditProc));
    }
    return true;
}

void PlaceEdit(const ComboState& s) {
    // WM_SIZE also comes for a combo box without an edit field, and during creation before there
    // is one.
    if (s.edit == nullptr) return;
    const RECT field = FieldRect(s);
    SetWindowPos(s.edit, nullptr, field.left, field.top, field.right - field.left, field.bottom - field.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT ComboSetFont(ComboState& s, WPARAM wParam, LPARAM lParam) {
    s.font = reinterpret_cast<HFONT>(wParam);
    SendMessageW(s.list, WM_SETFONT, wParam, 0);
    if (s.edit != nullptr) SendMessageW(s.edit, WM_SETFONT, wParam, lParam);
    // An owner-drawn combo box keeps the heights its owner gave; otherwise both the field and the
    // items follow the font.
    if (!ComboOwnerDrawn(s)) {
        const int height = ControlFontHeight(s.font);
        s.fieldHeight = height + 2;
        SendMessageW(s.list, LB_SETITEMHEIGHT, 0, MAKELPARAM(height, 0));
        FitHeight(s);
    }
    if (LOWORD(lParam)) Repaint(s);
    return 0;
}

// The list's answer to a change of items, with the selection kept on its item.
LRESULT AfterInsert(ComboState& s, LRESULT index) {
    // With item 2 selected, an insertion at 1 or 2 makes it 3 and one at 3 leaves it. No
    // selection, -1, is below every valid index and stays, as it does when the list answers with
    // an error.
    if (index >= 0 && s.selected >= index) ++s.selected;
    return index;
}

LRESULT AfterDelete(ComboState& s, int index, LRESULT answer) {
    if (answer < 0) return answer;
    // With item 3 selected, deleting 1 makes it 2 and deleting 3 leaves nothing selected. The
    // owner gets no CBN_SELCHANGE for either.
    if (s.selected == index) s.selected = -1;
    else if (s.selected > index) --s.selected;
    Repaint(s);
    return answer;
}

LRESULT ComboProc(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
    // The state is attached at the first point where the window can carry it, so it exists when
    // WM_CREATE builds the rest.
    if (message == WM_NCCREATE) {
        auto* state = new ComboState;
        state->self = combo;
        AttachControlState(combo, state);
        return DefWindowProcW(combo, message, wParam, lParam);
    }
    ComboState* s = ComboStateOf(combo);
    // The last message a window gets, so nothing can ask for the state after it is freed.
    if (message == WM_NCDESTROY) {
        DeleteControlState<ComboState>(combo);
        return DefWindowProcW(combo, message, wParam, lParam);
    }
    if (s == nullptr) return DefWindowProcW(combo, message, wParam, lParam);
    // Many CB_ messages carry an index in wParam; going through the signed type makes an index of
    // -1 arrive as -1.
    const int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    switch (message) {
    case WM_CREATE:
        return CreateCombo(combo, reinterpret_cast<const CREATESTRUCTW*>(lParam)) ? 0 : -1;
    case WM_DESTROY:
        // The list belongs to the top-level window and not to the combo box, so it does not go
        // away with it; it may also be gone already when that whole window is closing.
        if (s->list != nullptr && IsWindow(s->list)) DestroyWindow(s->list);
        s->list = nullptr;
        s->dropped = false;
        return 0;
    case WM_WINDOWPOSCHANGING: {
        auto* position = reinterpret_cast<WINDOWPOS*>(lParam);
        if (position != nullptr && !(position->flags & SWP_NOSIZE)) position->cy = s->fieldHeight + 2 * kFieldFrame;
        return 0;
    }
    case WM_SIZE:
        PlaceEdit(*s);
        return 0;
    case WM_GETTEXT:
        return ComboGetText(*s, wParam, reinterpret_cast<WCHAR*>(lParam), false);
    case WM_GETTEXTLENGTH:
        return ComboGetText(*s, 0, nullptr, true);
    case WM_SETTEXT:
        if (s->edit == nullptr) return DefWindowProcW(combo, message, wParam, lParam);
        s->fillingEdit = true;
        SetWindowTextW(s->edit, reinterpret_cast<LPCWSTR>(lParam));
        s->fillingEdit = false;
        // Text set by the owner selects the item it names, just as typed text does, but without a
        // notification.
        s->selected = lParam != 0 ? ItemNamed(*s, reinterpret_cast<LPCWSTR>(lParam)) : -1;
        return TRUE;
    case WM_COMMAND:
        if (s->edit != nullptr && reinterpret_cast<HWND>(lParam) == s->edit &&
            (HIWORD(wParam) == EN_CHANGE || HIWORD(wParam) == EN_UPDATE))
            EditChanged(combo, HIWORD(wParam));
        return 0;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        // The edit field's colours are the owner's to give.
        return SendMessageW(GetParent(combo), message, wParam, lParam);
    case WM_SETFONT:
        return ComboSetFont(*s, wParam, lParam);
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(s->font);
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
        if (s->dropped && (wParam == VK_RETURN || wParam == VK_ESCAPE)) code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_PAINT:
        PaintCombo(*s);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the paint fills the whole window
    case WM_ENABLE:
        // A disabled combo box must not keep an open list, so it is closed as if by Escape.
        if (!wParam) CloseUp(combo, Close::Cancel);
        if ((s = ComboStateOf(combo)) != nullptr) {
            if (s->edit != nullptr) EnableWindow(s->edit, wParam != 0);
            Repaint(*s);
        }
        return 0;
    case WM_SETFOCUS:
        if (s->edit != nullptr) {  // the edit field takes it
            SetFocus(s->edit);
            return 0;
        }
        s->focused = true;
        Repaint(*s);
        Notify(*s, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (s->edit != nullptr) return 0;  // the edit field's loss of it counts
        CloseUp(combo, Close::Cancel);
        if ((s = ComboStateOf(combo)) == nullptr) return 0;
        s->focused = false;
        Repaint(*s);
        Notify(*s, CBN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const HWND focusTarget = s->edit != nullptr ? s->edit : combo;
        // SetFocus goes to the combo box even with an edit field, because WM_SETFOCUS passes it
        // on.
        if (GetFocus() != focusTarget) SetFocus(combo);
        // The owner's code ran during the change of focus and may have destroyed the combo box or
        // moved the focus away; the click then does not open the list.
        if ((s = ComboStateOf(combo)) == nullptr || GetFocus() != focusTarget) return 0;
        if (s->dropped) CloseUp(combo, Close::Cancel);
        else Drop(combo);
        return 0;
    }
    case WM_KEYDOWN:
        ComboKeyDown(combo, wParam);
        return 0;
    case WM_SYSKEYDOWN:
        if ((wParam == VK_DOWN || wParam == VK_UP) && (lParam & (1 << 29))) {
            if (s->dropped) CloseUp(combo, Close::Accept);
            else Drop(combo);
            return 0;
        }
        return DefWindowProcW(combo, message, wParam, lParam);
    case WM_MOUSEWHEEL:
        if (s->dropped) return SendMessageW(s->list, message, wParam, lParam);
        return DefWindowProcW(combo, message, wParam, lParam);
    case kComboListChose:
        // CloseUp reads the choice from the list's current item, so the item told in wParam must
        // be made current first.
        SendMessageW(s->list, LB_SETCURSEL, wParam, 0);
        CloseUp(combo, Close::Accept);
        return 0;
    case kComboListCancel:
        CloseUp(combo, Close::Cancel);
        return 0;
    case CB_ADDSTRING:
        return AfterInsert(*s, SendMessageW(s->list, LB_ADDSTRING, 0, lParam));
    case CB_INSERTSTRING:
        return AfterInsert(*s, SendMessageW(s->list, LB_INSERTSTRING, wParam, lParam));
    case CB_DELETESTRING:
        return AfterDelete(*s, index, SendMessageW(s->list, LB_DELETESTRING, wParam, 0));
    case CB_RESETCONTENT:
        SendMessageW(s->list, LB_RESETCONTENT, 0, 0);
        s->selected = -1;
        Repaint(*s);
        return CB_OKAY;
    case CB_GETCOUNT:
        return ItemCount(*s);
    case CB_GETLBTEXT:
        return SendMessageW(s->list, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN:
        return SendMessageW(s->list, LB_GETTEXTLEN, wParam, 0);
    case CB_SETITEMDATA:
        return SendMessageW(s->list, LB_SETITEMDATA, wParam, lParam);
    case CB_GETITEMDATA:
        return SendMessageW(s->list, LB_GETITEMDATA, wParam, 0);
    case CB_FINDSTRINGEXACT:
        return SendMessageW(s->list, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SETCURSEL:
        // An index of -1 takes this path too: it clears the selection and still answers CB_ERR.
        if (index < 0 || index >= ItemCount(*s)) {
            SetSelected(*s, -1, false);
            return CB_ERR;
        }
        SetSelected(*s, index, false);
        return index;
    case CB_GETCURSEL:
        return s->selected;
    case CB_SETITEMHEIGHT: {
        const int height = static_cast<int>(lParam);
        if (height <= 0 || height > kMaxFieldHeight) return CB_ERR;
        // Index -1 means the field, which changes the window's own height; any other index is an
        // item of the list.
        if (index == -1) {
            s->fieldHeight = height;
            FitHeight(*s);
            Repaint(*s);
            return CB_OKAY;
        }
        return SendMessageW(s->list, LB_SETITEMHEIGHT, wParam, MAKELPARAM(height, 0));
    }
    case CB_GETITEMHEIGHT:
        if (index == -1) return s->fieldHeight;
        return SendMessageW(s->list, LB_GETITEMHEIGHT, wParam, 0);
    case CB_SETDROPPEDWIDTH:
        // The answer is the width that takes effect: asking for 50 on a combo box 100 wide returns
        // 100.
        s->droppedWidth = std::max(index, 0);
        return DroppedWidth(*s);
    case CB_GETDROPPEDWIDTH:
        return DroppedWidth(*s);
    case CB_SETMINVISIBLE:
        if (index <= 0) return FALSE;
        s->minVisible = index;
        return TRUE;
    case CB_GETMINVISIBLE:
        return s->minVisible;
    case CB_SHOWDROPDOWN:
        if (wParam) Drop(combo);
        else CloseUp(combo, Close::Quietly);
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return s->dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT: {
        auto* rect = reinterpret_cast<RECT*>(lParam);
        if (rect == nullptr) return CB_ERR;
        // For a closed list the answer is where it would open with its present items.
        if (s->dropped) GetWindowRect(s->list, rect);
        else *rect = DroppedRect(*s);
        return CB_OKAY;
    }
    default:
        return DefWindowProcW(combo, message, wParam, lParam);
    }
}

// Constructed before main or as the library loads. CS_DBLCLKS turns a quick second press into
// WM_LBUTTONDBLCLK, which ComboProc treats like a single one.
const ControlClassRegistrar g_comboRegistrar(u"ComboBox", ComboProc, CS_DBLCLKS | CS_PARENTDC);

}  // namespace
}  // namespace kqplatform::wm::combobox
