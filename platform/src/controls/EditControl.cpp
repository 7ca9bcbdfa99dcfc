// The edit control: text, selection and undo, line layout and scrolling,
// keys, mouse, clipboard and painting (WinEdit.h).
#include "platform/src/controls/EditControl.h"
#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>
#include "platform/src/controls/ControlClass.h"
#include "platform/src/controls/ControlNotify.h"
#include "platform/src/controls/ControlPaint.h"
#include "platform/src/controls/ControlPoints.h"
#include "platform/windows/WinCaret.h"
#include "platform/windows/WinClipboard.h"
#include "platform/controls/WinEdit.h"
#include "platform/windows/WinInput.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/gdi/WinPaint.h"
#include "platform/gdi/WinPicture.h"
#include "platform/gdi/WinUserDraw.h"

namespace kqplatform::wm {
namespace {
// A namespace of its own: the unity build joins this file with others whose
// helpers may have the same names.
namespace editctl {

// Keeps one EditState per edit window and drives it from EditControlProc, which passes messages
// through Handle to the key, mouse, clipboard and text functions. Replacing a selection or typing
// ends in Change, which trims the insertion, records undo, lays out, scrolls and notifies the
// parent. Layout is lazy: laidOut is cleared when it is stale, and EnsureLayout rebuilds the
// lines. XOf, LineTop and IndexAt turn indices into client points and back with the widths Paint
// uses, so caret, clicks and drawn characters agree. Notifications can re-enter the procedure,
// hence the depth count that keeps the state alive.
constexpr size_t kDefaultEditLimit = 32767;
constexpr int kEditMargin = 2;  // pixels between the frame and the text, left and right

// One line as shown: characters [start, end) drawn, the next line starting
// at next (after a "\r\n", or at end for a wrapped line).
struct EditLine {
    // In "ab\r\ncd" the first line has start 0, end 2 and next 4. A wrapped line has next equal to
    // end, which is how CaretEndOf recognises it.
    size_t start = 0;
    size_t end = 0;
    size_t next = 0;
    int width = 0;
};

// A snapshot of the whole text and selection. EditState holds one at most, so there is a single
// level of undo.
struct EditUndo {
    std::u16string text;
    size_t anchor = 0;
    size_t caret = 0;
};

// What a change continues: a run of typing or of deletions undoes as one.
enum class EditRun { None, Typing, Deleting };

struct EditState {
    std::u16string text;
    // The selection lies between anchor and caret in either order, and equal values mean none. The
    // caret is the end that moves, so code takes min and max before cutting text.
    size_t anchor = 0;
    size_t caret = 0;
    bool modified = false;
    size_t limit = kDefaultEditLimit;
    WCHAR password = 0;
    std::optional<EditUndo> undo;
    EditRun run = EditRun::None;
    // Layout, made again when the text, font, size or style changes.
    bool laidOut = false;
    std::vector<EditLine> lines;
    // Keyed by the character shown and valid for one font only; WM_SETFONT empties it.
    std::unordered_map<WCHAR, int> widths;
    // 0 means not measured yet. Metrics sets it to at least 1, which the row arithmetic needs as a
    // divisor.
    int lineHeight = 0;
    int averageWidth = 0;
    int scrollX = 0;  // pixels the text is moved left
    size_t topLine = 0;
    // A client x, or -1 for none. LineMove sets it on the first vertical step, and edits and
    // sideways moves reset it, so passing through a short line does not lose the column.
    int preferredX = -1;  // the column Up and Down keep
    bool dragging = false;
    // EM_SETCUEBANNER's text, and whether it shows while focused.
    std::u16string cue;
    bool cueWhenFocused = false;
    // The caret is made when the edit takes WM_SETFOCUS: a subclass that
    // swallows the message leaves the focused edit without one.
    bool hasCaret = false;
    // The procedure may be re-entered by what a notification does; the state
    // outlives WM_NCDESTROY until the outermost call returns.
    int depth = 0;
    bool destroyed = false;
};

EditState* EditStateOf(HWND edit) { return ControlStateOf<EditState>(edit); }

// Read from the window on each call, so a style changed by SetStyleBit counts at once. Lines
// already laid out stay as they are until laidOut is cleared.
DWORD EditStyle(HWND edit) { return static_cast<DWORD>(GetWindowLongPtrW(edit, GWL_STYLE)); }
bool IsMultiLine(HWND edit) { return (EditStyle(edit) & ES_MULTILINE) != 0; }
bool IsReadOnly(HWND edit) { return (EditStyle(edit) & ES_READONLY) != 0; }

std::u16string TextOf(LPCWSTR text) { return text != nullptr ? std::u16string(text) : std::u16string(); }

bool IsBlank(WCHAR c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Widths of the characters shown, measured once per font.
class EditMeasure {
public:
    EditMeasure(HWND edit, EditState& state) : m_edit(edit), m_state(state) {}
    ~EditMeasure() {
        if (m_dc == nullptr) return;
        // The font is not owned here, so it is only selected out before the DC is deleted.
        SelectObject(m_dc, m_previous);
        DeleteDC(m_dc);
    }
    EditMeasure(const EditMeasure&) = delete;
    EditMeasure& operator=(const EditMeasure&) = delete;

    int Width(WCHAR c) {
        auto found = m_state.widths.find(c);
        if (found != m_state.widths.end()) return found->second;
        SIZE size{};
        if (Open()) GetTextExtentPoint32W(m_dc, &c, 1, &size);
        m_state.widths[c] = size.cx;
        return size.cx;
    }
    void Metrics() {
        // A positive lineHeight marks the metrics as cached. The fallback values below keep it
        // positive when no DC can be had.
        if (m_state.lineHeight > 0) return;
        TEXTMETRICW metrics{};
        if (Open() && GetTextMetricsW(m_dc, &metrics)) {
            m_state.lineHeight = std::max<int>(1, metrics.tmHeight);
            m_state.averageWidth = std::max<int>(1, metrics.tmAveCharWidth);
        } else {
            m_state.lineHeight = 16;
            m_state.averageWidth = 8;
        }
    }

private:
    // The DC is made on the first width or metric that is not cached and then kept for this
    // object's life, so a layout made from cached widths opens none.
    bool Open() {
        if (m_dc != nullptr) return true;
        m_dc = CreateCompatibleDC(nullptr);
        if (m_dc == nullptr) return false;
        auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(m_edit, WM_GETFONT, 0, 0));
        m_previous = SelectObject(m_dc, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
        return true;
    }
    HWND m_edit;
    EditState& m_state;
    HDC m_dc = nullptr;
    HGDIOBJ m_previous = nullptr;
};

// Layout, hit tests and painting read characters through here, so a masked edit is measured by its
// mask and the widths do not depend on the text behind it.
WCHAR Shown(const EditState& s, size_t index) { return s.password ? s.password : s.text[index]; }

// The client area less the frame and margins: where the text goes.
RECT TextRect(HWND edit) {
    RECT client{};
    GetClientRect(edit, &client);
    int frame = 0;
    if (GetWindowLongPtrW(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) {
        frame = 2;
    } else if (EditStyle(edit) & WS_BORDER) {
        frame = 1;
    }
    // A 100 by 20 client area with WS_EX_CLIENTEDGE gives left 4, top 3, right 96 and bottom 17.
    // An area too small for frame and margins becomes empty below, not inverted.
    RECT rect{client.left + frame + kEditMargin, client.top + frame + 1, client.right - frame - kEditMargin,
              client.bottom - frame - 1};
    if (rect.right < rect.left) rect.right = rect.left;
    if (rect.bottom < rect.top) rect.bottom = rect.top;
    return rect;
}

// ScrollsAcross tests the same two bits the other way round, so a multi-line edit either wraps or
// scrolls sideways, not both.
bool Wraps(HWND edit) {
    DWORD style = EditStyle(edit);
    return (style & ES_MULTILINE) && !(style & (ES_AUTOHSCROLL | WS_HSCROLL));
}

int RunWidth(EditMeasure& measure, const EditState& s, size_t from, size_t to) {
    int width = 0;
    for (size_t i = from; i < to; ++i) width += measure.Width(Shown(s, i));
    return width;
}

// Breaks the text into lines: at "\r\n" in a multi-line edit, and where
// wrapping asks, after the last blank that fits (else at the edge).
std::vector<EditLine> LayOut(HWND edit, EditState& s, EditMeasure& measure) {
    std::vector<EditLine> lines;
    const size_t length = s.text.size();
    if (!IsMultiLine(edit)) {
        // SetText can put a line break into a single-line edit; it stays inside the one line here.
        lines.push_back({0, length, length, RunWidth(measure, s, 0, length)});
        return lines;
    }
    const bool wrap = Wraps(edit);
    const RECT rect = TextRect(edit);
    const int room = std::max<int>(1, rect.right - rect.left);
    size_t start = 0;
    for (;;) {
        const size_t hard = s.text.find(u"\r\n", start);
        const size_t end = hard == std::u16string::npos ? length : hard;
        size_t from = start;
        // With room for seven equal characters, "one two three" becomes "one two " and "three":
        // the blank that no longer fits stays on the first line. "one twofold" goes back to the
        // start of the word and becomes "one " and "twofold".
        while (wrap) {
            size_t i = from;
            int x = 0;
            while (i < end && x + measure.Width(Shown(s, i)) <= room) x += measure.Width(Shown(s, i++));
            if (i >= end) break;
            if (i == from) ++i;  // a character wider than the line stands alone
            size_t cut = i;
            if (IsBlank(s.text[i])) {
                while (cut < end && IsBlank(s.text[cut])) ++cut;  // blanks stay at the line's end
            } else {
                size_t word = i;
                while (word > from && !IsBlank(s.text[word - 1])) --word;
                if (word > from) cut = word;
            }
            lines.push_back({from, cut, cut, RunWidth(measure, s, from, cut)});
            from = cut;
            // Blanks may have used up the paragraph. The push after this loop then adds an empty
            // line, where a caret at the end of the text stands.
            if (from >= end) break;
        }
        if (hard == std::u16string::npos) {
            // Reached for the last paragraph even when it is empty, so the result has at least one
            // line. Text ending in "\r\n" gets an empty last line.
            lines.push_back({from, end, length, RunWidth(measure, s, from, end)});
            break;
        }
        lines.push_back({from, end, hard + 2, RunWidth(measure, s, from, end)});
        start = hard + 2;
    }
    return lines;
}

int VisibleLines(HWND edit, const EditState& s) {
    RECT rect = TextRect(edit);
    // Counts whole lines: 50 pixels at 16 a line give 3. The floor of 1 keeps paging and caret
    // scrolling working in a very low edit.
    return std::max<int>(1, (rect.bottom - rect.top) / std::max(1, s.lineHeight));
}

int WidestLine(const EditState& s) {
    int widest = 0;
    for (const EditLine& line : s.lines) widest = std::max(widest, line.width);
    return widest;
}

bool ScrollsAcross(HWND edit) {
    DWORD style = EditStyle(edit);
    return (style & (ES_AUTOHSCROLL | WS_HSCROLL)) != 0;
}

// Code that reads lines or lineHeight relies on this having run since the last change. While
// laidOut holds it costs nothing.
void EnsureLayout(HWND edit, EditState& s) {
    if (s.laidOut) return;
    EditMeasure measure(edit, s);
    measure.Metrics();
    s.lines = LayOut(edit, s, measure);
    s.laidOut = true;
    // lines is not empty here, so size() - 1 cannot wrap round. A shorter text pulls topLine back
    // to a line that exists.
    s.topLine = std::min(s.topLine, s.lines.size() - 1);
    const RECT rect = TextRect(edit);
    // The extra pixel leaves room for the caret behind the last character: 130 pixels of text in
    // 100 allow a scrollX of at most 31.
    const int most = std::max(0, WidestLine(s) + 1 - (rect.right - rect.left));
    s.scrollX = ScrollsAcross(edit) ? std::clamp(s.scrollX, 0, most) : 0;
}

void Relayout(HWND edit, EditState& s) {
    s.laidOut = false;
    EnsureLayout(edit, s);
}

// Finds the last line that starts at or before index, so a wrapped boundary belongs to the later
// line: with lines [0, 8) and [8, 13), index 8 answers 1. An index inside "\r\n" answers the line
// that the pair ends.
size_t LineOf(const EditState& s, size_t index) {
    size_t line = 0;
    while (line + 1 < s.lines.size() && s.lines[line + 1].start <= index) ++line;
    return line;
}

int AlignOffset(HWND edit, const EditLine& line) {
    const RECT rect = TextRect(edit);
    const int spare = (rect.right - rect.left) - line.width;
    // A line as wide as the room or wider starts at the left edge whatever its alignment.
    // Otherwise 60 pixels in 100 are moved by 20 when centred and by 40 when right-aligned.
    if (spare <= 0) return 0;
    switch (EditStyle(edit) & (ES_CENTER | ES_RIGHT)) {
    case ES_CENTER: return spare / 2;
    case ES_RIGHT: return spare;
    default: return 0;
    }
}

// The client x of the boundary before index on its line.
int XOf(HWND edit, EditState& s, size_t index) {
    EditMeasure measure(edit, s);
    // Needs a current layout. Stopping at line.end below gives an index inside "\r\n" the x of the
    // line's end.
    const EditLine& line = s.lines[LineOf(s, index)];
    const RECT rect = TextRect(edit);
    return rect.left + AlignOffset(edit, line) - s.scrollX +
           RunWidth(measure, s, line.start, std::min(index, line.end));
}

int LineTop(HWND edit, const EditState& s, size_t line) {
    const RECT rect = TextRect(edit);
    // The single line is centred in the height and its number is ignored. In a multi-line edit the
    // signed subtraction gives lines above topLine a top above the text area.
    if (!IsMultiLine(edit)) return rect.top + std::max(0, (rect.bottom - rect.top - s.lineHeight) / 2);
    return rect.top + (static_cast<int>(line) - static_cast<int>(s.topLine)) * s.lineHeight;
}

// Where the caret ends a line: before the last character of a wrapped line
// (its end is where the next line starts), else at its end.
size_t CaretEndOf(const EditLine& line, bool last) {
    // For the wrapped line [0, 8) this answers 7, because LineOf puts index 8 on the next line and
    // the caret would jump there.
    return !last && line.next == line.end && line.end > line.start ? line.end - 1 : line.end;
}

// The boundary in line nearest client x (nearest false: before the
// character x falls on).
size_t IndexInLine(HWND edit, EditState& s, size_t lineIndex, int x, bool nearest) {
    EditMeasure measure(edit, s);
    const EditLine& line = s.lines[lineIndex];
    int left = TextRect(edit).left + AlignOffset(edit, line) - s.scrollX;
    for (size_t i = line.start; i < line.end; ++i) {
        int width = measure.Width(Shown(s, i));
        // For a character at x 10 that is 8 wide, nearest turns over at 14: x 13 answers the
        // boundary before it, x 14 the one after. Without nearest, x up to 17 answers this
        // character.
        if (x < left + (nearest ? width / 2 : width)) return i;
        left += width;
    }
    return CaretEndOf(line, lineIndex + 1 == s.lines.size());
}

size_t IndexAt(HWND edit, EditState& s, POINT point, bool nearest) {
    EnsureLayout(edit, s);
    size_t line = 0;
    if (IsMultiLine(edit)) {
        int offset = point.y - LineTop(edit, s, 0);
        int row = offset < 0 ? -((-offset + s.lineHeight - 1) / s.lineHeight) : offset / s.lineHeight;
        line = static_cast<size_t>(std::clamp<int>(row, 0, static_cast<int>(s.lines.size()) - 1));
    }
    return IndexInLine(edit, s, line, point.x, nearest);
}

// Keeps the caret in view: across where the edit scrolls so, down in a
// multi-line edit.
void ScrollToCaret(HWND edit, EditState& s) {
    EnsureLayout(edit, s);
    const RECT rect = TextRect(edit);
    if (ScrollsAcross(edit)) {
        const int width = rect.right - rect.left;
        // XOf has scrollX taken off, so adding it back gives the caret's place in the unscrolled
        // line. With width 100 and x 130 scrollX becomes 31, which shows the caret on the last
        // pixel.
        const int x = XOf(edit, s, s.caret) + s.scrollX - rect.left;
        if (x < s.scrollX) s.scrollX = x;
        if (x > s.scrollX + width - 1) s.scrollX = x - width + 1;
        s.scrollX = std::max(0, s.scrollX);
    }
    if (IsMultiLine(edit)) {
        const size_t line = LineOf(s, s.caret);
        const size_t visible = static_cast<size_t>(VisibleLines(edit, s));
        if (line < s.topLine) s.topLine = line;
        if (line >= s.topLine + visible) s.topLine = line - visible + 1;
    }
}

// No background erase is asked for, because Paint fills the whole client area itself.
void Redraw(HWND edit) { InvalidateRect(edit, nullptr, FALSE); }

void Refuse() { MessageBeep(MB_OK); }

// Whether the text as laid out stays inside an edit held by its edges.
bool Fits(HWND edit, EditState& s) {
    if (IsMultiLine(edit)) return s.lines.size() <= static_cast<size_t>(VisibleLines(edit, s));
    const RECT rect = TextRect(edit);
    return s.lines.front().width <= rect.right - rect.left;
}

// Whether text can be refused for leaving the edit: single-line without
// ES_AUTOHSCROLL, multi-line without ES_AUTOVSCROLL or WS_VSCROLL.
bool HeldByEdges(HWND edit) {
    const DWORD style = EditStyle(edit);
    if (style & ES_MULTILINE) return !(style & (ES_AUTOVSCROLL | WS_VSCROLL));
    return !(style & ES_AUTOHSCROLL);
}

// A cut inside "\r\n" moves before it.
size_t OffPairMiddle(const std::u16string& text, size_t index) {
    // In "a\r\nb" index 2 becomes 1 and the others stay. Insertion cuts and EM_SETSEL's ends go
    // through this, so neither splits a pair.
    if (index > 0 && index < text.size() && text[index - 1] == u'\r' && text[index] == u'\n') return index - 1;
    return index;
}

// How much of insert, put in place of [from, to), stays within the limit
// and inside the edit.
size_t Admitted(HWND edit, EditState& s, size_t from, size_t to, const std::u16string& insert) {
    const size_t kept = s.text.size() - (to - from);
    // With a limit of 10 and 8 characters of which 3 are replaced, kept is 5 and at most 5 new
    // ones enter. A text already at or over the limit admits none, yet can still be shortened.
    size_t count = kept >= s.limit ? 0 : std::min(insert.size(), s.limit - kept);
    count = OffPairMiddle(insert, count);
    // Tries the text in place: lays out the candidate, tests it and swaps the old text back.
    // laidOut is cleared because the lines still describe the candidate.
    auto fitsWith = [&](size_t n) {
        std::u16string saved = s.text;
        s.text.replace(from, to - from, insert, 0, n);
        Relayout(edit, s);
        bool fits = Fits(edit, s);
        s.text.swap(saved);
        s.laidOut = false;
        return fits;
    };
    if (count == 0 || !HeldByEdges(edit) || fitsWith(count)) return count;
    // Bisection keeps the number of layouts small, about ten for 1000 characters. It takes for
    // granted that 0 characters fit and that a longer insertion does not fit where a shorter one
    // failed.
    size_t low = 0;
    size_t high = count;  // fitsWith(low) holds, fitsWith(high) does not
    while (high - low > 1) {
        size_t middle = low + (high - low) / 2;
        (fitsWith(middle) ? low : high) = middle;
    }
    return OffPairMiddle(insert, low);
}

// Replaces [from, to) with insert as a change: the limit and the edges
// keep what fits (EN_MAXTEXT when something was left out), the undo step
// is taken unless run continues the last one, then EN_UPDATE and EN_CHANGE.
// Returns whether the text changed.
bool Change(HWND edit, EditState& s, size_t from, size_t to, std::u16string insert, EditRun run, bool undoable) {
    if (!IsMultiLine(edit)) {
        // Only the first line of an insertion enters a single-line edit: "ab\r\ncd" gives "ab".
        // This happens before Admitted, so the dropped lines alone do not cause EN_MAXTEXT.
        size_t lineEnd = insert.find_first_of(u"\r\n");
        if (lineEnd != std::u16string::npos) insert.resize(lineEnd);
    }
    const size_t count = Admitted(edit, s, from, to, insert);
    const bool cut = count < insert.size();
    insert.resize(count);
    // Typing "abc" takes its snapshot at "a"; "b" and "c" continue the run, so one undo removes
    // all three. It is worked out before EN_MAXTEXT is sent, whose handler may alter the state.
    const bool continues = run != EditRun::None && s.run == run && s.anchor == s.caret && s.undo.has_value();
    if (cut) {
        NotifyParentCommand(edit, EN_MAXTEXT);
        // What the parent did meanwhile may have changed the text.
        to = std::min(to, s.text.size());
        from = std::min(from, to);
    }
    // With nothing to insert or remove, the undo step and the modified flag stay as they were and
    // no change is announced.
    if (insert.empty() && from == to) return false;
    if (!undoable) {
        s.undo.reset();
    } else if (!continues) {
        // Must come before the replacement, since it keeps the text and selection as they were.
        s.undo = EditUndo{s.text, s.anchor, s.caret};
    }
    s.text.replace(from, to - from, insert);
    s.anchor = s.caret = from + insert.size();
    s.run = run;
    s.modified = true;
    s.preferredX = -1;
    Relayout(edit, s);
    ScrollToCaret(edit, s);
    Redraw(edit);
    // Text, selection and layout are complete by now, because the parent may query the edit, set
    // its text or destroy it from its handler.
    NotifyParentCommand(edit, EN_UPDATE);
    NotifyParentCommand(edit, EN_CHANGE);
    return true;
}

bool ReplaceSelection(HWND edit, EditState& s, const std::u16string& insert, EditRun run, bool undoable) {
    // Without a selection both ends are equal, and insert goes in at the caret.
    return Change(edit, s, std::min(s.anchor, s.caret), std::max(s.anchor, s.caret), insert, run, undoable);
}

// Moves the caret by the user: the selection follows unless extended.
void MoveCaret(HWND edit, EditState& s, size_t index, bool extend, bool keepColumn = false) {
    s.caret = std::min(index, s.text.size());
    if (!extend) s.anchor = s.caret;
    // Ends the run, so typing after a caret move starts a new undo step.
    s.run = EditRun::None;
    if (!keepColumn) s.preferredX = -1;
    ScrollToCaret(edit, s);
    Redraw(edit);
}

size_t StepLeft(const EditState& s, size_t index) {
    if (index == 0) return 0;
    // A line break counts as one step: in "a\r\nb" going left from 3 lands on 1, and StepRight
    // goes from 1 to 3.
    if (index >= 2 && s.text[index - 2] == u'\r' && s.text[index - 1] == u'\n') return index - 2;
    return index - 1;
}

size_t StepRight(const EditState& s, size_t index) {
    if (index >= s.text.size()) return s.text.size();
    if (s.text.compare(index, 2, u"\r\n") == 0) return index + 2;
    return index + 1;
}

size_t WordLeft(const EditState& s, size_t index) {
    // A masked text counts as one word, so the caret does not give away where its blanks are.
    // WordRight does the same.
    if (s.password) return 0;
    while (index > 0 && IsBlank(s.text[index - 1])) --index;
    while (index > 0 && !IsBlank(s.text[index - 1])) --index;
    // Blanks are skipped first and then the word: in "one two  " index 9 goes to 4. WordRight
    // takes the word first, so from 0 it also stops at 4.
    return index;
}

size_t WordRight(const EditState& s, size_t index) {
    const size_t length = s.text.size();
    if (s.password) return length;
    while (index < length && !IsBlank(s.text[index])) ++index;
    while (index < length && IsBlank(s.text[index])) ++index;
    return index;
}

// The index on the line lines away from the caret's nearest its column.
size_t LineMove(HWND edit, EditState& s, int lines) {
    EnsureLayout(edit, s);
    const int line = static_cast<int>(LineOf(s, s.caret));
    if (s.preferredX < 0) s.preferredX = XOf(edit, s, s.caret);
    const int target = std::clamp(line + lines, 0, static_cast<int>(s.lines.size()) - 1);
    // On the first or last line there is no further line to go to, and the caret stays where it
    // is.
    if (target == line) return s.caret;
    return IndexInLine(edit, s, static_cast<size_t>(target), s.preferredX, true);
}

// ---- The clipboard -----------------------------------------------------------------------
std::u16string SelectedText(const EditState& s) {
    const size_t from = std::min(s.anchor, s.caret);
    return s.text.substr(from, std::max(s.anchor, s.caret) - from);
}

void CopySelection(HWND edit, const EditState& s) {
    // A masked edit copies nothing, and an empty selection leaves the clipboard's content alone.
    if (s.password || s.anchor == s.caret) return;
    const std::u16string text = SelectedText(s);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(WCHAR));
    if (block == nullptr) return;
    auto* bytes = static_cast<WCHAR*>(GlobalLock(block));
    std::copy(text.begin(), text.end(), bytes);
    bytes[text.size()] = 0;
    GlobalUnlock(block);
    if (!OpenClipboard(edit)) {
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    // After success the system owns the block and it must not be freed here. After a failure it is
    // still this function's to free.
    if (SetClipboardData(CF_UNICODETEXT, block) == nullptr) GlobalFree(block);
    CloseClipboard();
}

std::optional<std::u16string> ClipboardText(HWND edit) {
    if (!OpenClipboard(edit)) return std::nullopt;
    std::optional<std::u16string> text;
    if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
        const auto* characters = static_cast<const WCHAR*>(GlobalLock(block));
        if (characters != nullptr) {
            // The block's size bounds the search for the terminator, so text without one ends with
            // the block. The characters are copied before the clipboard closes, as the block
            // belongs to it.
            const size_t most = GlobalSize(block) / sizeof(WCHAR);
            text.emplace(characters, std::find(characters, characters + most, u'\0'));
            GlobalUnlock(block);
        }
    }
    CloseClipboard();
    return text;
}

// ---- Keys and characters -----------------------------------------------------------------
bool KeyDown(UINT key) { return GetKeyState(static_cast<int>(key)) < 0; }

void Backspace(HWND edit, EditState& s) {
    if (s.anchor != s.caret) {
        // Removing a selection is an undo step of its own. Single deletions share
        // EditRun::Deleting, so a row of them undoes together.
        ReplaceSelection(edit, s, u"", EditRun::None, true);
    } else if (s.caret > 0) {
        Change(edit, s, StepLeft(s, s.caret), s.caret, u"", EditRun::Deleting, true);
    }
}

void DeleteForward(HWND edit, EditState& s) {
    if (s.anchor != s.caret) {
        ReplaceSelection(edit, s, u"", EditRun::None, true);
    } else if (s.caret < s.text.size()) {
        Change(edit, s, s.caret, StepRight(s, s.caret), u"", EditRun::Deleting, true);
    }
}

void Character(HWND edit, EditState& s, WCHAR c) {
    const bool multiLine = IsMultiLine(edit);
    switch (c) {
    // The cases are the control characters of Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z. They go out as
    // messages, not direct calls, so a subclass of the edit sees them too.
    case 3: SendMessageW(edit, WM_COPY, 0, 0); return;
    case 22: SendMessageW(edit, WM_PASTE, 0, 0); return;
    case 24: SendMessageW(edit, WM_CUT, 0, 0); return;
    // The read-only test is made here because the EM_UNDO handler has none.
    case 26: if (!IsReadOnly(edit)) SendMessageW(edit, EM_UNDO, 0, 0); return;
    default: break;
    }
    const bool text = c >= 32 && c != 127;
    const bool wanted = text || c == VK_BACK || (multiLine && (c == u'\r' || c == u'\n' || c == u'\t'));
    if (!wanted) return;
    // ES_NUMBER holds back typed characters only: backspace and line breaks pass, and pasted text
    // does not come this way.
    if (IsReadOnly(edit) || ((EditStyle(edit) & ES_NUMBER) && text && (c < u'0' || c > u'9'))) {
        Refuse();
        return;
    }
    if (c == VK_BACK) {
        Backspace(edit, s);
    } else {
        const bool lineBreak = c == u'\r' || c == u'\n';  // the return key, or Ctrl+Return
        // Return arrives as a single character but is stored as "\r\n", the one line break LayOut
        // knows.
        ReplaceSelection(edit, s, lineBreak ? std::u16string(u"\r\n") : std::u16string(1, c), EditRun::Typing, true);
    }
}

void KeyPress(HWND edit, EditState& s, UINT key) {
    const bool shift = KeyDown(VK_SHIFT);
    const bool control = KeyDown(VK_CONTROL);
    const bool multiLine = IsMultiLine(edit);
    const size_t low = std::min(s.anchor, s.caret);
    const size_t high = std::max(s.anchor, s.caret);
    // Home, End and paging index s.lines directly, so the layout must be current.
    EnsureLayout(edit, s);
    if (!multiLine && key == VK_UP) key = VK_LEFT;
    if (!multiLine && key == VK_DOWN) key = VK_RIGHT;
    switch (key) {
    case VK_LEFT:
        if (control) {
            MoveCaret(edit, s, WordLeft(s, s.caret), shift);
        } else {
            // An arrow without Shift first collapses a selection to the end it points at, without
            // a further step. With [2, 5) selected, Left goes to 2 and Right to 5.
            MoveCaret(edit, s, !shift && low != high ? low : StepLeft(s, s.caret), shift);
        }
        break;
    case VK_RIGHT:
        if (control) {
            MoveCaret(edit, s, WordRight(s, s.caret), shift);
        } else {
            MoveCaret(edit, s, !shift && low != high ? high : StepRight(s, s.caret), shift);
        }
        break;
    case VK_UP:
    case VK_DOWN:
        // keepColumn is true because LineMove has just stored the column that the next vertical
        // step needs.
        MoveCaret(edit, s, LineMove(edit, s, key == VK_UP ? -1 : 1), shift, true);
        break;
    case VK_PRIOR:
    case VK_NEXT:
        if (multiLine) {
            const int page = VisibleLines(edit, s);
            MoveCaret(edit, s, LineMove(edit, s, key == VK_PRIOR ? -page : page), shift, true);
        }
        break;
    case VK_HOME:
        MoveCaret(edit, s, control || !multiLine ? 0 : s.lines[LineOf(s, s.caret)].start, shift);
        break;
    case VK_END:
        if (control || !multiLine) {
            MoveCaret(edit, s, s.text.size(), shift);
        } else {
            const size_t line = LineOf(s, s.caret);
            // Goes to the end of the line as shown. CaretEndOf keeps the caret from slipping onto
            // the next line when this one is wrapped.
            MoveCaret(edit, s, CaretEndOf(s.lines[line], line + 1 == s.lines.size()), shift);
        }
        break;
    case VK_DELETE:
        if (shift) {
            SendMessageW(edit, WM_CUT, 0, 0);
        } else if (IsReadOnly(edit)) {
            Refuse();
        } else {
            DeleteForward(edit, s);
        }
        break;
    case VK_INSERT:
        if (shift) SendMessageW(edit, WM_PASTE, 0, 0);
        if (control) SendMessageW(edit, WM_COPY, 0, 0);
        break;
    default:
        break;
    }
}

// ---- The mouse -------------------------------------------------------------------------
void ButtonDown(HWND edit, EditState& s, WPARAM keys, LPARAM lParam) {
    if (GetFocus() != edit) SetFocus(edit);
    EditState* current = EditStateOf(edit);
    // SetFocus runs other handlers, which may destroy the edit. s is still allocated then, as
    // depth is above 0, but it is no longer attached, and nothing more should be done.
    if (current != &s) return;
    MoveCaret(edit, s, IndexAt(edit, s, MessagePoint(lParam), true), (keys & MK_SHIFT) != 0);
    s.dragging = true;
    SetCapture(edit);
}

void SelectWordAt(HWND edit, EditState& s, LPARAM lParam) {
    if (GetFocus() != edit) SetFocus(edit);
    if (EditStateOf(edit) != &s || s.text.empty()) return;
    // With nearest false, a click on the right half of a character still picks that character. The
    // cap to the last one needs the text not to be empty, which is tested above.
    size_t at = std::min(IndexAt(edit, s, MessagePoint(lParam), false), s.text.size() - 1);
    size_t from = at;
    size_t to = at;
    if (s.password) {
        from = 0;
        to = s.text.size();
    } else {
        // Takes the run of the same kind round the character: in "one two" a double click on the
        // "w" selects [4, 7), and one on the blank selects only the blank.
        const bool blank = IsBlank(s.text[at]);
        while (from > 0 && IsBlank(s.text[from - 1]) == blank) --from;
        while (to < s.text.size() && IsBlank(s.text[to]) == blank) ++to;
    }
    s.anchor = from;
    MoveCaret(edit, s, to, true);
    s.dragging = true;
    SetCapture(edit);
}

// ---- Painting ------------------------------------------------------------------------
void DrawFrame(HWND edit, HDC dc, const RECT& client) {
    // Tests the styles in the same order as TextRect, which sets aside 2 pixels or 1 for what is
    // drawn here.
    if (GetWindowLongPtrW(edit, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) {
        RECT edge = client;
        DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
    } else if (EditStyle(edit) & WS_BORDER) {
        HBRUSH frame = GetSysColorBrush(COLOR_WINDOWFRAME);
        const RECT sides[] = {
            {client.left, client.top, client.right, client.top + 1},
            {client.left, client.bottom - 1, client.right, client.bottom},
            {client.left, client.top, client.left + 1, client.bottom},
            {client.right - 1, client.top, client.right, client.bottom},
        };
        for (const RECT& side : sides) FillRect(dc, &side, frame);
    }
}

HBRUSH AskColours(HWND edit, HDC dc) {
    // Disabled and read-only edits ask for a static's colours, so the parent can tell them from
    // edits that take input.
    const UINT message = (!IsWindowEnabled(edit) || IsReadOnly(edit)) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    return ControlColours(edit, dc, message);
}

void Paint(HWND edit, EditState& s) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(edit, &paint);
    if (dc == nullptr) return;
    EnsureLayout(edit, s);
    RECT client{};
    GetClientRect(edit, &client);
    HBRUSH brush = AskColours(edit, dc);
    if (brush != nullptr) FillRect(dc, &client, brush);
    DrawFrame(edit, dc, client);

    const RECT rect = TextRect(edit);
    // The clip, font, colours and mode set from here on are undone by RestoreDC. Background and
    // frame are drawn before it, because the clip would cut them off.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
    auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(edit, WM_GETFONT, 0, 0));
    SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
    if (!IsWindowEnabled(edit)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    // Taken after the parent's answer and the grey of a disabled edit, so characters outside the
    // selection return to the right colour after selected ones.
    const COLORREF textColour = GetTextColor(dc);
    SetBkMode(dc, TRANSPARENT);

    const bool focused = GetFocus() == edit;
    const bool showSelection = focused || (EditStyle(edit) & ES_NOHIDESEL);
    const size_t low = std::min(s.anchor, s.caret);
    const size_t high = std::max(s.anchor, s.caret);
    EditMeasure measure(edit, s);
    HBRUSH highlight = GetSysColorBrush(COLOR_HIGHLIGHT);
    // The cue is only drawn, not stored as text, so WM_GETTEXT still answers an empty string.
    if (s.text.empty() && !s.cue.empty() && (!focused || s.cueWhenFocused)) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
        TextOutW(dc, rect.left, LineTop(edit, s, s.topLine), s.cue.c_str(), static_cast<int>(s.cue.size()));
    }
    for (size_t index = s.topLine; index < s.lines.size(); ++index) {
        const int top = LineTop(edit, s, index);
        if (top >= rect.bottom) break;
        const EditLine& line = s.lines[index];
        int x = rect.left + AlignOffset(edit, line) - s.scrollX;
        // Characters are placed one by one with the widths used for layout, so drawing a whole
        // line at once could shift it against the caret and clicks. The loop ends at the right
        // edge, and those scrolled off to the left only advance x.
        for (size_t i = line.start; i < line.end && x < rect.right; ++i) {
            const WCHAR c = Shown(s, i);
            const int width = measure.Width(c);
            if (x + width > rect.left) {
                const bool selected = showSelection && i >= low && i < high;
                if (selected) {
                    const RECT box{x, top, x + width, top + s.lineHeight};
                    FillRect(dc, &box, highlight);
                }
                SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColour);
                // A blank needs no glyph, but its highlight above is drawn, so a selection has no
                // gaps.
                if (!IsBlank(c)) TextOutW(dc, x, top, &c, 1);
            }
            x += width;
        }
    }
    RestoreDC(dc, saved);
    EndPaint(edit, &paint);
}

// ---- Messages ------------------------------------------------------------------------
UINT DialogCode(HWND edit, LPARAM lParam) {
    UINT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    if (!IsMultiLine(edit)) return code;
    code |= DLGC_WANTALLKEYS;
    // Tab, Escape and, without ES_WANTRETURN, the return key (Ctrl+Return
    // still breaks the line) stay the dialog's.
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    // lParam is null when the dialog asks in general, and then all keys are claimed. For Return
    // without ES_WANTRETURN and without Ctrl the bit is taken back, so the dialog handles the key.
    if (message != nullptr && message->message == WM_KEYDOWN) {
        const WPARAM key = message->wParam;
        const bool returnKept = (EditStyle(edit) & ES_WANTRETURN) || KeyDown(VK_CONTROL);
        if (key == VK_TAB || key == VK_ESCAPE || (key == VK_RETURN && !returnKept)) {
            code &= ~static_cast<UINT>(DLGC_WANTALLKEYS);
        }
    }
    return code;
}

void SetSelection(HWND edit, EditState& s, WPARAM wParam, LPARAM lParam) {
    // The cast to ULONG turns -1 into the largest value, which is then capped to the length: (0,
    // -1) selects the whole text.
    const auto start = static_cast<size_t>(static_cast<ULONG>(wParam));
    const auto end = static_cast<size_t>(static_cast<ULONG>(lParam));
    const size_t length = s.text.size();
    // A start of -1 drops the selection and leaves the caret in place. Otherwise start may be
    // beyond end, which puts the caret at the front of the selection.
    if (static_cast<int>(wParam) == -1) {
        s.anchor = s.caret;
    } else {
        s.anchor = OffPairMiddle(s.text, std::min(start, length));
        s.caret = OffPairMiddle(s.text, std::min(end, length));
    }
    s.run = EditRun::None;
    s.preferredX = -1;
    Redraw(edit);
}

LRESULT GetSelection(const EditState& s, WPARAM wParam, LPARAM lParam) {
    const auto low = static_cast<DWORD>(std::min(s.anchor, s.caret));
    const auto high = static_cast<DWORD>(std::max(s.anchor, s.caret));
    if (auto* start = reinterpret_cast<DWORD*>(wParam)) *start = low;
    if (auto* end = reinterpret_cast<DWORD*>(lParam)) *end = high;
    // The two ends no longer fit in 16 bits each, so the answer is -1; the full values are in the
    // pointers' targets.
    if (high > 0xFFFF) return -1;
    return MAKELRESULT(low, high);
}

void SetText(HWND edit, EditState& s, LPCWSTR text) {
    // The text is taken whole: neither the limit nor the edges are applied, unlike in Change. It
    // also starts afresh, with no undo and modified cleared.
    s.text = TextOf(text);
    s.anchor = s.caret = 0;
    s.modified = false;
    s.undo.reset();
    s.run = EditRun::None;
    s.scrollX = 0;
    s.topLine = 0;
    s.preferredX = -1;
    Relayout(edit, s);
    Redraw(edit);
    // A multi-line edit gets no EN_UPDATE or EN_CHANGE for WM_SETTEXT, so its parent has to know
    // of the change itself.
    if (!IsMultiLine(edit)) {
        NotifyParentCommand(edit, EN_UPDATE);
        NotifyParentCommand(edit, EN_CHANGE);
    }
}

bool Undo(HWND edit, EditState& s) {
    if (!s.undo) return false;
    // The current state becomes the next undo step, so a second undo brings the undone change
    // back.
    EditUndo previous{s.text, s.anchor, s.caret};
    s.text = s.undo->text;
    s.anchor = std::min(s.undo->anchor, s.text.size());
    s.caret = std::min(s.undo->caret, s.text.size());
    s.undo = std::move(previous);
    s.run = EditRun::None;
    s.modified = true;
    Relayout(edit, s);
    ScrollToCaret(edit, s);
    Redraw(edit);
    NotifyParentCommand(edit, EN_UPDATE);
    NotifyParentCommand(edit, EN_CHANGE);
    return true;
}

void SetStyleBit(HWND edit, DWORD bit, bool on) {
    const DWORD style = EditStyle(edit);
    SetWindowLongPtrW(edit, GWL_STYLE, static_cast<LONG_PTR>(on ? style | bit : style & ~bit));
}

LRESULT FirstVisible(HWND edit, EditState& s) {
    EnsureLayout(edit, s);
    if (IsMultiLine(edit)) return static_cast<LRESULT>(s.topLine);
    EditMeasure measure(edit, s);
    // Counts characters until their widths reach scrollX: with 8-pixel characters and scrollX 20
    // the answer is 3.
    int x = 0;
    size_t i = 0;
    while (i < s.text.size() && x < s.scrollX) x += measure.Width(Shown(s, i++));
    return static_cast<LRESULT>(i);
}

LRESULT Handle(HWND edit, EditState& s, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        return DialogCode(edit, lParam);
    case WM_SETTEXT:
        SetText(edit, s, reinterpret_cast<LPCWSTR>(lParam));
        return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<WCHAR*>(lParam);
        if (buffer == nullptr || wParam == 0) return 0;
        // wParam counts the terminator as well: a buffer of 4 takes "hel" from "hello", and the
        // answer is 3.
        const size_t count = std::min(s.text.size(), static_cast<size_t>(wParam) - 1);
        s.text.copy(buffer, count);
        buffer[count] = 0;
        return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(s.text.size());
    case WM_SETFONT: {
        // DefWindowProcW stores the font first. The cached widths, line height and layout belong
        // to the old font, and the next measurement asks for the new one.
        LRESULT result = DefWindowProcW(edit, message, wParam, lParam);
        s.widths.clear();
        s.lineHeight = 0;
        s.laidOut = false;
        return result;
    }
    case WM_SIZE:
        // The room decides where lines wrap and how far the text may scroll. The new layout waits
        // until something needs it.
        s.laidOut = false;
        Redraw(edit);
        return 0;
    case WM_ENABLE:
        Redraw(edit);
        return 0;
    case WM_SETFOCUS:
        // The layout gives lineHeight, which is the caret's height on the next line.
        EnsureLayout(edit, s);
        s.hasCaret = CreateCaret(edit, nullptr, 1, s.lineHeight) && ShowCaret(edit);
        Redraw(edit);
        NotifyParentCommand(edit, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        // The thread has one caret, so it is destroyed only if this edit made it.
        if (s.hasCaret) DestroyCaret();
        s.hasCaret = false;
        if (s.dragging) {
            // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED back into this
            // procedure.
            s.dragging = false;
            if (GetCapture() == edit) ReleaseCapture();
        }
        Redraw(edit);
        NotifyParentCommand(edit, EN_KILLFOCUS);
        return 0;
    case WM_PAINT:
        Paint(edit, s);
        return 0;
    case WM_KEYDOWN:
        KeyPress(edit, s, static_cast<UINT>(wParam));
        return 0;
    case WM_CHAR:
        Character(edit, s, static_cast<WCHAR>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        ButtonDown(edit, s, wParam, lParam);
        return 0;
    case WM_LBUTTONDBLCLK:
        SelectWordAt(edit, s, lParam);
        return 0;
    case WM_MOUSEMOVE:
        // Extending keeps the anchor where the button went down. A point outside the text area is
        // drawn to the nearest line, and scrolling follows the caret.
        if (s.dragging) MoveCaret(edit, s, IndexAt(edit, s, MessagePoint(lParam), true), true);
        return 0;
    case WM_LBUTTONUP:
        if (s.dragging) {
            s.dragging = false;
            if (GetCapture() == edit) ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        s.dragging = false;
        return 0;
    case WM_COPY:
        CopySelection(edit, s);
        return 0;
    case WM_CUT:
        if (IsReadOnly(edit) || s.password || s.anchor == s.caret) return 0;
        CopySelection(edit, s);
        ReplaceSelection(edit, s, u"", EditRun::None, true);
        return 0;
    case WM_CLEAR:
        if (!IsReadOnly(edit) && s.anchor != s.caret) ReplaceSelection(edit, s, u"", EditRun::None, true);
        return 0;
    case WM_PASTE:
        if (!IsReadOnly(edit)) {
            // No clipboard text leaves the selection alone, while an empty text still replaces it
            // and so deletes it.
            if (std::optional<std::u16string> text = ClipboardText(edit)) {
                ReplaceSelection(edit, s, *text, EditRun::None, true);
            }
        }
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        // A single-line edit answers nonzero even with nothing to undo; a multi-line one only when
        // something was undone.
        return Undo(edit, s) || !IsMultiLine(edit);
    case EM_CANUNDO:
        return s.undo.has_value();
    case EM_GETSEL:
        return GetSelection(s, wParam, lParam);
    case EM_SETSEL:
        SetSelection(edit, s, wParam, lParam);
        return 0;
    case EM_REPLACESEL:
        // Works in a read-only edit too, as the style is not tested here. With wParam 0 the change
        // cannot be undone and the earlier undo step is dropped.
        ReplaceSelection(edit, s, TextOf(reinterpret_cast<LPCWSTR>(lParam)), EditRun::None,
                         wParam != 0);
        return 0;
    case EM_SCROLLCARET:
        ScrollToCaret(edit, s);
        Redraw(edit);
        return TRUE;
    case EM_LINESCROLL: {
        if (!IsMultiLine(edit)) return FALSE;
        EnsureLayout(edit, s);
        const int top = static_cast<int>(s.topLine) + static_cast<int>(lParam);
        s.topLine = static_cast<size_t>(std::clamp(top, 0, static_cast<int>(s.lines.size()) - 1));
        if (ScrollsAcross(edit)) s.scrollX = std::max(0, s.scrollX + static_cast<int>(wParam) * s.averageWidth);
        Redraw(edit);
        return TRUE;
    }
    case EM_GETMODIFY:
        return s.modified;
    case EM_SETMODIFY:
        s.modified = wParam != 0;
        return 0;
    case EM_GETLINECOUNT:
        EnsureLayout(edit, s);
        return static_cast<LRESULT>(s.lines.size());
    case EM_GETFIRSTVISIBLELINE:
        return FirstVisible(edit, s);
    case EM_LIMITTEXT:
        // 0 asks for the largest limit. A lower limit does not shorten the present text; it only
        // stops insertions.
        s.limit = wParam != 0 ? static_cast<size_t>(static_cast<ULONG>(wParam))
                              : (IsMultiLine(edit) ? 0xFFFFFFFFu : 0x7FFFFFFEu);
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(s.limit);
    case EM_SETPASSWORDCHAR:
        if (IsMultiLine(edit)) return 0;
        s.password = static_cast<WCHAR>(wParam);
        // The style bit follows the character, so code that reads ES_PASSWORD agrees with the
        // mask. The cached widths stay good, as they are kept by character shown.
        SetStyleBit(edit, ES_PASSWORD, s.password != 0);
        s.laidOut = false;
        Redraw(edit);
        return 0;
    case EM_GETPASSWORDCHAR:
        return s.password;
    case EM_SETREADONLY:
        SetStyleBit(edit, ES_READONLY, wParam != 0);
        Redraw(edit);
        return TRUE;
    case EM_SETCUEBANNER:
        s.cue = lParam != 0 ? std::u16string(reinterpret_cast<const WCHAR*>(lParam)) : std::u16string();
        s.cueWhenFocused = wParam != 0;
        Redraw(edit);
        return TRUE;
    case EM_GETCUEBANNER: {
        auto* buffer = reinterpret_cast<WCHAR*>(wParam);
        const size_t size = static_cast<size_t>(lParam);
        // The terminator needs a place too: a cue of 5 characters is refused for a buffer of 5 and
        // copied into one of 6.
        if (buffer == nullptr || size <= s.cue.size()) return FALSE;
        std::copy(s.cue.begin(), s.cue.end(), buffer);
        buffer[s.cue.size()] = 0;
        return TRUE;
    }
    case EM_CHARFROMPOS: {
        const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        const size_t index = IndexAt(edit, s, point, true);
        // The index goes in the low word and its line in the high word, both capped at 0xFFFF
        // because larger values do not fit.
        return MAKELRESULT(static_cast<WORD>(std::min<size_t>(index, 0xFFFF)),
                           static_cast<WORD>(std::min<size_t>(LineOf(s, index), 0xFFFF)));
    }
    case EM_POSFROMCHAR: {
        const auto index = static_cast<size_t>(wParam);
        if (index >= s.text.size()) return -1;
        EnsureLayout(edit, s);
        const int x = XOf(edit, s, index);
        const int y = LineTop(edit, s, LineOf(s, index));
        // Characters scrolled out of view give negative coordinates, so the words have to be read
        // as signed.
        return MAKELRESULT(static_cast<WORD>(x), static_cast<WORD>(y));
    }
    default:
        return DefWindowProcW(edit, message, wParam, lParam);
    }
}

EditState* MakeState(HWND edit, LPARAM lParam) {
    auto* s = new EditState;
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    // A name that is a resource ordinal is not a pointer and must not be read. The text is set
    // directly, so the parent gets no notification while the edit is being made.
    if (create != nullptr && create->lpszName != nullptr && !IS_INTRESOURCE(create->lpszName)) {
        s->text = create->lpszName;
    }
    if ((EditStyle(edit) & (ES_PASSWORD | ES_MULTILINE)) == ES_PASSWORD) s->password = u'*';
    AttachControlState(edit, s);
    return s;
}

}  // namespace editctl
}  // namespace

LRESULT EditControlProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace editctl;
    if (message == WM_NCCREATE) {
        MakeState(edit, lParam);
        return DefWindowProcW(edit, message, wParam, lParam);
    }
    EditState* s = EditStateOf(edit);
    // Messages before WM_NCCREATE and after WM_NCDESTROY find no state and get the default
    // handling.
    if (s == nullptr) return DefWindowProcW(edit, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // Detached first, so messages that still arrive do not reach a state about to be deleted.
        SetWindowLongPtrW(edit, 0, 0);
        s->destroyed = true;
        // At depth 0 no call is using the state. Otherwise, say when the parent destroys the edit
        // from EN_CHANGE, the outermost call deletes it at its end.
        if (s->depth == 0) delete s;
        return DefWindowProcW(edit, message, wParam, lParam);
    }
    ++s->depth;
    LRESULT result = Handle(edit, *s, message, wParam, lParam);
    // The thread's caret follows the edit's after each outermost message
    // while focused (a subclass may have replaced its shape).
    if (s->depth == 1 && !s->destroyed && s->hasCaret && message != WM_KILLFOCUS && GetFocus() == edit) {
        // Nested calls skip this, so the caret moves once, to its final place, after notifications
        // and their effects are done.
        EnsureLayout(edit, *s);
        SetCaretPos(XOf(edit, *s, s->caret), LineTop(edit, *s, LineOf(*s, s->caret)));
    }
    // The count goes down before the test, so only the outermost call can see 0; after this line s
    // must not be used.
    if (--s->depth == 0 && s->destroyed) delete s;
    return result;
}

}  // namespace kqplatform::wm
