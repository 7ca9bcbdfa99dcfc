#pragma once
// UIPopupTabManager: the tab manager of a tabbed popup. Its OK button is
// enabled only while every page validates (a page of validation kind 3
// counts as valid), checked again at each EVENT_DRIVER_UI_VALIDATE. It
// sends no OK or Apply event and keeps no visited-page count.
#include "uicomponent/framework/UITabManager.h"
#include "utilities/observermanager/IObserver.h"

class UIPopupTabManager : public UITabManager, public IObserver {
public:
    UIPopupTabManager(UIServices* services, UIMessageManager* messageManager, HINSTANCE instance,
                      FeatureServices* featureServices, UIDataDrivenStringGenerator* stringGenerator,
                      ProductData* productData, UIEventProcessor* eventProcessor, UIMode uiMode);
    ~UIPopupTabManager() override;

    bool handlePrimaryMessage(const _UIWindowsMessage& message) override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    HWND getSheet() const { return m_sheet; }

private:
    void updateOkButton();

    HWND m_sheet;
    HWND m_okButton;
};
