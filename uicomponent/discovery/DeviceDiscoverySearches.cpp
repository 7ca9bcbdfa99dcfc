// The printer-search page's searches beyond the discovery at start: a
// typed address or host name, and the advanced search of a network.
#include "uicomponent/discovery/DeviceDiscoveryUIMolecule.h"

#include "environment/ProductData.h"
#include "uicomponent/controls/UIEditControl.h"
#include "uicomponent/controls/UIListBoxControl.h"
#include "uicomponent/discovery/AdvancedSearchDialog.h"
#include "uicomponent/discovery/DeviceList.h"
#include "uicomponent/discovery/DeviceListView.h"
#include "deviceinterface/DiscoveryComs.h"
#include "uicomponent/discovery/SubnetList.h"
#include "utilities/utilitiesdll/ui/ActivityIndicator.h"
#include "utilities/utilitiesdll/ui/MouseCursor.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include <chrono>
#include <thread>
#include "platform/windows/WinCursor.h"
#include "platform/controls/WinListBox.h"
#include "platform/windows/WinMessageBox.h"

namespace {

constexpr UINT kTextNothingNewFound = 40475;
constexpr UINT kTextNothingNewFoundCaption = 40474;
constexpr UINT kTextNoPrinterAnswered = 11159;
constexpr UINT kTextNoPrinterAnsweredCaption = 11158;
constexpr UINT kTextNotAnAddress = 40461;
constexpr UINT kTextNotAnAddressCaption = 40459;
// DiscoveredDevice's discovery type of a printer found by its typed address.
constexpr int kTypedAddressDiscovery = 3;
constexpr UINT kTextAutomaticSearchTitle = 11169;
constexpr UINT kTextAutomaticSearchMessage = 10407;
constexpr auto kShortestBusyIndicator = std::chrono::milliseconds(3000);

CZString SearchesText(UINT id) { return TextResourceLoader::LoadStringW(id); }

// Frees the device made for an identification on every way out.
struct TypedDevice {
    TypedDevice() : device(DiscoveryComs::NewDevice()) {}
    ~TypedDevice() { DiscoveryComs::DeleteDevice(device); }
    TypedDevice(const TypedDevice&) = delete;
    TypedDevice& operator=(const TypedDevice&) = delete;
    DiscoveredDevice* device;
};

}  // namespace

int DeviceDiscoveryUIMolecule::CountDeviceListElements() {
    if (m_deviceList == nullptr) return 0;
    int count = 0;
    m_deviceList->ForEachElement([&count](DeviceListElement*) { ++count; });
    return count;
}

void DeviceDiscoveryUIMolecule::HandleAutomaticSearch(HWND owner) {
    const auto start = std::chrono::steady_clock::now();
    CActivityIndicator busy(owner, SearchesText(kTextAutomaticSearchTitle), SearchesText(kTextAutomaticSearchMessage),
                            100, 200, IndicatorCentered);
    MouseCursor wait(IDC_WAIT, nullptr);
    if (m_discovery != nullptr && DiscoveryComs::ExtendSearchAutomatically(*m_discovery)) {
        ShowDiscoveryIndicator();
        m_discoveryRunning = true;
    }
    // The indicator stays long enough to be read.
    const auto shown = std::chrono::steady_clock::now() - start;
    if (shown < kShortestBusyIndicator) std::this_thread::sleep_for(kShortestBusyIndicator - shown);
}

void DeviceDiscoveryUIMolecule::HandleAdvancedSearch(HWND owner) {
    AdvancedSearchDialog dialog(m_services, m_searchDataKey, m_initialSearchCriteria, m_helpFilePath,
                                m_communityName, m_addressOptionLabel, m_subnetList != nullptr,
                                m_readOnlyPreferences);
    if (dialog.LaunchDialog(owner, m_dialogFont, m_boldFont) != 1) return;
    const CZString network = dialog.GetGatewayString();
    const CZString mask = dialog.GetSubnetMaskString();
    if (dialog.AddSubnetToDiscovery() && m_subnetList != nullptr) {
        m_subnetList->AddSubnet(network + u" / " + mask);
    }
    m_countAtAdvancedSearch = CountDeviceListElements();
    if (m_discovery != nullptr) DiscoveryComs::ExtendSearchToNetwork(*m_discovery, network, mask);
    m_discoveryRunning = true;
    ShowDiscoveryIndicator();
}

void DeviceDiscoveryUIMolecule::HandleAdvancedSearchComplete() {
    // The count stays: every later completion compares with it again.
    if (m_countAtAdvancedSearch == -1 || CountDeviceListElements() != m_countAtAdvancedSearch) return;
    MessageBoxW(m_parentWindow, TextResourceLoader::LoadStringW(kTextNothingNewFound).c_str(),
                TextResourceLoader::LoadStringW(kTextNothingNewFoundCaption).c_str(),
                MB_OK | MB_ICONWARNING | m_messageBoxRtl);
}

