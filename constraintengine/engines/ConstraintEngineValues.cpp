// The value operations of the first-generation engine: comparisons, forcing
// values, capability removal and disabled-state records.
#include <climits>
#include <limits>
#include "constraintengine/engines/ConstraintEngine.h"
#include "constraintengine/rules/statements/FeatureSelectionBase.h"
#include "datamodel/attributes/BooleanValue.h"
#include "datamodel/attributes/DimensionValue.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/OptionValue.h"
#include "utilities/utilitiesdll/memory/SmallShared.h"

namespace {

typedef IDriverStateResult R;

const double kRounding = 0.499999;

}  // namespace

bool ConstraintEngine::CompareValues(const AttributeValue* value, const AttributeValue* reference, int relation) {
    if (!value || !reference) return false;
    const bool equal = value->IsEqual(*reference);
    const bool less = value->LessThan(*reference);
    switch (relation) {
        case R::IS_SET_TO: return equal;
        case R::IS_NOT_SET_TO: return !equal;
        case R::IS_SMALLER_OR_EQUAL_TO: return less || equal;
        case R::IS_SMALLER_THAN: return less;
        case R::IS_GREATER_OR_EQUAL_TO: return !less;
        case R::IS_GREATER_THAN: return !less && !equal;
        default: return false;
    }
}

bool ConstraintEngine::CompareOptionToValue(const ValueId& id, const AttributeValue* reference, int relation) {
    if (!reference || reference->GetAttributeValueType() != AttributeValue::AVTE_OPTION) return false;
    const OptionValue& ref = static_cast<const OptionValue&>(*reference);
    const OptionValue option(id);
    const bool equal = ref == option;
    const bool less = ref < option;
    switch (relation) {
        case R::IS_SET_TO: return equal;
        case R::IS_NOT_SET_TO: return !equal;
        case R::IS_SMALLER_OR_EQUAL_TO: return !less;
        case R::IS_SMALLER_THAN: return !less && !equal;
        case R::IS_GREATER_OR_EQUAL_TO: return less || equal;
        case R::IS_GREATER_THAN: return less;
        default: return false;
    }
}

bool ConstraintEngine::SetValueTracked(const FeatureIdWithContext& feature, const AttributeValue* value,
                                       bool checkOnly, bool markSpecifiedOnly, bool& changed) {
    bool changedNow = false;
    bool result = m_host->SetValue(feature, value, &changedNow, checkOnly, markSpecifiedOnly);
    changed = changed || changedNow;
    return result;
}

