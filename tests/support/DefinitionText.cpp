#include "tests/support/DefinitionText.h"

#include <cstdio>
#include "constraintengine/rules/conditions/CalculatedCondition.h"
#include "constraintengine/rules/conditions/ComplexCondition.h"
#include "constraintengine/rules/features/ConditionOptions.h"
#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"
#include "constraintengine/rules/features/ContextSetIterator.h"
#include "constraintengine/rules/conditions/DisableCondition.h"
#include "constraintengine/rules/conditions/FeatureRelationCondition.h"
#include "constraintengine/rules/conditions/MediaSizeRangeCondition.h"
#include "constraintengine/rules/conditions/MediaSizeTypeCondition.h"
#include "constraintengine/rules/conditions/MultiValueCondition.h"
#include "constraintengine/rules/conditions/SingleValueCondition.h"
#include "constraintengine/rules/features/ValSet.h"
#include "constraintengine/rules/features/ValSetIterator.h"
#include "datamodel/attributes/BooleanValue.h"
#include "datamodel/attributes/DimensionValue.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/ListOfValuesItemId.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/RangeOfDimensionValue.h"
#include "datamodel/attributes/RangeOfIntegerValue.h"
#include "datamodel/attributes/SettingIdWithContextIterator.h"
#include "datamodel/attributes/StringValue.h"
#include "datamodel/attributes/ValueId.h"

