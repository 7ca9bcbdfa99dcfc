// The transaction against real peers: Debian's snmpd and the scripted
// responder, both inside a network namespace of the test's own.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include "communications/commdll/CSNMPMediator.h"
#include "communications/commdll/CSNMPSettings.h"
#include "communications/commdll/CSNMPTransaction.h"
#include "communications/commdll/CErrorMap.h"
#include "communications/commdll/CUtilBase.h"
#include "communications/commdll/CZlrSNMPV3.h"
#include "tests/support/SnmpPeers.h"
#include "tests/support/NetNamespace.h"
#include "tests/support/SnmpV3Wire.h"
#include "tests/support/TestSupport.h"
#include "platform/system/WinError.h"
#include "platform/registry/WinRegistry.h"
#include "platform/security/WinSecurity.h"
#include "platform/process/WinThread.h"

namespace csnmp_transaction_test {

namespace {

using kqtest::W;

void SetSetting(const WCHAR* name, const std::string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_LOCAL_MACHINE, CSNMPSettings::kKey, 0, nullptr, 0, KEY_SET_VALUE,
                                             nullptr, &key, nullptr));
    std::u16string text = W(value.c_str());
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
    RegCloseKey(key);
}

// SNMPv3 steps fail at once: no cryptographic library.
void WithoutCrypto() { SetSetting(u"CryptoLibrary", "libkq-no-such-crypto.so"); }

void UseUser(const kqtest::SnmpUser& user, const char* level, const char* privProtocol) {
    SetSetting(u"UserName", user.name);
    SetSetting(u"AuthPassPhrase", *user.authPhrase ? user.authPhrase : "unused-auth-phrase");
    SetSetting(u"PrivPassPhrase", *user.privPhrase ? user.privPhrase : "unused-priv-phrase");
    SetSetting(u"SecurityLevel", level);
    SetSetting(u"PrivProtocol", privProtocol);
}

// The remembered version of a device in the current user's hive; -1 when
// absent.
int Remembered(const char* device) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, CSNMPTransaction::kVersionMemoryKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return -1;
    }
    DWORD value = 0, size = 4, type = 0;
    LSTATUS status = RegQueryValueExW(key, W(device).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return status == ERROR_SUCCESS && type == REG_BINARY && size == 4 ? static_cast<int>(value) : -1;
}

void Remember(const char* device, DWORD version, HKEY hive = HKEY_CURRENT_USER) {
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(hive, CSNMPTransaction::kVersionMemoryKey, 0, nullptr, 0,
                                             KEY_SET_VALUE, nullptr, &key, nullptr));
    RegSetValueExW(key, W(device).c_str(), 0, REG_BINARY, reinterpret_cast<const BYTE*>(&version), 4);
    RegCloseKey(key);
}

