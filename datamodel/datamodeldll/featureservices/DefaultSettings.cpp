#include "datamodel/datamodeldll/featureservices/DefaultSettings.h"

#include "datamodel/datamodeldll/settings/ContextFallbackWalker.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/SupportedFeatureNotificationManager.h"
#include "datamodel/datamodeldll/settings/SettingsTranslation.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/ThrowSupport.h"

using AV = AttributeValue;
using namespace DataModelIds;

namespace {
SettingsContext LevelContext(DataModelFeatureServices& services, FeatureChangeObserverManager& changes,
                             EventObserverManager& events, SettingsEnum instance, int level) {
    IDefaultValuesProvider* provider = level <= DEFAULT_SETTINGS_OVERRIDDEN ? &services : nullptr;
    return SettingsContext(SettingsInstanceId(instance), &changes, &events, nullptr, provider, nullptr, true,
                           IOECONTEXT_INCLUSIVE, true, level == DEFAULT_SETTINGS_PRINTER, level);
}

bool IsListOfCollections(const FeatureId& feature) {
    return feature.GetUniqueSyntax() == AV::AVTE_LISTOFVALUES && feature.GetSyntax() == AV::AVTE_LISTOFATTRIBUTES;
}
}  // namespace

IDefaultSettings::~IDefaultSettings() = default;

DefaultSettings::DefaultSettings(DataModelFeatureServices& services, FeatureChangeObserverManager& changes,
                                 EventObserverManager& events)
    : m_services(services),
      m_standard(LevelContext(services, changes, events, SETTINGS_DEFAULT, DEFAULT_SETTINGS_STANDARD)),
      m_overridden(LevelContext(services, changes, events, SETTINGS_DEFAULT, DEFAULT_SETTINGS_OVERRIDDEN)),
      m_supplemental(LevelContext(services, changes, events, SETTINGS_SUPPLEMENTAL_DEFAULT, DEFAULT_SETTINGS_SUPPLEMENTAL)),
      m_printer(LevelContext(services, changes, events, SETTINGS_PRINTER_DEFAULT, DEFAULT_SETTINGS_PRINTER)) {}

DefaultSettings::~DefaultSettings() = default;

CZString DefaultSettings::GetDebugDisplayString(DefaultSettingsEnum level) {
    switch (level) {
        case DEFAULT_SETTINGS_ACTIVE: return CZString(u"DEFAULT_SETTINGS_ACTIVE");
        case DEFAULT_SETTINGS_STANDARD: return CZString(u"DEFAULT_SETTINGS_STANDARD");
        case DEFAULT_SETTINGS_OVERRIDDEN: return CZString(u"DEFAULT_SETTINGS_OVERRIDDEN");
        case DEFAULT_SETTINGS_SUPPLEMENTAL: return CZString(u"DEFAULT_SETTINGS_SUPPLEMENTAL");
        case DEFAULT_SETTINGS_PRINTER: return CZString(u"DEFAULT_SETTINGS_PRINTER");
    }
    return CZString(u"UNKNOWN!");
}

const Settings& DefaultSettings::GetSettings(DefaultSettingsEnum level) const {
    return const_cast<DefaultSettings&>(*this).GetSettings(level);
}

Settings& DefaultSettings::GetSettings(DefaultSettingsEnum level) {
    switch (level) {
        case DEFAULT_SETTINGS_ACTIVE: return GetSettings(m_eActive);
        case DEFAULT_SETTINGS_OVERRIDDEN: return m_overridden;
        case DEFAULT_SETTINGS_SUPPLEMENTAL: return m_supplemental;
        case DEFAULT_SETTINGS_PRINTER: return m_printer;
        default: return m_standard;
    }
}

ListOfFeaturesRef DefaultSettings::GetFeaturesOfDefaults(DefaultSettingsEnum level) {
    return m_services.GetFeaturesFromSettings(GetSettings(level));
}

