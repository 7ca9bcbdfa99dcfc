#include "uicomponent/discovery/DeviceDiscoveryUIMolecule.h"

#include "datamodel/datamodeldll/dictionaries/PageSizeDictionary.h"
#include "deviceinterface/FinisherDatabase.h"
#include "uicomponent/controls/UIAnimatedGifControl.h"
#include "uicomponent/controls/UIBitmapButtonControl.h"
#include "uicomponent/controls/UIButtonControl.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/controls/UIEditControl.h"
#include "uicomponent/controls/UIImageControl.h"
#include "uicomponent/controls/UIListBoxControl.h"
#include "uicomponent/ground/UIServices.h"
#include "uicomponent/controls/UITextControl.h"
#include "uicomponent/controls/UIToolTips.h"
#include "uicomponent/controls/WebControl.h"
#include "uicomponent/discovery/DeviceList.h"
#include "uicomponent/discovery/DeviceListElement.h"
#include "uicomponent/discovery/DeviceListView.h"
#include "deviceinterface/DiscoveryComs.h"
#include "uicomponent/discovery/SubnetList.h"
#include "utilities/utilitiesdll/ui/DialogConversion.h"
#include "utilities/utilitiesdll/ui/MouseCursor.h"
#include "utilities/utilitiesdll/ui/PopupMenu.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/windows/WinCursor.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinEdit.h"
#include "platform/controls/WinListBox.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/com/WinOle.h"
#include "platform/gdi/WinPaint.h"

namespace {

// Right-to-left reading for the page's message boxes when the UI language is Hebrew.
constexpr UINT kMessageBoxRtlReading = 0x00100000;
constexpr REGSAM kFullAccess = 0xF003F;
constexpr DWORD kIndicatorStyle = 0x5000000D;  // visible child, owner-drawn static
constexpr int kIndicatorPixels = 21;

// Views.
constexpr DWORD kViewMyPrinters = 0x01;
constexpr DWORD kViewDiscovered = 0x02;
constexpr DWORD kViewWalkup = 0x04;
constexpr DWORD kViewPlace = 0x08;
constexpr DWORD kViewManual = 0x10;

// Texts.
constexpr UINT kTextMyPrinters = 11162;
constexpr UINT kTextDiscovered = 11163;
constexpr UINT kTextManualTip = 11166;
constexpr UINT kTextViewMenu = 11168;
constexpr UINT kTextAutoSearch = 11169;
constexpr UINT kTextAdvancedSearch = 11170;
constexpr UINT kTextManualLabel = 11188;
constexpr UINT kTextManualSearch = 10333;
constexpr UINT kTextWalkupTip = 11205;
constexpr UINT kTextWalkupHeading = 11206;
constexpr UINT kTextWalkupHint = 11207;
constexpr UINT kTextEditTip = 40124;
constexpr UINT kTextDeleteTip = 133;
constexpr UINT kTextDeleteAllTip = 11043;
constexpr UINT kTextPageCaption = 270;
// The walk-up confirmation is our own, numbered apart from the about boxes'
// notice line (11208).
constexpr UINT kTextWalkupQuestion = 11998;
constexpr UINT kTextUnknownModel = 11999;

// The discovery type of a printer found at an address the user typed.
constexpr int kFoundByTypedAddress = 3;

constexpr DWORD kListStyle =
    LBS_OWNERDRAWVARIABLE | LBS_HASSTRINGS | LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP;

UINT MessageBoxRtlFlag() {
    return TextResourceLoader::LoadStringW(40586).CompareNoCase(u"HEB") == 0 ? kMessageBoxRtlReading : 0;
}

CZString Text(UINT id) { return TextResourceLoader::LoadStringW(id); }

int BitCount(DWORD views) {
    int n = 0;
    for (DWORD bit : {kViewMyPrinters, kViewDiscovered, kViewWalkup, kViewPlace, kViewManual}) n += (views & bit) != 0;
    return n;
}

template <typename Control>
void ShowControl(const std::unique_ptr<Control>& control, bool show) {
    if (control) control->UIControl::setShow(show);
}

void PressButton(UIBitmapButtonControl* button, long bitmap, bool pressed) {
    if (button == nullptr) return;
    button->setBitmaps(bitmap, bitmap);
    SendMessageW(button->getHwnd(), BM_SETSTATE, pressed ? 1 : 0, 0);
}

CZString CaptionWithoutAmpersands() {
    CZString caption = Text(kTextPageCaption);
    caption.Remove(u'&');
    return caption;
}

}  // namespace

DeviceDiscoveryUIMolecule::DeviceDiscoveryUIMolecule()
    : m_messageBoxRtl(MessageBoxRtlFlag()),
      m_pageLock(u"DeviceDiscoveryUIMolecule"),
      m_finisherLock(u"FinisherDatabase_DeviceDiscoveryUIMolecule") {}

