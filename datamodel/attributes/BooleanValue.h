/*
 * Declares the value class for true/false settings, whose specified flag lives in the base class
 * and is set by the constructors.
 */
#pragma once
#include <memory>
#include "datamodel/attributes/AttributeValue.h"

class BooleanValue : public AttributeValue {
public:
    BooleanValue();
    // Not explicit, so a plain bool converts to a specified value where a BooleanValue is
    // expected.
    BooleanValue(bool value);
    // True exactly for "true", "TRUE", "1" and "yes".
    explicit BooleanValue(const CZString& text);
    BooleanValue(const BooleanValue& other);
    ~BooleanValue() override;

    CZString GetAsCpssString() const override;
    std::unique_ptr<AttributeValue> Clone() const override;
    std::unique_ptr<AttributeValue> ShallowClone() const override;
    bool IsEqual(const AttributeValue& other) const override;
    bool Assign(const AttributeValue& other) override;
    bool LessThan(const AttributeValue& other) const override;
    CZString GetDumpDisplayString(bool verbose) const override;
    void Dump(bool verbose) const override;

    // Also false while the value is unspecified; IsSpecified tells the two cases apart.
    bool GetValue() const { return m_bValue; }
    BooleanValue& operator=(const BooleanValue& other);

private:
    bool m_bValue = false;
};
