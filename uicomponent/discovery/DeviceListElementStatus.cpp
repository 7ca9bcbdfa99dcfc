// The status thread of a device list element: identification, the model's
// product data, options, and the status read over the maker's HTTP/XML
// service or SNMP.
#include <memory>
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/dictionaries/PageSizeDictionary.h"
#include "deviceinterface/DeviceQueries.h"
#include "uicomponent/discovery/DeviceDiscoveryUIMolecule.h"
#include "uicomponent/discovery/DeviceListElement.h"
#include "deviceinterface/DiscoveryComs.h"
#include "utilities/utilitiesdll/strings/Dimension.h"
#include "utilities/utilitiesdll/strings/Number.h"
#include "utilities/xmlparser/MicrosoftXmlParser.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {

// The maker's private SNMP arc.
const WCHAR kMakerArc[] = u"1.3.6.1.4.1.32473";

constexpr auto kFeatureInputTray = FeatureIds::kTrayName;
constexpr auto kFeatureMediaType = FeatureIds::kMediaType;
constexpr auto kFeatureMediaColor = FeatureIds::kMediaColor;
constexpr auto kFeatureMediaSize = FeatureIds::kZdrvMediaSizeOption;
constexpr auto kFeatureTrayStatus = FeatureIds::kTrayStatus;
constexpr auto kFeatureFinisher = FeatureIds::kZdrvDeviceOptionalFinisher;
constexpr auto kFeatureHolePunch = FeatureIds::kZdrvDeviceOptionalHolePunch;
constexpr auto kFeatureLanFax = FeatureIds::kZdrvDeviceOptionalLanfax;

// A device copy of the status thread's own, for the long SNMP questions
// asked without the element lock.
struct ScratchDevice {
    explicit ScratchDevice(const DiscoveredDevice& source) : device(DiscoveryComs::CopyDevice(source)) {}
    ~ScratchDevice() { DiscoveryComs::DeleteDevice(device); }
    ScratchDevice(const ScratchDevice&) = delete;
    ScratchDevice& operator=(const ScratchDevice&) = delete;
    DiscoveredDevice* device;
};

// An SNMP toner level: -3 (some left) counts as full, 0 to 100 stay, the rest is unknown.
INT32 SnmpTonerLevel(INT32 level) {
    if (level == DeviceStatus::kLevelSomeRemaining) return 100;
    return (level >= 0 && level <= 100) ? level : -1;
}

CZString TrimmedText(XmlDomNode& node) {
    CZString text = node.GetTextValue();
    text.TrimLeft();
    text.TrimRight();
    return text;
}

// The direct child element of that name, or null.
std::unique_ptr<XmlDomNode> StatusChild(XmlDomNode& node, const WCHAR* name) {
    std::unique_ptr<XmlDomNode> child = node.FindNamedChildElementNode(CZString(name));
    if (!child || !*child) return nullptr;
    return child;
}

// The first element of that name at any depth below node, or null.
std::unique_ptr<XmlDomNode> StatusDescendant(XmlDomNode& node, const WCHAR* name) {
    std::unique_ptr<XmlDomNode> found = node.FindNamedChildElementNodeRecursive(CZString(name), 0);
    if (!found || !*found) return nullptr;
    return found;
}

// The element children of a collection, in document order.
template <typename Visit>
void ForEachStatusChild(XmlDomNode& collection, Visit visit) {
    for (std::unique_ptr<XmlDomNode> child = collection.getFirstChild(); child && *child;
         child = child->getNextSibling()) {
        if (child->isElementNode()) visit(*child);
    }
}

// A level element: its number as an integer, -1 when absent.
INT32 StatusLevel(XmlDomNode& parent, const WCHAR* name) {
    std::unique_ptr<XmlDomNode> level = StatusChild(parent, name);
    if (!level) return -1;
    return Number(TrimmedText(*level)).GetIntValue(0.499999);
}

DataModelIds::tagValueEnum StatusValue(DataModelIds::tagFeatureEnum feature, const CZString& keyword) {
    return ValueId(FeatureId(feature), keyword).GetValueEnum();
}

}  // namespace

DWORD DeviceListElement::StatusThreadMain(LPVOID parameter) {
    static_cast<DeviceListElement*>(parameter)->RunStatus();
    return 0;
}

void DeviceListElement::RunStatus() {
    bool identified = false;
    try {
        RunStatusSteps(identified);
    } catch (...) {
        // Every run reaches an end state, and the page hears of it.
        m_statusRunState.store(identified ? kRunIdentified : kRunNotAnswering);
        Notify();
    }
}

