#include "datamodel/translators/SettingsValidator.h"

#include <climits>
#include <vector>
#include "datamodel/attributes/Attribute.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/IntegerValue.h"
#include "datamodel/attributes/ListOfAttributes.h"
#include "datamodel/attributes/ListValue.h"
#include "datamodel/attributes/OptionValue.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/CapabilitiesManager.h"
#include "datamodel/datamodeldll/ListOfFeaturesSettingsReference.h"
#include "datamodel/datamodeldll/Settings.h"
#include "datamodel/translators/AttributeFilter.h"
#include "utilities/debuggingandexceptions/ExecutionContext.h"
#include "utilities/debuggingandexceptions/ThrowSupport.h"

namespace {

using AV = AttributeValue;

const FeatureIdWithContext* AsFeaturePath(const SettingIdWithContext* path) {
    return dynamic_cast<const FeatureIdWithContext*>(path);
}

// Run-time values start here; a user-definable feature may hold them.
constexpr int kFirstRunTimeValue = 10146;

}  // namespace

SettingsValidator::SettingsValidator(CapabilitiesManager& capabilities, std::unique_ptr<AttributeFilter> filter,
                                     Settings& settings)
    : m_capabilities(capabilities), m_filter(std::move(filter)), m_settings(settings) {}

SettingsValidator::~SettingsValidator() = default;

void SettingsValidator::ValidateSettings(SettingsValidatorModeEnum mode) {
    ZLR_EXECUTION_CONTEXT(ECIE_SETTINGS_VALIDATOR, CZString());
    m_changed = SetOfSettingIds();
    ListOfAttributes& root = GetListOfAttributesFromSettings(m_settings);
    if (!root.IsSpecified() && !m_filter->IsPassAll() &&
        m_filter->GetUnspecifiedValuesRule() == AttributeFilter::UVR_SPECIFIED_ONLY)
        return;
    m_bCorrecting = mode == SVM_CORRECT || mode == SVM_CORRECT_SUPPLEMENTAL;
    const FeatureIdWithContext job;
    WalkList(root, job, job, false);
    SetOfSettingIds parents;
    ReportSettingsAffectedByOperation(m_settings, m_changed, parents);
}

void SettingsValidator::WalkList(ListValue& list, const SettingIdWithContext& settingsContext,
                                 const SettingIdWithContext& capabilitiesContext, bool enclosingUnspecified) {
    enclosingUnspecified = enclosingUnspecified || !list.IsSpecified();
    const bool ofAttributes = list.GetAttributeValueType() == AV::AVTE_LISTOFATTRIBUTES;
    const bool passAll = m_filter->IsPassAll();
    const FeatureIdWithContext* listCapabilities = AsFeaturePath(&capabilitiesContext);
    std::vector<const Attribute*> unsupported;
    std::vector<std::unique_ptr<SettingIdWithContext>> unsupportedPaths;
    for (unsigned i = 0; i < list.GetNumItems(); ++i) {
        Attribute& attribute = list.GetAttributeByIndex(i);
        AttributeValue* value = attribute.GetAttributeValue();
        if (!value) continue;
        if (!value->IsSpecified() && !passAll &&
            m_filter->GetUnspecifiedValuesRule() == AttributeFilter::UVR_SPECIFIED_ONLY)
            continue;
        const AttributeId& id = *attribute.GetAttributeIdPtr();
        std::unique_ptr<SettingIdWithContext> setting = m_settings.MakeSettingIdWithContext(settingsContext, id, false);
        std::unique_ptr<SettingIdWithContext> capabilities =
            m_settings.MakeSettingIdWithContext(capabilitiesContext, id, true);
        if (!AsFeaturePath(setting.get()) || !AsFeaturePath(capabilities.get())) continue;
        const bool supportValidated = passAll || m_filter->IsSupportValidated(*capabilities);
        const bool valuesValidated = passAll || m_filter->AreValuesValidated(*capabilities);
        if (!supportValidated && !valuesValidated) continue;
        if (ofAttributes && supportValidated && listCapabilities &&
            id.GetAttributeIdType() == AttributeId::AIDE_FEATURE) {
            const bool supported = m_capabilities.IsFeatureSupported(*AsFeaturePath(setting.get()), false, false);
            if (!supported) {
                unsupported.push_back(&attribute);
                unsupportedPaths.push_back(std::move(setting));
                continue;
            }
        }
        if (!valuesValidated) continue;
        if (value->IsList()) {
            WalkList(static_cast<ListValue&>(*value), *setting, *capabilities, enclosingUnspecified);
            continue;
        }
        std::unique_ptr<AttributeValue> corrected =
            CorrectedValue(*value, *setting, *capabilities, capabilitiesContext);
        if (!corrected || !m_bCorrecting) continue;
        const bool announce = (value->IsSpecified() || corrected->IsSpecified()) && !enclosingUnspecified;
        attribute.SetAttributeValue(std::move(corrected));
        if (announce) m_changed.InsertSetting(*setting);
    }
    if (!m_bCorrecting) return;
    for (size_t i = 0; i < unsupported.size(); ++i) {
        SetOfSettingIds removed;
        removed.InsertSetting(*unsupportedPaths[i]);
        list.DeleteAttribute(unsupported[i]);
        m_settings.ReportSettingChanges(removed, FeatureChangeId(DataModelIds::FEAT_CHANGE_VALUE_CHANGED));
        if (!enclosingUnspecified) m_changed.InsertSetting(settingsContext);
    }
}

