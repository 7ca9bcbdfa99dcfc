// The up-down control: range, position and buddy in a record the window
// bytes point to; the buddy's arrow keys through a subclass of the buddy.
#include <algorithm>
#include <string>
#include "platform/src/controls/ControlClass.h"
#include "platform/src/controls/ControlNotify.h"
#include "platform/src/controls/ControlPoints.h"
#include "platform/src/windows/WindowManager.h"
#include "platform/windows/WinInput.h"
#include "platform/gdi/WinPaint.h"
#include "platform/controls/WinUpDown.h"
#include "platform/gdi/WinUserDraw.h"

namespace kqplatform::wm {
namespace {

// One id serves both delays. SetTimer with an id already in use on the window replaces that timer,
// so a control has at most one repeat timer running.
constexpr UINT_PTR kUpDownRepeatTimer = 1;
// Milliseconds from the mouse press to the first repeat; UpDownRepeat then re-arms the timer with
// the shorter delay.
constexpr UINT kUpDownFirstRepeat = 400;
constexpr UINT kUpDownNextRepeat = 100;
constexpr UINT kUpDownListSetCurSel = 0x0186;  // LB_SETCURSEL
constexpr UINT kUpDownListGetCurSel = 0x0188;  // LB_GETCURSEL
constexpr WCHAR kUpDownOwnerProp[] = u"KqUpDownOwner";   // on the buddy: the up-down watching its keys
constexpr WCHAR kUpDownNextProp[] = u"KqUpDownNextProc";  // on the buddy: the procedure the subclass calls on

enum class UpDownPart { kNone, kUp, kDown };

// The range may run backwards, with minimum above maximum, and it starts that way: at 100 to 0 the
// up arrow lowers the position. Code that needs the lower or upper end must take min or max of the
// two fields.
struct UpDownState {
    int minimum = 100;
    int maximum = 0;
    int position = 0;
    HWND buddy = nullptr;
    UpDownPart pressed = UpDownPart::kNone;
    // Tells a key press from a mouse press, so that UpDownRelease ends a press only for the kind
    // of input that began it.
    bool pressedByKey = false;
};

UpDownState* UpDownOf(HWND control) { return ControlStateOf<UpDownState>(control); }

DWORD UpDownStyle(HWND control) { return static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE)); }

// Sorts the two ends first, because std::clamp needs low <= high: with minimum 100 and maximum 0,
// a value of 130 gives 100. The value is 64-bit so that callers can pass a sum of two ints that
// would overflow an int.
int UpDownClamp(const UpDownState& state, long long value) {
    const long long low = std::min(state.minimum, state.maximum);
    const long long high = std::max(state.minimum, state.maximum);
    return static_cast<int>(std::clamp(value, low, high));
}

bool UpDownBuddyIsList(HWND buddy) {
    return HasClassName(buddy, u"ListBox");
}

std::u16string UpDownFormat(int value, bool thousands) {
    // Widened before the sign is turned, since -2147483648 has no positive counterpart in an int.
    const std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
    std::u16string text = value < 0 ? u"-" : u"";
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits still to come are a multiple of three: for 1234567 at i
        // = 1 (six left) and i = 4 (three left). The test i > 0 keeps 123456 from starting with
        // one.
        if (thousands && i > 0 && (digits.size() - i) % 3 == 0) text += u',';
        text += static_cast<char16_t>(digits[i]);
    }
    return text;
}

// A decimal number with an optional sign, "," anywhere after the first
// digit and spaces around it; false for anything else or beyond 32 bits.
bool UpDownParse(std::u16string_view text, long long& value) {
    while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == u'-' || text.front() == u'+')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    // The first character after the sign must be a digit, so "-", ",5" and "- 5" fail here and the
    // loop need not check where a comma stands.
    if (text.empty() || text.front() < u'0' || text.front() > u'9') return false;
    long long magnitude = 0;
    for (char16_t c : text) {
        if (c == u',') continue;
        if (c < u'0' || c > u'9') return false;
        magnitude = magnitude * 10 + (c - u'0');
        // Checked per digit so that a long text cannot overflow the 64-bit value. The limit lets
        // 2147483648 through because it is valid with a minus sign; the last line turns it away
        // without one.
        if (magnitude > 0x80000000LL) return false;
    }
    value = negative ? -magnitude : magnitude;
    return value >= -0x80000000LL && value <= 0x7FFFFFFFLL;
}

