#pragma once
// UIDataSource: the user interface's main data source, the first of the UI
// manager's sources. It keeps the host's handle (not interpreted here) and
// the event processor the UI manager gives it once that exists. It
// contributes nothing to the data model yet: the UI-private features and
// the tray handler come with the UI data layer.
#include "uicomponent/KqGuiApi.h"
#include "uicomponent/UIEmptyDataSource.h"

class ProductData;
class UIEventProcessor;

class KQGUI_API UIDataSource : public UIEmptyDataSource {
public:
    UIDataSource(void* hostHandle, ProductData& productData)
        : m_hostHandle(hostHandle), m_productData(productData) {}
    ~UIDataSource() override;

    // Not owned; may be null.
    void setEventProcessor(UIEventProcessor* eventProcessor) { m_eventProcessor = eventProcessor; }
    UIEventProcessor* getEventProcessor() const { return m_eventProcessor; }
    void* getHostHandle() const { return m_hostHandle; }
    ProductData& getProductData() const { return m_productData; }

private:
    void* m_hostHandle;
    ProductData& m_productData;  // not owned
    UIEventProcessor* m_eventProcessor = nullptr;
};
