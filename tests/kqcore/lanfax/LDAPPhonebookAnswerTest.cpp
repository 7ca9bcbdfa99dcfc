// The LDAP phonebook against a scripted directory on loopback that answers
// the bind and then as a broken or hostile server: the search reports a
// directory failure, never an empty answer, and keeps to its bounds.
#include <gtest/gtest.h>
#include <chrono>
#include <string>
#include "lanfax/ldapphonebook/LDAPPhonebook.h"
#include "tests/support/LdapWire.h"
#include "tests/support/RawTcpPeer.h"

namespace ldap_phonebook_answer_test {

namespace {

using Clock = std::chrono::steady_clock;
namespace wire = kqtest::ldapwire;

kqtest::RawTcpPeer::Answer Directory(std::string (*search)(int id)) {
    size_t at = 0;
    return [search, at](const std::string& received, bool& hangUp) mutable {
        std::string out;
        for (const wire::Request& request : wire::Requests(received, at)) {
            if (request.operation == wire::kBindRequest) out += wire::Result(request.id, wire::kBindResponse, 0);
            if (request.operation == wire::kSearchRequest) out += search(request.id);
            if (request.operation == wire::kUnbindRequest || request.operation == 0) hangUp = true;
        }
        return out;
    };
}

int Search(int port, FaxRecipientList& hits, Clock::duration& took) {
    _ZLDAPServerData data;
    data.primaryHost = u"127.0.0.1";
    data.primaryPort = port;
    data.searchRoot = u"o=zelor";
    data.nameAttribute = u"cn";
    data.faxAttribute = u"facsimileTelephoneNumber";
    LDAPPhonebook phonebook;
    phonebook.SetLDAPServerData(data);
    const auto start = Clock::now();
    const int count = phonebook.SearchLDAPPhonebook(u"smi", hits);
    took = Clock::now() - start;
    return count;
}

TEST(LDAPPhonebookAnswerTest, BrokenAnswersAreDirectoryFailures) {
    const struct {
        const char* name;
        std::string (*search)(int id);
    } cases[] = {
        {"element of 4 GiB", [](int) { return std::string("\x30\x84\xff\xff\xff\xff\x02\x01\x02\x64", 10); }},
        {"server error", [](int id) { return wire::Result(id, wire::kSearchDone, 1); }},
        // An entry, then the answer of another operation.
        {"entry then a bind answer",
         [](int id) { return wire::Entry(id, "cn=smith", {{"cn", {"smith"}}}) + wire::Result(id, wire::kBindResponse, 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kqtest::RawTcpPeer directory(Directory(c.search));
        ASSERT_TRUE(directory.Ok());
        FaxRecipientList hits;
        Clock::duration took{};
        EXPECT_EQ(LDAPPhonebook::kSearchFailed, Search(directory.Port(), hits, took));
        EXPECT_TRUE(hits.empty());
        EXPECT_LT(took, std::chrono::seconds(1));
    }
}

TEST(LDAPPhonebookAnswerTest, AServerIgnoringTheSizeLimitGetsNoMoreThanTheLimit) {
    kqtest::RawTcpPeer directory(Directory([](int id) {
        std::string out;
        for (int i = 0; i < 1200; ++i) {
            out += wire::Entry(id, "cn=smith" + std::to_string(i), {{"cn", {"smith" + std::to_string(i)}},
                                                                    {"facsimileTelephoneNumber", {std::string(80, '5')}}});
        }
        return out + wire::Result(id, wire::kSearchDone, 0);
    }));
    FaxRecipientList hits;
    Clock::duration took{};
    EXPECT_EQ(1001, Search(directory.Port(), hits, took));
    ASSERT_EQ(1000u, hits.size());
    EXPECT_EQ(std::u16string(46, u'5'), std::u16string(hits[999]->faxNumber));
}

}  // namespace

}  // namespace ldap_phonebook_answer_test
