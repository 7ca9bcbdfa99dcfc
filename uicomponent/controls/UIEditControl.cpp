#include "uicomponent/controls/UIEditControl.h"

#include <climits>
#include <cmath>
#include "utilities/utilitiesdll/strings/Number.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinEdit.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/gdi/WinPaint.h"

namespace {

const DWORD kStandardStyle = 0x40810040;  // WS_CHILD, WS_BORDER, WS_TABSTOP, ES_AUTOVSCROLL
const UINT kUnitText = 157;
const UINT kGroupSeparatorText = 10235;
const double kHalfAdjust = 0.499999;
const WORD kThumbTrack = 5;  // SB_THUMBTRACK

bool IsDigit(WCHAR c) { return c >= u'0' && c <= u'9'; }

// The first character of a language text; 0 when it is empty.
WCHAR FirstCharacterOfText(UINT number) {
    const CZString text = TextResourceLoader::LoadStringW(number);
    return text.IsEmpty() ? 0 : text[0];
}

}  // namespace

UIEditControl::UIEditControl(HWND parent, int id, UIServices& services, HFONT font, POINT location, SIZE size,
                             bool visible, LONG style, DWORD flags, int textLimit, const CZString& characterSet,
                             bool standardStyle)
    : UIControl(parent, id, services, font, location, size, false),
      m_characterSet(characterSet),
      m_flags(flags),
      m_minimum(INT_MIN),
      m_maximum(INT_MAX),
      m_previousProcedure(nullptr),
      m_pasteRefused(false),
      m_readOnly(false),
      m_typing(false) {
    DWORD windowStyle = static_cast<DWORD>(style) | (standardStyle ? kStandardStyle : 0);
    if (visible) windowStyle |= WS_VISIBLE;
    if (createControlWindow(u"EDIT", windowStyle)) {
        SendMessageW(m_hwnd, EM_LIMITTEXT, static_cast<WPARAM>(textLimit), 0);
        const DWORD created = static_cast<DWORD>(GetWindowLongPtrW(m_hwnd, GWL_STYLE));
        m_pasteRefused = (created & ES_PASSWORD) != 0;
        m_readOnly = (created & ES_READONLY) != 0;
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_previousProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SubclassProcedure)));
    }
    if (visible) setShow(true);
}

UIEditControl::~UIEditControl() {
    if (m_hwnd == nullptr || !IsWindow(m_hwnd)) return;
    if (m_previousProcedure != nullptr) {
        SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previousProcedure));
    }
    DestroyWindow(m_hwnd);
}

bool UIEditControl::handleMessage(const _UIWindowsMessage& message) {
    if (message.message != WM_COMMAND || LOWORD(message.wParam) != getId()) return false;
    if (HIWORD(message.wParam) == EN_UPDATE) ApplyTypingRules();
    return true;
}

void UIEditControl::dump() const {}

