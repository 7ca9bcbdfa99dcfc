#pragma once
// UIDelayHandler: the rule handler that shows the job's hold-until time as
// hour, minute and am/pm. Made, listed for the data model and deleted by the
// UI manager. It contributes nothing to the data model yet: its features and
// rules come with its own subsystem.
#include "uicomponent/KqGuiApi.h"
#include "uicomponent/UIEmptyDataSource.h"

class KQGUI_API UIDelayHandler : public UIEmptyDataSource {
public:
    UIDelayHandler() = default;
    ~UIDelayHandler() override;
};
