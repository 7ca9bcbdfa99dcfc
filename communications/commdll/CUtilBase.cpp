#include "communications/commdll/CUtilBase.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>
#include "communications/commdll/CErrorMap.h"
#include "communications/commdll/DeviceText.h"
#include "utilities/ground/CZString.h"
#include "platform/system/WinString.h"

namespace {

// Room for any value a 1472-byte datagram can carry.
constexpr int kValueBuffer = 1473;
const char kPhysicalAddressOid[] = "1.3.6.1.2.1.2.2.1.6.1";

std::atomic<INT32> g_nextRequestId{1};

std::string Ansi(const WCHAR* text) {
    std::vector<char> bytes = CZString(text).GetAsMultiByte();
    return std::string(bytes.data());
}

void Fail() { CErrorMap::GetInstance()->SetErrorCode(ZLR_SNMP_NO_USABLE_RESPONSE); }

bool IsIntegerType(int tag) {
    return tag == SNMP_TAG_INTEGER || tag == SNMP_TAG_COUNTER32 || tag == SNMP_TAG_GAUGE32 ||
           tag == SNMP_TAG_TIMETICKS;
}

// Reads every binding of a GET answer into the list's records; the outcome
// of the last binding: its tag, or -1.
int ReadValues(CSNMPWrapper& wrapper, CSimpleOIDList& list, const BYTE* data, int size) {
    int result = -1;
    std::vector<char> value(kValueBuffer);
    for (int i = 0; i < list.GetSize(); ++i) {
        SimpleOID& record = *list.GetItem(i);
        char oidText[512];
        int tag = wrapper.ResponseType(data, size, i, nullptr, oidText, sizeof oidText);
        const std::string wanted = Ansi(record.oid);
        if (tag <= 0 || wanted != oidText) {
            Fail();
            result = -1;
            continue;
        }
        if (IsIntegerType(tag)) {
            INT32 number = 0;
            if (wrapper.ResponseData(data, size, i, &number, 4) == -1 && number != -1) {
                Fail();
                result = -1;
                continue;
            }
            record.type = tag;
            record.intValue = number;
            record.length = number;
            result = tag;
        } else if (tag == SNMP_TAG_OCTET_STRING || tag == SNMP_TAG_OBJECT_IDENTIFIER) {
            int count = wrapper.ResponseData(data, size, i, value.data(), kValueBuffer);
            if (count < 0) {
                Fail();
                result = -1;
                continue;
            }
            const bool embeddedNul = std::memchr(value.data(), 0, static_cast<size_t>(count)) != nullptr;
            record.type = tag;
            record.length = DeviceText::Store(record, value.data(), static_cast<size_t>(std::max(count, 0)),
                                              wanted == kPhysicalAddressOid || embeddedNul);
            result = tag;
        } else {
            if (tag == SNMP_TAG_NULL) Fail();
            result = -1;
        }
    }
    return result;
}

}  // namespace

CUtilBase::~CUtilBase() = default;

CSNMPUtilBase::CSNMPUtilBase() { CreateWrapper(); }

CSNMPUtilBase::CSNMPUtilBase(CSimpleOIDList* list, const char* readCommunity, const char* writeCommunity)
    : m_list(list), m_namesGiven(true) {
    if (readCommunity) std::strncpy(m_readCommunity, readCommunity, sizeof m_readCommunity - 1);
    if (writeCommunity) std::strncpy(m_writeCommunity, writeCommunity, sizeof m_writeCommunity - 1);
    CreateWrapper();
}

CSNMPUtilBase::~CSNMPUtilBase() {
    if (m_ownsList) delete m_list;
}

void CSNMPUtilBase::CreateWrapper() {
    m_wrapper = m_namesGiven ? std::make_unique<CSNMPWrapper>(m_readCommunity, m_writeCommunity)
                             : std::make_unique<CSNMPWrapper>();
}

int CSNMPUtilBase::BuildRequest(BYTE*, int) { return 0; }
int CSNMPUtilBase::ParseResponse(const BYTE*, int, INT32*) { return 0; }

void CSNMPUtilBase::SetList(CSimpleOIDList* list, bool own) {
    if (m_ownsList && m_list != list) delete m_list;
    m_list = list;
    m_ownsList = own;
}

INT32 CSNMPUtilBase::NextRequestId() {
    INT32 id = g_nextRequestId.fetch_add(1);
    if (id <= 0) {
        g_nextRequestId.store(2);
        id = 1;
    }
    m_requestId = id;
    return id;
}

