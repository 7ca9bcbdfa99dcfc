/*
 * Ties one print queue to its device and feeds what is known about both into the data model. The
 * constructor decides whether the device is known, and that state steers much of what follows:
 * which sources get the port, which links are written and which connection value is reported.
 * IntegrateSourceData stores the capabilities integrator, and UpdateCurrentSettings later passes
 * it to the embedded sources along with the feature services. Notifications arrive through
 * observers registered along the way, and their handlers work through those stored pointers.
 */
#include "deviceinterface/DeviceInterface.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include "constraintengine/engines/IConstraintsIntegratorMkII.h"
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/dictionaries/EventId.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeId.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "datamodel/translators/ZcapTranslator.h"
#include "deviceinterface/AutoConfig.h"
#include "deviceinterface/BasicDeviceDetection.h"
#include "deviceinterface/ComsDelayLoad.h"
#include "deviceinterface/DevCapInterface.h"
#include "deviceinterface/DeviceConnectionValues.h"
#include "deviceinterface/DeviceRuleRows.h"
#include "deviceinterface/DeviceRuleRunner.h"
#include "deviceinterface/DeviceStatusSNMP.h"
#include "deviceinterface/DeviceStatusZBDS.h"
#include "deviceinterface/K52ColorPin.h"
#include "deviceinterface/K52CustomType.h"
#include "deviceinterface/QuentaVCDs.h"
#include "deviceinterface/ThreadedWsd.h"
#include "environment/CActiveDirectoryGroup.h"
#include "environment/PrintDriver.h"
#include "environment/Printer.h"
#include "environment/User.h"
#include "utilities/ground/Exceptions.h"
#include "utilities/ground/ExecutionContext.h"
#include "utilities/ground/ThrowSupport.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/library/DriverVersion.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "utilities/utilitiesdll/strings/ZelorUtilities.h"
#include "platform/files/WinFile.h"
#include "platform/process/WinProcess.h"
#include "platform/registry/WinRegistry.h"
#include "platform/shell/WinShell.h"
#include "platform/spooler/WinSpool.h"
#include "platform/windows/WinUser.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using DataModelIds::tagFeatureEnum;
using DataModelIds::tagValueEnum;

const WCHAR* const DeviceInterface::kColorInformationHostValue = u"ColorInformationHost";
const WCHAR* const DeviceInterface::kDefaultColorInformationHost = u"colorinfo.zelor.com";

using namespace DeviceConnectionValues;

namespace {

enum : int {
    kRoot = 1,
    kBidiAddress = FeatureIds::kZdrvDeviceBidiIpAddress,
};
enum : int {
    kAdminOverrideEnabled = ValueIds::kZdrvDeviceAdminOvrDef_AdminOvrDefaultsEnabled,
    kAdminOverrideDisabled = ValueIds::kZdrvDeviceAdminOvrDef_AdminOvrDefaultsDisabled,
    kCompanyZelor = ValueIds::kZdrvPrinterCompanyName_ZdrvPrinterCompanyNameZelor,
    kCompanyJorvaZelor = ValueIds::kZdrvPrinterCompanyName_ZdrvPrinterCompanyNameJorvazelor,
    kCompanyHalvo = ValueIds::kZdrvPrinterCompanyName_ZdrvPrinterCompanyNameHalvo,
    kBrandingVarnelServices = ValueIds::kWebLinkSupportBranding_Velquin,
};
// 1984 is 0x7C0, so bits 6 to 10 are asked for. The constructor keeps the answer and
// GetDriverPdlBits returns it unchanged.
constexpr ULONGLONG kDriverCapabilityMask = 1984;
// The mask covers bits 17 and 18, but SetColorInformationLinks acts on bit 18 alone: an answer of
// 0x20000 sets no links.
constexpr ULONGLONG kColorInformationMask = 0x60000;
constexpr ULONGLONG kColorInformationBit = 0x40000;
constexpr UINT kLanguageText = 10476;
// Registration and the matching unregistration both pass kOrderDelayed; keep the two in step when
// changing either.
constexpr unsigned kOrderDelayed = DataModelIds::OBSERVER_PRIORITY_DELAYED;
constexpr unsigned kOrderFeatureSync = DataModelIds::OBSERVER_PRIORITY_FEATURE_SYNC;
constexpr unsigned kOrderSources = ThreadedBidi::kObserverPriority;
const WCHAR* const kStockLibraryFile = u"NGStockLibrary.zcp";
const WCHAR* const kFamilyModel = u"zdrv-upd-family_m";

// Feature numbers travel as plain ints so that they fit the initializer lists, and become the enum
// again here.
FeatureId Feature(int number) { return FeatureId(static_cast<tagFeatureEnum>(number)); }
FeatureIdWithContext At(int feature) { return FeatureIdWithContext(Feature(feature)); }
// Pushed from the outermost feature inwards, so the last number is the leaf, which is what
// ProcessNotification compares.
FeatureIdWithContext At(std::initializer_list<int> features) {
    FeatureIdWithContext path;
    for (int feature : features) path.PushFeature(Feature(feature));
    return path;
}
ValueId Value(int value) { return ValueId(static_cast<tagValueEnum>(value)); }
std::vector<FeatureId> Features(std::initializer_list<int> numbers) {
    std::vector<FeatureId> out;
    for (int number : numbers) out.push_back(Feature(number));
    return out;
}
std::vector<ValueId> Values(std::initializer_list<int> numbers) {
    std::vector<ValueId> out;
    for (int number : numbers) out.push_back(Value(number));
    return out;
}
// An empty id, which IntegrateSourceData uses when there is no product data, matches none of its
// product lists.
bool IsOneOf(const CZString& id, std::initializer_list<const char16_t*> ids) {
    for (const char16_t* one : ids)
        if (id.Compare(one) == 0) return true;
    return false;
}
// Built on first use and shared by the calls that register and unregister the media size observer,
// so both name the same path.
const FeatureIdWithContext& MediaSizePath() {
    static const FeatureIdWithContext path =
        At({FeatureIds::kZdrvEffectiveCol, FeatureIds::kMediaCol, FeatureIds::kZdrvMediaSizeOption});
    return path;
}
const FeatureIdWithContext& ColorAccessPath() {
    static const FeatureIdWithContext path = At({kRoot, FeatureIds::kZdrvAdColorAccessControl});
    return path;
}

bool IsIPv4Literal(const std::u16string& text) {
    int parts = 0;
    size_t at = 0;
    // The test is <= so that a trailing dot yields one more, empty part: in "1.2.3." the position
    // reaches 6, the size, and the empty part is refused. Empty text fails the same way.
    while (at <= text.size()) {
        size_t end = text.find(u'.', at);
        if (end == std::u16string::npos) end = text.size();
        const std::u16string part = text.substr(at, end - at);
        // Three digits at most also keep number below 1000, so it cannot overflow.
        if (part.empty() || part.size() > 3) return false;
        int number = 0;
        for (char16_t c : part) {
            if (c < u'0' || c > u'9') return false;
            number = number * 10 + (c - u'0');
        }
        if (number > 255) return false;
        ++parts;
        at = end + 1;
    }
    return parts == 4;
}

// Checks characters and shape rather than grouping. Brackets and a zone suffix are taken off, then
// hex digits, dots and two to seven colons may remain: [fe80::1%eth0] passes, 1:2 does not. The
// text is passed by value because it is cut down here.
bool IsIPv6Literal(std::u16string text) {
    if (text.size() > 2 && text.front() == u'[' && text.back() == u']') text = text.substr(1, text.size() - 2);
    const size_t zone = text.find(u'%');
    // The zone is checked before it is cut off, since the later tests see only what precedes it.
    // It must hold ASCII letters or digits, so "fe80::1%" is refused.
    if (zone != std::u16string::npos) {
        for (size_t i = zone + 1; i < text.size(); ++i) {
            const char16_t c = text[i];
            if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) return false;
        }
        if (zone + 1 == text.size()) return false;
        text = text.substr(0, zone);
    }
    // Text without a colon is refused here and left to the IPv4 and host name checks.
    if (text.size() < 2 || text.size() > 45 || text.find(u':') == std::u16string::npos) return false;
    int colons = 0;
    for (char16_t c : text) {
        if (c == u':') {
            ++colons;
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F') || c == u'.')) {
            return false;
        }
    }
    return colons >= 2 && colons <= 7;
}

