#include "registration/elements/PmGroups.h"

#include "platform/windows/WinDialog.h"
#include "platform/windows/WinMessageBox.h"
#include "registration/elements/Constraint.h"
#include "registration/elements/PmControl.h"
#include "registration/elements/PmStateButton.h"
#include "registration/script/PmStringTable.h"
#include "registration/script/ScriptReader.h"

namespace {

constexpr unsigned kGroupNoTabStop = 0x800000;
constexpr unsigned kGroupStartsHidden = 0x20000;
constexpr unsigned kGroupFirstChecked = 0x1;
constexpr unsigned kGroupValueIsTag = 0x4;
constexpr unsigned kGroupNoBorder = 0x2000;

PmString GroupText(long n, const WCHAR* builtIn) { return GetTableText(builtIn, n, FieldTag("CNST")); }

void CopyGroupText(WCHAR* buffer, int capacity, const PmString& text) {
    if (buffer == nullptr || capacity <= 0) return;
    int i = 0;
    for (; i < capacity - 1 && i < text.GetLength(); ++i) buffer[i] = text.GetAt(i);
    buffer[i] = 0;
}

// The display name the wizard gave the element, empty when it has none.
PmString DisplayNameOf(PmWind& element) {
    WCHAR name[256] = {};
    element.GetName(name);
    FieldTag tag;
    element.GetTag(&tag);
    WCHAR tagText[8] = {};
    tag.ToWide(tagText);
    return PmString(name) == tagText ? PmString() : PmString(name);
}

int StateOf(PmWind* element) {
    auto* control = dynamic_cast<PmControl*>(element);
    return control != nullptr ? control->GetState(nullptr) : 0;
}

}  // namespace

PmBasicGroup::PmBasicGroup(PmStrStream& stream, PmWind* owner, bool skipRest) : PmBasicWindow(stream, owner) {
    long style = 0;
    ReadNumber(stream, style, true);
    SetStyle(static_cast<unsigned>(style));
    if (stream.Peek() == u' ' || stream.Peek() == u'\t') {
        while (stream.Peek() == u' ' || stream.Peek() == u'\t') stream.Get();
        if (stream.Peek() == u'"') SetText(ReadWord(stream).c_str());
    }
    if (skipRest) SkipRestOfLine(stream);
    if (m_hWnd != nullptr && !(style & kGroupNoTabStop)) {
        SetWindowLongPtrW(m_hWnd, GWL_STYLE, GetWindowLongPtrW(m_hWnd, GWL_STYLE) | WS_TABSTOP);
        SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE) | WS_EX_CONTROLPARENT);
    }
    if (style & kGroupStartsHidden) Show(false);
}

WCHAR* PmBasicGroup::GetValue(WCHAR* buffer, int capacity) {
    if (buffer != nullptr && capacity > 0) buffer[0] = 0;
    return buffer;
}

LRESULT PmBasicGroup::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CTLCOLORSTATIC || message == WM_CTLCOLORBTN) {
        LRESULT brush = 0;
        if (PmStateButton::ColourOf(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam), brush)) return brush;
        if (HWND parent = ::GetParent(m_hWnd)) return ::SendMessageW(parent, message, wParam, lParam);
    }
    return PmBasicWindow::WindowProc(message, wParam, lParam);
}

int PmBasicGroup::CheckedCount() const {
    int count = 0;
    for (int i = 0; i < GetChildCount(); ++i)
        if (StateOf(GetChild(i)) != 0) ++count;
    return count;
}

void PmBasicGroup::MoveFocus(int command) {
    HWND parent = GetOwner() != nullptr ? GetOwner()->GetHwnd() : nullptr;
    if (parent == nullptr || m_hWnd == nullptr) return;
    HWND next = GetNextDlgTabItem(parent, m_hWnd, command == 1004 ? TRUE : FALSE);
    if (next != nullptr && next != m_hWnd) ::SetFocus(next);
}

// ---- Check group ------------------------------------------------------------------

PmChkGroupWindow::PmChkGroupWindow(PmStrStream& stream, PmWind* owner) : PmBasicGroup(stream, owner, false) {
    long minimum = 0, maximum = 0;
    ReadNumber(stream, minimum);
    ReadNumber(stream, maximum);
    m_minimum = static_cast<int>(minimum);
    m_maximum = static_cast<int>(maximum);
}

int PmChkGroupWindow::HandleCommand(PmWind* sender, int command, int argument) {
    if (command == kCommandStateChanged) {
        if (CheckedCount() <= m_maximum) return 0;
        MessageBeep(MB_ICONINFORMATION);
        if (auto* box = dynamic_cast<PmControl*>(sender)) {
            const bool suppressed = box->SuppressCommands(true);
            box->SetState(0);
            box->SuppressCommands(suppressed);
        }
        return 0;
    }
    if (command == 1004 || command == 1005) {
        MoveFocus(command);
        return 0;
    }
    return PmBasicGroup::HandleCommand(sender, command, argument);
}

bool PmChkGroupWindow::Validate() {
    if (CheckedCount() >= m_minimum) return true;
    const PmString name = DisplayNameOf(*this);
    PmString message;
    if (m_minimum == 1)
        message.Format(GroupText(20, u"You must select at least one choice from the %s group.").c_str(), name.c_str());
    else
        message.Format(GroupText(21, u"You must select at least %d choices from the %s group.").c_str(), m_minimum,
                       name.c_str());
    Constraint reporter;
    reporter.ReportError(message.c_str(), GroupText(2, u"Required").c_str());
    return false;
}

