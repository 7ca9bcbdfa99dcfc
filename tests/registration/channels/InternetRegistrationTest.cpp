// The wizard's internet channel against the registration service's peer on
// loopback, in a network namespace: the record text, the methods and their
// order, the server's answer, the status window and its Cancel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "platform/PlatformTesting.h"
#include "platform/windows/WinMessageBox.h"
#include "platform/registry/WinRegistry.h"
#include "platform/windows/WinUser.h"
#include "registration/script/PmStrStream.h"
#include "registration/script/PmStringTable.h"
#include "registration/wizard/RegScript.h"
#include "registration/wizard/RegWind.h"
#include "registration/channels/StatusDialog.h"
#include "registration/channels/TransferPump.h"
#include "tests/registration/RegistrationPeers.h"
#include "tests/support/NetNamespace.h"

namespace internet_registration_test {

namespace {

using kqtest::RegistrationPeer;

// The wizard under test, built from a two-page script whose redirect address is the document that
// Config serves on port 80. It owns the stream, the parser and the wizard for one registration.
// Building it also clears the stored status and the opened pages of an earlier one, so each case
// makes its own.
struct InternetWizard {
    InternetWizard(const std::u16string& product, const std::u16string& maker) {
        const std::u16string text =
            u">WIND -REG 0 0 300 200 0 Internet\r\n"
            u">SETHEADER PRNM InternetTest\r\n>SETHEADER VERS 1.0\r\n>SETHEADER _PRV private\r\n>SETHEADER xtra lower\r\n>SETHEADER -DSH dash\r\n"
            u">RPCREDIRECTLOC http://127.0.0.1/droplocs/enrolapp.rpc\r\n"
            u">LIST thankyouURLs\r\nhttp://127.0.0.1/thanks?n=<FNAM>\r\n"
            u">PAGE -P00 0 0 300 200 1 One\r\n>PAGE -P01 0 0 300 200 1 Done\r\n>END\r\n";
        // The parser works on a bare pointer to this stream. As the member declared first, the
        // stream is also destroyed last, after the parser.
        stream = std::make_unique<PmStrStream>(text);
        parser = std::make_unique<RegScript>(stream.get(), PmString(), LangCode("EN"));
        parser->ParseScript();
        wizard = parser->GetRegWind();
        // Over the built-in headers the script's end sets.
        FieldList headers;
        headers.SetValue(FieldTag("MFGR"), PmString(maker.c_str()));
        headers.SetValue(FieldTag("PROD"), PmString(product.c_str()));
        wizard->AddHeaders(headers);
        wizard->OpenProductRegistryKey();
        // Drops a status left by an earlier registration, so that Status() tells the result of
        // this one. The product key has to be open before this line.
        RegDeleteValueW(wizard->GetProductKey(), u"RegStatus");
        // The one answer of the user that is filled in. It is expected back twice: in the record,
        // and in the thank-you address, where the script writes <FNAM>.
        wizard->GetListByNumber(0).SetValue(FieldTag("FNAM"), PmString(u"Ann"));
        PlatformResetHelpAndShellRecords();
        // The status texts are paced; the test's clock runs faster.
        PlatformSetProcessClockRate(20);
    }
    ~InternetWizard() {
        // The clock rate holds for the whole process, so it is put back for the tests that follow.
        // The wizard is taken out of the parser and deleted here, while the parser and the stream
        // still exist.
        PlatformSetProcessClockRate(1);
        delete parser->ReleaseWizard();
        ClearStringTables();
    }
    // Reads the status the registration left under the product key. The tests look at its first
    // letter, R after a success and F after a failure; without a readable value the answer starts
    // with < and matches neither.
    std::u16string Status() const {
        WCHAR value[64] = {};
        DWORD size = sizeof(value) - sizeof(WCHAR), type = 0;
        if (RegQueryValueExW(wizard->GetProductKey(), u"RegStatus", nullptr, &type, reinterpret_cast<BYTE*>(value),
                             &size) != ERROR_SUCCESS)
            return u"<none>";
        return value;
    }

