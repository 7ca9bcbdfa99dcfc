#pragma once
// Reads constraint rows written in the notation of the row tables,
// "| Row | Trigger | Target | Options |", and hands each row to an integrator
// the way a table does: the pieces through the public constructors, the
// options merged left to right, the definition made from trigger, target and
// options, then AddConstraintDefinition. Feature and value keywords are
// resolved through the calling thread's dictionaries.
//
// Cells: a feature `kw`, a path `a` / `b` (path `a`: a path of one step), a feature in a static context set
// (`kw` in AnyCover, sets joined by |) or in a list of paths
// (`kw` in [`a` / `b`, `c`]); comparisons by enumerator name; values `v`,
// sets {`a`, `b`}, true and false, integers, integer ranges 56..200, texts
// "in double quotes", language texts by number (text 10076), lengths (12.7 mm, 5 tenths of an inch, or
// a `Dimension` of 127.0 in tenths of a millimetre (12.7 mm)), and the value
// of another feature; condition options in brackets (enumerator names,
// preferred alternate value `v`); "and" with brackets for nesting; disable
// targets (disable `f`, disable {`a`} of `f`, disable all values of `f` but
// {`a`}), media-size type of `f` in S `CMP` 25009 and media-size range of
// `f` in S `CMP` 0..216 mm by 0..356 mm (units mm, in, mm/10). Options: "-" or enumerator names and info-button message <n>,
// separated by commas.
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>
#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"

class IConstraintsIntegratorMkII;
class MediaHandler;

namespace kqrows {

// A cell or line the reader cannot read: the text and the reason.
class RowSyntaxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RowReader {
public:
    explicit RowReader(IConstraintsIntegratorMkII& integrator) : m_integrator(integrator) {}

    // Every table line of the text; header, separator and other lines are
    // skipped. Answers the number of rows handed over.
    unsigned Read(const std::string& text);
    // One row from its three cells.
    void AddRow(const std::string& trigger, const std::string& target, const std::string& options);

    static Condition ReadCondition(const std::string& cell);
    // The handler the media-size cells of this thread take (not owned; null:
    // such cells are a RowSyntaxError).
    static void SetThreadMediaHandler(MediaHandler* handler);
    static ConstraintMkIIOptions ReadOptions(const std::string& cell);

private:
    IConstraintsIntegratorMkII& m_integrator;
};

// Row numbers first to last, and several such runs one after another.
inline std::vector<int> Range(int first, int last) {
    std::vector<int> out;
    for (int n = first; n <= last; ++n) out.push_back(n);
    return out;
}
inline std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> out;
    for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

}  // namespace kqrows