std::unique_ptr<AttributeValue> SettingsValidator::CorrectedValue(const AttributeValue& value,
                                                                  const SettingIdWithContext& setting,
                                                                  const SettingIdWithContext& capabilities,
                                                                  const SettingIdWithContext& listCapabilities) const {
    const FeatureIdWithContext& capsPath = *AsFeaturePath(&capabilities);
    const FeatureIdWithContext& settingPath = *AsFeaturePath(&setting);
    IDefaultValuesProvider* defaults = m_settings.GetDefaultValuesProvider();
    std::unique_ptr<AttributeValue> fallback = defaults ? defaults->GetDefaultAttributeValue(settingPath) : nullptr;
    std::unique_ptr<AttributeValue> corrected;
    if (value.GetAttributeValueType() == AV::AVTE_INTEGER) {
        int lower = INT_MIN, upper = INT_MAX;
        if (!m_capabilities.GetIntRange(capsPath, lower, upper)) return nullptr;
        const int current = static_cast<const IntegerValue&>(value).GetValue();
        if (current >= lower && current <= upper) return nullptr;
        const auto* fallbackInteger = dynamic_cast<const IntegerValue*>(fallback.get());
        int replacement = lower;
        if (fallbackInteger && fallbackInteger->GetValue() >= lower && fallbackInteger->GetValue() <= upper)
            replacement = fallbackInteger->GetValue();
        else if (lower <= 0 && 0 <= upper)
            replacement = 0;
        corrected.reset(new IntegerValue(replacement));
    } else if (value.GetAttributeValueType() == AV::AVTE_OPTION) {
        const auto& option = static_cast<const OptionValue&>(value);
        if (option.GetValue().GetAttributeIdType() != AttributeId::AIDE_VALUE) return nullptr;
        const ValueId current = option.GetValueIdValueIncludeUnspecified();
        const FeatureId& feature = settingPath.GetFeatureId();
        const FeatureIdWithContext* parent = AsFeaturePath(&listCapabilities);
        if (current.GetValueEnum() >= kFirstRunTimeValue && parent &&
            m_capabilities.IsFeatureUserDefinable(*parent, feature, false))
            return nullptr;
        std::vector<ValueId> supported;
        if (!m_capabilities.GetSupportedValues(capsPath, supported)) return nullptr;
        auto isSupported = [&](const ValueId& v) {
            for (const ValueId& s : supported)
                if (s.GetValueEnum() == v.GetValueEnum()) return true;
            return false;
        };
        const ValueId unspecified;
        if (current.GetValueEnum() == unspecified.GetValueEnum() || isSupported(current)) return nullptr;
        ValueId replacement = unspecified;
        const auto* fallbackOption = dynamic_cast<const OptionValue*>(fallback.get());
        if (fallbackOption && fallbackOption->GetValue().GetAttributeIdType() == AttributeId::AIDE_VALUE &&
            isSupported(fallbackOption->GetValueIdValueIncludeUnspecified()))
            replacement = fallbackOption->GetValueIdValueIncludeUnspecified();
        else if (m_capabilities.IsRequired(capsPath, false) && !supported.empty())
            replacement = supported.front();
        corrected.reset(new OptionValue(replacement));
    } else {
        return nullptr;
    }
    corrected->SetIsSpecified(value.IsSpecified());
    return corrected;
}