bool DefaultSettings::ChangeActiveDefaultsLevel(DefaultSettingsEnum level) {
    if (level != DEFAULT_SETTINGS_STANDARD && level != DEFAULT_SETTINGS_OVERRIDDEN) return false;
    if (level == m_eActive) return false;
    Settings& previous = GetSettings(m_eActive);
    m_eActive = level;
    if (previous.GetSupportedFeatureNotificationManager())
        m_services.GetSupportedFeatureNotificationManager().AttachToSettings(SettingsInstanceId(SETTINGS_DEFAULT));
    return true;
}

void DefaultSettings::SetActiveDefaults(DefaultSettingsEnum level, bool) {
    if (ChangeActiveDefaultsLevel(level)) PostProcessActiveDefaultsChange();
}

void DefaultSettings::FinishInitialization() {
    m_bInitialized = true;
    PostProcessActiveDefaultsChange();
}

void DefaultSettings::PostProcessActiveDefaultsChange() {
    if (!m_bInitialized || m_eActive != DEFAULT_SETTINGS_OVERRIDDEN) return;
    if (m_bMerged || m_eParticipating == FPE_ALL_FEATURES) return;
    {
        ZLR_EXECUTION_CONTEXT(ECIE_MERGE_FACTORY_DEFAULTS_INTO_OVERRIDDEN_DEFAULTS, CZString());
        SettingsTranslation::Get().ImportSettings(m_services, m_eParticipating, IOECONTEXT_EXCLUSIVE, IOEFE_EXCLUSIVE,
                                                  m_standard, m_overridden);
    }
    m_bMerged = true;
}

void DefaultSettings::ImportOverriddenDefaults(FeaturesParticipatingInFormatEnum participating,
                                               const AttributeBytesList& list) {
    if (m_eActive == DEFAULT_SETTINGS_OVERRIDDEN) return;
    ChangeActiveDefaultsLevel(DEFAULT_SETTINGS_OVERRIDDEN);
    m_eParticipating = participating;
    SettingsTranslation::Get().ImportDefaultSettings(m_services, participating, DEFAULT_SETTINGS_OVERRIDDEN, list);
    PostProcessActiveDefaultsChange();
}

void DefaultSettings::MakeCurrentSettingsTheActiveDefaults(FeaturesParticipatingInFormatEnum participating) {
    if (m_eActive == DEFAULT_SETTINGS_OVERRIDDEN) return;
    ChangeActiveDefaultsLevel(DEFAULT_SETTINGS_OVERRIDDEN);
    ZLR_EXECUTION_CONTEXT(ECIE_ASSIGN_CURRENT_SETTINGS_TO_OVERRIDDEN_DEFAULTS, CZString());
    m_eParticipating = participating;
    m_services.AssignCurrentSettingsToThisSettings(m_overridden, participating, IOECONTEXT_INCLUSIVE, IOEFE_INCLUSIVE);
    PostProcessActiveDefaultsChange();
}

void DefaultSettings::CopyDefaultsBetweenContexts(const FeatureIdWithContext& source,
                                                  const FeatureIdWithContext& destination) {
    CopySpecifiedDefaultBetweenContexts(GetSettings(m_eActive), source, destination);
    if (m_eActive != DEFAULT_SETTINGS_STANDARD) CopySpecifiedDefaultBetweenContexts(m_standard, source, destination);
    CopySpecifiedDefaultBetweenContexts(m_supplemental, source, destination);
    m_services.NotifyObservers();
}

void DefaultSettings::CopySpecifiedDefaultBetweenContexts(Settings& settings, const FeatureIdWithContext& source,
                                                          const FeatureIdWithContext& destination) {
    if (settings.IsSpecified(source)) settings.CopyValueToSettingId(source, destination);
    std::unique_ptr<FeatureId> sourceContext = source.GetFeatureId().TryToGetCorrespondingContextFeature();
    std::unique_ptr<FeatureId> destinationContext = destination.GetFeatureId().TryToGetCorrespondingContextFeature();
    if (!sourceContext || !destinationContext) return;
    FeatureIdWithContext second(source), secondDestination(destination);
    second.SetFeatureId(*sourceContext);
    secondDestination.SetFeatureId(*destinationContext);
    if (settings.IsSpecified(second)) settings.CopyValueToSettingId(second, secondDestination);
}

