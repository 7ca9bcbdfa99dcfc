#pragma once
// One fuzz input as the bytes a modem line brings: up to four packets are
// received (answered, validated, repeats skipped) from a device that hands
// out the input and then reports cancel. Every packet received must hold
// no more than its array, and its records and fields must be read inside it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/system/WinTime.h"
#include "registration/channels/CommDevice.h"
#include "registration/record/FieldList.h"
#include "registration/channels/Packet.h"
#include "registration/channels/PacketExchanger.h"
#include "registration/channels/TransferPump.h"

namespace packetfuzz {

// A line in memory: reads hand out the bytes in pieces of at most piece
// bytes; once they are used up, the device is cancelled.
class LineDevice : public CommDevice {
public:
    LineDevice(const std::uint8_t* data, std::size_t size, std::size_t piece = 64)
        : CommDevice(PmString()), m_data(data), m_size(size), m_piece(piece ? piece : 1) {}
    int Open() override { return 0; }
    int Close() override { return 0; }
    int SendPtr(const BYTE* bytes, LONG count) override {
        if (count > 0) sent.insert(sent.end(), bytes, bytes + count);
        return m_cancel ? kCommCancelled : 0;
    }
    int ReadRaw(BYTE* buffer, LONG count, LONG* read) override {
        *read = 0;
        if (m_at >= m_size) {
            m_cancel = true;
            return 0;
        }
        const std::size_t n = std::min({static_cast<std::size_t>(count > 0 ? count : 0), m_size - m_at, m_piece});
        std::copy(m_data + m_at, m_data + m_at + n, buffer);
        m_at += n;
        *read = static_cast<LONG>(n);
        return 0;
    }
    LONG BytesWaiting() override { return static_cast<LONG>(m_size - m_at); }
    int ResetDevice(int) override {
        m_cancel = false;
        return 0;
    }
    std::vector<BYTE> sent;

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_piece;
    std::size_t m_at = 0;
};

// The records and fields of a packet, read with checks that nothing handed
// out reaches past the payload.
inline bool ReadsStayInside(Packet& packet) {
    if (packet.GetPosition() > static_cast<uint32_t>(packet.GetSize())) return false;
    FieldList fields;
    ReadFieldsFromPacket(&packet, nullptr, &fields, 0);
    const BYTE* first = packet.GetData();
    const std::size_t size = static_cast<std::size_t>(packet.GetSize());
    packet.SetPosition(0);
    BYTE* record = nullptr;
    uint32_t length = 0;
    for (int n = 0; Packet::NextRecord(&packet, &record, &length); ++n) {
        if (n > 100000 || record < first + 8 || record + length > first + size - 2) return false;
    }
    return true;
}

inline bool Run(const std::uint8_t* data, std::size_t size) {
    // The exchanger's pauses (seconds on the process clock) pass at once.
    PlatformSetProcessClockRate(1000);
    TransferCancelFlag() = 0;
    LineDevice device(data, size, size > 0 ? 1 + data[0] % 97 : 1);
    PacketExchanger exchanger(false, &device);
    bool sane = true;
    for (int i = 0; i < 4 && sane; ++i) {
        Packet packet;
        try {
            exchanger.ReceivePacket(packet, true, true, 0);
        } catch (const PacketExchangeFailure&) {
            break;
        }
        sane = ReadsStayInside(packet);
    }
    return sane;
}

}  // namespace packetfuzz