// Walks the labels between dots: 1 to 63 ASCII letters, digits, hyphens or underscores, with no
// hyphen at either end. Spaces, slashes, colons and quotes are refused, which both the color host
// from the registry and the device address rely on.
bool IsHostName(const std::u16string& text) {
    if (text.empty() || text.size() > 253) return false;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find(u'.', at);
        if (end == std::u16string::npos) end = text.size();
        const size_t length = end - at;
        // An empty label passes only at the end of text that already had one: in "host." the
        // position is 5, equal to the size. ".host" and "a..b" stop earlier and fail.
        if (length == 0) return end == text.size() && at > 0;  // one trailing dot
        // Has to follow the test for an empty label, because text[end - 1] needs at least one
        // character.
        if (length > 63 || text[at] == u'-' || text[end - 1] == u'-') return false;
        for (size_t i = at; i < end; ++i) {
            const char16_t c = text[i];
            if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'-' ||
                  c == u'_'))
                return false;
        }
        at = end + 1;
    }
    return true;
}

// The later of the two separators counts, and it is dropped too: C:\drv\x.dll gives C:\drv. A path
// without a separator comes back whole.
CZString ModuleFolder() {
    CZString path = ZelorUtilities::getModulePath();
    const int slash = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
    if (slash >= 0) path = path.Left(slash);
    return path;
}

// A notification bundle walked notification by notification.
template <typename Visit>
void ForEachNotification(const INotification& notification, Visit visit) {
    if (const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&notification)) {
        // The iterator wants a non-const bundle, hence the cast. An object that is neither a
        // bundle nor a Notification is skipped without a sign.
        NotificationBundleIterator it(const_cast<NotificationBundle&>(*bundle));
        while (it.MoreNotifications()) visit(it.GetNext());
    } else if (const Notification* single = dynamic_cast<const Notification*>(&notification)) {
        visit(*single);
    }
}

}  // namespace

// ---- Construction ------------------------------------------------------------------------------------------

struct DeviceInterface::Sources {
    // wsd takes the product data by reference and so cannot be given null, which is why the caller
    // substitutes m_noProductData.
    Sources(const CZString& community, const CZString& secondCommunity, const CZString& port, ProductData& productData)
        : autoConfig(community), jobStatus(community, secondCommunity), wsd(port, productData),
          connectionCheck(community) {}

    // Declaration order is construction order and teardown runs backwards: connectionCheck is
    // destroyed first and autoConfig last.
    AutoConfig autoConfig;
    K52CustomType customTypes;
    K52ColorPin colorPin;
    QuentaVCDs colorModes;
    JobStatus jobStatus;
    DevCapInterface capabilities;
    ThreadedWsd wsd;
    BasicDeviceDetection connectionCheck;
};


// Probes the device and starts the sources that fit the outcome. The state moves from
// DEVICE_NOT_ASKED to DEVICE_UNKNOWN once a port is tried, and to DEVICE_KNOWN only if the device
// answers and its object id leads to a model. A device that answers without a matching model stays
// unknown, though its model name is stored. productData may be null; damaged or incompletely
// unpacked product data raises an exception before a source is initialized.
DeviceInterface::DeviceInterface(const CZString& queueName, const CZString& port, HANDLE printer, _BidiFlag bidiFlag,
                                 std::uint64_t deviceOptions, ProductData* productData, ByteBuffer*,
                                 const CZString& community, const CZString& secondCommunity)
    : m_port(port),
      m_community(community),
      m_eBidiFlag(bidiFlag),
      m_deviceOptions(deviceOptions),
      m_hPrinter(printer),
      m_driverCapabilities(0),
      m_name(queueName),
      m_refreshIntervalMilliseconds(kDefaultRefreshMilliseconds),
      m_deviceState(DEVICE_NOT_ASKED),
      m_pFeatureServices(nullptr),
      m_pObserverInterfaces(nullptr),
      m_pIntegrators(nullptr),
      m_pCapabilitiesIntegrator(nullptr),
      m_bMediaSizeObserved(false),
      m_sources(std::make_unique<Sources>(community, secondCommunity, port,
                                          productData != nullptr ? *productData : m_noProductData)),
      m_pProductData(productData),
      m_lock(u"DeviceInterfaceResource") {
    ZLR_EXECUTION_CONTEXT(ECIE_DEVICE_INTERFACE_CTOR, CZString(u"DeviceInterface::DeviceInterface"));
    // A product cabinet that could not be read, and so no model: named as
    // damaged, not taken for a model the product data lacks.
    if (productData != nullptr && !productData->IsValidated() && !productData->GetDamagedCabinet().IsEmpty()) {
        ZLR_THROW(ExceptionReadFile,
                  u"queue \"%s\": the product cabinet of its driver (%s) is damaged: it cannot be read as a cabinet file",
                  queueName.c_str(), productData->GetDamagedCabinet().c_str());
    }
    // Product data cut short (a full disk) would give a model without what
    // its printer offers.
    if (productData != nullptr && !productData->GetUnpackFailure().IsEmpty()) {
        ZLR_THROW(ExceptionWriteFile, u"queue \"%s\": %s", queueName.c_str(), productData->GetUnpackFailure().c_str());
    }
    m_driverCapabilities = PrintDriver().GetDriverCapability(printer, kDriverCapabilityMask);
    using TB = ThreadedBidi;
    // With BIDI_NONE or an empty port nothing is asked, and the state stays DEVICE_NOT_ASKED.
    if (bidiFlag != BIDI_NONE && !port.IsEmpty()) {
        m_sources->connectionCheck.Initialize(TB::TERMINATION_MODE_4, port, productData);
        m_deviceState = DEVICE_UNKNOWN;
        if (m_sources->connectionCheck.IsConnectionLive()) {
            m_deviceModel = m_sources->connectionCheck.GetDeviceModel();
            const CZString& objectId = m_sources->connectionCheck.GetSystemObjectId();
            // A temporary ProductData finds out whether the object id alone leads to a model. The
            // caller's object is initialized again only after that succeeds, so a failed lookup
            // does not disturb the model it holds.
            ProductData device;
            if (device.Initialize(printer, objectId, ProductData::ModelTypeSysObjectIdOnly, CZString())) {
                m_deviceState = DEVICE_KNOWN;
                // A blank entry selects SNMP, other text ZBDS. SetDeviceLinks tests the same key
                // on the caller's product data to choose between device pages and stored links.
                if (device.GetInfo(CZString(u"ZBDS_SUPPORT")).IsBlank())
                    m_pDeviceStatus = std::make_unique<DeviceStatusSNMP>(printer, objectId, community, deviceOptions);
                else
                    m_pDeviceStatus = std::make_unique<DeviceStatusZBDS>(printer, deviceOptions);
                m_pDeviceStatus->SetRefreshRate(m_refreshIntervalMilliseconds);
                // Has to precede the initialization of the sources below, which are handed this
                // same productData.
                if (productData != nullptr)
                    productData->Initialize(printer, objectId, ProductData::ModelTypeSysObjectId, CZString());
            }
        }
    }
    if (m_deviceState == DEVICE_KNOWN) {
        // Short of BIDI_FULL most of these sources get another termination mode, and the status
        // and job sources are not initialized. colorModes is absent because it needs the
        // capabilities integrator; IntegrateSourceData initializes it.
        const bool full = bidiFlag == BIDI_FULL;
        m_sources->capabilities.Initialize(TB::TERMINATION_MODE_4, port, productData);
        m_sources->autoConfig.Initialize(full ? TB::TERMINATION_MODE_4 : TB::TERMINATION_MODE_2, port, productData);
        m_sources->wsd.Initialize(full ? TB::TERMINATION_MODE_3 : TB::TERMINATION_MODE_1, port, productData);
        m_sources->customTypes.Initialize(full ? TB::TERMINATION_MODE_3 : TB::TERMINATION_MODE_2, port, productData);
        m_sources->colorPin.Initialize(full ? TB::TERMINATION_MODE_5 : TB::TERMINATION_MODE_2, port, productData);
        if (full && m_pDeviceStatus) m_pDeviceStatus->Initialize(TB::TERMINATION_MODE_5, port, productData);
        if (full && (deviceOptions & kOptionJobStatus) != 0)
            m_sources->jobStatus.Initialize(TB::TERMINATION_MODE_5, port, productData);
    } else {
        // The capabilities source runs even without a known device, since its document comes from
        // the product data; it gets an empty port.
        m_sources->capabilities.Initialize(TB::TERMINATION_MODE_2, CZString(), productData);
        // Only the family model passes its real port on here; other models, and a null
        // productData, give autoConfig an empty one.
        const bool familyModel = productData != nullptr && productData->GetModelName().Compare(kFamilyModel) == 0;
        m_sources->autoConfig.Initialize(TB::TERMINATION_MODE_2, familyModel ? port : CZString(), productData);
    }
}

