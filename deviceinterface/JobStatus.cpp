#include "deviceinterface/JobStatus.h"
#include <climits>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>
#include "datamodel/attributes/FeatureId.h"
#include "datamodel/attributes/FeatureIdWithContext.h"
#include "datamodel/attributes/ValueId.h"
#include "datamodel/datamodeldll/featureservices/DataModelFeatureServices.h"
#include "datamodel/datamodeldll/featureservices/FeatureServices.h"
#include "datamodel/datamodeldll/capabilities/ICapabilitiesIntegrator.h"
#include "datamodel/datamodeldll/featureservices/ListOfFeaturesRef.h"
#include "datamodel/datamodeldll/featureservices/ListOfValuesRef.h"
#include "datamodel/datamodeldll/featureservices/OptionFeatureRef.h"
#include "datamodel/datamodeldll/featureservices/ScalarFeatureRefs.h"
#include "datamodel/datamodeldll/capabilities/SourceDataIntegratorInterfaces.h"
#include "datamodel/translators/AttributeTranslator.h"
#include "datamodel/datamodeldll/settings/TransactionRef.h"
#include "deviceinterface/ComsDelayLoad.h"
#include "deviceinterface/ContextBasedRestrictions.h"
#include "deviceinterface/DeviceDocument.h"
#include "deviceinterface/DownloadThreadScope.h"
#include "environment/User.h"
#include "utilities/utilitiesdll/texts/TextResourceLoader.h"
#include "utilities/utilitiesdll/time/UtcTime.h"
#include "utilities/utilitiesdll/time/ZDateTime.h"
#include "platform/system/WinString.h"
#include "platform/process/WinThread.h"
#include "datamodel/ground/FeatureIds.h"
#include "datamodel/ground/ValueIds.h"

