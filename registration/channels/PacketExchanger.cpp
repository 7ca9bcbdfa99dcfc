#include "registration/channels/PacketExchanger.h"

#include <cstdarg>
#include <cstring>
#include <memory>
#include <vector>

#include "registration/channels/CommDevice.h"
#include "registration/channels/Packet.h"
#include "registration/channels/TransferPump.h"

namespace {

constexpr int kHeadTries = 100;
constexpr int kBodyTries = 40;
constexpr int kBadTries = 5;
constexpr int kStartTries = 3;

// The user's fields pass in data packets: their bytes stay out of the dump.
class MaskedDump {
public:
    explicit MaskedDump(CommDevice* device) : m_device(device) { m_device->SetDumpMasked(true); }
    ~MaskedDump() { m_device->SetDumpMasked(false); }

private:
    CommDevice* m_device;
};

}  // namespace

PacketExchanger::PacketExchanger(bool answering, CommDevice* device) : m_answering(answering), m_device(device) {}

PacketExchanger::~PacketExchanger() = default;

void PacketExchanger::Trace(const WCHAR* format, ...) {
    va_list args;
    va_start(args, format);
    PmString line;
    line.FormatV(format, args);
    va_end(args);
    m_device->Trace(line);
}

void PacketExchanger::Fail() { throw PacketExchangeFailure{}; }

void PacketExchanger::SendFinished(Packet& packet) {
    m_device->SendBytes(packet.GetData(), static_cast<LONG>(packet.GetSize()));
}

void PacketExchanger::WaitForStartNak() {
    if (m_device == nullptr) return;
    m_device->SetCancelled(false);
    if (m_answering) {
        DelayTenths(20);
        m_device->TossInput(10, 1000);
        SendNak();
        return;
    }
    for (int i = 0; i < kStartTries; ++i) {
        Packet packet;
        ReceivePacket(packet, false, false, 2);
        // A line that dropped meanwhile has nothing more to bring.
        if (m_device->IsCancelled()) Fail();
        Trace(u"Received potential start nak Packet");
        const WCHAR type[2] = {static_cast<WCHAR>(packet.Type()), 0};
        m_device->Trace(type);
        if (packet.IsValid(false)) {
            Trace(u"Packet is valid ");
            if (packet.Type() == Packet::kNak) return;
        }
    }
    Fail();
}

void PacketExchanger::SendPacket(Packet& packet) {
    if (m_device == nullptr) return;
    for (int sends = 0;; ++sends) {
        Trace(u"Sending %ld byte packet", static_cast<long>(packet.GetSize()));
        m_device->TossInput(10, 0);
        {
            // The trace keeps the packet's form; the values stay out of it.
            MaskedDump masked(m_device);
            const std::vector<BYTE> shown = MaskFieldValues(packet.GetData(), static_cast<uint32_t>(packet.GetSize()));
            m_device->SetDumpImage(shown.data(), static_cast<LONG>(shown.size()));
            SendFinished(packet);
            m_device->SetDumpImage(nullptr, 0);
        }
        if (sends >= kBadTries || m_device->IsCancelled()) Fail();
        if (ReceiveAckNak() == 'Y') return;
    }
}

void PacketExchanger::ReceivePacket(Packet& packet, bool answer, bool requireData, uint16_t expectedLength) {
    if (m_device == nullptr) return;
    for (int bad = 0;;) {
        packet.Empty();
        BYTE head[6] = {};
        const LONG got = m_device->ComInMin(head, 6, kHeadTries);
        if (got < 6 || head[0] != 0x01 || head[1] != 0x00) {
            DelayTenths(10);
            m_device->TossInput(50, 1000);
            Trace(u"In ReceivePacket only got %ld", static_cast<long>(got));
            if (answer) SendNak();
        } else {
            Trace(u"Got the 6 ");
            uint32_t length = 0;
            std::memcpy(&length, head + 2, 4);
            SwapBytes32(length);
            Trace(u"Need %ld more", static_cast<long>(length) + 2);
            if ((expectedLength != 0 && length != expectedLength) || length > kLargestLength) {
                DelayTenths(5);
                m_device->TossInput(10, 1000);
                Trace(u"Packet len mismatch");
                packet.Append(head, 6);
            } else {
                const uint32_t rest = length + 2;
                packet.SetSize(6 + rest);
                std::memcpy(packet.GetData(), head, 6);
                packet.SetPosition(6);
                LONG read = 0;
                {
                    // Acknowledgements and the start carry nothing of the user's.
                    std::unique_ptr<MaskedDump> masked(answer ? new MaskedDump(m_device) : nullptr);
                    read = m_device->ComInMin(packet.GetData() + 6, static_cast<LONG>(rest), kBodyTries);
                }
                if (read != static_cast<LONG>(rest)) Trace(u"Wrong Number Read");
                if (m_device->IsCancelled()) Fail();
                Trace(u"Got them");
                packet.SetPosition(6 + rest);
                packet.SetChecksumPresent(true);
            }
            if (!answer) return;
            if (packet.IsValid(requireData)) {
                SendAck();
                if (!IsDuplicate(packet)) return;
                Trace(u"PacketExchanger - Dup Packet Received");
            } else {
                Trace(u"Invalid Packet");
                DelayTenths(1);
                m_device->TossInput(2, 0);
                SendNak();
            }
        }
        if (++bad > kBadTries || m_device->IsCancelled()) Fail();
    }
}

void PacketExchanger::SendAck() {
    if (m_device == nullptr) return;
    Packet ack(Packet::kAck);
    ack.Finish();
    SendFinished(ack);
    Trace(u"Sent Ack");
}

void PacketExchanger::SendNak() {
    if (m_device == nullptr) return;
    Packet nak(Packet::kNak);
    nak.Finish();
    SendFinished(nak);
    Trace(u"Sent Nak");
}

char PacketExchanger::ReceiveAckNak() {
    if (m_device == nullptr) return 'N';
    Packet packet;
    ReceivePacket(packet, false, false, 0);
    return packet.IsValid(false) && packet.Type() == Packet::kAck ? 'Y' : 'N';
}

uint16_t PacketExchanger::SetRetryLimit(uint16_t limit) {
    const uint16_t previous = m_retryLimit;
    m_retryLimit = limit;
    return previous;
}

bool PacketExchanger::IsDuplicate(const Packet& packet) {
    const uint32_t length = packet.LengthField();
    const uint16_t checksum = packet.StoredChecksum();
    if (length == m_lastLength && checksum == m_lastChecksum) return true;
    m_lastLength = length;
    m_lastChecksum = checksum;
    return false;
}
