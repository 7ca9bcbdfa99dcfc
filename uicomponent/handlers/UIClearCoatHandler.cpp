/*
 * Keeps a clear-coat option for the user interface in step with the gloss level stored in the
 * output gloss collection. When the collection becomes supported, the option is declared beside it
 * with its two values. After that a change of the stored level is translated into the option, and
 * a change of the option is written back as level and scope. The handler observes both settings,
 * so it takes its subscriptions off while it writes back and puts them on again afterwards, also
 * on failure.
 */
#include "uicomponent/handlers/UIClearCoatHandler.h"
#include <memory>
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {
namespace clearcoat {
constexpr int kUIGlossLevel = 841;
constexpr int kUINone = 9844;
constexpr int kUIClear = 9845;

// The setting's parent context (the job level when it has none).
FeatureIdWithContext ClearCoatParent(const FeatureIdWithContext& setting) {
    // The context arrives as an owned object that may be absent, so it is copied out before the
    // pointer frees it.
    std::unique_ptr<FeatureIdWithContext> context = setting.GetContext();
    return context ? *context : FeatureIdWithContext();
}
}  // namespace clearcoat
}  // namespace

using namespace clearcoat;

UIClearCoatHandler::~UIClearCoatHandler() = default;

void UIClearCoatHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) {
    observerInterfaces.RegisterObserver(*this, SETTINGS_CAPABILITIES, anywhere(FeatureIds::kOutputGlossCol),
                                        FeatureChangeId(FEAT_CHANGE_SUPPORTED_CHANGED),
                                        OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

// Also called by storeClearCoat to subscribe again, so it must stay the exact counterpart of
// suspendSubscriptions: the same settings with the same priorities. A subscription added to only
// one of them would be doubled or lost with each write.
void UIClearCoatHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, anywhere(FeatureIds::kOutputGlossLevel),
                                        OBSERVER_PRIORITY_FEATURE_SYNC);
    observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, anywhere(kUIGlossLevel),
                                        OBSERVER_PRIORITY_FEATURE_SYNC_LOW);
}

// Covers the current settings only; the subscription for capability changes stays on.
void UIClearCoatHandler::suspendSubscriptions() {
    m_pFeatureServices->UnregisterObserver(*this, SETTINGS_CURRENT, anywhere(FeatureIds::kOutputGlossLevel),
                                           OBSERVER_PRIORITY_FEATURE_SYNC);
    m_pFeatureServices->UnregisterObserver(*this, SETTINGS_CURRENT, anywhere(kUIGlossLevel),
                                           OBSERVER_PRIORITY_FEATURE_SYNC_LOW);
}

void UIClearCoatHandler::onFeatureChange(int instance, int change, int featureNumber,
                                         const FeatureIdWithContext& setting) {
    // The instance tells which kind of subscription reported: capabilities lead to declaring the
    // option, current settings to translating a value.
    if (instance == SETTINGS_CAPABILITIES) {
        // The notification tells only that support changed, so the present state is asked for and
        // a collection that lost its support declares nothing. The integrators are tested first
        // because both this query and the declaration go through them.
        if (change == FEAT_CHANGE_SUPPORTED_CHANGED && featureNumber == FeatureIds::kOutputGlossCol && m_pIntegrators &&
            m_pIntegrators->GetCapabilitiesManager().IsFeatureSupported(setting, true, true))
            declareClearCoatOption(setting);
    } else if (instance == SETTINGS_CURRENT) {
        if (featureNumber == FeatureIds::kOutputGlossLevel)
            showClearCoat(setting);
        else if (featureNumber == kUIGlossLevel)
            storeClearCoat(setting);
    }
}

void UIClearCoatHandler::declareClearCoatOption(const FeatureIdWithContext& collection) {
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
    // The option is placed in the collection's parent, beside the collection and not inside it,
    // which is where showClearCoat and storeClearCoat look for it.
    const FeatureIdWithContext parent = ClearCoatParent(collection);
    // The option is made a supported feature first and then given its values.
    capabilities.AddSupportedFeatures(parent, {feature(kUIGlossLevel)}, true);
    capabilities.SetSupportedValues(inside(parent, kUIGlossLevel), {value(kUINone), value(kUIClear)}, true);
}

// level: "output-gloss-level" inside the collection.
void UIClearCoatHandler::showClearCoat(const FeatureIdWithContext& level) {
    // The way to the option goes up twice: from the level to its collection, and from there to the
    // collection's parent, where the option lives.
    const FeatureIdWithContext collection = ClearCoatParent(level);
    const int stored = m_pFeatureServices->GetOptionFeature(level).GetValue().GetValueEnum();
    // None, clear and unspecified each have a counterpart. For any other stored level the function
    // returns early and the option keeps what it showed.
    int shown;
    if (stored == ValueIds::kOutputGlossLevel_None)
        shown = kUINone;
    else if (stored == ValueIds::kOutputGlossLevel_Clear)
        shown = kUIClear;
    else if (stored == ValueIds::kAny_Unspecified)
        shown = ValueIds::kAny_Unspecified;
    else
        return;
    // The subscriptions stay on during this write, unlike in storeClearCoat. The two translations
    // are exact inverses for these three values, so translating the shown value back gives the
    // stored level again.
    m_pFeatureServices->GetOptionFeature(inside(ClearCoatParent(collection), kUIGlossLevel)).SetValue(value(shown));
}

// option: "zdrv-ui-output-gloss-level" beside the collection.
void UIClearCoatHandler::storeClearCoat(const FeatureIdWithContext& option) {
    const int chosen = m_pFeatureServices->GetOptionFeature(option).GetValue().GetValueEnum();
    // A level of 0 marks a choice with no counterpart; the writes below are then skipped and the
    // stored settings stay as they are.
    int level;
    if (chosen == kUINone)
        level = ValueIds::kOutputGlossLevel_None;
    else if (chosen == kUIClear)
        level = ValueIds::kOutputGlossLevel_Clear;
    else if (chosen == ValueIds::kAny_Unspecified)
        level = ValueIds::kAny_Unspecified;
    else
        level = 0;
    // The option stands beside the collection, so the way leads up to the common parent and down
    // into the collection.
    const FeatureIdWithContext collection = inside(ClearCoatParent(option), FeatureIds::kOutputGlossCol);
    // Taken off before the writes because this handler itself observes the level written below,
    // and showClearCoat would answer it by setting the option again.
    suspendSubscriptions();
    try {
        // Level and scope are written as a pair. Choosing clear stores the clear level with the
        // full-page scope, choosing none stores the none level with that same scope, and
        // unspecified makes both unspecified.
        if (level) {
            m_pFeatureServices->GetOptionFeature(inside(collection, FeatureIds::kOutputGlossLevel))
                .SetValue(value(level));
            m_pFeatureServices->GetOptionFeature(inside(collection, FeatureIds::kOutputGlossScope))
                .SetValue(value(level == ValueIds::kAny_Unspecified ? ValueIds::kAny_Unspecified
                                                                    : ValueIds::kOutputGlossScope_FullPageFlood));
        }
    } catch (...) {
        // Subscribed again before the failure passes on: a failed write must
        // not leave the handler deaf for the rest of the data model's life.
        RegisterForCurrentSettingsChanges(*m_pFeatureServices);
        // The caller still gets the original failure; a level already written before the scope
        // failed is not taken back here.
        throw;
    }
    // Reached after successful writes and also when nothing was written, since the subscriptions
    // were taken off in both cases.
    RegisterForCurrentSettingsChanges(*m_pFeatureServices);
}
