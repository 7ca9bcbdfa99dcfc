// Window contexts on the rasters of top-level windows, the screen context,
// and captures of windows as PNG files (on demand and for every dialog when
// it settles while KQ_SCREENSHOTS names a folder).
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include "platform/src/windows/Caret.h"
#include "platform/src/gdi/GdiContext.h"
#include "platform/src/files/PathText.h"
#include "platform/src/windows/WindowManager.h"
#include "platform/PlatformTesting.h"
#include "platform/system/WinError.h"
#include "platform/windows/WinIcon.h"
#include "platform/windows/WinMenu.h"
#include "platform/gdi/WinUserDraw.h"

namespace kqplatform::gdi {
namespace {

// Captures add these strips above the window's own pixels: a window 200 high with caption and menu
// gives a picture 239 high.
constexpr int kCaptionHeight = 20;
constexpr int kMenuBarHeight = 19;

struct Rasters {
    // Keyed by top-level window; an entry lives until DropWindowRaster. Used only under Lock().
    std::map<HWND, std::shared_ptr<Surface>> tops;
};

Rasters& Store() {
    static auto* store = new Rasters;
    return *store;
}

// Without an overlap the result is a box of size zero, never one with crossed edges: 0 to 10 and
// 20 to 30 give 20 to 20. Loops and widths can use it without a test.
RECT Intersect(const RECT& a, const RECT& b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

// The raster of a top-level window at its current size: a new one is white,
// a resized one keeps what it held where the two overlap. Caller holds Lock().
std::shared_ptr<Surface> RasterFor(HWND top, SIZE size) {
    // At least one pixel each way, so that a window of size zero still has a raster to point into.
    int width = std::max<int>(size.cx, 1), height = std::max<int>(size.cy, 1);
    // A reference into the map: a missing entry is created empty here, and the assignment at the
    // end stores the new raster in it.
    std::shared_ptr<Surface>& raster = Store().tops[top];
    if (raster && raster->width == width && raster->height == height) return raster;
    auto made = std::make_shared<Surface>();
    made->width = width;
    made->height = height;
    // Copies of one white row, a block copy each.
    const std::vector<uint32_t> white(static_cast<size_t>(width), 0xFFFFFF);
    made->pixels.reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) made->pixels.insert(made->pixels.end(), white.begin(), white.end());
    // Old and new share the top left corner. The copy goes row by row because the row lengths
    // differ.
    if (raster) {
        const size_t kept = static_cast<size_t>(std::min(width, raster->width));
        for (int y = 0; y < std::min(height, raster->height); ++y) {
            const uint32_t* from = &raster->pixels[static_cast<size_t>(y) * raster->width];
            std::copy(from, from + kept, &made->pixels[static_cast<size_t>(y) * width]);
        }
    }
    // Contexts keep the raster they were made with, so one made before a resize goes on drawing
    // into the older one.
    raster = made;
    return raster;
}

// What a capture needs of the window manager, read under its lock.
struct Scene {
    struct Layer {
        HWND top;
        RECT screen;  // the window's rectangle on the screen
    };
    // The captured window on the screen, without the added strips.
    RECT target{};
    bool caption = false;
    std::u16string title;
    HICON icon = nullptr;  // drawn at the caption's left
    std::vector<Layer> layers;  // visible top-level windows, bottom first
};

// Copies everything under the window manager's lock and lets go of it, so the painting afterwards
// does not hold it. Fails for an unknown window and for the root.
bool SceneOf(HWND window, Scene& scene) {
    using namespace kqplatform::wm;
    State& state = GetState();
    std::lock_guard<std::mutex> guard(state.lock);
    std::shared_ptr<Window> found = FindLocked(window);
    if (!found || found->root) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    POINT origin = ScreenOriginLocked(*found);
    scene.target = RECT{origin.x, origin.y, origin.x + found->rect.right - found->rect.left,
                        origin.y + found->rect.bottom - found->rect.top};
    std::shared_ptr<Window> top = TopLevelLocked(found);
    // WS_CAPTION consists of two bits, one of them the plain border's, so both must be compared; a
    // border alone is no caption. A child window gets no caption strip.
    scene.caption = top == found && (found->style & WS_CAPTION) == WS_CAPTION;
    scene.title = found->text;
    if (scene.caption) scene.icon = CaptionIconLocked(*found);
    std::shared_ptr<Window> desktop = FindLocked(state.desktop);
    // Walked backwards because the list has the topmost window first, while the capture paints
    // from the bottom up.
    for (auto it = desktop->children.rbegin(); it != desktop->children.rend(); ++it) {
        std::shared_ptr<Window> layer = FindLocked(*it);
        if (!layer || !(layer->style & WS_VISIBLE)) continue;
        scene.layers.push_back(Scene::Layer{layer->handle, layer->rect});
    }
    // The captured window's own picture even while it is hidden.
    if (!(top->style & WS_VISIBLE) || top->messageOnly) scene.layers.push_back(Scene::Layer{top->handle, top->rect});
    return true;
}

// A file name's part made of a window text: letters, digits and a few marks.
std::string FileWord(const std::u16string& text) {
    // For example "&Save  as: x*" becomes "Save as_ x_": the mnemonic mark goes, blanks are joined
    // and other signs turn into "_".
    std::string out;
    for (char16_t c : text) {
        // Bounds the length of the name; the limit counts characters kept, not those read.
        if (out.size() >= 60) break;
        bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u' ' ||
                     c == u'-' || c == u'_' || c == u'(' || c == u')' || c == u',';
        if (c == u'&' || (c == u' ' && (out.empty() || out.back() == ' '))) continue;
        out += plain ? static_cast<char>(c) : '_';
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    // A text with nothing left, such as one of blanks only, still needs a name.
    return out.empty() ? std::string("untitled") : out;
}

struct ScreenshotState {
    std::mutex lock;
    std::string test;     // "<suite>.<test>", the folder of its screenshots
    // Compared with the folder about to be used, so a new test is noticed by its path. Only the
    // latest one is remembered.
    std::string cleared;  // the folder emptied by this process
    // The number of the last screenshot in that folder; it starts again with each new one.
    int count = 0;
};

ScreenshotState& Screenshots() {
    static auto* state = new ScreenshotState;
    return *state;
}

}  // namespace

// Gives a context that draws into the raster of the window's top-level window, shifted and clipped
// to the window's place there. The optional clip is in the window's own coordinates.
HDC MakeWindowDc(HWND window, const RECT* clip) {
    wm::Placement placement;
    SIZE client{};
    {
        // This lock is released before Lock() is taken below, so the two are not held together
        // here.
        std::lock_guard<std::mutex> guard(wm::GetState().lock);
        std::shared_ptr<wm::Window> found = wm::FindLocked(window);
        if (!found || !wm::PlacementLocked(*found, placement)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        client = SIZE{found->rect.right - found->rect.left, found->rect.bottom - found->rect.top};
    }
    auto guard = Lock();
    auto dc = std::make_unique<Dc>();
    dc->kind = DcKind::Screen;
    // A child and its parent share one raster, that of their top-level window, so what they draw
    // is already composed.
    dc->raster = RasterFor(placement.top, placement.topSize);
    dc->width = std::max<int>(client.cx, 1);
    dc->height = std::max<int>(client.cy, 1);
    dc->view = true;
    // Cut to the raster as well, as the placement may reach beyond its pixels.
    dc->viewBounds = Intersect(placement.visible, RECT{0, 0, dc->raster->width, dc->raster->height});
    DcState& state = dc->state;
    // Moves the window's corner to its place in the raster: without mirroring, a child at (30, 40)
    // draws its point (0, 0) there.
    state.deviceOrigin = POINT{placement.rect.left, placement.rect.top};
    if (placement.mirrored) state.layout = LAYOUT_RTL;
    state.layoutWidth = client.cx;
    state.clipped = true;
    state.clip = dc->viewBounds;
    // Must come after the origin and layout are set, because ToDeviceRect reads them. The caller's
    // clip can only narrow the visible part.
    if (clip != nullptr) state.clip = Intersect(state.clip, ToDeviceRect(state, *clip));
    return AddDc(std::move(dc));
}

// Has no effect for a window that never had a raster.
void DropWindowRaster(HWND window) {
    auto guard = Lock();
    Store().tops.erase(window);
}

}  // namespace kqplatform::gdi

namespace kqplatform::wm {

// Does nothing unless the variable names a folder. The window may be a page within a dialog: the
// picture then shows the whole top-level window, and the page's text joins the file name.
void CaptureDialog(HWND dialog) {
    const char* folder = std::getenv("KQ_SCREENSHOTS");
    if (folder == nullptr || *folder == '\0') return;
    std::u16string caption, page;
    {
        std::lock_guard<std::mutex> guard(GetState().lock);
        std::shared_ptr<Window> found = FindLocked(dialog);
        if (!found) return;
        std::shared_ptr<Window> top = TopLevelLocked(found);
        caption = top->text;
        if (top != found) page = found->text;
        // From here on the handle is the top-level window's.
        dialog = top->handle;
    }
    kqplatform::gdi::ScreenshotState& shots = kqplatform::gdi::Screenshots();
    std::filesystem::path file;
    {
        std::lock_guard<std::mutex> guard(shots.lock);
        std::filesystem::path directory(folder);
        // Without a test name the pictures go straight into the given folder.
        if (!shots.test.empty()) directory /= shots.test;
        std::error_code ignored;
        // Screenshots of an earlier run of the same test go first.
        if (shots.cleared != directory.string()) {
            // Only a test's own subfolder is emptied, never the folder the user named. Errors are
            // ignored, so a failure here does not stop the test.
            if (!shots.test.empty()) std::filesystem::remove_all(directory, ignored);
            shots.cleared = directory.string();
            shots.count = 0;
        }
        std::filesystem::create_directories(directory, ignored);
        char number[16];
        // Incremented first, so numbering starts at 001. A page "General" of the dialog "Options"
        // gives "001-Options-General.png".
        std::snprintf(number, sizeof number, "%03d", ++shots.count);
        std::string name = std::string(number) + "-" + kqplatform::gdi::FileWord(caption);
        if (!page.empty()) name += "-" + kqplatform::gdi::FileWord(page);
        file = directory / (name + ".png");
    }
    // The lock on the screenshot state is already released at this point, so it is not held while
    // the picture is made.
    std::u16string wide = kqplatform::WidePath(file.string());
    PlatformCaptureWindow(dialog, wide.c_str());
}

}  // namespace kqplatform::wm

using namespace kqplatform::gdi;

HDC GetDC(HWND window) {
    if (window != nullptr) return MakeWindowDc(window, nullptr);
    auto guard = Lock();
    auto dc = std::make_unique<Dc>();
    // The screen context gets the screen's size but no raster here, unlike one for a window.
    dc->kind = DcKind::Screen;
    dc->width = kqplatform::wm::kScreenWidth;
    dc->height = kqplatform::wm::kScreenHeight;
    return AddDc(std::move(dc));
}

// The window is not looked at; the context alone tells what to release.
int ReleaseDC(HWND, HDC hdc) { return ReleaseContext(hdc) ? 1 : 0; }

// Builds the picture in a memory bitmap: menu and caption strips through the drawing calls, then
// the windows' pixels, then the carets, and writes it as a PNG file.
BOOL PlatformCaptureWindow(HWND window, LPCWSTR path) {
    Scene scene;
    if (path == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!SceneOf(window, scene)) return FALSE;
    const int width = std::max<int>(scene.target.right - scene.target.left, 1);
    const int height = std::max<int>(scene.target.bottom - scene.target.top, 1);
    HMENU bar = scene.caption ? GetMenu(window) : nullptr;
    const int captionStrip = scene.caption ? kCaptionHeight : 0;
    // The height of all that is added on top; rows of the window itself are shifted down by it.
    const int strip = captionStrip + (bar != nullptr ? kMenuBarHeight : 0);
    HDC canvas = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(width, height + strip, 1, 32, nullptr);
    HGDIOBJ previous = SelectObject(canvas, bitmap);
    if (bar != nullptr) {
        // The menu bar under the caption: its titles side by side.
        RECT band{0, captionStrip, width, strip};
        FillRect(canvas, &band, GetSysColorBrush(COLOR_MENUBAR));
        SetBkMode(canvas, TRANSPARENT);
        SetTextColor(canvas, GetSysColor(COLOR_MENUTEXT));
        RECT title{6, captionStrip, width, strip};
        for (int i = 0; i < GetMenuItemCount(bar); ++i) {
            WCHAR text[64] = {};
            GetMenuStringW(bar, static_cast<UINT>(i), text, 64, MF_BYPOSITION);
            // Measured on a copy because DT_CALCRECT overwrites the right and bottom edges. The
            // title's own rectangle keeps reaching to the window's edge.
            RECT measured = title;
            DrawTextW(canvas, text, -1, &measured, DT_SINGLELINE | DT_CALCRECT);
            DrawTextW(canvas, text, -1, &title, DT_SINGLELINE | DT_VCENTER);
            // The next title begins 12 pixels behind the measured end: one from 6 to 36 puts the
            // next at 48.
            title.left = measured.right + 12;
        }
    }
    if (captionStrip > 0) {
        RECT band{0, 0, width, captionStrip};
        FillRect(canvas, &band, GetSysColorBrush(COLOR_ACTIVECAPTION));
        RECT text{6, 0, width - 6, captionStrip};
        const int iconSize = GetSystemMetrics(SM_CXSMICON);
        // The 16 pixel icon sits at 4, two pixels from the top, and the text moves to 24. Without
        // an icon, or if drawing it fails, the text stays at 6.
        if (scene.icon != nullptr &&
            DrawIconEx(canvas, 4, (captionStrip - iconSize) / 2, scene.icon, iconSize, iconSize, 0, nullptr, DI_NORMAL))
            text.left = 8 + iconSize;
        // Drawn with DT_NOPREFIX, so an "&" in a caption shows as itself, while in the menu titles
        // it marks the mnemonic.
        std::u16string title = scene.title;
        SetBkMode(canvas, TRANSPARENT);
        SetTextColor(canvas, GetSysColor(COLOR_WINDOWTEXT));
        if (!title.empty())
            DrawTextW(canvas, title.data(), static_cast<int>(title.size()), &text,
                      DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    const std::vector<RECT> carets = kqplatform::wm::ShownCaretRects();
    bool written = false;
    {
        auto guard = Lock();
        Dc* dc = FindDc(canvas);
        Surface& out = static_cast<Bitmap*>(dc->state.bitmap.get())->surface;
        // Painted bottom first, so a later layer covers an earlier one where they overlap.
        for (const Scene::Layer& layer : scene.layers) {
            SIZE size{layer.screen.right - layer.screen.left, layer.screen.bottom - layer.screen.top};
            // A window that was never drawn gets a white raster here, at the size used to index it
            // below.
            std::shared_ptr<Surface> raster = RasterFor(layer.top, size);
            // Within both rectangles, which keeps the row and column offsets below in range.
            RECT area = Intersect(layer.screen, scene.target);
            for (LONG y = area.top; y < area.bottom; ++y) {
                const uint32_t* from = &raster->pixels[static_cast<size_t>(y - layer.screen.top) * raster->width];
                // With the target at (100, 50), a layer at (80, 50) and a strip of 20, screen
                // point (100, 50) is read from column 20, row 0 and written to column 0, row 20.
                uint32_t* to = &out.pixels[static_cast<size_t>(y - scene.target.top + strip) * out.width];
                for (LONG x = area.left; x < area.right; ++x)
                    to[x - scene.target.left] = from[x - layer.screen.left];
            }
        }
        // Carets are not part of the rasters, so they are put on the finished picture by inverting
        // the colour bits: white becomes black, and the top byte stays.
        for (const RECT& caret : carets) {
            const RECT area = Intersect(caret, scene.target);
            for (LONG y = area.top; y < area.bottom; ++y)
                for (LONG x = area.left; x < area.right; ++x)
                    out.pixels[static_cast<size_t>(y - scene.target.top + strip) * out.width + (x - scene.target.left)] ^=
                        0x00FFFFFFu;
        }
        written = WritePng(out, kqplatform::NarrowPath(kqplatform::WideFrom(path)));
    }
    // Saved before the clean-up, whose calls may set an error of their own; after a failed write
    // it is put back for the caller.
    const DWORD cause = GetLastError();
    // The bitmap has to be taken out of the context before it is deleted.
    SelectObject(canvas, previous);
    DeleteObject(bitmap);
    DeleteDC(canvas);
    if (!written) SetLastError(cause);
    return written ? TRUE : FALSE;
}

// Slashes become "_" so that the name stays a single folder: "Sizes/Text.Draw" gives
// "Sizes_Text.Draw". A null name clears it. The numbering restarts at the next CaptureDialog,
// which sees the changed path.
void PlatformSetRunningTestName(const char* name) {
    ScreenshotState& shots = Screenshots();
    std::lock_guard<std::mutex> guard(shots.lock);
    std::string folder;
    for (const char* c = name; c != nullptr && *c != '\0'; ++c) folder += (*c == '/' || *c == '\\') ? '_' : *c;
    shots.test = folder;
}
