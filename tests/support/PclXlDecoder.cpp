/*
 * Turns a binary PCL XL stream into a list of operators and then replays that list as figures in
 * device coordinates. The stream is postfix: a value comes first, then the attribute id that names
 * it, then the operator that takes the attributes collected so far, and possibly a block of
 * embedded data. DecodePclXl enforces that order and stops at the first breach with an error and
 * its offset. PclXlPage::Run accepts only a stream that decoded fully, and carries a matrix and a
 * cursor from operator to operator while it collects the figures.
 */
#include "tests/support/PclXlDecoder.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>

namespace kqtest {

namespace {

// Element widths of the six base types: ubyte, uint16, uint32, sint16, sint32, real32.
int Width(int base) {
    // The index must be 0 to 5; ReadValue guarantees that by checking the tag range before
    // subtracting its start.
    static const int widths[6] = {1, 2, 4, 2, 4, 4};
    return widths[base];
}

// Builds the number from low byte first, whatever the byte order of the machine: 34 12 is 0x1234 =
// 4660 as uint16, and FE FF is -2 as sint16. The caller must have checked that the element's bytes
// are there.
double Element(const unsigned char* p, int base) {
    switch (base) {
    case 0: return p[0];
    case 1: return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
    case 2: return static_cast<double>(static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16) |
                                                                  (static_cast<std::uint32_t>(p[3]) << 24)));
    case 3: return static_cast<std::int16_t>(p[0] | (p[1] << 8));
    case 4: return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16) |
                                                                       (static_cast<std::uint32_t>(p[3]) << 24)));
    default: {
        // A real32 is assembled as an integer and its bits copied, since a pointer cast would
        // break the aliasing and alignment rules.
        std::uint32_t bits = static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) |
                             (static_cast<std::uint32_t>(p[3]) << 24);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    }
}

// Applies only between items. The same byte values inside a number or embedded data are taken by
// the code that reads those as a whole.
bool IsWhiteSpace(unsigned char b) { return b == 0x00 || (b >= 0x09 && b <= 0x0D) || b == 0x20; }

// A cursor over bytes it does not own. Peek, Byte and Take check nothing, so ask Has or AtEnd
// first; the pointer from Take leads into the caller's buffer, which is why its contents get
// copied.
class Reader {
public:
    Reader(const unsigned char* bytes, size_t length) : m_bytes(bytes), m_length(length) {}
    // Subtracting keeps the test right for a huge n, where m_pos + n could wrap around. It relies
    // on m_pos never passing m_length.
    bool Has(size_t n) const { return m_length - m_pos >= n; }
    size_t Pos() const { return m_pos; }
    unsigned char Peek() const { return m_bytes[m_pos]; }
    unsigned char Byte() { return m_bytes[m_pos++]; }
    const unsigned char* Take(size_t n) {
        const unsigned char* p = m_bytes + m_pos;
        m_pos += n;
        return p;
    }
    bool AtEnd() const { return m_pos >= m_length; }

private:
    const unsigned char* m_bytes;
    size_t m_length;
    size_t m_pos = 0;
};

std::string At(size_t pos, const char* what) {
    char text[96];
    std::snprintf(text, sizeof text, "offset %zu: %s", pos, what);
    return text;
}