// The device-status source goes first; the embedded ones follow in reverse order.
DeviceInterface::~DeviceInterface() { m_pDeviceStatus.reset(); }

// ---- Accessors ---------------------------------------------------------------------------------------------

DevCapInterface& DeviceInterface::GetCapabilitiesSource() { return m_sources->capabilities; }
// These accessors return references into m_sources, which this object owns, so they must not be
// kept beyond its lifetime.
ThreadedWsd& DeviceInterface::GetWsdSource() { return m_sources->wsd; }
K52CustomType& DeviceInterface::GetCustomTypeSource() { return m_sources->customTypes; }
K52ColorPin& DeviceInterface::GetColorPinSource() { return m_sources->colorPin; }
QuentaVCDs& DeviceInterface::GetColorModeSource() { return m_sources->colorModes; }
BasicDeviceDetection& DeviceInterface::GetConnectionCheck() { return m_sources->connectionCheck; }
AutoConfig& DeviceInterface::GetAutoConfigSource() { return m_sources->autoConfig; }
JobStatus& DeviceInterface::GetJobStatusSource() { return m_sources->jobStatus; }

// The lock is the one IntegrateSourceData takes on entry, so callers on other threads can be held
// up by a running integration.
bool DeviceInterface::IsValid() {
    ZLR_OWN_RESOURCE(m_lock);
    return m_deviceState == DEVICE_KNOWN;
}

// Tells a device that was not asked from one that was asked in vain, where IsValid gives false for
// both.
int DeviceInterface::GetDeviceState() {
    ZLR_OWN_RESOURCE(m_lock);
    return m_deviceState;
}

const CZString& DeviceInterface::GetPort() {
    ZLR_OWN_RESOURCE(m_lock);
    return m_port;
}

const CZString& DeviceInterface::GetName() {
    ZLR_OWN_RESOURCE(m_lock);
    return m_name;
}

// The name obtained by the connection check, empty when there was no live connection.
// GetProductModel gives the model of the product data instead.
const CZString& DeviceInterface::GetModelName() {
    ZLR_OWN_RESOURCE(m_lock);
    return m_deviceModel;
}

// Returns the previous interval so that a caller can restore it. The constructor gives the status
// source the default when it creates it; later changes reach it, and the job status source, from
// here.
int DeviceInterface::SetRefreshInterval(int milliseconds) {
    ZLR_OWN_RESOURCE(m_lock);
    const int previous = m_refreshIntervalMilliseconds;
    m_refreshIntervalMilliseconds = milliseconds;
    if (m_pDeviceStatus) m_pDeviceStatus->SetRefreshRate(milliseconds);
    m_sources->jobStatus.SetRefreshRate(milliseconds);
    return previous;
}

// Does not wait for the refresh interval. The status source exists only for a known device, hence
// the test.
void DeviceInterface::ForcedRefreshDeviceStatus() {
    if (m_pDeviceStatus) m_pDeviceStatus->UpdateImmediately();
    m_sources->jobStatus.UpdateImmediately();
}

bool DeviceInterface::DoesPrinterTrackJobs() {
    if (GetDeviceState() != DEVICE_KNOWN) return false;
    return m_sources->jobStatus.DoesPrinterTrackJobs();
}

// Gives -1 without trying when the device is not known, otherwise the result of TerminateJob. The
// forced update follows whatever that result is, so that the job data need not wait for the next
// interval to catch up.
int DeviceInterface::DeleteActivePrintJob(const CZString& jobId) {
    if (GetDeviceState() != DEVICE_KNOWN) return -1;
    const int result = m_sources->jobStatus.TerminateJob(jobId);
    m_sources->jobStatus.UpdateImmediately();
    return result;
}

// For a device that is not known, job is left untouched.
bool DeviceInterface::FindCompletedQuentaJob(JobStatus::_CompletedJob& job) {
    if (GetDeviceState() != DEVICE_KNOWN) return false;
    return m_sources->jobStatus.FindQuentaCompletedJob(job);
}

// Passes both pointers as they stand: they are null until IntegrateSourceData and
// UpdateCurrentSettings have stored them.
void DeviceInterface::UpdateDataModelWithAutoConfigInfo() {
    m_sources->autoConfig.UpdateDataModel(m_pFeatureServices, m_pCapabilitiesIntegrator);
}

// color starts as false, so a GetValue that writes nothing yields a monochrome device.
bool DeviceInterface::IsColorDevice(SourceDataIntegratorInterfaces& integrators) {
    bool color = false;
    integrators.GetDefaultSettings().GetBooleanFeature(Feature(FeatureIds::kColorSupported)).GetValue(color);
    return color;
}

// ---- Notifications -----------------------------------------------------------------------------------------

void DeviceInterface::ProcessNotification(const INotification& notification, unsigned) {
    // The walk only collects, and the handlers run afterwards, because they unregister observers
    // and set features, which can lead to further notifications. Feature changes are thus handled
    // before events, whatever their order in the bundle: an event followed by a media size change
    // is handled second.
    std::vector<int> changes;
    std::vector<const EventNotification*> events;
    ForEachNotification(notification, [&](const Notification& single) {
        if (const auto* change = dynamic_cast<const FeatureChangeNotification*>(&single)) {
            const auto* feature = dynamic_cast<const FeatureId*>(&change->GetSettingIdWithContext().GetLeafAttributeId());
            // Leaves the lambda only, so the walk goes on with the next notification.
            if (feature == nullptr) return;
            const int instance = change->GetSettingsInstanceId().GetSettingsEnum();
            const int number = feature->GetFeatureEnum();
            // Instance and feature must match together, as they were registered: the
            // restricted-user flag counts in the default settings, the other two in the current
            // ones.
            if (instance == DataModelIds::SETTINGS_DEFAULT && number == FeatureIds::kZdrvCbrUserRestricted)
                changes.push_back(FeatureIds::kZdrvCbrUserRestricted);
            else if (instance == DataModelIds::SETTINGS_CURRENT &&
                     (number == FeatureIds::kZdrvAdColorAccessControl || number == FeatureIds::kZdrvMediaSizeOption))
                changes.push_back(number);
        } else if (const auto* event = dynamic_cast<const EventNotification*>(&single)) {
            events.push_back(event);
        }
    });
    // Duplicates are not merged. Two media size changes in one bundle call the handler twice, but
    // the second call finds m_bMediaSizeObserved cleared and does nothing.
    for (int change : changes) {
        if (change == FeatureIds::kZdrvCbrUserRestricted)
            OnCbrUserRestrictedChanged();
        else if (change == FeatureIds::kZdrvAdColorAccessControl)
            OnColorAccessChanged();
        else
            OnMediaSizeChanged();
    }
    for (const EventNotification* event : events) {
        switch (event->GetEventId().GetEventEnum()) {
        case DataModelIds::EVENT_OBTAIN_LANFAX_REGISTRY_VALUES:
            UpdateLANFaxRegistryInfo();
            break;
        case DataModelIds::EVENT_LOAD_NAMED_PAPER_FROM_DEVICE:
            // The parameter is an untyped pointer: whoever raises this event must pass a CZString
            // holding the target path.
            if (event->GetParam() != nullptr)
                GetStockLibraryDataFromDevice(*static_cast<const CZString*>(event->GetParam()));
            break;
        default:
            break;
        }
    }
}

