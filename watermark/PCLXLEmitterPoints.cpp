// PCLXLEmitter: 32-bit coordinates through page origin and scale, point
// runs of LinePath and BezierPath, world transforms, and row compression.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "watermark/PCLXLEmitter.h"
#include "watermark/PclCompression.h"

namespace {

enum : unsigned short { A_BOUNDING_BOX = 66, A_ELLIPSE_DIMENSION = 68, A_END_POINT = 69, A_POINT = 76,
                        A_NUMBER_OF_POINTS = 77, A_START_POINT = 79, A_POINT_TYPE = 80 };
// The operator also steers ConvertedFigure: O_SET_CURSOR writes one point, O_PIE adds a start and
// an end point to the box, and the rectangle operators write the box, with an ellipse size when
// asked.
enum : unsigned char { O_SET_CURSOR = 0x6B, O_LINE_PATH = 0x9B, O_BEZIER_PATH = 0x93, O_PIE = 0x9E,
                       O_RECTANGLE = 0xA0, O_RECTANGLE_PATH = 0xA1, O_ROUND_RECTANGLE = 0xA2,
                       O_ROUND_RECTANGLE_PATH = 0xA3 };

// A run's point count is passed on as an unsigned short, so the converter stops here and the
// callers loop for the rest.
const long kMaxRun = 65535;

// Clamps to the LONG range instead of letting the cast wrap.
LONG Saturate(long long value) {
    if (value > 2147483647LL) return 2147483647;
    if (value < -2147483647LL - 1) return -2147483647 - 1;
    return static_cast<LONG>(value);
}

// One coordinate relative to origin and divided by scale; differences that
// leave 32 bits saturate, so they never pass for a small value.
LONG ConvertValue(LONG value, LONG origin, float scale) {
    // Subtracted in 64 bits because 2147483647 - (-1) does not fit a LONG.
    const long long difference = static_cast<long long>(value) - origin;
    // An unscaled difference skips float, which holds 24 significant bits and would turn 16777217
    // into 16777216.
    if (scale == 1.0f) return Saturate(difference);
    // The quotient is narrowed to float and then cut toward zero: -7 at scale 2 gives -3.5 and
    // ends as -3.
    const float quotient = static_cast<float>(static_cast<double>(difference) / scale);
    return Saturate(static_cast<long long>(std::trunc(static_cast<double>(quotient))));
}

// Appends x, then y, low byte first; size 2 means one byte per coordinate, any other size two.
// Higher bits are dropped, so the caller must have matched the type to the values. As two bytes,
// 300 becomes 2C 01.
void PutPoint(ByteBuffer& out, POINTL p, int size) {
    if (size == 2) {
        out.push_back(static_cast<unsigned char>(p.x));
        out.push_back(static_cast<unsigned char>(p.y));
    } else {
        out.push_back(static_cast<unsigned char>(p.x));
        out.push_back(static_cast<unsigned char>(p.x >> 8));
        out.push_back(static_cast<unsigned char>(p.y));
        out.push_back(static_cast<unsigned char>(p.y >> 8));
    }
}

}  // namespace

