// DeviceDiscoveryUIMolecule: the three lists, the view settings with their
// menu and registry values, and renaming and removing the user's printers.
#include "uicomponent/discovery/DeviceDiscoveryUIMolecule.h"

#include "environment/ProductData.h"
#include "uicomponent/controls/UIBitmapButtonControl.h"
#include "uicomponent/controls/UIButtonControl.h"
#include "uicomponent/ground/UIDllMain.h"
#include "uicomponent/controls/UIEditControl.h"
#include "uicomponent/controls/UIListBoxControl.h"
#include "uicomponent/discovery/DeviceList.h"
#include "uicomponent/discovery/DeviceListElement.h"
#include "uicomponent/discovery/DeviceListView.h"
#include "deviceinterface/DiscoveryComs.h"
#include "utilities/utilitiesdll/ui/PopupMenu.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/windows/WinDialog.h"
#include "platform/controls/WinEdit.h"
#include "platform/shell/WinHtmlHelp.h"
#include "platform/controls/WinListBox.h"
#include "platform/windows/WinMessageBox.h"

namespace {

constexpr int kCustomNameLimit = 30;
constexpr int kRenameEditId = 1023;
constexpr int kRenameLabelId = 1024;
constexpr DWORD kRenameHelpContext = 95020;
constexpr int kQuestionLimit = 520;

// View menu items besides the sort orders 1000 to 1008.
constexpr int kItemShowUnavailable = 2000;
constexpr int kItemGroup = 2001;
constexpr int kItemMore = 2002;
constexpr int kItemMakerOnly = 2003;
constexpr int kItemAllMakers = 2004;
constexpr int kItemLess = 2005;

CZString ListText(UINT id) { return TextResourceLoader::LoadStringW(id); }

bool IsHebrew() { return TextResourceLoader::LoadStringW(40586).CompareNoCase(u"HEB") == 0; }

CZString CaptionText() {
    CZString caption = ListText(270);
    caption.Remove(u'&');
    return caption;
}

// The item data of entry index, or null.
_UIOptionDataStruct* EntryData(HWND list, int index) {
    if (index < 0) return nullptr;
    const LRESULT data = SendMessageW(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
    return data == 0 || data == LB_ERR ? nullptr : reinterpret_cast<_UIOptionDataStruct*>(data);
}

}  // namespace

_ViewData& DeviceDiscoveryUIMolecule::ViewDataOf(int kind) {
    return kind == PSC_MY_PRINTERS ? m_myPrintersViewData
                                   : kind == PSC_MANUAL_SEARCH ? m_manualViewData : m_discoveryViewData;
}

const _ViewData& DeviceDiscoveryUIMolecule::ViewDataOf(int kind) const {
    return kind == PSC_MY_PRINTERS ? m_myPrintersViewData
                                   : kind == PSC_MANUAL_SEARCH ? m_manualViewData : m_discoveryViewData;
}

void DeviceDiscoveryUIMolecule::InitializeViewData() {
    const RegistryKey& key = m_preferencesKey;
    auto number = [&key](const char16_t* name, LONG fallback) { return key.GetLongValue(CZString(name), fallback); };
    m_myPrintersViewData = _ViewData();
    m_myPrintersViewData.sortOrder = static_cast<SortOrder>(number(u"MPSort", SORT_DEFAULT));
    m_myPrintersViewData.group = number(u"MPGroup", 0) != 0;
    m_myPrintersViewData.more = number(u"MPMore", 0) != 0;
    m_myPrintersViewData.showUnavailable = number(u"MPUnavailable", 1) != 0;
    m_myPrintersViewData.makerOnly = !m_makerOnlyOptionAvailable;

    m_discoveryViewData = _ViewData();
    m_discoveryViewData.sortOrder = static_cast<SortOrder>(number(u"DiscoverySort", SORT_DEFAULT));
    m_discoveryViewData.more = number(u"DiscoveryMore", 0) != 0;
    m_discoveryViewData.makerOnly = m_makerOnlyOptionAvailable ? number(u"DiscoveryZelorOnly", 1) != 0 : true;
    m_discoveryViewData.showUnavailable = true;
    m_discoveryViewData.group = false;

    m_manualViewData = _ViewData();
    m_manualViewData.sortOrder = SORT_DEFAULT;
    m_manualViewData.more = true;
    m_manualViewData.showUnavailable = false;
}

void DeviceDiscoveryUIMolecule::PersistViewData() {
    if (m_readOnlyPreferences) return;
    RegistryKey& key = m_preferencesKey;
    key.SetLongValue(CZString(u"MPSort"), m_myPrintersViewData.sortOrder);
    key.SetLongValue(CZString(u"MPGroup"), m_myPrintersViewData.group ? 1 : 0);
    key.SetLongValue(CZString(u"MPMore"), m_myPrintersViewData.more ? 1 : 0);
    key.SetLongValue(CZString(u"MPUnavailable"), m_myPrintersViewData.showUnavailable ? 1 : 0);
    key.SetLongValue(CZString(u"DiscoverySort"), m_discoveryViewData.sortOrder);
    key.SetLongValue(CZString(u"DiscoveryMore"), m_discoveryViewData.more ? 1 : 0);
    key.SetLongValue(CZString(u"DiscoveryZelorOnly"), m_discoveryViewData.makerOnly ? 1 : 0);
}

void DeviceDiscoveryUIMolecule::AppendEntries(UIListBoxControl& list, std::vector<_UIOptionDataStruct*>& data,
                                              const std::list<DeviceListElement*>& entries, bool enabled) {
    for (DeviceListElement* element : entries) {
        const int index = list.addString(CZString());
        if (index < 0) continue;
        _UIOptionDataStruct* item = new _UIOptionDataStruct();
        item->enabled = enabled;
        item->element = element;
        data.push_back(item);
        SendMessageW(list.UIControl::getHwnd(), LB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item));
    }
}

