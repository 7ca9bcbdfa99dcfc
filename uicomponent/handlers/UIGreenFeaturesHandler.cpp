/*
 * Declares the private eco check boxes, ties them to real printer features by constraint rows and
 * then follows changes of those features. IntegrateSourceData sets up features, values, defaults
 * and rows. RegisterForCurrentSettingsChanges subscribes to current settings and capabilities, and
 * onFeatureChange sorts the notifications by settings instance, then by kind of change. kEcoPairs
 * links each real feature to its box and its state feature, and both the mirroring and the
 * withdrawing rely on it. Withdrawing goes through the capabilities manager and has no counterpart
 * here that brings a box back.
 */
#include "uicomponent/handlers/UIGreenFeaturesHandler.h"
#include <memory>
#include <vector>
#include "constraintengine/rules/conditions/Condition.h"
#include "constraintengine/rules/features/ConstrainableFeature.h"
#include "constraintengine/rules/constraints/ConstraintMkIIDefinition.h"
#include "constraintengine/rules/features/ConstraintMkIIOptions.h"
#include "constraintengine/rules/conditions/DisableCondition.h"
#include "constraintengine/engines/IConstraintsIntegratorMkII.h"
#include "constraintengine/rules/features/ValSet.h"
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {
namespace green {
// Read only to learn whether the device hides its green banner page. It belongs to no pair.
constexpr int kEcoDeviceGreenBanner = 812;

// Numbers of the private features. Each box has a partner ending in State that holds whether its
// real feature is disabled.
constexpr int kEcoSetDuplex = 2285;
constexpr int kEcoBannerOff = 2286;
constexpr int kEcoSetDraftMode = 2287;
constexpr int kEcoSetTwoUp = 2288;
constexpr int kEcoSetProofPrint = 2289;
constexpr int kEcoOffTabButtonState = 2291;
constexpr int kEcoSetDuplexState = 2293;
constexpr int kEcoBannerOffState = 2294;
constexpr int kEcoSetDraftModeState = 2295;
constexpr int kEcoSetTwoUpState = 2296;
constexpr int kEcoSetProofPrintState = 2297;

constexpr int kEcoTwoUp = ValueIds::kZdrvPageLayout_2Up;
constexpr int kEcoHideGreenBanner = ValueIds::kZdrvDeviceGreenBannerPage_HideGreenBannerPage;
// Values of the two option boxes. Banner and proof print have named values where the other three
// boxes are booleans.
constexpr int kEcoTurnOffBanner = 20308;
constexpr int kEcoTurnOnBanner = 20309;
constexpr int kEcoProofEnabled = 20310;
constexpr int kEcoProofDisabled = 20311;

// Shared by the capability subscriptions, whereas the current-settings ones use the feature sync
// priority.
const unsigned kEcoCapabilityPriority = 26017;

// A real feature, its check box and the box's "-state" feature.
struct GreenPair {
    int real;
    int box;
    int state;
};
// In the order in which supported-changed withdraws the boxes.
const GreenPair kEcoPairs[] = {{FeatureIds::kZdrvJobType, kEcoSetProofPrint, kEcoSetProofPrintState},
                               {FeatureIds::kSides, kEcoSetDuplex, kEcoSetDuplexState},
                               {FeatureIds::kTonerSaver, kEcoSetDraftMode, kEcoSetDraftModeState},
                               {FeatureIds::kZdrvPageLayout, kEcoSetTwoUp, kEcoSetTwoUpState},
                               {FeatureIds::kJobSheets, kEcoBannerOff, kEcoBannerOffState}};

// Null means that the feature drives no box. onFeatureChange uses this to drop notifications that
// do not concern it.
const GreenPair* FindEcoPair(int real) {
    for (const GreenPair& pair : kEcoPairs)
        if (pair.real == real) return &pair;
    return nullptr;
}

ValueId EcoValue(int number) { return UIRuleHandler::value(number); }

// The builders below keep the constraint table short. EcoIs and EcoIsNot compare with an option
// value, EcoIsBool with a boolean, and EcoDisable serves as the consequence of a row.
Condition EcoIs(int feature, int value) {
    return Condition(ConstrainableFeature(UIRuleHandler::feature(feature)), EQUAL_TO, EcoValue(value));
}
Condition EcoIsNot(int feature, int value) {
    return Condition(ConstrainableFeature(UIRuleHandler::feature(feature)), NOT_EQUAL_TO, EcoValue(value));
}
Condition EcoIsBool(int feature, bool value) {
    return Condition(ConstrainableFeature(UIRuleHandler::feature(feature)), EQUAL_TO, value);
}
Condition EcoDisable(int feature) {
    return Condition(DisableCondition(ConstrainableFeature(UIRuleHandler::feature(feature)), SET_INCLUDE, ValSet()));
}
}  // namespace green
}  // namespace

