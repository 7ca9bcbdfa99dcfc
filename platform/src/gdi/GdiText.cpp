// Text from glyph outlines (FreeType) of the fonts the system ships. Every
// face name maps to one of three families by a fixed rule, so outlines and
// metrics are the same on every machine.
#include <algorithm>
#include <cmath>
#include <map>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include "platform/src/gdi/GdiContext.h"
#include "platform/src/files/PathText.h"
#include "platform/system/WinError.h"

#ifndef KQ_FONT_DIR
// A build can define this to point elsewhere. It takes no trailing slash, because
// PlatformGdiFontFile adds one.
#define KQ_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace kqplatform::gdi {
BOOL AddOrDraw(HDC hdc, std::vector<PathPoint> points, bool fill, bool stroke);

namespace {

// Open faces, shared by all contexts. There is no lock in here: the text entry points below hold
// Lock() while they use it, which also protects the single glyph slot that each face has.
struct Faces {
    // Stays null when FreeType could not be started, and FaceFor then fails for every font.
    FT_Library library = nullptr;
    // Keyed by file path, so different face names that resolve to the same file share one face.
    std::map<std::string, FT_Face> faces;
    // The face of the font asked for last: what picks the file, and its face.
    LOGFONTW last{};
    FT_Face lastFace = nullptr;
};

// Whether two fonts name the same font file (as PlatformGdiFontFile picks it).
bool SameFile(const LOGFONTW& a, const LOGFONTW& b) {
    // These are the fields PlatformGdiFontFile reads; one it starts using must be compared here
    // too, or FaceFor would return the wrong face. Height is left out because faces are used
    // unscaled. Names are compared over the full array, so differing characters after the
    // terminator merely cost a path lookup.
    return a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           std::equal(a.lfFaceName, a.lfFaceName + LF_FACESIZE, b.lfFaceName);
}

Faces& Fonts() {
    static auto* faces = [] {
        // Held through a pointer that is not deleted, so no destructor runs at exit while
        // something might still draw text.
        auto* f = new Faces;
        if (FT_Init_FreeType(&f->library) != 0) f->library = nullptr;
        return f;
    }();
    return *faces;
}

// Tries the last font, then the open files, then opens the file. The face stays owned by the cache
// and callers must not free it. Null means that no face is available.
FT_Face FaceFor(const LOGFONTW& font) {
    Faces& f = Fonts();
    if (f.library == nullptr) return nullptr;
    if (f.lastFace != nullptr && SameFile(font, f.last)) return f.lastFace;
    std::string file = PlatformGdiFontFile(font);
    auto it = f.faces.find(file);
    FT_Face face = nullptr;
    if (it != f.faces.end()) {
        face = it->second;
    } else {
        // A failed open is not remembered: the next request tries again, and the last good font
        // stays cached.
        if (FT_New_Face(f.library, file.c_str(), 0, &face) != 0) return nullptr;
        f.faces[file] = face;
    }
    f.last = font;
    f.lastFace = face;
    return face;
}

// Font units to logical units.
double ScaleOf(FT_Face face, const LOGFONTW& font) {
    double height = font.lfHeight == 0 ? 16 : std::abs(static_cast<double>(font.lfHeight));
    if (font.lfHeight > 0) return height / (face->ascender - face->descender);
    return height / face->units_per_EM;
}

// Carries one glyph's placement through FreeType's outline callbacks, which append device points
// to out. ox and oy are the glyph's origin in logical units, and cs and sn give the baseline's
// direction. TextPath fills the leading members by position, so their order matters.
struct Emit {
    std::vector<PathPoint>* out;
    double ox, oy, scale, cs, sn;
    const DcState* state;
    // End of the previous segment in font units; ConicTo needs it as the start of its curve.
    FT_Vector last;
    bool open = false;
    // Mirrored: from the glyph's origin to the string's end, and the pen.
    double toEnd = 0, pen = 0;
    // A point of glyph space on the device.
    void Place(FT_Pos fx, FT_Pos fy, double& dx, double& dy) const {
        // Glyph space is y up; the baseline runs along (cos, -sin) on the device.
        double gx = fx * scale, gy = fy * scale;
        if (MirrorWidth(*state)) {
            // Mirrored: the string's box is mirrored, the text in it is not.
            ToDevice(*state, ox + toEnd * cs, oy - toEnd * sn, dx, dy);
            gx += pen;
            dx = dx + 1 + gx * cs - gy * sn;
            dy = dy - gx * sn - gy * cs;
            return;
        }
        // Under a y-up mapping the glyph stays upright.
        const double up = state->scaleY < 0 ? -1 : 1;
        double lx = ox + gx * cs - gy * sn;
        // With scaleY negative, adding the glyph's height in logical space is what moves it up on
        // the device; otherwise the height is subtracted.
        double ly = oy - up * (gx * sn + gy * cs);
        ToDevice(*state, lx, ly, dx, dy);
    }
    void Point(FT_Pos fx, FT_Pos fy, BYTE type) {
        double dx, dy;
        Place(fx, fy, dx, dy);
        out->push_back(PathPoint{dx, dy, type});
    }
};

int MoveTo(const FT_Vector* to, void* user) {
    auto* e = static_cast<Emit*>(user);
    // FreeType announces the start of a contour but not its end, so the previous contour is closed
    // here. The open flag keeps a glyph's first contour from marking a point that was in out
    // already. TextPath closes the last one.
    if (e->open && !e->out->empty()) e->out->back().type |= PT_CLOSEFIGURE;
    e->Point(to->x, to->y, PT_MOVETO);
    e->last = *to;
    e->open = true;
    // Zero tells FreeType to go on; any other value would stop the decomposition.
    return 0;
}
int LineTo(const FT_Vector* to, void* user) {
    auto* e = static_cast<Emit*>(user);
    e->Point(to->x, to->y, PT_LINETO);
    e->last = *to;
    return 0;
}
// Each cubic control point lies two thirds of the way from its end point to the quadratic one.
// From x 0 to 300 with the control at 150, they land on 100 and 200.
int ConicTo(const FT_Vector* c, const FT_Vector* to, void* user) {
    auto* e = static_cast<Emit*>(user);
    // The quadratic curve as a cubic one.
    double c1x = e->last.x + 2.0 / 3 * (c->x - e->last.x), c1y = e->last.y + 2.0 / 3 * (c->y - e->last.y);
    double c2x = to->x + 2.0 / 3 * (c->x - to->x), c2y = to->y + 2.0 / 3 * (c->y - to->y);
    // Rounded to whole font units because Point takes FreeType's integer positions.
    e->Point(static_cast<FT_Pos>(std::lround(c1x)), static_cast<FT_Pos>(std::lround(c1y)), PT_BEZIERTO);
    e->Point(static_cast<FT_Pos>(std::lround(c2x)), static_cast<FT_Pos>(std::lround(c2y)), PT_BEZIERTO);
    e->Point(to->x, to->y, PT_BEZIERTO);
    e->last = *to;
    return 0;
}
int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* e = static_cast<Emit*>(user);
    e->Point(c1->x, c1->y, PT_BEZIERTO);
    e->Point(c2->x, c2->y, PT_BEZIERTO);
    e->Point(to->x, to->y, PT_BEZIERTO);
    e->last = *to;
    return 0;
}

