#pragma once
// DeviceDiscoveryUIMolecule: the printer-search page a host dialog embeds.
// It makes its controls inside a rectangle of the host, runs discovery,
// lists what is found with the user's own printers and tells the host about
// every selection by window messages. The host calls Initialize from its
// WM_INITDIALOG, hands every message of its dialog procedure to
// HandleMessage first and reads the result through the queries.
//
// Discovery threads only run the callback (which adds to the device list
// under the page lock and posts to the host); element threads post 0x8066
// and call the services below. Controls change on the host's thread alone.
#include <list>
#include <memory>
#include <mutex>
#include <vector>
#include "datamodel/ground/DataModelIds.h"
#include "deviceinterface/DiscoveryComs.h"
#include "uicomponent/ground/KqGuiApi.h"
#include "uicomponent/discovery/DiscoveryViewData.h"
#include "utilities/registry/RegistryKey.h"
#include "utilities/ground/CZString.h"
#include "utilities/ground/CriticalResource.h"
#include "platform/gdi/WinGdi.h"
#include "platform/windows/WinMenu.h"
#include "platform/windows/WinUser.h"

class DeviceList;
class DeviceListElement;
class DeviceListView;
class FinisherDatabase;
class ModelsToDiscover;
class PageSizeDictionary;
class PopupMenu;
class SubnetList;
class UIAnimatedGifControl;
class UIBitmapButtonControl;
class UIButtonControl;
class UIControl;
class UIEditControl;
class UIImageControl;
class UIListBoxControl;
class UIServices;
class UITextControl;
class UIToolTips;
class WebControl;

// What the host hands to Initialize.
struct _DDUIInitStruct {
    HANDLE printerHandle = nullptr;
    HWND parentWindow = nullptr;
    RECT area{0, 0, 0, 0};  // dialog units of the host
    CZString driverModelName;
    const ModelsToDiscover* modelsToDiscover = nullptr;  // null: no filter
    DiscoveredDevice::PDLs pdl = DiscoveredDevice::ANY_PDL;
    DWORD views = 0;             // 0x01 my printers, 0x02 discovered, 0x04 walk-up, 0x08 a place only, 0x10 manual
    DWORD discoveryMethods = 0;  // 0x100 type 2, 0x200 type 4 (sweep), 0x400 type 0 (USB)
    bool noAutomaticSearch = false;
    PrintSelectionContext initialContext = PSC_DISCOVERED_PRINTERS;
    CZString headingSuffix;
    const std::vector<DiscoveredDevice>* myPrinters = nullptr;
    const DiscoveredDevice* preselectedPrinter = nullptr;
    RegistryKey settingsKey{nullptr, false};
    bool selectFirstEntry = false;
    bool enterIdentifies = false;
    bool makerOnlyOptionAvailable = false;
    bool acceptUnidentifiedAddress = false;
    bool anyModel = false;
    CZString initialSearchCriteria;
    CZString initialManualAddress;
    // The grey hint the empty address field shows until the user types.
    CZString manualAddressCue;
    CZString walkupPageUrl;
    CZString helpFilePath;
    CZString addressOptionLabel;
    SubnetList* subnetList = nullptr;  // not owned
    CZString communityName;
    bool readOnlyPreferences = false;
};

// The item data of one list entry; owned by the page.
struct _UIOptionDataStruct {
    INT32 value = 0;
    bool enabled = false;  // rewritten from the element whenever the entry is drawn
    bool reserved = false;
    DeviceListElement* element = nullptr;
};

class KQGUI_API DeviceDiscoveryUIMolecule {
public:
    // Window messages to and from the host (WM_APP + offset).
    enum : UINT {
        kMessageEnter = 0x8005,
        kMessageListMouseMove = 0x8006,
        kMessageDeviceFound = 0x8065,
        kMessageElementChanged = 0x8066,
        kMessageDiscoveryFinished = 0x8067,
        kMessageDoubleClick = 0x8068,
        kMessageDiscoverySelection = 0x8069,
        kMessageManualSelection = 0x806A,
        kMessageInstallUnanswered = 0x806B,
        kMessageWalkupRequest = 0x806C,
        kMessageWalkupSelected = 0x806D,
    };
    // Control ids.
    enum : int {
        kDiscoveryIndicatorId = 2000, kWalkupIndicatorId = 2001,
        kDiscoveryViewButtonId = 2050, kMyPrintersViewButtonId = 2051, kWalkupViewButtonId = 2052,
        kHeadingId = 2054, kMyPrintersListId = 2055, kFilterEditId = 2056, kViewMenuButtonId = 2057,
        kEditButtonId = 2058, kDeleteButtonId = 2059, kDeleteAllButtonId = 2060, kDiscoveryListId = 2061,
        kAutoSearchButtonId = 2062, kAdvancedSearchButtonId = 2063, kManualSearchViewButtonId = 2065,
        kManualSearchEditId = 2066, kManualSearchButtonId = 2067, kManualSearchListId = 2068,
        kManualSearchLabelId = 2069, kFilterImageId = 2070, kWalkupTextId = 2072, kWalkupHintId = 2073,
    };

