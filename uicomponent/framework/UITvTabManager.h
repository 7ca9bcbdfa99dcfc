#pragma once
// UITvTabManager: fills the common property sheet's tree page from the
// tree-view tab definition. It makes one tree-view control per entry, hands
// their items to the sheet, answers the sheet's callbacks, subclasses the
// page's dialog for refresh, OK/Apply/Cancel reporting and the
// administrator hot key, and writes the user's changes as the controls'
// value writer. UI thread only.
#include <memory>
#include <vector>
#include "uicomponent/datalayer/IDataUpdater.h"
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/framework/UIManager.h"
#include "uicomponent/controls/UITvControl.h"
#include "uicomponent/datalayer/UITvTabData.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "utilities/observermanager/IObserver.h"
#include "utilities/ground/CZString.h"
#include "platform/controls/WinComPropSheet.h"
#include "platform/windows/WinHook.h"

class FeatureServices;
class ProductData;
class UIDataDrivenStringGenerator;
class UIEventProcessor;
class UIServices;
class UITreeViewTab;

class UITvTabManager : public IObserver, public IDataUpdater {
public:
    // Private messages posted to the page's dialog.
    static constexpr UINT kActivateMessage = WM_APP + 1;
    static constexpr UINT kRefreshMessage = WM_APP + 2;
    static constexpr UINT kAdminDialogMessage = WM_APP + 3;
    // The dialog the administrator hot key opens.
    static constexpr int kAdminDialogKey = 163;

    // Makes the controls and hands their items to the sheet. Nothing is
    // owned but what the manager makes.
    UITvTabManager(const UITvTabData* definition, HINSTANCE module, HANDLE sheet, PFNCOMPROPSHEET sheetFunction,
                   UIEventProcessor* eventProcessor, UIServices* services, FeatureServices* featureServices,
                   UIMode mode, UIDataDrivenStringGenerator* strings, ProductData* product);
    ~UITvTabManager() override;
    UITvTabManager(const UITvTabManager&) = delete;
    UITvTabManager& operator=(const UITvTabManager&) = delete;

    void ProcessNotification(const INotification& notification, unsigned priority) override;

    // What the sheet answered for the added items (0: refused).
    LONG_PTR getSheetAnswer() const { return m_sheetAnswer; }
    const std::vector<std::unique_ptr<UITvControl>>& getControls() const { return m_controls; }
    OPTITEM* getItems() { return m_items.data(); }
    HWND getDialog() const { return m_dialog; }
    bool hookInstalled() const { return m_hook != nullptr; }
    // The page container's tab: none until the page is first shown, and
    // none for a definition without a container.
    UITreeViewTab* getTreeViewTab() const { return m_treeViewTab.get(); }

private:
    static LONG SheetCallback(CPSUICBPARAM* param);
    LONG handleCallback(CPSUICBPARAM* param);
    void onSetActive(HWND dialog);
    void removeHook();
    // The manager's part of the page's messages; true when it answered.
    bool handleDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer);
    // The container's part of the page's messages, with a tab.
    bool handleTabMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& answer);
    void activateTab(HWND dialog);
    void reinitItems(HWND dialog);
    void restoreDefaults();
    void renameLastPage();
    static LRESULT DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT PushButtonAreaProc(HWND area, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT HotKeyHook(int code, WPARAM wParam, LPARAM lParam);

    const UITvTabData* m_definition;
    HANDLE m_sheet;
    PFNCOMPROPSHEET m_sheetFunction;
    UIEventProcessor* m_eventProcessor;
    UIServices* m_services;
    FeatureServices* m_featureServices;
    UIDataDrivenStringGenerator* m_strings;
    ProductData* m_product;
    HWND m_dialog = nullptr;
    LONG_PTR m_sheetAnswer = 0;
    std::vector<OPTITEM> m_items;
    std::vector<std::unique_ptr<UITvControl>> m_controls;
    CZString m_title;
    CZString m_callerName;
    std::unique_ptr<UITreeViewTab> m_treeViewTab;
    HHOOK m_hook = nullptr;
    UIMode m_mode;
    bool m_dialogSubclassed = false;
    bool m_pushButtonAreaSubclassed = false;
    bool m_renamed = false;
};
