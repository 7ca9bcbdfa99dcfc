#include "installer/installer2/pages/MainDlg.h"

#include "communications/commdll/CIPAddress.h"
#include "deviceinterface/DiscoveredDevice.h"
#include "installer/installer2/devices/DriverLists.h"
#include "installer/installer2/texts/InstallerResources.h"
#include "installer/installer2/texts/InstallerTexts.h"
#include "installer/installer2/pages/InvalidPrinterDlg.h"
#include "platform/windows/WinDialog.h"
#include "platform/windows/WinMessageBox.h"
#include "uicomponent/ground/UIServices.h"
#include "utilities/registry/RegistryKey.h"

namespace {

// The global driver's model, preselected for install type 7.
constexpr char16_t kGlobalDriverModel[] = u"Zelor Velora Line Driver";

// The search page's record as kqcoms' device.
PrintingDevice PrintingDeviceOf(const DiscoveredDevice& found) {
    PrintingDevice device;
    device.m_CallerText1 = found.m_CallerText1;
    device.m_IPAddress = found.m_IPAddress;
    device.m_HostName = found.m_HostName;
    device.m_Subnet = found.m_Subnet;
    device.m_CallerText2 = found.m_CallerText2;
    device.m_SystemName = found.m_SystemName;
    device.m_CallerText3 = found.m_CallerText3;
    device.m_Model = found.m_Model;
    device.m_Location = found.m_Location;
    device.m_Contact = found.m_Contact;
    device.m_SysObjectID = found.m_SysObjectID;
    device.m_USBVendor = found.m_USBVendor;
    device.m_USBProductID = found.m_USBProductID;
    device.m_PnpID = found.m_PnpID;
    device.m_CallerFlag = found.m_CallerFlag;
    device.m_DiscoveryType = found.m_DiscoveryType;
    device.m_Color = found.m_Color;
    return device;
}

}  // namespace

MainDlg::MainDlg(SearchPageRecords records, SearchParameters& searchParameters)
    : environment(records.Get<const InstallerEnvironment>()),
      settings(records.Get<const InstallerSettings>()),
      models(records.Get<const InstallerModelData>()),
      choice(records.Get<InstallerChoice>()),
      parameters(searchParameters),
      services(std::make_unique<UIServices>()) {}

// The control goes before the services it was initialised with.
MainDlg::~MainDlg() { discovery.reset(); }

INT_PTR MainDlg::Show() {
    cancelled = false;
    return DialogBoxParamW(environment.instance, MAKEINTRESOURCEW(kSearchDialog), nullptr, &BaseWindow::DialogProc,
                           reinterpret_cast<LPARAM>(this));
}

PrintSelectionContext MainDlg::Context() const {
    return discovery != nullptr ? discovery->GetSelectedContext() : static_cast<PrintSelectionContext>(0);
}

_DDUIInitStruct MainDlg::DiscoveryInit() const {
    _DDUIInitStruct init;
    init.printerHandle = nullptr;
    init.parentWindow = window;
    init.area = RECT{5, 45, 259, 306};
    const bool globalDriver = settings.installType == InstallType::GlobalDriver;
    if (globalDriver) {
        init.driverModelName = kGlobalDriverModel;
        init.modelsToDiscover = nullptr;
    } else {
        const auto& discoverable = models.modelsToDiscover.GetModels();
        if (!discoverable.empty()) init.driverModelName = discoverable.front().m_Printer;
        init.modelsToDiscover = &models.modelsToDiscover;
    }
    init.pdl = DiscoveredDevice::ANY_PDL;
    init.views = parameters.featureFlags;
    init.discoveryMethods = parameters.discoveryMethods;
    init.noAutomaticSearch = parameters.hideExtendedSearch;
    init.initialContext = static_cast<PrintSelectionContext>(parameters.installScreen);
    init.settingsKey = RegistryKey::CreateRegistryKey(RegistryKey(HKEY_LOCAL_MACHINE, false), CZString(kSettingsKey),
                                                      KEY_ALL_ACCESS, false);
    init.selectFirstEntry = false;
    init.enterIdentifies = true;
    init.makerOnlyOptionAvailable = globalDriver;
    init.acceptUnidentifiedAddress = !parameters.forcePrinterDetection;
    init.anyModel = globalDriver;
    init.initialSearchCriteria = parameters.gatewayAndSubnet;
    // Without a configured address the field is empty and shows the hint
    // as a cue, never as text that could become part of an address.
    init.initialManualAddress = parameters.portValue.IsBlank() ? CZString() : parameters.portValue;
    init.manualAddressCue = CZString(u"<") + Text(40583) + u">";
    CZString walkup = parameters.walkupHtmlFile;
    environment.pathVariables.Expand(walkup);
    init.walkupPageUrl = walkup;
    init.addressOptionLabel = Text(11189);
    init.communityName = parameters.communityName;
    init.readOnlyPreferences = false;
    return init;
}

