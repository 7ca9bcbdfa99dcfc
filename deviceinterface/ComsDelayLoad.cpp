#include "deviceinterface/ComsDelayLoad.h"
#include <new>
#include "communications/commdll/GetPrinterElementsResponse.h"
#include "communications/commdll/CSNMPTransaction.h"
#include "communications/commdll/PrintingDevice.h"
#include "communications/commdll/SnmpWalk.h"
#include "communications/commdll/ZHttp.h"
#include "utilitiesstaticlib/DelayLoad.h"
#include "platform/process/WinLibrary.h"

namespace ComsDelayLoad {

namespace {

DelayLoadedLibrary g_coms("kqcoms.dll");

// Indexes into kNames.
enum Operation : unsigned {
    kHttpConstruct,
    kHttpConstructWithTimeout,
    kHttpDownload,
    kGetPrinterElements,
    kResponseDestroy,
    kDeviceConstruct,
    kDeviceDestroy,
    kDeviceIdentify,
    kWrapIPv6Url,
    kOperationCount
};

const char* const kNames[kOperationCount] = {
    "_ZN5ZHttpC1EPvP6HWND__",                                              // ZHttp(HANDLE, HWND)
    "_ZN5ZHttpC1EPvjP6HWND__",                                             // ZHttp(HANDLE, DWORD, HWND)
    "_ZN5ZHttp19DownloadHttpContentERK8CZStringS2_R10ByteBufferbPKDsS6_",  // remembered protocol
    "_ZN15ZelorWsdRequest18GetPrinterElementsERK8CZStringN26GetPrinterElementsResponse27GetPrinterElementsGroupEnumE",
    "_ZN26GetPrinterElementsResponseD1Ev",
    "_ZN14PrintingDeviceC1Ev",
    "_ZN14PrintingDeviceD1Ev",
    "_ZN14PrintingDevice17GetIdentificationERK8CZStringbbbS2_",
    "_ZN10CIPAddress19WrapIPv6URLIfNeededER8CZString",
};

template <typename Function>
Function Bind(Operation operation) {
    return PlatformProcAs<Function>(g_coms.Resolve(kNames[operation]));
}

// The response as ZelorWsdRequest::GetPrinterElements returns it (a
// std::unique_ptr: one pointer, returned through memory because it is not
// trivially destructible), destroyed through the bound destructor.
class ResponseHolder {
public:
    ResponseHolder() = default;
    ResponseHolder(const ResponseHolder&) = delete;
    ResponseHolder& operator=(const ResponseHolder&) = delete;
    ~ResponseHolder() {
        if (m_response == nullptr) return;
        Bind<void (*)(GetPrinterElementsResponse*)>(kResponseDestroy)(m_response);
        ::operator delete(m_response);
    }
    const GetPrinterElementsResponse* Get() const { return m_response; }

private:
    GetPrinterElementsResponse* m_response = nullptr;
};
static_assert(sizeof(ResponseHolder) == sizeof(std::unique_ptr<GetPrinterElementsResponse>),
              "the holder stands for the returned std::unique_ptr");

// PrintingDevice is polymorphic and its type information lives in kqcoms:
// the bound calls take the object as plain storage, and the one member read
// is kept from the sanitizer's dynamic-type check, which would name that
// type information from here.
#define KQ_NO_DYNAMIC_TYPE_CHECK __attribute__((no_sanitize("vptr")))

// A PrintingDevice in storage of its own, destroyed through the bound destructor.
class DeviceHolder {
public:
    DeviceHolder() : m_storage(::operator new(sizeof(PrintingDevice))) {
        try {
            Bind<void (*)(void*)>(kDeviceConstruct)(m_storage);
        } catch (...) {
            ::operator delete(m_storage);
            throw;
        }
    }
    DeviceHolder(const DeviceHolder&) = delete;
    DeviceHolder& operator=(const DeviceHolder&) = delete;
    ~DeviceHolder() {
        Bind<void (*)(void*)>(kDeviceDestroy)(m_storage);
        ::operator delete(m_storage);
    }
    void* Storage() const { return m_storage; }
    KQ_NO_DYNAMIC_TYPE_CHECK void Read(CZString& model, CZString& systemObjectId) const {
        const PrintingDevice* device = static_cast<const PrintingDevice*>(m_storage);
        model = device->m_Model;
        systemObjectId = device->m_SysObjectID;
    }

private:
    void* m_storage;
};

SnmpAnswer AnswerOf(const SimpleOID& record) {
    SnmpAnswer answer;
    answer.oid = CZString(record.oid);
    answer.type = record.type;
    answer.intValue = record.intValue;
    answer.length = record.length;
    const size_t units = record.length < 0 ? 0 : record.length > 256 ? 256 : static_cast<size_t>(record.length);
    answer.value.assign(record.value, record.value + units);
    return answer;
}

}  // namespace

const char* const* BoundOperationNames(unsigned& count) {
    count = kOperationCount;
    return kNames;
}

bool DownloadHttpContent(HANDLE stopEvent, DWORD timeoutMilliseconds, const CZString& host, const CZString& path,
                         ByteBuffer& output, bool direct, const WCHAR* user, const WCHAR* password) {
    // ZHttp is trivially destructible: its storage needs no destructor call.
    alignas(ZHttp) unsigned char storage[sizeof(ZHttp)];
    ZHttp* http = reinterpret_cast<ZHttp*>(storage);
    if (timeoutMilliseconds != 0) {
        Bind<void (*)(ZHttp*, HANDLE, DWORD, HWND)>(kHttpConstructWithTimeout)(http, stopEvent, timeoutMilliseconds,
                                                                               nullptr);
    } else {
        Bind<void (*)(ZHttp*, HANDLE, HWND)>(kHttpConstruct)(http, stopEvent, nullptr);
    }
    typedef bool (*Download)(ZHttp*, const CZString&, const CZString&, ByteBuffer&, bool, const WCHAR*, const WCHAR*);
    return Bind<Download>(kHttpDownload)(http, host, path, output, direct, user, password);
}

bool GetPrinterStatus(const CZString& printerAddress, PrinterStatusAnswer& answer) {
    typedef ResponseHolder (*Request)(const CZString&, GetPrinterElementsResponse::GetPrinterElementsGroupEnum);
    const ResponseHolder response =
        Bind<Request>(kGetPrinterElements)(printerAddress, GetPrinterElementsResponse::PrinterStatus);
    if (response.Get() == nullptr) return false;
    const PrinterStatusGroupData* status = response.Get()->GetPrinterStatus();
    if (status == nullptr) return false;
    answer.printerCurrentTime = status->GetPrinterCurrentTime();
    answer.changeCounterPresent = status->CbrChangeCounterPresent();
    answer.changeCounter = answer.changeCounterPresent ? status->GetCbrChangeCounter() : -1;
    return true;
}

bool IdentifyDevice(const CZString& address, bool pingFirst, bool askSubnet, bool useBasicDeviceService,
                    const CZString& community, CZString& model, CZString& systemObjectId) {
    DeviceHolder device;
    typedef bool (*Identify)(void*, const CZString&, bool, bool, bool, const CZString&);
    if (!Bind<Identify>(kDeviceIdentify)(device.Storage(), address, pingFirst, askSubnet, useBasicDeviceService,
                                         community)) {
        return false;
    }
    device.Read(model, systemObjectId);
    return true;
}

// ---- SNMP -----------------------------------------------------------------------------------------------------

namespace {

enum SnmpOperation : unsigned {
    kSnmpConstruct,
    kSnmpDestroy,
    kSnmpInitialize,
    kSnmpGet,
    kSnmpGetMany,
    kSnmpGetNext,
    kSnmpSet,
    kSnmpWalk,
    kSnmpSuffix,
    kSnmpOperationCount
};

const char* const kSnmpNames[kSnmpOperationCount] = {
    "_ZN16CSNMPTransactionC1EPv",                                                // CSNMPTransaction(HANDLE)
    "_ZN16CSNMPTransactionD1Ev",
    "_ZN16CSNMPTransaction10initializeEPKcS1_",
    "_ZN16CSNMPTransaction13ExecuteOneOIDERK8CZStringP9SimpleOID",
    "_ZN16CSNMPTransaction14ExecuteMultOIDERK8CZStringP17MultiSimpleObject",
    "_ZN16CSNMPTransaction17ExecuteGetNextOIDERK8CZStringPKDsP9SimpleOID",
    "_ZN16CSNMPTransaction16ExecuteSetOneOIDERK8CZStringP9SimpleOID",
    "_ZN8SnmpWalk4WalkER16CSNMPTransactionRK8CZStringS4_RKSt8functionIFbRK9SimpleOIDEEi",
    "_ZN8SnmpWalk6SuffixEPKDsS1_",
};

// The transaction is polymorphic and its type information lives in kqcoms:
// every bound call takes it as plain storage.
template <typename Function>
Function BindSnmp(SnmpOperation operation) {
    return PlatformProcAs<Function>(g_coms.Resolve(kSnmpNames[operation]));
}

}  // namespace

const char* const* BoundSnmpOperationNames(unsigned& count) {
    count = kSnmpOperationCount;
    return kSnmpNames;
}

SnmpSession::SnmpSession(HANDLE stopEvent) : m_storage(::operator new(sizeof(CSNMPTransaction))) {
    try {
        BindSnmp<void (*)(void*, HANDLE)>(kSnmpConstruct)(m_storage, stopEvent);
    } catch (...) {
        ::operator delete(m_storage);
        throw;
    }
}

SnmpSession::~SnmpSession() {
    BindSnmp<void (*)(void*)>(kSnmpDestroy)(m_storage);
    ::operator delete(m_storage);
}

void SnmpSession::UseCommunity(const CZString& community) {
    if (community.IsEmpty()) return;
    const std::vector<char> name = community.GetAsMultiByte();
    BindSnmp<bool (*)(void*, const char*, const char*)>(kSnmpInitialize)(m_storage, name.data(), name.data());
}

bool SnmpSession::Get(const CZString& address, SimpleOID& record) {
    return BindSnmp<bool (*)(void*, const CZString&, SimpleOID*)>(kSnmpGet)(m_storage, address, &record);
}

bool SnmpSession::GetMany(const CZString& address, SimpleOID* records, int count) {
    MultiSimpleObject many{records, count};
    return BindSnmp<bool (*)(void*, const CZString&, MultiSimpleObject*)>(kSnmpGetMany)(m_storage, address, &many);
}

bool SnmpSession::GetNext(const CZString& address, const WCHAR* startOid, SimpleOID& record) {
    return BindSnmp<bool (*)(void*, const CZString&, const WCHAR*, SimpleOID*)>(kSnmpGetNext)(m_storage, address,
                                                                                            startOid, &record);
}

bool SnmpSession::Set(const CZString& address, SimpleOID& record) {
    return BindSnmp<bool (*)(void*, const CZString&, SimpleOID*)>(kSnmpSet)(m_storage, address, &record);
}

SnmpWalk::End SnmpSession::Walk(const CZString& address, const CZString& column, const SnmpWalk::Visitor& visit,
                                int maxRows) {
    typedef SnmpWalk::End (*WalkFunction)(void*, const CZString&, const CZString&, const SnmpWalk::Visitor&, int);
    return BindSnmp<WalkFunction>(kSnmpWalk)(m_storage, address, column, visit, maxRows);
}

bool SnmpSession::Get(const CZString& address, const CZString& oid, SnmpAnswer& answer) {
    SimpleOID record{};
    const int units = oid.GetLength() < 511 ? oid.GetLength() : 511;
    for (int i = 0; i < units; ++i) record.oid[i] = oid.c_str()[i];
    if (!Get(address, record)) return false;
    record.oid[511] = 0;
    record.value[255] = 0;
    answer = AnswerOf(record);
    return true;
}

SnmpWalk::End SnmpSession::WalkAnswers(const CZString& address, const CZString& column, const AnswerVisitor& visit,
                                       int maxRows) {
    return Walk(address, column, [&visit](const SimpleOID& row) { return visit(AnswerOf(row)); }, maxRows);
}

std::vector<unsigned long> OidSuffix(const WCHAR* oid, const WCHAR* column) {
    typedef std::vector<unsigned long> (*SuffixFunction)(const WCHAR*, const WCHAR*);
    return BindSnmp<SuffixFunction>(kSnmpSuffix)(oid, column);
}
bool WrapIPv6URLIfNeeded(CZString& url) { return Bind<bool (*)(CZString&)>(kWrapIPv6Url)(url); }

}  // namespace ComsDelayLoad
