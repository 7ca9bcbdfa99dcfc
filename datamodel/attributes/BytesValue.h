#pragma once
#include <memory>
#include "datamodel/attributes/AttributeValue.h"
#include "utilities/utilitiesdll/strings/ByteBuffer.h"

class BytesValue : public AttributeValue {
public:
    BytesValue();
    BytesValue(const ByteBuffer& value);
    // Hexadecimal text, two digits (either case) a byte; an odd length reads
    // as if a "0" led. A text that is not hexadecimal throws
    // ExceptionAttributeValueTypeMismatch.
    explicit BytesValue(const CZString& hexText);
    BytesValue(const BytesValue& other);
    ~BytesValue() override;

    // Two upper-case digits a byte.
    CZString GetAsCpssString() const override;
    std::unique_ptr<AttributeValue> Clone() const override;
    std::unique_ptr<AttributeValue> ShallowClone() const override;
    bool IsEqual(const AttributeValue& other) const override;
    bool Assign(const AttributeValue& other) override;
    bool LessThan(const AttributeValue& other) const override;
    CZString GetDumpDisplayString(bool verbose) const override;
    void Dump(bool verbose) const override;

    const ByteBuffer& GetValue() const { return m_value; }
    BytesValue& operator=(const BytesValue& other);

private:
    ByteBuffer m_value;
};
