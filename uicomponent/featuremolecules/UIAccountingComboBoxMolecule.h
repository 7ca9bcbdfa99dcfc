#pragma once
// UIAccountingComboBoxMolecule (type 79): the account-type drop-down list
// with a status label at the right end of its first row saying whether
// the accounting entries are required now (the device never prompts) or
// asked for when printing; the label follows the prompt option (240).
// UI thread only.
#include "uicomponent/molecules/UIComboBoxMolecule.h"

class UITextControl;

class UIAccountingComboBoxMolecule : public UIComboBoxMolecule {
public:
    explicit UIAccountingComboBoxMolecule(const _UIMoleculeInitStruct& init);
    ~UIAccountingComboBoxMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    void setPosition(int x, int y) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void showControls(bool show) override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    void updateStatusText();
    UITextControl* getStatusLabel() const { return m_status; }

private:
    UITextControl* m_status;
};