// Reads the rest of a data item whose tag the caller has already consumed. The tag's range gives
// the shape (one, two, four or a counted number of elements) and its distance from the range start
// gives the element type: 0xD1 is two uint16, 4 bytes in all.
bool ReadValue(Reader& in, unsigned char tag, PclXlValue& value, std::string& error) {
    // The caller reuses one value for the whole stream, so without this reset the numbers of
    // earlier items would pile up in it.
    value = PclXlValue();
    value.type = tag;
    int base;
    size_t count;
    if (tag >= 0xC0 && tag <= 0xC5) {
        base = tag - 0xC0;
        count = 1;
    } else if (tag >= 0xD0 && tag <= 0xD5) {
        base = tag - 0xD0;
        count = 2;
    } else if (tag >= 0xE0 && tag <= 0xE5) {
        base = tag - 0xE0;
        count = 4;
    } else if (tag >= 0xC8 && tag <= 0xCD) {
        base = tag - 0xC8;
        // The element count is itself a ubyte or uint16 item.
        if (!in.Has(1)) return error = At(in.Pos(), "array without a count"), false;
        // For example C9 C0 03 announces three uint16 elements, so 6 bytes of data follow. A count
        // of any other type is an error.
        const unsigned char countTag = in.Byte();
        if (countTag == 0xC0 && in.Has(1)) {
            count = in.Byte();
        } else if (countTag == 0xC1 && in.Has(2)) {
            const unsigned char* p = in.Take(2);
            count = static_cast<size_t>(p[0] | (p[1] << 8));
        } else {
            return error = At(in.Pos(), "array count is not ubyte or uint16"), false;
        }
    } else {
        return error = At(in.Pos(), "not a data type"), false;
    }
    const size_t size = count * static_cast<size_t>(Width(base));
    if (!in.Has(size)) return error = At(in.Pos(), "data item runs past the end"), false;
    const unsigned char* p = in.Take(size);
    // Both forms are kept: the raw bytes, and the same elements as doubles, which hold each of the
    // six types exactly.
    value.bytes.assign(p, p + size);
    for (size_t i = 0; i < count; ++i) value.numbers.push_back(Element(p + i * Width(base), base));
    return true;
}

}  // namespace

// If an id occurs twice, the first one wins. The pointer leads into this operator and lasts no
// longer than its attributes.
const PclXlValue* PclXlOperator::Find(unsigned id) const {
    for (const PclXlAttribute& a : attributes) {
        if (a.id == id) return &a.value;
    }
    return nullptr;
}

// For a pair, box or array this is the first element only. An empty array gives the fallback, just
// like a missing attribute.
double PclXlOperator::Number(unsigned id, double fallback) const {
    const PclXlValue* v = Find(id);
    return v != nullptr && !v->numbers.empty() ? v->numbers[0] : fallback;
}

std::vector<unsigned char> PclXlStream::Tags() const {
    std::vector<unsigned char> tags;
    for (const PclXlOperator& op : operators) tags.push_back(op.tag);
    return tags;
}

size_t PclXlStream::Count(unsigned char tag) const {
    size_t n = 0;
    for (const PclXlOperator& op : operators) n += op.tag == tag;
    return n;
}

PclXlStream DecodePclXl(const std::vector<unsigned char>& bytes, bool withHeader) {
    return DecodePclXl(bytes.data(), bytes.size(), withHeader);
}

