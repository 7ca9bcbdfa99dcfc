// The colour dialog: the built-in template, the swatch grids, the mixer,
// and the answers tests queue.
#include <algorithm>
#include <cmath>
#include <deque>
#include <mutex>
#include <string>
#include <vector>
#include "platform/src/dialogs/CommonDialogError.h"
#include "platform/src/windows/TemplateBuilder.h"
#include "platform/src/windows/WindowManager.h"
#include "platform/PlatformTesting.h"
#include "platform/dialogs/WinChooseDialogs.h"
#include "platform/dialogs/WinCommDlg.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinEdit.h"
#include "platform/windows/WinInput.h"
#include "platform/gdi/WinPaint.h"
#include "platform/gdi/WinUserDraw.h"

namespace kqplatform::colordialog {
namespace {

// Runs the modal colour dialog: Run checks the request, builds a template in memory and blocks
// until the dialog ends. One ColorRun on Run's stack holds the state, and the dialog and its
// swatch windows reach it through pointers kept in their window data. Swatch clicks and typed
// mixer numbers meet in SetCurrent, and OK copies the colour and the custom cells back to the
// caller. A timer plays queued answers as clicks and edits on the real controls, so they take the
// same path as a user's. The answer store is shared between dialogs and test calls under its
// mutex.
constexpr UINT_PTR kColorAnswerTimer = 0x4343;
constexpr UINT kColorAnswerPeriod = 10;
// Run drops the oldest record once the list grows past this, so the 101st dialog pushes out the
// first.
constexpr size_t kColorMaxRecords = 100;
const char16_t kSwatchClass[] = u"KqColorSwatches";
constexpr int kMixerLabel = 0x7e2;  // the labels' ids are clear of Windows' control ids
constexpr short kNarrowWidth = 148, kWideWidth = 300;

struct ColorAnswerStore {
    std::mutex lock;
    std::deque<PlatformColorDialogAnswer> queued;
    std::deque<PlatformColorDialogRecord> records;
};

// Allocated on first use and deliberately left allocated, so the store stays valid even while
// other static objects are being destroyed.
ColorAnswerStore& ColorAnswers() {
    static auto* store = new ColorAnswerStore;
    return *store;
}

// Hue, saturation and luminosity on the 0 to 240 scale of the mixer.
struct Hsl {
    int hue = 0, saturation = 0, luminosity = 0;
};

Hsl ToHsl(COLORREF colour) {
    const double r = GetRValue(colour) / 255.0, g = GetGValue(colour) / 255.0, b = GetBValue(colour) / 255.0;
    const double high = std::max({r, g, b}), low = std::min({r, g, b}), l = (high + low) / 2;
    double h = 0, s = 0;
    // A grey has equal channels and keeps hue and saturation at 0; the test also keeps the
    // divisions by d away from zero.
    if (high > low) {
        const double d = high - low;
        // Light colours are measured against their distance from white. RGB(255, 128, 128) has l
        // near 0.75 and d equal to 2 - high - low, so it counts as fully saturated.
        s = l > 0.5 ? d / (2 - high - low) : d / (high + low);
        // h counts sixths of the colour circle, starting at red. Adding 6 keeps it from going
        // negative when blue exceeds green, as in a purplish red.
        if (high == r) h = (g - b) / d + (g < b ? 6 : 0);
        else if (high == g) h = (b - r) / d + 2;
        else h = (r - g) / d + 4;
        h /= 6;
    }
    // The remainder folds the top of the circle back to 0: RGB(255, 0, 1) gives about 239.8, which
    // rounds to 240 and becomes hue 0. RGB(0, 128, 0) gives 80, 240, 60.
    return Hsl{static_cast<int>(std::lround(h * 240)) % 240, static_cast<int>(std::lround(s * 240)),
               static_cast<int>(std::lround(l * 240))};
}

// p and q are the lowest and highest channel values and t is the channel's place on the circle.
// The callers stray at most a third outside 0 to 1, so a single wrap is enough.
double HueChannel(double p, double q, double t) {
    if (t < 0) t += 1;
    if (t > 1) t -= 1;
    // Over the circle a channel climbs from p to q in the first sixth, stays at q up to a half,
    // falls back by two thirds and rests at p.
    if (t < 1.0 / 6) return p + (q - p) * 6 * t;
    if (t < 0.5) return q;
    if (t < 2.0 / 3) return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

// Takes fractions from 0 to 1, not the mixer's 240 scale, so MixerTyped divides first.
COLORREF FromHsl(double h, double s, double l) {
    if (s <= 0) {
        const int v = static_cast<int>(std::lround(l * 255));
        return RGB(v, v, v);
    }
    // For h 0, s 1, l 0.5 this gives q 1 and p 0; red is read at one third and gets 255, green and
    // blue get 0.
    const double q = l < 0.5 ? l * (1 + s) : l + s - l * s, p = 2 * l - q;
    auto channel = [&](double t) { return static_cast<int>(std::lround(HueChannel(p, q, t) * 255)); };
    return RGB(channel(h + 1.0 / 3), channel(h), channel(h - 1.0 / 3));
}

// 6 rows of 8: five rows of eight hues from light to dark, then greys from white to black.
std::vector<COLORREF> BasicColours() {
    std::vector<COLORREF> colours;
    const double lightness[] = {0.85, 0.7, 0.5, 0.35, 0.2};
    const double hues[] = {0, 30, 60, 120, 180, 220, 270, 310};
    // Lightness is the outer loop because the grid fills row by row, so each row of eight shares
    // one lightness.
    for (double l : lightness)
        for (double h : hues) colours.push_back(FromHsl(h / 360, 1, l));
    for (int i = 0; i < 8; ++i) {
        // Integer steps that still end exactly on black: 255, 219, 183 and so on down to 0 at i =
        // 7.
        const int v = 255 - i * 255 / 7;
        colours.push_back(RGB(v, v, v));
    }
    return colours;
}

// The grid a swatch window shows (its GWLP_USERDATA).
struct SwatchGrid {
    // CellRect divides by columns and rows, so neither may be zero. A selected of -1 means no cell
    // is marked.
    int columns = 8, rows = 1;
    std::vector<COLORREF> colours;
    int selected = -1;
};

// Maps an index to client pixels, row by row. In an 8-column grid with cells of 35 by 20, index 10
// is column 2 of row 1, or (70, 20) to (105, 40). Division remainders stay as an unused strip at
// the right and bottom. Painting, hit testing and ClickCell share this, so they agree on where a
// cell is.
RECT CellRect(HWND window, const SwatchGrid& grid, int index) {
    RECT client{};
    GetClientRect(window, &client);
    const int w = client.right / grid.columns, h = client.bottom / grid.rows;
    const int x = index % grid.columns, y = index / grid.columns;
    return RECT{x * w, y * h, x * w + w, y * h + h};
}

// A negative amount grows the rectangle, which SwatchProc uses for the outer selection frame.
void Shrink(RECT& r, int by) {
    r.left += by;
    r.top += by;
    r.right -= by;
    r.bottom -= by;
}

void Frame(HDC dc, const RECT& r, HBRUSH brush) {
    // Four strips one pixel thick; FillRect leaves out the right and bottom edges, hence the + 1
    // and - 1.
    const RECT edges[] = {{r.left, r.top, r.right, r.top + 1},
                          {r.left, r.bottom - 1, r.right, r.bottom},
                          {r.left, r.top, r.left + 1, r.bottom},
                          {r.right - 1, r.top, r.right, r.bottom}};
    for (const RECT& edge : edges) FillRect(dc, &edge, brush);
}

LRESULT CALLBACK SwatchProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Null until InitColorDialog attaches a grid, so messages sent during window creation must
    // cope without one.
    auto* grid = reinterpret_cast<SwatchGrid*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (grid != nullptr) {
            for (int i = 0; i < static_cast<int>(grid->colours.size()); ++i) {
                RECT cell = CellRect(window, *grid, i);
                HBRUSH frame = CreateSolidBrush(i == grid->selected ? RGB(0, 0, 0) : RGB(128, 128, 128));
                // The two-pixel margin leaves room for the selected cell's extra frame, which
                // grows outward by one and so stays inside its own cell.
                Shrink(cell, 2);
                Frame(dc, cell, frame);
                DeleteObject(frame);
                if (i == grid->selected) {
                    RECT outer = cell;
                    Shrink(outer, -1);
                    Frame(dc, outer, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                }
                Shrink(cell, 1);
                HBRUSH fill = CreateSolidBrush(grid->colours[i]);
                FillRect(dc, &cell, fill);
                DeleteObject(fill);
            }
        }
        EndPaint(window, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        if (grid == nullptr) return 0;
        // The words are read as signed, so a point left of or above the window comes out negative
        // instead of as a huge positive number.
        const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
        for (int i = 0; i < static_cast<int>(grid->colours.size()); ++i) {
            const RECT cell = CellRect(window, *grid, i);
            // Left and top belong to the cell, right and bottom to its neighbour, so a point on a
            // shared border hits one cell.
            if (x >= cell.left && x < cell.right && y >= cell.top && y < cell.bottom) {
                // The selection must be stored before the message goes out: SendMessageW runs the
                // dialog's handler at once, and that handler reads selected to find the colour.
                grid->selected = i;
                InvalidateRect(window, nullptr, TRUE);
                SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), BN_CLICKED),
                             reinterpret_cast<LPARAM>(window));
                break;
            }
        }
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

void RegisterSwatches() {
    static std::once_flag once;
    // The template names this class, so it has to exist before the dialog is created; later
    // dialogs skip the registration.
    std::call_once(once, [] {
        WNDCLASSW kind{};
        kind.lpfnWndProc = SwatchProc;
        kind.lpszClassName = kSwatchClass;
        // Erasing with this brush is what removes the outer frame of a cell that has lost its
        // selection.
        kind.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        RegisterClassW(&kind);
    });
}

// The windows hold raw pointers to this object and to its three grids, so it must neither move nor
// die while the dialog is up. The modal call in Run guarantees that.
struct ColorRun {
    CHOOSECOLORW* request = nullptr;
    HWND dialog = nullptr;
    SwatchGrid basic, custom, current;
    bool mixerOpen = false;
    bool updating = false;  // edits being set from the current colour
    // The cell the next added colour goes to. It starts at 0, jumps to a clicked custom cell and
    // advances after each addition.
    int nextCustom = 0;
    PlatformColorDialogRecord record;
};

using kqplatform::TemplateBuilder;
// The ordinals that dialog templates use for the predefined button, edit and static classes.
enum : WORD { kColorButton = 0x80, kColorEdit = 0x81, kColorStatic = 0x82 };

void AddSwatches(TemplateBuilder& built, short x, short y, short cx, short cy, WORD id) {
    built.AddClass(WS_TABSTOP, x, y, cx, cy, id, kSwatchClass, u"");
}

// The order matters: SetCurrent pairs these rows by index with its six values, hue, saturation and
// luminosity first, then red, green and blue.
const struct MixerEdit {
    int id, label;
    const char16_t* text;
    short x, y;
} kMixerEdits[] = {{COLOR_HUE, 0x7e3, u"Hu&e:", 152, 100},  {COLOR_SAT, 0x7e4, u"&Sat:", 152, 114},
                   {COLOR_LUM, 0x7e5, u"&Lum:", 152, 128},  {COLOR_RED, 0x7e6, u"&Red:", 226, 100},
                   {COLOR_GREEN, 0x7e7, u"&Green:", 226, 114}, {COLOR_BLUE, 0x7e8, u"Bl&ue:", 226, 128}};

TemplateBuilder BuildColorTemplate() {
    // The mixer's controls are created along with the others, beyond the right edge of the narrow
    // size, so opening it needs no new windows. Positions are in dialog units.
    TemplateBuilder built(DS_MODALFRAME | DS_CENTER | DS_3DLOOK | DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                          kNarrowWidth, 188, u"Color");
    built.Add(SS_LEFT, 4, 4, 140, 9, 0xffff, kColorStatic, u"&Basic colors:");
    AddSwatches(built, 4, 14, 140, 86, COLOR_BOX1);
    built.Add(SS_LEFT, 4, 106, 140, 9, 0xffff, kColorStatic, u"&Custom colors:");
    AddSwatches(built, 4, 116, 140, 28, COLOR_CUSTOM1);
    built.Add(BS_PUSHBUTTON | WS_TABSTOP, 4, 150, 140, 14, COLOR_MIX, kColorButton, u"&Define Custom Colors >>");
    built.Add(BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 170, 44, 14, IDOK, kColorButton, u"OK");
    built.Add(BS_PUSHBUTTON | WS_TABSTOP, 52, 170, 44, 14, IDCANCEL, kColorButton, u"Cancel");
    // The mixer, right of the narrow dialog, shown when it opens.
    built.Add(SS_LEFT, 152, 4, 140, 9, kMixerLabel, kColorStatic, u"Color|Solid");
    AddSwatches(built, 152, 14, 140, 80, COLOR_CURRENT);
    for (const MixerEdit& edit : kMixerEdits) {
        // These labels need ids of their own, unlike the 0xffff ones above, because ShowMixer
        // looks them up to show or hide them.
        built.Add(SS_RIGHT, edit.x, static_cast<short>(edit.y + 2), 34, 9, static_cast<WORD>(edit.label), kColorStatic,
                  edit.text);
        built.Add(ES_NUMBER | WS_BORDER | WS_TABSTOP, static_cast<short>(edit.x + 38), edit.y, 28, 12,
                  static_cast<WORD>(edit.id), kColorEdit, u"");
    }
    built.Add(BS_PUSHBUTTON | WS_TABSTOP, 152, 150, 140, 14, COLOR_ADD, kColorButton, u"&Add to Custom Colors");
    return built;
}

COLORREF CurrentColour(const ColorRun& run) { return run.current.colours[0]; }

void ShowMixer(ColorRun& run, bool show) {
    ShowWindow(GetDlgItem(run.dialog, kMixerLabel), show ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(run.dialog, COLOR_CURRENT), show ? SW_SHOW : SW_HIDE);
    ShowWindow(GetDlgItem(run.dialog, COLOR_ADD), show ? SW_SHOW : SW_HIDE);
    for (const MixerEdit& edit : kMixerEdits) {
        ShowWindow(GetDlgItem(run.dialog, edit.id), show ? SW_SHOW : SW_HIDE);
        ShowWindow(GetDlgItem(run.dialog, edit.label), show ? SW_SHOW : SW_HIDE);
    }
    RECT size{0, 0, show ? kWideWidth : kNarrowWidth, 188};
    // Turns dialog units into pixels for the dialog's own font, so the result must be read after
    // this call.
    MapDialogRect(run.dialog, &size);
    RECT outer{}, client{};
    GetWindowRect(run.dialog, &outer);
    GetClientRect(run.dialog, &client);
    // The mapped size is for the client area, so the caption and borders are added: an outer width
    // of 265 over a client width of 259 adds 6.
    SetWindowPos(run.dialog, nullptr, 0, 0, size.right + (outer.right - outer.left - client.right),
                 size.bottom + (outer.bottom - outer.top - client.bottom), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Opening is one way, so the button has nothing left to do once the mixer is out.
    if (show) EnableWindow(GetDlgItem(run.dialog, COLOR_MIX), FALSE);
    run.mixerOpen = show;
}

void SetEditNumber(HWND dialog, int id, int value) {
    const std::string text = std::to_string(value);
    std::u16string wide(text.begin(), text.end());
    SetDlgItemTextW(dialog, id, wide.c_str());
}

int EditNumber(HWND dialog, int id, int high) {
    BOOL ok = FALSE;
    const UINT value = GetDlgItemInt(dialog, id, &ok, FALSE);
    // An empty or unreadable edit counts as 0 and a number past the limit is clamped, so 999 typed
    // for red acts as 255.
    return ok ? std::min<int>(static_cast<int>(value), high) : 0;
}

// The current colour, shown in its box and in the mixer's edits but the one being typed.
void SetCurrent(ColorRun& run, COLORREF colour, int typedId = 0) {
    run.current.colours[0] = colour;
    InvalidateRect(GetDlgItem(run.dialog, COLOR_CURRENT), nullptr, TRUE);
    // Setting an edit's text sends EN_CHANGE back to the dialog straight away. Without this flag
    // MixerTyped would compute a new colour from half-updated edits.
    run.updating = true;
    const Hsl hsl = ToHsl(colour);
    const int values[] = {hsl.hue, hsl.saturation, hsl.luminosity, GetRValue(colour), GetGValue(colour),
                          GetBValue(colour)};
    const bool typedHsl = typedId >= COLOR_HUE && typedId <= COLOR_LUM;
    const bool typedRgb = typedId >= COLOR_RED && typedId <= COLOR_BLUE;
    for (int i = 0; i < 6; ++i) {
        // Typing in one edit leaves its whole trio alone and rewrites the other trio. Otherwise
        // rounding through RGB could change the numbers under the user's hands.
        if ((i < 3 && typedHsl) || (i >= 3 && typedRgb)) continue;
        SetEditNumber(run.dialog, kMixerEdits[i].id, values[i]);
    }
    run.updating = false;
}

void MixerTyped(ColorRun& run, int id) {
    if (run.updating) return;
    HWND d = run.dialog;
    if (id >= COLOR_RED) {
        SetCurrent(run, RGB(EditNumber(d, COLOR_RED, 255), EditNumber(d, COLOR_GREEN, 255), EditNumber(d, COLOR_BLUE, 255)), id);
    } else {
        // Hue stops at 239 because 240 is the same point on the circle as 0; saturation and
        // luminosity do reach 240.
        SetCurrent(run,
                   FromHsl(EditNumber(d, COLOR_HUE, 239) / 240.0, EditNumber(d, COLOR_SAT, 240) / 240.0,
                           EditNumber(d, COLOR_LUM, 240) / 240.0),
                   id);
    }
}

void InitColorDialog(ColorRun& run) {
    const CHOOSECOLORW& request = *run.request;
    run.basic.rows = 6;
    run.basic.colours = BasicColours();
    run.custom.rows = 2;
    // Reads exactly 16 colours from the caller's array into a copy. The array itself changes when
    // OK is pressed, so Cancel leaves it as it was.
    run.custom.colours.assign(request.lpCustColors, request.lpCustColors + 16);
    run.current.columns = 1;
    // One element must be in place before SetCurrent and CurrentColour, which both index it
    // directly.
    run.current.colours = {(request.Flags & CC_RGBINIT) ? request.rgbResult : RGB(0, 0, 0)};
    SetWindowLongPtrW(GetDlgItem(run.dialog, COLOR_BOX1), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&run.basic));
    SetWindowLongPtrW(GetDlgItem(run.dialog, COLOR_CUSTOM1), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&run.custom));
    SetWindowLongPtrW(GetDlgItem(run.dialog, COLOR_CURRENT), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&run.current));
    const COLORREF first = CurrentColour(run);
    // Marks the starting colour when it is a basic one. Without CC_RGBINIT that is black, the last
    // grey, at index 47.
    for (size_t i = 0; i < run.basic.colours.size(); ++i)
        if (run.basic.colours[i] == first) run.basic.selected = static_cast<int>(i);
    for (const MixerEdit& edit : kMixerEdits) SendDlgItemMessageW(run.dialog, edit.id, EM_LIMITTEXT, 3, 0);
    SetCurrent(run, first);
    // CC_PREVENTFULLOPEN wins when both flags are set: the mixer stays closed and its button is
    // disabled below.
    ShowMixer(run, (request.Flags & CC_FULLOPEN) != 0 && !(request.Flags & CC_PREVENTFULLOPEN));
    if (request.Flags & CC_PREVENTFULLOPEN) EnableWindow(GetDlgItem(run.dialog, COLOR_MIX), FALSE);
    run.record.flags = request.Flags;
    run.record.initial = first;
    // Records the custom colours as the caller passed them, before the user can add more.
    run.record.custom.assign(run.custom.colours.begin(), run.custom.colours.end());
    SetTimer(run.dialog, kColorAnswerTimer, kColorAnswerPeriod, nullptr);
}

