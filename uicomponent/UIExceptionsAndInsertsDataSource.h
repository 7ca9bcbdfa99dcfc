#pragma once
// UIExceptionsAndInsertsDataSource: the data source of the page exceptions and
// inserts that their dialogs edit. Made, listed for the data model and deleted
// by the UI manager. It contributes nothing to the data model yet: its
// features and rules come with its own subsystem.
#include "uicomponent/KqGuiApi.h"
#include "uicomponent/UIEmptyDataSource.h"

class KQGUI_API UIExceptionsAndInsertsDataSource : public UIEmptyDataSource {
public:
    UIExceptionsAndInsertsDataSource() = default;
    ~UIExceptionsAndInsertsDataSource() override;
};
