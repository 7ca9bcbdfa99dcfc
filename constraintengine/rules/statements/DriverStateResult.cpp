/*
 * Carries the entries that tell which statement made a constraint act, and the tables that turn a
 * relation or a status into its opposite. An entry reaches its statement through a plain pointer
 * or through a shared one, and GetResult hides which of the two is in use. Statements use
 * NegateComparison to enforce their opposite and NegateStatus to read a tested status as the
 * opposite.
 */
#include "constraintengine/rules/statements/DriverStateResult.h"

#include <utility>
#include "constraintengine/rules/statements/FeatureSelectionBase.h"
#include "datamodel/ground/DataModelIds.h"

ExplanationEntry::ExplanationEntry(const FeatureSelectionBase* result, bool holds,
                                   std::vector<FeatureIdWithContext> features)
    : m_result(result), m_holds(holds), m_features(std::move(features)) {}

// The plain pointer stays null here, which makes GetResult fall back to the shared statement.
ExplanationEntry::ExplanationEntry(std::shared_ptr<FeatureSelectionBase> shared, bool holds,
                                   std::vector<FeatureIdWithContext> features)
    : m_result(nullptr), m_shared(std::move(shared)), m_holds(holds), m_features(std::move(features)) {}

const FeatureSelectionBase* ExplanationEntry::GetResult() const { return m_result ? m_result : m_shared.get(); }

CZString ExplanationEntry::GetDescription() const {
    const FeatureSelectionBase* result = GetResult();
    if (!result) return CZString();
    CZString text = result->GetDescription();
    // A statement without a description stays empty even when it does not hold, so the prefix does
    // not appear on its own.
    if (text.GetLength() != 0 && !m_holds) return CZString(u"The following is not true:\n") + text;
    return text;
}

bool ExplanationEntry::InvolvesFeature(const FeatureIdWithContext& feature) const {
    for (const FeatureIdWithContext& f : m_features)
        if (f.IsEqual(feature)) return true;
    return false;
}

bool ExplanationEntry::operator==(const ExplanationEntry& other) const {
    if (this == &other) return true;
    // Statements are compared by address, so two entries with separately made statements differ
    // even if the statements say the same.
    return m_result == other.m_result && m_holds == other.m_holds && m_shared == other.m_shared &&
           m_features == other.m_features;
}

DriverStateResult::~DriverStateResult() = default;

std::unique_ptr<IDriverStateResult> DriverStateResult::CloneResult() const { return Clone(); }

// The opposite of an order relation moves the boundary value to the other side: "smaller or equal
// to 5" becomes "greater than 5", so 5 satisfies exactly one of them.
IDriverStateResult::OperatorComparisonEnum DriverStateResult::NegateComparison(int relation) {
    switch (relation) {
        case IS_SET_TO: return IS_NOT_SET_TO;
        case IS_NOT_SET_TO: return IS_SET_TO;
        case IS_SMALLER_OR_EQUAL_TO: return IS_GREATER_THAN;
        case IS_SMALLER_THAN: return IS_GREATER_OR_EQUAL_TO;
        case IS_GREATER_OR_EQUAL_TO: return IS_SMALLER_THAN;
        case IS_GREATER_THAN: return IS_SMALLER_OR_EQUAL_TO;
        default: return IS_NOT_SET_TO;
    }
}

int DriverStateResult::NegateStatus(int status) {
    switch (status) {
        case STATUS_DOES_NOT_HOLD: return STATUS_HOLDS;
        case STATUS_HOLDS: return STATUS_DOES_NOT_HOLD;
        // A statement that does not apply has no opposite, so negating it must not turn it into
        // one that holds.
        case STATUS_NOT_APPLICABLE: return STATUS_NOT_APPLICABLE;
        default: return STATUS_UNDECIDED;
    }
}

// The sign is set to 1 even when the result is false, while the relation is then left as the
// caller had it.
bool DriverStateResult::ExplainComparison(int comparison, OperatorComparisonEnum& relation, std::int32_t& sign) {
    sign = 1;
    switch (comparison) {
        case DataModelIds::EQUAL_TO: relation = IS_SET_TO; return true;
        case DataModelIds::NOT_EQUAL_TO: relation = IS_NOT_SET_TO; return true;
        case DataModelIds::LESS_THAN: relation = IS_SMALLER_THAN; return true;
        case DataModelIds::GREATER_THAN: relation = IS_GREATER_THAN; return true;
        case DataModelIds::LESS_THAN_OR_EQUAL_TO: relation = IS_SMALLER_OR_EQUAL_TO; return true;
        case DataModelIds::GREATER_THAN_OR_EQUAL_TO: relation = IS_GREATER_OR_EQUAL_TO; return true;
        case DataModelIds::EQUAL_TO_INVERSE_OF: relation = IS_SET_TO; sign = 2; return true;
        case DataModelIds::NOT_EQUAL_TO_INVERSE_OF: relation = IS_NOT_SET_TO; sign = 2; return true;
        default: return false;
    }
}
