#include "uicomponent/finishing/UIFinishingImageClickProcessor.h"

#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/dictionaries/EventId.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureRef.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using DataModelIds::tagFeatureEnum;
using DataModelIds::tagValueEnum;

namespace {

enum : int {
    kClickPriority = 26022,
};

// Index 0 is no finishing; 1-4 staples (314), 5-8 punches (315), 9-11 folds (323).
const int kCycle[] = {ValueIds::kAny_Unspecified,
                      ValueIds::kZdrvUiFinshingSimpleStaple_Zdrv_20,
                      8062,
                      ValueIds::kZdrvUiFinshingSimpleStaple_Zdrv_2000,
                      ValueIds::kZdrvUiFinshingSimpleStaple_Zdrv_2001,
                      8065,
                      8020,
                      8021,
                      8022,
                      8040,
                      8041,
                      8058};
const int kCycleLength = sizeof kCycle / sizeof kCycle[0];

FeatureIdWithContext CyclePath(int feature) { return FeatureIdWithContext(FeatureId(static_cast<tagFeatureEnum>(feature))); }

}  // namespace

UIFinishingImageClickProcessor::UIFinishingImageClickProcessor(FeatureServices& services)
    : m_featureServices(&services) {
    services.RegisterObserver(*this, EventId(DataModelIds::EVENT_INCREMENT_FINISHING_SELECTION), kClickPriority);
}

UIFinishingImageClickProcessor::~UIFinishingImageClickProcessor() = default;

void UIFinishingImageClickProcessor::ProcessNotification(const INotification& notification, unsigned) {
    const auto* event = dynamic_cast<const EventNotification*>(&notification);
    if (event && event->GetEventId().GetEventEnum() == DataModelIds::EVENT_INCREMENT_FINISHING_SELECTION)
        advanceSelection();
}

int UIFinishingImageClickProcessor::findCycleIndex(int value) {
    if (value == ValueIds::kZdrvUiFinshingSimpleStaple_Zdrv_2002) value = ValueIds::kZdrvUiFinshingSimpleStaple_Zdrv_20;
    for (int i = 0; i < kCycleLength; ++i)
        if (kCycle[i] == value) return i;
    return 0;
}

int UIFinishingImageClickProcessor::read(int feature) {
    return m_featureServices->GetOptionFeature(CyclePath(feature)).GetValue().GetValueEnum();
}

bool UIFinishingImageClickProcessor::isValueSelectable(int value, int feature) {
    if (!m_featureServices->IsFeatureSupported(CyclePath(feature), true)) return false;
    std::unique_ptr<const OptionCapability> capability =
        m_featureServices->GetOptionFeature(CyclePath(feature)).GetOptionCapabilities();
    if (!capability) return false;
    for (int i = 0; i < capability->GetNumberOfValues(); ++i) {
        const OptionWithState& option = capability->GetOptionWithState(static_cast<unsigned>(i));
        if (option.GetValueId().GetValueEnum() != value) continue;
        if (!option.GetInterpretedState().IsDisabled()) return true;
        if (feature != FeatureIds::kZdrvUiFinshingHolePunch) return false;
        const int staple =
            m_featureServices->IsFeatureSupported(CyclePath(FeatureIds::kZdrvUiFinshingSimpleStaple), true)
                ? read(FeatureIds::kZdrvUiFinshingSimpleStaple)
                : ValueIds::kAny_Unspecified;
        return staple == ValueIds::kZdrvUiFinshingSimpleStaple_Zdrv_2001 ||
               staple == ValueIds::kZdrvUiFinshingSimpleStaple_Zdrv_2000;
    }
    return false;
}

void UIFinishingImageClickProcessor::setOptionValue(int feature, int value) {
    OptionFeatureRef option = m_featureServices->GetOptionFeature(CyclePath(feature));
    if (option.GetValue().GetValueEnum() != value) option.SetValue(ValueId(static_cast<tagValueEnum>(value)), true, false);
}

void UIFinishingImageClickProcessor::announceUserChange() {
    m_featureServices->ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_USER_CHANGED_DATA_MODEL)));
}

void UIFinishingImageClickProcessor::advanceSelection() {
    bool creation = false;
    const bool creationRead =
        m_featureServices->GetBooleanFeature(CyclePath(FeatureIds::kZdrvUiFinshingBookletCreation)).GetValue(creation);
    const int staple = read(FeatureIds::kZdrvUiFinshingSimpleStaple),
              punch = read(FeatureIds::kZdrvUiFinshingHolePunch), fold = read(FeatureIds::kZdrvUiFinshingFold);
    int start = 0;
    if (creationRead && creation)
        start = -1;
    else if (staple != ValueIds::kAny_Unspecified)
        start = findCycleIndex(staple);
    else if (punch != ValueIds::kAny_Unspecified)
        start = findCycleIndex(punch);
    else if (fold != ValueIds::kAny_Unspecified)
        start = findCycleIndex(fold);
    for (int i = start + 1;; ++i) {
        if (i == kCycleLength) i = 0;
        if (i == 0) {
            for (int feature : {FeatureIds::kZdrvUiFinshingSimpleStaple, FeatureIds::kZdrvUiFinshingHolePunch,
                                FeatureIds::kZdrvUiFinshingFold, FeatureIds::kZdrvUiFinshingBooklet,
                                FeatureIds::kZdrvUiFinshingBookletLayout})
                setOptionValue(feature, ValueIds::kAny_Unspecified);
            announceUserChange();
            return;
        }
        // The entry's feature, and the two it clears first.
        const int feature = i <= 4   ? FeatureIds::kZdrvUiFinshingSimpleStaple
                            : i <= 8 ? FeatureIds::kZdrvUiFinshingHolePunch
                                     : FeatureIds::kZdrvUiFinshingFold;
        if (!isValueSelectable(kCycle[i], feature)) continue;
        for (int other : {FeatureIds::kZdrvUiFinshingSimpleStaple, FeatureIds::kZdrvUiFinshingHolePunch,
                          FeatureIds::kZdrvUiFinshingFold})
            if (other != feature) setOptionValue(other, ValueIds::kAny_Unspecified);
        setOptionValue(feature, kCycle[i]);
        announceUserChange();
        return;
    }
}
