// The tool-tip control ("tooltips_class32"): its tools and their texts, the
// delays, the tip shown near the pointer or at a tracking position, and the
// watch on the tools' windows (TTF_SUBCLASS).
#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>
#include "platform/src/controls/ControlClass.h"
#include "platform/src/controls/ControlPoints.h"
#include "platform/src/windows/WindowManager.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinInput.h"
#include "platform/gdi/WinPaint.h"
#include "platform/windows/WinResource.h"
#include "platform/controls/WinToolTip.h"
#include "platform/gdi/WinUserDraw.h"

// A namespace of its own: the helpers' names stay apart from the other
// files of a unity batch.
namespace kqplatform::wm::tooltip {
namespace {

// The tooltip window's timers. The automatic hiding is 4, as on Windows:
// callers subclass the tooltip window and swallow it to keep a tip up.
enum TipTimer : UINT_PTR { kShowTimer = 1, kLeaveTimer = 3, kAutoPopTimer = 4 };

constexpr int kDefaultInitial = 500;  // the double-click time
constexpr int kDefaultAutoPop = 10 * kDefaultInitial;
constexpr int kDefaultReshow = kDefaultInitial / 5;
constexpr UINT kLeaveCheck = 50;  // milliseconds between looks at the pointer
constexpr int kBelowPointer = 20;  // the tip's top under the pointer, clear of the cursor
constexpr int kFrame = 1;
constexpr int kPadX = 3;
constexpr int kPadY = 1;

struct ToolKey {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    bool operator==(const ToolKey& other) const { return hwnd == other.hwnd && id == other.id; }
};

struct Tool {
    UINT flags = 0;
    ToolKey key;
    RECT rect{};
    HINSTANCE instance = nullptr;
    std::u16string text;
    bool callback = false;  // the text is asked of hwnd when the tip shows
    LPARAM lParam = 0;
    // The window whose mouse messages tell where the pointer is.
    HWND Watched() const { return (flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(key.id) : key.hwnd; }
};

enum class Phase { kNone, kWaiting, kShown, kPopped };

struct TipState {
    std::vector<Tool> tools;
    bool active = true;
    int maxWidth = -1;
    int initial = kDefaultInitial;
    int autoPop = kDefaultAutoPop;
    int reshow = kDefaultReshow;
    HFONT font = nullptr;
    // The tip of the tool under the pointer. Popped: hidden by a click or
    // by time; it shows again once the pointer has left the tool.
    Phase phase = Phase::kNone;
    std::optional<ToolKey> hover;
    POINT pointer{};  // where the pointer was last seen on the hover tool (screen)
    // The tracking tip.
    std::optional<ToolKey> track;
    POINT trackPoint{};
    // What the shown tip draws.
    std::u16string shownText;
    UINT shownFormat = 0;
};

TipState* StateOf(HWND tip) { return ControlStateOf<TipState>(tip); }

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE)); }

Tool* FindTool(TipState& state, const ToolKey& key) {
    auto it = std::find_if(state.tools.begin(), state.tools.end(), [&](const Tool& tool) { return tool.key == key; });
    return it == state.tools.end() ? nullptr : &*it;
}

// A record of this platform's layout: the whole of it or the first version.
const TOOLINFOW* RecordOf(LPARAM lParam) {
    const auto* info = reinterpret_cast<const TOOLINFOW*>(lParam);
    if (info == nullptr || (info->cbSize != sizeof(TOOLINFOW) && info->cbSize != TTTOOLINFOW_V1_SIZE)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return info;
}

ToolKey KeyOf(const TOOLINFOW& info) { return ToolKey{info.hwnd, info.uId}; }

// A text given as a string or as a string resource of module; none for null.
std::u16string TextFrom(LPCWSTR given, HINSTANCE module) {
    if (given == nullptr) return {};
    if (IS_INTRESOURCE(given)) {
        const WCHAR* resource = nullptr;
        const UINT id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(given));
        int length = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&resource), 0);
        if (length <= 0 || resource == nullptr) return {};
        return std::u16string(resource, static_cast<size_t>(length));
    }
    return std::u16string(given);
}

