/*
 * Works in two stages: a notification bundle is first reduced to a set of changed paths, then a
 * path leads either to a rebuild for the product or to a sync of one weight and option pair. At
 * first only the product id is observed; the product pass fills the capabilities, decides whether
 * three fixed weight groups apply and adds the observers for the pair. That decision is shared
 * state, which the conversions in both directions read through HasProductionWeights. The
 * capabilities integrator must be handed in before notifications have an effect, and the feature
 * services before settings are touched.
 */
#include "datamodel/datamodeldll/handlers/MediaWeightHandler.h"

#include <vector>
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/handlers/MediaHandlerPaths.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/strings/Number.h"
#include "utilities/utilitiesdll/texts/ProductStringLoader.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"

using namespace DataModelIds;
using namespace MediaPaths;

namespace {

const char16_t* const kWeight = u"media-weight-metric";
const char16_t* const kOption = u"zdrv-media-weight-option";
const char16_t* const kDepiction = u"zdrv-media-weight-depiction";
const char16_t* const kGroups = u"zdrv-media-weight-groups";
const char16_t* const kProduct = u"zdrv-printer-product-uid";
const char16_t* const kPack = u"zdrv-device-optional-productivity-pack";
const char16_t* const kFinisher = u"zdrv-device-optional-finisher";
const unsigned kWeightText = 40789;
const int kFallbackWeight = 75;

// Bounds are inclusive. The position of a group is its key: entry i here belongs to entry i of
// ProductionWeights and of Depictions, so the three lists must keep the same length and order. A
// weight of 90 falls into entry 1, which stands for 100 and the medium depiction.
const std::vector<RangeOfInteger>& WeightGroups() {
    static const std::vector<RangeOfInteger> groups = {{56, 84}, {85, 105}, {106, 200}};
    return groups;
}

// Single-value ranges, one per weight group, so that the lower bound of entry i is the exact
// weight written for that group.
const std::vector<RangeOfInteger>& ProductionWeights() {
    static const std::vector<RangeOfInteger> weights = {{75, 75}, {100, 100}, {199, 199}};
    return weights;
}

std::vector<ValueId> Depictions() {
    return {V(kDepiction, u"weight-light"), V(kDepiction, u"weight-medium"), V(kDepiction, u"weight-heavy")};
}

// A range with equal bounds stands for one fixed weight and can become an option value; a real
// range can only be served by a typed number.
bool IsSingle(const RangeOfInteger& range) { return range.GetLowerBound() == range.GetUpperBound(); }

FeatureIdWithContext JobWeight() { return P({u"media-col", kWeight}); }
FeatureIdWithContext JobOption() { return P({u"media-col", kOption}); }

}  // namespace

MediaWeightHandler::~MediaWeightHandler() = default;

// The alias lets a weight path in any context be answered from the job's media-col entry, which is
// where this class reads and writes the weight ranges.
void MediaWeightHandler::IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) {
    m_pIntegrators = &integrators;
    m_pCapabilities = &integrators.GetCapabilitiesIntegrator();
    m_pCapabilities->AddCapabilitiesAlias(Any({u"media-col", kWeight}), JobWeight());
}

// Only the product id is observed from the start. The observers for the weight and its option
// follow in ProcessProductChange, once the capabilities fit the product.
void MediaWeightHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    m_pObservers = &observerInterfaces;
    observerInterfaces.RegisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), P({kProduct}),
                                        OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

// Adds or removes the observers for both halves of the pair. The arguments of the two calls must
// stay identical, because the removal has to name the same registration that was added. Without an
// observer interface this does nothing.
void MediaWeightHandler::RegisterForWeightChanges(bool add) {
    if (!m_pObservers) return;
    const SettingsInstanceId current(SETTINGS_CURRENT);
    const FeatureChangeId value(FEAT_CHANGE_VALUE_CHANGED);
    for (const char16_t* keyword : {kWeight, kOption}) {
        if (add)
            m_pObservers->RegisterObserver(*this, current, Any({u"media-col", keyword}), value,
                                           OBSERVER_PRIORITY_FEATURE_SYNC);
        else
            m_pObservers->UnregisterObserver(*this, current, Any({u"media-col", keyword}), value,
                                             OBSERVER_PRIORITY_FEATURE_SYNC);
    }
}

// True only on an exact match with one of the three ids; without feature services the answer is
// false.
bool MediaWeightHandler::IsProductionProduct() {
    if (!m_pServices) return false;
    CZString product;
    m_pServices->GetStringFeature(P({kProduct})).GetValue(product);
    for (const char16_t* id : {u"BOC", u"BCH", u"BOCH"})
        if (product.Compare(id) == 0) return true;
    return false;
}

