#pragma once
// UINaturalLanguageColorHandler: the data source of the private features of
// the natural-language colour adjustment page. Made, listed for the data model
// and deleted by the UI manager. It contributes nothing to the data model yet:
// its features and rules come with its own subsystem.
#include "uicomponent/KqGuiApi.h"
#include "uicomponent/UIEmptyDataSource.h"

class KQGUI_API UINaturalLanguageColorHandler : public UIEmptyDataSource {
public:
    UINaturalLanguageColorHandler() = default;
    ~UINaturalLanguageColorHandler() override;
};
