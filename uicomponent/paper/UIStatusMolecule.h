#pragma once
// UIStatusMolecule (type 34): the connected printer's state as one row of
// small pictures with tooltips: the device status (ready, warning,
// critical from "alert-status-col", or restricted when a device restriction
// holds for operation "2"), the cyan, magenta, yellow and black gauges of
// "colorant-housing-col", one gauge per tray of "input-trays-col" in the
// tray sorter's order, and the job-notification picture at the right edge;
// under the row a button starts the job tracker.
// The controls are made by the first refresh, which initialize runs only
// while the device is connected with data, and any later change inside the
// three lists otherwise. The set is fixed then: a colorant, alert list or
// tray added later gets no picture (a later tray's line still joins every
// tray's tooltip) and one that goes keeps its last picture. Every refresh
// redraws every picture and tooltip. UI thread only.
#include <memory>
#include <vector>
#include "uicomponent/framework/UIMolecule.h"
#include "deviceinterface/ThreadedBidi.h"

class UIButtonControl;
class UIControlData;
class UIImageControl;
class UISummaryControlData;
class UITraySorter;

class UIStatusMolecule : public UIMolecule {
public:
    explicit UIStatusMolecule(const _UIMoleculeInitStruct& init);
    ~UIStatusMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    // Moves the button and every picture, the tray gauges too.
    void setPosition(int x, int y) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    int getAvailability() override { return 1; }
    void readDefinition() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // Every picture and tooltip from the current settings; makes the
    // controls the first time.
    void refresh();
    // The tooltip of a consumable level for the colorant texts 608 to 611.
    static CZString getLevelText(int level, int textId);
    // The gauge picture index of a level, 0 to 6.
    static int gaugeIndex(int level);

    UIButtonControl* getButton() const { return m_button; }
    UIImageControl* getStatusImage() const { return m_status; }
    UIImageControl* getColorantImage(int colour) const { return m_colorants[colour]; }  // 0 cyan to 3 black
    const std::vector<UIImageControl*>& getTrayImages() const { return m_trays; }
    UIImageControl* getNotificationImage() const { return m_notification; }
    // What each picture shows and its tooltip, as last set.
    int shownIndex(const UIImageControl* image) const;
    CZString toolTipOf(const UIImageControl* image) const;

private:
    struct Shown {
        const UIImageControl* image;
        int index;
        CZString tip;
    };
    void createControls(HWND dialog, HFONT font);
    UIImageControl* createImageControl(const UIControlData& definition, int x, int y, HWND parent, int id, HFONT font);
    void setLevelImage(UIImageControl* image, const UIControlData* definition, int level);
    void showIndex(UIImageControl* image, const UIControlData* definition, int index);
    void setTip(UIImageControl* image, const CZString& text);
    CZString updateLevelToolTip(UIImageControl* image, int level, int textId);
    CZString buildTrayToolTip(UIImageControl* image, const CZString& name, int level, const CZString& size,
                              const CZString& type, int formatId, bool notReady, const CZString& colour,
                              bool colourSupported);
    bool getPrintRestriction(CZString& text);
    Shown& shown(const UIImageControl* image);

    UIButtonControl* m_button = nullptr;         // owned
    UIImageControl* m_status = nullptr;          // owned
    UIImageControl* m_colorants[4] = {};         // owned: cyan, magenta, yellow, black
    std::vector<UIImageControl*> m_trays;        // owned
    UIImageControl* m_notification = nullptr;    // owned
    const UIControlData* m_buttonDefinition = nullptr;
    const UIControlData* m_statusDefinition = nullptr;
    const UIControlData* m_colorantDefinitions[4] = {};
    const UIControlData* m_trayDefinition = nullptr;
    const UIControlData* m_notificationDefinition = nullptr;
    const UISummaryControlData* m_summaryDefinition = nullptr;
    bool m_controlsCreated = false;
    HWND m_parent = nullptr;
    HFONT m_font = nullptr;
    UIToolTips* m_tips = nullptr;
    UITraySorter* m_sorter = nullptr;  // owned
    std::unique_ptr<ThreadedBidi> m_jobStatus;  // the queue's job tracker
    std::vector<Shown> m_shown;
};