std::unique_ptr<AttributeValue> DefaultSettings::GetDefaultValueInContext(const SettingIdWithContext& setting,
                                                                          DefaultSettingsEnum& level) const {
    int status = 3;
    std::unique_ptr<AttributeValue> result = GetSettings(m_eActive).GetAttributeValueCopy(setting, status);
    if (result) {
        level = m_eActive;
        if (result->IsSpecified()) return result;
    }
    if (m_eActive != DEFAULT_SETTINGS_STANDARD) {
        std::unique_ptr<AttributeValue> standard = m_standard.GetAttributeValueCopy(setting, status);
        if (standard && (!result || standard->IsSpecified())) {
            if (result) standard->SetIsSpecified(false);
            result = std::move(standard);
            level = DEFAULT_SETTINGS_STANDARD;
        }
    }
    if (result) return result;
    const std::pair<const Settings*, DefaultSettingsEnum> fallbacks[] = {
        {&m_supplemental, DEFAULT_SETTINGS_SUPPLEMENTAL}, {&m_printer, DEFAULT_SETTINGS_PRINTER}};
    for (const auto& fallback : fallbacks) {
        result = fallback.first->GetAttributeValueCopy(setting, status);
        if (result) {
            result->SetIsSpecified(false);
            level = fallback.second;
            return result;
        }
    }
    return nullptr;
}

std::unique_ptr<AttributeValue> DefaultSettings::GetDefaultValueForContext(
    const FeatureIdWithContext& feature, DefaultSettingsEnum& level, std::unique_ptr<FeatureIdWithContext>& found) const {
    ContextFallbackWalker walker(feature, false);
    const bool listOfCollections = IsListOfCollections(feature.GetFeatureId());
    SettingIdWithContext::ItemIds items;
    feature.GetFeatureId(items);
    const bool namesItem = !items.empty();

    std::shared_ptr<SettingIdWithContext> current(feature.Clone().release());
    bool asIs = true;
    bool inherited = false;
    std::unique_ptr<AttributeValue> result, held;
    DefaultSettingsEnum resultLevel = DEFAULT_SETTINGS_STANDARD, heldLevel = DEFAULT_SETTINGS_STANDARD;
    std::unique_ptr<FeatureIdWithContext> resultContext, heldContext;
    auto copyOf = [](const SettingIdWithContext& path) {
        return std::unique_ptr<FeatureIdWithContext>(new FeatureIdWithContext(static_cast<const FeatureIdWithContext&>(path)));
    };
    auto takeHeld = [&]() {
        result = std::move(held);
        resultLevel = heldLevel;
        resultContext = std::move(heldContext);
    };

    for (;;) {
        DefaultSettingsEnum valueLevel = DEFAULT_SETTINGS_STANDARD;
        std::unique_ptr<AttributeValue> value = GetDefaultValueInContext(*current, valueLevel);
        if (value) {
            const bool activeLevel = valueLevel == DEFAULT_SETTINGS_OVERRIDDEN ||
                                     (valueLevel == DEFAULT_SETTINGS_STANDARD && m_eActive == DEFAULT_SETTINGS_STANDARD);
            if (activeLevel || value->IsSpecified() || inherited || !asIs) {
                result = std::move(value);
                resultLevel = valueLevel;
                resultContext = copyOf(*current);
                break;
            }
            held = std::move(value);
            heldLevel = valueLevel;
            heldContext = copyOf(*current);
        } else if (!asIs) {
            if (held) {
                takeHeld();
                break;
            }
            inherited = true;
        }
        if (!walker.HasMoreContexts()) break;
        std::shared_ptr<SettingIdWithContext> next = walker.GetNextContext();
        if (!next || next->GetSettingIdType() != AttributeId::AIDE_FEATURE) break;
        current = next;
        asIs = walker.WasLastContextDeliveredAsIs();
        if (asIs) {
            if (held) {
                takeHeld();
                break;
            }
            inherited = true;
        } else if (listOfCollections && !namesItem) {
            break;
        }
    }
    if (!result && held) takeHeld();
    if (!result) return nullptr;
    if (inherited) result->SetIsSpecified(false);
    level = resultLevel;
    found = std::move(resultContext);
    return result;
}