namespace {

using DataModelIds::tagFeatureEnum;
using DataModelIds::tagValueEnum;

enum : int {
    kFeatureActiveJobs = FeatureIds::kActiveJobStatusCol,
    kFeatureCompletedJobs = FeatureIds::kCompletedJobStatusCol,
};

enum : int {
    // The last value of the dictionary; above it, values made at run time.
    kLastDictionaryValue = 10145,
};

const WCHAR kTimePattern[] = u"%X %x";
const WCHAR kHrDeviceType[] = u"1.3.6.1.2.1.25.3.2.1.2";
const WCHAR kJobDeviceType[] = u"1.3.6.1.4.1.32473.8.52.2.55";
const WCHAR kJobTable[] = u"1.3.6.1.4.1.32473.8.59.6.1.1";
const WCHAR kJobNameColumn[] = u"1.3.6.1.4.1.32473.8.59.6.1.1.5";
const WCHAR kActiveJobTable[] = u"1.3.6.1.4.1.32473.8.59.10.1.1";
const WCHAR kCompletedJobTable[] = u"1.3.6.1.4.1.32473.8.59.16.1.1";
const WCHAR kStringTable[] = u"1.3.6.1.4.1.32473.8.51.5.1.1.4";
const WCHAR kCancelRequest[] = u"1.3.6.1.4.1.32473.8.76.3.2.1.1";
const WCHAR kCancelStatus[] = u"1.3.6.1.4.1.32473.8.76.3.2.1.2";
const WCHAR kJobMonitoringJobTable[] = u"1.3.6.1.4.1.2699.1.1.1.2.1.1.3.48";
// Bits of job table column 10 that mark a cancelled job.
const INT32 kCancelledBits = 0x380;
const char kGetJobsMarker[] = "<GetPrintJobsResponse";
const char kCreationTimeStart[] = "<date-time-at-creation syntax";
const char kCreationTimeEnd[] = "</date-time-at-creation>";

FeatureId Feature(int number) { return FeatureId(static_cast<tagFeatureEnum>(number)); }
FeatureIdWithContext At(int number) { return FeatureIdWithContext(Feature(number)); }
FeatureIdWithContext At(int outer, int inner) { return FeatureIdWithContext(At(outer), Feature(inner)); }
ValueId Value(int number) { return ValueId(static_cast<tagValueEnum>(number)); }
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

// A record for a request: false (and nothing asked) when the name does not
// fit, since a cut name would be another object.
bool MakeRecord(const CZString& oid, SimpleOID& record) {
    std::memset(&record, 0, sizeof record);
    if (oid.IsEmpty() || oid.GetLength() > JobStatus::kMaxObjectNameLength) return false;
    std::memcpy(record.oid, oid.c_str(), static_cast<size_t>(oid.GetLength()) * sizeof(WCHAR));
    return true;
}

CZString Joined(const std::vector<unsigned long>& arcs, size_t from, size_t to) {
    std::u16string text;
    for (size_t i = from; i < to; ++i) {
        if (i > from) text += u'.';
        const std::string number = std::to_string(arcs[i]);
        text.append(number.begin(), number.end());
    }
    return CZString(text.c_str());
}

// Whether text is a dotted decimal number (arcs of digits).
bool IsDottedNumber(const CZString& text) {
    const WCHAR* p = text.c_str();
    if (*p == 0) return false;
    bool digit = false;
    for (; *p != 0; ++p) {
        if (*p >= u'0' && *p <= u'9') {
            digit = true;
        } else if (*p == u'.' && digit) {
            digit = false;
        } else {
            return false;
        }
    }
    return digit;
}

int CountDots(const CZString& text) {
    int count = 0;
    for (const WCHAR* p = text.c_str(); *p != 0; ++p) count += *p == u'.';
    return count;
}

std::string Narrow(const ByteBuffer& body) { return std::string(body.begin(), body.end()); }

// The text with its first creation-time element cut out.
std::string WithoutCreationTime(const std::string& text) {
    const size_t start = text.find(kCreationTimeStart);
    if (start == std::string::npos) return text;
    const size_t end = text.find(kCreationTimeEnd, start);
    if (end == std::string::npos) return text;
    return text.substr(0, start) + text.substr(end + std::strlen(kCreationTimeEnd));
}

// The job-state value of a page's keyword; an unknown keyword becomes
// job-queued-for-marker.
tagValueEnum StateOfKeyword(const CZString& keyword) {
    try {
        const ValueId value = ValueId::GetValueIdForStringValue(Feature(FeatureIds::kJobState), keyword);
        const int number = value.GetValueEnum();
        return number > kLastDictionaryValue ? ValueIds::kJobState_JobQueuedForMarker : value.GetValueEnum();
    } catch (const std::exception&) {
        return ValueIds::kJobState_JobQueuedForMarker;
    }
}

CZString ChildText(XmlDomNode& job, const WCHAR* name) {
    std::unique_ptr<XmlDomNode> child = job.FindNamedChildElementNode(CZString(name));
    if (!child || !*child) return CZString();
    return child->GetTextValue();
}

bool HasChild(XmlDomNode& job, const WCHAR* name) {
    std::unique_ptr<XmlDomNode> child = job.FindNamedChildElementNode(CZString(name));
    return child && *child;
}

// Calls each for every child element named "job" of the list element found
// below the page's document element; false without the marker or when the
// page does not parse.
template <typename Each>
bool ReadJobsPage(const ByteBuffer& body, const char* marker, const WCHAR* listName, Each each) {
    if (!DeviceDocument::Contains(body, marker)) return false;
    try {
        DeviceDocument::Parsed document(body);
        std::unique_ptr<XmlDomNode> root = document.Root();
        if (!root) return false;
        std::unique_ptr<XmlDomNode> list = root->FindNamedChildElementNodeRecursive(CZString(listName), 0);
        if (!list || !*list) return true;
        for (std::unique_ptr<XmlDomNode> child = list->getFirstChild(); child && *child;
             child = child->getNextSibling()) {
            if (!child->isElementNode() || child->getNodeName().Compare(u"job") != 0) continue;
            if (!each(*child)) break;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool SameActive(const JobStatus::_ActiveJob& a, const JobStatus::_ActiveJob& b) {
    return a.clientJobId.Compare(b.clientJobId.c_str()) == 0 && a.jobName.Compare(b.jobName.c_str()) == 0 &&
           a.owner.Compare(b.owner.c_str()) == 0 && a.state == b.state && a.copies == b.copies &&
           a.submitTime.Compare(b.submitTime.c_str()) == 0 && a.jobId.Compare(b.jobId.c_str()) == 0;
}

bool SameCompleted(const JobStatus::_CompletedJob& a, const JobStatus::_CompletedJob& b) {
    return a.clientJobId.Compare(b.clientJobId.c_str()) == 0 && a.jobName.Compare(b.jobName.c_str()) == 0 &&
           a.owner.Compare(b.owner.c_str()) == 0 && a.state == b.state &&
           a.completionTime.Compare(b.completionTime.c_str()) == 0;
}

// The octet a value character stands for: characters above 0xFF came
// through the ANSI code page.
int OctetOf(WCHAR c) {
    if (c <= 0xFF) return c;
    char byte = 0;
    if (WideCharToMultiByte(CP_ACP, 0, &c, 1, &byte, 1, nullptr, nullptr) != 1) return -1;
    return static_cast<unsigned char>(byte);
}

CZString Format(const tm& fields) { return ZDateTime(fields).FormatTime(kTimePattern); }

}  // namespace

// ---- Construction -----------------------------------------------------------------------------------------------

JobStatus::JobStatus(const CZString& readCommunity, const CZString& writeCommunity)
    : ThreadedBidi(DataModelIds::EVENT_UPDATE_JOB_STATUS_DATA, DATA_MODEL_WAITS, CZString(u"ZJobStatus"), 1, 600),
      m_readCommunity(readCommunity),
      m_writeCommunity(writeCommunity),
      m_bApplyPending(true),
      m_pIntegrators(nullptr) {}

JobStatus::~JobStatus() { ShutDownThreads(); }

bool JobStatus::HasBasicDeviceService() { return !GetProductData().GetInfo(CZString(u"ZBDS_SUPPORT")).IsBlank(); }

bool JobStatus::DoesPrinterTrackJobs() {
    const HANDLE printer = GetProductData().GetAssociatedPrinterHandle();
    if (printer == nullptr || printer == INVALID_HANDLE_VALUE) return false;
    if (HasBasicDeviceService()) return true;
    switch (GetProductData().GetControllerFamily()) {
        case ProductData::kFamilyQuenta:
            return GetProductData().GetPlatformVersion() >= 3.0;
        case ProductData::kFamilyOstrel:
        case ProductData::kFamilyFennic:
        case ProductData::kFamilyCaldris: {
            const CZString id = GetProductData().GetPrinterProductUniqueId();
            for (const WCHAR* excluded : {u"9233", u"9933", u"DV98", u"DRKX", u"DR83", u"DRYW"})
                if (id.Compare(excluded) == 0) return false;
            return true;
        }
        default:
            return false;
    }
}

bool JobStatus::ProceedWithBidi() {
    ClearStale();
    return DoesPrinterTrackJobs();
}

// ---- Data source ------------------------------------------------------------------------------------------------

void JobStatus::IntegrateSourceData(SourceDataIntegratorInterfaces& integrators) {
    m_pIntegrators = &integrators;
    ICapabilitiesIntegrator& capabilities = integrators.GetCapabilitiesIntegrator();
    SetCapabilitiesIntegrator(&capabilities);
    if (!DoesPrinterTrackJobs()) return;
    capabilities.AddSupportedFeatures(At(FeatureIds::kZdrvJob), Features({kFeatureActiveJobs, kFeatureCompletedJobs}),
                                      true);
    capabilities.AddSupportedFeatures(
        At(kFeatureActiveJobs),
        Features({FeatureIds::kJobCopies, FeatureIds::kZdrvJobStringIdentifier, FeatureIds::kJobName,
                  FeatureIds::kJobOriginatingUserName, FeatureIds::kJobState, FeatureIds::kZdrvJobSubmitTime}),
        true);
    capabilities.AddSupportedFeatures(At(kFeatureCompletedJobs),
                                      Features({FeatureIds::kZdrvJobCompleteTime, FeatureIds::kJobName,
                                                FeatureIds::kJobOriginatingUserName, FeatureIds::kJobState}),
                                      true);
    capabilities.SetSupportedValues(
        At(kFeatureCompletedJobs, FeatureIds::kJobState),
        Values({ValueIds::kJobState_AbortedBySystem, ValueIds::kJobState_JobCanceledAtDevice,
                ValueIds::kJobState_JobCompletedSuccessfully}),
        false);
    capabilities.SetSupportedValues(
        At(kFeatureActiveJobs, FeatureIds::kJobState),
        Values({ValueIds::kJobState_JobQueuedForMarker, ValueIds::kJobState_JobHoldUntilSpecified,
                ValueIds::kJobState_JobPrinting, ValueIds::kJobState_PrinterStopped}),
        false);
}

void JobStatus::UpdateCurrentSettings(FeatureServices& featureServices) {
    UpdateDataModel(&featureServices, GetCapabilitiesIntegrator());
}

// ---- Held data ---------------------------------------------------------------------------------------------------

std::vector<JobStatus::_ActiveJob> JobStatus::GetActiveJobs() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_activeJobs;
}

std::vector<JobStatus::_CompletedJob> JobStatus::GetCompletedJobs() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_completedJobs;
}

ByteBuffer JobStatus::GetJobDocument() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_jobDocument;
}

