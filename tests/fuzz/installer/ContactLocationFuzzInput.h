#pragma once
// One fuzz input as the printer's contact and location, read by the
// contact-and-location page over SNMPv1 from an agent on 127.0.0.1:161 and
// written back: byte 0 chooses the page's format (bits 0-1: 0 to 3; the
// page knows 1 and 2), byte 1 is the length of the contact text that
// follows, the rest is the location text (at most kLocationLimit bytes, so
// that an answer fits the client's 1472-byte datagram and never falls back
// to SNMPv3's waits). The agent answers every GET of the contact's or the
// location's object with its text as an OCTET STRING and keeps what a SET
// brings. The page's parts must hold no "; " split left in them (no ';' in
// the three fields, the rest neither starting with a blank nor ending with
// ';'), the fields and the location must fit one value (255 characters),
// the rest twice that, and what is written back must fit one value; else
// the run aborts. Needs a machine root and a network of its own (port 161).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>
#include "installer/installer2/pages/ContactLocationDlg.h"
#include "installer/installer2/records/PageResources.h"
#include "tests/support/BerWire.h"
#include "tests/support/SnmpV3Wire.h"

namespace contactlocationfuzz {

namespace ber = kqtest::berwire;

constexpr size_t kLocationLimit = 1024;

inline const char* ContactOid() { return "1.3.6.1.2.1.1.4.0"; }
inline const char* LocationOid() { return "1.3.6.1.2.1.1.6.0"; }

struct Texts {
    std::string contact;
    std::string location;
    std::vector<std::string> written;  // the values SETs brought, in order
};

// The agent's answer to an SNMPv1 GET or SET: the same message as a
// GetResponse, each binding's value the text of its object (a SET's value
// kept); empty for anything else.
inline std::string Answer(const std::string& datagram, Texts& texts) {
    uint8_t tag = 0;
    size_t content = 0, length = 0;
    if (!ber::Element(datagram, 0, tag, content, length) || tag != 0x30) return std::string();
    size_t at = content;
    size_t versionContent = 0, versionLength = 0;
    if (!ber::Element(datagram, at, tag, versionContent, versionLength) || tag != 0x02) return std::string();
    at = versionContent + versionLength;
    size_t communityContent = 0, communityLength = 0;
    if (!ber::Element(datagram, at, tag, communityContent, communityLength) || tag != 0x04) return std::string();
    at = communityContent + communityLength;
    size_t pduContent = 0, pduLength = 0;
    uint8_t pduTag = 0;
    if (!ber::Element(datagram, at, pduTag, pduContent, pduLength) || (pduTag != 0xA0 && pduTag != 0xA3))
        return std::string();
    size_t idContent = 0, idLength = 0;
    if (!ber::Element(datagram, pduContent, tag, idContent, idLength) || tag != 0x02) return std::string();
    at = idContent + idLength;
    for (int skip = 0; skip < 2; ++skip) {  // error status and index
        size_t c = 0, l = 0;
        if (!ber::Element(datagram, at, tag, c, l)) return std::string();
        at = c + l;
    }
    size_t listContent = 0, listLength = 0;
    if (!ber::Element(datagram, at, tag, listContent, listLength) || tag != 0x30) return std::string();
    std::string bindings;
    for (size_t item = listContent; item < listContent + listLength;) {
        size_t bindingContent = 0, bindingLength = 0;
        if (!ber::Element(datagram, item, tag, bindingContent, bindingLength) || tag != 0x30) return std::string();
        size_t oidContent = 0, oidLength = 0;
        if (!ber::Element(datagram, bindingContent, tag, oidContent, oidLength) || tag != 0x06)
            return std::string();
        const std::string oid = datagram.substr(oidContent, oidLength);
        const size_t valueAt = oidContent + oidLength;
        std::string value;
        if (pduTag == 0xA3) {
            size_t c = 0, l = 0;
            if (!ber::Element(datagram, valueAt, tag, c, l)) return std::string();
            texts.written.push_back(datagram.substr(c, l));
            value = datagram.substr(valueAt, c + l - valueAt);
        } else if (oid == ber::Oid(ContactOid())) {
            value = ber::Tlv(0x04, texts.contact);
        } else if (oid == ber::Oid(LocationOid())) {
            value = ber::Tlv(0x04, texts.location);
        } else {
            value = ber::Tlv(0x05, std::string());
        }
        bindings += ber::Tlv(0x30, ber::Tlv(0x06, oid) + value);
        item = bindingContent + bindingLength;
    }
    const std::string pdu = ber::Tlv(0x02, datagram.substr(idContent, idLength)) + ber::Integer(0x02, 0) +
                            ber::Integer(0x02, 0) + ber::Tlv(0x30, bindings);
    return ber::Tlv(0x30, ber::Tlv(0x02, datagram.substr(versionContent, versionLength)) +
                              ber::Tlv(0x04, datagram.substr(communityContent, communityLength)) +
                              ber::Tlv(0xA2, pdu));
}

struct Peer {
    std::mutex lock;
    Texts texts;
    std::unique_ptr<kqtest::snmpv3wire::Agent> agent;
};

inline Peer& ThePeer() {
    static Peer* peer = [] {
        auto* made = new Peer;
        made->agent = std::make_unique<kqtest::snmpv3wire::Agent>(
            [made](const std::string& datagram) {
                std::lock_guard<std::mutex> guard(made->lock);
                std::vector<std::string> out;
                std::string answer = Answer(datagram, made->texts);
                if (!answer.empty()) out.push_back(answer);
                return out;
            },
            161);
        return made;
    }();
    return *peer;
}

struct Outcome {
    bool offered = false;
    CZString contact, phone, place, rest, location;
    std::vector<std::string> written;
};

inline bool HasSemicolon(const CZString& text) { return text.Find(u';') >= 0; }

inline Outcome Run(const uint8_t* data, size_t size) {
    Peer& peer = ThePeer();
    if (!peer.agent->Ok()) std::abort();
    const int format = size > 0 ? data[0] & 3 : 0;
    const size_t contactLength = size > 1 ? data[1] : 0;
    const size_t contactStart = size > 2 ? 2 : size;
    const size_t contactEnd = contactStart + contactLength < size ? contactStart + contactLength : size;
    {
        std::lock_guard<std::mutex> guard(peer.lock);
        peer.texts.contact.assign(reinterpret_cast<const char*>(data) + contactStart, contactEnd - contactStart);
        peer.texts.location.assign(reinterpret_cast<const char*>(data) + contactEnd,
                                   std::min(size - contactEnd, kLocationLimit));
        peer.texts.written.clear();
    }
    static const PageResources resources;
    ContactLocationDlg page(nullptr);
    page.Configure(resources, 2, CZString(u"127.0.0.1"), CZString(ContactOid()), CZString(LocationOid()),
                   CZString(u"Default Contact"), CZString(u"Default Location"), format);
    Outcome outcome;
    outcome.offered = page.IsAvailable();
    page.WriteContactAndLocation();
    outcome.contact = page.PrinterContact();
    outcome.phone = page.AdminPhone();
    outcome.place = page.AdminLocation();
    outcome.rest = page.Rest();
    outcome.location = page.PrinterLocation();
    {
        std::lock_guard<std::mutex> guard(peer.lock);
        outcome.written = peer.texts.written;
    }
    // A value holds 255 characters; the rest gains a blank a part.
    const int longest = 255;
    for (const CZString* part : {&outcome.contact, &outcome.phone, &outcome.place, &outcome.location})
        if (part->GetLength() > longest) std::abort();
    if (outcome.rest.GetLength() > 2 * longest) std::abort();
    if (format == 2) {
        if (HasSemicolon(outcome.contact) || HasSemicolon(outcome.phone) || HasSemicolon(outcome.place)) std::abort();
        if (!outcome.rest.IsEmpty() && (outcome.rest[0] == u' ' || outcome.rest[outcome.rest.GetLength() - 1] == u';'))
            std::abort();
    }
    if (format != 2 && !outcome.rest.IsEmpty()) std::abort();
    for (const std::string& value : outcome.written)
        if (value.size() > 255) std::abort();
    return outcome;
}

}  // namespace contactlocationfuzz