// Fetches and imports the CBR document when the flag changes; the new value itself is not looked
// at. The observer is removed first, so that a change made during the import does not call this
// again.
void DeviceInterface::OnCbrUserRestrictedChanged() {
    if (m_pObserverInterfaces != nullptr) {
        // These arguments repeat those of RegisterForIntegrateSourceDataChanges, order included.
        m_pObserverInterfaces->UnregisterObserver(
            *this, SettingsInstanceId(DataModelIds::SETTINGS_DEFAULT), At(FeatureIds::kZdrvCbrUserRestricted),
            FeatureChangeId(DataModelIds::FEAT_CHANGE_VALUE_CHANGED), kOrderDelayed);
        m_pObserverInterfaces = nullptr;  // once
    }
    ByteBuffer document;
    int offsetSeconds = 0;
    // GetCBRs has to be the left operand: it fills the document and the offset that ImportCBRs
    // then reads.
    if (m_sources->wsd.GetCBRs(document, offsetSeconds) && m_pIntegrators != nullptr)
        m_pIntegrators->ImportCBRs(document, offsetSeconds);
}

// Derives the privileged-color option from the access control option and the group list. The
// answer is No only if control is enabled, the list is not empty and the group check returns
// exactly 0. Enabled control with an empty list therefore still gives Yes.
void DeviceInterface::OnColorAccessChanged() {
    if (m_pFeatureServices == nullptr) return;
    int result = ValueIds::kZdrvPrivilegedColorPrint_Yes;
    if (m_pFeatureServices->GetOptionFeature(At(FeatureIds::kZdrvAdColorAccessControl)).GetValue().GetValueEnum() ==
        static_cast<int>(ValueIds::kZdrvAdColorAccessControl_Enabled)) {
        CZString groups;
        m_pFeatureServices->GetStringFeature(At(FeatureIds::kZdrvAdColorGroupList)).GetValue(groups);
        if (!groups.IsEmpty() && IsLoggedInUserAuthorizedToPrintColor(groups.c_str()) == 0)
            result = ValueIds::kZdrvPrivilegedColorPrint_No;
    }
    m_pFeatureServices->GetOptionFeature(At(FeatureIds::kZdrvPrivilegedColorPrint))
        .SetValue(Value(result), true, false);
}

// Works once per registration: the first media size change removes the observer and lets the
// status source update the data model. Later calls do nothing until
// RegisterForCurrentSettingsChanges sets the flag again.
void DeviceInterface::OnMediaSizeChanged() {
    if (m_bMediaSizeObserved && m_pFeatureServices != nullptr) {
        m_pFeatureServices->UnregisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_CURRENT),
                                               MediaSizePath(),
                                               FeatureChangeId(DataModelIds::FEAT_CHANGE_VALUE_CHANGED),
                                               kOrderDelayed);
    }
    // first keeps the old value because the flag is cleared before UpdateDataModel runs. A media
    // size change made by that update then finds the flag false and does not start a second
    // update.
    const bool first = m_bMediaSizeObserved;
    m_bMediaSizeObserved = false;
    if (first && m_pDeviceStatus && m_pFeatureServices != nullptr)
        m_pDeviceStatus->UpdateDataModel(m_pFeatureServices, m_pCapabilitiesIntegrator);
}

// ---- Data source -------------------------------------------------------------------------------------------

void DeviceInterface::ProvideAdditionalDataSourceObjects(std::vector<DataSource*>& sources) {
    // Job status is offered whatever the device state. The pointers stay owned by this object, so
    // the list must not be used after its destruction.
    sources.push_back(&m_sources->jobStatus);
    if (m_pDeviceStatus) sources.push_back(m_pDeviceStatus.get());
}

void DeviceInterface::RegisterForIntegrateSourceDataChanges(DataModelObserverInterfaces& observerInterfaces) {
    // Kept so that OnCbrUserRestrictedChanged can unregister through the same interfaces, which
    // have to live until then.
    m_pObserverInterfaces = &observerInterfaces;
    observerInterfaces.RegisterObserver(*this, SettingsInstanceId(DataModelIds::SETTINGS_DEFAULT),
                                        At(FeatureIds::kZdrvCbrUserRestricted),
                                        FeatureChangeId(DataModelIds::FEAT_CHANGE_VALUE_CHANGED), kOrderDelayed);
}

void DeviceInterface::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    const SettingsInstanceId current(DataModelIds::SETTINGS_CURRENT);
    const FeatureChangeId changed(DataModelIds::FEAT_CHANGE_VALUE_CHANGED);
    observerInterfaces.RegisterObserver(*this, current, ColorAccessPath(), changed, kOrderFeatureSync);
    observerInterfaces.RegisterObserver(*this, current, MediaSizePath(), changed, kOrderDelayed);
    // Arms OnMediaSizeChanged, which does its work only while this is set.
    m_bMediaSizeObserved = true;
    // For a device that is not known only the two observers above are registered, and the embedded
    // sources stay unregistered.
    if (GetDeviceState() == DEVICE_KNOWN) {
        m_sources->colorPin.RegisterForCurrentSettingsChanges(observerInterfaces);
        m_sources->autoConfig.RegisterForCurrentSettingsChanges(observerInterfaces);
        m_sources->customTypes.RegisterForCurrentSettingsChanges(observerInterfaces);
        m_sources->colorModes.RegisterForCurrentSettingsChanges(observerInterfaces);
    }
}

// ---- Integration -------------------------------------------------------------------------------------------