bool JobStatus::IsApplyPending() const {
    ZLR_OWN_RESOURCE(const_cast<volatile CriticalResource&>(m_resultLock));
    return m_bApplyPending;
}

bool JobStatus::TakeJobLists(std::vector<_ActiveJob>& active, std::vector<_CompletedJob>& completed) {
    ZLR_OWN_RESOURCE(m_resultLock);
    bool changed = active.size() != m_activeJobs.size() || completed.size() != m_completedJobs.size();
    for (size_t i = 0; !changed && i < active.size(); ++i) changed = !SameActive(active[i], m_activeJobs[i]);
    for (size_t i = 0; !changed && i < completed.size(); ++i)
        changed = !SameCompleted(completed[i], m_completedJobs[i]);
    if (changed) m_bApplyPending = true;
    if (!m_bApplyPending) return false;
    // The caller's vectors now hold the old lists, released after the lock.
    m_activeJobs.swap(active);
    m_completedJobs.swap(completed);
    return changed;
}

bool JobStatus::JobDocumentsDiffer(const ByteBuffer& held, const ByteBuffer& body) {
    if (held.size() != body.size()) return true;
    return WithoutCreationTime(Narrow(held)) != WithoutCreationTime(Narrow(body));
}

bool JobStatus::KeepJobDocument(const ByteBuffer& body) {
    if (!DeviceDocument::Contains(body, kGetJobsMarker)) return false;
    ZLR_OWN_RESOURCE(m_resultLock);
    if (JobDocumentsDiffer(m_jobDocument, body)) {
        m_jobDocument = body;
        m_bApplyPending = true;
    }
    return true;
}

