#pragma once
// UIColorHandler: the rule handler that keeps the colour pages' private
// features and the printed colour features in step. Made, listed for the data
// model and deleted by the UI manager. It contributes nothing to the data
// model yet: its features and rules come with its own subsystem.
#include "uicomponent/KqGuiApi.h"
#include "uicomponent/UIEmptyDataSource.h"

class ProductData;

class KQGUI_API UIColorHandler : public UIEmptyDataSource {
public:
    explicit UIColorHandler(ProductData& productData) : m_productData(productData) {}
    ~UIColorHandler() override;

    ProductData& getProductData() const { return m_productData; }

private:
    ProductData& m_productData;  // not owned
};
