#pragma once
// UIClearCoatHandler: the rule handler that offers the clear coat as one UI
// option. Made, listed for the data model and deleted by the UI manager. It
// contributes nothing to the data model yet: its features and rules come with
// its own subsystem.
#include "uicomponent/KqGuiApi.h"
#include "uicomponent/UIEmptyDataSource.h"

class KQGUI_API UIClearCoatHandler : public UIEmptyDataSource {
public:
    UIClearCoatHandler() = default;
    ~UIClearCoatHandler() override;
};
