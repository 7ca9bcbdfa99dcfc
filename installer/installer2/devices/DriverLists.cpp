#include "installer/installer2/devices/DriverLists.h"

#include <algorithm>

#include "environment/ProductData.h"
#include "platform/spooler/WinSpool.h"
#include "utilities/utilitiesdll/machine/OperatingSystem.h"

namespace {

bool IsArcDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// An occurrence of id in text that no digit precedes or follows: "1.5" is in
// "1.3.1.5" and "1.5.2", not in "1.55" or "11.5". A blank id is in nothing.
bool ContainsObjectIdArcs(const CZString& text, const CZString& id) {
    const std::u16string whole(text.c_str()), part(id.c_str());
    if (part.empty()) return false;
    for (size_t at = whole.find(part); at != std::u16string::npos; at = whole.find(part, at + 1)) {
        const size_t end = at + part.size();
        if ((at == 0 || !IsArcDigit(whole[at - 1])) && (end == whole.size() || !IsArcDigit(whole[end]))) return true;
    }
    return false;
}

// The queue-name suffix after a printer's system name, by driver type.
const char16_t* SystemNameSuffix(int driverType) {
    switch (driverType) {
    case DriverType::PostScript: return u" PS";
    case DriverType::Pcl6: return u" PCL6";
    case DriverType::Gdi: return u" GDI";
    case DriverType::Xps: return u" XPS";
    default: return u"";
    }
}

// A queue name from a printer's system name: the characters a queue's name
// may not hold (backslash and comma) become blanks, runs of blanks one, and the
// name is cut to leave room for the suffix. Empty when nothing is left.
CZString QueueNameFromSystemName(const CZString& systemName, const CZString& suffix) {
    std::u16string name;
    for (const char16_t c : std::u16string(systemName.c_str())) {
        const char16_t kept = c == u'\\' || c == u',' ? u' ' : c;
        if (kept == u' ' && (name.empty() || name.back() == u' ')) continue;
        name += kept;
    }
    const size_t room = MAX_PRINTER_NAME - static_cast<size_t>(suffix.GetLength());
    if (name.size() > room) name.resize(room);
    while (!name.empty() && name.back() == u' ') name.pop_back();
    if (name.empty()) return CZString();
    return CZString(name.c_str()) + suffix;
}

// The connection and addresses of an element for the device.
void FillConnection(const PrintingDevice& device, int searchMode, ElementToInstall& element) {
    if (device.m_DiscoveryType == PrintingDevice::USB) {
        element.connection = Connection::Usb;
        return;
    }
    if (device.m_DiscoveryType == 1) {
        element.connection = Connection::Other;
        return;
    }
    element.connection = Connection::Network;
    element.address = device.m_HostName.IsBlank() || searchMode == SearchMode::ByIpAddress ? device.m_IPAddress : device.m_HostName;
    element.ipAddress = device.m_IPAddress;
    element.dnsName = device.m_HostName;
}

}  // namespace

bool UnpackMediumProductData(const PathVariableTable& pathVariables) {
    const CZString cabinet = pathVariables.GetValue(CZString(u"!INSTALLERDIR!")) + u"\\ProductData.cab";
    if (!OperatingSystem::FileExists(cabinet)) return true;
    ProductData product;
    product.UnpackProductCabFile(cabinet, pathVariables.GetValue(CZString(u"!INSTALLERTEMPDIR!")));
    return product.GetDamagedCabinet().IsEmpty();
}

CZString FindSysObjectIdOfModel(const InstallerModelData& models, const CZString& model) {
    if (model.IsBlank()) return CZString();
    for (const _ModelToDiscover& entry : models.modelsToDiscover.GetModels())
        if (entry.m_Printer == model && !entry.m_SysObjectID.IsBlank()) return entry.m_SysObjectID;
    return CZString();
}

