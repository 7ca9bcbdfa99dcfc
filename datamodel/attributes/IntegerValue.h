#pragma once
#include <memory>
#include "datamodel/attributes/AttributeValue.h"

class IntegerValue : public AttributeValue {
public:
    IntegerValue();
    IntegerValue(int value);
    // The number of the text rounded to a whole number (fractions above
    // 0.499999 away from zero); a text without a number gives 0.
    explicit IntegerValue(const CZString& text);
    IntegerValue(const IntegerValue& other);
    ~IntegerValue() override;

    CZString GetAsCpssString() const override;
    std::unique_ptr<AttributeValue> Clone() const override;
    std::unique_ptr<AttributeValue> ShallowClone() const override;
    bool IsEqual(const AttributeValue& other) const override;
    bool Assign(const AttributeValue& other) override;
    bool LessThan(const AttributeValue& other) const override;
    CZString GetDumpDisplayString(bool verbose) const override;
    void Dump(bool verbose) const override;

    void SetValue(int value);
    int GetValue() const { return m_iValue; }
    IntegerValue& operator=(const IntegerValue& other);

    // Decimal text of a 32-bit integer, as every integer CPSS string.
    static CZString FormatCpssInteger(int value);

private:
    int m_iValue = 0;
};