SimpleOID Record(const char* oid) {
    SimpleOID record;
    std::memset(&record, 0, sizeof record);
    std::u16string text = W(oid);
    std::memcpy(record.oid, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
    return record;
}

std::string Value(const SimpleOID& record) { return kqtest::N(record.value); }
std::string Oid(const SimpleOID& record) { return kqtest::N(record.oid); }

DWORD LastError(std::u16string* text = nullptr) {
    SXError error;
    CSNMPTransaction::GetLastError(error);
    if (text) *text = error.message;
    return error.code;
}

int InNamespace(void (*body)()) {
    return kqtest::RunInNetNamespace([body] {
        body();
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
}

#define KQ_IN_NAMESPACE(...)                                  \
    KQ_REQUIRE_NET_NAMESPACE();                               \
    const int namespaceResult = InNamespace([] { __VA_ARGS__ }); \
    EXPECT_EQ(0, namespaceResult) << "the body's failures are printed above"

#define START_AGENT(agent, folder)                         \
    kqtest::SnmpAgent agent;                               \
    ASSERT_TRUE(agent.Start(folder.Path())) << agent.Error()

#define START_RESPONDER(responder, folder, modes) \
    kqtest::SnmpResponder responder;              \
    ASSERT_TRUE(responder.Start(folder.Path(), modes))

TEST(CSNMPTransactionTest, SnmpV1AgainstSnmpd) {
    KQ_IN_NAMESPACE({
        kqtest::TempFolder folder;
        START_AGENT(agent, folder);
        WithoutCrypto();
        CSNMPTransaction transaction(static_cast<HANDLE>(nullptr));
        SimpleOID text = Record(kqtest::kAgentText);
        ASSERT_TRUE(transaction.ExecuteOneOID(u"127.0.0.1", &text));
        EXPECT_EQ(SNMP_TYPE_OCTET_STRING, text.type);
        EXPECT_EQ("Ready", Value(text));
        EXPECT_EQ(5, text.length);
        EXPECT_EQ(0, Remembered("127.0.0.1"));

        CSimpleOIDList list;
        list.AddOID(W(kqtest::kAgentText).c_str());
        list.AddOID(W(kqtest::kAgentNumber).c_str());
        list.AddOID(W(kqtest::kAgentOid).c_str());
        ASSERT_TRUE(transaction.ExecuteMultOID(u"127.0.0.1", &list));
        EXPECT_EQ("Ready", Value(*list[0]));
        EXPECT_EQ(42, list[1]->intValue);
        EXPECT_EQ(SNMP_TYPE_OID, list[2]->type);
        EXPECT_EQ("1.3.6.1.4.1.99999", Value(*list[2]));

        SimpleOID next = Record(kqtest::kAgentText);
        ASSERT_TRUE(transaction.ExecuteGetNextOID(u"127.0.0.1", nullptr, &next));
        EXPECT_EQ(kqtest::kAgentNumber, Oid(next));
        EXPECT_EQ(42, next.intValue);

        CSNMPTransaction writer("public", "private");
        SimpleOID number = Record(kqtest::kAgentNumber);
        number.type = SNMP_TYPE_INTEGER;
        number.intValue = 77;
        number.length = 4;
        ASSERT_TRUE(writer.ExecuteSetOneOID(u"127.0.0.1", &number));
        SimpleOID readBack = Record(kqtest::kAgentNumber);
        ASSERT_TRUE(writer.ExecuteOneOID(u"127.0.0.1", &readBack));
        EXPECT_EQ(77, readBack.intValue);
        // The same agent over IPv6.
        CSNMPTransaction overIPv6(static_cast<HANDLE>(nullptr));
        SimpleOID six = Record(kqtest::kAgentText);
        ASSERT_TRUE(overIPv6.ExecuteOneOID(u"::1", &six));
        EXPECT_EQ("Ready", Value(six));
        // An object the agent does not have: noSuchName, after one exchange.
        SimpleOID missing = Record(kqtest::kAgentMissing);
        EXPECT_FALSE(transaction.ExecuteOneOID(u"127.0.0.1", &missing));
        EXPECT_EQ(14000u, LastError());
        EXPECT_EQ(-2, transaction.ExecuteOneOID(u"127.0.0.1", &missing, SNMP_V1));
        EXPECT_EQ(0, Remembered("127.0.0.1"));
        // The read community cannot write: the agent's answer is an error.
        CSNMPTransaction reader("public", "public");
        number.intValue = 78;
        EXPECT_FALSE(reader.ExecuteSetOneOID(u"127.0.0.1", &number));
    });
}

TEST(CSNMPTransactionTest, GetRequestHasSnmpgetsBytes) {
    KQ_IN_NAMESPACE({
        kqtest::TempFolder folder;
        const std::string dump = folder.Path() + "/snmpget.txt";
        kqtest::RunCommand("snmpget -d -v1 -c public -t 0.2 -r 0 -m '' 127.0.0.1 1.3.6.1.2.1.1.1.0 > '" + dump +
                           "' 2>&1");
        // "0000: 30 26 02 01  00 04 06 70 ..." lines after "Sending N bytes".
        std::string text = kqtest::GetFile(W(("Z:" + dump).c_str()));
        size_t sending = text.find("Sending ");
        ASSERT_NE(std::string::npos, sending) << text;
        std::vector<BYTE> bytes;
        const int count = std::atoi(text.c_str() + sending + 8);
        size_t line = text.find('\n', sending);
        while (static_cast<int>(bytes.size()) < count && line != std::string::npos) {
            size_t start = line + 1;
            size_t end = text.find('\n', start);
            std::string row = text.substr(start, end - start);
            size_t colon = row.find(':');
            if (colon == std::string::npos) break;
            const char* p = row.c_str() + colon + 1;
            for (int i = 0; i < 16 && static_cast<int>(bytes.size()) < count; ++i) {
                while (*p == ' ') ++p;
                char* after = nullptr;
                long value = std::strtol(p, &after, 16);
                if (after == p) break;
                bytes.push_back(static_cast<BYTE>(value));
                p = after;
            }
            line = end;
        }
        ASSERT_EQ(count, static_cast<int>(bytes.size()));
        // Its request id, read with our own decoder of the same layout.
        const int idAt = 2 + 3 + 8 + 2;  // SEQUENCE, version, community "public", PDU
        ASSERT_EQ(0x02, bytes[idAt]);
        int32_t id;
        CSNMPWrapper::ParseBase256(&bytes[idAt + 2], bytes[idAt + 1], id);
        CSNMPWrapper codec;
        std::vector<BYTE> ours(1734);
        int length = codec.BuildGetRequest(ours.data(), 1734, "public", "1.3.6.1.2.1.1.1.0", id);
        ours.resize(static_cast<size_t>(length > 0 ? length : 0));
        EXPECT_EQ(bytes, ours);
    });
}

TEST(CSNMPTransactionTest, NoSuchNameEndsAfterOneExchange) {
    KQ_IN_NAMESPACE({
        kqtest::TempFolder folder;
        START_RESPONDER(responder, folder, "error2");
        CSNMPTransaction transaction(static_cast<HANDLE>(nullptr));
        SimpleOID record = Record(kqtest::kAgentMissing);
        EXPECT_FALSE(transaction.ExecuteOneOID(u"127.0.0.2", &record));
        std::u16string text;
        EXPECT_EQ(14000u, LastError(&text));
        EXPECT_TRUE(text.empty());
        EXPECT_EQ(1u, responder.Log().size());  // one exchange, no SNMPv3 message
        EXPECT_EQ(0, Remembered("127.0.0.2"));
    });
}

TEST(CSNMPTransactionTest, RememberedVersionThatNoLongerAnswersIsReplaced) {
    KQ_IN_NAMESPACE({
        kqtest::TempFolder folder;
        START_RESPONDER(responder, folder, "value:v1");
        Remember("127.0.0.2", SNMP_V3_MD5);
        CSNMPTransaction transaction(static_cast<HANDLE>(nullptr));
        SimpleOID record = Record(kqtest::kAgentText);
        ASSERT_TRUE(transaction.ExecuteOneOID(u"127.0.0.2", &record));
        EXPECT_EQ("v1", Value(record));
        EXPECT_EQ(0, Remembered("127.0.0.2"));
        // The remembered SNMPv3 attempt came first, then one SNMPv1 request.
        std::vector<std::string> log = responder.Log();
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ("other 3", log.front());
        EXPECT_EQ("v1 a0", log.back());
        EXPECT_EQ(1, responder.CountOf("v1 a0"));
    });
}

TEST(CSNMPTransactionTest, StaleAnswerIsDrainedBeforeTheNextRequest) {
    KQ_IN_NAMESPACE({
        kqtest::TempFolder folder;
        START_RESPONDER(responder, folder, "late:stale,value:fresh");
        WithoutCrypto();
        CSNMPTransaction transaction(static_cast<HANDLE>(nullptr));
        SimpleOID record = Record(kqtest::kAgentText);
        EXPECT_FALSE(transaction.ExecuteOneOID(u"127.0.0.2", &record));
        EXPECT_EQ(14005u, LastError());
        ASSERT_TRUE(responder.WaitUntilAnswered(1));  // the late answer is waiting now
        ASSERT_TRUE(transaction.ExecuteOneOID(u"127.0.0.2", &record));
        EXPECT_EQ("fresh", Value(record));
    });
}

// Each answer is matched to its request by request id: 200 copies of an
// answer, waiting when the next request is sent, do not answer it.
TEST(CSNMPTransactionTest, OnlyTheAnswerOfItsRequestIsTaken) {
    KQ_IN_NAMESPACE({
        kqtest::TempFolder folder;
        kqtest::SnmpResponder responder;
        ASSERT_TRUE(responder.Start(folder.Path(), "copies:200", "127.0.0.2", 10));
        WithoutCrypto();
        CSNMPTransaction transaction(static_cast<HANDLE>(nullptr));
        for (int request = 0; request < 3; ++request) {
            SimpleOID record = Record(kqtest::kAgentText);
            ASSERT_EQ(1, transaction.ExecuteOneOID(u"127.0.0.2", &record, SNMP_V1)) << "request " << request;
            EXPECT_EQ("copy", Value(record));
            ASSERT_TRUE(responder.WaitUntilAnswered(request + 1));  // the copies are waiting now
        }
        CSimpleOIDList list;
        list.AddOID(W(kqtest::kAgentText).c_str());
        list.AddOID(W(kqtest::kAgentNumber).c_str());
        ASSERT_EQ(1, transaction.ExecuteMultOID(u"127.0.0.2", &list, SNMP_V1));
        EXPECT_EQ("copy", Value(*list[1]));
        EXPECT_EQ(4, responder.CountOf("v1 a0")) << "one request each, no retry";
    });
}

TEST(CSNMPTransactionTest, UnusableAnswersAreRefused) {
    KQ_IN_NAMESPACE({
        kqtest::TempFolder folder;
        START_RESPONDER(responder, folder, "foreign,others-first,truncated,v2c,pdu_a8,null,wrongoid2");
        CSNMPTransaction transaction(static_cast<HANDLE>(nullptr));
        // An answer to another request, also one that comes before the
        // request's own, is no usable response at once, as a cut, SNMPv2c
        // or other-PDU answer is: the request fails, no wait for another.
        const struct {
            const char* mode;
            int result;
            unsigned error;
        } answers[] = {{"foreign", -2, 14000u}, {"others-first", -2, 14000u}, {"truncated", -2, 14000u},
                       {"v2c", -2, 14000u},     {"pdu_a8", -2, 14000u}};
        int answered = 0;
        for (const auto& a : answers) {
            SimpleOID record = Record(kqtest::kAgentText);
            EXPECT_EQ(a.result, transaction.ExecuteOneOID(u"127.0.0.2", &record, SNMP_V1)) << a.mode;
            EXPECT_EQ(a.error, LastError()) << a.mode;
            ASSERT_TRUE(responder.WaitUntilAnswered(++answered));  // what else came is waiting, then drained
        }
        // The answer, but with a NULL value.
        SimpleOID record = Record(kqtest::kAgentText);
        EXPECT_EQ(-2, transaction.ExecuteOneOID(u"127.0.0.2", &record, SNMP_V1));
        EXPECT_EQ(14000u, LastError());
        // The second binding names another OID: it fails, the first keeps its value.
        CSimpleOIDList list;
        list.AddOID(W(kqtest::kAgentText).c_str());
        list.AddOID(W(kqtest::kAgentNumber).c_str());
        EXPECT_EQ(-2, transaction.ExecuteMultOID(u"127.0.0.2", &list, SNMP_V1));
        EXPECT_EQ("fresh", Value(*list[0]));
        EXPECT_EQ(0, list[1]->type);
    });
}

TEST(CSNMPTransactionTest, LastErrorsOfFailedExchanges) {
    KQ_IN_NAMESPACE({
        kqtest::TempFolder folder;
        START_RESPONDER(responder, folder, "silent");
        WithoutCrypto();
        CSNMPTransaction transaction(static_cast<HANDLE>(nullptr));
        SimpleOID record = Record(kqtest::kAgentText);
        EXPECT_FALSE(transaction.ExecuteOneOID(u"127.0.0.2", &record));
        std::u16string text;
        EXPECT_EQ(14005u, LastError(&text));
        EXPECT_TRUE(text.empty());
        EXPECT_EQ(0u, LastError());  // reading consumed it
        // A GET of two records by the single-GET object builds nothing.
        CSNMPMediator mediator;
        ASSERT_EQ(1, mediator.Initialize(u"0.0.0.0"));
        CSimpleOIDList two;
        two.AddOID(u"1.3.6.1.2.1.1.1.0");
        two.AddOID(u"1.3.6.1.2.1.1.5.0");
        CSimpleSNMP single(&two, "public", "private");
        EXPECT_EQ(0, mediator.Execute(u"127.0.0.2", single));
        EXPECT_EQ(14002u, LastError(&text));
        EXPECT_TRUE(text.empty());
    });
}

TEST(CSNMPTransactionTest, StopEventSetFirstSendsNothing) {
    KQ_IN_NAMESPACE({
        kqtest::TempFolder folder;
        START_RESPONDER(responder, folder, "ok");
        HANDLE stop = CreateEventW(nullptr, TRUE, TRUE, nullptr);
        CSNMPTransaction transaction(stop);
        SimpleOID record = Record(kqtest::kAgentText);
        EXPECT_FALSE(transaction.ExecuteOneOID(u"127.0.0.2", &record));
        EXPECT_EQ(-1, transaction.ExecuteOneOID(u"127.0.0.2", &record, SNMP_V1));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_TRUE(responder.Log().empty());
        CloseHandle(stop);
    });
}

// SNMPv3 answers are matched by their message id: an answer to an earlier
// message and many copies of the right one leave the next requests
// answered by their own.
TEST(CSNMPTransactionTest, AnSnmpV3AnswerIsMatchedByItsMessageId) {
    KQ_IN_NAMESPACE({
        namespace v3 = kqtest::snmpv3wire;
        v3::Agent agent(
            [](const std::string& datagram) {
                std::vector<std::string> out;
                v3::Request request;
                if (!v3::Parse(datagram, request)) return out;
                if (request.discovery) {
                    out.push_back(v3::Report(request, v3::kUnknownEngineIds));
                    return out;
                }
                v3::Request older = request;
                older.messageId -= 1;
                older.requestId -= 1;
                out.push_back(v3::Message(older, 0xA2, 0, v3::Binding(kqtest::kAgentText, v3::Tlv(0x04, "older"))));
                const std::string answer =
                    v3::Message(request, 0xA2, 0, v3::Binding(kqtest::kAgentText, v3::Tlv(0x04, "copy")));
                for (int copy = 0; copy < 50; ++copy) out.push_back(answer);
                return out;
            },
            161, "127.0.0.3");
        ASSERT_TRUE(agent.Ok());
        UseUser(kqtest::AgentUsers()[0], "noAuthNoPriv", "DES");
        CSNMPTransaction transaction(static_cast<HANDLE>(nullptr));
        for (int request = 0; request < 3; ++request) {
            SimpleOID record = Record(kqtest::kAgentText);
            ASSERT_EQ(1, transaction.ExecuteOneOID(u"127.0.0.3", &record, SNMP_V3_SHA)) << "request " << request;
            EXPECT_EQ("copy", Value(record));
        }
    });
}

// An SNMPv3 variant the agent answered with an error status stays the
// reason: the other variant's silence or refusal that follows in the
// fall-back does not turn it into no answer.
TEST(CSNMPTransactionTest, AnSnmpV3ErrorStatusOutlastsTheOtherVariant) {
    KQ_IN_NAMESPACE({
        namespace v3 = kqtest::snmpv3wire;
        const struct {
            const char* name;
            bool reportsUnknownUser;  // else silent
        } cases[] = {{"then no answer", false}, {"then an unknown user", true}};
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            std::atomic<int> requests{0};
            const bool reports = c.reportsUnknownUser;
            v3::Agent agent(v3::AfterDiscovery([&requests, reports](const v3::Request& request) {
                                if (requests++ == 0)
                                    return v3::Message(request, 0xA2, 5,  // genErr
                                                       v3::Binding(kqtest::kAgentText, v3::Tlv(0x05, "")));
                                return reports ? v3::Report(request, v3::kUnknownUserNames) : std::string();
                            }),
                            161, "127.0.0.3");
            ASSERT_TRUE(agent.Ok());
            UseUser(kqtest::AgentUsers()[0], "noAuthNoPriv", "DES");
            CSNMPTransaction transaction(static_cast<HANDLE>(nullptr));
            SimpleOID record = Record(kqtest::kAgentText);
            EXPECT_FALSE(transaction.ExecuteOneOID(u"127.0.0.3", &record));
            EXPECT_EQ(ZLR_SNMP_NO_USABLE_RESPONSE, LastError());
            EXPECT_GE(requests.load(), 2) << "both variants were tried";
        }
    });
}

// A stop event set while an SNMPv3 attempt is under way cuts the call short
// only between attempts: the attempt runs to its end (the request still
// sent after a stop during the engine's discovery, net-snmp's retries
// after a stop during the wait for the answer), and no other version or
// variant is tried after it.
TEST(CSNMPTransactionTest, StopEventLetsAnSnmpV3AttemptRunToItsEnd) {
    KQ_IN_NAMESPACE({
        namespace v3 = kqtest::snmpv3wire;
        const struct {
            const char* what;
            bool stopAtDiscovery;  // else at the first request
            bool answers;
        } cases[] = {
            {"stopped during the engine's discovery, then answered", true, true},
            {"stopped during the wait for the answer, never answered", false, false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            HANDLE stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
            // Request ids: a retry keeps its request's, another attempt
            // opens a session of its own with new ones.
            std::mutex seen;
            std::set<int> discoveries, requests;
            int sends = 0, others = 0;
            v3::Agent agent(
                [&](const std::string& datagram) {
                    std::vector<std::string> out;
                    std::lock_guard<std::mutex> hold(seen);
                    v3::Request request;
                    if (!v3::Parse(datagram, request)) {
                        ++others;
                        return out;
                    }
                    if (request.discovery) {
                        discoveries.insert(request.requestId);
                        if (c.stopAtDiscovery) SetEvent(stop);
                        out.push_back(v3::Report(request, v3::kUnknownEngineIds));
                        return out;
                    }
                    requests.insert(request.requestId);
                    if (sends++ == 0 && !c.stopAtDiscovery) SetEvent(stop);
                    if (c.answers) {
                        out.push_back(
                            v3::Message(request, 0xA2, 0, v3::Binding(kqtest::kAgentText, v3::Tlv(0x04, "ran"))));
                    }
                    return out;
                },
                161, "127.0.0.3");
            ASSERT_TRUE(agent.Ok());
            UseUser(kqtest::AgentUsers()[0], "noAuthNoPriv", "DES");
            // Remembered as SNMPv3 with SHA: that attempt comes first.
            Remember("127.0.0.3", SNMP_V3_SHA);
            CSNMPTransaction transaction(stop);
            SimpleOID record = Record(kqtest::kAgentText);
            EXPECT_EQ(c.answers, transaction.ExecuteOneOID(u"127.0.0.3", &record));
            std::lock_guard<std::mutex> hold(seen);
            EXPECT_EQ(1u, discoveries.size()) << "the MD5 variant is not started after the stop";
            EXPECT_EQ(1u, requests.size());
            EXPECT_EQ(0, others) << "SNMPv1 is not tried after the stop";
            if (c.answers) {
                EXPECT_EQ("ran", Value(record));
            } else {
                EXPECT_EQ(ZLR_SNMPV3_NO_ANSWER, LastError());
                EXPECT_GT(sends, 1) << "net-snmp's retries follow the stop";
            }
            CloseHandle(stop);
        }
    });
}

TEST(CSNMPTransactionTest, WrongPrivacyPassPhraseIsReportedThroughEveryVersion) {
    KQ_IN_NAMESPACE({
        kqtest::TempFolder folder;
        START_AGENT(agent, folder);
        // snmpd drops a request it cannot decrypt; the other variant's
        // digest is refused with a report.
        for (size_t index : {3u, 6u}) {  // SHA and DES, MD5 and AES
            const kqtest::SnmpUser& user = kqtest::AgentUsers()[index];
            UseUser(user, "authPriv", user.priv);
            SetSetting(u"PrivPassPhrase", "wrong-priv-phrase-XYZQ");
            CSNMPTransaction transaction(static_cast<HANDLE>(nullptr));
            ASSERT_TRUE(transaction.initialize("kq-no-such-read", "kq-no-such-write"));  // no SNMPv1 answer
            SimpleOID record = Record(kqtest::kAgentText);
            EXPECT_FALSE(transaction.ExecuteOneOID(u"127.0.0.1", &record)) << user.name;
            EXPECT_EQ(ZLR_SNMPV3_DECRYPTION_FAILURE, LastError()) << user.name;
            EXPECT_EQ(-1, Remembered("127.0.0.1")) << user.name;
        }
    });
}

TEST(CSNMPTransactionTest, AnotherAddressReadsTheMemoryAgain) {
    KQ_IN_NAMESPACE({
        kqtest::TempFolder folder;
        START_AGENT(agent, folder);
        START_RESPONDER(responder, folder, "ok");
        WithoutCrypto();
        CSNMPTransaction transaction(static_cast<HANDLE>(nullptr));
        SimpleOID record = Record(kqtest::kAgentText);
        ASSERT_TRUE(transaction.ExecuteOneOID(u"127.0.0.1", &record));
        ASSERT_EQ(0, Remembered("127.0.0.1"));
        Remember("127.0.0.1", SNMP_V3_SHA);  // changed behind the transaction's back
        ASSERT_TRUE(transaction.ExecuteOneOID(u"127.0.0.2", &record));
        ASSERT_TRUE(transaction.ExecuteOneOID(u"127.0.0.1", &record));
        // A was read again (1), failed in SNMPv3 and was stored as SNMPv1 anew.
        EXPECT_EQ(0, Remembered("127.0.0.1"));
    });
}

TEST(CSNMPTransactionTest, UsersReadTheMachinesMemory) {
    KQ_IN_NAMESPACE({
        kqtest::TempFolder folder;
        START_RESPONDER(responder, folder, "ok");
        WithoutCrypto();
        Remember("127.0.0.2", SNMP_V1, HKEY_LOCAL_MACHINE);
        ASSERT_TRUE(PlatformSetProcessIdentity(u"kqplainuser", nullptr, FALSE));
        CSNMPTransaction transaction(static_cast<HANDLE>(nullptr));
        SimpleOID record = Record(kqtest::kAgentText);
        ASSERT_TRUE(transaction.ExecuteOneOID(u"127.0.0.2", &record));
        // The machine's memory was read (with read access), so the answer
        // in the same version wrote nothing to the user's hive.
        EXPECT_EQ(-1, Remembered("127.0.0.2"));
    });
}

TEST(CSNMPTransactionTest, MultiValuePairsAndCommunityNames) {
    KQ_IN_NAMESPACE({
        kqtest::TempFolder folder;
        START_AGENT(agent, folder);
        WithoutCrypto();
        CSNMPTransaction transaction(static_cast<HANDLE>(nullptr));
        EXPECT_FALSE(transaction.initialize("public", ""));  // "public" and "private" stay
        WCHAR text[4] = {};
        INT32 number = 0;
        std::u16string textOid = W(kqtest::kAgentText), numberOid = W(kqtest::kAgentNumber);
        OIDMultiValueEntry entries[] = {{4, textOid.c_str(), text, nullptr}, {0, numberOid.c_str(), nullptr, &number}};
        OIDMultiValuePair pairs{entries, 2};
        ASSERT_TRUE(transaction.ExecuteMultOID(u"127.0.0.1", &pairs));
        EXPECT_EQ(u"Rea", std::u16string(text));
        EXPECT_EQ(42, number);
        // A wrong community gets no answer from the agent.
        CSNMPTransaction stranger("nobody", "nobody");
        SimpleOID record = Record(kqtest::kAgentText);
        EXPECT_EQ(-1, stranger.ExecuteOneOID(u"127.0.0.1", &record, SNMP_V1));
    });
}

TEST(CSNMPTransactionTest, SnmpV3Matrix) {
    KQ_IN_NAMESPACE({
        kqtest::TempFolder folder;
        START_AGENT(agent, folder);
        struct Case {
            size_t user;
            const char* level;
            const char* priv;
            SNMP_VERSION_SUPPORTED variant;
            int expected;
        } cases[] = {
            {0, "noAuthNoPriv", "DES", SNMP_V3_SHA, 1},
            {1, "authNoPriv", "DES", SNMP_V3_SHA, 1},
            {2, "authNoPriv", "DES", SNMP_V3_MD5, 1},
            {3, "authPriv", "DES", SNMP_V3_SHA, 1},
            {4, "authPriv", "AES", SNMP_V3_SHA, 1},
            {5, "authPriv", "DES", SNMP_V3_MD5, 1},
            {6, "authPriv", "AES", SNMP_V3_MD5, 1},
            {1, "authPriv", "DES", SNMP_V3_SHA, -1},  // the user has no privacy
            {5, "authPriv", "DES", SNMP_V3_SHA, -1},  // the user authenticates with MD5
            {4, "authPriv", "DES", SNMP_V3_SHA, -1},  // the user encrypts with AES
        };
        for (const Case& c : cases) {
            const kqtest::SnmpUser& user = kqtest::AgentUsers()[c.user];
            UseUser(user, c.level, c.priv);
            CSNMPTransaction transaction(static_cast<HANDLE>(nullptr));
            SimpleOID record = Record(kqtest::kAgentText);
            EXPECT_EQ(c.expected, transaction.ExecuteOneOID(u"127.0.0.1", &record, c.variant))
                << user.name << " " << c.level << " " << c.priv;
            if (c.expected == 1) {
                EXPECT_EQ("Ready", Value(record)) << user.name;
            }
        }
        // A missing object answers noSuchInstance: -2, no other version tried.
        UseUser(kqtest::AgentUsers()[3], "authPriv", "DES");
        CSNMPTransaction transaction(static_cast<HANDLE>(nullptr));
        SimpleOID missing = Record(kqtest::kAgentMissing);
        EXPECT_EQ(-2, transaction.ExecuteOneOID(u"127.0.0.1", &missing, SNMP_V3_SHA));
        EXPECT_EQ(SNMP_TYPE_NULL, missing.type);
        // A mismatched level is no answer: the transaction goes on to SNMPv1.
        UseUser(kqtest::AgentUsers()[1], "authPriv", "DES");
        Remember("127.0.0.1", SNMP_V3_SHA);
        CSNMPTransaction goesOn(static_cast<HANDLE>(nullptr));
        SimpleOID record = Record(kqtest::kAgentText);
        EXPECT_TRUE(goesOn.ExecuteOneOID(u"127.0.0.1", &record));
        EXPECT_EQ(0, Remembered("127.0.0.1"));
        // SET and GET-NEXT over SNMPv3, and an IPv6 agent.
        UseUser(kqtest::AgentUsers()[6], "authPriv", "AES");
        CSNMPTransaction v3(static_cast<HANDLE>(nullptr));
        CSimpleOIDList set;
        SimpleOID* number = set.AddOID(W(kqtest::kAgentNumber).c_str());
        number->type = SNMP_TYPE_INTEGER;
        number->intValue = 1234;
        EXPECT_EQ(1, v3.ExecuteSetMultiOID(u"::1", &set, SNMP_V3_MD5));
        SimpleOID next = Record(kqtest::kAgentText);
        EXPECT_EQ(1, v3.ExecuteGetNextOID(u"::1", nullptr, &next, SNMP_V3_MD5));
        EXPECT_EQ(kqtest::kAgentNumber, Oid(next));
        EXPECT_EQ(1234, next.intValue);
        // The adapter itself: a refused SET and a name that is not dotted text.
        CZlrSNMPV3 adapter;
        ASSERT_TRUE(adapter.initialize(SNMP_V3_MD5));
        SimpleOID readOnly = Record(kqtest::kAgentOid);
        readOnly.type = SNMP_TYPE_INTEGER;
        EXPECT_FALSE(adapter.setOneOID(u"127.0.0.1", readOnly));
        EXPECT_EQ(CZlrSNMPV3::NETSNMP_FAILURE, adapter.getLastStatus());
        SimpleOID named = Record("sysDescr.0");
        EXPECT_FALSE(adapter.getOneOID(u"127.0.0.1", named));
        EXPECT_EQ(CZlrSNMPV3::NETSNMP_FAILURE, adapter.getLastStatus());
        SimpleOID text = Record(kqtest::kAgentText);
        EXPECT_TRUE(adapter.getOneOID(u"127.0.0.1", text));
        EXPECT_EQ(CZlrSNMPV3::NETSNMP_SUCCESS, adapter.getLastStatus());
    });
}

TEST(CSNMPTransactionTest, SnmpV3FailuresHaveTheirOwnErrors) {
    KQ_IN_NAMESPACE({
        kqtest::TempFolder folder;
        START_AGENT(agent, folder);
        const kqtest::SnmpUser& user = kqtest::AgentUsers()[3];  // SHA and DES
        const struct {
            const char* name;
            const char* authPhrase;
            const char* privPhrase;
            const char* address;
            DWORD expected;
        } cases[] = {
            {user.name, "wrong-auth-phrase-XYZQ", user.privPhrase, "127.0.0.1", ZLR_SNMPV3_AUTHENTICATION_FAILURE},
            {"kqnobody", user.authPhrase, user.privPhrase, "127.0.0.1", ZLR_SNMPV3_UNKNOWN_USER},
            // snmpd drops what does not decrypt (DES with another key gives
            // garbage); an agent of ours reports the decryption failure.
            {user.name, user.authPhrase, "wrong-priv-phrase-XYZQ", "127.0.0.3", ZLR_SNMPV3_DECRYPTION_FAILURE},
            {user.name, user.authPhrase, user.privPhrase, "127.0.0.9", ZLR_SNMPV3_NO_ANSWER},
        };
        namespace v3 = kqtest::snmpv3wire;
        v3::Agent reporting(v3::AfterDiscovery([](const v3::Request& request) {
                                return v3::Report(request, v3::kDecryptionErrors);
                            }),
                            161, "127.0.0.3");
        ASSERT_TRUE(reporting.Ok());
        std::set<std::u16string> texts;
        for (const auto& c : cases) {
            SetSetting(u"UserName", c.name);
            SetSetting(u"AuthPassPhrase", c.authPhrase);
            SetSetting(u"PrivPassPhrase", c.privPhrase);
            SetSetting(u"SecurityLevel", "authPriv");
            SetSetting(u"PrivProtocol", "DES");
            CSNMPTransaction transaction(static_cast<HANDLE>(nullptr));
            SimpleOID record = Record(kqtest::kAgentText);
            EXPECT_EQ(-1, transaction.ExecuteOneOID(W(c.address).c_str(), &record, SNMP_V3_SHA)) << c.expected;
            std::u16string text;
            EXPECT_EQ(c.expected, LastError(&text));
            EXPECT_FALSE(text.empty()) << c.expected;
            EXPECT_EQ(std::string::npos, kqtest::N(text.c_str()).find("XYZQ"));
            EXPECT_EQ(std::string::npos, kqtest::N(text.c_str()).find(c.name));
            texts.insert(text);
            // A success after the failure leaves no error behind.
            UseUser(user, "authPriv", "DES");
            CSNMPTransaction next(static_cast<HANDLE>(nullptr));
            record = Record(kqtest::kAgentText);
            CErrorMap::GetInstance()->SetErrorCode(ZLR_SNMP_TIMEOUT);
            EXPECT_EQ(1, next.ExecuteOneOID(u"127.0.0.1", &record, SNMP_V3_SHA)) << c.expected;
            EXPECT_EQ(0u, LastError());
        }
        EXPECT_EQ(4u, texts.size());
    });
}

TEST(CSNMPTransactionTest, SecretsReachNoOutput) {
    KQ_IN_NAMESPACE({
        kqtest::TempFolder folder;
        START_AGENT(agent, folder);
        const std::string output = folder.Path() + "/output.txt";
        std::fflush(nullptr);
        const int savedOut = dup(1), savedErr = dup(2);
        const int file = open(output.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        dup2(file, 1);
        dup2(file, 2);
        for (const char* phrase : {"secret-phrase-XYZQ", "XYZQ"}) {  // the second is too short for net-snmp
            SetSetting(u"UserName", "user-XYZQ");
            SetSetting(u"AuthPassPhrase", phrase);
            SetSetting(u"PrivPassPhrase", phrase);
            CSNMPTransaction transaction(static_cast<HANDLE>(nullptr));
            CSimpleOIDList list;
            list.AddOID(W(kqtest::kAgentText).c_str());
            list.AddOID(W(kqtest::kAgentNumber).c_str());
            EXPECT_EQ(-1, transaction.ExecuteMultOID(u"127.0.0.1", &list, SNMP_V3_SHA));
        }
        std::fflush(nullptr);
        dup2(savedOut, 1);
        dup2(savedErr, 2);
        close(file);
        const std::string text = kqtest::GetFile(W(("Z:" + output).c_str()));
        EXPECT_EQ(std::string::npos, text.find("XYZQ")) << text;
    });
}

TEST(CSNMPTransactionTest, MissingCryptoLibrarySkipsSnmpV3) {
    KQ_IN_NAMESPACE({
        kqtest::TempFolder folder;
        START_RESPONDER(responder, folder, "ok");
        WithoutCrypto();
        CSNMPTransaction transaction(static_cast<HANDLE>(nullptr));
        SimpleOID record = Record(kqtest::kAgentText);
        EXPECT_EQ(-1, transaction.ExecuteOneOID(u"127.0.0.2", &record, SNMP_V3_SHA));
        EXPECT_EQ(-1, transaction.ExecuteOneOID(u"127.0.0.2", &record, SNMP_V3_MD5));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_TRUE(responder.Log().empty());
    });
}

TEST(CSNMPTransactionTest, FallbackOrder) {
    SNMP_VERSION_SUPPORTED order[3];
    CSNMPTransaction::SetSNMPV3AuthProtocolDefault(SNMP_V3_MD5);
    CSNMPTransaction::GetFallbackOrder(order);
    EXPECT_EQ(SNMP_V1, order[0]);
    EXPECT_EQ(SNMP_V3_MD5, order[1]);
    EXPECT_EQ(SNMP_V3_SHA, order[2]);
    CSNMPTransaction::SetSNMPV3AuthProtocolDefault(SNMP_VERSION_UNKNOWN);
    CSNMPTransaction::GetFallbackOrder(order);
    EXPECT_EQ(SNMP_V3_MD5, order[1]);
    CSNMPTransaction::SetSNMPV3AuthProtocolDefault(SNMP_V3_SHA);
    CSNMPTransaction::GetFallbackOrder(order);
    EXPECT_EQ(SNMP_V3_SHA, order[1]);
    EXPECT_EQ(SNMP_V3_MD5, order[2]);
}

}  // namespace

}  // namespace csnmp_transaction_test

#undef KQ_IN_NAMESPACE
#undef START_AGENT
#undef START_RESPONDER
