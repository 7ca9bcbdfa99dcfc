#include "datamodel/translators/SettingsValidator.h"

#include <climits>
#include <optional>
#include <vector>
#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/CapabilityId.h"
#include "datamodel/attributes/DimensionValue.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/attributes/ListValue.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/RangeOfDimensionValue.h"
#include "datamodel/attributes/RangeOfIntegerValue.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesManager.h"
#include "datamodel/datamodeldll/settings/ListOfFeaturesSettingsReference.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/handlers/RequiredFeatureHandler.h"
#include "datamodel/datamodeldll/settings/Settings.h"
#include "datamodel/datamodeldll/featureservices/AttributeFilter.h"
#include "datamodel/translators/SettingsValidatorProblem.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/ThrowSupport.h"

namespace {

using AV = AttributeValue;

template <class T>
bool Within(const T& value, const T& lower, const T& upper) {
    return !(value < lower) && !(upper < value);
}

// The replacement of an integer or range of integers outside [lower,
// upper]: the default when it lies inside, else 0 when 0 does, else the
// minimum; null when the value lies inside.
std::unique_ptr<AttributeValue> IntegerCorrection(const AttributeValue& value, const AttributeValue* fallback,
                                                  int lower, int upper) {
    const auto inside = [&](const AttributeValue* v) {
        if (!v) return false;
        if (const auto* i = dynamic_cast<const IntegerValue*>(v)) return Within(i->GetValue(), lower, upper);
        if (const auto* r = dynamic_cast<const RangeOfIntegerValue*>(v))
            return Within(r->GetLowerBound(), lower, upper) && Within(r->GetUpperBound(), lower, upper);
        return false;
    };
    if (inside(&value)) return nullptr;
    if (fallback && fallback->GetAttributeValueType() == value.GetAttributeValueType() && inside(fallback))
        return fallback->Clone();
    const int replacement = Within(0, lower, upper) ? 0 : lower;
    if (value.GetAttributeValueType() == AV::AVTE_INTEGER) return std::unique_ptr<AttributeValue>(new IntegerValue(replacement));
    return std::unique_ptr<AttributeValue>(new RangeOfIntegerValue(replacement, replacement));
}

// The same for dimensions, with a zero dimension in place of 0.
std::unique_ptr<AttributeValue> DimensionCorrection(const AttributeValue& value, const AttributeValue* fallback,
                                                    const Dimension& lower, const Dimension& upper) {
    const auto inside = [&](const AttributeValue* v) {
        if (!v) return false;
        if (const auto* d = dynamic_cast<const DimensionValue*>(v)) return Within(d->GetValue(), lower, upper);
        if (const auto* r = dynamic_cast<const RangeOfDimensionValue*>(v))
            return Within(r->GetLowerBound(), lower, upper) && Within(r->GetUpperBound(), lower, upper);
        return false;
    };
    if (inside(&value)) return nullptr;
    if (fallback && fallback->GetAttributeValueType() == value.GetAttributeValueType() && inside(fallback))
        return fallback->Clone();
    const Dimension zero;
    const Dimension replacement = Within(zero, lower, upper) ? zero : lower;
    if (value.GetAttributeValueType() == AV::AVTE_DIMENSION)
        return std::unique_ptr<AttributeValue>(new DimensionValue(replacement));
    return std::unique_ptr<AttributeValue>(new RangeOfDimensionValue(replacement, replacement));
}

bool Contains(const std::vector<ValueId>& values, const ValueId& value) {
    for (const ValueId& v : values)
        if (v.GetValueEnum() == value.GetValueEnum()) return true;
    return false;
}

}  // namespace

// What one validation call gathers.
struct SettingsValidator::Walk {
    bool correcting = false;
    int enforce = ENFORCE_NONE;
    bool notifying = false;
    bool collecting = false;
    SetOfSettingIds changed;
    SetOfSettingIds parents;
    SettingsValidatorProblemSet problems;
};

SettingsValidator::SettingsValidator(CapabilitiesManager& capabilities, std::unique_ptr<AttributeFilter> filter,
                                     Settings& settings)
    : m_capabilities(capabilities), m_filter(std::move(filter)), m_settings(settings) {}

SettingsValidator::~SettingsValidator() = default;

void SettingsValidator::ValidateSettings(SettingsValidatorModeEnum mode,
                                         FeatureServices::EnforceRequiredFeaturesEnum enforce) {
    ZLR_EXECUTION_CONTEXT(ECIE_SETTINGS_VALIDATOR, CZString(u"SettingsValidator::ValidateSettings"));
    ListOfAttributes& root = GetListOfAttributesFromSettings(m_settings);
    if (!root.IsSpecified() && !m_filter->IsPassAll() &&
        m_filter->GetUnspecifiedValuesRule() == AttributeFilter::UVR_SPECIFIED_ONLY)
        return;
    Walk walk;
    walk.correcting = mode == SVM_CORRECT || mode == SVM_CORRECT_SUPPLEMENTAL;
    walk.enforce = static_cast<int>(enforce);
    walk.notifying = m_settings.IsNotifyingObservers();
    walk.collecting = m_settings.IsCollectingNotifications();
    const FeatureIdWithContext job;
    WalkList(root, job, job, nullptr, nullptr, false, walk);
    ReportSettingsAffectedByOperation(m_settings, walk.changed, walk.parents);
}

