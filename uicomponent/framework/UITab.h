#pragma once
// UITab: one property-sheet page made from a page definition: its
// molecules, its answers to the sheet's notifications, and the change,
// defaults and help events of the data model. A change enables the sheet's
// Apply button. Made and owned by the tab manager; UI thread only.
#include "uicomponent/framework/UIDialogProcedures.h"
#include "uicomponent/ground/UIMessageHandler.h"
#include "uicomponent/framework/UIMoleculeContainer.h"
#include "datamodel/attributes/SetOfSettingIds.h"
#include "utilities/observermanager/IObserver.h"

class UITab : public UIMoleculeContainer, public UIMessageHandler, public IObserver {
public:
    UITab(FeatureServices* featureServices, UIDataDrivenStringGenerator* stringGenerator,
          UIEventProcessor* eventProcessor, UIServices* services, ListOfFeaturesRef features,
          ProductData* productData, bool inPopup);
    ~UITab() override;

    void dump() const override;
    int getId() override { return static_cast<int>(m_routing.id); }
    // Builds the molecules and lays them out; false when the page would
    // show nothing.
    virtual bool initializePage(UIContainerData* definition);

    bool handleMessage(const _UIWindowsMessage& message) override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    // The data model hears of the change, and the sheet's Apply button is
    // enabled.
    void notifyUserChange() override;

    UIRoutingBlock* getRoutingBlock() { return &m_routing; }
    int getHelpId() const { return m_definition != nullptr ? m_definition->getHelpId() : 0; }
    const CZString& getTitle() const { return m_title; }
    bool isInPopup() const { return m_inPopup; }

private:
    void answer(const _UIWindowsMessage& message, LONG_PTR value);

    UIRoutingBlock m_routing;
    bool m_inPopup;
    SetOfSettingIds m_pageSettings;
    bool m_pageSettingsCollected;
    CZString m_title;
};
