// The "Button" control: push buttons, check boxes, radio buttons, group
// boxes and owner-drawn buttons; their state, mouse and keyboard, painting.
#include "platform/src/controls/ButtonControl.h"
#include <algorithm>
#include "platform/src/controls/ControlNotify.h"
#include "platform/src/controls/ControlPaint.h"
#include "platform/src/windows/WindowBuiltinClasses.h"
#include "platform/PlatformTesting.h"
#include "platform/gdi/WinBitmapResource.h"
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinInput.h"
#include "platform/windows/WinMenu.h"
#include "platform/gdi/WinPaint.h"
#include "platform/windows/WinTheme.h"
#include "platform/gdi/WinUserDraw.h"

namespace kqplatform::wm {
namespace {

constexpr int kButtonStateSlot = 0;
constexpr int kButtonImageSlot = sizeof(LONG_PTR);
constexpr LONG_PTR kButtonCheckMask = 3;
// Held down by the mouse or Space, with the capture: the release clicks.
constexpr LONG_PTR kButtonTracking = 0x10000;
constexpr LONG kCheckBoxSize = 13;
constexpr LONG kCheckTextGap = 4;

enum class ButtonKind { Push, Check, Radio, Group, Owner };

DWORD ButtonStyle(HWND button) { return static_cast<DWORD>(GetWindowLongPtrW(button, GWL_STYLE)); }

ButtonKind KindOfButton(DWORD style) {
    switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: return ButtonKind::Check;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return ButtonKind::Radio;
    case BS_GROUPBOX: return ButtonKind::Group;
    case BS_OWNERDRAW: return ButtonKind::Owner;
    default: return ButtonKind::Push;  // also the obsolete user and push-box buttons
    }
}

// Check boxes and radio buttons that look like push buttons paint as one.
bool PaintsAsPush(DWORD style) {
    ButtonKind kind = KindOfButton(style);
    return kind == ButtonKind::Push || ((kind == ButtonKind::Check || kind == ButtonKind::Radio) && (style & BS_PUSHLIKE));
}

LONG_PTR ButtonState(HWND button) { return GetWindowLongPtrW(button, kButtonStateSlot); }

void PutButtonState(HWND button, LONG_PTR state) { SetWindowLongPtrW(button, kButtonStateSlot, state); }

// The highest check state the type keeps.
LONG_PTR MaxCheckOf(DWORD style) {
    switch (style & BS_TYPEMASK) {
    case BS_3STATE:
    case BS_AUTO3STATE: return BST_INDETERMINATE;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return BST_CHECKED;
    default: return BST_UNCHECKED;
    }
}

UINT ButtonDialogCode(DWORD style) {
    switch (style & BS_TYPEMASK) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_USERBUTTON:
    case BS_PUSHBOX: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
    }
}

// A double click of these is a notification, not a second press.
bool NotifiesDoubleClicks(DWORD style) {
    const DWORD type = style & BS_TYPEMASK;
    return (style & BS_NOTIFY) || type == BS_RADIOBUTTON || type == BS_USERBUTTON || type == BS_OWNERDRAW;
}