void DeviceListElement::RunStatusSteps(bool& identified) {
    m_statusRunState.store(kRunRunning);

    // Identification: the user's printers not yet seen on the network are asked.
    if (!m_foundByDiscovery.load() && !m_foundByManualSearch.load()) {
        std::unique_ptr<ScratchDevice> scratch;
        {
            ZLR_OWN_RESOURCE(m_lock);
            scratch.reset(new ScratchDevice(*m_device));
        }
        const bool answered = DiscoveryComs::Identify(*scratch->device, true, false, true, m_communityName);
        if (answered) {
            ZLR_OWN_RESOURCE(m_lock);
            m_device->m_SysObjectID = scratch->device->m_SysObjectID;
            m_device->m_SystemName = scratch->device->m_SystemName;
            m_device->m_Model = scratch->device->m_Model;
            m_device->m_Location = scratch->device->m_Location;
            m_device->m_Contact = scratch->device->m_Contact;
        }
        m_deviceState.store(answered ? kStateAnswering : kStateNotAnswering);
        Notify();
    } else {
        m_deviceState.store(kStateAnswering);
    }
    if (m_deviceState.load() != kStateAnswering) {
        m_statusRunState.store(kRunNotAnswering);
        return;
    }
    identified = true;

    // The model's product data.
    bool found;
    bool usb;
    CZString systemObjectId;
    {
        ZLR_OWN_RESOURCE(m_lock);
        systemObjectId = m_device->m_SysObjectID;
        usb = m_device->m_DiscoveryType == DiscoveredDevice::USB;
        found = systemObjectId.IsBlank()
                    ? m_productData.Initialize(m_printerHandle, m_device->m_Model, ProductData::ModelTypeModelNameOnly,
                                               m_driverModelName)
                    : m_productData.Initialize(m_printerHandle, systemObjectId, ProductData::ModelTypeSysObjectIdOnly,
                                               m_driverModelName);
        if (!found) {
            m_productData.Initialize(m_printerHandle, CZString(), ProductData::ModelTypeQueueModel, m_driverModelName);
        }
    }

    if (!found) {
        if (systemObjectId.Find(kMakerArc) == -1) m_isMakerDevice.store(false);
        if (!usb) {
            std::unique_ptr<ScratchDevice> scratch;
            {
                ZLR_OWN_RESOURCE(m_lock);
                scratch.reset(new ScratchDevice(*m_device));
            }
            DiscoveryComs::SupportsColorPrinting(*scratch->device, m_communityName);
            {
                ZLR_OWN_RESOURCE(m_lock);
                m_device->m_Color = scratch->device->m_Color;
            }
            m_canDuplex.store(DiscoveryComs::CanDuplex(*scratch->device, m_communityName));
        }
        Notify();
        m_statusRunState.store(kRunIdentified);
        return;
    }

    bool zbds;
    {
        ZLR_OWN_RESOURCE(m_lock);
        m_productDataValid.store(true);
        CZString colorCapable;
        m_productData.GetInfo(ProductData::InfoColorCapable, colorCapable);
        m_device->m_Color = colorCapable == u"Color" ? DiscoveredDevice::COLOR : DiscoveredDevice::BLACK_AND_WHITE;
        if (usb) m_device->m_SystemName = m_device->m_Model;
        zbds = !m_productData.GetInfo(CZString(u"ZBDS_SUPPORT")).IsBlank();
    }
    m_statusRunState.store(kRunIdentified);
    if (usb) return;

    {
        std::unique_ptr<ScratchDevice> scratch;
        {
            ZLR_OWN_RESOURCE(m_lock);
            scratch.reset(new ScratchDevice(*m_device));
        }
        m_canDuplex.store(DiscoveryComs::CanDuplex(*scratch->device, m_communityName));
    }

    // False once the element is being destroyed: nothing was read.
    if (!(zbds ? ReadZbdsStatus() : ReadSnmpStatus())) return;
    Notify();
    m_statusRunState.store(kRunStatusRead);
}

bool DeviceListElement::ReadZbdsStatus() {
    DeviceStatus* source;
    CZString address;
    {
        ZLR_OWN_RESOURCE(m_lock);
        if (m_stopping) return false;
        m_deviceStatus =
            DeviceQueries::NewStatusDocumentReader(m_printerHandle, DeviceStatus::kQueryAlertsTonerAndTrays);
        source = m_deviceStatus;
        address = m_device->m_IPAddress;
    }
    source->Initialize(ThreadedBidi::TERMINATION_MODE_2, address, &m_productData);
    const ByteBuffer reply = source->GetStatusDocument();
    ZLR_OWN_RESOURCE(m_lock);
    _StatusResults results = TakeResults();
    try {
        ReadStatusDocument(reply, results);
    } catch (...) {
        StoreResults(results);
        throw;
    }
    StoreResults(results);
    return true;
}

