#pragma once
// UIDataValidator: checks a page's values on PSN_APPLY against the job
// type. The job types with a check of their own ("secure-print", "save",
// "personal-saved-print", "saved-print", "create-background-form") are
// refused until their checks land, never passed unchecked: the page's
// answer becomes PSNRET_INVALID and a note goes to the debug log. Every
// other message, and every other job type, passes.
#include "uicomponent/KqGuiApi.h"
#include "uicomponent/UIMessageHandler.h"

class FeatureServices;
class UIEventProcessor;

class KQGUI_API UIDataValidator {
public:
    // Not owned; the event processor serves the job-type checks to come.
    UIDataValidator(FeatureServices* features, UIEventProcessor* eventProcessor);
    virtual ~UIDataValidator();

    bool validate(const _UIWindowsMessage& message);

private:
    FeatureServices* m_features;
};