// The loop is in one of three states: nothing waiting, a value waiting for its id (haveValue), or
// finished attributes waiting for an operator (pending). Each tag is checked against that state.
// On failure ok is not set, and the operators read before the error stay in the result.
PclXlStream DecodePclXl(const unsigned char* bytes, size_t length, bool withHeader) {
    PclXlStream result;
    Reader in(bytes, length);
    if (withHeader) {
        // The leading ')' declares low-byte-first numbers, the only order Element can read.
        if (!in.Has(1) || in.Peek() != ')') {
            result.error = At(0, "no low-byte-first stream header");
            return result;
        }
        while (!in.AtEnd() && in.Peek() != '\n') result.header.push_back(static_cast<char>(in.Byte()));
        if (in.AtEnd()) {
            result.error = At(in.Pos(), "stream header without a line end");
            return result;
        }
        // Drops the line end, which is not part of the stored header, so that the first tag comes
        // next.
        in.Byte();
    }
    std::vector<PclXlAttribute> pending;
    bool haveValue = false;
    PclXlValue value;
    while (!in.AtEnd()) {
        const size_t pos = in.Pos();
        const unsigned char tag = in.Byte();
        if (IsWhiteSpace(tag)) continue;
        if ((tag >= 0xC0 && tag <= 0xC5) || (tag >= 0xC8 && tag <= 0xCD) || (tag >= 0xD0 && tag <= 0xD5) ||
            (tag >= 0xE0 && tag <= 0xE5)) {
            // A second value here would overwrite the first, which has no id yet.
            if (haveValue) return result.error = At(pos, "two data items without an attribute id"), result;
            if (!ReadValue(in, tag, value, result.error)) return result;
            haveValue = true;
        } else if (tag == 0xF8 || tag == 0xF9) {
            if (!haveValue) return result.error = At(pos, "attribute id without a value"), result;
            unsigned id;
            if (tag == 0xF8) {
                if (!in.Has(1)) return result.error = At(pos, "truncated attribute id"), result;
                id = in.Byte();
            } else {
                if (!in.Has(2)) return result.error = At(pos, "truncated attribute id"), result;
                const unsigned char* p = in.Take(2);
                id = static_cast<unsigned>(p[0] | (p[1] << 8));
            }
            // The value is copied because the variable is filled again by the next item.
            pending.push_back(PclXlAttribute{id, value});
            haveValue = false;
        } else if (tag == 0xFA || tag == 0xFB) {
            // Data belongs to the operator just before it, so a value or attribute in between
            // would leave its owner unclear.
            if (result.operators.empty() || haveValue || !pending.empty())
                return result.error = At(pos, "embedded data not after an operator"), result;
            size_t size;
            if (tag == 0xFB) {
                if (!in.Has(1)) return result.error = At(pos, "truncated data length"), result;
                size = in.Byte();
            } else {
                if (!in.Has(4)) return result.error = At(pos, "truncated data length"), result;
                const unsigned char* p = in.Take(4);
                // Each byte is widened before the shift; as an int, a high byte of 0x80 or more
                // would not fit after shifting by 24.
                size = static_cast<size_t>(p[0]) | (static_cast<size_t>(p[1]) << 8) |
                       (static_cast<size_t>(p[2]) << 16) | (static_cast<size_t>(p[3]) << 24);
            }
            if (!in.Has(size)) return result.error = At(pos, "embedded data runs past the end"), result;
            PclXlOperator& op = result.operators.back();
            // One block per operator: another would replace the data already stored.
            if (op.hasData) return result.error = At(pos, "second embedded data block"), result;
            const unsigned char* p = in.Take(size);
            op.hasData = true;
            op.data.assign(p, p + size);
        } else if (tag >= 0x41 && tag <= 0xBF) {
            if (haveValue) return result.error = At(pos, "data item without an attribute id before operator"), result;
            PclXlOperator op;
            op.tag = tag;
            op.offset = pos;
            // The swap hands over the attributes and leaves pending empty, so none leak into the
            // next operator.
            op.attributes.swap(pending);
            result.operators.push_back(std::move(op));
        } else {
            return result.error = At(pos, "reserved tag"), result;
        }
    }
    // Leftovers at the end mean the stream was cut before their operator; only a stream without
    // them becomes ok.
    if (haveValue || !pending.empty()) return result.error = At(in.Pos(), "attributes without an operator"), result;
    result.ok = true;
    return result;
}

