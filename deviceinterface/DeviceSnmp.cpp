#include "deviceinterface/DeviceSnmp.h"
#include <cstring>
#include <new>
#include "communications/commdll/CSNMPTransaction.h"
#include "utilitiesstaticlib/DelayLoad.h"
#include "platform/WinLibrary.h"

namespace {

DelayLoadedLibrary g_coms("kqcoms.dll");

enum Operation : unsigned {
    kConstruct,
    kDestroy,
    kInitialize,
    kGetOne,
    kGetMany,
    kWalk,
    kOperationCount
};

const char* const kNames[kOperationCount] = {
    "_ZN16CSNMPTransactionC1EPv",                                      // CSNMPTransaction(HANDLE)
    "_ZN16CSNMPTransactionD1Ev",                                       // ~CSNMPTransaction
    "_ZN16CSNMPTransaction10initializeEPKcS1_",                        // initialize(read, write)
    "_ZN16CSNMPTransaction13ExecuteOneOIDERK8CZStringP9SimpleOID",     // ExecuteOneOID
    "_ZN16CSNMPTransaction14ExecuteMultOIDERK8CZStringP17MultiSimpleObject",
    "_ZN8SnmpWalk4WalkER16CSNMPTransactionRK8CZStringS4_RKSt8functionIFbRK9SimpleOIDEEi",
};

template <typename Function>
Function Bind(Operation operation) {
    return PlatformProcAs<Function>(g_coms.Resolve(kNames[operation]));
}

void Clear(SimpleOID& record) {
    std::memset(record.value, 0, sizeof record.value);
    record.type = 0;
    record.intValue = 0;
    record.length = 0;
}

}  // namespace

DeviceSnmp::DeviceSnmp(HANDLE stopEvent, const CZString& community)
    : m_transaction(::operator new(sizeof(CSNMPTransaction))) {
    try {
        Bind<void (*)(void*, HANDLE)>(kConstruct)(m_transaction, stopEvent);
    } catch (...) {
        ::operator delete(m_transaction);
        throw;
    }
    if (!community.IsEmpty()) {
        std::vector<char> name = community.GetAsMultiByte();
        Bind<bool (*)(void*, const char*, const char*)>(kInitialize)(m_transaction, name.data(), name.data());
    }
}

DeviceSnmp::~DeviceSnmp() {
    try {
        Bind<void (*)(void*)>(kDestroy)(m_transaction);
    } catch (...) {
        // Bound when it was built; kqcoms stays loaded until process exit.
    }
    ::operator delete(m_transaction);
}

SimpleOID DeviceSnmp::Record(const CZString& oid) {
    SimpleOID record{};
    const int length = oid.GetLength() < 511 ? oid.GetLength() : 511;
    std::memcpy(record.oid, oid.c_str(), static_cast<size_t>(length) * sizeof(WCHAR));
    return record;
}

bool DeviceSnmp::GetOne(const CZString& address, SimpleOID& record) {
    Clear(record);
    return Bind<bool (*)(void*, const CZString&, SimpleOID*)>(kGetOne)(m_transaction, address, &record);
}

bool DeviceSnmp::GetMany(const CZString& address, std::vector<SimpleOID>& records) {
    for (SimpleOID& record : records) Clear(record);
    if (records.empty()) return false;
    MultiSimpleObject all{records.data(), static_cast<int>(records.size())};
    return Bind<bool (*)(void*, const CZString&, MultiSimpleObject*)>(kGetMany)(m_transaction, address, &all);
}

SnmpWalk::End DeviceSnmp::Walk(const CZString& address, const CZString& column, const SnmpWalk::Visitor& visit,
                               int maxRows) {
    typedef SnmpWalk::End (*WalkCall)(void*, const CZString&, const CZString&, const SnmpWalk::Visitor&, int);
    return Bind<WalkCall>(kWalk)(m_transaction, address, column, visit, maxRows);
}

const char* const* DeviceSnmp::BoundOperationNames(unsigned& count) {
    count = kOperationCount;
    return kNames;
}