void DeviceDiscoveryUIMolecule::AddPrinterToDiscoveryList(DeviceListElement* element) {
    ZLR_OWN_RESOURCE(m_pageLock);
    if (!m_discoveryList || m_deviceListView == nullptr || element == nullptr) return;
    HWND list = m_discoveryList->UIControl::getHwnd();
    const int selected = m_discoveryList->getCurSel(true);
    m_discoveryEntries = m_deviceListView->Rebuild(PSC_DISCOVERED_PRINTERS, &m_discoveryViewData);
    int position = 0;
    bool found = false;
    for (DeviceListElement* entry : m_discoveryEntries) {
        if (entry == element) {
            found = true;
            break;
        }
        ++position;
    }
    // A printer found again already has its entry.
    bool listed = false;
    for (const _UIOptionDataStruct* item : m_discoveryData) listed = listed || item->element == element;
    if (found && !listed) {
        const int count = m_discoveryList->getCount();
        if (position > count) position = count;
        const int index = m_discoveryList->insertString(position, CZString());
        if (index >= 0) {
            _UIOptionDataStruct* item = new _UIOptionDataStruct();
            item->enabled = true;
            item->element = element;
            m_discoveryData.push_back(item);
            SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(item));
        }
    }
    if (selected == -1) {
        m_discoveryList->setCurSel(m_initialSelection);
        SendToHost(kMessageDiscoverySelection, static_cast<WPARAM>(m_discoveryList->getCurSel(true)), 1);
    }
}

void DeviceDiscoveryUIMolecule::AddPrintersToMyPrintersList(const DiscoveredDevice* device) {
    if (!m_myPrintersList || m_deviceListView == nullptr) return;
    int select = device == nullptr ? m_myPrintersList->getCurSel(true) : -1;
    m_myPrinterEntries = m_deviceListView->Rebuild(PSC_MY_PRINTERS, &m_myPrintersViewData);
    AppendEntries(*m_myPrintersList, m_myPrintersData, m_myPrinterEntries, false);
    if (device != nullptr) {
        int index = 0;
        for (DeviceListElement* element : m_myPrinterEntries) {
            if (DiscoveryComs::SameDevice(*element->GetDevice(), *device)) select = index;
            ++index;
        }
    }
    m_myPrintersList->setCurSel(select != -1 ? select : m_initialSelection);
}

void DeviceDiscoveryUIMolecule::ResetMyPrinterListContents() {
    if (!m_myPrintersList) return;
    const _UIOptionDataStruct* item = EntryData(m_myPrintersList->UIControl::getHwnd(), m_myPrintersList->getCurSel(true));
    DiscoveredDevice* selected = item != nullptr && item->element != nullptr
                                   ? DiscoveryComs::CopyDevice(*item->element->GetDevice())
                                   : nullptr;
    ClearListBoxAndDeleteDataItems(m_myPrintersList.get(), m_myPrintersData);
    AddPrintersToMyPrintersList(selected);
    DiscoveryComs::DeleteDevice(selected);
    UpdateTheOkButton();
}

