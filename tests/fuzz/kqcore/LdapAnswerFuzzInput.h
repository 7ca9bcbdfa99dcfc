#pragma once
// One fuzz input through the LDAP readers: a directory on loopback
// (tests/support/RawTcpPeer.h) answers the bind and the searches of
// LDAPPhonebook::SearchLDAPPhonebook and CActiveDirectoryGroup::IsUserMember
// as the input describes, then hangs up. The input: a flags byte (bit 0:
// the rest is sent raw after the bind; bit 1: the bind is refused), then for
// the structured form a repeat count, entries and a result code. An entry is
// a count byte of attributes (low 3 bits), each a name byte (an index into
// the names the readers ask for, or the name itself after 0xFF and a length
// byte), a count byte of values (low 2 bits) and each value as a length byte
// and its bytes. The entries are sent repeat + 1 times. The directory
// client's looks at its objects (base searches) get a naming context.
// The oracle: each call returns within the clients' own bounds, the phonebook's texts
// end inside their fields, it keeps at most its record limit and reports a
// failure with no entries, and the membership answer is one of its results.
// Needs a machine root.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include "environment/CActiveDirectoryGroup.h"
#include "environment/CActiveDirectoryServer.h"
#include "lanfax/ldapphonebook/LDAPPhonebook.h"
#include "platform/system/MachineRoot.h"
#include "platform/network/WinSensApi.h"
#include "platform/spooler/WinSpool.h"
#include "tests/support/LdapWire.h"
#include "tests/support/RawTcpPeer.h"

