/*
 * Adds or removes the print-with job type and fills the two saved-job lists through the
 * capabilities integrator. IntegrateSourceData supplies the integrator and UpdateCurrentSettings
 * the feature services; both are kept as plain pointers, and the two handlers return at once while
 * either is null. After that ProcessNotification drives the work: a connection or disk change
 * recomputes the job types, and an update request downloads the document, parses it and publishes
 * the jobs as values. The member lists are replaced only after a complete parse, so a publication
 * shows the last document that was read.
 */
#include "deviceinterface/PrintWith.h"
#include <algorithm>
#include <memory>
#include <string>
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/dictionaries/EventId.h"
#include "datamodel/datamodeldll/events/EventNotification.h"
#include "datamodel/manager/DataModelManager.h"
#include "datamodel/datamodeldll/events/FeatureChangeNotification.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/capabilities/OptionCapability.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "deviceinterface/ComsDelayLoad.h"
#include "deviceinterface/DeviceConnectionValues.h"
#include "deviceinterface/DeviceDocument.h"
#include "utilities/observermanager/NotificationBundle.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

using namespace DataModelIds;

using namespace DeviceConnectionValues;

namespace {

enum : int {
    kDeviceAddress = FeatureIds::kZdrvDeviceBidiIpAddress,
};
const UINT kTextSpecialKeyword = 11006;
const UINT kTextSpecialDisplay = 11007;
const unsigned kObserverPriorityFeatureSync = 26007;
const unsigned kObserverPriority = 26022;

FeatureId F(int number) { return FeatureId(static_cast<tagFeatureEnum>(number)); }
FeatureIdWithContext Top(int number) { return FeatureIdWithContext(F(number)); }
// The same member feature exists once under each list, so the list has to be part of the context:
// the saved-job key under the personal list and under the shared list hold separate values.
FeatureIdWithContext Inside(int list, int member) { return FeatureIdWithContext(Top(list), F(member)); }
ValueId V(int number) { return ValueId(static_cast<tagValueEnum>(number)); }

// An id or name from the device: bounded, no control characters; may be empty.
bool IsAcceptable(const CZString& text) {
    // An empty text passes before the name check, so a job element without a name or id is still
    // listed, with that text empty.
    return text.IsEmpty() || DeviceDocument::IsAcceptableName(text);
}

// The "job" children of the first element of that name below root.
void ReadJobs(XmlDomNode& root, const WCHAR* listName, PrintWith::Jobs& jobs) {
    std::unique_ptr<XmlDomNode> list = root.FindNamedChildElementNodeRecursive(CZString(listName), 0);
    // A missing list element leaves jobs as the caller passed it, which ParseDocument has just
    // emptied; the device is then taken to have no jobs of that kind.
    if (!list || !*list) return;
    // The limit counts accepted jobs, not children, so elements that are skipped or refused do not
    // use up places.
    for (std::unique_ptr<XmlDomNode> child = list->getFirstChild(); child && *child && jobs.size() < PrintWith::kMaxJobs;
         child = child->getNextSibling()) {
        // Children include text nodes, such as the white space between elements.
        if (!child->isElementNode() || child->getNodeName().Compare(u"job") != 0) continue;
        PrintWith::Job job;
        std::unique_ptr<XmlDomNode> name = child->FindNamedChildElementNode(CZString(u"name"));
        if (name && *name) job.first = name->GetTextValue();
        std::unique_ptr<XmlDomNode> id = child->FindNamedChildElementNode(CZString(u"id"));
        if (id && *id) job.second = id->GetTextValue();
        // A job is taken or dropped whole; one unacceptable text does not end the list.
        if (IsAcceptable(job.first) && IsAcceptable(job.second)) jobs.push_back(job);
    }
}

// Every data model gets its print-with source from here: the data model
// does not build on the device side, which registers it when the library
// loads.
struct PrintWithRegistration {
    PrintWithRegistration() {
        // The lambda captures nothing and makes a new source at each call, so sources share no
        // state and the caller owns the result.
        DataModelManager::SetPrintWithFactory([]() -> std::unique_ptr<DataSource> {
            return std::make_unique<PrintWith>();
        });
    }
} g_printWithRegistration;

}  // namespace

// OnUpdateJobsRequest puts this text in place of an empty passcode, so the request carries a
// non-empty password in either case.
const WCHAR* const PrintWith::kEmptyPasscode = u"EMPTY_CODE_VALUE";

PrintWith::PrintWith()
    : m_pCapabilities(nullptr), m_pFeatureServices(nullptr), m_bPrintWithSupported(false), m_pEventServices(nullptr) {}

PrintWith::~PrintWith() = default;

