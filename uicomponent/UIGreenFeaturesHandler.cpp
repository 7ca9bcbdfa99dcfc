#include "uicomponent/UIGreenFeaturesHandler.h"
#include <memory>
#include <vector>
#include "constraintengine/Condition.h"
#include "constraintengine/ConstrainableFeature.h"
#include "constraintengine/ConstraintMkIIDefinition.h"
#include "constraintengine/ConstraintMkIIOptions.h"
#include "constraintengine/DisableCondition.h"
#include "constraintengine/IConstraintsIntegratorMkII.h"
#include "constraintengine/ValSet.h"
#include "datamodel/datamodeldll/CapabilitiesNode.h"
#include "datamodel/datamodeldll/EventNotification.h"
#include "datamodel/datamodeldll/FeatureServices.h"
#include "datamodel/datamodeldll/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/SourceDataIntegratorInterfaces.h"

using namespace DataModelIds;

namespace {
namespace green {
constexpr int kJob = 2;
constexpr int kJobType = 36;
constexpr int kSides = 46;
constexpr int kDraftMode = 54;
constexpr int kTonerSaver = 150;
constexpr int kPageLayout = 215;
constexpr int kPrinterName = 255;
constexpr int kJobSheets = 706;
constexpr int kGreenFeatures = 798;
constexpr int kDeviceGreenBanner = 812;

constexpr int kSetDuplex = 2285;
constexpr int kBannerOff = 2286;
constexpr int kSetDraftMode = 2287;
constexpr int kSetTwoUp = 2288;
constexpr int kSetProofPrint = 2289;
constexpr int kOffTabButtonState = 2291;
constexpr int kSetDuplexState = 2293;
constexpr int kBannerOffState = 2294;
constexpr int kSetDraftModeState = 2295;
constexpr int kSetTwoUpState = 2296;
constexpr int kSetProofPrintState = 2297;

constexpr int kUnspecified = 5001;
constexpr int kOneSided = 5420;
constexpr int kTwoSidedLongEdge = 5421;
constexpr int kTwoSidedShortEdge = 5422;
constexpr int kTonerStandard = 7060;
constexpr int kTwoUp = 7241;
constexpr int kProofPrint = 7899;
constexpr int kJobStartSheet = 9587;
constexpr int kGreenFeaturesDisabled = 9781;
constexpr int kHideGreenBanner = 9800;
constexpr int kTurnOffBanner = 20308;
constexpr int kTurnOnBanner = 20309;
constexpr int kProofEnabled = 20310;
constexpr int kProofDisabled = 20311;

const unsigned kCapabilityPriority = 26017;

// A real feature, its check box and the box's "-state" feature.
struct GreenPair {
    int real;
    int box;
    int state;
};
// In the order in which supported-changed withdraws the boxes.
const GreenPair kPairs[] = {{kJobType, kSetProofPrint, kSetProofPrintState},
                            {kSides, kSetDuplex, kSetDuplexState},
                            {kTonerSaver, kSetDraftMode, kSetDraftModeState},
                            {kPageLayout, kSetTwoUp, kSetTwoUpState},
                            {kJobSheets, kBannerOff, kBannerOffState}};

const GreenPair* FindPair(int real) {
    for (const GreenPair& pair : kPairs)
        if (pair.real == real) return &pair;
    return nullptr;
}

ValueId Value(int number) { return UIRuleHandler::value(number); }

Condition Is(int feature, int value) {
    return Condition(ConstrainableFeature(UIRuleHandler::feature(feature)), EQUAL_TO, Value(value));
}
Condition IsNot(int feature, int value) {
    return Condition(ConstrainableFeature(UIRuleHandler::feature(feature)), NOT_EQUAL_TO, Value(value));
}
Condition IsBool(int feature, bool value) {
    return Condition(ConstrainableFeature(UIRuleHandler::feature(feature)), EQUAL_TO, value);
}
Condition Disable(int feature) {
    return Condition(DisableCondition(ConstrainableFeature(UIRuleHandler::feature(feature)), SET_INCLUDE, ValSet()));
}
}  // namespace green
}  // namespace

