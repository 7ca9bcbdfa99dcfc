/*
 * Keeps two pairs of job-level features in step: the offset list with one UI option, and the pages
 * per subset with one UI number. Capability notifications set the two supported flags, declare the
 * UI features once and carry over the required state. Current-settings notifications then run a
 * show method when the job side changed, or a store method when the UI side changed, but only
 * while that pair's flag is true. Both sides of a pair are watched, so a write in one direction
 * can call for the other, and the two conversions have to agree.
 */
#include "uicomponent/handlers/UIOffsetHandler.h"
#include <vector>
#include "datamodel/datamodeldll/capabilities/CapabilitiesNode.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

namespace {
namespace offset {

// The values of the list's items.
constexpr int kListSet = ValueIds::kJobOffset_OffsetSet;
constexpr int kListSubset = ValueIds::kJobOffset_OffsetSubset;

// The option that shows the list's items: "none" first ends the walk, the
// set and subset items combine; unspecified for an empty list or one the
// option cannot show (only "offset-job", say).
int OptionShowing(const ListOfValuesRef& list) {
    // Items with other keywords are skipped, so a set item next to an unknown one still shows as
    // the set option. "None" wins wherever it stands: a set item followed by none gives the none
    // option.
    const unsigned count = list.GetNumItems();
    bool set = false;
    bool subset = false;
    for (unsigned i = 0; i < count; ++i) {
        const int keyword = list.GetOptionFeature(i).GetValue().GetValueEnum();
        if (keyword == ValueIds::kJobOffset_None) return ValueIds::kZdrvUiOffset_ZdrvUiOffsetNone;
        set = set || keyword == kListSet;
        subset = subset || keyword == kListSubset;
    }
    if (set && subset) return ValueIds::kZdrvUiOffset_ZdrvUiOffsetSetAndSubset;
    if (set) return ValueIds::kZdrvUiOffset_ZdrvUiOffsetSet;
    if (subset) return ValueIds::kZdrvUiOffset_ZdrvUiOffsetSubset;
    return ValueIds::kAny_Unspecified;
}

// The number that a read gives, 0 when it gives none.
int OffsetReadNumber(FeatureServices& services, int number) {
    int value = 0;
    services.GetIntegerFeature(UIRuleHandler::atJob(number)).GetValue(value);
    return value;
}
}  // namespace offset
}  // namespace

using namespace offset;

UIOffsetHandler::~UIOffsetHandler() = default;

