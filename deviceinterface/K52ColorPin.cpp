/*
 * Turns changes of login name, device address and colour PIN into a permission answer from the
 * printer, and writes that answer to the data model. ProcessNotification passes changes to
 * HandleChange, which stores them under m_resultLock and signals an event once the PIN has four
 * characters. Download, on its own thread, waits for that event, fetches and parses the
 * permissions document and stores the result. UpdateDataModelWithBidiInfo then publishes it, or
 * the cached answer while no download has completed.
 */
#include "deviceinterface/K52ColorPin.h"
#include <algorithm>
#include <exception>
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/dictionaries/EventId.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/events/SettingsInstanceId.h"
#include "deviceinterface/CacheBlob.h"
#include "deviceinterface/ComsDelayLoad.h"
#include "deviceinterface/DeviceDocument.h"
#include "deviceinterface/DownloadThreadScope.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "platform/process/WinThread.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {

using DataModelIds::tagFeatureEnum;
using DataModelIds::tagValueEnum;

enum : int {
    kDisplayPin = FeatureIds::kZdrvUiDisplayColorAccessPin,
};
enum : int {
    kBidiOff = 7751,
};

FeatureIdWithContext At(int feature) { return FeatureIdWithContext(FeatureId(static_cast<tagFeatureEnum>(feature))); }
ValueId Value(int value) { return ValueId(static_cast<tagValueEnum>(value)); }

}  // namespace

// The event is manual-reset and starts unsignalled, and nothing here resets it, so after the first
// complete PIN later download runs pass their wait at once. The cached permission starts as true:
// having no answer yet counts as permitted.
K52ColorPin::K52ColorPin()
    : ThreadedBidi(DataModelIds::EVENT_UPDATE_K52_COLOR_PIN_DATA, DATA_MODEL_NEVER_WAITS, CZString(u"ZK52ColorPin"), 1,
                   600),
      m_hPinEnteredEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      m_bDownloaded(false),
      m_bHasPermission(false),
      m_bCachedPermission(true),
      m_bFeaturesAdded(false),
      m_bPinEnteredInUi(false) {
    SetRefreshRate(kRefreshRateMilliseconds);
}

K52ColorPin::~K52ColorPin() {
    // The download thread may be blocked on m_hPinEnteredEvent and uses the members, so it has to
    // end before the handle is closed and the members are destroyed.
    ShutDownThreads();
    if (m_hPinEnteredEvent != nullptr) CloseHandle(m_hPinEnteredEvent);
}

bool K52ColorPin::ProceedWithBidi() {
    const double version = GetProductData().GetPlatformVersion();
    return GetProductData().GetControllerFamily() == ProductData::kFamilyQuenta && version >= 3.5 && version <= 3.6;
}

bool K52ColorPin::IsDownloaded() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_bDownloaded;
}

bool K52ColorPin::HasPermission() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_bHasPermission;
}

bool K52ColorPin::IsPinEntered() const { return WaitForSingleObject(m_hPinEnteredEvent, 0) == WAIT_OBJECT_0; }

CZString K52ColorPin::GetPin() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_pin;
}

// ---- Document -------------------------------------------------------------------------------------------