void DeviceDiscoveryUIMolecule::ResetDiscoveryListContents() {
    if (!m_discoveryList || m_deviceListView == nullptr) return;
    const _UIOptionDataStruct* item = EntryData(m_discoveryList->UIControl::getHwnd(), m_discoveryList->getCurSel(true));
    DiscoveredDevice* selected = item != nullptr && item->element != nullptr
                                   ? DiscoveryComs::CopyDevice(*item->element->GetDevice())
                                   : nullptr;
    ClearListBoxAndDeleteDataItems(m_discoveryList.get(), m_discoveryData);
    m_discoveryEntries = m_deviceListView->Rebuild(PSC_DISCOVERED_PRINTERS, &m_discoveryViewData);
    AppendEntries(*m_discoveryList, m_discoveryData, m_discoveryEntries, true);
    int select = -1;
    if (selected != nullptr) {
        int index = 0;
        for (DeviceListElement* element : m_discoveryEntries) {
            if (DiscoveryComs::SameDevice(*element->GetDevice(), *selected)) select = index;
            ++index;
        }
    }
    DiscoveryComs::DeleteDevice(selected);
    m_discoveryList->setCurSel(select != -1 ? select : m_initialSelection);
    SendToHost(kMessageDiscoverySelection, static_cast<WPARAM>(m_discoveryList->getCurSel(true)), 1);
    UpdateTheOkButton();
}

void DeviceDiscoveryUIMolecule::ClearListBoxAndDeleteDataItems(UIListBoxControl* list,
                                                               std::vector<_UIOptionDataStruct*>& data) {
    if (list != nullptr) list->resetContent();
    for (_UIOptionDataStruct* item : data) delete item;
    data.clear();
}

bool DeviceDiscoveryUIMolecule::IsElementVisible(DeviceListElement* element, UIListBoxControl* list) {
    if (list == nullptr || element == nullptr) return false;
    HWND window = list->UIControl::getHwnd();
    const int top = list->getTopIndex();
    const int count = list->getCount();
    RECT client{0, 0, 0, 0};
    GetClientRect(window, &client);
    const _ViewData* view = ViewDataOfList(list->UIControl::getId());
    const int itemHeight = view != nullptr && view->more ? 108 : 48;
    const int last = top + (client.bottom - client.top) / itemHeight;
    for (int index = top; index <= last && index < count; ++index) {
        const _UIOptionDataStruct* item = EntryData(window, index);
        if (item != nullptr && item->element != nullptr && item->element->GetDevice() == element->GetDevice()) {
            return true;
        }
    }
    return false;
}

void DeviceDiscoveryUIMolecule::HandleFilterChange() {
    WCHAR buffer[257] = {};
    GetDlgItemTextW(m_parentWindow, kFilterEditId, buffer, 257);
    m_myPrintersViewData.filter = CZString(buffer);
    m_discoveryViewData.filter = CZString(buffer);
    ResetMyPrinterListContents();
    ResetDiscoveryListContents();
}

