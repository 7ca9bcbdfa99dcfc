#pragma once
// PageSizeValue: the two sides of a sheet. Made by the factory and changed
// only through Assign, which (unlike every other syntax) opens no change.
#include <memory>
#include "datamodel/attributes/AttributeValue.h"
#include "utilities/utilitiesdll/strings/Dimension.h"

class PageSizeValue : public AttributeValue {
public:
    // Two sides of 0 inches, unspecified.
    PageSizeValue();
    PageSizeValue(const PageSizeValue& other);
    ~PageSizeValue() override;

    CZString GetAsCpssString() const override;
    std::unique_ptr<AttributeValue> Clone() const override;
    std::unique_ptr<AttributeValue> ShallowClone() const override;
    bool IsEqual(const AttributeValue& other) const override;
    bool Assign(const AttributeValue& other) override;
    bool LessThan(const AttributeValue& other) const override;
    CZString GetDumpDisplayString(bool verbose) const override;
    void Dump(bool verbose) const override;

    Dimension GetFirstDimension() const { return m_first; }
    Dimension GetSecondDimension() const { return m_second; }
    PageSizeValue& operator=(const PageSizeValue& other);

private:
    Dimension m_first{0.0, Dimension::INCHES};
    Dimension m_second{0.0, Dimension::INCHES};
};