// Whether a box of glyph space, placed as e places points, comes within two
// pixels of the device rectangle: a glyph farther away changes no pixel in
// it, even through the dropout rule.
bool Touches(const Emit& e, const FT_BBox& box, const RECT& visible) {
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    // All four corners are placed, since under rotation any of them can be the extreme one.
    const FT_Vector corners[] = {{box.xMin, box.yMin}, {box.xMax, box.yMin}, {box.xMax, box.yMax}, {box.xMin, box.yMax}};
    for (const FT_Vector& c : corners) {
        double x, y;
        e.Place(c.x, c.y, x, y);
        // The first corner seeds the bounds; starting from zero would stretch the box to the
        // device origin.
        const bool first = &c == corners;
        x0 = first ? x : std::min(x0, x);
        x1 = first ? x : std::max(x1, x);
        y0 = first ? y : std::min(y0, y);
        y1 = first ? y : std::max(y1, y);
    }
    constexpr double kMargin = 2;
    return x1 >= visible.left - kMargin && x0 <= visible.right + kMargin && y1 >= visible.top - kMargin &&
           y0 <= visible.bottom + kMargin;
}

// The string's advance in font units; with each, every character's too.
bool Advance(FT_Face face, const std::u16string& text, FT_Pos& total, std::vector<FT_Pos>* each = nullptr) {
    total = 0;
    for (char16_t ch : text) {
        if (FT_Load_Char(face, ch, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return false;
        total += face->glyph->advance.x;
        if (each != nullptr) each->push_back(face->glyph->advance.x);
    }
    return true;
}

}  // namespace

// The result is in logical units and unrounded, and it is left untouched on failure. Empty text
// succeeds with 0.
bool TextAdvance(const LOGFONTW& font, const std::u16string& text, double& advance) {
    FT_Face face = FaceFor(font);
    FT_Pos total = 0;
    if (face == nullptr || !Advance(face, text, total)) return false;
    advance = total * ScaleOf(face, font);
    return true;
}

bool FontMetrics(const LOGFONTW& font, TEXTMETRICW& m) {
    FT_Face face = FaceFor(font);
    if (face == nullptr) return false;
    double scale = ScaleOf(face, font);
    m = TEXTMETRICW{};
    m.tmAscent = static_cast<LONG>(std::lround(face->ascender * scale));
    m.tmDescent = static_cast<LONG>(std::lround(-face->descender * scale));
    // Summed from the rounded parts so that ascent and descent add up to the height exactly. With
    // 2048 units per em, ascender 1901, descender -483 and lfHeight -16, they are 15 and 4, so the
    // height is 19 and the internal leading 19 - 16 = 3.
    m.tmHeight = m.tmAscent + m.tmDescent;
    m.tmInternalLeading = m.tmHeight - static_cast<LONG>(std::lround(face->units_per_EM * scale));
    FT_Pos x = 0;
    // The width of a lower-case x stands for the average character width.
    std::u16string sample = u"x";
    Advance(face, sample, x);
    m.tmAveCharWidth = static_cast<LONG>(std::lround(x * scale));
    m.tmMaxCharWidth = static_cast<LONG>(std::lround(face->max_advance_width * scale));
    m.tmWeight = font.lfWeight == 0 ? 400 : font.lfWeight;
    m.tmItalic = font.lfItalic;
    m.tmUnderlined = font.lfUnderline;
    m.tmFirstChar = 0x20;
    m.tmLastChar = 0xFFFC;
    m.tmDefaultChar = 0x20;
    m.tmBreakChar = 0x20;
    m.tmPitchAndFamily = font.lfPitchAndFamily;
    m.tmCharSet = font.lfCharSet;
    m.tmDigitizedAspectX = m.tmDigitizedAspectY = 96;
    return true;
}

// Appends the text's outlines to out in device coordinates, after what is already there. With run
// it also records the glyphs for printing; with visible it leaves out glyphs that can't reach that
// rectangle. False may come after some glyphs were added, so callers should discard the output
// then.
bool TextPath(Dc& dc, double x, double y, const std::u16string& text, std::vector<PathPoint>& out, PrintedRun* run,
              const RECT* visible) {
    const LOGFONTW& font = static_cast<Font*>(dc.state.font.get())->log;
    FT_Face face = FaceFor(font);
    FT_Pos total = 0;
    std::vector<FT_Pos> advances;
    // The whole string is measured first: alignment needs the total, and skipped glyphs need their
    // advances without being loaded again.
    if (face == nullptr || !Advance(face, text, total, &advances)) return false;
    double scale = ScaleOf(face, font);
    // lfEscapement is in tenths of a degree, so 900 is a quarter turn: cs is 0, sn is 1 and the
    // text runs upwards.
    double angle = font.lfEscapement * M_PI / 1800.0;
    double cs = std::cos(angle), sn = std::sin(angle);
    // The baseline's start from the reference point: along the baseline, then
    // down across it.
    double along = 0, across = 0;
    UINT align = dc.state.textAlign;
    // TA_CENTER contains the TA_RIGHT bit, so the full mask is compared and has to be tested
    // first.
    if ((align & TA_CENTER) == TA_CENTER)
        along = -total * scale / 2;
    else if (align & TA_RIGHT)
        along = -total * scale;
    // TA_BASELINE likewise contains the TA_BOTTOM bit. Without either flag the reference point is
    // the top of the cell, and the baseline lies one ascent below it.
    if ((align & TA_BASELINE) == TA_BASELINE)
        across = 0;
    else if (align & TA_BOTTOM)
        across = face->descender * scale;
    else
        across = face->ascender * scale;
    const double up = dc.state.scaleY < 0 ? -1 : 1;
    // Unrotated and right-aligned at (100, 20), with a width of 50 and an ascent of 15, the
    // baseline starts at (100 - 50, 20 + 15) = (50, 35).
    double ox = x + along * cs + across * sn, oy = y + up * (-along * sn + across * cs);
    if (run != nullptr) {
        run->fontFile = PlatformGdiFontFile(font);
        run->emPixels = scale * face->units_per_EM * std::abs(dc.state.scaleY);
        run->text = text;
    }
    FT_Outline_Funcs funcs{MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    double pen = 0;
    bool reached = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t ch = text[i];
        Emit e{&out, ox + pen * cs, oy - up * pen * sn, scale, cs, sn, &dc.state, {0, 0}};
        // What is left of the string from this glyph on, so that Place finds the same string end
        // for each glyph.
        e.toEnd = total * scale - pen;
        e.pen = pen;
        // A glyph whose place, with the room any glyph of the face takes, lies
        // outside what is visible is not even loaded. The places run along a
        // line, so once past what is visible no later glyph reaches it.
        if (visible != nullptr && !Touches(e, face->bbox, *visible)) {
            // Leaves just the loop, so the underline below is still added. If glyphs 0 and 1 lie
            // before the visible part and 2 and 3 inside it, the first two are stepped over and
            // the loop ends at 4.
            if (reached) break;
            pen += advances[i] * scale;
            continue;
        }
        reached = true;
        // Loading replaces whatever the face's glyph slot held, so the outline and advance must be
        // used before the next load.
        if (FT_Load_Char(face, ch, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) return false;
        if (run != nullptr) {
            double gx, gy;
            ToDevice(dc.state, e.ox, e.oy, gx, gy);
            run->glyphs.push_back(PrintedGlyph{FT_Get_Char_Index(face, ch), gx, gy});
        }
        // A space has an advance but no points. It adds no outline, yet it still moves the pen and
        // is recorded in the run.
        if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->outline.n_points > 0) {
            FT_Outline_Decompose(&face->glyph->outline, &funcs, &e);
            if (!out.empty()) out.back().type |= PT_CLOSEFIGURE;
        }
        pen += face->glyph->advance.x * scale;
    }
    if (font.lfUnderline && total > 0) {
        // The face's underline under the whole advance, at least a pixel thick.
        FT_Pos thickness = std::max<FT_Pos>(face->underline_thickness, static_cast<FT_Pos>(std::ceil(1.0 / scale)));
        // The font gives the centre of the underline, so half the thickness is added to reach its
        // top. Position -130 and thickness 90 give -130 + 45 = -85, and the bottom edge at -175.
        FT_Pos top = face->underline_position + thickness / 2;
        Emit e{&out, ox, oy, scale, cs, sn, &dc.state, {0, 0}};
        // Drawn from the string's start with pen 0, so the whole advance remains and a mirrored
        // underline covers the same box as its text.
        e.toEnd = total * scale;
        e.Point(0, top, PT_MOVETO);
        e.Point(total, top, PT_LINETO);
        e.Point(total, top - thickness, PT_LINETO);
        e.Point(0, top - thickness, PT_LINETO | PT_CLOSEFIGURE);
    }
    return true;
}

}  // namespace kqplatform::gdi

