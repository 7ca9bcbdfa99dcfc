#pragma once
// RangeOfIntegerValue: an integer range; bounds given upside down are
// exchanged.
#include <memory>
#include "datamodel/attributes/AttributeValue.h"

class RangeOfIntegerValue : public AttributeValue {
public:
    RangeOfIntegerValue();
    RangeOfIntegerValue(int lower, int upper);
    // Each text's leading decimal integer, 0 when there is none.
    RangeOfIntegerValue(const CZString& lower, const CZString& upper);
    RangeOfIntegerValue(const RangeOfIntegerValue& other);
    ~RangeOfIntegerValue() override;

    // "<lower>x<upper>".
    CZString GetAsCpssString() const override;
    std::unique_ptr<AttributeValue> Clone() const override;
    std::unique_ptr<AttributeValue> ShallowClone() const override;
    bool IsEqual(const AttributeValue& other) const override;
    bool Assign(const AttributeValue& other) override;
    bool LessThan(const AttributeValue& other) const override;
    CZString GetDumpDisplayString(bool verbose) const override;
    void Dump(bool verbose) const override;

    void SetValue(int lower, int upper);
    int GetLowerBound() const { return m_iLower; }
    int GetUpperBound() const { return m_iUpper; }
    RangeOfIntegerValue& operator=(const RangeOfIntegerValue& other);

    // The leading decimal integer of a text (after blanks, with an optional
    // sign), 0 when there is none.
    static int ReadLeadingInteger(const CZString& text);

private:
    void Normalise();

    int m_iLower = 0;
    int m_iUpper = 0;
};