    DeviceDiscoveryUIMolecule();
    DeviceDiscoveryUIMolecule(const DeviceDiscoveryUIMolecule&) = delete;
    DeviceDiscoveryUIMolecule& operator=(const DeviceDiscoveryUIMolecule&) = delete;
    // Deletes the list view, the device list (which joins its elements'
    // threads), the page-size dictionary, the item data and controls, the
    // browser, the walk-up device and the finisher database. Discovery
    // ends at the host's WM_DESTROY, or here when that never came.
    ~DeviceDiscoveryUIMolecule();

    // Builds the page and starts discovery; the host's dialog conversion is
    // initialised already.
    void Initialize(UIServices& services, _DDUIInitStruct& init);
    // Non-zero when the message was handled and the host must not handle it;
    // result is written only by the owner-draw handling.
    int HandleMessage(int& result, HWND window, unsigned message, WPARAM wParam, LPARAM lParam);

    PrintSelectionContext GetSelectedContext() const { return m_context; }
    // The walk-up printer in view 3; otherwise the selected element's
    // device once its identification has ended; null when none. Owned here.
    DiscoveredDevice* GetSelectedDevice();
    bool IsSelectedDeviceColor();
    bool UserEnteredDeviceIp() const { return m_userEnteredDeviceIp; }
    bool UserSearchedManuallyByIp() const { return m_searchedManuallyByIp; }
    // Text 40461 with the text of the view's address edit; focus goes back to it.
    void NotifyUserOfInvalidPort();
    // Moves and resizes the lists and the buttons below them.
    void SetSize(RECT area);
    void UpdateLocationName(CZString& name);

    // The user's printers.
    void PersistViewData();
    bool IsMyPrintersListDirty() const { return m_myPrintersDirty; }
    void GetMyPrintersAsPrintingDevices(std::list<DiscoveredDevice*>& devices);
    void AddSelectedPrinterToMyPrinterList(DiscoveredDevice* device);
    // The rename dialog's procedure (templates 107 and 120).
    static INT_PTR WalkupEditNameProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    // Owner-drawn entries and buttons; non-zero (and handled 1) when drawn or measured.
    int HandleOwnerDrawMessage(int& handled, HWND window, unsigned message, WPARAM wParam, LPARAM lParam);

    // The text lines of an entry as the view's sort order lays them out
    // (13 pixels apart); returns the row the icons take.
    struct EntryLine {
        CZString text;
        bool bold;
    };
    static int ComposeTextLines(DeviceListElement* element, const _ViewData& view, std::vector<EntryLine>& lines);

    // The toner or tray bitmap of a level, from the set's first (empty) one:
    // six fill steps, an unknown level (-1) the first, some left (-3) full.
    static int IconBitmapFor(int baseBitmap, int level);

    // Posts 0x8066 with the element to the host window; from any thread.
    void SendDeviceListElementNotification(DeviceListElement* element);
    // The page's dictionary, made when there is none yet.
    PageSizeDictionary* GetPageSizeDictionary();
    // The finisher database's answers for a finisher or puncher value;
    // false for a value it has no entry for.
    bool doesSupportStapling(DataModelIds::tagValueEnum finisher);
    bool doesSupportPunching(DataModelIds::tagValueEnum puncher);

    // The host window, as Initialize keeps it from the host's init data.
    void SetHostWindowForTesting(HWND host) { m_parentWindow = host; }
    // What tests read back.
    const _ViewData& ViewDataForTesting(int kind) const { return ViewDataOf(kind); }
    DiscoveredDevice* WalkupDeviceForTesting() const { return m_walkupDevice; }
    UIToolTips* ToolTipsForTesting() const { return m_toolTips.get(); }
    DeviceList* DeviceListForTesting() const { return m_deviceList; }
    bool HasBrowserForTesting() const { return m_walkupBrowser != nullptr; }
    int TipItemIndexForTesting() const { return m_tipItemIndex; }
    int TipKindForTesting() const { return m_tipKind; }
    void SetAcceptUnidentifiedAddressForTesting(bool accept) { m_acceptUnidentifiedAddress = accept; }

private:
    // Runs on the discovery threads; touches no control.
    static void DiscoveryCallbackEntry(DiscoveryComs::Event type, const DiscoveredDevice* device, void* userData);
    // Under the finisher lock: made and read on first use.
    FinisherDatabase& Finishers();