void PrintWith::IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) {
    // Stored before the support test, so the pointer is set even when the two lists are not
    // declared. It is not owned.
    m_pCapabilities = &integrators.GetCapabilitiesIntegrator();
    if (!m_pCapabilities->IsFeatureSupported(Top(FeatureIds::kJobPrintWithSavedJobs), true, true)) return;
    const FeatureIdWithContext job;
    m_pCapabilities->AddSupportedFeature(job, F(FeatureIds::kZdrvPersonalSavedJobs), true);
    m_pCapabilities->AddSupportedFeature(job, F(FeatureIds::kZdrvSharedSavedJobs), true);
    // The key is declared under both lists; these are the contexts that Inside builds when
    // OnUpdateJobsRequest sets the values.
    m_pCapabilities->AddSupportedFeature(Top(FeatureIds::kZdrvPersonalSavedJobs), F(FeatureIds::kZdrvSavedJobKey),
                                         true);
    m_pCapabilities->AddSupportedFeature(Top(FeatureIds::kZdrvSharedSavedJobs), F(FeatureIds::kZdrvSavedJobKey), true);
}

void PrintWith::RegisterForCurrentSettingsChanges(DataModelObserverInterfaces& observers) {
    // This pair must match the one tested in IsConnectionOrDiskChange; a feature added here alone
    // would be reported and then ignored.
    for (int feature : {FeatureIds::kZdrvDeviceConnection, FeatureIds::kZdrvDeviceOptionalHardDrive}) {
        observers.RegisterObserver(*this, SettingsInstanceId(SETTINGS_CURRENT), Top(feature),
                                   FeatureChangeId(FEAT_CHANGE_VALUE_CHANGED), kObserverPriorityFeatureSync);
    }
}

void PrintWith::UpdateCurrentSettings(FeatureServices& featureServices) {
    m_pFeatureServices = &featureServices;
    std::unique_ptr<const OptionCapability> jobTypes =
        featureServices.GetOptionFeature(Top(FeatureIds::kZdrvJobType)).GetOptionCapabilities();
    // Without a capability object the flag keeps its earlier value.
    if (jobTypes) m_bPrintWithSupported = jobTypes->ValueIsSupported(V(ValueIds::kZdrvJobType_PrintWith));
    // Registration is tied to the services object: a second call with the same object adds
    // nothing, while a call with another object registers there.
    if (m_bPrintWithSupported && m_pEventServices != &featureServices) {
        featureServices.RegisterObserver(*this, EventId(EVENT_DRIVER_UI_UPDATE_PRINT_WITH_JOBS), kObserverPriority);
        m_pEventServices = &featureServices;
    }
}

bool PrintWith::IsConnectionOrDiskChange(const FeatureChangeNotification& change) {
    // Changes in other settings instances must not alter which job types are offered.
    if (!(change.GetSettingsInstanceId() == SettingsInstanceId(SETTINGS_CURRENT))) return false;
    return change.GetSettingIdWithContext().IsEqual(Top(FeatureIds::kZdrvDeviceConnection)) ||
           change.GetSettingIdWithContext().IsEqual(Top(FeatureIds::kZdrvDeviceOptionalHardDrive));
}

void PrintWith::ProcessNotification(const INotification& notification, unsigned) {
    // The notifications are first reduced to two flags. A bundle reporting both a connection and a
    // disk change therefore leads to one recalculation, and that runs before any download.
    bool changed = false;
    bool requested = false;
    auto look = [&](const INotification& one) {
        if (const auto* event = dynamic_cast<const EventNotification*>(&one)) {
            if (event->GetEventId() == EventId(EVENT_DRIVER_UI_UPDATE_PRINT_WITH_JOBS)) requested = true;
        } else if (const auto* change = dynamic_cast<const FeatureChangeNotification*>(&one)) {
            if (IsConnectionOrDiskChange(*change)) changed = true;
        }
    };
    if (const auto* bundle = dynamic_cast<const NotificationBundle*>(&notification)) {
        for (NotificationBundleIterator it = bundle->GetIterator(); it.MoreNotifications();) look(it.GetNext());
    } else {
        look(notification);
    }
    // The request needs no such test, because its event is registered only when print-with is
    // supported.
    if (changed && m_bPrintWithSupported) OnConnectionOrDiskChange();
    if (requested) OnUpdateJobsRequest();
}

void PrintWith::OnConnectionOrDiskChange() {
    if (m_pCapabilities == nullptr || m_pFeatureServices == nullptr) return;
    std::vector<ValueId> jobTypes;
    m_pCapabilities->GetSupportedValues(Top(FeatureIds::kZdrvJobType), jobTypes);
    // A device that does not declare the hard disk feature is not held back by it: the connection
    // alone then decides.
    bool disk = true;
    if (m_pCapabilities->IsFeatureSupported(Top(FeatureIds::kZdrvDeviceOptionalHardDrive), true, true))
        disk = m_pFeatureServices->GetOptionFeature(Top(FeatureIds::kZdrvDeviceOptionalHardDrive)).GetValue() ==
               V(ValueIds::kZdrvDeviceOptionalHardDrive_OptionalHardDriveInstalled);
    const ValueId connection = m_pFeatureServices->GetOptionFeature(Top(FeatureIds::kZdrvDeviceConnection)).GetValue();
    const bool offer = disk && (connection == V(ValueIds::kZdrvDeviceConnection_DeviceConnectionConnected) ||
                                connection == V(ValueIds::kZdrvDeviceConnection_DeviceConnectionConnectedWithData));
    const auto found = std::find(jobTypes.begin(), jobTypes.end(), V(ValueIds::kZdrvJobType_PrintWith));
    const bool offered = found != jobTypes.end();
    // Nothing is written when the list already agrees. For example, a connected device with a disk
    // whose list holds print-with gives true and true, and returns here; if the device is then
    // disconnected, offer becomes false and the value is removed.
    if (offer == offered) return;
    // In the removing branch found is a valid position, since offer and offered differ and offer
    // is false.
    if (offer)
        jobTypes.push_back(V(ValueIds::kZdrvJobType_PrintWith));
    else
        jobTypes.erase(found);
    m_pCapabilities->SetSupportedValues(Top(FeatureIds::kZdrvJobType), jobTypes, false);
}