// Takes the buddy's number as the position; false (position kept) when
// there is no buddy or it holds no number within the range.
bool UpDownReadBuddy(UpDownState& state) {
    if (state.buddy == nullptr || !IsWindow(state.buddy)) return false;
    long long value = 0;
    if (UpDownBuddyIsList(state.buddy)) {
        // For a list box the position is the index of the selected item. With nothing selected the
        // answer is LB_ERR, which is -1, and the read fails.
        value = static_cast<int>(SendMessageW(state.buddy, kUpDownListGetCurSel, 0, 0));
        if (value < 0) return false;
    } else {
        const int length = GetWindowTextLengthW(state.buddy);
        // One unit more than the length, for the terminator GetWindowTextW writes; the resize then
        // cuts the string to the count really copied.
        std::u16string text(static_cast<size_t>(length) + 1, u'\0');
        text.resize(static_cast<size_t>(GetWindowTextW(state.buddy, text.data(), length + 1)));
        if (!UpDownParse(text, value)) return false;
    }
    // A number outside the range is refused, not pulled in: with 0 to 100, a typed 150 leaves the
    // old position standing.
    if (UpDownClamp(state, value) != value) return false;
    state.position = static_cast<int>(value);
    return true;
}

// Does nothing without UDS_SETBUDDYINT or a living buddy, so callers need not test for either.
void UpDownWriteBuddy(HWND control, const UpDownState& state) {
    const DWORD style = UpDownStyle(control);
    if (!(style & UDS_SETBUDDYINT) || state.buddy == nullptr || !IsWindow(state.buddy)) return;
    if (UpDownBuddyIsList(state.buddy)) {
        SendMessageW(state.buddy, kUpDownListSetCurSel, static_cast<WPARAM>(state.position), 0);
        return;
    }
    const std::u16string text = UpDownFormat(state.position, !(style & UDS_NOTHOUSANDS));
    SetWindowTextW(state.buddy, text.c_str());
}

// ---- The buddy's keys --------------------------------------------------------------
void UpDownKey(HWND control, UINT message, WPARAM key);

// Runs in place of the buddy's own procedure. Up and down keys go to the owner and stop here, so
// the buddy does not act on them too; if the owner is gone, disabled or has another buddy by now,
// they pass on like other messages.
LRESULT UpDownBuddyProc(HWND buddy, UINT message, WPARAM wParam, LPARAM lParam) {
    auto next = reinterpret_cast<WNDPROC>(GetPropW(buddy, kUpDownNextProp));
    auto owner = static_cast<HWND>(GetPropW(buddy, kUpDownOwnerProp));
    if (owner != nullptr && (message == WM_KEYDOWN || message == WM_KEYUP) && (wParam == VK_UP || wParam == VK_DOWN)) {
        UpDownState* state = IsWindow(owner) ? UpDownOf(owner) : nullptr;
        if (state != nullptr && state->buddy == buddy && IsWindowEnabled(owner)) {
            UpDownKey(owner, message, wParam);
            return 0;
        }
    }
    // The buddy is going away first, so the owner forgets its handle; the message still goes down
    // the chain.
    if (message == WM_NCDESTROY && owner != nullptr && IsWindow(owner)) {
        if (UpDownState* state = UpDownOf(owner); state != nullptr && state->buddy == buddy) state->buddy = nullptr;
    }
    return next != nullptr ? CallWindowProcW(next, buddy, message, wParam, lParam) : 0;
}

void UpDownWatch(HWND control, HWND buddy) {
    // A stored next procedure means the subclass is already in the chain. Saving the current
    // procedure again could record UpDownBuddyProc as its own successor and make it call itself
    // without end.
    if (GetPropW(buddy, kUpDownNextProp) == nullptr) {
        const LONG_PTR previous = GetWindowLongPtrW(buddy, GWLP_WNDPROC);
        // Stored before the procedure is swapped, so the first message to arrive at
        // UpDownBuddyProc finds where to pass it.
        SetPropW(buddy, kUpDownNextProp, reinterpret_cast<HANDLE>(previous));
        SetWindowLongPtrW(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(UpDownBuddyProc));
    }
    // Set even when the subclass was there before: the last control to watch a buddy gets its
    // keys, and an earlier owner's UpDownUnwatch then finds another owner and leaves the buddy
    // alone.
    SetPropW(buddy, kUpDownOwnerProp, control);
}

