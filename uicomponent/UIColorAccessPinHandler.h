#pragma once
// UIColorAccessPinHandler: the rule handler of the colour access PIN and its
// two UI copies. Made, listed for the data model and deleted by the UI
// manager. It contributes nothing to the data model yet: its features and
// rules come with its own subsystem.
#include "uicomponent/KqGuiApi.h"
#include "uicomponent/UIEmptyDataSource.h"

class KQGUI_API UIColorAccessPinHandler : public UIEmptyDataSource {
public:
    UIColorAccessPinHandler() = default;
    ~UIColorAccessPinHandler() override;
};
