#include "registration/elements/PmWind.h"

#include "platform/windows/WinDialog.h"
#include "platform/controls/WinEdit.h"
#include "platform/system/WinString.h"
#include "registration/elements/Constraint.h"
#include "registration/elements/PmFont.h"

namespace {

// At most capacity characters with the terminator.
void CopyElementText(WCHAR* out, const WCHAR* text, int capacity) {
    if (capacity <= 0) return;
    int i = 0;
    for (; i < capacity - 1 && text[i] != 0; ++i) out[i] = text[i];
    out[i] = 0;
}

}  // namespace

unsigned& DefaultControlFlags() {
    static unsigned flags = 0;
    return flags;
}

PmColor PmColor::FromColorRef(COLORREF colour) {
    return PmColor{GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

PmWind::PmWind() { Reset(); }

PmWind::PmWind(PmWind* owner) {
    Reset();
    if (owner != nullptr) owner->AddChild(this);
    m_owner = owner;
}

PmWind::~PmWind() {
    m_commandsSuppressed = true;
    while (PmWind* child = GetChild(0)) {
        const int before = m_children.GetCount();
        delete child;  // leaves this element's children itself
        if (m_children.GetCount() == before) m_children.RemoveAt(0, 1);
    }
    if (m_owner != nullptr) m_owner->RemoveChild(this);
}

void PmWind::Reset() {
    m_owner = nullptr;
    m_window = nullptr;
    m_style = 0;
    m_commandsSuppressed = false;
    m_constraint = nullptr;
    m_secondValue.release();
    m_textTemplate.release();
}

PmWind* PmWind::GetChild(int index) const {
    PmWind* child = nullptr;
    m_children.GetAt(index, &child);
    return child;
}

void PmWind::GetRect(RECT* out) const { *out = RECT{0, 0, 0, 0}; }

void PmWind::SetRect(const RECT& rect) {
    if (HWND window = GetHwnd())
        SetWindowPos(window, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

void PmWind::OffsetBy(int dx, int dy) {
    RECT rect;
    GetRect(&rect);
    SetRect(RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy});
}

void PmWind::MoveTo(int x, int y) {
    RECT rect;
    GetRect(&rect);
    OffsetBy(x - rect.left, y - rect.top);
}

void PmWind::Resize(int width, int height) {
    RECT rect;
    GetRect(&rect);
    SetRect(RECT{rect.left, rect.top, rect.left + width, rect.top + height});
}

bool PmWind::Show(bool show) {
    const bool can = CanShow();
    if (HWND window = GetHwnd()) ShowWindow(window, show ? SW_SHOW : SW_HIDE);
    return can;
}

void PmWind::SetText(const WCHAR* text) {
    if (HWND window = GetHwnd()) SetWindowTextW(window, text);
    if ((m_style & kStyleKeepsTemplate) && !m_textTemplate) SetTextTemplate(text != nullptr ? text : u"");
}

WCHAR* PmWind::GetText(WCHAR* buffer, int capacity) {
    if (capacity > 0) buffer[0] = 0;
    if (HWND window = GetHwnd(); window != nullptr && capacity > 0) GetWindowTextW(window, buffer, capacity);
    return buffer;
}

void PmWind::SetValue(const WCHAR* text) {
    SetText(text);
    PerformEvent(kEventValueChanged);
}

int PmWind::GetNumber() {
    WCHAR value[100];
    GetValue(value, 100);
    long long number = 0;
    for (const WCHAR* c = value; *c >= u'0' && *c <= u'9'; ++c)
        if (number < 0x80000000ll) number = number * 10 + (*c - u'0');
    return number < 0x80000000ll ? static_cast<int>(number) : 0x7FFFFFFF;
}

WCHAR* PmWind::GetValueAndSecond(WCHAR* value, int capacity, WCHAR** second, int secondCapacity) {
    GetValue(value, capacity);
    if (second != nullptr && *second != nullptr) {
        if (m_secondValue)
            CopyElementText(*second, m_secondValue->c_str(), secondCapacity);
        else
            *second = nullptr;
    }
    return value;
}

WCHAR* PmWind::GetSecondValue(WCHAR* buffer, int capacity) {
    if (!m_secondValue) return nullptr;
    CopyElementText(buffer, m_secondValue->c_str(), capacity);
    return buffer;
}

WCHAR* PmWind::GetName(WCHAR* buffer) {
    if (!m_name.IsEmpty()) {
        CopyElementText(buffer, m_name.c_str(), 256);
    } else {
        m_tag.ToWide(buffer);
    }
    return buffer;
}

void PmWind::SetControlId(int id) {
    if (HWND window = GetHwnd()) SetWindowLongPtrW(window, GWLP_ID, id);
}

int PmWind::GetControlId() {
    HWND window = GetHwnd();
    return window != nullptr ? GetDlgCtrlID(window) : 0;
}

int PmWind::HandleCommand(PmWind* sender, int command, int argument) {
    return m_owner != nullptr ? m_owner->HandleCommand(sender, command, argument) : 0;
}

void PmWind::SendCommand(int command, int argument) {
    if (m_commandsSuppressed) return;
    HandleCommand(this, command, argument);
    for (int i = 0; i < m_listeners.GetCount(); ++i) {
        PmWind* listener = nullptr;
        m_listeners.GetAt(i, &listener);
        if (listener != nullptr) listener->HandleCommand(this, command, argument);
    }
}

void PmWind::AddListener(PmWind* element) { m_listeners.Add(&element); }

void PmWind::AddChild(PmWind* element) { m_children.Add(&element); }

void PmWind::RemoveChild(PmWind* element) {
    for (int i = 0; i < m_children.GetCount(); ++i) {
        if (GetChild(i) == element) {
            m_children.RemoveAt(i, 1);
            return;
        }
    }
}

PmWind* PmWind::FindByTag(const FieldTag& tag) {
    if (m_tag == tag) return this;
    for (int i = 0; i < m_children.GetCount(); ++i)
        if (PmWind* found = GetChild(i)->FindByTag(tag)) return found;
    return nullptr;
}

PmWind* PmWind::FindByText(const WCHAR* text) {
    if (text == nullptr || *text == 0) return nullptr;
    WCHAR own[256];
    if (wcscmp(GetText(own, 256), text) == 0 && GetHwnd() != nullptr) return this;
    for (int i = 0; i < m_children.GetCount(); ++i)
        if (PmWind* found = GetChild(i)->FindByText(text)) return found;
    return nullptr;
}

unsigned PmWind::SetStyle(unsigned flags) {
    const unsigned previous = m_style;
    m_style = flags;
    return previous;
}

bool PmWind::SuppressCommands(bool suppress) {
    const bool previous = m_commandsSuppressed;
    m_commandsSuppressed = suppress;
    return previous;
}

bool PmWind::Validate() {
    if (m_constraint != nullptr) {
        WCHAR value[512] = {};
        GetValue(value, 512);
        if (!m_constraint->Validate(value, m_name.IsEmpty() ? nullptr : m_name.c_str())) return false;
    }
    return PerformEvent(kEventValidate);
}

void PmWind::SelectText(int first, int last) {
    HWND window = GetHwnd();
    if (window == nullptr) return;
    SetFocus(window);
    SendMessageW(window, EM_SETSEL, static_cast<WPARAM>(first), last);
}

void PmWind::ShowElement(const FieldTag& tag, bool show) {
    if (PmWind* found = FindByTag(tag)) found->Show(show);
}

void PmWind::EnableElement(const FieldTag& tag, bool enable) {
    if (PmWind* found = FindByTag(tag); found != nullptr && found->GetHwnd() != nullptr)
        EnableWindow(found->GetHwnd(), enable);
}

void PmWind::AddBorder() {
    if (HWND window = GetHwnd())
        SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) | WS_BORDER);
}

void PmWind::SetTextTemplate(const WCHAR* text) {
    if (text == nullptr) {
        m_textTemplate.reset();
    } else if (m_textTemplate) {
        *m_textTemplate = text;
    } else {
        m_textTemplate = std::make_unique<PmString>(text);
    }
}

void PmWind::ApplyFont(PmFont* font) {
    if (font == nullptr) return;
    if (HWND window = GetHwnd()) ::SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font->m_hObject), TRUE);
    SetAlignment(static_cast<WCHAR>(static_cast<unsigned char>(font->GetFirstAlignment())),
                 static_cast<WCHAR>(static_cast<unsigned char>(font->GetSecondAlignment())));
    m_textColor = font->GetColor();
    m_fontColor = font->GetColor();
    Refresh();
}

void PmWind::Refresh() {
    for (int i = 0; i < m_children.GetCount(); ++i) GetChild(i)->Refresh();
}

void PmWind::SplitSecondValue() {
    WCHAR text[1024];
    GetText(text, 1024);
    const PmString whole(text);
    const int caret = whole.Find(u'^');
    if (caret < 0) return;
    SetText(whole.Left(caret).c_str());
    m_secondValue = std::make_unique<PmString>(whole.Mid(caret + 1));
}

void PmWind::SetName(const WCHAR* text) {
    if (text == nullptr)
        m_name.Empty();
    else
        m_name = text;
}

PmWind* PmWind::FindRoot(PmWind* element) {
    while (element != nullptr && element->m_owner != nullptr) element = element->m_owner;
    return element;
}