namespace kqrules {

std::string Narrow(const CZString& text) {
    std::string out;
    for (int i = 0; i < text.GetLength(); ++i) out += static_cast<char>(text[i]);
    return out;
}

namespace {

std::string Keyword(const FeatureId& feature) { return "`" + Narrow(feature.GetUniqueName()) + "`"; }

std::string Value(const ValueId& value) {
    return "`" + Narrow(value.GetValueName()) + "` (" + std::to_string(value.GetValueEnum()) + ")";
}

std::string Millimetres(const Dimension& length) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", length.GetDoubleValue(Dimension::MILLIMETERS));
    std::string out = text;
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
    return out;
}

// "job" for the empty path; entries joined by "/", list items as " item N".
std::string PathText(const FeatureIdWithContext& path) {
    std::string out;
    for (SettingIdWithContextIterator it = path.GetIterator(); it.MoreAttributeIds();) {
        const AttributeId& id = it.GetNext();
        if (const auto* item = dynamic_cast<const ListOfValuesItemId*>(&id)) {
            out += " item " + std::to_string(item->GetItemIndex());
        } else if (const auto* feature = dynamic_cast<const FeatureId*>(&id)) {
            out += (out.empty() ? "" : "/") + Keyword(*feature);
        } else {
            out += (out.empty() ? "" : "/") + Narrow(id.GetAsCpssString());
        }
    }
    return out.empty() ? "job" : out;
}

std::string FeatureText(const ConstrainableFeature& feature) {
    std::vector<std::string> contexts;
    for (ContextSetIterator it = feature.GetContextSetIterator(); it.MoreContexts();)
        contexts.push_back(PathText(it.GetItemThenIncrement()));
    const bool include = feature.GetIncludeOrExcludeEnum() == DataModelIds::SET_INCLUDE;
    const std::string leaf = Keyword(feature.GetFeatureId());
    if (include && contexts.size() == 1) return contexts[0] == "job" ? leaf : contexts[0] + "/" + leaf;
    std::string out = leaf + (include ? " in [" : " not in [");
    for (std::size_t i = 0; i < contexts.size(); ++i) out += (i ? "; " : "") + contexts[i];
    return out + "]";
}

std::string Comparison(DataModelIds::tagComparisonEnum comparison) {
    static const char* const names[] = {"EQUAL_TO",
                                        "NOT_EQUAL_TO",
                                        "LESS_THAN",
                                        "GREATER_THAN",
                                        "LESS_THAN_OR_EQUAL_TO",
                                        "GREATER_THAN_OR_EQUAL_TO",
                                        "EQUAL_TO_INVERSE_OF",
                                        "NOT_EQUAL_TO_INVERSE_OF",
                                        "CONTAINS",
                                        "DOES_NOT_CONTAIN"};
    const int index = static_cast<int>(comparison) - 27001;
    if (index >= 0 && index < 10) return names[index];
    return "comparison " + std::to_string(static_cast<int>(comparison));
}

std::string SetText(const ValSet& values) {
    std::string out = "{";
    bool first = true;
    for (ValSetIterator it = values.GetIterator(); it.MoreValues();) {
        out += (first ? "" : ", ") + Value(it.GetItemThenIncrement());
        first = false;
    }
    return out + "}";
}

std::string OperandText(const AttributeValue& value) {
    if (const auto* option = dynamic_cast<const OptionValue*>(&value)) {
        if (!option->IsSpecified()) return Value(ValueId());
        const AttributeId& id = option->GetValue();
        if (const auto* v = dynamic_cast<const ValueId*>(&id)) return Value(*v);
        if (const auto* f = dynamic_cast<const FeatureId*>(&id)) return "the feature " + Keyword(*f);
    }
    if (const auto* b = dynamic_cast<const BooleanValue*>(&value)) return b->GetValue() ? "true" : "false";
    if (const auto* i = dynamic_cast<const IntegerValue*>(&value)) return std::to_string(i->GetValue());
    if (const auto* r = dynamic_cast<const RangeOfIntegerValue*>(&value))
        return std::to_string(r->GetLowerBound()) + ".." + std::to_string(r->GetUpperBound());
    if (const auto* d = dynamic_cast<const DimensionValue*>(&value)) return Millimetres(d->GetValue()) + " mm";
    if (const auto* r = dynamic_cast<const RangeOfDimensionValue*>(&value))
        return Millimetres(r->GetLowerBound()) + ".." + Millimetres(r->GetUpperBound()) + " mm";
    if (const auto* s = dynamic_cast<const StringValue*>(&value)) return "\"" + Narrow(s->GetValue()) + "\"";
    return Narrow(value.GetAsCpssString());
}

// The set fields, in the order of ConditionOptions' enumerations, then the
// preferred alternate value; empty when none is set.
std::string ConditionOptionsText(const ConditionOptions& options) {
    std::vector<std::string> fields;
    auto add = [&](const auto& field, std::initializer_list<const char*> names) {
        if (!field) return;
        const int index = static_cast<int>(*field);
        fields.push_back(index >= 0 && index < static_cast<int>(names.size()) ? names.begin()[index]
                                                                               : "option " + std::to_string(index));
    };
    add(options.GetTreatmentOfUnspecified(), {"OR_VALUE_IS_UNSPECIFIED", "AND_VALUE_IS_NOT_UNSPECIFIED"});
    add(options.GetTreatmentOfUnspecifiedInSpecialPages(), {"USE_JOB_LEVEL_VALUE", "USE_UNSPECIFIED"});
    add(options.GetTreatmentOfUnsupportedFeature(),
        {"CONDITION_INVALID_IF_FEATURE_UNSUPPORTED", "CONDITION_TRUE_IF_FEATURE_UNSUPPORTED",
         "CONDITION_FALSE_IF_FEATURE_UNSUPPORTED"});
    add(options.GetTreatmentIfOnlyInvolvesUnsupportedValues(),
        {"CONDITION_INVALID_IF_ALL_VALUES_UNSUPPORTED", "CONDITION_TRUE_IF_ALL_VALUES_UNSUPPORTED",
         "CONDITION_FALSE_IF_ALL_VALUES_UNSUPPORTED"});
    add(options.GetFeatureRelationBehavior(),
        {"FEATURE_RELATION_SET_LOWEST_PRIORITY_FEATURE", "FEATURE_RELATION_PREFER_SET_LEFT_FEATURE",
         "FEATURE_RELATION_ONLY_SET_LEFT_FEATURE"});
    if (const ConditionOptions::ValuePtr preferred = options.GetPreferredAlternateValue())
        fields.push_back("preferred alternate value " + OperandText(*preferred));
    if (fields.empty()) return "";
    std::string out = " (";
    for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? ", " : "") + fields[i];
    return out + ")";
}

std::string CopyOptions(const SimpleCondition& condition) {
    return condition.GetConditionOptions() ? ConditionOptionsText(*condition.GetConditionOptions()) : "";
}

}  // namespace