// Takes the subclass off again when no later subclass sits on top of it;
// otherwise it stays in the chain and only passes messages on.
void UpDownUnwatch(HWND control, HWND buddy) {
    if (buddy == nullptr || !IsWindow(buddy) || GetPropW(buddy, kUpDownOwnerProp) != control) return;
    // With no owner the subclass takes no keys, which is all that is needed if it has to stay in
    // the chain. In that case the next procedure stays stored, both for passing messages on and
    // for a later UpDownWatch.
    RemovePropW(buddy, kUpDownOwnerProp);
    if (GetWindowLongPtrW(buddy, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(UpDownBuddyProc)) {
        SetWindowLongPtrW(buddy, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GetPropW(buddy, kUpDownNextProp)));
        RemovePropW(buddy, kUpDownNextProp);
    }
}

// Places the control at the buddy's edge by its style and narrows the buddy.
void UpDownAlign(HWND control, HWND buddy) {
    const DWORD style = UpDownStyle(control);
    HWND parent = GetParent(control);
    // Both windows must share a parent, because the positions below are in that parent's client
    // coordinates.
    if (!(style & (UDS_ALIGNLEFT | UDS_ALIGNRIGHT)) || parent == nullptr || GetParent(buddy) != parent) return;
    RECT around{};
    RECT self{};
    GetWindowRect(buddy, &around);
    GetWindowRect(control, &self);
    // Maps the rectangle's two corners from screen to parent coordinates. The control's own
    // rectangle stays in screen coordinates, as only its width is used.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&around), 2);
    const int width = self.right - self.left;
    const int height = around.bottom - around.top;
    // A buddy 100 wide beside a control 17 wide shrinks to 83, and with UDS_ALIGNRIGHT the control
    // starts at left + 83. A buddy narrower than the control ends at 0, not below.
    const int narrowed = std::max(0, static_cast<int>(around.right - around.left) - width);
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
    if (style & UDS_ALIGNRIGHT) {
        SetWindowPos(buddy, nullptr, around.left, around.top, narrowed, height, flags);
        SetWindowPos(control, nullptr, around.left + narrowed, around.top, width, height, flags);
    } else {
        SetWindowPos(buddy, nullptr, around.left + width, around.top, narrowed, height, flags);
        SetWindowPos(control, nullptr, around.left, around.top, width, height, flags);
    }
}

// Lets go of the old buddy before taking the new one. Null or a dead handle leaves the control
// without a buddy; the old handle is returned as the answer to UDM_SETBUDDY.
HWND UpDownSetBuddy(HWND control, UpDownState& state, HWND buddy) {
    HWND previous = state.buddy;
    UpDownUnwatch(control, previous);
    state.buddy = IsWindow(buddy) ? buddy : nullptr;
    if (state.buddy != nullptr) {
        if (UpDownStyle(control) & UDS_ARROWKEYS) UpDownWatch(control, state.buddy);
        UpDownAlign(control, state.buddy);
    }
    return previous;
}

// ---- Steps -----------------------------------------------------------------------------
void UpDownScroll(HWND control, WORD code, int position) {
    if (HWND parent = GetParent(control)) {
        // The position travels in the high word, so only its low 16 bits arrive: 70000 is sent as
        // 4464. The control's handle in lParam marks the message as coming from a control, not
        // from the parent's own scroll bar.
        SendMessageW(parent, WM_VSCROLL, MAKEWPARAM(code, static_cast<WORD>(position)),
                     reinterpret_cast<LPARAM>(control));
    }
}

