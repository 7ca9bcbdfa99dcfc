#pragma once
// One fuzz input through the discovery's readers of answers: the input is
// one datagram, read as the sweep's answer of host 10.9.0.10 and, as the
// broadcast reads its datagrams, as an answer to the broadcast's request
// (sent to 10.9.0.31) from 10.9.0.5. The
// oracle: a sweep answer is taken only as its own host's, a broadcast answer
// only once per sender and never from the broadcast address, and the
// object id read ends inside its 255 characters.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include "communications/commdll/CSNMPMediator.h"
#include "communications/commdll/CUtilBase.h"
#include "communications/commdll/DeviceDiscovery.h"
#include "platform/network/WinSock.h"

namespace discoveryanswerfuzz {

constexpr unsigned long kHost = 0x0A09000Aul;  // 10.9.0.10, host order

inline bool Sane(const PrintingDevice& candidate) { return candidate.m_SysObjectID.GetLength() <= 255; }

// False when the oracle failed.
inline bool Run(const uint8_t* data, size_t size) {
    const int length = size > 65507 ? 65507 : static_cast<int>(size);
    PrintingDevice swept;
    if (DeviceDiscovery::ReadSweepAnswer(data, length, kHost, u"10.9.0.0", swept)) {
        if (swept.m_IPAddress.Compare(u"10.9.0.10") != 0 || swept.m_DiscoveryType != PrintingDevice::NETWORK_SWEEP ||
            !Sane(swept))
            return false;
    }
    if (DeviceDiscovery::ReadSweepAnswer(data, length, kHost + 1, u"10.9.0.0", swept) &&
        swept.m_IPAddress.Compare(u"10.9.0.11") != 0)
        return false;

    CSimpleOIDList list;
    list.AddOID(u"1.3.6.1.2.1.1.2.0");
    CSimpleSNMP request(&list, "public", "private");
    BYTE sent[1734];
    request.BuildRequest(sent, sizeof(sent));
    // As the broadcast reads it: at most 1472 bytes, from 10.9.0.5.
    CSNMPMediator::Datagram datagram;
    const int kept = length > static_cast<int>(CZSocket::kReceiveBufferSize) ? static_cast<int>(CZSocket::kReceiveBufferSize)
                                                                            : length;
    datagram.bytes.assign(data, data + kept);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.S_un.S_addr = htonl(0x0A090005ul);
    std::memcpy(datagram.from, &from, sizeof from);
    CZString sender;
    const int result = CSNMPMediator::ParseDatagram(request, datagram, sender);
    if (sender.Compare(u"10.9.0.5") != 0) return false;
    std::set<std::u16string> seen;
    PrintingDevice heard;
    const bool taken = DeviceDiscovery::AcceptBroadcastAnswer(result, u"10.9.0.5", u"10.9.0.31", u"10.9.0.0",
                                                              list[0]->value, seen, heard);
    if (taken && (result < 0 || heard.m_IPAddress.Compare(u"10.9.0.5") != 0 || !Sane(heard))) return false;
    PrintingDevice again;
    if (DeviceDiscovery::AcceptBroadcastAnswer(result, u"10.9.0.5", u"10.9.0.31", u"10.9.0.0", list[0]->value, seen,
                                               again))
        return false;
    return !DeviceDiscovery::AcceptBroadcastAnswer(result, u"10.9.0.31", u"10.9.0.31", u"10.9.0.0", list[0]->value,
                                                   seen, again);
}

}  // namespace discoveryanswerfuzz