using namespace green;

UIGreenFeaturesHandler::~UIGreenFeaturesHandler() = default;

void UIGreenFeaturesHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) {
    UIRuleHandler::IntegrateSourceData(integrators);
    declareFeatures();
    addConstraintRows();
}

void UIGreenFeaturesHandler::declareFeatures() {
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
    const auto boolean = [this](const char16_t* keyword, int number) {
        declarePrivateFeature(keyword, number, AttributeValue::AVTE_BOOLEAN, DDSE_DRIVER_DEFAULTS_IGNORES);
    };
    boolean(u"zdrv-priv-ui-green-set-draft-mode", kSetDraftMode);
    boolean(u"zdrv-priv-ui-green-set-smart-2-up", kSetTwoUp);
    boolean(u"zdrv-priv-ui-green-set-duplex", kSetDuplex);
    const FeatureId banner = declarePrivateFeature(u"zdrv-priv-ui-green-banner-off", kBannerOff,
                                                   AttributeValue::AVTE_OPTION, DDSE_DRIVER_DEFAULTS_IGNORES);
    const FeatureId proof = declarePrivateFeature(u"zdrv-priv-ui-green-set-smart-proof-print", kSetProofPrint,
                                                  AttributeValue::AVTE_OPTION, DDSE_DRIVER_DEFAULTS_IGNORES);
    capabilities.AddStateOnlyFeature(CZString(u"zdrv-priv-ui-green-offtab-button-state"),
                                     static_cast<tagFeatureEnum>(kOffTabButtonState), DM_MODE_DOCUMENT, true);
    boolean(u"zdrv-priv-ui-green-set-draft-mode-state", kSetDraftModeState);
    boolean(u"zdrv-priv-ui-green-set-smart-2-up-state", kSetTwoUpState);
    boolean(u"zdrv-priv-ui-green-set-duplex-state", kSetDuplexState);
    boolean(u"zdrv-priv-ui-green-banner-off-state", kBannerOffState);
    boolean(u"zdrv-priv-ui-green-set-smart-proof-print-state", kSetProofPrintState);
    declarePrivateValue(banner, u"zdrv-priv-ui-green-turn-off-banner-page", kTurnOffBanner);
    declarePrivateValue(banner, u"zdrv-priv-ui-green-turn-on-banner-page", kTurnOnBanner);
    declarePrivateValue(proof, u"zdrv-priv-ui-green-smart-proof-enabled", kProofEnabled);
    declarePrivateValue(proof, u"zdrv-priv-ui-green-smart-proof-disabled", kProofDisabled);

    std::vector<FeatureId> all;
    for (int number : {kSetDraftMode, kSetTwoUp, kSetDuplex, kBannerOff, kSetProofPrint, kOffTabButtonState,
                       kSetDraftModeState, kSetTwoUpState, kSetDuplexState, kBannerOffState, kSetProofPrintState})
        all.push_back(feature(number));
    const FeatureIdWithContext job;
    capabilities.AddSupportedFeatures(job, all, true);
    capabilities.SetRequiredFeatures(job, all, true);
    capabilities.SetSupportedValues(atJob(kBannerOff), {Value(kTurnOffBanner), Value(kTurnOnBanner)}, false);
    capabilities.SetSupportedValues(atJob(kSetProofPrint), {Value(kProofEnabled), Value(kProofDisabled)}, false);

    ListOfFeaturesRef defaults = m_pIntegrators->GetDefaultSettings();
    defaults.GetBooleanFeature(feature(kSetDuplex)).SetValue(false);
    defaults.GetOptionFeature(feature(kBannerOff)).SetValue(Value(kTurnOnBanner));
    defaults.GetOptionFeature(feature(kSetProofPrint)).SetValue(Value(kProofDisabled));
    for (int number :
         {kSetDraftMode, kSetTwoUp, kSetDuplexState, kBannerOffState, kSetProofPrintState, kSetDraftModeState,
          kSetTwoUpState})
        defaults.GetBooleanFeature(feature(number)).SetValue(false);
}

