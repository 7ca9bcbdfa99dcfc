#include "uicomponent/discovery/DeviceListElement.h"

#include "uicomponent/discovery/DeviceDiscoveryUIMolecule.h"
#include "deviceinterface/DiscoveryComs.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "platform/gdi/WinBitmapResource.h"
#include "platform/process/WinThread.h"

namespace {

// Texts of the capability lines.
constexpr UINT kTextColor = 11090;
constexpr UINT kTextBlackAndWhite = 42118;
constexpr UINT kTextDuplex = 10157;
constexpr UINT kTextStapling = 260;
constexpr UINT kTextPunching = 42119;
constexpr UINT kTextLanFax = 10094;

bool ThreadStillActive(HANDLE thread) {
    DWORD code = 0;
    return thread != nullptr && GetExitCodeThread(thread, &code) && code == STILL_ACTIVE;
}

}  // namespace

DeviceListElement::DeviceListElement(const DiscoveredDevice& device, HANDLE printerHandle,
                                     const CZString& driverModelName, const CZString& communityName,
                                     DeviceDiscoveryUIMolecule* molecule, bool foundByDiscovery, bool inMyPrinters,
                                     bool foundByManualSearch, bool forceReachable)
    : m_device(DiscoveryComs::CopyDevice(device)),
      m_molecule(molecule),
      m_printerHandle(printerHandle),
      m_driverModelName(driverModelName),
      m_communityName(communityName),
      m_foundByDiscovery(foundByDiscovery),
      m_foundByManualSearch(foundByManualSearch),
      m_inMyPrinters(inMyPrinters),
      m_forceReachable(forceReachable),
      m_lock(u"DeviceListElement") {
    m_productData.Initialize(m_printerHandle, CZString(), ProductData::ModelTypeQueueModel, m_driverModelName);
    StartThreads();
}

DeviceListElement::~DeviceListElement() {
    {
        ZLR_OWN_RESOURCE(m_lock);
        m_stopping = true;
        if (m_autoConfig != nullptr) m_autoConfig->SignalStopEvent();
        if (m_deviceStatus != nullptr) m_deviceStatus->SignalStopEvent();
    }
    {
        std::lock_guard<std::mutex> restart(m_restartLock);
        JoinThread(m_nameThread);
        JoinThread(m_statusThread);
    }
    {
        ZLR_OWN_RESOURCE(m_lock);
        delete m_autoConfig;
        m_autoConfig = nullptr;
        delete m_deviceStatus;
        m_deviceStatus = nullptr;
    }
    DiscoveryComs::DeleteDevice(m_device);
    m_device = nullptr;
}

void DeviceListElement::JoinThread(HANDLE& thread) {
    if (thread == nullptr) return;
    // Only the restart lock's holder closes a handle, so it can be polled
    // without the element lock; the threads themselves take that lock.
    while (ThreadStillActive(thread)) Sleep(20);
    CloseHandle(thread);
    thread = nullptr;
}

void DeviceListElement::StartThreads() {
    HANDLE status = CreateThread(nullptr, 0, &DeviceListElement::StatusThreadMain, this, 0, nullptr);
    HANDLE name = CreateThread(nullptr, 0, &DeviceListElement::NameThreadMain, this, 0, nullptr);
    ZLR_OWN_RESOURCE(m_lock);
    m_statusThread = status;
    m_nameThread = name;
}