const char* CSNMPUtilBase::ReadCommunity() const { return m_namesGiven ? m_readCommunity : "public"; }
const char* CSNMPUtilBase::WriteCommunity() const {
    return m_namesGiven ? m_wrapper->getPrivateCommunityName() : "private";
}

int CSNMPUtilBase::Built(int built) {
    if (built <= 0) CErrorMap::GetInstance()->SetErrorCode(ZLR_SNMP_REQUEST_NOT_BUILT);
    return built;
}

bool CSNMPUtilBase::TakeResponse(const BYTE* data, int size, INT32* responseId) {
    INT32 id = 0;
    if (m_wrapper->ResponseType(data, size, 0, &id) < 0) {
        Fail();
        return false;
    }
    if (responseId != nullptr) {
        *responseId = id;
        return true;
    }
    if (id != m_requestId) {
        Fail();
        return false;
    }
    return true;
}

int CSimpleSNMP::BuildRequest(BYTE* buffer, int size) {
    if (m_list == nullptr || m_list->GetSize() != 1) return Built(0);
    const std::string oid = Ansi(m_list->GetItem(0)->oid);
    return Built(m_wrapper->BuildGetRequest(buffer, size, ReadCommunity(), oid.c_str(), NextRequestId()));
}

int CSimpleSNMP::ParseResponse(const BYTE* data, int size, INT32* responseId) {
    if (m_list == nullptr || !TakeResponse(data, size, responseId)) return -1;
    return ReadValues(*m_wrapper, *m_list, data, size);
}

int CSimpleMultiSNMP::BuildRequest(BYTE* buffer, int size) {
    if (m_list == nullptr) return Built(0);
    std::vector<std::string> texts;
    for (int i = 0; i < m_list->GetSize(); ++i) texts.push_back(Ansi(m_list->GetItem(i)->oid));
    std::vector<const char*> oids;
    for (const std::string& text : texts) oids.push_back(text.c_str());
    oids.push_back(nullptr);
    return Built(m_wrapper->BuildGetRequestMulti(buffer, size, ReadCommunity(), oids.data(), NextRequestId()));
}

int CSimpleMultiSNMP::ParseResponse(const BYTE* data, int size, INT32* responseId) {
    if (m_list == nullptr || !TakeResponse(data, size, responseId)) return -1;
    return ReadValues(*m_wrapper, *m_list, data, size);
}

CSimpleGetNextSNMP::CSimpleGetNextSNMP(const WCHAR* startOid) {
    for (int i = 0; startOid != nullptr && startOid[i] != 0 && i < 511; ++i) m_startOid[i] = startOid[i];
}

CSimpleGetNextSNMP::CSimpleGetNextSNMP(CSimpleOIDList* list, const char* readCommunity, const char* writeCommunity,
                                       const WCHAR* startOid)
    : CSimpleSNMP(list, readCommunity, writeCommunity) {
    for (int i = 0; startOid != nullptr && startOid[i] != 0 && i < 511; ++i) m_startOid[i] = startOid[i];
}

int CSimpleGetNextSNMP::BuildRequest(BYTE* buffer, int size) {
    if (m_list == nullptr || m_list->GetSize() != 1) return Built(0);
    const SimpleOID& record = *m_list->GetItem(0);
    if (record.oid[0] != 0) std::memcpy(m_startOid, record.oid, sizeof m_startOid);
    if (m_startOid[0] == 0) return Built(0);
    const std::string oid = Ansi(m_startOid);
    return Built(m_wrapper->BuildGetNextRequest(buffer, size, ReadCommunity(), oid.c_str(), NextRequestId()));
}

