#pragma once
// UIDelayPrintMolecule (type 48 standalone, type 49 on the LAN-fax page):
// the time a delayed job starts, as an hour box, a minute box, an AM/PM
// list in 12-hour locales (LOCALE_ITIME) and one spin button acting on the
// box that last had the focus. The hour is kept in 2324 as 24-hour text;
// the boxes cut back what cannot be a time as it is typed and are written
// on commit. The fax variant is enabled only while the fax is to be sent
// at a set time. An optional picture child sits left of the time and an
// optional text child above it. UI thread only.
#include "uicomponent/molecules/UICompositeMolecule.h"

class UIEditControl;
class UIListBoxControl;
class UISpinControl;

class UIDelayPrintMolecule : public UICompositeMolecule {
public:
    UIDelayPrintMolecule(const _UIMoleculeInitStruct& init, bool standalone);
    ~UIDelayPrintMolecule() override;
    // argument: 1 standalone (type 48), 0 the fax variant (49).
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    // Moves the time controls and the children by the difference.
    void setPosition(int x, int y) override;
    // The picture at (x, y), 16 wide; the text right of it, columnWidth
    // wide; the time controls below the text.
    void place(int x, int y, int columnWidth) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    // Without children the time controls alone keep the molecule.
    int getAvailability() override;
    void commitPendingInput() override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // Fax variant: the time controls enabled while 2327 says "send at".
    void updateEnableState();
    bool isTwentyFourHour() const { return m_twentyFourHour; }

    // The hour box's text for a stored 24-hour text, and the 24-hour text
    // to store for a typed hour (pm: the list says PM).
    static CZString ShownHour(const CZString& stored, bool twentyFourHour);
    static CZString StoredHour(const CZString& typed, bool twentyFourHour, bool pm);

private:
    int boxValue(const UIEditControl* box) const;
    void setBoxNumber(UIEditControl* box, int value, bool selectAll);
    void useSpinFor(HWND buddy, int minimum, int maximum);
    void hourRange(int& minimum, int& maximum) const;
    int amPmIndexOfSettings();
    CZString storedOrDefault(const FeatureIdWithContext& feature);
    FeatureIdWithContext faxSendFeature() const;
    // The picture and text children; the fixed size.
    void readOwnDefinition();

    UIMolecule* m_picture;
    UIMolecule* m_text;
    bool m_standalone;
    bool m_twentyFourHour;
    UIEditControl* m_frame;
    UIEditControl* m_hour;
    UIEditControl* m_separator;
    UIEditControl* m_minute;
    UIListBoxControl* m_list;
    UISpinControl* m_spin;
    FeatureIdWithContext m_hourFeature;
    FeatureIdWithContext m_minuteFeature;
    FeatureIdWithContext m_amPmFeature;
    int m_amPmIndex;  // 0 AM, 1 PM
    bool m_registered;
    bool m_writingBox;
    // The hour or minute box of any delay-print molecule that last had the
    // focus: the spin acts on it.
    static HWND s_lastFocusedBox;
};