bool MatchesAnyBracketedToken(const CZString& text, const CZString& list) {
    if (text.IsBlank() || list.IsBlank()) return false;
    const std::u16string tokens(list.c_str());
    for (size_t open = tokens.find(u'['); open != std::u16string::npos; open = tokens.find(u'[', open + 1)) {
        const size_t close = tokens.find(u']', open + 1);
        if (close == std::u16string::npos) break;
        const std::u16string token = tokens.substr(open + 1, close - open - 1);
        if (!token.empty() && ContainsObjectIdArcs(text, CZString(token.c_str()))) return true;
    }
    return false;
}

bool BuildDriverListForPrinter(DriverListRecords records, const PrintingDevice* device, int kind, int driverType) {
    if (device == nullptr) return false;
    const int installType = records.Get<InstallerSettings>().installType;
    InstallerModelData& models = records.Get<InstallerModelData>();
    const std::vector<ModelDescription>& modelInfos = models.modelInfos;
    InstallerChoice& choice = records.Get<InstallerChoice>();
    const OperatingSystem::OperatingSystemType running = OperatingSystem::GetCurrentOS();
    const auto fits = [&](const DriverEntry& entry) -> const TargetEnvironment* {
        if (entry.driverType != driverType) return nullptr;
        for (const TargetEnvironment& target : entry.targets)
            if (OperatingSystem::IsOSSupported(target.osList, true, running)) return &target;
        return nullptr;
    };
    const auto describe = [](const ModelDescription& model) {
        ModelDescription copy = model;
        copy.sysObjectIds.Empty();
        return copy;
    };

    if (InstallType::BuildsGlobalDriverList(installType)) {
        for (const DriverEntry& entry : models.printerDrivers) {
            const TargetEnvironment* target = fits(entry);
            if (target == nullptr) continue;
            ElementToInstall element;
            element.driver = entry;
            element.target = *target;
            element.modelKey = device->m_SysObjectID;
            element.queueName = entry.name;
            if (installType == InstallType::GlobalDriver) FillConnection(*device, choice.searchMode, element);
            if (!modelInfos.empty()) element.modelInfo = describe(modelInfos.front());
            element.buildInstallType = installType;
            choice.elementsToInstall.Append(element);
            return true;
        }
        return false;
    }
    if (!InstallType::IncludesPrinters(installType) && !InstallType::IncludesScanners(installType)) return false;

    // The product data must know the device's SysObjectID.
    ProductData product;
    const bool identified =
        product.Initialize(nullptr, device->m_SysObjectID, ProductData::ModelTypeSysObjectIdOnly, CZString());
    std::vector<DriverEntry>& list =
        kind == DriverKind::PrintDriver  ? models.printerDrivers
        : kind == DriverKind::ScanDriver ? models.scannerDrivers
                                         : models.softwarePackages;
    for (DriverEntry& entry : list) {
        if (kind == DriverKind::Software) {
            // A software package matches every device: the device joins its
            // models (once).
            _ModelToDiscover self{device->m_Model, device->m_PnpID, device->m_USBVendor, device->m_USBProductID,
                                  device->m_SysObjectID};
            const bool known = std::any_of(entry.models.begin(), entry.models.end(), [&](const _ModelToDiscover& m) {
                return m.m_Printer == self.m_Printer && m.m_PnpID == self.m_PnpID &&
                       m.m_USBVendor == self.m_USBVendor && m.m_USBProductID == self.m_USBProductID &&
                       m.m_SysObjectID == self.m_SysObjectID;
            });
            if (!known) entry.models.push_back(self);
        }
        for (const _ModelToDiscover& model : entry.models) {
            if (!identified) continue;
            const CZString match = device->m_SysObjectID.IsBlank() ? model.m_SysObjectID : device->m_SysObjectID;
            if (!ContainsObjectIdArcs(match, model.m_SysObjectID)) continue;
            const TargetEnvironment* target = fits(entry);
            if (target == nullptr) continue;

            ElementToInstall element;
            element.driver = entry;
            element.target = *target;
            element.modelKey = match;
            element.queueName = entry.name;
            FillConnection(*device, choice.searchMode, element);
            if (device->m_DiscoveryType == PrintingDevice::USB) element.usbPort = device->m_PnpID;
            if (element.connection == Connection::Network && kind != DriverKind::Software) {
                const CZString named = QueueNameFromSystemName(device->m_SystemName, SystemNameSuffix(driverType));
                if (!named.IsBlank()) element.queueName = named;
            }
            auto described = std::find_if(modelInfos.begin(), modelInfos.end(), [&](const ModelDescription& info) {
                return info.modelName == device->m_Model;
            });
            if (described == modelInfos.end())
                described = std::find_if(modelInfos.begin(), modelInfos.end(), [&](const ModelDescription& info) {
                    return MatchesAnyBracketedToken(match, info.sysObjectIds);
                });
            if (described != modelInfos.end()) element.modelInfo = describe(*described);
            element.buildInstallType = installType;
            choice.elementsToInstall.Append(element);
            return true;
        }
    }
    return false;
}