using namespace green;

UIGreenFeaturesHandler::~UIGreenFeaturesHandler() = default;

// The constraint rows name the private features, so these must be declared before the rows are
// added.
void UIGreenFeaturesHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) {
    UIRuleHandler::IntegrateSourceData(integrators);
    declareFeatures();
    addConstraintRows();
}

// Each private feature is declared, made supported and required at job level, and given values or
// a default, in that order, since the later calls refer to what the earlier ones have created.
void UIGreenFeaturesHandler::declareFeatures() {
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
    const auto boolean = [this](const char16_t* keyword, int number) {
        declarePrivateFeature(keyword, number, AttributeValue::AVTE_BOOLEAN, DDSE_DRIVER_DEFAULTS_IGNORES);
    };
    boolean(u"zdrv-priv-ui-green-set-draft-mode", kEcoSetDraftMode);
    boolean(u"zdrv-priv-ui-green-set-smart-2-up", kEcoSetTwoUp);
    boolean(u"zdrv-priv-ui-green-set-duplex", kEcoSetDuplex);
    // The returned ids are kept for banner and proof because their option values are declared
    // against them further down.
    const FeatureId banner = declarePrivateFeature(u"zdrv-priv-ui-green-banner-off", kEcoBannerOff,
                                                   AttributeValue::AVTE_OPTION, DDSE_DRIVER_DEFAULTS_IGNORES);
    const FeatureId proof = declarePrivateFeature(u"zdrv-priv-ui-green-set-smart-proof-print", kEcoSetProofPrint,
                                                  AttributeValue::AVTE_OPTION, DDSE_DRIVER_DEFAULTS_IGNORES);
    // Added as a state-only feature, so it gets no default value below. The first constraint row
    // disables it.
    capabilities.AddStateOnlyFeature(CZString(u"zdrv-priv-ui-green-offtab-button-state"),
                                     static_cast<tagFeatureEnum>(kEcoOffTabButtonState), DM_MODE_DOCUMENT, true);
    boolean(u"zdrv-priv-ui-green-set-draft-mode-state", kEcoSetDraftModeState);
    boolean(u"zdrv-priv-ui-green-set-smart-2-up-state", kEcoSetTwoUpState);
    boolean(u"zdrv-priv-ui-green-set-duplex-state", kEcoSetDuplexState);
    boolean(u"zdrv-priv-ui-green-banner-off-state", kEcoBannerOffState);
    boolean(u"zdrv-priv-ui-green-set-smart-proof-print-state", kEcoSetProofPrintState);
    declarePrivateValue(banner, u"zdrv-priv-ui-green-turn-off-banner-page", kEcoTurnOffBanner);
    declarePrivateValue(banner, u"zdrv-priv-ui-green-turn-on-banner-page", kEcoTurnOnBanner);
    declarePrivateValue(proof, u"zdrv-priv-ui-green-smart-proof-enabled", kEcoProofEnabled);
    declarePrivateValue(proof, u"zdrv-priv-ui-green-smart-proof-disabled", kEcoProofDisabled);

    // All eleven private features: five boxes, their five state features and the button state. A
    // new private feature has to be added here as well, or it is not made supported.
    std::vector<FeatureId> all;
    for (int number : {kEcoSetDraftMode, kEcoSetTwoUp, kEcoSetDuplex, kEcoBannerOff, kEcoSetProofPrint, kEcoOffTabButtonState,
                       kEcoSetDraftModeState, kEcoSetTwoUpState, kEcoSetDuplexState, kEcoBannerOffState, kEcoSetProofPrintState})
        all.push_back(feature(number));
    const FeatureIdWithContext job;
    capabilities.AddSupportedFeatures(job, all, true);
    capabilities.SetRequiredFeatures(job, all, true);
    // The option boxes offer only their two private values. The boolean boxes need no such list.
    capabilities.SetSupportedValues(atJob(kEcoBannerOff), {EcoValue(kEcoTurnOffBanner), EcoValue(kEcoTurnOnBanner)}, false);
    capabilities.SetSupportedValues(atJob(kEcoSetProofPrint), {EcoValue(kEcoProofEnabled), EcoValue(kEcoProofDisabled)}, false);

    // Each box starts as not chosen. For the banner box that is the turn-on value, because the box
    // stands for switching the banner off.
    ListOfFeaturesRef defaults = m_pIntegrators->GetDefaultSettings();
    defaults.GetBooleanFeature(feature(kEcoSetDuplex)).SetValue(false);
    defaults.GetOptionFeature(feature(kEcoBannerOff)).SetValue(EcoValue(kEcoTurnOnBanner));
    defaults.GetOptionFeature(feature(kEcoSetProofPrint)).SetValue(EcoValue(kEcoProofDisabled));
    // The remaining booleans, with the five state features among them: nothing counts as disabled
    // until mirrorDisabledState finds otherwise.
    for (int number :
         {kEcoSetDraftMode, kEcoSetTwoUp, kEcoSetDuplexState, kEcoBannerOffState, kEcoSetProofPrintState, kEcoSetDraftModeState,
          kEcoSetTwoUpState})
        defaults.GetBooleanFeature(feature(number)).SetValue(false);
}

