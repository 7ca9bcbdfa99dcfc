// The LDAP calls and the directory client against a scripted loopback
// directory that answers the bind and then as a hostile or dead server
// would: a 4 GiB element, no answer, entries past the size limit.
#include <gtest/gtest.h>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include "platform/network/WinActiveDs.h"
#include "platform/com/WinCom.h"
#include "platform/system/WinError.h"
#include "platform/network/WinLdap.h"
#include "tests/support/LdapWire.h"
#include "tests/support/RawTcpPeer.h"

namespace ldap_answer_test {

namespace {

using Clock = std::chrono::steady_clock;
namespace wire = kqtest::ldapwire;

// The answer to a search of the given scope (0: the directory client's
// look at its object) with its id.
using Script = std::function<std::string(int scope, int id)>;

// A directory that accepts every bind and answers searches by script.
kqtest::RawTcpPeer::Answer Directory(Script script) {
    // Where parsing of the received bytes goes on. The lambda holds it by value and is mutable, so
    // the position carries over from one call to the next.
    size_t at = 0;
    return [script, at](const std::string& received, bool& hangUp) mutable {
        std::string out;
        // Several requests may have come in together; their answers are joined in the order of the
        // requests and sent as one string.
        for (const wire::Request& request : wire::Requests(received, at)) {
            if (request.operation == wire::kBindRequest) out += wire::Result(request.id, wire::kBindResponse, 0);
            if (request.operation == wire::kSearchRequest) out += script(request.scope, request.id);
            // An unbind has no response in LDAP, so nothing is added for it and the connection is
            // just ended.
            if (request.operation == wire::kUnbindRequest || request.operation == 0) hangUp = true;
        }
        return out;
    };
}

// The peak resident size since the last Reset, in bytes.
struct PeakMemory {
    // On Linux, writing 5 here sets the peak back to the current resident size. The temporary
    // stream is closed at the end of the statement, which flushes the write.
    static void Reset() { std::ofstream("/proc/self/clear_refs") << "5"; }
    static long long Bytes() {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line)) {
            // The kernel gives the figure in kB, and stoll skips the blanks before it and stops at
            // the unit: "VmHWM: 2048 kB" becomes 2048 * 1024 = 2097152.
            if (line.compare(0, 6, "VmHWM:") == 0) return std::stoll(line.substr(6)) * 1024;
        }
        return -1;
    }
};

// The code is an LDAP result from SearchThroughCalls but an HRESULT cast to ULONG from
// SearchThroughClient, so each is compared with constants of its own kind. The time covers the
// search call alone, not connecting or binding.
struct Timed {
    ULONG code;
    size_t entries;
    Clock::duration took;
};

// One search through the LDAP calls: bind, then the search with its time-out.
Timed SearchThroughCalls(int port, int timeoutSeconds, ULONG sizeLimit) {
    PLDAP ld = ldap_initW(u"127.0.0.1", static_cast<ULONG>(port));
    l_timeval connect{2, 0};
    // EXPECT is used here because ASSERT macros return without a value and cannot stand in a
    // function that returns one.
    EXPECT_EQ(static_cast<ULONG>(LDAP_SUCCESS), ldap_connect(ld, &connect));
    EXPECT_EQ(static_cast<ULONG>(LDAP_SUCCESS), ldap_bind_sW(ld, u"cn=reader", u"secret", LDAP_AUTH_SIMPLE));
    WCHAR cn[] = u"cn";
    // The list of attribute names ends with a null pointer, and its type takes writable strings,
    // hence the local array for the name.
    PWSTR attributes[] = {cn, nullptr};
    l_timeval timeout{timeoutSeconds, 0};
    PLDAPMessage result = nullptr;
    const auto start = Clock::now();
    Timed timed{ldap_search_ext_sW(ld, u"dc=corp", LDAP_SCOPE_SUBTREE, u"(cn=a*)", attributes, 0, nullptr, nullptr,
                                   &timeout, sizeLimit, &result),
                0, {}};
    timed.took = Clock::now() - start;
    // Entries are counted whatever the code says, because a search that ends in an error can still
    // carry a partial result, as with the size limit.
    if (result != nullptr) timed.entries = ldap_count_entries(ld, result);
    ldap_msgfree(result);
    ldap_unbind(ld);
    return timed;
}

