#include "registration/elements/PmPopup.h"

#include "platform/windows/WinInput.h"
#include "registration/elements/Constraint.h"
#include "registration/script/PmStringTable.h"

namespace {

constexpr unsigned kPopupItemValues = 0x4;

void CopyPopupText(WCHAR* buffer, int capacity, const PmString& text) {
    if (buffer == nullptr || capacity <= 0) return;
    int i = 0;
    for (; i < capacity - 1 && i < text.GetLength(); ++i) buffer[i] = text.GetAt(i);
    buffer[i] = 0;
}

}  // namespace

PmPopup::PmPopup(PmStrStream& stream, PmWind* owner) : PmPushButton(stream, owner, 3) {
    m_menu.CreatePopupMenu();
    WCHAR caption[256] = {};
    GetText(caption, 256);
    m_noChoice = PmString(caption) == u"_" ? PmString() : PmString(caption);
    if (m_noChoice.IsEmpty()) PmWind::SetText(u"");
}

PmPopup::PmPopup(const Record& record) : PmPushButton(record) { m_menu.CreatePopupMenu(); }

PmPopup::~PmPopup() = default;

void PmPopup::SetList(const PmStringList& list) {
    m_menu.DestroyMenu();  // with its sub-menus
    m_menu.CreatePopupMenu();
    m_values.RemoveAll();
    m_labels.RemoveAll();
    SetName(list.GetName().c_str());
    m_count = list.GetCount();
    const bool withValues = (PmControl::GetStyle() & kPopupItemValues) != 0;
    HMENU current = m_menu.m_hMenu;
    for (int i = 0; i < m_count; ++i) {
        const PmString entry = *list.GetAt(i);
        const PmString marker = entry.Left(2);
        if (marker == u"->" || marker == u"--") {
            const PmString text = entry.Mid(2);
            if (marker == u"->") {
                current = CreatePopupMenu();
                m_menu.AppendMenu(MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(current), text.c_str());
            } else {
                current = m_menu.m_hMenu;
            }
            m_labels.Add(text);
            if (withValues) m_values.Add(text);
            continue;
        }
        UINT flags = MF_STRING;
        PmString text = entry;
        if (marker == u"-|") {
            flags |= MF_MENUBARBREAK;
            text = entry.Mid(2);
        }
        if (withValues) {
            const int caret = text.Find(u'^');
            m_values.Add(caret >= 0 ? text.Mid(caret + 1) : text);
            if (caret >= 0) text = text.Left(caret);
        } else if (i == 0) {
            PmWind::SetText(text.c_str());
        }
        m_labels.Add(text);
        AppendMenuW(current, flags, static_cast<UINT_PTR>(i + 1), text.c_str());
    }
    WCHAR caption[256] = {};
    m_noChoice = GetText(caption, 256);
}

void PmPopup::ShowMenu() {
    if (m_menu.m_hMenu == nullptr || m_hWnd == nullptr) return;
    RECT rect{};
    ::GetWindowRect(m_hWnd, &rect);
    m_menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, rect.left, rect.top, this);
    ::SendMessageW(m_hWnd, BM_SETSTATE, FALSE, 0);
}

void PmPopup::Choose(int entry) {
    const PmString* label = m_labels.GetAt(entry - 1);
    PmWind::SetText(label != nullptr ? label->c_str() : u"");
    PmControl::SetState(entry - 1);
    SendCommand(1002, entry);
    PerformEvent(kEventValueChanged);
}

int PmPopup::SetState(int state) {
    const int result = PmControl::SetState(state);
    if (const PmString* label = m_labels.GetAt(state)) PmWind::SetText(label->c_str());
    return result;
}

void PmPopup::SetValue(const WCHAR* text) {
    const PmString wanted(text);
    const bool withValues = (PmControl::GetStyle() & kPopupItemValues) != 0;
    int found = -1, fallBack = -1;
    for (int i = 0; i < m_labels.GetCount() && found < 0; ++i) {
        const PmString* label = m_labels.GetAt(i);
        const PmString* value = withValues ? m_values.GetAt(i) : label;
        if (value != nullptr && *value == wanted) found = i;
        else if (withValues && label != nullptr && *label == wanted) fallBack = i;
    }
    if (found < 0) found = fallBack >= 0 ? fallBack : 0;
    PmPushButton::SetValue(text);
    SetState(found);
}

WCHAR* PmPopup::GetValue(WCHAR* buffer, int capacity) { return GetText(buffer, capacity); }

WCHAR* PmPopup::GetValueAndSecond(WCHAR* value, int capacity, WCHAR** second, int secondCapacity) {
    GetValue(value, capacity);
    if (second == nullptr) return value;
    if (!(PmControl::GetStyle() & kPopupItemValues)) {
        *second = nullptr;
        return value;
    }
    const PmString* entry = m_values.GetAt(PmControl::GetState(nullptr));
    CopyPopupText(*second, secondCapacity, entry != nullptr ? *entry : PmString());
    return value;
}

bool PmPopup::Validate() {
    Constraint* constraint = GetConstraint();
    WCHAR caption[256] = {};
    if (constraint != nullptr && (constraint->GetFlags() & kConstraintRequired) &&
        m_noChoice == GetText(caption, 256)) {
        WCHAR name[256] = {};
        PmString message;
        message.Format(
            GetTableText(u"A selection must be made from the %s popup menu.", 7, FieldTag("CNST")).c_str(),
            GetName(name));
        constraint->ReportError(message.c_str(), GetTableText(u"Required", 2, FieldTag("CNST")).c_str());
        return false;
    }
    return PerformEvent(kEventValidate);
}

LRESULT PmPopup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
        ShowMenu();
        return 0;
    case WM_LBUTTONUP: return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE || wParam == VK_UP || wParam == VK_DOWN) {
            ShowMenu();
            return 0;
        }
        if (wParam == VK_LEFT || wParam == VK_RIGHT) {
            SendCommand(wParam == VK_LEFT ? 1004 : 1005, 0);
            return 0;
        }
        break;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (lParam == 0 && id >= 1 && id <= kMostEntries && id <= m_count) {
            Choose(id);
            return 0;
        }
        break;
    }
    default: break;
    }
    return PmPushButton::WindowProc(message, wParam, lParam);
}