DeviceDiscoveryUIMolecule::~DeviceDiscoveryUIMolecule() {
    // Normally ended at the host's WM_DESTROY; its threads call back into this object.
    if (m_discovery != nullptr) {
        DiscoveryComs::DeleteDiscovery(m_discovery);
        m_discovery = nullptr;
    }
    delete m_deviceListView;
    m_deviceListView = nullptr;
    delete m_deviceList;
    m_deviceList = nullptr;
    delete m_pageSizeDictionary;
    m_pageSizeDictionary = nullptr;
    ClearListBoxAndDeleteDataItems(m_discoveryList.get(), m_discoveryData);
    ClearListBoxAndDeleteDataItems(m_myPrintersList.get(), m_myPrintersData);
    ClearListBoxAndDeleteDataItems(m_manualSearchList.get(), m_manualData);
    m_discoveryViewButton.reset();
    m_myPrintersViewButton.reset();
    m_manualSearchViewButton.reset();
    m_walkupViewButton.reset();
    m_headingText.reset();
    m_filterEdit.reset();
    m_filterImage.reset();
    m_viewMenuButton.reset();
    m_discoveryList.reset();
    m_autoSearchButton.reset();
    m_advancedSearchButton.reset();
    m_myPrintersList.reset();
    m_editButton.reset();
    m_deleteButton.reset();
    m_deleteAllButton.reset();
    m_discoveryIndicatorGif.reset();
    m_manualSearchEdit.reset();
    m_manualSearchButton.reset();
    m_manualSearchList.reset();
    m_manualSearchLabel.reset();
    m_walkupText.reset();
    m_walkupHint.reset();
    m_walkupIndicatorGif.reset();
    m_walkupBrowser.reset();
    DiscoveryComs::DeleteDevice(m_walkupDevice);
    m_walkupDevice = nullptr;
    delete m_finisherDatabase;
    m_finisherDatabase = nullptr;
    if (m_boldFont != nullptr) DeleteObject(m_boldFont);
    m_boldFont = nullptr;
    m_toolTips.reset();
}

void DeviceDiscoveryUIMolecule::InitializeState(UIServices& services, _DDUIInitStruct& init) {
    // Not held while discovery starts: its threads call back holding the
    // discovery's lock and then take this one.
    ZLR_OWN_RESOURCE(m_pageLock);
    // Before the device list: the status threads of the user's printers
    // post their changes to the host window from their start.
    m_parentWindow = init.parentWindow;
    m_readOnlyPreferences = init.readOnlyPreferences;
    m_preferencesKey = RegistryKey::CreateRegistryKey(init.settingsKey, CZString(u"Preferences"), kFullAccess, false);
    m_makerOnlyOptionAvailable = init.makerOnlyOptionAvailable;
    InitializeViewData();
    GetPageSizeDictionary();

    m_context = init.initialContext;
    m_headingSuffix = init.headingSuffix;
    m_subnetList = init.subnetList;
    if (!init.communityName.IsEmpty()) m_communityName = init.communityName;
    m_printerHandle = init.printerHandle;
    m_services = &services;
    m_initialSearchCriteria = init.initialSearchCriteria;
    m_helpFilePath = init.helpFilePath;
    m_addressOptionLabel = init.addressOptionLabel;
    m_acceptUnidentifiedAddress = init.acceptUnidentifiedAddress;
    m_anyModel = init.anyModel;
    m_initialSelection = init.selectFirstEntry ? 0 : -1;

    m_deviceList = new DeviceList(m_printerHandle, init.driverModelName, m_communityName, this);
    m_deviceListView = new DeviceListView(*m_deviceList);
    if (init.myPrinters != nullptr) m_deviceList->AddMyPrinters(*init.myPrinters);
}

void DeviceDiscoveryUIMolecule::Initialize(UIServices& services, _DDUIInitStruct& init) {
    InitializeState(services, init);
    m_toolTips.reset(new UIToolTips(m_parentWindow));
    m_area = init.area;
    m_dialogFont = reinterpret_cast<HFONT>(SendMessageW(m_parentWindow, WM_GETFONT, 0, 0));
    LOGFONTW description{};
    if (m_dialogFont != nullptr && GetObjectW(m_dialogFont, sizeof description, &description) != 0) {
        description.lfWeight = FW_BOLD;
        m_boldFont = CreateFontIndirectW(&description);
    }
    CreateControls(init);
    UpdateUiContext(m_context);
    m_searchDataKey = RegistryKey::CreateRegistryKey(init.settingsKey, CZString(u"SearchData"), kFullAccess, false);
}

void DeviceDiscoveryUIMolecule::AddTip(UIControl* control, UINT text) {
    if (control != nullptr && m_toolTips) {
        m_toolTips->AddToolAndTipMessage(control->UIControl::getHwnd(), TextResourceLoader::GetInstance(),
                                         text == 0 ? u"" : MAKEINTRESOURCEW(text));
    }
}

