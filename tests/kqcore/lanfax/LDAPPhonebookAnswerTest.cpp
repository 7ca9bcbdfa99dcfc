// The LDAP phonebook against a scripted directory on loopback that answers
// the bind and then as a broken or hostile server: the search reports a
// directory failure, never an empty answer, and keeps to its bounds.
#include <gtest/gtest.h>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include "lanfax/ldapphonebook/LDAPPhonebook.h"
#include "tests/support/LdapWire.h"
#include "tests/support/RawTcpPeer.h"

namespace ldap_phonebook_answer_test {

namespace {

using Clock = std::chrono::steady_clock;
namespace wire = kqtest::ldapwire;

kqtest::RawTcpPeer::Answer Directory(std::function<std::string(int id)> search) {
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
    data.emailAttribute = u"mail";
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

// One entry of many attributes, the name last and the fax and mail among
// the others, each attribute about 31 bytes.
std::string ManyAttributes(int id, int count) {
    wire::Attributes attributes;
    attributes.reserve(static_cast<size_t>(count) + 3);
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "x%06d", i);
        attributes.push_back({name, {"value of " + std::string(name)}});
        if (i == count / 2) attributes.push_back({"facsimileTelephoneNumber", {"+1 555 0100"}});
        if (i == count / 3) attributes.push_back({"MAIL", {"smith@example.test"}});
    }
    attributes.push_back({"cn", {"smith"}});
    return wire::Entry(id, "cn=smith,o=zelor", attributes) + wire::Result(id, wire::kSearchDone, 0);
}

TEST(LDAPPhonebookAnswerTest, AnEntryOfVeryManyAttributesEndsWithinTheTimeLimit) {
    const struct {
        int attributes;
        int count;  // 1: the entry is shown; kSearchFailed: over the bound of an answer's bytes
    } cases[] = {
        {100000, 1},  // about 3.1 MB
        {150000, LDAPPhonebook::kSearchFailed},  // about 4.7 MB, past the 4 MiB an answer may have
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        const int attributes = c.attributes;
        kqtest::RawTcpPeer directory(Directory([attributes](int id) { return ManyAttributes(id, attributes); }));
        ASSERT_TRUE(directory.Ok());
        FaxRecipientList hits;
        Clock::duration took{};
        ASSERT_EQ(c.count, Search(directory.Port(), hits, took));
        // A bound tied to the search's limit, never to the machine's speed.
        EXPECT_LT(took, std::chrono::milliseconds(LDAPPhonebook::kSearchTimeoutMilliseconds + 10000));
        if (c.count != 1) {
            EXPECT_TRUE(hits.empty());
            continue;
        }
        ASSERT_EQ(1u, hits.size());
        EXPECT_EQ(u"smith", std::u16string(hits[0]->name));
        EXPECT_EQ(u"+1 555 0100", std::u16string(hits[0]->faxNumber));
        EXPECT_EQ(u"smith@example.test", std::u16string(hits[0]->emailAddress));
        EXPECT_EQ(u"", std::u16string(hits[0]->voicePhoneNumber));
    }
}

}  // namespace

}  // namespace ldap_phonebook_answer_test