// Rows 2 to 11 come in pairs, so the engine keeps each box and its real
// feature in step in both directions.
void UIGreenFeaturesHandler::addConstraintRows() {
    // An unspecified "sides" is treated like one-sided, so the duplex box is set only for a value
    // that is neither of the two.
    const ValSet oneSidedOrUnspecified(ValueIds::kSides_OneSided, ValueIds::kAny_Unspecified);
    const ConstrainableFeature sides{feature(FeatureIds::kSides)};
    // Only the row for disabled green features hides its control. The pair rows disable nothing,
    // and the state rows disable the box but leave it visible.
    const ConstraintMkIIOptions hide(ConstraintMkIIOptions::DBE_DISABLE_CONTROLS_AND_HIDE);
    const ConstraintMkIIOptions nothing(ConstraintMkIIOptions::DBE_DISABLE_NOTHING);
    const ConstraintMkIIOptions controls(ConstraintMkIIOptions::DBE_DISABLE_CONTROLS);
    // The conditions of a pair are complementary, so exactly one of its rows applies to any value.
    // A "sides" of two-sided long edge meets the first duplex row and sets the box to true, and
    // one-sided meets the second and sets it to false. The last five rows disable a box while its
    // state feature is true. options is a reference, so the option objects must be declared before
    // this table and live as long as it does.
    const struct {
        Condition when, then;
        const ConstraintMkIIOptions& options;
    } rows[] = {
        {EcoIs(FeatureIds::kZdrvGreenFeatures, ValueIds::kZdrvGreenFeatures_GreenFeaturesDisabled),
         EcoDisable(kEcoOffTabButtonState), hide},
        {Condition(sides, NOT_EQUAL_TO, oneSidedOrUnspecified), EcoIsBool(kEcoSetDuplex, true), nothing},
        {Condition(sides, EQUAL_TO, oneSidedOrUnspecified), EcoIsBool(kEcoSetDuplex, false), nothing},
        {EcoIsNot(FeatureIds::kJobSheets, ValueIds::kJobSheets_JobStartSheet), EcoIs(kEcoBannerOff, kEcoTurnOffBanner),
         nothing},
        {EcoIs(FeatureIds::kJobSheets, ValueIds::kJobSheets_JobStartSheet), EcoIs(kEcoBannerOff, kEcoTurnOnBanner),
         nothing},
        {EcoIsNot(FeatureIds::kTonerSaver, ValueIds::kTonerSaver_Standard), EcoIsBool(kEcoSetDraftMode, false),
         nothing},
        {EcoIs(FeatureIds::kTonerSaver, ValueIds::kTonerSaver_Standard), EcoIsBool(kEcoSetDraftMode, true), nothing},
        {EcoIsNot(FeatureIds::kZdrvPageLayout, kEcoTwoUp), EcoIsBool(kEcoSetTwoUp, false), nothing},
        {EcoIs(FeatureIds::kZdrvPageLayout, kEcoTwoUp), EcoIsBool(kEcoSetTwoUp, true), nothing},
        {EcoIsNot(FeatureIds::kZdrvJobType, ValueIds::kZdrvJobType_ProofPrint),
         EcoIs(kEcoSetProofPrint, kEcoProofDisabled), nothing},
        {EcoIs(FeatureIds::kZdrvJobType, ValueIds::kZdrvJobType_ProofPrint), EcoIs(kEcoSetProofPrint, kEcoProofEnabled),
         nothing},
        {EcoIsBool(kEcoSetDuplexState, true), EcoDisable(kEcoSetDuplex), controls},
        {EcoIsBool(kEcoBannerOffState, true), EcoDisable(kEcoBannerOff), controls},
        {EcoIsBool(kEcoSetDraftModeState, true), EcoDisable(kEcoSetDraftMode), controls},
        {EcoIsBool(kEcoSetTwoUpState, true), EcoDisable(kEcoSetTwoUp), controls},
        {EcoIsBool(kEcoSetProofPrintState, true), EcoDisable(kEcoSetProofPrint), controls},
    };
    for (const auto& row : rows) {
        // Each row becomes a definition of its own on the heap, held by a shared pointer, so it
        // does not depend on the local table.
        ConstraintMkIIDefinitionSharedPtr definition(new ConstraintMkIIDefinition(row.when, row.then, row.options));
        m_pIntegrators->GetConstraintsIntegrator().AddConstraintDefinition(definition);
    }
}

