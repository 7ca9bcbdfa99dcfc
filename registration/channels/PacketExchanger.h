#pragma once
// Packets over a CommDevice with acknowledgements, negative
// acknowledgements, retries and repeat detection. A failed exchange is
// thrown as PacketExchangeFailure.
#include <cstdint>

#include "platform/system/WinTypes.h"

class CommDevice;
class Packet;

// The exchange failed (-1): no start, too many retries, cancelled.
struct PacketExchangeFailure {
    int code = -1;
};

class PacketExchanger {
public:
    // A length field above this is treated as an unexpected length.
    static constexpr uint32_t kLargestLength = 64 * 1024;

    PacketExchanger(bool answering, CommDevice* device);
    virtual ~PacketExchanger();
    PacketExchanger(const PacketExchanger&) = delete;
    PacketExchanger& operator=(const PacketExchanger&) = delete;

    // The answering side sends the start NAK; the dialling side waits for it
    // in at most three packets.
    virtual void WaitForStartNak();
    // Until acknowledged; the sixth unacknowledged send fails.
    virtual void SendPacket(Packet& packet);
    // With answer: validated, acknowledged or refused, a repeat skipped; the
    // sixth bad try fails. expectedLength 0 takes any length.
    virtual void ReceivePacket(Packet& packet, bool answer, bool requireData, uint16_t expectedLength);
    virtual void SendAck();
    virtual void SendNak();
    // 'Y' for a valid acknowledgement, else 'N'.
    virtual char ReceiveAckNak();
    // The previous limit; the retry bounds do not depend on it.
    virtual uint16_t SetRetryLimit(uint16_t limit);
    // The packet's length field and checksum equal those of the last call.
    virtual bool IsDuplicate(const Packet& packet);

private:
    void Trace(const WCHAR* format, ...);
    [[noreturn]] void Fail();
    void SendFinished(Packet& packet);

    bool m_answering;
    CommDevice* m_device;
    uint32_t m_lastLength = 0;
    uint16_t m_lastChecksum = 0;
    uint16_t m_retryLimit = 100;
};