void DeviceListElement::Update(const DiscoveredDevice& newer, bool manual) {
    {
        ZLR_OWN_RESOURCE(m_lock);
        DiscoveredDevice& held = *m_device;
        held.m_DiscoveryType = newer.m_DiscoveryType;
        held.m_CallerFlag = newer.m_CallerFlag;
        // Every text field but the first and the custom name.
        CZString DiscoveredDevice::*const fields[] = {
            &DiscoveredDevice::m_IPAddress,  &DiscoveredDevice::m_HostName,    &DiscoveredDevice::m_Subnet,
            &DiscoveredDevice::m_CallerText2, &DiscoveredDevice::m_SystemName, &DiscoveredDevice::m_Model,
            &DiscoveredDevice::m_Location,   &DiscoveredDevice::m_Contact,     &DiscoveredDevice::m_SysObjectID,
            &DiscoveredDevice::m_USBVendor,  &DiscoveredDevice::m_USBProductID, &DiscoveredDevice::m_PnpID,
        };
        for (CZString DiscoveredDevice::*field : fields) {
            if (!(newer.*field).IsBlank()) held.*field = newer.*field;
        }
    }
    if (manual) {
        m_foundByManualSearch.store(true);
        return;
    }
    m_foundByDiscovery.store(true);
    if (newer.m_DiscoveryType != DiscoveredDevice::USB) return;
    // One run of each thread at a time: the earlier run ends first.
    std::lock_guard<std::mutex> restart(m_restartLock);
    JoinThread(m_nameThread);
    JoinThread(m_statusThread);
    {
        ZLR_OWN_RESOURCE(m_lock);
        if (m_stopping) return;
    }
    StartThreads();
}

DWORD DeviceListElement::NameThreadMain(LPVOID parameter) {
    try {
        static_cast<DeviceListElement*>(parameter)->RunNameLookup();
    } catch (...) {
        // The name stays as it was.
    }
    return 0;
}

void DeviceListElement::RunNameLookup() {
    if (GetDiscoveryType() == DiscoveredDevice::USB) return;
    const CZString address = GetAddress();
    CZString hostName;
    if (!DiscoveryComs::ConvertIPAddressToDNS(address, hostName)) return;
    {
        ZLR_OWN_RESOURCE(m_lock);
        m_device->m_HostName = hostName;
    }
    Notify();
}

void DeviceListElement::Notify() {
    if (m_molecule != nullptr) m_molecule->SendDeviceListElementNotification(this);
}

INT32 DeviceListElement::GetBlackLevel() const {
    ZLR_OWN_RESOURCE(m_lock);
    return m_blackLevel;
}

INT32 DeviceListElement::GetCyanLevel() const {
    ZLR_OWN_RESOURCE(m_lock);
    return m_cyanLevel;
}

INT32 DeviceListElement::GetMagentaLevel() const {
    ZLR_OWN_RESOURCE(m_lock);
    return m_magentaLevel;
}

INT32 DeviceListElement::GetYellowLevel() const {
    ZLR_OWN_RESOURCE(m_lock);
    return m_yellowLevel;
}

INT32 DeviceListElement::GetTrayCount() const {
    ZLR_OWN_RESOURCE(m_lock);
    return m_trayCount;
}

std::vector<DeviceStatus::_TrayState> DeviceListElement::GetTrays() const {
    ZLR_OWN_RESOURCE(m_lock);
    return m_trays;
}

INT32 DeviceListElement::GetTrayLevel(INT32 index) const {
    ZLR_OWN_RESOURCE(m_lock);
    if (index < 0 || index >= m_trayCount || static_cast<size_t>(index) >= m_trays.size()) return 0;
    return m_trays[static_cast<size_t>(index)].level;
}

#define KQ_ELEMENT_FIELD(Getter, member)                            \
    CZString DeviceListElement::Getter() const { \
        ZLR_OWN_RESOURCE(m_lock);                                   \
        return m_device->member;                                    \
    }
KQ_ELEMENT_FIELD(GetDnsName, m_HostName)
KQ_ELEMENT_FIELD(GetCustomName, m_CallerText3)
KQ_ELEMENT_FIELD(GetSystemName, m_SystemName)
KQ_ELEMENT_FIELD(GetAddress, m_IPAddress)
KQ_ELEMENT_FIELD(GetModel, m_Model)
KQ_ELEMENT_FIELD(GetLocation, m_Location)
KQ_ELEMENT_FIELD(GetSystemObjectId, m_SysObjectID)
KQ_ELEMENT_FIELD(GetUsbProductId, m_USBProductID)
#undef KQ_ELEMENT_FIELD