// One step of the pressed arrow. At the end of the range the parent is
// still told (UDN_DELTAPOS, then SB_THUMBPOSITION with the position as it
// is) and the buddy is left alone.
void UpDownStep(HWND control, UpDownPart part) {
    UpDownState* state = UpDownOf(control);
    if (state == nullptr) return;
    // A number typed into the buddy becomes the start of the step; text that cannot be read leaves
    // the last position as the start.
    if (UpDownStyle(control) & UDS_SETBUDDYINT) UpDownReadBuddy(*state);
    int toward = part == UpDownPart::kUp ? 1 : -1;
    // Up always moves toward maximum, which means counting down when the range is backwards.
    if (state->minimum > state->maximum) toward = -toward;
    NMUPDOWN notify{};
    notify.iPos = state->position;
    notify.iDelta = toward;
    // A nonzero answer from the parent cancels the step: position, buddy and scroll message are
    // all skipped.
    if (NotifyParent(control, notify.hdr, UDN_DELTAPOS) != 0) return;
    state = UpDownOf(control);  // the parent may have destroyed it
    if (state == nullptr) return;
    // Uses the delta as the parent left it in the notification, so a handler can change the size
    // or direction of the step. The sum is 64-bit to keep large values from overflowing.
    const long long wanted = static_cast<long long>(state->position) + notify.iDelta;
    int next = UpDownClamp(*state, wanted);
    // Clamping changed the value, so the step passed an end. With 0 to 100 at position 98 and a
    // delta of 5, wanted is 103, next is 100 and becomes 0; the overshoot is not carried over.
    if (next != wanted && (UpDownStyle(control) & UDS_WRAP)) {
        next = next == std::max(state->minimum, state->maximum) ? std::min(state->minimum, state->maximum)
                                                                : std::max(state->minimum, state->maximum);
    }
    if (next != state->position) {
        state->position = next;
        UpDownWriteBuddy(control, *state);
    }
    UpDownScroll(control, SB_THUMBPOSITION, state->position);
}

// Also runs for each auto-repeated WM_KEYDOWN, which is why a held key needs no timer. The step
// comes last because the parent may destroy the control during it, and nothing here uses the state
// afterwards.
void UpDownPress(HWND control, UpDownPart part, bool byKey) {
    UpDownState* state = UpDownOf(control);
    if (state == nullptr || part == UpDownPart::kNone || !IsWindowEnabled(control)) return;
    state->pressed = part;
    state->pressedByKey = byKey;
    InvalidateRect(control, nullptr, FALSE);
    if (!byKey) {
        // Capture brings the button-up here even when the pointer has left the control.
        SetCapture(control);
        SetTimer(control, kUpDownRepeatTimer, kUpDownFirstRepeat, nullptr);
    }
    UpDownStep(control, part);
}

void UpDownRelease(HWND control, bool byKey) {
    UpDownState* state = UpDownOf(control);
    if (state == nullptr || state->pressed == UpDownPart::kNone || state->pressedByKey != byKey) return;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED and so calls this function
    // again. That inner call finds nothing pressed and returns, so SB_ENDSCROLL is sent once.
    state->pressed = UpDownPart::kNone;
    KillTimer(control, kUpDownRepeatTimer);
    InvalidateRect(control, nullptr, FALSE);
    if (!byKey && GetCapture() == control) ReleaseCapture();
    UpDownScroll(control, SB_ENDSCROLL, state->position);
}

void UpDownKey(HWND control, UINT message, WPARAM key) {
    const UpDownPart part = key == VK_UP ? UpDownPart::kUp : UpDownPart::kDown;
    if (message == WM_KEYDOWN) {
        UpDownPress(control, part, true);
    } else {
        UpDownRelease(control, true);
    }
}

UpDownPart UpDownPartAt(HWND control, POINT point) {
    RECT client{};
    GetClientRect(control, &client);
    if (point.x < client.left || point.x >= client.right || point.y < client.top || point.y >= client.bottom) {
        return UpDownPart::kNone;
    }
    // The same split as in UpDownPaint, so clicks match the drawing: at a height of 21, rows 0 to
    // 9 are up and 10 to 20 are down.
    return point.y < client.bottom / 2 ? UpDownPart::kUp : UpDownPart::kDown;
}

// A held arrow steps again while the pointer is over it.
void UpDownRepeat(HWND control) {
    UpDownState* state = UpDownOf(control);
    if (state == nullptr || state->pressed == UpDownPart::kNone || state->pressedByKey) {
        KillTimer(control, kUpDownRepeatTimer);
        return;
    }
    // Re-armed before the step, since the step may end with the control destroyed.
    SetTimer(control, kUpDownRepeatTimer, kUpDownNextRepeat, nullptr);
    POINT pointer{};
    GetCursorPos(&pointer);
    ScreenToClient(control, &pointer);
    // With the pointer elsewhere the step is left out but the timer runs on, so stepping resumes
    // when the pointer comes back to the pressed arrow.
    if (UpDownPartAt(control, pointer) == state->pressed) UpDownStep(control, state->pressed);
}

