#include "uicomponent/handlers/UISpecialFeatureHandler.h"
#include <vector>
#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"
#include "constraintengine/rules/conditions/DisableCondition.h"
#include "constraintengine/engines/IConstraintsIntegratorMkII.h"
#include "constraintengine/rules/features/ValSet.h"
#include "datamodel/attributes/FeatureIdList.h"
#include "datamodel/ground/CpssSyntax.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "environment/User.h"
#include "platform/windows/WinMessageBox.h"
#include "uicomponent/ground/UIConstants.h"
#include "uicomponent/framework/UIEventProcessor.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {
namespace special {
constexpr int kSpecialPdl = 231;
constexpr int kSpecialAccountingSystem = 239;
constexpr int kSpecialLanFax = 266;
constexpr int kSpecialFamily = 285;
constexpr int kSpecialBlackAndWhiteOnly = 652;
constexpr int kSpecialCode = 667;
constexpr int kSpecialHiddenBlackAndWhite = 838;
constexpr int kSpecialAdvancedSecurePrint = 645;
constexpr int kSpecialRemoveDelayPrint = 664;
constexpr int kSpecialColorCodeInDocName = 665;
constexpr int kSpecialRemoveSavedJob = 745;
constexpr int kSpecialAccountingPrompt = 746;
constexpr int kSpecialCustomAccountingPrompt = 777;
constexpr int kSpecialUsesPopupDialog = 2273;
constexpr int kSpecialSetButton = 2222;
constexpr int kSpecialSetUpButton = 2223;
constexpr int kSpecialDisableButton = 2274;
constexpr int kSpecialColor = 7420;
constexpr int kSpecialMono = 7421;
constexpr int kSpecialLanFaxNotInstalled = 7920;
constexpr int kSpecialBlackAndWhiteEnabled = 9430;
constexpr int kSpecialDisableConfirmation = 164;
constexpr UINT kSpecialNotAvailableText = 11126;  // one string: the code or the switch
constexpr UINT kSpecialNotAvailableCaption = 11125;
const unsigned kSpecialEventPriority = 26022;

// The machine setting of the activation codes, below the driver's key.
const char16_t kSpecialCodesKey[] = u"SpecialFeatures";

int FeatureOf(const UIConstants::SpecialFeatureRow& row) {
    return FeatureId(CZString(row.feature)).GetFeatureEnum();
}

CZString DisplayTextOf(const UIConstants::SpecialFeatureRow& row) {
    return TextResourceLoader::LoadStringW(static_cast<UINT>(row.text));
}

// The administrator's code of the switch; empty (matching nothing) when none
// is set or it cannot be read.
CZString ActivationCodeOf(const UIConstants::SpecialFeatureRow& row) {
    return User(CZString(u"PrinterDriver"))
        .GetDataStringFromHklmRegistry(CZString(kSpecialCodesKey), CZString(row.feature), CZString(), true);
}

// The entry whose display text is the value's display string; first wins.
const UIConstants::SpecialFeatureRow* EntryOf(const ValueId& value) {
    if (value.GetValueEnum() == ValueIds::kAny_Unspecified) return nullptr;
    const CZString shown = value.GetDisplayString();
    for (std::size_t i = 0; i < UIConstants::kSpecialFeatureCount; ++i)
        if (DisplayTextOf(UIConstants::kSpecialFeatures[i]).Compare(shown) == 0) return &UIConstants::kSpecialFeatures[i];
    return nullptr;
}

Condition SpecialDisable(int feature) {
    return Condition(DisableCondition(ConstrainableFeature(UIRuleHandler::feature(feature)), SET_INCLUDE, ValSet()));
}
}  // namespace special
}  // namespace

using namespace special;

UISpecialFeatureHandler::~UISpecialFeatureHandler() = default;

void UISpecialFeatureHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) {
    UIRuleHandler::IntegrateSourceData(integrators);
    ICapabilitiesIntegrator& capabilities = integrators.GetCapabilitiesManager();
    const FeatureIdWithContext job;
    capabilities.AddSupportedFeature(job, feature(FeatureIds::kZdrvDeviceSpecialFeatures), true);
    capabilities.AddSupportedFeature(job, feature(kSpecialCode), true);
    capabilities.AddUserDefinableFeature(job, feature(FeatureIds::kZdrvDeviceSpecialFeatures), true);
    const FeatureId popup = capabilities.GetOrCreateFeature(
        CZString(u"zdrv-priv-ui-uses-popup-dialog"), static_cast<tagFeatureEnum>(kSpecialUsesPopupDialog),
        AttributeValue::AVTE_BOOLEAN, DDSE_DRIVER_DEFAULTS_IGNORES,
        CpssSyntax(CpssSyntax::ECPSS_DERIVE_FROM_VALUE_SYNTAX), RE_MAY_BE_REQUIRED, ME_MAY_BE_IMMUTABLE,
        CDE_NOT_CODE_DRIVEN, SIDE_OMIT_FROM_DEVMODE, LDE_LOAD_DEVMODE_IGNORES, SSSE_OMIT_FROM_SAVED_SETTINGS,
        LSSE_LOAD_SETTINGS_IGNORES, SDSE_OMIT_FROM_DEFAULT_SETTINGS, LDSE_LOAD_DEFAULT_SETTINGS_IGNORES,
        SLPE_NOT_IN_STOCK_LIST, VCE_FULLY_VALIDATED, PFE_NOT_A_PARENT, MPE_NOT_A_PARENT, DNE_NO_DEFAULT_NAME,
        FeatureIdList(), DM_MODE_DEVICE, nullptr);
    capabilities.AddSupportedFeature(job, popup, true);
    capabilities.AddStateOnlyFeature(CZString(u"zdrv-priv-ui-special-features-set"),
                                     static_cast<tagFeatureEnum>(kSpecialSetButton), DM_MODE_DEVICE, true);
    capabilities.AddStateOnlyFeature(CZString(u"zdrv-priv-ui-special-features-set-up"),
                                     static_cast<tagFeatureEnum>(kSpecialSetUpButton), DM_MODE_DEVICE, true);
    capabilities.AddStateOnlyFeature(CZString(u"zdrv-priv-ui-disable-button"),
                                     static_cast<tagFeatureEnum>(kSpecialDisableButton), DM_MODE_DEVICE, true);

    ListOfFeaturesRef defaults = integrators.GetDefaultSettings();
    defaults.GetStringFeature(feature(kSpecialCode)).SetValue(CZString());
    defaults.GetBooleanFeature(popup).SetValue(false);

    // Set needs a code, set-up and disable a listed switch, set-up one with
    // a dialog; the hidden black-and-white switch keeps black-and-white on.
    const ConstraintMkIIOptions controls(ConstraintMkIIOptions::DBE_DISABLE_CONTROLS);
    const ConstrainableFeature code(feature(kSpecialCode)), listed(feature(FeatureIds::kZdrvDeviceSpecialFeatures));
    const struct {
        Condition when, then;
        ConstraintMkIIOptions options;
    } rows[] = {
        {Condition(code, EQUAL_TO, CZString()), SpecialDisable(kSpecialSetButton), controls},
        {Condition(listed, EQUAL_TO, value(ValueIds::kAny_Unspecified)), SpecialDisable(kSpecialSetUpButton), controls},
        {Condition(listed, EQUAL_TO, value(ValueIds::kAny_Unspecified)), SpecialDisable(kSpecialDisableButton),
         controls},
        {Condition(ConstrainableFeature(popup), EQUAL_TO, false), SpecialDisable(kSpecialSetUpButton), controls},
        {Condition(ConstrainableFeature(feature(kSpecialHiddenBlackAndWhite)), EQUAL_TO, true),
         Condition(ConstrainableFeature(feature(kSpecialBlackAndWhiteOnly)), EQUAL_TO,
                   value(kSpecialBlackAndWhiteEnabled)),
         ConstraintMkIIOptions()},
    };
    for (const auto& row : rows) {
        ConstraintMkIIDefinitionSharedPtr definition(new ConstraintMkIIDefinition(row.when, row.then, row.options));
        integrators.GetConstraintsIntegrator().AddConstraintDefinition(definition);
    }
}

void UISpecialFeatureHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    for (EventEnum event : {EVENT_SPECIAL_FEATURE_SET_CODE, EVENT_SPECIAL_FEATURE_SETUP, EVENT_SPECIAL_FEATURE_DISABLE})
        observerInterfaces.RegisterObserver(*this, EventId(event), kSpecialEventPriority);
    observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, atJob(kSpecialHiddenBlackAndWhite),
                                        OBSERVER_PRIORITY_FEATURE_SYNC);
    for (int watched : {FeatureIds::kZdrvDeviceSpecialFeatures, FeatureIds::kZdrvPrinterName})
        observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, anywhere(watched),
                                            FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), OBSERVER_PRIORITY_FEATURE_SYNC);
}