// Each registration here has its own branch in onFeatureChange, which tells them apart by the
// change and the feature number. A new registration needs a branch there too, or its notifications
// fall through without effect.
void UIOffsetHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) {
    observerInterfaces.RegisterObserver(*this, SETTINGS_CAPABILITIES, anywhere(FeatureIds::kJobOffset),
                                        FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED),
                                        OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
    observerInterfaces.RegisterObserver(*this, SETTINGS_CAPABILITIES, atJob(FeatureIds::kPagesPerSubset),
                                        FeatureChangeId(FEAT_CHANGE_SUPPORTED_CHANGED),
                                        OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
    observerInterfaces.RegisterObserver(*this, SETTINGS_CAPABILITIES, atJob(FeatureIds::kJobOffset),
                                        FeatureChangeId(FEAT_CHANGE_SUPPORTED_CHANGED),
                                        OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
    observerInterfaces.RegisterObserver(*this, SETTINGS_CAPABILITIES, atJob(FeatureIds::kJobOffset),
                                        FeatureChangeId(FEAT_CHANGE_REQUIRED_CHANGED),
                                        OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

// The four features are the two sides of both pairs. The extra registration on the capabilities
// instance reports when the UI subset's state changes, which is what leads to
// onSubsetStateChanged.
void UIOffsetHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    for (int watched :
         {FeatureIds::kJobOffset, FeatureIds::kZdrvUiOffset, FeatureIds::kPagesPerSubset, FeatureIds::kZdrvUiSubset})
        observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, anywhere(watched), OBSERVER_PRIORITY_FEATURE_SYNC);
    observerInterfaces.RegisterObserver(*this, SETTINGS_CAPABILITIES, anywhere(FeatureIds::kZdrvUiSubset),
                                        FeatureChangeId(FEAT_CHANGE_STATE_CHANGED), OBSERVER_PRIORITY_FEATURE_SYNC);
}

// Uses a notification only to learn what changed; the values are read again at the job by the
// method it calls. The setting itself is therefore unused, even where the registration was for any
// context.
void UIOffsetHandler::onFeatureChange(int instance, int change, int featureNumber, const FeatureIdWithContext&) {
    if (instance == SETTINGS_CAPABILITIES) {
        if (!m_pIntegrators) return;
        ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
        if (change == FEAT_CHANGE_SUPPORTED_CHANGED) {
            // The state is asked for again instead of being taken from the notification, so the
            // flag follows a loss of support as well as a gain. Both flags start false, so
            // current-settings changes are ignored until this branch has run.
            if (featureNumber == FeatureIds::kJobOffset)
                m_jobOffsetSupported = capabilities.IsFeatureSupported(atJob(FeatureIds::kJobOffset), true, true);
            else if (featureNumber == FeatureIds::kPagesPerSubset)
                m_pagesPerSubsetSupported =
                    capabilities.IsFeatureSupported(atJob(FeatureIds::kPagesPerSubset), true, true);
            return;
        }
        if (change == FEAT_CHANGE_REQUIRED_CHANGED) {
            if (featureNumber != FeatureIds::kJobOffset) return;
            // The required state is read from the default settings' list and only ever added to
            // the UI option, not taken away again here. A list without a capabilities node counts
            // as not required.
            std::unique_ptr<CapabilitiesNode> node =
                m_pIntegrators->GetDefaultSettings().GetListOfValues(feature(FeatureIds::kJobOffset)).GetCapabilities();
            if (node && node->IsRequired())
                capabilities.AddRequiredFeature(atJob(FeatureIds::kZdrvJob), feature(FeatureIds::kZdrvUiOffset), true);
            return;
        }
        // The flag is set after the declaration has returned, so an exception from it leaves the
        // next value change free to try again. Later value changes match no branch and end at the
        // return below.
        if (change == FEAT_CHANGE_VALUE_CHANGED && featureNumber == FeatureIds::kJobOffset && !m_offsetUIDeclared) {
            declareOffsetUI();
            m_offsetUIDeclared = true;
            return;
        }
        // The gate is the offset list's flag, although the subset is concerned; support of the
        // pages per subset is checked by the called method itself.
        if (m_jobOffsetSupported && featureNumber == FeatureIds::kZdrvUiSubset && m_pFeatureServices)
            onSubsetStateChanged();
        return;
    }
    if (instance != SETTINGS_CURRENT) return;
    if (m_jobOffsetSupported && featureNumber == FeatureIds::kJobOffset)
        showOffset();
    else if (m_jobOffsetSupported && featureNumber == FeatureIds::kZdrvUiOffset)
        storeOffset();
    else if (m_pagesPerSubsetSupported && featureNumber == FeatureIds::kPagesPerSubset)
        showSubset();
    else if (m_pagesPerSubsetSupported && featureNumber == FeatureIds::kZdrvUiSubset)
        storeSubset();
}

// Both features are made supported before their values, range and default are set. The four option
// values are those that OptionShowing can return besides unspecified, so a value added there has
// to be added here as well.
void UIOffsetHandler::declareOffsetUI() {
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
    capabilities.AddSupportedFeatures(atJob(FeatureIds::kZdrvJob),
                                      {feature(FeatureIds::kZdrvUiOffset), feature(FeatureIds::kZdrvUiSubset)}, true);
    capabilities.SetSupportedValues(
        atJob(FeatureIds::kZdrvUiOffset),
        {value(ValueIds::kZdrvUiOffset_ZdrvUiOffsetNone), value(ValueIds::kZdrvUiOffset_ZdrvUiOffsetSet),
         value(ValueIds::kZdrvUiOffset_ZdrvUiOffsetSubset), value(ValueIds::kZdrvUiOffset_ZdrvUiOffsetSetAndSubset)},
        true);
    capabilities.SetIntRange(atJob(FeatureIds::kZdrvUiSubset), 0, 99999);
    m_pIntegrators->GetDefaultSettings().GetIntegerFeature(feature(FeatureIds::kZdrvUiSubset)).SetValue(0);
}

// Job to UI. A list with a set and a subset item becomes the combined option; an empty list, or
// one with unknown items only, clears the option by writing an empty ValueId.
void UIOffsetHandler::showOffset() {
    if (!m_pFeatureServices->IsFeatureSupported(atJob(FeatureIds::kZdrvUiOffset), true)) return;
    const int shown = OptionShowing(m_pFeatureServices->GetListOfValues(atJob(FeatureIds::kJobOffset)));
    OptionFeatureRef option = m_pFeatureServices->GetOptionFeature(atJob(FeatureIds::kZdrvUiOffset));
    option.SetValue(shown == ValueIds::kAny_Unspecified ? ValueId() : value(shown));
}

// UI to job. The list is rebuilt from nothing, so items the options cannot express are lost once a
// real choice is stored. An unspecified option over a list that could be shown, such as a lone set
// item, leaves the list empty.
void UIOffsetHandler::storeOffset() {
    ListOfValuesRef list = m_pFeatureServices->GetListOfValues(atJob(FeatureIds::kJobOffset));
    const int choice = m_pFeatureServices->GetOptionFeature(atJob(FeatureIds::kZdrvUiOffset)).GetValue().GetValueEnum();
    // The option left unspecified by a list it cannot show ("offset-job"
    // alone) is no choice of the user's: the list keeps its items.
    if (choice == ValueIds::kAny_Unspecified && list.GetNumItems() > 0 &&
        OptionShowing(list) == ValueIds::kAny_Unspecified)
        return;
    // Deleting from the back keeps the remaining indices valid, and counting i down to 1 avoids an
    // unsigned value below zero.
    for (unsigned i = list.GetNumItems(); i > 0; --i) list.DeleteItem(i - 1);
    std::vector<int> items;
    if (choice == ValueIds::kZdrvUiOffset_ZdrvUiOffsetNone)
        items = {ValueIds::kJobOffset_None};
    else if (choice == ValueIds::kZdrvUiOffset_ZdrvUiOffsetSet)
        items = {kListSet};
    else if (choice == ValueIds::kZdrvUiOffset_ZdrvUiOffsetSubset)
        items = {kListSubset};
    else if (choice == ValueIds::kZdrvUiOffset_ZdrvUiOffsetSetAndSubset)
        items = {kListSet, kListSubset};
    for (int item : items) list.CreateOptionFeature().SetValue(value(item));
}

// Job to UI, with one restore. Say the first read gives 5, so 5 is remembered. When the UI subset
// is then disabled, onSubsetStateChanged stores 0 and the next call here finds 0 while disabled:
// it switches subsets on, shows 5 and forgets it. A further 0 while disabled changes nothing.
void UIOffsetHandler::showSubset() {
    const int pages = OffsetReadNumber(*m_pFeatureServices, FeatureIds::kPagesPerSubset);
    // Only the first number read is remembered; later ones do not replace it. If the first is 0,
    // there is never anything to restore.
    if (m_rememberedSubset == -1) m_rememberedSubset = pages;
    IntegerFeatureRef subset = m_pFeatureServices->GetIntegerFeature(atJob(FeatureIds::kZdrvUiSubset));
    if (!subsetDisabled() || pages != 0) {
        subset.SetValue(pages);
    } else if (m_rememberedSubset != 0) {
        m_pFeatureServices->GetBooleanFeature(atJob(FeatureIds::kZdrvPrivUiEnableSubsets)).SetValue(true);
        subset.SetValue(m_rememberedSubset);
        // Zero, not -1, marks the number as used up: with -1 the next call would remember a number
        // again and could restore a second time.
        m_rememberedSubset = 0;
    }
}

void UIOffsetHandler::storeSubset() {
    m_pFeatureServices->GetIntegerFeature(atJob(FeatureIds::kPagesPerSubset))
        .SetValue(OffsetReadNumber(*m_pFeatureServices, FeatureIds::kZdrvUiSubset));
}

// Only the disabled state has an effect here. Becoming enabled writes nothing, so a cleared number
// does not come back by this path.
void UIOffsetHandler::onSubsetStateChanged() {
    if (!m_pFeatureServices->IsFeatureSupported(atJob(FeatureIds::kPagesPerSubset), true)) return;
    if (subsetDisabled()) m_pFeatureServices->GetIntegerFeature(atJob(FeatureIds::kPagesPerSubset)).SetValue(0);
}

// Asks for the capabilities anew at each call, so the answer is the state at that moment. Without
// a node the subset counts as enabled, and showSubset then copies the job's number as it is.
bool UIOffsetHandler::subsetDisabled() const {
    std::unique_ptr<CapabilitiesNode> node =
        m_pFeatureServices->GetIntegerFeature(atJob(FeatureIds::kZdrvUiSubset)).GetCapabilities();
    return node && node->GetInterpretedState().IsDisabled();
}