// ---- Download ---------------------------------------------------------------------------------------------------

HANDLE JobStatus::RunDownloadThread() { return StartThread(&JobStatus::DownloadThread); }

DWORD JobStatus::DownloadThread(LPVOID parameter) {
    JobStatus& self = *static_cast<JobStatus*>(parameter);
    RunDownloadScope(self.GetThreadToken(), ECIE_THREAD_JOB_STATUS_DOWNLOAD, u"RunJobStatusDownload",
                     [&] { self.DownloadJobs(); });
    return 0;
}

void JobStatus::DownloadJobs() {
    if (HasBasicDeviceService()) {
        GetZBDSJobStatus();
        return;
    }
    std::vector<_ActiveJob> active;
    std::vector<_CompletedJob> completed;
    bool read;
    switch (GetProductData().GetControllerFamily()) {
        case ProductData::kFamilyQuenta:
            read = GetQuentaJobStatus(active, completed);
            break;
        case ProductData::kFamilyOstrel:
        case ProductData::kFamilyCaldris:
            read = GetOstrelJobStatus(active, completed);
            break;
        case ProductData::kFamilyFennic:
            read = GetFennicJobStatus(active, completed);
            break;
        default: {
            ZLR_OWN_RESOURCE(m_resultLock);
            m_bApplyPending = false;
            return;
        }
    }
    if (read) TakeJobLists(active, completed);
}

// ---- Job lists over HTTP ------------------------------------------------------------------------------------------

CZString JobStatus::BuildGetJobsPath(const CZString& language, const CZString& domain) {
    CZString path;
    path.Format(
        u"get-jobs?attributes-charset=utf-8&attributes-natural-language=%s&which-jobs=all"
        u"&job-originating-user-domain=%s&my-jobs=false&limit=50&requested-attributes=date-time-at-creation,"
        u"date-time-at-completed,job-copies,job-id,job-id-from-client,job-name,job-originating-user-name,job-state,"
        u"job-state-reasons,job-uri,job-message-from-operator",
        ContextBasedRestrictions::EncodeQueryValue(language).c_str(),
        ContextBasedRestrictions::EncodeQueryValue(domain).c_str());
    return path;
}

bool JobStatus::GetZBDSJobStatus() {
    try {
        TextResourceLoader::Initialize(GetProductData().GetAssociatedPrinterHandle(), false);
        const CZString language = TextResourceLoader::GetCurrentLanguage();
        CZString domain;
        User::GetCurrentUsersDomain(domain);
        ByteBuffer body;
        if (!ComsDelayLoad::DownloadHttpContent(GetStopEvent(), 0, GetPortName(), BuildGetJobsPath(language, domain),
                                                body, true, nullptr, nullptr) ||
            body.empty()) {
            return true;
        }
        return KeepJobDocument(body);
    } catch (const std::exception&) {
        return false;
    }
}

CZString JobStatus::FormatSecondsSince1970(const CZString& text) {
    CZString trimmed = text;
    trimmed.TrimLeft(u" \t\r\n");
    trimmed.TrimRight(u" \t\r\n");
    const WCHAR* p = trimmed.c_str();
    const bool negative = *p == u'-';
    if (negative) ++p;
    if (*p == 0) return CZString();
    long long seconds = 0;
    for (; *p != 0; ++p) {
        if (*p < u'0' || *p > u'9') return CZString();
        seconds = seconds * 10 + (*p - u'0');
        if (seconds > static_cast<long long>(INT_MAX) + 1) return CZString();
    }
    if (negative) seconds = -seconds;
    if (seconds > INT_MAX || seconds < INT_MIN) return CZString();
    const LONG value = static_cast<LONG>(seconds);
    tm fields{};
    if (!UtcTime::ThreadSafe_localtime(value, fields)) return CZString();
    return Format(fields);
}