HWND DeviceDiscoveryUIMolecule::CreateIndicator(int id, POINT unitsLocation,
                                                std::unique_ptr<UIAnimatedGifControl>& animation) {
    const RECT units{unitsLocation.x, unitsLocation.y, unitsLocation.x, unitsLocation.y};
    const RECT pixels = m_services->getDialogConversion().dialogUnitsToPixels(units);
    HWND window = CreateWindowExW(0, u"STATIC", u"", kIndicatorStyle, pixels.left, pixels.top, kIndicatorPixels,
                                  kIndicatorPixels, m_parentWindow,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetUIDllModuleHandle(), nullptr);
    if (window == nullptr) return nullptr;
    animation.reset(new UIAnimatedGifControl());
    animation->Initialize(window);
    if (animation->Load(GetUIDllModuleHandle(), MAKEINTRESOURCEW(12001), u"BINARY")) {
        animation->SetCentered(true);
        animation->Draw();
    }
    ShowWindow(window, SW_HIDE);
    return window;
}

void DeviceDiscoveryUIMolecule::CreateControls(const _DDUIInitStruct& init) {
    const LONG L = m_area.left, T = m_area.top, B = m_area.bottom;
    const LONG W = m_area.right - m_area.left, H = m_area.bottom - m_area.top;
    const DWORD views = init.views;
    m_autoSearchAvailable = !init.noAutomaticSearch;
    m_myPrintersViewPresent = (views & kViewMyPrinters) != 0;
    LONG place = L + (W - 46 * BitCount(views) + 10) / 2;
    auto nextPlace = [&place]() {
        const POINT at{place, 0};
        place += 46;
        return at;
    };
    HWND parent = m_parentWindow;
    UIServices& services = *m_services;
    HFONT font = m_dialogFont;
    const SIZE viewButton{36, 34};
    const SIZE list{W, H - 91};

    if (views & kViewMyPrinters) {
        m_myPrintersViewButton.reset(new UIBitmapButtonControl(parent, kMyPrintersViewButtonId, services, font, 307,
                                                               307, POINT{nextPlace().x, T}, viewButton, true));
        AddTip(m_myPrintersViewButton.get(), kTextMyPrinters);
        m_myPrintersList.reset(new UIListBoxControl(parent, kMyPrintersListId, services, font, POINT{L, T + 73},
                                                    list, true, kListStyle, false));
        AddTip(m_myPrintersList.get(), 0);
        m_editButton.reset(new UIBitmapButtonControl(parent, kEditButtonId, services, font, 217, 216,
                                                     POINT{L, B - 14}, SIZE{15, 14}, true));
        AddTip(m_editButton.get(), kTextEditTip);
        m_deleteButton.reset(new UIBitmapButtonControl(parent, kDeleteButtonId, services, font, 215, 214,
                                                       POINT{L + 20, B - 14}, SIZE{15, 14}, true));
        AddTip(m_deleteButton.get(), kTextDeleteTip);
        m_deleteAllButton.reset(new UIBitmapButtonControl(parent, kDeleteAllButtonId, services, font, 259, 258,
                                                          POINT{L + 40, B - 14}, SIZE{15, 14}, true));
        AddTip(m_deleteAllButton.get(), kTextDeleteAllTip);
    }
    if (views & kViewDiscovered) {
        m_discoveryViewButton.reset(new UIBitmapButtonControl(parent, kDiscoveryViewButtonId, services, font, 308,
                                                              308, POINT{nextPlace().x, T}, viewButton, true));
        AddTip(m_discoveryViewButton.get(), kTextDiscovered);
        m_discoveryList.reset(new UIListBoxControl(parent, kDiscoveryListId, services, font, POINT{L, T + 73}, list,
                                                   true, kListStyle, false));
        AddTip(m_discoveryList.get(), 0);
        if (m_autoSearchAvailable) {
            m_autoSearchButton.reset(new UIButtonControl(parent, kAutoSearchButtonId, services, font,
                                                         POINT{L, B - 13}, SIZE{100, 13}, true, false));
            m_autoSearchButton->UIControl::setText(Text(kTextAutoSearch));
        }
        m_advancedSearchButton.reset(new UIButtonControl(parent, kAdvancedSearchButtonId, services, font,
                                                         POINT{m_autoSearchButton ? L + 105 : L, B - 13},
                                                         SIZE{100, 13}, true, false));
        m_advancedSearchButton->UIControl::setText(Text(kTextAdvancedSearch));
    }
    if (views & (kViewMyPrinters | kViewDiscovered)) {
        m_headingText.reset(new UITextControl(parent, kHeadingId, services, font, m_boldFont, POINT{L, T + 44},
                                              SIZE{W, 8}, true, 0));
        m_headingText->boldText(true);
        m_discoveryIndicatorWindow = CreateIndicator(kDiscoveryIndicatorId, POINT{L, T + 41}, m_discoveryIndicatorGif);
        m_filterImage.reset(new UIImageControl(parent, kFilterImageId, services, font, POINT{L, T + 56}, SIZE{11, 10},
                                               true, false, false));
        m_filterImage->setImage(GetUIDllModuleHandle(), 103, 10250);
        const LONG editStyle = init.enterIdentifies ? (ES_MULTILINE | ES_WANTRETURN | ES_AUTOHSCROLL) : ES_AUTOHSCROLL;
        m_filterEdit.reset(new UIEditControl(parent, kFilterEditId, services, font, POINT{L + 16, T + 56},
                                             SIZE{W - 61, 11}, true, editStyle | WS_BORDER | WS_TABSTOP,
                                             init.enterIdentifies ? DWORD{UIEditControl::kEnterNotifies} : DWORD{0}, 256,
                                             CZString(), false));
        m_viewMenuButton.reset(new UIButtonControl(parent, kViewMenuButtonId, services, font, POINT{L + W - 40, T + 56},
                                                   SIZE{40, 13}, true, false));
        m_viewMenuButton->UIControl::setText(Text(kTextViewMenu));
    }
    if (views & kViewMyPrinters) {
        AddPrintersToMyPrintersList(init.preselectedPrinter);
        if (m_myPrinterEntries.empty()) DisableEditAndDeleteButtons();
    }
    if (views & kViewDiscovered) StartDiscovery(init);
    if (views & kViewManual) {
        m_manualSearchViewButton.reset(new UIBitmapButtonControl(parent, kManualSearchViewButtonId, services, font,
                                                                 309, 309, POINT{nextPlace().x, T}, viewButton, true));
        AddTip(m_manualSearchViewButton.get(), kTextManualTip);
        m_manualSearchList.reset(new UIListBoxControl(parent, kManualSearchListId, services, font, POINT{L, T + 73},
                                                      list, true, kListStyle, false));
        AddTip(m_manualSearchList.get(), 0);
        m_manualSearchLabel.reset(new UITextControl(parent, kManualSearchLabelId, services, font, m_boldFont,
                                                    POINT{L, T + 44}, SIZE{W, 8}, true, 0));
        m_manualSearchLabel->boldText(true);
        m_manualSearchLabel->UIControl::setText(Text(kTextManualLabel));
        m_manualSearchEdit.reset(new UIEditControl(parent, kManualSearchEditId, services, font, POINT{L, T + 56},
                                                   SIZE{W - 65, 11}, true,
                                                   ES_MULTILINE | ES_WANTRETURN | ES_AUTOHSCROLL | WS_BORDER |
                                                       WS_TABSTOP,
                                                   UIEditControl::kEnterNotifies, 255, CZString(), false));
        if (!init.initialManualAddress.IsEmpty()) {
            m_manualSearchEdit->setText(init.initialManualAddress);
            m_manualSearchEdit->setSelection(0, -1);
        }
        if (!init.manualAddressCue.IsEmpty()) {
            SendMessageW(m_manualSearchEdit->getHwnd(), EM_SETCUEBANNER, TRUE,
                         reinterpret_cast<LPARAM>(init.manualAddressCue.c_str()));
        }
        m_manualSearchButton.reset(new UIButtonControl(parent, kManualSearchButtonId, services, font,
                                                       POINT{L + W - 60, T + 56}, SIZE{60, 13}, true, false));
        m_manualSearchButton->UIControl::setText(Text(kTextManualSearch));
    }
    if (views & kViewWalkup) {
        m_walkupViewButton.reset(new UIBitmapButtonControl(parent, kWalkupViewButtonId, services, font, 313, 314,
                                                           POINT{nextPlace().x, T}, viewButton, true));
        AddTip(m_walkupViewButton.get(), kTextWalkupTip);
        m_walkupText.reset(new UITextControl(parent, kWalkupTextId, services, font, m_boldFont, POINT{L, T + 44},
                                             SIZE{W, 8}, true, 0));
        m_walkupText->boldText(true);
        m_walkupText->UIControl::setText(Text(kTextWalkupHeading));
        m_walkupHint.reset(new UITextControl(parent, kWalkupHintId, services, font, m_boldFont, POINT{L + 18, B - 11},
                                             SIZE{175, 8}, true, 0));
        m_walkupHint->UIControl::setText(Text(kTextWalkupHint));
        m_walkupIndicatorWindow = CreateIndicator(kWalkupIndicatorId, POINT{L, B - 14}, m_walkupIndicatorGif);
        OleInitialize(nullptr);
        m_walkupBrowserRect = m_services->getDialogConversion().dialogUnitsToPixels(RECT{L, T + 56, L + W, B - 18});
        m_walkupPageUrl = init.walkupPageUrl;
    }
}