void UISpecialFeatureHandler::ProcessNotification(const INotification& notification, unsigned priority) {
    const auto* event = dynamic_cast<const EventNotification*>(&notification);
    if (!event) {
        UIRuleHandler::ProcessNotification(notification, priority);
        return;
    }
    if (!m_pFeatureServices || !m_pIntegrators) return;
    HWND window = static_cast<HWND>(event->GetParam());
    switch (event->GetEventId().GetEventEnum()) {
        case EVENT_SPECIAL_FEATURE_SET_CODE: applyCode(window); break;
        case EVENT_SPECIAL_FEATURE_SETUP: setUpSelectedFeature(window); break;
        case EVENT_SPECIAL_FEATURE_DISABLE: disableSelectedFeature(window); break;
        default: break;
    }
}

void UISpecialFeatureHandler::onFeatureChange(int instance, int, int featureNumber, const FeatureIdWithContext&) {
    if (instance != SETTINGS_CURRENT) return;
    if (featureNumber == FeatureIds::kZdrvPrinterName) {
        refreshSpecialFeatures();
    } else if (featureNumber == FeatureIds::kZdrvDeviceSpecialFeatures) {
        followSelection();
    } else if (featureNumber == kSpecialHiddenBlackAndWhite) {
        m_pFeatureServices->ProcessEvent(
            EventWithFeatureNotification(EventId(EVENT_DRIVER_UI_REFRESH_TREE_VIEW), atJob(FeatureIds::kZdrvJob)));
    }
}

// Set-up is offered only for a selected switch that has a setup dialog.
void UISpecialFeatureHandler::followSelection() {
    const UIConstants::SpecialFeatureRow* entry =
        EntryOf(m_pFeatureServices->GetOptionFeature(atJob(FeatureIds::kZdrvDeviceSpecialFeatures)).GetValue());
    if (entry) m_pFeatureServices->GetBooleanFeature(atJob(kSpecialUsesPopupDialog)).SetValue(entry->second != 0);
}

void UISpecialFeatureHandler::clearCode() {
    m_pFeatureServices->GetStringFeature(atJob(kSpecialCode)).SetValue(CZString());
}

void UISpecialFeatureHandler::applyCode(HWND window) {
    CZString typed;
    m_pFeatureServices->GetStringFeature(atJob(kSpecialCode)).GetValue(typed);
    for (std::size_t i = 0; i < UIConstants::kSpecialFeatureCount; ++i) {
        const UIConstants::SpecialFeatureRow& row = UIConstants::kSpecialFeatures[i];
        const CZString code = ActivationCodeOf(row);
        if (code.IsEmpty() || typed.Compare(code) != 0) continue;
        // A matched code is a secret: messages name the switch instead.
        const CZString text = DisplayTextOf(row);
        const int switchFeature = FeatureOf(row);
        if (!isFeatureListed(text) && isFeatureApplicable(switchFeature, text, window)) {
            ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
            const ValueId listed =
                capabilities.GetValueIdForStringValue(feature(FeatureIds::kZdrvDeviceSpecialFeatures), text, text);
            capabilities.SetSupportedValues(atJob(FeatureIds::kZdrvDeviceSpecialFeatures), {listed}, true);
            m_pFeatureServices->GetOptionFeature(atJob(FeatureIds::kZdrvDeviceSpecialFeatures)).SetValue(listed);
            m_pFeatureServices->GetBooleanFeature(atJob(switchFeature)).SetValue(true);
        }
        clearCode();
        return;
    }
    warnNotAvailable(window, typed, false);
}

void UISpecialFeatureHandler::setUpSelectedFeature(HWND window) {
    const UIConstants::SpecialFeatureRow* entry =
        EntryOf(m_pFeatureServices->GetOptionFeature(atJob(FeatureIds::kZdrvDeviceSpecialFeatures)).GetValue());
    if (!entry || !m_eventProcessor || entry->second == 0) return;
    m_eventProcessor->displayDialog(static_cast<DialogId>(entry->second), m_pFeatureServices->GetFeatures(), window);
}

void UISpecialFeatureHandler::disableSelectedFeature(HWND window) {
    const ValueId selected =
        m_pFeatureServices->GetOptionFeature(atJob(FeatureIds::kZdrvDeviceSpecialFeatures)).GetValue();
    if (selected.GetValueEnum() == ValueIds::kAny_Unspecified || !m_eventProcessor) return;
    if (!m_eventProcessor->displayDialog(kSpecialDisableConfirmation, m_pFeatureServices->GetFeatures(), window))
        return;
    const UIConstants::SpecialFeatureRow* entry = EntryOf(selected);
    if (!entry) return;
    m_pIntegrators->GetCapabilitiesManager().RemoveSupportedValues(atJob(FeatureIds::kZdrvDeviceSpecialFeatures),
                                                                   {selected});
    m_pFeatureServices->GetBooleanFeature(atJob(FeatureOf(*entry))).SetValue(false);
    m_pFeatureServices->GetOptionFeature(atJob(FeatureIds::kZdrvDeviceSpecialFeatures)).SetValue(ValueId());
}

