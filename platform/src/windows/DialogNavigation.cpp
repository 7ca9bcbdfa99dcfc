// The dialog manager's keyboard: IsDialogMessageW, tab order, groups and
// mnemonics.
#include "platform/src/windows/DialogNavigation.h"
#include <algorithm>
#include <string>
#include <vector>
#include "platform/src/controls/TabControl.h"
#include "platform/windows/WinInput.h"

namespace kqplatform::wm {
namespace {

// Turns the keystrokes of a dialog into focus moves, button presses and clicks. IsDialogMessageW
// asks the control under the message what keys it wants, then sends WM_NEXTDLGCTL for Tab, moves
// within a group for arrows, presses a button for Return or Escape, or looks for a mnemonic.
// NextDialogControl does the focusing that WM_NEXTDLGCTL stands for, using GetNextDlgTabItem to
// find the target. The searches share Step, which runs over a list collected anew from the sibling
// order. Nothing is cached here: styles, order and focus are read from the windows at each call.
DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)); }

// Without a key this asks for the control's general kind. IsDialogMessageW passes the key and
// message too, so that a control can answer for that one keystroke.
UINT CodeOf(HWND control, WPARAM key = 0, MSG* message = nullptr) {
    return static_cast<UINT>(SendMessageW(control, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(message)));
}

// Visible and enabled up to the dialog.
bool Reachable(HWND dialog, HWND control) {
    // The walk stops before testing the dialog itself, so controls of a dialog not yet shown still
    // count. A control in a hidden or disabled container does not.
    for (HWND current = control; current != nullptr && current != dialog; current = GetParent(current)) {
        DWORD style = StyleOf(current);
        if (!(style & WS_VISIBLE) || (style & WS_DISABLED)) return false;
    }
    return true;
}

// The dialog's controls in tab order: its children, with the children of a
// WS_EX_CONTROLPARENT child in its place.
void Collect(HWND parent, std::vector<HWND>& out) {
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) {
            Collect(child, out);
        } else {
            out.push_back(child);
        }
    }
}

std::vector<HWND> ControlsOf(HWND dialog) {
    std::vector<HWND> controls;
    Collect(dialog, controls);
    return controls;
}

// The run of siblings making up control's group.
std::vector<HWND> GroupOf(HWND control) {
    HWND first = control;
    // Back to the nearest sibling with WS_GROUP, or the first sibling if none has it, then forward
    // until the next WS_GROUP. With A(group) B C D(group), starting at C gives A, B, C.
    while (!(StyleOf(first) & WS_GROUP)) {
        HWND previous = GetWindow(first, GW_HWNDPREV);
        if (previous == nullptr) break;
        first = previous;
    }
    std::vector<HWND> group;
    for (HWND sibling = first; sibling != nullptr; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        if (sibling != first && (StyleOf(sibling) & WS_GROUP)) break;
        group.push_back(sibling);
    }
    return group;
}

// The step after (or before) from in controls that passes accept, wrapping;
// from itself when none does, null when from is not there and none does.
template <typename Accept>
HWND Step(const std::vector<HWND>& controls, HWND from, bool previous, Accept accept) {
    const size_t count = controls.size();
    if (count == 0) return nullptr;
    auto at = std::find(controls.begin(), controls.end(), from);
    // When from is missing, start is chosen so that the first step lands on an end of the list:
    // index 0 going forward, count - 1 going back.
    size_t start = at == controls.end() ? (previous ? 0 : count - 1) : static_cast<size_t>(at - controls.begin());
    // Running up to i == count tests from itself last. Adding count before subtracting keeps the
    // unsigned sum from going below zero: with 4 controls, start 0 and previous, i = 1 gives (0 +
    // 4 - 1) % 4 = 3.
    for (size_t i = 1; i <= count; ++i) {
        size_t index = previous ? (start + count - i) % count : (start + i) % count;
        if (accept(controls[index])) return controls[index];
    }
    // Here from comes back without having been accepted, so callers that care must test the result
    // again.
    return at == controls.end() ? nullptr : from;
}

bool IsPushButton(UINT code) { return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0; }

// Tabbing into a group of radio buttons lands on its checked one.
HWND CheckedRadioFor(HWND dialog, HWND control) {
    // Anything but a radio button, and a radio button already checked, is its own answer. If no
    // reachable member of the group is checked, control is returned as well.
    if (!(CodeOf(control) & DLGC_RADIOBUTTON) || SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED) {
        return control;
    }
    for (HWND member : GroupOf(control)) {
        if (Reachable(dialog, member) && (CodeOf(member) & DLGC_RADIOBUTTON) &&
            SendMessageW(member, BM_GETCHECK, 0, 0) == BST_CHECKED) {
            return member;
        }
    }
    return control;
}

WORD DefaultId(HWND dialog) {
    LRESULT answer = SendMessageW(dialog, DM_GETDEFID, 0, 0);
    // A dialog that names no default button gets IDOK, so Return still sends a command.
    return HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : static_cast<WORD>(IDOK);
}