void DeviceDiscoveryUIMolecule::StartDiscovery(const _DDUIInitStruct& init) {
    m_discovery = DiscoveryComs::NewDiscovery();
    std::vector<DiscoveredDevice::DiscoveryTypes> methods;
    if (init.discoveryMethods & 0x100) methods.push_back(DiscoveredDevice::MANUAL);
    if (init.discoveryMethods & 0x200) methods.push_back(DiscoveredDevice::NETWORK_SWEEP);
    if (init.discoveryMethods & 0x400) methods.push_back(DiscoveredDevice::USB);
    DiscoveryComs::InitializeDiscovery(*m_discovery, this, &DeviceDiscoveryUIMolecule::DiscoveryCallbackEntry,
                                       methods, init.modelsToDiscover, m_communityName, init.pdl);
    DiscoveryComs::DiscoverLocalDevices(*m_discovery);
    if (m_subnetList != nullptr) {
        for (const CZString& subnet : m_subnetList->GetSubnets()) {
            const int separator = subnet.Find(u" / ");
            if (separator < 0) continue;
            DiscoveryComs::ExtendSearchToNetwork(*m_discovery, subnet.Left(separator), subnet.Mid(separator + 3));
        }
    }
    m_discoveryEntries = m_deviceListView->Rebuild(PSC_DISCOVERED_PRINTERS, &m_discoveryViewData);
    m_discoveryRunning = true;
}