// ---- Painting ------------------------------------------------------------------------
// A triangle of rows 1, 3, 5 ... pixels wide, pointing up or down, centred.
void UpDownGlyph(HDC dc, const RECT& area, bool up, int shift, int colour) {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    // The smaller of what width and height allow, and at least one row. An area of 17 by 11 gives
    // min(11 / 4, 7 / 2) = min(2, 3), so two rows, 1 and 3 pixels wide.
    const int rows = std::max(1, std::min((width - 6) / 4, (height - 4) / 2));
    const int centre = area.left + width / 2 + shift;
    const int top = area.top + (height - rows) / 2 + shift;
    HBRUSH brush = GetSysColorBrush(colour);
    for (int row = 0; row < rows; ++row) {
        // Pixels on each side of the centre column: growing from 0 for an up arrow, shrinking to 0
        // for a down arrow.
        const int half = up ? row : rows - 1 - row;
        const RECT line{centre - half, top + row, centre + half + 1, top + row + 1};
        FillRect(dc, &line, brush);
    }
}

void UpDownPaintPart(HDC dc, RECT area, bool up, bool pressed, bool enabled) {
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    RECT edge = area;
    DrawEdge(dc, &edge, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    if (!enabled) {
        // The light copy, one pixel down and right, goes first so that the dark one lies over it
        // and gives the engraved look of a disabled arrow.
        UpDownGlyph(dc, area, up, 1, COLOR_BTNHIGHLIGHT);
        UpDownGlyph(dc, area, up, 0, COLOR_BTNSHADOW);
    } else {
        UpDownGlyph(dc, area, up, pressed ? 1 : 0, COLOR_BTNTEXT);
    }
}

void UpDownPaint(HWND control) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(control, &paint);
    if (dc == nullptr) return;
    const UpDownState* state = UpDownOf(control);
    RECT client{};
    GetClientRect(control, &client);
    const bool enabled = IsWindowEnabled(control) != FALSE;
    const UpDownPart pressed = state ? state->pressed : UpDownPart::kNone;
    RECT upper = client;
    upper.bottom = client.bottom / 2;
    RECT lower = client;
    // Starts where the upper half ends, so an odd height leaves no unpainted row; WM_ERASEBKGND
    // fills nothing in.
    lower.top = upper.bottom;
    UpDownPaintPart(dc, upper, true, pressed == UpDownPart::kUp, enabled);
    UpDownPaintPart(dc, lower, false, pressed == UpDownPart::kDown, enabled);
    EndPaint(control, &paint);
}

// ---- The procedure ---------------------------------------------------------------------
LRESULT UpDownMessage(HWND control, UpDownState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case UDM_SETRANGE:
        // Maximum is in the low word and minimum in the high one. The casts to short keep the
        // sign: 0xFFFF is -1, not 65535.
        state.maximum = static_cast<short>(LOWORD(lParam));
        state.minimum = static_cast<short>(HIWORD(lParam));
        // Keeps the position inside the new range; the buddy's text is not rewritten here.
        state.position = UpDownClamp(state, state.position);
        return 0;
    case UDM_GETRANGE:
        return MAKELONG(static_cast<WORD>(state.maximum), static_cast<WORD>(state.minimum));
    case UDM_SETRANGE32:
        state.minimum = static_cast<int>(wParam);
        state.maximum = static_cast<int>(lParam);
        state.position = UpDownClamp(state, state.position);
        return 0;
    case UDM_GETRANGE32:
        // Either pointer may be null when the caller wants just one end.
        if (auto* minimum = reinterpret_cast<int*>(wParam)) *minimum = state.minimum;
        if (auto* maximum = reinterpret_cast<int*>(lParam)) *maximum = state.maximum;
        return 0;
    case UDM_SETPOS:
    case UDM_SETPOS32: {
        const int previous = state.position;
        const long long wanted = message == UDM_SETPOS ? static_cast<short>(LOWORD(lParam)) : static_cast<int>(lParam);
        state.position = UpDownClamp(state, wanted);
        UpDownWriteBuddy(control, state);
        // Both messages return the position from before the change. The 16-bit form is not
        // sign-extended, so a previous -1 comes back as 65535.
        return message == UDM_SETPOS ? static_cast<LRESULT>(static_cast<WORD>(previous)) : previous;
    }
    case UDM_GETPOS:
    case UDM_GETPOS32: {
        bool failed = false;
        // Asking for the position can change it, as the buddy's number is taken over first. On
        // failure the last good position is returned together with the error mark: the high word
        // for UDM_GETPOS, the BOOL for UDM_GETPOS32.
        if (UpDownStyle(control) & UDS_SETBUDDYINT) failed = !UpDownReadBuddy(state);
        if (message == UDM_GETPOS) return MAKELONG(static_cast<WORD>(state.position), failed ? 1 : 0);
        if (auto* error = reinterpret_cast<BOOL*>(lParam)) *error = failed ? TRUE : FALSE;
        return state.position;
    }
    case UDM_SETBUDDY:
        return reinterpret_cast<LRESULT>(UpDownSetBuddy(control, state, reinterpret_cast<HWND>(wParam)));
    case UDM_GETBUDDY:
        return reinterpret_cast<LRESULT>(state.buddy);
    default:
        return DefWindowProcW(control, message, wParam, lParam);
    }
}