// A tag without a name comes back as hex, for example "0x45", so a test message can still show it.
std::string PclXlOperatorName(unsigned char tag) {
    static const std::map<unsigned char, const char*> names = {
        {0x41, "BeginSession"}, {0x42, "EndSession"}, {0x43, "BeginPage"}, {0x44, "EndPage"},
        {0x46, "VendorUnique"}, {0x47, "Comment"}, {0x48, "OpenDataSource"}, {0x49, "CloseDataSource"},
        {0x4F, "BeginFontHeader"}, {0x50, "ReadFontHeader"}, {0x51, "EndFontHeader"}, {0x52, "BeginChar"},
        {0x53, "ReadChar"}, {0x54, "EndChar"}, {0x55, "RemoveFont"}, {0x56, "SetCharAttributes"},
        {0x57, "SetDefaultGS"}, {0x58, "SetColorTreatment"}, {0x5B, "BeginStream"}, {0x5C, "ReadStream"},
        {0x5D, "EndStream"}, {0x5E, "ExecStream"}, {0x5F, "RemoveStream"}, {0x60, "PopGS"}, {0x61, "PushGS"},
        {0x62, "SetClipReplace"}, {0x63, "SetBrushSource"}, {0x64, "SetCharAngle"}, {0x65, "SetCharScale"},
        {0x66, "SetCharShear"}, {0x67, "SetClipIntersect"}, {0x68, "SetClipRectangle"}, {0x69, "SetClipToPage"},
        {0x6A, "SetColorSpace"}, {0x6B, "SetCursor"}, {0x6C, "SetCursorRel"}, {0x6D, "SetHalftoneMethod"},
        {0x6E, "SetFillMode"}, {0x6F, "SetFont"}, {0x70, "SetLineDash"}, {0x71, "SetLineCap"},
        {0x72, "SetLineJoin"}, {0x73, "SetMiterLimit"}, {0x74, "SetPageDefaultCTM"}, {0x75, "SetPageOrigin"},
        {0x76, "SetPageRotation"}, {0x77, "SetPageScale"}, {0x78, "SetPatternTxMode"}, {0x79, "SetPenSource"},
        {0x7A, "SetPenWidth"}, {0x7B, "SetROP"}, {0x7C, "SetSourceTxMode"}, {0x7D, "SetCharBoldValue"},
        {0x7E, "SetNeutralAxis"}, {0x7F, "SetClipMode"}, {0x80, "SetPathToClip"}, {0x81, "SetCharSubMode"},
        {0x84, "CloseSubPath"}, {0x85, "NewPath"}, {0x86, "PaintPath"}, {0x91, "ArcPath"},
        {0x92, "SetColorTrapping"}, {0x93, "BezierPath"}, {0x94, "SetAdaptiveHalftoning"},
        {0x95, "BezierRelPath"}, {0x96, "Chord"}, {0x97, "ChordPath"}, {0x98, "Ellipse"}, {0x99, "EllipsePath"},
        {0x9B, "LinePath"}, {0x9D, "LineRelPath"}, {0x9E, "Pie"}, {0x9F, "PiePath"}, {0xA0, "Rectangle"},
        {0xA1, "RectanglePath"}, {0xA2, "RoundRectangle"}, {0xA3, "RoundRectanglePath"}, {0xA8, "Text"},
        {0xA9, "TextPath"}, {0xB0, "BeginImage"}, {0xB1, "ReadImage"}, {0xB2, "EndImage"},
        {0xB3, "BeginRastPattern"}, {0xB4, "ReadRastPattern"}, {0xB5, "EndRastPattern"}, {0xB6, "BeginScan"},
        {0xB8, "EndScan"}, {0xB9, "ScanLineRel"}};
    auto it = names.find(tag);
    if (it != names.end()) return it->second;
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", tag);
    return text;
}

// ---- Page model ---------------------------------------------------------------------------------

namespace {
enum : unsigned { kPageAngle = 41, kPageOrigin = 42, kPageScale = 43, kBoundingBox = 66, kEllipseDimension = 68,
                  kEndPoint = 69, kPoint = 76, kNumberOfPoints = 77, kStartPoint = 79, kPointType = 80,
                  kControlPoint1 = 81, kControlPoint2 = 82 };
const double kPi = 3.14159265358979323846;
}  // namespace

// The start point is in device coordinates, as the cursor is throughout.
PclXlPage::PclXlPage(PclXlPoint start) : m_cursor(start) {}

// The matrix maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty). With scale 2 and offset 10 on both
// axes, (5, 0) becomes (20, 10).
PclXlPoint PclXlPage::ToDevice(double x, double y) const {
    return PclXlPoint{m_a * x + m_c * y + m_tx, m_b * x + m_d * y + m_ty};
}

// Leaves out the offset, because a distance must not move with the origin: under the same matrix
// (5, 0) gives (10, 0).
PclXlPoint PclXlPage::Delta(double x, double y) const { return PclXlPoint{m_a * x + m_c * y, m_b * x + m_d * y}; }