// The keyword is the weight written as a number, and CreateProductionMediaWeightNumeric parses
// that name back, so it must stay a plain numeral. The localized wording goes only into the
// display text.
ValueId MediaWeightHandler::CreateProductionMediaWeightValueId(int weight) {
    const CZString keyword = Number(static_cast<LONG>(weight)).GetStringValue(0, 0.499999, false, false, false);
    CZString display;
    display.Format(TextResourceLoader::LoadStringW(kWeightText).c_str(), keyword.c_str());
    return m_pCapabilities->GetValueIdForStringValue(F(kOption), keyword, display);
}

// Reverse of the step from weight to option. With weight groups the option's name is not a number,
// so its position among the job's offered options selects the weight range at the same position:
// the second option gives {100, 100} and so 100.
int MediaWeightHandler::CreateProductionMediaWeightNumeric(const ValueId& option) {
    // Outside the group mode the value name is the number itself, so this also works for a weight
    // that the capabilities do not list.
    if (!HasProductionWeights()) return Number(option.GetValueName()).GetIntValue(0.5);
    std::vector<ValueId> offered;
    m_pCapabilities->GetSupportedValues(JobOption(), offered);
    std::vector<RangeOfInteger> ranges;
    m_pCapabilities->GetListOfRanges(JobWeight(), ranges);
    // The two lists may differ in length, so the loop stops at the shorter one.
    for (size_t i = 0; i < offered.size() && i < ranges.size(); ++i)
        if (offered[i] == option) return ranges[i].GetLowerBound();
    // An option that is not offered takes the default weight. If that cannot be read or is below
    // 1, kFallbackWeight is used, so this branch returns a positive number.
    int fallback = 0;
    if (!m_pServices || !m_pServices->GetIntegerFeature(Any({u"media-col", kWeight})).GetDefaultValue(fallback) ||
        fallback < 1)
        fallback = kFallbackWeight;
    return fallback;
}

void MediaWeightHandler::ProcessNotification(const INotification& notification, unsigned) {
    const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification);
    if (!bundle || !m_pCapabilities) return;
    // Paths are collected before anything is processed. The set merges repeated changes of one
    // path, and it lets the loop below remove the partner of a path it has just handled.
    std::set<FeatureIdWithContext> changed;
    for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) {
        const auto* change = dynamic_cast<const FeatureChangeNotification*>(&it.GetNext());
        if (!change) continue;
        const FeatureIdWithContext path = FeaturePathOf(change->GetSettingIdWithContext());
        const SettingsEnum instance = change->GetSettingsInstanceId().GetSettingsEnum();
        if (instance == SETTINGS_CURRENT) {
            if (!path.IsFeatJob()) changed.insert(path);
        } else if (instance == SETTINGS_CAPABILITIES &&
                   change->GetFeatureChangeId().GetFeatureChangeEnum() == FEAT_CHANGE_SUPPORTED_CHANGED &&
                   !path.IsFeatJob() && m_pCapabilities->IsFeatureSupported(path, true, true)) {
            const FeatureIdWithContext context = ContextOf(path);
            if (!m_pCapabilities->IsFeatureSupportedInContext(context, F(kOption), false, true))
                m_pCapabilities->AddSupportedFeature(context, F(kOption), true);
            ValueId pack;
            const bool withoutPack = m_pServices && ReadOption(*m_pServices, P({kPack}), pack) &&
                                     pack == V(kPack, u"optional-productivity-pack-not-installed");
            if (!(IsProductionProduct() && !withoutPack))
                m_pCapabilities->AddUserDefinableFeature(context, F(kOption), true);
            // Queues the weight as if it had changed, so that the settings of this context are
            // synced after its capabilities.
            changed.insert(Under(context, {kWeight}));
        }
    }
    while (!changed.empty()) {
        const FeatureIdWithContext path = *changed.begin();
        changed.erase(changed.begin());
        // The product id counts only at the top level, as a path of one component.
        if (LeafIs(path, kProduct) && path.GetNumberOfComponents() == 1) {
            ProcessProductChange();
        } else if (LeafIs(path, kWeight) || LeafIs(path, kOption)) {
            const FeatureIdWithContext context = ContextOf(path);
            const FeatureIdWithContext weight = Under(context, {kWeight});
            // The path itself has already left the set, so its own leaf is tested as well. If
            // weight and option both changed, the pair is handled once with weightChanged true,
            // and the weight wins over the option.
            const bool weightChanged = changed.erase(weight) > 0 || LeafIs(path, kWeight);
            changed.erase(Under(context, {kOption}));
            ProcessWeightPair(context, weightChanged);
        }
    }
}