bool MainDlg::GetSelectedPrinter(const std::vector<PrintingDevice>* devices) {
    std::vector<PrintingDevice> chosen;
    if (devices != nullptr && !devices->empty()) {
        chosen = *devices;
    } else if (discovery != nullptr) {
        if (const DiscoveredDevice* selected = discovery->GetSelectedDevice()) {
            chosen.push_back(PrintingDeviceOf(*selected));
        }
    }
    if (chosen.empty()) return false;
    const PrintingDevice& first = chosen.front();
    const int type = settings.installType;
    const bool scanner = InstallType::IncludesScanners(type);
    if (first.m_DiscoveryType != PrintingDevice::USB && scanner && !parameters.scanDriverSupportsIPv6 &&
        CIPAddress(first.m_IPAddress).GetIPVer() == CIPAddress::IPV_6) {
        MessageBoxW(nullptr, Text(36044).c_str(), Text(11024).c_str(), MB_OK | MB_ICONERROR);
        return false;
    }
    if (Context() == PSC_WALKUP) choice.searchMode = SearchMode::WithoutOptionsPage;
    else if (discovery != nullptr && discovery->UserSearchedManuallyByIp()) choice.searchMode = SearchMode::ByIpAddress;
    else choice.searchMode = SearchMode::Normal;
    choice.selectedDevices = chosen;
    return true;
}

INT_PTR MainDlg::Proceed() {
    if (!GetSelectedPrinter(nullptr)) return 0;
    parameters.installScreen = Context();
    ReleaseResources();
    EndDialog(window, 1);
    return 1;
}

void MainDlg::AskForModel(const CZString& address) {
    InvalidPrinterDlg question(environment.pageResources, environment.instance);
    question.SetModelNames(InvalidPrinterDlg::ModelNamesOf(models.modelsToDiscover));
    if (question.Show(window) != 1) return;
    const CZString model = question.GetSelectedModel();
    if (model.IsEmpty()) return;
    PrintingDevice device;
    device.m_IPAddress = address;
    device.m_Model = model;
    device.m_SysObjectID = FindSysObjectIdOfModel(models, model);
    device.m_DiscoveryType = PrintingDevice::SNMP_BROADCAST;
    const std::vector<PrintingDevice> devices{device};
    if (!GetSelectedPrinter(&devices)) return;
    parameters.installScreen = Context();
    ReleaseResources();
    EndDialog(window, 1);
}

void MainDlg::LoadTexts() {
    const UINT title = settings.installType == InstallType::PrintersAndScanners ? 42200
                       : settings.installType == InstallType::ScannersOnly       ? 41439
                                                                              : 41336;
    SetWindowTextW(window, Text(title).c_str());
    SetDlgItemTextW(window, kNextId, (Text(1260) + u" >").c_str());
    SetDlgItemTextW(window, kCancelId, Text(192).c_str());
    SetDlgItemTextW(window, kAboutId, Text(204).c_str());
}

INT_PTR MainDlg::HandleMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (discovery != nullptr && message != WM_INITDIALOG) {
        int handledResult = 0;
        if (discovery->HandleMessage(handledResult, dialog, message, wParam, lParam) != 0) return handledResult;
    }
    INT_PTR result = 0;
    switch (message) {
    case WM_INITDIALOG: {
        discovery = std::make_unique<DeviceDiscoveryUIMolecule>();
        services->getDialogConversion().initDialogConversions(dialog);
        InitializeDialog(dialog, environment.pageResources.smallIcon != nullptr ? *environment.pageResources.smallIcon : nullptr,
                         environment.pageResources.largeIcon != nullptr ? *environment.pageResources.largeIcon : nullptr, true);
        EnableWindow(GetDlgItem(dialog, kNextId), FALSE);
        UnpackMediumProductData(environment.pathVariables);
        _DDUIInitStruct init = DiscoveryInit();
        discovery->Initialize(*services, init);
        firstShow = false;
        if (!choice.identificationFailure.IsEmpty()) PostMessageW(dialog, kMessageIdentificationFailure, 0, 0);
        return 0;
    }
    case kMessageIdentificationFailure: {
        const CZString reason = choice.identificationFailure;
        choice.identificationFailure.Empty();
        if (!reason.IsEmpty())
            MessageBoxW(dialog, reason.c_str(), LanguageTextOr(40534, u"Printer Not Identified").c_str(),
                        MB_OK | MB_ICONWARNING);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kNextId:
            // Enter in another control of the page does nothing.
            if (GetFocus() != GetDlgItem(dialog, kNextId)) return TRUE;
            discovery->PersistViewData();
            Proceed();
            return TRUE;
        case kCancelId:
            SendMessageW(dialog, WM_CLOSE, 0, 0);
            return TRUE;
        default:
            break;
        }
        break;
    case DeviceDiscoveryUIMolecule::kMessageDoubleClick:
    case DeviceDiscoveryUIMolecule::kMessageWalkupSelected:
        Proceed();
        return TRUE;
    case DeviceDiscoveryUIMolecule::kMessageDiscoverySelection:
    case DeviceDiscoveryUIMolecule::kMessageManualSelection: {
        const PrintSelectionContext wanted = message == DeviceDiscoveryUIMolecule::kMessageDiscoverySelection
                                                 ? PSC_DISCOVERED_PRINTERS
                                                 : PSC_MANUAL_SEARCH;
        if (Context() == wanted)
            EnableWindow(GetDlgItem(dialog, kNextId), static_cast<int>(wParam) != -1 ? TRUE : FALSE);
        return TRUE;
    }
    case DeviceDiscoveryUIMolecule::kMessageInstallUnanswered:
        if (lParam != 0) AskForModel(CZString(reinterpret_cast<const WCHAR*>(lParam)));
        return TRUE;
    case WM_CLOSE:
        if (ShowMessageBox() == IDYES) {
            cancelled = true;
            ReleaseResources();
            EndDialog(dialog, 0);
        }
        return TRUE;
    default:
        break;
    }
    if (HandleCommonMessage(dialog, message, wParam, lParam, environment.pageResources, result)) return result;
    return FALSE;
}