// The two tolerances are separate because the offsets are device distances while the other four
// are plain factors. Both limits are inclusive.
bool PclXlPage::IsIdentity(double matrixTolerance, double offsetTolerance) const {
    return std::fabs(m_a - 1) <= matrixTolerance && std::fabs(m_d - 1) <= matrixTolerance &&
           std::fabs(m_b) <= matrixTolerance && std::fabs(m_c) <= matrixTolerance &&
           std::fabs(m_tx) <= offsetTolerance && std::fabs(m_ty) <= offsetTolerance;
}

// Adds the points of an operator's data block to the figure and moves the cursor along. Types 0
// and 1 are unsigned and signed bytes, 2 and 3 unsigned and signed 16-bit values, so three points
// of type 3 need exactly 12 bytes. These checks come before any change to the cursor.
bool PclXlPage::PathData(const PclXlOperator& op, bool relative, bool curves, PclXlFigure& figure) {
    const size_t count = static_cast<size_t>(op.Number(kNumberOfPoints));
    // The fallback -1 makes a missing type an error; 0 would read the data as unsigned bytes.
    const int type = static_cast<int>(op.Number(kPointType, -1));
    const size_t size = (type == 0 || type == 1) ? 2 : (type == 2 || type == 3) ? 4 : 0;
    if (size == 0) return m_error = "unknown point type", false;
    if (!op.hasData || op.data.size() != count * size) return m_error = "point data does not match its count", false;
    PclXlPoint base = m_cursor;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* p = op.data.data() + i * size;
        double x, y;
        switch (type) {
        case 0: x = p[0]; y = p[1]; break;
        case 1: x = static_cast<signed char>(p[0]); y = static_cast<signed char>(p[1]); break;
        case 2: x = static_cast<std::uint16_t>(p[0] | (p[1] << 8)); y = static_cast<std::uint16_t>(p[2] | (p[3] << 8)); break;
        default: x = static_cast<std::int16_t>(p[0] | (p[1] << 8)); y = static_cast<std::int16_t>(p[2] | (p[3] << 8)); break;
        }
        PclXlPoint device;
        if (relative) {
            const PclXlPoint d = Delta(x, y);
            device = PclXlPoint{base.x + d.x, base.y + d.y};
        } else {
            device = ToDevice(x, y);
        }
        figure.points.push_back(device);
        // Curve points come in threes, all relative to where the curve starts, so the base moves
        // only on the third. From (100, 100) with an identity matrix, relative 10,0 20,0 30,0
        // gives x 110, 120, 130 for a curve, but 110, 130, 160 for lines.
        if (!curves || i % 3 == 2) {
            m_cursor = device;
            base = device;
        }
    }
    return true;
}