using namespace kqplatform::gdi;

// The monospace test comes first and wins over serif words; a name that matches nothing gets the
// sans family. The words are in capitals because they are compared with the folded name. The name
// ends at its terminator or at LF_FACESIZE, whichever comes first.
std::string PlatformGdiFontFile(const LOGFONTW& font) {
    std::u16string face;
    for (int i = 0; i < LF_FACESIZE && font.lfFaceName[i] != 0; ++i) face += kqplatform::FoldCase(font.lfFaceName[i]);
    auto has = [&](const char16_t* word) { return face.find(word) != std::u16string::npos; };
    std::string family = "DejaVuSans";
    if (has(u"MONO") || has(u"COURIER") || has(u"CONSOL") || has(u"FIXED") || (font.lfPitchAndFamily & 0x30) == 0x30)
        family = "DejaVuSansMono";
    else if ((has(u"SERIF") && !has(u"SANS SERIF")) || has(u"TIMES") || has(u"ROMAN") || has(u"GARAMOND") ||
             has(u"GEORGIA") || has(u"BOOK"))
        family = "DejaVuSerif";
    // Weights from 600 up use the bold file, and everything lower, including 0, the regular one.
    bool bold = font.lfWeight >= 600;
    bool italic = font.lfItalic != 0;
    std::string style;
    if (bold) style = "Bold";
    // The slanted serif files are named Italic and the others Oblique. A "Courier" font of weight
    // 700 in italics gives DejaVuSansMono-BoldOblique.ttf, and without italics
    // DejaVuSansMono-Bold.ttf.
    if (italic) style += family == "DejaVuSerif" ? "Italic" : "Oblique";
    return std::string(KQ_FONT_DIR) + "/" + family + (style.empty() ? "" : "-" + style) + ".ttf";
}