void SettingsValidator::WalkList(ListValue& list, const FeatureIdWithContext& settingsContext,
                                 const FeatureIdWithContext& capabilitiesContext,
                                 const ListOfFeaturesSettingsReference* supported,
                                 const ListOfFeaturesSettingsReference* userDefinable, bool enclosingUnspecified,
                                 Walk& walk) {
    const bool ofAttributes = list.GetAttributeValueType() == AV::AVTE_LISTOFATTRIBUTES;
    std::optional<ListOfFeaturesSettingsReference> ownSupported, ownUserDefinable;
    if (ofAttributes || !supported || !userDefinable) {
        ownSupported.emplace(m_capabilities.GetSupportedFeaturesReference(capabilitiesContext));
        ownUserDefinable.emplace(m_capabilities.GetUserDefinableFeaturesReference(capabilitiesContext));
        supported = &*ownSupported;
        userDefinable = &*ownUserDefinable;
    }
    enclosingUnspecified = enclosingUnspecified || !list.IsSpecified();
    if (walk.enforce != ENFORCE_NONE && !enclosingUnspecified && ofAttributes) {
        if (walk.enforce == ENFORCE_BY_HANDLER)
            RequiredFeatureHandler::RequiredFeaturesSettingsValidation(m_settings, m_capabilities, settingsContext,
                                                                      capabilitiesContext, walk.correcting, &list,
                                                                      &walk.problems);
        else
            walk.parents.InsertSetting(settingsContext);
    }
    const bool passAll = m_filter->IsPassAll();
    struct Unsupported {
        const Attribute* attribute;
        FeatureIdWithContext setting;
        int severity;
    };
    std::vector<Unsupported> unsupported;
    for (unsigned i = 0; i < list.GetNumItems(); ++i) {
        Attribute& attribute = list.GetAttributeByIndex(i);
        AttributeValue* value = attribute.GetAttributeValue();
        if (!value) continue;
        if (!value->IsSpecified() && !passAll &&
            m_filter->GetUnspecifiedValuesRule() == AttributeFilter::UVR_SPECIFIED_ONLY)
            continue;
        const AttributeId& id = *attribute.GetAttributeIdPtr();
        std::unique_ptr<SettingIdWithContext> settingPath = m_settings.MakeSettingIdWithContext(settingsContext, id, false);
        std::unique_ptr<SettingIdWithContext> capabilitiesPath =
            m_settings.MakeSettingIdWithContext(capabilitiesContext, id, true);
        if (!settingPath || !capabilitiesPath || settingPath->GetSettingIdType() != AttributeId::AIDE_FEATURE ||
            capabilitiesPath->GetSettingIdType() != AttributeId::AIDE_FEATURE)
            continue;
        const FeatureIdWithContext setting = MediaPaths::FeaturePathOf(*settingPath);
        const FeatureIdWithContext capabilities = MediaPaths::FeaturePathOf(*capabilitiesPath);
        const bool supportValidated = m_filter->IsSupportValidated(capabilities);
        const bool valuesValidated = m_filter->AreValuesValidated(capabilities);
        if (!passAll && !supportValidated && !valuesValidated) continue;
        if (ofAttributes && supportValidated && id.GetAttributeIdType() == AttributeId::AIDE_FEATURE) {
            const FeatureId& feature = capabilities.GetFeatureId();
            bool found = false;
            const bool isSupported =
                supported->IsFeatureIdInList(feature) ||
                (m_capabilities.GetIsSupportedCapability(capabilities, &found) && found);
            if (!isSupported) {
                const int severity = value->IsSpecified() && !enclosingUnspecified ? 2 : 1;
                walk.problems.Add(std::unique_ptr<SettingsValidatorProblem>(new UnsupportedFeatureProblem(
                    settingsContext, SharedPtr<AttributeId>(id.Clone().release()),
                    SharedPtr<SettingIdWithContext>(setting.Clone().release()), severity)));
                unsupported.push_back({&attribute, setting, severity});
                continue;
            }
        }
        if (!valuesValidated) continue;
        if (value->IsList()) {
            WalkList(static_cast<ListValue&>(*value), setting, capabilities, supported, userDefinable,
                     enclosingUnspecified, walk);
            continue;
        }
        std::unique_ptr<AttributeValue> corrected =
            CorrectedValue(*value, setting, capabilities, userDefinable, enclosingUnspecified);
        if (!corrected || !walk.correcting) continue;
        const bool announce =
            walk.notifying && (value->IsSpecified() || corrected->IsSpecified()) && !enclosingUnspecified;
        attribute.SetAttributeValue(std::move(corrected));
        if (announce) walk.changed.InsertSetting(setting);
    }
    if (!walk.correcting) return;
    for (const Unsupported& entry : unsupported) {
        bool stillThere = false;
        for (unsigned i = 0; i < list.GetNumItems() && !stillThere; ++i)
            stillThere = &list.GetAttributeByIndex(i) == entry.attribute;
        if (!stillThere) continue;
        if (entry.severity == 2 &&
            (walk.notifying || (walk.collecting && settingsContext.IsListOfValuesOfListOfAttributes())))
            walk.changed.InsertSetting(settingsContext);
        SetOfSettingIds removed;
        removed.InsertSetting(entry.setting);
        if (const AttributeValue* value = entry.attribute->GetAttributeValue())
            if (value->IsList()) m_settings.CollectSettingIds(entry.setting, static_cast<const ListValue&>(*value), removed);
        list.DeleteAttribute(entry.attribute);
        // Changes still queued for the removed settings name settings that are
        // gone; the removal itself is announced after them.
        RevokeNotificationsForDeletedSettings(m_settings, removed);
        m_settings.ReportSettingChanges(removed, FeatureChangeId(DataModelIds::FEAT_CHANGE_VALUE_CHANGED));
    }
}