// Presses the button id as the keyboard does; a disabled button stays still.
void PressButton(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    // Only an existing, disabled button stops the command. With no such control it is still sent
    // with a null handle, so Escape yields IDCANCEL in a dialog that has no cancel button.
    if (control != nullptr && !IsWindowEnabled(control)) return;
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// Folds a to z only; other letters must match exactly.
WCHAR Upper(WCHAR c) { return (c >= u'a' && c <= u'z') ? static_cast<WCHAR>(c - u'a' + u'A') : c; }

// The character after the first single "&" of the text; 0 without one.
WCHAR MnemonicOf(HWND control) {
    int length = GetWindowTextLengthW(control);
    if (length <= 0) return 0;
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    // Cut to the length really copied, so that the terminator and unused room are not scanned.
    text.resize(static_cast<size_t>(GetWindowTextW(control, text.data(), length + 1)));
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&') continue;
        if (text[i + 1] != u'&') return Upper(text[i + 1]);
        // Skips the second half of "&&", which is a literal ampersand. In "Save && &Exit" the pair
        // is passed over and E is returned.
        ++i;
    }
    return 0;
}

// Goes through the dialog rather than calling SetFocus, so that NextDialogControl also selects the
// text of an edit reached this way.
void FocusControl(HWND dialog, HWND control) {
    SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
}

// Acts on the control whose mnemonic is character, looking from the focus on.
bool Mnemonic(HWND dialog, WCHAR character) {
    const std::vector<HWND> controls = ControlsOf(dialog);
    const WCHAR wanted = Upper(character);
    auto matches = [&](HWND control) {
        if (!Reachable(dialog, control)) return false;
        UINT code = CodeOf(control);
        // Text in such a control is what the user typed, so an "&" in it is no mnemonic.
        if (code & (DLGC_WANTCHARS | DLGC_HASSETSEL)) return false;
        // The static test must come first: the bit of SS_NOPREFIX has other meanings in the styles
        // of other classes.
        if ((code & DLGC_STATIC) && (StyleOf(control) & SS_NOPREFIX)) return false;
        return MnemonicOf(control) == wanted;
    };
    HWND focus = GetFocus();
    HWND found = Step(controls, focus, false, matches);
    // Step hands back the focus itself when nothing matched, hence the second test.
    if (found == nullptr || !matches(found)) return false;
    UINT code = CodeOf(found);
    bool label = (code & DLGC_STATIC) || ((code & DLGC_BUTTON) && (StyleOf(found) & BS_TYPEMASK) == BS_GROUPBOX);
    if (label) {
        // A label or group box cannot take the focus, so its mnemonic goes to the next reachable
        // control that is neither. The key counts as used even if there is none.
        HWND next = Step(controls, found, false, [&](HWND control) {
            UINT other = CodeOf(control);
            return Reachable(dialog, control) && !(other & DLGC_STATIC) &&
                   !((other & DLGC_BUTTON) && (StyleOf(control) & BS_TYPEMASK) == BS_GROUPBOX);
        });
        if (next != nullptr && next != found) FocusControl(dialog, next);
        return true;
    }
    // Tested before the general button case, because push buttons may report DLGC_BUTTON too. They
    // are clicked without a focus move here, while check boxes and radio buttons get the focus
    // first.
    if (IsPushButton(code)) {
        SendMessageW(found, BM_CLICK, 0, 0);
    } else if (code & (DLGC_BUTTON | DLGC_RADIOBUTTON)) {
        FocusControl(dialog, found);
        SendMessageW(found, BM_CLICK, 0, 0);
    } else {
        FocusControl(dialog, found);
    }
    return true;
}

bool MoveInGroup(HWND dialog, WPARAM key) {
    HWND focus = GetFocus();
    if (focus == nullptr || !IsChild(dialog, focus)) return false;
    HWND next = GetNextDlgGroupItem(dialog, focus, key == VK_LEFT || key == VK_UP);
    // With nowhere else to go the arrow is still used up. False is returned only when the focus
    // lies outside the dialog, and the key is then dispatched as usual.
    if (next == nullptr || next == focus) return true;
    FocusControl(dialog, next);
    UINT code = CodeOf(next);
    // Arrows check the radio button they reach only if it is an automatic one; others just get the
    // focus.
    if ((code & DLGC_RADIOBUTTON) && (StyleOf(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
        SendMessageW(next, BM_CLICK, 0, 0);
    }
    return true;
}

}  // namespace

LRESULT NextDialogControl(HWND dialog, WPARAM wParam, LPARAM lParam) {
    HWND target = nullptr;
    if (lParam != 0) {
        target = reinterpret_cast<HWND>(wParam);
    } else {
        target = GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
        // Only a tab move is redirected to the checked radio button; a control named by handle is
        // focused as given.
        if (target != nullptr) target = CheckedRadioFor(dialog, target);
    }
    if (target == nullptr || !IsChild(dialog, target)) return 0;
    SetFocus(target);
    if (CodeOf(target) & DLGC_HASSETSEL) SendMessageW(target, EM_SETSEL, 0, -1);
    return 0;
}

void MoveDefaultButtonStyle(HWND dialog, WORD previousId, WORD id) {
    auto restyle = [&](WORD controlId, UINT wanted, DWORD type) {
        HWND control = controlId != 0 ? GetDlgItem(dialog, controlId) : nullptr;
        // The control must report the state being left, so a check box with this id, or a button
        // already in the wanted state, keeps its style.
        if (control == nullptr || !(CodeOf(control) & wanted)) return;
        // Keeps the low-word button flags and swaps the type: 0x50010301 becomes 0x0300 with
        // BS_PUSHBUTTON.
        const DWORD style = (StyleOf(control) & 0xFFFF & ~static_cast<DWORD>(BS_TYPEMASK)) | type;
        SendMessageW(control, BM_SETSTYLE, style, TRUE);
    };
    if (previousId == id) return;
    restyle(previousId, DLGC_DEFPUSHBUTTON, BS_PUSHBUTTON);
    restyle(id, DLGC_UNDEFPUSHBUTTON, BS_DEFPUSHBUTTON);
}

}  // namespace kqplatform::wm