bool K52ColorPin::ParseDocument(const ByteBuffer& body, bool& hasPermission) {
    if (!DeviceDocument::Contains(body, "<permissionSupport>")) return false;
    try {
        DeviceDocument::Parsed document(body);
        std::unique_ptr<XmlDomNode> root = document.Root();
        if (!root) return false;
        // From here on true means that the document was read, not that colour is granted: with
        // another version or without a printer element, hasPermission keeps the caller's value.
        if (DeviceDocument::FirstElementText(*root, u"version").Compare(u"0.1") != 0) return true;
        std::unique_ptr<XmlDomNode> printer = root->FindNamedChildElementNodeRecursive(CZString(u"printer"), 0);
        if (!printer || !*printer) return true;
        std::unique_ptr<XmlDomNode> pinSet = printer->FindNamedChildElementNode(CZString(u"colorAccessPinSet"));
        if (!pinSet || !*pinSet) return true;
        // Anything but "Yes" here grants colour without a look at userColorPermissions. With "Yes"
        // the user's own entry decides: "Yes" followed by "No" gives false, and a missing entry
        // leaves the value alone.
        if (pinSet->GetTextValue().Compare(u"Yes") != 0) {
            hasPermission = true;
            return true;
        }
        std::unique_ptr<XmlDomNode> user = printer->FindNamedChildElementNode(CZString(u"userColorPermissions"));
        if (user && *user) hasPermission = user->GetTextValue().Compare(u"Yes") == 0;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- Settings changes --------------------------------------------------------------------------------------

void K52ColorPin::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observerInterfaces) {
    if (!ShouldProceed()) return;
    const SettingsInstanceId current(DataModelIds::SETTINGS_CURRENT);
    for (int feature :
         {FeatureIds::kZdrvLoginName, FeatureIds::kZdrvDeviceBidiIpAddress, FeatureIds::kZdrvColorAccess}) {
        observerInterfaces.RegisterObserver(*this, current, At(feature), DataModelIds::OBSERVER_PRIORITY_FEATURE_SYNC);
    }
}

void K52ColorPin::ProcessNotification(const INotification& notification, unsigned priority) {
    // Gathers the distinct features first, so a bundle with two changes of kZdrvColorAccess leads
    // to one HandleChange call. That is enough because HandleChange reads the current value from
    // the feature services, not from the notification.
    std::vector<int> changed;
    auto collect = [&](const Notification& single) {
        const FeatureChangeNotification* change = dynamic_cast<const FeatureChangeNotification*>(&single);
        if (change == nullptr || change->GetSettingsInstanceId().GetSettingsEnum() != DataModelIds::SETTINGS_CURRENT)
            return;
        const FeatureId* feature =
            dynamic_cast<const FeatureId*>(&change->GetSettingIdWithContext().GetLeafAttributeId());
        if (feature != nullptr && std::find(changed.begin(), changed.end(), feature->GetFeatureEnum()) == changed.end())
            changed.push_back(feature->GetFeatureEnum());
    };
    if (const NotificationBundle* bundle = dynamic_cast<const NotificationBundle*>(&notification)) {
        NotificationBundleIterator it(const_cast<NotificationBundle&>(*bundle));
        while (it.MoreNotifications()) collect(it.GetNext());
    } else if (const Notification* single = dynamic_cast<const Notification*>(&notification)) {
        collect(*single);
    }
    for (int feature : changed) HandleChange(feature);
    ThreadedBidi::ProcessNotification(notification, priority);
}

// Stores a changed name, address or PIN, then may release the waiting download, request an
// immediate update or, with communication off, set the display value directly. Without feature
// services nothing is stored.
void K52ColorPin::HandleChange(int feature) {
    FeatureServices* services = GetFeatureServices();
    if (services == nullptr) return;
    if (feature != FeatureIds::kZdrvLoginName && feature != FeatureIds::kZdrvDeviceBidiIpAddress &&
        feature != FeatureIds::kZdrvColorAccess)
        return;
    CZString value;
    services->GetStringFeature(At(feature)).GetValue(value);
    bool samePin = false;
    {
        ZLR_OWN_RESOURCE(m_resultLock);
        if (feature == FeatureIds::kZdrvLoginName) m_userName = value;
        if (feature == FeatureIds::kZdrvDeviceBidiIpAddress) m_deviceAddress = value;
        if (feature == FeatureIds::kZdrvColorAccess) {
            // An empty PIN becomes "----", which has four characters and so passes the length test
            // below: clearing the field can still lead to a request.
            const CZString pin = value.IsEmpty() ? CZString(u"----") : value;
            // One change may come as several notifications: a PIN seen
            // already asks the printer no second time.
            samePin = pin.Compare(m_pin.c_str()) == 0;
            m_pin = pin;
        }
        // Until both name and address are known neither branch below runs; what has been stored so
        // far waits for the next change.
        if (m_userName.IsEmpty() || m_deviceAddress.IsEmpty()) return;
    }
    if (services->GetOptionFeature(At(FeatureIds::kZdrvDeviceBidiCommunication)).GetValue().GetValueEnum() !=
        static_cast<int>(kBidiOff)) {
        if (!IsColorAccessSupported()) {
            ShutDownThreads();
            return;
        }
        // A PIN still being typed, such as "12", is stored but triggers nothing; "1234" goes on.
        if (GetPin().GetLength() != 4) return;
        // The first complete PIN only wakes the thread waiting in Download. Later ones find the
        // event already signalled and have to request an update themselves. samePin stays false
        // for a changed name or address, so those request one as well.
        if (!IsPinEntered()) {
            SetEvent(m_hPinEnteredEvent);
        } else if (GetDataModelMode() == DATA_MODEL_NEVER_WAITS && !samePin) {
            // Set before the update is requested, so that UpdateDataModelWithBidiInfo finds it
            // when the answer is applied.
            m_bPinEnteredInUi = true;
            UpdateImmediately();
            // Until a download has completed the cached permission stands in. As it starts as
            // true, a missing answer is not by itself reported as an invalid PIN.
            const bool permitted = m_bDownloaded ? m_bHasPermission : m_bCachedPermission;
            if (!permitted)
                services->ProcessEvent(EventNotification(EventId(DataModelIds::EVENT_DRIVER_INVALID_COLOR_PIN)));
        }
    } else {
        services->GetOptionFeature(At(kDisplayPin))
            .SetValue(Value(IsBlackAndWhiteOnly() ? ValueIds::kZdrvUiDisplayColorAccessPin_ColorAccessNoPermission
                                                  : ValueIds::kZdrvUiDisplayColorAccessPin_ColorAccessShowUi));
    }
}

// ---- Download ------------------------------------------------------------------------------------------------

HANDLE K52ColorPin::RunDownloadThread() { return StartThread(&K52ColorPin::DownloadThread); }

DWORD K52ColorPin::DownloadThread(LPVOID parameter) {
    K52ColorPin& self = *static_cast<K52ColorPin*>(parameter);
    RunDownloadScope(self.GetThreadToken(), ECIE_THREAD_K52_COLOR_PIN_DOWNLOAD, u"RunK52ColorPinDownload",
                     [&] { self.Download(); });
    return 0;
}

void K52ColorPin::Download() {
    const HANDLE handles[2] = {GetStopEvent(), m_hPinEnteredEvent};
    // Index 1 is the PIN event. If both are signalled the wait reports the lower index, so a stop
    // request wins over a PIN. A stop or a failed wait ends the run without a result.
    if (WaitForMultipleObjects(2, handles, FALSE, INFINITE) != WAIT_OBJECT_0 + 1) return;
    // Name, address and PIN are copied after this pause, so changes that arrive within the 100 ms
    // still go into the request.
    Sleep(100);
    CZString address;
    CZString user;
    CZString pin;
    {
        // Local copies keep the lock free during the network request; holding it would block
        // HandleChange and the getters until the printer answers.
        ZLR_OWN_RESOURCE(m_resultLock);
        address = m_deviceAddress;
        user = m_userName;
        pin = m_pin;
    }
    ByteBuffer body;
    if (!ComsDelayLoad::DownloadHttpContent(GetStopEvent(), 0, address, CZString(u"permissions.xml"), body, true,
                                            user.c_str(), pin.c_str())) {
        return;
    }
    bool permitted;
    {
        // Starts from the last result because ParseDocument leaves the value alone when the
        // document gives no answer. Permission and download flag are later set under one lock, so
        // a reader holding it cannot see the flag without its permission.
        ZLR_OWN_RESOURCE(m_resultLock);
        permitted = m_bHasPermission;
    }
    if (!ParseDocument(body, permitted)) return;
    {
        ZLR_OWN_RESOURCE(m_resultLock);
        m_bHasPermission = permitted;
        m_bDownloaded = true;
    }
    SetSuccess(true);
}

// ---- Data model ------------------------------------------------------------------------------------------------

bool K52ColorPin::IsColorAccessSupported() const {
    // Where there are no feature services the capabilities integrator answers instead; with
    // neither, the feature counts as unsupported.
    if (GetFeatureServices() != nullptr)
        return GetFeatureServices()->IsFeatureSupported(At(FeatureIds::kZdrvColorAccess), true);
    ICapabilitiesIntegrator* integrator = GetCapabilitiesIntegrator();
    return integrator != nullptr && integrator->IsFeatureSupported(At(FeatureIds::kZdrvColorAccess), true, false);
}

bool K52ColorPin::IsBlackAndWhiteOnly() const {
    FeatureServices* services = GetFeatureServices();
    return services != nullptr &&
           services->GetOptionFeature(At(FeatureIds::kZdrvDeviceBlackAndWhiteOnly)).GetValue().GetValueEnum() ==
               static_cast<int>(ValueIds::kZdrvDeviceBlackAndWhiteOnly_BlackAndWhiteOnlyEnabled);
}

void K52ColorPin::AddRestOfFeaturesToDatamodel() {
    ICapabilitiesIntegrator* integrator = GetCapabilitiesIntegrator();
    // The flag lets the registration happen once. It is set only at the end, so a call that came
    // before the integrator was available can be repeated later.
    if (m_bFeaturesAdded || integrator == nullptr || !IsColorAccessSupported()) return;
    const FeatureIdWithContext job;
    const FeatureId display(static_cast<tagFeatureEnum>(kDisplayPin));
    integrator->AddSupportedFeature(job, display, true);
    integrator->AddRequiredFeature(job, display, true);
    integrator->SetSupportedValues(At(kDisplayPin),
                                   {Value(ValueIds::kZdrvUiDisplayColorAccessPin_ColorAccessNoPermission),
                                    Value(ValueIds::kZdrvUiDisplayColorAccessPin_ColorAccessHasPermission),
                                    Value(ValueIds::kZdrvUiDisplayColorAccessPin_ColorAccessShowUi)},
                                   true);
    m_bFeaturesAdded = true;
}

void K52ColorPin::PublishPermission(bool hasPermission) {
    FeatureServices* services = GetFeatureServices();
    if (services == nullptr) return;
    services->GetOptionFeature(At(kDisplayPin))
        .SetValue(Value(hasPermission ? ValueIds::kZdrvUiDisplayColorAccessPin_ColorAccessHasPermission
                                      : ValueIds::kZdrvUiDisplayColorAccessPin_ColorAccessNoPermission),
                  true, false);
}

bool K52ColorPin::UpdateDataModelWithBidiInfo() {
    // The download flag is never cleared, so after one completed download a later failed request
    // goes on publishing the last downloaded result, not the cached one.
    if (!IsDownloaded()) return UpdateDataModelWithCachedBidiInfo();
    AddRestOfFeaturesToDatamodel();
    bool permitted;
    {
        ZLR_OWN_RESOURCE(m_resultLock);
        // The override is written back to the member, so that HasPermission and the cache blob
        // agree with what is published: a grant from the printer on a black-and-white-only device
        // is cached as 0.
        if (IsBlackAndWhiteOnly()) m_bHasPermission = false;
        permitted = m_bHasPermission;
    }
    PublishPermission(permitted);
    FeatureServices* services = GetFeatureServices();
    // HandleChange sets the flag only for a change after the first complete PIN, so a routine
    // refresh leaves the user's colour setting alone. Where both features are supported, only
    // kZdrvColorOutputCorrection is set.
    if (permitted && m_bPinEnteredInUi && services != nullptr) {
        if (services->IsFeatureSupported(At(FeatureIds::kZdrvColorOutputCorrection), true)) {
            services->GetOptionFeature(At(FeatureIds::kZdrvColorOutputCorrection))
                .SetValue(Value(ValueIds::kUndefinedSourceRgbImages_Automatic));
        } else if (services->IsFeatureSupported(At(FeatureIds::kColorEffectsType), true)) {
            services->GetOptionFeature(At(FeatureIds::kColorEffectsType))
                .SetValue(Value(ValueIds::kColorEffectsType_Color));
        }
    }
    // Cleared after a refusal too, so a grant that comes with a later refresh does not change the
    // colour setting.
    m_bPinEnteredInUi = false;
    return true;
}

bool K52ColorPin::UpdateDataModelWithCachedBidiInfo() {
    AddRestOfFeaturesToDatamodel();
    if (IsBlackAndWhiteOnly()) m_bCachedPermission = false;
    PublishPermission(m_bCachedPermission);
    return true;
}

bool K52ColorPin::ProvideCacheDataBytes(ByteBuffer& bytes) {
    ZLR_OWN_RESOURCE(m_resultLock);
    if (!m_bDownloaded) return false;
    bytes.clear();
    CacheBlobWriter(bytes).PutInt(m_bHasPermission ? 1 : 0);
    return true;
}

// A failed read leaves m_bCachedPermission as it was. A stored 1 means permitted; 0 or any other
// number means not.
bool K52ColorPin::UnpackCachedDataBytes(const ByteBuffer& bytes) {
    if (bytes.empty()) return false;
    CacheBlobReader reader(bytes);
    INT32 value = 0;
    if (!reader.GetInt(value)) return false;
    m_bCachedPermission = value == 1;
    return true;
}