void DeviceDiscoveryUIMolecule::DiscoveryCallbackEntry(DiscoveryComs::Event type, const DiscoveredDevice* device,
                                                       void* userData) {
    DeviceDiscoveryUIMolecule* page = static_cast<DeviceDiscoveryUIMolecule*>(userData);
    if (page == nullptr) return;
    ZLR_OWN_RESOURCE(page->m_pageLock);
    switch (type) {
        case DiscoveryComs::DEVICE_FOUND:
            if (device == nullptr) return;
            {
                DeviceListElement* element = page->m_deviceList->AddDiscoveredDevice(*device);
                PostMessageW(page->m_parentWindow, kMessageDeviceFound, 0, reinterpret_cast<LPARAM>(element));
            }
            break;
        case DiscoveryComs::DISCOVERY_COMPLETE:
            PostMessageW(page->m_parentWindow, kMessageDiscoveryFinished, 0, 0);
            break;
        case DiscoveryComs::WALKUP_INSTALL_REQUEST:
            if (device == nullptr) return;
            {
                DiscoveredDevice* copy = DiscoveryComs::CopyDevice(*device);
                if (!PostMessageW(page->m_parentWindow, kMessageWalkupRequest, 0, reinterpret_cast<LPARAM>(copy))) {
                    DiscoveryComs::DeleteDevice(copy);
                }
            }
            break;
        default:
            break;
    }
}

void DeviceDiscoveryUIMolecule::SendToHost(UINT message, WPARAM wParam, LPARAM lParam) {
    SendMessageW(m_parentWindow, message, wParam, lParam);
}

int DeviceDiscoveryUIMolecule::HandleMessage(int& result, HWND window, unsigned message, WPARAM wParam,
                                             LPARAM lParam) {
    if (HandleOwnerDrawMessage(result, window, message, wParam, lParam) != 0) return 1;
    m_messageBoxRtl = MessageBoxRtlFlag();
    switch (message) {
        case WM_COMMAND:
            return HandleCommand(window, wParam, lParam);
        case kMessageEnter:
            if (m_context == PSC_MANUAL_SEARCH) {
                HandleManualSearch();
            } else if (static_cast<int>(wParam) == kFilterEditId) {
                HandleManualDiscovery();
            }
            return 1;
        case WM_MEASUREITEM:
            return m_viewMenu != nullptr && m_viewMenu->measureItem(wParam, lParam) ? 1 : 0;
        case WM_DRAWITEM:
            return m_viewMenu != nullptr && m_viewMenu->drawItem(wParam, lParam) ? 1 : 0;
        case kMessageListMouseMove:
            ProcessListBoxMouseMove(LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_DESTROY:
            if (m_discovery != nullptr) {
                MouseCursor wait(IDC_WAIT, nullptr);
                DiscoveryComs::DeleteDiscovery(m_discovery);
                m_discovery = nullptr;
            }
            return 0;
        case kMessageDeviceFound:
            AddPrinterToDiscoveryList(reinterpret_cast<DeviceListElement*>(lParam));
            return 1;
        case kMessageElementChanged: {
            DeviceListElement* element = reinterpret_cast<DeviceListElement*>(lParam);
            UIListBoxControl* list = m_context == PSC_MY_PRINTERS       ? m_myPrintersList.get()
                                     : m_context == PSC_DISCOVERED_PRINTERS ? m_discoveryList.get()
                                     : m_context == PSC_MANUAL_SEARCH   ? m_manualSearchList.get()
                                                                        : nullptr;
            if (list != nullptr && IsElementVisible(element, list)) InvalidateRect(list->UIControl::getHwnd(), nullptr, FALSE);
            UpdateTheOkButton();
            return 1;
        }
        case kMessageDiscoveryFinished:
            m_discoveryRunning = false;
            HideDiscoveryIndicator();
            HandleAdvancedSearchComplete();
            if (m_context == PSC_DISCOVERED_PRINTERS && m_discoveryViewData.sortOrder == SORT_DEVICE_STATE) {
                ResetDiscoveryListContents();
                UpdateTheOkButton();
            }
            return 0;
        case kMessageWalkupRequest:
            OnWalkupRequest(reinterpret_cast<DiscoveredDevice*>(lParam));
            return 0;
        default:
            return 0;
    }
}

int DeviceDiscoveryUIMolecule::HandleCommand(HWND window, WPARAM wParam, LPARAM) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    switch (id) {
        case kDiscoveryViewButtonId:
        case kMyPrintersViewButtonId:
        case kManualSearchViewButtonId:
        case kWalkupViewButtonId:
            if (code != 0) return 0;
            UpdateUiContext(id == kDiscoveryViewButtonId     ? PSC_DISCOVERED_PRINTERS
                            : id == kMyPrintersViewButtonId  ? PSC_MY_PRINTERS
                            : id == kManualSearchViewButtonId ? PSC_MANUAL_SEARCH
                                                              : PSC_WALKUP);
            return 1;
        case kMyPrintersListId:
        case kDiscoveryListId:
        case kManualSearchListId: {
            UIListBoxControl* list = ListOfId(id);
            if (code == LBN_SELCHANGE) {
                UpdateTheOkButton();
                if (list != nullptr && id == kDiscoveryListId) {
                    SendToHost(kMessageDiscoverySelection, static_cast<WPARAM>(list->getCurSel(true)), 1);
                } else if (list != nullptr && id == kManualSearchListId) {
                    SendToHost(kMessageManualSelection, static_cast<WPARAM>(list->getCurSel(true)), 1);
                }
                return 1;
            }
            if (code == LBN_DBLCLK) {
                SendToHost(kMessageDoubleClick, 0, 0);
                return 1;
            }
            return 0;
        }
        case kFilterEditId:
            if (code == EN_UPDATE) HandleFilterChange();
            return 0;
        case kViewMenuButtonId:
            if (code != 0) return 0;
            HandleViewMenu();
            return 1;
        case kEditButtonId:
        case kDeleteButtonId:
        case kDeleteAllButtonId:
            if (code != 0) return 0;
            if (id == kEditButtonId) {
                EditMyPrintersItem(window);
            } else if (id == kDeleteButtonId) {
                RemoveMyPrintersItem();
            } else {
                RemoveAllMyPrinters();
            }
            return 1;
        case kAutoSearchButtonId:
            HandleAutomaticSearch(window);
            return 0;
        case kAdvancedSearchButtonId:
            if (code != 0) return 0;
            HandleAdvancedSearch(window);
            return 1;
        case kManualSearchButtonId:
            if (code != 0) return 0;
            HandleManualSearch();
            return 1;
        default:
            return 0;
    }
}