bool DeviceListElement::ReadSnmpStatus() {
    ThreadedBidi* options;
    DeviceStatus* source;
    CZString address;
    {
        ZLR_OWN_RESOURCE(m_lock);
        if (m_stopping) return false;
        m_autoConfig = DeviceQueries::NewInstalledOptionsReader(m_communityName);
        m_deviceStatus = DeviceQueries::NewSnmpStatusReader(m_printerHandle, m_device->m_SysObjectID, m_communityName,
                                                            DeviceStatus::kQueryAlertsTonerAndTrays);
        options = m_autoConfig;
        source = m_deviceStatus;
        address = m_device->m_IPAddress;
    }
    options->Initialize(ThreadedBidi::TERMINATION_MODE_2, address, &m_productData);
    source->Initialize(ThreadedBidi::TERMINATION_MODE_2, address, &m_productData);
    PageSizeDictionary* sizes = m_molecule != nullptr ? m_molecule->GetPageSizeDictionary() : nullptr;
    std::vector<CZString> features, values;
    DeviceQueries::GetInstalledOptions(*options, features, values);

    ZLR_OWN_RESOURCE(m_lock);
    const std::vector<DeviceStatus::_AlertInfo> alerts = source->GetAlerts();
    if (alerts.empty()) {
        m_deviceState.store(kStateWarning);
    } else {
        INT32 lowest = ValueIds::kAlertSeverityLevel_Info;
        for (const DeviceStatus::_AlertInfo& alert : alerts) {
            if (alert.severity < lowest) lowest = alert.severity;
        }
        m_deviceState.store(lowest == ValueIds::kAlertSeverityLevel_Critical  ? kStateError
                            : lowest >= ValueIds::kAlertSeverityLevel_Warning ? kStateWarning
                                                                              : kStateReady);
    }
    INT32 black, cyan, magenta, yellow;
    source->GetLevels(black, cyan, magenta, yellow);
    m_blackLevel = SnmpTonerLevel(black);
    m_cyanLevel = SnmpTonerLevel(cyan);
    m_magentaLevel = SnmpTonerLevel(magenta);
    m_yellowLevel = SnmpTonerLevel(yellow);

    m_trays = source->GetTrays();
    m_trayCount = static_cast<INT32>(m_trays.size());
    for (DeviceStatus::_TrayState& tray : m_trays) {
        if (sizes == nullptr || (tray.unit != 0 && tray.unit != 1)) continue;
        const Dimension::UnitsEnum units =
            tray.unit == 0 ? Dimension::THOUSANDTHS_OF_MILLIMETERS : Dimension::TEN_THOUSANDTHS_OF_INCHES;
        const PageSizeDictionary::EntryRefs entries = sizes->GetPageSizeEntryRefs(
            Dimension(static_cast<double>(tray.width), units), Dimension(static_cast<double>(tray.length), units));
        if (!entries.empty()) tray.mediaSize = entries.front()->GetValueId().GetValueEnum();
    }

    const size_t pairs = features.size() < values.size() ? features.size() : values.size();
    const CZString finisher(u"zdrv-device-optional-finisher");
    const CZString puncher(u"zdrv-device-optional-hole-punch");
    const CZString lanFax(u"zdrv-device-optional-lanfax");
    for (size_t i = 0; i < pairs; ++i) {
        if (features[i] == finisher) {
            if (m_molecule != nullptr && m_molecule->doesSupportStapling(StatusValue(kFeatureFinisher, values[i]))) {
                m_canStaple.store(true);
            }
        } else if (features[i] == puncher) {
            if (m_molecule != nullptr && m_molecule->doesSupportPunching(StatusValue(kFeatureHolePunch, values[i]))) {
                m_canPunch.store(true);
            }
        } else if (features[i] == lanFax) {
            if (StatusValue(kFeatureLanFax, values[i]) !=
                ValueIds::kZdrvDeviceOptionalLanfax_OptionalLanfaxNotInstalled)
                m_hasLanFax.store(true);
        }
    }
    return true;
}

DeviceListElement::_StatusResults DeviceListElement::TakeResults() const {
    _StatusResults results;
    results.deviceState = m_deviceState.load();
    results.blackLevel = m_blackLevel;
    results.cyanLevel = m_cyanLevel;
    results.magentaLevel = m_magentaLevel;
    results.yellowLevel = m_yellowLevel;
    results.trayCount = m_trayCount;
    results.trays = m_trays;
    return results;
}

void DeviceListElement::StoreResults(const _StatusResults& results) {
    m_deviceState.store(results.deviceState);
    m_blackLevel = results.blackLevel;
    m_cyanLevel = results.cyanLevel;
    m_magentaLevel = results.magentaLevel;
    m_yellowLevel = results.yellowLevel;
    m_trayCount = results.trayCount;
    m_trays = results.trays;
}