// Rebuilds the capabilities for the current product first, then refreshes the weights held in the
// settings. The order matters, because the sync reads the ranges, groups and option values written
// here.
void MediaWeightHandler::ProcessProductChange() {
    if (!m_pServices) return;
    ICapabilitiesIntegrator& caps = *m_pCapabilities;
    // Starts again from false, so that the group mode of an earlier product does not carry over.
    m_pProductionWeights.reset(new bool(false));
    if (IsProductionProduct()) {
        const ValueId pack = OptionOf(*m_pServices, P({kPack}));
        const ValueId finisher = OptionOf(*m_pServices, P({kFinisher}));
        if (pack == V(kPack, u"optional-productivity-pack-not-installed")) {
            *m_pProductionWeights = true;
            caps.AddSupportedFeatures(FeatureIdWithContext(), {F(kDepiction), F(kGroups)}, true);
            caps.SetSupportedValues(P({kDepiction}), Depictions(), false);
            caps.SetListOfRanges(P({kGroups}), WeightGroups(), false);
            caps.SetListOfRanges(JobWeight(), ProductionWeights(), false);
        } else if (finisher == V(kFinisher, u"optional-finisher-mff-standard") ||
                   finisher == V(kFinisher, u"optional-finisher-mff-professional") ||
                   finisher == V(kFinisher, u"optional-finisher-mff-professional-plus")) {
            std::vector<RangeOfInteger> ranges;
            if (caps.GetListOfRanges(JobWeight(), ranges)) {
                // Real ranges are replaced by 52 to 220 and single weights are kept: {60, 200} and
                // {80, 80} become {52, 220} and {80, 80}.
                for (RangeOfInteger& range : ranges)
                    if (!IsSingle(range)) range = RangeOfInteger(52, 220);
                caps.SetListOfRanges(JobWeight(), ranges, false);
            }
        }
    }
    std::vector<FeatureIdWithContext> contexts;
    caps.GetAllSupportedContextsForFeature(F(kWeight), contexts);
    // Without a context that supports the weight there is nothing to mirror, so no option is
    // added.
    if (!contexts.empty()) {
        std::vector<ValueId> values;
        if (HasProductionWeights()) {
            std::vector<ValueId> depictions;
            caps.GetSupportedValues(P({kDepiction}), depictions);
            std::vector<RangeOfInteger> groups;
            caps.GetListOfRanges(P({kGroups}), groups);
            for (size_t i = 0; i < depictions.size(); ++i) {
                if (i < groups.size()) {
                    CZString text;
                    // The stored text of the depiction serves as the format pattern; the bounds of
                    // its group are filled in and the result replaces the text. A depiction
                    // without a matching group keeps its text but is still offered.
                    text.Format(m_strings.GetStringForValue(depictions[i].GetValueEnum()).c_str(),
                                groups[i].GetLowerBound(), groups[i].GetUpperBound());
                    m_strings.SetStringForValue(depictions[i].GetValueEnum(), text);
                }
                values.push_back(depictions[i]);
            }
        } else {
            std::vector<RangeOfInteger> ranges;
            caps.GetListOfRanges(JobWeight(), ranges);
            bool typed = false;
            // Single weights become option values, while one real range is enough to allow typed
            // values. {75, 75} with {60, 200} gives one option for 75 and a user-definable option.
            for (const RangeOfInteger& range : ranges) {
                if (IsSingle(range))
                    values.push_back(CreateProductionMediaWeightValueId(range.GetLowerBound()));
                else
                    typed = true;
            }
            if (typed)
                for (const FeatureIdWithContext& context : contexts) caps.AddUserDefinableFeature(context, F(kOption), true);
        }
        // The option is made supported in the contexts that have the weight, but its values are
        // set only once, at the job path, and the alias leads the other contexts there.
        for (const FeatureIdWithContext& context : contexts) caps.AddSupportedFeature(context, F(kOption), true);
        caps.SetSupportedValues(JobOption(), values, false);
        caps.AddCapabilitiesAlias(Any({u"media-col", kOption}), JobOption());
    }
    m_pServices->BeginMassSet();
    try {
        // The flag keeps a second product change from registering the pair again. The observers
        // must be in place before the weights below are touched.
        if (!m_bWeightsRegistered) RegisterForWeightChanges(true);
        m_bWeightsRegistered = true;
        std::vector<FeatureIdWithContext> held;
        m_pServices->GetAllContextsForFeature(F(kWeight), held);
        for (const FeatureIdWithContext& context : held) {
            const FeatureIdWithContext weight = Under(context, {kWeight});
            // Unspecified weights are left out, since the step below would otherwise turn them
            // into specified ones.
            if (!m_pServices->GetFeature(weight)->IsSpecified()) continue;
            // The flag goes off and on again to make an unchanged weight count as changed, so that
            // its option is brought in line with the new capabilities.
            SetSpecified(*m_pServices, weight, false);
            SetSpecified(*m_pServices, weight, true);
        }
    } catch (...) {
        // The mass set is closed on failure too; otherwise it would stay open after the exception
        // leaves.
        m_pServices->EndMassSet();
        throw;
    }
    m_pServices->EndMassSet();
    if (m_pObservers)
        m_pObservers->RegisterObserver(*this, SettingsInstanceId(SETTINGS_CAPABILITIES), Any({kWeight}),
                                       FeatureChangeId(FEAT_CHANGE_SUPPORTED_CHANGED),
                                       OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

// Brings one half of the pair in line with the other within a single context. weightChanged gives
// the direction: true derives the option from the weight, false the weight from the option.
void MediaWeightHandler::ProcessWeightPair(const FeatureIdWithContext& context, bool weightChanged) {
    if (!m_pServices) return;
    FeatureServices& services = *m_pServices;
    const FeatureIdWithContext weightPath = Under(context, {kWeight});
    const FeatureIdWithContext optionPath = Under(context, {kOption});
    IntegerFeatureRef weight = services.GetIntegerFeature(weightPath);
    OptionFeatureRef option = services.GetOptionFeature(optionPath);
    const bool collectionSpecified = context.IsFeatJob() || services.GetFeature(context)->IsSpecified();
    // The observers are lifted while this method writes, so that its own changes do not come back
    // as new ones and bounce between the two halves.
    RegisterForWeightChanges(false);
    try {
        int w = 0;
        if (weightChanged && weight.GetValue(w)) {
            if (HasProductionWeights()) {
                std::vector<RangeOfInteger> groups, own;
                m_pCapabilities->GetListOfRanges(P({kGroups}), groups);
                m_pCapabilities->GetListOfRanges(weightPath, own);
                const std::vector<ValueId> depictions = Depictions();
                // Finds the group that holds the weight, then snaps the weight to the fixed value
                // of that group. For 90 the search stops at i = 1 (85 to 105), the weight becomes
                // 100 and the option medium.
                size_t i = 0;
                while (i < groups.size() && !(groups[i].GetLowerBound() <= w && w <= groups[i].GetUpperBound())) ++i;
                if (i < groups.size() && i < own.size() && i < depictions.size()) {
                    weight.SetValue(own[i].GetLowerBound());
                    option.SetValue(depictions[i], true, false);
                } else {
                    // Reached for a weight outside the groups, such as 50 or 201, or when one of
                    // the parallel lists is too short. Both halves return to their defaults, and a
                    // half without a default becomes unspecified.
                    int byDefault = 0;
                    if (weight.GetDefaultValue(byDefault))
                        weight.SetValue(byDefault);
                    else
                        weight.SetIsSpecified(false);
                    ValueId defaultOption;
                    if (option.GetDefaultValue(defaultOption, FeatureRef::UFAE_NO_ASSERT))
                        option.SetValue(defaultOption, true, false);
                    else
                        option.SetIsSpecified(false);
                }
            } else {
                option.SetValue(CreateProductionMediaWeightValueId(w), true, false);
            }
        } else if (weightChanged) {
            // The weight has no value any more. The option is cleared only inside a specified
            // collection, so that a member of an unspecified one is not touched.
            if (collectionSpecified && option.IsSpecified()) option.SetIsSpecified(false);
        } else {
            const ValueId value = option.GetValue();
            if (value != Unspecified())
                weight.SetValue(CreateProductionMediaWeightNumeric(value));
            else if (collectionSpecified)
                weight.SetIsSpecified(false);
        }
    } catch (...) {
        // Puts the observers back before passing the failure on; otherwise later changes to the
        // pair would go unnoticed.
        RegisterForWeightChanges(true);
        throw;
    }
    RegisterForWeightChanges(true);
}