// Rows 2 to 11 come in pairs, so the engine keeps each box and its real
// feature in step in both directions.
void UIGreenFeaturesHandler::addConstraintRows() {
    const ValSet oneSidedOrUnspecified(static_cast<tagValueEnum>(kOneSided), static_cast<tagValueEnum>(kUnspecified));
    const ConstrainableFeature sides(feature(kSides));
    const ConstraintMkIIOptions hide(ConstraintMkIIOptions::DBE_DISABLE_CONTROLS_AND_HIDE);
    const ConstraintMkIIOptions nothing(ConstraintMkIIOptions::DBE_DISABLE_NOTHING);
    const ConstraintMkIIOptions controls(ConstraintMkIIOptions::DBE_DISABLE_CONTROLS);
    const struct {
        Condition when, then;
        const ConstraintMkIIOptions& options;
    } rows[] = {
        {Is(kGreenFeatures, kGreenFeaturesDisabled), Disable(kOffTabButtonState), hide},
        {Condition(sides, NOT_EQUAL_TO, oneSidedOrUnspecified), IsBool(kSetDuplex, true), nothing},
        {Condition(sides, EQUAL_TO, oneSidedOrUnspecified), IsBool(kSetDuplex, false), nothing},
        {IsNot(kJobSheets, kJobStartSheet), Is(kBannerOff, kTurnOffBanner), nothing},
        {Is(kJobSheets, kJobStartSheet), Is(kBannerOff, kTurnOnBanner), nothing},
        {IsNot(kTonerSaver, kTonerStandard), IsBool(kSetDraftMode, false), nothing},
        {Is(kTonerSaver, kTonerStandard), IsBool(kSetDraftMode, true), nothing},
        {IsNot(kPageLayout, kTwoUp), IsBool(kSetTwoUp, false), nothing},
        {Is(kPageLayout, kTwoUp), IsBool(kSetTwoUp, true), nothing},
        {IsNot(kJobType, kProofPrint), Is(kSetProofPrint, kProofDisabled), nothing},
        {Is(kJobType, kProofPrint), Is(kSetProofPrint, kProofEnabled), nothing},
        {IsBool(kSetDuplexState, true), Disable(kSetDuplex), controls},
        {IsBool(kBannerOffState, true), Disable(kBannerOff), controls},
        {IsBool(kSetDraftModeState, true), Disable(kSetDraftMode), controls},
        {IsBool(kSetTwoUpState, true), Disable(kSetTwoUp), controls},
        {IsBool(kSetProofPrintState, true), Disable(kSetProofPrint), controls},
    };
    for (const auto& row : rows) {
        ConstraintMkIIDefinitionSharedPtr definition(new ConstraintMkIIDefinition(row.when, row.then, row.options));
        m_pIntegrators->GetConstraintsIntegrator().AddConstraintDefinition(definition);
    }
}

void UIGreenFeaturesHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, anywhere(kPrinterName),
                                        FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), OBSERVER_PRIORITY_FEATURE_SYNC);
    observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, atJob(kJobSheets), OBSERVER_PRIORITY_FEATURE_SYNC);
    observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, atJob(kTonerSaver), OBSERVER_PRIORITY_FEATURE_SYNC);
    const auto capability = [&](std::initializer_list<int> features, FeatureChangeEnum change) {
        for (int number : features)
            observerInterfaces.RegisterObserver(*this, SETTINGS_CAPABILITIES, atJob(number), FeatureChangeId(change),
                                                kCapabilityPriority);
    };
    capability({kSides, kJobType}, FEAT_CHANGE_VALUE_CHANGED);
    capability({kTonerSaver, kJobSheets, kSides, kJobType, kPageLayout}, FEAT_CHANGE_SUPPORTED_CHANGED);
    capability({kSides, kJobSheets, kTonerSaver, kPageLayout, kJobType}, FEAT_CHANGE_STATE_CHANGED);
}

