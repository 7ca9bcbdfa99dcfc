#pragma once
// An independent reader of binary PCL XL (low byte first), written from the
// published protocol for the tests: data items, arrays, attribute ids,
// operators and their embedded data, and a page model that applies the
// page origin, scale and rotation steps to path coordinates.
#include <cstddef>
#include <string>
#include <vector>

namespace kqtest {

struct PclXlValue {
    unsigned char type = 0;             // the data-type tag
    std::vector<double> numbers;        // scalar: 1, xy: 2, box: 4, array: its elements
    std::vector<unsigned char> bytes;   // the element bytes of an array, as sent
};

struct PclXlAttribute {
    unsigned id = 0;
    PclXlValue value;
};

struct PclXlOperator {
    unsigned char tag = 0;
    size_t offset = 0;  // of the operator byte in the stream
    std::vector<PclXlAttribute> attributes;
    bool hasData = false;
    std::vector<unsigned char> data;  // embedded data that followed the operator

    const PclXlValue* Find(unsigned id) const;
    // The attribute's first number (or fallback when absent).
    double Number(unsigned id, double fallback = 0) const;
    bool Has(unsigned id) const { return Find(id) != nullptr; }
};

struct PclXlStream {
    bool ok = false;
    std::string error;   // where and why decoding stopped
    std::string header;  // the stream header line, when one was read
    std::vector<PclXlOperator> operators;

    // The operator tags in order.
    std::vector<unsigned char> Tags() const;
    size_t Count(unsigned char tag) const;
};

// Decodes a whole stream; withHeader reads a leading ") ...\n" line first.
PclXlStream DecodePclXl(const unsigned char* bytes, size_t length, bool withHeader = false);
PclXlStream DecodePclXl(const std::vector<unsigned char>& bytes, bool withHeader = false);

// The protocol's name of an operator tag ("LinePath"), or "0x.." when unknown.
std::string PclXlOperatorName(unsigned char tag);

struct PclXlPoint {
    double x = 0;
    double y = 0;
};

// One drawing operator with its points in page (device) coordinates:
// cursor moves, path segments (end points and control points in order) and
// the corners of box figures.
struct PclXlFigure {
    unsigned char tag = 0;
    std::vector<PclXlPoint> points;
    PclXlPoint ellipse;  // EllipseDimension through the page scale
};

// Walks the operators with the page transformation of the protocol:
// SetPageOrigin moves the origin in current user units, SetPageScale and
// SetPageRotation compose with the current matrix, SetPageDefaultCTM
// resets. Relative paths add to the cursor; the three points of a relative
// curve count from the curve's start. cursor starts at start.
class PclXlPage {
public:
    explicit PclXlPage(PclXlPoint start = PclXlPoint());
    bool Run(const PclXlStream& stream);
    const std::vector<PclXlFigure>& Figures() const { return m_figures; }
    const std::string& Error() const { return m_error; }
    PclXlPoint Cursor() const { return m_cursor; }
    // Whether the page transformation is back to where it started (the
    // matrix within matrixTolerance, the origin within offsetTolerance).
    bool IsIdentity(double matrixTolerance, double offsetTolerance) const;

private:
    PclXlPoint ToDevice(double x, double y) const;
    PclXlPoint Delta(double x, double y) const;
    bool PathData(const PclXlOperator& op, bool relative, bool curves, PclXlFigure& figure);

    double m_a = 1, m_b = 0, m_c = 0, m_d = 1;  // device = [a c; b d] * user + t
    double m_tx = 0, m_ty = 0;
    PclXlPoint m_cursor;
    std::vector<PclXlFigure> m_figures;
    std::string m_error;
};

}  // namespace kqtest
