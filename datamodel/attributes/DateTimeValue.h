#pragma once
#include <memory>
#include "datamodel/attributes/AttributeValue.h"
#include "utilities/utilitiesdll/time/UtcTime.h"

class DateTimeValue : public AttributeValue {
public:
    // The current time, unspecified.
    DateTimeValue();
    DateTimeValue(const UtcTime& value);
    // Read by UtcTime::SetWithIso8601String; a text it cannot read throws
    // ExceptionAttributeValueTypeMismatch.
    explicit DateTimeValue(const CZString& iso8601Text);
    DateTimeValue(const DateTimeValue& other);
    ~DateTimeValue() override;

    // The time in the machine's current zone, "Z" or the offset last.
    CZString GetAsCpssString() const override;
    std::unique_ptr<AttributeValue> Clone() const override;
    std::unique_ptr<AttributeValue> ShallowClone() const override;
    bool IsEqual(const AttributeValue& other) const override;
    bool Assign(const AttributeValue& other) override;
    bool LessThan(const AttributeValue& other) const override;
    CZString GetDumpDisplayString(bool verbose) const override;
    void Dump(bool verbose) const override;

    void SetValue(const UtcTime& value);
    // As the text constructor; a text that cannot be read throws and leaves
    // the value unchanged.
    void SetValue(const CZString& iso8601Text);
    UtcTime GetValue() const { return m_value; }
    DateTimeValue& operator=(const DateTimeValue& other);

private:
    UtcTime m_value;
};