std::unique_ptr<AttributeValue> SettingsValidator::CorrectedValue(const AttributeValue& value,
                                                                  const FeatureIdWithContext& setting,
                                                                  const FeatureIdWithContext& capabilities,
                                                                  const ListOfFeaturesSettingsReference* userDefinable,
                                                                  bool enclosingUnspecified) const {
    if (value.IsList()) return nullptr;
    IDefaultValuesProvider* defaults = m_settings.GetDefaultValuesProvider();
    std::unique_ptr<AttributeValue> fallback = defaults ? defaults->GetDefaultAttributeValue(setting) : nullptr;
    const FeatureId& feature = capabilities.GetFeatureId();
    const AV::AttributeValueEnum type = value.GetAttributeValueType();
    std::unique_ptr<AttributeValue> corrected;
    bool setToUnspecified = false;
    for (DataModelIds::CapabilityTypeEnum capability : CapabilityId::GetCapabilityTypes(feature.GetFeatureEnum())) {
        if (corrected) break;
        if (capability == DataModelIds::CAPTYPE_INT_RANGE &&
            (type == AV::AVTE_INTEGER || type == AV::AVTE_RANGEOFINTEGER)) {
            int lower = INT_MIN, upper = INT_MAX;
            if (m_capabilities.GetIntRange(capabilities, lower, upper))
                corrected = IntegerCorrection(value, fallback.get(), lower, upper);
        } else if (capability == DataModelIds::CAPTYPE_DIMENSION_RANGE &&
                   (type == AV::AVTE_DIMENSION || type == AV::AVTE_RANGEOFDIMENSION)) {
            Dimension lower, upper;
            if (m_capabilities.GetDimensionRange(capabilities, lower, upper, false))
                corrected = DimensionCorrection(value, fallback.get(), lower, upper);
        } else if (capability == DataModelIds::CAPTYPE_SUPPORTED_VALUES && type == AV::AVTE_OPTION) {
            const auto& option = static_cast<const OptionValue&>(value);
            if (option.GetValue().GetAttributeIdType() != AttributeId::AIDE_VALUE) continue;
            const ValueId current = option.GetValueIdValueIncludeUnspecified();
            if (current.IsDynamicallyGeneratedAttributeId() && userDefinable &&
                userDefinable->IsFeatureIdInList(feature))
                return nullptr;
            std::vector<ValueId> supported;
            if (!m_capabilities.GetSupportedValues(capabilities, supported)) continue;
            const ValueId unspecified;
            if (current.GetValueEnum() == unspecified.GetValueEnum() || Contains(supported, current)) return nullptr;
            const auto* fallbackOption = dynamic_cast<const OptionValue*>(fallback.get());
            if (fallbackOption && fallbackOption->GetValue().GetAttributeIdType() == AttributeId::AIDE_VALUE) {
                const ValueId byDefault = fallbackOption->GetValueIdValueIncludeUnspecified();
                if (byDefault.GetValueEnum() != unspecified.GetValueEnum() && Contains(supported, byDefault)) {
                    corrected = fallback->Clone();
                    continue;
                }
            }
            ValueId replacement = unspecified;
            if (m_capabilities.IsFeatureRequired(capabilities, false) && !supported.empty())
                replacement = supported.front();
            setToUnspecified = replacement.GetValueEnum() == unspecified.GetValueEnum();
            corrected.reset(new OptionValue(replacement));
            corrected->SetIsSpecified(value.IsSpecified());
        }
    }
    if (!corrected) return nullptr;
    if (!value.IsSpecified()) {
        corrected->SetIsSpecified(false);
    } else if (!corrected->IsSpecified() && !setToUnspecified && !enclosingUnspecified &&
               m_capabilities.IsFeatureRequired(capabilities, false)) {
        corrected->SetIsSpecified(true);
    }
    return corrected;
}
