// PostScript text watermarks.
#include "watermark/DrawPSText.h"

#include <cstdarg>
#include <cstdio>
#include <vector>
#include "watermark/WatermarkLayout.h"
#include "platform/files/WinFile.h"

namespace {

// vsnprintf cuts text beyond 1023 characters, so the long N-up procedure is appended directly and
// just the short templates pass through here.
std::string Format(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// Maps pixels to points and turns y downwards. At 600 dpi the scale is 72/600 = 0.12, and a half
// height of 3300 gives the y offset 6600 * 72 / 600 = 792. xV and d are div and def, defined in
// the opening fragment.
const char* kMatrixFlip = "/WMmatrix [72 %d xV 0 0 -72 %d xV 0 %d] d\ninitgraphics WMmatrix concat\n";
// Swaps the axes instead, so pixel x runs along the page's y, with no offset.
const char* kMatrixTurn = "/WMmatrix [0 72 %d xV 72 %d xV 0 0 0] d\ninitgraphics WMmatrix concat\n";
// currentmatrix overwrites WMmatrix with the matrix in force and setmatrix puts it back, so that
// matrix survives initgraphics.
const char* kMatrixFlipKeep = "/WMmatrix [72 %d xV 0 0 -72 %d xV 0 %d] d\nWMmatrix currentmatrix initgraphics setmatrix\n";
const char* kMatrixTurnKeep = "/WMmatrix [0 72 %d xV 72 %d xV 0 0 0] d\nWMmatrix currentmatrix initgraphics setmatrix\n";

std::string Grey(const PSTextBlock& b) {
    // The weights 2, 5 and 9 add up to 16, hence the shift by 4: white stays 255 and pure red
    // gives 1275 >> 4 = 79.
    int grey = (2 * GetBValue(b.colour) + 5 * GetRValue(b.colour) + 9 * GetGValue(b.colour)) >> 4;
    return Format("[/Pattern /DeviceGray] setcolorspace\n%d 255 xV mypattern setcolor\n", grey);
}

// PaintType 2 is a pattern without colour of its own, so the setcolor that names mypattern has to
// supply the colour components.
std::string Pattern(const PSTextBlock& b) {
    std::string s = "\n<</PatternType 1/PaintType 2/TilingType 3/BBox [0 0 8 8]/XStep 8/YStep 8\n/PaintProc{ pop 8 8 true [ 1 0 0 1 0 0] ";
    if (!(b.style & 0x80))
        s += "{< FF FF FF FF FF FF FF FF >}";
    else
        s += (b.flags & 0x8000) ? "{< B6 6D DA B5 6B D6 AD 5B >}" : "{< AA 55 AA 55 AA 55 AA 55 >}";
    s += " imagemask}\n>>matrix makepattern /mypattern exch d\n";
    return s;
}

}  // namespace

std::string PSTextWatermark(HDC dc, const PSTextBlock& b, POINT at) {
    const int R = b.dpi;
    const bool fax = (b.flags & 0x4000) != 0;
    const bool nup = WmIsNup(b.flags);
    const bool booklet = WmIsBooklet(b.flags);
    // The graphics state is saved before anything changes it. If ZWMStateFlag exists already and
    // ZWMNupFlag is true, the flag turns true and a grestore runs; the gsave at the end of the
    // block balances it.
    std::string s =
        "/d/def load def/,/load load d /xP/put , d/xV/div , d/xM/moveto , d/-x/rlineto , d/xN/newpath , "
        "d/xC/closepath , d/xL/lineto , d/-xc/curveto , d/xF/fill , d/xEO/eofill , d\n"
        "/ZWMgstate gstate d\n/ZWMStateFlag where {pop ZWMNupFlag{globaldict/ZWMStateFlag true xP grestore}if}"
        "{globaldict/ZWMStateFlag false xP}ifelse\n";
    // Size 0 asks for the number of points. The path has to be read before the letter loop,
    // because BeginPath there discards it.
    int count = GetPath(dc, nullptr, nullptr, 0);
    if (count <= 0) return s;
    std::vector<POINT> points(count);
    std::vector<BYTE> types(count);
    if (GetPath(dc, points.data(), types.data(), count) != count) return s;

    int flipY = MulDiv(2 * b.halfHeight, 72, R);
    if (fax) {
        s += (b.flags & 0x800) ? Format(kMatrixFlip, R, R, flipY) : Format(kMatrixTurn, R, R);
        s += Format("0 0 %u %u rectclip\n%u %u translate\n", 2 * b.halfWidth, 2 * b.halfHeight, b.halfWidth,
                    b.halfHeight);
        // The pattern is defined before the colour that names it.
        s += Pattern(b);
        s += Grey(b);
    } else {
        if (!nup) {
            // The current matrix is replaced just when 0x100 is set without 0x1: flags 0x100
            // replace it, 0x101 and 0 keep it.
            bool keep = !(b.flags & 0x100) || (b.flags & 0x1);
            if (b.flags & 0x800)
                s += Format(keep ? kMatrixFlipKeep : kMatrixFlip, R, R, flipY);
            else
                s += Format(keep ? kMatrixTurnKeep : kMatrixTurn, R, R);
            s += "/ZlrNgFtpPage where {pop ZlrNgFtpPage} if\n";
        }
        if (booklet) {
            if (b.flags & 0x3000) {
                // The comparison consumes the driver's operand. With a half width of 2400 the
                // origin's x is 2400 - 1200 = 1200 when the operand equals Rot180, otherwise 3600.
                s += Format("%d exch Z3DBMd/Rot180 get eq {neg}if %d add %d translate\n", b.halfWidth / 2,
                            b.halfWidth, b.halfHeight);
                if (b.flags & 0x10000)
                    s += "Z3DBMd/Rot180 get {90}{-90}ifelse rotate\n";
                else if (b.flags & 0x1000)
                    s += "Z3DBMd/Rot180 get {-90}{90}ifelse rotate\n";
                else
                    s += "90 rotate\n";
            } else {
                // Here the operand moves y: a half height of 3300 gives 1650 or 4950, and 0x10000
                // decides which truth value means the smaller one.
                s += Format((b.flags & 0x10000) ? "%d exch %d exch true eq {neg}if %d add translate\n"
                                                : "%d exch %d exch false eq {neg}if %d add translate\n",
                            b.halfWidth, b.halfHeight / 2, b.halfHeight);
                s += "-90 rotate\n";
            }
        } else if (nup) {
            if (b.flags & 0x10) {
                // Defined before the letters but run after them, by the call near the end. Its
                // one-character operators are not defined in this block, so the driver's prolog
                // must supply them.
                s += "/ZWMstartnup{/pgy_nup ~ store/pgx_nup ~ store nupv aload !/ny_nup ~ store/nx_nup ~ store/pageh_nup ~ store/pagew_nup ~ store/borderlinewidth ~ store @/nupangle ~ store R\n";
                s += "clippath /nups pathbbox 3 -1 $ sub papermarg_nup sub ny_nup V pagemarg_nup sub pageh_nup V ~ 3 -1 $ sub papermarg_nup sub nx_nup V pagemarg_nup sub pagew_nup V 2 copy gt{~}if\n";
                s += "! store nups @ +S/paperw_nup pagew_nup pagemarg_nup nups V add store/paperh_nup pageh_nup pagemarg_nup nups V add store pathbbox $m aload ! pagemarg_nup nups V\n";
                s += "@ 8 ^ 11 ^ sub paperh_nup ny_nup mul sub add 2 V ~ 9 ^ 12 ^ sub paperw_nup nx_nup mul sub add 2 V 7 ^ 0 eq{8 -4 $ 4 2 $ 8 4 $}if 8 -2 $ add 0 gt{9}{neg 7}\n";
                s += "? ^ add 4 -1 $ sub ~ 5 -2 $ add 0 gt{5}{neg 3}? ^ add 3 -1 $ sub 2 copy/yoffset ~ store/xoffset ~ store + ! ! ! !/paperw_nup paperw_nup paperh_nup $m\n";
                s += "idtransform abs/paperh_nup ~ store abs store/pagew_nup pagew_nup pageh_nup $m idtransform abs/pageh_nup ~ store abs store $m 0 get abs $m 1 get abs lt{/nx_nup ny_nup/ny_nup nx_nup store store}if\n";
                s += "borderlinewidth 0 gt{.48 nups V @/borderlinewidth ~ store Lw}{/framenup F d}?} d\n";
            }
            if ((b.flags & 0x20000) && b.ieMajor < 8) {
                // Factor 1 on both axes leaves the numbers unchanged; pop drops the driver's
                // operand.
                s += "/xSX 1 d/xSY xSX d /xX/mul , d\npop\n";
                s += Format("%u %u translate\n", b.halfWidth, b.halfHeight);
            } else {
                // At 600 dpi xSX is 75/600 = 0.125 and xSY is -0.125, so the flip lies in the
                // factors and not in a matrix.
                s += Format("/xSX %f d/xSY xSX neg d /xX/mul , d\npop\n", 75.0 / R);
                s += Format("0 0 %u %u rectclip\ncurrentpagedevice /PageSize get aload pop 2 div exch 2 div exch translate\n",
                            2 * b.halfWidth, 2 * b.halfHeight);
            }
            if (b.flags & 0x2000)
                s += "-90 rotate\n";
            else if (b.flags & 0x1000)
                s += "90 rotate\n";
        } else {
            s += Format("pop 0 0 %u %u rectclip\n%u %u translate\n", 2 * b.halfWidth, 2 * b.halfHeight, b.halfWidth,
                        b.halfHeight);
            // Either bit of the mask, 0x40000 or 0x2000, turns the text upside down.
            if (b.flags & 0x42000) s += "180 rotate\n";
        }
        // makepattern fixes the tile to the matrix in force, so it follows the translation and
        // rotation and comes before the booklet scale.
        s += Pattern(b);
        if (b.devmodeColour == 2)
            s += Format("[/Pattern /DeviceRGB] setcolorspace\n%d 255 xV %d 255 xV %d 255 xV mypattern setcolor\n",
                        GetRValue(b.colour), GetGValue(b.colour), GetBValue(b.colour));
        else
            s += Grey(b);
        if (booklet) s += "0.5 0.5 scale\n";
    }

    // Letter by letter: each letter's own path tells how many points are its.
    std::u16string text(b.text.c_str(), b.text.GetLength());
    text += u' ';
    int next = 0;
    for (char16_t letter : text) {
        int own = 0;
        if (BeginPath(dc)) {
            // This path serves for counting alone; its coordinates are dropped. AbortPath leaves
            // no path on dc.
            TextOutW(dc, at.x, at.y, &letter, 1);
            EndPath(dc);
            own = GetPath(dc, nullptr, nullptr, 0);
            AbortPath(dc);
        }
        if (own < 0) own = 0;
        s += "xN ";
        int item = 0;
        bool closed = false;
        // Letters take consecutive slices: counts of 20 and 35 give points 0 to 19 and 20 to 54.
        // The limit keeps a count that differs from the full path inside the arrays.
        int end = std::min(count, next + own);
        for (int i = next; i < end; ++i) {
            BYTE type = types[i] & ~PT_CLOSEFIGURE;
            bool close = false;
            std::string piece;
            auto x = [&](int k) { return points[k].x + b.dx; };
            auto y = [&](int k) { return points[k].y + b.dy; };
            // A curve takes three points and carries its close flag on the third.
            if (type == PT_BEZIERTO && i + 2 < end) {
                close = (types[i + 2] & PT_CLOSEFIGURE) != 0;
                // For N-up the interpreter does the scaling: with 0.125, x 800 becomes 100 and y
                // 400 becomes -50.
                piece = nup ? Format(" %d xSX xX %d xSY xX %d xSX xX %d xSY xX %d xSX xX %d xSY xX -xc", x(i), y(i),
                                     x(i + 1), y(i + 1), x(i + 2), y(i + 2))
                            : Format(" %d %d %d %d %d %d -xc", x(i), y(i), x(i + 1), y(i + 1), x(i + 2), y(i + 2));
                i += 2;
            } else {
                close = (types[i] & PT_CLOSEFIGURE) != 0;
                const char* op = type == PT_MOVETO ? "xM" : "xL";
                piece = nup ? Format(" %d xSX xX %d xSY xX %s", x(i), y(i), op) : Format(" %d %d %s", x(i), y(i), op);
            }
            if (close) piece += " xC";
            closed = close;
            if (++item % 10 == 0) piece += "\n";
            s += piece;
        }
        next = end;
        // Also reached by a letter without points, such as the added space, which yields an empty
        // path.
        if (!closed)
            s += " xC\n";
        else if (s.back() != '\n')
            s += "\n";  // the paint operator is a word of its own
        // Painting letter by letter confines the even-odd rule of kind 1 to one letter, so
        // overlapping neighbours do not cut holes in each other.
        int kind = b.style & 0x7F;
        s += kind == 1 ? "xEO\n" : kind == 2 ? Format("%d setlinewidth stroke\n", 2) : std::string("xF\n");
    }
    if (nup && (b.flags & 0x10)) s += "nupangle pgx_nup pgy_nup ZWMstartnup\n";
    // Undoes the matrix, clip and colour set above.
    s += "ZWMgstate setgstate\n";
    s += "ZWMStateFlag {gsave}if\n";
    return s;
}

void PSWriteTextWatermark(HANDLE file, HDC dc, const PSTextBlock& block, POINT at) {
    std::string s = PSTextWatermark(dc, block, at);
    DWORD written = 0;
    WriteFile(file, s.data(), static_cast<DWORD>(s.size()), &written, nullptr);
}