// Cases that end in break add a figure; those that end in continue only change the matrix. Nothing
// is reset at the start, so another Run on the same object goes on from the matrix, cursor and
// figures it finds.
bool PclXlPage::Run(const PclXlStream& stream) {
    if (!stream.ok) return m_error = stream.error, false;
    for (const PclXlOperator& op : stream.operators) {
        // False covers both a missing attribute and one without exactly two numbers; p is then
        // left as it was.
        auto xy = [&](unsigned id, PclXlPoint& p) {
            const PclXlValue* v = op.Find(id);
            if (v == nullptr || v->numbers.size() != 2) return false;
            p = PclXlPoint{v->numbers[0], v->numbers[1]};
            return true;
        };
        PclXlFigure figure;
        figure.tag = op.tag;
        PclXlPoint p;
        switch (op.tag) {
        case 0x74:  // SetPageDefaultCTM
            // Resets the matrix only. The cursor is already a device position and stays where it
            // is.
            m_a = m_d = 1;
            m_b = m_c = m_tx = m_ty = 0;
            continue;
        case 0x75: {  // SetPageOrigin
            if (!xy(kPageOrigin, p)) return m_error = "SetPageOrigin without PageOrigin", false;
            // The origin is given in current units, so the order of operators matters: after a
            // scale of 2 from identity, an origin of 10,0 moves by 20, but before the scale by 10.
            const PclXlPoint d = Delta(p.x, p.y);
            m_tx += d.x;
            m_ty += d.y;
            continue;
        }
        case 0x77: {  // SetPageScale
            if (!xy(kPageScale, p)) return m_error = "SetPageScale without PageScale", false;
            // Scales the two axes and leaves the offset alone, so the origin stays in place.
            m_a *= p.x; m_b *= p.x; m_c *= p.y; m_d *= p.y;
            continue;
        }
        case 0x76: {  // SetPageRotation
            const double angle = op.Number(kPageAngle) * kPi / 180;
            const double cs = std::cos(angle), sn = std::sin(angle);
            // All four results need the old matrix, hence the temporaries. From identity, 90
            // degrees gives a = 0, b = 1, c = -1, d = 0 up to rounding, so (10, 0) lands on (0,
            // 10).
            const double a = m_a * cs + m_c * sn, b = m_b * cs + m_d * sn;
            const double c = -m_a * sn + m_c * cs, d = -m_b * sn + m_d * cs;
            m_a = a; m_b = b; m_c = c; m_d = d;
            continue;
        }
        case 0x6B:  // SetCursor
            if (!xy(kPoint, p)) return m_error = "SetCursor without Point", false;
            // Converted at once, so later changes of the matrix do not move the cursor.
            m_cursor = ToDevice(p.x, p.y);
            figure.points.push_back(m_cursor);
            break;
        case 0x6C: {  // SetCursorRel
            if (!xy(kPoint, p)) return m_error = "SetCursorRel without Point", false;
            const PclXlPoint d = Delta(p.x, p.y);
            m_cursor = PclXlPoint{m_cursor.x + d.x, m_cursor.y + d.y};
            figure.points.push_back(m_cursor);
            break;
        }
        case 0x9B:  // LinePath
        case 0x9D:  // LineRelPath
            // A line operator carries either a single end point as an attribute or a list of
            // points as embedded data; the attribute is looked for first.
            if (op.Has(kEndPoint)) {
                xy(kEndPoint, p);
                m_cursor = op.tag == 0x9B ? ToDevice(p.x, p.y)
                                          : PclXlPoint{m_cursor.x + Delta(p.x, p.y).x, m_cursor.y + Delta(p.x, p.y).y};
                figure.points.push_back(m_cursor);
            } else if (!PathData(op, op.tag == 0x9D, false, figure)) {
                return false;
            }
            break;
        case 0x93:  // BezierPath
        case 0x95:  // BezierRelPath
            if (op.Has(kEndPoint)) {
                PclXlPoint c1, c2;
                if (!xy(kControlPoint1, c1) || !xy(kControlPoint2, c2)) return m_error = "curve without controls", false;
                xy(kEndPoint, p);
                for (const PclXlPoint& q : {c1, c2, p}) figure.points.push_back(ToDevice(q.x, q.y));
                m_cursor = figure.points.back();
            } else if (!PathData(op, op.tag == 0x95, true, figure)) {
                return false;
            }
            break;
        case 0x91: case 0x96: case 0x97: case 0x98: case 0x99: case 0x9E: case 0x9F:
        case 0xA0: case 0xA1: case 0xA2: case 0xA3: {
            // These figures are stored as two opposite box corners, followed by the start and end
            // points when present. The length of points therefore varies, and an end point without
            // a start point sits at index 2.
            const PclXlValue* box = op.Find(kBoundingBox);
            if (box == nullptr || box->numbers.size() != 4) return m_error = "figure without BoundingBox", false;
            figure.points.push_back(ToDevice(box->numbers[0], box->numbers[1]));
            figure.points.push_back(ToDevice(box->numbers[2], box->numbers[3]));
            if (xy(kStartPoint, p)) figure.points.push_back(ToDevice(p.x, p.y));
            if (xy(kEndPoint, p)) figure.points.push_back(ToDevice(p.x, p.y));
            if (xy(kEllipseDimension, p)) figure.ellipse = PclXlPoint{p.x * m_a, p.y * m_d};
            break;
        }
        default:
            continue;
        }
        // Figures keep stream order, and those added before a failing operator remain.
        m_figures.push_back(figure);
    }
    return true;
}

}  // namespace kqtest
