#pragma once
// UIFinishingHandler: the user interface's finishing data source. Made, listed
// for the data model and deleted by the UI manager. It contributes nothing to
// the data model yet: its features and rules come with its own subsystem.
#include "uicomponent/KqGuiApi.h"
#include "uicomponent/UIEmptyDataSource.h"

class ProductData;

class KQGUI_API UIFinishingHandler : public UIEmptyDataSource {
public:
    explicit UIFinishingHandler(ProductData& productData) : m_productData(productData) {}
    ~UIFinishingHandler() override;

    ProductData& getProductData() const { return m_productData; }

private:
    ProductData& m_productData;  // not owned
};
