#pragma once
// UICustomAccountingPromptMolecule (type 83): no controls; keeps the
// custom accounting prompt popup from being confirmed until one of the
// supported custom-prompt choices (778 colour, 779 fax, 780 colour and
// fax) is on, asking for a validation pass when it registers and whenever
// one of them changes. UI thread only.
#include "uicomponent/framework/UIMolecule.h"

class UICustomAccountingPromptMolecule : public UIMolecule {
public:
    explicit UICustomAccountingPromptMolecule(const _UIMoleculeInitStruct& init);
    ~UICustomAccountingPromptMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    void readDefinition() override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    bool validate() override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;
};
