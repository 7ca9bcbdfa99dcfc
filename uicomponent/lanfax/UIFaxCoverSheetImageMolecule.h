#pragma once
// UIFaxCoverSheetImageMolecule (type 68): the cover-sheet page's preview:
// reads the cover-sheet features of "fax-out-col" into its
// UIFaxCoverSheetImageControl and follows their changes; each paint's page
// record goes out as the event asking for the cover-sheet watermark.
#include "uicomponent/framework/UIMolecule.h"

class UIControlData;
class UIFaxCoverSheetImageControl;

class UIFaxCoverSheetImageMolecule : public UIMolecule {
public:
    explicit UIFaxCoverSheetImageMolecule(const _UIMoleculeInitStruct& init);
    ~UIFaxCoverSheetImageMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void readDefinition() override;
    void setShow(bool show) override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    UIFaxCoverSheetImageControl* getControl() const { return m_control; }

    void updateCoverSheetOnOff(bool repaint);
    void updateMediaSize();
    void updateNotes(bool repaint);
    void updateRecipientInfo(bool repaint);
    void updateSenderInfo(bool repaint);
    void updateSenderName(bool repaint);
    void updateSenderOrganization(bool repaint);
    void updateSenderEmail(bool repaint);
    void updateSenderVoiceNumber(bool repaint);
    void updateSenderFaxNumber(bool repaint);
    void updateAvailability();

private:
    void subscribe(bool on);
    // The string of 332 > 363 > member; false when it cannot be read.
    bool readSheetText(int member, CZString& text);

    UIFaxCoverSheetImageControl* m_control = nullptr;  // owned
    const UIControlData* m_controlDefinition = nullptr;
    int m_controlWidth = 0;
    int m_controlHeight = 0;
    bool m_registered = false;
};
