#pragma once
// UIShareSavedSettingsMolecule (type 75): the list of the Share dialog
// (dialog 112). Each row is a saved setting, its name in column 0 and its
// state in column 1 (text 14009 for the user's own, 14008 for a shared one):
// the user's sets of "zdrv-saved-settings" (220) without the default
// settings entry, then the shared ones of "zdrv-shared-saved-settings"
// (565). The dialog's Share and Unshare buttons send
// EVENT_DRIVER_UI_SHARE_SAVED_SETTING and ..._UNSHARE_...; the molecule then
// asks the host, one selected set at a time and its whole name as the
// parameter, with EVENT_SHARE_SAVED_SETTING or EVENT_UNSHARE_SAVED_SETTING,
// after asking the user when the other list holds that name in any case.
// The row count, the selected count and whether the selection holds an own
// set are published in 2228, 2229 and 2232 for the buttons' rules. A click
// on a column header sorts by it, each click the other way. UI thread only.
#include <memory>
#include <vector>
#include "uicomponent/framework/UIMolecule.h"
#include "datamodel/attributes/ValueId.h"

class UIListViewControl;
class UIListViewControlData;

class UIShareSavedSettingsMolecule : public UIMolecule {
public:
    explicit UIShareSavedSettingsMolecule(const _UIMoleculeInitStruct& init);
    ~UIShareSavedSettingsMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    void dump() const override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    // The column's whole width and the list's height.
    void readDefinition() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    UIListViewControl* getListView() const { return m_listView.get(); }

private:
    void fillList();
    void updateSelectionState();
    bool isRowShared(int row);
    // The whole text of a cell, however long; empty when it cannot be read.
    CZString cellText(int row, int column);
    bool confirmOverwrite(const CZString& name, int feature);
    // The name a row shows: a built-in set's words, else the set's name.
    CZString shownName(const ValueId& value) const;
    // The name the host knows the row's set by (its display string).
    CZString requestName(int row);
    // Share (toShared) or unshare the selected rows of the other state.
    void moveSelected(bool toShared);
    void shareSelected() { moveSelected(true); }
    void unshareSelected() { moveSelected(false); }
    void sortByColumn(int column);

    std::unique_ptr<UIListViewControl> m_listView;
    // By the rows' item values: the names the host knows the sets by.
    std::vector<CZString> m_requestNames;
    const UIListViewControlData* m_listDefinition;
    int m_listHeight;
    bool m_sorted;
    int m_sortColumn;
    std::vector<unsigned char> m_sortAscending;
    HWND m_dialog;
    int m_listId;
    bool m_registered;
};