namespace {

// The fields both pages give every job; a job without its reason keeps 5001.
template <typename Job>
void ReadCommonFields(XmlDomNode& element, const WCHAR* reason, Job& job) {
    job.clientJobId = ChildText(element, u"clientjobID");
    job.jobName = ChildText(element, u"jobName");
    job.owner = ChildText(element, u"jobOwner");
    if (HasChild(element, reason)) job.state = StateOfKeyword(ChildText(element, reason));
}

}  // namespace

bool JobStatus::ReadCompletedJobsPage(const ByteBuffer& body, std::vector<_CompletedJob>& jobs) {
    std::vector<_CompletedJob> read;
    if (!ReadJobsPage(body, "<completedJobs>", u"completedJobs", [&](XmlDomNode& element) {
            if (read.size() == kMaxJobs) return false;
            _CompletedJob job;
            ReadCommonFields(element, u"completionReason", job);
            job.completionTime = FormatSecondsSince1970(ChildText(element, u"completionTime"));
            read.push_back(job);
            return true;
        })) {
        return false;
    }
    jobs.insert(jobs.end(), read.begin(), read.end());
    return true;
}

bool JobStatus::ReadActiveJobsPage(const ByteBuffer& body, std::vector<_ActiveJob>& jobs) {
    std::vector<_ActiveJob> read;
    if (!ReadJobsPage(body, "<activeJobs>", u"activeJobs", [&](XmlDomNode& element) {
            if (read.size() == kMaxJobs) return false;
            _ActiveJob job;
            ReadCommonFields(element, u"activeReason", job);
            job.submitTime = FormatSecondsSince1970(ChildText(element, u"submissionTime"));
            std::unique_ptr<XmlDomNode> copies = element.FindNamedChildElementNode(CZString(u"copies"));
            if (copies && *copies) job.copies = copies->GetLongValue();
            job.jobId = ChildText(element, u"jobID");
            read.push_back(job);
            return true;
        })) {
        return false;
    }
    jobs.insert(jobs.end(), read.begin(), read.end());
    return true;
}

bool JobStatus::GetQuentaJobStatus(std::vector<_ActiveJob>& active, std::vector<_CompletedJob>& completed) {
    try {
        ByteBuffer body;
        if (ComsDelayLoad::DownloadHttpContent(GetStopEvent(), kHttpTimeoutMilliseconds, GetPortName(),
                                               CZString(u"device.xml?completedjobstatus=1&joblimit=20"), body, true,
                                               nullptr, nullptr) &&
            !body.empty() && !ReadCompletedJobsPage(body, completed)) {
            return false;
        }
        body.clear();
        if (!ComsDelayLoad::DownloadHttpContent(GetStopEvent(), kHttpTimeoutMilliseconds, GetPortName(),
                                                CZString(u"device.xml?activejobstatus=1"), body, true, nullptr,
                                                nullptr) ||
            body.empty()) {
            return true;
        }
        return ReadActiveJobsPage(body, active);
    } catch (const std::exception&) {
        return false;
    }
}

// ---- Job lists over SNMP -------------------------------------------------------------------------------------------

DataModelIds::tagValueEnum JobStatus::StateOfCode(INT32 code) {
    switch (code) {
        case 3:
        case 7: return ValueIds::kJobState_JobPrinting;
        case 6: return ValueIds::kJobState_JobQueuedForMarker;
        case 8:
        case 11: return ValueIds::kJobState_JobRestartable;
        case 12: return ValueIds::kJobState_JobHoldUntilSpecified;
        case 13: return ValueIds::kJobState_PrinterStopped;
        case 17: return ValueIds::kJobState_JobCompletedSuccessfully;
        case 99: return ValueIds::kJobState_JobCanceledAtDevice;
        default:
            return DataModelIds::VALUE_ANY;
    }
}

CZString JobStatus::FormatDateAndTime(const WCHAR* value, int length) {
    if (value == nullptr || length < 7) return CZString();
    int octets[7];
    for (int i = 0; i < 7; ++i) {
        octets[i] = OctetOf(value[i]);
        if (octets[i] < 0) return CZString();
    }
    const int year = octets[0] * 256 + octets[1];
    const int month = octets[2], day = octets[3], hour = octets[4], minutes = octets[5], seconds = octets[6];
    if (month < 1 || month > 12 || day < 1 || hour > 23 || minutes > 59 || seconds > 60) return CZString();
    if (day > ZDateTime::ZDaysInMonth(year, static_cast<ZLR_MONTH_ENUM>(month))) return CZString();
    tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minutes;
    fields.tm_sec = seconds;
    // Weekday and day of the year for the locale's formats; timegm moves no field.
    tm copy = fields;
    if (timegm(&copy) != static_cast<time_t>(-1)) {
        fields.tm_wday = copy.tm_wday;
        fields.tm_yday = copy.tm_yday;
    }
    return Format(fields);
}

