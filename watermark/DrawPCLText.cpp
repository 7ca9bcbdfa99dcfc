// HP-GL/2 and PCL XL text watermarks.
#include "watermark/DrawPCLText.h"

#include <cstdarg>
#include <algorithm>
#include <cstdio>
#include <vector>
#include "utilities/utilitiesdll/strings/Number.h"
#include "watermark/PCLXLEmitter.h"
#include "platform/files/WinFile.h"

namespace {

std::string Format(const char* format, ...) {
    char buffer[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

struct TextPath {
    std::vector<POINT> points;
    std::vector<BYTE> types;
};

// The closed path of dc, read whole; false when empty or when it changes
// between the two reads.
bool ReadPath(HDC dc, TextPath& path) {
    int count = GetPath(dc, nullptr, nullptr, 0);
    if (count <= 0) return false;
    path.points.resize(count);
    path.types.resize(count);
    return GetPath(dc, path.points.data(), path.types.data(), count) == count;
}

// How many points of the whole path each letter (and the appended space) has.
std::vector<int> LetterShares(HDC dc, const CZString& text, POINT at, bool flatten) {
    std::u16string letters(text.c_str(), text.GetLength());
    letters += u' ';
    std::vector<int> shares;
    for (char16_t letter : letters) {
        int own = 0;
        if (BeginPath(dc)) {
            TextOutW(dc, at.x, at.y, &letter, 1);
            EndPath(dc);
            if (flatten) FlattenPath(dc);
            own = GetPath(dc, nullptr, nullptr, 0);
            AbortPath(dc);
        }
        shares.push_back(own < 0 ? 0 : own);
    }
    return shares;
}

void WriteAll(HANDLE file, const void* data, size_t size) {
    DWORD written = 0;
    if (size != 0) WriteFile(file, data, static_cast<DWORD>(size), &written, nullptr);
}

}  // namespace

int HpglFillMatrix(int i) {
    // Bit-interleaved recursive Bayer index: the 2 x 2 step is 0 2 / 3 1.
    int x = i % 16, y = i / 16, value = 0;
    for (int bit = 3; bit >= 0; --bit) {
        int xb = (x >> (3 - bit)) & 1, yb = (y >> (3 - bit)) & 1;
        int step = yb == 0 ? (xb == 0 ? 0 : 2) : (xb == 0 ? 3 : 1);
        value += step << (2 * bit);
    }
    return value + 1;
}

std::string HpglEncodeNumber(long value) {
    unsigned long n = value >= 0 ? 2ul * static_cast<unsigned long>(value)
                                 : 2ul * static_cast<unsigned long>(-(value + 1)) + 3ul;
    std::string s;
    while (n >= 64) {
        s += static_cast<char>(n % 64 + 63);
        n /= 64;
    }
    s += static_cast<char>(n + 191);
    return s;
}

std::string HPGLTextWatermark(HDC dc, const PCLTextBlock& b) {
    const bool colour = b.devmodeColour == 2;
    const int R = b.dpi > 0 ? b.dpi : 600;
    const CZString scale = Number(600.0 / R * 1.69333333).GetStringValue(6, 0.499999, false, false, false);
    const std::string k(scale.c_str(), scale.c_str() + scale.GetLength());
    std::string s = "\033%1BIN;TR0SC0,";
    s += Format("%s,0,-%s,", k.c_str(), k.c_str());
    s += "2;RO0IR0,100,100,0;WU0;PW0.000000;LT;LA2,1;LA1,1;LA3";
    s += colour ? ",0.000000;NP12;PC0,255,255,255;PC1,0,0,0;" : ",0.000000;SP1PP1;FT1;AC0,0;";
    s += Format("MC1,%d;", b.transparent ? 160 : 240);

    FlattenPath(dc);
    TextPath path;
    if (!ReadPath(dc, path)) return s;
    const int count = static_cast<int>(path.points.size());

    if (colour) {
        s += Format("IW;PC7,%d,%d,%d;", GetRValue(b.colour), GetGValue(b.colour), GetBValue(b.colour));
    } else {
        const int level = Number(b.density * 256.0 / 100.0).GetIntValue(0.5);
        s += Format("IW;RF1,%d,%d,", 16, 16);
        for (int i = 0; i < 256; ++i) {
            s += level < HpglFillMatrix(i) ? "0" : "1";
            s += i < 255 ? "," : ";";
        }
    }

    const std::vector<int> shares = LetterShares(dc, b.text, POINT{b.halfWidth, b.halfHeight}, true);
    bool first = true, firstMove = true;
    POINT previous{0, 0};
    auto offset = [&](const POINT& p) {
        s += HpglEncodeNumber(p.x - previous.x) + HpglEncodeNumber(p.y - previous.y);
        previous = p;
    };
    int next = 0;
    for (size_t letter = 0; letter < shares.size(); ++letter) {
        const int end = std::min(count, next + shares[letter]);
        bool closed = false;
        for (int i = next; i < end; ++i) {
            const POINT p{path.points[i].x + b.dx, path.points[i].y + b.dy};
            const BYTE type = path.types[i] & ~PT_CLOSEFIGURE;
            if (first) {
                s += "PE<=" + HpglEncodeNumber(p.x + b.halfWidth) + HpglEncodeNumber(p.y + b.halfHeight) + ";PM;PE";
                previous = p;
                first = false;
                if (type == PT_MOVETO) firstMove = false;
                closed = false;
                continue;
            }
            if (type == PT_MOVETO) {
                if (!firstMove) s += ";PM1;PE<";
                firstMove = false;
                offset(p);
                closed = false;
            } else if (type == PT_BEZIERTO && i + 2 < end) {
                for (int j = 0; j < 3; ++j)
                    offset(POINT{path.points[i + j].x + b.dx, path.points[i + j].y + b.dy});
                closed = (path.types[i + 2] & PT_CLOSEFIGURE) != 0;
                i += 2;
            } else {
                offset(p);
                closed = (path.types[i] & PT_CLOSEFIGURE) != 0;
            }
        }
        next = end;
        if (closed || letter + 1 == shares.size()) s += ";PM1;PE<";
    }
    s += ";PM2;";
    s += colour ? "SP7" : "FT11,1;";
    s += "FP0;SV0;\033%0A";
    return s;
}

void HPGLWriteTextWatermark(HANDLE file, HDC dc, const PCLTextBlock& block) {
    const std::string s = HPGLTextWatermark(dc, block);
    WriteAll(file, s.data(), s.size());
}

bool PCLXLTextWatermark(HDC dc, const PCLTextBlock& b, ByteBuffer& out) {
    const bool colour = b.devmodeColour == 2;
    const short origin = colour ? 50 : 100;
    PCLXLEmitter xl;
    if (!(xl.xl_setcliptopage(out) && xl.xl_setpageorigin(origin, origin, out) && xl.xl_setpagescale(1.0f, 1.0f, out) &&
          xl.xl_setcolorspace_simple(colour ? 2 : 1, out) && xl.xl_setpainttxmode(0, out) &&
          xl.xl_setrop(b.transparent ? 160 : 240, out) && xl.xl_setfillmode(1, out) && xl.xl_setpensource_null(out)))
        return false;
    TextPath path;
    if (!ReadPath(dc, path)) return true;
    const int count = static_cast<int>(path.points.size());
    bool ok = colour ? xl.xl_setbrushsource_rgb(b.colour, out)
                     : xl.xl_setbrushsource_gray(static_cast<unsigned char>(
                           (2 * GetBValue(b.colour) + 5 * GetRValue(b.colour) + 9 * GetGValue(b.colour)) >> 4), out);
    ok = ok && xl.xl_newpath(out);
    const LONG mx = b.dx + b.halfWidth, my = b.dy + b.halfHeight;
    auto at = [&](int i) { return POINTL{path.points[i].x + mx, path.points[i].y + my}; };
    const std::vector<int> shares = LetterShares(dc, b.text, POINT{b.halfWidth, b.halfHeight}, false);
    POINTL current{0, 0};
    int next = 0;
    for (size_t letter = 0; letter < shares.size() && ok; ++letter) {
        const int end = std::min(count, next + shares[letter]);
        int i = next;
        while (i < end && ok) {
            const BYTE type = path.types[i] & ~PT_CLOSEFIGURE;
            if (type == 0 && (path.types[i] & PT_CLOSEFIGURE)) {
                ok = xl.xl_closesubpath(out);
                ++i;
            } else if (type == PT_MOVETO) {
                current = at(i);
                ok = xl.xl_setcursor(current, out);
                ++i;
            } else if (type == PT_LINETO) {
                std::vector<POINTL> run;
                bool closed = false;
                while (i < end && (path.types[i] & ~PT_CLOSEFIGURE) == PT_LINETO && !closed) {
                    run.push_back(at(i));
                    closed = (path.types[i] & PT_CLOSEFIGURE) != 0;
                    ++i;
                }
                ok = xl.xl_linepath(static_cast<LONG>(run.size()), run.data(), &current, out);
                if (ok && closed) ok = xl.xl_closesubpath(out);
            } else if (type == PT_BEZIERTO) {
                std::vector<POINTL> run;
                bool closed = false;
                while (i + 2 < end && (path.types[i] & ~PT_CLOSEFIGURE) == PT_BEZIERTO && !closed) {
                    for (int j = 0; j < 3; ++j) run.push_back(at(i + j));
                    closed = (path.types[i + 2] & PT_CLOSEFIGURE) != 0;
                    i += 3;
                }
                if (run.empty()) {
                    ++i;  // a curve cut short by the letter's end
                    continue;
                }
                ok = xl.xl_bezierpath(static_cast<LONG>(run.size()), run.data(), &current, out);
                if (ok && closed) ok = xl.xl_closesubpath(out);
            } else {
                ++i;
            }
        }
        next = end;
    }
    return ok && xl.xl_paintpath(out);
}

void PCLXLWriteTextWatermark(HANDLE file, HDC dc, const PCLTextBlock& block) {
    ByteBuffer out;
    PCLXLTextWatermark(dc, block, out);
    WriteAll(file, out.data(), out.size());
}