void SetText(Tool& tool, const TOOLINFOW& info) {
    tool.callback = info.lpszText == LPSTR_TEXTCALLBACKW;
    tool.text = tool.callback ? std::u16string() : TextFrom(info.lpszText, info.hinst);
}

// The text to show now: a callback tool asks its hwnd, whose answer may
// remove the tool or destroy the tooltip (then null).
std::optional<std::u16string> ShownTextOf(HWND tip, TipState& state, ToolKey key) {
    Tool* tool = FindTool(state, key);
    if (tool == nullptr) return std::nullopt;
    if (!tool->callback) return tool->text;
    NMTTDISPINFOW info{};
    info.hdr.hwndFrom = tip;
    info.hdr.idFrom = key.id;
    info.hdr.code = TTN_GETDISPINFOW;
    info.lpszText = info.szText;
    info.uFlags = tool->flags;
    info.lParam = tool->lParam;
    SendMessageW(key.hwnd, WM_NOTIFY, key.id, reinterpret_cast<LPARAM>(&info));
    if (StateOf(tip) != &state || (tool = FindTool(state, key)) == nullptr) return std::nullopt;
    std::u16string text;
    if (info.lpszText == info.szText) {
        info.szText[std::size(info.szText) - 1] = 0;  // the receiver's copy may fill the buffer
        text = info.szText;
    } else if (info.lpszText != LPSTR_TEXTCALLBACKW) {
        text = TextFrom(info.lpszText, info.hinst);
    }
    if (info.uFlags & TTF_DI_SETITEM) {
        tool->callback = false;
        tool->text = text;
    }
    return text;
}

bool IsRelayed(UINT message) {
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSELEAVE:
        return true;
    default:
        return false;
    }
}

// TTF_SUBCLASS: what the tool's window gets reaches the tooltip as a relayed event.
void RelayWatched(HWND tip, const MSG& message) {
    if (!IsRelayed(message.message)) return;
    MSG copy = message;
    SendMessageW(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&copy));
}

MessageObserver WatcherOf(HWND tip) { return MessageObserver{RelayWatched, tip}; }

// Stops watching a window once no tool of the tooltip needs it.
void UnwatchIfUnused(HWND tip, const TipState& state, HWND window) {
    bool used = std::any_of(state.tools.begin(), state.tools.end(), [&](const Tool& tool) {
        return (tool.flags & TTF_SUBCLASS) && tool.Watched() == window;
    });
    if (!used) RemoveMessageObserver(window, WatcherOf(tip));
}

bool ToolScreenRect(const Tool& tool, RECT* rect) {
    if (tool.flags & TTF_IDISHWND) return GetWindowRect(tool.Watched(), rect) != FALSE;
    if (!IsWindow(tool.key.hwnd)) return false;
    *rect = tool.rect;
    POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    MapWindowPoints(tool.key.hwnd, nullptr, corners, 2);
    *rect = RECT{std::min(corners[0].x, corners[1].x), corners[0].y, std::max(corners[0].x, corners[1].x),
                 corners[1].y};
    return true;
}

// Whether the pointer is on the tool now: inside it, with nothing but the
// tool's window (or its children, or the tip) there.
bool PointerOnTool(HWND tip, const Tool& tool) {
    POINT pointer{};
    RECT rect{};
    if (!GetCursorPos(&pointer) || !ToolScreenRect(tool, &rect) || !RectContains(rect, pointer)) return false;
    HWND under = WindowFromPoint(pointer);
    HWND watched = tool.Watched();
    return under == watched || under == tip || (under != nullptr && IsChild(watched, under));
}

// The tool a mouse message of window at point (its client coordinates) is on.
const Tool* HitTool(const TipState& state, HWND window, POINT point) {
    for (const Tool& tool : state.tools) {
        if (tool.flags & TTF_TRACK) continue;
        if ((tool.flags & TTF_IDISHWND) ? tool.Watched() == window
                                         : tool.key.hwnd == window && RectContains(tool.rect, point)) {
            return &tool;
        }
    }
    return nullptr;
}

bool MayShow(HWND tip, const TipState& state, const Tool& tool) {
    if (!state.active) return false;
    if (StyleOf(tip) & TTS_ALWAYSTIP) return true;
    HWND top = GetAncestor(tool.key.hwnd, GA_ROOT);
    return top != nullptr && GetActiveWindow() == top;
}