bool JobStatus::ReadJobRowIndex(const WCHAR* oid, const WCHAR* column, JobRowIndex& index) {
    const std::vector<unsigned long> arcs = ComsDelayLoad::OidSuffix(oid, column);
    if (arcs.size() < 3 || arcs[0] > static_cast<unsigned long>(INT_MAX) ||
        arcs[1] > static_cast<unsigned long>(INT_MAX)) {
        return false;
    }
    index.a = static_cast<int>(arcs[0]);
    index.b = static_cast<int>(arcs[1]);
    index.rest = Joined(arcs, 2, arcs.size());
    return true;
}

namespace {

// The length of P in a first row's R: the text before the last "." that is
// followed by the arc 58 (0 without one); -1 beyond the limit.
int OstrelPrefixLength(const CZString& rest) {
    const WCHAR* text = rest.c_str();
    for (int i = rest.GetLength() - 3; i >= 0; --i) {
        if (text[i] == u'.' && text[i + 1] == u'5' && text[i + 2] == u'8' &&
            (text[i + 3] == u'.' || text[i + 3] == 0)) {
            return i > JobStatus::kMaxPrefixLength ? -1 : i;
        }
    }
    return 0;
}

}  // namespace

bool JobStatus::SplitOstrelRest(const CZString& rest, int& prefixLength, CZString& prefix, CZString& jobId) {
    if (prefixLength < 0) {
        const int length = OstrelPrefixLength(rest);
        if (length < 0) return false;
        prefixLength = length;
    }
    if (prefixLength > rest.GetLength()) return false;
    prefix = rest.Left(prefixLength);
    jobId = rest.GetLength() > prefixLength + 4 ? rest.Mid(prefixLength + 4) : CZString();
    return jobId.GetLength() <= kMaxJobIdLength;
}

void JobStatus::ReadJobTable(bool ostrel, int completedIndex, std::vector<_ActiveJob>& active,
                             std::vector<_CompletedJob>& completed) {
    ComsDelayLoad::SnmpSession snmp;
    snmp.UseCommunity(m_readCommunity);
    const CZString address = GetPortName();
    const CZString column(kJobNameColumn);
    int prefixLength = -1;
    CZString prefix;
    snmp.Walk(
        address, column,
        [&](const SimpleOID& row) {
            if (active.size() == kMaxJobs && completed.size() == kMaxJobs) return true;
            JobRowIndex index;
            if (!ReadJobRowIndex(row.oid, column.c_str(), index)) return false;
            const bool isCompleted = index.a == completedIndex;
            if ((isCompleted ? completed.size() : active.size()) == kMaxJobs) return false;
            // The row's index for the other columns and tables.
            CZString rowIndex;
            CZString jobId;
            if (ostrel) {
                CZString rowPrefix;
                int length = prefixLength;
                if (!SplitOstrelRest(index.rest, length, rowPrefix, jobId)) return false;
                if (prefixLength < 0) {
                    prefixLength = length;
                    prefix = rowPrefix;
                }
                rowIndex.Format(u"%d.%d.%s.58.%s", index.a, index.b, prefix.c_str(), jobId.c_str());
            } else {
                if (index.rest.GetLength() > kMaxFennicRestLength) return false;
                jobId = index.rest;
                rowIndex.Format(u"%d.%d.%s", index.a, index.b, index.rest.c_str());
            }
            auto name = [&](const WCHAR* table, int columnNumber) {
                CZString text;
                text.Format(u"%s.%d.%s", table, columnNumber, rowIndex.c_str());
                return text;
            };
            auto stringName = [&](INT32 number) {
                CZString text;
                text.Format(u"%s.%d.%d.3", kStringTable, index.a, number);
                return text;
            };
            SimpleOID first[3];
            if (!MakeRecord(stringName(row.intValue), first[0]) || !MakeRecord(name(kJobTable, 6), first[1]) ||
                !MakeRecord(name(kJobTable, 4), first[2])) {
                return false;
            }
            snmp.GetMany(address, first, 3);
            SimpleOID second[4];
            if (!MakeRecord(stringName(first[1].intValue), second[0]) || !MakeRecord(name(kJobTable, 9), second[1]) ||
                !MakeRecord(isCompleted ? name(kCompletedJobTable, 7) : name(kActiveJobTable, 10), second[2]) ||
                !MakeRecord(isCompleted ? name(kJobTable, 10) : name(kActiveJobTable, 4), second[3])) {
                return false;
            }
            snmp.GetMany(address, second, 4);

            const tagValueEnum state = StateOfCode(second[1].intValue);
            if (isCompleted) {
                _CompletedJob job;
                job.jobName = first[0].value;
                job.owner = second[0].value;
                job.state =
                    (second[3].intValue & kCancelledBits) != 0 ? ValueIds::kJobState_JobCanceledAtDevice : state;
                job.completionTime = FormatDateAndTime(second[2].value, second[2].length);
                completed.push_back(job);
            } else {
                _ActiveJob job;
                job.jobName = first[0].value;
                job.owner = second[0].value;
                job.state = state;
                job.copies = second[3].intValue;
                job.submitTime = FormatDateAndTime(second[2].value, second[2].length);
                job.jobId = jobId;
                active.push_back(job);
            }
            return false;
        },
        static_cast<int>(2 * kMaxJobs));
}

