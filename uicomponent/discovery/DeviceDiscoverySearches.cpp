// The printer-search page's searches beyond the discovery at start: the
// advanced search of a network.
#include "uicomponent/discovery/DeviceDiscoveryUIMolecule.h"

#include "uicomponent/discovery/AdvancedSearchDialog.h"
#include "uicomponent/discovery/DeviceList.h"
#include "uicomponent/discovery/DiscoveryComs.h"
#include "uicomponent/discovery/SubnetList.h"
#include "utilities/utilitiesdll/TextResourceLoader.h"
#include "platform/WinMessageBox.h"

namespace {

constexpr UINT kTextNothingNewFound = 40475;
constexpr UINT kTextNothingNewFoundCaption = 40474;

}  // namespace

int DeviceDiscoveryUIMolecule::CountDeviceListElements() {
    if (m_deviceList == nullptr) return 0;
    int count = 0;
    m_deviceList->ForEachElement([&count](DeviceListElement*) { ++count; });
    return count;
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
