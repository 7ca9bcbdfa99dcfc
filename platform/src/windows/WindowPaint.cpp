// The paint cycle: update rectangles, WM_PAINT from the queue, BeginPaint
// and EndPaint, invalidation, validation and painting at once.
#include <algorithm>
#include <cstdlib>
#include "platform/src/gdi/GdiContext.h"
#include "platform/src/windows/WindowManager.h"
#include "platform/system/WinError.h"
#include "platform/gdi/WinPaint.h"
#include "platform/process/WinThread.h"
#include "platform/gdi/WinUserDraw.h"

namespace kqplatform::wm {
namespace {

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (Empty(r)) r = RECT{0, 0, 0, 0};
    return r;
}

RECT Union(const RECT& a, const RECT& b) {
    if (Empty(a)) return b;
    if (Empty(b)) return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

RECT ClientOf(const Window& window) {
    return RECT{0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top};
}

bool Mirrored(const Window& window) { return (window.exStyle & WS_EX_LAYOUTRTL) != 0; }

// The window and its ancestors are shown (message-only windows never are).
bool ShownLocked(const Window& window) {
    const Window* current = &window;
    std::shared_ptr<Window> holder;
    while (current && !current->root) {
        if (!(current->style & WS_VISIBLE)) return false;
        holder = FindLocked(current->parent);
        current = holder.get();
    }
    return current && !current->messageOnly;
}

bool HeldLocked(const Window& window) {
    const Window* current = &window;
    std::shared_ptr<Window> holder;
    while (current && !current->root) {
        if (current->redrawHeld) return true;
        holder = FindLocked(current->parent);
        current = holder.get();
    }
    return false;
}

bool DueLocked(const Window& window) { return window.invalid && ShownLocked(window) && !HeldLocked(window); }

// The windows of window's tree, parents before children.
void CollectLocked(const Window& window, std::vector<std::shared_ptr<Window>>& out) {
    for (HWND child : window.children) {
        if (std::shared_ptr<Window> found = FindLocked(child)) {
            out.push_back(found);
            CollectLocked(*found, out);
        }
    }
}

// A rectangle of the parent's client coordinates in the child's.
RECT ToChild(const Window& parent, const Window& child, const RECT& r) {
    RECT local = Intersect(r, child.rect);
    if (Empty(local)) return local;
    if (Mirrored(parent) == Mirrored(child)) {
        return RECT{local.left - child.rect.left, local.top - child.rect.top, local.right - child.rect.left,
                    local.bottom - child.rect.top};
    }
    return RECT{child.rect.right - local.right, local.top - child.rect.top, child.rect.right - local.left,
                local.bottom - child.rect.top};
}

void ValidateLocked(Window& window) {
    window.paintTaken = false;
    window.invalid = false;
    window.erase = false;
    window.update = RECT{0, 0, 0, 0};
    ++window.validations;
}

// Removes rect from the update rectangle when what is left is a rectangle.
void SubtractLocked(Window& window, const RECT& rect) {
    ++window.validations;
    if (!window.invalid) return;
    RECT& u = window.update;
    RECT cut = Intersect(u, rect);
    if (Empty(cut)) return;
    if (cut.left == u.left && cut.right == u.right) {
        if (cut.top == u.top && cut.bottom == u.bottom) {
            ValidateLocked(window);
        } else if (cut.top == u.top) {
            u.top = cut.bottom;
        } else if (cut.bottom == u.bottom) {
            u.bottom = cut.top;
        }
    } else if (cut.top == u.top && cut.bottom == u.bottom) {
        if (cut.left == u.left) {
            u.left = cut.right;
        } else if (cut.right == u.right) {
            u.right = cut.left;
        }
    }
}

// Sends WM_PAINT to every due window of the list that belongs to this thread.
void PaintNow(const std::vector<HWND>& windows) {
    const DWORD thread = GetCurrentThreadId();
    for (HWND window : windows) {
        unsigned before = 0;
        {
            std::lock_guard<std::mutex> guard(GetState().lock);
            std::shared_ptr<Window> found = FindLocked(window);
            if (!found || found->threadId != thread || !DueLocked(*found)) continue;
            before = found->validations;
        }
        SendMessageW(window, WM_PAINT, 0, 0);
        AfterPaintDispatch(window, before);
    }
}

// The window and, as RedrawWindow includes them, its descendants.
std::vector<HWND> TreeLocked(const Window& window, bool allChildren, bool noChildren) {
    std::vector<HWND> out{window.handle};
    if (noChildren || (!allChildren && (window.style & WS_CLIPCHILDREN))) return out;
    for (HWND child : window.children) {
        if (std::shared_ptr<Window> found = FindLocked(child)) {
            std::vector<HWND> below = TreeLocked(*found, allChildren, false);
            out.insert(out.end(), below.begin(), below.end());
        }
    }
    return out;
}

std::shared_ptr<Window> FindUsable(HWND window) {
    std::shared_ptr<Window> found = FindLocked(window);
    if (!found || found->root) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return found;
}

}  // namespace

void InvalidateLocked(Window& window, const RECT* rect, bool erase, bool allChildren, bool noChildren) {
    if (window.root || !ShownLocked(window)) return;
    RECT area = rect ? Intersect(*rect, ClientOf(window)) : ClientOf(window);
    if (Empty(area)) return;
    window.update = window.invalid ? Union(window.update, area) : area;
    window.invalid = true;
    window.paintTaken = false;
    window.erase = window.erase || erase;
    if (noChildren || (!allChildren && (window.style & WS_CLIPCHILDREN))) return;
    for (HWND child : window.children) {
        std::shared_ptr<Window> found = FindLocked(child);
        if (!found || !(found->style & WS_VISIBLE)) continue;
        RECT local = ToChild(window, *found, area);
        if (!Empty(local)) InvalidateLocked(*found, &local, erase, allChildren, false);
    }
}

HWND NextPaintLocked(const ThreadQueue& queue, HWND filter) {
    State& state = GetState();
    std::shared_ptr<Window> desktop = FindLocked(state.desktop);
    if (!desktop) return nullptr;
    // Depth first from the top of the order, skipping hidden and held trees.
    std::vector<HWND> pending(desktop->children.rbegin(), desktop->children.rend());
    while (!pending.empty()) {
        HWND handle = pending.back();
        pending.pop_back();
        std::shared_ptr<Window> window = FindLocked(handle);
        if (!window || !(window->style & WS_VISIBLE) || window->redrawHeld) continue;
        if (window->invalid && window->queue.get() == &queue && FilterMatchesLocked(filter, handle)) {
            if (!window->paintTaken || window->paintTakenAt != window->validations) return handle;
            ValidateLocked(*window);  // its WM_PAINT was taken and dropped
        }
        pending.insert(pending.end(), window->children.rbegin(), window->children.rend());
    }
    return nullptr;
}

void AfterPaintDispatch(HWND window, unsigned validationsBefore) {
    std::lock_guard<std::mutex> guard(GetState().lock);
    std::shared_ptr<Window> found = FindLocked(window);
    if (!found) return;
    found->painted = true;
    if (found->validations == validationsBefore && found->invalid) ValidateLocked(*found);
}

void MarkPaintTakenLocked(HWND window) {
    if (std::shared_ptr<Window> found = FindLocked(window)) {
        found->paintTaken = true;
        found->paintTakenAt = found->validations;
    }
}

unsigned ValidationsOf(HWND window) {
    std::lock_guard<std::mutex> guard(GetState().lock);
    std::shared_ptr<Window> found = FindLocked(window);
    return found ? found->validations : 0;
}

std::vector<HWND> TakeSettledDialogsLocked(const ThreadQueue& queue) {
    std::vector<HWND> settled;
    for (const auto& [key, window] : GetState().windows) {
        if (!window->dialog || window->captured || window->queue.get() != &queue || !window->painted ||
            !ShownLocked(*window)) {
            continue;
        }
        std::vector<std::shared_ptr<Window>> tree{window};
        CollectLocked(*window, tree);
        bool due = std::any_of(tree.begin(), tree.end(),
                               [](const std::shared_ptr<Window>& member) { return DueLocked(*member); });
        if (due) continue;
        window->captured = true;
        settled.push_back(window->handle);
    }
    // Top-level dialogs before the pages inside them, then by age.
    std::sort(settled.begin(), settled.end(), [](HWND a, HWND b) {
        bool aTop = TopLevelLocked(FindLocked(a))->handle == a, bTop = TopLevelLocked(FindLocked(b))->handle == b;
        if (aTop != bTop) return aTop;
        return reinterpret_cast<ULONG_PTR>(a) < reinterpret_cast<ULONG_PTR>(b);
    });
    return settled;
}

bool PlacementLocked(const Window& window, Placement& out) {
    if (window.root) return false;
    RECT rect = ClientOf(window);
    RECT visible = rect;
    const Window* current = &window;
    std::shared_ptr<Window> holder;
    for (;;) {
        std::shared_ptr<Window> parent = FindLocked(current->parent);
        if (!parent || parent->root) break;
        // current's rectangle in its parent's real (unmirrored) client coordinates.
        LONG width = parent->rect.right - parent->rect.left;
        RECT place = current->rect;
        if (Mirrored(*parent)) place = RECT{width - current->rect.right, place.top, width - current->rect.left, place.bottom};
        auto shift = [&](RECT& r) {
            r = RECT{r.left + place.left, r.top + place.top, r.right + place.left, r.bottom + place.top};
        };
        shift(rect);
        shift(visible);
        visible = Intersect(visible, ClientOf(*parent));
        holder = parent;
        current = holder.get();
    }
    out.top = current->handle;
    out.rect = rect;
    out.visible = visible;
    out.topSize = SIZE{current->rect.right - current->rect.left, current->rect.bottom - current->rect.top};
    out.mirrored = Mirrored(window);
    return true;
}

void CaptureBeforeDestroy(HWND window) {
    const char* folder = std::getenv("KQ_SCREENSHOTS");
    if (folder == nullptr || *folder == '\0') return;
    std::vector<HWND> tree;
    {
        std::lock_guard<std::mutex> guard(GetState().lock);
        std::shared_ptr<Window> found = FindLocked(window);
        if (!found || !found->dialog || found->captured || found->destroying ||
            found->threadId != GetCurrentThreadId() || !ShownLocked(*found)) {
            return;
        }
        found->captured = true;
        std::vector<std::shared_ptr<Window>> members{found};
        CollectLocked(*found, members);
        for (const auto& member : members) tree.push_back(member->handle);
    }
    PaintNow(tree);
    CaptureDialog(window);
}

LRESULT DefPaintProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        // A child's WS_BORDER (without a caption) is its one-pixel frame,
        // inside the client area as there is no other.
        PAINTSTRUCT paint;
        if (HDC dc = BeginPaint(window, &paint)) {
            const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
            if ((style & WS_CHILD) && (style & WS_CAPTION) == WS_BORDER) {
                RECT c{};
                GetClientRect(window, &c);
                HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME);
                const RECT edges[] = {{0, 0, c.right, 1}, {0, c.bottom - 1, c.right, c.bottom}, {0, 0, 1, c.bottom},
                                      {c.right - 1, 0, c.right, c.bottom}};
                for (const RECT& edge : edges) FillRect(dc, &edge, frame);
            }
            EndPaint(window, &paint);
        }
        return 0;
    }
    case WM_ERASEBKGND: {
        HBRUSH brush = nullptr;
        bool dialog = false;
        {
            std::lock_guard<std::mutex> guard(GetState().lock);
            std::shared_ptr<Window> found = FindLocked(window);
            if (!found) return 0;
            dialog = found->dialog != nullptr;
            if (found->windowClass) brush = found->windowClass->background;
        }
        if (dialog) {
            brush = reinterpret_cast<HBRUSH>(SendMessageW(window, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(window)));
        } else if (reinterpret_cast<ULONG_PTR>(brush) > 0 && reinterpret_cast<ULONG_PTR>(brush) <= COLOR_MENUBAR + 1) {
            // A system colour index + 1, as classes may name their background.
            brush = GetSysColorBrush(static_cast<int>(reinterpret_cast<ULONG_PTR>(brush)) - 1);
        }
        if (brush == nullptr) return 0;
        RECT client{};
        GetClientRect(window, &client);
        return FillRect(reinterpret_cast<HDC>(wParam), &client, brush) ? 1 : 0;
    }
    case WM_SETREDRAW: {
        std::lock_guard<std::mutex> guard(GetState().lock);
        if (std::shared_ptr<Window> found = FindLocked(window)) found->redrawHeld = wParam == FALSE;
        return 0;
    }
    default: {
        // WM_CTLCOLOR*: the standard colours; windows and edits on the window colour.
        auto dc = reinterpret_cast<HDC>(wParam);
        bool onWindow = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(onWindow ? COLOR_WINDOW : COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(onWindow ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    }
}

}  // namespace kqplatform::wm

