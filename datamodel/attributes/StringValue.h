/*
 * Declares the text-holding attribute value; Assign accepts a value of any type but takes over
 * only another string, by way of operator=.
 */
#pragma once
#include <memory>
#include "datamodel/attributes/AttributeValue.h"

class StringValue : public AttributeValue {
public:
    StringValue();
    // Not explicit, so a CZString converts to a StringValue wherever one is expected.
    StringValue(const CZString& value);
    StringValue(const StringValue& other);
    ~StringValue() override;

    // A copy of the held string.
    CZString GetAsCpssString() const override;
    std::unique_ptr<AttributeValue> Clone() const override;
    std::unique_ptr<AttributeValue> ShallowClone() const override;
    bool IsEqual(const AttributeValue& other) const override;
    bool Assign(const AttributeValue& other) override;
    bool LessThan(const AttributeValue& other) const override;
    CZString GetDumpDisplayString(bool verbose) const override;
    void Dump(bool verbose) const override;

    void SetValue(const CZString& value);
    // Refers to the member itself, so it shows later changes and must not outlive this value.
    const CZString& GetValue() const { return m_value; }
    StringValue& operator=(const StringValue& other);

private:
    CZString m_value;
};
