#pragma once
// UIDelayPrintMolecule (type 48 standalone, type 49 on the LAN-fax page):
// the time a delayed job starts, as an hour box, a minute box, an AM/PM
// list in 12-hour locales (LOCALE_ITIME) and one spin button acting on the
// box that last had the focus. The hour is kept in 2324 as 24-hour text;
// the boxes cut back what cannot be a time as it is typed and are written
// on commit. The fax variant is enabled only while the fax is to be sent
// at a set time. An optional picture and text child belong to the
// composite molecule it is to derive from; until that base is built the
// factory rows stay empty. UI thread only.
#include "uicomponent/UIMolecule.h"

class UIEditControl;
class UIListBoxControl;
class UISpinControl;

class KQGUI_API UIDelayPrintMolecule : public UIMolecule {
public:
    UIDelayPrintMolecule(const _UIMoleculeInitStruct& init, bool standalone);
    ~UIDelayPrintMolecule() override;
    // argument: 1 standalone (type 48), 0 the fax variant (49).
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void commitPendingInput() override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    void readDefinition() override;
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
    FeatureIdWithContext faxSendFeature() const;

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