void DeviceDiscoveryUIMolecule::OnWalkupRequest(DiscoveredDevice* device) {
    if (device == nullptr) return;
    // Any host of the network can send the request: the user confirms the
    // printer before the host is told to install it.
    CZString model = device->m_Model;
    if (model.IsEmpty()) model = Text(kTextUnknownModel);
    CZString question;
    question.Format(Text(kTextWalkupQuestion).c_str(), model.c_str(), device->m_IPAddress.c_str());
    const int answer = MessageBoxW(m_parentWindow, question.c_str(), CaptionWithoutAmpersands().c_str(),
                                   MB_YESNO | MB_ICONQUESTION | m_messageBoxRtl);
    if (answer != IDYES) {
        DiscoveryComs::DeleteDevice(device);
        return;
    }
    DiscoveryComs::DeleteDevice(m_walkupDevice);
    m_walkupDevice = device;
    SendToHost(kMessageWalkupSelected, 0, 0);
}

void DeviceDiscoveryUIMolecule::ShowDiscoveryIndicator() {
    if (m_discoveryIndicatorWindow == nullptr) return;
    if (m_headingText) m_headingText->setLocation(POINT{m_area.left + 18, m_area.top + 44}, false);
    ShowWindow(m_discoveryIndicatorWindow, SW_SHOW);
}

void DeviceDiscoveryUIMolecule::HideDiscoveryIndicator() {
    if (m_discoveryIndicatorWindow == nullptr) return;
    if (m_headingText) m_headingText->setLocation(POINT{m_area.left, m_area.top + 44}, false);
    ShowWindow(m_discoveryIndicatorWindow, SW_HIDE);
}