    // Start-up and the views.
    void InitializeState(UIServices& services, _DDUIInitStruct& init);
    void CreateControls(const _DDUIInitStruct& init);
    void StartDiscovery(const _DDUIInitStruct& init);
    HWND CreateIndicator(int id, POINT unitsLocation, std::unique_ptr<UIAnimatedGifControl>& animation);
    void ShowDiscoveryIndicator();
    void HideDiscoveryIndicator();
    // The advanced search: the dialog owned by owner, then the sweep of the
    // network chosen; on completion, a warning when nothing new was found.
    void HandleAdvancedSearch(HWND owner);
    // The sweep of the networks of the existing TCP/IP ports, with a busy
    // indicator owned by owner for at least three seconds.
    void HandleAutomaticSearch(HWND owner);
    void HandleAdvancedSearchComplete();
    int CountDeviceListElements();
    // A typed address or host name: identified and listed in the manual
    // search view, or (Enter in the filter box) among the discovered ones.
    void HandleManualSearch();
    void HandleManualDiscovery();
    bool IsSupportedModel(const DiscoveredDevice& device);
    // Rebuilds list from entries and selects element's entry (0 when it is
    // not listed); answers the index.
    int RefillAndSelect(UIListBoxControl& list, std::vector<_UIOptionDataStruct*>& data,
                        const std::list<DeviceListElement*>& entries, DeviceListElement* element);
    void UpdateUiContext(PrintSelectionContext view);
    void UpdateTheOkButton();
    DeviceListElement* GetSelectedElement();
    int HandleCommand(HWND window, WPARAM wParam, LPARAM lParam);
    void OnWalkupRequest(DiscoveredDevice* device);
    void SendToHost(UINT message, WPARAM wParam, LPARAM lParam);
    void AddTip(UIControl* control, UINT text);

    // The lists, the view settings and the user's printers.
    void InitializeViewData();
    void AddPrinterToDiscoveryList(DeviceListElement* element);
    void AddPrintersToMyPrintersList(const DiscoveredDevice* device);
    void AppendEntries(UIListBoxControl& list, std::vector<_UIOptionDataStruct*>& data,
                       const std::list<DeviceListElement*>& entries, bool enabled);
    void ResetDiscoveryListContents();
    void ResetMyPrinterListContents();
    void ClearListBoxAndDeleteDataItems(UIListBoxControl* list, std::vector<_UIOptionDataStruct*>& data);
    bool IsElementVisible(DeviceListElement* element, UIListBoxControl* list);
    void HandleFilterChange();
    void HandleViewMenu();
    void ProcessSortRequest(SortOrder order);
    void EditMyPrintersItem(HWND owner);
    INT_PTR HandleRenameMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    void RemoveMyPrintersItem();
    void RemoveAllMyPrinters();
    void DisableEditAndDeleteButtons();
    _ViewData& ViewDataOf(int kind);
    const _ViewData& ViewDataOf(int kind) const;

    // Drawing and tooltips.
    bool ButtonDrawItem(const DRAWITEMSTRUCT& item);
    bool ListDrawItem(const DRAWITEMSTRUCT& item);
    int DrawTextItems(const DRAWITEMSTRUCT& item, DeviceListElement* element, const _ViewData& view);
    static bool NameLineText(DeviceListElement* element, int flags, bool bold, CZString& text);
    static CZString AddressLineText(DeviceListElement* element);
    bool ShowTonerOrTrayIcon(int level, const DRAWITEMSTRUCT& item, int baseBitmap, int row, int& offset,
                             RECT& hit);
    CZString GenerateFullTooltip(DeviceListElement* element);
    CZString GenerateTonerTooltip(DeviceListElement* element);
    CZString GenerateTrayTooltip(DeviceListElement* element);
    void ProcessListBoxMouseMove(int x, int y);
    UIListBoxControl* ListOfId(int id) const;
    const _ViewData* ViewDataOfList(int id) const;