void PmChkGroupWindow::EndGroup() {
    if ((GetStyle() & kGroupFirstChecked) && m_hWnd != nullptr && GetChildCount() > 0) GetChild(0)->SetValue(u"1");
}

// ---- Radio group ------------------------------------------------------------------

PmGroupWindow::PmGroupWindow(PmStrStream& stream, PmWind* owner) : PmBasicGroup(stream, owner, false) {}

WCHAR* PmGroupWindow::GetValue(WCHAR* buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0) return buffer;
    buffer[0] = 0;
    if (m_chosen == nullptr) return buffer;
    if ((GetStyle() & kGroupValueIsTag) && capacity > 4) {
        FieldTag tag;
        m_chosen->GetTag(&tag);
        WCHAR text[8] = {};
        tag.ToWide(text);
        CopyGroupText(buffer, capacity, PmString(text).Left(4));
        return buffer;
    }
    return m_chosen->GetValue(buffer, capacity);
}

WCHAR* PmGroupWindow::GetValueAndSecond(WCHAR* value, int capacity, WCHAR** second, int secondCapacity) {
    GetValue(value, capacity);
    if (second != nullptr)
        *second = m_chosen != nullptr ? m_chosen->GetSecondValue(*second, secondCapacity) : nullptr;
    return value;
}

void PmGroupWindow::SetValue(const WCHAR* text) {
    if (text == nullptr) return;
    PmWind* found = nullptr;
    if (GetStyle() & kGroupValueIsTag) {
        FieldTag tag;
        tag.AssignWide(text);
        for (int i = 0; i < GetChildCount() && found == nullptr; ++i) found = GetChild(i)->FindByTag(tag);
    } else {
        for (int i = 0; i < GetChildCount() && found == nullptr; ++i) found = GetChild(i)->FindByText(text);
    }
    auto* button = dynamic_cast<PmControl*>(found);
    if (button == nullptr || found == m_chosen) return;
    button->SetState(1);  // reports 1001 here, which unchecks the chosen one
}

int PmGroupWindow::HandleCommand(PmWind* sender, int command, int argument) {
    if (command == kCommandStateChanged) {
        if (argument != 0 && sender != m_chosen && sender != this) {
            if (auto* chosen = dynamic_cast<PmControl*>(m_chosen)) {
                const bool suppressed = chosen->SuppressCommands(true);
                chosen->SetState(0);
                chosen->SuppressCommands(suppressed);
            }
            m_chosen = sender;
            SendCommand(1003, sender->GetControlId());
        }
        return 0;
    }
    if (command == 1004 || command == 1005) {
        MoveFocus(command);
        return 0;
    }
    return PmBasicGroup::HandleCommand(sender, command, argument);
}

bool PmGroupWindow::Validate() {
    Constraint* constraint = GetConstraint();
    WCHAR value[256] = {};
    GetValue(value, 256);
    if (constraint != nullptr && (constraint->GetFlags() & kConstraintRequired) && value[0] == 0) {
        const PmString name = DisplayNameOf(*this);
        PmString message;
        if (name.IsEmpty()) message = GroupText(15, u"A choice must be made from the required radio group.");
        else message.Format(GroupText(19, u"Please specify your %s.").c_str(), name.c_str());
        if (!(ValidationQuiet() & 1))
            MessageBoxW(nullptr, message.c_str(), GroupText(2, u"Required").c_str(),
                        MB_OK | MB_ICONWARNING | MB_TASKMODAL | MB_TOPMOST);
        return false;
    }
    return PerformEvent(kEventValidate);
}

void PmGroupWindow::EndGroup() {
    if ((GetStyle() & kGroupFirstChecked) && m_hWnd != nullptr && GetChildCount() > 0) GetChild(0)->SetValue(u"1");
}

// ---- Multiple-choice group ----------------------------------------------------------

PmMultiGroup::PmMultiGroup(PmStrStream& stream, PmWind* owner) : PmBasicGroup(stream, owner, false) {
    if (m_hWnd != nullptr && !(GetStyle() & kGroupNoBorder)) {
        SetWindowLongPtrW(m_hWnd, GWL_STYLE, GetWindowLongPtrW(m_hWnd, GWL_STYLE) | WS_BORDER);
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    }
}

WCHAR* PmMultiGroup::GetValue(WCHAR* buffer, int capacity) {
    PmString all;
    for (int i = 0; i < GetChildCount(); ++i) {
        WCHAR value[256] = {};
        all += GetChild(i)->GetValue(value, 256);
    }
    CopyGroupText(buffer, capacity, all);
    return buffer;
}

void PmMultiGroup::SetValue(const WCHAR* text) {
    PmString rest(text);
    while (!rest.IsEmpty()) {
        PmControl* match = nullptr;
        int length = 0;
        for (int i = 0; i < GetChildCount() && match == nullptr; ++i) {
            WCHAR caption[256] = {};
            GetChild(i)->GetText(caption, 256);
            const PmString captionText(caption);
            if (!captionText.IsEmpty() && rest.Find(captionText.c_str()) == 0) {
                match = dynamic_cast<PmControl*>(GetChild(i));
                length = captionText.GetLength();
            }
        }
        if (match == nullptr) break;
        match->SetState(1);
        rest = rest.Mid(length);
    }
}
