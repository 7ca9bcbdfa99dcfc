#pragma once
// One fuzz input through the SNMPv3 adapter (CZlrSNMPV3 on net-snmp): an
// agent on 127.0.0.1:161 (tests/support/SnmpV3Wire.h) answers the engine
// discovery, then the request as the input says, with the request's message
// and request ids: byte 0 chooses a response whose bindings are the rest
// (error status byte 1), a report of one of the security counters (byte 1),
// or the rest as the whole datagram; bits 2 and 3 choose GET, GET-NEXT or a
// GET of three names. A report of an unknown user follows every answer, so
// an answer the library drops ends the exchange at once. The oracle: the
// call returns within its bound, every text ends inside its field, the
// last error is one of the adapter's and none after a success. Needs a
// machine root and a network of its own (port 161).
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include "communications/commdll/CErrorMap.h"
#include "communications/commdll/CSNMPSettings.h"
#include "communications/commdll/CZlrSNMPV3.h"
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"
#include "tests/support/SnmpV3Wire.h"

namespace snmpv3answerfuzz {

namespace v3 = kqtest::snmpv3wire;

constexpr int kBoundMilliseconds = 3000;

struct Peer {
    std::mutex lock;
    std::string input;
    std::unique_ptr<v3::Agent> agent;
};

inline void SetSetting(const WCHAR* name, const std::u16string& value) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, CSNMPSettings::kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
}

inline std::string AnswerTo(const v3::Request& request, const std::string& input) {
    static const char* const kCounters[] = {v3::kUnknownUserNames, v3::kWrongDigests, v3::kDecryptionErrors,
                                            v3::kUnknownEngineIds};
    const uint8_t mode = input.empty() ? 0 : static_cast<uint8_t>(input[0]);
    const uint8_t detail = input.size() > 1 ? static_cast<uint8_t>(input[1]) : 0;
    const std::string rest = input.size() > 2 ? input.substr(2) : std::string();
    switch (mode & 3) {
        case 0:
            return v3::Message(request, 0xA2, detail, rest);
        case 1:
            return v3::Report(request, kCounters[detail & 3]);
        default:
            return rest;
    }
}

inline Peer& ThePeer() {
    static Peer* peer = [] {
        auto* made = new Peer;
        made->agent = std::make_unique<v3::Agent>(
            [made](const std::string& datagram) {
                std::vector<std::string> out;
                v3::Request request;
                if (!v3::Parse(datagram, request)) return out;
                if (request.discovery) {
                    out.push_back(v3::Report(request, v3::kUnknownEngineIds));
                    return out;
                }
                std::string input;
                {
                    std::lock_guard<std::mutex> guard(made->lock);
                    input = made->input;
                }
                const std::string answer = AnswerTo(request, input);
                if (!answer.empty()) out.push_back(answer);
                out.push_back(v3::Report(request, v3::kUnknownUserNames));
                return out;
            },
            161);
        SetSetting(u"UserName", u"kqfuzz");
        SetSetting(u"SecurityLevel", u"noAuthNoPriv");
        SetSetting(u"AuthPassPhrase", u"fuzz-auth-phrase");
        SetSetting(u"PrivPassPhrase", u"fuzz-priv-phrase");
        return made;
    }();
    return *peer;
}

inline bool Ends(const WCHAR* text, size_t width) {
    for (size_t i = 0; i < width; ++i) {
        if (text[i] == 0) return true;
    }
    return false;
}

inline bool Sound(const SimpleOID& record) {
    if (!Ends(record.oid, 512) || !Ends(record.value, 256)) return false;
    return record.type != SNMP_TYPE_OCTET_STRING || (record.length >= 0 && record.length <= 255);
}

inline SimpleOID Named(const WCHAR* oid) {
    SimpleOID record;
    std::memset(&record, 0, sizeof record);
    for (int i = 0; oid[i] != 0; ++i) record.oid[i] = oid[i];
    return record;
}

// False when the oracle failed.
inline bool Run(const uint8_t* data, size_t size) {
    Peer& peer = ThePeer();
    if (!peer.agent->Ok()) return false;
    {
        std::lock_guard<std::mutex> guard(peer.lock);
        peer.input.assign(reinterpret_cast<const char*>(data), size);
    }
    CZlrSNMPV3 adapter;
    if (!adapter.initialize(SNMP_V3_SHA)) return false;
    const uint8_t call = size > 0 ? static_cast<uint8_t>((data[0] >> 2) & 3) : 0;
    SimpleOID records[3] = {Named(u"1.3.6.1.2.1.1.1.0"), Named(u"1.3.6.1.2.1.1.5.0"), Named(u"1.3.6.1.2.1.1.2.0")};
    const auto start = std::chrono::steady_clock::now();
    bool ok;
    int used = 1;
    if (call == 1) {
        ok = adapter.getNextOID(u"127.0.0.1", nullptr, records[0]);
    } else if (call == 2) {
        CSimpleOIDList list(false);
        for (SimpleOID& record : records) list.AddItem(&record);
        ok = adapter.getMultipleOIDs(u"127.0.0.1", list);
        used = 3;
    } else {
        ok = adapter.getOneOID(u"127.0.0.1", records[0]);
    }
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(kBoundMilliseconds)) return false;
    for (int i = 0; i < used; ++i) {
        if (!Sound(records[i])) return false;
    }
    const DWORD error = adapter.getLastError();
    if (ok) return error == 0;
    return error == ZLR_SNMP_NO_USABLE_RESPONSE || error == ZLR_SNMPV3_AUTHENTICATION_FAILURE ||
           error == ZLR_SNMPV3_UNKNOWN_USER || error == ZLR_SNMPV3_DECRYPTION_FAILURE ||
           error == ZLR_SNMPV3_NO_ANSWER;
}

}  // namespace snmpv3answerfuzz
