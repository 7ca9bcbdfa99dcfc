#include "deviceinterface/DeviceStatus.h"
#include <algorithm>
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/handlers/MediaHandler.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/dictionaries/PageSize.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "datamodel/translators/AttributeTranslator.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "deviceinterface/DeviceConnectionValues.h"
#include "deviceinterface/DownloadThreadScope.h"
#include "utilities/utilitiesdll/strings/Dimension.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DeviceConnectionValues;

namespace {

using DataModelIds::tagFeatureEnum;
using DataModelIds::tagValueEnum;

FeatureId Feature(int number) { return FeatureId(static_cast<tagFeatureEnum>(number)); }
ValueId Value(int number) { return ValueId(static_cast<tagValueEnum>(number)); }
FeatureIdWithContext Top(int number) { return FeatureIdWithContext(Feature(number)); }

FeatureIdWithContext Path(std::initializer_list<int> numbers) {
    FeatureIdWithContext path;
    for (int number : numbers) path.PushFeature(Feature(number));
    return path;
}

const DeviceStatus::_TrayState* FindTray(const std::vector<DeviceStatus::_TrayState>& trays, tagValueEnum tray) {
    for (const DeviceStatus::_TrayState& entry : trays)
        if (entry.tray == tray) return &entry;
    return nullptr;
}

// Holds the feature-change notifications of one apply.
class MassSet {
public:
    explicit MassSet(FeatureServices& services) : m_services(services) { m_services.BeginMassSet(); }
    ~MassSet() { m_services.EndMassSet(); }
    MassSet(const MassSet&) = delete;
    MassSet& operator=(const MassSet&) = delete;

private:
    FeatureServices& m_services;
};

}  // namespace

bool DeviceStatus::_TrayState::operator==(const _TrayState& other) const {
    return tray == other.tray && status == other.status && mediaSize == other.mediaSize &&
           mediaType == other.mediaType && mediaColor == other.mediaColor && width == other.width &&
           length == other.length && unit == other.unit && level == other.level && weight == other.weight &&
           mediaName.Compare(other.mediaName.c_str()) == 0;
}

DeviceStatus::DeviceStatus(ULONGLONG queryFlags)
    : ThreadedBidi(DataModelIds::EVENT_UPDATE_DATA_MODEL_WITH_STATUS, DATA_MODEL_WAITS, CZString(u"ZDeviceStatus"), 1,
                   600),
      m_blackLevel(kLevelNone),
      m_yellowLevel(kLevelNone),
      m_cyanLevel(kLevelNone),
      m_magentaLevel(kLevelNone),
      m_savedJobDiskState(DataModelIds::VALUE_ANY),
      m_statusRowSeverity(0),
      m_bDirectoryDataRead(false),
      m_controllerFamily(DataModelIds::VALUE_ANY),
      m_bApplyPending(true),
      m_bLastUpdateSucceeded(false),
      m_queryFlags(queryFlags),
      m_pIntegrators(nullptr),
      m_deviceLanguageIndex(-1),
      m_changeCount(0) {}

// The derived readers stop both threads before their members go.
DeviceStatus::~DeviceStatus() { ShutDownThreads(); }

void DeviceStatus::IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) { m_pIntegrators = &integrators; }

bool DeviceStatus::ProceedWithBidi() {
    ClearStale();
    return true;
}

HANDLE DeviceStatus::RunDownloadThread() { return StartThread(&DeviceStatus::DownloadThread); }

DWORD DeviceStatus::DownloadThread(LPVOID parameter) {
    // StartThread hands over the ThreadedBidi part.
    DeviceStatus& self = *static_cast<DeviceStatus*>(static_cast<ThreadedBidi*>(parameter));
    RunDownloadScope(self.GetThreadToken(), ECIE_THREAD_DEVICE_STATUS_UPDATE, u"RunUpdate", [&] {
        {
            ZLR_OWN_RESOURCE(self.m_resultLock);
            self.m_bLastUpdateSucceeded = false;
        }
        const bool succeeded = self.Update();
        ZLR_OWN_RESOURCE(self.m_resultLock);
        self.m_bLastUpdateSucceeded = succeeded;
    });
    return 0;
}

// ---- Fields, under the lock ------------------------------------------------------------------------