    std::unique_ptr<PmStrStream> stream;
    std::unique_ptr<RegScript> parser;
    RegWind* wizard = nullptr;
};

// Builds the peer's JSON: the redirect document on port 80, then the listener given in service.
// Both strings go in as they are, so redirect must already be escaped for JSON and service must be
// a complete object.
std::string Config(const std::string& redirect, const std::string& service) {
    return "{\"max_seconds\": 60, \"listeners\": [{\"port\": 80, \"kind\": \"document\", \"routes\": "
           "{\"/droplocs/enrolapp.rpc\": [200, \"" + redirect + "\"]}}, " + service + "]}";
}

// The address the redirect document normally gives. Its port has to match the 8080 of the service
// listeners in the tests below.
const char kServer[] = "http://127.0.0.1:8080/xmlrpc";

// Every body the wizard posted is well-formed XML.
void ExpectWellFormedBodies(const RegistrationPeer& peer) {
    // Without xmllint the check is left out on a developer's machine, but counts as a failure in
    // CI, so it cannot drop out there unnoticed.
    const bool haveXmllint = std::system("command -v xmllint >/dev/null 2>&1") == 0;
    if (!haveXmllint) {
        if (kqtest::InCi()) ADD_FAILURE() << "xmllint (libxml2-utils) is needed in CI";
        return;
    }
    // Each request is one line of JSON in the peer's log. Lines that name no body file, such as
    // the fetch of the redirect document, are passed over.
    const std::regex file("\"body_file\": \"([^\"]+)\"");
    for (const std::string& line : peer.Requests()) {
        std::smatch found;
        if (!std::regex_search(line, found, file)) continue;
        EXPECT_EQ(0, kqtest::RunCommand("xmllint --noout '" + found[1].str() + "' 2>&1")) << line;
    }
}

// One registration and what the service should see of it. The named values decide whether a token
// is asked for; product and maker are the PROD and MFGR headers of the record.
struct RegistrationCase {
    const char* name;
    const char16_t* product;
    const char16_t* maker;
    std::vector<std::pair<const char16_t*, const char16_t*>> named;
    // Four characters, and not always the start of product. PRNTER is sent as PRNT, and a maker of
    // xPROD:ABCD makes it ABCD, while the PROD field in the record stays PRNT.
    const char* productCode;  // what sendRegistration receives
};

TEST(InternetRegistrationTest, MethodsInTheirOrder) {
    KQ_REQUIRE_NET_NAMESPACE();
    const RegistrationCase cases[] = {
        {"no named values", u"PRNT", u"ZELR", {}, "PRNT"},
        {"two named values", u"PRNTER", u"ZELR", {{u"serial", u"S-1"}, {u"model", u"M 2"}}, "PRNT"},
        {"PROD: in an earlier value", u"PRNT", u"xPROD:ABCD", {}, "ABCD"},
    };
    kqtest::WriteHostsFile();
    // The body hands its result out as a number: 1 when a check inside has failed, which the
    // comparison after the call turns into a failure of the test.
    const int failed = kqtest::RunInNetNamespace([&]() -> int {
        for (const RegistrationCase& c : cases) {
            SCOPED_TRACE(c.name);
            RegistrationPeer peer(Config(kServer, "{\"port\": 8080, \"kind\": \"service\", \"answer\": \"ok:fine\"}"),
                                  {80, 8080});
            // ASSERT_TRUE cannot stand here, because it returns without a value and this lambda
            // returns an int. For the same reason the checks below use EXPECT with an if around
            // whatever depends on them.
            if (!peer.Started()) return 1;
            InternetWizard w(c.product, c.maker);
            for (const auto& named : c.named) w.wizard->SetNamedValue(PmString(named.first), PmString(named.second));
            EXPECT_TRUE(w.wizard->Register(PmString(u";RPC")));
            EXPECT_EQ(u'R', w.Status()[0]);
            const std::string product(c.product, c.product + std::char_traits<char16_t>::length(c.product));
            // A token is asked for just when there are named values to attach to it. The request
            // carries the full product name, PRNTER, and not the four characters that
            // sendRegistration gets.
            EXPECT_EQ(c.named.empty() ? 0 : 1, peer.Count("\"call\": \"generateRegToken\""));
            if (!c.named.empty()) {
                EXPECT_EQ(1, peer.Count("\"params\": [\"" + product + "\"]"));
            }
            EXPECT_EQ(1, peer.Count("\"call\": \"sendRegistration\", \"params\": [\"" + std::string(c.productCode) + "\""));
            EXPECT_EQ(1, peer.Count("\"record_ok\": true"));
            // With named values the record carries the token as its URID once; without them it has
            // no such field.
            EXPECT_EQ(1, peer.Count("\"urid_count\": " + std::to_string(c.named.empty() ? 0 : 1)));
            EXPECT_EQ(1, peer.Count("\"PROD\": \"" + product + "\""));
            EXPECT_EQ(1, peer.Count("\"FNAM\": \"Ann\""));
            // Tags that begin with an underscore, a small letter or a dash stay out of the record.
            // The script sets all three, so their absence from the peer's whole log shows that
            // they were filtered.
            for (const char* hidden : {"_PRV", "xtra", "-DSH"}) EXPECT_EQ(0, peer.Count(hidden));
            EXPECT_EQ(static_cast<int>(c.named.size()), peer.Count("\"call\": \"associateDataWithRegistration\""));
            for (const auto& named : c.named) {
                const std::string name(named.first, named.first + std::char_traits<char16_t>::length(named.first));
                const std::string value(named.second, named.second + std::char_traits<char16_t>::length(named.second));
                // Each named value is a call of its own, tied to the registration by the token the
                // peer gave out. The name travels as a plain string, the other three parameters as
                // base64.
                EXPECT_EQ(1, peer.Count("\"params\": [\"" + product + "\", \"TOKEN-7\", \"" + name + "\", \"" + value +
                                        "\"], \"types\": [\"base64\", \"base64\", \"str\", \"base64\"]"));
            }
            if (!c.named.empty()) {
                EXPECT_EQ(1, peer.Count("\"URID\": \"TOKEN-7\""));
            }
            EXPECT_EQ(0, peer.Count("\"error\""));
            // HasFailure covers the whole test so far, so once a case has failed the requests of
            // the later cases are printed too.
            if (::testing::Test::HasFailure())
                for (const std::string& line : peer.Requests()) std::fprintf(stderr, "%s\n", line.c_str());
            ExpectWellFormedBodies(peer);
            // The thank-you page, as the script names it.
            const auto opened = PlatformShellOpenRecords();
            EXPECT_EQ(1u, opened.size());
            if (!opened.empty()) {
                EXPECT_EQ(std::u16string(u"http://127.0.0.1/thanks?n=Ann"), opened[0].url);
            }
        }
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(0, failed);
}

TEST(InternetRegistrationTest, ServerAnswerAndFailedConnection) {
    KQ_REQUIRE_NET_NAMESPACE();
    kqtest::WriteHostsFile();
    const int failed = kqtest::RunInNetNamespace([&]() -> int {
        {
            // A command in capitals is still the new thank-you page.
            RegistrationPeer peer(
                Config(kServer, "{\"port\": 8080, \"kind\": \"service\", \"answer\": \"NewThanks:http://127.0.0.1/new\"}"),
                {80, 8080});
            InternetWizard w(u"PRNT", u"ZELR");
            EXPECT_TRUE(w.wizard->Register(PmString(u";RPC")));
            const auto opened = PlatformShellOpenRecords();
            // One page in all: the address from the server's answer takes the place of the
            // script's thank-you page and is not opened beside it.
            EXPECT_EQ(1u, opened.size());
            if (!opened.empty()) {
                EXPECT_EQ(std::u16string(u"http://127.0.0.1/new"), opened[0].url);
            }
        }
        {
            // A redirect to a host nobody named: nothing is sent anywhere.
            RegistrationPeer peer(Config("http://other.test.invalid:8080/xmlrpc",
                                         "{\"port\": 8080, \"kind\": \"service\"}"),
                                  {80, 8080});
            InternetWizard w(u"PRNT", u"ZELR");
            // At the real pace: the line is followed long before the failure.
            PlatformSetProcessClockRate(1);
            kqtest::ControlTexts line;
            // Register returns when the registration is over, so the script that watches the
            // status window has to be started before it. The followed texts are declared earlier
            // still, because the script writes to them.
            PlatformScriptedUser user([&] {
                HWND status = PlatformWaitForWindow(nullptr, nullptr, u"Status", -1, 10000);
                ASSERT_NE(nullptr, status);
                line.Follow(GetDlgItem(status, StatusDialog::kStatusLine));
            }, 20000);
            EXPECT_FALSE(w.wizard->Register(PmString(u";RPC")));
            // The script is finished before its texts are read. An empty string means that none of
            // its steps failed.
            EXPECT_EQ("", user.Finish());
            EXPECT_EQ(u'F', w.Status()[0]);
            // The redirect document was fetched, but no call was posted after its address was
            // refused.
            EXPECT_EQ(0, peer.Count("\"method\": \"POST\""));
            EXPECT_TRUE(PlatformShellOpenRecords().empty());
            // The connection's own texts, then the channel's failure.
            const std::vector<std::u16string> shown = line.Shown();
            const std::vector<std::u16string> last = {u"Bad URL.", u"Internet send failed.", u" "};
            EXPECT_GE(shown.size(), last.size());
            // Only the end of the sequence is fixed, so the last three texts are compared. The
            // size is tested again because EXPECT_GE goes on after a failure, and end() - 3 needs
            // three elements.
            if (shown.size() >= last.size()) {
                EXPECT_EQ(last, std::vector<std::u16string>(shown.end() - 3, shown.end()));
            }
        }
        {
            // Here the address is good and the service itself answers with a fault. The result for
            // the wizard is the same: Register fails and the status is F.
            RegistrationPeer peer(Config(kServer, "{\"port\": 8080, \"kind\": \"service\", \"fault\": 801}"), {80, 8080});
            InternetWizard w(u"PRNT", u"ZELR");
            EXPECT_FALSE(w.wizard->Register(PmString(u";RPC")));
            EXPECT_EQ(u'F', w.Status()[0]);
        }
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(0, failed);
}

// A failed registration closes the status window: the user is told why, in
// a box owned by the wizard, with the connection's own text when it had one.
TEST(InternetRegistrationTest, AFailureTellsTheUserItsCause) {
    KQ_REQUIRE_NET_NAMESPACE();
    kqtest::WriteHostsFile();
    const int failed = kqtest::RunInNetNamespace([&]() -> int {
        const struct {
            const char* name;
            std::string redirect, service;
            // The whole text of the box. A refused address gives two lines, the connection's text
            // and then the channel's; a fault from the service gives the channel's line alone.
            const char16_t* told;
        } cases[] = {
            {"a redirect to a host nobody named", "http://other.test.invalid:8080/xmlrpc",
             "{\"port\": 8080, \"kind\": \"service\"}", u"Bad URL.\nInternet send failed."},
            {"the service refuses the call", kServer, "{\"port\": 8080, \"kind\": \"service\", \"fault\": 801}",
             u"Internet send failed."},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            RegistrationPeer peer(Config(c.redirect, c.service), {80, 8080});
            InternetWizard w(u"PRNT", u"ZELR");
            // The wizard's constructor does not clear the message box records, so without this the
            // second case would also count the box of the first.
            PlatformResetMessageBoxes();
            EXPECT_FALSE(w.wizard->Register(PmString(u";RPC")));
            const std::vector<PlatformMessageBoxRecord> boxes = PlatformMessageBoxRecords();
            EXPECT_EQ(boxes.size(), 1u);
            // The checks below read boxes[0], which does not exist if no box was shown.
            if (boxes.size() != 1u) continue;
            EXPECT_EQ(boxes[0].text, c.told);
            WCHAR title[64] = {};
            GetWindowTextW(w.wizard->GetHwnd(), title, 64);
            EXPECT_EQ(boxes[0].caption, std::u16string(title)) << "the wizard's caption";
            EXPECT_EQ(boxes[0].owner, w.wizard->GetHwnd());
            EXPECT_EQ(u'F', w.Status()[0]);
        }
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(0, failed);
}

TEST(InternetRegistrationTest, CancelInTheStatusWindow) {
    KQ_REQUIRE_NET_NAMESPACE();
    kqtest::WriteHostsFile();
    const int failed = kqtest::RunInNetNamespace([&]() -> int {
        // The service listener stalls instead of answering, which keeps the call open long enough
        // for the click on Cancel.
        RegistrationPeer peer(Config(kServer, "{\"port\": 8080, \"kind\": \"raw\", \"mode\": \"stall\"}"), {80, 8080});
        InternetWizard w(u"PRNT", u"ZELR");
        PlatformResetMessageBoxes();
        std::u16string shown;
        PlatformScriptedUser user([&] {
            HWND status = PlatformWaitForWindow(nullptr, nullptr, u"Status", -1, 10000);
            ASSERT_NE(nullptr, status);
            HWND line = GetDlgItem(status, StatusDialog::kStatusLine);
            // Wait for the sending text, then take the picture of it.
            for (int i = 0; i < 200; ++i) {
                // The last text read is kept, so if the sending text never appears the comparison
                // after Register shows what stood there instead.
                WCHAR text[128] = {};
                GetWindowTextW(line, text, 128);
                shown = text;
                if (shown == u"Sending your information.") break;
                Sleep(20);
            }
            PlatformWaitForIdle(status, 2000);
            // Pictures are taken only when KQ_SCREENSHOTS names a directory. Otherwise the path is
            // empty and the script goes straight to the click.
            const std::filesystem::path shots = std::getenv("KQ_SCREENSHOTS") ? std::getenv("KQ_SCREENSHOTS") : "";
            if (!shots.empty()) {
                std::filesystem::create_directories(shots / "InternetRegistrationTest.CancelInTheStatusWindow");
                const std::string path = (shots / "InternetRegistrationTest.CancelInTheStatusWindow" / "status-sending.png").string();
                PlatformCaptureWindow(status, std::u16string(path.begin(), path.end()).c_str());
            }
            PlatformClick(GetDlgItem(status, IDCANCEL));
        }, 20000);
        EXPECT_FALSE(w.wizard->Register(PmString(u";RPC")));
        // The script fills shown, so it has to be finished before that text is compared.
        EXPECT_EQ("", user.Finish());
        EXPECT_EQ(u"Sending your information.", shown);
        EXPECT_EQ(u'F', w.Status()[0]);
        // The call was already on its way when Cancel was pressed, and nothing more was posted
        // after it.
        EXPECT_EQ(1, peer.Count("\"method\": \"POST\""));
        EXPECT_TRUE(PlatformMessageBoxRecords().empty()) << "the user's own cancel is not told";
        // The cancel flag is shared by all transfers and stays set after this one. It is cleared
        // so that a later transfer does not start out cancelled.
        TransferCancelFlag() = 0;
        return ::testing::Test::HasFailure() ? 1 : 0;
    });
    EXPECT_EQ(0, failed);
}

}  // namespace

}  // namespace internet_registration_test
