#include "uicomponent/UIOffsetHandler.h"
#include <vector>
#include "datamodel/datamodeldll/CapabilitiesNode.h"
#include "datamodel/datamodeldll/DataModelIds.h"
#include "datamodel/datamodeldll/FeatureServices.h"
#include "datamodel/datamodeldll/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/ListOfValuesRef.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"
#include "datamodel/datamodeldll/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/SourceDataIntegratorInterfaces.h"

using namespace DataModelIds;

namespace {
namespace offset {
constexpr int kJob = 2;
constexpr int kJobOffset = 147;
constexpr int kPagesPerSubset = 148;
constexpr int kUIOffset = 459;
constexpr int kUISubset = 460;
constexpr int kEnableSubsets = 2083;
constexpr int kUIOffsetNone = 8380;
constexpr int kUIOffsetSet = 8381;
constexpr int kUIOffsetSubset = 8382;
constexpr int kUIOffsetSetAndSubset = 8383;

// The values of the list's items.
constexpr int kListNone = 6360;
constexpr int kListSet = 6362;
constexpr int kListSubset = 6363;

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

void UIOffsetHandler::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) {
    observerInterfaces.RegisterObserver(*this, SETTINGS_CAPABILITIES, anywhere(kJobOffset),
                                        FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED),
                                        OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
    observerInterfaces.RegisterObserver(*this, SETTINGS_CAPABILITIES, atJob(kPagesPerSubset),
                                        FeatureChangeId(FEAT_CHANGE_SUPPORTED_CHANGED),
                                        OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
    observerInterfaces.RegisterObserver(*this, SETTINGS_CAPABILITIES, atJob(kJobOffset),
                                        FeatureChangeId(FEAT_CHANGE_SUPPORTED_CHANGED),
                                        OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
    observerInterfaces.RegisterObserver(*this, SETTINGS_CAPABILITIES, atJob(kJobOffset),
                                        FeatureChangeId(FEAT_CHANGE_REQUIRED_CHANGED),
                                        OBSERVER_PRIORITY_FEATURES_SUPPORTED_SYNC);
}

void UIOffsetHandler::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    for (int watched : {kJobOffset, kUIOffset, kPagesPerSubset, kUISubset})
        observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, anywhere(watched), OBSERVER_PRIORITY_FEATURE_SYNC);
    observerInterfaces.RegisterObserver(*this, SETTINGS_CAPABILITIES, anywhere(kUISubset),
                                        FeatureChangeId(FEAT_CHANGE_STATE_CHANGED), OBSERVER_PRIORITY_FEATURE_SYNC);
}

void UIOffsetHandler::onFeatureChange(int instance, int change, int featureNumber, const FeatureIdWithContext&) {
    if (instance == SETTINGS_CAPABILITIES) {
        if (!m_pIntegrators) return;
        ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
        if (change == FEAT_CHANGE_SUPPORTED_CHANGED) {
            if (featureNumber == kJobOffset)
                m_jobOffsetSupported = capabilities.IsFeatureSupported(atJob(kJobOffset), true, true);
            else if (featureNumber == kPagesPerSubset)
                m_pagesPerSubsetSupported = capabilities.IsFeatureSupported(atJob(kPagesPerSubset), true, true);
            return;
        }
        if (change == FEAT_CHANGE_REQUIRED_CHANGED) {
            if (featureNumber != kJobOffset) return;
            std::unique_ptr<CapabilitiesNode> node =
                m_pIntegrators->GetDefaultSettings().GetListOfValues(feature(kJobOffset)).GetCapabilities();
            if (node && node->IsRequired()) capabilities.AddRequiredFeature(atJob(kJob), feature(kUIOffset), true);
            return;
        }
        if (change == FEAT_CHANGE_VALUE_CHANGED && featureNumber == kJobOffset && !m_offsetUIDeclared) {
            declareOffsetUI();
            m_offsetUIDeclared = true;
            return;
        }
        if (m_jobOffsetSupported && featureNumber == kUISubset && m_pFeatureServices) onSubsetStateChanged();
        return;
    }
    if (instance != SETTINGS_CURRENT) return;
    if (m_jobOffsetSupported && featureNumber == kJobOffset)
        showOffset();
    else if (m_jobOffsetSupported && featureNumber == kUIOffset)
        storeOffset();
    else if (m_pagesPerSubsetSupported && featureNumber == kPagesPerSubset)
        showSubset();
    else if (m_pagesPerSubsetSupported && featureNumber == kUISubset)
        storeSubset();
}

void UIOffsetHandler::declareOffsetUI() {
    ICapabilitiesIntegrator& capabilities = m_pIntegrators->GetCapabilitiesManager();
    capabilities.AddSupportedFeatures(atJob(kJob), {feature(kUIOffset), feature(kUISubset)}, true);
    capabilities.SetSupportedValues(
        atJob(kUIOffset),
        {value(kUIOffsetNone), value(kUIOffsetSet), value(kUIOffsetSubset), value(kUIOffsetSetAndSubset)}, true);
    capabilities.SetIntRange(atJob(kUISubset), 0, 99999);
    m_pIntegrators->GetDefaultSettings().GetIntegerFeature(feature(kUISubset)).SetValue(0);
}

void UIOffsetHandler::showOffset() {
    if (!m_pFeatureServices->IsFeatureSupported(atJob(kUIOffset), true)) return;
    ListOfValuesRef list = m_pFeatureServices->GetListOfValues(atJob(kJobOffset));
    OptionFeatureRef option = m_pFeatureServices->GetOptionFeature(atJob(kUIOffset));
    const unsigned count = list.GetNumItems();
    bool set = false;
    bool subset = false;
    for (unsigned i = 0; i < count; ++i) {
        const int keyword = list.GetOptionFeature(i).GetValue().GetValueEnum();
        if (keyword == kListNone) {
            option.SetValue(value(kUIOffsetNone));
            return;
        }
        set = set || keyword == kListSet;
        subset = subset || keyword == kListSubset;
    }
    if (set && subset)
        option.SetValue(value(kUIOffsetSetAndSubset));
    else if (set)
        option.SetValue(value(kUIOffsetSet));
    else if (subset)
        option.SetValue(value(kUIOffsetSubset));
    else
        option.SetValue(ValueId());
}

void UIOffsetHandler::storeOffset() {
    ListOfValuesRef list = m_pFeatureServices->GetListOfValues(atJob(kJobOffset));
    const int choice = m_pFeatureServices->GetOptionFeature(atJob(kUIOffset)).GetValue().GetValueEnum();
    for (unsigned i = list.GetNumItems(); i > 0; --i) list.DeleteItem(i - 1);
    std::vector<int> items;
    if (choice == kUIOffsetNone)
        items = {kListNone};
    else if (choice == kUIOffsetSet)
        items = {kListSet};
    else if (choice == kUIOffsetSubset)
        items = {kListSubset};
    else if (choice == kUIOffsetSetAndSubset)
        items = {kListSet, kListSubset};
    for (int item : items) list.CreateOptionFeature().SetValue(value(item));
}

void UIOffsetHandler::showSubset() {
    const int pages = OffsetReadNumber(*m_pFeatureServices, kPagesPerSubset);
    if (m_rememberedSubset == -1) m_rememberedSubset = pages;
    IntegerFeatureRef subset = m_pFeatureServices->GetIntegerFeature(atJob(kUISubset));
    if (!subsetDisabled() || pages != 0) {
        subset.SetValue(pages);
    } else if (m_rememberedSubset != 0) {
        m_pFeatureServices->GetBooleanFeature(atJob(kEnableSubsets)).SetValue(true);
        subset.SetValue(m_rememberedSubset);
        m_rememberedSubset = 0;
    }
}

void UIOffsetHandler::storeSubset() {
    m_pFeatureServices->GetIntegerFeature(atJob(kPagesPerSubset)).SetValue(OffsetReadNumber(*m_pFeatureServices, kUISubset));
}

void UIOffsetHandler::onSubsetStateChanged() {
    if (!m_pFeatureServices->IsFeatureSupported(atJob(kPagesPerSubset), true)) return;
    if (subsetDisabled()) m_pFeatureServices->GetIntegerFeature(atJob(kPagesPerSubset)).SetValue(0);
}

bool UIOffsetHandler::subsetDisabled() const {
    std::unique_ptr<CapabilitiesNode> node = m_pFeatureServices->GetIntegerFeature(atJob(kUISubset)).GetCapabilities();
    return node && node->GetInterpretedState().IsDisabled();
}