std::vector<DeviceStatus::_AlertInfo> DeviceStatus::GetAlerts() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_alerts;
}

std::vector<DeviceStatus::_TrayState> DeviceStatus::GetTrays() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_trays;
}

void DeviceStatus::GetLevels(INT32& black, INT32& cyan, INT32& magenta, INT32& yellow) const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    black = m_blackLevel;
    cyan = m_cyanLevel;
    magenta = m_magentaLevel;
    yellow = m_yellowLevel;
}

DataModelIds::tagValueEnum DeviceStatus::GetSavedJobDiskState() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_savedJobDiskState;
}

INT32 DeviceStatus::GetStatusRowSeverity() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_statusRowSeverity;
}

DataModelIds::tagValueEnum DeviceStatus::GetControllerFamilyField() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_controllerFamily;
}

DeviceStatus::_LDAPServerData DeviceStatus::GetLDAPServerRecord() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_ldapServerData;
}

bool DeviceStatus::IsDirectoryDataRead() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_bDirectoryDataRead;
}

bool DeviceStatus::IsApplyPending() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_bApplyPending;
}

bool DeviceStatus::LastUpdateSucceeded() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_bLastUpdateSucceeded;
}

ByteBuffer DeviceStatus::GetStatusDocument() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_statusDocument;
}

const DeviceStatus::_TrayState* DeviceStatus::GetTrayById(DataModelIds::tagValueEnum tray) const {
    return FindTray(m_trays, tray);
}

void DeviceStatus::StoreLevel(INT32 DeviceStatus::*level, INT32 value) {
    ZLR_OWN_RESOURCE(m_resultLock);
    if (this->*level == value) return;
    this->*level = value;
    m_bApplyPending = true;
    ++m_changeCount;
}

void DeviceStatus::StoreAlerts(std::vector<_AlertInfo>& alerts, bool compareDetail) {
    ZLR_OWN_RESOURCE(m_resultLock);
    bool differ = alerts.size() != m_alerts.size();
    for (size_t i = 0; !differ && i < alerts.size(); ++i) {
        const _AlertInfo& a = alerts[i];
        const _AlertInfo& b = m_alerts[i];
        differ = a.severity != b.severity || a.text.Compare(b.text.c_str()) != 0 ||
                 (compareDetail && a.detail.Compare(b.detail.c_str()) != 0);
    }
    if (!differ) return;
    m_alerts.swap(alerts);
    m_bApplyPending = true;
    ++m_changeCount;
}

void DeviceStatus::StoreTrays(std::vector<_TrayState>& trays) {
    ZLR_OWN_RESOURCE(m_resultLock);
    if (trays == m_trays) return;
    m_trays.swap(trays);
    m_bApplyPending = true;
    ++m_changeCount;
}

void DeviceStatus::StoreStatusDocument(const ByteBuffer& document) {
    ZLR_OWN_RESOURCE(m_resultLock);
    m_statusDocument = document;
    m_bApplyPending = true;
    ++m_changeCount;
}

void DeviceStatus::SetSavedJobDiskState(DataModelIds::tagValueEnum state) {
    ZLR_OWN_RESOURCE(m_resultLock);
    m_savedJobDiskState = state;
}

void DeviceStatus::SetStatusRowSeverity(INT32 severity) {
    ZLR_OWN_RESOURCE(m_resultLock);
    m_statusRowSeverity = severity;
}

void DeviceStatus::SetControllerFamilyField(DataModelIds::tagValueEnum family) {
    ZLR_OWN_RESOURCE(m_resultLock);
    m_controllerFamily = family;
}

void DeviceStatus::SetDeviceLanguageIndex(INT32 index) {
    ZLR_OWN_RESOURCE(m_resultLock);
    m_deviceLanguageIndex = index;
}

INT32 DeviceStatus::GetDeviceLanguageIndex() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_deviceLanguageIndex;
}

void DeviceStatus::StoreLDAPServerData(const _LDAPServerData& data) {
    ZLR_OWN_RESOURCE(m_resultLock);
    m_ldapServerData = data;
    m_bDirectoryDataRead = true;
}

// ---- The apply, on the data-model thread ---------------------------------------------------------

void DeviceStatus::SetConnection(FeatureServices& services, int value) {
    services.GetOptionFeature(Top(FeatureIds::kZdrvDeviceConnection)).SetValue(Value(value), true, false);
}

