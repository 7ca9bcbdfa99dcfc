// Text drawing above the raster: ExtTextOutW, DrawTextW, the system
// colours, their brushes and the metrics.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "platform/src/gdi/GdiContext.h"
#include "platform/src/windows/WindowManager.h"
#include "platform/system/WinError.h"
#include "platform/gdi/WinUserDraw.h"
#include "platform/files/WinVersion.h"

using namespace kqplatform::gdi;

namespace kqplatform::gdi {

// Takes the bounds from the raster itself, so a non-empty result lies inside its pixels.
RECT ClipArea(const Dc& dc, const Surface& s) { return ClipArea(dc, s.width, s.height); }

// Clips are kept in device units, so no conversion is needed here. A clip outside the bounds gives
// crossed edges, not a zero-size box: width 100 with a clip from 120 to 150 returns left 120 and
// right 100. Callers have to treat left >= right or top >= bottom as empty, as FillPixels does.
RECT ClipArea(const Dc& dc, LONG width, LONG height) {
    RECT area{0, 0, width, height};
    if (dc.state.clipped) {
        area.left = std::max(area.left, dc.state.clip.left);
        area.top = std::max(area.top, dc.state.clip.top);
        area.right = std::min(area.right, dc.state.clip.right);
        area.bottom = std::min(area.bottom, dc.state.clip.bottom);
    }
    return area;
}

RECT DeviceRect(const Dc& dc, const Surface& s, const RECT& r) {
    // The conversion comes first because the clip it is cut to is in device units.
    RECT out = ToDeviceRect(dc.state, r);
    const RECT area = ClipArea(dc, s);
    return RECT{std::max(out.left, area.left), std::max(out.top, area.top), std::min(out.right, area.right),
                std::min(out.bottom, area.bottom)};
}

// The callers in DrawTextW and ExtTextOutW hold Lock() around this, since the context and its
// raster are used through bare pointers. A context without a raster is left alone silently.
void FillSolid(Dc& dc, const RECT& rect, COLORREF colour) {
    if (PrintsVectors(dc)) {
        PrintFill(dc, ToDeviceRect(dc.state, rect), colour);
        return;
    }
    Surface* s = Target(dc);
    if (s == nullptr) return;
    const RECT r = DeviceRect(dc, *s, rect);
    FillPixels(*s, r.left, r.top, r.right, r.bottom, ToPixel(colour));
}

// The edges must already lie within the surface, because nothing but emptiness is checked here;
// right and bottom are exclusive.
void FillPixels(Surface& surface, LONG left, LONG top, LONG right, LONG bottom, uint32_t pixel) {
    // This has to precede the cast below: a negative width would turn into a huge size_t.
    if (left >= right || top >= bottom) return;
    const size_t count = static_cast<size_t>(right - left);
    uint32_t* first = &surface.pixels[static_cast<size_t>(top) * surface.width + left];
    // The first row is seeded with up to 8 pixels and then grown by copying its filled part behind
    // itself. For 20 pixels: 8 are set, 8 copied, then min(16, 4) = 4 copied. A copy is never
    // longer than what is already filled, so source and target do not overlap, as memcpy requires.
    const size_t start = std::min<size_t>(count, 8);
    std::fill(first, first + start, pixel);
    for (size_t done = start; done < count; done *= 2)
        std::memcpy(first + done, first, std::min(done, count - done) * sizeof(uint32_t));
    // The finished first row is the pattern for the rest; rows lie surface.width pixels apart.
    for (LONG y = top + 1; y < bottom; ++y)
        std::memcpy(first + static_cast<size_t>(y - top) * surface.width, first, count * sizeof(uint32_t));
}

}  // namespace kqplatform::gdi

