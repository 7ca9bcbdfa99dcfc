#include "registration/elements/PmEdit.h"

#include <string>

#include "platform/windows/WinClipboard.h"
#include "platform/controls/WinEdit.h"
#include "platform/gdi/WinPicture.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/system/WinString.h"
#include "registration/elements/Constraint.h"
#include "registration/elements/ElementRect.h"
#include "registration/script/ScriptReader.h"

namespace {

constexpr unsigned kEditNoClientEdge = 0x2000;
constexpr unsigned kEditPassword = 0x2;
constexpr unsigned kEditGroupStyle = 0x4000;
constexpr int kEditTallestSingleLine = 24;
constexpr WCHAR kCtrlV = 22;

// The clipboard's text: the Unicode form, else the ANSI form converted.
std::u16string EditClipboardText(HWND owner) {
    std::u16string text;
    if (!OpenClipboard(owner)) return text;
    if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* characters = static_cast<const WCHAR*>(GlobalLock(block))) {
            const size_t most = GlobalSize(block) / sizeof(WCHAR);
            for (size_t i = 0; i < most && characters[i] != 0; ++i) text += characters[i];
            GlobalUnlock(block);
        }
    } else if (HANDLE narrow = GetClipboardData(CF_TEXT)) {
        if (const auto* bytes = static_cast<const char*>(GlobalLock(narrow))) {
            size_t length = 0;
            const size_t most = GlobalSize(narrow);
            while (length < most && bytes[length] != 0) ++length;
            const int wide = MultiByteToWideChar(CP_ACP, 0, bytes, static_cast<int>(length), nullptr, 0);
            if (wide > 0) {
                text.resize(static_cast<size_t>(wide));
                MultiByteToWideChar(CP_ACP, 0, bytes, static_cast<int>(length), text.data(), wide);
            }
            GlobalUnlock(narrow);
        }
    }
    CloseClipboard();
    return text;
}

// The rest of the line (100 characters), or nothing when the rectangle
// ended it.
PmString EditInitialText(PmStrStream& stream) {
    while (stream.Peek() == u' ' || stream.Peek() == u'\t') stream.Get();
    if (stream.Peek() == u'\n' || stream.Peek() == u'\r') {
        SkipRestOfLine(stream);
        return PmString();
    }
    return ReadTrimmedLine(stream, 100);
}

}  // namespace

PmEdit::PmEdit(PmStrStream& stream, PmWind* owner, bool firstOnPage) : PmWind(owner) {
    SetTag(ReadTag(stream));
    RECT rect = ReadElementRect(stream, 1);
    const bool multiLine = rect.bottom - rect.top > kEditTallestSingleLine;
    ScaleToScreen(rect);
    PmString initial = EditInitialText(stream);
    if (initial == u"_") initial.Empty();
    PmWind::SetStyle(DefaultControlFlags());
    const unsigned style = PmWind::GetStyle();
    DWORD windowStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (multiLine ? ES_MULTILINE : ES_AUTOHSCROLL);
    if (style & kEditPassword) windowStyle |= ES_PASSWORD;
    if (firstOnPage) windowStyle |= WS_GROUP;
    const DWORD exStyle = (style & kEditNoClientEdge) ? 0 : WS_EX_CLIENTEDGE;
    if (CreateEx(exStyle, u"Edit", u"", windowStyle, rect, owner != nullptr ? owner->GetWindow() : nullptr, 1))
        SetWindow(this);
    PmWind::SetText(initial.c_str());
}

PmEdit::PmEdit(const FieldTag& tag, RECT rect, int controlId, unsigned style, PmWind* owner) : PmWind(owner) {
    SetTag(tag);
    ScaleToScreen(rect);
    PmWind::SetStyle(style);
    DWORD windowStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
    if (!(style & kEditNoClientEdge)) windowStyle |= WS_BORDER;
    if (style & kEditGroupStyle) windowStyle |= WS_GROUP;
    if (CreateEx(WS_EX_CLIENTEDGE, u"Edit", u"", windowStyle, rect, owner != nullptr ? owner->GetWindow() : nullptr,
                 static_cast<UINT>(controlId)))
        SetWindow(this);
}

PmEdit::~PmEdit() {
    if (m_hWnd != nullptr) DestroyWindow();
}

void PmEdit::SetConstraint(Constraint* constraint) {
    PmWind::SetConstraint(constraint);
    if (constraint != nullptr && constraint->GetMaximum() > 0 && m_hWnd != nullptr) LimitText(constraint->GetMaximum());
}

void PmEdit::PasteFiltered() {
    for (WCHAR c : EditClipboardText(m_hWnd)) ::SendMessageW(m_hWnd, WM_CHAR, c, 0);
    PerformEvent(kEventValueChanged);
    SendCommand(1008, 0);
}

bool PmEdit::FilterCharacter(WCHAR c) {
    Constraint* constraint = GetConstraint();
    if (constraint == nullptr || !(constraint->GetFlags() & kConstraintAllowedList)) return false;
    if (c == kCtrlV) {
        PasteFiltered();
        return true;
    }
    if (c >= 32 && !constraint->IsAllowed(c)) {
        MessageBeep(MB_ICONINFORMATION);
        return true;
    }
    return false;
}

LRESULT PmEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFOCUS: {
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        SetSel(0, -1);
        ::SendMessageW(m_hWnd, EM_SCROLLCARET, 0, 0);
        return result;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        SetSel(0, 0);
        SendCommand(1007, 0);
        return result;
    }
    case WM_KEYUP: {
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        PerformEvent(kEventValueChanged);
        SendCommand(1008, 0);
        return result;
    }
    case WM_CHAR: {
        if (FilterCharacter(static_cast<WCHAR>(wParam))) return 0;
        const LRESULT result = CEdit::WindowProc(message, wParam, lParam);
        PerformEvent(kEventValueChanged);
        return result;
    }
    default: return CEdit::WindowProc(message, wParam, lParam);
    }
}