void UISpecialFeatureHandler::refreshSpecialFeatures() {
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
    std::vector<ValueId> listed;
    for (std::size_t i = 0; i < UIConstants::kSpecialFeatureCount; ++i) {
        const UIConstants::SpecialFeatureRow& row = UIConstants::kSpecialFeatures[i];
        const int switchFeature = FeatureOf(row);
        const CZString text = DisplayTextOf(row);
        bool on = false;
        m_pFeatureServices->GetBooleanFeature(atJob(switchFeature)).GetValue(on);
        if (isFeatureApplicable(switchFeature, text, nullptr)) {
            if (on)
                listed.push_back(
                    capabilities.GetValueIdForStringValue(feature(FeatureIds::kZdrvDeviceSpecialFeatures), text, text));
        } else if (on) {
            m_pFeatureServices->GetBooleanFeature(atJob(switchFeature)).SetValue(false);
        }
    }
    capabilities.SetSupportedValues(atJob(FeatureIds::kZdrvDeviceSpecialFeatures), listed, false);
    m_pFeatureServices->GetOptionFeature(atJob(FeatureIds::kZdrvDeviceSpecialFeatures)).SetValue(ValueId());
}

bool UISpecialFeatureHandler::isFeatureListed(const CZString& text) {
    std::vector<ValueId> values;
    m_pIntegrators->GetCapabilitiesManager().GetSupportedValues(atJob(FeatureIds::kZdrvDeviceSpecialFeatures), values);
    for (const ValueId& value : values)
        if (value.GetValueEnum() != ValueIds::kAny_Unspecified && value.GetDisplayString().Compare(text) == 0)
            return true;
    return false;
}

bool UISpecialFeatureHandler::isFeatureApplicable(int switchFeature, const CZString& text, HWND window) {
    std::vector<ValueId> jobTypes;
    m_pIntegrators->GetCapabilitiesManager().GetSupportedValues(atJob(FeatureIds::kZdrvJobType), jobTypes);
    const auto offersJobType = [&](int type) {
        for (const ValueId& value : jobTypes)
            if (value.GetValueEnum() == type) return true;
        return false;
    };
    const auto current = [this](int number) {
        ValueId value;
        m_pFeatureServices->GetOptionFeature(atJob(number)).GetValue(value, FeatureRef::UFAE_NO_ASSERT);
        return value.GetValueEnum();
    };
    const auto supported = [this](int number) { return m_pFeatureServices->IsFeatureSupported(atJob(number), true); };
    const auto accountingPrompt = [&] {
        return supported(kSpecialAccountingSystem) &&
               current(kSpecialFamily) != ValueIds::kZdrvPrinterControllerFamily_ZdrvQuenta;
    };
    bool applicable;
    bool specific = true;
    switch (switchFeature) {
        case kSpecialAdvancedSecurePrint: applicable = offersJobType(ValueIds::kZdrvJobType_SecurePrint); break;
        case kSpecialRemoveDelayPrint: applicable = offersJobType(ValueIds::kZdrvJobType_DelayedPrint); break;
        case kSpecialColorCodeInDocName:
            applicable = current(kSpecialPdl) == ValueIds::kZdrvDriverPdl_PdlPs &&
                         current(FeatureIds::kZdrvColorcapability) == kSpecialColor &&
                         current(kSpecialFamily) != ValueIds::kZdrvPrinterControllerFamily_ZdrvQuillsp;
            break;
        case kSpecialRemoveSavedJob: applicable = offersJobType(ValueIds::kZdrvJobType_Save); break;
        case kSpecialAccountingPrompt: applicable = accountingPrompt(); break;
        case kSpecialCustomAccountingPrompt:
            applicable = !(current(FeatureIds::kZdrvColorcapability) == kSpecialMono &&
                           (!supported(kSpecialLanFax) || current(kSpecialLanFax) == kSpecialLanFaxNotInstalled)) &&
                         accountingPrompt();
            break;
        default:
            applicable = supported(switchFeature);
            specific = false;
            break;
    }
    if (!applicable) warnNotAvailable(window, text, specific);
    return applicable;
}

void UISpecialFeatureHandler::warnNotAvailable(HWND window, const CZString& text, bool clearCodeField) {
    if (window) {
        CZString message;
        message.Format(TextResourceLoader::LoadStringW(kSpecialNotAvailableText).c_str(), text.c_str());
        const CZString caption = TextResourceLoader::LoadStringW(kSpecialNotAvailableCaption);
        MessageBoxW(window, message.c_str(), caption.c_str(), MB_ICONWARNING | MB_OK);
    }
    if (clearCodeField) clearCode();
}
