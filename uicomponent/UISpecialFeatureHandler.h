#pragma once
// UISpecialFeatureHandler: the rule handler of the special features, the
// device switches turned on by typing their activation codes. Made, listed
// for the data model and deleted by the UI manager, which gives it the event
// processor once that exists. It contributes nothing to the data model yet:
// its features and rules come with its own subsystem.
#include "uicomponent/KqGuiApi.h"
#include "uicomponent/UIEmptyDataSource.h"

class UIEventProcessor;

class KQGUI_API UISpecialFeatureHandler : public UIEmptyDataSource {
public:
    UISpecialFeatureHandler() = default;
    ~UISpecialFeatureHandler() override;

    // Not owned; may be null.
    void setEventProcessor(UIEventProcessor* eventProcessor) { m_eventProcessor = eventProcessor; }
    UIEventProcessor* getEventProcessor() const { return m_eventProcessor; }

private:
    UIEventProcessor* m_eventProcessor = nullptr;
};