// Moves and shrinks the points in place until each fits a signed 16-bit value, and reports in ctm
// the origin and scale that undo it. Points that already fit, an empty count or null points leave
// an identity ctm and answer true; only a null ctm answers false.
bool PCLXLEmitter::xl_check_range(int count, POINTL* points, CONVERSION_CTM* ctm) {
    if (ctm == nullptr) return false;
    *ctm = CONVERSION_CTM{0, 0, 0, 1.0f, 1.0f};
    if (count <= 0 || points == nullptr) return true;
    bool fits = true;
    LONG minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (int i = 0; i < count; ++i) {
        // The loop runs on after a misfit, because the extents below need every point.
        fits = fits && points[i].x >= -32768 && points[i].x <= 32767 && points[i].y >= -32768 && points[i].y <= 32767;
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    if (fits) return true;
    // Extents in 64 bits; the centre rounds up, so an odd extent leaves the
    // larger half below it and the greatest coordinate at most +32767.
    const long long extentX = static_cast<long long>(maxX) - minX;
    const long long extentY = static_cast<long long>(maxY) - minY;
    // With x from 0 to 65535 the extent is 65535 and the centre 32768, which gives coordinates
    // from -32768 to 32767, exactly the signed 16-bit range.
    const LONG centreX = static_cast<LONG>(minX + (extentX + 1) / 2);
    const LONG centreY = static_cast<LONG>(minY + (extentY + 1) / 2);
    long long divisor = 1;
    // One divisor serves both axes, so the figure keeps its proportions. An extent of 200000 gives
    // 200000 / 65536 + 1 = 4, and the halves of 100000 shrink to 25000. Extents up to 65535 need
    // only the shift.
    if (extentX > 65535 || extentY > 65535) divisor = std::max(extentX / 65536 + 1, extentY / 65536 + 1);
    for (int i = 0; i < count; ++i) {
        // Integer division cuts toward zero, so a shrunk point can land up to divisor - 1 units
        // nearer to the centre once the page scale enlarges it again.
        points[i].x = static_cast<LONG>((static_cast<long long>(points[i].x) - centreX) / divisor);
        points[i].y = static_cast<LONG>((static_cast<long long>(points[i].y) - centreY) / divisor);
    }
    ctm->originX = centreX;
    ctm->originY = centreY;
    ctm->scaleX = static_cast<float>(divisor);
    ctm->scaleY = static_cast<float>(divisor);
    return true;
}

// Absolute form: the point relative to the origin in ctm. A null ctm gives (0, 0).
POINTL PCLXLEmitter::xl_convert_point(const CONVERSION_CTM* ctm, POINTL point) {
    if (ctm == nullptr) return POINTL{0, 0};
    return POINTL{ConvertValue(point.x, ctm->originX, ctm->scaleX), ConvertValue(point.y, ctm->originY, ctm->scaleY)};
}

// Relative form: the distance from previous, which is given in unconverted units. The origin plays
// no part, since it cancels out of a difference.
POINTL PCLXLEmitter::xl_convert_point(const CONVERSION_CTM* ctm, POINTL point, POINTL previous) {
    if (ctm == nullptr) return POINTL{0, 0};
    return POINTL{ConvertValue(point.x, previous.x, ctm->scaleX), ConvertValue(point.y, previous.y, ctm->scaleY)};
}

// Writes only the parts that differ from identity, so an identity ctm adds no bytes. The origin
// goes first and is therefore given in units that the scale has not yet changed.
bool PCLXLEmitter::xl_set_convctm(const CONVERSION_CTM* ctm, ByteBuffer& out) {
    if (ctm == nullptr) return false;
    if ((ctm->originX != 0 || ctm->originY != 0) && !WriteOriginSteps(ctm->originX, ctm->originY, out)) return false;
    if (ctm->rotation != 0 && !xl_setpagerotation(static_cast<short>(ctm->rotation), out)) return false;
    if ((ctm->scaleX != 1.0f || ctm->scaleY != 1.0f) && !xl_setpagescale(ctm->scaleX, ctm->scaleY, out)) return false;
    return true;
}

// Undoes xl_set_convctm in reverse order: scale, rotation, origin. The scale has to go first so
// that the negated origin is read in the units it was set in. A scale of 4 is undone by 0.25.
bool PCLXLEmitter::xl_restore_convctm(const CONVERSION_CTM* ctm, ByteBuffer& out) {
    if (ctm == nullptr) return false;
    if ((ctm->scaleX != 1.0f || ctm->scaleY != 1.0f) &&
        !xl_setpagescale(1.0f / ctm->scaleX, 1.0f / ctm->scaleY, out))
        return false;
    if (ctm->rotation != 0 && !xl_setpagerotation(static_cast<short>(-static_cast<int>(ctm->rotation)), out))
        return false;
    // Negated as long long, because the negative of -2147483648 does not fit a LONG.
    if ((ctm->originX != 0 || ctm->originY != 0) &&
        !WriteOriginSteps(-static_cast<long long>(ctm->originX), -static_cast<long long>(ctm->originY), out))
        return false;
    return true;
}

// Answers the set of types that can hold value, as bits: 1 unsigned byte, 2 signed byte, 4
// unsigned 16-bit, 8 signed 16-bit. ANDing the masks of several values leaves the types that hold
// them all: -5 gives 10, 200 gives 13, together 8, so signed 16-bit. Zero means that no type fits.
int PCLXLEmitter::xl_make_typemask(int value) {
    if (value >= -32768 && value <= -129) return 8;
    if (value >= -128 && value <= -1) return 10;
    if (value >= 0 && value <= 127) return 15;
    if (value >= 128 && value <= 255) return 13;
    if (value >= 256 && value <= 32767) return 12;
    if (value >= 32768 && value <= 65535) return 4;
    return 0;
}

// Picks the narrowest type left in mask, signed before unsigned, and answers the bytes per point:
// 2 or 4. An empty mask answers 0 and leaves type untouched.
int PCLXLEmitter::xl_get_type(int mask, unsigned char* type) {
    if (type == nullptr) return 0;
    if (mask & 2) { *type = 1; return 2; }
    if (mask & 1) { *type = 0; return 2; }
    if (mask & 8) { *type = 3; return 4; }
    if (mask & 4) { *type = 2; return 4; }
    return 0;
}

// Encodes the longest leading run of points that a single type can hold, either as absolute points
// or as steps from the one before. taken tells the caller how far it got; 0 means that even the
// first point fits no type under this ctm. The first loop only measures, the second writes.
ByteBuffer PCLXLEmitter::xl_convert_points_range(LONG count, const POINTL* points, const CONVERSION_CTM* ctm,
                                                 unsigned char* pointType, LONG* taken, POINTL* previous,
                                                 bool* relative, bool curves) {
    ByteBuffer encoded;
    if (taken == nullptr) return encoded;
    *taken = 0;
    unsigned char scratchType = 0;
    if (pointType == nullptr) pointType = &scratchType;
    // Steps need both a starting point and a place to report the choice; without either, only
    // absolute points are tried.
    const bool relativeAllowed = relative != nullptr && previous != nullptr;
    // Bad arguments count as an empty run and leave through the n == 0 exit.
    const long considered = (count <= 0 || points == nullptr || ctm == nullptr) ? 0 : std::min<long>(count, kMaxRun);
    int absoluteMask = 15;
    int relativeMask = 15;
    POINTL working = previous != nullptr ? *previous : POINTL{0, 0};
    long n = 0;
    for (; n < considered; ++n) {
        const POINTL absolutePoint = xl_convert_point(ctm, points[n]);
        // Kept apart from absoluteMask until the point is accepted, so a point that ends the run
        // does not spoil the mask of those before it.
        const int absoluteCandidate =
            xl_make_typemask(absolutePoint.x) & xl_make_typemask(absolutePoint.y) & absoluteMask;
        if (!relativeAllowed) {
            if (absoluteCandidate == 0) break;
            absoluteMask = absoluteCandidate;
            continue;
        }
        const POINTL relativePoint = xl_convert_point(ctm, points[n], working);
        const int relativeCandidate =
            xl_make_typemask(relativePoint.x) & xl_make_typemask(relativePoint.y) & relativeMask;
        // The run lasts while either form survives. A mask that has reached 0 stays 0, because
        // each later candidate is ANDed with it.
        if (absoluteCandidate == 0 && relativeCandidate == 0) break;
        absoluteMask = absoluteCandidate;
        relativeMask = relativeCandidate;
        // On a line each point is a step from the one before. On a curve all three points are
        // measured from the curve's start, so the reference moves only at every third point.
        if (!curves || n % 3 == 2) working = points[n];
    }
    if (n == 0) {
        *pointType = 255;
        return encoded;
    }
    bool useRelative = false;
    int size = 0;
    if (!relativeAllowed) {
        size = xl_get_type(absoluteMask, pointType);
    } else {
        unsigned char absoluteType = 0, relativeType = 0;
        const int absoluteSize = xl_get_type(absoluteMask, &absoluteType);
        const int relativeSize = xl_get_type(relativeMask, &relativeType);
        // Equal sizes go to the relative form; absolute wins only when it is narrower or the steps
        // fit no type.
        if (relativeSize != 0 && (absoluteSize == 0 || relativeSize <= absoluteSize)) {
            useRelative = true;
            size = relativeSize;
            *pointType = relativeType;
        } else if (absoluteSize != 0) {
            size = absoluteSize;
            *pointType = absoluteType;
        }
        *relative = useRelative;
    }
    if (size == 0) {
        *taken = -1;
        return encoded;
    }
    encoded.reserve(static_cast<size_t>(n) * size);
    // Retraces the walk of working from the same start, so the steps written are the ones whose
    // types were tested.
    POINTL last = previous != nullptr ? *previous : POINTL{0, 0};
    for (long i = 0; i < n; ++i) {
        PutPoint(encoded, useRelative ? xl_convert_point(ctm, points[i], last) : xl_convert_point(ctm, points[i]), size);
        // When a curve run stops inside a curve, last stays at the end of the last whole one.
        if (!curves || i % 3 == 2) last = points[i];
    }
    // The pen ends at the last point written, absolute or relative.
    if (previous != nullptr) *previous = last;
    *taken = n;
    return encoded;
}

// Common path of the cursor, pie and rectangle writers: fit the points to 16 bits, set the page
// transform, write operands and operator, then take the transform back. count must not exceed 4,
// the size of p. A false answer from the writing steps can leave part of the sequence in out.
bool PCLXLEmitter::ConvertedFigure(int count, const POINTL* points, unsigned char op, bool ellipse,
                                   POINTL ellipseSize, ByteBuffer& out) {
    POINTL p[4] = {};
    // Works on a copy, since xl_check_range overwrites its points; unused entries stay zero.
    std::copy(points, points + count, p);
    CONVERSION_CTM ctm;
    if (!xl_check_range(count, p, &ctm)) return false;
    unsigned short ellipseX = 0, ellipseY = 0;
    if (ellipse) {
        // The ellipse is a size, not a place, so it is divided by the scale but not moved by the
        // origin: 1000 at scale 4 becomes 250.
        const long long ex = static_cast<long long>(ellipseSize.x / static_cast<double>(ctm.scaleX));
        const long long ey = static_cast<long long>(ellipseSize.y / static_cast<double>(ctm.scaleY));
        // Refused before the first byte is written, so out is unchanged here.
        if (ex < 0 || ex > 65535 || ey < 0 || ey > 65535) return false;
        ellipseX = static_cast<unsigned short>(ex);
        ellipseY = static_cast<unsigned short>(ey);
    }
    if (!xl_set_convctm(&ctm, out)) return false;
    bool written = false;
    // xl_check_range has brought each point into the range of short, so this cast loses nothing.
    auto s = [](LONG v) { return static_cast<short>(v); };
    if (op == O_SET_CURSOR) {
        written = xl_data_s16or8_xy(s(p[0].x), s(p[0].y), out) && xl_attribute(A_POINT, out);
    } else {
        written = xl_data_s16or8_box(s(p[0].x), s(p[0].y), s(p[1].x), s(p[1].y), out) &&
                  xl_attribute(A_BOUNDING_BOX, out);
        if (written && op == O_PIE) {
            written = xl_data_s16or8_xy(s(p[2].x), s(p[2].y), out) && xl_attribute(A_START_POINT, out) &&
                      xl_data_s16or8_xy(s(p[3].x), s(p[3].y), out) && xl_attribute(A_END_POINT, out);
        }
        if (written && ellipse) {
            written = xl_data_u16or8_xy(ellipseX, ellipseY, out) && xl_attribute(A_ELLIPSE_DIMENSION, out);
        }
    }
    return written && xl_tag(op, out) && xl_restore_convctm(&ctm, out);
}

// A lone point outside 16 bits is its own centre: x = 40000 moves the origin by 40000 and the
// cursor is written with x = 0.
bool PCLXLEmitter::xl_setcursor(POINTL point, ByteBuffer& out) {
    return ConvertedFigure(1, &point, O_SET_CURSOR, false, POINTL{0, 0}, out);
}

// All four points go through one range check, so a distant start or end point also changes the
// origin and scale used for the box.
bool PCLXLEmitter::xl_pie(POINTL p1, POINTL p2, POINTL start, POINTL end, ByteBuffer& out) {
    const POINTL points[4] = {p1, p2, start, end};
    return ConvertedFigure(4, points, O_PIE, false, POINTL{0, 0}, out);
}

bool PCLXLEmitter::xl_rectangle(POINTL p1, POINTL p2, ByteBuffer& out) {
    const POINTL points[2] = {p1, p2};
    return ConvertedFigure(2, points, O_RECTANGLE, false, POINTL{0, 0}, out);
}

bool PCLXLEmitter::xl_rectanglepath(POINTL p1, POINTL p2, ByteBuffer& out) {
    const POINTL points[2] = {p1, p2};
    return ConvertedFigure(2, points, O_RECTANGLE_PATH, false, POINTL{0, 0}, out);
}

// ellipse travels apart from the two corners and does not influence the range check.
bool PCLXLEmitter::xl_roundrectangle(POINTL p1, POINTL p2, POINTL ellipse, ByteBuffer& out) {
    const POINTL points[2] = {p1, p2};
    return ConvertedFigure(2, points, O_ROUND_RECTANGLE, true, ellipse, out);
}

bool PCLXLEmitter::xl_roundrectanglepath(POINTL p1, POINTL p2, POINTL ellipse, ByteBuffer& out) {
    const POINTL points[2] = {p1, p2};
    return ConvertedFigure(2, points, O_ROUND_RECTANGLE_PATH, true, ellipse, out);
}

// Splits a path of any length into runs, each with its own transform set and restored around it.
// current is the pen position on entry; the converter moves it past each run before that run is
// written.
bool PCLXLEmitter::xl_linepath(LONG count, const POINTL* points, POINTL* current, ByteBuffer& out) {
    if (count <= 0) return true;
    if (points == nullptr || current == nullptr) return false;
    CONVERSION_CTM ctm{0, 0, 0, 1.0f, 1.0f};
    LONG done = 0;
    while (done < count) {
        unsigned char type = 0;
        LONG taken = 0;
        bool relative = true;
        const ByteBuffer data =
            xl_convert_points_range(count - done, points + done, &ctm, &type, &taken, current, &relative, false);
        if (taken < 0) return false;
        // Not even the next point fits, so the origin moves onto it. Its absolute form is then (0,
        // 0), which suits each type, so the next pass takes at least that point and the loop goes
        // on. The new origin stays for later runs.
        if (taken == 0) {
            ctm.originX = points[done].x;
            ctm.originY = points[done].y;
            continue;
        }
        // The class-qualified call picks the overload for encoded bytes. taken is at most 65535,
        // so the cast is exact.
        if (!(xl_set_convctm(&ctm, out) &&
              PCLXLEmitter::xl_linepath(static_cast<unsigned short>(taken), data.data(), type, relative, out) &&
              xl_restore_convctm(&ctm, out)))
            return false;
        done += taken;
    }
    return true;
}

// Like the line version, but a run may end only between curves, and a point that does not fit is
// met with a shift and scale instead of a shift alone.
bool PCLXLEmitter::xl_bezierpath(LONG count, const POINTL* points, POINTL* current, ByteBuffer& out) {
    if (count <= 0) return true;
    if (points == nullptr || current == nullptr) return false;
    // Only whole curves are written; a remainder of one or two points is refused.
    const LONG whole = count - count % 3;
    CONVERSION_CTM ctm{0, 0, 0, 1.0f, 1.0f};
    // Allows one new transform per position; if it still yields no whole curve, the function gives
    // up instead of looping forever.
    bool conversionTried = false;
    LONG done = 0;
    while (done < whole) {
        unsigned char type = 0;
        LONG taken = 0;
        bool relative = true;
        // A copy, because the converter may take points of a curve that is cut off below; *current
        // moves only once a run is written.
        POINTL previous = *current;
        ByteBuffer data =
            xl_convert_points_range(whole - done, points + done, &ctm, &type, &taken, &previous, &relative, true);
        if (taken < 0) return false;
        if (taken < 3) {
            if (conversionTried) return false;
            // Reading three points stays inside the array, since done and whole are both multiples
            // of 3. The range check alters this copy; only ctm is kept.
            POINTL next[3] = {points[done], points[done + 1], points[done + 2]};
            if (!xl_check_range(3, next, &ctm)) return false;
            conversionTried = true;
            continue;
        }
        // With 5 points taken, 3 are kept, and the bytes of the other two are cut from data and
        // encoded again in the next pass.
        const LONG curves = taken - taken % 3;
        // Types 0 and 1 are the byte types, with two bytes per point.
        const int size = (type <= 1) ? 2 : 4;
        data.resize(static_cast<size_t>(curves) * size);
        if (!(xl_set_convctm(&ctm, out) &&
              PCLXLEmitter::xl_bezierpath(static_cast<unsigned short>(curves), data.data(), type, relative, out) &&
              xl_restore_convctm(&ctm, out)))
            return false;
        *current = points[done + curves - 1];
        done += curves;
        conversionTried = false;
    }
    // A count of 7 writes two curves and still answers false.
    return whole == count;
}

// Packs the points as single bytes if one byte type holds them all. Every value is checked before
// the first append, so false leaves out unchanged and Points16 turns to 16 bits.
bool PCLXLEmitter::xl_point_to_bpoint(unsigned short count, const POINTS* points, unsigned char* pointType,
                                      ByteBuffer& out) {
    if (pointType == nullptr || (count != 0 && points == nullptr)) return false;
    bool needSigned = false;
    bool needUnsigned = false;
    for (unsigned short i = 0; i < count; ++i) {
        for (int value : {static_cast<int>(points[i].x), static_cast<int>(points[i].y)}) {
            // -128 is not accepted as a byte here, so a point with that value goes out in 16 bits.
            if (value >= -127 && value <= -1) needSigned = true;
            else if (value >= 128 && value <= 255) needUnsigned = true;
            else if (value < 0 || value > 127) return false;
        }
    }
    // -5 needs the signed type and 200 the unsigned one; no single byte type holds both.
    if (needSigned && needUnsigned) return false;
    *pointType = needSigned ? 1 : 0;
    for (unsigned short i = 0; i < count; ++i) {
        out.push_back(static_cast<unsigned char>(points[i].x));
        out.push_back(static_cast<unsigned char>(points[i].y));
    }
    return true;
}

// Writes the count and point type as attributes, then the operator, and the point bytes last as
// embedded data. An empty list writes nothing and succeeds.
bool PCLXLEmitter::Points16(unsigned short count, const POINTS* points, unsigned char op, ByteBuffer& out) {
    if (count == 0) return true;
    if (points == nullptr) return false;
    ByteBuffer data;
    unsigned char type = 0;
    if (!xl_point_to_bpoint(count, points, &type, data)) {
        data.clear();
        for (unsigned short i = 0; i < count; ++i) PutPoint(data, POINTL{points[i].x, points[i].y}, 4);
        type = 3;
    }
    return xl_data_uint16(count, out) && xl_attribute(A_NUMBER_OF_POINTS, out) && xl_data_ubyte(type, out) &&
           xl_attribute(A_POINT_TYPE, out) && xl_tag(op, out) &&
           xl_embeddeddata(static_cast<ULONG>(data.size()), data.data(), out);
}

bool PCLXLEmitter::xl_linepath(unsigned short count, const POINTS* points, ByteBuffer& out) {
    if (count == 1 && points != nullptr) return xl_linepath(points[0], out);
    return Points16(count, points, O_LINE_PATH, out);
}

bool PCLXLEmitter::xl_bezierpath(unsigned short count, const POINTS* points, ByteBuffer& out) {
    return Points16(count, points, O_BEZIER_PATH, out);
}

// Length of (a, b) by the Moler-Morrison iteration: each round moves p up to the result while q
// shrinks toward 0. For 3 and 4, p goes from 4 to about 4.986 and then to about 5. Squaring only
// the ratio avoids overflow for large inputs.
float PCLXLEmitter::fHypot(float a, float b) {
    float p = std::max(std::fabs(a), std::fabs(b));
    float q = std::min(std::fabs(a), std::fabs(b));
    // Also covers two zeros, where the ratio would be 0 / 0.
    if (q == 0.0f) return p;
    for (int i = 0; i < 3; ++i) {
        const float ratio = q / p;
        const float r = ratio * ratio;
        const float s = r / (4.0f + r);
        p = p + 2.0f * p * s;
        q = q * s;
    }
    return p;
}

// Breaks a world transform into the rotation, scale and origin that the page operators take, and
// writes them after the paper's own orientation.
bool PCLXLEmitter::xl_setcoordinate(E_PAPER_DIRECTION direction, const XFORM* transform, ByteBuffer& out) {
    if (transform == nullptr) return false;
    const XFORM& t = *transform;
    short rotation = 0;
    float scaleX, scaleY;
    if (t.eM12 == 0.0f && t.eM21 == 0.0f) {
        // The scales are absolute values; the signs only choose the rotation. A diagonal of -2, -2
        // becomes a half turn at scale 2.
        rotation = (t.eM11 < 0.0f && t.eM22 < 0.0f) ? 180 : 0;
        scaleX = std::fabs(t.eM11);
        scaleY = std::fabs(t.eM22);
    } else if (t.eM11 == 0.0f && t.eM22 == 0.0f) {
        // A quarter turn has its scales off the diagonal, and their signs tell the two directions
        // apart.
        rotation = (t.eM12 > 0.0f && t.eM21 < 0.0f) ? 270 : 90;
        scaleX = std::fabs(t.eM12);
        scaleY = std::fabs(t.eM21);
    } else {
        // Here the scales are the lengths of the matrix rows: eM11 = 3 and eM12 = 4 give a scaleX
        // of about 5.
        scaleX = fHypot(t.eM11, t.eM12);
        scaleY = fHypot(t.eM21, t.eM22);
    }
    short orientation = 0;
    switch (direction) {
    case PAPER_DIRECTION_180: orientation = 180; break;
    case PAPER_DIRECTION_90: orientation = 90; break;
    case PAPER_DIRECTION_270: orientation = 270; break;
    default: orientation = 0; break;
    }
    auto toLong = [](float v) {
        // Clamped before the cast because converting a double outside the long long range is
        // undefined; Saturate then brings it down to a LONG.
        const double truncated = std::trunc(static_cast<double>(v));
        return Saturate(static_cast<long long>(std::max(-9.0e18, std::min(9.0e18, truncated))));
    };
    // The origin is set before the scale, so eDx and eDy are not multiplied by it.
    return xl_setpagerotation(orientation, out) && xl_setpagedefaultctm(out) &&
           xl_setpageorigin(toLong(t.eDx), toLong(t.eDy), out) && xl_setpagescale(scaleX, scaleY, out) &&
           xl_setpagerotation(rotation, out);
}

// Takes one of two forms. Colour with deltaRow reads rowBytes as pixels of three bytes and codes
// each row against the one above; everything else reads it as bytes and run-length codes rows
// padded to four bytes.
bool PCLXLEmitter::Compress(bool colour, bool deltaRow, LONG rowBytes, LONG rows, const unsigned char* data,
                            ByteBuffer& out) {
    if (rowBytes <= 0 || rows < 0 || (rows > 0 && data == nullptr)) return false;
    if (colour && deltaRow) {
        const long length = rowBytes * 3L;
        if (length > 0xFFFF) return false;
        // The first row is compared with zeros, so a row of zeros encodes to nothing.
        std::vector<unsigned char> seed(static_cast<size_t>(length), 0);
        std::vector<unsigned char> encoded(static_cast<size_t>(DeltaRowBound(static_cast<int>(length))));
        for (LONG r = 0; r < rows; ++r) {
            const unsigned char* row = data + r * length;
            const int n = DeltaRowEncodeRow(row, seed.data(), static_cast<int>(length), encoded.data(),
                                            static_cast<int>(encoded.size()));
            if (n < 0) return false;
            // Each delta row is led by its encoded length, low byte first; a row equal to its seed
            // is just two zero bytes. The run-length rows below carry no length.
            out.push_back(static_cast<unsigned char>(n));
            out.push_back(static_cast<unsigned char>(n >> 8));
            out.insert(out.end(), encoded.begin(), encoded.begin() + n);
            // Must follow the encoding: the row just coded is the reference for the next.
            seed.assign(row, row + length);
        }
        return true;
    }
    // 10 bytes are padded to 12; 12 stay 12.
    const long padded = (rowBytes + 3L) / 4 * 4;
    std::vector<unsigned char> row(static_cast<size_t>(padded), 0);
    std::vector<unsigned char> encoded(static_cast<size_t>(RunLengthBound(static_cast<int>(padded))));
    for (LONG r = 0; r < rows; ++r) {
        // Source rows lie rowBytes apart without padding. The copy covers only those bytes, so the
        // tail of row keeps its zeros.
        std::copy(data + r * static_cast<long>(rowBytes), data + (r + 1) * static_cast<long>(rowBytes), row.begin());
        const int n = RunLengthEncodeRow(row.data(), static_cast<int>(padded), encoded.data(),
                                         static_cast<int>(encoded.size()));
        if (n < 0) return false;
        out.insert(out.end(), encoded.begin(), encoded.begin() + n);
    }
    return true;
}