bool DeviceDiscoveryUIMolecule::IsSupportedModel(const DiscoveredDevice& device) {
    ProductData product;
    if (device.m_SysObjectID.IsBlank()) {
        return product.Initialize(m_printerHandle, device.m_Model, ProductData::ModelTypeModelNameOnly, CZString());
    }
    return product.Initialize(m_printerHandle, device.m_SysObjectID, ProductData::ModelTypeSysObjectIdOnly,
                              CZString());
}

int DeviceDiscoveryUIMolecule::RefillAndSelect(UIListBoxControl& list, std::vector<_UIOptionDataStruct*>& data,
                                               const std::list<DeviceListElement*>& entries,
                                               DeviceListElement* element) {
    ClearListBoxAndDeleteDataItems(&list, data);
    AppendEntries(list, data, entries, true);
    int index = 0, position = 0;
    for (DeviceListElement* entry : entries) {
        if (entry == element) {
            index = position;
            break;
        }
        ++position;
    }
    SendMessageW(list.UIControl::getHwnd(), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    return index;
}

void DeviceDiscoveryUIMolecule::HandleManualSearch() {
    if (!m_manualSearchEdit || !m_manualSearchList || m_deviceList == nullptr) return;
    const CZString typed = m_manualSearchEdit->UIControl::getText();
    bool found;
    {
        MouseCursor wait(IDC_WAIT, nullptr);
        TypedDevice identified;
        DiscoveredDevice& device = *identified.device;
        device.m_IPAddress = typed;
        found = DiscoveryComs::Identify(device, true, false, true, m_communityName) &&
                (m_anyModel || IsSupportedModel(device));
        if (found) {
            CZString address;
            if (DiscoveryComs::ConvertDNSToIPAddress(typed, address) && !address.IsEmpty()) device.m_IPAddress = address;
            m_searchedManuallyByIp = typed == device.m_IPAddress;
            if (!m_searchedManuallyByIp && device.m_HostName.IsEmpty()) device.m_HostName = typed;
            m_userEnteredDeviceIp = true;
            device.m_DiscoveryType = kTypedAddressDiscovery;
            DeviceListElement* element = m_deviceList->AddManualDevice(device, m_acceptUnidentifiedAddress);
            m_manualEntries = m_deviceListView->Rebuild(PSC_MANUAL_SEARCH, &m_manualViewData);
            const int index = RefillAndSelect(*m_manualSearchList, m_manualData, m_manualEntries, element);
            SendToHost(kMessageManualSelection, static_cast<WPARAM>(index), 1);
            UpdateTheOkButton();
            return;
        }
    }
    if (m_acceptUnidentifiedAddress) {
        if (DiscoveryComs::ValidateIPFormat(typed, DiscoveryComs::kAnyAddressVersion, false)) {
            SendToHost(kMessageInstallUnanswered, 0, reinterpret_cast<LPARAM>(typed.c_str()));
        } else {
            NotifyUserOfInvalidPort();
        }
        return;
    }
    CZString message;
    message.Format(SearchesText(kTextNoPrinterAnswered).c_str(), typed.c_str());
    MessageBoxW(m_parentWindow, message.c_str(), SearchesText(kTextNoPrinterAnsweredCaption).c_str(),
                MB_OK | MB_ICONERROR | m_messageBoxRtl);
    SetFocus(m_manualSearchEdit->UIControl::getHwnd());
}

void DeviceDiscoveryUIMolecule::HandleManualDiscovery() {
    if (!m_filterEdit || !m_discoveryList || m_deviceList == nullptr) return;
    const CZString typed = m_filterEdit->UIControl::getText();
    MouseCursor wait(IDC_WAIT, nullptr);
    TypedDevice identified;
    DiscoveredDevice& device = *identified.device;
    device.m_IPAddress = typed;
    // The model is checked whatever anyModel says.
    if (!DiscoveryComs::Identify(device, true, false, true, m_communityName) || !IsSupportedModel(device)) return;
    m_userEnteredDeviceIp = true;
    device.m_DiscoveryType = kTypedAddressDiscovery;
    DeviceListElement* element = m_deviceList->AddDiscoveredDevice(device);
    m_discoveryEntries = m_deviceListView->Rebuild(PSC_DISCOVERED_PRINTERS, &m_discoveryViewData);
    const int index = RefillAndSelect(*m_discoveryList, m_discoveryData, m_discoveryEntries, element);
    SendToHost(kMessageDiscoverySelection, static_cast<WPARAM>(index), 1);
}

void DeviceDiscoveryUIMolecule::NotifyUserOfInvalidPort() {
    UIEditControl* edit = m_context == PSC_MANUAL_SEARCH ? m_manualSearchEdit.get() : m_filterEdit.get();
    if (edit == nullptr) return;
    CZString message;
    message.Format(SearchesText(kTextNotAnAddress).c_str(), edit->UIControl::getText().c_str());
    MessageBoxW(m_parentWindow, message.c_str(), SearchesText(kTextNotAnAddressCaption).c_str(),
                MB_OK | MB_ICONERROR | m_messageBoxRtl);
    SetFocus(edit->UIControl::getHwnd());
}