// One search through the directory client (its object's look is a base search).
Timed SearchThroughClient(int port, DWORD timeLimitSeconds, DWORD sizeLimit) {
    EXPECT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    IDirectorySearch* search = nullptr;
    const std::string digits = std::to_string(port);
    const std::u16string path = u"LDAP://127.0.0.1:" + std::u16string(digits.begin(), digits.end()) + u"/DC=corp";
    Timed timed{0, 0, {}};
    HRESULT hr =
        ADsOpenObject(path.c_str(), nullptr, nullptr, 0, IID_IDirectorySearch, reinterpret_cast<void**>(&search));
    EXPECT_EQ(S_OK, hr);
    if (SUCCEEDED(hr)) {
        ADS_SEARCHPREF_INFO prefs[2]{};
        prefs[0].dwSearchPref = ADS_SEARCHPREF_TIME_LIMIT;
        prefs[0].vValue.dwType = ADSTYPE_INTEGER;
        prefs[0].vValue.Integer = timeLimitSeconds;
        prefs[1].dwSearchPref = ADS_SEARCHPREF_SIZE_LIMIT;
        prefs[1].vValue.dwType = ADSTYPE_INTEGER;
        prefs[1].vValue.Integer = sizeLimit;
        EXPECT_EQ(S_OK, search->SetSearchPreference(prefs, 2));
        WCHAR filter[] = u"(cn=a*)";
        WCHAR cn[] = u"cn";
        LPWSTR names[] = {cn};
        ADS_SEARCH_HANDLE handle = nullptr;
        const auto start = Clock::now();
        // Only this call is timed, so a failure or time limit has to show up here and not while
        // rows are fetched.
        hr = search->ExecuteSearch(filter, names, 1, &handle);
        timed.took = Clock::now() - start;
        timed.code = static_cast<ULONG>(hr);
        // There is a search handle to walk and close only after success; otherwise the entry count
        // stays 0.
        if (SUCCEEDED(hr)) {
            while (search->GetNextRow(handle) == S_OK) ++timed.entries;
            search->CloseSearchHandle(handle);
        }
        // The interface must be released before CoUninitialize ends COM on this thread.
        search->Release();
    }
    CoUninitialize();
    return timed;
}

// The entry and its success result go out together, which completes the client's base search so
// that the scripted answer meets the real one.
std::string BaseEntry(int id) {
    return wire::Entry(id, "DC=corp", {}) + wire::Result(id, wire::kSearchDone, 0);
}

TEST(LdapAnswerTest, ElementAnnouncingFourGibibytesFailsAtOnceWithinLittleMemory) {
    // Only ten bytes are ever sent, while the length field announces 0xFFFFFFFF = 4294967295. A
    // reader that allocates by that figure breaks the memory bound, and one that waits for the
    // rest breaks the time bound. The string is declared before the peers because their scripts
    // refer to it.
    const std::string huge("\x30\x84\xff\xff\xff\xff\x02\x01\x02\x64", 10);
    kqtest::RawTcpPeer calls(Directory([&](int, int) { return huge; }));
    ASSERT_TRUE(calls.Ok());
    PeakMemory::Reset();
    // Taken right after the reset, so this is about the current size, and the difference below is
    // what the search added at its peak, which must stay under 64 MiB.
    const long long before = PeakMemory::Bytes();
    const Timed timed = SearchThroughCalls(calls.Port(), 10, 0);
    EXPECT_EQ(static_cast<ULONG>(LDAP_SERVER_DOWN), timed.code);
    EXPECT_EQ(0u, timed.entries);
    // The search was allowed 10 seconds, so ending within one means that the length was refused
    // and the time-out not used.
    EXPECT_LT(timed.took, std::chrono::seconds(1));
    EXPECT_LT(PeakMemory::Bytes() - before, 64LL * 1024 * 1024);

    kqtest::RawTcpPeer client(Directory([&](int scope, int id) { return scope == 0 ? BaseEntry(id) : huge; }));
    const Timed viaClient = SearchThroughClient(client.Port(), 10, 0);
    EXPECT_EQ(static_cast<ULONG>(HRESULT_FROM_WIN32(ERROR_DS_SERVER_DOWN)), viaClient.code);
    EXPECT_LT(viaClient.took, std::chrono::seconds(1));
}

TEST(LdapAnswerTest, DirectoryThatNeverAnswersEndsAtTheTimeLimit) {
    kqtest::RawTcpPeer silent(
        Directory([](int scope, int id) { return scope == 0 ? BaseEntry(id) : std::string(); }));
    ASSERT_TRUE(silent.Ok());
    const Timed calls = SearchThroughCalls(silent.Port(), 1, 0);
    EXPECT_EQ(static_cast<ULONG>(LDAP_TIMEOUT), calls.code);
    // The limit is one second; 900 ms leaves some slack for the clock, and three seconds is the
    // bound for a late end.
    EXPECT_GE(calls.took, std::chrono::milliseconds(900));
    EXPECT_LT(calls.took, std::chrono::seconds(3));
    const Timed client = SearchThroughClient(silent.Port(), 1, 0);
    // The client reports the elapsed limit as a server that is down, where the plain calls have a
    // code of their own for it.
    EXPECT_EQ(static_cast<ULONG>(HRESULT_FROM_WIN32(ERROR_DS_SERVER_DOWN)), client.code);
    EXPECT_GE(client.took, std::chrono::milliseconds(900));
    EXPECT_LT(client.took, std::chrono::seconds(3));
}

