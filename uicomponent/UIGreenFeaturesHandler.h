#pragma once
// UIGreenFeaturesHandler: the rule handler of the eco settings' check boxes.
// Made, listed for the data model and deleted by the UI manager. It
// contributes nothing to the data model yet: its features and rules come with
// its own subsystem.
#include "uicomponent/KqGuiApi.h"
#include "uicomponent/UIEmptyDataSource.h"

class KQGUI_API UIGreenFeaturesHandler : public UIEmptyDataSource {
public:
    UIGreenFeaturesHandler() = default;
    ~UIGreenFeaturesHandler() override;
};
