#pragma once
// RangeOfDimensionValue: a range of lengths; bounds given upside down are
// exchanged.
#include <memory>
#include "datamodel/attributes/AttributeValue.h"
#include "utilities/utilitiesdll/strings/Dimension.h"

class RangeOfDimensionValue : public AttributeValue {
public:
    RangeOfDimensionValue();
    RangeOfDimensionValue(const Dimension& lower, const Dimension& upper);
    RangeOfDimensionValue(const CZString& lower, const CZString& upper, Dimension::UnitsEnum units);
    RangeOfDimensionValue(const RangeOfDimensionValue& other);
    ~RangeOfDimensionValue() override;

    CZString GetAsCpssString() const override;
    std::unique_ptr<AttributeValue> Clone() const override;
    std::unique_ptr<AttributeValue> ShallowClone() const override;
    bool IsEqual(const AttributeValue& other) const override;
    bool Assign(const AttributeValue& other) override;
    bool LessThan(const AttributeValue& other) const override;
    CZString GetDumpDisplayString(bool verbose) const override;
    void Dump(bool verbose) const override;

    void SetValue(const Dimension& lower, const Dimension& upper);
    Dimension GetLowerBound() const { return m_lower; }
    Dimension GetUpperBound() const { return m_upper; }
    RangeOfDimensionValue& operator=(const RangeOfDimensionValue& other);

private:
    void Normalise();

    Dimension m_lower;
    Dimension m_upper;
};