void DeviceInterface::IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) {
    // Builds capabilities and defaults in layers: the ZCAP document, color modes, job features and
    // their values, default settings, then rule rows. The order matters, as later steps ask the
    // integrator what earlier ones have declared; the binding edge check is one example.
    ZLR_OWN_RESOURCE(m_lock);
    // The gate facts answer from this pointer and the capabilities integrator stored below:
    // without them GetMediaHandler throws and the support queries return false. Both are set
    // before a rule runs and stay set afterwards for UpdateCurrentSettings and the change
    // handlers, so the integrators must live that long.
    m_pIntegrators = &integrators;
    ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
    m_pCapabilitiesIntegrator = &caps;
    TextResourceLoader::Initialize(m_hPrinter, false);

    CZString documentName;
    m_capabilitiesDocument.clear();
    // The result is not tested because GetZcap returns true in either case; an empty document is
    // the sign that there is none.
    m_sources->capabilities.GetZcap(m_capabilitiesDocument, documentName);
    if (!m_capabilitiesDocument.empty()) {
        std::unique_ptr<ZcapTranslator> translator = integrators.GetZcapTranslator(ZcapTranslator::EZCAP_DRIVER);
        ZLR_EXECUTION_CONTEXT(ECIE_INTEGRATE_SOURCE_DATA, CZString(u"DeviceInterface::IntegrateSourceData"));
        try {
            translator->ImportFromBuffer(m_capabilitiesDocument, AttributeTranslator::E_INTERNAL_DATA_CURRENT_VERSION,
                                         AttributeTranslator::E_ACTION_MERGE);
        } catch (const ZpifParseException& refused) {
            // The parser saw a buffer: the refusal names the document it came from.
            if (documentName.IsEmpty()) throw;
            // Location, context stack and code are carried over from the original exception, so
            // only the message gains the document path. Exceptions of other types pass through
            // unchanged.
            throw ZpifParseException(documentName + u": " + refused.GetExceptionMesage(),
                                     refused.GetExceptionLocationFileName(),
                                     static_cast<int>(refused.GetExceptionLocationLineNumber()),
                                     refused.GetExceptionLocationFunctionName(), &refused.GetExecutionContextStack(),
                                     static_cast<short>(refused.GetCode()));
        }
    }

    // m_lock is already held here, so the member is read directly instead of through
    // GetDeviceState.
    if (m_deviceState == DEVICE_KNOWN) {
        m_sources->colorModes.InitializeWithCapabilities(
            m_eBidiFlag == BIDI_FULL ? ThreadedBidi::TERMINATION_MODE_3 : ThreadedBidi::TERMINATION_MODE_2, m_port,
            m_pProductData, &caps);
    } else {
        // Without a known device there is no port to work with, and the override strings come from
        // the product data alone.
        m_sources->colorModes.UpdateDatamodelOverrideStrings(
            m_pProductData != nullptr ? *m_pProductData : m_noProductData, &caps);
    }

    // Null product data gives an unspecified family and company and empty strings, so the product
    // checks below do not match.
    const int family = m_pProductData != nullptr ? m_pProductData->GetControllerFamily() : ValueIds::kAny_Unspecified;
    const CZString model = m_pProductData != nullptr ? m_pProductData->GetModelName() : CZString();
    const CZString productId = m_pProductData != nullptr ? m_pProductData->GetPrinterProductUniqueId() : CZString();
    const int company = m_pProductData != nullptr ? m_pProductData->GetCompanyName() : ValueIds::kAny_Unspecified;
    LONG modelVersion = 0;
    // A failure to read the version does not stop integration; the version then stays 0.
    try {
        modelVersion = static_cast<LONG>(Printer(m_hPrinter).GetPrinterModelVersion());
    } catch (const std::exception&) {
    }

    // Tray names follow the input tray through a capability dependency of
    // the capabilities integrator, which it does not offer yet.

    const bool bindingProduct = IsOneOf(productId, {u"PUKL", u"PJSY", u"PNYB", u"PLUZ", u"PDKL", u"PRZK"});
    const bool trueGrayProduct = IsOneOf(productId, {u"DRUN", u"DS48", u"DN28", u"DWNY"});
    // Features in this list become both supported and required under the job. The print rate
    // features added further down are supported only.
    std::vector<FeatureId> jobFeatures =
        Features({FeatureIds::kZdrvMsSeparator, FeatureIds::kZdrvDeviceConnection, FeatureIds::kZdrvJobNotification,
                  FeatureIds::kZdrvPrinterModelId, FeatureIds::kZdrvPrinterProductUid,
                  FeatureIds::kZdrvPrinterModelVersion, FeatureIds::kZdrvDriverVersionHigh,
                  FeatureIds::kZdrvDriverVersionLow, FeatureIds::kZdrvDriverUniqueFilenameChars,
                  FeatureIds::kZdrvPrinterControllerFamily, FeatureIds::kZdrvPrinterCompanyName});
    // Appended before the list is declared, so that the product's extra features become required
    // as well.
    if (bindingProduct) jobFeatures.push_back(Feature(FeatureIds::kZdrvFinishingBindingEdge));
    if (trueGrayProduct) jobFeatures.push_back(Feature(FeatureIds::kZdrvTrueGrayGraphics));
    caps.AddSupportedFeatures(At(FeatureIds::kZdrvJob), jobFeatures, true);
    for (const FeatureId& feature : jobFeatures) caps.AddRequiredFeature(At(FeatureIds::kZdrvJob), feature, true);
    caps.AddSupportedFeatures(At(FeatureIds::kZdrvJob),
                              Features({FeatureIds::kZdrvDevicePrintrate, FeatureIds::kZdrvDevicePrintrateppm,
                                        FeatureIds::kZdrvDevicePrintrateunit}),
                              true);

    caps.SetSupportedValues(At(FeatureIds::kZdrvDevicePrintrateunit),
                            Values({ValueIds::kZdrvDevicePrintrateunit_PagesPerMin}), true);
    caps.SetSupportedValues(At(FeatureIds::kZdrvDeviceConnection),
                            Values({ValueIds::kZdrvDeviceConnection_DeviceConnectionNone,
                                    ValueIds::kZdrvDeviceConnection_DeviceConnectionConnected,
                                    ValueIds::kZdrvDeviceConnection_DeviceConnectionConnectedWithData,
                                    ValueIds::kZdrvDeviceConnection_DeviceConnectionDisconnected}),
                            true);
    caps.SetSupportedValues(
        At(FeatureIds::kZdrvJobNotification),
        Values({ValueIds::kZdrvJobNotification_ZdrvNotificationOn, ValueIds::kZdrvJobNotification_ZdrvNotificationOff}),
        true);
    // Asked of the integrator instead of reusing bindingProduct, so that a binding edge declared
    // elsewhere, for instance by the ZCAP document, also gets its values and default.
    const bool bindingSupported = caps.IsFeatureSupportedInContext(
        At(FeatureIds::kZdrvJob), Feature(FeatureIds::kZdrvFinishingBindingEdge), true, true);
    if (bindingSupported)
        caps.SetSupportedValues(At(FeatureIds::kZdrvFinishingBindingEdge),
                                Values({ValueIds::kZdrvFinishingBindingEdge_BindAutomatic,
                                        ValueIds::kZdrvFinishingBindingEdge_BindOnLongEdge,
                                        ValueIds::kZdrvFinishingBindingEdge_BindOnShortEdge}),
                                true);
    // Unlike the binding edge, true gray follows the product list alone.
    if (trueGrayProduct)
        caps.SetSupportedValues(
            At(FeatureIds::kZdrvTrueGrayGraphics),
            Values({ValueIds::kZdrvTrueGrayGraphics_Disabled, ValueIds::kZdrvTrueGrayGraphics_Enabled}), true);

    ListOfFeaturesRef defaults = integrators.GetDefaultSettings();
    if (bindingSupported)
        defaults.GetOptionFeature(Feature(FeatureIds::kZdrvFinishingBindingEdge))
            .SetValue(Value(ValueIds::kZdrvFinishingBindingEdge_BindAutomatic), true, false);
    if (trueGrayProduct)
        defaults.GetOptionFeature(Feature(FeatureIds::kZdrvTrueGrayGraphics))
            .SetValue(Value(ValueIds::kZdrvTrueGrayGraphics_Enabled), true, false);
    if (family == ValueIds::kZdrvPrinterControllerFamily_ZdrvQuenta && productId.Compare(u"XFKY") == 0)
        defaults.GetOptionFeature(Feature(FeatureIds::kPrintQualityLevel))
            .SetValue(Value(ValueIds::kPrintQualityLevel_Standard), true, false);
    // Jorvazelor and Halvo are kept, and everything else, an unspecified company included, becomes
    // Zelor. The result is then both the only supported value and the default.
    const int companyValue = company == kCompanyJorvaZelor || company == kCompanyHalvo ? company : kCompanyZelor;
    caps.SetSupportedValues(At(FeatureIds::kZdrvPrinterCompanyName), Values({companyValue}), true);
    defaults.GetOptionFeature(Feature(FeatureIds::kZdrvPrinterCompanyName)).SetValue(Value(companyValue), true, false);
    defaults.GetStringFeature(Feature(FeatureIds::kZdrvPrinterModelId)).SetValue(model);
    defaults.GetStringFeature(Feature(FeatureIds::kZdrvPrinterProductUid)).SetValue(productId);
    defaults.GetIntegerFeature(Feature(FeatureIds::kZdrvPrinterModelVersion)).SetValue(modelVersion);
    LONG high = 0;
    LONG low = 0;
    gkoCurrentBuildDriverVersion.GetLongComponents(high, low);
    defaults.GetIntegerFeature(Feature(FeatureIds::kZdrvDriverVersionHigh)).SetValue(high);
    defaults.GetIntegerFeature(Feature(FeatureIds::kZdrvDriverVersionLow)).SetValue(low);
    defaults.GetStringFeature(Feature(FeatureIds::kZdrvDriverUniqueFilenameChars)).SetValue(CZString(u"kqQD"));
    // A default only: SetQueueFacts later writes the queue's real separator state into the current
    // settings, and SetDeviceConnection does likewise for the connection below.
    defaults.GetBooleanFeature(Feature(FeatureIds::kZdrvMsSeparator)).SetValue(false);
    defaults.GetOptionFeature(Feature(FeatureIds::kZdrvDeviceConnection))
        .SetValue(Value(ValueIds::kZdrvDeviceConnection_DeviceConnectionNone), true, false);
    defaults.GetOptionFeature(Feature(FeatureIds::kZdrvJobNotification))
        .SetValue(Value(ValueIds::kZdrvJobNotification_ZdrvNotificationOn), true, false);

    IConstraintsIntegratorMkII& constraints = integrators.GetConstraintsIntegrator();
    // Common rows come before the family rows, which run at the very end.
    RunRuleMember(u"AddCommonConstraints", constraints);
    IntegrateSourceDataCommon(integrators);

    // The product's own family becomes the only supported value and the default before its rows
    // run. Without product data that is kAny_Unspecified, for which IntegrateFamilyRows has no
    // case.
    caps.SetSupportedValues(At(FeatureIds::kZdrvPrinterControllerFamily), Values({family}), true);
    defaults.GetOptionFeature(Feature(FeatureIds::kZdrvPrinterControllerFamily)).SetValue(Value(family), true, false);
    IntegrateFamilyRows(family, productId, constraints);
}