void DeviceDiscoveryUIMolecule::UpdateUiContext(PrintSelectionContext view) {
    m_context = view;
    CZString heading;
    if (view == PSC_DISCOVERED_PRINTERS) {
        ShowControl(m_discoveryList, true);
        ShowControl(m_autoSearchButton, true);
        ShowControl(m_advancedSearchButton, true);
        if (m_discoveryRunning) ShowDiscoveryIndicator();
        PressButton(m_discoveryViewButton.get(), 308, true);
        if (m_discoveryList) SetFocus(m_discoveryList->UIControl::getHwnd());
        heading = Text(kTextDiscovered);
        if (m_discoveryList) {
            SendToHost(kMessageDiscoverySelection, static_cast<WPARAM>(m_discoveryList->getCurSel(true)), 1);
        }
    } else {
        ShowControl(m_discoveryList, false);
        ShowControl(m_autoSearchButton, false);
        ShowControl(m_advancedSearchButton, false);
        if (m_discoveryRunning) HideDiscoveryIndicator();
        PressButton(m_discoveryViewButton.get(), 311, false);
    }
    if (view == PSC_MY_PRINTERS) {
        ShowControl(m_myPrintersList, true);
        for (auto* button : {m_editButton.get(), m_deleteButton.get(), m_deleteAllButton.get()}) {
            if (button == nullptr) continue;
            button->setShow(true);
            if (m_readOnlyPreferences) button->setEnable(false);
        }
        PressButton(m_myPrintersViewButton.get(), 307, true);
        if (m_myPrintersList) SetFocus(m_myPrintersList->UIControl::getHwnd());
        heading = Text(kTextMyPrinters);
    } else {
        ShowControl(m_myPrintersList, false);
        ShowControl(m_editButton, false);
        ShowControl(m_deleteButton, false);
        ShowControl(m_deleteAllButton, false);
        PressButton(m_myPrintersViewButton.get(), 310, false);
        SendMessageW(GetDlgItem(m_parentWindow, kMyPrintersViewButtonId), BM_SETSTATE, 0, 0);
    }
    const bool listViews = view == PSC_MY_PRINTERS || view == PSC_DISCOVERED_PRINTERS;
    ShowControl(m_headingText, listViews);
    ShowControl(m_filterEdit, listViews);
    ShowControl(m_filterImage, listViews);
    ShowControl(m_viewMenuButton, listViews);
    if (view == PSC_MANUAL_SEARCH) {
        ShowControl(m_manualSearchList, true);
        if (m_manualSearchEdit) {
            m_manualSearchEdit->setShow(true);
            m_manualSearchEdit->setSelection(0, -1);
            SetFocus(m_manualSearchEdit->getHwnd());
        }
        ShowControl(m_manualSearchButton, true);
        ShowControl(m_manualSearchLabel, true);
        PressButton(m_manualSearchViewButton.get(), 309, true);
        if (m_manualSearchList) {
            SendToHost(kMessageManualSelection, static_cast<WPARAM>(m_manualSearchList->getCurSel(true)), 1);
        }
    } else {
        ShowControl(m_manualSearchList, false);
        ShowControl(m_manualSearchEdit, false);
        ShowControl(m_manualSearchButton, false);
        ShowControl(m_manualSearchLabel, false);
        PressButton(m_manualSearchViewButton.get(), 312, false);
    }
    if (view == PSC_WALKUP) {
        ShowControl(m_walkupText, true);
        ShowControl(m_walkupHint, true);
        if (m_walkupIndicatorWindow != nullptr) ShowWindow(m_walkupIndicatorWindow, SW_SHOW);
        if (!m_walkupBrowser && m_walkupViewButton) {
            m_walkupBrowser.reset(new WebControl());
            m_walkupBrowser->StartBrowser(m_parentWindow, &m_walkupBrowserRect);
            m_walkupBrowser->Navigate2Site(m_walkupPageUrl, false);
            if (m_discovery != nullptr) DiscoveryComs::StartListeningForWalkup(*m_discovery);
        }
        PressButton(m_walkupViewButton.get(), 313, true);
    } else {
        ShowControl(m_walkupText, false);
        ShowControl(m_walkupHint, false);
        if (m_walkupIndicatorWindow != nullptr) ShowWindow(m_walkupIndicatorWindow, SW_HIDE);
        PressButton(m_walkupViewButton.get(), 314, false);
        if (m_walkupBrowser) {
            if (m_discovery != nullptr) DiscoveryComs::StopListeningForWalkup(*m_discovery);
            m_walkupBrowser.reset();
        }
    }
    UpdateTheOkButton();
    if (m_headingText) {
        if (heading.IsEmpty()) {
            m_headingText->UIControl::setShow(false);
        } else {
            if (m_myPrintersViewPresent && !m_headingSuffix.IsEmpty()) {
                heading += u": (";
                heading += m_headingSuffix;
                heading += u")";
            }
            m_headingText->UIControl::setText(heading);
            m_headingText->UIControl::setShow(true);
        }
    }
}

void DeviceDiscoveryUIMolecule::UpdateTheOkButton() {
    UIListBoxControl* list = nullptr;
    const std::list<DeviceListElement*>* entries = nullptr;
    switch (m_context) {
        case PSC_MY_PRINTERS:
            list = m_myPrintersList.get();
            entries = &m_myPrinterEntries;
            break;
        case PSC_DISCOVERED_PRINTERS:
            list = m_discoveryList.get();
            entries = &m_discoveryEntries;
            break;
        case PSC_MANUAL_SEARCH:
            list = m_manualSearchList.get();
            entries = &m_manualEntries;
            break;
        default:
            return;
    }
    HWND ok = GetDlgItem(m_parentWindow, IDOK);
    if (entries->empty()) {
        EnableWindow(ok, m_filterEdit && !m_filterEdit->getText().IsEmpty());
        return;
    }
    if (list == nullptr) return;
    const LRESULT selected = SendDlgItemMessageW(m_parentWindow, list->UIControl::getId(), LB_GETCURSEL, 0, 0);
    if (selected < 0) {
        EnableWindow(ok, FALSE);
        return;
    }
    const LRESULT data = SendDlgItemMessageW(m_parentWindow, list->UIControl::getId(), LB_GETITEMDATA, selected, 0);
    if (data == 0 || data == LB_ERR) return;
    EnableWindow(ok, reinterpret_cast<_UIOptionDataStruct*>(data)->enabled);
}