void DeviceDiscoveryUIMolecule::HandleViewMenu() {
    _ViewData& view = m_context == PSC_MY_PRINTERS ? m_myPrintersViewData : m_discoveryViewData;
    const bool myPrinters = m_context == PSC_MY_PRINTERS;
    std::vector<PopupMenuData*> items;
    auto add = [&items](int id, UINT text, bool selected) {
        items.push_back(new PopupMenuData(id, ListText(text), selected, true));
    };
    auto separator = [&items]() { items.push_back(new PopupMenuData(true)); };
    if (myPrinters) {
        add(SORT_DEFAULT, 11127, view.sortOrder == SORT_DEFAULT);
        add(SORT_CUSTOM_NAME, 11128, view.sortOrder == SORT_CUSTOM_NAME);
    } else {
        add(SORT_DEFAULT, 11140, view.sortOrder == SORT_DEFAULT);
    }
    add(SORT_SYSTEM_NAME, 11174, view.sortOrder == SORT_SYSTEM_NAME);
    add(SORT_MODEL, 11129, view.sortOrder == SORT_MODEL);
    add(SORT_DNS_NAME, 11130, view.sortOrder == SORT_DNS_NAME);
    add(SORT_ADDRESS, 11131, view.sortOrder == SORT_ADDRESS);
    add(SORT_LOCATION, 11132, view.sortOrder == SORT_LOCATION);
    add(SORT_DEVICE_STATE, 11134, view.sortOrder == SORT_DEVICE_STATE);
    separator();
    add(kItemLess, 11172, !view.more);
    add(kItemMore, 11137, view.more);
    if (myPrinters) {
        separator();
        add(kItemShowUnavailable, 11135, view.showUnavailable);
        add(kItemGroup, 11136, view.group);
    } else if (m_makerOnlyOptionAvailable) {
        separator();
        add(kItemShowUnavailable, 11135, false);
        add(kItemMakerOnly, 11138, view.makerOnly);
        add(kItemAllMakers, 11139, !view.makerOnly);
    }
    PopupMenu* menu = new PopupMenu(m_parentWindow, m_dialogFont);
    m_viewMenu = menu;
    menu->initialize(items, 500);
    RECT button{0, 0, 0, 0};
    if (m_viewMenuButton) GetWindowRect(m_viewMenuButton->getHwnd(), &button);
    const PopupMenuData* chosen = menu->displayMenu(POINT{button.left, button.bottom}, true);
    const int id = chosen != nullptr ? chosen->getID() : 0;
    if (chosen != nullptr) {
        if (id >= SORT_DEFAULT && id <= SORT_SYSTEM_NAME) {
            if (id != view.sortOrder) ProcessSortRequest(static_cast<SortOrder>(id));
        } else if (id == kItemShowUnavailable || id == kItemGroup) {
            if (id == kItemShowUnavailable) {
                view.showUnavailable = !view.showUnavailable;
            } else {
                view.group = !view.group;
            }
            ResetMyPrinterListContents();
        } else if (id == kItemMore || id == kItemLess) {
            view.more = id == kItemMore;
            if (myPrinters) {
                ResetMyPrinterListContents();
            } else {
                ResetDiscoveryListContents();
            }
        } else if (id == kItemMakerOnly || id == kItemAllMakers) {
            view.makerOnly = id == kItemMakerOnly;
            ResetDiscoveryListContents();
        }
    }
    for (PopupMenuData* item : items) delete item;
    m_viewMenu = nullptr;
    delete menu;
}

void DeviceDiscoveryUIMolecule::ProcessSortRequest(SortOrder order) {
    if (m_context == PSC_MY_PRINTERS) {
        m_myPrintersViewData.sortOrder = order;
        ResetMyPrinterListContents();
    } else {
        m_discoveryViewData.sortOrder = order;
        ResetDiscoveryListContents();
    }
}

void DeviceDiscoveryUIMolecule::EditMyPrintersItem(HWND owner) {
    const int resource = IsHebrew() ? 120 : 107;
    const INT_PTR ended = DialogBoxParamW(GetUIDllModuleHandle(), MAKEINTRESOURCEW(resource), owner,
                                          &DeviceDiscoveryUIMolecule::WalkupEditNameProcedure,
                                          reinterpret_cast<LPARAM>(this));
    if (ended == 1) {
        ResetMyPrinterListContents();
        m_myPrintersDirty = true;
    }
}

INT_PTR DeviceDiscoveryUIMolecule::WalkupEditNameProcedure(HWND dialog, UINT message, WPARAM wParam,
                                                           LPARAM lParam) {
    if (message == WM_INITDIALOG) SetWindowLongPtrW(dialog, GWLP_USERDATA, lParam);
    DeviceDiscoveryUIMolecule* page =
        reinterpret_cast<DeviceDiscoveryUIMolecule*>(GetWindowLongPtrW(dialog, GWLP_USERDATA));
    if (page == nullptr) return 0;
    return page->HandleRenameMessage(dialog, message, wParam, lParam);
}