// Reads the window's state under the window manager's lock, which is released on return, before
// the tick starts sending messages.
bool ColorSettled(HWND dialog) {
    std::lock_guard<std::mutex> guard(wm::GetState().lock);
    std::shared_ptr<wm::Window> found = wm::FindLocked(dialog);
    return found && found->captured;
}

// A click in the middle of a grid's cell.
void ClickCell(HWND grid, const SwatchGrid& cells, int index) {
    const RECT cell = CellRect(grid, cells, index);
    const LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    SendMessageW(grid, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(grid, WM_LBUTTONUP, 0, at);
}

void ColorAnswerTick(ColorRun& run) {
    // Returning here takes nothing from the queue, so the answer waits for a later tick.
    if (!ColorSettled(run.dialog)) return;
    PlatformColorDialogAnswer answer;
    {
        ColorAnswerStore& store = ColorAnswers();
        std::lock_guard<std::mutex> guard(store.lock);
        // With nothing queued, the default-constructed answer is played instead of leaving the
        // dialog waiting.
        if (!store.queued.empty()) {
            answer = store.queued.front();
            store.queued.pop_front();
        }
    }
    if (answer.kind == PlatformColorDialogAnswer::Cancel) {
        PlatformClickButton(GetDlgItem(run.dialog, IDCANCEL));
        return;
    }
    // The high byte is dropped because RGB leaves it zero, and a stray bit there would defeat the
    // comparisons.
    const COLORREF wanted = answer.colour & 0xFFFFFF;
    auto basic = std::find(run.basic.colours.begin(), run.basic.colours.end(), wanted);
    auto custom = std::find(run.custom.colours.begin(), run.custom.colours.end(), wanted);
    // A colour found in both grids is clicked in the basic one. Colours in neither grid have to go
    // through the mixer.
    if (basic != run.basic.colours.end()) {
        ClickCell(GetDlgItem(run.dialog, COLOR_BOX1), run.basic, static_cast<int>(basic - run.basic.colours.begin()));
    } else if (custom != run.custom.colours.end()) {
        ClickCell(GetDlgItem(run.dialog, COLOR_CUSTOM1), run.custom,
                  static_cast<int>(custom - run.custom.colours.begin()));
    } else {
        if (!run.mixerOpen) PlatformClickButton(GetDlgItem(run.dialog, COLOR_MIX));
        // Checked again because the click may not have opened the mixer; in that case the current
        // colour stays.
        if (run.mixerOpen) {
            // Each edit triggers MixerTyped in turn, so black becomes (10, 0, 0), then (10, 20,
            // 0), then (10, 20, 30).
            SetEditNumber(run.dialog, COLOR_RED, GetRValue(wanted));
            SetEditNumber(run.dialog, COLOR_GREEN, GetGValue(wanted));
            SetEditNumber(run.dialog, COLOR_BLUE, GetBValue(wanted));
        }
    }
    // This has to come after the colour is current and before OK, which copies the custom cells to
    // the caller.
    if (answer.addToCustom) {
        if (!run.mixerOpen) PlatformClickButton(GetDlgItem(run.dialog, COLOR_MIX));
        PlatformClickButton(GetDlgItem(run.dialog, COLOR_ADD));
    }
    PlatformClickButton(GetDlgItem(run.dialog, IDOK));
}

INT_PTR ColorDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* run = reinterpret_cast<ColorRun*>(lParam);
        run->dialog = dialog;
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        InitColorDialog(*run);
        return TRUE;
    }
    auto* run = reinterpret_cast<ColorRun*>(GetWindowLongPtrW(dialog, DWLP_USER));
    // Messages that arrive before WM_INITDIALOG find no run stored and go to the default handling.
    if (run == nullptr) return FALSE;
    switch (message) {
    case WM_TIMER:
        if (wParam != kColorAnswerTimer) return FALSE;
        ColorAnswerTick(*run);
        return TRUE;
    case WM_COMMAND: {
        const WORD id = LOWORD(wParam), code = HIWORD(wParam);
        if (id == IDOK && code == BN_CLICKED) {
            CHOOSECOLORW& request = *run->request;
            // The caller's struct is written here and nowhere else, so a cancelled dialog leaves
            // rgbResult alone.
            request.rgbResult = CurrentColour(*run);
            std::copy(run->custom.colours.begin(), run->custom.colours.end(), request.lpCustColors);
            run->record.chosen = true;
            run->record.result = request.rgbResult;
            run->record.mixed = run->mixerOpen;
            EndDialog(dialog, IDOK);
        } else if (id == IDCANCEL && code == BN_CLICKED) {
            EndDialog(dialog, IDCANCEL);
        } else if (id == COLOR_MIX && code == BN_CLICKED) {
            ShowMixer(*run, true);
        } else if (id == COLOR_BOX1 && code == BN_CLICKED && run->basic.selected >= 0) {
            // The two grids share a single selection, so a click in one clears the mark in the
            // other.
            run->custom.selected = -1;
            InvalidateRect(GetDlgItem(dialog, COLOR_CUSTOM1), nullptr, TRUE);
            SetCurrent(*run, run->basic.colours[run->basic.selected]);
        } else if (id == COLOR_CUSTOM1 && code == BN_CLICKED && run->custom.selected >= 0) {
            run->basic.selected = -1;
            InvalidateRect(GetDlgItem(dialog, COLOR_BOX1), nullptr, TRUE);
            run->nextCustom = run->custom.selected;
            SetCurrent(*run, run->custom.colours[run->custom.selected]);
        } else if (id == COLOR_ADD && code == BN_CLICKED) {
            run->custom.colours[run->nextCustom] = CurrentColour(*run);
            // Wraps within the 16 cells: after a click on cell 14, two additions fill 14 and 15
            // and the next goes to 0.
            run->nextCustom = (run->nextCustom + 1) % 16;
            InvalidateRect(GetDlgItem(dialog, COLOR_CUSTOM1), nullptr, TRUE);
        } else if (id >= COLOR_HUE && id <= COLOR_BLUE && code == EN_CHANGE) {
            MixerTyped(*run, id);
        } else {
            return FALSE;
        }
        return TRUE;
    }
    case WM_DESTROY:
        KillTimer(dialog, kColorAnswerTimer);
        return FALSE;
    default:
        return FALSE;
    }
}