bool DeviceStatus::UpdateDataModelWithBidiInfo() {
    FeatureServices* services = GetFeatureServices();
    if (services == nullptr) return true;

    // One consistent picture of the last download.
    bool succeeded = false;
    bool pending = false;
    unsigned changes = 0;
    ByteBuffer document;
    std::vector<_AlertInfo> alerts;
    std::vector<_TrayState> trays;
    INT32 levels[4] = {};
    tagValueEnum diskState = DataModelIds::VALUE_ANY;
    {
        ZLR_OWN_RESOURCE(m_resultLock);
        succeeded = m_bLastUpdateSucceeded;
        pending = m_bApplyPending;
        changes = m_changeCount;
        if (succeeded && pending) {
            document = m_statusDocument;
            alerts = m_alerts;
            trays = m_trays;
            levels[0] = m_cyanLevel;
            levels[1] = m_magentaLevel;
            levels[2] = m_yellowLevel;
            levels[3] = m_blackLevel;
            diskState = m_savedJobDiskState;
        }
    }

    if (!succeeded) {
        SetConnection(*services, ValueIds::kZdrvDeviceConnection_DeviceConnectionDisconnected);
        ZLR_OWN_RESOURCE(m_resultLock);
        m_bApplyPending = true;
        return true;
    }
    if (!pending) return true;

    if (!GetProductData().GetInfo(CZString(u"ZBDS_SUPPORT")).IsBlank() && !document.empty()) {
        // Without integrators the document cannot be imported yet: it stays pending.
        if (m_pIntegrators == nullptr) return true;
        SetConnection(*services, ValueIds::kZdrvDeviceConnection_DeviceConnectionConnectedWithData);
        m_pIntegrators->ImportZsdfDocument(document, {}, ValueId(DataModelIds::VALUE_ANY),
                                           AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                           AttributeTranslator::E_ACTION_REPLACE);
    } else {
        ApplySnmpStatus(*services, alerts, trays, levels, diskState);
    }

    ZLR_OWN_RESOURCE(m_resultLock);
    if (m_changeCount == changes) m_bApplyPending = false;
    return true;
}

void DeviceStatus::ApplySnmpStatus(FeatureServices& services, const std::vector<_AlertInfo>& alerts,
                                   const std::vector<_TrayState>& trays, const INT32 levels[4],
                                   tagValueEnum diskState) {
    // An exception leaves through here: the mass set ends, the transaction
    // is undone, and apply pending stays set for the next apply.
    std::unique_ptr<TransactionRef> transaction = services.GetOpenTransactionRef();
    {
        MassSet mass(services);
        SetConnection(services, ValueIds::kZdrvDeviceConnection_DeviceConnectionConnectedWithData);

        ListOfValuesRef alertList = services.GetListOfValues(Top(FeatureIds::kAlertStatusCol));
        alertList.DeleteAllItems();
        for (const _AlertInfo& alert : alerts) {
            ListOfFeaturesRef item = alertList.CreateListOfFeatures();
            item.GetOptionFeature(Feature(FeatureIds::kAlertSeverityLevel))
                .SetValue(ValueId(alert.severity), true, false);
            item.GetStringFeature(Feature(FeatureIds::kAlertTextDetailed)).SetValue(alert.text);
            item.GetStringFeature(Feature(FeatureIds::kAlertUri)).SetValue(alert.detail);
        }

        ListOfValuesRef colorants = services.GetListOfValues(Top(FeatureIds::kColorantHousingCol));
        if (colorants.GetNumItems() == 0) {
            const int colours[4] = {ValueIds::kColorant_Cyan, ValueIds::kColorant_Magenta, ValueIds::kColorant_Yellow,
                                    ValueIds::kColorant_Black};
            for (int i = 0; i < 4; ++i) {
                if (levels[i] == kLevelNone) continue;
                ListOfFeaturesRef item = colorants.CreateListOfFeatures();
                item.GetOptionFeature(Feature(FeatureIds::kColorant)).SetValue(Value(colours[i]), true, false);
                item.GetIntegerFeature(Feature(FeatureIds::kColorantLevel)).SetValue(levels[i]);
            }
        }

        ApplyTrays(services, trays);

        if (services.IsFeatureSupported(Top(FeatureIds::kZdrvSavedJobDiskAvail), true))
            services.GetOptionFeature(Top(FeatureIds::kZdrvSavedJobDiskAvail))
                .SetValue(ValueId(diskState), true, false);
    }
    transaction->Close(true);
    services.ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_DEVICE_DATA_MODEL_UPDATE_COMPLETE)));
}