bool JobStatus::GetOstrelJobStatus(std::vector<_ActiveJob>& active, std::vector<_CompletedJob>& completed) {
    int device = -1;
    {
        ComsDelayLoad::SnmpSession snmp;
        snmp.UseCommunity(m_readCommunity);
        const CZString column(kHrDeviceType);
        snmp.Walk(
            GetPortName(), column,
            [&](const SimpleOID& row) {
                CZString type(row.value);
                type.TrimLeft(u'.');
                if (type.Compare(kJobDeviceType) != 0) return false;
                const std::vector<unsigned long> arcs = ComsDelayLoad::OidSuffix(row.oid, column.c_str());
                if (arcs.empty() || arcs.back() > static_cast<unsigned long>(INT_MAX)) return true;
                device = static_cast<int>(arcs.back());
                return true;
            },
            SnmpWalk::kDefaultMaxRows);
    }
    if (device < 0) return false;
    ReadJobTable(true, device, active, completed);
    return true;
}

bool JobStatus::GetFennicJobStatus(std::vector<_ActiveJob>& active, std::vector<_CompletedJob>& completed) {
    ReadJobTable(false, kFennicCompletedIndex, active, completed);
    return true;
}

// ---- Data model ----------------------------------------------------------------------------------------------------

bool JobStatus::UpdateDataModelWithBidiInfo() {
    ZLR_OWN_RESOURCE(m_resultLock);
    if (!m_bApplyPending) return true;
    if (HasBasicDeviceService() && !m_jobDocument.empty()) {
        if (m_pIntegrators == nullptr) return true;
        m_pIntegrators->ImportZsdfDocument(m_jobDocument, {}, ValueId(DataModelIds::VALUE_ANY),
                                           AttributeTranslator::E_EXTERNAL_DATA_MAY_BE_OLD_VERSION,
                                           AttributeTranslator::E_ACTION_REPLACE);
        m_bApplyPending = false;
        return true;
    }
    if (GetFeatureServices() == nullptr) return true;
    WriteListsIntoDataModel();
    m_bApplyPending = false;
    return true;
}

void JobStatus::WriteListsIntoDataModel() {
    FeatureServices& services = *GetFeatureServices();
    std::unique_ptr<TransactionRef> transaction = services.GetOpenTransactionRef();
    {
        MassSetScope massSet(services);
        ListOfValuesRef active = services.GetListOfValues(At(kFeatureActiveJobs));
        for (unsigned n = active.GetNumItems(); n > 0; --n) active.DeleteItem(0u);
        for (const _ActiveJob& job : m_activeJobs) {
            ListOfFeaturesRef item = active.CreateListOfFeatures();
            item.GetStringFeature(Feature(FeatureIds::kJobName)).SetValue(job.jobName);
            item.GetStringFeature(Feature(FeatureIds::kJobOriginatingUserName)).SetValue(job.owner);
            item.GetOptionFeature(Feature(FeatureIds::kJobState)).SetValue(ValueId(job.state));
            item.GetIntegerFeature(Feature(FeatureIds::kJobCopies)).SetValue(job.copies);
            item.GetStringFeature(Feature(FeatureIds::kZdrvJobSubmitTime)).SetValue(job.submitTime);
            item.GetStringFeature(Feature(FeatureIds::kZdrvJobStringIdentifier)).SetValue(job.jobId);
        }
        ListOfValuesRef completed = services.GetListOfValues(At(kFeatureCompletedJobs));
        for (unsigned n = completed.GetNumItems(); n > 0; --n) completed.DeleteItem(0u);
        for (const _CompletedJob& job : m_completedJobs) {
            ListOfFeaturesRef item = completed.CreateListOfFeatures();
            item.GetStringFeature(Feature(FeatureIds::kZdrvJobId)).SetValue(job.clientJobId);
            item.GetStringFeature(Feature(FeatureIds::kJobName)).SetValue(job.jobName);
            item.GetStringFeature(Feature(FeatureIds::kJobOriginatingUserName)).SetValue(job.owner);
            item.GetOptionFeature(Feature(FeatureIds::kJobState)).SetValue(ValueId(job.state));
            item.GetStringFeature(Feature(FeatureIds::kZdrvJobCompleteTime)).SetValue(job.completionTime);
        }
    }
    transaction->Close(true);
}

