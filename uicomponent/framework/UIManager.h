#pragma once
// UIManager: the top of the printer-properties user interface. The driver's
// UI plug-in makes one per settings edit, hands its thirteen data sources to
// the data model, populates the model and then calls exactly one of the four
// ways of showing the settings: a property sheet of its own, pages added to
// a sheet the host has open, pages (and the tree-view tab) added to the
// print system's common property sheet, or one dialog. Construction makes
// only the data sources; the page model, which depends on the populated
// model's controller family, and every other UI object are made by the
// showing call. The manager owns all of them. UI thread only.
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/datalayer/UIPageModelKeys.h"
#include "platform/controls/WinComPropSheet.h"
#include "platform/system/WinTypes.h"

class DataSource;
class FeatureServices;
class ProductData;
class ProductStringLoader;
class UIData;
class UIDataDrivenStringGenerator;
class UIDataSource;
class UIEventProcessor;
class UIMessageManager;
class UIPopupLauncher;
class UIServices;
class UITabManager;
class UITvTabData;
class UITvTabManager;
struct UISheetSourceMaker;

class KQGUI_API UIManager {
public:
    // The dialog that runAsDialog shows.
    static constexpr int kRunAsDialogId = 104;

    // Makes the data sources; hostHandle goes unchanged to the UI data
    // source. productData must outlive the manager.
    UIManager(ProductData& productData, void* hostHandle, UIMode uiMode, unsigned long offTabMask, Workflow workflow);
    // Deletes the data sources first, then every UI object made. The data
    // model must still exist (pages and the tree-view tab leave its
    // observers as they go) and be torn down right after, since it holds
    // the sources by plain pointer.
    virtual ~UIManager();
    UIManager(const UIManager&) = delete;
    UIManager& operator=(const UIManager&) = delete;

    // Appends the thirteen sources in the order the data model integrates
    // them; they stay owned by the manager. They may populate a new model
    // once the one they populated before is gone.
    void addDataSources(std::vector<DataSource*>& sources) const;

    // activationContext: the host's activation context; null and -1 mean
    // none. Each showing call may be made once on a manager; a second one
    // raises ExceptionApplicationFailure. A page that cannot be made raises
    // ExceptionTabCreationFailure; what was made stays owned by the manager.

    // A modal sheet of its own, without Apply, captioned with the page
    // model's title or, where the root has none, the printer's name; true
    // when it closed with accepted changes (OK).
    // False means Cancel (or a sheet that could not be shown): the user
    // accepted nothing, yet the data model still holds every change made
    // on the sheet's pages before Cancel (popups confirmed with their OK
    // included); the sheet does not undo them. The host discards them: it
    // switches the history on and opens one group transaction around the
    // call, and closes it with the answer, which undoes the whole sheet on
    // false:
    //     features.RecordTransactions();
    //     std::unique_ptr<TransactionRef> sheet = features.GetOpenGroupTransactionRef();
    //     const bool accepted = ui.runAsPropertySheet(features, strings, nullptr);
    //     sheet->Close(accepted);
    // (a reference left by an exception closes itself with undo). A host
    // that keeps no live model may instead drop it and build it again from
    // the settings it stored; either way it stores, prints or exports
    // nothing of the cancelled sheet.
    bool runAsPropertySheet(FeatureServices& features, ProductStringLoader& strings, void* activationContext);
    // Adds the pages to the open sheet with PSM_ADDPAGE and returns.
    void initialize(HWND sheet, FeatureServices& features, ProductStringLoader& strings, void* activationContext);
    // Adds the pages, all of the largest page size, through the common
    // sheet's function, and the tree-view tab when the page model has one
    // with entries; returns.
    void initializeForCPSUI(void* commonSheet, PFNCOMPROPSHEET commonSheetCallback, FeatureServices& features,
                            ProductStringLoader& strings, void* activationContext);
    // In the dialog mode only: popup 104 as one modal dialog, announced by
    // the run-as-dialog OK or cancel event; true when confirmed. In other
    // modes nothing is shown and the answer is false.
    bool runAsDialog(FeatureServices& features, ProductStringLoader& strings, void* activationContext);

    // The page manager's pages to the debug log.
    virtual void dump() const;

    // What the manager made; null before the showing call made it.
    UIData* getPageModel() const { return m_pageModel; }
    UIDataSource* getUIDataSource() const { return m_uiDataSource; }
    UITabManager* getTabManager() const { return m_tabManager; }
    UITvTabManager* getTreeViewTabManager() const { return m_treeViewTabManager; }
    UIEventProcessor* getEventProcessor() const { return m_eventProcessor; }
    UIPopupLauncher* getPopupLauncher() const { return m_popupLauncher; }
    // The source the areas registered under name; null for none.
    DataSource* findSource(const char* name) const;

private:
    void initializePartI(FeatureServices& features, ProductStringLoader& strings, void* activationContext,
                         bool tabbed);
    void initializePartII(FeatureServices& features);
    void deleteDataSources();

    // Every pointer owned.
    UIData* m_pageModel;
    UIDataSource* m_uiDataSource;
    // The registered sources in the order they were made, each beside its
    // maker, and all of them in the data model's order.
    std::vector<UISheetSourceMaker> m_sourceMakers;
    std::vector<DataSource*> m_sources;
    std::vector<DataSource*> m_listedSources;
    UITabManager* m_tabManager;           // not in dialog mode
    UITvTabManager* m_treeViewTabManager;  // common sheet with a tree-view tab only
    UIMessageManager* m_messageManager;
    UIPopupLauncher* m_popupLauncher;
    UIEventProcessor* m_eventProcessor;
    UIServices* m_services;
    UIDataDrivenStringGenerator* m_stringGenerator;
    HINSTANCE m_instance;
    UIMode m_uiMode;
    Workflow m_workflow;
    unsigned long m_offTabMask;
    int m_rootSlot;  // the page model's, kNoRoot for none
    ProductData& m_productData;  // not owned
};
