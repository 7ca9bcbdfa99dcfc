#include "registration/elements/PmMaskEdit.h"

#include "platform/windows/WinCaret.h"
#include "platform/controls/WinEdit.h"
#include "platform/windows/WinInput.h"

namespace {

constexpr int kMaskCaretWidth = 7;
constexpr int kMaskCaretHeight = 14;

}  // namespace

void PmMaskEdit::SetConstraint(Constraint* constraint) {
    if (constraint == nullptr) {
        m_filter.reset();
        PmWind::SetConstraint(nullptr);
        return;
    }
    if (!(constraint->GetFlags() & kConstraintMask)) return;
    PmString mask, blank;
    constraint->GetMaskTexts(mask, blank);
    m_filter = std::make_unique<KeyFilter>(mask.c_str(), blank.c_str());
    PmWind::SetConstraint(constraint);
}

void PmMaskEdit::SetValue(const WCHAR* text) {
    PmString value(text);
    if (m_filter != nullptr) {
        const int positions = m_filter->GetPositionCount();
        if (value.GetLength() > positions) value = value.Left(positions);
        if (value.IsEmpty()) value = m_filter->GetBlankText();
    }
    PmEdit::SetValue(value.c_str());
}

WCHAR* PmMaskEdit::GetValue(WCHAR* buffer, int capacity) {
    PmEdit::GetValue(buffer, capacity);
    if (capacity > 0 && m_filter != nullptr && GetConstraint() != nullptr &&
        (GetConstraint()->GetFlags() & kConstraintBlankFormEmpty) && m_filter->GetBlankText() == buffer)
        buffer[0] = 0;
    return buffer;
}

PmString PmMaskEdit::WindowText() const {
    WCHAR text[256] = {};
    ::GetWindowTextW(m_hWnd, text, 256);
    return PmString(text);
}

void PmMaskEdit::PutText(const PmString& text) { ::SetWindowTextW(m_hWnd, text.c_str()); }

void PmMaskEdit::PutCaret(int position) {
    SetSel(position, position);
    ::SendMessageW(m_hWnd, EM_SCROLLCARET, 0, 0);
}

PmString PmMaskEdit::Blanked(const PmString& text, int first, int last) const {
    if (last <= first) last = first + 1;
    return text.Left(first) + m_filter->GetBlankText().Mid(first, last - first) + text.Mid(last);
}

void PmMaskEdit::TypeCharacter(WCHAR c) {
    if (::CreateCaret(m_hWnd, nullptr, kMaskCaretWidth, kMaskCaretHeight)) {
        ::ShowCaret(m_hWnd);
        ::SendMessageW(m_hWnd, EM_SCROLLCARET, 0, 0);  // the new caret where the edit's is
    }
    if (m_filter == nullptr) return;
    const int positions = m_filter->GetPositionCount();
    const PmString blank = m_filter->GetBlankText();
    PmString text = WindowText();
    if (text.IsEmpty()) {
        PutText(blank);
        text = WindowText();
    }
    if (text.GetLength() > positions) {
        text = text.Left(positions);
        PutText(text);
    }
    DWORD start = 0, end = 0;
    ::SendMessageW(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    int s = static_cast<int>(start);
    if (s >= positions) s = positions - 1;
    if (s < 0) return;  // a mask without positions
    PmString working = text;
    if (working.GetLength() < positions) working += blank.Mid(working.GetLength());
    while (working.GetLength() <= s) working += u' ';
    working.SetAt(s, c);
    int caret = s;
    if (m_filter->ApplyKey(working, s, positions, caret)) {
        PutText(working);
        PutCaret(caret);
        return;
    }
    if (c == 8) {
        PutText(Blanked(text, s, static_cast<int>(end)));
        PutCaret(s > 0 ? s - 1 : 0);
    }
}

int PmMaskEdit::FirstUnfilled(bool& blank) {
    WCHAR value[256] = {};
    GetValue(value, 256);
    blank = value[0] == 0 || m_filter == nullptr || m_filter->GetBlankText() == value;
    int failure = -1;
    if (m_filter != nullptr) m_filter->Matches(value, &failure);
    return failure;
}

LRESULT PmMaskEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CHAR:
        TypeCharacter(static_cast<WCHAR>(wParam));
        return 0;
    case WM_KEYDOWN: {
        if (wParam != VK_DELETE || m_filter == nullptr) break;
        DWORD start = 0, end = 0;
        ::SendMessageW(m_hWnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        PutText(Blanked(WindowText(), static_cast<int>(start), static_cast<int>(end)));
        PutCaret(static_cast<int>(start));
        return 0;
    }
    case WM_LBUTTONDOWN: {
        const LRESULT result = PmEdit::WindowProc(message, wParam, lParam);
        // The character the click put the caret at.
        POINT caret{};
        ::GetCaretPos(&caret);
        const auto clicked = LOWORD(::SendMessageW(m_hWnd, EM_CHARFROMPOS, 0, MAKELPARAM(caret.x, caret.y)));
        bool blank = false;
        const int failure = FirstUnfilled(blank);
        if (blank) PutCaret(0);
        else if (failure >= 0 && failure < static_cast<int>(clicked)) PutCaret(failure);
        return result;
    }
    case WM_SETFOCUS: {
        const LRESULT result = PmEdit::WindowProc(message, wParam, lParam);
        bool blank = false;
        const int failure = FirstUnfilled(blank);
        if (blank) PutCaret(0);
        else SetSel(0, failure);
        return result;
    }
    default: break;
    }
    return PmEdit::WindowProc(message, wParam, lParam);
}
