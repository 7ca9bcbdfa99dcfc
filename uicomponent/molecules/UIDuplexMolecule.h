#pragma once
// UIDuplexMolecule (factory type 62): the combo box of the duplex feature.
// It builds its list again whenever the booklet feature changes, and puts
// the effective media size's name into the page-size part (text 10515) of
// its info-button message; nothing else of the message is formatted, so a
// percent sign in a device text shows as it is.
#include "uicomponent/molecules/UIComboBoxMolecule.h"

class UIDuplexMolecule : public UIComboBoxMolecule {
public:
    explicit UIDuplexMolecule(const _UIMoleculeInitStruct& init);
    ~UIDuplexMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    void registerForNotifications() override;
    void unregisterForNotifications() override;
    CZString formatInfoButtonMessage(const CZString& text) override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // The display name of the effective media size; empty without one.
    virtual CZString effectivePageSizeName();

private:
    FeatureIdWithContext bookletFeature();
    bool m_bookletRegistered;
};
