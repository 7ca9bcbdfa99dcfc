#pragma once
// One fuzz input through the basic device service's status readers: the
// directory server answer (read into a record whose fields only the answer
// may change) and the comparison of status replies, which must hold a reply
// equal to itself and never read past either.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include "deviceinterface/DeviceStatusZBDS.h"

namespace devicestatusdocumentfuzz {

inline void Run(const uint8_t* data, size_t size) {
    const ByteBuffer bytes(data, static_cast<unsigned long>(size));
    DeviceStatus::_LDAPServerData record;
    record.faxMemory = 7;
    record.serverKind = 5;
    if (DeviceStatusZBDS::ParseLDAPServerAnswer(bytes, record)) {
        if (!DeviceStatusZBDS::IsElementsResponse(bytes)) std::abort();
    }
    // Fields the answer has no element for stay.
    if (record.faxMemory != 7 || record.serverKind != 5 || !record.nameAttribute.IsEmpty()) std::abort();
    if (!DeviceStatusZBDS::IsSameStatus(bytes, bytes)) std::abort();
    const size_t half = size / 2;
    const ByteBuffer first(data, static_cast<unsigned long>(half));
    const ByteBuffer second(data + half, static_cast<unsigned long>(size - half));
    if (DeviceStatusZBDS::IsSameStatus(first, second) && first.size() != second.size()) std::abort();
}

}  // namespace devicestatusdocumentfuzz
