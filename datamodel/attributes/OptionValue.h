#pragma once
// OptionValue: a choice among a feature's values (a ValueId), or, in the
// lists of features, a FeatureId. Holding the wildcard value 5001 means "no
// choice": such an option can never be marked specified.
#include <memory>
#include "datamodel/attributes/AttributeId.h"
#include "datamodel/attributes/AttributeValue.h"
#include "utilities/ground/SharedPtr.h"

class FeatureId;
class ValueId;

class KQCORE_API OptionValue : public AttributeValue {
public:
    // Holds ValueId 5001, unspecified.
    OptionValue();
    // The three forms below are specified unless the id is ValueId 5001.
    explicit OptionValue(std::unique_ptr<AttributeId> id);
    // Shares the id with the caller.
    explicit OptionValue(SharedPtr<AttributeId, AttributeIdCompare> id);
    explicit OptionValue(const AttributeId& id);
    OptionValue(const OptionValue& other);
    ~OptionValue() override;

    CZString GetAsCpssString() const override;
    std::unique_ptr<AttributeValue> Clone() const override;
    std::unique_ptr<AttributeValue> ShallowClone() const override;
    bool IsEqual(const AttributeValue& other) const override;
    bool Assign(const AttributeValue& other) override;
    bool LessThan(const AttributeValue& other) const override;
    CZString GetDumpDisplayString(bool verbose) const override;
    void Dump(bool verbose) const override;

    // Unchecked views of the held id; the caller knows its kind.
    const AttributeId& GetValue() const { return *m_spId; }
    const ValueId& GetValueIdValueStaticCast() const;
    const FeatureId& GetFeatureIdValueStaticCast() const;
    // ExceptionAttributeValueTypeMismatch for an id of the other kind.
    const ValueId& GetValueIdValue() const;
    const FeatureId& GetFeatureIdValue() const;
    // ValueId 5001 while unspecified.
    ValueId GetValueIdValueIncludeUnspecified() const;
    // Shares the held id (its use count goes up); no check of its kind.
    SharedPtr<AttributeId, AttributeIdCompare> GetValueAsSharedPtr() const { return m_spId; }
    // The held id shared as its own kind (its use count goes up while the
    // pointer lives); ExceptionAttributeValueTypeMismatch for an id of the
    // other kind. The forms that take a SharedPtrStaticCastEnum do no check.
    SharedPtr<const ValueId, SharedPtrCompare<const ValueId>> GetValueIdValueAsSharedPtr() const;
    SharedPtr<const FeatureId, SharedPtrCompare<const FeatureId>> GetFeatureIdValueAsSharedPtr() const;
    SharedPtr<const ValueId, SharedPtrCompare<const ValueId>> GetValueIdValueAsSharedPtr(SharedPtrStaticCastEnum) const;
    SharedPtr<const FeatureId, SharedPtrCompare<const FeatureId>> GetFeatureIdValueAsSharedPtr(
        SharedPtrStaticCastEnum) const;

    // Takes the id; specified unless it is ValueId 5001.
    void SetValue(std::unique_ptr<AttributeId> id);

    OptionValue& operator=(const OptionValue& other);
    bool operator==(const OptionValue& other) const;
    bool operator<(const OptionValue& other) const;

protected:
    bool OkToSetToSpecified() const override;

private:
    static bool IsValUnspecified(const AttributeId& id);

    SharedPtr<AttributeId, AttributeIdCompare> m_spId;
};
