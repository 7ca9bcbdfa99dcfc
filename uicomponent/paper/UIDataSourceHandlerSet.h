#pragma once
// UIDataSourceHandlerSet: the UI data source's companion handlers: the
// miscellaneous rules observer and the tray handler from its making, the
// multi-unspecified and image-shift handlers from a model's first current
// settings. The library installs MakeUIDataSourceHandlers at load.
#include "uicomponent/datalayer/UIDataSourceHandlers.h"

class UIImageShiftHandler;

class UIDataSourceHandlerSet : public UIDataSourceHandlers {
public:
    explicit UIDataSourceHandlerSet(ProductData& productData);
    ~UIDataSourceHandlerSet() override;
    UIDataSourceHandlerSet(const UIDataSourceHandlerSet&) = delete;
    UIDataSourceHandlerSet& operator=(const UIDataSourceHandlerSet&) = delete;

    void setEventProcessor(UIEventProcessor* eventProcessor) override;
    void forgetModel(UIEventProcessor* eventProcessor) override;
    void makeMultiUnspecified(FeatureServices& services) override;
    void makeImageShift(FeatureServices& services) override;
    void giveIntegrators(SourceDataIntegratorInterfaces& integrators) override;
    void start(FeatureServices& services) override;
    void registerForUIFeatures() override;

    UIMiscHandler* misc() const override { return m_misc; }
    UITrayHandler* tray() const override { return m_tray; }
    UIMultiUnspecifiedHandler* multiUnspecified() const override { return m_multiUnspecified; }

private:
    ProductData& m_productData;                         // not owned
    UIMiscHandler* m_misc;                              // owned
    UITrayHandler* m_tray;                              // owned
    UIImageShiftHandler* m_imageShift = nullptr;        // owned
    UIMultiUnspecifiedHandler* m_multiUnspecified = nullptr;  // owned
};

UIDataSourceHandlers* MakeUIDataSourceHandlers(ProductData& productData);
