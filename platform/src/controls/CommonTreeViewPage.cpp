// The tree-view page of the common property sheet: the items by level, the
// editor of the chosen item, and the item callbacks with the caller's
// answers.
#include "platform/src/controls/CommonTreeViewPage.h"
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include "platform/controls/WinEdit.h"
#include "platform/controls/WinListBox.h"
#include "platform/controls/WinTreeView.h"
#include "platform/controls/WinUpDown.h"

namespace kqplatform::wm::cpsui {
namespace {

constexpr const char16_t* kTreePageProp = u"KqTreeViewPage";
constexpr const char16_t* kTreeProcProp = u"KqTreeViewPageTreeProc";
constexpr WORD kEditorId = 9030;    // the chosen item's combo box or edit field
constexpr WORD kSpinId = 9031;      // the up-down beside a TVOT_UDARROW edit
constexpr WORD kExtPushId = 9032;   // the item's ext-push button
constexpr int kEditorWidth = 140;   // pixels
constexpr int kEditorGap = 6;       // between the row's text and the editor
constexpr int kPushWidth = 100;
constexpr int kSpinWidth = 16;      // the up-down, taken from the edit's width

std::u16string NumberText(long value) {
    std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

const OPTPARAM* ParamAt(const OPTITEM& item, LONG index) {
    const OPTTYPE* type = item.pOptType;
    if (type == nullptr || type->pOptParam == nullptr || index < 0 || index >= static_cast<LONG>(type->Count))
        return nullptr;
    return &type->pOptParam[index];
}

int TypeOf(const OPTITEM& item) { return item.pOptType != nullptr ? item.pOptType->Type : -1; }

std::u16string ItemText(const OPTITEM& item) {
    std::u16string text = item.pName != nullptr ? item.pName : u"";
    switch (TypeOf(item)) {
    case TVOT_COMBOBOX:
    case TVOT_LISTBOX:
    case TVOT_2STATES:
    case TVOT_3STATES:
        if (const OPTPARAM* chosen = ParamAt(item, item.Sel); chosen != nullptr && chosen->pData != nullptr)
            text.append(u": ").append(chosen->pData);
        break;
    case TVOT_UDARROW:
        text.append(u": ").append(NumberText(item.Sel));
        if (const OPTPARAM* postfix = ParamAt(item, 0); postfix != nullptr && postfix->pData && *postfix->pData)
            text.append(u" ").append(postfix->pData);
        break;
    case TVOT_EDITBOX:
        text.append(u": ").append(item.pSel != nullptr ? item.pSel : u"");
        break;
    default:
        break;
    }
    return text;
}

struct TreePage {
    const COMPROPSHEETUI* ui = nullptr;
    HWND page = nullptr, tree = nullptr, pushArea = nullptr;
    HWND editor = nullptr, spin = nullptr, extPush = nullptr;
    std::vector<HTREEITEM> rows;  // per item; null for one left out
    int chosen = -1;              // the item being edited
    LONG editorRowTop = 0;        // where the chosen row was when its editor was placed
    std::u16string oldText;       // an edit box's text before the user's change
    bool filling = false;         // the page itself changes the editor or the rows
    bool inCommand = false;       // an editor's notification is being handled
};

TreePage* PageOf(HWND page) { return static_cast<TreePage*>(GetPropW(page, kTreePageProp)); }

OPTITEM* ItemOf(TreePage& t, int index) {
    return index >= 0 && index < static_cast<int>(t.ui->cOptItem) ? &t.ui->pOptItem[index] : nullptr;
}

UINT RowState(const OPTITEM& item) {
    UINT state = (item.Flags & OPTIF_COLLAPSE) ? 0 : TVIS_EXPANDED;
    if (item.Flags & OPTIF_DISABLED) state |= TVIS_CUT;
    return state;
}

HTREEITEM InsertRow(HWND tree, HTREEITEM parent, const std::u16string& text, UINT state, LPARAM data) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE;
    insert.item.pszText = const_cast<LPWSTR>(text.c_str());
    insert.item.state = state;
    insert.item.stateMask = TVIS_CUT | TVIS_EXPANDED;
    insert.item.lParam = data;
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

void UpdateRow(TreePage& t, int index) {
    OPTITEM* item = ItemOf(t, index);
    HTREEITEM row = index < static_cast<int>(t.rows.size()) ? t.rows[static_cast<size_t>(index)] : nullptr;
    if (item == nullptr || row == nullptr) return;
    std::u16string text = ItemText(*item);
    TVITEMW change{};
    change.mask = TVIF_TEXT | TVIF_STATE;
    change.hItem = row;
    change.pszText = const_cast<LPWSTR>(text.c_str());
    change.state = (item->Flags & OPTIF_DISABLED) ? TVIS_CUT : 0;
    change.stateMask = TVIS_CUT;
    SendMessageW(t.tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&change));
}

// TVM_GETITEMRECT's RECT, holding the row on the way in.
RECT RowRectRequest(HTREEITEM row) {
    RECT rect{};
    static_assert(sizeof(RECT) >= sizeof(HTREEITEM), "a RECT holds the row");
    std::memcpy(&rect, &row, sizeof row);
    return rect;
}

void CloseEditor(TreePage& t) {
    for (HWND* window : {&t.editor, &t.spin, &t.extPush}) {
        if (*window != nullptr) DestroyWindow(*window);
        *window = nullptr;
    }
    if (t.pushArea != nullptr) ShowWindow(t.pushArea, SW_HIDE);
}

HWND MakeEditor(TreePage& t, LPCWSTR className, DWORD style, WORD id, const RECT& place) {
    HWND made = CreateWindowExW(0, className, u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, place.left, place.top,
                                place.right - place.left, place.bottom - place.top, t.tree,
                                reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(id)), nullptr, nullptr);
    if (made != nullptr) SendMessageW(made, WM_SETFONT, SendMessageW(t.page, WM_GETFONT, 0, 0), FALSE);
    return made;
}

// The editor of the chosen item, right of its row's text.
void OpenEditor(TreePage& t) {
    CloseEditor(t);
    OPTITEM* item = ItemOf(t, t.chosen);
    if (item == nullptr || (item->Flags & OPTIF_HIDE)) return;
    HTREEITEM row = t.rows[static_cast<size_t>(t.chosen)];
    RECT text = RowRectRequest(row);
    if (row == nullptr || !SendMessageW(t.tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&text))) return;
    const int x = text.right + kEditorGap, height = text.bottom - text.top + 4;
    t.editorRowTop = text.top;
    RECT place{x, text.top - 2, x + kEditorWidth, text.top - 2 + height};
    const BOOL enabled = (item->Flags & OPTIF_DISABLED) ? FALSE : TRUE;
    const bool wasFilling = t.filling;
    t.filling = true;
    switch (TypeOf(*item)) {
    case TVOT_COMBOBOX: {
        t.editor = MakeEditor(t, u"ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL, kEditorId, place);
        for (WORD i = 0; i < item->pOptType->Count; ++i) {
            const OPTPARAM& option = item->pOptType->pOptParam[i];
            if (option.Flags & OPTPF_HIDE) continue;
            LRESULT at = SendMessageW(t.editor, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(option.pData ? option.pData : u""));
            SendMessageW(t.editor, CB_SETITEMDATA, static_cast<WPARAM>(at), i);
            if (i == item->Sel) SendMessageW(t.editor, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
        }
        break;
    }
    case TVOT_UDARROW: {
        t.editor = MakeEditor(t, u"Edit", ES_NUMBER | ES_AUTOHSCROLL | WS_BORDER, kEditorId, place);
        t.spin = MakeEditor(t, UPDOWN_CLASSW, UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, kSpinId,
                            RECT{place.right - kSpinWidth, place.top, place.right, place.bottom});
        SendMessageW(t.spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(t.editor), 0);
        const OPTPARAM* range = ParamAt(*item, 1);
        if (range != nullptr) SendMessageW(t.spin, UDM_SETRANGE32, range->IconID, range->lParam);
        SendMessageW(t.spin, UDM_SETPOS32, 0, item->Sel);
        SetWindowTextW(t.editor, NumberText(item->Sel).c_str());
        break;
    }
    case TVOT_EDITBOX: {
        t.editor = MakeEditor(t, u"Edit", ES_AUTOHSCROLL | WS_BORDER, kEditorId, place);
        const OPTPARAM* size = ParamAt(*item, 1);
        if (size != nullptr && size->IconID > 1) SendMessageW(t.editor, EM_LIMITTEXT, size->IconID - 1, 0);
        SetWindowTextW(t.editor, item->pSel != nullptr ? item->pSel : u"");
        break;
    }
    case TVOT_PUSHBUTTON:
        // Labelled and placed afresh each time, so a subclass may size it to its text.
        SendMessageW(t.pushArea, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(item->pName ? item->pName : u""));
        SetWindowPos(t.pushArea, nullptr, x, place.top, kPushWidth, height, SWP_NOZORDER | SWP_SHOWWINDOW);
        EnableWindow(t.pushArea, enabled);
        break;
    default:
        break;
    }
    if (t.editor != nullptr) EnableWindow(t.editor, enabled);
    if (t.spin != nullptr) EnableWindow(t.spin, enabled);
    if ((item->Flags & OPTIF_EXT_IS_EXTPUSH) && item->pExtPush != nullptr && !(item->Flags & OPTIF_EXT_HIDE)) {
        std::u16string title = item->pExtPush->pTitle != nullptr ? item->pExtPush->pTitle : u"";
        if (!(item->pExtPush->Flags & EPF_NO_DOT_DOT_DOT)) title += u"...";
        const int left = (t.editor != nullptr || TypeOf(*item) == TVOT_PUSHBUTTON)
                             ? x + kEditorWidth + kEditorGap : x;
        t.extPush = MakeEditor(t, u"Button", BS_PUSHBUTTON, kExtPushId,
                               RECT{left, place.top, left + kPushWidth, place.bottom});
        SetWindowTextW(t.extPush, title.c_str());
        EnableWindow(t.extPush, (item->Flags & (OPTIF_EXT_DISABLED | OPTIF_DISABLED)) ? FALSE : TRUE);
    }
    t.filling = wasFilling;
}

// The chosen item re-read. While one of the editors tells of a change it
// stays (it must not be destroyed in its own notification) and shows the
// item's value and state; else it is made afresh.
void RefreshEditor(TreePage& t) {
    OPTITEM* item = ItemOf(t, t.chosen);
    if (item == nullptr || !t.inCommand || t.editor == nullptr) {
        OpenEditor(t);
        return;
    }
    const bool wasFilling = t.filling;
    t.filling = true;
    const BOOL enabled = (item->Flags & OPTIF_DISABLED) ? FALSE : TRUE;
    switch (TypeOf(*item)) {
    case TVOT_COMBOBOX: {
        const auto count = static_cast<int>(SendMessageW(t.editor, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i) {
            if (static_cast<LONG>(SendMessageW(t.editor, CB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == item->Sel)
                SendMessageW(t.editor, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        }
        break;
    }
    case TVOT_UDARROW:
        SendMessageW(t.spin, UDM_SETPOS32, 0, item->Sel);
        SetWindowTextW(t.editor, NumberText(item->Sel).c_str());
        break;
    case TVOT_EDITBOX: {
        WCHAR shown[512] = {};
        GetWindowTextW(t.editor, shown, 512);
        if (item->pSel != nullptr && std::u16string(shown) != item->pSel) SetWindowTextW(t.editor, item->pSel);
        break;
    }
    default:
        break;
    }
    for (HWND window : {t.editor, t.spin}) {
        if (window != nullptr) EnableWindow(window, enabled);
    }
    if (t.extPush != nullptr)
        EnableWindow(t.extPush, (item->Flags & (OPTIF_EXT_DISABLED | OPTIF_DISABLED)) ? FALSE : TRUE);
    t.filling = wasFilling;
}

// The editor follows its row when the tree scrolls or folds, and hides
// while the row is out of sight.
void FollowRow(TreePage& t) {
    if (ItemOf(t, t.chosen) == nullptr || t.rows[static_cast<size_t>(t.chosen)] == nullptr) return;
    RECT text = RowRectRequest(t.rows[static_cast<size_t>(t.chosen)]);
    RECT client{};
    GetClientRect(t.tree, &client);
    const bool seen = SendMessageW(t.tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&text)) &&
                      text.top >= 0 && text.bottom <= client.bottom;
    const LONG shift = seen ? text.top - t.editorRowTop : 0;
    t.editorRowTop += shift;
    const bool pushShown = TypeOf(*ItemOf(t, t.chosen)) == TVOT_PUSHBUTTON;
    for (HWND window : {t.editor, t.spin, t.extPush, pushShown ? t.pushArea : nullptr}) {
        if (window == nullptr) continue;
        RECT place{};
        GetWindowRect(window, &place);
        MapWindowPoints(nullptr, t.tree, reinterpret_cast<POINT*>(&place), 2);
        SetWindowPos(window, nullptr, place.left, place.top + shift, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (seen ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }
}

// Every item below the heading, each under the nearest item before it of a lower level.
void FillTree(TreePage& t) {
    const bool wasFilling = t.filling;
    t.filling = true;  // the selection the rows take with them is not the user's
    SendMessageW(t.tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    const COMPROPSHEETUI& ui = *t.ui;
    // The items' name heads the tree; without one, the caller's name.
    const WCHAR* title = ui.pOptItemName != nullptr && *ui.pOptItemName != 0 ? ui.pOptItemName : ui.pCallerName;
    HTREEITEM heading = InsertRow(t.tree, TVI_ROOT, title != nullptr ? title : u"", TVIS_EXPANDED, -1);
    struct Open {
        int level;
        HTREEITEM row;  // null: left out, and so is everything below it
    };
    std::vector<Open> open{{-1, heading}};
    t.rows.assign(ui.cOptItem, nullptr);
    for (WORD i = 0; i < ui.cOptItem; ++i) {
        OPTITEM& item = ui.pOptItem[i];
        item.Flags &= ~OPTIF_CHANGED;
        while (open.size() > 1 && open.back().level >= item.Level) open.pop_back();
        HTREEITEM parent = open.back().row;
        HTREEITEM row = nullptr;
        if (parent != nullptr && !(item.Flags & OPTIF_HIDE)) row = InsertRow(t.tree, parent, ItemText(item), RowState(item), i);
        t.rows[i] = row;
        open.push_back({item.Level, row});
    }
    const bool keep = ItemOf(t, t.chosen) != nullptr && t.rows[static_cast<size_t>(t.chosen)] != nullptr;
    if (keep) {
        SendMessageW(t.tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(t.rows[static_cast<size_t>(t.chosen)]));
    }
    t.filling = wasFilling;
    if (!keep) {
        CloseEditor(t);
        t.chosen = -1;
        return;
    }
    RefreshEditor(t);
    FollowRow(t);
}

// The caller's answer: 1 re-reads the items it marked OPTIF_CHANGED, 2 all of them.
void TakeAnswer(TreePage& t, LONG answer) {
    if (answer == CPSUICB_ACTION_REINIT_ITEMS) {
        FillTree(t);
        return;
    }
    if (answer != CPSUICB_ACTION_OPTIF_CHANGED) return;
    bool refill = false, editorChanged = false;
    for (int i = 0; i < static_cast<int>(t.ui->cOptItem); ++i) {
        OPTITEM& item = t.ui->pOptItem[i];
        if (!(item.Flags & OPTIF_CHANGED)) continue;
        item.Flags &= ~OPTIF_CHANGED;
        // Shown or hidden now: the rows must be laid out again.
        if (((item.Flags & OPTIF_HIDE) != 0) != (t.rows[static_cast<size_t>(i)] == nullptr)) refill = true;
        UpdateRow(t, i);
        editorChanged = editorChanged || i == t.chosen;
    }
    if (refill) {
        FillTree(t);
    } else if (editorChanged) {
        RefreshEditor(t);
    }
}

LONG Call(TreePage& t, _CPSUICALLBACK callback, WORD reason, OPTITEM* current, LONG oldSel, LPWSTR oldText) {
    if (callback == nullptr) return CPSUICB_ACTION_NONE;
    CPSUICBPARAM param{};
    param.cbSize = sizeof param;
    param.Reason = reason;
    param.hDlg = t.page;
    param.pOptItem = t.ui->pOptItem;
    param.cOptItem = t.ui->cOptItem;
    param.pCurItem = current != nullptr ? current : ItemOf(t, 0);
    if (oldText != nullptr) {
        param.pOldSel = oldText;
    } else {
        param.OldSel = oldSel;
    }
    param.UserData = t.ui->UserData;
    return callback(&param);
}

// An item's own callback: only for items that ask for it.
void CallForItem(TreePage& t, WORD reason, int index, LONG oldSel = 0, LPWSTR oldText = nullptr) {
    OPTITEM* item = ItemOf(t, index);
    if (item == nullptr || !(item->Flags & OPTIF_CALLBACK)) return;
    TakeAnswer(t, Call(t, t.ui->pfnCallBack, reason, item, oldSel, oldText));
}

// The caller hears of the focus first, so what it does to the push-button
// area (a label of its own) comes before the area is labelled and placed.
void Choose(TreePage& t, int index) {
    if (index == t.chosen) return;
    CloseEditor(t);
    t.chosen = ItemOf(t, index) != nullptr ? index : -1;
    if (t.chosen < 0) return;  // the heading
    CallForItem(t, CPSUICB_REASON_OPTITEM_SETFOCUS, index);
    OpenEditor(t);
}

// What the user did in the editor, pushed or typed.
void HandleEditorCommand(TreePage& t, WORD id, WORD code);

void EditorCommand(TreePage& t, WORD id, WORD code) {
    if (t.filling || t.inCommand) return;
    t.inCommand = true;
    HandleEditorCommand(t, id, code);
    t.inCommand = false;
}

void HandleEditorCommand(TreePage& t, WORD id, WORD code) {
    OPTITEM* item = ItemOf(t, t.chosen);
    if (item == nullptr) return;
    const int type = TypeOf(*item);
    if (id == kEditorId && type == TVOT_COMBOBOX && code == CBN_SELCHANGE) {
        LRESULT at = SendMessageW(t.editor, CB_GETCURSEL, 0, 0);
        auto option = static_cast<LONG>(SendMessageW(t.editor, CB_GETITEMDATA, static_cast<WPARAM>(at), 0));
        const OPTPARAM* chosen = ParamAt(*item, option);
        if (at < 0 || chosen == nullptr || option == item->Sel) return;
        if (chosen->Flags & OPTPF_DISABLED) {
            RefreshEditor(t);  // a disabled option cannot be chosen: back to the selection
            return;
        }
        const LONG old = item->Sel;
        item->Sel = option;
        UpdateRow(t, t.chosen);
        CallForItem(t, CPSUICB_REASON_SEL_CHANGED, t.chosen, old);
    } else if (id == kEditorId && type == TVOT_UDARROW && code == EN_CHANGE) {
        BOOL valid = FALSE;
        const auto value = static_cast<LONG>(GetDlgItemInt(t.tree, kEditorId, &valid, TRUE));
        const OPTPARAM* range = ParamAt(*item, 1);
        if (!valid || value == item->Sel ||
            (range != nullptr && (value < static_cast<LONG>(range->IconID) || value > range->lParam))) {
            return;
        }
        const LONG old = item->Sel;
        item->Sel = value;
        UpdateRow(t, t.chosen);
        CallForItem(t, CPSUICB_REASON_SEL_CHANGED, t.chosen, old);
    } else if (id == kEditorId && type == TVOT_EDITBOX && code == EN_CHANGE && item->pSel != nullptr) {
        const OPTPARAM* size = ParamAt(*item, 1);
        const int capacity = size != nullptr ? static_cast<int>(size->IconID) : 0;
        if (capacity <= 0) return;
        std::u16string old = item->pSel;
        GetWindowTextW(t.editor, item->pSel, capacity);
        if (old == item->pSel) return;
        t.oldText = old;
        UpdateRow(t, t.chosen);
        CallForItem(t, CPSUICB_REASON_SEL_CHANGED, t.chosen, 0, t.oldText.data());
    } else if (id == kTreeViewPushButtonId && type == TVOT_PUSHBUTTON && code == BN_CLICKED) {
        const OPTPARAM* button = ParamAt(*item, 0);
        if (button != nullptr && button->Style == PUSHBUTTON_TYPE_CALLBACK && button->pData != nullptr) {
            TakeAnswer(t, Call(t, reinterpret_cast<_CPSUICALLBACK>(button->pData), CPSUICB_REASON_PUSHBUTTON, item,
                               0, nullptr));
        } else {
            CallForItem(t, CPSUICB_REASON_PUSHBUTTON, t.chosen);
        }
    } else if (id == kExtPushId && code == BN_CLICKED && item->pExtPush != nullptr) {
        _CPSUICALLBACK callback = (item->pExtPush->Flags & EPF_PUSH_TYPE_DLGPROC) ? nullptr
                                                                                  : item->pExtPush->pfnCallBack;
        TakeAnswer(t, Call(t, callback != nullptr ? callback : t.ui->pfnCallBack, CPSUICB_REASON_EXTPUSH, item, 0,
                           nullptr));
    }
}

// The editors are the tree's children: their commands come to it.
LRESULT TreeProc(HWND tree, UINT message, WPARAM wParam, LPARAM lParam) {
    auto previous = reinterpret_cast<WNDPROC>(GetPropW(tree, kTreeProcProp));
    if (message == WM_COMMAND) {
        if (TreePage* t = PageOf(GetParent(tree))) EditorCommand(*t, LOWORD(wParam), HIWORD(wParam));
        return 0;
    }
    if (message == WM_VSCROLL || message == WM_MOUSEWHEEL || message == WM_KEYDOWN || message == WM_SIZE) {
        LRESULT result = CallWindowProcW(previous, tree, message, wParam, lParam);
        if (TreePage* t = PageOf(GetParent(tree))) FollowRow(*t);
        return result;
    }
    if (message == WM_NCDESTROY) {
        RemovePropW(tree, kTreeProcProp);
        SetWindowLongPtrW(tree, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    }
    return CallWindowProcW(previous, tree, message, wParam, lParam);
}

INT_PTR TreePageProc(HWND page, UINT message, WPARAM, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        const auto* record = reinterpret_cast<const PROPSHEETPAGEW*>(lParam);
        auto t = std::make_unique<TreePage>();
        t->ui = reinterpret_cast<const COMPROPSHEETUI*>(record->lParam);
        t->page = page;
        t->tree = GetDlgItem(page, kTreeViewId);
        if (t->tree == nullptr) return FALSE;
        t->pushArea = CreateWindowExW(0, u"Button", u"", WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0, t->tree,
                                      reinterpret_cast<HMENU>(static_cast<ULONG_PTR>(kTreeViewPushButtonId)),
                                      nullptr, nullptr);
        SendMessageW(t->pushArea, WM_SETFONT, SendMessageW(page, WM_GETFONT, 0, 0), FALSE);
        SetPropW(t->tree, kTreeProcProp, reinterpret_cast<HANDLE>(GetWindowLongPtrW(t->tree, GWLP_WNDPROC)));
        SetWindowLongPtrW(t->tree, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TreeProc));
        SetPropW(page, kTreePageProp, t.get());
        FillTree(*t.release());
        return TRUE;
    }
    TreePage* t = PageOf(page);
    if (t == nullptr) return FALSE;
    switch (message) {
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->code == PSN_SETACTIVE || header->code == PSN_KILLACTIVE) {
            const WORD reason = header->code == PSN_SETACTIVE ? CPSUICB_REASON_SETACTIVE : CPSUICB_REASON_KILLACTIVE;
            TakeAnswer(*t, Call(*t, t->ui->pfnCallBack, reason, ItemOf(*t, t->chosen), 0, nullptr));
            SetWindowLongPtrW(page, DWLP_MSGRESULT, 0);
            return TRUE;
        }
        if (header->hwndFrom == t->tree && header->code == TVN_ITEMEXPANDEDW) {
            FollowRow(*t);
            return TRUE;
        }
        if (header->hwndFrom == t->tree && header->code == TVN_SELCHANGEDW) {
            if (t->filling) return TRUE;
            const auto* change = reinterpret_cast<const NMTREEVIEWW*>(lParam);
            Choose(*t, static_cast<int>(change->itemNew.lParam));
            return TRUE;
        }
        return FALSE;
    }
    case WM_NCDESTROY:
        RemovePropW(page, kTreePageProp);
        delete t;
        return FALSE;
    default:
        return FALSE;
    }
}

// The page's template: the tree filling it.
std::vector<WORD> TreePageTemplate() {
    std::vector<WORD> words;
    auto dword = [&](DWORD value) {
        words.push_back(LOWORD(value));
        words.push_back(HIWORD(value));
    };
    auto text = [&](const char16_t* value) {
        for (const char16_t* c = value; *c; ++c) words.push_back(*c);
        words.push_back(0);
    };
    dword(WS_CHILD | DS_SETFONT | DS_CONTROL);
    dword(0);
    words.push_back(1);  // one item
    words.push_back(0);
    words.push_back(0);
    words.push_back(static_cast<WORD>(kTreeViewPageWidth));
    words.push_back(static_cast<WORD>(kTreeViewPageHeight));
    words.push_back(0);  // no menu
    words.push_back(0);  // the dialog class
    text(kTreeViewPageTitle);
    words.push_back(8);
    text(u"MS Shell Dlg");
    if (words.size() % 2) words.push_back(0);
    dword(WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT |
          TVS_SHOWSELALWAYS);
    dword(0);
    words.push_back(4);
    words.push_back(4);
    words.push_back(static_cast<WORD>(kTreeViewPageWidth - 8));
    words.push_back(static_cast<WORD>(kTreeViewPageHeight - 8));
    words.push_back(kTreeViewId);
    text(WC_TREEVIEWW);
    words.push_back(0);  // no text
    words.push_back(0);  // no creation data
    return words;
}

}  // namespace

HPROPSHEETPAGE CreateTreeViewPage(const COMPROPSHEETUI* ui) {
    const std::vector<WORD> words = TreePageTemplate();
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof page;
    page.dwFlags = PSP_DLGINDIRECT;
    page.pResource = reinterpret_cast<LPCDLGTEMPLATEW>(words.data());
    page.pfnDlgProc = TreePageProc;
    page.lParam = reinterpret_cast<LPARAM>(ui);
    return CreatePropertySheetPageW(&page);
}

}  // namespace kqplatform::wm::cpsui