// ---- Termination and completed-job look-up ------------------------------------------------------------------------

int JobStatus::TerminateJob(const CZString& jobId) {
    switch (GetProductData().GetControllerFamily()) {
        case ProductData::kFamilyOstrel:
        case ProductData::kFamilyFennic:
        case ProductData::kFamilyCaldris:
            return TerminateJob_SNMP(jobId);
        default:
            return 0;
    }
}

bool JobStatus::BuildOstrelCancelSuffix(const CZString& firstRowRest, const CZString& jobId, CZString& suffix) {
    const int prefixLength = OstrelPrefixLength(firstRowRest);
    if (prefixLength < 0) return false;
    const CZString prefix = firstRowRest.Left(prefixLength);
    // P with its leading dot; n + 2 arcs in P.58.J without that dot.
    const CZString dotted = prefix.IsEmpty() ? CZString() : CZString(u".") + prefix;
    const int n = CountDots(dotted) + CountDots(jobId);
    suffix.Format(u".1.%d%s.58.%s", n + 2, dotted.c_str(), jobId.c_str());
    return true;
}

int JobStatus::TerminateJob_SNMP(const CZString& jobId) {
    // A job id that is no dotted number would name no job of the table.
    if (!IsDottedNumber(jobId)) return -100;
    const int family = GetProductData().GetControllerFamily();
    const CZString address = GetPortName();
    ComsDelayLoad::SnmpSession reader;
    reader.UseCommunity(m_readCommunity);
    ComsDelayLoad::SnmpSession writer;
    writer.UseCommunity(m_writeCommunity);

    CZString suffix;
    if (family == ProductData::kFamilyFennic) {
        suffix = CZString(u".101.8.") + jobId;
    } else {
        SimpleOID first;
        const CZString column(kJobNameColumn);
        MakeRecord(column, first);
        if (!reader.GetNext(address, column.c_str(), first)) return -1;
        JobRowIndex index;
        if (!ReadJobRowIndex(first.oid, column.c_str(), index)) return -1;
        if (!BuildOstrelCancelSuffix(index.rest, jobId, suffix)) return -1;
    }
    SimpleOID request;
    if (!MakeRecord(CZString(kCancelRequest) + suffix, request)) return -100;
    request.type = SNMP_TYPE_INTEGER;
    request.intValue = kCancelValue;
    request.length = 4;
    if (!writer.Set(address, request)) return -100;
    Sleep(kTerminationWaitMilliseconds);
    SimpleOID status;
    if (!MakeRecord(CZString(kCancelStatus) + suffix, status)) return 0;
    return reader.Get(address, status) ? 1 : 0;
}

CZString JobStatus::BuildJobMonitoringName(const CZString& clientJobId) {
    CZString name(kJobMonitoringJobTable);
    for (int i = 0; i < clientJobId.GetLength(); ++i) {
        CZString arc;
        arc.Format(u".%d", static_cast<int>(clientJobId.c_str()[i]));
        name += arc;
        if (name.GetLength() > kMaxObjectNameLength) return CZString();
    }
    return name;
}

bool JobStatus::FindQuentaCompletedJob(_CompletedJob& job) {
    const double version = GetProductData().GetPlatformVersion();
    if (version >= 3.7) {
        UpdateImmediately();
        ZLR_OWN_RESOURCE(m_resultLock);
        for (const _CompletedJob& held : m_completedJobs) {
            if (held.clientJobId.CompareNoCase(job.clientJobId.c_str()) == 0) {
                job = held;
                return true;
            }
        }
    }
    {
        ZLR_OWN_RESOURCE(m_resultLock);
        if (!m_completedJobs.empty()) return false;
    }
    if (version > 3.7) return false;
    SimpleOID record;
    if (!MakeRecord(BuildJobMonitoringName(job.clientJobId), record)) return false;
    ComsDelayLoad::SnmpSession snmp;
    snmp.UseCommunity(m_readCommunity);
    if (!snmp.Get(GetPortName(), record)) return false;
    job.state = ValueIds::kJobState_JobCompletedSuccessfully;
    return true;
}
