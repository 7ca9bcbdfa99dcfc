#pragma once
// UITabManager: turns page definitions into property-sheet pages (a sheet
// of the UI's own, a sheet already open, or the print system's common
// sheet) and handles every page message (level 0). It tells the data model
// of OK or Apply once, when every visited page has accepted it. With off-tab
// areas it enlarges the sheet's frame at the first page's WM_INITDIALOG,
// moves the tab control and the buttons to make room, and subclasses the
// frame so that its messages reach the areas (level 1); destroying it undoes
// that. Also the two functions that keep list-view column widths per
// printer. UI thread only.
#include <vector>
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/framework/UIManager.h"
#include "uicomponent/ground/UIMessageHandler.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "utilities/ground/CZString.h"
#include "platform/controls/WinComPropSheet.h"
#include "platform/controls/WinPropSheet.h"

class FeatureServices;
class ProductData;
class UIContainerData;
class UIData;
class UIDataDrivenStringGenerator;
class UIEventProcessor;
class UIListViewControl;
class UIMessageManager;
class UIOffTab;
class UIServices;
class UITab;

class UITabManager : public UIMessageHandler {
public:
    UITabManager(UIServices* services, UIMessageManager* messageManager, HINSTANCE instance,
                 FeatureServices* featureServices, UIDataDrivenStringGenerator* stringGenerator,
                 ProductData* productData, UIEventProcessor* eventProcessor, UIMode uiMode, unsigned long offTabMask);
    // Restores a subclassed frame, unregisters its handlers and deletes the
    // pages and areas.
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
    // An area per definition (the definitions must outlive the manager),
    // control ids from 1000 per definition on; kept when it shows something
    // and its kind (1 to 4) is allowed by the mask (bit 1 << (kind - 1)). A
    // later area of a kind gives the size of that side. With an area kept
    // the manager becomes the frame's handler (level 1).
    virtual void createOffTabs(const std::vector<UIContainerData*>& definitions);
    virtual bool handlePrimaryMessage(const _UIWindowsMessage& message);
    // A page's record (level 0): at the first page's WM_INITDIALOG the frame
    // is enlarged, subclassed and its areas set up. A frame record (level
    // 1): WM_CONTEXTMENU is swallowed, anything else offered to the areas,
    // then to the frame's own procedure.
    virtual bool handleSheetMessage(const _UIWindowsMessage& message);
    // WM_INITDIALOG goes to every area; anything else until one takes it.
    bool offerToOffTabs(const _UIWindowsMessage& message);
    // The frame as it was: size (at its current place), buttons, tab
    // control, procedure and extended style; no "Off Tab" property. A
    // frame destroyed while subclassed was forgotten at its WM_NCDESTROY.
    virtual void restoreSheet();

    const std::vector<UITab*>& getPages() const { return m_pages; }
    std::pair<int, int> getMaxPageSize() const { return {m_maxPageWidth, m_maxPageHeight}; }
    const std::vector<UIOffTab*>& getOffTabs() const { return m_offTabs; }
    // Dialog units; 0 for a side without an area.
    int getTopAreaHeight() const { return m_topAreaHeight; }
    int getBottomAreaHeight() const { return m_bottomAreaHeight; }
    int getLeftAreaWidth() const { return m_leftAreaWidth; }
    int getRightAreaWidth() const { return m_rightAreaWidth; }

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

private:
    bool subclassSheet(const _UIWindowsMessage& message);
    // No frame, nor its controls, any more.
    void forgetFrame();

    std::vector<UIOffTab*> m_offTabs;  // owned
    int m_topAreaHeight;
    int m_bottomAreaHeight;
    int m_leftAreaWidth;
    int m_rightAreaWidth;
    RECT m_insets;  // pixels the frame grew by on each side
    HWND m_frame;   // while subclassed
    RECT m_frameRect;
    WNDPROC m_previousFrameProcedure;
    LONG m_previousFrameExStyle;
    HWND m_frameOk;
    HWND m_frameCancel;
    HWND m_frameApply;
};

// The widths of the list's columns, "%d" each, one blank between, stored
// under the driver's per-user version key followed by key (the printer's
// key name) as valueName; an empty string without a list. Nothing is
// stored without a key; a failed write is lost (noted in the debug log).
void SaveListViewColumnWidths(const CZString& valueName, UIListViewControl* listView, CZString key);
// The stored widths as texts; empty when missing or unreadable, or without
// a key.
std::vector<CZString> LoadListViewColumnWidths(const CZString& valueName, CZString key);