void DeviceDiscoveryUIMolecule::SetSize(RECT area) {
    const SIZE list{area.right - area.left, area.bottom - area.top - 91};
    for (UIListBoxControl* control : {m_myPrintersList.get(), m_discoveryList.get(), m_manualSearchList.get()}) {
        if (control != nullptr) control->setSize(list, false);
    }
    LONG x = area.left;
    for (UIBitmapButtonControl* button : {m_editButton.get(), m_deleteButton.get(), m_deleteAllButton.get()}) {
        if (button == nullptr) break;
        button->setLocation(POINT{x, area.bottom - 14}, false);
        x += 20;
    }
    if (m_autoSearchButton) m_autoSearchButton->setLocation(POINT{area.left, area.bottom - 14}, false);
    if (m_advancedSearchButton) {
        m_advancedSearchButton->setLocation(
            POINT{m_autoSearchButton ? area.left + 105 : area.left, area.bottom - 14}, false);
    }
    m_area = area;
}

void DeviceDiscoveryUIMolecule::UpdateLocationName(CZString& name) {
    m_headingSuffix = name;
    UpdateUiContext(m_context);
}

DeviceListElement* DeviceDiscoveryUIMolecule::GetSelectedElement() {
    ZLR_OWN_RESOURCE(m_pageLock);
    UIListBoxControl* list = m_context == PSC_MY_PRINTERS           ? m_myPrintersList.get()
                             : m_context == PSC_DISCOVERED_PRINTERS ? m_discoveryList.get()
                             : m_context == PSC_MANUAL_SEARCH       ? m_manualSearchList.get()
                                                                    : nullptr;
    if (list == nullptr) return nullptr;
    const int selected = list->getCurSel(true);
    if (selected >= 0) {
        m_userEnteredDeviceIp = false;
        const LRESULT data = SendMessageW(list->UIControl::getHwnd(), LB_GETITEMDATA, selected, 0);
        if (data == 0 || data == LB_ERR) return nullptr;
        return reinterpret_cast<_UIOptionDataStruct*>(data)->element;
    }
    m_userEnteredDeviceIp = true;
    if (!m_filterEdit || m_deviceList == nullptr) return nullptr;
    CZString address = m_filterEdit->getText();
    address.TrimLeft();
    address.TrimRight();
    // Nothing typed: nothing to identify.
    if (address.IsEmpty()) return nullptr;
    DiscoveredDevice* device = DiscoveryComs::NewDevice();
    device->m_IPAddress = address;
    DeviceListElement* element = m_deviceList->FindElement(*device);
    if (element == nullptr) {
        MouseCursor wait(IDC_WAIT, nullptr);
        if (DiscoveryComs::Identify(*device, true, false, true, m_communityName)) {
            device->m_DiscoveryType = kFoundByTypedAddress;
            element = m_deviceList->AddDiscoveredDevice(*device);
        }
    }
    DiscoveryComs::DeleteDevice(device);
    return element;
}

DiscoveredDevice* DeviceDiscoveryUIMolecule::GetSelectedDevice() {
    if (m_context == PSC_WALKUP) return m_walkupDevice;
    DeviceListElement* element = GetSelectedElement();
    if (element == nullptr) return nullptr;
    element->IsMakerDevice();  // waits for the identification
    return element->GetDevice();
}

bool DeviceDiscoveryUIMolecule::IsSelectedDeviceColor() {
    if (m_context == PSC_WALKUP) return false;
    DeviceListElement* element = GetSelectedElement();
    return element != nullptr && element->IsColorDevice();
}

void DeviceDiscoveryUIMolecule::SendDeviceListElementNotification(DeviceListElement* element) {
    PostMessageW(m_parentWindow, kMessageElementChanged, 0, reinterpret_cast<LPARAM>(element));
}

PageSizeDictionary* DeviceDiscoveryUIMolecule::GetPageSizeDictionary() {
    // Not the page lock: the discovery callback holds that while it waits for element threads.
    std::lock_guard<std::mutex> hold(m_dictionaryLock);
    if (m_pageSizeDictionary == nullptr) m_pageSizeDictionary = new PageSizeDictionary(nullptr);
    return m_pageSizeDictionary;
}

FinisherDatabase& DeviceDiscoveryUIMolecule::Finishers() {
    if (m_finisherDatabase == nullptr) {
        FinisherDatabase* database = new FinisherDatabase();
        database->initialize();
        m_finisherDatabase = database;
    }
    return *m_finisherDatabase;
}

bool DeviceDiscoveryUIMolecule::doesSupportStapling(DataModelIds::tagValueEnum finisher) {
    ZLR_OWN_RESOURCE(m_finisherLock);
    const FinisherDBEntry* entry = Finishers().getFinisher(finisher);
    return entry != nullptr && entry->doesSupportStaple();
}

bool DeviceDiscoveryUIMolecule::doesSupportPunching(DataModelIds::tagValueEnum puncher) {
    ZLR_OWN_RESOURCE(m_finisherLock);
    const FinisherDBPunchEntry* entry = Finishers().getPuncher(puncher);
    return entry != nullptr && entry->doesSupportPunch();
}
