#include "registration/elements/PmCombo.h"

#include "platform/gdi/WinGdi.h"
#include "platform/controls/WinListBox.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/system/WinString.h"
#include "registration/elements/Constraint.h"
#include "registration/elements/ElementRect.h"
#include "registration/script/PmStringTable.h"
#include "registration/script/ScriptReader.h"

namespace {

constexpr unsigned kComboWithEdit = 0x1;
constexpr unsigned kComboNoPlaceholder = 0x2;
constexpr unsigned kComboItemValues = 0x4;
constexpr int kComboValueCapacity = 100;

void CopyComboText(WCHAR* buffer, int capacity, const PmString& text) {
    if (buffer == nullptr || capacity <= 0) return;
    int i = 0;
    for (; i < capacity - 1 && i < text.GetLength(); ++i) buffer[i] = text.GetAt(i);
    buffer[i] = 0;
}

}  // namespace

PmCombo::PmCombo(PmStrStream& stream, PmWind* owner) : PmControl(owner) {
    SetTag(ReadTag(stream));
    RECT rect = ReadElementRect(stream, 1);
    ScaleToScreen(rect);
    long controlId = 0, command = 0, style = 0;
    ReadNumber(stream, controlId);
    ReadNumber(stream, command);
    ReadNumber(stream, style, true);
    m_initialText = ReadTextArg(stream);
    if (m_initialText == u"_") m_initialText.Empty();
    PmControl::SetStyle(static_cast<unsigned>(style) | DefaultControlFlags());
    const unsigned flags = PmControl::GetStyle();
    const DWORD kind = (flags & kComboWithEdit) ? CBS_DROPDOWN | CBS_AUTOHSCROLL : CBS_DROPDOWNLIST;
    if (CreateEx(0, u"ComboBox", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | kind, rect,
                 owner != nullptr ? owner->GetWindow() : nullptr, static_cast<UINT>(controlId)))
        SetWindow(this);
    if (flags & kStyleStartsHidden) Show(false);
}

PmCombo::~PmCombo() {
    if (m_hWnd != nullptr) DestroyWindow();
}

void PmCombo::SetList(const PmStringList& list) {
    if (m_hWnd == nullptr) return;
    for (int i = GetCount() - 1; i >= 0; --i) DeleteString(static_cast<UINT>(i));
    m_itemValues.RemoveAll();
    SetName(list.GetName().c_str());
    const bool withValues = (PmControl::GetStyle() & kComboItemValues) != 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        PmString text = *list.GetAt(i);
        if (withValues) {
            const int caret = text.Find(u'^');
            m_itemValues.Add(caret >= 0 ? text.Mid(caret + 1) : text);
            if (caret >= 0) text = text.Left(caret);
        }
        AddString(text.c_str());
    }
    SetSelection(0);
    if (!(PmControl::GetStyle() & kComboNoPlaceholder)) {
        WCHAR value[kComboValueCapacity + 1] = {};
        m_placeholder = GetValue(value, kComboValueCapacity + 1);
    }
}

void PmCombo::SetSelection(int index) {
    const int count = m_hWnd != nullptr ? GetCount() : 0;
    if (index > count - 1) index = count - 1;
    if (index < 0) index = 0;
    if (m_hWnd != nullptr) SetCurSel(index);
    PmControl::SetState(index);
}

void PmCombo::SetValue(const WCHAR* text) {
    if (text == nullptr || m_hWnd == nullptr) return;
    const PmString wanted(text);
    if (wanted.IsEmpty()) {
        ::SendMessageW(m_hWnd, CB_SETCURSEL, 0, 0);
    } else {
        LRESULT found = ::SendMessageW(m_hWnd, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(wanted.c_str()));
        if (found == CB_ERR && (PmControl::GetStyle() & kComboItemValues)) {
            for (int i = 0; i < m_itemValues.GetCount(); ++i)
                if (m_itemValues.GetAt(i)->CompareNoCase(wanted.c_str()) == 0) {
                    found = i;
                    break;
                }
        }
        if (found != CB_ERR) ::SendMessageW(m_hWnd, CB_SETCURSEL, static_cast<WPARAM>(found), 0);
        else if (PmControl::GetStyle() & kComboWithEdit) ::SetWindowTextW(m_hWnd, wanted.c_str());
    }
    PerformEvent(kEventValueChanged);
}