bool BuildDriverLists(DriverListRecords records, const std::vector<int>& printTypes,
                      const std::vector<int>& scanTypes, const std::vector<int>& softwareTypes) {
    InstallerChoice& choice = records.Get<InstallerChoice>();
    const int before = choice.elementsToInstall.GetCount();
    bool built = false;
    for (const PrintingDevice& device : choice.selectedDevices) {
        for (int type : printTypes) built |= BuildDriverListForPrinter(records, &device, 0, type);
        for (int type : scanTypes) built |= BuildDriverListForPrinter(records, &device, 1, type);
        for (int type : softwareTypes) BuildDriverListForPrinter(records, &device, 2, type);
    }
    // Software alone is no choice: what this call appended goes again, so a
    // second try does not list a package twice.
    if (!built) choice.elementsToInstall.RemoveFrom(before);
    return built;
}

bool BuildDefaultDriverLists(DriverListRecords records) {
    InstallerSettings& settings = records.Get<InstallerSettings>();
    const std::vector<int>& availableDriverTypes = settings.availableDriverTypes;
    const auto available = [&](int type) {
        return std::find(availableDriverTypes.begin(), availableDriverTypes.end(), type) != availableDriverTypes.end();
    };
    std::vector<int> printTypes, scanTypes, softwareTypes;
    const bool printers = settings.InstallTypeIncludesPrinters();
    if (printers)
        for (int type : settings.defaultPrintDriverTypes)
            if (available(type)) printTypes.push_back(type);
    if (settings.InstallTypeIncludesScanners()) {
        const std::vector<int>& scanDefaults = settings.defaultScanDriverTypes;
        const auto first = std::find_if(scanDefaults.begin(), scanDefaults.end(), available);
        if (first != scanDefaults.end()) {
            scanTypes.push_back(*first);
            // Noted only: the scanner step takes the options page's choice.
            records.Get<InstallerChoice>().defaultScanUtility =
                (*first == DriverType::Wia && settings.wiaSupported) || (*first == DriverType::Twain && settings.twainSupported);
        }
    }
    const int sorvane = settings.installSorvane;
    if (printers && (sorvane == 0 || sorvane == 3 || sorvane == 5)) softwareTypes.push_back(DriverType::Zsv);

    switch (settings.webDownloadMode) {
    case 0: case 4: case 7:
        settings.copyFromDisc = true;
        settings.downloadFromWeb = true;
        break;
    case 1: case 3: case 6:
        settings.copyFromDisc = false;
        settings.downloadFromWeb = true;
        break;
    case 2: case 5:
        settings.copyFromDisc = true;
        settings.downloadFromWeb = false;
        break;
    default:
        break;
    }
    return BuildDriverLists(records, printTypes, scanTypes, softwareTypes);
}