// The text goes to one of three places: the printed document, an open path, or the raster.
// Printing is checked first, then the path. Just the raster case needs a surface and a clip, so
// the other two receive all glyphs.
BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count) {
    if (text == nullptr || count < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Exactly count characters are copied; the text needs no terminator.
    std::u16string s(text, text + count);
    std::vector<PathPoint> points;
    COLORREF colour;
    {
        auto guard = Lock();
        Dc* dc = FindDc(hdc);
        if (dc == nullptr) return FALSE;
        const bool printed = PrintsVectors(*dc);
        // Drawn on the raster: only the glyphs that reach the clip are made.
        Surface* surface = printed || dc->pathOpen ? nullptr : Target(*dc);
        if (!printed && !dc->pathOpen && surface == nullptr) return FALSE;
        const RECT clip = surface != nullptr ? ClipArea(*dc, *surface) : RECT{};
        PrintedItem item;
        if (!TextPath(*dc, x, y, s, points, printed ? &item.run : nullptr, surface != nullptr ? &clip : nullptr))
            return FALSE;
        if (printed) {
            // Printed text goes to the document as text.
            item.run.colour = dc->state.textColour;
            dc->printed.push_back(std::move(item));
            return TRUE;
        }
        if (dc->pathOpen) {
            dc->path.insert(dc->path.end(), points.begin(), points.end());
            return TRUE;
        }
        colour = dc->state.textColour;
        std::vector<std::vector<std::pair<double, double>>> figures;
        std::vector<bool> closed;
        FlattenToFigures(points, figures, closed);
        // The mask covers the clip where the glyphs are.
        if (figures.empty()) return TRUE;
        // The bounds start from the first point of the first figure, which is why the empty case
        // returns beforehand.
        double x0 = figures[0][0].first, x1 = x0, y0 = figures[0][0].second, y1 = y0;
        for (const auto& f : figures)
            for (const auto& p : f) {
                x0 = std::min(x0, p.first);
                x1 = std::max(x1, p.first);
                y0 = std::min(y0, p.second);
                y1 = std::max(y1, p.second);
            }
        // Clamped while still a double, because converting a value outside LONG's range is
        // undefined and far-off text can produce one.
        auto within = [](double v, LONG lo, LONG hi) {
            return static_cast<LONG>(std::clamp(v, static_cast<double>(lo), static_cast<double>(hi)));
        };
        // Grown by one pixel on each side, then cut to the clip. Points from x 10.4 to 20.2 in a
        // clip of 0..100 give a window of 9..22.
        const RECT window{within(std::floor(x0) - 1, clip.left, clip.right),
                          within(std::floor(y0) - 1, clip.top, clip.bottom),
                          within(std::ceil(x1) + 1, clip.left, clip.right),
                          within(std::ceil(y1) + 1, clip.top, clip.bottom)};
        // Glyphs entirely beside the clip have both edges clamped to the same side, leaving an
        // empty window. Having nothing to draw counts as success.
        if (window.left >= window.right || window.top >= window.bottom) return TRUE;
        Mask m = MaskOver(window);
        FillGlyphs(m, figures);
        PaintMask(*dc, *surface, m, nullptr, colour, dc->state.rop2);
    }
    return TRUE;
}

BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW metrics) {
    auto guard = Lock();
    Dc* dc = FindDc(hdc);
    if (dc == nullptr || metrics == nullptr) return FALSE;
    // Metrics come from the selected font alone, in logical units; the mapping mode and the world
    // transform play no part.
    return FontMetrics(static_cast<Font*>(dc->state.font.get())->log, *metrics) ? TRUE : FALSE;
}

// Measures in logical units and ignores rotation. The height is the font's whatever the text is,
// so an empty string gives cx 0 with the full line height. size is written only once both
// measurements have succeeded.
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, SIZE* size) {
    auto guard = Lock();
    Dc* dc = FindDc(hdc);
    if (dc == nullptr || text == nullptr || size == nullptr || count < 0) return FALSE;
    const LOGFONTW& font = static_cast<Font*>(dc->state.font.get())->log;
    double advance = 0;
    TEXTMETRICW m;
    if (!TextAdvance(font, std::u16string(text, text + count), advance) || !FontMetrics(font, m)) return FALSE;
    size->cx = static_cast<LONG>(std::lround(advance));
    size->cy = m.tmHeight;
    return TRUE;
}