// The subscriptions match the branches of onFeatureChange: a feature or kind of change handled
// there must also be registered here, otherwise the branch never runs.
void UIGreenFeaturesHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    // Only a changed value of the printer name matters, in whatever context it is set. The two
    // registrations after it name no particular kind of change.
    observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, anywhere(FeatureIds::kZdrvPrinterName),
                                        FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), OBSERVER_PRIORITY_FEATURE_SYNC);
    observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, atJob(FeatureIds::kJobSheets),
                                        OBSERVER_PRIORITY_FEATURE_SYNC);
    observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, atJob(FeatureIds::kTonerSaver),
                                        OBSERVER_PRIORITY_FEATURE_SYNC);
    // Registers several job-level features for one kind of capability change. The lambda captures
    // by reference, so it may only be used within this call.
    const auto capability = [&](std::initializer_list<int> features, FeatureChangeEnum change) {
        for (int number : features)
            observerInterfaces.RegisterObserver(*this, SETTINGS_CAPABILITIES, atJob(number), FeatureChangeId(change),
                                                kEcoCapabilityPriority);
    };
    // Only these two need watching for changed values, because their boxes depend on particular
    // values being offered: two-sided printing and proof print.
    capability({FeatureIds::kSides, FeatureIds::kZdrvJobType}, FEAT_CHANGE_VALUE_CHANGED);
    capability({FeatureIds::kTonerSaver, FeatureIds::kJobSheets, FeatureIds::kSides, FeatureIds::kZdrvJobType,
                FeatureIds::kZdrvPageLayout},
               FEAT_CHANGE_SUPPORTED_CHANGED);
    capability({FeatureIds::kSides, FeatureIds::kJobSheets, FeatureIds::kTonerSaver, FeatureIds::kZdrvPageLayout,
                FeatureIds::kZdrvJobType},
               FEAT_CHANGE_STATE_CHANGED);
}

// Current settings lead to a tree refresh or a new look at the printer, and capabilities to
// mirroring or withdrawing. Other settings instances are ignored.
void UIGreenFeaturesHandler::onFeatureChange(int instance, int change, int featureNumber,
                                             const FeatureIdWithContext&) {
    if (instance == SETTINGS_CURRENT) {
        if (featureNumber == FeatureIds::kTonerSaver || featureNumber == FeatureIds::kJobSheets)
            requestTreeViewRefresh();
        else if (featureNumber == FeatureIds::kZdrvPrinterName)
            updateSupportedGreenFeatures();
        return;
    }
    if (instance != SETTINGS_CAPABILITIES) return;
    const GreenPair* pair = FindEcoPair(featureNumber);
    if (!pair) return;
    if (change == FEAT_CHANGE_STATE_CHANGED) {
        mirrorDisabledState(featureNumber);
    } else if (change == FEAT_CHANGE_VALUE_CHANGED) {
        // The job type can stay supported and still lose proof print, which is why the offered
        // values are examined and not just the feature.
        if (featureNumber == FeatureIds::kZdrvJobType &&
            !offers(FeatureIds::kZdrvJobType, ValueIds::kZdrvJobType_ProofPrint))
            withdraw(kEcoSetProofPrint);
        else if (featureNumber == FeatureIds::kSides)
            updateDuplexSupport();
    } else if (change == FEAT_CHANGE_SUPPORTED_CHANGED) {
        // Only the loss of support is acted on. When the page layout becomes unsupported, its pair
        // gives box 2288, which is withdrawn. When it becomes supported again, nothing happens.
        if (!supported(featureNumber)) withdraw(pair->box);
    }
}