void DeviceStatus::ApplyTrays(FeatureServices& services, const std::vector<_TrayState>& trays) {
    ListOfValuesRef list = services.GetListOfValues(Top(FeatureIds::kInputTraysCol));
    if (list.GetNumItems() == 0) {
        for (const _TrayState& tray : trays)
            list.CreateListOfFeatures()
                .GetOptionFeature(Feature(FeatureIds::kTrayName))
                .SetValue(ValueId(tray.tray), true, false);
    }
    if (!trays.empty() && trays.size() != list.GetNumItems()) {
        std::vector<unsigned> gone;
        for (unsigned i = 0; i < list.GetNumItems(); ++i) {
            const ValueId name = list.GetListOfFeatures(i).GetOptionFeature(Feature(FeatureIds::kTrayName)).GetValue();
            if (FindTray(trays, name.GetValueEnum()) == nullptr) gone.push_back(i);
        }
        if (!gone.empty()) list.DeleteSpecificItems(gone);
    }

    ICapabilitiesIntegrator* integrator = GetCapabilitiesIntegrator();
    const FeatureIdWithContext effectiveType =
        Path({FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kMediaType});
    const FeatureIdWithContext effectiveSize =
        Path({FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kZdrvMediaSizeOption});
    for (unsigned i = 0; i < list.GetNumItems(); ++i) {
        ListOfFeaturesRef item = list.GetListOfFeatures(i);
        const _TrayState* tray =
            FindTray(trays, item.GetOptionFeature(Feature(FeatureIds::kTrayName)).GetValue().GetValueEnum());
        if (tray == nullptr) continue;

        OptionFeatureRef type = item.GetOptionFeature(effectiveType);
        ValueId mediaType(tray->mediaType);
        bool usable = tray->mediaType != DataModelIds::VALUE_ANY;
        if (usable) {
            std::unique_ptr<const OptionCapability> supported = type.GetOptionCapabilities();
            usable = supported && supported->ValueIsSupported(mediaType);
        }
        if (!usable && !tray->mediaName.IsEmpty() && integrator != nullptr)
            mediaType = integrator->GetValueIdForStringValue(Feature(FeatureIds::kMediaType), tray->mediaName);
        type.SetValue(mediaType, true, false);

        item.GetIntegerFeature(Feature(FeatureIds::kTrayLevel)).SetValue(tray->level);

        ValueId size(DataModelIds::VALUE_ANY);
        if (tray->mediaSize != DataModelIds::VALUE_ANY) {
            Dimension width, length;
            if (tray->unit == 1) {
                width = Dimension(static_cast<double>(tray->width), Dimension::TEN_THOUSANDTHS_OF_INCHES);
                length = Dimension(static_cast<double>(tray->length), Dimension::TEN_THOUSANDTHS_OF_INCHES);
            } else if (tray->unit == 0) {
                width = Dimension(static_cast<double>(tray->width), Dimension::THOUSANDTHS_OF_MILLIMETERS);
                length = Dimension(static_cast<double>(tray->length), Dimension::THOUSANDTHS_OF_MILLIMETERS);
            }
            size = services.GetMediaHandlerRef().GetBestMatchPageSize(width, length, ValueId(tray->mediaType), false,
                                                                      nullptr)
                       .GetValueId();
        }
        item.GetOptionFeature(effectiveSize).SetValue(size, true, false);

        item.GetOptionFeature(Feature(FeatureIds::kTrayStatus)).SetValue(ValueId(tray->status), true, false);
        if (tray->mediaColor != 0)
            item.GetOptionFeature(Path({FeatureIds::kMediaCol, FeatureIds::kMediaColor}))
                .SetValue(ValueId(tray->mediaColor), true, false);
        if (tray->weight != 0)
            item.GetIntegerFeature(Path({FeatureIds::kMediaCol, FeatureIds::kMediaWeightMetric}))
                .SetValue(tray->weight);
    }
}