void UIEditControl::ApplyTypingRules() {
    const CZString text = getText();
    DWORD start = 0;
    SendMessageW(m_hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    const int caret = static_cast<int>(start);
    enum class Rule { None, Numeric, Allowed, Forbidden, Range } rule = Rule::None;
    if (m_flags & kNumeric) {
        rule = Rule::Numeric;
    } else if (m_flags & (kAllowedSet | kAllowedSetToo)) {
        rule = Rule::Allowed;
    } else if (m_flags & kForbiddenSet) {
        rule = Rule::Forbidden;
    } else if (m_flags & (kLatin1Range | kAsciiRange)) {
        rule = Rule::Range;
    }
    if (rule == Rule::None || !isModified()) {
        m_lastAcceptedText = text;
        return;
    }
    setModified(false);
    bool accepted = true;
    switch (rule) {
        case Rule::Numeric:
            accepted = IsNumberText(text);
            break;
        case Rule::Allowed:
        case Rule::Forbidden:
            for (int i = 0; i < text.GetLength() && accepted; ++i) {
                const bool inSet = m_characterSet.Find(text[i]) >= 0;
                accepted = rule == Rule::Allowed ? inSet : !inSet;
            }
            break;
        case Rule::Range: {
            const WCHAR highest = (m_flags & kAsciiRange) ? 126 : 255;
            for (int i = 0; i < text.GetLength() && accepted; ++i) accepted = text[i] >= 32 && text[i] <= highest;
            break;
        }
        case Rule::None:
            break;
    }
    if (accepted) {
        m_lastAcceptedText = text;
        return;
    }
    Beep(1000, 200);
    setText(m_lastAcceptedText);
    SendMessageW(m_hwnd, EM_SETSEL, static_cast<WPARAM>(caret - 1), static_cast<LPARAM>(caret - 1));
}

bool UIEditControl::IsNumberText(const CZString& text) const {
    const bool negatives = m_minimum < 0 || m_maximum < 0;
    const bool decimals = DecimalPlaces() > 0;
    bool pointSeen = false;
    for (int i = 0; i < text.GetLength(); ++i) {
        const WCHAR c = text[i];
        if (IsDigit(c)) continue;
        if (c == u'-' && i == 0 && negatives) continue;
        if (c == u',' && (m_flags & kThousands)) continue;
        if (c == u'%' && (m_flags & kUnit)) continue;
        if (c == u'.' && decimals && !pointSeen) {
            pointSeen = true;
            continue;
        }
        return false;
    }
    return true;
}

int UIEditControl::DecimalPlaces() const {
    if (m_flags & kOneDecimal) return 1;
    if (m_flags & kTwoDecimals) return 2;
    if (m_flags & kThreeDecimals) return 3;
    return 0;
}

int UIEditControl::ClampReason() const {
    if (m_flags & kReason4) return 4;
    if (m_flags & kReason3) return 3;
    if (m_flags & kReason2) return 2;
    if (m_flags & kReason1) return 1;
    return 0;
}

void UIEditControl::setNumericText(int value, bool force) {
    if ((!force && m_typing) || !(m_flags & kNumeric)) return;
    const int places = DecimalPlaces();
    const double x = static_cast<double>(value) / std::pow(10.0, places);
    CZString text = Number(x).GetStringValue(static_cast<unsigned>(places), kHalfAdjust, (m_flags & kThousands) != 0,
                                             false, true);
    if (m_flags & kUnit) text += TextResourceLoader::LoadStringW(kUnitText);
    setText(text);
}

int UIEditControl::getValue(bool reformat, int* reason) {
    if (reason != nullptr) *reason = 0;
    CZString text = getText();
    int result = 0;
    if (text.IsEmpty()) {
        // The value of the range nearest to zero.
        if (m_minimum > 0) {
            result = m_minimum;
        } else if (m_maximum < 0) {
            result = m_maximum;
        }
        if (reformat) setNumericText(result, true);
        return result;
    }
    if (m_flags & kThousands) {
        if (WCHAR separator = FirstCharacterOfText(kGroupSeparatorText)) text.Remove(separator);
    }
    if (m_flags & kUnit) {
        if (WCHAR unit = FirstCharacterOfText(kUnitText)) text.Remove(unit);
    }
    double x = Number(text).GetDoubleValue();
    const int places = DecimalPlaces();
    if (places > 0) {
        // Nudged away from zero first, so that 12.345 in hundredths is 1234, not 1233.
        const double nudge = places == 1 ? 0.01 : (places == 2 ? 0.001 : 0.0001);
        x = (x > 0 ? x + nudge : x - nudge) * std::pow(10.0, places);
    }
    if (x > static_cast<double>(INT_MAX)) {
        result = m_minimum > m_maximum ? m_minimum : m_maximum;
    } else if (x < static_cast<double>(INT_MIN)) {
        result = m_minimum < m_maximum ? m_minimum : m_maximum;
    } else {
        result = static_cast<int>(x);
    }
    if (result > m_maximum) {
        result = m_maximum;
        if (reason != nullptr) *reason = ClampReason();
    } else if (result < m_minimum) {
        result = m_minimum;
        if (reason != nullptr) *reason = ClampReason();
    }
    if (reformat) setNumericText(result, true);
    return result;
}

void UIEditControl::setRange(int minimum, int maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
}

void UIEditControl::setRequired(bool required) {
    m_flags = required ? (m_flags | kRequired) : (m_flags & ~static_cast<DWORD>(kRequired));
}

void UIEditControl::setPasswordMode(bool password) {
    SendMessageW(m_hwnd, EM_SETPASSWORDCHAR, password ? u'*' : 0, 0);
    InvalidateRect(m_hwnd, nullptr, TRUE);
}

bool UIEditControl::isModified() const { return SendMessageW(m_hwnd, EM_GETMODIFY, 0, 0) != 0; }

void UIEditControl::setModified(bool modified) { SendMessageW(m_hwnd, EM_SETMODIFY, modified ? TRUE : FALSE, 0); }

void UIEditControl::getSelection(DWORD& start, DWORD& end) const {
    SendMessageW(m_hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
}

void UIEditControl::setSelection(int start, int end) {
    SendMessageW(m_hwnd, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

void UIEditControl::setTextLimit(int limit) { SendMessageW(m_hwnd, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0); }

LRESULT UIEditControl::SubclassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<UIEditControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    return self->Procedure(message, wParam, lParam);
}

LRESULT UIEditControl::Procedure(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETFOCUS:
            // A read-only field keeps no caret.
            if (m_readOnly && !(m_flags & kFocusWhenReadOnly)) return 0;
            if (m_flags & kSelectAllOnFocus) {
                SendMessageW(m_hwnd, EM_SETSEL, 0, -1);
            } else {
                m_typing = true;
            }
            break;
        case WM_KILLFOCUS:
            m_typing = false;
            break;
        case WM_CHAR:
            if (wParam == 13 && (m_flags & kEnterNotifies)) {
                SendMessageW(m_parent, kEnterMessage, static_cast<WPARAM>(getId()), 0);
                return 0;
            }
            break;
        case WM_VSCROLL:
            if (LOWORD(wParam) == kThumbTrack) return 0;
            break;
        case WM_PASTE:
            if (m_pasteRefused) {
                MessageBeep(MB_ICONWARNING);
                return 0;
            }
            break;
        default:
            break;
    }
    return CallWindowProcW(m_previousProcedure, m_hwnd, message, wParam, lParam);
}
