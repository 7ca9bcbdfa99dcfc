#include "uicomponent/handlers/UIRuleHandler.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/ground/CpssSyntax.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "utilities/observermanager/NotificationBundle.h"

using namespace DataModelIds;

UIRuleHandler::~UIRuleHandler() = default;

void UIRuleHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) { m_pIntegrators = &integrators; }

void UIRuleHandler::UpdateCurrentSettings(FeatureServices& featureServices) { m_pFeatureServices = &featureServices; }

void UIRuleHandler::ProcessNotification(const INotification& notification, unsigned) {
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle) return;
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change) continue;
        const auto* setting = dynamic_cast<const FeatureIdWithContext*>(&change->GetSettingIdWithContext());
        if (!setting) continue;
        const int instance = change->GetSettingsInstanceId().GetSettingsEnum();
        if (instance == SETTINGS_CURRENT && !m_pFeatureServices) continue;
        m_pDispatching = change;
        try {
            onFeatureChange(instance, change->GetFeatureChangeId().GetFeatureChangeEnum(),
                            change->GetSettingIdWithContext().GetSetting().GetFeatureEnum(), *setting);
        } catch (...) {
            m_pDispatching = nullptr;
            throw;
        }
        m_pDispatching = nullptr;
    }
}

FeatureId UIRuleHandler::feature(int number) { return FeatureId(static_cast<tagFeatureEnum>(number)); }

ValueId UIRuleHandler::value(int number) { return ValueId(static_cast<tagValueEnum>(number)); }

FeatureIdWithContext UIRuleHandler::atJob(int number) { return FeatureIdWithContext(feature(number)); }

FeatureIdWithContext UIRuleHandler::anywhere(int number) {
    FeatureIdWithContext path;
    path.PushFeature(feature(FEATURE_ANY)).PushFeature(feature(number));
    return path;
}

FeatureIdWithContext UIRuleHandler::inside(const FeatureIdWithContext& context, int number) {
    return FeatureIdWithContext(context, feature(number));
}

FeatureId UIRuleHandler::declarePrivateFeature(const char16_t* keyword, int number,
                                               AttributeValue::AttributeValueEnum syntax,
                                               DriverDefaultsSupportEnum driverDefaults) {
    return m_pIntegrators->GetCapabilitiesManager().GetOrCreateFeature(
        CZString(keyword), static_cast<tagFeatureEnum>(number), syntax, driverDefaults,
        CpssSyntax(CpssSyntax::ECPSS_DERIVE_FROM_VALUE_SYNTAX), RE_MAY_BE_REQUIRED, ME_ALWAYS_MUTABLE,
        CDE_NOT_CODE_DRIVEN, SIDE_OMIT_FROM_DEVMODE, LDE_LOAD_DEVMODE_IGNORES, SSSE_OMIT_FROM_SAVED_SETTINGS,
        LSSE_LOAD_SETTINGS_IGNORES, SDSE_OMIT_FROM_DEFAULT_SETTINGS, LDSE_LOAD_DEFAULT_SETTINGS_IGNORES,
        SLPE_NOT_IN_STOCK_LIST, VCE_FULLY_VALIDATED, PFE_NOT_A_PARENT, MPE_NOT_A_PARENT, DNE_NO_DEFAULT_NAME,
        FeatureIdList(), DM_MODE_DOCUMENT, nullptr);
}

ValueId UIRuleHandler::declarePrivateValue(const FeatureId& feature, const char16_t* keyword, int number) {
    return m_pIntegrators->GetCapabilitiesManager().GetOrCreateValue(feature, CZString(keyword),
                                                                    static_cast<tagValueEnum>(number), nullptr);
}
