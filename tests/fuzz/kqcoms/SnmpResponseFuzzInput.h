#pragma once
// One fuzz input through the SNMPv1 decoder and every request object's
// ParseResponse: the bytes are a datagram as an agent would send it. Each
// record's texts stay terminated inside their fields.
#include <cstddef>
#include <cstdint>
#include <vector>
#include "communications/commdll/CSNMPWrapper.h"
#include "communications/commdll/CUtilBase.h"

namespace snmpresponsefuzz {

inline bool Terminated(const SimpleOID& record) {
    bool oid = false, value = false;
    for (WCHAR c : record.oid) oid = oid || c == 0;
    for (WCHAR c : record.value) value = value || c == 0;
    return oid && value && record.value[255] == 0 && record.oid[511] == 0;
}

inline void FillList(CSimpleOIDList& list, int count) {
    const WCHAR* oids[] = {u"1.3.6.1.2.1.1.1.0", u"1.3.6.1.2.1.2.2.1.6.1", u"1.3.6.1.4.1.9.1.0"};
    for (int i = 0; i < count; ++i) list.AddOID(oids[i % 3]);
}

inline bool Run(const std::uint8_t* data, std::size_t size) {
    const int length = static_cast<int>(size > 4096 ? 4096 : size);
    std::vector<BYTE> datagram(data, data + length);
    CSNMPWrapper codec;
    // The request id the mediator matches answers by: read whatever the
    // error status, and the same id the bindings' reader sees.
    std::int32_t answerId = 0;
    const bool answer = CSNMPWrapper::ResponseRequestId(datagram.data(), length, answerId);
    std::int32_t bindingId = 0;
    if (codec.ResponseType(datagram.data(), length, 0, &bindingId) >= 0 && (!answer || bindingId != answerId)) {
        return false;
    }
    for (int index = 0; index < 4; ++index) {
        std::int32_t id = 0;
        char oid[512];
        char value[300];
        std::int32_t number = 0;
        codec.ResponseType(datagram.data(), length, index, &id, oid, sizeof oid);
        if (codec.ResponseData(datagram.data(), length, index, value, sizeof value) >= 0 &&
            codec.ResponseType(datagram.data(), length, index) == SNMP_TAG_OCTET_STRING) {
            bool nul = false;
            for (char c : value) nul = nul || c == 0;
            if (!nul) return false;
        }
        codec.ResponseData(datagram.data(), length, index, &number, 4);
    }
    for (int count = 1; count <= 3; ++count) {
        CSimpleOIDList list;
        FillList(list, count);
        CSimpleSNMP single;
        CSimpleMultiSNMP multi;
        CSimpleGetNextSNMP next(u"1.3.6.1");
        CSetMultiSNMP set;
        CSNMPUtilBase* requests[] = {&single, &multi, &next, &set};
        for (CSNMPUtilBase* request : requests) {
            request->SetList(&list);
            INT32 seen = 0;
            request->ParseResponse(datagram.data(), length, &seen);
            request->ParseResponse(datagram.data(), length);
            request->SetList(nullptr);
        }
        for (int i = 0; i < list.GetSize(); ++i) {
            const SimpleOID& record = *list.GetItem(i);
            if (!Terminated(record) || record.length > 256) {
                if (record.type == SNMP_TAG_OCTET_STRING || record.type == SNMP_TAG_OBJECT_IDENTIFIER) return false;
            }
            if (!Terminated(record)) return false;
        }
    }
    return true;
}

}  // namespace snmpresponsefuzz
