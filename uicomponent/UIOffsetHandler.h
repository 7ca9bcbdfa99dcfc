#pragma once
// UIOffsetHandler: the rule handler that shows the job's offset choices as one
// UI option and a subset count. Made, listed for the data model and deleted by
// the UI manager. It contributes nothing to the data model yet: its features
// and rules come with its own subsystem.
#include "uicomponent/KqGuiApi.h"
#include "uicomponent/UIEmptyDataSource.h"

class KQGUI_API UIOffsetHandler : public UIEmptyDataSource {
public:
    UIOffsetHandler() = default;
    ~UIOffsetHandler() override;
};
