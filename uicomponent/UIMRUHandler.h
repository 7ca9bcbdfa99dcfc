#pragma once
// UIMRUHandler: the data source of the recently used values of text-like
// settings. Made, listed for the data model and deleted by the UI manager. It
// contributes nothing to the data model yet: its features and rules come with
// its own subsystem.
#include "uicomponent/KqGuiApi.h"
#include "uicomponent/UIEmptyDataSource.h"

class KQGUI_API UIMRUHandler : public UIEmptyDataSource {
public:
    UIMRUHandler() = default;
    ~UIMRUHandler() override;
};
