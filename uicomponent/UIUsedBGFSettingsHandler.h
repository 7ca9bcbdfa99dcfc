#pragma once
// UIUsedBGFSettingsHandler: the data source that remembers the settings used
// with each background form. Made, listed for the data model and deleted by
// the UI manager. It contributes nothing to the data model yet: its features
// and rules come with its own subsystem.
#include "uicomponent/KqGuiApi.h"
#include "uicomponent/UIEmptyDataSource.h"

class KQGUI_API UIUsedBGFSettingsHandler : public UIEmptyDataSource {
public:
    UIUsedBGFSettingsHandler() = default;
    ~UIUsedBGFSettingsHandler() override;
};
