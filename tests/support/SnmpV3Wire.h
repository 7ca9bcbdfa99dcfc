#pragma once
// A scripted SNMPv3 agent for the tests and fuzz targets: reads the
// client's messages (the engine discovery and the requests) and answers
// what a script makes of them, as unauthenticated reports or responses of
// an engine of its own. Header only.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include "tests/support/BerWire.h"

namespace kqtest {
namespace snmpv3wire {

using berwire::Element;
using berwire::Integer;
using berwire::Tlv;

inline const std::string& EngineId() {
    static const std::string id("\x80\x00\x1f\x88\x80kqtestengine", 17);
    return id;
}

// The report counters of the user-based security model.
constexpr const char* kUnknownEngineIds = "1.3.6.1.6.3.15.1.1.4.0";
constexpr const char* kUnknownUserNames = "1.3.6.1.6.3.15.1.1.3.0";
constexpr const char* kWrongDigests = "1.3.6.1.6.3.15.1.1.5.0";
constexpr const char* kDecryptionErrors = "1.3.6.1.6.3.15.1.1.6.0";

// A message as the agent reads it.
struct Request {
    int messageId = 0;
    bool discovery = false;  // no engine named yet
    bool encrypted = false;
    int requestId = 0;       // of a plain scoped PDU
    uint8_t pdu = 0;         // its tag
    std::string user;
};

// False for anything that is not an SNMPv3 message.
inline bool Parse(const std::string& bytes, Request& request) {
    uint8_t tag = 0;
    size_t content = 0, length = 0;
    if (!Element(bytes, 0, tag, content, length) || tag != 0x30) return false;
    size_t at = content;
    size_t c = 0, l = 0;
    if (!Element(bytes, at, tag, c, l) || tag != 0x02 || berwire::Number(bytes, c, l) != 3) return false;
    at = c + l;
    size_t global = 0, globalLength = 0;
    if (!Element(bytes, at, tag, global, globalLength) || tag != 0x30) return false;
    at = global + globalLength;
    if (!Element(bytes, global, tag, c, l) || tag != 0x02) return false;
    request.messageId = static_cast<int>(berwire::Number(bytes, c, l));
    size_t security = 0, securityLength = 0;
    if (!Element(bytes, at, tag, security, securityLength) || tag != 0x04) return false;
    at = security + securityLength;
    size_t usm = 0, usmLength = 0;
    if (!Element(bytes, security, tag, usm, usmLength) || tag != 0x30) return false;
    size_t field = usm;
    for (int i = 0; i < 4; ++i) {
        if (!Element(bytes, field, tag, c, l)) return false;
        if (i == 0) request.discovery = l == 0;
        if (i == 3) request.user = bytes.substr(c, l);
        field = c + l;
    }
    size_t scoped = 0, scopedLength = 0;
    if (!Element(bytes, at, tag, scoped, scopedLength)) return false;
    request.encrypted = tag == 0x04;
    if (request.encrypted) return true;
    field = scoped;
    for (int i = 0; i < 2; ++i) {
        if (!Element(bytes, field, tag, c, l)) return false;
        field = c + l;
    }
    size_t pdu = 0, pduLength = 0;
    if (!Element(bytes, field, tag, pdu, pduLength)) return false;
    request.pdu = tag;
    if (!Element(bytes, pdu, tag, c, l) || tag != 0x02) return false;
    request.requestId = static_cast<int>(berwire::Number(bytes, c, l));
    return true;
}

// A message of the agent's engine, unauthenticated, with a PDU of tag and
// the bindings' encoding (the content of the list).
inline std::string Message(const Request& to, uint8_t pduTag, int errorStatus, const std::string& bindings) {
    const std::string global =
        Tlv(0x30, Integer(0x02, to.messageId) + Integer(0x02, 65507) + Tlv(0x04, std::string(1, '\0')) +
                      Integer(0x02, 3));
    const std::string usm = Tlv(0x30, Tlv(0x04, EngineId()) + Integer(0x02, 1) + Integer(0x02, 100) +
                                          Tlv(0x04, to.discovery ? std::string() : to.user) + Tlv(0x04, "") +
                                          Tlv(0x04, ""));
    const std::string pdu = Tlv(pduTag, Integer(0x02, to.requestId) + Integer(0x02, errorStatus) +
                                            Integer(0x02, 0) + Tlv(0x30, bindings));
    const std::string scoped = Tlv(0x30, Tlv(0x04, EngineId()) + Tlv(0x04, "") + pdu);
    return Tlv(0x30, Integer(0x02, 3) + global + Tlv(0x04, usm) + scoped);
}

inline std::string Binding(const std::string& dotted, const std::string& value) {
    return Tlv(0x30, Tlv(0x06, berwire::Oid(dotted)) + value);
}

// A report of one counter (value 1).
inline std::string Report(const Request& to, const char* counter) {
    return Message(to, 0xA8, 0, Binding(counter, Tlv(0x41, std::string(1, '\1'))));
}

// A UDP agent on address:port: every datagram goes to the script, whose
// answers go back to the sender.
class Agent {
public:
    using Script = std::function<std::vector<std::string>(const std::string& datagram)>;

    Agent(Script script, int port, const char* address = "127.0.0.1") : m_script(std::move(script)) {
        m_socket = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in where{};
        where.sin_family = AF_INET;
        where.sin_port = htons(static_cast<uint16_t>(port));
        inet_pton(AF_INET, address, &where.sin_addr);
        if (m_socket < 0 || bind(m_socket, reinterpret_cast<sockaddr*>(&where), sizeof(where)) != 0) {
            if (m_socket >= 0) close(m_socket);
            m_socket = -1;
            return;
        }
        m_thread = std::thread([this] { Serve(); });
    }
    ~Agent() {
        m_stop = true;
        if (m_thread.joinable()) m_thread.join();
        if (m_socket >= 0) close(m_socket);
    }
    Agent(const Agent&) = delete;
    Agent& operator=(const Agent&) = delete;

    bool Ok() const { return m_socket >= 0; }
    int Received() const { return m_received; }

private:
    void Serve() {
        char buffer[65536];
        while (!m_stop) {
            pollfd p{m_socket, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            sockaddr_storage from{};
            socklen_t length = sizeof(from);
            ssize_t got = recvfrom(m_socket, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &length);
            if (got < 0) continue;
            ++m_received;
            for (const std::string& answer : m_script(std::string(buffer, static_cast<size_t>(got)))) {
                sendto(m_socket, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from), length);
            }
        }
    }

    Script m_script;
    int m_socket = -1;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_received{0};
    std::thread m_thread;
};

// A script that answers the engine discovery and then each request with
// answer (empty: no answer).
inline Agent::Script AfterDiscovery(std::function<std::string(const Request&)> answer) {
    return [answer](const std::string& datagram) {
        std::vector<std::string> out;
        Request request;
        if (!Parse(datagram, request)) return out;
        if (request.discovery) {
            out.push_back(Report(request, kUnknownEngineIds));
        } else {
            std::string bytes = answer(request);
            if (!bytes.empty()) out.push_back(bytes);
        }
        return out;
    };
}

}  // namespace snmpv3wire
}  // namespace kqtest
