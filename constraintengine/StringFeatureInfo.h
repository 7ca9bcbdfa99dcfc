#pragma once
// StringFeatureInfo: the record kind of features holding a string value (alone
// or as list elements); it compares for equality only.
#include <memory>
#include "constraintengine/ValueFeatureInfo.h"
#include "datamodel/attributes/StringValue.h"

class KQCORE_API StringFeatureInfo : public ValueFeatureInfo {
public:
    StringFeatureInfo(const FeatureIdWithContext& key, ConstraintEngineMkII* engine);

    ComparisonOutcomeEnum EvaluateComparison(DataModelIds::tagComparisonEnum comparison,
                                             const AttributeValueSharedPtr& value,
                                             const ConditionOptions& options) override;
    void InvalidateValue() override;

    CZString GetCurrentString();
    // EQUAL_TO and NOT_EQUAL_TO compare; any other comparison holds.
    static bool CompareStrings(const CZString& a, DataModelIds::tagComparisonEnum comparison, const CZString& b);
    // The string of a value; empty for another syntax.
    static CZString StringOf(const AttributeValue* value);

protected:
    bool IsOwnSyntax(const AttributeValue& value) const override;
    bool Compare(const AttributeValue& v, DataModelIds::tagComparisonEnum comparison, const AttributeValue& w) override;
    bool IsCurrentValuePreferred() override;
    AttributeValueSharedPtr NewUnspecifiedValue() const override;

private:
    std::shared_ptr<CZString> m_current;
};