    bool m_myPrintersViewPresent = false;
    PrintSelectionContext m_context = PSC_DISCOVERED_PRINTERS;
    bool m_userEnteredDeviceIp = false;
    CZString m_headingSuffix;
    HWND m_parentWindow = nullptr;
    HFONT m_dialogFont = nullptr;
    HFONT m_boldFont = nullptr;
    RECT m_area{0, 0, 0, 0};
    RECT m_walkupBrowserRect{0, 0, 0, 0};

    std::unique_ptr<UIBitmapButtonControl> m_discoveryViewButton;
    std::unique_ptr<UIBitmapButtonControl> m_myPrintersViewButton;
    std::unique_ptr<UIBitmapButtonControl> m_manualSearchViewButton;
    std::unique_ptr<UIBitmapButtonControl> m_walkupViewButton;
    std::unique_ptr<UITextControl> m_headingText;
    std::unique_ptr<UIEditControl> m_filterEdit;
    std::unique_ptr<UIImageControl> m_filterImage;
    std::unique_ptr<UIButtonControl> m_viewMenuButton;
    std::unique_ptr<UIListBoxControl> m_discoveryList;
    std::unique_ptr<UIButtonControl> m_autoSearchButton;
    std::unique_ptr<UIButtonControl> m_advancedSearchButton;
    std::unique_ptr<UIListBoxControl> m_myPrintersList;
    std::unique_ptr<UIBitmapButtonControl> m_editButton;
    std::unique_ptr<UIBitmapButtonControl> m_deleteButton;
    std::unique_ptr<UIBitmapButtonControl> m_deleteAllButton;
    std::unique_ptr<UIAnimatedGifControl> m_discoveryIndicatorGif;
    std::unique_ptr<UIEditControl> m_manualSearchEdit;
    std::unique_ptr<UIButtonControl> m_manualSearchButton;
    std::unique_ptr<UIListBoxControl> m_manualSearchList;
    std::unique_ptr<UITextControl> m_manualSearchLabel;
    std::unique_ptr<UITextControl> m_walkupText;
    std::unique_ptr<UITextControl> m_walkupHint;
    std::unique_ptr<WebControl> m_walkupBrowser;  // only while the walk-up view is shown
    std::unique_ptr<UIAnimatedGifControl> m_walkupIndicatorGif;

    DiscoveryComs::Engine* m_discovery = nullptr;
    UIServices* m_services = nullptr;
    PopupMenu* m_viewMenu = nullptr;  // while the view menu is open
    std::unique_ptr<UIToolTips> m_toolTips;
    DeviceList* m_deviceList = nullptr;
    DeviceListView* m_deviceListView = nullptr;
    SubnetList* m_subnetList = nullptr;

    std::list<DeviceListElement*> m_discoveryEntries;
    std::list<DeviceListElement*> m_myPrinterEntries;
    std::list<DeviceListElement*> m_manualEntries;
    std::vector<_UIOptionDataStruct*> m_discoveryData;
    std::vector<_UIOptionDataStruct*> m_myPrintersData;
    std::vector<_UIOptionDataStruct*> m_manualData;

    DiscoveredDevice* m_walkupDevice = nullptr;
    bool m_autoSearchAvailable = true;
    bool m_makerOnlyOptionAvailable = false;
    bool m_myPrintersDirty = false;
    bool m_discoveryRunning = false;
    bool m_acceptUnidentifiedAddress = false;
    bool m_anyModel = false;
    bool m_searchedManuallyByIp = false;
    int m_initialSelection = -1;
    int m_countAtAdvancedSearch = -1;
    int m_tipItemIndex = -1;
    int m_tipKind = 0;

    _ViewData m_myPrintersViewData;
    _ViewData m_discoveryViewData;
    _ViewData m_manualViewData;

    HANDLE m_printerHandle = nullptr;
    RegistryKey m_preferencesKey{nullptr, false};
    RegistryKey m_searchDataKey{nullptr, false};
    CZString m_initialSearchCriteria;
    CZString m_helpFilePath;
    CZString m_addressOptionLabel;
    CZString m_communityName;
    CZString m_walkupPageUrl;
    HWND m_discoveryIndicatorWindow = nullptr;
    HWND m_walkupIndicatorWindow = nullptr;
    bool m_readOnlyPreferences = false;
    PageSizeDictionary* m_pageSizeDictionary = nullptr;
    FinisherDatabase* m_finisherDatabase = nullptr;
    UINT m_messageBoxRtl = 0;
    CriticalResource m_pageLock;
    std::mutex m_dictionaryLock;  // the lazy creation of the page-size dictionary
    CriticalResource m_finisherLock;
};