HFONT FontOf(const TipState& state) {
    return state.font ? state.font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// Shows the tool's tip: at the tracking point, centred below the tool, or
// below right of the pointer; kept on its owner's window and on the
// screen. No text: no tip. False
// when the tooltip went away meanwhile.
bool Present(HWND tip, TipState& state, ToolKey key, bool tracking) {
    std::optional<std::u16string> shown = ShownTextOf(tip, state, key);
    if (!shown) return StateOf(tip) == &state;
    const Tool tool = *FindTool(state, key);
    std::u16string text = *shown;
    const DWORD style = StyleOf(tip);
    UINT format = DT_LEFT | DT_TOP | DT_NOCLIP;
    if (style & TTS_NOPREFIX) {
        format |= DT_NOPREFIX;
    } else {
        text = text.substr(0, text.find(u'\t'));
        format |= DT_HIDEPREFIX;
    }
    format |= state.maxWidth >= 0 ? DT_WORDBREAK : DT_SINGLELINE;
    if (text.empty()) {
        ShowWindow(tip, SW_HIDE);
        return true;
    }
    RECT measured{0, 0, state.maxWidth >= 0 ? state.maxWidth : 0, 0};
    HDC dc = GetDC(tip);
    HGDIOBJ previous = SelectObject(dc, FontOf(state));
    std::u16string copy = text;
    DrawTextW(dc, copy.data(), static_cast<int>(copy.size()), &measured, format | DT_CALCRECT);
    SelectObject(dc, previous);
    ReleaseDC(tip, dc);
    const int width = measured.right - measured.left + 2 * (kFrame + kPadX);
    const int height = measured.bottom - measured.top + 2 * (kFrame + kPadY);

    POINT place{};
    RECT toolRect{};
    if (tracking) {
        place = state.trackPoint;
    } else if ((tool.flags & TTF_CENTERTIP) && ToolScreenRect(tool, &toolRect)) {
        place = POINT{(toolRect.left + toolRect.right - width) / 2, toolRect.bottom + 2};
    } else {
        place = POINT{state.pointer.x, state.pointer.y + kBelowPointer};
    }
    // A tip placed on its owner's window (the sheet, the popup) ends at that
    // window's right edge rather than running past it, when it fits there.
    RECT window{};
    const HWND owner = GetWindow(tip, GW_OWNER);
    const HWND root = owner != nullptr ? GetAncestor(owner, GA_ROOT) : nullptr;
    if (root != nullptr && GetWindowRect(root, &window) && place.x >= window.left && place.x < window.right &&
        place.x + width > window.right && width <= window.right - window.left)
        place.x = window.right - width;
    if (place.x + width > kScreenWidth) place.x = kScreenWidth - width;
    if (place.y + height > kScreenHeight) {
        // Above the pointer rather than over it.
        place.y = tracking ? kScreenHeight - height : state.pointer.y - height - 2;
    }
    place.x = std::max<LONG>(place.x, 0);
    place.y = std::max<LONG>(place.y, 0);

    state.shownText = text;
    state.shownFormat = format;
    const UINT show = IsWindowVisible(tip) ? 0u : static_cast<UINT>(SWP_SHOWWINDOW);
    SetWindowPos(tip, HWND_TOPMOST, place.x, place.y, width, height, SWP_NOACTIVATE | show);
    InvalidateRect(tip, nullptr, TRUE);
    return true;
}

// Shows again whatever is shown (a new text, width or font).
void Refresh(HWND tip, TipState& state) {
    if (!IsWindowVisible(tip)) return;
    if (state.track) {
        Present(tip, state, *state.track, true);
    } else if (state.hover && state.phase == Phase::kShown) {
        Present(tip, state, *state.hover, false);
    }
}

// The pointer is off the hover tool: its tip goes and the next tool waits
// for the initial delay again.
void LeaveHover(HWND tip, TipState& state) {
    KillTimer(tip, kShowTimer);
    KillTimer(tip, kLeaveTimer);
    KillTimer(tip, kAutoPopTimer);
    if (state.phase == Phase::kShown && !state.track) ShowWindow(tip, SW_HIDE);
    state.hover.reset();
    state.phase = Phase::kNone;
}

// Hidden by a click or by time while the pointer stays on the tool.
void PopHover(HWND tip, TipState& state) {
    KillTimer(tip, kShowTimer);
    KillTimer(tip, kAutoPopTimer);
    if (state.phase == Phase::kShown && !state.track) ShowWindow(tip, SW_HIDE);
    if (state.hover) state.phase = Phase::kPopped;
}

void StopTracking(HWND tip, TipState& state) {
    if (!state.track) return;
    state.track.reset();
    ShowWindow(tip, SW_HIDE);
}

void Relay(HWND tip, TipState& state, const MSG& message) {
    if (state.track || !IsRelayed(message.message)) return;
    if (message.message == WM_MOUSELEAVE) {
        const Tool* tool = state.hover ? FindTool(state, *state.hover) : nullptr;
        if (state.hover && (tool == nullptr || !PointerOnTool(tip, *tool))) LeaveHover(tip, state);
        return;
    }
    POINT point{static_cast<SHORT>(LOWORD(message.lParam)), static_cast<SHORT>(HIWORD(message.lParam))};
    const Tool* hit = HitTool(state, message.hwnd, point);
    POINT screen = point;
    ClientToScreen(message.hwnd, &screen);
    if (message.message != WM_MOUSEMOVE) {
        // A click hides the tip until the pointer has left the tool.
        if (state.hover) {
            PopHover(tip, state);
        } else if (hit != nullptr) {
            state.hover = hit->key;
            state.phase = Phase::kPopped;
            SetTimer(tip, kLeaveTimer, kLeaveCheck, nullptr);
        }
        return;
    }
    if (hit == nullptr) {
        if (state.hover) LeaveHover(tip, state);
        return;
    }
    if (state.hover && *state.hover == hit->key) {
        if (state.phase == Phase::kWaiting && (screen.x != state.pointer.x || screen.y != state.pointer.y)) {
            // The delay counts from when the pointer came to rest.
            state.pointer = screen;
            SetTimer(tip, kShowTimer, static_cast<UINT>(state.initial), nullptr);
        }
        return;
    }
    const bool fromShownTip = state.phase == Phase::kShown;
    if (state.hover) LeaveHover(tip, state);
    if (!MayShow(tip, state, *hit)) return;
    state.hover = hit->key;
    state.phase = Phase::kWaiting;
    state.pointer = screen;
    SetTimer(tip, kShowTimer, static_cast<UINT>(fromShownTip ? state.reshow : state.initial), nullptr);
    SetTimer(tip, kLeaveTimer, kLeaveCheck, nullptr);
}

void OnTimer(HWND tip, TipState& state, UINT_PTR id) {
    const Tool* tool = state.hover ? FindTool(state, *state.hover) : nullptr;
    switch (id) {
    case kShowTimer:
        KillTimer(tip, kShowTimer);
        if (state.phase != Phase::kWaiting || state.track) return;
        if (tool == nullptr || !PointerOnTool(tip, *tool) || !MayShow(tip, state, *tool)) {
            LeaveHover(tip, state);
            return;
        }
        state.phase = Phase::kShown;
        if (Present(tip, state, tool->key, false)) {
            SetTimer(tip, kAutoPopTimer, static_cast<UINT>(state.autoPop), nullptr);
        }
        return;
    case kLeaveTimer:
        if (tool == nullptr || !PointerOnTool(tip, *tool)) LeaveHover(tip, state);
        return;
    case kAutoPopTimer:
        KillTimer(tip, kAutoPopTimer);
        if (state.phase == Phase::kShown) PopHover(tip, state);
        return;
    default:
        return;
    }
}

LRESULT AddTool(HWND tip, TipState& state, LPARAM lParam) {
    const TOOLINFOW* info = RecordOf(lParam);
    if (info == nullptr) return FALSE;
    Tool tool;
    tool.flags = info->uFlags;
    tool.key = KeyOf(*info);
    tool.rect = info->rect;
    tool.instance = info->hinst;
    if (info->cbSize == sizeof(TOOLINFOW)) tool.lParam = info->lParam;
    SetText(tool, *info);
    if ((tool.flags & TTF_SUBCLASS) && !AddMessageObserver(tool.Watched(), WatcherOf(tip))) return FALSE;
    if (Tool* known = FindTool(state, tool.key)) {
        const HWND watchedBefore = known->Watched();
        *known = tool;
        if (watchedBefore != tool.Watched()) UnwatchIfUnused(tip, state, watchedBefore);
        Refresh(tip, state);
    } else {
        state.tools.push_back(tool);
    }
    return TRUE;
}

void DeleteTool(HWND tip, TipState& state, LPARAM lParam) {
    const TOOLINFOW* info = RecordOf(lParam);
    if (info == nullptr) return;
    const ToolKey key = KeyOf(*info);
    auto it = std::find_if(state.tools.begin(), state.tools.end(), [&](const Tool& tool) { return tool.key == key; });
    if (it == state.tools.end()) return;
    if (state.hover && *state.hover == key) LeaveHover(tip, state);
    if (state.track && *state.track == key) StopTracking(tip, state);
    const HWND watched = it->Watched();
    const bool watching = (it->flags & TTF_SUBCLASS) != 0;
    state.tools.erase(it);
    if (watching) UnwatchIfUnused(tip, state, watched);
}

void UpdateText(HWND tip, TipState& state, LPARAM lParam) {
    const TOOLINFOW* info = RecordOf(lParam);
    if (info == nullptr) return;
    Tool* tool = FindTool(state, KeyOf(*info));
    if (tool == nullptr) return;
    SetText(*tool, *info);
    tool->instance = info->hinst;
    Refresh(tip, state);
}

LRESULT CurrentTool(TipState& state, LPARAM lParam) {
    std::optional<ToolKey> current = state.track;
    if (!current && state.phase == Phase::kShown) current = state.hover;
    const Tool* tool = current ? FindTool(state, *current) : nullptr;
    if (lParam == 0) return tool != nullptr;
    auto* info = reinterpret_cast<TOOLINFOW*>(lParam);
    if (RecordOf(lParam) == nullptr || tool == nullptr) return FALSE;
    info->uFlags = tool->flags;
    info->hwnd = tool->key.hwnd;
    info->uId = tool->key.id;
    info->rect = tool->rect;
    info->hinst = tool->instance;
    if (info->cbSize == sizeof(TOOLINFOW)) info->lParam = tool->lParam;
    return TRUE;
}

void TrackActivate(HWND tip, TipState& state, bool activate, LPARAM lParam) {
    const TOOLINFOW* info = RecordOf(lParam);
    if (info == nullptr) return;
    const ToolKey key = KeyOf(*info);
    if (!activate) {
        if (state.track && *state.track == key) StopTracking(tip, state);
        return;
    }
    const Tool* tool = FindTool(state, key);
    if (tool == nullptr || !(tool->flags & TTF_TRACK) || !state.active) return;
    if (state.hover) LeaveHover(tip, state);
    state.track = key;
    Present(tip, state, key, true);
}

void SetDelay(TipState& state, WPARAM which, LPARAM lParam) {
    const int time = static_cast<SHORT>(LOWORD(lParam));
    switch (which) {
    case TTDT_AUTOMATIC:
        state.initial = time < 0 ? kDefaultInitial : time;
        state.autoPop = time < 0 ? kDefaultAutoPop : 10 * time;
        state.reshow = time < 0 ? kDefaultReshow : time / 5;
        break;
    case TTDT_RESHOW: state.reshow = time < 0 ? kDefaultReshow : time; break;
    case TTDT_AUTOPOP: state.autoPop = time < 0 ? kDefaultAutoPop : time; break;
    case TTDT_INITIAL: state.initial = time < 0 ? kDefaultInitial : time; break;
    default: break;
    }
}

LRESULT GetDelay(const TipState& state, WPARAM which) {
    switch (which) {
    case TTDT_RESHOW: return state.reshow;
    case TTDT_AUTOPOP: return state.autoPop;
    case TTDT_INITIAL: return state.initial;
    default: return 0;
    }
}

void Paint(HWND tip, const TipState& state) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(tip, &paint);
    if (dc == nullptr) return;
    RECT client{};
    GetClientRect(tip, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
    RECT inside{client.left + kFrame, client.top + kFrame, client.right - kFrame, client.bottom - kFrame};
    FillRect(dc, &inside, GetSysColorBrush(COLOR_INFOBK));
    if (!state.shownText.empty()) {
        RECT text{inside.left + kPadX, inside.top + kPadY, inside.right - kPadX, inside.bottom - kPadY};
        HGDIOBJ previous = SelectObject(dc, FontOf(state));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        std::u16string copy = state.shownText;
        DrawTextW(dc, copy.data(), static_cast<int>(copy.size()), &text, state.shownFormat);
        SelectObject(dc, previous);
    }
    EndPaint(tip, &paint);
}

LRESULT ToolTipProc(HWND tip, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        AttachControlState(tip, new TipState);
        return DefWindowProcW(tip, message, wParam, lParam);
    }
    TipState* state = StateOf(tip);
    if (state == nullptr) return DefWindowProcW(tip, message, wParam, lParam);
    switch (message) {
    case WM_NCDESTROY:
        DeleteControlState<TipState>(tip);
        return DefWindowProcW(tip, message, wParam, lParam);
    case WM_DESTROY:
        for (const Tool& tool : state->tools) {
            if (tool.flags & TTF_SUBCLASS) RemoveMessageObserver(tool.Watched(), WatcherOf(tip));
        }
        return DefWindowProcW(tip, message, wParam, lParam);
    case WM_NCHITTEST:
        return HTTRANSPARENT;  // the mouse goes to what lies beneath
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_ERASEBKGND:
        return 1;  // painted whole by WM_PAINT
    case WM_PAINT:
        Paint(tip, *state);
        return 0;
    case WM_TIMER:
        OnTimer(tip, *state, wParam);
        return 0;
    case WM_SETFONT:
        state->font = reinterpret_cast<HFONT>(wParam);
        Refresh(tip, *state);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(FontOf(*state));
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(state->shownText.size());
    case WM_GETTEXT: {
        // The text of the tip shown last, cut to the buffer.
        auto* buffer = reinterpret_cast<LPWSTR>(lParam);
        if (buffer == nullptr || wParam == 0) return 0;
        const size_t length = std::min<size_t>(state->shownText.size(), static_cast<size_t>(wParam) - 1);
        std::copy_n(state->shownText.data(), length, buffer);
        buffer[length] = 0;
        return static_cast<LRESULT>(length);
    }
    case TTM_ACTIVATE:
        state->active = wParam != 0;
        if (!state->active) {
            LeaveHover(tip, *state);
            StopTracking(tip, *state);
        }
        return 0;
    case TTM_SETDELAYTIME:
        SetDelay(*state, wParam, lParam);
        return 0;
    case TTM_GETDELAYTIME:
        return GetDelay(*state, wParam);
    case TTM_RELAYEVENT:
        if (lParam != 0) Relay(tip, *state, *reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_TRACKACTIVATE:
        TrackActivate(tip, *state, wParam != 0, lParam);
        return 0;
    case TTM_TRACKPOSITION:
        state->trackPoint = MessagePoint(lParam);
        if (state->track) Refresh(tip, *state);
        return 0;
    case TTM_SETMAXTIPWIDTH: {
        const int previous = state->maxWidth;
        state->maxWidth = std::max(static_cast<int>(lParam), -1);
        Refresh(tip, *state);
        return previous;
    }
    case TTM_GETMAXTIPWIDTH:
        return state->maxWidth;
    case TTM_POP:
        if (state->phase == Phase::kShown) PopHover(tip, *state);
        return 0;
    case TTM_ADDTOOLW:
        return AddTool(tip, *state, lParam);
    case TTM_DELTOOLW:
        DeleteTool(tip, *state, lParam);
        return 0;
    case TTM_UPDATETIPTEXTW:
        UpdateText(tip, *state, lParam);
        return 0;
    case TTM_GETCURRENTTOOLW:
        return CurrentTool(*state, lParam);
    default:
        return DefWindowProcW(tip, message, wParam, lParam);
    }
}

const ControlClassRegistrar g_toolTipRegistrar(TOOLTIPS_CLASSW, ToolTipProc, CS_HREDRAW | CS_VREDRAW | CS_SAVEBITS);

}  // namespace
}  // namespace kqplatform::wm::tooltip
