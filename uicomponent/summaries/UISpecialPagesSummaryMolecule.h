#pragma once
// UISpecialPagesSummaryMolecule (type 45): the special-pages page's list of
// every cover, insert and page exception of the job, one row each with its
// pages, its kind and a one-line description (UISpecialPagesSummaryGenerators),
// and the owner of the page's buttons: the events they send (add, edit,
// delete, delete all, undo, move up, move down) open the exceptions, inserts
// and cover dialogs over the temporary collections or call the special-pages
// services, each action in one undo transaction, and the list is rebuilt.
// It keeps the UI-private state features (counts, selection, which buttons
// make sense) for the page's rule tables. A row's item data is the index of
// its item in the summary items. An action a service or dialog throws out of
// is undone as the exception unwinds, refreshing is allowed again, and the
// exception goes on to the page. Without the job ticket ("zdrv-send-zelor-
// job-ticket" Off) showing the page deletes every special page. UI thread
// only.
#include <memory>
#include <vector>
#include "uicomponent/framework/UIMolecule.h"
#include "datamodel/ground/DataModelIds.h"
#include "datamodel/specialpages/SpecialPagesSummaryItemList.h"

class EventNotification;
class SelectedSpecialPageItems;
class UICoverSummaryGenerator;
class UIExceptionSummaryGenerator;
class UIInsertSummaryGenerator;
class UIListViewControl;
class UIListViewControlData;
class UISummaryControlData;

class UISpecialPagesSummaryMolecule : public UIMolecule {
public:
    explicit UISpecialPagesSummaryMolecule(const _UIMoleculeInitStruct& init);
    ~UISpecialPagesSummaryMolecule() override;
    static UIMolecule* Create(const _UIMoleculeInitStruct& init, int argument);

    bool handleMessage(const _UIWindowsMessage& message) override;
    void dump() const override;
    void setPosition(int x, int y) override;
    void initialize(HWND dialog, HFONT font, HFONT boldFont, UIToolTips* toolTips) override;
    void registerForNotifications() override;
    void unregisterForNotifications() override;
    // 1 when "insert-sheet" and "page-overrides" are both supported, else 0.
    int getAvailability() override;
    void collectSettingIds(SetOfSettingIds& settings, std::set<DialogId>& dialogs,
                           std::set<DialogId>& propertySheets) override;
    // The size (width 0, height 143) and the printer's family and covers.
    void readDefinition() override;
    void ProcessNotification(const INotification& notification, unsigned priority) override;

    void rebuildList();
    void updateStateFeatures();
    void updateListEnable();
    void refreshAll();
    // The selected rows' items in row order; remember keeps their rows for
    // the next rebuild.
    SelectedSpecialPageItems getSelectedItems(bool remember);
    void addSpecialPage(const EventNotification& event);
    void editSpecialPage(DataModelIds::EventEnum event);
    void openSpecialPageDialog(SelectedSpecialPageItems& items, DialogId id);
    void moveSelected(DataModelIds::EventEnum event);
    void deleteSelected();
    void deleteAll();
    void undoLast();

    UIListViewControl* getListView() const { return m_listView; }
    const SpecialPagesSummaryItemList& getSummaryItems() const { return m_summaryItems; }
    const std::vector<int>& getRememberedRows() const { return m_rememberedRows; }
    bool isRefreshAllowed() const { return m_refreshAllowed; }
    DataModelIds::EventEnum getLastAction() const { return m_lastAction; }

private:
    // The feature in the molecule's feature list.
    FeatureIdWithContext feature(int number);
    void setRegistered(bool registered);
    // The selected rows, read from the list alone, as the rows to restore.
    void rememberSelectedRows();
    void setBoolean(int feature, bool value);
    void setInteger(int feature, int value, bool onlyWhenDifferent);
    void setString(int feature, const CZString& value);
    CZString pagesText(const SpecialPageSummaryItem& item) const;
    CZString kindText(const SpecialPageSummaryItem& item) const;
    CZString descriptionText(const SpecialPageSummaryItem& item);

    UIListViewControl* m_listView = nullptr;  // owned
    std::unique_ptr<UIExceptionSummaryGenerator> m_exceptionGenerator;
    std::unique_ptr<UIInsertSummaryGenerator> m_insertGenerator;
    std::unique_ptr<UICoverSummaryGenerator> m_coverGenerator;
    const UIListViewControlData* m_listDefinition = nullptr;
    const UISummaryControlData* m_summaryDefinition = nullptr;
    SpecialPagesSummaryItemList m_summaryItems;
    std::vector<int> m_rememberedRows;
    DataModelIds::EventEnum m_lastAction = DataModelIds::EVENT_ANY;
    HWND m_parent = nullptr;
    bool m_refreshAllowed = true;
    bool m_productionFamily = false;
    bool m_caldrisFamily = false;
    bool m_differentCovers = false;
    bool m_registered = false;
};
