#include "constraintengine/rules/conditions/SimpleCondition.h"

#include "constraintengine/host/IConstraintEngineMkIIContext.h"
#include "constraintengine/rules/features/IConstraintMkII.h"
#include "constraintengine/rules/features/FeatureInfo.h"
#include "constraintengine/rules/features/IConstraintEngineMkIIHost.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

using namespace DataModelIds;

namespace {

// A copy of the options for a condition of its own: plain options with their
// count in one block of the cache, a derived kind through its Clone.
std::shared_ptr<ConditionOptions> CopyOfOptions(const ConditionOptions& options) {
    if (typeid(options) == typeid(ConditionOptions)) return MakeSmallShared<ConditionOptions>(options);
    return ShareSmall<ConditionOptions>(options.Clone());
}

}  // namespace

SimpleCondition::SimpleCondition()
    : IConditionMkII(DCE_SIMPLE_CONDITION), m_comparison(EQUAL_TO) {}

SimpleCondition::SimpleCondition(const ConstrainableFeature& feature, tagComparisonEnum comparison,
                                 const ConditionOptions& options, DerivedClassEnum derivedClass)
    : IConditionMkII(derivedClass),
      m_operand(MakeSmallShared<ConstrainableFeature>(feature)),
      m_options(ShareSmall<ConditionOptions>(options.Clone())),
      m_comparison(comparison) {}

SimpleCondition::SimpleCondition(const SimpleCondition& other)
    : IConditionMkII(other),
      m_operand(other.m_operand),
      m_record(other.m_record),
      m_options(other.m_options),
      m_comparison(other.m_comparison) {}

SimpleCondition::SimpleCondition(const SimpleCondition& other, DerivedClassEnum derivedClass)
    : IConditionMkII(derivedClass),
      m_operand(other.m_operand),
      m_options(other.m_options->HasTreatmentOfUnspecified() ? other.m_options : CopyOfOptions(*other.m_options)),
      m_comparison(other.m_comparison) {}

SimpleCondition& SimpleCondition::operator=(const SimpleCondition& other) {
    if (this == &other) return *this;
    IConditionMkII::operator=(other);
    m_operand = other.m_operand;
    m_record = other.m_record;
    m_comparison = other.m_comparison;
    m_options = other.m_options;
    return *this;
}

SimpleCondition::~SimpleCondition() = default;

bool SimpleCondition::DoesFeatureParticipate(const FeatureIdWithContext& feature) const {
    return m_operand && m_operand->IsRepresented(feature);
}

bool SimpleCondition::DoesContextParticipate(const FeatureIdWithContext& context) const {
    return m_operand && m_operand->IsContextInvolved(context);
}

bool SimpleCondition::ApplyUnsupportedTreatment(int treatment) {
    if (treatment == 1) {
        SetConditionEvaluationOverrideEnum(CEO_CONDITION_TRUE);
        return false;
    }
    if (treatment == 2) {
        SetConditionEvaluationOverrideEnum(CEO_CONDITION_FALSE);
        return false;
    }
    return true;
}

bool SimpleCondition::IsConditionInvalidDueToUnsupportedFeatures() {
    SetConditionEvaluationOverrideEnum(CEO_NONE);
    if (m_record && m_record->IsSupported()) return false;
    return ApplyUnsupportedTreatment(m_options->GetInterpretedTreatmentOfUnsupportedFeature());
}

bool SimpleCondition::AreFeaturesApplicable() const {
    return m_record && m_record->IsApplicable() && m_record->IsOwningValueSpecified();
}

IConditionMkII::ValueChangeEnum SimpleCondition::IsValueChanged() const {
    return m_record && m_record->IsValueChanged() ? VCE_ALL_CHANGED : VCE_NONE_CHANGED;
}

void SimpleCondition::GetParticipatingFeatureIds(std::vector<FeatureId>& features) const {
    features.push_back(m_operand->GetFeatureId());
}

void SimpleCondition::Initialize(IConstraintEngineMkIIContext* engine, ObserverPriorityEnum priority) {
    IConditionMkII::Initialize(engine, priority);
    if (engine != nullptr) engine->GetHost().ShareConstrainableFeature(m_operand);
}

void SimpleCondition::GetRepresentedFeatures(std::vector<RepresentedFeaturesSharedPtr>& entries) const {
    entries.push_back(m_operand->GetSharedRepresentedFeatures());
}

