#include "uicomponent/UIDataSource.h"
#include <initializer_list>
#include <vector>
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/datamodeldll/FeatureServices.h"

using namespace DataModelIds;

namespace {
namespace uisource {

// Two priorities of the UI's own, without names in the data model.
const unsigned kUICapabilityPriority = 26017;
const unsigned kUIEventPriority = 26022;

enum UISourceFeature : int {
    kSourceJob = 2,
    kSourceJobType = 36,
    kSourcePaperSourceNumber = 191,
    kSourceFormCycleStart = 74,
    kSourceFormsCol = 206,
    kSourceJobSaveDisposition = 202,
    kSourceSaveInfo = 203,
    kSourceNewEditNamedPaperCol = 597,
    kSourcePclPaperSourceCol = 201,
    kSourceColorOutputCorrection = 143,
    kSourceMediaCol = 210,
    kSourceInputTray = 193,
    kSourceEffectiveCol = 477,
    kSourceMediaType = 175,
    kSourceControllerFamily = 285,
    kSourceDriverPdl = 231,
};

FeatureId UIFeature(int feature) { return FeatureId(static_cast<tagFeatureEnum>(feature)); }

FeatureIdWithContext UIPath(std::initializer_list<int> features) {
    FeatureIdWithContext path;
    for (int feature : features) path.PushFeature(UIFeature(feature));
    return path;
}

FeatureIdWithContext FormCycleStartPath() {
    FeatureIdWithContext path;
    path.PushFeature(UIFeature(kSourceFormsCol), ListOfValuesItemId(0)).PushFeature(UIFeature(kSourceFormCycleStart));
    return path;
}

// The capability changes followed from before integration; those with
// cancelledAfterIntegration end when the current settings are registered.
struct UICapabilityRegistration {
    FeatureIdWithContext path;
    FeatureChangeEnum change;
    bool cancelledAfterIntegration;
};

std::vector<UICapabilityRegistration> UICapabilityRegistrations() {
    return {
        {FeatureIdWithContext(UIFeature(kSourceJob)), FEAT_CHANGE_SUPPORTED_FEATURES_CHANGED, true},
        {UIPath({kSourceJobType}), FEAT_CHANGE_VALUE_CHANGED, false},
        {UIPath({kSourcePaperSourceNumber}), FEAT_CHANGE_VALUE_CHANGED, true},
        {FormCycleStartPath(), FEAT_CHANGE_VALUE_CHANGED, true},
        {UIPath({kSourceJobSaveDisposition, kSourceSaveInfo}), FEAT_CHANGE_SUPPORTED_CHANGED, false},
        {UIPath({kSourceNewEditNamedPaperCol}), FEAT_CHANGE_SUPPORTED_CHANGED, false},
        {UIPath({kSourcePclPaperSourceCol}), FEAT_CHANGE_SUPPORTED_CHANGED, false},
        {UIPath({kSourceColorOutputCorrection}), FEAT_CHANGE_SUPPORTED_CHANGED, true},
    };
}

FeatureIdWithContext EffectiveMediaTypePath() { return UIPath({kSourceEffectiveCol, kSourceMediaCol, kSourceMediaType}); }

}  // namespace uisource
}  // namespace

using namespace uisource;

UIDataSource::~UIDataSource() = default;

void UIDataSource::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) {
    m_pObserverInterfaces = &observerInterfaces;
    for (const UICapabilityRegistration& registration : UICapabilityRegistrations())
        observerInterfaces.RegisterObserver(*this, SETTINGS_CAPABILITIES, registration.path,
                                            FeatureChangeId(registration.change), kUICapabilityPriority);
    observerInterfaces.RegisterObserver(*this, EventId(EVENT_COLOR_RESTRICTED), kUIEventPriority);
}

void UIDataSource::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    for (const UICapabilityRegistration& registration : UICapabilityRegistrations())
        if (registration.cancelledAfterIntegration)
            observerInterfaces.UnregisterObserver(*this, SETTINGS_CAPABILITIES, registration.path,
                                                  FeatureChangeId(registration.change), kUICapabilityPriority);
    observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, UIPath({FEATURE_ANY, kSourceMediaCol, kSourceInputTray}),
                                        FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), OBSERVER_PRIORITY_FEATURE_SYNC);
    observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, EffectiveMediaTypePath(),
                                        FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), OBSERVER_PRIORITY_FEATURE_SYNC);
    observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, UIPath({kSourceControllerFamily}), kUICapabilityPriority);
    observerInterfaces.RegisterObserver(*this, SETTINGS_CURRENT, UIPath({kSourceDriverPdl}), kUICapabilityPriority);
}

void UIDataSource::UnregisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    observerInterfaces.UnregisterObserver(*this, SETTINGS_CURRENT, EffectiveMediaTypePath(),
                                          FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), OBSERVER_PRIORITY_FEATURE_SYNC);
}