namespace ldapanswerfuzz {

namespace wire = kqtest::ldapwire;

// Each call's bound: the clients' own (the phonebook's 5 s connect and 15 s
// search, the directory's 2 s network and 10 s answer timeouts). A reader
// that hangs runs past it; a loaded machine replaying the record-limit input
// with the slow unwinder does not.
constexpr int kBoundMilliseconds = static_cast<int>(LDAPPhonebook::kConnectTimeoutMilliseconds +
                                                    LDAPPhonebook::kSearchTimeoutMilliseconds);
constexpr size_t kMaxEntries = 1100;

// The structured form of input as the answer to search id.
inline std::string Structured(int id, const std::string& input) {
    static const char* const kNames[] = {"cn", "facsimileTelephoneNumber", "telephoneNumber", "mail",
                                         "distinguishedName", "memberOf", "objectSid", "sAMAccountName"};
    size_t at = 1;
    auto next = [&]() -> int { return at < input.size() ? static_cast<uint8_t>(input[at++]) : -1; };
    const int repeat = next() < 0 ? 0 : static_cast<uint8_t>(input[at - 1]);
    const size_t entriesStart = at;
    std::string out;
    int code = 0;
    size_t entries = 0;
    for (int round = 0; round <= repeat && entries < kMaxEntries; ++round) {
        at = entriesStart;
        for (;;) {
            const int attributes = next();
            if (attributes < 0 || attributes == 0xFE) {
                code = next() < 0 ? 0 : static_cast<uint8_t>(input[at - 1]);
                break;
            }
            wire::Attributes list;
            for (int a = 0; a < (attributes & 7); ++a) {
                const int nameByte = next();
                if (nameByte < 0) break;
                std::string name;
                if (nameByte == 0xFF) {
                    const int length = next();
                    if (length < 0) break;
                    name = input.substr(at, static_cast<size_t>(length));
                    at += name.size();
                } else {
                    name = kNames[nameByte & 7];
                }
                std::vector<std::string> values;
                const int count = next();
                for (int v = 0; count >= 0 && v < (count & 3); ++v) {
                    const int length = next();
                    if (length < 0) break;
                    values.push_back(input.substr(at, static_cast<size_t>(length)));
                    at += values.back().size();
                }
                list.emplace_back(name, values);
            }
            if (++entries > kMaxEntries) break;
            out += wire::Entry(id, "cn=entry" + std::to_string(entries) + ",o=fuzz", list);
        }
    }
    return out + wire::Result(id, wire::kSearchDone, code);
}

struct Directory {
    std::mutex lock;
    std::string input;
    std::unique_ptr<kqtest::RawTcpPeer> peer;
};

inline Directory& TheDirectory() {
    static Directory* directory = [] {
        auto* made = new Directory;
        size_t at = 0;
        made->peer = std::make_unique<kqtest::RawTcpPeer>([made, at](const std::string& received,
                                                                     bool& hangUp) mutable {
            std::string input;
            {
                std::lock_guard<std::mutex> guard(made->lock);
                input = made->input;
            }
            const bool raw = !input.empty() && (input[0] & 1) != 0;
            const bool refuse = !input.empty() && (input[0] & 2) != 0;
            std::string out;
            for (const wire::Request& request : wire::Requests(received, at)) {
                if (request.operation == wire::kBindRequest) {
                    out += wire::Result(request.id, wire::kBindResponse, refuse ? 49 : 0);
                } else if (request.operation == wire::kSearchRequest && request.scope == 0) {
                    out += wire::Entry(request.id, "", {{"defaultNamingContext", {"o=fuzz"}}}) +
                           wire::Result(request.id, wire::kSearchDone, 0);
                } else if (request.operation == wire::kSearchRequest) {
                    out += raw ? input.substr(1) : Structured(request.id, input);
                    hangUp = raw;
                } else {
                    hangUp = true;  // unbind, abandon or what cannot be read
                }
            }
            return out;
        });
        // The directory the group check finds for a serverless path.
        const std::string seed = PlatformMachineRoot() + "/fuzz-directory.txt";
        std::ofstream(seed, std::ios::binary | std::ios::trunc)
            << "[directory FUZZ]\nurl = ldap://127.0.0.1:" << made->peer->Port() << "\n";
        std::u16string wide(seed.begin(), seed.end());
        PlatformSeedMachine(wide.c_str(), nullptr);
        PlatformSetNetworkAlive(1);
        return made;
    }();
    return *directory;
}

inline bool Terminated(const WCHAR* text, size_t width) {
    for (size_t i = 0; i < width; ++i) {
        if (text[i] == 0) return true;
    }
    return false;
}

using Clock = std::chrono::steady_clock;

inline bool InTime(Clock::time_point start) {
    return Clock::now() - start < std::chrono::milliseconds(kBoundMilliseconds);
}

// False when the oracle failed.
inline bool Run(const uint8_t* data, size_t size) {
    Directory& directory = TheDirectory();
    if (!directory.peer->Ok()) return false;
    {
        std::lock_guard<std::mutex> guard(directory.lock);
        directory.input.assign(reinterpret_cast<const char*>(data), size);
    }
    _ZLDAPServerData settings;
    settings.primaryHost = u"127.0.0.1";
    settings.primaryPort = directory.peer->Port();
    settings.searchRoot = u"o=fuzz";
    settings.nameAttribute = u"cn";
    settings.faxAttribute = u"facsimileTelephoneNumber";
    settings.phoneAttribute = u"telephoneNumber";
    settings.emailAttribute = u"mail";
    {
        LDAPPhonebook phonebook;
        phonebook.SetLDAPServerData(settings);
        FaxRecipientList hits;
        const auto start = Clock::now();
        const int count = phonebook.SearchLDAPPhonebook(u"a", hits);
        if (!InTime(start) || count < LDAPPhonebook::kSearchFailed || count > phonebook.GetMaxSearchResults() + 1 ||
            hits.size() > static_cast<size_t>(phonebook.GetMaxSearchResults()) ||
            (count <= 0 && !hits.empty()))
            return false;
        for (const auto& hit : hits) {
            if (!Terminated(hit->name, 32) || !Terminated(hit->faxNumber, 47) ||
                !Terminated(hit->voicePhoneNumber, 47) || !Terminated(hit->emailAddress, 60) ||
                !Terminated(hit->organization, 60))
                return false;
        }
    }
    CActiveDirectoryServer server;
    CActiveDirectoryGroup group(&server);
    group.SetGroupList(u"Colour Users; FUZZ\\Inner");
    const auto start = Clock::now();
    const int member = group.IsUserMember(u"fuzzuser", 1);
    if (!InTime(start)) return false;
    return member == ADG_MEMBER || member == ADG_NOT_MEMBER || member == ADG_QUERY_FAILED ||
           member == ADG_SERVER_OPEN_FAILED || member == ADG_CLIENT_LOAD_FAILED;
}

}  // namespace ldapanswerfuzz
