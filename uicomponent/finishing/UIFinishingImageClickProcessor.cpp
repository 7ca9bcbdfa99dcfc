#include "uicomponent/finishing/UIFinishingImageClickProcessor.h"

#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/EventId.h"
#include "datamodel/datamodeldll/EventNotification.h"
#include "datamodel/datamodeldll/FeatureRef.h"
#include "datamodel/datamodeldll/FeatureServices.h"
#include "datamodel/datamodeldll/OptionCapability.h"
#include "datamodel/datamodeldll/OptionFeatureRef.h"

using DataModelIds::tagFeatureEnum;
using DataModelIds::tagValueEnum;

namespace {

enum : int {
    kNoChoice = 5001,
    kStaple = 314, kPunch = 315, kFoldFeature = 323, kBookletFeature = 410, kLayoutFeature = 411, kBookletCreation = 412,
    kStaple20 = 8061, kStaple2000 = 8063, kStaple2001 = 8064, kStaple2002 = 8066,
    kClickPriority = 26022,
};

// Index 0 is no finishing; 1-4 staples (314), 5-8 punches (315), 9-11 folds (323).
const int kCycle[] = {kNoChoice, kStaple20, 8062, kStaple2000, kStaple2001, 8065, 8020, 8021, 8022, 8040, 8041, 8058};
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
    if (value == kStaple2002) value = kStaple20;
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
        if (feature != kPunch) return false;
        const int staple = m_featureServices->IsFeatureSupported(CyclePath(kStaple), true) ? read(kStaple) : kNoChoice;
        return staple == kStaple2001 || staple == kStaple2000;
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
    const bool creationRead = m_featureServices->GetBooleanFeature(CyclePath(kBookletCreation)).GetValue(creation);
    const int staple = read(kStaple), punch = read(kPunch), fold = read(kFoldFeature);
    int start = 0;
    if (creationRead && creation)
        start = -1;
    else if (staple != kNoChoice)
        start = findCycleIndex(staple);
    else if (punch != kNoChoice)
        start = findCycleIndex(punch);
    else if (fold != kNoChoice)
        start = findCycleIndex(fold);
    for (int i = start + 1;; ++i) {
        if (i == kCycleLength) i = 0;
        if (i == 0) {
            for (int feature : {kStaple, kPunch, kFoldFeature, kBookletFeature, kLayoutFeature}) setOptionValue(feature, kNoChoice);
            announceUserChange();
            return;
        }
        // The entry's feature, and the two it clears first.
        const int feature = i <= 4 ? kStaple : i <= 8 ? kPunch : kFoldFeature;
        if (!isValueSelectable(kCycle[i], feature)) continue;
        for (int other : {kStaple, kPunch, kFoldFeature})
            if (other != feature) setOptionValue(other, kNoChoice);
        setOptionValue(feature, kCycle[i]);
        announceUserChange();
        return;
    }
}