LRESULT UpDownProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
    UpDownState* state = UpDownOf(control);
    switch (message) {
    case WM_NCCREATE:
        // The state lives from here to WM_NCDESTROY; messages outside that span find none and get
        // default handling below.
        AttachControlState(control, new UpDownState);
        return DefWindowProcW(control, message, wParam, lParam);
    case WM_CREATE:
        if (state != nullptr && (UpDownStyle(control) & UDS_AUTOBUDDY)) {
            // The buddy is the sibling just above in the Z order; a control with none above it
            // starts without a buddy.
            if (HWND previous = GetWindow(control, GW_HWNDPREV)) UpDownSetBuddy(control, *state, previous);
        }
        return 0;
    case WM_DESTROY:
        // Done while the state still holds the buddy's handle, so the buddy is not left naming a
        // destroyed window as its owner.
        if (state != nullptr) UpDownUnwatch(control, state->buddy);
        return 0;
    case WM_NCDESTROY:
        DeleteControlState<UpDownState>(control);
        return DefWindowProcW(control, message, wParam, lParam);
    default:
        break;
    }
    if (state == nullptr) return DefWindowProcW(control, message, wParam, lParam);
    switch (message) {
    case WM_GETDLGCODE:
        // Asks the dialog manager to deliver arrow keys here instead of using them to move the
        // focus.
        return (UpDownStyle(control) & UDS_ARROWKEYS) ? DLGC_WANTARROWS : 0;
    case WM_LBUTTONDOWN:
        UpDownPress(control,
                    UpDownPartAt(control, MessagePoint(lParam)),
                    false);
        return 0;
    case WM_LBUTTONUP:
        UpDownRelease(control, false);
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window ends a mouse press just as a button-up does.
        if (reinterpret_cast<HWND>(lParam) != control) UpDownRelease(control, false);
        return 0;
    case WM_TIMER:
        if (wParam == kUpDownRepeatTimer) UpDownRepeat(control);
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        if ((UpDownStyle(control) & UDS_ARROWKEYS) && (wParam == VK_UP || wParam == VK_DOWN)) {
            UpDownKey(control, message, wParam);
            return 0;
        }
        return DefWindowProcW(control, message, wParam, lParam);
    case WM_ENABLE:
        if (!wParam) {
            // Passing the press's own kind makes the check in UpDownRelease match, so disabling
            // ends a key press and a mouse press alike.
            UpDownRelease(control, state->pressedByKey);
        }
        InvalidateRect(control, nullptr, FALSE);
        return 0;
    case WM_PAINT:
        UpDownPaint(control);
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the arrows cover the whole client area
    default:
        return UpDownMessage(control, *state, message, wParam, lParam);
    }
}

// The redraw styles repaint the whole control on a change of size, which it needs because the
// split and the arrow sizes follow from the client area.
const ControlClassRegistrar g_upDownRegistrar(UPDOWN_CLASSW, UpDownProc, CS_HREDRAW | CS_VREDRAW);

}  // namespace
}  // namespace kqplatform::wm