void PrintWith::OnUpdateJobsRequest() {
    if (m_pCapabilities == nullptr || m_pFeatureServices == nullptr) return;
    CZString passcode;
    // The passcode feature belongs to the user interface, which makes it.
    if (FeatureId::DoesFeatureIdExist(FeatureIds::kZdrvPrivPrintWithPasscode)) {
        ByteBuffer bytes;
        m_pFeatureServices->GetBytesFeature(Top(FeatureIds::kZdrvPrivPrintWithPasscode)).GetValue(bytes);
        // The feature gives raw bytes, so the text is built from their range and its length passed
        // on, without relying on a terminating zero.
        const std::string text(bytes.begin(), bytes.end());
        if (!text.empty()) passcode = CZString(text.data(), static_cast<int>(text.size()));
    }
    if (passcode.IsEmpty()) passcode = CZString(kEmptyPasscode);
    CZString user;
    m_pFeatureServices->GetStringFeature(Top(FeatureIds::kZdrvLoginName)).GetValue(user);
    CZString address;
    m_pFeatureServices->GetStringFeature(Top(kDeviceAddress)).GetValue(address);
    // The lists are published whatever this returns. After a failed download they are those of the
    // last document read, or empty if there was none.
    LoadPrintWithJobs(address, user, passcode);

    const FeatureId key = F(FeatureIds::kZdrvSavedJobKey);
    // The returned id is not used and joins neither list; the call is made for its effect on the
    // integrator, which receives the keyword and its display text.
    m_pCapabilities->GetValueIdForStringValue(key, TextResourceLoader::LoadStringW(kTextSpecialKeyword),
                                              TextResourceLoader::LoadStringW(kTextSpecialDisplay));
    const struct {
        const Jobs& jobs;
        int list;
    } lists[] = {{m_sharedJobs, FeatureIds::kZdrvSharedSavedJobs},
                 {m_personalJobs, FeatureIds::kZdrvPersonalSavedJobs}};
    for (const auto& list : lists) {
        std::vector<ValueId> values;
        // The job id becomes the keyword and the job name the display text, so two jobs both named
        // "Report" with ids "17" and "18" remain two values.
        for (const Job& job : list.jobs) values.push_back(m_pCapabilities->GetValueIdForStringValue(key, job.second, job.first));
        // An empty job list is written too, which takes away the values of jobs no longer on the
        // device.
        m_pCapabilities->SetSupportedValues(Inside(list.list, FeatureIds::kZdrvSavedJobKey), values, false);
    }
}

bool PrintWith::ParseDocument(const ByteBuffer& body, Jobs& personal, Jobs& shared, bool& read) {
    read = false;
    // A plain search of the bytes turns away other answers, such as an HTML page, before the XML
    // parser sees them.
    if (!DeviceDocument::Contains(body, "<storedJobs>")) return false;
    DeviceDocument::Parsed document(body);
    std::unique_ptr<XmlDomNode> root = document.Root();
    // A document of another version returns true with read still false, which tells the caller to
    // keep the lists it has.
    if (!root || DeviceDocument::FirstElementText(*root, u"version").Compare(u"0.1") != 0) return true;
    // ReadJobs appends and counts what is already there towards kMaxJobs, so both lists must start
    // empty.
    personal.clear();
    shared.clear();
    ReadJobs(*root, u"personalJobs", personal);
    ReadJobs(*root, u"sharedJobs", shared);
    read = true;
    return true;
}

bool PrintWith::LoadPrintWithJobs(const CZString& address, const CZString& user, const CZString& passcode) {
    ByteBuffer body;
    // No stop event is passed, in contrast to the threaded sources, so the calling thread stays
    // here until the download returns.
    if (!ComsDelayLoad::DownloadHttpContent(nullptr, 0, address, CZString(u"/storedJobs.xml"), body, true,
                                            user.c_str(), passcode.c_str())) {
        return false;
    }
    // Parsing goes into local lists; an exception from the parser then leaves the members as they
    // were.
    Jobs personal;
    Jobs shared;
    bool read = false;
    if (!ParseDocument(body, personal, shared, read)) return false;
    if (read) {
        m_personalJobs.swap(personal);
        m_sharedJobs.swap(shared);
    }
    return true;
}
