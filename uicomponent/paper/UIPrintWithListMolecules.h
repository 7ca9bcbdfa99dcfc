#pragma once
// The print-with lists of the print-with popup: the source list (molecule
// type 59) of the stored jobs the printer offers, personal and shared,
// filtered by the text the user types; and the selection list (type 60) of
// the jobs to print with, in print order, which is the UI of the list
// "job-print-with-saved-jobs" and writes it back after every edit. They and
// the popup's buttons talk through data-model events naming that list.
//
// The personal jobs' passcode reaches the list items only when they are
// written back, as the device needs it; neither molecule keeps, shows or
// dumps it. UI thread only.
#include <memory>
#include <vector>
#include "uicomponent/controls/IComboListControl.h"
#include "uicomponent/molecules/UINonDataModelListMolecule.h"

// The item data of a print-with row: value is the number of a
// "zdrv-saved-job-key" value.
struct PrintWithListEntry : UIComboListItem {
    enum Kind : int { kUnavailable = 0, kPersonal = 1, kShared = 2, kSuppliedPdl = 3 };
    int kind;
};
using PrintWithEntries = std::vector<const PrintWithListEntry*>;

// What both lists share: the row pictures, the row height and the entries
// they own.
class UIPrintWithListMolecule : public UINonDataModelListMolecule {
public:
    ~UIPrintWithListMolecule() override;

    bool handleMessage(const _UIWindowsMessage& message) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    HBITMAP getItemImage(const DRAWITEMSTRUCT* item) override;
    void getItemImageSize(SIZE* size, const DRAWITEMSTRUCT* item) override;

    // The entry of a row; null when it has none.
    const PrintWithListEntry* entryAt(int row);
    // The selected rows' entries, in list order.
    PrintWithEntries selectedEntries();
    size_t ownedEntries() const { return m_entries.size(); }

protected:
    UIPrintWithListMolecule(const _UIMoleculeInitStruct& init, bool selectionList);
    // Appends a row holding a new owned copy of entry; its index.
    int appendRow(const CZString& text, const PrintWithListEntry& entry);
    void storeCount(int count);

    std::vector<std::unique_ptr<PrintWithListEntry>> m_entries;

private:
    HBITMAP m_bitmaps[4];  // kinds 1, 2, 3 and every other
};

class UIPrintWithSourceListMolecule : public UIPrintWithListMolecule {
public:
    static constexpr int kMaxJobs = 100;

    explicit UIPrintWithSourceListMolecule(const _UIMoleculeInitStruct& init);
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    // Asks the printer for its stored jobs first when told to.
    void fillList(bool askPrinter) override;
    void refreshList() override;
    // Adds the selected jobs to the selection list, within kMaxJobs.
    void activateItem() override;

    // Whether a display string passes the filter text.
    static bool passes(const CZString& display, const CZString& filter);

private:
    void observe(bool on);
    bool m_observing;
};

class UIPrintWithSelectionListMolecule : public UIPrintWithListMolecule {
public:
    explicit UIPrintWithSelectionListMolecule(const _UIMoleculeInitStruct& init);
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    bool validate() override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;
    // Rebuilds the rows from "job-print-with-saved-jobs".
    void fillList(bool registering) override;

    // The move and count state of the selection, set into the data model.
    void updateSelectionState();

private:
    void observe(bool on);
    void addEntries(const PrintWithEntries& entries);
    void move(bool up);
    void removeSelected();
    void writeBack();
    void sendValidate();
    std::vector<int> selectedRows();
    bool m_observing;
};