bool ConstraintEngine::ForceValue(const FeatureIdWithContext& feature, const AttributeValue* reference, int relation,
                                  const AttributeValue* preferred) {
    const bool checkOnly = !IsChangeAllowed(feature);
    const bool specified = reference && reference->IsSpecified();
    const AttributeValue::AttributeValueEnum syntax = ConstraintEngine::SyntaxOf(feature, false);
    bool changed = false;
    bool result = false;
    bool finished = false;
    auto set = [&](const AttributeValue* value, bool markSpecifiedOnly = false) {
        result = SetValueTracked(feature, value, checkOnly, markSpecifiedOnly, changed);
        return result;
    };

    if (relation == R::IS_SET_TO) {
        set(reference);
        finished = true;
    }
    if (!finished && preferred && CompareValues(preferred, reference, relation) && set(preferred)) finished = true;
    if (!finished && syntax == AttributeValue::AVTE_OPTION) {
        std::vector<ValueId> values;
        m_host->GetSupportedValuesWithUnspecified(feature, values);
        std::vector<InterpretedState> states;
        const int best = m_stateInfoManager->GetOptionInterpretedStates(feature, values, states, false, nullptr, nullptr);
        std::unique_ptr<AttributeValue> def = m_host->GetDefaultValue(feature);
        bool defaultTaken = false;
        if (def && def->GetAttributeValueType() == AttributeValue::AVTE_OPTION &&
            CompareValues(def.get(), reference, relation)) {
            const ValueId defId = static_cast<const OptionValue&>(*def).GetValueIdValueIncludeUnspecified();
            for (size_t i = 0; i < values.size() && i < states.size(); ++i) {
                if (values[i].GetValueEnum() == defId.GetValueEnum() && states[i].GetMaxConstrainingFeatPriority() == best) {
                    defaultTaken = set(def.get());
                    break;
                }
            }
        }
        if (!defaultTaken) {
            for (const ValueId& v : values) {
                OptionValue candidate(v);
                if (CompareValues(&candidate, reference, relation) && set(&candidate)) break;
            }
        }
    } else if (!finished && (syntax == AttributeValue::AVTE_INTEGER || syntax == AttributeValue::AVTE_DIMENSION)) {
        // An unspecified reference first asks to keep the value, made specified.
        if (specified || !set(nullptr, true)) {
            std::unique_ptr<AttributeValue> def = m_host->GetDefaultValue(feature);
            if (!(def && CompareValues(def.get(), reference, relation) && set(def.get()))) {
                // The neighbours of the reference (none past a limit of the
                // number type) and the candidate for an unspecified one.
                std::unique_ptr<AttributeValue> above, below, whenUnspecified;
                if (syntax == AttributeValue::AVTE_INTEGER) {
                    const int n = reference && reference->GetAttributeValueType() == AttributeValue::AVTE_INTEGER
                                      ? static_cast<const IntegerValue&>(*reference).GetValue()
                                      : 0;
                    if (n < INT_MAX) above.reset(new IntegerValue(n + 1));
                    if (n > INT_MIN) below.reset(new IntegerValue(n - 1));
                    whenUnspecified.reset(new IntegerValue(1));
                } else {
                    const Dimension base =
                        reference && reference->GetAttributeValueType() == AttributeValue::AVTE_DIMENSION
                            ? static_cast<const DimensionValue&>(*reference).GetValue()
                            : Dimension();
                    const LONG m = base.GetValue().GetLongValue(kRounding);
                    if (m < std::numeric_limits<LONG>::max())
                        above.reset(new DimensionValue(Dimension(Number(LONG(m + 1)), base.GetUnits())));
                    if (m > std::numeric_limits<LONG>::min())
                        below.reset(new DimensionValue(Dimension(Number(LONG(m - 1)), base.GetUnits())));
                    whenUnspecified.reset(new DimensionValue());
                }
                switch (relation) {
                    case R::IS_NOT_SET_TO:
                        if (!specified)
                            set(whenUnspecified.get());
                        else if (!(above && set(above.get())) && below)
                            set(below.get());
                        break;
                    case R::IS_SMALLER_OR_EQUAL_TO:
                    case R::IS_GREATER_OR_EQUAL_TO: set(reference); break;
                    case R::IS_SMALLER_THAN:
                        if (specified && below) set(below.get());
                        break;
                    case R::IS_GREATER_THAN:
                        if (specified && above) set(above.get());
                        break;
                    default: break;
                }
            }
        }
    } else if (!finished && syntax == AttributeValue::AVTE_BOOLEAN) {
        const bool b = reference && reference->GetAttributeValueType() == AttributeValue::AVTE_BOOLEAN
                           ? static_cast<const BooleanValue&>(*reference).GetValue()
                           : false;
        BooleanValue flipped(specified ? !b : true);
        switch (relation) {
            case R::IS_NOT_SET_TO:
            case R::IS_SMALLER_THAN:
            case R::IS_GREATER_THAN: set(&flipped); break;
            case R::IS_SMALLER_OR_EQUAL_TO:
            case R::IS_GREATER_OR_EQUAL_TO: set(reference); break;
            default: break;
        }
    } else if (!finished && relation == R::IS_NOT_SET_TO && !specified) {
        set(nullptr, true);
    }
    if (changed) m_valueForced = true;
    return result;
}

bool ConstraintEngine::ForceValueInListItems(const FeatureIdWithContext& feature, const AttributeValue* reference,
                                             int relation, const AttributeValue* preferred) {
    if (ConstraintEngine::SyntaxOf(feature, true) == AttributeValue::AVTE_LISTOFVALUES && reference &&
        reference->IsSpecified() && !reference->IsList()) {
        const unsigned count = m_host->GetNumberOfListItems(feature);
        for (unsigned i = 0; i < count; ++i) {
            FeatureIdWithContext item(feature);
            item.PushListOfValuesItemId(ListOfValuesItemId(i));
            if (!ForceValue(item, reference, relation, preferred)) return false;
        }
        return true;
    }
    return ForceValue(feature, reference, relation, preferred);
}

