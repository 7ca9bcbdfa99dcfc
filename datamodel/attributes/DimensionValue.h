#pragma once
#include <memory>
#include "datamodel/attributes/AttributeValue.h"
#include "utilities/utilitiesdll/strings/Dimension.h"

class DimensionValue : public AttributeValue {
public:
    DimensionValue();
    DimensionValue(const Dimension& value);
    // The number of the text in the given unit.
    DimensionValue(const CZString& text, Dimension::UnitsEnum units);
    DimensionValue(const DimensionValue& other);
    ~DimensionValue() override;

    // Whole hundredths of millimetres: 210 mm gives "21000".
    CZString GetAsCpssString() const override;
    std::unique_ptr<AttributeValue> Clone() const override;
    std::unique_ptr<AttributeValue> ShallowClone() const override;
    bool IsEqual(const AttributeValue& other) const override;
    bool Assign(const AttributeValue& other) override;
    bool LessThan(const AttributeValue& other) const override;
    CZString GetDumpDisplayString(bool verbose) const override;
    void Dump(bool verbose) const override;

    void SetValue(const Dimension& value);
    Dimension GetValue() const { return m_value; }
    DimensionValue& operator=(const DimensionValue& other);

    // The CPSS text of one dimension (also the bounds and sides of ranges
    // and page sizes).
    static CZString FormatCpssDimension(const Dimension& value);

private:
    Dimension m_value;
};