void SimpleCondition::Specialize(IConstraintMkII* constraint, const FeatureInfoVector& records, unsigned& index,
                                 bool /*isTrigger*/) {
    if (index >= records.size()) return;
    m_record = records[index++];
    if (m_record) m_record->AddParticipatingConstraint(constraint);
}

bool SimpleCondition::IsEqual(const IConditionMkII& other) const {
    const SimpleCondition* o = dynamic_cast<const SimpleCondition*>(&other);
    if (o == nullptr) return false;
    if (m_record && o->m_record) {
        if (m_record != o->m_record && !m_record->GetKey().IsEqual(o->m_record->GetKey())) return false;
    } else if (!(*m_operand == *o->m_operand)) {
        return false;
    }
    return m_comparison == o->m_comparison && *m_options == *o->m_options;
}

void SimpleCondition::ClearCachedFeatureAndValueStates(const IConstraintMkII* constraint, bool flag) {
    if (m_record) m_record->ClearConstraintStates(constraint, flag);
}

void SimpleCondition::SetTreatmentOfUnspecified(ConditionOptions::TreatmentOfUnspecifiedEnum value) {
    m_options->SetTreatmentOfUnspecifiedEnum(value);
}

ConditionStateEnum SimpleCondition::MapOutcome(int outcome) {
    switch (outcome) {
        case FeatureInfo::CO_TRUE: return CONDITION_TRUE;
        case FeatureInfo::CO_TRUE_FIXED: return CONDITION_TRUE_FIXED;
        case FeatureInfo::CO_TRUE_BY_JOB_LEVEL_VALUE: return CONDITION_TRUE_BY_JOB_LEVEL_VALUE;
        default: return CONDITION_FALSE;
    }
}

tagComparisonEnum SimpleCondition::GetInverseComparisonEnum(tagComparisonEnum comparison) {
    switch (comparison) {
        case EQUAL_TO: return NOT_EQUAL_TO;
        case NOT_EQUAL_TO: return EQUAL_TO;
        case LESS_THAN: return GREATER_THAN_OR_EQUAL_TO;
        case GREATER_THAN: return LESS_THAN_OR_EQUAL_TO;
        case LESS_THAN_OR_EQUAL_TO: return GREATER_THAN;
        case GREATER_THAN_OR_EQUAL_TO: return LESS_THAN;
        case EQUAL_TO_INVERSE_OF: return NOT_EQUAL_TO_INVERSE_OF;
        case NOT_EQUAL_TO_INVERSE_OF: return EQUAL_TO_INVERSE_OF;
        case CONTAINS: return DOES_NOT_CONTAIN;
        case DOES_NOT_CONTAIN: return CONTAINS;
        default: return NOT_EQUAL_TO;
    }
}

CZString SimpleCondition::GetDebugDisplayStringForComparisonEnum(tagComparisonEnum comparison) {
    switch (comparison) {
        case EQUAL_TO: return CZString("EQUAL_TO");
        case NOT_EQUAL_TO: return CZString("NOT_EQUAL_TO");
        case LESS_THAN: return CZString("LESS_THAN");
        case GREATER_THAN: return CZString("GREATER_THAN");
        case LESS_THAN_OR_EQUAL_TO: return CZString("LESS_THAN_OR_EQUAL_TO");
        case GREATER_THAN_OR_EQUAL_TO: return CZString("GREATER_THAN_OR_EQUAL_TO");
        case EQUAL_TO_INVERSE_OF: return CZString("EQUAL_TO_INVERSE_OF");
        case NOT_EQUAL_TO_INVERSE_OF: return CZString("NOT_EQUAL_TO_INVERSE_OF");
        case CONTAINS: return CZString("CONTAINS");
        case DOES_NOT_CONTAIN: return CZString("DOES_NOT_CONTAIN");
        default: return CZString("[not cached]!");
    }
}

bool SimpleCondition::IsCapabilityConstraint(ConditionStateEnum state, const IConstraintMkII* constraint) {
    if (constraint == nullptr) return false;
    if (constraint->GetConstraintOptions().GetConstraintType() != ConstraintMkIIOptions::CT_INTERATTRIBUTE_RESTRICTION)
        return false;
    return state == CONDITION_TRUE_FIXED || state == CONDITION_FALSE_FIXED;
}
