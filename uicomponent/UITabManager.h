#pragma once
// UITabManager: turns page definitions into property-sheet pages (a sheet
// of the UI's own, a sheet already open, or the print system's common
// sheet) and handles every page message (level 0). It tells the data model
// of OK or Apply once, when every visited page has accepted it. Off-tab
// areas around the pages come with the property-sheet frame. Also the two
// functions that keep list-view column widths per printer. UI thread only.
#include <vector>
#include "uicomponent/KqGuiApi.h"
#include "uicomponent/UIManager.h"
#include "uicomponent/UIMessageHandler.h"
#include "datamodel/datamodeldll/ListOfFeaturesRef.h"
#include "utilities/utilitiesdll/CZString.h"
#include "platform/WinComPropSheet.h"
#include "platform/WinPropSheet.h"

class FeatureServices;
class ProductData;
class UIContainerData;
class UIData;
class UIDataDrivenStringGenerator;
class UIEventProcessor;
class UIListViewControl;
class UIMessageManager;
class UIServices;
class UITab;

class KQGUI_API UITabManager : public UIMessageHandler {
public:
    UITabManager(UIServices* services, UIMessageManager* messageManager, HINSTANCE instance,
                 FeatureServices* featureServices, UIDataDrivenStringGenerator* stringGenerator,
                 ProductData* productData, UIEventProcessor* eventProcessor, UIMode uiMode, unsigned long offTabMask);
    // Unregisters its page handler and deletes the pages.
    ~UITabManager() override;
    UITabManager(const UITabManager&) = delete;
    UITabManager& operator=(const UITabManager&) = delete;

    // Level 0: handlePrimaryMessage; level 1: handleSheetMessage.
    bool handleMessage(const _UIWindowsMessage& message) override;
    void dump() const override;
    // Pages for a sheet of the UI's own: handles from the next free entry
    // of the array on; the number made. Raises ExceptionTabCreationFailure.
    virtual int createPropertySheetPages(HPROPSHEETPAGE* handles, const std::vector<UIContainerData*>& definitions,
                                         ListOfFeaturesRef features, void* activationContext);
    // Pages of the model added to a sheet that is open.
    virtual void addPagesToSheet(HWND sheet, UIData* model, void* activationContext);
    // Pages of the model added to the common sheet, all of the largest page
    // size; the number added.
    virtual int addPagesToCommonSheet(HANDLE commonSheet, PFNCOMPROPSHEET callback, UIData* model,
                                      void* activationContext);
    // The off-tab areas come with the property-sheet frame: none is kept.
    virtual void createOffTabs(const std::vector<UIContainerData*>& definitions);
    virtual bool handlePrimaryMessage(const _UIWindowsMessage& message);
    virtual bool handleSheetMessage(const _UIWindowsMessage& message);

    const std::vector<UITab*>& getPages() const { return m_pages; }
    std::pair<int, int> getMaxPageSize() const { return {m_maxPageWidth, m_maxPageHeight}; }

protected:
    // Offered in creation order; the first page that takes it ends the walk.
    bool offerToPages(const _UIWindowsMessage& message);
    bool handleApply(const _UIWindowsMessage& message);
    // A page, or null when its definition shows nothing.
    UITab* createPage(UIContainerData* definition, ListOfFeaturesRef features, PROPSHEETPAGEW& page,
                      void* activationContext, HGLOBAL& templateCopy);

    std::vector<UITab*> m_pages;  // owned
    std::vector<HANDLE> m_commonSheetPages;
    HANDLE m_commonSheet;
    PFNCOMPROPSHEET m_commonSheetCallback;
    HINSTANCE m_instance;
    UIMessageManager* m_messageManager;
    FeatureServices* m_featureServices;
    UIDataDrivenStringGenerator* m_stringGenerator;
    ProductData* m_productData;
    UIEventProcessor* m_eventProcessor;
    UIServices* m_services;
    UIMode m_uiMode;
    unsigned long m_offTabMask;
    bool m_inPopup;
    bool m_firstPaint;
    int m_maxPageWidth;
    int m_maxPageHeight;
    HWND m_tabControl;  // the frame's, once it is subclassed
};

// The widths of the list's columns, "%d" each, one blank between, stored
// under the driver's per-user version key followed by key (the printer's
// key name) as valueName; an empty string without a list. Nothing is
// stored without a key; a failed write is lost (noted in the debug log).
KQGUI_API void SaveListViewColumnWidths(const CZString& valueName, UIListViewControl* listView, CZString key);
// The stored widths as texts; empty when missing or unreadable, or without
// a key.
KQGUI_API std::vector<CZString> LoadListViewColumnWidths(const CZString& valueName, CZString key);