// Adds what does not depend on the product: the admin override, which starts disabled with an
// empty location, and the color change per document.
void DeviceInterface::IntegrateSourceDataCommon(SourceDataIntegratorInterfaces& integrators) {
    ICapabilitiesIntegrator& caps = integrators.GetCapabilitiesIntegrator();
    caps.AddSupportedFeatures(
        At(FeatureIds::kZdrvJob),
        Features({FeatureIds::kZdrvDeviceAdminOvrDef, FeatureIds::kZdrvDeviceAdminOvrDefCfgLocation,
                  FeatureIds::kZdrvUnidrvChangecolormodeondoc}),
        true);
    caps.SetSupportedValues(At(FeatureIds::kZdrvDeviceAdminOvrDef),
                            Values({kAdminOverrideDisabled, kAdminOverrideEnabled}), true);
    ListOfFeaturesRef defaults = integrators.GetDefaultSettings();
    defaults.GetOptionFeature(Feature(FeatureIds::kZdrvDeviceAdminOvrDef))
        .SetValue(Value(kAdminOverrideDisabled), true, false);
    defaults.GetStringFeature(Feature(FeatureIds::kZdrvDeviceAdminOvrDefCfgLocation)).SetValue(CZString());
    // SetQueueFacts replaces this in the current settings with what the product data allows.
    defaults.GetBooleanFeature(Feature(FeatureIds::kZdrvUnidrvChangecolormodeondoc)).SetValue(true);
    // The rows run last, when the features declared above are there for the gate facts to find.
    RunRuleMember(u"IntegrateSourceDataCommon", integrators.GetConstraintsIntegrator());
}

// The family members come with the family tables; a member no group holds
// yet adds no rows.
void DeviceInterface::IntegrateFamilyRows(int family, const CZString& productId,
                                          IConstraintsIntegratorMkII& integrator) {
    // At most one family's rows run. Quenta is the one family with two members, the second holding
    // its color rows.
    switch (family) {
        case ValueIds::kZdrvPrinterControllerFamily_ZdrvQuenta:  // IntegrateSourceDataVantra
            RunRuleMember(u"AddVantraConstraints", integrator);
            RunRuleMember(u"AddNewColorUIConstraints", integrator);
            break;
        case ValueIds::kZdrvPrinterControllerFamily_ZdrvOstrel:  // IntegrateSourceDataOstrel
            RunRuleMember(u"AddOstrelConstraints", integrator);
            break;
        case ValueIds::kZdrvPrinterControllerFamily_ZdrvQuillsp:  // IntegrateSourceDataProduction
            RunRuleMember(u"AddProductionConstraints", integrator);
            break;
        case ValueIds::kZdrvPrinterControllerFamily_ZdrvFennic:  // IntegrateSourceDataFennicController
            RunRuleMember(u"AddFennicControllerConstraints", integrator);
            break;
        case ValueIds::kZdrvPrinterControllerFamily_ZdrvCaldris:  // IntegrateSourceDataCaldris
            RunRuleMember(u"AddCaldrisConstraints", integrator);
            break;
        default: break;
    }
    // Independent of the switch, so a product with this id gets these rows on top of those of its
    // family.
    if (productId.Compare(u"OBYC") == 0) RunRuleMember(u"AddUniversalConstraints", integrator);
}

// Finds the group that holds the member and runs it with this object as the source of gate facts.
// False means that no group was found, which the callers here take as nothing to add.
bool DeviceInterface::RunRuleMember(const char16_t* member, IConstraintsIntegratorMkII& integrator) {
    const DeviceRuleRows::Group* group = DeviceRuleRows::FindGroup(member);
    if (group == nullptr) return false;
    DeviceRuleRunner(*this, *group).Run(member, integrator);
    return true;
}

// ---- Gate facts --------------------------------------------------------------------------------------------

GateFacts::Product DeviceInterface::GetProduct() {
    // Without product data the ids are empty and the family is unspecified, so a gate that names a
    // product or family does not match.
    if (m_pProductData == nullptr) return {CZString(), CZString(), ValueIds::kAny_Unspecified};
    return {m_pProductData->GetPrinterProductUniqueId(), m_pProductData->GetModelName(),
            static_cast<tagValueEnum>(m_pProductData->GetControllerFamily())};
}

CZString DeviceInterface::GetProductModel() {
    return m_pProductData == nullptr ? CZString() : m_pProductData->GetModelName();
}

std::uint64_t DeviceInterface::GetDriverPdlBits() { return m_driverCapabilities; }

// Without an integrator the answer is false, not an error; GetMediaHandler, which must return a
// reference, throws instead.
bool DeviceInterface::IsFeatureSupported(const FeatureIdWithContext& path) {
    return m_pCapabilitiesIntegrator != nullptr && m_pCapabilitiesIntegrator->IsFeatureSupported(path, true, true);
}

bool DeviceInterface::IsFeatureRequired(const FeatureId& feature) {
    return m_pCapabilitiesIntegrator != nullptr &&
           m_pCapabilitiesIntegrator->IsFeatureRequired(FeatureIdWithContext(feature), true);
}

// True says that product data was there to ask, not that value holds text. On false, value is left
// as it was.
bool DeviceInterface::GetInfo(const CZString& key, CZString& value) {
    if (m_pProductData == nullptr) return false;
    value = m_pProductData->GetInfo(key);
    return true;
}

// Only the result of GetPath counts; the path itself is dropped.
bool DeviceInterface::HasProductFile(const CZString& key) {
    CZString path;
    return m_pProductData != nullptr && m_pProductData->GetPath(key, path);
}

bool DeviceInterface::IsColorDevice() { return m_pIntegrators != nullptr && IsColorDevice(*m_pIntegrators); }

bool DeviceInterface::IsMkIIEngineInUse() {
    return m_pIntegrators != nullptr && m_pIntegrators->GetConstraintsIntegrator().IsMkIIEngineInUse();
}

// No product data means no restriction: the answer is yes here and in AllowColorChangeOnDoc,
// whereas the support queries answer no when they have nothing to ask.
bool DeviceInterface::AllowMonochromeDevmode() {
    return m_pProductData == nullptr || m_pProductData->AllowMonochromeDevmode();
}

bool DeviceInterface::AllowColorChangeOnDoc() {
    return m_pProductData == nullptr || m_pProductData->AllowColorChangeOnDoc();
}

MediaHandler& DeviceInterface::GetMediaHandler() {
    if (m_pCapabilitiesIntegrator == nullptr) throw std::logic_error("the media handler is asked outside integration");
    return m_pCapabilitiesIntegrator->GetMediaHandler();
}

// ---- Current settings --------------------------------------------------------------------------------------

void DeviceInterface::UpdateCurrentSettings(FeatureServices& featureServices) {
    // Stored before the observers are registered, because their handlers work through this pointer
    // once they are called. The feature services have to outlive that use.
    m_pFeatureServices = &featureServices;
    // ProcessNotification acts on the LAN fax and named paper events; the status event ends in its
    // default branch.
    for (DataModelIds::EventEnum event :
         {DataModelIds::EVENT_UPDATE_DATA_MODEL_WITH_STATUS, DataModelIds::EVENT_OBTAIN_LANFAX_REGISTRY_VALUES,
          DataModelIds::EVENT_LOAD_NAMED_PAPER_FROM_DEVICE})
        featureServices.RegisterObserver(*this, EventId(event), kOrderSources);
    Sources& embedded = *m_sources;
    // The sources run in this order, so a later one can overwrite what an earlier one wrote. The
    // status and job sources are absent because ProvideAdditionalDataSourceObjects hands them out
    // as data sources of their own.
    for (ThreadedBidi* source : std::initializer_list<ThreadedBidi*>{&embedded.wsd, &embedded.autoConfig,
                                                                    &embedded.customTypes, &embedded.colorModes,
                                                                    &embedded.colorPin})
        source->UpdateDataModel(&featureServices, m_pCapabilitiesIntegrator);
    SetColorInformationLinks(featureServices);
    SetDeviceLinks(featureServices);
    if (GetDeviceState() != DEVICE_KNOWN) {
        // The pointer parameter carries the number of the status event itself. A receiver has to
        // cast it back to an integer and must not dereference it.
        featureServices.ProcessEvent(
            EventNotification(EventId(DataModelIds::EVENT_BIDI_ATTEMPTS_FAILED),
                              reinterpret_cast<void*>(static_cast<INT_PTR>(DataModelIds::EVENT_UPDATE_DATA_MODEL_WITH_STATUS))));
    }
    // Runs after the sources, so that a ConnectedWithData set by one of them is seen and kept.
    SetDeviceConnection(featureServices);
    SetQueueFacts(featureServices);
}