INT_PTR DeviceDiscoveryUIMolecule::HandleRenameMessage(HWND dialog, UINT message,
                                                                               WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            SendDlgItemMessageW(dialog, kRenameEditId, EM_LIMITTEXT, kCustomNameLimit, 0);
            SetDlgItemTextW(dialog, IDOK, ListText(165).c_str());
            SetDlgItemTextW(dialog, IDCANCEL, ListText(166).c_str());
            SetDlgItemTextW(dialog, kRenameLabelId, ListText(42401).c_str());
            SetWindowTextW(dialog, ListText(42400).c_str());
            if (DiscoveredDevice* device = GetSelectedDevice()) {
                SetDlgItemTextW(dialog, kRenameEditId, device->m_CallerText3.c_str());
            }
            SetFocus(GetDlgItem(dialog, kRenameEditId));
            return 0;
        }
        case WM_COMMAND:
            if (HIWORD(wParam) != 0) return 0;
            if (LOWORD(wParam) == IDOK) {
                WCHAR buffer[kCustomNameLimit + 1] = {};
                GetDlgItemTextW(dialog, kRenameEditId, buffer, kCustomNameLimit + 1);
                if (DiscoveredDevice* device = GetSelectedDevice()) device->m_CallerText3 = CZString(buffer);
                EndDialog(dialog, 1);
                return 1;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, 2);
                return 1;
            }
            return 0;
        case WM_CLOSE:
            EndDialog(dialog, 2);
            return 1;
        case WM_HELP: {
            ProductData product(m_printerHandle, CZString(), ProductData::ModelTypeQueueModel, CZString());
            CZString help;
            if (product.GetPath(CZString(u"MED_HELP"), help) && !help.IsEmpty()) {
                HtmlHelpW(dialog, help.c_str(), HH_HELP_CONTEXT, kRenameHelpContext);
            }
            return 1;
        }
        default:
            return 0;
    }
}

void DeviceDiscoveryUIMolecule::RemoveMyPrintersItem() {
    if (!m_myPrintersList || m_deviceList == nullptr) return;
    _UIOptionDataStruct* item = EntryData(m_myPrintersList->UIControl::getHwnd(), m_myPrintersList->getCurSel(true));
    if (item == nullptr || item->element == nullptr) return;
    CZString name = item->element->GetCustomName();
    if (name.IsEmpty()) name = item->element->GetSystemName();
    CZString question;
    question.Format(ListText(274).c_str(), name.c_str());
    if (question.GetLength() > kQuestionLimit) question = question.Left(kQuestionLimit);
    const int answer =
        MessageBoxW(m_parentWindow, question.c_str(), CaptionText().c_str(), MB_YESNO | m_messageBoxRtl);
    if (answer == IDYES) {
        m_deviceList->RemoveFromMyPrinters(item->element);
        ClearListBoxAndDeleteDataItems(m_myPrintersList.get(), m_myPrintersData);
        AddPrintersToMyPrintersList(nullptr);
        if (m_myPrinterEntries.empty()) DisableEditAndDeleteButtons();
        m_myPrintersDirty = true;
    }
    SetFocus(GetDlgItem(m_parentWindow, kMyPrintersListId));
}

void DeviceDiscoveryUIMolecule::RemoveAllMyPrinters() {
    if (!m_myPrintersList || m_deviceList == nullptr) return;
    const int answer = MessageBoxW(m_parentWindow, ListText(11171).c_str(), CaptionText().c_str(),
                                   MB_YESNO | m_messageBoxRtl);
    if (answer != IDYES) return;
    m_deviceList->ClearMyPrinters();
    m_myPrinterEntries = m_deviceListView->Rebuild(PSC_MY_PRINTERS, &m_myPrintersViewData);
    ClearListBoxAndDeleteDataItems(m_myPrintersList.get(), m_myPrintersData);
    DisableEditAndDeleteButtons();
    m_myPrintersDirty = true;
}

void DeviceDiscoveryUIMolecule::DisableEditAndDeleteButtons() {
    for (UIBitmapButtonControl* button : {m_editButton.get(), m_deleteButton.get(), m_deleteAllButton.get()}) {
        if (button != nullptr) button->setEnable(false);
    }
    EnableWindow(GetDlgItem(m_parentWindow, IDOK), FALSE);
}

void DeviceDiscoveryUIMolecule::GetMyPrintersAsPrintingDevices(std::list<DiscoveredDevice*>& devices) {
    if (m_deviceList == nullptr) return;
    m_deviceList->CollectMyPrinters(devices, GetSelectedDevice());
}

void DeviceDiscoveryUIMolecule::AddSelectedPrinterToMyPrinterList(DiscoveredDevice* device) {
    if (device != nullptr && m_deviceList != nullptr) m_deviceList->MarkInMyPrinters(*device);
}
