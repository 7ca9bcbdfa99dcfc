#pragma once
// RangeOfInteger: an integer interval. Constructing and SetValue put the
// bounds in order; copies keep them as they are.
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"

class KQCORE_API RangeOfInteger {
public:
    RangeOfInteger() = default;
    RangeOfInteger(int lower, int upper);
    RangeOfInteger(const RangeOfInteger& other) = default;
    RangeOfInteger& operator=(const RangeOfInteger& other) = default;
    ~RangeOfInteger() = default;

    int GetLowerBound() const { return m_iLower; }
    int GetUpperBound() const { return m_iUpper; }
    void SetValue(int lower, int upper);
    // lower <= value <= upper.
    bool IsInRange(int value) const;
    // This range as A against other as B; never RANGE_COMPARE_NO_OVERLAP.
    DataModelIds::RangeCompareEnum Compare(const RangeOfInteger& other) const;
    bool operator==(const RangeOfInteger& other) const;
    bool operator!=(const RangeOfInteger& other) const { return !(*this == other); }
    // By lower bound, then upper bound.
    bool operator<(const RangeOfInteger& other) const;
    // "(lower, upper)".
    CZString GetDumpDisplayString(bool verbose) const;
    void Dump(bool) const {}

private:
    int m_iLower = 0;
    int m_iUpper = 0;
};
