#pragma once
// DateTimeFeatureInfo: the record kind of date-time features. Values compare
// as instants in UTC, for equality only.
#include <memory>
#include "constraintengine/ValueFeatureInfo.h"
#include "utilities/utilitiesdll/UtcTime.h"

class KQCORE_API DateTimeFeatureInfo : public ValueFeatureInfo {
public:
    DateTimeFeatureInfo(const FeatureIdWithContext& key, ConstraintEngineMkII* engine);

    ComparisonOutcomeEnum EvaluateComparison(DataModelIds::tagComparisonEnum comparison,
                                             const AttributeValueSharedPtr& value,
                                             const ConditionOptions& options) override;
    void InvalidateValue() override;

    UtcTime GetCurrentTime();
    static bool CompareTimes(const UtcTime& a, DataModelIds::tagComparisonEnum comparison, const UtcTime& b);
    // The instant of a value; a default UtcTime for another syntax.
    static UtcTime TimeOf(const AttributeValue* value);

protected:
    bool IsOwnSyntax(const AttributeValue& value) const override;
    bool Compare(const AttributeValue& v, DataModelIds::tagComparisonEnum comparison, const AttributeValue& w) override;
    bool IsCurrentValuePreferred() override;
    AttributeValueSharedPtr NewUnspecifiedValue() const override;

private:
    std::shared_ptr<UtcTime> m_current;
};
