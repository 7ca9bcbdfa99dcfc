#pragma once
// SimpleCondition: the base of the conditions that compare one feature under
// a comparison with options. It answers everything that depends on the one
// operand and its record, and holds the comparison helpers of the engine.
#include <memory>
#include <vector>
#include "constraintengine/rules/features/ConditionOptions.h"
#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/rules/conditions/IConditionMkII.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/ground/KqCoreApi.h"
#include "utilities/ground/CZString.h"

class SimpleCondition : public IConditionMkII {
public:
    SimpleCondition(const ConstrainableFeature& feature, DataModelIds::tagComparisonEnum comparison,
                    const ConditionOptions& options, DerivedClassEnum derivedClass);
    SimpleCondition(const SimpleCondition& other);
    ~SimpleCondition() override;

    bool DoesFeatureParticipate(const FeatureIdWithContext& feature) const override;
    bool DoesContextParticipate(const FeatureIdWithContext& context) const override;
    bool IsConditionInvalidDueToUnsupportedFeatures() override;
    bool AreFeaturesApplicable() const override;
    ValueChangeEnum IsValueChanged() const override;
    void GetParticipatingFeatureIds(std::vector<FeatureId>& features) const override;
    void Initialize(IConstraintEngineMkIIContext* engine, DataModelIds::ObserverPriorityEnum priority) override;
    void GetRepresentedFeatures(std::vector<RepresentedFeaturesSharedPtr>& entries) const override;
    void Specialize(IConstraintMkII* constraint, const FeatureInfoVector& records, unsigned& index,
                    bool isTrigger) override;
    bool IsEqual(const IConditionMkII& other) const override;
    void ClearCachedFeatureAndValueStates(const IConstraintMkII* constraint, bool flag) override;

    const std::shared_ptr<ConstrainableFeature>& GetConstrainableFeature() const { return m_operand; }
    const FeatureInfoSharedPtr& GetFeatureInfo() const { return m_record; }
    const std::shared_ptr<ConditionOptions>& GetConditionOptions() const { return m_options; }
    DataModelIds::tagComparisonEnum GetComparisonEnum() const { return m_comparison; }

    static DataModelIds::tagComparisonEnum GetInverseComparisonEnum(DataModelIds::tagComparisonEnum comparison);
    static CZString GetDebugDisplayStringForComparisonEnum(DataModelIds::tagComparisonEnum comparison);
    // A restriction constraint asked for a fixed state: the capabilities
    // change rather than the value.
    static bool IsCapabilityConstraint(DataModelIds::ConditionStateEnum state, const IConstraintMkII* constraint);

protected:
    SimpleCondition();
    // An unspecialised copy of the given class: the operand shared, the
    // options too unless Specialize will set their treatment of unspecified.
    SimpleCondition(const SimpleCondition& other, DerivedClassEnum derivedClass);
    SimpleCondition& operator=(const SimpleCondition& other);
    // Changes the options object that Clone copies share.
    void SetTreatmentOfUnspecified(ConditionOptions::TreatmentOfUnspecifiedEnum value);
    // Maps a record's comparison outcome to a condition state.
    static DataModelIds::ConditionStateEnum MapOutcome(int outcome);
    // Applies an unsupported-treatment (0 invalid, 1 true, 2 false): sets the
    // override and answers whether the condition is invalid.
    bool ApplyUnsupportedTreatment(int treatment);

private:
    std::shared_ptr<ConstrainableFeature> m_operand;
    FeatureInfoSharedPtr m_record;
    std::shared_ptr<ConditionOptions> m_options;
    DataModelIds::tagComparisonEnum m_comparison;
};