bool ConstraintEngine::RemoveFromCapabilities(const FeatureIdWithContext& feature, const AttributeValue* reference,
                                              int relation, const ExplanationMap& explanations,
                                              const Constraint* constraint) {
    if ((constraint && constraint->IsPreventCapabilityRemoval()) || explanations.empty() || !reference) return false;
    for (const auto& entry : explanations)
        if (entry.first > 0) return false;
    const ValueId unspecified(DataModelIds::VALUE_ANY);
    if (relation == R::IS_SET_TO && CompareOptionToValue(unspecified, reference, R::IS_SET_TO)) {
        m_host->RemoveFeatureFromCapabilities(feature);
        return true;
    }
    if (!CompareOptionToValue(unspecified, reference, relation)) m_host->RemoveUnspecifiedFromCapabilities(feature);
    if (ConstraintEngine::SyntaxOf(feature, false) == AttributeValue::AVTE_OPTION) {
        std::vector<ValueId> supported, removed;
        m_host->GetSupportedValues(feature, supported);
        for (const ValueId& v : supported)
            if (!CompareOptionToValue(v, reference, relation)) removed.push_back(v);
        m_host->RemoveValuesFromCapabilities(feature, removed);
    }
    return true;
}

void ConstraintEngine::DisableValue(const FeatureIdWithContext& feature, const AttributeValue* reference,
                                    int relation, const ExplanationMap& explanations, const Constraint* constraint) {
    if (!IsChangeAllowed(feature)) return;
    if (constraint && constraint->IsFirstPassDisable()) {
        const bool first = m_disabledFeatures.count(feature) == 0;
        m_disabledFeatures.insert(feature);
        if (first) NoteFeatureChange(feature, false);
    }
    if (RemoveFromCapabilities(feature, reference, relation, explanations, constraint)) return;
    // The feature's own statements at its own key do not explain its state.
    const int ownKey = GetFeatureContextKey(feature);
    ExplanationMap kept;
    for (const auto& entry : explanations) {
        const FeatureSelectionBase* result = entry.second.GetResult();
        if (entry.first == ownKey && result && result->MatchesFeature(feature)) continue;
        kept.insert(entry);
    }
    StateInfoRecordSharedPtr record = MakeSmallShared<StateInfoRecord>(constraint, std::move(kept));
    if (relation == R::IS_SET_TO) {
        m_stateInfoManager->AddFeatureStateInfo(feature, record, *this);
        return;
    }
    const ValueId unspecified(DataModelIds::VALUE_ANY);
    if (!m_host->IsRequired(feature) && !CompareOptionToValue(unspecified, reference, relation))
        m_stateInfoManager->AddOptionStateInfo(feature, unspecified, record, *this);
    const AttributeValue::AttributeValueEnum syntax = ConstraintEngine::SyntaxOf(feature, false);
    if (syntax == AttributeValue::AVTE_OPTION) {
        std::vector<ValueId> supported;
        m_host->GetSupportedValues(feature, supported);
        for (const ValueId& v : supported)
            if (!CompareOptionToValue(v, reference, relation))
                m_stateInfoManager->AddOptionStateInfo(feature, v, record, *this);
    } else if (syntax == AttributeValue::AVTE_BOOLEAN) {
        const BooleanValue yes(true), no(false);
        if (!(CompareValues(&yes, reference, relation) && CompareValues(&no, reference, relation)))
            m_stateInfoManager->AddFeatureStateInfo(feature, record, *this);
    }
}

void ConstraintEngine::RemoveInvalidStateInfo(const Constraint* constraint, const FeatureIdWithContext& feature) {
    m_stateInfoManager->RemoveInvalidStateInfo(*this, constraint, feature, m_filterOn ? &m_filter : nullptr);
}