TEST(LdapAnswerTest, EntriesPastTheSizeLimitEndTheSearch) {
    // The server ignores the limit it was given and reports success.
    auto flood = [](int scope, int id) {
        if (scope == 0) return BaseEntry(id);
        std::string out;
        // All 50 entries, cn=a0 to cn=a49, go out in one answer that ends with success, so only
        // the reading side can enforce the limit.
        for (int i = 0; i < 50; ++i) out += wire::Entry(id, "cn=a" + std::to_string(i), {{"cn", {"a"}}});
        return out + wire::Result(id, wire::kSearchDone, 0);
    };
    kqtest::RawTcpPeer peer(Directory(flood));
    ASSERT_TRUE(peer.Ok());
    const Timed calls = SearchThroughCalls(peer.Port(), 5, 10);
    EXPECT_EQ(static_cast<ULONG>(LDAP_SIZELIMIT_EXCEEDED), calls.code);
    // The plain calls keep the entries up to the limit: ten of the 50 are counted beside the error
    // code.
    EXPECT_EQ(10u, calls.entries);
    // The directory client never hands out part of an answer.
    const Timed client = SearchThroughClient(peer.Port(), 5, 10);
    EXPECT_EQ(static_cast<ULONG>(HRESULT_FROM_WIN32(ERROR_DS_SIZELIMIT_EXCEEDED)), client.code);
    EXPECT_EQ(0u, client.entries);
    // Within the limit the whole answer is read.
    const Timed whole = SearchThroughCalls(peer.Port(), 5, 100);
    EXPECT_EQ(static_cast<ULONG>(LDAP_SUCCESS), whole.code);
    EXPECT_EQ(50u, whole.entries);
}

TEST(LdapAnswerTest, AnEntryOfManyAttributesIsReadWholeAndLookedUpByName) {
    // Large enough to make look-ups by a scan from the start costly: walking all names that way
    // takes about 100000 * 100000 / 2 = 5 billion comparisons.
    constexpr int kCount = 100000;
    auto entry = [](int scope, int id) {
        if (scope == 0) return BaseEntry(id);
        wire::Attributes attributes;
        for (int i = 0; i < kCount; ++i) attributes.push_back({"a" + std::to_string(i), {"v" + std::to_string(i)}});
        // A name again, in other letters: the first of the name answers.
        attributes.push_back({"A7", {"later"}});
        return wire::Entry(id, "cn=a,dc=corp", attributes) + wire::Result(id, wire::kSearchDone, 0);
    };
    kqtest::RawTcpPeer peer(Directory(entry));
    ASSERT_TRUE(peer.Ok());
    PLDAP ld = ldap_initW(u"127.0.0.1", static_cast<ULONG>(peer.Port()));
    // There is no ldap_connect before this; the bind opens the connection itself.
    ASSERT_EQ(static_cast<ULONG>(LDAP_SUCCESS), ldap_bind_sW(ld, u"cn=reader", u"secret", LDAP_AUTH_SIMPLE));
    l_timeval timeout{15, 0};
    PLDAPMessage result = nullptr;
    ASSERT_EQ(static_cast<ULONG>(LDAP_SUCCESS), ldap_search_ext_sW(ld, u"dc=corp", LDAP_SCOPE_SUBTREE, u"(cn=a*)",
                                                                   nullptr, 0, nullptr, nullptr, &timeout, 0, &result));
    ASSERT_EQ(1u, ldap_count_entries(ld, result));
    PLDAPMessage first = ldap_first_entry(ld, result);
    BerElement* cursor = nullptr;
    int walked = 0;
    int wrong = 0;
    for (PWSTR name = ldap_first_attributeW(ld, first, &cursor); name != nullptr;
         name = ldap_next_attributeW(ld, first, cursor), ++walked) {
        PWSTR* values = ldap_get_valuesW(ld, first, name);
        // Leaving out the first letter of the name gives the number: "a123" must hold "v123". The
        // last name walked is the repeated "A7", and since look-up ignores case it finds the value
        // of "a7", "v7", and not "later".
        const std::u16string expected = walked < kCount ? u"v" + std::u16string(name + 1) : u"v7";
        // Mismatches are counted and checked once after the loop, so a general failure gives one
        // message instead of up to 100001.
        if (ldap_count_valuesW(values) != 1 || std::u16string(values[0]) != expected) ++wrong;
        // The values and the name are separate allocations handed to the caller, and both are
        // freed in each round; the walk goes on from the cursor and does not need the old name.
        ldap_value_freeW(values);
        ldap_memfreeW(name);
    }
    ber_free(cursor, 0);
    // The repeated name is listed as an attribute of its own and not merged with the first, hence
    // one more than kCount.
    EXPECT_EQ(kCount + 1, walked);
    EXPECT_EQ(0, wrong);
    EXPECT_EQ(nullptr, ldap_get_valuesW(ld, first, u"missing"));
    // The entry belongs to this result, so the result is freed only after the last look-up in it.
    ldap_msgfree(result);
    ldap_unbind(ld);
}

}  // namespace

}  // namespace ldap_answer_test