int CSimpleGetNextSNMP::ParseResponse(const BYTE* data, int size, INT32* responseId) {
    if (m_list == nullptr || !TakeResponse(data, size, responseId)) return -1;
    int result = -1;
    std::vector<char> value(kValueBuffer);
    for (int i = 0; i < m_list->GetSize(); ++i) {
        SimpleOID& record = *m_list->GetItem(i);
        char oidText[512];
        int tag = m_wrapper->ResponseType(data, size, i, nullptr, oidText, sizeof oidText);
        if (tag <= 0) {
            Fail();
            result = -1;
            continue;
        }
        std::memset(record.oid, 0, sizeof record.oid);
        for (int c = 0; oidText[c] != 0 && c < 511; ++c) record.oid[c] = static_cast<unsigned char>(oidText[c]);
        std::memset(record.value, 0, sizeof record.value);
        record.type = record.intValue = record.length = 0;
        if (IsIntegerType(tag)) {
            INT32 number = 0;
            m_wrapper->ResponseData(data, size, i, &number, 4);
            record.type = tag;
            record.intValue = number;
            record.length = number;
            result = tag;
        } else if (tag == SNMP_TAG_OCTET_STRING || tag == SNMP_TAG_OBJECT_IDENTIFIER) {
            int count = m_wrapper->ResponseData(data, size, i, value.data(), kValueBuffer);
            if (count < 0) {
                Fail();
                result = -1;
                continue;
            }
            int bytes = static_cast<int>(strnlen(value.data(), static_cast<size_t>(count)));
            record.type = tag;
            DeviceText::Store(record, value.data(), static_cast<size_t>(bytes), false);
            record.length = bytes < 256 ? bytes : 256;
            result = tag;
        } else {
            if (tag == SNMP_TAG_NULL) Fail();
            result = -1;
        }
    }
    return result;
}

int CSetMultiSNMP::BuildRequest(BYTE* buffer, int size) {
    if (m_list == nullptr) return Built(0);
    const int count = m_list->GetSize();
    std::vector<std::string> oidTexts, valueTexts(static_cast<size_t>(count));
    std::vector<BYTE> types;
    std::vector<intptr_t> values;
    std::vector<int> lengths;
    for (int i = 0; i < count; ++i) {
        const SimpleOID& record = *m_list->GetItem(i);
        oidTexts.push_back(Ansi(record.oid));
        std::string& text = valueTexts[static_cast<size_t>(i)];
        switch (record.type) {
            case SNMP_TAG_INTEGER:
                types.push_back(SNMP_TAG_INTEGER);
                values.push_back(record.length == 2 || record.length == 4 ? record.intValue : record.intValue & 0xff);
                lengths.push_back(4);
                break;
            case SNMP_TAG_OCTET_STRING: {
                int length = record.length < 0 ? 0 : record.length;
                if (record.value[0] != 0) {
                    text = Ansi(record.value);
                    if (length > static_cast<int>(text.size())) length = static_cast<int>(text.size());
                } else {
                    if (length > 4) length = 4;
                    const INT32 number = record.intValue;
                    for (int b = 0; b < 4; ++b) text.push_back(static_cast<char>((number >> (8 * b)) & 0xff));
                }
                types.push_back(SNMP_TAG_OCTET_STRING);
                values.push_back(0);
                lengths.push_back(length);
                break;
            }
            case SNMP_TAG_OBJECT_IDENTIFIER:
                text = Ansi(record.value);
                types.push_back(SNMP_TAG_OBJECT_IDENTIFIER);
                values.push_back(0);
                lengths.push_back(-1);
                break;
            default:
                return Built(0);
        }
    }
    for (int i = 0; i < count; ++i) {
        if (types[static_cast<size_t>(i)] != SNMP_TAG_INTEGER) {
            values[static_cast<size_t>(i)] = reinterpret_cast<intptr_t>(valueTexts[static_cast<size_t>(i)].data());
        }
    }
    std::vector<const char*> oids;
    for (const std::string& text : oidTexts) oids.push_back(text.c_str());
    oids.push_back(nullptr);
    return Built(m_wrapper->BuildSetRequestMulti(buffer, size, WriteCommunity(), oids.data(), types.data(),
                                                 values.data(), lengths.data(), NextRequestId()));
}

int CSetMultiSNMP::ParseResponse(const BYTE* data, int size, INT32* responseId) {
    if (m_list == nullptr) return 0;
    INT32 id = 0;
    if (m_wrapper->ResponseType(data, size, 0, &id) < 0) {
        Fail();
        return 0;
    }
    if (responseId != nullptr) *responseId = id;
    else if (id != m_requestId) return 0;
    for (int i = 0; i < m_list->GetSize(); ++i) {
        char oidText[512];
        if (m_wrapper->ResponseType(data, size, i, nullptr, oidText, sizeof oidText) <= 0) return 0;
        if (std::strstr(oidText, Ansi(m_list->GetItem(i)->oid).c_str()) == nullptr) return 0;
    }
    return 1;
}