BOOL ColorFails(DWORD error) {
    kqplatform::filedialog::SetExtendedError(error);
    return FALSE;
}

}  // namespace

BOOL Run(LPCHOOSECOLORW request) {
    if (request == nullptr) return ColorFails(CDERR_INITIALIZATION);
    if (request->lStructSize != sizeof(CHOOSECOLORW)) return ColorFails(CDERR_STRUCTSIZE);
    if (request->lpCustColors == nullptr ||
        (request->Flags & (CC_ENABLEHOOK | CC_ENABLETEMPLATE | CC_ENABLETEMPLATEHANDLE)))
        return ColorFails(CDERR_INITIALIZATION);
    // A null owner is allowed, but a handle that is no longer a window is refused before anything
    // is created.
    if (request->hwndOwner != nullptr && !IsWindow(request->hwndOwner)) return ColorFails(CDERR_DIALOGFAILURE);
    RegisterSwatches();
    ColorRun run;
    run.request = request;
    const TemplateBuilder built = BuildColorTemplate();
    const INT_PTR result = DialogBoxIndirectParamW(nullptr, built.Get(), request->hwndOwner, ColorDialogProc,
                                                   reinterpret_cast<LPARAM>(&run));
    {
        ColorAnswerStore& store = ColorAnswers();
        std::lock_guard<std::mutex> guard(store.lock);
        // Cancelled and failed dialogs are recorded too; chosen tells them from accepted ones.
        store.records.push_back(run.record);
        if (store.records.size() > kColorMaxRecords) store.records.pop_front();
    }
    if (result == -1) return ColorFails(CDERR_DIALOGFAILURE);
    // Clearing the error lets the caller tell Cancel, which is FALSE with error 0, from a failure.
    kqplatform::filedialog::SetExtendedError(0);
    return result == IDOK ? TRUE : FALSE;
}

}  // namespace kqplatform::colordialog

BOOL ChooseColorW(LPCHOOSECOLORW request) { return kqplatform::colordialog::Run(request); }

// Answers are taken in the order they were queued, one for each dialog that reaches its tick.
void PlatformQueueColorDialogAnswer(const PlatformColorDialogAnswer& answer) {
    auto& store = kqplatform::colordialog::ColorAnswers();
    std::lock_guard<std::mutex> guard(store.lock);
    store.queued.push_back(answer);
}

std::vector<PlatformColorDialogRecord> PlatformColorDialogRecords() {
    auto& store = kqplatform::colordialog::ColorAnswers();
    std::lock_guard<std::mutex> guard(store.lock);
    // Returns a copy made under the lock, so later dialogs cannot change what the caller holds.
    return {store.records.begin(), store.records.end()};
}

void PlatformResetColorDialogs() {
    auto& store = kqplatform::colordialog::ColorAnswers();
    std::lock_guard<std::mutex> guard(store.lock);
    store.queued.clear();
    store.records.clear();
}