WCHAR* PmCombo::GetValue(WCHAR* buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0) return buffer;
    buffer[0] = 0;
    if (m_hWnd == nullptr) return buffer;
    if (PmControl::GetStyle() & kComboWithEdit) {
        ::GetWindowTextW(m_hWnd, buffer, capacity);
        return buffer;
    }
    const LRESULT index = ::SendMessageW(m_hWnd, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR) return buffer;
    const LRESULT length = ::SendMessageW(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length < 0) return buffer;
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    ::SendMessageW(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    CopyComboText(buffer, capacity, PmString(text.c_str()));
    return buffer;
}

int PmCombo::GetState(WCHAR* buffer) {
    if (m_hWnd != nullptr) {
        const LRESULT index = ::SendMessageW(m_hWnd, CB_GETCURSEL, 0, 0);
        PmControl::SetState(index == CB_ERR ? 0 : static_cast<int>(index));
    }
    return PmControl::GetState(buffer);
}

WCHAR* PmCombo::GetSecondValue(WCHAR* buffer, int capacity) {
    if (!(PmControl::GetStyle() & kComboItemValues)) return nullptr;
    const PmString* value = m_itemValues.GetAt(GetState(nullptr));
    CopyComboText(buffer, capacity, value != nullptr ? *value : PmString());
    return buffer;
}

WCHAR* PmCombo::GetValueAndSecond(WCHAR* value, int capacity, WCHAR** second, int secondCapacity) {
    GetValue(value, capacity);
    if (second != nullptr) *second = GetSecondValue(*second, secondCapacity);
    return value;
}

bool PmCombo::Validate() {
    Constraint* constraint = GetConstraint();
    WCHAR value[kComboValueCapacity + 1] = {};
    GetValue(value, kComboValueCapacity + 1);
    WCHAR name[256] = {};
    GetName(name);
    if (dynamic_cast<MFGRConstraint*>(constraint) != nullptr) return constraint->Validate(value, name);
    if (constraint == nullptr || !(constraint->GetFlags() & kConstraintRequired)) return PerformEvent(kEventValidate);
    const PmString text(value);
    if (text.IsEmpty() || text == m_placeholder || text.Find(u"--") == 0) {
        if (!(ValidationQuiet() & 1)) {
            PmString message;
            message.Format(GetTableText(u"A selection must be made from the %s list.", 7, FieldTag("CNST")).c_str(),
                           name);
            ::MessageBoxW(m_hWnd, message.c_str(), GetTableText(u"Required", 2, FieldTag("CNST")).c_str(),
                          MB_OK | MB_ICONWARNING | MB_TASKMODAL | MB_TOPMOST);
        }
        return false;
    }
    return PerformEvent(kEventValidate);
}

void PmCombo::OnSelectionChanged() {
    const LRESULT index = ::SendMessageW(m_hWnd, CB_GETCURSEL, 0, 0);
    const int chosen = index == CB_ERR ? 0 : static_cast<int>(index);
    PmControl::SetState(chosen);
    SendCommand(1002, chosen);
    PerformEvent(kEventValueChanged);
}

void PmCombo::OnDropDown() {
    HDC dc = ::GetDC(m_hWnd);
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0));
    HGDIOBJ previous = font != nullptr ? ::SelectObject(dc, font) : nullptr;
    int widest = 0;
    const LRESULT count = ::SendMessageW(m_hWnd, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = ::SendMessageW(m_hWnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length < 0) continue;
        std::u16string text(static_cast<size_t>(length) + 1, u'\0');
        ::SendMessageW(m_hWnd, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
        SIZE size{};
        if (::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(length), &size) && size.cx > widest)
            widest = size.cx;
    }
    if (previous != nullptr) ::SelectObject(dc, previous);
    ::ReleaseDC(m_hWnd, dc);
    const int width = widest + 2 * ::GetSystemMetrics(SM_CXEDGE) + ::GetSystemMetrics(SM_CXVSCROLL) + 3;
    SetDroppedWidth(static_cast<UINT>(width));
}

bool PmCombo::ReflectNotify(HWND control, UINT code) {
    auto* combo = dynamic_cast<PmCombo*>(CWnd::FromHandlePermanent(control));
    if (combo == nullptr) return false;
    if (code == CBN_SELCHANGE) combo->OnSelectionChanged();
    else if (code == CBN_DROPDOWN) combo->OnDropDown();
    else if (code == CBN_CLOSEUP) {
        if (PmWind* root = FindRoot(combo); root != nullptr && root->GetHwnd() != nullptr)
            ::UpdateWindow(root->GetHwnd());
        ::UpdateWindow(control);
    }
    return true;
}
