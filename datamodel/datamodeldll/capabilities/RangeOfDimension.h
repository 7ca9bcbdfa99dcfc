#pragma once
// RangeOfDimension: an interval of lengths. Constructing and SetValue put
// the bounds in order. Bounds are compared at whole thousandths of a
// millimetre.
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"
#include "utilities/utilitiesdll/strings/Dimension.h"

class RangeOfDimension {
public:
    // 0 mm to 0 mm.
    RangeOfDimension();
    RangeOfDimension(const Dimension& lower, const Dimension& upper);
    RangeOfDimension(const RangeOfDimension& other) = default;
    RangeOfDimension& operator=(const RangeOfDimension& other) = default;
    ~RangeOfDimension();

    Dimension GetLowerBound() const { return m_lower; }
    Dimension GetUpperBound() const { return m_upper; }
    void SetValue(const Dimension& lower, const Dimension& upper);
    bool IsInRange(const Dimension& value) const;
    // This range as A against other as B.
    DataModelIds::RangeCompareEnum Compare(const RangeOfDimension& other) const;
    // The overlap; the default range when Compare gives RANGE_COMPARE_NO_OVERLAP.
    RangeOfDimension Intersect(const RangeOfDimension& other) const;
    bool operator==(const RangeOfDimension& other) const;
    bool operator!=(const RangeOfDimension& other) const { return !(*this == other); }
    bool operator<(const RangeOfDimension& other) const;
    // "(lower, upper)" with the bounds' dump texts.
    CZString GetDumpDisplayString(bool verbose) const;
    void Dump(bool) const {}

    // Equal after rounding both to whole thousandths of a millimetre.
    static bool AreEquivalent(const Dimension& a, const Dimension& b);

private:
    Dimension m_lower;
    Dimension m_upper;
};