// Gives the default host unless the machine-wide key holds a REG_SZ value that passes IsHostName.
// A missing key, another type, an overlong value and an unacceptable name all fall back to the
// default without a sign.
CZString DeviceInterface::ColorInformationHost() const {
    HKEY key = nullptr;
    CZString host(kDefaultColorInformationHost);
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Zelor\\PrinterDriver", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return host;
    WCHAR buffer[256] = {};
    DWORD type = 0;
    // One WCHAR is held back and the buffer starts zeroed, so a value stored without its
    // terminator still ends. With two-byte characters this is 510 bytes, or 255 characters.
    DWORD size = sizeof(buffer) - sizeof(WCHAR);
    if (RegQueryValueExW(key, kColorInformationHostValue, nullptr, &type, reinterpret_cast<LPBYTE>(buffer), &size) ==
            ERROR_SUCCESS &&
        type == REG_SZ) {
        const CZString value(buffer);
        if (IsHostName(value.c_str())) host = value;
    }
    RegCloseKey(key);
    return host;
}

// Does nothing unless the driver reports the color information bit. Otherwise the support,
// supplies and documentation links get the color host, and the register link is taken out of the
// job's features.
void DeviceInterface::SetColorInformationLinks(FeatureServices& services) {
    if ((PrintDriver().GetDriverCapability(m_hPrinter, kColorInformationMask) & kColorInformationBit) == 0) return;
    const CZString language = TextResourceLoader::LoadStringW(kLanguageText);
    CZString address;
    address.Format(u"http://%s/Language=%s", ColorInformationHost().c_str(), language.c_str());
    for (int link : {FeatureIds::kWebLinkSupport, FeatureIds::kWebLinkSupplies, FeatureIds::kWebLinkDocumentation})
        if (services.IsFeatureSupported(At(link), true)) services.GetStringFeature(At(link)).SetValue(address);
    if (services.IsFeatureSupported(At(FeatureIds::kWebLinkRegister), true) && m_pCapabilitiesIntegrator != nullptr) {
        // Removing one feature: the job's list without it.
        const SharedFeatureIdSet supported = m_pCapabilitiesIntegrator->GetSupportedFeatures(At(FeatureIds::kZdrvJob));
        std::vector<FeatureId> kept;
        for (const SharedFeatureIdSet::FeatureIdPtr& feature : supported.GetFeatureIds())
            if (feature->GetFeatureEnum() != static_cast<int>(FeatureIds::kWebLinkRegister)) kept.push_back(*feature);
        // The last argument is false, unlike in the adding calls during integration, so that the
        // shortened list takes the place of the old one.
        m_pCapabilitiesIntegrator->AddSupportedFeatures(At(FeatureIds::kZdrvJob), kept, false);
    }
}

// A known device with a blank ZBDS_SUPPORT entry gets links built on its port. In other cases the
// addresses already stored only have the language appended. Links that the feature services do not
// support are left alone.
void DeviceInterface::SetDeviceLinks(FeatureServices& services) {
    const CZString language = TextResourceLoader::LoadStringW(kLanguageText);
    const bool devicePages = GetDeviceState() == DEVICE_KNOWN && m_pProductData != nullptr &&
                             m_pProductData->GetInfo(CZString(u"ZBDS_SUPPORT")).IsBlank();
    auto supported = [&](int link) { return services.IsFeatureSupported(At(link), true); };
    auto set = [&](int link, const WCHAR* format, const CZString& host) {
        CZString value;
        value.Format(format, host.c_str());
        services.GetStringFeature(At(link)).SetValue(value);
    };
    // The language goes straight after the stored text, with no separator. An empty link stays
    // empty instead of turning into a bare language name.
    auto append = [&](int link) {
        StringFeatureRef feature = services.GetStringFeature(At(link));
        CZString value;
        feature.GetValue(value, StringFeatureRef::UFAE_NO_ASSERT);
        if (value.IsEmpty()) return;
        CZString appended;
        appended.Format(u"%s%s", value.c_str(), language.c_str());
        feature.SetValue(appended);
    };
    if (!devicePages) {
        for (int link : {FeatureIds::kWebLinkSupport, FeatureIds::kWebLinkRegister, FeatureIds::kWebLinkSupplies,
                         FeatureIds::kWebLinkDocumentation})
            if (supported(link)) append(link);
        return;
    }
    // A copy, since the call below takes host by reference and m_port must stay as the sources got
    // it. In a URL an IPv6 literal needs brackets.
    CZString host = m_port;
    ComsDelayLoad::WrapIPv6URLIfNeeded(host);
    if (supported(FeatureIds::kWebLinkSystem)) set(FeatureIds::kWebLinkSystem, u"http://%s", host);
    if (supported(FeatureIds::kWebLinkSupport)) {
        const int branding =
            services.GetOptionFeature(At(FeatureIds::kWebLinkSupportBranding)).GetValue().GetValueEnum();
        // The page depends on the branding. One that is not recognized clears the link, so no
        // address from before remains.
        if (branding == ValueIds::kWebLinkSupportBranding_VantraSmart)
            set(FeatureIds::kWebLinkSupport, u"http://%s/zelor_upr_tech_post", host);
        else if (branding == kBrandingVarnelServices)
            set(FeatureIds::kWebLinkSupport, u"http://%s/support/ma", host);
        else
            services.GetStringFeature(At(FeatureIds::kWebLinkSupport)).SetValue(CZString());
    }
    // This link and the documentation link are not given a page on the device; they keep their
    // stored address and gain the language.
    if (supported(FeatureIds::kWebLinkRegister)) append(FeatureIds::kWebLinkRegister);
    if (supported(FeatureIds::kWebLinkSupplies))
        set(FeatureIds::kWebLinkSupplies, u"http://%s/ordersuppliesfromuser", host);
    if (supported(FeatureIds::kWebLinkDocumentation)) append(FeatureIds::kWebLinkDocumentation);
    if (supported(FeatureIds::kWebLinkSavedJobs))
        set(FeatureIds::kWebLinkSavedJobs, u"http://%s/sharedsavedjobs.html", host);
}

// For a known device the value becomes Connected, except that ConnectedWithData is kept because it
// says more. Otherwise only ConnectedWithData changes, to Disconnected, since it no longer holds;
// None and a plain Connected stay as they are.
void DeviceInterface::SetDeviceConnection(FeatureServices& services) {
    OptionFeatureRef connection = services.GetOptionFeature(At(FeatureIds::kZdrvDeviceConnection));
    const int current = connection.GetValue().GetValueEnum();
    if (GetDeviceState() == DEVICE_KNOWN) {
        if (current != ValueIds::kZdrvDeviceConnection_DeviceConnectionConnectedWithData)
            connection.SetValue(Value(ValueIds::kZdrvDeviceConnection_DeviceConnectionConnected), true, false);
    } else if (current == ValueIds::kZdrvDeviceConnection_DeviceConnectionConnectedWithData) {
        connection.SetValue(Value(ValueIds::kZdrvDeviceConnection_DeviceConnectionDisconnected), true, false);
    }
}

void DeviceInterface::SetQueueFacts(FeatureServices& services) {
    ListOfFeaturesRef features = services.GetFeatures();
    if (m_pProductData != nullptr) {
        // One rated speed serves both rate features, which agree because the unit is set to pages
        // per minute.
        const int rate = m_pProductData->GetRatedSpeed();
        features.GetIntegerFeature(Feature(FeatureIds::kZdrvDevicePrintrate)).SetValue(rate);
        features.GetIntegerFeature(Feature(FeatureIds::kZdrvDevicePrintrateppm)).SetValue(rate);
        features.GetOptionFeature(Feature(FeatureIds::kZdrvDevicePrintrateunit))
            .SetValue(Value(ValueIds::kZdrvDevicePrintrateunit_PagesPerMin), true, false);
    }
    bool separator = false;
    try {
        Printer printer(m_hPrinter);
        const auto* info = reinterpret_cast<const PRINTER_INFO_2W*>(printer.GetPrinterInfo(2));
        // The info block and the file name can each be null, and an empty name also means that no
        // separator page is set.
        separator = info != nullptr && info->pSepFile != nullptr && info->pSepFile[0] != 0;
    } catch (const std::exception&) {
        separator = false;
    }
    features.GetBooleanFeature(Feature(FeatureIds::kZdrvMsSeparator)).SetValue(separator);
    // Without product data this writes true, as AllowColorChangeOnDoc then permits the change.
    features.GetBooleanFeature(Feature(FeatureIds::kZdrvUnidrvChangecolormodeondoc)).SetValue(AllowColorChangeOnDoc());
}

