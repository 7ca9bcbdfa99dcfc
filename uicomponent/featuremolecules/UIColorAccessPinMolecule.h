#pragma once
// UIColorAccessPinMolecule (type 70): an invisible molecule of PostScript
// printers that, when the PIN set in the UI is announced (event 21044),
// tidies the colour access PIN as entered (four digits: shorter digit runs
// padded with zeros, longer ones cut, an empty one the placeholder default)
// and copies it to the job's PIN; when the device refuses the PIN (event
// 21115) it warns and clears the entry. UI thread only.
#include "uicomponent/framework/UIMolecule.h"

class UIColorAccessPinMolecule : public UIMolecule {
public:
    explicit UIColorAccessPinMolecule(const _UIMoleculeInitStruct& init);
    ~UIColorAccessPinMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    // Keeps the parent window; makes nothing.
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    // 1 for a supported job PIN on a PostScript driver, else 0.
    int getAvailability() override;
    void readDefinition() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    void normalizePin();
    // The PIN as it is sent: digits only, four of them; other text as it is.
    static CZString NormalizedPin(const CZString& entered, const CZString& placeholder);

private:
    HWND m_parent;
    bool m_listensForRefusal;
};
