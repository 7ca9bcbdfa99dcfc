#pragma once
// The tray summary molecules: under a title, a list of the
// connected printer's trays ("input-trays-col") in the tray sorter's order,
// each row the tray's name with a fill-level icon and the size, colour and
// type of its paper; trays whose name the job's "input-tray" offers with a
// device restriction are left out. Choosing a row makes the job print from
// that tray with its paper; a change of the job's tray elsewhere moves the
// selection. The rows are drawn by the molecule (custom draw): the level
// icons are bitmaps 341 to 348, the selected row pale yellow with icon 7
// while the job's paper does not match its tray. The list is rebuilt when
// "alert-status-col" changes; the column widths are stored per user and
// printer ("Feature193") when the input is committed.
//
// UITraySummaryMolecule holds what both families share; the factory makes
// UIOtTraySummaryMolecule (type 35, the Ostrel family: a changed job paper
// sets the tray to "automatic") and UIVnTraySummaryMolecule (type 36, the
// Vantra family: a changed job paper marks the row). UI thread only.
#include <initializer_list>
#include <vector>
#include "uicomponent/framework/UIMolecule.h"
#include "datamodel/attributes/ValueId.h"
#include "platform/controls/WinListView.h"

class UIControlData;
class UIListViewControl;
class UIListViewControlData;
class UISummaryControlData;
class UITextControl;
class UITraySorter;

class UITraySummaryMolecule : public UIMolecule {
public:
    ~UITraySummaryMolecule() override;

    // The list's notifications: a newly selected row is applied; custom
    // draw is answered (the record's result and DWLP_MSGRESULT).
    bool handleMessage(const _UIWindowsMessage& message) override;
    void dump() const override;
    // Moves the title and the list with the molecule.
    void setPosition(int x, int y) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    // Stores the list's column widths for the printer.
    void commitPendingInput() override;
    // 0 without a device connection or without the effective paper type.
    int getAvailability() override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    // The list height from the number of trays now, the drawn icons, the
    // sorter; run once by the constructor.
    void readDefinition() override;
    // Writes the selected row's tray and paper into the job.
    virtual void applySelectedTray() = 0;

    UIListViewControl* getList() const { return m_list; }
    // 13 + 11 per tray when the molecule was made, in dialog units.
    int getListHeight() const { return m_listHeight; }
    // The item of "input-trays-col" each row shows, in row order.
    const std::vector<int>& getRowTrays() const { return m_rowTrays; }
    bool selectionMatches() const { return m_selectionMatches; }

    // The icon of a tray's level (an index of the icon table, 0 to 6).
    static int LevelImage(bool notReady, int level);

protected:
    explicit UITraySummaryMolecule(const _UIMoleculeInitStruct& init);

    // The rows anew, from the trays in the sorter's order.
    void fillTrayList();
    int getTrayLevelImage(int item);
    bool isTrayRestricted(const ValueId& name);
    // The summary definition's text of the value of the path's feature,
    // else the value's display string.
    CZString getTrayValueText(const FeatureIdWithContext& path, const ValueId& value);
    LRESULT customDrawCell(NMLVCUSTOMDRAW& draw);

    // A path below the molecule's context; a path below a tray.
    FeatureIdWithContext jobPath(std::initializer_list<const char16_t*> keywords);
    FeatureIdWithContext trayPath(int item, std::initializer_list<const char16_t*> keywords);
    ValueId option(const FeatureIdWithContext& path);
    bool jobColourSupported();
    int selectedRow();
    // Selects a row (or none, for -1) without applying it.
    void selectRowQuietly(int row);
    void subscribe(bool withColour, bool registered);

    // True while the molecule writes a tray's paper into the job, so that
    // the notifications of its own writes are dropped; cleared on every
    // path out of the write.
    class ApplyingScope {
    public:
        explicit ApplyingScope(bool& flag) : m_flag(flag) { m_flag = true; }
        ~ApplyingScope() { m_flag = false; }
        ApplyingScope(const ApplyingScope&) = delete;
        ApplyingScope& operator=(const ApplyingScope&) = delete;

    private:
        bool& m_flag;
    };

    UIListViewControl* m_list;  // owned
    UITextControl* m_title;     // owned
    const UIControlData* m_titleDefinition;
    const UIListViewControlData* m_listDefinition;
    const UISummaryControlData* m_summaryDefinition;
    bool m_applying;
    int m_listHeight;
    bool m_selectionMatches;
    std::vector<HBITMAP> m_drawBitmaps;  // owned, the 14 x 14 icons 341 to 348
    UITraySorter* m_sorter;              // owned
    bool m_applyEnabled;
    HIMAGELIST m_images;  // owned, the list's small images
    std::vector<int> m_rowTrays;
    bool m_selecting;  // a selection the molecule makes itself: not applied
};

class UIOtTraySummaryMolecule : public UITraySummaryMolecule {
public:
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);
    explicit UIOtTraySummaryMolecule(const _UIMoleculeInitStruct& init);

    // Fills the list, subscribes to the job's tray, size, type and colour
    // and the device alerts, selects the job's tray.
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    // The row's tray into the job: size, type and colour (for the product
    // "PRZK" "use-ready" type and colour), then the tray.
    void applySelectedTray() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // The row of the job's tray selected ("automatic": none), applied when asked.
    void selectJobTray(bool apply);
    // The job's size, type or colour against the selected tray's: when they
    // differ the job's tray becomes "automatic".
    void checkTrayMatch(int feature);
};

class UIVnTraySummaryMolecule : public UITraySummaryMolecule {
public:
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);
    explicit UIVnTraySummaryMolecule(const _UIMoleculeInitStruct& init);

    void registerForNotifications() override;
    void unregisterForNotifications() override;
    // The row's tray into the job: size and type, then the tray.
    void applySelectedTray() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // The row of the job's tray selected, marked when its paper does not
    // match the job's size and type ("unspecified" types match any).
    void reselectJobTray();
    // The tray whose shown name is the row's; else the item of the row's index.
    int findTrayForRow(int row);
    // The first row whose name is text; -1 when none.
    int findRowForText(const CZString& text);
};