void UIGreenFeaturesHandler::requestTreeViewRefresh() {
    m_pFeatureServices->ProcessEvent(
        EventWithFeatureNotification(EventId(EVENT_DRIVER_UI_REFRESH_TREE_VIEW), atJob(FeatureIds::kZdrvJob)));
}

// Copies the disabled state in both directions, so the box is released once the real feature is
// enabled again. If toner saving becomes disabled, feature 2295 turns true and its constraint row
// disables box 2287.
void UIGreenFeaturesHandler::mirrorDisabledState(int featureNumber) {
    if (!m_pFeatureServices) return;
    std::unique_ptr<FeatureRef> real = m_pFeatureServices->GetFeature(atJob(featureNumber));
    // Without the feature or its capabilities node there is no state to copy, and the state
    // feature keeps its last value.
    std::unique_ptr<CapabilitiesNode> node = real ? real->GetCapabilities() : nullptr;
    if (!node) return;
    // The pair is used without a null test. The caller must pass a real feature listed in
    // kEcoPairs, as onFeatureChange has made sure of.
    m_pFeatureServices->GetBooleanFeature(atJob(FindEcoPair(featureNumber)->state))
        .SetValue(node->GetInterpretedState().IsDisabled());
}

// Answers false before integration. The callers then ask for a withdrawal, which does nothing
// either without the integrators.
bool UIGreenFeaturesHandler::supported(int featureNumber) {
    return m_pIntegrators && m_pIntegrators->GetCapabilitiesManager().IsFeatureSupported(atJob(featureNumber), true, true);
}

bool UIGreenFeaturesHandler::offers(int featureNumber, int valueNumber) {
    // With no integrators there is no list to search, and the value counts as offered so that its
    // absence is no ground for a withdrawal.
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

// One two-sided value is enough to keep the box, whether it binds on the long or the short edge.
void UIGreenFeaturesHandler::updateDuplexSupport() {
    if (!supported(FeatureIds::kSides)) {
        withdraw(kEcoSetDuplex);
        return;
    }
    if (offers(FeatureIds::kSides, ValueIds::kSides_TwoSidedLongEdge) ||
        offers(FeatureIds::kSides, ValueIds::kSides_TwoSidedShortEdge))
        return;
    withdraw(kEcoSetDuplex);
}

// Looks at support as it stands for the current printer name, without waiting for capability
// notifications. The duplex box is not examined here: changes of "sides" decide about it.
void UIGreenFeaturesHandler::updateSupportedGreenFeatures() {
    if (!supported(FeatureIds::kZdrvJobType) || !offers(FeatureIds::kZdrvJobType, ValueIds::kZdrvJobType_ProofPrint))
        withdraw(kEcoSetProofPrint);
    // Either feature is enough to keep the draft box, so it goes only when both are unsupported.
    if (!supported(FeatureIds::kZdrvDraftMode) && !supported(FeatureIds::kTonerSaver)) withdraw(kEcoSetDraftMode);
    if (!supported(FeatureIds::kJobSheets)) {
        withdraw(kEcoBannerOff);
    } else {
        // Job sheets alone do not keep the banner box: it also goes when the device setting hides
        // the green banner page. The value is read without an assertion, and a default ValueId is
        // compared if the read yields nothing.
        ValueId banner;
        m_pFeatureServices->GetOptionFeature(atJob(kEcoDeviceGreenBanner)).GetValue(banner, FeatureRef::UFAE_NO_ASSERT);
        if (banner.GetValueEnum() == kEcoHideGreenBanner) withdraw(kEcoBannerOff);
    }
    if (!supported(FeatureIds::kZdrvPageLayout)) withdraw(kEcoSetTwoUp);
}