// ---- LAN fax and the stock library -------------------------------------------------------------------------

void DeviceInterface::UpdateLANFaxRegistryInfo() {
    // The values come from the device-status source, which exists only for
    // a known device; without it, or without directory data, the registry
    // stays as it was.
    if (!m_pDeviceStatus || !m_pDeviceStatus->GetLDAPServerData()) return;
    // Taken once, so that the values stored below all come from the same record.
    const DeviceStatus::_LDAPServerData data = m_pDeviceStatus->GetLDAPServerRecord();
    // number and text fill the same struct and leave the other half at 0 or empty; isNumber tells
    // StoreLanFaxValues which half to write.
    auto number = [](const WCHAR* name, INT32 value) { return LanFaxValue{name, true, value, CZString()}; };
    auto text = [](const WCHAR* name, const CZString& value) { return LanFaxValue{name, false, 0, value}; };
    // attributes4To10 is indexed from 0: element 0 is attribute 4, the phone, and element 6 is
    // attribute 10, the country.
    StoreLanFaxValues(m_hPrinter, {number(u"ZLANFaxMem", data.faxMemory),
                                   number(u"ZLDAPPriPort", data.primaryPort),
                                   number(u"ZLDAPBackPort", data.backupPort),
                                   number(u"ZLDAPServerFlag", data.serverFlags),
                                   number(u"ZLDAPServerType", data.serverKind),
                                   text(u"ZLDAPAttribLoginName", data.attribute11),
                                   text(u"ZLDAPAttribName", data.nameAttribute),
                                   text(u"ZLDAPAttribEmail", data.emailAttribute),
                                   text(u"ZLDAPAttribPhone", data.attributes4To10[0]),
                                   text(u"ZLDAPAttribAddress", data.attributes4To10[1]),
                                   text(u"ZLDAPAttribOffice", data.attributes4To10[2]),
                                   text(u"ZLDAPAttribCity", data.attributes4To10[3]),
                                   text(u"ZLDAPAttribState", data.attributes4To10[4]),
                                   text(u"ZLDAPAttribZip", data.attributes4To10[5]),
                                   text(u"ZLDAPAttribCountry", data.attributes4To10[6]),
                                   text(u"ZLDAPAttribFax", data.faxNumberAttribute),
                                   text(u"ZLDAPPriHostName", data.primaryHost),
                                   text(u"ZLDAPBackHostName", data.backupHost),
                                   text(u"ZLDAPPriIP", data.primaryAddress),
                                   text(u"ZLDAPBackIP", data.backupAddress),
                                   text(u"ZLDAPDirRoot", data.searchRoot)});
}

// Name and port are read from the printer handle, not from m_name and m_port, and together form
// the key, so values are kept per queue and port.
void DeviceInterface::StoreLanFaxValues(HANDLE printer, const std::vector<LanFaxValue>& values) {
    Printer queue(printer);
    CZString name;
    CZString port;
    queue.GetPrinterName(name);
    queue.GetPrinterPort(port);
    const CZString key = ZelorUtilities::CombinePrinterNameAndPortIntoRegistryKey(name, port, printer);
    for (const LanFaxValue& value : values) {
        User user(CZString(u"PrinterDriver"));
        if (value.isNumber)
            user.StoreUserDataLongInRegistry(key, CZString(value.name), false, value.number, true);
        else
            user.StoreUserDataStringInRegistry(key, CZString(value.name), false, value.text, true);
    }
}

bool DeviceInterface::IsAcceptableDeviceAddress(const CZString& address) {
    const std::u16string text(address.c_str());
    return IsIPv4Literal(text) || IsIPv6Literal(text) || IsHostName(text);
}

// Fetches the stock library with an external Java client and moves it to path. The caller is
// blocked until the client ends or kStockLibraryWaitMilliseconds have passed. The file at path is
// deleted at the outset, so that after a failure an old library is not taken for a new one. True
// is returned only once the final move has succeeded.
bool DeviceInterface::GetStockLibraryDataFromDevice(const CZString& path) {
    DeleteFileW(path.c_str());
    if (m_pFeatureServices == nullptr) return false;
    // The address comes from the current settings, not from m_port, and may be unset, so the read
    // is told not to assert.
    CZString address;
    if (!m_pFeatureServices->GetStringFeature(At(kBidiAddress)).GetValue(address, StringFeatureRef::UFAE_NO_ASSERT) ||
        address.IsEmpty())
        return false;
    // Imported settings can change the address: only a host or an address
    // literal reaches the client's command line.
    if (!IsAcceptableDeviceAddress(address)) return false;

    HKEY key = nullptr;
    // The second key is tried only if the first cannot be opened, so there is one handle to close.
    // The key serves merely as a sign that a runtime is registered; nothing is read from it.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\JavaSoft\\Java Runtime Environment", 0, KEY_READ, &key) !=
            ERROR_SUCCESS &&
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Wow6432Node\\JavaSoft\\Java Runtime Environment", 0, KEY_READ,
                      &key) != ERROR_SUCCESS) {
        // This is the one failure announced by an event; the others just return false.
        m_pFeatureServices->ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_JAVA_VIRTUAL_MACHINE_NOT_INSTALLED)));
        return false;
    }
    RegCloseKey(key);

    const User user(CZString(u"PrinterDriver"));
    CZString output;
    // The client writes to the user's application directory, and only a finished file is moved to
    // path.
    output.Format(u"%s\\%s", user.GetUserApplicationDirectory().c_str(), kStockLibraryFile);
    // An output of an earlier run must not pass for this one's.
    DeleteFileW(output.c_str());
    CZString parameters;
    // The class path is relative, so it depends on lpDirectory being the module folder. The output
    // path is quoted because a user directory can contain spaces; the address needs no quotes, as
    // the check above admits none.
    parameters.Format(u" -cp .;kqIppStk.jar;kqIppASk.jar;kqIppOps.jar;kqIppDat.jar;kqIppUtl.jar "
                      u"com.zelor.IppUtil.Client 999 http://%s -l 0 -o 2 \"%s\"",
                      address.c_str(), output.c_str());
    const CZString folder = ModuleFolder();
    SHELLEXECUTEINFOW execute = {};
    execute.cbSize = sizeof(execute);
    // SEE_MASK_NOCLOSEPROCESS is what supplies hProcess for the wait, and it obliges each path
    // below to close that handle. The other flag keeps the shell from showing an error box.
    execute.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    execute.lpFile = u"java";
    execute.lpParameters = parameters.c_str();
    execute.lpDirectory = folder.c_str();
    execute.nShow = SW_HIDE;
    // The call can succeed without giving a process handle; there would then be nothing to wait
    // for.
    if (!ShellExecuteExW(&execute) || execute.hProcess == nullptr) return false;
    if (WaitForSingleObject(execute.hProcess, kStockLibraryWaitMilliseconds) != WAIT_OBJECT_0) {
        // A client still writing would leave half a library behind.
        TerminateProcess(execute.hProcess, 1);
        // TerminateProcess only starts the termination. This wait, limited to five seconds, gives
        // the process time to let go of the output file, so that it can be deleted.
        WaitForSingleObject(execute.hProcess, 5000);
        CloseHandle(execute.hProcess);
        DeleteFileW(output.c_str());
        return false;
    }
    CloseHandle(execute.hProcess);

    // Share mode 0 makes the open fail while another process still has the file open. The client's
    // exit code is not consulted: an output file that exists and is not empty decides.
    const HANDLE file = CreateFileW(output.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const DWORD size = GetFileSize(file, nullptr);
    // Closed before the move, which this unshared handle would otherwise block.
    CloseHandle(file);
    if (size == 0 || size == INVALID_FILE_SIZE) return false;
    // The flags do not allow copying, so path has to be on the same volume as the user's
    // application directory.
    return MoveFileExW(output.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING) != FALSE;
}