namespace {

// One line of a DrawTextW text as shown: its characters, for each the index
// of the original character it comes from (and one more for its end), and
// the character to underline (npos: none).
struct Line {
    std::u16string shown;
    // Holds shown.size() + 1 entries, so from[keep] is valid even when keep is the whole length.
    std::vector<size_t> from;
    // An index into shown, not into the original text.
    size_t underline = std::u16string::npos;
};

// A run of the original text as shown (prefixes taken out), with the
// positions of the characters a single "&" marks.
struct Run {
    std::u16string shown;
    std::vector<size_t> from;  // one more than shown: the run's end
    // Indexes into shown, in rising order.
    std::vector<size_t> marked;
};

bool IsBreak(char16_t c) { return c == u'\r' || c == u'\n'; }

// Turns the part [begin, end) of the text into what is seen. With prefixes, "Save && &Exit"
// becomes "Save & Exit" with marked = {7}, and from[7] = 9 leads back to the E in the original.
Run Shown(const std::u16string& text, size_t begin, size_t end, bool prefixes, bool dropBreaks) {
    Run run;
    for (size_t i = begin; i < end; ++i) {
        // Matters for single-line text only, where breaks lie inside the run; otherwise a run ends
        // before its break.
        if (dropBreaks && IsBreak(text[i])) continue;
        if (prefixes && text[i] == u'&') {
            // The doubled form is tested first, so that the second "&" is consumed here and does
            // not start a mark of its own.
            if (i + 1 < end && text[i + 1] == u'&') {
                run.shown += u'&';
                run.from.push_back(i);
                ++i;
            } else if (i + 1 < end && !(dropBreaks && IsBreak(text[i + 1]))) {
                // The marked character is not added yet, so the present size is the index it will
                // get. An "&" with nothing after it, or just before a dropped break, vanishes
                // without a mark.
                run.marked.push_back(run.shown.size());
            }
            continue;
        }
        run.shown += text[i];
        run.from.push_back(i);
    }
    run.from.push_back(end);
    return run;
}

// The advance of every prefix of text in the context's font: advances[i] is
// the width of the first i characters.
bool Advances(HDC hdc, const std::u16string& text, std::vector<double>& advances) {
    auto guard = Lock();
    Dc* dc = FindDc(hdc);
    if (dc == nullptr) return false;
    const LOGFONTW& font = static_cast<Font*>(dc->state.font.get())->log;
    // The leading 0 makes the list one longer than the text, so any range [begin, end) can be
    // measured by one subtraction.
    advances.assign(1, 0.0);
    for (char16_t c : text) {
        double advance = 0;
        // Each character is measured alone and summed as a double; rounding is left to Width so
        // that fractions do not add up to an error.
        if (!TextAdvance(font, std::u16string(1, c), advance)) return false;
        advances.push_back(advances.back() + advance);
    }
    return true;
}

// Rounds once, after subtracting. With advances 0, 6.4 and 12.8 the two characters are 13 wide,
// whereas rounding each of them would give 12.
int Width(const std::vector<double>& advances, size_t begin, size_t end) {
    return static_cast<int>(std::lround(advances[end] - advances[begin]));
}

// Measures the whole string through the public call. The size starts at zero, which is the answer
// if the call fails without filling it.
int Width(HDC hdc, const std::u16string& text) {
    SIZE size{0, 0};
    GetTextExtentPoint32W(hdc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// Needs begin <= end <= shown.size(). One entry more than the characters is copied from run.from,
// so the line has an end position too.
Line Cut(const Run& run, size_t begin, size_t end) {
    Line line;
    line.shown = run.shown.substr(begin, end - begin);
    line.from.assign(run.from.begin() + static_cast<std::ptrdiff_t>(begin),
                     run.from.begin() + static_cast<std::ptrdiff_t>(end) + 1);
    // A later mark overwrites an earlier one, so a line has at most one underline: "&A &B"
    // underlines the B, at index 2.
    for (size_t marked : run.marked)
        if (marked >= begin && marked < end) line.underline = marked - begin;
    return line;
}

// A paragraph's lines: the whole run, or with word breaks as many words on
// each line as fit the width (the spaces at a break dropped; a word wider
// than the width alone on its line).
void Lines(const Run& run, const std::vector<double>& advances, bool wordBreak, int available,
           std::vector<Line>& out) {
    const std::u16string& s = run.shown;
    const size_t n = s.size();
    // An empty run still yields a line. Blank paragraphs thus keep their height, and DrawTextW has
    // at least one width to take the maximum of.
    if (!wordBreak || n == 0) {
        out.push_back(Cut(run, 0, n));
        return;
    }
    // Example with characters 10 wide and 75 available: "one two three" takes "one", then "two"
    // (70), but not "three" (130). The line is [0, 7), the space at 7 is skipped and the next line
    // starts at 8.
    size_t start = 0;
    while (start < n) {
        size_t end = start;  // the end of the last word taken
        size_t at = start;
        while (at < n) {
            // The blanks before a word are measured with it, as the width runs from the line's
            // start to the word's end.
            size_t word = at;
            while (word < n && s[word] == u' ') ++word;
            size_t wordEnd = word;
            while (wordEnd < n && s[wordEnd] != u' ') ++wordEnd;
            if (word == n) {
                // Only spaces are left: kept when they fit.
                if (Width(advances, start, n) <= available) end = n;
                at = n;
                break;
            }
            // The width is tested only once the line holds a word. The first word is taken
            // whatever its width, so the outer loop moves on even in a very narrow rectangle.
            if (end != start && Width(advances, start, wordEnd) > available) break;
            end = wordEnd;
            at = wordEnd;
        }
        out.push_back(Cut(run, start, end));
        // Skipping the blanks also ends the loop when only blanks that did not fit are left and
        // end stayed at start.
        start = end;
        while (start < n && s[start] == u' ') ++start;
    }
}

}  // namespace

BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx) {
    // Separate character spacing is refused outright rather than ignored, so nothing is drawn with
    // other positions than those asked for.
    if (dx != nullptr) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    // A null text is fine with a count of 0: such a call can still fill the rectangle.
    if (text == nullptr && count != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto guard = Lock();
    Dc* dc = FindDc(hdc);
    if (dc == nullptr) return FALSE;
    // Done before the early return for an empty text and before the clip is narrowed, so the fill
    // obeys just the clip the caller had set.
    if (rect != nullptr && (options & ETO_OPAQUE)) FillSolid(*dc, *rect, dc->state.bkColour);
    if (count == 0) return TRUE;
    // Both parts of the clip are saved, because ETO_CLIPPED narrows it for this one call only and
    // it is put back below, whether or not the text was drawn.
    bool clipped = dc->state.clipped;
    RECT clip = dc->state.clip;
    if (rect != nullptr && (options & ETO_CLIPPED)) IntersectClipRect(hdc, rect->left, rect->top, rect->right, rect->bottom);
    BOOL done = TextOutW(hdc, x, y, text, static_cast<int>(count));
    // The handle is looked up again after the calls, and a context that is gone is simply not
    // restored.
    dc = FindDc(hdc);
    if (dc != nullptr) {
        dc->state.clipped = clipped;
        dc->state.clip = clip;
    }
    return done;
}

namespace {

// DT_WORD_ELLIPSIS: the cut falls behind the last whole word of the first
// keep characters (blanks before it dropped); a first word that does not fit
// is cut within.
size_t WordCut(const std::u16string& shown, size_t keep) {
    // A cut at the text's end or in front of a blank already ends a word. In "Open file now", keep
    // 9 stays 9, while keep 7 falls inside "file" and goes back to 4, "Open". Keep 3 finds no
    // earlier word and stays 3.
    if (keep >= shown.size() || shown[keep] == u' ') {
        while (keep > 0 && shown[keep - 1] == u' ') --keep;
        return keep;
    }
    size_t end = keep;
    while (end > 0 && shown[end - 1] != u' ') --end;
    while (end > 0 && shown[end - 1] == u' ') --end;
    return end > 0 ? end : keep;
}

}  // namespace

// Draws in a rectangle narrowed by the margins and leaves the rest to DrawTextW. The caller must
// set cbSize, as any other size is refused.
int DrawTextExW(HDC hdc, LPWSTR text, int count, LPRECT rect, UINT format, LPDRAWTEXTPARAMS params) {
    if (params == nullptr) return DrawTextW(hdc, text, count, rect, format);
    if (params->cbSize != sizeof(DRAWTEXTPARAMS) || rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    RECT inner{rect->left + params->iLeftMargin, rect->top, rect->right - params->iRightMargin, rect->bottom};
    const int height = DrawTextW(hdc, text, count, &inner, format);
    // On failure neither the caller's rectangle nor uiLengthDrawn is touched.
    if (height == 0) return 0;
    if (format & DT_CALCRECT) {
        // inner.right already contains the left margin, so only the right one is added. With left
        // 0, margins 5 and 7 and text 40 wide, inner.right is 45 and the result 52.
        rect->right = inner.right + params->iRightMargin;
        rect->bottom = inner.bottom;
    }
    // Reports the length of the whole text, whether or not all of it was visible.
    params->uiLengthDrawn = static_cast<UINT>(text == nullptr ? 0 : (count < 0 ? std::u16string(text).size() : static_cast<size_t>(count)));
    return height;
}

// Works in four steps: split the text into lines, shorten and measure them, place the block, draw
// line by line. A negative count means the text ends at its terminator. Failure returns 0.
int DrawTextW(HDC hdc, LPWSTR text, int count, LPRECT rect, UINT format) {
    if (text == nullptr || rect == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A copy, because DT_MODIFYSTRING writes into the caller's buffer while the original is still
    // needed.
    std::u16string original = count < 0 ? std::u16string(text) : std::u16string(text, static_cast<size_t>(count));
    TEXTMETRICW metrics{};
    if (!GetTextMetricsW(hdc, &metrics)) return 0;
    const bool single = (format & DT_SINGLELINE) != 0;
    const bool prefixes = !(format & DT_NOPREFIX);
    // Taken before DT_CALCRECT changes the rectangle; this width decides word breaks, ellipses and
    // alignment.
    const int available = rect->right - rect->left;

    // Paragraphs end at "\r\n", "\n" or "\r"; a single-line text is one.
    std::vector<Line> lines;
    size_t begin = 0;
    // Runs at least once, so an empty text gives one empty line. A text ending in a break gets an
    // empty last line: "a\n" becomes "a" and "".
    while (true) {
        size_t end = single ? original.size() : original.find_first_of(u"\r\n", begin);
        if (end == std::u16string::npos) end = original.size();
        Run run = Shown(original, begin, end, prefixes, single);
        std::vector<double> advances;
        if (!Advances(hdc, run.shown, advances)) return 0;
        Lines(run, advances, (format & DT_WORDBREAK) && !single, available, lines);
        if (end == original.size()) break;
        // "\r\n" counts as one break. In "a\r\nb" the first paragraph ends at 1 and the next
        // begins at 3.
        begin = end + ((original[end] == u'\r' && end + 1 < original.size() && original[end + 1] == u'\n') ? 2 : 1);
    }

    static const std::u16string kEllipsis = u"...";
    std::vector<int> widths;
    for (Line& line : lines) {
        int width = Width(hdc, line.shown);
        // Applies to each line that is too wide, not just to the last one.
        if ((format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS)) && width > available) {
            // Characters are taken off the end until the rest and the dots fit together. If not
            // even the dots fit, keep reaches 0 and they stand alone.
            size_t keep = line.shown.size();
            while (keep > 0 && Width(hdc, line.shown.substr(0, keep) + kEllipsis) > available) --keep;
            // With both flags set, DT_END_ELLIPSIS wins and the cut may fall within a word.
            if (!(format & DT_END_ELLIPSIS)) keep = WordCut(line.shown, keep);
            if (lines.size() == 1 && (format & DT_MODIFYSTRING)) {
                // line.from leads back to the original, so prefixes before the cut survive: "&Open
                // file" cut after "Open" has from[4] = 5 and becomes "&Open...". The caller's
                // buffer must have room for the dots and the terminator.
                std::u16string modified = original.substr(0, line.from[keep]) + kEllipsis;
                modified.copy(text, modified.size());
                // copy() writes no terminator of its own.
                text[modified.size()] = 0;
            }
            line.shown = line.shown.substr(0, keep) + kEllipsis;
            // A mark behind the cut would end up under the dots.
            if (line.underline != std::u16string::npos && line.underline >= keep) line.underline = std::u16string::npos;
            width = Width(hdc, line.shown);
        }
        widths.push_back(width);
    }

    const int height = metrics.tmHeight;
    const int total = height * static_cast<int>(lines.size());
    // Under a y-up mapping mode the lines run towards lower y.
    const int mode = GetMapMode(hdc);
    // Vertical steps below are multiplied by this, so the same arithmetic serves both directions.
    const int down = (mode == MM_LOENGLISH || mode == MM_HIENGLISH) ? -1 : 1;
    // Measures only, nothing is drawn. Three lines of height 16 put the bottom 48 below the top,
    // or at top - 48 when y runs up.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + *std::max_element(widths.begin(), widths.end());
        rect->bottom = rect->top + down * total;
        return total;
    }
    int top = rect->top;
    // For a rectangle from 10 to 50 and height 16 this gives 10 + (40 - 16) / 2 = 22. With y up,
    // from -10 to -50, it gives -22. Text of several lines starts at the top regardless of these
    // flags.
    if (single && (format & DT_VCENTER)) top = rect->top + (rect->bottom - rect->top - down * height) / 2;
    else if (single && (format & DT_BOTTOM)) top = rect->bottom - down * height;
    const bool clipping = !(format & DT_NOCLIP);
    // With y up a box has its top above its bottom in value; the min and max below need the edges
    // in rising order.
    auto ordered = [](RECT box) {
        if (box.top > box.bottom) std::swap(box.top, box.bottom);
        return box;
    };
    const RECT clip = ordered(*rect);
    // FillSolid knows nothing of the clip passed to ExtTextOutW, so backgrounds and underlines are
    // cut to the rectangle here. The result can be empty, which is tested before each fill.
    auto cut = [&](RECT box) {
        box = ordered(box);
        if (!clipping) return box;
        return RECT{std::max(box.left, clip.left), std::max(box.top, clip.top), std::min(box.right, clip.right),
                    std::min(box.bottom, clip.bottom)};
    };
    const bool opaque = GetBkMode(hdc) == OPAQUE;
    const COLORREF textColour = GetTextColor(hdc);
    // The positions computed below are the top left corner of each line, whatever alignment the
    // caller had set; it is restored after the loop.
    const UINT textAlign = SetTextAlign(hdc, TA_LEFT | TA_TOP);
    BOOL drawn = TRUE;
    for (size_t i = 0; i < lines.size() && drawn; ++i) {
        const Line& line = lines[i];
        const int width = widths[i];
        const int y = top + down * height * static_cast<int>(i);
        int x = rect->left;
        // A line wider than the rectangle gets a negative offset and sticks out on both sides: 140
        // in 100 starts at -20.
        if (format & DT_CENTER) x = rect->left + (available - width) / 2;
        else if (format & DT_RIGHT) x = rect->right - width;
        if (opaque) {
            // The background goes behind the line only.
            RECT fill = cut(RECT{x, y, x + width, y + down * height});
            auto guard = Lock();
            Dc* dc = FindDc(hdc);
            if (dc == nullptr) return 0;
            if (fill.right > fill.left && fill.bottom > fill.top) FillSolid(*dc, fill, dc->state.bkColour);
        }
        // With DT_NOCLIP the options are 0 and ExtTextOutW ignores the rectangle.
        drawn = ExtTextOutW(hdc, x, y, clipping ? ETO_CLIPPED : 0u, &clip, line.shown.c_str(),
                            static_cast<UINT>(line.shown.size()), nullptr);
        if (drawn && line.underline != std::u16string::npos && !(format & DT_HIDEPREFIX)) {
            // The mnemonic's underline: one pixel below the baseline, the
            // character's width less one pixel.
            int left = x + Width(hdc, line.shown.substr(0, line.underline));
            int right = x + Width(hdc, line.shown.substr(0, line.underline + 1)) - 1;
            int below = y + down * (metrics.tmAscent + 1);
            // The right edge is exclusive: a character from 20 to 28 gives left 20 and right 27,
            // seven pixels. The maximum keeps a very narrow character's mark one pixel wide.
            RECT mark = cut(RECT{left, below, std::max(right, left + 1), below + down});
            auto guard = Lock();
            Dc* dc = FindDc(hdc);
            if (dc != nullptr && mark.right > mark.left && mark.bottom > mark.top) FillSolid(*dc, mark, textColour);
        }
    }
    SetTextAlign(hdc, textAlign);
    if (!drawn) return 0;
    // For centred or bottom text the result reaches from the rectangle's top to the text's lower
    // edge: with top moved from 10 to 22 and height 16 it is 28, not 16.
    return (single && (format & (DT_VCENTER | DT_BOTTOM))) ? top - rect->top + height : total;
}

namespace {

// Colours SetSysColors replaced, and the system's brushes, one per colour.
std::map<int, COLORREF>& ColourOverrides() {
    // Never deleted, so it stays usable while other statics are destroyed at exit. Both maps are
    // used only under Lock().
    static auto* overrides = new std::map<int, COLORREF>();
    return *overrides;
}
std::map<int, HBRUSH>& SystemBrushes() {
    static auto* brushes = new std::map<int, HBRUSH>();
    return *brushes;
}
// 25 lies within the range but is no colour: SetSysColors skips it and GetSysColorBrush returns
// null for it.
bool IsSysColorIndex(int index) { return index >= COLOR_SCROLLBAR && index <= COLOR_MENUBAR && index != 25; }

DWORD DefaultSysColor(int index) {
    switch (index) {
    case COLOR_SCROLLBAR: return RGB(200, 200, 200);
    case COLOR_BACKGROUND: return RGB(0, 0, 0);
    case COLOR_ACTIVECAPTION: return RGB(153, 180, 209);
    case COLOR_INACTIVECAPTION: return RGB(191, 205, 219);
    case COLOR_MENU: return RGB(240, 240, 240);
    case COLOR_WINDOW: return RGB(255, 255, 255);
    case COLOR_WINDOWFRAME: return RGB(100, 100, 100);
    case COLOR_MENUTEXT: return RGB(0, 0, 0);
    case COLOR_WINDOWTEXT: return RGB(0, 0, 0);
    case COLOR_CAPTIONTEXT: return RGB(0, 0, 0);
    case COLOR_ACTIVEBORDER: return RGB(180, 180, 180);
    case COLOR_INACTIVEBORDER: return RGB(244, 247, 252);
    case COLOR_APPWORKSPACE: return RGB(171, 171, 171);
    case COLOR_HIGHLIGHT: return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT: return RGB(255, 255, 255);
    case COLOR_BTNFACE: return RGB(240, 240, 240);
    case COLOR_BTNSHADOW: return RGB(160, 160, 160);
    case COLOR_GRAYTEXT: return RGB(109, 109, 109);
    case COLOR_BTNTEXT: return RGB(0, 0, 0);
    case COLOR_INACTIVECAPTIONTEXT: return RGB(0, 0, 0);
    case COLOR_BTNHIGHLIGHT: return RGB(255, 255, 255);
    case COLOR_3DDKSHADOW: return RGB(105, 105, 105);
    case COLOR_3DLIGHT: return RGB(227, 227, 227);
    case COLOR_INFOTEXT: return RGB(0, 0, 0);
    case COLOR_INFOBK: return RGB(255, 255, 225);
    case COLOR_HOTLIGHT: return RGB(0, 102, 204);
    case COLOR_GRADIENTACTIVECAPTION: return RGB(185, 209, 234);
    case COLOR_GRADIENTINACTIVECAPTION: return RGB(215, 228, 242);
    case COLOR_MENUHILIGHT: return RGB(0, 120, 215);
    case COLOR_MENUBAR: return RGB(240, 240, 240);
    // The same value as black, so a caller cannot tell an unknown index from a black colour by the
    // result.
    default: return 0;
    }
}

BOOL CALLBACK TellOfColours(HWND window, LPARAM) {
    // Posted, not sent, so SetSysColors does not wait for windows to handle it.
    PostMessageW(window, WM_SYSCOLORCHANGE, 0, 0);
    return TRUE;
}

}  // namespace

// A replaced colour goes before the built-in one. The lock covers the map only, as the defaults
// are constants.
DWORD GetSysColor(int index) {
    {
        auto guard = Lock();
        auto found = ColourOverrides().find(index);
        if (found != ColourOverrides().end()) return found->second;
    }
    return DefaultSysColor(index);
}

// Unknown indexes are passed over and the call still succeeds; if an index is repeated, its last
// colour stays.
BOOL SetSysColors(int count, const INT* indexes, const COLORREF* colours) {
    if (count < 0 || (count > 0 && (indexes == nullptr || colours == nullptr))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    {
        auto guard = Lock();
        for (int i = 0; i < count; ++i) {
            if (!IsSysColorIndex(indexes[i])) continue;
            // The mask leaves the three colour bytes and clears the top one.
            ColourOverrides()[indexes[i]] = colours[i] & 0xFFFFFF;
            // A brush already handed out is recoloured in place, so its holders paint with the new
            // colour. One not made yet picks it up through GetSysColor.
            auto brush = SystemBrushes().find(indexes[i]);
            if (brush != SystemBrushes().end())
                if (auto object = std::static_pointer_cast<Brush>(FindObject(brush->second))) object->colour = colours[i] & 0xFFFFFF;
        }
    }
    // Runs after the lock is released, and also when no colour was changed.
    EnumWindows(TellOfColours, 0);
    return TRUE;
}

HBRUSH GetSysColorBrush(int index) {
    if (!IsSysColorIndex(index)) return nullptr;
    auto guard = Lock();
    // One brush per colour for the life of the process, as the system's.
    std::map<int, HBRUSH>* brushes = &SystemBrushes();
    auto found = brushes->find(index);
    if (found != brushes->end()) return found->second;
    auto brush = std::make_shared<Brush>();
    // GetSysColor takes Lock() again on the same thread, so that lock has to be re-entrant.
    brush->colour = GetSysColor(index);
    brush->stock = true;
    HBRUSH handle = static_cast<HBRUSH>(AddObject(brush));
    (*brushes)[index] = handle;
    return handle;
}

// Fixed values apart from SM_SERVERR2; an index not listed gives 0, with no error set.
int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN: return kqplatform::wm::kScreenWidth;
    case SM_CYSCREEN: return kqplatform::wm::kScreenHeight;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL: return 17;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXICON:
    case SM_CYICON: return 32;
    case SM_CYMENU: return 20;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXMENUCHECK:
    case SM_CYMENUCHECK: return 15;
    case SM_SERVERR2: return PlatformIsServerR2() ? 1 : 0;
    default: return 0;
    }
}
