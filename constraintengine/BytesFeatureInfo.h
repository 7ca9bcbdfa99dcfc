#pragma once
// BytesFeatureInfo: the record kind of features holding a bytes value (alone
// or as list elements); it compares for equality only.
#include <memory>
#include "constraintengine/ValueFeatureInfo.h"
#include "datamodel/attributes/BytesValue.h"

class KQCORE_API BytesFeatureInfo : public ValueFeatureInfo {
public:
    BytesFeatureInfo(const FeatureIdWithContext& key, ConstraintEngineMkII* engine);

    ComparisonOutcomeEnum EvaluateComparison(DataModelIds::tagComparisonEnum comparison,
                                             const AttributeValueSharedPtr& value,
                                             const ConditionOptions& options) override;
    void InvalidateValue() override;

    ByteBuffer GetCurrentBytes();
    // EQUAL_TO and NOT_EQUAL_TO compare; any other comparison holds.
    static bool CompareBytes(const ByteBuffer& a, DataModelIds::tagComparisonEnum comparison, const ByteBuffer& b);
    // The bytes of a value; empty for another syntax.
    static ByteBuffer BytesOf(const AttributeValue* value);

protected:
    bool IsOwnSyntax(const AttributeValue& value) const override;
    bool Compare(const AttributeValue& v, DataModelIds::tagComparisonEnum comparison, const AttributeValue& w) override;
    bool IsCurrentValuePreferred() override;
    AttributeValueSharedPtr NewUnspecifiedValue() const override;

private:
    std::shared_ptr<ByteBuffer> m_current;
};
