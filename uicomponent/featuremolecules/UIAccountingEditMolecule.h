#pragma once
// The accounting entries' text boxes. UIAccountingEditMolecule (type 80):
// the user id (244) or account id (245) with a status label at the right
// end of its first row saying whether the entry is required now (the
// device never prompts) or asked for when printing; the account id is
// then required unless the standard system uses the default group
// account. UIFEAccountingEditMolecule (type 81): a box that validates the
// same way, without a label. While the device prompts, an empty box is
// accepted and only spaces alone are refused. UI thread only.
#include "uicomponent/molecules/UIEditMolecule.h"

class UITextControl;

class UIAccountingEditMolecule : public UIEditMolecule {
public:
    explicit UIAccountingEditMolecule(const _UIMoleculeInitStruct& init);
    ~UIAccountingEditMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    void setPosition(int x, int y) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    bool validate() override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void showControls() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // The label, the account id's required option, then a validation pass.
    void updateStatus();
    UITextControl* getStatusLabel() const { return m_status; }

private:
    UITextControl* m_status;
};

class UIFEAccountingEditMolecule : public UIEditMolecule {
public:
    explicit UIFEAccountingEditMolecule(const _UIMoleculeInitStruct& init);
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool validate() override;
};