std::string ConditionText(const IConditionMkII& condition) {
    if (const auto* complex = dynamic_cast<const ComplexCondition*>(&condition)) {
        std::string out;
        for (const IConditionMkIISharedPtr& part : complex->GetConditions())
            out += (out.empty() ? "(" : " and (") + ConditionText(*part) + ")";
        if (const auto* preference = complex->GetComplexConditionOptions().GetChangePreferencePtr())
            out += *preference == ComplexConditionOptions::CHANGE_ALL ? " [CHANGE_ALL]" : " [CHANGE_LOWEST_PRIORITY]";
        return out;
    }
    if (const auto* disable = dynamic_cast<const DisableCondition*>(&condition)) {
        const std::string feature = FeatureText(*disable->GetConstrainableFeature());
        if (disable->GetIncludeOrExcludeEnum() == DataModelIds::SET_EXCLUDE)
            return "disable all values of " + feature + " but " + SetText(disable->GetValSet());
        if (disable->GetValSet().GetSize() == 0) return "disable " + feature;
        return "disable " + SetText(disable->GetValSet()) + " of " + feature;
    }
    const auto* simple = dynamic_cast<const SimpleCondition*>(&condition);
    if (simple == nullptr) return "a condition of kind " + std::to_string(condition.GetDerivedClassEnum());
    const std::string head = FeatureText(*simple->GetConstrainableFeature()) + " " +
                             Comparison(simple->GetComparisonEnum()) + " ";
    if (const auto* type = dynamic_cast<const MediaSizeTypeCondition*>(&condition)) {
        std::string types;
        for (DataModelIds::PageSizeTypeEnum t : type->GetPageSizeTypes())
            types += (types.empty() ? "" : ", ") + std::to_string(static_cast<int>(t));
        return "media-size type of " + head + types + CopyOptions(*simple);
    }
    if (const auto* range = dynamic_cast<const MediaSizeRangeCondition*>(&condition)) {
        return "media-size range of " + head + Millimetres(range->GetMinProcessDimension()) + ".." +
               Millimetres(range->GetMaxProcessDimension()) + " mm by " +
               Millimetres(range->GetMinCrossProcessDimension()) + ".." +
               Millimetres(range->GetMaxCrossProcessDimension()) + " mm" + CopyOptions(*simple);
    }
    if (const auto* relation = dynamic_cast<const FeatureRelationCondition*>(&condition))
        return head + "the value of " + FeatureText(*relation->GetRightConstrainableFeature()) + CopyOptions(*simple);
    if (const auto* multi = dynamic_cast<const MultiValueCondition*>(&condition))
        return head + SetText(*multi->GetValSet()) + CopyOptions(*simple);
    if (const auto* single = dynamic_cast<const SingleValueCondition*>(&condition))
        return head + OperandText(*single->GetValueToCompare()) + CopyOptions(*simple);
    if (const auto* calculated = dynamic_cast<const CalculatedCondition*>(&condition)) {
        // The operands by their leaf features (their contexts compare by IsEqual).
        std::vector<FeatureId> operands;
        calculated->GetExpression().GetParticipatingFeatureIds(operands);
        const CZString op = Expression::GetDebugDisplayStringForOperatorEnum(calculated->GetExpression().GetOperator());
        return head + "the expression " + Keyword(operands.at(0)) + " " + Narrow(op) + " " + Keyword(operands.at(1)) +
               CopyOptions(*simple);
    }
    return head + "a calculated operand" + CopyOptions(*simple);
}

std::string OptionsText(const ConstraintMkIIOptions& options) {
    std::vector<std::string> fields;
    for (const CZString& field :
         {options.GetConstraintTypeDumpDisplayString(false), options.GetDisableBehaviorDumpDisplayString(false),
          options.GetAllowOrPreventCapabilityRemovalDumpDisplayString(false),
          options.GetDisableBasedOnFeaturePriorityDumpDisplayString(false),
          options.GetAllowOrPreventRollbackDumpDisplayString(false), options.GetIsCbrConstraintDumpDisplayString(false),
          options.GetConstraintDebugDumpDisplayString(false), options.GetPriorityDumpDisplayString(false)})
        if (!field.IsEmpty()) fields.push_back(Narrow(field));
    if (!options.GetConstrInfoBtnMsgResIdDumpDisplayString(false).IsEmpty())
        fields.push_back("info-button message " + std::to_string(options.GetInfoBtnMsgId()));
    if (options.GetConstraintMsgRequest().Get() != nullptr) fields.push_back("a message request");
    if (fields.empty()) return "-";
    std::string out;
    for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? ", " : "") + fields[i];
    return out;
}

std::string DefinitionText(const IConditionMkII& trigger, const IConditionMkII& target,
                           const ConstraintMkIIOptions& options) {
    return "trigger: " + ConditionText(trigger) + "\ntarget: " + ConditionText(target) +
           "\noptions: " + OptionsText(options) + "\n";
}

std::string DefinitionText(const ConstraintMkIIDefinition& definition) {
    return DefinitionText(definition.GetTriggerCondition(), definition.GetTargetCondition(), definition.GetOptions());
}

}  // namespace kqrules
