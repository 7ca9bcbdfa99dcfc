#include "communications/commdll/CSNMPTransaction.h"
#include "communications/commdll/CErrorMap.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include "communications/commdll/CIPAddress.h"
#include "communications/commdll/CSNMPMediator.h"
#include "communications/commdll/CUtilBase.h"
#include "communications/commdll/CZlrSNMPV3.h"
#include "communications/commdll/CommDllMain.h"
#include "utilities/utilitiesdll/machine/DriverLoadedContext.h"
#include "utilities/utilitiesdll/threads/RevertToPrinterSelfWrapper.h"
#include "utilities/utilitiesdll/threads/ZMutex.h"
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"
#include "platform/process/WinThread.h"

const WCHAR* const CSNMPTransaction::kVersionMemoryKey = u"Software\\Zelor\\utility\\snmp";

namespace {

constexpr int kV3MutexWaits = 101;
constexpr DWORD kV3MutexWaitMs = 100;

std::mutex g_orderLock;
SNMP_VERSION_SUPPORTED g_order[3] = {SNMP_V1, SNMP_V3_SHA, SNMP_V3_MD5};

// A lock with a bounded wait, made of a mutex and a condition variable:
// std::timed_mutex waits through pthread_mutex_clocklock, which
// ThreadSanitizer (LLVM 14) does not see, so it would report every access
// the lock guards.
class TimedProcessLock {
public:
    bool try_lock_for(std::chrono::milliseconds wait) {
        std::unique_lock<std::mutex> guard(m_lock);
        if (!m_freed.wait_for(guard, wait, [this] { return !m_held; })) return false;
        m_held = true;
        return true;
    }
    void unlock() {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_held = false;
        }
        m_freed.notify_one();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_freed;
    bool m_held = false;
};

// net-snmp keeps process-wide state: one SNMPv3 step at a time in the
// process, whatever the machine-wide mutex answers.
TimedProcessLock& V3ProcessLock() {
    static auto* lock = new TimedProcessLock();
    return *lock;
}

bool EventSet(HANDLE event) { return event != nullptr && WaitForSingleObject(event, 0) == WAIT_OBJECT_0; }

// Holds both SNMPv3 locks for one step; a set stop event ends the waits.
class V3Lock {
public:
    explicit V3Lock(HANDLE stopEvent = nullptr) : m_mutex(CZString(u"Z_SNMPV3_MUTEX")) {
        for (int i = 0; i < kV3MutexWaits && !m_process; ++i) {
            if (EventSet(stopEvent)) return;
            m_process = V3ProcessLock().try_lock_for(std::chrono::milliseconds(kV3MutexWaitMs));
        }
        if (!m_process) return;
        for (int i = 0; i < kV3MutexWaits && !EventSet(stopEvent); ++i) {
            // Owned, abandoned, failed or no mutex: only a time-out waits on.
            if (m_mutex.Wait(kV3MutexWaitMs) != WAIT_TIMEOUT) {
                m_acquired = true;
                return;
            }
        }
    }
    ~V3Lock() {
        if (m_process) V3ProcessLock().unlock();
    }
    bool Acquired() const { return m_acquired; }

private:
    ZMutex m_mutex;
    bool m_process = false;
    bool m_acquired = false;
};

void CopyName(char* field, const char* name) {
    std::memset(field, 0, 640);
    if (name != nullptr) std::strncpy(field, name, 639);
}

// The calling thread's code, left in place for the caller.
DWORD PeekLastError() {
    SXError error;
    CErrorMap::GetInstance()->GetErrorObj(error);
    CErrorMap::GetInstance()->SetErrorCode(error.code);
    return error.code;
}

void ClearLastError() { CErrorMap::GetInstance()->SetErrorCode(0); }

bool InSpooler() { return DriverLoadedContext().IsSpoolerContext(); }

// 3 (unknown) when absent or unreadable.
DWORD ReadVersionValue(HKEY hive, const CZString& deviceAddress, bool& present) {
    present = false;
    HKEY key = nullptr;
    if (RegOpenKeyExW(hive, CSNMPTransaction::kVersionMemoryKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return SNMP_VERSION_UNKNOWN;
    }
    DWORD type = 0, value = SNMP_VERSION_UNKNOWN, size = sizeof value;
    LSTATUS status = RegQueryValueExW(key, deviceAddress, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    if (status == ERROR_FILE_NOT_FOUND) return SNMP_VERSION_UNKNOWN;
    present = true;
    if (status != ERROR_SUCCESS || type != REG_BINARY || size != 4 || value > SNMP_VERSION_UNKNOWN) {
        return SNMP_VERSION_UNKNOWN;
    }
    return value;
}

}  // namespace

CSNMPTransaction::CSNMPTransaction(HANDLE stopEvent) : m_stopEvent(stopEvent) {}

CSNMPTransaction::CSNMPTransaction(CSNMPMediator* mediator) : m_mediator(mediator), m_ownsMediator(false) {}

CSNMPTransaction::CSNMPTransaction(const char* readCommunity, const char* writeCommunity) {
    setCommunityNames(readCommunity, writeCommunity);
}

CSNMPTransaction::~CSNMPTransaction() {
    if (m_ownsMediator) delete m_mediator;
    m_requests.clear();
    if (m_v3) {
        V3Lock lock;
        m_v3.reset();
    }
}

void CSNMPTransaction::setCommunityNames(const char* readCommunity, const char* writeCommunity) {
    CopyName(m_readCommunity, readCommunity);
    CopyName(m_writeCommunity, writeCommunity);
    m_namesGiven = true;
    m_requests.clear();  // the cached objects carry the old names
}

bool CSNMPTransaction::initialize(const char* readCommunity, const char* writeCommunity) {
    if (readCommunity == nullptr || writeCommunity == nullptr || *readCommunity == 0 || *writeCommunity == 0) {
        return false;
    }
    setCommunityNames(readCommunity, writeCommunity);
    return true;
}

bool CSNMPTransaction::initialize(const CZString& deviceAddress, const char* readCommunity,
                                  const char* writeCommunity) {
    if (!initialize(readCommunity, writeCommunity)) return false;
    SelectDevice(deviceAddress);
    return true;
}

void CSNMPTransaction::SetSNMPV3AuthProtocolDefault(SNMP_VERSION_SUPPORTED version) {
    std::lock_guard<std::mutex> guard(g_orderLock);
    g_order[0] = SNMP_V1;
    if (version == SNMP_V3_MD5) {
        g_order[1] = SNMP_V3_MD5;
        g_order[2] = SNMP_V3_SHA;
    } else if (version == SNMP_V3_SHA) {
        g_order[1] = SNMP_V3_SHA;
        g_order[2] = SNMP_V3_MD5;
    }
}

void CSNMPTransaction::GetFallbackOrder(SNMP_VERSION_SUPPORTED order[3]) {
    std::lock_guard<std::mutex> guard(g_orderLock);
    for (int i = 0; i < 3; ++i) order[i] = g_order[i];
}

void CSNMPTransaction::GetLastError(SXError& error) { CErrorMap::GetInstance()->GetErrorObj(error); }

bool CSNMPTransaction::Stopped() const { return EventSet(m_stopEvent); }

void CSNMPTransaction::SetBudget(int maxRequests, DWORD milliseconds) {
    m_requestsLeft = maxRequests < 0 ? 0 : maxRequests;
    m_budgetMilliseconds = milliseconds;
    m_budgetStart = GetTickCount();
}

bool CSNMPTransaction::Spend() {
    if (m_requestsLeft < 0) return true;
    if (m_requestsLeft == 0 || GetTickCount() - m_budgetStart >= m_budgetMilliseconds) {
        m_requestsLeft = 0;
        CErrorMap::GetInstance()->SetErrorCode(ZLR_SNMP_TIMEOUT);
        return false;
    }
    --m_requestsLeft;
    return true;
}

void CSNMPTransaction::SelectDevice(const CZString& deviceAddress) {
    if (m_deviceAddress.CompareNoCase(deviceAddress) != 0 || m_deviceAddress.IsEmpty()) {
        m_deviceAddress = deviceAddress;
        m_version = SNMP_VERSION_UNKNOWN;
    }
    if (m_version == SNMP_VERSION_UNKNOWN) m_version = ReadVersion(deviceAddress);
}

SNMP_VERSION_SUPPORTED CSNMPTransaction::ReadVersion(const CZString& deviceAddress) {
    // Read access only: creating the key in the machine hive is refused to
    // every account but the administrators'.
    const bool spooler = InSpooler();
    bool present = false;
    DWORD value = ReadVersionValue(spooler ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, deviceAddress, present);
    if (!present && !spooler && value == SNMP_VERSION_UNKNOWN) {
        value = ReadVersionValue(HKEY_LOCAL_MACHINE, deviceAddress, present);
    }
    return static_cast<SNMP_VERSION_SUPPORTED>(value);
}

void CSNMPTransaction::WriteVersion(const CZString& deviceAddress, DWORD version) {
    const bool spooler = InSpooler();
    RevertToPrinterSelfWrapper revert;
    if (spooler) revert.RemoveImpersonationToken();
    HKEY key = nullptr;
    if (RegCreateKeyExW(spooler ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, kVersionMemoryKey, 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return;  // the memory stays in the process only
    }
    RegSetValueExW(key, deviceAddress, 0, REG_BINARY, reinterpret_cast<const BYTE*>(&version), sizeof version);
    RegCloseKey(key);
}

void CSNMPTransaction::StoreVersion(const CZString& deviceAddress, SNMP_VERSION_SUPPORTED version) {
    if (version == m_version) return;
    m_version = version;
    WriteVersion(deviceAddress, version);
}

void CSNMPTransaction::ClearSnmpVersion(const CZString& deviceAddress) {
    WriteVersion(deviceAddress, SNMP_VERSION_UNKNOWN);
    if (m_deviceAddress.CompareNoCase(deviceAddress) == 0) m_version = SNMP_VERSION_UNKNOWN;
}

bool CSNMPTransaction::RunAllVersions(const CZString& deviceAddress, Operation operation, CSimpleOIDList* list,
                                      const WCHAR* startOid) {
    if (deviceAddress.IsBlank() || list == nullptr) return false;
    SelectDevice(deviceAddress);
    // A variant whose request the device could not decrypt had passed its
    // authentication: the other variant's refused digest that follows does
    // not hide that the privacy pass phrase or protocol failed.
    bool undecrypted = false;
    // Likewise a variant the device answered with an error status: the
    // time-out or refusal of a later variant does not make it silent.
    bool answered = false;
    auto run = [&](SNMP_VERSION_SUPPORTED version) {
        const int result = RunVersion(deviceAddress, operation, list, startOid, version);
        if (result != -1) return result;
        const DWORD error = PeekLastError();
        if (version == SNMP_V3_SHA || version == SNMP_V3_MD5) {
            if (error == ZLR_SNMPV3_DECRYPTION_FAILURE) undecrypted = true;
            if (error == ZLR_SNMP_NO_USABLE_RESPONSE) answered = true;
        }
        if (answered) {
            CErrorMap::GetInstance()->SetErrorCode(ZLR_SNMP_NO_USABLE_RESPONSE);
        } else if (error == ZLR_SNMPV3_AUTHENTICATION_FAILURE && undecrypted) {
            CErrorMap::GetInstance()->SetErrorCode(ZLR_SNMPV3_DECRYPTION_FAILURE);
        }
        return result;
    };
    const SNMP_VERSION_SUPPORTED remembered = m_version;
    if (remembered != SNMP_VERSION_UNKNOWN) {
        int result = run(remembered);
        if (result == 1) return true;
        if (result != -1) return false;
    }
    SNMP_VERSION_SUPPORTED order[3];
    GetFallbackOrder(order);
    for (SNMP_VERSION_SUPPORTED version : order) {
        if (Stopped() || m_requestsLeft == 0) return false;
        if (version == remembered) continue;
        int result = run(version);
        if (result == 1) return true;
        if (result == -2) return false;
    }
    return false;
}

int CSNMPTransaction::RunVersion(const CZString& deviceAddress, Operation operation, CSimpleOIDList* list,
                                 const WCHAR* startOid, SNMP_VERSION_SUPPORTED version) {
    if (Stopped() || !Spend()) return -1;
    if (version == SNMP_V1) return RunV1(deviceAddress, operation, list, startOid);
    if (version == SNMP_V3_SHA || version == SNMP_V3_MD5) return RunV3(deviceAddress, operation, list, version);
    return -1;
}

CSNMPUtilBase& CSNMPTransaction::CachedRequest(UtilityObjectID id) {
    std::unique_ptr<CSNMPUtilBase>& request = m_requests[id];
    if (!request) {
        CSimpleOIDList* none = nullptr;
        switch (id) {
            case UTIL_SIMPLE_GET:
                request = m_namesGiven ? std::make_unique<CSimpleSNMP>(none, m_readCommunity, m_writeCommunity)
                                       : std::make_unique<CSimpleSNMP>();
                break;
            case UTIL_MULTI_GET:
                request = m_namesGiven ? std::make_unique<CSimpleMultiSNMP>(none, m_readCommunity, m_writeCommunity)
                                       : std::make_unique<CSimpleMultiSNMP>();
                break;
            default:
                request = m_namesGiven ? std::make_unique<CSetMultiSNMP>(none, m_readCommunity, m_writeCommunity)
                                       : std::make_unique<CSetMultiSNMP>();
                break;
        }
    }
    return *request;
}

bool CSNMPTransaction::ExecuteV1Request(const CZString& deviceAddress, CSNMPUtilBase& request) {
    if (m_mediator == nullptr) {
        CIPAddress device(deviceAddress);
        m_mediator = new CSNMPMediator();
        m_ownsMediator = true;
        m_mediator->SetStopEvent(m_stopEvent);
        if (device.GetIPVer() == CIPAddress::IPV_4) m_mediator->Initialize(CZString(u"0.0.0.0"), 161);
        else if (device.GetIPVer() == CIPAddress::IPV_6) m_mediator->Initialize(CZString(u"::"), 161);
    }
    ClearLastError();
    return m_mediator->Execute(deviceAddress, request) > 0;
}

int CSNMPTransaction::RunV1(const CZString& deviceAddress, Operation operation, CSimpleOIDList* list,
                            const WCHAR* startOid) {
    ClearLastError();
    bool success;
    if (operation == OP_GET_NEXT) {
        CSimpleGetNextSNMP request = m_namesGiven
                                         ? CSimpleGetNextSNMP(nullptr, m_readCommunity, m_writeCommunity, startOid)
                                         : CSimpleGetNextSNMP(startOid);
        request.SetList(list);
        success = ExecuteV1Request(deviceAddress, request);
    } else {
        const UtilityObjectID id = operation == OP_GET ? UTIL_SIMPLE_GET
                                   : operation == OP_MULTI_GET ? UTIL_MULTI_GET : UTIL_MULTI_SET;
        CSNMPUtilBase& request = CachedRequest(id);
        request.SetList(list);
        success = ExecuteV1Request(deviceAddress, request);
        request.SetList(nullptr);
    }
    const DWORD error = PeekLastError();
    if (success || error == ZLR_SNMP_NO_USABLE_RESPONSE) StoreVersion(deviceAddress, SNMP_V1);
    if (success) return 1;
    return error == ZLR_SNMP_NO_USABLE_RESPONSE ? -2 : -1;
}

bool CSNMPTransaction::PrepareV3(SNMP_VERSION_SUPPORTED version) {
    if (!CommDllLoadCryptoLibrary()) return false;
    if (m_v3 && m_v3->getVersion() == version) return true;
    m_v3 = std::make_unique<CZlrSNMPV3>();
    if (!m_v3->initialize(version)) {
        m_v3.reset();
        return false;
    }
    m_v3->SetStopEvent(m_stopEvent);
    return true;
}

int CSNMPTransaction::RunV3(const CZString& deviceAddress, Operation operation, CSimpleOIDList* list,
                            SNMP_VERSION_SUPPORTED version) {
    V3Lock lock(m_stopEvent);
    if (!lock.Acquired() || !PrepareV3(version)) return -1;
    ClearLastError();
    const int result = RunV3Step(deviceAddress, operation, list, version);
    // The adapter's reason, or none after a success.
    CErrorMap::GetInstance()->SetErrorCode(result == 1    ? 0
                                           : result == -2 ? ZLR_SNMP_NO_USABLE_RESPONSE
                                                          : m_v3->getLastError());
    return result;
}

int CSNMPTransaction::RunV3Step(const CZString& deviceAddress, Operation operation, CSimpleOIDList* list,
                                SNMP_VERSION_SUPPORTED version) {
    switch (operation) {
        case OP_GET:
        case OP_GET_NEXT: {
            if (list->GetSize() != 1) return -1;
            SimpleOID& record = *list->GetItem(0);
            bool answered = operation == OP_GET ? m_v3->getOneOID(deviceAddress, record)
                                                : m_v3->getNextOID(deviceAddress, nullptr, record);
            if (!answered) return -1;
            StoreVersion(deviceAddress, version);
            return record.type == SNMP_TYPE_NULL ? -2 : 1;
        }
        case OP_MULTI_GET:
            if (!m_v3->getMultipleOIDs(deviceAddress, *list)) return -1;
            StoreVersion(deviceAddress, version);
            return 1;
        case OP_SET:
            if (!m_v3->setMultipleOIDs(deviceAddress, *list)) return -1;
            StoreVersion(deviceAddress, version);
            return 1;
    }
    return -1;
}

bool CSNMPTransaction::ExecuteOneOID(const CZString& deviceAddress, SimpleOID* record) {
    if (record == nullptr) return false;
    CSimpleOIDList list(false);
    list.AddItem(record);
    return RunAllVersions(deviceAddress, OP_GET, &list, nullptr);
}

bool CSNMPTransaction::ExecuteMultOID(const CZString& deviceAddress, CSimpleOIDList* list) {
    return RunAllVersions(deviceAddress, OP_MULTI_GET, list, nullptr);
}

bool CSNMPTransaction::ExecuteMultOID(const CZString& deviceAddress, MultiSimpleObject* records) {
    if (records == nullptr || records->records == nullptr || records->count < 0) return false;
    CSimpleOIDList list(false);
    for (int i = 0; i < records->count; ++i) list.AddItem(&records->records[i]);
    return RunAllVersions(deviceAddress, OP_MULTI_GET, &list, nullptr);
}

bool CSNMPTransaction::ExecuteMultOID(const CZString& deviceAddress, OIDMultiValuePair* pairs) {
    if (pairs == nullptr || pairs->entries == nullptr || pairs->count < 0) return false;
    CSimpleOIDList list(true);
    for (int i = 0; i < pairs->count; ++i) list.AddOID(pairs->entries[i].oid);
    if (!RunAllVersions(deviceAddress, OP_MULTI_GET, &list, nullptr)) return false;
    for (int i = 0; i < pairs->count; ++i) {
        const OIDMultiValueEntry& entry = pairs->entries[i];
        const SimpleOID& record = *list.GetItem(i);
        if (entry.integer != nullptr) {
            *entry.integer = record.intValue;
        } else if (entry.text != nullptr && entry.capacity > 0) {
            int c = 0;
            for (; c + 1 < entry.capacity && c < 255 && record.value[c] != 0; ++c) entry.text[c] = record.value[c];
            entry.text[c] = 0;
        }
    }
    return true;
}

bool CSNMPTransaction::ExecuteGetNextOID(const CZString& deviceAddress, const WCHAR* startOid, SimpleOID* record) {
    if (record == nullptr) return false;
    CSimpleOIDList list(false);
    list.AddItem(record);
    return RunAllVersions(deviceAddress, OP_GET_NEXT, &list, startOid);
}

bool CSNMPTransaction::ExecuteSetOneOID(const CZString& deviceAddress, SimpleOID* record) {
    if (record == nullptr) return false;
    CSimpleOIDList list(false);
    list.AddItem(record);
    return RunAllVersions(deviceAddress, OP_SET, &list, nullptr);
}

bool CSNMPTransaction::ExecuteSetMultiOID(const CZString& deviceAddress, CSimpleOIDList* list) {
    return RunAllVersions(deviceAddress, OP_SET, list, nullptr);
}

bool CSNMPTransaction::ExecuteSetMultiOID(const CZString& deviceAddress, MultiSimpleObject* records) {
    if (records == nullptr || records->records == nullptr || records->count < 0) return false;
    CSimpleOIDList list(false);
    for (int i = 0; i < records->count; ++i) list.AddItem(&records->records[i]);
    return RunAllVersions(deviceAddress, OP_SET, &list, nullptr);
}

int CSNMPTransaction::ExecuteGetMultiNextOID(const CZString& deviceAddress, const WCHAR*, CSimpleOIDList*) {
    if (m_mediator == nullptr && !deviceAddress.IsBlank()) {
        CIPAddress device(deviceAddress);
        m_mediator = new CSNMPMediator();
        m_ownsMediator = true;
        if (device.GetIPVer() == CIPAddress::IPV_4) m_mediator->Initialize(CZString(u"0.0.0.0"), 161);
        else if (device.GetIPVer() == CIPAddress::IPV_6) m_mediator->Initialize(CZString(u"::"), 161);
    }
    return 0;
}

int CSNMPTransaction::ExecuteOneOID(const CZString& deviceAddress, SimpleOID* record,
                                    SNMP_VERSION_SUPPORTED version) {
    if (deviceAddress.IsBlank() || record == nullptr) return -1;
    SelectDevice(deviceAddress);
    CSimpleOIDList list(false);
    list.AddItem(record);
    return RunVersion(deviceAddress, OP_GET, &list, nullptr, version);
}

int CSNMPTransaction::ExecuteMultOID(const CZString& deviceAddress, CSimpleOIDList* list,
                                     SNMP_VERSION_SUPPORTED version) {
    if (deviceAddress.IsBlank() || list == nullptr) return -1;
    SelectDevice(deviceAddress);
    return RunVersion(deviceAddress, OP_MULTI_GET, list, nullptr, version);
}

int CSNMPTransaction::ExecuteGetNextOID(const CZString& deviceAddress, const WCHAR* startOid, SimpleOID* record,
                                        SNMP_VERSION_SUPPORTED version) {
    if (deviceAddress.IsBlank() || record == nullptr) return -1;
    SelectDevice(deviceAddress);
    CSimpleOIDList list(false);
    list.AddItem(record);
    return RunVersion(deviceAddress, OP_GET_NEXT, &list, startOid, version);
}

int CSNMPTransaction::ExecuteSetMultiOID(const CZString& deviceAddress, CSimpleOIDList* list,
                                         SNMP_VERSION_SUPPORTED version) {
    if (deviceAddress.IsBlank() || list == nullptr) return -1;
    SelectDevice(deviceAddress);
    return RunVersion(deviceAddress, OP_SET, list, nullptr, version);
}