using namespace kqplatform::wm;

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    if (!IsWindow(dialog)) return nullptr;
    const std::vector<HWND> controls = ControlsOf(dialog);
    // A WS_EX_CONTROLPARENT window stands in the order where its controls
    // are: the search starts after its last one, or before its first. A
    // control's own child (a combo box's edit field) stands for the control.
    HWND from = control;
    if (control != nullptr && std::find(controls.begin(), controls.end(), control) == controls.end() &&
        IsChild(dialog, control)) {
        if (GetWindowLongPtrW(control, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) {
            std::vector<HWND> inside;
            Collect(control, inside);
            // Forward starts from the last control inside, backward from the first, so the search
            // leaves the container instead of landing in it.
            if (!inside.empty()) from = previous ? inside.front() : inside.back();
        } else {
            for (HWND up = GetParent(control); up != nullptr && up != dialog; up = GetParent(up))
                if (std::find(controls.begin(), controls.end(), up) != controls.end()) {
                    from = up;
                    break;
                }
        }
    }
    const auto accept = [&](HWND candidate) {
        return (StyleOf(candidate) & WS_TABSTOP) && Reachable(dialog, candidate);
    };
    HWND found = Step(controls, from, previous != FALSE, accept);
    // Nothing else to go to: the control itself, not one of its own.
    return from != control && found == from && !accept(from) ? control : found;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    if (!IsWindow(dialog) || control == nullptr || !IsChild(dialog, control)) return nullptr;
    return Step(GroupOf(control), control, previous != FALSE,
                [&](HWND candidate) { return Reachable(dialog, candidate); });
}

BOOL IsDialogMessageW(HWND dialog, LPMSG message) {
    if (dialog == nullptr || message == nullptr) return FALSE;
    // FALSE leaves the message to the caller. From here on the result is TRUE, and the message has
    // been used or dispatched, so the caller must not dispatch it again.
    if (message->hwnd != dialog && !IsChild(dialog, message->hwnd)) return FALSE;
    const UINT kind = message->message;
    if (kind == WM_KEYDOWN || kind == WM_CHAR || kind == WM_SYSCHAR) {
        UINT code = CodeOf(message->hwnd, message->wParam, message);
        if (!(code & DLGC_WANTMESSAGE)) {
            const WPARAM key = message->wParam;
            if (kind == WM_KEYDOWN) {
                switch (key) {
                case VK_TAB:
                    // Comes before the DLGC_WANTTAB test, so Ctrl+Tab switches tabs even from a
                    // control that keeps Tab for itself. If no switch happens, it acts as a plain
                    // Tab.
                    if (GetKeyState(VK_CONTROL) < 0 &&
                        kqplatform::wm::SwitchDialogTab(dialog, GetKeyState(VK_SHIFT) < 0))
                        return TRUE;
                    if (code & DLGC_WANTTAB) break;
                    SendMessageW(dialog, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
                    // Returning before TranslateMessage means that no WM_CHAR follows for a key
                    // used here.
                    return TRUE;
                case VK_LEFT:
                case VK_UP:
                case VK_RIGHT:
                case VK_DOWN:
                    if (code & DLGC_WANTARROWS) break;
                    if (MoveInGroup(dialog, key)) return TRUE;
                    break;
                case VK_RETURN:
                    // A focused push button wins over the dialog's default one.
                    PressButton(dialog, IsPushButton(code) && message->hwnd != dialog ? GetDlgCtrlID(message->hwnd)
                                                                                      : DefaultId(dialog));
                    return TRUE;
                case VK_ESCAPE:
                    PressButton(dialog, IDCANCEL);
                    return TRUE;
                default:
                    break;
                }
            } else if ((kind == WM_SYSCHAR || !(code & DLGC_WANTCHARS)) &&
                       Mnemonic(dialog, static_cast<WCHAR>(key))) {
                return TRUE;
            }
        }
    }
    TranslateMessage(message);
    DispatchMessageW(message);
    return TRUE;
}