void UIGreenFeaturesHandler::onFeatureChange(int instance, int change, int featureNumber,
                                             const FeatureIdWithContext&) {
    if (instance == SETTINGS_CURRENT) {
        if (featureNumber == kTonerSaver || featureNumber == kJobSheets)
            requestTreeViewRefresh();
        else if (featureNumber == kPrinterName)
            updateSupportedGreenFeatures();
        return;
    }
    if (instance != SETTINGS_CAPABILITIES) return;
    const GreenPair* pair = FindPair(featureNumber);
    if (!pair) return;
    if (change == FEAT_CHANGE_STATE_CHANGED) {
        mirrorDisabledState(featureNumber);
    } else if (change == FEAT_CHANGE_VALUE_CHANGED) {
        if (featureNumber == kJobType && !offers(kJobType, kProofPrint))
            withdraw(kSetProofPrint);
        else if (featureNumber == kSides)
            updateDuplexSupport();
    } else if (change == FEAT_CHANGE_SUPPORTED_CHANGED) {
        if (!supported(featureNumber)) withdraw(pair->box);
    }
}

void UIGreenFeaturesHandler::requestTreeViewRefresh() {
    m_pFeatureServices->ProcessEvent(
        EventWithFeatureNotification(EventId(EVENT_DRIVER_UI_REFRESH_TREE_VIEW), atJob(kJob)));
}

void UIGreenFeaturesHandler::mirrorDisabledState(int featureNumber) {
    if (!m_pFeatureServices) return;
    std::unique_ptr<FeatureRef> real = m_pFeatureServices->GetFeature(atJob(featureNumber));
    std::unique_ptr<CapabilitiesNode> node = real ? real->GetCapabilities() : nullptr;
    if (!node) return;
    m_pFeatureServices->GetBooleanFeature(atJob(FindPair(featureNumber)->state))
        .SetValue(node->GetInterpretedState().IsDisabled());
}

bool UIGreenFeaturesHandler::supported(int featureNumber) {
    return m_pIntegrators && m_pIntegrators->GetCapabilitiesManager().IsFeatureSupported(atJob(featureNumber), true, true);
}

bool UIGreenFeaturesHandler::offers(int featureNumber, int valueNumber) {
    if (!m_pIntegrators) return true;
    std::vector<ValueId> values;
    m_pIntegrators->GetCapabilitiesManager().GetSupportedValues(atJob(featureNumber), values);
    for (const ValueId& value : values)
        if (value.GetValueEnum() == valueNumber) return true;
    return false;
}

void UIGreenFeaturesHandler::withdraw(int greenFeature) {
    if (m_pIntegrators) m_pIntegrators->GetCapabilitiesManager().MakeFeatureUnsupported(atJob(greenFeature));
}

void UIGreenFeaturesHandler::updateDuplexSupport() {
    if (!supported(kSides)) {
        withdraw(kSetDuplex);
        return;
    }
    if (offers(kSides, kTwoSidedLongEdge) || offers(kSides, kTwoSidedShortEdge)) return;
    withdraw(kSetDuplex);
}

void UIGreenFeaturesHandler::updateSupportedGreenFeatures() {
    if (!supported(kJobType) || !offers(kJobType, kProofPrint)) withdraw(kSetProofPrint);
    if (!supported(kDraftMode) && !supported(kTonerSaver)) withdraw(kSetDraftMode);
    if (!supported(kJobSheets)) {
        withdraw(kBannerOff);
    } else {
        ValueId banner;
        m_pFeatureServices->GetOptionFeature(atJob(kDeviceGreenBanner)).GetValue(banner, FeatureRef::UFAE_NO_ASSERT);
        if (banner.GetValueEnum() == kHideGreenBanner) withdraw(kBannerOff);
    }
    if (!supported(kPageLayout)) withdraw(kSetTwoUp);
}