INT32 DeviceListElement::GetDiscoveryType() const {
    ZLR_OWN_RESOURCE(m_lock);
    return m_device->m_DiscoveryType;
}

INT32 DeviceListElement::GetColorMode() const {
    ZLR_OWN_RESOURCE(m_lock);
    return m_device->m_Color;
}

bool DeviceListElement::IsReachable() const {
    const INT32 state = m_deviceState.load();
    return m_forceReachable || (state != kStateUnknown && state != kStateNotAnswering);
}

bool DeviceListElement::StatusRunGoing() const {
    const INT32 run = m_statusRunState.load();
    if (run != kRunNotStarted && run != kRunRunning) return false;
    ZLR_OWN_RESOURCE(m_lock);
    return ThreadStillActive(m_statusThread);
}

bool DeviceListElement::ThreadsEndedForTesting() const {
    ZLR_OWN_RESOURCE(m_lock);
    return !ThreadStillActive(m_statusThread) && !ThreadStillActive(m_nameThread);
}

void DeviceListElement::WaitForStatusRun() const {
    while (StatusRunGoing()) Sleep(50);
}

bool DeviceListElement::IsMakerDevice() const {
    WaitForStatusRun();
    return m_isMakerDevice.load();
}

bool DeviceListElement::IsColorDevice() const {
    WaitForStatusRun();
    return GetColorMode() == DiscoveredDevice::COLOR;
}

void DeviceListElement::SetTonerIconRect(const RECT& rect) {
    ZLR_OWN_RESOURCE(m_lock);
    m_tonerIconRect = rect;
}

void DeviceListElement::SetTrayIconRect(const RECT& rect) {
    ZLR_OWN_RESOURCE(m_lock);
    m_trayIconRect = rect;
}

RECT DeviceListElement::GetTonerIconRect() const {
    ZLR_OWN_RESOURCE(m_lock);
    return m_tonerIconRect;
}

RECT DeviceListElement::GetTrayIconRect() const {
    ZLR_OWN_RESOURCE(m_lock);
    return m_trayIconRect;
}

HBITMAP DeviceListElement::LoadPrinterPicture(bool enabled) {
    ZLR_OWN_RESOURCE(m_lock);
    // Until the printer's own model is known, the product data is the queue's.
    if (!m_productDataValid.load() || !m_productData.IsValidated()) return nullptr;
    CZString folder;
    if (!m_productData.GetPath(ProductData::InfoFamPath, folder)) return nullptr;
    CZString path;
    path.Format(u"%s\\%s", folder.c_str(), enabled ? u"MpdPrinterMimic.bmp" : u"MpdPrinterMimicDisabled.bmp");
    return static_cast<HBITMAP>(LoadImageW(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}

int DeviceListElement::BuildCapabilityText(CZString& out) const {
    out = TextResourceLoader::LoadStringW(GetColorMode() == DiscoveredDevice::COLOR ? kTextColor : kTextBlackAndWhite);
    if (m_canDuplex.load()) {
        out += u", ";
        out += TextResourceLoader::LoadStringW(kTextDuplex);
    }
    const bool staple = m_canStaple.load();
    const bool punch = m_canPunch.load();
    const bool fax = m_hasLanFax.load();
    if (staple) {
        out += u"\n";
        out += TextResourceLoader::LoadStringW(kTextStapling);
    }
    if (punch) {
        out += staple ? u", " : u"\n";
        out += TextResourceLoader::LoadStringW(kTextPunching);
    }
    if (fax) {
        out += (staple || punch) ? u", " : u"\n";
        out += TextResourceLoader::LoadStringW(kTextLanFax);
    }
    return (staple || punch || fax) ? 2 : 1;
}
