#pragma once
// LDAP messages as bytes for scripted directory peers (RawTcpPeer): the
// requests a client sends, read back, and the answers a test or fuzz
// target makes up. Header only.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
#include "tests/support/BerWire.h"

namespace kqtest {
namespace ldapwire {

constexpr uint8_t kBindRequest = 0x60, kBindResponse = 0x61, kUnbindRequest = 0x42, kSearchRequest = 0x63,
                  kSearchEntry = 0x64, kSearchDone = 0x65, kAbandonRequest = 0x50;

using berwire::Integer;
using berwire::Tlv;
using berwire::Element;

inline std::string Message(int id, const std::string& operation) { return Tlv(0x30, Integer(0x02, id) + operation); }

// An LDAPResult of the given operation: code, empty matched DN and text.
inline std::string Result(int id, uint8_t operation, int code) {
    return Message(id, Tlv(operation, Integer(0x0A, code) + Tlv(0x04, "") + Tlv(0x04, "")));
}

using Attributes = std::vector<std::pair<std::string, std::vector<std::string>>>;

inline std::string Entry(int id, const std::string& dn, const Attributes& attributes) {
    std::string list;
    for (const auto& attribute : attributes) {
        std::string values;
        for (const std::string& value : attribute.second) values += Tlv(0x04, value);
        list += Tlv(0x30, Tlv(0x04, attribute.first) + Tlv(0x31, values));
    }
    return Message(id, Tlv(kSearchEntry, Tlv(0x04, dn) + Tlv(0x30, list)));
}

// A request read from a client: its message id and operation tag.
struct Request {
    int id = 0;
    uint8_t operation = 0;
    int scope = -1;  // of a search: 0 base, 1 one level, 2 subtree
};

// The complete requests from at on; at moves past them.
inline std::vector<Request> Requests(const std::string& bytes, size_t& at) {
    std::vector<Request> requests;
    uint8_t tag = 0;
    size_t content = 0, length = 0;
    while (Element(bytes, at, tag, content, length)) {
        const size_t end = content + length;
        Request request;
        size_t idContent = 0, idLength = 0, opContent = 0, opLength = 0;
        uint8_t idTag = 0, opTag = 0;
        if (tag == 0x30 && Element(bytes, content, idTag, idContent, idLength) && idTag == 0x02 && idLength <= 4) {
            for (size_t i = 0; i < idLength; ++i)
                request.id = (request.id << 8) | static_cast<uint8_t>(bytes[idContent + i]);
            if (idContent + idLength < end) {
                opTag = static_cast<uint8_t>(bytes[idContent + idLength]);
                request.operation = opTag;
                uint8_t baseTag = 0, scopeTag = 0;
                size_t baseContent = 0, baseLength = 0, scopeContent = 0, scopeLength = 0;
                if (opTag == kSearchRequest && Element(bytes, idContent + idLength, opTag, opContent, opLength) &&
                    Element(bytes, opContent, baseTag, baseContent, baseLength) &&
                    Element(bytes, baseContent + baseLength, scopeTag, scopeContent, scopeLength) && scopeLength == 1)
                    request.scope = static_cast<uint8_t>(bytes[scopeContent]);
            }
        }
        requests.push_back(request);
        at = end;
    }
    return requests;
}

}  // namespace ldapwire
}  // namespace kqtest