using namespace kqplatform::wm;

HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
    if (paint == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    RECT area{0, 0, 0, 0};
    bool erase = false;
    {
        std::lock_guard<std::mutex> guard(GetState().lock);
        std::shared_ptr<Window> found = FindUsable(window);
        if (!found) return nullptr;
        if (found->invalid) area = found->update;
        erase = found->erase;
        ValidateLocked(*found);
        found->painted = true;
    }
    HDC dc = kqplatform::gdi::MakeWindowDc(window, &area);
    if (dc == nullptr) return nullptr;
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    paint->rcPaint = area;
    if (erase) paint->fErase = SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (paint == nullptr) return FALSE;
    ReleaseDC(window, paint->hdc);
    return TRUE;
}

BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags) {
    if (region != nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const bool allChildren = (flags & RDW_ALLCHILDREN) != 0, noChildren = (flags & RDW_NOCHILDREN) != 0;
    std::vector<HWND> tree;
    {
        std::lock_guard<std::mutex> guard(GetState().lock);
        std::shared_ptr<Window> found = FindUsable(window);
        if (!found) return FALSE;
        if (flags & RDW_INVALIDATE) {
            InvalidateLocked(*found, rect, (flags & RDW_ERASE) != 0, allChildren, noChildren);
            // A window of another thread: its waiting queue has a paint to take.
            if (found->queue) found->queue->wake.notify_all();
        } else if (flags & RDW_VALIDATE) {
            for (HWND member : TreeLocked(*found, allChildren, noChildren)) {
                std::shared_ptr<Window> target = FindLocked(member);
                if (!target) continue;
                if (member == window && rect != nullptr) {
                    SubtractLocked(*target, *rect);
                } else {
                    ValidateLocked(*target);
                }
            }
        } else if (flags & RDW_NOERASE) {
            found->erase = false;
        }
        if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) tree = TreeLocked(*found, allChildren, noChildren);
    }
    PaintNow(tree);
    return TRUE;
}

BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    return RedrawWindow(window, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0u));
}

BOOL ValidateRect(HWND window, const RECT* rect) {
    std::lock_guard<std::mutex> guard(GetState().lock);
    std::shared_ptr<Window> found = FindUsable(window);
    if (!found) return FALSE;
    if (rect == nullptr) {
        ValidateLocked(*found);
    } else {
        SubtractLocked(*found, *rect);
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase) {
    bool eraseNow = false;
    bool invalid = false;
    {
        std::lock_guard<std::mutex> guard(GetState().lock);
        std::shared_ptr<Window> found = FindUsable(window);
        if (!found) return FALSE;
        invalid = found->invalid;
        if (rect) *rect = invalid ? found->update : RECT{0, 0, 0, 0};
        if (invalid && erase && found->erase) {
            eraseNow = true;
            found->erase = false;
        }
    }
    if (eraseNow) {
        HDC dc = GetDC(window);
        SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        ReleaseDC(window, dc);
    }
    return invalid ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND window) {
    {
        std::lock_guard<std::mutex> guard(GetState().lock);
        if (!FindUsable(window)) return FALSE;
    }
    PaintNow({window});
    return TRUE;
}