void DeviceListElement::ReadStatusDocument(const ByteBuffer& reply, _StatusResults& results) {
    MicrosoftXmlParser parser(CZString(u"Don't know"), false);
    std::vector<unsigned char> bytes(reply.begin(), reply.end());
    parser.parse(bytes.data(), static_cast<UINT>(bytes.size()));
    std::unique_ptr<XmlDomDocument> document = parser.getDocument();
    if (!document) return;
    std::unique_ptr<XmlDomElement> element = document->getDocumentElement();
    if (!element || !*element) return;
    std::unique_ptr<XmlDomNode> root = element->getAsDomNode();
    if (!root || !*root) return;

    // Alerts: a critical one ends the walk; a warning lowers the level.
    if (std::unique_ptr<XmlDomNode> alerts = StatusDescendant(*root, u"alert-status-col")) {
        INT32 level = ValueIds::kAlertSeverityLevel_Info;
        bool critical = false;
        for (std::unique_ptr<XmlDomNode> alert = alerts->getFirstChild(); alert && *alert && !critical;
             alert = alert->getNextSibling()) {
            if (!alert->isElementNode()) continue;
            std::unique_ptr<XmlDomNode> severity = StatusChild(*alert, u"alert-severity-level");
            if (!severity) continue;
            const CZString text = TrimmedText(*severity);
            if (text == u"critical") {
                critical = true;
            } else if (text == u"warning") {
                level = ValueIds::kAlertSeverityLevel_Warning;
            }
        }
        results.deviceState = critical                                         ? kStateError
                              : level == ValueIds::kAlertSeverityLevel_Warning ? kStateWarning
                                                                               : kStateReady;
    } else {
        results.deviceState = kStateReady;
    }

    // Toner: the two black housings of a double-black printer add up.
    if (std::unique_ptr<XmlDomNode> housings = StatusDescendant(*root, u"colorant-housing-col")) {
        bool splitBlack = false;
        INT32 blackSum = 0;
        ForEachStatusChild(*housings, [&](XmlDomNode& housing) {
            std::unique_ptr<XmlDomNode> colorant = StatusChild(housing, u"colorant");
            if (!colorant) return;
            const INT32 level = StatusLevel(housing, u"colorant-level");
            const CZString name = TrimmedText(*colorant);
            if (name == u"yellow") {
                results.yellowLevel = level;
            } else if (name == u"cyan") {
                results.cyanLevel = level;
            } else if (name == u"magenta") {
                results.magentaLevel = level;
            } else if (name == u"black") {
                results.blackLevel = level;
            } else if (name == u"black1" || name == u"black2") {
                splitBlack = true;
                // Saturating: a hostile level never overflows the sum.
                const long long sum = static_cast<long long>(blackSum) + level;
                blackSum = sum > 0x7FFFFFFF ? 0x7FFFFFFF : sum < -0x7FFFFFFF ? -0x7FFFFFFF : static_cast<INT32>(sum);
            }
        });
        if (splitBlack) results.blackLevel = blackSum;
    }

    // Trays, each keyword turned into the value of its feature.
    if (std::unique_ptr<XmlDomNode> trays = StatusDescendant(*root, u"input-trays-col")) {
        results.trayCount = 0;
        results.trays.clear();
        ForEachStatusChild(*trays, [&](XmlDomNode& node) {
            DeviceStatus::_TrayState tray;
            if (std::unique_ptr<XmlDomNode> name = StatusChild(node, u"tray-name")) {
                tray.tray = StatusValue(kFeatureInputTray, TrimmedText(*name));
            }
            if (StatusChild(node, u"tray-level")) {
                const INT32 level = StatusLevel(node, u"tray-level");
                if (level != -1) tray.level = level;
            }
            const struct {
                const WCHAR* name;
                DataModelIds::tagFeatureEnum feature;
                DataModelIds::tagValueEnum DeviceStatus::_TrayState::*field;
                bool blankSkipped;
            } fields[] = {
                {u"media-type", kFeatureMediaType, &DeviceStatus::_TrayState::mediaType, true},
                {u"media-color", kFeatureMediaColor, &DeviceStatus::_TrayState::mediaColor, true},
                {u"media-size-name", kFeatureMediaSize, &DeviceStatus::_TrayState::mediaSize, true},
                {u"tray-status", kFeatureTrayStatus, &DeviceStatus::_TrayState::status, false},
            };
            for (const auto& field : fields) {
                std::unique_ptr<XmlDomNode> found = StatusDescendant(node, field.name);
                if (!found) continue;
                const CZString keyword = TrimmedText(*found);
                if (field.blankSkipped && keyword.IsBlank()) continue;
                tray.*field.field = StatusValue(field.feature, keyword);
            }
            results.trays.push_back(tray);
            ++results.trayCount;
        });
    }
}
