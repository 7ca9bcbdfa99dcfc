// The internet transport against real peers on loopback, inside a network
// namespace of the test's own: the redirect document, the server URL's
// checks, the connected state, the proxy's question, TLS, and every status
// of one XML-RPC call.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "platform/PlatformTesting.h"
#include "platform/windows/WinDialog.h"
#include "platform/network/WinInet.h"
#include "platform/registry/WinRegistry.h"
#include "platform/windows/WinUser.h"
#include "registration/channels/InternetLibrary.h"
#include "registration/channels/RpcCall.h"
#include "registration/channels/StreamRPCToNet.h"
#include "registration/channels/TransferPump.h"
#include "tests/registration/RegistrationPeers.h"
#include "tests/support/NetNamespace.h"

namespace internet_transport_test {

namespace {

using kqtest::KeptTexts;
using kqtest::RegistrationPeer;

// Runs body in a namespace with the hosts file written; fails the test
// with what failed inside.
void InNamespace(const std::function<void()>& body) {
    // The hosts file is written before the namespace is entered, because some tests reach the
    // service by host name.
    kqtest::WriteHostsFile();
    // The body returns nothing, so ASSERT checks may be used in it; one that fails leaves the
    // body, and HasFailure then turns it into the result 1.
    EXPECT_EQ(0, kqtest::RunInNetNamespace([&] {
        body();
        return ::testing::Test::HasFailure() ? 1 : 0;
    }));
}

// Describes the listener on port 80 that serves the redirect document. The body must already be
// escaped for JSON. The extra text lands inside the routes, right after the first one, so it has
// to begin with a comma.
std::string DocumentPeer(const std::string& body, int status = 200, const std::string& extra = "") {
    return "{\"port\": 80, \"kind\": \"document\", \"routes\": {\"/droplocs/enrolapp.rpc\": [" + std::to_string(status) +
           ", \"" + body + "\"]" + extra + "}}";
}

std::string Config(const std::vector<std::string>& listeners) {
    std::string text = "{\"max_seconds\": 60, \"listeners\": [";
    // The separator goes in front of all listeners but the first, so the list stays valid JSON
    // with one entry or several.
    for (size_t i = 0; i < listeners.size(); ++i) text += (i ? ", " : "") + listeners[i];
    return text + "]}";
}

// The path must stay equal to the route in DocumentPeer, and the port is the default 80 on which
// that listener waits.
const PmString kRedirect(u"http://127.0.0.1/droplocs/enrolapp.rpc");

// One redirect document and what Connect makes of it. When connects is false the other expected
// values are not looked at, and the last status text has to be the refusal.
struct UrlCase {
    const char* document;  // JSON-escaped body
    bool connects;
    const char16_t* host;
    int port;
    bool secure;
    const char16_t* path;
};

// The library reports a new handle on its own thread, before or after its
// open returns: the caller's variable ends with the returned handle, and a
// report after the caller took it writes the variable no more.
TEST(InternetTransportTest, CreationReportAndThePublishedHandle) {
    // Made-up values stand for the handles. The test compares them and passes them to the
    // callback, and no library call opens or uses them.
    const HINTERNET returned = reinterpret_cast<HINTERNET>(0x1234);
    const struct {
        const char* name;
        bool reportFirst;
    } cases[] = {{"reported before the open returned", true}, {"reported after", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HINTERNET handle = nullptr;
        RequestContext* context = RequestContext::Create(&handle);
        // Another value than the returned one, to see which write stayed.
        INTERNET_ASYNC_RESULT report{0x5678, 0};
        auto reportCreated = [&] {
            InternetStatusCallback(returned, context->Value(), INTERNET_STATUS_HANDLE_CREATED, &report, sizeof(report));
        };
        // Reported first, the variable may hold 0x5678 until PublishHandle writes 0x1234 over it.
        // Reported after, the callback must leave the 0x1234 alone. In both orders the handle ends
        // as 0x1234 and handleCreated is set.
        if (c.reportFirst) reportCreated();
        context->PublishHandle(returned);
        if (!c.reportFirst) reportCreated();
        EXPECT_EQ(returned, handle);
        EXPECT_TRUE(context->handleCreated.load());
        HINTERNET closing = returned;
        // The closing report is the last thing sent to the context. The test does not touch the
        // context after it and does not delete it itself.
        InternetStatusCallback(returned, context->Value(), INTERNET_STATUS_HANDLE_CLOSING, &closing, sizeof(closing));
    }
}

TEST(InternetTransportTest, ServerUrlFromTheRedirectDocument) {
    KQ_REQUIRE_NET_NAMESPACE();
    const UrlCase cases[] = {
        {"HTTP://127.0.0.1/xmlrpc", false, u"", 0, false, u""},
        {"https://127.0.0.1/xmlrpc", true, u"127.0.0.1", 443, true, u"/xmlrpc/2"},
        {"http://127.0.0.1:8080/a/b", true, u"127.0.0.1", 8080, false, u"/a/b/2"},
        {"http://127.0.0.1", false, u"", 0, false, u""},
        {"http://127.0.0.1/xmlrpc\\r\\n  ", true, u"127.0.0.1", 80, false, u"/xmlrpc/2"},
        {"ftp://127.0.0.1/xmlrpc", false, u"", 0, false, u""},
        // Empty: the built-in server.
        {"", true, u"xmlrpc.zelor.invalid", 443, true, u"/xmlrpc/2"},
        // Another host than the document's own or a service host.
        {"http://other.test.invalid/xmlrpc", false, u"", 0, false, u""},
        {"https://xmlrpc.zelor.invalid:8443/x", true, u"xmlrpc.zelor.invalid", 8443, true, u"/x/2"},
    };
    InNamespace([&] {
        for (const UrlCase& c : cases) {
            SCOPED_TRACE(c.document);
            // A new peer for each address, so that the count of requests at the end of the round
            // belongs to this address alone.
            RegistrationPeer peer(Config({DocumentPeer(c.document)}), {80});
            ASSERT_TRUE(peer.Started());
            KeptTexts texts;
            StreamRPCToNet transport(&texts);
            // Connect succeeds even for addresses on 443 and 8080, where nobody listens here. It
            // settles host, port and path; the server itself is first contacted by a call.
            EXPECT_EQ(c.connects, transport.Connect(kRedirect));
            if (c.connects) {
                EXPECT_EQ(std::u16string(c.host), transport.GetHost().c_str());
                EXPECT_EQ(c.port, transport.GetPort());
                EXPECT_EQ(c.secure, transport.IsSecure());
                EXPECT_EQ(std::u16string(c.path), transport.GetObjectPath().c_str());
            } else {
                EXPECT_EQ(u"Bad URL.", texts.texts.back());
            }
            EXPECT_EQ(u"Checking for Internet connection.", texts.texts.front());
            EXPECT_TRUE(texts.Holds(u"Attempting to connect to Internet."));
            // The document only: a refused URL reaches nobody.
            EXPECT_EQ(1u, peer.Requests().size());
        }
    });
}

TEST(InternetTransportTest, MissingDocumentFallsBackToTheBuiltInOne) {
    KQ_REQUIRE_NET_NAMESPACE();
    InNamespace([&] {
        // 404 for the script's document; the built-in one names its own host.
        RegistrationPeer peer(
            Config({DocumentPeer("x", 404,
                                 ", \"/droplocs/default.rpc\": [200, \"http://droplocs.zelor.invalid:8080/alt\"]")}),
            {80});
        ASSERT_TRUE(peer.Started());
        // A transport may be made without a receiver for its status texts.
        StreamRPCToNet transport(nullptr);
        ASSERT_TRUE(transport.Connect(kRedirect));
        EXPECT_EQ(std::u16string(u"/alt/2"), transport.GetObjectPath().c_str());
        EXPECT_EQ(8080, transport.GetPort());
        // The script's document is tried once and not repeated after the 404. The second request
        // goes to the built-in host, which the address in its document also names, so that address
        // is accepted.
        EXPECT_EQ(1, peer.Count("\"path\": \"/droplocs/enrolapp.rpc\""));
        EXPECT_EQ(1, peer.Count("\"host\": \"droplocs.zelor.invalid\""));
    });
}

TEST(InternetTransportTest, OfflineByTheUserAsksToGoOnline) {
    KQ_REQUIRE_NET_NAMESPACE();
    InNamespace([&] {
        RegistrationPeer peer(Config({DocumentPeer("http://127.0.0.1:8080/xmlrpc")}), {80});
        ASSERT_TRUE(peer.Started());
        const struct {
            int answer;
            bool connects;
        } answers[] = {{IDNO, false}, {IDYES, true}};
        // The refusal comes first. It must leave the peer without a request, so the single one
        // counted after the loop belongs to the round answered with Yes.
        for (const auto& a : answers) {
            // Set again in each round, because a Yes puts the library back online. The null handle
            // makes it a setting of the whole library and not of one session.
            INTERNET_CONNECTED_INFO offline{INTERNET_STATE_DISCONNECTED_BY_USER, 0};
            ASSERT_TRUE(InternetSetOptionW(nullptr, INTERNET_OPTION_CONNECTED_STATE, &offline, sizeof(offline)));
            PlatformResetMessageBoxes();
            // The answer is queued before Connect, which shows the question and waits for it.
            PlatformQueueMessageBoxAnswer(a.answer);
            KeptTexts texts;
            StreamRPCToNet transport(&texts);
            EXPECT_EQ(a.connects, transport.Connect(kRedirect));
            const auto boxes = PlatformMessageBoxRecords();
            ASSERT_EQ(1u, boxes.size());
            EXPECT_EQ(std::u16string(u"Question"), boxes[0].caption);
            EXPECT_NE(std::u16string::npos, boxes[0].text.find(u"needs to go online"));
            EXPECT_EQ(a.connects, !IsOfflineByUser());
            if (!a.connects) {
                EXPECT_EQ(u"Unable to open an Internet connection.", texts.texts.back());
            }
        }
        EXPECT_EQ(1u, peer.Requests().size());
    });
}

TEST(InternetTransportTest, ProxyAskingForCredentialsIsAnsweredOrCancelled) {
    KQ_REQUIRE_NET_NAMESPACE();
    InNamespace([&] {
        HKEY settings = nullptr;
        ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER,
                                                 u"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings", 0,
                                                 nullptr, 0, KEY_WRITE, nullptr, &settings, nullptr));
        const DWORD one = 1;
        const std::u16string proxy = u"127.0.0.1:3128";
        RegSetValueExW(settings, u"ProxyEnable", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof(one));
        // The size is in bytes and includes the terminating zero: 14 characters and the zero, at
        // two bytes each, make 30.
        RegSetValueExW(settings, u"ProxyServer", 0, REG_SZ, reinterpret_cast<const BYTE*>(proxy.c_str()),
                       static_cast<DWORD>((proxy.size() + 1) * sizeof(WCHAR)));
        RegCloseKey(settings);
        {
            // The user's name and password: the request again, with them.
            RegistrationPeer peer(
                Config({"{\"port\": 3128, \"kind\": \"proxy\", \"body\": \"http://127.0.0.1:8080/xmlrpc\"}"}), {3128});
            // The peer listens on 3128 alone, so the document can arrive only through the proxy.
            ASSERT_TRUE(peer.Started());
            // Connect does not return while the password dialog is open, so the answers come from
            // a scripted user started before it. Each field is clicked before the typing, to give
            // it the focus.
            PlatformScriptedUser user([] {
                HWND dialog = PlatformWaitForWindow(nullptr, nullptr, u"Enter Network Password", -1, 10000);
                ASSERT_NE(nullptr, dialog);
                PlatformClick(GetDlgItem(dialog, 1001));
                PlatformType(GetDlgItem(dialog, 1001), u"walker");
                PlatformClick(GetDlgItem(dialog, 1002));
                PlatformType(GetDlgItem(dialog, 1002), u"s3cret");
                PlatformClick(GetDlgItem(dialog, IDOK));
            });
            StreamRPCToNet transport(nullptr);
            const bool connected = transport.Connect(kRedirect);
            // The script's own result is checked first: if the dialog never came, this says so
            // before the connection's checks fail as a consequence.
            EXPECT_EQ("", user.Finish());
            EXPECT_TRUE(connected);
            EXPECT_EQ(std::u16string(u"/xmlrpc/2"), transport.GetObjectPath().c_str());
            // Once without, once with the credentials (user:password in base64).
            ASSERT_EQ(2u, peer.Requests().size());
            EXPECT_EQ(1, peer.Count("\"proxy_auth\": \"Basic d2Fsa2VyOnMzY3JldA==\""));
        }
        {
            // Cancel, for the script's document and then the built-in one: the
            // built-in server, each document asked for once.
            RegistrationPeer peer(
                Config({"{\"port\": 3128, \"kind\": \"proxy\", \"body\": \"http://127.0.0.1:8080/xmlrpc\"}"}), {3128});
            ASSERT_TRUE(peer.Started());
            PlatformScriptedUser user([] {
                for (int i = 0; i < 2; ++i) {
                    HWND dialog = PlatformWaitForWindow(nullptr, nullptr, u"Enter Network Password", -1, 10000);
                    ASSERT_NE(nullptr, dialog);
                    PlatformClick(GetDlgItem(dialog, IDCANCEL));
                    // Both dialogs have the same title. Without waiting for the first to go away,
                    // the next search could find it again and press Cancel in a window that is
                    // closing.
                    for (int wait = 0; wait < 500 && IsWindow(dialog); ++wait) Sleep(10);
                }
            });
            StreamRPCToNet transport(nullptr);
            const bool connected = transport.Connect(kRedirect);
            EXPECT_EQ("", user.Finish());
            // Two cancelled questions do not make Connect fail: with neither document at hand it
            // takes the built-in server.
            EXPECT_TRUE(connected);
            EXPECT_EQ(std::u16string(u"xmlrpc.zelor.invalid"), transport.GetHost().c_str());
            EXPECT_EQ(std::u16string(u"/xmlrpc/2"), transport.GetObjectPath().c_str());
            EXPECT_EQ(2u, peer.Requests().size());
            EXPECT_EQ(1, peer.Count("droplocs/enrolapp.rpc"));
            EXPECT_EQ(1, peer.Count("droplocs/default.rpc"));
            // The name and password typed in the block above are not used again for this
            // transport.
            EXPECT_EQ(0, peer.Count("\"proxy_auth\": \"Basic"));
        }
    });
}

// A transport connected to a peer on 8080 (or TLS on 443).
struct CallCase {
    const char* name;
    std::string listener;  // on 8080
    // 0 for success, the service's own fault code, the library's error number when the request
    // cannot be sent, or a negative value when the response is unusable. Several failures share
    // -2, and there the error text tells them apart.
    LONG status;
    const char16_t* error;
};

TEST(InternetTransportTest, EveryStatusOfOneCall) {
    KQ_REQUIRE_NET_NAMESPACE();
    auto raw = [](const char* mode) { return "{\"port\": 8080, \"kind\": \"raw\", \"mode\": \"" + std::string(mode) + "\"}"; };
    const std::vector<CallCase> cases = {
        {"ok", "{\"port\": 8080, \"kind\": \"service\", \"answer\": \"ok:fine\"}", 0, u""},
        {"fault", "{\"port\": 8080, \"kind\": \"service\", \"fault\": 801}", 801, u"No registrations today."},
        {"500", raw("500"), -2, u"Invalid return code 500 from server"},
        {"no length", raw("nolength"), -2, u"Invalid Content-Length from server"},
        {"zero", raw("zero"), -3, u"Empty response from server"},
        {"short", raw("short"), -2, u"Unable to read response from server"},
        {"huge", raw("huge"), -2, u"Invalid Content-Length from server"},
        {"nobody", "", ERROR_INTERNET_CANNOT_CONNECT, u"Unable to send request"},
    };
    InNamespace([&] {
        for (const CallCase& c : cases) {
            SCOPED_TRACE(c.name);
            std::vector<std::string> listeners = {DocumentPeer("http://127.0.0.1:8080/xmlrpc")};
            std::vector<int> ports = {80};
            // The case without a listener leaves port 8080 closed. Connect still succeeds, and the
            // failure shows up in the call.
            if (!c.listener.empty()) {
                listeners.push_back(c.listener);
                ports.push_back(8080);
            }
            RegistrationPeer peer(Config(listeners), ports);
            ASSERT_TRUE(peer.Started());
            StreamRPCToNet transport(nullptr);
            ASSERT_TRUE(transport.Connect(kRedirect));
            RpcCall call(transport.GetConnection(), transport.GetObjectPath(), PmString(u"sendRegistration"), false);
            call.AddBase64Param(PmString(u"PRNT"));
            // Parameters are sent in the order they are added: the product code, then the record.
            // The tabs between the record's fields must come through the base64 unchanged, which
            // the peer's log shows further down.
            call.AddBase64Param(PmString(u"FNAMx:Ann\tPROD:PRNTER\t"));
            // Execute returns true for status 0 alone; a fault is a failure although the server
            // did answer.
            EXPECT_EQ(c.status == 0, call.Execute(true));
            EXPECT_EQ(c.status, call.GetStatus());
            EXPECT_EQ(std::u16string(c.error), call.GetErrorText().c_str());
            if (c.status == 0) {
                PmString answer;
                EXPECT_TRUE(call.GetStringResult(answer));
                EXPECT_EQ(std::u16string(u"ok:fine"), answer.c_str());
                EXPECT_EQ(1, peer.Count("\"params\": [\"PRNT\", \"FNAMx:Ann\\tPROD:PRNTER\\t\"]"));
                EXPECT_EQ(1, peer.Count("\"content_type\": \"text/xml\""));
            }
        }
    });
}

TEST(InternetTransportTest, TlsNeedsAKnownAuthority) {
    KQ_REQUIRE_NET_NAMESPACE();
    // Each round runs in a namespace of its own, with new certificates and a new peer.
    for (bool trusted : {true, false}) {
        SCOPED_TRACE(trusted ? "trusted" : "unknown authority");
        InNamespace([&] {
            std::string certificate, key;
            // The certificates are made before the peer, whose configuration takes both strings.
            ASSERT_TRUE(kqtest::MakeServiceCertificates(trusted, certificate, key));
            // An empty document: the built-in server, over TLS on 443.
            RegistrationPeer peer(Config({DocumentPeer(""), "{\"port\": 443, \"kind\": \"service\", \"tls\": [\"" +
                                                              certificate + "\", \"" + key + "\"]}"}),
                                  {80, 443});
            ASSERT_TRUE(peer.Started());
            StreamRPCToNet transport(nullptr);
            // This succeeds with an unknown authority too, since the certificate is not looked at
            // until the first call goes out.
            ASSERT_TRUE(transport.Connect(kRedirect));
            PmString token;
            EXPECT_EQ(trusted, transport.GenerateRegToken(PmString(u"PRNTER"), token));
            if (trusted) {
                EXPECT_EQ(std::u16string(u"TOKEN-7"), token.c_str());
                EXPECT_EQ(1, peer.Count("\"params\": [\"PRNTER\"]"));
            } else {
                // The refusal comes before the call is sent, so the service has no call in its
                // log.
                EXPECT_EQ(0, peer.Count("\"call\""));
            }
        });
    }
}

TEST(InternetTransportTest, CancelWhileSendingEndsTheCall) {
    KQ_REQUIRE_NET_NAMESPACE();
    InNamespace([&] {
        RegistrationPeer peer(Config({DocumentPeer("http://127.0.0.1:8080/xmlrpc"),
                                      "{\"port\": 8080, \"kind\": \"raw\", \"mode\": \"stall\"}"}),
                              {80, 8080});
        ASSERT_TRUE(peer.Started());
        StreamRPCToNet transport(nullptr);
        ASSERT_TRUE(transport.Connect(kRedirect));
        // The status window's Cancel, pressed on the caller's own thread
        // while the call's wait pumps its messages.
        TransferCancelFlag() = 0;
        // A timer without a window is delivered by this thread's message loop, so it can fire
        // during Execute only if the wait there pumps messages. It would repeat, so the callback
        // ends it by the id it is given. The lambda captures nothing, as a plain callback must,
        // and reaches the flag through the function.
        const UINT_PTR cancelTimer = SetTimer(nullptr, 0, 500, [](HWND, UINT, UINT_PTR id, DWORD) {
            KillTimer(nullptr, id);
            TransferCancelFlag() = 1;
        });
        ASSERT_NE(0u, cancelTimer);
        const auto start = std::chrono::steady_clock::now();
        RpcCall call(transport.GetConnection(), transport.GetObjectPath(), PmString(u"sendRegistration"), false);
        call.AddBase64Param(PmString(u"ABCD"));
        EXPECT_FALSE(call.Execute(true));
        // Needed when Execute returns before the timer has fired: a later message loop would
        // otherwise set the flag for another transfer. If the timer has already ended itself, this
        // call changes nothing.
        KillTimer(nullptr, cancelTimer);
        EXPECT_EQ(-2, call.GetStatus());
        EXPECT_EQ(std::u16string(u"Cancelled by user."), call.GetErrorText().c_str());
        // The peer stalls and the flag is set after about half a second, so an end within ten
        // seconds shows that the cancel, and not a timeout, ended the wait.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        // Cleared again, because the flag outlives this call and would cancel the next transfer.
        TransferCancelFlag() = 0;
    });
}

}  // namespace

}  // namespace internet_transport_test