bool PointInButton(HWND button, LPARAM lParam) {
    RECT client{};
    GetClientRect(button, &client);
    const LONG x = static_cast<SHORT>(LOWORD(lParam)), y = static_cast<SHORT>(HIWORD(lParam));
    return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

RECT ShrunkBy(RECT rect, LONG by) { return RECT{rect.left + by, rect.top + by, rect.right - by, rect.bottom - by}; }

// ---- Painting ---------------------------------------------------------------------------

struct ButtonPaintState {
    DWORD style = 0;
    LONG_PTR state = 0;
    bool focused = false;
    bool enabled = true;
    RECT client{};
};

UINT LabelFormat(DWORD style, bool centredByDefault) {
    UINT format = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    DWORD horizontal = style & BS_CENTER;
    if (horizontal == 0) horizontal = centredByDefault ? BS_CENTER : BS_LEFT;
    if (horizontal == BS_CENTER) format |= DT_CENTER;
    if (horizontal == BS_RIGHT) format |= DT_RIGHT;
    DWORD vertical = style & BS_VCENTER;
    if (vertical == 0 || vertical == BS_VCENTER) format |= DT_VCENTER;
    if (vertical == BS_BOTTOM) format |= DT_BOTTOM;
    return format;
}

// The label in rect: the BM_SETIMAGE bitmap for BS_BITMAP and BS_ICON, else
// the text in colour. Answers where it went.
RECT DrawButtonLabel(HWND button, HDC dc, DWORD style, UINT format, const RECT& rect, COLORREF colour) {
    if (style & (BS_BITMAP | BS_ICON)) {
        auto bitmap = reinterpret_cast<HBITMAP>(GetWindowLongPtrW(button, kButtonImageSlot));
        const SIZE size = BitmapSizeOf(bitmap);
        if (size.cx == 0) return RECT{rect.left, rect.top, rect.left, rect.top};
        LONG x = rect.left, y = rect.top;
        if (format & DT_CENTER) x = rect.left + (rect.right - rect.left - size.cx) / 2;
        if (format & DT_RIGHT) x = rect.right - size.cx;
        if (format & DT_VCENTER) y = rect.top + (rect.bottom - rect.top - size.cy) / 2;
        if (format & DT_BOTTOM) y = rect.bottom - size.cy;
        const RECT dest{x, y, x + size.cx, y + size.cy};
        DrawBitmapInto(dc, bitmap, dest);
        return dest;
    }
    ControlFontScope font(button, dc);
    const COLORREF previousColour = SetTextColor(dc, colour);
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    RECT taken = DrawControlText(dc, ControlText(button), rect, format);
    SetBkMode(dc, previousMode);
    SetTextColor(dc, previousColour);
    return taken;
}

int ThemedPushState(const ButtonPaintState& paint) {
    if (!paint.enabled) return PBS_DISABLED;
    if (paint.state & BST_PUSHED) return PBS_PRESSED;
    if (paint.state & BST_HOT) return PBS_HOT;
    if ((paint.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) return PBS_DEFAULTED;
    return PBS_NORMAL;
}

void DrawPushButton(HWND button, HDC dc, const ButtonPaintState& paint) {
    FillRect(dc, &paint.client, ControlColours(button, dc, WM_CTLCOLORBTN));
    const bool pushLike = KindOfButton(paint.style) != ButtonKind::Push;
    const bool pressed = (paint.state & BST_PUSHED) != 0;
    const LONG_PTR check = paint.state & kButtonCheckMask;
    const bool defaulted = (paint.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
    bool sunken = false;
    HTHEME theme = pushLike ? nullptr : OpenThemeData(button, u"BUTTON");
    if (theme != nullptr) {
        DrawThemeBackground(theme, dc, BP_PUSHBUTTON, ThemedPushState(paint), &paint.client, nullptr);
        CloseThemeData(theme);
    } else {
        RECT face = paint.client;
        if (defaulted) {
            // The default button's heavier frame.
            FrameSysColour(dc, face, COLOR_WINDOWFRAME);
            face = ShrunkBy(face, 1);
        }
        if (pressed) {
            if (!defaulted) {
                FrameSysColour(dc, face, COLOR_WINDOWFRAME);
                face = ShrunkBy(face, 1);
            }
            FrameSysColour(dc, face, COLOR_BTNSHADOW);
            FillSysColour(dc, ShrunkBy(face, 1), COLOR_BTNFACE);
            sunken = true;
        } else if (pushLike && check != BST_UNCHECKED) {
            DrawEdge(dc, &face, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
            FillSysColour(dc, face, check == BST_CHECKED ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT);
            sunken = true;
        } else {
            DrawEdge(dc, &face, EDGE_RAISED, BF_RECT | BF_MIDDLE);
        }
    }
    RECT label = ShrunkBy(paint.client, 3);
    if (sunken) {
        label.left += 1;
        label.top += 1;
        label.right += 1;
        label.bottom += 1;
    }
    DrawButtonLabel(button, dc, paint.style, LabelFormat(paint.style, true), label,
                    GetSysColor(paint.enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    if (paint.focused) {
        RECT focus = ShrunkBy(paint.client, defaulted && theme == nullptr ? 4 : 3);
        DrawFocusRect(dc, &focus);
    }
}

class PenAndBrush {
public:
    PenAndBrush(HDC dc, COLORREF pen, HBRUSH brush)
        : m_dc(dc), m_pen(CreatePen(PS_SOLID, 1, pen)), m_oldPen(SelectObject(dc, m_pen)),
          m_oldBrush(SelectObject(dc, brush)) {}
    ~PenAndBrush() {
        SelectObject(m_dc, m_oldBrush);
        SelectObject(m_dc, m_oldPen);
        DeleteObject(m_pen);
    }
    PenAndBrush(const PenAndBrush&) = delete;
    PenAndBrush& operator=(const PenAndBrush&) = delete;

private:
    HDC m_dc;
    HPEN m_pen;
    HGDIOBJ m_oldPen;
    HGDIOBJ m_oldBrush;
};

// A sunken 13-pixel box; checked: a tick in ink; indeterminate: a grey tick
// on the face colour.
void DrawCheckMark(HDC dc, RECT box, int inside, LONG_PTR check, int ink) {
    DrawEdge(dc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (check == BST_INDETERMINATE) {
        inside = COLOR_BTNFACE;
        ink = COLOR_BTNSHADOW;
    }
    FillSysColour(dc, box, inside);
    if (check == BST_UNCHECKED) return;
    PenAndBrush pen(dc, GetSysColor(ink), GetSysColorBrush(ink));
    // Three pixels thick, in the 7 x 7 square one pixel inside.
    const LONG x = box.left + 1, y = box.top + 1;
    for (LONG i = 0; i < 3; ++i) {
        MoveToEx(dc, x, y + 2 + i, nullptr);
        LineTo(dc, x + 2, y + 4 + i);
        LineTo(dc, x + 7, y - 1 + i);
    }
}

// A 13-pixel circle; checked: a dot in ink (ink < 0: none).
void DrawRadioMark(HDC dc, const RECT& box, int inside, int ink) {
    {
        PenAndBrush ring(dc, GetSysColor(COLOR_BTNSHADOW), GetSysColorBrush(inside));
        RoundRect(dc, box.left, box.top, box.right, box.bottom, kCheckBoxSize, kCheckBoxSize);
    }
    if (ink < 0) return;
    PenAndBrush dot(dc, GetSysColor(ink), GetSysColorBrush(ink));
    RoundRect(dc, box.left + 4, box.top + 4, box.right - 4, box.bottom - 4, 5, 5);
}

void DrawCheckOrRadio(HWND button, HDC dc, const ButtonPaintState& paint, bool radio) {
    FillRect(dc, &paint.client, ControlColours(button, dc, WM_CTLCOLORSTATIC));
    const COLORREF textColour = paint.enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    const RECT& client = paint.client;
    LONG top = client.top + (client.bottom - client.top - kCheckBoxSize) / 2;
    const DWORD vertical = paint.style & BS_VCENTER;
    if (vertical == BS_TOP) top = client.top;
    if (vertical == BS_BOTTOM) top = client.bottom - kCheckBoxSize;
    const bool textFirst = (paint.style & BS_LEFTTEXT) != 0;
    const LONG boxLeft = textFirst ? client.right - kCheckBoxSize : client.left;
    const RECT box{boxLeft, top, boxLeft + kCheckBoxSize, top + kCheckBoxSize};
    const RECT label = textFirst ? RECT{client.left, client.top, box.left - kCheckTextGap, client.bottom}
                                 : RECT{box.right + kCheckTextGap, client.top, client.right, client.bottom};
    const LONG_PTR check = paint.state & kButtonCheckMask;
    const int inside = (paint.state & BST_PUSHED) || !paint.enabled ? COLOR_BTNFACE : COLOR_WINDOW;
    const int ink = paint.enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
    if (radio) {
        DrawRadioMark(dc, box, inside, check == BST_CHECKED ? ink : -1);
    } else {
        DrawCheckMark(dc, box, inside, check, ink);
    }
    const RECT taken = DrawButtonLabel(button, dc, paint.style, LabelFormat(paint.style, false), label, textColour);
    if (paint.focused && taken.right > taken.left) {
        RECT focus{std::max(client.left, taken.left - 1), std::max(client.top, taken.top - 1),
                   std::min(client.right, taken.right + 1), std::min(client.bottom, taken.bottom + 1)};
        DrawFocusRect(dc, &focus);
    }
}

// An etched frame from half the text's height down, the text on it at the
// top left (BS_CENTER, BS_RIGHT: centre, right). The inside is not painted:
// it belongs to the controls the box groups.
void DrawGroupBox(HWND button, HDC dc, const ButtonPaintState& paint) {
    HBRUSH brush = ControlColours(button, dc, WM_CTLCOLORSTATIC);
    const COLORREF textColour = paint.enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    ControlFontScope font(button, dc);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const RECT& client = paint.client;
    const RECT band{client.left, client.top, client.right, std::min(client.bottom, client.top + metrics.tmHeight)};
    FillRect(dc, &band, brush);
    RECT frame{client.left, client.top + metrics.tmHeight / 2, client.right, client.bottom};
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    const std::u16string text = ControlText(button);
    if (text.empty()) return;
    UINT format = DT_SINGLELINE;
    const DWORD horizontal = paint.style & BS_CENTER;
    if (horizontal == BS_CENTER) format |= DT_CENTER;
    if (horizontal == BS_RIGHT) format |= DT_RIGHT;
    const RECT area{client.left + 8, client.top, client.right - 8, band.bottom};
    const RECT placed = PlaceControlText(dc, text, area, format);
    const RECT behind{placed.left - 2, placed.top, placed.right + 2, placed.bottom};
    FillRect(dc, &behind, brush);
    const COLORREF previousColour = SetTextColor(dc, textColour);
    const int previousMode = SetBkMode(dc, TRANSPARENT);
    DrawControlText(dc, text, area, format);
    SetBkMode(dc, previousMode);
    SetTextColor(dc, previousColour);
}

void DrawOwnerDrawn(HWND button, HDC dc, const ButtonPaintState& paint, UINT action) {
    if (action == ODA_DRAWENTIRE) FillRect(dc, &paint.client, ControlColours(button, dc, WM_CTLCOLORBTN));
    UINT itemState = 0;
    if (paint.state & BST_PUSHED) itemState |= ODS_SELECTED;
    if (paint.focused) itemState |= ODS_FOCUS;
    if (!paint.enabled) itemState |= ODS_DISABLED;
    SendDrawItem(button, dc, ODT_BUTTON, action, itemState);
}

void PaintButton(HWND button, HDC dc, UINT action) {
    ButtonPaintState paint;
    paint.style = ButtonStyle(button);
    paint.state = ButtonState(button);
    paint.focused = GetFocus() == button;
    paint.enabled = IsWindowEnabled(button) != FALSE;
    GetClientRect(button, &paint.client);
    switch (KindOfButton(paint.style)) {
    case ButtonKind::Owner: DrawOwnerDrawn(button, dc, paint, action); return;
    case ButtonKind::Group: DrawGroupBox(button, dc, paint); return;
    default: break;
    }
    if (PaintsAsPush(paint.style)) {
        DrawPushButton(button, dc, paint);
    } else {
        DrawCheckOrRadio(button, dc, paint, KindOfButton(paint.style) == ButtonKind::Radio);
    }
}

// A change of state is drawn at once, as Windows' buttons do. Under
// WS_EX_TRANSPARENT what is beneath shows through: the windows there are
// repainted first, from the top-level window down (parents between may
// draw no background of their own), so a hollow background keeps nothing
// of the last look.
void RedrawButton(HWND button, UINT action) {
    if (!IsWindowVisible(button)) return;
    HWND top = GetAncestor(button, GA_ROOT);
    const bool ownerDrawn = KindOfButton(ButtonStyle(button)) == ButtonKind::Owner;  // told the action instead
    if ((GetWindowLongPtrW(button, GWL_EXSTYLE) & WS_EX_TRANSPARENT) && !ownerDrawn && top != nullptr &&
        top != button) {
        RECT place{};
        GetWindowRect(button, &place);
        MapWindowPoints(nullptr, top, reinterpret_cast<POINT*>(&place), 2);
        RedrawWindow(top, &place, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return;  // the button was among them
    }
    DrawControlNow(button, [&](HDC dc) { PaintButton(button, dc, action); });
}

// ---- State -------------------------------------------------------------------------------

void SetPushed(HWND button, bool pushed) {
    const LONG_PTR state = ButtonState(button);
    if (((state & BST_PUSHED) != 0) == pushed) return;
    PutButtonState(button, pushed ? state | BST_PUSHED : state & ~static_cast<LONG_PTR>(BST_PUSHED));
    RedrawButton(button, ODA_SELECT);
}

void SetCheckState(HWND button, WPARAM value) {
    const LONG_PTR most = MaxCheckOf(ButtonStyle(button));
    if (most == BST_UNCHECKED) return;
    const LONG_PTR check = value > static_cast<WPARAM>(most) ? most : static_cast<LONG_PTR>(value);
    const LONG_PTR state = ButtonState(button);
    if ((state & kButtonCheckMask) == check) return;
    PutButtonState(button, (state & ~kButtonCheckMask) | check);
    RedrawButton(button, ODA_SELECT);
}

void SetHot(HWND button, bool hot) {
    const LONG_PTR state = ButtonState(button);
    if (((state & BST_HOT) != 0) == hot) return;
    PutButtonState(button, hot ? state | BST_HOT : state & ~static_cast<LONG_PTR>(BST_HOT));
    if (hot) {
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof(track);
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = button;
        TrackMouseEvent(&track);
    }
    // Only the themed push button shows the pointer over it.
    if (KindOfButton(ButtonStyle(button)) == ButtonKind::Push && IsThemeActive()) {
        RedrawButton(button, ODA_DRAWENTIRE);
    }
}

// Unchecks the other automatic radio buttons of the button's group: the run
// of siblings from a WS_GROUP control up to the next one.
void UncheckOtherRadios(HWND button) {
    HWND first = button;
    while (!(ButtonStyle(first) & WS_GROUP)) {
        HWND previous = GetWindow(first, GW_HWNDPREV);
        if (previous == nullptr) break;
        first = previous;
    }
    for (HWND sibling = first; sibling != nullptr; sibling = GetWindow(sibling, GW_HWNDNEXT)) {
        const DWORD style = ButtonStyle(sibling);
        if (sibling != first && (style & WS_GROUP)) break;
        if (sibling != button && (style & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
            SendMessageW(sibling, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
}

// What a click does: an automatic button's check changes, then the parent hears.
void ButtonClicked(HWND button) {
    const LONG_PTR check = ButtonState(button) & kButtonCheckMask;
    switch (ButtonStyle(button) & BS_TYPEMASK) {
    case BS_AUTOCHECKBOX:
        SendMessageW(button, BM_SETCHECK, check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED, 0);
        break;
    case BS_AUTO3STATE:
        SendMessageW(button, BM_SETCHECK, static_cast<WPARAM>((check + 1) % 3), 0);
        break;
    case BS_AUTORADIOBUTTON:
        SendMessageW(button, BM_SETCHECK, BST_CHECKED, 0);
        UncheckOtherRadios(button);
        break;
    default:
        break;
    }
    NotifyParentCommand(button, BN_CLICKED);
}

void BeginTracking(HWND button) {
    PutButtonState(button, ButtonState(button) | kButtonTracking);
    SetCapture(button);
    SendMessageW(button, BM_SETSTATE, TRUE, 0);
}

// Ends a press: released, the capture let go, and clicked when click asks
// and the button was still pressed.
void EndTracking(HWND button, bool click) {
    const LONG_PTR state = ButtonState(button);
    if (!(state & kButtonTracking)) return;
    PutButtonState(button, state & ~kButtonTracking);
    const bool pushed = (state & BST_PUSHED) != 0;
    if (pushed) SendMessageW(button, BM_SETSTATE, FALSE, 0);
    if (GetCapture() == button) ReleaseCapture();
    if (click && pushed) ButtonClicked(button);
}

}  // namespace

LRESULT ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    const DWORD style = ButtonStyle(button);
    const ButtonKind kind = KindOfButton(style);
    switch (message) {
    case WM_GETDLGCODE:
        return ButtonDialogCode(style);
    case WM_NCHITTEST:
        // A group box lets the mouse through to the controls inside it.
        if (kind == ButtonKind::Group) return HTTRANSPARENT;
        return DefWindowProcW(button, message, wParam, lParam);
    case WM_ERASEBKGND:
        return 1;  // WM_PAINT paints everything
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(button, &paint);
        if (dc != nullptr) PaintButton(button, dc, ODA_DRAWENTIRE);
        EndPaint(button, &paint);
        return 0;
    }
    case WM_LBUTTONDBLCLK:
        if (NotifiesDoubleClicks(style)) {
            NotifyParentCommand(button, BN_DBLCLK);
            return 0;
        }
        [[fallthrough]];
    case WM_LBUTTONDOWN:
        if (kind == ButtonKind::Group) return 0;
        if (GetFocus() != button) SetFocus(button);
        BeginTracking(button);
        return 0;
    case WM_LBUTTONUP:
        EndTracking(button, PointInButton(button, lParam));
        return 0;
    case WM_MOUSEMOVE: {
        const bool inside = PointInButton(button, lParam);
        if ((ButtonState(button) & kButtonTracking) && (wParam & MK_LBUTTON) && GetCapture() == button) {
            SendMessageW(button, BM_SETSTATE, inside ? TRUE : FALSE, 0);
        }
        SetHot(button, inside);
        return 0;
    }
    case WM_MOUSELEAVE:
        SetHot(button, false);
        return 0;
    case WM_KEYDOWN:
        if (wParam != VK_SPACE) break;
        if (kind != ButtonKind::Group && !(ButtonState(button) & kButtonTracking)) BeginTracking(button);
        return 0;
    case WM_KEYUP:
        if (wParam != VK_SPACE) break;
        EndTracking(button, true);
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != button) {
            const LONG_PTR state = ButtonState(button);
            if (state & kButtonTracking) {
                PutButtonState(button, state & ~kButtonTracking);
                if (state & BST_PUSHED) SendMessageW(button, BM_SETSTATE, FALSE, 0);
            }
        }
        return 0;
    case WM_SETFOCUS:
        RedrawButton(button, ODA_FOCUS);
        if (style & BS_NOTIFY) NotifyParentCommand(button, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        EndTracking(button, false);
        RedrawButton(button, ODA_FOCUS);
        if (style & BS_NOTIFY) NotifyParentCommand(button, BN_KILLFOCUS);
        return 0;
    case WM_THEMECHANGED:
        InvalidateRect(button, nullptr, TRUE);
        return 0;
    case WM_ENABLE:
        if (!wParam) {
            EndTracking(button, false);
            SetHot(button, false);
        }
        break;
    case BM_GETCHECK:
        return ButtonState(button) & kButtonCheckMask;
    case BM_SETCHECK:
        SetCheckState(button, wParam);
        return 0;
    case BM_GETSTATE:
        return (ButtonState(button) & (kButtonCheckMask | BST_PUSHED | BST_HOT)) |
               (GetFocus() == button ? BST_FOCUS : 0);
    case BM_SETSTATE:
        SetPushed(button, wParam != 0);
        return 0;
    case BM_SETSTYLE:
        SetWindowLongPtrW(button, GWL_STYLE, static_cast<LONG_PTR>((style & 0xFFFF0000u) | LOWORD(wParam)));
        if (LOWORD(lParam)) InvalidateRect(button, nullptr, TRUE);
        return 0;
    case BM_CLICK:
        if (!IsWindowEnabled(button)) return 0;
        SendMessageW(button, WM_LBUTTONDOWN, 0, 0);
        SendMessageW(button, WM_LBUTTONUP, 0, 0);
        return 0;
    case BM_SETIMAGE: {
        // Icons are not offered: no icon object exists here.
        if (wParam != IMAGE_BITMAP) return 0;
        LONG_PTR previous = SetWindowLongPtrW(button, kButtonImageSlot, lParam);
        InvalidateRect(button, nullptr, TRUE);
        return previous;
    }
    case BM_GETIMAGE:
        return wParam == IMAGE_BITMAP ? GetWindowLongPtrW(button, kButtonImageSlot) : 0;
    default:
        break;
    }
    return DefControlProc(button, message, wParam, lParam);
}

}  // namespace kqplatform::wm

BOOL PlatformClickButton(HWND button) {
    if (!IsWindow(button) || !IsWindowEnabled(button) || !IsWindowVisible(button)) return FALSE;
    SendMessageW(button, BM_CLICK, 0, 0);
    return TRUE;
}
